// The grid's multi-selection (see DBGridEh.h): the selection object with its rectangle of cells and its list of
// columns (with the Shift runs that extend or shrink it from the anchor), which cells are selected, and what the
// standard edit actions may do with it.
// Not here: the list of selected record bookmarks (DBGridEh_DataLink.cpp), the gestures that make a selection, and
// the copy, cut, paste and delete themselves (DBGridEhImpExp.h).
#include "grid/DBGridEh.h"

#include "grid/DBGridEhImpExp.h"
#include "grid/GridConsts.h"
#include "platform/vcl/Clipbrd.h"
#include "platform/vcl/StdActns.h"
#include "platform/wm/Clipboard.h"
#include "platform/wm/Input.h"
#include "platform/wm/Paint.h"

#include <algorithm>

using namespace vcl;

// ---- TDBGridEhSelection --------------------------------------------------------------------------------------------

TDBGridEhSelection::TDBGridEhSelection(TCustomDBGridEh* AGrid)
    : grid_(AGrid), rect_(std::make_unique<TDBGridEhSelectionRect>(AGrid)),
      columns_(std::make_unique<TDBGridEhSelectionCols>(AGrid)) {}

TDBGridEhSelection::~TDBGridEhSelection() = default;

// An unchanged type returns at once. A real change also refreshes an open editor.
void TDBGridEhSelection::SetSelectionType(TDBGridEhSelectionType Value) {
    if (Value == type_) return;
    type_ = Value;
    if (grid_->EditorMode()) grid_->InvalidateEditor();
}

TBookmarkListEh* TDBGridEhSelection::GetRows() const {
    return grid_->SelectedRows();
}

// Empties only the store that belongs to the current type, which is why the Select methods call it
// before they switch from another type. If that fails, the type still becomes gstNon, so no
// half-cleared selection stays in force.
void TDBGridEhSelection::Clear() {
    try {
        switch (type_) {
        case gstRecordBookmarks: GetRows()->Clear(); break;
        case gstRectangle: rect_->Clear(); break;
        case gstColumns: columns_->Clear(); break;
        case gstAll: grid_->Invalidate(); break;
        default: break;
        }
    } catch (...) {
        type_ = gstNon;
        throw;
    }
    SetSelectionType(gstNon);
    if (grid_->Options().Contains(dgAlwaysShowEditor) && grid_->DataLink()->Active() && !grid_->EditorMode())
        grid_->ShowEditor();
}

void TDBGridEhSelection::SelectAll() {
    if (type_ == gstAll) return;
    // Clearing comes first, while the type still tells which store to empty; after the switch to
    // gstAll the old rows, rectangle or columns would stay behind.
    Clear();
    SetSelectionType(gstAll);
    grid_->Invalidate();
}

// An empty bookmark stands for no record and is not looked up in the row list. A column selection
// ignores the bookmark, and gstAll ignores both arguments.
bool TDBGridEhSelection::DataCellSelected(int DataCol, const db::TBookmarkStr& Bookmark) {
    switch (type_) {
    case gstRecordBookmarks: return !Bookmark.empty() && GetRows()->IndexOf(Bookmark) >= 0;
    case gstRectangle: return DataCol >= 0 && rect_->DataCellSelected(DataCol, Bookmark);
    case gstColumns:
        return DataCol >= 0 && DataCol < grid_->Columns()->Count() &&
               columns_->IndexOf(grid_->Columns()->GetColumn(DataCol)) >= 0;
    case gstAll: return true;
    default: return false;
    }
}

// The selection is dropped whether the link opens or closes. The row list is told of the new state
// before it is cleared.
void TDBGridEhSelection::LinkActive(bool Value) {
    GetRows()->LinkActive(Value);
    Clear();
}

void TDBGridEhSelection::Refresh() {
    if (type_ == gstRecordBookmarks) {
        GetRows()->Refresh();
    } else if (type_ == gstColumns) {
        // The column list drops columns the grid no longer has. If none remain, the type must
        // follow, or the grid would be in column selection with nothing selected.
        columns_->Refresh();
        if (columns_->Count() == 0) {
            SetSelectionType(gstNon);
            grid_->Invalidate();
        }
    }
}

