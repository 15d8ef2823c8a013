// Bitmaps on canvases: placements, tiles, the three transparency modes, clipping, masks, grey and disabled images,
// pattern and texture fills, icons.
#include "LibraryDrawing.h"
#include "controls/Lmdutils.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>

using namespace gdi;
using controls_test::Paper;
using controls_test::Picture;

// Draws small bitmaps onto small canvases and compares the pixels, or the rectangle a call
// returns, with what is expected. A typical test builds its source with Picture from rows of
// letters, each letter a colour, draws it on a Paper of one background colour and compares the
// outcome with rows in the same letters. A Paper made without a colour is button face, shown as a
// dot; yellow or blue is given where the background must show through. Helpers that produce masks,
// grey images or other bitmaps have those outputs read directly.
TEST(LMDBmpDraw, PlacementByFlags) {
    struct Case {
        // sw and sh are the source size; covered is the rectangle the call must return, which can
        // reach beyond dest.
        int sw, sh;
        TRect dest;
        unsigned flags;
        TRect covered;
    };
    // Centring halves the spare room: (20 - 8) / 2 = 6, and (5 - 8) / 2 is cut to -1. Keeping the
    // width gives a height of 30 * 10 / 20 = 15, and keeping the height gives a width of 30 * 20 /
    // 10 = 60, past the destination. With the aspect kept, a height of 10 allows no enlargement,
    // so 20 by 10 stays.
    const Case cases[] = {
        {8, 8, {0, 0, 20, 20}, 0, {0, 0, 8, 8}},
        {8, 8, {0, 0, 20, 20}, LMD_BMP_CENTER, {6, 6, 14, 14}},
        {8, 8, {0, 0, 5, 5}, LMD_BMP_CENTER, {-1, -1, 7, 7}}, // larger than the destination: negative offsets
        {20, 10, {0, 0, 30, 10}, LMD_BMP_STRETCH, {0, 0, 30, 10}},
        {20, 10, {0, 0, 30, 10}, LMD_BMP_STRETCH | LMD_BMP_ASPECT, {0, 0, 20, 10}},
        {20, 10, {0, 0, 30, 30}, LMD_BMP_STRETCH | LMD_BMP_KEEPWIDTH, {0, 0, 30, 15}},
        {20, 10, {0, 0, 30, 30}, LMD_BMP_STRETCH | LMD_BMP_KEEPHEIGHT, {0, 0, 60, 30}},
        {4, 4, {2, 2, 30, 30}, LMD_BMP_TILE | LMD_BMP_CENTER, {2, 2, 30, 30}}, // tiling wins
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "flags " << c.flags);
        vcl::TBitmap bmp(c.sw, c.sh, vcl::pf24bit);
        Paper p(64, 32);
        EXPECT_EQ(LMDBmpDraw(p.c(), c.dest, &bmp, c.flags, 0), c.covered);
    }
}

TEST(LMDBmpDraw, NothingToDrawGivesAnEmptyRectangle) {
    Paper p(10, 10);
    vcl::TBitmap empty;
    EXPECT_EQ(LMDBmpDraw(p.c(), p.all(), nullptr, 0, 0), TRect{});
    EXPECT_EQ(LMDBmpDraw(p.c(), p.all(), &empty, 0, 0), TRect{});
    // A bitmap whose pen stands at X -1 is not drawable.
    auto bmp = Picture({"rr", "rr"});
    bmp->Canvas()->MoveTo(-1, 0);
    EXPECT_EQ(LMDBmpDraw(p.c(), p.all(), bmp.get(), 0, 0), TRect{});
    // The paper still has its background, so the refused calls drew nothing.
    EXPECT_EQ(p.at(0, 0), ColorToRGB(clBtnFace));
    // Left equals right, so the destination has no width; the answer is the zero rectangle, not
    // the one passed in.
    EXPECT_EQ(LMDBmpDraw(p.c(), {3, 3, 3, 8}, Picture({"r"}).get(), 0, 0), TRect{});
}

