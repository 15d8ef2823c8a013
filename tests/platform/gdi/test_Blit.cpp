// The raster-operation blitter: every ternary operation on every combination of pattern, source and destination
// bits, the colour/monochrome conversion rules, pattern alignment, stretching, masks.
#include "GdiTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>

namespace gdi {
namespace {

using test::Selected;
using test::Surface;

const testing::Legend kRGBW{{clRed, 'R'}, {clLime, 'G'}, {clBlue, 'B'}, {clWhite, 'W'}, {clBlack, 'K'}};

// Pixel i of the destination starts with d = bit 0 of i, takes s = bit 1 from the source and p = bit 2 from the
// pattern; after the operation it must hold bit i of the operation's index byte. Black stands for 0, white for 1.
TEST(RasterOperations, EveryCodeOnEveryBitCombinationInMonochromeAndColour) {
    Bitmap pattern(8, 8, 1);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) pattern.SetRawPixel(x, y, (x >> 2) & 1);
    for (int bpp : {1, 24, 32}) {
        Surface src(8, 1, 1, 0);
        for (int i = 0; i < 8; ++i) src.bmp().SetRawPixel(i, 0, (i >> 1) & 1);
        for (unsigned code = 0; code < 256; ++code) {
            Surface dst(8, 1, bpp, 0);
            for (int i = 0; i < 8; ++i) dst.bmp().SetPixel(i, 0, (i & 1) ? RGB(255, 255, 255) : 0);
            Selected brush(dst, CreatePatternBrush(&pattern));
            ASSERT_TRUE(BitBlt(dst, 0, 0, 8, 1, src, 0, 0, code << 16));
            for (int i = 0; i < 8; ++i) {
                COLORREF expected = ((code >> i) & 1) ? RGB(255, 255, 255) : 0;
                ASSERT_EQ(dst.bmp().GetPixel(i, 0), expected)
                    << "code " << std::hex << code << " pixel " << i << " at " << std::dec << bpp << " bits";
            }
        }
    }
}

TEST(RasterOperations, WorkBitByBitOnColours) {
    struct Case {
        DWORD rop;
        COLORREF expected;
    } cases[] = {
        {SRCCOPY, RGB(0xF0, 0x0F, 0xFF)},   {SRCAND, RGB(0x30, 0x0F, 0x00)},     {SRCPAINT, RGB(0xFC, 0xFF, 0xFF)},
        {SRCINVERT, RGB(0xCC, 0xF0, 0xFF)}, {NOTSRCCOPY, RGB(0x0F, 0xF0, 0x00)}, {DSTINVERT, RGB(0xC3, 0x00, 0xFF)},
        {BLACKNESS, RGB(0, 0, 0)},          {WHITENESS, RGB(0xFF, 0xFF, 0xFF)},
    };
    for (const auto& c : cases) {
        Surface src(1, 1, 24, RGB(0xF0, 0x0F, 0xFF)), dst(1, 1, 24, RGB(0x3C, 0xFF, 0x00));
        BitBlt(dst, 0, 0, 1, 1, src, 0, 0, c.rop);
        EXPECT_EQ(dst.bmp().GetPixel(0, 0), c.expected) << std::hex << c.rop;
    }
}

TEST(RasterOperations, ColourToMonochromeMakesTheSourceBackgroundColourOne) {
    Surface src(3, 1, 24), dst(3, 1, 1, 0);
    src.bmp().SetPixel(0, 0, RGB(0, 255, 0));
    src.bmp().SetPixel(1, 0, RGB(255, 255, 255));
    src.bmp().SetPixel(2, 0, RGB(0, 254, 0));
    SetBkColor(src, RGB(0, 255, 0));
    SetBkColor(dst, RGB(255, 0, 0)); // the destination's colours play no part
    BitBlt(dst, 0, 0, 3, 1, src, 0, 0, SRCCOPY);
    EXPECT_EQ(dst.bmp().RawPixel(0, 0), 1u);
    EXPECT_EQ(dst.bmp().RawPixel(1, 0), 0u);
    EXPECT_EQ(dst.bmp().RawPixel(2, 0), 0u);
}

TEST(RasterOperations, MonochromeToColourUsesTheDestinationBackgroundForOnesAndTextColourForZeros) {
    Surface src(2, 1, 1, 0), dst(2, 1, 24);
    src.bmp().SetRawPixel(0, 0, 1);
    SetBkColor(dst, RGB(0, 0, 255));
    SetTextColor(dst, RGB(255, 0, 0));
    SetBkColor(src, RGB(0, 255, 0)); // the source's colours play no part
    BitBlt(dst, 0, 0, 2, 1, src, 0, 0, SRCCOPY);
    EXPECT_PIXELS(dst.bmp(), Rect(0, 0, 2, 1), (kRGBW), "BR\n");
}

TEST(RasterOperations, EmbossOperationPaintsThePatternWhereTheMonochromeSourceIsWhite) {
    // 0xE20746: where the source is 1 the brush is copied, where it is 0 the destination stays.
    Surface src(4, 1, 1, 0), dst(4, 1, 24, RGB(255, 0, 0));
    src.bmp().SetRawPixel(1, 0, 1);
    src.bmp().SetRawPixel(2, 0, 1);
    SetTextColor(dst, 0);
    SetBkColor(dst, RGB(255, 255, 255));
    Selected brush(dst, CreateSolidBrush(RGB(0, 0, 255)));
    BitBlt(dst, 0, 0, 4, 1, src, 0, 0, 0x00E20746);
    EXPECT_PIXELS(dst.bmp(), Rect(0, 0, 4, 1), (kRGBW), "RBBR\n");
}

TEST(PatternBrush, IsAlignedToDeviceOriginPlusBrushOriginNotToTheWindowOrigin) {
    Bitmap checker(2, 2, 1);
    checker.SetRawPixel(0, 0, 1);
    checker.SetRawPixel(1, 1, 1);
    struct Case {
        TPoint brushOrg, windowOrg;
        const char* picture;
    } cases[] = {
        {{0, 0}, {0, 0}, "WKWK\nKWKW\n"},
        {{1, 0}, {0, 0}, "KWKW\nWKWK\n"},
        {{0, 0}, {1, 0}, "WKWK\nKWKW\n"},
    };
    for (const auto& c : cases) {
        Surface s(4, 2);
        SetBrushOrgEx(s, c.brushOrg.X, c.brushOrg.Y, nullptr);
        SetWindowOrgEx(s, c.windowOrg.X, c.windowOrg.Y, nullptr);
        Selected brush(s, CreatePatternBrush(&checker));
        PatBlt(s, c.windowOrg.X, c.windowOrg.Y, 4, 2, PATCOPY);
        EXPECT_PIXELS(s.bmp(), Rect(0, 0, 4, 2), (kRGBW), c.picture);
    }
}

TEST(PatternBrush, AndingAPatternIntoTheDestination) {
    Bitmap stripes(2, 1, 24);
    stripes.SetPixel(0, 0, RGB(255, 255, 255));
    stripes.SetPixel(1, 0, RGB(255, 0, 0));
    Surface s(4, 1, 24, RGB(0, 0, 255));
    s.bmp().SetPixel(0, 0, RGB(255, 255, 255));
    s.bmp().SetPixel(1, 0, RGB(255, 255, 255));
    Selected brush(s, CreatePatternBrush(&stripes));
    PatBlt(s, 0, 0, 4, 1, 0x00A000C9); // destination AND pattern
    EXPECT_PIXELS(s.bmp(), Rect(0, 0, 4, 1), (kRGBW), "WRBK\n");
}

TEST(StretchBlt, NearestPixelsWithMirroringBothWays) {
    Surface src(4, 1);
    src.bmp().SetPixel(0, 0, RGB(255, 0, 0));
    src.bmp().SetPixel(1, 0, RGB(0, 255, 0));
    src.bmp().SetPixel(2, 0, RGB(0, 0, 255));
    src.bmp().SetPixel(3, 0, RGB(255, 255, 255));
    struct Case {
        int x, w, xs, ws;
        const char* picture;
    } cases[] = {
        {0, 8, 0, 2, "RRRRGGGG\n"},  // enlarge
        {0, 2, 0, 4, "GW......\n"},  // shrink: the centre pixel of each group
        {4, -4, 0, 2, "GGRR....\n"}, // mirrored destination: columns 3 down to 0
        {0, 4, 4, -4, "WBGR....\n"}, // mirrored source: columns 3 down to 0
    };
    for (const auto& c : cases) {
        Surface dst(8, 1, 24, RGB(0, 0, 0));
        SetStretchBltMode(dst, COLORONCOLOR);
        StretchBlt(dst, c.x, 0, c.w, 1, src, c.xs, 0, c.ws, 1, SRCCOPY);
        EXPECT_PIXELS(dst.bmp(), Rect(0, 0, 8, 1),
                      ({{clRed, 'R'}, {clLime, 'G'}, {clBlue, 'B'}, {clWhite, 'W'}, {clBlack, '.'}}), c.picture)
            << c.x << "," << c.w << " from " << c.xs << "," << c.ws;
    }
}

TEST(BitBlt, SourcePixelsOutsideTheSourceLeaveTheDestination) {
    Surface src(2, 2, 24, RGB(255, 0, 0)), dst(4, 3, 24, RGB(0, 0, 255));
    BitBlt(dst, 0, 0, 4, 3, src, -1, 0, SRCCOPY);
    EXPECT_PIXELS(dst.bmp(), Rect(0, 0, 4, 3), (kRGBW),
                  "BRRB\n"
                  "BRRB\n"
                  "BBBB\n");
    EXPECT_FALSE(BitBlt(dst, 0, 0, 1, 1, nullptr, 0, 0, SRCCOPY)); // an operation that reads a source needs one
    EXPECT_TRUE(BitBlt(dst, 0, 0, 1, 1, nullptr, 0, 0, BLACKNESS));
}

TEST(BitBlt, OverlappingCopiesWithinOneSurfaceScrollCleanly) {
    Surface s(4, 4, 24, RGB(255, 255, 255));
    s.bmp().SetPixel(0, 0, RGB(255, 0, 0));
    s.bmp().SetPixel(1, 1, RGB(0, 0, 255));
    BitBlt(s, 1, 1, 3, 3, s, 0, 0, SRCCOPY); // down and right by one
    EXPECT_PIXELS(s.bmp(), Rect(0, 0, 4, 4), (kRGBW),
                  "RWWW\n"
                  "WRWW\n"
                  "WWBW\n"
                  "WWWW\n");
    BitBlt(s, 0, 0, 3, 3, s, 1, 1, SRCCOPY); // and back up
    EXPECT_PIXELS(s.bmp(), Rect(0, 0, 4, 4), (kRGBW),
                  "RWWW\n"
                  "WBWW\n"
                  "WWWW\n"
                  "WWWW\n");
}

// A copy between 24- and 32-bit surfaces takes a road of its own: it must leave every byte as the general blitter
// does (reached here through a mask that picks the source everywhere), within the clip and the source's edges, the
// fourth byte of a 32-bit destination included.
TEST(BitBlt, CopiesBetween24And32BitsLeaveTheBytesOfTheGeneralBlitter) {
    for (const auto& [from, to] : {std::pair{24, 32}, std::pair{32, 24}, std::pair{32, 32}}) {
        Surface src(5, 4, from);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 5; ++x) src.bmp().SetPixel(x, y, RGB(x * 40 + 1, y * 50 + 2, (x + y) * 20 + 3));
        Surface fast(6, 5, to), general(6, 5, to);
        std::fill(fast.bmp().Bits().begin(), fast.bmp().Bits().end(), uint8_t{0xAB});
        general.bmp().Bits() = fast.bmp().Bits();
        Bitmap everywhere(6, 5, 1);
        everywhere.Fill(RGB(255, 255, 255));
        for (HDC dc : {fast.dc(), general.dc()}) {
            HRGN clip = CreateRectRgn(1, 0, 5, 4);
            SelectClipRgn(dc, clip);
            DeleteObject(clip);
        }
        EXPECT_TRUE(BitBlt(fast, 0, 0, 6, 5, src, -1, 1, SRCCOPY));
        EXPECT_TRUE(MaskBlt(general, 0, 0, 6, 5, src, -1, 1, &everywhere, 0, 0, MAKEROP4(SRCCOPY, SRCCOPY)));
        EXPECT_EQ(fast.bmp().Bits(), general.bmp().Bits()) << from << " to " << to << " bits";
        EXPECT_EQ(fast.bmp().GetPixel(2, 0), RGB(41, 52, 43)) << from << " to " << to << " bits";
    }
}

TEST(MaskBlt, ForegroundWhereTheMaskIsOneBackgroundWhereZero) {
    Surface src(4, 1, 24, RGB(255, 0, 0)), dst(4, 1, 24, RGB(0, 0, 255));
    Bitmap mask(4, 1, 1);
    mask.SetRawPixel(1, 0, 1);
    mask.SetRawPixel(3, 0, 1);
    MaskBlt(dst, 0, 0, 4, 1, src, 0, 0, &mask, 0, 0, MAKEROP4(SRCCOPY, 0x00AA0029));
    EXPECT_PIXELS(dst.bmp(), Rect(0, 0, 4, 1), (kRGBW), "BRBR\n");
}

TEST(TransparentBlt, LeavesOutOneColour) {
    Surface src(3, 1, 24, RGB(255, 0, 0)), dst(3, 1, 24, RGB(0, 0, 255));
    src.bmp().SetPixel(1, 0, RGB(255, 255, 255));
    TransparentBlt(dst, 0, 0, 3, 1, src, 0, 0, 3, 1, RGB(255, 255, 255));
    EXPECT_PIXELS(dst.bmp(), Rect(0, 0, 3, 1), (kRGBW), "RBR\n");
}

} // namespace
} // namespace gdi
