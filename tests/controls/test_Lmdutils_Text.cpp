// Captions with their 3D effects on the fixed-metric test font (a visible character fills columns 1-4 and rows 2-9
// of its 6 x 13 cell), measuring and rotated positions, alignment, and the glyph-text-arrow layout.
#include "LibraryDrawing.h"
#include "controls/LMD3DCaption.h"
#include "controls/LMDButtonLayout.h"
#include "controls/LMDFXCaption.h"
#include "controls/LMDGlyphTextLayout.h"
#include "controls/Lmdutils.h"
#include "platform/gdi/Draw.h"

#include <gtest/gtest.h>

using namespace gdi;
using controls_test::Paper;

namespace {

constexpr unsigned kLine = DT_SINGLELINE | DT_NOCLIP;

// A canvas with the test font in black and a yellow brush.
struct Typed : Paper {
    Typed(int w, int h) : Paper(w, h) {
        c()->Font()->SetName(kTestFontName);
        c()->Font()->SetColor(clBlack);
        c()->Brush()->SetColor(clYellow);
    }
};

// The test font as a font object.
struct TestFont {
    TestFont() { font.SetName(kTestFontName); }
    vcl::TFont font;
};

// An effect with white light, blue shadow, light depth 1 and shadow depth 2.
void Colours(TLMD3DCaption& e, TLMDThreeDStyle style) {
    e.SetStyle(style);
    e.SetColor(0, clWhite);
    e.SetColor(1, clBlue);
    e.SetDepth(1, 2);
}

} // namespace

