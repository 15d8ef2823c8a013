// The framework's drawing classes: the published TFont, TPen and TBrush, the canvas that draws with them, and the
// pictures TGraphic, TBitmap, TJPEGImage, TIcon and TPicture; the names of colours and character sets.
//
// One class per concept: the font a control publishes is the object its canvas draws with and the object the form
// loader streams ("Font.Name = 'Arial'"), and a control's glyph is a TBitmap that the loader fills from its "Data".
//
// The canvas keeps the framework's behaviour: it selects its font, pen and brush into its DC before each call that
// uses them; the brush also sets the background colour and mode (solid: opaque in the brush colour, otherwise
// transparent), the font the text colour and the pen the mix mode. A TBitmap's canvas draws into the bitmap. A
// control's canvas (TControlCanvas) derives from TCanvas and makes its DC in CreateHandle.
//
// Fonts: equal fonts (same name, height, style, character set, pitch, orientation, quality) share one font handle
// through a reference-counted cache; the handle goes when the last font that uses it changes or goes. Assigning a
// font that equals this one keeps the handle and announces nothing, so a grid that assigns each cell's font before
// drawing the cell pays for real changes only. The colour is not part of the handle. The cache serves the drawing
// thread only, as the canvas does.
//
// "Data" in component streams (the loader reads, the writer writes; "Glyph.Data = {...}"):
//   a TBitmap, TJPEGImage or TIcon: the picture's file bytes (BMP, JPEG, ICO) as SaveToStream writes them;
//   a TPicture: one byte n, the graphic's class name in n bytes ("TBitmap", "TJPEGImage", "TIcon"), then that
//   graphic's file bytes (nothing more for an empty graphic). An unknown class name is an error, never a picture
//   silently dropped. Descriptions name picture files instead of holding their hex (morvenna_form_descriptions).
//
// Not here: device contexts and the handle-level calls (platform/gdi), cursors (Cursors.h).
//
// Sources: Graphics_Pictures.cpp (TGraphic, TBitmap, TJPEGImage, TIcon, TPicture).
#pragma once

#include "platform/gdi/Dc.h"
#include "platform/gdi/Pictures.h"
#include "platform/rtl/Sets.h"
#include "platform/vcl/Classes.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace rtl {
class TStream;
}

