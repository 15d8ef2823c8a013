// The queue: sends within sends, posts from handlers, retrieval order with WM_PAINT and WM_QUIT, filters, waiting.
//
// And the queue's timers on the fake clock: coalescing on a busy queue, lost ticks that keep the rhythm, restarting
// and killing, callbacks, the loop's own timers.
#include "WmTestSupport.h"

#include "platform/rtl/SysUtils.h"

namespace wm_test {
namespace {

// The spy writes one line per delivery and indents it by two spaces for each delivery it runs
// inside, so the log shows the nesting as well as the order.
TEST_F(WmTest, ASendInsideASendRunsAtOnceAndAnswersThroughBothLevels) {
    HWND b = nullptr;
    HWND a = MakeHandled("a", [&](HWND h, UINT msg, WPARAM w, LPARAM l) -> LRESULT {
        // The handler reads b through a reference, since b is created only after a. Nothing uses
        // it before WM_USER is sent.
        if (msg == WM_USER) return SendMessage(b, WM_USER + 1, 0, 0) + 1;
        if (msg == WM_USER + 2) return 4;
        return DefWindowProc(h, msg, w, l);
    });
    b = MakeHandled("b", [&](HWND h, UINT msg, WPARAM w, LPARAM l) -> LRESULT {
        if (msg == WM_USER + 1) return SendMessage(a, WM_USER + 2, 0, 0) * 10;
        return DefWindowProc(h, msg, w, l);
    });
    spy.clear();
    // The innermost answer is 4, b multiplies it to 40 and a adds 1, so the outer send returns 41.
    // That works only if each nested send finishes before its caller goes on.
    EXPECT_EQ(SendMessage(a, WM_USER, 0, 0), 41);
    EXPECT_EQ(spy.lines(), (Lines{"a WM_USER+0 sent", "  b WM_USER+1 sent", "    a WM_USER+2 sent"}));
}

TEST_F(WmTest, AMessagePostedFromAHandlerArrivesOnALaterTurnInPostOrder) {
    HWND b = MakeHandled("b", [](HWND h, UINT msg, WPARAM w, LPARAM l) { return DefWindowProc(h, msg, w, l); });
    std::vector<Delivery> deliveries;
    HWND a = MakeHandled("a", [&](HWND h, UINT msg, WPARAM w, LPARAM l) -> LRESULT {
        // CurrentDelivery describes the message being handled, so it has to be read inside the
        // handler. The limit at WM_USER keeps system messages out of the list.
        if (msg >= WM_USER) deliveries.push_back(CurrentDelivery());
        if (msg == WM_USER) {
            PostMessage(h, WM_USER + 1, 0, 0);
            PostMessage(b, WM_USER + 2, 0, 0);
            PostMessage(h, WM_USER + 3, 0, 0);
        }
        return DefWindowProc(h, msg, w, l);
    });
    // Whatever creating the windows left in the queue is drained first, so the log holds only this
    // test's messages.
    app.pump();
    spy.clear();
    SendMessage(a, WM_USER, 0, 0);
    EXPECT_EQ(spy.lines(), (Lines{"a WM_USER+0 sent"})) << "nothing posted runs before the loop turns";
    app.pump();
    EXPECT_EQ(spy.lines(),
              (Lines{"a WM_USER+0 sent", "a WM_USER+1 posted", "b WM_USER+2 posted", "a WM_USER+3 posted"}));
    // Four messages were delivered but only three are listed, because WM_USER + 2 went to b, whose
    // handler records nothing.
    EXPECT_EQ(deliveries, (std::vector<Delivery>{Delivery::Sent, Delivery::Posted, Delivery::Posted}));
}

TEST_F(WmTest, PaintComesOnlyAfterThePostedMessagesAndOnce) {
    HWND main = Make("main", WS_POPUP | WS_VISIBLE, nullptr, {0, 0, 200, 100});
    HWND child = Make("child", WS_CHILD | WS_VISIBLE, main);
    app.pump();
    spy.clear();
    // The child is invalidated before its parent, yet the parent is painted first: paint order
    // follows the window tree and not the order of the calls.
    InvalidateRect(child, nullptr, true);
    PostMessage(main, WM_USER, 0, 0);
    InvalidateRect(main, nullptr, true);
    // A second invalidation only adds to the area that already waits, so main still gets a single
    // WM_PAINT.
    InvalidateRect(main, nullptr, true);
    PostMessage(child, WM_USER + 1, 0, 0);
    app.pump();
    EXPECT_EQ(spy.lines(), (Lines{"main WM_USER+0 posted", "child WM_USER+1 posted", "main WM_PAINT posted",
                                  "  main WM_ERASEBKGND sent", "child WM_PAINT posted", "  child WM_ERASEBKGND sent"}));
    // The count is of messages handled, so 0 means that the default painting validated both
    // windows. A window left invalid would be offered WM_PAINT again.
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
    // Nothing was pumped since the window was created, so its first painting is still owed.
    ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(msg.message, WM_PAINT);
    // WM_PAINT stands for the update region and is not an entry in the queue, so PM_REMOVE does
    // not use it up; only validating ends it.
    ASSERT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) << "taking WM_PAINT does not validate";
    EXPECT_EQ(msg.hwnd, w);
    TRect part{0, 0, 10, 10};
    ValidateRect(w, &part);
    EXPECT_TRUE(PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE)) << "a part of the window is still invalid";
    ValidateRect(w, nullptr);
    EXPECT_FALSE(PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE));
    // A hidden window waits for no painting.
    InvalidateRect(w, nullptr, true);
    // The window is invalid at this point, so it is the hiding alone that keeps WM_PAINT away.
    ShowWindow(w, SW_HIDE);
    EXPECT_FALSE(PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE));
}

