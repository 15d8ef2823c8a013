// Frames, the drop shadow, the standard frame styles, arrows and button faces, as pixel pictures.
#include "ControlsTestSupport.h"
#include "LibraryDrawing.h"
#include "controls/Lmdutils.h"
#include "platform/gdi/Draw.h"

#include <gtest/gtest.h>

using namespace gdi;
using controls_test::Paper;

namespace {

// Turns the whole paper into text, one legend letter per pixel and one line per row.
// ThemedFacesAreDrawnInTheClassicLook compares two papers through it as plain strings, so a
// mismatch prints both pictures instead of a single pixel position.
std::string Grid(Paper& p) {
    return gdi::testing::RenderGrid(p.pixels(), p.all(), gdi::testing::Legend CLASSIC_LEGEND);
}

} // namespace

// Each style is drawn on its own 8 x 6 paper and checked three ways: the rectangle handed back,
// the picture, and the nominal width from LMDDrawStdFrameExt. The picture alone does not identify
// a style: lsRaised, lsRaisedspb and lsRaisedExt paint the same pixels, and lsRaisedspb differs
// from the other two only in the rectangle.
TEST(LMDDrawStdFrame, EachStyleDrawsItsEdgesAndShrinksTheRectangle) {
    struct Case {
        TLMDBorderStyle style;
        // The rectangle left for the contents, right and bottom exclusive. It need not shrink
        // evenly: lsSingle paints all four sides but moves only left and top, giving {1, 1, 8, 6},
        // while lsRaisedspb takes 1 off left and top and 2 off right and bottom, giving {1, 1, 6,
        // 4}.
        TRect inside;
        // Six rows of eight letters, each row closed by a newline. A dot is the button face
        // colour, which is also the colour of a new paper, so a dot cannot tell a pixel filled
        // with that colour from one left alone.
        const char* pixels;
    };
    // lsLoweredspb and lsLoweredExt also share one picture and are told apart by their rectangles,
    // {2, 2, 7, 5} against {2, 2, 6, 4}. Merging styles that look alike would therefore move the
    // contents of a control by a pixel.
    const Case cases[] = {
        {lsNone,
         {0, 0, 8, 6},
         "........\n"
         "........\n"
         "........\n"
         "........\n"
         "........\n"
         "........\n"},
        {lsSingle,
         {1, 1, 8, 6},
         "DDDDDDDD\n"
         "D......D\n"
         "D......D\n"
         "D......D\n"
         "D......D\n"
         "DDDDDDDD\n"},
        {lsLowered,
         {2, 2, 6, 4},
         "DDDDDDDW\n"
         "DSSSSS.W\n"
         "DS.....W\n"
         "DS.....W\n"
         "D......W\n"
         "WWWWWWWW\n"},
        {lsRaised,
         {2, 2, 6, 4},
         "WWWWWWWD\n"
         "W.....SD\n"
         "W.....SD\n"
         "W.....SD\n"
         "WSSSSSSD\n"
         "DDDDDDDD\n"},
        {lsRaisedspb,
         {1, 1, 6, 4},
         "WWWWWWWD\n"
         "W.....SD\n"
         "W.....SD\n"
         "W.....SD\n"
         "WSSSSSSD\n"
         "DDDDDDDD\n"},
        {lsLoweredspb,
         {2, 2, 7, 5},
         "SSSSSSSW\n"
         "SDDDDDDW\n"
         "SD.....W\n"
         "SD.....W\n"
         "SD.....W\n"
         "WWWWWWWW\n"},
        {lsRaisedExt,
         {2, 2, 6, 4},
         "WWWWWWWD\n"
         "W.....SD\n"
         "W.....SD\n"
         "W.....SD\n"
         "WSSSSSSD\n"
         "DDDDDDDD\n"},
        {lsLoweredExt,
         {2, 2, 6, 4},
         "SSSSSSSW\n"
         "SDDDDDDW\n"
         "SD.....W\n"
         "SD.....W\n"
         "SD.....W\n"
         "WWWWWWWW\n"},
        {lsFrameInset,
         {2, 2, 6, 4},
         "SSSSSSSW\n"
         "SWWWWWSW\n"
         "SW....SW\n"
         "SW....SW\n"
         "SSSSSSSW\n"
         "WWWWWWWW\n"},
        {lsFrameOffset,
         {2, 2, 6, 4},
         "WWWWWWWS\n"
         "WSSSSSWS\n"
         "WS....WS\n"
         "WS....WS\n"
         "WWWWWWWS\n"
         "SSSSSSSS\n"},
        {lsWindowBorder,
         {2, 2, 6, 4},
         ".......D\n"
         ".WWWWWSD\n"
         ".W....SD\n"
         ".W....SD\n"
         ".SSSSSSD\n"
         "DDDDDDDD\n"},
        {lsSingleRaised,
         {1, 1, 7, 5},
         "WWWWWWWS\n"
         "W......S\n"
         "W......S\n"
         "W......S\n"
         "W......S\n"
         "SSSSSSSS\n"},
        {lsSingleLowered,
         {1, 1, 7, 5},
         "SSSSSSSW\n"
         "S......W\n"
         "S......W\n"
         "S......W\n"
         "S......W\n"
         "WWWWWWWW\n"},
        {lsDoubleRaised,
         {2, 2, 6, 4},
         "WWWWWWWS\n"
         "WWWWWWSS\n"
         "WW....SS\n"
         "WW....SS\n"
         "WSSSSSSS\n"
         "SSSSSSSS\n"},
        {lsDoubleLowered,
         {2, 2, 6, 4},
         "SSSSSSSW\n"
         "SSSSSSWW\n"
         "SS....WW\n"
         "SS....WW\n"
         "SWWWWWWW\n"
         "WWWWWWWW\n"},
    };
    for (const Case& c : cases) {
        // The typed null pointer only selects the enumeration whose names are looked up; nothing
        // is read through it. A failure then reports the style by name instead of by number.
        SCOPED_TRACE(EnumTypeInfo(static_cast<TLMDBorderStyle*>(nullptr)).NameOf(c.style));
        Paper p(8, 6);
        // The frame routine changes this rectangle in place, so every case starts again from the
        // full paper.
        TRect r = p.all();
        // The result is true for lsNone as well, although that style paints nothing and leaves the
        // rectangle as it was. This differs from LMDDrawFrame3D, which returns false when there is
        // nothing to draw.
        EXPECT_TRUE(LMDDrawStdFrame(p.c(), r, c.style, 0));
        EXPECT_EQ(r, c.inside);
        EXPECT_PIXELS(p.pixels(), p.all(), CLASSIC_LEGEND, c.pixels);
        // The bevel counts 1 for the single-line styles and 2 for the others.
        const int counted = c.style == lsNone                                                                ? 0
                            : c.style == lsSingle || c.style == lsSingleRaised || c.style == lsSingleLowered ? 1
                                                                                                             : 2;
        // The width belongs to the style and is not measured from the rectangle. For lsRaisedspb
        // it is 2, although left and top move by only 1, so a caller cannot derive one value from
        // the other.
        EXPECT_EQ(LMDDrawStdFrameExt(c.style), counted);
    }
}