namespace vcl {

using gdi::TColor;
using gdi::TPoint;
using gdi::TRect;
using gdi::TSize;

class TCanvas;
class TBitmap;

VCL_ENUM(TFontStyle, fsBold, fsItalic, fsUnderline, fsStrikeOut)
using TFontStyles = rtl::TSet<TFontStyle>;
VCL_ENUM(TFontPitch, fpDefault, fpVariable, fpFixed)
VCL_ENUM(TFontQuality, fqDefault, fqDraft, fqProof, fqNonAntialiased, fqAntialiased, fqClearType)
using TFontCharset = uint8_t;
VCL_ENUM(TPenStyle, psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear, psInsideFrame)
VCL_ENUM(TPenMode, pmBlack, pmWhite, pmNop, pmNot, pmCopy, pmNotCopy, pmMergePenNot, pmMaskPenNot, pmMergeNotPen,
         pmMaskNotPen, pmMerge, pmNotMerge, pmMask, pmNotMask, pmXor, pmNotXor)
VCL_ENUM(TBrushStyle, bsSolid, bsClear, bsHorizontal, bsVertical, bsFDiagonal, bsBDiagonal, bsCross, bsDiagCross)
VCL_ENUM(TFillStyle, fsSurface, fsBorder)
VCL_ENUM(TPixelFormat, pfDevice, pf1bit, pf4bit, pf8bit, pf15bit, pf16bit, pf24bit, pf32bit, pfCustom)
VCL_ENUM(TTransparentMode, tmAuto, tmFixed)
VCL_ENUM(TBitmapHandleType, bmDIB, bmDDB)

using TCopyMode = gdi::DWORD;
inline constexpr TCopyMode cmBlackness = gdi::BLACKNESS, cmDstInvert = gdi::DSTINVERT, cmMergeCopy = gdi::MERGECOPY,
                           cmMergePaint = gdi::MERGEPAINT, cmNotSrcCopy = gdi::NOTSRCCOPY,
                           cmNotSrcErase = gdi::NOTSRCERASE, cmPatCopy = gdi::PATCOPY, cmPatInvert = gdi::PATINVERT,
                           cmPatPaint = gdi::PATPAINT, cmSrcAnd = gdi::SRCAND, cmSrcCopy = gdi::SRCCOPY,
                           cmSrcErase = gdi::SRCERASE, cmSrcInvert = gdi::SRCINVERT, cmSrcPaint = gdi::SRCPAINT,
                           cmWhiteness = gdi::WHITENESS;

namespace msg {
inline constexpr const char* SUnknownPictureClass = "Unknown picture class %s";
} // namespace msg

// ---- names of colours and character sets ---------------------------------------------------------------------------

// The colour constants by name (clBlack .. clWindowText, the system colours, clNone and clDefault): what
// descriptions store for a colour property declared with .Idents(ColorIdents()).
TIdentMap ColorIdents();
bool ColorToIdent(int Color, std::string& Ident);
bool IdentToColor(std::string_view Ident, int& Color);
// The name, else "$" and eight hexadecimal digits ("$00C08040").
std::string ColorToString(TColor Color);
// A name, else a number in decimal or "$" hexadecimal; anything else raises EConvertError
// "'%s' is not a valid integer value".
TColor StringToColor(std::string_view S);

// The character sets by name (ANSI_CHARSET, DEFAULT_CHARSET, SYMBOL_CHARSET ..., OEM_CHARSET).
TIdentMap CharsetIdents();
bool CharsetToIdent(int Charset, std::string& Ident);
bool IdentToCharset(std::string_view Ident, int& Charset);

// ---- font, pen, brush ----------------------------------------------------------------------------------------------

// The base of the three: an OnChange that fires after every change of a value.
class TGraphicsObject : public TPersistent {
    VCL_CLASS(TGraphicsObject, TPersistent)
public:
    TNotifyEvent OnChange;

protected:
    virtual void Changed();
};

// What makes a font handle: equal data, one handle.
struct TFontData {
    std::string Name;
    int Height = 0;
    TFontStyles Style;
    TFontCharset Charset = gdi::DEFAULT_CHARSET;
    TFontPitch Pitch = fpDefault;
    int Orientation = 0;
    TFontQuality Quality = fqDefault;
    bool operator==(const TFontData&) const = default;
};

namespace detail {
struct TFontResource;
} // namespace detail

class TFont : public TGraphicsObject {
    VCL_CLASS(TFont, TGraphicsObject)
public:
    TFont();
    ~TFont() override;
    static void DescribeClass(TClassBuilder& p);

    // From another font: its handle and values (OnChange only when they differ), then its colour.
    void Assign(TPersistent* Source) override;

    const std::string& Name() const;
    void SetName(const std::string& Value); // an empty name changes nothing
    // Height < 0: the character height in pixels; Size is in points at PixelsPerInch (96 unless a printer canvas says
    // otherwise: Size 8 = Height -11).
    int Height() const;
    void SetHeight(int Value);
    int Size() const;
    void SetSize(int Value);
    TColor Color() const { return color_; }
    void SetColor(TColor Value);
    TFontStyles Style() const;
    void SetStyle(TFontStyles Value);
    TFontCharset Charset() const;
    void SetCharset(TFontCharset Value);
    TFontPitch Pitch() const;
    void SetPitch(TFontPitch Value);
    // Tenths of a degree, counter-clockwise (the escapement of the font handle).
    int Orientation() const;
    void SetOrientation(int Value);
    TFontQuality Quality() const;
    void SetQuality(TFontQuality Value);
    // The resolution Size counts with (a printer's canvas sets its printer's); changing it keeps Height.
    int PixelsPerInch() const { return pixelsPerInch_; }
    void SetPixelsPerInch(int Value) {
        if (Value > 0) pixelsPerInch_ = Value;
    }

