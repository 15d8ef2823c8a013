// Gradient colour lists as numbers, the gradient painter's ten shapes as pixel pictures, and the one-colour cases.
#include "LibraryDrawing.h"
#include "controls/Lmdutils.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace gdi;
using controls_test::Paper;

namespace {

// Turns the whole paper into legend letters, so that a picture painted by another route,
// off-screen or with the palette flag, can be compared as a string with the expected text or with
// a second paper.
std::string Gradient_Grid(Paper& p) {
    return gdi::testing::RenderGrid(p.pixels(), p.all(), gdi::testing::Legend CLASSIC_LEGEND);
}

} // namespace

// The list holds count colours with both ends included, so the distance is divided by count - 1:
// from 0x10 to 0 in 5 colours the step is 16 / 4 = 4. A count of 0 returns before the clearing, so
// the old contents stay even when clearing is asked for.
TEST(LMDGradientCreateColorList, StepsBetweenTwoColours) {
    struct Case {
        TColor from, to;
        int count;
        bool clear;
        // The list as it is before the call and as it must be afterwards. The foreign entry
        // 0x123456 shows whether the old contents were cleared, kept or added to.
        TLMDColorList before, expected;
    };
    const Case cases[] = {
        // MulDiv rounds halves away from zero: 255 / 2 gives 128.
        {clBlack, clWhite, 3, true, {0x123456}, {0x000000, 0x808080, 0xFFFFFF}},
        // Appending leaves the first colour out, so that segments chain.
        {clBlack, clWhite, 3, false, {0x123456}, {0x123456, 0x808080, 0xFFFFFF}},
        {clRed, clBlue, 2, true, {}, {0x0000FF, 0xFF0000}},
        {0x000010, 0x000000, 5, true, {}, {0x10, 0x0C, 0x08, 0x04, 0x00}},
        // System colours are resolved.
        {clBtnFace, clBtnFace, 2, true, {}, {0xC8D0D4, 0xC8D0D4}},
        // One step is the first colour; appended, a one-step segment adds nothing.
        {clRed, clBlue, 1, true, {0x123456}, {0x0000FF}},
        {clRed, clBlue, 1, false, {0x123456}, {0x123456}},
        {clRed, clBlue, 0, true, {0x123456}, {0x123456}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.count << (c.clear ? " cleared" : " appended"));
        TLMDColorList list = c.before;
        // The count parameter is a byte, which limits a single call to 255 colours; the table
        // keeps plain integers and converts them here.
        LMDGradientCreateColorList(c.from, c.to, static_cast<uint8_t>(c.count), &list, c.clear);
        EXPECT_EQ(list, c.expected);
    }
    LMDGradientCreateColorList(clRed, clBlue, 4, nullptr, true); // no list: nothing happens
}

// Here count is the number of intervals, not of colours: step 4 of 4 is already the second colour.
// Halves are cut off, so 255 / 2 gives 7F, where LMDGradientCreateColorList rounds the same half
// up to 80. The two routines therefore cannot be exchanged without changing shades.
TEST(LMDGradientGetColor, TruncatesEachRawChannel) {
    struct Case {
        TColor c1, c2;
        int step, count;
        TColor expected;
    };
    const Case cases[] = {
        {0x000000, 0xFFFFFF, 1, 2, 0x7F7F7F}, {0xFFFFFF, 0x000000, 1, 3, 0xAAAAAA},
        {0x102030, 0x102030, 5, 7, 0x102030}, {0x0000FF, 0xFF0000, 0, 4, 0x0000FF},
        {0x0000FF, 0xFF0000, 4, 4, 0xFF0000}, {0x0000FF, 0xFF0000, 3, 0, 0x0000FF}, // no steps: the first colour
    };
    for (const Case& c : cases)
        EXPECT_EQ(LMDGradientGetColor(c.c1, c.c2, c.step, c.count), c.expected) << c.step << "/" << c.count;
}

