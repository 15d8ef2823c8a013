// The timer component on the fake clock: its rhythm, switching it off and on, a new interval, ticks lost while the
// loop is busy, a timer from a description, and an exception out of OnTimer.
#include "FormTestSupport.h"

#include "platform/wm/Wm.h"

namespace formtest {
namespace {

class TimerTest : public FormTest {
protected:
    TTimer* Make(unsigned interval) {
        timer = New<TTimer>(application);
        timer->SetInterval(interval);
        timer->OnTimer = [this](TObject*) { ticks.push_back(app.clock().Now() - start); };
        start = app.clock().Now();
        return timer;
    }
    TTimer* timer = nullptr;
    int64_t start = 0;
    std::vector<int64_t> ticks;
};

TEST_F(TimerTest, OnTimerFiresEveryIntervalWhileEnabled) {
    Make(100);
    app.advance(350);
    EXPECT_EQ(ticks, (std::vector<int64_t>{100, 200, 300}));
    timer->SetEnabled(false);
    app.advance(500);
    EXPECT_EQ(ticks.size(), 3u) << "a disabled timer is quiet";
    timer->SetEnabled(true); // at 850: a new rhythm from now
    app.advance(250);
    EXPECT_EQ(ticks, (std::vector<int64_t>{100, 200, 300, 950, 1050}));
}

TEST_F(TimerTest, ANewIntervalStartsTheRhythmAnewAndZeroStopsIt) {
    Make(100);
    app.advance(150);
    timer->SetInterval(40); // at 150
    app.advance(100);
    EXPECT_EQ(ticks, (std::vector<int64_t>{100, 190, 230}));
    timer->SetInterval(0);
    app.advance(1000);
    EXPECT_EQ(ticks.size(), 3u);
}

TEST_F(TimerTest, TicksDueWhileTheLoopIsBusyComeOnce) {
    Make(100);
    app.clock().Advance(450); // busy: no message handled meanwhile
    app.pump();
    EXPECT_EQ(ticks, (std::vector<int64_t>{450}));
    app.advance(60);
    EXPECT_EQ(ticks, (std::vector<int64_t>{450, 500})) << "the timer keeps its rhythm";
}

TEST_F(TimerTest, ATimerFromADescriptionStartsOnceLoaded) {
    TTestForm* form = TTestForm::Make(application, R"(object F: TTestForm
  object Ticker: TTimer
    Interval = 250
    OnTimer = ScrolledTimer
  end
  object Idle: TTimer
    Enabled = False
    OnTimer = ScrolledTimer
  end
end
)");
    app.advance(600);
    EXPECT_EQ(Log(), (Lines{"timer Ticker", "timer Ticker"}));
    Free(form);
    app.advance(600);
    EXPECT_EQ(Log().size(), 2u) << "a freed timer stops";
}

TEST_F(TimerTest, AnExceptionOutOfOnTimerIsShownAndTheTimerGoesOn) {
    Make(100);
    timer->OnTimer = [this](TObject*) {
        ticks.push_back(app.clock().Now() - start);
        throw rtl::Exception("Tick failed");
    };
    app.backend().ExpectMessageBox(wm::IDOK, "Tick failed");
    app.backend().ExpectMessageBox(wm::IDOK, "Tick failed");
    app.advance(200);
    EXPECT_EQ(ticks, (std::vector<int64_t>{100, 200}));
    EXPECT_EQ(boxes(), (Lines{"Forms: Tick failed.", "Forms: Tick failed."}));
}

} // namespace
} // namespace formtest
