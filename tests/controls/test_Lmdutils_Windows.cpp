// The window helpers on a screen of 800 x 600 with a work area of 800 x 560: centring, the nine places in a
// rectangle, the reference rectangles, and the control tree.
#include "controls/Lmdutils.h"
#include "platform/gdi/Dc.h"
#include "platform/vcl/Controls.h"
#include "platform/wm/Wm.h"
#include "platform/wm/testing/HeadlessApp.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using gdi::TRect;

backend::NullBackend::Options SmallScreen() {
    backend::NullBackend::Options options;
    options.Screen = {0, 0, 800, 600};
    options.WorkArea = {0, 0, 800, 560};
    return options;
}

struct WindowHelperTest : ::testing::Test {
    WindowHelperTest() {
        wm::WNDCLASS wc;
        wc.lpfnWndProc = wm::DefWindowProc;
        wc.lpszClassName = "Placed";
        wm::RegisterClass(wc);
    }
    wm::HWND Window(const TRect& r) {
        return wm::CreateWindowEx(0, "Placed", "", wm::WS_POPUP, r.Left, r.Top, r.Width(), r.Height(), nullptr, nullptr,
                                  nullptr, nullptr);
    }
    static TRect Rect(wm::HWND w) {
        TRect r;
        wm::GetWindowRect(w, &r);
        return r;
    }
    wm::testing::HeadlessApp app{SmallScreen()};
};

TEST_F(WindowHelperTest, CenterWindowKeepsTheWindowOnTheScreen) {
    struct Case {
        int w, h;
        bool upperThird;
        TRect expected;
    };
    const Case cases[] = {
        {200, 100, false, {300, 250, 500, 350}}, {200, 100, true, {300, 166, 500, 266}},
        {201, 101, false, {299, 249, 500, 350}}, {1000, 700, false, {0, 0, 1000, 700}},
        {1000, 100, true, {0, 166, 1000, 266}},
    };
    for (const Case& c : cases) {
        wm::HWND w = Window({40, 40, 40 + c.w, 40 + c.h});
        LMDCenterWindow(w, c.upperThird);
        EXPECT_EQ(Rect(w), c.expected) << c.w << " x " << c.h << (c.upperThird ? " upper third" : "");
    }
}

TEST_F(WindowHelperTest, CenterChildWindowCentresOnTheParentWithinTheScreensRightAndBottom) {
    struct Case {
        const char* name;
        TRect parent;
        int w, h;
        TRect expected;
    };
    const Case cases[] = {
        {"inside", {100, 100, 500, 400}, 200, 100, {200, 200, 400, 300}},
        {"past the bottom right", {700, 500, 900, 650}, 200, 200, {600, 400, 800, 600}},
        {"above the top", {0, -100, 200, 0}, 100, 300, {50, 0, 150, 300}},
        {"left of the screen stays there", {-100, 0, 0, 100}, 200, 50, {-150, 25, 50, 75}},
    };
    for (const Case& c : cases) {
        wm::HWND parent = Window(c.parent);
        wm::HWND child = Window({0, 0, c.w, c.h});
        LMDCenterChildWindow(parent, child, true);
        EXPECT_EQ(Rect(child), c.expected) << c.name;
    }
}

TEST_F(WindowHelperTest, PositionWindowTakesNinePlacesInARectangle) {
    struct Case {
        TLMDDlgPosition position;
        int x, y;
    };
    const TRect target{100, 100, 500, 400};
    const Case cases[] = {
        {bpCustom, 100, 100},       {bpTopLeft, 100, 100},     {bpTopCenter, 250, 100},   {bpTopRight, 400, 100},
        {bpCenterLeft, 100, 225},   {bpCenter, 250, 225},      {bpCenterRight, 400, 225}, {bpBottomLeft, 100, 350},
        {bpBottomCenter, 250, 350}, {bpBottomRight, 400, 350},
    };
    wm::HWND w = Window({0, 0, 100, 50});
    for (const Case& c : cases) {
        LMDPositionWindow(w, target, c.position, false);
        EXPECT_EQ(Rect(w), (TRect{c.x, c.y, c.x + 100, c.y + 50})) << c.position;
    }
    // Past the screen's right edge the window is put at the rectangle's right; nothing goes above or left of the
    // screen.
    wm::HWND wide = Window({0, 0, 250, 100});
    LMDPositionWindow(wide, {600, 0, 900, 300}, bpTopLeft, false);
    EXPECT_EQ(Rect(wide), (TRect{650, 0, 900, 100}));
    LMDPositionWindow(wide, {-300, -300, -100, -100}, bpTopLeft, false);
    EXPECT_EQ(Rect(wide), (TRect{0, 0, 250, 100}));
    LMDPositionWindow(wide, {0, 550, 300, 700}, bpTopLeft, false);
    EXPECT_EQ(Rect(wide), (TRect{0, 600, 250, 700})) << "past the bottom: at the rectangle's bottom";
}

