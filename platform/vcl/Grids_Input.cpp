// The base grid's keys, mouse, sizing and moving with their lines, timed scrolling, the wheel, focus and the hosting
// of the in-place editor (Grids.h). Geometry and painting are in Grids.cpp, the editor itself in Grids_Editor.cpp.
//
// A press on a grid line of the fixed cells sizes the column (row) before it: an inverted line follows the pointer
// and the size is applied at the release (never below 2 pixels; a release at the press keeps the size). A press on a
// fixed title cell with goColMoving moves its column: an inverted bar shows where it would go, the view scrolls
// when the pointer leaves the cells, and the column moves at the release. A press on a cell selects it; dragging
// stretches the selection (goRangeSelect) and, outside the cells, scrolls on a 60 ms timer. Escape or a lost capture
// (cancel mode) ends sizing and moving without a change.
#include "platform/vcl/Grids.h"

#include "platform/gdi/Draw.h"
#include "platform/vcl/Forms.h"
#include "platform/wm/Input.h"
#include "platform/wm/Messages.h"
#include "platform/wm/Paint.h"
#include "platform/wm/Queue.h"
#include "platform/wm/StdControls.h"
#include "platform/wm/Window.h"

#include <algorithm>

namespace vcl {

namespace {

// One timer id serves both selecting and moving. The grid is in one state at a time, and WMTimer
// tells the two apart by gridState_.
constexpr wm::UINT_PTR kGrid_ScrollTimer = 1;
constexpr UINT kGrid_ScrollInterval = 60;
// The room on each side of a grid line where a press starts sizing.
constexpr int kGrid_SizingZone = 7;

// Brings c into the given limits on both axes. The upper limit is raised to the lower one first,
// because std::clamp needs its limits in order: with a minimum of 1 and a maximum of 0, c becomes
// 1.
void Grid_Restrict(TGridCoord& c, int minX, int minY, int maxX, int maxY) {
    c.X = std::clamp(c.X, minX, std::max(minX, maxX));
    c.Y = std::clamp(c.Y, minY, std::max(minY, maxY));
}

} // namespace

// ---- the editor's hosting ------------------------------------------------------------------------------------------

bool TCustomGrid::IsActiveControl() {
    if (!HandleAllocated()) return false;
    const HWND focus = wm::GetFocus();
    // The editor is a window of its own inside the grid, so focus in either of the two counts as
    // the grid being active.
    if (focus == Handle() || (inplaceEdit_ && inplaceEdit_->HandleAllocated() && focus == inplaceEdit_->Handle()))
        return true;
    // With the focus elsewhere the form decides: the grid must be its active control and the form
    // itself must be active. A grid without a parent form is not active.
    if (TCustomForm* form = GetParentForm(this)) return form->ActiveControl() == this && form->Active();
    return false;
}

// Decides whether an editor may be on screen now. Wanting one (editorMode_) is not enough: row
// selection rules it out, the grid needs a window, and without goAlwaysShowEditor the grid must
// also be the active control.
bool TCustomGrid::CanEditShow() {
    return options_.Contains(goEditing) && !options_.Contains(goRowSelect) && editorMode_ && HandleAllocated() &&
           (options_.Contains(goAlwaysShowEditor) || IsActiveControl());
}

// UpdateEdit calls this when the grid has no editor yet and keeps the result in inplaceEdit_; from
// then on the same editor is hidden and moved from cell to cell.
TInplaceEdit* TCustomGrid::CreateEditor() {
    return new TInplaceEdit(this);
}

// Brings the editor in line with the current cell. inplaceCol_ and inplaceRow_ name the cell whose
// text the editor holds, with -1 for none; when they differ from current_, the old text is stored
// and the new cell's text loaded. When they agree, the editor is just moved to its place, so a
// half-typed text survives the call.
void TCustomGrid::UpdateEdit() {
    auto updateEditor = [this] {
        inplaceEdit_->HandleNeeded(); // the selection lives in the window
        // Set before the contents are loaded, since UpdateText writes to the cell named here: a
        // change notice raised by the load then goes to this cell and not to the one before.
        inplaceCol_ = current_.X;
        inplaceRow_ = current_.Y;
        inplaceEdit_->UpdateContents();
        // A MaxLength of -1 marks a text that may not be modified.
        canEditModify_ = inplaceEdit_->MaxLength() != -1;
        inplaceEdit_->SelectAll();
    };
    if (!CanEditShow()) return;
    if (!inplaceEdit_) {
        inplaceEdit_ = CreateEditor();
        inplaceEdit_->grid_ = this;
        inplaceEdit_->SetParent(this);
        updateEditor();
    } else if (current_.X != inplaceCol_ || current_.Y != inplaceRow_) {
        // Must come before updateEditor, which overwrites the cell numbers and the text that the
        // hiding still has to store.
        Grid_HideEdit();
        updateEditor();
    }
    // Asked a second time, because storing the old cell's text and loading the new one may have
    // changed the answer since the first test.
    if (CanEditShow()) inplaceEdit_->Move(Grid_ShownEditorRect());
}

// Stores the editor's text in the cell it was loaded from, which need not be the current one. With
// no cell (-1) it does nothing. It does not test inplaceEdit_ itself, so a caller has to know that
// the editor exists.
void TCustomGrid::UpdateText() {
    if (inplaceCol_ != -1 && inplaceRow_ != -1) SetEditText(inplaceCol_, inplaceRow_, inplaceEdit_->Text());
}

// Stores the text and hides the editor but leaves editorMode_ as it is, so a later UpdateEdit can
// bring the editor back. HideEditor is the call that also ends the wish for one.
void TCustomGrid::Grid_HideEdit() {
    if (!inplaceEdit_) return;
    // The cleanup sits in a destructor so that it runs after UpdateText, which still needs the
    // cell numbers, and also when storing the text throws. Either way the editor ends up hidden
    // and tied to no cell.
    struct Reset {
        TCustomGrid* g;
        ~Reset() {
            g->inplaceCol_ = -1;
            g->inplaceRow_ = -1;
            g->inplaceEdit_->Hide();
        }
    } reset{this};
    UpdateText();
}

// Sets the wish first, because UpdateEdit asks CanEditShow, which reads editorMode_. The editor
// can still stay away, for example when goEditing is off, so callers test for it afterwards.
void TCustomGrid::ShowEditor() {
    editorMode_ = true;
    UpdateEdit();
}

void TCustomGrid::HideEditor() {
    editorMode_ = false;
    Grid_HideEdit();
}

void TCustomGrid::SetEditorMode(bool Value) {
    if (!Value) {
        HideEditor();
        return;
    }
    ShowEditor();
    // UpdateEdit selects the whole text when it loads a cell. Taking the selection away here means
    // that typing after F2 adds to the text and does not replace it.
    if (inplaceEdit_) inplaceEdit_->Deselect();
}

// Reloads the editor from the cell. With the numbers at -1, UpdateEdit sees a different cell and
// hides the editor first, but UpdateText then has nowhere to write, so the editor's old text
// cannot overwrite the cell's new one.
void TCustomGrid::InvalidateEditor() {
    inplaceCol_ = -1;
    inplaceRow_ = -1;
    UpdateEdit();
}

// WParam is the window that loses the focus. Otherwise the selection and the current cell are
// repainted, as they can look different with the focus, and UpdateEdit may now show an editor that
// had to wait for it.
void TCustomGrid::WMSetFocus(TMessage& Message) {
    if (inplaceEdit_ && inplaceEdit_->HandleAllocated() &&
        reinterpret_cast<HWND>(Message.WParam) == inplaceEdit_->Handle()) {
        return; // the focus comes back from the grid's own editor: nothing changes
    }
    Grid_InvalidateRect(Selection());
    InvalidateCell(current_.X, current_.Y);
    UpdateEdit();
}

void TCustomGrid::WMKillFocus(TMessage& Message) {
    Grid_InvalidateRect(Selection());
    InvalidateCell(current_.X, current_.Y);
    // WParam is the window that gets the focus. When that is the grid's own editor it must stay
    // open; any other window closes it. Grid_HideEdit keeps editorMode_, so the editor can return
    // with the focus.
    if (inplaceEdit_ && inplaceEdit_->HandleAllocated() &&
        reinterpret_cast<HWND>(Message.WParam) != inplaceEdit_->Handle())
        Grid_HideEdit();
}

void TCustomGrid::DoExit() {
    TWinControl::DoExit();
    // Leaving the control ends the edit mode itself, unlike a mere loss of the focus in
    // WMKillFocus. Coming back then shows the plain cell until the user opens the editor again.
    if (!options_.Contains(goAlwaysShowEditor)) HideEditor();
}

void TCustomGrid::WMCommand(TMessage& Message) {
    // The editor's text changed: a shown editor's text is what the cell holds.
    if (inplaceEdit_ && inplaceEdit_->HandleAllocated() &&
        reinterpret_cast<HWND>(Message.LParam) == inplaceEdit_->Handle() &&
        wm::HIWORD(Message.WParam) == wm::EN_CHANGE) {
        // While the editor is tied to no cell, UpdateText ignores the notice, so a change in a
        // hidden editor does not reach a cell.
        UpdateText();
        return;
    }
    TWinControl::WMCommand(Message);
}

// Claims keys that a form would otherwise use to move between its controls. Arrows are asked for
// at all times, Tab with goTabs unless whole rows are selected, and characters when the grid can
// be edited.
void TCustomGrid::WMGetDlgCode(TMessage& Message) {
    Message.Result = wm::DLGC_WANTARROWS;
    if (!options_.Contains(goRowSelect) && options_.Contains(goTabs)) Message.Result |= wm::DLGC_WANTTAB;
    if (options_.Contains(goEditing)) Message.Result |= wm::DLGC_WANTCHARS;
}

void TCustomGrid::WMChar(TMessage& Message) {
    const char32_t ch = static_cast<char32_t>(Message.WParam);
    // Backspace (8) and characters from the space up open the editor. Other control characters,
    // such as Tab (9), Enter (13) and Escape (27), go the inherited way.
    if (options_.Contains(goEditing) && (ch == 8 || ch >= 32)) {
        // A typed character opens the editor and goes on to it.
        ShowEditor();
        // ShowEditor may have been refused, so the character is passed on just to an editor that
        // really shows. Returning here keeps the grid from handling the same character as well.
        if (inplaceEdit_ && inplaceEdit_->HandleAllocated() && inplaceEdit_->Visible()) {
            wm::PostMessage(inplaceEdit_->Handle(), wm::WM_CHAR, Message.WParam, Message.LParam);
            return;
        }
    }
    TWinControl::WMChar(Message);
}

// ---- keys -----------------------------------------------------------------------------------------------------------

void TCustomGrid::KeyDown(uint16_t& Key, TShiftState Shift) {
    TWinControl::KeyDown(Key, Shift);
    // A handler in the inherited call takes a key by setting it to 0.
    if (Key == 0) return;
    // A refused key becomes 0 and matches no case of the switches below, so it causes no step of
    // its own.
    if (!CanGridAcceptKey(Key, Shift)) Key = 0;
    // Escape during a sizing, moving or selecting goes through the cancel message, so that
    // WMCancelMode alone has to know how each state is undone.
    if (Key == wm::VK_ESCAPE && gridState_ != gsNormal) {
        Perform(wm::WM_CANCELMODE, 0, 0);
        Key = 0;
        return;
    }
    const bool rowSelect = options_.Contains(goRowSelect);
    // Mirrored, Left goes to the later columns and Right to the earlier ones.
    uint16_t key = Key;
    if (MirrorsCells() && (key == wm::VK_LEFT || key == wm::VK_RIGHT))
        key = key == wm::VK_LEFT ? wm::VK_RIGHT : wm::VK_LEFT;
    TGridDrawInfo info;
    CalcDrawInfo(info);
    // The cells that fit fully in the view, at least one. With topLeft_.X 3 and column 7 the last
    // full one, a page is 5 columns. A cell larger than the view would give 0 or less, and the
    // paging keys would stand still.
    const int pageWidth = std::max(1, info.Horz.LastFullVisibleCell - topLeft_.X + 1);
    const int pageHeight = std::max(1, info.Vert.LastFullVisibleCell - topLeft_.Y + 1);
    TGridCoord newTopLeft = topLeft_;
    TGridCoord newCurrent = current_;
    // The cases only compute the wanted view and cell and may step outside the grid; both are
    // brought into range after the switches. With Ctrl, Up and Down scroll the view and leave the
    // current cell alone, while Left and Right go by whole pages.
    if (Shift.Contains(ssCtrl)) {
        switch (key) {
        case wm::VK_UP: --newTopLeft.Y; break;
        case wm::VK_DOWN: ++newTopLeft.Y; break;
        case wm::VK_LEFT:
            if (!rowSelect) newCurrent.X -= pageWidth;
            newTopLeft.X -= pageWidth;
            break;
        case wm::VK_RIGHT:
            if (!rowSelect) newCurrent.X += pageWidth;
            newTopLeft.X += pageWidth;
            break;
        case wm::VK_PRIOR: newCurrent.Y = topLeft_.Y; break;
        case wm::VK_NEXT: newCurrent.Y = info.Vert.LastFullVisibleCell; break;
        case wm::VK_HOME:
            newCurrent.X = fixedCols_;
            newCurrent.Y = fixedRows_;
            break;
        case wm::VK_END:
            newCurrent.X = colCount_ - 1;
            newCurrent.Y = rowCount_ - 1;
            break;
        }
    } else {
        switch (key) {
        case wm::VK_UP: --newCurrent.Y; break;
        case wm::VK_DOWN: ++newCurrent.Y; break;
        case wm::VK_LEFT:
            // With whole rows selected the current column has no meaning for the user, so Left and
            // Right scroll the view.
            if (rowSelect)
                --newTopLeft.X;
            else
                --newCurrent.X;
            break;
        case wm::VK_RIGHT:
            if (rowSelect)
                ++newTopLeft.X;
            else
                ++newCurrent.X;
            break;
        case wm::VK_NEXT:
            // Cell and view go by the same amount, so the current cell keeps its place in the
            // window until one of them meets the end of the grid.
            newCurrent.Y += pageHeight;
            newTopLeft.Y += pageHeight;
            break;
        case wm::VK_PRIOR:
            newCurrent.Y -= pageHeight;
            newTopLeft.Y -= pageHeight;
            break;
        case wm::VK_HOME:
            if (rowSelect)
                newCurrent.Y = fixedRows_;
            else
                newCurrent.X = fixedCols_;
            break;
        case wm::VK_END:
            if (rowSelect)
                newCurrent.Y = rowCount_ - 1;
            else
                newCurrent.X = colCount_ - 1;
            break;
        case wm::VK_TAB:
            if (!Shift.Contains(ssAlt)) {
                // The next (previous) column with a tab stop, wrapping to the next (previous) row.
                const bool back = Shift.Contains(ssShift);
                // Wraps within the cells that are not fixed. With 5 columns, 1 of them fixed, Tab
                // on column 4 of row 2 goes to column 1 of row 3. The second test ends the search
                // when it is back at the starting column; without it a grid with no tab stops
                // would loop forever.
                do {
                    if (back) {
                        if (--newCurrent.X < fixedCols_) {
                            newCurrent.X = colCount_ - 1;
                            if (--newCurrent.Y < fixedRows_) newCurrent.Y = rowCount_ - 1;
                        }
                    } else if (++newCurrent.X >= colCount_) {
                        newCurrent.X = fixedCols_;
                        if (++newCurrent.Y >= rowCount_) newCurrent.Y = fixedRows_;
                    }
                } while (!TabStops(newCurrent.X) && newCurrent.X != current_.X);
                Shift -= ssShift; // Shift+Tab moves, it does not stretch the selection
            }
            break;
        case wm::VK_F2: SetEditorMode(true); break;
        }
    }
    // The view has its own upper limit, the top left cell from which the last column and row can
    // be seen, and so does not scroll into empty space. The current cell may go up to the last
    // cell.
    const TGridCoord maxTopLeft = CalcMaxTopLeft({colCount_ - 1, rowCount_ - 1}, info);
    Grid_Restrict(newTopLeft, fixedCols_, fixedRows_, maxTopLeft.X, maxTopLeft.Y);
    if (newTopLeft.X != topLeft_.X || newTopLeft.Y != topLeft_.Y) MoveTopLeft(newTopLeft.X, newTopLeft.Y);
    Grid_Restrict(newCurrent, fixedCols_, fixedRows_, colCount_ - 1, rowCount_ - 1);
    // The comparison comes after the limits, so a key at the grid's edge focuses nothing anew.
    // Shift makes the last argument false, which stretches the selection where it would otherwise
    // start afresh.
    if (newCurrent.X != current_.X || newCurrent.Y != current_.Y)
        FocusCell(newCurrent.X, newCurrent.Y, !Shift.Contains(ssShift));
}

void TCustomGrid::KeyPress(char32_t& Key) {
    TWinControl::KeyPress(Key);
    // Enter opens and closes the editor and is then used up. With goAlwaysShowEditor there is
    // nothing to switch, and the key is left as it is.
    if (!options_.Contains(goAlwaysShowEditor) && Key == U'\r') {
        if (editorMode_)
            HideEditor();
        else
            ShowEditor();
        Key = 0;
    }
}

// ---- sizing ---------------------------------------------------------------------------------------------------------

void TCustomGrid::CalcSizingState(int X, int Y, TGridState& State, int& Index, int& SizingPos, int& SizingOfs,
                                  TGridDrawInfo& FixedInfo) {
    // State and Index are set in every case, but SizingPos and SizingOfs only on a hit. MouseDown
    // passes the grid's own fields, so a press away from the lines also puts gridState_ back to
    // gsNormal.
    State = gsNormal;
    Index = -1;
    auto axisState = [&](const TGridAxisDrawInfo& axis, int pos, TGridState newState) {
        int line = axis.FixedBoundary;
        int range = axis.EffectiveLineWidth;
        int back = 0;
        if (range < kGrid_SizingZone) {
            range = kGrid_SizingZone;
            back = (range - axis.EffectiveLineWidth) / 2;
        }
        for (int i = axis.FirstGridCell; i < axis.GridCellCount; ++i) {
            line += axis.GetExtent(i);
            if (line > axis.GridBoundary) break;
            if (pos >= line - back && pos <= line - back + range) {
                State = newState;
                SizingPos = line;
                // The distance from the pointer to the line, kept so that the line does not jump
                // to the pointer. A press at 112 for a line at 114 gives 2, and a pointer moved to
                // 130 puts the line at 132.
                SizingOfs = line - pos;
                Index = i;
                return;
            }
            line += axis.EffectiveLineWidth;
        }
        // The right (bottom) edge of a last cell cut by the window sizes it too.
        if (axis.GridBoundary == axis.GridExtent && pos >= axis.GridExtent - back && pos <= axis.GridExtent) {
            State = newState;
            SizingPos = axis.GridExtent;
            SizingOfs = axis.GridExtent - pos;
            // The cell after the last full one is the one that is cut. When no cell is cut this
            // can be one past the end, which is why MouseUp compares the index with the count
            // before it sets a size.
            Index = axis.LastFullVisibleCell + 1;
        }
    };
    if (!options_.Contains(goColSizing) && !options_.Contains(goRowSizing)) return;
    X = MirrorX(X); // the lines are found in the left-to-right layout
    // Columns are sized from the fixed rows and rows from the fixed columns, so the pointer must
    // be past the fixed cells on one axis and within them on the other.
    if (X > FixedInfo.Horz.FixedBoundary && options_.Contains(goColSizing)) {
        if (Y >= FixedInfo.Vert.FixedBoundary) return;
        axisState(FixedInfo.Horz, X, gsColSizing);
    } else if (Y > FixedInfo.Vert.FixedBoundary && options_.Contains(goRowSizing)) {
        if (X >= FixedInfo.Horz.FixedBoundary) return;
        axisState(FixedInfo.Vert, Y, gsRowSizing);
    }
}

// Inverts the line at sizingPos_, so a second call at the same position restores the pixels, and
// sizingLineShown_ records which of the two has happened. gridState_ chooses the axis and must
// therefore still hold the sizing state when the line is taken away. The canvas pen is shared with
// other drawing and gets its settings back.
void TCustomGrid::DrawSizingLine(const TGridDrawInfo& DrawInfo) {
    if (!HandleAllocated()) return;
    TCanvas* c = Canvas();
    TPen* pen = c->Pen();
    const TPenStyle oldStyle = pen->Style();
    const TPenMode oldMode = pen->Mode();
    const int oldWidth = pen->Width();
    pen->SetStyle(psDot);
    pen->SetMode(pmXor);
    pen->SetWidth(1);
    if (gridState_ == gsRowSizing) {
        const TRect row = ShownRect({0, sizingPos_, DrawInfo.Horz.GridBoundary, sizingPos_ + 1});
        c->MoveTo(row.Left, sizingPos_);
        c->LineTo(row.Right, sizingPos_);
    } else {
        // sizingPos_ is kept in the left-to-right layout and turned into a window position just
        // for drawing, so the size computed at the release needs no mirroring.
        const int x = ShownX(sizingPos_);
        c->MoveTo(x, 0);
        c->LineTo(x, DrawInfo.Vert.GridBoundary);
    }
    pen->SetStyle(oldStyle);
    pen->SetMode(oldMode);
    pen->SetWidth(oldWidth);
    sizingLineShown_ = !sizingLineShown_;
}

void TCustomGrid::Grid_StartSizing(int X, int Y) {
    (void)X;
    (void)Y;
    TGridDrawInfo info;
    CalcDrawInfo(info);
    sizingLineShown_ = false;
    DrawSizingLine(info);
}

// ---- moving ---------------------------------------------------------------------------------------------------------

// The bar that shows where the moved column (row) would go: three inverted pixels on the line before its place.
void TCustomGrid::DrawMove() {
    if (!HandleAllocated()) return;
    TGridDrawInfo info;
    CalcDrawInfo(info);
    const bool cols = gridState_ == gsColMoving;
    // A column moved to the right ends up behind the one at movePos_, so the bar stands after that
    // one. From 2 to 5 it is at the left of column 6; from 5 to 2 it is at the left of column 2.
    const int index = movePos_ > moveIndex_ ? movePos_ + 1 : movePos_;
    // Laid out left to right, then placed where the cells show.
    TRect r;
    if (cols) {
        TRect cell;
        Grid_LayoutBox(std::min(index, colCount_ - 1), 0, std::min(index, colCount_ - 1), 0, cell);
        // Past the last column there is no left edge to use, so the right edge of the last one
        // serves.
        const int x = index >= colCount_ ? cell.Right : cell.Left;
        r = {x - 2, 0, x + 1, info.Vert.GridBoundary};
    } else {
        TRect cell;
        Grid_LayoutBox(0, std::min(index, rowCount_ - 1), 0, std::min(index, rowCount_ - 1), cell);
        const int y = index >= rowCount_ ? cell.Bottom : cell.Top;
        r = {0, y - 2, info.Horz.GridBoundary, y + 1};
    }
    r = ShownRect(r);
    gdi::PatBlt(Canvas()->Handle(), r.Left, r.Top, r.Width(), r.Height(), gdi::DSTINVERT);
    moveShown_ = !moveShown_;
}

void TCustomGrid::Grid_StartMove(int X, int Y) {
    (void)X;
    (void)Y;
    // Paints what is still pending before the first inversion. A later repaint would wipe the bar
    // while moveShown_ still says that it is there. gridState_ must already be set, as DrawMove
    // reads it.
    Update();
    moveShown_ = false;
    DrawMove();
    wm::SetTimer(Handle(), kGrid_ScrollTimer, kGrid_ScrollInterval);
    timerActive_ = true;
}

// ---- the mouse ------------------------------------------------------------------------------------------------------

void TCustomGrid::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    if (CanFocus() && !Focused()) {
        SetFocus();
        // Taking the focus can fail, for example when another control keeps it. The press is then
        // dropped and the capture let go, so that no drag starts in a grid that is not active.
        if (!IsActiveControl()) {
            SetMouseCapture(false);
            return;
        }
    }
    if (Button == mbLeft && Shift.Contains(ssDouble)) {
        DblClick();
    } else if (Button == mbLeft) {
        TGridDrawInfo info;
        CalcDrawInfo(info);
        CalcSizingState(X, Y, gridState_, sizingIndex_, sizingPos_, sizingOfs_, info);
        // Sizing is tested before the cells, because the zone around a line lies partly over the
        // cells beside it.
        if (gridState_ != gsNormal) {
            Grid_StartSizing(X, Y);
            return;
        }
        const TGridCoord hit = MouseCoord(X, Y);
        hitTest_ = {X, Y};
        if (hit.X >= fixedCols_ && hit.Y >= fixedRows_) {
            if (options_.Contains(goEditing)) {
                // A press on the cell that is already current opens the editor. A press elsewhere
                // first moves there, and UpdateEdit shows an editor only if the edit mode was
                // already on.
                if (hit == current_) {
                    ShowEditor();
                    // A second press on the editor soon after this one is the double click it completes.
                    if (inplaceEdit_) inplaceEdit_->clickTime_ = int64_t(wm::GetTickCount());
                } else {
                    MoveCurrent(hit.X, hit.Y, true, true);
                    UpdateEdit();
                }
                Click();
            } else {
                // An editable grid does not get here, so selecting by dragging belongs to grids
                // without goEditing. The timer runs from the press on, but WMTimer does nothing
                // while the pointer is within the cells.
                gridState_ = gsSelecting;
                wm::SetTimer(Handle(), kGrid_ScrollTimer, kGrid_ScrollInterval);
                timerActive_ = true;
                if (Shift.Contains(ssShift))
                    MoveAnchor(hit);
                else
                    MoveCurrent(hit.X, hit.Y, true, true);
            }
        } else if (options_.Contains(goRowMoving) && hit.X >= 0 && hit.X < fixedCols_ && hit.Y >= fixedRows_) {
            moveIndex_ = movePos_ = hit.Y;
            // The drag can be refused here. gridState_ is then still gsNormal from
            // CalcSizingState, and the following mouse moves do nothing special.
            if (BeginRowDrag(moveIndex_, movePos_, {X, Y})) {
                gridState_ = gsRowMoving;
                Grid_StartMove(X, Y);
            }
        } else if (options_.Contains(goColMoving) && hit.Y >= 0 && hit.Y < fixedRows_ && hit.X >= fixedCols_) {
            moveIndex_ = movePos_ = hit.X;
            if (BeginColumnDrag(moveIndex_, movePos_, {X, Y})) {
                gridState_ = gsColMoving;
                Grid_StartMove(X, Y);
            }
        }
    }
    TCustomControl::MouseDown(Button, Shift, X, Y);
}

