// Activation of top-level windows and the keyboard focus, with the platform's message order, and what showing,
// hiding, disabling and destroying a window does to them.
//
// Two rules for popups that drop down from a field (a list, a calendar: topmost tool windows with WS_EX_NOACTIVATE):
//   - they are never activated: showing them or pressing in them leaves the activation where it is, and SetFocus on
//     a window inside one is refused (returns 0, nothing changes), so typing stays in the field that owns the popup;
//   - a focus request made while the focus is being lost (SetFocus inside WM_KILLFOCUS) wins: the focus goes there,
//     and the window that was to get it hears neither WM_SETFOCUS nor WM_KILLFOCUS (it never had the focus; a
//     field told it lost a focus it never got would check its text for nothing, and could ask for the focus back).
//     This holds for the window that is losing the focus too: asking for it back keeps it (an edit refusing to be
//     left with a value it cannot take hears WM_SETFOCUS again). A field that closes a popup because it is losing
//     the focus therefore must not ask for the focus while it does so.
#include "platform/wm/Input.h"

#include "platform/wm/InputRecord.h"
#include "platform/wm/Queue.h"
#include "platform/wm/Window.h"

#include <algorithm>
#include <vector>

namespace wm {

using namespace detail;

namespace {

HWND Focus_Handle(const Window* w) {
    return w ? w->handle : nullptr;
}

// The window the focus was given to while the window that had it still hears WM_KILLFOCUS: it holds the focus but
// has not been told so yet.
HWND Focus_Untold = nullptr;

struct Focus_UntoldScope {
    explicit Focus_UntoldScope(HWND hwnd) : saved(Focus_Untold) { Focus_Untold = hwnd; }
    ~Focus_UntoldScope() { Focus_Untold = saved; }
    Focus_UntoldScope(const Focus_UntoldScope&) = delete;
    Focus_UntoldScope& operator=(const Focus_UntoldScope&) = delete;
    HWND saved;
};

// The backend's input method follows the window that has the focus.
void Focus_TellInputMethod(HWND hwnd) {
    Window* w = Lookup(hwnd);
    Window* top = w ? TopLevelOf(w) : nullptr;
    if (!top) return;
    B().SetInputMethodEnabled(top->handle, WindowInputMethodEnabled(hwnd));
}

// Moves the focus without any check (the caller made them); returns the window that had it.
HWND Focus_SetFocusWindow(HWND hwnd) {
    InputState& s = In();
    const HWND previous = s.focus;
    if (previous == hwnd) return previous;
    s.focus = hwnd;
    if (Window* old = Lookup(previous); old && previous != Focus_Untold) {
        {
            Focus_UntoldScope untold(hwnd);
            Send(old, WM_KILLFOCUS, reinterpret_cast<WPARAM>(hwnd), 0);
        }
        if (s.focus != hwnd) return previous; // the handler moved the focus elsewhere
    }
    Focus_TellInputMethod(hwnd);
    if (Window* w = Lookup(hwnd)) Send(w, WM_SETFOCUS, reinterpret_cast<WPARAM>(previous), 0);
    return previous;
}

bool Focus_CanActivate(const Window* w) {
    return w && IsTopLevel(w) && w->Visible() && !(w->style & WS_DISABLED) && !(w->exStyle & WS_EX_NOACTIVATE);
}

// The window that becomes active when Leaving is hidden or goes: its owner when it can be, else the next window
// below it in the z-order that can (activation brings a window to the top, so that is the one active before it),
// else the topmost one that can.
Window* Focus_NextActive(const Window* leaving) {
    if (leaving && Focus_CanActivate(leaving->owner)) return leaving->owner;
    const auto& tops = L().desktop->children;
    auto below = std::find(tops.begin(), tops.end(), leaving);
    if (below != tops.end())
        for (auto it = std::next(below); it != tops.end(); ++it)
            if (Focus_CanActivate(*it)) return *it;
    for (Window* w : tops)
        if (w != leaving && Focus_CanActivate(w)) return w;
    return nullptr;
}

bool Focus_Inside(HWND outer, HWND inner) {
    return inner && (inner == outer || IsChild(outer, inner));
}

// Whether a visible window that the window does not own stands above it in its band: activation raises it only
// then (a window already on top hears nothing of its place).
bool Focus_CoveredInBand(const Window* w) {
    for (const Window* above : L().desktop->children) {
        if (above == w) return false;
        if (!above->Visible() || (above->exStyle & WS_EX_TOPMOST) != (w->exStyle & WS_EX_TOPMOST)) continue;
        bool owned = false;
        for (const Window* o = above->owner; o && !owned; o = o->owner) owned = o == w;
        if (!owned) return true;
    }
    return false;
}

// Brings an activated top-level window to the top of the z-order (its owned windows above it); false when a handler
// activated another window meanwhile.
bool Focus_RaiseActivated(HWND hwnd) {
    SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    return In().active == hwnd;
}

} // namespace

namespace detail {

void ActivateWindow(HWND hwnd, WORD how, bool tellBackend, bool placing) {
    InputState& s = In();
    const HWND previous = s.active;
    if (hwnd == previous) return;
    Window* target = Lookup(hwnd);
    if (hwnd && !target) return;
    s.active = hwnd;
    // The window comes to the top of the z-order before it hears of its activation: a window being placed (shown,
    // or moved without SWP_NOACTIVATE) before the window left hears of it, any other one after, and only if another
    // window stands above it.
    const bool raise = target && IsTopLevel(target) && (placing || Focus_CoveredInBand(target));
    if (raise && placing && !Focus_RaiseActivated(hwnd)) return;
    if (Window* old = Lookup(previous)) {
        Send(old, WM_NCACTIVATE, 0, reinterpret_cast<LPARAM>(hwnd));
        if ((old = Lookup(previous)))
            Send(old, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, (old->style & WS_MINIMIZE) ? 1 : 0),
                 reinterpret_cast<LPARAM>(hwnd));
    }
    if (s.active != hwnd) return; // a handler activated another window
    if (raise && !placing && Lookup(hwnd) && !Focus_RaiseActivated(hwnd)) return;
    // The program as a whole became active or inactive.
    if (!previous != !hwnd) {
        std::vector<HWND> tops;
        for (Window* w : L().desktop->children) tops.push_back(w->handle);
        for (HWND t : tops)
            if (Window* w = Lookup(t)) Send(w, WM_ACTIVATEAPP, hwnd ? 1 : 0, 0);
        if (s.active != hwnd) return;
    }
    if (Window* w = Lookup(hwnd)) {
        Send(w, WM_NCACTIVATE, 1, reinterpret_cast<LPARAM>(previous));
        if ((w = Lookup(hwnd)))
            Send(w, WM_ACTIVATE, MAKEWPARAM(how, (w->style & WS_MINIMIZE) ? 1 : 0), reinterpret_cast<LPARAM>(previous));
    }
    if (tellBackend && L().backend && s.active == hwnd) B().ActivateNativeWindow(hwnd);
    // The focus follows the activation when the window's own handling did not move it there.
    if (s.active == hwnd) {
        Window* f = Lookup(s.focus);
        if (!hwnd || !f || Focus_Handle(TopLevelOf(f)) != hwnd) Focus_SetFocusWindow(hwnd);
    }
}

void InputAfterWindowPos(HWND hwnd, UINT flags) {
    Window* w = Lookup(hwnd);
    if (!w) return;
    InputState& s = In();
    if (flags & SWP_HIDEWINDOW) {
        if (s.mode && Focus_Inside(hwnd, s.mode->window)) {
            auto mode = s.mode;
            mode->Lost();
        }
        if (hwnd == s.active) ActivateWindow(Focus_Handle(Focus_NextActive(Lookup(hwnd))), WA_ACTIVE, true);
        if (Focus_Inside(hwnd, s.focus) && (w = Lookup(hwnd))) {
            HWND parent = w->IsChildStyle() && w->parent && !IsRoot(w->parent) ? w->parent->handle : nullptr;
            if (parent || !s.active) SetFocus(parent);
        }
        return;
    }
    if (flags & SWP_NOACTIVATE) return;
    // A visible child placed without SWP_NOACTIVATE hears WM_CHILDACTIVATE (an MDI child becomes the active one).
    if (w->IsChildStyle()) {
        if (w->Visible()) Send(w, WM_CHILDACTIVATE, 0, 0);
        return;
    }
    if (Focus_CanActivate(w) && hwnd != s.active) ActivateWindow(hwnd, WA_ACTIVE, true, true);
}

void InputWindowDisabled(HWND hwnd) {
    // Only the window itself gives the focus up; a focused window inside it keeps it.
    if (In().focus == hwnd) SetFocus(nullptr);
}

void InputWindowDestroying(HWND hwnd) {
    InputState& s = In();
    CaretWindowGone(hwnd);
    if (s.mode && Focus_Inside(hwnd, s.mode->window)) {
        auto mode = s.mode;
        mode->Lost();
    }
    if (hwnd == s.active) ActivateWindow(Focus_Handle(Focus_NextActive(Lookup(hwnd))), WA_ACTIVE, true);
}

} // namespace detail