TEST_F(WmTest, PeekMessageFiltersByWindowAndRange) {
    HWND a = Make("a", WS_POPUP);
    HWND a1 = Make("a1", WS_CHILD, a);
    HWND b = Make("b", WS_POPUP);
    // The posts are deliberately not grouped by window: b, then a1, then no window, then a. Each
    // case below expects the first of these that its filter lets through.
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
    // The handle value -1 selects messages posted to no window, whereas nullptr as a filter
    // accepts those of any window as well.
    const HWND threadOnly = reinterpret_cast<HWND>(-1);
    const Case cases[] = {
        {a, 0, 0, a1, WM_USER + 1},        // the window and its children, in post order
        {a, WM_USER, WM_USER, a, WM_USER}, // and a range
        {nullptr, WM_USER + 2, WM_USER + 3, b, WM_USER + 2},
        {threadOnly, 0, 0, nullptr, WM_USER + 3},
        {nullptr, WM_USER + 3, WM_USER + 1, a1, WM_USER + 1}, // a reversed range wraps: up to +1 or from +3
    };
    for (const Case& c : cases) {
        MSG msg;
        // PM_NOREMOVE leaves the queue as it was, so each case starts from the same four messages.
        // In the reversed range only WM_USER + 2 falls in the gap, so b's older message is skipped
        // and a1's comes first.
        ASSERT_TRUE(PeekMessage(&msg, c.filter, c.min, c.max, PM_NOREMOVE));
        EXPECT_EQ(msg.hwnd, c.hwnd);
        EXPECT_EQ(msg.message, c.message);
    }
    MSG msg;
    // The queue does hold messages in this range, but for b and for no window. A filter that finds
    // nothing must remove nothing, which the count of 4 below confirms.
    EXPECT_FALSE(PeekMessage(&msg, a, WM_USER + 2, WM_USER + 3, PM_REMOVE));
    int taken = 0;
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) ++taken;
    EXPECT_EQ(taken, 4);
}

