// The region shapes: vertex, nose and bubble geometry, the shape builders, and the settings objects (shadow, border,
// mask, point list, region). The border painters are in LMDRegion_Borders.cpp.
#include "controls/LMDRegion.h"

#include "controls/LMDApplication.h"
#include "controls/LMDStreamUtils.h"
#include "platform/gdi/Dc.h"
#include "platform/rtl/Classes.h"
#include "platform/vcl/Controls.h"
#include "platform/vcl/Streaming.h"
#include "platform/wm/Paint.h"

#include <cmath>
#include <utility>

using gdi::TPoint;
using gdi::TRect;

namespace {

// To the nearest integer, halves to even (the default rounding mode).
int Region_Round(double V) {
    return static_cast<int>(std::nearbyint(V));
}

// Takes over a region from one of the creators; a null one gives an empty pointer, which the
// callers read as "no region".
std::unique_ptr<gdi::Region> Region_Own(gdi::HRGN R) {
    return std::unique_ptr<gdi::Region>(R);
}

// A = A op B.
void Region_Combine(gdi::Region& A, const gdi::Region& B, int Op) {
    // The result is built in a region of its own, so A is not overwritten while it is still an
    // operand.
    gdi::Region r;
    r.Combine(A, B, Op);
    A = r;
}

gdi::HRGN Region_Polygon(const std::vector<TPoint>& P) {
    // The points must come in outline order; the closing edge back to the first one is implied.
    return gdi::CreatePolygonRgn(P.data(), static_cast<int>(P.size()), gdi::ALTERNATE);
}

// The two quarter-ellipse notches at the top corners of a shield and everything above it, taken away from Shield.
// The ellipses reach far above the shield (the sharp one's by 8/7 of its height); a strip of a fixed 40 pixels left
// the upper caps of a shield taller than about 50 pixels standing above it, which a window at the screen's origin
// never showed but any other place did.
void Region_CutShieldTop(gdi::Region& Shield, const TRect& R) {
    // For a shield of 100 by 50 at (0, 0) the notches are 50 wide and 10 deep, meeting at the
    // middle of the top edge, and the strip clears from -140 up to 0.
    const int L = R.Left, T = R.Top, W = R.Width(), H = R.Height();
    Region_Combine(Shield, gdi::Region::Elliptic({L - W / 2, T - H / 5, L + W / 2, T + H / 5}), gdi::RGN_DIFF);
    Region_Combine(Shield, gdi::Region::Elliptic({L + W / 2, T - H / 5, L + W + W / 2, T + H / 5}), gdi::RGN_DIFF);
    Region_Combine(Shield, gdi::Region(TRect{L - W, T - 2 * H - 40, L + 2 * W, T}), gdi::RGN_DIFF);
}

// The bubbles (from an empty region) united with the body.
gdi::HRGN Region_Bubbles(const TRect& R, int S, int Count, TLMDExtPos Pos, gdi::Region Body) {
    gdi::Region sum;
    for (const TRect& c : LMDThinkBubbleCircles(R, S, Count, Pos))
        Region_Combine(sum, gdi::Region::Elliptic(c), gdi::RGN_OR);
    Region_Combine(sum, Body, gdi::RGN_OR);
    // The caller owns this heap copy. Body came in by value, so the union changes nothing of the
    // caller's.
    return new gdi::Region(sum);
}

} // namespace

// ---- geometry ------------------------------------------------------------------------------------------------------

std::vector<TPoint> LMDRegionVertices(TLMDRegionShape Shape, const TRect& R) {
    // Diamond, octagon and comb run counterclockwise on the screen, the star clockwise; each
    // starts at the top. The order matters, since consecutive points become edges.
    const int L = R.Left, T = R.Top, Rt = R.Right, B = R.Bottom, W = R.Width(), H = R.Height();
    switch (Shape) {
    case rsDiamond: return {{L + W / 2, T}, {L, T + H / 2}, {L + W / 2, B}, {Rt, T + H / 2}};
    case rsOctagon:
        // Dividing before multiplying truncates both cuts alike: a width of 100 gives 33 and 66,
        // and the last part takes the odd pixel with 34.
        return {{L + (W / 3) * 2, T}, {L + W / 3, T},       {L, T + H / 3},        {L, T + (H / 3) * 2},
                {L + W / 3, B},       {L + (W / 3) * 2, B}, {Rt, T + (H / 3) * 2}, {Rt, T + H / 3}};
    case rsComb:
        return {{L + W / 2, T}, {L, T + H / 4},        {L, T + (H / 4) * 3},
                {L + W / 2, B}, {Rt, T + (H / 4) * 3}, {Rt, T + H / 4}};
    case rsStar: {
        // The star's points are fractions of the size, so it stretches with R. In a square of 100
        // the tip is (50, 0) and the next inner corner (65, 38).
        auto x = [&](double f) { return L + Region_Round(f * W); };
        auto y = [&](double f) { return T + Region_Round(f * H); };
        return {{L + W / 2, T},       {x(0.65), y(0.38)}, {Rt, y(0.38)},    {x(0.7), y(0.6)}, {x(0.85), B},
                {L + W / 2, y(0.75)}, {x(0.15), B},       {x(0.3), y(0.6)}, {L, y(0.38)},     {x(0.35), y(0.38)}};
    }
    // Shapes that are not plain polygons have no vertices; callers get an empty list.
    default: return {};
    }
}

TRect LMDShrinkForExt(const TRect& R, int S, TLMDExtPos Pos) {
    // Room is taken at the corner that Pos names, on both axes. With S = 10 and epLeftTop, (0, 0,
    // 100, 60) becomes (10, 10, 100, 60). The two positions of one corner shrink alike and differ
    // just in where the nose or the bubbles attach.
    TRect r = R;
    switch (Pos) {
    case epLeftTop:
    case epTopLeft:
        r.Left += S;
        r.Top += S;
        break;
    case epTopRight:
    case epRightTop:
        r.Right -= S;
        r.Top += S;
        break;
    case epRightBottom:
    case epBottomRight:
        r.Right -= S;
        r.Bottom -= S;
        break;
    case epBottomLeft:
    case epLeftBottom:
        r.Left += S;
        r.Bottom -= S;
        break;
    }
    return r;
}

TLMDNose LMDNoseTriangle(const TRect& R, int S, int o, TLMDExtPos Pos) {
    TLMDNose n;
    n.Body = LMDShrinkForExt(R, S, Pos);
    const int L = n.Body.Left, T = n.Body.Top, Rt = n.Body.Right, B = n.Body.Bottom;
    // The base is as long as the diagonal of the S by S corner square: S = 10 gives 14.
    const int D = Region_Round(std::sqrt(2.0 * S * S));
    switch (Pos) {
    // The tip is always the corner of the unshrunk R, because the body was moved in by S on both
    // axes. The first word of the position names the edge that carries the base. For (0, 0, 100,
    // 60) with S = 10 and o = 5, epLeftTop has its tip at (0, 0) and its base from (10, 15) to
    // (10, 29).
    case epLeftTop: n.Tip = {L - S, T - S}, n.BaseStart = {L, T + o}, n.BaseEnd = {L, T + o + D}; break;
    case epTopLeft: n.Tip = {L - S, T - S}, n.BaseStart = {L + o, T}, n.BaseEnd = {L + o + D, T}; break;
    case epTopRight: n.Tip = {Rt + S, T - S}, n.BaseStart = {Rt - o, T}, n.BaseEnd = {Rt - o - D, T}; break;
    case epRightTop: n.Tip = {Rt + S, T - S}, n.BaseStart = {Rt, T + o}, n.BaseEnd = {Rt, T + o + D}; break;
    case epRightBottom: n.Tip = {Rt + S, B + S}, n.BaseStart = {Rt, B - o}, n.BaseEnd = {Rt, B - o - D}; break;
    case epBottomRight: n.Tip = {Rt + S, B + S}, n.BaseStart = {Rt - o, B}, n.BaseEnd = {Rt - o - D, B}; break;
    case epBottomLeft: n.Tip = {L - S, B + S}, n.BaseStart = {L + o, B}, n.BaseEnd = {L + o + D, B}; break;
    case epLeftBottom: n.Tip = {L - S, B + S}, n.BaseStart = {L, B - o}, n.BaseEnd = {L, B - o - D}; break;
    }
    return n;
}

std::vector<TRect> LMDThinkBubbleCircles(const TRect& R, int S, int N, TLMDExtPos Pos) {
    std::vector<TRect> out;
    // Must come before the division by N below; without bubbles the shape is just its body.
    if (N <= 0) return out;
    const TRect r = LMDShrinkForExt(R, S, Pos);
    // The length of a quarter circle of radius S, divided by N squared: the step by which the
    // diameters grow. S = 20 and N = 3 give 3.49, hence diameters 0, 3, 7, 10, 14 and 17.
    const double e = S * 2.0 * M_PI / 4.0 / N / N;
    // Gives N + 3 rectangles. The first has no size and sits at R's corner; number N + 1 is
    // centred about at the body's corner, and the last goes past the quarter turn, so that the
    // trail runs into the body.
    for (int k = 0; k <= N + 2; ++k) {
        // The angle along the arc in radians; with N = 3 the steps are 22.5 degrees, from 0 to
        // 112.5.
        const double g = 90.0 * k / (N + 1) * M_PI / 180.0;
        // The positions that attach to a top or bottom edge use this complement, which bends the
        // arc the other way between the same two corners.
        const double h = 1.57 - g; // 1.57, not half of pi: the bubbles have always sat there
        const int d = Region_Round(k * e);
        auto c = [&](double v) { return Region_Round(S * v); };
        int x = 0, y = 0;
        switch (Pos) {
        case epLeftTop: x = r.Left - c(std::cos(g)), y = (r.Top - S) + c(std::sin(g)); break;
        case epTopLeft: x = (r.Left - S) + c(std::cos(h)), y = r.Top - c(std::sin(h)); break;
        // The sine of 1.57 + g is nearly that of h, as both are close to the cosine of g; this arc
        // mirrors that of epTopLeft.
        case epTopRight: x = (r.Right + S) - c(std::cos(h)), y = r.Top - c(std::sin(1.57 + g)); break;
        case epRightTop: x = r.Right + c(std::cos(g)), y = (r.Top - S) + c(std::sin(g)); break;
        case epRightBottom: x = r.Right + c(std::cos(g)), y = (r.Bottom + S) - c(std::sin(g)); break;
        case epBottomRight: x = (r.Right + S) - c(std::cos(h)), y = r.Bottom + c(std::sin(h)); break;
        case epBottomLeft: x = (r.Left - S) + c(std::cos(h)), y = r.Bottom + c(std::sin(h)); break;
        case epLeftBottom: x = r.Left - c(std::cos(g)), y = (r.Bottom + S) - c(std::sin(g)); break;
        }
        // The halves are truncated, so an odd diameter loses a pixel: 7 gives a box 6 wide.
        out.push_back({x - d / 2, y - d / 2, x + d / 2, y + d / 2});
    }
    return out;
}