// A null list and an empty one both give a null palette. Otherwise each colour becomes one entry
// in list order, with the low byte of the TColor as red, so 0x0000FF has peRed 255.
TEST(LMDGradientCreatePalette, OneEntryPerColour) {
    EXPECT_EQ(LMDGradientCreatePalette(nullptr), nullptr);
    TLMDColorList empty;
    EXPECT_EQ(LMDGradientCreatePalette(&empty), nullptr);
    TLMDColorList list{0x0000FF, 0x00FF00};
    HPALETTE palette = LMDGradientCreatePalette(&list);
    // Fatal, as is the size check after it, because the following lines read the entries through
    // this handle.
    ASSERT_NE(palette, nullptr);
    ASSERT_EQ(palette->Entries.size(), 2u);
    EXPECT_EQ(palette->Entries[0].peRed, 255);
    EXPECT_EQ(palette->Entries[1].peGreen, 255);
    EXPECT_EQ(palette->Entries[1].peFlags, PC_NOCOLLAPSE);
    // The palette belongs to the caller, who has to release it.
    DeleteObject(palette);
}

// Each colour gets an equal share and the borders are rounded to whole pixels. Two colours on 5
// columns meet at 2.5, which becomes 3, so red takes three columns and blue two.
TEST(LMDGradientPaint, TwoColoursOnFiveColumns) {
    Paper p(5, 2);
    LMDGradientPaint(p.c(), p.all(), clRed, clBlue, 2, gstHorizontal, 0, 0);
    EXPECT_PIXELS(p.pixels(), p.all(), CLASSIC_LEGEND, "rrrbb\nrrrbb\n");
}

// Paints each shape into a rectangle one pixel smaller than the paper on every side, so the yellow
// margin shows any pixel that escapes. Three colours on 8 columns meet at 2.67 and 5.33, rounded
// to 3 and 5, which is why green is only two columns wide.
TEST(LMDGradientPaintExt, EachShapeClippedToTheRectangle) {
    struct Case {
        TLMDGradientStyle style;
        const char* pixels;
    };
    // Red, green and blue on (1,1,9,7) of a yellow 10 x 8: the first colour nearest the shape's anchor.
    // clang-format off
    const Case cases[] = {
        {gstHorizontal,
         "yyyyyyyyyy\n"
         "yrrrggbbby\n"
         "yrrrggbbby\n"
         "yrrrggbbby\n"
         "yrrrggbbby\n"
         "yrrrggbbby\n"
         "yrrrggbbby\n"
         "yyyyyyyyyy\n"},
        {gstVertical,
         "yyyyyyyyyy\n"
         "yrrrrrrrry\n"
         "yrrrrrrrry\n"
         "yggggggggy\n"
         "yggggggggy\n"
         "ybbbbbbbby\n"
         "ybbbbbbbby\n"
         "yyyyyyyyyy\n"},
        {gstSquare,
         "yyyyyyyyyy\n"
         "ybbbbbbbby\n"
         "ybbgggggby\n"
         "ybbgrrrgby\n"
         "ybbgrrrgby\n"
         "ybbgrrrgby\n"
         "ybbgggggby\n"
         "yyyyyyyyyy\n"},
        {gstElliptic,
         "yyyyyyyyyy\n"
         "ybgggggbby\n"
         "ygggggggby\n"
         "yggrrrggby\n"
         "ygggggggby\n"
         "ybgggggbby\n"
         "yybbbbbyyy\n"
         "yyyyyyyyyy\n"},
        {gstTopLeft,
         "yyyyyyyyyy\n"
         "yrrrggbbby\n"
         "yrrrggbbby\n"
         "ygggggbbby\n"
         "ygggggbbby\n"
         "ybbbbbbbby\n"
         "ybbbbbbbby\n"
         "yyyyyyyyyy\n"},
        {gstTopRight,
         "yyyyyyyyyy\n"
         "ybbbggrrry\n"
         "ybbbggrrry\n"
         "ybbbgggggy\n"
         "ybbbgggggy\n"
         "ybbbbbbbby\n"
         "ybbbbbbbby\n"
         "yyyyyyyyyy\n"},
        {gstBottomLeft,
         "yyyyyyyyyy\n"
         "ybbbbbbbby\n"
         "ybbbbbbbby\n"
         "ygggggbbby\n"
         "ygggggbbby\n"
         "yrrrggbbby\n"
         "yrrrggbbby\n"
         "yyyyyyyyyy\n"},
        {gstBottomRight,
         "yyyyyyyyyy\n"
         "ybbbbbbbby\n"
         "ybbbbbbbby\n"
         "ybbbgggggy\n"
         "ybbbgggggy\n"
         "ybbbggrrry\n"
         "ybbbggrrry\n"
         "yyyyyyyyyy\n"},
        {gstTopLeftDiagonal,
         "yyyyyyyyyy\n"
         "yrrrrrgggy\n"
         "yrrrrggggy\n"
         "yrrrggggby\n"
         "yrrggggbby\n"
         "yrggggbbby\n"
         "yggggbbbby\n"
         "yyyyyyyyyy\n"},
        {gstTopRightDiagonal,
         "yyyyyyyyyy\n"
         "yggggrrrry\n"
         "ybggggrrry\n"
         "ybbgggggry\n"
         "ybbbgggggy\n"
         "ybbbbbgggy\n"
         "ybbbbbbggy\n"
         "yyyyyyyyyy\n"},
    };
    // clang-format on
    const TLMDColorList list{clRed, clLime, clBlue};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        // Separate papers for the two ways of painting, because the second call on a shared one
        // would cover traces left by the first.
        Paper clipped(10, 8, clYellow), offscreen(10, 8, clYellow);
        LMDGradientPaintExt(clipped.c(), {1, 1, 9, 7}, c.style, &list, nullptr, LMD_BMP_CLIP, 0);
        EXPECT_PIXELS(clipped.pixels(), clipped.all(), CLASSIC_LEGEND, c.pixels);
        // Painting off-screen first gives the same picture (the ellipses leave the corners of so small a rectangle
        // to the off-screen bitmap's own colour).
        if (c.style == gstElliptic) continue;
        // The clip flag is not set here, yet the yellow margin has to survive: going through the
        // off-screen bitmap keeps the shapes within the rectangle by itself.
        LMDGradientPaintExt(offscreen.c(), {1, 1, 9, 7}, c.style, &list, nullptr, LMD_BMP_OFFSCREEN, 0);
        EXPECT_EQ(Gradient_Grid(offscreen), c.pixels);
    }
}

