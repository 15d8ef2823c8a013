// The framework's drawing classes over the device-context layer: TFont, TPen, TBrush, TCanvas, and the pictures
// TGraphic, TBitmap, TJPEGImage, TIcon, TPicture.
//
// They keep the framework's behaviour: a canvas selects its font, pen and brush into its DC before each call that
// uses them; the brush also sets the background colour and mode (solid: opaque in the brush colour, otherwise
// transparent), the font the text colour and the pen the mix mode. A TBitmap's canvas draws into the bitmap.
// They are plain classes: the form loader and the component model (platform/vcl) publish their properties; a
// control's canvas (TControlCanvas) derives from TCanvas and makes its handle in CreateHandle.
#pragma once

#include "platform/gdi/Dc.h"
#include "platform/gdi/Draw.h"
#include "platform/rtl/Sets.h"

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace rtl {
class TStream;
}

namespace gdi {

class TCanvas;
class TBitmap;

enum TFontStyle { fsBold, fsItalic, fsUnderline, fsStrikeOut };
using TFontStyles = rtl::TSet<TFontStyle>;
enum TFontPitch { fpDefault, fpVariable, fpFixed };
enum TFontQuality { fqDefault, fqDraft, fqProof, fqNonAntialiased, fqAntialiased, fqClearType };
enum TPenStyle { psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear, psInsideFrame };
enum TPenMode {
    pmBlack, pmWhite, pmNop, pmNot, pmCopy, pmNotCopy, pmMergePenNot, pmMaskPenNot, pmMergeNotPen, pmMaskNotPen,
    pmMerge, pmNotMerge, pmMask, pmNotMask, pmXor, pmNotXor
};
enum TBrushStyle { bsSolid, bsClear, bsHorizontal, bsVertical, bsFDiagonal, bsBDiagonal, bsCross, bsDiagCross };
enum TFillStyle { fsSurface, fsBorder };
enum TPixelFormat { pfDevice, pf1bit, pf4bit, pf8bit, pf15bit, pf16bit, pf24bit, pf32bit, pfCustom };
enum TTransparentMode { tmAuto, tmFixed };
enum TBitmapHandleType { bmDIB, bmDDB };

using TCopyMode = DWORD;
inline constexpr TCopyMode cmBlackness = BLACKNESS, cmDstInvert = DSTINVERT, cmMergeCopy = MERGECOPY,
                           cmMergePaint = MERGEPAINT, cmNotSrcCopy = NOTSRCCOPY, cmNotSrcErase = NOTSRCERASE,
                           cmPatCopy = PATCOPY, cmPatInvert = PATINVERT, cmPatPaint = PATPAINT, cmSrcAnd = SRCAND,
                           cmSrcCopy = SRCCOPY, cmSrcErase = SRCERASE, cmSrcInvert = SRCINVERT, cmSrcPaint = SRCPAINT,
                           cmWhiteness = WHITENESS;

// ---- font, pen, brush ------------------------------------------------------------------------------------------

// The base of the three: an OnChange that fires after every change of a value.
class TGraphicsObject {
public:
    virtual ~TGraphicsObject() = default;
    std::function<void(TGraphicsObject* sender)> OnChange;

protected:
    void Changed();
};

class TFont : public TGraphicsObject {
public:
    TFont();
    ~TFont() override;
    TFont(const TFont&) = delete;
    TFont& operator=(const TFont&) = delete;

    // Copies every value (name, height, colour, style, character set, pitch, orientation, quality), then OnChange.
    virtual void Assign(const TFont& source);

    const std::string& Name() const { return lf_.lfFaceName; }
    void SetName(const std::string& name);
    // Height < 0: the character height in pixels; Size is in points at 96 pixels per inch (Size 8 = Height -11).
    int Height() const { return lf_.lfHeight; }
    void SetHeight(int height);
    int Size() const;
    void SetSize(int size);
    TColor Color() const { return color_; }
    void SetColor(TColor color);
    TFontStyles Style() const { return style_; }
    void SetStyle(TFontStyles style);
    int Charset() const { return lf_.lfCharSet; }
    void SetCharset(int charset);
    TFontPitch Pitch() const { return pitch_; }
    void SetPitch(TFontPitch pitch);
    // Tenths of a degree, counter-clockwise (the escapement of the font handle).
    int Orientation() const { return lf_.lfEscapement; }
    void SetOrientation(int tenths);
    TFontQuality Quality() const { return static_cast<TFontQuality>(lf_.lfQuality); }
    void SetQuality(TFontQuality quality);
    int PixelsPerInch() const { return kPixelsPerInch; }

