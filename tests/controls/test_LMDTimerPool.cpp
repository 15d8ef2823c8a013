// The timer pool on the fake clock: items firing on the pool's rhythm, call counts, the application's 250
// identifiers, ticks lost while the program is busy or inside the pool's own handlers, and TLMDTimer on the pool or
// on a timer of its own.
#include "ControlsTestSupport.h"
#include "controls/LMDApplication.h"
#include "controls/LMDTimerPool.h"
#include "platform/gdi/Bitmap.h"
#include "platform/wm/Wm.h"
#include "platform/backend/null/testing/HeadlessApp.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>

namespace {

using controls_test::TempAppDir;

// The application object in a folder of its own, on the headless window layer (made first, gone last).
class TimerPoolTest : public ::testing::Test {
protected:
    TLMDTimerPool& pool() { return *LMDApplication->TimerPool(); }
    // Lets Ms milliseconds pass with the program idle: every tick is delivered.
    void idle(int ms) { wm.advance(ms); }
    // Lets Ms milliseconds pass with the program busy, then handles what waits: one tick at most.
    void busy(int ms) {
        // Advance moves the clock without delivering anything, and pump then handles the messages
        // that wait. Missed ticks of a window timer do not pile up: busy(500) yields one tick of a
        // 50 ms timer where idle(500) yields ten.
        wm.clock().Advance(ms);
        wm.pump();
    }
    // A handler that counts its firings under a name.
    vcl::TNotifyEvent counter(const std::string& name) {
        // The name is captured by value because callers pass temporaries. The handler also holds
        // the fixture's address, so it must not be called once the fixture is gone.
        return [this, name](vcl::TObject*) { ++fired[name]; };
    }

