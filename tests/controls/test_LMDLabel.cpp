// The label TLMDLabel: the pictures of a caption in each 3D style on the test font (every character a 4 x 8 box in
// a 6 x 13 cell), the size AutoSize gives, the turned caption's font, and the drag properties and events (of the
// simple panel and the form display too). What every label shares is in test_LMDBaseLabel.cpp.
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

// Compares the painted label pixel by pixel with a text picture. The plain box starts at column 1,
// row 2: one pixel of room on the left, and above it one pixel of room plus the blank top row of
// the character's cell.
TEST_F(LabelTest, EachTextEffectDrawsItsPictureOfTheCaption) {
    // The pictures also fix the label's size. The plain one is 8 x 15, an effect of depth 1 on one
    // side gives 9 x 16, and one with copies on both sides gives 10 x 17.
    struct Case {
        // The text is pasted straight after "FontFX.Style = ", so it may go on with further
        // property lines. The two extruded cases use this to set a depth and a colour, and they
        // carry the four-space indent themselves.
        const char* style;
        // Where copies lie above and to the left, the face moves to make room: in tdRaised the
        // light copy starts at column 1, row 2 and the face at column 2, row 3. The tdPColor
        // styles leave the face's area blank and show just the edges of the copies. With a depth
        // of 2, the extruded face starts at column 3, row 4, and one coloured step shows behind
        // it.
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
    // Each round shows a new label from its own description, so no effect setting carries over
    // from the style before.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        TLMDLabel* label = ShowLabel(std::string("    Caption = 'I'\n    FontFX.Style = ") + c.style);
        // The legend turns the label's colours into the letters used above. The comparison covers
        // the blank margin too, so a wrong size fails as well as a wrong pixel.
        EXPECT_EQ(Picture(label, kLabelLegend), c.picture);
    }
}

// Covers the sum behind the automatic size: the text's cells, the room around them, the depth of
// the effect and the width of the frame. Each case changes one part against the plain "AB" of 14 x
// 15.
TEST_F(LabelTest, AutoSizeFitsTheLabelToItsText) {
    struct Case {
        const char* name;
        // ShowLabel gets this after four spaces, so the first property needs no indent, while
        // those after a line break bring their own.
        const char* lines;
        // For "AB" the width is 2 x 6 + 2 = 14 and the height 13 + 2 = 15. An effect's depth is
        // added once in each direction, so a LightDepth of 3 gives 17 x 18. A frame counts on both
        // sides, so two pixels of it give 18 x 19. With two lines the longer one decides: 3 x 6 +
        // 2 = 20 wide and 2 x 13 + 2 = 28 high.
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
        // The description for two lines asks for a width of 100, and the expected 20 shows that
        // the automatic size overrides it.
        TLMDLabel* label = ShowLabel(std::string("    ") + c.lines);
        // The corner stays at 10,10 and just the size follows the text. In the tab case "B" starts
        // at 8 x 6 = 48 and ends at 54, which with the room on both sides makes 56.
        EXPECT_EQ(label->BoundsRect(), gdi::Bounds(10, 10, c.width, c.height));
    }
}

// Angle and font constrain each other, and the property changed last wins: a new font can reset
// the angle, and a new angle can replace the font.
TEST_F(LabelTest, ATurnedCaptionNeedsATrueTypeFont) {
    TLMDLabel* label = ShowLabel("    Caption = 'AB'\n    FontFX.Angle = 90");
    EXPECT_EQ(label->FontFX()->Angle(), 90) << "the test font counts as TrueType";
    // The box differs from the 14 x 15 of the same caption unturned, so the automatic size has to
    // measure the turned text.
    EXPECT_EQ(label->BoundsRect(), gdi::Bounds(10, 10, 14, 14)) << "the turned text's box";

    // The new name is kept and the angle gives way, because this time the font is what was
    // changed.
    label->Font()->SetName("MS Sans Serif"); // not a TrueType font
    EXPECT_EQ(label->FontFX()->Angle(), 0) << "a change of the font turns the text back";
    EXPECT_EQ(label->Font()->Name(), "MS Sans Serif");

    // At this point the font is still the one that cannot be turned, so asking for an angle has to
    // exchange it first. Unlike the step before, the angle asked for is kept.
    label->FontFX()->SetAngle(45);
    EXPECT_EQ(label->Font()->Name(), LMD_DEFAULTFONT) << "a change of the effect takes the default TrueType font";
    EXPECT_EQ(label->FontFX()->Angle(), 45);
}

