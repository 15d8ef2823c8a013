// Image strips and the image list (see LMDImageList.h).
#include "controls/LMDImageList.h"

#include "controls/LMDStreamUtils.h"
#include "controls/Lmdutils.h"
#include "controls/Lmdutils_Clip.h"
#include "platform/gdi/Dc.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/Files.h"

#include <algorithm>

using namespace gdi;
using vcl::TBitmap;
using vcl::TCanvas;

namespace {

// The three helpers below never return, so a guard can call them as its last statement and the
// code after it may rely on the condition it tested.
[[noreturn]] void ImageList_InvalidImageSize() {
    throw EInvalidGraphicOperation(msg::SInvalidImageSize);
}
[[noreturn]] void ImageList_TooManyImages() {
    throw EInvalidGraphicOperation("Too many images");
}
[[noreturn]] void ImageList_ReadError() {
    throw rtl::EReadError(rtl::msg::SReadError);
}

// Callers ask for the context where they draw and do not keep it in the item, so a strip that was
// resized or assigned in between is reached through its present canvas.
HDC ImageList_DcOf(TBitmap* bitmap) {
    return bitmap->Canvas()->Handle();
}
HDC ImageList_DcOf(const vcl::TObjectPtr<TBitmap>& bitmap) {
    return bitmap->Canvas()->Handle();
}

// A strip of the width and height, keeping what it holds (new pixels white); a mask strip stays monochrome.
void ImageList_Resize(const vcl::TObjectPtr<TBitmap>& strip, int width, int height) {
    strip->SetSize(width, height);
}

// The bitmap emptied and made Width x Height in the given depth.
void ImageList_Reset(const vcl::TObjectPtr<TBitmap>& bitmap, int width, int height, bool mono) {
    // Emptying comes first, so the format change and the resize have no old pixels to convert or
    // carry over.
    bitmap->Assign(nullptr);
    bitmap->SetPixelFormat(mono ? vcl::pf1bit : vcl::pfDevice);
    bitmap->SetSize(width, height);
}

} // namespace

// ---- TLMDImageListItem ---------------------------------------------------------------------------------------------

TLMDImageListItem::TLMDImageListItem(vcl::TComponent* AOwner) : TLMDListItem(AOwner) {
    // Both strips start without width but with the item's height; PrepareSpace widens them when
    // the first image arrives.
    image_->SetSize(0, height_);
    mask_->SetSize(0, height_);
}

// The size is checked after the delegated constructor has finished, so a throw here destroys a
// complete object. The fields are set directly, not through SetInteger, and one Clear then
// rebuilds both strips at the new height.
TLMDImageListItem::TLMDImageListItem(int AWidth, int AHeight)
    : TLMDImageListItem(static_cast<vcl::TComponent*>(nullptr)) {
    if (AWidth <= 0 || AHeight <= 0) ImageList_InvalidImageSize();
    width_ = AWidth;
    height_ = AHeight;
    Clear();
}

void TLMDImageListItem::DescribeClass(vcl::TClassBuilder& p) {
    p.Prop("AllocBy", &TLMDImageListItem::AllocBy, &TLMDImageListItem::SetAllocBy).Default(4);
    p.Prop("Description", &TLMDImageListItem::Description, &TLMDImageListItem::SetDescription).Default(std::string());
    p.Prop("Masked", &TLMDImageListItem::Masked, &TLMDImageListItem::SetMaskedState).Default(false);
    // Height and Width share a getter and a setter told apart by the last argument: 1 is the
    // height, 0 the width. TLMDImageList::Dimensions passes its selector on with the same meaning.
    p.Prop("Height", &TLMDImageListItem::GetInteger, &TLMDImageListItem::SetInteger, 1).Default(16);
    p.Prop("Width", &TLMDImageListItem::GetInteger, &TLMDImageListItem::SetInteger, 0).Default(16);
}

void TLMDImageListItem::DefineProperties(vcl::TFiler& Filer) {
    TLMDListItem::DefineProperties(Filer);
    // "Bitmap" can be read but is not written: it has no write procedure and its data flag is
    // false. The block carries no image size, so ReadStream relies on the width, height and mask
    // state the item has at that moment.
    Filer.DefineBinaryProperty(
        "Bitmap", [this](rtl::TStream& s) { ReadStream(s); }, nullptr, false);
    DefineInternal(Filer);
}

// Valid indexes run from 0 to Count() - 1, so an empty item refuses every index.
void TLMDImageListItem::CheckIndex(int Index) const {
    if (Index < 0 || Index >= Count()) LMDListIndexError(Index);
}

// Appends ACount offsets after those already there. With width 16 and three entries, two more get
// 48 and 64. Images therefore have to lie side by side without gaps, and a caller that rebuilds
// the whole table must empty offsets_ first.
void TLMDImageListItem::BuildInfoList(int ACount) {
    for (int i = 0; i < ACount; ++i) offsets_.push_back(static_cast<int>(offsets_.size()) * width_);
}

