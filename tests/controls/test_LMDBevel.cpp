// The bevel: extents and client rectangles by mode, the coupled shadow styles, change notices, assignment, and the
// painted rings as pixel pictures.
#include "LibraryDrawing.h"
#include "controls/LMDBevel.h"
#include "controls/LMDGlyphTextLayout.h"
#include "platform/rtl/SysUtils.h"

#include <gtest/gtest.h>

#include <functional>

using namespace gdi;
using controls_test::Paper;

// PaintBevel returns the rectangle left inside the bevel. With both extents at 0 that is the whole
// paper, and the red it was filled with must survive in every pixel.
TEST(TLMDBevel, AFreshBevelTakesNothingAndDrawsNothing) {
    TLMDBevel bevel;
    EXPECT_EQ(bevel.Mode(), bmCustom);
    EXPECT_EQ(bevel.ExtentLeftTop, 0);
    EXPECT_EQ(bevel.ExtentRightBottom, 0);
    EXPECT_EQ(bevel.StandardStyle(), lsSingleLowered);
    EXPECT_EQ(bevel.BorderSides(), (TLMDFrameSides{fsBottom, fsLeft, fsRight, fsTop}));
    EXPECT_EQ(bevel.GetSetStr(), "{Custom style}");
    Paper p(6, 4, clRed);
    EXPECT_EQ(bevel.PaintBevel(p.c(), p.all(), false), p.all());
    EXPECT_PIXELS(p.pixels(), p.all(), CLASSIC_LEGEND, "rrrrrr\nrrrrrr\nrrrrrr\nrrrrrr\n");
}

