// What the benchmarks share in their one process.
//
// The window layer exists once per process: every benchmark that needs windows takes the one headless application
// WindowLayer() makes on first use, and never starts or shuts the layer down itself (a benchmark's static fixture
// may keep forms alive on it while later benchmarks run). Windows a benchmark makes are its own to destroy.
//
// Temporary files: BenchMain.cpp points TMPDIR at a folder of this run, removed when the run ends or aborts, and
// removes the folders of earlier runs that died without cleaning up.
#pragma once

#include "platform/backend/null/testing/HeadlessApp.h"

#include <memory>

namespace bench_support {

wm::testing::HeadlessApp& WindowLayer();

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
