// Mouse and keys: graphic children take their parent window's mouse messages, clicks and double clicks, capture,
// the control under the mouse, context menus with OnContextPopup, focus with OnEnter and OnExit, and the key events.
#include "ControlTestSupport.h"

#include "platform/vcl/Menus.h"
#include "platform/wm/Input.h"
#include "platform/backend/null/testing/InputInjector.h"

#include <gtest/gtest.h>

namespace ctltest {
namespace {

using wm::MAKELPARAM;

constexpr std::string_view kMouse = R"(object Root: TTestRoot
  Width = 100
  Height = 60
  object S: TTestShape
    Left = 10
    Top = 10
    Width = 20
    Height = 20
  end
  object D: TTestShape
    Left = 10
    Top = 40
    Width = 10
    Height = 10
    Enabled = False
  end
  object P: TTestPanel
    Left = 50
    Top = 10
    Width = 30
    Height = 30
    object Q: TTestShape
      Left = 5
      Top = 5
      Width = 10
      Height = 10
    end
  end
end
)";

class MouseTest : public ControlTest {
protected:
    void SetUp() override {
        Load(kMouse);
        root()->Show();
        for (const char* name : {"S", "D", "Q"}) Watch(Find<TControl>(name));
        Watch(root());
        app.pump();
        Log().clear();
    }

    // Logs the control's mouse events and clicks.
    static void Watch(TControl* c) {
        auto xy = [](int x, int y) { return " " + std::to_string(x) + "," + std::to_string(y); };
        c->OnMouseDown = [c, xy](TObject*, TMouseButton b, TShiftState s, int x, int y) {
            Log().push_back("down " + c->Name() + xy(x, y) + (b == mbRight ? " right" : "") +
                            (s.Contains(ssDouble) ? " double" : ""));
        };
        c->OnMouseUp = [c, xy](TObject*, TMouseButton, TShiftState, int x, int y) {
            Log().push_back("up " + c->Name() + xy(x, y));
        };
        c->OnClick = [c](TObject*) { Log().push_back("click " + c->Name()); };
        c->OnDblClick = [c](TObject*) { Log().push_back("dblclick " + c->Name()); };
    }

    void Mouse(TWinControl* w, UINT msg, int x, int y, WPARAM keys = 0) {
        wm::SendMessage(w->Handle(), msg, keys, MAKELPARAM(x, y));
    }

