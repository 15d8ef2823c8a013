// The region shapes and their borders: vertex, nose and bubble geometry, points inside and outside every shape, the
// shadow, the point list and the stored mask data, and pictures of every shape with its border and shadow.
#include "LibraryDrawing.h"

#include "controls/LMDApplication.h"
#include "controls/LMDRegion.h"
#include "platform/gdi/Dc.h"
#include "platform/gdi/testing/Png.h"
#include "platform/rtl/Classes.h"
#include "platform/vcl/Streaming.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>

using namespace gdi;
using controls_test::Paper;

namespace {

// Saves the bitmap with every pixel as Scale x Scale pixels.
void Region_SavePng(const Bitmap& Bmp, const char* Name, int Scale) {
    // The loops walk the enlarged picture and read back from the source: with Scale 2, the target
    // columns 0 and 1 both take source column 0 by integer division, so no target pixel is left
    // unset.
    Bitmap big(Bmp.Width() * Scale, Bmp.Height() * Scale, 32);
    for (int y = 0; y < big.Height(); ++y)
        for (int x = 0; x < big.Width(); ++x) big.SetPixel(x, y, Bmp.GetPixel(x / Scale, y / Scale));
    gdi::testing::SaveTestPng(big, Name);
}

// Hands out a copy of what CreateRegion made, or null when the shape produced nothing. Because it
// is a copy, a test may move it with Offset, and Rgn still holds its own region for a later
// SetRegion or PaintRegionShape.
std::unique_ptr<Region> Region_Built(TLMDRegion& Rgn, const TRect& R) {
    Rgn.CreateRegion(R);
    return Rgn.NewRegion() ? std::make_unique<Region>(*Rgn.NewRegion()) : nullptr;
}

} // namespace

