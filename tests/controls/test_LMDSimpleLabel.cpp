// The simple label: its internet and custom jumps (the address opened, a failed jump, the jump mode's cursor, colour
// and underline, the action of a custom jump) and its centred, disabled 3D text.
#include "ControlsTestSupport.h"
#include "LibraryControlsTestSupport.h"

#include "controls/LMDSimpleLabel.h"
#include "platform/vcl/ActnList.h"
#include "platform/vcl/Streaming.h"

namespace bases_test {
namespace {

// These tests build a form with one label from a text description, drive the label by a mouse
// click, Execute, Click or its setters, and then read back its state. What a jump would open ends
// up in the recording desktop, whose Result decides whether the opening succeeds. What handlers
// and actions do ends up in Log(), which is cleared right before the step under test so that
// entries from showing the form don't count. The last test compares painted pixels instead, with
// this legend turning colours into letters.
const gdi::testing::Legend kSimpleLabelLegend{{gdi::clBtnFace, '.'}, {gdi::clBlack, '#'},
                                              {gdi::clWhite, 'w'},   {gdi::clGray, 's'},
                                              {gdi::clRed, 'r'},     {static_cast<gdi::TColor>(0x7F7FFF), 'p'}};

class SimpleLabelTest : public LibraryControlsTest {
protected:
    // Lines are property lines of the label's description, indented by four spaces and joined by
    // line breaks, with none at the end. The label belongs to the form just shown, so the tests
    // take the pointer anew after each call.
    TLMDSimpleLabel* ShowLabel(const std::string& Lines) {
        Show(LabelForm("TLMDSimpleLabel", Lines));
        return Find<TLMDSimpleLabel>("L");
    }
    // Made afresh for each test: Opened starts empty, and a Result set to false stays so until the
    // test ends.
    RecordingDesktop desktop;
};

TEST_F(SimpleLabelTest, AnInternetJumpOpensTheAddressOrTheMailAddressOfItsCaption) {
    struct Case {
        const char* caption;
        const char* jump;
        const char* opened;
    };
    const Case cases[] = {
        {"ann@example.org", "", "mailto:ann@example.org"},
        {"www.example.org", "", "www.example.org"},
        {"Our pages", "https://example.org/lotto", "https://example.org/lotto"},
        {"ann@example.org", "   ", "mailto:ann@example.org"}, // a blank jump counts as none
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        // The desktop outlives a pass of the loop; without this the second case would find two
        // addresses and fail the comparison with a list of one.
        desktop.Opened.clear();
        TLMDSimpleLabel* label = ShowLabel(std::string("    Caption = '") + c.caption + "'\n    Jump = '" + c.jump +
                                           "'\n    JumpMode = jmInternet\n    OnClick = Painted");
        // OnClick is connected to Painted, so a click that reached the program's handler would
        // leave an entry here.
        Log().clear();
        input.click(form()->Handle(), {12, 12});
        EXPECT_EQ(desktop.Opened, (std::vector<std::string>{c.opened}));
        EXPECT_EQ(Log(), Lines{}) << "a jump is not a click of the program's";
        // The label is new in this pass, so its counter started at 0.
        EXPECT_EQ(label->GetCounter(), 1);
        EXPECT_EQ(label->Font()->Color(), gdi::clPurple) << "ActiveColor after the press";
    }
}

TEST_F(SimpleLabelTest, AFailedInternetJumpDisablesTheLabelAndEndsItsJumpMode) {
    TLMDSimpleLabel* label = ShowLabel("    Caption = 'ann@example.org'\n    JumpMode = jmInternet");
    // From here on the desktop reports every opening as failed, for the second label below as
    // well.
    desktop.Result = false;
    label->Execute();
    EXPECT_EQ(label->JumpMode(), jmNone);
    EXPECT_FALSE(label->Enabled());
    EXPECT_EQ(label->Cursor(), crHandPoint) << "the mode is stored directly, without its other changes";

    // Result is still false, so this opening fails too; the other jump mode alone makes the
    // difference.
    label = ShowLabel("    Caption = 'lotto.exe'\n    JumpMode = jmApplication");
    label->Execute();
    // Opened was not cleared after the first label's jump, hence the look at the newest entry.
    EXPECT_EQ(desktop.Opened.back(), "lotto.exe");
    EXPECT_EQ(label->JumpMode(), jmApplication) << "an application jump ignores failures";
    EXPECT_TRUE(label->Enabled());
}

TEST_F(SimpleLabelTest, TheJumpModeSetsCursorColourAndUnderline) {
    TLMDSimpleLabel* label = ShowLabel("    Caption = 'Link'");
    EXPECT_EQ(label->Cursor(), crDefault);
    label->SetJumpMode(jmCustom);
    EXPECT_EQ(label->Cursor(), crHandPoint);
    EXPECT_EQ(label->Font()->Color(), gdi::clBlue);
    EXPECT_TRUE(label->Font()->Style().Contains(fsUnderline));
    // Two runs show that the counter adds up, while the colour changes from blue to purple and
    // stays there.
    label->Execute();
    label->Execute();
    EXPECT_EQ(label->GetCounter(), 2);
    EXPECT_EQ(label->Font()->Color(), gdi::clPurple);
    EXPECT_TRUE(desktop.Opened.empty()) << "a custom jump opens nothing";
    // Leaving the jump mode takes back cursor, colour and underline but not the counter: it still
    // reads 2 at the end, which also shows that Execute added nothing.
    label->SetJumpMode(jmNone);
    EXPECT_EQ(label->Cursor(), crDefault);
    EXPECT_EQ(label->Font()->Color(), gdi::clBlack);
    EXPECT_FALSE(label->Font()->Style().Contains(fsUnderline));
    label->Execute();
    EXPECT_EQ(label->GetCounter(), 2) << "no jump mode, no count";
}

TEST_F(SimpleLabelTest, AnOlderDescriptionsUseAsJumpMakesAnInternetLink) {
    TLMDSimpleLabel* label = ShowLabel("    Caption = 'Link'\n    UseAsJump = True");
    EXPECT_EQ(label->JumpMode(), jmInternet);
    // Index 1 is the colour of a link not yet followed: this label has not been executed, and its
    // font changes without a further call.
    label->SetColor(1, gdi::clGreen);
    EXPECT_EQ(label->Font()->Color(), gdi::clGreen) << "the old link's colour follows at once";
    label->SetJumpUnderLine(false);
    EXPECT_FALSE(label->Font()->Style().Contains(fsUnderline));
    EXPECT_EQ(WriteComponentDescription(label).find("UseAsJump"), std::string::npos) << "read, never written";
}

// An action gives a custom jump label its caption, state and click; a label of another jump mode keeps its own,
// and the action still runs on a click of a label in no jump mode.
TEST_F(SimpleLabelTest, OnlyACustomJumpTakesItsActionsCaptionAndState) {
    // The description below names both classes, and the reader can create only classes it finds
    // registered.
    RegisterClasses<TActionList, TAction>();
    struct Case {
        const char* mode;
        const char* caption;
        bool enabled;
        const char* log; // after a click
    };
    // The action is disabled and captioned "Open", the label enabled and captioned "Link", so
    // either value tells whose it is. The first row's log is not compared, as that case ends
    // before the click; the last row's is empty because the click goes to the jump and not to the
    // action.
    const Case cases[] = {
        {"jmCustom", "Open", false, ""},
        {"jmNone", "Link", true, "paint Act"},
        {"jmApplication", "Link", true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        Show(std::string(R"(object F: TBasesForm
  Width = 300
  Height = 200
  object Actions: TActionList
    object Act: TAction
      Caption = 'Open'
      OnExecute = Painted
    end
  end
  object L: TLMDSimpleLabel
    Left = 10
    Top = 10
    Caption = 'Link'
    JumpMode = )") +
             c.mode + R"(
  end
end
)");
        auto* label = Find<TLMDSimpleLabel>("L");
        auto* action = Find<TAction>("Act");
        // Disabled before it is attached, so that a label taking over the action's state differs
        // from its own enabled one.
        action->SetEnabled(false);
        label->SetAction(action);
        EXPECT_EQ(label->GetText(), c.caption);
        EXPECT_EQ(label->Enabled(), c.enabled);
        if (!c.enabled) continue;
        // Enabled again, so that an empty log can't be put down to a disabled action.
        action->SetEnabled(true);
        Log().clear();
        label->Click();
        // An empty string has its terminator at index 0, which selects the empty list.
        EXPECT_EQ(Log(), c.log[0] ? Lines{c.log} : Lines{});
    }
    // Here the link to the action is read from the description rather than set by a call, and it
    // must come out again when the form is written.
    Show("object F: TBasesForm\n  object Actions: TActionList\n    object Act: TAction\n    end\n  end\n"
         "  object L: TLMDSimpleLabel\n    Action = Act\n    JumpMode = jmCustom\n  end\nend\n");
    EXPECT_NE(WriteComponentDescription(form()).find("Action = Act\n"), std::string::npos);
}

TEST_F(SimpleLabelTest, ASimpleLabelCentresAndDrawsDisabledTextIn3D) {
    TLMDSimpleLabel* label =
        ShowLabel("    AutoSize = False\n    Width = 30\n    Height = 15\n    Alignment = agCenter\n"
                  "    Transparent = False\n    Color = clBtnFace\n    Caption = 'I'\n"
                  "    Font3D.DisabledStyle = ds3d\n    Enabled = False");
    // clang-format off
    EXPECT_EQ(Picture(label, kSimpleLabelLegend), "..............................\n"
                                       "..............................\n"
                                       "..............................\n"
                                       "............ssss..............\n"
                                       "............ssssw.............\n"
                                       "............ssssw.............\n"
                                       "............ssssw.............\n"
                                       "............ssssw.............\n"
                                       "............ssssw.............\n"
                                       "............ssssw.............\n"
                                       "............ssssw.............\n"
                                       ".............wwww.............\n"
                                       "..............................\n"
                                       "..............................\n"
                                       "..............................\n");
    // clang-format on
}

} // namespace
} // namespace bases_test
