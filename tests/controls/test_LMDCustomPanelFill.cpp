// The fill panel: its picture that a gradient rebuilds at every size, its painted fill and caption inside its bevel,
// and the font of a turned caption.
#include "ControlBasesTestSupport.h"
#include "ControlsTestSupport.h"

#include "controls/LMDFXCaption.h"
#include "controls/LMDFillObject.h"
#include "platform/gdi/testing/Png.h"

namespace bases_test {
namespace {

using gdi::testing::Legend;

// Shows fill panels from form text and judges them by the pixels that reach the surface, then by
// the font a turned caption ends up with. Each test streams its own form through Show, looks the
// panels up by name and reads pixels relative to a panel's corner through Grid, or in surface
// coordinates through InSurface. Expected colours are exact, so a fill or effect that is one
// colour step off fails. The last test looks at the panel's font and canvas objects instead of at
// pixels.
class FillPanelTest : public BasesTest {};

TEST_F(FillPanelTest, AFillPanelPaintsItsFillAndCaptionInsideItsBevel) {
    Show(R"(object F: TBasesForm
  Width = 300
  Height = 200
  object Fill: TTestFillPanel
    Left = 10
    Top = 10
    Width = 120
    Height = 40
    Caption = 'Sum'
    Font.Color = clWhite
    Font.Name = 'Arial'
    Bevel.StyleOuter = bvLowered
    FillObject.Style = sfBrush
    FillObject.Brush.Color = clNavy
  end
  object Plain: TTestFillPanel
    Left = 10
    Top = 80
    Width = 120
    Height = 40
    Color = clTeal
  end
end
)");
    gdi::testing::SaveTestPng(surface(), "lmd_fill_panels");
    auto* fill = Find<TTestFillPanel>("Fill");
    const Legend legend{{gdi::clBtnShadow, 's'}, {gdi::clNavy, 'n'}, {gdi::clTeal, 't'}};
    const gdi::TRect corner{0, 0, 3, 3};
    // The lowered bevel is one pixel wide here: shadow along the top row and the left column, with
    // the navy fill starting at (1, 1).
    EXPECT_EQ(Grid(fill, legend, &corner), "sss\nsnn\nsnn\n");
    // The caption is centred: text pixels (neither the fill nor the bevel) only in the middle of the panel.
    const gdi::TRect r = InSurface(fill);
    int text = 0;
    // The scan leaves out the outermost pixel on each side, because the bevel there is not navy
    // and would be counted as text.
    for (int x = r.Left + 1; x < r.Right - 1; ++x)
        for (int y = r.Top + 1; y < r.Bottom - 1; ++y)
            if (surface().GetPixel(x, y) != gdi::ColorToRGB(gdi::clNavy)) {
                ++text;
                EXPECT_GT(x, r.Left + 40);
                EXPECT_LT(x, r.Right - 40);
                EXPECT_GT(y, r.Top + 10);
                EXPECT_LT(y, r.Bottom - 10);
            }
    // Without this count the position checks above would pass for a panel that drew no caption at
    // all.
    EXPECT_GT(text, 10);
    // Empty: no caption, no fill, no image: only its colour.
    auto* plain = Find<TTestFillPanel>("Plain");
    EXPECT_TRUE(plain->GetEmpty());
    const gdi::TRect all{0, 0, 120, 40};
    const std::string teal = [] {
        std::string s;
        for (int i = 0; i < 40; ++i) s += std::string(120, 't') + "\n";
        return s;
    }();
    EXPECT_EQ(Grid(plain, legend, &all), teal);
}

// A panel's background effects reach every pixel of it, its last column and row included.
TEST_F(FillPanelTest, EachBackgroundEffectCoversTheWholePanel) {
    // Each effect works on pure red (255, 0, 0), so the result can be followed: inverted it is (0,
    // 255, 255), and 100 darker it is (155, 0, 0), with green and blue held at 0. Flipping leaves
    // an even fill unchanged, so that case fails only on pixels the flip spoils or misses.
    struct Case {
        const char* name;
        const char* settings;
        gdi::COLORREF expected;
    } cases[] = {
        {"grey", "BackFX.GrayScale = True", gdi::RGB(76, 76, 76)},
        {"invert", "BackFX.Invert = True", gdi::RGB(0, 255, 255)},
        {"brightness", "BackFX.Brightness = -100", gdi::RGB(155, 0, 0)},
        {"mirror and row flip", "BackFX.FlipVertical = True\n    BackFX.FlipHorizontal = True", gdi::RGB(255, 0, 0)},
        {"alpha blend", "BackFX.AlphaBlend.FillObject.Style = sfBrush\n    BackFX.AlphaBlend.Strength = 0.5",
         gdi::RGB(255, 127, 127)}, // 255 + Round(-127.5), rounded to even
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Show(std::string(R"(object F: TBasesForm
  object Fill: TTestFillPanel
    Left = 10
    Top = 10
    Width = 20
    Height = 10
    FillObject.Style = sfBrush
    FillObject.Brush.Color = clRed
    )") + c.settings +
             R"(
  end
end
)");
        auto* fill = Find<TTestFillPanel>("Fill");
        const gdi::TRect r = InSurface(fill);
        // An empty rectangle would give no wrong pixels, so the width is settled before the count.
        ASSERT_EQ(r.Width(), 20);
        int wrong = 0;
        for (int y = r.Top; y < r.Bottom; ++y)
            for (int x = r.Left; x < r.Right; ++x)
                if (surface().GetPixel(x, y) != c.expected) ++wrong;
        EXPECT_EQ(wrong, 0);
        EXPECT_EQ(surface().GetPixel(r.Right - 1, r.Bottom - 1), c.expected) << "the last pixel";
    }
}

TEST_F(FillPanelTest, ATurnedCaptionInAFontThatCannotTurnTakesArial) {
    Show(R"(object F: TBasesForm
  object Fill: TTestFillPanel
    Caption = 'Up'
    Font.Name = 'MS Sans Serif'
  end
  object Outline: TTestFillPanel
    Caption = 'Up'
    Font.Name = 'Times New Roman'
  end
end
)");
    auto* fill = Find<TTestFillPanel>("Fill");
    auto* outline = Find<TTestFillPanel>("Outline");
    fill->CaptionFx()->SetAngle(90);
    outline->CaptionFx()->SetAngle(90);
    EXPECT_EQ(fill->Font()->Name(), "Arial");
    EXPECT_EQ(outline->Font()->Name(), "Times New Roman") << "an outline font turns as it is";
    EXPECT_EQ(fill->Canvas()->Font()->Name(), "Arial") << "the caption is drawn in it";
    app.pump();
    fill->Font()->SetName("MS Sans Serif");
    EXPECT_EQ(fill->Font()->Name(), "Arial") << "a font chosen later is checked again";
    // Going back to angle 0 is not expected to bring the earlier font back: the name is set again,
    // and this time it stays.
    fill->CaptionFx()->SetAngle(0);
    fill->Font()->SetName("MS Sans Serif");
    EXPECT_EQ(fill->Font()->Name(), "MS Sans Serif") << "not turned: any font";
}

} // namespace
} // namespace bases_test