// ---- builders ------------------------------------------------------------------------------------------------------

gdi::HRGN LMDCreateDiamondRgn(const TRect& R) {
    return Region_Polygon(LMDRegionVertices(rsDiamond, R));
}
gdi::HRGN LMDCreateStarRgn(const TRect& R) {
    return Region_Polygon(LMDRegionVertices(rsStar, R));
}
gdi::HRGN LMDCreateOctagonRgn(const TRect& R) {
    return Region_Polygon(LMDRegionVertices(rsOctagon, R));
}
gdi::HRGN LMDCreateCombRgn(const TRect& R) {
    return Region_Polygon(LMDRegionVertices(rsComb, R));
}

// The shields are built at R's place, as their borders are drawn (the shields of old were built at the window's
// origin whatever R said, a pixel off their own borders).
gdi::HRGN LMDCreateRoundShieldRgn(const TRect& R) {
    const int L = R.Left, T = R.Top, W = R.Width(), H = R.Height();
    // The ellipse is centred a tenth of the height below the top. With T = 0 and H = 50 it runs
    // from -40 to 50 and is widest at 5; the part above the top is cut off next.
    gdi::Region shield = gdi::Region::Elliptic({L, T + H / 5 - H, L + W, T + H});
    Region_CutShieldTop(shield, R);
    return new gdi::Region(shield);
}

gdi::HRGN LMDCreateSharpShieldRgn(const TRect& R) {
    const int L = R.Left, T = R.Top, W = R.Width(), H = R.Height(), H87 = H * 8 / 7;
    // Two ellipses, centred on the top left and top right corners and each reaching to the other's
    // centre. Their common part is a lens whose lower point lies on the middle line at 0.866 of
    // H87. The 8/7 brings that point to about the shield's height: H = 70 gives H87 = 80 and a
    // point near 69.
    gdi::Region shield = gdi::Region::Elliptic({L - W, T - H87, L + W, T + H87});
    Region_Combine(shield, gdi::Region::Elliptic({L, T - H87, L + 2 * W, T + H87}), gdi::RGN_AND);
    Region_CutShieldTop(shield, R);
    return new gdi::Region(shield);
}

gdi::HRGN LMDCreateNoseRectRgn(const TRect& R, int NoseSize, TLMDExtPos Pos) {
    // The nose of a square-cornered body starts a fixed 5 pixels from the corner.
    const TLMDNose n = LMDNoseTriangle(R, NoseSize, 5, Pos);
    gdi::Region body(n.Body);
    const TPoint tri[3] = {n.Tip, n.BaseStart, n.BaseEnd};
    Region_Combine(body, gdi::Region::Polygon(tri, 3, gdi::ALTERNATE), gdi::RGN_OR);
    return new gdi::Region(body);
}

namespace {
bool Region_SideNose(TLMDExtPos Pos) {
    // The positions whose nose sits on a vertical edge, where distances run along Y.
    return Pos == epLeftTop || Pos == epRightTop || Pos == epRightBottom || Pos == epLeftBottom;
}
} // namespace

gdi::HRGN LMDCreateRoundNoseRectRgn(const TRect& R, int NoseSize, int RoundX, int RoundY, TLMDExtPos Pos) {
    // The base starts one rounding measure from the corner, taken along the edge it sits on, so
    // that it clears the rounded corner and meets a straight edge.
    const TLMDNose n = LMDNoseTriangle(R, NoseSize, Region_SideNose(Pos) ? RoundY : RoundX, Pos);
    gdi::Region body = gdi::Region::RoundRect(n.Body, RoundX, RoundY);
    const TPoint tri[3] = {n.Tip, n.BaseStart, n.BaseEnd};
    Region_Combine(body, gdi::Region::Polygon(tri, 3, gdi::ALTERNATE), gdi::RGN_OR);
    return new gdi::Region(body);
}

