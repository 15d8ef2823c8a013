// The pixel routines of 24-bit bitmaps as pixel values, the region of a colour, the bitmap effect chain with its
// cache and its drawing variants, and the alpha settings with their image-list link; pictures of each effect.
#include "ControlsTestSupport.h"
#include "LibraryDrawing.h"
#include "controls/LMDBitmapEffectObject.h"
#include "controls/LMDBmp.h"
#include "controls/LMDImageList.h"
#include "platform/gdi/testing/Png.h"
#include "platform/vcl/Streaming.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

using namespace gdi;
using controls_test::Notices;
using controls_test::Paper;
using controls_test::Picture;
using vcl::TBitmap;

namespace {

// A 24-bit bitmap of W x H pixels of one colour.
std::unique_ptr<TBitmap> Solid(int w, int h, COLORREF color, vcl::TPixelFormat format = vcl::pf24bit) {
    // The format matters to the callers: the pixel routines work on 24 bits, and the tests of
    // refused depths pass another one.
    auto b = std::make_unique<TBitmap>(w, h, format);
    b->Handle()->Fill(color);
    return b;
}

// The exact colour of a pixel, for results such as greys that need numbers and not a letter of the
// legend.
COLORREF At(TBitmap& b, int x, int y) {
    return b.Handle()->GetPixel(x, y);
}

std::string Letters(TBitmap& b) {
    static const gdi::testing::Legend legend BITMAP_LEGEND;
    return gdi::testing::RenderGrid(*b.Handle(), {0, 0, b.Width(), b.Height()}, legend);
}

// ---- pixel routines ------------------------------------------------------------------------------------------------

TEST(LMDBmpRoutines, GreyWeighsTheChannelsWithRoundingToEven) {
    auto b = Picture({"rgbW"});
    LMDBMPGrayScale(b.get(), {0, 0, 4, 1}, b.get(), {0, 0});
    EXPECT_EQ(At(*b, 0, 0), RGB(76, 76, 76)) << "255 x 0.3 = 76.5 rounds to 76";
    EXPECT_EQ(At(*b, 1, 0), RGB(150, 150, 150));
    EXPECT_EQ(At(*b, 2, 0), RGB(28, 28, 28));
    EXPECT_EQ(At(*b, 3, 0), RGB(254, 254, 254));
}

// Each case names a rectangle of the source, whose right and bottom edges are exclusive, and the
// point in the target where its top left corner goes. Source and target are one bitmap, so a
// routine must not overwrite pixels it still has to read.
TEST(LMDBmpRoutines, EachRoutineAsPixels) {
    struct Case {
        const char* name;
        std::initializer_list<const char*> picture;
        std::function<void(TBitmap*)> op;
        const char* result;
    } cases[] = {
        {"the rows reversed",
         {"r", "g", "b"},
         [](TBitmap* b) {
             // This routine reverses the order of the rows and leaves each row as it is. With
             // three rows the middle one stays; the next case has an even number and no middle
             // row.
             LMDBMPFlipHorizonzal(b, {0, 0, 1, 3}, b, {0, 0});
         },
         "b\ng\nr\n"},
        {"four rows reversed",
         {"rg", "by", "WK", "mo"},
         [](TBitmap* b) {
             LMDBMPFlipHorizonzal(b, {0, 0, 2, 4}, b, {0, 0});
         },
         "mo\nWK\nby\nrg\n"},
        {"a row mirrored",
         {"rgby"},
         [](TBitmap* b) {
             // The counterpart that reverses the pixels within a row.
             LMDBMPFlipVertical(b, {0, 0, 4, 1}, b, {0, 0});
         },
         "ybgr\n"},
        {"part of a row mirrored",
         {"rgby"},
         [](TBitmap* b) {
             // Columns 1 to 3 hold "gby" and become "ybg"; column 0 lies outside the rectangle and
             // keeps its "r".
             LMDBMPFlipVertical(b, {1, 0, 4, 1}, b, {1, 0});
         },
         "rybg\n"},
        {"mirrored to another place",
         {"rgb.."},
         [](TBitmap* b) {
             // "rg" is read from columns 0 and 1 and lands mirrored as "gr" in columns 3 and 4.
             // The source columns stay as they were.
             LMDBMPFlipVertical(b, {0, 0, 2, 1}, b, {3, 0});
         },
         "rgbgr\n"},
        {"inverted",
         {"KWm"},
         [](TBitmap* b) {
             LMDBMPInvert(b, {0, 0, 3, 1}, b, {0, 0});
         },
         "WKg\n"},
        {"a rectangle reaching out of the bitmap is cut",
         {"rg", "by"},
         [](TBitmap* b) {
             // The rectangle is cut to row 1, columns 0 and 1. Five columns are lost on the left,
             // so the target point must move by five too, from -5 to 0; otherwise the result would
             // land in the wrong place.
             LMDBMPInvert(b, {-5, 1, 9, 9}, b, {-5, 1});
         },
         "rg\nyb\n"},
        {"a destination partly outside: what lands inside",
         {"rgb"},
         [](TBitmap* b) {
             // Only one column fits at x = 2, and the rectangle is cut before mirroring: what is
             // left of the source is "r", and that lands in column 2. Mirroring all three pixels
             // first would put "b" there.
             LMDBMPFlipVertical(b, {0, 0, 3, 1}, b, {2, 0});
         },
         "rgr\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto b = Picture(c.picture);
        c.op(b.get());
        EXPECT_EQ(Letters(*b), c.result);
    }
}

// Sums are limited per channel: 250 + 10 stops at 255, 5 - 10 stops at 0. The last call covers all
// three pixels but passes over the one whose colour equals the given one, so (1, 2, 3) stays while
// its neighbours rise by 50.
TEST(LMDBmpRoutines, BrightnessStaysWithinTheByteAndCanSpareAColour) {
    auto b = Solid(3, 1, RGB(250, 5, 100));
    b->Handle()->SetPixel(2, 0, RGB(1, 2, 3));
    LMDBMPBrightness(b.get(), {0, 0, 1, 1}, b.get(), {0, 0}, 10);
    LMDBMPBrightness(b.get(), {1, 0, 2, 1}, b.get(), {1, 0}, -10);
    EXPECT_EQ(At(*b, 0, 0), RGB(255, 15, 110));
    EXPECT_EQ(At(*b, 1, 0), RGB(240, 0, 90));
    LMDBmpBrightnessEC(b.get(), {0, 0, 3, 1}, b.get(), {0, 0}, 50, static_cast<TColor>(RGB(1, 2, 3)));
    EXPECT_EQ(At(*b, 0, 0), RGB(255, 65, 160));
    EXPECT_EQ(At(*b, 2, 0), RGB(1, 2, 3)) << "the excepted colour";
}

// Each channel is source 2 plus the strength times the difference: 100 + 0.6 x (200 - 100) = 160.
// Strength 1 gives source 1 and strength 0 gives source 2.
TEST(LMDBmpRoutines, AlphaBlendWeighsSource1OverSource2) {
    struct Case {
        float strength;
        int expected;
    } cases[] = {{0.6f, 160}, {1.0f, 200}, {0.0f, 100}, {0.5f, 150}, {0.25f, 125}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strength);
        auto s1 = Solid(2, 2, RGB(200, 200, 200));
        auto s2 = Solid(3, 3, RGB(100, 100, 100));
        auto target = Solid(2, 2, RGB(0, 0, 0));
        // The rectangle belongs to source 1, the first point to source 2 and the last to the
        // target. Source 2 is 3 x 3 so that a 2 x 2 area starting at (1, 1) still fits in it.
        LMDBMPAlphaBlend(s1.get(), s2.get(), {0, 0, 2, 2}, {1, 1}, target.get(), c.strength, {0, 0});
        EXPECT_EQ(At(*target, 1, 1), RGB(c.expected, c.expected, c.expected));
    }
    // Rounding to even: 0.5 x 1 = 0.5 gives 0.
    auto s1 = Solid(1, 1, RGB(101, 101, 101));
    auto s2 = Solid(1, 1, RGB(100, 100, 100));
    // The target is source 1 itself, so blending in place has to work. Half way between 101 and
    // 100 the result is 100.
    LMDBMPAlphaBlend(s1.get(), s2.get(), {0, 0, 1, 1}, {0, 0}, s1.get(), 0.5f, {0, 0});
    EXPECT_EQ(At(*s1, 0, 0), RGB(100, 100, 100));
}

// The checks run in a fixed order: source 1, source 2, target. In the first case all three are
// wrong and source 1 is named; in the second, source 2 is named before the target.
TEST(LMDBmpRoutines, AlphaBlendNamesTheBitmapOfTheWrongPixelFormatBeforeTouchingAny) {
    struct Case {
        vcl::TPixelFormat f1, f2, ft;
        const char* message;
    } cases[] = {
        {vcl::pf8bit, vcl::pf8bit, vcl::pf8bit, "Wrong PixelFormat in Source 1 bitmap!"},
        {vcl::pf24bit, vcl::pf32bit, vcl::pf8bit, "Wrong PixelFormat in Source 2 bitmap!"},
        {vcl::pf24bit, vcl::pf24bit, vcl::pf8bit, "Wrong PixelFormat in Target bitmap!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        auto s1 = Solid(2, 2, RGB(200, 200, 200), c.f1);
        auto s2 = Solid(2, 2, RGB(100, 100, 100), c.f2);
        auto target = Solid(2, 2, RGB(255, 255, 255), c.ft);
        try {
            LMDBMPAlphaBlend(s1.get(), s2.get(), {0, 0, 2, 2}, {0, 0}, target.get(), 0.6f, {0, 0});
            ADD_FAILURE() << "no error";
        } catch (const ELMDWrongPixelFormat& e) {
            EXPECT_EQ(e.Message, c.message);
        }
        // The target is still white, so the formats were checked before a pixel was written.
        EXPECT_EQ(At(*target, 0, 0), RGB(255, 255, 255));
    }
    // The other routines leave a bitmap of another depth alone.
    auto deep = Solid(2, 1, RGB(10, 20, 30), vcl::pf32bit);
    // Unlike the blend, this routine raises nothing for a wrong depth: the caller gets the bitmap
    // back unchanged and no sign of it.
    LMDBMPInvert(deep.get(), {0, 0, 2, 1}, deep.get(), {0, 0});
    EXPECT_EQ(At(*deep, 0, 0), RGB(10, 20, 30));
}

TEST(LMDBmpRoutines, TheRegionOfAColourIsMadeOfItsRuns) {
    for (vcl::TPixelFormat format : {vcl::pf24bit, vcl::pf4bit, vcl::pf32bit}) {
        SCOPED_TRACE(static_cast<int>(format));
        auto b = Picture({"mrmm", "mmrr", "rrrm"});
        // The region can be made from other depths than 24 bits, unlike the blend, so the same
        // picture is converted and must give the same shape.
        b->SetPixelFormat(format);
        HRGN rgn = LMDBmpCreateRgn(b.get(), clFuchsia);
        ASSERT_NE(rgn, nullptr);
        std::string inside;
        for (int y = 0; y < 3; ++y) {
            // The region is read back point by point. The first row, "mrmm", has two separate runs
            // of fuchsia and must give "x.xx", with the gap kept.
            for (int x = 0; x < 4; ++x) inside += rgn->Contains(x, y) ? 'x' : '.';
            inside += '\n';
        }
        EXPECT_EQ(inside, "x.xx\nxx..\n...x\n");
        // The region belongs to the caller and has to be deleted. The check before it is not
        // fatal, so this line is reached even when the shape differs.
        DeleteObject(rgn);
    }
    // Null stands both for a colour that does not occur and for a missing bitmap, so callers must
    // test the result before using it.
    EXPECT_EQ(LMDBmpCreateRgn(Picture({"rg"}).get(), clFuchsia), nullptr);
    EXPECT_EQ(LMDBmpCreateRgn(nullptr, clFuchsia), nullptr);
}

// ---- the effect chain ----------------------------------------------------------------------------------------------

TEST(LMDBitmapEffects, DrawCoversTheWholeBitmap) {
    auto b = Picture({"rgb", "rgb", "rgb"});
    TLMDBitmapEffectObject fx;
    // The switches go by number in these tests: 0 mirrors the rows' pixels, 1 reverses the order
    // of rows, 2 is grey, 3 inverts, 4 turns on the cache and 5 is monochrome.
    fx.SetBoolean(3, true);
    fx.Draw(b.get());
    // Inverted red is aqua, inverted lime fuchsia, inverted blue yellow: the last column and row too.
    EXPECT_EQ(At(*b, 0, 0), RGB(0, 255, 255));
    EXPECT_EQ(At(*b, 1, 1), RGB(255, 0, 255));
    EXPECT_EQ(At(*b, 2, 0), RGB(255, 255, 0)) << "the last column";
    EXPECT_EQ(At(*b, 0, 2), RGB(0, 255, 255)) << "the last row";
    EXPECT_EQ(At(*b, 2, 2), RGB(255, 255, 0)) << "the last pixel";
}

// The result is worked into the bitmap passed to Draw. Monochrome leaves only white as white, so
// the yellow pixel turns black too, and a brightness of -255 brings every channel down to 0.
TEST(LMDBitmapEffects, TheChainRunsInItsOrder) {
    struct Case {
        const char* name;
        std::function<void(TLMDBitmapEffectObject&)> set;
        const char* result; // of "rgb" / "yWK"
    } cases[] = {
        {"mirror", [](TLMDBitmapEffectObject& f) { f.SetBoolean(0, true); }, "bgr\nKWy\n"},
        {"rows", [](TLMDBitmapEffectObject& f) { f.SetBoolean(1, true); }, "yWK\nrgb\n"},
        {"both", [](TLMDBitmapEffectObject& f) { f.SetBoolean(0, true), f.SetBoolean(1, true); }, "KWy\nbgr\n"},
        {"monochrome", [](TLMDBitmapEffectObject& f) { f.SetBoolean(5, true); }, "KKK\nKWK\n"},
        {"brightness", [](TLMDBitmapEffectObject& f) { f.SetBrightness(-255); }, "KKK\nKKK\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TLMDBitmapEffectObject fx;
        c.set(fx);
        auto b = Picture({"rgb", "yWK"});
        fx.Draw(b.get());
        EXPECT_EQ(Letters(*b), c.result);
        // The bitmap stays at 24 bits even after monochrome, which keeps it usable for the pixel
        // routines.
        EXPECT_EQ(b->PixelFormat(), vcl::pf24bit);
    }
}

TEST(LMDBitmapEffects, SettingsNotifyOnceSummariseAndCopy) {
    TLMDBitmapEffectObject fx;
    // Counts the change notices of the object. Of the four settings that follow, the second one
    // for switch 2 changes nothing and must stay silent, which leaves 3.
    Notices notices(fx);
    EXPECT_EQ(fx.GetSetStr(), "{Disabled}");
    EXPECT_FALSE(fx.Enabled());
    fx.SetBoolean(5, true);
    EXPECT_FALSE(fx.Enabled()) << "monochrome does not count";
    fx.SetBoolean(2, true);
    fx.SetBoolean(2, true);
    fx.SetBoolean(3, true);
    EXPECT_EQ(notices.count, 3);
    // Monochrome is set but is missing from the summary, just as it does not count for Enabled.
    EXPECT_EQ(fx.GetSetStr(), "{GS,INV}");
    // Values out of range are limited to -255 and 255, not refused.
    fx.SetBrightness(900);
    EXPECT_EQ(fx.Brightness(), 255);
    fx.SetBrightness(-900);
    EXPECT_EQ(fx.Brightness(), -255);
    // A fill style is enough to bring "alpha" into the summary, as the default strength is below
    // one. The parts come in a fixed order: switch 0 is set last, yet "FV" stands before "GS".
    fx.AlphaBlend()->FillObject()->SetFillStyle(sfBrush);
    fx.SetBoolean(0, true);
    EXPECT_EQ(fx.GetSetStr(), "{alpha,FV,GS,INV,B}");
    EXPECT_TRUE(fx.Enabled());

    TLMDBitmapEffectObject copy;
    copy.Assign(&fx);
    EXPECT_EQ(copy.GetSetStr(), "{alpha,FV,GS,INV,B}");
    EXPECT_EQ(copy.Brightness(), -255);
}

// With the cache on, Draw puts out the stored result without looking at the picture it is given.
// Whoever draws a changed picture has to call DestroyBuffer first; changes of the settings
// invalidate the cache on their own.
TEST(LMDBitmapEffects, TheCacheServesUntilAnythingChanges) {
    TLMDBitmapEffectObject fx;
    fx.SetBoolean(3, true);
    fx.SetBoolean(4, true);
    auto first = Solid(3, 3, RGB(255, 0, 0));
    fx.Draw(first.get());
    EXPECT_TRUE(fx.CacheValid());
    auto second = Solid(3, 3, RGB(0, 0, 255));
    fx.Draw(second.get());
    // The second bitmap is blue, and its own inversion would be yellow. Aqua is the inverted red
    // of the first.
    EXPECT_EQ(At(*second, 0, 0), RGB(0, 255, 255)) << "the cached result of the first";
    fx.DestroyBuffer();
    auto third = Solid(3, 3, RGB(0, 0, 255));
    fx.Draw(third.get());
    EXPECT_EQ(At(*third, 0, 0), RGB(255, 255, 0)) << "worked on afresh";
    fx.SetBrightness(1);
    EXPECT_FALSE(fx.CacheValid());
    // With the cache switched off, drawing must not fill it again.
    fx.SetBoolean(4, false);
    fx.Draw(first.get());
    EXPECT_FALSE(fx.CacheValid());
}

TEST(LMDBitmapEffects, TheDrawingVariants) {
    // DrawCopyRect: each set effect reads the source, so grey (after the mirror) decides.
    {
        TLMDBitmapEffectObject fx;
        fx.SetBoolean(0, true);
        fx.SetBoolean(2, true);
        auto source = Picture({"rg"});
        auto dest = Picture({"...."});
        // The result goes to columns 1 and 2, and column 0 keeps the paper colour. Column 1 holds
        // 76, the grey of the red at the source's left; had the mirrored picture been carried into
        // the grey step, it would hold 150.
        fx.DrawCopyRect(source.get(), {0, 0, 2, 1}, dest.get(), {1, 0});
        EXPECT_EQ(At(*dest, 1, 0), RGB(76, 76, 76));
        EXPECT_EQ(At(*dest, 2, 0), RGB(150, 150, 150));
        EXPECT_EQ(At(*dest, 0, 0), ColorToRGB(clBtnFace));
    }
    // DrawCutRect2: the effects only inside the inner rectangle.
    {
        TLMDBitmapEffectObject fx;
        fx.SetBoolean(1, true);
        auto source = Picture({"rrrr", "rgbr", "rybr", "rrrr"});
        auto dest = Solid(4, 4, RGB(0, 0, 0));
        // The frame of "r" is copied from the source over the black target. Inside, the rows
        // change places: "gb" of row 1 and "yb" of row 2 are exchanged.
        fx.DrawCutRect2(source.get(), {0, 0, 4, 4}, dest.get(), {1, 1, 3, 3});
        EXPECT_EQ(Letters(*dest), "rrrr\nrybr\nrgbr\nrrrr\n");
    }
    // DrawCutRect: the plain source around, the worked copy inside (the whole rectangle mirrored: "ybgr").
    {
        TLMDBitmapEffectObject fx;
        fx.SetBoolean(0, true);
        auto source = Picture({"rgby", "rgby", "rgby", "rgby"});
        auto dest = Solid(4, 4, RGB(0, 0, 0));
        // In rows 1 and 2 the outer columns come from the plain source, "r" and "y", and columns 1
        // and 2 from the mirrored "ybgr", that is "bg"; together "rbgy".
        fx.DrawCutRect(source.get(), {0, 0, 4, 4}, dest.get(), {1, 1, 3, 3});
        EXPECT_EQ(Letters(*dest), "rgby\nrbgy\nrbgy\nrgby\n");
    }
    // DrawCopy and DrawCopyFromRect: the copy, then the chain.
    {
        TLMDBitmapEffectObject fx;
        fx.SetBoolean(0, true);
        auto source = Picture({"rgb", "rgb", "..."});
        auto dest = Solid(3, 3, RGB(0, 0, 0));
        fx.DrawCopy(source.get(), dest.get());
        EXPECT_EQ(Letters(*dest), "bgr\nbgr\n...\n");
        auto part = Solid(2, 1, RGB(0, 0, 0));
        // Columns 1 and 2 of the source, "gb", are copied to the top left of the target and then
        // mirrored.
        fx.DrawCopyFromRect(source.get(), {1, 0, 3, 1}, part.get());
        EXPECT_EQ(Letters(*part), "bg\n") << "a one-row bitmap is worked on too";
    }
}

// ---- alpha settings ------------------------------------------------------------------------------------------------

TEST(LMDAlphaSettings, EnabledOnlyWithAFillStyleAndAStrengthBelowOne) {
    struct Case {
        TLMDFillStyle style;
        float strength;
        bool enabled;
        const char* summary;
    } cases[] = {
        {sfNone, 0.6f, false, "{Disabled}"},
        {sfBrush, 1.0f, false, "{Enabled (brush), strength: 1.000}"},
        {sfBrush, 0.6f, true, "{Enabled (brush), strength: 0.600}"},
        {sfBitmap, 0.25f, true, "{Enabled (bmp), strength: 0.250}"},
        {sfBitmapList, 0.25f, true, "{Enabled (bmp), strength: 0.250}"},
        {sfGradient, 0.5f, true, "{Enabled (grad), strength: 0.500}"},
        {sfBrushBitmap, 0.5f, true, "{Enabled (), strength: 0.500}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.summary);
        TLMDAlphaObject alpha;
        alpha.FillObject()->SetFillStyle(c.style);
        // The strength is the object's one float setting in these tests, read back further below
        // through Strength().
        alpha.SetSingle(c.strength);
        EXPECT_EQ(alpha.Enabled(), c.enabled);
        EXPECT_EQ(alpha.GetSetStr(), c.summary);
    }
}

TEST(LMDAlphaSettings, TheWholeBitmapIsBlendedOverTheFill) {
    TLMDAlphaObject alpha;
    auto b = Solid(3, 2, RGB(200, 200, 200));
    alpha.AlphaBlend(b.get());
    EXPECT_EQ(At(*b, 0, 0), RGB(200, 200, 200)) << "no fill style, no blend";
    alpha.FillObject()->SetFillStyle(sfBrush);
    alpha.FillObject()->Brush()->SetColor(static_cast<TColor>(RGB(100, 100, 100)));
    alpha.AlphaBlend(b.get());
    EXPECT_EQ(At(*b, 0, 0), RGB(160, 160, 160));
    EXPECT_EQ(At(*b, 1, 0), RGB(160, 160, 160));
    EXPECT_EQ(At(*b, 2, 0), RGB(160, 160, 160)) << "the last column";
    EXPECT_EQ(At(*b, 0, 1), RGB(160, 160, 160)) << "the last row";
    EXPECT_EQ(At(*b, 2, 1), RGB(160, 160, 160)) << "the last pixel";

    Paper p(3, 1);
    auto source = Solid(4, 4, RGB(200, 200, 200));
    // The first rectangle is the part of the source to blend, the second the place on the canvas,
    // and the last the part of the 2 x 2 blended copy that is put there, here its bottom row.
    // Pixel 0 of the paper lies outside the place and keeps its colour.
    alpha.ControlBlend(source.get(), {2, 2, 4, 4}, {1, 0, 3, 1}, p.c(), {0, 1, 2, 2});
    EXPECT_EQ(p.at(0, 0), ColorToRGB(clBtnFace));
    EXPECT_EQ(p.at(1, 0), RGB(160, 160, 160));
    EXPECT_EQ(p.at(2, 0), RGB(160, 160, 160)) << "the blended copy's last pixel";
}

TEST(LMDAlphaSettings, TheLinkedListsPictureFillsTheListBitmapAndAFreedListIsForgotten) {
    // Held by a raw pointer because the test frees the list itself, while objects that link to it
    // are still alive.
    auto* list = new TLMDImageList(nullptr);
    auto* item = list->GetArrayItem(list->Add());
    // The two settings are the image width and height, 2 x 1, and are made before the pictures are
    // added.
    item->SetInteger(0, 2);
    item->SetInteger(1, 1);
    item->Add(Picture({"rr"}).get(), nullptr);
    item->Add(Picture({"gb"}).get(), nullptr);
    TLMDAlphaObject alpha;
    Notices notices(alpha);
    EXPECT_TRUE(alpha.IMLEmpty());
    // Picks image 1 before a list is linked. The number has to be kept, so that linking the list
    // brings up "gb" at once.
    alpha.SetInteger(0, 1);
    alpha.SetImageList(list);
    EXPECT_FALSE(alpha.IMLEmpty());
    EXPECT_EQ(Letters(*alpha.FillObject()->ListBitmap()), "gb\n");
    // A change of the list reaches the picture: another item comes first.
    auto* first = new TLMDImageListItem(2, 1);
    first->Add(Picture({"yy"}).get(), nullptr);
    first->Add(Picture({"mm"}).get(), nullptr);
    list->Insert(0, first);
    // The link holds positions, not an item: list index 0 now means the inserted item, and its
    // image 1 is "mm".
    EXPECT_EQ(Letters(*alpha.FillObject()->ListBitmap()), "mm\n");
    alpha.SetInteger(0, 5);
    // An image index past the end gives an empty bitmap and not an error; the link to the list
    // stays.
    EXPECT_TRUE(alpha.FillObject()->ListBitmap()->Empty());
    // A lower bound: two settings of the index, the linking and the insertion each have to be
    // reported, and a change may be reported more than once.
    EXPECT_GE(notices.count, 4);

    TLMDAlphaObject copy;
    copy.Assign(&alpha);
    // The copy links to the same list instead of duplicating it, so two objects now have to be
    // told when the list goes away.
    EXPECT_EQ(copy.ImageList(), list);
    copy.SetInteger(0, 0);
    EXPECT_EQ(Letters(*copy.FillObject()->ListBitmap()), "yy\n");

    vcl::Free(list);
    EXPECT_EQ(alpha.ImageList(), nullptr);
    EXPECT_EQ(copy.ImageList(), nullptr);
    // Setting an index after the list is gone must do no harm: there is no list to fetch a picture
    // from, and the link still counts as empty.
    alpha.SetInteger(0, 0);
    EXPECT_TRUE(alpha.IMLEmpty());
}

// A component that publishes an effect object as a property, so that the settings can go through a
// description text and back.
class TAlphaHolder : public vcl::TComponent {
    VCL_CLASS(TAlphaHolder, vcl::TComponent)
public:
    explicit TAlphaHolder(vcl::TComponent* AOwner) : vcl::TComponent(AOwner) {}
    static void DescribeClass(vcl::TClassBuilder& p) {
        p.Prop("BackFX", &TAlphaHolder::BackFX, &TAlphaHolder::SetBackFX);
    }
    TLMDBitmapEffectObject* BackFX() const { return fx_.get(); }
    // The setter copies the values and keeps its own object, so a pointer obtained from BackFX()
    // stays valid for the life of the holder.
    void SetBackFX(TLMDBitmapEffectObject* Value) { fx_->Assign(Value); }

private:
    vcl::TObjectPtr<TLMDBitmapEffectObject> fx_{new TLMDBitmapEffectObject};
};

// Only values that differ from the default are written. 0.6 is the default strength and is left
// out, but 0.0 must be written, since reading a text without it would bring back 0.6.
TEST(LMDAlphaSettings, DescriptionsHoldOnlyWhatDiffers) {
    // The reader makes the holder from the class name in the text, which works only for a
    // registered class.
    vcl::RegisterClass(vcl::ClassOf<TAlphaHolder>());
    struct Case {
        float strength;
        bool written;
    } cases[] = {{0.6f, false}, {0.0f, true}, {0.75f, true}, {1.0f, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.strength);
        TAlphaHolder holder(nullptr);
        holder.BackFX()->AlphaBlend()->SetSingle(c.strength);
        holder.BackFX()->SetBoolean(2, true);
        holder.BackFX()->SetBrightness(-20);
        const std::string text = vcl::WriteComponentDescription(&holder);
        EXPECT_EQ(text.find("BackFX.AlphaBlend.Strength") != std::string::npos, c.written) << text;
        EXPECT_NE(text.find("BackFX.GrayScale = True"), std::string::npos) << text;
        std::unique_ptr<vcl::TComponent> back(vcl::ReadComponentDescription(nullptr, text, "test"));
        auto* fx = static_cast<TAlphaHolder*>(back.get())->BackFX();
        EXPECT_EQ(fx->AlphaBlend()->Strength(), c.strength);
        EXPECT_TRUE(fx->GrayScale());
        EXPECT_EQ(fx->Brightness(), -20);
    }
}

// ---- pictures ------------------------------------------------------------------------------------------------------

// A small picture for a person to look at: each effect of the chain on it, four times enlarged.
TEST(LMDBitmapEffects, PicturesOfEveryEffect) {
    // Makes a new sample on each call, because Draw changes the bitmap it is given and the effects
    // must not add up.
    auto sample = [] {
        auto b = std::make_unique<TBitmap>(32, 32, vcl::pf24bit);
        vcl::TCanvas* c = b->Canvas();
        c->Brush()->SetColor(clYellow);
        c->FillRect({0, 0, 32, 32});
        c->Brush()->SetColor(clRed);
        c->Ellipse(2, 2, 20, 20);
        c->Brush()->SetColor(clBlue);
        c->FillRect({16, 18, 30, 30});
        c->Brush()->SetColor(clWhite);
        c->FillRect({22, 3, 29, 10});
        c->Pen()->SetColor(clGreen);
        c->MoveTo(0, 31);
        c->LineTo(31, 0);
        return b;
    };
    struct Effect {
        const char* name;
        std::function<void(TLMDBitmapEffectObject&)> set;
    } effects[] = {
        {"none", [](TLMDBitmapEffectObject&) {}},
        {"mirror", [](TLMDBitmapEffectObject& f) { f.SetBoolean(0, true); }},
        {"rows", [](TLMDBitmapEffectObject& f) { f.SetBoolean(1, true); }},
        {"grey", [](TLMDBitmapEffectObject& f) { f.SetBoolean(2, true); }},
        {"invert", [](TLMDBitmapEffectObject& f) { f.SetBoolean(3, true); }},
        {"monochrome", [](TLMDBitmapEffectObject& f) { f.SetBoolean(5, true); }},
        {"brighter", [](TLMDBitmapEffectObject& f) { f.SetBrightness(90); }},
        {"darker", [](TLMDBitmapEffectObject& f) { f.SetBrightness(-90); }},
        {"alpha over a gradient",
         [](TLMDBitmapEffectObject& f) {
             f.AlphaBlend()->FillObject()->SetFillStyle(sfGradient);
             f.AlphaBlend()->FillObject()->Gradient()->SetStyle(gstHorizontal);
             f.AlphaBlend()->SetSingle(0.4f);
         }},
    };
    // Nine effects side by side: each takes 32 pixels and a gap of 4, after a margin of 4, which
    // gives 4 + 36 x 9 = 328 columns. The 9 has to follow the table above, or further samples fall
    // off the sheet.
    Paper sheet(4 + 36 * 9, 40);
    int x = 4;
    for (const Effect& e : effects) {
        TLMDBitmapEffectObject fx;
        e.set(fx);
        auto b = sample();
        fx.Draw(b.get());
        BitBlt(sheet.c()->Handle(), x, 4, 32, 32, b->Canvas()->Handle(), 0, 0, SRCCOPY);
        x += 36;
    }
    Paper big(sheet.bmp().Width() * 4, sheet.bmp().Height() * 4);
    // Enlarged by a whole factor, so that every pixel of the sheet becomes a block of 4 x 4.
    StretchBlt(big.c()->Handle(), 0, 0, big.bmp().Width(), big.bmp().Height(), sheet.c()->Handle(), 0, 0,
               sheet.bmp().Width(), sheet.bmp().Height(), SRCCOPY);
    gdi::testing::SaveTestPng(big.pixels(), "bitmap_effects");
    // The one automatic check of this test. Column 4 + 36 x 4 = 148 is the top left corner of the
    // fifth sample, the inverted one, where the plain sample is yellow. Reordering the table moves
    // the sample and breaks it.
    EXPECT_EQ(sheet.at(4 + 36 * 4, 4), RGB(0, 0, 255)) << "inverted yellow";
}

} // namespace
