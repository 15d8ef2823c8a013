// What the benchmarks share in their one process.
//
// The window layer exists once per process: every benchmark that needs windows takes the one headless application
// WindowLayer() makes on first use, and never starts or shuts the layer down itself (a benchmark's static fixture
// may keep forms alive on it while later benchmarks run). Windows a benchmark makes are its own to destroy.
//
// Temporary files: BenchMain.cpp points TMPDIR at a folder of this run, removed when the run ends or aborts, and
// removes the folders of earlier runs that died without cleaning up.
//
// Every benchmark leaves the process as it found it: a fixture that fills the main window's hooks keeps a
// SavedProgramHooks, and a program's fixture lives in the one ProgramSlot, which destroys it before the next kind is
// made. A run of the benchmarks that make programs, in one process at small sizes (SmallRun), is a test
// (bench/CMakeLists.txt).
#pragma once

#include "platform/backend/null/testing/HeadlessApp.h"

#include <memory>

namespace bench_support {

wm::testing::HeadlessApp& WindowLayer();

// True when the environment variable MORVENNA_BENCH_SMALL is set to anything but "0": the benchmarks that make a
// program then work on small data (a thousand draws to load, the combinations of 20 numbers to filter), so that the
// test of one process runs in seconds. Their figures mean nothing then.
bool SmallRun();

// The main window's hooks (the child windows' makers, the graph window's, the grid commands', the draws graph) as
// they were when it was made, put back when it goes. A main window made by a later benchmark then opens only the
// windows that benchmark fills in: a drawings editor left registered would be made as an MDI child of a main window
// that is no application's main form, which fails.
class SavedProgramHooks {
public:
    SavedProgramHooks();
    ~SavedProgramHooks();
    SavedProgramHooks(const SavedProgramHooks&) = delete;
    SavedProgramHooks& operator=(const SavedProgramHooks&) = delete;

private:
    struct Hooks;
    std::unique_ptr<Hooks> hooks_;
};

// The program a benchmark runs (its main form, data module and installation) lives alone, as in the program itself:
// its data module's databases are found by name, so a second one would read and write the first one's tables.
// CurrentProgram<P>() makes P on first use and keeps it for the next benchmarks that ask for P; asking for another
// kind destroys the one before.
struct ProgramSlot {
    std::shared_ptr<void> program;
    const void* kind = nullptr;
};
ProgramSlot& TheProgramSlot();

template <class Program> Program& CurrentProgram() {
    static const char kind = 0;
    ProgramSlot& slot = TheProgramSlot();
    if (slot.kind != &kind) {
        slot.program.reset();
        slot.kind = nullptr;
        slot.program = std::make_shared<Program>();
        slot.kind = &kind;
    }
    return *static_cast<Program*>(slot.program.get());
}

} // namespace bench_support