// The paper is red so that the fill becomes visible: BF_MIDDLE has to turn the inside into dots,
// where an unfilled inside would stay red. The edges and the one-pixel inset remain those of
// lsSingleLowered, so 6 x 4 gives {1, 1, 5, 3} with or without a fill.
TEST(LMDDrawStdFrame, CallerFlagsAreAddedToTheEdges) {
    Paper p(6, 4, clRed);
    TRect r = p.all();
    LMDDrawStdFrame(p.c(), r, lsSingleLowered, BF_MIDDLE);
    EXPECT_EQ(r, (TRect{1, 1, 5, 3}));
    EXPECT_PIXELS(p.pixels(), p.all(), CLASSIC_LEGEND,
                  "SSSSSW\n"
                  "S....W\n"
                  "S....W\n"
                  "WWWWWW\n");
}

// Checks which colour goes to which side and how far the rectangle shrinks. bvLowered puts the
// shadow on top and left and the light colour on bottom and right, and bvRaised swaps them.
// bvNormal ignores both colours passed in and draws in black.
TEST(LMDDrawFrame3D, ColoursAndWidthsOfEachStyle) {
    struct Case {
        TLMDBevelStyle style;
        // The width of one line of the frame. The plain styles shrink the rectangle by this much
        // on each side, so bvRaised with 2 turns 8 x 7 into {2, 2, 6, 5}. bvFrameLowered reaches
        // the same rectangle with a width of 1, because it draws two lines.
        int width;
        TRect inside;
        // For bvFrameLowered the picture is two one-pixel rectangles, the blue one at the top left
        // and the yellow one shifted right and down by one. Blue lies over yellow where they
        // cross, and the top right and bottom left corner pixels belong to neither and keep the
        // paper colour.
        const char* pixels;
    };
    // Light colour yellow, shadow colour blue.
    const Case cases[] = {
        {bvLowered,
         1,
         {1, 1, 7, 6},
         "bbbbbbby\n"
         "b......y\n"
         "b......y\n"
         "b......y\n"
         "b......y\n"
         "b......y\n"
         "byyyyyyy\n"},
        {bvRaised,
         2,
         {2, 2, 6, 5},
         "yyyyyyyb\n"
         "yyyyyybb\n"
         "yy....bb\n"
         "yy....bb\n"
         "yy....bb\n"
         "ybbbbbbb\n"
         "bbbbbbbb\n"},
        // The sides meet on the diagonals; the steps along them belong to the bottom and right sides.
        {bvLowered,
         3,
         {3, 3, 5, 4},
         "bbbbbbby\n"
         "bbbbbbyy\n"
         "bbbbbyyy\n"
         "bbb..yyy\n"
         "bbyyyyyy\n"
         "byyyyyyy\n"
         "yyyyyyyy\n"},
        {bvFrameLowered,
         1,
         {2, 2, 6, 5},
         "bbbbbbb.\n"
         "byyyyyby\n"
         "by....by\n"
         "by....by\n"
         "by....by\n"
         "bbbbbbby\n"
         ".yyyyyyy\n"},
        {bvNormal,
         1,
         {1, 1, 7, 6},
         "KKKKKKKK\n"
         "K......K\n"
         "K......K\n"
         "K......K\n"
         "K......K\n"
         "K......K\n"
         "KKKKKKKK\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        Paper p(8, 7);
        TRect r = p.all();
        EXPECT_TRUE(LMDDrawFrame3D(p.c(), r, c.style, clYellow, clBlue, c.width));
        EXPECT_EQ(r, c.inside);
        EXPECT_PIXELS(p.pixels(), p.all(), CLASSIC_LEGEND, c.pixels);
    }
}

TEST(LMDDrawFrame3D, WideFramesCoverTheirRingExactly) {
    // On red paper with a red margin: every pixel between the outer rectangle and the one returned is painted, the
    // middle of each side in its own colour, the width of each side is the frame width, and nothing inside the
    // returned rectangle or outside the outer one is touched. Small, wide and narrow rectangles, up to frames whose
    // diagonals meet in the middle.
    struct Case {
        TLMDBevelStyle style;
        // The outer size of the frame, followed by the frame width w. The paper is made two pixels
        // larger in both directions to leave the margin.
        int width, height, w;
    };
    // The sizes vary what is left inside: 20 x 16 with width 6 leaves 8 x 4, 9 x 30 with width 4
    // leaves a single column, and 6 x 6 with width 3 leaves nothing at all.
    const Case cases[] = {{bvLowered, 8, 7, 2}, {bvRaised, 12, 9, 3}, {bvNormal, 20, 16, 6}, {bvLowered, 9, 30, 4},
                          {bvRaised, 30, 9, 4}, {bvLowered, 6, 6, 3}, {bvRaised, 7, 8, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.width << " x " << c.height << ", width " << c.w);
        Paper p(c.width + 2, c.height + 2, clRed);
        // The frame starts at (1, 1), so one red pixel remains on every side. Painting one pixel
        // too far then lands on the paper, where the scan below can see it, instead of being lost
        // outside the bitmap.
        const TRect outer{1, 1, c.width + 1, c.height + 1};
        TRect r = outer;
        // Both checks on the call are fatal, because the scan and the side probes below take r as
        // the inner edge of the ring and would report misleading pixels if it were wrong.
        ASSERT_TRUE(LMDDrawFrame3D(p.c(), r, c.style, clYellow, clBlue, c.w));
        ASSERT_EQ(r, (TRect{outer.Left + c.w, outer.Top + c.w, outer.Right - c.w, outer.Bottom - c.w}));
        const COLORREF light = RGB(255, 255, 0), shadow = RGB(0, 0, 255);
        // These are the colours that the table of ColoursAndWidthsOfEachStyle shows: light on top
        // and left for a raised frame, shadow there for a lowered one. bvNormal is then overridden
        // with black on all sides.
        COLORREF topLeft = c.style == bvRaised ? light : shadow, bottomRight = c.style == bvRaised ? shadow : light;
        if (c.style == bvNormal) topLeft = bottomRight = RGB(0, 0, 0);
        // Offending pixels are collected as coordinates and compared once with the empty string,
        // so a failure lists all of them in one message.
        std::string left, painted;
        for (int y = 0; y < c.height + 2; ++y)
            for (int x = 0; x < c.width + 2; ++x) {
                // PtInRect counts left and top as inside but not right and bottom, which matches
                // how the frame is painted. For an empty inner rectangle, such as {4, 4, 4, 4}
                // from the 6 x 6 case, it is false everywhere, so the whole outer rectangle counts
                // as ring.
                const bool inRing = PtInRect(outer, {x, y}) && !PtInRect(r, {x, y});
                const COLORREF at = p.at(x, y);
                const std::string where = " " + std::to_string(x) + "," + std::to_string(y);
                // Either side colour is accepted here, because near the corners a pixel may belong
                // to one side or the other. Which colour belongs to which side is checked only at
                // the middle of the sides, below.
                if (inRing && at != topLeft && at != bottomRight) left += where;
                if (!inRing && at != RGB(255, 0, 0)) painted += where;
            }
        EXPECT_EQ(left, "") << "ring pixels left out";
        EXPECT_EQ(painted, "") << "pixels painted off the ring";
        // The middle lies within the span of the inner rectangle, away from the diagonals. With 9
        // x 30 and width 4 the inner rectangle is one column wide, from 5 to 6, and midX is (1 +
        // 10) / 2 = 5, exactly that column.
        const int midX = (outer.Left + outer.Right) / 2, midY = (outer.Top + outer.Bottom) / 2;
        // The probes are skipped when nothing is left inside, because the diagonals then reach the
        // middle of the sides and a probe could read the neighbouring side. The 6 x 6 case is
        // therefore covered by the ring scan alone.
        for (int i = 0; i < c.w && r.Right > r.Left && r.Bottom > r.Top; ++i) {
            EXPECT_EQ(p.at(midX, outer.Top + i), topLeft) << "top side, row " << i;
            EXPECT_EQ(p.at(outer.Left + i, midY), topLeft) << "left side, column " << i;
            // Bottom and Right are exclusive, so the outermost painted row is Bottom - 1 and i
            // counts inwards from there.
            EXPECT_EQ(p.at(midX, outer.Bottom - 1 - i), bottomRight) << "bottom side, row " << i;
            EXPECT_EQ(p.at(outer.Right - 1 - i, midY), bottomRight) << "right side, column " << i;
        }
    }
}

// The frame styles draw a light and a shadow line side by side, so a width of 1 takes 2 pixels
// from each side and 10 x 10 becomes {2, 2, 8, 8}. Layout code that subtracts only the width would
// put the contents on the inner line.
TEST(LMDDrawFrame3D, FrameStylesTakeOnePixelMore) {
    Paper p(10, 10);
    TRect r = p.all();
    EXPECT_TRUE(LMDDrawFrame3D(p.c(), r, bvFrameRaised, clWhite, clGray, 1));
    EXPECT_EQ(r, (TRect{2, 2, 8, 8}));
}

// A false result promises that neither the pixels nor the rectangle changed, so a caller can go on
// using the rectangle without looking at the result. bvShadow is refused here even with a width of
// 2.
TEST(LMDDrawFrame3D, DrawsNothingForNoStyleOrNoWidth) {
    struct Case {
        TLMDBevelStyle style;
        int width;
    };
    for (Case c : {Case{bvLowered, 0}, Case{bvNone, 2}, Case{bvShadow, 2}}) {
        Paper p(6, 6);
        TRect r = p.all();
        EXPECT_FALSE(LMDDrawFrame3D(p.c(), r, c.style, clWhite, clGray, c.width));
        EXPECT_EQ(r, p.all());
        EXPECT_PIXELS(p.pixels(), p.all(), CLASSIC_LEGEND, "......\n......\n......\n......\n......\n......\n");
    }
}

// The shadow depth comes off right and bottom first, then the frame width comes off all four
// sides. For 8 x 7 with depth 2 the framed part is 6 x 5, and a frame of 1 leaves {1, 1, 5, 4}.
// The two 2 x 2 corners beside the shadow, top right and bottom left, are painted in the third
// colour.
TEST(LMDDrawFrameShadow, ShadowCornersAndFrames) {
    Paper p(8, 7);
    TRect r = p.all();
    EXPECT_TRUE(LMDDrawFrameShadow(p.c(), r, clBlack, clBlue, clYellow, 2, 1, false, 0));
    EXPECT_EQ(r, (TRect{1, 1, 5, 4}));
    EXPECT_PIXELS(p.pixels(), p.all(), CLASSIC_LEGEND,
                  "KKKKKKyy\n"
                  "K....Kyy\n"
                  "K....Kbb\n"
                  "K....Kbb\n"
                  "KKKKKKbb\n"
                  "yybbbbbb\n"
                  "yybbbbbb\n");

    Paper q(8, 7);
    r = q.all();
    // With the flag set to true the two corners keep what was on the paper, and the yellow passed
    // in does not appear. The frame width of 2 grows inwards, so the shadow stays where it was and
    // the inside becomes {2, 2, 4, 3}.
    LMDDrawFrameShadow(q.c(), r, clBlack, clBlue, clYellow, 2, 2, true, 0);
    EXPECT_EQ(r, (TRect{2, 2, 4, 3}));
    EXPECT_PIXELS(q.pixels(), q.all(), CLASSIC_LEGEND,
                  "KKKKKK..\n"
                  "KKKKKK..\n"
                  "KK..KKbb\n"
                  "KKKKKKbb\n"
                  "KKKKKKbb\n"
                  "..bbbbbb\n"
                  "..bbbbbb\n");
}

// The first colour owns the whole left side including the bottom left corner, and the second owns
// the whole right side including the top right corner. That is the same division of corners as in
// a one-pixel LMDDrawFrame3D.
TEST(LMDDrawBorder, TopLeftAndBottomRightColoursRectangleUnchanged) {
    Paper p(5, 4);
    LMDDrawBorder(p.c(), p.all(), clYellow, clBlue);
    EXPECT_PIXELS(p.pixels(), p.all(), CLASSIC_LEGEND,
                  "yyyyb\n"
                  "y...b\n"
                  "y...b\n"
                  "ybbbb\n");
}

// Border styles other than kLMDFormBorderSingle give 0 whatever the first argument says. For a
// single border the width is 2 only when the first argument is true and the last is false;
// changing either one brings it down to 1.
TEST(LMDGetCtrlBorderWidth, OnlySingleBordersCount) {
    EXPECT_EQ(LMDGetCtrlBorderWidth(true, 0, false), 0);
    EXPECT_EQ(LMDGetCtrlBorderWidth(true, 2, false), 0);
    EXPECT_EQ(LMDGetCtrlBorderWidth(true, kLMDFormBorderSingle, false), 2);
    EXPECT_EQ(LMDGetCtrlBorderWidth(false, kLMDFormBorderSingle, false), 1);
    EXPECT_EQ(LMDGetCtrlBorderWidth(true, kLMDFormBorderSingle, true), 1);
}

// An arrow of size n has n rows and a base of 2n - 1 pixels, so size 4 is 7 wide. The x passed in
// is the left end of the base only for the down arrow: with x = 1 it covers columns 1 to 7, while
// the up arrow covers 0 to 6.
TEST(LMDDrawTriangle, DownUpAndDisabledArrows) {
    struct Case {
        const char* name;
        // The height is that of the paper, the size that of the arrow. The disabled case uses 5
        // rows for size 3, because its highlight copy reaches one row further down and one more
        // row shows that nothing follows.
        int height, size;
        bool down, enabled;
        const char* pixels;
    };
    // clang-format off
    const Case cases[] = {
        {"down", 4, 4, true, true,
         ".KKKKKKK.\n"
         "..KKKKK..\n"
         "...KKK...\n"
         "....K....\n"},
        {"up", 4, 4, false, true,
         "...K.....\n"
         "..KKK....\n"
         ".KKKKK...\n"
         "KKKKKKK..\n"},
        // Disabled: the highlight arrow one pixel right and down, the grey arrow over it.
        {"disabled", 5, 3, true, false,
         ".SSSSS...\n"
         "..SSSWW..\n"
         "...SWW...\n"
         "....W....\n"
         ".........\n"},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Paper p(9, c.height);
        // Black is passed in every case, but the disabled arrow uses the shadow and highlight
        // colours instead.
        LMDDrawTriangle(p.c(), 1, 0, c.size, clBlack, c.down, c.enabled);
        EXPECT_PIXELS(p.pixels(), p.all(), CLASSIC_LEGEND, c.pixels);
    }
}

// 1 and 16 are the nearest sizes on either side of the accepted range. The paper could hold even
// the larger one, which would be 31 pixels wide and 16 high, so an arrow drawn by mistake would be
// seen.
TEST(LMDDrawTriangle, SizesOutsideTwoToFifteenDrawNothing) {
    for (int size : {1, 16}) {
        Paper p(40, 20);
        LMDDrawTriangle(p.c(), 0, 0, size, clBlack, true, true);
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 40; ++x) ASSERT_EQ(p.at(x, y), ColorToRGB(clBtnFace)) << size;
    }
}

