// Bitmaps on canvases: placed, centred, stretched, tiled, transparent by colour, by brush copy or through a mask,
// clipped; masks, grey and disabled images, pattern and texture fills, icons (see Lmdutils.h).
#include "controls/Lmdutils.h"

#include "controls/LMDApplication.h"
#include "controls/LMDSysInfo.h"
#include "controls/Lmdutils_Clip.h"
#include "platform/wm/Paint.h"

#include <cmath>
#include <memory>
#include <vector>

using namespace gdi;
using vcl::TBitmap;
using vcl::TCanvas;

namespace {

// Placed drawing funnels into LMDBmpDrawExt, which turns the flags into a list of destination
// rectangles and then picks one way to put the pixels there. LMDBmpDraw and LMDBmpClipDraw check
// the bitmap and realise its palette first; the clip variants wrap the same call in a clip region.
// Transparency takes two steps: LMDBmpCreateMasksExt splits a picture into a monochrome mask and
// an image blackened where the mask is white, and Bitmaps_PutMasked joins them on the destination.
// The grey, disabled, fill, icon and desktop routines work directly on pixels or device contexts.
constexpr DWORD kBitmaps_RopAnd = 0x8800C6, kBitmaps_RopPaint = 0xEE0086, kBitmaps_RopDisabled = 0xE20746,
                kBitmaps_RopPatAnd = 0xA000C9;

// Copies a source rectangle into a destination rectangle (stretching when the sizes differ).
void Bitmaps_Blit(HDC Dest, const TRect& D, HDC Source, const TRect& S, DWORD Rop) {
    // Equal sizes take the plain copy, so the stretch mode of the destination has no influence on
    // unscaled drawing.
    if (D.Width() == S.Width() && D.Height() == S.Height())
        BitBlt(Dest, D.Left, D.Top, D.Width(), D.Height(), Source, S.Left, S.Top, Rop);
    else
        StretchBlt(Dest, D.Left, D.Top, D.Width(), D.Height(), Source, S.Left, S.Top, S.Width(), S.Height(), Rop);
}

// The mask ANDed in, then the image ORed over it: the image shows where the mask is black.
void Bitmaps_PutMasked(TCanvas* Dest, const std::vector<TRect>& Places, TCanvas* Image, TCanvas* Mask, const TRect& S) {
    HDC d = Dest->Handle();
    // A monochrome mask is expanded through the text and background colours of the destination, so
    // they are fixed to black and white here whatever the canvas had set.
    LMDColorScope colors(d, RGB(0, 0, 0), RGB(255, 255, 255));
    for (const TRect& p : Places) {
        // The AND must come first: it clears the destination where the mask is black and keeps it
        // where the mask is white. The OR then fills the cleared pixels, and adds nothing
        // elsewhere provided the image is black under the white part of the mask.
        Bitmaps_Blit(d, p, Mask->Handle(), S, kBitmaps_RopAnd);
        Bitmaps_Blit(d, p, Image->Handle(), S, kBitmaps_RopPaint);
    }
}

bool Bitmaps_Drawable(TBitmap* Bitmap) {
    // The canvas is asked for its pen only after the bitmap is known to exist and to have a size.
    return Bitmap && !Bitmap->Empty() && Bitmap->Canvas()->PenPos().X != -1;
}

// The palette step of the bitmap routines; the framework's bitmaps carry no palette on true-colour surfaces, so
// nothing is selected unless one exists.
HPALETTE Bitmaps_RealizeBitmapPalette(TCanvas* Canvas, TBitmap* Bitmap, unsigned Flags) {
    // A null result means that no palette was asked for, wanted or present; callers go on drawing
    // in that case.
    if (!(Flags & LMD_BMP_PALETTE) || !LMDPaletteRealizeWanted()) return nullptr;
    HPALETTE palette = Bitmap->Palette();
    if (palette) {
        SelectPalette(Canvas->Handle(), palette, false);
        RealizePalette(Canvas->Handle());
    }
    return palette;
}

} // namespace

bool LMDPaletteRealizeWanted() {
    return !(LMDApplication->Options.Contains(aoAutoRealizePalette) && LMDSIColorDepth() < 9);
}

