// Regions as y-banded interval lists; every operation ends in the normalised form (no empty band, no two equal
// bands touching), so equal pixel sets compare equal.
#include "platform/gdi/Region.h"

#include "platform/gdi/ByteOrder.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace gdi {

namespace {

// Finds the first span whose exclusive end lies past x. As the spans are sorted and disjoint, no
// other span can hold x. With [2, 5) and [8, 10), x = 5 lands on [8, 10), which starts after 5, so
// the answer is false.
bool Region_SpanContains(const std::vector<Region::Span>& spans, int x) {
    auto it = std::upper_bound(spans.begin(), spans.end(), x, [](int v, const Region::Span& s) { return v < s.x1; });
    return it != spans.end() && it->x0 <= x;
}

bool Region_Apply(bool a, bool b, int op) {
    switch (op) {
    case RGN_AND: return a && b;
    case RGN_OR: return a || b;
    case RGN_XOR: return a != b;
    case RGN_DIFF: return a && !b;
    // An operation not listed leaves a's pixels as they are. RGN_COPY does not get this far, as
    // Combine handles it first.
    default: return a;
    }
}

// The ends of both lists cut the row into pieces within which membership cannot change, so testing
// a piece's left end decides the whole piece. A null list counts as empty. For [0, 10) RGN_DIFF
// [4, 6) the cuts are 0, 4, 6, 10 and the result is [0, 4), [6, 10).
std::vector<Region::Span> Region_CombineSpans(const std::vector<Region::Span>* a, const std::vector<Region::Span>* b,
                                              int op) {
    static const std::vector<Region::Span> none;
    const auto& sa = a ? *a : none;
    const auto& sb = b ? *b : none;
    std::vector<int> xs;
    xs.reserve(2 * (sa.size() + sb.size()));
    for (const auto& s : sa) xs.insert(xs.end(), {s.x0, s.x1});
    for (const auto& s : sb) xs.insert(xs.end(), {s.x0, s.x1});
    std::sort(xs.begin(), xs.end());
    xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
    std::vector<Region::Span> out;
    for (size_t i = 0; i + 1 < xs.size(); ++i) {
        if (!Region_Apply(Region_SpanContains(sa, xs[i]), Region_SpanContains(sb, xs[i]), op)) continue;
        // Kept pieces that touch become one span. Otherwise [0, 5) OR [5, 9) would stay two spans
        // and compare unequal to [0, 9).
        if (!out.empty() && out.back().x1 == xs[i])
            out.back().x1 = xs[i + 1];
        else
            out.push_back({xs[i], xs[i + 1]});
    }
    return out;
}

// Sorted, merged spans from any list.
std::vector<Region::Span> Region_MergeSpans(std::vector<Region::Span> spans) {
    std::sort(spans.begin(), spans.end(), [](const auto& p, const auto& q) { return p.x0 < q.x0; });
    std::vector<Region::Span> out;
    for (const auto& s : spans) {
        // Empty and reversed spans hold no pixels and are dropped, so the result may be an empty
        // list.
        if (s.x1 <= s.x0) continue;
        // Touching spans join as well as overlapping ones. The maximum keeps a span that lies
        // inside the previous one from shortening it.
        if (!out.empty() && s.x0 <= out.back().x1)
            out.back().x1 = std::max(out.back().x1, s.x1);
        else
            out.push_back(s);
    }
    return out;
}

} // namespace

Region::Region(const TRect& r) : GdiObject(GdiObjectType::Region) {
    SetRect(r);
}

void Region::SetRect(const TRect& r) {
    bands_.clear();
    // Corners may come in either order. A rectangle without width or height leaves the region with
    // no band at all.
    TRect n{std::min(r.Left, r.Right), std::min(r.Top, r.Bottom), std::max(r.Left, r.Right), std::max(r.Top, r.Bottom)};
    if (!IsRectEmpty(n)) bands_.push_back({n.Top, n.Bottom, {{n.Left, n.Right}}});
}