// Drops the images but keeps width_, height_ and masked_, and shapes the new strips from the last
// two. Code that changes the size or mask state has to set the fields before the call, as
// SetInteger, Assign and ReadStrips do. Change is left to the caller.
void TLMDImageListItem::Clear() {
    BeginUpdate();
    ImageList_Reset(image_, 0, height_, false);
    if (masked_)
        ImageList_Reset(mask_, 0, height_, true);
    else
        ImageList_Reset(mask_, 0, 0, false);
    used_ = 0;
    offsets_.clear();
    EndUpdate(false);
}

// Zero, negative and unchanged values are ignored. A real change of size removes all images,
// because the strip was laid out in places of the old size.
void TLMDImageListItem::SetInteger(int Index, int Value) {
    if (Value <= 0 || Value == GetInteger(Index)) return;
    if (Index == 0)
        width_ = Value;
    else
        height_ = Value;
    Clear();
    Change();
}

// Switching the mask off discards its pixels, so switching it on again gives images that show
// whole, not their earlier masks. The image strip is left alone either way.
void TLMDImageListItem::SetMaskedState(bool Value) {
    if (Value == masked_) return;
    if (Value) {
        // A new mask lets every image show.
        ImageList_Reset(mask_, image_->Width(), height_, true);
        PatBlt(ImageList_DcOf(mask_), 0, 0, mask_->Width(), height_, BLACKNESS);
    } else {
        ImageList_Reset(mask_, 0, 0, false);
    }
    const int count = Count();
    offsets_.clear();
    BuildInfoList(count);
    masked_ = Value;
    Change();
}

// Two kinds of refusal: a null image gives false, which callers treat as nothing to do, while a
// wrong size throws. The width may be a multiple of width_, so with width 16 a bitmap 48 wide
// passes, but PutImage copies just its leftmost 16 columns.
bool TLMDImageListItem::CheckImage(TBitmap* Image) const {
    if (!Image) return false;
    if (Image->Height() != height_ || Image->Width() < width_ || Image->Width() % width_ != 0)
        ImageList_InvalidImageSize();
    return true;
}

// Both strips are resized together so that one offset finds an image and its mask alike.
void TLMDImageListItem::ResizeStrips(int StripWidth) {
    ImageList_Resize(image_, StripWidth, height_);
    if (masked_) ImageList_Resize(mask_, StripWidth, height_);
}

// Reserves a place at the end and returns its index. With width 16, AllocBy 4 and a full strip of
// 64, needed is 80 and the strip grows to 128, so the next three images need no resize. The room
// beyond used_ is spare and belongs to no image.
int TLMDImageListItem::PrepareSpace() {
    const int x = used_;
    const int needed = x + width_;
    if (image_->Width() < needed) {
        // The strip grows by AllocBy images (at least one, however AllocBy was stored) or not at all: a step that
        // would take it past its limit refuses the image, even where the image alone would still fit.
        const int64_t grown = image_->Width() + int64_t{std::max(allocBy_, 1)} * width_;
        if (grown > kLMDMaxStripWidth) ImageList_TooManyImages();
        ResizeStrips(static_cast<int>(grown));
    }
    // A new place is empty: white, and transparent in the mask.
    PatBlt(ImageList_DcOf(image_), x, 0, width_, height_, WHITENESS);
    if (masked_) PatBlt(ImageList_DcOf(mask_), x, 0, width_, height_, WHITENESS);
    used_ = needed;
    offsets_.push_back(x);
    return Count() - 1;
}

// Copies the pixels without checking anything and without a notice; Replace does both around it. A
// masked item given no mask gets a black one, so the whole rectangle shows.
void TLMDImageListItem::PutImage(int Index, TBitmap* Image, TBitmap* Mask) {
    const int x = offsets_[static_cast<size_t>(Index)];
    BitBlt(ImageList_DcOf(image_), x, 0, width_, height_, ImageList_DcOf(Image), 0, 0, SRCCOPY);
    if (!masked_) return;
    if (!mask_->Monochrome()) mask_->SetMonochrome(true);
    if (Mask)
        BitBlt(ImageList_DcOf(mask_), x, 0, width_, height_, ImageList_DcOf(Mask), 0, 0, SRCCOPY);
    else
        PatBlt(ImageList_DcOf(mask_), x, 0, width_, height_, BLACKNESS);
}

// With neither bitmap an empty place is added. With a mask but no image the result is -1. The
// sizes are checked before PrepareSpace, since a throw after it would leave an empty image behind;
// Replace then stores the pixels and sends the notice.
int TLMDImageListItem::Add(TBitmap* Image, TBitmap* Mask) {
    if (!Image && !Mask) return PrepareSpace();
    if (!CheckImage(Image)) return -1;
    if (masked_ && Mask && !CheckImage(Mask)) return -1;
    const int index = PrepareSpace();
    Replace(index, Image, Mask);
    return index;
}

