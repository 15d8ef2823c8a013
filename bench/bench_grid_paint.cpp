// Painting the data grid: a whole 1024 x 768 grid window of a ticket table (20,000 tickets of six numbers) in the
// program's settings and its real fonts, every cell invalid, repainted at once.
#include "BenchGameFolder.h"
#include "BenchSupport.h"

#include "grid/DBGridEh.h"
#include "platform/db/DBTables.h"
#include "platform/vcl/Forms.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

constexpr int GridPaint_PaintTickets = 20000;

// The folder is the base class, so it exists before the query opens and outlasts it at
// destruction.
struct GridPaint_Bench : bench_support::GameDatabaseFolder {
    GridPaint_Bench() : GameDatabaseFolder("benchGridPaint") {
        bench_support::WindowLayer();
        db::TQuery create;
        create.DatabaseName = "benchGridPaint";
        create.SQL().Add("create table Tickets (PK1 char(4), PK2 char(4), PK3 char(4), PK4 char(4), PK5 char(4), "
                         "PK6 char(4))");
        create.ExecSQL();
        query.DatabaseName = "benchGridPaint";
        query.RequestLive = true;
        query.SQL().Add("select * from Tickets");
        query.Open();
        for (int i = 0; i < GridPaint_PaintTickets; ++i) {
            query.Append();
            for (int f = 0; f < 6; ++f) {
                // Runs from 1 to 49 and is padded to two digits: row 7, field 0 gives 49 % 49 + 1
                // = 1, stored as "01"; row 10, field 2 gives 80 % 49 + 1 = 32.
                const int n = (i * 7 + f * 5) % 49 + 1;
                query.Fields(f)->SetAsString(n < 10 ? "0" + std::to_string(n) : std::to_string(n));
            }
            query.Post();
        }
        query.First();
        source.SetDataSet(&query);
        form = vcl::New<vcl::TForm>(nullptr);
        // Larger than the grid by 16 and 32 pixels, leaving room for the grid's whole area inside
        // the form.
        form->SetBounds(0, 0, 1040, 800);
        grid = new TDBGridEh(form);
        grid->SetParent(form);
        grid->SetBounds(0, 0, 1024, 768);
        grid->SetColor(14286847);
        // Replaces the whole option set instead of adding to the defaults, so what is painted
        // depends on this list alone.
        grid->SetOptions({dgEditing, dgTitles, dgIndicator, dgColumnResize, dgColLines, dgRowLines, dgTabs,
                          dgConfirmDelete, dgCancelOnExit, dgMultiSelect});
        grid->SetOptionsEh({dghFixed3D, dghHighlightFocus, dghClearSelection});
        grid->Font()->SetName("MS Sans Serif");
        grid->TitleFont()->SetName("MS Sans Serif");
        grid->TitleFont()->SetStyle({vcl::fsBold});
        grid->SetFrozenCols(1);
        grid->SetDataSource(&source);
        // Showing the form and pumping its messages gets the window creation and first paint done
        // before timing starts; a hidden grid would have nothing to repaint.
        form->Show();
        bench_support::WindowLayer().pump();
    }
    // The form owns the grid and frees it too. This runs before the members are destroyed, so the
    // source and query are still there while the grid goes.
    ~GridPaint_Bench() { vcl::Free(form); }
    db::TQuery query;
    db::TDataSource source;
    vcl::TForm* form = nullptr;
    TDBGridEh* grid = nullptr;
};

// Built on the first call and reused afterwards, which keeps the 20,000 appends out of repeated
// runs.
GridPaint_Bench& GridPaint_Table() {
    static GridPaint_Bench table;
    return table;
}

void BM_GridPaint_1024x768(benchmark::State& state) {
    GridPaint_Bench& t = GridPaint_Table();
    for (auto _ : state) {
        // Invalidate only marks the window; Update paints it before returning. Without Update,
        // successive invalidations would merge and the loop would time no painting.
        t.grid->Invalidate();
        t.grid->Update();
    }
    state.counters["rows"] = t.grid->RowCount();
    state.counters["cols"] = t.grid->ColCount();
}
BENCHMARK(BM_GridPaint_1024x768)->Unit(benchmark::kMillisecond);

} // namespace