TEST(LMDBmpDraw, PlainCentredAndStretchedPixels) {
    auto bmp = Picture({"rg", "by"});
    Paper plain(4, 3), centred(4, 3), stretched(4, 3);
    LMDBmpDraw(plain.c(), plain.all(), bmp.get(), 0, 0);
    // The spare room is 2 across and 1 down; half of 1 is cut to 0, so the picture stays on the
    // top row.
    LMDBmpDraw(centred.c(), centred.all(), bmp.get(), LMD_BMP_CENTER, 0);
    LMDBmpDraw(stretched.c(), {0, 0, 4, 2}, bmp.get(), LMD_BMP_STRETCH, 0);
    EXPECT_PIXELS(plain.pixels(), plain.all(), BITMAP_LEGEND, "rg..\nby..\n....\n");
    EXPECT_PIXELS(centred.pixels(), centred.all(), BITMAP_LEGEND, ".rg.\n.by.\n....\n");
    EXPECT_PIXELS(stretched.pixels(), stretched.all(), BITMAP_LEGEND, "rrgg\nbbyy\n....\n");
}

TEST(LMDBmpDraw, TilesFromTheTopLeftAndPassTheDestination) {
    // A 30-pixel-high bitmap over 100 pixels: rows at 0, 30, 60 and 90, the last reaching 120.
    vcl::TBitmap strip(1, 30, vcl::pf24bit);
    strip.Canvas()->Brush()->SetColor(clBlue);
    strip.Canvas()->FillRect({0, 0, 1, 30});
    // One red pixel at the top marks where each tile begins.
    strip.Canvas()->SetPixels(0, 0, clRed);
    Paper p(2, 130);
    // The number of rows is 100 div 30 + 1 = 4. The returned rectangle is still the destination,
    // not the 120 rows painted.
    EXPECT_EQ(LMDBmpDraw(p.c(), {0, 0, 1, 100}, &strip, LMD_BMP_TILE, 0), (TRect{0, 0, 1, 100}));
    for (int y : {0, 30, 60, 90}) EXPECT_EQ(p.at(0, y), ColorToRGB(clRed)) << y;
    EXPECT_EQ(p.at(0, 119), ColorToRGB(clBlue));
    EXPECT_EQ(p.at(0, 120), ColorToRGB(clBtnFace));
    // Columns too: two columns for a width of 1 (1 div 1 + 1).
    EXPECT_EQ(p.at(1, 0), ColorToRGB(clRed));
}

TEST(LMDBmpDraw, TransparentModes) {
    // Olive is the transparent colour (the bottom-left pixel, the bitmap's own).
    auto bmp = Picture({"ror", "ooo"});
    Paper byColour(3, 2, clYellow), byBrush(3, 2, clYellow);
    LMDBmpDraw(byColour.c(), byColour.all(), bmp.get(), LMD_BMP_TRANSPARENT, clOlive);
    EXPECT_PIXELS(byColour.pixels(), byColour.all(), BITMAP_LEGEND, "ryr\nyyy\n");
    // Here the colour argument is what replaces the transparent pixels: olive turns to lime and no
    // yellow shows.
    LMDBmpDraw(byBrush.c(), byBrush.all(), bmp.get(), LMD_BMP_BRUSHCOPY, clLime);
    EXPECT_PIXELS(byBrush.pixels(), byBrush.all(), BITMAP_LEGEND, "rgr\nggg\n");

    // Through a mask the caller made: white where the destination shows.
    auto image = Picture({"rKr", "KKK"});
    // The mask is white exactly where the image is black, the same pairing that LMDBmpCreateMasks
    // yields.
    auto mask = Picture({"KWK", "WWW"});
    Paper byMask(3, 2, clYellow);
    LMDBmpDrawExt(byMask.c(), byMask.all(), image->Canvas(), {0, 0, 3, 2}, LMD_BMP_MASK, 0, nullptr, mask->Canvas());
    EXPECT_PIXELS(byMask.pixels(), byMask.all(), BITMAP_LEGEND, "ryr\nyyy\n");
}

