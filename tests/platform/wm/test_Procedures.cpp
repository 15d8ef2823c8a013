// Window procedures as values: subclass chains, bound procedures and their freeing, the hidden utility windows.
#include "WmTestSupport.h"

namespace wm_test {
namespace {

// The procedures below append to this log as a message enters them, so its contents show the order
// in which a chain was walked. It outlives a single test, which is why each test that reads it
// clears it first.
std::vector<std::string> calls;

LRESULT OriginalProc(HWND h, UINT msg, WPARAM w, LPARAM l) {
    if (msg == WM_USER) {
        calls.push_back("original");
        return 7;
    }
    return DefWindowProc(h, msg, w, l);
}

// A framework-style subclass: an object whose method is the window's procedure and that passes messages on.
struct MethodHook {
    HWND window = nullptr;
    WNDPROC previous;
    WNDPROC instance;

    // The handler's answer travels back in m.Result, so the value from the procedure beneath has
    // to be stored there or the sender would not see it.
    void WndProc(TMessage& m) {
        if (m.Msg == WM_USER) calls.push_back("method hook");
        m.Result = CallWindowProc(previous, window, m.Msg, m.WParam, m.LParam);
    }
    void Install(HWND h) {
        window = h;
        // The instance captures this, so the hook must stay at its address and stay alive until
        // Remove has freed the instance.
        instance = MakeObjectInstance([this](TMessage& m) { WndProc(m); });
        previous = WNDPROC(SetWindowLongPtr(h, GWL_WNDPROC, static_cast<LONG_PTR>(instance)));
    }
    void Remove() {
        // The window gets its former procedure back before the instance is freed, so it does not
        // hold a stale value in between. The write is unconditional: a hook installed on top of
        // this one has to be taken off first, or it would be cut out of the chain.
        SetWindowLongPtr(window, GWL_WNDPROC, static_cast<LONG_PTR>(previous));
        FreeObjectInstance(instance);
    }
};

TEST_F(WmTest, ATwoLevelSubclassChainReachesTheOriginalAndIsRestored) {
    WNDCLASS wc;
    wc.lpfnWndProc = OriginalProc;
    wc.lpszClassName = "Chained";
    RegisterClass(wc);
    HWND h = CreateWindowEx(0, "Chained", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    calls.clear();

    MethodHook first;
    first.Install(h);
    // The capture reads the window's procedure while the closure is built, before the swap below,
    // so prev is first.instance. Read later, it would be the bound hook itself, calling itself
    // without end.
    WNDPROC second =
        MakeWndProc([prev = WNDPROC(GetWindowLongPtr(h, GWL_WNDPROC))](HWND hwnd, UINT msg, WPARAM w, LPARAM l) {
            if (msg == WM_USER) calls.push_back("bound hook");
            // Only WM_USER gets the extra 1; the answers to other messages pass through unaltered.
            return CallWindowProc(prev, hwnd, msg, w, l) + (msg == WM_USER ? 1 : 0);
        });
    WNDPROC beneath = WNDPROC(SetWindowLongPtr(h, GWL_WNDPROC, static_cast<LONG_PTR>(second)));
    EXPECT_EQ(beneath, first.instance);
    EXPECT_EQ(first.previous, WNDPROC(OriginalProc));

    // The original answers 7, the method hook hands that up in m.Result and the bound hook adds 1,
    // which gives 8.
    EXPECT_EQ(SendMessage(h, WM_USER, 0, 0), 8);
    EXPECT_EQ(calls, (std::vector<std::string>{"bound hook", "method hook", "original"}));

    // Unhooked in reverse order, the window has its class's procedure again.
    EXPECT_EQ(WNDPROC(SetWindowLongPtr(h, GWL_WNDPROC, static_cast<LONG_PTR>(beneath))), second);
    FreeObjectInstance(second);
    first.Remove();
    EXPECT_EQ(WNDPROC(GetWindowLongPtr(h, GWL_WNDPROC)), WNDPROC(OriginalProc));
    calls.clear();
    EXPECT_EQ(SendMessage(h, WM_USER, 0, 0), 7);
    EXPECT_EQ(calls, (std::vector<std::string>{"original"}));
}

TEST_F(WmTest, WindowProceduresAreComparableValues) {
    EXPECT_EQ(WNDPROC(OriginalProc), WNDPROC(OriginalProc));
    EXPECT_NE(WNDPROC(OriginalProc), WNDPROC(DefWindowProc));
    EXPECT_FALSE(WNDPROC());
    EXPECT_TRUE(WNDPROC(DefWindowProc));
    WNDPROC p = OriginalProc;
    // A procedure survives the trip through LONG_PTR, which SetWindowLongPtr and GetWindowLongPtr
    // rely on.
    EXPECT_EQ(WNDPROC(static_cast<LONG_PTR>(p)), p);
    EXPECT_EQ(CallWindowProc(nullptr, nullptr, WM_USER, 0, 0), 0);
    calls.clear();
    EXPECT_EQ(p(nullptr, WM_USER, 0, 0), 7);
    EXPECT_EQ(calls.size(), 1u);
}

TEST_F(WmTest, AFreedProcedureIsStaleAndActsAsTheDefault) {
    HWND h = Make("h", WS_POPUP);
    WNDPROC bound = MakeWndProc([](HWND, UINT, WPARAM, LPARAM) -> LRESULT { return 5; });
    WNDPROC old = WNDPROC(SetWindowLongPtr(h, GWL_WNDPROC, static_cast<LONG_PTR>(bound)));
    // WM_GETTEXTLENGTH tells the two procedures apart: the bound one answers 5 to everything, the
    // default one answers 1 for the one-letter text.
    EXPECT_EQ(SendMessage(h, WM_GETTEXTLENGTH, 0, 0), 5);
    FreeObjectInstance(bound);
    EXPECT_EQ(SendMessage(h, WM_GETTEXTLENGTH, 0, 0), 1) << "DefWindowProc: the length of \"h\"";
    FreeObjectInstance(bound); // a second free changes nothing
    // Each fresh procedure is freed at once, so a scheme that reused freed values would soon hand
    // out the old one. Were that to happen, a window still holding the stale value would run a
    // stranger's procedure.
    for (int i = 0; i < 100; ++i) {
        WNDPROC fresh = MakeWndProc([](HWND, UINT, WPARAM, LPARAM) -> LRESULT { return 0; });
        EXPECT_NE(fresh, bound) << "a freed value is never made again";
        FreeObjectInstance(fresh);
    }
    SetWindowLongPtr(h, GWL_WNDPROC, static_cast<LONG_PTR>(old));
}

TEST_F(WmTest, AProcedureMayFreeItselfWhileItRuns) {
    // The hidden window's method destroys the window and frees its own instance from inside its handler.
    HWND hidden = nullptr;
    bool after = false;
    // The handler captures hidden by reference because the handle is known only once AllocateHWnd
    // has returned.
    hidden = AllocateHWnd([&](TMessage& m) {
        if (m.Msg == WM_USER) {
            DeallocateHWnd(hidden);
            // This write and the result after it use the closure once its instance has been freed,
            // so the callable must live until the running call returns.
            after = true;
            m.Result = 3;
            return;
        }
        m.Result = DefWindowProc(hidden, m.Msg, m.WParam, m.LParam);
    });
    EXPECT_EQ(SendMessage(hidden, WM_USER, 0, 0), 3);
    EXPECT_TRUE(after);
    EXPECT_FALSE(IsWindow(hidden));
}

TEST_F(WmTest, AllocateHWndMakesAHiddenMessageOnlyWindow) {
    std::vector<UINT> got;
    HWND hidden = nullptr;
    hidden = AllocateHWnd([&](TMessage& m) {
        got.push_back(m.Msg);
        m.Result = DefWindowProc(hidden, m.Msg, m.WParam, m.LParam);
    });
    ASSERT_TRUE(IsWindow(hidden));
    EXPECT_EQ(GetClassName(hidden), "TPUtilWindow");
    EXPECT_FALSE(IsWindowVisible(hidden));
    EXPECT_NE(GetAncestor(hidden, GA_PARENT), GetDesktopWindow());
    EXPECT_EQ(FindWindow("TPUtilWindow", nullptr), nullptr);
    EXPECT_EQ(app.backend().WindowState(hidden), nullptr);

    SetTimer(hidden, 1, 50, nullptr);
    PostMessage(hidden, WM_USER, 0, 0);
    InvalidateRect(hidden, nullptr, true);
    // The 50 ms make the timer due exactly once. The posted message is taken before the tick, and
    // the invalidated window gets no WM_PAINT.
    app.advance(50);
    EXPECT_EQ(got, (std::vector<UINT>{WM_USER, WM_TIMER})) << "never painted";

    DeallocateHWnd(hidden);
    EXPECT_FALSE(IsWindow(hidden));
    // The timer was still running, so nothing being due shows that it went with the window.
    EXPECT_FALSE(NextTimerDue().has_value());
}

TEST_F(WmTest, TheSpyWatchesAnExistingWindowAndPutsItsProcedureBack) {
    WNDCLASS wc;
    wc.lpfnWndProc = OriginalProc;
    wc.lpszClassName = "Watched";
    RegisterClass(wc);
    HWND h = CreateWindowEx(0, "Watched", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    {
        // The watcher lives in an inner scope, so its lifetime is over before the last check reads
        // the window's procedure.
        wm::testing::MessageSpy watcher;
        watcher.watch(h, "edit");
        EXPECT_EQ(SendMessage(h, WM_USER, 0, 0), 7) << "passed on unchanged";
        PostMessage(h, WM_USER + 1, 5, 6);
        app.pump();
        EXPECT_EQ(watcher.lines(), (Lines{"edit WM_USER+0 sent", "edit WM_USER+1 posted"}));
        EXPECT_EQ(watcher.entries().back().wParam, 5u);
        EXPECT_EQ(watcher.entries().back().lParam, 6);
        EXPECT_TRUE(watcher.inOrder({"edit WM_USER+1 posted"}));
        // Both lines were logged, but inOrder also demands their sequence, so the swapped pair
        // fails.
        EXPECT_FALSE(watcher.inOrder({"edit WM_USER+1 posted", "edit WM_USER+0 sent"}));
    }
    EXPECT_EQ(WNDPROC(GetWindowLongPtr(h, GWL_WNDPROC)), WNDPROC(OriginalProc));
}

} // namespace
} // namespace wm_test
