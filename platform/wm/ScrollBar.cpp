// Scroll bars (ScrollBar.h): state, the classic drawing, hit testing of their parts, tracking with auto-repeat, and
// the "SCROLLBAR" control class. Also the DC on a window's pixels that input draws through (carets, scroll bars).
#include "platform/wm/ScrollBar.h"

#include "platform/gdi/Dc.h"
#include "platform/gdi/Draw.h"
#include "platform/wm/InputRecord.h"
#include "platform/wm/PaintInternals.h"
#include "platform/wm/Procedures.h"
#include "platform/wm/Queue.h"
#include "platform/wm/Window.h"

#include <algorithm>
#include <cstdint>

namespace wm {

namespace detail {

// SetScrollInfo keeps these in step: min <= max, page at most max - min + 1, and pos within min ..
// ScrollBar_MaxPos. A page of 0 means no page was given, and the thumb then has the system's fixed
// size.
struct ScrollBar {
    int min = 0, max = 0;
    UINT page = 0;
    int pos = 0;
    // The position under a dragged thumb; it counts only while tracking is set. Dragging leaves
    // pos alone, so the program decides whether the new position is taken over.
    int trackPos = 0;
    bool tracking = false;
    UINT disabled = ESB_ENABLE_BOTH; // ESB_ flags: arrows that take no presses
};

// One block per window, made on first need and held by the window. Pointers to its bars must not
// outlive the window.
struct ScrollBars {
    ScrollBar bars[3]; // SB_HORZ, SB_VERT, SB_CTL
    // Set by SetScrollInfo and not cleared again, so the values of a standard bar can still be
    // read after its style bit is taken away.
    bool set[3] = {false, false, false};
    // The window's messages go to the scroll-bar procedure: the class's own windows and those of a class made from
    // it (a framework control that takes the class over).
    bool control = false;
};

} // namespace detail

using namespace detail;

namespace {

// The first repeat of a held arrow or page comes after this long, the next ones every ScrollBar_RepeatDelay.
constexpr UINT ScrollBar_FirstDelay = 200;
constexpr UINT ScrollBar_RepeatDelay = 50;
constexpr int ScrollBar_MinThumb = 8;
// The shaft left between the arrows below which a bar has no thumb.
constexpr int ScrollBar_MinShaft = 4;

// The class test alone would miss a window whose own class wraps this procedure; for those the
// control flag, set at WM_CREATE, answers.
bool ScrollBar_IsScrollBarControl(const Window* w) {
    return w && (w->cls == FindClass(kScrollBarClass) || (w->scrollBars && w->scrollBars->control));
}

// The bar's state; made (with the platform's default range: 0..100 for standard bars, empty for controls) when
// Create is set. Null for a bar the window cannot have.
ScrollBar* ScrollBar_StateOf(Window* w, int bar, bool create) {
    // A null window gives null here, so callers can pass the result of Lookup on unchecked.
    // SB_BOTH is out of range too: it names no single bar.
    if (!w || bar < SB_HORZ || bar > SB_CTL) return nullptr;
    if (bar == SB_CTL && !ScrollBar_IsScrollBarControl(w)) return nullptr;
    if (!w->scrollBars) {
        if (!create) return nullptr;
        // The one allocation holds all three bars, so asking for either standard bar gives both of
        // them their 0..100 range.
        w->scrollBars = std::make_shared<ScrollBars>();
        w->scrollBars->bars[SB_HORZ].max = 100;
        w->scrollBars->bars[SB_VERT].max = 100;
    }
    // The pointer reaches into the window's own state. After a Send, which may run code that
    // destroys the window, look up both window and state again.
    return &w->scrollBars->bars[bar];
}

// The window must not be null. A standard bar counts when its style is on, or when values were
// once set for it, even if it is hidden now.
bool ScrollBar_HasBar(const Window* w, int bar) {
    if (bar == SB_CTL) return ScrollBar_IsScrollBarControl(w);
    const DWORD bit = bar == SB_HORZ ? WS_HSCROLL : WS_VSCROLL;
    return (w->style & bit) || (w->scrollBars && w->scrollBars->set[bar]);
}

// The highest position at which a page still ends at max: for 0..100 with a page of 10 it is 100 -
// 9 = 91. Pages 0 and 1 both give max; the signed 64-bit step keeps a page of 0 from wrapping
// round.
int ScrollBar_MaxPos(const ScrollBar& s) {
    return s.max - static_cast<int>(std::max<int64_t>(static_cast<int64_t>(s.page) - 1, 0));
}

// True when the page covers the whole range (0..100 with a page of 101 gives a top position of 0)
// and when min equals max. MakeLayout depends on it to avoid dividing by zero.
bool ScrollBar_NothingToScroll(const ScrollBar& s) {
    return s.min >= ScrollBar_MaxPos(s);
}

// For a standard bar the index tells the direction, for a control its style does.
bool ScrollBar_Vertical(const Window* w, int bar) {
    return bar == SB_CTL ? (w->style & SBS_VERT) != 0 : bar == SB_VERT;
}

// ---- geometry -----------------------------------------------------------------------------------------------------

enum class ScrollBar_Part { None, ArrowBefore, PageBefore, Thumb, PageAfter, ArrowAfter };

// Positions are kept as distances along the bar, so that hit testing, dragging and drawing are
// written once for both directions. Only Along and Span turn them to and from coordinates, in
// whatever system rect uses.
struct ScrollBar_Layout {
    TRect rect; // the whole bar
    bool vertical = true;
    int length = 0;   // along the bar
    int arrow = 0;    // each arrow button's length
    int thumbPos = 0; // from the bar's start; 0 size: no thumb
    int thumbSize = 0;