TEST(LMDBmpDraw, TransparentTilesAndStretch) {
    auto bmp = Picture({"ro"});
    Paper tiled(5, 1, clYellow);
    // Tiles start at 0, 2 and 4; the third one's olive half would fall at 5, past the paper.
    LMDBmpDraw(tiled.c(), {0, 0, 5, 1}, bmp.get(), LMD_BMP_TILE | LMD_BMP_TRANSPARENT, clOlive);
    EXPECT_PIXELS(tiled.pixels(), tiled.all(), BITMAP_LEGEND, "ryryr\n");
    Paper stretched(4, 1, clYellow);
    LMDBmpDraw(stretched.c(), {0, 0, 4, 1}, bmp.get(), LMD_BMP_STRETCH | LMD_BMP_TRANSPARENT, clOlive);
    EXPECT_PIXELS(stretched.pixels(), stretched.all(), BITMAP_LEGEND, "rryy\n");
}

TEST(LMDBmpClipDraw, ClipsToTheDestinationMovedByTheOffset) {
    auto bmp = Picture({"rrrr", "rrrr"});
    Paper clipped(6, 3, clYellow);
    // The tile is 4 wide and the destination 2, so without the clip the red would run on to the
    // right.
    LMDBmpClipDraw(clipped.c(), {0, 0, 2, 2}, bmp.get(), LMD_BMP_TILE | LMD_BMP_CLIP, 0, 0);
    EXPECT_PIXELS(clipped.pixels(), clipped.all(), BITMAP_LEGEND, "rryyyy\nrryyyy\nyyyyyy\n");
    // The offset packs two 16-bit halves into one number, here 1 and 1.
    Paper moved(6, 3, clYellow);
    // Tiles in one column and two rows (2 div 2 + 1), shown through (1,1,3,3).
    LMDBmpClipDraw(moved.c(), {0, 0, 2, 2}, bmp.get(), LMD_BMP_TILE | LMD_BMP_CLIP, (1u << 16) | 1u, 0);
    EXPECT_PIXELS(moved.pixels(), moved.all(), BITMAP_LEGEND, "yyyyyy\nyrryyy\nyrryyy\n");
    // The clip is gone afterwards.
    moved.c()->Brush()->SetColor(clBlue);
    moved.c()->FillRect(moved.all());
    // The point (5, 2) lies outside (1,1,3,3), so a clip left on the canvas would keep it yellow.
    EXPECT_EQ(moved.at(5, 2), ColorToRGB(clBlue));
}

TEST(LMDBmpCreateMasks, MaskWhiteWhereTransparentImageBlackThere) {
    auto source = Picture({"rob", "ooy"});
    vcl::TBitmap mask, image;
    // Both outputs start empty and take the source's size. The row "rob" becomes "KWK" in the mask
    // and "rKb" in the image.
    LMDBmpCreateMasks(source.get(), &mask, &image, clOlive);
    ASSERT_TRUE(mask.Monochrome());
    EXPECT_PIXELS(*mask.Handle(), Rect(0, 0, 3, 2), BITMAP_LEGEND, "KWK\nWWK\n");
    EXPECT_PIXELS(*image.Handle(), Rect(0, 0, 3, 2), BITMAP_LEGEND, "rKb\nKKy\n");
}

