// The queue: sends within sends, posts from handlers, retrieval order with WM_PAINT and WM_QUIT, filters, waiting.
#include "WmTestSupport.h"

#include "platform/rtl/SysUtils.h"

namespace wm_test {
namespace {

TEST_F(WmTest, ASendInsideASendRunsAtOnceAndAnswersThroughBothLevels) {
    HWND b = nullptr;
    HWND a = MakeHandled("a", [&](HWND h, UINT msg, WPARAM w, LPARAM l) -> LRESULT {
        if (msg == WM_USER) return SendMessage(b, WM_USER + 1, 0, 0) + 1;
        if (msg == WM_USER + 2) return 4;
        return DefWindowProc(h, msg, w, l);
    });
    b = MakeHandled("b", [&](HWND h, UINT msg, WPARAM w, LPARAM l) -> LRESULT {
        if (msg == WM_USER + 1) return SendMessage(a, WM_USER + 2, 0, 0) * 10;
        return DefWindowProc(h, msg, w, l);
    });
    spy.clear();
    EXPECT_EQ(SendMessage(a, WM_USER, 0, 0), 41);
    EXPECT_EQ(spy.lines(), (Lines{"a WM_USER+0 sent", "  b WM_USER+1 sent", "    a WM_USER+2 sent"}));
}

TEST_F(WmTest, AMessagePostedFromAHandlerArrivesOnALaterTurnInPostOrder) {
    HWND b = MakeHandled("b", [](HWND h, UINT msg, WPARAM w, LPARAM l) { return DefWindowProc(h, msg, w, l); });
    std::vector<Delivery> deliveries;
    HWND a = MakeHandled("a", [&](HWND h, UINT msg, WPARAM w, LPARAM l) -> LRESULT {
        if (msg >= WM_USER) deliveries.push_back(CurrentDelivery());
        if (msg == WM_USER) {
            PostMessage(h, WM_USER + 1, 0, 0);
            PostMessage(b, WM_USER + 2, 0, 0);
            PostMessage(h, WM_USER + 3, 0, 0);
        }
        return DefWindowProc(h, msg, w, l);
    });
    app.pump();
    spy.clear();
    SendMessage(a, WM_USER, 0, 0);
    EXPECT_EQ(spy.lines(), (Lines{"a WM_USER+0 sent"})) << "nothing posted runs before the loop turns";
    app.pump();
    EXPECT_EQ(spy.lines(), (Lines{"a WM_USER+0 sent", "a WM_USER+1 posted", "b WM_USER+2 posted", "a WM_USER+3 posted"}));
    EXPECT_EQ(deliveries, (std::vector<Delivery>{Delivery::Sent, Delivery::Posted, Delivery::Posted}));
}

TEST_F(WmTest, PaintComesOnlyAfterThePostedMessagesAndOnce) {
    HWND main = Make("main", WS_POPUP | WS_VISIBLE, nullptr, {0, 0, 200, 100});
    HWND child = Make("child", WS_CHILD | WS_VISIBLE, main);
    app.pump();
    spy.clear();
    InvalidateRect(child, nullptr, true);
    PostMessage(main, WM_USER, 0, 0);
    InvalidateRect(main, nullptr, true);
    InvalidateRect(main, nullptr, true);
    PostMessage(child, WM_USER + 1, 0, 0);
    app.pump();
    EXPECT_EQ(spy.lines(), (Lines{"main WM_USER+0 posted", "child WM_USER+1 posted", "main WM_PAINT posted",
                                  "  main WM_ERASEBKGND sent", "child WM_PAINT posted", "  child WM_ERASEBKGND sent"}));
    EXPECT_EQ(app.pump(), 0) << "DefWindowProc painted both";

    // An empty rectangle invalidates nothing; a window shown is painted.
    TRect empty{5, 5, 5, 5};
    InvalidateRect(main, &empty, true);
    EXPECT_FALSE(GetUpdateRect(main, nullptr, false));
    HWND later = Make("later", WS_CHILD, main);
    spy.clear();
    ShowWindow(later, SW_SHOW);
    app.pump();
    EXPECT_TRUE(spy.inOrder({"later WM_PAINT posted"}));
}

TEST_F(WmTest, PaintStaysQueuedUntilTheWindowIsValidated) {
    HWND w = Make("w", WS_POPUP | WS_VISIBLE);
    MSG msg;
    ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, WM_PAINT);
    ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) << "taking WM_PAINT does not validate";
    EXPECT_EQ(msg.hwnd, w);
    TRect part{0, 0, 10, 10};
    ValidateRect(w, &part);
    EXPECT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE)) << "a part of the window is still invalid";
    ValidateRect(w, nullptr);
    EXPECT_FALSE(PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE));
    // A hidden window waits for no painting.
    InvalidateRect(w, nullptr, true);
    ShowWindow(w, SW_HIDE);
    EXPECT_FALSE(PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE));
}