// The returned rectangle describes the placement, not success: a missing source, mask or
// brush-copy bitmap draws nothing but still returns it. Only a missing canvas or an empty
// destination gives the empty rectangle.
TRect LMDBmpDrawExt(TCanvas* Dest, const TRect& DestRect, TCanvas* Source, const TRect& SourceRect, unsigned Flags,
                    TColor Color, HPALETTE Palette, vcl::TPersistent* Data) {
    TRect result{};
    if (!Dest || IsRectEmpty(DestRect)) return result;
    const int dL = DestRect.Left, dT = DestRect.Top, dR = DestRect.Right, dB = DestRect.Bottom;
    const int sw = SourceRect.Width(), sh = SourceRect.Height();

    // Placement: one rectangle, or the tiles from the destination's top-left, column by column within each row.
    int x = dL, y = dT, w = sw, h = sh;
    bool tile = false;
    if (Flags & LMD_BMP_CENTER) {
        // A source larger than the destination gets a negative offset and overhangs on both sides:
        // 100 pixels centred in 40 start at dL - 30. Nothing is cut here; that takes a clip
        // region.
        x = dL + (dR - dL - sw) / 2;
        y = dT + (dB - dT - sh) / 2;
    }
    if (Flags & LMD_BMP_STRETCH) {
        // COLORONCOLOR drops surplus pixels instead of combining them, so scaling brings in no
        // mixed colours along the edges of masks and transparent areas.
        SetStretchBltMode(Dest->Handle(), COLORONCOLOR);
        // Stretching starts at the destination's top-left, which cancels the centring above when
        // both flags are set.
        x = dL;
        y = dT;
        w = dR - dL;
        h = dB - dT;
        // LMD_BMP_ASPECT is the two keep flags together, so both bits are compared; a plain
        // non-zero test would also accept one of them alone. Only the size of the fitted rectangle
        // is used, the position stays at the top-left.
        if ((Flags & LMD_BMP_ASPECT) == LMD_BMP_ASPECT) {
            TRect fitted;
            LMDAffineRect(SourceRect, DestRect, fitted);
            w = fitted.Width();
            h = fitted.Height();
        } else if (sw != 0 && sh != 0) {
            // A 40 x 20 source in a 100 x 100 destination becomes 100 x 50 with LMD_BMP_KEEPWIDTH,
            // and 200 x 100 with LMD_BMP_KEEPHEIGHT, which passes the right edge. The division is
            // done in floating point so that the ratio is not cut to a whole number.
            if (Flags & LMD_BMP_KEEPWIDTH) h = static_cast<int>(std::nearbyint(static_cast<double>(w) / sw * sh));
            if (Flags & LMD_BMP_KEEPHEIGHT) w = static_cast<int>(std::nearbyint(static_cast<double>(h) / sh * sw));
        }
    }
    if (Flags & LMD_BMP_TILE) tile = true;

    std::vector<TRect> places;
    if (tile) {
        if (sw != 0 && sh != 0) {
            // The extra column and row cover the remainder: a width of 100 with 30-pixel tiles
            // gives 4 columns at 0, 30, 60 and 90, the last reaching 20 pixels past the edge.
            // Callers that need a sharp edge go through the clip routines with LMD_BMP_CLIP.
            const int columns = (dR - dL) / sw + 1, rows = (dB - dT) / sh + 1;
            for (int row = 0; row < rows; ++row)
                for (int column = 0; column < columns; ++column)
                    places.push_back(Bounds(dL + column * sw, dT + row * sh, sw, sh));
        }
        result = DestRect;
    } else {
        places.push_back(Bounds(x, y, w, h));
        // A placement without a positive width and height reports the destination instead of a
        // degenerate rectangle.
        result = w > 0 && h > 0 ? Bounds(x, y, w, h) : DestRect;
    }

    // The modes exclude each other in this order: brush copy, given mask, transparent colour,
    // plain copy. When several flags are set, the first one tested wins.
    if (Flags & LMD_BMP_BRUSHCOPY) {
        // The type of Data is checked at run time, so an object of another class draws nothing.
        // The source canvas is not used in this mode and may be null.
        auto* bitmap = dynamic_cast<TBitmap*>(Data);
        if (!bitmap) return result;
        // The canvas's brush keeps this colour after the call.
        Dest->Brush()->SetColor(Color);
        for (const TRect& p : places) Dest->BrushCopy(p, bitmap, SourceRect, bitmap->TransparentColor());
    } else if (Flags & LMD_BMP_MASK) {
        auto* mask = dynamic_cast<TCanvas*>(Data);
        if (mask && Source) Bitmaps_PutMasked(Dest, places, Source, mask, SourceRect);
    } else if (Flags & LMD_BMP_TRANSPARENT) {
        if (!Source || sw <= 0 || sh <= 0) return result;
        // The image bitmap would take the palette; the true-colour bitmaps here have none to take.
        (void)Palette;
        TBitmap mask, image;
        // The masks are made once and serve all the places. They start at (0, 0) whatever the
        // position of SourceRect, hence the zero-based rectangle in the next call.
        LMDBmpCreateMasksExt(Source, SourceRect, &mask, &image, Color);
        Bitmaps_PutMasked(Dest, places, image.Canvas(), mask.Canvas(), {0, 0, sw, sh});
    } else if (Source) {
        for (const TRect& p : places) Bitmaps_Blit(Dest->Handle(), p, Source->Handle(), SourceRect, SRCCOPY);
    }
    return result;
}

