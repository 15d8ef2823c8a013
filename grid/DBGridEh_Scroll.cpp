// The grid's scrolling (see DBGridEh.h): the vertical scroll bar over the records (proportional when the dataset
// numbers its records, else three positions: first, middle, last), the scroll messages, where a turn of the wheel
// goes (an open list of the cell editor, the filter editor being typed in, else the grid) and the wheel in the buffer
// model (as many grid rows as records in view, the dataset moves) and in the memory-table model (one grid row per
// record, the view moves), the scroll-bar objects with their optional external bars, the auto-scroll timer of a
// drag beyond the record area, and keeping the view across bulk operations.
// Not here: the row count and buffer size of the layout (DBGridEh.cpp), the cell geometry (DBGridEh_Geometry.cpp).
#include "grid/DBGridEh.h"

#include "grid/DBGridEhInplace.h"
#include "grid/GridConsts.h"
#include "platform/wm/Input.h"
#include "platform/wm/Messages.h"
#include "platform/wm/Paint.h"
#include "platform/wm/Queue.h"
#include "platform/wm/ScrollBar.h"
#include "platform/wm/Window.h"

#include <algorithm>
#include <map>

using namespace vcl;

namespace {

// WMTimer also receives the ticks of kInplaceSearchTimer on the same window and tells the two
// apart by WParam alone, so the two numbers must stay different.
constexpr wm::UINT_PTR kScroll_AutoScrollTimer = 1;

// The external scroll bars in use and the grid bar each one serves: a bar serves one grid at a time.
std::map<TScrollBar*, TDBGridEhScrollBar*>& Scroll_ExtBars() {
    // Built on first use. An entry is added only outside design mode, and it is erased when the
    // bar is exchanged or the scroll-bar object is destroyed; the map refers to the bars and does
    // not own them.
    static std::map<TScrollBar*, TDBGridEhScrollBar*> bars;
    return bars;
}

} // namespace

// ---- scroll-bar objects --------------------------------------------------------------------------------------------

TDBGridEhScrollBar::TDBGridEhScrollBar(TCustomDBGridEh* AGrid, TScrollBarKind AKind) : grid_(AGrid), kind_(AKind) {}

// The external bar may outlive this object, and its window procedure is a lambda that holds this
// pointer. Putting the old procedure back keeps later messages from reaching a destroyed object.
// In design mode nothing was hooked, so the saved procedure is empty and erase finds no entry.
TDBGridEhScrollBar::~TDBGridEhScrollBar() {
    if (extScrollBar_) {
        if (extOldWndProc_) extScrollBar_->WindowProc = extOldWndProc_;
        Scroll_ExtBars().erase(extScrollBar_);
    }
}

void TDBGridEhScrollBar::DescribeClass(TClassBuilder& p) {
    p.Prop("ExtScrollBar", &TDBGridEhScrollBar::ExtScrollBar, &TDBGridEhScrollBar::SetExtScrollBar);
    p.Prop("Tracking", &TDBGridEhScrollBar::Tracking).Default(false);
    p.Prop("Visible", &TDBGridEhScrollBar::Visible, &TDBGridEhScrollBar::SetVisible).Default(true);
}

void TVertDBGridEhScrollBar::DescribeClass(TClassBuilder& p) {
    // VisibleMode holds what Visible says: the vertical bar is stored by its mode alone.
    p.Redeclare<TVertDBGridEhScrollBar, bool>("Visible").Stored(false);
    p.Prop("VisibleMode", &TVertDBGridEhScrollBar::VisibleMode, &TVertDBGridEhScrollBar::SetVisibleMode)
        .Default(sbAutoShowEh);
}

TPersistent* TDBGridEhScrollBar::GetOwner() const {
    return grid_;
}

void TDBGridEhScrollBar::Assign(TPersistent* Source) {
    if (auto* other = dynamic_cast<TDBGridEhScrollBar*>(Source)) {
        SetVisible(other->Visible());
        Tracking = other->Tracking;
        SetExtScrollBar(other->ExtScrollBar());
        return;
    }
    TPersistent::Assign(Source);
}

// Swaps the external bar in a fixed order: check the new one, release the old one, hook the new
// one, then refresh the layout. The check comes first so that the exception leaves the present bar
// attached and hooked.
void TDBGridEhScrollBar::SetExtScrollBar(TScrollBar* Value) {
    if (Value == extScrollBar_) return;
    const bool designing = grid_->IsDesigning();
    if (Value && !designing) {
        auto it = Scroll_ExtBars().find(Value);
        if (it != Scroll_ExtBars().end() && it->second != this)
            throw rtl::Exception("Possible " + Value->Name() + gridmsg::SExtScrollBarAttached);
    }
    if (extScrollBar_) {
        if (!designing && extOldWndProc_) extScrollBar_->WindowProc = extOldWndProc_;
        extOldWndProc_ = nullptr;
        Scroll_ExtBars().erase(extScrollBar_);
    }
    extScrollBar_ = Value;
    if (Value) {
        // The pointer is not owned, so the grid asks to be told when the bar is freed.
        Value->FreeNotification(grid_);
        if (!designing) {
            // The old procedure has to be saved before the new one is set: ExtScrollWindowProc
            // passes each message on to it, and the destructor puts it back.
            extOldWndProc_ = Value->WindowProc;
            Value->WindowProc = [this](TMessage& Message) { ExtScrollWindowProc(Message); };
            Scroll_ExtBars()[Value] = this;
        }
    }
    UpdateExtScrollBar();
    if (!grid_->ComponentState().Contains(csDestroying) && grid_->HandleAllocated()) {
        if (kind_ == sbVertical) grid_->UpdateScrollBar();
        grid_->LayoutChanged();
    }
}

