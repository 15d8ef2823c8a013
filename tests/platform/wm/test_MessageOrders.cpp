// Message orders code written for the platform can notice: the size messages of an overlapped window, showing a
// visible window again, WM_CHILDACTIVATE, WM_PARENTNOTIFY up the ancestors, mouse activation and a look at a waiting
// click, the mouse move after the capture ends, the mouse leave heard while the pointer stands still, the keyboard's
// way into the menu bar and Alt+F4, and what disabling a window does to the focus.
#include "WmTestSupport.h"

#include "platform/backend/null/testing/InputInjector.h"

#include <functional>
#include <string>
#include <vector>

namespace wm_test {
namespace {

using wm::testing::InputInjector;

class MessageOrderTest : public WmTest {
protected:
    InputInjector input{app};
};

// ---- 2: an overlapped window hears its size and place when first shown ---------------------------------------------

TEST_F(MessageOrderTest, AnOverlappedWindowHearsItsSizeAndPlaceOnItsFirstShowing) {
    HWND w = Make("w", WS_OVERLAPPEDWINDOW, nullptr, {10, 20, 210, 170});
    EXPECT_EQ(spy.lines(),
              (Lines{"w WM_GETMINMAXINFO sent", "w WM_NCCREATE sent", "w WM_NCCALCSIZE sent", "w WM_CREATE sent"}));
    spy.clear();
    ShowWindow(w, SW_SHOW);
    const Lines shown = spy.lines({WM_SHOWWINDOW, WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED, WM_SIZE, WM_MOVE});
    EXPECT_EQ(shown, (Lines{"w WM_SHOWWINDOW sent", "w WM_WINDOWPOSCHANGING sent", "w WM_WINDOWPOSCHANGING sent",
                            "w WM_WINDOWPOSCHANGED sent", "w WM_SIZE sent", "w WM_MOVE sent"}));
    const TRect client = ClientRect(w);
    EXPECT_EQ(Only(WM_SIZE)[0].lParam, MAKELPARAM(client.Width(), client.Height()));
    TPoint origin{0, 0};
    ClientToScreen(w, &origin);
    EXPECT_EQ(Only(WM_MOVE)[0].lParam, MAKELPARAM(origin.X, origin.Y));
    // Only the first showing.
    ShowWindow(w, SW_HIDE);
    spy.clear();
    ShowWindow(w, SW_SHOW);
    EXPECT_TRUE(Only(WM_SIZE).empty());
    EXPECT_TRUE(Only(WM_MOVE).empty());

    // Shown maximised at once: the size message says so.
    spy.clear();
    HWND big = Make("big", WS_OVERLAPPEDWINDOW | WS_VISIBLE | WS_MAXIMIZE, nullptr);
    ASSERT_FALSE(Only(WM_SIZE).empty());
    EXPECT_EQ(Only(WM_SIZE).back().wParam, WPARAM{SIZE_MAXIMIZED});
    EXPECT_TRUE(IsZoomed(big));
}

// Created visible while another window is active: the window is raised (a second WM_WINDOWPOSCHANGING, nothing
// moving) before the window left hears it is no longer active; its place and size come last.
TEST_F(MessageOrderTest, AWindowCreatedVisibleIsRaisedBeforeTheActiveOneIsDeactivated) {
    HWND ov = Make("ov", WS_OVERLAPPEDWINDOW | WS_VISIBLE, nullptr, {0, 0, 200, 150});
    ASSERT_EQ(GetActiveWindow(), ov);
    ASSERT_EQ(GetFocus(), ov);
    spy.clear();
    HWND vis = Make("vis", WS_OVERLAPPEDWINDOW | WS_VISIBLE, nullptr, {50, 50, 250, 200});
    EXPECT_EQ(
        spy.lines({WM_GETMINMAXINFO, WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE, WM_SHOWWINDOW, WM_WINDOWPOSCHANGING,
                   WM_WINDOWPOSCHANGED, WM_NCACTIVATE, WM_ACTIVATE, WM_KILLFOCUS, WM_SETFOCUS, WM_SIZE, WM_MOVE}),
        (Lines{"vis WM_GETMINMAXINFO sent", "vis WM_NCCREATE sent", "vis WM_NCCALCSIZE sent", "vis WM_CREATE sent",
               "vis WM_SHOWWINDOW sent", "vis WM_WINDOWPOSCHANGING sent", "vis WM_WINDOWPOSCHANGING sent",
               "ov WM_NCACTIVATE sent", "ov WM_ACTIVATE sent", "vis WM_NCACTIVATE sent", "vis WM_ACTIVATE sent",
               "  ov WM_KILLFOCUS sent", "  vis WM_SETFOCUS sent", "vis WM_WINDOWPOSCHANGED sent", "vis WM_SIZE sent",
               "vis WM_MOVE sent"}));
    const auto focus = Only(WM_KILLFOCUS);
    ASSERT_EQ(focus.size(), 1u);
    EXPECT_EQ(focus[0].wParam, reinterpret_cast<WPARAM>(vis));
    EXPECT_EQ(Only(WM_SETFOCUS)[0].wParam, reinterpret_cast<WPARAM>(ov));
    EXPECT_EQ(Only(WM_SIZE)[0].wParam, WPARAM{SIZE_RESTORED});
}

// A window that becomes active while nothing visible stands above it is not moved: it hears no WM_WINDOWPOSCHANGING
// nor WM_WINDOWPOSCHANGED (the owner a dialog hands the activation back to, here).
TEST_F(MessageOrderTest, TheOwnerADialogHandsTheActivationBackToHearsNothingOfItsPlace) {
    HWND owner = Make("owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, nullptr, {0, 0, 300, 200});
    HWND dialog = Make("dialog", WS_POPUP | WS_CAPTION | WS_VISIBLE, owner, {50, 50, 200, 150});
    ASSERT_EQ(GetActiveWindow(), dialog);
    spy.clear();
    DestroyWindow(dialog);
    EXPECT_EQ(GetActiveWindow(), owner);
    EXPECT_EQ(spy.lines({WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED, WM_NCACTIVATE, WM_ACTIVATE}),
              (Lines{"dialog WM_WINDOWPOSCHANGING sent", "dialog WM_WINDOWPOSCHANGED sent", "dialog WM_NCACTIVATE sent",
                     "dialog WM_ACTIVATE sent", "owner WM_NCACTIVATE sent", "owner WM_ACTIVATE sent"}));
}

// ---- 3: showing a visible inactive window activates it -------------------------------------------------------------

TEST_F(MessageOrderTest, ShowingAVisibleInactiveWindowActivatesIt) {
    struct Case {
        int cmd;
        bool activates;
    };
    const Case cases[] = {
        {SW_SHOWNORMAL, true}, {SW_SHOW, true}, {SW_SHOWDEFAULT, true}, {SW_SHOWNA, false}, {SW_SHOWNOACTIVATE, false}};
    for (const Case& c : cases) {
        HWND a = Make("A", WS_POPUP | WS_VISIBLE, nullptr, {0, 0, 100, 100});
        HWND b = Make("B", WS_POPUP | WS_VISIBLE, nullptr, {50, 50, 150, 150});
        ASSERT_EQ(GetActiveWindow(), b);
        spy.clear();
        EXPECT_TRUE(ShowWindow(a, c.cmd)) << c.cmd << ": it was visible";
        EXPECT_EQ(GetActiveWindow(), c.activates ? a : b) << c.cmd;
        EXPECT_TRUE(Only(WM_SHOWWINDOW).empty()) << c.cmd;
        if (c.activates) {
            EXPECT_EQ(spy.lines({WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED, WM_ACTIVATE}),
                      (Lines{"A WM_WINDOWPOSCHANGING sent", "A WM_WINDOWPOSCHANGING sent", "B WM_ACTIVATE sent",
                             "A WM_ACTIVATE sent", "A WM_WINDOWPOSCHANGED sent"}))
                << c.cmd;
            EXPECT_EQ(GetTopWindow(nullptr), a) << c.cmd;
        }
        DestroyWindow(a);
        DestroyWindow(b);
    }
}

// ---- 4: WM_CHILDACTIVATE --------------------------------------------------------------------------------------------

TEST_F(MessageOrderTest, SetWindowPosOnAVisibleChildWithoutNoActivateSendsChildActivate) {
    HWND main = Make("main", WS_POPUP | WS_VISIBLE, nullptr, {0, 0, 300, 200});
    HWND child = Make("child", WS_CHILD | WS_VISIBLE, main, {10, 10, 60, 60});
    HWND hidden = Make("hidden", WS_CHILD, main, {10, 10, 60, 60});
    struct Case {
        const char* what;
        HWND hwnd;
        UINT flags;
        Lines expected;
    };
    const Case cases[] = {
        {"moved",
         child,
         SWP_NOSIZE | SWP_NOZORDER,
         {"child WM_WINDOWPOSCHANGING sent", "child WM_CHILDACTIVATE sent", "child WM_WINDOWPOSCHANGED sent"}},
        {"brought to the top",
         child,
         SWP_NOMOVE | SWP_NOSIZE,
         {"child WM_WINDOWPOSCHANGING sent", "child WM_CHILDACTIVATE sent"}},
        {"with SWP_NOACTIVATE",
         child,
         SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE,
         {"child WM_WINDOWPOSCHANGING sent", "child WM_WINDOWPOSCHANGED sent"}},
        {"hidden",
         hidden,
         SWP_NOSIZE | SWP_NOZORDER,
         {"hidden WM_WINDOWPOSCHANGING sent", "hidden WM_WINDOWPOSCHANGED sent"}},
        {"being hidden",
         child,
         SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_HIDEWINDOW,
         {"child WM_WINDOWPOSCHANGING sent", "child WM_WINDOWPOSCHANGED sent"}},
        {"being shown",
         child,
         SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_SHOWWINDOW,
         {"child WM_WINDOWPOSCHANGING sent", "child WM_CHILDACTIVATE sent", "child WM_WINDOWPOSCHANGED sent"}},
    };
    int x = 20;
    for (const Case& c : cases) {
        spy.clear();
        SetWindowPos(c.hwnd, HWND_TOP, x += 5, 10, 0, 0, c.flags);
        EXPECT_EQ(spy.lines({WM_WINDOWPOSCHANGING, WM_CHILDACTIVATE, WM_WINDOWPOSCHANGED}), c.expected) << c.what;
    }
}

// ---- 5: WM_PARENTNOTIFY up the ancestors ---------------------------------------------------------------------------

TEST_F(MessageOrderTest, ParentNotifyReachesEveryAncestorUpToTheTopLevelWindow) {
    HWND top = Make("top", WS_POPUP | WS_VISIBLE, nullptr, {0, 0, 300, 200});
    HWND mid = Make("mid", WS_CHILD | WS_VISIBLE, top, {10, 10, 210, 160});
    spy.clear();
    HWND leaf = Make("leaf", WS_CHILD | WS_VISIBLE, mid, {20, 20, 120, 80}, 0, 7);
    EXPECT_EQ(spy.lines({WM_PARENTNOTIFY}), (Lines{"mid WM_PARENTNOTIFY sent", "top WM_PARENTNOTIFY sent"}));
    for (const auto& e : Only(WM_PARENTNOTIFY)) {
        EXPECT_EQ(e.wParam, MAKEWPARAM(WM_CREATE, 7));
        EXPECT_EQ(e.lParam, reinterpret_cast<LPARAM>(leaf)) << "every ancestor hears of the child itself";
    }

    // A press over the child: each ancestor hears of it, with the point in its own client coordinates, before the
    // child is asked about activation.
    SetActiveWindow(top);
    spy.clear();
    input.click(leaf, {5, 6});
    EXPECT_TRUE(spy.inOrder({"leaf WM_NCHITTEST sent", "mid WM_PARENTNOTIFY sent", "top WM_PARENTNOTIFY sent",
                             "leaf WM_MOUSEACTIVATE sent", "leaf WM_SETCURSOR sent", "leaf WM_LBUTTONDOWN posted"}));
    auto notes = Only(WM_PARENTNOTIFY);
    ASSERT_EQ(notes.size(), 2u) << "the release tells nobody";
    EXPECT_EQ(LOWORD(notes[0].wParam), WM_LBUTTONDOWN);
    EXPECT_EQ(notes[0].lParam, MAKELPARAM(25, 26)) << "in mid's client area";
    EXPECT_EQ(notes[1].lParam, MAKELPARAM(35, 36)) << "in top's client area";

    // A window that asks not to tell its parent ends the chain there.
    SetWindowLongPtr(mid, GWL_EXSTYLE, WS_EX_NOPARENTNOTIFY);
    spy.clear();
    DestroyWindow(leaf);
    EXPECT_EQ(spy.lines({WM_PARENTNOTIFY}), (Lines{"mid WM_PARENTNOTIFY sent"}));
    EXPECT_EQ(LOWORD(Only(WM_PARENTNOTIFY)[0].wParam), WM_DESTROY);
}

// ---- 8: mouse activation --------------------------------------------------------------------------------------------

TEST_F(MessageOrderTest, MouseActivationAsksOnlyWhereActivationCanChange) {
    HWND top = Make("top", WS_POPUP | WS_VISIBLE, nullptr, {0, 0, 300, 200});
    HWND child = Make("child", WS_CHILD | WS_VISIBLE, top, {100, 100, 200, 150});
    ASSERT_EQ(GetActiveWindow(), top);
    spy.clear();
    input.click(top, {10, 10});
    EXPECT_TRUE(Only(WM_MOUSEACTIVATE).empty()) << "a click on the active window's own area";
    EXPECT_EQ(Only(WM_LBUTTONDOWN).size(), 1u);
    spy.clear();
    input.click(child, {10, 10});
    EXPECT_EQ(spy.lines({WM_MOUSEACTIVATE}), (Lines{"child WM_MOUSEACTIVATE sent", "  top WM_MOUSEACTIVATE sent"}))
        << "a child of the active window is still asked";

    // An answer of 0 activates as MA_ACTIVATE does.
    HWND zero = MakeHandled("zero",
                            [](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
                                return m == WM_MOUSEACTIVATE ? 0 : DefWindowProc(h, m, w, l);
                            },
                            WS_POPUP | WS_VISIBLE, nullptr, {400, 0, 500, 100});
    SetActiveWindow(top);
    input.click(zero, {5, 5});
    EXPECT_EQ(GetActiveWindow(), zero);
}

TEST_F(MessageOrderTest, ALookAtAWaitingClickOnlyHitTests) {
    HWND a = Make("A", WS_POPUP | WS_VISIBLE, nullptr, {0, 0, 100, 100});
    HWND b = Make("B", WS_POPUP | WS_VISIBLE, nullptr, {200, 0, 300, 100});
    ASSERT_EQ(GetActiveWindow(), b);
    MouseInput(MouseAction::Move, {50, 50}, 0);
    app.pump();
    MouseInput(MouseAction::LeftDown, {50, 50}, 0);
    spy.clear();
    MSG msg;
    ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(msg.message, WM_LBUTTONDOWN);
    EXPECT_EQ(msg.hwnd, a);
    EXPECT_EQ(spy.lines(), (Lines{"A WM_NCHITTEST sent"}));
    EXPECT_EQ(GetActiveWindow(), b) << "no activation yet";
    spy.clear();
    ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, WM_LBUTTONDOWN);
    EXPECT_TRUE(
        spy.inOrder({"A WM_NCHITTEST sent", "A WM_MOUSEACTIVATE sent", "A WM_ACTIVATE sent", "A WM_SETCURSOR sent"}));
    EXPECT_EQ(GetActiveWindow(), a);
    MouseInput(MouseAction::LeftUp, {50, 50}, 0);
    app.pump();
}

// ---- 9: the mouse move after the capture ---------------------------------------------------------------------------

TEST_F(MessageOrderTest, ReleasingTheCaptureLetsTheWindowUnderThePointerCatchUp) {
    HWND a = Make("A", WS_POPUP | WS_VISIBLE, nullptr, {0, 0, 100, 100});
    HWND b = Make("B", WS_POPUP | WS_VISIBLE, nullptr, {200, 0, 300, 100});
    input.moveTo(b, {10, 10});
    SetCapture(a);
    spy.clear();
    ReleaseCapture();
    EXPECT_EQ(spy.lines(), (Lines{"A WM_CAPTURECHANGED sent"}));
    app.pump();
    EXPECT_EQ(spy.lines({WM_MOUSEMOVE}), (Lines{"B WM_MOUSEMOVE posted"}));
    EXPECT_EQ(Only(WM_MOUSEMOVE)[0].lParam, MAKELPARAM(10, 10));
    // Without a capture, nothing is released and nothing moves.
    spy.clear();
    ReleaseCapture();
    app.pump();
    EXPECT_TRUE(Only(WM_MOUSEMOVE).empty());
}

// ---- 9b: the mouse leaving ------------------------------------------------------------------------------------------

// A window that asked to hear the mouse leave hears it also while the pointer stands still: when another window is
// shown or moved over the pointer (as from a move of the pointer: the window now under it hears the pointer there
// first, then the window left hears it left), and when the pointer leaves the program's windows. A window appearing
// elsewhere changes nothing.
TEST_F(MessageOrderTest, ATrackingWindowHearsTheMouseLeaveWhenCoveredOrWhenThePointerLeavesTheProgram) {
    struct Case {
        const char* name;
        std::function<void(HWND tracking, HWND other)> act;
        Lines heard;
    };
    const Case cases[] = {
        {"a window shown over the pointer",
         [](HWND, HWND other) { ShowWindow(other, SW_SHOWNA); },
         {"O WM_MOUSEMOVE posted", "T WM_MOUSELEAVE posted"}},
        {"a window moved under the pointer",
         [](HWND, HWND other) {
             SetWindowPos(other, nullptr, 250, 0, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
             SetWindowPos(other, nullptr, 50, 50, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE);
         },
         {"O WM_MOUSEMOVE posted", "T WM_MOUSELEAVE posted"}},
        {"a child shown under the pointer",
         [this](HWND tracking, HWND) {
             Make("C", WS_CHILD | WS_VISIBLE, tracking, {90, 90, 110, 110});
         },
         {"C WM_MOUSEMOVE posted", "T WM_MOUSELEAVE posted"}},
        {"a window shown elsewhere",
         [](HWND, HWND other) {
             SetWindowPos(other, nullptr, 250, 0, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
         },
         {}},
        {"the pointer leaving the program", [](HWND, HWND) { PointerLeft(); }, {"T WM_MOUSELEAVE posted"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HWND tracking = Make("T", WS_POPUP | WS_VISIBLE, nullptr, {0, 0, 200, 200});
        HWND other = Make("O", WS_POPUP, nullptr, {50, 50, 150, 150});
        input.moveTo(tracking, {100, 100});
        TRACKMOUSEEVENT track{};
        track.cbSize = sizeof track;
        track.dwFlags = TME_LEAVE;
        track.hwndTrack = tracking;
        ASSERT_TRUE(TrackMouseEvent(&track));
        spy.clear();
        c.act(tracking, other);
        app.pump();
        EXPECT_EQ(spy.lines({WM_MOUSELEAVE, WM_MOUSEMOVE}), c.heard);
        DestroyWindow(other);
        DestroyWindow(tracking);
        input.moveTo({400, 400});
    }
}

// ---- 10: the keyboard --------------------------------------------------------------------------------------------

TEST_F(MessageOrderTest, AltReleasedAfterAnotherKeyIsAPlainKeyUp) {
    Make("main", WS_POPUP | WS_VISIBLE, nullptr, {0, 0, 300, 200});
    spy.clear();
    input.chord({VK_MENU, 'X'});
    EXPECT_EQ(spy.lines({WM_KEYDOWN, WM_KEYUP, WM_SYSKEYDOWN, WM_SYSKEYUP}),
              (Lines{"main WM_SYSKEYDOWN posted", "main WM_SYSKEYDOWN posted", "main WM_SYSKEYUP posted",
                     "main WM_KEYUP posted"}));
    EXPECT_EQ(Only(WM_KEYUP)[0].wParam, WPARAM{VK_MENU});
    spy.clear();
    input.tap(VK_MENU);
    EXPECT_EQ(spy.lines({WM_KEYDOWN, WM_KEYUP, WM_SYSKEYDOWN, WM_SYSKEYUP}),
              (Lines{"main WM_SYSKEYDOWN posted", "main WM_SYSKEYUP posted"}))
        << "Alt alone stays a system key";
}

TEST_F(MessageOrderTest, MenuKeysReachTheTopLevelWindowInThePlatformsWay) {
    HWND main = Make("main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, nullptr, {0, 0, 300, 200});
    HWND child = Make("child", WS_CHILD | WS_VISIBLE, main, {10, 10, 110, 110});
    SetFocus(child);
    spy.clear();
    input.chord({VK_MENU, 'E'});
    EXPECT_EQ(spy.lines({WM_SYSCHAR, WM_SYSCOMMAND}),
              (Lines{"child WM_SYSCHAR posted", "  child WM_SYSCOMMAND sent", "    main WM_SYSCOMMAND sent"}))
        << "Alt+letter goes to the focus, whose DefWindowProc passes it up";

    // F10 opens the menu when it is released.
    spy.clear();
    input.keyDown(VK_F10);
    EXPECT_TRUE(Only(WM_SYSCOMMAND).empty());
    input.keyUp(VK_F10);
    EXPECT_EQ(spy.lines({WM_SYSKEYUP, WM_SYSCOMMAND}),
              (Lines{"child WM_SYSKEYUP posted", "  main WM_SYSCOMMAND sent"}));
    EXPECT_EQ(Only(WM_SYSCOMMAND)[0].wParam, WPARAM{SC_KEYMENU});

    // F10 on its own opens the menu also when the focused window keeps its key-down from DefWindowProc (a grid that
    // takes every key); a key pressed between F10's down and up cancels it.
    HWND eater = MakeHandled("eater",
                             [](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
                                 return m == WM_SYSKEYDOWN ? 0 : DefWindowProc(h, m, w, l);
                             },
                             WS_CHILD | WS_VISIBLE, main, {10, 120, 60, 140});
    SetFocus(eater);
    spy.clear();
    input.tap(VK_F10);
    ASSERT_EQ(Only(WM_SYSCOMMAND).size(), 1u);
    EXPECT_EQ(Only(WM_SYSCOMMAND)[0].hwnd, main);
    EXPECT_EQ(Only(WM_SYSCOMMAND)[0].wParam, WPARAM{SC_KEYMENU});
    spy.clear();
    input.keyDown(VK_F10);
    input.tap('A');
    input.keyUp(VK_F10);
    EXPECT_TRUE(Only(WM_SYSCOMMAND).empty());
    SetFocus(child);

    // Alt+F4: SC_CLOSE is posted to the top-level window.
    spy.clear();
    input.chord({VK_MENU, VK_F4});
    EXPECT_TRUE(spy.inOrder({"child WM_SYSKEYDOWN posted", "main WM_SYSCOMMAND posted", "  main WM_CLOSE sent"}));
    EXPECT_FALSE(IsWindow(main));
}

// ---- 12: disabling and the focus ------------------------------------------------------------------------------------

TEST_F(MessageOrderTest, DisablingAWindowTakesTheFocusOnlyFromItself) {
    HWND main = Make("main", WS_POPUP | WS_VISIBLE, nullptr, {0, 0, 300, 200});
    HWND panel = Make("panel", WS_CHILD | WS_VISIBLE, main, {10, 10, 210, 160});
    HWND edit = Make("edit", WS_CHILD | WS_VISIBLE, panel, {10, 10, 60, 30});
    SetFocus(edit);
    spy.clear();
    EnableWindow(panel, false);
    EXPECT_EQ(GetFocus(), edit) << "a focused descendant keeps the focus";
    EXPECT_EQ(spy.lines({WM_CANCELMODE, WM_KILLFOCUS, WM_ENABLE}),
              (Lines{"panel WM_CANCELMODE sent", "panel WM_ENABLE sent"}));
    EnableWindow(panel, true);
    spy.clear();
    EnableWindow(edit, false);
    EXPECT_EQ(GetFocus(), nullptr);
    EXPECT_EQ(spy.lines({WM_CANCELMODE, WM_KILLFOCUS, WM_ENABLE}),
              (Lines{"edit WM_CANCELMODE sent", "edit WM_KILLFOCUS sent", "edit WM_ENABLE sent"}));
}

} // namespace
} // namespace wm_test
