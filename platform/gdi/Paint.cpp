// Pixels, lines and shapes: the platform's rules on our surfaces.
//   - FillRect, rectangles, regions: right and bottom edges exclusive.
//   - LineTo/Polyline: the end point of each line is not drawn; styled pens continue their pattern along a
//     polyline, and their gaps take the background colour in opaque mode.
//   - Rectangle/Ellipse/RoundRect with a null pen fill one pixel less to the right and at the bottom.
//   - Polygons fill the pixels whose centres lie inside (alternate or winding rule); with a pen their outline is
//     drawn through the vertices as well.
#include "platform/gdi/Paint.h"
#include "platform/gdi/GeometricPen.h"

#include <cmath>
#include <cstring>
#include <deque>
#include <numbers>

namespace gdi {
namespace paint {

// Turns a COLORREF into the raw value this surface stores. The drawing code below works on such
// raw values, so a value encoded for one surface should not be reused on one of another format.
uint32_t EncodeColor(const Bitmap& surface, COLORREF color) {
    return surface.Encode(ResolveColor(color));
}

namespace {

// The % operator keeps the sign of its left side, so -3 % 8 is -3; adding m gives 5. Pattern
// lookups left of or above the brush origin need this to stay inside the grid. m must be positive.
int Paint_Mod(int a, int m) {
    int r = a % m;
    return r < 0 ? r + m : r;
}

// x and y are positions inside the 8 by 8 cell, 0 to 7, with y growing downwards. HS_BDIAGONAL
// thus runs from (0,7) up to (7,0). An unknown hatch has no set bits, so it gives background
// alone.
bool Paint_HatchBit(int hatch, int x, int y) {
    switch (hatch) {
    case HS_HORIZONTAL: return y == 7;
    case HS_VERTICAL: return x == 7;
    case HS_FDIAGONAL: return x == y;
    case HS_BDIAGONAL: return x + y == 7;
    case HS_CROSS: return x == 7 || y == 7;
    case HS_DIAGCROSS: return x == y || x + y == 7;
    default: return false;
    }
}

} // namespace

// Takes a snapshot: the origin and the colours are read from the DC here, and later changes to the
// DC do not reach an existing object. Colours are encoded for the DC's surface, so the object
// belongs to that surface.
BrushPixels::BrushPixels(const DC& dc, const LOGBRUSH& brush, const std::shared_ptr<const Bitmap>& pattern) {
    const Bitmap& s = *dc.Surface();
    ox_ = dc.Origin().X + dc.st.brushOrg.X;
    oy_ = dc.Origin().Y + dc.st.brushOrg.Y;
    switch (brush.lbStyle) {
    case BS_SOLID:
        kind_ = Kind::Solid;
        solid_ = EncodeColor(s, brush.lbColor);
        break;
    case BS_HATCHED: {
        kind_ = Kind::Grid;
        w_ = h_ = 8;
        uint32_t fore = EncodeColor(s, brush.lbColor), back = EncodeColor(s, dc.st.bkColor);
        bool opaque = dc.st.bkMode == OPAQUE;
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) {
                bool on = Paint_HatchBit(brush.lbHatch, x, y);
                grid_.push_back(on ? fore : back);
                // In transparent mode the gaps get mask 0, which makes At return false and leaves
                // the destination pixel as it is. The grid still holds an entry for them, so that
                // both vectors share one index.
                gridMask_.push_back(on || opaque ? 1 : 0);
            }
        break;
    }
    case BS_PATTERN: {
        // Leaving before kind_ becomes Grid matters: At divides by w_ and h_, and a missing or
        // empty pattern would make them zero.
        if (!pattern || pattern->Width() == 0 || pattern->Height() == 0) break;
        kind_ = Kind::Grid;
        w_ = pattern->Width();
        h_ = pattern->Height();
        // A monochrome pattern takes the DC's colours: 0 bits the text colour, 1 bits the background colour.
        uint32_t zero = EncodeColor(s, dc.st.textColor), one = EncodeColor(s, dc.st.bkColor);
        // Entries go in row by row, x running fastest, which is the order At's index counts on. A
        // colour pattern is converted to the surface's format here, once, rather than at each
        // pixel painted.
        for (int y = 0; y < h_; ++y)
            for (int x = 0; x < w_; ++x) {
                if (pattern->IsMonochrome())
                    grid_.push_back(pattern->RawPixel(x, y) ? one : zero);
                else
                    grid_.push_back(s.Encode(pattern->GetPixel(x, y)));
                gridMask_.push_back(1);
            }
        break;
    }
    default: break;
    }
}

bool BrushPixels::At(int sx, int sy, uint32_t& raw) const {
    switch (kind_) {
    case Kind::Null: return false;
    case Kind::Solid: raw = solid_; return true;
    case Kind::Grid: {
        // Takes surface coordinates. With ox_ at 10 and a width of 8, sx 7 gives -3 and so column
        // 5. Because the phase hangs on the origin and not on the shape, neighbouring fills join
        // without a seam.
        size_t i = static_cast<size_t>(Paint_Mod(sy - oy_, h_)) * w_ + Paint_Mod(sx - ox_, w_);
        raw = grid_[i];
        // raw has been written even when the result is false, so callers must go by the result.
        return gridMask_[i] != 0;
    }
    }
    return false;
}

namespace {

// Fills Count pixels of Bytes bytes each from P with the pixel already at P: copies of what is done, doubling.
void Paint_Replicate(uint8_t* p, size_t count, size_t bytes) {
    // For a count of 10 the copies are 1, 2, 4 and then the remaining 2 pixels. n never exceeds
    // done, so source and target do not overlap, as memcpy demands. A count of 0 or 1 copies
    // nothing.
    size_t done = 1;
    while (done < count) {
        const size_t n = std::min(done, count - done);
        std::memcpy(p + done * bytes, p, n * bytes);
        done += n;
    }
}

// Writes one stored value over [x0, x1) of row y (already clipped).
void Paint_CopySpan(Bitmap& s, int y, int x0, int x1, uint32_t raw) {
    // An empty span must stop here: the 24 and 32 bit branch writes its first pixel before it
    // looks at the length, and a negative length would become huge as a size_t.
    if (x1 <= x0) return;
    uint8_t* row = s.ScanLine(y);
    switch (s.BitsPerPixel()) {
    case 32:
    case 24: {
        const size_t bytes = static_cast<size_t>(s.BitsPerPixel() / 8);
        uint8_t* p = row + bytes * static_cast<size_t>(x0);
        // The highest of the three colour bytes goes first. The other raster operations write
        // through SetRawPixel, so this order has to match the one used there.
        p[0] = static_cast<uint8_t>(raw >> 16), p[1] = static_cast<uint8_t>(raw >> 8), p[2] = static_cast<uint8_t>(raw);
        if (bytes == 4) p[3] = 0;
        Paint_Replicate(p, static_cast<size_t>(x1 - x0), bytes);
        break;
    }
    case 8: std::fill(row + x0, row + x1, static_cast<uint8_t>(raw)); break;
    default:
        for (int x = x0; x < x1; ++x) s.SetRawPixel(x, y, raw);
    }
}

} // namespace

// Takes surface coordinates and an encoded value. ForClipped hands over the pieces of [x0, x1)
// that lie in the clip region, so the writes inside need no bounds tests of their own.
void PenSpan(DC& dc, int y, int x0, int x1, uint32_t raw, int rop2) {
    Bitmap& s = *dc.Surface();
    uint32_t mask = s.RawMask();
    ForClipped(dc.EffectiveClip(), y, x0, x1, [&](int a, int b) {
        // Leaving before MarkDamage keeps an operation that changes nothing from reporting damage.
        if (rop2 == R2_NOP) return;
        MarkDamage(s, y, a, b);
        if (rop2 == R2_COPYPEN) {
            Paint_CopySpan(s, y, a, b, raw);
            return;
        }
        for (int x = a; x < b; ++x) s.SetRawPixel(x, y, Rop2(rop2, raw, s.RawPixel(x, y), mask));
    });
}

void BrushSpan(DC& dc, int y, int x0, int x1, const BrushPixels& brush, int rop2) {
    if (brush.IsNull()) return;
    // A solid brush is the same as a pen of that colour, so it takes PenSpan's path with its block
    // copy. Patterned brushes go pixel by pixel, because value and mask can change at each x.
    if (brush.IsSolid()) {
        PenSpan(dc, y, x0, x1, brush.Solid(), rop2);
        return;
    }
    Bitmap& s = *dc.Surface();
    uint32_t mask = s.RawMask();
    ForClipped(dc.EffectiveClip(), y, x0, x1, [&](int a, int b) {
        MarkDamage(s, y, a, b);
        for (int x = a; x < b; ++x) {
            uint32_t raw;
            if (!brush.At(x, y, raw)) continue;
            s.SetRawPixel(x, y, rop2 == R2_COPYPEN ? raw : Rop2(rop2, raw, s.RawPixel(x, y), mask));
        }
    });
}

// Both walk only the rows the clip region holds: a region far taller than the surface costs nothing beyond it.
void PenRegion(DC& dc, const Region& rgn, uint32_t raw, int rop2) {
    const TRect clip = dc.EffectiveClip().Box();
    ForEachSpan(
        rgn, [&](int y, int x0, int x1) { PenSpan(dc, y, x0, x1, raw, rop2); }, clip.Top, clip.Bottom);
}

void BrushRegion(DC& dc, const Region& rgn, const BrushPixels& brush, int rop2) {
    const TRect clip = dc.EffectiveClip().Box();
    ForEachSpan(
        rgn, [&](int y, int x0, int x1) { BrushSpan(dc, y, x0, x1, brush, rop2); }, clip.Top, clip.Bottom);
}

// Integer line stepping along the longer axis. From (0,0) to (4,2), err starts at 0 and the points
// are (0,0), (1,0), (2,1), (3,1); (4,2) is added only with withEnd. A tie (err of 0) stays on the
// current row or column, so the same line walked backwards can take other pixels.
std::vector<TPoint> LinePoints(TPoint a, TPoint b, bool withEnd) {
    std::vector<TPoint> pts;
    int dx = std::abs(b.X - a.X), dy = std::abs(b.Y - a.Y);
    int sx = a.X < b.X ? 1 : -1, sy = a.Y < b.Y ? 1 : -1;
    int steps = std::max(dx, dy);
    pts.reserve(static_cast<size_t>(steps) + 1);
    int x = a.X, y = a.Y;
    if (dx >= dy) {
        int err = 2 * dy - dx;
        for (int i = 0; i < steps; ++i) {
            pts.push_back({x, y});
            if (err > 0) {
                y += sy;
                err -= 2 * dx;
            }
            err += 2 * dy;
            x += sx;
        }
    } else {
        int err = 2 * dx - dy;
        for (int i = 0; i < steps; ++i) {
            pts.push_back({x, y});
            if (err > 0) {
                x += sx;
                err -= 2 * dy;
            }
            err += 2 * dx;
            y += sy;
        }
    }
    // For a equal to b this is the single point of the result; without withEnd such a line is
    // empty.
    if (withEnd) pts.push_back(b);
    return pts;
}

BrushPixels SelectedBrush(const DC& dc) {
    return BrushPixels(dc, dc.st.brush, dc.st.brushPattern);
}
bool PenIsNull(const DC& dc) {
    // The style word can also carry end cap, join and type bits, so it must be masked before it is
    // compared.
    return (dc.st.pen.lopnStyle & PS_STYLE_MASK) == PS_NULL;
}

} // namespace paint

