// TLMDBookmarkList and TLMDBookmarkCont (LMDBookmarkCont.h).
#include "controls/LMDBookmarkCont.h"

#include <algorithm>

using namespace vcl;

// ---- the list -------------------------------------------------------------------------------------------------------

std::optional<db::TBookmarkStr> TLMDBookmarkList::GetBookmark(int Index) const {
    // The negative test matters because the container's index is -1 until written. The loops below
    // dereference the result directly, which is valid only because they stay under Count().
    if (Index < 0 || Index >= Count()) return std::nullopt;
    return items_[Index];
}

void TLMDBookmarkList::PutBookmark(int Index, const db::TBookmarkStr& Bookmark) {
    if (Index >= 0 && Index < Count()) items_[Index] = Bookmark;
}

void TLMDBookmarkList::AddBookmark(const db::TBookmarkStr& Bookmark) {
    // The framework told the main window of every new bookmark; nothing here listens for it.
    items_.push_back(Bookmark);
}

void TLMDBookmarkList::Delete(int Index) {
    if (Index >= 0 && Index < Count()) items_.erase(items_.begin() + Index);
}

// ---- the container --------------------------------------------------------------------------------------------------

TLMDBookmarkCont::TLMDBookmarkCont(TComponent* AOwner)
    : TLMDCustomComponent(AOwner), list_(new TLMDBookmarkList), link_(new db::TFieldDataLink) {}

TLMDBookmarkCont::~TLMDBookmarkCont() {
    // Goes through RemoveAt rather than DeleteBookmark, so OnAfterDelete handlers are not called
    // during destruction.
    if (DataSource())
        while (list_->Count() > 0) RemoveAt(0);
    link_->SetDataSource(nullptr);
}

void TLMDBookmarkCont::DescribeClass(TClassBuilder& p) {
    p.Prop("Count", &TLMDBookmarkCont::GetCount, nullptr);
    // The defaults here, -1 and true for UniqueBookmarks, repeat the field initialisers in the
    // header and have to change together with them.
    p.Prop("Bookmark", &TLMDBookmarkCont::Bookmark, &TLMDBookmarkCont::SetBookmark).Default(-1);
    p.Prop("DataSource", &TLMDBookmarkCont::DataSource, &TLMDBookmarkCont::SetDataSource);
    p.Prop("UniqueBookmarks", &TLMDBookmarkCont::UniqueBookmarks, &TLMDBookmarkCont::SetUniqueBookmarks).Default(true);
    p.Prop("OnAfterGoto", &TLMDBookmarkCont::OnAfterGoto);
    p.Prop("OnAfterAdd", &TLMDBookmarkCont::OnAfterAdd);
    p.Prop("OnAfterDelete", &TLMDBookmarkCont::OnAfterDelete);
}

db::TDataSet* TLMDBookmarkCont::DataSet() const {
    return link_->DataSet();
}

int TLMDBookmarkCont::GetCount() const {
    // Only the reported number drops to 0 without a data source; the list keeps its entries, so
    // code that walks the entries uses list_->Count().
    return DataSource() ? list_->Count() : 0;
}

void TLMDBookmarkCont::SetBookmark(int Value) {
    // The lower limit is applied last, so an empty list gives max(-1, 0) = 0. With three entries,
    // 7 becomes 2 and -5 becomes 0; a write therefore never brings back -1.
    bookmark_ = std::max(std::min(Value, GetCount() - 1), 0);
}

void TLMDBookmarkCont::SetDataSource(db::TDataSource* Value) {
    if (DataSource() == Value) return;
    // The free notification moves along with the link: the old source no longer reports its end to
    // this component, and the new one does, which Notification relies on.
    if (DataSource()) DataSource()->RemoveFreeNotification(this);
    link_->SetDataSource(Value);
    if (Value) Value->FreeNotification(this);
}

void TLMDBookmarkCont::Notification(TComponent* AComponent, TOperation Operation) {
    TLMDCustomComponent::Notification(AComponent, Operation);
    // Clears the link while the source is being removed, so that no pointer to a destroyed data
    // source stays behind.
    if (Operation == opRemove && AComponent == DataSource()) link_->SetDataSource(nullptr);
}

void TLMDBookmarkCont::SetUniqueBookmarks(bool Value) {
    if (uniqueBookmarks_ == Value) return;
    uniqueBookmarks_ = Value;
    db::TDataSet* data = DataSet();
    if (!Value || list_->Count() <= 1 || !data) return;
    // The inner loop runs backwards, so a deletion shifts only entries already compared with entry
    // i. The earliest copy stays: A, B, A, B loses index 2 for i = 0, then index 2 again for i =
    // 1, leaving A, B.
    for (int i = 0; i < list_->Count(); ++i)
        for (int j = list_->Count() - 1; j > i; --j)
            if (data->CompareBookmarks(*list_->GetBookmark(i), *list_->GetBookmark(j)) == 0) list_->Delete(j);
}

void TLMDBookmarkCont::AddBookmark() {
    db::TDataSet* data = DataSet();
    if (!DataSource() || !data) return;
    const db::TBookmarkStr current = data->GetBookmark();
    // Equality is decided by the dataset's CompareBookmarks, as in IsBookmarked, not by comparing
    // the stored strings here. A duplicate returns before OnAfterAdd.
    if (uniqueBookmarks_)
        for (int i = 0; i < list_->Count(); ++i)
            if (data->CompareBookmarks(*list_->GetBookmark(i), current) == 0) return;
    list_->AddBookmark(current);
    OnAfterAdd(this);
}

void TLMDBookmarkCont::RemoveAt(int Index) {
    list_->Delete(Index);
    // Deleting the last of three entries while it is current moves the index from 2 to 1; deleting
    // the only entry gives -1, the value that DeleteBookmark and GotoBookmark test for.
    if (bookmark_ >= list_->Count()) bookmark_ = list_->Count() - 1;
}

void TLMDBookmarkCont::DeleteBookmark() {
    if (bookmark_ == -1 || list_->Count() == 0 || !DataSource()) return;
    RemoveAt(bookmark_);
    OnAfterDelete(this);
}

void TLMDBookmarkCont::GotoBookmark() {
    if (bookmark_ == -1 || list_->Count() == 0 || !DataSource()) return;
    db::TDataSet* data = DataSet();
    const std::optional<db::TBookmarkStr> mark = list_->GetBookmark(bookmark_);
    if (data && mark && data->BookmarkValid(*mark)) {
        data->GotoBookmark(*mark);
    } else {
        // Also reached when there is no dataset or the index has no entry. OnAfterDelete then
        // comes before OnAfterGoto.
        RemoveAt(bookmark_);
        OnAfterDelete(this);
    }
    OnAfterGoto(this);
}

bool TLMDBookmarkCont::IsBookmarked() {
    db::TDataSet* data = DataSet();
    if (!DataSource() || !data) return false;
    const db::TBookmarkStr current = data->GetBookmark();
    for (int i = 0; i < list_->Count(); ++i)
        if (data->CompareBookmarks(*list_->GetBookmark(i), current) == 0) return true;
    return false;
}
