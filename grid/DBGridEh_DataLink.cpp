// The grid's data link with its field map and the sorted list of selected record bookmarks (see DBGridEh.h).
// Not here: the selection object that reads the list (DBGridEh_Selection.cpp).
#include "grid/DBGridEh.h"

#include "grid/GridConsts.h"

#include <algorithm>

using namespace vcl;

// ---- TGridDataLinkEh -----------------------------------------------------------------------------------------------

TGridDataLinkEh::~TGridDataLinkEh() {
    ClearMapping();
}

// Appends one map entry per call, so call order is column order. A column without a field still
// gets an entry, which keeps the later columns at their own positions.
bool TGridDataLinkEh::AddMapping(const std::string& FieldName) {
    if (fieldCount_ >= kMaxMapSize) RaiseGridOperationError(gridmsg::SGridTooManyColumns);
    db::TDataSet* dataSet = DataSet();
    db::TField* field = nullptr;
    // With SparseMap an unknown name yields null and the column stays unbound; without it
    // FieldByName raises, and the map is still unchanged at that point.
    if (dataSet) field = SparseMap ? dataSet->FindField(FieldName) : dataSet->FieldByName(FieldName);
    if (fieldCount_ == static_cast<int>(fieldMap_.capacity())) {
        // Capacity starts at 8 and doubles, so the ninth mapping reserves 16; the reserve is
        // capped at kMaxMapSize, which the check at the top keeps above fieldCount_.
        int64_t capacity = fieldMap_.capacity() == 0 ? 8 : static_cast<int64_t>(fieldMap_.capacity()) * 2;
        if (capacity < fieldCount_ + 1) capacity = fieldCount_ + 1;
        fieldMap_.reserve(static_cast<size_t>(std::min<int64_t>(capacity, kMaxMapSize)));
    }
    if (field) {
        fieldMap_.push_back(field->Index());
        // The map keeps only the index, but the grid asks to be told when the field object is
        // destroyed.
        if (grid_) field->FreeNotification(grid_);
    } else {
        fieldMap_.push_back(-1);
    }
    ++fieldCount_;
    return true;
}

void TGridDataLinkEh::ClearMapping() {
    fieldMap_.clear();
    fieldMap_.shrink_to_fit();
    fieldCount_ = 0;
}

// Answers -1 both for a column outside the map and for one mapped without a field, so callers need
// a single test.
int TGridDataLinkEh::GetMappedIndex(int ColIndex) const {
    if (ColIndex < 0 || ColIndex >= fieldCount_) return -1;
    return fieldMap_[static_cast<size_t>(ColIndex)];
}

db::TField* TGridDataLinkEh::Fields(int I) const {
    const int index = GetMappedIndex(I);
    db::TDataSet* dataSet = DataSet();
    // The stored index dates from the mapping, so it is checked against the data set's present
    // field count before use.
    if (index < 0 || !dataSet || index >= dataSet->FieldCount()) return nullptr;
    return dataSet->Fields(index);
}

// Without a data set the answer is true. In a sparse map a single unbound column is enough to make
// it false.
bool TGridDataLinkEh::DefaultFields() const {
    db::TDataSet* dataSet = DataSet();
    if (!dataSet) return true;
    if (!dataSet->DefaultFields()) return false;
    if (SparseMap)
        for (int i = 0; i < fieldCount_; ++i)
            if (fieldMap_[static_cast<size_t>(i)] < 0) return false;
    return true;
}

// Works in two stages: with a pending edit only that edit is dropped, by having the grid take the
// record's values again through RecordChanged, which also clears modified_. A second call then
// finds nothing pending and cancels the record itself.
void TGridDataLinkEh::Reset() {
    if (modified_)
        RecordChanged(nullptr);
    else if (db::TDataSet* dataSet = DataSet())
        dataSet->Cancel();
}

void TGridDataLinkEh::ActiveChanged() {
    if (grid_) grid_->LinkActive(Active());
    modified_ = false;
}

void TGridDataLinkEh::DataSetChanged() {
    if (grid_) grid_->DataChanged();
    modified_ = false;
}