using namespace paint;

namespace {

// ---- pens ----------------------------------------------------------------------------------------------------------

// On/off lengths of the styled cosmetic pens.
const std::vector<int>* Paint_DashPattern(int style) {
    // Lengths alternate on and off, starting with on. The vectors are static, so the returned
    // pointers stay valid. A null result means an unbroken line.
    static const std::vector<int> dash{18, 6}, dot{3, 3}, dashDot{9, 6, 3, 6}, dashDotDot{9, 3, 3, 3, 3, 3},
        alternate{1, 1};
    switch (style & PS_STYLE_MASK) {
    case PS_DASH: return &dash;
    case PS_DOT: return &dot;
    case PS_DASHDOT: return &dashDot;
    case PS_DASHDOTDOT: return &dashDotDot;
    case PS_ALTERNATE: return &alternate;
    default: return nullptr;
    }
}

bool Paint_DashOn(const std::vector<int>& pattern, int position) {
    int total = 0;
    for (int v : pattern) total += v;
    // For 9, 6, 3, 6 the total is 24: position 34 becomes 10, passes the first 9 and lands 1 into
    // the second length, a gap. position must not be negative; the callers start at 0 and count
    // up.
    int p = position % total;
    for (size_t i = 0; i < pattern.size(); ++i) {
        if (p < pattern[i]) return i % 2 == 0;
        p -= pattern[i];
    }
    return true;
}

int Paint_PenWidth(const DC& dc) {
    // A width of 0 or less counts as one pixel.
    return std::max(1, dc.st.pen.lopnWidth);
}

// A round pen tip of the pen's width centred on a pixel.
void Paint_AddDisk(std::vector<std::pair<int, Region::Span>>& rows, TPoint c, int w) {
    // With an odd width the tip is symmetric: width 3 at 10 covers 9 to 11. An even one reaches
    // one pixel further left and up: width 4 covers 8 to 11.
    int l = c.X - w / 2, t = c.Y - w / 2;
    auto disk = EllipseRows({l, t, l + w, t + w});
    for (size_t i = 0; i < disk.size(); ++i) rows.push_back({t + static_cast<int>(i), disk[i]});
}

void Paint_PlotPen(DC& dc, TPoint p, uint32_t raw) {
    if (dc.EffectiveClip().Contains(p.X, p.Y)) {
        Bitmap& s = *dc.Surface();
        MarkDamage(s, p.Y, p.X, p.X + 1);
        s.SetRawPixel(p.X, p.Y,
                      dc.st.rop2 == R2_COPYPEN ? raw : Rop2(dc.st.rop2, raw, s.RawPixel(p.X, p.Y), s.RawMask()));
    }
}

// Draws a line between logical points with the selected pen; Dash carries a styled pen's position on.
void Paint_PenLine(DC& dc, TPoint a, TPoint b, int& dash) {
    if (dc.recordingPath) {
        // A path keeps logical points. A line that starts where the last figure ended extends it;
        // any other start opens a new figure. Recording comes before the null pen test, so lines
        // are recorded whatever pen is selected.
        if (dc.path.empty() || dc.path.back().empty() || dc.path.back().back() != a) dc.path.push_back({a});
        dc.path.back().push_back(b);
        return;
    }
    if (PenIsNull(dc)) return;
    Bitmap& s = *dc.Surface();
    uint32_t pen = EncodeColor(s, dc.st.pen.lopnColor);
    TPoint sa = dc.ToSurface(a), sb = dc.ToSurface(b);
    int w = Paint_PenWidth(dc);
    const int endCap = dc.st.pen.lopnStyle & PS_ENDCAP_MASK;
    // These caps matter for wide pens only. Any other cap value falls through to the round tips
    // below.
    if (w > 1 && (endCap == PS_ENDCAP_FLAT || endCap == PS_ENDCAP_SQUARE)) {
        // A flat end stops at the end point (which it leaves out, as every line does); a square one goes on half the
        // width beyond both ends. Each point of the line adds a cross-section of the pen's width.
        const bool flatWise = std::abs(sb.X - sa.X) >= std::abs(sb.Y - sa.Y); // the cross-section is vertical
        TPoint from = sa, to = sb;
        if (endCap == PS_ENDCAP_SQUARE) {
            const int half = w / 2;
            // Only the signs of the direction count. For width 5 and a line from x 10 to 20, from
            // becomes 8 and to becomes 23; as the last point is left out, pixels 8 to 22 are
            // covered, two before the start and three from 20 on. A line of no length has both
            // signs 0 and draws nothing here.
            const int dx = (sb.X > sa.X) - (sb.X < sa.X), dy = (sb.Y > sa.Y) - (sb.Y < sa.Y);
            from = {sa.X - dx * half, sa.Y - dy * half};
            to = {sb.X + dx * (w - half), sb.Y + dy * (w - half)};
        }
        std::vector<std::pair<int, Region::Span>> rows;
        for (TPoint p : LinePoints(from, to, false)) {
            if (flatWise)
                for (int y = p.Y - w / 2; y < p.Y - w / 2 + w; ++y) rows.push_back({y, {p.X, p.X + 1}});
            else
                rows.push_back({p.Y, {p.X - w / 2, p.X - w / 2 + w}});
        }
        PenRegion(dc, Region::FromRows(rows), pen, dc.st.rop2);
        return;
    }
    if (w > 1) {
        std::vector<std::pair<int, Region::Span>> rows;
        // The end point is included, so a line of no length still leaves one round dot. The discs
        // overlap heavily; gathering them into one region first paints each pixel once, which
        // matters for operations that read the destination, such as inverting.
        for (TPoint p : LinePoints(sa, sb, true)) Paint_AddDisk(rows, p, w);
        PenRegion(dc, Region::FromRows(rows), pen, dc.st.rop2);
        return;
    }
    const auto* pattern = Paint_DashPattern(dc.st.pen.lopnStyle);
    uint32_t back = EncodeColor(s, dc.st.bkColor);
    for (TPoint p : LinePoints(sa, sb, false)) {
        if (!pattern || Paint_DashOn(*pattern, dash))
            Paint_PlotPen(dc, p, pen);
        else if (dc.st.bkMode == OPAQUE)
            Paint_PlotPen(dc, p, back);
        // Counts gaps and clipped points too, so the pattern does not shift with the clip region.
        // The caller's variable carries the count into the next line.
        ++dash;
    }
}

// Pixels of a region that touch its outside (left, right, above or below): the one-pixel outline of a shape.
Region Paint_Outline(const Region& shape) {
    // Intersecting the shape with copies of itself moved one pixel each way leaves the pixels
    // whose four neighbours are all inside. Of a 3 by 3 square only the centre is left, and the
    // other 8 form the outline. Shapes one or two pixels thick are all outline.
    Region inner = shape;
    for (auto [dx, dy] : {std::pair{1, 0}, std::pair{-1, 0}, std::pair{0, 1}, std::pair{0, -1}}) {
        Region moved = shape, tmp;
        moved.Offset(dx, dy);
        tmp.Combine(inner, moved, RGN_AND);
        inner = tmp;
    }
    Region out;
    out.Combine(shape, inner, RGN_DIFF);
    return out;
}

// A pen outline of the pen's width centred on a one-pixel outline.
Region Paint_WidePen(const Region& outline, int w) {
    std::vector<std::pair<int, Region::Span>> rows;
    ForEachSpan(outline, [&](int y, int x0, int x1) {
        for (int x = x0; x < x1; ++x) Paint_AddDisk(rows, {x, y}, w);
    });
    return Region::FromRows(rows);
}

// Fills a closed shape (surface coordinates) with the brush and outlines it with the pen.
void Paint_Shape(DC& dc, const Region& shape) {
    BrushPixels brush = SelectedBrush(dc);
    if (PenIsNull(dc)) {
        BrushRegion(dc, shape, brush, dc.st.rop2);
        return;
    }
    Region outline = Paint_Outline(shape);
    int w = Paint_PenWidth(dc);
    Region pen = w > 1 ? Paint_WidePen(outline, w) : outline;
    Region interior;
    // Brush and pen get separate pixels. Painting the fill under the outline would apply rop2
    // twice there and give a wrong result for operations that combine with the destination.
    interior.Combine(shape, pen, RGN_DIFF);
    BrushRegion(dc, interior, brush, dc.st.rop2);
    PenRegion(dc, pen, EncodeColor(*dc.Surface(), dc.st.pen.lopnColor), dc.st.rop2);
}

TRect Paint_Normalized(int l, int t, int r, int b) {
    return {std::min(l, r), std::min(t, b), std::max(l, r), std::max(t, b)};
}

// Maps only the top left corner and carries width and height over, so it relies on logical and
// surface units being the same size.
TRect Paint_SurfaceRect(const DC& dc, const TRect& r) {
    TPoint a = dc.ToSurface(r.TopLeft());
    return {a.X, a.Y, a.X + r.Width(), a.Y + r.Height()};
}

void Paint_RecordClosed(DC& dc, std::vector<TPoint> pts) {
    if (pts.empty()) return;
    // Repeating the first point makes Polyline draw the closing edge when the path is stroked.
    pts.push_back(pts.front());
    dc.path.push_back(std::move(pts));
}

} // namespace

