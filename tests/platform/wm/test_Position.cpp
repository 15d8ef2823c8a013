// Where windows are: SetWindowPos and its messages, showing, z-order, minimising and maximising, enabling, the
// non-client insets, coordinates, and what the backend is told.
#include "WmTestSupport.h"

#include "platform/gdi/Bitmap.h"

#include <algorithm>
#include <climits>
#include <functional>

namespace wm_test {
namespace {

// Walks the z-order from the top down, so index 0 is the highest window and a lower index means
// nearer the user. A null parent lists the top-level windows instead of children.
std::vector<HWND> Children(HWND parent) {
    std::vector<HWND> result;
    for (HWND h = parent ? GetWindow(parent, GW_CHILD) : GetTopWindow(nullptr); h; h = GetWindow(h, GW_HWNDNEXT))
        result.push_back(h);
    return result;
}

// ---- SetWindowPos and ShowWindow messages ------------------------------------------------------------------------

TEST_F(WmTest, MovingAndSizingSendTheMessagesOfWhatChanged) {
    struct Case {
        const char* what;
        std::function<void(HWND)> act;
        Lines expected;
    };
    // Two leading spaces in an expected line mark a message sent while the one above it is still
    // being handled: WM_MOVE and WM_SIZE come out of the default handling of WM_WINDOWPOSCHANGED.
    // Only a part that really changed is reported: the move keeps 100 x 50 and so brings no
    // WM_SIZE, and the "nothing" row asks for exactly the place the window has and so gets no
    // WM_WINDOWPOSCHANGED.
    const Case cases[] = {
        {"size",
         [](HWND w) { SetWindowPos(w, nullptr, 0, 0, 200, 100, SWP_NOMOVE | SWP_NOZORDER); },
         {"w WM_WINDOWPOSCHANGING sent", "w WM_NCCALCSIZE sent", "w WM_CHILDACTIVATE sent",
          "w WM_WINDOWPOSCHANGED sent", "  w WM_SIZE sent"}},
        {"move",
         [](HWND w) { MoveWindow(w, 30, 40, 100, 50, true); },
         {"w WM_WINDOWPOSCHANGING sent", "w WM_WINDOWPOSCHANGED sent", "  w WM_MOVE sent"}},
        {"move and size",
         [](HWND w) { SetWindowPos(w, nullptr, 5, 5, 50, 50, SWP_NOZORDER); },
         {"w WM_WINDOWPOSCHANGING sent", "w WM_NCCALCSIZE sent", "w WM_CHILDACTIVATE sent",
          "w WM_WINDOWPOSCHANGED sent", "  w WM_MOVE sent", "  w WM_SIZE sent"}},
        {"nothing",
         [](HWND w) { SetWindowPos(w, nullptr, 10, 20, 100, 50, SWP_NOZORDER); },
         {"w WM_WINDOWPOSCHANGING sent", "w WM_CHILDACTIVATE sent"}},
        {"size without asking",
         [](HWND w) { SetWindowPos(w, nullptr, 0, 0, 1, 1, SWP_NOMOVE | SWP_NOZORDER | SWP_NOSENDCHANGING); },
         {"w WM_NCCALCSIZE sent", "w WM_CHILDACTIVATE sent", "w WM_WINDOWPOSCHANGED sent", "  w WM_SIZE sent"}},
        {"frame",
         [](HWND w) {
             // SWP_FRAMECHANGED forces the client area to be worked out again although place and
             // size stay. The result is the same, so neither WM_MOVE nor WM_SIZE follows.
             SetWindowPos(w, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
         },
         {"w WM_WINDOWPOSCHANGING sent", "w WM_NCCALCSIZE sent", "w WM_CHILDACTIVATE sent",
          "w WM_WINDOWPOSCHANGED sent"}},
        {"hide without WM_SHOWWINDOW",
         [](HWND w) { SetWindowPos(w, nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_HIDEWINDOW); },
         {"w WM_WINDOWPOSCHANGING sent", "w WM_WINDOWPOSCHANGED sent"}},
    };
    HWND parent = Make("parent", WS_POPUP | WS_VISIBLE, nullptr, {0, 0, 400, 300});
    for (const Case& c : cases) {
        // A fresh window for each row, because the rows give their sizes relative to this one:
        // position (10, 20), size 100 x 50. Changing the rectangle would turn the "nothing" row
        // into a real move.
        HWND w = Make("w", WS_CHILD | WS_VISIBLE, parent, {10, 20, 110, 70});
        // Drops the messages of creation, and those of the previous row's DestroyWindow, so that
        // only the action under test is compared.
        spy.clear();
        c.act(w);
        EXPECT_EQ(spy.lines(), c.expected) << c.what;
        DestroyWindow(w);
    }
}

TEST_F(WmTest, SizingAnOverlappedWindowAsksForItsLimits) {
    HWND w = Make("w", WS_OVERLAPPEDWINDOW | WS_VISIBLE, nullptr, {50, 50, 350, 250});
    spy.clear();
    // 10 x 10 is far below the minimum. The limits are asked for inside WM_WINDOWPOSCHANGING,
    // before the size is applied, and the window ends up 112 x 27 at its old corner.
    SetWindowPos(w, nullptr, 0, 0, 10, 10, SWP_NOMOVE | SWP_NOZORDER);
    EXPECT_EQ(spy.lines(), (Lines{"w WM_WINDOWPOSCHANGING sent", "  w WM_GETMINMAXINFO sent", "w WM_NCCALCSIZE sent",
                                  "w WM_WINDOWPOSCHANGED sent", "  w WM_SIZE sent"}));
    // Held at the smallest tracking size of the classic metrics.
    EXPECT_EQ(WindowRect(w), (TRect{50, 50, 162, 77}));
}

// Changes the x of the WINDOWPOS that lParam points to, which is read back after the message
// returns. The y and the size are left as the caller asked, and the default procedure still runs.
LRESULT KeepsToTheLeft(HWND h, UINT msg, WPARAM w, LPARAM l) {
    if (msg == WM_WINDOWPOSCHANGING) reinterpret_cast<WINDOWPOS*>(l)->x = 5;
    return DefWindowProc(h, msg, w, l);
}

TEST_F(WmTest, AChangingHandlerDecidesTheFinalPlace) {
    spy.registerClass("Left", KeepsToTheLeft);
    HWND parent = Make("parent", WS_POPUP | WS_VISIBLE, nullptr, {0, 0, 400, 300});
    HWND w = CreateWindowEx(0, "Left", "w", WS_CHILD | WS_VISIBLE, 0, 0, 20, 20, parent, nullptr, nullptr, nullptr);
    // Asks for {100, 100, 130, 130}. The handler turns x into 5 before the move happens, so the 30
    // x 30 window lands at {5, 100, 35, 130}.
    MoveWindow(w, 100, 100, 30, 30, true);
    EXPECT_EQ(WindowRect(w), (TRect{5, 100, 35, 130}));
    LPARAM moved = 0;
    // The log was not cleared after creation, so the loop runs to the end and keeps the last
    // WM_MOVE. Its lParam is the client origin in the parent's client coordinates, which here
    // equals the screen position because the parent is frameless at (0, 0) and the child has no
    // border.
    for (const auto& e : spy.entries())
        if (e.message == WM_MOVE) moved = e.lParam;
    EXPECT_EQ(moved, MAKELPARAM(5, 100));
}

TEST_F(WmTest, ShowWindowSendsMessagesOnlyWhenVisibilityChanges) {
    // The returned value is the visibility before the call, not whether the call succeeded:
    // showing a hidden window answers false, hiding a shown one answers true.
    struct Case {
        const char* what;
        bool parentVisible;
        bool visible;
        int cmd;
        bool returned;
        Lines expected;
        bool visibleAfter;
    };
    // A call that changes nothing sends nothing. Under a hidden parent the window is told with
    // WM_SHOWWINDOW but no position messages follow, since nothing appears on the screen.
    const Case cases[] = {
        {"show",
         true,
         false,
         SW_SHOW,
         false,
         {"w WM_SHOWWINDOW sent", "w WM_WINDOWPOSCHANGING sent", "w WM_WINDOWPOSCHANGED sent"},
         true},
        {"show again", true, true, SW_SHOW, true, {}, true},
        {"hide",
         true,
         true,
         SW_HIDE,
         true,
         {"w WM_SHOWWINDOW sent", "w WM_WINDOWPOSCHANGING sent", "w WM_WINDOWPOSCHANGED sent"},
         false},
        {"hide again", true, false, SW_HIDE, false, {}, false},
        {"show under a hidden parent", false, false, SW_SHOWNA, false, {"w WM_SHOWWINDOW sent"}, false},
    };
    for (const Case& c : cases) {
        HWND parent = Make("parent", WS_POPUP | (c.parentVisible ? WS_VISIBLE : 0), nullptr, {0, 0, 400, 300});
        HWND w = Make("w", WS_CHILD | (c.visible ? WS_VISIBLE : 0), parent);
        spy.clear();
        EXPECT_EQ(ShowWindow(w, c.cmd), c.returned) << c.what;
        EXPECT_EQ(spy.lines(), c.expected) << c.what;
        EXPECT_EQ(IsWindowVisible(w), c.visibleAfter) << c.what;
        // Takes the child with it, so each row starts with a new pair.
        DestroyWindow(parent);
    }
    // Under a hidden parent the window keeps its own WS_VISIBLE and shows with its parent.
    HWND parent = Make("parent", WS_POPUP, nullptr, {0, 0, 400, 300});
    HWND w = Make("w", WS_CHILD | WS_VISIBLE, parent);
    EXPECT_FALSE(IsWindowVisible(w));
    // The window's own style bit and its effective visibility are separate: IsWindowVisible also
    // needs the parent to be visible, so showing the parent alone is enough to make the child
    // visible.
    EXPECT_TRUE(GetWindowLong(w, GWL_STYLE) & WS_VISIBLE);
    ShowWindow(parent, SW_SHOW);
    EXPECT_TRUE(IsWindowVisible(w));
}

TEST_F(WmTest, EnableWindowCancelsModesFirstAndAnswersThePreviousState) {
    HWND w = Make("w", WS_POPUP | WS_VISIBLE);
    spy.clear();
    // The answer tells whether the window was disabled before: false for the first call, then true
    // for the repeated disable and true for the enable. The repeated disable changes nothing, so
    // only two WM_ENABLE messages are logged for three calls.
    EXPECT_FALSE(EnableWindow(w, false));
    EXPECT_FALSE(IsWindowEnabled(w));
    EXPECT_TRUE(EnableWindow(w, false));
    EXPECT_TRUE(EnableWindow(w, true));
    EXPECT_TRUE(IsWindowEnabled(w));
    // The shown window was active with the focus: a disabled window gives the focus up before WM_ENABLE.
    EXPECT_EQ(spy.lines(),
              (Lines{"w WM_CANCELMODE sent", "w WM_KILLFOCUS sent", "w WM_ENABLE sent", "w WM_ENABLE sent"}));
    // Entries 2 and 3 are the two WM_ENABLE messages after WM_CANCELMODE and WM_KILLFOCUS; wParam
    // is 0 for disabling and 1 for enabling.
    EXPECT_EQ(spy.entries()[2].wParam, 0u);
    EXPECT_EQ(spy.entries()[3].wParam, 1u);
}

// ---- z-order --------------------------------------------------------------------------------------------------------

TEST_F(WmTest, SetWindowPosReordersSiblings) {
    HWND parent = Make("parent", WS_POPUP | WS_VISIBLE, nullptr, {0, 0, 400, 300});
    HWND a = Make("a", WS_CHILD | WS_VISIBLE, parent);
    HWND b = Make("b", WS_CHILD | WS_VISIBLE, parent);
    HWND c = Make("c", WS_CHILD | WS_VISIBLE, parent);
    // With both flags set, the zeros passed as place and size below are ignored and only the order
    // can change.
    const UINT keep = SWP_NOMOVE | SWP_NOSIZE;
    // A new child goes below its existing siblings, so the order from the top is the order of
    // creation.
    EXPECT_EQ(Children(parent), (std::vector<HWND>{a, b, c}));
    SetWindowPos(c, HWND_TOP, 0, 0, 0, 0, keep);
    EXPECT_EQ(Children(parent), (std::vector<HWND>{c, a, b}));
    SetWindowPos(c, HWND_BOTTOM, 0, 0, 0, 0, keep);
    EXPECT_EQ(Children(parent), (std::vector<HWND>{a, b, c}));
    // The second argument names the window to be placed behind, so a goes directly below b and not
    // above it.
    SetWindowPos(a, b, 0, 0, 0, 0, keep);
    EXPECT_EQ(Children(parent), (std::vector<HWND>{b, a, c}));
    // SWP_NOZORDER makes the call ignore the window given as second argument; without it a would
    // move below c.
    SetWindowPos(a, c, 0, 0, 0, 0, keep | SWP_NOZORDER);
    EXPECT_EQ(Children(parent), (std::vector<HWND>{b, a, c}));

    spy.clear();
    SetWindowPos(b, HWND_TOP, 0, 0, 0, 0, keep); // already there: nothing changed, nothing reported
    EXPECT_EQ(spy.lines(), (Lines{"b WM_WINDOWPOSCHANGING sent", "b WM_CHILDACTIVATE sent"}))
        << "without SWP_NOACTIVATE a visible child still hears WM_CHILDACTIVATE";

    HWND stranger = Make("stranger", WS_POPUP);
    // The window to be placed behind must be a sibling. A top-level window is not one for a child,
    // so the call fails as a whole and sets the error.
    EXPECT_FALSE(SetWindowPos(a, stranger, 0, 0, 0, 0, keep));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
}

TEST_F(WmTest, TopmostWindowsStayAboveAndOwnedWindowsAboveTheirOwner) {
    HWND t1 = Make("t1", WS_POPUP);
    HWND t2 = Make("t2", WS_POPUP);
    const UINT keep = SWP_NOMOVE | SWP_NOSIZE;
    SetWindowPos(t1, HWND_TOPMOST, 0, 0, 0, 0, keep);
    EXPECT_TRUE(GetWindowLong(t1, GWL_EXSTYLE) & WS_EX_TOPMOST);
    HWND t3 = Make("t3", WS_POPUP);
    // Unlike a child, a new top-level window goes on top, but only of the non-topmost ones: t3
    // lands above t2 and below t1.
    EXPECT_EQ(Children(nullptr), (std::vector<HWND>{t1, t3, t2}));
    // HWND_TOP raises a window within its own group, so t2 passes t3 but stays under the topmost
    // t1.
    SetWindowPos(t2, HWND_TOP, 0, 0, 0, 0, keep);
    EXPECT_EQ(Children(nullptr), (std::vector<HWND>{t1, t2, t3}));
    // Losing the topmost style puts t1 at the head of the ordinary windows. The order looks
    // unchanged here; only the style bit shows the difference.
    SetWindowPos(t1, HWND_NOTOPMOST, 0, 0, 0, 0, keep);
    EXPECT_FALSE(GetWindowLong(t1, GWL_EXSTYLE) & WS_EX_TOPMOST);
    EXPECT_EQ(Children(nullptr), (std::vector<HWND>{t1, t2, t3}));

    HWND owned = Make("owned", WS_POPUP, t3);
    // Raising the owner carries its owned window along, directly above it, while t1 and t2 keep
    // their order relative to each other.
    SetWindowPos(t3, HWND_TOP, 0, 0, 0, 0, keep);
    EXPECT_EQ(Children(nullptr), (std::vector<HWND>{owned, t3, t1, t2}));
}

// An owned window never lies below its owner: one owned by a topmost window is topmost itself, so the hit test
// finds it (and not its owner) wherever it covers the owner, however it came to be owned and however it is moved.
TEST_F(WmTest, AWindowOwnedByATopmostWindowIsTopmostAndAboveIt) {
    const UINT keep = SWP_NOMOVE | SWP_NOSIZE;
    // Every window covers the same rectangle, so the hit test at (50, 50) answers with whichever
    // is highest.
    const TRect place{0, 0, 200, 200};
    auto topmost = [](HWND h) { return (GetWindowLong(h, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0; };
    HWND main = Make("main", WS_POPUP | WS_VISIBLE, nullptr, place);
    HWND stay = Make("stay", WS_POPUP | WS_VISIBLE, main, place, WS_EX_TOPMOST);
    HWND other = Make("other", WS_POPUP | WS_VISIBLE, nullptr, place);
    ASSERT_EQ(Children(nullptr), (std::vector<HWND>{stay, other, main}));

    // Made without WS_EX_TOPMOST: the style comes from the owner alone.
    HWND dialog = Make("dialog", WS_POPUP | WS_VISIBLE, stay, place);
    EXPECT_TRUE(topmost(dialog));
    EXPECT_EQ(Children(nullptr), (std::vector<HWND>{dialog, stay, other, main}));
    EXPECT_EQ(WindowFromPoint({50, 50}), dialog);

    struct Case {
        const char* how;
        std::function<void()> act;
    };
    // The rows run one after the other on the same windows, so each starts from the order the
    // previous one left. The order of rows is therefore part of the test.
    const std::vector<Case> cases = {
        {"the owner activated", [&] { SetActiveWindow(stay); }},
        {"the owner raised keeping its owners' places",
         [&] { SetWindowPos(stay, HWND_TOP, 0, 0, 0, 0, keep | SWP_NOOWNERZORDER); }},
        {"the owner made topmost again", [&] { SetWindowPos(stay, HWND_TOPMOST, 0, 0, 0, 0, keep); }},
        {"the dialog sent to the bottom",
         [&] { SetWindowPos(dialog, HWND_BOTTOM, 0, 0, 0, 0, keep | SWP_NOACTIVATE); }},
        {"the dialog placed after the owner", [&] { SetWindowPos(dialog, stay, 0, 0, 0, 0, keep | SWP_NOACTIVATE); }},
        {"the dialog activated", [&] { SetActiveWindow(dialog); }},
        {"a window below activated", [&] { SetActiveWindow(other); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        c.act();
        EXPECT_TRUE(topmost(dialog));
        // Stronger than being somewhere above: the owner must be the very next window below the
        // dialog.
        EXPECT_EQ(GetWindow(dialog, GW_HWNDNEXT), stay);
        EXPECT_EQ(WindowFromPoint({50, 50}), dialog);
    }

    // A window that comes to be owned by a topmost one joins it above it, with what it owns.
    HWND later = Make("later", WS_POPUP | WS_VISIBLE, main, place);
    HWND laterOwned = Make("laterOwned", WS_POPUP | WS_VISIBLE, later, place);
    EXPECT_FALSE(topmost(later));
    // For a top-level window this index changes the owner, not a parent. The topmost style must
    // then reach later and also laterOwned, which is owned only indirectly by stay.
    SetWindowLongPtr(later, GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(stay));
    EXPECT_TRUE(topmost(later));
    EXPECT_TRUE(topmost(laterOwned));
    // Gives the position from the top, so "less than" reads as "above". The three checks together
    // fix the chain laterOwned, later, stay, other.
    auto at = [](HWND h) {
        const auto order = Children(nullptr);
        return std::find(order.begin(), order.end(), h) - order.begin();
    };
    EXPECT_LT(at(laterOwned), at(later));
    EXPECT_LT(at(later), at(stay));
    EXPECT_LT(at(stay), at(other));

    // A window made topmost takes what it owns along; one made non-topmost takes its owners and what it owns.
    SetWindowPos(dialog, HWND_NOTOPMOST, 0, 0, 0, 0, keep | SWP_NOACTIVATE);
    EXPECT_FALSE(topmost(dialog));
    EXPECT_FALSE(topmost(stay));
    EXPECT_FALSE(topmost(later)) << "owned by the owner made non-topmost";
    EXPECT_LT(at(dialog), at(stay));
    // Making a window topmost spreads downwards only: everything stay owns follows, but its owner
    // main remains ordinary.
    SetWindowPos(stay, HWND_TOPMOST, 0, 0, 0, 0, keep | SWP_NOACTIVATE);
    for (HWND h : {stay, dialog, later, laterOwned}) EXPECT_TRUE(topmost(h));
    EXPECT_FALSE(topmost(main));
    EXPECT_FALSE(topmost(other));
    // Which of the owned windows is highest is left open; the test only requires that the hit test
    // agrees with the z-order and that the owner is not on top.
    EXPECT_EQ(WindowFromPoint({50, 50}), GetTopWindow(nullptr));
    EXPECT_NE(GetTopWindow(nullptr), stay);
}

// ---- minimising and maximising --------------------------------------------------------------------------------------

TEST_F(WmTest, MaximiseMinimiseAndRestoreKeepTheNormalPlace) {
    HWND w = Make("w", WS_OVERLAPPEDWINDOW | WS_VISIBLE, nullptr, {100, 100, 400, 300});
    // Searches the log backwards for the latest WM_SIZE. The 99 is no SIZE_ value, so a missing
    // message makes the comparison fail instead of looking like SIZE_RESTORED, which is 0.
    auto lastSize = [&] {
        for (auto it = spy.entries().rbegin(); it != spy.entries().rend(); ++it)
            if (it->message == WM_SIZE) return std::pair{it->wParam, it->lParam};
        return std::pair{WPARAM{99}, LPARAM{0}};
    };

    ShowWindow(w, SW_MAXIMIZE);
    EXPECT_TRUE(IsZoomed(w));
    // The work area (1024 x 740) with the four-pixel sizing frame outside it.
    EXPECT_EQ(WindowRect(w), (TRect{-4, -4, 1028, 744}));
    // The message carries the client size: 1032 x 748 less 4 pixels on each side gives 1024, and
    // less 23 at the top and 4 at the bottom gives 721.
    EXPECT_EQ(lastSize(), (std::pair{SIZE_MAXIMIZED, MAKELPARAM(1024, 721)}));

    ShowWindow(w, SW_MINIMIZE);
    EXPECT_TRUE(IsIconic(w));
    EXPECT_FALSE(IsZoomed(w));
    // A minimised window is parked at a fixed position, so its normal and maximised places have to
    // be remembered apart from its current rectangle.
    EXPECT_EQ(WindowRect(w).Left, kMinimizedPosition);
    EXPECT_EQ(lastSize(), (std::pair{SIZE_MINIMIZED, MAKELPARAM(0, 0)}));

    ShowWindow(w, SW_RESTORE); // minimised from maximised: back to maximised
    EXPECT_TRUE(IsZoomed(w));
    EXPECT_EQ(WindowRect(w), (TRect{-4, -4, 1028, 744}));

    // The second restore leaves the maximised state and brings back the place from before it: 300
    // x 200, with a client area of 292 x 173.
    ShowWindow(w, SW_RESTORE);
    EXPECT_FALSE(IsZoomed(w));
    EXPECT_FALSE(IsIconic(w));
    EXPECT_EQ(WindowRect(w), (TRect{100, 100, 400, 300}));
    EXPECT_EQ(lastSize(), (std::pair{SIZE_RESTORED, MAKELPARAM(292, 173)}));
}

// ---- the non-client area and coordinates -------------------------------------------------------------------------

TEST_F(WmTest, TheClientAreaIsWhatTheStylesFrameLeaves) {
    struct Case {
        const char* what;
        DWORD style;
        DWORD exStyle;
        TRect client; // of a 200 x 100 window, in window coordinates
    };
    // The insets add up. For the overlapped window the top is 4 of frame and 19 of caption, 23 in
    // all; a tool window's caption takes 15, so 3 + 15 = 18. A border of 1 and a client edge of 2
    // give 3, and a scroll bar takes 16.
    const Case cases[] = {
        {"overlapped window", WS_OVERLAPPEDWINDOW, 0, {4, 23, 196, 96}},
        {"dialog frame and caption", WS_POPUP | WS_CAPTION, 0, {3, 22, 197, 97}},
        {"tool window caption", WS_POPUP | WS_CAPTION, WS_EX_TOOLWINDOW, {3, 18, 197, 97}},
        {"sizing frame alone", WS_POPUP | WS_THICKFRAME, 0, {3, 3, 197, 97}},
        {"border", WS_POPUP | WS_BORDER, 0, {1, 1, 199, 99}},
        {"client edge", WS_POPUP, WS_EX_CLIENTEDGE, {2, 2, 198, 98}},
        {"static edge", WS_POPUP, WS_EX_STATICEDGE, {1, 1, 199, 99}},
        {"border and client edge", WS_POPUP | WS_BORDER, WS_EX_CLIENTEDGE, {3, 3, 197, 97}},
        {"scroll bars", WS_POPUP | WS_VSCROLL | WS_HSCROLL, 0, {0, 0, 184, 84}},
        {"left scroll bar", WS_POPUP | WS_VSCROLL, WS_EX_LEFTSCROLLBAR, {16, 0, 200, 100}},
        {"none", WS_POPUP, 0, {0, 0, 200, 100}},
    };
    for (const Case& c : cases) {
        HWND w = Make("w", c.style, nullptr, {300, 200, 500, 300}, c.exStyle);
        TPoint origin{0, 0};
        ClientToScreen(w, &origin);
        TRect client = ClientRect(w);
        // The client rectangle starts at (0, 0), so it is shifted by the client origin on the
        // screen less the window's corner (300, 200) to be comparable with the table.
        gdi::OffsetRect(client, origin.X - 300, origin.Y - 200);
        EXPECT_EQ(client, c.client) << c.what;
        // AdjustWindowRectEx takes no account of scroll bars, so only the other rows can be
        // checked in reverse, growing the client area back to the full 200 x 100.
        if (!(c.style & (WS_VSCROLL | WS_HSCROLL))) {
            TRect r = c.client;
            AdjustWindowRectEx(&r, c.style, false, c.exStyle);
            EXPECT_EQ(r, (TRect{0, 0, 200, 100})) << c.what;
        }
        DestroyWindow(w);
    }
    TRect withMenu{0, 0, 100, 100};
    AdjustWindowRectEx(&withMenu, WS_OVERLAPPEDWINDOW, true, 0);
    // The menu adds 19 above the client area: 4 of frame, 19 of caption and 19 of menu make 42.
    EXPECT_EQ(withMenu, (TRect{-4, -42, 104, 104}));
}

TEST_F(WmTest, CoordinatesMapThroughParentsAndFrames) {
    HWND main = Make("main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, nullptr, {100, 50, 400, 250}); // client at (104, 73)
    HWND child = Make("child", WS_CHILD | WS_BORDER | WS_VISIBLE, main, {10, 20, 110, 70});   // client at (115, 94)
    // Child coordinates count from the parent's client origin: (104, 73) + (10, 20) = (114, 93).
    // The one-pixel border then takes two pixels off each dimension of the client area, leaving 98
    // x 48.
    EXPECT_EQ(WindowRect(child), (TRect{114, 93, 214, 143}));
    EXPECT_EQ(ClientRect(child), (TRect{0, 0, 98, 48}));

    TPoint p{1, 2};
    ClientToScreen(child, &p);
    EXPECT_EQ(p, (TPoint{116, 96}));
    ScreenToClient(main, &p);
    EXPECT_EQ(p, (TPoint{12, 23}));

    TPoint points[2] = {{0, 0}, {5, 5}};
    // The result packs the shift that was added to the points: (115, 94) - (104, 73) = (11, 21), x
    // in the low word. So (5, 5) becomes (16, 26).
    EXPECT_EQ(MapWindowPoints(child, main, points, 2), static_cast<int>(MAKELONG(11, 21)));
    EXPECT_EQ(points[1], (TPoint{16, 26}));
    // Starts from (11, 21), which the call above left in points[0]; the count of 1 leaves
    // points[1] alone.
    MapWindowPoints(nullptr, child, points, 1); // from the screen
    EXPECT_EQ(points[0], (TPoint{11 - 115, 21 - 94}));
}

// ---- the screen and the backend -------------------------------------------------------------------------------------

TEST(WmScreen, TheScreenAndWorkAreaComeFromTheBackend) {
    backend::NullBackend::Options options;
    options.Screen = {0, 0, 800, 600};
    options.WorkArea = {0, 30, 800, 600};
    // The options must be filled in before the app is built from them, so this test makes its own
    // app instead of using the fixture's.
    wm::testing::HeadlessApp app(options);
    EXPECT_EQ(gdi::GetSystemMetrics(gdi::SM_CXSCREEN), 800);
    EXPECT_EQ(gdi::GetSystemMetrics(gdi::SM_CYSCREEN), 600);
    TRect work;
    EXPECT_TRUE(SystemParametersInfo(SPI_GETWORKAREA, 0, &work, 0));
    EXPECT_EQ(work, options.WorkArea);
    EXPECT_EQ(WindowRect(GetDesktopWindow()), options.Screen);

    // A default overlapped window gets the work area's corner and three quarters of its size.
    WNDCLASS wc;
    wc.lpfnWndProc = DefWindowProc;
    wc.lpszClassName = "Plain";
    RegisterClass(wc);
    HWND w = CreateWindowEx(0, "Plain", "", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, 0, CW_USEDEFAULT, 0, nullptr, nullptr,
                            nullptr, nullptr);
    // The work area is 800 x 570 at (0, 30). Three quarters are 600 x 427.5, cut to 427, so the
    // bottom is 30 + 427 = 457.
    EXPECT_EQ(WindowRect(w), (TRect{0, 30, 600, 457}));
}

TEST_F(WmTest, TheBackendShowsTopLevelWindowsWithTheirSurfaces) {
    HWND main = Make("main", WS_POPUP, nullptr, {10, 10, 110, 60});
    HWND child = Make("child", WS_CHILD | WS_VISIBLE, main);
    HWND hidden = AllocateHWnd(nullptr);
    // Only real top-level windows have a state at the backend; a child and a message-only helper
    // window have none.
    EXPECT_EQ(app.backend().WindowState(child), nullptr);
    EXPECT_EQ(app.backend().WindowState(hidden), nullptr);

    // The pointer is fetched once and read again after showing and sizing, so the state must stay
    // at the same address while the window lives. After DestroyWindow it is only looked up anew,
    // not followed.
    const NativeWindowState* state = app.backend().WindowState(main);
    ASSERT_NE(state, nullptr);
    EXPECT_FALSE(state->Visible);
    ShowWindow(main, SW_SHOW);
    EXPECT_TRUE(state->Visible);
    EXPECT_EQ(state->Bounds, (TRect{10, 10, 110, 60}));
    ASSERT_NE(state->Surface, nullptr);
    EXPECT_EQ(state->Surface->BitsPerPixel(), 32);
    EXPECT_EQ(state->Surface->Width(), 100);
    EXPECT_EQ(state->Surface->Height(), 50);

    // A new size brings a new surface that keeps what was drawn.
    state->Surface->SetPixel(3, 4, gdi::RGB(1, 2, 3));
    // The surface is read through state each time because sizing replaces it. The pixel (3, 4)
    // lies inside both 100 x 50 and 300 x 20, so it can survive the change.
    SetWindowPos(main, nullptr, 0, 0, 300, 20, SWP_NOMOVE | SWP_NOZORDER);
    EXPECT_EQ(state->Surface->Width(), 300);
    EXPECT_EQ(state->Surface->Height(), 20);
    EXPECT_EQ(state->Surface->GetPixel(3, 4), gdi::RGB(1, 2, 3));

    DeallocateHWnd(hidden);
    DestroyWindow(main);
    EXPECT_EQ(app.backend().WindowState(main), nullptr);
}

TEST_F(WmTest, AbsurdPlacesAndSizesStayWithinLimits) {
    // A stored form size gone wrong neither overflows the rectangle arithmetic nor asks for gigabytes of surface.
    HWND w = Make("w", WS_POPUP, nullptr, {0, 0, 100, 10});
    // Left plus width would exceed INT_MAX, and the top is close to INT_MIN. The checks below want
    // the signs kept and the right edge beyond the left, which a wrapped sum would break.
    EXPECT_TRUE(SetWindowPos(w, nullptr, INT_MAX - 5, INT_MIN + 5, INT_MAX, 10, SWP_NOZORDER));
    TRect r = WindowRect(w);
    EXPECT_GT(r.Left, 0);
    EXPECT_LT(r.Top, 0);
    EXPECT_GT(r.Right, r.Left);
    EXPECT_EQ(r.Height(), 10);
    ASSERT_NE(app.surface(w), nullptr);
    // The surface width is capped, while the height of 10, being reasonable, goes through
    // unchanged.
    EXPECT_LE(app.surface(w)->Width(), 8192);
    EXPECT_EQ(app.surface(w)->Height(), 10);
}

} // namespace
} // namespace wm_test