// Call this after rows or columns were taken out of their lists directly: an empty list must not
// leave its type in force.
void TDBGridEhSelection::UpdateState() {
    if ((type_ == gstRecordBookmarks && GetRows()->Count() == 0) || (type_ == gstColumns && columns_->Count() == 0)) {
        SetSelectionType(gstNon);
        grid_->Invalidate();
    }
}

// Gives the bounding cells of the selection, with -1 in all four fields when there is none. For
// gstAll the right and bottom values are the counts, one past the last index, so a caller has to
// limit them as SelectionActiveChanged does.
TGridRect TDBGridEhSelection::SelectionToGridRect() {
    switch (type_) {
    case gstRecordBookmarks: return GetRows()->SelectionToGridRect();
    case gstRectangle: return rect_->SelectionToGridRect();
    case gstColumns: return columns_->SelectionToGridRect();
    case gstAll: return TGridRect{0, 0, grid_->ColCount(), grid_->RowCount()};
    default: return TGridRect{-1, -1, -1, -1};
    }
}

// ---- the rectangle -------------------------------------------------------------------------------------------------

void TDBGridEhSelectionRect::Clear() {
    // A column of -1 means that there is no anchor, and the next Select then sets one even when
    // asked to extend.
    anchorCol_ = shiftCol_ = -1;
    anchorRow_.clear();
    shiftRow_.clear();
    grid_->Invalidate();
}

// The corners' rows are bookmarks, and only an open dataset can compare them. The getters below
// therefore raise an error when this fails instead of returning a meaningless corner.
bool TDBGridEhSelectionRect::CheckState() {
    db::TDataSource* source = grid_->DataSource();
    return source && source->DataSet() && grid_->DataLink()->Active();
}

// The moving corner may lie on either side of the anchor: with anchor 5 and moving corner 2, the
// left column is 2 and the right one 5.
int TDBGridEhSelectionRect::GetLeftCol() {
    if (!CheckState()) RaiseGridOperationError(gridmsg::SSelectionRectCellSelected);
    return std::min(anchorCol_, shiftCol_);
}

int TDBGridEhSelectionRect::GetRightCol() {
    if (!CheckState()) RaiseGridOperationError(gridmsg::SSelectionRectCellSelected);
    return std::max(anchorCol_, shiftCol_);
}

db::TBookmarkStr TDBGridEhSelectionRect::GetTopRow() {
    if (!CheckState()) RaiseGridOperationError(gridmsg::SSelectionRectCellSelected);
    return grid_->DataLink()->DataSet()->CompareBookmarks(anchorRow_, shiftRow_) <= 0 ? anchorRow_ : shiftRow_;
}

db::TBookmarkStr TDBGridEhSelectionRect::GetBottomRow() {
    if (!CheckState()) RaiseGridOperationError(gridmsg::SSelectionRectBottomRow);
    return grid_->DataLink()->DataSet()->CompareBookmarks(anchorRow_, shiftRow_) < 0 ? shiftRow_ : anchorRow_;
}

// All four borders belong to the rectangle. Rows are compared through the dataset because
// bookmarks have no order of their own that could be used here.
bool TDBGridEhSelectionRect::DataCellSelected(int DataCol, const db::TBookmarkStr& DataRow) {
    if (!CheckState()) RaiseGridOperationError(gridmsg::SSelectionRectCellSelected);
    db::TDataSet* dataSet = grid_->DataLink()->DataSet();
    if (dataSet->CompareBookmarks(GetTopRow(), DataRow) > 0) return false;
    if (dataSet->CompareBookmarks(GetBottomRow(), DataRow) < 0) return false;
    return DataCol >= GetLeftCol() && DataCol <= GetRightCol();
}