    int Along(TPoint p) const { return vertical ? p.Y - rect.Top : p.X - rect.Left; }
    // The part between two positions along the bar as a rectangle.
    TRect Span(int from, int to) const {
        return vertical ? TRect{rect.Left, rect.Top + from, rect.Right, rect.Top + to}
                        : TRect{rect.Left + from, rect.Top, rect.Left + to, rect.Bottom};
    }
};

// Places the parts for the bar's present values. With length 200, arrows of 16, range 0..100, page
// 10 and pos 50: the shaft is 168, the thumb 168 * 10 / 101 = 16, the top position 91, and the
// thumb starts at 16 + (152 * 50 + 45) / 91 = 100.
ScrollBar_Layout ScrollBar_MakeLayout(const TRect& rect, bool vertical, const ScrollBar& s) {
    ScrollBar_Layout l;
    l.rect = rect;
    l.vertical = vertical;
    l.length = vertical ? rect.Height() : rect.Width();
    const int arrow = gdi::GetSystemMetrics(vertical ? gdi::SM_CYVSCROLL : gdi::SM_CXHSCROLL);
    // Too short for full arrows: they share the length and there is no thumb. With arrows of 16, a
    // bar of 30 gets two of 15; an odd length leaves one pixel between them.
    if (l.length < 2 * arrow + ScrollBar_MinShaft) {
        l.arrow = l.length / 2;
        return l;
    }
    l.arrow = arrow;
    const int shaft = l.length - 2 * arrow;
    // Counted in 64 bits because the widest range SetScrollInfo accepts has 2^31 steps, one more
    // than an int holds. It is at least 1, as min <= max.
    const int64_t range = static_cast<int64_t>(s.max) - s.min + 1;
    int thumb = s.page ? static_cast<int>(std::clamp<int64_t>(shaft * static_cast<int64_t>(s.page) / range,
                                                              ScrollBar_MinThumb, shaft))
                       : gdi::GetSystemMetrics(vertical ? gdi::SM_CYVTHUMB : gdi::SM_CXHTHUMB);
    // This return must stay ahead of the thumb position below, which divides by maxPos - min; that
    // is zero when there is nothing to scroll. A bar with both arrows disabled shows no thumb
    // either.
    if (thumb > shaft || (s.disabled & ESB_DISABLE_BOTH) == ESB_DISABLE_BOTH || ScrollBar_NothingToScroll(s)) return l;
    const int maxPos = ScrollBar_MaxPos(s);
    // During a drag the thumb follows trackPos, not pos. The clamp matters because the program may
    // change the range or page while the drag goes on.
    const int cur = std::clamp(s.tracking ? s.trackPos : s.pos, s.min, maxPos);
    l.thumbSize = thumb;
    // Adding half the divisor rounds to the nearest pixel. At min the thumb touches the first
    // arrow, at maxPos it ends exactly where the last arrow begins.
    l.thumbPos = arrow + static_cast<int>((static_cast<int64_t>(shaft - thumb) * (static_cast<int64_t>(cur) - s.min) +
                                           (static_cast<int64_t>(maxPos) - s.min) / 2) /
                                          (static_cast<int64_t>(maxPos) - s.min));
    return l;
}

// The point must be in the same coordinates as the layout's rectangle; right and bottom edges lie
// outside. For the bar of 200 worked out at MakeLayout: 0..15 is the first arrow, 16..99 the page
// before, 100..115 the thumb, 116..183 the page after, and the rest the last arrow.
ScrollBar_Part ScrollBar_HitPart(const ScrollBar_Layout& l, TPoint p) {
    if (p.X < l.rect.Left || p.X >= l.rect.Right || p.Y < l.rect.Top || p.Y >= l.rect.Bottom)
        return ScrollBar_Part::None;
    const int a = l.Along(p);
    if (a < l.arrow) return ScrollBar_Part::ArrowBefore;
    if (a >= l.length - l.arrow) return ScrollBar_Part::ArrowAfter;
    // Without a thumb there is no side to page toward, so a press on the shaft hits nothing.
    if (!l.thumbSize) return ScrollBar_Part::None;
    if (a < l.thumbPos) return ScrollBar_Part::PageBefore;
    if (a < l.thumbPos + l.thumbSize) return ScrollBar_Part::Thumb;
    return ScrollBar_Part::PageAfter;
}

// The bar's rectangle in the coordinates its DC uses: the window's for standard bars, the client area's for controls.
TRect ScrollBar_BarRect(const Window* w, int bar) {
    // The client rectangle is kept in window coordinates, so a control takes only its size and
    // starts at 0,0.
    return bar == SB_CTL ? TRect{0, 0, w->client.Width(), w->client.Height()} : ScrollBarRect(w, bar);
}

// The same in screen coordinates.
TRect ScrollBar_ScreenBarRect(const Window* w, int bar) {
    TRect r = ScrollBar_BarRect(w, bar);
    TPoint o;
    if (bar == SB_CTL) {
        o = ClientOrigin(w);
    } else {
        // A window's rectangle is relative to its parent's client area, or to the screen when it
        // has no parent.
        o = w->parent ? ClientOrigin(w->parent) : TPoint{};
        o.X += w->rect.Left;
        o.Y += w->rect.Top;
    }
    gdi::OffsetRect(r, o.X, o.Y);
    return r;
}

// ---- drawing -------------------------------------------------------------------------------------------------------

// The shaft's pattern: the 3D face and highlight colours in alternate pixels.
struct ScrollBar_ShaftBrush {
    // The brush is kept with the two colours it was made from, so that DefaultScrollBrush can tell
    // when it no longer fits.
    HBRUSH brush = nullptr;
    gdi::COLORREF face = 0, light = 0;
};
// From here on the plain name means this variable, which hides the type of the same name.
ScrollBar_ShaftBrush ScrollBar_ShaftBrush;

// Draws the arrows, then the shaft around the thumb, then the thumb. Of the state only the
// disabled arrows are read; positions come from the layout, which must have been made in the DC's
// coordinates.
void ScrollBar_DrawBar(gdi::HDC dc, const ScrollBar_Layout& l, const ScrollBar& s, bool enabled, ScrollBar_Part pressed,
                       HBRUSH shaft) {
    const UINT before = l.vertical ? gdi::DFCS_SCROLLUP : gdi::DFCS_SCROLLLEFT;
    const UINT after = l.vertical ? gdi::DFCS_SCROLLDOWN : gdi::DFCS_SCROLLRIGHT;
    const UINT pushed = gdi::DFCS_PUSHED | gdi::DFCS_FLAT;
    TRect a1 = l.Span(0, l.arrow), a2 = l.Span(l.length - l.arrow, l.length);
    // A disabled window greys both arrows, whatever the ESB_ flags say.
    const bool off1 = !enabled || (s.disabled & ESB_DISABLE_LTUP), off2 = !enabled || (s.disabled & ESB_DISABLE_RTDN);
    gdi::DrawFrameControl(dc, &a1, gdi::DFC_SCROLL,
                          before | (pressed == ScrollBar_Part::ArrowBefore ? pushed : 0) |
                              (off1 ? static_cast<UINT>(gdi::DFCS_INACTIVE) : 0u));
    gdi::DrawFrameControl(dc, &a2, gdi::DFC_SCROLL,
                          after | (pressed == ScrollBar_Part::ArrowAfter ? pushed : 0) |
                              (off2 ? static_cast<UINT>(gdi::DFCS_INACTIVE) : 0u));
    const int shaftStart = l.arrow, shaftEnd = l.length - l.arrow;
    // On a very short bar the arrows can take up the whole length, and then nothing is left to
    // fill.
    if (shaftEnd <= shaftStart) return;
    gdi::HGDIOBJ old = gdi::SelectObject(dc, shaft);
    // A fixed origin lets the pattern run on evenly on both sides of the thumb and match what an
    // earlier drawing left.
    gdi::SetBrushOrgEx(dc, 0, 0, nullptr);
    // A pressed page shows the inverted pattern.
    constexpr gdi::DWORD kPatNot = 0x000F0001;
    auto fill = [&](int from, int to, bool down) {
        if (to <= from) return;
        TRect r = l.Span(from, to);
        gdi::PatBlt(dc, r.Left, r.Top, r.Width(), r.Height(), down ? kPatNot : gdi::PATCOPY);
    };
    if (!l.thumbSize) {
        fill(shaftStart, shaftEnd, false);
    } else {
        fill(shaftStart, l.thumbPos, pressed == ScrollBar_Part::PageBefore);
        fill(l.thumbPos + l.thumbSize, shaftEnd, pressed == ScrollBar_Part::PageAfter);
        TRect thumb = l.Span(l.thumbPos, l.thumbPos + l.thumbSize);
        gdi::DrawEdge(dc, &thumb, gdi::EDGE_RAISED, gdi::BF_RECT | gdi::BF_MIDDLE);
    }
    // The shaft brush belongs to the cache or came from the control's parent, so it must not stay
    // selected in the DC.
    gdi::SelectObject(dc, old);
}

// What is pressed on a bar now (for the pressed look while it is being worked).
ScrollBar_Part ScrollBar_PressedPart(HWND hwnd, int bar);

// Sends a message to a control's parent, so program code runs in here and the window may be gone
// on return. A zero answer, or a parent that is the root, gives the default brush.
HBRUSH ScrollBar_ShaftBrushFor(Window* w, int bar, gdi::HDC dc) {
    if (bar == SB_CTL && w->parent && !IsRoot(w->parent)) {
        LRESULT b =
            Send(w->parent, WM_CTLCOLORSCROLLBAR, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(w->handle));
        if (b) return reinterpret_cast<HBRUSH>(b);
    }
    return DefaultScrollBrush();
}

// Both size styles fill the area with the face colour; only SBS_SIZEGRIP adds the grip mark.
void ScrollBar_DrawSizeGrip(Window* w, gdi::HDC dc) {
    TRect r{0, 0, w->client.Width(), w->client.Height()};
    gdi::FillRect(dc, r, gdi::GetSysColorBrush(gdi::COLOR_3DFACE));
    if (w->style & SBS_SIZEGRIP) gdi::DrawFrameControl(dc, &r, gdi::DFC_SCROLL, gdi::DFCS_SCROLLSIZEGRIP);
}

// Draws one bar of a window at once, where it is on the screen.
void ScrollBar_Redraw(HWND hwnd, int bar) {
    Window* w = Lookup(hwnd);
    if (!w || !IsWindowVisible(hwnd)) return;
    ScrollBar* s = ScrollBar_StateOf(w, bar, true);
    if (!s) return;
    // An empty rectangle means that a standard bar is hidden or does not fit into the window.
    if (bar != SB_CTL && ScrollBar_BarRect(w, bar).Width() <= 0) return;
    std::unique_ptr<gdi::DC> dc = SurfaceDC(w, bar == SB_CTL);
    if (!dc) return;
    HBRUSH brush = ScrollBar_ShaftBrushFor(w, bar, dc.get());
    // Asking for the brush may have destroyed the window or changed its state, so both pointers
    // are fetched afresh.
    if (!(w = Lookup(hwnd)) || !(s = ScrollBar_StateOf(w, bar, true))) return;
    if (bar == SB_CTL && (w->style & (SBS_SIZEGRIP | SBS_SIZEBOX))) {
        ScrollBar_DrawSizeGrip(w, dc.get());
        return;
    }
    ScrollBar_DrawBar(dc.get(), ScrollBar_MakeLayout(ScrollBar_BarRect(w, bar), ScrollBar_Vertical(w, bar), *s), *s,
                      !(w->style & WS_DISABLED), ScrollBar_PressedPart(hwnd, bar), brush);
    // The square where two standard bars meet belongs to neither of them, so it is filled
    // separately.
    TRect corner = bar == SB_CTL ? TRect{} : ScrollCornerRect(w);
    if (corner.Width() > 0) gdi::FillRect(dc.get(), corner, gdi::GetSysColorBrush(gdi::COLOR_3DFACE));
}

// ---- tracking ------------------------------------------------------------------------------------------------------

class ScrollBar_ScrollTracking final : public InputMode {
public:
    // The window is held as a handle in the base's window member and looked up at each step,
    // because the messages sent during tracking may destroy it.
    int bar = SB_VERT;
    ScrollBar_Part part = ScrollBar_Part::None;
    bool on = true; // the pointer is on the pressed arrow or page
    TPoint last;    // screen
    int grab = 0;   // where on the thumb it was taken
    // Zero until the first repeat is set up; a thumb drag has no timer.
    UINT_PTR timer = 0;
    // Lets Finish do its work once, though a release, Escape and the loss of the mode can each
    // call it.
    bool finished = false;

