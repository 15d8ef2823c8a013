// Lines and shapes with the platform's pixel rules.
#include "GdiTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <string>

namespace gdi {
namespace {

using test::Selected;
using test::Surface;

// Lines, outlines, fills and raster mixes are drawn through device-context calls on small bitmaps,
// and the pixels are compared with pictures written as text, one letter for a pixel and one line
// for a row. This table gives the letters the tests share. New surfaces are made for each test and
// each table row, so pens, modes and positions do not carry over. A surface starts white unless a
// colour is given, and its pen starts black and one pixel wide. Modes, pens and brushes must be
// set before the shape call that uses them.
const testing::Legend kShapesInk{{clBlack, 'X'}, {clWhite, '.'}, {clRed, 'r'}, {clBlue, 'b'}};

TEST(Lines, SkipTheirEndPointInEveryDirection) {
    struct Case {
        TPoint from, to;
        // Row 0 comes first. The line from (4,2) to (0,0) paints (4,2), (3,2), (2,1) and (1,1) and
        // leaves out (0,0). At x = 3 and x = 1 the exact height lies halfway between two rows, and
        // the lower row in the picture is taken.
        const char* picture;
    } cases[] = {
        {{0, 0}, {4, 0}, "XXXX.\n.....\n.....\n"},
        {{4, 0}, {0, 0}, ".XXXX\n.....\n.....\n"},
        {{0, 0}, {0, 2}, "X....\nX....\n.....\n"},
        {{0, 0}, {2, 2}, "X....\n.X...\n.....\n"},
        {{4, 2}, {0, 0}, ".....\n.XX..\n...XX\n"},
        {{1, 1}, {1, 1}, ".....\n.....\n.....\n"}, // a line of no length draws nothing
    };
    for (const auto& c : cases) {
        Surface s(5, 3);
        MoveToEx(s, c.from.X, c.from.Y, nullptr);
        LineTo(s, c.to.X, c.to.Y);
        EXPECT_PIXELS(s.bmp(), Rect(0, 0, 5, 3), (kShapesInk), c.picture)
            << c.from.X << "," << c.from.Y << " to " << c.to.X << "," << c.to.Y;
        // The position moves to the end point although that pixel stays unpainted, so a following
        // LineTo starts there and paints it without a double hit.
        TPoint pos;
        GetCurrentPositionEx(s, &pos);
        EXPECT_EQ(pos, c.to);
    }
}

TEST(Lines, PolylineDrawsEachCornerOnceSoXorLeavesNoHoles) {
    Surface s(4, 4);
    // XOR with a white pen turns white to black, and a second hit would turn it back. The four
    // sides paint 3 pixels each, 12 in all, which is the whole border of a 4 x 4 square. The
    // closing side stops short of (0,0), which the first side has already painted.
    SetROP2(s, R2_XORPEN);
    Selected pen(s, CreatePen(PS_SOLID, 1, RGB(255, 255, 255)));
    const TPoint pts[] = {{0, 0}, {3, 0}, {3, 3}, {0, 3}, {0, 0}};
    Polyline(s, pts, 5);
    EXPECT_PIXELS(s.bmp(), Rect(0, 0, 4, 4), (kShapesInk),
                  "XXXX\n"
                  "X..X\n"
                  "X..X\n"
                  "XXXX\n");
}

TEST(Lines, StyledPensKeepTheirPatternAlongAPolylineAndFillGapsWhenOpaque) {
    struct Case {
        // The pattern lengths are multiples of 3 pixels except for PS_ALTERNATE: a dot is 3 on and
        // 3 off, a dash 18 on and 6 off, a dash-dot 9 on, 6 off, 3 on and 6 off. Each picture is
        // 24 pixels wide, so it ends on a full period.
        int style, bkMode;
        const char* picture;
    } cases[] = {
        {PS_DOT, TRANSPARENT, "XXX...XXX...XXX...XXX...\n"},
        {PS_DOT, OPAQUE, "XXXrrrXXXrrrXXXrrrXXXrrr\n"},
        {PS_DASH, TRANSPARENT, "XXXXXXXXXXXXXXXXXX......\n"},
        {PS_DASHDOT, TRANSPARENT, "XXXXXXXXX......XXX......\n"},
        {PS_ALTERNATE, TRANSPARENT, "X.X.X.X.X.X.X.X.X.X.X.X.\n"},
    };
    for (const auto& c : cases) {
        Surface s(24, 1);
        SetBkMode(s, c.bkMode);
        // Red is set in every case but may show only in the opaque one; with TRANSPARENT the gaps
        // keep the surface's white.
        SetBkColor(s, RGB(255, 0, 0));
        Selected pen(s, CreatePen(c.style, 1, 0));
        // The middle point tests that the pattern runs on through a vertex. For PS_DOT, x = 10
        // falls in the gap at 9 to 11; a pattern restarted there would paint 10 to 12 instead.
        const TPoint pts[] = {{0, 0}, {10, 0}, {24, 0}};
        Polyline(s, pts, 3);
        EXPECT_PIXELS(s.bmp(), Rect(0, 0, 24, 1), (kShapesInk), c.picture) << "style " << c.style;
    }
}

TEST(Rectangle, OutlineOnTheEdgePixelsAndANullPenFillsOnePixelLess) {
    Surface s(6, 5);
    Selected brush(s, CreateSolidBrush(RGB(255, 0, 0)));
    // Right and bottom are exclusive, so the outline lies on columns 0 and 4 and rows 0 and 3, and
    // the fill takes the 3 x 2 pixels inside.
    Rectangle(s, 0, 0, 5, 4);
    EXPECT_PIXELS(s.bmp(), Rect(0, 0, 6, 5), (kShapesInk),
                  "XXXXX.\n"
                  "XrrrX.\n"
                  "XrrrX.\n"
                  "XXXXX.\n"
                  "......\n");
    Surface t(6, 5);
    Selected brush2(t, CreateSolidBrush(RGB(255, 0, 0)));
    // With no outline the fill reaches the left and top edges but still stops before column 4 and
    // row 3, where the pen would have run: 4 x 3 pixels.
    SelectObject(t, GetStockObject(NULL_PEN));
    Rectangle(t, 5, 4, 0, 0); // corners in any order
    EXPECT_PIXELS(t.bmp(), Rect(0, 0, 6, 5), (kShapesInk),
                  "rrrr..\n"
                  "rrrr..\n"
                  "rrrr..\n"
                  "......\n"
                  "......\n");
}

TEST(Rectangle, WidePenIsCentredOnTheOutlineUnlessInsideFrame) {
    struct Case {
        int style, width;
        const char* picture;
    } cases[] = {
        {PS_SOLID, 3,
         "..........\n.XXXXXXXX.\n.XXXXXXXX.\n.XXXXXXXX.\n.XXXrrXXX.\n.XXXXXXXX.\n.XXXXXXXX.\n.XXXXXXXX.\n..........\n"},
        {PS_INSIDEFRAME, 2,
         "..........\n..........\n..XXXXXX..\n..XXXXXX..\n..XXrrXX..\n..XXXXXX..\n..XXXXXX..\n..........\n..........\n"},
    };
    for (const auto& c : cases) {
        Surface s(10, 9);
        Selected pen(s, CreatePen(c.style, c.width, 0));
        Selected brush(s, CreateSolidBrush(RGB(255, 0, 0)));
        // The one-pixel outline would lie on columns 2 and 7 and rows 2 and 6. A pen of 3 adds a
        // pixel on both sides, covering columns 1 to 3 and 6 to 8. The inside frame of 2 grows
        // only inwards, to columns 2 to 3 and 6 to 7. Both leave just columns 4 and 5 of row 4 for
        // the brush.
        Rectangle(s, 2, 2, 8, 7);
        EXPECT_PIXELS(s.bmp(), Rect(0, 0, 10, 9), (kShapesInk), c.picture) << c.style;
    }
}

TEST(Ellipse, FitsItsBoxWithTheOutlineInThePen) {
    Surface s(9, 7);
    Selected brush(s, CreateSolidBrush(RGB(255, 0, 0)));
    // The box covers columns 0 to 7 and rows 0 to 5, so column 8 and row 6 must stay white. The
    // picture is the same mirrored either way.
    Ellipse(s, 0, 0, 8, 6);
    EXPECT_PIXELS(s.bmp(), Rect(0, 0, 9, 7), (kShapesInk),
                  "..XXXX...\n"
                  ".XrrrrX..\n"
                  "XrrrrrrX.\n"
                  "XrrrrrrX.\n"
                  ".XrrrrX..\n"
                  "..XXXX...\n"
                  ".........\n");
}

TEST(RoundRect, CornersFollowTheCornerEllipseAndTheEdgesStayExclusive) {
    Surface s(9, 7);
    Selected brush(s, CreateSolidBrush(RGB(255, 0, 0)));
    // A corner ellipse of 4 x 4 takes away just the single pixel at each corner.
    RoundRect(s, 0, 0, 8, 6, 4, 4);
    EXPECT_PIXELS(s.bmp(), Rect(0, 0, 9, 7), (kShapesInk),
                  ".XXXXXX..\n"
                  "XrrrrrrX.\n"
                  "XrrrrrrX.\n"
                  "XrrrrrrX.\n"
                  "XrrrrrrX.\n"
                  ".XXXXXX..\n"
                  ".........\n");
    // Without a pen the fill ends one pixel earlier on the right and at the bottom, as for Rectangle.
    Surface t(9, 7);
    SelectObject(t, GetStockObject(NULL_PEN));
    SelectObject(t, GetStockObject(BLACK_BRUSH));
    RoundRect(t, 0, 0, 8, 6, 4, 4);
    // The box starts inside out, so the first black pixel sets all four sides. If nothing is
    // painted it stays (9,7,0,0) and the comparison fails. Right and Bottom are one past the last
    // black pixel.
    TRect box = Rect(9, 7, 0, 0);
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 9; ++x)
            if (t.bmp().GetPixel(x, y) == 0)
                box = {std::min(box.Left, x), std::min(box.Top, y), std::max(box.Right, x + 1),
                       std::max(box.Bottom, y + 1)};
    EXPECT_EQ(box, Rect(0, 0, 7, 5));
    // The bounding box would be the same for a square-cornered fill, so the corner pixel is what
    // shows the rounding, and (3,2) that the inside is filled.
    EXPECT_EQ(t.bmp().GetPixel(0, 0), RGB(255, 255, 255));
    EXPECT_EQ(t.bmp().GetPixel(3, 2), 0u);
}

TEST(HatchBrush, LinesInTheBrushColourGapsInTheBackgroundOnlyWhenOpaque) {
    struct Case {
        int hatch;
        const char* picture; // one 8 x 8 tile
    } cases[] = {
        {HS_HORIZONTAL, "........\n........\n........\n........\n........\n........\n........\nrrrrrrrr\n"},
        {HS_VERTICAL, ".......r\n.......r\n.......r\n.......r\n.......r\n.......r\n.......r\n.......r\n"},
        {HS_FDIAGONAL, "r.......\n.r......\n..r.....\n...r....\n....r...\n.....r..\n......r.\n.......r\n"},
        {HS_BDIAGONAL, ".......r\n......r.\n.....r..\n....r...\n...r....\n..r.....\n.r......\nr.......\n"},
        {HS_CROSS, ".......r\n.......r\n.......r\n.......r\n.......r\n.......r\n.......r\nrrrrrrrr\n"},
        {HS_DIAGCROSS, "r......r\n.r....r.\n..r..r..\n...rr...\n...rr...\n..r..r..\n.r....r.\nr......r\n"},
    };
    for (const auto& c : cases) {
        // Opaque: the gaps take the background colour; the tile repeats every 8 pixels from device (0,0).
        Surface s(16, 16, 24, RGB(0, 0, 255));
        // The surface is blue beforehand, so a white gap can only come from the background colour
        // being painted. The background mode is left at its default, which is opaque.
        SetBkColor(s, RGB(255, 255, 255));
        HBRUSH hatch = CreateHatchBrush(c.hatch, RGB(255, 0, 0));
        FillRect(s, {0, 0, 16, 16}, hatch);
        EXPECT_PIXELS(s.bmp(), Rect(0, 0, 8, 8), (kShapesInk), c.picture) << "hatch " << c.hatch;
        // The tile one period further right and down must look the same as the first.
        EXPECT_PIXELS(s.bmp(), Rect(8, 8, 16, 16), (kShapesInk), c.picture) << "hatch " << c.hatch;
        // Transparent: the gaps keep what was there.
        Surface t(8, 8, 24, RGB(0, 0, 255));
        SetBkMode(t, TRANSPARENT);
        FillRect(t, {0, 0, 8, 8}, hatch);
        std::string kept = c.picture;
        // The picture's gaps are expected in the surface's blue here, while the hatch lines stay
        // red.
        for (char& ch : kept)
            if (ch == '.') ch = 'b';
        EXPECT_PIXELS(t.bmp(), Rect(0, 0, 8, 8), (kShapesInk), kept) << "hatch " << c.hatch;
        // Both surfaces use this one brush, so it is deleted only after the second fill.
        DeleteObject(hatch);
    }
}

TEST(Polygon, PenOutlineRunsThroughTheVerticesWhileANullPenFillsLikeARegion) {
    const TPoint square[] = {{1, 1}, {4, 1}, {4, 4}, {1, 4}};
    Surface s(6, 6);
    Selected brush(s, CreateSolidBrush(RGB(255, 0, 0)));
    // The outline covers the vertex pixels themselves, columns and rows 1 to 4. The null-pen fill
    // below takes only 1 to 3, because its right and bottom edges are exclusive.
    Polygon(s, square, 4);
    EXPECT_PIXELS(s.bmp(), Rect(0, 0, 6, 6), (kShapesInk),
                  "......\n"
                  ".XXXX.\n"
                  ".XrrX.\n"
                  ".XrrX.\n"
                  ".XXXX.\n"
                  "......\n");
    Surface t(6, 6);
    SelectObject(t, GetStockObject(NULL_PEN));
    SelectObject(t, GetStockObject(BLACK_BRUSH));
    Polygon(t, square, 4);
    EXPECT_PIXELS(t.bmp(), Rect(0, 0, 6, 6), (kShapesInk),
                  "......\n"
                  ".XXX..\n"
                  ".XXX..\n"
                  ".XXX..\n"
                  "......\n"
                  "......\n");
}

// A rectangle cut in two along a slanted edge from (a, bottom) to (b, top): the left part and the right part share
// that edge, and each runs along it the other way round.
struct CutRectangle {
    int width, height, a, b;
    // The cut is walked downwards here, from (b,0) to (a,height). In Right() it is the closing
    // edge from the last point back to the first, upwards. When a or b is 0, two points coincide
    // and the part becomes a triangle, as {8,6,0,6} does with (0,0), (6,0), (0,6), (0,6).
    std::array<TPoint, 4> Left() const { return {{{0, 0}, {b, 0}, {a, height}, {0, height}}}; }
    std::array<TPoint, 4> Right() const { return {{{b, 0}, {width, 0}, {width, height}, {a, height}}}; }
};

TEST(Polygon, TwoPolygonsSharingASlantedEdgeTileWithoutGapOrOverlap) {
    // With a null pen and an inverting fill, a pixel painted once turns black, one painted twice (overlap) or never
    // (gap) stays white. The cut runs at every slope and both parts are drawn in either order.
    const CutRectangle cuts[] = {{8, 6, 0, 6}, {8, 6, 2, 5}, {8, 6, 1, 7}, {8, 6, 3, 4}, {8, 6, 7, 0},
                                 {8, 6, 6, 1}, {8, 6, 4, 4}, {8, 3, 0, 8}, {3, 8, 0, 3}, {7, 7, 0, 7}};
    for (const CutRectangle& c : cuts) {
        for (bool leftFirst : {true, false}) {
            Surface s(c.width, c.height);
            SelectObject(s, GetStockObject(NULL_PEN));
            SelectObject(s, GetStockObject(BLACK_BRUSH));
            // R2_NOT inverts the destination whatever the brush colour, but a brush is still
            // needed for the inside to be painted.
            SetROP2(s, R2_NOT);
            // The arrays are copied into named variables because Left() and Right() return
            // temporaries, and data() must stay valid through the Polygon calls.
            auto first = leftFirst ? c.Left() : c.Right(), second = leftFirst ? c.Right() : c.Left();
            Polygon(s, first.data(), 4);
            Polygon(s, second.data(), 4);
            std::string all;
            // The two parts together fill the surface exactly, so the expected picture is solid
            // black with no margin.
            for (int y = 0; y < c.height; ++y) all += std::string(c.width, 'X') + "\n";
            EXPECT_PIXELS(s.bmp(), Rect(0, 0, c.width, c.height), (kShapesInk), all)
                << "cut " << c.a << "," << c.height << " to " << c.b << ",0 on " << c.width << " x " << c.height
                << (leftFirst ? ", left part first" : ", right part first");
        }
    }
}

TEST(Polygon, SharedSlantedEdgeWithAndWithoutAPen) {
    // The cut from (2,6) to (7,1) at 45 degrees, the left part red, the right part blue. The fills alone split the
    // pixels between the parts by where their centres lie; the centres right on the cut go to the right part, for
    // which the cut is a left edge. With a pen each part also draws its outline through the vertex pixels, so the
    // right part, drawn second, draws the cut over the left part's fill.
    const CutRectangle cut{7, 5, 1, 6};
    // The pen is left as the caller set it, so the same drawing serves both the fill-only and the
    // outlined picture. The points are moved by one pixel to leave a white margin, which turns the
    // cut's ends (1,5) and (6,0) into (2,6) and (7,1).
    auto draw = [&](Surface& s) {
        auto left = cut.Left(), right = cut.Right();
        for (auto* part : {&left, &right})
            for (auto& p : *part) p = {p.X + 1, p.Y + 1};
        Selected red(s, CreateSolidBrush(RGB(255, 0, 0)));
        Polygon(s, left.data(), 4);
        Selected blue(s, CreateSolidBrush(RGB(0, 0, 255)));
        Polygon(s, right.data(), 4);
    };
    Surface fill(10, 8);
    SelectObject(fill, GetStockObject(NULL_PEN));
    draw(fill);
    // On the cut x + y is 8. Pixel (6,1) has its centre at (6.5,1.5), which also adds up to 8, so
    // it is blue; (5,1) adds up to 7 and stays red.
    EXPECT_PIXELS(fill.bmp(), Rect(0, 0, 10, 8), (kShapesInk),
                  "..........\n"
                  ".rrrrrbb..\n"
                  ".rrrrbbb..\n"
                  ".rrrbbbb..\n"
                  ".rrbbbbb..\n"
                  ".rbbbbbb..\n"
                  "..........\n"
                  "..........\n");
    Surface pen(10, 8);
    draw(pen);
    // The blue pixels just left of the black cut are the right part's fill, which takes the
    // centres lying on the cut. At (6,1) and (2,5) it covers black or red left by the first part,
    // and its own outline does not pass there to paint them again.
    EXPECT_PIXELS(pen.bmp(), Rect(0, 0, 10, 8), (kShapesInk),
                  "..........\n"
                  ".XXXXXbXX.\n"
                  ".XrrrbXbX.\n"
                  ".XrrbXbbX.\n"
                  ".XrbXbbbX.\n"
                  ".XbXbbbbX.\n"
                  ".XXXXXXXX.\n"
                  "..........\n");
}

TEST(Arc, DrawsCounterClockwiseFromTheStartRadialToTheEndRadial) {
    Surface s(7, 7);
    // Start at the right (3 o'clock), end at the top (12 o'clock): the upper right quarter.
    Arc(s, 0, 0, 7, 7, 6, 3, 3, 0);
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 7; ++x)
            if (s.bmp().GetPixel(x, y) == 0) {
                // Going clockwise between the same two radials would cover the other three
                // quarters and fail here.
                EXPECT_TRUE(x >= 3 && y <= 3) << x << "," << y;
            }
    // The loop above would also pass on an empty surface, so both ends of the arc must be found
    // painted.
    EXPECT_EQ(s.bmp().GetPixel(6, 3), 0u);
    EXPECT_EQ(s.bmp().GetPixel(3, 0), 0u);
    EXPECT_EQ(s.bmp().GetPixel(0, 3), RGB(255, 255, 255));
}

