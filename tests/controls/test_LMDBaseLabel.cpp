// What every label of the library shares (TLMDBaseLabel), tried on TLMDLabel: the nine alignments of a single line
// and of a multi-line block, AutoSize following the caption, the twinkle's phases on the fake clock, the accelerator
// and its character, and font smoothing.
#include "ControlsTestSupport.h"
#include "LabelTestSupport.h"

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
    // clang-format off
    EXPECT_EQ(Picture(label, kLabelLegend), "........................................\n"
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
    // clang-format on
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

// A caption too long for its label without AutoSize stays on one line, and Options choose how it is shortened: cut at
// the edge, "..." at its end, or "..." before the part after its last slash. Each cell of the test font is 6 pixels:
// the row through the glyphs reads 'x' for a glyph, ' ' for a blank.
TEST_F(LabelTest, OptionsShortenAOneLineCaptionThatDoesNotFit) {
    struct Case {
        const char* options;
        const char* cells; // of "abcdefg h/i j" in ten cells
    } cases[] = {
        {"[]", "xxxxxxx xx"},               // "abcdefg h/": cut at the edge
        {"[loEndEllipsis]", "xxxxxxxxxx"},  // "abcdefg..."
        {"[loPathEllipsis]", "xxxxxxxx x"}, // "abc.../i j"
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options);
        TLMDLabel* label = ShowLabel("    AutoSize = False\n    Width = 60\n    Height = 30\n"
                                     "    Caption = 'abcdefg h/i j'\n    Options = " +
                                     std::string(c.options));
        const gdi::TRect row{0, 5, 60, 6};
        std::string cells;
        const std::string pixels = Picture(label, kLabelLegend, &row);
        for (int i = 0; i < 10; ++i) cells += pixels[6 * i + 2] == '#' ? 'x' : ' ';
        EXPECT_EQ(cells, c.cells);
        EXPECT_EQ(BoxOf(label, gdi::clBlack).Bottom, 10) << "one line only";
    }
}

// A multi-line label with the edit-control option leaves out a last line it could show only in part.
TEST_F(LabelTest, TheEditControlOptionHidesAPartlyVisibleLastLine) {
    for (const bool editControl : {false, true}) {
        SCOPED_TRACE(editControl ? "edit control" : "plain");
        TLMDLabel* label = ShowLabel("    AutoSize = False\n    MultiLine = True\n    Width = 60\n    Height = 20\n"
                                     "    Caption = 'ab'#10'cd'\n    Options = " +
                                     std::string(editControl ? "[loEditControl]" : "[]"));
        // The second line's cell is rows 13..25: only its rows 15..19 fit in the label.
        EXPECT_EQ(BoxOf(label, gdi::clBlack).Bottom, editControl ? 10 : 20);
    }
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

} // namespace
} // namespace bases_test