    void Mouse(MouseAction action, TPoint screen) override {
        // Kept for Tick, which has no pointer position of its own.
        last = screen;
        if (action == MouseAction::LeftUp) {
            Finish();
            return;
        }
        if (action != MouseAction::Move) return;
        Window* w = Lookup(window);
        ScrollBar* s = ScrollBar_StateOf(w, bar, false);
        if (!s) return;
        const ScrollBar_Layout l =
            ScrollBar_MakeLayout(ScrollBar_ScreenBarRect(w, bar), ScrollBar_Vertical(w, bar), *s);
        if (part == ScrollBar_Part::Thumb) {
            // The free travel: the shaft less the thumb. If there is none, the division below must
            // not be reached.
            const int shaft = l.length - 2 * l.arrow - l.thumbSize;
            if (shaft <= 0) return;
            const int pixel = std::clamp(l.Along(screen) - grab - l.arrow, 0, shaft);
            const int64_t span = static_cast<int64_t>(ScrollBar_MaxPos(*s)) - s->min;
            // The reverse of MakeLayout's thumb position, rounded to nearest. In the bar of 200 a
            // thumb taken 5 pixels in, with the pointer at 105, gives pixel 105 - 5 - 16 = 84 and
            // position (84 * 91 + 76) / 152 = 50.
            const int pos = s->min + static_cast<int>((pixel * span + shaft / 2) / shaft);
            // Several pixels can stand for one position, so moves within it send nothing.
            if (pos == s->trackPos) return;
            s->trackPos = pos;
            // Drawn before the message goes out: the thumb follows the pointer even if the program
            // is slow, and the state pointer is not needed once program code has run.
            ScrollBar_Redraw(window, bar);
            Notify(SB_THUMBTRACK, pos);
            return;
        }
        // This changes only the pressed look. The timer runs on while the pointer is off the part,
        // and Tick makes its own hit test.
        const bool nowOn = ScrollBar_HitPart(l, screen) == part;
        if (nowOn != on) {
            on = nowOn;
            ScrollBar_Redraw(window, bar);
        }
    }