TEST(LMDAlignRect, PlacesTheSizeInTheTarget) {
    struct Case {
        TLMDAlignment alignment;
        TRect expected;
    };
    // A 4 x 3 size in (10,20,21,30): free space 7 across (3 to the middle) and 7 down (3).
    const Case cases[] = {
        {agTopLeft, {10, 20, 14, 23}},    {agTopCenter, {13, 20, 17, 23}},    {agTopRight, {17, 20, 21, 23}},
        {agCenterLeft, {10, 23, 14, 26}}, {agCenter, {13, 23, 17, 26}},       {agCenterRight, {17, 23, 21, 26}},
        {agBottomLeft, {10, 27, 14, 30}}, {agBottomCenter, {13, 27, 17, 30}}, {agBottomRight, {17, 27, 21, 30}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LMDAlignRect(c.alignment, {5, 5, 9, 8}, {10, 20, 21, 30}), c.expected) << c.alignment;
    // Larger than the target: negative offsets, halves toward zero.
    EXPECT_EQ(LMDAlignRect(agCenter, {0, 0, 13, 5}, {0, 0, 10, 4}), (TRect{-1, 0, 12, 5}));
}

TEST(LMDDrawTextExt, EffectsDrawCopiesInTheirColours) {
    struct Case {
        TLMDThreeDStyle style;
        const char* pixels;
    };
    // clang-format off
    const Case cases[] = {
        {tdSunken,
         ".........\n.........\n.KKKK....\n.KKKKW...\n.KKKKW...\n.KKKKW...\n.KKKKW...\n.KKKKW...\n.KKKKW...\n"
         ".KKKKW...\n..WWWW...\n.........\n"},
        {tdRaised,
         ".........\n.........\n.WWWW....\n.WKKKK...\n.WKKKK...\n.WKKKK...\n.WKKKK...\n.WKKKK...\n.WKKKK...\n"
         ".WKKKK...\n..KKKK...\n.........\n"},
        // Shadow at (0,0), light at (3,3), face at (2,2).
        {tdSunkenShadow,
         ".........\n.........\n.bbbb....\n.bbbb....\n.bbKKKK..\n.bbKKKKW.\n.bbKKKKW.\n.bbKKKKW.\n.bbKKKKW.\n"
         ".bbKKKKW.\n...KKKKW.\n...KKKKW.\n"},
        {tdShadow,
         ".........\n.........\n.KKKK....\n.KKKK....\n.KKKKbb..\n.KKKKbb..\n.KKKKbb..\n.KKKKbb..\n.KKKKbb..\n"
         ".KKKKbb..\n...bbbb..\n...bbbb..\n"},
        // Towards the top left: copies at (1,1) and (2,2), the face on the last.
        {tdExtrude,
         ".........\n.........\n.........\n..bbbb...\n..bKKKK..\n..bKKKK..\n..bKKKK..\n..bKKKK..\n..bKKKK..\n"
         "..bKKKK..\n..bKKKK..\n...KKKK..\n"},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        Typed p(9, 12);
        p.c()->Brush()->SetStyle(vcl::bsClear);
        TLMD3DCaption e;
        Colours(e, c.style);
        LMDDrawTextExt(p.c(), "A", &e, {0, 0, 9, 12}, kLine, {dtEnabled}, nullptr);
        EXPECT_PIXELS(p.pixels(), p.all(), CLASSIC_LEGEND, c.pixels);
        EXPECT_EQ(p.c()->Font()->Color(), clBlack); // the canvas keeps its font colour
    }
}

TEST(LMDDrawTextExt, PaintColourStylesUseTheBrushColour) {
    Typed p(9, 12);
    TLMD3DCaption e;
    Colours(e, tdPColorRaised);
    LMDDrawTextExt(p.c(), "A", &e, p.all(), kLine, {dtEnabled}, nullptr);
    EXPECT_EQ(p.at(2, 3), ColorToRGB(clYellow));  // the face
    EXPECT_EQ(p.at(1, 2), ColorToRGB(clWhite));   // the light copy at (0,0)
    EXPECT_EQ(p.at(7, 11), ColorToRGB(clBlue));   // the shadow copy at (3,3)
    EXPECT_EQ(p.at(0, 0), ColorToRGB(clBtnFace)); // a clear brush: no background
}

TEST(LMDDrawTextExt, EnhancedExtrudeBlendsBetweenTheResolvedColours) {
    Typed p(9, 12);
    TLMD3DCaption e;
    e.SetStyle(tdExtrudeEnh);
    e.SetDepth(1, 2); // shadow clBtnShadow (128,128,128) to light clBtnHighlight (255,255,255)
    LMDDrawTextExt(p.c(), "A", &e, p.all(), kLine, {dtEnabled}, nullptr);
    EXPECT_EQ(p.at(2, 3), RGB(191, 191, 191));  // step 1 of 2, at (1,1)
    EXPECT_EQ(p.at(3, 4), ColorToRGB(clBlack)); // the face at (2,2)
}

TEST(LMDDrawTextExt, ExtrudeOrientationsAndDepthZero) {
    struct Case {
        TLMDThreeDOrientation orientation;
        int depth;
        TPoint face;   // top-left pixel of the face glyph
        TPoint shadow; // a pixel only the shadow copies cover
    };
    const Case cases[] = {
        {toTopLeft, 2, {3, 4}, {2, 3}},  {toBottomRight, 2, {2, 3}, {6, 11}}, {toBottomLeft, 2, {3, 3}, {2, 11}},
        {toTopRight, 2, {2, 4}, {6, 3}}, {toTopLeft, 0, {1, 2}, {-1, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.orientation << " depth " << c.depth);
        Typed p(10, 14);
        TLMD3DCaption e;
        Colours(e, tdExtrude);
        e.SetOrientation(c.orientation);
        e.SetDepth(1, static_cast<uint8_t>(c.depth));
        LMDDrawTextExt(p.c(), "A", &e, p.all(), kLine, {dtEnabled}, nullptr);
        EXPECT_EQ(p.at(c.face.X, c.face.Y), ColorToRGB(clBlack));
        EXPECT_NE(p.at(c.face.X - 1, c.face.Y), ColorToRGB(clBlack));
        if (c.shadow.X >= 0) {
            EXPECT_EQ(p.at(c.shadow.X, c.shadow.Y), ColorToRGB(clBlue));
        }
        int blue = 0;
        for (int y = 0; y < 14; ++y)
            for (int x = 0; x < 10; ++x) blue += p.at(x, y) == ColorToRGB(clBlue);
        if (c.depth == 0) {
            EXPECT_EQ(blue, 0);
        }
    }
}

TEST(LMDDrawTextExt, SunkenRightEdgeReducedByTheDepth) {
    // (0,0,100,20) right-aligned: the face ends at 99, the light copy at 100.
    Typed p(102, 22);
    TLMD3DCaption e;
    Colours(e, tdSunken);
    LMDDrawTextExt(p.c(), "A", &e, {0, 0, 100, 20}, kLine | DT_RIGHT, {dtEnabled}, nullptr);
    EXPECT_PIXELS(p.pixels(), Rect(92, 1, 101, 4), CLASSIC_LEGEND,
                  ".........\n"
                  "..KKKK...\n"
                  "..KKKKW..\n");
}

TEST(LMDDrawTextExt, DisabledStyles) {
    struct Case {
        TLMDDisabledStyle disabled;
        TLMDDrawTextStyles styles;
        TLMDThreeDStyle expected; // as drawn
        TColor face;
    };
    const Case cases[] = {
        {dsAuto, {}, tdShadow, clGrayText}, {dsAuto, {dt3DDisabled}, tdSunken, clGrayText},
        {ds3d, {}, tdSunken, clGrayText},   {dsStandard, {dt3DDisabled}, tdShadow, clGrayText},
        {dsNone, {}, tdShadow, clBlack},    {dsAuto, {dtEnabled, dt3DDisabled}, tdShadow, clBlack},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.disabled << " " << c.styles.Bits());
        Typed p(9, 12);
        p.c()->Brush()->SetStyle(vcl::bsClear);
        TLMD3DCaption e;
        Colours(e, tdShadow);
        e.SetDisabledStyle(c.disabled);
        LMDDrawTextExt(p.c(), "A", &e, p.all(), kLine, c.styles, nullptr);
        EXPECT_EQ(p.at(1, 2), ColorToRGB(c.face));
        // Sunken: the white copy one pixel down and right; shadow: the blue copy two pixels.
        EXPECT_EQ(p.at(2, 10), ColorToRGB(c.expected == tdSunken ? clWhite : clBtnFace));
        EXPECT_EQ(p.at(6, 11), ColorToRGB(c.expected == tdShadow ? clBlue : clBtnFace));
    }
}

TEST(LMDDrawTextExt, NothingForEmptyTextOrRectangleClipWhenAsked) {
    Typed p(20, 14);
    TLMD3DCaption e;
    LMDDrawTextExt(p.c(), "", &e, p.all(), kLine, {dtEnabled}, nullptr);
    LMDDrawTextExt(p.c(), "A", &e, {0, 0, 0, 14}, kLine, {dtEnabled}, nullptr);
    EXPECT_EQ(p.at(1, 2), ColorToRGB(clBtnFace));
    // Clipped to (0,0,3,14): only columns 1 and 2 of the glyph.
    const TRect clip{0, 0, 3, 14};
    LMDDrawTextExt(p.c(), "A", &e, p.all(), kLine, {dtEnabled, dtClip}, &clip);
    EXPECT_EQ(p.at(2, 2), ColorToRGB(clBlack));
    EXPECT_EQ(p.at(3, 2), ColorToRGB(clBtnFace));
    // The clip is removed afterwards.
    LMDDrawText(p.c(), "AA", nullptr, p.all(), kLine);
    EXPECT_EQ(p.at(8, 2), ColorToRGB(clBlack));
}

TEST(LMDDrawTextExt, TracingSpacesTheCharacters) {
    Typed p(20, 14);
    p.c()->Brush()->SetStyle(vcl::bsClear);
    TLMD3DCaption e;
    e.SetTracing(2);
    LMDDrawTextExt(p.c(), "AA", &e, p.all(), kLine, {dtEnabled}, nullptr);
    EXPECT_PIXELS(p.pixels(), Rect(0, 2, 14, 3), CLASSIC_LEGEND, ".KKKK....KKKK.\n");
    EXPECT_EQ(GetTextCharacterExtra(p.c()->Handle()), 0);
}

TEST(LMDDrawTextCalc, MeasuresWithTheEffectAndTheBorder) {
    struct Case {
        const char* text;
        TLMDThreeDStyle style; // tdNone with no effect object when nullptr is meant: see `effect`
        bool effect;
        bool wrap, accel;
        int border;
        TRect in, out;
    };
    const Case cases[] = {
        {"Hello", tdNone, false, false, true, 0, {0, 0, 100, 0}, {0, 0, 32, 15}},
        {"Hello", tdSunken, true, false, true, 0, {0, 0, 100, 0}, {0, 0, 33, 16}},
        {"Hello", tdSunkenShadow, true, false, true, 1, {5, 5, 100, 5}, {5, 5, 42, 25}},
        // An empty text and a lone "&" with accelerators shown measure as a blank.
        {"", tdNone, false, false, true, 0, {0, 0, 100, 0}, {0, 0, 8, 15}},
        {"&", tdNone, false, false, true, 2, {0, 0, 100, 0}, {0, 0, 12, 19}},
        {"&", tdNone, false, false, false, 0, {0, 0, 100, 0}, {0, 0, 8, 15}},
        {"&Open", tdNone, false, false, true, 0, {0, 0, 100, 0}, {0, 0, 26, 15}},
        {"&Open", tdNone, false, false, false, 0, {0, 0, 100, 0}, {0, 0, 32, 15}},
        // Word wrap in 20 pixels: two lines.
        {"aa bb", tdNone, false, true, true, 0, {0, 0, 20, 0}, {0, 0, 14, 28}},
    };
    TestFont f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        TLMD3DCaption e;
        e.SetStyle(c.style);
        e.SetDepth(1, 2);
        TRect r = c.in;
        LMDDrawTextCalc(c.text, c.effect ? &e : nullptr, r, &f.font, c.wrap, c.accel, c.border, 0);
        EXPECT_EQ(r, c.out);
    }
}

