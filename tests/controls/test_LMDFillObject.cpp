// The gradient settings, the shape fill and the fill object: colour lists, notices passed on from owned objects,
// assignment, the queries, and filling with each style.
#include "ControlsTestSupport.h"
#include "LibraryDrawing.h"
#include "controls/LMDFillObject.h"
#include "controls/LMDGradient.h"
#include "controls/LMDShapeFill.h"
#include "controls/LMDSysInfo.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace gdi;
using controls_test::Notices;
using controls_test::Paper;

namespace {

// Sizes the bitmap before painting it, since the rectangle filled is exactly w x h from (0, 0). It
// also serves on a fill object's own bitmap, where the change reaches the owner as notices.
void Fill(vcl::TBitmap& bmp, int w, int h, TColor color) {
    bmp.SetSize(w, h);
    bmp.Canvas()->Brush()->SetColor(color);
    bmp.Canvas()->FillRect({0, 0, w, h});
}

} // namespace

// ---- TLMDGradient --------------------------------------------------------------------------------------------------

TEST(TLMDGradient, DefaultIsSixteenStepsFromBlueToBlack) {
    // Colours are laid out as 0xBBGGRR, so blue is 0xFF0000 and the first step down lowers the top
    // byte: MulDiv(1, 255, 15) = 17 and 255 - 17 = 238 = 0xEE. Dividing by 15, not 16, makes the
    // last of the 16 entries land exactly on the end colour.
    TLMDGradient g;
    EXPECT_EQ(g.Color(), clBlue);
    EXPECT_EQ(g.EndColor(), clBlack);
    EXPECT_EQ(g.Style(), gstVertical);
    EXPECT_TRUE(g.TwoColors());
    EXPECT_FALSE(g.PaletteRealize());
    EXPECT_EQ(g.GetPalette(), nullptr);
    ASSERT_EQ(g.ColorList().size(), 16u);
    EXPECT_EQ(g.ColorList().front(), 0xFF0000);
    EXPECT_EQ(g.ColorList()[1], 0xEE0000); // 255 - MulDiv(1, 255, 15)
    EXPECT_EQ(g.ColorList().back(), 0x000000);
    EXPECT_EQ(g.GetSetStr(), "vertical, Col: 16, 2 col mode");
}

// In multi-colour mode the count is divided by the number of colours, not of segments, and raised
// to at least 2. Neighbouring segments share their common colour, so the list is shorter than the
// count: 16 with three colours gives 5 + 4 = 9 entries, and 3 with four colours gives 2 + 1 + 1 =
// 4.
TEST(TLMDGradient, MultiColourListsBySegments) {
    struct Case {
        std::vector<TColor> colors;
        int count;
        TLMDColorList expected;
    };
    const Case cases[] = {
        // 16 div 3 = 5 steps: red to green in 5, then 4 more to blue.
        {{clRed, clLime, clBlue},
         16,
         {0x0000FF, 0x0040BF, 0x00807F, 0x00BF40, 0x00FF00, 0x40BF00, 0x807F00, 0xBF4000, 0xFF0000}},
        // Fewer steps than the colours need: each segment still takes its two colours, so every colour shows.
        {{clRed, clLime, clBlue}, 2, {0x0000FF, 0x00FF00, 0xFF0000}},
        {{clRed, clLime, clBlue}, 5, {0x0000FF, 0x00FF00, 0xFF0000}},
        {{clRed, clLime, clBlue}, 6, {0x0000FF, 0x00FF00, 0xFF0000}},
        {{clRed, clLime, clBlue, clWhite}, 3, {0x0000FF, 0x00FF00, 0xFF0000, 0xFFFFFF}},
        // 9 div 3 = 3: a middle step in each segment.
        {{clRed, clLime, clBlue}, 9, {0x0000FF, 0x00807F, 0x00FF00, 0x807F00, 0xFF0000}},
        // Fewer than two colours: nothing to paint.
        {{clRed}, 16, {}},
        {{}, 16, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.colors.size() << " colours, " << c.count);
        TLMDGradient g;
        g.SetColors(c.colors);
        g.SetColorCount(c.count);
        // Switching the mode comes last because it rebuilds the list; the colours must be in place
        // by then, as setting them does not refresh it.
        g.SetTwoColors(false);
        EXPECT_EQ(g.ColorList(), c.expected);
    }
}