// The message sent depends on kind_ and not on the notice, so a bar of either orientation can
// serve either direction. LParam goes as 0, which makes WMVScroll and WMHScroll treat it as the
// grid's own bar and not as a control inside the grid. The bar's old procedure runs after the grid
// has scrolled.
void TDBGridEhScrollBar::ExtScrollWindowProc(TMessage& Message) {
    // The bar's own notice of a user scroll goes to the grid as the grid's own scroll message.
    if ((Message.Msg == CN_HSCROLL || Message.Msg == CN_VSCROLL) && grid_->HandleAllocated())
        wm::SendMessage(grid_->Handle(), kind_ == sbHorizontal ? wm::WM_HSCROLL : wm::WM_VSCROLL, Message.WParam, 0);
    if (extOldWndProc_) extOldWndProc_(Message);
}

// The visibility is kept as a mode: true becomes sbAutoShowEh and false sbNeverShowEh. The
// external bar is brought into line even when the mode was already the same and SetVisibleMode
// returned early.
void TDBGridEhScrollBar::SetVisible(bool Value) {
    SetVisibleMode(Value ? sbAutoShowEh : sbNeverShowEh);
    UpdateExtScrollBar();
}

void TDBGridEhScrollBar::SetVisibleMode(TScrollBarVisibleModeEh Value) {
    if (Value == visibleMode_) return;
    visibleMode_ = Value;
    if (kind_ == sbVertical) grid_->UpdateScrollBar();
    grid_->LayoutChanged();
}

void TDBGridEhScrollBar::UpdateExtScrollBar() {
    if (extScrollBar_) extScrollBar_->SetVisible(Visible());
}

// Tells whether a bar is on screen, not whether one is wanted: an external bar answers for itself,
// while for the window's own bar the style bit is read, which the system clears when it hides a
// bar that has nothing to scroll.
bool TDBGridEhScrollBar::IsScrollBarVisible() {
    if (extScrollBar_) return extScrollBar_->Visible();
    if (!Visible() || !grid_->HandleAllocated()) return false;
    const wm::DWORD style = static_cast<wm::DWORD>(wm::GetWindowLong(grid_->Handle(), wm::GWL_STYLE));
    return (style & (kind_ == sbVertical ? wm::WS_VSCROLL : wm::WS_HSCROLL)) != 0;
}

// The caller sets Info.fMask to the parts it wants. An external bar is a control of its own and is
// asked with SB_CTL; false means there is no window to ask, and Info is then left as it was.
bool TDBGridEhScrollBar::GetScrollInfo(wm::SCROLLINFO& Info) {
    if (extScrollBar_) {
        if (!extScrollBar_->HandleAllocated()) return false;
        return wm::GetScrollInfo(extScrollBar_->Handle(), wm::SB_CTL, &Info);
    }
    if (!grid_->HandleAllocated()) return false;
    return wm::GetScrollInfo(grid_->Handle(), kind_ == sbVertical ? wm::SB_VERT : wm::SB_HORZ, &Info);
}

TDBGridEhScrollBar* TCustomDBGridEh::CreateScrollBar(TScrollBarKind Kind) {
    if (Kind == sbVertical) return new TVertDBGridEhScrollBar(this, Kind);
    return new TDBGridEhScrollBar(this, Kind);
}

// ---- the vertical bar --------------------------------------------------------------------------------------------

void TCustomDBGridEh::UpdateScrollBar() {
    // The data link, the bar object or the window may not exist yet when this is called; CreateWnd
    // calls it again once there is a window.
    if (!dataLink_ || !vertScrollBar_ || !HandleAllocated()) return;
    if (MemTableSupport()) {
        MTUpdateVertScrollBar();
        return;
    }
    const TScrollBarVisibleModeEh mode = vertScrollBar_->VisibleMode();
    // The bar's present position is read first because a dataset in dsInsert or a later state
    // keeps it instead of giving its record number.
    wm::SCROLLINFO old{};
    old.fMask = wm::SIF_ALL;
    wm::GetScrollInfo(Handle(), wm::SB_VERT, &old);
    // Nothing to scroll: a bar of one position.
    int min = 0, max = 1, page = 2, pos = 0;
    if (dataLink_->Active()) {
        db::TDataSet* dataSet = dataLink_->DataSet();
        if (dataSet->IsSequenced()) {
            // One position per record; the page is the records in view.
            min = 1;
            // The system lets the thumb go no further than max - page + 1, so the range is
            // stretched by page - 1 to let the last record be reached. With 100 records and 10 in
            // view, max is 109 and the last thumb position is 109 - 10 + 1 = 100.
            page = VisibleDataRowCount();
            max = std::max(min, dataSet->RecordCount() + page - 1);
            pos = dataSet->State() >= db::dsInsert ? old.nPos : dataSet->RecNo();
        } else {
            // Without record numbers the thumb rests at 0, 2 or 4. The positions between, 1 and 3,
            // are where a user can drop it; WMVScroll turns them into a page up and a page down.
            min = 0;
            page = 0;
            max = 4;
            pos = dataSet->Bof() ? 0 : dataSet->Eof() ? 4 : 2;
        }
    }
    // Kept before the next step may collapse the range to hide the window's own bar, since the
    // external bar still needs the real one.
    const int realMax = max;
    TScrollBar* ext = vertScrollBar_->ExtScrollBar();
    if (!vertScrollBar_->Visible() || ext) max = min; // the window's own bar hides
    const bool nothing = min >= max || page >= max - min;
    // The bar is touched only when a value differs from what was last applied, which spares a
    // repaint on each record move. Code that replaces the window or the model must clear
    // appliedVertBar_.Valid, or the new bar could be left unset.
    if (!appliedVertBar_.Valid || appliedVertBar_.Min != min || appliedVertBar_.Max != max ||
        appliedVertBar_.Page != page || appliedVertBar_.Pos != pos || appliedVertBar_.Mode != mode) {
        // With SIF_DISABLENOSCROLL the system greys a bar that has nothing to scroll instead of
        // removing it, which is what the always-shown mode asks for.
        const bool always = mode == sbAlwaysShowEh && !ext;
        wm::SCROLLINFO info{};
        info.fMask = wm::SIF_RANGE | wm::SIF_PAGE | wm::SIF_POS | (always ? wm::SIF_DISABLENOSCROLL : 0);
        info.nMin = min;
        info.nMax = max;
        info.nPage = static_cast<wm::UINT>(page);
        info.nPos = pos;
        wm::SetScrollInfo(Handle(), wm::SB_VERT, &info, true);
        if (always) {
            wm::ShowScrollBar(Handle(), wm::SB_VERT, true);
            wm::EnableScrollBar(Handle(), wm::SB_VERT, nothing ? wm::ESB_DISABLE_BOTH : wm::ESB_ENABLE_BOTH);
        } else if (nothing) {
            wm::EnableScrollBar(Handle(), wm::SB_VERT, wm::ESB_ENABLE_BOTH);
            wm::ShowScrollBar(Handle(), wm::SB_VERT, false);
        }
        appliedVertBar_ = {min, max, page, pos, mode, true};
    }
    if (ext) {
        // The page size is zeroed first so that the new range does not meet a page left from the
        // old one; the new page follows once the range is in. The std::min calls keep each lower
        // bound no greater than its upper one, as std::clamp requires.
        ext->SetPageSize(0);
        ext->SetParams(std::clamp(pos, std::min(min, realMax), realMax), std::min(min, realMax), realMax);
        ext->SetPageSize(std::clamp(page, 0, std::max(0, realMax - std::min(min, realMax) + 1)));
    }
}