TEST(LMDDrawTextCalc, RotatedTextBoundsAndStartPosition) {
    struct Case {
        int angle;
        TLMDThreeDStyle style;
        uint8_t lightDepth;
        TRect bounds;
        int posX, posY;
    };
    // "ABCD" is 24 x 13.
    const Case cases[] = {
        {90, tdNone, 1, {0, 0, 14, 26}, 0, 24},
        {180, tdNone, 1, {0, 0, 26, 14}, 24, 12},
        // Depth 4 widens the box to 28 x 17; the start moves back by 4 div 2 - 1.
        {90, tdSunken, 4, {0, 0, 18, 30}, 1, 25},
    };
    TestFont f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.angle);
        TLMDFxCaption fx;
        fx.SetStyle(c.style);
        fx.SetDepth(0, c.lightDepth);
        fx.SetAngle(c.angle);
        int notices = 0;
        fx.OnChange = [&](vcl::TObject*) { ++notices; };
        TRect r{3, 3, 50, 50};
        LMDDrawTextCalc("ABCD", &fx, r, &f.font, false, true, 0, 0);
        EXPECT_EQ(r, c.bounds);
        EXPECT_EQ(fx.PosX(), c.posX);
        EXPECT_EQ(fx.PosY(), c.posY);
        EXPECT_EQ(notices, (c.posX != 0) + (c.posY != 0));
    }
}