void TCustomGrid::MouseMove(TShiftState Shift, int X, int Y) {
    TGridDrawInfo info;
    CalcDrawInfo(info);
    switch (gridState_) {
    case gsSelecting: {
        const TGridCoord hit = MouseCoord(X, Y);
        // Accepts cells up to the partly visible one after the last full cell; what lies farther
        // out is left to the timed scrolling. A move within the same cell changes nothing and is
        // skipped.
        if (hit.X >= fixedCols_ && hit.Y >= fixedRows_ && hit.X <= info.Horz.LastFullVisibleCell + 1 &&
            hit.Y <= info.Vert.LastFullVisibleCell + 1 && (hit.X != anchor_.X || hit.Y != anchor_.Y))
            MoveAnchor(hit);
        break;
    }
    case gsColMoving:
    case gsRowMoving: {
        // Only the moving axis counts: the pointer may be anywhere along the other one.
        const bool cols = gridState_ == gsColMoving;
        const int to = cols ? MouseCoord(X, 0).X : MouseCoord(0, Y).Y;
        if (to >= (cols ? fixedCols_ : fixedRows_) && to != movePos_) {
            // Erases the bar at the old place before movePos_ changes, then draws it at the new
            // one. In the other order the old bar would stay on screen.
            DrawMove();
            movePos_ = to;
            DrawMove();
        }
        break;
    }
    case gsRowSizing:
    case gsColSizing:
        DrawSizingLine(info); // inverted: drawing it again takes it away
        sizingPos_ = (gridState_ == gsRowSizing ? Y : MirrorX(X)) + sizingOfs_;
        DrawSizingLine(info);
        break;
    default: break;
    }
    TCustomControl::MouseMove(Shift, X, Y);
}

