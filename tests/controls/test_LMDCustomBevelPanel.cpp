// The bevel panel: its border and client area by bevel mode, Ctl3D and the platform's control style, and its window
// re-created by any change of the bevel.
#include "ControlBasesTestSupport.h"
#include "ControlsTestSupport.h"

#include "platform/wm/Window.h"

#include <functional>

namespace bases_test {
namespace {

// Checks a bevel panel through its real window: the border bits in the window styles, the client
// area, and the beveled rectangle that an aligned child must fill. The first test streams a fresh
// form for each table row and compares geometry. The second keeps one panel and watches its window
// handle across a sequence of changes, where later steps rely on the mode set by the first.
class BevelPanelTest : public BasesTest {};

TEST_F(BevelPanelTest, ABevelPanelsBorderAndClientAreaFollowItsBevelMode) {
    struct Case {
        const char* name;
        const char* bevel; // description lines of the bevel
        bool ctl3D;
        bool newStyle;
        wm::DWORD style, exStyle; // the border bits the window gets
        int frame;                // what the window's border takes on each side
        // Measured in client coordinates, so it excludes the frame. The two custom frames and
        // their ring of 2 take 4, leaving {4, 4, 96, 56} of the 100 x 60 panel.
        int bevelExtent;          // what the bevel takes inside the client area
        bool empty;
    };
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
        // Must be set before Show, since the border is chosen when the panel's window is created.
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
        EXPECT_EQ(panel->ClientRect(), (gdi::TRect{0, 0, 100 - 2 * c.frame, 60 - 2 * c.frame}));
        const int inner = c.frame + c.bevelExtent;
        // The right edge loses both window borders and both bevel sides: a frame of 2 with no
        // bevel gives 100 - 2 - 2 = 96, the full client width.
        EXPECT_EQ(panel->BeveledRect(),
                  (gdi::TRect{c.bevelExtent, c.bevelExtent, 100 - c.frame - inner, 60 - c.frame - inner}));
        EXPECT_EQ(Find<TTestBevelPanel>("Child")->BoundsRect(), panel->BeveledRect()) << "children align inside";
        // Zero extent alone is not empty: the Windows look takes nothing inside the client area
        // yet still counts as a bevel.
        EXPECT_EQ(panel->GetEmpty(), c.empty);
    }
}

TEST_F(BevelPanelTest, AnyChangeOfItsBevelReCreatesTheWindow) {
    Show(R"(object F: TBasesForm
  object P: TTestBevelPanel
    Bevel.Mode = bmStandard
  end
end
)");
    auto* panel = Find<TTestBevelPanel>("P");
    // Order matters: the first entry switches to bmWindows, and the border checks after the loop
    // need that mode to survive the other three.
    const std::function<void(TLMDBevel*)> changes[] = {
        [](TLMDBevel* b) { b->SetMode(bmWindows); },
        [](TLMDBevel* b) { b->SetBorderWidth(3); },
        [](TLMDBevel* b) { b->SetColor(1, gdi::clRed); },
        [](TLMDBevel* b) { b->SetBevelStyleOuter(bvFrameRaised); },
    };
    for (const auto& change : changes) {
        const wm::HWND before = panel->Handle();
        change(panel->Bevel());
        // Asked before Handle(), which would itself create a missing window and hide that the
        // change had not done so.
        EXPECT_TRUE(panel->HandleAllocated());
        EXPECT_NE(panel->Handle(), before);
    }
    EXPECT_NE(wm::GetWindowLongPtr(panel->Handle(), wm::GWL_EXSTYLE) & wm::WS_EX_CLIENTEDGE, 0)
        << "the new window has the new border";
    const wm::HWND before = panel->Handle();
    panel->SetColor(gdi::clRed);
    EXPECT_EQ(panel->Handle(), before) << "other changes only repaint";
    // The handle in before is still current here because the colour change kept the window.
    panel->SetCtl3D(false);
    EXPECT_NE(panel->Handle(), before) << "Ctl3D changes the Windows look's border";
    EXPECT_NE(wm::GetWindowLongPtr(panel->Handle(), wm::GWL_STYLE) & wm::WS_BORDER, 0);
}

} // namespace
} // namespace bases_test
