// The bookmark container of the data navigator's bookmark buttons: TLMDBookmarkList keeps dataset bookmarks in the
// order they were added; TLMDBookmarkCont ties such a list to a data source and keeps a current index into it
// (-1 until first written), so that "set", "go to" and "delete" buttons can work on it.
//
// A bookmark that no longer names a record is dropped when it is gone to. Bookmarks are only meaningful while the
// data source's dataset stays open; the container keeps none while no data source is set.
#pragma once

#include "controls/LMDCustomComponent.h"
#include "platform/db/DB.h"

#include <cstdint>
#include <optional>
#include <vector>

class TLMDBookmarkList : public vcl::TObject {
    VCL_CLASS(TLMDBookmarkList, vcl::TObject)
public:
    int Count() const { return static_cast<int>(items_.size()); }
    // The entry, or none past the end.
    std::optional<db::TBookmarkStr> GetBookmark(int Index) const;
    // Replaces an existing entry; nothing past the end.
    void PutBookmark(int Index, const db::TBookmarkStr& Bookmark);
    void AddBookmark(const db::TBookmarkStr& Bookmark);
    void Delete(int Index);

private:
    std::vector<db::TBookmarkStr> items_;
};

class TLMDBookmarkCont : public TLMDCustomComponent {
    VCL_CLASS(TLMDBookmarkCont, TLMDCustomComponent)
public:
    explicit TLMDBookmarkCont(vcl::TComponent* AOwner);
    ~TLMDBookmarkCont() override;
    static void DescribeClass(vcl::TClassBuilder& p);

    // The number of stored bookmarks; 0 while no data source is set.
    int GetCount() const;
    // The current index: -1 until written; a written value is held to 0 .. Count - 1 (0 on an empty list).
    int Bookmark() const { return bookmark_; }
    void SetBookmark(int Value);
    db::TDataSource* DataSource() const { return link_->DataSource(); }
    void SetDataSource(db::TDataSource* Value);
    // On: a bookmark equal to a stored one is not added again; switching it on drops the later duplicates.
    bool UniqueBookmarks() const { return uniqueBookmarks_; }
    void SetUniqueBookmarks(bool Value);

    // Stores the current record's bookmark (OnAfterAdd); nothing without a data source or, with unique bookmarks,
    // when the record is stored already. The current index stays.
    void AddBookmark();
    // Drops the bookmark at the current index (OnAfterDelete); the index stays on the list.
    void DeleteBookmark();
    // Moves the dataset to the bookmark at the current index, or drops it when it names no record any more;
    // OnAfterGoto either way.
    void GotoBookmark();
    // Whether the current record is stored.
    bool IsBookmarked();
    const TLMDBookmarkList& List() const { return *list_; }

    void Notification(vcl::TComponent* AComponent, vcl::TOperation Operation) override;

    vcl::TNotifyEvent OnAfterAdd;
    vcl::TNotifyEvent OnAfterGoto;
    vcl::TNotifyEvent OnAfterDelete;

private:
    // The dataset behind the data source, or nullptr.
    db::TDataSet* DataSet() const;
    void RemoveAt(int Index);

    vcl::TObjectPtr<TLMDBookmarkList> list_;
    int32_t bookmark_ = -1;
    vcl::TObjectPtr<db::TFieldDataLink> link_;
    bool uniqueBookmarks_ = true;
};
