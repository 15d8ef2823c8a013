// Copies that take the fast roads (same-depth SRCCOPY by spans, copies within one surface, ScrollDC's ordered move)
// against the plain rule: each destination pixel inside the clip whose source pixel exists gets that pixel as it was
// before the copy; every other pixel stays.
#include "platform/gdi/Draw.h"
#include "GdiTestSupport.h"

#include <gtest/gtest.h>

namespace gdi {
namespace {

using test::Surface;

// A pattern in which (nearly) every pixel differs from its neighbours, in the colours a bitmap of the depth holds.
void Scribble(Bitmap& b, int seed) {
    const auto& table = b.ColorTable();
    for (int y = 0; y < b.Height(); ++y)
        for (int x = 0; x < b.Width(); ++x) {
            const int v = (x * 7 + y * 13 + seed * 29) & 0xFF;
            if (b.BitsPerPixel() <= 8)
                b.SetRawPixel(x, y, static_cast<uint32_t>(v) % table.size());
            else
                b.SetPixel(x, y, RGB(v, 255 - v, (v * 3) & 0xFF));
        }
}

// What a copy of W x H pixels from (XS, YS) of Src to (X, Y) of Dst must leave, Clip in Dst's coordinates.
Bitmap Expected(const Bitmap& dstBefore, const Bitmap& srcBefore, int x, int y, int w, int h, int xs, int ys,
                const Region& clip) {
    Bitmap out(dstBefore);
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) {
            const int dx = x + i, dy = y + j, sx = xs + i, sy = ys + j;
            if (dx < 0 || dy < 0 || dx >= out.Width() || dy >= out.Height() || !clip.Contains(dx, dy)) continue;
            if (sx < 0 || sy < 0 || sx >= srcBefore.Width() || sy >= srcBefore.Height()) continue;
            out.SetPixel(dx, dy, srcBefore.GetPixel(sx, sy));
        }
    return out;
}

::testing::AssertionResult SamePixels(const Bitmap& a, const Bitmap& b) {
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x)
            if (a.GetPixel(x, y) != b.GetPixel(x, y))
                return ::testing::AssertionFailure() << "first difference at " << x << "," << y;
    return ::testing::AssertionSuccess();
}

// Two rectangles with a hole between them: a clip of several spans per row.
Region TwoBlocks() {
    Region r;
    r.Combine(Region(TRect{1, 1, 9, 12}), Region(TRect{12, 3, 22, 9}), RGN_OR);
    return r;
}

TEST(SpanCopy, SameDepthCopiesBetweenSurfacesFollowThePlainRule) {
    struct Case {
        int bpp;
        int x, y, w, h, xs, ys;
    } cases[] = {
        {32, 0, 0, 24, 14, 0, 0}, {32, 3, 2, 15, 9, 5, 1},   {32, -4, -3, 30, 20, 2, 2}, {32, 2, 2, 10, 10, -3, -2},
        {24, 3, 2, 15, 9, 5, 1},  {24, 1, 1, 40, 40, 10, 8}, {8, 3, 2, 15, 9, 5, 1},     {8, 0, 0, 24, 14, 12, 6},
    };
    for (const auto& c : cases) {
        for (bool clipped : {false, true}) {
            Surface src(20, 16, c.bpp), dst(24, 14, c.bpp);
            Scribble(src.bmp(), 1);
            Scribble(dst.bmp(), 2);
            Region clip = clipped ? TwoBlocks() : Region(TRect{0, 0, 24, 14});
            if (clipped) SelectClipRgn(dst, &clip);
            const Bitmap expected = Expected(dst.bmp(), src.bmp(), c.x, c.y, c.w, c.h, c.xs, c.ys, clip);
            ASSERT_TRUE(BitBlt(dst, c.x, c.y, c.w, c.h, src, c.xs, c.ys, SRCCOPY));
            EXPECT_TRUE(SamePixels(dst.bmp(), expected)) << c.bpp << " bits, to " << c.x << "," << c.y << " from "
                                                         << c.xs << "," << c.ys << (clipped ? " clipped" : "");
        }
    }
    // Eight-bit bitmaps with different colour tables go by colour, not by index.
    Surface src(4, 1, 8), dst(4, 1, 8);
    std::vector<COLORREF> reversed(src.bmp().ColorTable().rbegin(), src.bmp().ColorTable().rend());
    dst.bmp().SetColorTable(reversed);
    src.bmp().SetPixel(0, 0, RGB(255, 0, 0));
    BitBlt(dst, 0, 0, 1, 1, src, 0, 0, SRCCOPY);
    EXPECT_EQ(dst.bmp().GetPixel(0, 0), RGB(255, 0, 0));
}

