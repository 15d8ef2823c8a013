// TFont, TPen, TBrush, TCanvas and TBitmap.
#include "platform/gdi/Graphics.h"

#include "platform/rtl/Classes.h"

namespace gdi {

// ---- font, pen, brush ------------------------------------------------------------------------------------------

void TGraphicsObject::Changed() {
    // The value is already stored when this runs, so a handler that reads the sender sees the new
    // state. The setters return early when nothing changed, which keeps a repeated assignment from
    // causing a redraw or a new handle.
    if (OnChange) OnChange(this);
}

TFont::TFont() {
    lf_.lfFaceName = "MS Sans Serif";
    lf_.lfHeight = -11;
}

TFont::~TFont() { DeleteObject(handle_); }

// The cached handle is dropped before the notification, so a handler that calls Handle() gets one
// built from the new values. In a canvas, the handler clears the font's valid bit and the next
// text call selects the new handle.
void TFont::Touch() {
    DeleteObject(handle_);
    handle_ = nullptr;
    Changed();
}

// The fields are copied directly rather than through the setters, so a change of several values
// gives one OnChange and one handle rebuild. The OnChange handler itself stays with its own font.
void TFont::Assign(const TFont& source) {
    if (&source == this) return;
    lf_ = source.lf_;
    color_ = source.color_;
    style_ = source.style_;
    pitch_ = source.pitch_;
    Touch();
}

void TFont::SetName(const std::string& name) {
    if (name.empty() || name == lf_.lfFaceName) return;
    lf_.lfFaceName = name;
    Touch();
}

void TFont::SetHeight(int height) {
    if (height == lf_.lfHeight) return;
    lf_.lfHeight = height;
    Touch();
}

// MulDiv rounds to the nearest integer, so common sizes survive the round trip: size 10 gives
// 13.33, stored as height -13, and reading it back gives 9.75, reported as 10. A positive height
// yields a negative size.
int TFont::Size() const { return -MulDiv(lf_.lfHeight, 72, kPixelsPerInch); }
void TFont::SetSize(int size) { SetHeight(-MulDiv(size, kPixelsPerInch, 72)); }

void TFont::SetColor(TColor color) {
    if (color == color_) return;
    color_ = color;
    Changed(); // the colour is not part of the handle
}

void TFont::SetStyle(TFontStyles style) {
    if (style == style_) return;
    style_ = style;
    Touch();
}

void TFont::SetCharset(int charset) {
    if (charset == lf_.lfCharSet) return;
    lf_.lfCharSet = static_cast<uint8_t>(charset);
    Touch();
}

void TFont::SetPitch(TFontPitch pitch) {
    if (pitch == pitch_) return;
    pitch_ = pitch;
    Touch();
}

// Escapement and orientation are set to the same angle so that the glyphs turn together with their
// baseline; 900 makes text run upwards.
void TFont::SetOrientation(int tenths) {
    if (tenths == lf_.lfEscapement) return;
    lf_.lfEscapement = lf_.lfOrientation = tenths;
    Touch();
}

void TFont::SetQuality(TFontQuality quality) {
    if (quality == Quality()) return;
    lf_.lfQuality = static_cast<uint8_t>(quality);
    Touch();
}

// style_ and pitch_ decide the weight, italic, underline, strikeout and pitch; whatever lf_ holds
// in those fields is overwritten in the copy. Code that needs the effective values must therefore
// call this rather than read lf_.
LOGFONT TFont::LogFont() const {
    LOGFONT lf = lf_;
    lf.lfWeight = style_.Contains(fsBold) ? FW_BOLD : FW_NORMAL;
    lf.lfItalic = style_.Contains(fsItalic);
    lf.lfUnderline = style_.Contains(fsUnderline);
    lf.lfStrikeOut = style_.Contains(fsStrikeOut);
    lf.lfPitchAndFamily = pitch_ == fpFixed ? FIXED_PITCH : pitch_ == fpVariable ? VARIABLE_PITCH : DEFAULT_PITCH;
    return lf;
}

// Built on first use and cached, hence the mutable member in a const method. The returned handle
// stays valid only until the next change that goes through Touch or until the font is destroyed.
HFONT TFont::Handle() const {
    if (!handle_) handle_ = CreateFontIndirect(LogFont());
    return handle_;
}

// Only the values are taken; the handle passed in is not kept. A null handle leaves the font as it
// was.
void TFont::SetHandle(HFONT font) {
    if (!font) return;
    // This reference may point into the handle this font already owns, so all reads from it must
    // come before Touch deletes that handle.
    const LOGFONT& lf = font->LogFont();
    lf_ = lf;
    TFontStyles s;
    // Weights collapse to two steps: 600 counts as bold and LogFont later reports it as FW_BOLD
    // (700), while 500 becomes FW_NORMAL (400).
    if (lf.lfWeight >= FW_SEMIBOLD) s += fsBold;
    if (lf.lfItalic) s += fsItalic;
    if (lf.lfUnderline) s += fsUnderline;
    if (lf.lfStrikeOut) s += fsStrikeOut;
    style_ = s;
    Touch();
}

TPen::~TPen() { DeleteObject(handle_); }

void TPen::Touch() {
    DeleteObject(handle_);
    handle_ = nullptr;
    Changed();
}

void TPen::Assign(const TPen& source) {
    if (&source == this) return;
    color_ = source.color_;
    width_ = source.width_;
    style_ = source.style_;
    mode_ = source.mode_;
    Touch();
}

void TPen::SetColor(TColor color) {
    if (color == color_) return;
    color_ = color;
    Touch();
}

// A negative width is ignored and the pen keeps its old one; zero is accepted and handed to
// CreatePen.
void TPen::SetWidth(int width) {
    if (width < 0 || width == width_) return;
    width_ = width;
    Touch();
}

void TPen::SetStyle(TPenStyle style) {
    if (style == style_) return;
    style_ = style;
    Touch();
}

// The notification is still needed although the handle survives: it clears the canvas's pen bit,
// and RequiredState then sets the mix mode again along with the pen.
void TPen::SetMode(TPenMode mode) {
    if (mode == mode_) return;
    mode_ = mode;
    Changed(); // the mode is the DC's, not the pen handle's
}

HPEN TPen::Handle() const {
    // Indexed by TPenStyle, so the entries must keep the order of that enumeration; psClear, for
    // instance, is index 5 and maps to PS_NULL.
    static const int styles[] = {PS_SOLID, PS_DASH, PS_DOT, PS_DASHDOT, PS_DASHDOTDOT, PS_NULL, PS_INSIDEFRAME};
    if (!handle_) handle_ = CreatePen(styles[style_], width_, ColorToRGB(color_));
    return handle_;
}

int PenModeToRop2(TPenMode mode) {
    // Indexed by TPenMode and bound to its order: pmCopy is 4 and gives R2_COPYPEN, pmXor is 14
    // and gives R2_XORPEN. A mode inserted in the enumeration needs its entry at the same place
    // here.
    static const int rops[] = {R2_BLACK,       R2_WHITE,       R2_NOP,        R2_NOT,       R2_COPYPEN,   R2_NOTCOPYPEN,
                               R2_MERGEPENNOT, R2_MASKPENNOT,  R2_MERGENOTPEN, R2_MASKNOTPEN, R2_MERGEPEN, R2_NOTMERGEPEN,
                               R2_MASKPEN,     R2_NOTMASKPEN,  R2_XORPEN,     R2_NOTXORPEN};
    return rops[mode];
}

TBrush::~TBrush() { DeleteObject(handle_); }

void TBrush::Touch() {
    DeleteObject(handle_);
    handle_ = nullptr;
    Changed();
}

// The pattern bitmap is shared by pointer, not cloned, so it must outlive both brushes or be unset
// in each of them.
void TBrush::Assign(const TBrush& source) {
    if (&source == this) return;
    color_ = source.color_;
    style_ = source.style_;
    bitmap_ = source.bitmap_;
    Touch();
}

void TBrush::SetColor(TColor color) {
    // With a pattern set, even the same colour has work to do, because choosing a colour also
    // removes the pattern.
    if (color == color_ && !bitmap_) return;
    color_ = color;
    bitmap_ = nullptr;
    if (style_ == bsClear) style_ = bsSolid; // giving a clear brush a colour makes it solid, as the framework does
    Touch();
}

void TBrush::SetStyle(TBrushStyle style) {
    if (style == style_ && !bitmap_) return;
    style_ = style;
    bitmap_ = nullptr;
    Touch();
}

// There is no test for an unchanged pointer: setting the same bitmap again drops the handle, which
// is how a brush picks up pixels drawn into the pattern since the handle was made.
void TBrush::SetBitmap(TBitmap* bitmap) {
    bitmap_ = bitmap;
    Touch();
}

HBRUSH TBrush::Handle() const {
    if (handle_) return handle_;
    // The order of the tests sets the priority: a non-empty pattern wins over the style, and an
    // empty one falls through to it. Hatch numbers count from bsHorizontal, so bsHorizontal (2)
    // becomes 0 and bsCross (6) becomes 4, matching the platform's HS_ constants.
    if (bitmap_ && !bitmap_->Empty()) handle_ = CreatePatternBrush(bitmap_->Handle());
    else if (style_ == bsSolid) handle_ = CreateSolidBrush(ColorToRGB(color_));
    else if (style_ == bsClear) handle_ = CreateBrushIndirect({BS_NULL, 0, 0});
    else handle_ = CreateHatchBrush(static_cast<int>(style_) - bsHorizontal, ColorToRGB(color_));
    return handle_;
}

// ---- the canvas ----------------------------------------------------------------------------------------------------

TCanvas::TCanvas() {
    // The handlers only clear a valid bit; selecting into the DC waits for the next RequiredState,
    // so several changes in a row cost one selection. The canvas depends on these three slots:
    // assigning another OnChange to its font, pen or brush would leave it drawing with outdated
    // objects.
    font_.OnChange = [this](TGraphicsObject*) { state_ &= ~csFontValid; };
    pen_.OnChange = [this](TGraphicsObject*) { state_ &= ~csPenValid; };
    brush_.OnChange = [this](TGraphicsObject*) { state_ &= ~csBrushValid; };
}

// Runs before the font, pen and brush members are destroyed, so their handles are out of the DC by
// the time the members delete them. The DC itself is not deleted here; that is left to whoever
// made it.
TCanvas::~TCanvas() { SetHandle(nullptr); }

HDC TCanvas::Handle() {
    RequiredState(csHandleValid);
    return dc_;
}

// Puts back the objects the DC held before the canvas first selected its own. Clearing the saved
// pointers lets the next selection record the originals afresh, and clearing the bits forces font,
// pen and brush to be selected again.
void TCanvas::DeselectHandles() {
    if (dc_) {
        if (oldFont_) SelectObject(dc_, oldFont_);
        if (oldPen_) SelectObject(dc_, oldPen_);
        if (oldBrush_) SelectObject(dc_, oldBrush_);
    }
    oldFont_ = oldPen_ = oldBrush_ = nullptr;
    state_ &= ~(csFontValid | csPenValid | csBrushValid);
}

void TCanvas::SetHandle(HDC dc) {
    if (dc == dc_) return;
    // Must come before dc_ is overwritten, because the saved objects belong to the old DC.
    DeselectHandles();
    dc_ = dc;
    state_ = dc ? unsigned{csHandleValid} : 0u;
}

void TCanvas::Refresh() { DeselectHandles(); }

// Brings the DC up to date with the requested parts and skips those whose bit is still set.
// Drawing methods call it before using dc_; a new one must name each object its GDI call depends
// on, otherwise it draws with whatever was selected earlier.
void TCanvas::RequiredState(unsigned needed) {
    if ((needed & csHandleValid) && !dc_) {
        // An override is expected to call SetHandle, which resets state_ to the handle bit alone,
        // so the font, pen and brush are all selected anew into the fresh DC.
        CreateHandle();
        if (!dc_) throw EInvalidGraphicOperation("Canvas does not allow drawing");
        state_ |= csHandleValid;
    }
    if (!dc_) return;
    if ((needed & csFontValid) && !(state_ & csFontValid)) {
        HGDIOBJ old = SelectObject(dc_, font_.Handle());
        // Only the first replaced object is the DC's original. On later selections the value
        // returned is this canvas's previous font, which must not be saved for DeselectHandles to
        // restore.
        if (!oldFont_) oldFont_ = old;
        SetTextColor(dc_, ColorToRGB(font_.Color()));
        state_ |= csFontValid;
    }
    if ((needed & csPenValid) && !(state_ & csPenValid)) {
        HGDIOBJ old = SelectObject(dc_, pen_.Handle());
        if (!oldPen_) oldPen_ = old;
        SetROP2(dc_, PenModeToRop2(pen_.Mode()));
        state_ |= csPenValid;
    }
    if ((needed & csBrushValid) && !(state_ & csBrushValid)) {
        HGDIOBJ old = SelectObject(dc_, brush_.Handle());
        if (!oldBrush_) oldBrush_ = old;
        SetBkColor(dc_, ColorToRGB(brush_.Color()));
        // Decides how text and the gaps of broken lines are painted: a solid brush fills them with
        // its colour, while a hatched, clear or pattern brush lets the background show through.
        SetBkMode(dc_, brush_.Style() == bsSolid && !brush_.Bitmap() ? OPAQUE : TRANSPARENT);
        state_ |= csBrushValid;
    }
}

// Drawing methods call this before touching the DC and Changed afterwards; queries and MoveTo
// raise neither. Methods that reject a null or empty argument return before this point, so the two
// events stay paired for them.
void TCanvas::Changing() {
    if (OnChanging) OnChanging(this);
}

void TCanvas::Changed() {
    if (OnChange) OnChange(this);
}

namespace {
// The sum of the four state bits (1 + 2 + 4 + 8): handle, font, pen and brush.
constexpr unsigned kAll = 0xF;
}

TPoint TCanvas::PenPos() {
    RequiredState(csHandleValid);
    TPoint p;
    GetCurrentPositionEx(dc_, &p);
    return p;
}

// A pixel the DC cannot read comes back as -1, so callers should test for that before using the
// result as a colour.
TColor TCanvas::Pixels(int x, int y) {
    RequiredState(csHandleValid);
    COLORREF c = GetPixel(dc_, x, y);
    return c == CLR_INVALID ? static_cast<TColor>(-1) : static_cast<TColor>(c);
}

void TCanvas::SetPixels(int x, int y, TColor color) {
    Changing();
    RequiredState(csHandleValid | csPenValid);
    SetPixel(dc_, x, y, ColorToRGB(color));
    Changed();
}

TRect TCanvas::ClipRect() {
    RequiredState(csHandleValid);
    TRect r;
    GetClipBox(dc_, &r);
    return r;
}

void TCanvas::Arc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) {
    Changing();
    // An outline has no interior to fill, but the brush is requested because it also sets the
    // background colour and mode used in the gaps of dashed and dotted pens. LineTo and Polyline
    // ask for it for the same reason.
    RequiredState(csHandleValid | csPenValid | csBrushValid);
    // The gdi:: qualifier is required: inside the class the plain name finds the member function
    // and hides the free one.
    gdi::Arc(dc_, x1, y1, x2, y2, x3, y3, x4, y4);
    Changed();
}