    wm::testing::HeadlessApp wm;
    TempAppDir app;
    // Looking up a name that has not fired creates it with the value 0, so tests can compare with
    // 0 directly.
    std::map<std::string, int> fired;
};

TEST_F(TimerPoolTest, ItemsFireOnEveryKthTickOfTheFiftyMillisecondRhythm) {
    struct Case {
        int interval;
        int firingsIn300ms;
    };
    // 300 ms hold six ticks. An interval of 150 comes due on ticks 3 and 6, so twice; 250 on tick
    // 5; 350 would need a seventh. The items are added before the clock moves, so they count from
    // the same first tick.
    const Case cases[] = {{50, 6}, {100, 3}, {150, 2}, {250, 1}, {350, 0}};
    for (const Case& c : cases) LMDApplication->AddTimer(c.interval, counter(std::to_string(c.interval)));
    EXPECT_TRUE(pool().Active());
    idle(300);
    for (const Case& c : cases) EXPECT_EQ(fired[std::to_string(c.interval)], c.firingsIn300ms) << c.interval << " ms";
}

TEST_F(TimerPoolTest, AGlobalTimerRunsAtItsIntervalRoundedUpToTheRhythm) {
    int at120 = 0, at100 = 0;
    // The last two arguments say whether the timer starts enabled and whether it is global, that
    // is, runs on the pool instead of a platform timer of its own.
    TLMDTimer slow(
        120, [&](vcl::TObject*) { ++at120; }, true, true);
    TLMDTimer fast(
        100, [&](vcl::TObject*) { ++at100; }, true, true);
    EXPECT_EQ(LMDApplication->GetTimer(slow.Ident())->Interval(), 150);
    // One millisecond short of the third tick, the ticks at 50 and 100 have been delivered: the
    // fast timer has fired once and the slow one waits for 150. After 300 ms the slow one has
    // fired at 150 and 300, the fast one at 100, 200 and 300.
    idle(149);
    EXPECT_EQ(at120, 0);
    EXPECT_EQ(at100, 1);
    idle(1);
    EXPECT_EQ(at120, 1) << "three ticks of 50 ms";
    idle(150);
    EXPECT_EQ(at120, 2);
    EXPECT_EQ(at100, 3);

    // A new interval follows the same rounding.
    slow.SetInterval(60);
    EXPECT_EQ(LMDApplication->GetTimer(slow.Ident())->Interval(), 100);
    // The rounded value belongs to the pool's item. The timer keeps the 60 it was asked for, so
    // the exact interval is still known if it leaves the pool.
    EXPECT_EQ(slow.Interval(), 60);
}

TEST_F(TimerPoolTest, TimerSendsItselfAsSenderAndStopsWhenDisabled) {
    std::vector<vcl::TObject*> senders;
    TLMDTimer timer(
        50, [&](vcl::TObject* sender) { senders.push_back(sender); }, false, true);
    idle(100);
    EXPECT_TRUE(senders.empty()) << "made disabled";
    timer.SetEnabled(true);
    idle(100);
    // The timer puts itself in as sender, so one handler can serve several timers. A handler given
    // straight to a pool item receives the pool instead.
    EXPECT_EQ(senders, (std::vector<vcl::TObject*>{&timer, &timer}));
    timer.SetEnabled(false);
    idle(100);
    EXPECT_EQ(senders.size(), 2u);
}

TEST_F(TimerPoolTest, CallCountsDisableTheItemAfterItsLastFiring) {
    // The item without handler reports each firing's number to the pool's handler.
    std::vector<int> counts;
    // This handler hears of items that have no handler of their own. The second item below has
    // one, so its firings could not get mixed into these counts.
    pool().OnTimer = [&](vcl::TObject*, uint16_t, int count) { counts.push_back(count); };
    const uint16_t three = LMDApplication->AddTimerExt(50, 3, true, nullptr);
    const uint16_t none = LMDApplication->AddTimerExt(50, 0, true, counter("none"));
    TLMDTimerItem* item = LMDApplication->GetTimer(three);
    // Five ticks pass, but the call count is 3: the item fires on the first three and then
    // switches itself off. It stays in the pool, so the same pointer can be used to enable it
    // again.
    idle(250);
    EXPECT_EQ(counts, (std::vector<int>{1, 2, 3}));
    EXPECT_FALSE(item->Enabled());

    item->SetEnabled(true);
    idle(100);
    EXPECT_EQ(counts, (std::vector<int>{1, 2, 3, 1, 2})) << "enabling again restarts the count";

    TLMDTimerItem* disabled = LMDApplication->GetTimer(none);
    EXPECT_FALSE(disabled->Enabled());
    disabled->SetEnabled(true);
    EXPECT_FALSE(disabled->Enabled()) << "a call count of 0 keeps the item off";
    EXPECT_EQ(fired["none"], 0);
    // A negative count is stored as -1 and lifts the block that a count of 0 puts on enabling. The
    // item was refused above, so the test enables it once more before it lets a tick pass.
    disabled->SetCallCount(-7);
    EXPECT_EQ(disabled->CallCount(), -1);
    disabled->SetEnabled(true);
    idle(50);
    EXPECT_EQ(fired["none"], 1);
}

TEST_F(TimerPoolTest, TwoHundredFiftyIdentifiersThenNone) {
    std::vector<uint16_t> idents;
    for (int i = 0; i < 250; ++i) idents.push_back(LMDApplication->AddTimer(1000, nullptr));
    // The application's table has places 1 to 250, and the identifier is 64768 plus the place:
    // 64769 for the first, 65018 for the last. GetTimerIdent answers with the free place, not the
    // identifier, and 0 means that none is left. AddTimer and AddTimerExt pass that 0 on and put
    // nothing into the pool.
    EXPECT_EQ(idents.front(), 64769);
    EXPECT_EQ(idents.back(), 65018);
    EXPECT_EQ(pool().GetCount(), 250);
    EXPECT_EQ(LMDApplication->GetTimerIdent(), 0);
    EXPECT_EQ(LMDApplication->AddTimer(1000, nullptr), 0) << "the 251st";
    EXPECT_EQ(LMDApplication->AddTimerExt(1000, -1, true, nullptr), 0);
    EXPECT_EQ(pool().GetCount(), 250);
    try {
        // A constructor cannot answer 0 as AddTimer does, so a global timer that gets no
        // identifier raises instead. The line after it is reached only if it did not.
        TLMDTimer global(100, nullptr, true, true);
        ADD_FAILURE() << "a global timer found room";
    } catch (const gdi::EOutOfResources& e) {
        EXPECT_STREQ(e.what(), "Not enough timers available");
    }
    TLMDTimer own(100, nullptr, true, false);
    EXPECT_EQ(own.Ident(), 0) << "a timer of its own needs no identifier";

    // A freed identifier is the next one handed out.
    LMDApplication->RemoveTimer(64800);
    EXPECT_EQ(pool().GetCount(), 249);
    // 64800 is place 32 of the table. With the other 249 taken, it is the one place the search can
    // find.
    EXPECT_EQ(LMDApplication->AddTimer(50, nullptr), 64800);
}

TEST_F(TimerPoolTest, IdentifiersOutsideTheTableAreIgnoredOnRemoval) {
    // The pool serves other identifiers too; the application removes only its own, and never indexes past its
    // table.
    pool().AddTimer(64768, 50, nullptr);
    // 64768 and 65019 are the direct neighbours of the application's range, 64769 to 65018, and
    // 65535 is the top of the 16-bit type. A range check that is off by one at either end would
    // remove one of them, and the count would fall below 4.
    pool().AddTimer(65019, 50, nullptr);
    pool().AddTimer(65535, 50, nullptr);
    const uint16_t mine = LMDApplication->AddTimer(50, nullptr);
    for (uint16_t ident : {uint16_t{0}, uint16_t{64768}, uint16_t{65019}, uint16_t{65535}})
        LMDApplication->RemoveTimer(ident);
    EXPECT_EQ(pool().GetCount(), 4);
    LMDApplication->RemoveTimer(mine);
    EXPECT_EQ(pool().GetCount(), 3);
    // Place 1 is free again, so removing clears the application's table as well as the pool's
    // item.
    EXPECT_EQ(LMDApplication->GetTimerIdent(), 1);
}

TEST_F(TimerPoolTest, TicksFallingDueWhileBusyAreLost) {
    LMDApplication->AddTimer(50, counter("every"));
    LMDApplication->AddTimer(100, counter("second"));
    // The single tick delivered here is the pool's first, which an item due on even ticks lets
    // pass. The next 100 ms bring ticks 2 and 3: the 100 ms item fires on 2, and the 50 ms item
    // goes from one firing to three.
    busy(500);
    EXPECT_EQ(fired["every"], 1) << "ten ticks fell due; one is delivered";
    EXPECT_EQ(fired["second"], 0) << "the one tick was the pool's first";
    idle(100);
    EXPECT_EQ(fired["every"], 3);
    EXPECT_EQ(fired["second"], 1);
}

TEST_F(TimerPoolTest, AHandlerThatProcessesMessagesIsNotReentered) {
    int outer = 0, depth = 0, deepest = 0;
    LMDApplication->AddTimer(50, [&](vcl::TObject*) {
        // Depth counts the handlers running at the same moment; a tick let in during the wait
        // would take it to 2. The handler waits twice because dropping the first tick must not
        // lift the guard for the second.
        ++outer;
        ++depth;
        deepest = std::max(deepest, depth);
        // The handler waits for something and lets the loop run meanwhile.
        busy(50);
        busy(50);
        --depth;
    });
    idle(50);
    EXPECT_EQ(outer, 1);
    EXPECT_EQ(deepest, 1) << "the ticks during the handler were dropped";
    idle(50);
    EXPECT_EQ(outer, 2) << "the pool goes on afterwards";
}

TEST_F(TimerPoolTest, AnExceptionFromAHandlerLeavesThePoolWorking) {
    int calls = 0;
    LMDApplication->AddTimer(50, [&](vcl::TObject*) {
        if (++calls == 1) throw rtl::Exception("handler failed");
    });
    // Without the framework's application object the error goes on to the loop.
    EXPECT_THROW(idle(50), rtl::Exception);
    // The mark that keeps ticks out while a handler runs has to be cleared when the handler
    // throws, too. If it stayed set, this tick would be dropped and the count would remain at 1.
    idle(50);
    EXPECT_EQ(calls, 2) << "not left busy";
}

TEST(TimerPool, AnExceptionFromAHandlerIsShownByTheApplication) {
    // This test does without the fixture because the framework object brings a window layer of its
    // own. With the framework's application in place, an exception from a handler ends in a
    // message box and does not reach the caller of advance.
    controls_test::FrameworkApp framework;
    TempAppDir app;
    int calls = 0;
    LMDApplication->AddTimer(50, [&](vcl::TObject*) {
        if (++calls == 1) throw rtl::Exception("Handler failed");
    });
    // The answer to the box is arranged before the clock moves, since the box comes up during
    // advance. The 100 ms cover two ticks: the first throws, the second shows that the pool went
    // on.
    framework.wm.backend().ExpectMessageBox(wm::IDOK, "Handler failed");
    framework.wm.advance(100);
    EXPECT_EQ(calls, 2) << "the pool goes on";
    ASSERT_EQ(framework.wm.backend().Shown().size(), 1u);
    EXPECT_EQ(framework.wm.backend().Shown()[0].Caption, "Lotto");
}

TEST_F(TimerPoolTest, TheLastItemGoingStopsThePlatformTimerAndANewOneRestartsTheCount) {
    const uint16_t a = LMDApplication->AddTimer(50, counter("a"));
    idle(150);
    // The pulse starts at 1 and goes up by one a tick, so three ticks leave it at 4.
    EXPECT_EQ(pool().Pulse(), 4);
    LMDApplication->RemoveTimer(a);
    EXPECT_FALSE(pool().Active());
    EXPECT_FALSE(wm::NextTimerDue().has_value()) << "the hidden window gets no more ticks";
    idle(500);
    EXPECT_EQ(fired["a"], 3);

    LMDApplication->AddTimer(150, counter("b"));
    // The pulse is back at 1, whatever the earlier item had brought it to. An item of 150 ms
    // therefore waits its full three ticks; with the old pulse carried on, its first firing could
    // come sooner.
    EXPECT_EQ(pool().Pulse(), 1);
    idle(149);
    EXPECT_EQ(fired["b"], 0);
    idle(1);
    EXPECT_EQ(fired["b"], 1) << "the count starts afresh: the third tick is the first firing";
}

TEST_F(TimerPoolTest, DisablingEveryItemLeavesThePlatformTimerRunning) {
    const uint16_t a = LMDApplication->AddTimer(50, counter("a"));
    LMDApplication->GetTimer(a)->SetEnabled(false);
    EXPECT_TRUE(pool().Active());
    idle(100);
    // A disabled item is still in the pool, and it takes the removal of the last item to stop the
    // platform timer. Two ticks therefore bring the pulse from 1 to 3.
    EXPECT_EQ(pool().Pulse(), 3) << "ticks keep coming; nothing fires";
    EXPECT_EQ(fired["a"], 0);
}

TEST_F(TimerPoolTest, ItemsWithoutHandlerGoToThePoolsHandler) {
    std::vector<std::pair<uint16_t, int>> seen;
    pool().OnTimer = [&](vcl::TObject* sender, uint16_t ident, int count) {
        EXPECT_EQ(sender, &pool());
        seen.emplace_back(ident, count);
    };
    EXPECT_TRUE(pool().HasTimerProc());
    const uint16_t bare = LMDApplication->AddTimer(50, nullptr);
    vcl::TObject* itemSender = nullptr;
    LMDApplication->AddTimer(100, [&](vcl::TObject* sender) { itemSender = sender; });
    idle(100);
    // The number beside the identifier is the item's own firing count. The 100 ms item fired as
    // well but has its own handler, so it does not turn up here.
    EXPECT_EQ(seen, (std::vector<std::pair<uint16_t, int>>{{bare, 1}, {bare, 2}}));
    EXPECT_EQ(itemSender, &pool()) << "an item's own handler gets the pool as sender";
}

TEST_F(TimerPoolTest, HandlersMayFreeTheirOwnTimer) {
    auto* self = new TLMDTimer(50, nullptr, true, true);
    int calls = 0;
    self->OnTimer = [&](vcl::TObject* sender) {
        // The count comes before the delete, so the handler touches nothing once its timer is
        // gone.
        ++calls;
        delete static_cast<TLMDTimer*>(sender);
    };
    LMDApplication->AddTimer(50, counter("after"));
    idle(100);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(pool().GetCount(), 1);
    // The item disappears while the pool is in the middle of a tick. The next item must neither be
    // skipped on that tick nor lose its place on the following one, hence 2 after 100 ms.
    EXPECT_EQ(fired["after"], 2) << "the timer after the freed one kept its turn";

    auto* own = new TLMDTimer(30, nullptr, true, false);
    own->OnTimer = [&](vcl::TObject* sender) {
        ++calls;
        delete static_cast<TLMDTimer*>(sender);
    };
    // Left alive, a 30 ms timer would fire at 30, 60 and 90 in this span. It frees itself at the
    // first firing, so the total rises by just one.
    idle(100);
    EXPECT_EQ(calls, 2);
}

TEST_F(TimerPoolTest, AddingRefusesTakenIdentifiersAndIntervalsOffTheRhythm) {
    pool().AddTimer(7, 100, nullptr);
    EXPECT_THROW(pool().AddTimer(7, 100, nullptr), rtl::Exception);
    struct Case {
        int interval;
        bool accepted;
    };
    // The step of this pool is 50, so 0, 25 and 75 are refused, while 50 and 65000, which is 1300
    // steps, are taken. Adding 100 to the interval gives each case its own identifier, at most
    // 65100, which still fits 16 bits. A refusal must leave the count as it was.
    for (const Case& c : {Case{0, false}, Case{25, false}, Case{75, false}, Case{50, true}, Case{65000, true}}) {
        const int before = pool().GetCount();
        try {
            pool().AddTimer(static_cast<uint16_t>(100 + c.interval), c.interval, nullptr);
            EXPECT_TRUE(c.accepted) << c.interval;
        } catch (const rtl::Exception& e) {
            EXPECT_FALSE(c.accepted) << c.interval;
            EXPECT_STREQ(e.what(), "Interval not compatible with MinInterval property!");
            EXPECT_EQ(pool().GetCount(), before);
        }
    }
    try {
        TLMDTimerItem orphan(nullptr, nullptr, 1);
        ADD_FAILURE();
    } catch (const rtl::EInvalidOperation& e) {
        EXPECT_STREQ(e.what(), "TLMDTimerItem: Invalid Owner or List");
    }
}

TEST_F(TimerPoolTest, AnItemIgnoresIntervalsOffTheRhythm) {
    const uint16_t ident = LMDApplication->AddTimer(100, counter("item"));
    TLMDTimerItem* item = LMDApplication->GetTimer(ident);
    // -50 and -100 are multiples of the step but not positive, and are turned down like 120. The
    // item keeps its 100 and raises nothing, whereas adding to the pool with an interval off the
    // rhythm throws.
    for (int offTheRhythm : {120, -50, -100}) {
        item->SetInterval(offTheRhythm);
        EXPECT_EQ(item->Interval(), 100) << offTheRhythm;
    }
    item->SetInterval(0);
    EXPECT_EQ(item->Interval(), 50) << "0 means the pool's step";
    idle(100);
    EXPECT_EQ(fired["item"], 2);
}

TEST_F(TimerPoolTest, TheStepIsSetOnlyByADescription) {
    TLMDTimerPool own(nullptr);
    EXPECT_EQ(own.MinInterval(), 1000);
    own.SetInterval(100);
    EXPECT_EQ(own.MinInterval(), 1000) << "ignored at run time";
    // Intervals are checked against the step when they are set, so a step changed later could
    // leave existing items off the rhythm. The designing state lets the change through.
    own.SetDesigning(true);
    own.SetInterval(100);
    EXPECT_EQ(own.MinInterval(), 100);
}

TEST_F(TimerPoolTest, ATimerOfItsOwnFollowsItsIntervalAndCanMoveToThePool) {
    int calls = 0;
    TLMDTimer timer(
        30, [&](vcl::TObject*) { ++calls; }, true, false);
    idle(90);
    EXPECT_EQ(calls, 3) << "no 50 ms rhythm";
    EXPECT_EQ(pool().GetCount(), 0);
    // The new interval counts from this moment: firings after 45 and 90 ms take the total from 3
    // to 5.
    timer.SetInterval(45);
    idle(90);
    EXPECT_EQ(calls, 5);

    // On the pool the timer gets an identifier and its 45 ms are rounded up to 50, so 100 ms bring
    // two firings. Leaving the pool gives the identifier back and returns to the exact 45, as the
    // last firing shows.
    timer.SetGlobal(true);
    EXPECT_NE(timer.Ident(), 0);
    EXPECT_EQ(pool().GetCount(), 1);
    idle(100);
    EXPECT_EQ(calls, 7) << "45 ms runs at 50 on the pool";
    timer.SetGlobal(false);
    EXPECT_EQ(pool().GetCount(), 0);
    EXPECT_EQ(timer.Ident(), 0);
    idle(45);
    EXPECT_EQ(calls, 8);
}

TEST_F(TimerPoolTest, ThePoolSurvivesTheWindowLayerTakingItsWindow) {
    LMDApplication->AddTimer(50, counter("a"));
    // The window is destroyed without the pool being asked. The items stay in the pool but get no
    // ticks until the next AddTimer makes it set up a window again; from then on the old item
    // fires along with the new one.
    wm::DestroyWindow(pool().WindowHandle());
    idle(100);
    EXPECT_EQ(fired["a"], 0) << "the window went with its timer";
    LMDApplication->AddTimer(50, counter("b"));
    idle(50);
    EXPECT_EQ(fired["a"], 1);
    EXPECT_EQ(fired["b"], 1);
}

// The window layer refuses hidden windows of the kind the pool makes its own from.
wm::LRESULT RefuseCreation(wm::HWND window, wm::UINT msg, wm::WPARAM wParam, wm::LPARAM lParam) {
    // Answering WM_NCCREATE with 0 makes the creation of the window fail. Other messages go the
    // default way.
    return msg == wm::WM_NCCREATE ? 0 : wm::DefWindowProc(window, msg, wParam, lParam);
}

TEST_F(TimerPoolTest, ATimerThePlatformRefusesLeavesNothingInThePool) {
    wm::WNDCLASS refusing;
    refusing.lpfnWndProc = RefuseCreation;
    refusing.lpszClassName = "TPUtilWindow";
    // The class has to be registered before the first timer is added, because that is when the
    // pool asks for its window and has to find this class under the name.
    ASSERT_TRUE(wm::RegisterClass(refusing));
    int failedCalls = 0;
    try {
        TLMDTimer failed(
            50, [&](vcl::TObject*) { ++failedCalls; }, true, true);
        ADD_FAILURE() << "the pool had no window for its timer";
    } catch (const gdi::EOutOfResources& e) {
        EXPECT_STREQ(e.what(), "Not enough timers available");
    }
    // The item and its identifier must both be taken back when the platform timer cannot be had.
    // Otherwise place 1 of the table would stay taken with no timer behind it.
    EXPECT_EQ(pool().GetCount(), 0) << "the item went with the failure";
    EXPECT_EQ(LMDApplication->GetTimerIdent(), 1);

    // With the window layer willing again, the same identifier is handed out and only the new handler runs.
    ASSERT_TRUE(wm::UnregisterClass("TPUtilWindow", nullptr));
    EXPECT_EQ(LMDApplication->AddTimer(50, counter("after")), LMD_TIMERIDENT_FIRST);
    idle(100);
    EXPECT_EQ(fired["after"], 2);
    EXPECT_EQ(failedCalls, 0);
}

} // namespace
