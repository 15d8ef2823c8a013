// Geometric pens with flat ends, blending with a constant or per-pixel alpha, and the outline metrics of fonts.
#include "GdiTestSupport.h"

#include "platform/gdi/AlphaBlend.h"
#include "platform/gdi/GeometricPen.h"
#include "platform/gdi/OutlineMetrics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

namespace gdi {
namespace {

using test::Selected;
using test::Surface;

const testing::Legend kPensInk{{clBlack, 'X'}, {clWhite, '.'}, {clRed, 'r'}};

TEST(GeometricPens, FlatEndsStopAtTheEndPointsAndWideLinesMeetWithoutOverlap) {
    Surface s(10, 8);
    LOGBRUSH brush{BS_SOLID, RGB(0, 0, 0), 0};
    {
        Selected pen(s, ExtCreatePen(PS_GEOMETRIC | PS_SOLID | PS_ENDCAP_FLAT | PS_JOIN_MITER, 3, &brush, 0, nullptr));
        // Two vertical lines of width 3 from row 1 to row 5, and one horizontal line below them.
        const TPoint points[] = {{2, 1}, {2, 5}, {7, 1}, {7, 5}};
        const DWORD counts[] = {2, 2};
        PolyPolyline(s, points, counts, 2);
        MoveToEx(s, 1, 6, nullptr);
        LineTo(s, 9, 6);
    }
    EXPECT_PIXELS(s.bmp(), Rect(0, 0, 10, 8), (kPensInk),
                  "..........\n"
                  ".XXX..XXX.\n"
                  ".XXX..XXX.\n"
                  ".XXX..XXX.\n"
                  ".XXX..XXX.\n"
                  ".XXXXXXXX.\n"
                  ".XXXXXXXX.\n"
                  ".XXXXXXXX.\n");
}

TEST(GeometricPens, BadRequestsMakeNoPen) {
    LOGBRUSH solid{BS_SOLID, RGB(0, 0, 0), 0}, hatched{BS_HATCHED, RGB(0, 0, 0), HS_CROSS};
    const DWORD dashes[] = {2, 2};
    EXPECT_EQ(ExtCreatePen(PS_COSMETIC | PS_SOLID, 3, &solid, 0, nullptr), nullptr); // cosmetic pens are thin
    EXPECT_EQ(ExtCreatePen(PS_GEOMETRIC | PS_SOLID, 3, &hatched, 0, nullptr), nullptr);
    EXPECT_EQ(ExtCreatePen(PS_GEOMETRIC | PS_SOLID, 3, nullptr, 0, nullptr), nullptr);
    EXPECT_EQ(ExtCreatePen(PS_GEOMETRIC | PS_SOLID, 3, &solid, 2, dashes), nullptr);
    HPEN thin = ExtCreatePen(PS_COSMETIC | PS_SOLID, 1, &solid, 0, nullptr);
    EXPECT_NE(thin, nullptr);
    DeleteObject(thin);
}

TEST(AlphaBlend, MixesByTheConstantOrBySourcePixelAlpha) {
    Surface dst(4, 1, 24, RGB(0, 0, 200));
    Surface src(2, 1, 32, RGB(200, 100, 0));
    // Half of the source over the destination.
    BLENDFUNCTION half{AC_SRC_OVER, 0, 128, 0};
    ASSERT_TRUE(AlphaBlend(dst, 0, 0, 2, 1, src, 0, 0, 2, 1, half));
    EXPECT_EQ(dst.bmp().GetPixel(0, 0), RGB(100, 50, 100));
    EXPECT_EQ(dst.bmp().GetPixel(2, 0), RGB(0, 0, 200)); // outside the rectangle: untouched
    // Per pixel: a premultiplied pixel of alpha 0 leaves the destination, one of alpha 255 replaces it.
    Surface dst2(2, 1, 24, RGB(0, 0, 200));
    // Blue, green, red and alpha bytes of the two source pixels.
    uint8_t* row = src.bmp().ScanLine(0);
    const uint8_t pixels[] = {0, 0, 0, 0, 0, 255, 0, 255};
    std::copy(std::begin(pixels), std::end(pixels), row);
    BLENDFUNCTION perPixel{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    ASSERT_TRUE(AlphaBlend(dst2, 0, 0, 2, 1, src, 0, 0, 2, 1, perPixel));
    EXPECT_EQ(dst2.bmp().GetPixel(0, 0), RGB(0, 0, 200));
    EXPECT_EQ(dst2.bmp().GetPixel(1, 0), RGB(0, 255, 0));
    // Refused: negative sizes, a source rectangle outside its picture, per-pixel alpha from a 24-bit source.
    Surface src24(2, 1, 24);
    EXPECT_FALSE(AlphaBlend(dst, 0, 0, -2, 1, src, 0, 0, 2, 1, half));
    EXPECT_FALSE(AlphaBlend(dst, 0, 0, 2, 1, src, 1, 0, 2, 1, half));
    EXPECT_FALSE(AlphaBlend(dst, 0, 0, 2, 1, src24, 0, 0, 2, 1, perPixel));
}

TEST(OutlineMetrics, TrueTypeFontsHaveThemAndTheirSlantShowsInTheSlope) {
    Surface s(4, 4);
    auto metricsOf = [&](const char* face, bool italic, OUTLINETEXTMETRIC& m) {
        LOGFONT lf;
        lf.lfHeight = -13;
        lf.lfItalic = italic ? 1 : 0;
        lf.lfFaceName = face;
        Selected font(s, CreateFontIndirect(lf));
        return GetOutlineTextMetrics(s, sizeof m, &m);
    };
    OUTLINETEXTMETRIC m;
    EXPECT_EQ(metricsOf(kTestFontName, false, m), 0u);
    EXPECT_EQ(metricsOf("MS Sans Serif", false, m), 0u); // a bitmap font on the platform
    ASSERT_EQ(metricsOf("Arial", false, m), sizeof(OUTLINETEXTMETRIC));
    EXPECT_EQ(m.otmsCharSlopeRise, 1);
    EXPECT_EQ(m.otmsCharSlopeRun, 0);
    EXPECT_EQ(m.otmAscent, m.otmTextMetrics.tmAscent);
    ASSERT_EQ(metricsOf("Arial", true, m), sizeof(OUTLINETEXTMETRIC));
    EXPECT_GT(m.otmsCharSlopeRun, 0);
    EXPECT_LT(m.otmItalicAngle, 0);
    // A buffer too small gets nothing.
    LOGFONT lf;
    lf.lfFaceName = "Arial";
    Selected font(s, CreateFontIndirect(lf));
    EXPECT_EQ(GetOutlineTextMetrics(s, 4, &m), 0u);
    EXPECT_EQ(GetOutlineTextMetrics(s, 0, nullptr), sizeof(OUTLINETEXTMETRIC));
}

} // namespace
} // namespace gdi
