// The borders of the region shapes: a single outline, a two-tone (raised or lowered) outline, or both, drawn along
// the shape's own vertices, nose and bubbles (LMDRegion.cpp), and PaintRegionShape, which paints a region's shadow
// and border. Arcs run counter-clockwise from the direction of their first point to that of the second.
#include "controls/LMDRegion.h"

#include "platform/gdi/Dc.h"

#include <algorithm>
#include <functional>
#include <optional>
#include <utility>

using gdi::TColor;
using gdi::TPoint;
using gdi::TRect;

namespace {

// What a border style draws along one shape: the whole outline, the upper-left (light) and lower-right (shadow)
// runs, the run the psb styles draw again, and how far the psb and single-raised styles shrink the rectangle.
struct RegionBorder_Runs {
    // Each run takes the rectangle as an argument because one style can draw it twice, at R and at
    // a shrunken R. Again may stay empty; RegionBorder_Draw then repeats Shadow in its place.
    // Single, Light and Shadow must be set, since calling an empty std::function throws.
    std::function<void(vcl::TCanvas*, const TRect&)> Single, Light, Shadow, Again;
    int K = 1, KPsb = 1;
};

// Moves all four sides inwards by K: {0, 0, 100, 50} with K = 2 gives {2, 2, 98, 48}. Nothing
// stops a rectangle narrower than 2 * K from coming out with its sides crossed.
TRect RegionBorder_Shrink(const TRect& R, int K) {
    return {R.Left + K, R.Top + K, R.Right - K, R.Bottom - K};
}

// Changes the colour alone, so a run is drawn at whatever pen width is set when it starts.
void RegionBorder_Pen(vcl::TCanvas* C, TColor Color) {
    C->Pen()->SetColor(Color);
}

// Shadow goes second, so it covers Light wherever the two runs share an end point. The pen is left
// in the shadow colour.
void RegionBorder_TwoTone(vcl::TCanvas* C, const RegionBorder_Runs& Runs, const TRect& R, TColor Light, TColor Shadow) {
    RegionBorder_Pen(C, Light);
    Runs.Light(C, R);
    RegionBorder_Pen(C, Shadow);
    Runs.Shadow(C, R);
}

// The styles, the same for every shape.
void RegionBorder_Draw(vcl::TCanvas* C, const TRect& R, TColor Light, TColor Shadow, TColor Single,
                       TLMDRegionBorderStyle Style, const RegionBorder_Runs& Runs) {
    // After this swap a lowered style is drawn exactly like its raised counterpart, so the switch
    // below handles each pair in one case. Single is not part of the swap.
    if (Style == rbLowered || Style == rbSingleLowered || Style == rbLoweredpsb) std::swap(Light, Shadow);
    const vcl::TBrushStyle oldBrush = C->Brush()->Style();
    // Rectangle, Ellipse and Polygon fill with the current brush; the clear style keeps them to
    // their outlines and leaves the window's contents visible.
    C->Brush()->SetStyle(vcl::bsClear);
    switch (Style) {
    case rbNone: break;
    case rbRaised:
    case rbLowered: RegionBorder_TwoTone(C, Runs, R, Light, Shadow); break;
    case rbSingle:
        RegionBorder_Pen(C, Single);
        Runs.Single(C, R);
        break;
    case rbSingleRaised:
    case rbSingleLowered:
        RegionBorder_Pen(C, Single);
        Runs.Single(C, R);
        // The single outline stays on R and the two-tone one lies K pixels inside it, so neither
        // hides the other completely.
        RegionBorder_TwoTone(C, Runs, RegionBorder_Shrink(R, Runs.K), Light, Shadow);
        break;
    case rbRaisedpsb:
    case rbLoweredpsb:
        // The psb styles use three colours: Light on the upper left, Single on the outer lower
        // right, then Shadow just inside that. For rbLoweredpsb the swap has already happened, so
        // the inner run gets the caller's Light.
        RegionBorder_TwoTone(C, Runs, R, Light, Single);
        RegionBorder_Pen(C, Shadow);
        (Runs.Again ? Runs.Again : Runs.Shadow)(C, RegionBorder_Shrink(R, Runs.KPsb));
        break;
    }
    C->Brush()->SetStyle(oldBrush);
}

// The span only points into the initializer list, whose array lives until the end of the caller's
// full expression; that is long enough for this call, but the span must not be kept.
void RegionBorder_Line(vcl::TCanvas* C, std::initializer_list<TPoint> P) {
    C->Polyline(std::span<const TPoint>(P.begin(), P.size()));
}

// The vertices Idx of the shape for R, as one polyline.
std::function<void(vcl::TCanvas*, const TRect&)> RegionBorder_Path(TLMDRegionShape Shape, std::vector<int> Idx) {
    // Shape and Idx are captured by value because the returned function outlives this call. The
    // vertices are computed anew for the rectangle passed in, so a shrunken rectangle gets its own
    // set.
    return [Shape, Idx](vcl::TCanvas* C, const TRect& R) {
        const std::vector<TPoint> v = LMDRegionVertices(Shape, R);
        std::vector<TPoint> p;
        // There is no range check: the indexes must exist in the list that LMDRegionVertices gives
        // for Shape, which is empty for anything but the four polygon shapes.
        for (int i : Idx) p.push_back(v[static_cast<size_t>(i)]);
        C->Polyline(p);
    };
}

// Segments of the shape for R, each a pair of vertex indexes.
std::function<void(vcl::TCanvas*, const TRect&)> RegionBorder_Segments(TLMDRegionShape Shape,
                                                                       std::vector<std::pair<int, int>> Seg) {
    return [Shape, Seg](vcl::TCanvas* C, const TRect& R) {
        const std::vector<TPoint> v = LMDRegionVertices(Shape, R);
        // Each pair is a separate line, which lets light and shadow edges alternate around an
        // outline where a single polyline could not skip an edge.
        for (auto [a, b] : Seg) RegionBorder_Line(C, {v[static_cast<size_t>(a)], v[static_cast<size_t>(b)]});
    };
}

// Draws the closed outline: Polygon joins the last vertex to the first by itself, whereas a
// RegionBorder_Path must name every vertex it returns to. It relies on the clear brush set by
// RegionBorder_Draw.
std::function<void(vcl::TCanvas*, const TRect&)> RegionBorder_Polygon(TLMDRegionShape Shape) {
    return [Shape](vcl::TCanvas* C, const TRect& R) { C->Polygon(LMDRegionVertices(Shape, R)); };
}

// E is the box of the whole ellipse. From and To only give directions from its centre and need not
// lie on the curve; exchanging them draws the other part of the ellipse.
void RegionBorder_Arc(vcl::TCanvas* C, const TRect& E, TPoint From, TPoint To) {
    C->Arc(E.Left, E.Top, E.Right, E.Bottom, From.X, From.Y, To.X, To.Y);
}

// Box turns the shape's rectangle into the box of the ellipse to draw, so the full ellipse and the
// half round share these runs. The arc ends are taken from R's corners, not from the box's.
RegionBorder_Runs RegionBorder_EllipseRuns(std::function<TRect(const TRect&)> Box) {
    RegionBorder_Runs r;
    r.Single = [Box](vcl::TCanvas* C, const TRect& R) { C->Ellipse(Box(R)); };
    r.Light = [Box](vcl::TCanvas* C, const TRect& R) {
        // Counter-clockwise from the top right corner to the bottom left one passes over the top
        // and down the left side. The shadow arc uses the same two corners in reverse order and so
        // completes the ellipse.
        RegionBorder_Arc(C, Box(R), {R.Right, R.Top}, {R.Left, R.Bottom});
    };
    r.Shadow = [Box](vcl::TCanvas* C, const TRect& R) {
        RegionBorder_Arc(C, Box(R), {R.Left, R.Bottom}, {R.Right, R.Top});
    };
    return r;
}

// The shields' curves in R's coordinates.
void Shield_LeftNotch(vcl::TCanvas* C, const TRect& R) {
    const int L = R.Left, T = R.Top, W = R.Width(), H = R.Height();
    // A quarter of an ellipse centred on R's top left corner. For R = {0, 0, 100, 100} the box is
    // {-50, -20, 50, 20}, and the arc runs from (0, 20) to (50, 0), the quarter that lies inside
    // R.
    RegionBorder_Arc(C, {L - W / 2, T - H / 5, L + W / 2, T + H / 5}, {L, T + H / 5}, {L + W / 2, T});
}
void Shield_RightNotch(vcl::TCanvas* C, const TRect& R) {
    const int L = R.Left, T = R.Top, W = R.Width(), H = R.Height();
    // The mirror image, centred on the top right corner: for the same R the box is {50, -20, 150,
    // 20} and the arc runs from (50, 0) to (100, 20). Both notches meet at the middle of the top
    // edge.
    RegionBorder_Arc(C, {L + W / 2, T - H / 5, L + W + W / 2, T + H / 5}, {L + W / 2, T}, {L + W, T + H / 5});
}
// The top edge of both shields: the two notches, left then right.
void Shield_Notches(vcl::TCanvas* C, const TRect& R) {
    Shield_LeftNotch(C, R);
    Shield_RightNotch(C, R);
}
// The box of the round shield's lower curve. For R = {0, 0, 100, 100} it is {0, -80, 100, 100},
// centred on (50, 10), so the curve touches R's bottom at the middle and reaches its sides near
// the outer ends of the notches.
TRect Shield_Bottom(const TRect& R) {
    const int L = R.Left, T = R.Top, W = R.Width(), H = R.Height();
    return {L, T + H / 5 - H, L + W, T + H};
}
void Shield_BottomLeft(vcl::TCanvas* C, const TRect& R) {
    const int L = R.Left, T = R.Top, W = R.Width(), H = R.Height();
    // Counter-clockwise from the left end of the notch down to the bottom middle;
    // Shield_BottomRight continues from that same point, so the two halves join.
    RegionBorder_Arc(C, Shield_Bottom(R), {L, T + H / 5}, {L + W / 2, T + H});
}
void Shield_BottomRight(vcl::TCanvas* C, const TRect& R) {
    const int L = R.Left, T = R.Top, W = R.Width(), H = R.Height();
    RegionBorder_Arc(C, Shield_Bottom(R), {L + W / 2, T + H}, {L + W, T + H / 5});
}
// The right side runs from the tip up to the right end of the notch. (Ending it in the direction of (L, T + H/5),
// straight below the ellipse's centre, would draw the arc the long way round, nearly the whole ellipse.)
void Shield_RightSide(vcl::TCanvas* C, const TRect& R) {
    // The ellipse is centred on R's top left corner with half axes W and 8/7 of H. That factor
    // brings the curve close to the tip: with W = H = 100, H87 is 114 and the curve is at about y
    // = 98.7 for x = 50. Multiplying before dividing matters, as 8 / 7 alone is 1 in integers.
    const int L = R.Left, T = R.Top, W = R.Width(), H = R.Height(), H87 = H * 8 / 7;
    RegionBorder_Arc(C, {L - W, T - H87, L + W, T + H87}, {L + W / 2, T + H}, {L + W, T + H / 5});
}
void Shield_LeftSide(vcl::TCanvas* C, const TRect& R) {
    const int L = R.Left, T = R.Top, W = R.Width(), H = R.Height(), H87 = H * 8 / 7;
    // The same ellipse mirrored, centred on R's top right corner, and drawn downwards from the
    // left notch end to the tip so that it still runs counter-clockwise.
    RegionBorder_Arc(C, {L, T - H87, L + 2 * W, T + H87}, {L, T + H / 5}, {L + W / 2, T + H});
}

// The lower-right part of a rounded rectangle's outline, drawn with a 4-pixel pen.
void RoundRect_ShadowRun(vcl::TCanvas* C, const TRect& R, int RX, int RY) {
    const int L = R.Left, T = R.Top, Rt = R.Right, B = R.Bottom;
    // The width is not put back here; LMDFrameRoundRectRgn saves it beforehand and restores it at
    // its end. Anything drawn after this run and before that point is also 4 pixels wide.
    C->Pen()->SetWidth(4);
    // The run starts halfway round the bottom left corner and ends halfway round the top right
    // one, so the colours change on the diagonal. With {0, 0, 100, 60} and rounding 20, the
    // straight parts are (10, 60) to (90, 60) and (100, 50) to (100, 10).
    RegionBorder_Arc(C, {L, B - RY, L + RX, B}, {L, B}, {L + RX / 2, B});
    RegionBorder_Line(C, {{L + RX / 2, B}, {Rt - RX / 2, B}});
    RegionBorder_Arc(C, {Rt - RX, B - RY, Rt, B}, {Rt - RX / 2, B}, {Rt, B - RY / 2});
    RegionBorder_Line(C, {{Rt, B - RY / 2}, {Rt, T + RY / 2}});
    RegionBorder_Arc(C, {Rt - RX, T, Rt, T + RY}, {Rt, T + RY / 2}, {Rt, T});
}

void RegionBorder_Bubbles(vcl::TCanvas* C, const TRect& R, int Size, int Count, TLMDExtPos Pos, TColor Light,
                          TColor Shadow, TColor Single, TLMDRegionBorderStyle Style) {
    // Each bubble is drawn before its square is excluded, since the other order would clip the
    // bubble itself. Where squares overlap, the earlier bubble stays on top. The exclusion happens
    // for rbNone too and is not undone here.
    for (const TRect& c : LMDThinkBubbleCircles(R, Size, Count, Pos)) {
        LMDFrameEllipticRgn(C, c, Light, Shadow, Single, Style);
        gdi::ExcludeClipRect(C->Handle(), c.Left, c.Top, c.Right, c.Bottom);
    }
}

// Keeps a DC's clipping region and puts it back (only the clipping: the canvas owns the selected objects).
class RegionBorder_ClipKeeper {
public:
    // GetClipRgn returns 1 only when the DC has a clipping region and has been copied into saved_.
    // Otherwise had_ is false and the destructor selects nullptr, which removes clipping
    // altogether.
    explicit RegionBorder_ClipKeeper(gdi::HDC Dc) : dc_(Dc) { had_ = gdi::GetClipRgn(dc_, &saved_) == 1; }
    ~RegionBorder_ClipKeeper() { gdi::SelectClipRgn(dc_, had_ ? &saved_ : nullptr); }
    // A copy would put the clipping back a second time, at whatever later moment it was destroyed.
    RegionBorder_ClipKeeper(const RegionBorder_ClipKeeper&) = delete;
    RegionBorder_ClipKeeper& operator=(const RegionBorder_ClipKeeper&) = delete;

private:
    // Not owned; the DC must stay valid until the keeper is destroyed.
    gdi::HDC dc_;
    gdi::Region saved_;
    bool had_ = false;
};

} // namespace

