// The library's masked edit with a mask of 4,000 positions: setting the mask (the text becomes its empty form) and
// setting a text that is checked against it, each under 5 ms (the work grows with the mask's length, not with its
// square). One mask mixes every position kind: classes, literals, positions that keep the class before them,
// required marks and a literal of several bytes.
#include "bench/BenchSupport.h"
#include "controls/LMDCustomMaskEdit.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

constexpr int kMaskEdit_Groups = 500; // 8 positions each

// Eight positions per group: "!0" "0" "\-" "A" "a" "\é" "c" "x" (x keeps the class of the c before it).
std::string MaskEditBench_Mask(char Digit) {
    std::string mask;
    for (int i = 0; i < kMaskEdit_Groups; ++i) mask += std::string("!0") + Digit + "\\-Aa\\\xC3\xA9" + "cx";
    return mask;
}

// A text that fits the mask above in every position.
std::string MaskEditBench_Text(char Letter) {
    std::string text;
    for (int i = 0; i < kMaskEdit_Groups; ++i) text += std::string("12-") + Letter + "b\xC3\xA9" + "z9";
    return text;
}

TLMDCustomMaskEdit* MaskEditBench_Edit() {
    bench_support::WindowLayer();
    auto* edit = vcl::New<TLMDCustomMaskEdit>(nullptr);
    edit->SetMaskType(meMask);
    return edit;
}

void BM_MaskEditSetMask_4000(benchmark::State& state) {
    TLMDCustomMaskEdit* edit = MaskEditBench_Edit();
    // Two masks of the same length, so that every round really changes the mask.
    const std::string masks[2] = {MaskEditBench_Mask('0'), MaskEditBench_Mask('9')};
    int round = 0;
    for (auto _ : state) edit->SetMask(masks[round++ % 2]);
    if (LMDEditCharCount(edit->Text()) != 8 * kMaskEdit_Groups) state.SkipWithError("the empty form is not whole");
    vcl::Free(edit);
}
BENCHMARK(BM_MaskEditSetMask_4000)->Unit(benchmark::kMillisecond);

void BM_MaskEditSetText_4000(benchmark::State& state) {
    TLMDCustomMaskEdit* edit = MaskEditBench_Edit();
    edit->SetMask(MaskEditBench_Mask('0'));
    const std::string texts[2] = {MaskEditBench_Text('B'), MaskEditBench_Text('C')};
    int round = 0;
    for (auto _ : state) edit->SetText(texts[round++ % 2]);
    if (edit->Text() != texts[(round - 1) % 2]) state.SkipWithError("the edit refused a text that fits its mask");
    vcl::Free(edit);
}
BENCHMARK(BM_MaskEditSetText_4000)->Unit(benchmark::kMillisecond);

} // namespace