// Expects the bands sorted by top and not overlapping; it merges neighbours but does not reorder
// them. Bands without spans must go, because Box reads the first and last span of each band
// unchecked.
void Region::Normalize() {
    std::vector<Band> out;
    for (auto& b : bands_) {
        if (b.spans.empty() || b.bottom <= b.top) continue;
        // Equal spans merge only when the bands touch, so a gap of empty rows between them
        // survives.
        if (!out.empty() && out.back().bottom == b.top && out.back().spans == b.spans)
            out.back().bottom = b.bottom;
        else
            out.push_back(std::move(b));
    }
    bands_ = std::move(out);
}

Region Region::FromRows(const std::vector<std::pair<int, Span>>& spans) {
    std::map<int, std::vector<Span>> rows;
    for (const auto& [y, s] : spans) rows[y].push_back(s);
    Region r;
    // The map yields the rows from the top down. Each becomes a band one row high, and Normalize
    // then joins equal neighbours and drops rows whose spans were all empty.
    for (auto& [y, list] : rows) r.bands_.push_back({y, y + 1, Region_MergeSpans(std::move(list))});
    r.Normalize();
    return r;
}

Region Region::FromRects(const std::vector<TRect>& rects) {
    std::vector<int> ys;
    for (const TRect& r : rects)
        if (!IsRectEmpty(r)) ys.insert(ys.end(), {r.Top, r.Bottom});
    std::sort(ys.begin(), ys.end());
    ys.erase(std::unique(ys.begin(), ys.end()), ys.end());
    Region out;
    // Between two neighbouring values of ys no rectangle starts or ends, so each one covers the
    // strip fully or not at all. Rows 0 to 10 and 5 to 15 give the strips 0-5, 5-10 and 10-15,
    // with both rectangles in the middle one.
    for (size_t i = 0; i + 1 < ys.size(); ++i) {
        std::vector<Span> spans;
        for (const TRect& r : rects)
            if (!IsRectEmpty(r) && r.Top <= ys[i] && r.Bottom >= ys[i + 1]) spans.push_back({r.Left, r.Right});
        if (!spans.empty()) out.bands_.push_back({ys[i], ys[i + 1], Region_MergeSpans(std::move(spans))});
    }
    out.Normalize();
    return out;
}

// Returns one span per row, entry k for row Top + k, and nothing for a box without area. Elliptic
// and RoundRect rely on this indexing.
std::vector<Region::Span> EllipseRows(const TRect& box) {
    TRect b{std::min(box.Left, box.Right), std::min(box.Top, box.Bottom), std::max(box.Left, box.Right),
            std::max(box.Top, box.Bottom)};
    std::vector<Region::Span> rows;
    int w = b.Width(), h = b.Height();
    if (w <= 0 || h <= 0) return rows;
    // A pixel belongs to the ellipse when its centre lies inside the ellipse inscribed in the box. The middle
    // row(s) always span the whole width and every row keeps at least its middle pixel(s), so the figure touches
    // all four sides of its box however flat or thin it is; the rule is symmetric about both axes.
    double a = w / 2.0, bb = h / 2.0;
    double cx = b.Left + a, cy = b.Top + bb;
    // A width of 5 gives the single middle column [2, 3) from the left edge, a width of 4 the two
    // columns [1, 3).
    int midLo = b.Left + (w - 1) / 2, midHi = b.Left + w / 2 + 1; // middle column(s) [midLo, midHi)
    for (int y = b.Top; y < b.Bottom; ++y) {
        int k = y - b.Top;
        if (k == (h - 1) / 2 || k == h / 2) {
            rows.push_back({b.Left, b.Right});
            continue;
        }
        // In a 4 x 4 box at the origin, row 0 has dy = -0.75 and dx of about 1.32, which gives the
        // span [1, 3).
        double dy = (y + 0.5 - cy) / bb;
        double dx = a * std::sqrt(std::max(0.0, 1.0 - dy * dy));
        // The small tolerance keeps pixels whose centre falls exactly on the curve from being lost
        // to rounding, equally on both sides.
        int x0 = static_cast<int>(std::ceil(cx - dx - 0.5 - 1e-9));
        int x1 = static_cast<int>(std::floor(cx + dx - 0.5 + 1e-9)) + 1;
        x0 = std::clamp(std::min(x0, midLo), b.Left, b.Right);
        x1 = std::clamp(std::max(x1, midHi), b.Left, b.Right);
        rows.push_back({x0, x1});
    }
    return rows;
}