// ---- calls ---------------------------------------------------------------------------------------------------------

bool MoveToEx(HDC dc, int x, int y, TPoint* old) {
    if (!dc) return false;
    if (old) *old = dc->st.pos;
    // Nothing goes into a path being recorded; the next line notices that its start differs from
    // the last recorded point and opens a new figure.
    dc->st.pos = {x, y};
    return true;
}

bool GetCurrentPositionEx(HDC dc, TPoint* pos) {
    if (!dc || !pos) return false;
    *pos = dc->st.pos;
    return true;
}

bool LineTo(HDC dc, int x, int y) {
    if (!dc) return false;
    // Each call starts the pen pattern afresh. PolylineTo keeps one count across all its lines.
    int dash = 0;
    Paint_PenLine(*dc, dc->st.pos, {x, y}, dash);
    dc->st.pos = {x, y};
    return true;
}

bool Polyline(HDC dc, const TPoint* pts, int count) {
    if (!dc || count < 2) return false;
    int dash = 0;
    for (int i = 0; i + 1 < count; ++i) Paint_PenLine(*dc, pts[i], pts[i + 1], dash);
    return true;
}

bool PolylineTo(HDC dc, const TPoint* pts, int count) {
    // One point is enough, as the current position supplies the start.
    if (!dc || count < 1) return false;
    int dash = 0;
    TPoint from = dc->st.pos;
    for (int i = 0; i < count; ++i) {
        Paint_PenLine(*dc, from, pts[i], dash);
        from = pts[i];
    }
    dc->st.pos = from;
    return true;
}