// Moves the free corner to the given cell and also the anchor, unless Extend is set and an anchor
// exists. Selecting column 2 of one record and then extending to column 4 of another gives columns
// 2 to 4 across the records between them.
void TDBGridEhSelectionRect::Select(int ACol, const db::TBookmarkStr& ARow, bool Extend) {
    TDBGridEhSelection* selection = grid_->Selection();
    if (selection->SelectionType() != gstRectangle && selection->SelectionType() != gstNon) selection->Clear();
    const int oldAnchorCol = anchorCol_, oldShiftCol = shiftCol_;
    const db::TBookmarkStr oldAnchorRow = anchorRow_, oldShiftRow = shiftRow_;
    // Read before the type changes below, since it decides whether an earlier rectangle has to be
    // erased from the screen.
    const bool hadRect = selection->SelectionType() == gstRectangle;
    if (anchorCol_ < 0 || !Extend) {
        anchorCol_ = ACol;
        anchorRow_ = ARow;
    }
    shiftCol_ = ACol;
    shiftRow_ = ARow;
    db::TDataSet* dataSet = grid_->DataLink()->DataSet();
    // A single cell does not count as a selection, so the type goes back to gstNon. The corners
    // stay set, however, and a later extending call grows the rectangle from this anchor.
    const bool oneCell = anchorCol_ == shiftCol_ && dataSet && dataSet->CompareBookmarks(anchorRow_, shiftRow_) == 0;
    if (oneCell) {
        if (selection->SelectionType() == gstRectangle) selection->SetSelectionType(gstNon);
    } else {
        selection->SetSelectionType(gstRectangle);
    }
    if (!grid_->HandleAllocated() || !CheckState()) return;
    const gdi::TRect oldRect =
        hadRect && oldAnchorCol >= 0 ? BoxRect(oldAnchorCol, oldAnchorRow, oldShiftCol, oldShiftRow) : gdi::TRect{};
    const gdi::TRect newRect = BoxRect(anchorCol_, anchorRow_, shiftCol_, shiftRow_);
    SelectionRect_InvalidateChange(oldRect, newRect);
}

// Only the cells whose state changed are painted again: what lies in one rectangle and not in the other (laid out
// left to right, invalidated where they show).
void TDBGridEhSelectionRect::SelectionRect_InvalidateChange(const gdi::TRect& Old, const gdi::TRect& New) {
    const wm::HWND wnd = grid_->Handle();
    auto invalidate = [&](const gdi::TRect& r) {
        const gdi::TRect shown = grid_->ShownRect(r);
        wm::InvalidateRect(wnd, &shown, false);
    };
    gdi::TRect common{};
    const bool overlap = gdi::IntersectRect(common, Old, New);
    for (const gdi::TRect* r : {&Old, &New}) {
        if (gdi::IsRectEmpty(*r)) continue;
        if (!overlap) {
            invalidate(*r);
            continue;
        }
        // The rectangle less the common part: up to four bands around it.
        const gdi::TRect bands[] = {{r->Left, r->Top, common.Left, r->Bottom},
                                    {common.Right, r->Top, r->Right, r->Bottom},
                                    {common.Left, r->Top, common.Right, common.Top},
                                    {common.Left, common.Bottom, common.Right, r->Bottom}};
        // The side bands take the full height and the other two only the common width, so no
        // corner is covered twice. Growing a rectangle from 0..100 to 0..150 at equal height
        // leaves no band for the old one and only 100..150 for the new one.
        for (const gdi::TRect& band : bands)
            if (!gdi::IsRectEmpty(band)) invalidate(band);
    }
}

// Finds the first buffered record at or after Bookmark, or the last one at or before it, and
// returns -1 if there is none. With records ordered 10, 20, 30 and a bookmark of 25, the answers
// are index 2 and index 1.
int TDBGridEhSelectionRect::SelectionRect_ScanBuffer(const db::TBookmarkStr& Bookmark, bool AtOrAfter) {
    TGridDataLinkEh* link = grid_->DataLink();
    db::TDataSet* dataSet = link->DataSet();
    // Reading a buffered record's bookmark means making it the active one. The former index must
    // be restored on each way out, or the grid would go on with the wrong record.
    const int saved = link->ActiveRecord();
    int found = -1;
    try {
        for (int i = 0; i < link->RecordCount(); ++i) {
            link->SetActiveRecord(i);
            const int c = dataSet->CompareBookmarks(dataSet->Bookmark(), Bookmark);
            if (AtOrAfter && c >= 0) {
                found = i;
                break;
            }
            // No break here: the loop goes on so that the last fitting record wins, not the first.
            if (!AtOrAfter && c <= 0) found = i;
        }
    } catch (...) {
        link->SetActiveRecord(saved);
        throw;
    }
    link->SetActiveRecord(saved);
    return found;
}