gdi::HRGN LMDCreateThinkBubbleRgn(const TRect& R, int Size, int Count, TLMDExtPos Pos) {
    // The bubbles get the full R and shrink it themselves; the body must be shrunk with the same
    // Size and Pos, or the trail would miss its corner. The two builders below follow the same
    // rule.
    return Region_Bubbles(R, Size, Count, Pos, gdi::Region(LMDShrinkForExt(R, Size, Pos)));
}

gdi::HRGN LMDCreateRoundThinkBubbleRgn(const TRect& R, int Size, int Count, TLMDExtPos Pos, int RoundX, int RoundY) {
    return Region_Bubbles(R, Size, Count, Pos, gdi::Region::RoundRect(LMDShrinkForExt(R, Size, Pos), RoundX, RoundY));
}

gdi::HRGN LMDCreateEllipticThinkBubbleRgn(const TRect& R, int Size, int Count, TLMDExtPos Pos) {
    return Region_Bubbles(R, Size, Count, Pos, gdi::Region::Elliptic(LMDShrinkForExt(R, Size, Pos)));
}

// ---- TLMDShadow ----------------------------------------------------------------------------------------------------

void TLMDShadow::DescribeClass(vcl::TClassBuilder& p) {
    // A value equal to its Default is left out when the form is stored, so a default must agree
    // with what a new object holds.
    p.Prop("Color", &TLMDShadow::Color, &TLMDShadow::SetColor).Default(gdi::clBtnShadow).Idents(vcl::ColorIdents());
    p.Prop("Depth", &TLMDShadow::Depth, &TLMDShadow::SetDepth).Default(6);
    p.Prop("Style", &TLMDShadow::Style, &TLMDShadow::SetStyle).Default(hssSolid);
}

void TLMDRgnShadow::DescribeClass(vcl::TClassBuilder& p) {
    // Redeclares the style alone: for a region's shadow "none", not "solid", is the value that
    // goes unstored.
    p.Prop("Style", &TLMDShadow::Style, &TLMDShadow::SetStyle).Default(hssNone);
}

void TLMDShadow::Assign(vcl::TPersistent* Source) {
    if (Source == this) return; // nothing to copy, nothing to tell the owner
    if (auto* s = dynamic_cast<TLMDShadow*>(Source)) {
        // The fields are copied directly and not through the setters, so that the owner hears of
        // one change instead of three. A null or foreign source fails the cast and goes to the
        // base class.
        color_ = s->color_;
        depth_ = s->depth_;
        style_ = s->style_;
        Change();
        return;
    }
    TLMDObject::Assign(Source);
}

std::string TLMDShadow::GetSetStr() const {
    if (style_ == hssNone) return "{Disabled}";
    // Gives "{solid, 6}" for a solid shadow 6 deep; a style other than none and solid reads as
    // tracing.
    return std::string("{") + (style_ == hssSolid ? "solid" : "tracing") + ", " + std::to_string(depth_) + "}";
}

void TLMDShadow::SetColor(gdi::TColor Value) {
    // An equal value ends here, so the owner is not told of a change that did not happen. The
    // other setters that test for equality rely on the same rule.
    if (Value == color_) return;
    color_ = Value;
    Change();
}

void TLMDShadow::SetDepth(uint8_t Value) {
    // The type limits a depth to 0 to 255, so subtracting it in CreateRegion cannot enlarge the
    // shape.
    if (Value == depth_) return;
    depth_ = Value;
    Change();
}

void TLMDShadow::SetStyle(TLMDShadowStyle Value) {
    if (Value == style_) return;
    style_ = Value;
    Change();
}

// ---- TLMDRegionBorder ----------------------------------------------------------------------------------------------

void TLMDRegionBorder::DescribeClass(vcl::TClassBuilder& p) {
    p.Prop("Style", &TLMDRegionBorder::Style, &TLMDRegionBorder::SetStyle).Default(rbSingle);
    // The three colours share one getter and setter; the index is the place in colors_: 0 light, 1
    // shadow, 2 single.
    p.Prop("LightColor", &TLMDRegionBorder::GetColor, &TLMDRegionBorder::SetColor, 0)
        .Default(gdi::clBtnHighlight)
        .Idents(vcl::ColorIdents());
    p.Prop("ShadowColor", &TLMDRegionBorder::GetColor, &TLMDRegionBorder::SetColor, 1)
        .Default(gdi::clBtnShadow)
        .Idents(vcl::ColorIdents());
    p.Prop("SingleColor", &TLMDRegionBorder::GetColor, &TLMDRegionBorder::SetColor, 2)
        .Default(gdi::clBlack)
        .Idents(vcl::ColorIdents());
}