// The colour array is stored silently, so a caller has to change another property to see it take
// effect. Until then the list stays as it was built, here empty because the mode was switched
// while there were no colours.
TEST(TLMDGradient, SetColorsAloneDoesNotRefreshTheList) {
    TLMDGradient g;
    g.SetTwoColors(false);
    Notices n(g);
    g.SetColors({clRed, clRed});
    EXPECT_EQ(n.count, 0);
    EXPECT_TRUE(g.ColorList().empty());
    g.SetStyle(gstHorizontal);
    EXPECT_EQ(n.count, 1);
    // The style change rebuilds from the stored colours: 16 div 2 = 8 entries for the single
    // segment. Equal end colours are not merged, so a plain red gradient still has its full run of
    // steps.
    EXPECT_EQ(g.ColorList().size(), 8u);
}

// The palette exists on request and takes one entry from each step of the list, 16 by default.
// Callers must expect null while the switch is off, including after it has been on.
TEST(TLMDGradient, PaletteFollowsPaletteRealize) {
    TLMDGradient g;
    g.SetPaletteRealize(true);
    ASSERT_NE(g.GetPalette(), nullptr);
    EXPECT_EQ(g.GetPalette()->Entries.size(), 16u);
    g.SetPaletteRealize(false);
    EXPECT_EQ(g.GetPalette(), nullptr);
}

// Setting the same red twice counts once, and the count is clamped to 2..236 rather than refused.
// The four notices are red, white, 300 stored as 236, and 1 stored as 2.
TEST(TLMDGradient, SettersNotifyOnceAndCountStaysInRange) {
    TLMDGradient g;
    Notices n(g);
    g.SetColor(clRed);
    g.SetColor(clRed);
    g.SetEndColor(clWhite);
    g.SetColorCount(300);
    EXPECT_EQ(g.ColorCount(), 236);
    g.SetColorCount(1);
    EXPECT_EQ(g.ColorCount(), 2);
    EXPECT_EQ(n.count, 4);
    // At the minimum count the list holds just the two end colours with nothing between them.
    EXPECT_EQ(g.ColorList(), (TLMDColorList{0x0000FF, 0xFFFFFF}));
}

// Several values differ between source and target, yet a listener hears one notice for the whole
// copy. The list must match without a further setter call, although storing colours by themselves
// would not refresh it.
TEST(TLMDGradient, AssignCopiesTheUserColoursWithOneNotice) {
    TLMDGradient source, target;
    source.SetColors({clRed, clBlue, clLime});
    source.SetTwoColors(false);
    source.SetColorCount(8);
    source.SetStyle(gstElliptic);
    Notices n(target);
    target.Assign(&source);
    EXPECT_EQ(n.count, 1);
    EXPECT_EQ(target.Colors(), source.Colors());
    EXPECT_EQ(target.ColorList(), source.ColorList());
    // The summary gives the count that was asked for, 8, not the length of the list: 8 div 3 = 2
    // per segment, which makes 3 entries.
    EXPECT_EQ(target.GetSetStr(), "elliptic, Col: 8, mult. col mode");
}

// The width is shared out among the list's entries, not the requested count. Two entries over 4
// pixels give bands of 2; later, three user colours with the count still at 2 give three entries,
// so 6 pixels again split into bands of 2.
TEST(TLMDGradient, PaintsItsListInItsStyle) {
    TLMDGradient g;
    g.SetColor(clRed);
    g.SetEndColor(clBlue);
    g.SetColorCount(2);
    g.SetStyle(gstHorizontal);
    Paper p(4, 1);
    g.PaintGradient(p.c(), p.all());
    EXPECT_PIXELS(p.pixels(), p.all(), CLASSIC_LEGEND, "rrbb\n");

    // Three user colours in two steps: each colour still gets its band.
    g.SetColors({clRed, clLime, clBlue});
    g.SetTwoColors(false);
    Paper q(6, 1);
    g.PaintGradient(q.c(), q.all());
    EXPECT_PIXELS(q.pixels(), q.all(), BITMAP_LEGEND, "rrggbb\n");
}

// ---- TLMDShapeFill -------------------------------------------------------------------------------------------------