    const TFontData& Data() const;
    // The logical font of these values.
    gdi::LOGFONT LogFont() const;
    // The shared handle of these values, made on first use; valid while the font keeps these values. Never delete it.
    gdi::HFONT Handle() const;
    // Takes the values of a logical font (the colour stays); the caller keeps owning Font.
    void SetHandle(gdi::HFONT Font);

private:
    void ChangeData(const TFontData& data);
    detail::TFontResource* resource_;
    TColor color_ = gdi::clWindowText;
    int pixelsPerInch_ = gdi::kPixelsPerInch;
};

class TPen : public TGraphicsObject {
    VCL_CLASS(TPen, TGraphicsObject)
public:
    TPen() = default;
    ~TPen() override;
    static void DescribeClass(TClassBuilder& p);
    void Assign(TPersistent* Source) override;

    TColor Color() const { return color_; }
    void SetColor(TColor Value);
    int Width() const { return width_; }
    void SetWidth(int Value); // negative widths are ignored
    TPenStyle Style() const { return style_; }
    void SetStyle(TPenStyle Value);
    TPenMode Mode() const { return mode_; }
    void SetMode(TPenMode Value);
    gdi::HPEN Handle() const;

private:
    void Touch();
    TColor color_ = gdi::clBlack;
    int width_ = 1;
    TPenStyle style_ = psSolid;
    TPenMode mode_ = pmCopy;
    mutable gdi::HPEN handle_ = nullptr;
};

int PenModeToRop2(TPenMode Mode);

class TBrush : public TGraphicsObject {
    VCL_CLASS(TBrush, TGraphicsObject)
public:
    TBrush() = default;
    ~TBrush() override;
    static void DescribeClass(TClassBuilder& p);
    void Assign(TPersistent* Source) override;

    TColor Color() const { return color_; }
    // Giving a clear brush a colour makes it solid.
    void SetColor(TColor Value);
    TBrushStyle Style() const { return style_; }
    void SetStyle(TBrushStyle Value);
    // A pattern bitmap (not owned; the brush copies its pixels when it makes its handle). Setting one makes the
    // brush a pattern brush; nullptr goes back to the style.
    TBitmap* Bitmap() const { return bitmap_; }
    void SetBitmap(TBitmap* Value);
    gdi::HBRUSH Handle() const;

private:
    void Touch();
    TColor color_ = gdi::clWhite;
    TBrushStyle style_ = bsSolid;
    TBitmap* bitmap_ = nullptr;
    mutable gdi::HBRUSH handle_ = nullptr;
};

// ---- pictures ------------------------------------------------------------------------------------------------------

class TGraphic : public TPersistent {
    VCL_CLASS(TGraphic, TPersistent)
public:
    virtual bool Empty() const = 0;
    virtual int Width() const = 0;
    virtual int Height() const = 0;
    virtual void SetWidth(int Value) = 0;
    virtual void SetHeight(int Value) = 0;
    virtual void Draw(TCanvas& Canvas, const TRect& Rect) = 0;
    // The picture's file format. A failed load leaves the picture as it was.
    virtual void LoadFromStream(rtl::TStream& Stream) = 0;
    virtual void SaveToStream(rtl::TStream& Stream) const = 0;
    void LoadFromFile(std::string_view FileName);
    void SaveToFile(std::string_view FileName) const;
    virtual bool Transparent() const { return transparent_; }
    virtual void SetTransparent(bool Value);
    bool Modified() const { return modified_; }
    void SetModified(bool Value) { modified_ = Value; }
    TNotifyEvent OnChange;

protected:
    // "Data": the file bytes, written when the picture is not empty.
    void DefineProperties(TFiler& Filer) override;
    virtual void Changed();
    bool transparent_ = false;
    bool modified_ = false;
};

class TBitmap : public TGraphic {
    VCL_CLASS(TBitmap, TGraphic)
public:
    TBitmap();
    TBitmap(int Width, int Height, TPixelFormat Format = pfDevice);
    ~TBitmap() override;