// The light run goes from the top right over the top left to the bottom left, and the shadow run
// goes back along the other two sides. They share both end corners, so the outline has no gaps.
void LMDFrameRectRgn(vcl::TCanvas* Canvas, TRect R, TColor Light, TColor Shadow, TColor Single,
                     TLMDRegionBorderStyle Style) {
    RegionBorder_Runs r;
    r.Single = [](vcl::TCanvas* C, const TRect& R) { C->Rectangle(R); };
    r.Light = [](vcl::TCanvas* C, const TRect& R) {
        RegionBorder_Line(C, {{R.Right, R.Top}, {R.Left, R.Top}, {R.Left, R.Bottom}});
    };
    r.Shadow = [](vcl::TCanvas* C, const TRect& R) {
        RegionBorder_Line(C, {{R.Left, R.Bottom}, {R.Right, R.Bottom}, {R.Right, R.Top}});
    };
    RegionBorder_Draw(Canvas, R, Light, Shadow, Single, Style, r);
}

void LMDFrameRoundRectRgn(vcl::TCanvas* Canvas, TRect R, TColor Light, TColor Shadow, TColor Single,
                          TLMDRegionBorderStyle Style, int RoundX, int RoundY) {
    // The style handling is written out here instead of going through RegionBorder_Draw, because
    // the shadow run changes the pen width and the inner outline has an uneven inset. A change to
    // what a style means has to be made in both places.
    if (Style == rbLowered || Style == rbSingleLowered || Style == rbLoweredpsb) std::swap(Light, Shadow);
    const vcl::TBrushStyle oldBrush = Canvas->Brush()->Style();
    const int oldWidth = Canvas->Pen()->Width();
    Canvas->Brush()->SetStyle(vcl::bsClear);
    auto outline = [&](const TRect& r) { Canvas->RoundRect(r.Left, r.Top, r.Right, r.Bottom, RoundX, RoundY); };
    // The light colour draws the complete outline at the caller's pen width, and the wide shadow
    // run then covers its lower right part. In the other order the light outline would cut through
    // the shadow.
    auto twoTone = [&](const TRect& r, TColor light, TColor shadow) {
        RegionBorder_Pen(Canvas, light);
        outline(r);
        RegionBorder_Pen(Canvas, shadow);
        RoundRect_ShadowRun(Canvas, r, RoundX, RoundY);
    };
    switch (Style) {
    case rbNone: break;
    case rbRaised:
    case rbLowered: twoTone(R, Light, Shadow); break;
    case rbSingle:
        RegionBorder_Pen(Canvas, Single);
        outline(R);
        break;
    case rbSingleRaised:
    case rbSingleLowered:
        RegionBorder_Pen(Canvas, Single);
        outline(R);
        // The inset is 1 at the top left but 3 at the bottom right, because the 4-pixel pen
        // spreads about 2 pixels outside its line. {0, 0, 100, 60} becomes {1, 1, 97, 57}, which
        // keeps most of the single outline visible.
        twoTone({R.Left + 1, R.Top + 1, R.Right - 3, R.Bottom - 3}, Light, Shadow);
        break;
    case rbRaisedpsb:
    case rbLoweredpsb:
        twoTone(R, Light, Single);
        RegionBorder_Pen(Canvas, Shadow);
        // Both runs are 4 pixels wide and only 1 pixel apart, so this one covers most of the first
        // and leaves a thin outer edge in the Single colour.
        RoundRect_ShadowRun(Canvas, RegionBorder_Shrink(R, 1), RoundX, RoundY);
        break;
    }
    // The wide pen of the shadow run is not left behind for the caller's next line.
    Canvas->Pen()->SetWidth(oldWidth);
    Canvas->Brush()->SetStyle(oldBrush);
}