TEST(TLMDShapeFill, OwnedObjectsReportTheirChangesAsTheFillsOwn) {
    // Listening to the fill alone is enough to learn of changes inside its gradient and bitmap. A
    // plain shape fill starts with the brush style, unlike the fill object, which starts with
    // none.
    TLMDShapeFill fill;
    EXPECT_EQ(fill.Style(), sfBrush);
    EXPECT_EQ(fill.TileMode(), tmTile);
    Notices n(fill);
    fill.Gradient()->SetColor(clRed);
    EXPECT_EQ(n.count, 1);
    Fill(*fill.Bitmap(), 2, 2, clRed);
    // A lower bound, because sizing the bitmap and painting on it can each raise a notice. The
    // count is therefore read again before the list bitmap is set.
    EXPECT_GE(n.count, 2);
    const int before = n.count;
    vcl::TBitmap list;
    Fill(list, 3, 3, clBlue);
    fill.SetListBitmap(&list); // the list bitmap announces nothing
    EXPECT_EQ(n.count, before);
    EXPECT_EQ(fill.ListBitmap()->Width(), 3);
}

// Emptiness and the need to redraw are separate answers: a tiled bitmap style without a bitmap is
// empty but needs no redraw, while a stretched one with a bitmap is the reverse. In these cases
// redrawing is needed for no fill, for a gradient and for bitmaps that are not tiled, whose
// picture depends on the size of the area.
TEST(TLMDShapeFill, QueriesByStyle) {
    struct Case {
        TLMDFillStyle style;
        TLMDTileMode tile;
        bool bitmapEmpty;
        bool empty, mustRedraw;
        const char* summary;
    };
    const Case cases[] = {
        {sfNone, tmTile, false, true, true, "{Disabled}"},
        {sfBrushBitmap, tmNone, false, false, false, "{BitmapBrush}"},
        {sfBrush, tmNone, false, false, false, "{Brush}"},
        {sfBitmap, tmTile, false, false, false, "{Bitmap}"},
        {sfBitmap, tmStretch, false, false, true, "{Bitmap}"},
        {sfBitmap, tmTile, true, true, false, "{Bitmap}"},
        {sfBitmapList, tmCenter, true, true, true, "{BitmapList}"},
        {sfGradient, tmTile, false, false, true, "{Gradient}"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.summary);
        TLMDShapeFill fill;
        // Both bitmaps are filled, so the same flag serves the styles that read the main bitmap
        // and the one that reads the list bitmap.
        if (!c.bitmapEmpty) {
            Fill(*fill.Bitmap(), 2, 2, clRed);
            fill.SetListBitmap(fill.Bitmap());
        }
        fill.SetFillStyle(c.style);
        fill.SetTileMode(c.tile);
        EXPECT_EQ(fill.GetEmpty(), c.empty);
        EXPECT_EQ(fill.GetMustRedraw(), c.mustRedraw);
        EXPECT_EQ(fill.GetSetStr(), c.summary);
        // The brush-bitmap style yields null here even though its bitmap is set; callers get a
        // bitmap just for the two styles that draw it as a picture.
        const vcl::TBitmap* expected = c.style == sfBitmap       ? fill.Bitmap()
                                       : c.style == sfBitmapList ? fill.ListBitmap()
                                                                 : nullptr;
        EXPECT_EQ(fill.GetBitmap(), expected);
    }
    TLMDShapeFill gradient;
    gradient.SetFillStyle(sfGradient);
    // Without this both palettes would be null and the comparison below would hold for any fill.
    gradient.Gradient()->SetPaletteRealize(true);
    EXPECT_EQ(gradient.GetPalette(), gradient.Gradient()->GetPalette());
}

// The list bitmap is copied along with the rest even though setting it raises no notice by itself.
// The differing bitmaps, gradient, style and tile mode still add up to a single notice on the
// target.
TEST(TLMDShapeFill, AssignCopiesBitmapsGradientStyleAndTileModeOnce) {
    TLMDShapeFill source, target;
    Fill(*source.Bitmap(), 4, 3, clRed);
    vcl::TBitmap list;
    Fill(list, 2, 2, clBlue);
    source.SetListBitmap(&list);
    source.Gradient()->SetColor(clLime);
    source.SetFillStyle(sfGradient);
    source.SetTileMode(tmCenter);
    Notices n(target);
    target.Assign(&source);
    EXPECT_EQ(n.count, 1);
    EXPECT_EQ(target.Bitmap()->Width(), 4);
    EXPECT_EQ(target.ListBitmap()->Width(), 2);
    EXPECT_EQ(target.Gradient()->Color(), clLime);
    EXPECT_EQ(target.Style(), sfGradient);
    EXPECT_EQ(target.TileMode(), tmCenter);
}