Region Region::Elliptic(const TRect& box) {
    std::vector<std::pair<int, Span>> spans;
    int y = std::min(box.Top, box.Bottom);
    for (const auto& s : EllipseRows(box)) spans.push_back({y++, s});
    return FromRows(spans);
}

Region Region::RoundRect(const TRect& box, int ew, int eh) {
    TRect b{std::min(box.Left, box.Right), std::min(box.Top, box.Bottom), std::max(box.Left, box.Right),
            std::max(box.Top, box.Bottom)};
    // The corner ellipse cannot be larger than the box, so the rounded top and bottom rows do not
    // overlap.
    ew = std::clamp(ew, 0, b.Width());
    eh = std::clamp(eh, 0, b.Height());
    // With a corner ellipse under two pixels in either direction there is nothing to round, and
    // the plain rectangle results.
    if (ew < 2 || eh < 2) return Region(b);
    auto corner = EllipseRows({0, 0, ew, eh});
    std::vector<std::pair<int, Span>> spans;
    for (int y = b.Top; y < b.Bottom; ++y) {
        // k counts rows from the top and kb from the bottom. With eh = 4, the first two rows use
        // corner[0] and corner[1], the last two corner[2] and corner[3]; the rows between span the
        // full width.
        int k = y - b.Top, kb = b.Bottom - 1 - y;
        const Span* e = nullptr;
        if (k < eh / 2)
            e = &corner[k];
        else if (kb < eh / 2)
            e = &corner[eh - 1 - kb];
        // The corner span is split into its left and right insets, which are applied to the box's
        // own sides. With ew = 4, the span [1, 3) turns a box from 0 to 20 into [1, 19).
        if (e)
            spans.push_back({y, {b.Left + e->x0, b.Right - (ew - e->x1)}});
        else
            spans.push_back({y, {b.Left, b.Right}});
    }
    return FromRows(spans);
}