    // The logical font of these values; the handle is made on demand and remade after a change. The font owns it.
    LOGFONT LogFont() const;
    HFONT Handle() const;
    // Takes the values of a logical font (colour unchanged).
    void SetHandle(HFONT font);

private:
    void Touch();
    LOGFONT lf_;
    TColor color_ = clWindowText;
    TFontStyles style_;
    TFontPitch pitch_ = fpDefault;
    mutable HFONT handle_ = nullptr;
};

class TPen : public TGraphicsObject {
public:
    TPen() = default;
    ~TPen() override;
    TPen(const TPen&) = delete;
    TPen& operator=(const TPen&) = delete;
    virtual void Assign(const TPen& source);

    TColor Color() const { return color_; }
    void SetColor(TColor color);
    int Width() const { return width_; }
    void SetWidth(int width);
    TPenStyle Style() const { return style_; }
    void SetStyle(TPenStyle style);
    TPenMode Mode() const { return mode_; }
    void SetMode(TPenMode mode);
    HPEN Handle() const;

private:
    void Touch();
    TColor color_ = clBlack;
    int width_ = 1;
    TPenStyle style_ = psSolid;
    TPenMode mode_ = pmCopy;
    mutable HPEN handle_ = nullptr;
};

int PenModeToRop2(TPenMode mode);

class TBrush : public TGraphicsObject {
public:
    TBrush() = default;
    ~TBrush() override;
    TBrush(const TBrush&) = delete;
    TBrush& operator=(const TBrush&) = delete;
    virtual void Assign(const TBrush& source);

    TColor Color() const { return color_; }
    void SetColor(TColor color);
    TBrushStyle Style() const { return style_; }
    void SetStyle(TBrushStyle style);
    // A pattern bitmap (not owned; the brush copies its pixels when it makes its handle). Setting one makes the
    // brush a pattern brush; nullptr goes back to the style.
    TBitmap* Bitmap() const { return bitmap_; }
    void SetBitmap(TBitmap* bitmap);
    HBRUSH Handle() const;

private:
    void Touch();
    TColor color_ = clWhite;
    TBrushStyle style_ = bsSolid;
    TBitmap* bitmap_ = nullptr;
    mutable HBRUSH handle_ = nullptr;
};

// ---- pictures ------------------------------------------------------------------------------------------------------

class TGraphic {
public:
    virtual ~TGraphic() = default;
    virtual void Assign(const TGraphic& source) = 0;
    virtual bool Empty() const = 0;
    virtual int Width() const = 0;
    virtual int Height() const = 0;
    virtual void SetWidth(int width) = 0;
    virtual void SetHeight(int height) = 0;
    virtual void Draw(TCanvas& canvas, const TRect& rect) = 0;
    virtual void LoadFromStream(rtl::TStream& stream) = 0;
    virtual void SaveToStream(rtl::TStream& stream) const = 0;
    void LoadFromFile(std::string_view fileName);
    void SaveToFile(std::string_view fileName) const;
    virtual bool Transparent() const { return transparent_; }
    virtual void SetTransparent(bool value);
    bool Modified() const { return modified_; }
    void SetModified(bool value) { modified_ = value; }
    std::function<void(TGraphic* sender)> OnChange;

protected:
    void Changed();
    bool transparent_ = false;
    bool modified_ = false;
};

class TBitmap : public TGraphic {
public:
    TBitmap();
    TBitmap(int width, int height, TPixelFormat format = pfDevice);
    ~TBitmap() override;
    TBitmap(const TBitmap&) = delete;
    TBitmap& operator=(const TBitmap&) = delete;

    void Assign(const TGraphic& source) override; // a bitmap copies; a JPEG or an icon is drawn into a new image
    bool Empty() const override { return !image_ || image_->Width() == 0 || image_->Height() == 0; }
    int Width() const override { return image_ ? image_->Width() : 0; }
    int Height() const override { return image_ ? image_->Height() : 0; }
    // Changing the size keeps the top-left part of the picture; new pixels are white.
    void SetWidth(int width) override;
    void SetHeight(int height) override;
    void SetSize(int width, int height);
    void Draw(TCanvas& canvas, const TRect& rect) override;
    // BMP data: reads exactly one file image from the stream's position (so bitmaps can follow each other).
    void LoadFromStream(rtl::TStream& stream) override;
    void SaveToStream(rtl::TStream& stream) const override;

    TCanvas* Canvas();
    TPixelFormat PixelFormat() const { return format_; }
    // Converts the picture (colours to the nearest the new depth holds; to 1 bit, white becomes 1).
    void SetPixelFormat(TPixelFormat format);
    bool Monochrome() const { return image_ && image_->IsMonochrome(); }
    void SetMonochrome(bool value);
    TBitmapHandleType HandleType() const { return handleType_; }
    void SetHandleType(TBitmapHandleType type) { handleType_ = type; }
    // Row Y of the pixels, top row first (24-bit rows hold blue, green, red).
    uint8_t* ScanLine(int y);

