// The program's start on the headless back end, as WinMain runs it without the splash's pause: the application
// object, the forms made in their order, the main window shown and its first show done (the current game loaded,
// the drawings editor opened), up to the loop's first idle time. BM_ProgramStart is a start after the first (the
// installation's aliases and the game folder's files are there); BM_ProgramFirstStart is the very first one, which
// writes them. Goal: < 200 ms. BM_ProgramFirstStartWithScratchListHeld is the very first start while another process
// holds the lock of the installation's list of scratch files (one stopped while it held it). Goal: < 1.5 s, the
// list's wait of a second paid once, not once for each file the start writes.
#include "app/ProgramWindows.h"
#include "bench/BenchSupport.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/UserMessage.h"
#include "platform/vcl/Forms.h"
#include "shell/CurrentGame.h"
#include "shell/Morvenna.h"
#include "shell/U_FrmMain.h"
#include "tests/support/TestSupport.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <string>

namespace {

// A fresh installation of the shipped program (the demonstration game current), with the program's windows
// registered as its entry point does.
struct ProgramStart_Installation {
    // Made first, gone last: the hooks this program fills go back to what the benchmark before left.
    bench_support::SavedProgramHooks hooks;

    ProgramStart_Installation() { app::RegisterProgramWindows(); }

    // The installation as before the very first start: no aliases, no files a start writes.
    void ForgetStarts() const {
        rtl::DeleteFile(install / "aliases.ini");
        rtl::DeleteFile(install / "update");
        std::filesystem::remove_all(install / "DemoRandomDraws649");
    }

    wm::testing::HeadlessApp& app = bench_support::WindowLayer();
    testing_support::TempInstallation install;
    rtl::ScriptedMessages messages;
};

// One start; its seconds from WinMain's call to the loop's first idle time with the main window shown. False when
// the start failed or the main window never came up.
bool ProgramStart_Run(double& seconds) {
    using Clock = std::chrono::steady_clock;
    TStartUp how;
    how.Pause = [](int) {}; // the splash's second left out
    bool shown = false;
    const Clock::time_point started = Clock::now();
    how.Running = [&] {
        seconds = std::chrono::duration<double>(Clock::now() - started).count();
        // Up means shown with the game loaded and the drawings editor open over it.
        shown = frmMain && frmMain->Visible() && frmMain->Caption().rfind("Morvenna  Last Drawn:", 0) == 0 &&
                frmMain->MDIChildCount() == 1 && DrawEditOpen;
        // Ended as the user ends it: the main window closed, its children with it.
        if (frmMain) frmMain->Close();
    };
    return WinMain(how) == 0 && shown;
}

void ProgramStart_Measure(benchmark::State& state, bool firstStart) {
    ProgramStart_Installation& program = bench_support::CurrentProgram<ProgramStart_Installation>();
    double seconds = 0;
    if (!firstStart && !ProgramStart_Run(seconds)) state.SkipWithError("the program did not start");
    for (auto _ : state) {
        if (firstStart) program.ForgetStarts();
        if (!ProgramStart_Run(seconds)) {
            state.SkipWithError("the program did not start");
            break;
        }
        state.SetIterationTime(seconds);
    }
    state.counters["messages"] = static_cast<double>(program.messages.Shown.size());
}

} // namespace

static void BM_ProgramStart(benchmark::State& state) {
    ProgramStart_Measure(state, false);
}
BENCHMARK(BM_ProgramStart)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

static void BM_ProgramFirstStart(benchmark::State& state) {
    ProgramStart_Measure(state, true);
}
BENCHMARK(BM_ProgramFirstStart)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

static void BM_ProgramFirstStartWithScratchListHeld(benchmark::State& state) {
    ProgramStart_Installation& program = bench_support::CurrentProgram<ProgramStart_Installation>();
    // A small run only checks that the start comes up: the wait is cut short there.
    const int wait = rtl::SetScratchListLockWait(bench_support::SmallRun() ? 50 : 1000);
    {
        testing_support::FileLockedElsewhere held(program.install / ScratchFilesFile);
        if (held.Held())
            ProgramStart_Measure(state, true);
        else
            state.SkipWithError("no other process could hold the list");
    }
    rtl::SetScratchListLockWait(wait);
}
BENCHMARK(BM_ProgramFirstStartWithScratchListHeld)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