TEST(FillFrameInvert, RectanglesWithExclusiveEdges) {
    Surface s(6, 4);
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0)), black = CreateSolidBrush(0);
    FillRect(s, {1, 1, 5, 3}, red);
    FrameRect(s, {0, 0, 6, 4}, black);
    // The inversion comes last so that it meets both colours: column 2 crosses the black frame in
    // rows 0 and 3 and the red fill in rows 1 and 2.
    InvertRect(s, {2, 0, 3, 4});
    // This legend adds clAqua, which is red inverted: (255,0,0) becomes (0,255,255). The round
    // brackets keep the commas inside the braces from splitting the macro's arguments.
    EXPECT_PIXELS(s.bmp(), Rect(0, 0, 6, 4), ({{clBlack, 'X'}, {clWhite, '.'}, {clRed, 'r'}, {clAqua, 'c'}}),
                  "XX.XXX\n"
                  "XrcrrX\n" // inverted red is cyan, inverted black white
                  "XrcrrX\n"
                  "XX.XXX\n");
    DeleteObject(red);
    DeleteObject(black);
}

TEST(FillFrameInvert, FramesOfThinRectanglesAreTheWholeRectangle) {
    // A frame one pixel wide needs at least three columns and three rows to leave an inside. At a
    // width of 2, as in {1,1,3,4}, the left and right sides touch; at a width of 0 nothing is
    // painted.
    struct Case {
        TRect rect;
        const char* picture;
    } cases[] = {
        {{1, 1, 2, 4}, ".....\n.X...\n.X...\n.X...\n"}, {{1, 1, 5, 2}, ".....\n.XXXX\n.....\n.....\n"},
        {{1, 1, 3, 4}, ".....\n.XX..\n.XX..\n.XX..\n"}, {{1, 1, 1, 4}, ".....\n.....\n.....\n.....\n"},
        {{3, 1, 1, 4}, ".....\n.....\n.....\n.....\n"}, // crossed: nothing, as for FillRect
    };
    HBRUSH black = CreateSolidBrush(0);
    for (const auto& c : cases) {
        Surface s(5, 4);
        FrameRect(s, c.rect, black);
        EXPECT_PIXELS(s.bmp(), Rect(0, 0, 5, 4), (kShapesInk), c.picture)
            << c.rect.Left << "," << c.rect.Top << "," << c.rect.Right << "," << c.rect.Bottom;
    }
    DeleteObject(black);
}

