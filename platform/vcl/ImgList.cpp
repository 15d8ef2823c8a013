// The image list (ImgList.h): images and masks kept as bitmaps of their own, drawn with a masked blit, disabled
// images embossed, and the "Bitmap" data of form descriptions.
#include "platform/vcl/ImgList.h"

#include "platform/rtl/Classes.h"
#include "platform/rtl/SysUtils.h"

#include <algorithm>

namespace vcl {

namespace {

constexpr gdi::DWORD ImgList_DestCopy = 0x00AA0029;
// Where the (monochrome) source is black, the brush; where it is white, the destination stays.
constexpr gdi::DWORD ImgList_PaintWhereBlack = 0x00B8074A;

// A memory DC holding a bitmap for the length of a blit.
class ImgList_BitmapDC {
public:
    // The bitmap is borrowed: it has to outlive this object, whose destructor deletes just the DC.
    // Copying is ruled out because two objects would then delete the same DC.
    explicit ImgList_BitmapDC(gdi::Bitmap* bmp) : dc_(gdi::CreateCompatibleDC(nullptr)) { gdi::SelectObject(dc_, bmp); }
    ~ImgList_BitmapDC() { gdi::DeleteDC(dc_); }
    ImgList_BitmapDC(const ImgList_BitmapDC&) = delete;
    ImgList_BitmapDC& operator=(const ImgList_BitmapDC&) = delete;
    gdi::HDC get() const { return dc_; }

private:
    gdi::HDC dc_;
};

} // namespace

// ---- TChangeLink -------------------------------------------------------------------------------------------------

TChangeLink::~TChangeLink() {
    // Sender and the list's clients_ are kept in step: a link in clients_ has that list as its
    // Sender. A link that goes away first must leave, or the list would call a dead object at its
    // next change.
    if (Sender) Sender->UnRegisterChanges(this);
}

void TChangeLink::Change() {
    OnChange(Sender);
}

// ---- TCustomImageList --------------------------------------------------------------------------------------------

TCustomImageList::TCustomImageList(TComponent* AOwner) : TComponent(AOwner) {}

TCustomImageList::~TCustomImageList() {
    // The other half of the same rule: when the list goes first, the links forget it, so their
    // destructors do not reach back into it.
    for (TChangeLink* link : clients_) link->Sender = nullptr;
}

void TCustomImageList::CheckIndex(int Index) const {
    if (Index < 0 || Index >= Count()) throw rtl::EInvalidOperation(msg::SImageIndexError);
}

// Drops the images after a change of size or masking. They were cut with the old settings, and
// drawing and writing rely on all of them having the list's width and height.
void TCustomImageList::Emptied() {
    images_.clear();
    Change();
}

void TCustomImageList::SetWidth(int Value) {
    // Zero and negative sizes are ignored without an error, which also keeps the division in Split
    // valid. Setting the same width again keeps the images.
    if (Value <= 0 || Value == width_) return;
    width_ = Value;
    Emptied();
}

void TCustomImageList::SetHeight(int Value) {
    if (Value <= 0 || Value == height_) return;
    height_ = Value;
    Emptied();
}

void TCustomImageList::SetMasked(bool Value) {
    if (Value == masked_) return;
    masked_ = Value;
    Emptied();
}

void TCustomImageList::SetBkColor(TColor Value) {
    if (Value == bkColor_) return;
    bkColor_ = Value;
    // The background is applied while drawing and is not part of the stored images, so they stay
    // and only the change is reported.
    Change();
}

// Cuts a strip into images of the list's size, left to right, from its top rows. With a width of
// 16, a strip of 50 pixels gives 3 images and the last 2 columns are dropped. The list is not
// touched, so a failure here leaves it as it was.
std::vector<TCustomImageList::Image> TCustomImageList::Split(TBitmap* Source, TBitmap* Mask, bool fromColor,
                                                             TColor MaskColor) const {
    // Also guarantees that the result holds at least one image, on which Replace and ReplaceMasked
    // rely when they take the first.
    if (!Source || Source->Empty() || Source->Width() < width_ || Source->Height() < height_)
        throw rtl::EInvalidOperation(msg::SInvalidImageSize);
    const gdi::Bitmap& src = *Source->Handle();
    const gdi::Bitmap* mask = Mask && !Mask->Empty() ? Mask->Handle() : nullptr;
    // clDefault stands for the source's own transparent color. The key matters just when fromColor
    // is set.
    const gdi::COLORREF key = gdi::ColorToRGB(MaskColor == gdi::clDefault ? Source->TransparentColor() : MaskColor);
    std::vector<Image> result;
    for (int n = 0; n < Source->Width() / width_; ++n) {
        Image image;
        image.pixels = std::make_unique<gdi::Bitmap>(width_, height_, 24);
        // No mask is made without something to make it from, and drawing then treats the whole
        // image as opaque.
        if (masked_ && (fromColor || mask)) image.mask = std::make_unique<gdi::Bitmap>(width_, height_, 1);
        for (int y = 0; y < height_; ++y) {
            for (int x = 0; x < width_; ++x) {
                const int sx = n * width_ + x;
                const gdi::COLORREF c = src.GetPixel(sx, y);
                image.pixels->SetPixel(x, y, c);
                if (!image.mask) continue;
                // In a mask a set bit means transparent. By color, a pixel equal to the key is
                // transparent; by mask, a white one is. Pixels beyond the edge of a smaller mask
                // count as opaque. mask is not null here, because without fromColor an image gets
                // its own mask only when one was given.
                bool transparent = fromColor
                                       ? c == key
                                       : sx < mask->Width() && y < mask->Height() && mask->GetPixel(sx, y) == 0xFFFFFF;
                image.mask->SetRawPixel(x, y, transparent ? 1 : 0);
            }
        }
        result.push_back(std::move(image));
    }
    return result;
}

// Index must already be checked; the count itself is allowed and appends. The images are moved, as
// each is the sole owner of its bitmaps.
void TCustomImageList::InsertImages(int Index, std::vector<Image> images) {
    images_.insert(images_.begin() + Index, std::make_move_iterator(images.begin()),
                   std::make_move_iterator(images.end()));
    Change();
}

int TCustomImageList::Add(TBitmap* Image, TBitmap* Mask) {
    // Read before the insertion, so the result is the index of the first new image. Adding a strip
    // of 3 to a list of 4 returns 4, and the new images are 4 to 6.
    const int at = Count();
    InsertImages(at, Split(Image, Mask, false, gdi::clNone));
    return at;
}

int TCustomImageList::AddMasked(TBitmap* Image, TColor MaskColor) {
    const int at = Count();
    InsertImages(at, Split(Image, nullptr, true, MaskColor));
    return at;
}

void TCustomImageList::Insert(int Index, TBitmap* Image, TBitmap* Mask) {
    // CheckIndex would be too strict here, since inserting at the count is valid and appends.
    if (Index < 0 || Index > Count()) throw rtl::EInvalidOperation(msg::SImageIndexError);
    InsertImages(Index, Split(Image, Mask, false, gdi::clNone));
}

void TCustomImageList::InsertMasked(int Index, TBitmap* Image, TColor MaskColor) {
    if (Index < 0 || Index > Count()) throw rtl::EInvalidOperation(msg::SImageIndexError);
    InsertImages(Index, Split(Image, nullptr, true, MaskColor));
}

void TCustomImageList::Replace(int Index, TBitmap* Image, TBitmap* Mask) {
    CheckIndex(Index);
    // The strip is cut before the old image is given up, so a bad size leaves that one in place.
    // Only the first image of a longer strip is used. The word struct is needed because the
    // parameter Image hides the type.
    std::vector<struct Image> images = Split(Image, Mask, false, gdi::clNone);
    images_[static_cast<size_t>(Index)] = std::move(images.front());
    Change();
}

void TCustomImageList::ReplaceMasked(int Index, TBitmap* NewImage, TColor MaskColor) {
    CheckIndex(Index);
    std::vector<struct Image> images = Split(NewImage, nullptr, true, MaskColor);
    images_[static_cast<size_t>(Index)] = std::move(images.front());
    Change();
}

void TCustomImageList::Delete(int Index) {
    // An index of -1 means all images; any other index outside the list throws.
    if (Index == -1) {
        Clear();
        return;
    }
    CheckIndex(Index);
    images_.erase(images_.begin() + Index);
    Change();
}

// NewIndex is the place the image has afterwards, counted with the image already taken out. From A
// B C D, moving 0 to 2 gives B C A D.
void TCustomImageList::Move(int CurIndex, int NewIndex) {
    CheckIndex(CurIndex);
    CheckIndex(NewIndex);
    if (CurIndex == NewIndex) return;
    Image moved = std::move(images_[static_cast<size_t>(CurIndex)]);
    images_.erase(images_.begin() + CurIndex);
    images_.insert(images_.begin() + NewIndex, std::move(moved));
    Change();
}

void TCustomImageList::Clear() {
    Emptied();
}

void TCustomImageList::Assign(TPersistent* Source) {
    auto* other = dynamic_cast<TCustomImageList*>(Source);
    if (!other) {
        TComponent::Assign(Source);
        return;
    }
    // The fields are set directly and not through the setters, which would report a change each
    // time. Links and the update count belong to this list and are not copied.
    width_ = other->width_;
    height_ = other->height_;
    masked_ = other->masked_;
    bkColor_ = other->bkColor_;
    blendColor_ = other->blendColor_;
    drawingStyle_ = other->drawingStyle_;
    imageType_ = other->imageType_;
    allocBy_ = other->allocBy_;
    images_.clear();
    for (const Image& i : other->images_) {
        Image copy;
        // The bitmaps themselves are copied, so later changes to one list do not show in the
        // other.
        copy.pixels = std::make_unique<gdi::Bitmap>(*i.pixels);
        if (i.mask) copy.mask = std::make_unique<gdi::Bitmap>(*i.mask);
        images_.push_back(std::move(copy));
    }
    Change();
}

// ---- drawing -----------------------------------------------------------------------------------------------------

void TCustomImageList::Draw(TCanvas* Canvas, int X, int Y, int Index, bool Enabled) {
    Draw(Canvas, X, Y, Index, drawingStyle_, imageType_, Enabled);
}

void TCustomImageList::Draw(TCanvas* Canvas, int X, int Y, int Index, TDrawingStyle ADrawingStyle,
                            TImageType AImageType, bool Enabled) {
    // Unlike the editing methods, drawing ignores a bad index without an error, so -1 can stand
    // for no image. DoDraw has no check of its own and relies on this one.
    if (!Canvas || Index < 0 || Index >= Count()) return;
    DoDraw(Index, Canvas, X, Y, ADrawingStyle, AImageType, Enabled);
}

void TCustomImageList::DoDraw(int Index, TCanvas* Canvas, int X, int Y, TDrawingStyle, TImageType Type, bool Enabled) {
    const Image& image = images_[static_cast<size_t>(Index)];
    gdi::HDC dc = Canvas->Handle();
    // The colors set below belong to the caller's canvas, and RestoreDC puts them back at the end.
    const int saved = gdi::SaveDC(dc);
    if (Type == itMask) {
        // The mask itself: black where the image shows, white where it is transparent.
        gdi::Bitmap opaque(width_, height_, 1);
        ImgList_BitmapDC src(image.mask ? image.mask.get() : &opaque);
        // Copying a one-bit bitmap to a color device draws 0 bits in the text color and 1 bits in
        // the background color. This is what turns opaque into black and transparent into white.
        gdi::SetTextColor(dc, gdi::RGB(0, 0, 0));
        gdi::SetBkColor(dc, gdi::RGB(255, 255, 255));
        gdi::BitBlt(dc, X, Y, width_, height_, src.get(), 0, 0, gdi::SRCCOPY);
    } else if (Enabled) {
        // Painted first, so the color shows through where the mask leaves the destination alone.
        // With clNone the canvas itself shows there.
        if (bkColor_ != gdi::clNone) {
            gdi::HBRUSH back = gdi::CreateSolidBrush(gdi::ColorToRGB(bkColor_));
            gdi::FillRect(dc, {X, Y, X + width_, Y + height_}, back);
            gdi::DeleteObject(back);
        }
        ImgList_BitmapDC src(image.pixels.get());
        // MaskBlt uses the first operation where the mask bit is 1 and the second where it is 0. A
        // transparent pixel thus keeps the destination and an opaque one is copied.
        if (image.mask)
            gdi::MaskBlt(dc, X, Y, width_, height_, src.get(), 0, 0, image.mask.get(), 0, 0,
                         gdi::MAKEROP4(ImgList_DestCopy, gdi::SRCCOPY));
        else
            gdi::BitBlt(dc, X, Y, width_, height_, src.get(), 0, 0, gdi::SRCCOPY);
    } else {
        // Embossed: the ink is every visible pixel that is not white.
        gdi::Bitmap ink(width_, height_, 1);
        for (int y = 0; y < height_; ++y)
            for (int x = 0; x < width_; ++x) {
                const bool transparent = image.mask && image.mask->RawPixel(x, y) != 0;
                const bool white = image.pixels->GetPixel(x, y) == gdi::RGB(255, 255, 255);
                ink.SetRawPixel(x, y, transparent || white ? 1 : 0);
            }
        ImgList_BitmapDC src(&ink);
        gdi::SetTextColor(dc, gdi::RGB(0, 0, 0));
        gdi::SetBkColor(dc, gdi::RGB(255, 255, 255));
        // The highlight goes first, one pixel to the right and down, and the shadow then covers it
        // where they overlap. An ink pixel at 3,3 leaves shadow at 3,3 and highlight at 4,4 unless
        // there is ink there too. The highlight can reach one pixel past the image's box.
        for (const auto& [dx, color] : {std::pair{1, gdi::clBtnHighlight}, std::pair{0, gdi::clBtnShadow}}) {
            gdi::HBRUSH brush = gdi::CreateSolidBrush(gdi::ColorToRGB(color));
            gdi::HGDIOBJ old = gdi::SelectObject(dc, brush);
            gdi::BitBlt(dc, X + dx, Y + dx, width_, height_, src.get(), 0, 0, ImgList_PaintWhereBlack);
            // The old brush is selected back before the deletion, because a brush must not be
            // deleted while a DC still uses it.
            gdi::SelectObject(dc, old);
            gdi::DeleteObject(brush);
        }
    }
    gdi::RestoreDC(dc, saved);
}

void TCustomImageList::GetBitmap(int Index, TBitmap* Image) {
    CheckIndex(Index);
    if (!Image) return;
    Image->SetSize(width_, height_);
    // Draws with the list's own style and background, so with a BkColor of clNone the transparent
    // pixels keep what the resized bitmap held.
    Draw(Image->Canvas(), 0, 0, Index);
}

// ---- change links ------------------------------------------------------------------------------------------------

void TCustomImageList::RegisterChanges(TChangeLink* Value) {
    if (!Value) return;
    // A link listens to one list at a time and leaves the former one before it joins this one.
    if (Value->Sender && Value->Sender != this) Value->Sender->UnRegisterChanges(Value);
    Value->Sender = this;
    // Registering twice is harmless: the link is entered once and hears each change once.
    if (std::find(clients_.begin(), clients_.end(), Value) == clients_.end()) clients_.push_back(Value);
}

// A null or unknown link changes nothing. Sender is cleared only if it names this list, so a link
// that has gone over to another list keeps it.
void TCustomImageList::UnRegisterChanges(TChangeLink* Value) {
    clients_.erase(std::remove(clients_.begin(), clients_.end(), Value), clients_.end());
    if (Value && Value->Sender == this) Value->Sender = nullptr;
}

void TCustomImageList::EndUpdate() {
    // Updates nest, and only the call that brings the count to 0 reports, once, and only if
    // something changed in between. A call with the count already at 0 is ignored.
    if (updateCount_ > 0 && --updateCount_ == 0 && changed_) Change();
}

void TCustomImageList::Change() {
    if (updateCount_ > 0) {
        changed_ = true;
        return;
    }
    // Cleared before the links are told, so that a change made by one of them is not wiped out
    // afterwards.
    changed_ = false;
    // A link may unregister itself (or others) while it hears of the change.
    for (TChangeLink* link : std::vector<TChangeLink*>(clients_))
        if (std::find(clients_.begin(), clients_.end(), link) != clients_.end()) link->Change();
    // The event stays silent while the list is being loaded, though the links have heard of the
    // change by then.
    if (!ComponentState().Contains(csLoading)) OnChange(this);
}

// ---- the "Bitmap" data -------------------------------------------------------------------------------------------

void TCustomImageList::DefineProperties(TFiler& Filer) {
    TComponent::DefineProperties(Filer);
    // The last argument says whether there is anything to write, so an empty list leaves no
    // "Bitmap" data.
    Filer.DefineBinaryProperty(
        "Bitmap", [this](rtl::TStream& s) { ReadData(s); }, [this](rtl::TStream& s) { WriteData(s); }, Count() > 0);
}

// Reads the strip and, if the stream goes on, the mask strip that WriteData puts after it. The
// images are cut at the list's present size, so Width, Height and Masked have to be set before
// this; setting another value later would empty the list again.
void TCustomImageList::ReadData(rtl::TStream& Stream) {
    TBitmap strip;
    TBitmap mask;
    try {
        strip.LoadFromStream(Stream);
        if (Stream.Position() < Stream.Size()) mask.LoadFromStream(Stream);
    } catch (const rtl::Exception&) {
        throw EFilerError(msg::SImageReadFail);
    }
    // Keeps the change from being reported until the new images are in, so the links do not see an
    // empty list in between.
    BeginUpdate();
    images_.clear();
    std::vector<Image> images;
    // Data without a mask strip takes its transparency from the strip's own transparent color.
    // With Masked off, Split makes no masks in either case.
    if (!strip.Empty()) images = Split(&strip, mask.Empty() ? nullptr : &mask, mask.Empty(), gdi::clDefault);
    InsertImages(0, std::move(images));
    EndUpdate();
}

// Puts the images side by side in one strip, the form that Split takes apart again: with a width
// of 16, image 2 starts at x 32. An image without a mask is written with 0 bits, which read back
// as opaque.
void TCustomImageList::WriteData(rtl::TStream& Stream) const {
    const int n = Count();
    gdi::Bitmap strip(width_ * n, height_, 24);
    gdi::Bitmap masks(width_ * n, height_, 1);
    for (int i = 0; i < n; ++i) {
        const Image& image = images_[static_cast<size_t>(i)];
        for (int y = 0; y < height_; ++y)
            for (int x = 0; x < width_; ++x) {
                strip.SetPixel(i * width_ + x, y, image.pixels->GetPixel(x, y));
                masks.SetRawPixel(i * width_ + x, y, image.mask ? image.mask->RawPixel(x, y) : 0);
            }
    }
    Stream.WriteString(strip.WriteBmp());
    // Written second and only for a masked list; ReadData recognizes it by the data left after the
    // strip.
    if (masked_) Stream.WriteString(masks.WriteBmp());
}

void TImageList::DescribeClass(TClassBuilder& p) {
    p.Prop("AllocBy", &TImageList::AllocBy, &TImageList::SetAllocBy).Default(4);
    p.Prop("BlendColor", &TImageList::BlendColor, &TImageList::SetBlendColor)
        .Default(gdi::clNone)
        .Idents(ColorIdents());
    p.Prop("BkColor", &TImageList::BkColor, &TImageList::SetBkColor).Default(gdi::clNone).Idents(ColorIdents());
    p.Prop("DrawingStyle", &TImageList::DrawingStyle, &TImageList::SetDrawingStyle).Default(dsNormal);
    p.Prop("Height", &TImageList::Height, &TImageList::SetHeight).Default(16);
    p.Prop("ImageType", &TImageList::ImageType, &TImageList::SetImageType).Default(itImage);
    p.Prop("Masked", &TImageList::Masked, &TImageList::SetMasked).Default(true);
    p.Prop("ShareImages", &TImageList::ShareImages, &TImageList::SetShareImages).Default(false);
    p.Prop("Width", &TImageList::Width, &TImageList::SetWidth).Default(16);
    p.Prop("OnChange", &TImageList::OnChange);
}

// ---- references to image lists --------------------------------------------------------------------------------------

bool SetImageList(TComponent* Client, TCustomImageList*& Images, TChangeLink* Link, TCustomImageList* Value) {
    if (Images == Value) return false;
    if (Images) {
        Images->UnRegisterChanges(Link);
        Images->RemoveFreeNotification(Client);
    }
    Images = Value;
    if (Images) {
        Images->RegisterChanges(Link);
        Images->FreeNotification(Client);
    }
    return true;
}

// For a client that hears of a component's removal: it answers true, and clears the field, only if
// that component is the list in Images. Without this the field would go on pointing to a destroyed
// list.
bool ImageListRemoved(TCustomImageList*& Images, TChangeLink* Link, TComponent* AComponent, TOperation Operation) {
    if (Operation != opRemove || !Images || AComponent != Images) return false;
    // A list deleted outright has already let the link go (and is no longer whole).
    if (Link->Sender) Images->UnRegisterChanges(Link);
    Images = nullptr;
    return true;
}

} // namespace vcl
