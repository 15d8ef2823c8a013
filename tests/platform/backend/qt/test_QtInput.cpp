// Mouse and keys delivered by Qt (offscreen) into the layer's input path: the layer's hit test finds the child, the
// layer tells double clicks itself, and every key (Alt+letter, Ctrl+letter, Tab, F10) reaches the layer's key path
// while no Qt shortcut ever fires.
#include "QtTestSupport.h"

namespace qt_test {
namespace {

class QtInputTest : public QtTest {
protected:
    // A frame window with two children side by side.
    void MakeFrame() {
        frame = Make("frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, nullptr, {40, 30, 440, 330});
        left = Make("left", WS_CHILD | WS_VISIBLE, frame, {10, 10, 150, 200});
        right = Make("right", WS_CHILD | WS_VISIBLE, frame, {170, 10, 350, 200});
        ASSERT_TRUE(qt::WaitShown(frame));
        qt::Pump();
        spy.clear();
    }
    HWND frame = nullptr, left = nullptr, right = nullptr;
};

TEST_F(QtInputTest, AClickSentThroughQtReachesTheChildTheLayersHitTestFinds) {
    MakeFrame();
    qt::Click(ScreenPoint(right, {25, 35}));
    qt::Pump();
    const Lines clicks = spy.lines({WM_LBUTTONDOWN, WM_LBUTTONUP});
    EXPECT_EQ(clicks, (Lines{"right WM_LBUTTONDOWN posted", "right WM_LBUTTONUP posted"}));
    EXPECT_TRUE(spy.inOrder({"right WM_NCHITTEST sent"}, {WM_NCHITTEST})) << "found by the layer's own hit test";
    bool found = false;
    for (const auto& e : spy.entries()) {
        if (e.message != WM_LBUTTONDOWN) continue;
        found = true;
        EXPECT_EQ(e.hwnd, right);
        EXPECT_EQ(GET_X_LPARAM(e.lParam), 25);
        EXPECT_EQ(GET_Y_LPARAM(e.lParam), 35);
        EXPECT_EQ(e.wParam & MK_LBUTTON, MK_LBUTTON);
    }
    EXPECT_TRUE(found);

    // The other child, and a right click.
    spy.clear();
    qt::Click(ScreenPoint(left, {3, 4}), qt::Button::Right);
    qt::Pump();
    EXPECT_EQ(spy.lines({WM_RBUTTONDOWN, WM_RBUTTONUP}),
              (Lines{"left WM_RBUTTONDOWN posted", "left WM_RBUTTONUP posted"}));
}

// Turns of the wheel as Qt gives them go to the list under the pointer, the focus elsewhere: a common wheel's notches
// scroll it three items each, the thirds of a notch a finer wheel or a touch pad sends an item each. Turned over the
// focused window beside it, the wheel leaves the list alone.
TEST_F(QtInputTest, TheWheelScrollsTheListUnderThePointerAlsoInTurnsFinerThanANotch) {
    frame = Make("frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, nullptr, {40, 30, 440, 330});
    right = Make("right", WS_CHILD | WS_VISIBLE, frame, {170, 10, 350, 200});
    HWND list = CreateWindowEx(0, kListBoxClass, "", WS_CHILD | WS_VISIBLE | WS_VSCROLL, 10, 10, 150, 100, frame,
                               nullptr, nullptr, nullptr);
    for (int i = 0; i < 30; ++i) {
        const std::string item = "item " + std::to_string(i);
        SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.c_str()));
    }
    ASSERT_TRUE(qt::WaitShown(frame));
    SetFocus(right);
    qt::Pump();
    std::vector<int> tops;
    for (int delta : {-120, -40, -40, -40, 120}) {
        qt::Wheel(ScreenPoint(list, {20, 20}), delta);
        qt::Pump();
        tops.push_back(static_cast<int>(SendMessage(list, LB_GETTOPINDEX, 0, 0)));
    }
    EXPECT_EQ(tops, (std::vector<int>{3, 4, 5, 6, 3}));
    qt::Wheel(ScreenPoint(right, {20, 20}), -120);
    qt::Pump();
    EXPECT_EQ(SendMessage(list, LB_GETTOPINDEX, 0, 0), 3);
    EXPECT_EQ(GetFocus(), right);
}

TEST_F(QtInputTest, DoubleClicksAreTheLayersOwnNotQts) {
    HWND w = MakeHandled("plain", DefWindowProc, WS_POPUP | WS_VISIBLE, nullptr, {50, 50, 250, 150});
    HWND dbl = MakeHandled("dbl", DefWindowProc, WS_POPUP | WS_VISIBLE, nullptr, {300, 50, 500, 150}, CS_DBLCLKS);
    ASSERT_TRUE(qt::WaitShown(w));
    ASSERT_TRUE(qt::WaitShown(dbl));
    qt::Pump();
    spy.clear();
    const UINT buttons[] = {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK};
    // Qt's double click on a window whose class wants none: two presses.
    qt::DoubleClick(ScreenPoint(w, {10, 10}));
    qt::Pump();
    EXPECT_EQ(spy.lines({buttons[0], buttons[1], buttons[2]}),
              (Lines{"plain WM_LBUTTONDOWN posted", "plain WM_LBUTTONUP posted", "plain WM_LBUTTONDOWN posted",
                     "plain WM_LBUTTONUP posted"}));
    // Two quick clicks on a CS_DBLCLKS window: the layer's clock makes the second a double click.
    spy.clear();
    qt::Click(ScreenPoint(dbl, {10, 10}));
    qt::Click(ScreenPoint(dbl, {11, 10}));
    qt::Pump();
    EXPECT_EQ(spy.lines({buttons[0], buttons[1], buttons[2]}),
              (Lines{"dbl WM_LBUTTONDOWN posted", "dbl WM_LBUTTONUP posted", "dbl WM_LBUTTONDBLCLK posted",
                     "dbl WM_LBUTTONUP posted"}));
    // The same two clicks further apart in time than the double-click time: two single clicks.
    SetDoubleClickTime(30);
    spy.clear();
    qt::Click(ScreenPoint(dbl, {10, 10}));
    qt::RunFor(60);
    qt::Click(ScreenPoint(dbl, {10, 10}));
    qt::Pump();
    EXPECT_EQ(spy.lines({buttons[2]}), Lines{});
    SetDoubleClickTime(0);
}

TEST_F(QtInputTest, KeysTakeTheLayersKeyPathAndNoQtShortcutFires) {
    MakeFrame();
    qt::ShortcutProbe altF("Alt+F"), ctrlS("Ctrl+S"), tab("Tab"), f10("F10");
    SetFocus(right);
    qt::Pump();
    struct Case {
        const char* key;
        int modifiers;
        Lines expected;
    };
    const std::vector<UINT> keys = {WM_KEYDOWN, WM_KEYUP, WM_CHAR, WM_SYSKEYDOWN, WM_SYSKEYUP, WM_SYSCHAR};
    const Case cases[] = {
        {"F",
         qt::Alt,
         {"right WM_SYSKEYDOWN posted", "right WM_SYSKEYDOWN posted", "right WM_SYSCHAR posted",
          "right WM_SYSKEYUP posted"}},
        {"S",
         qt::Control,
         {"right WM_KEYDOWN posted", "right WM_KEYDOWN posted", "right WM_CHAR posted", "right WM_KEYUP posted"}},
        {"Tab", qt::None, {"right WM_KEYDOWN posted", "right WM_CHAR posted", "right WM_KEYUP posted"}},
        {"F10", qt::None, {"right WM_SYSKEYDOWN posted", "right WM_SYSKEYUP posted"}},
    };
    for (const Case& c : cases) {
        spy.clear();
        qt::KeyClick(frame, c.key, c.modifiers);
        qt::Pump();
        // The release of a modifier is the layer's own business (tested with the layer); the key itself is here.
        Lines got = spy.lines(keys);
        if (c.modifiers != qt::None && !got.empty()) got.pop_back();
        EXPECT_EQ(got, c.expected) << c.key;
    }
    // The virtual keys and characters of Alt+F and Ctrl+S.
    spy.clear();
    qt::KeyClick(frame, "F", qt::Alt);
    qt::Pump();
    std::vector<std::pair<UINT, WPARAM>> got;
    for (const auto& e : spy.entries())
        if (e.message == WM_SYSKEYDOWN || e.message == WM_SYSCHAR) got.emplace_back(e.message, e.wParam);
    EXPECT_EQ(
        got, (std::vector<std::pair<UINT, WPARAM>>{{WM_SYSKEYDOWN, VK_MENU}, {WM_SYSKEYDOWN, 'F'}, {WM_SYSCHAR, 'f'}}));
    spy.clear();
    qt::KeyClick(frame, "S", qt::Control);
    qt::Pump();
    got.clear();
    for (const auto& e : spy.entries())
        if (e.message == WM_KEYDOWN || e.message == WM_CHAR) got.emplace_back(e.message, e.wParam);
    EXPECT_EQ(got,
              (std::vector<std::pair<UINT, WPARAM>>{{WM_KEYDOWN, VK_CONTROL}, {WM_KEYDOWN, 'S'}, {WM_CHAR, 0x13}}));

    // The arrow keys beside the number pad are extended keys.
    spy.clear();
    qt::KeyClick(frame, "Left");
    qt::Pump();
    bool left = false;
    for (const auto& e : spy.entries()) {
        if (e.message != WM_KEYDOWN) continue;
        left = true;
        EXPECT_EQ(e.wParam, VK_LEFT);
        EXPECT_NE(e.lParam & KF_EXTENDED_BIT, 0);
    }
    EXPECT_TRUE(left);

    EXPECT_EQ(altF.Activations() + ctrlS.Activations() + tab.Activations() + f10.Activations(), 0);
    EXPECT_EQ(GetKeyState(VK_MENU) < 0, false) << "no modifier is left down";
    EXPECT_EQ(GetKeyState(VK_CONTROL) < 0, false);
}

// The pointer over a window shows a cursor of the program's own as its picture with its hot spot, a system cursor as
// Qt's shape, and none as the blank shape.
TEST_F(QtInputTest, ACursorOfTheProgramsOwnShowsAsItsPicture) {
    constexpr int kArrowShape = 0, kIBeamShape = 4, kBlankShape = 10, kPictureShape = 24; // Qt's shape numbers
    MakeFrame();
    // 3 x 2: transparent, black, white / black, black, white (rows padded to 16 bits).
    const uint8_t andPlane[4] = {0b10000000, 0, 0, 0};
    const uint8_t xorPlane[4] = {0b00100000, 0, 0b00100000, 0};
    HCURSOR own = CreateCursor(nullptr, 2, 1, 3, 2, andPlane, xorPlane);
    ASSERT_NE(own, nullptr);
    SetCursor(own);
    qt::ShownCursor shown = qt::CursorOver(frame);
    EXPECT_EQ(shown.Shape, kPictureShape);
    EXPECT_EQ(shown.Width, 3);
    EXPECT_EQ(shown.Height, 2);
    EXPECT_EQ(shown.HotSpot, (TPoint{2, 1}));
    EXPECT_EQ(shown.Pixels,
              (std::vector<uint32_t>{0x00000000, 0xFF000000, 0xFFFFFFFF, 0xFF000000, 0xFF000000, 0xFFFFFFFF}));

    SetCursor(LoadCursor(nullptr, IDC_IBEAM));
    EXPECT_EQ(qt::CursorOver(frame).Shape, kIBeamShape);
    SetCursor(nullptr);
    EXPECT_EQ(qt::CursorOver(frame).Shape, kBlankShape);
    SetCursor(own);
    EXPECT_TRUE(DestroyCursor(own)); // the arrow takes its place
    EXPECT_EQ(qt::CursorOver(frame).Shape, kArrowShape);
}

} // namespace
} // namespace qt_test