TEST_F(WmTest, QuitComesAfterThePostedMessagesAndBeforePaintAndTimers) {
    HWND w = Make("w", WS_POPUP | WS_VISIBLE); // waits for painting
    SetTimer(w, 1, 10, nullptr);
    // Only the clock moves here and no message is delivered, so the timer is due while the paint
    // and the posts are still waiting. All the kinds then compete at once.
    app.clock().Advance(10);
    PostMessage(w, WM_USER, 0, 0);
    PostQuitMessage(3);
    // This is posted after the quit request and still arrives before WM_QUIT, which waits until no
    // posted message is left.
    PostMessage(w, WM_USER + 1, 0, 0);
    MSG msg;
    EXPECT_EQ(GetMessage(&msg, nullptr, 0, 0), 1);
    EXPECT_EQ(msg.message, WM_USER);
    EXPECT_EQ(GetMessage(&msg, nullptr, 0, 0), 1);
    EXPECT_EQ(msg.message, WM_USER + 1);
    // GetMessage returns 0 for WM_QUIT, which is what ends a usual message loop. The exit code
    // given to PostQuitMessage arrives in wParam.
    EXPECT_EQ(GetMessage(&msg, w, 0, 0), 0) << "whatever window the loop asks for";
    EXPECT_EQ(msg.message, WM_QUIT);
    EXPECT_EQ(msg.wParam, 3u);
    // WM_QUIT is handed out once; the next call goes on with what is still waiting.
    EXPECT_EQ(GetMessage(&msg, nullptr, 0, 0), 1);
    EXPECT_EQ(msg.message, WM_PAINT);
    // Dispatching lets the default procedure validate the window. Without it WM_PAINT would come
    // again and the timer would not get its turn.
    DispatchMessage(&msg);
    EXPECT_EQ(GetMessage(&msg, nullptr, 0, 0), 1);
    EXPECT_EQ(msg.message, WM_TIMER);
}

TEST_F(WmTest, GetMessageWaitsForTheNextTimerWithoutSpinning) {
    HWND w = Make("w", WS_POPUP);
    const int64_t start = app.clock().Now();
    SetTimer(w, 7, 100, nullptr);
    MSG msg;
    // Nothing is due yet, so the wait itself moves the fake clock forward, straight to the timer's
    // due time.
    EXPECT_EQ(GetMessage(&msg, nullptr, 0, 0), 1);
    EXPECT_EQ(msg.message, WM_TIMER);
    EXPECT_EQ(msg.wParam, 7u);
    EXPECT_EQ(app.clock().Now(), start + 100);
    EXPECT_EQ(msg.time, static_cast<DWORD>(start + 100));

    // A filter waits only for its own timers: another window's due timer does not wake it.
    HWND other = Make("other", WS_POPUP);
    SetTimer(other, 1, 10, nullptr);
    // The clock is now at start + 110 and the other window's timer is due. The filtered wait
    // passes over it and runs on to w's second tick at start + 200.
    app.clock().Advance(10);
    EXPECT_EQ(GetMessage(&msg, w, 0, 0), 1);
    EXPECT_EQ(msg.hwnd, w);
    EXPECT_EQ(app.clock().Now(), start + 200);
}

TEST_F(WmTest, WaitingForSomethingThatCannotComeIsAnError) {
    MSG msg;
    // With no message, no timer and no idle handler the wait could never end, so it throws and the
    // test does not hang.
    EXPECT_THROW(GetMessage(&msg, nullptr, 0, 0), rtl::EInvalidOperation);
    // An idle handler stands for the user: what it posts ends the wait.
    HWND w = Make("w", WS_POPUP);
    app.backend().SetIdleHandler([w] { return PostMessage(w, WM_CLOSE, 0, 0); });
    EXPECT_EQ(GetMessage(&msg, nullptr, 0, 0), 1);
    EXPECT_EQ(msg.message, WM_CLOSE);
    // The default handling of WM_CLOSE destroys the window, which makes w a stale handle for the
    // checks below.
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
    // The copy in kept survives the window, as a loop's own MSG would if the window were destroyed
    // between retrieval and dispatch.
    ASSERT_TRUE(PeekMessage(&kept, w, 0, 0, PM_NOREMOVE));
    DestroyWindow(w);
    spy.clear();
    EXPECT_EQ(DispatchMessage(&kept), 0);
    // One message is left, the other window's: the one still queued for w was dropped when w was
    // destroyed.
    EXPECT_EQ(app.pump(), 1);
    EXPECT_EQ(spy.lines(), (Lines{"other WM_USER+0 posted"}));
}

} // namespace
} // namespace wm_test

