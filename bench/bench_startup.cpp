// Start-up against a huge alias configuration: an "aliases.ini" of 100,000 sections (a user's or a broken tool's
// junk beside the program's own aliases) read as the start-up reads it, then saved back. Goal: well under a second.
#include "platform/db/DBTables.h"
#include "platform/rtl/AppPaths.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/Files.h"
#include "tests/support/TestSupport.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

constexpr int StartupAliases_AliasSections = 100000;

std::string StartupAliases_LargeAliasesText() {
    std::string text = "[a_txtData]\r\nTYPE=PARADOX\r\nPATH=/tmp\r\n\r\n";
    for (int i = 0; i < StartupAliases_AliasSections - 1; ++i)
        text += "[junk" + std::to_string(i) + "]\r\nTYPE=PARADOX\r\nPATH=/tmp/junk" + std::to_string(i) + "\r\n\r\n";
    return text;
}

// The aliases the session knows now, to be made again after the benchmark has moved the application folder away
// and back (other benchmarks add aliases they never save).
struct StartupAliases_Snapshot {
    struct Entry {
        std::string name, path, driver;
    };
    std::vector<Entry> entries;
    StartupAliases_Snapshot() {
        rtl::TStringList names, params;
        db::Session().GetAliasNames(names);
        for (int i = 0; i < names.Count(); ++i) {
            db::Session().GetAliasParams(names.Get(i), params);
            entries.push_back({names.Get(i), params.Values("PATH"), db::Session().GetAliasDriverName(names.Get(i))});
        }
    }
    void Restore() const {
        for (const Entry& e : entries)
            if (!db::Session().IsAlias(e.name)) db::Session().AddStandardAlias(e.name, e.path, e.driver);
    }
};

} // namespace

static void BM_StartupLargeAliases(benchmark::State& state) {
    const std::string before = rtl::ApplicationDir();
    const StartupAliases_Snapshot snapshot;
    testing_support::TempDir large, empty;
    rtl::WriteWholeFile(large / "aliases.ini", StartupAliases_LargeAliasesText());
    for (auto _ : state) {
        rtl::SetApplicationDir(empty.Path());
        benchmark::DoNotOptimize(db::Session().IsAlias("a_txtData"));
        rtl::SetApplicationDir(large.Path());
        if (!db::Session().IsAlias("a_txtData")) state.SkipWithError("the alias configuration was not read");
        db::Session().SaveConfigFile();
    }
    rtl::TStringList names;
    db::Session().GetAliasNames(names);
    state.counters["aliases"] = names.Count();
    state.counters["bytes"] = static_cast<double>(rtl::FileSize(large / "aliases.ini"));
    rtl::SetApplicationDir(before);
    snapshot.Restore();
}
BENCHMARK(BM_StartupLargeAliases)->Unit(benchmark::kMillisecond)->Iterations(3);
