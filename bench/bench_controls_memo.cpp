// The library's memo: one character typed in the middle of a 10 MB text, its rows counted again and the view drawn
// again, on the headless window layer. The rows are counted for the touched paragraph only. Goal: under 5 ms at best
// of three with the machine's load average at 4 or more on 8 cores.
#include "bench/BenchSupport.h"
#include "controls/LMDApplication.h"
#include "controls/LMDMemo.h"
#include "platform/vcl/Forms.h"
#include "platform/wm/Messages.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// About 10 MB of paragraphs of 40 to 400 characters, in words.
std::string MemoBench_Text() {
    std::string text;
    text.reserve(10u << 20);
    unsigned seed = 12345;
    while (text.size() < (10u << 20)) {
        seed = seed * 1103515245u + 12345u;
        const unsigned words = 8 + (seed >> 16) % 70;
        for (unsigned w = 0; w < words; ++w) text += w % 7 == 6 ? "lotto, " : "numbers ";
        text += "\r\n";
    }
    return text;
}

void BM_MemoTypeChar_10MB(benchmark::State& state) {
    bench_support::WindowLayer();
    LMDApplication->SetEditMode({emInsert});
    auto* form = vcl::New<vcl::TForm>(nullptr);
    form->SetBounds(0, 0, 640, 480);
    auto* memo = new TLMDMemo(form);
    memo->SetParent(form);
    memo->SetBounds(8, 8, 600, 420);
    form->Show();
    memo->SetFocus();
    bench_support::WindowLayer().pump();
    memo->Lines()->SetTextStr(MemoBench_Text());
    const int rows = memo->RowCount();
    memo->SetCursorPos(memo->GetLength() / 2);
    bench_support::WindowLayer().pump();
    if (memo->TopRow() < 2) state.SkipWithError("the view did not follow the caret");
    for (auto _ : state) {
        memo->Perform(wm::WM_CHAR, 'x', 0);
        bench_support::WindowLayer().pump();
    }
    benchmark::DoNotOptimize(memo->RowCount());
    state.counters["rows"] = rows;
    vcl::Free(form);
}
BENCHMARK(BM_MemoTypeChar_10MB)->Unit(benchmark::kMillisecond);

} // namespace
