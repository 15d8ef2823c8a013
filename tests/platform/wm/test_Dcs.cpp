// Window DCs outside WM_PAINT: what they draw reaches the damage record and the backend; they follow their window
// across moves, resizes and new parents and never draw on a freed surface; visible regions; window regions; the
// screen DC.
#include "PaintTestSupport.h"

#include "platform/gdi/Draw.h"
#include "platform/wm/WindowRecord.h"

namespace wm_test {
namespace {

using gdi::Region;

gdi::HBRUSH Black() {
    return static_cast<gdi::HBRUSH>(gdi::GetStockObject(gdi::BLACK_BRUSH));
}

void Fill(HDC dc, TRect r, COLORREF color) {
    gdi::HBRUSH brush = gdi::CreateSolidBrush(color);
    gdi::FillRect(dc, r, brush);
    gdi::DeleteObject(brush);
}

// Hover feedback and the like: drawn through GetDC outside WM_PAINT, recorded as damage in surface coordinates,
// presented when the loop runs out of messages.
TEST_F(PaintTest, GetDcDrawingOutsidePaintAppearsInTheDamageRecord) {
    HWND top = MakePainted("top", kParent, WS_POPUP | WS_VISIBLE | WS_BORDER, nullptr, {100, 50, 140, 80});
    HWND child = MakePainted("child", kRed, WS_CHILD | WS_VISIBLE, top, {5, 6, 25, 20});
    Settle();
    app.backend().ClearPresented();
    ASSERT_TRUE(Surface(top).Damage()->IsEmpty());

    HDC dc = GetDC(child);
    ASSERT_NE(dc, nullptr);
    EXPECT_EQ(WindowFromDC(dc), child);
    Fill(dc, {2, 3, 6, 5}, kBlue);
    // A one-pixel XOR frame, as a drag line draws it.
    gdi::SetROP2(dc, gdi::R2_NOT);
    gdi::MoveToEx(dc, 10, 1, nullptr);
    gdi::LineTo(dc, 10, 8);
    EXPECT_EQ(ReleaseDC(child, dc), 1);

    // The child's client area starts at (1 + 5, 1 + 6) in the surface.
    const Region damaged = Region::FromRects(Surface(top).Damage()->Rects());
    EXPECT_TRUE(damaged.Contains(8, 10) && damaged.Contains(11, 11) && damaged.Contains(16, 8) &&
                damaged.Contains(16, 14));
    EXPECT_FALSE(damaged.Contains(7, 9));
    EXPECT_EQ(Surface(top).GetPixel(8, 10), kBlue);
    EXPECT_TRUE(painted.empty()) << "nothing was invalidated";

    app.pump();
    EXPECT_EQ(Region::FromRects(app.backend().Presented(top)), damaged);
    EXPECT_TRUE(Surface(top).Damage()->IsEmpty());
    EXPECT_EQ(ReleaseDC(child, dc), 0) << "released once";
    EXPECT_EQ(WindowFromDC(dc), nullptr);
}

// A DC stays usable while its top-level window gets a new surface, and draws where its window now is; a DC whose
// window is destroyed, or that lost its surface to a new parent, never touches freed memory (this runs under ASan).
TEST_F(PaintTest, DcsFollowTheirWindowsAndNeverDrawOnAFreedSurface) {
    HWND top = MakePainted("top", kParent, WS_POPUP | WS_VISIBLE, nullptr, {0, 0, 30, 20});
    HWND child = MakePainted("child", kRed, WS_CHILD | WS_VISIBLE, top, {2, 2, 12, 12});
    Settle();
    HDC whole = GetWindowDC(top);
    HDC inner = GetDC(child);
    gdi::Bitmap* before = &Surface(top);

    SetWindowPos(top, nullptr, 0, 0, 300, 200, SWP_NOMOVE | SWP_NOZORDER);
    ASSERT_NE(&Surface(top), before) << "a new surface";
    EXPECT_EQ(whole->Surface(), &Surface(top));
    Fill(whole, {250, 150, 260, 160}, kBlue);
    EXPECT_EQ(Surface(top).GetPixel(255, 155), kBlue) << "the DC reaches the new part";

    SetWindowPos(child, nullptr, 40, 30, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    Fill(inner, {0, 0, 1, 1}, kGreen);
    EXPECT_EQ(Surface(top).GetPixel(40, 30), kGreen) << "the child's DC moved with it";

    // Another top-level window takes the child: its DC goes to that window's surface.
    HWND other = MakePainted("other", kParent, WS_POPUP | WS_VISIBLE, nullptr, {400, 0, 450, 40});
    SetParent(child, other);
    SetWindowPos(child, nullptr, 1, 1, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    Fill(inner, {0, 0, 1, 1}, kBlue);
    EXPECT_EQ(Surface(other).GetPixel(1, 1), kBlue);

    // A top-level window made a child loses its surface; its window DC goes along to the new parent's surface.
    SetParent(top, other);
    EXPECT_EQ(whole->Surface(), &Surface(other));
    gdi::FillRect(whole, {0, 0, 1000, 1000}, Black());

    // Destroyed: the DCs draw nowhere, and are released all the same.
    DestroyWindow(other);
    EXPECT_FALSE(IsWindow(child));
    gdi::FillRect(whole, {0, 0, 1000, 1000}, Black());
    gdi::FillRect(inner, {0, 0, 1000, 1000}, Black());
    gdi::TextOut(inner, 0, 0, "x");
    EXPECT_EQ(gdi::GetPixel(inner, 0, 0), gdi::CLR_INVALID);
    EXPECT_EQ(ReleaseDC(top, whole), 1);
    EXPECT_EQ(ReleaseDC(child, inner), 1);
}

// The same through BeginPaint: a handler that resizes its own top-level window while painting keeps a working DC.
TEST_F(PaintTest, APaintDcSurvivesItsWindowBeingResizedAndDestroyedWhilePainting) {
    HWND w = MakeHandled("w", [](HWND h, UINT msg, WPARAM wp, LPARAM lp) -> LRESULT {
        if (msg != WM_PAINT) return DefWindowProc(h, msg, wp, lp);
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(h, &ps);
        SetWindowPos(h, nullptr, 0, 0, 500, 400, SWP_NOMOVE | SWP_NOZORDER);
        gdi::FillRect(dc, {0, 0, 500, 400}, static_cast<gdi::HBRUSH>(gdi::GetStockObject(gdi::WHITE_BRUSH)));
        DestroyWindow(h);
        gdi::FillRect(dc, {0, 0, 500, 400}, static_cast<gdi::HBRUSH>(gdi::GetStockObject(gdi::WHITE_BRUSH)));
        EndPaint(h, &ps);
        return 0;
    });
    app.pump();
    EXPECT_FALSE(IsWindow(w));
}

// GetDC clips to what can be seen: the children of a WS_CLIPCHILDREN parent, siblings above a WS_CLIPSIBLINGS
// window; GetDCEx adds or drops those and cuts regions in or out.
TEST_F(PaintTest, WindowDcsAreClippedToTheVisibleRegion) {
    HWND parent = MakePainted("parent", kParent, WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, nullptr, {0, 0, 12, 6});
    HWND a = MakePainted("A", kRed, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, parent, {1, 1, 6, 5});
    HWND b = MakePainted("B", kBlue, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, parent, {4, 2, 11, 6});
    Settle();
    struct Case {
        HWND hwnd;
        DWORD flags; // 0: GetDC
        const char* picture;
    } cases[] = {
        {parent, 0,
         "WWWWWWWWWWWW\n"
         "WAAAAAWWWWWW\n"
         "WAAAAABBBBBW\n"
         "WAAAAABBBBBW\n"
         "WAAAAABBBBBW\n"
         "WWWWBBBBBBBW\n"},
        {parent, DCX_CACHE,
         "WWWWWWWWWWWW\n"
         "WWWWWWWWWWWW\n"
         "WWWWWWWWWWWW\n"
         "WWWWWWWWWWWW\n"
         "WWWWWWWWWWWW\n"
         "WWWWWWWWWWWW\n"},
        {b, 0,
         "PPPPPPPPPPPP\n"
         "PAAAAAPPPPPP\n"
         "PAAAAAWWWWWP\n"
         "PAAAAAWWWWWP\n"
         "PAAAAAWWWWWP\n"
         "PPPPWWWWWWWP\n"},
        {b, DCX_CACHE,
         "PPPPPPPPPPPP\n"
         "PAAAAAPPPPPP\n"
         "PAAAWWWWWWWP\n"
         "PAAAWWWWWWWP\n"
         "PAAAWWWWWWWP\n"
         "PPPPWWWWWWWP\n"},
    };
    for (const auto& c : cases) {
        InvalidateRect(parent, nullptr, false);
        RedrawWindow(parent, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN | RDW_INVALIDATE);
        HDC dc = c.flags ? GetDCEx(c.hwnd, nullptr, c.flags) : GetDC(c.hwnd);
        Fill(dc, {-50, -50, 50, 50}, RGB(255, 255, 255));
        ReleaseDC(c.hwnd, dc);
        EXPECT_PIXELS(Surface(parent), gdi::Rect(0, 0, 12, 6), (kLetters), c.picture) << c.flags;
    }

    // A region cut in (screen coordinates) or out; the update region cut in.
    RedrawWindow(parent, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN | RDW_INVALIDATE);
    SetWindowPos(parent, nullptr, 100, 100, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    Region column(TRect{101, 100, 102, 106});
    HDC dc = GetDCEx(parent, &column, DCX_CACHE | DCX_INTERSECTRGN);
    Fill(dc, {0, 0, 12, 6}, RGB(255, 255, 255));
    ReleaseDC(parent, dc);
    Region right(TRect{100, 100, 111, 106});
    dc = GetDCEx(parent, &right, DCX_CACHE | DCX_EXCLUDERGN);
    Fill(dc, {0, 0, 12, 6}, kGreen);
    ReleaseDC(parent, dc);
    TRect spot{0, 3, 3, 4};
    InvalidateRect(parent, &spot, false);
    dc = GetDCEx(parent, nullptr, DCX_CACHE | DCX_INTERSECTUPDATE);
    Fill(dc, {0, 0, 12, 6}, kBlue);
    ReleaseDC(parent, dc);
    EXPECT_PIXELS(Surface(parent), gdi::Rect(0, 0, 12, 6), (kLetters),
                  "PWPPPPPPPPPC\n"
                  "PWAAAAPPPPPC\n"
                  "PWAAAABBBBBC\n"
                  "BBBAAABBBBBC\n"
                  "PWAAAABBBBBC\n"
                  "PWPPBBBBBBBC\n");
    (void)a;
}

// An elliptic window region: the window paints only inside the ellipse (the parent shows at the corners), and
// input finds it only there.
TEST_F(PaintTest, AnEllipticWindowRegionCutsPaintingAndHitTesting) {
    HWND parent = MakePainted("parent", kParent, WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, nullptr, {0, 0, 12, 10});
    HWND round = MakePainted("round", kRed, WS_CHILD | WS_VISIBLE, parent, {1, 1, 11, 9});
    EXPECT_EQ(SetWindowRgn(round, gdi::CreateEllipticRgn(0, 0, 10, 8), true), 1);
    app.pump();
    EXPECT_PIXELS(Surface(parent), gdi::Rect(0, 0, 12, 10), (kLetters),
                  "PPPPPPPPPPPP\n"
                  "PPPPAAAAPPPP\n"
                  "PPAAAAAAAAPP\n"
                  "PAAAAAAAAAAP\n"
                  "PAAAAAAAAAAP\n"
                  "PAAAAAAAAAAP\n"
                  "PAAAAAAAAAAP\n"
                  "PPAAAAAAAAPP\n"
                  "PPPPAAAAPPPP\n"
                  "PPPPPPPPPPPP\n");
    gdi::testing::SaveTestPng(Enlarged(Surface(parent), 8), "elliptic_window_region");

    // Drawing through any of its DCs stays inside too.
    HDC dc = GetWindowDC(round);
    Fill(dc, {0, 0, 10, 8}, kBlue);
    ReleaseDC(round, dc);
    EXPECT_EQ(Surface(parent).GetPixel(1, 1), kParent);
    EXPECT_EQ(Surface(parent).GetPixel(5, 5), kBlue);

    const detail::Window* record = detail::Lookup(round);
    EXPECT_TRUE(detail::ShapeContains(record, {6, 5}));
    EXPECT_FALSE(detail::ShapeContains(record, {1, 1})) << "a corner outside the ellipse";
    EXPECT_FALSE(detail::ShapeContains(record, {20, 5}));
    // The mouse finds the parent at the corner.
    EXPECT_EQ(WindowFromPoint({6, 5}), round);
    EXPECT_EQ(WindowFromPoint({1, 1}), parent);
    EXPECT_EQ(ChildWindowFromPointEx(parent, {1, 1}, CWP_ALL), parent);
    EXPECT_EQ(ChildWindowFromPointEx(parent, {6, 5}, CWP_ALL), round);

    Region copy;
    EXPECT_EQ(GetWindowRgn(round, &copy), gdi::COMPLEXREGION);
    EXPECT_EQ(copy, Region::Elliptic({0, 0, 10, 8}));
    // Taken away: the whole rectangle paints again, corners included.
    SetWindowRgn(round, nullptr, true);
    app.pump();
    EXPECT_EQ(Surface(parent).GetPixel(1, 1), kRed);
    EXPECT_TRUE(detail::ShapeContains(detail::Lookup(round), {1, 1}));
    EXPECT_EQ(GetWindowRgn(round, &copy), gdi::RGN_ERROR);
}

// The screen DC: any time, the screen's size, showing the top-level windows where they are.
TEST_F(PaintTest, TheScreenDcShowsTheTopLevelWindows) {
    HWND top = MakePainted("top", kRed, WS_POPUP | WS_VISIBLE, nullptr, {100, 50, 140, 80});
    app.pump();
    HDC screen = GetDC(nullptr);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(gdi::GetDeviceCaps(screen, gdi::HORZRES), 1024);
    EXPECT_EQ(gdi::GetDeviceCaps(screen, gdi::BITSPIXEL), 32);
    EXPECT_EQ(gdi::GetPixel(screen, 110, 60), kRed);
    EXPECT_EQ(gdi::GetPixel(screen, 10, 10), gdi::GetSysColor(gdi::COLOR_BACKGROUND));
    gdi::TEXTMETRIC tm;
    EXPECT_TRUE(gdi::GetTextMetrics(screen, &tm));
    EXPECT_EQ(ReleaseDC(nullptr, screen), 1);

    // Moved and painted again: a new screen DC shows it.
    SetWindowPos(top, nullptr, 500, 400, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    SetWindowLongPtr(top, GWL_USERDATA, static_cast<LONG_PTR>(kBlue));
    InvalidateRect(top, nullptr, false);
    app.pump();
    screen = GetDC(nullptr);
    EXPECT_EQ(gdi::GetPixel(screen, 110, 60), gdi::GetSysColor(gdi::COLOR_BACKGROUND));
    EXPECT_EQ(gdi::GetPixel(screen, 510, 410), kBlue);
    ReleaseDC(nullptr, screen);

    HDC desktop = GetWindowDC(GetDesktopWindow());
    EXPECT_EQ(gdi::GetPixel(desktop, 510, 410), kBlue) << "the desktop window's DC is the screen's";
    ReleaseDC(GetDesktopWindow(), desktop);

    EXPECT_EQ(GetDC(reinterpret_cast<HWND>(12345)), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
    EXPECT_EQ(ReleaseDC(nullptr, reinterpret_cast<HDC>(&tm)), 0) << "not a DC that is out";
}

} // namespace
} // namespace wm_test