void LMDFrameEllipticRgn(vcl::TCanvas* Canvas, TRect R, TColor Light, TColor Shadow, TColor Single,
                         TLMDRegionBorderStyle Style) {
    RegionBorder_Draw(Canvas, R, Light, Shadow, Single, Style,
                      RegionBorder_EllipseRuns([](const TRect& r) { return r; }));
}

void LMDFrameHalfRoundRgn(vcl::TCanvas* Canvas, TRect R, TColor Light, TColor Shadow, TColor Single,
                          TLMDRegionBorderStyle Style) {
    // The box is extended upwards by R's own height, which puts the ellipse's centre on R's top
    // edge. {0, 0, 100, 50} gives {0, -50, 100, 50}: the lower half fills R and the upper half
    // falls above it.
    RegionBorder_Draw(Canvas, R, Light, Shadow, Single, Style, RegionBorder_EllipseRuns([](const TRect& r) {
                          return TRect{r.Left, 2 * r.Top - r.Bottom, r.Right, r.Bottom};
                      }));
}

void LMDFrameDiamondRgn(vcl::TCanvas* Canvas, TRect R, TColor Light, TColor Shadow, TColor Single,
                        TLMDRegionBorderStyle Style) {
    RegionBorder_Runs r;
    r.Single = RegionBorder_Polygon(rsDiamond);
    // Light and shadow share vertices 1 and 3 and so close the outline. The psb styles do not
    // repeat the shadow run: Again takes the edges 2-3 and 3-0.
    r.Light = RegionBorder_Path(rsDiamond, {3, 0, 1});
    r.Shadow = RegionBorder_Path(rsDiamond, {1, 2, 3});
    r.Again = RegionBorder_Path(rsDiamond, {2, 3, 0});
    RegionBorder_Draw(Canvas, R, Light, Shadow, Single, Style, r);
}