TRect LMDBmpDraw(TCanvas* Canvas, const TRect& R, TBitmap* Bitmap, unsigned Flags, TColor Color) {
    if (!Canvas || !Bitmaps_Drawable(Bitmap)) return {};
    HPALETTE palette = Bitmaps_RealizeBitmapPalette(Canvas, Bitmap, Flags);
    const TRect source{0, 0, Bitmap->Width(), Bitmap->Height()};
    // Brush copy works from the bitmap object itself, so it travels as Data and the source canvas
    // stays null.
    if (Flags & LMD_BMP_BRUSHCOPY) return LMDBmpDrawExt(Canvas, R, nullptr, source, Flags, Color, nullptr, Bitmap);
    return LMDBmpDrawExt(Canvas, R, Bitmap->Canvas(), source, Flags, Color, palette, nullptr);
}

void LMDBmpClipDrawExt(TCanvas* Dest, const TRect& DestRect, TCanvas* Source, const TRect& SourceRect, unsigned Flags,
                       uint32_t ClipOffset, TColor Color, vcl::TPersistent* Data) {
    if (!Dest) return;
    if (!(Flags & LMD_BMP_CLIP)) {
        LMDBmpDrawExt(Dest, DestRect, Source, SourceRect, Flags, Color, nullptr, Data);
        return;
    }
    // The clip is held by a named local and so lasts until the function returns; as an unnamed
    // temporary it would end before the drawing.
    LMDClipScope clip(Dest->Handle(), LMDClipRectOf(DestRect, ClipOffset));
    LMDBmpDrawExt(Dest, DestRect, Source, SourceRect, Flags, Color, nullptr, Data);
}

void LMDBmpClipDraw(TCanvas* Canvas, const TRect& R, TBitmap* Bitmap, unsigned Flags, uint32_t ClipOffset,
                    TColor Color) {
    if (!Canvas || !Bitmaps_Drawable(Bitmap)) return;
    Bitmaps_RealizeBitmapPalette(Canvas, Bitmap, Flags);
    const TRect source{0, 0, Bitmap->Width(), Bitmap->Height()};
    if (Flags & LMD_BMP_BRUSHCOPY)
        LMDBmpClipDrawExt(Canvas, R, nullptr, source, Flags, ClipOffset, Color, Bitmap);
    else
        LMDBmpClipDrawExt(Canvas, R, Bitmap->Canvas(), source, Flags, ClipOffset, Color, nullptr);
}

void LMDBmpStretchDraw(TCanvas* Canvas, const TRect& R, TBitmap* Bitmap) {
    // Without a keep flag the bitmap fills R exactly and its proportions are not kept.
    LMDBmpDraw(Canvas, R, Bitmap, LMD_BMP_PALETTE | LMD_BMP_STRETCH, 0);
}