TEST(LMDDrawTextCalc, UnrotatedMeasuringResetsThePositionSilently) {
    TestFont f;
    TLMDFxCaption fx;
    fx.SetPos(0, 7);
    fx.SetPos(1, 9);
    int notices = 0;
    fx.OnChange = [&](vcl::TObject*) { ++notices; };
    TRect r{0, 0, 100, 0};
    LMDDrawTextCalc("A", &fx, r, &f.font, false, true, 0, 0);
    EXPECT_EQ(fx.PosX(), 0);
    EXPECT_EQ(fx.PosY(), 0);
    EXPECT_EQ(notices, 0);
}

TEST(LMDDrawTextCalcExt, TheCanvasGetsItsDeviceContextAndFontBack) {
    Typed p(10, 10);
    HDC before = p.c()->Handle();
    vcl::TFont other;
    other.SetName("Arial");
    TRect r{0, 0, 100, 0};
    LMDDrawTextCalcExt(p.c(), "A", nullptr, r, &other, false, true, 0, 0);
    EXPECT_EQ(p.c()->Handle(), before);
    EXPECT_EQ(p.c()->Font()->Name(), kTestFontName);
}

TEST(LMDAlignTextRect, MeasuresOnePixelNarrowerAndAligns) {
    TestFont f;
    // "Hi" measures 12 + 2 by 13 + 2; centred in (0,0,40,25).
    EXPECT_EQ(LMDAlignTextRect(agCenter, "Hi", nullptr, {0, 0, 40, 25}, &f.font, false, true, 0),
              (TRect{13, 5, 27, 20}));
}