// ---- TLMDFillObject ------------------------------------------------------------------------------------------------

TEST(TLMDFillObject, ANewFillDrawsNothingAndIsTransparent) {
    // With no style the canvas is left untouched and the result is false, even though filling the
    // inner area is among the default options and a background colour is passed.
    TLMDFillObject fill;
    EXPECT_EQ(fill.Style(), sfNone);
    EXPECT_EQ(fill.Alignment(), agTopLeft);
    EXPECT_EQ(fill.Options(), (TLMDFillOptions{foFillInner, foGrUseBitmap}));
    EXPECT_TRUE(fill.GetTransparent());
    Paper p(3, 2, clRed);
    EXPECT_FALSE(fill.FillCanvas(p.c(), p.all(), clBlue));
    EXPECT_PIXELS(p.pixels(), p.all(), CLASSIC_LEGEND, "rrr\nrrr\n");
}

TEST(TLMDFillObject, TransparencyByStyleAndOptions) {
    // A fill is transparent when it can leave pixels uncovered and foFillInner is off. A hatched
    // brush has gaps and an unplaced or untiled bitmap may not reach the edges, so these depend on
    // the option; a solid brush, a tiled or stretched bitmap and a gradient cover the area without
    // it.
    struct Case {
        TLMDFillStyle style;
        vcl::TBrushStyle brush;
        TLMDTileMode tile;
        bool fillInner;
        bool transparent;
    };
    const Case cases[] = {
        {sfBrush, vcl::bsSolid, tmTile, false, false},       {sfBrush, vcl::bsCross, tmTile, false, true},
        {sfBrush, vcl::bsCross, tmTile, true, false},        {sfBitmap, vcl::bsSolid, tmTile, false, false},
        {sfBitmap, vcl::bsSolid, tmStretch, false, false},   {sfBitmap, vcl::bsSolid, tmNone, false, true},
        {sfBitmapList, vcl::bsSolid, tmCenter, true, false}, {sfGradient, vcl::bsSolid, tmTile, false, false},
        {sfBrushBitmap, vcl::bsSolid, tmTile, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.style << " " << c.brush << " " << c.tile << " " << c.fillInner);
        TLMDFillObject fill;
        fill.SetFillStyle(c.style);
        fill.Brush()->SetStyle(c.brush);
        fill.SetTileMode(c.tile);
        // Options are replaced as a whole, so the empty set also drops foFillInner, which a new
        // fill has on.
        fill.SetOptions(c.fillInner ? TLMDFillOptions{foFillInner} : TLMDFillOptions{});
        EXPECT_EQ(fill.GetTransparent(), c.transparent);
    }
}

// Offset and alignment have no effect on a tiled bitmap, so changing them is silent then. The
// count goes to 1 for the style, stays there for the two placement changes, and reaches 4 through
// the tile mode, the vertical offset and the alignment.
TEST(TLMDFillObject, PlacementIsAnnouncedOnlyForAnUntiledBitmap) {
    TLMDFillObject fill;
    Notices n(fill);
    fill.SetFillStyle(sfBitmap); // tiled by default
    // Index 0 is the horizontal offset and index 1 the vertical one.
    fill.SetInteger(0, 5);
    fill.SetAlignment(agCenter);
    EXPECT_EQ(n.count, 1);
    EXPECT_EQ(fill.OffsetX(), 5); // stored all the same
    fill.SetTileMode(tmNone);
    fill.SetInteger(1, 2);
    fill.SetAlignment(agBottomRight);
    EXPECT_EQ(n.count, 4);
    fill.Brush()->SetColor(clRed); // the owned brush notifies through the fill
    EXPECT_EQ(n.count, 5);
}

// Appearance is copied, placement is not. The source's centre alignment and offset of 4 must not
// arrive, and the target's own offset of 7 is there to show that placement is kept rather than
// reset.
TEST(TLMDFillObject, AssignKeepsTheTargetsPlacement) {
    TLMDFillObject source, target;
    source.SetFillStyle(sfBitmap);
    source.SetTileMode(tmNone);
    source.SetAlignment(agCenter);
    source.SetInteger(0, 4);
    source.Brush()->SetColor(clRed);
    source.SetOptions({foQuickDraw});
    target.SetFillStyle(sfBitmap);
    target.SetTileMode(tmNone);
    target.SetInteger(1, 7);
    Notices n(target);
    target.Assign(&source);
    EXPECT_EQ(n.count, 1);
    EXPECT_EQ(target.Brush()->Color(), clRed);
    EXPECT_EQ(target.Options(), TLMDFillOptions{foQuickDraw});
    EXPECT_EQ(target.Alignment(), agTopLeft);
    EXPECT_EQ(target.OffsetX(), 0);
    EXPECT_EQ(target.OffsetY(), 7);
    // From a plain shape fill: the shape fill's values.
    TLMDShapeFill shape;
    shape.SetFillStyle(sfGradient);
    target.Assign(&shape);
    EXPECT_EQ(target.Style(), sfGradient);
}

