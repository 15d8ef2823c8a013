// The MDI client window and the default frame and child procedures: the order of activation messages, the active
// child with its maximised state, closing and destroying a child (the next one in the z-order takes over), the client
// filling the frame, and default placement.
#include "WmTestSupport.h"

#include "platform/backend/null/testing/InputInjector.h"

#include <functional>
#include <map>

namespace wm_test {
namespace {

class MdiTest : public WmTest {
protected:
    MdiTest() {
        // The children's procedure: OnMessage sees each message first; with KeepLastMessages, the hiding and
        // WM_DESTROY never reach DefMDIChildProc (as when a hook on the window takes them).
        docProc_ = MakeWndProc([this](HWND h, UINT msg, WPARAM wParam, LPARAM lParam) -> LRESULT {
            if (onMessage) onMessage(h, msg, wParam, lParam);
            if (!IsWindow(h)) return 0;
            if (keepLastMessages && (msg == WM_WINDOWPOSCHANGED || msg == WM_DESTROY))
                return DefWindowProc(h, msg, wParam, lParam);
            return DefMDIChildProc(h, msg, wParam, lParam);
        });
        spy.registerClass("Doc", docProc_);
        frame = MakeHandled("frame",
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
    ~MdiTest() override { FreeObjectInstance(docProc_); }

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
    // The spy's lines without the indentation of nesting.
    Lines Flat(std::vector<UINT> only) const {
        Lines lines = spy.lines(std::move(only));
        for (std::string& line : lines) line.erase(0, line.find_first_not_of(' '));
        return lines;
    }

    HWND frame = nullptr;
    HWND client = nullptr;
    std::function<void(HWND, UINT, WPARAM, LPARAM)> onMessage;
    bool keepLastMessages = false;

private:
    WNDPROC docProc_ = nullptr;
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
    // The new child's caption first, then the focus through the client (whose WM_SETFOCUS hands it on), then the
    // news of the activation.
    EXPECT_EQ(spy.lines({WM_NCACTIVATE, WM_MDIACTIVATE, WM_SETFOCUS, WM_KILLFOCUS}),
              (Lines{"client WM_MDIACTIVATE sent", "  two WM_NCACTIVATE sent", "  two WM_MDIACTIVATE sent",
                     "  one WM_NCACTIVATE sent", "  two WM_KILLFOCUS sent", "  client WM_SETFOCUS sent",
                     "    client WM_KILLFOCUS sent", "    one WM_SETFOCUS sent", "  one WM_MDIACTIVATE sent"}));
    const auto named = [&](UINT msg, HWND h) {
        for (const auto& e : spy.entries())
            if (e.message == msg && e.hwnd == h) return reinterpret_cast<HWND>(e.wParam);
        return HWND{};
    };
    EXPECT_EQ(named(WM_KILLFOCUS, two), client) << "the focus leaves for the client";
    EXPECT_EQ(named(WM_SETFOCUS, one), client) << "and comes from it";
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
    // A frame activated again hands the focus through the client to its active child (a child that keeps a control
    // to give the focus back to does so in its own WM_SETFOCUS handling).
    HWND inner = Make("inner", WS_CHILD | WS_VISIBLE, one, {5, 5, 50, 30});
    SetFocus(inner);
    SetActiveWindow(other);
    spy.clear();
    SetActiveWindow(frame);
    EXPECT_EQ(GetFocus(), one);
    EXPECT_EQ(Active(), one);
    EXPECT_EQ(Flat({WM_SETFOCUS}),
              (Lines{"frame WM_SETFOCUS sent", "client WM_SETFOCUS sent", "one WM_SETFOCUS sent"}));
}

TEST_F(MdiTest, AChildBroughtToTheTopWithoutNoActivateBecomesTheActiveOne) {
    HWND one = Doc("one");
    HWND two = Doc("two", 40, 40);
    ASSERT_EQ(Active(), two);
    spy.clear();
    SetWindowPos(one, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    EXPECT_EQ(Active(), one);
    EXPECT_TRUE(spy.inOrder({"one WM_WINDOWPOSCHANGING sent", "one WM_CHILDACTIVATE sent", "  two WM_MDIACTIVATE sent",
                             "  one WM_MDIACTIVATE sent", "one WM_WINDOWPOSCHANGED sent"}));
}

// The next child is maximised before the one that goes is restored: at no time is no maximised child showing.
TEST_F(MdiTest, TheActiveMaximisedChildDestroyedLeavesTheNextMaximisedFirst) {
    HWND one = Doc("one");
    HWND two = Doc("two", 40, 40);
    ShowWindow(two, SW_MAXIMIZE);
    ASSERT_EQ(Active(), two);
    bool maximisedShowing = true;
    onMessage = [&](HWND, UINT msg, WPARAM, LPARAM) {
        if (msg != WM_WINDOWPOSCHANGED) return;
        bool any = false;
        for (HWND h : {one, two})
            if (IsWindow(h) && IsZoomed(h) && IsWindowVisible(h)) any = true;
        if (!any) maximisedShowing = false;
    };
    spy.clear();
    DestroyWindow(two);
    onMessage = nullptr;
    EXPECT_TRUE(maximisedShowing);
    bool maximized = false;
    EXPECT_EQ(Active(&maximized), one);
    EXPECT_TRUE(maximized);
    EXPECT_EQ(Flat({WM_SIZE, WM_DESTROY}), (Lines{"one WM_SIZE sent", "two WM_SIZE sent", "two WM_DESTROY sent"}));
    EXPECT_EQ(Flat({WM_NCACTIVATE, WM_MDIACTIVATE, WM_SETFOCUS}),
              (Lines{"two WM_NCACTIVATE sent", "two WM_MDIACTIVATE sent", "one WM_NCACTIVATE sent",
                     "client WM_SETFOCUS sent", "one WM_SETFOCUS sent", "one WM_MDIACTIVATE sent"}));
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

// However the active child goes, the client activates the next one in the z-order before the child is hidden (the
// focus goes through the client to the next one), and with none left no child is active.
TEST_F(MdiTest, TheActiveChildDestroyedHandsTheActivationToTheNextInTheZOrder) {
    enum How { ByDestroyWindow, ByMdiDestroy, ByDestroyWindowUnderAHook };
    struct Case {
        How how;
        int othersLeft;
        bool maximized;
    };
    const Case cases[] = {
        {ByDestroyWindow, 0, false},
        {ByDestroyWindow, 1, false},
        {ByDestroyWindow, 2, false},
        {ByMdiDestroy, 0, false},
        {ByMdiDestroy, 1, false},
        {ByMdiDestroy, 2, false},
        {ByDestroyWindowUnderAHook, 0, false},
        {ByDestroyWindowUnderAHook, 1, false},
        {ByDestroyWindowUnderAHook, 2, false},
        {ByDestroyWindowUnderAHook, 1, true},
        {ByDestroyWindow, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "how " << c.how << ", others left " << c.othersLeft << (c.maximized ? ", maximised" : ""));
        SetFocus(frame);
        ASSERT_EQ(Active(), nullptr);
        // With two others, A, B and C are made and B activated again: the z-order is B, C, A, so C is next (not A,
        // made just before B).
        std::vector<HWND> docs;
        for (const char* name : {"A", "B", "C"})
            if (docs.size() <= static_cast<size_t>(c.othersLeft)) docs.push_back(Doc(name));
        const HWND gone = c.othersLeft == 2 ? docs[1] : docs.back();
        const HWND next = c.othersLeft == 2 ? docs[2] : c.othersLeft == 1 ? docs[0] : nullptr;
        SendMessage(client, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(gone), 0);
        if (c.maximized) SendMessage(client, WM_MDIMAXIMIZE, reinterpret_cast<WPARAM>(gone), 0);
        const std::string g = GetWindowText(gone) + " ", n = next ? GetWindowText(next) + " " : "";
        keepLastMessages = c.how == ByDestroyWindowUnderAHook;
        spy.clear();
        if (c.how == ByMdiDestroy)
            SendMessage(client, WM_MDIDESTROY, reinterpret_cast<WPARAM>(gone), 0);
        else
            DestroyWindow(gone);
        keepLastMessages = false;

        const Lines expected =
            next ? Lines{g + "WM_NCACTIVATE sent", g + "WM_MDIACTIVATE sent", n + "WM_NCACTIVATE sent",
                         g + "WM_KILLFOCUS sent",  "client WM_SETFOCUS sent", "client WM_KILLFOCUS sent",
                         n + "WM_SETFOCUS sent",   n + "WM_MDIACTIVATE sent", g + "WM_DESTROY sent"}
                 : Lines{g + "WM_NCACTIVATE sent", g + "WM_MDIACTIVATE sent", g + "WM_KILLFOCUS sent",
                         "client WM_SETFOCUS sent", g + "WM_DESTROY sent"};
        EXPECT_EQ(Flat({WM_NCACTIVATE, WM_MDIACTIVATE, WM_SETFOCUS, WM_KILLFOCUS, WM_DESTROY}), expected);
        for (const auto& e : spy.entries()) {
            if (e.message == WM_MDIACTIVATE) {
                EXPECT_EQ(e.wParam, reinterpret_cast<WPARAM>(gone));
                EXPECT_EQ(e.lParam, reinterpret_cast<LPARAM>(next));
            }
            if (e.message == WM_NCACTIVATE) {
                EXPECT_EQ(e.wParam, e.hwnd == next ? 1u : 0u);
            }
        }
        bool maximized = false;
        EXPECT_EQ(Active(&maximized), next);
        EXPECT_EQ(maximized, next && c.maximized) << "the next child is maximised in the place of the one gone";
        EXPECT_EQ(GetWindowText(frame), next && c.maximized ? "frame - [" + GetWindowText(next) + "]" : "frame");
        if (next) {
            EXPECT_EQ(GetWindow(client, GW_CHILD), next);
        }
        for (HWND h : docs) DestroyWindow(h);
    }
}

TEST_F(MdiTest, DestroyingAnInactiveChildLeavesTheActiveOneAlone) {
    HWND one = Doc("one");
    HWND two = Doc("two");
    spy.clear();
    DestroyWindow(one);
    EXPECT_EQ(Active(), two);
    EXPECT_EQ(GetFocus(), two);
    EXPECT_EQ(Flat({WM_NCACTIVATE, WM_MDIACTIVATE, WM_SETFOCUS, WM_KILLFOCUS}), Lines{});
}

// A hidden frame (the program going away, say) still has visible children: the next one takes over, and has the
// focus when the frame comes back.
TEST_F(MdiTest, WithTheFrameHiddenTheNextChildStillTakesOver) {
    HWND one = Doc("one");
    HWND two = Doc("two");
    ShowWindow(frame, SW_HIDE);
    DestroyWindow(two);
    EXPECT_EQ(Active(), one);
    ShowWindow(frame, SW_SHOW);
    SetActiveWindow(frame);
    EXPECT_EQ(GetFocus(), one);
}

// A child destroyed by a handler of the activation under way (its own or another child's), or in a handler of its
// own: one child ends active, told so once and last, with the focus; none of those gone is activated again.
TEST_F(MdiTest, AChildDestroyedDuringAnActivationHandlerLeavesOneActiveChild) {
    enum Action { ActivateA, DestroyC, CommandToC };
    enum Moment { OnActivation, OnDeactivation, OnCommand };
    struct Case {
        const char* what;
        Action action;
        const char* hearer; // the child whose handler destroys
        Moment moment;
        const char* victim;
        const char* expectedActive;
    };
    const Case cases[] = {
        {"the child activated destroys itself", ActivateA, "A", OnActivation, "A", "C"},
        {"the child left destroys itself", ActivateA, "C", OnDeactivation, "C", "A"},
        {"the child left destroys the one to come", ActivateA, "C", OnDeactivation, "A", "C"},
        {"the next child destroys itself as the active one goes", DestroyC, "B", OnActivation, "B", "A"},
        {"the child going destroys itself again", DestroyC, "C", OnDeactivation, "C", "B"},
        {"the active child destroys itself in its own handler", CommandToC, "C", OnCommand, "C", "B"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::map<std::string, HWND> docs;
        for (const char* name : {"A", "B", "C"}) docs[name] = Doc(name); // the z-order: C, B, A
        ASSERT_EQ(Active(), docs["C"]);
        const HWND hearer = docs[c.hearer], victim = docs[c.victim], expected = docs[c.expectedActive];
        bool done = false;
        onMessage = [&](HWND h, UINT msg, WPARAM wParam, LPARAM lParam) {
            if (done || h != hearer) return;
            const bool now = c.moment == OnCommand ? msg == WM_COMMAND
                             : msg == WM_MDIACTIVATE && c.moment == OnActivation
                                 ? lParam == reinterpret_cast<LPARAM>(h)
                                 : msg == WM_MDIACTIVATE && wParam == reinterpret_cast<WPARAM>(h) &&
                                       lParam != reinterpret_cast<LPARAM>(h);
            if (!now) return;
            done = true;
            DestroyWindow(victim);
        };
        spy.clear();
        switch (c.action) {
        case ActivateA: SendMessage(client, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(docs["A"]), 0); break;
        case DestroyC: DestroyWindow(docs["C"]); break;
        case CommandToC: SendMessage(docs["C"], WM_COMMAND, 0, 0); break;
        }
        onMessage = nullptr;
        EXPECT_TRUE(done);
        EXPECT_FALSE(IsWindow(victim));
        EXPECT_EQ(Active(), expected);
        EXPECT_EQ(GetFocus(), expected);
        EXPECT_EQ(GetWindow(client, GW_CHILD), expected);
        // What each child that is left heard last: the active one that it is active, the others that they are not.
        for (auto& [name, h] : docs) {
            if (!IsWindow(h)) continue;
            int ncActive = -1;
            LPARAM activated = -1;
            for (const auto& e : spy.entries()) {
                if (e.hwnd == h && e.message == WM_NCACTIVATE) ncActive = static_cast<int>(e.wParam);
                if (e.hwnd == h && e.message == WM_MDIACTIVATE) activated = e.lParam;
            }
            if (h == expected) {
                EXPECT_EQ(ncActive, 1) << name;
                EXPECT_EQ(activated, reinterpret_cast<LPARAM>(h)) << name;
            } else {
                EXPECT_NE(ncActive, 1) << name;
                EXPECT_NE(activated, reinterpret_cast<LPARAM>(h)) << name;
            }
        }
        for (auto& [name, h] : docs) DestroyWindow(h);
    }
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

// The frame resized, larger and smaller: the maximised child follows the client; a restored one keeps its size and
// gets its own rectangle back when restored.
TEST_F(MdiTest, AMaximisedChildFollowsTheClientThroughAResize) {
    HWND one = Doc("one");
    HWND two = Doc("two");
    SendMessage(client, WM_MDIMAXIMIZE, reinterpret_cast<WPARAM>(two), 0);
    const TRect oneRect = WindowRect(one);
    for (const TSize size : {TSize{800, 600}, TSize{420, 260}, TSize{600, 400}}) {
        SCOPED_TRACE(size.cx);
        SetWindowPos(frame, nullptr, 0, 0, size.cx, size.cy, SWP_NOMOVE | SWP_NOZORDER);
        EXPECT_TRUE(IsZoomed(two));
        EXPECT_EQ(ClientRect(two), ClientRect(client));
        EXPECT_EQ(WindowRect(one), oneRect);
    }
    SendMessage(client, WM_MDIRESTORE, reinterpret_cast<WPARAM>(two), 0);
    EXPECT_EQ(WindowRect(two).Width(), 200);
    EXPECT_EQ(WindowRect(two).Height(), 120);
}

// Between two children the maximised state passes on with the one left restored first, then the new one maximised.
TEST_F(MdiTest, ActivatingAnotherChildRestoresTheMaximisedOneBeforeMaximisingTheNew) {
    HWND m1 = Doc("m1");
    HWND m2 = Doc("m2", 40, 40);
    SendMessage(client, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(m1), 0);
    SendMessage(client, WM_MDIMAXIMIZE, reinterpret_cast<WPARAM>(m1), 0);
    ASSERT_TRUE(IsZoomed(m1));
    spy.clear();
    SendMessage(client, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(m2), 0);
    std::vector<std::pair<HWND, WPARAM>> sizes;
    for (const auto& e : spy.entries())
        if (e.message == WM_SIZE) sizes.emplace_back(e.hwnd, e.wParam);
    EXPECT_EQ(sizes, (std::vector<std::pair<HWND, WPARAM>>{{m1, SIZE_RESTORED}, {m2, SIZE_MAXIMIZED}}));
    bool maximized = false;
    EXPECT_EQ(Active(&maximized), m2);
    EXPECT_TRUE(maximized);
    EXPECT_FALSE(IsZoomed(m1));
    EXPECT_EQ(GetWindowText(frame), "frame - [m2]");
}

// WM_MDICREATE places a visible new child without SWP_NOACTIVATE: it hears WM_CHILDACTIVATE, which activates it.
TEST_F(MdiTest, ACreatedChildHearsChildActivateBeforeItsActivation) {
    spy.clear();
    HWND m1 = Doc("m1");
    EXPECT_EQ(Flat({WM_CREATE, WM_SHOWWINDOW, WM_CHILDACTIVATE, WM_NCACTIVATE, WM_MDIACTIVATE}),
              (Lines{"m1 WM_CREATE sent", "m1 WM_SHOWWINDOW sent", "m1 WM_CHILDACTIVATE sent", "m1 WM_NCACTIVATE sent",
                     "m1 WM_MDIACTIVATE sent"}));
    EXPECT_EQ(Active(), m1);
}

// A press on a control inside an inactive child: the child and the client hear of it, the client places the child
// without SWP_NOACTIVATE, the child hears WM_CHILDACTIVATE and the two WM_MDIACTIVATE follow, before the press.
TEST_F(MdiTest, APressOnAControlInAnInactiveChildActivatesItThroughChildActivate) {
    HWND m1 = Doc("m1", 0, 0);
    HWND ctl = Make("ctl", WS_CHILD | WS_VISIBLE, m1, {5, 5, 65, 30});
    HWND m3 = Doc("m3", 300, 200);
    ASSERT_EQ(Active(), m3);
    spy.clear();
    wm::testing::InputInjector input(app);
    input.click(ctl, {10, 10});
    EXPECT_EQ(spy.lines({WM_PARENTNOTIFY, WM_CHILDACTIVATE, WM_MDIACTIVATE, WM_LBUTTONDOWN}),
              (Lines{"m1 WM_PARENTNOTIFY sent", "client WM_PARENTNOTIFY sent", "  m1 WM_CHILDACTIVATE sent",
                     "    m3 WM_MDIACTIVATE sent", "    m1 WM_MDIACTIVATE sent", "frame WM_PARENTNOTIFY sent",
                     "ctl WM_LBUTTONDOWN posted"}));
    for (const auto& e : spy.entries())
        if (e.message == WM_MDIACTIVATE) {
            EXPECT_EQ(e.wParam, reinterpret_cast<WPARAM>(m3));
            EXPECT_EQ(e.lParam, reinterpret_cast<LPARAM>(m1));
        }
    EXPECT_EQ(Active(), m1);
    EXPECT_EQ(GetWindow(client, GW_CHILD), m1);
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
