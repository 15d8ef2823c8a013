// Image lists of strips: TLMDImageListItem holds equally sized images side by side in one image strip (and, when
// masked, in a monochrome mask strip of the same size: black where the image shows); TLMDImageList is the container
// of such items that controls address by list index and image index. The item is also the glyph cache of the
// buttons.
//
// Invariants of an item: image i occupies (i * Width, 0, (i + 1) * Width, Height) of the strip; the strip is Height
// high and at least count * Width wide (it grows by AllocBy images at a time) and never wider than 32768 pixels.
// Operations that would break them raise gdi::EInvalidGraphicOperation "Invalid image size" or "Too many images" and
// leave the item as it was; reading a stored item checks them the same way, so that no operation ever reads outside
// a strip.
//
// Item data block (after the standard header of LMDCustomContainer.h, whose flags carry the pixel format in bits
// 4-6): Height, Width, AllocBy (4 bytes each), Masked (1 byte), the image count N (4 bytes), then, when N > 0, the
// image strip cut to N * Width as a bitmap block (stWriteBitmap, in the stored colour depth, compressed with the
// item's compressed flag) and, when masked, the mask strip as a two-colour bitmap block.
// Item file: the identifier "LMDIML30" (9 bytes), the count 1, one table entry 17, then the item's data block.
#pragma once

#include "controls/LMDCustomImageList.h"
#include "platform/vcl/ImgList.h"

#include <string>
#include <string_view>
#include <vector>

// The most pixels an image strip may be wide.
inline constexpr int kLMDMaxStripWidth = 32768;

class TLMDImageListItem : public TLMDListItem {
    VCL_CLASS(TLMDImageListItem, TLMDListItem)
public:
    explicit TLMDImageListItem(vcl::TComponent* AOwner);
    // An item without owner of that image size; a size of 0 or less raises "Invalid image size".
    TLMDImageListItem(int AWidth, int AHeight);
    static void DescribeClass(vcl::TClassBuilder& p);

    // From another item: its settings (flags, description, identifier, sizes, colours, styles, mask state) and
    // copies of its images.
    void Assign(vcl::TPersistent* Source) override;

    int Count() const { return static_cast<int>(offsets_.size()); }
    bool GetEmpty() const override { return Count() == 0; }
    void FreeData() override { Clear(); }

    int Width() const { return width_; }
    int Height() const { return height_; }
    // Index 0 Width, 1 Height: a new size (above 0) drops every image; the current size changes nothing.
    int GetInteger(int Index) const { return Index == 0 ? width_ : height_; }
    void SetInteger(int Index, int Value);
    int AllocBy() const { return allocBy_; }
    void SetAllocBy(int Value) { allocBy_ = Value; }
    bool Masked() const { return masked_; }
    // Masking on gives the images an all-opaque mask; off drops the mask. The images stay.
    void SetMaskedState(bool Value);
    TLMDSavePixelFormat PixelFormat() const { return pixelFormat_; }
    void SetPixelFormat(TLMDSavePixelFormat Value) { pixelFormat_ = Value; }
    gdi::TColor BkColor() const { return bkColor_; }
    void SetBkColor(gdi::TColor Value) { bkColor_ = Value; }
    gdi::TColor BlendColor() const { return blendColor_; }
    void SetBlendColor(gdi::TColor Value) { blendColor_ = Value; }
    vcl::TDrawingStyle DrawingStyle() const { return drawingStyle_; }
    void SetDrawingStyle(vcl::TDrawingStyle Value) { drawingStyle_ = Value; }
    vcl::TImageType ImageType() const { return imageType_; }
    void SetImageType(vcl::TImageType Value) { imageType_ = Value; }
    bool ShareImages() const { return share_; }
    void SetShareImages(bool Value) { share_ = Value; }
    // Pixels of the strip in use (Count * Width).
    int UsedWidth() const { return used_; }

    // Drops every image; the strips keep the height, no notice.
    void Clear();
    // Appends Count offsets 0, Width, 2 * Width ... to the offset list.
    void BuildInfoList(int ACount);
    // True for a bitmap of the item's height and a width that is a positive multiple of Width; false for none;
    // "Invalid image size" otherwise.
    bool CheckImage(vcl::TBitmap* Image) const;

    // Adding and replacing take the top-left Width x Height area of the image (and mask). Add and AddMasked answer
    // -1 when no image is given (Add with neither image nor mask appends an empty image).
    int Add(vcl::TBitmap* Image, vcl::TBitmap* Mask);
    int AddMasked(vcl::TBitmap* Image, gdi::TColor TransparentColor);
    void Replace(int Index, vcl::TBitmap* Image, vcl::TBitmap* Mask);
    void ReplaceMasked(int Index, vcl::TBitmap* Image, gdi::TColor TransparentColor);
    // An index not below the count appends.
    void Insert(int Index, vcl::TBitmap* Image, vcl::TBitmap* Mask);
    void InsertMasked(int Index, vcl::TBitmap* Image, gdi::TColor TransparentColor);
    // An index above the last does nothing.
    void Delete(int Index);
    void Move(int CurIndex, int NewIndex);
    void AddImages(TLMDImageListItem* Source);
    // The other item's images at Index, in their order.
    void InsertImages(int Index, TLMDImageListItem* Source);
    // The whole bitmap as Count images (Width = bitmap width div Count); masked from its transparent colour.
    void ConvertBmpToIML(vcl::TBitmap* Bitmap, int ACount, bool AMasked);
    // A bitmap file as Count images; the description becomes the file's name. A file that is no bitmap of that
    // many images raises rtl::EFOpenError "Cannot open file <name>: <name>".
    bool LoadFromBitmap(const std::string& FileName, int ACount, bool AMasked);

