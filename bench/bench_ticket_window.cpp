// The Generate button of the ticket window at full size: every combination of 49 numbers taken 6 written (13,983,816
// lines), imported into the page's ticket table with the gauge following, and the first page of it shown by the
// page's grid, as the button does it (unbinding and binding the grid around the import).
#include "BenchGameFolder.h"
#include "BenchSupport.h"
#include "grid/DBGridEh.h"
#include "platform/db/DBTables.h"
#include "platform/gauge/Gauge.h"
#include "platform/vcl/Forms.h"
#include "platform/wm/Paint.h"
#include "tickets/Combinations.h"
#include "tickets/TicketFiles.h"
#include "tickets/U_NumberLabels.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

class TicketWindow_TBenchTicketForm : public vcl::TForm {
    VCL_CLASS(TicketWindow_TBenchTicketForm, vcl::TForm)
public:
    using vcl::TForm::TForm;
};

// The Generate page's part of the work: its ticket query, data source, grid and gauge on a form of the window's size.
struct TicketWindow_Bench : bench_support::GameDatabaseFolder {
    TicketWindow_Bench() : GameDatabaseFolder("benchTicketWindow") {
        bench_support::WindowLayer();
        rtl::TStringList picks;
        for (int p = 1; p <= 49; ++p) picks.Add(rtl::Format("%.2d", p));
        FillNumberLabels(picks, 49);
        query.DatabaseName = "benchTicketWindow";
        query.RequestLive = true;
        source.SetDataSet(&query);
        form.reset(new TicketWindow_TBenchTicketForm(nullptr));
        form->SetBounds(0, 0, 800, 510);
        grid = new TDBGridEh(form.get());
        grid->SetParent(form.get());
        grid->SetBounds(8, 65, 251, 293);
        grid->SetOptions(grid->Options() + dgMultiSelect);
        gauge = new gauge::TCGauge(form.get());
        gauge->SetParent(form.get());
        gauge->SetBounds(0, 478, 800, 16);
        form->Show();
    }
    std::string File() const { return dir / "Game/Custom_Tickets.Txt"; }
    db::TQuery query;
    db::TDataSource source;
    vcl::TObjectPtr<TicketWindow_TBenchTicketForm> form;
    TDBGridEh* grid = nullptr;
    gauge::TCGauge* gauge = nullptr;
};

} // namespace

static void BM_GenerateAllAndShow_49_6(benchmark::State& state) {
    static TicketWindow_Bench b;
    for (auto _ : state) {
        b.query.Close();
        WriteAllCombinations(NumberLabels, b.File(), 49, 6, b.gauge);
        b.grid->SetDataSource(nullptr);
        ImportTicketFile(b.gauge, b.File(), b.query, "CustomTickets", 6);
        b.grid->SetDataSource(&b.source);
        b.query.Close();
        b.query.Open();
        wm::UpdateWindow(b.form->Handle());
        benchmark::DoNotOptimize(b.query.RecordCount());
    }
    if (b.query.RecordCount() != 13983816) state.SkipWithError("not every ticket was imported");
    state.counters["tickets"] = static_cast<double>(b.query.RecordCount());
}
BENCHMARK(BM_GenerateAllAndShow_49_6)->Unit(benchmark::kMillisecond)->Iterations(2);
