// Ticket files at full size: every combination of 49 numbers taken 6 (13,983,816 lines, 307,643,952 bytes) written,
// imported into its ticket table through the dataset, and checked against one drawing.
#include "BenchGameFolder.h"
#include "platform/db/DBTables.h"
#include "platform/rtl/AppPaths.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/Files.h"
#include "tests/support/TestSupport.h"
#include "tickets/Combinations.h"
#include "tickets/TicketBlocks.h"
#include "tickets/TicketFiles.h"
#include "tickets/U_NumberLabels.h"
#include "tickets/WinningsCheck.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

// One game folder with the ticket database for every benchmark of this file, and the file of all combinations.
struct Tickets_GameFolder : bench_support::GameDatabaseFolder {
    Tickets_GameFolder() : GameDatabaseFolder("benchTickets") {
        rtl::TStringList picks;
        for (int p = 1; p <= 49; ++p) picks.Add(rtl::Format("%.2d", p));
        FillNumberLabels(picks, 49);
    }
    std::string Game(const std::string& name) const { return dir / ("Game/" + name); }
    // The file of all combinations, written once.
    const std::string& AllCombinations() {
        if (!written) WriteAllCombinations(NumberLabels, Game("Custom_Tickets.Txt"), 49, 6);
        written = true;
        return allCombinations;
    }
    std::string allCombinations = Game("Custom_Tickets.Txt");
    bool written = false;
};

Tickets_GameFolder& Tickets_Folder() {
    static Tickets_GameFolder folder;
    return folder;
}

} // namespace

static void BM_WriteAllCombinations_49_6(benchmark::State& state) {
    Tickets_GameFolder& f = Tickets_Folder();
    for (auto _ : state) WriteAllCombinations(NumberLabels, f.Game("Custom_Tickets.Txt"), 49, 6);
    f.written = true;
    state.counters["bytes"] = static_cast<double>(rtl::FileSize(f.Game("Custom_Tickets.Txt")));
}
BENCHMARK(BM_WriteAllCombinations_49_6)->Unit(benchmark::kMillisecond)->Iterations(3);

static void BM_ImportTicketFile_49_6(benchmark::State& state) {
    Tickets_GameFolder& f = Tickets_Folder();
    const std::string& file = f.AllCombinations();
    db::TQuery query;
    query.DatabaseName = "benchTickets";
    query.RequestLive = true;
    for (auto _ : state) {
        ImportTicketFile(nullptr, file, query, "CustomTickets", 6);
        query.Close(); // the rows reach the table file
    }
    query.Open();
    state.counters["rows"] = query.RecordCount();
}
BENCHMARK(BM_ImportTicketFile_49_6)->Unit(benchmark::kMillisecond)->Iterations(2);

// The check of every combination against one drawing, minimum 3 matches: the scratch copy of the file, the reading
// and the passed lines written to "temp.txt" (target: under 0.2 s on this 8-core machine).
static void BM_WinningsCheck_49_6(benchmark::State& state) {
    Tickets_GameFolder& f = Tickets_Folder();
    CopyTicketFile(f.AllCombinations(), f.Game(CheckWinningsFile));
    TWinningDrawing drawing;
    drawing.Date = "7/4/2005";
    drawing.Main = {3, 12, 17, 28, 33, 45};
    TWinningsCheckResult result;
    const int threads = static_cast<int>(state.range(0));
    for (auto _ : state) result = RunWinningsCheck(f.Game(""), drawing, 3, 6, 0, nullptr, threads);
    state.counters["tickets"] = static_cast<double>(result.Tickets);
    state.counters["passed"] = static_cast<double>(result.Passed);
    state.counters["threads"] = TicketThreads(threads);
}
// The argument is the count of threads that check (0: one a core).
BENCHMARK(BM_WinningsCheck_49_6)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(3);