void TGridDataLinkEh::DataSetScrolled(int Distance) {
    if (grid_) grid_->Scroll(Distance);
}

// The grid asks for the focus as a mouse press does; the request is handled only when the focus came, so a grid that
// takes none (AcquireFocusEnabled off, a drop-down list) leaves it to the other controls of the field.
void TGridDataLinkEh::FocusControl(db::TField** Field) {
    if (!grid_ || !Field || !*Field) return;
    grid_->SetSelectedField(*Field);
    // Setting the selected field may not take effect, so it is read back before the focus is
    // requested. Clearing *Field afterwards marks the request as handled.
    if (grid_->SelectedField() != *Field || !grid_->AcquireFocus() || !grid_->FocusInGrid()) return;
    *Field = nullptr;
    grid_->ShowEditor();
}

void TGridDataLinkEh::EditingChanged() {
    if (grid_) grid_->EditingChanged();
}

void TGridDataLinkEh::LayoutChanged() {
    // The former flag value is put back rather than false, so a nested call does not end the outer
    // call's mark early. It is restored on an exception too.
    const bool saved = grid_ ? grid_->layoutFromDataLink_ : false;
    if (grid_) {
        grid_->layoutFromDataLink_ = true;
        try {
            grid_->LayoutChanged();
        } catch (...) {
            grid_->layoutFromDataLink_ = saved;
            throw;
        }
        grid_->layoutFromDataLink_ = saved;
    }
    db::TDataLink::LayoutChanged();
}

void TGridDataLinkEh::RecordChanged(db::TField* Field) {
    if (grid_) grid_->RecordChanged(Field);
    modified_ = false;
}

void TGridDataLinkEh::UpdateData() {
    // A call that arrives while the grid is still writing its text returns at once, which prevents
    // recursion. modified_ is cleared only after the grid's update has succeeded.
    if (inUpdateData_) return;
    inUpdateData_ = true;
    try {
        if (modified_ && grid_) grid_->UpdateData();
    } catch (...) {
        // A text the field refused stays pending: leaving the record asks the field again instead of posting the
        // record without it. Escape (Reset) or a new record clears it.
        inUpdateData_ = false;
        throw;
    }
    inUpdateData_ = false;
    modified_ = false;
}

// ---- TBookmarkListEh -----------------------------------------------------------------------------------------------

TBookmarkListEh::TBookmarkListEh(TCustomDBGridEh* AGrid) : grid_(AGrid) {}

TBookmarkListEh::~TBookmarkListEh() = default;

db::TDataSet* TBookmarkListEh::DataSet() const {
    return grid_->DataLink()->DataSet();
}

// Every change of the list empties the search cache.
void TBookmarkListEh::Bookmarks_Changed() {
    // The index of -1 is what marks the cache as empty; a cleared key alone would match a search
    // for an empty bookmark.
    cacheKey_.clear();
    cacheIndex_ = -1;
}

// The returned reference points into the list and holds only until the list next changes.
const db::TBookmarkStr& TBookmarkListEh::Items(int Index) const {
    if (Index < 0 || Index >= Count()) throw rtl::EListError(rtl::Format(rtl::msg::SListIndexError, Index));
    return list_[static_cast<size_t>(Index)];
}

// Raises an error when the link is closed, and so do CurrentRowSelected and SetCurrentRowSelected,
// which start from it.
db::TBookmarkStr TBookmarkListEh::CurrentRow() const {
    if (!linkActive_ || !grid_->DataLink()->Active()) RaiseGridOperationError(gridmsg::SDataSetClosed);
    return DataSet()->Bookmark();
}

bool TBookmarkListEh::CurrentRowSelected() const {
    int index = 0;
    return Find(CurrentRow(), index);
}

