// The statistics window over 5,000 draws of a 6/49 game, all of them in the range: the window made and its first
// page shown, as the "Drawings Trend" menu item does it; and the heaviest page (the trend table, one column per
// ball number) built and painted again, with the painting as a figure of its own. Goals: the window open < 150 ms,
// the page < 60 ms of which the painting < 10 ms.
#include "bench/BenchSupport.h"
#include "controls/LMDComboBox.h"
#include "controls/LMDPageControl.h"
#include "grid/DBGridEh.h"
#include "platform/db/DBTables.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/SysUtils.h"
#include "platform/rtl/UserMessage.h"
#include "platform/vcl/Forms.h"
#include "shell/U_DaModal.h"
#include "shell/U_FrmMain.h"
#include "statistics/U_Child.h"
#include "tests/support/TestSupport.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

namespace {

// In a small run the demonstration game's own 1,000 draws.
int StaWindow_Draws() {
    return bench_support::SmallRun() ? 1000 : 5000;
}

// The demonstration game of a fresh installation grown to 5,000 draws, all of them the range, in a main window
// that is the application's main form (the statistics window is one of its MDI children).
struct StaWindow_StatisticsWindowGame {
    // Made first, gone last: the hooks this program fills go back to what the benchmark before left.
    bench_support::SavedProgramHooks hooks;

    StaWindow_StatisticsWindowGame() {
        if (!vcl::Application) application = std::make_unique<vcl::TApplication>(nullptr);
        TfrmMain* made = nullptr;
        vcl::Application->CreateForm(made);
        main.reset(made);
        frmMain = made;
        data.reset(vcl::New<TDaModule>(nullptr));
        DaModule = data.get();
        main->Show();
        app.pump();

        // More draws after the last one, three days apart, numbers from a fixed sequence.
        db::TQuery q;
        q.DatabaseName = "ldData";
        q.RequestLive = true;
        q.SQL().SetText("select * from " + DrawTable);
        q.Open();
        const int have = q.RecordCount();
        q.Last();
        rtl::TDateTime date = q.Fields(0)->AsDateTime();
        for (int d = have; d < StaWindow_Draws(); ++d) {
            date += 3;
            q.Append();
            q.Fields(0)->SetAsDateTime(date);
            for (int k = 1; k < q.FieldCount(); ++k) {
                const int n = 1 + (d * 7 + k * 11) % 49;
                q.Fields(k)->SetAsString((n < 10 ? "0" : "") + rtl::IntToStr(n));
            }
        }
        if (have < StaWindow_Draws()) q.Post();
        q.Close();
        main->LoadLottery();
        main->qhfrComboBox->SetItemIndex(0);
        main->qhfrComboBoxChange();
        RegisterStatisticsWindow();
    }
    ~StaWindow_StatisticsWindowGame() {
        if (StatisticsOpen) main->CloseAllChildren();
        app.pump();
        data.reset();
        DaModule = nullptr;
        main.reset();
        frmMain = nullptr;
    }

    wm::testing::HeadlessApp& app = bench_support::WindowLayer();
    testing_support::TempInstallation install;
    rtl::ScriptedMessages messages;
    std::unique_ptr<vcl::TApplication> application;
    vcl::TObjectPtr<TfrmMain> main;
    vcl::TObjectPtr<TDaModule> data;
};

StaWindow_StatisticsWindowGame& StaWindow_Game() {
    return bench_support::CurrentProgram<StaWindow_StatisticsWindowGame>();
}

} // namespace

static void BM_StatisticsWindowOpen(benchmark::State& state) {
    StaWindow_StatisticsWindowGame& g = StaWindow_Game();
    int rows = 0;
    for (auto _ : state) {
        g.main->Numberdistribute1Click();
        g.app.pump();
        rows = g.data->staQuery->RecordCount();
        state.PauseTiming();
        g.main->CloseAllChildren();
        g.app.pump();
        state.ResumeTiming();
    }
    if (rows != StaWindow_Draws() + 1) state.SkipWithError("the trend table does not hold every draw");
    state.counters["rows"] = rows;
}
BENCHMARK(BM_StatisticsWindowOpen)->Unit(benchmark::kMillisecond);

static void BM_StatisticsPageShow(benchmark::State& state) {
    StaWindow_StatisticsWindowGame& g = StaWindow_Game();
    g.main->Numberdistribute1Click();
    g.app.pump();
    TDBGridEh* grid = frmSta->ndDBGridEh;
    double paintSeconds = 0;
    for (auto _ : state) {
        frmSta->RebuildPage(TrendPage);
        const auto start = std::chrono::steady_clock::now();
        grid->Invalidate();
        g.app.pump();
        paintSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    state.counters["paint_ms"] = benchmark::Counter(paintSeconds * 1000, benchmark::Counter::kAvgIterations);
    state.counters["rows"] = g.data->staQuery->RecordCount();
    g.main->CloseAllChildren();
    g.app.pump();
}
BENCHMARK(BM_StatisticsPageShow)->Unit(benchmark::kMillisecond);