void TCanvas::Chord(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) {
    Changing();
    RequiredState(kAll);
    gdi::Chord(dc_, x1, y1, x2, y2, x3, y3, x4, y4);
    Changed();
}

void TCanvas::Pie(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4) {
    Changing();
    RequiredState(kAll);
    gdi::Pie(dc_, x1, y1, x2, y2, x3, y3, x4, y4);
    Changed();
}

// Works in three steps: stretch the source into a temporary image, mark the pixels of the given
// colour in a mask, then let one masked blit choose between brush and picture for each pixel.
void TCanvas::BrushCopy(const TRect& dest, TBitmap* bitmap, const TRect& source, TColor color) {
    if (!bitmap || bitmap->Empty()) return;
    Changing();
    RequiredState(csHandleValid | csBrushValid);
    // The source, stretched to the destination's size, then its pixels of the colour replaced by the brush.
    int w = dest.Width(), h = dest.Height();
    Bitmap copy(std::abs(w), std::abs(h), 32);
    // Declared after the image it draws into, so it is destroyed first.
    auto tmp = DC::ForWindow(&copy, {0, 0}, std::nullopt);
    HDC src = bitmap->Canvas()->Handle();
    StretchBlt(tmp.get(), 0, 0, std::abs(w), std::abs(h), src, source.Left, source.Top, source.Width(), source.Height(),
               SRCCOPY);
    Bitmap mask(copy.Width(), copy.Height(), 1);
    // Resolved once to a plain RGB value, since the comparison below is exact and a system colour
    // constant would not equal a pixel.
    COLORREF key = ColorToRGB(color);
    for (int y = 0; y < copy.Height(); ++y)
        for (int x = 0; x < copy.Width(); ++x) mask.SetRawPixel(x, y, copy.GetPixel(x, y) == key ? 1 : 0);
    // The first operation applies where the mask is 1 and the second where it is 0: key-coloured
    // pixels take the brush selected above (PATCOPY), the others the stretched picture (SRCCOPY).
    MaskBlt(dc_, dest.Left, dest.Top, std::abs(w), std::abs(h), tmp.get(), 0, 0, &mask, 0, 0,
            MAKEROP4(PATCOPY, SRCCOPY));
    Changed();
}