// Scan conversion: for each row, the crossings of all edges with the row's centre line are sorted
// by x and paired by the fill mode. The polygons lie one after another in pts and share one edge
// list, so an inner outline can cut a hole in an outer one.
Region Region::PolyPolygon(const TPoint* pts, const int* counts, int polygons, int fillMode, const TRect* limit) {
    struct Edge {
        double x0, y0, x1, y1;
        int dir;
    };
    std::vector<Edge> edges;
    int minY = 0, maxY = 0;
    bool any = false;
    const TPoint* p = pts;
    for (int k = 0; k < polygons; ++k) {
        int n = counts[k];
        for (int i = 0; i < n; ++i) {
            // The modulo closes each polygon from its last point back to its first.
            TPoint a = p[i], b = p[(i + 1) % n];
            if (!any) minY = maxY = a.Y, any = true;
            minY = std::min({minY, a.Y, b.Y});
            maxY = std::max({maxY, a.Y, b.Y});
            // Level edges never cross a row's centre line, and they would divide by zero in the
            // crossing formula.
            if (a.Y != b.Y) edges.push_back({double(a.X), double(a.Y), double(b.X), double(b.Y), b.Y > a.Y ? 1 : -1});
        }
        p += n;
    }
    // Spans are cut to the limit (or to a range no pixel coordinate leaves) before they turn into pixels.
    double left = -1073741824.0, right = 1073741824.0;
    if (limit) {
        // Only rows are cut here. Edges to the left or right of the limit stay in the list, since
        // their crossings still count towards what is inside.
        minY = std::max(minY, limit->Top);
        maxY = std::min(maxY, limit->Bottom);
        left = limit->Left;
        right = limit->Right;
    }
    std::vector<std::pair<int, Span>> spans;
    std::vector<std::pair<double, int>> xs;
    for (int y = minY; y < maxY; ++y) {
        // Vertices have whole coordinates, so a line at y + 0.5 never meets one and each closed
        // outline crosses it an even number of times.
        double yc = y + 0.5;
        xs.clear();
        for (const auto& e : edges) {
            double lo = std::min(e.y0, e.y1), hi = std::max(e.y0, e.y1);
            if (yc < lo || yc >= hi) continue;
            xs.push_back({e.x0 + (yc - e.y0) * (e.x1 - e.x0) / (e.y1 - e.y0), e.dir});
        }
        std::sort(xs.begin(), xs.end());
        // A pixel belongs to the polygon when its centre lies inside (left edges included, right edges not).
        auto emit = [&](double xa, double xb) {
            xa = std::clamp(xa, left, right);
            xb = std::clamp(xb, left, right);
            // Rounds to the first pixel whose centre is at or past the crossing: 1.5 to 3.5 gives
            // pixels 1 and 2.
            int a = static_cast<int>(std::ceil(xa - 0.5)), b = static_cast<int>(std::ceil(xb - 0.5));
            if (b > a) spans.push_back({y, {a, b}});
        };
        if (fillMode == WINDING) {
            int wind = 0;
            for (size_t i = 0; i + 1 < xs.size(); ++i) {
                // Downward edges add 1 and upward edges subtract 1. Two nested squares of the same
                // direction run 1, 2, 1, 0, so the inner one is filled too; with opposite
                // directions it becomes a hole.
                wind += xs[i].second;
                if (wind != 0) emit(xs[i].first, xs[i + 1].first);
            }
        } else {
            for (size_t i = 0; i + 1 < xs.size(); i += 2) emit(xs[i].first, xs[i + 1].first);
        }
    }
    return FromRows(spans);
}

Region Region::Polygon(const TPoint* points, int count, int fillMode, const TRect* limit) {
    if (count < 2) return Region();
    return PolyPolygon(points, &count, 1, fillMode, limit);
}