void LMDFrameStarRgn(vcl::TCanvas* Canvas, TRect R, TColor Light, TColor Shadow, TColor Single,
                     TLMDRegionBorderStyle Style) {
    RegionBorder_Runs r;
    r.Single = RegionBorder_Polygon(rsStar);
    // The ten edges are divided five and five, each appearing exactly once. They alternate along
    // most of the outline, hence segments instead of paths.
    r.Light = RegionBorder_Segments(rsStar, {{1, 2}, {3, 4}, {6, 7}, {8, 9}, {9, 0}});
    r.Shadow = RegionBorder_Segments(rsStar, {{0, 1}, {2, 3}, {4, 5}, {5, 6}, {7, 8}});
    // These are deeper insets than the default of 1: for {0, 0, 100, 100} the two-tone outline of
    // the single styles uses {2, 2, 98, 98} and the second psb run {3, 3, 97, 97}.
    r.K = 2;
    r.KPsb = 3;
    RegionBorder_Draw(Canvas, R, Light, Shadow, Single, Style, r);
}

void LMDFrameOctagonRgn(vcl::TCanvas* Canvas, TRect R, TColor Light, TColor Shadow, TColor Single,
                        TLMDRegionBorderStyle Style) {
    RegionBorder_Runs r;
    r.Single = RegionBorder_Polygon(rsOctagon);
    // Four edges each; vertices 3 and 7 belong to both runs, so the outline closes. Again is left
    // empty, and the psb styles repeat the shadow run.
    r.Light = RegionBorder_Path(rsOctagon, {7, 0, 1, 2, 3});
    r.Shadow = RegionBorder_Path(rsOctagon, {3, 4, 5, 6, 7});
    RegionBorder_Draw(Canvas, R, Light, Shadow, Single, Style, r);
}

