// The HTML parser: a 1 MB document of headings, paragraphs with inline markup and references, lists and tables
// parsed into the model (goal: under 70 ms at best of three with the machine's load average at 4 or more on 8 cores),
// pages of sibling divisions of 1 and 4 MB, hand-written pages of 1 and 10 MB; and every HTML file of this machine's
// documentation, each of which must parse without an error.
#include "controls/LMDHTMLParser.h"
#include "controls/LMDText.h"
#include "platform/rtl/Classes.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cctype>
#include <exception>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::string HtmlBench_Document(size_t bytes) {
    // clang-format off
    static const char* words[] = {"draw", "ticket", "number", "filter", "wheel", "bonus", "lottery", "pick",
                                  "the", "of", "and", "statistics", "range", "hot", "cold"};
    // clang-format on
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

void HtmlBench_Parse(benchmark::State& state, const std::string& text) {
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

void BM_HtmlParse_1MB(benchmark::State& state) {
    HtmlBench_Parse(state, HtmlBench_Document(1 << 20));
}
BENCHMARK(BM_HtmlParse_1MB)->Unit(benchmark::kMillisecond);

// A page of sibling divisions of a few words each, as generated pages stack them, of 1 and 4 MB. Each division's
// paragraph joins one long list, so the time must grow with the page and not with its square (goal: at best of three
// runs, the 4 MB page's bytes per second at least half the 1 MB page's).
void BM_HtmlParse_Divisions(benchmark::State& state) {
    std::string text = "<html><body>\n";
    while (text.size() < static_cast<size_t>(state.range(0))) text += "<div><b>draw</b> number</div>\n";
    HtmlBench_Parse(state, text + "</body></html>\n");
}
BENCHMARK(BM_HtmlParse_Divisions)->Arg(1 << 20)->Arg(4 << 20)->Unit(benchmark::kMillisecond);

// A hand-written page of 1 and 10 MB: scripts and styles that compare with "<", a bare "<" in text, numeric
// references without ";", end tags left out before the next item, cell or paragraph, paragraphs in quotations and
// in a page-wide font, cells without rows and text after the document's end. The time must grow with the page and
// not with its square (goal: at best of three runs, the 10 MB page's bytes per second at least half the 1 MB page's).
void BM_HtmlParse_HandWritten(benchmark::State& state) {
    // clang-format off
    static const char* words[] = {"draw", "ticket", "number", "filter", "wheel", "bonus", "lottery", "pick",
                                  "the", "of", "and", "statistics", "range", "hot", "cold"};
    // clang-format on
    std::mt19937 random(7);
    auto word = [&] { return std::string(words[random() % 15]); };
    std::string text = "<html><head><title>Draws < 50</title><style>td < p {color: red}</style></head><body>\n"
                       "<font face=\"Arial\">\n";
    for (int n = 0; text.size() < static_cast<size_t>(state.range(0)); ++n) {
        text += "<h2>" + word() + " " + std::to_string(n) + "</h2>\n";
        text += "<p>" + word() + " &#43 " + std::to_string(n % 50) + " " + word() + " if a < b then " + word() +
                " 3 <= 4 &#150; " + word() + " <i>" + word() + "\n";
        text += "<p>" + word() + " " + word() + "</p>\n<script>for(i=0;i<n;i++){s+=\"<b>\"+i}</script>\n";
        text += "<ul><li>" + word() + " <b>" + word() + "<li>" + word() + " <i>" + word() + "<li>" + word() + "</ul>\n";
        text += "<table><td>" + word() + "<td>" + word() + "<tr><td><b>" + word() + "<td>" + word() + "</table>\n";
        text += "<blockquote><p>" + word() + "</p><p>" + word() + "</p>" + word() + "<br>" + word() + "</blockquote>\n";
        text += "<pre>x i<9; " + word() + "</pre>\n";
    }
    HtmlBench_Parse(state, text + "</font></body></html>\n<p>after</p>\n");
}
BENCHMARK(BM_HtmlParse_HandWritten)->Arg(1 << 20)->Arg(10 << 20)->Unit(benchmark::kMillisecond);

// Every ".html" and ".htm" file under /usr/share/doc, in name order. A file that raises stops the benchmark with its
// name: real pages are the parser's daily input.
void BM_HtmlParse_DocumentationFiles(benchmark::State& state) {
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(
             "/usr/share/doc", std::filesystem::directory_options::skip_permission_denied, ec);
         it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        if (ec) break;
        std::string ext = it->path().extension().string();
        std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
        if ((ext == ".html" || ext == ".htm") && it->is_regular_file(ec)) files.push_back(it->path());
    }
    std::sort(files.begin(), files.end());
    if (files.empty()) {
        state.SkipWithError("no HTML files under /usr/share/doc");
        return;
    }
    std::vector<std::string> texts;
    int64_t bytes = 0;
    for (const auto& file : files) {
        std::ifstream in(file, std::ios::binary);
        std::stringstream read;
        read << in.rdbuf();
        texts.push_back(read.str());
        bytes += static_cast<int64_t>(texts.back().size());
    }
    TLMDHTMLParser parser;
    for (auto _ : state) {
        for (size_t i = 0; i < texts.size(); ++i) {
            rtl::TStringStream stream(texts[i]);
            try {
                std::unique_ptr<TLMDParsedTextList> doc(parser.Parse(stream));
                benchmark::DoNotOptimize(doc.get());
            } catch (const std::exception& e) {
                state.SkipWithError((files[i].string() + ": " + e.what()).c_str());
                return;
            }
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * bytes);
    state.counters["files"] = static_cast<double>(files.size());
}
BENCHMARK(BM_HtmlParse_DocumentationFiles)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