// Turns two corners, given in either order, into the rectangle they cover on the grid. The result
// is empty when the link is closed or none of the rows can be shown. Select calls it for the old
// and the new corners to find what to repaint.
gdi::TRect TDBGridEhSelectionRect::BoxRect(int ALeft, const db::TBookmarkStr& ATop, int ARight,
                                           const db::TBookmarkStr& ABottom) {
    if (!CheckState()) return {};
    db::TDataSet* dataSet = grid_->DataLink()->DataSet();
    if (ALeft > ARight) std::swap(ALeft, ARight);
    db::TBookmarkStr top = ATop, bottom = ABottom;
    if (dataSet->CompareBookmarks(top, bottom) > 0) std::swap(top, bottom);
    int topRow = 0, bottomRow = 0;
    // A memory table can give a record's number directly, so the buffer need not be walked.
    // Otherwise only the buffered records have a known row, and corners outside them are moved to
    // the edge.
    if (IMemTableEh* table = grid_->MemTable()) {
        topRow = table->RecordNumberOfBookmark(top);
        bottomRow = table->RecordNumberOfBookmark(bottom);
    } else {
        TGridDataLinkEh* link = grid_->DataLink();
        const int records = link->RecordCount();
        if (records == 0) return {};
        const int saved = link->ActiveRecord();
        db::TBookmarkStr first, last;
        try {
            link->SetActiveRecord(0);
            first = dataSet->Bookmark();
            link->SetActiveRecord(records - 1);
            last = dataSet->Bookmark();
        } catch (...) {
            link->SetActiveRecord(saved);
            throw;
        }
        link->SetActiveRecord(saved);
        // A top corner above the buffer starts at row 0. One below the last buffered record gets
        // the row just past it: with 10 records that is row 10.
        if (dataSet->CompareBookmarks(top, first) < 0) {
            topRow = 0;
        } else {
            topRow = SelectionRect_ScanBuffer(top, true);
            if (topRow < 0) topRow = records;
        }
        // A bottom corner beyond the buffer reaches down to the count of visible data rows; the
        // limit to lastRow at the end then cuts it to the data area.
        if (dataSet->CompareBookmarks(bottom, last) <= 0)
            bottomRow = SelectionRect_ScanBuffer(bottom, false);
        else
            bottomRow = grid_->VisibleDataRowCount();
        if (bottomRow < 0) return {}; // the whole rectangle is above the view
    }
    const int offset = grid_->TopDataOffset();
    const int lastRow = grid_->DataBox().Bottom;
    // A rectangle that begins below the data area has nothing to show. One that only ends there is
    // cut off at lastRow.
    if (topRow + offset > lastRow) return {};
    return grid_->BoxRect(grid_->DataToRawColumn(ALeft), topRow + offset, grid_->DataToRawColumn(ARight),
                          std::min(bottomRow + offset, lastRow));
}

// Gives the rectangle in grid cells. Without a memory table the scan narrows it to buffered
// records: if it starts above the buffer, Top is the first buffered row. When either scan finds
// nothing, the fields stay -1.
TGridRect TDBGridEhSelectionRect::SelectionToGridRect() {
    TGridRect rect{-1, -1, -1, -1};
    if (!grid_->DataLink()->Active()) return rect;
    const db::TBookmarkStr top = GetTopRow(), bottom = GetBottomRow();
    int first = -1, last = -1;
    if (IMemTableEh* table = grid_->MemTable()) {
        first = table->RecordNumberOfBookmark(top);
        last = table->RecordNumberOfBookmark(bottom);
    } else {
        first = SelectionRect_ScanBuffer(top, true);
        last = SelectionRect_ScanBuffer(bottom, false);
    }
    if (first < 0 || last < 0) return rect;
    const int offset = grid_->TopDataOffset();
    rect.Left = grid_->DataToRawColumn(GetLeftCol());
    rect.Right = grid_->DataToRawColumn(GetRightCol());
    rect.Top = first + offset;
    rect.Bottom = last + offset;
    return rect;
}

