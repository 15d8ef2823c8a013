// The framework's memo as the Check Winning page fills it: a file of 400,000 passed lines loaded into its Lines, the
// lines counted and the memo painted for the first time (target: under 0.5 s), on the headless window layer.
#include "bench/BenchSupport.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"
#include "tests/support/TestSupport.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

namespace {

// Winnings lines as the check writes them: six numbers and the count of matches, CR LF after each.
std::string MemoLoadBench_Lines(int count) {
    std::string text;
    text.reserve(static_cast<size_t>(count) * 24);
    char line[40];
    for (int i = 0; i < count; ++i) {
        std::snprintf(line, sizeof line, "%02d %02d %02d %02d %02d %02d (%d)\r\n", i % 9 + 1, i % 11 + 10, i % 7 + 21,
                      i % 5 + 28, i % 13 + 33, i % 3 + 46, i % 4 + 1);
        text += line;
    }
    return text;
}

void BM_MemoLoadLines_400k(benchmark::State& state) {
    constexpr int kLines = 400000;
    bench_support::WindowLayer();
    testing_support::TempDir dir;
    const std::string file = dir / "temp.txt";
    testing_support::WriteFile(file, MemoLoadBench_Lines(kLines));
    auto* form = vcl::New<vcl::TForm>(nullptr);
    form->SetBounds(0, 0, 660, 420);
    auto* memo = new vcl::TMemo(form);
    memo->SetParent(form);
    memo->SetBounds(272, 150, 313, 208);
    memo->SetReadOnly(true);
    memo->SetScrollBars(vcl::ssVertical);
    form->Show();
    bench_support::WindowLayer().pump();
    int counted = 0;
    for (auto _ : state) {
        memo->Lines()->LoadFromFile(file);
        counted = memo->Lines()->Count();
        bench_support::WindowLayer().pump();
        state.PauseTiming();
        memo->Lines()->Clear();
        bench_support::WindowLayer().pump();
        state.ResumeTiming();
    }
    if (counted != kLines) state.SkipWithError("the memo did not count every line");
    state.counters["lines"] = counted;
    vcl::Free(form);
}
BENCHMARK(BM_MemoLoadLines_400k)->Unit(benchmark::kMillisecond);

} // namespace
