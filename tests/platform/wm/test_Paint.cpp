// The update region and WM_PAINT: pictures of windows that paint in z-order and clip each other, what invalidating
// a window repaints, erasing, BeginPaint's order and clip, RedrawWindow's flags and a part of the screen, UpdateWindow,
// what a dialog of the backend leaves when it goes, and what moving and sizing leave to be painted.
#include "PaintTestSupport.h"

namespace wm_test {
namespace {

using gdi::Region;

// A parent clipping its children, and two overlapping children that clip each other: the one on top shows whole,
// the other only where it is not covered; bringing the lower one up shows it whole.
TEST_F(PaintTest, ClipChildrenParentWithTwoOverlappingChildrenInZOrder) {
    HWND parent = MakePainted("parent", kParent, WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, nullptr, {0, 0, 18, 10});
    HWND a = MakePainted("A", kRed, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, parent, {2, 1, 10, 6});
    HWND b = MakePainted("B", kBlue, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, parent, {6, 3, 16, 9});
    app.pump();
    EXPECT_EQ(painted, (Lines{"parent", "A", "B"})) << "parents before children, children in z-order";
    EXPECT_PIXELS(Surface(parent), gdi::Rect(0, 0, 18, 10), (kLetters),
                  "PPPPPPPPPPPPPPPPPP\n"
                  "PPAAAAAAAAPPPPPPPP\n"
                  "PPAAAAAAAAPPPPPPPP\n"
                  "PPAAAAAAAABBBBBBPP\n"
                  "PPAAAAAAAABBBBBBPP\n"
                  "PPAAAAAAAABBBBBBPP\n"
                  "PPPPPPBBBBBBBBBBPP\n"
                  "PPPPPPBBBBBBBBBBPP\n"
                  "PPPPPPBBBBBBBBBBPP\n"
                  "PPPPPPPPPPPPPPPPPP\n");
    gdi::testing::SaveTestPng(Enlarged(Surface(parent), 8), "paint_children_in_z_order");

    painted.clear();
    SetWindowPos(b, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    app.pump();
    EXPECT_PIXELS(Surface(parent), gdi::Rect(0, 0, 18, 10), (kLetters),
                  "PPPPPPPPPPPPPPPPPP\n"
                  "PPAAAAAAAAPPPPPPPP\n"
                  "PPAAAAAAAAPPPPPPPP\n"
                  "PPAAAABBBBBBBBBBPP\n"
                  "PPAAAABBBBBBBBBBPP\n"
                  "PPAAAABBBBBBBBBBPP\n"
                  "PPPPPPBBBBBBBBBBPP\n"
                  "PPPPPPBBBBBBBBBBPP\n"
                  "PPPPPPBBBBBBBBBBPP\n"
                  "PPPPPPPPPPPPPPPPPP\n");
    (void)a;
}

// Only the invalidated child paints, and only its pixels change; the parent (which clips it) and the sibling stay.
TEST_F(PaintTest, InvalidatingOneChildRepaintsOnlyIt) {
    HWND parent = MakePainted("parent", kParent, WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, nullptr, {0, 0, 12, 6});
    HWND a = MakePainted("A", kRed, WS_CHILD | WS_VISIBLE, parent, {1, 1, 5, 5});
    MakePainted("B", kBlue, WS_CHILD | WS_VISIBLE, parent, {7, 1, 11, 5});
    Settle();
    Blacken(parent);
    InvalidateRect(a, nullptr, true);
    app.pump();
    EXPECT_EQ(painted, (Lines{"A"}));
    EXPECT_PIXELS(Surface(parent), gdi::Rect(0, 0, 12, 6), (kLetters),
                  "............\n"
                  ".AAAA.......\n"
                  ".AAAA.......\n"
                  ".AAAA.......\n"
                  ".AAAA.......\n"
                  "............\n");

    // A parent that does not clip its children paints over them, so they paint again afterwards.
    SetWindowLongPtr(parent, GWL_STYLE, GetWindowLongPtr(parent, GWL_STYLE) & ~WS_CLIPCHILDREN);
    Settle();
    TRect overA{0, 0, 3, 3};
    InvalidateRect(parent, &overA, true);
    app.pump();
    EXPECT_EQ(painted, (Lines{"parent", "A"}));
    EXPECT_EQ(paintRects.back(), (TRect{0, 0, 2, 2})) << "the child paints only what the parent painted over";
}

// WM_ERASEBKGND comes only after an invalidation that asked for it; the class brush erases; an unhandled erase
// tells the painter through fErase.
TEST_F(PaintTest, EraseOnlyWhenAsked) {
    spy.registerClass("WhiteBackground");
    HWND w = CreateWindowEx(0, "WhiteBackground", "w", WS_POPUP | WS_VISIBLE, 0, 0, 8, 4, nullptr, nullptr, nullptr,
                            nullptr);
    SetClassLongPtr(w, GCLP_HBRBACKGROUND, gdi::COLOR_WINDOW + 1);
    app.pump();
    EXPECT_PIXELS(Surface(w), gdi::Rect(0, 0, 8, 4), (kLetters),
                  "WWWWWWWW\n"
                  "WWWWWWWW\n"
                  "WWWWWWWW\n"
                  "WWWWWWWW\n");

    struct Case {
        bool first, second; // the erase flags of two invalidations before painting
        bool erased;
    } cases[] = {{false, false, false}, {true, false, true}, {false, true, true}};
    for (const auto& c : cases) {
        Blacken(w);
        spy.clear();
        TRect left{0, 0, 2, 4};
        InvalidateRect(w, &left, c.first);
        InvalidateRect(w, &left, c.second);
        app.pump();
        EXPECT_EQ(spy.lines({WM_ERASEBKGND}).size(), c.erased ? 1u : 0u) << c.first << c.second;
        EXPECT_EQ(Surface(w).GetPixel(0, 0), c.erased ? RGB(255, 255, 255) : 0u) << c.first << c.second;
        EXPECT_EQ(Surface(w).GetPixel(2, 0), 0u) << "only the update region is erased";
    }

    // A window that does not erase (no brush, WM_ERASEBKGND answered 0) hears so through fErase.
    std::vector<bool> fErase;
    HWND bare = MakeHandled("bare", [&](HWND h, UINT msg, WPARAM wp, LPARAM lp) -> LRESULT {
        if (msg != WM_PAINT) return DefWindowProc(h, msg, wp, lp);
        PAINTSTRUCT ps;
        BeginPaint(h, &ps);
        fErase.push_back(ps.fErase);
        EndPaint(h, &ps);
        return 0;
    });
    app.pump();
    InvalidateRect(bare, nullptr, false);
    app.pump();
    EXPECT_EQ(fErase, (std::vector<bool>{true, false}));
}

// BeginPaint sends WM_NCPAINT for a frame that waits, then WM_ERASEBKGND, validates, and clips its DC to the update
// region: the handler fills its whole client area, but only the invalid part changes.
TEST_F(PaintTest, BeginPaintSendsFrameThenEraseAndClipsToTheUpdateRegion) {
    HWND w = MakePainted("w", kRed, WS_POPUP | WS_BORDER, nullptr, {0, 0, 10, 6});
    spy.clear();
    ShowWindow(w, SW_SHOW);
    app.pump();
    EXPECT_TRUE(spy.inOrder({"w WM_PAINT posted", "  w WM_NCPAINT sent", "  w WM_ERASEBKGND sent"}));
    EXPECT_FALSE(GetUpdateRect(w, nullptr, false));

    Blacken(w);
    spy.clear();
    TRect part{2, 1, 5, 3};
    InvalidateRect(w, &part, false);
    app.pump();
    EXPECT_EQ(spy.lines({WM_NCPAINT, WM_ERASEBKGND}), Lines{}) << "the frame did not wait, erasing was not asked";
    EXPECT_EQ(paintRects.back(), part);
    EXPECT_PIXELS(Surface(w), gdi::Rect(0, 0, 10, 6), (kLetters),
                  "..........\n"
                  "..........\n"
                  "...AAA....\n"
                  "...AAA....\n"
                  "..........\n"
                  "..........\n");

    // A handler that validates without BeginPaint still gets its frame drawn after WM_PAINT.
    HWND v = MakeHandled(
        "v",
        [](HWND h, UINT msg, WPARAM wp, LPARAM lp) -> LRESULT {
            if (msg == WM_PAINT) {
                ValidateRect(h, nullptr);
                return 0;
            }
            return DefWindowProc(h, msg, wp, lp);
        },
        WS_POPUP | WS_VISIBLE | WS_BORDER);
    Surface(v).Fill(RGB(255, 255, 255));
    spy.clear();
    app.pump();
    EXPECT_TRUE(spy.inOrder({"v WM_PAINT posted", "v WM_NCPAINT sent"}));
    EXPECT_EQ(app.pump(), 0);
    EXPECT_EQ(Surface(v).GetPixel(0, 0), gdi::GetSysColor(gdi::COLOR_WINDOWFRAME));
    EXPECT_EQ(Surface(v).GetPixel(1, 1), RGB(255, 255, 255));
}

TEST_F(PaintTest, TheUpdateRegionGathersInvalidationsWithinTheClientArea) {
    HWND w = Make("w", WS_POPUP | WS_VISIBLE, nullptr, {0, 0, 20, 10});
    app.pump();
    TRect a{2, 2, 5, 5}, b{10, 3, 30, 20}, out{-10, -10, -1, -1};
    InvalidateRect(w, &a, false);
    InvalidateRect(w, &b, false);
    InvalidateRect(w, &out, false);
    Region rgn;
    EXPECT_EQ(GetUpdateRgn(w, &rgn, false), gdi::COMPLEXREGION);
    Region expected;
    expected.Combine(Region(a), Region(TRect{10, 3, 20, 10}), gdi::RGN_OR);
    EXPECT_EQ(rgn, expected) << "cut to the client area";
    EXPECT_EQ(UpdateRect(w), (TRect{2, 2, 20, 10}));

    Region hole(TRect{12, 4, 14, 6});
    ValidateRgn(w, &hole);
    ValidateRect(w, &a);
    GetUpdateRgn(w, &rgn, false);
    expected.Combine(Region(TRect{10, 3, 20, 10}), hole, gdi::RGN_DIFF);
    EXPECT_EQ(rgn, expected);
    Region elliptic = Region::Elliptic({0, 0, 6, 6});
    InvalidateRgn(w, &elliptic, false);
    EXPECT_TRUE(GetUpdateRgn(w, &rgn, false) == gdi::COMPLEXREGION && rgn.Contains(3, 0) && !rgn.Contains(0, 0));

    ShowWindow(w, SW_HIDE);
    EXPECT_FALSE(GetUpdateRect(w, nullptr, false)) << "a hidden window keeps no update region";
    InvalidateRect(w, nullptr, false);
    EXPECT_EQ(GetUpdateRgn(w, &rgn, false), gdi::NULLREGION);
    EXPECT_EQ(GetUpdateRgn(reinterpret_cast<HWND>(12345), &rgn, false), gdi::RGN_ERROR);
    EXPECT_FALSE(InvalidateRect(reinterpret_cast<HWND>(12345), nullptr, true));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
}

// Which windows an invalidation or validation reaches, and whether frames wait.
TEST_F(PaintTest, RedrawWindowFlagsReachChildrenAndFrames) {
    struct Case {
        DWORD parentStyle;
        UINT flags;
        bool child, frame;
    } cases[] = {
        {0, RDW_INVALIDATE, true, false},
        {WS_CLIPCHILDREN, RDW_INVALIDATE, false, false},
        {WS_CLIPCHILDREN, RDW_INVALIDATE | RDW_ALLCHILDREN, true, false},
        {0, RDW_INVALIDATE | RDW_NOCHILDREN, false, false},
        {0, RDW_INVALIDATE | RDW_FRAME | RDW_NOCHILDREN, false, true},
    };
    for (const auto& c : cases) {
        HWND parent = Make("parent", WS_POPUP | WS_VISIBLE | WS_BORDER | c.parentStyle, nullptr, {0, 0, 40, 30});
        HWND child = Make("child", WS_CHILD | WS_VISIBLE, parent, {5, 5, 15, 15});
        app.pump();
        spy.clear();
        RedrawWindow(parent, nullptr, nullptr, c.flags);
        EXPECT_TRUE(GetUpdateRect(parent, nullptr, false));
        EXPECT_EQ(GetUpdateRect(child, nullptr, false), c.child) << std::hex << c.flags << " " << c.parentStyle;
        app.pump();
        EXPECT_EQ(spy.lines({WM_NCPAINT}).size(), c.frame ? 1u : 0u) << std::hex << c.flags;
        DestroyWindow(parent);
    }

    // Validation with children, and a frame that stops waiting.
    HWND parent = Make("parent", WS_POPUP | WS_VISIBLE | WS_BORDER, nullptr, {0, 0, 40, 30});
    HWND child = Make("child", WS_CHILD | WS_VISIBLE, parent, {5, 5, 15, 15});
    RedrawWindow(parent, nullptr, nullptr, RDW_VALIDATE | RDW_NOFRAME | RDW_ALLCHILDREN);
    EXPECT_FALSE(GetUpdateRect(parent, nullptr, false));
    EXPECT_FALSE(GetUpdateRect(child, nullptr, false));
    MSG msg;
    EXPECT_FALSE(PeekMessage(&msg, nullptr, WM_PAINT, WM_PAINT, PM_NOREMOVE)) << "nothing waits any more";

    // RDW_ERASENOW: frame and erasing at once, painting later.
    spy.clear();
    RedrawWindow(parent, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ERASENOW | RDW_NOCHILDREN);
    EXPECT_EQ(spy.lines({WM_NCPAINT, WM_ERASEBKGND, WM_PAINT}),
              (Lines{"parent WM_NCPAINT sent", "parent WM_ERASEBKGND sent"}));
    EXPECT_TRUE(GetUpdateRect(parent, nullptr, false));
}

// UpdateWindow paints at once (WM_PAINT sent, children included) and the pixels reach the backend before it returns.
TEST_F(PaintTest, UpdateWindowPaintsAtOnceAndPresents) {
    HWND top = MakePainted("top", kParent, WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, nullptr, {0, 0, 30, 20});
    MakePainted("child", kRed, WS_CHILD | WS_VISIBLE, top, {2, 2, 8, 8});
    EXPECT_TRUE(painted.empty());
    app.backend().ClearPresented();
    spy.clear();
    EXPECT_TRUE(UpdateWindow(top));
    EXPECT_EQ(painted, (Lines{"top", "child"}));
    EXPECT_TRUE(spy.inOrder({"top WM_PAINT sent", "child WM_PAINT sent"}));
    EXPECT_EQ(app.backend().PresentCount(top), 1);
    EXPECT_EQ(Region::FromRects(app.backend().Presented(top)), Region(TRect{0, 0, 30, 20}));
    EXPECT_EQ(app.pump(), 0) << "nothing is left to paint";
    EXPECT_EQ(app.backend().PresentCount(top), 1) << "and nothing new to present";
    EXPECT_FALSE(UpdateWindow(reinterpret_cast<HWND>(12345)));
}

// The desktop's RedrawWindow with a part of the screen: the top-level windows under it wait there (in their own client
// coordinates, with their children, and their frames where it meets them), the others not at all.
TEST_F(PaintTest, APartOfTheScreenReachesTheTopLevelWindowsUnderIt) {
    HWND left = MakePainted("left", kParent, WS_POPUP | WS_VISIBLE | WS_BORDER, nullptr, {10, 10, 60, 50});
    HWND child = MakePainted("child", kRed, WS_CHILD | WS_VISIBLE, left, {30, 0, 48, 20});
    HWND right = MakePainted("right", kBlue, WS_POPUP | WS_VISIBLE | WS_BORDER, nullptr, {100, 10, 150, 50});
    Settle();
    spy.clear();
    const TRect part{40, 0, 90, 30};
    EXPECT_TRUE(RedrawWindow(nullptr, &part, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN));
    EXPECT_EQ(UpdateRect(left), (TRect{29, 0, 48, 19})) << "the client area begins inside the border, at 11, 11";
    EXPECT_EQ(UpdateRect(child), (TRect{0, 0, 18, 19}));
    EXPECT_FALSE(GetUpdateRect(right, nullptr, false));
    app.pump();
    EXPECT_EQ(painted, (Lines{"left", "child"}));
    EXPECT_EQ(spy.lines({WM_NCPAINT}), (Lines{"  left WM_NCPAINT sent"}))
        << "the part meets its border (from its WM_PAINT)";
}

// A dialog of the backend that stood over the layer's windows: once it has answered, what it covered is painted again
// before its call returns (a long command that follows the answer leaves no picture of it behind), and only that.
TEST_F(PaintTest, ADialogThatWentHasWhatItCoveredPaintedBeforeItsCallReturns) {
    HWND top = MakePainted("top", kParent, WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, nullptr, {0, 0, 16, 8});
    MakePainted("child", kRed, WS_CHILD | WS_VISIBLE, top, {8, 1, 12, 5});
    HWND other = MakePainted("other", kBlue, WS_POPUP | WS_VISIBLE, nullptr, {40, 0, 48, 8});
    app.backend().PlaceDialogs({6, 2, 30, 6});
    const int yesNo[] = {IDYES, IDNO};
    const struct {
        const char* name;
        std::function<void()> ask;
    } dialogs[] = {
        {"message box",
         [&] {
             app.backend().ExpectMessageBox(IDOK);
             MessageBox(top, "Stored.", "Drawings", MB_OK);
         }},
        {"question box",
         [&] {
             app.backend().ExpectMessageBox(IDYES);
             QuestionBox(top, "Replace the drawings?", "Replace?", MB_ICONWARNING, yesNo, IDNO);
         }},
        {"open dialog",
         [&] {
             app.backend().ExpectOpenFile({"/draws.txt"});
             FileDialog open;
             open.Owner = top;
             GetOpenFileName(open);
         }},
        {"print dialog",
         [&] {
             app.backend().ExpectPrintDialog(std::nullopt);
             PrintDialog print;
             print.Owner = top;
             PrintDlg(print);
         }},
    };
    for (const auto& d : dialogs) {
        Settle();
        Blacken(top);
        Blacken(other);
        d.ask();
        EXPECT_EQ(painted, (Lines{"top", "child"})) << d.name;
        EXPECT_FALSE(GetUpdateRect(top, nullptr, false)) << d.name;
        EXPECT_PIXELS(Surface(top), gdi::Rect(0, 0, 16, 8), (kLetters),
                      "................\n"
                      "................\n"
                      "......PPAAAAPPPP\n"
                      "......PPAAAAPPPP\n"
                      "......PPAAAAPPPP\n"
                      "......PPPPPPPPPP\n"
                      "................\n"
                      "................\n")
            << d.name;
        EXPECT_EQ(Surface(other).GetPixel(0, 0), gdi::clBlack) << d.name << ": not under the dialog";
    }
    // A dialog placed nowhere leaves every window as it was.
    app.backend().PlaceDialogs({});
    Settle();
    app.backend().ExpectMessageBox(IDOK);
    MessageBox(top, "Stored.", "Drawings", MB_OK);
    EXPECT_TRUE(painted.empty());
}

// A child that moves paints again at its new place; the parent and the siblings paint where it was.
TEST_F(PaintTest, AMovedChildAndWhatItUncoveredPaintAgain) {
    HWND parent = MakePainted("parent", kParent, WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, nullptr, {0, 0, 12, 6});
    HWND a = MakePainted("A", kRed, WS_CHILD | WS_VISIBLE, parent, {1, 1, 5, 5});
    HWND b = MakePainted("B", kBlue, WS_CHILD | WS_VISIBLE, parent, {8, 1, 11, 5});
    Settle();
    SetWindowPos(a, nullptr, 3, 2, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    EXPECT_FALSE(GetUpdateRect(b, nullptr, false)) << "the sibling was not under it";
    app.pump();
    EXPECT_EQ(painted, (Lines{"parent", "A"}));
    EXPECT_PIXELS(Surface(parent), gdi::Rect(0, 0, 12, 6), (kLetters),
                  "PPPPPPPPPPPP\n"
                  "PPPPPPPPBBBP\n"
                  "PPPAAAAPBBBP\n"
                  "PPPAAAAPBBBP\n"
                  "PPPAAAAPBBBP\n"
                  "PPPAAAAPPPPP\n");

    // Hidden: where it was is the parent's again.
    Settle();
    ShowWindow(a, SW_HIDE);
    app.pump();
    EXPECT_EQ(painted, (Lines{"parent"}));
    EXPECT_EQ(Surface(parent).GetPixel(4, 4), kParent);
}

// A resized top-level window keeps the pixels it had; only the new part waits, unless its class redraws on size.
TEST_F(PaintTest, AResizedWindowPaintsOnlyWhatIsNewUnlessItsClassRedrawsOnSize) {
    HWND w = MakePainted("w", kRed, WS_POPUP | WS_VISIBLE, nullptr, {0, 0, 10, 6});
    Settle();
    SetWindowPos(w, nullptr, 0, 0, 14, 8, SWP_NOMOVE | SWP_NOZORDER);
    Region rgn;
    GetUpdateRgn(w, &rgn, false);
    Region expected;
    expected.Combine(Region(TRect{0, 0, 14, 8}), Region(TRect{0, 0, 10, 6}), gdi::RGN_DIFF);
    EXPECT_EQ(rgn, expected);
    SetWindowPos(w, nullptr, 0, 0, 12, 4, SWP_NOMOVE | SWP_NOZORDER);
    GetUpdateRgn(w, &rgn, false);
    expected.Combine(Region(TRect{0, 0, 12, 4}), Region(TRect{0, 0, 10, 4}), gdi::RGN_DIFF);
    EXPECT_EQ(rgn, expected) << "shrinking uncovers nothing new in the window";

    SetClassLongPtr(w, GCL_STYLE, CS_HREDRAW | CS_VREDRAW);
    Settle();
    SetWindowPos(w, nullptr, 0, 0, 13, 4, SWP_NOMOVE | SWP_NOZORDER);
    EXPECT_EQ(UpdateRect(w), (TRect{0, 0, 13, 4}));
    SetClassLongPtr(w, GCL_STYLE, 0);
}

// Whatever is painted reaches the backend when the loop runs out of messages, once.
TEST_F(PaintTest, PaintedPixelsArePresentedWhenTheLoopRunsOutOfMessages) {
    HWND top = MakePainted("top", kParent, WS_POPUP | WS_VISIBLE, nullptr, {0, 0, 30, 20});
    app.pump();
    EXPECT_EQ(Region::FromRects(app.backend().Presented(top)), Region(TRect{0, 0, 30, 20}));
    app.backend().ClearPresented();
    TRect part{3, 4, 9, 7};
    InvalidateRect(top, &part, false);
    app.pump();
    EXPECT_EQ(app.backend().Presented(top), (std::vector<TRect>{part}));
    EXPECT_EQ(app.backend().PresentCount(top), 1);
    // A hidden window presents nothing; what it drew before waits until it is shown.
    app.backend().ClearPresented();
    HDC dc = GetDC(top);
    gdi::FillRect(dc, {0, 0, 2, 2}, static_cast<gdi::HBRUSH>(gdi::GetStockObject(gdi::BLACK_BRUSH)));
    ReleaseDC(top, dc);
    ShowWindow(top, SW_HIDE);
    app.pump();
    EXPECT_EQ(app.backend().PresentCount(top), 0);
    ShowWindow(top, SW_SHOW);
    app.pump();
    EXPECT_TRUE(Region::FromRects(app.backend().Presented(top)).Contains(0, 0));
}

// The caret is off while its window paints and while the window scrolls: its inverted pixels are neither painted
// over nor carried along, so that it blinks on clean pixels afterwards.
TEST_F(PaintTest, TheCaretStaysCleanThroughPaintingAndScrolling) {
    HWND w = MakePainted("w", kRed, WS_POPUP | WS_VISIBLE, nullptr, {0, 0, 8, 10});
    app.pump();
    ASSERT_TRUE(CreateCaret(w, nullptr, 2, 3));
    SetCaretPos(1, 1);
    ShowCaret(w);
    const COLORREF inverted = RGB(0, 255, 255);
    ASSERT_EQ(Surface(w).GetPixel(1, 1), inverted);

    InvalidateRect(w, nullptr, false);
    app.pump();
    EXPECT_EQ(Surface(w).GetPixel(1, 1), inverted) << "shown again after painting";
    app.advance(GetCaretBlinkTime());
    EXPECT_EQ(Surface(w).GetPixel(1, 1), kRed) << "and blinking off leaves the painted pixel";

    app.advance(GetCaretBlinkTime());
    ASSERT_EQ(Surface(w).GetPixel(1, 1), inverted);
    ScrollWindow(w, 0, 4, nullptr, nullptr);
    EXPECT_EQ(Surface(w).GetPixel(1, 5), kRed) << "the caret's pixels did not travel";
    EXPECT_EQ(Surface(w).GetPixel(1, 1), inverted) << "it shows where it is";
    app.pump();
    app.advance(GetCaretBlinkTime());
    for (int y = 0; y < 10; ++y) EXPECT_EQ(Surface(w).GetPixel(1, y), kRed) << y;
    DestroyCaret();
}

} // namespace
} // namespace wm_test
