// The library's compression: the LZRW compressor and decompressor over 16 MB of mixed text, chunk by chunk as the
// compressed stream feeds them, reported in bytes per second beside a plain copy of the same bytes.
#include "controls/LMDStreamUtils.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr size_t kTextSize = 16u << 20;

// Text as the library stores it: words, numbers, line ends and runs of blanks.
const std::vector<uint8_t>& MixedText() {
    static const std::vector<uint8_t> text = [] {
        static const char* words[] = {"draw ", "ticket ", "number ", "filter ", "wheel ", "6/49 ", "\r\n",
                                      "          ", "Arial,10,clWindowText,1,0,0,0 ", "bonus "};
        std::mt19937 random(1);
        std::vector<uint8_t> out;
        out.reserve(kTextSize + 64);
        while (out.size() < kTextSize) {
            std::string w = random() % 3 == 0 ? std::to_string(random() % 1000) + " " : words[random() % 10];
            out.insert(out.end(), w.begin(), w.end());
        }
        out.resize(kTextSize);
        return out;
    }();
    return text;
}

struct Chunks {
    std::vector<std::vector<uint8_t>> blocks;
    Chunks() {
        const auto& text = MixedText();
        for (size_t at = 0; at < text.size(); at += kLMDChunkSize) {
            size_t n = std::min<size_t>(kLMDChunkSize, text.size() - at);
            std::vector<uint8_t> block(n + 1);
            block.resize(static_cast<size_t>(LMDLZRWCompress({text.data() + at, n}, block)));
            blocks.push_back(std::move(block));
        }
    }
};

void BM_LzrwCompress(benchmark::State& state) {
    const auto& text = MixedText();
    std::vector<uint8_t> block(kLMDBlockSize);
    size_t compressed = 0;
    for (auto _ : state) {
        compressed = 0;
        for (size_t at = 0; at < text.size(); at += kLMDChunkSize) {
            size_t n = std::min<size_t>(kLMDChunkSize, text.size() - at);
            compressed += static_cast<size_t>(LMDLZRWCompress({text.data() + at, n}, block));
        }
        benchmark::DoNotOptimize(block.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
    state.counters["ratio"] = static_cast<double>(compressed) / static_cast<double>(text.size());
}
BENCHMARK(BM_LzrwCompress)->Unit(benchmark::kMillisecond);

void BM_LzrwDecompress(benchmark::State& state) {
    static const Chunks chunks;
    std::vector<uint8_t> out(kLMDChunkSize);
    for (auto _ : state) {
        for (const auto& block : chunks.blocks) LMDLZRWDecompress(block, out);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * MixedText().size()));
}
BENCHMARK(BM_LzrwDecompress)->Unit(benchmark::kMillisecond);

// The yardstick: the same 16 MB copied chunk by chunk.
void BM_LzrwMemcpy(benchmark::State& state) {
    const auto& text = MixedText();
    std::vector<uint8_t> out(kLMDChunkSize);
    for (auto _ : state) {
        for (size_t at = 0; at < text.size(); at += kLMDChunkSize) {
            size_t n = std::min<size_t>(kLMDChunkSize, text.size() - at);
            std::memcpy(out.data(), text.data() + at, n);
            benchmark::ClobberMemory();
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_LzrwMemcpy)->Unit(benchmark::kMillisecond);

} // namespace