bool PolyPolyline(HDC dc, const TPoint* pts, const DWORD* counts, int polylines) {
    if (!dc) return false;
    for (int k = 0; k < polylines; ++k) {
        // The result is ignored on purpose of the loop: an entry with fewer than two points draws
        // nothing, and pts still moves past it so that the later ones stay aligned.
        Polyline(dc, pts, static_cast<int>(counts[k]));
        pts += counts[k];
    }
    return true;
}

bool Polygon(HDC dc, const TPoint* pts, int count) {
    if (!dc || count < 2) return false;
    if (dc->recordingPath) {
        Paint_RecordClosed(*dc, {pts, pts + count});
        return true;
    }
    std::vector<TPoint> s(pts, pts + count);
    // Only this copy is converted. The pen lines below take the logical points, since
    // Paint_PenLine does its own conversion.
    for (auto& p : s) p = dc->ToSurface(p);
    const TRect clip = dc->EffectiveClip().Box();
    Region fill = Region::Polygon(s.data(), count, dc->st.polyFillMode, &clip);
    BrushRegion(*dc, fill, SelectedBrush(*dc), dc->st.rop2);
    int dash = 0;
    // The index wraps to 0 for the closing edge. Each line leaves out its end and the next begins
    // there, so a thin pen plots each vertex as a start, and the dash count runs on around the
    // corners.
    for (int i = 0; i < count; ++i) Paint_PenLine(*dc, pts[i], pts[(i + 1) % count], dash);
    return true;
}