// ---- focus and activation ------------------------------------------------------------------------------------------

HWND GetFocus() {
    return In().focus;
}

void EnableWindowInputMethod(HWND hwnd, bool enable) {
    Window* w = Lookup(hwnd);
    if (!w || w->inputMethodOff == !enable) return;
    w->inputMethodOff = !enable;
    const HWND focus = In().focus;
    if (focus && (focus == hwnd || IsChild(hwnd, focus))) Focus_TellInputMethod(focus);
}

bool WindowInputMethodEnabled(HWND hwnd) {
    Window* w = Lookup(hwnd);
    if (!w) return false;
    for (; w && !IsRoot(w); w = w->parent)
        if (w->inputMethodOff) return false;
    return true;
}

HWND SetFocus(HWND hwnd) {
    InputState& s = In();
    const HWND previous = s.focus;
    if (!hwnd) return previous ? Focus_SetFocusWindow(nullptr) : nullptr;
    Window* w = Lookup(hwnd);
    if (!w) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    if (hwnd == previous) return previous;
    Window* top = TopLevelOf(w);
    if (!top || (top->exStyle & WS_EX_NOACTIVATE)) return nullptr;
    for (Window* p = w; p && !IsRoot(p); p = p->parent)
        if (p->style & (WS_MINIMIZE | WS_DISABLED)) return nullptr;
    if (top->handle != s.active) {
        ActivateWindow(top->handle, WA_ACTIVE, true);
        if (!Lookup(hwnd) || s.active != top->handle) return nullptr;
    }
    return Focus_SetFocusWindow(hwnd);
}

