// The component library's pixel work on control backgrounds and glyphs: the bitmap effect chain (mirror, grey,
// invert, brightness) and the alpha blend over a 1024 x 768 background, and a masked 16 x 16 glyph of an image strip
// drawn in the transparent and the selected style. No target: the figures are reported beside the repaint of a whole
// form (bench_wm), of which a background with effects is a part.
#include "controls/LMDBitmapEffectObject.h"
#include "controls/LMDBmp.h"
#include "controls/LMDImageList.h"

#include <benchmark/benchmark.h>

namespace {

vcl::TBitmap* ControlsEffects_Background() {
    static vcl::TBitmap* b = [] {
        auto* bitmap = new vcl::TBitmap(1024, 768, vcl::pf24bit);
        for (int y = 0; y < 768; ++y)
            for (int x = 0; x < 1024; ++x)
                bitmap->Handle()->SetPixel(x, y, gdi::RGB(x & 0xFF, y & 0xFF, (x ^ y) & 0xFF));
        return bitmap;
    }();
    return b;
}

void BM_BitmapEffectChain(benchmark::State& state) {
    TLMDBitmapEffectObject fx;
    fx.SetBoolean(0, true);
    fx.SetBoolean(2, true);
    fx.SetBoolean(3, true);
    fx.SetBrightness(20);
    vcl::TBitmap work(1024, 768, vcl::pf24bit);
    for (auto _ : state) {
        fx.DrawCopy(ControlsEffects_Background(), &work);
        benchmark::DoNotOptimize(work.Handle()->ScanLine(0));
    }
}
BENCHMARK(BM_BitmapEffectChain)->Unit(benchmark::kMillisecond);

void BM_AlphaBlend_1024x768(benchmark::State& state) {
    vcl::TBitmap fill(1024, 768, vcl::pf24bit), target(1024, 768, vcl::pf24bit);
    for (auto _ : state) {
        LMDBMPAlphaBlend(ControlsEffects_Background(), &fill, {0, 0, 1024, 768}, {0, 0}, &target, 0.6f, {0, 0});
        benchmark::DoNotOptimize(target.Handle()->ScanLine(0));
    }
}
BENCHMARK(BM_AlphaBlend_1024x768)->Unit(benchmark::kMillisecond);

void BM_ImageListDrawMasked(benchmark::State& state) {
    vcl::TBitmap glyph(16, 16, vcl::pf24bit);
    glyph.Canvas()->Brush()->SetColor(gdi::clFuchsia);
    glyph.Canvas()->FillRect({0, 0, 16, 16});
    glyph.Canvas()->Brush()->SetColor(gdi::clRed);
    glyph.Canvas()->Ellipse(2, 2, 14, 14);
    TLMDImageListItem item(16, 16);
    item.SetMaskedState(true);
    item.AddMasked(&glyph, gdi::clFuchsia);
    item.SetBkColor(gdi::clYellow);
    item.SetBlendColor(gdi::clNavy);
    item.SetDrawingStyle(state.range(0) == 0 ? vcl::dsTransparent : vcl::dsSelected);
    vcl::TBitmap target(64, 64, vcl::pf32bit);
    for (auto _ : state) item.Draw(target.Canvas(), 8, 8, 0);
}
BENCHMARK(BM_ImageListDrawMasked)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace
