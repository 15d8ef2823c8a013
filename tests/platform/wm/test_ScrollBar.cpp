// Scroll bars: state and its limits, showing and hiding, tracking an arrow (with auto-repeat), a page and the
// thumb, the "SCROLLBAR" control, and the classic pictures of a bar in its states.
#include "WmTestSupport.h"

#include "platform/gdi/testing/Png.h"
#include "platform/backend/null/testing/InputInjector.h"

#include <vector>

namespace wm_test {
namespace {

using wm::testing::InputInjector;

// One scroll message as the program received it. The code and position are the low and high words
// of wParam, and from is lParam: the control's handle, or 0 when the bar is part of the window.
struct Request {
    WORD code;
    int pos;
    int64_t time;
    LPARAM from;
};

// A bar only asks and the program decides: input drives the bar, the window's handler records each
// request and moves the position for lines and pages. Thumb requests are recorded but not obeyed,
// so a drag leaves the position where it was.
class ScrollBarTest : public WmTest {
protected:
    // A window with a vertical bar (the bar at x 104..120 of 120 x 100) that records its scroll requests and, like a
    // program, moves the position for line and page requests.
    HWND MakeScrolled(DWORD extraStyle = 0) {
        return MakeHandled(
            "w",
            [this](HWND h, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
                if (m == WM_VSCROLL || m == WM_HSCROLL) {
                    // The position is a signed 16-bit value in the high word; without the cast a
                    // negative one would be read as a large positive number.
                    requests.push_back({LOWORD(wp), static_cast<int16_t>(HIWORD(wp)), app.clock().Now(), lp});
                    // A nonzero lParam names the control that sent the request, and the position
                    // to move is then the control's own. Otherwise it is the window's bar that
                    // matches the message.
                    const int bar = lp ? SB_CTL : (m == WM_VSCROLL ? SB_VERT : SB_HORZ);
                    HWND target = lp ? reinterpret_cast<HWND>(lp) : h;
                    int pos = GetScrollPos(target, bar);
                    // The codes for left and right have the same values as those for up and down,
                    // so these cases serve horizontal bars too. No limits are checked here because
                    // SetScrollPos holds the position within the range.
                    switch (LOWORD(wp)) {
                    case SB_LINEDOWN: SetScrollPos(target, bar, pos + 1, true); break;
                    case SB_LINEUP: SetScrollPos(target, bar, pos - 1, true); break;
                    case SB_PAGEDOWN: SetScrollPos(target, bar, pos + 20, true); break;
                    case SB_PAGEUP: SetScrollPos(target, bar, pos - 20, true); break;
                    default: break;
                    }
                    return 0;
                }
                return DefWindowProc(h, m, wp, lp);
            },
            WS_POPUP | WS_VISIBLE | WS_VSCROLL | extraStyle, nullptr, {0, 0, 120, 100});
    }

    // Passing SIF_DISABLENOSCROLL as extra keeps a bar with nothing to scroll in place but
    // disabled; without it such a bar is hidden.
    void SetBar(HWND h, int bar, int min, int max, UINT page, int pos, UINT extra = 0) {
        SCROLLINFO si;
        si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | extra;
        si.nMin = min, si.nMax = max, si.nPage = page, si.nPos = pos;
        SetScrollInfo(h, bar, &si, true);
    }

    std::vector<WORD> Codes() const {
        std::vector<WORD> c;
        for (const Request& r : requests) c.push_back(r.code);
        return c;
    }

