// Top-level windows through Qt (offscreen): frames, places, pixels presented at once and only where damaged, PNGs of
// windows, and what the desktop does to a window coming back as the layer's messages.
#include "QtTestSupport.h"

#include "platform/gdi/testing/Png.h"
#include "tests/support/TestSupport.h"

#include <filesystem>

namespace qt_test {
namespace {

// Drives top-level windows from both sides and compares what the layer, its surface bitmap and the
// display say of them. The fixture's helpers make the windows; the tests then fill the surface,
// paint or draw, and grab the display to compare pixels. The surface spans the whole window,
// classic frame included, while the grab of a framed window begins inside that frame, so the tests
// shift points and rectangles between the two. Tests about messages clear the spy just before the
// desktop acts and pump afterwards, because what they look for arrives while messages are handled.
constexpr gdi::COLORREF kRed = gdi::RGB(200, 30, 40);
constexpr gdi::COLORREF kBlue = gdi::RGB(20, 40, 220);
constexpr gdi::COLORREF kGreen = gdi::RGB(30, 180, 60);

TEST_F(QtTest, FramedWindowsGetTheDesktopFrameAroundTheClassicClientSizeAndFramelessOnesNone) {
    struct Case {
        const char* name;
        DWORD style;
        DWORD exStyle;
        bool owned;
        bool framed;
    };
    // What separates the two groups is the caption: the framed styles contain WS_CAPTION, the
    // frameless ones have only WS_BORDER. Owner and extended style vary too, but neither follows
    // the expected answer.
    const Case cases[] = {
        {"overlapped", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, false, true},
        {"dialog", WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE, WS_EX_DLGMODALFRAME, true, true},
        {"splash", WS_POPUP | WS_BORDER | WS_VISIBLE, 0, false, false},
        {"drop-down list", WS_POPUP | WS_BORDER | WS_VISIBLE, WS_EX_TOOLWINDOW | WS_EX_TOPMOST, true, false},
    };
    // Made once, outside the loop, so that it outlives the windows it owns. It starts at 500,400,
    // clear of the tested windows, which end at 340,230.
    HWND owner = Make("owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, nullptr, {500, 400, 800, 600});
    for (const Case& c : cases) {
        HWND w = Make(c.name, c.style, c.owned ? owner : nullptr, {40, 30, 340, 230}, c.exStyle);
        ASSERT_TRUE(qt::WaitShown(w)) << c.name;
        EXPECT_EQ(qt::HasDesktopFrame(w), c.framed) << c.name;
        const qt::Geometry g = qt::DesktopGeometry(w);
        const TRect client = ClientRectOf(w), window = WindowRectOf(w);
        // The desktop's frame takes the place of the classic one, so the widget inside must have
        // the layer's client size, and it is the outer corner of the desktop's frame that sits at
        // the window's 40,30.
        if (c.framed) {
            EXPECT_EQ(g.Client.Width(), client.Width()) << c.name;
            EXPECT_EQ(g.Client.Height(), client.Height()) << c.name;
            EXPECT_LT(client.Width(), window.Width()) << c.name << ": the classic frame takes its part";
            EXPECT_EQ(g.Frame.Left, 40) << c.name;
            EXPECT_EQ(g.Frame.Top, 30) << c.name;
        } else {
            // With no desktop frame the widget covers the whole window, border included, so it is
            // measured against the window rectangle of 300 x 200.
            EXPECT_EQ(g.Client.Width(), window.Width()) << c.name;
            EXPECT_EQ(g.Client.Height(), window.Height()) << c.name;
        }
        DestroyWindow(w);
    }
}

TEST_F(QtTest, PresentedRectanglesReachTheDisplayBeforeTheCallReturnsAndNothingElseDoes) {
    HWND w = Make("frameless", WS_POPUP | WS_VISIBLE, nullptr, {100, 100, 260, 200});
    gdi::Bitmap* surface = qt::Surface(w);
    ASSERT_NE(surface, nullptr);
    // Shown a moment ago, nothing handled since: the first presentation waits for the desktop to show the window.
    FillSurface(*surface, surface->BoundsRect(), kBlue);
    qt::Present(w, {surface->BoundsRect()});
    EXPECT_EQ(FirstDifference(qt::GrabWindow(w), *surface), "");

    // Two parts drawn, one presented: the display shows the new pixels only there.
    FillSurface(*surface, {10, 10, 50, 40}, kRed);
    FillSurface(*surface, {80, 50, 120, 90}, kGreen);
    // Right and bottom edges are exclusive: {10, 10, 50, 40} reaches pixel 49,39, while 50,40
    // still shows the blue presented before. The green part is already on the surface, but the
    // display keeps blue there until its own rectangle is presented.
    qt::Present(w, {{10, 10, 50, 40}});
    const gdi::Bitmap shown = qt::GrabWindow(w);
    EXPECT_EQ(shown.GetPixel(20, 20), kRed);
    EXPECT_EQ(shown.GetPixel(49, 39), kRed);
    EXPECT_EQ(shown.GetPixel(50, 40), kBlue);
    EXPECT_EQ(shown.GetPixel(90, 60), kBlue) << "drawn but not presented";
    qt::Present(w, {{80, 50, 120, 90}});
    EXPECT_EQ(qt::GrabWindow(w).GetPixel(90, 60), kGreen);
}

// The splash's case: shown, repainted at once, and then the thread does nothing else for a while.
TEST_F(QtTest, UpdateWindowOfAWindowShownAMomentAgoIsOnTheDisplayBeforeItReturns) {
    const struct {
        const char* name;
        DWORD style;
    } cases[] = {{"splash", WS_POPUP | WS_BORDER}, {"framed", WS_OVERLAPPEDWINDOW}};
    for (const auto& c : cases) {
        // Created without WS_VISIBLE, so that ShowWindow below is the first showing. Adding a wait
        // or a pump between it and the grab would defeat the test, since either could bring the
        // pixels up later.
        HWND w = MakePainted(c.name, kRed, c.style, nullptr, {200, 150, 400, 300});
        ShowWindow(w, SW_SHOW);
        EXPECT_TRUE(UpdateWindow(w));
        const gdi::Bitmap shown = qt::GrabWindow(w);
        // Inside the client area (the splash draws its own border there).
        EXPECT_EQ(shown.GetPixel(shown.Width() / 2, shown.Height() / 2), kRed) << c.name;
        // Near the far corner, to catch a presentation that covers only a part. For the 200 x 150
        // splash this is pixel 197,147, and the check above takes 100,75.
        EXPECT_EQ(shown.GetPixel(shown.Width() - 3, shown.Height() - 3), kRed) << c.name;
        DestroyWindow(w);
    }
}

TEST_F(QtTest, DrawingThroughGetDcOutsidePaintingIsPresentedWhenTheLoopRunsOutOfMessages) {
    HWND top =
        MakePainted("top", kBlue, WS_OVERLAPPEDWINDOW | WS_VISIBLE | WS_CLIPCHILDREN, nullptr, {60, 60, 360, 260});
    HWND child = MakePainted("child", kGreen, WS_CHILD | WS_VISIBLE, top, {20, 20, 120, 80});
    ASSERT_TRUE(qt::WaitShown(top));
    // Lets the first paints finish. One still pending could run later and paint green over the red
    // drawn through GetDC.
    qt::Pump();
    const TPoint childAt = ScreenPoint(child, {0, 0}), topAt = ScreenPoint(top, {0, 0});
    // The child's offset in the grab, which starts at the client area: 20,20 here. The red
    // rectangle {5, 5, 40, 30} thus lands at 25,25 to 60,50, so 30,30 is red, 70,30 is still the
    // child's green and 5,5 the parent's blue.
    const int cx = childAt.X - topAt.X, cy = childAt.Y - topAt.Y;
    EXPECT_EQ(qt::GrabWindow(top).GetPixel(cx + 10, cy + 10), kGreen);

    // Hover feedback: drawn through GetDC, outside WM_PAINT.
    HDC dc = GetDC(child);
    ASSERT_NE(dc, nullptr);
    gdi::HBRUSH brush = gdi::CreateSolidBrush(kRed);
    gdi::FillRect(dc, TRect{5, 5, 40, 30}, brush);
    gdi::DeleteObject(brush);
    ReleaseDC(child, dc);
    MSG msg;
    // This call is the trigger as well as a check: finding the queue empty is what makes the layer
    // present the drawing, so it must come before the grab.
    EXPECT_FALSE(PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) << "the loop runs out of messages";
    const gdi::Bitmap shown = qt::GrabWindow(top);
    EXPECT_EQ(shown.GetPixel(cx + 10, cy + 10), kRed);
    EXPECT_EQ(shown.GetPixel(cx + 50, cy + 10), kGreen);
    EXPECT_EQ(shown.GetPixel(5, 5), kBlue);
}

TEST_F(QtTest, AFramedWindowShowsItsClientAreaOnly) {
    HWND w = Make("framed", WS_OVERLAPPEDWINDOW | WS_VISIBLE, nullptr, {50, 60, 350, 260});
    HWND child = Make("child", WS_CHILD | WS_VISIBLE, w, {10, 10, 60, 40});
    ASSERT_TRUE(qt::WaitShown(w));
    gdi::Bitmap* surface = qt::Surface(w);
    ASSERT_NE(surface, nullptr);
    TRect window = WindowRectOf(w), client = ClientRectOf(w), inner = WindowRectOf(child);
    // The surface holds the whole window: frame pixels red, the child green, the rest of the client area blue.
    FillSurface(*surface, surface->BoundsRect(), kRed);
    const TPoint origin = ScreenPoint(w, {0, 0});
    // The client area in surface coordinates: its screen origin less the window's corner, which
    // leaves the width of the frame's left side and the height of its top.
    const TRect clientInSurface =
        gdi::Bounds(origin.X - window.Left, origin.Y - window.Top, client.Width(), client.Height());
    FillSurface(*surface, clientInSurface, kBlue);
    // From screen to surface coordinates, as for the client area above. The fills go from the
    // outside in, so the child's green must come last.
    gdi::OffsetRect(inner, -window.Left, -window.Top);
    FillSurface(*surface, inner, kGreen);
    // Frame pixels are presented too. Red in the grab would mean that the frame had leaked into
    // the widget or the client area was shifted.
    qt::Present(w, {surface->BoundsRect()});
    const gdi::Bitmap shown = qt::GrabWindow(w);
    ASSERT_EQ(shown.Width(), client.Width());
    ASSERT_EQ(shown.Height(), client.Height());
    EXPECT_EQ(FirstDifference(shown, Crop(*surface, clientInSurface)), "");
    EXPECT_EQ(shown.GetPixel(15, 15), kGreen);
    EXPECT_EQ(shown.GetPixel(0, 0), kBlue);
}

// A window with a menu: the desktop's frame stands for the caption, so the widget shows the menu bar above the client
// area, and a click there reaches the layer as a click on the bar.
TEST_F(QtTest, AFramedWindowWithAMenuShowsItsMenuBarAboveTheClientArea) {
    HWND w = MakePainted("framed", kBlue, WS_OVERLAPPEDWINDOW, nullptr, {50, 60, 350, 260});
    // The handle is just the number 1, and no menu is built. The checks therefore touch only the
    // bar's area, never an item. It is set before the window is shown, so the first showing
    // already has the bar.
    ASSERT_TRUE(SetMenu(w, reinterpret_cast<HMENU>(static_cast<intptr_t>(1))));
    ShowWindow(w, SW_SHOW);
    ASSERT_TRUE(qt::WaitShown(w));
    qt::Pump();
    const TRect client = ClientRectOf(w);
    const int bar = gdi::GetSystemMetrics(gdi::SM_CYMENU);
    const gdi::Bitmap shown = qt::GrabWindow(w);
    ASSERT_EQ(shown.Height(), client.Height() + bar);
    EXPECT_EQ(shown.GetPixel(5, 2), gdi::GetSysColor(gdi::COLOR_MENU));
    EXPECT_EQ(shown.GetPixel(5, bar + 2), kBlue);
    // The layer's screen point of the widget's top-left pixel is the bar's.
    const TPoint origin = ScreenPoint(w, {0, 0});
    // The bar lies above the client origin, so its points have negative client coordinates; this
    // one is two rows below the bar's top edge.
    EXPECT_EQ(WindowFromPoint({origin.X + 5, origin.Y - bar + 2}), w);
    spy.clear();
    qt::Click({origin.X + 5, origin.Y - bar + 2});
    qt::Pump();
    bool onBar = false;
    // A press outside the client area carries its hit-test code in wParam; HTMENU tells the bar
    // from the caption or a border.
    for (const auto& m : spy.entries())
        if (m.message == WM_NCLBUTTONDOWN && m.wParam == static_cast<WPARAM>(HTMENU)) onBar = true;
    EXPECT_TRUE(onBar);
}

TEST_F(QtTest, ThePngOfAWindowEqualsItsPixelsOnTheSurface) {
    HWND w = Make("framed", WS_OVERLAPPEDWINDOW | WS_VISIBLE, nullptr, {50, 60, 250, 200});
    HWND child = Make("child", WS_CHILD | WS_VISIBLE, w, {20, 10, 90, 60});
    gdi::Bitmap* surface = qt::Surface(w);
    ASSERT_NE(surface, nullptr);
    // The colour encodes the position, so a crop off by a single pixel is noticed: 20,10 gives
    // RGB(20, 10, 200), its right neighbour RGB(21, 10, 210). The window is 200 x 140, so red and
    // green do not wrap.
    for (int y = 0; y < surface->Height(); ++y)
        for (int x = 0; x < surface->Width(); ++x) surface->SetPixel(x, y, gdi::RGB(x % 256, y % 256, (x * y) % 256));
    const testing_support::TempDir temp;
    const std::string dir = temp.Path();
    const struct {
        HWND hwnd;
        const char* file;
    } shots[] = {{w, "window.png"}, {child, "child.png"}};
    for (const auto& shot : shots) {
        const std::string path = dir + "/" + shot.file;
        ASSERT_TRUE(SaveWindowPng(shot.hwnd, path)) << shot.file;
        std::unique_ptr<gdi::Bitmap> read = qt::ReadPicture(path);
        ASSERT_NE(read, nullptr) << shot.file;
        TRect r = WindowRectOf(shot.hwnd);
        const TRect top = WindowRectOf(w);
        // Moves the screen rectangle onto the surface. The top window becomes {0, 0, 200, 140};
        // the child keeps its place inside it, frame offset included.
        gdi::OffsetRect(r, -top.Left, -top.Top);
        EXPECT_EQ(FirstDifference(*read, Crop(*surface, r)), "") << shot.file;
        std::filesystem::remove(path);
    }
    // A path whose folders do not exist must be reported as false.
    EXPECT_FALSE(SaveWindowPng(w, dir + "/no/such/folder/x.png"));
}

TEST_F(QtTest, TheDesktopsCloseButtonAsksTheWindowWhichMayRefuse) {
    bool refuse = true;
    HWND w = MakeHandled("main",
                         [&](HWND h, UINT msg, WPARAM wp, LPARAM lp) -> LRESULT {
                             // Returning 0 keeps WM_CLOSE from DefWindowProc, which would destroy
                             // the window. The flag is captured by reference, so the test can
                             // change the answer later.
                             if (msg == WM_CLOSE && refuse) return 0;
                             return DefWindowProc(h, msg, wp, lp);
                         },
                         WS_OVERLAPPEDWINDOW | WS_VISIBLE, nullptr, {20, 20, 220, 170});
    ASSERT_TRUE(qt::WaitShown(w));
    spy.clear();
    // The request is posted as WM_SYSCOMMAND, so nothing happens until the pump; WM_CLOSE is then
    // sent while that command is handled.
    qt::CloseFromDesktop(w);
    qt::Pump();
    EXPECT_TRUE(spy.inOrder({"main WM_SYSCOMMAND posted", "  main WM_CLOSE sent"}));
    EXPECT_TRUE(IsWindow(w));
    // The refusal has to hold on the desktop as well: the widget must not vanish while the layer's
    // window lives on.
    EXPECT_TRUE(qt::IsShown(w));
    refuse = false;
    qt::CloseFromDesktop(w);
    qt::Pump();
    EXPECT_FALSE(IsWindow(w));
}

TEST_F(QtTest, MovesAndSizesByTheDesktopBecomeTheLayersOwn) {
    HWND w = Make("main", WS_OVERLAPPEDWINDOW | WS_VISIBLE, nullptr, {20, 30, 320, 230});
    ASSERT_TRUE(qt::WaitShown(w));
    qt::Pump();
    const TRect before = WindowRectOf(w), clientBefore = ClientRectOf(w);
    spy.clear();
    qt::MoveFromDesktop(w, {70, 90});
    qt::Pump();
    EXPECT_EQ(WindowRectOf(w), gdi::Bounds(70, 90, before.Width(), before.Height()));
    EXPECT_TRUE(
        spy.inOrder({"main WM_WINDOWPOSCHANGING sent", "main WM_WINDOWPOSCHANGED sent", "  main WM_MOVE sent"}));

    spy.clear();
    // The desktop gives a client size, so the window must grow by the same amount around an
    // unchanged frame: its width goes from 300 to 340.
    qt::ResizeFromDesktop(w, clientBefore.Width() + 40, clientBefore.Height() + 25);
    qt::Pump();
    EXPECT_EQ(ClientRectOf(w), gdi::Bounds(0, 0, clientBefore.Width() + 40, clientBefore.Height() + 25));
    EXPECT_EQ(WindowRectOf(w).Width(), before.Width() + 40);
    EXPECT_TRUE(spy.inOrder({"main WM_WINDOWPOSCHANGED sent", "  main WM_SIZE sent"}));
    ASSERT_NE(qt::Surface(w), nullptr);
    EXPECT_EQ(qt::Surface(w)->Width(), before.Width() + 40) << "the surface follows the new size";

    // The layer's own moves are not echoed back as moves of the desktop.
    SetWindowPos(w, nullptr, 100, 110, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    // Cleared after SetWindowPos, whose own messages are sent before it returns. Anything recorded
    // during the pump would be an echo from the desktop.
    spy.clear();
    qt::Pump();
    EXPECT_EQ(spy.lines({WM_WINDOWPOSCHANGED}), Lines{});
    EXPECT_EQ(qt::DesktopGeometry(w).Frame.Left, 100);
}

TEST_F(QtTest, ActivationByTheDesktopActivatesTheLayersWindow) {
    HWND a = Make("a", WS_OVERLAPPEDWINDOW | WS_VISIBLE, nullptr, {20, 20, 220, 170});
    HWND b = Make("b", WS_OVERLAPPEDWINDOW | WS_VISIBLE, nullptr, {300, 20, 500, 170});
    ASSERT_TRUE(qt::WaitShown(a));
    ASSERT_TRUE(qt::WaitShown(b));
    qt::Pump();
    // Makes b the active one first, so that activating a is a real change; the pump settles it
    // before the spy is cleared.
    SetActiveWindow(b);
    qt::Pump();
    spy.clear();
    qt::ActivateFromDesktop(a);
    qt::Pump();
    EXPECT_EQ(GetActiveWindow(), a);
    // The window losing activation hears of it before the one gaining it. The filter leaves other
    // messages out of the comparison.
    EXPECT_TRUE(spy.inOrder({"b WM_ACTIVATE sent", "a WM_ACTIVATE sent"}, {WM_ACTIVATE}));
}

} // namespace
} // namespace qt_test