    // A bitmap copies; any other picture is drawn into a new 24-bit image of its size.
    void Assign(TPersistent* Source) override;
    bool Empty() const override { return !image_ || image_->Width() == 0 || image_->Height() == 0; }
    int Width() const override { return image_ ? image_->Width() : 0; }
    int Height() const override { return image_ ? image_->Height() : 0; }
    // Changing the size keeps the top-left part of the picture; new pixels are white.
    void SetWidth(int Value) override;
    void SetHeight(int Value) override;
    void SetSize(int Width, int Height);
    void Draw(TCanvas& Canvas, const TRect& Rect) override;
    // BMP data: reads exactly one file image from the stream's position (so bitmaps can follow each other).
    void LoadFromStream(rtl::TStream& Stream) override;
    void SaveToStream(rtl::TStream& Stream) const override;
    // The bitmap resource of that number (platform/gdi/Resources.h); gdi::EResNotFound "Resource %d not found" for
    // a number nothing registered, the picture left as it was.
    void LoadFromResourceID(int Id);

    TCanvas* Canvas();
    TPixelFormat PixelFormat() const { return format_; }
    // Converts the picture (colours to the nearest the new depth holds; to 1 bit, white becomes 1).
    void SetPixelFormat(TPixelFormat Value);
    bool Monochrome() const { return image_ && image_->IsMonochrome(); }
    void SetMonochrome(bool Value);
    TBitmapHandleType HandleType() const { return handleType_; }
    void SetHandleType(TBitmapHandleType Value) { handleType_ = Value; }
    // Row Y of the pixels, top row first (24-bit rows hold blue, green, red).
    uint8_t* ScanLine(int Y);

    // The colour treated as transparent: the bottom-left pixel in tmAuto mode, else the colour set.
    TColor TransparentColor() const;
    void SetTransparentColor(TColor Value);
    TTransparentMode TransparentMode() const { return transparentMode_; }
    void SetTransparentMode(TTransparentMode Value) { transparentMode_ = Value; }