TEST(SpanCopy, CopiesWithinOneSurfaceInEveryDirection) {
    for (int bpp : {32, 24, 8, 4, 1}) {
        for (int dy : {-3, 0, 3}) {
            for (int dx : {-5, 0, 5}) {
                for (bool clipped : {false, true}) {
                    Surface s(24, 14, bpp);
                    Scribble(s.bmp(), 3);
                    Region clip = clipped ? TwoBlocks() : Region(TRect{0, 0, 24, 14});
                    if (clipped) SelectClipRgn(s, &clip);
                    const Bitmap before(s.bmp());
                    const Bitmap expected = Expected(before, before, 2 + dx, 2 + dy, 18, 9, 2, 2, clip);
                    BitBlt(s, 2 + dx, 2 + dy, 18, 9, s, 2, 2, SRCCOPY);
                    EXPECT_TRUE(SamePixels(s.bmp(), expected))
                        << bpp << " bits by " << dx << "," << dy << (clipped ? " clipped" : "");
                }
            }
        }
    }
}

const testing::Legend kDigits{{RGB(0, 0, 0), '0'},  {RGB(10, 0, 0), '1'}, {RGB(20, 0, 0), '2'}, {RGB(30, 0, 0), '3'},
                              {RGB(40, 0, 0), '4'}, {RGB(50, 0, 0), '5'}, {clWhite, '.'}};

// Row y of the surface shows the digit y.
void Rows(Bitmap& b) {
    for (int y = 0; y < b.Height(); ++y)
        for (int x = 0; x < b.Width(); ++x) b.SetPixel(x, y, RGB(10 * y, 0, 0));
}

TEST(ScrollDC, MovesTheVisiblePixelsAndReportsTheUncoveredBand) {
    Surface s(5, 6, 32);
    Rows(s.bmp());
    Region update;
    TRect box;
    ASSERT_TRUE(ScrollDC(s, 0, 3, nullptr, nullptr, &update, &box));
    EXPECT_PIXELS(s.bmp(), Rect(0, 0, 5, 6), (kDigits),
                  "00000\n"
                  "11111\n"
                  "22222\n"
                  "00000\n"
                  "11111\n"
                  "22222\n");
    EXPECT_EQ(update, Region(TRect{0, 0, 5, 3}));
    EXPECT_EQ(box, (TRect{0, 0, 5, 3}));

    // Up by two within a scroll rectangle of rows 1..5, drawing anywhere: the rows move out of it too, and the
    // uncovered part is the bottom of the scroll rectangle.
    Rows(s.bmp());
    TRect scroll{0, 1, 5, 5};
    ScrollDC(s, 0, -2, &scroll, nullptr, &update, nullptr);
    EXPECT_PIXELS(s.bmp(), Rect(0, 0, 5, 6), (kDigits),
                  "22222\n"
                  "33333\n"
                  "44444\n"
                  "33333\n"
                  "44444\n"
                  "55555\n");
    EXPECT_EQ(update, Region(TRect{0, 3, 5, 5}));

    // A clip rectangle keeps the pixels outside it; a sideways move leaves the left columns uncovered.
    Rows(s.bmp());
    s.bmp().SetPixel(0, 2, clWhite);
    TRect clip{0, 0, 5, 3};
    ScrollDC(s, 2, 0, nullptr, &clip, &update, nullptr);
    EXPECT_PIXELS(s.bmp(), Rect(0, 0, 5, 6), (kDigits),
                  "00000\n"
                  "11111\n"
                  ".2.22\n"
                  "33333\n"
                  "44444\n"
                  "55555\n");
    EXPECT_EQ(update, Region(TRect{0, 0, 2, 3}));
}

TEST(ScrollDC, PixelsThatCouldNotBeSeenAreNotMovedAndTheirPlaceIsUncovered) {
    Surface s(5, 6, 32);
    Rows(s.bmp());
    // Row 1 is cut out of the DC's clip: it neither moves nor receives pixels, and the row it would have gone to
    // is left to be painted.
    Region clip;
    clip.Combine(Region(TRect{0, 0, 5, 6}), Region(TRect{0, 1, 5, 2}), RGN_DIFF);
    SelectClipRgn(s, &clip);
    Region update;
    ScrollDC(s, 0, 2, nullptr, nullptr, &update, nullptr);
    EXPECT_PIXELS(s.bmp(), Rect(0, 0, 5, 6), (kDigits),
                  "00000\n"
                  "11111\n"
                  "00000\n"
                  "33333\n"
                  "22222\n"
                  "33333\n");
    // Row 3 would have received the hidden row 1 and stays to be painted, as does row 0.
    Region expected;
    expected.Combine(Region(TRect{0, 0, 5, 1}), Region(TRect{0, 3, 5, 4}), RGN_OR);
    EXPECT_EQ(update, expected);
}

} // namespace
} // namespace gdi
