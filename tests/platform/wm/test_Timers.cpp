// Timers on the fake clock: coalescing on a busy queue, lost ticks that keep the rhythm, restarting and killing,
// callbacks, the loop's own timers.
#include "WmTestSupport.h"

namespace wm_test {
namespace {

class TimerTest : public WmTest {
protected:
    // A window that records the clock time and identifier of every WM_TIMER it gets.
    HWND MakeTicking(const char* name, std::function<void(UINT_PTR)> onTick = nullptr) {
        return MakeHandled(name, [this, onTick](HWND h, UINT msg, WPARAM w, LPARAM l) -> LRESULT {
            if (msg == WM_TIMER) {
                ticks.push_back({app.clock().Now(), w});
                if (onTick) onTick(w);
            }
            return DefWindowProc(h, msg, w, l);
        }, WS_POPUP);
    }

    struct Tick {
        int64_t time;
        UINT_PTR id;
        bool operator==(const Tick&) const = default;
        friend void PrintTo(const Tick& t, std::ostream* os) { *os << "{" << t.time << " ms, id " << t.id << "}"; }
    };
    std::vector<Tick> ticks;
};

TEST_F(TimerTest, ATimerDueThreeTimesOnABusyQueueArrivesOnce) {
    HWND w = MakeTicking("w");
    SetTimer(w, 1, 50, nullptr);
    app.clock().Advance(150); // the loop was busy elsewhere
    app.pump();
    EXPECT_EQ(ticks, (std::vector<Tick>{{150, 1}}));
}

TEST_F(TimerTest, ThreeTimersDueAtOnceArriveAsThree) {
    HWND w = MakeTicking("w");
    SetTimer(w, 3, 50, nullptr);
    SetTimer(w, 1, 50, nullptr);
    SetTimer(w, 2, 40, nullptr);
    app.clock().Advance(60);
    app.pump();
    // The earliest due first, then the oldest.
    EXPECT_EQ(ticks, (std::vector<Tick>{{60, 2}, {60, 3}, {60, 1}}));
}

TEST_F(TimerTest, AnIdleLoopGetsEveryTickAtItsTime) {
    HWND w = MakeTicking("w");
    SetTimer(w, 1, 50, nullptr);
    app.advance(149);
    app.advance(1);
    EXPECT_EQ(ticks, (std::vector<Tick>{{50, 1}, {100, 1}, {150, 1}}));
}

TEST_F(TimerTest, TicksDueWhileAHandlerRunsCollapseAndTheRhythmStays) {
    bool slow = true;
    HWND w = MakeTicking("w", [&](UINT_PTR) {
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
    app.advance(10);
    EXPECT_EQ(ticks.back(), (Tick{670, 2}));

    DestroyWindow(w);
    EXPECT_FALSE(NextTimerDue().has_value()) << "a window's timers go with it";
}

std::vector<std::pair<HWND, UINT_PTR>> callbacks;
void OnTimer(HWND hwnd, UINT msg, UINT_PTR id, DWORD) {
    EXPECT_EQ(msg, WM_TIMER);
    callbacks.push_back({hwnd, id});
}
void NeverRegistered(HWND hwnd, UINT, UINT_PTR, DWORD) { callbacks.push_back({hwnd, 999}); }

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
    UINT_PTR first = SetTimer(nullptr, 0, 30, OnTimer);
    UINT_PTR second = SetTimer(nullptr, 0, 45, OnTimer);
    EXPECT_NE(first, 0u);
    EXPECT_NE(second, 0u);
    EXPECT_NE(first, second);
    app.advance(45);
    EXPECT_EQ(callbacks, (std::vector<std::pair<HWND, UINT_PTR>>{{nullptr, first}, {nullptr, second}}));
    EXPECT_TRUE(KillTimer(nullptr, first));
    EXPECT_TRUE(KillTimer(nullptr, second));
}

} // namespace
} // namespace wm_test
