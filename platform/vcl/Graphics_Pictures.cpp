// The pictures: TGraphic (with its "Data"), TBitmap, TJPEGImage, TIcon and TPicture, which holds one of any kind.
#include "platform/vcl/Graphics.h"

#include "platform/gdi/Draw.h"
#include "platform/gdi/Resources.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/Files.h"

#include <algorithm>

namespace vcl {

using namespace gdi;

// ---- TGraphic ------------------------------------------------------------------------------------------------------

void TGraphic::Changed() {
    // The flag is set before the event fires, so a handler that asks already finds the picture
    // marked as modified.
    modified_ = true;
    OnChange(this);
}

void TGraphic::SetTransparent(bool value) {
    // Setting the value it already has neither marks the picture as modified nor fires OnChange.
    if (value == transparent_) return;
    transparent_ = value;
    Changed();
}

void TGraphic::LoadFromFile(std::string_view fileName) {
    // While the file is open others may read it but not write it, so the bytes cannot change
    // halfway through the load.
    rtl::TFileStream stream(fileName, rtl::fmOpenRead | rtl::fmShareDenyWrite);
    LoadFromStream(stream);
}

void TGraphic::SaveToFile(std::string_view fileName) const {
    // The picture is built in memory first: if SaveToStream throws, the file on disk has not been
    // touched yet.
    rtl::TMemoryStream stream;
    SaveToStream(stream);
    stream.SaveToFile(fileName);
}

void TGraphic::DefineProperties(TFiler& Filer) {
    // "Data" holds the same bytes as a saved file, because it goes through the same two stream
    // methods. An empty picture writes no "Data" at all.
    Filer.DefineBinaryProperty(
        "Data", [this](rtl::TStream& s) { LoadFromStream(s); }, [this](rtl::TStream& s) { SaveToStream(s); }, !Empty());
}

// ---- TBitmap -------------------------------------------------------------------------------------------------------

namespace {

// Gives the bits per pixel an image is stored with, which can be more than the format's name says:
// 15 and 16 bit formats are kept in 24 bits, and whatever has no case here, pfDevice included,
// gets 32.
int Pictures_DepthFor(TPixelFormat format) {
    switch (format) {
    case pf1bit: return 1;
    case pf4bit: return 4;
    case pf8bit: return 8;
    case pf15bit:
    case pf16bit:
    case pf24bit: return 24;
    default: return 32;
    }
}

// Not an exact inverse of Pictures_DepthFor: an image made for pf16bit is stored with 24 bits and
// comes back as pf24bit, one made for pfDevice as pf32bit.
TPixelFormat Pictures_FormatFor(const Bitmap& image) {
    switch (image.BitsPerPixel()) {
    case 1: return pf1bit;
    case 4: return pf4bit;
    case 8: return pf8bit;
    case 24: return pf24bit;
    default: return pf32bit;
    }
}

// A bitmap's canvas: its DC is the bitmap's memory DC, made on first use.
class Pictures_TBitmapCanvas : public TCanvas {
public:
    explicit Pictures_TBitmapCanvas(std::function<HDC()> make) : make_(std::move(make)) {}

protected:
    void CreateHandle() override { SetHandle(make_()); }

private:
    std::function<HDC()> make_;
};

} // namespace

TBitmap::TBitmap() = default;

// format_ has to be set before SetSize runs, which takes the depth of the new image from it.
TBitmap::TBitmap(int width, int height, TPixelFormat format) : format_(format) {
    SetSize(width, height);
}

TBitmap::~TBitmap() {
    // The canvas draws through the DC, so it goes first. The image is a member and is freed after
    // this body, when no DC has it selected any more.
    canvas_.reset();
    if (dc_) DeleteDC(dc_);
}

// Takes ownership of the new image, which may be null, and points the DC and the canvas at it.
// Both objects survive the swap, so a TCanvas pointer handed out earlier goes on drawing on this
// bitmap. Changed comes last, when all three agree.
void TBitmap::Replace(std::unique_ptr<Bitmap> image) {
    image_ = std::move(image);
    if (dc_) dc_->SelectBitmap(image_.get());
    if (canvas_) canvas_->Refresh();
    Changed();
}

TCanvas* TBitmap::Canvas() {
    if (!canvas_) {
        // The closure keeps a bare pointer to this bitmap. That holds because the bitmap owns the
        // canvas and destroys it in its destructor.
        canvas_ = std::make_unique<Pictures_TBitmapCanvas>([this] {
            // The DC outlives a single request: when the canvas asks for a handle again it gets
            // the same one.
            if (!dc_) {
                dc_ = CreateCompatibleDC(nullptr);
                // With no image yet, a 0 by 0 one of the right depth is made, so that the DC has a
                // bitmap to select.
                if (!image_) image_ = std::make_unique<Bitmap>(0, 0, Pictures_DepthFor(format_));
                SelectObject(dc_, image_.get());
            }
            return dc_;
        });
    }
    return canvas_.get();
}

void TBitmap::SetSize(int width, int height) {
    // The test of image_ matters for a new bitmap: asking for the size it already reports must
    // still create the image.
    if (width == Width() && height == Height() && image_) return;
    if (width < 0 || height < 0) throw EInvalidGraphic(gdi::msg::SInvalidImageSize);
    std::unique_ptr<Bitmap> next;
    if (image_) {
        next = image_->Resized(width, height);
        // Only the new pixels are made white: a wide strip that grows is not walked pixel by pixel.
        const uint32_t white = next->Encode(RGB(255, 255, 255));
        // The kept block is the overlap of the old and new sizes. Growing 10 by 4 to 12 by 6
        // whitens columns 10 and 11 in rows 0 to 3, then the whole of rows 4 and 5; shrinking
        // whitens nothing.
        const int keptWidth = std::min(width, image_->Width()), keptHeight = std::min(height, image_->Height());
        for (int y = 0; y < height; ++y)
            for (int x = y < keptHeight ? keptWidth : 0; x < width; ++x) next->SetRawPixel(x, y, white);
    } else {
        next = std::make_unique<Bitmap>(width, height, Pictures_DepthFor(format_));
        next->Fill(RGB(255, 255, 255));
    }
    Replace(std::move(next));
}

void TBitmap::SetWidth(int width) {
    SetSize(width, Height());
}
void TBitmap::SetHeight(int height) {
    SetSize(Width(), height);
}

void TBitmap::SetPixelFormat(TPixelFormat format) {
    if (format == format_) return;
    int depth = Pictures_DepthFor(format);
    format_ = format;
    // Pixels are converted only when the depth differs. Going from pf16bit to pf24bit changes
    // format_ alone, since both are stored with 24 bits, and Changed is not fired.
    if (image_ && image_->BitsPerPixel() != depth) Replace(image_->Converted(depth));
}

void TBitmap::SetMonochrome(bool value) {
    if (value == Monochrome()) return;
    // Switching monochrome off gives pfDevice, so 32 bits; the format from before it was switched
    // on is not remembered.
    SetPixelFormat(value ? pf1bit : pfDevice);
}

uint8_t* TBitmap::ScanLine(int y) {
    // The pointer returned below leads into the current image, so it must not be used after a call
    // that replaces the image, such as SetSize with a new size.
    if (!image_ || y < 0 || y >= image_->Height()) throw EInvalidGraphicOperation("Scan line index out of range");
    return image_->ScanLine(y);
}

// A fixed colour wins unless it is clDefault. Otherwise the bottom left pixel decides: for a 16 by
// 16 image that is column 0, row 15. An empty bitmap answers clDefault.
TColor TBitmap::TransparentColor() const {
    if (transparentMode_ == tmFixed && transparentColor_ != clDefault) return transparentColor_;
    if (Empty()) return clDefault;
    return static_cast<TColor>(image_->GetPixel(0, image_->Height() - 1));
}

void TBitmap::SetTransparentColor(TColor color) {
    transparentColor_ = color;
    // Passing clDefault is the way back to automatic mode; any other colour switches to fixed
    // mode.
    transparentMode_ = color == clDefault ? tmAuto : tmFixed;
    Changed();
}

void TBitmap::SetHandle(HBITMAP image) {
    // The bitmap owns its image. Without this test the same pointer would get a second owner below
    // and be freed while still in use.
    if (image == image_.get()) return;
    std::unique_ptr<Bitmap> owned(image);
    // The format follows the depth of the image taken over. A null handle clears the picture and
    // leaves format_ as it was.
    if (owned) format_ = Pictures_FormatFor(*owned);
    Replace(std::move(owned));
}

// Ownership passes to the caller, who must free the image. The DC lets go of it first, so this
// bitmap's canvas no longer draws on it. Changed is not fired.
HBITMAP TBitmap::ReleaseHandle() {
    if (dc_) dc_->SelectBitmap(nullptr);
    if (canvas_) canvas_->Refresh();
    return image_.release();
}

// Builds a 1 bit image with 1 where the pixel has the given colour and 0 elsewhere. The caller
// owns the result.
HBITMAP TBitmap::MaskHandleFor(TColor color) const {
    auto* mask = new Bitmap(Width(), Height(), 1);
    if (Empty()) return mask;
    // GetPixel returns plain RGB, so a system colour must be resolved before the comparison.
    COLORREF key = ColorToRGB(color);
    for (int y = 0; y < Height(); ++y)
        for (int x = 0; x < Width(); ++x) mask->SetRawPixel(x, y, image_->GetPixel(x, y) == key ? 1 : 0);
    return mask;
}

void TBitmap::Mask(TColor transparentColor) {
    format_ = pf1bit;
    // The argument is complete before Replace runs, so the mask is read from the old image before
    // that image is freed.
    Replace(std::unique_ptr<Bitmap>(MaskHandleFor(transparentColor)));
}

void TBitmap::Assign(TPersistent* Source) {
    if (Source == this) return;
    if (!Source) {
        Replace(nullptr);
        return;
    }
    if (auto* b = dynamic_cast<TBitmap*>(Source)) {
        // The settings are copied before Replace, because Replace fires Changed and a handler may
        // read them.
        format_ = b->format_;
        transparent_ = b->transparent_;
        transparentMode_ = b->transparentMode_;
        transparentColor_ = b->transparentColor_;
        // The pixels are copied, so later drawing on one bitmap does not show in the other. A
        // source without an image leaves this one without.
        Replace(b->image_ ? std::make_unique<Bitmap>(*b->image_) : nullptr);
        return;
    }
    if (auto* g = dynamic_cast<TGraphic*>(Source)) {
        // Any other picture is drawn into a fresh image of its size.
        format_ = pf24bit;
        // Dropping the old image sends SetSize down its fresh branch. Otherwise it would return
        // early on an equal size, or keep the old pixels and depth under the new picture.
        image_.reset();
        SetSize(g->Width(), g->Height());
        g->Draw(*Canvas(), {0, 0, g->Width(), g->Height()});
        // SetSize fired Changed when the image was still plain white; this second call tells
        // listeners that the picture is now on it.
        Changed();
        return;
    }
    TGraphic::Assign(Source);
}

void TBitmap::Draw(TCanvas& canvas, const TRect& rect) {
    if (Empty()) return;
    HDC dst = canvas.Handle();
    // Going through the own canvas makes the memory DC on the first draw and reuses it afterwards.
    HDC src = Canvas()->Handle();
    if (transparent_) {
        // The transparent colour is left out: masked copy, as the framework's transparent stretch does.
        TransparentBlt(dst, rect.Left, rect.Top, rect.Width(), rect.Height(), src, 0, 0, Width(), Height(),
                       ColorToRGB(TransparentColor()));
        return;
    }
    // CopyMode counts only here; the transparent path above does not look at it.
    StretchBlt(dst, rect.Left, rect.Top, rect.Width(), rect.Height(), src, 0, 0, Width(), Height(), canvas.CopyMode());
}

void TBitmap::LoadFromStream(rtl::TStream& stream) {
    // The file header says how long the image is; read exactly that much.
    char head[14];
    stream.ReadBuffer(head, 14);
    if (head[0] != 'B' || head[1] != 'M') throw EInvalidGraphic(gdi::msg::SInvalidBitmap);
    // The length is stored low byte first: 36 04 00 00 in hex is 0x436, or 1078. Each char is made
    // unsigned first, since a signed one of 0x80 or more would spread its sign over the higher
    // bytes.
    uint32_t size = static_cast<uint8_t>(head[2]) | (static_cast<uint8_t>(head[3]) << 8) |
                    (static_cast<uint8_t>(head[4]) << 16) |
                    (static_cast<uint32_t>(static_cast<uint8_t>(head[5])) << 24);
    int64_t left = stream.Size() - stream.Position();
    // With a header size of 1078 and enough data, 1064 bytes follow the 14 already read, and the
    // stream is left just behind the image for whatever comes next.
    int64_t want = size >= 14 + 12 && size - 14 <= left ? size - 14 : left; // a zero or wrong size: to the end
    std::string data(head, 14);
    data.resize(14 + static_cast<size_t>(want));
    stream.ReadBuffer(data.data() + 14, want);
    // Reading and decoding finish before a member changes, so an exception up to here leaves the
    // old picture in place.
    auto image = Bitmap::ReadBmp(data);
    format_ = Pictures_FormatFor(*image);
    Replace(std::move(image));
}

void TBitmap::LoadFromResourceID(int Id) {
    gdi::HBITMAP image = gdi::LoadBitmap(Id);
    // Thrown before SetHandle, so a missing resource leaves the old picture as it was.
    if (!image) throw gdi::EResNotFound(rtl::Format("Resource %d not found", Id));
    SetHandle(image);
}

void TBitmap::SaveToStream(rtl::TStream& stream) const {
    // A bitmap without an image is written as a 0 by 0 one.
    Bitmap empty(0, 0, 24);
    std::string data = (image_ ? *image_ : empty).WriteBmp();
    stream.WriteBuffer(data.data(), static_cast<int64_t>(data.size()));
}

// ---- TJPEGImage ----------------------------------------------------------------------------------------------------

TJPEGImage::TJPEGImage() = default;
TJPEGImage::~TJPEGImage() = default;

void TJPEGImage::Assign(TPersistent* Source) {
    auto* j = dynamic_cast<TJPEGImage*>(Source);
    if (!j) {
        TGraphic::Assign(Source);
        return;
    }
    if (j == this) return;
    // The encoded bytes and the decoded bitmap are copied together, so the copy can be drawn and
    // saved without decoding again.
    data_ = j->data_;
    bitmap_.reset();
    if (j->bitmap_) {
        bitmap_ = std::make_unique<TBitmap>();
        bitmap_->Assign(j->bitmap_.get());
    }
    Changed();
}

void TJPEGImage::SetWidth(int) {
    throw EInvalidGraphicOperation("Cannot change the size of a JPEG image");
}
void TJPEGImage::SetHeight(int) {
    throw EInvalidGraphicOperation("Cannot change the size of a JPEG image");
}

void TJPEGImage::Draw(TCanvas& canvas, const TRect& rect) {
    if (bitmap_) bitmap_->Draw(canvas, rect);
}

namespace {
std::string Pictures_RestOf(rtl::TStream& stream) {
    // Takes all that is left in the stream, so a JPEG or an icon has to be the last thing in it. A
    // position past the end counts as nothing left, not as a negative length.
    int64_t n = stream.Size() - stream.Position();
    std::string data(static_cast<size_t>(std::max<int64_t>(0, n)), '\0');
    stream.ReadBuffer(data.data(), static_cast<int64_t>(data.size()));
    return data;
}
} // namespace

void TJPEGImage::LoadFromStream(rtl::TStream& stream) {
    std::string data = Pictures_RestOf(stream);
    // Decoding comes first: if it throws, the old bitmap and the old bytes both stay.
    auto image = DecodeJpeg(data);
    auto bmp = std::make_unique<TBitmap>();
    // release() gives the image up to the bitmap, which frees it and takes its pixel format from
    // the image's depth.
    bmp->SetHandle(image.release());
    bitmap_ = std::move(bmp);
    data_ = std::move(data);
    Changed();
}

void TJPEGImage::SaveToStream(rtl::TStream& stream) const {
    // The bytes are written just as they were loaded, so saving does not compress again and loses
    // no quality.
    stream.WriteBuffer(data_.data(), static_cast<int64_t>(data_.size()));
}

// ---- TIcon ---------------------------------------------------------------------------------------------------------

TIcon::~TIcon() {
    DestroyIcon(icon_);
}

int TIcon::Width() const {
    // Without an icon the system's icon size is reported, so layout code gets a usable size and
    // not zero.
    return icon_ ? icon_->Mask->Width() : GetSystemMetrics(SM_CXICON);
}
int TIcon::Height() const {
    return icon_ ? icon_->Mask->Height() : GetSystemMetrics(SM_CYICON);
}
void TIcon::SetWidth(int) {
    throw EInvalidGraphicOperation("Cannot change the size of an icon");
}
void TIcon::SetHeight(int) {
    throw EInvalidGraphicOperation("Cannot change the size of an icon");
}

void TIcon::SetHandle(HICON icon) {
    // Setting the same handle again must do nothing, or the icon would be destroyed and then kept.
    if (icon == icon_) return;
    DestroyIcon(icon_);
    icon_ = icon;
    Changed();
}

HICON TIcon::ReleaseHandle() {
    HICON h = icon_;
    // Clearing the field keeps the destructor from freeing an icon that the caller now owns.
    icon_ = nullptr;
    return h;
}

void TIcon::Assign(TPersistent* Source) {
    auto* i = dynamic_cast<TIcon*>(Source);
    if (!i) {
        TGraphic::Assign(Source);
        return;
    }
    // Each TIcon destroys its own handle, so the source's icon is duplicated rather than shared.
    if (i != this) SetHandle(CopyIcon(i->icon_));
}

void TIcon::Draw(TCanvas& canvas, const TRect& rect) {
    if (icon_) DrawIconEx(canvas.Handle(), rect.Left, rect.Top, icon_, rect.Width(), rect.Height());
}

void TIcon::LoadFromStream(rtl::TStream& stream) {
    SetHandle(ReadIcon(Pictures_RestOf(stream)));
}

void TIcon::SaveToStream(rtl::TStream& stream) const {
    std::string file = WriteIcon(icon_);
    stream.WriteBuffer(file.data(), static_cast<int64_t>(file.size()));
}

// ---- TPicture ------------------------------------------------------------------------------------------------------

namespace {

// The kinds of picture a TPicture holds: by class name (its "Data"), by file extension and by the file's first bytes.
struct Pictures_TPictureFormat {
    const char* ClassName;
    // Lower case and without the dot, since LoadFromFile compares them exactly with an extension
    // brought into that form.
    std::initializer_list<const char*> Extensions;
    // The length is part of the value. The icon's bytes begin with a zero, so its entry passes 4
    // explicitly; a plain literal would give an empty view, which matches the start of every
    // stream.
    std::string_view Magic;
    std::unique_ptr<TGraphic> (*Create)();
};

// The searches take the first entry that fits. A new kind of picture needs only an entry here to
// be found by class name, extension and first bytes.
const Pictures_TPictureFormat Pictures_Formats[] = {
    {"TBitmap", {"bmp"}, "BM", []() -> std::unique_ptr<TGraphic> { return std::make_unique<TBitmap>(); }},
    {"TJPEGImage",
     {"jpg", "jpeg"},
     "\xFF\xD8",
     []() -> std::unique_ptr<TGraphic> { return std::make_unique<TJPEGImage>(); }},
    {"TIcon",
     {"ico"},
     std::string_view("\0\0\1\0", 4),
     []() -> std::unique_ptr<TGraphic> { return std::make_unique<TIcon>(); }},
};

const Pictures_TPictureFormat* Pictures_FormatOfClass(std::string_view className) {
    for (const Pictures_TPictureFormat& f : Pictures_Formats)
        if (rtl::SameText(f.ClassName, className)) return &f;
    return nullptr;
}

// Makes an independent copy through Assign, or null for null. A graphic whose class name is not in
// the table ends up as a TBitmap with its picture drawn on it.
std::unique_ptr<TGraphic> Pictures_Copy(const TGraphic* g) {
    if (!g) return nullptr;
    const Pictures_TPictureFormat* f = Pictures_FormatOfClass(g->ClassName());
    std::unique_ptr<TGraphic> out = f ? f->Create() : std::make_unique<TBitmap>(); // others are kept as their picture
    out->Assign(const_cast<TGraphic*>(g));
    return out;
}

} // namespace

TPicture::TPicture() = default;
TPicture::~TPicture() = default;

// Takes ownership and replaces the graphic's own OnChange with one that reports as this picture.
// Loaders fill the graphic before they call this, so their inner changes stay silent and one
// OnChange follows, also when the picture is cleared.
void TPicture::Take(std::unique_ptr<TGraphic> graphic) {
    graphic_ = std::move(graphic);
    if (graphic_) graphic_->OnChange = [this](TObject*) { OnChange(this); };
    OnChange(this);
}

void TPicture::Assign(TPersistent* Source) {
    if (Source == this) return;
    if (!Source) {
        Take(nullptr);
    } else if (auto* p = dynamic_cast<TPicture*>(Source)) {
        // The copy is finished before Take frees the old graphic, so a source that belongs to this
        // picture is still alive while it is read.
        Take(Pictures_Copy(p->graphic_.get()));
    } else if (auto* g = dynamic_cast<TGraphic*>(Source)) {
        Take(Pictures_Copy(g));
    } else {
        TPersistent::Assign(Source);
    }
}

void TPicture::AssignTo(TPersistent* Dest) {
    // An empty picture has nothing to give, so it goes to the base class like an unsuitable
    // destination.
    if (auto* g = dynamic_cast<TGraphic*>(Dest); g && graphic_) {
        g->Assign(graphic_.get());
        return;
    }
    TPersistent::AssignTo(Dest);
}

void TPicture::SetGraphic(const TGraphic* Value) {
    Take(Pictures_Copy(Value));
}

// Asking is not free of effects: a held graphic of another kind is thrown away and an empty bitmap
// takes its place, with OnChange fired. The pointer is good until the graphic is replaced.
TBitmap* TPicture::Bitmap() {
    if (auto* b = dynamic_cast<TBitmap*>(graphic_.get())) return b;
    Take(std::make_unique<TBitmap>());
    return static_cast<TBitmap*>(graphic_.get());
}

// Works like Bitmap(): a held graphic that is no icon is dropped for an empty one.
TIcon* TPicture::Icon() {
    if (auto* i = dynamic_cast<TIcon*>(graphic_.get())) return i;
    Take(std::make_unique<TIcon>());
    return static_cast<TIcon*>(graphic_.get());
}

void TPicture::LoadFromFile(std::string_view fileName) {
    std::string ext = rtl::LowerCase(rtl::ExtractFileExt(fileName));
    // For "Photo.JPG" the extension arrives as ".JPG", becomes ".jpg" and is compared as "jpg".
    if (!ext.empty() && ext[0] == '.') ext.erase(0, 1);
    for (const Pictures_TPictureFormat& f : Pictures_Formats)
        for (const char* e : f.Extensions)
            if (ext == e) {
                std::unique_ptr<TGraphic> g = f.Create();
                // Loading goes into a new graphic, so a file that cannot be read leaves the
                // current picture alone.
                g->LoadFromFile(fileName);
                Take(std::move(g));
                return;
            }
    throw EInvalidGraphic(rtl::Format(gdi::msg::SUnknownExtension, ext));
}

void TPicture::SaveToFile(std::string_view fileName) const {
    if (graphic_) graphic_->SaveToFile(fileName);
}

void TPicture::LoadFromStream(rtl::TStream& stream) {
    char head[4] = {};
    int64_t at = stream.Position();
    int64_t n = stream.Read(head, 4);
    // The bytes were only peeked at; the loader chosen below must see the stream from the same
    // start.
    stream.SetPosition(at);
    // A stream shorter than a format's first bytes gives a shorter view and does not match it.
    std::string_view start(head, static_cast<size_t>(n));
    for (const Pictures_TPictureFormat& f : Pictures_Formats)
        if (start.substr(0, f.Magic.size()) == f.Magic) {
            std::unique_ptr<TGraphic> g = f.Create();
            g->LoadFromStream(stream);
            Take(std::move(g));
            return;
        }
    throw EInvalidGraphic(gdi::msg::SInvalidBitmap);
}

void TPicture::DefineProperties(TFiler& Filer) {
    Filer.DefineBinaryProperty(
        "Data", [this](rtl::TStream& s) { ReadData(s); }, [this](rtl::TStream& s) { WriteData(s); },
        graphic_ != nullptr);
}

void TPicture::ReadData(rtl::TStream& stream) {
    // The data is a length byte, the class name and then the graphic's own bytes: for a bitmap 7,
    // "TBitmap" and a BMP file.
    uint8_t n = 0;
    stream.ReadBuffer(&n, 1);
    std::string className(n, '\0');
    stream.ReadBuffer(className.data(), n);
    const Pictures_TPictureFormat* f = Pictures_FormatOfClass(className);
    if (!f) throw EInvalidGraphic(rtl::Format(msg::SUnknownPictureClass, className));
    std::unique_ptr<TGraphic> g = f->Create();
    // Nothing after the name means that an empty graphic was written; it comes back as a new,
    // empty object of that class.
    if (stream.Position() < stream.Size()) g->LoadFromStream(stream);
    Take(std::move(g));
}

void TPicture::WriteData(rtl::TStream& stream) const {
    std::string className = graphic_->ClassName();
    const Pictures_TPictureFormat* f = Pictures_FormatOfClass(className);
    if (!f) className = "TBitmap"; // another kind of picture is written as the bitmap it draws
    uint8_t n = static_cast<uint8_t>(className.size());
    stream.WriteBuffer(&n, 1);
    stream.WriteBuffer(className.data(), n);
    // Only the name is written for an empty graphic, and ReadData understands its data ending
    // there.
    if (graphic_->Empty()) return;
    if (f) {
        graphic_->SaveToStream(stream);
    } else {
        TBitmap bitmap;
        // Assign draws the unknown graphic into a bitmap, so the bytes agree with the "TBitmap"
        // name already written.
        bitmap.Assign(graphic_.get());
        bitmap.SaveToStream(stream);
    }
}

} // namespace vcl
