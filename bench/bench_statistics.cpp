// Statistics page builds: each of the eleven pages' tables built over 5,000 draws of a 6/49 game (every draw of the
// range, positions 1 to 6), as the statistics window builds them on every page show. The time includes writing the
// table file (the query is closed after the build).
#include "platform/db/DBTables.h"
#include "platform/rtl/AppPaths.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Random.h"
#include "platform/rtl/SysUtils.h"
#include "statistics/StatisticsBuilders.h"
#include "tests/support/TestSupport.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <functional>
#include <numeric>
#include <string>

namespace {

constexpr int Statistics_Draws = 5000;

// One folder with the draw table "Bench649" of 5,000 draws (six numbers and one bonus number, in the order drawn).
// Its database and alias have names of their own: the fixtures of the other benchmark files (the filter runs' data
// module among them) live until the program ends, and a database name must find this folder, not theirs.
struct Statistics_DrawsFolder {
    Statistics_DrawsFolder() {
        rtl::SetApplicationDir(dir.Path());
        rtl::CreateDir(dir / "lottery data");
        rtl::CreateDir(dir / "Bench649");
        if (!db::Session().IsAlias("a_benchDraws"))
            db::Session().AddStandardAlias("a_benchDraws", dir / "lottery data", "PARADOX");
        database.DatabaseName = "benchDraws";
        database.AliasName = "a_benchDraws";

        db::TQuery q;
        q.DatabaseName = "benchDraws";
        std::string create = "create table Bench649(Dates date";
        for (int k = 1; k <= 7; ++k) create += ", PK" + rtl::IntToStr(k) + " char(2)";
        q.SQL().Add(create + ")");
        q.ExecSQL();
        q.SQL().SetText("select * from Bench649");
        q.RequestLive = true;
        q.DerivedData = true; // filled once; no need to sync every draw
        q.Open();
        rtl::TRandom random(20040103);
        std::array<int, 49> balls{};
        std::iota(balls.begin(), balls.end(), 1);
        const rtl::TDateTime first = rtl::EncodeDate(1980, 1, 2);
        for (int d = 0; d < Statistics_Draws; ++d) {
            for (int k = 0; k < 7; ++k)
                std::swap(balls[static_cast<size_t>(k)], balls[static_cast<size_t>(k + random.Next(49 - k))]);
            q.Append();
            q.Fields(0)->SetAsDateTime(first + 3.5 * d);
            for (int k = 0; k < 7; ++k) {
                const int n = balls[static_cast<size_t>(k)];
                q.Fields(k + 1)->SetAsString((n < 10 ? "0" : "") + rtl::IntToStr(n));
            }
        }
        q.Post();
        q.Close();

        draws.DatabaseName = "benchDraws";
        table.DatabaseName = "benchDraws";
        table.RequestLive = true;
        table.DerivedData = true;
        source.Draws = &draws;
        source.Table = &table;
        source.TableFolder = dir / "lottery data/";
        source.GameFolder = dir / "Bench649/";
        source.DrawTable = "Bench649";
        source.RangeFrom = "1/1/1980";
        source.RangeTo = "12/31/2099";
        source.MaxNumber = 49;
        source.PickCount = 6;
        source.Positions = {1, 2, 3, 4, 5, 6};
    }
    // The range query over every draw, as the range change leaves it.
    void OpenRange() {
        draws.Close();
        draws.SQL().SetText("select * from Bench649 where Dates >= '" + source.RangeFrom + "' and Dates <= '" +
                            source.RangeTo + "'");
        draws.Open();
    }
    testing_support::TempDir dir;
    db::TDatabase database;
    db::TQuery draws;
    db::TQuery table;
    TStatisticsSource source;
};

Statistics_DrawsFolder& Statistics_Folder() {
    static Statistics_DrawsFolder folder;
    return folder;
}

struct Statistics_Page {
    const char* caption;
    std::function<TStatGridLook(const TStatisticsSource&)> build;
};

const Statistics_Page Statistics_Pages[] = {
    {"Drawings Trend", BuildNumberDistribute},
    {"Base", BuildBaseAnalyze},
    {"AC", BuildACAnalyze},
    {"Sum", BuildSumAnalyze},
    {"Single-Digit Analysis", BuildUnitsOrder},
    {"Number Groups", [](const TStatisticsSource& s) { return BuildZoneAnalyze(s, 3); }},
    {"Past Drawings", [](const TStatisticsSource& s) { return BuildPastDraws(s, 3); }},
    {"Hot-Cold", BuildHotCold},
    {"Prime", BuildPrimeAnalyze},
    {"Division Remainder", [](const TStatisticsSource& s) { return BuildDivisorAnalyze(s, 3); }},
    {"Multiple", BuildMultipleAnalyze},
};

} // namespace

// Goal: every page under 20 ms (raised from the 100 ms the design's table sets as the floor), the Drawings Trend page
// (argument 0, fifty columns) under 12 ms, at best of three with the machine's load average at 4 or more on 8 cores.
static void BM_StatisticsPage(benchmark::State& state) {
    Statistics_DrawsFolder& f = Statistics_Folder();
    const Statistics_Page& page = Statistics_Pages[state.range(0)];
    int rows = 0;
    for (auto _ : state) {
        state.PauseTiming();
        f.OpenRange();
        state.ResumeTiming();
        page.build(f.source);
        rows = f.table.RecordCount();
        f.table.Close();
    }
    if (rows < 49) state.SkipWithError("the table was not filled");
    state.SetLabel(page.caption);
    state.counters["rows"] = rows;
}
BENCHMARK(BM_StatisticsPage)->DenseRange(0, 10)->Unit(benchmark::kMillisecond);