TEST(TLMDFillObject, FillsWithEachStyle) {
    // Each setup works on a new fill, so whatever it leaves alone has its default: tiled, top
    // left, foFillInner on. The result is what FillCanvas returns, which is not the same as
    // whether it painted.
    struct Case {
        const char* name;
        std::function<void(TLMDFillObject&)> setup;
        bool result;
        const char* pixels; // on a red 6 x 4, background colour yellow
    };
    const Case cases[] = {
        {"solid brush",
         [](TLMDFillObject& f) {
             f.SetFillStyle(sfBrush);
             f.Brush()->SetColor(clBlue);
         },
         true, "bbbbbb\nbbbbbb\nbbbbbb\nbbbbbb\n"},
        {"empty bitmap: the background, and false",
         [](TLMDFillObject& f) {
             // With foFillInner on, the background is painted although there is no bitmap to draw,
             // so false here does not mean an untouched canvas.
             f.SetFillStyle(sfBitmap);
             f.SetTileMode(tmNone);
         },
         false, "yyyyyy\nyyyyyy\nyyyyyy\nyyyyyy\n"},
        {"untiled bitmap aligned bottom right and moved left",
         [](TLMDFillObject& f) {
             f.SetFillStyle(sfBitmap);
             f.SetTileMode(tmNone);
             f.SetAlignment(agBottomRight);
             // Bottom right puts the 2 x 2 bitmap at columns 4 and 5 of 6; the offset is added to
             // that, giving columns 3 and 4.
             f.SetInteger(0, -1);
             Fill(*f.Bitmap(), 2, 2, clBlue);
         },
         true, "yyyyyy\nyyyyyy\nyyybby\nyyybby\n"},
        {"centred bitmap without filling around it",
         [](TLMDFillObject& f) {
             f.SetFillStyle(sfBitmap);
             f.SetTileMode(tmCenter);
             // Clearing the options keeps the red around the bitmap, which sits at column (6 - 2)
             // / 2 = 2 and row (4 - 2) / 2 = 1.
             f.SetOptions({});
             Fill(*f.Bitmap(), 2, 2, clBlue);
         },
         true, "rrrrrr\nrrbbrr\nrrbbrr\nrrrrrr\n"},
        {"tiled bitmap",
         [](TLMDFillObject& f) {
             f.SetFillStyle(sfBitmap);
             Fill(*f.Bitmap(), 2, 1, clBlue);
             f.Bitmap()->Canvas()->SetPixels(0, 0, clLime);
         },
         true, "gbgbgb\ngbgbgb\ngbgbgb\ngbgbgb\n"},
        {"stretched list bitmap",
         [](TLMDFillObject& f) {
             f.SetFillStyle(sfBitmapList);
             f.SetTileMode(tmStretch);
             // This bitmap is gone by the time the fill is drawn, so the fill must hold its own
             // copy and not the pointer.
             vcl::TBitmap list;
             Fill(list, 1, 1, clLime);
             f.SetListBitmap(&list);
         },
         true, "gggggg\ngggggg\ngggggg\ngggggg\n"},
        {"gradient off-screen",
         [](TLMDFillObject& f) {
             // The default options include foGrUseBitmap, which this case leaves on. Two colours
             // over 6 columns give bands of 3.
             f.SetFillStyle(sfGradient);
             f.Gradient()->SetStyle(gstHorizontal);
             f.Gradient()->SetColor(clLime);
             f.Gradient()->SetEndColor(clBlue);
             f.Gradient()->SetColorCount(2);
         },
         true, "gggbbb\ngggbbb\ngggbbb\ngggbbb\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TLMDFillObject fill;
        c.setup(fill);
        Paper p(6, 4, clRed);
        EXPECT_EQ(fill.FillCanvas(p.c(), p.all(), clYellow), c.result);
        EXPECT_PIXELS(p.pixels(), p.all(), CLASSIC_LEGEND, c.pixels);
    }
}

TEST(TLMDFillObject, HatchGapsShowTheBackgroundColour) {
    TLMDFillObject fill;
    fill.SetFillStyle(sfBrush);
    fill.Brush()->SetColor(clBlue);
    // The line falls in the last column of each group of eight, so on a width of 9 it is column 7,
    // and column 8 is already a gap.
    fill.Brush()->SetStyle(vcl::bsVertical); // a line in every eighth column
    Paper p(9, 2, clRed);
    EXPECT_TRUE(fill.FillCanvas(p.c(), p.all(), clYellow));
    EXPECT_PIXELS(p.pixels(), p.all(), CLASSIC_LEGEND, "yyyyyyyby\nyyyyyyyby\n");
    // Drawing afterwards goes by the canvas's own settings again.
    p.c()->Brush()->SetStyle(vcl::bsClear);
    p.c()->Font()->SetName(kTestFontName);
    p.c()->TextOut(0, -2, "A");
    EXPECT_EQ(p.at(0, 0), ColorToRGB(clYellow));
}

TEST(TLMDFillObject, BrushBitmapPatternsTheRectangle) {
    struct Case {
        bool nt;
        const char* pixels;
    };
    // The old platforms took only the bitmap's 8 x 8 corner (here a 2 x 1 bitmap on white).
    const Case cases[] = {{true, "gbgbr\n"}, {false, "gbWWr\n"}};
    // The platform flag is global, so its value is kept and put back after the loop; otherwise
    // later tests would run with the last case's setting.
    const bool nt = LMDSIWindowsNT;
    for (const Case& c : cases) {
        LMDSIWindowsNT = c.nt;
        TLMDFillObject fill;
        fill.SetFillStyle(sfBrushBitmap);
        Fill(*fill.Bitmap(), 2, 1, clBlue);
        fill.Bitmap()->Canvas()->SetPixels(0, 0, clLime);
        Paper p(5, 1, clRed);
        // The rectangle stops one column short of the paper, so the red in column 4 shows that the
        // pattern ends at its edge.
        EXPECT_TRUE(fill.FillCanvas(p.c(), {0, 0, 4, 1}, clYellow));
        EXPECT_PIXELS(p.pixels(), p.all(), CLASSIC_LEGEND, c.pixels);
        // The canvas brush is plain again afterwards.
        EXPECT_EQ(p.c()->Brush()->Bitmap(), nullptr);
    }
    LMDSIWindowsNT = nt;
}

TEST(TLMDFillObject, ClipFillStaysInsideTheRectangle) {
    TLMDFillObject fill;
    fill.SetFillStyle(sfBitmap); // tiles pass the rectangle unless clipped
    Fill(*fill.Bitmap(), 4, 4, clBlue);
    Paper p(6, 4, clRed);
    EXPECT_TRUE(fill.ClipFill(p.c(), {0, 0, 2, 2}, clYellow, 0));
    EXPECT_PIXELS(p.pixels(), p.all(), CLASSIC_LEGEND, "bbrrrr\nbbrrrr\nrrrrrr\nrrrrrr\n");
    // With an offset the clip moves (to (3,1,5,3), where the one tile ends at column 3); a failed fill still
    // removes the clip.
    Paper q(6, 4, clRed);
    // The offset packs y in the high word and x in the low word, here (3, 1). It shifts the clip
    // but not the fill: the 4 x 4 tile still starts at (0, 0), and its overlap with the clip is
    // column 3 in rows 1 and 2.
    fill.ClipFill(q.c(), {0, 0, 2, 2}, clYellow, (1u << 16) | 3u);
    EXPECT_PIXELS(q.pixels(), q.all(), CLASSIC_LEGEND, "rrrrrr\nrrrbrr\nrrrbrr\nrrrrrr\n");
    TLMDFillObject empty;
    empty.SetFillStyle(sfBitmap);
    Paper r(4, 2, clRed);
    EXPECT_FALSE(empty.ClipFill(r.c(), {0, 0, 1, 1}, clYellow, 0));
    r.c()->Brush()->SetColor(clBlue);
    // Painting the whole paper and reading a pixel outside the 1 x 1 rectangle shows that the clip
    // did not outlive the failed call.
    r.c()->FillRect(r.all());
    EXPECT_EQ(r.at(3, 1), ColorToRGB(clBlue));
}
