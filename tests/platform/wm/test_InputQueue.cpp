// Mouse and keys through the real path: hit testing, client and non-client messages, capture, double clicks,
// activation and focus order, the key state and TranslateMessage, the wheel, mouse tracking and cursors.
#include "WmTestSupport.h"

#include "platform/backend/null/testing/InputInjector.h"

#include <functional>
#include <vector>

namespace wm_test {
namespace {

using wm::testing::Button;
using wm::testing::InputInjector;

// Drives mouse and keyboard input through the injector of the null backend and checks which window
// hears what, in which order and with which parameters. The injector moves the pointer, presses
// buttons and strokes keys, and the spy's record tells posted messages from sent ones, with nested
// ones indented. Time is the app's own clock, moved by hand, so limits such as the double-click
// time can be tested to the millisecond. Capture, focus, toggled keys and the pointer's place last
// from step to step within a test, so its steps cannot be reordered freely. Clearing the spy marks
// where the part under test begins.
class InputTest : public WmTest {
protected:
    InputInjector input{app};
};

// ---- hit testing and mouse messages ---------------------------------------------------------------------------------

TEST_F(InputTest, ClicksIntoNestedChildrenArriveInClientCoordinates) {
    HWND main = Make("main", WS_POPUP | WS_VISIBLE, nullptr, {100, 50, 400, 350});
    HWND child = Make("child", WS_CHILD | WS_VISIBLE | WS_BORDER, main, {20, 30, 220, 230});
    HWND inner = Make("inner", WS_CHILD | WS_VISIBLE, child, {10, 10, 60, 60});
    spy.clear();
    input.click(inner, {3, 4});
    // A click makes two rounds. The pointer's move has its own hit test and cursor message, then
    // the press is hit tested again, asks about activation, sets the cursor and is posted last.
    EXPECT_TRUE(spy.inOrder({"inner WM_NCHITTEST sent", "inner WM_SETCURSOR sent", "inner WM_MOUSEMOVE posted",
                             "inner WM_NCHITTEST sent", "inner WM_MOUSEACTIVATE sent", "inner WM_SETCURSOR sent",
                             "inner WM_LBUTTONDOWN posted", "inner WM_LBUTTONUP posted"}));
    auto downs = Only(WM_LBUTTONDOWN);
    ASSERT_EQ(downs.size(), 1u);
    EXPECT_EQ(downs[0].hwnd, inner);
    EXPECT_EQ(downs[0].lParam, MAKELPARAM(3, 4));
    EXPECT_EQ(downs[0].wParam, MK_LBUTTON);
    EXPECT_EQ(Only(WM_LBUTTONUP)[0].wParam, 0u) << "the released button is no longer down";
    // The NC hit test carries the screen point: main (100, 50) + child (20, 30) + border 1 + inner (10, 10) + (3, 4).
    EXPECT_EQ(Only(WM_NCHITTEST)[0].lParam, MAKELPARAM(134, 95));

    // The child's border is its non-client area: the press arrives there with the hit-test code and screen point.
    spy.clear();
    // Client x -1 is the one-pixel border column left of the client area. In screen terms x is 100
    // + 20 + 1 - 1 = 120 and y is 50 + 30 + 1 + 50 = 131.
    input.click(child, {-1, 50});
    auto nc = Only(WM_NCLBUTTONDOWN);
    ASSERT_EQ(nc.size(), 1u);
    EXPECT_EQ(nc[0].hwnd, child);
    EXPECT_EQ(nc[0].wParam, static_cast<WPARAM>(HTBORDER));
    EXPECT_EQ(nc[0].lParam, MAKELPARAM(120, 131));
    EXPECT_TRUE(Only(WM_LBUTTONDOWN).empty());
}

TEST_F(InputTest, HtTransparentPassesTheClickToTheWindowBeneath) {
    HWND main = Make("main", WS_POPUP | WS_VISIBLE, nullptr, {0, 0, 300, 200});
    HWND beneath = Make("beneath", WS_CHILD | WS_VISIBLE, main, {10, 10, 110, 110});
    HWND glass = MakeHandled("glass",
                             [](HWND h, UINT m, WPARAM w, LPARAM l) {
                                 // Answers the hit test alone and leaves the rest to the default
                                 // procedure, so the window is enabled and visible and still lets
                                 // the mouse through.
                                 return m == WM_NCHITTEST ? HTTRANSPARENT : DefWindowProc(h, m, w, l);
                             },
                             WS_CHILD | WS_VISIBLE, main, {0, 0, 200, 200});
    // Puts the glass above its sibling explicitly. Were it below, the hit test would find the
    // lower window first and the transparent answer would never be needed.
    SetWindowPos(glass, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    spy.clear();
    input.click(main, {20, 20});
    auto downs = Only(WM_LBUTTONDOWN);
    ASSERT_EQ(downs.size(), 1u);
    EXPECT_EQ(downs[0].hwnd, beneath);
    EXPECT_EQ(downs[0].lParam, MAKELPARAM(10, 10));
    EXPECT_TRUE(spy.inOrder({"glass WM_NCHITTEST sent", "beneath WM_NCHITTEST sent", "beneath WM_LBUTTONDOWN posted"}));
    // Outside the lower window the glass passes the click on to the parent.
    spy.clear();
    // The point is still under the glass, which reaches to 200, but past the lower window, which
    // ends at 110, so only the parent is left to take the click.
    input.click(main, {150, 150});
    ASSERT_EQ(Only(WM_LBUTTONDOWN).size(), 1u);
    EXPECT_EQ(Only(WM_LBUTTONDOWN)[0].hwnd, main);
    EXPECT_EQ(WindowFromPoint({150, 150}), main);
}

TEST_F(InputTest, ADisabledWindowRefusesTheClick) {
    HWND main = Make("main", WS_POPUP | WS_VISIBLE, nullptr, {0, 0, 300, 200});
    HWND off = Make("off", WS_CHILD | WS_VISIBLE | WS_DISABLED, main, {10, 10, 110, 110});
    spy.clear();
    input.click(off, {5, 5});
    EXPECT_TRUE(Only(WM_LBUTTONDOWN).empty());
    EXPECT_TRUE(Only(WM_LBUTTONUP).empty());
    auto cursor = Only(WM_SETCURSOR);
    ASSERT_FALSE(cursor.empty());
    EXPECT_EQ(cursor.front().hwnd, off) << "the refused window is told, with HTERROR";
    // The low word of lParam holds the hit-test code. HTERROR is negative (-2), while LOWORD
    // yields the unsigned 65534, so without the cast to int16_t the comparison would fail.
    EXPECT_EQ(static_cast<int16_t>(LOWORD(static_cast<uintptr_t>(cursor.front().lParam))), HTERROR);
    EXPECT_TRUE(Only(WM_NCHITTEST).empty()) << "a disabled window is not asked";
}

TEST_F(InputTest, CaptureKeepsMouseMovesOutsideTheWindow) {
    HWND main = Make("main", WS_POPUP | WS_VISIBLE, nullptr, {0, 0, 300, 200});
    HWND a = Make("a", WS_CHILD | WS_VISIBLE, main, {10, 10, 60, 60});
    HWND b = Make("b", WS_CHILD | WS_VISIBLE, main, {100, 10, 150, 60});
    input.moveTo(a, {5, 5});
    // The button goes down before the capture is taken and stays down, which is why the captured
    // moves below carry MK_LBUTTON.
    input.press();
    EXPECT_EQ(SetCapture(a), nullptr);
    EXPECT_EQ(GetCapture(), a);
    spy.clear();
    input.moveTo({500, 400}); // far outside every window
    input.moveTo(b, {1, 1});
    auto moves = Only(WM_MOUSEMOVE);
    // Both moves are given in client coordinates of the capturing window, even far outside it:
    // (500, 400) less a's origin (10, 10) is (490, 390). Client (1, 1) of b is screen (101, 11),
    // which makes (91, 1) for a.
    ASSERT_EQ(moves.size(), 2u);
    EXPECT_EQ(moves[0].hwnd, a);
    EXPECT_EQ(moves[0].lParam, MAKELPARAM(490, 390));
    EXPECT_EQ(moves[0].wParam, MK_LBUTTON);
    EXPECT_EQ(moves[1].hwnd, a);
    EXPECT_EQ(moves[1].lParam, MAKELPARAM(91, 1));
    EXPECT_TRUE(Only(WM_NCHITTEST).empty()) << "no hit test while a window has the capture";
    // The backend's pointer grab goes with the capture: it is held now, and it must be gone after
    // ReleaseCapture below.
    EXPECT_TRUE(app.backend().PointerGrabbed());

    // Another window takes the capture: the first hears of it.
    spy.clear();
    EXPECT_EQ(SetCapture(b), a);
    ASSERT_EQ(Only(WM_CAPTURECHANGED).size(), 1u);
    EXPECT_EQ(Only(WM_CAPTURECHANGED)[0].hwnd, a);
    EXPECT_EQ(Only(WM_CAPTURECHANGED)[0].lParam, reinterpret_cast<LPARAM>(b));
    input.release();
    ReleaseCapture();
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_FALSE(app.backend().PointerGrabbed());
    // WM_CANCELMODE (as a disabled window gets it) gives the capture up.
    SetCapture(a);
    SendMessage(a, WM_CANCELMODE, 0, 0);
    EXPECT_EQ(GetCapture(), nullptr);
    spy.clear();
    // With the capture given up, the move is hit tested again and reaches the window under the
    // pointer.
    input.moveTo(b, {2, 2});
    ASSERT_EQ(Only(WM_MOUSEMOVE).size(), 1u);
    EXPECT_EQ(Only(WM_MOUSEMOVE)[0].hwnd, b);
}

TEST_F(InputTest, DoubleClicksNeedTheTimeThePlaceAndTheClassStyle) {
    // gap is the time in milliseconds from the first click to the second press, dx how far the
    // pointer moves between them, classWants whether the window's class has CS_DBLCLKS, and second
    // the message the second press must produce.
    struct Case {
        const char* what;
        int64_t gap;
        int dx;
        bool classWants;
        UINT second;
    };
    // The rows sit on both sides of each limit: 499 ms still counts and 500 no longer does, a
    // shift of 2 pixels still counts and 3 does not. The last row meets both limits and fails on
    // the class style alone.
    const Case cases[] = {
        {"quick, same place", 100, 0, true, WM_LBUTTONDBLCLK},
        {"just within the double-click time", 499, 0, true, WM_LBUTTONDBLCLK},
        {"exactly at the double-click time", 500, 0, true, WM_LBUTTONDOWN},
        {"within the rectangle", 100, 2, true, WM_LBUTTONDBLCLK},
        {"outside the rectangle", 100, 3, true, WM_LBUTTONDOWN},
        {"class without CS_DBLCLKS", 100, 0, false, WM_LBUTTONDOWN},
    };
    // Registered through the spy so that its messages are recorded like those of the \"Spied\"
    // class, which serves as the one without the style.
    spy.registerClass("Dbl", DefWindowProc, CS_DBLCLKS);
    for (const Case& c : cases) {
        HWND w = CreateWindowEx(0, c.classWants ? "Dbl" : "Spied", "w", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100, nullptr,
                                nullptr, nullptr, nullptr);
        app.advance(1000); // no click before counts
        input.click(w, {50, 50});
        app.clock().Advance(c.gap);
        // Drops the first click, so that the list of presses below holds the second one alone.
        spy.clear();
        // The move comes before the press, so the press itself happens at the shifted place, for
        // example at (53, 50) when dx is 3.
        input.moveTo(w, {50 + c.dx, 50});
        input.press();
        input.release();
        std::vector<UINT> presses;
        for (const auto& e : spy.entries())
            if (e.message == WM_LBUTTONDOWN || e.message == WM_LBUTTONDBLCLK) presses.push_back(e.message);
        EXPECT_EQ(presses, std::vector<UINT>{c.second}) << c.what;
        DestroyWindow(w);
    }
    // A third quick click starts over.
    HWND w = CreateWindowEx(0, "Dbl", "w", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr);
    app.advance(1000);
    spy.clear();
    for (int i = 0; i < 3; ++i) input.click(w, {10, 10});
    // The third press is quick and in the same place, yet it is a plain one: a double click uses
    // up both of its presses, and the next press counts as a first one.
    EXPECT_EQ(spy.lines({WM_LBUTTONDOWN, WM_LBUTTONDBLCLK}),
              (Lines{"w WM_LBUTTONDOWN posted", "w WM_LBUTTONDBLCLK posted", "w WM_LBUTTONDOWN posted"}));
}

// The wheel goes to the window under the pointer, focused or not, and from there up its parents (DefWindowProc);
// while a window holds the capture, to that one wherever the pointer is. A disabled child window (and what it holds)
// is passed over, so its parent gets the turn. Nothing gets it where none of the program's windows is, nor over a
// disabled top-level window (the owner of a modal dialog).
TEST_F(InputTest, TheWheelGoesToTheWindowUnderThePointerAndUpItsParents) {
    HWND main = Make("main", WS_POPUP | WS_VISIBLE, nullptr, {0, 0, 300, 200});
    // On the screen the list covers (20, 20) to (120, 120), the disabled child (130, 20) to (155,
    // 70) and its inner window (132, 22) to (150, 60). So (118, 50) is at the list's right edge,
    // (152, 65) hits the disabled child beside its inner window, and (140, 40) hits the inner
    // window.
    HWND panel = Make("panel", WS_CHILD | WS_VISIBLE, main, {10, 10, 160, 160});
    Make("list", WS_CHILD | WS_VISIBLE | WS_VSCROLL, panel, {10, 10, 110, 110});
    HWND off = Make("off", WS_CHILD | WS_VISIBLE | WS_DISABLED, panel, {120, 10, 145, 60});
    Make("inner", WS_CHILD | WS_VISIBLE, off, {2, 2, 20, 40});
    HWND edit = Make("edit", WS_CHILD | WS_VISIBLE, main, {200, 10, 280, 40});
    MakeHandled("glass",
                [](HWND h, UINT m, WPARAM w, LPARAM l) {
                    return m == WM_NCHITTEST ? HTTRANSPARENT : DefWindowProc(h, m, w, l);
                },
                WS_CHILD | WS_VISIBLE, main, {170, 100, 290, 190});
    SetFocus(edit);
    struct Case {
        const char* what;
        TPoint at;
        HWND capture;
        Lines heard;
    };
    // The first window in a row gets the message posted, and each parent then gets it sent from
    // within its child's default handling, hence the growing indent. The last row points at the
    // list but captures for the edit, so a dispatch that looked only at the pointer would fail
    // there.
    const Case cases[] = {
        {"the unfocused list",
         {50, 50},
         nullptr,
         {"list WM_MOUSEWHEEL posted", "  panel WM_MOUSEWHEEL sent", "    main WM_MOUSEWHEEL sent"}},
        {"the list's scroll bar",
         {118, 50},
         nullptr,
         {"list WM_MOUSEWHEEL posted", "  panel WM_MOUSEWHEEL sent", "    main WM_MOUSEWHEEL sent"}},
        {"the focused edit", {250, 20}, nullptr, {"edit WM_MOUSEWHEEL posted", "  main WM_MOUSEWHEEL sent"}},
        {"a disabled child", {152, 65}, nullptr, {"panel WM_MOUSEWHEEL posted", "  main WM_MOUSEWHEEL sent"}},
        {"an enabled child of a disabled one",
         {140, 40},
         nullptr,
         {"panel WM_MOUSEWHEEL posted", "  main WM_MOUSEWHEEL sent"}},
        {"a window the hit test passes through", {250, 150}, nullptr, {"main WM_MOUSEWHEEL posted"}},
        {"no window of the program", {500, 400}, nullptr, {}},
        {"the list, the edit holding the capture",
         {50, 50},
         edit,
         {"edit WM_MOUSEWHEEL posted", "  main WM_MOUSEWHEEL sent"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.capture) SetCapture(c.capture);
        input.moveTo(c.at);
        spy.clear();
        input.wheel(-WHEEL_DELTA);
        EXPECT_EQ(spy.lines({WM_MOUSEWHEEL}), c.heard);
        // A row that expects nobody to hear the wheel leaves no message to index, so the
        // parameters are checked only where there is one.
        if (!c.heard.empty()) {
            EXPECT_EQ(GET_WHEEL_DELTA_WPARAM(Only(WM_MOUSEWHEEL)[0].wParam), -WHEEL_DELTA);
            EXPECT_EQ(Only(WM_MOUSEWHEEL)[0].lParam, MAKELPARAM(c.at.X, c.at.Y)) << "screen coordinates";
        }
        // Runs after each row, so that a capture set by one case cannot redirect the wheel in the
        // next one or in the dialog part below.
        ReleaseCapture();
        EXPECT_EQ(GetFocus(), edit) << "the wheel moves no focus";
    }

    // A modal dialog disables its owner: a turn over the owner reaches nobody, one over the dialog the dialog.
    Make("dialog", WS_POPUP | WS_VISIBLE, main, {400, 0, 500, 100});
    // Owning a dialog does not disable a window by itself, so the test does what a modal dialog
    // would do to its owner.
    EnableWindow(main, false);
    input.moveTo({50, 50});
    spy.clear();
    input.wheel(WHEEL_DELTA);
    EXPECT_TRUE(Only(WM_MOUSEWHEEL).empty());
    // The spy is not cleared between the two turns, so the last comparison also confirms that the
    // turn over the owner left nothing behind.
    input.moveTo({450, 50});
    input.wheel(WHEEL_DELTA);
    EXPECT_EQ(spy.lines({WM_MOUSEWHEEL}), (Lines{"dialog WM_MOUSEWHEEL posted"}));
}

// ---- activation and focus ------------------------------------------------------------------------------------------

TEST_F(InputTest, FocusMovesWithTheActivationInThePlatformsOrder) {
    HWND a = Make("A", WS_POPUP | WS_VISIBLE, nullptr, {0, 0, 200, 200});
    HWND edit = Make("edit", WS_CHILD | WS_VISIBLE, a, {10, 10, 60, 30});
    HWND b = Make("B", WS_POPUP | WS_VISIBLE, nullptr, {300, 0, 500, 200});
    ASSERT_EQ(GetActiveWindow(), b);
    ASSERT_EQ(GetFocus(), b);
    spy.clear();
    SetFocus(edit);
    // Focusing a child of an inactive window first activates its top-level window, whose default
    // handling takes the focus for itself (the indented pair). Only then does the focus pass from
    // A to the edit, so A hears both WM_SETFOCUS and WM_KILLFOCUS.
    EXPECT_EQ(spy.lines({WM_NCACTIVATE, WM_ACTIVATE, WM_ACTIVATEAPP, WM_KILLFOCUS, WM_SETFOCUS}),
              (Lines{"B WM_NCACTIVATE sent", "B WM_ACTIVATE sent", "A WM_NCACTIVATE sent", "A WM_ACTIVATE sent",
                     "  B WM_KILLFOCUS sent", "  A WM_SETFOCUS sent", "A WM_KILLFOCUS sent", "edit WM_SETFOCUS sent"}));
    auto kill = Only(WM_KILLFOCUS);
    // There are two WM_KILLFOCUS messages, B's and then A's. back() picks A's, whose wParam names
    // the edit.
    EXPECT_EQ(kill.back().wParam, reinterpret_cast<WPARAM>(edit)) << "WM_KILLFOCUS names the window that gets it";
    EXPECT_EQ(Only(WM_SETFOCUS).back().wParam, reinterpret_cast<WPARAM>(a)) << "WM_SETFOCUS the one that had it";
    EXPECT_EQ(LOWORD(Only(WM_ACTIVATE)[0].wParam), WA_INACTIVE);
    EXPECT_EQ(LOWORD(Only(WM_ACTIVATE)[1].wParam), WA_ACTIVE);
    EXPECT_EQ(GetActiveWindow(), a);
    EXPECT_EQ(GetFocus(), edit);

    // DefWindowProc gives the focus to the window activated itself (a window that keeps a control to give the
    // focus back to does so in its own handling).
    SetActiveWindow(b);
    EXPECT_EQ(GetFocus(), b);
    SetActiveWindow(a);
    EXPECT_EQ(GetFocus(), a);
    EXPECT_EQ(SetFocus(edit), a) << "SetFocus answers the window that had the focus";

    // A disabled window cannot take the focus; disabling the focus takes it away.
    HWND off = Make("off", WS_CHILD | WS_VISIBLE | WS_DISABLED, a, {10, 40, 60, 60});
    // A refused SetFocus answers null and leaves the focus where it was, so null here does not
    // mean that no window had it.
    EXPECT_EQ(SetFocus(off), nullptr);
    EXPECT_EQ(GetFocus(), edit);
    // Disabling leaves the focus with no window at all, unlike hiding a focused child, which
    // passes it to the parent.
    EnableWindow(edit, false);
    EXPECT_EQ(GetFocus(), nullptr);
}

TEST_F(InputTest, AClickActivatesUnlessThePopupTakesNoActivation) {
    HWND a = Make("A", WS_POPUP | WS_VISIBLE, nullptr, {0, 0, 200, 200});
    HWND list = Make("list", WS_POPUP | WS_VISIBLE, nullptr, {300, 0, 400, 100}, WS_EX_NOACTIVATE);
    EXPECT_EQ(GetActiveWindow(), a) << "showing a popup that takes no activation leaves the active window";
    HWND b = Make("B", WS_POPUP | WS_VISIBLE, nullptr, {500, 0, 700, 200});
    spy.clear();
    input.click(a, {5, 5});
    EXPECT_EQ(GetActiveWindow(), a);
    // The low word of wParam tells a click from an activation by call: this one is WA_CLICKACTIVE,
    // while SetFocus in the test above produced WA_ACTIVE.
    EXPECT_EQ(LOWORD(Only(WM_ACTIVATE).back().wParam), WA_CLICKACTIVE);
    EXPECT_TRUE(spy.inOrder(
        {"A WM_MOUSEACTIVATE sent", "A WM_ACTIVATE sent", "A WM_SETCURSOR sent", "A WM_LBUTTONDOWN posted"}));
    spy.clear();
    input.click(list, {5, 5});
    EXPECT_EQ(GetActiveWindow(), a);
    EXPECT_EQ(Only(WM_LBUTTONDOWN).size(), 1u) << "the click itself arrives";
    EXPECT_FALSE(app.backend().ActivationRequests().empty());
    // The last activation asked of the backend is still A's, so the click on the list did not
    // request one for the list.
    EXPECT_EQ(app.backend().ActivationRequests().back(), a);
    (void)b;
}

TEST_F(InputTest, HidingOrDestroyingTheActiveWindowActivatesAnother) {
    HWND a = Make("A", WS_POPUP | WS_VISIBLE, nullptr, {0, 0, 200, 200});
    HWND owned = Make("owned", WS_POPUP | WS_VISIBLE, a, {50, 50, 150, 150});
    HWND edit = Make("edit", WS_CHILD | WS_VISIBLE, owned, {5, 5, 50, 25});
    SetFocus(edit);
    ShowWindow(edit, SW_HIDE);
    EXPECT_EQ(GetFocus(), owned) << "a hidden child gives the focus to its parent";
    // Takes its child edit along with it. The owner gets both activation and focus, and once the
    // owner is destroyed too, no window is left and both become null.
    DestroyWindow(owned);
    EXPECT_EQ(GetActiveWindow(), a) << "the owner takes over";
    EXPECT_EQ(GetFocus(), a);
    DestroyWindow(a);
    EXPECT_EQ(GetActiveWindow(), nullptr);
    EXPECT_EQ(GetFocus(), nullptr);
}

// ---- keys ----------------------------------------------------------------------------------------------------------

TEST_F(InputTest, KeysGoToTheFocusAndTranslateToCharacters) {
    HWND main = Make("main", WS_POPUP | WS_VISIBLE, nullptr, {0, 0, 300, 200});
    HWND edit = Make("edit", WS_CHILD | WS_VISIBLE, main, {10, 10, 60, 30});
    SetFocus(edit);
    // The held keys go down before the tap and up after the checks, and chars lists the wParam of
    // each WM_CHAR the tap must give. An empty list means the key makes no character.
    struct Case {
        const char* what;
        std::vector<BYTE> held;
        BYTE key;
        std::vector<WPARAM> chars;
    };
    // Ctrl with a letter gives the letter's place in the alphabet, so C becomes 3. The arrow key
    // is recorded as a key press without a character.
    const Case cases[] = {
        {"letter", {}, 'A', {'a'}},
        {"shifted letter", {VK_SHIFT}, 'A', {'A'}},
        {"control letter", {VK_CONTROL}, 'C', {3}},
        {"shifted digit", {VK_SHIFT}, '1', {'!'}},
        {"slash", {}, VK_OEM_2, {'/'}},
        {"enter", {}, VK_RETURN, {13}},
        {"backspace", {}, VK_BACK, {8}},
        {"arrow", {}, VK_LEFT, {}},
        {"number pad", {}, VK_NUMPAD0 + 7, {'7'}},
    };
    for (const Case& c : cases) {
        for (BYTE k : c.held) input.keyDown(k);
        // Cleared after the held keys went down, so the first key line recorded is that of the
        // tapped key and not of Shift or Ctrl.
        spy.clear();
        input.tap(c.key);
        std::vector<WPARAM> chars;
        for (const auto& e : Only(WM_CHAR)) chars.push_back(e.wParam);
        EXPECT_EQ(chars, c.chars) << c.what;
        EXPECT_EQ(spy.lines({WM_KEYDOWN, WM_KEYUP}).front(), "edit WM_KEYDOWN posted") << c.what;
        for (BYTE k : c.held) input.keyUp(k);
    }
    // Caps Lock toggles with each press; Shift undoes it for letters.
    input.tap(VK_CAPITAL);
    // Bit 0 of the key state is the toggle and the sign bit means the key is down. After one full
    // press Caps Lock is therefore odd but not negative.
    EXPECT_EQ(GetKeyState(VK_CAPITAL) & 1, 1);
    EXPECT_GE(GetKeyState(VK_CAPITAL), 0) << "released";
    spy.clear();
    input.tap('Q');
    input.chord({VK_SHIFT, 'Q'});
    ASSERT_EQ(Only(WM_CHAR).size(), 2u);
    EXPECT_EQ(Only(WM_CHAR)[0].wParam, WPARAM{'Q'});
    EXPECT_EQ(Only(WM_CHAR)[1].wParam, WPARAM{'q'});
    // A second press switches Caps Lock off again, so the rest of the test runs with the toggle
    // clear.
    input.tap(VK_CAPITAL);
    EXPECT_EQ(GetKeyState(VK_CAPITAL) & 1, 0);

    // The backend's text for a key of another layout wins over the US layout.
    spy.clear();
    input.keyDown(VK_OEM_3, "ö");
    input.keyUp(VK_OEM_3);
    // The text passed in is one character, so there is one WM_CHAR, carrying 0xF6, the Latin-1
    // code of ö, and not a message for each UTF-8 byte.
    ASSERT_EQ(Only(WM_CHAR).size(), 1u);
    EXPECT_EQ(Only(WM_CHAR)[0].wParam, WPARAM{0xF6});
}

TEST_F(InputTest, AltMakesSystemKeysAndAltF4Closes) {
    HWND main = Make("main", WS_POPUP | WS_VISIBLE | WS_SYSMENU, nullptr, {0, 0, 300, 200});
    spy.clear();
    input.chord({VK_MENU, 'X'});
    // The chord lets go in reverse order: X goes up while Alt is still down and so gives
    // WM_SYSKEYUP, and Alt's own release then arrives as a plain WM_KEYUP.
    EXPECT_EQ(spy.lines({WM_KEYDOWN, WM_KEYUP, WM_SYSKEYDOWN, WM_SYSKEYUP, WM_SYSCHAR, WM_CHAR}),
              (Lines{"main WM_SYSKEYDOWN posted", "main WM_SYSKEYDOWN posted", "main WM_SYSCHAR posted",
                     "main WM_SYSKEYUP posted", "main WM_KEYUP posted"}));
    auto down = Only(WM_SYSKEYDOWN);
    EXPECT_TRUE(down[1].lParam & KF_ALTDOWN_BIT);
    EXPECT_EQ(Only(WM_SYSCHAR)[0].wParam, WPARAM{'x'});
    // With Ctrl as well the keys are plain ones, still marked as pressed with Alt.
    spy.clear();
    input.chord({VK_CONTROL, VK_MENU, 'E'});
    ASSERT_EQ(Only(WM_SYSKEYDOWN).size(), 0u);
    down = Only(WM_KEYDOWN);
    // Ctrl, Alt and E each give a key-down, in the order in which they were pressed, so index 2 is
    // the letter.
    ASSERT_EQ(down.size(), 3u);
    EXPECT_EQ(down[2].wParam, WPARAM{'E'});
    EXPECT_TRUE(down[2].lParam & KF_ALTDOWN_BIT);
    input.chord({VK_MENU, VK_F4});
    EXPECT_FALSE(IsWindow(main)) << "Alt+F4 closes the window";
}

// The ways into the menu bar reach the top-level window as system commands, wherever the focus is.
TEST_F(InputTest, MenuKeysAndMenuBarPressesBecomeSystemCommands) {
    HWND main = Make("main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, nullptr, {0, 0, 300, 200});
    // The handle is a made-up value that refers to no menu. It only makes the window one that has
    // a menu bar, so the test must not do anything that would open the menu.
    SetMenu(main, reinterpret_cast<HMENU>(static_cast<intptr_t>(1)));
    HWND child = Make("child", WS_CHILD | WS_VISIBLE, main, {10, 10, 110, 110});
    SetFocus(child);
    // Returns the system commands that reached main since the last call and then clears the spy,
    // so that each case sees only its own. Commands sent to another window are left out and would
    // show as a missing entry.
    auto commands = [&] {
        std::vector<std::pair<WPARAM, LPARAM>> out;
        for (const auto& e : spy.entries())
            if (e.message == WM_SYSCOMMAND && e.hwnd == main) out.emplace_back(e.wParam, e.lParam);
        spy.clear();
        return out;
    };
    using Commands = std::vector<std::pair<WPARAM, LPARAM>>;
    // SC_KEYMENU carries the typed character in lParam, 0 when the menu is entered without one.
    // Alt+E gives the lower-case 'e', the character the key translates to, and not the key code
    // 'E'.
    struct Case {
        const char* what;
        std::function<void()> keys;
        Commands expected;
    } cases[] = {
        {"Alt alone", [&] { input.tap(VK_MENU); }, {{SC_KEYMENU, 0}}},
        {"Alt with a letter",
         [&] {
             input.chord({VK_MENU, 'E'});
         },
         {{SC_KEYMENU, 'e'}}},
        {"F10", [&] { input.tap(VK_F10); }, {{SC_KEYMENU, 0}}},
        {"Shift+F10 asks for the context menu instead",
         [&] {
             input.chord({VK_SHIFT, VK_F10});
         },
         {}},
        {"Ctrl+Alt+E is a shortcut",
         [&] {
             input.chord({VK_CONTROL, VK_MENU, 'E'});
         },
         {}},
        {"Alt with a click between",
         [&] {
             input.keyDown(VK_MENU);
             // The click falls between Alt's press and its release, so letting go of Alt no longer
             // counts as Alt alone and the menu is not entered.
             input.click(child, {5, 5});
             input.keyUp(VK_MENU);
         },
         {}},
    };
    spy.clear();
    for (const Case& c : cases) {
        c.keys();
        EXPECT_EQ(commands(), c.expected) << c.what;
    }
    // A press on the bar: SC_MOUSEMENU with the screen point.
    TRect wr = WindowRect(main);
    input.moveTo({wr.Left + 20, wr.Top + 30});
    input.press();
    input.release();
    // The hit-test code is added to the command: the low four bits of a WM_SYSCOMMAND value are
    // reserved for such use, so a handler has to mask them off before it compares with
    // SC_MOUSEMENU.
    EXPECT_EQ(commands(), (Commands{{SC_MOUSEMENU + HTMENU, MAKELPARAM(wr.Left + 20, wr.Top + 30)}}));
}

// A window that reads the key state while it handles a key.
TEST_F(InputTest, SynthesizedKeysCarryTheKeyStateOfTheirTurn) {
    std::vector<std::pair<WPARAM, bool>> seen; // key, Ctrl down while it was handled
    HWND w = MakeHandled("w", [&seen](HWND h, UINT m, WPARAM wp, LPARAM lp) {
        // Adding 1000 keeps characters apart from key codes in the one list: the character 3 that
        // Ctrl+C makes is recorded as 1003.
        if (m == WM_KEYDOWN || m == WM_CHAR)
            seen.emplace_back(m == WM_CHAR ? 1000 + wp : wp, GetKeyState(VK_CONTROL) < 0);
        return DefWindowProc(h, m, wp, lp);
    });
    SetFocus(w);
    // All four strokes are queued before the loop turns, as the program sends Ctrl+C.
    keybd_event(VK_CONTROL, 0, 0, 0);
    keybd_event('C', 0, 0, 0);
    keybd_event('C', 0, KEYEVENTF_KEYUP, 0);
    keybd_event(VK_CONTROL, 0, KEYEVENTF_KEYUP, 0);
    // The two states follow different clocks. GetKeyState changes as the program takes the key
    // messages from its queue, while GetAsyncKeyState already reflects all four strokes, so Ctrl
    // is up in both for opposite reasons.
    EXPECT_GE(GetKeyState(VK_CONTROL), 0) << "nothing taken yet";
    EXPECT_GE(GetAsyncKeyState(VK_CONTROL), 0) << "already released";
    app.pump();
    // Ctrl reads as down for C and for its character, although it had been released before the
    // loop ran. The state goes with each message's turn and not with the moment of the call.
    EXPECT_EQ(seen, (std::vector<std::pair<WPARAM, bool>>{{VK_CONTROL, true}, {'C', true}, {1003, true}}));
    EXPECT_GE(GetKeyState(VK_CONTROL), 0);
    EXPECT_EQ(PendingInput(), 0);
}

// Serials tell the keys a handler injected from those that came before or after it: the handler of the first
// Ctrl+C injects another Ctrl+C, whose messages carry serials between what NextInputSerial said before and after.
TEST_F(InputTest, InjectedKeysAreNumberedBetweenTheirHandlersBounds) {
    uint64_t from = 0, to = 0;
    std::vector<std::pair<WPARAM, uint64_t>> seen; // key, its serial
    HWND w = MakeHandled("w", [&](HWND h, UINT m, WPARAM wp, LPARAM lp) {
        if (m == WM_KEYDOWN) {
            seen.emplace_back(wp, GetMessageInputSerial());
            // Injects only the first time. The injected C comes through this same handler, and
            // without the test on from it would inject another Ctrl+C, and so on without end.
            if (wp == 'C' && !from) {
                from = NextInputSerial();
                keybd_event(VK_CONTROL, 0, 0, 0);
                keybd_event('C', 0, 0, 0);
                keybd_event(VK_CONTROL, 0, KEYEVENTF_KEYUP, 0);
                keybd_event('C', 0, KEYEVENTF_KEYUP, 0);
                to = NextInputSerial();
            }
        }
        return DefWindowProc(h, m, wp, lp);
    });
    SetFocus(w);
    EXPECT_EQ(GetMessageInputSerial(), 0u);
    input.chord({VK_CONTROL, 'C'});
    // Only key-downs are recorded: the user's Ctrl and C at 0 and 1, the injected Ctrl and C at 2
    // and 3.
    ASSERT_EQ(seen.size(), 4u);
    // Each of the four keybd_event calls takes one serial, the releases included, so the handler's
    // input fills the range from \"from\" up to but not including \"to\".
    EXPECT_EQ(to - from, 4u);
    EXPECT_LT(seen[1].second, from) << "the user's C came before";
    for (size_t i : {2u, 3u}) {
        EXPECT_GE(seen[i].second, from) << i;
        EXPECT_LT(seen[i].second, to) << i;
    }
    input.tap('X');
    // Asked outside a handler, the serial is that of the last input message taken, here from the
    // tap on X.
    EXPECT_GE(GetMessageInputSerial(), to) << "later input comes after";
}

// ---- tracking and cursors ------------------------------------------------------------------------------------------

TEST_F(InputTest, TrackMouseEventPostsLeaveAndHover) {
    HWND main = Make("main", WS_POPUP | WS_VISIBLE, nullptr, {0, 0, 300, 200});
    HWND child = Make("child", WS_CHILD | WS_VISIBLE, main, {10, 10, 110, 110});
    input.moveTo(child, {5, 5});
    TRACKMOUSEEVENT t;
    t.dwFlags = TME_LEAVE | TME_HOVER;
    t.hwndTrack = child;
    ASSERT_TRUE(TrackMouseEvent(&t));
    spy.clear();
    // The hover falls due 400 ms after the request: nothing at 399, and the message with one
    // millisecond more. The pointer must rest meanwhile.
    app.advance(399);
    EXPECT_TRUE(Only(WM_MOUSEHOVER).empty());
    app.advance(1);
    ASSERT_EQ(Only(WM_MOUSEHOVER).size(), 1u);
    EXPECT_EQ(Only(WM_MOUSEHOVER)[0].lParam, MAKELPARAM(5, 5));
    // A move that stays inside the tracked window does not count as leaving it.
    input.moveTo(child, {50, 50});
    EXPECT_TRUE(Only(WM_MOUSELEAVE).empty());
    input.moveTo(main, {200, 150});
    ASSERT_EQ(Only(WM_MOUSELEAVE).size(), 1u);
    EXPECT_EQ(Only(WM_MOUSELEAVE)[0].hwnd, child);
    input.moveTo(main, {201, 150});
    EXPECT_EQ(Only(WM_MOUSELEAVE).size(), 1u) << "tracking ends with the leave";
    // Asked for while the pointer is elsewhere: the leave comes at once.
    ASSERT_TRUE(TrackMouseEvent(&t));
    app.pump();
    // The count goes on from the leave seen above, because the spy was not cleared in between.
    EXPECT_EQ(Only(WM_MOUSELEAVE).size(), 2u);
    // Leaving for a place no window covers: the move goes nowhere, but the leave is there for the same retrieval.
    input.moveTo(child, {5, 5});
    ASSERT_TRUE(TrackMouseEvent(&t));
    // Feeds the move in directly. After the injector's moves the messages have already been
    // handled, and PeekMessage would have nothing left to return.
    MouseInput(MouseAction::Move, {900, 700});
    MSG msg;
    ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, WM_MOUSELEAVE);
    EXPECT_EQ(msg.hwnd, child);
}

TEST_F(InputTest, WmSetCursorShowsTheClassCursorOrTheSizingShape) {
    WNDCLASS wc;
    wc.lpfnWndProc = DefWindowProc;
    wc.hCursor = LoadCursor(nullptr, IDC_IBEAM);
    wc.lpszClassName = "WithCursor";
    ASSERT_NE(RegisterClass(wc), 0);
    HWND frame = Make("frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, nullptr, {100, 100, 400, 300});
    HWND edit =
        CreateWindowEx(0, "WithCursor", "", WS_CHILD | WS_VISIBLE, 10, 10, 50, 20, frame, nullptr, nullptr, nullptr);
    input.moveTo(edit, {5, 5});
    // The shape is reported as the number of a system cursor; 32513 is that of IDC_IBEAM, which
    // the class was registered with.
    EXPECT_EQ(app.backend().CursorShape(), 32513);
    input.moveTo({101, 200}); // the left sizing border
    EXPECT_EQ(app.backend().CursorShape(), 32644);
    input.moveTo({399, 299}); // the bottom-right corner
    EXPECT_EQ(app.backend().CursorShape(), 32642);
    // ShowCursor returns a running count and not the old state. The count starts at 0, hiding
    // takes it to -1, and the cursor is shown again once it is back at 0.
    EXPECT_EQ(ShowCursor(false), -1);
    EXPECT_FALSE(app.backend().CursorShown());
    ShowCursor(true);
    EXPECT_TRUE(app.backend().CursorShown());
    TPoint pos;
    SetCursorPos(7, 8);
    GetCursorPos(&pos);
    EXPECT_EQ(pos, (TPoint{7, 8}));
    EXPECT_EQ(app.backend().Pointer(), (TPoint{7, 8}));
}

// A 3 x 2 cursor of the program's own (rows padded to 16 bits): transparent, black, white / inverting, black, white.
struct OwnCursor {
    // Three pixels fit in one byte and the second byte of each row is padding, so two rows take
    // four bytes. A set AND bit keeps the screen, a clear one replaces it with the colour in the
    // XOR bit.
    uint8_t andPlane[4] = {0b10000000, 0, 0b10000000, 0};
    // Row 0 has AND 100 and XOR 001: keep, black, white. Row 1 has AND 100 and XOR 101, so its
    // first pixel keeps the screen and inverts it.
    uint8_t xorPlane[4] = {0b00100000, 0, 0b10100000, 0};
    HCURSOR Make(int hotX = 1, int hotY = 1) { return CreateCursor(nullptr, hotX, hotY, 3, 2, andPlane, xorPlane); }
};

TEST_F(InputTest, ACursorOfTheProgramsOwnShowsItsPictureUntilDestroyed) {
    OwnCursor planes;
    HCURSOR own = planes.Make();
    ASSERT_NE(own, nullptr);
    // A cursor made by the program has no system number, and 0 stands for that. The backend
    // reports the same 0 as its shape once this cursor is shown.
    EXPECT_EQ(SystemCursorId(own), 0);
    const CursorPicture* picture = CursorPictureOf(own);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->HotSpot, (TPoint{1, 1}));
    const std::vector<uint32_t> pixels = {picture->Argb(0, 0), picture->Argb(1, 0), picture->Argb(2, 0),
                                          picture->Argb(0, 1), picture->Argb(1, 1), picture->Argb(2, 1)};
    // The pixels come row by row as ARGB. The inverting pixel (0, 1) becomes opaque black, since a
    // picture with plain colour and alpha cannot express inversion.
    EXPECT_EQ(pixels, (std::vector<uint32_t>{0x00000000, 0xFF000000, 0xFFFFFFFF, 0xFF000000, 0xFF000000, 0xFFFFFFFF}));
    EXPECT_EQ(CursorPictureOf(LoadCursor(nullptr, IDC_ARROW)), nullptr);

    // A window class's own cursor shows over its windows.
    WNDCLASS wc;
    wc.lpfnWndProc = DefWindowProc;
    wc.hCursor = own;
    wc.lpszClassName = "WithOwnCursor";
    ASSERT_NE(RegisterClass(wc), 0);
    HWND frame = Make("frame", WS_POPUP | WS_VISIBLE, nullptr, {100, 100, 400, 300});
    HWND child =
        CreateWindowEx(0, "WithOwnCursor", "", WS_CHILD | WS_VISIBLE, 10, 10, 50, 20, frame, nullptr, nullptr, nullptr);
    input.moveTo(child, {5, 5});
    EXPECT_EQ(app.backend().Cursor(), own);
    EXPECT_EQ(app.backend().CursorShape(), 0);

    // Destroyed while shown, it gives way to the arrow; the handle is dead after that.
    EXPECT_TRUE(DestroyCursor(own));
    // The class still holds the destroyed handle, but the backend has moved to the arrow (32512),
    // so the cursor on show no longer depends on the picture that is gone.
    EXPECT_EQ(app.backend().CursorShape(), 32512);
    EXPECT_EQ(GetCursor(), LoadCursor(nullptr, IDC_ARROW));
    EXPECT_EQ(CursorPictureOf(own), nullptr);
    // Resets the error first, so that the code checked below must come from the second
    // DestroyCursor.
    SetLastError(0);
    EXPECT_FALSE(DestroyCursor(own));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_CURSOR_HANDLE);
    // A dead handle is refused with null and changes nothing: the arrow stays the current cursor.
    EXPECT_EQ(SetCursor(own), nullptr);
    EXPECT_EQ(GetCursor(), LoadCursor(nullptr, IDC_ARROW));
    // The system's cursors are shared: they stay.
    EXPECT_FALSE(DestroyCursor(LoadCursor(nullptr, IDC_IBEAM)));
    EXPECT_NE(SystemCursorId(LoadCursor(nullptr, IDC_IBEAM)), 0);
}

TEST_F(InputTest, ACursorIsNotMadeFromSizesOrHotSpotsOutsideItsPicture) {
    OwnCursor planes;
    struct Case {
        int hotX, hotY, width, height;
        bool planes;
    };
    // Each row breaks one rule: zero width, negative height, a width of 257, a hot spot equal to
    // the width or to the height, a negative hot spot, and no AND plane. A 3 x 2 picture therefore
    // takes hot spots from (0, 0) to (2, 1).
    for (const Case& c :
         {Case{0, 0, 0, 2, true}, Case{0, 0, 3, -1, true}, Case{0, 0, 257, 2, true}, Case{3, 0, 3, 2, true},
          Case{0, 2, 3, 2, true}, Case{-1, 0, 3, 2, true}, Case{0, 0, 3, 2, false}}) {
        // Reset in each round, or the error left by the row before would satisfy the check for
        // this one.
        SetLastError(0);
        EXPECT_EQ(CreateCursor(nullptr, c.hotX, c.hotY, c.width, c.height, c.planes ? planes.andPlane : nullptr,
                               planes.xorPlane),
                  nullptr)
            << c.hotX << "," << c.hotY << " " << c.width << "x" << c.height;
        EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    }
}

TEST_F(InputTest, DefaultHitTestFindsTheFrameCaptionButtonsAndBars) {
    HWND w = Make("w", WS_OVERLAPPEDWINDOW | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL, nullptr, {0, 0, 300, 200});
    TRect wr = WindowRect(w);
    TPoint client{0, 0};
    // The client origin is asked for and not written down, so the points in the caption and on the
    // scroll bars follow the frame's real measures.
    ClientToScreen(w, &client);
    TRect cr = ClientRect(w);
    struct Case {
        TPoint p;
        LRESULT hit;
    };
    const int cap = client.Y - 10; // inside the caption band
    // The caption buttons are probed 18 pixels apart from the right edge: with Right at 300, close
    // at 292, maximize at 274 and minimize at 256. Three pixels past the client area on one side
    // is a scroll bar, past it on both sides the size box. Right and bottom edges are exclusive,
    // so 299 and 199 are the last pixels of the window.
    const Case cases[] = {
        {{client.X + 5, client.Y + 5}, HTCLIENT},
        {{150, cap}, HTCAPTION},
        {{wr.Right - 8, cap}, HTCLOSE},
        {{wr.Right - 8 - 18, cap}, HTMAXBUTTON},
        {{wr.Right - 8 - 36, cap}, HTMINBUTTON},
        {{8, cap}, HTSYSMENU},
        {{0, 100}, HTLEFT},
        {{299, 100}, HTRIGHT},
        {{150, 0}, HTTOP},
        {{150, 199}, HTBOTTOM},
        {{0, 0}, HTTOPLEFT},
        {{299, 199}, HTBOTTOMRIGHT},
        {{client.X + cr.Right + 3, client.Y + 40}, HTVSCROLL},
        {{client.X + 40, client.Y + cr.Bottom + 3}, HTHSCROLL},
        {{client.X + cr.Right + 3, client.Y + cr.Bottom + 3}, HTSIZE},
        {{400, 100}, HTNOWHERE},
    };
    // The message is sent straight to the window with a screen point, without moving the pointer.
    // That way a point outside the window can be asked about too, and (400, 100) gives HTNOWHERE.
    for (const Case& c : cases)
        EXPECT_EQ(SendMessage(w, WM_NCHITTEST, 0, MAKELPARAM(c.p.X, c.p.Y)), c.hit) << c.p.X << "," << c.p.Y;
}

} // namespace
} // namespace wm_test