void TLMDRegionBorder::Assign(vcl::TPersistent* Source) {
    if (Source == this) return; // nothing to copy, nothing to tell the owner
    if (auto* s = dynamic_cast<TLMDRegionBorder*>(Source)) {
        style_ = s->style_;
        for (int i = 0; i < 3; ++i) colors_[i] = s->colors_[i];
        Change();
        return;
    }
    TLMDObject::Assign(Source);
}

void TLMDRegionBorder::SetStyle(TLMDRegionBorderStyle Value) {
    if (Value == style_) return;
    style_ = Value;
    Change();
}

void TLMDRegionBorder::SetColor(int Index, gdi::TColor Value) {
    // The range tests stand first because the comparison already reads colors_[Index].
    if (Index < 0 || Index > 2 || Value == colors_[Index]) return;
    colors_[Index] = Value;
    Change();
}

// ---- TLMDRegionMask ------------------------------------------------------------------------------------------------

TLMDRegionMask::TLMDRegionMask() {
    // The three bitmaps exist from here on, possibly empty; Assign and DefineProperties use them
    // without a null test.
    for (auto& b : bitmaps_) b = std::make_unique<vcl::TBitmap>();
}

TLMDRegionMask::~TLMDRegionMask() = default;

void TLMDRegionMask::DescribeClass(vcl::TClassBuilder& p) {
    p.Prop("Compressed", &TLMDRegionMask::Compressed, &TLMDRegionMask::SetCompressed).Default(false);
    p.Prop("PixelFormat", &TLMDRegionMask::PixelFormat, &TLMDRegionMask::SetPixelFormat).Default(0);
}

void TLMDRegionMask::SetRegionData(const std::string& Data) {
    // There is no test for equality here: setting the same data again notifies the owner too.
    data_ = Data;
    Change();
}

void TLMDRegionMask::Assign(vcl::TPersistent* Source) {
    if (auto* s = dynamic_cast<TLMDRegionMask*>(Source)) {
        if (s == this) return;
        data_.clear();
        if (!s->data_.empty()) {
            data_ = s->data_;
            for (int i = 0; i < 3; ++i) bitmaps_[i]->Assign(s->bitmaps_[i].get());
            compressed_ = s->compressed_;
        }
        Change();
        return;
    }
    TLMDObject::Assign(Source);
}

void TLMDRegionMask::DefineProperties(vcl::TFiler& Filer) {
    TLMDObject::DefineProperties(Filer);
    Filer.DefineBinaryProperty(
        "RegionData",
        [this](rtl::TStream& s) {
            // Takes all that is left of the stream, since the data carries no length of its own.
            std::string bytes(static_cast<size_t>(s.Size() - s.Position()), '\0');
            if (!bytes.empty()) s.ReadBuffer(bytes.data(), static_cast<int64_t>(bytes.size()));
            // Stored without Change, unlike SetRegionData, so loading does not notify the owner at
            // this point.
            data_ = std::move(bytes);
        },
        [this](rtl::TStream& s) {
            if (!data_.empty()) s.WriteBuffer(data_.data(), static_cast<int64_t>(data_.size()));
        },
        !data_.empty());
    // These names are part of the stored form and pair with bitmaps_ by position; renaming or
    // reordering them would lose or swap the pictures of saved forms.
    static const char* const names[3] = {"BorderBmp", "BorderUpBmp", "BorderDnBmp"};
    for (int i = 0; i < 3; ++i) {
        vcl::TBitmap* bmp = bitmaps_[i].get();
        Filer.DefineBinaryProperty(
            names[i],
            [this, bmp](rtl::TStream& s) {
                // A flag byte goes ahead of each bitmap and has to be read first, because it
                // decides how the rest is decoded. The flag is shared by the mask, so the last
                // bitmap read settles it.
                compressed_ = stReadByte(s) != 0;
                stReadBitmap(s, *bmp, compressed_);
            },
            [this, bmp](rtl::TStream& s) {
                stWriteByte(s, compressed_ ? 1 : 0);
                stWriteBitmap(s, *bmp, compressed_, -1);
            },
            !bmp->Empty());
    }
}

// ---- TLMDPointList -------------------------------------------------------------------------------------------------

void TLMDPointList::GetPoint(int Index, TPoint& Point) const {
    // An index out of range leaves Point as the caller had it; the overload below starts from (0,
    // 0) and so returns that.
    if (Index >= 0 && Index < Count()) Point = items_[static_cast<size_t>(Index)];
}

TPoint TLMDPointList::GetPoint(int Index) const {
    TPoint p{0, 0};
    GetPoint(Index, p);
    return p;
}

void TLMDPointList::PutPoint(int Index, const TPoint& Point) {
    if (Index < 0 || Index >= Count()) return;
    items_[static_cast<size_t>(Index)] = Point;
    Points_Changed();
}