    // The colour treated as transparent: the bottom-left pixel in tmAuto mode, else the colour set.
    TColor TransparentColor() const;
    void SetTransparentColor(TColor color);
    TTransparentMode TransparentMode() const { return transparentMode_; }
    void SetTransparentMode(TTransparentMode mode) { transparentMode_ = mode; }

    // The image; the bitmap keeps owning it. SetHandle takes ownership of another image; ReleaseHandle gives up the
    // image (the caller owns it, the bitmap is empty afterwards).
    HBITMAP Handle() const { return image_.get(); }
    void SetHandle(HBITMAP image);
    HBITMAP ReleaseHandle();
    // A monochrome mask of a colour: 1 (white) where the picture has that colour, 0 elsewhere. The caller owns it.
    HBITMAP MaskHandleFor(TColor color) const;
    void Mask(TColor transparentColor); // turns this bitmap into that mask
    HPALETTE Palette() const { return nullptr; }
    void Dormant() {}
    void FreeImage() {}

private:
    void Replace(std::unique_ptr<Bitmap> image);
    int DepthFor(TPixelFormat format) const;
    std::unique_ptr<Bitmap> image_;
    TPixelFormat format_ = pfDevice;
    TBitmapHandleType handleType_ = bmDIB;
    TTransparentMode transparentMode_ = tmAuto;
    TColor transparentColor_ = clDefault;
    std::unique_ptr<TCanvas> canvas_;
    HDC dc_ = nullptr;
};

// JPEG pictures: decoded through libjpeg into a 24-bit bitmap; the file's bytes are kept for saving.
class TJPEGImage : public TGraphic {
public:
    TJPEGImage();
    ~TJPEGImage() override;
    void Assign(const TGraphic& source) override;
    bool Empty() const override { return !bitmap_ || bitmap_->Empty(); }
    int Width() const override { return bitmap_ ? bitmap_->Width() : 0; }
    int Height() const override { return bitmap_ ? bitmap_->Height() : 0; }
    void SetWidth(int) override;  // raises EInvalidGraphicOperation, as the framework's JPEG image does
    void SetHeight(int) override;
    void Draw(TCanvas& canvas, const TRect& rect) override;
    // Reads the stream from its position to its end; damaged data raises EInvalidGraphic "JPEG error #<n>".
    void LoadFromStream(rtl::TStream& stream) override;
    void SaveToStream(rtl::TStream& stream) const override;
    // The decoded picture.
    TBitmap* Bitmap() const { return bitmap_.get(); }

private:
    std::string data_;
    std::unique_ptr<TBitmap> bitmap_;
};

// Decodes JPEG data into a new 24-bit image (raises EInvalidGraphic "JPEG error #<n>" on bad data).
std::unique_ptr<Bitmap> DecodeJpeg(std::string_view data);

// Icons: a colour image and a monochrome AND mask of the same size (the platform's ICONINFO).
struct IconData : GdiObject {
    IconData() : GdiObject(GdiObjectType::Icon) {}
    std::unique_ptr<Bitmap> Color, Mask;
};
using HICON = IconData*;
struct ICONINFO {
    bool fIcon = true;
    HBITMAP hbmMask = nullptr;
    HBITMAP hbmColor = nullptr;
};
HICON CreateIconIndirect(const ICONINFO& info); // copies both bitmaps
bool DestroyIcon(HICON icon);
// Destination = (destination AND mask) XOR colour, the icon's size.
bool DrawIcon(HDC dc, int x, int y, HICON icon);
bool DrawIconEx(HDC dc, int x, int y, HICON icon, int width, int height);

class TIcon : public TGraphic {
public:
    TIcon() = default;
    ~TIcon() override;
    void Assign(const TGraphic& source) override;
    bool Empty() const override { return !icon_; }
    int Width() const override;
    int Height() const override;
    void SetWidth(int) override;
    void SetHeight(int) override;
    void Draw(TCanvas& canvas, const TRect& rect) override;
    // ICO files with uncompressed entries (the largest is taken); damaged data raises "Icon image is not valid".
    void LoadFromStream(rtl::TStream& stream) override;
    void SaveToStream(rtl::TStream& stream) const override;
    HICON Handle() const { return icon_; }
    void SetHandle(HICON icon); // takes ownership
    HICON ReleaseHandle();

private:
    HICON icon_ = nullptr;
};

class TPicture {
public:
    TPicture() = default;
    ~TPicture();
    TPicture(const TPicture&) = delete;
    TPicture& operator=(const TPicture&) = delete;
    void Assign(const TPicture& source);

