// DrawEdge, DrawFrameControl and DrawFocusRect in the classic look.
#include "platform/gdi/Draw.h"

#include "platform/gdi/Paint.h"

#include <algorithm>

namespace gdi {

using namespace paint;

namespace {

// Fills a logical rectangle with a colour (no brush object needed).
void Draw_Fill(HDC dc, const TRect& r, COLORREF color) {
    if (IsRectEmpty(r)) return;
    TPoint a = dc->ToSurface(r.TopLeft());
    PenRegion(*dc, Region(TRect{a.X, a.Y, a.X + r.Width(), a.Y + r.Height()}), EncodeColor(*dc->Surface(), color),
              R2_COPYPEN);
}

void Draw_Pixel(HDC dc, int x, int y, COLORREF color) {
    Draw_Fill(dc, {x, y, x + 1, y + 1}, color);
}

// A one-pixel frame in a colour.
void Draw_Frame(HDC dc, const TRect& r, COLORREF color) {
    Draw_Fill(dc, {r.Left, r.Top, r.Right, r.Top + 1}, color);
    Draw_Fill(dc, {r.Left, r.Bottom - 1, r.Right, r.Bottom}, color);
    Draw_Fill(dc, {r.Left, r.Top, r.Left + 1, r.Bottom}, color);
    Draw_Fill(dc, {r.Right - 1, r.Top, r.Right, r.Bottom}, color);
}

COLORREF Draw_Sys(int index) {
    return GetSysColor(index);
}

struct Draw_EdgeColors {
    COLORREF topLeft, bottomRight;
};

// Colours of one edge layer, or nothing when the layer is absent.
bool Draw_LayerColors(UINT bits, bool outer, UINT flags, Draw_EdgeColors& c) {
    bool raised = outer ? (bits & BDR_RAISEDOUTER) : (bits & BDR_RAISEDINNER);
    bool sunken = outer ? (bits & BDR_SUNKENOUTER) : (bits & BDR_SUNKENINNER);
    if (!raised && !sunken) return false;
    if (flags & BF_MONO) {
        c = outer ? Draw_EdgeColors{Draw_Sys(COLOR_WINDOWFRAME), Draw_Sys(COLOR_WINDOWFRAME)}
                  : Draw_EdgeColors{Draw_Sys(COLOR_WINDOW), Draw_Sys(COLOR_WINDOW)};
        return true;
    }
    if (flags & BF_FLAT) {
        c = outer ? Draw_EdgeColors{Draw_Sys(COLOR_BTNSHADOW), Draw_Sys(COLOR_BTNSHADOW)}
                  : Draw_EdgeColors{Draw_Sys(COLOR_BTNFACE), Draw_Sys(COLOR_BTNFACE)};
        return true;
    }
    bool soft = flags & BF_SOFT;
    if (raised) {
        c = outer ? Draw_EdgeColors{Draw_Sys(soft ? COLOR_BTNHIGHLIGHT : COLOR_3DLIGHT), Draw_Sys(COLOR_3DDKSHADOW)}
                  : Draw_EdgeColors{Draw_Sys(soft ? COLOR_3DLIGHT : COLOR_BTNHIGHLIGHT), Draw_Sys(COLOR_BTNSHADOW)};
    } else {
        c = outer ? Draw_EdgeColors{Draw_Sys(soft ? COLOR_3DDKSHADOW : COLOR_BTNSHADOW), Draw_Sys(COLOR_BTNHIGHLIGHT)}
                  : Draw_EdgeColors{Draw_Sys(soft ? COLOR_BTNSHADOW : COLOR_3DDKSHADOW), Draw_Sys(COLOR_3DLIGHT)};
    }
    return true;
}

// One layer on the outermost pixels of R; returns R shrunk on the sides drawn.
TRect Draw_Layer(HDC dc, TRect r, const Draw_EdgeColors& c, UINT flags) {
    if (IsRectEmpty(r)) return r;
    bool left = flags & BF_LEFT, top = flags & BF_TOP, right = flags & BF_RIGHT, bottom = flags & BF_BOTTOM;
    // Top and left give way to the right and bottom sides at the shared corners.
    if (top) Draw_Fill(dc, {r.Left, r.Top, right ? r.Right - 1 : r.Right, r.Top + 1}, c.topLeft);
    if (left) Draw_Fill(dc, {r.Left, r.Top, r.Left + 1, bottom ? r.Bottom - 1 : r.Bottom}, c.topLeft);
    if (right) Draw_Fill(dc, {r.Right - 1, r.Top, r.Right, r.Bottom}, c.bottomRight);
    if (bottom) Draw_Fill(dc, {r.Left, r.Bottom - 1, r.Right, r.Bottom}, c.bottomRight);
    return {r.Left + (left ? 1 : 0), r.Top + (top ? 1 : 0), r.Right - (right ? 1 : 0), r.Bottom - (bottom ? 1 : 0)};
}

} // namespace

bool DrawEdge(HDC dc, TRect* rect, UINT edge, UINT flags) {
    if (!dc || !rect) return false;
    TRect r = *rect;
    if (!(flags & BF_DIAGONAL)) {
        Draw_EdgeColors c;
        if (Draw_LayerColors(edge, true, flags, c)) r = Draw_Layer(dc, r, c, flags);
        if (Draw_LayerColors(edge, false, flags, c)) r = Draw_Layer(dc, r, c, flags);
        if (flags & BF_MIDDLE) Draw_Fill(dc, r, Draw_Sys((flags & BF_MONO) ? COLOR_WINDOW : COLOR_BTNFACE));
    }
    if (flags & BF_ADJUST) *rect = r;
    return true;
}

bool DrawFocusRect(HDC dc, const TRect& rect) {
    if (!dc || IsRectEmpty(rect)) return dc != nullptr;
    TPoint s = dc->ToSurface(rect.TopLeft());
    TRect r{s.X, s.Y, s.X + rect.Width(), s.Y + rect.Height()};
    Region frame;
    frame.Combine(Region(r), InsideOnePixel(r), RGN_DIFF);
    Bitmap& b = *dc->Surface();
    const Region& clip = dc->EffectiveClip();
    // The dots keep their place on the device, whatever the window origin, so that drawing twice restores.
    int ox = dc->Origin().X, oy = dc->Origin().Y;
    const TRect rows = clip.Box();
    ForEachSpan(
        frame,
        [&](int y, int x0, int x1) {
            ForClipped(clip, y, x0, x1, [&](int a, int e) {
                MarkDamage(b, y, a, e);
                for (int x = a; x < e; ++x)
                    if (((x - ox + y - oy) & 1) == 0) b.SetRawPixel(x, y, ~b.RawPixel(x, y) & b.RawMask());
            });
        },
        rows.Top, rows.Bottom);
    return true;
}

// ---- frame controls ------------------------------------------------------------------------------------------------

namespace {

// Pixels of a small picture, '#' set, drawn at (x, y).
void Draw_Picture(HDC dc, int x, int y, std::initializer_list<const char*> rows, COLORREF color) {
    int j = 0;
    for (const char* row : rows) {
        for (int i = 0; row[i]; ++i)
            if (row[i] == '#') Draw_Pixel(dc, x + i, y + j, color);
        ++j;
    }
}

TRect Draw_CentredSquare(const TRect& r) {
    int n = std::min(r.Width(), r.Height());
    int l = r.Left + (r.Width() - n) / 2, t = r.Top + (r.Height() - n) / 2;
    return {l, t, l + n, t + n};
}

// The light/face checker that marks a checked push button or a grayed check box.
void Draw_Dither(HDC dc, const TRect& r, COLORREF a, COLORREF b) {
    for (int y = r.Top; y < r.Bottom; ++y)
        for (int x = r.Left; x < r.Right; ++x) Draw_Pixel(dc, x, y, ((x + y) & 1) ? b : a);
}

void Draw_CheckMark(HDC dc, const TRect& inside, COLORREF color) {
    int x = inside.Left + (inside.Width() - 7) / 2, y = inside.Top + (inside.Height() - 7) / 2;
    Draw_Picture(dc, x, y, {"......#", ".....##", "#...###", "##.###.", "#####..", ".###...", "..#...."}, color);
}

bool Draw_CheckBox(HDC dc, const TRect& rect, UINT state) {
    TRect box = Draw_CentredSquare(rect);
    TRect inside = box;
    if (state & (DFCS_MONO | DFCS_FLAT)) {
        Draw_Frame(dc, box, Draw_Sys((state & DFCS_MONO) ? COLOR_WINDOWFRAME : COLOR_BTNSHADOW));
        InflateRect(inside, -1, -1);
    } else {
        DrawEdge(dc, &inside, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
    }
    bool grayed = (state & DFCS_BUTTON3STATE) && (state & DFCS_CHECKED);
    if (grayed)
        Draw_Dither(dc, inside, Draw_Sys(COLOR_BTNHIGHLIGHT), Draw_Sys(COLOR_BTNFACE));
    else
        Draw_Fill(dc, inside, Draw_Sys((state & (DFCS_INACTIVE | DFCS_PUSHED)) ? COLOR_BTNFACE : COLOR_WINDOW));
    if (state & DFCS_CHECKED)
        Draw_CheckMark(dc, inside,
                       Draw_Sys(grayed                    ? COLOR_BTNSHADOW
                                : (state & DFCS_INACTIVE) ? COLOR_GRAYTEXT
                                                          : COLOR_WINDOWTEXT));
    return true;
}

// Paints a region given in logical coordinates.
void Draw_FillLogical(HDC dc, const Region& rgn, COLORREF color) {
    Region r = rgn;
    TPoint o = dc->ToSurface({0, 0});
    r.Offset(o.X, o.Y);
    PenRegion(*dc, r, EncodeColor(*dc->Surface(), color), R2_COPYPEN);
}

// The part of a ring above (true) or below the square's anti-diagonal.
Region Draw_HalfOf(const Region& ring, const TRect& box, bool upperLeft) {
    std::vector<std::pair<int, Region::Span>> rows;
    int n = box.Width();
    for (int y = box.Top; y < box.Bottom; ++y)
        for (int x = box.Left; x < box.Right; ++x)
            if (ring.Contains(x, y) && (((x - box.Left) + (y - box.Top) < n - 1) == upperLeft))
                rows.push_back({y, {x, x + 1}});
    return Region::FromRows(rows);
}

bool Draw_RadioButton(HDC dc, const TRect& rect, UINT state) {
    TRect box = Draw_CentredSquare(rect);
    Region outer = Region::Elliptic(box), mid, in;
    TRect b1 = box, b2 = box;
    InflateRect(b1, -1, -1);
    InflateRect(b2, -2, -2);
    Region e1 = Region::Elliptic(b1), e2 = Region::Elliptic(b2);
    mid.Combine(outer, e1, RGN_DIFF); // outer ring
    in.Combine(e1, e2, RGN_DIFF);     // inner ring
    if ((state & 0x3) == DFCS_BUTTONRADIOMASK) {
        Draw_Fill(dc, box, RGB(255, 255, 255));
        Draw_FillLogical(dc, outer, 0);
        return true;
    }
    COLORREF face = Draw_Sys((state & (DFCS_INACTIVE | DFCS_PUSHED)) ? COLOR_BTNFACE : COLOR_WINDOW);
    if (state & DFCS_MONO) {
        Draw_FillLogical(dc, mid, Draw_Sys(COLOR_WINDOWFRAME));
        Draw_FillLogical(dc, in, face);
    } else if (state & DFCS_FLAT) {
        Draw_FillLogical(dc, mid, Draw_Sys(COLOR_BTNSHADOW));
        Draw_FillLogical(dc, in, face);
    } else {
        Draw_FillLogical(dc, Draw_HalfOf(mid, box, true), Draw_Sys(COLOR_BTNSHADOW));
        Draw_FillLogical(dc, Draw_HalfOf(mid, box, false), Draw_Sys(COLOR_BTNHIGHLIGHT));
        Draw_FillLogical(dc, Draw_HalfOf(in, box, true), Draw_Sys(COLOR_3DDKSHADOW));
        Draw_FillLogical(dc, Draw_HalfOf(in, box, false), Draw_Sys(COLOR_3DLIGHT));
    }
    Draw_FillLogical(dc, e2, face);
    if (state & DFCS_CHECKED) {
        int d = std::max(2, box.Width() / 3);
        int l = box.Left + (box.Width() - d) / 2, t = box.Top + (box.Height() - d) / 2;
        Draw_FillLogical(dc, Region::Elliptic({l, t, l + d, t + d}),
                         Draw_Sys((state & DFCS_INACTIVE) ? COLOR_GRAYTEXT : COLOR_WINDOWTEXT));
    }
    return true;
}

bool Draw_PushButton(HDC dc, TRect* rect, UINT state) {
    TRect r = *rect;
    bool down = state & (DFCS_PUSHED | DFCS_CHECKED);
    if (state & DFCS_FLAT)
        DrawEdge(dc, &r, down ? BDR_SUNKENOUTER : BDR_RAISEDINNER, BF_RECT | BF_ADJUST);
    else if (state & DFCS_MONO)
        DrawEdge(dc, &r, EDGE_RAISED, BF_RECT | BF_MONO | BF_ADJUST);
    else
        DrawEdge(dc, &r, down ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT | BF_SOFT | BF_ADJUST);
    if ((state & DFCS_CHECKED) && !(state & DFCS_PUSHED))
        Draw_Dither(dc, r, Draw_Sys(COLOR_BTNHIGHLIGHT), Draw_Sys(COLOR_BTNFACE));
    else
        Draw_Fill(dc, r, Draw_Sys(COLOR_BTNFACE));
    if (state & DFCS_ADJUSTRECT) *rect = r;
    return true;
}

// A filled triangle pointing in one of four directions, its point row H pixels from its base of 2H-1 pixels (without
// H: a size that suits a scroll arrow of the rectangle).
void Draw_Arrow(HDC dc, const TRect& r, int direction, COLORREF color, int h = 0) {
    int s = std::min(r.Width(), r.Height());
    if (h <= 0) h = std::max(1, (s - 2) / 4 + 1);
    int cx = r.Left + r.Width() / 2, cy = r.Top + r.Height() / 2;
    bool vertical = direction == DFCS_SCROLLUP || direction == DFCS_SCROLLDOWN;
    // The arrow's box: 2h-1 across the direction, h along it, centred.
    int across0 = (vertical ? cx : cy) - (h - 1) - ((vertical ? r.Width() : r.Height()) % 2 == 0 ? 1 : 0);
    int along0 = (vertical ? cy : cx) - h / 2;
    for (int i = 0; i < h; ++i) {
        // Row i counts from the arrow's point.
        int from = across0 + (h - 1 - i), to = across0 + (h - 1 + i) + 1;
        int along = (direction == DFCS_SCROLLUP || direction == DFCS_SCROLLLEFT) ? along0 + i : along0 + h - 1 - i;
        if (vertical)
            Draw_Fill(dc, {from, along, to, along + 1}, color);
        else
            Draw_Fill(dc, {along, from, along + 1, to}, color);
    }
}

bool Draw_ScrollControl(HDC dc, TRect* rect, UINT state) {
    UINT kind = state & 0x1F;
    TRect r = *rect;
    if (kind == DFCS_SCROLLSIZEGRIP || kind == DFCS_SCROLLSIZEGRIPRIGHT) {
        if (!(state & DFCS_TRANSPARENT)) Draw_Fill(dc, r, Draw_Sys(COLOR_BTNFACE));
        int g = std::min(r.Width(), r.Height());
        const COLORREF colors[3] = {Draw_Sys(COLOR_BTNHIGHLIGHT), Draw_Sys(COLOR_BTNSHADOW), Draw_Sys(COLOR_BTNSHADOW)};
        for (int o = 1; o + 2 < g; o += 4)
            for (int k = 0; k < 3; ++k) {
                int d = o + k; // distance from the bottom-right corner pixel
                for (int i = 0; i <= d; ++i) Draw_Pixel(dc, r.Right - 1 - i, r.Bottom - 1 - (d - i), colors[k]);
            }
        return true;
    }
    if (kind != DFCS_SCROLLUP && kind != DFCS_SCROLLDOWN && kind != DFCS_SCROLLLEFT && kind != DFCS_SCROLLRIGHT &&
        kind != DFCS_SCROLLCOMBOBOX)
        return false;
    bool pushed = state & DFCS_PUSHED;
    if (pushed || (state & DFCS_FLAT)) {
        Draw_Fill(dc, r, Draw_Sys(COLOR_BTNFACE));
        Draw_Frame(dc, r, Draw_Sys(COLOR_BTNSHADOW));
    } else {
        TRect e = r;
        DrawEdge(dc, &e, EDGE_RAISED, BF_RECT | BF_MIDDLE);
    }
    int direction = kind == DFCS_SCROLLCOMBOBOX ? static_cast<int>(DFCS_SCROLLDOWN) : static_cast<int>(kind);
    TRect a = r;
    if (pushed) OffsetRect(a, 1, 1);
    if (state & DFCS_INACTIVE) {
        TRect shadow = a;
        OffsetRect(shadow, 1, 1);
        Draw_Arrow(dc, shadow, direction, Draw_Sys(COLOR_BTNHIGHLIGHT));
        Draw_Arrow(dc, a, direction, Draw_Sys(COLOR_GRAYTEXT));
    } else {
        Draw_Arrow(dc, a, direction, Draw_Sys(COLOR_BTNTEXT));
    }
    return true;
}

// One caption glyph in one colour. The glyph box is GW x GH at (L, T): 8 x 7 on a standard 16 x 14 button.
void Draw_CaptionGlyph(HDC dc, UINT kind, int l, int t, int gw, int gh, COLORREF ink) {
    switch (kind) {
    case DFCS_CAPTIONCLOSE: {
        // Two crossing diagonals, two pixels thick.
        const int thick = gw >= 6 ? 2 : 1;
        for (int i = 0; i < gh; ++i) {
            const int x = gh > 1 ? i * (gw - thick) / (gh - 1) : 0;
            Draw_Fill(dc, {l + x, t + i, l + x + thick, t + i + 1}, ink);
            Draw_Fill(dc, {l + gw - thick - x, t + i, l + gw - x, t + i + 1}, ink);
        }
        break;
    }
    case DFCS_CAPTIONMIN: Draw_Fill(dc, {l, t + gh - 2, l + gw - 2, t + gh}, ink); break;
    case DFCS_CAPTIONMAX: {
        // A window with a thick title line, a pixel beyond the glyph box at the left and top.
        const TRect w{l - 1, t - 1, l + gw, t + gh};
        Draw_Frame(dc, w, ink);
        Draw_Fill(dc, {w.Left, w.Top, w.Right, w.Top + 2}, ink);
        break;
    }
    case DFCS_CAPTIONRESTORE: {
        // Two smaller windows, the front one lower left over the back one.
        const int m = gh - 1;
        const TRect back{l + gw - m, t - 1, l + gw, t - 1 + m}, front{l - 1, t + gh - m, l - 1 + m, t + gh};
        for (const TRect& w : {back, front}) {
            Draw_Fill(dc, w, Draw_Sys(COLOR_BTNFACE));
            Draw_Frame(dc, w, ink);
            Draw_Fill(dc, {w.Left, w.Top, w.Right, w.Top + 2}, ink);
        }
        break;
    }
    case DFCS_CAPTIONHELP:
        Draw_Picture(dc, l + (gw - 5) / 2, t + (gh - 7) / 2,
                     {".###.", "#...#", "....#", "...#.", "..#..", ".....", "..#.."}, ink);
        break;
    }
}

bool Draw_CaptionButton(HDC dc, TRect* rect, UINT state) {
    UINT kind = state & 0xF;
    if (kind > DFCS_CAPTIONHELP) return false;
    TRect r = *rect;
    bool pushed = state & DFCS_PUSHED;
    DrawEdge(dc, &r, pushed ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT | BF_MIDDLE | BF_SOFT | BF_ADJUST);
    // The glyph box is three pixels lower than the inside (one on the small buttons of a tool window's caption) and
    // one wider than high, centred; a pushed button moves it one pixel right and down. A disabled glyph is grey with a
    // light copy one pixel right and down.
    const int gh = std::max(3, r.Height() - (r.Height() > 8 ? 3 : 1)), gw = gh + 1;
    const int l = r.Left + (r.Width() - gw) / 2 + (pushed ? 1 : 0);
    const int t = r.Top + (r.Height() - gh) / 2 + (pushed ? 1 : 0);
    if (state & DFCS_INACTIVE) {
        Draw_CaptionGlyph(dc, kind, l + 1, t + 1, gw, gh, Draw_Sys(COLOR_BTNHIGHLIGHT));
        Draw_CaptionGlyph(dc, kind, l, t, gw, gh, Draw_Sys(COLOR_GRAYTEXT));
    } else {
        Draw_CaptionGlyph(dc, kind, l, t, gw, gh, Draw_Sys(COLOR_BTNTEXT));
    }
    if (state & DFCS_ADJUSTRECT) *rect = r;
    return true;
}

// Menu pictures are masks: black on white, as the menu code expects.
bool Draw_MenuPicture(HDC dc, const TRect& rect, UINT state) {
    Draw_Fill(dc, rect, RGB(255, 255, 255));
    switch (state & 0xF) {
    case DFCS_MENUCHECK: Draw_CheckMark(dc, rect, 0); return true;
    case DFCS_MENUBULLET: {
        int d = std::max(2, std::min(rect.Width(), rect.Height()) / 3);
        int l = rect.Left + (rect.Width() - d) / 2, t = rect.Top + (rect.Height() - d) / 2;
        Draw_FillLogical(dc, Region::Elliptic({l, t, l + d, t + d}), 0);
        return true;
    }
    // A sub-menu arrow is a third of the picture long.
    case DFCS_MENUARROW:
        Draw_Arrow(dc, rect, DFCS_SCROLLRIGHT, 0, std::max(1, std::min(rect.Width(), rect.Height()) / 3));
        return true;
    case DFCS_MENUARROWRIGHT:
        Draw_Arrow(dc, rect, DFCS_SCROLLLEFT, 0, std::max(1, std::min(rect.Width(), rect.Height()) / 3));
        return true;
    default: return false;
    }
}

} // namespace

bool DrawFrameControl(HDC dc, TRect* rect, UINT type, UINT state) {
    if (!dc || !rect || IsRectEmpty(*rect)) return false;
    switch (type) {
    case DFC_BUTTON:
        if (state & DFCS_BUTTONPUSH) return Draw_PushButton(dc, rect, state);
        if (state & (DFCS_BUTTONRADIO | DFCS_BUTTONRADIOIMAGE | DFCS_BUTTONRADIOMASK))
            return Draw_RadioButton(dc, *rect, state);
        return Draw_CheckBox(dc, *rect, state);
    case DFC_SCROLL: return Draw_ScrollControl(dc, rect, state);
    case DFC_CAPTION: return Draw_CaptionButton(dc, rect, state);
    case DFC_MENU:
    case DFC_POPUPMENU: return Draw_MenuPicture(dc, *rect, state);
    default: return false;
    }
}

} // namespace gdi