// The image is checked before a place is reserved, for the same reason as in Add. Turning the
// colour into a mask is left to ReplaceMasked.
int TLMDImageListItem::AddMasked(TBitmap* Image, TColor TransparentColor) {
    if (!CheckImage(Image)) return -1;
    const int index = PrepareSpace();
    ReplaceMasked(index, Image, TransparentColor);
    return index;
}

void TLMDImageListItem::Replace(int Index, TBitmap* Image, TBitmap* Mask) {
    if (!CheckImage(Image)) return;
    if (masked_ && Mask && !CheckImage(Mask)) return;
    CheckIndex(Index);
    PutImage(Index, Image, Mask);
    Change();
}

// In an item without masks the colour has no effect and the image is stored as it is. Otherwise
// the bitmap is split into an image and a mask, which live just long enough for Replace to copy
// them into the strips.
void TLMDImageListItem::ReplaceMasked(int Index, TBitmap* Image, TColor TransparentColor) {
    if (!CheckImage(Image)) return;
    if (!masked_) {
        Replace(Index, Image, nullptr);
        return;
    }
    TBitmap mask, image;
    LMDBmpCreateMasks(Image, &mask, &image, TransparentColor);
    Replace(Index, &image, &mask);
}

// Source and target lie in the same strip and may overlap, which BitBlt copes with on one bitmap.
// The place left behind keeps its old pixels, so the caller has to overwrite it or shrink used_. A
// width of zero is normal, for example when the last image is deleted.
void TLMDImageListItem::MoveStripPart(int FromX, int ToX, int PartWidth) {
    if (PartWidth <= 0) return;
    BitBlt(ImageList_DcOf(image_), ToX, 0, PartWidth, height_, ImageList_DcOf(image_), FromX, 0, SRCCOPY);
    if (masked_) BitBlt(ImageList_DcOf(mask_), ToX, 0, PartWidth, height_, ImageList_DcOf(mask_), FromX, 0, SRCCOPY);
}

// An index at or past the end appends; a negative one is an error. All checks come before
// PrepareSpace, so a refused bitmap leaves the item unchanged.
void TLMDImageListItem::Insert(int Index, TBitmap* Image, TBitmap* Mask) {
    if (Index >= Count()) {
        Add(Image, Mask);
        return;
    }
    CheckIndex(Index);
    if (Image || Mask) {
        if (!CheckImage(Image)) return;
        if (masked_ && Mask && !CheckImage(Mask)) return;
    }
    PrepareSpace();
    const int x = offsets_[static_cast<size_t>(Index)];
    // With three images of width 16 and Index 1, PrepareSpace has raised used_ to 64 and x is 16,
    // so 64 - 16 - 16 = 32 pixels move from 16 to 32. The new place at 16 still holds the old
    // image until it is overwritten below.
    MoveStripPart(x, x + width_, used_ - width_ - x);
    for (int i = Index; i < Count(); ++i) offsets_[static_cast<size_t>(i)] = i * width_;
    if (Image) {
        // Here Image is not null; a mask without an image was already turned away by CheckImage
        // above, so the other branch means that both are null.
        Replace(Index, Image, Mask);
    } else {
        // An empty image, as Add makes one.
        PatBlt(ImageList_DcOf(image_), x, 0, width_, height_, WHITENESS);
        if (masked_) PatBlt(ImageList_DcOf(mask_), x, 0, width_, height_, WHITENESS);
        Change();
    }
}

// The bitmap is checked at its own size before the split. As in ReplaceMasked, the colour matters
// just for masked items.
void TLMDImageListItem::InsertMasked(int Index, TBitmap* Image, TColor TransparentColor) {
    if (!CheckImage(Image)) return;
    if (!masked_) {
        Insert(Index, Image, nullptr);
        return;
    }
    TBitmap mask, image;
    LMDBmpCreateMasks(Image, &mask, &image, TransparentColor);
    Insert(Index, &image, &mask);
}

// An index past the end is ignored, while a negative one is an error. The strip is not made
// narrower; the freed room stays as spare space at its end.
void TLMDImageListItem::Delete(int Index) {
    if (Index >= Count()) return;
    CheckIndex(Index);
    // A full strip grows by AllocBy images first (within the strip's limit).
    if (image_->Width() == used_) {
        const int64_t grown = used_ + int64_t{std::max(allocBy_, 1)} * width_;
        if (grown <= kLMDMaxStripWidth) ResizeStrips(static_cast<int>(grown));
    }
    const int x = offsets_[static_cast<size_t>(Index)];
    // used_ shrinks first so that the distance moved leaves out the deleted place. With three
    // images of width 16 and Index 1, x is 16, used_ becomes 32 and 32 - 16 = 16 pixels move from
    // 32 to 16. Stale pixels beyond used_ do no harm, since PrepareSpace whitens a place before it
    // is used again.
    used_ -= width_;
    MoveStripPart(x + width_, x, used_ - x);
    for (size_t i = static_cast<size_t>(Index) + 1; i < offsets_.size(); ++i) offsets_[i] -= width_;
    offsets_.erase(offsets_.begin() + Index);
    Change();
}

