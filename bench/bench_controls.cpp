// The component library: the LZRW compressor and decompressor over 16 MB of mixed text, chunk by chunk as the
// compressed stream feeds them, reported in bytes per second beside a plain copy of the same bytes; a 1024 x 768
// gradient in each of the ten shapes (target: under 10 ms at 16 colours; 236 colours reported beside it); button
// faces of 100 x 25 in every style and state.
#include "controls/LMDStreamUtils.h"
#include "controls/Lmdutils.h"
#include "platform/vcl/Graphics.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr size_t Controls_TextSize = 16u << 20;

// Text as the library stores it: words, numbers, line ends and runs of blanks.
const std::vector<uint8_t>& Controls_MixedText() {
    // clang-format off
    static const std::vector<uint8_t> text = [] {
        static const char* words[] = {"draw ", "ticket ", "number ", "filter ", "wheel ", "6/49 ", "\r\n",
                                      "          ", "Arial,10,clWindowText,1,0,0,0 ", "bonus "};
        // clang-format on
        std::mt19937 random(1);
        std::vector<uint8_t> out;
        out.reserve(Controls_TextSize + 64);
        while (out.size() < Controls_TextSize) {
            std::string w = random() % 3 == 0 ? std::to_string(random() % 1000) + " " : words[random() % 10];
            out.insert(out.end(), w.begin(), w.end());
        }
        out.resize(Controls_TextSize);
        return out;
    }();
    return text;
}

struct Controls_Chunks {
    std::vector<std::vector<uint8_t>> blocks;
    Controls_Chunks() {
        const auto& text = Controls_MixedText();
        for (size_t at = 0; at < text.size(); at += kLMDChunkSize) {
            size_t n = std::min<size_t>(kLMDChunkSize, text.size() - at);
            std::vector<uint8_t> block(n + 1);
            block.resize(static_cast<size_t>(LMDLZRWCompress({text.data() + at, n}, block)));
            blocks.push_back(std::move(block));
        }
    }
};

void BM_LzrwCompress(benchmark::State& state) {
    const auto& text = Controls_MixedText();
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
    static const Controls_Chunks chunks;
    std::vector<uint8_t> out(kLMDChunkSize);
    for (auto _ : state) {
        for (const auto& block : chunks.blocks) LMDLZRWDecompress(block, out);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * Controls_MixedText().size()));
}
BENCHMARK(BM_LzrwDecompress)->Unit(benchmark::kMillisecond);

// The yardstick: the same 16 MB copied chunk by chunk.
void BM_LzrwMemcpy(benchmark::State& state) {
    const auto& text = Controls_MixedText();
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

// A gradient as a fill paints it: into an off-screen bitmap, then copied. Arguments: style, colour count.
void BM_GradientFill(benchmark::State& state) {
    const auto style = static_cast<TLMDGradientStyle>(state.range(0));
    const auto colors = static_cast<uint8_t>(state.range(1));
    vcl::TBitmap target(1024, 768, vcl::pf24bit);
    for (auto _ : state) {
        LMDGradientPaint(target.Canvas(), {0, 0, 1024, 768}, gdi::clBlue, gdi::clYellow, colors, style,
                         LMD_BMP_OFFSCREEN, 0);
        benchmark::DoNotOptimize(target.Handle()->Bits().data());
    }
    state.SetLabel(EnumTypeInfo(static_cast<TLMDGradientStyle*>(nullptr)).NameOf(style));
}
BENCHMARK(BM_GradientFill)
    ->ArgsProduct({benchmark::CreateDenseRange(gstHorizontal, gstTopRightDiagonal, 1), {16, 236}})
    ->Unit(benchmark::kMillisecond);

// Every state of one button style, each face 100 x 25 (nine faces an iteration). Argument: the style.
void BM_DrawBtnFace(benchmark::State& state) {
    const auto style = static_cast<TLMDUserButtonStyle>(state.range(0));
    vcl::TBitmap target(100, 25, vcl::pf24bit);
    for (auto _ : state) {
        for (int s = bsUp; s <= bsDefaultEd; ++s) {
            gdi::TRect r{0, 0, 100, 25};
            LMDDrawBtnFaceExt(nullptr, target.Canvas(), s == bsMouseOver, r, style, static_cast<TLMDButtonState>(s),
                              s == bsDefaultEd ? unsigned{LMD_FACE_ACTIVE} : 0u, gdi::clBtnFace);
        }
        benchmark::DoNotOptimize(target.Handle()->Bits().data());
    }
    state.SetItemsProcessed(state.iterations() * (bsDefaultEd + 1));
    state.SetLabel(EnumTypeInfo(static_cast<TLMDUserButtonStyle*>(nullptr)).NameOf(style));
}
BENCHMARK(BM_DrawBtnFace)->DenseRange(ubsWin31, ubsWin40Ext, 1)->Unit(benchmark::kMicrosecond);

} // namespace