TEST(LMDBmpCreateMasks, FromAnAreaOfACanvas) {
    // The area (1, 0) .. (3, 2) of a canvas: both bitmaps take its size, the mask white where olive is.
    auto source = Picture({"rrob", "yooy"});
    vcl::TBitmap mask, image;
    // Columns 1 and 2 are taken, since the right edge is exclusive: "rrob" gives "ro" and "yooy"
    // gives "oo".
    LMDBmpCreateMasksExt(source->Canvas(), {1, 0, 3, 2}, &mask, &image, clOlive);
    ASSERT_EQ(image.Width(), 2);
    ASSERT_EQ(image.Height(), 2);
    EXPECT_PIXELS(*mask.Handle(), Rect(0, 0, 2, 2), BITMAP_LEGEND, "KW\nWW\n");
    EXPECT_PIXELS(*image.Handle(), Rect(0, 0, 2, 2), BITMAP_LEGEND, "rK\nKK\n");
    EXPECT_PIXELS(*source->Handle(), Rect(0, 0, 4, 2), BITMAP_LEGEND, "rrob\nyooy\n") << "the source stays";
}

TEST(LMDBmpStretchDraw, FillsTheRectangle) {
    auto bmp = Picture({"rg", "by"});
    Paper p(5, 5);
    // The target is 4 by 4, so each source pixel becomes a 2 by 2 block; row 0 and column 4 lie
    // outside it.
    LMDBmpStretchDraw(p.c(), {0, 1, 4, 5}, bmp.get());
    EXPECT_PIXELS(p.pixels(), p.all(), BITMAP_LEGEND, ".....\nrrgg.\nrrgg.\nbbyy.\nbbyy.\n");
}

TEST(LMDMaskBmpDraw, DrawsTheMaskColoursPartThroughTheWorkBitmap) {
    // The mask bitmap's green part is the shape; the work bitmap takes the mask's other pixels and is drawn without
    // its transparent colour (yellow).
    auto mask = Picture({"gr", "rg"});
    auto work = Picture({"yy", "yy"});
    Paper p(2, 2, clBlue);
    // At (0,0) the mask is green, so the work bitmap keeps its yellow and the blue paper shows. At
    // (1,0) the mask is red, which goes into the work bitmap and is drawn.
    LMDMaskBmpDraw(p.c(), p.all(), mask.get(), work.get(), clLime, clYellow);
    EXPECT_PIXELS(p.pixels(), p.all(), BITMAP_LEGEND, "br\nrb\n");
    // The call turns the caller's mask bitmap monochrome, so its colours cannot be used again
    // afterwards.
    EXPECT_TRUE(mask->Monochrome());
}

TEST(LMDBmpCreateGrayscale, FourTonesAgainstTheMeanTransparentKept) {
    // Pixel (0,0) olive is transparent. Sums 0, 765, 384, 765 and 255: mean 433.8, base -Round(200 - 433.8) = 234;
    // white above 784, highlight above 484, shadow above 284, else black.
    auto source = Picture({"oKW", "oWo"});
    source->Handle()->SetPixel(0, 1, RGB(128, 128, 128));
    source->Handle()->SetPixel(2, 1, RGB(255, 0, 0));
    vcl::TBitmap grey;
    LMDBmpCreateGrayscale(&grey, source.get());
    // Grey's 384 lies between 284 and 484 and becomes shadow, red's 255 is below 284 and becomes
    // black, and white's 765 passes 484 but not 784, so it takes the highlight. The parentheses
    // around the legend keep its commas from splitting the macro's arguments.
    EXPECT_PIXELS(*grey.Handle(), Rect(0, 0, 3, 2), ({{clOlive, 'o'}, {clBlack, 'K'}, {clWhite, 'W'}, {clGray, 'S'}}),
                  "oKW\nSWK\n");
}

TEST(LMDBmpCreateGrayscale, AUniformPictureIsCopiedUnchanged) {
    auto source = Picture({"rr", "rr"});
    vcl::TBitmap grey;
    // Every pixel equals the transparent one, so none is left to form a mean from.
    LMDBmpCreateGrayscale(&grey, source.get());
    EXPECT_PIXELS(*grey.Handle(), Rect(0, 0, 2, 2), BITMAP_LEGEND, "rr\nrr\n");
}

