// Regions: sets of pixels kept as y-banded lists of disjoint x-intervals (the platform's HRGN). Combine, offset,
// hit tests, and the builders for rectangles, ellipses, round rectangles and polygons. Filling and framing with a
// brush are device-context calls (Dc.h).
#pragma once

#include "platform/gdi/Bitmap.h"
#include "platform/gdi/Types.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace gdi {

// Region complexity as the platform reports it.
enum : int { RGN_ERROR = 0, NULLREGION = 1, SIMPLEREGION = 2, COMPLEXREGION = 3 };
enum : int { RGN_AND = 1, RGN_OR = 2, RGN_XOR = 3, RGN_DIFF = 4, RGN_COPY = 5 };
enum : int { ALTERNATE = 1, WINDING = 2 };

class Region : public GdiObject {
public:
    struct Span {
        int x0, x1; // [x0, x1)
        friend bool operator==(const Span&, const Span&) = default;
    };
    struct Band {
        int top, bottom; // [top, bottom)
        std::vector<Span> spans;
    };

    Region() : GdiObject(GdiObjectType::Region) {}
    explicit Region(const TRect& r);
    Region(const Region& other) : GdiObject(GdiObjectType::Region), bands_(other.bands_) {}
    Region& operator=(const Region& other) {
        bands_ = other.bands_;
        return *this;
    }

    static Region Elliptic(const TRect& box);
    static Region RoundRect(const TRect& box, int ellipseWidth, int ellipseHeight);
    // With Limit only the part inside it is made: a polygon far larger than a surface costs only the rows it
    // covers there.
    static Region Polygon(const TPoint* points, int count, int fillMode, const TRect* limit = nullptr);
    static Region PolyPolygon(const TPoint* points, const int* counts, int polygons, int fillMode,
                              const TRect* limit = nullptr);
    // Rows of spans; rows may come in any order and spans may overlap.
    static Region FromRows(const std::vector<std::pair<int, Span>>& spans);
    // The union of rectangles (in any order, overlapping or not), built band by band.
    static Region FromRects(const std::vector<TRect>& rects);

    bool IsEmpty() const { return bands_.empty(); }
    int Complexity() const;
    TRect Box() const;
    bool Contains(int x, int y) const;
    bool IntersectsRect(const TRect& r) const;
    void Offset(int dx, int dy);
    void SetRect(const TRect& r);
    // This = A op B (RGN_COPY copies A); returns the complexity of the result.
    int Combine(const Region& a, const Region& b, int op);
    friend bool operator==(const Region& a, const Region& b);

    const std::vector<Band>& Bands() const { return bands_; }
    // The band holding row Y, or nullptr.
    const Band* BandAt(int y) const;
    // The rectangles, band by band from the top, left to right.
    std::vector<TRect> Rects() const;

    // The platform's region data (RGNDATAHEADER of 32 bytes, then the rectangles) and back; bad data raises
    // EInvalidGraphic.
    std::string Data() const;
    static Region FromData(std::string_view data);

private:
    void Normalize(); // merges equal neighbouring bands, drops empty ones
    std::vector<Band> bands_;
};

using HRGN = Region*;

// Pixel spans of an ellipse inscribed in a box (exclusive right and bottom), row by row from Top; each span is
// [x0, x1). Shared by Ellipse, Arc, RoundRect and the elliptic regions so that they all agree.
std::vector<Region::Span> EllipseRows(const TRect& box);

} // namespace gdi