void TBookmarkListEh::SetCurrentRowSelected(bool Value) {
    const db::TBookmarkStr current = CurrentRow();
    int index = 0;
    // Find also gives the place where a missing bookmark belongs, so inserting there keeps the
    // list sorted and free of duplicates. Nothing happens if the row is already in the wanted
    // state.
    if (current.empty() || Find(current, index) == Value) return;
    if (Value)
        list_.insert(list_.begin() + index, current);
    else
        list_.erase(list_.begin() + index);
    Bookmarks_Changed();
    grid_->InvalidateGridRow(grid_->Row());
    TDBGridEhSelection* selection = grid_->Selection();
    if (selection->SelectionType() != gstRecordBookmarks && !list_.empty()) {
        // Another kind of selection (a rectangle, columns) gives way to the records.
        if (selection->SelectionType() != gstNon) selection->Clear();
        selection->SetSelectionType(gstRecordBookmarks);
    }
    selection->UpdateState();
}

int TBookmarkListEh::Compare(const db::TBookmarkStr& Item1, const db::TBookmarkStr& Item2) const {
    return DataSet()->CompareBookmarks(Item1, Item2);
}

// Binary search through the data set's own comparison. Index is set on a miss too, to the
// insertion point: with 10 and 30 in the list, 20 gives false and Index 1, and 40 gives Index 2.
bool TBookmarkListEh::Find(const db::TBookmarkStr& Item, int& Index) const {
    LastFindCached = false;
    // Misses are cached as well as hits, so any change of list_ must be followed by
    // Bookmarks_Changed, or an outdated position would be returned.
    if (cacheIndex_ >= 0 && Item == cacheKey_) {
        LastFindCached = true;
        Index = cacheIndex_;
        return cacheFind_;
    }
    bool found = false;
    int low = 0, high = Count() - 1;
    while (low <= high) {
        const int middle = (low + high) / 2;
        const int c = Compare(list_[static_cast<size_t>(middle)], Item);
        if (c < 0) {
            low = middle + 1;
        } else {
            high = middle - 1;
            if (c == 0) {
                found = true;
                // With high now below middle, setting low to middle ends the loop and leaves the
                // match's position in low.
                low = middle;
            }
        }
    }
    Index = low;
    cacheKey_ = Item;
    cacheIndex_ = low;
    cacheFind_ = found;
    return found;
}

int TBookmarkListEh::IndexOf(const db::TBookmarkStr& Item) const {
    int index = -1;
    // Find overwrites index even on a miss, so its result decides, not the index.
    return Find(Item, index) ? index : -1;
}

void TBookmarkListEh::Clear() {
    if (list_.empty()) return;
    list_.clear();
    Bookmarks_Changed();
    grid_->Selection()->UpdateState();
    grid_->Invalidate();
}

// Bookmarks do not outlive a change of the link's state, so the list is emptied on opening and
// closing alike. Clear returns early on an empty list, hence the separate UpdateState.
void TBookmarkListEh::LinkActive(bool Value) {
    Clear();
    grid_->Selection()->UpdateState();
    linkActive_ = Value;
}

void TBookmarkListEh::Delete() {
    db::TDataSet* dataSet = DataSet();
    if (!dataSet) return;
    dataSet->DisableControls();
    try {
        // Runs from the end so that erasing does not shift the entries still to come. A bookmark
        // leaves the list only after its record is deleted: if the second of three deletions
        // fails, the first two bookmarks remain.
        for (int i = Count() - 1; i >= 0; --i) {
            dataSet->GotoBookmark(list_[static_cast<size_t>(i)]);
            dataSet->Delete();
            list_.erase(list_.begin() + i);
            Bookmarks_Changed();
        }
    } catch (...) {
        dataSet->EnableControls();
        grid_->Selection()->UpdateState();
        throw;
    }
    dataSet->EnableControls();
    grid_->Selection()->UpdateState();
}

