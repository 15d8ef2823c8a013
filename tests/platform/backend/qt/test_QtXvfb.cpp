// The Qt backend on a real X server (Xvfb, with a window manager that frames windows): what the server shows of a
// framed window with children, of a window repainted at once right after it was shown, and of a popup at a screen
// point. The pictures are saved for a person to look at.
#include "QtTestSupport.h"

#include "tests/platform/vcl/MenuTestSupport.h"

#include "platform/gdi/testing/Png.h"

#include <chrono>
#include <optional>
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
        EXPECT_TRUE(qt::WaitForWindowManager()) << "and a window manager for the desktop's frames";
        // The real pointer on the bare desktop: the window manager gives the keyboard to the window the pointer
        // enters, which would take the activation from a window the test shows.
        SetCursorPos(1020, 760);
    }
};

TEST_F(XvfbTest, AFramedWindowAtTheOriginHasTheClassicClientSizeAndItsFrameThere) {
    HWND frame =
        MakePainted("frame", kFace, WS_OVERLAPPEDWINDOW | WS_VISIBLE | WS_CLIPCHILDREN, nullptr, {0, 0, 420, 300});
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

    // The server shows the surface's client part, children included (once it shows what was drawn).
    qt::GrabWindowSettled(frame);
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
    // Nothing of Qt's loop runs from here on: the thread sleeps between looks at the screen until the server shows
    // the window (in its own time on a loaded machine).
    const auto green = [](const gdi::Bitmap& b) {
        return b.GetPixel(200, 150) == kGreen && b.GetPixel(2, 2) == kGreen && b.GetPixel(397, 297) == kGreen;
    };
    std::optional<gdi::Bitmap> grabbed;
    for (const auto start = std::chrono::steady_clock::now();
         std::chrono::steady_clock::now() - start < std::chrono::milliseconds(qt::kPatienceMs);) {
        grabbed.emplace(qt::GrabScreen({312, 234, 712, 534}));
        if (green(*grabbed)) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    const gdi::Bitmap& shown = *grabbed;
    gdi::testing::SaveTestPng(shown, "xvfb_splash");
    EXPECT_EQ(shown.GetPixel(200, 150), kGreen);
    EXPECT_EQ(shown.GetPixel(2, 2), kGreen);
    EXPECT_EQ(shown.GetPixel(397, 297), kGreen);
}

TEST_F(XvfbTest, APopupAppearsAtItsScreenPointBesideItsOwnersClientArea) {
    HWND owner = MakePainted("owner", kFace, WS_OVERLAPPEDWINDOW | WS_VISIBLE, nullptr, {100, 100, 500, 400});
    ASSERT_TRUE(qt::WaitShown(owner));
    qt::GrabWindowSettled(owner);
    const TPoint at = ScreenPoint(owner, {30, 40});
    HWND popup = MakePainted("list", kGreen, WS_POPUP | WS_BORDER | WS_VISIBLE, owner, gdi::Bounds(at.X, at.Y, 80, 60),
                             WS_EX_TOOLWINDOW | WS_EX_TOPMOST);
    ASSERT_TRUE(qt::WaitShown(popup));
    qt::GrabWindowSettled(popup);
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

// Two overlapping framed windows: a click on the lower one activates it and brings it to the top, on the desktop and
// in the layer's own order, so that a second click where the two overlap reaches it.
TEST_F(XvfbTest, AClickOnTheLowerOfTwoOverlappingWindowsRaisesItAndTheNextClickInTheOverlapReachesIt) {
    HWND lower = MakePainted("lower", kRed, WS_OVERLAPPEDWINDOW | WS_VISIBLE, nullptr, {100, 100, 500, 400});
    HWND upper = MakePainted("upper", kBlue, WS_OVERLAPPEDWINDOW | WS_VISIBLE, nullptr, {300, 250, 700, 550});
    SetActiveWindow(upper);
    ASSERT_TRUE(qt::WaitShown(lower));
    ASSERT_TRUE(qt::WaitShown(upper));
    const auto firstOf = [&] {
        for (HWND h = GetTopWindow(nullptr); h; h = GetWindow(h, GW_HWNDNEXT))
            if (h == lower || h == upper) return h;
        return HWND{};
    };
    // The upper one active on the desktop too (which activates windows in its own time, and the layer follows it).
    EXPECT_TRUE(qt::ActivateFromDesktop(upper));
    EXPECT_TRUE(qt::RunUntil([&] { return GetActiveWindow() == upper && firstOf() == upper; }));
    ASSERT_EQ(firstOf(), upper);
    const auto pressesOn = [&](HWND h) {
        int n = 0;
        for (const auto& e : spy.entries())
            if (e.message == WM_LBUTTONDOWN && e.hwnd == h) ++n;
        return n;
    };

    qt::Click(ScreenPoint(lower, {20, 20})); // only the lower window is there
    // The layer activates it at once; the desktop follows in its own time.
    EXPECT_TRUE(qt::RunUntil([&] { return GetActiveWindow() == lower && qt::ActiveOnDesktop(lower); }));
    EXPECT_EQ(GetActiveWindow(), lower);
    EXPECT_EQ(firstOf(), lower) << "the window activated is on top of the layer's order";
    EXPECT_TRUE(qt::ActiveOnDesktop(lower));

    const TPoint overlap = ScreenPoint(lower, {330, 230});
    ASSERT_EQ(WindowFromPoint(overlap), lower);
    qt::Click(overlap);
    EXPECT_TRUE(qt::RunUntil([&] { return pressesOn(lower) + pressesOn(upper) >= 2; }));
    EXPECT_EQ(pressesOn(lower), 2);
    EXPECT_EQ(pressesOn(upper), 0);
    EXPECT_EQ(GetActiveWindow(), lower);

    // The window manager raises its frame in its own time.
    const qt::Geometry g = qt::DesktopGeometry(lower);
    const gdi::Bitmap screen = qt::GrabScreenWhen({0, 0, 1024, 768}, [&](const gdi::Bitmap& b) {
        return b.GetPixel(g.Client.Left + 330, g.Client.Top + 230) == kRed;
    });
    gdi::testing::SaveTestPng(screen, "xvfb_click_raises_the_lower_window");
    EXPECT_EQ(screen.GetPixel(g.Client.Left + 330, g.Client.Top + 230), kRed) << "the desktop shows it on top too";
}

TEST_F(XvfbTest, TheScrollLockLightOfTheDisplayIsTheLayersScrollLockState) {
    for (bool on : {true, false, true}) {
        qt::SetKeyboardLight(3, on);
        EXPECT_EQ((GetKeyState(VK_SCROLL) & 1) != 0, on);
    }
    qt::SetKeyboardLight(3, false);
}

// A framed window's menu on a real X server: the bar below the desktop's title, the drop-down menu a popup of its own
// where the server shows it under the bar item (the desktop's frame differs from the classic one), taking the click
// on its row while the window holds the pointer.
TEST_F(XvfbTest, AMenuDropsDownUnderItsBarItemAndTakesAClickOnARow) {
    auto* form = vcl::New<ctltest::TMenuForm>(nullptr);
    form->SetBounds(60, 60, 360, 220);
    form->SetCaption("Menus on X");
    auto* menu = new vcl::TMainMenu(form);
    std::vector<std::string> clicks;
    auto add = [&](vcl::TMenuItem* parent, const char* name, const char* caption) {
        auto* item = new vcl::TMenuItem(form);
        item->SetName(name);
        item->SetCaption(caption);
        item->OnClick = [&clicks, name](vcl::TObject*) { clicks.push_back(name); };
        parent->Add(item);
        return item;
    };
    vcl::TMenuItem* file = add(menu->Items(), "File1", "&File");
    add(file, "Open1", "&Open...");
    vcl::TMenuItem* exit = add(file, "Exit1", "E&xit");
    form->SetMenu(menu);
    form->Show();
    ASSERT_TRUE(qt::WaitShown(form->Handle()));
    qt::Pump();

    const qt::Geometry g = qt::DesktopGeometry(form->Handle());
    const int bar = gdi::GetSystemMetrics(gdi::SM_CYMENU);
    bool placed = false;
    qt::When([] { return !ctltest::DropDownWindows().empty(); },
             [&] {
                 // Whatever the server shows by now, the row is clicked: the menu must end.
                 const std::vector<HWND> downs = ctltest::DropDownWindows();
                 const qt::Geometry d = qt::DesktopGeometry(downs[0]);
                 placed = d.Frame.Top == g.Client.Top + bar && d.Frame.Left == g.Client.Left;
                 if (!placed)
                     ADD_FAILURE() << "drop-down at " << d.Frame.Left << "," << d.Frame.Top
                                   << "; window's client area at " << g.Client.Left << "," << g.Client.Top;
                 if (qt::WaitShown(downs[0])) {
                     qt::RunFor(100);
                     gdi::testing::SaveTestPng(qt::GrabScreen({0, 0, 1024, 768}), "xvfb_menu_dropped_down");
                 }
                 qt::Click(ctltest::RowPoint(downs[0], exit));
             });
    ctltest::MenuGuard guard;
    qt::Click(ctltest::BarItemPoint(menu, file));
    EXPECT_TRUE(qt::RunUntil([&] { return clicks.size() >= 2 && !qt::AnswerPending(); }));
    EXPECT_TRUE(placed) << "at the bar item's lower left corner, below the bar at the top of what the window shows";
    EXPECT_EQ(clicks, (std::vector<std::string>{"File1", "Exit1"}));
    vcl::Free(form);
}

} // namespace
} // namespace qt_test