TEST(LMDBmpDrawDisabledState, HighlightBelowRightShadowOnTop) {
    // The black pixels of the glyph emboss; the others give way to the transparent colour.
    auto source = Picture({"WWWW", "WKWW", "WWWW"});
    source->SetTransparentColor(clBtnFace);
    vcl::TBitmap dest(4, 3, vcl::pf24bit);
    // The black pixel at (1,1) gives a shadow in its own place and a highlight one step right and
    // down, at (2,2). The white pixels leave only button face.
    LMDBmpDrawDisabledState(&dest, source.get(), 0, 0);
    EXPECT_PIXELS(*dest.Handle(), Rect(0, 0, 4, 3), ({{clBtnFace, '.'}, {clBtnHighlight, 'W'}, {clBtnShadow, 'S'}}),
                  "....\n"
                  ".S..\n"
                  "..W.\n");
}

TEST(LMDFillPattern, AndsThePatternIntoTheRectangle) {
    auto pattern = Picture({"WK", "KW"});
    Paper p(4, 2, clYellow);
    // White has all bits set and keeps the yellow, black clears it; column 3 is outside the
    // rectangle and stays.
    LMDFillPattern(p.c()->Handle(), {0, 0, 3, 2}, pattern.get());
    EXPECT_PIXELS(p.pixels(), p.all(), BITMAP_LEGEND, "yKyy\nKyKy\n");
}

TEST(LMDFillTexture, StartsAtTheOffsetAndRepeats) {
    auto texture = Picture({"rgb", "yoK"});
    Paper p(5, 3);
    // Texture pixel (1,1), the "o", lands at the top left of the rectangle, and the rest follows
    // from there.
    LMDFillTexture(p.c()->Handle(), p.all(), texture.get(), {1, 1});
    EXPECT_PIXELS(p.pixels(), p.all(), BITMAP_LEGEND,
                  "oKyoK\n"
                  "gbrgb\n"
                  "oKyoK\n");
    // Offsets beyond the size wrap; negative offsets and empty rectangles draw nothing.
    Paper wrapped(5, 3);
    // 4 mod 3 and 3 mod 2 are both 1, so the picture equals the one for offset (1,1).
    LMDFillTexture(wrapped.c()->Handle(), wrapped.all(), texture.get(), {4, 3});
    EXPECT_PIXELS(wrapped.pixels(), wrapped.all(), BITMAP_LEGEND, "oKyoK\ngbrgb\noKyoK\n");
    Paper none(2, 2);
    LMDFillTexture(none.c()->Handle(), none.all(), texture.get(), {-1, 0});
    LMDFillTexture(none.c()->Handle(), {0, 0, 0, 2}, texture.get(), {0, 0});
    EXPECT_PIXELS(none.pixels(), none.all(), BITMAP_LEGEND, "..\n..\n");
}

TEST(LMDBitmapHelpers, SizesFillsAndIcons) {
    vcl::TBitmap filled;
    // Only the rectangle's size counts: 8 - 5 = 3 wide and 7 - 5 = 2 high, filled from (0,0).
    LMDBmpCreateFromRect(&filled, {5, 5, 8, 7}, clRed);
    EXPECT_PIXELS(*filled.Handle(), Rect(0, 0, 3, 2), BITMAP_LEGEND, "rrr\nrrr\n");
    vcl::TBitmap copy;
    LMDCopyBmpSize(&filled, &copy);
    EXPECT_EQ(copy.Width(), 3);
    EXPECT_EQ(copy.Height(), 2);

    auto bmp = Picture({"rg", "bW"});
    // The handle is an output argument; starting from null lets the check below show that an icon
    // was made.
    HICON icon = nullptr;
    LMDBitmap2Icon(bmp.get(), icon, 2, 2);
    ASSERT_NE(icon, nullptr);
    vcl::TIcon picture;
    picture.SetHandle(icon);
    vcl::TBitmap back;
    LMDIcon2Bitmap(&back, &picture, clYellow);
    EXPECT_EQ(back.Width(), 2);
    EXPECT_EQ(back.Height(), 2);
}