// Maps the left column onto 0 to 127, where 127 is the leftmost column from which the last one is
// still whole. With one fixed column, a last useful left column of 7 and LeftCol at 4, the
// position is 3 * 127 / 6, about 64. When everything fits, the range is 0 to 0.
void TCustomDBGridEh::UpdateHorzExtScrollBar() {
    TScrollBar* ext = horzScrollBar_ ? horzScrollBar_->ExtScrollBar() : nullptr;
    if (!ext || !HandleAllocated()) return;
    // The smallest left column that still shows the last column whole.
    TGridDrawInfo info;
    CalcDrawInfo(info);
    // Widths are taken off from the right until one no longer fits. If even the last column is too
    // wide, it stays the answer itself, so it can still be scrolled to.
    int lastLeft = ColCount() - 1;
    int width = ClientWidth() - info.Horz.FixedBoundary;
    for (int i = ColCount() - 1; i >= FixedCols(); --i) {
        width -= ColWidths(i) + info.Horz.EffectiveLineWidth;
        if (width < 0) break;
        lastLeft = i;
    }
    const bool allVisible = lastLeft <= FixedCols();
    const int max = allVisible ? 0 : 127;
    const int pos = allVisible ? 0 : gdi::MulDiv(LeftCol() - FixedCols(), 127, std::max(1, lastLeft - FixedCols()));
    if (ext->Max() != max || ext->Position() != std::min(pos, max)) {
        ext->SetPageSize(0);
        ext->SetParams(std::clamp(pos, 0, max), 0, max);
    }
}

// ---- scroll messages -----------------------------------------------------------------------------------------------

namespace {

// The thumb's position: the message carries 16 bits of it, the bar the whole drag position.
int Scroll_ThumbPosition(TDBGridEhScrollBar* bar, const TMessage& Message) {
    // At position 70000 the message carries only 4464, the low 16 bits. The bar's 32-bit drag
    // position is used when its low half agrees with that; when it does not, or the bar cannot be
    // asked, the 16-bit value stands.
    const int low = wm::HIWORD(Message.WParam);
    wm::SCROLLINFO info{};
    info.fMask = wm::SIF_TRACKPOS;
    if (bar->GetScrollInfo(info) && (info.nTrackPos & 0xFFFF) == low) return info.nTrackPos;
    return low;
}

} // namespace

void TCustomDBGridEh::WMVScroll(TMessage& Message) {
    if (Message.LParam) { // a scroll-bar control inside the grid
        TCustomGrid::WMVScroll(Message);
        return;
    }
    // Scrolling moves the dataset, so it is given up when the grid asked for the focus and did not
    // get it.
    if (!AcquireFocus()) return;
    if (MemTableSupport()) {
        MTWMVScroll(Message);
        return;
    }
    if (!dataLink_->Active()) return;
    db::TDataSet* dataSet = dataLink_->DataSet();
    const int visible = VisibleDataRowCount();
    switch (wm::LOWORD(Message.WParam)) {
    // The move goes just past the edge of the view, so that one press scrolls by one row wherever
    // the current record stands. With 10 records in the buffer and ActiveRecord at 3, a line up
    // moves by -4, to the record above the first, and a line down by 7, to the one below the last.
    case wm::SB_LINEUP: dataLink_->MoveBy(-(dataLink_->ActiveRecord() + 1)); break;
    case wm::SB_LINEDOWN: dataLink_->MoveBy(dataLink_->RecordCount() - dataLink_->ActiveRecord()); break;
    case wm::SB_PAGEUP: dataLink_->MoveBy(-visible); break;
    case wm::SB_PAGEDOWN: dataLink_->MoveBy(visible); break;
    case wm::SB_THUMBTRACK:
        if (vertScrollBar_->Tracking) {
            // The step is the distance from the current record to the thumb. thumbTracked_ then
            // tells the SB_THUMBPOSITION that ends the drag not to move the dataset a second time.
            dataLink_->MoveBy(Scroll_ThumbPosition(vertScrollBar_.get(), Message) - dataSet->RecNo());
            thumbTracked_ = true;
        }
        break;
    case wm::SB_THUMBPOSITION: {
        if (thumbTracked_) { // the drag has moved the dataset already
            thumbTracked_ = false;
            break;
        }
        const int pos = Scroll_ThumbPosition(vertScrollBar_.get(), Message);
        // At and beyond both ends First and Last are used, so SetRecNo gets only numbers strictly
        // between 1 and the record count.
        if (dataSet->IsSequenced()) {
            if (pos <= 1)
                dataSet->First();
            else if (pos >= dataSet->RecordCount())
                dataSet->Last();
            else
                dataSet->SetRecNo(pos);
        } else {
            // These are the five positions that UpdateScrollBar sets up for a dataset without
            // record numbers. At 2, the middle, nothing moves.
            switch (pos) {
            case 0: dataSet->First(); break;
            case 1: dataLink_->MoveBy(-visible); break;
            case 3: dataLink_->MoveBy(visible); break;
            case 4: dataSet->Last(); break;
            default: break;
            }
        }
        break;
    }
    case wm::SB_TOP: dataSet->First(); break;
    case wm::SB_BOTTOM: dataSet->Last(); break;
    default: break;
    }
}

