// Rectangles, MulDiv and the colour tables.
#include "platform/gdi/Types.h"

#include <gtest/gtest.h>

namespace gdi {
namespace {

// The exact quotient goes to the nearest integer: 1 * 5 / 2 is 2.5 and gives 3, and -2.5 gives -3.
// The last case multiplies to 0x100000000, so a 32-bit product would lose it before the division.
TEST(MulDiv, RoundsHalvesAwayFromZeroAndAnswersMinusOneForZeroDivisor) {
    struct Case {
        int a, b, c, expected;
    } cases[] = {
        {1, 255, 2, 128}, {1, 5, 2, 3}, {-1, 5, 2, -3}, {1, -5, 2, -3}, {-1, -5, 2, 3},
        {10, 10, 3, 33},  {2, 1, 3, 1}, {1, 1, 3, 0},   {7, 3, 0, -1},  {0x10000, 0x10000, 0x100, 0x1000000},
    };
    for (const auto& c : cases) EXPECT_EQ(MulDiv(c.a, c.b, c.c), c.expected) << c.a << "*" << c.b << "/" << c.c;
}

TEST(Rects, IntersectUnionAndEmptiness) {
    TRect r;
    EXPECT_TRUE(IntersectRect(r, {0, 0, 10, 10}, {5, 5, 20, 20}));
    EXPECT_EQ(r, Rect(5, 5, 10, 10));
    EXPECT_FALSE(IntersectRect(r, {0, 0, 10, 10}, {10, 0, 20, 10})); // touching edges share no pixel
    // A failed intersection still writes its result: the (5, 5, 10, 10) of the first call is
    // overwritten.
    EXPECT_EQ(r, TRect{});
    // An empty rectangle adds nothing, not even its corner, or the union would start at (0, 0).
    EXPECT_TRUE(UnionRect(r, {0, 0, 0, 0}, {2, 2, 4, 4}));
    EXPECT_EQ(r, Rect(2, 2, 4, 4));
    EXPECT_TRUE(IsRectEmpty({5, 5, 5, 9}));
    EXPECT_FALSE(PtInRect({0, 0, 10, 10}, {10, 5}));
    // The second rectangle spans the full width, so what is left is still a rectangle, its top
    // moved down to 4.
    EXPECT_TRUE(SubtractRect(r, {0, 0, 10, 10}, {0, 0, 10, 4}));
    EXPECT_EQ(r, Rect(0, 4, 10, 10));
}

TEST(Colors, SystemColoursResolveThroughTheTableAndMarkersStayHarmless) {
    EXPECT_EQ(ColorToRGB(clBtnFace), GetSysColor(COLOR_BTNFACE));
    EXPECT_EQ(ColorToRGB(clBtnHighlight), RGB(255, 255, 255));
    EXPECT_EQ(ColorToRGB(clBtnShadow), RGB(128, 128, 128));
    EXPECT_EQ(ColorToRGB(clRed), RGB(255, 0, 0));
    EXPECT_EQ(ColorToRGB(static_cast<TColor>(PALETTERGB(1, 2, 3))), RGB(1, 2, 3));
    EXPECT_EQ(ColorToRGB(clNone), 0u);

    int index = COLOR_BTNFACE;
    COLORREF value = RGB(1, 2, 3);
    SetSysColors(1, &index, &value);
    EXPECT_EQ(ColorToRGB(clBtnFace), RGB(1, 2, 3));
    // The changed table outlives this test, so it is put back.
    ResetSysColors();
    EXPECT_EQ(ColorToRGB(clBtnFace), RGB(212, 208, 200));
}

TEST(SystemMetrics, ClassicValuesAndOverrides) {
    EXPECT_EQ(GetSystemMetrics(SM_CXVSCROLL), 16);
    EXPECT_EQ(GetSystemMetrics(SM_CXEDGE), 2);
    EXPECT_EQ(GetSystemMetrics(9999), 0);
    SetSystemMetric(SM_CXSCREEN, 1920);
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1920);
    ResetSystemMetrics();
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1024);
}

} // namespace
} // namespace gdi
