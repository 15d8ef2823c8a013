// Gradient colour lists, their palettes, and the gradient painter in ten shapes (see Lmdutils.h).
//
// The painter draws one shape per colour of the list: bands for the horizontal and vertical styles, and for the
// others nested rectangles, ellipses or slanted polygons from the largest (the last colour) down to the smallest
// (the first colour), so that the first colour ends up nearest the shape's anchor.
#include "controls/Lmdutils.h"

#include "controls/Lmdutils_Clip.h"

#include <array>
#include <cmath>
#include <memory>

using namespace gdi;
using vcl::TCanvas;

namespace {

// Channel c of a colour value: 0 red, 1 green, 2 blue.
int Gradient_Channel(uint32_t color, int c) {
    // Red lies in the lowest byte, so 0x00332211 gives 0x11, 0x22 and 0x33 for c = 0, 1 and 2. The
    // top byte, where a colour can carry flags, is left out.
    return static_cast<int>((color >> (8 * c)) & 0xFF);
}

// Rounding follows the current floating-point mode; in the default one halves go to the even
// neighbour, so 2.5 gives 2 and 3.5 gives 4.
int Gradient_Round(double v) {
    return static_cast<int>(std::nearbyint(v));
}

// The reference rectangle of a style, at the origin.
TRect Gradient_Reference(TLMDGradientStyle Style, int W, int H) {
    // These are anchors, not areas to fill: Gradient_PaintShape pushes their edges outward by the
    // size of each shape. Some have Right or Bottom below Left or Top, because the edge named
    // there is the one that stays put while the other moves.
    switch (Style) {
    case gstHorizontal:
    case gstVertical: return {0, 0, W, H};
    case gstSquare:
    case gstElliptic: return {W / 2, H / 2, W / 2, H / 2};
    case gstTopLeft:
    case gstTopLeftDiagonal: return {0, 0, 1, 1};
    case gstTopRight: return {W, 1, W + 1, 0};
    case gstBottomLeft: return {1, H, 0, H + 1};
    case gstBottomRight: return {W, H, W + 1, H + 1};
    case gstTopRightDiagonal: return {W, 0, W + 1, 0};
    }
    return {};
}

// The shape of colour i of N on the canvas: the largest for the last colour.
void Gradient_PaintShape(TCanvas* Canvas, TLMDGradientStyle Style, const TRect& B, int i, int N, int W, int H) {
    // The part of the width and height that colour i reaches. With W = 100 and N = 4, a is 25 for
    // the first colour and 100 for the last. The end of a band and the start of the next come from
    // the same MulDiv expression, so rounding leaves neither gap nor overlap: W = 10 and N = 4 put
    // the edges at 0, 3, 5, 8 and 10.
    const int a = MulDiv(i + 1, W, N), b = MulDiv(i + 1, H, N);
    switch (Style) {
    case gstHorizontal: Canvas->FillRect({B.Left + MulDiv(i, W, N), B.Top, B.Left + a, B.Bottom}); break;
    case gstVertical: Canvas->FillRect({B.Left, B.Top + MulDiv(i, H, N), B.Right, B.Top + b}); break;
    // The extra 2 makes up for the halves cut off by the division and for the pixel that a
    // rectangle without a pen loses at its right and bottom. With W = 5 and one colour it runs
    // from 0 to 6 and fills the columns 0 to 4.
    case gstSquare: Canvas->Rectangle(B.Left - a / 2, B.Top - b / 2, B.Left + a / 2 + 2, B.Top + b / 2 + 2); break;
    case gstElliptic: {
        // Dividing by 1.4 makes the half axes a little longer than a / sqrt(2), the least at which
        // the largest ellipse still reaches the corners. For W = 140 the half axis is 100, and a
        // corner lies 70 from the centre: 2 * 0.7 * 0.7 = 0.98, just inside.
        const int p = Gradient_Round(a / 1.4), q = Gradient_Round(b / 1.4);
        Canvas->Ellipse(B.Left - p, B.Top - q, B.Left + p, B.Top + q);
        break;
    }
    case gstTopLeft: Canvas->Rectangle(B.Left, B.Top, B.Right + a, B.Bottom + b); break;
    case gstTopRight: Canvas->Rectangle(B.Left - a, B.Top + b, B.Right, B.Bottom); break;
    case gstBottomLeft: Canvas->Rectangle(B.Left + a, B.Top - b, B.Right, B.Bottom); break;
    case gstBottomRight: Canvas->Rectangle(B.Left - a, B.Top - b, B.Right, B.Bottom); break;
    case gstTopLeftDiagonal: {
        // A parallelogram whose right half is the triangle seen in the corner; the left half falls
        // outside the area. The legs are doubled so that the last colour's slanted edge, from (2W,
        // 0) to (0, 2H + 1), still passes beyond the corner (W, H).
        const std::array<TPoint, 4> p{
            {{B.Left, B.Top}, {B.Left + 2 * a, B.Top}, {B.Left, B.Bottom + 2 * b}, {B.Left - 2 * a, B.Bottom + 2 * b}}};
        Canvas->Polygon(p);
        break;
    }
    case gstTopRightDiagonal: {
        const std::array<TPoint, 4> p{{{B.Right, B.Top},
                                       {B.Right - 2 * a, B.Top},
                                       {B.Right, B.Bottom + 2 * b},
                                       {B.Right + 2 * a, B.Bottom + 2 * b}}};
        Canvas->Polygon(p);
        break;
    }
    }
}

void Gradient_PaintShapes(TCanvas* Canvas, TLMDGradientStyle Style, TRect B, const TLMDColorList& List,
                          bool PaletteColors, int W, int H) {
    const int N = static_cast<int>(List.size());
    Canvas->Brush()->SetStyle(vcl::bsSolid);
    Canvas->Pen()->SetStyle(vcl::psClear);
    // In palette mode the high byte 2 marks the value as a PALETTERGB colour, which GDI matches
    // against the palette selected in the DC. The mark is simply or-ed in, so it suits plain RGB
    // values such as those LMDGradientCreateColorList makes.
    auto colorOf = [&](int i) { return PaletteColors ? static_cast<TColor>(0x02000000 | List[i]) : List[i]; };
    if (Style == gstHorizontal) {
        for (int i = 0; i < N; ++i) {
            Canvas->Brush()->SetColor(colorOf(i));
            Gradient_PaintShape(Canvas, Style, B, i, N, W, H);
        }
        return;
    }
    // Nested shapes overlap, so they must go from the largest to the smallest; in the other order
    // the last colour would cover all the rest. Vertical bands do not overlap and come out the
    // same either way.
    for (int i = N - 1; i >= 0; --i) {
        Canvas->Brush()->SetColor(colorOf(i));
        Gradient_PaintShape(Canvas, Style, B, i, N, W, H);
    }
}

} // namespace

