// Popups that drop down from a field: a topmost tool window that is never activated (shown, clicked or asked for
// the focus), holds the mouse while it is down so a press elsewhere closes it, and closes on cancel mode; the rule
// for a focus request made while the focus is being lost; and the one monitor popups are placed on.
#include "WmTestSupport.h"

#include "platform/wm/Monitor.h"
#include "platform/backend/null/testing/InputInjector.h"

namespace wm_test {
namespace {

using wm::testing::InputInjector;

class PopupTest : public WmTest {
protected:
    PopupTest() {
        frame = Make("frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, nullptr, {100, 100, 500, 400});
        field = Make("field", WS_CHILD | WS_VISIBLE | WS_TABSTOP, frame, {10, 10, 110, 30});
        other = Make("other", WS_CHILD | WS_VISIBLE | WS_TABSTOP, frame, {200, 50, 300, 70}); // beside the popup
        app.pump();
        SetActiveWindow(frame);
        SetFocus(field);
        app.pump();
        // The list: a press inside picks the row under it; a press outside its client area, or cancel mode, closes
        // it (the capture it holds brings it the presses elsewhere).
        popup = MakeHandled("popup",
                            [this](HWND h, UINT msg, WPARAM wp, LPARAM lp) -> LRESULT {
                                switch (msg) {
                                case WM_LBUTTONDOWN: {
                                    TRect r;
                                    GetClientRect(h, &r);
                                    const TPoint p{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
                                    if (gdi::PtInRect(r, p)) {
                                        picked = p.Y / 10;
                                        return 0;
                                    }
                                    [[fallthrough]];
                                }
                                case WM_CANCELMODE:
                                    if (GetCapture() == h) ReleaseCapture();
                                    ShowWindow(h, SW_HIDE);
                                    return 0;
                                }
                                return DefWindowProc(h, msg, wp, lp);
                            },
                            WS_POPUP | WS_BORDER, frame, {0, 0, 100, 80});
        SetWindowLong(popup, GWL_EXSTYLE, WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE);
    }

    void DropDown() {
        TPoint below{0, 20};
        ClientToScreen(field, &below);
        SetWindowPos(popup, HWND_TOPMOST, below.X, below.Y, 100, 80, SWP_SHOWWINDOW | SWP_NOACTIVATE);
        SetCapture(popup);
        app.pump();
    }

    HWND frame = nullptr, field = nullptr, other = nullptr, popup = nullptr;
    int picked = -1;
    InputInjector input{app};
};

TEST_F(PopupTest, APopupListNeverTakesTheActivationAndClosesOnAClickElsewhere) {
    DropDown();
    EXPECT_TRUE(IsWindowVisible(popup));
    EXPECT_EQ(GetActiveWindow(), frame);
    EXPECT_EQ(GetFocus(), field);
    EXPECT_TRUE(GetWindowLong(popup, GWL_EXSTYLE) & WS_EX_TOPMOST);
    // A press on a row picks it; the field keeps the focus, the frame the activation.
    input.click(popup, {20, 35});
    EXPECT_EQ(picked, 3);
    EXPECT_EQ(GetCapture(), popup);
    EXPECT_EQ(GetActiveWindow(), frame);
    EXPECT_EQ(GetFocus(), field);
    // The focus asked for inside the popup is refused: typing stays in the field.
    EXPECT_EQ(SetFocus(popup), nullptr);
    EXPECT_EQ(GetFocus(), field);
    EXPECT_EQ(GetActiveWindow(), frame);
    // A press elsewhere closes it and goes no further.
    input.click(other, {5, 5});
    EXPECT_FALSE(IsWindowVisible(popup));
    EXPECT_EQ(GetFocus(), field);
    // Cancel mode (what a modal form sends the window holding the mouse when it opens) closes it too.
    DropDown();
    SendMessage(GetCapture(), WM_CANCELMODE, 0, 0);
    EXPECT_FALSE(IsWindowVisible(popup));
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(PopupTest, AFocusRequestMadeWhileTheFocusIsLostWins) {
    // The field, losing the focus to Other, gives it to the frame instead: the frame has it, Other never heard it.
    HWND third = MakeHandled("third",
                             [&](HWND h, UINT msg, WPARAM wp, LPARAM lp) -> LRESULT {
                                 if (msg == WM_KILLFOCUS && reinterpret_cast<HWND>(wp) != frame) SetFocus(frame);
                                 return DefWindowProc(h, msg, wp, lp);
                             },
                             WS_CHILD | WS_VISIBLE, frame, {10, 90, 110, 110});
    SetFocus(third);
    app.pump();
    spy.clear();
    SetFocus(other);
    EXPECT_EQ(GetFocus(), frame);
    for (const auto& e : spy.entries())
        EXPECT_FALSE(e.hwnd == other && (e.message == WM_SETFOCUS || e.message == WM_KILLFOCUS))
            << "Other never had the focus: it is told neither that it got it nor that it lost it";
}

TEST_F(PopupTest, AWindowThatAsksForTheFocusBackWhileLosingItKeepsIt) {
    // A field that refuses to be left (its text cannot be taken) asks for the focus back while it loses it.
    bool refuse = true;
    std::vector<std::string> heard;
    HWND strict = MakeHandled("strict",
                              [&](HWND h, UINT msg, WPARAM wp, LPARAM lp) -> LRESULT {
                                  if (msg == WM_KILLFOCUS) {
                                      heard.push_back("kill");
                                      if (refuse) SetFocus(h);
                                  } else if (msg == WM_SETFOCUS) {
                                      heard.push_back("set");
                                  }
                                  return DefWindowProc(h, msg, wp, lp);
                              },
                              WS_CHILD | WS_VISIBLE, frame, {10, 90, 110, 110});
    SetFocus(strict);
    app.pump();
    heard.clear();
    spy.clear();
    SetFocus(other);
    EXPECT_EQ(GetFocus(), strict);
    EXPECT_EQ(heard, (std::vector<std::string>{"kill", "set"}));
    for (const auto& e : spy.entries())
        EXPECT_FALSE(e.hwnd == other && (e.message == WM_SETFOCUS || e.message == WM_KILLFOCUS));
    // Once it lets go, the focus moves on as usual, and the window that gets it hears of it.
    refuse = false;
    heard.clear();
    spy.clear();
    SetFocus(other);
    EXPECT_EQ(GetFocus(), other);
    EXPECT_EQ(heard, (std::vector<std::string>{"kill"}));
    bool otherTold = false;
    for (const auto& e : spy.entries()) otherTold |= e.hwnd == other && e.message == WM_SETFOCUS;
    EXPECT_TRUE(otherTold);
}

TEST_F(PopupTest, PopupsArePlacedOnTheOneMonitor) {
    const TRect screen = app.backend().ScreenRect();
    const TRect work = app.backend().WorkArea();
    TRect onScreen{10, 10, 50, 50}, offScreen{screen.Right + 10, 0, screen.Right + 50, 40};
    const HMONITOR m = MonitorFromRect(&onScreen, MONITOR_DEFAULTTONULL);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(MonitorFromRect(&offScreen, MONITOR_DEFAULTTONULL), nullptr);
    EXPECT_EQ(MonitorFromRect(&offScreen, MONITOR_DEFAULTTONEAREST), m);
    EXPECT_EQ(MonitorFromWindow(frame, MONITOR_DEFAULTTONULL), m);
    EXPECT_EQ(MonitorFromPoint({-5, -5}, MONITOR_DEFAULTTOPRIMARY), m);
    MONITORINFO info;
    ASSERT_TRUE(GetMonitorInfo(m, &info));
    EXPECT_EQ(info.rcMonitor, screen);
    EXPECT_EQ(info.rcWork, work);
    EXPECT_EQ(info.dwFlags, MONITORINFOF_PRIMARY);
    info.cbSize = 3;
    EXPECT_FALSE(GetMonitorInfo(m, &info));
    EXPECT_FALSE(GetMonitorInfo(nullptr, &info));
}

} // namespace
} // namespace wm_test