// ---- the columns ---------------------------------------------------------------------------------------------------

int TDBGridEhSelectionCols::IndexOf(TColumnEh* Column) const {
    auto it = std::find(list_.begin(), list_.end(), Column);
    return it == list_.end() ? -1 : static_cast<int>(it - list_.begin());
}

// Inserts before the first column with a higher index, which keeps the list in grid order.
// Duplicates are not checked here, so callers look with IndexOf first.
void TDBGridEhSelectionCols::Add(TColumnEh* Column) {
    auto it = std::find_if(list_.begin(), list_.end(), [&](TColumnEh* c) { return c->Index() > Column->Index(); });
    list_.insert(it, Column);
}

void TDBGridEhSelectionCols::SelectionCols_Remove(TColumnEh* Column) {
    list_.erase(std::remove(list_.begin(), list_.end(), Column), list_.end());
}

void TDBGridEhSelectionCols::SelectionCols_Invalidate(TColumnEh* Column) {
    if (grid_->HandleAllocated()) grid_->InvalidateCol(grid_->DataToRawColumn(Column->Index()));
}

// Called after columns were added or removed one by one: removing the last one ends the column
// selection.
void TDBGridEhSelectionCols::SelectionCols_SetType() {
    grid_->Selection()->SetSelectionType(list_.empty() ? gstNon : gstColumns);
}

// Forgets the anchor and the Shift run along with the list. The selection type is left alone, so
// the caller has to set it. Columns are invalidated while the list can still name them.
void TDBGridEhSelectionCols::Clear() {
    for (TColumnEh* column : list_) SelectionCols_Invalidate(column);
    list_.clear();
    shiftRun_.clear();
    anchor_ = nullptr;
    shift_ = nullptr;
}

// Selects Column, next to the others if Keep is set, and makes it the anchor for a following
// SelectShift. The old run is dropped, so its columns count as plainly selected and are not undone
// by the next run.
void TDBGridEhSelectionCols::Select(TColumnEh* Column, bool Keep) {
    TDBGridEhSelection* selection = grid_->Selection();
    if (selection->SelectionType() != gstColumns && selection->SelectionType() != gstNon) selection->Clear();
    if (!Keep) Clear();
    if (IndexOf(Column) < 0) Add(Column);
    SelectionCols_Invalidate(Column);
    anchor_ = shift_ = Column;
    selection->SetSelectionType(gstColumns);
    shiftRun_.clear();
}

void TDBGridEhSelectionCols::InvertSelect(TColumnEh* Column) {
    TDBGridEhSelection* selection = grid_->Selection();
    if (selection->SelectionType() != gstColumns && selection->SelectionType() != gstNon) selection->Clear();
    if (IndexOf(Column) >= 0)
        SelectionCols_Remove(Column);
    else
        Add(Column);
    SelectionCols_Invalidate(Column);
    // The column becomes the anchor even if it has just been deselected. SelectShift reads its
    // state, so a run that starts from a deselected anchor deselects columns too.
    anchor_ = shift_ = Column;
    SelectionCols_SetType();
    shiftRun_.clear();
}