    // The image; the bitmap keeps owning it. SetHandle takes ownership of another image; ReleaseHandle gives up the
    // image (the caller owns it, the bitmap is empty afterwards).
    gdi::HBITMAP Handle() const { return image_.get(); }
    void SetHandle(gdi::HBITMAP Image);
    gdi::HBITMAP ReleaseHandle();
    // A monochrome mask of a colour: 1 (white) where the picture has that colour, 0 elsewhere. The caller owns it.
    gdi::HBITMAP MaskHandleFor(TColor Color) const;
    void Mask(TColor TransparentColor); // turns this bitmap into that mask
    gdi::HPALETTE Palette() const { return nullptr; }
    void Dormant() {}
    void FreeImage() {}

private:
    void Replace(std::unique_ptr<gdi::Bitmap> image);
    std::unique_ptr<gdi::Bitmap> image_;
    TPixelFormat format_ = pfDevice;
    TBitmapHandleType handleType_ = bmDIB;
    TTransparentMode transparentMode_ = tmAuto;
    TColor transparentColor_ = gdi::clDefault;
    std::unique_ptr<TCanvas> canvas_;
    gdi::HDC dc_ = nullptr;
};

// JPEG pictures: decoded through libjpeg into a 24-bit bitmap; the file's bytes are kept for saving.
class TJPEGImage : public TGraphic {
    VCL_CLASS(TJPEGImage, TGraphic)
public:
    TJPEGImage();
    ~TJPEGImage() override;
    void Assign(TPersistent* Source) override; // from another JPEG image only
    bool Empty() const override { return !bitmap_ || bitmap_->Empty(); }
    int Width() const override { return bitmap_ ? bitmap_->Width() : 0; }
    int Height() const override { return bitmap_ ? bitmap_->Height() : 0; }
    void SetWidth(int) override; // raises EInvalidGraphicOperation: a JPEG image keeps its size
    void SetHeight(int) override;
    void Draw(TCanvas& Canvas, const TRect& Rect) override;
    // Reads the stream from its position to its end; damaged data raises EInvalidGraphic "JPEG error #<n>".
    void LoadFromStream(rtl::TStream& Stream) override;
    void SaveToStream(rtl::TStream& Stream) const override;
    // The decoded picture.
    TBitmap* Bitmap() const { return bitmap_.get(); }

private:
    std::string data_;
    std::unique_ptr<TBitmap> bitmap_;
};

class TIcon : public TGraphic {
    VCL_CLASS(TIcon, TGraphic)
public:
    TIcon() = default;
    ~TIcon() override;
    void Assign(TPersistent* Source) override; // from another icon only
    bool Empty() const override { return !icon_; }
    int Width() const override;
    int Height() const override;
    void SetWidth(int) override; // raises EInvalidGraphicOperation: an icon keeps its size
    void SetHeight(int) override;
    void Draw(TCanvas& Canvas, const TRect& Rect) override;
    // ICO files (gdi::ReadIcon); reads the stream from its position to its end.
    void LoadFromStream(rtl::TStream& Stream) override;
    void SaveToStream(rtl::TStream& Stream) const override;
    gdi::HICON Handle() const { return icon_; }
    void SetHandle(gdi::HICON Icon); // takes ownership
    gdi::HICON ReleaseHandle();

private:
    gdi::HICON icon_ = nullptr;
};

// One picture of any kind.
class TPicture : public TPersistent {
    VCL_CLASS(TPicture, TPersistent)
public:
    TPicture();
    ~TPicture() override;

    // From another picture or a graphic (a copy), or nullptr (clears).
    void Assign(TPersistent* Source) override;

    TGraphic* Graphic() const { return graphic_.get(); }
    // Takes a copy of the graphic (nullptr clears the picture).
    void SetGraphic(const TGraphic* Value);
    // The bitmap; when the picture holds something else (or nothing) it is replaced by a new empty bitmap.
    TBitmap* Bitmap();
    TIcon* Icon();
    int Width() const { return graphic_ ? graphic_->Width() : 0; }
    int Height() const { return graphic_ ? graphic_->Height() : 0; }
    // The kind by the file's extension: .bmp, .jpg/.jpeg, .ico; others raise EInvalidGraphic
    // "Unknown picture file extension (.ext)". A failed load leaves the picture as it was.
    void LoadFromFile(std::string_view FileName);
    void SaveToFile(std::string_view FileName) const;
    // The kind from the data's first bytes.
    void LoadFromStream(rtl::TStream& Stream);
    TNotifyEvent OnChange;

protected:
    void AssignTo(TPersistent* Dest) override;
    // "Data": class name and file bytes, written when the picture holds a graphic.
    void DefineProperties(TFiler& Filer) override;

private:
    void Take(std::unique_ptr<TGraphic> graphic);
    void ReadData(rtl::TStream& stream);
    void WriteData(rtl::TStream& stream) const;
    std::unique_ptr<TGraphic> graphic_;
};

// ---- the canvas ----------------------------------------------------------------------------------------------------

class TCanvas : public TPersistent {
    VCL_CLASS(TCanvas, TPersistent)
public:
    TCanvas();
    ~TCanvas() override;

    // The DC with the canvas's font, pen and brush selected in it; a canvas without one asks CreateHandle (a
    // bitmap's or a control's canvas makes one there).
    gdi::HDC Handle();
    void SetHandle(gdi::HDC Value);
    bool HandleAllocated() const { return dc_ != nullptr; }
    // The DC was freed behind the canvas (the window layer shut down): it is forgotten without a call on it.
    void DropHandle();