// Drops the bookmarks whose records no longer exist and tells whether any were dropped.
bool TBookmarkListEh::Refresh() {
    db::TDataSet* dataSet = DataSet();
    bool removed = false;
    if (!dataSet) return false;
    try {
        // Settles a pending edit or insert first; this may raise, and the handler below then still
        // updates the selection state.
        dataSet->CheckBrowseMode();
        for (int i = Count() - 1; i >= 0; --i)
            if (!dataSet->BookmarkValid(list_[static_cast<size_t>(i)])) {
                list_.erase(list_.begin() + i);
                Bookmarks_Changed();
                removed = true;
            }
    } catch (...) {
        grid_->Selection()->UpdateState();
        dataSet->UpdateCursorPos();
        if (removed) grid_->Invalidate();
        throw;
    }
    grid_->Selection()->UpdateState();
    // Checking bookmarks can move the underlying cursor, so it is brought back to the active
    // record.
    dataSet->UpdateCursorPos();
    if (removed) grid_->Invalidate();
    return removed;
}

void TBookmarkListEh::SelectAll() {
    // A closed link is ignored silently here, whereas CurrentRow would raise.
    if (!linkActive_ || !grid_->DataLink()->Active()) return;
    db::TDataSet* dataSet = DataSet();
    dataSet->DisableControls();
    // The loop walks the whole data set, so the position is remembered and restored if its
    // bookmark is still valid. Rows already selected stay as they are.
    const db::TBookmarkStr saved = dataSet->Bookmark();
    try {
        for (dataSet->First(); !dataSet->Eof(); dataSet->Next()) SetCurrentRowSelected(true);
        if (!saved.empty() && dataSet->BookmarkValid(saved)) dataSet->GotoBookmark(saved);
    } catch (...) {
        dataSet->EnableControls();
        throw;
    }
    dataSet->EnableControls();
}

// Gives the grid rows from the first to the last selected record in view, across all columns.
// Unselected rows between them are included, selected records out of view are not counted, and all
// four sides are -1 if there is nothing to show.
TGridRect TBookmarkListEh::SelectionToGridRect() {
    TGridRect rect{-1, -1, -1, -1};
    TGridDataLinkEh* link = grid_->DataLink();
    if (!link->Active() || list_.empty()) return rect;
    db::TDataSet* dataSet = DataSet();
    int first = -1, last = -1;
    if (grid_->MemTableSupport()) {
        // One row per record: the rows in view are read straight by their record numbers.
        const int offset = grid_->TopDataOffset();
        const int top = std::max(0, grid_->TopRow() - offset);
        // Record rows exclude the offset above the data. With offset 1, TopRow 5, 10 visible rows
        // and RowCount 13, top is 4 and end is min(15, 12), so rows 4 to 11 are read.
        const int end = std::min(top + grid_->VisibleDataRowCount() + 1, grid_->RowCount() - offset);
        for (int r = top; r < end; ++r) {
            grid_->InstantReadRecordEnter(r);
            db::TBookmarkStr mark;
            try {
                mark = dataSet->Bookmark();
            } catch (...) {
                // Each Enter needs its Leave, even when reading the bookmark fails, or the data
                // set would stay on the row being read.
                grid_->InstantReadRecordLeave();
                throw;
            }
            grid_->InstantReadRecordLeave();
            int index = 0;
            if (Find(mark, index)) {
                if (first < 0) first = r;
                last = r;
            }
        }
        if (first < 0) return rect;
        rect.Left = 0;
        rect.Right = grid_->ColCount() - 1;
        rect.Top = first + offset;
        rect.Bottom = last + offset;
        return rect;
    }
    // Changing the link's active record selects which buffered record the data set reads, without
    // scrolling. The old value must return on every path, or later reads would come from the wrong
    // row.
    const int saved = link->ActiveRecord();
    try {
        for (int i = 0; i < link->RecordCount(); ++i) {
            link->SetActiveRecord(i);
            int index = 0;
            if (Find(dataSet->Bookmark(), index)) {
                if (first < 0) first = i;
                last = i;
            }
        }
    } catch (...) {
        link->SetActiveRecord(saved);
        throw;
    }
    link->SetActiveRecord(saved);
    if (first < 0) return rect;
    rect.Left = 0;
    rect.Right = grid_->ColCount() - 1;
    // Buffer positions become grid rows by adding the offset: records 2 and 5 with offset 1 give
    // Top 3 and Bottom 6.
    rect.Top = first + grid_->TopDataOffset();
    rect.Bottom = last + grid_->TopDataOffset();
    return rect;
}
