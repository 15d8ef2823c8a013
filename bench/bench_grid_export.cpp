// The grid's exports on ticket tables: a million rows as tab text, 65,535 rows as a spreadsheet (as many records as a
// worksheet holds under its title row), and a selection of 100,000 rows copied to the clipboard in every format.
#include "BenchGameFolder.h"
#include "BenchSupport.h"

#include "grid/DBGridEhImpExp.h"
#include "platform/db/DBTables.h"
#include "platform/vcl/Clipbrd.h"
#include "platform/wm/Clipboard.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

// Counts what is written and keeps nothing: the export's own cost, not the disk's.
class ExportBench_NullStream : public rtl::TStream {
public:
    // Returns zero bytes, which a reader takes as the end of the stream, since nothing written is
    // kept.
    int64_t Read(void*, int64_t) override { return 0; }
    // Reports the full Count as written, because a smaller answer would look like a failed or
    // partial write to the exporter.
    int64_t Write(const void*, int64_t Count) override {
        size_ += Count;
        return Count;
    }
    // Answers a position without moving one. Seek(0, soEnd) gives the size so far; the other
    // origins give that same size and ignore Offset. After 10 bytes, a seek to the beginning still
    // answers 10, and bytes rewritten after a seek back are added to the count again.
    int64_t Seek(int64_t Offset, rtl::TSeekOrigin Origin) override {
        return Origin == rtl::TSeekOrigin::soEnd ? size_ + Offset : size_;
    }
    int64_t size_ = 0;
};

// A ticket table of Rows rows of six two-digit numbers, shown by a grid with titles.
struct ExportBench_Table {
    // Fills the table through a live query first and connects the grid last, so no grid follows
    // the appends. The table name goes into the SQL as it is, so each table sharing a folder needs
    // its own name.
    ExportBench_Table(bench_support::GameDatabaseFolder& folder, const std::string& table, int Rows) {
        bench_support::WindowLayer();
        db::TQuery create;
        create.DatabaseName = folder.database.DatabaseName;
        create.SQL().Add("create table " + table +
                         " (PK1 char(2), PK2 char(2), PK3 char(2), PK4 char(2), PK5 char(2), PK6 char(2))");
        create.ExecSQL();
        query.DatabaseName = folder.database.DatabaseName;
        query.RequestLive = true;
        query.SQL().Add("select * from " + table);
        query.Open();
        for (int i = 0; i < Rows; ++i) {
            query.Append();
            // Gives 1 to 49, which fits char(2). The integer division makes column f step once
            // every f + 1 rows: row 100 starts with 3, 3, 36.
            for (int f = 0; f < 6; ++f) query.Fields(f)->SetAsString(std::to_string((i / (f + 1) + f) % 49 + 1));
            query.Post();
        }
        query.First();
        source.SetDataSet(&query);
        grid = std::make_unique<TDBGridEh>(nullptr);
        grid->SetOptions(grid->Options() + dgMultiSelect + dgTitles);
        grid->SetDataSource(&source);
    }
    // Members are destroyed in reverse order, so the grid goes before its source, and the source
    // before the query.
    db::TQuery query;
    db::TDataSource source;
    std::unique_ptr<TDBGridEh> grid;
};

// Each benchmark calls this while building its static table, so the folder is finished first and
// therefore destroyed after the tables that use it.
bench_support::GameDatabaseFolder& ExportBench_Folder() {
    static bench_support::GameDatabaseFolder folder("benchExport");
    return folder;
}

void BM_ExportText_1M(benchmark::State& state) {
    // Static, because the library may call this function several times while it settles the
    // iteration count; the million appends then happen once, outside the timed loop.
    static ExportBench_Table table(ExportBench_Folder(), "Million", 1000000);
    int64_t bytes = 0;
    for (auto _ : state) {
        // A fresh stream each time starts the count at zero, so bytes ends as the size of one
        // export, not a sum.
        ExportBench_NullStream out;
        WriteDBGridEhToExportStream(ExportClassOf<TDBGridEhExportAsText>(), table.grid.get(), out, true);
        bytes = out.size_;
    }
    state.counters["rows"] = 1000000;
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_ExportText_1M)->Unit(benchmark::kMillisecond);

void BM_ExportXls_65k(benchmark::State& state) {
    static ExportBench_Table table(ExportBench_Folder(), "Sheet", 65535);
    int64_t bytes = 0;
    for (auto _ : state) {
        ExportBench_NullStream out;
        WriteDBGridEhToExportStream(ExportClassOf<TDBGridEhExportAsXLS>(), table.grid.get(), out, true);
        bytes = out.size_;
    }
    state.counters["rows"] = 65535;
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_ExportXls_65k)->Unit(benchmark::kMillisecond);

void BM_CopySelection_100k(benchmark::State& state) {
    static ExportBench_Table table(ExportBench_Folder(), "Selection", 100000);
    // Selected before the loop, so only the copying is timed. On a wrong count the loop body is
    // skipped, but the code after it still runs.
    table.grid->SelectedRows()->SelectAll();
    if (table.grid->SelectedRows()->Count() != 100000) state.SkipWithError("not every row was selected");
    for (auto _ : state) {
        DBGridEh_DoCopyAction(table.grid.get(), false);
        // The copy returns nothing to hold on to, so this makes the compiler treat its memory
        // writes as observed.
        benchmark::ClobberMemory();
    }
    state.counters["rows"] = 100000;
    vcl::TClipboard* clipboard = vcl::Clipboard();
    // Opened once around the three reads, after timing has ended; the sizes are those of the last
    // copy.
    clipboard->Open();
    for (auto [name, format] :
         {std::pair{"text_bytes", wm::CF_TEXT}, std::pair{"rtf_bytes", DBGridEh_RtfClipboardFormat()},
          std::pair{"vcldbif_bytes", CF_VCLDBIF}})
        state.counters[name] = static_cast<double>(rtl::GlobalSize(clipboard->GetAsHandle(format)));
    clipboard->Close();
}
BENCHMARK(BM_CopySelection_100k)->Unit(benchmark::kMillisecond);

} // namespace
