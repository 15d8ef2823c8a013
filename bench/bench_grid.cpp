// The data grid's model: selecting the 100,000 rows of a ticket table one by one into the grid's bookmark list (what
// Shift+Ctrl+End or a select-all of the list does), with the dataset's controls disabled as the list does it.
#include "BenchGameFolder.h"
#include "BenchSupport.h"

#include "grid/DBGridEh.h"
#include "platform/db/DBTables.h"
#include "platform/rtl/AppPaths.h"
#include "platform/rtl/Files.h"
#include "tests/support/TestSupport.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

constexpr int kSelectRows = 100000;

// A ticket table of 100,000 rows of six char(4) fields in a folder of its own, shown by a grid.
struct GridBenchTable : bench_support::GameDatabaseFolder {
    GridBenchTable() : GameDatabaseFolder("benchGrid") {
        bench_support::WindowLayer();
        db::TQuery create;
        create.DatabaseName = "benchGrid";
        create.SQL().Add("create table Tickets (PK1 char(4), PK2 char(4), PK3 char(4), PK4 char(4), PK5 char(4), "
                         "PK6 char(4))");
        create.ExecSQL();
        query.DatabaseName = "benchGrid";
        query.RequestLive = true;
        query.SQL().Add("select * from Tickets");
        query.Open();
        for (int i = 0; i < kSelectRows; ++i) {
            query.Append();
            for (int f = 0; f < 6; ++f) query.Fields(f)->SetAsString(std::to_string((i + f) % 49 + 1));
            query.Post();
        }
        query.First();
        source.SetDataSet(&query);
        grid = std::make_unique<TDBGridEh>(nullptr);
        grid->SetOptions(grid->Options() + dgMultiSelect);
        grid->SetDataSource(&source);
    }
    db::TQuery query;
    db::TDataSource source;
    std::unique_ptr<TDBGridEh> grid;
};

GridBenchTable& Grid_Table() {
    static GridBenchTable table;
    return table;
}

void BM_BookmarkListSelect_100k(benchmark::State& state) {
    GridBenchTable& t = Grid_Table();
    for (auto _ : state) {
        state.PauseTiming();
        t.grid->SelectedRows()->Clear();
        state.ResumeTiming();
        t.grid->SelectedRows()->SelectAll();
        benchmark::DoNotOptimize(t.grid->SelectedRows()->Count());
    }
    if (t.grid->SelectedRows()->Count() != kSelectRows) state.SkipWithError("not every row was selected");
    state.counters["rows"] = kSelectRows;
}
BENCHMARK(BM_BookmarkListSelect_100k)->Unit(benchmark::kMillisecond);

} // namespace