// The client rectangle is the given one moved in by ExtentLeftTop on the left and top and by
// ExtentRightBottom on the right and bottom. For extents 1 and 4, (0,0,100,50) becomes
// (1,1,96,46).
TEST(TLMDBevel, ExtentsAndClientRectangleByMode) {
    struct Case {
        const char* name;
        std::function<void(TLMDBevel&)> setup;
        int leftTop, rightBottom;
        TRect client; // of (0,0,100,50)
    };
    const Case cases[] = {
        {"frame raised 2 with a ring of 1",
         [](TLMDBevel& b) {
             // The frame style takes 3 pixels here, one more than its width of 2; the ring of 1
             // makes 4.
             b.SetBevelStyleOuter(bvFrameRaised);
             b.SetBevelWidthOuter(2);
             b.SetBorderWidth(1);
         },
         4,
         4,
         {4, 4, 96, 46}},
        {"raised 2, ring 3, lowered 1, inner ring 1",
         [](TLMDBevel& b) {
             // The parts add up from the outside in: outer frame 2, ring 3, inner frame 1 by its
             // default width, inner ring 1, together 7.
             b.SetBevelStyleOuter(bvRaised);
             b.SetBevelWidthOuter(2);
             b.SetBevelStyleInner(bvLowered);
             b.SetBorderWidth(3);
             b.SetBorderSpace(1);
         },
         7,
         7,
         {7, 7, 93, 43}},
        {"a ring alone counts without frames", [](TLMDBevel& b) { b.SetBorderWidth(2); }, 2, 2, {2, 2, 98, 48}},
        {"shadow: frame lines on the left and top, the shadow too on the right and bottom",
         [](TLMDBevel& b) {
             // Setting the inner style alone is enough, since the outer one follows it into the
             // shadow. The inner width is the frame line, 1 on each side; the outer width is the
             // shadow, which adds 3 on the right and bottom only.
             b.SetBevelStyleInner(bvShadow);
             b.SetBevelWidthInner(1);
             b.SetBevelWidthOuter(3);
         },
         1,
         4,
         {1, 1, 96, 46}},
        {"standard single",
         [](TLMDBevel& b) {
             b.SetMode(bmStandard);
             b.SetStyle(lsSingle);
         },
         1,
         1,
         {1, 1, 99, 49}},
        {"standard window border with an inner ring of 2",
         [](TLMDBevel& b) {
             // The window border takes 2 and the inner ring 2 more.
             b.SetMode(bmStandard);
             b.SetStyle(lsWindowBorder);
             b.SetBorderSpace(2);
         },
         4,
         4,
         {4, 4, 96, 46}},
        {"edge on one side",
         [](TLMDBevel& b) {
             // The extents do not tell the sides apart: one side is enough for 2 pixels all round.
             b.SetMode(bmEdge);
             b.SetBorderSides({fsBottom});
         },
         2,
         2,
         {2, 2, 98, 48}},
        {"edge on no side",
         [](TLMDBevel& b) {
             // Without sides the edge takes nothing, and only the inner ring of 1 is left.
             b.SetMode(bmEdge);
             b.SetBorderSides({});
             b.SetBorderSpace(1);
         },
         1,
         1,
         {1, 1, 99, 49}},
        {"windows look drawn by the bevel", [](TLMDBevel& b) { b.SetMode(bmWindows); }, 2, 2, {2, 2, 98, 48}},
        {"windows look drawn by the host",
         [](TLMDBevel& b) {
             // The flag is set before the mode, so that SetMode works out the extents with it in
             // place; the 2 pixels of the row above then drop to 0.
             b.HostDrawsWindowsBorder = true;
             b.SetMode(bmWindows);
         },
         0,
         0,
         {0, 0, 100, 50}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TLMDBevel bevel;
        c.setup(bevel);
        EXPECT_EQ(bevel.ExtentLeftTop, c.leftTop);
        EXPECT_EQ(bevel.ExtentRightBottom, c.rightBottom);
        // GetBevelExtend gives the left and top extent alone: 1 in the shadow row, although the
        // right and bottom take 4.
        EXPECT_EQ(bevel.GetBevelExtend(), c.leftTop);
        EXPECT_EQ(bevel.ClientRect({0, 0, 100, 50}), c.client);
    }
}

// The shadow needs both styles at once. Setting either to bvShadow sets the other too, and moving
// either away from it resets the other to bvNone, so a half-set shadow cannot remain.
TEST(TLMDBevel, ShadowStylesAreCoupled) {
    TLMDBevel bevel;
    bevel.SetBevelStyleInner(bvShadow);
    EXPECT_EQ(bevel.StyleOuter(), bvShadow);
    bevel.SetBevelStyleOuter(bvRaised);
    EXPECT_EQ(bevel.StyleInner(), bvNone);
    bevel.SetBevelStyleOuter(bvShadow);
    EXPECT_EQ(bevel.StyleInner(), bvShadow);
    bevel.SetBevelStyleInner(bvLowered);
    EXPECT_EQ(bevel.StyleOuter(), bvNone);
    // Styles other than the shadow are independent.
    bevel.SetBevelStyleOuter(bvRaised);
    EXPECT_EQ(bevel.StyleInner(), bvLowered);
}

TEST(TLMDBevel, NoticesComeAfterTheExtentsAreNew) {
    TLMDBevel bevel;
    std::vector<int> seen;
    // Records the extent as a listener finds it during the notice; a notice sent before the
    // recalculation would leave an old number in the list.
    bevel.OnChange = [&](vcl::TObject*) { seen.push_back(bevel.ExtentLeftTop); };
    bevel.SetBevelStyleOuter(bvLowered);
    bevel.SetBevelWidthOuter(3);
    bevel.SetBevelWidthOuter(3); // equal: nothing
    bevel.SetBorderWidth(2);
    bevel.SetColor(0, clRed);
    bevel.SetColor(5, clRed); // an unknown index only notifies
    // Six calls give five notices: 1 for the lowered frame, 3 for its new width, 5 with the ring
    // of 2 added, then 5 twice for the colours, which leave the extents alone.
    EXPECT_EQ(seen, (std::vector<int>{1, 3, 5, 5, 5}));
}

TEST(TLMDBevel, StandardStyleIsAnnouncedOnlyInStandardMode) {
    TLMDBevel bevel;
    int notices = 0;
    bevel.OnChange = [&](vcl::TObject*) { ++notices; };
    // In custom mode the style is stored but has no effect on the bevel yet, so no notice goes
    // out.
    bevel.SetStyle(lsRaised);
    EXPECT_EQ(notices, 0);
    EXPECT_EQ(bevel.StandardStyle(), lsRaised);
    bevel.SetMode(bmStandard);
    bevel.SetStyle(lsSingle);
    // One notice for the mode change and one for the style set after it.
    EXPECT_EQ(notices, 2);
    EXPECT_EQ(bevel.ExtentLeftTop, 1);
}

// Values out of range are moved to the nearest limit rather than refused: 60 becomes 50, -1
// becomes 0 and 300 becomes 255.
TEST(TLMDBevel, WidthsStayInTheirRanges) {
    TLMDBevel bevel;
    bevel.SetBevelWidthInner(60);
    bevel.SetBevelWidthOuter(-1);
    bevel.SetBorderWidth(300);
    EXPECT_EQ(bevel.WidthInner(), 50);
    EXPECT_EQ(bevel.WidthOuter(), 0);
    EXPECT_EQ(bevel.BorderWidth(), 255);
}

// The source is given values unlike those of a fresh bevel, so a property that Assign leaves out
// shows up as a difference. A newly added property needs a line in both halves of this test.
TEST(TLMDBevel, AssignCopiesEverythingWithOneNotice) {
    TLMDBevel source, target;
    source.SetMode(bmEdge);
    source.SetEdgeStyle(etBump);
    source.SetBorderSides({fsTop});
    source.SetBevelStyleInner(bvLowered);
    source.SetBevelWidthInner(4);
    source.SetColor(1, clRed);
    source.SetStyle(lsRaised);
    source.SetBorderSpace(3);
    source.HostDrawsWindowsBorder = true;
    int notices = 0;
    target.OnChange = [&](vcl::TObject*) { ++notices; };
    target.Assign(&source);
    EXPECT_EQ(notices, 1);
    EXPECT_EQ(target.Mode(), bmEdge);
    EXPECT_EQ(target.EdgeStyle(), etBump);
    EXPECT_EQ(target.BorderSides(), TLMDFrameSides{fsTop});
    EXPECT_EQ(target.StyleInner(), bvLowered);
    EXPECT_EQ(target.WidthInner(), 4);
    EXPECT_EQ(target.LightColor(), clRed);
    EXPECT_EQ(target.StandardStyle(), lsRaised);
    EXPECT_EQ(target.BorderInnerWidth(), 3);
    EXPECT_TRUE(target.HostDrawsWindowsBorder);
    // In edge mode the edge takes 2 and the inner ring 3. The inner frame of width 4 is copied as
    // well but does not count in this mode.
    EXPECT_EQ(target.ExtentLeftTop, 5);
    // A source of another class is refused with an exception.
    TLMDGlyphTextLayout other;
    EXPECT_THROW(target.Assign(&other), rtl::EConvertError);
}

TEST(TLMDBevel, SummaryNamesTheMode) {
    const char* const expected[] = {"{Custom style}", "{Standard style}", "{Edged style}", "{Windows style}"};
    // The mode's number is the index into expected, so the names must stay in the order of the
    // enum, and a mode added to this range needs its name here.
    for (int m = bmCustom; m <= bmWindows; ++m) {
        TLMDBevel bevel;
        bevel.SetMode(static_cast<TLMDBevelMode>(m));
        EXPECT_EQ(bevel.GetSetStr(), expected[m]);
    }
}

TEST(TLMDBevel, PaintsFramesRingsAndShadow) {
    struct Case {
        const char* name;
        std::function<void(TLMDBevel&)> setup;
        bool transparent;
        TRect inside;
        const char* pixels;
    };
    const Case cases[] = {
        {"raised, a yellow ring of 1, lowered",
         [](TLMDBevel& b) {
             // Both frames have their default width of 1, so frame, ring and frame fill the outer
             // 3 pixels on each side, and 8 - 2 * 3 leaves the 2 x 2 inside.
             b.SetBevelStyleOuter(bvRaised);
             b.SetBevelStyleInner(bvLowered);
             b.SetBorderWidth(1);
             b.SetColor(0, clYellow);
         },
         false,
         {3, 3, 5, 5},
         "WWWWWWWS\n"
         "WyyyyyyS\n"
         "WySSSWyS\n"
         "WyS..WyS\n"
         "WyS..WyS\n"
         "WySWWWyS\n"
         "WyyyyyyS\n"
         "WSSSSSSS\n"},
        {"the same, transparent: the ring is left alone",
         [](TLMDBevel& b) {
             b.SetBevelStyleOuter(bvRaised);
             b.SetBevelStyleInner(bvLowered);
             b.SetBorderWidth(1);
             b.SetColor(0, clYellow);
         },
         true,
         {3, 3, 5, 5},
         "WWWWWWWS\n"
         "WrrrrrrS\n"
         "WrSSSWrS\n"
         "WrS..WrS\n"
         "WrS..WrS\n"
         "WrSWWWrS\n"
         "WrrrrrrS\n"
         "WSSSSSSS\n"},
        {"shadow of 2 with one black frame line, corners in the border colour",
         [](TLMDBevel& b) {
             // The frame covers 6 x 6 pixels and the shadow the 2 to its right and below. The
             // shadow starts 2 pixels down and in, which leaves a 2 x 2 square at the top right
             // and bottom left for colour 0.
             b.SetBevelStyleOuter(bvShadow);
             b.SetBevelWidthOuter(2);
             b.SetColor(0, clYellow);
             b.SetColor(1, clBlack);
             b.SetColor(2, clBlue);
         },
         false,
         {1, 1, 5, 5},
         "KKKKKKyy\n"
         "KrrrrKyy\n"
         "Kr...Kbb\n"
         "Kr...Kbb\n"
         "Kr...Kbb\n"
         "KKKKKKbb\n"
         "yybbbbbb\n"
         "yybbbbbb\n"},
        {"windows look with an inner ring of 1",
         [](TLMDBevel& b) {
             // The windows look takes 2 pixels and the inner ring 1, so the inside starts at 3.
             b.SetMode(bmWindows);
             b.SetBorderSpace(1);
             b.SetColor(0, clYellow);
         },
         false,
         {3, 3, 5, 5},
         "SSSSSSSW\n"
         "SDDDDDDW\n"
         "SDyyyyrW\n"
         "SDy..yrW\n"
         "SDy..yrW\n"
         "SDyyyyrW\n"
         "SDrrrrrW\n"
         "WWWWWWWW\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TLMDBevel bevel;
        c.setup(bevel);
        Paper p(8, 8, clRed);
        p.c()->Brush()->SetColor(clBtnFace);
        // A patch in the button face colour, '.' in the pictures, lies under the middle of the red
        // paper. Where '.' or 'r' is still seen, the bevel has painted nothing.
        p.c()->FillRect({2, 2, 6, 6});
        EXPECT_EQ(bevel.PaintBevel(p.c(), p.all(), c.transparent), c.inside);
        EXPECT_PIXELS(p.pixels(), p.all(), CLASSIC_LEGEND, c.pixels);
    }
}

TEST(TLMDBevel, EdgeModeClearsTheSidesLeftOut) {
    TLMDBevel bevel;
    bevel.SetMode(bmEdge);
    bevel.SetEdgeStyle(etSunkenOuter);
    bevel.SetBorderSides({fsBottom});
    Paper p(6, 6, clRed);
    p.c()->Brush()->SetColor(clLime); // the canvas's brush fills the strips
    // Only the bottom gives way here, by 2 pixels, because PaintBevel leaves the sides without an
    // edge in the returned rectangle. ClientRect, by contrast, moves in on all four.
    EXPECT_EQ(bevel.PaintBevel(p.c(), p.all(), false), (TRect{0, 0, 6, 4}));
    // The strips on the left, top and right are 2 pixels wide and run into the corners, so of the
    // white bottom line only the middle 2 of 6 pixels remain.
    EXPECT_PIXELS(p.pixels(), p.all(), CLASSIC_LEGEND,
                  "gggggg\n"
                  "gggggg\n"
                  "ggrrgg\n"
                  "ggrrgg\n"
                  "ggrrgg\n"
                  "ggWWgg\n");
    Paper q(6, 6, clRed);
    // When transparent, no strip is filled: the red stays and the bottom line keeps its full
    // width, while the returned rectangle is the same.
    EXPECT_EQ(bevel.PaintBevel(q.c(), q.all(), true), (TRect{0, 0, 6, 4}));
    EXPECT_PIXELS(q.pixels(), q.all(), CLASSIC_LEGEND,
                  "rrrrrr\n"
                  "rrrrrr\n"
                  "rrrrrr\n"
                  "rrrrrr\n"
                  "rrrrrr\n"
                  "WWWWWW\n");
}
