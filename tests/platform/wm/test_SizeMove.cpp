// The move and size loop: a caption drag moves the window, sizing edges size it within its limits, controls that
// answer HTCAPTION or a sizing code move and size inside their parent, Escape puts everything back.
#include "WmTestSupport.h"

#include "platform/backend/null/testing/InputInjector.h"

namespace wm_test {
namespace {

using wm::testing::InputInjector;

class SizeMoveTest : public WmTest {
protected:
    InputInjector input{app};
};

TEST_F(SizeMoveTest, ACaptionDragMovesTheWindow) {
    HWND w = Make("w", WS_OVERLAPPEDWINDOW | WS_VISIBLE, nullptr, {100, 100, 400, 300});
    spy.clear();
    input.drag({200, 110}, {250, 140}, 3);
    EXPECT_EQ(WindowRect(w), (TRect{150, 130, 450, 330}));
    EXPECT_TRUE(spy.inOrder({"w WM_NCLBUTTONDOWN posted", "  w WM_SYSCOMMAND sent", "    w WM_ENTERSIZEMOVE sent",
                             "w WM_MOVING sent", "w WM_WINDOWPOSCHANGING sent", "w WM_WINDOWPOSCHANGED sent",
                             "w WM_CAPTURECHANGED sent", "w WM_EXITSIZEMOVE sent"}));
    EXPECT_EQ(spy.lines({WM_MOVING}).size(), 3u);
    EXPECT_EQ(GetCapture(), nullptr);
    EXPECT_TRUE(spy.lines({WM_NCLBUTTONUP, WM_LBUTTONUP}).empty()) << "the release ends the loop";
    // A later move goes to the window again.
    spy.clear();
    input.moveTo({300, 200});
    EXPECT_EQ(spy.lines({WM_MOUSEMOVE}), (Lines{"w WM_MOUSEMOVE posted"}));
}

TEST_F(SizeMoveTest, SizingEdgesSizeWithinTheTrackingLimitsAndEscapeRestores) {
    HWND w = Make("w", WS_OVERLAPPEDWINDOW | WS_VISIBLE, nullptr, {100, 100, 400, 300});
    input.drag({399, 299}, {449, 319}); // the bottom-right corner
    EXPECT_EQ(WindowRect(w), (TRect{100, 100, 450, 320}));
    input.drag({100, 200}, {500, 200}); // the left edge, past the smallest width
    EXPECT_EQ(WindowRect(w), (TRect{450 - 112, 100, 450, 320}));
    EXPECT_TRUE(spy.inOrder({"w WM_SIZING sent"}));
    // Escape during a move puts the window back.
    const TRect before = WindowRect(w);
    input.moveTo({365, 110}); // the caption, between the system menu and the buttons
    input.press();
    input.moveTo({300, 50});
    EXPECT_NE(WindowRect(w), before);
    input.tap(VK_ESCAPE);
    EXPECT_EQ(WindowRect(w), before);
    EXPECT_EQ(GetCapture(), nullptr);
    input.release();
    EXPECT_EQ(WindowRect(w), before);
}

// A control that moves by its client area and sizes by its bottom-right corner, as library controls do.
TEST_F(SizeMoveTest, AControlMovesAndSizesInsideItsParentByItsHitTest) {
    HWND parent = Make("parent", WS_POPUP | WS_VISIBLE, nullptr, {0, 0, 400, 300});
    int keptLeft = -1;
    HWND panel = MakeHandled("panel",
                             [&keptLeft](HWND h, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
                                 if (m == WM_NCHITTEST) {
                                     TPoint p{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
                                     ScreenToClient(h, &p);
                                     return p.X >= 90 && p.Y >= 40 ? HTBOTTOMRIGHT : HTCAPTION;
                                 }
                                 if (m == WM_MOVING && keptLeft >= 0)
                                     reinterpret_cast<TRect*>(lp)->Left = keptLeft,
                                     reinterpret_cast<TRect*>(lp)->Right = keptLeft + 150;
                                 return DefWindowProc(h, m, wp, lp);
                             },
                             WS_CHILD | WS_VISIBLE, parent, {50, 50, 200, 150});
    input.drag(InputInjector::screenPoint(panel, {10, 10}), InputInjector::screenPoint(panel, {30, 25}));
    EXPECT_EQ(WindowRect(panel), (TRect{70, 65, 220, 165}));
    input.drag(InputInjector::screenPoint(panel, {145, 95}), InputInjector::screenPoint(panel, {165, 135}));
    EXPECT_EQ(WindowRect(panel), (TRect{70, 65, 240, 205}));
    // WM_MOVING may change the rectangle (screen coordinates): here the control keeps its left edge.
    keptLeft = 70;
    input.drag(InputInjector::screenPoint(panel, {10, 10}), InputInjector::screenPoint(panel, {60, 10}));
    EXPECT_EQ(WindowRect(panel).Left, 70);
}

TEST_F(SizeMoveTest, CaptionButtonsActOnTheRelease) {
    HWND w = Make("w", WS_OVERLAPPEDWINDOW | WS_VISIBLE, nullptr, {100, 100, 400, 300});
    TPoint close{WindowRect(w).Right - 8, 110};
    // Released elsewhere: nothing.
    input.moveTo(close);
    input.press();
    input.moveTo({200, 200});
    input.release();
    EXPECT_TRUE(IsWindow(w));
    app.advance(1000); // not a double click
    input.moveTo(close);
    input.press();
    EXPECT_TRUE(IsWindow(w)) << "the press alone does nothing";
    input.release();
    EXPECT_FALSE(IsWindow(w));
}

} // namespace
} // namespace wm_test