void LMDFrameCombRgn(vcl::TCanvas* Canvas, TRect R, TColor Light, TColor Shadow, TColor Single,
                     TLMDRegionBorderStyle Style) {
    RegionBorder_Runs r;
    r.Single = RegionBorder_Polygon(rsComb);
    // Three edges each, with vertices 2 and 5 in both runs to close the outline.
    r.Light = RegionBorder_Path(rsComb, {5, 0, 1, 2});
    r.Shadow = RegionBorder_Path(rsComb, {2, 3, 4, 5});
    RegionBorder_Draw(Canvas, R, Light, Shadow, Single, Style, r);
}

void LMDFrameRoundShieldRgn(vcl::TCanvas* Canvas, TRect R, TColor Light, TColor Shadow, TColor Single,
                            TLMDRegionBorderStyle Style) {
    RegionBorder_Runs r;
    r.Single = [](vcl::TCanvas* C, const TRect& R) {
        const int L = R.Left, T = R.Top, W = R.Width(), H = R.Height();
        // One arc covers the whole lower curve, counter-clockwise from the left notch end through
        // the bottom to the right one; the notches then close the top.
        RegionBorder_Arc(C, Shield_Bottom(R), {L, T + H / 5}, {L + W, T + H / 5});
        Shield_Notches(C, R);
    };
    r.Light = Shield_Notches;
    r.Shadow = [](vcl::TCanvas* C, const TRect& R) {
        Shield_BottomLeft(C, R);
        Shield_BottomRight(C, R);
    };
    // The second psb run follows only the right half of the shield, top notch included, while the
    // shadow run covers the whole lower curve.
    r.Again = [](vcl::TCanvas* C, const TRect& R) {
        Shield_RightNotch(C, R);
        Shield_BottomRight(C, R);
    };
    RegionBorder_Draw(Canvas, R, Light, Shadow, Single, Style, r);
}