// Extends or shrinks the run between the fixed anchor and Column, starting from shift_, the column
// reached last time. Only the stretch between the old and the new end is walked.
void TDBGridEhSelectionCols::SelectShift(TColumnEh* Column) {
    TDBGridEhSelection* selection = grid_->Selection();
    if (selection->SelectionType() != gstColumns && selection->SelectionType() != gstNon) selection->Clear();
    // Without an anchor there is no run to extend, so the column is added to what is selected and
    // becomes the anchor.
    if (!anchor_) {
        Select(Column, true);
        shift_ = Column;
        SelectionCols_SetType();
        return;
    }
    const int a = anchor_->Index(), s = shift_ ? shift_->Index() : a, n = Column->Index();
    // The walk from the last reached column to the new one: extend adds (or removes) columns, revert undoes what
    // this run did; crossing the anchor turns a revert into an extend.
    int from = n, to = n, step = 1, switchAt = -1;
    bool extend = true;
    if (a < s && s < n) {
        from = s, to = n, step = 1;
    } else if (a < s && n < s) {
        // Moving back towards the anchor undoes columns. With anchor 2, last column 6 and new
        // column 4, the walk covers 6 and 5, and 4 stays in. With new column 0 it undoes 6 to 3,
        // switches at 2 and then extends over 1 and 0.
        from = s, step = -1, extend = false;
        if (n < a)
            switchAt = a, to = n;
        else
            to = n + 1;
    } else if (s < a && n < s) {
        from = s, to = n, step = -1;
    } else if (s < a && s < n) {
        // The mirror case: with anchor 6, last column 2 and new column 4, columns 2 and 3 are
        // undone and 4 stays.
        from = s, step = 1, extend = false;
        if (n > a)
            switchAt = a, to = n;
        else
            to = n - 1;
    } else if (s == a) {
        from = a, to = n, step = n < a ? -1 : 1;
    }
    // The anchor's own state decides what the run does: a selected anchor makes it add columns, a
    // deselected one makes it remove them.
    const bool selecting = IndexOf(anchor_) >= 0;
    TDBGridColumnsEh* columns = grid_->Columns();
    for (int i = from; step > 0 ? i <= to : i >= to; i += step) {
        // The switch comes before the column is handled, so the anchor itself falls under extend,
        // where it is already in the wanted state and is skipped.
        if (i == switchAt) extend = !extend;
        if (i < 0 || i >= columns->Count()) continue;
        TColumnEh* column = columns->GetColumn(i);
        const bool listed = IndexOf(column) >= 0;
        if (extend) {
            // Hidden columns are passed over, so a run does not select something the user cannot
            // see.
            if (selecting && !listed && column->Visible()) {
                Add(column);
            } else if (!selecting && listed && column != anchor_) {
                SelectionCols_Remove(column);
            } else {
                continue;
            }
            // Only columns this run really changed are recorded. With 2 as anchor and 4 selected
            // earlier, a run to 6 records 3, 5 and 6; going back to 2 undoes those and leaves 4
            // selected.
            shiftRun_.push_back(column);
            SelectionCols_Invalidate(column);
        } else {
            auto run = std::find(shiftRun_.begin(), shiftRun_.end(), column);
            if (run == shiftRun_.end()) continue;
            if (selecting && listed && column != anchor_)
                SelectionCols_Remove(column);
            else if (!selecting && !listed && column->Visible())
                Add(column);
            // The entry goes even if the column's state needed no change, so that a later extend
            // can record it afresh.
            shiftRun_.erase(run);
            SelectionCols_Invalidate(column);
        }
    }
    shift_ = Column;
    SelectionCols_SetType();
}

// Brings the list in line with the grid's present columns. Stored pointers are only compared with
// those, not followed, because a removed column may no longer exist.
void TDBGridEhSelectionCols::Refresh() {
    TDBGridColumnsEh* columns = grid_->Columns();
    auto known = [&](TColumnEh* c) {
        for (int i = 0; i < columns->Count(); ++i)
            if (columns->GetColumn(i) == c) return true;
        return false;
    };
    list_.erase(std::remove_if(list_.begin(), list_.end(), [&](TColumnEh* c) { return !known(c); }), list_.end());
    shiftRun_.erase(std::remove_if(shiftRun_.begin(), shiftRun_.end(), [&](TColumnEh* c) { return !known(c); }),
                    shiftRun_.end());
    // The anchor is checked before shift_, which falls back to it; in the other order shift_ could
    // take over a pointer that is about to be dropped.
    if (anchor_ && !known(anchor_)) anchor_ = nullptr;
    if (shift_ && !known(shift_)) shift_ = anchor_;
    // Sorting waits until unknown columns are gone, since it reads each column's index. It is
    // needed because columns may have been moved since Add placed them.
    std::stable_sort(list_.begin(), list_.end(), [](TColumnEh* x, TColumnEh* y) { return x->Index() < y->Index(); });
}