// Truncates the blended channel: from 0 to 255, step 1 of 4 is 63.75 and gives 63. Step equal to
// Count gives Color2. System colours are not resolved here, so callers pass plain RGB values.
TColor LMDGradientGetColor(TColor Color1, TColor Color2, int Step, int Count) {
    if (Count == 0) return Color1 & 0xFFFFFF;
    uint32_t result = 0;
    for (int c = 0; c < 3; ++c) {
        const int c1 = Gradient_Channel(static_cast<uint32_t>(Color1), c),
                  c2 = Gradient_Channel(static_cast<uint32_t>(Color2), c);
        const int v = static_cast<int>(std::trunc(static_cast<double>(Step) * (c2 - c1) / Count + c1));
        result |= static_cast<uint32_t>(v & 0xFF) << (8 * c);
    }
    return static_cast<TColor>(result);
}

void LMDGradientCreateColorList(TColor Color1, TColor Color2, uint8_t Count, TLMDColorList* List, bool Clear) {
    if (!List || Count == 0) return;
    const COLORREF c1 = ColorToRGB(Color1), c2 = ColorToRGB(Color2);
    if (Clear) List->clear();
    // One step is the first colour alone (the interpolation below would divide by zero).
    if (Count == 1) {
        if (Clear) List->push_back(static_cast<TColor>(c1));
        return;
    }
    // When appending, the first colour is skipped, since it is the one that ended the segment
    // before. MulDiv rounds to the nearest value here: black to white in 3 steps gives 0, 128 and
    // 255.
    for (int k = Clear ? 0 : 1; k <= Count - 1; ++k) {
        uint32_t color = 0;
        for (int c = 0; c < 3; ++c) {
            const int a = Gradient_Channel(c1, c), b = Gradient_Channel(c2, c);
            color |= static_cast<uint32_t>((a + MulDiv(k, b - a, Count - 1)) & 0xFF) << (8 * c);
        }
        List->push_back(static_cast<TColor>(color));
    }
}