void LMDFrameSharpShieldRgn(vcl::TCanvas* Canvas, TRect R, TColor Light, TColor Shadow, TColor Single,
                            TLMDRegionBorderStyle Style) {
    RegionBorder_Runs r;
    r.Single = [](vcl::TCanvas* C, const TRect& R) {
        // The two sides meet at the tip in the bottom middle, and the notches join their upper
        // ends.
        Shield_RightSide(C, R);
        Shield_LeftSide(C, R);
        Shield_Notches(C, R);
    };
    r.Light = Shield_Notches;
    r.Shadow = [](vcl::TCanvas* C, const TRect& R) {
        Shield_LeftSide(C, R);
        Shield_RightSide(C, R);
    };
    // As with the round shield, only the right half is drawn again, here with the
    // straight-to-the-tip side in place of the round one.
    r.Again = [](vcl::TCanvas* C, const TRect& R) {
        Shield_RightSide(C, R);
        Shield_RightNotch(C, R);
    };
    RegionBorder_Draw(Canvas, R, Light, Shadow, Single, Style, r);
}

void LMDFrameThinkBubbleRgn(vcl::TCanvas* Canvas, TRect R, int Size, int Count, TLMDExtPos Pos, TColor Light,
                            TColor Shadow, TColor Single, TLMDRegionBorderStyle Style) {
    // The bubbles must come first: their squares are then cut out of the clipping region, so the
    // body's outline breaks off where a bubble overlaps it. Size and Pos must be the same in both
    // calls for the bubbles to fit the shrunken body.
    RegionBorder_Bubbles(Canvas, R, Size, Count, Pos, Light, Shadow, Single, Style);
    LMDFrameRectRgn(Canvas, LMDShrinkForExt(R, Size, Pos), Light, Shadow, Single, Style);
}

void LMDFrameRoundThinkBubbleRgn(vcl::TCanvas* Canvas, TRect R, int Size, int Count, TLMDExtPos Pos, int RoundX,
                                 int RoundY, TColor Light, TColor Shadow, TColor Single, TLMDRegionBorderStyle Style) {
    RegionBorder_Bubbles(Canvas, R, Size, Count, Pos, Light, Shadow, Single, Style);
    LMDFrameRoundRectRgn(Canvas, LMDShrinkForExt(R, Size, Pos), Light, Shadow, Single, Style, RoundX, RoundY);
}

