// Regions: combining, hit tests, the shape builders and the region data format.
#include "platform/gdi/Dc.h"
#include "platform/gdi/testing/PixelGrid.h"
#include "GdiTestSupport.h"

#include <gtest/gtest.h>

namespace gdi {
namespace {

// A region drawn as '#' (inside) and '.' (outside) over a rectangle.
std::string Picture(const Region& r, const TRect& area) {
    // The picture is built from hit tests alone, so it shows which pixels belong, not how the
    // region stores them. Every row, the last included, ends in a newline, and expected strings
    // must too.
    std::string s;
    for (int y = area.Top; y < area.Bottom; ++y) {
        for (int x = area.Left; x < area.Right; ++x) s += r.Contains(x, y) ? '#' : '.';
        s += '\n';
    }
    return s;
}

// The two 4 x 4 squares share the 2 x 2 block from (2, 2) to (4, 4), so each mode leaves a
// different picture in the 6 x 6 area.
TEST(Region, CombineModes) {
    Region a(TRect{0, 0, 4, 4}), b(TRect{2, 2, 6, 6});
    struct Case {
        int mode, complexity;
        const char* picture;
    } cases[] = {
        {RGN_AND, SIMPLEREGION, "......\n......\n..##..\n..##..\n......\n......\n"},
        {RGN_OR, COMPLEXREGION, "####..\n####..\n######\n######\n..####\n..####\n"},
        {RGN_XOR, COMPLEXREGION, "####..\n####..\n##..##\n##..##\n..####\n..####\n"},
        {RGN_DIFF, COMPLEXREGION, "####..\n####..\n##....\n##....\n......\n......\n"},
        {RGN_COPY, SIMPLEREGION, "####..\n####..\n####..\n####..\n......\n......\n"},
    };
    for (const auto& c : cases) {
        Region r;
        EXPECT_EQ(r.Combine(a, b, c.mode), c.complexity) << c.mode;
        EXPECT_EQ(Picture(r, {0, 0, 6, 6}), c.picture) << c.mode;
    }
    // Squares that don't meet have an empty intersection, which is reported as NULLREGION, not as
    // a simple region of no size.
    Region none;
    EXPECT_EQ(none.Combine(a, Region(TRect{10, 10, 12, 12}), RGN_AND), NULLREGION);
}

TEST(Region, EqualPixelSetsCompareEqualHoweverTheyWereBuilt) {
    Region left(TRect{0, 0, 2, 4}), right(TRect{2, 0, 4, 4}), joined;
    // Right edges are exclusive, so the halves meet at x = 2 without gap or overlap, and the union
    // must be merged into one rectangle.
    joined.Combine(left, right, RGN_OR);
    EXPECT_TRUE(joined == Region(TRect{0, 0, 4, 4}));
    EXPECT_EQ(joined.Complexity(), SIMPLEREGION);
    EXPECT_EQ(joined.Rects().size(), 1u);
}

TEST(Region, OffsetBoxAndHitTests) {
    HRGN r = CreateRectRgn(0, 0, 3, 3);
    HRGN hole = CreateRectRgn(1, 1, 2, 2);
    // The destination is also the first source here, so the result must not disturb the operand
    // while it is being read.
    EXPECT_EQ(CombineRgn(r, r, hole, RGN_DIFF), COMPLEXREGION);
    EXPECT_FALSE(PtInRegion(r, 1, 1));
    EXPECT_TRUE(PtInRegion(r, 0, 1));
    EXPECT_FALSE(PtInRegion(r, 3, 0)); // right edge exclusive
    OffsetRgn(r, 10, 20);
    TRect box;
    EXPECT_EQ(GetRgnBox(r, &box), COMPLEXREGION);
    EXPECT_EQ(box, Rect(10, 20, 13, 23));
    // One shared pixel is enough: this rectangle meets the region only at (12, 22).
    EXPECT_TRUE(RectInRegion(r, {12, 22, 20, 30}));
    // The hole moved with the region from (1, 1) to (11, 21); this rectangle covers just that
    // pixel, inside the box but outside the region.
    EXPECT_FALSE(RectInRegion(r, {11, 21, 12, 22}));
    DeleteObject(r);
    DeleteObject(hole);
}

TEST(Region, ShapesTouchEveryEdgeOfTheirBoxAndStaySymmetric) {
    // clang-format off
    EXPECT_EQ(Picture(Region::Elliptic({0, 0, 8, 6}), {0, 0, 8, 6}),
              "..####..\n"
              ".######.\n"
              "########\n"
              "########\n"
              ".######.\n"
              "..####..\n");
    EXPECT_EQ(Picture(Region::RoundRect({0, 0, 8, 5}, 4, 4), {0, 0, 8, 5}),
              ".######.\n"
              "########\n"
              "########\n"
              "########\n"
              ".######.\n");
    // clang-format on
}

TEST(Region, PolygonsFillPixelCentresWithTheAlternateOrWindingRule) {
    // Pixel (4, 0) has its centre at (4.5, 0.5), inside the slanted edge x + y = 6; the centre of
    // (5, 0) lies exactly on that edge and is left out, so row 0 has five pixels.
    const TPoint triangle[] = {{0, 0}, {6, 0}, {0, 6}};
    // clang-format off
    EXPECT_EQ(Picture(Region::Polygon(triangle, 3, ALTERNATE), {0, 0, 6, 6}),
              "#####.\n"
              "####..\n"
              "###...\n"
              "##....\n"
              "#.....\n"
              "......\n");
    // clang-format on
    // A square with a smaller square inside, both drawn the same way round: the middle is a hole only with the
    // alternate rule.
    const TPoint ring[] = {{0, 0}, {6, 0}, {6, 6}, {0, 6}, {0, 0}, {2, 2}, {4, 2}, {4, 4}, {2, 4}, {2, 2}};
    // Both squares form one outline, joined by a diagonal walked out and back, which cancels
    // itself. Around (3, 3) the outline turns twice: even for ALTERNATE, non-zero for WINDING.
    Region alt = Region::Polygon(ring, 10, ALTERNATE), wind = Region::Polygon(ring, 10, WINDING);
    EXPECT_TRUE(alt.Contains(0, 0));
    EXPECT_FALSE(alt.Contains(3, 3));
    EXPECT_TRUE(wind.Contains(3, 3));
}

TEST(Region, DataRoundTripAndDamagedData) {
    Region r;
    // The rectangles differ in width and can't merge, so the data holds a 32-byte header and two
    // 16-byte rectangles.
    r.Combine(Region(TRect{0, 0, 4, 2}), Region(TRect{1, 2, 3, 5}), RGN_OR);
    std::string data = r.Data();
    EXPECT_EQ(data.size(), 32u + 2 * 16);
    EXPECT_TRUE(Region::FromData(data) == r);
    HRGN fromData = ExtCreateRegion(data);
    ASSERT_NE(fromData, nullptr);
    EXPECT_TRUE(*fromData == r);
    DeleteObject(fromData);
    // Forty bytes cut the first rectangle in half.
    EXPECT_EQ(ExtCreateRegion(data.substr(0, 40)), nullptr);
    EXPECT_EQ(ExtCreateRegion("short"), nullptr);
}

TEST(Region, FillFrameAndInvertThroughADc) {
    test::Surface s(6, 5);
    HRGN r = CreateRectRgn(1, 1, 5, 4);
    HBRUSH black = CreateSolidBrush(0);
    FrameRgn(s, r, black, 1, 1);
    EXPECT_PIXELS(s.bmp(), Rect(0, 0, 6, 5), ({{clBlack, 'X'}, {clWhite, '.'}}),
                  "......\n"
                  ".XXXX.\n"
                  ".X..X.\n"
                  ".XXXX.\n"
                  "......\n");
    // Inverting starts from the frame just drawn: its black pixels turn white and the two inner
    // ones black, while those outside the region stay white.
    InvertRgn(s, r);
    EXPECT_PIXELS(s.bmp(), Rect(0, 0, 6, 5), ({{clBlack, 'X'}, {clWhite, '.'}}),
                  "......\n"
                  "......\n"
                  "..XX..\n"
                  "......\n"
                  "......\n");
    DeleteObject(black);
    DeleteObject(r);
}

} // namespace
} // namespace gdi