void TCustomDBGridEh::WMHScroll(TMessage& Message) {
    if (!Message.LParam && horzScrollBar_->Tracking && wm::LOWORD(Message.WParam) == wm::SB_THUMBTRACK) {
        // Scrolls while the thumb is dragged.
        TMessage position = Message;
        // The base grid is handed a copy that looks like the release of the thumb, so it scrolls
        // at each step of the drag while the caller's message keeps its own code.
        position.WParam = wm::MAKEWPARAM(wm::SB_THUMBPOSITION, wm::HIWORD(Message.WParam));
        TCustomGrid::WMHScroll(position);
    } else {
        TCustomGrid::WMHScroll(Message);
    }
    UpdateHorzExtScrollBar();
}

// The wheel: a turn goes first to the cell editor's open list (a turn the list does not use goes on), and is the
// filter editor's while a condition is being typed in it (a list's texts step there, and the grid stays beneath it);
// otherwise the grid scrolls (DoMouseWheelDown, DoMouseWheelUp).
void TCustomDBGridEh::CMMouseWheel(TMessage& Message) {
    auto* editor = dynamic_cast<TDBGridInplaceEdit*>(InplaceEditor());
    if (editor && editor->Visible() && editor->ListVisible() && OfferMouseWheelEh(Message, editor->ActiveList()))
        return;
    if (filterEditMode_ && filterEdit_ && filterEdit_->Visible() && filterEdit_->Focused()) {
        // The filter editor's answer becomes the result and the turn ends here even if the editor
        // made no use of it.
        Message.Result = filterEdit_->Perform(CM_MOUSEWHEEL, Message.WParam, Message.LParam);
        return;
    }
    DispatchFrom(ClassOf<TCustomGrid>(), Message);
}

// The inherited method has the first say. In the buffer model a turn moves the current record by
// one. In the memory-table model a plain turn moves the view by a row and Ctrl by a page, while
// Shift moves the current record by one and Shift+Ctrl by a page. The result is true in each case,
// even with no open dataset.
bool TCustomDBGridEh::DoMouseWheelDown(TShiftState Shift, gdi::TPoint MousePos) {
    if (!MemTableSupport()) {
        if (TWinControl::DoMouseWheelDown(Shift, MousePos)) return true;
        if (dataLink_->Active()) dataLink_->MoveBy(1);
        return true;
    }
    if (!dataLink_->Active()) return true;
    if (TWinControl::DoMouseWheelDown(Shift, MousePos)) return true;
    const int visible = VisibleDataRowCount();
    if (Shift.Contains(ssShift)) {
        dataLink_->MoveBy(Shift.Contains(ssCtrl) ? visible : 1);
    } else if (Shift.Contains(ssCtrl)) {
        // Rows below the view are counted so that a whole page can be uncovered. With 21 rows, the
        // top row at 8 and 10 in view, 3 rows lie below and 7 more records are fetched. The row
        // count must be updated before the move, because SafeMoveTop limits the target to the rows
        // the grid has.
        const int below = RowCount() - (TopRow() + visible);
        if (below < visible) memTable_->FetchRecords(visible - below);
        MTUpdateRowCount();
        SafeMoveTop(TopRow() + visible);
    } else {
        SafeMoveTop(TopRow() + 1);
    }
    return true;
}

// The mirror of DoMouseWheelDown, without the fetch: the rows above are already in the grid, and
// SafeMoveTop stops a target that would run into the fixed rows.
bool TCustomDBGridEh::DoMouseWheelUp(TShiftState Shift, gdi::TPoint MousePos) {
    if (!MemTableSupport()) {
        if (TWinControl::DoMouseWheelUp(Shift, MousePos)) return true;
        if (dataLink_->Active()) dataLink_->MoveBy(-1);
        return true;
    }
    if (!dataLink_->Active()) return true;
    if (TWinControl::DoMouseWheelUp(Shift, MousePos)) return true;
    const int visible = VisibleDataRowCount();
    if (Shift.Contains(ssShift))
        dataLink_->MoveBy(Shift.Contains(ssCtrl) ? -visible : -1);
    else if (Shift.Contains(ssCtrl))
        SafeMoveTop(TopRow() - visible);
    else
        SafeMoveTop(TopRow() - 1);
    return true;
}

void TCustomDBGridEh::TopLeftChanged() {
    if (HandleAllocated() && options_.Contains(dgTitles)) InvalidateGridRow(0);
    TCustomGrid::TopLeftChanged();
    UpdateHorzExtScrollBar();
    // A scroll can bring the last row or empty space into view, so records are fetched before the
    // bar is set from the row count.
    if (MemTableSupport()) {
        FetchRecordsInView();
        MTUpdateVertScrollBar();
    }
    // The filter editor stays over its cell (it keeps what is typed in it).
    if (filterEditMode_) UpdateFilterEdit(false);
}

// ---- the memory-table model ----------------------------------------------------------------------------------------

void TCustomDBGridEh::SetMemTableModelEnabled(bool Value) {
    if (Value == memTableEnabled_) return;
    memTableEnabled_ = Value;
    CheckIMemTable();
}