bool Rectangle(HDC dc, int l, int t, int r, int b) {
    if (!dc) return false;
    TRect box = Paint_Normalized(l, t, r, b);
    if (dc->recordingPath) {
        Paint_RecordClosed(*dc, {{box.Left, box.Top},
                                 {box.Right - 1, box.Top},
                                 {box.Right - 1, box.Bottom - 1},
                                 {box.Left, box.Bottom - 1}});
        return true;
    }
    BrushPixels brush = SelectedBrush(*dc);
    if (PenIsNull(*dc)) {
        TRect fill{box.Left, box.Top, box.Right - 1, box.Bottom - 1};
        if (!IsRectEmpty(fill)) BrushRegion(*dc, Region(Paint_SurfaceRect(*dc, fill)), brush, dc->st.rop2);
        return true;
    }
    int w = Paint_PenWidth(*dc);
    TRect outer = box, inner;
    // PS_INSIDEFRAME keeps a wide pen within the box. Otherwise, for a box from 10 to 20 and width
    // 3, outer runs from 9 to 21 and inner from 12 to 18: the bands 9 to 11 and 18 to 20 are
    // centred on the edge pixels 10 and 19.
    if (w > 1 && (dc->st.pen.lopnStyle & PS_STYLE_MASK) != PS_INSIDEFRAME) {
        // A wide pen is centred on the outline through the outermost pixels.
        outer = {box.Left - w / 2, box.Top - w / 2, box.Right - 1 - w / 2 + w, box.Bottom - 1 - w / 2 + w};
    }
    // When the pen is as thick as the box, inner comes out empty or inverted. The IsRectEmpty
    // tests below then skip the fill, and the frame becomes the whole outer rectangle.
    inner = {outer.Left + w, outer.Top + w, outer.Right - w, outer.Bottom - w};
    if (!IsRectEmpty(inner)) BrushRegion(*dc, Region(Paint_SurfaceRect(*dc, inner)), brush, dc->st.rop2);
    // A styled pen runs round the corners as one polyline. The fill above stops inside the
    // outline, so in transparent mode the gaps show what was there before.
    if (w == 1 && Paint_DashPattern(dc->st.pen.lopnStyle)) {
        TPoint pts[5] = {{box.Left, box.Top},
                         {box.Right - 1, box.Top},
                         {box.Right - 1, box.Bottom - 1},
                         {box.Left, box.Bottom - 1},
                         {box.Left, box.Top}};
        return Polyline(dc, pts, 5);
    }
    Region frame, in = IsRectEmpty(inner) ? Region() : Region(Paint_SurfaceRect(*dc, inner));
    frame.Combine(Region(Paint_SurfaceRect(*dc, outer)), in, RGN_DIFF);
    PenRegion(*dc, frame, EncodeColor(*dc->Surface(), dc->st.pen.lopnColor), dc->st.rop2);
    return true;
}