    // The log without (or with only) the entering and leaving of the mouse.
    static Lines Events() { return Filtered(false); }
    static Lines Crossings() { return Filtered(true); }

private:
    static Lines Filtered(bool crossings) {
        Lines out;
        for (const std::string& line : Log())
            if ((line.rfind("mouse-", 0) == 0) == crossings) out.push_back(line);
        return out;
    }
};

TEST_F(MouseTest, AGraphicChildTakesItsParentWindowsMouseMessagesInItsOwnCoordinates) {
    Mouse(root(), wm::WM_LBUTTONDOWN, 15, 17, wm::MK_LBUTTON);
    Mouse(root(), wm::WM_LBUTTONUP, 16, 18);
    Mouse(root(), wm::WM_RBUTTONDOWN, 29, 29, wm::MK_RBUTTON);
    // A disabled child takes nothing: its parent does.
    Mouse(root(), wm::WM_LBUTTONDOWN, 12, 42, wm::MK_LBUTTON);
    Mouse(root(), wm::WM_LBUTTONUP, 12, 42);
    auto* p = Find<TTestPanel>("P");
    Mouse(p, wm::WM_LBUTTONDOWN, 6, 7, wm::MK_LBUTTON);
    Mouse(p, wm::WM_LBUTTONUP, 6, 7);
    // The click comes before the release's own event, as the framework has it.
    EXPECT_EQ(Events(), (Lines{"down S 5,7", "click S", "up S 6,8", "down S 19,19 right", "down Root 12,42",
                               "click Root", "up Root 12,42", "down Q 1,2", "click Q", "up Q 1,2"}));
}

TEST_F(MouseTest, APressHoldsTheMouseAndOnlyAReleaseOverTheControlClicks) {
    auto* s = Find<TTestShape>("S");
    Mouse(root(), wm::WM_LBUTTONDOWN, 15, 15, wm::MK_LBUTTON);
    EXPECT_EQ(GetCaptureControl(), s);
    EXPECT_EQ(wm::GetCapture(), root()->Handle()) << "the parent's window holds it for the graphic control";
    s->OnMouseMove = [](TObject*, TShiftState, int x, int y) {
        Log().push_back("move S " + std::to_string(x) + "," + std::to_string(y));
    };
    Mouse(root(), wm::WM_MOUSEMOVE, 70, 50, wm::MK_LBUTTON); // over P's place: still S's
    Mouse(root(), wm::WM_LBUTTONUP, 70, 50);
    EXPECT_EQ(GetCaptureControl(), nullptr);
    EXPECT_EQ(Events(), (Lines{"down S 5,5", "move S 60,40", "up S 60,40"}));

    // A mode broken off (WM_CANCELMODE) releases the mouse, and the release that follows clicks nothing.
    Log().clear();
    Mouse(root(), wm::WM_LBUTTONDOWN, 15, 15, wm::MK_LBUTTON);
    wm::SendMessage(root()->Handle(), wm::WM_CANCELMODE, 0, 0);
    EXPECT_EQ(GetCaptureControl(), nullptr);
    Mouse(root(), wm::WM_LBUTTONUP, 15, 15);
    EXPECT_EQ(Events(), (Lines{"down S 5,5", "up S -1,-1", "up S 5,5"}));
}

TEST_F(MouseTest, DoubleClicksAreClicksForControlsThatDoNotTakeThem) {
    auto* s = Find<TTestShape>("S");
    Mouse(root(), wm::WM_LBUTTONDBLCLK, 15, 15, wm::MK_LBUTTON);
    Mouse(root(), wm::WM_LBUTTONUP, 15, 15);
    s->SetControlStyle(s->ControlStyle() - csDoubleClicks);
    Mouse(root(), wm::WM_LBUTTONDBLCLK, 15, 15, wm::MK_LBUTTON);
    Mouse(root(), wm::WM_LBUTTONUP, 15, 15);
    EXPECT_EQ(Events(), (Lines{"dblclick S", "down S 5,5 double", "up S 5,5", "down S 5,5", "click S", "up S 5,5"}));
}

TEST_F(MouseTest, TheControlUnderTheMouseHearsItEnterAndLeave) {
    wm::testing::InputInjector input(app);
    HWND r = root()->Handle(), p = Find<TTestPanel>("P")->Handle();
    input.moveTo(r, {15, 15}); // S
    input.moveTo(r, {16, 16}); // still S
    input.moveTo(r, {40, 5});  // the root itself
    input.moveTo(p, {1, 1});   // P
    input.moveTo(p, {7, 7});   // Q inside P
    input.moveTo(r, {12, 42}); // D, disabled: its own handlers decide what to make of it
    input.moveTo({900, 700});  // off the window: it hears the pointer leave
    EXPECT_EQ(Crossings(), (Lines{"mouse-enter S", "mouse-leave S", "mouse-enter P", "mouse-leave P", "mouse-enter Q",
                                  "mouse-leave Q", "mouse-enter D", "mouse-leave D"}));

    // While a control holds the mouse only it hears of entering and leaving.
    input.moveTo(r, {15, 15});
    input.press();
    Log().clear();
    input.moveTo(p, {15, 15});
    input.moveTo(r, {15, 15});
    input.release();
    EXPECT_EQ(Crossings(), (Lines{"mouse-leave S", "mouse-enter S"}));
}

TEST_F(MouseTest, AControlTheMouseEnteredHearsItLeaveWhenAPressElsewhereTakesTheCapture) {
    wm::testing::InputInjector input(app);
    HWND r = root()->Handle(), p = Find<TTestPanel>("P")->Handle();
    input.moveTo(p, {1, 1}); // P
    // A press on S with no move before it (a backend that hands the press over with its point, as a dialog that
    // opened under the pointer hears it): S takes the capture in the message that brings the pointer there.
    const TPoint s = wm::testing::InputInjector::screenPoint(r, {15, 15});
    wm::MouseInput(wm::MouseAction::LeftDown, s);
    app.pump();
    wm::MouseInput(wm::MouseAction::LeftUp, s);
    app.pump();
    input.moveTo(r, {40, 5}); // the root itself
    EXPECT_EQ(Crossings(), (Lines{"mouse-enter P", "mouse-leave P", "mouse-enter S", "mouse-leave S"}));
}

TEST_F(MouseTest, TheControlUnderThePointerWhenTheCaptureEndsHearsItEnterAtTheNextMessage) {
    wm::testing::InputInjector input(app);
    HWND r = root()->Handle(), p = Find<TTestPanel>("P")->Handle();
    input.moveTo(r, {15, 15});
    input.press();
    input.moveTo(p, {1, 1}); // P, while S holds the mouse
    input.release();
    input.moveTo(p, {2, 2});
    EXPECT_EQ(Crossings(), (Lines{"mouse-enter S", "mouse-leave S", "mouse-enter P"}));
}

TEST_F(MouseTest, ClicksOnTheWayInputTakes) {
    wm::testing::InputInjector input(app);
    input.click(Find<TTestPanel>("P")->Handle(), {7, 8});
    input.doubleClick(root()->Handle(), {12, 12});
    input.click(root()->Handle(), {12, 12}, wm::testing::Button::Right);
    EXPECT_EQ(Events(), (Lines{"down Q 2,3", "click Q", "up Q 2,3", "down S 2,2", "click S", "up S 2,2", "dblclick S",
                               "down S 2,2 double", "up S 2,2", "down S 2,2 right", "up S 2,2"}));
}

TEST_F(MouseTest, TheCursorIsTheOneOfTheControlUnderThePointer) {
    wm::testing::InputInjector input(app);
    Find<TTestShape>("S")->SetCursor(crHandPoint);
    Find<TTestPanel>("P")->SetCursor(crIBeam);
    const auto shown = [&](HWND hwnd, TPoint at) {
        input.moveTo(hwnd, at);
        return wm::SystemCursorId(wm::GetCursor());
    };
    EXPECT_EQ(shown(root()->Handle(), {15, 15}), 32649) << "the graphic child's";
    EXPECT_EQ(shown(root()->Handle(), {40, 5}), 32512) << "the window class's arrow";
    EXPECT_EQ(shown(Find<TTestPanel>("P")->Handle(), {1, 1}), 32513);
    EXPECT_EQ(shown(Find<TTestPanel>("P")->Handle(), {7, 7}), 32513) << "Q has none of its own";
    root()->SetCursor(crCross);
    EXPECT_EQ(shown(root()->Handle(), {40, 6}), 32515);
}

TEST_F(MouseTest, AFreedControlIsForgottenAsTheOneUnderTheMouse) {
    wm::testing::InputInjector input(app);
    input.moveTo(root()->Handle(), {15, 15});
    Free(Find<TTestShape>("S"));
    input.moveTo(root()->Handle(), {40, 5});
    EXPECT_EQ(Crossings(), (Lines{"mouse-enter S"}));
}

// ---- context menus -----------------------------------------------------------------------------------------------

class TLoggedMenu : public TPopupMenu {
    VCL_CLASS(TLoggedMenu, TPopupMenu)
public:
    using TPopupMenu::TPopupMenu;
    void Popup(int X, int Y) override {
        auto* c = dynamic_cast<TComponent*>(PopupComponent);
        Log().push_back("popup " + (c ? c->Name() : std::string("?")) + " " + std::to_string(X) + "," +
                        std::to_string(Y));
    }
};

TEST_F(MouseTest, AContextMenuPopsUpForTheControlUnderTheMouse) {
    auto* menu = new TLoggedMenu(root());
    auto* s = Find<TTestShape>("S");
    auto* p = Find<TTestPanel>("P");
    s->SetPopupMenu(menu);
    p->SetPopupMenu(menu);
    const TPoint origin = root()->ClientOrigin();
    auto context = [&](TWinControl* w, int x, int y) {
        return wm::SendMessage(w->Handle(), wm::WM_CONTEXTMENU, reinterpret_cast<WPARAM>(w->Handle()),
                               MAKELPARAM(x, y));
    };
    EXPECT_EQ(context(root(), origin.X + 12, origin.Y + 13), 1);
    EXPECT_EQ(context(p, -1, -1), 1) << "from the keyboard: at the control's corner";
    EXPECT_EQ(context(root(), origin.X + 40, origin.Y + 5), 0) << "the root has no menu";
    menu->AutoPopup = false;
    EXPECT_EQ(context(root(), origin.X + 12, origin.Y + 13), 0);
    EXPECT_EQ(Events(), (Lines{"popup S " + std::to_string(origin.X + 12) + "," + std::to_string(origin.Y + 13),
                               "popup P " + std::to_string(origin.X + 50) + "," + std::to_string(origin.Y + 10)}));
    Free(menu);
    EXPECT_EQ(s->PopupMenu(), nullptr) << "a freed menu is unlinked";
}

// OnContextPopup hears a right click in the client area and the context-menu keys (the Apps key, Shift+F10) before
// the popup menu shows; Handled keeps the menu shut.
TEST_F(MouseTest, OnContextPopupComesBeforeTheMenuAndHandledKeepsItShut) {
    auto* menu = new TLoggedMenu(root());
    auto* p = Find<TTestPanel>("P");
    p->SetPopupMenu(menu);
    bool handled = false;
    p->OnContextPopup = [&](TObject* Sender, TPoint At, bool& Handled) {
        Log().push_back("context " + static_cast<TComponent*>(Sender)->Name() + " " + std::to_string(At.X) + "," +
                        std::to_string(At.Y));
        Handled = handled;
    };
    wm::testing::InputInjector input(app);
    input.click(p->Handle(), {22, 24}, wm::testing::Button::Right);
    const TPoint at = p->ClientToScreen({22, 24});
    const TPoint corner = p->ClientToScreen({0, 0});
    const std::string menuAt = std::to_string(at.X) + "," + std::to_string(at.Y);
    const std::string menuAtCorner = std::to_string(corner.X) + "," + std::to_string(corner.Y);
    EXPECT_EQ(Events(), (Lines{"context P 22,24", "popup P " + menuAt}));
    Log().clear();
    p->SetFocus();
    input.tap(wm::VK_APPS);
    input.chord({wm::VK_SHIFT, wm::VK_F10});
    EXPECT_EQ(Events(),
              (Lines{"context P -1,-1", "popup P " + menuAtCorner, "context P -1,-1", "popup P " + menuAtCorner}))
        << "from the keyboard: no point, the menu at the control's corner";
    Log().clear();
    handled = true;
    input.click(p->Handle(), {22, 24}, wm::testing::Button::Right);
    input.tap(wm::VK_APPS);
    EXPECT_EQ(Events(), (Lines{"context P 22,24", "context P -1,-1"}));
}

// ---- focus and keys ----------------------------------------------------------------------------------------------

constexpr std::string_view kFocus = R"(object Root: TTestRoot
  object P1: TTestPanel
    OnEnter = Entered
    OnExit = Exited
    object E1: TTestEdit
      OnEnter = Entered
      OnExit = Exited
    end
  end
  object P2: TTestPanel
    Left = 60
    OnEnter = Entered
    OnExit = Exited
    object E2: TTestEdit
      OnEnter = Entered
      OnExit = Exited
    end
  end
end
)";

