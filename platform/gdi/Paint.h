// Private to the drawing layer: writing pixels into a DC's surface through its clip, with the mix modes and
// brushes of the DC. Every drawing call of Dc.h ends here. Coordinates are surface coordinates.
#pragma once

#include "platform/gdi/Dc.h"

#include <algorithm>
#include <limits>
#include <vector>

namespace gdi::paint {

// The result of a binary mix mode (R2_*) on stored values.
inline uint32_t Rop2(int rop2, uint32_t pen, uint32_t dst, uint32_t mask) {
    unsigned table = static_cast<unsigned>(rop2 - 1) & 0xF;
    uint32_t r = 0;
    if (table & 1) r |= ~pen & ~dst;
    if (table & 2) r |= ~pen & dst;
    if (table & 4) r |= pen & ~dst;
    if (table & 8) r |= pen & dst;
    return r & mask;
}

// The result of a ternary raster operation (the ROP's index byte) on stored values.
inline uint32_t Rop3(unsigned code, uint32_t p, uint32_t s, uint32_t d, uint32_t mask) {
    switch (code) {
    case 0xCC: return s;
    case 0xF0: return p;
    case 0xAA: return d;
    case 0x00: return 0;
    case 0xFF: return mask;
    case 0x88: return s & d;
    case 0xEE: return s | d;
    case 0x66: return s ^ d;
    case 0x5A: return (p ^ d) & mask;
    case 0x55: return ~d & mask;
    default: break;
    }
    uint32_t r = 0;
    for (unsigned i = 0; i < 8; ++i) {
        if (!((code >> i) & 1)) continue;
        r |= ((i & 4) ? p : ~p) & ((i & 2) ? s : ~s) & ((i & 1) ? d : ~d);
    }
    return r & mask;
}

// Notes pixels [x0, x1) of row y as changed in the surface's damage record, when it keeps one. Every write into a
// surface through a DC ends with this.
inline void MarkDamage(Bitmap& s, int y, int x0, int x1) {
    if (DamageRecord* d = s.Damage()) d->AddSpan(y, x0, x1);
}

// Colour of a pen or a solid brush as stored in the bitmap (nearest table entry for 1/4/8 bits).
uint32_t EncodeColor(const Bitmap& surface, COLORREF color);

// A brush made ready for one surface: stored values per pixel, aligned to the DC's brush origin.
class BrushPixels {
public:
    BrushPixels() = default;
    BrushPixels(const DC& dc, const LOGBRUSH& brush, const std::shared_ptr<const Bitmap>& pattern);
    bool IsNull() const { return kind_ == Kind::Null; }
    bool IsSolid() const { return kind_ == Kind::Solid; }
    uint32_t Solid() const { return solid_; }
    // False where the brush leaves the pixel alone (a hatch gap in transparent mode, a null brush).
    bool At(int sx, int sy, uint32_t& raw) const;

private:
    enum class Kind { Null, Solid, Grid } kind_ = Kind::Null;
    uint32_t solid_ = 0;
    std::vector<uint32_t> grid_;
    std::vector<uint8_t> gridMask_; // 0 where a hatch gap is left alone
    int w_ = 0, h_ = 0, ox_ = 0, oy_ = 0;
};

// Calls f(x0, x1) for the parts of [x0, x1) on row y that the clip allows.
template <class F> void ForClipped(const Region& clip, int y, int x0, int x1, F&& f) {
    const Region::Band* b = clip.BandAt(y);
    if (!b) return;
    for (const auto& s : b->spans) {
        if (s.x1 <= x0) continue;
        if (s.x0 >= x1) break;
        f(std::max(x0, s.x0), std::min(x1, s.x1));
    }
}

// Calls f(y, x0, x1) for every row span of a region (only the rows from Top to Bottom when given).
template <class F>
void ForEachSpan(const Region& rgn, F&& f, int top = std::numeric_limits<int>::min(),
                 int bottom = std::numeric_limits<int>::max()) {
    for (const auto& band : rgn.Bands())
        for (int y = std::max(band.top, top); y < std::min(band.bottom, bottom); ++y)
            for (const auto& sp : band.spans) f(y, sp.x0, sp.x1);
}

// Mixes a pen colour into a span with the DC's mix mode.
void PenSpan(DC& dc, int y, int x0, int x1, uint32_t raw, int rop2);
// Fills a span with a brush; rop2 = R2_COPYPEN gives PATCOPY.
void BrushSpan(DC& dc, int y, int x0, int x1, const BrushPixels& brush, int rop2);
// A region (surface coordinates) filled with a pen colour or a brush.
void PenRegion(DC& dc, const Region& rgn, uint32_t raw, int rop2);
void BrushRegion(DC& dc, const Region& rgn, const BrushPixels& brush, int rop2);

// Gives every pixel of Dest (surface coordinates) the pixel (dx, dy) away from it, (x - dx, y - dy), which must lie
// within the surface. Rows and spans go in the order that reads each source pixel before it is overwritten (a
// memmove per span for 8 bits and more).
void MovePixels(Bitmap& s, const Region& dest, int dx, int dy);

// The part of R inside its one-pixel frame: empty when R is one or two pixels wide or high (the frame is then all
// of R; a region of the crossed rectangle would be its normalised, non-empty mirror).
Region InsideOnePixel(const TRect& r);

// Pixels of a line from A to B (surface coordinates), end point excluded unless asked.
std::vector<TPoint> LinePoints(TPoint a, TPoint b, bool withEnd);

// The selected brush and pen, ready for the DC's surface.
BrushPixels SelectedBrush(const DC& dc);
bool PenIsNull(const DC& dc);

} // namespace gdi::paint
