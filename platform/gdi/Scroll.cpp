// Scrolling pixels within a surface: ScrollDC, and the ordered move it (and the window layer's ScrollWindowEx)
// runs on.
#include "platform/gdi/Paint.h"

#include <cstring>

namespace gdi {

void paint::MovePixels(Bitmap& s, const Region& dest, int dx, int dy) {
    const int bpp = s.BitsPerPixel();
    const auto& bands = dest.Bands();
    // Moving right within a row: the rightmost pixels first.
    const bool rightToLeft = dy == 0 && dx > 0;
    auto span = [&](int y, const Region::Span& sp) {
        MarkDamage(s, y, sp.x0, sp.x1);
        if (bpp >= 8) {
            const size_t bytes = static_cast<size_t>(bpp / 8);
            std::memmove(s.ScanLine(y) + sp.x0 * bytes, s.ScanLine(y - dy) + (sp.x0 - dx) * bytes,
                         (sp.x1 - sp.x0) * bytes);
        } else if (rightToLeft) {
            for (int x = sp.x1 - 1; x >= sp.x0; --x) s.SetRawPixel(x, y, s.RawPixel(x - dx, y));
        } else {
            for (int x = sp.x0; x < sp.x1; ++x) s.SetRawPixel(x, y, s.RawPixel(x - dx, y - dy));
        }
    };
    auto row = [&](int y, const std::vector<Region::Span>& spans) {
        if (rightToLeft) {
            for (auto it = spans.rbegin(); it != spans.rend(); ++it) span(y, *it);
        } else {
            for (const auto& sp : spans) span(y, sp);
        }
    };
    // Moving down: the bottom rows first.
    if (dy > 0) {
        for (auto b = bands.rbegin(); b != bands.rend(); ++b)
            for (int y = b->bottom - 1; y >= b->top; --y) row(y, b->spans);
    } else {
        for (const auto& b : bands)
            for (int y = b.top; y < b.bottom; ++y) row(y, b.spans);
    }
}

bool ScrollDC(HDC dc, int dx, int dy, const TRect* scroll, const TRect* clip, HRGN update, TRect* updateRect) {
    if (!dc) return false;
    const TPoint o = dc->ToSurface({0, 0});
    auto toSurface = [&o](TRect r) {
        OffsetRect(r, o.X, o.Y);
        return r;
    };
    const Region& visible = dc->EffectiveClip();
    const Region area(scroll ? toSurface(*scroll) : dc->Surface()->BoundsRect());
    const Region limit(clip ? toSurface(*clip) : dc->Surface()->BoundsRect());

    // What can be read is the visible part of the scroll rectangle; it lands within the clip and the visible part.
    Region dest;
    dest.Combine(area, visible, RGN_AND);
    dest.Offset(dx, dy);
    Region tmp;
    tmp.Combine(dest, limit, RGN_AND);
    dest.Combine(tmp, visible, RGN_AND);
    paint::MovePixels(*dc->Surface(), dest, dx, dy);

    // Uncovered: the scroll rectangle within the clip and the visible part, less what received moved pixels.
    Region uncovered;
    tmp.Combine(area, limit, RGN_AND);
    uncovered.Combine(tmp, visible, RGN_AND);
    tmp.Combine(uncovered, dest, RGN_DIFF);
    tmp.Offset(-o.X, -o.Y);
    if (update) *update = tmp;
    if (updateRect) *updateRect = tmp.Box();
    return true;
}

} // namespace gdi
