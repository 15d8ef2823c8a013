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

namespace bench_support {

wm::testing::HeadlessApp& WindowLayer();

} // namespace bench_support