// The memory-table model needs three things: it is enabled, the dataset implements IMemTableEh,
// and there are no footer rows. memTable_ is a second, unowned pointer to the dataset, hence the
// request to be told when that is freed. The two models give the vertical bar different ranges, so
// a switch drops the remembered values and lays the grid out again.
void TCustomDBGridEh::CheckIMemTable() {
    IMemTableEh* table = nullptr;
    db::TDataSet* dataSet = dataLink_ ? dataLink_->DataSet() : nullptr;
    if (memTableEnabled_ && dataSet && footerRowCount_ == 0) table = dynamic_cast<IMemTableEh*>(dataSet);
    if (table == memTable_) return;
    memTable_ = table;
    memTableDataSet_ = table ? dataSet : nullptr;
    if (table) dataSet->FreeNotification(this);
    appliedVertBar_.Valid = false;
    LayoutChanged();
}

// Brings the grid into line with the table in order: row count, top row, current row, more
// records, scroll bar. Each step relies on the one before. An empty or closed table still gets one
// row below the titles.
void TCustomDBGridEh::MTUpdateRowCount() {
    const int records = dataLink_->Active() ? std::max(1, memTable_->MemTableRecordCount()) : 1;
    Grid_SetRowCountKeepingCurrent(titleOffset_ + records);
    if (!HandleAllocated()) return;
    MTUpdateTopRow();
    const int current = dataLink_->Active() ? memTable_->InstantReadCurRowNum() : -1;
    // Record numbers start at 0 below the titles: with a titleOffset_ of 1, record 4 is grid row
    // 5. Without a current record the first row below the fixed ones is taken, and the std::min
    // keeps the target inside the grid.
    const int target = current < 0 ? FixedRows() : std::min(RowCount() - 1, current + titleOffset_);
    if (target != Row()) {
        InvalidateGridRow(Row());
        MoveColRow(Col() < indicatorOffset_ ? indicatorOffset_ : Col(), target, false, true);
        InvalidateGridRow(target);
    }
    FetchRecordsInView();
    MTUpdateVertScrollBar();
}

// Follows a move of the current record. Unlike MTUpdateRowCount it does not correct the top row or
// fetch, and with no current record, or one beyond the row count, the grid's row stays where it
// is.
void TCustomDBGridEh::MTScroll() {
    const int records = dataLink_->Active() ? std::max(1, memTable_->MemTableRecordCount()) : 1;
    Grid_SetRowCountKeepingCurrent(titleOffset_ + records);
    const int current = dataLink_->Active() ? memTable_->InstantReadCurRowNum() : -1;
    if (current >= 0 && current + titleOffset_ != Row() && current + titleOffset_ < RowCount()) {
        InvalidateGridRow(Row());
        if (dataLink_->Active() && HandleAllocated() && !IsLoading()) {
            // The cell editor is put away before the row changes, unless the options keep it
            // showing; InvalidateEditor then has it take up the new cell.
            if (!options_.Contains(dgAlwaysShowEditor)) HideEditor();
            MoveColRow(Col() < indicatorOffset_ ? indicatorOffset_ : Col(), current + titleOffset_, false, true);
            InvalidateEditor();
            InvalidateGridRow(Row());
        }
    }
    UpdateScrollBar();
}

void TCustomDBGridEh::FetchRecordsInView() {
    if (!MemTableSupport() || inFetchRecordsInView_ || !HandleAllocated() || !dataLink_->Active()) return;
    // Fetching can change the rows and lead back here through MTUpdateRowCount or TopLeftChanged;
    // the flag stops that recursion. It is cleared on an exception too, or no later call would
    // fetch again.
    inFetchRecordsInView_ = true;
    try {
        TGridDrawInfo info;
        CalcDrawInfo(info);
        // Empty space below the rows is filled by estimate: 50 free pixels with rows of 20 ask for
        // 50 / 20 + 1 = 3 records. With no space left but the last row fully in view, one more
        // record is asked for, so that there is something to scroll to.
        const int freeHeight = ClientHeight() - info.Vert.GridBoundary;
        if (freeHeight > 0)
            memTable_->FetchRecords(freeHeight / std::max(1, DefaultRowHeight()) + 1);
        else if (info.Vert.LastFullVisibleCell >= RowCount() - 1)
            memTable_->FetchRecords(1);
    } catch (...) {
        inFetchRecordsInView_ = false;
        throw;
    }
    inFetchRecordsInView_ = false;
}

void TCustomDBGridEh::MTUpdateVertScrollBar() {
    if (!HandleAllocated()) return;
    TGridDrawInfo info;
    CalcDrawInfo(info);
    // Here the position is the top row counted from 1, not the current record, so the range is not
    // stretched by the page. With one fixed row, 101 rows and 10 in view, the range is 1 to 100
    // and the thumb stops at 91, where rows 91 to 100 show.
    const int min = 1;
    const int max = std::max(min, RowCount() - FixedRows());
    const int page = std::max(0, info.Vert.LastFullVisibleCell - TopRow() + 1);
    const int pos = TopRow() - FixedRows() + 1;
    if (appliedVertBar_.Valid && appliedVertBar_.Min == min && appliedVertBar_.Max == max &&
        appliedVertBar_.Page == page && appliedVertBar_.Pos == pos)
        return;
    wm::SCROLLINFO si{};
    const bool always = vertScrollBar_->VisibleMode() == sbAlwaysShowEh;
    si.fMask = wm::SIF_RANGE | wm::SIF_PAGE | wm::SIF_POS | (always ? wm::SIF_DISABLENOSCROLL : 0);
    si.nMin = min;
    si.nMax = max;
    si.nPage = static_cast<wm::UINT>(page);
    si.nPos = pos;
    wm::SetScrollInfo(Handle(), wm::SB_VERT, &si, true);
    appliedVertBar_ = {min, max, page, pos, vertScrollBar_->VisibleMode(), true};
}

