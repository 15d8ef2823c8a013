// The extra components' table reader: a 6 MB CSV table of 100,000 lines of 10 fields read into the text model
// (target: under 1 s), with the memory the model holds per cell (resident bytes it added) as a counter.
#include "controls/LMDCSVParser.h"
#include "controls/LMDText.h"
#include "platform/rtl/Classes.h"

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <fstream>
#include <memory>
#include <random>
#include <string>

namespace {

// The process's resident bytes.
int64_t CSVBench_Resident() {
    std::ifstream statm("/proc/self/statm");
    int64_t size = 0, resident = 0;
    statm >> size >> resident;
    return resident * sysconf(_SC_PAGESIZE);
}

// Lines of ten fields: dates, draw numbers, amounts and short words, about 63 bytes a line.
std::string CSVBench_Table(int Lines) {
    static const char* words[] = {"draw", "ticket", "bonus", "pick", "hot", "cold", "even", "odd"};
    std::mt19937 random(5);
    std::string text;
    text.reserve(static_cast<size_t>(Lines) * 64);
    for (int i = 0; i < Lines; ++i) {
        text += std::to_string(1 + random() % 12) + "/" + std::to_string(1 + random() % 28) + "/2024";
        for (int k = 0; k < 6; ++k) text += ";" + std::to_string(1 + random() % 49);
        text += ";" + std::to_string(1000000 + random() % 9000000) + ".50";
        text += ";" + std::string(words[random() % 8]) + " " + words[random() % 8] + " " + words[random() % 8] + " " +
                words[random() % 8];
        text += ";" + std::to_string(random() % 10) + "\r\n";
    }
    return text;
}

void BM_CSVRead_6MB(benchmark::State& state) {
    constexpr int kLines = 100'000, kFields = 10;
    const std::string text = CSVBench_Table(kLines);
    TLMDCSVParser parser;
    double bytesPerCell = 0;
    for (auto _ : state) {
        rtl::TStringStream stream(text);
        const int64_t before = CSVBench_Resident();
        std::unique_ptr<TLMDParsedTextList> doc(parser.Parse(stream));
        bytesPerCell = static_cast<double>(CSVBench_Resident() - before) / (kLines * kFields);
        benchmark::DoNotOptimize(doc.get());
        state.PauseTiming(); // freeing the model is not reading
        doc.reset();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
    state.counters["bytes_per_cell"] = bytesPerCell;
    state.counters["file_MB"] = static_cast<double>(text.size()) / (1 << 20);
}
BENCHMARK(BM_CSVRead_6MB)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