// The lists are compared in order as well as in value, so the direction matters: the star runs
// clockwise from its top point, while the diamond, octagon and comb go to the left first. The
// octagon cuts a third off each side, 90 / 3 = 30 across and 60 / 3 = 20 down. A shape that is no
// polygon, such as rsRect, yields an empty list.
TEST(LMDRegionGeometry, PolygonVerticesFollowTheRectangle) {
    struct Case {
        TLMDRegionShape shape;
        TRect r;
        std::vector<TPoint> expected;
    } cases[] = {
        {rsStar,
         {0, 0, 100, 100},
         {{50, 0}, {65, 38}, {100, 38}, {70, 60}, {85, 100}, {50, 75}, {15, 100}, {30, 60}, {0, 38}, {35, 38}}},
        {rsDiamond, {10, 20, 110, 80}, {{60, 20}, {10, 50}, {60, 80}, {110, 50}}},
        {rsOctagon, {0, 0, 90, 60}, {{60, 0}, {30, 0}, {0, 20}, {0, 40}, {30, 60}, {60, 60}, {90, 40}, {90, 20}}},
        {rsComb, {0, 0, 100, 100}, {{50, 0}, {0, 25}, {0, 75}, {50, 100}, {100, 75}, {100, 25}}},
        // Halves go to the even neighbour: 0.65 * 10 = 6.5 -> 6, 0.15 * 10 = 1.5 -> 2.
        {rsStar, {0, 0, 10, 10}, {{5, 0}, {6, 4}, {10, 4}, {7, 6}, {8, 10}, {5, 8}, {2, 10}, {3, 6}, {0, 4}, {4, 4}}},
        {rsRect, {0, 0, 10, 10}, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(LMDRegionVertices(c.shape, c.r), c.expected) << c.shape;
}

// The nose takes 10 pixels off the two sides of R that meet at its tip, and the body is what
// remains. Both names of a corner, such as epLeftTop and epTopLeft, must give the same tip and the
// same body.
TEST(LMDRegionGeometry, NoseTipStaysAtTheCornerOfTheRectangle) {
    const TRect R{0, 0, 100, 60};
    struct Case {
        TLMDExtPos pos;
        TPoint tip;
        TRect body;
    } cases[] = {
        {epLeftTop, {0, 0}, {10, 10, 100, 60}},     {epTopLeft, {0, 0}, {10, 10, 100, 60}},
        {epTopRight, {100, 0}, {0, 10, 90, 60}},    {epRightTop, {100, 0}, {0, 10, 90, 60}},
        {epRightBottom, {100, 60}, {0, 0, 90, 50}}, {epBottomRight, {100, 60}, {0, 0, 90, 50}},
        {epBottomLeft, {0, 60}, {10, 0, 100, 50}},  {epLeftBottom, {0, 60}, {10, 0, 100, 50}},
    };
    for (const Case& c : cases) {
        const TLMDNose n = LMDNoseTriangle(R, 10, 5, c.pos);
        EXPECT_EQ(n.Tip, c.tip) << c.pos;
        EXPECT_EQ(n.Body, c.body) << c.pos;
        // The base is round(sqrt(2 * 10 * 10)) = 14 long and lies on the body's side.
        EXPECT_EQ(std::abs(n.BaseEnd.X - n.BaseStart.X) + std::abs(n.BaseEnd.Y - n.BaseStart.Y), 14) << c.pos;
    }
    // For epLeftTop the base lies on the body's left edge, x = 10. It starts the given 5 pixels
    // below the body's top, 10 + 5 = 15, and ends 14 further down, at 29.
    const TLMDNose n = LMDNoseTriangle(R, 10, 5, epLeftTop);
    EXPECT_EQ(n.BaseStart, (TPoint{10, 15}));
    EXPECT_EQ(n.BaseEnd, (TPoint{10, 29}));
}

TEST(LMDRegionGeometry, BubblesRunFromTheCornerToTheBodyGrowing) {
    const TRect R{0, 0, 120, 120};
    // The 4 asks for four circles strictly between 0 and 90 degrees, which makes the step 90 / 5 =
    // 18. The circles at 0, 90 and 108 degrees come on top of these.
    const std::vector<TRect> c = LMDThinkBubbleCircles(R, 20, 4, epLeftTop);
    // A wrong count has to end the test here, as the lines below index up to c[5].
    ASSERT_EQ(c.size(), 7u);              // 0, 18, 36, 54, 72, 90 and 108 degrees
    EXPECT_EQ(c[0], (TRect{0, 0, 0, 0})); // at R's corner, empty
    EXPECT_EQ((TPoint{(c[5].Left + c[5].Right) / 2, (c[5].Top + c[5].Bottom) / 2}),
              (TPoint{20, 20})); // 90 degrees: the body's corner
    // Equal widths are allowed, since diameters are rounded to whole pixels and two neighbours may
    // round to the same one.
    for (size_t k = 1; k < c.size(); ++k) EXPECT_GE(c[k].Width(), c[k - 1].Width());
    // 18 degrees: (20 - round(20 cos 18), 0 + round(20 sin 18)) = (1, 6), diameter round(1 * 20 * 2pi / 64) = 2.
    EXPECT_EQ(c[1], (TRect{0, 5, 2, 7}));
    // A count of zero gives no circles at all, not even the ones at the two ends.
    EXPECT_TRUE(LMDThinkBubbleCircles(R, 20, 0, epLeftTop).empty());
}

// Regions leave out their right and bottom edges: in a rectangle of 100, (0, 0) belongs to rsRect
// but (100, 50) does not, and (100, 100) is outside every shape listed. The other points sit close
// to what sets a shape apart, such as a cut corner or the strip beside a nose.
TEST(LMDRegionShapes, EveryShapeHoldsItsInsideAndNotItsOutside) {
    const TRect R{0, 0, 100, 100};
    struct Case {
        TLMDRegionShape shape;
        TPoint in, out;
    } cases[] = {
        {rsRect, {0, 0}, {100, 50}},
        {rsRoundRect, {50, 1}, {1, 1}},
        {rsNoseRect, {7, 15}, {5, 50}}, // the nose beside the body's corner; the strip below it
        {rsRoundNoseRect, {8, 30}, {5, 60}},
        {rsElliptic, {50, 50}, {5, 5}},
        {rsStar, {50, 50}, {50, 90}},      // between the two lower points
        {rsRoundShield, {50, 95}, {2, 2}}, // the top-left notch is cut
        {rsSharpShield, {50, 90}, {5, 95}},
        {rsDiamond, {50, 50}, {10, 10}},
        {rsOctagon, {50, 50}, {3, 3}},
        {rsComb, {50, 50}, {5, 5}},
        {rsHalfRound, {50, 5}, {5, 95}},
        {rsThinkBubble, {50, 50}, {16, 3}},
        {rsRoundThinkBubble, {50, 50}, {16, 3}},
        {rsEllipticThinkBubble, {60, 60}, {20, 95}},
    };
    for (const Case& c : cases) {
        // A new object for each case, so that no setting or region of the previous shape carries
        // over.
        TLMDRegion rgn;
        rgn.SetShape(c.shape);
        auto r = Region_Built(rgn, R);
        // The region is dereferenced next, so a shape without one ends the whole test and the
        // remaining shapes are not tried.
        ASSERT_TRUE(r) << c.shape;
        EXPECT_TRUE(r->Contains(c.in.X, c.in.Y)) << c.shape << " at " << c.in.X << "," << c.in.Y;
        EXPECT_FALSE(r->Contains(c.out.X, c.out.Y)) << c.shape << " at " << c.out.X << "," << c.out.Y;
        EXPECT_FALSE(r->Contains(100, 100)) << c.shape;
        // Within R; the half round is the lower half of an ellipse centred on R's top edge, whose upper half a
        // window cuts away.
        if (c.shape != rsHalfRound) {
            const TRect box = r->Box();
            EXPECT_TRUE(box.Left >= 0 && box.Top >= 0 && box.Right <= 100 && box.Bottom <= 100) << c.shape;
        }
    }
}

// Both rectangles are 80 by 100, the second one pixel up and to the left, with negative
// coordinates. Moving the first region by the same pixel must give exactly the second, which fails
// if any part of a shield is placed from the origin instead of from the rectangle.
TEST(LMDRegionShapes, ShieldsAreBuiltWhereTheRectangleIs) {
    for (TLMDRegionShape shape : {rsRoundShield, rsSharpShield}) {
        TLMDRegion rgn;
        rgn.SetShape(shape);
        auto atOrigin = Region_Built(rgn, {0, 0, 80, 100});
        auto moved = Region_Built(rgn, {-1, -1, 79, 99});
        ASSERT_TRUE(atOrigin && moved);
        atOrigin->Offset(-1, -1);
        EXPECT_TRUE(*atOrigin == *moved) << shape;
    }
}

// These three shapes take their outline from mask data, a user polygon or the point list, not from
// the rectangle. With none of that supplied, CreateRegion leaves NewRegion null, so callers have
// to check it before use.
TEST(LMDRegionShapes, ShapesWithoutDataLeaveNoRegion) {
    for (TLMDRegionShape shape : {rsBitmap, rsUserRegion, rsPointList}) {
        TLMDRegion rgn;
        rgn.SetShape(shape);
        EXPECT_FALSE(Region_Built(rgn, {0, 0, 50, 50})) << shape;
    }
}

TEST(LMDRegionShapes, ShadowShrinksTheShapeAndSetRegionAddsItsMovedCopy) {
    TLMDRegion rgn;
    rgn.SetShape(rsRect);
    rgn.Shadow()->SetStyle(hssSolid);
    auto r = Region_Built(rgn, {0, 0, 100, 80});
    ASSERT_TRUE(r);
    // The shadow's depth is 6 unless set, and room for it is taken from the right and the bottom:
    // 100 - 6 = 94 and 80 - 6 = 74.
    EXPECT_EQ(r->Box(), (TRect{0, 0, 94, 74}));
    rgn.SetRegion();
    ASSERT_TRUE(rgn.RegionInUse());
    // The copy moved by (6, 6) covers 6 to 100 across and 6 to 80 down, so together with the shape
    // the box is the full rectangle again. Two corners stay empty: (97, 2) is right of 94 and
    // above 6, whereas (97, 10) falls in the copy.
    EXPECT_EQ(rgn.RegionInUse()->Box(), (TRect{0, 0, 100, 80}));
    EXPECT_FALSE(rgn.RegionInUse()->Contains(97, 2)); // right of the shape, above its shadow
    EXPECT_TRUE(rgn.RegionInUse()->Contains(97, 10));
    rgn.FreeRegion();
    EXPECT_FALSE(rgn.RegionInUse());
}

TEST(LMDRegionShapes, UserPolygonAndPointListUseEveryPoint) {
    const TPoint five[] = {{0, 0}, {60, 0}, {60, 30}, {30, 60}, {0, 30}};
    TLMDRegion rgn;
    rgn.SetShape(rsUserRegion);
    rgn.SetUserPolygonRgn(five, 5);
    // Setting a user polygon fills the point list too.
    EXPECT_EQ(rgn.Points().Count(), 5);
    auto r = Region_Built(rgn, {0, 0, 100, 100});
    ASSERT_TRUE(r);
    // The edges around the tip (30, 60) are x + y = 90 on the right and y = x + 30 on the left.
    // The point (30, 50) sums to 80 and is inside; it would be outside if the fourth point were
    // dropped, as the outline would then end at y = 30. At x = 5 the left edge is at y = 35, so
    // (5, 55) is outside, and (58, 58) sums to 116.
    EXPECT_TRUE(r->Contains(30, 50)); // inside the fourth point's tip
    EXPECT_FALSE(r->Contains(5, 55)); // cut off by the last edge
    EXPECT_FALSE(r->Contains(58, 58));

    TLMDRegion list;
    list.SetShape(rsPointList);
    for (const TPoint& p : five) list.Points().AddPoint(p);
    auto l = Region_Built(list, {0, 0, 100, 100});
    ASSERT_TRUE(l);
    // The same points must give the same region whether they arrive as a user polygon or one by
    // one through the list.
    EXPECT_TRUE(*l == *r);
}

TEST(LMDRegionPointList, KeepsNegativeAndLargeCoordinatesWhole) {
    TLMDPointList list;
    int changes = 0;
    list.OnChange = [&] { ++changes; };
    list.AddPoint({12, -7});
    // 40000 is more than a signed 16-bit number holds and -7 needs a sign, so both coming back
    // intact means that a coordinate is kept in more than 16 bits.
    list.AddPoint({-1, 40000});
    EXPECT_EQ(list.GetPoint(0), (TPoint{12, -7})); // a negative Y keeps its X
    EXPECT_EQ(list.GetPoint(1), (TPoint{-1, 40000}));
    TPoint untouched{3, 4};
    // An index past the end leaves the caller's variable as it was, so a caller must give it a
    // value beforehand.
    list.GetPoint(5, untouched);
    EXPECT_EQ(untouched, (TPoint{3, 4}));
    list.PutPoint(9, {1, 1}); // past the last: ignored, no notice
    EXPECT_EQ(changes, 2);
    // Between BeginUpdate and EndUpdate the deletion is done but not announced; EndUpdate(true)
    // then sends the notice, taking the count from 2 to 3.
    list.BeginUpdate();
    list.DeletePoint(0);
    EXPECT_EQ(changes, 2);
    list.EndUpdate(true);
    EXPECT_EQ(changes, 3);
    TLMDPointList copy;
    // Clone writes into its argument, which receives the one point left after the deletion.
    list.Clone(copy);
    EXPECT_EQ(copy.Count(), 1);
}

TEST(LMDRegionSettings, ShadowSummaryAndAssign) {
    TLMDShadow s;
    EXPECT_EQ(s.GetSetStr(), "{solid, 6}");
    s.SetStyle(hssTracing);
    s.SetDepth(3);
    EXPECT_EQ(s.GetSetStr(), "{tracing, 3}");
    // The region's shadow starts out disabled, unlike the plain one, which starts as solid with
    // depth 6. Assigning a plain shadow brings over its style and depth, and that alone switches
    // the region's shadow on.
    TLMDRgnShadow r;
    EXPECT_EQ(r.GetSetStr(), "{Disabled}");
    r.Assign(&s);
    EXPECT_EQ(r.GetSetStr(), "{tracing, 3}");

    TLMDBorderRegion a, b;
    a.SetShape(rsStar);
    a.SetRound(0, 7);
    a.Border()->SetStyle(rbRaisedpsb);
    a.Shadow()->SetStyle(hssSolid);
    // Assign copies the shape, rounding, border and shadow, yet listeners must hear of it once and
    // not once per setting.
    int notices = 0;
    b.OnChange = [&](vcl::TObject*) { ++notices; };
    b.Assign(&a);
    EXPECT_EQ(b.Shape(), rsStar);
    EXPECT_EQ(b.RoundX(), 7);
    EXPECT_EQ(b.Border()->Style(), rbRaisedpsb);
    EXPECT_EQ(b.Shadow()->Style(), hssSolid);
    EXPECT_EQ(notices, 1);
}

TEST(LMDRegionSettings, MaskAndPointListSurviveTheComponentStream) {
    TLMDBorderRegion a;
    a.SetShape(rsPointList);
    a.Points().AddPoint({1, 2});
    a.Points().AddPoint({50, -3});
    a.Points().AddPoint({-20, 40});
    // The mask is stored although the shape is rsPointList, which does not use it: the stream has
    // to carry it whatever the current shape is.
    a.Mask()->SetRegionData(Region(TRect{2, 3, 9, 7}).Data());

    rtl::TMemoryStream stream;
    {
        vcl::TWriter w(stream);
        w.WriteProperties(&a);
        // The reading loop below runs until EndOfList, so the properties need this marker after
        // them.
        w.WriteListEnd();
    }
    // Writing leaves the position at the end of the stream, where the reader would find nothing.
    stream.SetPosition(0);
    TLMDBorderRegion b;
    {
        vcl::TReader r(stream);
        while (!r.EndOfList()) r.ReadProperty(&b);
    }
    ASSERT_EQ(b.Points().Count(), 3);
    EXPECT_EQ(b.Points().GetPoint(1), (TPoint{50, -3}));
    EXPECT_EQ(b.Points().GetPoint(2), (TPoint{-20, 40}));
    EXPECT_EQ(b.Mask()->RegionData(), a.Mask()->RegionData());
    EXPECT_EQ(b.Shape(), rsPointList);
    // Switching the shape makes the streamed mask the source of the region. Its box stays (2, 3,
    // 9, 7): the mask is neither moved nor stretched to the 20 by 20 rectangle.
    b.SetShape(rsBitmap);
    auto r = Region_Built(b, {0, 0, 20, 20});
    ASSERT_TRUE(r);
    EXPECT_EQ(r->Box(), (TRect{2, 3, 9, 7}));
}

// ---- borders ---------------------------------------------------------------------------------------------------

TEST(LMDRegionBorders, SingleRectangleIsOutlinedInTheSingleColour) {
    Paper p(8, 6);
    p.c()->Pen()->SetWidth(1);
    // The single outline treats the right and bottom of the rectangle as exclusive: 7 and 5 put
    // the last column at 6 and the last row at 4.
    LMDFrameRectRgn(p.c(), {1, 1, 7, 5}, clWhite, clRed, clBlue, rbSingle);
    EXPECT_PIXELS(p.pixels(), p.all(), ({{clBtnFace, '.'}, {clBlue, 'b'}}),
                  "........\n"
                  ".bbbbbb.\n"
                  ".b....b.\n"
                  ".b....b.\n"
                  ".bbbbbb.\n"
                  "........\n");
}

TEST(LMDRegionBorders, RaisedRectangleIsLightAtTopLeftAndLoweredSwapsTheColours) {
    Paper p(8, 6);
    p.c()->Pen()->SetWidth(1);
    // In the two-tone styles the right and bottom are drawn on, so {1, 1, 6, 4} covers the same
    // pixels as {1, 1, 7, 5} does for rbSingle. The light top line keeps the top right corner and
    // the shadow line at the bottom keeps the bottom left one.
    LMDFrameRectRgn(p.c(), {1, 1, 6, 4}, clWhite, clRed, clBlue, rbRaised);
    EXPECT_PIXELS(p.pixels(), p.all(), ({{clBtnFace, '.'}, {clWhite, 'W'}, {clRed, 'r'}}),
                  "........\n"
                  ".WWWWWW.\n"
                  ".W....r.\n"
                  ".W....r.\n"
                  ".rrrrrr.\n"
                  "........\n");
    Paper q(8, 6);
    q.c()->Pen()->SetWidth(1);
    LMDFrameRectRgn(q.c(), {1, 1, 6, 4}, clWhite, clRed, clBlue, rbLowered);
    EXPECT_EQ(q.at(1, 1), ColorToRGB(clRed));
    EXPECT_EQ(q.at(5, 4), ColorToRGB(clWhite));
}

TEST(LMDRegionBorders, LoweredEllipseIsDarkAtTheUpperLeft) {
    Paper p(40, 40);
    p.c()->Pen()->SetWidth(1);
    LMDFrameEllipticRgn(p.c(), {0, 0, 40, 40}, clWhite, clRed, clBlue, rbLowered);
    EXPECT_EQ(p.at(20, 0), ColorToRGB(clRed));    // top
    EXPECT_EQ(p.at(0, 20), ColorToRGB(clRed));    // left
    EXPECT_EQ(p.at(20, 39), ColorToRGB(clWhite)); // bottom
    EXPECT_EQ(p.at(39, 20), ColorToRGB(clWhite)); // right
}

TEST(LMDRegionBorders, SingleRaisedStarDrawsTheTwoToneOutlineTwoPixelsInside) {
    Paper p(100, 100);
    p.c()->Pen()->SetWidth(1);
    // The blue star has its own horizontal line at y = 38 that also passes x = 80, so finding
    // white there shows that the two-tone outline is drawn after the single one and over it.
    LMDFrameStarRgn(p.c(), {0, 0, 100, 100}, clWhite, clRed, clBlue, rbSingleRaised);
    EXPECT_EQ(p.at(50, 0), ColorToRGB(clBlue)); // the top point of the single outline
    // The light run P1-P2 of the star in (2, 2, 98, 98) is the horizontal line at y = 2 + round(0.38 * 96) = 38.
    EXPECT_EQ(p.at(80, 38), ColorToRGB(clWhite));
    EXPECT_EQ(p.at(80, 36), ColorToRGB(clBtnFace));
}

TEST(LMDRegionBorders, PointListInNoneDrawsNothingAndColoursByDirection) {
    TLMDBorderRegion rgn;
    rgn.SetShape(rsPointList);
    for (TPoint pt : {TPoint{2, 2}, TPoint{20, 2}, TPoint{20, 20}, TPoint{2, 20}}) rgn.Points().AddPoint(pt);
    rgn.Border()->SetStyle(rbNone);
    Paper p(24, 24);
    // No CreateRegion comes first: the point list's border is painted straight from its points.
    rgn.PaintRegionShape(p.c(), p.all());
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 24; ++x) ASSERT_EQ(p.at(x, y), ColorToRGB(clBtnFace));
    rgn.Border()->SetStyle(rbRaised);
    // Colour 0 is the light one and 1 the shadow; the single outline takes colour 2.
    rgn.Border()->SetColor(0, clWhite);
    rgn.Border()->SetColor(1, clRed);
    rgn.PaintRegionShape(p.c(), p.all());
    EXPECT_EQ(p.at(10, 2), ColorToRGB(clWhite)); // rightwards: light
    EXPECT_EQ(p.at(20, 10), ColorToRGB(clRed));  // downwards: shadow
    EXPECT_EQ(p.at(10, 20), ColorToRGB(clRed));  // leftwards: shadow
    EXPECT_EQ(p.at(2, 10), ColorToRGB(clRed));   // the closing line keeps the last colour
}

TEST(LMDRegionBorders, NoseGapDoesNotClipLaterDrawing) {
    TLMDBorderRegion rgn;
    rgn.SetShape(rsNoseRect);
    rgn.Border()->SetColor(2, clBlue);
    Paper p(100, 60);
    rgn.CreateRegion(p.all());
    rgn.PaintRegionShape(p.c(), p.all());
    // The body's left edge at x 10 (pen 2 wide) has a gap where the nose joins, rows 15 .. 29.
    EXPECT_EQ(p.at(10, 40), ColorToRGB(clBlue));
    EXPECT_EQ(p.at(10, 22), ColorToRGB(clBtnFace));
    // The fill crosses the body's edge within the gap, at rows 20 to 23. If painting the border
    // left the gap clipped out of the canvas, the red would not arrive. The pen's width must
    // likewise be back at 1 after the 2-pixel border.
    p.c()->Brush()->SetColor(clRed);
    p.c()->FillRect({8, 20, 12, 24});
    EXPECT_EQ(p.at(10, 22), ColorToRGB(clRed));
    EXPECT_EQ(p.c()->Pen()->Width(), 1);
}

TEST(LMDRegionBorders, ShadowIsPaintedBesideTheShape) {
    TLMDBorderRegion rgn;
    rgn.SetShape(rsRect);
    rgn.Shadow()->SetStyle(hssSolid);
    rgn.Shadow()->SetColor(clRed);
    rgn.Shadow()->SetDepth(4);
    Paper p(30, 30);
    rgn.CreateRegion(p.all());
    rgn.PaintRegionShape(p.c(), p.all());
    // With depth 4 the shape is 0 to 26 and its moved copy 4 to 30. Column 28 is therefore shadow
    // from row 4 down and bare above it, while (15, 15), which lies in both, stays unpainted
    // because the shadow leaves out the shape itself.
    EXPECT_EQ(p.at(28, 15), ColorToRGB(clRed));
    EXPECT_EQ(p.at(28, 2), ColorToRGB(clBtnFace)); // above the moved copy
    EXPECT_EQ(p.at(15, 15), ColorToRGB(clBtnFace));
}

// A border lies on its shape: no style of any shape draws outside the rectangle (an arc drawn the long way round
// would leave it). The half round's outline is that of the whole ellipse, whose upper half lies above the rectangle,
// outside the shape's region.
TEST(LMDRegionBorders, EveryBorderStaysInsideItsRectangle) {
    // The rectangle keeps 40 pixels of paper on every side, so that a stray line lands where it
    // can be counted.
    const TRect r{40, 40, 140, 120};
    // The loops go by the numeric values of the enums, so a shape numbered after rsPointList or a
    // style outside rbLowered to rbLoweredpsb would not be tried.
    for (int s = 0; s <= rsPointList; ++s) {
        for (int st = rbLowered; st <= rbLoweredpsb; ++st) {
            TLMDBorderRegion rgn;
            rgn.SetShape(static_cast<TLMDRegionShape>(s));
            rgn.Border()->SetStyle(static_cast<TLMDRegionBorderStyle>(st));
            for (TPoint pt : {TPoint{50, 50}, TPoint{130, 60}, TPoint{90, 110}}) rgn.Points().AddPoint(pt);
            Paper p(180, 160, clWhite);
            rgn.CreateRegion(r);
            rgn.PaintRegionShape(p.c(), r);
            // Two pixels of overhang are allowed for the pen, so columns below 38 or above 142
            // count as outside. Strays are summed to give one message per shape and style instead
            // of one per pixel.
            int outside = 0;
            for (int y = 0; y < 160; ++y)
                for (int x = 0; x < 180; ++x)
                    if ((x < r.Left - 2 || x > r.Right + 2 || (y < r.Top - 2 && s != rsHalfRound) ||
                         y > r.Bottom + 2) &&
                        p.at(x, y) != ColorToRGB(clWhite))
                        ++outside;
            EXPECT_EQ(outside, 0) << "shape " << s << " style " << st;
        }
    }
}

// Every shape with its border and shadow, for a person to look at: png/region_shapes.png.
TEST(LMDRegionBorders, PictureOfEveryShape) {
    const int cell = 110;
    // REGION_ONLY limits the picture to the shape of that number, which keeps its usual cell. A
    // negative number draws all of them, and text that is no number reads as 0, the first shape.
    const int only = std::getenv("REGION_ONLY") ? std::atoi(std::getenv("REGION_ONLY")) : -1;
    Paper sheet(cell * 6, cell * 3, clSilver);
    const TLMDRegionBorderStyle styles[] = {rbSingle, rbRaised, rbLowered, rbSingleRaised, rbRaisedpsb, rbLoweredpsb};
    for (int s = 0; s <= rsPointList; ++s) {
        if (only >= 0 && s != only) continue;
        const TLMDRegionShape shape = static_cast<TLMDRegionShape>(s);
        // Cells fill row by row: shape 7 gets column 7 % 6 = 1 and row 7 / 6 = 1, so its corner is
        // (110, 110). The sheet has room for the numbers 0 to 17.
        const int cx = (s % 6) * cell, cy = (s / 6) * cell;
        TLMDBorderRegion rgn;
        rgn.SetShape(shape);
        rgn.Border()->SetStyle(styles[s % 6]);
        rgn.Shadow()->SetStyle(s % 2 ? hssSolid : hssTracing);
        rgn.Shadow()->SetDepth(5);
        if (shape == rsPointList)
            for (TPoint pt : {TPoint{10, 10}, TPoint{90, 20}, TPoint{70, 90}, TPoint{20, 70}})
                rgn.Points().AddPoint({cx + pt.X, cy + pt.Y});
        if (shape == rsBitmap) rgn.Mask()->SetRegionData(Region::Elliptic({cx + 20, cy + 5, cx + 80, cy + 95}).Data());
        if (shape == rsUserRegion) {
            const TPoint tri[] = {{cx + 5, cy + 95}, {cx + 50, cy + 5}, {cx + 95, cy + 95}};
            rgn.SetUserPolygonRgn(tri, 3);
        }
        const TRect r{cx + 5, cy + 5, cx + cell - 5, cy + cell - 5};
        // Each cell as a window of its own: what lies outside its rectangle is not shown.
        Region cellClip(TRect{cx, cy, cx + cell, cy + cell});
        SelectClipRgn(sheet.c()->Handle(), &cellClip);
        rgn.CreateRegion(r);
        // The face is filled before the border and shadow are painted, otherwise it would cover
        // the border. A shape that made no region is simply not filled.
        if (gdi::HRGN made = rgn.NewRegion()) {
            HBRUSH face = CreateSolidBrush(ColorToRGB(clCream));
            FillRgn(sheet.c()->Handle(), made, face);
            DeleteObject(face);
        }
        rgn.PaintRegionShape(sheet.c(), r);
        // Lifts the clip again, so that none is left on the canvas after the last cell.
        SelectClipRgn(sheet.c()->Handle(), nullptr);
    }
    Region_SavePng(sheet.pixels(), "region_shapes", 2);
}
