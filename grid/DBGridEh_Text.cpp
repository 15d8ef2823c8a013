// The grid unit's text writers and drawing helpers (see DBGridEh.h): cell texts in one line, several lines or turned
// upright, shortened with "...", images and edit buttons placed in cells, and the shared bitmap that multi-line text
// is drawn through.
//
// A single line is drawn directly, clipped to the cell and filling it; multi-line text goes through the shared bitmap
// so that the cell's background and the text land on the screen in one copy (no flicker of a filled, then written
// cell).
// Not here: the grid's own Paint and DrawCell (DBGridEh_Paint.cpp), the title tree and cell frames
// (DBGridEh_Tree.cpp).
#include "grid/DBGridEh.h"

#include "platform/gdi/Draw.h"
#include "platform/gdi/OutlineMetrics.h"

#include <algorithm>

using namespace vcl;
using gdi::TRect;

namespace {

std::unique_ptr<TBitmap>& Text_SharedBitmap() {
    static std::unique_ptr<TBitmap> bitmap;
    return bitmap;
}

// The canvas's DC with its font selected (the canvas selects its objects lazily, on its own calls).
gdi::HDC Text_FontDC(TCanvas* Canvas) {
    Canvas->TextExtent({});
    return Canvas->Handle();
}

// The byte length of the first N characters of a UTF-8 text.
size_t Text_PrefixBytes(const std::string& Text, size_t N) {
    size_t i = 0;
    while (i < Text.size() && N > 0) {
        ++i;
        while (i < Text.size() && (static_cast<unsigned char>(Text[i]) & 0xC0) == 0x80) ++i;
        --N;
    }
    return i;
}

size_t Text_CharCount(const std::string& Text) {
    return static_cast<size_t>(
        std::count_if(Text.begin(), Text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

bool Text_PureBrush(TCanvas* Canvas) {
    const gdi::COLORREF color = gdi::ColorToRGB(Canvas->Brush()->Color());
    return Canvas->Brush()->Style() == bsSolid && gdi::GetNearestColor(Canvas->Handle(), color) == color;
}

// Clips the canvas to a rectangle (within its clip region) for as long as the guard lives.
class Text_ClipGuard {
public:
    Text_ClipGuard(TCanvas* Canvas, const TRect& R) : dc_(Canvas->Handle()) {
        saved_ = gdi::CreateRectRgn(0, 0, 0, 0);
        hadClip_ = gdi::GetClipRgn(dc_, saved_) == 1;
        gdi::TPoint p[2] = {R.TopLeft(), R.BottomRight()};
        gdi::LPtoDP(dc_, p, 2);
        gdi::HRGN rgn = gdi::CreateRectRgn(p[0].X, p[0].Y, p[1].X, p[1].Y);
        gdi::ExtSelectClipRgn(dc_, rgn, gdi::RGN_AND);
        gdi::DeleteObject(rgn);
    }
    ~Text_ClipGuard() {
        gdi::SelectClipRgn(dc_, hadClip_ ? saved_ : nullptr);
        gdi::DeleteObject(saved_);
    }
    Text_ClipGuard(const Text_ClipGuard&) = delete;
    Text_ClipGuard& operator=(const Text_ClipGuard&) = delete;

private:
    gdi::HDC dc_;
    gdi::HRGN saved_;
    bool hadClip_ = false;
};

bool Text_Inside(const TRect& Inner, const TRect& Outer) {
    return Inner.Left >= Outer.Left && Inner.Top >= Outer.Top && Inner.Right <= Outer.Right &&
           Inner.Bottom <= Outer.Bottom;
}

// Where DrawClipped puts an image of that size.
gdi::TPoint Text_ImagePlace(const TRect& R, int Width, int Height, TAlignment Align, int XOffset) {
    int x;
    switch (Align) {
    case taLeftJustify: x = R.Left + XOffset; break;
    case taRightJustify: x = R.Right - Width + XOffset; break;
    default: x = (R.Left + R.Right - Width) / 2 + XOffset; break;
    }
    return {x, (R.Top + R.Bottom - Height) / 2};
}

} // namespace

// ---- the shared bitmap ---------------------------------------------------------------------------------------------

TBitmap* UsesBitmap() {
    auto& bitmap = Text_SharedBitmap();
    if (!bitmap) bitmap = std::make_unique<TBitmap>();
    bitmap->Canvas()->Lock();
    return bitmap.get();
}

void ReleaseBitmap() {
    if (auto& bitmap = Text_SharedBitmap()) bitmap->Canvas()->Unlock();
}

// ---- text ----------------------------------------------------------------------------------------------------------

std::string MinimizeText(const std::string& Text, TCanvas* Canvas, int MaxWidth) {
    std::string result = Text;
    const size_t length = Text_CharCount(Text);
    for (size_t i = 1; Canvas->TextWidth(result) > MaxWidth && i + 1 <= length; ++i)
        result = Text.substr(0, Text_PrefixBytes(Text, length - i - 1)) + "...";
    return result;
}

void WriteTextEh(TCanvas* ACanvas, const TRect& ARect, bool FillRect, int DX, int DY, const std::string& Text,
                 TAlignment Alignment, TTextLayout Layout, bool MultyL, bool EndEllipsis, int LeftMarg, int RightMarg,
                 bool RightToLeftReading) {
    (void)FillRect;
    if (!MultyL && Text_PureBrush(ACanvas)) {
        std::string text = EndEllipsis ? MinimizeText(Text, ACanvas, ARect.Width() - DX) : Text;
        int width;
        const TFontStyles style = ACanvas->Font()->Style();
        if (Alignment != taLeftJustify && (style.Contains(fsBold) || style.Contains(fsItalic))) {
            // The calculated extent holds the overhang of bold and slanted glyphs.
            TRect r{0, 0, 0, 0};
            gdi::DrawText(Text_FontDC(ACanvas), text, &r, gdi::DT_CALCRECT | gdi::DT_NOPREFIX | gdi::DT_SINGLELINE);
            width = r.Width();
        } else {
            width = ACanvas->TextWidth(text);
        }
        int x;
        switch (Alignment) {
        case taLeftJustify: x = ARect.Left + DX; break;
        case taRightJustify: x = ARect.Right - width - 3; break;
        default: x = ARect.Left + (ARect.Width() - width) / 2; break;
        }
        ACanvas->TextRect(ARect, x, ARect.Top + DY, text);
        return;
    }
    const int w = std::max(0, ARect.Width()), h = std::max(0, ARect.Height());
    if (w == 0 || h == 0) return;
    // Only the part of the cell the canvas can show goes through the bitmap, placed as in the whole cell: a cell far
    // larger than the window (a stored width or row height near the limits) costs no more than what is shown of it.
    TRect shown;
    if (!gdi::IntersectRect(shown, ARect, ACanvas->ClipRect())) return;
    const int ox = shown.Left - ARect.Left, oy = shown.Top - ARect.Top, sw = shown.Width(), sh = shown.Height();
    TBitmap* bitmap = UsesBitmap();
    try {
        if (bitmap->Width() < sw) bitmap->SetWidth(sw);
        if (bitmap->Height() < sh) bitmap->SetHeight(sh);
        TCanvas* canvas = bitmap->Canvas();
        canvas->SetFont(ACanvas->Font());
        canvas->Font()->SetColor(ACanvas->Font()->Color());
        canvas->Brush()->SetColor(ACanvas->Brush()->Color());
        canvas->Brush()->SetStyle(bsSolid);
        canvas->FillRect({0, 0, sw, sh});
        gdi::HDC dc = Text_FontDC(canvas);
        gdi::SetBkMode(dc, gdi::TRANSPARENT);
        gdi::SetTextColor(dc, gdi::ColorToRGB(ACanvas->Font()->Color()));
        unsigned flags = kAlignFlags[Alignment] | kRTLFlag[RightToLeftReading ? 1 : 0];
        if (MultyL) flags |= gdi::DT_WORDBREAK;
        if (EndEllipsis) flags |= gdi::DT_END_ELLIPSIS;
        TRect textRect{DX - ox, DY - oy, w - DX - ox, h - DY - oy};
        gdi::DRAWTEXTPARAMS params;
        params.iLeftMargin = LeftMarg;
        params.iRightMargin = RightMarg;
        if (Layout != tlTop) {
            TRect measure = textRect;
            gdi::DRAWTEXTPARAMS p = params;
            const int textHeight = gdi::DrawTextEx(dc, Text, &measure, flags | gdi::DT_CALCRECT, &p);
            if (Layout == tlCenter)
                textRect.Top = (textRect.Top + textRect.Bottom) / 2 - textHeight / 2;
            else
                textRect.Top = textRect.Bottom - textHeight;
        }
        if (DX > 0) ++textRect.Bottom;
        gdi::DrawTextEx(dc, Text, &textRect, flags, &params);
        ACanvas->CopyRect(shown, canvas, {0, 0, sw, sh});
    } catch (...) {
        ReleaseBitmap();
        throw;
    }
    ReleaseBitmap();
}

gdi::HFONT CreateVerticalFont(TFont* Font) {
    gdi::LOGFONT lf = Font->LogFont();
    lf.lfEscapement = 900;
    lf.lfOrientation = 900;
    lf.lfWeight = Font->Style().Contains(fsBold) ? gdi::FW_BOLD : gdi::FW_NORMAL;
    lf.lfItalic = Font->Style().Contains(fsItalic) ? 1 : 0;
    lf.lfUnderline = Font->Style().Contains(fsUnderline) ? 1 : 0;
    lf.lfStrikeOut = Font->Style().Contains(fsStrikeOut) ? 1 : 0;
    lf.lfCharSet = Font->Charset();
    lf.lfQuality = gdi::DEFAULT_QUALITY;
    lf.lfOutPrecision = 7; // TrueType only
    lf.lfClipPrecision = 0;
    lf.lfPitchAndFamily = Font->Pitch() == fpVariable ? gdi::VARIABLE_PITCH
                          : Font->Pitch() == fpFixed  ? gdi::FIXED_PITCH
                                                      : gdi::DEFAULT_PITCH;
    return gdi::CreateFontIndirect(lf);
}

int WriteTextVerticalEh(TCanvas* ACanvas, const TRect& ARect, bool FillRect, int DX, int DY, const std::string& Text,
                        TAlignment Alignment, TTextLayout Layout, bool EndEllipsis, bool CalcTextExtent) {
    gdi::TEXTMETRIC tm;
    gdi::GetTextMetrics(Text_FontDC(ACanvas), &tm);
    int overhang = tm.tmOverhang;
    if (ACanvas->Font()->Style().Contains(fsItalic)) {
        gdi::OUTLINETEXTMETRIC otm;
        if (gdi::GetOutlineTextMetrics(ACanvas->Handle(), sizeof(otm), &otm) && otm.otmsCharSlopeRise != 0)
            overhang = (tm.tmHeight - tm.tmInternalLeading) * otm.otmsCharSlopeRun / otm.otmsCharSlopeRise;
    }
    // A turned text runs along the rectangle's height.
    std::string text = EndEllipsis ? MinimizeText(Text, ACanvas, ARect.Height() - DY) : Text;
    const int extent = overhang + ACanvas->TextWidth(text);
    if (CalcTextExtent) return extent;
    const int textHeight = tm.tmHeight;
    int x;
    switch (Alignment) {
    case taLeftJustify: x = ARect.Left + DX; break;
    case taRightJustify: x = ARect.Right - textHeight; break;
    default: x = (ARect.Left + ARect.Right) / 2 - (textHeight + tm.tmOverhang) / 2; break;
    }
    int y;
    switch (Layout) {
    case tlTop: y = ARect.Top + extent; break;
    case tlBottom: y = ARect.Bottom - DY; break;
    default: y = (ARect.Top + ARect.Bottom) / 2 + extent / 2; break;
    }
    // The cell is filled as by WriteTextEh, whatever FillRect says: a title's background comes from here.
    (void)FillRect;
    const int orientation = ACanvas->Font()->Orientation();
    ACanvas->Font()->SetOrientation(900);
    try {
        ACanvas->TextRect(ARect, x, y, text);
    } catch (...) {
        ACanvas->Font()->SetOrientation(orientation);
        throw;
    }
    ACanvas->Font()->SetOrientation(orientation);
    return extent;
}

// ---- images and buttons ----------------------------------------------------------------------------------------

namespace {

// Draws a Width x Height picture where Text_ImagePlace puts it, clipped to the cell only when it sticks out.
template <class Draw>
void Text_DrawClipped(TCanvas* ACanvas, const TRect& ARect, int Width, int Height, TAlignment Align, int XOffset,
                      Draw DrawAt) {
    const gdi::TPoint at = Text_ImagePlace(ARect, Width, Height, Align, XOffset);
    if (Text_Inside(gdi::Bounds(at.X, at.Y, Width, Height), ARect)) {
        DrawAt(at);
        return;
    }
    Text_ClipGuard clip(ACanvas, ARect);
    DrawAt(at);
}

} // namespace

void DrawClipped(TCustomImageList* ImageList, TCanvas* ACanvas, const TRect& ARect, int ImageIndex, TAlignment Align,
                 int XOffset) {
    if (!ImageList || ImageIndex < 0 || ImageIndex >= ImageList->Count()) return;
    Text_DrawClipped(ACanvas, ARect, ImageList->Width(), ImageList->Height(), Align, XOffset,
                     [&](gdi::TPoint At) { ImageList->Draw(ACanvas, At.X, At.Y, ImageIndex); });
}

void DrawClipped(TBitmap* Bitmap, TCanvas* ACanvas, const TRect& ARect, TAlignment Align, int XOffset) {
    if (!Bitmap || Bitmap->Empty()) return;
    Text_DrawClipped(ACanvas, ARect, Bitmap->Width(), Bitmap->Height(), Align, XOffset,
                     [&](gdi::TPoint At) { ACanvas->Draw(At.X, At.Y, Bitmap); });
}

void PaintInplaceButton(TCanvas* Canvas, TEditButtonStyleEh ButtonStyle, TRect Rect, const TRect& ClipRect,
                        TBitmap* Glyph, gdi::TColor ParentColor, bool Active, bool Flat, bool Enabled, int DownButton) {
    std::unique_ptr<Text_ClipGuard> clip;
    if (Rect.Left < ClipRect.Left) clip = std::make_unique<Text_ClipGuard>(Canvas, ClipRect);
    if (Flat) {
        // A line in the cell's colour keeps the button off the text.
        Canvas->Brush()->SetColor(ParentColor);
        Canvas->FillRect({Rect.Left, Rect.Top, Rect.Left + 1, Rect.Bottom});
        ++Rect.Left;
    }
    if (ButtonStyle != ebsGlyphEh) {
        PaintButtonControlEh(Canvas->Handle(), Rect, ParentColor, EditButtonDrawStyle(ButtonStyle), DownButton, Flat,
                             Active, Enabled, cbUnchecked);
        return;
    }
    TRect face = Rect;
    if (Flat) {
        Canvas->Brush()->SetColor(ParentColor);
        Canvas->FrameRect(face);
        gdi::InflateRect(face, -1, -1);
        Canvas->Brush()->SetColor(gdi::clBtnFace);
        Canvas->FillRect(face);
    } else {
        gdi::DrawEdge(Canvas->Handle(), &face, gdi::EDGE_RAISED, gdi::BF_RECT | gdi::BF_SOFT | gdi::BF_MIDDLE);
        gdi::InflateRect(face, -2, -2);
    }
    if (DownButton != 0) gdi::OffsetRect(face, 1, 1);
    DrawClipped(Glyph, Canvas, face, taCenter);
}

gdi::TColor LightenColorByDivisor(gdi::TColor Color, int Divisor) {
    const gdi::COLORREF rgb = gdi::ColorToRGB(Color);
    auto part = [&](int shift) {
        const int c = static_cast<int>((rgb >> shift) & 0xFF);
        return std::min(255, c + (Divisor > 0 ? c / Divisor : 0)) << shift;
    };
    return static_cast<gdi::TColor>(part(0) | part(8) | part(16));
}