bool Ellipse(HDC dc, int l, int t, int r, int b) {
    if (!dc) return false;
    TRect box = Paint_Normalized(l, t, r, b);
    if (PenIsNull(*dc)) box = {box.Left, box.Top, box.Right - 1, box.Bottom - 1};
    Paint_Shape(*dc, Region::Elliptic(Paint_SurfaceRect(*dc, box)));
    return true;
}

bool RoundRect(HDC dc, int l, int t, int r, int b, int ew, int eh) {
    if (!dc) return false;
    TRect box = Paint_Normalized(l, t, r, b);
    if (PenIsNull(*dc)) box = {box.Left, box.Top, box.Right - 1, box.Bottom - 1};
    Paint_Shape(*dc, Region::RoundRect(Paint_SurfaceRect(*dc, box), std::abs(ew), std::abs(eh)));
    return true;
}

namespace {

// Angle of a point seen from the centre, counter-clockwise on the screen, in [0, 2 pi).
double Paint_ScreenAngle(double cx, double cy, double x, double y) {
    // Screen y grows downwards, so it is subtracted from cy to make angles grow counter-clockwise:
    // a point straight above the centre gives pi / 2.
    double a = std::atan2(cy - y, x - cx);
    return a < 0 ? a + 2 * std::numbers::pi : a;
}

// True when angle A lies on the arc from S to E in the DC's arc direction.
bool Paint_OnArc(double a, double s, double e, bool counterClockwise) {
    auto norm = [](double v) {
        v = std::fmod(v, 2 * std::numbers::pi);
        return v < 0 ? v + 2 * std::numbers::pi : v;
    };
    // Measuring from s in the drawing direction avoids trouble at the wrap. Counter-clockwise from
    // 270 to 90 degrees the span is 180; an angle of 0 lies 90 along and is on the arc, while 180
    // lies 270 along and is not.
    double span = counterClockwise ? norm(e - s) : norm(s - e);
    if (span == 0) return true; // equal start and end: the whole ellipse
    double at = counterClockwise ? norm(a - s) : norm(s - a);
    return at <= span;
}

// Points of the ellipse curve from the start radial to the end radial (logical coordinates), for pies and chords.
std::vector<TPoint> Paint_ArcPolygon(const TRect& box, double s, double e, bool ccw) {
    // The centre lies between the outermost pixels, not the exclusive edges: a box from 0 to 10
    // has centre 4.5 and half width 4.5, so the curve reaches pixels 0 and 9.
    double cx = (box.Left + box.Right - 1) / 2.0, cy = (box.Top + box.Bottom - 1) / 2.0;
    double a = (box.Width() - 1) / 2.0, b = (box.Height() - 1) / 2.0;
    auto norm = [](double v) {
        v = std::fmod(v, 2 * std::numbers::pi);
        return v < 0 ? v + 2 * std::numbers::pi : v;
    };
    double span = ccw ? norm(e - s) : norm(s - e);
    if (span == 0) span = 2 * std::numbers::pi;
    // The curve moves at most a + b pixels per radian, so this many steps keeps neighbouring
    // points within about a pixel before rounding. Small arcs still get 8 steps.
    int n = std::max(8, static_cast<int>(std::ceil((a + b) * span)));
    std::vector<TPoint> pts;
    for (int i = 0; i <= n; ++i) {
        double t = s + (ccw ? 1 : -1) * span * i / n;
        pts.push_back(
            {static_cast<int>(std::lround(cx + a * std::cos(t))), static_cast<int>(std::lround(cy - b * std::sin(t)))});
    }
    return pts;
}

} // namespace

