// DrawEdge in every edge kind and flag combination the library uses, DrawFocusRect, DrawFrameControl.
#include "platform/gdi/Draw.h"
#include "platform/gdi/testing/Png.h"
#include "GdiTestSupport.h"

#include <gtest/gtest.h>

namespace gdi {
namespace {

using test::Surface;

// 3D light and face share a colour in the classic table.
const testing::Legend k3D{{clRed, '.'},       {clBtnHighlight, 'W'}, {clBtnFace, 'f'},
                          {clBtnShadow, 'S'}, {cl3DDkShadow, 'D'},   {clBlack, 'K'}};

// The pictures pin down which ring gets which colour and who owns the corners: with BF_RECT the
// right and bottom sides take the corners they share with the left and top. Raised gives "ffffD"
// on the first row and "DDDDD" on the last.
TEST(DrawEdge, EdgeKindsAndFlags) {
    struct Case {
        UINT edge, flags;
        const char* picture;
        TRect adjusted;
    } cases[] = {
        {EDGE_RAISED, BF_RECT, "ffffD\nfWWSD\nfSSSD\nDDDDD\n", {0, 0, 5, 4}},
        {EDGE_SUNKEN, BF_RECT | BF_ADJUST, "SSSSW\nSDDfW\nSfffW\nWWWWW\n", {2, 2, 3, 2}},
        {EDGE_ETCHED, BF_RECT, "SSSSW\nSWWSW\nSSSSW\nWWWWW\n", {0, 0, 5, 4}},
        {EDGE_BUMP, BF_RECT, "ffffD\nfDDfD\nffffD\nDDDDD\n", {0, 0, 5, 4}},
        {BDR_RAISEDINNER, BF_RECT | BF_MIDDLE | BF_ADJUST, "WWWWS\nWfffS\nWfffS\nSSSSS\n", {1, 1, 4, 3}},
        {BDR_SUNKENOUTER, BF_RECT, "SSSSW\nS...W\nS...W\nWWWWW\n", {0, 0, 5, 4}},
        {EDGE_RAISED, BF_RECT | BF_SOFT, "WWWWD\nWffSD\nWSSSD\nDDDDD\n", {0, 0, 5, 4}},
        {EDGE_SUNKEN, BF_RECT | BF_SOFT, "DDDDW\nDSSfW\nDfffW\nWWWWW\n", {0, 0, 5, 4}},
        {BDR_SUNKENOUTER, BF_TOPLEFT | BF_ADJUST, "SSSSS\nS....\nS....\nS....\n", {1, 1, 5, 4}},
        {EDGE_SUNKEN, BF_BOTTOMRIGHT | BF_ADJUST, "...fW\n...fW\nffffW\nWWWWW\n", {0, 0, 3, 2}},
        {EDGE_SUNKEN, BF_LEFT | BF_RIGHT, "SD.fW\nSD.fW\nSD.fW\nSD.fW\n", {0, 0, 5, 4}},
        {EDGE_SUNKEN, BF_RECT | BF_FLAT, "SSSSS\nSfffS\nSfffS\nSSSSS\n", {0, 0, 5, 4}},
        {EDGE_RAISED, BF_RECT | BF_MONO, "KKKKK\nKWWWK\nKWWWK\nKKKKK\n", {0, 0, 5, 4}},
        {BDR_RAISEDOUTER, BF_RECT, "ffffD\nf...D\nf...D\nDDDDD\n", {0, 0, 5, 4}},
        {BDR_SUNKENINNER, BF_RECT | BF_ADJUST, "DDDDf\nD...f\nD...f\nfffff\n", {1, 1, 4, 3}},
        {EDGE_RAISED, BF_TOP | BF_RIGHT | BF_ADJUST, "ffffD\nWWWSD\n...SD\n...SD\n", {0, 2, 3, 4}},
        {EDGE_SUNKEN, BF_BOTTOM, ".....\n.....\nfffff\nWWWWW\n", {0, 0, 5, 4}},
        {EDGE_RAISED, BF_LEFT | BF_ADJUST, "fW...\nfW...\nfW...\nfW...\n", {2, 0, 5, 4}},
    };
    for (const auto& c : cases) {
        // The red ground stands for "not painted" and prints as a dot. It shows that an edge
        // without BF_MIDDLE leaves the inside alone and that sides missing from the flags are not
        // drawn.
        Surface s(5, 4, 24, RGB(255, 0, 0));
        TRect r{0, 0, 5, 4};
        EXPECT_TRUE(DrawEdge(s, &r, c.edge, c.flags));
        EXPECT_PIXELS(s.bmp(), Rect(0, 0, 5, 4), (k3D), c.picture)
            << "edge " << c.edge << " flags " << std::hex << c.flags;
        // With BF_ADJUST the rectangle shrinks by the edge's thickness on the drawn sides, and
        // without it stays as passed. Two rings on all sides take {0, 0, 5, 4} to {2, 2, 3, 2},
        // which has no height left; top and right alone give {0, 2, 3, 4}.
        EXPECT_EQ(r, c.adjusted) << "edge " << c.edge << " flags " << std::hex << c.flags;
    }
}

// Four rows leave no inside between two double edges, so this size adds a 2 x 1 middle. It is
// filled with the face colour, which is also the inner ring's lower right colour, so the two run
// together as "fff" in the third row.
TEST(DrawEdge, BumpWithMiddleAndAdjustOnALargerRectangle) {
    Surface s(6, 5, 24, RGB(255, 0, 0));
    TRect r{0, 0, 6, 5};
    EXPECT_TRUE(DrawEdge(s, &r, EDGE_BUMP, BF_RECT | BF_MIDDLE | BF_ADJUST));
    EXPECT_PIXELS(s.bmp(), Rect(0, 0, 6, 5), (k3D),
                  "fffffD\n"
                  "fDDDfD\n"
                  "fDfffD\n"
                  "fffffD\n"
                  "DDDDDD\n");
    EXPECT_EQ(r, Rect(2, 2, 4, 3));
}

TEST(DrawFocusRect, InvertsEveryOtherFramePixelAndASecondCallRestores) {
    Surface s(6, 4);
    // A frame pixel is inverted when x + y is even: (0,0), (5,1), (0,2) and (1,3) are, (1,0) is
    // not. Corners belong to two sides but must be inverted once, or they would cancel out.
    DrawFocusRect(s, {0, 0, 6, 4});
    EXPECT_PIXELS(s.bmp(), Rect(0, 0, 6, 4), ({{clBlack, 'X'}, {clWhite, '.'}}),
                  "X.X.X.\n"
                  ".....X\n"
                  "X.....\n"
                  ".X.X.X\n");
    // Inversion undoes itself, so the same call erases the rectangle without the caller saving
    // what was beneath. This holds only if both calls pick the same pixels.
    DrawFocusRect(s, {0, 0, 6, 4});
    EXPECT_PIXELS(s.bmp(), Rect(0, 0, 6, 4), ({{clBlack, 'X'}, {clWhite, '.'}}),
                  "......\n"
                  "......\n"
                  "......\n"
                  "......\n");

    // A rectangle one pixel wide is all frame.
    DrawFocusRect(s, {1, 0, 2, 4});
    // The dots follow surface coordinates and not the rectangle's own corner: in column 1, rows 1
    // and 3 are inverted. Counting from the corner would have picked rows 0 and 2.
    EXPECT_PIXELS(s.bmp(), Rect(0, 0, 3, 4), ({{clBlack, 'X'}, {clWhite, '.'}}),
                  "...\n"
                  ".X.\n"
                  "...\n"
                  ".X.\n");
}

const testing::Legend kControls{{clBtnHighlight, 'W'}, {clBtnFace, 'f'}, {clBtnShadow, 'S'},
                                {cl3DDkShadow, 'D'},   {clBlack, 'K'},   {clRed, '.'}};

TEST(DrawFrameControl, CheckBoxStates) {
    struct Case {
        UINT state;
        const char* picture;
        // clang-format off
    } cases[] = {
        {DFCS_BUTTONCHECK | DFCS_CHECKED,
         "SSSSSSSSSSSSW\n"
         "SDDDDDDDDDDfW\n"
         "SDWWWWWWWWWfW\n"
         "SDWWWWWWWKWfW\n"
         "SDWWWWWWKKWfW\n"
         "SDWKWWWKKKWfW\n"
         "SDWKKWKKKWWfW\n"
         "SDWKKKKKWWWfW\n"
         "SDWWKKKWWWWfW\n"
         "SDWWWKWWWWWfW\n"
         "SDWWWWWWWWWfW\n"
         "SfffffffffffW\n"
         "WWWWWWWWWWWWW\n"},
        {DFCS_BUTTONCHECK | DFCS_INACTIVE | DFCS_FLAT,
         "SSSSSSSSSSSSS\n"
         "SfffffffffffS\n"
         "SfffffffffffS\n"
         "SfffffffffffS\n"
         "SfffffffffffS\n"
         "SfffffffffffS\n"
         "SfffffffffffS\n"
         "SfffffffffffS\n"
         "SfffffffffffS\n"
         "SfffffffffffS\n"
         "SfffffffffffS\n"
         "SfffffffffffS\n"
         "SSSSSSSSSSSSS\n"},
    };
    // clang-format on
    for (const auto& c : cases) {
        // The double sunken edge leaves a 9 x 9 field from (2,2). The tick spans columns 3 to 9
        // and is three pixels tall in each of them. The flat inactive box has a single shadow ring
        // and a face-coloured field instead of white.
        Surface s(13, 13, 24, RGB(255, 0, 0));
        TRect r{0, 0, 13, 13};
        EXPECT_TRUE(DrawFrameControl(s, &r, DFC_BUTTON, c.state));
        EXPECT_PIXELS(s.bmp(), Rect(0, 0, 13, 13), (kControls), c.picture) << std::hex << c.state;
    }
}

// The expected edges are those of DrawEdge with BF_SOFT, raised when up and sunken when pushed,
// over a face-coloured middle. No dot appears in the pictures, so the button must paint its whole
// rectangle.
TEST(DrawFrameControl, PushButtonRaisedAndPushed) {
    struct Case {
        UINT state;
        const char* picture;
    } cases[] = {
        {DFCS_BUTTONPUSH, "WWWWWD\nWfffSD\nWfffSD\nWSSSSD\nDDDDDD\n"},
        {DFCS_BUTTONPUSH | DFCS_PUSHED, "DDDDDW\nDSSSfW\nDSfffW\nDffffW\nWWWWWW\n"},
    };
    for (const auto& c : cases) {
        Surface s(6, 5, 24, RGB(255, 0, 0));
        TRect r{0, 0, 6, 5};
        EXPECT_TRUE(DrawFrameControl(s, &r, DFC_BUTTON, c.state | DFCS_ADJUSTRECT));
        EXPECT_PIXELS(s.bmp(), Rect(0, 0, 6, 5), (kControls), c.picture) << std::hex << c.state;
        // Both states report the same inside, 6 x 5 less two pixels per side, so a caller can
        // place content without knowing whether the button is down.
        EXPECT_EQ(r, Rect(2, 2, 4, 3));
    }
}

TEST(DrawFrameControl, ScrollArrowPointsTheRightWayAndMovesWhenPushed) {
    // Lists the count of pure black pixels per row and drops rows without any. The result
    // describes the arrow's shape from top to bottom whatever its position; the button's edge must
    // not use pure black, or its rows would appear too.
    auto inkRows = [](const Bitmap& b) {
        std::vector<int> widths;
        for (int y = 0; y < b.Height(); ++y) {
            int n = 0;
            for (int x = 0; x < b.Width(); ++x) n += b.GetPixel(x, y) == 0;
            if (n) widths.push_back(n);
        }
        return widths;
    };
    Surface up(16, 16), down(16, 16), pushed(16, 16);
    // One rectangle serves three calls because none of them passes DFCS_ADJUSTRECT, the flag that
    // asks for it to be shrunk.
    TRect r{0, 0, 16, 16};
    DrawFrameControl(up, &r, DFC_SCROLL, DFCS_SCROLLUP);
    DrawFrameControl(down, &r, DFC_SCROLL, DFCS_SCROLLDOWN);
    DrawFrameControl(pushed, &r, DFC_SCROLL, DFCS_SCROLLDOWN | DFCS_PUSHED);
    // Widths growing from 1 to 7 mean the tip is on top; the down arrow gives the reverse.
    EXPECT_EQ(inkRows(up.bmp()), (std::vector<int>{1, 3, 5, 7}));
    EXPECT_EQ(inkRows(down.bmp()), (std::vector<int>{7, 5, 3, 1}));
    // The pushed arrow sits one pixel right and down.
    for (int y = 0; y < 15; ++y)
        for (int x = 0; x < 15; ++x)
            if (down.bmp().GetPixel(x, y) == 0) {
                // Only arrow pixels are compared, since the edges of the two states differ. The
                // loops stop at 14 so that the shifted position stays inside the 16 x 16 surface.
                EXPECT_EQ(pushed.bmp().GetPixel(x + 1, y + 1), 0u) << x << "," << y;
            }
}

TEST(DrawFrameControl, SizeGripAndRadioButtonAndUnknownKinds) {
    Surface grip(6, 6, 24, RGB(255, 0, 0));
    TRect r{0, 0, 6, 6};
    DrawFrameControl(grip, &r, DFC_SCROLL, DFCS_SCROLLSIZEGRIP);
    // The grip is made of diagonals. Pixels with x + y of 7 or 8 are shadow, 9 is highlight, and
    // the rest is face colour, so the light line lies to the lower right of the dark one.
    EXPECT_PIXELS(grip.bmp(), Rect(0, 0, 6, 6), (kControls),
                  "ffffff\n"
                  "ffffff\n"
                  "fffffS\n"
                  "ffffSS\n"
                  "fffSSW\n"
                  "ffSSWf\n");

    Surface radio(12, 12, 24, RGB(255, 0, 0));
    TRect rr{0, 0, 12, 12};
    DrawFrameControl(radio, &rr, DFC_BUTTON, DFCS_BUTTONRADIO | DFCS_CHECKED);
    EXPECT_EQ(radio.bmp().GetPixel(0, 0), RGB(255, 0, 0)); // corners stay outside the circle
    EXPECT_EQ(radio.bmp().GetPixel(5, 5), 0u);             // the dot
    // Shadow at the top and highlight at the bottom make the circle look sunken, like the check
    // box.
    EXPECT_EQ(radio.bmp().GetPixel(5, 0), ColorToRGB(clBtnShadow));
    EXPECT_EQ(radio.bmp().GetPixel(5, 11), ColorToRGB(clBtnHighlight));

    // An unknown kind and an unknown state of a known kind must both report failure through the
    // return value, not by an exception.
    EXPECT_FALSE(DrawFrameControl(radio, &rr, 99, 0));
    EXPECT_FALSE(DrawFrameControl(radio, &rr, DFC_SCROLL, 0x7));
}

// Here the dot is the face colour and red prints as "r", the other way round from the legends
// above. Caption glyphs stand out better on a dotted face, and an unpainted pixel would show as
// "r".
const testing::Legend kCaption{{clBtnHighlight, 'W'}, {clBtnFace, '.'}, {clBtnShadow, 'S'},
                               {cl3DDkShadow, 'D'},   {clBlack, 'K'},   {clRed, 'r'}};

// The standard 16 x 14 caption buttons: raised (sunken when pushed) with an 8 x 7 glyph box two pixels in from the
// edge, moved one pixel when pushed; a disabled glyph is grey over a light copy one pixel lower right.
TEST(DrawFrameControl, CaptionButtons) {
    // The close glyph fills columns 4 to 11 and rows 3 to 9, and moves to columns 5 to 12 and rows
    // 4 to 10 when pushed. In the inactive picture grey wins where it meets the light copy: (4,3)
    // would put light on (5,4), but that pixel is grey, while (11,3) does leave light on (12,4).
    struct Case {
        UINT state;
        const char* picture;
        // clang-format off
    } cases[] = {
        {DFCS_CAPTIONCLOSE,
         "WWWWWWWWWWWWWWWD\n"
         "W.............SD\n"
         "W.............SD\n"
         "W...KK....KK..SD\n"
         "W....KK..KK...SD\n"
         "W.....KKKK....SD\n"
         "W......KK.....SD\n"
         "W.....KKKK....SD\n"
         "W....KK..KK...SD\n"
         "W...KK....KK..SD\n"
         "W.............SD\n"
         "W.............SD\n"
         "WSSSSSSSSSSSSSSD\n"
         "DDDDDDDDDDDDDDDD\n"},
        {DFCS_CAPTIONMIN,
         "WWWWWWWWWWWWWWWD\n"
         "W.............SD\n"
         "W.............SD\n"
         "W.............SD\n"
         "W.............SD\n"
         "W.............SD\n"
         "W.............SD\n"
         "W.............SD\n"
         "W...KKKKKK....SD\n"
         "W...KKKKKK....SD\n"
         "W.............SD\n"
         "W.............SD\n"
         "WSSSSSSSSSSSSSSD\n"
         "DDDDDDDDDDDDDDDD\n"},
        {DFCS_CAPTIONMAX,
         "WWWWWWWWWWWWWWWD\n"
         "W.............SD\n"
         "W..KKKKKKKKK..SD\n"
         "W..KKKKKKKKK..SD\n"
         "W..K.......K..SD\n"
         "W..K.......K..SD\n"
         "W..K.......K..SD\n"
         "W..K.......K..SD\n"
         "W..K.......K..SD\n"
         "W..KKKKKKKKK..SD\n"
         "W.............SD\n"
         "W.............SD\n"
         "WSSSSSSSSSSSSSSD\n"
         "DDDDDDDDDDDDDDDD\n"},
        {DFCS_CAPTIONRESTORE,
         "WWWWWWWWWWWWWWWD\n"
         "W.............SD\n"
         "W.....KKKKKK..SD\n"
         "W.....KKKKKK..SD\n"
         "W..KKKKKK..K..SD\n"
         "W..KKKKKK..K..SD\n"
         "W..K....K..K..SD\n"
         "W..K....KKKK..SD\n"
         "W..K....K.....SD\n"
         "W..KKKKKK.....SD\n"
         "W.............SD\n"
         "W.............SD\n"
         "WSSSSSSSSSSSSSSD\n"
         "DDDDDDDDDDDDDDDD\n"},
        {DFCS_CAPTIONHELP,
         "WWWWWWWWWWWWWWWD\n"
         "W.............SD\n"
         "W.............SD\n"
         "W.....KKK.....SD\n"
         "W....K...K....SD\n"
         "W........K....SD\n"
         "W.......K.....SD\n"
         "W......K......SD\n"
         "W.............SD\n"
         "W......K......SD\n"
         "W.............SD\n"
         "W.............SD\n"
         "WSSSSSSSSSSSSSSD\n"
         "DDDDDDDDDDDDDDDD\n"},
        {DFCS_CAPTIONCLOSE | DFCS_PUSHED,
         "DDDDDDDDDDDDDDDW\n"
         "DSSSSSSSSSSSSS.W\n"
         "DS.............W\n"
         "DS.............W\n"
         "DS...KK....KK..W\n"
         "DS....KK..KK...W\n"
         "DS.....KKKK....W\n"
         "DS......KK.....W\n"
         "DS.....KKKK....W\n"
         "DS....KK..KK...W\n"
         "DS...KK....KK..W\n"
         "DS.............W\n"
         "D..............W\n"
         "WWWWWWWWWWWWWWWW\n"},
        {DFCS_CAPTIONCLOSE | DFCS_INACTIVE,
         "WWWWWWWWWWWWWWWD\n"
         "W.............SD\n"
         "W.............SD\n"
         "W...SS....SS..SD\n"
         "W....SS..SSWW.SD\n"
         "W.....SSSSWW..SD\n"
         "W......SSWW...SD\n"
         "W.....SSSS....SD\n"
         "W....SSWWSS...SD\n"
         "W...SSWW..SS..SD\n"
         "W....WW....WW.SD\n"
         "W.............SD\n"
         "WSSSSSSSSSSSSSSD\n"
         "DDDDDDDDDDDDDDDD\n"},
    };
    // clang-format on
    Surface strip(17 * 7, 14, 24, RGB(255, 0, 0));
    int at = 0;
    for (const auto& c : cases) {
        Surface s(16, 14, 24, RGB(255, 0, 0));
        TRect r{0, 0, 16, 14};
        EXPECT_TRUE(DrawFrameControl(s, &r, DFC_CAPTION, c.state | DFCS_ADJUSTRECT));
        EXPECT_PIXELS(s.bmp(), Rect(0, 0, 16, 14), (kCaption), c.picture) << std::hex << c.state;
        // Pushed or not, the reported inside stays the same; the glyph's shift does not move it.
        EXPECT_EQ(r, Rect(2, 2, 14, 12)) << "the inside of the edge";
        BitBlt(strip, at, 0, 16, 14, s, 0, 0, SRCCOPY);
        // The step is one more than the button's width, which leaves a red column between
        // neighbours. Seven steps fill the 119-pixel strip.
        at += 17;
    }
    // The strip is a picture to look at; no expectation in this test reads it.
    testing::SaveTestPng(strip.bmp(), "caption_buttons");

    // The small buttons of a tool window's caption keep the glyph inside the edge.
    Surface small(10, 10, 24, RGB(255, 0, 0));
    TRect r{0, 0, 10, 10};
    // The cross shrinks to 6 x 5, columns 2 to 7 and rows 2 to 6. At its full 8 x 7 size it would
    // run over the shadow in column 8.
    DrawFrameControl(small, &r, DFC_CAPTION, DFCS_CAPTIONCLOSE);
    EXPECT_PIXELS(small.bmp(), Rect(0, 0, 10, 10), (kCaption),
                  "WWWWWWWWWD\n"
                  "W.......SD\n"
                  "W.KK..KKSD\n"
                  "W..KKKK.SD\n"
                  "W...KK..SD\n"
                  "W..KKKK.SD\n"
                  "W.KK..KKSD\n"
                  "W.......SD\n"
                  "WSSSSSSSSD\n"
                  "DDDDDDDDDD\n");
    // The five caption pictures use states 0 to 4, so 5 is the first value without one.
    EXPECT_FALSE(DrawFrameControl(small, &r, DFC_CAPTION, 0x5));
}

// Menu pictures are masks, black on white, for the menu code to colour: the check mark, the bullet and the
// sub-menu arrows, centred in the rectangle.
TEST(DrawFrameControl, MenuPicturesAreBlackOnWhiteMasks) {
    // The tick has the same shape as the one in the check box. DFCS_MENUARROWRIGHT gives the arrow
    // whose tip points left, with its widest column on the right; plain DFCS_MENUARROW points
    // right.
    struct Case {
        UINT state;
        const char* picture;
        // clang-format off
    } cases[] = {
        {DFCS_MENUCHECK,
         ".........\n"
         ".......K.\n"
         "......KK.\n"
         ".K...KKK.\n"
         ".KK.KKK..\n"
         ".KKKKK...\n"
         "..KKK....\n"
         "...K.....\n"
         ".........\n"},
        {DFCS_MENUBULLET,
         ".........\n"
         ".........\n"
         ".........\n"
         "...KKK...\n"
         "...KKK...\n"
         "...KKK...\n"
         ".........\n"
         ".........\n"
         ".........\n"},
        {DFCS_MENUARROW,
         ".........\n"
         ".........\n"
         "...K.....\n"
         "...KK....\n"
         "...KKK...\n"
         "...KK....\n"
         "...K.....\n"
         ".........\n"
         ".........\n"},
        {DFCS_MENUARROWRIGHT,
         ".........\n"
         ".........\n"
         ".....K...\n"
         "....KK...\n"
         "...KKK...\n"
         "....KK...\n"
         ".....K...\n"
         ".........\n"
         ".........\n"},
    };
    // clang-format on
    for (const auto& c : cases) {
        Surface s(9, 9, 24, RGB(255, 0, 0));
        TRect r{0, 0, 9, 9};
        EXPECT_TRUE(DrawFrameControl(s, &r, DFC_MENU, c.state));
        // Red is in the legend so that a pixel left unpainted shows as "r". Menu code that treats
        // the picture as a mask needs the full rectangle in black or white.
        EXPECT_PIXELS(s.bmp(), Rect(0, 0, 9, 9), ({{clWhite, '.'}, {clBlack, 'K'}, {clRed, 'r'}}), c.picture)
            << std::hex << c.state;
    }
    Surface s(9, 9, 24, RGB(255, 0, 0));
    TRect r{0, 0, 9, 9};
    // The value 3 combines the check and bullet bits, and the call must refuse it instead of
    // choosing one of them.
    EXPECT_FALSE(DrawFrameControl(s, &r, DFC_MENU, 0x3));
}

} // namespace
} // namespace gdi
