// Data-access speed on ticket tables: every combination of 49 numbers taken 6 (13,983,816 rows of six char(4)
// fields) appended through the dataset, and a jump to row 10,000,000 of that table.
#include "platform/db/DBTables.h"
#include "platform/rtl/AppPaths.h"
#include "platform/rtl/Files.h"
#include "tests/support/TestSupport.h"

#include <benchmark/benchmark.h>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <sys/resource.h>

namespace {

constexpr int kCombinations = 13983816;

// One folder, alias and database for every benchmark of this file.
struct TicketFolder {
    TicketFolder() {
        rtl::SetApplicationDir(dir.Path());
        rtl::CreateDir(dir / "Game");
        if (!db::Session().IsAlias("a_txtData")) db::Session().AddStandardAlias("a_txtData", dir / "Game", "PARADOX");
        database.DatabaseName = "txtData";
        database.AliasName = "a_txtData";
    }
    void Exec(const std::string& sql) {
        db::TQuery q;
        q.DatabaseName = "txtData";
        q.SQL().Add(sql);
        q.ExecSQL();
    }
    testing_support::TempDir dir;
    db::TDatabase database;
    bool loaded = false;
};

TicketFolder& Folder() {
    static TicketFolder folder;
    return folder;
}

// Appends all combinations of 49 taken 6, in order, as an import does: Append, six field texts, Post.
void LoadAllCombinations(db::TQuery& q) {
    std::array<std::string, 50> texts;
    for (int v = 1; v <= 49; ++v) texts[static_cast<size_t>(v)] = (v < 10 ? "0" : "") + std::to_string(v);
    std::array<db::TField*, 6> fields{};
    for (int i = 0; i < 6; ++i) fields[static_cast<size_t>(i)] = q.Fields(i);
    int c[6] = {1, 2, 3, 4, 5, 6};
    for (;;) {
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
void LoadTable(TicketFolder& f, const std::function<void()>& pause = {}, const std::function<void()>& resume = {}) {
    if (pause) pause();
    if (rtl::FileExists(f.dir / "Game/CustomTickets.db")) f.Exec("drop table CustomTickets");
    f.Exec("Create table CustomTickets (PK1 char(4),PK2 char(4),PK3 char(4),PK4 char(4),PK5 char(4),PK6 char(4))");
    db::TQuery q;
    q.DatabaseName = "txtData";
    q.RequestLive = true;
    q.SQL().Add("Select * from CustomTickets");
    if (resume) resume();
    q.Open();
    LoadAllCombinations(q);
    q.Close();
    f.loaded = true;
}

long MaxRssMB() {
    rusage u{};
    ::getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss / 1024;
}

} // namespace

static void BM_TableBulkLoad(benchmark::State& state) {
    TicketFolder& f = Folder();
    long rssBefore = MaxRssMB();
    for (auto _ : state)
        LoadTable(
            f, [&] { state.PauseTiming(); }, [&] { state.ResumeTiming(); });
    state.counters["rows"] = kCombinations;
    state.counters["maxrss_MB_before"] = static_cast<double>(rssBefore);
    state.counters["maxrss_MB_after"] = static_cast<double>(MaxRssMB());
}
BENCHMARK(BM_TableBulkLoad)->Unit(benchmark::kMillisecond)->Iterations(1);

static void BM_TableSeek(benchmark::State& state) {
    TicketFolder& f = Folder();
    if (!f.loaded) LoadTable(f);
    db::TQuery q;
    q.DatabaseName = "txtData";
    q.SQL().Add("Select * from CustomTickets");
    std::string last;
    for (auto _ : state) {
        q.Open();
        if (q.RecordCount() != kCombinations) state.SkipWithError("wrong row count");
        q.SetRecNo(10000000);
        last = q.Fields(5)->AsString();
        q.Close();
    }
    benchmark::DoNotOptimize(last);
}
BENCHMARK(BM_TableSeek)->Unit(benchmark::kMicrosecond);