void LMDFrameEllipticThinkBubbleRgn(vcl::TCanvas* Canvas, TRect R, int Size, int Count, TLMDExtPos Pos, TColor Light,
                                    TColor Shadow, TColor Single, TLMDRegionBorderStyle Style) {
    RegionBorder_Bubbles(Canvas, R, Size, Count, Pos, Light, Shadow, Single, Style);
    LMDFrameEllipticRgn(Canvas, LMDShrinkForExt(R, Size, Pos), Light, Shadow, Single, Style);
}

// ---- TLMDRegion's painting -------------------------------------------------------------------------------------

void TLMDRegion::Region_PaintNose(vcl::TCanvas* Canvas, const TRect& R, bool Round) {
    // The nose is a tenth of the width, so 200 pixels give 20, and a width below 10 gives a nose
    // of size 0.
    const int S = R.Width() / 10;
    const bool side =
        extPos_ == epLeftTop || extPos_ == epRightTop || extPos_ == epRightBottom || extPos_ == epLeftBottom;
    // The base of a nose on the left or right side is offset vertically, so RoundY applies there
    // and RoundX at the top and bottom. A corner's curve takes up half the rounding: with 20 it
    // ends after 10 pixels, and the base starts beyond it.
    const TLMDNose n = LMDNoseTriangle(R, S, Round ? (side ? roundY_ : roundX_) : 5, extPos_);
    const int grow = Round ? 4 : 2;
    // The base lies along one side of the body, so its bounding box would have no thickness
    // without the margin and would exclude nothing. A base from (20, 25) to (20, 45) with grow = 2
    // gives {18, 23, 22, 47}. The rounded body needs the larger margin for its 4-pixel shadow run.
    const TRect gap{std::min(n.BaseStart.X, n.BaseEnd.X) - grow, std::min(n.BaseStart.Y, n.BaseEnd.Y) - grow,
                    std::max(n.BaseStart.X, n.BaseEnd.X) + grow, std::max(n.BaseStart.Y, n.BaseEnd.Y) + grow};
    gdi::HDC dc = Canvas->Handle();
    // Must be created before the exclusion, so that it saves the uncut clipping; its destructor
    // closes the gap again once the body has been framed.
    RegionBorder_ClipKeeper keep(dc);
    gdi::ExcludeClipRect(dc, gap.Left, gap.Top, gap.Right, gap.Bottom);
    const TLMDRegionBorder& b = *border_;
    if (Round)
        LMDFrameRoundRectRgn(Canvas, n.Body, b.LightColor(), b.ShadowColor(), b.SingleColor(), b.Style(), roundX_,
                             roundY_);
    else
        LMDFrameRectRgn(Canvas, n.Body, b.LightColor(), b.ShadowColor(), b.SingleColor(), b.Style());
}

// The rectangle is ignored because the points are used as canvas coordinates just as they are, so
// a rectangle reduced for the shadow does not move this outline.
void TLMDRegion::Region_PaintPointList(vcl::TCanvas* Canvas, const TRect& /*R*/) {
    const int n = points_.Count();
    const TLMDRegionBorderStyle style = border_->Style();
    // An empty list has no point 0 to start from.
    if (n < 1 || style == rbNone) return;
    TColor light = border_->LightColor(), shadow = border_->ShadowColor();
    if (style == rbLowered || style == rbSingleLowered || style == rbLoweredpsb) std::swap(light, shadow);
    // With both colours equal, the choice by direction below has no effect. The remaining styles
    // draw one two-tone line and do not use the Single colour.
    if (style == rbSingle) light = shadow = border_->SingleColor();
    TPoint prev = points_.GetPoint(0);
    Canvas->Pen()->SetColor(light);
    Canvas->MoveTo(prev.X, prev.Y);
    // The loop runs one step past the last point, to return to point 0 and close the outline. That
    // closing edge makes no choice of its own and keeps the colour of the edge before it.
    for (int i = 1; i <= n; ++i) {
        const TPoint p = points_.GetPoint(i == n ? 0 : i);
        if (i < n) {
            // The vertical direction first, then the horizontal one, which wins when both change.
            if (p.Y > prev.Y)
                Canvas->Pen()->SetColor(shadow);
            else if (p.Y < prev.Y)
                Canvas->Pen()->SetColor(light);
            // From (0, 0) to (10, 10) the growing Y picks shadow and the growing X then picks
            // light, so the edge is light. A repeated point changes neither and leaves the pen as
            // it is.
            if (p.X < prev.X)
                Canvas->Pen()->SetColor(shadow);
            else if (p.X > prev.X)
                Canvas->Pen()->SetColor(light);
        }
        Canvas->LineTo(p.X, p.Y);
        prev = p;
    }
}