// Each class makes two trips: with the properties set, they must be read and then written again as
// the same lines; without them, none of their names may appear in the written text.
TEST_F(LabelTest, TheDragPropertiesAndEventsTravelThroughADescription) {
    struct Case {
        const char* cls;
        // Decides whether the DragKind line is added to the description and expected back.
        bool dragKind; // the form display leaves DragKind unpublished
    };
    const Case cases[] = {
        {"TLMDLabel", true}, {"TLMDSimpleLabel", true}, {"TLMDSimplePanel", true}, {"TLMDFormDisplay", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cls);
        // The same lines serve as input and as the expected output, so the spelling here has to be
        // exactly what the writer produces.
        Lines drag = {"DragCursor = crHandPoint", "DragMode = dmAutomatic", "OnDragDrop = DroppedOn",
                      "OnDragOver = DraggedOver", "OnEndDrag = DragEnded",  "OnStartDrag = DragStarted"};
        if (c.dragKind) drag.push_back("DragKind = dkDock");
        std::string settings;
        // The indent is added just for the input. The search in the output leaves it out and so
        // does not depend on how deep the writer nests.
        for (const std::string& line : drag) settings += "    " + line + "\n";
        // The form is the root and the control its child, and the handlers are given by name
        // alone.
        Show(std::string("object F: TBasesForm\n  object C: ") + c.cls + "\n" + settings + "  end\nend\n");
        auto* control = Find<TControl>("C");
        // Reading the live control shows that the values reached it, which the written text by
        // itself would not prove.
        EXPECT_EQ(control->DragMode(), dmAutomatic);
        EXPECT_EQ(control->DragCursor, crHandPoint);
        const std::string written = WriteComponentDescription(form());
        // The line break is part of the search, so a longer value that merely begins with the
        // expected one does not match.
        for (const std::string& line : drag) EXPECT_NE(written.find(line + "\n"), std::string::npos) << line;

        // A second form with the same class and no settings shows what the writer makes of
        // untouched properties.
        Show(std::string("object F: TBasesForm\n  object C: ") + c.cls + "\n  end\nend\n");
        const std::string plain = WriteComponentDescription(form());
        // The bare names are searched, so a property written with any value at all would fail.
        // DragKind is looked for in all four classes, including the one that does not publish it.
        for (const char* name :
             {"DragCursor", "DragKind", "DragMode", "OnDragDrop", "OnDragOver", "OnEndDrag", "OnStartDrag"})
            EXPECT_EQ(plain.find(name), std::string::npos) << name;
    }
}

// A label in the automatic drag mode is dragged by the mouse onto a simple panel that takes it.
TEST_F(LabelTest, ALabelDraggedOntoASimplePanelIsDroppedThere) {
    // The label starts at 10,10 and the panel at 150,10, with bare form between them. The panel
    // needs its OnDragOver handler as well as OnDragDrop, because a control is offered a drop only
    // after it has accepted the drag.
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
    // The whole log is compared at the end, so anything recorded while the form was being shown
    // has to go first.
    Log().clear();
    // Two pixels inside the label's corner, so the press that follows lands on the label and its
    // automatic drag mode takes over.
    input.moveTo(form()->Handle(), {12, 12});
    input.press();
    // A move of 28 pixels with the button held. It ends well left of the panel at 150, so the
    // panel must not report anything for it.
    input.moveTo(form()->Handle(), {40, 12});
    // This point is given in the panel's own coordinates, which is why the log reads 20,20 and not
    // a position on the form.
    input.moveTo(panel->Handle(), {20, 20});
    input.release();
    // The order matters: the target gets its drop before the source hears that the drag has ended,
    // and that last event names the target and the point within it. An extra event, such as a
    // second entry, would fail the comparison.
    EXPECT_EQ(Log(),
              (Lines{"start-drag L", "drag-enter P 20,20 from L", "drop P 20,20 from L", "end-drag L 20,20 on P"}));
    // The release has to end the drag state too, not just send the events, or the label would
    // still count as being dragged.
    EXPECT_FALSE(Find<TLMDLabel>("L")->Dragging());
}

// ---- the simple label ------------------------------------------------------------------------------------------

} // namespace
} // namespace bases_test
