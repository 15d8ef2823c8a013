// The HTML parser: a 1 MB document of headings, paragraphs with inline markup and references, lists and tables
// parsed into the model (target: under 100 ms).
#include "controls/LMDHTMLParser.h"
#include "controls/LMDText.h"
#include "platform/rtl/Classes.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <string>

namespace {

std::string HtmlBench_Document(size_t bytes) {
    static const char* words[] = {"draw", "ticket", "number", "filter", "wheel", "bonus", "lottery", "pick",
                                  "the", "of", "and", "statistics", "range", "hot", "cold"};
    std::mt19937 random(11);
    auto word = [&] { return std::string(words[random() % 15]); };
    auto sentence = [&](int n) {
        std::string s;
        for (int i = 0; i < n; ++i) {
            if (i) s += ' ';
            switch (random() % 12) {
            case 0: s += "<b>" + word() + "</b>"; break;
            case 1: s += "<i>" + word() + "</i>"; break;
            case 2: s += "<a href=\"#" + word() + "\">" + word() + "</a>"; break;
            case 3: s += "<font color=red size=+1>" + word() + "</font>"; break;
            case 4: s += word() + "&amp;" + word(); break;
            default: s += word(); break;
            }
        }
        return s;
    };
    std::string doc = "<html><head><title>Draws</title></head><body>\n";
    while (doc.size() < bytes) {
        doc += "<h2>" + sentence(3) + "</h2>\n";
        for (int p = 0; p < 3; ++p) doc += "<p>" + sentence(40) + "</p>\n";
        doc += "<ul>";
        for (int i = 0; i < 5; ++i) doc += "<li>" + sentence(8);
        doc += "</ul>\n<table border=1><tr><th>" + word() + "<th>" + word();
        for (int r = 0; r < 4; ++r) doc += "<tr><td>" + sentence(2) + "<td>" + std::to_string(random() % 50);
        doc += "</table>\n";
    }
    return doc + "</body></html>\n";
}

void BM_HtmlParse_1MB(benchmark::State& state) {
    const std::string text = HtmlBench_Document(1 << 20);
    TLMDHTMLParser parser;
    int count = 0;
    for (auto _ : state) {
        rtl::TStringStream stream(text);
        std::unique_ptr<TLMDParsedTextList> doc(parser.Parse(stream));
        count = doc->GetCount();
        benchmark::DoNotOptimize(count);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
    state.counters["nodes"] = count;
}
BENCHMARK(BM_HtmlParse_1MB)->Unit(benchmark::kMillisecond);

} // namespace