void LMDBmpCreateMasksExt(TCanvas* Canvas, const TRect& R, TBitmap* Mask, TBitmap* Image, TColor TransparentColor) {
    if (!Canvas || !Mask || !Image) return;
    const TRect whole{0, 0, R.Width(), R.Height()};
    Image->SetSize(whole.Right, whole.Bottom);
    Bitmaps_Blit(Image->Canvas()->Handle(), whole, Canvas->Handle(), R, SRCCOPY);
    // The mask is made from the image's copy of the area (the mask may be the bitmap the canvas draws into).
    if (Mask != Image) Mask->Assign(Image);
    Mask->Mask(TransparentColor);
    // Where the mask is white (the transparent colour) the AND leaves black in the image.
    HDC image = Image->Canvas()->Handle();
    // These colours are the reverse of those in Bitmaps_PutMasked: the white part of the mask
    // expands to black here and the black part to white. The AND therefore blackens the
    // transparent pixels and leaves the others, which the later OR depends on.
    LMDColorScope colors(image, RGB(255, 255, 255), RGB(0, 0, 0));
    BitBlt(image, 0, 0, whole.Right, whole.Bottom, Mask->Canvas()->Handle(), 0, 0, SRCAND);
}

void LMDBmpCreateMasks(TBitmap* Source, TBitmap* Mask, TBitmap* Image, TColor TransparentColor) {
    if (!Source || Source->Empty()) return;
    // The mask may be the source itself: the image takes its copy first.
    LMDBmpCreateMasksExt(Source->Canvas(), {0, 0, Source->Width(), Source->Height()}, Mask, Image, TransparentColor);
}

void LMDMaskBmpDraw(TCanvas* Canvas, const TRect& R, TBitmap* Mask, TBitmap* Work, TColor MaskColor,
                    TColor TransparentColor) {
    if (!Canvas || !Mask || !Work || Mask->Empty()) return;
    TBitmap image(Mask->Width(), Mask->Height());
    // Mask is both source and result: afterwards it is monochrome, and its former colours survive
    // in image, with MaskColor turned black.
    LMDBmpCreateMasks(Mask, Mask, &image, MaskColor);
    // Work is changed: it keeps its own pixels where Mask held MaskColor and takes Mask's former
    // colours elsewhere. Nothing is scaled, so a smaller Mask affects just the top-left part of
    // Work.
    LMDBmpDrawExt(Work->Canvas(), {0, 0, Work->Width(), Work->Height()}, image.Canvas(),
                  {0, 0, image.Width(), image.Height()}, LMD_BMP_MASK, 0, nullptr, Mask->Canvas());
    LMDBmpDraw(Canvas, R, Work, LMD_BMP_PALETTE | LMD_BMP_TRANSPARENT, TransparentColor);
}

void LMDBmpCreateGrayscale(TBitmap* Dest, TBitmap* Source) {
    if (!Dest || !Source) return;
    // Starting from a full copy lets the second loop skip the pixels of the transparent colour,
    // which then stay as they were.
    Dest->Assign(Source);
    if (Source->Empty()) return;
    const Bitmap& src = *Source->Handle();
    Bitmap& dst = *Dest->Handle();
    const COLORREF transparent = src.GetPixel(0, 0);
    auto sum = [](COLORREF c) { return GetRValue(c) + GetGValue(c) + GetBValue(c); };
    int64_t total = 0, count = 0;
    for (int y = 0; y < src.Height(); ++y)
        for (int x = 0; x < src.Width(); ++x)
            if (COLORREF c = src.GetPixel(x, y); c != transparent) {
                total += sum(c);
                ++count;
            }
    // The mean is that of the three channels' sum, 0 to 765, and base comes to about the mean less
    // 200. A mean of 300 gives base 100. With no pixel counted base is 0, which avoids dividing by
    // zero.
    const int base = count == 0 ? 0 : -static_cast<int>(std::nearbyint(200.0 - static_cast<double>(total) / count));
    const COLORREF tones[] = {RGB(0, 0, 0), ColorToRGB(clBtnShadow), ColorToRGB(clBtnHighlight), RGB(255, 255, 255)};
    for (int y = 0; y < src.Height(); ++y)
        for (int x = 0; x < src.Width(); ++x) {
            const COLORREF c = src.GetPixel(x, y);
            if (c == transparent) continue;
            const int s = sum(c);
            // With base 100 a sum above 650 becomes white, above 350 highlight, above 150 shadow,
            // and the rest black; a sum of exactly 350 is still shadow. The thresholds follow the
            // mean, so an all-black picture (base -200) comes out in shadow, not black.
            const int tone = s > base + 550 ? 3 : s > base + 250 ? 2 : s > base + 50 ? 1 : 0;
            dst.SetPixel(x, y, tones[tone]);
        }
    // The pixels were written past the canvas, so the change is reported by hand.
    Dest->SetModified(true);
}