    TGraphic* Graphic() const { return graphic_.get(); }
    // Takes a copy of the graphic (nullptr clears the picture).
    void SetGraphic(const TGraphic* graphic);
    // The bitmap; when the picture holds something else (or nothing) it is replaced by a new empty bitmap.
    TBitmap* Bitmap();
    TIcon* Icon();
    int Width() const { return graphic_ ? graphic_->Width() : 0; }
    int Height() const { return graphic_ ? graphic_->Height() : 0; }
    // The kind by the file's extension: .bmp, .jpg/.jpeg, .ico; others raise EInvalidGraphic
    // "Unknown picture file extension (.ext)".
    void LoadFromFile(std::string_view fileName);
    void SaveToFile(std::string_view fileName) const;
    // The kind from the data's first bytes.
    void LoadFromStream(rtl::TStream& stream);
    std::function<void(TPicture* sender)> OnChange;

private:
    void Take(std::unique_ptr<TGraphic> graphic);
    std::unique_ptr<TGraphic> graphic_;
};

// ---- the canvas ----------------------------------------------------------------------------------------------------

class TCanvas {
public:
    TCanvas();
    virtual ~TCanvas();
    TCanvas(const TCanvas&) = delete;
    TCanvas& operator=(const TCanvas&) = delete;

    // The DC; a canvas without one asks CreateHandle (a bitmap's or a control's canvas makes one there).
    HDC Handle();
    void SetHandle(HDC dc);
    bool HandleAllocated() const { return dc_ != nullptr; }

    TFont* Font() { return &font_; }
    TPen* Pen() { return &pen_; }
    TBrush* Brush() { return &brush_; }
    TCopyMode CopyMode() const { return copyMode_; }
    void SetCopyMode(TCopyMode mode) { copyMode_ = mode; }
    int TextFlags() const { return textFlags_; }
    void SetTextFlags(int flags) { textFlags_ = flags; }
    TPoint PenPos();
    void SetPenPos(TPoint p) { MoveTo(p.X, p.Y); }
    TColor Pixels(int x, int y);
    void SetPixels(int x, int y, TColor color);
    TRect ClipRect();

    void Arc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4);
    void BrushCopy(const TRect& dest, TBitmap* bitmap, const TRect& source, TColor color);
    void Chord(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4);
    void CopyRect(const TRect& dest, TCanvas* canvas, const TRect& source);
    void Draw(int x, int y, TGraphic* graphic);
    void DrawFocusRect(const TRect& rect);
    void Ellipse(int x1, int y1, int x2, int y2);
    void Ellipse(const TRect& r) { Ellipse(r.Left, r.Top, r.Right, r.Bottom); }
    void FillRect(const TRect& rect);
    void FloodFill(int x, int y, TColor color, TFillStyle style);
    void FrameRect(const TRect& rect);
    void LineTo(int x, int y);
    void MoveTo(int x, int y);
    void Pie(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4);
    void Polygon(std::span<const TPoint> points);
    void Polyline(std::span<const TPoint> points);
    void Rectangle(int x1, int y1, int x2, int y2);
    void Rectangle(const TRect& r) { Rectangle(r.Left, r.Top, r.Right, r.Bottom); }
    void RoundRect(int x1, int y1, int x2, int y2, int x3, int y3);
    void StretchDraw(const TRect& rect, TGraphic* graphic);
    TSize TextExtent(std::string_view text);
    int TextHeight(std::string_view text) { return TextExtent(text).cy; }
    int TextWidth(std::string_view text) { return TextExtent(text).cx; }
    // Draws at (x, y) and moves the pen position to the text's end.
    void TextOut(int x, int y, std::string_view text);
    // Draws at (x, y) clipped to the rectangle, which is filled with the brush first unless the brush is clear.
    void TextRect(const TRect& rect, int x, int y, std::string_view text);
    void Refresh();

    // Locking is counted (the program draws from one thread).
    void Lock() { ++lockCount_; }
    void Unlock() { --lockCount_; }
    int LockCount() const { return lockCount_; }

    std::function<void(TCanvas* sender)> OnChange;
    std::function<void(TCanvas* sender)> OnChanging;

protected:
    // Makes the DC when one is asked for and none is set; the base makes none.
    virtual void CreateHandle() {}
    void Changing();
    void Changed();
    enum : unsigned { csHandleValid = 1, csFontValid = 2, csPenValid = 4, csBrushValid = 8 };
    void RequiredState(unsigned state);
    void DeselectHandles();

private:
    HDC dc_ = nullptr;
    unsigned state_ = 0;
    TFont font_;
    TPen pen_;
    TBrush brush_;
    TCopyMode copyMode_ = cmSrcCopy;
    int textFlags_ = 0;
    int lockCount_ = 0;
    HGDIOBJ oldFont_ = nullptr, oldPen_ = nullptr, oldBrush_ = nullptr;
};

} // namespace gdi
