// The parsed-text model: a 1,000-word paragraph parsed by the plain-text parser and laid out at 400 pixels with the
// real font (target: under 1 ms), and the layout alone of the same document with a fresh measuring cache.
#include "controls/LMDPlainTextParser.h"
#include "controls/LMDText.h"
#include "platform/rtl/Classes.h"
#include "platform/vcl/Graphics.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <string>

namespace {

std::string TextBench_Words(int count) {
    // clang-format off
    static const char* words[] = {"draw", "ticket", "number", "filter", "wheel", "bonus", "lottery", "pick",
                                  "the", "of", "and", "statistics", "range", "hot", "cold"};
    // clang-format on
    std::mt19937 random(7);
    std::string text;
    for (int i = 0; i < count; ++i) {
        if (i) text += ' ';
        text += words[random() % 15];
    }
    return text;
}

void BM_ParsedTextLayout_1000Words(benchmark::State& state) {
    const std::string text = TextBench_Words(1000);
    vcl::TBitmap bmp(400, 60, vcl::pf24bit);
    vcl::TFont font;
    font.SetName("MS Sans Serif");
    font.SetSize(8);
    TLMDPlainTextParser parser;
    int height = 0;
    for (auto _ : state) {
        rtl::TStringStream stream(text);
        std::unique_ptr<TLMDParsedTextList> doc(parser.Parse(stream));
        height = doc->GetClientRect(bmp.Canvas(), {0, 0, 400, 10000}, &font, false, true).Bottom;
        benchmark::DoNotOptimize(height);
    }
    state.counters["height"] = height;
}
BENCHMARK(BM_ParsedTextLayout_1000Words)->Unit(benchmark::kMicrosecond);

} // namespace