    InputInjector input{app};
    std::vector<Request> requests;
};

TEST_F(ScrollBarTest, ScrollInfoIsHeldWithinItsRange) {
    HWND w = Make("w", WS_POPUP | WS_VISIBLE | WS_VSCROLL, nullptr, {0, 0, 120, 100});
    struct Case {
        const char* what;
        int min, max;
        UINT page;
        int pos;
        int wantMin, wantMax;
        UINT wantPage;
        int wantPos;
    };
    // The last position is max - page + 1, so 0..99 with a page of 10 ends at 90. A page of 50
    // over 0..9 is cut to the 10 positions there are, which leaves only position 0. Without a page
    // the whole range up to 99 can be reached.
    const Case cases[] = {
        {"plain", 0, 99, 10, 30, 0, 99, 10, 30},
        {"position past the last page", 0, 99, 10, 95, 0, 99, 10, 90},
        {"position below the range", 10, 99, 10, 3, 10, 99, 10, 10},
        {"page larger than the range", 0, 9, 50, 5, 0, 9, 10, 0},
        {"no page", 0, 99, 0, 99, 0, 99, 0, 99},
        {"reversed range", 50, 10, 0, 5, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        // Some cases leave nothing to scroll; the extra flag stops the bar from being hidden in
        // the middle of the table.
        SetBar(w, SB_VERT, c.min, c.max, c.page, c.pos, SIF_DISABLENOSCROLL);
        SCROLLINFO si;
        si.fMask = SIF_ALL;
        ASSERT_TRUE(GetScrollInfo(w, SB_VERT, &si)) << c.what;
        EXPECT_EQ(si.nMin, c.wantMin) << c.what;
        EXPECT_EQ(si.nMax, c.wantMax) << c.what;
        EXPECT_EQ(si.nPage, c.wantPage) << c.what;
        EXPECT_EQ(si.nPos, c.wantPos) << c.what;
        EXPECT_EQ(si.nTrackPos, c.wantPos) << c.what;
    }
    // The last case left the range 0..0. The call returns the former position, and the 7 is pulled
    // back to 0.
    EXPECT_EQ(SetScrollPos(w, SB_VERT, 7, true), 0);
    EXPECT_EQ(GetScrollPos(w, SB_VERT), 0) << "an empty range holds the position at its start";
    SCROLLINFO none;
    none.fMask = SIF_ALL;
    EXPECT_FALSE(GetScrollInfo(w, SB_HORZ, &none)) << "the window has no horizontal bar";
    EXPECT_FALSE(GetScrollInfo(w, SB_CTL, &none)) << "nor is it a scroll-bar control";
}

TEST_F(ScrollBarTest, ABarWithNothingToScrollHidesOrIsDisabled) {
    HWND w = Make("w", WS_POPUP | WS_VISIBLE | WS_VSCROLL, nullptr, {0, 0, 120, 100});
    EXPECT_EQ(ClientRect(w).Width(), 104);
    // A page of 10 covers all of 0..9, so only one position exists and the bar goes. The client
    // area grows from 104 to 120 by the bar's 16 pixels.
    SetBar(w, SB_VERT, 0, 9, 10, 0);
    EXPECT_FALSE(GetWindowLong(w, GWL_STYLE) & WS_VSCROLL);
    EXPECT_EQ(ClientRect(w).Width(), 120) << "the client area takes the bar's place";
    SetBar(w, SB_VERT, 0, 99, 10, 0);
    EXPECT_TRUE(GetWindowLong(w, GWL_STYLE) & WS_VSCROLL) << "something to scroll again";
    EXPECT_EQ(ClientRect(w).Width(), 104);
    SetBar(w, SB_VERT, 0, 9, 10, 0, SIF_DISABLENOSCROLL);
    EXPECT_TRUE(GetWindowLong(w, GWL_STYLE) & WS_VSCROLL) << "kept, disabled";
    // A disabled bar takes no presses.
    requests.clear();
    // The point lies in the down arrow, which would send a line request at once if the bar were
    // enabled.
    input.moveTo({112, 90});
    input.press();
    input.release();
    EXPECT_TRUE(requests.empty());
    EXPECT_EQ(GetCapture(), nullptr);
    // SetScrollRange to nothing hides; ShowScrollBar shows without touching the range.
    SetScrollRange(w, SB_VERT, 0, 0, true);
    EXPECT_FALSE(GetWindowLong(w, GWL_STYLE) & WS_VSCROLL);
    ShowScrollBar(w, SB_BOTH, true);
    EXPECT_EQ(GetWindowLong(w, GWL_STYLE) & (WS_VSCROLL | WS_HSCROLL), static_cast<LONG>(WS_VSCROLL | WS_HSCROLL));
    // Each bar takes 16 pixels, so 120 x 100 shrinks to 104 x 84.
    EXPECT_EQ(ClientRect(w), (TRect{0, 0, 104, 84}));
}

TEST_F(ScrollBarTest, PressingAnArrowRepeatsAfterTheDelayAndEndsWithEndScroll) {
    HWND w = MakeScrolled();
    SetBar(w, SB_VERT, 0, 99, 10, 0);
    input.moveTo({112, 90}); // the down arrow
    const int64_t t0 = app.clock().Now();
    input.press();
    ASSERT_EQ(Codes(), (std::vector<WORD>{SB_LINEDOWN})) << "at the press";
    EXPECT_EQ(GetCapture(), w);
    // The first repeat comes 200 ms after the press and the later ones every 50 ms, so stopping at
    // 199 shows that none comes early.
    app.advance(199);
    EXPECT_EQ(requests.size(), 1u);
    app.advance(1);
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[1].time - t0, 200);
    app.advance(100);
    ASSERT_EQ(requests.size(), 4u);
    EXPECT_EQ(requests[2].time - t0, 250);
    EXPECT_EQ(requests[3].time - t0, 300);
    // Off the arrow the repeats pause; back on, they go on.
    input.moveTo({112, 50});
    // Four repeat periods pass with the pointer off the arrow and send nothing, but the press is
    // not over: moving back resumes the repeats without a new press.
    app.advance(200);
    EXPECT_EQ(requests.size(), 4u);
    input.moveTo({112, 91});
    app.advance(50);
    EXPECT_EQ(requests.size(), 5u);
    input.release();
    EXPECT_EQ(requests.back().code, SB_ENDSCROLL);
    EXPECT_EQ(requests.back().from, 0) << "a standard bar notifies its window with no control";
    EXPECT_EQ(GetCapture(), nullptr);
    // Five line requests, one at the press and four repeats, each moved the position by 1.
    EXPECT_EQ(GetScrollPos(w, SB_VERT), 5);
    app.advance(500);
    EXPECT_EQ(requests.back().code, SB_ENDSCROLL) << "nothing after the release";
}

TEST_F(ScrollBarTest, APagePressRepeatsUntilTheThumbReachesThePointer) {
    HWND w = MakeScrolled();
    SetBar(w, SB_VERT, 0, 99, 20, 0);
    input.moveTo({112, 80});
    input.press();
    // The time allows far more than four requests, so it is the thumb that stops them. At position
    // 60 it covers y 57..70, still above the pointer at 80; at position 80 it covers 71..84 and
    // the paging ends.
    app.advance(1000);
    input.release();
    EXPECT_EQ(Codes(), (std::vector<WORD>{SB_PAGEDOWN, SB_PAGEDOWN, SB_PAGEDOWN, SB_PAGEDOWN, SB_ENDSCROLL}));
    EXPECT_EQ(GetScrollPos(w, SB_VERT), 80);
}

TEST_F(ScrollBarTest, DraggingTheThumbSendsTrackPositionsThenThePosition) {
    HWND w = MakeScrolled();
    SetBar(w, SB_VERT, 0, 99, 20, 0); // thumb 13 pixels at y 16..29; 55 pixels of travel for positions 0..80
    // The pointer takes the thumb 4 pixels below its top, and the drag is measured from this
    // point, not from the thumb's edge.
    input.moveTo({112, 20});
    input.press();
    EXPECT_TRUE(requests.empty()) << "taking the thumb sends nothing";
    input.moveTo({112, 31}); // 11 pixels down
    input.moveTo({112, 31}); // no change, no request
    SCROLLINFO si;
    si.fMask = SIF_POS | SIF_TRACKPOS;
    GetScrollInfo(w, SB_VERT, &si);
    // 11 of the 55 pixels of travel are a fifth of the way, so the tracked position is a fifth of
    // 80, which is 16.
    EXPECT_EQ(si.nTrackPos, 16);
    EXPECT_EQ(si.nPos, 0) << "the position is the program's to set";
    input.moveTo({112, 400}); // far below: the last position
    input.moveTo({112, -50}); // far above: the first
    input.moveTo({112, 42});
    input.release();
    ASSERT_EQ(Codes(), (std::vector<WORD>{SB_THUMBTRACK, SB_THUMBTRACK, SB_THUMBTRACK, SB_THUMBTRACK, SB_THUMBPOSITION,
                                          SB_ENDSCROLL}));
    std::vector<int> positions;
    for (const Request& r : requests) positions.push_back(r.pos);
    // The two far moves are held at the ends, 80 and 0. The move to y 42 is 22 pixels from the
    // start and gives 32, which the release repeats as the final position; the end request carries
    // 0.
    EXPECT_EQ(positions, (std::vector<int>{16, 80, 0, 32, 32, 0}));
}

TEST_F(ScrollBarTest, AScrollBarControlNotifiesItsParent) {
    HWND parent = MakeScrolled();
    HWND bar = CreateWindowEx(0, "ScrollBar", "", WS_CHILD | WS_VISIBLE | SBS_HORZ, 0, 80, 100, 16, parent, nullptr,
                              nullptr, nullptr);
    ASSERT_NE(bar, nullptr);
    SCROLLINFO si;
    si.fMask = SIF_ALL;
    ASSERT_TRUE(GetScrollInfo(bar, SB_CTL, &si));
    EXPECT_EQ(si.nMax, 0) << "a control starts with an empty range";
    EXPECT_TRUE(SetScrollRange(bar, SB_CTL, 0, 10, true));
    // SBM_SETPOS answers with the position before the change, here 0, and not the new one.
    EXPECT_EQ(SendMessage(bar, SBM_SETPOS, 4, 1), 0);
    EXPECT_EQ(SendMessage(bar, SBM_GETPOS, 0, 0), 4);
    // The point is in the control's own coordinates: the bar is 100 wide and its right arrow takes
    // the last 16 pixels, from 84 on.
    input.click(bar, {95, 8}); // the right arrow
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].code, SB_LINERIGHT);
    EXPECT_EQ(requests[0].from, reinterpret_cast<LPARAM>(bar));
    EXPECT_EQ(requests[1].code, SB_ENDSCROLL);
    // The parent's handler found the control through lParam and moved it from 4 to 5.
    EXPECT_EQ(GetScrollPos(bar, SB_CTL), 5);
    EXPECT_TRUE(EnableScrollBar(bar, SB_CTL, ESB_DISABLE_RIGHT));
    input.click(bar, {95, 8});
    EXPECT_EQ(requests.size(), 2u) << "a disabled arrow takes no press";
}

