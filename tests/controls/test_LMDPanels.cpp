// The panels: a bevel panel's border and client area by bevel mode, Ctl3D and the platform's control style; its
// window re-created by any change of the bevel; the parent panel's background picture (kept, dropped, rebuilt on
// growing only); the fill panel's picture that a gradient rebuilds at every size, its painted fill and caption, and
// the font of a turned caption.
#include "ControlBasesTestSupport.h"
#include "ControlsTestSupport.h"

#include "controls/LMDFXCaption.h"
#include "controls/LMDFillObject.h"
#include "platform/gdi/testing/Png.h"
#include "platform/wm/Window.h"

#include <functional>

namespace bases_test {
namespace {

using gdi::testing::Legend;

class PanelTest : public BasesTest {};

TEST_F(PanelTest, ABevelPanelsBorderAndClientAreaFollowItsBevelMode) {
    struct Case {
        const char* name;
        const char* bevel; // description lines of the bevel
        bool ctl3D;
        bool newStyle;
        // Compared after masking with WS_BORDER and WS_EX_CLIENTEDGE, so other style bits of the
        // window do not matter.
        wm::DWORD style, exStyle; // the border bits the window gets
        int frame;                // what the window's border takes on each side
        int bevelExtent;          // what the bevel takes inside the client area
        bool empty;
    };
    // In the Windows look the window itself carries the border: a client edge of 2 when both Ctl3D
    // and new-style controls are on, otherwise a plain border of 1. In the other modes the bevel
    // is drawn inside the client area. The custom row adds up as 1 for the outer frame, 2 for the
    // ring and 1 for the inner frame, which makes 4.
    const Case cases[] = {
        {"Windows look", "Bevel.Mode = bmWindows", true, true, 0, wm::WS_EX_CLIENTEDGE, 2, 0, false},
        {"Windows look without Ctl3D", "Bevel.Mode = bmWindows", false, true, wm::WS_BORDER, 0, 1, 0, false},
        {"Windows look on old-style controls", "Bevel.Mode = bmWindows", true, false, wm::WS_BORDER, 0, 1, 0, false},
        {"standard single frame", "Bevel.Mode = bmStandard", true, true, 0, 0, 0, 1, false},
        {"standard raised frame", "Bevel.Mode = bmStandard\n    Bevel.StandardStyle = lsRaised", true, true, 0, 0, 0, 2,
         false},
        {"edge", "Bevel.Mode = bmEdge", true, true, 0, 0, 0, 2, false},
        {"two custom frames and a ring",
         "Bevel.StyleOuter = bvRaised\n    Bevel.StyleInner = bvLowered\n    Bevel.BorderWidth = 2", true, true, 0, 0,
         0, 4, false},
        {"no bevel", "Bevel.Mode = bmCustom", true, true, 0, 0, 0, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Has to exist before Show, because the window's border bits are checked as they were
        // given at creation. It lasts for one row, so the next starts with its own setting.
        controls_test::FakeSystemInfo system;
        system.NewStyle = c.newStyle;
        Show(std::string(R"(object F: TBasesForm
  object P: TTestBevelPanel
    Left = 10
    Top = 10
    Width = 100
    Height = 60
    ParentCtl3D = False
    Ctl3D = )") +
             (c.ctl3D ? "True" : "False") + "\n    " + c.bevel + R"(
    object Child: TTestBevelPanel
      Align = alClient
    end
  end
end
)");
        auto* panel = Find<TTestBevelPanel>("P");
        const auto style = static_cast<wm::DWORD>(wm::GetWindowLongPtr(panel->Handle(), wm::GWL_STYLE));
        const auto exStyle = static_cast<wm::DWORD>(wm::GetWindowLongPtr(panel->Handle(), wm::GWL_EXSTYLE));
        EXPECT_EQ(style & wm::WS_BORDER, c.style);
        EXPECT_EQ(exStyle & wm::WS_EX_CLIENTEDGE, c.exStyle);
        // For the Windows look with its client edge this is 100 - 2 * 2 = 96 wide and 60 - 2 * 2 =
        // 56 high.
        EXPECT_EQ(panel->ClientRect(), (gdi::TRect{0, 0, 100 - 2 * c.frame, 60 - 2 * c.frame}));
        const int inner = c.frame + c.bevelExtent;
        // The rectangle is in client coordinates, so its left side is the bevel's extent alone,
        // while the right side loses the window border twice and the bevel once. With the ring,
        // frame 0 and extent 4 give 4, 4, 96, 56.
        EXPECT_EQ(panel->BeveledRect(),
                  (gdi::TRect{c.bevelExtent, c.bevelExtent, 100 - c.frame - inner, 60 - c.frame - inner}));
        EXPECT_EQ(Find<TTestBevelPanel>("Child")->BoundsRect(), panel->BeveledRect()) << "children align inside";
        // The panel holds a child in each row and still counts as empty when it has no bevel, so
        // children have no say in it.
        EXPECT_EQ(panel->GetEmpty(), c.empty);
    }
}

TEST_F(PanelTest, AnyChangeOfItsBevelReCreatesTheWindow) {
    Show(R"(object F: TBasesForm
  object P: TTestBevelPanel
    Bevel.Mode = bmStandard
  end
end
)");
    auto* panel = Find<TTestBevelPanel>("P");
    // Applied one after another to the same panel, so the mode stays bmWindows after the first.
    // The later changes re-create the window even though that look does not use them.
    const std::function<void(TLMDBevel*)> changes[] = {
        [](TLMDBevel* b) { b->SetMode(bmWindows); },
        [](TLMDBevel* b) { b->SetBorderWidth(3); },
        [](TLMDBevel* b) { b->SetColor(1, gdi::clRed); },
        [](TLMDBevel* b) { b->SetBevelStyleOuter(bvFrameRaised); },
    };
    for (const auto& change : changes) {
        const wm::HWND before = panel->Handle();
        change(panel->Bevel());
        // Asked before Handle(), which could create a missing window on demand and so hide that
        // the panel had been left without one.
        EXPECT_TRUE(panel->HandleAllocated());
        EXPECT_NE(panel->Handle(), before);
    }
    EXPECT_NE(wm::GetWindowLongPtr(panel->Handle(), wm::GWL_EXSTYLE) & wm::WS_EX_CLIENTEDGE, 0)
        << "the new window has the new border";
    const wm::HWND before = panel->Handle();
    panel->SetColor(gdi::clRed);
    EXPECT_EQ(panel->Handle(), before) << "other changes only repaint";
    panel->SetCtl3D(false);
    EXPECT_NE(panel->Handle(), before) << "Ctl3D changes the Windows look's border";
    EXPECT_NE(wm::GetWindowLongPtr(panel->Handle(), wm::GWL_STYLE) & wm::WS_BORDER, 0);
}

constexpr const char* kParent = R"(object F: TBasesForm
  Width = 400
  Height = 300
  object Back: TTestParentPanel
    Left = 10
    Top = 10
    Width = 100
    Height = 60
  end
  object Fill: TTestFillPanel
    Left = 150
    Top = 10
    Width = 100
    Height = 60
    FillObject.Style = sfGradient
  end
end
)";

TEST_F(PanelTest, AParentPanelKeepsAPictureOnlyForAnImageAndRebuildsItWhenItGrows) {
    Show(kParent);
    auto* back = Find<TTestParentPanel>("Back");
    EXPECT_EQ(back->BackPicture(), nullptr);
    EXPECT_TRUE(back->GetEmpty());
    TLMDImageList* list = MakeCheckerList(form());
    back->SetImageList(list);
    ASSERT_NE(back->BackPicture(), nullptr);
    EXPECT_FALSE(back->GetEmpty()) << "an image to show";
    // Fetches the picture anew at each call, because a resize may replace it and a pointer kept
    // from before would then be stale.
    auto size = [&] { return std::pair{back->BackPicture()->Width(), back->BackPicture()->Height()}; };
    EXPECT_EQ(size(), (std::pair{100, 60}));
    back->SetBounds(10, 10, 120, 70);
    EXPECT_EQ(size(), (std::pair{120, 70})) << "grown: made again";
    back->SetBounds(10, 10, 80, 40);
    EXPECT_EQ(size(), (std::pair{120, 70})) << "shrunk: the larger picture serves";
    back->SetIndex(0, 5);
    EXPECT_EQ(back->BackPicture(), nullptr) << "no valid image any more";

    auto* fill = Find<TTestFillPanel>("Fill");
    ASSERT_NE(fill->BackPicture(), nullptr);
    // Smaller in both directions, from 100 x 60 to 60 x 30. The parent panel above would have kept
    // its larger picture here, but a gradient has to span the exact size.
    fill->SetBounds(150, 10, 60, 30);
    EXPECT_EQ(fill->BackPicture()->Width(), 60) << "a gradient is made again at every size";
    fill->FillObject()->SetFillStyle(sfNone);
    EXPECT_EQ(fill->BackPicture(), nullptr);
}

TEST_F(PanelTest, AFillPanelPaintsItsFillAndCaptionInsideItsBevel) {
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
    EXPECT_EQ(Grid(fill, legend, &corner), "sss\nsnn\nsnn\n");
    // The caption is centred: text pixels (neither the fill nor the bevel) only in the middle of the panel.
    const gdi::TRect r = InSurface(fill);
    int text = 0;
    // The loops leave out the one-pixel bevel line on each side. On a panel of 120 x 40, text may
    // then lie at 41 to 79 across and 11 to 29 down, counted from the panel's corner.
    for (int x = r.Left + 1; x < r.Right - 1; ++x)
        for (int y = r.Top + 1; y < r.Bottom - 1; ++y)
            if (surface().GetPixel(x, y) != gdi::ColorToRGB(gdi::clNavy)) {
                ++text;
                EXPECT_GT(x, r.Left + 40);
                EXPECT_LT(x, r.Right - 40);
                EXPECT_GT(y, r.Top + 10);
                EXPECT_LT(y, r.Bottom - 10);
            }
    // Without this, a caption that was not painted at all would pass, since the checks in the loop
    // run only for text pixels.
    EXPECT_GT(text, 10);
    // Empty: no caption, no fill, no image: only its colour.
    auto* plain = Find<TTestFillPanel>("Plain");
    EXPECT_TRUE(plain->GetEmpty());
    const gdi::TRect all{0, 0, 120, 40};
    // Builds the picture in the form Grid returns: 40 rows of 120 letters, each ended by a line
    // break.
    const std::string teal = [] {
        std::string s;
        for (int i = 0; i < 40; ++i) s += std::string(120, 't') + "\n";
        return s;
    }();
    EXPECT_EQ(Grid(plain, legend, &all), teal);
}

TEST_F(PanelTest, ATurnedCaptionInAFontThatCannotTurnTakesArial) {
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
    // Turning the caption is enough to have the font checked; no repaint happens between this and
    // the comparison of the names.
    fill->CaptionFx()->SetAngle(90);
    outline->CaptionFx()->SetAngle(90);
    EXPECT_EQ(fill->Font()->Name(), "Arial");
    EXPECT_EQ(outline->Font()->Name(), "Times New Roman") << "an outline font turns as it is";
    EXPECT_EQ(fill->Canvas()->Font()->Name(), "Arial") << "the caption is drawn in it";
    app.pump();
    fill->Font()->SetName("MS Sans Serif");
    EXPECT_EQ(fill->Font()->Name(), "Arial") << "a font chosen later is checked again";
    // The angle goes back to 0 before the name is set. In the other order the name would be
    // replaced by Arial again, as in the step above.
    fill->CaptionFx()->SetAngle(0);
    fill->Font()->SetName("MS Sans Serif");
    EXPECT_EQ(fill->Font()->Name(), "MS Sans Serif") << "not turned: any font";
}

} // namespace
} // namespace bases_test
