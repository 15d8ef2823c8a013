// The labels: the pictures of a caption in each 3D style and alignment on the test font (every character a 4 x 8
// box in a 6 x 13 cell), the sizes AutoSize gives (the glyph label's too), the twinkle's phases on the fake clock,
// the accelerator, the turned caption's font, font smoothing, and the drag properties and events (of the simple
// panel and the form display too).
#include "ControlsTestSupport.h"
#include "LibraryControlsTestSupport.h"

#include "controls/LMD3DCaption.h"
#include "controls/LMDBevel.h"
#include "controls/LMDFXCaption.h"
#include "controls/LMDGlyphLabel.h"
#include "controls/LMDGlyphTextLayout.h"
#include "controls/LMDImageList.h"
#include "platform/gdi/Font.h"
#include "platform/vcl/ActnList.h"
#include "platform/vcl/Streaming.h"

namespace bases_test {
namespace {

using gdi::testing::Legend;

const Legend kLegend{{gdi::clBtnFace, '.'}, {gdi::clBlack, '#'},
                     {gdi::clWhite, 'w'},   {gdi::clGray, 's'},
                     {gdi::clRed, 'r'},     {static_cast<gdi::TColor>(0x7F7FFF), 'p'}}; // half way from red to white

class LabelTest : public LibraryControlsTest {
protected:
    TLMDLabel* ShowLabel(const std::string& Lines) {
        Show(LabelForm("TLMDLabel", Lines));
        return Find<TLMDLabel>("L");
    }
};

TEST_F(LabelTest, EachTextEffectDrawsItsPictureOfTheCaption) {
    struct Case {
        const char* style;
        const char* picture;
    };
    // The caption "I" (one box) in a label sized to it: the face at the text's place, the effect's copies offset
    // by its depth (light 'w', shadow 's').
    const Case cases[] = {
        {"tdNone", "........\n"
                   "........\n"
                   ".####...\n"
                   ".####...\n"
                   ".####...\n"
                   ".####...\n"
                   ".####...\n"
                   ".####...\n"
                   ".####...\n"
                   ".####...\n"
                   "........\n"
                   "........\n"
                   "........\n"
                   "........\n"
                   "........\n"},
        {"tdSunken", ".........\n"
                     ".........\n"
                     ".####....\n"
                     ".####w...\n"
                     ".####w...\n"
                     ".####w...\n"
                     ".####w...\n"
                     ".####w...\n"
                     ".####w...\n"
                     ".####w...\n"
                     "..wwww...\n"
                     ".........\n"
                     ".........\n"
                     ".........\n"
                     ".........\n"
                     ".........\n"},
        {"tdRaised", ".........\n"
                     ".........\n"
                     ".wwww....\n"
                     ".w####...\n"
                     ".w####...\n"
                     ".w####...\n"
                     ".w####...\n"
                     ".w####...\n"
                     ".w####...\n"
                     ".w####...\n"
                     "..####...\n"
                     ".........\n"
                     ".........\n"
                     ".........\n"
                     ".........\n"
                     ".........\n"},
        {"tdSunkenShadow", "..........\n"
                           "..........\n"
                           ".ssss.....\n"
                           ".s####....\n"
                           ".s####w...\n"
                           ".s####w...\n"
                           ".s####w...\n"
                           ".s####w...\n"
                           ".s####w...\n"
                           ".s####w...\n"
                           "..####w...\n"
                           "...wwww...\n"
                           "..........\n"
                           "..........\n"
                           "..........\n"
                           "..........\n"
                           "..........\n"},
        {"tdRaisedShadow", "..........\n"
                           "..........\n"
                           ".wwww.....\n"
                           ".w####....\n"
                           ".w####s...\n"
                           ".w####s...\n"
                           ".w####s...\n"
                           ".w####s...\n"
                           ".w####s...\n"
                           ".w####s...\n"
                           "..####s...\n"
                           "...ssss...\n"
                           "..........\n"
                           "..........\n"
                           "..........\n"
                           "..........\n"
                           "..........\n"},
        {"tdPColorSunken", "..........\n"
                           "..........\n"
                           ".ssss.....\n"
                           ".s........\n"
                           ".s....w...\n"
                           ".s....w...\n"
                           ".s....w...\n"
                           ".s....w...\n"
                           ".s....w...\n"
                           ".s....w...\n"
                           "......w...\n"
                           "...wwww...\n"
                           "..........\n"
                           "..........\n"
                           "..........\n"
                           "..........\n"
                           "..........\n"},
        {"tdPColorRaised", "..........\n"
                           "..........\n"
                           ".wwww.....\n"
                           ".w........\n"
                           ".w....s...\n"
                           ".w....s...\n"
                           ".w....s...\n"
                           ".w....s...\n"
                           ".w....s...\n"
                           ".w....s...\n"
                           "......s...\n"
                           "...ssss...\n"
                           "..........\n"
                           "..........\n"
                           "..........\n"
                           "..........\n"
                           "..........\n"},
        {"tdOutline", ".........\n"
                      ".........\n"
                      ".####....\n"
                      ".#..#....\n"
                      ".#..#....\n"
                      ".#..#....\n"
                      ".#..#....\n"
                      ".#..#....\n"
                      ".#..#....\n"
                      ".####....\n"
                      ".........\n"
                      ".........\n"
                      ".........\n"
                      ".........\n"
                      ".........\n"
                      ".........\n"},
        {"tdExtrude\n    FontFX.ShadowDepth = 2\n    FontFX.ShadowColor = clRed", "..........\n"
                                                                                  "..........\n"
                                                                                  "..........\n"
                                                                                  "..rrrr....\n"
                                                                                  "..r####...\n"
                                                                                  "..r####...\n"
                                                                                  "..r####...\n"
                                                                                  "..r####...\n"
                                                                                  "..r####...\n"
                                                                                  "..r####...\n"
                                                                                  "..r####...\n"
                                                                                  "...####...\n"
                                                                                  "..........\n"
                                                                                  "..........\n"
                                                                                  "..........\n"
                                                                                  "..........\n"
                                                                                  "..........\n"},
        {"tdExtrudeEnh\n    FontFX.ShadowDepth = 2\n    FontFX.ShadowColor = clRed", "..........\n"
                                                                                     "..........\n"
                                                                                     "..........\n"
                                                                                     "..pppp....\n"
                                                                                     "..p####...\n"
                                                                                     "..p####...\n"
                                                                                     "..p####...\n"
                                                                                     "..p####...\n"
                                                                                     "..p####...\n"
                                                                                     "..p####...\n"
                                                                                     "..p####...\n"
                                                                                     "...####...\n"
                                                                                     "..........\n"
                                                                                     "..........\n"
                                                                                     "..........\n"
                                                                                     "..........\n"
                                                                                     "..........\n"},
        {"tdShadow", ".........\n"
                     ".........\n"
                     ".####....\n"
                     ".####s...\n"
                     ".####s...\n"
                     ".####s...\n"
                     ".####s...\n"
                     ".####s...\n"
                     ".####s...\n"
                     ".####s...\n"
                     "..ssss...\n"
                     ".........\n"
                     ".........\n"
                     ".........\n"
                     ".........\n"
                     ".........\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        TLMDLabel* label = ShowLabel(std::string("    Caption = 'I'\n    FontFX.Style = ") + c.style);
        EXPECT_EQ(Picture(label, kLegend), c.picture);
    }
}

TEST_F(LabelTest, TheNineAlignmentsPlaceASingleLineInTheLabel) {
    struct Case {
        TLMDAlignment alignment;
        gdi::TRect box; // the caption's box in a 20 x 20 label
    };
    // Left, centre and right: the cell at 0, 7, 14 (its box one column in); top, middle, bottom: 0, 3, 7 (two rows
    // down).
    const Case cases[] = {
        {agTopLeft, {1, 2, 5, 10}},    {agTopCenter, {8, 2, 12, 10}},    {agTopRight, {15, 2, 19, 10}},
        {agCenterLeft, {1, 5, 5, 13}}, {agCenter, {8, 5, 12, 13}},       {agCenterRight, {15, 5, 19, 13}},
        {agBottomLeft, {1, 9, 5, 17}}, {agBottomCenter, {8, 9, 12, 17}}, {agBottomRight, {15, 9, 19, 17}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(EnumTypeInfo(static_cast<TLMDAlignment*>(nullptr)).NameOf(c.alignment));
        TLMDLabel* label = ShowLabel("    AutoSize = False\n    Width = 20\n    Height = 20\n    Caption = 'I'\n"
                                     "    Alignment = " +
                                     EnumTypeInfo(static_cast<TLMDAlignment*>(nullptr)).NameOf(c.alignment));
        EXPECT_EQ(BoxOf(label, gdi::clBlack), c.box);
    }
}

TEST_F(LabelTest, AMultiLineLabelPlacesItsTextBlockByTheAlignment) {
    TLMDLabel* label = ShowLabel("    AutoSize = False\n    MultiLine = True\n    Width = 40\n    Height = 40\n"
                                 "    Alignment = agBottomRight\n    Caption = 'AB'#10'C'");
    EXPECT_EQ(Picture(label, kLegend), "........................................\n"
                                       "........................................\n"
                                       "........................................\n"
                                       "........................................\n"
                                       "........................................\n"
                                       "........................................\n"
                                       "........................................\n"
                                       "........................................\n"
                                       "........................................\n"
                                       "........................................\n"
                                       "........................................\n"
                                       "........................................\n"
                                       "........................................\n"
                                       "........................................\n"
                                       ".............................####..####.\n"
                                       ".............................####..####.\n"
                                       ".............................####..####.\n"
                                       ".............................####..####.\n"
                                       ".............................####..####.\n"
                                       ".............................####..####.\n"
                                       ".............................####..####.\n"
                                       ".............................####..####.\n"
                                       "........................................\n"
                                       "........................................\n"
                                       "........................................\n"
                                       "........................................\n"
                                       "........................................\n"
                                       "...................................####.\n"
                                       "...................................####.\n"
                                       "...................................####.\n"
                                       "...................................####.\n"
                                       "...................................####.\n"
                                       "...................................####.\n"
                                       "...................................####.\n"
                                       "...................................####.\n"
                                       "........................................\n"
                                       "........................................\n"
                                       "........................................\n"
                                       "........................................\n"
                                       "........................................\n");
}

TEST_F(LabelTest, AutoSizeFitsTheLabelToItsText) {
    struct Case {
        const char* name;
        const char* lines;
        int width, height;
    };
    // Text 6 pixels a character and 13 a line, one pixel of room on each side, the effect's depth, the bevel.
    const Case cases[] = {
        {"two characters", "Caption = 'AB'", 14, 15},
        {"an empty caption measures a blank", "Caption = ''", 8, 15},
        {"the accelerator's ampersand takes no room", "Caption = '&AB'", 14, 15},
        {"without ShowAccelChar it is a character", "Caption = '&AB'\n    ShowAccelChar = False", 20, 15},
        {"a sunken effect adds its depth", "Caption = 'AB'\n    FontFX.Style = tdSunken", 15, 16},
        {"a deeper raised effect", "Caption = 'AB'\n    FontFX.Style = tdRaised\n    FontFX.LightDepth = 3", 17, 18},
        {"a single frame", "Caption = 'AB'\n    Bevel.Mode = bmStandard\n    Bevel.StandardStyle = lsSingle", 16, 17},
        {"a raised frame of two pixels",
         "Caption = 'AB'\n    Bevel.Mode = bmStandard\n    Bevel.StandardStyle = lsRaised", 18, 19},
        {"two lines", "Caption = 'AB'#10'CDE'\n    MultiLine = True\n    Width = 100", 20, 28},
        {"a tab stops at eight average characters", "Caption = 'A'#9'B'", 56, 15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TLMDLabel* label = ShowLabel(std::string("    ") + c.lines);
        EXPECT_EQ(label->BoundsRect(), gdi::Bounds(10, 10, c.width, c.height));
    }
}

TEST_F(LabelTest, AGlyphLabelGrowsByItsGlyphBesideOrAboveTheText) {
    Show("object F: TBasesForm\n  Width = 300\n  Height = 200\nend\n");
    // A glyph 24 wide and 20 high: higher than the text (15 with its room), wider than "AB" (14).
    auto* images = new TLMDImageList(form());
    auto* item = new TLMDImageListItem(24, 20);
    TBitmap picture(24, 20, pf24bit);
    item->Add(&picture, nullptr);
    images->Add(item);
    struct Case {
        const char* what;
        TLMDTextArrange arrange;
        int spacing, offsetX, offsetY;
        bool glyph;
        int width, height;
    };
    const Case cases[] = {
        {"beside: the widths add up, the taller one gives the height", taLeft, 4, 0, 0, true, 42, 20},
        {"on the right, no spacing", taRightTop, 0, 0, 0, true, 38, 20},
        {"above: the heights add up, the wider one gives the width", taTop, 4, 0, 0, true, 24, 39},
        {"below, with the layout's offsets", taBottomLeft, 2, 3, 5, true, 27, 42},
        {"without a glyph only the spacing is added", taLeft, 4, 0, 0, false, 18, 15},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto* label = new TLMDCustomGlyphLabel(form());
        label->SetParentFont(false);
        label->Font()->SetName("Test Box");
        label->SetBounds(10, 10, 100, 40);
        label->SetParent(form());
        if (c.glyph) {
            label->SetImageList(images);
            label->SetImageIndex(0);
        }
        label->GlyphTextLayout()->SetAlignText2Glyph(c.arrange);
        label->GlyphTextLayout()->SetSpacing(c.spacing);
        label->GlyphTextLayout()->SetOffset(0, c.offsetX);
        label->GlyphTextLayout()->SetOffset(1, c.offsetY);
        label->SetCaption("AB");
        label->CorrectBounds();
        EXPECT_EQ(label->BoundsRect(), gdi::Bounds(10, 10, c.width, c.height));
        Free(label);
    }
}

TEST_F(LabelTest, AnAutoSizeLabelGrowsAndShrinksWithItsCaptionAndKeepsItsPlace) {
    TLMDLabel* label = ShowLabel("    Caption = 'AB'");
    label->SetCaption("ABCDE");
    EXPECT_EQ(label->BoundsRect(), gdi::Bounds(10, 10, 32, 15));
    label->SetCaption("A");
    EXPECT_EQ(label->BoundsRect(), gdi::Bounds(10, 10, 8, 15));
    label->SetBool(0, false);
    label->SetCaption("ABCDEFGH");
    EXPECT_EQ(label->Width(), 8) << "without AutoSize the size stays";
    app.pump();
    EXPECT_EQ(BoxOf(label, gdi::clBlack), (gdi::TRect{1, 2, 8, 10})) << "one line, cut at the label's edge";
}

TEST_F(LabelTest, TheTwinklePhasesFollowTheirIntervalsOnTheClock) {
    TLMDLabel* label = ShowLabel("    Caption = 'AB'\n    TwinkleVisible = 700\n    TwinkleInVisible = 300");
    label->SetBool(3, true);
    struct Step {
        int ms; // time since switching on
        bool on;
    };
    // The first on phase lasts TwinkleVisible, every off phase TwinkleVisible, later on phases TwinkleInVisible.
    const Step steps[] = {{0, true},    {699, true},   {700, false},  {1399, false}, {1400, true},
                          {1699, true}, {1700, false}, {2399, false}, {2400, true}};
    int now = 0;
    for (const Step& s : steps) {
        app.advance(s.ms - now);
        now = s.ms;
        EXPECT_EQ(label->TwinkleOn(), s.on) << "at " << s.ms << " ms";
        EXPECT_EQ(BoxOf(label, gdi::clBlack).Width() > 0, s.on) << "the text shows, at " << s.ms << " ms";
    }
    label->SetTwinkleColor(gdi::clRed);
    app.advance(700);
    EXPECT_FALSE(label->TwinkleOn());
    EXPECT_EQ(BoxOf(label, gdi::clRed), (gdi::TRect{1, 2, 11, 10})) << "the off phase in TwinkleColor";
    label->SetBool(3, false);
    app.pump();
    EXPECT_TRUE(label->TwinkleOn()) << "switching off ends in the on phase";
    EXPECT_EQ(BoxOf(label, gdi::clBlack), (gdi::TRect{1, 2, 11, 10}));
    app.advance(5000);
    EXPECT_TRUE(label->TwinkleOn()) << "and no timer is left";
}

TEST_F(LabelTest, TheAcceleratorFocusesTheFocusControl) {
    Show(R"(object F: TBasesForm
  Width = 300
  Height = 200
  object Target: TTestBevelPanel
    Left = 100
    Top = 10
    TabStop = True
  end
  object Other: TTestBevelPanel
    Left = 100
    Top = 80
    TabStop = True
  end
  object L: TLMDLabel
    Left = 10
    Top = 10
    Caption = '&Draws'
    FocusControl = Target
  end
end
)");
    auto* label = Find<TLMDLabel>("L");
    auto* target = Find<TTestBevelPanel>("Target");
    Find<TTestBevelPanel>("Other")->SetFocus();
    EXPECT_EQ(label->Perform(CM_DIALOGCHAR, 'x', 0), 0) << "not its letter";
    EXPECT_EQ(label->Perform(CM_DIALOGCHAR, 'd', 0), 1) << "its letter, without regard to case";
    EXPECT_TRUE(target->Focused());

    Find<TTestBevelPanel>("Other")->SetFocus();
    label->SetBool(2, false);
    EXPECT_EQ(label->Perform(CM_DIALOGCHAR, 'd', 0), 0) << "without ShowAccelChar the ampersand is a character";
    label->SetBool(2, true);
    label->SetEnabled(false);
    EXPECT_EQ(label->Perform(CM_DIALOGCHAR, 'd', 0), 0) << "a disabled label";
    label->SetEnabled(true);
    Free(target);
    EXPECT_EQ(label->GetControl(), nullptr) << "a focus control that goes is forgotten";
    EXPECT_EQ(label->Perform(CM_DIALOGCHAR, 'd', 0), 0);
}

TEST_F(LabelTest, AccelCharsAreFoundAsTheAmpersandMarksThem) {
    struct Case {
        const char* caption;
        char32_t key;
        bool accel;
    };
    const Case cases[] = {{"&Open", 'o', true},    {"&Open", 'p', false},
                          {"Save &as", 'A', true}, {"A && B", 'B', false},
                          {"A && &B", 'b', true},  {"End&", 'd', false},
                          {"", 'a', false},        {"&\xC3\xA9t\xC3\xA9", U'\u00E9', true}};
    for (const Case& c : cases) EXPECT_EQ(LMDIsAccelChar(c.key, c.caption), c.accel) << c.caption;
}

TEST_F(LabelTest, ATurnedCaptionNeedsATrueTypeFont) {
    TLMDLabel* label = ShowLabel("    Caption = 'AB'\n    FontFX.Angle = 90");
    EXPECT_EQ(label->FontFX()->Angle(), 90) << "the test font counts as TrueType";
    EXPECT_EQ(label->BoundsRect(), gdi::Bounds(10, 10, 14, 14)) << "the turned text's box";

    label->Font()->SetName("MS Sans Serif"); // not a TrueType font
    EXPECT_EQ(label->FontFX()->Angle(), 0) << "a change of the font turns the text back";
    EXPECT_EQ(label->Font()->Name(), "MS Sans Serif");

    label->FontFX()->SetAngle(45);
    EXPECT_EQ(label->Font()->Name(), LMD_DEFAULTFONT) << "a change of the effect takes the default TrueType font";
    EXPECT_EQ(label->FontFX()->Angle(), 45);
}

TEST_F(LabelTest, FontSmoothingGivesTheFontTheAntiAliasedQualityOnce) {
    Show(LabelForm("TLMDSimpleLabel", "    Caption = 'AB'"));
    auto* label = Find<TLMDSimpleLabel>("L");
    EXPECT_EQ(label->Font()->Quality(), fqDefault);
    label->SetAntialised(true);
    EXPECT_EQ(label->Font()->Quality(), fqAntialiased);
    const gdi::HFONT handle = label->Font()->Handle();
    EXPECT_FALSE(label->CheckAntiAliasedState()) << "already in line";
    label->SetAntialised(true);
    EXPECT_EQ(label->Font()->Handle(), handle) << "no other font handle";

    TFont plain;
    plain.SetName(gdi::kTestFontName);
    plain.SetColor(gdi::clRed);
    label->SetFont(&plain);
    EXPECT_EQ(label->Font()->Quality(), fqAntialiased) << "a new font keeps the smoothing";
    EXPECT_EQ(label->Font()->Color(), gdi::clRed);
    label->SetAntialised(false);
    EXPECT_EQ(label->Font()->Quality(), fqDefault);
}

// The labels, the simple panel and the form display take the drag properties and events from a description and
// write them back; left at their defaults, none of them is written.
TEST_F(LabelTest, TheDragPropertiesAndEventsTravelThroughADescription) {
    struct Case {
        const char* cls;
        bool dragKind; // the form display leaves DragKind unpublished
    };
    const Case cases[] = {
        {"TLMDLabel", true}, {"TLMDSimpleLabel", true}, {"TLMDSimplePanel", true}, {"TLMDFormDisplay", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cls);
        Lines drag = {"DragCursor = crHandPoint", "DragMode = dmAutomatic", "OnDragDrop = DroppedOn",
                      "OnDragOver = DraggedOver", "OnEndDrag = DragEnded",  "OnStartDrag = DragStarted"};
        if (c.dragKind) drag.push_back("DragKind = dkDock");
        std::string settings;
        for (const std::string& line : drag) settings += "    " + line + "\n";
        Show(std::string("object F: TBasesForm\n  object C: ") + c.cls + "\n" + settings + "  end\nend\n");
        auto* control = Find<TControl>("C");
        EXPECT_EQ(control->DragMode(), dmAutomatic);
        EXPECT_EQ(control->DragCursor, crHandPoint);
        const std::string written = WriteComponentDescription(form());
        for (const std::string& line : drag) EXPECT_NE(written.find(line + "\n"), std::string::npos) << line;

        Show(std::string("object F: TBasesForm\n  object C: ") + c.cls + "\n  end\nend\n");
        const std::string plain = WriteComponentDescription(form());
        for (const char* name :
             {"DragCursor", "DragKind", "DragMode", "OnDragDrop", "OnDragOver", "OnEndDrag", "OnStartDrag"})
            EXPECT_EQ(plain.find(name), std::string::npos) << name;
    }
}

// A label in the automatic drag mode is dragged by the mouse onto a simple panel that takes it.
TEST_F(LabelTest, ALabelDraggedOntoASimplePanelIsDroppedThere) {
    Show(R"(object F: TBasesForm
  Width = 300
  Height = 200
  object P: TLMDSimplePanel
    Left = 150
    Top = 10
    Width = 100
    Height = 100
    OnDragDrop = DroppedOn
    OnDragOver = DraggedOver
  end
  object L: TLMDLabel
    Left = 10
    Top = 10
    Caption = 'Draws'
    DragMode = dmAutomatic
    OnStartDrag = DragStarted
    OnEndDrag = DragEnded
  end
end
)");
    auto* panel = Find<TLMDSimplePanel>("P");
    Log().clear();
    input.moveTo(form()->Handle(), {12, 12});
    input.press();
    input.moveTo(form()->Handle(), {40, 12});
    input.moveTo(panel->Handle(), {20, 20});
    input.release();
    EXPECT_EQ(Log(),
              (Lines{"start-drag L", "drag-enter P 20,20 from L", "drop P 20,20 from L", "end-drag L 20,20 on P"}));
    EXPECT_FALSE(Find<TLMDLabel>("L")->Dragging());
}

// ---- the simple label ------------------------------------------------------------------------------------------

} // namespace
} // namespace bases_test