// The bar's pixels in its states, saved for a person to look at; the checks hold the parts in place.
TEST_F(ScrollBarTest, TheClassicLookInItsStates) {
    HWND w = MakeScrolled(WS_HSCROLL);
    gdi::Bitmap& s = *app.surface(w);
    // The surface is filled with one colour first, so the parts checked below come from the redraw
    // that SetBar asks for.
    s.Fill(0xFFFFFF);
    SetBar(w, SB_HORZ, 0, 99, 25, 40);
    SetBar(w, SB_VERT, 0, 99, 20, 40);
    const auto save = [&](const char* name) {
        gdi::testing::SaveTestPng(Enlarged(s, 3), std::string("scrollbar_") + name);
    };
    const gdi::COLORREF face = gdi::GetSysColor(gdi::COLOR_3DFACE), light = gdi::GetSysColor(gdi::COLOR_3DHILIGHT);
    save("normal");
    // Vertical: shaft 16..68 with the thumb (10 pixels) at 16 + 42 * 40 / 80 = 37.
    EXPECT_EQ(s.GetPixel(112, 42), face) << "the thumb's face";
    EXPECT_EQ(s.GetPixel(105, 38), light) << "the thumb's raised edge";
    // The dither alternates from pixel to pixel, so two neighbours in a row must differ.
    EXPECT_NE(s.GetPixel(110, 20), s.GetPixel(111, 20)) << "the shaft's dither";
    EXPECT_EQ(s.GetPixel(110, 100 - 16 - 16 + 2), face) << "the down arrow above the corner";
    EXPECT_EQ(s.GetPixel(110, 90), face) << "the corner between the bars";

    input.moveTo({112, 70}); // the down arrow (68..84)
    input.press();
    save("arrow_pressed");
    EXPECT_EQ(s.GetPixel(104, 68), gdi::GetSysColor(gdi::COLOR_3DSHADOW)) << "a pressed arrow is flat";
    input.release();
    // The arrow press has moved the position from 40 to 41, and the page press below takes it to
    // 21.
    requests.clear();

    input.moveTo({112, 20}); // the page above the thumb
    input.press();
    save("page_pressed");
    const gdi::COLORREF a = s.GetPixel(110, 17), b = s.GetPixel(111, 17);
    // Either phase of the pattern is accepted, since only the inversion matters. The mask drops
    // the high byte that the complement sets, because a colour uses 24 bits.
    EXPECT_TRUE((a == 0 && b == (~face & 0xFFFFFF)) || (b == 0 && a == (~face & 0xFFFFFF))) << "the inverted dither";
    input.release();

    // The thumb's top is worked out from the current position, as the presses above have moved it:
    // 16 + 42 * 21 / 80 = 27 in whole pixels. Pressing at a fixed point could miss the thumb.
    const int thumbTop = 16 + 42 * GetScrollPos(w, SB_VERT) / 80;
    input.moveTo({112, thumbTop + 2});
    input.press();
    input.moveTo({112, thumbTop + 22});
    save("thumb_dragged");
    input.release();

    // A page of 20 over 0..9 leaves nothing to scroll, so the vertical bar is disabled as a whole,
    // while the horizontal one loses only its left arrow.
    SetBar(w, SB_VERT, 0, 9, 20, 0, SIF_DISABLENOSCROLL);
    EnableScrollBar(w, SB_HORZ, ESB_DISABLE_LTUP);
    save("disabled");
    EXPECT_NE(s.GetPixel(110, 42), face) << "a disabled bar has no thumb";
}

} // namespace
} // namespace wm_test