// NewIndex counts in the list without the moved image, so it is the index the image ends up with:
// moving 0 to 2 in A B C D gives B C A D. A target past the end puts the image last.
void TLMDImageListItem::Move(int CurIndex, int NewIndex) {
    if (CurIndex == NewIndex) return;
    CheckIndex(CurIndex);
    // A bad target fails before the image leaves its place.
    if (NewIndex < 0) LMDListIndexError(NewIndex);
    TBitmap image, mask;
    // The copies must be taken before Delete, which shifts the following images over these pixels.
    GetBitmap(CurIndex, &image);
    if (masked_) GetMaskBitmap(CurIndex, &mask);
    BeginUpdate();
    try {
        Delete(CurIndex);
        Insert(NewIndex, &image, masked_ ? &mask : nullptr);
    } catch (...) {
        EndUpdate(false);
        throw;
    }
    EndUpdate(true);
}

// Copies the source's used part in one piece, which works because images are packed from the left
// without gaps in both items. Unlike PrepareSpace, it grows the strip to exactly the width needed
// and leaves AllocBy aside.
void TLMDImageListItem::AddImages(TLMDImageListItem* Source) {
    if (!Source) return;
    if (Source->width_ != width_ || Source->height_ != height_) ImageList_InvalidImageSize();
    if (Source->GetEmpty()) return;
    BeginUpdate();
    try {
        const int64_t needed = used_ + int64_t{Source->Count()} * width_;
        if (needed > kLMDMaxStripWidth) ImageList_TooManyImages();
        if (image_->Width() < needed) ResizeStrips(static_cast<int>(needed));
        const int part = Source->Count() * width_;
        BitBlt(ImageList_DcOf(image_), used_, 0, part, height_, ImageList_DcOf(Source->image_), 0, 0, SRCCOPY);
        if (masked_) {
            // Images without a mask of their own show whole.
            if (Source->masked_)
                BitBlt(ImageList_DcOf(mask_), used_, 0, part, height_, ImageList_DcOf(Source->mask_), 0, 0, SRCCOPY);
            else
                PatBlt(ImageList_DcOf(mask_), used_, 0, part, height_, BLACKNESS);
        }
        BuildInfoList(Source->Count());
        used_ += part;
    } catch (...) {
        // The update opened above is closed on failure too, or the item would stay inside it.
        EndUpdate(false);
        throw;
    }
    EndUpdate(true);
}

// The source must have the same image size. Its images go in one by one because those behind Index
// have to be shifted, unlike in AddImages, which can append a single block.
void TLMDImageListItem::InsertImages(int Index, TLMDImageListItem* Source) {
    if (!Source) return;
    if (Source->width_ != width_ || Source->height_ != height_) ImageList_InvalidImageSize();
    if (Source->GetEmpty()) return;
    if (Source == this) {
        // The images as they were before the first insert shifts them.
        TLMDImageListItem copy(width_, height_);
        copy.Assign(this);
        InsertImages(Index, &copy);
        return;
    }
    // Below Count() just a negative index can fail. It is tested here, together with the room for
    // the whole batch, before anything is inserted.
    if (Index < Count()) CheckIndex(Index);
    if (int64_t{used_} + int64_t{Source->Count()} * width_ > kLMDMaxStripWidth) ImageList_TooManyImages();
    BeginUpdate();
    try {
        TBitmap image, mask;
        // The images are taken from last to first and put in at the same index, each pushing the
        // previous one right. X and Y inserted at 1 into A B give A Y B, then A X Y B.
        for (int i = Source->Count() - 1; i >= 0; --i) {
            Source->GetBitmap(i, &image);
            if (masked_ && Source->masked_) {
                Source->GetMaskBitmap(i, &mask);
                Insert(Index, &image, &mask);
            } else if (masked_) {
                // The source has no masks, so the mask is made from the colour of each image's
                // bottom left pixel.
                InsertMasked(Index, &image, Source->TransparentColor(i));
            } else {
                Insert(Index, &image, nullptr);
            }
        }
    } catch (...) {
        EndUpdate(false);
        throw;
    }
    EndUpdate(true);
}

// The target takes on the size of one image. It is a copy, so drawing on it does not change the
// strip.
void TLMDImageListItem::GetBitmap(int Index, TBitmap* Bitmap) {
    if (!Bitmap) return;
    CheckIndex(Index);
    Bitmap->SetSize(width_, height_);
    BitBlt(ImageList_DcOf(Bitmap), 0, 0, width_, height_, ImageList_DcOf(image_), offsets_[static_cast<size_t>(Index)],
           0, SRCCOPY);
}

