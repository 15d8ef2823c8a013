// The framework's image list: images of one size (Width x Height), each with a mask when the list is Masked,
// drawn on a canvas enabled or disabled, and change links that tell the controls using the list about changes.
//
// An image added from a bitmap wider than Width becomes as many images as fit side by side. A mask is a monochrome
// bitmap of the same layout, white where the image is transparent; AddMasked makes it from a colour (clDefault: the
// bitmap's transparent colour, its bottom-left pixel). A disabled image is drawn embossed: every pixel that is not
// transparent and not white shows in the highlight colour one pixel down and right, and in the shadow colour over
// it.
//
// In a form description the images are the binary property "Bitmap": the images as one BMP strip (left to right),
// followed by the masks as a monochrome BMP strip when the list is masked. A description may give the strip alone
// (a picture file inlined with {file '...'}); a masked list then takes the strip's transparent colour for its masks.
//
// Bad indexes raise EInvalidOperation "Invalid ImageList Index"; a bitmap that does not fit the list's height
// "Invalid image size" (the list is left as it was).
#pragma once

#include "platform/vcl/Classes.h"
#include "platform/vcl/Graphics.h"

#include <memory>
#include <vector>

namespace vcl {

class TCustomImageList;

namespace msg {
inline constexpr const char* SImageIndexError = "Invalid ImageList Index";
inline constexpr const char* SInvalidImageSize = "Invalid image size";
inline constexpr const char* SImageReadFail = "Failed to read ImageList data from stream";
} // namespace msg

// A control's link to an image list: OnChange runs when the list changes. The link unregisters itself when it goes.
class TChangeLink : public TObject {
public:
    TChangeLink() = default;
    ~TChangeLink() override;

    TCustomImageList* Sender = nullptr;
    TNotifyEvent OnChange;
    virtual void Change();
};

VCL_ENUM(TDrawingStyle, dsFocus, dsSelected, dsNormal, dsTransparent)
VCL_ENUM(TImageType, itImage, itMask)

class TCustomImageList : public TComponent {
    VCL_CLASS(TCustomImageList, TComponent)
public:
    explicit TCustomImageList(TComponent* AOwner);
    ~TCustomImageList() override;

    // Changing the size or Masked empties the list.
    int Width() const { return width_; }
    void SetWidth(int Value);
    int Height() const { return height_; }
    void SetHeight(int Value);
    bool Masked() const { return masked_; }
    void SetMasked(bool Value);
    int Count() const { return static_cast<int>(images_.size()); }
    // The colour transparent pixels are drawn in (clNone: they show what is beneath).
    TColor BkColor() const { return bkColor_; }
    void SetBkColor(TColor Value);
    TColor BlendColor() const { return blendColor_; }
    void SetBlendColor(TColor Value) { blendColor_ = Value; }
    TDrawingStyle DrawingStyle() const { return drawingStyle_; }
    void SetDrawingStyle(TDrawingStyle Value) { drawingStyle_ = Value; }
    TImageType ImageType() const { return imageType_; }
    void SetImageType(TImageType Value) { imageType_ = Value; }
    int AllocBy() const { return allocBy_; }
    void SetAllocBy(int Value) { allocBy_ = Value; }
    bool ShareImages() const { return shareImages_; }
    void SetShareImages(bool Value) { shareImages_ = Value; }

    // Adds the images of Image (and Mask, white where transparent; none: opaque); returns the index of the first.
    int Add(TBitmap* Image, TBitmap* Mask);
    int AddMasked(TBitmap* Image, TColor MaskColor);
    void Insert(int Index, TBitmap* Image, TBitmap* Mask);
    void InsertMasked(int Index, TBitmap* Image, TColor MaskColor);
    // Replaces the image at Index with the first image of Image.
    void Replace(int Index, TBitmap* Image, TBitmap* Mask);
    void ReplaceMasked(int Index, TBitmap* NewImage, TColor MaskColor);
    // -1 removes every image.
    void Delete(int Index);
    void Move(int CurIndex, int NewIndex);
    void Clear();
    // Copies another image list (size, settings and images).
    void Assign(TPersistent* Source) override;

    void Draw(TCanvas* Canvas, int X, int Y, int Index, bool Enabled = true);
    void Draw(TCanvas* Canvas, int X, int Y, int Index, TDrawingStyle ADrawingStyle, TImageType AImageType,
              bool Enabled = true);
    // Image becomes Width x Height with the image drawn on it (over its pixels, white for a new bitmap).
    void GetBitmap(int Index, TBitmap* Image);

    void RegisterChanges(TChangeLink* Value);
    void UnRegisterChanges(TChangeLink* Value);
    void BeginUpdate() { ++updateCount_; }
    void EndUpdate();

    TNotifyEvent OnChange;

protected:
    virtual void Change();
    // The drawing of one image; DoDraw of a descendant may add to it.
    virtual void DoDraw(int Index, TCanvas* Canvas, int X, int Y, TDrawingStyle Style, TImageType Type, bool Enabled);
    void DefineProperties(TFiler& Filer) override;

private:
    struct Image {
        std::unique_ptr<gdi::Bitmap> pixels; // 24 bits
        std::unique_ptr<gdi::Bitmap> mask;   // 1 bit, 1 (white) where transparent; null when opaque
    };
    std::vector<Image> Split(TBitmap* Image, TBitmap* Mask, bool fromColor, TColor MaskColor) const;
    void InsertImages(int Index, std::vector<Image> images);
    void CheckIndex(int Index) const;
    void ReadData(rtl::TStream& Stream);
    void WriteData(rtl::TStream& Stream) const;
    void Emptied();

    int width_ = 16;
    int height_ = 16;
    bool masked_ = true;
    TColor bkColor_ = gdi::clNone;
    TColor blendColor_ = gdi::clNone;
    TDrawingStyle drawingStyle_ = dsNormal;
    TImageType imageType_ = itImage;
    int allocBy_ = 4;
    bool shareImages_ = false;
    std::vector<Image> images_;
    std::vector<TChangeLink*> clients_;
    int updateCount_ = 0;
    bool changed_ = false;
};

class TImageList : public TCustomImageList {
    VCL_CLASS(TImageList, TCustomImageList)
public:
    using TCustomImageList::TCustomImageList;
    static void DescribeClass(TClassBuilder& p);
};

// A component's reference to an image list it draws from, with its change link: SetImageList points it at Value
// (the link and the free notice move along; false when it already was), ImageListRemoved takes the reference's part
// of a removal notice (true when the list that goes was the one referred to; it is forgotten).
bool SetImageList(TComponent* Client, TCustomImageList*& Images, TChangeLink* Link, TCustomImageList* Value);
bool ImageListRemoved(TCustomImageList*& Images, TChangeLink* Link, TComponent* AComponent, TOperation Operation);

} // namespace vcl