// The caller owns the palette and deletes it. PC_NOCOLLAPSE asks for an entry of its own for each
// colour instead of a match with one already in the system palette. An absent or empty list gives
// nullptr.
HPALETTE LMDGradientCreatePalette(const TLMDColorList* List) {
    if (!List || List->empty()) return nullptr;
    std::vector<PALETTEENTRY> entries;
    for (TColor c : *List)
        entries.push_back({static_cast<uint8_t>(GetRValue(c)), static_cast<uint8_t>(GetGValue(c)),
                           static_cast<uint8_t>(GetBValue(c)), PC_NOCOLLAPSE});
    return CreatePalette(entries);
}

void LMDGradientPaintExt(TCanvas* Canvas, const TRect& R, TLMDGradientStyle Style, const TLMDColorList* List,
                         HPALETTE Palette, unsigned Flags, uint32_t ClipOffset) {
    // Past this line the list has at least one colour and the area a positive size, so the
    // divisions by the number of colours hold.
    if (!Canvas || !List || List->empty() || IsRectEmpty(R)) return;
    const int W = R.Width(), H = R.Height();
    const bool palette = (Flags & LMD_BMP_PALETTE) && Palette && LMDPaletteRealizeWanted();
    TRect B = Gradient_Reference(Style, W, H);

    // The bitmap's edges cut the shapes to the area, so the clip flag and ClipOffset play no part
    // here and the reference rectangle stays at the origin.
    if (Flags & LMD_BMP_OFFSCREEN) {
        vcl::TBitmap offscreen(W, H, vcl::pf24bit);
        if (palette) {
            SelectPalette(offscreen.Canvas()->Handle(), Palette, false);
            RealizePalette(offscreen.Canvas()->Handle());
        }
        Gradient_PaintShapes(offscreen.Canvas(), Style, B, *List, palette, W, H);
        BitBlt(Canvas->Handle(), R.Left, R.Top, W, H, offscreen.Canvas()->Handle(), 0, 0, SRCCOPY);
    } else {
        OffsetRect(B, R.Left, R.Top);
        // Declared outside the condition so that the clip lasts until the painting below is done.
        // Without the clip flag the larger shapes of several styles reach beyond R, the diagonal
        // ones by far.
        std::unique_ptr<LMDClipScope> clip;
        if (Flags & LMD_BMP_CLIP) clip = std::make_unique<LMDClipScope>(Canvas->Handle(), LMDClipRectOf(R, ClipOffset));
        if (palette) {
            SelectPalette(Canvas->Handle(), Palette, false);
            RealizePalette(Canvas->Handle());
        }
        Gradient_PaintShapes(Canvas, Style, B, *List, palette, W, H);
    }
    if (palette) {
        SelectPalette(Canvas->Handle(), Palette, false);
        RealizePalette(Canvas->Handle());
    }
}

void LMDGradientPaint(TCanvas* Canvas, const TRect& R, TColor Color1, TColor Color2, uint8_t ColorCount,
                      TLMDGradientStyle Style, unsigned Flags, uint32_t ClipOffset) {
    TLMDColorList list;
    LMDGradientCreateColorList(Color1, Color2, ColorCount, &list, true);
    // The palette belongs to this call and is deleted on both ways out; the painter only borrows
    // it. A ColorCount of 0 leaves the list empty, and then nothing is painted.
    HPALETTE palette = (Flags & LMD_BMP_PALETTE) ? LMDGradientCreatePalette(&list) : nullptr;
    try {
        LMDGradientPaintExt(Canvas, R, Style, &list, palette, Flags, ClipOffset);
    } catch (...) {
        DeleteObject(palette);
        throw;
    }
    DeleteObject(palette);
}

void LMDSuperGradientPaint(TCanvas* Canvas, const TRect& R, std::span<const TColor> Colors, uint8_t ColorCount,
                           TLMDGradientStyle Style, unsigned Flags, uint32_t ClipOffset) {
    TLMDColorList list;
    if (Colors.size() == 1) {
        // One colour has no segment: the whole area takes it.
        list.push_back(static_cast<TColor>(ColorToRGB(Colors[0])));
    } else if (Colors.size() > 1) {
        // The steps are shared evenly among the segments. Three colours with ColorCount 10 make 2
        // segments of 5 steps, each appending 4 colours, so 8 shapes are painted. With fewer than
        // 2 steps a segment adds nothing.
        const int steps = ColorCount / static_cast<int>(Colors.size() - 1);
        for (size_t i = 0; i + 1 < Colors.size(); ++i)
            LMDGradientCreateColorList(Colors[i], Colors[i + 1], static_cast<uint8_t>(std::min(steps, 255)), &list,
                                       false);
    }
    LMDGradientPaintExt(Canvas, R, Style, &list, nullptr, Flags & ~LMD_BMP_PALETTE, ClipOffset);
}