// The desktop's input method serves the focused control unless it (or a control it lies in) switched it off.
TEST_F(ControlTest, TheInputMethodFollowsTheFocusedControlsImeMode) {
    Load(kFocus);
    root()->Show();
    auto* e1 = Find<TTestEdit>("E1");
    auto* e2 = Find<TTestEdit>("E2");
    e1->SetImeMode(imDisable);
    auto state = [&] {
        const auto& states = app.backend().InputMethodStates();
        EXPECT_FALSE(states.empty());
        EXPECT_EQ(states.empty() ? nullptr : states.back().TopLevel, root()->Handle());
        return states.empty() ? std::string("none") : states.back().Enabled ? "on" : "off";
    };
    e1->SetFocus();
    EXPECT_EQ(state(), "off");
    e2->SetFocus();
    EXPECT_EQ(state(), "on");
    const size_t told = app.backend().InputMethodStates().size();
    e1->SetImeMode(imOpen); // not focused: nothing to tell
    EXPECT_EQ(app.backend().InputMethodStates().size(), told);
    e2->SetImeMode(imDisable);
    EXPECT_EQ(state(), "off");
    e2->SetImeMode(imDontCare);
    EXPECT_EQ(state(), "on");
    Find<TTestPanel>("P2")->SetImeMode(imDisable); // the container's setting covers the controls inside it
    EXPECT_EQ(state(), "off");
    e1->SetFocus();
    EXPECT_EQ(state(), "on");
    // A new window keeps the setting.
    e2->SetImeMode(imDisable);
    Find<TTestPanel>("P2")->SetImeMode(imDontCare);
    e2->RecreateWnd();
    e2->HandleNeeded();
    EXPECT_FALSE(wm::WindowInputMethodEnabled(e2->Handle()));
}

