// Activation and the z-order, in the platform's message orders: activating a top-level window brings it to the top
// (its owned windows above it), hit testing and the next active window follow that order, and hiding or destroying
// a window reports its new place before activation and focus move away from it.
#include "WmTestSupport.h"

#include "platform/backend/null/testing/InputInjector.h"

#include <functional>
#include <string>
#include <vector>

namespace wm_test {
namespace {

using wm::testing::InputInjector;

// Checks how activation, focus and the z-order change together and in which order the windows hear
// of it. Tests put up a few top-level windows, where the one shown last is active and on top
// unless it refuses activation. They then perform one action and compare the spy's record, the
// active window or the window order with what is expected. Message tests clear the spy just before
// the action, so that the messages of creation do not count. In the expected lines an indented
// entry was sent while the entry above it was still being handled.
class ActivationTest : public WmTest {
protected:
    InputInjector input{app};

    // The top-level windows in z-order, the top first (by name).
    std::vector<std::string> ZOrder(const std::vector<std::pair<HWND, std::string>>& names) const {
        std::vector<std::string> out;
        // Walks down from the top window and keeps the handles that have a name, so unnamed
        // windows are skipped and a window that is not reached is missing from the result instead
        // of being reported.
        for (HWND h = GetTopWindow(nullptr); h; h = GetWindow(h, GW_HWNDNEXT))
            for (const auto& [handle, name] : names)
                if (handle == h) out.push_back(name);
        return out;
    }
};

// The filter for the raise test. WM_ACTIVATEAPP is listed although no expected line has it: a move
// between two windows of the same program must not produce one, and the exact comparison would
// show it.
const std::vector<UINT> kActivationMessages = {WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED, WM_NCACTIVATE, WM_ACTIVATE,
                                               WM_ACTIVATEAPP,       WM_KILLFOCUS,        WM_SETFOCUS};

// ---- 1: activation brings the window to the top ---------------------------------------------------------------------

TEST_F(ActivationTest, SetActiveWindowRaisesTheWindowBetweenTheOldOnesDeactivationAndItsOwnActivation) {
    // The two rectangles share the square from 100 to 200, so (150, 150) lies in both and the hit
    // test there tells which window is on top.
    HWND a = Make("A", WS_POPUP | WS_VISIBLE, nullptr, {0, 0, 200, 200});
    HWND b = Make("B", WS_POPUP | WS_VISIBLE, nullptr, {100, 100, 300, 300});
    ASSERT_EQ(GetActiveWindow(), b);
    ASSERT_EQ(GetTopWindow(nullptr), b);
    spy.clear();
    SetActiveWindow(a);
    // B is told of its deactivation while it still stands above A, and A is moved before it hears
    // of its own activation. The focus messages are indented because they are sent from within A's
    // handling of WM_ACTIVATE.
    EXPECT_EQ(spy.lines(kActivationMessages),
              (Lines{"B WM_NCACTIVATE sent", "B WM_ACTIVATE sent", "A WM_WINDOWPOSCHANGING sent",
                     "A WM_WINDOWPOSCHANGED sent", "A WM_NCACTIVATE sent", "A WM_ACTIVATE sent",
                     "  B WM_KILLFOCUS sent", "  A WM_SETFOCUS sent"}));
    EXPECT_EQ(GetTopWindow(nullptr), a);
    EXPECT_EQ(GetWindow(a, GW_HWNDNEXT), b);
    EXPECT_EQ(WindowFromPoint({150, 150}), a) << "hit testing follows the new order";
}

TEST_F(ActivationTest, EveryWayOfActivatingRaisesTheWindow) {
    struct Case {
        const char* how;
        std::function<void(HWND)> activate;
    };
    // Each entry receives the lower, inactive window A and has to make it both active and topmost.
    // The SetWindowPos entry passes SWP_NOZORDER, so there the raise can only come from the
    // activation and not from the call's own placing.
    const std::vector<Case> cases = {
        {"SetActiveWindow", [](HWND h) { SetActiveWindow(h); }},
        {"SetForegroundWindow", [](HWND h) { SetForegroundWindow(h); }},
        {"SetFocus on a child", [](HWND h) { SetFocus(GetWindow(h, GW_CHILD)); }},
        {"a click beside the other window",
         [this](HWND h) {
             // A's client (5, 5) is also screen (5, 5), clear of B, which starts at 100.
             input.click(h, {5, 5});
         }},
        {"SetWindowPos without SWP_NOACTIVATE",
         [](HWND h) { SetWindowPos(h, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER); }},
        {"ShowWindow(SW_SHOWNORMAL)", [](HWND h) { ShowWindow(h, SW_SHOWNORMAL); }},
        {"showing it again",
         [](HWND h) {
             ShowWindow(h, SW_HIDE);
             ShowWindow(h, SW_SHOW);
         }},
    };
    for (const Case& c : cases) {
        HWND a = Make("A", WS_POPUP | WS_VISIBLE, nullptr, {0, 0, 200, 200});
        // Exists for the SetFocus case, which fetches it through GW_CHILD; the other cases do not
        // use it.
        Make("inner", WS_CHILD | WS_VISIBLE, a, {40, 40, 60, 60});
        HWND b = Make("B", WS_POPUP | WS_VISIBLE, nullptr, {100, 100, 300, 300});
        ASSERT_EQ(GetTopWindow(nullptr), b) << c.how;
        c.activate(a);
        EXPECT_EQ(GetActiveWindow(), a) << c.how;
        EXPECT_EQ(GetTopWindow(nullptr), a) << c.how;
        EXPECT_EQ(GetWindow(a, GW_HWNDNEXT), b) << c.how;
        // Both windows go, so that the next case starts with a fresh pair and B active on top.
        DestroyWindow(a);
        DestroyWindow(b);
    }
}

TEST_F(ActivationTest, TheOwnedWindowsComeAlongAboveTheirOwner) {
    HWND a = Make("A", WS_POPUP | WS_VISIBLE, nullptr, {0, 0, 200, 200});
    HWND tool = Make("tool", WS_POPUP | WS_VISIBLE, a, {20, 20, 80, 80});
    HWND b = Make("B", WS_POPUP | WS_VISIBLE, nullptr, {100, 100, 300, 300});
    const std::vector<std::pair<HWND, std::string>> names = {{a, "A"}, {tool, "tool"}, {b, "B"}};
    ASSERT_EQ(ZOrder(names), (std::vector<std::string>{"B", "tool", "A"}));
    SetActiveWindow(a);
    EXPECT_EQ(ZOrder(names), (std::vector<std::string>{"tool", "A", "B"}));
    // Activating the owned window keeps it above its owner too.
    SetActiveWindow(b);
    // B was put back on top first, so the order can only become tool, A, B if activating the owned
    // window lifts its owner over B as well. Raising the tool alone would give tool, B, A.
    SetActiveWindow(tool);
    EXPECT_EQ(ZOrder(names), (std::vector<std::string>{"tool", "A", "B"}));
}

TEST_F(ActivationTest, ASecondClickWhereTheWindowsOverlapReachesTheWindowTheFirstClickActivated) {
    HWND a = Make("A", WS_POPUP | WS_VISIBLE, nullptr, {0, 0, 200, 200});
    HWND b = Make("B", WS_POPUP | WS_VISIBLE, nullptr, {100, 100, 300, 300});
    spy.clear();
    input.click(a, {20, 20}); // only A is there
    EXPECT_EQ(GetActiveWindow(), a);
    EXPECT_TRUE(spy.inOrder({"A WM_MOUSEACTIVATE sent", "B WM_NCACTIVATE sent", "B WM_ACTIVATE sent",
                             "A WM_WINDOWPOSCHANGING sent", "A WM_WINDOWPOSCHANGED sent", "A WM_NCACTIVATE sent",
                             "A WM_ACTIVATE sent", "A WM_SETCURSOR sent", "A WM_LBUTTONDOWN posted"}));
    spy.clear();
    input.click(a, {150, 150}); // where B was on top
    // The point (150, 150) lies in both windows, so B would get this press if the first click had
    // activated A without raising it.
    EXPECT_EQ(Only(WM_LBUTTONDOWN).size(), 1u);
    EXPECT_EQ(Only(WM_LBUTTONDOWN)[0].hwnd, a);
    EXPECT_TRUE(Only(WM_ACTIVATE).empty()) << "a click on the active window activates nothing";
    EXPECT_EQ(GetActiveWindow(), a);
    (void)b;
}

TEST_F(ActivationTest, TheWindowActiveBeforeTakesOverWhenTheActiveOneGoes) {
    HWND a = Make("A", WS_POPUP | WS_VISIBLE, nullptr, {0, 0, 200, 200});
    HWND b = Make("B", WS_POPUP | WS_VISIBLE, nullptr, {100, 0, 300, 200});
    HWND c = Make("C", WS_POPUP | WS_VISIBLE, nullptr, {200, 0, 400, 200});
    // Activation order A, B, C, then A: the z-order reads A, C, B.
    SetActiveWindow(a);
    ASSERT_EQ(GetTopWindow(nullptr), a);
    DestroyWindow(a);
    EXPECT_EQ(GetActiveWindow(), c) << "C was active before A, though B was created later than A";
    // With A gone and C hidden, B is the one visible window left to take over.
    ShowWindow(c, SW_HIDE);
    EXPECT_EQ(GetActiveWindow(), b);

    // An owned window hands the activation back to its owner, wherever the owner stands.
    HWND d = Make("D", WS_POPUP | WS_VISIBLE, nullptr, {0, 0, 100, 100});
    // D was the active window just before the dialog appeared, so the rule tested above would
    // choose D. The dialog's owner B goes first.
    HWND dialog = Make("dialog", WS_POPUP | WS_VISIBLE, b, {20, 20, 80, 80});
    ASSERT_EQ(GetActiveWindow(), dialog);
    DestroyWindow(dialog);
    EXPECT_EQ(GetActiveWindow(), b);
    (void)d;
}

TEST_F(ActivationTest, AWindowThatTakesNoActivationIsNotRaisedByItsClickNorChosenNext) {
    HWND a = Make("A", WS_POPUP | WS_VISIBLE, nullptr, {0, 0, 200, 200});
    HWND list = Make("list", WS_POPUP | WS_VISIBLE, nullptr, {150, 0, 250, 100}, WS_EX_NOACTIVATE);
    HWND b = Make("B", WS_POPUP | WS_VISIBLE, nullptr, {300, 0, 400, 100});
    ASSERT_EQ(GetActiveWindow(), b);
    SetActiveWindow(a);
    // Client x 60 is screen x 210. A, which is on top, ends at 200, so the click reaches the list
    // and not A.
    input.click(list, {60, 5});
    EXPECT_EQ(GetActiveWindow(), a);
    DestroyWindow(a);
    EXPECT_EQ(GetActiveWindow(), b);
}

// ---- 6: hiding and destroying report the new place first ------------------------------------------------------------

TEST_F(ActivationTest, HidingTheActiveWindowSendsWindowPosChangedBeforeActivationMoves) {
    HWND a = Make("A", WS_POPUP | WS_VISIBLE, nullptr, {0, 0, 200, 200});
    HWND b = Make("B", WS_POPUP | WS_VISIBLE, nullptr, {100, 100, 300, 300});
    spy.clear();
    ShowWindow(b, SW_HIDE);
    EXPECT_EQ(spy.lines({WM_SHOWWINDOW, WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED, WM_NCACTIVATE, WM_ACTIVATE,
                         WM_KILLFOCUS, WM_SETFOCUS}),
              (Lines{"B WM_SHOWWINDOW sent", "B WM_WINDOWPOSCHANGING sent", "B WM_WINDOWPOSCHANGED sent",
                     "B WM_NCACTIVATE sent", "B WM_ACTIVATE sent", "A WM_NCACTIVATE sent", "A WM_ACTIVATE sent",
                     "  B WM_KILLFOCUS sent", "  A WM_SETFOCUS sent"}))
        << "A, the top visible window now, is not moved";
    EXPECT_EQ(GetActiveWindow(), a);
}

TEST_F(ActivationTest, DestroyingSendsWindowPosChangedBeforeActivationAndFocusMove) {
    HWND a = Make("A", WS_POPUP | WS_VISIBLE, nullptr, {0, 0, 200, 200});
    HWND b = Make("B", WS_POPUP | WS_VISIBLE, nullptr, {100, 100, 300, 300});
    HWND field = Make("field", WS_CHILD | WS_VISIBLE, b, {10, 10, 60, 30});
    // With the focus in a child, destroying the parent has to take the focus from the child and
    // the activation from the parent, two different windows.
    SetFocus(field);
    spy.clear();
    DestroyWindow(b);
    // The whole handover to A is over before the first WM_DESTROY. WM_DESTROY then goes from
    // parent to child and WM_NCDESTROY from child to parent, so B is the last to hear anything.
    EXPECT_EQ(spy.lines({WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED, WM_NCACTIVATE, WM_ACTIVATE, WM_KILLFOCUS,
                         WM_SETFOCUS, WM_DESTROY, WM_NCDESTROY}),
              (Lines{"B WM_WINDOWPOSCHANGING sent", "B WM_WINDOWPOSCHANGED sent", "B WM_NCACTIVATE sent",
                     "B WM_ACTIVATE sent", "A WM_NCACTIVATE sent", "A WM_ACTIVATE sent", "  field WM_KILLFOCUS sent",
                     "  A WM_SETFOCUS sent", "B WM_DESTROY sent", "field WM_DESTROY sent", "field WM_NCDESTROY sent",
                     "B WM_NCDESTROY sent"}));
    // Each focus message names the other side: field loses the focus to A, and A learns that field
    // had it. The handle still means something there because field gets its WM_DESTROY later.
    EXPECT_EQ(Only(WM_KILLFOCUS)[0].wParam, reinterpret_cast<WPARAM>(a));
    EXPECT_EQ(Only(WM_SETFOCUS)[0].wParam, reinterpret_cast<WPARAM>(field));

    // A child: its parent hears WM_WINDOWPOSCHANGED's repaint before the focus moves up to it.
    HWND edit = Make("edit", WS_CHILD | WS_VISIBLE, a, {10, 10, 60, 30});
    SetFocus(edit);
    spy.clear();
    ShowWindow(edit, SW_HIDE);
    // The focus lines are not indented this time: A stays active, so the focus moves directly and
    // not from within a WM_ACTIVATE handler.
    EXPECT_EQ(spy.lines({WM_SHOWWINDOW, WM_WINDOWPOSCHANGED, WM_KILLFOCUS, WM_SETFOCUS}),
              (Lines{"edit WM_SHOWWINDOW sent", "edit WM_WINDOWPOSCHANGED sent", "edit WM_KILLFOCUS sent",
                     "A WM_SETFOCUS sent"}));
    EXPECT_EQ(GetFocus(), a);
}

} // namespace
} // namespace wm_test
