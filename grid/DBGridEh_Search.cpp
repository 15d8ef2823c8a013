// The grid's in-place (incremental) search: the collected search text, the walk to the first record whose text in
// the current column starts with it, and the time-out that ends a search started by typing. The keys that start,
// extend and end a search are the grid's key handling; the find dialog is DBGridEhFindDlgs.h.
#include "grid/DBGridEh.h"

#include "platform/rtl/SysUtils.h"
#include "platform/wm/Queue.h"

namespace {

// The first Length characters of a text (counted in bytes of the search text: both are UTF-8).
std::string Search_Prefix(const std::string& Text, size_t Length) {
    return Text.substr(0, std::min(Length, Text.size()));
}

} // namespace

bool TCustomDBGridEh::InplaceEditorVisible() {
    return InplaceEditor() && InplaceEditor()->Visible();
}

void TCustomDBGridEh::StartInplaceSearch(const std::string& Text, int TimeOut, TInpsDirectionEh Direction) {
    if (!dataLink_->Active()) return;
    const int dataCol = SelectedIndex();
    TColumnEh* column = dataCol >= 0 && dataCol < columns_->Count() ? columns_->GetColumn(dataCol) : nullptr;
    std::string s = searchText_ + Text;
    const std::string oldText = searchText_;
    bool found = false;
    if (!s.empty() && column) {
        db::TDataSet* dataSet = dataLink_->DataSet();
        std::string prefix = Search_Prefix(column->DisplayText(), s.size());
        if (Direction == inpsFromFirstEh && rtl::SameText(prefix, s)) {
            // The current record matches: the search text takes the record's case.
            s = prefix;
            found = true;
        } else {
            dataSet->DisableControls();
            try {
                SaveBookmark();
                if (Direction == inpsFromFirstEh)
                    dataSet->First();
                else if (Direction == inpsToPriorEh)
                    dataSet->Prior();
                else
                    dataSet->Next();
                while (Direction == inpsToPriorEh ? !dataSet->Bof() : !dataSet->Eof()) {
                    prefix = Search_Prefix(column->DisplayText(), s.size());
                    if (rtl::SameText(prefix, s)) {
                        s = prefix;
                        found = true;
                        break;
                    }
                    if (Direction == inpsToPriorEh)
                        dataSet->Prior();
                    else
                        dataSet->Next();
                }
                if (!found) RestoreBookmark();
            } catch (...) {
                searchScrolling_ = true;
                dataSet->EnableControls();
                searchScrolling_ = false;
                throw;
            }
            searchScrolling_ = true;
            dataSet->EnableControls();
            searchScrolling_ = false;
        }
    }
    HideEditor();
    inSearch_ = true;
    searchText_ = found ? s : oldText;
    InvalidateGridRow(Row());
    searchTimeOut_ = TimeOut;
    StartInplaceSearchTimer();
}

void TCustomDBGridEh::StopInplaceSearch() {
    StopInplaceSearchTimer();
    const bool was = inSearch_;
    inSearch_ = false;
    searchText_.clear();
    if (was) InvalidateGridRow(Row());
    if (options_.Contains(dgAlwaysShowEditor) && CanEditShow()) ShowEditor();
}

void TCustomDBGridEh::StartInplaceSearchTimer() {
    StopInplaceSearchTimer();
    if (searchTimeOut_ < 0 || !HandleAllocated()) return;
    wm::SetTimer(Handle(), kInplaceSearchTimer, static_cast<unsigned>(searchTimeOut_));
    searchTimerActive_ = true;
}

void TCustomDBGridEh::StopInplaceSearchTimer() {
    if (!searchTimerActive_) return;
    if (HandleAllocated()) wm::KillTimer(Handle(), kInplaceSearchTimer);
    searchTimerActive_ = false;
}

void TCustomDBGridEh::InplaceSearchBackspace() {
    if (searchText_.empty()) return;
    size_t n = searchText_.size() - 1;
    while (n > 0 && (static_cast<unsigned char>(searchText_[n]) & 0xC0) == 0x80) --n;
    searchText_.resize(n);
    InvalidateGridRow(Row());
    StartInplaceSearchTimer();
}