void TLMDPointList::AddPoint(const TPoint& Point) {
    items_.push_back(Point);
    Points_Changed();
}

void TLMDPointList::DeletePoint(int Index) {
    if (Index < 0 || Index >= Count()) return;
    items_.erase(items_.begin() + Index);
    Points_Changed();
}

void TLMDPointList::Clear() {
    // Clearing an empty list is no change and gives no notice.
    if (items_.empty()) return;
    items_.clear();
    Points_Changed();
}

void TLMDPointList::Clone(TLMDPointList& Target) const {
    // The counter belongs to Target, so its listener hears once, after the points are in place. If
    // Target is already inside an update, the notice waits for the outer end. OnChange itself is
    // not copied.
    Target.BeginUpdate();
    Target.items_ = items_;
    Target.EndUpdate(true);
}

void TLMDPointList::EndUpdate(bool Notify) {
    // Updates nest: after two BeginUpdate calls the first end brings the count to 1 and stays
    // silent, the second reaches 0 and notifies. An end too many stops at 0. With Notify false the
    // outermost end drops the notice altogether.
    if (updating_ > 0) --updating_;
    if (Notify) Points_Changed();
}

void TLMDPointList::Points_Changed() {
    if (updating_ < 1 && OnChange) OnChange();
}

// ---- TLMDRegion ----------------------------------------------------------------------------------------------------

TLMDRegion::TLMDRegion() : mask_(new TLMDRegionMask), shadow_(new TLMDRgnShadow), border_(new TLMDRegionBorder) {
    // The settings objects report to GetChange, which passes the change on to the owner. The point
    // list has a callback of its own that rebuilds the region data and does not call Change.
    auto change = [this](vcl::TObject* Sender) { GetChange(Sender); };
    mask_->OnChange = change;
    shadow_->OnChange = change;
    border_->OnChange = change;
    points_.OnChange = [this] { Region_PointsChanged(); };
}

TLMDRegion::~TLMDRegion() {
    // All four callbacks capture this; they are cut before the members are destroyed, so that none
    // can call back into a dying region.
    points_.OnChange = nullptr;
    shadow_->OnChange = nullptr;
    mask_->OnChange = nullptr;
    border_->OnChange = nullptr;
}

void TLMDRegion::DescribeClass(vcl::TClassBuilder& p) {
    p.Prop("Shape", &TLMDRegion::Shape, &TLMDRegion::SetShape).Default(rsRoundRect);
    p.Prop("ExtPos", &TLMDRegion::ExtPos, &TLMDRegion::SetExtPos).Default(epLeftTop);
    p.Prop("Mask", &TLMDRegion::Mask, &TLMDRegion::SetMask);
    p.Prop("RoundX", &TLMDRegion::GetRound, &TLMDRegion::SetRound, 0).Default(20);
    p.Prop("RoundY", &TLMDRegion::GetRound, &TLMDRegion::SetRound, 1).Default(20);
    p.Prop("Shadow", &TLMDRegion::Shadow, &TLMDRegion::SetShadow);
}

void TLMDBorderRegion::DescribeClass(vcl::TClassBuilder& p) {
    // The border is published here alone; TLMDRegion holds one too, but does not list it.
    p.Prop("Border", &TLMDRegion::Border, &TLMDRegion::SetBorder);
}

void TLMDRegion::Assign(vcl::TPersistent* Source) {
    if (auto* s = dynamic_cast<TLMDRegion*>(Source)) {
        if (s == this) return;
        // The nested Assign calls each report a change through GetChange; the update bracket joins
        // these into one at the end.
        BeginUpdate();
        shape_ = s->shape_;
        roundX_ = s->roundX_;
        roundY_ = s->roundY_;
        shadow_->Assign(s->shadow_.get());
        extPos_ = s->extPos_;
        border_->Assign(s->border_.get());
        mask_->Assign(s->mask_.get());
        EndUpdate(true);
        return;
    }
    TLMDObject::Assign(Source);
}

void TLMDRegion::GetChange(vcl::TObject* /*Sender*/) {
    Change();
}

void TLMDRegion::SetShape(TLMDRegionShape Value) {
    if (Value == shape_) return;
    // The window's region is taken off first, because the new shape may yield none, and SetRegion
    // then leaves the window alone.
    FreeRegion();
    shape_ = Value;
    // Edits to the points made under another shape did not touch the data, so it is built now.
    if (shape_ == rsPointList) Region_PointsChanged();
    Change();
}

void TLMDRegion::SetExtPos(TLMDExtPos Value) {
    if (Value == extPos_) return;
    extPos_ = Value;
    Change();
}

void TLMDRegion::SetRound(int Index, int Value) {
    // Index 0 is RoundX, and other values mean RoundY.
    int& v = Index == 0 ? roundX_ : roundY_;
    if (Value == v) return;
    v = Value;
    Change();
}

