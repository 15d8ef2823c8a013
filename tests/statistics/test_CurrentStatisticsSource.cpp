// Tests of the statistics read from the current game's draws (StatisticsBuilders.h).
#include "statistics/StatisticsBuilders.h"

#include "platform/rtl/SysUtils.h"
#include "platform/backend/null/testing/HeadlessApp.h"
#include "shell/U_DaModal.h"
#include "shell/U_FrmMain.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// The program started on the shipped demonstration game (6/49 with one bonus number): the main window's start-up
// has connected the draws database, loaded the game and applied the default range of the last 50 draws.
class ProgramStatistics : public ::testing::Test {
protected:
    void SetUp() override {
        main.reset(vcl::New<TfrmMain>(nullptr));
        frmMain = main.get();
        data.reset(vcl::New<TDaModule>(nullptr));
        DaModule = data.get();
        main->FormShow();
        StatPositions = {1, 2, 3, 4, 5, 6};
    }
    void TearDown() override {
        data.reset();
        main.reset();
        DaModule = nullptr;
        frmMain = nullptr;
        StatPositions.clear();
        AppDir = LotteryDir = DrawTable = RangeFrom = RangeTo = "";
        MaxNumber = PickCount = BonusCount = 0;
    }

    wm::testing::HeadlessApp app;
    testing_support::TempInstallation install;
    vcl::TObjectPtr<TfrmMain> main;
    vcl::TObjectPtr<TDaModule> data;
};

TEST_F(ProgramStatistics, BuildsFromTheRangeQueryIntoTheStatisticsQuery) {
    TStatisticsSource s = CurrentStatisticsSource();
    EXPECT_EQ(s.Draws, DaModule->nuEditQuery);
    EXPECT_EQ(s.Table, DaModule->staQuery);
    EXPECT_EQ(s.TableFolder, install / "lottery data/");
    EXPECT_EQ(s.GameFolder, LotteryDir);
    EXPECT_EQ(s.MaxNumber, 49);
    EXPECT_EQ(s.PickCount, 6);
    EXPECT_EQ(s.Positions, StatPositions);

    // One row per draw of the range, in its order.
    db::TQuery& range = *DaModule->nuEditQuery;
    ASSERT_EQ(range.RecordCount(), 50);
    range.First();
    const std::string firstDate = range.Fields(0)->AsString();
    BuildACAnalyze(s);
    db::TQuery& sta = *DaModule->staQuery;
    EXPECT_EQ(sta.RecordCount(), 50);
    sta.First();
    EXPECT_EQ(sta.Fields(0)->AsString(), firstDate);
    EXPECT_EQ(sta.Fields(0)->AsString(), RangeFrom);
    sta.Last();
    EXPECT_EQ(sta.Fields(0)->AsString(), RangeTo);

    // The hot-cold page counts the six drawn numbers of every draw of the range and leaves the range query on its
    // last draw.
    BuildHotCold(s);
    EXPECT_EQ(sta.RecordCount(), 49);
    int total = 0;
    for (sta.First(); !sta.Eof(); sta.Next()) total += rtl::StrToInt(sta.Fields(1)->AsString());
    EXPECT_EQ(total, 50 * 6);
    EXPECT_EQ(range.Fields(0)->AsString(), RangeTo);
}

TEST(CurrentStatisticsSource, NeedsTheDataModule) {
    ASSERT_EQ(DaModule, nullptr);
    EXPECT_THROW(CurrentStatisticsSource(), rtl::Exception);
}

} // namespace