void TCustomGrid::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TGridDrawInfo info;
    CalcDrawInfo(info);
    // The size up to the sizing line: from the start of the sized cell.
    auto resizeLine = [&](const TGridAxisDrawInfo& axis) {
        int start = 0, i = 0;
        if (sizingIndex_ >= axis.FixedCellCount) {
            start = axis.FixedBoundary;
            i = axis.FirstGridCell;
        }
        for (; i < sizingIndex_; ++i) start += axis.GetExtent(i) + axis.EffectiveLineWidth;
        return sizingPos_ - start;
    };
    // Kept aside because gridState_ is reset before the result is applied, while the choice
    // between column and row is still needed after that.
    const TGridState state = gridState_;
    switch (state) {
    case gsSelecting:
        // Takes in the release position, which may differ from the last move that was reported.
        MouseMove(Shift, X, Y);
        if (timerActive_) wm::KillTimer(Handle(), kGrid_ScrollTimer);
        timerActive_ = false;
        UpdateEdit();
        Click();
        break;
    case gsRowSizing:
    case gsColSizing: {
        // The line is erased while gridState_ still names the axis and before the new size moves
        // the cells under it.
        if (sizingLineShown_) DrawSizingLine(info);
        gridState_ = gsNormal;
        if (state == gsColSizing) {
            const int size = resizeLine(info.Horz);
            if (size > 1 && sizingIndex_ < colCount_) SetColWidths(sizingIndex_, size);
        } else {
            const int size = resizeLine(info.Vert);
            if (size > 1 && sizingIndex_ < rowCount_) SetRowHeights(sizingIndex_, size);
        }
        break;
    }
    case gsColMoving:
    case gsRowMoving: {
        if (moveShown_) DrawMove();
        if (timerActive_) wm::KillTimer(Handle(), kGrid_ScrollTimer);
        timerActive_ = false;
        gridState_ = gsNormal;
        const TPoint pt{X, Y};
        if (state == gsColMoving) {
            // The drag can be refused at its end too. A column dropped on its own place is not
            // moved, though EndColumnDrag is called for it as well.
            if (EndColumnDrag(moveIndex_, movePos_, pt) && moveIndex_ != movePos_) MoveColumn(moveIndex_, movePos_);
        } else if (EndRowDrag(moveIndex_, movePos_, pt) && moveIndex_ != movePos_) {
            MoveRow(moveIndex_, movePos_);
        }
        UpdateEdit();
        break;
    }
    default: UpdateEdit(); break;
    }
    TCustomControl::MouseUp(Button, Shift, X, Y);
    gridState_ = gsNormal;
}

