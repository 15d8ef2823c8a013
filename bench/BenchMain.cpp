// The benchmark program's entry point: the run's folder of temporary files around Google Benchmark's own main.
//
// Every temporary folder the benchmarks make (testing_support::TempDir, which honours TMPDIR) lies in
// <temp>/morvenna-bench-<pid>. The folder goes when the run ends, also after a benchmark's fixture threw out of a
// run (std::terminate); a run killed outright leaves it behind, and the next run removes every such folder whose
// process is gone. Fixtures of all 49/6 combinations write hundreds of megabytes, so nothing may stay behind.
#include "bench/BenchSupport.h"
#include "shell/Morvenna.h"
#include "shell/U_DaModal.h"
#include "shell/U_FrmMain.h"
#include "shell/U_nuEdit.h"
#include "statistics/U_Child.h"

#include <benchmark/benchmark.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <functional>
#include <string>
#include <sys/types.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr const char* BenchMain_BenchFolderPrefix = "morvenna-bench-";

fs::path& BenchMain_BenchRunFolder() {
    static fs::path folder;
    return folder;
}

void BenchMain_RemoveRunFolder() {
    std::error_code ec;
    if (!BenchMain_BenchRunFolder().empty()) fs::remove_all(BenchMain_BenchRunFolder(), ec);
}

// What ended the run: a fixture's error would otherwise abort it without a word.
void BenchMain_ReportUncaught() {
    const std::exception_ptr error = std::current_exception();
    if (!error) return;
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "The benchmark run ends on an error: %s\n", e.what());
    } catch (...) {
        std::fprintf(stderr, "The benchmark run ends on an error of an unknown kind\n");
    }
}

// The folders of earlier runs whose process no longer exists.
void BenchMain_RemoveStaleFolders(const fs::path& temp) {
    std::error_code ec;
    for (const fs::directory_entry& entry : fs::directory_iterator(temp, ec)) {
        const std::string name = entry.path().filename().string();
        if (!name.starts_with(BenchMain_BenchFolderPrefix)) continue;
        char* end = nullptr;
        const long pid =
            std::strtol(name.c_str() + std::char_traits<char>::length(BenchMain_BenchFolderPrefix), &end, 10);
        if (pid <= 0 || *end != '\0') continue;
        if (::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH) continue;
        std::error_code removeError;
        fs::remove_all(entry.path(), removeError);
    }
}

} // namespace

namespace bench_support {

wm::testing::HeadlessApp& WindowLayer() {
    // Never shut down: at exit the layer's own function-local state (its input queue) may be destroyed before a
    // static application would shut the layer down, and the shutdown would then free that state a second time.
    static wm::testing::HeadlessApp* const app = new wm::testing::HeadlessApp;
    return *app;
}

bool SmallRun() {
    const char* small = std::getenv("MORVENNA_BENCH_SMALL");
    return small && *small && std::string(small) != "0";
}

struct SavedProgramHooks::Hooks {
    TChildWindow Statistics = StatisticsWindow, Tickets = TicketWindow, Editor = DrawingsEditor;
    std::function<void()> MakeGraph = MakeGraphWindow, GameSelection = ShowGameSelection;
    std::function<void(int)> SizeGraph = SizeGraphWindow, CatalogueLine = ShowCatalogueLine;
    std::function<void(vcl::TWinControl*, bool, int)> Export = GridExport;
    std::function<void(vcl::TWinControl*)> Copy = GridCopy;
    std::function<void(TDBGridEh*, int, const std::string&)> DrawsGraph = ShowDrawsGraph;
    std::function<void(const TGraphTotal&)> GraphWindow = ShowGraphWindow;
};

SavedProgramHooks::SavedProgramHooks() : hooks_(std::make_unique<Hooks>()) {}

SavedProgramHooks::~SavedProgramHooks() {
    StatisticsWindow = hooks_->Statistics;
    TicketWindow = hooks_->Tickets;
    DrawingsEditor = hooks_->Editor;
    MakeGraphWindow = hooks_->MakeGraph;
    ShowGameSelection = hooks_->GameSelection;
    SizeGraphWindow = hooks_->SizeGraph;
    ShowCatalogueLine = hooks_->CatalogueLine;
    GridExport = hooks_->Export;
    GridCopy = hooks_->Copy;
    ShowDrawsGraph = hooks_->DrawsGraph;
    ShowGraphWindow = hooks_->GraphWindow;
}

ProgramSlot& TheProgramSlot() {
    static ProgramSlot slot;
    return slot;
}

} // namespace bench_support

int main(int argc, char** argv) {
    const fs::path temp = fs::temp_directory_path();
    BenchMain_RemoveStaleFolders(temp);
    BenchMain_BenchRunFolder() = temp / (BenchMain_BenchFolderPrefix + std::to_string(::getpid()));
    std::error_code ec;
    fs::create_directories(BenchMain_BenchRunFolder(), ec);
    if (ec) {
        std::fprintf(stderr, "Cannot create the folder %s: %s\n", BenchMain_BenchRunFolder().c_str(),
                     ec.message().c_str());
        return 1;
    }
    ::setenv("TMPDIR", BenchMain_BenchRunFolder().c_str(), 1);
    // Registered before any benchmark's static fixture is made, so it runs after they are destroyed.
    std::atexit(BenchMain_RemoveRunFolder);
    std::set_terminate([] {
        BenchMain_ReportUncaught();
        BenchMain_RemoveRunFolder();
        std::abort();
    });

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    // The last program goes while everything it was made on still stands: at exit the statics made after its
    // slot (the framework's screen, caches) would be destroyed before it.
    bench_support::TheProgramSlot().program.reset();
    benchmark::Shutdown();
    return 0;
}