// Takes any row number and moves the view as near to it as it can go, which is why callers pass
// targets unchecked. The view does not start in the fixed rows, nor so low that space is left
// under the last row.
void TCustomDBGridEh::SafeMoveTop(int ARow) {
    if (!HandleAllocated()) return;
    ARow = std::clamp(ARow, FixedRows(), std::max(FixedRows(), RowCount() - 1));
    TGridDrawInfo info;
    CalcDrawInfo(info);
    // The largest top row that still fills the grid.
    int fill = RowCount() - 1;
    // Rows are taken off from the bottom until one no longer fits. With 200 pixels, rows of 20 and
    // a line of 1, nine rows fit (189 pixels); if the last row is 100, the largest top row is 92,
    // and a request for 99 ends there. A last row too tall for the window remains its own answer.
    int room = ClientHeight() - info.Vert.FixedBoundary;
    for (int i = RowCount() - 1; i >= FixedRows(); --i) {
        room -= RowHeights(i) + info.Vert.EffectiveLineWidth;
        if (room < 0) break;
        fill = i;
    }
    SetTopRow(std::min(ARow, fill));
    MTUpdateVertScrollBar();
}

// Setting the same top row again is not idle: SafeMoveTop corrects it when there are now fewer
// rows or more room than before.
void TCustomDBGridEh::MTUpdateTopRow() {
    const int top = TopRow();
    SafeMoveTop(top);
}

// Scrolls the view and leaves the current record alone. Each case only works out a target row;
// SafeMoveTop applies the limits, so a line up at the top or the RowCount() of SB_BOTTOM needs no
// check here.
void TCustomDBGridEh::MTWMVScroll(TMessage& Message) {
    if (!dataLink_->Active()) return;
    TGridDrawInfo info;
    CalcDrawInfo(info);
    const int top = TopRow();
    // At least one row, so that a page still advances when a single row is taller than the window.
    const int pageDown = std::max(1, info.Vert.LastFullVisibleCell - top + 1);
    int target = top;
    switch (wm::LOWORD(Message.WParam)) {
    case wm::SB_LINEUP: target = top - 1; break;
    case wm::SB_LINEDOWN: target = top + 1; break;
    case wm::SB_PAGEUP: {
        // The rows a page up uncovers: as many as fit above the top row.
        int room = ClientHeight() - info.Vert.FixedBoundary, rows = 0;
        for (int i = top - 1; i >= FixedRows(); --i) {
            room -= RowHeights(i) + info.Vert.EffectiveLineWidth;
            if (room < 0) break;
            ++rows;
        }
        target = top - std::max(1, rows);
        break;
    }
    case wm::SB_PAGEDOWN: target = top + pageDown; break;
    case wm::SB_TOP: target = FixedRows(); break;
    case wm::SB_BOTTOM: target = RowCount(); break;
    case wm::SB_THUMBTRACK:
        // Without tracking the view waits for the release of the thumb, which comes as
        // SB_THUMBPOSITION.
        if (!vertScrollBar_->Tracking) {
            MTUpdateVertScrollBar();
            return;
        }
        [[fallthrough]];
    // The reverse of the position set in MTUpdateVertScrollBar: with one fixed row, thumb position
    // 91 is grid row 91.
    case wm::SB_THUMBPOSITION: target = FixedRows() + Scroll_ThumbPosition(vertScrollBar_.get(), Message) - 1; break;
    default: break;
    }
    SafeMoveTop(target);
    MTUpdateVertScrollBar();
}

// Makes another record readable without moving the dataset's cursor to it; InstantReadRecordLeave
// ends this. In the buffer model there is one saved index, so calls must come in pairs and not be
// nested, or the first active record is lost.
void TCustomDBGridEh::InstantReadRecordEnter(int Row) {
    if (MemTableSupport()) {
        memTable_->InstantReadEnter(Row);
        return;
    }
    instantReadSaved_ = dataLink_->ActiveRecord();
    dataLink_->SetActiveRecord(Row);
}

void TCustomDBGridEh::InstantReadRecordLeave() {
    if (MemTableSupport()) {
        memTable_->InstantReadLeave();
        return;
    }
    dataLink_->SetActiveRecord(instantReadSaved_);
}

// Row counts records from the model's own start, the whole table or the buffer, and not grid rows;
// the title offset must already be taken off.
bool TCustomDBGridEh::IsCurrentRow(int Row) {
    if (MemTableSupport()) return memTable_->InstantReadCurRowNum() == Row;
    return dataLink_->ActiveRecord() == Row;
}

// ---- keeping the view --------------------------------------------------------------------------------------------

void TCustomDBGridEh::SaveBookmark() {
    if (!dataLink_->Active()) return;
    db::TDataSet* dataSet = dataLink_->DataSet();
    // The distance from the middle record in view to the current one. With 11 records in view and
    // ActiveRecord at 8, it is 8 - 5 = 3. It is then replaced by the steps MoveBy really made, so
    // that the move back ends on the record it began from.
    savedBookmarkOffset_ = dataLink_->ActiveRecord() - (dataLink_->RecordCount() - 1) / 2;
    // The record in the middle of the view, from which the current one is found again.
    savedBookmarkOffset_ = -dataSet->MoveBy(-savedBookmarkOffset_);
    savedBookmark_ = dataSet->Bookmark();
    dataSet->MoveBy(savedBookmarkOffset_);
}

void TCustomDBGridEh::RestoreBookmark() {
    if (!dataLink_->Active() || savedBookmark_.empty()) return;
    db::TDataSet* dataSet = dataLink_->DataSet();
    // The saved record may be gone after a bulk operation; the dataset then stays where it is.
    if (!dataSet->BookmarkValid(savedBookmark_)) return;
    // The saved record goes back to the middle of the view (the buffer follows the cursor: up to the first row in
    // view, then down to the current record), and the current record to its row.
    // (With the controls disabled the buffer would not follow the steps.)
    dataSet->GotoBookmark(savedBookmark_);
    // With a buffer of 11 and a saved offset of 3, the cursor goes 5 up from the saved record,
    // then 5 + 3 = 8 down, and the current record is again in row 8. Near the start of the data
    // fewer steps are made, and only those are undone.
    const int up = -dataSet->MoveBy(-(dataLink_->BufferCount() - 1) / 2);
    dataSet->MoveBy(up + savedBookmarkOffset_);
}