bool Arc(HDC dc, int l, int t, int r, int b, int xs, int ys, int xe, int ye) {
    if (!dc) return false;
    if (PenIsNull(*dc)) return true;
    TRect box = Paint_Normalized(l, t, r, b);
    double cx = (box.Left + box.Right - 1) / 2.0, cy = (box.Top + box.Bottom - 1) / 2.0;
    double s = Paint_ScreenAngle(cx, cy, xs, ys), e = Paint_ScreenAngle(cx, cy, xe, ye);
    bool ccw = dc->st.arcDirection == AD_COUNTERCLOCKWISE;
    // Staying in logical coordinates lets the outline be compared with the radial points as the
    // caller gave them. The finished arc is moved to the surface by the offset that ToSurface
    // gives for the point (0,0).
    Region outline = Paint_Outline(Region::Elliptic(box)); // logical coordinates
    std::vector<std::pair<int, Region::Span>> rows;
    ForEachSpan(outline, [&](int y, int x0, int x1) {
        for (int x = x0; x < x1; ++x)
            if (Paint_OnArc(Paint_ScreenAngle(cx, cy, x, y), s, e, ccw)) rows.push_back({y, {x, x + 1}});
    });
    Region arc = Region::FromRows(rows);
    TPoint o = dc->ToSurface({0, 0});
    arc.Offset(o.X, o.Y);
    int w = Paint_PenWidth(*dc);
    PenRegion(*dc, w > 1 ? Paint_WidePen(arc, w) : arc, EncodeColor(*dc->Surface(), dc->st.pen.lopnColor), dc->st.rop2);
    return true;
}

bool Pie(HDC dc, int l, int t, int r, int b, int xs, int ys, int xe, int ye) {
    if (!dc) return false;
    TRect box = Paint_Normalized(l, t, r, b);
    double cx = (box.Left + box.Right - 1) / 2.0, cy = (box.Top + box.Bottom - 1) / 2.0;
    auto pts = Paint_ArcPolygon(box, Paint_ScreenAngle(cx, cy, xs, ys), Paint_ScreenAngle(cx, cy, xe, ye),
                                dc->st.arcDirection == AD_COUNTERCLOCKWISE);
    // With the centre first, Polygon draws both radii: the edge from the centre to the start, and
    // the closing edge from the arc's end back to the centre.
    pts.insert(pts.begin(), TPoint{static_cast<int>(std::lround(cx)), static_cast<int>(std::lround(cy))});
    return Polygon(dc, pts.data(), static_cast<int>(pts.size()));
}

bool Chord(HDC dc, int l, int t, int r, int b, int xs, int ys, int xe, int ye) {
    if (!dc) return false;
    TRect box = Paint_Normalized(l, t, r, b);
    double cx = (box.Left + box.Right - 1) / 2.0, cy = (box.Top + box.Bottom - 1) / 2.0;
    auto pts = Paint_ArcPolygon(box, Paint_ScreenAngle(cx, cy, xs, ys), Paint_ScreenAngle(cx, cy, xe, ye),
                                dc->st.arcDirection == AD_COUNTERCLOCKWISE);
    // Polygon's closing edge, from the last arc point to the first, is the chord itself.
    return Polygon(dc, pts.data(), static_cast<int>(pts.size()));
}

int FillRect(HDC dc, const TRect& rect, HBRUSH brush) {
    if (!dc || !brush) return 0;
    if (IsRectEmpty(rect)) return 1;
    BrushPixels b(*dc, brush->Brush, brush->Pattern);
    TRect s = Paint_SurfaceRect(*dc, rect);
    // Cutting to the surface first keeps a huge rectangle from looping over rows that do not
    // exist. BrushSpan still applies the clip region.
    if (!IntersectRect(s, s, dc->Surface()->BoundsRect())) return 1;
    for (int y = s.Top; y < s.Bottom; ++y) BrushSpan(*dc, y, s.Left, s.Right, b, R2_COPYPEN);
    return 1;
}

Region paint::InsideOnePixel(const TRect& r) {
    // A rectangle two pixels wide or high, or less, has no inside; the empty region then lets
    // FrameRect paint all of it.
    TRect inner{r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1};
    return IsRectEmpty(inner) ? Region() : Region(inner);
}

int FrameRect(HDC dc, const TRect& rect, HBRUSH brush) {
    if (!dc || !brush) return 0;
    if (IsRectEmpty(rect)) return 1;
    TRect s = Paint_SurfaceRect(*dc, rect);
    Region frame;
    frame.Combine(Region(s), InsideOnePixel(s), RGN_DIFF);
    BrushRegion(*dc, frame, BrushPixels(*dc, brush->Brush, brush->Pattern), R2_COPYPEN);
    return 1;
}

bool InvertRect(HDC dc, const TRect& rect) {
    if (!dc) return false;
    // R2_NOT looks at the destination alone, so the colour passed as 0 has no effect.
    if (!IsRectEmpty(rect)) PenRegion(*dc, Region(Paint_SurfaceRect(*dc, rect)), 0, R2_NOT);
    return true;
}

COLORREF SetPixel(HDC dc, int x, int y, COLORREF color) {
    if (!dc) return CLR_INVALID;
    TPoint p = dc->ToSurface({x, y});
    if (!dc->EffectiveClip().Contains(p.X, p.Y)) return CLR_INVALID;
    Bitmap& s = *dc->Surface();
    MarkDamage(s, p.Y, p.X, p.X + 1);
    s.SetRawPixel(p.X, p.Y, EncodeColor(s, color));
    // Reads the pixel back, so the result is the colour as stored, which can differ from the one
    // asked for when the surface holds fewer colours.
    return s.GetPixel(p.X, p.Y);
}