void TCanvas::CopyRect(const TRect& dest, TCanvas* canvas, const TRect& source) {
    if (!canvas) return;
    Changing();
    // Font and brush are requested for the text and background colours they set, which the
    // platform's blits use to colour a monochrome source.
    RequiredState(csHandleValid | csFontValid | csBrushValid);
    HDC src = canvas->Handle();
    StretchBlt(dc_, dest.Left, dest.Top, dest.Width(), dest.Height(), src, source.Left, source.Top, source.Width(),
               source.Height(), copyMode_);
    Changed();
}

void TCanvas::Draw(int x, int y, TGraphic* graphic) {
    if (!graphic || graphic->Empty()) return;
    Changing();
    RequiredState(csHandleValid);
    // The graphic keeps its natural size: a 32 by 16 picture at (10, 20) gets the rectangle (10,
    // 20, 42, 36). It receives the canvas rather than the DC, so it can also read settings such as
    // the copy mode.
    graphic->Draw(*this, {x, y, x + graphic->Width(), y + graphic->Height()});
    Changed();
}

void TCanvas::StretchDraw(const TRect& rect, TGraphic* graphic) {
    if (!graphic || graphic->Empty()) return;
    Changing();
    RequiredState(csHandleValid);
    graphic->Draw(*this, rect);
    Changed();
}

