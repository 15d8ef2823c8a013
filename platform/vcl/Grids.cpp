// The base grid's geometry, properties, scrolling and painting (Grids.h). Keys, the mouse, sizing and moving are in
// Grids_Input.cpp, the in-place editor in Grids_Editor.cpp.
#include "platform/vcl/Grids.h"

#include "platform/gdi/Draw.h"
#include "platform/vcl/StdCtrlsPrivate.h"
#include "platform/wm/Input.h"
#include "platform/wm/Messages.h"
#include "platform/wm/Paint.h"
#include "platform/wm/ScrollBar.h"
#include "platform/wm/Window.h"

#include <algorithm>

namespace vcl {

// ---- one axis's sizes -----------------------------------------------------------------------------------------------

int TCustomGrid::GridAxis::Size(int index) const {
    // The map holds only the cells with a size of their own, so an axis with a million plain rows
    // needs no entries.
    auto it = sizes.find(index);
    return it == sizes.end() ? defaultSize : it->second;
}

void TCustomGrid::GridAxis::SetSize(int index, int value) {
    // Setting the default size removes the entry instead of storing it, which keeps the map small
    // and Span quick.
    if (value == defaultSize)
        sizes.erase(index);
    else
        sizes[index] = value;
}

namespace {
// Takes 64 bits so that a scaled size can be cut to the limit before it is narrowed to int. The
// lowest value, -1, together with a line width of 1 gives a cell that takes no room.
int Grid_CellExtent(int64_t Value) {
    return static_cast<int>(std::clamp<int64_t>(Value, -1, kGridMaxCellExtent));
}
} // namespace

void TCustomGrid::GridAxis::Resize(int newCount) {
    // Entries from newCount on are dropped, so a cell that is later added at such an index starts
    // with the default size. Growing removes nothing.
    sizes.erase(sizes.lower_bound(newCount), sizes.end());
    noTabStops.erase(noTabStops.lower_bound(newCount), noTabStops.end());
    count = newCount;
}

namespace {

// Moves the entry at From to To in an index-keyed map, shifting the entries between by one.
template <class V> void GridAxis_MoveKeys(std::map<int, V>& m, int from, int to) {
    // A map's keys cannot be changed in place, so a new map is built. Moving 1 to 3 turns 1 into
    // 3, 2 into 1 and 3 into 2; moving 3 to 1 turns 3 into 1, 1 into 2 and 2 into 3. No two old
    // keys get the same new one, so emplace drops nothing.
    std::map<int, V> moved;
    for (auto& [k, v] : m) {
        int n = k;
        if (k == from)
            n = to;
        else if (from < to && k > from && k <= to)
            n = k - 1;
        else if (from > to && k >= to && k < from)
            n = k + 1;
        moved.emplace(n, v);
    }
    m.swap(moved);
}

// Removes one entry and closes the gap: deleting 2 leaves 1 alone and turns 3 into 2 and 5 into 4.
template <class V> void GridAxis_DeleteKey(std::map<int, V>& m, int index) {
    std::map<int, V> kept;
    for (auto& [k, v] : m)
        if (k != index) kept.emplace(k > index ? k - 1 : k, v);
    m.swap(kept);
}

} // namespace

// Sizes and tab stops are both keyed by index, so they have to move together or a column would
// lose its own settings.
void TCustomGrid::GridAxis::Move(int from, int to) {
    GridAxis_MoveKeys(sizes, from, to);
    GridAxis_MoveKeys(noTabStops, from, to);
}

void TCustomGrid::GridAxis::Delete(int index) {
    GridAxis_DeleteKey(sizes, index);
    GridAxis_DeleteKey(noTabStops, index);
    // Only the axis's own count goes down here; the grid keeps a count of its own beside it.
    --count;
}

// Adds up the cells first to last - 1 without visiting each one: the default for all, corrected by
// the stored exceptions. With a default of 64 and cell 2 at 100, Span(0, 5) is 320 + 36 = 356.
// Lines are not included, and the 64 bit sum holds very long axes.
int64_t TCustomGrid::GridAxis::Span(int first, int last) const {
    if (last <= first) return 0;
    int64_t total = int64_t(last - first) * defaultSize;
    for (auto it = sizes.lower_bound(first); it != sizes.end() && it->first < last; ++it)
        total += it->second - defaultSize;
    return total;
}

int TGridAxisDrawInfo::GetExtent(int Index) const {
    // Goes through the grid's getters, so an index past the end gives the default size and not an
    // error.
    return Horizontal ? Grid->ColWidths(Index) : Grid->RowHeights(Index);
}

// ---- construction and properties ------------------------------------------------------------------------------------

TCustomGrid::TCustomGrid(TComponent* AOwner) : TCustomControl(AOwner) {
    // No csClickEvents: the grid raises Click and DblClick from its own mouse handling, once per gesture.
    SetControlStyle({csCaptureMouse, csOpaque, csDoubleClicks});
    // Each axis keeps its own copy of the count and default size. They are seeded here, and
    // ChangeSize, ChangeScale and the setters of the defaults must keep both copies equal.
    cols_.count = colCount_;
    cols_.defaultSize = defaultColWidth_;
    rows_.count = rowCount_;
    rows_.defaultSize = defaultRowHeight_;
    SetBounds(Left(), Top(), 320, 120);
    SetTabStop(true);
    SetColor(gdi::clWindow);
    SetParentColor(false);
}

TCustomGrid::~TCustomGrid() = default;

void TCustomGrid::ChangeSize(int NewColCount, int NewRowCount) {
    const int oldCols = colCount_, oldRows = rowCount_;
    if (NewColCount < 1) NewColCount = 1;
    if (NewRowCount < 1) NewRowCount = 1;
    // At least one scrolled cell must remain: a grid with 2 fixed columns cut down to 2 columns
    // keeps 1 fixed. The clamping further down depends on this, as std::clamp needs its lower
    // limit not to exceed the upper.
    if (NewColCount <= fixedCols_) fixedCols_ = NewColCount - 1;
    if (NewRowCount <= fixedRows_) fixedRows_ = NewRowCount - 1;
    // The editor is put away while its cell still exists under the old counts; UpdateEdit at the
    // end deals with it again.
    Grid_HideEdit();
    colCount_ = NewColCount;
    rowCount_ = NewRowCount;
    cols_.Resize(colCount_);
    rows_.Resize(rowCount_);
    // Everything that pointed past the new end comes inside.
    auto clampCoord = [&](TGridCoord& c) {
        c.X = std::clamp(c.X, fixedCols_, colCount_ - 1);
        c.Y = std::clamp(c.Y, fixedRows_, rowCount_ - 1);
    };
    clampCoord(current_);
    clampCoord(anchor_);
    clampCoord(topLeft_);
    // Called when counts, sizes and coordinates already agree, with the old counts passed along,
    // so an override can compare the two states.
    SizeChanged(oldCols, oldRows);
    if (HandleAllocated()) {
        TGridDrawInfo info;
        CalcDrawInfo(info);
        // With fewer cells the old first cell could leave blank room at the end, so the view is
        // pulled back to the last start that still fills it.
        const TGridCoord maxTopLeft = CalcMaxTopLeft({colCount_ - 1, rowCount_ - 1}, info);
        if (topLeft_.X > maxTopLeft.X || topLeft_.Y > maxTopLeft.Y)
            MoveTopLeft(std::min(topLeft_.X, maxTopLeft.X), std::min(topLeft_.Y, maxTopLeft.Y));
    }
    UpdateScrollRange();
    Invalidate();
    UpdateEdit();
}

void TCustomGrid::SetColCount(int Value) {
    // Zero and negative values are passed on; ChangeSize turns them into 1.
    if (Value != colCount_) ChangeSize(Value, rowCount_);
}

void TCustomGrid::SetRowCount(int Value) {
    if (Value != rowCount_) ChangeSize(colCount_, Value);
}

void TCustomGrid::SetFixedCols(int Value) {
    if (Value == fixedCols_) return;
    if (Value < 0) throw EInvalidGridOperation(msg::SIndexOutOfRange);
    // One column has to stay scrollable, so 5 columns allow at most 4 fixed ones.
    if (Value >= colCount_) throw EInvalidGridOperation(msg::SFixedColTooBig);
    fixedCols_ = Value;
    // The current cell and the anchor may not lie under the fixed columns, so they are pushed
    // right when the fixed part grows over them.
    current_.X = std::max(current_.X, fixedCols_);
    anchor_.X = std::max(anchor_.X, fixedCols_);
    // The view returns to its first scrolled column, whatever it showed before.
    topLeft_.X = fixedCols_;
    // In row select the anchor stands in the last column, as MoveCurrent sets it.
    if (options_.Contains(goRowSelect)) anchor_.X = colCount_ - 1;
    UpdateScrollRange();
    Invalidate();
    UpdateEdit();
}

void TCustomGrid::SetFixedRows(int Value) {
    if (Value == fixedRows_) return;
    if (Value < 0) throw EInvalidGridOperation(msg::SIndexOutOfRange);
    if (Value >= rowCount_) throw EInvalidGridOperation(msg::SFixedRowTooBig);
    fixedRows_ = Value;
    current_.Y = std::max(current_.Y, fixedRows_);
    anchor_.Y = std::max(anchor_.Y, fixedRows_);
    // As with the columns, the view goes back to its start.
    topLeft_.Y = fixedRows_;
    UpdateScrollRange();
    Invalidate();
    UpdateEdit();
}

void TCustomGrid::SetDefaultColWidth(int Value) {
    Value = Grid_CellExtent(Value);
    defaultColWidth_ = Value;
    cols_.defaultSize = Value;
    // A new default applies to all columns: widths set one by one are forgotten.
    cols_.sizes.clear();
    ColWidthsChanged();
    Invalidate();
}

void TCustomGrid::SetDefaultRowHeight(int Value) {
    Value = Grid_CellExtent(Value);
    defaultRowHeight_ = Value;
    rows_.defaultSize = Value;
    // Heights set for single rows are forgotten too.
    rows_.sizes.clear();
    RowHeightsChanged();
    Invalidate();
}

int TCustomGrid::ColWidths(int Index) const {
    // An index outside the grid reads as the default width, while the setter throws for it.
    return Index >= 0 && Index < colCount_ ? cols_.Size(Index) : defaultColWidth_;
}

int TCustomGrid::RowHeights(int Index) const {
    return Index >= 0 && Index < rowCount_ ? rows_.Size(Index) : defaultRowHeight_;
}

void TCustomGrid::SetColWidths(int Index, int Value) {
    if (Index < 0 || Index >= colCount_) throw EInvalidGridOperation(msg::SIndexOutOfRange);
    Value = Grid_CellExtent(Value);
    // Compared after clamping, so a value cut down to the present width causes no repaint.
    if (cols_.Size(Index) == Value) return;
    cols_.SetSize(Index, Value);
    ColWidthsChanged();
}

void TCustomGrid::SetRowHeights(int Index, int Value) {
    if (Index < 0 || Index >= rowCount_) throw EInvalidGridOperation(msg::SIndexOutOfRange);
    Value = Grid_CellExtent(Value);
    if (rows_.Size(Index) == Value) return;
    rows_.SetSize(Index, Value);
    RowHeightsChanged();
}

bool TCustomGrid::TabStops(int Index) const {
    // The map lists the columns the Tab key passes over, so a column without an entry, or an index
    // outside the grid, counts as a stop.
    return !cols_.noTabStops.contains(Index);
}

void TCustomGrid::SetTabStops(int Index, bool Value) {
    if (Index < 0 || Index >= colCount_) throw EInvalidGridOperation(msg::SIndexOutOfRange);
    // Only the presence of a key counts; the stored true is never looked at here.
    if (Value)
        cols_.noTabStops.erase(Index);
    else
        cols_.noTabStops[Index] = true;
}

void TCustomGrid::ColWidthsChanged() {
    // The range comes first because it may move the view; the editor comes last so that it is
    // placed by the final position.
    UpdateScrollRange();
    Invalidate();
    UpdateEdit();
}

void TCustomGrid::RowHeightsChanged() {
    UpdateScrollRange();
    Invalidate();
    UpdateEdit();
}

void TCustomGrid::SetGridLineWidth(int Value) {
    Value = std::clamp(Value, 0, kGridMaxCellExtent);
    if (Value == gridLineWidth_) return;
    gridLineWidth_ = Value;
    // The one line width serves both directions, and ColWidthsChanged already does all the work
    // that RowHeightsChanged would.
    ColWidthsChanged();
}

void TCustomGrid::SetFixedColor(TColor Value) {
    if (Value == fixedColor_) return;
    fixedColor_ = Value;
    Invalidate();
}

void TCustomGrid::SetBorderStyle(TBorderStyle Value) {
    if (Value == borderStyle_) return;
    borderStyle_ = Value;
    // The border is part of the style CreateParams hands to the window, so a new one needs a new
    // window.
    RecreateWnd();
}

void TCustomGrid::SetScrollBars(TScrollStyle Value) {
    if (Value == scrollBars_) return;
    auto horizontal = [](TScrollStyle Style) { return Style == ssBoth || Style == ssHorizontal; };
    auto vertical = [](TScrollStyle Style) { return Style == ssBoth || Style == ssVertical; };
    const TScrollStyle old = scrollBars_;
    // Stored before UpdateScrollRange runs, which reads it to decide which bars get a range.
    scrollBars_ = Value;
    if (HandleAllocated()) {
        // A bar that goes away loses its range; one that comes gets it. A bar the grid did not show in either style
        // is left as it is: a descendant may keep one of its own there (a data grid's record bar).
        if (horizontal(old) && !horizontal(Value)) wm::ShowScrollBar(Handle(), wm::SB_HORZ, false);
        if (vertical(old) && !vertical(Value)) wm::ShowScrollBar(Handle(), wm::SB_VERT, false);
        UpdateScrollRange();
    }
}

void TCustomGrid::SetOptions(TGridOptions Value) {
    if (Value == options_) return;
    // A whole row is selected: there is no single cell to edit.
    if (Value.Contains(goRowSelect)) Value -= goAlwaysShowEditor;
    options_ = Value;
    // While an edit is in progress the editor is left alone; otherwise it is shown or hidden to
    // suit the new options.
    if (!editorMode_) {
        if (Value.Contains(goAlwaysShowEditor))
            ShowEditor();
        else
            HideEditor();
    }
    // Moving to the cell it is already on lets MoveCurrent stretch the anchor and current cell
    // over the whole row. The view is not scrolled for it.
    if (Value.Contains(goRowSelect)) MoveCurrent(current_.X, current_.Y, true, false);
    Invalidate();
}

void TCustomGrid::ChangeScale(int M, int D) {
    // A zero divisor is ignored rather than divided by.
    if (M == D || D == 0) return;
    // A width of 64 scaled by 120 / 96 becomes 80. The product is formed in 64 bits and the result
    // clamped like a size that is set directly.
    auto scale = [&](int v) { return Grid_CellExtent(int64_t(v) * M / D); };
    defaultColWidth_ = cols_.defaultSize = scale(defaultColWidth_);
    defaultRowHeight_ = rows_.defaultSize = scale(defaultRowHeight_);
    // Sizes of single cells are scaled too, so they keep their proportion to the default.
    for (auto& [k, v] : cols_.sizes) v = scale(v);
    for (auto& [k, v] : rows_.sizes) v = scale(v);
    ColWidthsChanged();
    RowHeightsChanged();
}

// ---- the current cell, the selection and the view -------------------------------------------------------------------

TGridRect TCustomGrid::Selection() const {
    // In row select the columns of the anchor and the current cell do not matter: the block runs
    // over all scrolled columns.
    if (options_.Contains(goRowSelect))
        return {fixedCols_, std::min(anchor_.Y, current_.Y), colCount_ - 1, std::max(anchor_.Y, current_.Y)};
    // The anchor can lie on either side of the current cell, so each edge is worked out by itself.
    return {std::min(anchor_.X, current_.X), std::min(anchor_.Y, current_.Y), std::max(anchor_.X, current_.X),
            std::max(anchor_.Y, current_.Y)};
}

void TCustomGrid::SetSelection(const TGridRect& Value) {
    const TGridRect old = Selection();
    // The anchor takes the bottom right corner and the current cell the top left. Values outside
    // the scrolled cells are brought inside without an error, and neither OnSelectCell nor a
    // scroll of the view takes part.
    anchor_ = {std::clamp(Value.Right, fixedCols_, colCount_ - 1), std::clamp(Value.Bottom, fixedRows_, rowCount_ - 1)};
    current_ = {std::clamp(Value.Left, fixedCols_, colCount_ - 1), std::clamp(Value.Top, fixedRows_, rowCount_ - 1)};
    Grid_SelectionMoved(old);
}

void TCustomGrid::SetCol(int Value) {
    // A new column goes through FocusCell, so setting it in code also asks OnSelectCell, scrolls
    // the cell into view and raises Click.
    if (Value != current_.X) FocusCell(Value, current_.Y, true);
}

void TCustomGrid::SetRow(int Value) {
    if (Value != current_.Y) FocusCell(current_.X, Value, true);
}

void TCustomGrid::SetLeftCol(int Value) {
    // A start too far to the right is brought back by UpdateScrollRange, which runs at the end of
    // the move when there is a window.
    if (Value != topLeft_.X) MoveTopLeft(Value, topLeft_.Y);
}

void TCustomGrid::SetTopRow(int Value) {
    if (Value != topLeft_.Y) MoveTopLeft(topLeft_.X, Value);
}

int TCustomGrid::VisibleColCount() {
    TGridDrawInfo info;
    CalcDrawInfo(info);
    // A first column wider than the view still counts as one, because the last whole cell never
    // lies before the first.
    return std::max(0, info.Horz.LastFullVisibleCell - topLeft_.X + 1);
}

int TCustomGrid::VisibleRowCount() {
    TGridDrawInfo info;
    CalcDrawInfo(info);
    return std::max(0, info.Vert.LastFullVisibleCell - topLeft_.Y + 1);
}

int TCustomGrid::GridWidth() {
    TGridDrawInfo info;
    CalcDrawInfo(info);
    // The width the cells take up inside the window, not the sum of all columns: it stops at the
    // client's edge when more follow.
    return info.Horz.GridBoundary;
}

int TCustomGrid::GridHeight() {
    TGridDrawInfo info;
    CalcDrawInfo(info);
    return info.Vert.GridBoundary;
}

void TCustomGrid::FocusCell(int ACol, int ARow, bool MoveAnchor) {
    // A refusal by SelectCell only skips the move; the editor update and Click below run either
    // way.
    MoveCurrent(ACol, ARow, MoveAnchor, true);
    UpdateEdit();
    Click();
}

void TCustomGrid::MoveColRow(int ACol, int ARow, bool MoveAnchor, bool Show) {
    // The quiet form of FocusCell: no editor update afterwards and no Click.
    MoveCurrent(ACol, ARow, MoveAnchor, Show);
}

bool TCustomGrid::SelectCell(int ACol, int ARow) {
    // With no handler assigned every cell may be selected.
    bool can = true;
    OnSelectCell(this, ACol, ARow, can);
    return can;
}

void TCustomGrid::MoveCurrent(int ACol, int ARow, bool MoveAnchor, bool Show) {
    // Fixed cells pass this test; only coordinates outside the grid are an error.
    if (ACol < 0 || ARow < 0 || ACol >= colCount_ || ARow >= rowCount_)
        throw EInvalidGridOperation(msg::SIndexOutOfRange);
    // A refused move ends here, before the selection, the editor or the view has changed.
    if (!SelectCell(ACol, ARow)) return;
    // Taken before current_ changes, so that Grid_SelectionMoved can compare the two blocks.
    const TGridRect old = Selection();
    const TGridCoord oldCurrent = current_;
    current_ = {ACol, ARow};
    if (!options_.Contains(goAlwaysShowEditor)) HideEditor();
    // Without goRangeSelect the anchor always follows, which keeps the selection to one cell or
    // one row.
    if (MoveAnchor || !options_.Contains(goRangeSelect)) {
        anchor_ = current_;
        if (options_.Contains(goRowSelect)) anchor_.X = colCount_ - 1;
    }
    // In row select the current cell always stands in the first scrolled column, whichever column
    // was asked for.
    if (options_.Contains(goRowSelect)) current_.X = fixedCols_;
    if (Show) ClampInView(current_);
    Grid_SelectionMoved(old);
    // The focus look passes from one cell to the other, so both are repainted besides the blocks
    // marked above.
    InvalidateCell(oldCurrent.X, oldCurrent.Y);
    InvalidateCell(current_.X, current_.Y);
}

void TCustomGrid::MoveAnchor(TGridCoord NewAnchor) {
    // Without range selection there is nothing to stretch, so the call becomes an ordinary move.
    if (!options_.Contains(goRangeSelect)) {
        MoveCurrent(NewAnchor.X, NewAnchor.Y, true, true);
        return;
    }
    const TGridRect old = Selection();
    // The current cell stays where it is and the far corner moves. SelectCell is not asked on this
    // path.
    anchor_ = NewAnchor;
    if (options_.Contains(goRowSelect)) {
        anchor_.X = colCount_ - 1;
        current_.X = fixedCols_;
    }
    // The view follows the new anchor, the corner being moved, and not the current cell.
    ClampInView(NewAnchor);
    Grid_SelectionMoved(old);
}

void TCustomGrid::MoveTopLeft(int ALeft, int ATop) {
    if (ALeft == topLeft_.X && ATop == topLeft_.Y) return;
    // Pending painting is finished first. ScrollData shifts pixels already on the screen, and
    // unpainted areas would be shifted along with them as wrong contents.
    Update();
    const TGridCoord old = topLeft_;
    topLeft_ = {ALeft, ATop};
    TopLeftChanged();
    // The differences are old minus new: going from column 3 to column 5 passes -2, and the
    // picture moves left.
    ScrollData(old.X - ALeft, old.Y - ATop);
}

void TCustomGrid::TopLeftChanged() {
    // The editor is a window of its own and has to be moved to where its cell is now.
    if (editorMode_ && inplaceEdit_) inplaceEdit_->UpdateLoc(Grid_ShownEditorRect());
    OnTopLeftChanged(this);
}

void TCustomGrid::ScrollData(int DX, int DY) {
    // The scrolled cells and the fixed cells beside them show other cells now; the fixed corner stays. A step
    // shorter than the view moves the pixels already drawn and paints only the cells it uncovers; a longer one
    // paints the whole area again.
    if (HandleAllocated()) {
        TGridDrawInfo info;
        CalcFixedInfo(info);
        const TRect client = ClientRect();
        TRect horz = client, vert = client;
        // Sideways scrolling moves everything right of the fixed columns, over the full height,
        // since the headings in the fixed rows go along. The vertical strip below works likewise
        // for the rows.
        horz.Left = info.Horz.FixedBoundary;
        vert.Top = info.Vert.FixedBoundary;
        horz = ShownRect(horz);
        // topLeft_ already holds the new start, which is what Grid_ScrollPixels expects.
        int64_t dx = Grid_ScrollPixels(cols_, topLeft_.X, DX, info.Horz.EffectiveLineWidth);
        if (ShowsCellsMirrored()) dx = -dx; // the columns come in from the left
        const int64_t dy = Grid_ScrollPixels(rows_, topLeft_.Y, DY, info.Vert.EffectiveLineWidth);
        const bool moveX = DX == 0 || std::abs(dx) < horz.Width();
        const bool moveY = DY == 0 || std::abs(dy) < vert.Height();
        // Pixels are moved only if both directions allow it; one step longer than the view means
        // repainting in any case.
        if (moveX && moveY) {
            if (dx != 0) wm::ScrollWindow(Handle(), int(dx), 0, &horz, &horz);
            if (dy != 0) wm::ScrollWindow(Handle(), 0, int(dy), &vert, &vert);
        } else {
            TRect r = client;
            // If only the rows moved, the fixed rows on top still show the right cells and are
            // left out; if only the columns moved, the fixed columns are.
            if (DX == 0) r.Top = vert.Top;
            if (DY == 0) {
                r.Left = horz.Left;
                r.Right = horz.Right;
            }
            wm::InvalidateRect(Handle(), &r, false);
        }
    }
    // The thumb is set even when nothing was shifted on screen.
    UpdateScrollPos();
}

int64_t TCustomGrid::Grid_ScrollPixels(const GridAxis& axis, int first, int delta, int lineWidth) {
    // Delta cells scrolled in (negative) or out (positive) of the view's start at First; the cells' sizes and
    // lines between the old and the new first cell. Only a step within the view is measured: a longer one is
    // painted anew whatever its length.
    if (delta == 0) return 0;
    // Past 4096 cells the length is not worked out. The returned value is larger than any view, so
    // ScrollData chooses the full repaint.
    if (std::abs(int64_t(delta)) > 4096) return delta > 0 ? INT32_MAX : -int64_t(INT32_MAX);
    // First is the new start and first + delta the old one. From column 3 to 5 with widths of 64
    // and lines of 1, first is 5 and delta -2: cells 3 and 4 measure 130, and -130 is returned.
    const int from = std::min(first, first + delta), to = std::max(first, first + delta);
    const int64_t span = axis.Span(from, to) + int64_t(to - from) * lineWidth;
    return delta > 0 ? span : -span;
}

TGridCoord TCustomGrid::CalcMaxTopLeft(TGridCoord Coord, const TGridDrawInfo& DrawInfo) {
    // The first cell of the view that still shows Start whole: walk back from it until the room is used up.
    auto maxCell = [](const TGridAxisDrawInfo& axis, int start) {
        int result = start;
        // One line width is added because the last cell's own line may fall outside the view.
        int line = axis.GridExtent + axis.EffectiveLineWidth;
        for (int i = start; i >= axis.FixedCellCount; --i) {
            // With a view of 200, a fixed part of 50, columns of 49, lines of 1 and start 9, the
            // room left goes from 201 to 151, 101, 51 and then 1, which is under 50. So 7 is the
            // answer: columns 7 to 9 fill the space exactly.
            line -= axis.GetExtent(i) + axis.EffectiveLineWidth;
            if (line < axis.FixedBoundary) {
                // A hidden start alone would leave the view with nothing to show, so the cell
                // before it is taken even though it does not fit whole.
                if (result == start && axis.GetExtent(start) <= 0) result = i;
                break;
            }
            result = i;
        }
        return result;
    };
    return {maxCell(DrawInfo.Horz, Coord.X), maxCell(DrawInfo.Vert, Coord.Y)};
}

void TCustomGrid::ClampInView(TGridCoord Coord) {
    // Without a window there is no client area to measure against.
    if (!HandleAllocated()) return;
    TGridDrawInfo info;
    CalcDrawInfo(info);
    // Fixed cells are in view at all times, so a cell with either coordinate in the fixed part
    // scrolls nothing.
    if (Coord.X >= fixedCols_ && Coord.Y >= fixedRows_ &&
        (Coord.X > info.Horz.LastFullVisibleCell || Coord.Y > info.Vert.LastFullVisibleCell || Coord.X < topLeft_.X ||
         Coord.Y < topLeft_.Y)) {
        const TGridCoord maxTopLeft = CalcMaxTopLeft(Coord, info);
        TGridCoord newTopLeft = topLeft_;
        // A cell before the view becomes its first one. A cell after it moves the view just far
        // enough to show it whole at the far end. Each direction is decided by itself.
        if (Coord.X < topLeft_.X)
            newTopLeft.X = Coord.X;
        else if (Coord.X > info.Horz.LastFullVisibleCell)
            newTopLeft.X = maxTopLeft.X;
        if (Coord.Y < topLeft_.Y)
            newTopLeft.Y = Coord.Y;
        else if (Coord.Y > info.Vert.LastFullVisibleCell)
            newTopLeft.Y = maxTopLeft.Y;
        MoveTopLeft(newTopLeft.X, newTopLeft.Y);
    }
}

void TCustomGrid::Grid_SelectionMoved(const TGridRect& old) {
    if (!HandleAllocated()) return;
    const TGridRect now = Selection();
    // Nothing is marked when the selected block is the same as before.
    if (old == now) return;
    // Only the cells that changed their selected state are painted again (both blocks, minus what they share,
    // would do as well; the two blocks are small next to a repaint of the view).
    Grid_InvalidateRect(old);
    Grid_InvalidateRect(now);
}

void TCustomGrid::Grid_InvalidateRect(const TGridRect& rect) {
    if (!HandleAllocated()) return;
    const TRect r = Grid_ShownBox(rect);
    // Cells scrolled out of view give an empty rectangle, which must not reach InvalidateRect as
    // if it were an area.
    if (gdi::IsRectEmpty(r)) return;
    wm::InvalidateRect(Handle(), &r, false);
}

void TCustomGrid::InvalidateCell(int ACol, int ARow) {
    Grid_InvalidateRect({ACol, ARow, ACol, ARow});
}

void TCustomGrid::InvalidateCol(int ACol) {
    // The rows to cover are found from the window's size, so there must be a window.
    if (!HandleAllocated()) return;
    TGridDrawInfo info;
    CalcDrawInfo(info);
    // Down to the partly shown row after the last whole one, when there is such a row.
    Grid_InvalidateRect({ACol, 0, ACol, std::max(0, std::min(rowCount_ - 1, info.Vert.LastFullVisibleCell + 1))});
}

void TCustomGrid::InvalidateRow(int ARow) {
    if (!HandleAllocated()) return;
    TGridDrawInfo info;
    CalcDrawInfo(info);
    // Up to the partly shown column after the last whole one, when there is such a column.
    Grid_InvalidateRect({0, ARow, std::max(0, std::min(colCount_ - 1, info.Horz.LastFullVisibleCell + 1)), ARow});
}

// ---- geometry ------------------------------------------------------------------------------------------------------

void TCustomGrid::CalcFixedInfo(TGridDrawInfo& DrawInfo) {
    auto fixedAxis = [&](TGridAxisDrawInfo& axis, bool horizontal, bool lines, int fixed, int first, int count,
                         const GridAxis& sizes) {
        axis.Grid = this;
        axis.Horizontal = horizontal;
        // Room for lines is kept if either the fixed or the scrolled cells ask for them, so
        // headings and the cells below them stay aligned even when only one part draws its lines.
        axis.EffectiveLineWidth = lines ? gridLineWidth_ : 0;
        // Each fixed cell brings its line along: one column of 64 with a line of 1 ends at 65.
        axis.FixedBoundary = int(sizes.Span(0, fixed) + int64_t(fixed) * axis.EffectiveLineWidth);
        axis.FixedCellCount = fixed;
        // Nothing in this part needs the client size, which is why ScrollData can use it without
        // the walk over the visible cells.
        axis.FirstGridCell = first;
        axis.GridCellCount = count;
    };
    fixedAxis(DrawInfo.Horz, true, options_.Contains(goFixedVertLine) || options_.Contains(goVertLine), fixedCols_,
              topLeft_.X, colCount_, cols_);
    fixedAxis(DrawInfo.Vert, false, options_.Contains(goFixedHorzLine) || options_.Contains(goHorzLine), fixedRows_,
              topLeft_.Y, rowCount_, rows_);
}

void TCustomGrid::Grid_CalcAxis(TGridAxisDrawInfo& axis, int useExtent) {
    axis.GridExtent = useExtent;
    axis.GridBoundary = axis.FixedBoundary;
    axis.FullVisBoundary = axis.FixedBoundary;
    // The first cell is the starting value, so it is reported as the last whole one even if it
    // does not fit.
    axis.LastFullVisibleCell = axis.FirstGridCell;
    // Only the cells in view are walked.
    for (int i = axis.FirstGridCell; i < axis.GridCellCount; ++i) {
        axis.GridBoundary += axis.GetExtent(i) + axis.EffectiveLineWidth;
        // In a view of 200 with the fixed part ending at 65 and cells of 64 plus a line, the ends
        // are 130, 195 and 260. The third passes 201, so the second is the last whole cell,
        // FullVisBoundary is 195 and GridBoundary is cut to 200. The extra line width lets a cell
        // count as whole when only its line is cut off.
        if (axis.GridBoundary > axis.GridExtent + axis.EffectiveLineWidth) {
            axis.GridBoundary = axis.GridExtent;
            break;
        }
        axis.LastFullVisibleCell = i;
        axis.FullVisBoundary = axis.GridBoundary;
    }
}

void TCustomGrid::CalcDrawInfoXY(TGridDrawInfo& DrawInfo, int UseWidth, int UseHeight) {
    // The fixed part must be filled in first: Grid_CalcAxis starts from its boundary, first cell
    // and line width.
    CalcFixedInfo(DrawInfo);
    Grid_CalcAxis(DrawInfo.Horz, UseWidth);
    Grid_CalcAxis(DrawInfo.Vert, UseHeight);
}

void TCustomGrid::CalcDrawInfo(TGridDrawInfo& DrawInfo) {
    const TRect client = ClientRect();
    CalcDrawInfoXY(DrawInfo, client.Width(), client.Height());
}

namespace {

// Where a cell starts on its axis, or -1 when it is not in view.
int Grid_LinePos(const TGridAxisDrawInfo& axis, int line) {
    // Fixed cells are summed from the edge of the window, scrolled ones from the end of the fixed
    // part, beginning with the first cell in view.
    int start = 0, i = 0;
    if (line >= axis.FixedCellCount) {
        if (line < axis.FirstGridCell) return -1;
        start = axis.FixedBoundary;
        i = axis.FirstGridCell;
    }
    for (; i < line; ++i) {
        start += axis.GetExtent(i) + axis.EffectiveLineWidth;
        // Ends the walk once it has left the view, so a far cell does not cost a pass over all the
        // cells before it.
        if (start > axis.GridExtent) return -1;
    }
    return start;
}

// The screen span of cells Min..Max on one axis, cut to what is in view; false when none of it is.
bool Grid_AxisSpan(const TGridAxisDrawInfo& axis, int gridMin, int gridMax, int& screenMin, int& screenMax) {
    // Includes the partly shown cell after the last whole one, if the axis has one.
    const int lastVisible = std::min(axis.LastFullVisibleCell + 1, axis.GridCellCount - 1);
    // A block that starts among the cells scrolled away is cut to begin at the first cell in view,
    // or is out of view altogether.
    if (gridMin >= axis.FixedCellCount && gridMin < axis.FirstGridCell) {
        if (gridMax < axis.FirstGridCell) return false;
        gridMin = axis.FirstGridCell;
    }
    if (gridMax >= axis.FixedCellCount && gridMax > lastVisible) {
        if (gridMin > lastVisible) return false;
        gridMax = lastVisible;
    }
    // A block can start in the fixed part and end among the cells scrolled away. With 1 fixed cell
    // and the view starting at 5, cells 0 to 3 show only cell 0.
    if (gridMin < axis.FixedCellCount && gridMax >= axis.FixedCellCount && gridMax < axis.FirstGridCell)
        gridMax = axis.FixedCellCount - 1;
    screenMin = Grid_LinePos(axis, gridMin);
    const int maxStart = Grid_LinePos(axis, gridMax);
    if (screenMin < 0 || maxStart < 0) return false;
    // A hidden cell of size -1 counts as 0 here, and a cell that is partly shown ends at the edge
    // of the view. The line after the last cell is not part of the span.
    screenMax = std::min(maxStart + std::max(0, axis.GetExtent(gridMax)), axis.GridExtent);
    // An empty span is still a success when the last cell is hidden, so its position can be used.
    return screenMax > screenMin || axis.GetExtent(gridMax) <= 0;
}

} // namespace

TRect TCustomGrid::BoxRect(int ALeft, int ATop, int ARight, int ABottom) {
    TRect r;
    // The layout is always worked out from left to right and mirrored at the end. This method
    // follows MirrorsCells, while Grid_ShownBox follows ShowsCellsMirrored, so the two can answer
    // differently.
    return Grid_LayoutBox(ALeft, ATop, ARight, ABottom, r) ? MirrorRect(r) : TRect{};
}

bool TCustomGrid::Grid_LayoutBox(int ALeft, int ATop, int ARight, int ABottom, TRect& r) {
    // The corners may come in either order.
    if (ALeft > ARight) std::swap(ALeft, ARight);
    if (ATop > ABottom) std::swap(ATop, ABottom);
    r = {};
    TGridDrawInfo info;
    CalcDrawInfo(info);
    if (ALeft < 0 || ATop < 0 || ARight >= colCount_ || ABottom >= rowCount_) return false;
    if (Grid_AxisSpan(info.Horz, ALeft, ARight, r.Left, r.Right) &&
        Grid_AxisSpan(info.Vert, ATop, ABottom, r.Top, r.Bottom))
        return true;
    // The horizontal span may already be written when the vertical one fails, so the half result
    // is cleared.
    r = {};
    return false;
}

TRect TCustomGrid::Grid_ShownBox(const TGridRect& box) {
    TRect r;
    // The rectangle for painting, invalidating and placing the editor; empty when no part of the
    // block is in view.
    return Grid_LayoutBox(box.Left, box.Top, box.Right, box.Bottom, r) ? ShownRect(r) : TRect{};
}

TRect TCustomGrid::Grid_ShownEditorRect() {
    return Grid_ShownBox({current_.X, current_.Y, current_.X, current_.Y});
}

namespace {

TRect Grid_Mirrored(const TRect& R, int width) {
    // The sides change places so that left stays below right: in a width of 200, 10 to 60 becomes
    // 140 to 190.
    return {width - R.Right, R.Top, width - R.Left, R.Bottom};
}

} // namespace

TRect TCustomGrid::MirrorRect(const TRect& R) {
    return MirrorsCells() ? Grid_Mirrored(R, ClientWidth()) : R;
}

TRect TCustomGrid::ShownRect(const TRect& R) {
    return ShowsCellsMirrored() ? Grid_Mirrored(R, ClientWidth()) : R;
}

int TCustomGrid::MirrorX(int X) {
    // Pixel column X of the one layout is pixel column Width - 1 - X of the other.
    return MirrorsCells() ? ClientWidth() - 1 - X : X;
}

int TCustomGrid::ShownX(int X) {
    // The point form of ShownRect, with the same step of one pixel as in MirrorX.
    return ShowsCellsMirrored() ? ClientWidth() - 1 - X : X;
}

namespace {

int Grid_CellAt(const TGridAxisDrawInfo& axis, int n) {
    // Past the last cell, or past the edge of the view, there is no cell to hit.
    if (n < 0 || n >= axis.GridBoundary) return -1;
    int start = 0, i = 0;
    // Behind the fixed part the count goes on with the first cell in view: with a boundary of 65
    // and the view starting at 4, position 70 falls in cell 4.
    if (n >= axis.FixedBoundary) {
        start = axis.FixedBoundary;
        i = axis.FirstGridCell;
    }
    for (; i < axis.GridCellCount; ++i) {
        // A cell's line belongs to the cell before it. A cell of -1 with a line of 1 has no length
        // and so is never hit.
        const int stop = start + axis.GetExtent(i) + axis.EffectiveLineWidth;
        if (n >= start && n < stop) return i;
        if (stop > axis.GridExtent) break;
        start = stop;
    }
    return -1;
}

} // namespace

TGridCoord TCustomGrid::MouseCoord(int X, int Y) {
    TGridDrawInfo info;
    CalcDrawInfo(info);
    // Only X is mirrored back into layout order; rows run the same way in both layouts.
    TGridCoord c{Grid_CellAt(info.Horz, MirrorX(X)), Grid_CellAt(info.Vert, Y)};
    // A point beside the cells in one direction misses in both, so callers never get half a
    // coordinate.
    if (c.X < 0 || c.Y < 0) return {-1, -1};
    return c;
}

void TCustomGrid::MouseToCell(int X, int Y, int& ACol, int& ARow) {
    const TGridCoord c = MouseCoord(X, Y);
    ACol = c.X;
    ARow = c.Y;
}

// ---- moving and deleting columns and rows ---------------------------------------------------------------------------

void TCustomGrid::MoveColumn(int FromIndex, int ToIndex) {
    if (FromIndex == ToIndex) return;
    if (FromIndex < 0 || ToIndex < 0 || FromIndex >= colCount_ || ToIndex >= colCount_)
        throw EInvalidGridOperation(msg::SIndexOutOfRange);
    Grid_HideEdit();
    // The widths and tab stops travel with the column before ColumnMoved is called, so an override
    // already sees the new sizes. The current column is adjusted only after it.
    cols_.Move(FromIndex, ToIndex);
    ColumnMoved(FromIndex, ToIndex);
    // The current column goes with the moved one.
    auto follow = [&](int& x) {
        // The same renumbering as in GridAxis_MoveKeys: when column 1 goes to 3, a current column
        // of 1 becomes 3, 2 becomes 1 and 3 becomes 2.
        if (x == FromIndex)
            x = ToIndex;
        else if (FromIndex < ToIndex && x > FromIndex && x <= ToIndex)
            --x;
        else if (FromIndex > ToIndex && x >= ToIndex && x < FromIndex)
            ++x;
    };
    follow(current_.X);
    follow(anchor_.X);
    Invalidate();
    UpdateEdit();
}

void TCustomGrid::MoveRow(int FromIndex, int ToIndex) {
    if (FromIndex == ToIndex) return;
    if (FromIndex < 0 || ToIndex < 0 || FromIndex >= rowCount_ || ToIndex >= rowCount_)
        throw EInvalidGridOperation(msg::SIndexOutOfRange);
    Grid_HideEdit();
    // Rows with a height of their own keep it at their new place.
    rows_.Move(FromIndex, ToIndex);
    RowMoved(FromIndex, ToIndex);
    Invalidate();
    UpdateEdit();
}

void TCustomGrid::ColumnMoved(int FromIndex, int ToIndex) {
    OnColumnMoved(this, FromIndex, ToIndex);
}

void TCustomGrid::RowMoved(int FromIndex, int ToIndex) {
    OnRowMoved(this, FromIndex, ToIndex);
}

void TCustomGrid::DeleteColumn(int ACol) {
    if (ACol < 0 || ACol >= colCount_) throw EInvalidGridOperation(msg::SIndexOutOfRange);
    // The column is moved to the end and then cut off, so the widths of the others close up by
    // themselves. OnColumnMoved fires on the way unless it was last already. In a grid of one
    // column, ChangeSize turns the count of 0 back into 1 and the column stays.
    MoveColumn(ACol, colCount_ - 1);
    SetColCount(colCount_ - 1);
}

void TCustomGrid::DeleteRow(int ARow) {
    if (ARow < 0 || ARow >= rowCount_) throw EInvalidGridOperation(msg::SIndexOutOfRange);
    // The same two steps as for a column: to the end, with RowMoved called on the way, then one
    // row fewer.
    MoveRow(ARow, rowCount_ - 1);
    SetRowCount(rowCount_ - 1);
}

// ---- scroll bars ----------------------------------------------------------------------------------------------------

// A bar's position stands for a cell; past kGridScrollBarMax cells it stands for a share of them.
void TCustomGrid::Grid_UpdateScrollBar(int bar, int64_t pos, int64_t max, int64_t page) {
    (void)page;
    wm::SCROLLINFO si{};
    si.cbSize = sizeof(si);
    si.fMask = wm::SIF_RANGE | wm::SIF_POS | wm::SIF_PAGE;
    si.nMin = 0;
    // A page of 0 lets the thumb reach nMax itself; a page larger than one would end its travel
    // earlier.
    si.nPage = 0;
    if (max <= kGridScrollBarMax) {
        si.nMax = int(max);
        si.nPos = int(pos);
    } else {
        si.nMax = kGridScrollBarMax;
        // If max is twice kGridScrollBarMax, cell offset 100 stands at position 50. The product is
        // formed in 64 bits, since it can pass the range of int.
        si.nPos = int(pos * kGridScrollBarMax / max);
    }
    // Mirrored columns scroll from the right: the thumb starts at the bar's right end.
    if (bar == wm::SB_HORZ && ShowsCellsMirrored()) si.nPos = si.nMax - si.nPos;
    wm::SetScrollInfo(Handle(), bar, &si, true);
}

int TCustomGrid::Grid_ScrollPosToCell(int bar, int pos) {
    TGridDrawInfo info;
    CalcDrawInfo(info);
    // The range is worked out again in the same way as in UpdateScrollRange, because a position
    // means something only against that range.
    const TGridCoord maxTopLeft = CalcMaxTopLeft({colCount_ - 1, rowCount_ - 1}, info);
    const int fixed = bar == wm::SB_HORZ ? fixedCols_ : fixedRows_;
    const int64_t max = (bar == wm::SB_HORZ ? maxTopLeft.X : maxTopLeft.Y) - fixed;
    // Positions count from the first scrolled cell, so the fixed ones are added back.
    if (max <= kGridScrollBarMax) return fixed + pos;
    // The reverse of the share in Grid_UpdateScrollBar: position 50 becomes offset 100 when max is
    // twice the limit. Both divisions round down, so on a long axis neighbouring cells share one
    // position.
    return fixed + int(int64_t(pos) * max / kGridScrollBarMax);
}

void TCustomGrid::UpdateScrollRange() {
    // The bars belong to the window; CreateWnd calls this again once there is one.
    if (!HandleAllocated()) return;
    TGridDrawInfo info;
    CalcDrawInfo(info);
    const TGridCoord maxTopLeft = CalcMaxTopLeft({colCount_ - 1, rowCount_ - 1}, info);
    // The view cannot start past the last start that still fills it.
    if (topLeft_.X > maxTopLeft.X || topLeft_.Y > maxTopLeft.Y) {
        // This comes back here through ScrollData, but only once: the last possible start does not
        // depend on the present one, so the second time the view is within it and the bars are
        // set.
        MoveTopLeft(std::min(topLeft_.X, maxTopLeft.X), std::min(topLeft_.Y, maxTopLeft.Y));
        return; // MoveTopLeft set the positions
    }
    // Only bars the grid shows are written to, so one that a descendant runs on its own keeps its
    // range.
    if (scrollBars_ == ssHorizontal || scrollBars_ == ssBoth)
        Grid_UpdateScrollBar(wm::SB_HORZ, topLeft_.X - fixedCols_, maxTopLeft.X - fixedCols_, 0);
    if (scrollBars_ == ssVertical || scrollBars_ == ssBoth)
        Grid_UpdateScrollBar(wm::SB_VERT, topLeft_.Y - fixedRows_, maxTopLeft.Y - fixedRows_, 0);
}

void TCustomGrid::UpdateScrollPos() {
    // Position and range are written together, so a move also corrects a range that no longer
    // fits.
    UpdateScrollRange();
}

void TCustomGrid::Grid_ModifyScrollBar(int bar, int code, int pos) {
    TGridDrawInfo info;
    CalcDrawInfo(info);
    const bool horz = bar == wm::SB_HORZ;
    const TGridCoord maxTopLeft = CalcMaxTopLeft({colCount_ - 1, rowCount_ - 1}, info);
    const int fixed = horz ? fixedCols_ : fixedRows_;
    const int maxPos = horz ? maxTopLeft.X : maxTopLeft.Y;
    const int first = horz ? topLeft_.X : topLeft_.Y;
    // A page is the number of whole cells in view, at least one so that paging always moves: with
    // first 3 and last whole cell 7 it is 5, and a page down starts at 8.
    const int page = std::max(1, (horz ? info.Horz.LastFullVisibleCell : info.Vert.LastFullVisibleCell) - first + 1);
    if (horz && ShowsCellsMirrored()) {
        // The bar runs the other way: its left arrow, page and end reach the later columns, its thumb counts from
        // the right end.
        switch (code) {
        case wm::SB_LINEUP: code = wm::SB_LINEDOWN; break;
        case wm::SB_LINEDOWN: code = wm::SB_LINEUP; break;
        case wm::SB_PAGEUP: code = wm::SB_PAGEDOWN; break;
        case wm::SB_PAGEDOWN: code = wm::SB_PAGEUP; break;
        case wm::SB_TOP: code = wm::SB_BOTTOM; break;
        case wm::SB_BOTTOM: code = wm::SB_TOP; break;
        default: break;
        }
        // Undoes the reversal made in Grid_UpdateScrollBar, so it must use the same top value: the
        // range, or kGridScrollBarMax if that is smaller.
        pos = std::max(0, std::min<int>(maxPos - fixed, kGridScrollBarMax) - pos);
    }
    int64_t target = first;
    switch (code) {
    case wm::SB_LINEUP: target = first - 1; break;
    case wm::SB_LINEDOWN: target = first + 1; break;
    case wm::SB_PAGEUP: target = int64_t(first) - page; break;
    case wm::SB_PAGEDOWN: target = int64_t(first) + page; break;
    case wm::SB_THUMBTRACK:
        // Without goThumbTracking the view waits until the thumb is let go, which arrives as
        // SB_THUMBPOSITION.
        if (!options_.Contains(goThumbTracking)) return;
        [[fallthrough]];
    case wm::SB_THUMBPOSITION:
        // The bar's positions never pass kGridScrollBarMax, so the message's 16 bits carry them whole.
        target = Grid_ScrollPosToCell(bar, pos);
        break;
    case wm::SB_TOP: target = fixed; break;
    case wm::SB_BOTTOM: target = maxPos; break;
    // Other codes, such as the end of scrolling, move nothing.
    default: return;
    }
    // Steps past either end stop at the first scrolled cell or at the last start that fills the
    // view. The inner max keeps the limits in order for std::clamp.
    target = std::clamp<int64_t>(target, fixed, std::max(fixed, maxPos));
    if (horz)
        MoveTopLeft(int(target), topLeft_.Y);
    else
        MoveTopLeft(topLeft_.X, int(target));
}

void TCustomGrid::WMHScroll(TMessage& Message) {
    if (Message.LParam) return TWinControl::WMScroll(Message); // a scroll-bar control inside the grid
    // The low word of WParam holds the scroll code and the high word the thumb's position.
    Grid_ModifyScrollBar(wm::SB_HORZ, wm::LOWORD(Message.WParam), wm::HIWORD(Message.WParam));
}

void TCustomGrid::WMVScroll(TMessage& Message) {
    if (Message.LParam) return TWinControl::WMScroll(Message);
    Grid_ModifyScrollBar(wm::SB_VERT, wm::LOWORD(Message.WParam), wm::HIWORD(Message.WParam));
}

// ---- the window -----------------------------------------------------------------------------------------------------

void TCustomGrid::CreateParams(TCreateParams& Params) {
    TCustomControl::CreateParams(Params);
    Params.Style |= wm::WS_TABSTOP;
    // The bars are asked for when the window is made; their ranges follow in CreateWnd.
    if (scrollBars_ == ssVertical || scrollBars_ == ssBoth) Params.Style |= wm::WS_VSCROLL;
    if (scrollBars_ == ssHorizontal || scrollBars_ == ssBoth) Params.Style |= wm::WS_HSCROLL;
    // Without these class styles a change of size does not invalidate the whole window, only what
    // is uncovered.
    Params.WindowClass.style &= ~(wm::CS_HREDRAW | wm::CS_VREDRAW);
    detail::AddBorderStyle(Params, borderStyle_, Ctl3D());
}

void TCustomGrid::CreateWnd() {
    TCustomControl::CreateWnd();
    // Calls made before this point returned early for lack of a window, so the bars get their
    // first range here.
    UpdateScrollRange();
}

void TCustomGrid::WMSize(TMessage& Message) {
    TWinControl::WMSize(Message);
    // A larger window holds more cells, so the last possible start moves back and the view may
    // have to move with it.
    UpdateScrollRange();
    // The cell may be cut off differently at the new edge, so the editor is fitted again.
    if (editorMode_ && inplaceEdit_) inplaceEdit_->UpdateLoc(Grid_ShownEditorRect());
}

void TCustomGrid::WMEraseBkgnd(TMessage& Message) {
    Message.Result = 1; // Paint covers every pixel
}

void TCustomGrid::CMFontChanged(TMessage& Message) {
    TWinControl::CMFontChanged(Message);
    // The editor has a font of its own, which must follow the grid's to match the cell text.
    if (inplaceEdit_) inplaceEdit_->SetFont(Font());
    Invalidate();
}

void TCustomGrid::CMShowingChanged(TMessage& Message) {
    TWinControl::CMShowingChanged(Message);
    if (Showing()) UpdateScrollRange();
}

// ---- painting -------------------------------------------------------------------------------------------------------

void TCustomGrid::Paint() {
    TCanvas* c = Canvas();
    TGridDrawInfo info;
    CalcDrawInfo(info);
    const TGridRect sel = Selection();
    const bool active = IsActiveControl();
    // Cells that do not touch the area to be painted are skipped, so a small scroll does not call
    // DrawCell for the whole view.
    const TRect clip = c->ClipRect();

    // The lines: one brush stroke under each cell's right and bottom edge, in the fixed and the scrolled parts as
    // the options ask.
    auto drawLines = [&](bool vertLines, bool horzLines, int firstCol, int lastCol, int firstRow, int lastRow,
                         const TRect& area, TColor color) {
        const int lw = gridLineWidth_;
        // With no line width or no such region, for example without fixed rows, nothing is drawn.
        if (lw <= 0 || gdi::IsRectEmpty(area)) return;
        c->Brush()->SetColor(color);
        if (vertLines) {
            int x = area.Left;
            for (int col = firstCol; col <= lastCol && x < area.Right; ++col) {
                // Works in layout coordinates from left to right; ShownRect mirrors each finished
                // stroke. The stroke is cut at the region's edge so that it does not run into the
                // next one.
                x += ColWidths(col);
                c->FillRect(ShownRect({x, area.Top, std::min(x + lw, area.Right), area.Bottom}));
                x += lw;
            }
        }
        if (horzLines) {
            int y = area.Top;
            for (int row = firstRow; row <= lastRow && y < area.Bottom; ++row) {
                y += RowHeights(row);
                c->FillRect(ShownRect({area.Left, y, area.Right, std::min(y + lw, area.Bottom)}));
                y += lw;
            }
        }
    };

    // The cells of one region, row by row.
    auto drawCells = [&](int firstCol, int lastCol, int firstRow, int lastRow, int startX, int startY, int stopX,
                         int stopY, bool fixed) {
        int y = startY;
        // Stops at the region's edge, so the last row may be a partly shown one.
        for (int row = firstRow; row <= lastRow && y < stopY; ++row) {
            const int h = RowHeights(row);
            int x = startX;
            for (int col = firstCol; col <= lastCol && x < stopX; ++col) {
                const int w = ColWidths(col);
                const TRect r = ShownRect({x, y, x + std::max(0, w), y + std::max(0, h)});
                TRect visible;
                // A hidden cell is never drawn, though its place still counts in the steps below.
                if (w > 0 && h > 0 && gdi::IntersectRect(visible, r, clip)) {
                    TGridDrawState state;
                    if (fixed) state += gdFixed;
                    const bool focused = active && col == current_.X && row == current_.Y;
                    if (focused) state += gdFocused;
                    // Fixed cells are never marked as selected, even beside a selected row.
                    if (!fixed && col >= sel.Left && col <= sel.Right && row >= sel.Top && row <= sel.Bottom)
                        state += gdSelected;
                    // The editor covers the focused cell.
                    if (!(focused && editorMode_ && inplaceEdit_ && inplaceEdit_->Visible() &&
                          options_.Contains(goEditing) && !options_.Contains(goRowSelect))) {
                        if (defaultDrawing_) {
                            // Set again for each cell, since the highlight below or a drawing
                            // handler may have changed the font for the cell before.
                            c->Font()->Assign(Font());
                            if (fixed)
                                c->Brush()->SetColor(fixedColor_);
                            else if (state.Contains(gdSelected) &&
                                     (!state.Contains(gdFocused) || options_.Contains(goDrawFocusSelected) ||
                                      options_.Contains(goRowSelect))) {
                                c->Brush()->SetColor(gdi::clHighlight);
                                c->Font()->SetColor(gdi::clHighlightText);
                            } else
                                c->Brush()->SetColor(Color());
                            c->FillRect(r);
                        }
                        // Called after the background is filled, so the cell's contents lie on
                        // top. Without default drawing the cell must paint its own background.
                        DrawCell(col, row, r, state);
                        // The raised edge is drawn after DrawCell, so the contents cannot cover
                        // it.
                        if (defaultDrawing_ && fixed && Ctl3D() &&
                            (options_.Contains(goFixedVertLine) || options_.Contains(goFixedHorzLine))) {
                            Grid_DrawFixedEdge(c, r);
                        }
                        if (defaultDrawing_ && focused && !options_.Contains(goRowSelect) &&
                            !options_.Contains(goDrawFocusSelected)) {
                            // The focus rectangle, drawn only on the focused cell (row select draws it round the row).
                            c->Brush()->SetColor(Color());
                            c->DrawFocusRect(r);
                        }
                    }
                }
                // A hidden column (width -1 with lines) takes no room at all.
                x += std::max(0, w + info.Horz.EffectiveLineWidth);
            }
            // A height of -1 with a line of 1 adds up to 0, so the next row starts at the same
            // place.
            y += std::max(0, h + info.Vert.EffectiveLineWidth);
        }
    };

    const int fixedW = info.Horz.FixedBoundary, fixedH = info.Vert.FixedBoundary;
    const int gridW = info.Horz.GridBoundary, gridH = info.Vert.GridBoundary;
    // The cell after the last whole one may be partly in view, so it is drawn too, if it exists.
    const int lastCol = std::min(info.Horz.LastFullVisibleCell + 1, colCount_ - 1);
    const int lastRow = std::min(info.Vert.LastFullVisibleCell + 1, rowCount_ - 1);
    // Lines first: the fixed ones in black on the fixed colour (the classic look), the others in silver.
    const bool fixedV = options_.Contains(goFixedVertLine), fixedHz = options_.Contains(goFixedHorzLine);
    const bool vert = options_.Contains(goVertLine), horz = options_.Contains(goHorzLine);
    const TColor fixedLine = gdi::clBlack, line = gdi::clSilver;
    // The view is drawn as four regions: the fixed corner, the fixed columns beside the rows in
    // view, the fixed rows above the columns in view, and the scrolled cells. The first three
    // follow the fixed line options, the last one the ordinary ones.
    drawLines(fixedV, fixedHz, 0, fixedCols_ - 1, 0, fixedRows_ - 1, {0, 0, fixedW, fixedH}, fixedLine);
    drawLines(fixedV, fixedHz, 0, fixedCols_ - 1, topLeft_.Y, lastRow, {0, fixedH, fixedW, gridH}, fixedLine);
    drawLines(fixedV, fixedHz, topLeft_.X, lastCol, 0, fixedRows_ - 1, {fixedW, 0, gridW, fixedH}, fixedLine);
    drawLines(vert, horz, topLeft_.X, lastCol, topLeft_.Y, lastRow, {fixedW, fixedH, gridW, gridH}, line);

    // The same four regions again for the cells. Each one is bounded by the same edges as its
    // lines, so no region paints over another.
    drawCells(0, fixedCols_ - 1, 0, fixedRows_ - 1, 0, 0, fixedW, fixedH, true);
    drawCells(topLeft_.X, lastCol, 0, fixedRows_ - 1, fixedW, 0, gridW, fixedH, true);
    drawCells(0, fixedCols_ - 1, topLeft_.Y, lastRow, 0, fixedH, fixedW, gridH, true);
    drawCells(topLeft_.X, lastCol, topLeft_.Y, lastRow, fixedW, fixedH, gridW, gridH, false);

    // A focused row of a row-select grid gets the focus rectangle round its scrolled cells.
    if (defaultDrawing_ && active && options_.Contains(goRowSelect)) {
        // Starts at the first column in view, so the rectangle goes round the visible part of the
        // row. It is empty when that row is scrolled away.
        const TRect r = Grid_ShownBox({topLeft_.X, current_.Y, lastCol, current_.Y});
        if (!gdi::IsRectEmpty(r)) {
            c->Brush()->SetColor(Color());
            c->DrawFocusRect(r);
        }
    }

    // Beyond the cells: the control's colour.
    c->Brush()->SetColor(Color());
    const TRect client = ClientRect();
    // The strip beside the cells takes the full height; the one below them is only as wide as the
    // cells, so the corner is not filled twice.
    if (gridW < client.Right) c->FillRect(ShownRect({gridW, 0, client.Right, client.Bottom}));
    if (gridH < client.Bottom) c->FillRect(ShownRect({0, gridH, std::min(gridW, client.Right), client.Bottom}));
    // Drawn last so that the line lies over the cells.
    if (sizingLineShown_) DrawSizingLine(info);
}

// The raised edge of a fixed cell. Mirrored cells mirror it too: lit from the top right, the shadow on the left.
void TCustomGrid::Grid_DrawFixedEdge(TCanvas* c, const TRect& r) {
    const bool vert = options_.Contains(goFixedVertLine), horz = options_.Contains(goFixedHorzLine);
    if (!ShowsCellsMirrored()) {
        // Only the sides whose lines are switched on get an edge: the vertical line option gives
        // left and right, the horizontal one top and bottom.
        TRect edge = r;
        gdi::DrawEdge(c->Handle(), &edge, gdi::BDR_RAISEDINNER,
                      (vert ? gdi::BF_RIGHT | gdi::BF_LEFT : 0) | (horz ? gdi::BF_TOP | gdi::BF_BOTTOM : 0));
        return;
    }
    // The shadow is drawn last: it takes the corners, as it does unmirrored.
    c->Brush()->SetColor(gdi::clBtnHighlight);
    if (horz) c->FillRect({r.Left, r.Top, r.Right, r.Top + 1});
    if (vert) c->FillRect({r.Right - 1, r.Top, r.Right, r.Bottom});
    c->Brush()->SetColor(gdi::clBtnShadow);
    if (vert) c->FillRect({r.Left, r.Top, r.Left + 1, r.Bottom});
    if (horz) c->FillRect({r.Left, r.Bottom - 1, r.Right, r.Bottom});
}

// ---- TDrawGrid ------------------------------------------------------------------------------------------------------

void TDrawGrid::DrawCell(int ACol, int ARow, TRect ARect, TGridDrawState AState) {
    // This class keeps no contents of its own: what a cell shows, and the text and mask for
    // editing it, are all asked from the owner through events.
    OnDrawCell(this, ACol, ARow, ARect, AState);
}

std::string TDrawGrid::GetEditMask(int ACol, int ARow) {
    // With no handler the mask stays empty, and the text below works the same way.
    std::string mask;
    OnGetEditMask(this, ACol, ARow, mask);
    return mask;
}

std::string TDrawGrid::GetEditText(int ACol, int ARow) {
    std::string text;
    OnGetEditText(this, ACol, ARow, text);
    return text;
}

void TDrawGrid::SetEditText(int ACol, int ARow, const std::string& Value) {
    // The edited text is only passed on; a handler has to store it, or GetEditText will not give
    // it back.
    OnSetEditText(this, ACol, ARow, Value);
}

// ---- publishing -----------------------------------------------------------------------------------------------------

void TCustomGrid::DescribeClass(TClassBuilder& p) {
    // Links each message to its method. A new message method of the grid has to be entered here as
    // well to be reached this way.
    p.Message(wm::WM_GETDLGCODE, &TCustomGrid::WMGetDlgCode);
    p.Message(wm::WM_SIZE, &TCustomGrid::WMSize);
    p.Message(wm::WM_HSCROLL, &TCustomGrid::WMHScroll);
    p.Message(wm::WM_VSCROLL, &TCustomGrid::WMVScroll);
    p.Message(wm::WM_TIMER, &TCustomGrid::WMTimer);
    p.Message(wm::WM_SETCURSOR, &TCustomGrid::WMSetCursor);
    p.Message(wm::WM_SETFOCUS, &TCustomGrid::WMSetFocus);
    p.Message(wm::WM_KILLFOCUS, &TCustomGrid::WMKillFocus);
    p.Message(wm::WM_CANCELMODE, &TCustomGrid::WMCancelMode);
    p.Message(wm::WM_COMMAND, &TCustomGrid::WMCommand);
    p.Message(wm::WM_ERASEBKGND, &TCustomGrid::WMEraseBkgnd);
    p.Message(wm::WM_CHAR, &TCustomGrid::WMChar);
    p.Message(CM_CANCELMODE, &TCustomGrid::CMCancelMode);
    p.Message(CM_FONTCHANGED, &TCustomGrid::CMFontChanged);
    p.Message(CM_SHOWINGCHANGED, &TCustomGrid::CMShowingChanged);
}

void TCustomGrid::Publish(TClassBuilder& p, std::initializer_list<std::string_view> Names) {
    // Descendants name what they want to publish, so each can show a different set of the grid's
    // properties. A name that is not matched here is handed to TWinControl.
    for (std::string_view name : Names) {
        if (name == "BorderStyle")
            p.Prop("BorderStyle", &TCustomGrid::BorderStyle, &TCustomGrid::SetBorderStyle).Default(bsSingle);
        else if (name == "ColCount")
            p.Prop("ColCount", &TCustomGrid::ColCount, &TCustomGrid::SetColCount).Default(5);
        else if (name == "DefaultColWidth")
            p.Prop("DefaultColWidth", &TCustomGrid::DefaultColWidth, &TCustomGrid::SetDefaultColWidth).Default(64);
        else if (name == "DefaultDrawing")
            p.Prop("DefaultDrawing", &TCustomGrid::DefaultDrawing, &TCustomGrid::SetDefaultDrawing).Default(true);
        else if (name == "DefaultRowHeight")
            p.Prop("DefaultRowHeight", &TCustomGrid::DefaultRowHeight, &TCustomGrid::SetDefaultRowHeight).Default(24);
        else if (name == "FixedColor")
            p.Prop("FixedColor", &TCustomGrid::FixedColor, &TCustomGrid::SetFixedColor).Default(gdi::clBtnFace);
        else if (name == "FixedCols")
            p.Prop("FixedCols", &TCustomGrid::FixedCols, &TCustomGrid::SetFixedCols).Default(1);
        else if (name == "FixedRows")
            p.Prop("FixedRows", &TCustomGrid::FixedRows, &TCustomGrid::SetFixedRows).Default(1);
        else if (name == "GridLineWidth")
            p.Prop("GridLineWidth", &TCustomGrid::GridLineWidth, &TCustomGrid::SetGridLineWidth).Default(1);
        else if (name == "Options")
            p.Prop("Options", &TCustomGrid::Options, &TCustomGrid::SetOptions);
        else if (name == "RowCount")
            p.Prop("RowCount", &TCustomGrid::RowCount, &TCustomGrid::SetRowCount).Default(5);
        else if (name == "ScrollBars")
            p.Prop("ScrollBars", &TCustomGrid::ScrollBars, &TCustomGrid::SetScrollBars).Default(ssBoth);
        else if (name == "OnDrawCell")
            p.Prop("OnDrawCell", &TCustomGrid::OnDrawCell);
        else if (name == "OnSelectCell")
            p.Prop("OnSelectCell", &TCustomGrid::OnSelectCell);
        else if (name == "OnTopLeftChanged")
            p.Prop("OnTopLeftChanged", &TCustomGrid::OnTopLeftChanged);
        else if (name == "OnColumnMoved")
            p.Prop("OnColumnMoved", &TCustomGrid::OnColumnMoved);
        else if (name == "OnRowMoved")
            p.Prop("OnRowMoved", &TCustomGrid::OnRowMoved);
        else
            TWinControl::Publish(p, {name});
    }
}

void TDrawGrid::DescribeClass(TClassBuilder& p) {
    // The names not known to the grid itself, such as "Align" or "OnClick", go on to TWinControl
    // through Publish.
    Publish(p, {"BiDiMode",       "ParentBiDiMode", "Align",          "Anchors",         "BorderStyle",
                "Color",          "ColCount",       "Ctl3D",          "DefaultColWidth", "DefaultRowHeight",
                "DefaultDrawing", "Enabled",        "FixedColor",     "FixedCols",       "RowCount",
                "FixedRows",      "Font",           "GridLineWidth",  "Options",         "ParentColor",
                "ParentCtl3D",    "ParentFont",     "ParentShowHint", "PopupMenu",       "ScrollBars",
                "ShowHint",       "TabOrder",       "TabStop",        "Visible",         "OnClick",
                "OnColumnMoved",  "OnDblClick",     "OnDrawCell",     "OnEnter",         "OnExit",
                "OnKeyDown",      "OnKeyPress",     "OnKeyUp",        "OnMouseDown",     "OnMouseMove",
                "OnMouseUp",      "OnRowMoved",     "OnSelectCell",   "OnTopLeftChanged"});
    // These three repeat the values the grid's constructor sets, which is why they are declared
    // again after the general list.
    p.Redeclare<TDrawGrid, TColor>("Color").Default(gdi::clWindow);
    p.Redeclare<TDrawGrid, bool>("ParentColor").Default(false);
    p.Redeclare<TDrawGrid, bool>("TabStop").Default(true);
    // The editing events belong to TDrawGrid and not to the base grid, so they are published
    // directly and not by name.
    p.Prop("OnGetEditMask", &TDrawGrid::OnGetEditMask);
    p.Prop("OnGetEditText", &TDrawGrid::OnGetEditText);
    p.Prop("OnSetEditText", &TDrawGrid::OnSetEditText);
}

} // namespace vcl