TEST_F(WindowHelperTest, TargetRectanglesOfTheScreen) {
    EXPECT_EQ(LMDDlgGetTargetRect(brScreen), (TRect{0, 0, 800, 600}));
    EXPECT_EQ(LMDDlgGetTargetRect(brScreenWorkArea), (TRect{0, 0, 800, 560}));
    EXPECT_EQ(LMDDlgGetTargetRect(brMainForm), (TRect{0, 0, 800, 600})) << "no main form";
    EXPECT_EQ(LMDDlgGetTargetRect(brActiveWindow), (TRect{0, 0, 800, 600})) << "no active form";
}

TEST(LMDExplodeSteps, CornersMoveByFloatingStepsCutTowardZero) {
    using Steps = std::vector<TRect>;
    EXPECT_EQ(LMDExplodeSteps({100, 50, 300, 150}, 0, 0, 4),
              (Steps{{25, 12, 75, 37}, {50, 25, 150, 75}, {75, 37, 225, 112}, {100, 50, 300, 150}}));
    EXPECT_EQ(LMDExplodeSteps({100, 50, 300, 150}, 301, 0, 4),
              (Steps{{250, 12, 300, 37}, {200, 25, 300, 75}, {150, 37, 300, 112}, {100, 50, 300, 150}}));
    // Right and bottom are measured from the left and top already cut to whole pixels; left of the screen the
    // cut goes toward zero.
    EXPECT_EQ(LMDExplodeSteps({-50, 10, 50, 30}, -101, 0, 4).front(), (TRect{-88, 2, -63, 7}));
    EXPECT_TRUE(LMDExplodeSteps({0, 0, 10, 10}, 0, 0, 0).empty());
}

TEST(LMDExplodeSteps, TheSecondAnimationFliesHalfWayThenGrowsIntoTheWindow) {
    using Steps = std::vector<TRect>;
    EXPECT_EQ(LMDExplodeSteps2({100, 50, 300, 150}, 0, 0, 2, 20, 10, true),
              (Steps{{25, 75, 45, 85}, {50, 150, 70, 160}, {75, 100, 185, 155}, {100, 50, 300, 150}}));
    EXPECT_EQ(LMDExplodeSteps2({100, 50, 300, 150}, 0, 0, 2, 20, 10, false),
              (Steps{{75, 100, 185, 155}, {100, 50, 300, 150}}));
}

TEST_F(WindowHelperTest, TheAnimationLeavesTheScreenAsItWas) {
    wm::HWND w = Window({100, 100, 300, 200});
    wm::ShowWindow(w, wm::SW_SHOW);
    auto screen = [] {
        gdi::HDC dc = wm::GetDC(nullptr);
        std::vector<gdi::TColor> pixels;
        for (int y = 0; y < 600; y += 7)
            for (int x = 0; x < 800; x += 7) pixels.push_back(gdi::GetPixel(dc, x, y));
        wm::ReleaseDC(nullptr, dc);
        return pixels;
    };
    const auto before = screen();
    LMDExplodeDraw(LMDExplodeSteps({100, 100, 300, 200}, 0, 0, 8), 1);
    EXPECT_EQ(screen(), before);
}

TEST(LMDIsChild, TheControlItselfAndItsParentsAreAncestors) {
    vcl::TWinControl root(nullptr);
    auto* panel = new vcl::TWinControl(&root);
    panel->SetParent(&root);
    auto* leaf = new vcl::TWinControl(&root);
    leaf->SetParent(panel);
    vcl::TWinControl stranger(nullptr);
    EXPECT_TRUE(LMDIsChild(leaf, leaf));
    EXPECT_TRUE(LMDIsChild(leaf, panel));
    EXPECT_TRUE(LMDIsChild(leaf, &root));
    EXPECT_FALSE(LMDIsChild(panel, leaf));
    EXPECT_FALSE(LMDIsChild(leaf, &stranger));
    EXPECT_FALSE(LMDIsChild(nullptr, &root));
}

} // namespace