namespace wm_test {
namespace {

class TimerTest : public WmTest {
protected:
    // A window that records the clock time and identifier of every WM_TIMER it gets.
    HWND MakeTicking(const char* name, std::function<void(UINT_PTR)> onTick = nullptr) {
        return MakeHandled(
            name,
            [this, onTick](HWND h, UINT msg, WPARAM w, LPARAM l) -> LRESULT {
                if (msg == WM_TIMER) {
                    // The time stored is that of the delivery, not the due time, so a late tick
                    // shows up as late.
                    ticks.push_back({app.clock().Now(), w});
                    if (onTick) onTick(w);
                }
                return DefWindowProc(h, msg, w, l);
            },
            WS_POPUP);
    }

    struct Tick {
        int64_t time;
        UINT_PTR id;
        bool operator==(const Tick&) const = default;
        // The test framework finds this by name when a comparison fails and prints readable ticks
        // in place of raw bytes.
        friend void PrintTo(const Tick& t, std::ostream* os) { *os << "{" << t.time << " ms, id " << t.id << "}"; }
    };
    std::vector<Tick> ticks;
};

TEST_F(TimerTest, ATimerDueThreeTimesOnABusyQueueArrivesOnce) {
    HWND w = MakeTicking("w");
    SetTimer(w, 1, 50, nullptr);
    // Moving the clock directly delivers nothing, so the due times 50, 100 and 150 all pass before
    // the pump and leave one tick, stamped 150.
    app.clock().Advance(150); // the loop was busy elsewhere
    app.pump();
    EXPECT_EQ(ticks, (std::vector<Tick>{{150, 1}}));
}

TEST_F(TimerTest, ThreeTimersDueAtOnceArriveAsThree) {
    HWND w = MakeTicking("w");
    SetTimer(w, 3, 50, nullptr);
    SetTimer(w, 1, 50, nullptr);
    SetTimer(w, 2, 40, nullptr);
    // At 60 ms timer 2 has been due since 40 and timers 3 and 1 since 50. Timer 3 was set before
    // timer 1, so it goes first despite its higher number.
    app.clock().Advance(60);
    app.pump();
    // The earliest due first, then the oldest.
    EXPECT_EQ(ticks, (std::vector<Tick>{{60, 2}, {60, 3}, {60, 1}}));
}

TEST_F(TimerTest, AnIdleLoopGetsEveryTickAtItsTime) {
    HWND w = MakeTicking("w");
    SetTimer(w, 1, 50, nullptr);
    // Unlike moving the clock alone, app.advance delivers each tick when it falls due: 50 and 100
    // here, and 150 with the last millisecond below.
    app.advance(149);
    app.advance(1);
    EXPECT_EQ(ticks, (std::vector<Tick>{{50, 1}, {100, 1}, {150, 1}}));
}

TEST_F(TimerTest, TicksDueWhileAHandlerRunsCollapseAndTheRhythmStays) {
    bool slow = true;
    HWND w = MakeTicking("w", [&](UINT_PTR) {
        // The first handler starts at 50 and ends at 170, so the ticks for 100 and 150 become one
        // at 170. The next comes at 200 and not 220, because due times stay multiples of the
        // period from the start.
        if (slow) app.clock().Advance(120); // the first handler takes 120 ms
        slow = false;
    });
    SetTimer(w, 1, 50, nullptr);
    app.advance(300);
    EXPECT_EQ(ticks, (std::vector<Tick>{{50, 1}, {170, 1}, {200, 1}, {250, 1}, {300, 1}}));
}

TEST_F(TimerTest, AHandlerThatPumpsMeetsItsOwnTimerAgain) {
    // The layer does as the platform does; a timer handler that must not run twice guards itself.
    int depth = 0, deepest = 0;
    HWND w = MakeTicking("w", [&](UINT_PTR) {
        ++depth;
        deepest = std::max(deepest, depth);
        // Only the outer call pumps. It moves the clock from 50 to 100, which makes the same timer
        // due again inside its own handler; without this check each level would start another.
        if (depth == 1) {
            app.clock().Advance(50);
            app.pump();
        }
        --depth;
    });
    SetTimer(w, 1, 50, nullptr);
    app.advance(50);
    EXPECT_EQ(deepest, 2);
    EXPECT_TRUE(spy.inOrder({"w WM_TIMER posted", "  w WM_TIMER posted"}));
}

TEST_F(TimerTest, SetTimerRestartsAndKillTimerStops) {
    HWND w = MakeTicking("w");
    EXPECT_NE(SetTimer(w, 1, 100, nullptr), 0u);
    app.advance(60);
    // Setting the same identifier again at 60 ms replaces the timer, so it is due at 160 and the
    // old due time of 100 passes silently.
    SetTimer(w, 1, 100, nullptr); // a new period from now
    app.advance(99);
    EXPECT_TRUE(ticks.empty());
    app.advance(1);
    EXPECT_EQ(ticks, (std::vector<Tick>{{160, 1}}));

    EXPECT_TRUE(KillTimer(w, 1));
    EXPECT_FALSE(KillTimer(w, 1));
    app.advance(500);
    EXPECT_EQ(ticks.size(), 1u);

    SetTimer(w, 2, 0, nullptr); // below the minimum: 10 ms
    // The clock stands at 660 after the 500 ms without a timer, so a period raised to 10 ms ends
    // at 670.
    app.advance(10);
    EXPECT_EQ(ticks.back(), (Tick{670, 2}));

    DestroyWindow(w);
    EXPECT_FALSE(NextTimerDue().has_value()) << "a window's timers go with it";
}

// The timer callbacks are plain functions that can capture nothing, so they report through this
// shared list. Each test that uses it clears it first.
std::vector<std::pair<HWND, UINT_PTR>> callbacks;
void OnTimer(HWND hwnd, UINT msg, UINT_PTR id, DWORD) {
    EXPECT_EQ(msg, WM_TIMER);
    callbacks.push_back({hwnd, id});
}
void NeverRegistered(HWND hwnd, UINT, UINT_PTR, DWORD) {
    callbacks.push_back({hwnd, 999});
}

TEST_F(TimerTest, ACallbackGetsTheTicksAndOnlyARegisteredOneIsCalled) {
    callbacks.clear();
    HWND w = MakeTicking("w");
    SetTimer(w, 5, 20, OnTimer);
    app.advance(20);
    EXPECT_EQ(callbacks, (std::vector<std::pair<HWND, UINT_PTR>>{{w, 5}}));
    EXPECT_TRUE(ticks.empty()) << "the callback takes the tick instead of the window";

    // A posted WM_TIMER naming another function does not make the loop call it.
    PostMessage(w, WM_TIMER, 5, reinterpret_cast<LPARAM>(&NeverRegistered));
    app.pump();
    EXPECT_EQ(callbacks.size(), 1u);
    EXPECT_TRUE(ticks.empty());
}

TEST_F(TimerTest, TheLoopsOwnTimersGetNumbersOfTheirOwn) {
    callbacks.clear();
    // Without a window the identifier passed in is not used. Both calls pass 0 and get different
    // numbers, and only the returned number can stop the timer.
    UINT_PTR first = SetTimer(nullptr, 0, 30, OnTimer);
    UINT_PTR second = SetTimer(nullptr, 0, 45, OnTimer);
    EXPECT_NE(first, 0u);
    EXPECT_NE(second, 0u);
    EXPECT_NE(first, second);
    // The first timer fires at 30 and the second at 45. The first is next due at 60, so each has
    // fired exactly once.
    app.advance(45);
    EXPECT_EQ(callbacks, (std::vector<std::pair<HWND, UINT_PTR>>{{nullptr, first}, {nullptr, second}}));
    // No window owns these timers, so no window's destruction ends them and the test has to stop
    // them itself.
    EXPECT_TRUE(KillTimer(nullptr, first));
    EXPECT_TRUE(KillTimer(nullptr, second));
}

} // namespace
} // namespace wm_test