// ---- auto-scroll ---------------------------------------------------------------------------------------------------

void TCustomDBGridEh::ResetTimer(int Interval) {
    if (!HandleAllocated()) return;
    if (!autoScrollActive_ || Interval != timerInterval_) {
        wm::SetTimer(Handle(), kScroll_AutoScrollTimer, static_cast<wm::UINT>(std::max(0, Interval)));
        timerInterval_ = Interval;
        autoScrollActive_ = true;
    }
}

void TCustomDBGridEh::StopTimer() {
    if (autoScrollActive_ && HandleAllocated()) wm::KillTimer(Handle(), kScroll_AutoScrollTimer);
    autoScrollActive_ = false;
    timerInterval_ = 0;
}

void TCustomDBGridEh::WMTimer(TMessage& Message) {
    TCustomGrid::WMTimer(Message);
    if (Message.WParam == kInplaceSearchTimer) StopInplaceSearch();
    // A tick can still be in the message queue after the timer is killed, so the drag state is
    // checked again here.
    if (Message.WParam == kScroll_AutoScrollTimer &&
        (dbState_ == dgsRowSelecting || dbState_ == dgsRectSelecting || dbState_ == dgsColSelecting || DataTracking))
        TimerScroll();
}

void TCustomDBGridEh::TimerScroll() {
    if (!HandleAllocated()) return;
    const gdi::TRect data = DataRect();
    TGridDrawInfo info;
    CalcDrawInfo(info);
    if (dbState_ == dgsColSelecting) {
        gdi::TPoint p;
        // Dragging columns reads the cursor where it is now; the other drags use the position
        // remembered from the last mouse move.
        wm::GetCursorPos(&p);
        p = ScreenToClient(p);
        p.X = LayoutX(p.X); // past the last column is past its left edge in a right-to-left grid
        TDBGridEhSelectionCols* cols = selection_->Columns();
        auto columnAt = [&](int raw) -> TColumnEh* {
            const int index = RawToDataColumn(raw);
            return index >= 0 && index < columns_->Count() ? columns_->GetColumn(index) : nullptr;
        };
        int distance = 0;
        if (p.X > data.Right) {
            distance = p.X - data.Right;
            if (info.Horz.LastFullVisibleCell < ColCount() - 1) {
                SetLeftCol(LeftCol() + 1);
                // The layout was measured before the scroll; without measuring again the column
                // chosen below would be the one that was last in view before it.
                CalcDrawInfo(info);
            }
            if (TColumnEh* column = columnAt(std::min(ColCount() - 1, info.Horz.LastFullVisibleCell)))
                cols->SelectShift(column);
        } else if (p.X < data.Left) {
            distance = data.Left - p.X;
            int target = LeftCol();
            if (LeftCol() > FixedCols()) {
                SetLeftCol(LeftCol() - 1);
                target = LeftCol() > FixedCols() ? LeftCol() - 1 : LeftCol();
            }
            if (TColumnEh* column = columnAt(target)) cols->SelectShift(column);
        } else {
            StopTimer();
            return;
        }
        // The further out the cursor, the shorter the wait: 5 pixels give 150 ms, and from 20
        // pixels on the interval is 0.
        ResetTimer(std::max(0, 200 - 10 * distance));
        return;
    }
    const gdi::TPoint p{LayoutX(MouseMovePos.X), MouseMovePos.Y};
    int vertDir = 0, vertDist = 0, horzDir = 0, horzDist = 0;
    if (p.Y < data.Top)
        vertDir = -1, vertDist = data.Top - p.Y;
    else if (p.Y >= data.Bottom)
        vertDir = 1, vertDist = p.Y - data.Bottom;
    if (p.X < data.Left)
        horzDir = -1, horzDist = data.Left - p.X;
    else if (p.X >= data.Right)
        horzDir = 1, horzDist = p.X - data.Right;
    if (vertDir == 0 && horzDir == 0) {
        StopTimer();
        return;
    }
    // The larger of the two distances sets both the step and the speed. A distance of 5 gives a
    // step of 0, 20 gives 3, and from 48 on it stays at 8.
    const int distance = std::max(vertDist, horzDist);
    // Records a step: none yet within 6 pixels of the edge (the timer runs on and speeds up from there).
    const int step = std::min(distance / 6, 8);
    BeginUpdate();
    try {
        // A rectangle is left out here because its records are moved and its corner extended
        // together further down, after the column has changed.
        if (vertDir != 0 && dbState_ != dgsRectSelecting) DoSelection(MouseMoveLeftDown, vertDir * step, false, true);
        if (horzDir != 0 && DataTracking) {
            if (horzDir > 0 && info.Horz.LastFullVisibleCell < ColCount() - 1)
                SetLeftCol(LeftCol() + 1);
            else if (horzDir < 0 && LeftCol() > FixedCols())
                SetLeftCol(LeftCol() - 1);
        }
        if (horzDir != 0 && dbState_ != dgsRowSelecting) {
            const int col = std::clamp(Col() + horzDir, indicatorOffset_, ColCount() - 1);
            if (col != Col()) SetCol(col);
        }
        // The rectangle's moving corner follows the current column and record, its anchor stays.
        // At the first scrollable column with the cursor to the left, column 0 is taken, and
        // std::max keeps a cell without a data column from giving a negative index.
        if (dbState_ == dgsRectSelecting && dataLink_->Active()) {
            if (vertDir * step != 0) dataLink_->MoveBy(vertDir * step);
            int dataCol = RawToDataColumn(Col());
            if (horzDir < 0 && Col() == FixedCols()) dataCol = 0;
            selection_->Rect()->Select(std::max(0, dataCol), dataLink_->DataSet()->Bookmark(), true);
        }
    } catch (...) {
        EndUpdate();
        throw;
    }
    EndUpdate();
    Update();
    // 10 pixels out give 50 ms, and from 14 pixels on the interval is 0.
    ResetTimer(std::max(0, 200 - 15 * distance));
}