void TLMDRegion::Region_PointsChanged() {
    const int n = points_.Count();
    // userData_ also serves rsUserRegion; without this test, editing the points would overwrite a
    // region set by the user.
    if (shape_ != rsPointList) return;
    if (n == 0) {
        userData_.clear();
        return;
    }
    std::vector<TPoint> pts(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) pts[static_cast<size_t>(i)] = points_.GetPoint(i);
    gdi::Region poly = gdi::Region::Polygon(pts.data(), n, gdi::ALTERNATE);
    // Kept as data and not as a region, so that CreateRegion can make a fresh region from it each
    // time.
    userData_ = poly.Data();
}

void TLMDRegion::CreateRegion(TRect R) {
    // While the window is being destroyed the last region built is left as it is.
    if (ownerWindow_ && ownerWindow_->ComponentState().Contains(vcl::csDestroying)) return;
    if (shadow_->Style() != hssNone) {
        // The shape gives up the shadow's depth so that the shifted copy still fits: with a depth
        // of 6, 200 by 100 becomes 194 by 94, and the shadow ends at 200 by 100.
        R.Right -= shadow_->Depth();
        R.Bottom -= shadow_->Depth();
    }
    // Measured after the shadow is taken off. A width of 194 gives a nose of 19 and a bubble trail
    // of 32 pixels.
    const int W = R.Width();
    gdi::HRGN made = nullptr;
    switch (shape_) {
    case rsRect: made = gdi::CreateRectRgnIndirect(R); break;
    case rsRoundRect: made = gdi::CreateRoundRectRgn(R.Left, R.Top, R.Right, R.Bottom, roundX_, roundY_); break;
    case rsBitmap:
        if (!mask_->RegionData().empty()) made = gdi::ExtCreateRegion(mask_->RegionData());
        break;
    case rsNoseRect: made = LMDCreateNoseRectRgn(R, W / 10, extPos_); break;
    case rsRoundNoseRect: made = LMDCreateRoundNoseRectRgn(R, W / 10, roundX_, roundY_, extPos_); break;
    case rsElliptic: made = gdi::CreateEllipticRgnIndirect(R); break;
    case rsStar: made = LMDCreateStarRgn(R); break;
    case rsRoundShield: made = LMDCreateRoundShieldRgn(R); break;
    case rsSharpShield: made = LMDCreateSharpShieldRgn(R); break;
    case rsDiamond: made = LMDCreateDiamondRgn(R); break;
    case rsOctagon: made = LMDCreateOctagonRgn(R); break;
    case rsComb: made = LMDCreateCombRgn(R); break;
    // The ellipse is mirrored about R's top edge, so its lower half fills R: Top 0 and Bottom 50
    // give a box from -50 to 50.
    case rsHalfRound: made = gdi::CreateEllipticRgn(R.Left, 2 * R.Top - R.Bottom, R.Right, R.Bottom); break;
    case rsUserRegion:
        // In the designer a plain rectangle stands in, even if user data is present.
        if (ownerWindow_ && ownerWindow_->ComponentState().Contains(vcl::csDesigning))
            made = gdi::CreateRectRgnIndirect(R);
        else if (!userData_.empty())
            made = gdi::ExtCreateRegion(userData_);
        break;
    case rsThinkBubble: made = LMDCreateThinkBubbleRgn(R, W / 6, bubbleCount_, extPos_); break;
    case rsRoundThinkBubble:
        made = LMDCreateRoundThinkBubbleRgn(R, W / 6, bubbleCount_, extPos_, roundX_, roundY_);
        break;
    case rsEllipticThinkBubble: made = LMDCreateEllipticThinkBubbleRgn(R, W / 6, bubbleCount_, extPos_); break;
    case rsPointList:
        if (!userData_.empty()) made = gdi::ExtCreateRegion(userData_);
        break;
    }
    // A shape without data keeps no region.
    newRgn_ = Region_Own(made);
}

void TLMDRegion::CreateSpecialRectRgn(const TRect& R) {
    // Skips the shape and the shadow's inset and takes R as given; the window does not change
    // until SetRegion is called.
    newRgn_ = std::make_unique<gdi::Region>(R);
}

void TLMDRegion::SetRegion() {
    // CreateRegion or CreateSpecialRectRgn has to run first. With nothing built, the window keeps
    // the region it has.
    if (!newRgn_) return;
    // Works on a copy: newRgn_ must stay the bare shape, because DrawShadow subtracts it from the
    // shifted one.
    gdi::Region combined = *newRgn_;
    if (shadow_->Style() != hssNone) {
        // The window has to cover the shadow as well, or the shadow would be clipped away.
        gdi::Region moved = *newRgn_;
        moved.Offset(shadow_->Depth(), shadow_->Depth());
        Region_Combine(combined, moved, gdi::RGN_OR);
    }
    // inUse_ holds the shape with its shadow, and its presence tells FreeRegion that there is
    // something to remove.
    if (!inUse_) inUse_ = std::make_unique<gdi::Region>();
    *inUse_ = combined;
    if (ownerWindow_ && ownerWindow_->HandleAllocated())
        wm::SetWindowRgn(ownerWindow_->Handle(), new gdi::Region(combined), true);
}

