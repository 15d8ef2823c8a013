// Benchmarks of the framework's drawing classes: a grid page whose cells take their column's font.
#include "platform/vcl/Graphics.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using namespace vcl;

constexpr int Vcl_Rows = 40, Vcl_Cols = 10, Vcl_CellW = 72, Vcl_CellH = 18;

// A grid page on a bitmap: 400 cells, each filled and its text drawn through the canvas. The columns have fonts of
// their own, as a grid's columns do: the first bold, the last red, the others plain (equal values, separate objects).
struct Vcl_GridPage {
    Vcl_GridPage() : bitmap(Vcl_Cols * Vcl_CellW, Vcl_Rows * Vcl_CellH, pf32bit) {
        for (int c = 0; c < Vcl_Cols; ++c) {
            auto font = std::make_unique<TFont>();
            if (c == 0) font->SetStyle({fsBold});
            if (c == Vcl_Cols - 1) font->SetColor(gdi::clRed);
            columns.push_back(std::move(font));
        }
        for (int r = 0; r < Vcl_Rows; ++r)
            for (int c = 0; c < Vcl_Cols; ++c)
                texts.push_back(c == 0
                                    ? std::to_string(r + 1) + "/" + std::to_string(c + 10) + "/2024"
                                    : std::to_string((r * 7 + c * 13) % 49 + 1) + " - " + std::to_string(r * 31 + c));
    }

    void Draw(bool assignFonts) {
        TCanvas& canvas = *bitmap.Canvas();
        for (int r = 0; r < Vcl_Rows; ++r)
            for (int c = 0; c < Vcl_Cols; ++c) {
                if (assignFonts) canvas.Font()->Assign(columns[static_cast<size_t>(c)].get());
                canvas.Brush()->SetColor(r % 2 ? gdi::clWindow : gdi::clBtnFace);
                TRect cell{c * Vcl_CellW, r * Vcl_CellH, (c + 1) * Vcl_CellW, (r + 1) * Vcl_CellH};
                canvas.TextRect(cell, cell.Left + 2, cell.Top + 2, texts[static_cast<size_t>(r) * Vcl_Cols + c]);
            }
    }

    TBitmap bitmap;
    std::vector<std::unique_ptr<TFont>> columns;
    std::vector<std::string> texts;
};

// Each cell assigns its column's font to the canvas before drawing: equal fonts share one handle, so only the
// columns whose font differs from the one before cost a selection.
void BM_FontAssignDraw(benchmark::State& state) {
    Vcl_GridPage page;
    for (auto _ : state) {
        page.Draw(true);
        benchmark::DoNotOptimize(page.bitmap.Handle()->Bits().data());
    }
}
BENCHMARK(BM_FontAssignDraw)->Unit(benchmark::kMillisecond);

// The same page drawn without the assignments, in the canvas's one font: the yardstick for the one above.
void BM_FontDraw(benchmark::State& state) {
    Vcl_GridPage page;
    for (auto _ : state) {
        page.Draw(false);
        benchmark::DoNotOptimize(page.bitmap.Handle()->Bits().data());
    }
}
BENCHMARK(BM_FontDraw)->Unit(benchmark::kMillisecond);

} // namespace