// Moves the current record by Direction and extends the selection on the way: record by record for
// a row selection, as a rectangle if that is allowed, otherwise as a plain move. With MaxDirection
// the sign of Direction alone counts, and the move goes on to the end of the data.
void TCustomDBGridEh::DoSelection(bool Select, int Direction, bool MaxDirection, bool RowSelection) {
    if (!dataLink_->Active()) return;
    db::TDataSet* dataSet = dataLink_->DataSet();
    if (RowSelection || options_.Contains(dgRowSelect)) {
        const bool canSelect = Select && CanSelectType(gstRecordBookmarks);
        BeginUpdate();
        try {
            // A run keeps its anchor: stepping back toward it gives the records passed their state before the run
            // (in toggle mode) or unselects them; stepping away marks each record reached.
            auto markState = [this] { return toggleSelection_ ? !selectionTarget_ : true; };
            while (Direction != 0) {
                const int step = Direction > 0 ? 1 : -1;
                bool markAfter = false;
                if (options_.Contains(dgMultiSelect) && !canSelect) ClearSelection();
                if (options_.Contains(dgMultiSelect) && canSelect) {
                    const db::TBookmarkStr current = dataSet->Bookmark();
                    if (selecting_ && !current.empty()) {
                        // With the anchor at record 5 and the current record at 8, a step up goes
                        // back toward the anchor, so 8 loses its mark before it is left. A step
                        // down goes away from it, so the record reached is marked after the move.
                        const int order = dataSet->CompareBookmarks(current, anchorBookmark_);
                        if ((order > 0 && step < 0) || (order < 0 && step > 0)) {
                            bookmarks_->SetCurrentRowSelected(toggleSelection_ ? selectionTarget_ : false);
                        } else {
                            markAfter = true;
                        }
                    } else if (!current.empty()) {
                        // The first step of a run makes the current record the anchor and keeps
                        // its earlier state in selectionTarget_. This must be read before the
                        // record is marked, since toggle mode derives the state of the whole run
                        // from it.
                        anchorBookmark_ = current;
                        selectionTarget_ = bookmarks_->CurrentRowSelected();
                        bookmarks_->SetCurrentRowSelected(markState());
                        selecting_ = true;
                        markAfter = true;
                    }
                }
                // At the end of the data no record was reached, so the loop ends before anything
                // more is marked. This is also what ends a run with MaxDirection, where Direction
                // is not counted down.
                if (dataSet->MoveBy(step) == 0) break;
                if (markAfter) bookmarks_->SetCurrentRowSelected(markState());
                if (!MaxDirection) Direction -= step;
            }
        } catch (...) {
            EndUpdate();
            throw;
        }
        EndUpdate();
    } else if (Select && CanSelectType(gstRectangle)) {
        BeginUpdate();
        try {
            TDBGridEhSelectionRect* rect = selection_->Rect();
            // A new rectangle is anchored at the current cell before the dataset moves; the later
            // call extends it to the record reached.
            if (selection_->SelectionType() != gstRectangle) {
                ClearSelection();
                rect->Select(RawToDataColumn(Col()), dataSet->Bookmark(), false);
            }
            if (MaxDirection)
                Direction > 0 ? dataSet->Last() : dataSet->First();
            else
                dataSet->MoveBy(Direction);
            rect->Select(RawToDataColumn(Col()), dataSet->Bookmark(), true);
        } catch (...) {
            EndUpdate();
            throw;
        }
        EndUpdate();
    } else {
        dataSet->MoveBy(Direction);
    }
    if (updateLock_ == 0) Update();
}

// ---- the window ----------------------------------------------------------------------------------------------------

void TCustomDBGridEh::CreateWnd() {
    BeginUpdate();
    try {
        TCustomGrid::CreateWnd();
    } catch (...) {
        EndUpdate();
        throw;
    }
    EndUpdate();
    editButtonWidth_ = flat_ ? FlatButtonWidth + 1 : gdi::GetSystemMetrics(gdi::SM_CXVSCROLL);
    // A new window has a bar with none of the values remembered from the former one; without this
    // UpdateScrollBar could find them equal and leave the new bar unset.
    appliedVertBar_.Valid = false;
    if (autoFitColWidths_) {
        LayoutChanged();
    } else {
        UpdateRowCount();
        UpdateActive();
    }
    UpdateScrollBar();
    UpdateIme();
}

void TCustomDBGridEh::WMSize(TMessage& Message) {
    TCustomGrid::WMSize(Message);
    // While updates are locked the new size is not acted on here. Fitted column widths depend on
    // the client width and need a full layout; otherwise the row count, the bar and the place of
    // the filter editor are enough. The row count comes first because the bar's page is taken from
    // it.
    if (updateLock_ == 0) {
        if (!autoFitColWidths_ || IsDesigning()) {
            UpdateRowCount();
            UpdateScrollBar();
            if (filterEditMode_) UpdateFilterEdit(false);
        } else {
            LayoutChanged();
            InvalidateEditor();
        }
    }
    UpdateHorzExtScrollBar();
}

// The cell editor is a window of its own, so the grid counts as focused while the editor has the
// focus. The filter editor is not included.
bool TCustomDBGridEh::FocusInGrid() {
    TInplaceEdit* editor = InplaceEditor();
    return Focused() || (editor && editor->HandleAllocated() && editor->Focused());
}

// Returns false only when the focus was asked for and did not arrive. Where none is asked for
// (switched off, the grid cannot take it, or design mode) the answer is true, and callers such as
// WMVScroll go on.
bool TCustomDBGridEh::AcquireFocus() {
    bool result = true;
    if (AcquireFocusEnabled && CanFocus() && !IsDesigning()) {
        SetFocus();
        result = FocusInGrid();
        if (!result && HandleAllocated()) {
            // A frame window may keep the focus from the framework's request: ask the window layer directly.
            wm::SetFocus(Handle());
            result = FocusInGrid();
        }
    }
    return result;
}