// The result spans from the lowest to the highest selected column and includes gaps: columns 1 and
// 4 give 1 to 4. Bottom is the row count, one past the last row, so it needs limiting before use.
TGridRect TDBGridEhSelectionCols::SelectionToGridRect() {
    if (list_.empty()) return TGridRect{-1, -1, -1, -1};
    int low = list_.front()->Index(), high = low;
    for (TColumnEh* column : list_) {
        low = std::min(low, column->Index());
        high = std::max(high, column->Index());
    }
    return TGridRect{grid_->DataToRawColumn(low), 0, grid_->DataToRawColumn(high), grid_->RowCount()};
}

// ---- the grid's side ------------------------------------------------------------------------------------------------

bool TCustomDBGridEh::CellIsMultiSelected(int ACol, int ARow, int DataCol, const db::TBookmarkStr& Bookmark) {
    const TDBGridEhSelectionType type = selection_->SelectionType();
    if (type == gstAll) return true;
    // Cells outside the data area answer to one type each: those left of it show selected records,
    // and those above or below it show selected columns. Only cells inside ask the selection
    // object itself.
    const TGridRect box = DataBox();
    if (ACol < box.Left)
        return ARow >= box.Top && ARow <= box.Bottom && type == gstRecordBookmarks && !Bookmark.empty() &&
               bookmarks_->IndexOf(Bookmark) >= 0;
    if (ARow < box.Top || ARow > box.Bottom)
        return type == gstColumns && DataCol >= 0 && DataCol < columns_->Count() &&
               selection_->Columns()->IndexOf(columns_->GetColumn(DataCol)) >= 0;
    return selection_->DataCellSelected(DataCol, Bookmark);
}

void TCustomDBGridEh::InvalidateGridRect(const TGridRect& Rect) {
    if (!HandleAllocated()) return;
    const gdi::TRect r = ShownRect(BoxRect(Rect.Left, Rect.Top, Rect.Right, Rect.Bottom));
    if (!gdi::IsRectEmpty(r)) wm::InvalidateRect(Handle(), &r, false);
}

// Repaints the selection when its active state changes. The current row is repainted in each case,
// even with nothing selected, and the new state is stored last.
void TCustomDBGridEh::SelectionActiveChanged() {
    switch (selection_->SelectionType()) {
    case gstAll: Invalidate(); break;
    case gstNon: break;
    default: {
        TGridRect rect = selection_->SelectionToGridRect();
        if (rect.Left >= 0) {
            // Column selections report the row count as their bottom, so both ends are brought
            // down to the last valid index before the cells are turned into a rectangle.
            rect.Right = std::min(rect.Right, ColCount() - 1);
            rect.Bottom = std::min(rect.Bottom, RowCount() - 1);
            InvalidateGridRect(rect);
        }
        break;
    }
    }
    InvalidateGridRow(Row());
    selectionActive_ = IsSelectionActive();
}

bool TCustomDBGridEh::CheckCopyAction() {
    return dataLink_->Active() && selection_->SelectionType() != gstNon;
}

bool TCustomDBGridEh::CheckPasteAction() {
    if (!dataLink_->Active() || readOnly_) return false;
    db::TDataSet* dataSet = dataLink_->DataSet();
    if (!dataSet->CanModify()) return false;
    if (!Clipboard()->HasFormat(wm::RegisterClipboardFormat("VCLDBIF")) && !Clipboard()->HasFormat(wm::CF_TEXT))
        return false;
    // A record that is still being inserted can take pasted data even when updates are not
    // allowed, because no existing record is changed.
    return dataSet->State() == db::dsInsert || AllowedOperations.Contains(alopUpdateEh);
}

bool TCustomDBGridEh::CheckCutAction() {
    return CheckCopyAction() && CheckDeleteAction();
}

// An empty dataset offers nothing to select, and the grid must permit the gstAll type.
bool TCustomDBGridEh::CheckSelectAllAction() {
    return dataLink_->Active() && !dataLink_->DataSet()->IsEmpty() && allowedSelections_.Contains(gstAll);
}