void TCanvas::DrawFocusRect(const TRect& rect) {
    Changing();
    RequiredState(csHandleValid | csBrushValid);
    gdi::DrawFocusRect(dc_, rect);
    Changed();
}

void TCanvas::Ellipse(int x1, int y1, int x2, int y2) {
    Changing();
    RequiredState(kAll);
    gdi::Ellipse(dc_, x1, y1, x2, y2);
    Changed();
}

void TCanvas::FillRect(const TRect& rect) {
    Changing();
    RequiredState(csHandleValid | csBrushValid);
    gdi::FillRect(dc_, rect, brush_.Handle());
    Changed();
}

// The colour's meaning depends on the style: with fsSurface it is the colour of the area to be
// filled, with fsBorder the colour of the edge at which filling stops.
void TCanvas::FloodFill(int x, int y, TColor color, TFillStyle style) {
    Changing();
    RequiredState(csHandleValid | csBrushValid);
    ExtFloodFill(dc_, x, y, ColorToRGB(color), style == fsSurface ? FLOODFILLSURFACE : FLOODFILLBORDER);
    Changed();
}

void TCanvas::FrameRect(const TRect& rect) {
    Changing();
    RequiredState(csHandleValid | csBrushValid);
    gdi::FrameRect(dc_, rect, brush_.Handle());
    Changed();
}

