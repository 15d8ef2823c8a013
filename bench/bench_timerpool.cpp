// The timer pool's tick: the application's 250 logical timers scanned on one tick of the pool's platform timer,
// every one of them firing (each handler does almost nothing, so what is measured is the pool's own work).
#include "bench/BenchSupport.h"
#include "controls/LMDTimerPool.h"

#include <benchmark/benchmark.h>

namespace {

void BM_TimerPoolTick_250Timers(benchmark::State& state) {
    bench_support::WindowLayer();
    TLMDTimerPool pool(nullptr, 50);
    int64_t fired = 0;
    for (int i = 1; i <= 250; ++i)
        pool.AddTimer(static_cast<uint16_t>(0xFD00 + i), 50, [&fired](vcl::TObject*) { ++fired; });
    for (auto _ : state) pool.HandleTimers();
    benchmark::DoNotOptimize(fired);
    state.SetItemsProcessed(fired);
}
BENCHMARK(BM_TimerPoolTick_250Timers);

} // namespace