    bool Key(BYTE vk, bool down) override {
        // Escape ends the work just as a release does, with the same closing messages; a drag does
        // not go back to where it began.
        if (vk == VK_ESCAPE && down) Finish();
        return true;
    }

    void Lost() override { Finish(); }

    void Tick() {
        if (finished) return;
        // Moves the same timer from the long first delay to the short one. It comes before Notify,
        // because the program's answer may finish the tracking and kill the timer, and setting it
        // afterwards would start it again.
        SetTimer(nullptr, timer, ScrollBar_RepeatDelay, &ScrollBar_ScrollTracking::TimerProc);
        Window* w = Lookup(window);
        ScrollBar* s = ScrollBar_StateOf(w, bar, false);
        if (!s) return;
        // A page repeats while the pointer stays on that side of the thumb (which moves toward it).
        if (ScrollBar_HitPart(ScrollBar_MakeLayout(ScrollBar_ScreenBarRect(w, bar), ScrollBar_Vertical(w, bar), *s),
                              last) != part)
            return;
        // Only the thumb messages carry a position.
        Notify(Code(), 0);
    }

    // The same codes serve horizontal bars, where up means left and down means right. The default
    // is not used for a thumb, whose messages name their codes directly.
    WORD Code() const {
        switch (part) {
        case ScrollBar_Part::ArrowBefore: return SB_LINEUP;
        case ScrollBar_Part::ArrowAfter: return SB_LINEDOWN;
        case ScrollBar_Part::PageBefore: return SB_PAGEUP;
        case ScrollBar_Part::PageAfter: return SB_PAGEDOWN;
        default: return SB_ENDSCROLL;
        }
    }

    // Sends and waits for the answer, so by the return the program may have moved the bar, ended
    // the tracking or destroyed the window. Callers look things up again before using them.
    void Notify(WORD code, int pos) {
        Window* w = Lookup(window);
        if (!w) return;
        const UINT msg = ScrollBar_Vertical(w, bar) ? WM_VSCROLL : WM_HSCROLL;
        // Only the low 16 bits of the position fit: 70000 arrives as 4464. The full value can be
        // read with SIF_TRACKPOS during the message.
        const WPARAM wParam = MAKEWPARAM(code, pos);
        if (bar == SB_CTL) {
            if (w->parent && !IsRoot(w->parent)) Send(w->parent, msg, wParam, reinterpret_cast<LPARAM>(window));
        } else {
            Send(w, msg, wParam, 0);
        }
    }