void TLMDRegion::PaintRegionShape(vcl::TCanvas* Canvas, TRect R) {
    const int oldWidth = Canvas->Pen()->Width();
    Canvas->Brush()->SetStyle(vcl::bsClear);
    // The frame painters take their width from the pen, so this sets the thickness of the borders;
    // the caller's width had to be read first.
    Canvas->Pen()->SetWidth(2);
    // DrawShadow takes R by reference and reduces it by the depth, so it has to run before W is
    // computed and before a border is drawn. Otherwise the border would frame the area the shadow
    // occupies.
    DrawShadow(Canvas, R);
    // The bubbles and the nose gap cut the clipping region while the border is drawn; the caller's drawing
    // afterwards is clipped as before.
    std::optional<RegionBorder_ClipKeeper> keep(std::in_place, Canvas->Handle());
    const TLMDRegionBorder& b = *border_;
    const TColor li = b.LightColor(), sh = b.ShadowColor(), si = b.SingleColor();
    const TLMDRegionBorderStyle st = b.Style();
    // Taken from the reduced rectangle: 120 pixels less a shadow depth of 6 leave 114, and the
    // bubble size W / 6 becomes 19.
    const int W = R.Width();
    switch (shape_) {
    case rsRect: LMDFrameRectRgn(Canvas, R, li, sh, si, st); break;
    case rsRoundRect: LMDFrameRoundRectRgn(Canvas, R, li, sh, si, st, roundX_, roundY_); break;
    case rsNoseRect: Region_PaintNose(Canvas, R, false); break;
    case rsRoundNoseRect: Region_PaintNose(Canvas, R, true); break;
    case rsElliptic: LMDFrameEllipticRgn(Canvas, R, li, sh, si, st); break;
    case rsStar: LMDFrameStarRgn(Canvas, R, li, sh, si, st); break;
    case rsRoundShield: LMDFrameRoundShieldRgn(Canvas, R, li, sh, si, st); break;
    case rsSharpShield: LMDFrameSharpShieldRgn(Canvas, R, li, sh, si, st); break;
    case rsDiamond: LMDFrameDiamondRgn(Canvas, R, li, sh, si, st); break;
    case rsOctagon: LMDFrameOctagonRgn(Canvas, R, li, sh, si, st); break;
    case rsComb: LMDFrameCombRgn(Canvas, R, li, sh, si, st); break;
    case rsHalfRound: LMDFrameHalfRoundRgn(Canvas, R, li, sh, si, st); break;
    case rsThinkBubble: LMDFrameThinkBubbleRgn(Canvas, R, W / 6, bubbleCount_, extPos_, li, sh, si, st); break;
    case rsRoundThinkBubble:
        LMDFrameRoundThinkBubbleRgn(Canvas, R, W / 6, bubbleCount_, extPos_, roundX_, roundY_, li, sh, si, st);
        break;
    case rsEllipticThinkBubble:
        LMDFrameEllipticThinkBubbleRgn(Canvas, R, W / 6, bubbleCount_, extPos_, li, sh, si, st);
        break;
    case rsPointList: Region_PaintPointList(Canvas, R); break;
    // These shapes have no outline to follow here, so their painting ends with the shadow.
    case rsBitmap:
    case rsUserRegion: break;
    }
    // Releasing the keeper here puts the clipping back before the pen and brush are reset; if a
    // painter throws, the optional's destructor does it instead.
    keep.reset();
    Canvas->Brush()->SetStyle(vcl::bsClear);
    // Mode and style are set to fixed values, not to what the caller had, and the pen keeps the
    // last border colour. A caller that needs other settings must apply them again.
    Canvas->Pen()->SetMode(vcl::pmCopy);
    Canvas->Pen()->SetStyle(vcl::psSolid);
    Canvas->Pen()->SetWidth(oldWidth);
}