void LMDBmpDrawDisabledState(TBitmap* Dest, TBitmap* Source, int X, int Y) {
    if (!Dest || !Source || Source->Empty()) return;
    // The glyph's monochrome copy as the framework makes it for this, against a black background: its black
    // pixels are 1 and take the embossing brushes, every other pixel keeps the destination.
    const Bitmap& src = *Source->Handle();
    // Only pure black source pixels become 1; a dark grey counts as background and leaves no
    // embossing.
    TBitmap mono(src.Width(), src.Height(), vcl::pf1bit);
    for (int y = 0; y < src.Height(); ++y)
        for (int x = 0; x < src.Width(); ++x) mono.Handle()->SetRawPixel(x, y, src.GetPixel(x, y) == 0 ? 1 : 0);
    TCanvas* canvas = Dest->Canvas();
    canvas->Brush()->SetColor(Source->TransparentColor());
    // All of Dest is wiped, but it is not resized: the caller gives it room for the glyph at (X,
    // Y) plus one pixel for the highlight.
    canvas->FillRect({0, 0, Dest->Width(), Dest->Height()});
    HDC d = canvas->Handle();
    // With these colours a 1 in the monochrome copy expands to white, where the raster operation
    // takes the brush, and a 0 to black, where it keeps the destination.
    LMDColorScope colors(d, RGB(0, 0, 0), RGB(255, 255, 255));
    auto emboss = [&](TColor color, int x, int y) {
        HBRUSH brush = CreateSolidBrush(ColorToRGB(color));
        HGDIOBJ old = SelectObject(d, brush);
        BitBlt(d, x, y, src.Width(), src.Height(), mono.Canvas()->Handle(), 0, 0, kBitmaps_RopDisabled);
        // The old brush goes back first, because a brush must not be deleted while it is selected.
        SelectObject(d, old);
        DeleteObject(brush);
    };
    // The highlight is drawn first so that the shadow covers it where both fall on one pixel; in
    // the other order the highlight would eat into the glyph's shape.
    emboss(clBtnHighlight, X + 1, Y + 1);
    emboss(clBtnShadow, X, Y);
}

void LMDBmpCreateFromRect(TBitmap* Bitmap, const TRect& R, TColor Color) {
    if (!Bitmap) return;
    // A rectangle with its edges reversed gives an empty bitmap instead of a negative size.
    Bitmap->SetSize(std::max(0, R.Width()), std::max(0, R.Height()));
    Bitmap->Canvas()->Brush()->SetColor(Color);
    Bitmap->Canvas()->FillRect({0, 0, Bitmap->Width(), Bitmap->Height()});
}

void LMDCopyBmpSize(TBitmap* Source, TBitmap* Dest) {
    if (Source && Dest) Dest->SetSize(Source->Width(), Source->Height());
}

void LMDFillPattern(HDC DC, const TRect& R, TBitmap* Bitmap) {
    if (!DC || !Bitmap || Bitmap->Empty()) return;
    HGDIOBJ oldBrush = SelectObject(DC, GetStockObject(NULL_BRUSH));
    HGDIOBJ oldPen = SelectObject(DC, GetStockObject(NULL_PEN));
    HBRUSH pattern = CreatePatternBrush(Bitmap->Handle());
    SelectObject(DC, pattern);
    // White pixels of the pattern leave the surface as it is and black ones turn it black.
    PatBlt(DC, R.Left, R.Top, R.Width(), R.Height(), kBitmaps_RopPatAnd);
    SelectObject(DC, oldBrush);
    SelectObject(DC, oldPen);
    DeleteObject(pattern);
}

