// The information label: its text (prefix, colon, tabs, value, digit picture), the date on a fake clock, the lock
// keys after keys typed through the window layer, the refresh timer's rhythm and the repaints it causes.
#include "ControlsTestSupport.h"
#include "LibraryControlsTestSupport.h"

#include "controls/LMDApplication.h"
#include "platform/rtl/DateTime.h"
#include "platform/wm/Input.h"

namespace bases_test {
namespace {

// An information label that counts its paints.
class TCountedInfoLabel : public TLMDInformationLabel {
    // Gives the class its own name for the streaming system; the description below creates its
    // labels as TCountedInfoLabel.
    VCL_CLASS(TCountedInfoLabel, TLMDInformationLabel)
public:
    using TLMDInformationLabel::TLMDInformationLabel;
    // Counts from construction on, so it includes the paints made while the form is shown. Tests
    // therefore compare it with a value read just before the step they measure.
    int Paints = 0;

protected:
    // Counts each call before the inherited painting, so a call that ends up drawing nothing would
    // still count.
    void Paint() override {
        ++Paints;
        TLMDInformationLabel::Paint();
    }
};

// The main window's four indicators, as its description has them.
constexpr const char* kIndicators = R"(object F: TBasesForm
  Width = 400
  Height = 100
  Font.Name = 'Test Box'
  object DateLabel: TCountedInfoLabel
    Left = 300
    Top = 10
    Info = itCurrentDateTime
    DateTimeFormat = 'mm/dd/yyyy'
    UseStandardCaption = False
    InsertTabs = 0
    Bevel.Mode = bmStandard
    Alignment = agCenter
  end
  object NumLabel: TCountedInfoLabel
    Left = 200
    Top = 10
    Caption = 'Num:'
    Info = itNumLock
    UseStandardCaption = False
    InsertTabs = 0
    Bevel.Mode = bmStandard
    Alignment = agCenter
  end
  object ScrollLabel: TCountedInfoLabel
    Left = 100
    Top = 10
    Caption = 'Scroll:'
    Info = itScroll
    UseStandardCaption = False
    InsertTabs = 0
    Bevel.Mode = bmStandard
    Alignment = agCenter
  end
  object CapsLabel: TCountedInfoLabel
    Left = 10
    Top = 10
    Caption = 'Caps:'
    Info = itCapsLock
    UseStandardCaption = False
    InsertTabs = 0
    Bevel.Mode = bmStandard
    Alignment = agCenter
  end
end
)";

class InformationLabelTest : public LibraryControlsTest {
protected:
    // Registration has to come before the first Show, because reading a description must find the
    // class by the name written there.
    InformationLabelTest() { RegisterClasses<TCountedInfoLabel>(); }
    // The lock toggles live in the window layer, not in the fixture. Left on, they would carry
    // over into the next test, where labels are expected to start with "Off".
    ~InformationLabelTest() override {
        for (wm::BYTE key : {wm::VK_NUMLOCK, wm::VK_CAPITAL, wm::VK_SCROLL}) wm::SetKeyToggle(key, false);
    }
    // Asks the label for its composed text directly, so the text can be checked without a paint or
    // a timer tick.
    static std::string TextOf(TLMDInformationLabel* Label) {
        std::string text;
        Label->ReturnCaption(text);
        return text;
    }
};

TEST_F(InformationLabelTest, TheTextIsPrefixColonTabsAndValue) {
    controls_test::FakeSystemInfo system;
    system.User = "ann";
    struct Case {
        bool standard;
        const char* caption;
        int colon, tabs;
        const char* text;
    };
    // The colon number is the count of tabs that stand before the colon, and a negative one means
    // no colon: 1 with one tab gives "User\t:ann", 2 with two tabs gives "User\t\t:ann".
    const Case cases[] = {
        {false, "Num:", -1, 0, "Num: ann"},  // no tabs: one blank after a prefix
        {false, "", -1, 0, "ann"},           // and none without one
        {false, "User", -1, 1, "User\tann"}, // the defaults
        {false, "User", 0, 1, "User:\tann"},
        {false, "User", 1, 1, "User\t:ann"},
        {false, "User", 2, 2, "User\t\t:ann"},
        {false, "User", 3, 2, "User\t\tann"}, // a colon after a tab that is not there: none
        {false, "", 0, 0, ":ann"},
        {true, "ignored", -1, 1, "Username\tann"},
    };
    // No Info is given here, so these cases also rely on the user name being the default kind of
    // information.
    Show("object F: TBasesForm\n  object L: TLMDInformationLabel\n  end\nend\n");
    auto* label = Find<TLMDInformationLabel>("L");
    for (const Case& c : cases) {
        label->SetStandartCaption(c.standard);
        label->SetCaption(c.caption);
        label->SetDB(static_cast<int8_t>(c.colon));
        label->SetTabs(static_cast<int8_t>(c.tabs));
        EXPECT_EQ(TextOf(label), c.text) << c.caption << " " << c.colon << " " << c.tabs;
    }
    // The last case left the standard caption on. With it off, an empty caption and no colon, only
    // the tabs and the value remain.
    label->SetStandartCaption(false);
    label->SetCaption("");
    label->SetDB(-1);
    label->SetTabs(-1);
    EXPECT_EQ(TextOf(label), std::string(255, '\t') + "ann") << "the tab count is unsigned";
}

// Read right to left, the text "ab " shows its blank first: the letters move one cell of the test font (6 pixels) to
// the right, as in the other labels.
TEST_F(InformationLabelTest, TheTextReadsRightToLeftUnderBiDiMode) {
    controls_test::FakeSystemInfo system;
    system.User = "ab ";
    // The first black column of each pass, counted from the label's left edge; -1 means none found
    // yet and keeps the scan below running.
    int first[2] = {-1, -1};
    for (int rightToLeft = 0; rightToLeft < 2; ++rightToLeft) {
        // Both passes use the same fixed size and centring, so only the reading order can move the
        // letters.
        Show(std::string("object F: TBasesForm\n  Font.Name = 'Test Box'\n  Font.Color = clBlack\n"
                         "  object L: TLMDInformationLabel\n    Left = 10\n    Top = 10\n    AutoSize = False\n"
                         "    Width = 60\n    Height = 20\n    Alignment = agCenter\n    Info = itUser\n"
                         "    UseStandardCaption = False\n    InsertTabs = 0\n") +
             (rightToLeft ? "    BiDiMode = bdRightToLeftReadingOnly\n" : "") + "  end\nend\n");
        auto* label = Find<TLMDInformationLabel>("L");
        // The reading order affects the drawing only: the text keeps its logical order, and its
        // trailing blank, which causes the shift, must still be there.
        ASSERT_EQ(TextOf(label), "ab ");
        const gdi::TRect r = InSurface(label);
        // Scans column by column from the left. The break leaves only the inner loop; the test on
        // first then ends the outer one.
        for (int x = r.Left; x < r.Right && first[rightToLeft] < 0; ++x)
            for (int y = r.Top; y < r.Bottom; ++y)
                if (surface().GetPixel(x, y) == gdi::RGB(0, 0, 0)) {
                    first[rightToLeft] = x - r.Left;
                    break;
                }
    }
    // Without this check a pass that found nothing would leave -1, and the comparison below could
    // hold by chance.
    EXPECT_GE(first[0], 0);
    EXPECT_EQ(first[1], first[0] + 6);
}

TEST_F(InformationLabelTest, NumbersGoThroughTheDigitPicture) {
    struct Case {
        const char* value;
        const char* picture;
        const char* text;
    };
    // Digits fill the zeros from the right, and zeros without a digit stay: 512 in "0,000" gives
    // "0,512". Digits left over go in front, so 1234567 in "0.000" gives "1234.567". Other
    // characters of the picture stay in place.
    const Case cases[] = {
        {"7654321", "0,000,000", "7,654,321"},
        {"12", "0000", "0012"},
        {"512", "0,000", "0,512"},
        {"1234567", "0.000", "1234.567"},
        {"123", "", "123"},
        {"5", "#0", "#5"},
        {"", "00", "00"},
        {"98765", "00", "98765"},
    };
    for (const Case& c : cases) EXPECT_EQ(LMDApplyDigitPicture(c.value, c.picture), c.text) << c.picture;

    controls_test::FakeSystemInfo system;
    // 512 shifted by 20 is 536870912 bytes: divided by 1024 that is 524288, divided by 1048576 it
    // is 512.
    system.Mem.TotalPhys = 512ull << 20;
    Show("object F: TBasesForm\n  object L: TLMDInformationLabel\n    Info = itMemSize\n  end\nend\n");
    auto* label = Find<TLMDInformationLabel>("L");
    label->SetDevide(1024);
    EXPECT_EQ(TextOf(label), "Memory size\t524288");
    label->SetDevide(1048576);
    label->SetNumberFormat("0,000");
    EXPECT_EQ(TextOf(label), "Memory size\t0,512");
    // The picture "0,000" is still set when the kind changes. The name "ann" is the fake's
    // default, as this test sets no user.
    label->SetInfo(itUser);
    EXPECT_EQ(TextOf(label), "Username\tann") << "only numbers take the picture";
}

TEST_F(InformationLabelTest, TheDateLabelShowsTheDateAloneAndRepaintsOnlyWhenItChanges) {
    controls_test::FakeSystemInfo system;
    // Two seconds before midnight, yet the six seconds advanced below do not change the date:
    // app.advance drives the timers, while system.Time moves only when assigned.
    system.Time = rtl::EncodeDate(2024, 3, 7) + rtl::EncodeTime(23, 59, 58, 0);
    Show(kIndicators);
    auto* date = Find<TCountedInfoLabel>("DateLabel");
    EXPECT_EQ(TextOf(date), "03/07/2024");
    EXPECT_EQ(date->RefreshTimer()->Interval(), 1000);
    EXPECT_TRUE(date->RefreshTimer()->Enabled());
    // 10 characters, a one-pixel frame and a pixel of room on each side.
    EXPECT_EQ(date->BoundsRect(), gdi::Bounds(300, 10, 64, 17));

    app.advance(1000); // the first tick takes the value it will compare with
    const int paints = date->Paints;
    app.advance(5000);
    EXPECT_EQ(date->Paints, paints) << "the same date: no repaint";
    system.Time = rtl::EncodeDate(2024, 3, 8);
    app.advance(999);
    EXPECT_EQ(date->Paints, paints) << "not before the next tick";
    app.advance(1);
    EXPECT_EQ(date->Paints, paints + 1);
    EXPECT_EQ(TextOf(date), "03/08/2024");
}

TEST_F(InformationLabelTest, TheLockKeyLabelsFollowTheKeysTypedFourTimesASecond) {
    Show(kIndicators);
    auto* num = Find<TCountedInfoLabel>("NumLabel");
    auto* caps = Find<TCountedInfoLabel>("CapsLabel");
    auto* scroll = Find<TCountedInfoLabel>("ScrollLabel");
    for (auto* label : {num, caps, scroll}) EXPECT_EQ(label->RefreshTimer()->Interval(), 250);
    EXPECT_EQ(TextOf(num), "Num: Off");
    // Eight characters of 6 pixels plus 4 for frame and room make 52.
    EXPECT_EQ(num->BoundsRect(), gdi::Bounds(200, 10, 52, 17));
    // Lets each label take its first comparison value, so that later repaints come from key
    // changes alone.
    app.advance(250);

    struct Step {
        wm::BYTE key;
        const char *num, *caps, *scroll;
    };
    // The toggles add up from step to step: each row shows all three keys, and the last one turns
    // Num Lock off again.
    const Step steps[] = {
        {wm::VK_NUMLOCK, "Num: On", "Caps: Off", "Scroll: Off"},
        {wm::VK_CAPITAL, "Num: On", "Caps: On", "Scroll: Off"},
        {wm::VK_SCROLL, "Num: On", "Caps: On", "Scroll: On"},
        {wm::VK_NUMLOCK, "Num: Off", "Caps: On", "Scroll: On"},
    };
    for (const Step& s : steps) {
        input.tap(s.key);
        // Read after the tap, so only paints during the following tick are measured.
        const int numPaints = num->Paints, capsPaints = caps->Paints;
        app.advance(250);
        EXPECT_EQ(TextOf(num), s.num);
        EXPECT_EQ(TextOf(caps), s.caps);
        EXPECT_EQ(TextOf(scroll), s.scroll);
        EXPECT_EQ(num->Paints > numPaints, s.key == wm::VK_NUMLOCK) << "repainted when its key changed";
        EXPECT_EQ(caps->Paints > capsPaints, s.key == wm::VK_CAPITAL);
        // "Num: On" has 7 characters and so 46 pixels, "Num: Off" has 8 and so 52: the width
        // follows the text both ways.
        EXPECT_EQ(num->Width(), 6 * static_cast<int>(std::string(s.num).size()) + 4) << "fitted to the text";
    }

    // Changes the state without any key message, so the label can learn of it only by asking at
    // its next tick.
    wm::SetKeyToggle(wm::VK_CAPITAL, false); // the desktop reports the key's state
    app.advance(250);
    EXPECT_EQ(TextOf(caps), "Caps: Off");
}

TEST_F(InformationLabelTest, AnUnchangedTickDoesNotKeepTheNextPaintFromDrawing) {
    Show(kIndicators);
    auto* num = Find<TCountedInfoLabel>("NumLabel");
    app.advance(500); // two ticks, the second with the value of the first
    num->Invalidate();
    app.pump();
    // The eight characters of "Num: Off" span about 48 pixels, so a black box wider than 40 means
    // nearly the whole text was drawn.
    EXPECT_GT(BoxOf(num, gdi::clBlack).Width(), 40) << "the text is drawn";
}

TEST_F(InformationLabelTest, ASettingRepaintsOnlyALabelItChanges) {
    controls_test::FakeSystemInfo system;
    system.Time = rtl::EncodeDate(2024, 3, 7);
    Show(kIndicators);
    auto* num = Find<TCountedInfoLabel>("NumLabel");
    auto* date = Find<TCountedInfoLabel>("DateLabel");
    int paints = num->Paints;
    num->SetDateTimeFormat("yyyy");
    // Pending paints are carried out here; without it the count would stay the same whatever the
    // setter did.
    app.pump();
    EXPECT_EQ(num->Paints, paints) << "a date format does not concern a lock-key label";
    num->SetNumberFormat("000");
    app.pump();
    EXPECT_EQ(num->Paints, paints) << "nor a number format";
    paints = date->Paints;
    date->SetDateTimeFormat("yyyy");
    app.pump();
    EXPECT_GT(date->Paints, paints);
    EXPECT_EQ(TextOf(date), "2024");
    // Four characters of 6 pixels plus 4.
    EXPECT_EQ(date->Width(), 28) << "fitted to the new text";
}

TEST_F(InformationLabelTest, TheRefreshTimerRunsOnTheSharedTimerWhenAsked) {
    Show(kIndicators);
    auto* num = Find<TCountedInfoLabel>("NumLabel");
    num->SetUseGlobalTimer(true);
    EXPECT_TRUE(num->RefreshTimer()->Global());
    // Switching to the shared timer replaces the lock-key interval of 250, so the next tick comes
    // after 500.
    EXPECT_EQ(num->RefreshTimer()->Interval(), 500);
    input.tap(wm::VK_NUMLOCK);
    app.advance(500);
    EXPECT_EQ(TextOf(num), "Num: On");
    num->SetUseGlobalTimer(false);
    EXPECT_FALSE(num->RefreshTimer()->Global());
    // Switching back does not restore 250: the setter puts in 1000 whatever the kind, until
    // SetInfo chooses again.
    EXPECT_EQ(num->RefreshTimer()->Interval(), 1000);
    num->SetInfo(itCapsLock);
    EXPECT_EQ(num->RefreshTimer()->Interval(), 250) << "the later setting wins";
    num->SetInfo(itUser);
    EXPECT_FALSE(num->RefreshTimer()->Enabled()) << "other kinds do not refresh";
}

TEST_F(InformationLabelTest, WhileDesignedTheTimerStaysOff) {
    Show("object F: TBasesForm\nend\n");
    auto* label = new TLMDInformationLabel(form());
    // Set before the kind is chosen, so that SetInfo already finds the label being designed: it
    // still picks the interval of 250 but does not start the timer.
    label->SetDesigning(true);
    label->SetInfo(itNumLock);
    EXPECT_EQ(label->RefreshTimer()->Interval(), 250);
    EXPECT_FALSE(label->RefreshTimer()->Enabled());
}

} // namespace
} // namespace bases_test