void TCustomGrid::WMCancelMode(TMessage& Message) {
    (void)Message;
    // Sizing and moving end without a change; selecting keeps what it reached.
    TGridDrawInfo info;
    CalcDrawInfo(info);
    // The inverted line or bar is removed first, since both drawing methods read gridState_. The
    // flags prevent an extra call, which would draw what it is meant to erase.
    if ((gridState_ == gsColSizing || gridState_ == gsRowSizing) && sizingLineShown_) DrawSizingLine(info);
    if ((gridState_ == gsColMoving || gridState_ == gsRowMoving) && moveShown_) DrawMove();
    if (timerActive_ && HandleAllocated()) wm::KillTimer(Handle(), kGrid_ScrollTimer);
    timerActive_ = false;
    gridState_ = gsNormal;
    // Comes last: should letting the capture go bring another cancel message, it finds gsNormal
    // and no timer, and has nothing left to undo.
    if (MouseCapture()) SetMouseCapture(false);
}

void TCustomGrid::CMCancelMode(TMessage& Message) {
    // The cell editor hears it too: what it has dropped down closes.
    if (inplaceEdit_) inplaceEdit_->Perform(Message.Msg, Message.WParam, Message.LParam);
    // LParam names the control that the message is about. When that is the grid itself, its own
    // sizing or selecting goes on.
    if (reinterpret_cast<TControl*>(Message.LParam) != this) {
        TMessage m{wm::WM_CANCELMODE, 0, 0, 0};
        WMCancelMode(m);
    }
}