TEST_F(WmTest, PeekMessageFiltersByWindowAndRange) {
    HWND a = Make("a", WS_POPUP);
    HWND a1 = Make("a1", WS_CHILD, a);
    HWND b = Make("b", WS_POPUP);
    PostMessage(b, WM_USER + 2, 0, 0);
    PostMessage(a1, WM_USER + 1, 0, 0);
    PostMessage(nullptr, WM_USER + 3, 0, 0);
    PostMessage(a, WM_USER, 0, 0);
    struct Case {
        HWND filter;
        UINT min, max;
        HWND hwnd;
        UINT message;
    };
    const HWND threadOnly = reinterpret_cast<HWND>(-1);
    const Case cases[] = {
        {a, 0, 0, a1, WM_USER + 1},              // the window and its children, in post order
        {a, WM_USER, WM_USER, a, WM_USER},       // and a range
        {nullptr, WM_USER + 2, WM_USER + 3, b, WM_USER + 2},
        {threadOnly, 0, 0, nullptr, WM_USER + 3},
        {nullptr, WM_USER + 3, WM_USER + 1, a1, WM_USER + 1}, // a reversed range wraps: up to +1 or from +3
    };
    for (const Case& c : cases) {
        MSG msg;
        ASSERT_TRUE(PeekMessage(&msg, c.filter, c.min, c.max, PM_NOREMOVE));
        EXPECT_EQ(msg.hwnd, c.hwnd);
        EXPECT_EQ(msg.message, c.message);
    }
    MSG msg;
    EXPECT_FALSE(PeekMessage(&msg, a, WM_USER + 2, WM_USER + 3, PM_REMOVE));
    int taken = 0;
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) ++taken;
    EXPECT_EQ(taken, 4);
}

TEST_F(WmTest, QuitComesAfterThePostedMessagesAndBeforePaintAndTimers) {
    HWND w = Make("w", WS_POPUP | WS_VISIBLE); // waits for painting
    SetTimer(w, 1, 10, nullptr);
    app.clock().Advance(10);
    PostMessage(w, WM_USER, 0, 0);
    PostQuitMessage(3);
    PostMessage(w, WM_USER + 1, 0, 0);
    MSG msg;
    EXPECT_EQ(GetMessage(&msg, nullptr, 0, 0), 1);
    EXPECT_EQ(msg.message, WM_USER);
    EXPECT_EQ(GetMessage(&msg, nullptr, 0, 0), 1);
    EXPECT_EQ(msg.message, WM_USER + 1);
    EXPECT_EQ(GetMessage(&msg, w, 0, 0), 0) << "whatever window the loop asks for";
    EXPECT_EQ(msg.message, WM_QUIT);
    EXPECT_EQ(msg.wParam, 3u);
    EXPECT_EQ(GetMessage(&msg, nullptr, 0, 0), 1);
    EXPECT_EQ(msg.message, WM_PAINT);
    DispatchMessage(&msg);
    EXPECT_EQ(GetMessage(&msg, nullptr, 0, 0), 1);
    EXPECT_EQ(msg.message, WM_TIMER);
}

TEST_F(WmTest, GetMessageWaitsForTheNextTimerWithoutSpinning) {
    HWND w = Make("w", WS_POPUP);
    const int64_t start = app.clock().Now();
    SetTimer(w, 7, 100, nullptr);
    MSG msg;
    EXPECT_EQ(GetMessage(&msg, nullptr, 0, 0), 1);
    EXPECT_EQ(msg.message, WM_TIMER);
    EXPECT_EQ(msg.wParam, 7u);
    EXPECT_EQ(app.clock().Now(), start + 100);
    EXPECT_EQ(msg.time, static_cast<DWORD>(start + 100));

    // A filter waits only for its own timers: another window's due timer does not wake it.
    HWND other = Make("other", WS_POPUP);
    SetTimer(other, 1, 10, nullptr);
    app.clock().Advance(10);
    EXPECT_EQ(GetMessage(&msg, w, 0, 0), 1);
    EXPECT_EQ(msg.hwnd, w);
    EXPECT_EQ(app.clock().Now(), start + 200);
}

TEST_F(WmTest, WaitingForSomethingThatCannotComeIsAnError) {
    MSG msg;
    EXPECT_THROW(GetMessage(&msg, nullptr, 0, 0), rtl::EInvalidOperation);
    // An idle handler stands for the user: what it posts ends the wait.
    HWND w = Make("w", WS_POPUP);
    app.backend().SetIdleHandler([w] { return PostMessage(w, WM_CLOSE, 0, 0); });
    EXPECT_EQ(GetMessage(&msg, nullptr, 0, 0), 1);
    EXPECT_EQ(msg.message, WM_CLOSE);
    DispatchMessage(&msg);
    EXPECT_FALSE(IsWindow(w));
    EXPECT_EQ(GetMessage(&msg, w, 0, 0), -1) << "a stale filter";
}

TEST_F(WmTest, MessagesOfADestroyedWindowGoNowhere) {
    HWND w = Make("w", WS_POPUP);
    HWND other = Make("other", WS_POPUP);
    PostMessage(w, WM_USER, 0, 0);
    PostMessage(other, WM_USER, 0, 0);
    MSG kept;
    ASSERT_TRUE(PeekMessage(&kept, w, 0, 0, PM_NOREMOVE));
    DestroyWindow(w);
    spy.clear();
    EXPECT_EQ(DispatchMessage(&kept), 0);
    EXPECT_EQ(app.pump(), 1);
    EXPECT_EQ(spy.lines(), (Lines{"other WM_USER+0 posted"}));
}

} // namespace
} // namespace wm_test
