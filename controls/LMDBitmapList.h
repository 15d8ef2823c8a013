// The bitmap list: an image list of one bitmap per item (the image index is not consulted). An item either holds its
// bitmap or, when its container names an outside source, loads it there on first use: an item of a bitmap-list
// container file, a bitmap resource of the program, or one picture file per item (numbered by the item's Ident).
// The global container's bitmap list (LMDContainer.h) is one.
//
// Item data block (after the standard header of LMDCustomContainer.h, whose flags carry the pixel format in bits 4-6
// and bit 3 when the bitmap is not empty): the bitmap as a bitmap block (stWriteBitmap, in the stored colour depth,
// compressed with the item's compressed flag), only when bit 3 is set.
#pragma once

#include "controls/LMDCustomImageList.h"

#include <string>
#include <string_view>

class TLMDBitmapListItem : public TLMDListItem {
    VCL_CLASS(TLMDBitmapListItem, TLMDListItem)
public:
    explicit TLMDBitmapListItem(vcl::TComponent* AOwner);
    static void DescribeClass(vcl::TClassBuilder& p);

    // From another bitmap item: the standard values, its bitmap (which it may load first) and the pixel format.
    void Assign(vcl::TPersistent* Source) override;

    // The bitmap; an empty one is first loaded from the container's source (not while designing or loading). A
    // source that fails raises its error and leaves the bitmap empty, to be tried again on the next call.
    vcl::TBitmap* GetBitmap();
    void SetBitmap(vcl::TBitmap* Value) { bitmap_->Assign(Value); }
    TLMDSavePixelFormat PixelFormat() const { return pixelFormat_; }
    void SetPixelFormat(TLMDSavePixelFormat Value) { pixelFormat_ = Value; }

    // Whether the own bitmap is empty (nothing is loaded to answer).
    bool GetEmpty() const override { return bitmap_->Empty(); }
    // Drops the bitmap, so that it loads again from the container's source.
    void FreeData() override;
    LMD_LIST_ITEM_DATA

    // The per-item picture file of source 4: the folder (for ppFixed the folder of FileName, else the prefix's),
    // the first three characters of FileName's name, the number and ".bmp".
    static std::string ItemFileName(TLMDPathPrefix Prefix, const std::string& FileName, int Number);

protected:
    void DefineProperties(vcl::TFiler& Filer) override;

private:
    void LoadFromSource(TLMDCustomContainer* Container);
    vcl::TObjectPtr<vcl::TBitmap> bitmap_{new vcl::TBitmap};
    TLMDSavePixelFormat pixelFormat_ = spfDefault;
};

class TLMDBitmapList : public TLMDCustomImageList {
    VCL_CLASS(TLMDBitmapList, TLMDCustomImageList)
public:
    explicit TLMDBitmapList(vcl::TComponent* AOwner);
    static void DescribeClass(vcl::TClassBuilder& p);

    TLMDBitmapListItem* GetArrayItem(int Index) const;
    TLMDBitmapListItem* GetArrayNameItem(std::string_view Text) const;
    TLMDBitmapListItem* Items(int Index) const { return GetArrayItem(Index); }
    // The bitmap of the item at the current index.
    vcl::TBitmap* GetBitmap() const;

    // ItemCount: 1 for an item that holds a bitmap, 0 for an empty item or a list index past the end.
    LMD_IMAGE_LIST_OVERRIDES

private:
    bool Below(int L) const { return L < GetCount(); }
};

// Reads item Index of a bitmap-list container file into the bitmap.
bool LMDBMLGetItem(const std::string& FileName, int Index, vcl::TBitmap* Bitmap);