void TLMDRegion::FreeRegion() {
    // Without a region in use there is nothing to take off the window. newRgn_ is kept, so
    // SetRegion can put it back.
    if (!inUse_) return;
    if (ownerWindow_ && ownerWindow_->HandleAllocated()) wm::SetWindowRgn(ownerWindow_->Handle(), nullptr, false);
    inUse_.reset();
}

void TLMDRegion::SetUserRgn(gdi::HRGN Rgn) {
    std::string data;
    // The region is only read, so the caller still owns it; a null one clears the data. The window
    // changes when the region is next created and set.
    if (Rgn) gdi::GetRegionData(Rgn, &data);
    userData_ = std::move(data);
}

void TLMDRegion::SetUserPolygonRgn(const TPoint* Pts, int Count) {
    // The points are replaced silently, as the data is set directly below. The list's own callback
    // would do it for rsPointList alone, and this polygon also serves rsUserRegion.
    points_.BeginUpdate();
    points_.Clear();
    for (int i = 0; i < Count; ++i) points_.AddPoint(Pts[i]);
    points_.EndUpdate(false);
    if (Count > 0)
        userData_ = gdi::Region::Polygon(Pts, Count, gdi::ALTERNATE).Data();
    else
        userData_.clear();
}

void TLMDRegion::DrawShadow(vcl::TCanvas* Canvas, TRect& R) {
    if (shadow_->Style() == hssNone) return;
    // R is narrowed for the caller as well, leaving the area of the body, just as CreateRegion
    // inset it.
    R.Right -= shadow_->Depth();
    R.Bottom -= shadow_->Depth();
    if (newRgn_) {
        // The shifted shape minus the shape itself: just the visible part of the shadow is
        // painted. A rectangle with a depth of 6 leaves a strip 6 wide at the right and at the
        // bottom.
        gdi::Region area = *newRgn_;
        area.Offset(shadow_->Depth(), shadow_->Depth());
        Region_Combine(area, *newRgn_, gdi::RGN_DIFF);
        // The canvas gives its own objects back first, so that the brush put back below is one that exists.
        Canvas->Refresh();
        gdi::HDC dc = Canvas->Handle();
        const bool tracing = shadow_->Style() == hssTracing;
        gdi::HBRUSH brush = tracing
                                ? gdi::CreatePatternBrush(LMDApplication->GetBrushBitmap(shadow_->Color())->Handle())
                                : gdi::CreateSolidBrush(gdi::ColorToRGB(shadow_->Color()));
        // Tracing combines the pattern with the pixels already there, so its white dots let the
        // background through; a solid shadow overwrites them.
        const int oldRop = gdi::SetROP2(dc, tracing ? gdi::R2_MASKPEN : gdi::R2_COPYPEN);
        gdi::HGDIOBJ oldBrush = gdi::SelectObject(dc, brush);
        gdi::PaintRgn(dc, &area);
        // The old brush goes back before the new one is deleted, because an object must not be
        // deleted while it is selected.
        gdi::SelectObject(dc, oldBrush);
        gdi::SetROP2(dc, oldRop);
        gdi::DeleteObject(brush);
    }
    // Leaves the canvas ready for outlines that do not fill the body; this happens even when there
    // was no region to paint.
    Canvas->Brush()->SetStyle(vcl::bsClear);
    Canvas->Pen()->SetMode(vcl::pmCopy);
    Canvas->Pen()->SetStyle(vcl::psSolid);
}

void TLMDRegion::DefineProperties(vcl::TFiler& Filer) {
    TLMDObject::DefineProperties(Filer);
    Filer.DefineProperty(
        "PointList",
        [this](vcl::TReader& Reader) {
            Reader.ReadListBegin();
            // Held back so that the polygon is built once at the end and not after each point.
            points_.BeginUpdate();
            while (!Reader.EndOfList()) {
                const int x = Reader.ReadInteger();
                // A list with an odd number of values ends in a point with Y = 0: 10, 20, 30 gives
                // (10, 20) and (30, 0).
                const int y = Reader.EndOfList() ? 0 : Reader.ReadInteger();
                points_.AddPoint({x, y});
            }
            // Builds the data if the shape is rsPointList by now; if Shape is loaded later,
            // SetShape does it.
            points_.EndUpdate(true);
            Reader.ReadListEnd();
        },
        [this](vcl::TWriter& Writer) {
            Writer.WriteListBegin();
            for (int i = 0; i < points_.Count(); ++i) {
                const TPoint p = points_.GetPoint(i);
                // X before Y, without a count, as the reader above expects.
                Writer.WriteInteger(p.X);
                Writer.WriteInteger(p.Y);
            }
            Writer.WriteListEnd();
        },
        points_.Count() > 0);
}
