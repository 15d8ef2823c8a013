// The data grid: selecting the 100,000 rows of a ticket table one by one into the grid's bookmark list (what
// Shift+Ctrl+End or a select-all of the list does), with the dataset's controls disabled as the list does it; and
// paging and jumping with the thumb through a table of all 13,983,816 combinations of 6 of 49.
#include "BenchGameFolder.h"
#include "BenchSupport.h"
#include "tests/grid/GeneratedTicketTable.h"
#include "platform/vcl/Forms.h"
#include "platform/wm/Messages.h"
#include "platform/wm/Queue.h"
#include "platform/wm/ScrollBar.h"

#include "grid/DBGridEh.h"
#include "platform/db/DBTables.h"
#include "platform/rtl/AppPaths.h"
#include "platform/rtl/Files.h"
#include "tests/support/TestSupport.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

constexpr int Grid_SelectRows = 100000;

// A ticket table of 100,000 rows of six char(4) fields in a folder of its own, shown by a grid.
struct Grid_BenchTable : bench_support::GameDatabaseFolder {
    Grid_BenchTable() : GameDatabaseFolder("benchGrid") {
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
        for (int i = 0; i < Grid_SelectRows; ++i) {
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

Grid_BenchTable& Grid_Table() {
    static Grid_BenchTable table;
    return table;
}

void BM_BookmarkListSelect_100k(benchmark::State& state) {
    Grid_BenchTable& t = Grid_Table();
    for (auto _ : state) {
        state.PauseTiming();
        t.grid->SelectedRows()->Clear();
        state.ResumeTiming();
        t.grid->SelectedRows()->SelectAll();
        benchmark::DoNotOptimize(t.grid->SelectedRows()->Count());
    }
    if (t.grid->SelectedRows()->Count() != Grid_SelectRows) state.SkipWithError("not every row was selected");
    state.counters["rows"] = Grid_SelectRows;
}
BENCHMARK(BM_BookmarkListSelect_100k)->Unit(benchmark::kMillisecond);

// A grid of 800 x 600 on a form over the computed table of every combination of 6 of 49.
class Grid_TBenchGridForm : public vcl::TForm {
    VCL_CLASS(Grid_TBenchGridForm, vcl::TForm)
public:
    using vcl::TForm::TForm;
};

struct Grid_AllCombinationsData {
    Grid_AllCombinationsData() {
        bench_support::WindowLayer();
        table.Open();
        source.SetDataSet(&table);
        form.reset(new Grid_TBenchGridForm(nullptr));
        form->SetBounds(0, 0, 840, 660);
        grid = new TDBGridEh(form.get());
        grid->SetParent(form.get());
        grid->SetBounds(0, 0, 800, 600);
        grid->SetDataSource(&source);
        grid->VertScrollBar()->SetVisibleMode(sbAlwaysShowEh);
        grid->HandleNeeded();
        grid->LayoutChanged();
    }
    void VScroll(wm::WORD code, int pos = 0) {
        wm::SendMessage(grid->Handle(), wm::WM_VSCROLL, wm::MAKEWPARAM(code, static_cast<wm::WORD>(pos)), 0);
    }
    gridtest::TGeneratedTicketTable table;
    db::TDataSource source;
    vcl::TObjectPtr<Grid_TBenchGridForm> form;
    TDBGridEh* grid = nullptr;
};

Grid_AllCombinationsData& Grid_AllCombinations() {
    static Grid_AllCombinationsData g;
    return g;
}

// One page down from the scroll bar: the dataset moves, the row buffer follows and the grid updates its rows, current
// row and scroll bar.
void BM_GridPageDown(benchmark::State& state) {
    Grid_AllCombinationsData& g = Grid_AllCombinations();
    g.table.SetRecNo(6000000);
    for (auto _ : state) {
        g.VScroll(wm::SB_PAGEDOWN);
        benchmark::DoNotOptimize(g.grid->Row());
        if (g.table.Eof()) {
            state.PauseTiming();
            g.table.First();
            state.ResumeTiming();
        }
    }
    state.counters["rows"] = static_cast<double>(gridtest::kAllSixOf49);
}
BENCHMARK(BM_GridPageDown)->Unit(benchmark::kMillisecond);

// The thumb let go in the middle of the bar: the dataset jumps to that record number and the grid follows.
void BM_GridThumbToMiddle(benchmark::State& state) {
    Grid_AllCombinationsData& g = Grid_AllCombinations();
    const int middle = static_cast<int>(gridtest::kAllSixOf49 / 2);
    for (auto _ : state) {
        state.PauseTiming();
        g.table.First();
        // Where the user let the thumb go: the bar holds the whole position, the message its low 16 bits.
        wm::SCROLLINFO si{};
        si.fMask = wm::SIF_POS;
        si.nPos = middle;
        wm::SetScrollInfo(g.grid->Handle(), wm::SB_VERT, &si, false);
        state.ResumeTiming();
        g.VScroll(wm::SB_THUMBPOSITION, middle & 0xFFFF);
        benchmark::DoNotOptimize(g.grid->Row());
    }
    if (g.table.RecNo() != middle) state.SkipWithError("the thumb did not reach the middle");
    state.counters["rows"] = static_cast<double>(gridtest::kAllSixOf49);
}
BENCHMARK(BM_GridThumbToMiddle)->Unit(benchmark::kMillisecond);

} // namespace