// In an item without masks the target stays untouched, so callers test Masked before they rely on
// it.
void TLMDImageListItem::GetMaskBitmap(int Index, TBitmap* Bitmap) {
    if (!Bitmap || !masked_) return;
    CheckIndex(Index);
    Bitmap->SetMonochrome(true);
    Bitmap->SetSize(width_, height_);
    BitBlt(ImageList_DcOf(Bitmap), 0, 0, width_, height_, ImageList_DcOf(mask_), offsets_[static_cast<size_t>(Index)],
           0, SRCCOPY);
}

// The right and bottom edges are exclusive: with 16 x 16 images, index 2 gives {32, 0, 48, 16}.
TRect TLMDImageListItem::GetImageRect(int Index) const {
    CheckIndex(Index);
    const int x = offsets_[static_cast<size_t>(Index)];
    return {x, 0, x + width_, height_};
}

// The image's bottom left pixel decides the transparent colour, so an image must have its
// background in that corner.
TColor TLMDImageListItem::TransparentColor(int Index) {
    CheckIndex(Index);
    return image_->Canvas()->Pixels(offsets_[static_cast<size_t>(Index)], height_ - 1);
}

// P is relative to the image's own top left corner. The index is checked, but P is not held to the
// image's bounds.
TColor TLMDImageListItem::GetColorAtPoint(const TPoint& P, int Index) {
    CheckIndex(Index);
    return image_->Canvas()->Pixels(offsets_[static_cast<size_t>(Index)] + P.X, P.Y);
}

// Sets single pixels to the blend colour and leaves the others as they are. Selected gives a
// checkerboard, two pixels in each 2 x 2 block; otherwise three of four are set, all but the one
// with odd column and odd row. A blend colour of clNone switches the pattern off.
void TLMDImageListItem::CreatePattern(TBitmap* Bitmap, bool Selected) const {
    if (!Bitmap || Bitmap->Empty() || blendColor_ == clNone) return;
    HDC dc = ImageList_DcOf(Bitmap);
    const COLORREF blend = ColorToRGB(blendColor_);
    for (int j = 0; j < Bitmap->Height(); ++j)
        for (int i = 0; i < Bitmap->Width(); ++i) {
            const bool set = Selected ? ((i % 2 == 1) != (j % 2 == 1)) : (i % 2 == 0 || j % 2 == 0);
            if (set) SetPixelV(dc, i, j, blend);
        }
}

void TLMDImageListItem::DrawMasked(HDC Dest, int X, int Y, int SourceX) {
    // The mask clears where the image shows (its black pixels), the image is ORed in there.
    LMDColorScope colors(Dest, RGB(0, 0, 0), RGB(255, 255, 255));
    // The two colours above are those a monochrome mask is expanded to, so black clears and white
    // keeps the target. The OR then runs over the whole rectangle, which means that outside the
    // visible part image_ leaves the target alone just where it is black.
    BitBlt(Dest, X, Y, width_, height_, ImageList_DcOf(mask_), SourceX, 0, SRCAND);
    BitBlt(Dest, X, Y, width_, height_, ImageList_DcOf(image_), SourceX, 0, SRCPAINT);
}

// The simplest case comes first: without masks the image is copied whole, and image type, drawing
// style and colours play no part. With masks, the mask type draws the mask itself in black and
// white before any style is looked at.
void TLMDImageListItem::Draw(TCanvas* Canvas, int X, int Y, int Index) {
    if (!Canvas) return;
    CheckIndex(Index);
    const int e = offsets_[static_cast<size_t>(Index)];
    HDC dest = Canvas->Handle();
    if (!masked_) {
        BitBlt(dest, X, Y, width_, height_, ImageList_DcOf(image_), e, 0, SRCCOPY);
        return;
    }
    if (imageType_ == vcl::itMask) {
        LMDColorScope colors(dest, RGB(0, 0, 0), RGB(255, 255, 255));
        BitBlt(dest, X, Y, width_, height_, ImageList_DcOf(mask_), e, 0, SRCCOPY);
        return;
    }
    // The normal style without a background colour, and the styles not named here, go on to the
    // last line and are drawn straight over what the canvas holds.
    const bool pattern = drawingStyle_ == vcl::dsFocus || drawingStyle_ == vcl::dsSelected;
    if (pattern || (drawingStyle_ == vcl::dsNormal && bkColor_ != clNone)) {
        // Drawn on the background colour first, with the blend pattern over it in the focused and selected styles.
        TBitmap work;
        LMDBmpCreateFromRect(&work, {0, 0, width_, height_}, bkColor_);
        DrawMasked(ImageList_DcOf(&work), 0, 0, e);
        // The pattern goes over the whole rectangle, background included, so it is applied to the
        // work bitmap and not to the caller's canvas.
        if (pattern) CreatePattern(&work, drawingStyle_ == vcl::dsSelected);
        BitBlt(dest, X, Y, width_, height_, ImageList_DcOf(&work), 0, 0, SRCCOPY);
        return;
    }
    DrawMasked(dest, X, Y, e);
}