int Region::Complexity() const {
    if (bands_.empty()) return NULLREGION;
    return bands_.size() == 1 && bands_[0].spans.size() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

TRect Region::Box() const {
    if (bands_.empty()) return {};
    // Bands are sorted, so the first and last give the top and bottom. Left and right can come
    // from any band and need the loop.
    TRect r{bands_.front().spans.front().x0, bands_.front().top, bands_.front().spans.back().x1, bands_.back().bottom};
    for (const auto& b : bands_) {
        r.Left = std::min(r.Left, b.spans.front().x0);
        r.Right = std::max(r.Right, b.spans.back().x1);
    }
    return r;
}

// The pointer refers into this region's own list, so it must not be kept across a change to the
// region.
const Region::Band* Region::BandAt(int y) const {
    auto it = std::upper_bound(bands_.begin(), bands_.end(), y, [](int v, const Band& b) { return v < b.bottom; });
    if (it == bands_.end() || it->top > y) return nullptr;
    return &*it;
}

bool Region::Contains(int x, int y) const {
    const Band* b = BandAt(y);
    return b && Region_SpanContains(b->spans, x);
}

bool Region::IntersectsRect(const TRect& r) const {
    Region tmp;
    tmp.Combine(*this, Region(r), RGN_AND);
    return !tmp.IsEmpty();
}

void Region::Offset(int dx, int dy) {
    // Shifting everything alike keeps order and gaps, so the form stays normalised.
    for (auto& b : bands_) {
        b.top += dy;
        b.bottom += dy;
        for (auto& s : b.spans) s.x0 += dx, s.x1 += dx;
    }
}

// The result is built aside and stored last, so a or b may be this very region.
int Region::Combine(const Region& a, const Region& b, int op) {
    if (op == RGN_COPY) {
        bands_ = a.bands_;
        return Complexity();
    }
    std::vector<int> ys;
    for (const auto& band : a.bands_) ys.insert(ys.end(), {band.top, band.bottom});
    for (const auto& band : b.bands_) ys.insert(ys.end(), {band.top, band.bottom});
    std::sort(ys.begin(), ys.end());
    ys.erase(std::unique(ys.begin(), ys.end()), ys.end());
    std::vector<Band> out;
    for (size_t i = 0; i + 1 < ys.size(); ++i) {
        // Each strip lies wholly inside or outside any band of either region, so its first row
        // stands for all its rows.
        const Band* ba = a.BandAt(ys[i]);
        const Band* bb = b.BandAt(ys[i]);
        if (!ba && !bb) continue;
        auto spans = Region_CombineSpans(ba ? &ba->spans : nullptr, bb ? &bb->spans : nullptr, op);
        if (!spans.empty()) out.push_back({ys[i], ys[i + 1], std::move(spans)});
    }
    bands_ = std::move(out);
    Normalize();
    return Complexity();
}

bool operator==(const Region& a, const Region& b) {
    // Comparing the lists suffices only because equal pixel sets have the same normalised bands.
    if (a.bands_.size() != b.bands_.size()) return false;
    for (size_t i = 0; i < a.bands_.size(); ++i)
        if (a.bands_[i].top != b.bands_[i].top || a.bands_[i].bottom != b.bands_[i].bottom ||
            a.bands_[i].spans != b.bands_[i].spans)
            return false;
    return true;
}

std::vector<TRect> Region::Rects() const {
    std::vector<TRect> out;
    for (const auto& b : bands_)
        for (const auto& s : b.spans) out.push_back({s.x0, b.top, s.x1, b.bottom});
    return out;
}

namespace {
int32_t Region_Get32(std::string_view d, size_t at) {
    uint32_t v = 0;
    bytes::Get32(d, at, v);
    return static_cast<int32_t>(v);
}
using bytes::Put32;
} // namespace

// The header is four counts followed by the bounding box, then come 16 bytes per rectangle. A
// single rectangle makes 48 bytes, an empty region 32.
std::string Region::Data() const {
    auto rects = Rects();
    TRect box = Box();
    std::string s;
    Put32(s, 32);
    Put32(s, 1); // RDH_RECTANGLES
    Put32(s, static_cast<uint32_t>(rects.size()));
    Put32(s, static_cast<uint32_t>(rects.size() * 16));
    for (int v : {box.Left, box.Top, box.Right, box.Bottom}) Put32(s, static_cast<uint32_t>(v));
    for (const auto& r : rects)
        for (int v : {r.Left, r.Top, r.Right, r.Bottom}) Put32(s, static_cast<uint32_t>(v));
    return s;
}

Region Region::FromData(std::string_view d) {
    if (d.size() < 32 || Region_Get32(d, 0) != 32 || Region_Get32(d, 4) != 1)
        throw EInvalidGraphic("Invalid region data");
    int64_t count = Region_Get32(d, 8);
    // The sum is done in 64 bits because a large count times 16 would overflow an int. Bytes after
    // the last rectangle are accepted, and the stored bounding box is not read.
    if (count < 0 || 32 + count * 16 > static_cast<int64_t>(d.size())) throw EInvalidGraphic("Invalid region data");
    Region r;
    for (int64_t i = 0; i < count; ++i) {
        size_t at = 32 + static_cast<size_t>(i) * 16;
        Region piece(
            TRect{Region_Get32(d, at), Region_Get32(d, at + 4), Region_Get32(d, at + 8), Region_Get32(d, at + 12)});
        Region sum;
        // Adding the rectangles one by one accepts them in any order, overlapping or with swapped
        // corners, and keeps the result normalised.
        sum.Combine(r, piece, RGN_OR);
        r = sum;
    }
    return r;
}

} // namespace gdi
