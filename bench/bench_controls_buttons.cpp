// The library's text buttons: painting one 75 x 25 text button with a glyph (target: under 100 us), and painting
// the 62 text buttons of a form like the program's number picker (target: under 5 ms), each time from an invalid
// window through the owner-drawn paint, on the headless window layer.
#include "bench/BenchSupport.h"
#include "controls/LMDTextButton.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Streaming.h"
#include "platform/wm/Paint.h"
#include "tests/controls/NumberPickerForm.h"

#include <benchmark/benchmark.h>

namespace {

// A shown form made from a description, freed at the end of the benchmark.
struct ButtonsBench_Form {
    explicit ButtonsBench_Form(const std::string& Description) {
        bench_support::WindowLayer();
        vcl::RegisterClasses<vcl::TForm, TLMDTextButton>();
        form = vcl::New<vcl::TForm>(nullptr);
        vcl::ReadComponentDescription(form, Description, "bench form");
        form->Show();
        bench_support::WindowLayer().pump();
    }
    ~ButtonsBench_Form() { vcl::Free(form); }
    vcl::TForm* form = nullptr;
};

void BM_TextButtonPaint(benchmark::State& state) {
    ButtonsBench_Form f("object F: TForm\n  Font.Name = 'MS Sans Serif'\n"
                        "  object B: TLMDTextButton\n    Left = 8\n    Top = 8\n    Caption = 'Goto Drawings(&G)'\n"
                        "    ButtonStyle = ubsDelphi\n    CtlXP = False\n  end\nend\n");
    auto* button = dynamic_cast<TLMDTextButton*>(f.form->FindComponent("B"));
    vcl::TBitmap glyph;
    LMDGetGlyphKind(&glyph, gkFile);
    button->SetGlyph(&glyph);
    button->Repaint();
    for (auto _ : state) button->Repaint();
}
BENCHMARK(BM_TextButtonPaint)->Unit(benchmark::kMicrosecond);

void BM_NumberPickerPaint(benchmark::State& state) {
    ButtonsBench_Form f(number_picker::NumberPickerDescription("TForm"));
    const wm::HWND window = f.form->Handle();
    for (auto _ : state)
        wm::RedrawWindow(window, nullptr, nullptr,
                         wm::RDW_INVALIDATE | wm::RDW_ERASE | wm::RDW_ALLCHILDREN | wm::RDW_UPDATENOW);
}
BENCHMARK(BM_NumberPickerPaint)->Unit(benchmark::kMillisecond);

} // namespace
