// Data-access speed on ticket tables: every combination of 49 numbers taken 6 (13,983,816 rows of six char(4)
// fields) appended through the dataset, and a jump to row 10,000,000 of that table; and a Locate, with and without
// case, that reads every row of a table of 100,000 names.
#include "BenchGameFolder.h"
#include "platform/db/DBTables.h"
#include "platform/rtl/AppPaths.h"
#include "platform/rtl/Files.h"
#include "tests/support/TestSupport.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr int Db_Combinations = 13983816;

// One folder, alias and database for every benchmark of this file.
struct Db_TicketFolder : bench_support::GameDatabaseFolder {
    Db_TicketFolder() : GameDatabaseFolder("benchTables") {}
    void Exec(const std::string& sql) {
        db::TQuery q;
        q.DatabaseName = "benchTables";
        q.SQL().Add(sql);
        q.ExecSQL();
    }
    bool loaded = false;
    bool namesMade = false;
};

Db_TicketFolder& Db_Folder() {
    static Db_TicketFolder folder;
    return folder;
}

// The resident memory of this process now, in MB.
double Db_ResidentMB() {
    long pages = 0, resident = 0;
    if (std::FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return static_cast<double>(resident) * static_cast<double>(::sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// Resident memory at every millionth row of a load: flat when appends keep no per-row state.
struct Db_MemoryTrace {
    double atFirstMillion = 0, highest = 0;
    void Sample(int64_t rows) {
        double mb = Db_ResidentMB();
        if (rows == 1000000) atFirstMillion = mb;
        highest = std::max(highest, mb);
    }
};

// Appends all combinations of 49 taken 6, in order, as an import does: Append, six field texts, Post.
void Db_LoadAllCombinations(db::TQuery& q, Db_MemoryTrace* trace = nullptr) {
    std::array<std::string, 50> texts;
    for (int v = 1; v <= 49; ++v) texts[static_cast<size_t>(v)] = (v < 10 ? "0" : "") + std::to_string(v);
    std::array<db::TField*, 6> fields{};
    for (int i = 0; i < 6; ++i) fields[static_cast<size_t>(i)] = q.Fields(i);
    int c[6] = {1, 2, 3, 4, 5, 6};
    for (int64_t rows = 1;; ++rows) {
        if (trace && rows % 1000000 == 0) trace->Sample(rows);
        q.Append();
        for (int i = 0; i < 6; ++i) fields[static_cast<size_t>(i)]->SetAsString(texts[static_cast<size_t>(c[i])]);
        int k = 5;
        while (k >= 0 && c[k] == 49 - 5 + k) --k;
        if (k < 0) break;
        ++c[k];
        for (int j = k + 1; j < 6; ++j) c[j] = c[j - 1] + 1;
    }
    q.Post();
}

// Drops and creates the table, then loads it; only the load counts when Pause and Resume are given.
void Db_LoadTable(Db_TicketFolder& f, const std::function<void()>& pause = {}, const std::function<void()>& resume = {},
                  Db_MemoryTrace* trace = nullptr) {
    if (pause) pause();
    if (rtl::FileExists(f.dir / "Game/CustomTickets.db")) f.Exec("drop table CustomTickets");
    f.Exec("Create table CustomTickets (PK1 char(4),PK2 char(4),PK3 char(4),PK4 char(4),PK5 char(4),PK6 char(4))");
    db::TQuery q;
    q.DatabaseName = "benchTables";
    q.RequestLive = true;
    q.SQL().Add("Select * from CustomTickets");
    if (resume) resume();
    q.Open();
    Db_LoadAllCombinations(q, trace);
    q.Close();
    f.loaded = true;
}

constexpr int Db_NameRows = 100000;

// The table Players of Db_NameRows names, "Player 000001" to "Player 100000", made once.
void Db_MakeNames(Db_TicketFolder& f) {
    if (f.namesMade) return;
    f.Exec("Create table Players (Name char(20))");
    db::TQuery q;
    q.DatabaseName = "benchTables";
    q.RequestLive = true;
    q.SQL().Add("Select * from Players");
    q.Open();
    db::TField* name = q.Fields(0);
    for (int row = 1; row <= Db_NameRows; ++row) {
        const std::string number = std::to_string(row);
        q.Append();
        name->SetAsString("Player " + std::string(6 - number.size(), '0') + number);
    }
    q.Post();
    q.Close();
    f.namesMade = true;
}

long Db_MaxRssMB() {
    rusage u{};
    ::getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss / 1024;
}

} // namespace

static void BM_TableBulkLoad(benchmark::State& state) {
    Db_TicketFolder& f = Db_Folder();
    long rssBefore = Db_MaxRssMB();
    Db_MemoryTrace trace;
    for (auto _ : state)
        Db_LoadTable(
            f, [&] { state.PauseTiming(); }, [&] { state.ResumeTiming(); }, &trace);
    state.counters["rows"] = Db_Combinations;
    state.counters["rss_MB_at_1M_rows"] = trace.atFirstMillion;
    state.counters["rss_MB_highest_to_13M_rows"] = trace.highest;
    state.counters["maxrss_MB_before"] = static_cast<double>(rssBefore);
    state.counters["maxrss_MB_after"] = static_cast<double>(Db_MaxRssMB());
}
BENCHMARK(BM_TableBulkLoad)->Unit(benchmark::kMillisecond)->Iterations(1);

static void BM_TableSeek(benchmark::State& state) {
    Db_TicketFolder& f = Db_Folder();
    if (!f.loaded) Db_LoadTable(f);
    db::TQuery q;
    q.DatabaseName = "benchTables";
    q.SQL().Add("Select * from CustomTickets");
    std::string last;
    for (auto _ : state) {
        q.Open();
        if (q.RecordCount() != Db_Combinations) state.SkipWithError("wrong row count");
        q.SetRecNo(10000000);
        last = q.Fields(5)->AsString();
        q.Close();
    }
    benchmark::DoNotOptimize(last);
}
BENCHMARK(BM_TableSeek)->Unit(benchmark::kMicrosecond);

// The last name, found by a Locate that reads every row before it: as typed (0) or in capitals, ignoring case (1).
static void BM_TableLocate(benchmark::State& state) {
    Db_TicketFolder& f = Db_Folder();
    Db_MakeNames(f);
    const bool ignoreCase = state.range(0) != 0;
    db::TQuery q;
    q.DatabaseName = "benchTables";
    q.SQL().Add("Select * from Players");
    q.Open();
    const std::vector<std::string> key{ignoreCase ? "PLAYER 100000" : "Player 100000"};
    for (auto _ : state) {
        q.First();
        if (!q.Locate("Name", key, ignoreCase ? db::loCaseInsensitive : 0u))
            state.SkipWithError("the last name is missed");
    }
    if (q.RecNo() != Db_NameRows) state.SkipWithError("a wrong name found");
    state.counters["rows"] = Db_NameRows;
}
BENCHMARK(BM_TableLocate)->ArgName("ignoreCase")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
