// Windows: creation and destruction order, stale handles, the tree, classes, window data and text, look-ups.
#include "WmTestSupport.h"

#include "platform/gdi/Bitmap.h"

#include <cstring>
#include <set>

namespace wm_test {
namespace {

// ---- creation and destruction order ---------------------------------------------------------------------------------

TEST_F(WmTest, CreateSendsTheMessagesInThePlatformsOrder) {
    // The parent's messages are recorded along with those of the new window, so each expected list
    // holds both, in one sequence. The child flag decides whether the parent is passed at
    // creation. Two leading spaces mark a message sent while another one is still being handled.
    struct Case {
        const char* what;
        DWORD style;
        DWORD exStyle;
        bool child;
        Lines expected;
    };
    const Case cases[] = {
        {"hidden overlapped window (its size and place come when it is first shown)",
         WS_OVERLAPPEDWINDOW,
         0,
         false,
         {"w WM_GETMINMAXINFO sent", "w WM_NCCREATE sent", "w WM_NCCALCSIZE sent", "w WM_CREATE sent"}},
        {"hidden popup",
         WS_POPUP,
         0,
         false,
         {"w WM_NCCREATE sent", "w WM_NCCALCSIZE sent", "w WM_CREATE sent", "w WM_SIZE sent", "w WM_MOVE sent"}},
        {"visible popup (it is activated and takes the focus from the parent)",
         WS_POPUP | WS_VISIBLE,
         0,
         false,
         {"w WM_NCCREATE sent", "w WM_NCCALCSIZE sent", "w WM_CREATE sent", "w WM_SIZE sent", "w WM_MOVE sent",
          "w WM_SHOWWINDOW sent", "w WM_WINDOWPOSCHANGING sent", "w WM_WINDOWPOSCHANGING sent",
          "parent WM_NCACTIVATE sent", "parent WM_ACTIVATE sent", "w WM_NCACTIVATE sent", "w WM_ACTIVATE sent",
          "  parent WM_KILLFOCUS sent", "  w WM_SETFOCUS sent", "w WM_WINDOWPOSCHANGED sent"}},
        {"hidden child",
         WS_CHILD,
         0,
         true,
         {"w WM_NCCREATE sent", "w WM_NCCALCSIZE sent", "w WM_CREATE sent", "w WM_SIZE sent", "w WM_MOVE sent",
          "parent WM_PARENTNOTIFY sent"}},
        {"visible child",
         WS_CHILD | WS_VISIBLE,
         0,
         true,
         {"w WM_NCCREATE sent", "w WM_NCCALCSIZE sent", "w WM_CREATE sent", "w WM_SIZE sent", "w WM_MOVE sent",
          "parent WM_PARENTNOTIFY sent", "w WM_SHOWWINDOW sent", "w WM_WINDOWPOSCHANGING sent",
          "w WM_WINDOWPOSCHANGED sent"}},
        {"child that does not notify",
         WS_CHILD,
         WS_EX_NOPARENTNOTIFY,
         true,
         {"w WM_NCCREATE sent", "w WM_NCCALCSIZE sent", "w WM_CREATE sent", "w WM_SIZE sent", "w WM_MOVE sent"}},
        {"sizable child",
         WS_CHILD | WS_THICKFRAME,
         WS_EX_NOPARENTNOTIFY,
         true,
         {"w WM_GETMINMAXINFO sent", "w WM_NCCREATE sent", "w WM_NCCALCSIZE sent", "w WM_CREATE sent", "w WM_SIZE sent",
          "w WM_MOVE sent"}},
    };
    // The parent is visible and made before the loop, so it holds the activation and the focus
    // that the visible popup case takes away. Its own creation messages are dropped by the clear
    // at the start of each round.
    HWND parent = Make("parent", WS_POPUP | WS_VISIBLE, nullptr, {0, 0, 300, 200});
    for (const Case& c : cases) {
        spy.clear();
        HWND w = Make("w", c.style, c.child ? parent : nullptr, {10, 20, 110, 70}, c.exStyle);
        EXPECT_EQ(spy.lines(), c.expected) << c.what;
        // The window goes before the next round, so each case starts with the parent alone. The
        // messages of this destruction are cleared there too.
        DestroyWindow(w);
    }
}

TEST_F(WmTest, CreateReportsTheClientAreaInSizeAndMove) {
    HWND parent = Make("parent", WS_POPUP | WS_VISIBLE, nullptr, {0, 0, 300, 200});
    spy.clear();
    // The rectangle gives edges, not a size: 110 - 10 = 100 wide and 70 - 20 = 50 high. Taking one
    // pixel off each side leaves a client area of 98 by 48.
    Make("w", WS_CHILD | WS_BORDER, parent, {10, 20, 110, 70});
    for (const auto& e : spy.entries()) {
        if (e.message == WM_SIZE) {
            EXPECT_EQ(e.lParam, MAKELPARAM(98, 48)); // a one-pixel border on each side
        }
        // WM_MOVE carries the client area's corner, not the window's: 10 + 1 and 20 + 1.
        if (e.message == WM_MOVE) {
            EXPECT_EQ(e.lParam, MAKELPARAM(11, 21));
        }
    }
}

TEST_F(WmTest, DestroySendsDestroyTopDownAndNcDestroyBottomUp) {
    HWND main = Make("main", WS_POPUP | WS_VISIBLE, nullptr, {0, 0, 300, 200});
    HWND a = Make("a", WS_CHILD | WS_VISIBLE, main);
    Make("a1", WS_CHILD | WS_VISIBLE, a, {0, 0, 10, 10});
    Make("b", WS_CHILD | WS_VISIBLE, main);
    // The owned popup is never shown, so it cannot take over the activation when main goes. It is
    // owned by main but is not its child, and that is why it is torn down completely, both
    // messages, before main gets its WM_DESTROY.
    HWND owned = Make("owned", WS_POPUP, main);
    spy.clear();
    ASSERT_TRUE(DestroyWindow(main));
    // Within the tree WM_DESTROY goes from parent to child, main, a, a1, b, so a handler can still
    // reach its children. WM_NCDESTROY comes in a second pass from child to parent, a1, a, b,
    // main, so no window gets its last message before those below it.
    EXPECT_EQ(spy.lines(), (Lines{
                               "main WM_WINDOWPOSCHANGING sent", // hidden first
                               "main WM_WINDOWPOSCHANGED sent",  // before the activation leaves it
                               "main WM_NCACTIVATE sent",        // no other window can be active
                               "main WM_ACTIVATE sent",
                               "owned WM_ACTIVATEAPP sent",
                               "main WM_ACTIVATEAPP sent",
                               "main WM_KILLFOCUS sent",
                               "owned WM_DESTROY sent", // owned windows go before their owner
                               "owned WM_NCDESTROY sent",
                               "main WM_DESTROY sent",
                               "a WM_DESTROY sent",
                               "a1 WM_DESTROY sent",
                               "b WM_DESTROY sent",
                               "a1 WM_NCDESTROY sent",
                               "a WM_NCDESTROY sent",
                               "b WM_NCDESTROY sent",
                               "main WM_NCDESTROY sent",
                           }));
    EXPECT_FALSE(IsWindow(owned));
}

TEST_F(WmTest, DestroyingAChildNotifiesItsParentAndHidesItFirst) {
    HWND main = Make("main", WS_POPUP | WS_VISIBLE, nullptr, {0, 0, 300, 200});
    HWND child = Make("child", WS_CHILD | WS_VISIBLE, main);
    spy.clear();
    DestroyWindow(child);
    // The parent is told first, while the child still exists. The hiding messages appear because
    // the child was visible, and they come before WM_DESTROY.
    EXPECT_EQ(spy.lines(),
              (Lines{"main WM_PARENTNOTIFY sent", "child WM_SHOWWINDOW sent", "child WM_WINDOWPOSCHANGING sent",
                     "child WM_WINDOWPOSCHANGED sent", "child WM_DESTROY sent", "child WM_NCDESTROY sent"}));
    EXPECT_EQ(GetWindow(main, GW_CHILD), nullptr);
}

// A procedure that refuses creation at one step.
LRESULT RefusingProc(HWND h, UINT msg, WPARAM w, LPARAM l) {
    // The window's name picks the step that fails, so one class serves both cases. The message has
    // to be tested first, because lParam points to a CREATESTRUCT only for the creation messages.
    // WM_NCCREATE refuses with 0, whereas WM_CREATE refuses with -1 and takes 0 as consent.
    if (msg == WM_NCCREATE && std::string(reinterpret_cast<const CREATESTRUCT*>(l)->lpszName) == "no-nc") return 0;
    if (msg == WM_CREATE && std::string(reinterpret_cast<const CREATESTRUCT*>(l)->lpszName) == "no-create") return -1;
    return DefWindowProc(h, msg, w, l);
}

TEST_F(WmTest, RefusedCreationReturnsNullAndCleansUp) {
    spy.registerClass("Refusing", RefusingProc);
    struct Case {
        const char* name;
        Lines expected;
    };
    // The teardown mirrors how far creation got. A window refused at WM_NCCREATE never saw
    // WM_CREATE, so it gets no WM_DESTROY, only WM_NCDESTROY. One refused at WM_CREATE gets both.
    const Case cases[] = {
        {"no-nc", {"no-nc WM_NCCREATE sent", "no-nc WM_NCDESTROY sent"}},
        {"no-create",
         {"no-create WM_NCCREATE sent", "no-create WM_NCCALCSIZE sent", "no-create WM_CREATE sent",
          "no-create WM_DESTROY sent", "no-create WM_NCDESTROY sent"}},
    };
    for (const Case& c : cases) {
        spy.clear();
        HWND h = CreateWindowEx(0, "Refusing", c.name, WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
        EXPECT_EQ(h, nullptr) << c.name;
        EXPECT_EQ(spy.lines(), c.expected) << c.name;
    }
    // Two refusals that happen before any window exists: an unknown class, and WS_CHILD without a
    // parent. Both return null, so only the error code tells them apart, and it is read before
    // another call can replace it.
    EXPECT_EQ(CreateWindowEx(0, "NoSuchClass", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_CANNOT_FIND_WND_CLASS);
    EXPECT_EQ(CreateWindowEx(0, "Spied", "", WS_CHILD, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_TLW_WITH_WSCHILD);
    // The class counts no window that failed: it can go.
    EXPECT_TRUE(UnregisterClass("Refusing", nullptr));
}

TEST_F(WmTest, AStaleHandleIsRecognisedEverywhere) {
    HWND main = Make("main", WS_POPUP | WS_VISIBLE);
    HWND child = Make("child", WS_CHILD, main);
    // Only main is destroyed by name. The child goes with it, so both handles are stale in the
    // loop below.
    ASSERT_TRUE(DestroyWindow(main));
    for (HWND stale : {main, child}) {
        EXPECT_FALSE(IsWindow(stale));
        // A result of 0 is also a valid answer from a procedure, so the error code is what shows
        // that the handle was rejected.
        EXPECT_EQ(SendMessage(stale, WM_USER, 1, 2), 0);
        EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
        EXPECT_FALSE(PostMessage(stale, WM_USER, 0, 0));
        EXPECT_FALSE(DestroyWindow(stale));
        EXPECT_FALSE(SetWindowPos(stale, nullptr, 0, 0, 5, 5, SWP_NOZORDER));
        EXPECT_FALSE(ShowWindow(stale, SW_SHOW));
        EXPECT_EQ(GetWindowLongPtr(stale, GWL_STYLE), 0);
        EXPECT_EQ(GetWindowText(stale), "");
        EXPECT_EQ(SetTimer(stale, 1, 100, nullptr), 0u);
        TRect r;
        EXPECT_FALSE(GetWindowRect(stale, &r));
    }
    // Handles are never made twice.
    std::set<HWND> seen{main, child};
    // Each window is destroyed before the next is made, which is when a freed handle would be most
    // likely to come back. The insert reports false for any value already seen, including main and
    // child, and it would also catch a creation that returned null twice.
    for (int i = 0; i < 200; ++i) {
        HWND h = CreateWindowEx(0, "Spied", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
        EXPECT_TRUE(seen.insert(h).second);
        DestroyWindow(h);
    }
}

// A hook that, like a watching component, passes nothing on once the window is being destroyed.
WNDPROC swallowedNext;
// This state is global because a plain window procedure cannot carry data of its own. It stays
// true after a run, so a test has to reset it before installing the hook.
bool swallowing = false;
LRESULT SwallowAfterDestroy(HWND h, UINT msg, WPARAM w, LPARAM l) {
    // The flag is set before it is tested, so WM_DESTROY itself is swallowed as well, and so is
    // everything after it, WM_NCDESTROY included.
    if (msg == WM_DESTROY) swallowing = true;
    if (swallowing) return 0;
    return CallWindowProc(swallowedNext, h, msg, w, l);
}

TEST_F(WmTest, TeardownDoesNotNeedTheProcedureToPassNcDestroyOn) {
    HWND main = Make("main", WS_POPUP | WS_VISIBLE);
    HWND child = Make("child", WS_CHILD | WS_VISIBLE, main);
    swallowing = false;
    // Setting the procedure returns the one it replaces. The hook needs that value to pass on the
    // messages that come before WM_DESTROY.
    swallowedNext = WNDPROC(SetWindowLongPtr(main, GWL_WNDPROC, static_cast<LONG_PTR>(WNDPROC(SwallowAfterDestroy))));
    // The earlier procedure sees neither WM_DESTROY nor WM_NCDESTROY here, so the cleanup cannot
    // depend on either reaching it. The handle, the child and the look-up by name must all be gone
    // regardless.
    EXPECT_TRUE(DestroyWindow(main));
    EXPECT_FALSE(IsWindow(main));
    EXPECT_FALSE(IsWindow(child));
    EXPECT_EQ(FindWindow("Spied", "main"), nullptr);
}

// Destroys a window from inside its own handlers.
LRESULT SelfDestroying(HWND h, UINT msg, WPARAM w, LPARAM l) {
    // Destroying again during WM_DESTROY and WM_NCDESTROY calls back into a teardown already under
    // way, which must neither recurse without end nor free the window twice. After WM_USER the
    // default procedure below is called with a handle that is already dead.
    if (msg == WM_USER || msg == WM_DESTROY || msg == WM_NCDESTROY) DestroyWindow(h);
    if (msg == WM_USER + 1) DestroyWindow(GetParent(h)); // a child destroys its own parent
    return DefWindowProc(h, msg, w, l);
}

TEST_F(WmTest, AWindowMayDestroyItselfOrItsParentFromItsOwnHandlers) {
    WNDCLASS wc;
    wc.lpfnWndProc = SelfDestroying;
    wc.lpszClassName = "SelfDestroying";
    ASSERT_NE(RegisterClass(wc), 0);
    HWND a = CreateWindowEx(0, "SelfDestroying", "a", WS_POPUP, 0, 0, 50, 50, nullptr, nullptr, nullptr, nullptr);
    // The window is gone by the time its handler returns, yet the send still has to finish and
    // hand back the handler's result.
    EXPECT_EQ(SendMessage(a, WM_USER, 0, 0), 0);
    EXPECT_FALSE(IsWindow(a));

    HWND parent = Make("parent", WS_POPUP | WS_VISIBLE);
    HWND child =
        CreateWindowEx(0, "SelfDestroying", "c", WS_CHILD | WS_VISIBLE, 0, 0, 5, 5, parent, nullptr, nullptr, nullptr);
    // Posted rather than sent, so the window dies while the loop is dispatching to it. Destroying
    // the parent takes down the child whose handler is running.
    PostMessage(child, WM_USER + 1, 0, 0);
    app.pump();
    EXPECT_FALSE(IsWindow(parent));
    EXPECT_FALSE(IsWindow(child));
}

// ---- the tree -------------------------------------------------------------------------------------------------------

TEST_F(WmTest, TheTreeKeepsChildrenInCreationOrderAndOwnersApart) {
    HWND main = Make("main", WS_OVERLAPPEDWINDOW);
    HWND a = Make("a", WS_CHILD, main);
    HWND b = Make("b", WS_CHILD, main);
    HWND b1 = Make("b1", WS_CHILD, b);
    HWND popup = Make("popup", WS_POPUP, main);
    // An owner has to be a top-level window, so the owner is found by climbing from b1 through b
    // to main.
    HWND tool = Make("tool", WS_OVERLAPPED, b1); // owned by b1's top-level window

    EXPECT_EQ(GetWindow(main, GW_CHILD), a); // a new child goes to the bottom: the first one stays on top
    EXPECT_EQ(GetWindow(a, GW_HWNDNEXT), b);
    EXPECT_EQ(GetWindow(b, GW_HWNDPREV), a);
    EXPECT_EQ(GetWindow(b, GW_HWNDNEXT), nullptr);
    EXPECT_EQ(GetWindow(b, GW_HWNDFIRST), a);
    EXPECT_EQ(GetWindow(a, GW_HWNDLAST), b);
    EXPECT_EQ(GetTopWindow(main), a);

    EXPECT_EQ(GetParent(b1), b);
    EXPECT_EQ(GetParent(popup), main); // a popup's owner
    // GetParent reports an owner only for a WS_POPUP window. This one is WS_OVERLAPPED, so it
    // gives null, and the owner shows only through GW_OWNER.
    EXPECT_EQ(GetParent(tool), nullptr);
    EXPECT_EQ(GetWindow(tool, GW_OWNER), main);
    EXPECT_EQ(GetAncestor(b1, GA_ROOT), main);
    EXPECT_EQ(GetAncestor(main, GA_PARENT), GetDesktopWindow());
    // GA_ROOTOWNER follows owners as well as parents, so it goes from tool to main. GA_ROOT above
    // climbs through parents only.
    EXPECT_EQ(GetAncestor(tool, GA_ROOTOWNER), main);

    EXPECT_TRUE(IsChild(main, b1));
    EXPECT_TRUE(IsChild(b, b1));
    EXPECT_FALSE(IsChild(b1, b));
    // Owning is not parenthood: popup belongs to main, but it is not in its child tree.
    EXPECT_FALSE(IsChild(main, popup));
    EXPECT_FALSE(IsChild(a, b1));
    EXPECT_EQ(GetTopWindow(nullptr), tool); // the newest top-level window is on top
}

TEST_F(WmTest, SetParentMovesTheWindowAndKeepsItsCoordinates) {
    HWND left = Make("left", WS_POPUP | WS_VISIBLE, nullptr, {0, 0, 200, 200});
    HWND right = Make("right", WS_POPUP | WS_VISIBLE, nullptr, {300, 0, 500, 200});
    HWND child = Make("child", WS_CHILD | WS_VISIBLE, left, {10, 20, 60, 40});

    // The return value is the previous parent, which is how the later calls can show where the
    // child came from.
    EXPECT_EQ(SetParent(child, right), left);
    EXPECT_EQ(GetParent(child), right);
    EXPECT_EQ(GetWindow(left, GW_CHILD), nullptr);
    // The child keeps 10, 20 relative to its parent, so under right, whose left edge is at 300, it
    // runs from 300 + 10 = 310 to 300 + 60 = 360.
    EXPECT_EQ(WindowRect(child), (TRect{310, 20, 360, 40}));
    EXPECT_TRUE(IsWindowVisible(child));

    // Up to the desktop: a top-level window with a surface of its own; and back down without it.
    EXPECT_EQ(SetParent(child, nullptr), right);
    EXPECT_EQ(GetAncestor(child, GA_PARENT), GetDesktopWindow());
    // An assertion that stops the test, since the next line goes through the pointer. The surface
    // is as wide as the window: 60 - 10 = 50.
    ASSERT_NE(app.surface(child), nullptr);
    EXPECT_EQ(app.surface(child)->Width(), 50);
    EXPECT_EQ(SetParent(child, left), GetDesktopWindow());
    EXPECT_EQ(app.surface(child), nullptr);

    // No window can go below itself.
    HWND grandchild = Make("gc", WS_CHILD, child);
    // Null means failure here, as a successful move returns the old parent. The last check shows
    // that both refusals left the child where it was.
    EXPECT_EQ(SetParent(child, grandchild), nullptr);
    EXPECT_EQ(SetParent(child, child), nullptr);
    EXPECT_EQ(GetParent(child), left);
}

TEST_F(WmTest, FindWindowLooksAtTopLevelWindowsWithoutRegardToCase) {
    HWND app1 = Make("Lottery", WS_POPUP);
    HWND app2 = Make("Other", WS_POPUP);
    HWND child = Make("Lottery", WS_CHILD, app2);
    // Three windows now carry the text "Lottery": a top-level window, a child and this
    // message-only one. FindWindow may return only the first. The other two are reached by naming
    // their parent or HWND_MESSAGE.
    HWND hidden = AllocateHWnd(nullptr);
    SetWindowText(hidden, "Lottery");

    EXPECT_EQ(FindWindow("spied", "LOTTERY"), app1);
    EXPECT_EQ(FindWindow(nullptr, "other"), app2);
    EXPECT_EQ(FindWindow("Spied", "nothing"), nullptr);
    EXPECT_EQ(FindWindowEx(app2, nullptr, nullptr, "Lottery"), child);
    EXPECT_EQ(FindWindowEx(HWND_MESSAGE, nullptr, "TPUtilWindow", "Lottery"), hidden);
    // The search starts below app1 in the stacking order. It was created first and newer top-level
    // windows go on top, so nothing is left to find.
    EXPECT_EQ(FindWindowEx(nullptr, app1, "Spied", nullptr), nullptr) << "app1 is the lowest";
    DeallocateHWnd(hidden);
}

// ---- classes -------------------------------------------------------------------------------------------------------

TEST_F(WmTest, ClassesAreUniqueByNameAndStayWhileWindowsUseThem) {
    WNDCLASS wc;
    wc.lpfnWndProc = DefWindowProc;
    wc.lpszClassName = "Panel";
    wc.style = CS_HREDRAW;
    wc.cbWndExtra = 8;
    ATOM atom = RegisterClass(wc);
    EXPECT_NE(atom, 0);
    // The same structure is registered again with only the case of the name changed, so the
    // refusal shows that class names are compared without regard to case.
    wc.lpszClassName = "PANEL";
    EXPECT_EQ(RegisterClass(wc), 0);
    EXPECT_EQ(GetLastError(), ERROR_CLASS_ALREADY_EXISTS);

    HWND h = CreateWindowEx(0, "panel", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    // The look-up accepted "panel", but the class reports the spelling it was registered with.
    EXPECT_EQ(GetClassName(h), "Panel");
    char buffer[4];
    // The buffer size includes the terminator, so four bytes hold three characters, and the count
    // returned leaves the terminator out.
    EXPECT_EQ(GetClassName(h, buffer, sizeof buffer), 3);
    EXPECT_STREQ(buffer, "Pan");
    EXPECT_EQ(GetClassLongPtr(h, GCL_STYLE), CS_HREDRAW);
    EXPECT_EQ(GetClassLongPtr(h, GCL_CBWNDEXTRA), 8);

    // A class cannot be removed while a window uses it. The same call succeeds once that window is
    // destroyed.
    EXPECT_FALSE(UnregisterClass("Panel", nullptr));
    EXPECT_EQ(GetLastError(), ERROR_CLASS_HAS_WINDOWS);
    DestroyWindow(h);
    EXPECT_TRUE(UnregisterClass("Panel", nullptr));
    EXPECT_FALSE(GetClassInfo(nullptr, "Panel", &wc));
}

// ---- window data and text -------------------------------------------------------------------------------------------

TEST_F(WmTest, WindowLongsKeepIdUserDataAndExtraBytes) {
    WNDCLASS wc;
    wc.lpfnWndProc = DefWindowProc;
    wc.lpszClassName = "WithExtra";
    wc.cbWndExtra = 12;
    RegisterClass(wc);
    HWND main = Make("main", WS_POPUP);
    // For a child window the menu argument carries its identifier, which is why 42 is cast to a
    // menu handle and read back through GWL_ID.
    HWND h = CreateWindowEx(0, "WithExtra", "", WS_CHILD, 0, 0, 5, 5, main, reinterpret_cast<HMENU>(intptr_t{42}),
                            nullptr, nullptr);
    EXPECT_EQ(GetWindowLongPtr(h, GWL_ID), 42);
    // Setting returns the previous value, 0 at first. The new one needs more than 32 bits, so it
    // would come back changed if it were stored as a 32-bit long.
    EXPECT_EQ(SetWindowLongPtr(h, GWL_USERDATA, 0x1234567890), 0);
    EXPECT_EQ(GetWindowLongPtr(h, GWL_USERDATA), 0x1234567890);
    // A 32-bit long at offset 8 takes bytes 8 to 11, the last of the 12. The pointer-sized value
    // written at offset 0 takes bytes 0 to 7, so the two do not overlap.
    EXPECT_EQ(SetWindowLong(h, 8, -5), 0);
    EXPECT_EQ(GetWindowLong(h, 8), -5);
    EXPECT_EQ(SetWindowLongPtr(h, 0, 77), 0);
    EXPECT_EQ(GetWindowLongPtr(h, 0), 77);
    EXPECT_EQ(GetWindowLongPtr(h, 8), 0) << "8 bytes from offset 8 do not fit in 12";
    EXPECT_EQ(GetLastError(), ERROR_INVALID_INDEX);
    EXPECT_EQ(GetWindowLongPtr(h, GWL_HWNDPARENT), reinterpret_cast<LONG_PTR>(main));
    // A window procedure only fits the pointer-sized calls.
    EXPECT_EQ(SetWindowLong(h, GWL_WNDPROC, 1), 0);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_INDEX);
    // The refused call must have left the procedure as it was.
    EXPECT_EQ(WNDPROC(GetWindowLongPtr(h, GWL_WNDPROC)), WNDPROC(DefWindowProc));
}

LRESULT ForbidsBorders(HWND h, UINT msg, WPARAM w, LPARAM l) {
    // wParam tells which set of styles is changing, so a change to the extended styles passes
    // untouched. lParam points to the structure the caller reads back, and clearing a bit in it
    // before the change takes effect alters the result.
    if (msg == WM_STYLECHANGING && w == static_cast<WPARAM>(GWL_STYLE))
        reinterpret_cast<STYLESTRUCT*>(l)->styleNew &= ~WS_BORDER;
    return DefWindowProc(h, msg, w, l);
}

TEST_F(WmTest, StyleChangesAreAnnouncedAndMayBeAltered) {
    spy.registerClass("NoBorders", ForbidsBorders);
    HWND h = CreateWindowEx(0, "NoBorders", "h", WS_POPUP, 0, 0, 5, 5, nullptr, nullptr, nullptr, nullptr);
    spy.clear();
    // The return value is the old style, WS_POPUP alone. Of the two bits added, the handler strips
    // WS_BORDER, so only WS_TABSTOP is found in the style afterwards.
    EXPECT_EQ(static_cast<DWORD>(SetWindowLongPtr(h, GWL_STYLE, WS_POPUP | WS_BORDER | WS_TABSTOP)), WS_POPUP);
    EXPECT_EQ(spy.lines(), (Lines{"h WM_STYLECHANGING sent", "h WM_STYLECHANGED sent"}));
    EXPECT_EQ(static_cast<DWORD>(GetWindowLong(h, GWL_STYLE)), WS_POPUP | WS_TABSTOP);
    // The last message recorded is WM_STYLECHANGED, as the list above shows, and it names the same
    // set of styles in wParam.
    const auto& changed = spy.entries().back();
    EXPECT_EQ(changed.wParam, static_cast<WPARAM>(GWL_STYLE));
}

TEST_F(WmTest, TheOwnerOfATopLevelWindowChangesThroughTheParentLong) {
    HWND a = Make("a", WS_POPUP);
    HWND b = Make("b", WS_POPUP);
    // The result 0 is the previous owner, of which there was none.
    EXPECT_EQ(SetWindowLongPtr(b, GWL_HWNDPARENT, reinterpret_cast<LONG_PTR>(a)), 0);
    EXPECT_EQ(GetWindow(b, GW_OWNER), a);
    // An owner chain never closes on itself.
    EXPECT_EQ(SetWindowLongPtr(a, GWL_HWNDPARENT, reinterpret_cast<LONG_PTR>(b)), 0);
    // The refused call returned 0, which a successful one would also have returned for a window
    // without an owner. Only this check tells the two apart.
    EXPECT_EQ(GetWindow(a, GW_OWNER), nullptr);
}

TEST_F(WmTest, WindowTextGoesThroughMessagesAndReachesTheBackend) {
    HWND main = Make("main", WS_OVERLAPPEDWINDOW);
    spy.clear();
    EXPECT_TRUE(SetWindowText(main, "Größe"));
    // G, r and e take one byte each, ö and ß two each: 3 + 4 = 7.
    EXPECT_EQ(GetWindowTextLength(main), 7); // bytes of UTF-8
    EXPECT_EQ(GetWindowText(main), "Größe");
    EXPECT_EQ(app.backend().WindowState(main)->Title, "Größe");
    // The length is asked for twice: once by GetWindowTextLength, and once by GetWindowText, which
    // needs it before it fetches the text. Reading the title from the backend sends nothing.
    EXPECT_EQ(spy.lines(), (Lines{"main WM_SETTEXT sent", "main WM_GETTEXTLENGTH sent", "main WM_GETTEXTLENGTH sent",
                                  "main WM_GETTEXT sent"}));

    // A buffer too small never ends inside a character ("ö" and "ß" take two bytes each).
    struct Case {
        int buffer;
        const char* expected;
    };
    // The size includes the terminator. A buffer of 5 leaves 4 bytes, just enough for "Grö". A
    // buffer of 6 leaves 5, where only half of ß would fit, so the text still ends at "Grö". A
    // buffer of 1 holds nothing but the terminator.
    for (const Case& c :
         {Case{4, "Gr"}, Case{5, "Grö"}, Case{6, "Grö"}, Case{7, "Größ"}, Case{1, ""}, Case{100, "Größe"}}) {
        char buffer[100];
        int n = GetWindowText(main, buffer, c.buffer);
        EXPECT_STREQ(buffer, c.expected) << c.buffer;
        // The count is in bytes without the terminator, and it is that of the shortened text, not
        // of the full title.
        EXPECT_EQ(n, static_cast<int>(std::strlen(c.expected)));
    }
}

} // namespace
} // namespace wm_test