bool SetPixelV(HDC dc, int x, int y, COLORREF color) {
    return SetPixel(dc, x, y, color) != CLR_INVALID;
}

COLORREF GetPixel(HDC dc, int x, int y) {
    if (!dc) return CLR_INVALID;
    TPoint p = dc->ToSurface({x, y});
    if (!dc->EffectiveClip().Contains(p.X, p.Y)) return CLR_INVALID;
    return dc->Surface()->GetPixel(p.X, p.Y);
}

bool ExtFloodFill(HDC dc, int x, int y, COLORREF color, UINT type) {
    if (!dc) return false;
    TPoint start = dc->ToSurface({x, y});
    const Region& clip = dc->EffectiveClip();
    if (!clip.Contains(start.X, start.Y)) return false;
    Bitmap& s = *dc->Surface();
    uint32_t target = EncodeColor(s, color);
    // For FLOODFILLSURFACE the fill spreads over pixels equal to the given colour; for other types
    // it spreads until it meets that colour. Raw values are compared, so colours that encode alike
    // count as the same.
    auto fillable = [&](int px, int py) {
        uint32_t v = s.RawPixel(px, py);
        return type == FLOODFILLSURFACE ? v == target : v != target;
    };
    if (!fillable(start.X, start.Y)) return false;
    // Collect the area first, then paint it, so that the brush's own colours never stop the fill.
    int w = s.Width(), h = s.Height();
    std::vector<uint8_t> seen(static_cast<size_t>(w) * h, 0);
    std::deque<TPoint> todo{start};
    std::vector<std::pair<int, Region::Span>> rows;
    // Pixels are marked when queued, not when taken out; otherwise one reached from several
    // neighbours would be queued more than once.
    seen[static_cast<size_t>(start.Y) * w + start.X] = 1;
    while (!todo.empty()) {
        TPoint p = todo.front();
        todo.pop_front();
        rows.push_back({p.Y, {p.X, p.X + 1}});
        // Only the four side neighbours are followed, so a border whose pixels touch just at their
        // corners still holds the fill.
        for (auto [dx, dy] : {std::pair{1, 0}, std::pair{-1, 0}, std::pair{0, 1}, std::pair{0, -1}}) {
            int nx = p.X + dx, ny = p.Y + dy;
            // Must come before the index is computed: nx of -1 would otherwise point into the row
            // above.
            if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
            size_t i = static_cast<size_t>(ny) * w + nx;
            if (seen[i] || !clip.Contains(nx, ny) || !fillable(nx, ny)) continue;
            seen[i] = 1;
            todo.push_back({nx, ny});
        }
    }
    BrushRegion(*dc, Region::FromRows(rows), SelectedBrush(*dc), R2_COPYPEN);
    return true;
}

bool FloodFill(HDC dc, int x, int y, COLORREF border) {
    return ExtFloodFill(dc, x, y, border, FLOODFILLBORDER);
}

// ---- paths ---------------------------------------------------------------------------------------------------------

bool BeginPath(HDC dc) {
    if (!dc) return false;
    // Starting again drops any earlier path, finished or not. The order is BeginPath, drawing
    // calls, EndPath, then StrokePath.
    dc->path.clear();
    dc->recordingPath = true;
    dc->pathReady = false;
    return true;
}

bool EndPath(HDC dc) {
    if (!dc || !dc->recordingPath) return false;
    dc->recordingPath = false;
    dc->pathReady = true;
    return true;
}

bool AbortPath(HDC dc) {
    if (!dc) return false;
    dc->path.clear();
    dc->recordingPath = dc->pathReady = false;
    return true;
}

HPEN ExtCreatePen(DWORD style, DWORD width, const LOGBRUSH* brush, DWORD styleCount, const DWORD* /*styles*/) {
    if (!brush || brush->lbStyle != BS_SOLID || styleCount != 0) return nullptr;
    const DWORD type = style & PS_TYPE_MASK;
    // Cosmetic pens are accepted at width 1 only; wide ones must be geometric.
    if ((type != PS_COSMETIC && type != PS_GEOMETRIC) || (type == PS_COSMETIC && width != 1)) return nullptr;
    // The end cap and join ride in the style beside the line style (every reader masks the line style out).
    const DWORD kept = type == PS_GEOMETRIC ? (PS_ENDCAP_MASK | PS_JOIN_MASK | PS_TYPE_MASK) : 0;
    return CreatePen(static_cast<int>(style & (PS_STYLE_MASK | kept)), static_cast<int>(width), brush->lbColor);
}

bool StrokePath(HDC dc) {
    if (!dc || !dc->pathReady) return false;
    // The path is used up: it is taken out and pathReady cleared, so a second call returns false.
    // pathReady is set only once recording has ended, so Polyline draws here instead of recording
    // again. Pen, colours and origin are those in force now, not those during recording.
    auto path = std::move(dc->path);
    dc->path.clear();
    dc->pathReady = false;
    for (const auto& line : path) Polyline(dc, line.data(), static_cast<int>(line.size()));
    return true;
}

} // namespace gdi