// The index is checked by GetImageRect before anything is drawn. A masked item passes its mask
// strip, which shares the source rectangle; otherwise the corner pixel supplies the transparent
// colour.
TRect TLMDImageListItem::DrawExt(TCanvas* Canvas, const TRect& R, uint16_t Flags, int Index) {
    const TRect source = GetImageRect(Index);
    if (masked_)
        return LMDBmpDrawExt(Canvas, R, image_->Canvas(), source, Flags | LMD_BMP_MASK, 0, nullptr, mask_->Canvas());
    const TColor corner = static_cast<TColor>(static_cast<uint32_t>(TransparentColor(Index)) | 0x02000000u);
    return LMDBmpDrawExt(Canvas, R, image_->Canvas(), source, Flags, corner, nullptr, nullptr);
}

// Color is used for items without masks; with a mask, 0 is passed in its place and the mask strip
// decides.
void TLMDImageListItem::ClipDraw(TCanvas* Canvas, const TRect& R, uint16_t Flags, uint32_t ClipOffset, TColor Color,
                                 int Index) {
    const TRect source = GetImageRect(Index);
    if (masked_)
        LMDBmpClipDrawExt(Canvas, R, image_->Canvas(), source, Flags | LMD_BMP_MASK, ClipOffset, 0, mask_->Canvas());
    else
        LMDBmpClipDrawExt(Canvas, R, image_->Canvas(), source, Flags, ClipOffset, Color, nullptr);
}

void TLMDImageListItem::Assign(vcl::TPersistent* Source) {
    auto* source = dynamic_cast<TLMDImageListItem*>(Source);
    if (!source) {
        TLMDListItem::Assign(Source);
        return;
    }
    // Without this test Clear below would wipe the images that are about to be copied.
    if (source == this) return;
    AssignStd(source);
    pixelFormat_ = source->pixelFormat_;
    allocBy_ = source->allocBy_;
    bkColor_ = source->bkColor_;
    blendColor_ = source->blendColor_;
    drawingStyle_ = source->drawingStyle_;
    height_ = source->height_;
    imageType_ = source->imageType_;
    masked_ = source->masked_;
    share_ = source->share_;
    width_ = source->width_;
    // The size and mask state have to be in place by now: Clear shapes the strips from them, and
    // AddImages throws if the sizes differ.
    Clear();
    AddImages(source);
}

// Takes the bitmap over as a whole strip and cuts it into ACount images, replacing size, mask
// state and images. The width is rounded down: 100 pixels in 3 images gives 33 each, used_ is 99
// and the last column belongs to no image.
void TLMDImageListItem::ConvertBmpToIML(TBitmap* Bitmap, int ACount, bool AMasked) {
    if (!Bitmap || Bitmap->Empty() || ACount < 1 || Bitmap->Width() / ACount < 1) ImageList_InvalidImageSize();
    BeginUpdate();
    Clear();
    EndUpdate(false);
    height_ = Bitmap->Height();
    width_ = Bitmap->Width() / ACount;
    masked_ = AMasked;
    if (AMasked) {
        LMDBmpCreateMasks(Bitmap, mask_.get(), image_.get(), Bitmap->TransparentColor());
    } else {
        image_->Assign(Bitmap);
        ImageList_Reset(mask_, 0, 0, false);
    }
    used_ = ACount * width_;
    offsets_.clear();
    BuildInfoList(ACount);
    Change();
}

bool TLMDImageListItem::LoadFromBitmap(const std::string& FileName, int ACount, bool AMasked) {
    TBitmap bitmap;
    bitmap.LoadFromFile(FileName);
    // Stricter than ConvertBmpToIML, which would round down: here 100 pixels in 3 images is
    // refused. ACount is tested before the remainder is taken, since zero would divide by zero.
    if (bitmap.Empty() || ACount < 1 || bitmap.Width() % ACount != 0)
        throw rtl::EFOpenError(rtl::Format(rtl::msg::SFOpenError, rtl::ShownName(FileName)) + ": " +
                               rtl::ShownName(FileName));
    ConvertBmpToIML(&bitmap, ACount, AMasked);
    SetDescription(rtl::ExtractFileName(FileName));
    return true;
}

// The pixel format travels in the flag byte that ReadStd returns, and ReadData takes it out again.
uint8_t TLMDImageListItem::WriteFlag() const {
    return TLMDListItem::WriteFlag() | LMDSavePixelFormatFlag(pixelFormat_);
}

// ReadData expects exactly this order, height before width, with the strips last; a change here
// has to be made there as well.
void TLMDImageListItem::WriteData(rtl::TStream& Stream) {
    WriteStd(Stream);
    stWriteInteger(Stream, height_);
    stWriteInteger(Stream, width_);
    stWriteInteger(Stream, allocBy_);
    stWriteByte(Stream, masked_ ? 1 : 0);
    WriteStream(Stream);
}

