// The library's single-line edit: painting a focused edit scrolled to the end of a 102,400-character filter
// condition, from the paint message through the text drawing, on the headless window layer. Goal: under 150 us at
// best of three with the machine's load average at 4 or more on 8 cores.
#include "bench/BenchSupport.h"
#include "controls/LMDCustomEdit.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Streaming.h"
#include "platform/wm/InputCodes.h"
#include "platform/wm/Messages.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

void BM_EditPaint_100k(benchmark::State& state) {
    bench_support::WindowLayer();
    vcl::RegisterClasses<vcl::TForm, TLMDEdit>();
    auto* form = vcl::New<vcl::TForm>(nullptr);
    vcl::ReadComponentDescription(form,
                                  "object F: TForm\n  Width = 400\n  Height = 80\n  Font.Name = 'MS Sans Serif'\n"
                                  "  object E: TLMDEdit\n    Left = 8\n    Top = 8\n    Width = 300\n"
                                  "    Height = 21\n    MaxLength = 102400\n  end\nend\n",
                                  "bench form");
    form->Show();
    auto* edit = dynamic_cast<TLMDEdit*>(form->FindComponent("E"));
    std::string text;
    for (int i = 0; text.size() < 102400; ++i) text += std::to_string(i % 49 + 1) + " ";
    text.resize(102400);
    edit->SetText(text);
    edit->SetFocus();
    edit->Perform(wm::WM_KEYDOWN, wm::VK_END, 0);
    bench_support::WindowLayer().pump();
    if (edit->ScrollOffset() == 0) state.SkipWithError("the edit did not scroll to the end");
    for (auto _ : state) edit->Repaint();
    vcl::Free(form);
}
BENCHMARK(BM_EditPaint_100k)->Unit(benchmark::kMicrosecond);

} // namespace