    TFont* Font() { return &font_; }
    TPen* Pen() { return &pen_; }
    TBrush* Brush() { return &brush_; }
    // Copies the values into the canvas's own objects.
    void SetFont(TFont* Value) { font_.Assign(Value); }
    void SetPen(TPen* Value) { pen_.Assign(Value); }
    void SetBrush(TBrush* Value) { brush_.Assign(Value); }
    TCopyMode CopyMode() const { return copyMode_; }
    void SetCopyMode(TCopyMode Value) { copyMode_ = Value; }
    int TextFlags() const { return textFlags_; }
    void SetTextFlags(int Value) { textFlags_ = Value; }
    TPoint PenPos();
    void SetPenPos(TPoint Value) { MoveTo(Value.X, Value.Y); }
    TColor Pixels(int X, int Y);
    void SetPixels(int X, int Y, TColor Value);
    TRect ClipRect();

    void Arc(int X1, int Y1, int X2, int Y2, int X3, int Y3, int X4, int Y4);
    void BrushCopy(const TRect& Dest, TBitmap* Bitmap, const TRect& Source, TColor Color);
    void Chord(int X1, int Y1, int X2, int Y2, int X3, int Y3, int X4, int Y4);
    void CopyRect(const TRect& Dest, TCanvas* Canvas, const TRect& Source);
    void Draw(int X, int Y, TGraphic* Graphic);
    void DrawFocusRect(const TRect& Rect);
    void Ellipse(int X1, int Y1, int X2, int Y2);
    void Ellipse(const TRect& R) { Ellipse(R.Left, R.Top, R.Right, R.Bottom); }
    void FillRect(const TRect& Rect);
    void FloodFill(int X, int Y, TColor Color, TFillStyle FillStyle);
    void FrameRect(const TRect& Rect);
    void LineTo(int X, int Y);
    void MoveTo(int X, int Y);
    void Pie(int X1, int Y1, int X2, int Y2, int X3, int Y3, int X4, int Y4);
    void Polygon(std::span<const TPoint> Points);
    void Polyline(std::span<const TPoint> Points);
    void Rectangle(int X1, int Y1, int X2, int Y2);
    void Rectangle(const TRect& R) { Rectangle(R.Left, R.Top, R.Right, R.Bottom); }
    void RoundRect(int X1, int Y1, int X2, int Y2, int X3, int Y3);
    void StretchDraw(const TRect& Rect, TGraphic* Graphic);
    TSize TextExtent(std::string_view Text);
    int TextHeight(std::string_view Text) { return TextExtent(Text).cy; }
    int TextWidth(std::string_view Text) { return TextExtent(Text).cx; }
    // Draws at (X, Y) and moves the pen position to the text's end.
    void TextOut(int X, int Y, std::string_view Text);
    // Draws at (X, Y) clipped to the rectangle, which is filled with the brush first unless the brush is clear.
    void TextRect(const TRect& Rect, int X, int Y, std::string_view Text);
    void Refresh();

    // Locking is counted (the program draws from one thread).
    void Lock() { ++lockCount_; }
    void Unlock() { --lockCount_; }
    int LockCount() const { return lockCount_; }

    TNotifyEvent OnChange;
    TNotifyEvent OnChanging;

protected:
    // Makes the DC when one is asked for and none is set; the base makes none.
    virtual void CreateHandle() {}
    void Changing();
    void Changed();
    enum : unsigned { csHandleValid = 1, csFontValid = 2, csPenValid = 4, csBrushValid = 8 };
    void RequiredState(unsigned State);
    void DeselectHandles();

private:
    gdi::HDC dc_ = nullptr;
    unsigned state_ = 0;
    TFont font_;
    TPen pen_;
    TBrush brush_;
    TCopyMode copyMode_ = cmSrcCopy;
    int textFlags_ = 0;
    int lockCount_ = 0;
    gdi::HGDIOBJ oldFont_ = nullptr, oldPen_ = nullptr, oldBrush_ = nullptr;
};

} // namespace vcl