// Without clipping the outermost ellipse reaches one pixel past the rectangle at the left, top and
// right: row 0 and columns 0 and 9 turn partly blue. Cut down to (1, 1, 9, 7), the picture is the
// same as the clipped one above, so a caller that omits the flag must allow for the overlap.
TEST(LMDGradientPaintExt, WithoutClipTheOuterShapesPassTheRectangle) {
    const TLMDColorList list{clRed, clLime, clBlue};
    Paper p(10, 8, clYellow);
    LMDGradientPaintExt(p.c(), {1, 1, 9, 7}, gstElliptic, &list, nullptr, 0, 0);
    EXPECT_PIXELS(p.pixels(), p.all(), CLASSIC_LEGEND,
                  "yybbbbbyyy\n"
                  "bbgggggbby\n"
                  "bgggggggbb\n"
                  "bggrrrggbb\n"
                  "bgggggggbb\n"
                  "bbgggggbby\n"
                  "yybbbbbyyy\n"
                  "yyyyyyyyyy\n");
}

// Only the clip moves, not the gradient. One colour is enough, because the test is about where
// paint may land and not about the steps.
TEST(LMDGradientPaintExt, ClipOffsetMovesTheClip) {
    const TLMDColorList list{clRed};
    Paper p(8, 4, clYellow);
    // Low word 2 to the right, high word 1 down.
    LMDGradientPaintExt(p.c(), {0, 0, 4, 2}, gstVertical, &list, nullptr, LMD_BMP_CLIP, (1u << 16) | 2u);
    // The clip for (0, 0, 4, 2) moves to (2, 1, 6, 3), while the gradient still covers columns 0
    // to 3 and rows 0 and 1. They overlap in columns 2 and 3 of row 1, and only those two pixels
    // turn red.
    EXPECT_PIXELS(p.pixels(), p.all(), CLASSIC_LEGEND,
                  "yyyyyyyy\n"
                  "yyrryyyy\n"
                  "yyyyyyyy\n"
                  "yyyyyyyy\n");
}

