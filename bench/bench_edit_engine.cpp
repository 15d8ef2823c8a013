// The edit engine's text model on a filter-condition field: one character typed in the middle of a
// 102,400-character text, its undo step included (target: under 50 us), and undoing 10,000 typed characters
// (target: under 20 ms).
#include "controls/LMDApplication.h"
#include "controls/LMDBaseEdit.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

constexpr int kEditBench_FieldLength = 102400;

std::string EditBench_Text() {
    std::string text;
    text.reserve(kEditBench_FieldLength);
    while (static_cast<int>(text.size()) < kEditBench_FieldLength) text += "1-5,7 12 20-31;";
    text.resize(kEditBench_FieldLength);
    return text;
}

void EditBench_Type(TLMDEditText& e, const std::string& c) {
    e.Typing = true;
    e.SetSelText(c);
    e.Typing = false;
}

void BM_EditTypeChar_100k(benchmark::State& state) {
    LMDApplication->SetEditMode({emInsert});
    const std::string text = EditBench_Text();
    TLMDEditText e;
    int typed = 0;
    for (auto _ : state) {
        // Back to the full field now and then, so that the text stays near its length.
        if (typed % 1000 == 0) {
            state.PauseTiming();
            e.SetText(text);
            e.SetCursorPos(kEditBench_FieldLength / 2);
            state.ResumeTiming();
        }
        EditBench_Type(e, "7");
        ++typed;
    }
    benchmark::DoNotOptimize(e.GetLength());
}
BENCHMARK(BM_EditTypeChar_100k)->Unit(benchmark::kMicrosecond);

void BM_EditUndoAll_10k(benchmark::State& state) {
    LMDApplication->SetEditMode({emInsert});
    const std::string text = EditBench_Text();
    for (auto _ : state) {
        state.PauseTiming();
        TLMDEditText e;
        e.SetText(text);
        e.SetCursorPos(kEditBench_FieldLength / 2);
        for (int i = 0; i < 10000; ++i) EditBench_Type(e, i % 10 == 9 ? " " : "5");
        state.ResumeTiming();
        while (e.CanUndo()) e.Undo();
        benchmark::DoNotOptimize(e.GetLength());
        state.PauseTiming();
        e = TLMDEditText();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_EditUndoAll_10k)->Unit(benchmark::kMillisecond);

} // namespace