void LMDFillTexture(HDC DC, const TRect& R, TBitmap* Bitmap, TPoint Offset) {
    // Negative offsets are refused because the remainders below would be negative too and point
    // outside the bitmap.
    if (!DC || !Bitmap || Bitmap->Empty() || Offset.X < 0 || Offset.Y < 0 || R.Width() < 1 || R.Height() < 1) return;
    const int bw = Bitmap->Width(), bh = Bitmap->Height(), width = R.Width(), height = R.Height();
    // Offsets past the bitmap wrap around: 70 in a bitmap 32 wide starts at column 6.
    const int ox = Offset.X % bw, oy = Offset.Y % bh;
    HDC source = Bitmap->Canvas()->Handle();

    // One strip as wide as the rectangle: the bitmap from the offset on, then whole bitmaps, then the rest.
    gdi::Bitmap strip(width, bh, 32);
    HDC s = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(s, &strip);
    // With a bitmap 32 wide, offset 6 and width 100, this copies 26 columns; the loop adds whole
    // bitmaps at 26 and 58, then the last 10 columns at 90.
    BitBlt(s, 0, 0, std::min(bw - ox, width), bh, source, ox, 0, SRCCOPY);
    for (int x = bw - ox; x < width; x += bw) BitBlt(s, x, 0, std::min(bw, width - x), bh, source, 0, 0, SRCCOPY);

    // The strip from the offset's row, then whole strips, then the rest.
    BitBlt(DC, R.Left, R.Top, width, std::min(bh - oy, height), s, 0, oy, SRCCOPY);
    // Rows repeat the same way: a height of 50 with a bitmap 20 high and offset 5 takes 15 rows
    // above, then 20 at row 15 and 15 at row 35.
    for (int y = bh - oy; y < height; y += bh)
        BitBlt(DC, R.Left, R.Top + y, width, std::min(bh, height - y), s, 0, 0, SRCCOPY);
    // The strip is a local object, so it has to leave the device context before either of them
    // goes away.
    SelectObject(s, old);
    DeleteDC(s);
}

void LMDIcon2Bitmap(TBitmap* Bitmap, vcl::TIcon* Icon, TColor BackColor) {
    if (!Bitmap || !Icon) return;
    Bitmap->SetSize(Icon->Width(), Icon->Height());
    Bitmap->Canvas()->Brush()->SetColor(BackColor);
    // The background is filled before the icon is drawn, so BackColor shows through its
    // transparent parts.
    Bitmap->Canvas()->FillRect({0, 0, Bitmap->Width(), Bitmap->Height()});
    Bitmap->Canvas()->Draw(0, 0, Icon);
}

void LMDBitmap2Icon(TBitmap* Bitmap, HICON& Icon, int Width, int Height) {
    if (!Bitmap) return;
    Bitmap->SetSize(Width, Height);
    // The test follows the resize, so a zero Width or Height ends here with Icon left as the
    // caller passed it.
    if (Bitmap->Empty()) return;
    TBitmap mask;
    // The mask is made from a copy because turning Bitmap itself monochrome would lose the icon's
    // colours.
    mask.Assign(Bitmap);
    mask.SetMonochrome(true);
    Icon = CreateIconIndirect({true, mask.Handle(), Bitmap->Handle()});
}

void LMDBmpFromDesktop(TBitmap* Bitmap, const TRect& R) {
    // The desktop's colour where no window shows or the screen gives no picture.
    LMDBmpCreateFromRect(Bitmap, R, clBackground);
    if (!Bitmap || Bitmap->Empty()) return;
    HDC screen = wm::GetDC(nullptr);
    // Without a screen context the bitmap keeps the background fill made above.
    if (!screen) return;
    BitBlt(Bitmap->Canvas()->Handle(), 0, 0, Bitmap->Width(), Bitmap->Height(), screen, R.Left, R.Top, SRCCOPY);
    wm::ReleaseDC(nullptr, screen);
}
