// Lines and shapes with the platform's pixel rules.
#include "GdiTestSupport.h"

#include <gtest/gtest.h>

namespace gdi {
namespace {

using test::Selected;
using test::Surface;

const testing::Legend kInk{{clBlack, 'X'}, {clWhite, '.'}, {clRed, 'r'}, {clBlue, 'b'}};

TEST(Lines, SkipTheirEndPointInEveryDirection) {
    struct Case {
        TPoint from, to;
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
        EXPECT_PIXELS(s.bmp(), Rect(0, 0, 5, 3), (kInk), c.picture) << c.from.X << "," << c.from.Y << " to " << c.to.X
                                                                    << "," << c.to.Y;
        TPoint pos;
        GetCurrentPositionEx(s, &pos);
        EXPECT_EQ(pos, c.to);
    }
}

TEST(Lines, PolylineDrawsEachCornerOnceSoXorLeavesNoHoles) {
    Surface s(4, 4);
    SetROP2(s, R2_XORPEN);
    Selected pen(s, CreatePen(PS_SOLID, 1, RGB(255, 255, 255)));
    const TPoint pts[] = {{0, 0}, {3, 0}, {3, 3}, {0, 3}, {0, 0}};
    Polyline(s, pts, 5);
    EXPECT_PIXELS(s.bmp(), Rect(0, 0, 4, 4), (kInk),
                  "XXXX\n"
                  "X..X\n"
                  "X..X\n"
                  "XXXX\n");
}

TEST(Lines, StyledPensKeepTheirPatternAlongAPolylineAndFillGapsWhenOpaque) {
    struct Case {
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
        SetBkColor(s, RGB(255, 0, 0));
        Selected pen(s, CreatePen(c.style, 1, 0));
        const TPoint pts[] = {{0, 0}, {10, 0}, {24, 0}};
        Polyline(s, pts, 3);
        EXPECT_PIXELS(s.bmp(), Rect(0, 0, 24, 1), (kInk), c.picture) << "style " << c.style;
    }
}

TEST(Rectangle, OutlineOnTheEdgePixelsAndANullPenFillsOnePixelLess) {
    Surface s(6, 5);
    Selected brush(s, CreateSolidBrush(RGB(255, 0, 0)));
    Rectangle(s, 0, 0, 5, 4);
    EXPECT_PIXELS(s.bmp(), Rect(0, 0, 6, 5), (kInk),
                  "XXXXX.\n"
                  "XrrrX.\n"
                  "XrrrX.\n"
                  "XXXXX.\n"
                  "......\n");
    Surface t(6, 5);
    Selected brush2(t, CreateSolidBrush(RGB(255, 0, 0)));
    SelectObject(t, GetStockObject(NULL_PEN));
    Rectangle(t, 5, 4, 0, 0); // corners in any order
    EXPECT_PIXELS(t.bmp(), Rect(0, 0, 6, 5), (kInk),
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
        Rectangle(s, 2, 2, 8, 7);
        EXPECT_PIXELS(s.bmp(), Rect(0, 0, 10, 9), (kInk), c.picture) << c.style;
    }
}

TEST(Ellipse, FitsItsBoxWithTheOutlineInThePen) {
    Surface s(9, 7);
    Selected brush(s, CreateSolidBrush(RGB(255, 0, 0)));
    Ellipse(s, 0, 0, 8, 6);
    EXPECT_PIXELS(s.bmp(), Rect(0, 0, 9, 7), (kInk),
                  "..XXXX...\n"
                  ".XrrrrX..\n"
                  "XrrrrrrX.\n"
                  "XrrrrrrX.\n"
                  ".XrrrrX..\n"
                  "..XXXX...\n"
                  ".........\n");
}

TEST(Polygon, PenOutlineRunsThroughTheVerticesWhileANullPenFillsLikeARegion) {
    const TPoint square[] = {{1, 1}, {4, 1}, {4, 4}, {1, 4}};
    Surface s(6, 6);
    Selected brush(s, CreateSolidBrush(RGB(255, 0, 0)));
    Polygon(s, square, 4);
    EXPECT_PIXELS(s.bmp(), Rect(0, 0, 6, 6), (kInk),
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
    EXPECT_PIXELS(t.bmp(), Rect(0, 0, 6, 6), (kInk),
                  "......\n"
                  ".XXX..\n"
                  ".XXX..\n"
                  ".XXX..\n"
                  "......\n"
                  "......\n");
}

TEST(Arc, DrawsCounterClockwiseFromTheStartRadialToTheEndRadial) {
    Surface s(7, 7);
    // Start at the right (3 o'clock), end at the top (12 o'clock): the upper right quarter.
    Arc(s, 0, 0, 7, 7, 6, 3, 3, 0);
    for (int y = 0; y < 7; ++y)
        for (int x = 0; x < 7; ++x)
            if (s.bmp().GetPixel(x, y) == 0) {
                EXPECT_TRUE(x >= 3 && y <= 3) << x << "," << y;
            }
    EXPECT_EQ(s.bmp().GetPixel(6, 3), 0u);
    EXPECT_EQ(s.bmp().GetPixel(3, 0), 0u);
    EXPECT_EQ(s.bmp().GetPixel(0, 3), RGB(255, 255, 255));
}

TEST(FillFrameInvert, RectanglesWithExclusiveEdges) {
    Surface s(6, 4);
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0)), black = CreateSolidBrush(0);
    FillRect(s, {1, 1, 5, 3}, red);
    FrameRect(s, {0, 0, 6, 4}, black);
    InvertRect(s, {2, 0, 3, 4});
    EXPECT_PIXELS(s.bmp(), Rect(0, 0, 6, 4), ({{clBlack, 'X'}, {clWhite, '.'}, {clRed, 'r'}, {clAqua, 'c'}}),
                  "XX.XXX\n"
                  "XrcrrX\n" // inverted red is cyan, inverted black white
                  "XrcrrX\n"
                  "XX.XXX\n");
    DeleteObject(red);
    DeleteObject(black);
}

TEST(FloodFill, FillsUpToTheBorderColour) {
    Surface s(5, 5);
    Selected pen(s, CreatePen(PS_SOLID, 1, 0));
    Rectangle(s, 0, 0, 5, 5);
    Selected brush(s, CreateSolidBrush(RGB(255, 0, 0)));
    EXPECT_TRUE(FloodFill(s, 2, 2, 0));
    EXPECT_PIXELS(s.bmp(), Rect(0, 0, 5, 5), (kInk),
                  "XXXXX\n"
                  "XrrrX\n"
                  "XrrrX\n"
                  "XrrrX\n"
                  "XXXXX\n");
}

TEST(Mixes, BinaryRasterOperationsOnPenAndDestination) {
    struct Case {
        int rop2;
        COLORREF expected;
    } cases[] = {
        {R2_COPYPEN, RGB(0xF0, 0x0F, 0xFF)}, {R2_XORPEN, RGB(0xCC, 0xF0, 0xFF)}, {R2_MASKPEN, RGB(0x30, 0x0F, 0x00)},
        {R2_MERGEPEN, RGB(0xFC, 0xFF, 0xFF)}, {R2_NOT, RGB(0xC3, 0x00, 0xFF)},    {R2_NOP, RGB(0x3C, 0xFF, 0x00)},
        {R2_BLACK, 0},                        {R2_WHITE, RGB(255, 255, 255)},
    };
    for (const auto& c : cases) {
        Surface s(2, 1, 24, RGB(0x3C, 0xFF, 0x00));
        SetROP2(s, c.rop2);
        Selected pen(s, CreatePen(PS_SOLID, 1, RGB(0xF0, 0x0F, 0xFF)));
        MoveToEx(s, 0, 0, nullptr);
        LineTo(s, 2, 0);
        EXPECT_EQ(s.bmp().GetPixel(0, 0), c.expected) << "R2 " << c.rop2;
    }
}

} // namespace
} // namespace gdi
