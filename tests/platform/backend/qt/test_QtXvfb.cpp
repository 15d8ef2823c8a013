// The Qt backend on a real X server (Xvfb, with a window manager that frames windows): what the server shows of a
// framed window with children, of a window repainted at once right after it was shown, and of a popup at a screen
// point. The pictures are saved for a person to look at.
#include "QtTestSupport.h"

#include "platform/gdi/testing/Png.h"

#include <chrono>
#include <thread>

namespace qt_test {
namespace {

constexpr gdi::COLORREF kFace = gdi::RGB(212, 208, 200);
constexpr gdi::COLORREF kRed = gdi::RGB(200, 30, 40);
constexpr gdi::COLORREF kBlue = gdi::RGB(20, 40, 220);
constexpr gdi::COLORREF kGreen = gdi::RGB(30, 180, 60);

class XvfbTest : public QtTest {
protected:
    XvfbTest() {
        EXPECT_EQ(qt::PlatformName(), "xcb") << "these tests need the X server Xvfb gives them";
        EXPECT_TRUE(qt::WaitForWindowManager(5000)) << "and a window manager for the desktop's frames";
    }
};

TEST_F(XvfbTest, AFramedWindowAtTheOriginHasTheClassicClientSizeAndItsFrameThere) {
    HWND frame = MakePainted("frame", kFace, WS_OVERLAPPEDWINDOW | WS_VISIBLE | WS_CLIPCHILDREN, nullptr, {0, 0, 420, 300});
    SetWindowText(frame, "Frame with two children");
    MakePainted("left", kRed, WS_CHILD | WS_VISIBLE | WS_BORDER, frame, {10, 10, 190, 200});
    MakePainted("right", kBlue, WS_CHILD | WS_VISIBLE | WS_BORDER, frame, {200, 10, 390, 200});
    ASSERT_TRUE(qt::WaitShown(frame));
    qt::Pump();

    const qt::Geometry g = qt::DesktopGeometry(frame);
    const TRect client = ClientRectOf(frame), window = WindowRectOf(frame);
    EXPECT_EQ(window.Left, 0);
    EXPECT_EQ(window.Top, 0);
    EXPECT_EQ(g.Client.Width(), client.Width()) << "the client area the classic frame leaves of 420 x 300";
    EXPECT_EQ(g.Client.Height(), client.Height());
    EXPECT_EQ(g.Frame.Left, 0) << "the desktop's frame at the window's place";
    EXPECT_EQ(g.Frame.Top, 0);
    EXPECT_GT(g.Client.Top, g.Frame.Top) << "inside the desktop's frame, below its title";

    // The server shows the surface's client part, children included.
    const gdi::Bitmap screen = qt::GrabScreen({0, 0, 1024, 768});
    gdi::testing::SaveTestPng(screen, "xvfb_frame_with_children_screen");
    std::unique_ptr<gdi::Bitmap> whole = CopyWindowPixels(frame);
    ASSERT_NE(whole, nullptr);
    gdi::testing::SaveTestPng(*whole, "xvfb_frame_with_children_window");
    gdi::Bitmap* surface = qt::Surface(frame);
    ASSERT_NE(surface, nullptr);
    const TPoint origin = ScreenPoint(frame, {0, 0});
    const TRect inSurface = gdi::Bounds(origin.X - window.Left, origin.Y - window.Top, client.Width(), client.Height());
    EXPECT_EQ(FirstDifference(Crop(screen, g.Client), Crop(*surface, inSurface)), "");
    EXPECT_EQ(screen.GetPixel(g.Client.Left + 50, g.Client.Top + 50), kRed);
    EXPECT_EQ(screen.GetPixel(g.Client.Left + 250, g.Client.Top + 50), kBlue);
    EXPECT_EQ(screen.GetPixel(g.Client.Left + 5, g.Client.Top + 250), kFace);
}

TEST_F(XvfbTest, AWindowRepaintedAtOnceRightAfterItWasShownIsOnTheDisplayWhileTheThreadSleeps) {
    HWND splash = MakePainted("splash", kGreen, WS_POPUP | WS_BORDER, nullptr, {312, 234, 712, 534});
    ShowWindow(splash, SW_SHOW);
    UpdateWindow(splash);
    // Nothing of Qt's loop runs from here on.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    const gdi::Bitmap shown = qt::GrabScreen({312, 234, 712, 534});
    gdi::testing::SaveTestPng(shown, "xvfb_splash");
    EXPECT_EQ(shown.GetPixel(200, 150), kGreen);
    EXPECT_EQ(shown.GetPixel(2, 2), kGreen);
    EXPECT_EQ(shown.GetPixel(397, 297), kGreen);
}

TEST_F(XvfbTest, APopupAppearsAtItsScreenPointBesideItsOwnersClientArea) {
    HWND owner = MakePainted("owner", kFace, WS_OVERLAPPEDWINDOW | WS_VISIBLE, nullptr, {100, 100, 500, 400});
    ASSERT_TRUE(qt::WaitShown(owner));
    qt::Pump();
    const TPoint at = ScreenPoint(owner, {30, 40});
    HWND popup = MakePainted("list", kGreen, WS_POPUP | WS_BORDER | WS_VISIBLE, owner, gdi::Bounds(at.X, at.Y, 80, 60),
                             WS_EX_TOOLWINDOW | WS_EX_TOPMOST);
    ASSERT_TRUE(qt::WaitShown(popup));
    qt::Pump();
    EXPECT_FALSE(qt::HasDesktopFrame(popup));
    // Where the owner's client point (30, 40) really is.
    const TPoint real{qt::DesktopGeometry(owner).Client.Left + 30, qt::DesktopGeometry(owner).Client.Top + 40};
    const qt::Geometry g = qt::DesktopGeometry(popup);
    EXPECT_EQ(g.Client.Left, real.X);
    EXPECT_EQ(g.Client.Top, real.Y);
    EXPECT_EQ(g.Client.Width(), 80);
    const gdi::Bitmap screen = qt::GrabScreen({0, 0, 1024, 768});
    gdi::testing::SaveTestPng(screen, "xvfb_popup_screen");
    EXPECT_EQ(screen.GetPixel(real.X + 40, real.Y + 30), kGreen);
    EXPECT_EQ(screen.GetPixel(real.X - 2, real.Y - 2), kFace);
}

TEST_F(XvfbTest, TheScrollLockLightOfTheDisplayIsTheLayersScrollLockState) {
    for (bool on : {true, false, true}) {
        qt::SetKeyboardLight(3, on);
        EXPECT_EQ((GetKeyState(VK_SCROLL) & 1) != 0, on);
    }
    qt::SetKeyboardLight(3, false);
}

} // namespace
} // namespace qt_test