void TCanvas::LineTo(int x, int y) {
    Changing();
    RequiredState(csHandleValid | csPenValid | csBrushValid);
    gdi::LineTo(dc_, x, y);
    Changed();
}

// The position lives in the DC, not in the canvas, so it does not follow when SetHandle switches
// to another DC.
void TCanvas::MoveTo(int x, int y) {
    RequiredState(csHandleValid);
    MoveToEx(dc_, x, y, nullptr);
}

void TCanvas::Polygon(std::span<const TPoint> points) {
    Changing();
    RequiredState(kAll);
    gdi::Polygon(dc_, points.data(), static_cast<int>(points.size()));
    Changed();
}

void TCanvas::Polyline(std::span<const TPoint> points) {
    Changing();
    RequiredState(csHandleValid | csPenValid | csBrushValid);
    gdi::Polyline(dc_, points.data(), static_cast<int>(points.size()));
    Changed();
}

void TCanvas::Rectangle(int x1, int y1, int x2, int y2) {
    Changing();
    RequiredState(kAll);
    gdi::Rectangle(dc_, x1, y1, x2, y2);
    Changed();
}

void TCanvas::RoundRect(int x1, int y1, int x2, int y2, int x3, int y3) {
    Changing();
    RequiredState(kAll);
    gdi::RoundRect(dc_, x1, y1, x2, y2, x3, y3);
    Changed();
}

