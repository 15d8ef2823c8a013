// The MDI client window and the default frame and child procedures: the order of activation messages, the active
// child with its maximised state, closing a child, the client filling the frame, and default placement.
#include "WmTestSupport.h"

namespace wm_test {
namespace {

class MdiTest : public WmTest {
protected:
    MdiTest() {
        spy.registerClass("Doc", DefMDIChildProc);
        frame = MakeHandled(
            "frame",
            [this](HWND h, UINT msg, WPARAM wParam, LPARAM lParam) {
                return DefFrameProc(h, client, msg, wParam, lParam);
            },
            WS_OVERLAPPEDWINDOW | WS_VISIBLE, nullptr, {0, 0, 600, 400});
        CLIENTCREATESTRUCT ccs;
        client = CreateWindowEx(WS_EX_CLIENTEDGE, kMdiClientClass, "", WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN, 0, 0,
                                100, 100, frame, nullptr, nullptr, &ccs);
        spy.watch(client, "client");
        SendMessage(frame, WM_SIZE, SIZE_RESTORED, MAKELPARAM(ClientRect(frame).Width(), ClientRect(frame).Height()));
    }

    HWND Doc(const char* title, int x = 10, int y = 10, DWORD style = WS_OVERLAPPEDWINDOW | WS_VISIBLE) {
        MDICREATESTRUCT mcs;
        mcs.szClass = "Doc";
        mcs.szTitle = title;
        mcs.x = x;
        mcs.y = y;
        mcs.cx = 200;
        mcs.cy = 120;
        mcs.style = style;
        auto h = reinterpret_cast<HWND>(SendMessage(client, WM_MDICREATE, 0, reinterpret_cast<LPARAM>(&mcs)));
        EXPECT_NE(h, nullptr) << title;
        return h;
    }
    HWND Active(bool* maximized = nullptr) {
        return reinterpret_cast<HWND>(SendMessage(client, WM_MDIGETACTIVE, 0, reinterpret_cast<LPARAM>(maximized)));
    }

    HWND frame = nullptr;
    HWND client = nullptr;
};

TEST_F(MdiTest, TheClientFillsTheFramesClientArea) {
    EXPECT_EQ(ClientRect(client).Width() + 4, ClientRect(frame).Width()) << "less its own client edge";
    SetWindowPos(frame, nullptr, 0, 0, 500, 300, SWP_NOMOVE | SWP_NOZORDER);
    EXPECT_EQ(WindowRect(client).Width(), ClientRect(frame).Width());
    EXPECT_EQ(WindowRect(client).Height(), ClientRect(frame).Height());
}

TEST_F(MdiTest, ActivatingAChildTellsTheOneLeftFirstThenTheNewOne) {
    HWND one = Doc("one");
    HWND two = Doc("two", 40, 40);
    EXPECT_EQ(Active(), two);
    EXPECT_EQ(GetFocus(), two);
    spy.clear();
    SendMessage(client, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(one), 0);
    EXPECT_EQ(spy.lines({WM_NCACTIVATE, WM_MDIACTIVATE, WM_SETFOCUS, WM_KILLFOCUS}),
              (Lines{"client WM_MDIACTIVATE sent", "  two WM_NCACTIVATE sent", "  two WM_MDIACTIVATE sent",
                     "  one WM_NCACTIVATE sent", "  one WM_MDIACTIVATE sent", "  two WM_KILLFOCUS sent",
                     "  one WM_SETFOCUS sent"}));
    EXPECT_EQ(GetWindow(client, GW_CHILD), one) << "the active child on top";
    // Next goes to the child below and sends the one left to the bottom.
    SendMessage(client, WM_MDINEXT, 0, 0);
    EXPECT_EQ(Active(), two);
    SendMessage(client, WM_MDINEXT, 0, 0);
    EXPECT_EQ(Active(), one);
}

// A child activated while the frame is inactive (a click into it activates it before its frame) is where the focus
// goes when the frame is activated: the child that had the focus before stays inactive.
TEST_F(MdiTest, AChildActivatedWhileTheFrameIsInactiveTakesTheFocusWhenTheFrameIsActivated) {
    HWND one = Doc("one");
    HWND two = Doc("two", 40, 40);
    ASSERT_EQ(GetFocus(), two);
    HWND other = Make("other", WS_OVERLAPPEDWINDOW | WS_VISIBLE, nullptr, {300, 300, 500, 400});
    SetActiveWindow(other);
    ASSERT_EQ(GetActiveWindow(), other);
    SendMessage(client, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(one), 0);
    EXPECT_EQ(GetActiveWindow(), other) << "the frame stays inactive";
    SetActiveWindow(frame);
    EXPECT_EQ(Active(), one);
    EXPECT_EQ(GetFocus(), one);
    // A frame activated again with its active child unchanged gives the focus back where it was inside that child.
    HWND inner = Make("inner", WS_CHILD | WS_VISIBLE, one, {5, 5, 50, 30});
    SetFocus(inner);
    SetActiveWindow(other);
    SetActiveWindow(frame);
    EXPECT_EQ(GetFocus(), inner);
    EXPECT_EQ(Active(), one);
}

TEST_F(MdiTest, DestroyingTheActiveChildActivatesTheNextAndClosingGoesThroughTheClient) {
    HWND one = Doc("one");
    HWND two = Doc("two");
    SendMessage(two, WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindow(two));
    EXPECT_EQ(Active(), one);
    SendMessage(client, WM_MDIDESTROY, reinterpret_cast<WPARAM>(one), 0);
    EXPECT_EQ(Active(), nullptr);
}

TEST_F(MdiTest, MaximisedTheClientAreaFillsTheClientAndTheStatePassesOn) {
    HWND one = Doc("one");
    HWND two = Doc("two");
    SendMessage(client, WM_MDIMAXIMIZE, reinterpret_cast<WPARAM>(two), 0);
    bool maximized = false;
    EXPECT_EQ(Active(&maximized), two);
    EXPECT_TRUE(maximized);
    EXPECT_EQ(ClientRect(two), ClientRect(client));
    EXPECT_EQ(GetWindowText(frame), "frame - [two]");
    HWND three = Doc("three");
    EXPECT_TRUE(IsZoomed(three)) << "a new child comes maximised while the active one is";
    SendMessage(client, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(one), 0);
    EXPECT_TRUE(IsZoomed(one));
    EXPECT_FALSE(IsZoomed(three));
    SendMessage(client, WM_MDIRESTORE, reinterpret_cast<WPARAM>(one), 0);
    EXPECT_FALSE(IsZoomed(one));
    EXPECT_EQ(GetWindowText(frame), "frame");
}

TEST_F(MdiTest, DefaultPlacementStepsDownFromTheCorner) {
    const int step = gdi::GetSystemMetrics(gdi::SM_CYCAPTION) + gdi::GetSystemMetrics(gdi::SM_CYFRAME) - 1;
    const int slots = ClientRect(client).Height() / (3 * step) + 1;
    for (int i = 0; i < slots + 1; ++i) {
        HWND h = Doc("doc", CW_USEDEFAULT, CW_USEDEFAULT);
        TPoint p{0, 0};
        MapWindowPoints(h, client, &p, 1);
        const int expected = step * (i % slots);
        EXPECT_EQ(WindowRect(h).Left - WindowRect(client).Left - 2, expected) << i;
    }
}

} // namespace
} // namespace wm_test