HWND GetActiveWindow() {
    return In().active;
}

HWND SetActiveWindow(HWND hwnd) {
    InputState& s = In();
    const HWND previous = s.active;
    if (!hwnd) {
        ActivateWindow(nullptr, WA_INACTIVE, true);
        return previous;
    }
    Window* w = Lookup(hwnd);
    Window* top = w ? TopLevelOf(w) : nullptr;
    if (!top || (top->style & WS_DISABLED)) {
        if (!w) SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    ActivateWindow(top->handle, WA_ACTIVE, true);
    return previous;
}

HWND GetForegroundWindow() {
    return In().active;
}

bool SetForegroundWindow(HWND hwnd) {
    Window* w = Lookup(hwnd);
    Window* top = w ? TopLevelOf(w) : nullptr;
    if (!top) return false;
    if (top->handle == In().active) {
        B().ActivateNativeWindow(top->handle); // already active here: the desktop still brings it forward
        return true;
    }
    SetActiveWindow(top->handle);
    return In().active == top->handle;
}

void NativeActivated(HWND hwnd) {
    Window* w = Lookup(hwnd);
    Window* top = w ? TopLevelOf(w) : nullptr;
    ActivateWindow(top ? top->handle : nullptr, WA_ACTIVE, false);
}

} // namespace wm