TEST_F(ControlTest, FocusLeavesAndEntersTheContainersOnTheWay) {
    Load(kFocus);
    root()->Show();
    auto* e1 = Find<TTestEdit>("E1");
    auto* e2 = Find<TTestEdit>("E2");
    e1->SetFocus();
    EXPECT_TRUE(e1->Focused());
    EXPECT_EQ(Log(), (Lines{"enter P1", "enter E1"}));
    Log().clear();
    e2->SetFocus();
    EXPECT_TRUE(e2->Focused());
    EXPECT_FALSE(e1->Focused());
    EXPECT_EQ(Log(), (Lines{"exit E1", "exit P1", "enter P2", "enter E2"}));

    // A control that cannot take the focus says so.
    Find<TTestPanel>("P1")->SetEnabled(false);
    EXPECT_FALSE(e1->CanFocus());
    try {
        e1->SetFocus();
        ADD_FAILURE() << "focused a control in a disabled container";
    } catch (const rtl::EInvalidOperation& e) {
        EXPECT_STREQ(e.what(), "Cannot focus a disabled or invisible window");
    }
    e2->Hide();
    EXPECT_FALSE(e2->CanFocus());
}

// The wheel goes to the control under the pointer, focused or not, then up the parents until one uses it; while a
// drop-down is open, to the focused control that opened it wherever the pointer is.
TEST_F(ControlTest, TheWheelGoesToTheControlUnderThePointerThenUpTheParentsUntilOneUsesIt) {
    Load(kFocus);
    root()->SetBounds(0, 0, 200, 100);
    root()->Show();
    auto* e1 = Find<TTestEdit>("E1");
    auto* p1 = Find<TTestPanel>("P1");
    auto* p2 = Find<TTestPanel>("P2");
    Find<TTestEdit>("E2")->SetFocus();
    app.pump();
    Log().clear();
    auto log = [](const char* what) {
        return [what](TObject* Sender, TShiftState, TPoint, bool& Handled) {
            Log().push_back(std::string(what) + " " + static_cast<TComponent*>(Sender)->Name());
            Handled = true;
        };
    };
    for (TControl* c : std::initializer_list<TControl*>{p1, p2, root()}) {
        c->OnMouseWheelUp = log("up");
        c->OnMouseWheelDown = log("down");
    }
    wm::testing::InputInjector input(app);
    input.moveTo(e1->Handle(), {2, 2}); // over E1, the focus in P2
    input.wheel(120);
    input.wheel(-120);
    input.wheel(60); // half a notch waits for the other half
    EXPECT_EQ(Log(), (Lines{"up P1", "down P1"}));
    input.wheel(60);
    EXPECT_EQ(Log(), (Lines{"up P1", "down P1", "up P1"}));
    // A control's own OnMouseWheel sees every turn first.
    e1->OnMouseWheel = [](TObject*, TShiftState, int delta, TPoint, bool& Handled) {
        Log().push_back("wheel " + std::to_string(delta));
        Handled = delta > 0;
    };
    Log().clear();
    input.wheel(240);
    input.wheel(-120);
    EXPECT_EQ(Log(), (Lines{"wheel 240", "wheel -120", "down P1"}));

    // A drop-down (a popup window of its own, neither a form nor a hint) shows: the turn over E1 is the focus's.
    const wm::HWND dropDown =
        wm::CreateWindowEx(0, "LISTBOX", "", wm::WS_POPUP, 300, 300, 50, 50, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(dropDown, nullptr);
    wm::SetWindowPos(dropDown, nullptr, 0, 0, 0, 0,
                     wm::SWP_NOMOVE | wm::SWP_NOSIZE | wm::SWP_NOZORDER | wm::SWP_NOACTIVATE | wm::SWP_SHOWWINDOW);
    Log().clear();
    input.wheel(-120);
    EXPECT_EQ(Log(), (Lines{"down P2"}));
    wm::DestroyWindow(dropDown);
    input.wheel(-120);
    EXPECT_EQ(Log(), (Lines{"down P2", "wheel -120", "down P1"}));
}

TEST_F(ControlTest, AFreedFocusedControlLeavesNoDanglingFocusRecord) {
    Load(kFocus);
    root()->Show();
    Find<TTestEdit>("E1")->SetFocus();
    Free(Find<TTestPanel>("P1"));
    EXPECT_EQ(root()->FocusedControl(), root());
    Log().clear();
    Find<TTestEdit>("E2")->SetFocus();
    EXPECT_EQ(Log(), (Lines{"enter P2", "enter E2"}));
}

// An edit whose window is of another class: what its own handling passes on reaches that class's procedure.
class TSubEdit : public TTestEdit {
    VCL_CLASS(TSubEdit, TTestEdit)
public:
    using TTestEdit::TTestEdit;

protected:
    void CreateParams(TCreateParams& Params) override {
        TTestEdit::CreateParams(Params);
        CreateSubClass(Params, "KeyLog");
    }
};

wm::LRESULT KeyLogProc(HWND hwnd, UINT msg, WPARAM wParam, wm::LPARAM lParam) {
    if (msg == wm::WM_KEYDOWN || msg == wm::WM_CHAR)
        Log().push_back(std::string(msg == wm::WM_CHAR ? "class char " : "class key ") + std::to_string(wParam));
    return wm::DefWindowProc(hwnd, msg, wParam, lParam);
}

TEST_F(ControlTest, KeyEventsSeeKeysFirstAndAClearedKeyGoesNoFurther) {
    wm::WNDCLASS wc;
    wc.lpfnWndProc = KeyLogProc;
    wc.lpszClassName = "KeyLog";
    wm::RegisterClass(wc);
    Load("object Root: TTestRoot\nend\n");
    root()->Show();
    auto* edit = new TSubEdit(root());
    edit->SetParent(root());
    EXPECT_EQ(edit->DefWndProc(), wm::WNDPROC(KeyLogProc));
    edit->OnKeyDown = [](TObject*, uint16_t& key, TShiftState shift) {
        Log().push_back("key " + std::to_string(key) + (shift.Contains(ssAlt) ? " alt" : ""));
        if (key == 13) key = 0;
    };
    edit->OnKeyPress = [](TObject*, char32_t& key) {
        Log().push_back("press " + std::to_string(static_cast<uint32_t>(key)));
        if (key == 'a') key = 'b';
        if (key == 'x') key = 0;
    };
    HWND h = edit->Handle();
    wm::SendMessage(h, wm::WM_KEYDOWN, 65, 0);
    wm::SendMessage(h, wm::WM_KEYDOWN, 13, 0x20000000);
    wm::SendMessage(h, wm::WM_CHAR, 'a', 0);
    wm::SendMessage(h, wm::WM_CHAR, 'x', 0);
    wm::SendMessage(h, wm::WM_CHAR, 0xE9, 0); // a character beyond ASCII reaches OnKeyPress whole
    EXPECT_EQ(Log(), (Lines{"key 65", "class key 65", "key 13 alt", "press 97", "class char 98", "press 120",
                            "press 233", "class char 233"}));
}

} // namespace
} // namespace ctltest