// An empty list, a null list and a rectangle whose left equals its right are all accepted as
// nothing to paint, so callers need no check of their own.
TEST(LMDGradientPaintExt, NothingForAnEmptyListOrRectangle) {
    Paper p(4, 2, clYellow);
    TLMDColorList empty;
    const TLMDColorList one{clRed};
    LMDGradientPaintExt(p.c(), p.all(), gstVertical, &empty, nullptr, 0, 0);
    LMDGradientPaintExt(p.c(), p.all(), gstVertical, nullptr, nullptr, 0, 0);
    LMDGradientPaintExt(p.c(), {2, 2, 2, 4}, gstVertical, &one, nullptr, 0, 0);
    EXPECT_PIXELS(p.pixels(), p.all(), CLASSIC_LEGEND, "yyyy\nyyyy\n");
}

// The palette flag may change how the colours are selected but not the picture, so both papers
// must read the same.
TEST(LMDGradientPaint, PaletteFlagPaintsTheSameColours) {
    Paper plain(6, 2), palette(6, 2);
    LMDGradientPaint(plain.c(), plain.all(), clRed, clBlue, 3, gstHorizontal, 0, 0);
    LMDGradientPaint(palette.c(), palette.all(), clRed, clBlue, 3, gstHorizontal, LMD_BMP_PALETTE, 0);
    EXPECT_EQ(Gradient_Grid(plain), Gradient_Grid(palette));
}

// With a count of 1 the colour list holds just the first colour, so clBlue must not appear in any
// shape. The clip flag keeps the shapes that extend beyond the rectangle within it.
TEST(LMDGradientPaint, OneColourPaintsThatColour) {
    for (TLMDGradientStyle style : {gstHorizontal, gstVertical, gstSquare, gstTopLeft}) {
        Paper p(4, 3, clYellow);
        LMDGradientPaint(p.c(), p.all(), clRed, clBlue, 1, style, LMD_BMP_CLIP, 0);
        EXPECT_PIXELS(p.pixels(), p.all(), CLASSIC_LEGEND, "rrrr\nrrrr\nrrrr\n") << style;
    }
}

// Three colours form two segments, and each adds only its end colour, as the appending form of
// LMDGradientCreateColorList does with a count of 2. The first segment is no exception, so red is
// missing from the picture and the two remaining colours share the 4 columns.
TEST(LMDSuperGradientPaint, SegmentsLeaveOutTheFirstColour) {
    const TColor three[] = {clRed, clLime, clBlue};
    Paper p(4, 1);
    // 4 div 2 = 2 steps a segment, each without its first colour: green, blue.
    LMDSuperGradientPaint(p.c(), p.all(), three, 4, gstHorizontal, 0, 0);
    EXPECT_PIXELS(p.pixels(), p.all(), CLASSIC_LEGEND, "ggbb\n");
}

// A single colour forms no segment, so there is no number of segments to divide the 16 steps by;
// the colour is painted flat instead. An empty set of colours leaves the paper untouched.
TEST(LMDSuperGradientPaint, OneColourPaintsThatColourNoColourNothing) {
    const TColor one[] = {clRed};
    Paper p(4, 2, clYellow);
    LMDSuperGradientPaint(p.c(), p.all(), one, 16, gstTopLeftDiagonal, LMD_BMP_CLIP, 0);
    EXPECT_PIXELS(p.pixels(), p.all(), CLASSIC_LEGEND, "rrrr\nrrrr\n");
    Paper q(4, 2, clYellow);
    LMDSuperGradientPaint(q.c(), q.all(), {}, 16, gstVertical, 0, 0);
    EXPECT_PIXELS(q.pixels(), q.all(), CLASSIC_LEGEND, "yyyy\nyyyy\n");
}
