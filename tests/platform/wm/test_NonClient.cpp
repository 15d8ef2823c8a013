// The classic non-client area: borders and edges of each style around the client area WM_NCCALCSIZE leaves, the
// caption with its buttons in active and inactive colours, the scroll bars' room, and a picture of a window tree.
#include "PaintTestSupport.h"

#include "platform/gdi/Draw.h"
#include "platform/wm/InputRecord.h"
#include "platform/wm/WindowRecord.h"

namespace wm_test {
namespace {

using gdi::GetSysColor;

const gdi::testing::Legend kFrame{{gdi::clWindowFrame, 'K'}, {gdi::clBtnShadow, 'S'}, {gdi::clBtnHighlight, 'W'},
                                  {gdi::cl3DDkShadow, 'D'},  {gdi::clBtnFace, 'f'},   {gdi::TColor(kRed), 'A'}};

// A child control with a border and a client edge: the border line in the window-frame colour, then the sunken
// edge exactly as DrawEdge(EDGE_SUNKEN) draws it, then the client area.
TEST_F(PaintTest, BorderAndClientEdgePicture) {
    HWND parent = MakePainted("parent", kParent, WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, nullptr, {0, 0, 14, 12});
    HWND edit = MakePainted("edit", kRed, WS_CHILD | WS_VISIBLE | WS_BORDER, parent, {2, 2, 12, 10}, WS_EX_CLIENTEDGE);
    app.pump();
    EXPECT_EQ(ClientRect(edit), (TRect{0, 0, 4, 2}));
    EXPECT_PIXELS(Surface(parent), gdi::Rect(2, 2, 12, 10), (kFrame),
                  "KKKKKKKKKK\n"
                  "KSSSSSSSWK\n"
                  "KSDDDDDfWK\n"
                  "KSDAAAAfWK\n"
                  "KSDAAAAfWK\n"
                  "KSffffffWK\n"
                  "KWWWWWWWWK\n"
                  "KKKKKKKKKK\n");
    gdi::testing::SaveTestPng(Enlarged(Surface(parent), 12), "nonclient_border_client_edge");
}

// Each frame style: the client area is inset by what the frame takes, and the frame's rings have their colours.
TEST_F(PaintTest, FramesOfEachStyle) {
    const COLORREF face = GetSysColor(gdi::COLOR_3DFACE), light = GetSysColor(gdi::COLOR_3DLIGHT),
                   highlight = GetSysColor(gdi::COLOR_BTNHIGHLIGHT), shadow = GetSysColor(gdi::COLOR_BTNSHADOW),
                   dark = GetSysColor(gdi::COLOR_3DDKSHADOW), frame = GetSysColor(gdi::COLOR_WINDOWFRAME),
                   border = GetSysColor(gdi::COLOR_INACTIVEBORDER);
    struct Case {
        const char* name;
        DWORD style, exStyle;
        int inset;
        std::vector<COLORREF> rings; // from the outside in, along the left side
        COLORREF bottomRight;        // the outermost bottom-right pixel
    } cases[] = {
        {"border", WS_BORDER, 0, 1, {frame}, frame},
        {"static edge", 0, WS_EX_STATICEDGE, 1, {shadow}, highlight},
        {"client edge", 0, WS_EX_CLIENTEDGE, 2, {shadow, dark}, highlight},
        {"dialog frame", WS_DLGFRAME, 0, 3, {light, highlight, face}, dark},
        {"modal frame", 0, WS_EX_DLGMODALFRAME, 3, {light, highlight, face}, dark},
        {"sizing frame", WS_THICKFRAME, 0, 3, {light, highlight, border}, dark},
        {"sizing border", WS_THICKFRAME | WS_BORDER, 0, 4, {light, highlight, border, face}, dark},
        {"border and static edge", WS_BORDER, WS_EX_STATICEDGE, 2, {frame, shadow}, frame},
        {"sizing frame with client edge",
         WS_THICKFRAME | WS_BORDER,
         WS_EX_CLIENTEDGE,
         6,
         {light, highlight, border, face, shadow, dark},
         dark},
    };
    HWND parent = MakePainted("parent", kParent, WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, nullptr, {0, 0, 40, 30});
    for (const auto& c : cases) {
        HWND w = MakePainted(c.name, kRed, WS_CHILD | WS_VISIBLE | c.style, parent, {5, 5, 25, 25}, c.exStyle);
        app.pump();
        EXPECT_EQ(ClientRect(w), (TRect{0, 0, 20 - 2 * c.inset, 20 - 2 * c.inset})) << c.name;
        TPoint origin{0, 0};
        ClientToScreen(w, &origin);
        EXPECT_EQ(origin, (TPoint{5 + c.inset, 5 + c.inset})) << c.name;
        const gdi::Bitmap& s = Surface(parent);
        for (size_t i = 0; i < c.rings.size(); ++i)
            EXPECT_EQ(s.GetPixel(5 + static_cast<int>(i), 15), c.rings[i]) << c.name << " ring " << i;
        EXPECT_EQ(s.GetPixel(5 + c.inset, 5 + c.inset), kRed) << c.name << ": the client area starts inside";
        EXPECT_EQ(s.GetPixel(24, 24), c.bottomRight) << c.name;
        DestroyWindow(w);
    }
}

// The caption: the active colours while WM_NCACTIVATE says so, else the inactive ones (repainted at once, no WM_PAINT
// needed), the buttons where the layout puts them (as DrawFrameControl draws them), the face-coloured line below, the
// text in the caption text colour, and the client area right below it all.
TEST_F(PaintTest, CaptionInActiveAndInactiveColours) {
    HWND w = MakePainted("Lottery draws", kParent, WS_OVERLAPPEDWINDOW | WS_VISIBLE, nullptr, {0, 0, 260, 80});
    app.pump();
    const detail::NonClientLayout l = detail::LayoutNonClient(detail::Lookup(w));
    EXPECT_EQ(l.caption, (TRect{4, 4, 256, 22}));
    EXPECT_EQ(l.closeButton, (TRect{238, 6, 254, 20}));
    EXPECT_EQ(l.maxButton, (TRect{220, 6, 236, 20}));
    EXPECT_EQ(l.minButton, (TRect{204, 6, 220, 20}));
    TPoint origin{0, 0};
    ClientToScreen(w, &origin);
    EXPECT_EQ(origin, (TPoint{4, 23}));

    const gdi::Bitmap& s = Surface(w);
    auto captionColours = [&](bool active) {
        EXPECT_EQ(s.GetPixel(4, 5), GetSysColor(active ? gdi::COLOR_ACTIVECAPTION : gdi::COLOR_INACTIVECAPTION));
        EXPECT_EQ(s.GetPixel(255, 5),
                  GetSysColor(active ? gdi::COLOR_GRADIENTACTIVECAPTION : gdi::COLOR_GRADIENTINACTIVECAPTION));
        // The title's letters are in the caption text colour, left of the buttons.
        int text = 0;
        const COLORREF ink = GetSysColor(active ? gdi::COLOR_CAPTIONTEXT : gdi::COLOR_INACTIVECAPTIONTEXT);
        for (int y = 4; y < 22; ++y)
            for (int x = 4; x < 202; ++x) text += s.GetPixel(x, y) == ink;
        EXPECT_GT(text, 20) << "the title is drawn";
    };
    EXPECT_EQ(GetActiveWindow(), w) << "activated when shown";
    captionColours(true);
    gdi::testing::SaveTestPng(Enlarged(s, 2), "caption_active");
    EXPECT_EQ(SendMessage(w, WM_NCACTIVATE, 0, 0), 1);
    captionColours(false);
    EXPECT_EQ(app.pump(), 0) << "repainted at once";
    gdi::testing::SaveTestPng(Enlarged(s, 2), "caption_inactive");
    SendMessage(w, WM_NCACTIVATE, 1, 0);
    captionColours(true);
    for (int x = 4; x < 256; ++x) ASSERT_EQ(s.GetPixel(x, 22), GetSysColor(gdi::COLOR_3DFACE)) << x;
    EXPECT_EQ(s.GetPixel(4, 23), kParent);

    // Each button's pixels are the frame control's.
    auto sameAsFrameControl = [&](const TRect& rect, UINT kind) {
        gdi::Bitmap ref(rect.Width(), rect.Height(), 32);
        auto dc = gdi::DC::ForWindow(&ref, {0, 0}, std::nullopt);
        TRect r{0, 0, rect.Width(), rect.Height()};
        gdi::DrawFrameControl(dc.get(), &r, gdi::DFC_CAPTION, kind);
        const gdi::Bitmap& now = Surface(w); // a maximised window has a new surface
        for (int y = 0; y < r.Height(); ++y)
            for (int x = 0; x < r.Width(); ++x)
                if (now.GetPixel(rect.Left + x, rect.Top + y) != ref.GetPixel(x, y))
                    return ::testing::AssertionFailure() << "kind " << kind << " differs at " << x << "," << y;
        return ::testing::AssertionSuccess();
    };
    EXPECT_TRUE(sameAsFrameControl(l.closeButton, gdi::DFCS_CAPTIONCLOSE));
    EXPECT_TRUE(sameAsFrameControl(l.maxButton, gdi::DFCS_CAPTIONMAX));
    EXPECT_TRUE(sameAsFrameControl(l.minButton, gdi::DFCS_CAPTIONMIN));

    // A maximised window shows the restore glyph; a class without closing greys the close button.
    ShowWindow(w, SW_MAXIMIZE);
    app.pump();
    const detail::NonClientLayout m = detail::LayoutNonClient(detail::Lookup(w));
    EXPECT_TRUE(sameAsFrameControl(m.maxButton, gdi::DFCS_CAPTIONRESTORE));
    SetClassLongPtr(w, GCL_STYLE, CS_NOCLOSE);
    SendMessage(w, WM_NCACTIVATE, 0, 0);
    SendMessage(w, WM_NCACTIVATE, 1, 0);
    EXPECT_EQ(Surface(w).GetPixel(m.closeButton.Left + 4, m.closeButton.Top + 3), GetSysColor(gdi::COLOR_GRAYTEXT));
    SetClassLongPtr(w, GCL_STYLE, 0);
}

// A new title is drawn at once, and a tool window has the small caption with only the close button.
TEST_F(PaintTest, TitleChangesAndToolWindowCaptions) {
    HWND w = MakePainted("", kParent, WS_CAPTION | WS_SYSMENU | WS_VISIBLE, nullptr, {0, 0, 120, 40});
    app.pump();
    const gdi::Bitmap& s = Surface(w);
    auto ink = [&] {
        int n = 0;
        for (int y = 3; y < 21; ++y)
            for (int x = 3; x < 90; ++x) n += s.GetPixel(x, y) == GetSysColor(gdi::COLOR_CAPTIONTEXT);
        return n;
    };
    ASSERT_EQ(GetActiveWindow(), w);
    EXPECT_EQ(ink(), 0);
    SetWindowText(w, "Draws");
    EXPECT_GT(ink(), 10);

    HWND tool =
        MakePainted("Tool", kParent, WS_CAPTION | WS_SYSMENU | WS_VISIBLE, nullptr, {0, 0, 120, 40}, WS_EX_TOOLWINDOW);
    const detail::NonClientLayout l = detail::LayoutNonClient(detail::Lookup(tool));
    EXPECT_EQ(l.caption.Height(), gdi::GetSystemMetrics(gdi::SM_CYSMCAPTION) - 1);
    EXPECT_EQ(l.closeButton.Width(), gdi::GetSystemMetrics(gdi::SM_CXSMSIZE) - 2);
    EXPECT_TRUE(gdi::IsRectEmpty(l.maxButton) && gdi::IsRectEmpty(l.minButton));
    TPoint origin{0, 0};
    ClientToScreen(tool, &origin);
    EXPECT_EQ(origin.Y, 3 + gdi::GetSystemMetrics(gdi::SM_CYSMCAPTION));
}

// Scroll bars take their room beside and below the client area (the corner between them is the size box), and the
// frame painting has the scroll-bar code draw them there.
TEST_F(PaintTest, ScrollBarsHaveTheirRoomOutsideTheClientArea) {
    HWND parent = MakePainted("parent", kParent, WS_POPUP | WS_VISIBLE | WS_CLIPCHILDREN, nullptr, {0, 0, 60, 50});
    HWND box = MakePainted("box", kRed, WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL, parent, {5, 5, 45, 35},
                           WS_EX_CLIENTEDGE);
    app.pump();
    EXPECT_EQ(ClientRect(box), (TRect{0, 0, 20, 10}));
    const detail::NonClientLayout l = detail::LayoutNonClient(detail::Lookup(box));
    EXPECT_EQ(l.vScroll, (TRect{22, 2, 38, 12}));
    EXPECT_EQ(l.hScroll, (TRect{2, 12, 22, 28}));
    EXPECT_EQ(l.sizeBox, (TRect{22, 12, 38, 28}));
    const gdi::Bitmap& s = Surface(parent);
    gdi::Bitmap bars(40, 30, 32);
    auto dc = gdi::DC::ForWindow(&bars, {0, 0}, std::nullopt);
    detail::DrawScrollBars(box, dc.get());
    for (const TRect& r : {l.vScroll, l.hScroll, l.sizeBox})
        for (int y = r.Top; y < r.Bottom; ++y)
            for (int x = r.Left; x < r.Right; ++x)
                ASSERT_EQ(s.GetPixel(5 + x, 5 + y), bars.GetPixel(x, y)) << x << "," << y;
    EXPECT_EQ(s.GetPixel(5 + 30, 5 + 20), GetSysColor(gdi::COLOR_BTNFACE));
    EXPECT_EQ(s.GetPixel(5 + 2, 5 + 2), kRed);

    // Too narrow for a vertical bar: none, as WM_NCCALCSIZE left none.
    SetWindowPos(box, nullptr, 0, 0, 14, 40, SWP_NOMOVE | SWP_NOZORDER);
    EXPECT_TRUE(gdi::IsRectEmpty(detail::LayoutNonClient(detail::Lookup(box)).vScroll));
    EXPECT_EQ(ClientRect(box).Width(), 10);
}

// A menu bar: SetMenu takes a row of SM_CYMENU from the client area below the caption, hit testing answers HTMENU
// there, WM_NCPAINT fills it with the menu colour (the owner draws the items after it), while a repaint of the
// caption alone (WM_NCACTIVATE, a new title) leaves the owner's items in place. The backend learns where the bar is.
TEST_F(PaintTest, MenuBarRoomBelowTheCaption) {
    HWND w = MakePainted("Morvenna", kParent, WS_OVERLAPPEDWINDOW | WS_VISIBLE, nullptr, {0, 0, 260, 100});
    app.pump();
    const TRect before = ClientRect(w);
    auto* token = reinterpret_cast<HMENU>(static_cast<intptr_t>(1));
    ASSERT_TRUE(SetMenu(w, token));
    EXPECT_EQ(GetMenu(w), token);
    app.pump();
    const int bar = gdi::GetSystemMetrics(gdi::SM_CYMENU);
    EXPECT_EQ(ClientRect(w).Height(), before.Height() - bar);
    TPoint origin{0, 0};
    ClientToScreen(w, &origin);
    EXPECT_EQ(origin, (TPoint{4, 23 + bar}));
    const detail::NonClientLayout l = detail::LayoutNonClient(detail::Lookup(w));
    EXPECT_EQ(l.menuBar, (TRect{4, 23, 256, 23 + bar}));
    TRect asked;
    ASSERT_TRUE(GetMenuBarRect(w, &asked));
    EXPECT_EQ(asked, l.menuBar);
    EXPECT_EQ(SendMessage(w, WM_NCHITTEST, 0, MAKELPARAM(10, 30)), HTMENU);
    EXPECT_EQ(SendMessage(w, WM_NCHITTEST, 0, MAKELPARAM(10, 23 + bar)), HTCLIENT);
    EXPECT_EQ(app.backend().WindowState(w)->MenuBar, l.menuBar);

    gdi::Bitmap& s = Surface(w);
    const COLORREF menu = GetSysColor(gdi::COLOR_MENU);
    EXPECT_EQ(s.GetPixel(4, 23), menu);
    EXPECT_EQ(s.GetPixel(255, 23 + bar - 1), menu);
    EXPECT_EQ(s.GetPixel(4, 23 + bar), kParent);

    // The owner's items survive a caption repaint; DrawMenuBar asks for WM_NCPAINT, which paints the bar again.
    s.SetPixel(10, 30, kRed);
    SendMessage(w, WM_NCACTIVATE, 0, 0);
    SetWindowText(w, "Morvenna - 6/49");
    EXPECT_EQ(s.GetPixel(10, 30), kRed);
    EXPECT_TRUE(DrawMenuBar(w));
    app.pump();
    EXPECT_EQ(s.GetPixel(10, 30), menu);

    // Without the menu the client area has the room again; a child window takes no menu.
    ASSERT_TRUE(SetMenu(w, nullptr));
    EXPECT_EQ(ClientRect(w), before);
    EXPECT_FALSE(DrawMenuBar(w));
    EXPECT_FALSE(GetMenuBarRect(w, &asked));
    EXPECT_TRUE(gdi::IsRectEmpty(app.backend().WindowState(w)->MenuBar));
    HWND child = MakePainted("child", kRed, WS_CHILD | WS_VISIBLE, w, {0, 0, 20, 20});
    EXPECT_FALSE(SetMenu(child, token));
    EXPECT_EQ(GetLastError(), ERROR_CHILD_WINDOW_MENU);
    EXPECT_EQ(GetMenu(child), nullptr);
}

// A picture to look at: a main window with a child window with its own caption, edit-like children with client
// edges, a bordered panel, a static edge, a dialog frame, a scrolling box and a tool window's caption.
TEST_F(PaintTest, WindowTreePicture) {
    HWND top = MakePainted("Morvenna", GetSysColor(gdi::COLOR_BTNFACE),
                           WS_OVERLAPPEDWINDOW | WS_VISIBLE | WS_CLIPCHILDREN, nullptr, {0, 0, 420, 260});
    SendMessage(top, WM_NCACTIVATE, 1, 0);
    HWND mdi = MakePainted("Draw list", GetSysColor(gdi::COLOR_APPWORKSPACE),
                           WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW | WS_CLIPSIBLINGS, top, {10, 10, 210, 130});
    MakePainted("edit", RGB(255, 255, 255), WS_CHILD | WS_VISIBLE, mdi, {10, 10, 110, 31}, WS_EX_CLIENTEDGE);
    MakePainted("edit2", RGB(255, 255, 255), WS_CHILD | WS_VISIBLE | WS_BORDER, mdi, {10, 40, 110, 61},
                WS_EX_CLIENTEDGE);
    MakePainted("panel", GetSysColor(gdi::COLOR_BTNFACE), WS_CHILD | WS_VISIBLE | WS_BORDER, top, {220, 10, 320, 60});
    MakePainted("static", GetSysColor(gdi::COLOR_BTNFACE), WS_CHILD | WS_VISIBLE, top, {330, 10, 400, 60},
                WS_EX_STATICEDGE);
    MakePainted("dialog", GetSysColor(gdi::COLOR_BTNFACE), WS_CHILD | WS_VISIBLE | WS_DLGFRAME, top,
                {220, 70, 320, 130});
    MakePainted("scroll", RGB(255, 255, 255), WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL, top, {10, 140, 160, 220},
                WS_EX_CLIENTEDGE);
    MakePainted("Tools", GetSysColor(gdi::COLOR_BTNFACE), WS_CHILD | WS_VISIBLE | WS_CAPTION | WS_SYSMENU, top,
                {180, 140, 330, 220}, WS_EX_TOOLWINDOW);
    app.pump();
    gdi::testing::SaveTestPng(Enlarged(Surface(top), 2), "window_tree");
    // The frames do not reach into the client areas: the top window's client area shows the face colour at its edges.
    TPoint c{0, 0};
    ClientToScreen(top, &c);
    EXPECT_EQ(Surface(top).GetPixel(c.X, 250 - 5), GetSysColor(gdi::COLOR_BTNFACE));
}

} // namespace
} // namespace wm_test
