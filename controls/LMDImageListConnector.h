// The image list over the framework's own image lists: TLMDImageListConnector lets a library control show the
// pictures of framework image lists (vcl::TCustomImageList) by list index and image index, the list index choosing
// an entry of its ImageLists collection and the image index an image of that entry's framework list.
//
// The connector never owns the framework lists. Each entry registers a change link with its list (a change of the
// list is a change of the connector, which its linked controls hear of) and asks for the list's removal notice, so
// that a list that goes leaves every entry that named it without a list. An entry without a list, like a list index
// outside the collection's range for the operations that test it, shows nothing and answers no picture.
//
// Its container stream and file hold no items: the entries are no container items. In a form description the
// entries are the collection "ImageLists", each with its Name, a reference to its framework list and its Index.
#pragma once

#include "controls/LMDCustomImageList.h"
#include "platform/vcl/ImgList.h"

#include <string>

class TLMDImageListConnector;

class TLMDBorImageListItem : public vcl::TCollectionItem {
    VCL_CLASS(TLMDBorImageListItem, vcl::TCollectionItem)
public:
    explicit TLMDBorImageListItem(vcl::TCollection* Collection);
    ~TLMDBorImageListItem() override;
    static void DescribeClass(vcl::TClassBuilder& p);

    // From another entry: its name and its framework list.
    void Assign(vcl::TPersistent* Source) override;

    const std::string& Name() const { return name_; }
    void SetName(const std::string& Value);
    vcl::TCustomImageList* ImageList() const { return imageList_; }
    // Unlinks the old list, links the new one (its changes and its removal notice to the connector), then the
    // connector's Change.
    void SetImageList(vcl::TCustomImageList* Value);
    // The name; without one the framework list's component name; without a list the framework's default.
    std::string GetDisplayName() const override;
    // The connector the entry belongs to, or nullptr.
    TLMDImageListConnector* GetConnector() const;

private:
    void ImageListChange(vcl::TObject* Sender);
    vcl::TObjectPtr<vcl::TChangeLink> link_{new vcl::TChangeLink};
    std::string name_;
    vcl::TCustomImageList* imageList_ = nullptr;
};

class TLMDBorImageListItems : public vcl::TCollection {
    VCL_CLASS(TLMDBorImageListItems, vcl::TCollection)
public:
    explicit TLMDBorImageListItems(TLMDImageListConnector* Connector);
    vcl::TPersistent* GetOwner() const override;
    TLMDBorImageListItem* Add() { return static_cast<TLMDBorImageListItem*>(vcl::TCollection::Add()); }
    TLMDBorImageListItem* GetItem(int Index) const { return Item<TLMDBorImageListItem>(Index); }
    void SetItem(int Index, TLMDBorImageListItem* Value) { vcl::TCollection::SetItem(Index, Value); }

protected:
    // Any change of the entries is a change of the connector.
    void Update(vcl::TCollectionItem* Item) override;

private:
    TLMDImageListConnector* connector_;
};

class TLMDImageListConnector : public TLMDCustomImageList {
    VCL_CLASS(TLMDImageListConnector, TLMDCustomImageList)
public:
    explicit TLMDImageListConnector(vcl::TComponent* AOwner);
    ~TLMDImageListConnector() override;
    static void DescribeClass(vcl::TClassBuilder& p);

    TLMDBorImageListItems* ImageLists() const { return imageLists_.get(); }
    // Copies the entries of the given collection (names and lists).
    void SetImageLists(TLMDBorImageListItems* Value) { imageLists_->Assign(Value); }

    int GetCount() const override;
    bool GetEmpty() const override;
    // One shared item, whose description is the entry's name.
    TLMDListItem* GetItem(int Index) const override;

    // A framework list that goes leaves every entry that named it.
    void Notification(vcl::TComponent* AComponent, vcl::TOperation Operation) override;

    // With L the entry and I the image of its framework list. The operations that do not test L raise the
    // collection's list error for an L outside it.
    LMD_IMAGE_LIST_OVERRIDES

private:
    // Entry L's framework list (nullptr when the entry has none); the list error for an L outside the collection.
    vcl::TCustomImageList* ListAt(int L) const;
    // Entry L's list when L is inside the collection, else nullptr.
    vcl::TCustomImageList* ListIfAny(int L) const;

    vcl::TObjectPtr<TLMDListItem> shared_{new TLMDListItem(nullptr)};
    vcl::TObjectPtr<TLMDBorImageListItems> imageLists_;
};