// Shapes reaching a billion pixels past a small surface: only the part on the surface is worked out, so each call
// ends at once and paints what it would paint there anyway.
TEST(FillFrameInvert, ShapesFarLargerThanTheSurfaceDrawOnlyTheirVisiblePart) {
    // The distance from -kFar to kFar is 2,000,000,000, which still fits a 32-bit int (up to
    // 2,147,483,647). A larger constant could overflow when a width or height is worked out.
    constexpr int kFar = 1'000'000'000;
    const TPoint tall[] = {{-kFar, 1}, {2, 1}, {2, kFar}, {-kFar, kFar}};
    struct Case {
        const char* what;
        std::function<void(HDC)> draw;
        const char* picture;
    } cases[] = {
        {"frame",
         [](HDC dc) {
             // Only the top side in row 1 and the right side in column 2 cross the surface; the
             // left and bottom sides lie far outside, so the inside stays white.
             FrameRect(dc, {-kFar, 1, 3, kFar}, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
         },
         "......\nXXX...\n..X...\n..X...\n"},
        {"polygon",
         [&tall](HDC dc) {
             SelectObject(dc, GetStockObject(NULL_PEN));
             SelectObject(dc, GetStockObject(BLACK_BRUSH));
             // The right edge at x = 2 is exclusive, leaving columns 0 and 1 from row 1 down.
             Polygon(dc, tall, 4);
         },
         "......\nXX....\nXX....\nXX....\n"},
        {"inverted",
         [](HDC dc) {
             InvertRect(dc, {4, -kFar, kFar, kFar});
         },
         "....XX\n....XX\n....XX\n....XX\n"},
    };
    for (const Case& c : cases) {
        Surface s(6, 4);
        c.draw(s);
        EXPECT_PIXELS(s.bmp(), Rect(0, 0, 6, 4), (kShapesInk), c.picture) << c.what;
    }
}

TEST(FloodFill, FillsUpToTheBorderColour) {
    Surface s(5, 5);
    Selected pen(s, CreatePen(PS_SOLID, 1, 0));
    Rectangle(s, 0, 0, 5, 5);
    // The red brush is selected only after Rectangle has filled the inside white. Selected
    // earlier, it would make the inside red at once, and the picture would match without any flood
    // fill.
    Selected brush(s, CreateSolidBrush(RGB(255, 0, 0)));
    // The last argument is the border colour, so the fill spreads from (2,2) over everything that
    // is not black.
    EXPECT_TRUE(FloodFill(s, 2, 2, 0));
    EXPECT_PIXELS(s.bmp(), Rect(0, 0, 5, 5), (kShapesInk),
                  "XXXXX\n"
                  "XrrrX\n"
                  "XrrrX\n"
                  "XrrrX\n"
                  "XXXXX\n");
}

TEST(Mixes, BinaryRasterOperationsOnPenAndDestination) {
    struct Case {
        int rop2;
        // The red bytes, pen F0 and destination 3C, hold all four pairings of a pen bit with a
        // destination bit, so the eight modes give eight different reds: XOR gives CC, AND 30, OR
        // FC, and inverting the destination C3.
        COLORREF expected;
    } cases[] = {
        {R2_COPYPEN, RGB(0xF0, 0x0F, 0xFF)},
        {R2_XORPEN, RGB(0xCC, 0xF0, 0xFF)},
        {R2_MASKPEN, RGB(0x30, 0x0F, 0x00)},
        {R2_MERGEPEN, RGB(0xFC, 0xFF, 0xFF)},
        {R2_NOT, RGB(0xC3, 0x00, 0xFF)},
        {R2_NOP, RGB(0x3C, 0xFF, 0x00)},
        {R2_BLACK, 0},
        {R2_WHITE, RGB(255, 255, 255)},
    };
    for (const auto& c : cases) {
        Surface s(2, 1, 24, RGB(0x3C, 0xFF, 0x00));
        SetROP2(s, c.rop2);
        Selected pen(s, CreatePen(PS_SOLID, 1, RGB(0xF0, 0x0F, 0xFF)));
        MoveToEx(s, 0, 0, nullptr);
        // The end point is left out, so going to x = 2 paints both pixels of the row; the first
        // one is checked.
        LineTo(s, 2, 0);
        EXPECT_EQ(s.bmp().GetPixel(0, 0), c.expected) << "R2 " << c.rop2;
    }
}

} // namespace
} // namespace gdi