void TCustomGrid::WMSetCursor(TMessage& Message) {
    // Over a line that a press would size: the split cursor.
    if (wm::LOWORD(Message.LParam) == wm::HTCLIENT && gridState_ == gsNormal) {
        TPoint p;
        wm::GetCursorPos(&p);
        p = ScreenToClient(p);
        TGridDrawInfo info;
        CalcDrawInfo(info);
        TGridState state = gsNormal;
        // Locals take the result here, where MouseDown passes the grid's fields: hovering over a
        // line must not start a sizing.
        int index = 0, pos = 0, ofs = 0;
        CalcSizingState(p.X, p.Y, state, index, pos, ofs, info);
        if (state != gsNormal && Screen) {
            wm::SetCursor(Screen->Cursors(state == gsColSizing ? crHSplit : crVSplit));
            Message.Result = 1;
            return;
        }
    }
    TWinControl::WMSetCursor(Message);
}

// ---- timed scrolling and the wheel ----------------------------------------------------------------------------------

void TCustomGrid::WMTimer(TMessage& Message) {
    if (Message.WParam != kGrid_ScrollTimer || gridState_ == gsNormal || !HandleAllocated()) return;
    TPoint p;
    wm::GetCursorPos(&p);
    p = ScreenToClient(p);
    p.X = ShownX(p.X); // mirrored, the columns before the view are at the right
    TGridDrawInfo info;
    CalcDrawInfo(info);
    TGridScrollDirections dirs;
    if (p.X < info.Horz.FixedBoundary)
        dirs += sdLeft;
    else if (p.X > info.Horz.FullVisBoundary)
        dirs += sdRight;
    if (p.Y < info.Vert.FixedBoundary)
        dirs += sdUp;
    else if (p.Y > info.Vert.FullVisBoundary)
        dirs += sdDown;
    // Within the full cells there is nothing to scroll; the timer just keeps running until the
    // release or a cancel.
    if (dirs.Empty()) return;
    if (gridState_ == gsSelecting) {
        TimedScroll(dirs);
        return;
    }
    // Moving: the view scrolls one cell and the place follows the edge.
    const bool cols = gridState_ == gsColMoving;
    // A pointer outside along the other axis does not count: a column being moved is not scrolled
    // by a pointer above or below the grid.
    if (cols ? !(dirs.Contains(sdLeft) || dirs.Contains(sdRight)) : !(dirs.Contains(sdUp) || dirs.Contains(sdDown)))
        return;
    // The bar's place is computed from the view, so it must be erased before the view scrolls.
    // After that the same call would invert other pixels and leave the old bar behind.
    DrawMove();
    const TGridCoord maxTopLeft = CalcMaxTopLeft({colCount_ - 1, rowCount_ - 1}, info);
    if (cols) {
        if (dirs.Contains(sdLeft) && topLeft_.X > fixedCols_) {
            MoveTopLeft(topLeft_.X - 1, topLeft_.Y);
            movePos_ = topLeft_.X;
        } else if (dirs.Contains(sdRight)) {
            if (topLeft_.X < maxTopLeft.X) MoveTopLeft(topLeft_.X + 1, topLeft_.Y);
            // The view may have just moved, so the last full column is worked out anew. At the end
            // of the grid the view stays, but the place still goes to that last column.
            CalcDrawInfo(info);
            movePos_ = std::min(colCount_ - 1, info.Horz.LastFullVisibleCell);
        }
    } else {
        if (dirs.Contains(sdUp) && topLeft_.Y > fixedRows_) {
            MoveTopLeft(topLeft_.X, topLeft_.Y - 1);
            movePos_ = topLeft_.Y;
        } else if (dirs.Contains(sdDown)) {
            if (topLeft_.Y < maxTopLeft.Y) MoveTopLeft(topLeft_.X, topLeft_.Y + 1);
            CalcDrawInfo(info);
            movePos_ = std::min(rowCount_ - 1, info.Vert.LastFullVisibleCell);
        }
    }
    // Lets the scrolled cells paint before the bar is inverted over them, for the same reason as
    // in Grid_StartMove.
    Update();
    DrawMove();
}