    void Finish() {
        if (finished) return;
        finished = true;
        if (timer && L().backend) KillTimer(nullptr, timer);
        timer = 0;
        // The mode is ended before the closing messages, so the program's handlers run with this
        // tracking already over.
        EndMode(this);
        Window* w = Lookup(window);
        ScrollBar* s = ScrollBar_StateOf(w, bar, false);
        // tracking stays set through SB_THUMBPOSITION, so that a handler asking for SIF_TRACKPOS
        // still gets the full drag position. It is cleared only after a new lookup.
        if (part == ScrollBar_Part::Thumb && s) {
            const int pos = s->trackPos;
            Notify(SB_THUMBPOSITION, pos);
            if ((w = Lookup(window)) && (s = ScrollBar_StateOf(w, bar, false))) s->tracking = false;
        }
        Notify(SB_ENDSCROLL, 0);
        // With tracking cleared the thumb is drawn at pos again. If the program did not set a new
        // position, it jumps back to where the drag began.
        ScrollBar_Redraw(window, bar);
    }

    static void TimerProc(HWND, UINT, UINT_PTR, DWORD) {
        // The callback gets no object, so it takes the current input mode; a late tick that finds
        // another mode or none does nothing.
        if (auto* t = dynamic_cast<ScrollBar_ScrollTracking*>(In().mode.get())) {
            // A second reference keeps the object alive while Tick sends messages that may end the
            // mode.
            auto keep = In().mode;
            t->Tick();
        }
    }
};

// Gives None unless this very bar is being tracked with the pointer on the pressed part. A dragged
// thumb has no pressed look.
ScrollBar_Part ScrollBar_PressedPart(HWND hwnd, int bar) {
    auto* t = dynamic_cast<ScrollBar_ScrollTracking*>(In().mode.get());
    if (!t || t->finished || t->window != hwnd || t->bar != bar) return ScrollBar_Part::None;
    if (t->part == ScrollBar_Part::Thumb) return ScrollBar_Part::None;
    return t->on ? t->part : ScrollBar_Part::None;
}

// The point is in screen coordinates. Disabled windows, disabled arrows and points that hit no
// part start nothing.
void ScrollBar_StartTracking(HWND hwnd, int bar, TPoint screen) {
    Window* w = Lookup(hwnd);
    ScrollBar* s = ScrollBar_StateOf(w, bar, true);
    if (!s || (w->style & WS_DISABLED)) return;
    const ScrollBar_Layout l = ScrollBar_MakeLayout(ScrollBar_ScreenBarRect(w, bar), ScrollBar_Vertical(w, bar), *s);
    const ScrollBar_Part part = ScrollBar_HitPart(l, screen);
    if (part == ScrollBar_Part::None) return;
    if ((part == ScrollBar_Part::ArrowBefore && (s->disabled & ESB_DISABLE_LTUP)) ||
        (part == ScrollBar_Part::ArrowAfter && (s->disabled & ESB_DISABLE_RTDN)))
        return;
    auto t = std::make_shared<ScrollBar_ScrollTracking>();
    t->window = hwnd;
    t->bar = bar;
    t->part = part;
    t->last = screen;
    StartMode(t);
    // Go on only if this tracking really became the current mode; otherwise it would get no events
    // to end it.
    if (In().mode != t) return;
    if (part == ScrollBar_Part::Thumb) {
        // Remembering where the thumb was taken keeps it from jumping to the pointer at the first
        // move.
        t->grab = l.Along(screen) - l.thumbPos;
        s->tracking = true;
        s->trackPos = std::clamp(s->pos, s->min, std::max(s->min, ScrollBar_MaxPos(*s)));
        ScrollBar_Redraw(hwnd, bar);
        return;
    }
    ScrollBar_Redraw(hwnd, bar);
    // The press acts at once, and the first delay starts only after the program has answered. That
    // answer may already have finished the tracking, and then no timer may be started.
    t->Notify(t->Code(), 0);
    if (!t->finished) t->timer = SetTimer(nullptr, 0, ScrollBar_FirstDelay, &ScrollBar_ScrollTracking::TimerProc);
}

// ---- the "SCROLLBAR" control ----------------------------------------------------------------------------------------

LRESULT ScrollBar_Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    Window* w = Lookup(hwnd);
    if (!w) return 0;
    const bool grip = (w->style & (SBS_SIZEGRIP | SBS_SIZEBOX)) != 0;
    switch (msg) {
    case WM_CREATE:
        if (!w->scrollBars) w->scrollBars = std::make_shared<ScrollBars>();
        // The flag must be set before the next call: for a window of a derived class, SB_CTL is
        // accepted only because of it. Making the state here also leaves the control's range empty
        // instead of 0..100.
        w->scrollBars->control = true;
        ScrollBar_StateOf(w, SB_CTL, true);
        break;
    case WM_PAINT:
        // Redraw paints straight onto the surface, so the window has to be validated by hand or it
        // would stay marked for painting.
        ScrollBar_Redraw(hwnd, SB_CTL);
        ValidateRect(hwnd, nullptr);
        return 0;
    case WM_LBUTTONDOWN:
    // The class asks for double clicks, so the second of two quick presses arrives as one. It must
    // work like a press, or fast clicking would lose steps.
    case WM_LBUTTONDBLCLK: {
        TPoint p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        ClientToScreen(hwnd, &p);
        if (grip) {
            // A size grip does not scroll: it hands the press to the top-level window as a sizing
            // from the bottom right corner.
            Window* top = TopLevelOf(w);
            if (top) SendMessage(top->handle, WM_SYSCOMMAND, SC_SIZE | WMSZ_BOTTOMRIGHT, MAKELPARAM(p.X, p.Y));
        } else {
            ScrollBar_StartTracking(hwnd, SB_CTL, p);
        }
        return 0;
    }
    case WM_SETCURSOR:
        if (grip) {
            SetCursor(LoadCursor(nullptr, IDC_SIZENWSE));
            return 1;
        }
        break;
    case WM_KEYDOWN:
    case WM_KEYUP: {
        // Keys only send requests to the parent; the control's own position does not change here.
        // Letting go of one of these keys sends SB_ENDSCROLL, and other keys are dropped.
        WORD code = SB_ENDSCROLL;
        switch (wParam) {
        case VK_UP:
        case VK_LEFT: code = SB_LINEUP; break;
        case VK_DOWN:
        case VK_RIGHT: code = SB_LINEDOWN; break;
        case VK_PRIOR: code = SB_PAGEUP; break;
        case VK_NEXT: code = SB_PAGEDOWN; break;
        case VK_HOME: code = SB_TOP; break;
        case VK_END: code = SB_BOTTOM; break;
        default: return 0;
        }
        if (msg == WM_KEYUP) code = SB_ENDSCROLL;
        if (w->parent && !IsRoot(w->parent))
            Send(w->parent, (w->style & SBS_VERT) ? WM_VSCROLL : WM_HSCROLL, MAKEWPARAM(code, 0),
                 reinterpret_cast<LPARAM>(hwnd));
        return 0;
    }
    // Asks a dialog to leave the arrow keys to the control instead of using them to move the
    // focus.
    case WM_GETDLGCODE: return DLGC_WANTARROWS;
    case WM_ENABLE: ScrollBar_Redraw(hwnd, SB_CTL); return 0;
    case SBM_SETPOS: return SetScrollPos(hwnd, SB_CTL, static_cast<int>(wParam), lParam != 0);
    case SBM_GETPOS: return GetScrollPos(hwnd, SB_CTL);
    case SBM_SETRANGE:
    case SBM_SETRANGEREDRAW: {
        // Read before the range changes, since the new range may pull the position in.
        const int old = GetScrollPos(hwnd, SB_CTL);
        SetScrollRange(hwnd, SB_CTL, static_cast<int>(wParam), static_cast<int>(lParam), msg == SBM_SETRANGEREDRAW);
        return old;
    }
    case SBM_GETRANGE:
        GetScrollRange(hwnd, SB_CTL, reinterpret_cast<int*>(wParam), reinterpret_cast<int*>(lParam));
        return 0;
    case SBM_ENABLE_ARROWS: return EnableScrollBar(hwnd, SB_CTL, static_cast<UINT>(wParam));
    case SBM_SETSCROLLINFO:
        return SetScrollInfo(hwnd, SB_CTL, reinterpret_cast<const SCROLLINFO*>(lParam), wParam != 0);
    case SBM_GETSCROLLINFO: return GetScrollInfo(hwnd, SB_CTL, reinterpret_cast<SCROLLINFO*>(lParam));
    default: break;
    }
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

} // namespace

// ---- for the layer --------------------------------------------------------------------------------------------------

namespace detail {

// Returns a shared brush that callers must not delete. It is rebuilt when either system colour
// changes, and the old handle is then deleted, so fetch it for each drawing instead of storing it.
HBRUSH DefaultScrollBrush() {
    const gdi::COLORREF face = gdi::GetSysColor(gdi::COLOR_3DFACE), light = gdi::GetSysColor(gdi::COLOR_3DHILIGHT);
    if (!ScrollBar_ShaftBrush.brush || ScrollBar_ShaftBrush.face != face || ScrollBar_ShaftBrush.light != light) {
        gdi::Bitmap pattern(8, 8, 32);
        // A checkerboard: pixels whose x + y is odd get the face colour, the others the highlight.
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) pattern.SetPixel(x, y, ((x + y) & 1) ? face : light);
        if (ScrollBar_ShaftBrush.brush) gdi::DeleteObject(ScrollBar_ShaftBrush.brush);
        ScrollBar_ShaftBrush = {gdi::CreatePatternBrush(&pattern), face, light};
    }
    return ScrollBar_ShaftBrush.brush;
}

// In window coordinates, just outside the client area, which must already have been made smaller
// for the bar. The result is empty when the window is minimized, lacks the style or has no room
// for the bar.
TRect ScrollBarRect(const Window* w, int bar) {
    const TRect& c = w->client;
    const int width = w->rect.Width(), height = w->rect.Height();
    if (w->style & WS_MINIMIZE) return {};
    if (bar == SB_VERT && (w->style & WS_VSCROLL)) {
        const int cx = gdi::GetSystemMetrics(gdi::SM_CXVSCROLL);
        TRect r = (w->exStyle & WS_EX_LEFTSCROLLBAR) ? TRect{c.Left - cx, c.Top, c.Left, c.Bottom}
                                                     : TRect{c.Right, c.Top, c.Right + cx, c.Bottom};
        // For example, in a window 200 wide with a bar of 16, a client area ending at 180 puts the
        // bar at 180..196; one ending at 190 would need 206, so there is no bar.
        if (r.Left >= 0 && r.Right <= width && r.Bottom > r.Top) return r;
    }
    if (bar == SB_HORZ && (w->style & WS_HSCROLL)) {
        TRect r{c.Left, c.Bottom, c.Right, c.Bottom + gdi::GetSystemMetrics(gdi::SM_CYHSCROLL)};
        if (r.Bottom <= height && r.Right > r.Left) return r;
    }
    return {};
}

// Takes its columns from the vertical bar and its rows from the horizontal one; empty unless both
// have a place.
TRect ScrollCornerRect(const Window* w) {
    TRect v = ScrollBarRect(w, SB_VERT), h = ScrollBarRect(w, SB_HORZ);
    if (v.Width() <= 0 || h.Height() <= 0) return {};
    return {v.Left, h.Top, v.Right, h.Bottom};
}

// Draws both standard bars into the caller's DC, which must use window coordinates. Unlike
// ScrollBar_Redraw it makes no visibility check and gets no DC of its own.
void DrawScrollBars(HWND hwnd, gdi::DC* dc) {
    Window* w = Lookup(hwnd);
    if (!w || !dc) return;
    for (int bar : {SB_HORZ, SB_VERT}) {
        if (!(w = Lookup(hwnd))) return;
        TRect r = ScrollBarRect(w, bar);
        if (r.Width() <= 0) continue;
        // Cannot be null here: the window exists, and a standard bar's state is made on demand.
        ScrollBar* s = ScrollBar_StateOf(w, bar, true);
        ScrollBar_DrawBar(dc, ScrollBar_MakeLayout(r, bar == SB_VERT, *s), *s, !(w->style & WS_DISABLED),
                          ScrollBar_PressedPart(hwnd, bar), DefaultScrollBrush());
    }
    if ((w = Lookup(hwnd))) {
        TRect corner = ScrollCornerRect(w);
        if (corner.Width() > 0) gdi::FillRect(dc, corner, gdi::GetSysColorBrush(gdi::COLOR_3DFACE));
    }
}

void StartScrollTracking(HWND hwnd, int bar, TPoint screen) {
    ScrollBar_StartTracking(hwnd, bar, screen);
}

void RegisterScrollBarClass() {
    WNDCLASS wc;
    wc.style = CS_DBLCLKS | CS_PARENTDC;
    wc.lpfnWndProc = ScrollBar_Proc;
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.lpszClassName = kScrollBarClass;
    RegisterClass(wc);
}

// The caller owns the DC. Null means there is no surface or nothing of the window can be seen, so
// callers must test for it.
std::unique_ptr<gdi::DC> SurfaceDC(Window* w, bool client) {
    Window* top = TopLevelOf(w);
    if (!top || !top->surface) return nullptr;
    gdi::Region visible = VisibleRegion(w, client, StyleClipFlags(w));
    if (visible.IsEmpty()) return nullptr;
    const TPoint origin = client ? ClientInSurface(w) : WindowOrigin(w);
    // The region comes in surface coordinates while the DC counts from its own origin: with an
    // origin of (10, 20), a region starting there moves to (0, 0).
    visible.Offset(-origin.X, -origin.Y);
    return gdi::DC::ForWindow(top->surface.get(), origin, std::move(visible));
}

} // namespace detail