bool TCustomDBGridEh::CheckDeleteAction() {
    if (!dataLink_->Active() || readOnly_) return false;
    db::TDataSet* dataSet = dataLink_->DataSet();
    if (dataSet->IsEmpty() || !dataSet->CanModify()) return false;
    // The permission depends on what deleting means for the type: selected records, or all of
    // them, are removed, which needs the delete right. With no selection there is nothing to
    // delete.
    switch (selection_->SelectionType()) {
    case gstRecordBookmarks:
    case gstAll: return AllowedOperations.Contains(alopDeleteEh);
    case gstRectangle:
    case gstColumns: return AllowedOperations.Contains(alopUpdateEh); // these clear cells
    default: return false;
    }
}

namespace {

// The edit-action rows: the action's class, the EditActions member it needs, its enabled test and what it runs.
struct Selection_ActionRow {
    bool (*IsClass)(TBasicAction*);
    TDBGridEhEditAction Needs;
    bool (TCustomDBGridEh::*Check)();
    void (*Run)(TCustomDBGridEh*);
};

// The cast also accepts classes derived from T, so a specialised copy action still matches the
// copy row.
template <class T> bool Selection_IsAction(TBasicAction* Action) {
    return dynamic_cast<T*>(Action) != nullptr;
}

// ExecuteAction and UpdateAction both walk this table, so an action is enabled by the same check
// that later guards its run. A new edit action needs one row here and no change in either method.
const Selection_ActionRow kSelection_ActionRows[] = {
    {&Selection_IsAction<TEditCopy>, geaCopyEh, &TCustomDBGridEh::CheckCopyAction,
     [](TCustomDBGridEh* g) { DBGridEh_DoCopyAction(g, false); }},
    {&Selection_IsAction<TEditPaste>, geaPasteEh, &TCustomDBGridEh::CheckPasteAction,
     [](TCustomDBGridEh* g) { DBGridEh_DoPasteAction(g, false); }},
    {&Selection_IsAction<TEditCut>, geaCutEh, &TCustomDBGridEh::CheckCutAction,
     [](TCustomDBGridEh* g) { DBGridEh_DoCutAction(g, false); }},
    {&Selection_IsAction<TEditSelectAll>, geaSelectAllEh, &TCustomDBGridEh::CheckSelectAllAction,
     [](TCustomDBGridEh* g) { g->Selection()->SelectAll(); }},
    {&Selection_IsAction<TEditDelete>, geaDeleteEh, &TCustomDBGridEh::CheckDeleteAction,
     [](TCustomDBGridEh* g) { DBGridEh_DoDeleteAction(g, false); }},
};

} // namespace

// A dataset action goes to the dataset of the grid's source first, focused or not; the edit actions need the focus.
bool TCustomDBGridEh::ExecuteAction(TBasicAction* Action) {
    if (dataLink_->ExecuteAction(Action)) return true;
    if (!Focused()) return false;
    for (const Selection_ActionRow& row : kSelection_ActionRows) {
        // The check is made again at execution, since the selection or dataset may have changed
        // after the action was enabled. If it fails, nothing runs and the action is reported as
        // not handled.
        if (!row.IsClass(Action) || !EditActions.Contains(row.Needs) || !(this->*row.Check)()) continue;
        row.Run(this);
        return true;
    }
    return false;
}

bool TCustomDBGridEh::UpdateAction(TBasicAction* Action) {
    if (dataLink_->UpdateAction(Action)) return true;
    if (!Focused()) return false;
    for (const Selection_ActionRow& row : kSelection_ActionRows) {
        if (!row.IsClass(Action) || !EditActions.Contains(row.Needs)) continue;
        // A failed check disables the action, and the method still returns true because its state
        // has been settled here. Only a TCustomAction can be enabled or disabled; another kind
        // counts as handled without a change.
        if (auto* action = dynamic_cast<TCustomAction*>(Action)) action->SetEnabled((this->*row.Check)());
        return true;
    }
    return false;
}
