// The windowless button's state machine, driven through the real input path on the fake clock: hover and its 100 ms
// poll, press and release inside and outside, option-set groups, auto-repeat, the drop-down strip, enabling and the
// accelerator. The concrete speed button stands in for the base (the base paints nothing).
#include "GraphicButtonsTestSupport.h"

#include "controls/LMDApplication.h"
#include "controls/LMDSpeedButton.h"
#include "platform/wm/Input.h"
#include "platform/wm/Messages.h"

#include <functional>

namespace buttons_test {
namespace {

// Only A has a caption and an OnDropDown handler, so the accelerator and drop-down tests work with
// A alone. With its strip shown A grows from 40 to 52 pixels, spans 8 to 60 on the form and
// reaches 2 pixels into B at 58. The strip click at x = 45 lands at form x = 53, still left of B.
const std::string kButtons = ButtonsFormWithMenu(300, 200, R"(  object A: TLMDSpeedButton
    Left = 8
    Top = 8
    Width = 40
    Height = 24
    Caption = '&Go'
    OnClick = Clicked
    OnDropDown = DroppedDown
  end
  object B: TLMDSpeedButton
    Left = 58
    Top = 8
    Width = 40
    Height = 24
    OnClick = Clicked
  end
  object C: TLMDSpeedButton
    Left = 108
    Top = 8
    Width = 40
    Height = 24
    OnClick = Clicked
  end
)");

class GraphicButtonTest : public ButtonsTest {
public:
    // Null until ShowButtons runs, and looked up again by each call. The table tests call it for
    // every row, so a pointer taken in one row must not be kept for the next.
    TLMDSpeedButton *a = nullptr, *b = nullptr, *c = nullptr;
    void ShowButtons() {
        Show(kButtons);
        a = Find<TLMDSpeedButton>("A");
        b = Find<TLMDSpeedButton>("B");
        c = Find<TLMDSpeedButton>("C");
    }
    // Puts all three buttons in group 1, so that pressing one can release the others. It
    // dereferences a, b and c, so ShowButtons has to come first.
    void Group(bool AllowAllUp) {
        for (TLMDSpeedButton* x : {a, b, c}) {
            x->SetGroupIndex(1);
            x->SetAllowAllUp(AllowAllUp);
        }
    }
};

// Each row shows the form again, then checks the clicks logged and the state A is left in. The
// test does not clear the log between rows, so the rows that expect no click rely on ShowButtons
// starting with an empty one.
TEST_F(GraphicButtonTest, PressAndReleaseTable) {
    struct Case {
        const char* name;
        // Takes the fixture as an argument, so the lambdas need no capture and read the pointers
        // that ShowButtons has just set.
        std::function<void(GraphicButtonTest&)> act;
        Lines log;
        TLMDButtonState state;
    };
    const Case cases[] = {
        {"hovering makes it hot",
         [](GraphicButtonTest& t) {
             t.MoveTo(t.a, {5, 5});
         },
         {},
         bsMouseOver},
        {"leaving cools it",
         [](GraphicButtonTest& t) {
             t.MoveTo(t.a, {5, 5});
             t.MoveAway();
         },
         {},
         bsUp},
        {"held down",
         [](GraphicButtonTest& t) {
             t.PressAt(t.a, {5, 5});
         },
         {},
         bsDown},
        {"released inside clicks and stays hot",
         [](GraphicButtonTest& t) {
             t.ClickAt(t.a, {5, 5});
         },
         {"click A"},
         bsMouseOver},
        {"released outside does not click",
         [](GraphicButtonTest& t) {
             // The press starts on A but the cursor is elsewhere at the release, so A ends as
             // bsUp, not bsMouseOver, and no click is logged.
             t.PressAt(t.a, {5, 5});
             t.MoveAway();
             t.input.release();
         },
         {},
         bsUp},
        {"dragged off shows up, dragged back down again",
         [](GraphicButtonTest& t) {
             t.PressAt(t.a, {5, 5});
             t.MoveAway();
             t.MoveTo(t.a, {6, 6});
         },
         {},
         bsDown},
        {"dragged off and back then released clicks",
         [](GraphicButtonTest& t) {
             t.PressAt(t.a, {5, 5});
             t.MoveAway();
             t.MoveTo(t.a, {6, 6});
             t.input.release();
         },
         {"click A"},
         bsMouseOver},
        {"the right button does nothing",
         [](GraphicButtonTest& t) {
             // Hovering first gives A a state that the right button could disturb: bsMouseOver
             // must survive both its press and its release.
             t.MoveTo(t.a, {5, 5});
             t.input.press(wm::testing::Button::Right);
             t.input.release(wm::testing::Button::Right);
         },
         {},
         bsMouseOver},
        {"a disabled button ignores the mouse",
         [](GraphicButtonTest& t) {
             t.a->SetEnabled(false);
             t.ClickAt(t.a, {5, 5});
         },
         {},
         bsDisabledUp},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        ShowButtons();
        k.act(*this);
        EXPECT_EQ(Log(), k.log);
        EXPECT_EQ(a->ButtonState(), k.state);
    }
}

TEST_F(GraphicButtonTest, AButtonTheCursorLeftWithoutAMouseMoveCoolsWithin100Ms) {
    ShowButtons();
    MoveTo(a, {5, 5});
    ASSERT_EQ(a->ButtonState(), bsMouseOver);
    ASSERT_NE(a->Timer(0), nullptr);
    // The cursor jumps elsewhere (over another window) without the button hearing of it: no mouse move arrives.
    app.setMessageFilter([](wm::MSG& msg) { return msg.message == wm::WM_MOUSEMOVE; });
    // With mouse moves filtered out, the hover poll on Timer(0) is what is left to notice that the
    // cursor is gone.
    wm::SetCursorPos(2000, 2000);
    app.advance(100);
    EXPECT_EQ(a->ButtonState(), bsUp);
    // The poll ends with the hot state: the timer exists while A is hot and is gone once A has
    // cooled.
    EXPECT_EQ(a->Timer(0), nullptr);
}

TEST_F(GraphicButtonTest, GroupButtonsStayDownAndReleaseEachOther) {
    struct Case {
        const char* name;
        bool allowAllUp;
        std::function<void(GraphicButtonTest&)> act;
        Lines log;
        std::array<bool, 3> pressed;
    };
    const Case cases[] = {
        {"a click presses",
         false,
         [](GraphicButtonTest& t) {
             t.ClickAt(t.a, {5, 5});
         },
         {"click A"},
         {true, false, false}},
        {"pressing another releases the first",
         false,
         [](GraphicButtonTest& t) {
             t.ClickAt(t.a, {5, 5});
             t.ClickAt(t.b, {5, 5});
         },
         {"click A", "click B"},
         {false, true, false}},
        {"clicking the pressed one again without AllowAllUp: stays down, no click",
         false,
         [](GraphicButtonTest& t) {
             // The second click meets a button that is already down. In a group that must keep one
             // button down nothing changes, so OnClick stays silent too.
             t.ClickAt(t.a, {5, 5});
             t.ClickAt(t.a, {5, 5});
         },
         {"click A"},
         {true, false, false}},
        {"with AllowAllUp it comes up and clicks",
         true,
         [](GraphicButtonTest& t) {
             t.ClickAt(t.a, {5, 5});
             t.ClickAt(t.a, {5, 5});
         },
         {"click A", "click A"},
         {false, false, false}},
        {"pressed from code releases the group too",
         false,
         [](GraphicButtonTest& t) {
             // SetPressed moves the group's pressed state as a click would, A up and C down, but
             // fires no OnClick, hence the empty log.
             t.a->SetPressed(true);
             t.c->SetPressed(true);
         },
         {},
         {false, false, true}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        ShowButtons();
        Group(k.allowAllUp);
        k.act(*this);
        EXPECT_EQ(Log(), k.log);
        // The extra parentheses keep the commas of the array type and its braces from splitting
        // the macro's arguments.
        EXPECT_EQ((std::array<bool, 3>{a->Pressed(), b->Pressed(), c->Pressed()}), k.pressed);
        // Comparing two booleans tests both directions: A shows bsOptionSet when it is pressed and
        // some other state when it is not.
        EXPECT_EQ(a->ButtonState() == bsOptionSet, k.pressed[0]);
    }
}

TEST_F(GraphicButtonTest, AButtonInNoGroupIsNeverPressed) {
    ShowButtons();
    // A has no group index yet, so the request is dropped and A stays up.
    a->SetPressed(true);
    EXPECT_FALSE(a->Pressed());
    EXPECT_EQ(a->ButtonState(), bsUp);
}

TEST_F(GraphicButtonTest, DisablingAPressedGroupButtonShowsItDisabledDown) {
    ShowButtons();
    Group(false);
    a->SetPressed(true);
    // Disabling changes the look but keeps the pressed flag: A goes from bsOptionSet to
    // bsDisabledDown and back again, while B, never pressed, shows bsDisabledUp.
    a->SetEnabled(false);
    EXPECT_EQ(a->ButtonState(), bsDisabledDown);
    a->SetEnabled(true);
    EXPECT_EQ(a->ButtonState(), bsOptionSet);
    b->SetEnabled(false);
    EXPECT_EQ(b->ButtonState(), bsDisabledUp);
}

TEST_F(GraphicButtonTest, RepeatedClickClicksAtOnceAfterTheDelayThenEveryIntervalWhileHeldOverTheButton) {
    ShowButtons();
    a->SetRepeatedClick(true);
    PressAt(a, {5, 5});
    EXPECT_EQ(Log().size(), 1u) << "the press clicks at once";
    // 499 + 1 ms tests both sides of the 500 ms delay. The clicks come at 0, 500, 600 and 700 ms,
    // which makes the four counted below.
    app.advance(499);
    EXPECT_EQ(Log().size(), 1u);
    app.advance(1);
    EXPECT_EQ(Log().size(), 2u) << "after the delay";
    app.advance(100);
    app.advance(100);
    EXPECT_EQ(Log().size(), 4u) << "then every interval";
    MoveAway();
    app.advance(300);
    EXPECT_EQ(Log().size(), 4u) << "off the button the clicks stop";
    // One 100 ms interval is enough for the next click after coming back; the 500 ms delay is not
    // served again.
    MoveTo(a, {5, 5});
    app.advance(100);
    EXPECT_EQ(Log().size(), 5u) << "and resume back on it";
    input.release();
    app.advance(300);
    EXPECT_EQ(Log().size(), 5u) << "release adds none and stops the timer";
    // Timer(1) drives the repeat, apart from the hover poll on Timer(0).
    EXPECT_EQ(a->Timer(1), nullptr);
}

TEST_F(GraphicButtonTest, TheSplitStripOpensTheMenuAndTheMainPartClicks) {
    ShowButtons();
    auto* menu = Find<TLoggedPopupMenu>("Menu");
    a->SetDropDown(menu);
    a->SetDropDownCombo(true);
    EXPECT_EQ(a->Width(), 52) << "the strip widens the button by its 12 pixels";
    EXPECT_TRUE(a->SplitButton());

    // The menu opens at the bottom left corner of A, which is 24 high. Widening A on the right
    // does not move this corner.
    const gdi::TPoint corner = a->ClientToScreen({0, 24});
    // The strip covers x = 40 to 51 of the widened button, so 45 hits it and 20, used further
    // down, hits the face.
    ClickAt(a, {45, 5});
    EXPECT_EQ(Log(), (Lines{"drop-down A", "popup " + std::to_string(corner.X) + "," + std::to_string(corner.Y)}));
    EXPECT_EQ(a->ButtonState(), bsMouseOver) << "the face cools to hot after the menu";

    Log().clear();
    ClickAt(a, {20, 5});
    EXPECT_EQ(Log(), Lines{"click A"});

    a->SetDropDownCombo(false);
    EXPECT_EQ(a->Width(), 40);
    Log().clear();
    ClickAt(a, {20, 5});
    EXPECT_EQ(Log().front(), "drop-down A") << "without the strip the whole face opens the menu";
}

TEST_F(GraphicButtonTest, DropDownRightOpensAtTheTopRightCornerMovedDownByTheIndent) {
    ShowButtons();
    a->SetDropDown(Find<TLoggedPopupMenu>("Menu"));
    a->SetDropDownRight(true);
    a->SetDropDownIndent(3);
    // No strip is shown here, so the right edge is at the plain width of 40, and the indent of 3
    // gives the y.
    const gdi::TPoint corner = a->ClientToScreen({40, 3});
    a->DropDown();
    EXPECT_EQ(Log().back(), "popup " + std::to_string(corner.X) + "," + std::to_string(corner.Y));
}

TEST_F(GraphicButtonTest, TheAcceleratorClicksTogglesInAGroupAndOpensTheMenu) {
    ShowButtons();
    input.chord({wm::VK_MENU, 'G'});
    EXPECT_EQ(Log(), Lines{"click A"});

    Log().clear();
    a->SetGroupIndex(2);
    input.chord({wm::VK_MENU, 'G'});
    EXPECT_TRUE(a->Pressed());
    EXPECT_EQ(a->ButtonState(), bsOptionSet);
    EXPECT_EQ(Log(), Lines{"click A"});
    // A is the only button in group 2, so a second Alt+G would have to release it, which
    // AllowAllUp does not permit here.
    input.chord({wm::VK_MENU, 'G'});
    EXPECT_TRUE(a->Pressed()) << "without AllowAllUp the accelerator does not release it";

    Log().clear();
    // Index 0 takes A out of its group, so the next chord is not treated as a toggle.
    a->SetGroupIndex(0);
    a->SetDropDown(Find<TLoggedPopupMenu>("Menu"));
    input.chord({wm::VK_MENU, 'G'});
    EXPECT_EQ(Log().front(), "drop-down A");

    Log().clear();
    // The menu is still attached, so the empty log shows that Alt+G now reaches neither the menu
    // nor OnClick.
    a->SetUseCaption(false);
    input.chord({wm::VK_MENU, 'G'});
    EXPECT_EQ(Log(), Lines{}) << "a hidden caption has no accelerator";
}

} // namespace
} // namespace buttons_test
