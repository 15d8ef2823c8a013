// Benchmark of the progress gauge: a run of fourteen million steps (every combination of 49 numbers taken 6 moves
// the gauge once), the gauge repainting itself into a bitmap whenever what it shows changes.
#include "platform/gauge/Gauge.h"

#include <benchmark/benchmark.h>

namespace {

struct Gauge_BitmapGauge : gauge::TCGauge {
    Gauge_BitmapGauge() : TCGauge(nullptr) {
        SetBounds(0, 0, 400, 16);
        SetForeColor(gdi::clBlue);
    }
    void Repaint() override {
        ++repaints;
        DrawGauge(*picture.Canvas(), ClientRect());
    }
    vcl::TBitmap picture{400, 16, vcl::pf32bit};
    int repaints = 0;
};

// Target: under 50 ms for the whole run.
void BM_GaugeSteps(benchmark::State& state) {
    constexpr int64_t kSteps = 14'000'000;
    for (auto _ : state) {
        Gauge_BitmapGauge g;
        g.SetMaxValue(kSteps);
        for (int64_t i = 0; i < kSteps; ++i) g.AddProgress(1);
        benchmark::DoNotOptimize(g.Progress());
        state.counters["repaints"] = g.repaints;
    }
}
BENCHMARK(BM_GaugeSteps)->Unit(benchmark::kMillisecond);

} // namespace