TEST(LMDTextMetrics, FontHeightTrueTypeAnd3DSizes) {
    TestFont f;
    EXPECT_EQ(LMDGetFontHeight(&f.font), 13);
    EXPECT_TRUE(LMDIsTrueTypeFont(&f.font));
    vcl::TFont bitmapFont; // the forms' font was no TrueType font
    bitmapFont.SetName("MS Sans Serif");
    EXPECT_FALSE(LMDIsTrueTypeFont(&bitmapFont));
    Typed p(4, 4);
    EXPECT_TRUE(LMDIsTrueTypeFontCheck(p.c()));

    TLMD3DCaption e;
    EXPECT_EQ(LMDGet3DTextWidth("ab", nullptr, &f.font), 0);
    e.SetStyle(tdRaisedShadow); // light 1 + shadow 1
    EXPECT_EQ(LMDGet3DTextWidth("ab", &e, &f.font), 14);
    EXPECT_EQ(LMDGet3DTextHeight(&e, &f.font), 15);
    e.SetStyle(tdExtrude); // extrusions add nothing
    EXPECT_EQ(LMDGet3DTextWidth("ab", &e, &f.font), 12);
    e.SetTracing(3);
    EXPECT_EQ(LMDGet3DTextWidth("ab", &e, &f.font), 18);
    EXPECT_EQ(LMDGet3DTextHeight(nullptr, &f.font), 13);
}

// ---- glyph and text layout ------------------------------------------------------------------------------------

namespace {

struct RedGlyph {
    RedGlyph(int w, int h) : bmp(w, h, vcl::pf24bit) {
        bmp.Canvas()->Brush()->SetColor(clRed);
        bmp.Canvas()->FillRect({0, 0, w, h});
    }
    vcl::TBitmap bmp;
};

} // namespace