// ---- the calls ------------------------------------------------------------------------------------------------------

int SetScrollInfo(HWND hwnd, int bar, const SCROLLINFO* info, bool redraw) {
    Window* w = Lookup(hwnd);
    ScrollBar* s = w && info ? ScrollBar_StateOf(w, bar, true) : nullptr;
    if (!s) {
        SetLastError(w ? ERROR_INVALID_PARAMETER : ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    // Kept to tell whether the call really changes the range or page.
    const ScrollBar before = *s;
    if (info->fMask & SIF_RANGE) {
        // A reversed range, or one whose ends are 2^31 or more apart, becomes the empty range
        // 0..0.
        const bool valid = info->nMin <= info->nMax && static_cast<int64_t>(info->nMax) - info->nMin < 0x80000000LL;
        s->min = valid ? info->nMin : 0;
        s->max = valid ? info->nMax : 0;
    }
    if (info->fMask & SIF_PAGE) s->page = info->nPage;
    if (info->fMask & SIF_POS) s->pos = info->nPos;
    // The order matters: the page is cut to the new range, then the position to what range and
    // page allow. For 0..100 a page of 200 becomes 101 and forces the position to 0; a page of 10
    // turns position 95 into 91. This runs whatever the mask names, so a new range can move an old
    // position.
    const int64_t span = static_cast<int64_t>(s->max) - s->min + 1;
    if (static_cast<int64_t>(s->page) > span) s->page = static_cast<UINT>(span);
    s->pos = std::clamp(s->pos, s->min, std::max(s->min, ScrollBar_MaxPos(*s)));
    if (bar != SB_CTL) w->scrollBars->set[bar] = true;

    enum { Keep, Show, Hide } visibility = Keep;
    if (info->fMask & (SIF_RANGE | SIF_PAGE | SIF_DISABLENOSCROLL)) {
        // Only a real change shows or hides a bar, so repeating the same values does not undo a
        // ShowScrollBar made by the program.
        const bool changed = s->min != before.min || s->max != before.max || s->page != before.page;
        if (ScrollBar_NothingToScroll(*s)) {
            if (info->fMask & SIF_DISABLENOSCROLL)
                s->disabled = ESB_DISABLE_BOTH;
            else if (bar != SB_CTL && changed)
                visibility = Hide;
        } else if (info->fMask != SIF_PAGE) {
            // Reached unless the mask is the page alone, which neither enables nor shows a bar
            // again.
            s->disabled = ESB_ENABLE_BOTH;
            if (bar != SB_CTL && changed) visibility = Show;
        }
    }
    // Copied now because the calls below may run program code, after which the state may be gone.
    const int pos = s->pos;
    const DWORD bit = bar == SB_HORZ ? WS_HSCROLL : WS_VSCROLL;
    // ShowScrollBar draws the bars itself, so these two branches redraw even when redraw is false.
    // Hide and Show are chosen only for standard bars, so a control ends up at the plain redraw.
    if (visibility == Hide && (w->style & bit))
        ShowScrollBar(hwnd, bar, false);
    else if (bar != SB_CTL && !(w->style & bit) &&
             (visibility == Show || ((info->fMask & SIF_DISABLENOSCROLL) && ScrollBar_NothingToScroll(*s))))
        ShowScrollBar(hwnd, bar, true); // shown, and disabled when there is nothing to scroll
    else if (redraw)
        ScrollBar_Redraw(hwnd, bar);
    return pos;
}

bool GetScrollInfo(HWND hwnd, int bar, SCROLLINFO* info) {
    Window* w = Lookup(hwnd);
    if (!w || !info || bar < SB_HORZ || bar > SB_CTL || !ScrollBar_HasBar(w, bar) || !(info->fMask & SIF_ALL)) {
        SetLastError(w ? ERROR_INVALID_PARAMETER : ERROR_INVALID_WINDOW_HANDLE);
        return false;
    }
    // Not null after the checks above; a bar that has only its style gets its default values here.
    const ScrollBar* s = ScrollBar_StateOf(w, bar, true);
    if (info->fMask & SIF_RANGE) info->nMin = s->min, info->nMax = s->max;
    if (info->fMask & SIF_PAGE) info->nPage = s->page;
    if (info->fMask & SIF_POS) info->nPos = s->pos;
    // Outside a drag this is simply the position.
    if (info->fMask & SIF_TRACKPOS) info->nTrackPos = s->tracking ? s->trackPos : s->pos;
    return true;
}

int SetScrollPos(HWND hwnd, int bar, int pos, bool redraw) {
    Window* w = Lookup(hwnd);
    ScrollBar* s = ScrollBar_StateOf(w, bar, true);
    // A bar that cannot exist gives 0, the same as an old position of 0.
    if (!s) return 0;
    const int old = s->pos;
    SCROLLINFO info;
    // With the position alone in the mask, SetScrollInfo skips showing, hiding and enabling.
    info.fMask = SIF_POS;
    info.nPos = pos;
    SetScrollInfo(hwnd, bar, &info, redraw);
    return old;
}

int GetScrollPos(HWND hwnd, int bar) {
    Window* w = Lookup(hwnd);
    ScrollBar* s = w && ScrollBar_HasBar(w, bar) ? ScrollBar_StateOf(w, bar, true) : nullptr;
    return s ? s->pos : 0;
}

bool SetScrollRange(HWND hwnd, int bar, int min, int max, bool redraw) {
    // Too wide a range is refused and the old one stays, whereas SetScrollInfo would empty it. A
    // reversed range passes this test and becomes 0..0 there.
    if (static_cast<int64_t>(max) - min > 0x7FFFFFFF) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    Window* w = Lookup(hwnd);
    if (!ScrollBar_StateOf(w, bar, true)) return false;
    SCROLLINFO info;
    info.fMask = SIF_RANGE;
    info.nMin = min;
    info.nMax = max;
    SetScrollInfo(hwnd, bar, &info, redraw);
    return true;
}

bool GetScrollRange(HWND hwnd, int bar, int* min, int* max) {
    Window* w = Lookup(hwnd);
    ScrollBar* s = w && ScrollBar_HasBar(w, bar) ? ScrollBar_StateOf(w, bar, true) : nullptr;
    // Either pointer may be null. Without a bar both values are 0 and the result is false.
    if (min) *min = s ? s->min : 0;
    if (max) *max = s ? s->max : 0;
    return s != nullptr;
}

bool ShowScrollBar(HWND hwnd, int bar, bool show) {
    Window* w = Lookup(hwnd);
    if (!w) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return false;
    }
    if (bar == SB_CTL) {
        if (!ScrollBar_IsScrollBarControl(w)) return false;
        ShowWindow(hwnd, show ? SW_SHOW : SW_HIDE);
        return true;
    }
    DWORD bits = bar == SB_HORZ   ? WS_HSCROLL
                 : bar == SB_VERT ? WS_VSCROLL
                 : bar == SB_BOTH ? WS_HSCROLL | WS_VSCROLL
                                  : 0;
    if (!bits) return false;
    // One call is enough for both standard bars, since their states are made together.
    ScrollBar_StateOf(w, SB_HORZ, true);
    const DWORD style = show ? (w->style | bits) : (w->style & ~bits);
    // Nothing to change, so the frame is not worked out again.
    if (style == w->style) return true;
    w->style = style;
    // The frame change has the client area worked out again, which gives the bar its place; the
    // other flags leave size, position, order and activation alone.
    SetWindowPos(hwnd, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    // Both are drawn because one bar coming or going alters the length of the other. Redraw looks
    // the window up itself, and skips a bar that has no place.
    ScrollBar_Redraw(hwnd, SB_HORZ);
    ScrollBar_Redraw(hwnd, SB_VERT);
    return true;
}

bool EnableScrollBar(HWND hwnd, UINT bar, UINT arrows) {
    Window* w = Lookup(hwnd);
    if (!w) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return false;
    }
    bool changed = false;
    for (int b : {SB_HORZ, SB_VERT, SB_CTL}) {
        // SB_BOTH means the two standard bars and leaves a control out.
        if (!(static_cast<int>(bar) == b || (bar == SB_BOTH && b != SB_CTL))) continue;
        ScrollBar* s = ScrollBar_StateOf(w, b, true);
        // Skips a bar the window cannot have and one that already has these flags, so the result
        // is true only if something changed.
        if (!s || s->disabled == (arrows & ESB_DISABLE_BOTH)) continue;
        // Disabling both arrows also takes the thumb away, as MakeLayout then leaves it out.
        s->disabled = arrows & ESB_DISABLE_BOTH;
        changed = true;
        ScrollBar_Redraw(hwnd, b);
    }
    return changed;
}

} // namespace wm