// An empty item writes its count of zero and no bitmaps, and ReadStrips likewise reads none for
// zero.
void TLMDImageListItem::WriteStream(rtl::TStream& Stream) {
    const int count = Count();
    stWriteInteger(Stream, count);
    if (count <= 0) return;
    // The item's own strips are cut to the used width so that spare room is not stored. The next
    // image added afterwards makes the strip grow again.
    used_ = count * width_;
    ResizeStrips(used_);
    stWriteBitmap(Stream, *image_, Compressed(), LMDSavePixelFormatColors(pixelFormat_));
    if (masked_) stWriteBitmap(Stream, *mask_, Compressed(), 2);
}

void TLMDImageListItem::ReadData(rtl::TStream& Stream) {
    // A refused block leaves the header values as they were, as it leaves the images.
    KeepStdOnFailure([&] {
        // The values are kept in locals until ReadStrips has accepted the block; pixel format and
        // AllocBy are stored after it because it may throw.
        const uint8_t flags = ReadStd(Stream);
        const int h = stReadInteger(Stream);
        const int w = stReadInteger(Stream);
        const int allocBy = stReadInteger(Stream);
        const bool masked = stReadByte(Stream) != 0;
        ReadStrips(Stream, w, h, masked);
        pixelFormat_ = LMDSavePixelFormatOf(flags);
        allocBy_ = allocBy;
    });
}

void TLMDImageListItem::ReadStream(rtl::TStream& Stream) {
    ReadStrips(Stream, width_, height_, masked_);
}

// Reads into temporary bitmaps and tests everything before the item is touched, so a bad block
// leaves the present images in place.
void TLMDImageListItem::ReadStrips(rtl::TStream& Stream, int AWidth, int AHeight, bool AMasked) {
    if (AWidth <= 0 || AHeight <= 0 || AWidth > kLMDMaxStripWidth || AHeight > kLMDMaxStripWidth)
        ImageList_InvalidImageSize();
    const int count = stReadInteger(Stream);
    if (count < 0) ImageList_ReadError();
    // Multiplied in 64 bits: 268435456 images of width 16 make 2^32, which would wrap to 0 in 32
    // bits and pass the test.
    if (int64_t{count} * AWidth > kLMDMaxStripWidth) ImageList_InvalidImageSize();
    TBitmap image, mask;
    if (count > 0) {
        stReadBitmap(Stream, image, Compressed());
        if (AMasked) stReadBitmap(Stream, mask, Compressed());
        // Every image must lie inside the strips.
        const int needed = count * AWidth;
        // A strip wider than needed is accepted, its surplus becoming spare room; one that is too
        // narrow would give offsets outside the bitmap.
        if (image.Height() != AHeight || image.Width() < needed || image.Width() > kLMDMaxStripWidth)
            ImageList_InvalidImageSize();
        if (AMasked && (mask.Height() != AHeight || mask.Width() < needed)) ImageList_InvalidImageSize();
    }
    // Whole: the item takes it.
    width_ = AWidth;
    // All three fields are set before Clear, which shapes the strips from them and also empties
    // offsets_ for the rebuild at the end.
    height_ = AHeight;
    masked_ = AMasked;
    BeginUpdate();
    Clear();
    EndUpdate(false);
    if (count > 0) {
        image_->Assign(&image);
        if (masked_) {
            mask_->Assign(&mask);
            if (!mask_->Monochrome()) mask_->SetMonochrome(true);
            // The mask is brought to the image strip's width because PrepareSpace looks at the
            // image strip alone when it decides whether there is room.
            if (mask_->Width() != image_->Width()) ImageList_Resize(mask_, image_->Width(), height_);
        }
    }
    // Taken from the count and not from the bitmap's width, so surplus columns are used for the
    // next images.
    used_ = count * width_;
    BuildInfoList(count);
}

// Writes a list file with a single item: 9 identification bytes, a count of 1 and the item's
// offset. Two integers of 4 bytes follow the 9, so the data starts at 9 + 4 + 4 = 17.
void TLMDImageListItem::SaveToFile(const std::string& FileName) {
    rtl::TMemoryStream stream;
    stream.WriteString(LMDListIdentBytes(LMD_LT_IMAGELIST));
    stWriteInteger(stream, 1);
    stWriteInteger(stream, 17);
    WriteData(stream);
    stream.SaveToFile(FileName);
}

void TLMDImageListItem::LoadFromFile(const std::string& FileName) {
    rtl::TFileStream stream(FileName, rtl::fmOpenRead | rtl::fmShareDenyWrite);
    std::string ident(9, '\0');
    // Cut to the bytes really read, so a file that is too short fails the comparison below.
    ident.resize(static_cast<size_t>(std::max<int64_t>(0, stream.Read(ident.data(), 9))));
    if (ident != LMDListIdentBytes(LMD_LT_IMAGELIST))
        throw rtl::EFOpenError(rtl::Format(rtl::msg::SFOpenError, rtl::ShownName(FileName)) + ": " + ClassName());
    // The first item of the file: where its table entry says (17 in an item file).
    const int32_t count = stReadInteger(stream);
    const int32_t first = stReadInteger(stream);
    // The offset must lie behind the 9 identification bytes and the 4 of the count, hence 13, and
    // before the end of the file. Further items in the file are not read.
    if (count < 1 || first < 13 || first >= stream.Size()) ImageList_ReadError();
    stream.SetPosition(first);
    ReadData(stream);
}

