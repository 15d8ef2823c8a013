// The graphic list: an image list of pictures of any kind (bitmaps, JPEG images, icons), one per entry of its
// Graphics collection, which form descriptions hold as a published collection. The list index selects the entry;
// the image index is not consulted. Its own container stream and file hold no items: the entries are not container
// items.
#pragma once

#include "controls/LMDCustomImageList.h"

#include <string>

class TLMDGraphicList;

class TLMDGraphicListItem : public vcl::TCollectionItem {
    VCL_CLASS(TLMDGraphicListItem, vcl::TCollectionItem)
public:
    explicit TLMDGraphicListItem(vcl::TCollection* Collection);
    ~TLMDGraphicListItem() override;
    static void DescribeClass(vcl::TClassBuilder& p);

    // From another entry: picture and name.
    void Assign(vcl::TPersistent* Source) override;

    vcl::TPicture* Picture() const { return picture_.get(); }
    void SetPicture(vcl::TPicture* Value) { picture_->Assign(Value); }
    const std::string& Name() const { return name_; }
    void SetName(const std::string& Value);
    // The name, or the framework's default without one.
    std::string GetDisplayName() const override;
    // The list the entry belongs to, or nullptr.
    TLMDGraphicList* GetConnector() const;

private:
    void ImageListChange(vcl::TObject* Sender);
    vcl::TObjectPtr<vcl::TPicture> picture_{new vcl::TPicture};
    std::string name_;
};

class TLMDGraphicListItems : public vcl::TOwnedCollection {
    VCL_CLASS(TLMDGraphicListItems, vcl::TOwnedCollection)
public:
    explicit TLMDGraphicListItems(TLMDGraphicList* List);
    TLMDGraphicListItem* Add() { return static_cast<TLMDGraphicListItem*>(vcl::TCollection::Add()); }
    TLMDGraphicListItem* GetItem(int Index) const { return Item<TLMDGraphicListItem>(Index); }
    void SetItem(int Index, TLMDGraphicListItem* Value) { vcl::TCollection::SetItem(Index, Value); }

protected:
    // Any change of the entries is a change of the list.
    void Update(vcl::TCollectionItem* Item) override;
};

class TLMDGraphicList : public TLMDCustomImageList {
    VCL_CLASS(TLMDGraphicList, TLMDCustomImageList)
public:
    explicit TLMDGraphicList(vcl::TComponent* AOwner);
    ~TLMDGraphicList() override;
    static void DescribeClass(vcl::TClassBuilder& p);

    TLMDGraphicListItems* Graphics() const { return graphics_.get(); }
    void SetImageList(TLMDGraphicListItems* Value) { graphics_->Assign(Value); }

    int GetCount() const override;
    bool GetEmpty() const override;
    // One shared item, whose description is the entry's name.
    TLMDListItem* GetItem(int Index) const override;

    // IsValidItem: a list index of an entry whose picture holds a graphic. GetBitmapItem: a bitmap is copied; another
    // graphic is drawn on white into a bitmap of its size.
    LMD_IMAGE_LIST_OVERRIDES

private:
    vcl::TGraphic* GraphicOf(int L) const;
    vcl::TObjectPtr<TLMDListItem> shared_{new TLMDListItem(nullptr)};
    vcl::TObjectPtr<TLMDGraphicListItems> graphics_;
};