    // The image (mask) as a bitmap of Width x Height.
    void GetBitmap(int Index, vcl::TBitmap* Bitmap);
    void GetMaskBitmap(int Index, vcl::TBitmap* Bitmap);
    gdi::TRect GetImageRect(int Index) const;
    vcl::TBitmap* GetImageBitmap() const { return image_.get(); }
    vcl::TBitmap* GetImageMaskBitmap() const { return mask_.get(); }
    // The image's bottom-left pixel.
    gdi::TColor TransparentColor(int Index);
    gdi::TColor GetColorAtPoint(const gdi::TPoint& P, int Index);
    // Lays the blend pattern of the selected (checkerboard) or focused (three of four pixels) drawing style over
    // the bitmap in the blend colour; nothing without a bitmap, for an empty one or without a blend colour.
    void CreatePattern(vcl::TBitmap* Bitmap, bool Selected) const;

    void Draw(vcl::TCanvas* Canvas, int X, int Y, int Index);
    gdi::TRect DrawExt(vcl::TCanvas* Canvas, const gdi::TRect& R, uint16_t Flags, int Index);
    void ClipDraw(vcl::TCanvas* Canvas, const gdi::TRect& R, uint16_t Flags, uint32_t ClipOffset, gdi::TColor Color,
                  int Index);

    // The item file (see the top of this file). LoadFromFile reads the item that the file's first table entry names
    // (the one item of an item file, the first of a container file) and raises rtl::EFOpenError "Cannot open file
    // <name>: TLMDImageListItem" for another identifier.
    void SaveToFile(const std::string& FileName);
    void LoadFromFile(const std::string& FileName);

    LMD_LIST_ITEM_DATA
    // The block from the image count on.
    void ReadStream(rtl::TStream& Stream);
    void WriteStream(rtl::TStream& Stream);

protected:
    // "Bitmap" (read only: the block from the image count on, as older descriptions hold it) and "Internal".
    void DefineProperties(vcl::TFiler& Filer) override;

private:
    int PrepareSpace();
    void CheckIndex(int Index) const;
    void ResizeStrips(int StripWidth);
    // Reads the strips of Count images of the given size and takes them (with the size and mask state) only when
    // they are whole.
    void ReadStrips(rtl::TStream& Stream, int AWidth, int AHeight, bool AMasked);
    void PutImage(int Index, vcl::TBitmap* Image, vcl::TBitmap* Mask);
    void MoveStripPart(int FromX, int ToX, int Width);
    void DrawMasked(gdi::HDC Dest, int X, int Y, int SourceX);

    int allocBy_ = 4;
    int height_ = 16;
    int used_ = 0;
    int width_ = 16;
    TLMDSavePixelFormat pixelFormat_ = spfDefault;
    gdi::TColor bkColor_ = gdi::clNone;
    gdi::TColor blendColor_ = gdi::clNone;
    vcl::TDrawingStyle drawingStyle_ = vcl::dsNormal;
    vcl::TImageType imageType_ = vcl::itImage;
    bool share_ = false;
    vcl::TObjectPtr<vcl::TBitmap> image_{new vcl::TBitmap};
    vcl::TObjectPtr<vcl::TBitmap> mask_{new vcl::TBitmap};
    std::vector<int> offsets_;
    bool masked_ = false;
};

class TLMDImageList : public TLMDCustomImageList {
    VCL_CLASS(TLMDImageList, TLMDCustomImageList)
public:
    explicit TLMDImageList(vcl::TComponent* AOwner);
    static void DescribeClass(vcl::TClassBuilder& p);

    TLMDImageListItem* GetArrayItem(int Index) const;
    TLMDImageListItem* GetArrayNameItem(std::string_view Text) const;
    // The item at the current index.
    TLMDImageListItem* GetList() const;
    TLMDImageListItem* Items(int Index) const { return GetArrayItem(Index); }

    LMD_IMAGE_LIST_OVERRIDES

protected:
    // Assign from an image list copies its items, DefaultCompressed and DefaultPixelFormat, and the index goes back
    // to 0 before anyone hears of the change.
    void AssignSettings(TLMDCustomContainer* Source) override;
};

// Reads item Index of an image-list container file.
bool LMDIMLGetItem(const std::string& FileName, int Index, TLMDImageListItem* Item);
