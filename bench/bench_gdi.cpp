// Drawing benchmarks: a grid's worth of text with the real font, and a screenful copied between surfaces.
#include "platform/gdi/Draw.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

using namespace gdi;

// 40 rows of 10 cells, each cell's background filled and its text drawn with the forms' font (the real font
// behind "MS Sans Serif"), through a window DC on a 32-bit top-level surface, as a grid paints a page.
void BM_TextGrid(benchmark::State& state) {
    const int rows = 40, cols = 10, cellW = 72, cellH = 18;
    Bitmap surface(cols * cellW + 20, rows * cellH + 20, 32);
    auto dc = DC::ForWindow(&surface, {10, 10}, Region(TRect{0, 0, cols * cellW, rows * cellH}));
    LOGFONT lf;
    lf.lfFaceName = "MS Sans Serif";
    lf.lfHeight = -11;
    HFONT font = CreateFontIndirect(lf);
    SelectObject(dc.get(), font);
    SetBkMode(dc.get(), TRANSPARENT);
    HBRUSH even = CreateSolidBrush(RGB(255, 255, 255)), odd = CreateSolidBrush(RGB(236, 240, 246));
    std::vector<std::string> texts;
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c)
            texts.push_back(c == 0 ? std::to_string(r + 1) + "/" + std::to_string(c + 10) + "/2024"
                                   : std::to_string((r * 7 + c * 13) % 49 + 1) + " - " + std::to_string(r * 31 + c));
    for (auto _ : state) {
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < cols; ++c) {
                TRect cell{c * cellW, r * cellH, (c + 1) * cellW, (r + 1) * cellH};
                FillRect(dc.get(), cell, r % 2 ? odd : even);
                InflateRect(cell, -2, 0);
                DrawText(dc.get(), texts[static_cast<size_t>(r) * cols + c], &cell,
                         DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | (c == 0 ? DT_LEFT : DT_RIGHT));
            }
        benchmark::DoNotOptimize(surface.Bits().data());
    }
    DeleteObject(even);
    DeleteObject(odd);
    SelectObject(dc.get(), GetStockObject(SYSTEM_FONT));
    DeleteObject(font);
}
BENCHMARK(BM_TextGrid)->Unit(benchmark::kMillisecond);

// A 1024 x 768 32-bit picture copied onto a window surface of the same depth (SRCCOPY): the span copy. The target
// is under a millisecond.
void BM_BlitCopy_1024x768(benchmark::State& state) {
    Bitmap picture(1024, 768, 32), surface(1024, 768, 32);
    for (int y = 0; y < 768; ++y)
        for (int x = 0; x < 1024; x += 7) picture.SetPixel(x, y, RGB(x & 0xFF, y & 0xFF, 0x80));
    surface.TrackDamage();
    auto src = DC::ForWindow(&picture, {0, 0}, std::nullopt);
    auto dst = DC::ForWindow(&surface, {0, 0}, Region(TRect{0, 0, 1024, 768}));
    for (auto _ : state) {
        BitBlt(dst.get(), 0, 0, 1024, 768, src.get(), 0, 0, SRCCOPY);
        surface.Damage()->Clear();
        benchmark::DoNotOptimize(surface.Bits().data());
    }
}
BENCHMARK(BM_BlitCopy_1024x768)->Unit(benchmark::kMillisecond);

} // namespace