TEST(LMDDrawBtnIsFlat, FlatStylesAreDelphiFlatToExplorerColored) {
    // The loop walks the enumeration by number and so depends on its declared order. A style
    // inserted between ubsDelphiFlat and ubsExplorerColored is expected to be flat, and one placed
    // outside that range is not.
    for (int s = ubsWin31; s <= ubsWin40Ext; ++s)
        EXPECT_EQ(LMDDrawBtnIsFlat(static_cast<TLMDUserButtonStyle>(s)), s >= ubsDelphiFlat && s <= ubsExplorerColored)
            << s;
}

// Covers the drawing cases by style, state, hot flag and face flags, checking both the picture and
// the rectangle for the contents. The red paper separates a face that is filled but has no edges
// (ubsFlat at rest, all dots) from one that paints nothing (ubsExplorer at rest, all red).
TEST(LMDDrawBtnFace, EachDrawingCaseInItsStates) {
    controls_test::TempAppDir app; // the option-set checker comes from a fresh application object
    struct Case {
        TLMDUserButtonStyle style;
        TLMDButtonState state;
        // Matters only to some styles in the table: ubsFlat has no edges at rest and gains a thin
        // raised edge when hot, and ubsWin40Ext changes its thin edge for the two-line one.
        bool hot;
        // The flags change the edges rather than the style. LMD_FACE_WIN40SPB leaves the raised
        // face as it is but gives the pressed one a lowered edge instead of a closed black frame,
        // and LMD_FACE_SUNKENEDGE added to it swaps the two dark tones of that edge.
        unsigned flags;
        // Usually 3 pixels in from each side, {3, 3, 7, 5} for a 10 x 8 face, and one further
        // right and down when pressed or in the option-set state. Thicker faces can use up the
        // height: ubsWin31 at rest gives {4, 4, 6, 4}, which is empty, and no error is reported.
        TRect content;
        // In the option-set state ubsWin40 shows a checker of white on the pixels whose x + y is
        // even, here starting at (2, 2), while the hot ubsFlat face stays plain. With
        // LMD_FACE_ACTIVE no dotted frame appears, because the content rectangle has no height at
        // this size.
        const char* pixels;
    };
    // Faces of 10 x 8 on red (the explorer styles leave the background alone).
    const Case cases[] = {
        {ubsWin31,
         bsUp,
         false,
         0,
         {4, 4, 6, 4},
         "DDDDDDDDDD\n"
         "DWWWWWWWSD\n"
         "DWWWWWWSSD\n"
         "DWW....SSD\n"
         "DWW....SSD\n"
         "DWSSSSSSSD\n"
         "DSSSSSSSSD\n"
         "DDDDDDDDDD\n"},
        {ubsWin31,
         bsDown,
         false,
         LMD_FACE_WIN31CORNERS,
         {5, 5, 7, 5},
         ".DDDDDDDD.\n"
         "DDDDDDDDDD\n"
         "DD.......D\n"
         "DD.......D\n"
         "DD.......D\n"
         "DD.......D\n"
         "DD.......D\n"
         ".DDDDDDDD.\n"},
        {ubsWin40,
         bsUp,
         false,
         0,
         {3, 3, 7, 5},
         "WWWWWWWWWD\n"
         "W.......SD\n"
         "W.......SD\n"
         "W.......SD\n"
         "W.......SD\n"
         "W.......SD\n"
         "WSSSSSSSSD\n"
         "DDDDDDDDDD\n"},
        {ubsWin40,
         bsDown,
         false,
         0,
         {4, 4, 8, 6},
         "KKKKKKKKKK\n"
         "KSSSSSSSSK\n"
         "KS......SK\n"
         "KS......SK\n"
         "KS......SK\n"
         "KS......SK\n"
         "KSSSSSSSSK\n"
         "KKKKKKKKKK\n"},
        {ubsWin40,
         bsUp,
         false,
         LMD_FACE_WIN40SPB,
         {3, 3, 7, 5},
         "WWWWWWWWWD\n"
         "W.......SD\n"
         "W.......SD\n"
         "W.......SD\n"
         "W.......SD\n"
         "W.......SD\n"
         "WSSSSSSSSD\n"
         "DDDDDDDDDD\n"},
        {ubsWin40,
         bsDown,
         false,
         LMD_FACE_WIN40SPB,
         {4, 4, 8, 6},
         "DDDDDDDDDW\n"
         "DSSSSSSS.W\n"
         "DS.......W\n"
         "DS.......W\n"
         "DS.......W\n"
         "DS.......W\n"
         "D........W\n"
         "WWWWWWWWWW\n"},
        {ubsWin40,
         bsDown,
         false,
         LMD_FACE_WIN40SPB | LMD_FACE_SUNKENEDGE,
         {4, 4, 8, 6},
         "SSSSSSSSSW\n"
         "SDDDDDDD.W\n"
         "SD.......W\n"
         "SD.......W\n"
         "SD.......W\n"
         "SD.......W\n"
         "S........W\n"
         "WWWWWWWWWW\n"},
        {ubsDelphi,
         bsUp,
         false,
         0,
         {3, 3, 7, 5},
         "KKKKKKKKKK\n"
         "KWWWWWWWSK\n"
         "KW......SK\n"
         "KW......SK\n"
         "KW......SK\n"
         "KW......SK\n"
         "KSSSSSSSSK\n"
         "KKKKKKKKKK\n"},
        {ubsDelphi,
         bsDown,
         false,
         0,
         {4, 4, 8, 6},
         "KKKKKKKKKK\n"
         "KSSSSSSSSK\n"
         "KS.......K\n"
         "KS.......K\n"
         "KS.......K\n"
         "KS.......K\n"
         "KS.......K\n"
         "KKKKKKKKKK\n"},
        {ubsFlat,
         bsUp,
         false,
         0,
         {3, 3, 7, 5},
         "..........\n"
         "..........\n"
         "..........\n"
         "..........\n"
         "..........\n"
         "..........\n"
         "..........\n"
         "..........\n"},
        {ubsFlat,
         bsUp,
         true,
         0,
         {3, 3, 7, 5},
         "WWWWWWWWWS\n"
         "W........S\n"
         "W........S\n"
         "W........S\n"
         "W........S\n"
         "W........S\n"
         "W........S\n"
         "SSSSSSSSSS\n"},
        {ubsFlat,
         bsDown,
         false,
         0,
         {4, 4, 8, 6},
         "SSSSSSSSSW\n"
         "S........W\n"
         "S........W\n"
         "S........W\n"
         "S........W\n"
         "S........W\n"
         "S........W\n"
         "WWWWWWWWWW\n"},
        {ubsNavigator,
         bsMouseOver,
         true,
         0,
         {3, 3, 7, 5},
         "KKKKKKKKKK\n"
         "KWWWWWWWSK\n"
         "KW......SK\n"
         "KW......SK\n"
         "KW......SK\n"
         "KW......SK\n"
         "KSSSSSSSSK\n"
         "KKKKKKKKKK\n"},
        {ubsNavigator,
         bsDown,
         false,
         0,
         {4, 4, 8, 6},
         "KKKKKKKKKK\n"
         "KSSSSSSSWK\n"
         "KS......WK\n"
         "KS......WK\n"
         "KS......WK\n"
         "KS......WK\n"
         "KWWWWWWWWK\n"
         "KKKKKKKKKK\n"},
        {ubsExplorer,
         bsUp,
         false,
         0,
         {3, 3, 7, 5},
         "rrrrrrrrrr\n"
         "rrrrrrrrrr\n"
         "rrrrrrrrrr\n"
         "rrrrrrrrrr\n"
         "rrrrrrrrrr\n"
         "rrrrrrrrrr\n"
         "rrrrrrrrrr\n"
         "rrrrrrrrrr\n"},
        {ubsCombo,
         bsUp,
         false,
         0,
         {3, 3, 7, 5},
         ".........K\n"
         ".WWWWWWWSK\n"
         ".W......SK\n"
         ".W......SK\n"
         ".W......SK\n"
         ".W......SK\n"
         ".SSSSSSSSK\n"
         "KKKKKKKKKK\n"},
        {ubsCombo,
         bsDown,
         false,
         0,
         {4, 4, 8, 6},
         "SSSSSSSSSS\n"
         "S........S\n"
         "S........S\n"
         "S........S\n"
         "S........S\n"
         "S........S\n"
         "S........S\n"
         "SSSSSSSSSS\n"},
        {ubsWin40Ext,
         bsUp,
         false,
         0,
         {3, 3, 7, 5},
         "WWWWWWWWWS\n"
         "W........S\n"
         "W........S\n"
         "W........S\n"
         "W........S\n"
         "W........S\n"
         "W........S\n"
         "SSSSSSSSSS\n"},
        {ubsWin40Ext,
         bsUp,
         true,
         0,
         {3, 3, 7, 5},
         "WWWWWWWWWD\n"
         "W.......SD\n"
         "W.......SD\n"
         "W.......SD\n"
         "W.......SD\n"
         "W.......SD\n"
         "WSSSSSSSSD\n"
         "DDDDDDDDDD\n"},
        {ubsWin40Ext,
         bsDown,
         false,
         0,
         {4, 4, 8, 6},
         "SSSSSSSSSW\n"
         "SDDDDDDD.W\n"
         "SD.......W\n"
         "SD.......W\n"
         "SD.......W\n"
         "SD.......W\n"
         "S........W\n"
         "WWWWWWWWWW\n"},
        {ubsWin40,
         bsOptionSet,
         false,
         0,
         {4, 4, 8, 6},
         "KKKKKKKKKK\n"
         "KSSSSSSSSK\n"
         "KSW.W.W.SK\n"
         "KS.W.W.WSK\n"
         "KSW.W.W.SK\n"
         "KS.W.W.WSK\n"
         "KSSSSSSSSK\n"
         "KKKKKKKKKK\n"},
        {ubsFlat,
         bsOptionSet,
         true,
         0,
         {4, 4, 8, 6},
         "SSSSSSSSSW\n"
         "S........W\n"
         "S........W\n"
         "S........W\n"
         "S........W\n"
         "S........W\n"
         "S........W\n"
         "WWWWWWWWWW\n"},
        {ubsWin40,
         bsUp,
         false,
         LMD_FACE_ACTIVE,
         {4, 4, 6, 4},
         "DDDDDDDDDD\n"
         "DWWWWWWWDD\n"
         "DW.....SDD\n"
         "DW.....SDD\n"
         "DW.....SDD\n"
         "DWSSSSSSDD\n"
         "DDDDDDDDDD\n"
         "DDDDDDDDDD\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "style " << c.style << " state " << c.state << " hot " << c.hot << " flags " << c.flags);
        Paper p(10, 8, clRed);
        TRect r = p.all();
        // The result is true even for the ubsExplorer face that leaves the paper untouched, so it
        // does not tell whether anything was painted.
        EXPECT_TRUE(LMDDrawBtnFace(p.c(), c.hot, r, c.style, c.state, c.flags, clBtnFace));
        EXPECT_EQ(r, c.content);
        EXPECT_PIXELS(p.pixels(), p.all(), CLASSIC_LEGEND, c.pixels);
    }
}

// Pressing must move the contents without resizing them, otherwise a caption would be laid out
// anew on each click. In the table above these styles go from {3, 3, 7, 5} to {4, 4, 8, 6}. Only
// the rectangles are compared, so both faces can share one paper.
TEST(LMDDrawBtnFace, PressedContentMovesByOnePixel) {
    for (TLMDUserButtonStyle style : {ubsDelphi, ubsWin40, ubsFlat, ubsWin40Ext}) {
        Paper p(40, 20);
        TRect up = p.all(), down = p.all();
        LMDDrawBtnFace(p.c(), false, up, style, bsUp, 0, clBtnFace);
        LMDDrawBtnFace(p.c(), false, down, style, bsDown, 0, clBtnFace);
        OffsetRect(up, 1, 1);
        EXPECT_EQ(down, up) << style;
    }
}

// Uses a larger face than the table above, because there the active face leaves a content
// rectangle without height and no focus frame can be seen.
TEST(LMDDrawBtnFace, ActiveFaceHasAFocusRectangleInside) {
    Paper p(20, 14);
    TRect r = p.all();
    LMDDrawBtnFace(p.c(), false, r, ubsWin40, bsUp, LMD_FACE_ACTIVE, clBtnFace);
    // The content rectangle (1,1,19,13) less 3: a dotted frame on (4,4,16,10), every other pixel inverted.
    EXPECT_EQ(r, (TRect{4, 4, 16, 10}));
    // Looks at rows 3 and 4 only, starting at column 3. Row 3 must be plain face, and in row 4 the
    // inverted pixels, shown as question marks, sit at columns 4, 6 and so on up to 14. The frame
    // thus starts exactly on the left edge of the content rectangle and stays inside its right
    // edge at 16.
    EXPECT_PIXELS(p.pixels(), Rect(3, 3, 17, 5), CLASSIC_LEGEND, "..............\n.?.?.?.?.?.?..\n");
}

// The false result does not mean that nothing was drawn: ubsOffice fills its face and still
// returns false. The content rectangle is set in every case, even for ubsOfficeTransp at rest, and
// follows the same 3-pixel inset and pressed offset as the classic faces.
TEST(LMDDrawBtnFaceExt, OfficeFacesFillWithTheirBluesAndReturnFalse) {
    struct Case {
        TLMDUserButtonStyle style;
        TLMDButtonState state;
        bool hot;
        // A TColor holds blue in the high byte and red in the low one, so 0xF7DFD6 is red D6,
        // green DF, blue F7, a pale blue.
        TColor fill; // clNone: nothing drawn
        bool framed; // the dark blue frame
        TRect content;
    };
    const TColor face = clBtnFace;
    const Case cases[] = {
        {ubsOffice, bsUp, false, face, false, {3, 3, 7, 5}},
        {ubsOfficeTransp, bsUp, false, clNone, false, {3, 3, 7, 5}},
        {ubsOffice, bsDown, false, 0xF7DFD6, true, {4, 4, 8, 6}},
        {ubsOffice, bsUp, true, 0xEFD3C6, true, {3, 3, 7, 5}},
        {ubsOfficeTransp, bsOptionSet, true, 0xE0A88D, true, {4, 4, 8, 6}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.style << " " << c.state << " " << c.hot);
        Paper p(10, 8, clRed);
        TRect r = p.all();
        EXPECT_FALSE(LMDDrawBtnFaceExt(nullptr, p.c(), c.hot, r, c.style, c.state, 0, face));
        EXPECT_EQ(r, c.content);
        // The corner pixel belongs to the frame if there is one and to the fill otherwise. The
        // pixel (5, 4) lies inside both possible content rectangles, so it shows the fill in every
        // case.
        EXPECT_EQ(p.at(0, 0), ColorToRGB(c.fill == clNone ? clRed : c.framed ? TColor(0xC66931) : face));
        EXPECT_EQ(p.at(5, 4), ColorToRGB(c.fill == clNone ? clRed : c.fill));
    }
}

// With LMD_FACE_THEMED the extended routine must give the same pixels and the same content
// rectangle as LMDDrawBtnFace without flags. It returns true here, unlike for the office styles.
TEST(LMDDrawBtnFaceExt, ThemedFacesAreDrawnInTheClassicLook) {
    Paper themed(10, 8), classic(10, 8);
    TRect a = themed.all(), b = classic.all();
    EXPECT_TRUE(LMDDrawBtnFaceExt(nullptr, themed.c(), false, a, ubsWin40, bsDown, LMD_FACE_THEMED, clBtnFace));
    LMDDrawBtnFace(classic.c(), false, b, ubsWin40, bsDown, 0, clBtnFace);
    EXPECT_EQ(a, b);
    EXPECT_EQ(Grid(themed), Grid(classic));
}