TSize TCanvas::TextExtent(std::string_view text) {
    RequiredState(csHandleValid | csFontValid);
    TSize size;
    GetTextExtentPoint32(dc_, text, &size);
    return size;
}

void TCanvas::TextOut(int x, int y, std::string_view text) {
    Changing();
    RequiredState(csHandleValid | csFontValid | csBrushValid);
    ExtTextOut(dc_, x, y, static_cast<UINT>(textFlags_), nullptr, text);
    // The width is measured with the font just selected: text 35 pixels wide drawn at x = 10
    // leaves the position at 45, with y unchanged.
    MoveTo(x + TextWidth(text), y);
    Changed();
}

void TCanvas::TextRect(const TRect& rect, int x, int y, std::string_view text) {
    Changing();
    RequiredState(csHandleValid | csFontValid | csBrushValid);
    UINT options = ETO_CLIPPED | static_cast<UINT>(textFlags_);
    // ETO_OPAQUE fills the rectangle with the DC's background colour, which RequiredState has just
    // taken from the brush.
    if (brush_.Style() != bsClear) options |= ETO_OPAQUE;
    ExtTextOut(dc_, x, y, options, &rect, text);
    Changed();
}

// ---- TGraphic ------------------------------------------------------------------------------------------------------

void TGraphic::Changed() {
    // Set before the event, so a handler already sees Modified() as true. The flag stays up until
    // SetModified(false).
    modified_ = true;
    if (OnChange) OnChange(this);
}

void TGraphic::SetTransparent(bool value) {
    if (value == transparent_) return;
    transparent_ = value;
    Changed();
}

void TGraphic::LoadFromFile(std::string_view fileName) {
    rtl::TFileStream stream(fileName, rtl::fmOpenRead | rtl::fmShareDenyWrite);
    LoadFromStream(stream);
}

void TGraphic::SaveToFile(std::string_view fileName) const {
    rtl::TFileStream stream(fileName, rtl::fmCreate);
    SaveToStream(stream);
}

// ---- TBitmap -------------------------------------------------------------------------------------------------------

namespace {

// A bitmap's canvas: its DC is the bitmap's memory DC, made on first use.
class TBitmapCanvas : public TCanvas {
public:
    explicit TBitmapCanvas(std::function<HDC()> make) : make_(std::move(make)) {}

protected:
    // Reached from RequiredState when the canvas has no DC. Going through SetHandle rather than
    // storing the DC directly also resets the state bits.
    void CreateHandle() override { SetHandle(make_()); }

private:
    std::function<HDC()> make_;
};

} // namespace

TBitmap::TBitmap() = default;

// The format has to be in place first because SetSize derives the depth of the new image from it.
TBitmap::TBitmap(int width, int height, TPixelFormat format) : format_(format) { SetSize(width, height); }

TBitmap::~TBitmap() {
    // The canvas goes first: its destructor restores the DC's original objects and needs the DC to
    // be alive for that.
    canvas_.reset();
    if (dc_) DeleteDC(dc_);
}