TEST(LMDDrawTextAndGlyphExt, TextRightOfTheGlyph) {
    // Text "abcdef" measures 38 x 15, the glyph is 13 x 13 and the spacing 2: a block of 53 x 15 with the glyph
    // centred one pixel down and the text 15 to the right, plus the text's own offset of (1, 1).
    Typed p(100, 50);
    RedGlyph g(13, 13);
    TLMDGlyphTextLayout layout;
    TRect glyph{0, 0, 13, 13};
    const TLMDGlyphTextRects rects =
        LMDDrawTextAndGlyphExt(p.c(), "abcdef", nullptr, {0, 0, 100, 50}, g.bmp.Canvas(), glyph, nullptr, clNone,
                               &layout, false, true, false, {dtEnabled}, 0);
    EXPECT_EQ(rects.GlyphRect, (TRect{0, 1, 13, 14}));
    EXPECT_EQ(rects.TextRect, (TRect{16, 1, 54, 16}));
    EXPECT_EQ(rects.AllRect, (TRect{0, 1, 54, 16}));
    EXPECT_EQ(rects.Extra, TRect{});
    EXPECT_EQ(glyph, (TRect{1, 1, 99, 49})); // no focus style: the rectangle less one
    EXPECT_EQ(p.at(0, 1), ColorToRGB(clRed));
    EXPECT_EQ(p.at(0, 0), ColorToRGB(clBtnFace));
    EXPECT_EQ(p.at(18, 3), ColorToRGB(clBlack)); // "a" at (17,2) in the text rectangle (16,1)
}

TEST(LMDDrawTextAndGlyphExt, ArrangementsAndAlignment) {
    struct Case {
        TLMDTextArrange arrange;
        TLMDAlignment alignment;
        TRect text, glyph;
    };
    // Text "ab" 14 x 15, glyph 10 x 20, spacing 2, in (0,0,60,60).
    const Case cases[] = {
        {taLeft, agTopLeft, {1, 3, 15, 18}, {16, 0, 26, 20}},
        {taLeftTop, agTopLeft, {1, 3, 15, 18}, {16, 0, 26, 20}},
        {taRightTop, agTopLeft, {13, 3, 27, 18}, {0, 1, 10, 21}},
        {taTop, agTopLeft, {1, 1, 15, 16}, {2, 17, 12, 37}},
        {taTopLeft, agTopLeft, {1, 1, 15, 16}, {0, 17, 10, 37}},
        {taBottom, agTopLeft, {1, 23, 15, 38}, {2, 0, 12, 20}},
        {taBottomLeft, agTopLeft, {1, 23, 15, 38}, {0, 0, 10, 20}},
        // The block (26 x 20) centred: at (17, 20).
        {taRight, agCenter, {30, 23, 44, 38}, {17, 20, 27, 40}},
        {taRight, agBottomRight, {47, 43, 61, 58}, {34, 40, 44, 60}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.arrange << " " << c.alignment);
        Typed p(60, 60);
        TLMDGlyphTextLayout layout;
        layout.SetAlignText2Glyph(c.arrange);
        layout.SetAlignment(c.alignment);
        TRect glyph{0, 0, 10, 20};
        const TLMDGlyphTextRects rects =
            LMDDrawTextAndGlyphExt(p.c(), "ab", nullptr, {0, 0, 60, 60}, nullptr, glyph, nullptr, clNone, &layout,
                                   false, true, false, {dtGhostGlyph, dtCalculate}, 0);
        EXPECT_EQ(rects.TextRect, c.text);
        EXPECT_EQ(rects.GlyphRect, c.glyph);
    }
}

TEST(LMDDrawTextAndGlyphExt, FocusRectanglesAndCalculateMode) {
    TLMDGlyphTextLayout layout;
    layout.SetOffset(0, 5); // text and glyph move together
    struct Case {
        TLMDDrawTextStyles styles;
        TRect focus;
    };
    // Glyph (5,0,15,20), text (18,3,32,18) after the offset.
    const Case cases[] = {
        {{dtGhostGlyph, dtRectText}, {17, 2, 33, 19}},
        {{dtGhostGlyph, dtRectGlyph}, {5, 0, 15, 20}},
        {{dtGhostGlyph, dtRectGlyphText}, {4, -1, 33, 21}},
        {{dtGhostGlyph}, {1, 1, 59, 59}},
        // Calculating implies the union, then one pixel more.
        {{dtGhostGlyph, dtCalculate}, {3, -2, 34, 22}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.styles.Bits());
        Typed p(60, 60);
        TRect glyph{0, 0, 10, 20};
        LMDDrawTextAndGlyphExt(p.c(), "ab", nullptr, {0, 0, 60, 60}, nullptr, glyph, nullptr, clNone, &layout, false,
                               true, false, c.styles, 0);
        EXPECT_EQ(glyph, c.focus);
    }
    // Calculating draws nothing.
    Typed p(60, 60);
    TRect glyph{0, 0, 10, 20};
    LMDDrawTextAndGlyphExt(p.c(), "ab", nullptr, {0, 0, 60, 60}, nullptr, glyph, nullptr, clNone, &layout, false, true,
                           false, {dtCalculate}, 0);
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 60; ++x) ASSERT_EQ(p.at(x, y), ColorToRGB(clBtnFace));
}