// Moves the anchor one cell in each given direction and scrolls only when it would leave the view.
// With columns 3 to 7 in full view, an anchor at 5 goes to 6 without scrolling; one at 7 goes to 8
// and the view starts at 4.
void TCustomGrid::TimedScroll(TGridScrollDirections Direction) {
    TGridCoord newAnchor = anchor_;
    TGridCoord newTopLeft = topLeft_;
    TGridDrawInfo info;
    CalcDrawInfo(info);
    if (Direction.Contains(sdLeft) && anchor_.X > fixedCols_) {
        if (anchor_.X == topLeft_.X) --newTopLeft.X;
        --newAnchor.X;
    }
    if (Direction.Contains(sdRight) && anchor_.X < colCount_ - 1) {
        if (anchor_.X >= info.Horz.LastFullVisibleCell) ++newTopLeft.X;
        ++newAnchor.X;
    }
    if (Direction.Contains(sdUp) && anchor_.Y > fixedRows_) {
        if (anchor_.Y == topLeft_.Y) --newTopLeft.Y;
        --newAnchor.Y;
    }
    if (Direction.Contains(sdDown) && anchor_.Y < rowCount_ - 1) {
        if (anchor_.Y >= info.Vert.LastFullVisibleCell) ++newTopLeft.Y;
        ++newAnchor.Y;
    }
    const TGridCoord maxTopLeft = CalcMaxTopLeft({colCount_ - 1, rowCount_ - 1}, info);
    Grid_Restrict(newTopLeft, fixedCols_, fixedRows_, maxTopLeft.X, maxTopLeft.Y);
    // The view goes first, so the new anchor is already within it when the selection is stretched.
    if (newTopLeft.X != topLeft_.X || newTopLeft.Y != topLeft_.Y) MoveTopLeft(newTopLeft.X, newTopLeft.Y);
    if (newAnchor.X != anchor_.X || newAnchor.Y != anchor_.Y) MoveAnchor(newAnchor);
}

bool TCustomGrid::DoMouseWheelDown(TShiftState Shift, TPoint MousePos) {
    if (TWinControl::DoMouseWheelDown(Shift, MousePos)) return true;
    // The wheel moves the current row, not just the view. It counts as handled on the last row
    // too, so the true result does not mean that something moved.
    if (current_.Y < rowCount_ - 1) SetRow(current_.Y + 1);
    return true;
}

bool TCustomGrid::DoMouseWheelUp(TShiftState Shift, TPoint MousePos) {
    if (TWinControl::DoMouseWheelUp(Shift, MousePos)) return true;
    if (current_.Y > fixedRows_) SetRow(current_.Y - 1);
    return true;
}

} // namespace vcl