// Gives the depth actually stored. 15 and 16 bit formats are held as 24 bit, although
// PixelFormat() still reports the format asked for; pfDevice and pfCustom use 32.
int TBitmap::DepthFor(TPixelFormat format) const {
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

// Every new image is installed here. The DC stays the same and is pointed at the new image, the
// canvas reselects its objects on next use, and OnChange comes last so that handlers see the
// finished bitmap. Pointers from ScanLine or Handle() to the old image are invalid afterwards. The
// image may be null, which leaves the bitmap empty.
void TBitmap::Replace(std::unique_ptr<Bitmap> image) {
    image_ = std::move(image);
    if (dc_) dc_->SelectBitmap(image_.get());
    if (canvas_) canvas_->Refresh();
    Changed();
}

TCanvas* TBitmap::Canvas() {
    if (!canvas_) {
        canvas_ = std::make_unique<TBitmapCanvas>([this] {
            // The DC is made once and kept, so a canvas whose handle was cleared gets the same one
            // back. The lambda may hold this because the bitmap owns the canvas and cannot be
            // copied.
            if (!dc_) {
                dc_ = CreateCompatibleDC(nullptr);
                if (!image_) image_ = std::make_unique<Bitmap>(0, 0, DepthFor(format_));
                SelectObject(dc_, image_.get());
            }
            return dc_;
        });
    }
    return canvas_.get();
}

void TBitmap::SetSize(int width, int height) {
    // The test for an image matters for size 0 by 0: without one, the call goes on and creates an
    // empty image of the right depth.
    if (width == Width() && height == Height() && image_) return;
    if (width < 0 || height < 0) throw EInvalidGraphic(msg::SInvalidImageSize);
    std::unique_ptr<Bitmap> next;
    if (image_) {
        next = image_->Resized(width, height);
        // Only pixels outside the old picture are painted: going from 10 by 10 to 12 by 10 touches
        // columns 10 and 11. image_ is still the old image here, since Replace runs after the
        // loop.
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                if (x >= image_->Width() || y >= image_->Height()) next->SetPixel(x, y, RGB(255, 255, 255));
    } else {
        next = std::make_unique<Bitmap>(width, height, DepthFor(format_));
        next->Fill(RGB(255, 255, 255));
    }
    Replace(std::move(next));
}

void TBitmap::SetWidth(int width) { SetSize(width, Height()); }
void TBitmap::SetHeight(int height) { SetSize(Width(), height); }

void TBitmap::SetPixelFormat(TPixelFormat format) {
    if (format == format_) return;
    int depth = DepthFor(format);
    format_ = format;
    // Formats that share a depth need no conversion: from pf15bit to pf24bit only the reported
    // format changes and OnChange does not fire.
    if (image_ && image_->BitsPerPixel() != depth) Replace(image_->Converted(depth));
}

void TBitmap::SetMonochrome(bool value) {
    if (value == Monochrome()) return;
    SetPixelFormat(value ? pf1bit : pfDevice);
}

// The pointer goes straight into the image, so writing through it raises no OnChange.
uint8_t* TBitmap::ScanLine(int y) {
    if (!image_ || y < 0 || y >= image_->Height()) throw EInvalidGraphicOperation("Scan line index out of range");
    return image_->ScanLine(y);
}

TColor TBitmap::TransparentColor() const {
    if (transparentMode_ == tmFixed && transparentColor_ != clDefault) return transparentColor_;
    if (Empty()) return clDefault;
    return static_cast<TColor>(image_->GetPixel(0, image_->Height() - 1));
}

// Passing clDefault returns to automatic mode, where the bottom-left pixel decides; any other
// colour fixes the mode to that colour.
void TBitmap::SetTransparentColor(TColor color) {
    transparentColor_ = color;
    transparentMode_ = color == clDefault ? tmAuto : tmFixed;
    Changed();
}

void TBitmap::SetHandle(HBITMAP image) {
    // Without this test, the image already held would get a second owner and be deleted while
    // still in use.
    if (image == image_.get()) return;
    std::unique_ptr<Bitmap> owned(image);
    if (owned) {
        switch (owned->BitsPerPixel()) {
        case 1: format_ = pf1bit; break;
        case 4: format_ = pf4bit; break;
        case 8: format_ = pf8bit; break;
        case 24: format_ = pf24bit; break;
        default: format_ = pf32bit; break;
        }
    }
    Replace(std::move(owned));
}

HBITMAP TBitmap::ReleaseHandle() {
    // The DC has to let go first, otherwise the canvas would go on drawing into an image that now
    // belongs to the caller.
    if (dc_) dc_->SelectBitmap(nullptr);
    if (canvas_) canvas_->Refresh();
    return image_.release();
}

HBITMAP TBitmap::MaskHandleFor(TColor color) const {
    auto* mask = new Bitmap(Width(), Height(), 1);
    if (Empty()) return mask;
    COLORREF key = ColorToRGB(color);
    for (int y = 0; y < Height(); ++y)
        for (int x = 0; x < Width(); ++x) mask->SetRawPixel(x, y, image_->GetPixel(x, y) == key ? 1 : 0);
    return mask;
}

void TBitmap::Mask(TColor transparentColor) {
    format_ = pf1bit;
    // The mask is computed completely from the old image before Replace discards it.
    Replace(std::unique_ptr<Bitmap>(MaskHandleFor(transparentColor)));
}

void TBitmap::Assign(const TGraphic& source) {
    if (&source == this) return;
    if (auto* b = dynamic_cast<const TBitmap*>(&source)) {
        format_ = b->format_;
        transparent_ = b->transparent_;
        transparentMode_ = b->transparentMode_;
        transparentColor_ = b->transparentColor_;
        Replace(b->image_ ? std::make_unique<Bitmap>(*b->image_) : nullptr);
        return;
    }
    // Any other picture is drawn into a fresh image of its size.
    format_ = pf24bit;
    // Dropping the old image makes SetSize build a new white 24 bit one instead of resizing the
    // old picture, so transparent parts of the source end up on white.
    image_.reset();
    SetSize(source.Width(), source.Height());
    const_cast<TGraphic&>(source).Draw(*Canvas(), {0, 0, source.Width(), source.Height()});
    Changed();
}

void TBitmap::Draw(TCanvas& canvas, const TRect& rect) {
    if (Empty()) return;
    HDC dst = canvas.Handle();
    HDC src = Canvas()->Handle();
    // This path ignores the canvas's copy mode; only the opaque copy below uses it.
    if (transparent_) {
        // The transparent colour is left out: masked copy, as the framework's transparent stretch does.
        TransparentBlt(dst, rect.Left, rect.Top, rect.Width(), rect.Height(), src, 0, 0, Width(), Height(),
                       ColorToRGB(TransparentColor()));
        return;
    }
    StretchBlt(dst, rect.Left, rect.Top, rect.Width(), rect.Height(), src, 0, 0, Width(), Height(), canvas.CopyMode());
}

void TBitmap::LoadFromStream(rtl::TStream& stream) {
    // The file header says how long the image is; read exactly that much.
    char head[14];
    stream.ReadBuffer(head, 14);
    if (head[0] != 'B' || head[1] != 'M') throw EInvalidGraphic(msg::SInvalidBitmap);
    // The size is little-endian. The casts to unsigned keep bytes of 0x80 and above from being
    // sign-extended, and the top byte is widened before the shift so that it cannot run into the
    // sign bit of an int. Bytes 36 04 00 00 (hex) give 1078.
    uint32_t size = static_cast<uint8_t>(head[2]) | (static_cast<uint8_t>(head[3]) << 8) |
                    (static_cast<uint8_t>(head[4]) << 16) | (static_cast<uint32_t>(static_cast<uint8_t>(head[5])) << 24);
    int64_t left = stream.Size() - stream.Position();
    // A size of 1078 with at least 1064 bytes left reads 1064; with only 500 left it reads 500.
    // The lower bound is tested first because size - 14 is unsigned and would wrap for a size of
    // 0.
    int64_t want = size >= 14 + 12 && size - 14 <= left ? size - 14 : left; // a zero or wrong size: to the end
    std::string data(head, 14);
    data.resize(14 + static_cast<size_t>(want));
    stream.ReadBuffer(data.data() + 14, want);
    // Parsed before any member changes, so an exception here leaves the old picture in place.
    auto image = Bitmap::ReadBmp(data);
    switch (image->BitsPerPixel()) {
    case 1: format_ = pf1bit; break;
    case 4: format_ = pf4bit; break;
    case 8: format_ = pf8bit; break;
    case 24: format_ = pf24bit; break;
    default: format_ = pf32bit; break;
    }
    Replace(std::move(image));
}

void TBitmap::SaveToStream(rtl::TStream& stream) const {
    Bitmap empty(0, 0, 24);
    // A bitmap without an image is written as a valid but zero-sized 24 bit one, so saving needs
    // no special case in the caller.
    std::string data = (image_ ? *image_ : empty).WriteBmp();
    stream.WriteBuffer(data.data(), static_cast<int64_t>(data.size()));
}

} // namespace gdi