// ---- TLMDImageList -------------------------------------------------------------------------------------------------

TLMDImageList::TLMDImageList(vcl::TComponent* AOwner) : TLMDCustomImageList(AOwner) {
    // The static casts in GetArrayItem and GetArrayNameItem rely on this class being the one the
    // list holds.
    SetItemClass(vcl::ClassOf<TLMDImageListItem>(), LMD_LT_IMAGELIST);
}

void TLMDImageList::DescribeClass(vcl::TClassBuilder& p) {
    p.Prop("DefaultCompressed", &TLMDImageList::DefaultCompressed, &TLMDImageList::SetDefaultCompressed).Default(false);
    p.Prop("DefaultPixelFormat", &TLMDImageList::DefaultPixelFormat, &TLMDImageList::SetDefaultPixelFormat)
        .Default(spfDefault);
}

void TLMDImageList::AssignSettings(TLMDCustomContainer* Source) {
    TLMDCustomImageList::AssignSettings(Source);
    // Inside the update: the items' notices and the one at its end find an index the new items have.
    SetIndexValue(0);
}

TLMDImageListItem* TLMDImageList::GetArrayItem(int Index) const {
    return static_cast<TLMDImageListItem*>(GetItem(Index));
}

TLMDImageListItem* TLMDImageList::GetArrayNameItem(std::string_view Text) const {
    return static_cast<TLMDImageListItem*>(GetItemByName(Text));
}

// The item at the list's current index, which AssignSettings sets back to 0.
TLMDImageListItem* TLMDImageList::GetList() const {
    return GetArrayItem(Index());
}

// This is the canvas of the whole strip, not of one image; ItemRect tells where an image lies on
// it.
vcl::TCanvas* TLMDImageList::BmpCanvas(int L) {
    return GetArrayItem(L)->GetImageBitmap()->Canvas();
}

TRect TLMDImageList::ItemRect(int L, int I) {
    return GetArrayItem(L)->GetImageRect(I);
}

// Selector 0 asks for the width and 1 for the height. Any other selector, or a list past the end,
// gives 0.
int TLMDImageList::Dimensions(int L, uint8_t Selector) {
    if (L >= GetCount() || Selector > 1) return 0;
    return GetArrayItem(L)->GetInteger(Selector);
}

// -1 means that there is no such list, which sets it apart from an existing list without images.
int TLMDImageList::ItemCount(int L) {
    if (L >= GetCount()) return -1;
    return GetArrayItem(L)->Count();
}

// The list index is tested first, since the last condition fetches that item.
bool TLMDImageList::IsValidItem(int L, int I) {
    return L >= 0 && L < GetCount() && I >= 0 && I < GetArrayItem(L)->Count();
}

void TLMDImageList::GetBitmapItem(int L, int I, TBitmap* Target) {
    if (!Target) return;
    GetArrayItem(L)->GetBitmap(I, Target);
}

bool TLMDImageList::Masked(int L) {
    return GetArrayItem(L)->Masked();
}

HPALETTE TLMDImageList::Palette(int L) {
    if (L >= GetCount()) return nullptr;
    return GetArrayItem(L)->GetImageBitmap()->Palette();
}

// White stands in for a list past the end; a bad image index in an existing list is still an error
// raised by the item.
TColor TLMDImageList::TransparentColor(int L, int I) {
    if (L >= GetCount()) return clWhite;
    return GetArrayItem(L)->TransparentColor(I);
}

TColor TLMDImageList::GetColorAtPoint(const TPoint& P, int L, int I) {
    if (L >= GetCount()) return clWhite;
    return GetArrayItem(L)->GetColorAtPoint(P, I);
}

// Unlike the colour queries, the drawing calls have no fallback for a list past the end, so
// callers can ask IsValidItem first.
void TLMDImageList::Draw(TCanvas* Canvas, int X, int Y, int L, int I) {
    GetArrayItem(L)->Draw(Canvas, X, Y, I);
}

TRect TLMDImageList::DrawExt(TCanvas* Canvas, const TRect& R, uint16_t Flags, int L, int I) {
    return GetArrayItem(L)->DrawExt(Canvas, R, Flags, I);
}

void TLMDImageList::ClipDraw(TCanvas* Canvas, const TRect& R, uint16_t Flags, uint32_t ClipOffset, TColor Color, int L,
                             int I) {
    GetArrayItem(L)->ClipDraw(Canvas, R, Flags, ClipOffset, Color, I);
}

bool LMDIMLGetItem(const std::string& FileName, int Index, TLMDImageListItem* Item) {
    return LMDListGetItemFromFile(FileName, LMD_LT_IMAGELIST, nullptr, Index, Item);
}