TEST(LMDDrawTextAndGlyphExt, ArrowBesideTheTextOrTheGlyph) {
    struct Case {
        TLMDArrowPosition position;
        TRect text, glyph;
        TPoint arrowTop; // left end of the arrow's first row
    };
    // Arrow size 3 (5 wide) with indent 3: the text or the glyph grows by 8. Glyph 10 x 20, text "ab" 14 x 15.
    const Case cases[] = {
        {apRightText, {13, 3, 35, 18}, {0, 0, 10, 20}, {29, 9}},
        {apLeftText, {21, 3, 43, 18}, {0, 0, 10, 20}, {13, 9}},
        {apRightGlyph, {21, 3, 35, 18}, {0, 0, 18, 20}, {13, 9}},
        {apLeftGlyph, {21, 3, 35, 18}, {8, 0, 26, 20}, {0, 9}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.position);
        Typed p(60, 60);
        TLMDButtonLayout layout;
        layout.SetAlignment(agTopLeft);
        layout.SetArrow(true);
        layout.SetArrowPosition(c.position);
        TRect glyph{0, 0, 10, 20};
        const TLMDGlyphTextRects rects =
            LMDDrawTextAndGlyphExt(p.c(), "ab", nullptr, {0, 0, 60, 60}, nullptr, glyph, nullptr, clNone, &layout,
                                   false, true, false, {dtGhostGlyph, dtEnabled}, 0);
        EXPECT_EQ(rects.TextRect, c.text);
        EXPECT_EQ(rects.GlyphRect, c.glyph);
        EXPECT_PIXELS(p.pixels(), Rect(c.arrowTop.X, c.arrowTop.Y, c.arrowTop.X + 5, c.arrowTop.Y + 3), CLASSIC_LEGEND,
                      "KKKKK\n.KKK.\n..K..\n");
    }
}

TEST(LMDDrawTextAndGlyph, TransparentGlyphAndNoGlyph) {
    // A glyph with an olive background drawn transparent: the olive pixels let the face show.
    Typed p(40, 20);
    vcl::TBitmap glyph(4, 4, vcl::pf24bit);
    glyph.Canvas()->Brush()->SetColor(clOlive);
    glyph.Canvas()->FillRect({0, 0, 4, 4});
    glyph.Canvas()->SetPixels(1, 1, clRed);
    TLMDGlyphTextLayout layout;
    // The empty text still measures as a blank (8 x 15), so the glyph is centred 5 pixels down beside it.
    LMDDrawTextAndGlyph(p.c(), "", nullptr, p.all(), &glyph, nullptr, &layout, false, true, true, {dtEnabled}, 0);
    EXPECT_EQ(p.at(1, 6), ColorToRGB(clRed));
    EXPECT_EQ(p.at(0, 5), ColorToRGB(clBtnFace));
    // Without a glyph only the text is laid out, and no spacing is added.
    Typed q(40, 20);
    LMDDrawTextAndGlyph(q.c(), "A", nullptr, q.all(), nullptr, nullptr, &layout, false, true, true, {dtEnabled}, 0);
    EXPECT_EQ(q.at(2, 3), ColorToRGB(clBlack));
}
