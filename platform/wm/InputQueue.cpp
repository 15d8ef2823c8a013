// The input queue: mouse and key input as it arrives, made into messages when the loop takes it (hit testing,
// WM_MOUSEACTIVATE and activation, WM_SETCURSOR, double clicks, the key state), the capture, the modes that hold it,
// and mouse tracking (WM_MOUSELEAVE, WM_MOUSEHOVER).
#include "platform/wm/Input.h"

#include "platform/wm/InputRecord.h"
#include "platform/wm/Queue.h"
#include "platform/wm/Window.h"

#include <algorithm>
#include <cstdlib>

namespace wm {

using namespace detail;

namespace {

// Mouse messages from the client ones: the non-client message is 0x160 below.
constexpr UINT Input_NonClientOffset = WM_MOUSEMOVE - WM_NCMOUSEMOVE;

UINT Input_ClientMessage(MouseAction a) {
    switch (a) {
    case MouseAction::Move: return WM_MOUSEMOVE;
    case MouseAction::LeftDown: return WM_LBUTTONDOWN;
    case MouseAction::LeftUp: return WM_LBUTTONUP;
    case MouseAction::RightDown: return WM_RBUTTONDOWN;
    case MouseAction::RightUp: return WM_RBUTTONUP;
    case MouseAction::MiddleDown: return WM_MBUTTONDOWN;
    case MouseAction::MiddleUp: return WM_MBUTTONUP;
    case MouseAction::Wheel: return WM_MOUSEWHEEL;
    }
    return WM_MOUSEMOVE;
}

bool Input_IsPress(MouseAction a) {
    return a == MouseAction::LeftDown || a == MouseAction::RightDown || a == MouseAction::MiddleDown;
}

// The button a press or release concerns (0 for moves and the wheel), and whether it goes down.
BYTE Input_ButtonOf(MouseAction a, bool* down) {
    *down = Input_IsPress(a);
    switch (a) {
    case MouseAction::LeftDown:
    case MouseAction::LeftUp: return VK_LBUTTON;
    case MouseAction::RightDown:
    case MouseAction::RightUp: return VK_RBUTTON;
    case MouseAction::MiddleDown:
    case MouseAction::MiddleUp: return VK_MBUTTON;
    default: return 0;
    }
}

bool Input_IsDown(const BYTE* keys, int vk) {
    return (keys[vk] & 0x80) != 0;
}

// A key or button going down or up in a key-state table; lock keys toggle on each press.
void Input_ApplyKey(BYTE* keys, BYTE vk, bool down) {
    if (!vk) return;
    if (down && !(keys[vk] & 0x80) && (vk == VK_CAPITAL || vk == VK_NUMLOCK || vk == VK_SCROLL)) keys[vk] ^= 0x01;
    keys[vk] = static_cast<BYTE>(down ? (keys[vk] | 0x80) : (keys[vk] & ~0x80));
    // The left and right keys also move the key both stand for.
    BYTE generic = 0;
    if (vk == VK_LSHIFT || vk == VK_RSHIFT) generic = VK_SHIFT;
    if (vk == VK_LCONTROL || vk == VK_RCONTROL) generic = VK_CONTROL;
    if (vk == VK_LMENU || vk == VK_RMENU) generic = VK_MENU;
    if (generic) keys[generic] = static_cast<BYTE>(down ? (keys[generic] | 0x80) : (keys[generic] & ~0x80));
}

void Input_ApplyEvent(BYTE* keys, const InputEvent& e) {
    if (e.mouse) {
        bool down = false;
        const BYTE button = Input_ButtonOf(e.action, &down);
        Input_ApplyKey(keys, button, down);
    } else {
        Input_ApplyKey(keys, e.vk, e.down);
    }
}

WPARAM Input_KeyFlags(const BYTE* keys) {
    WPARAM f = 0;
    if (Input_IsDown(keys, VK_LBUTTON)) f |= MK_LBUTTON;
    if (Input_IsDown(keys, VK_RBUTTON)) f |= MK_RBUTTON;
    if (Input_IsDown(keys, VK_MBUTTON)) f |= MK_MBUTTON;
    if (Input_IsDown(keys, VK_SHIFT)) f |= MK_SHIFT;
    if (Input_IsDown(keys, VK_CONTROL)) f |= MK_CONTROL;
    return f;
}

TPoint Input_ToClient(const Window* w, TPoint screen) {
    TPoint o = ClientOrigin(w);
    return {screen.X - o.X, screen.Y - o.Y};
}

InputEvent& Input_Push(InputEvent e) {
    InputState& s = In();
    e.id = s.nextEventId++;
    e.time = GetTickCount();
    s.queue.push_back(std::move(e));
    return s.queue.back();
}

bool Input_WindowMatches(HWND hwnd, HWND filter) {
    if (!filter) return true;
    if (filter == reinterpret_cast<HWND>(-1)) return false; // the loop's own messages only
    return hwnd == filter || IsChild(filter, hwnd);
}

bool Input_InRange(UINT msg, UINT min, UINT max) {
    if (min == 0 && max == 0) return true;
    if (min <= max) return msg >= min && msg <= max;
    return msg >= min || msg <= max;
}

// ---- mouse tracking ----------------------------------------------------------------------------------------------

void Input_StopHover() {
    InputState& s = In();
    if (s.hoverTimer) KillTimer(nullptr, s.hoverTimer);
    s.hoverTimer = 0;
}

void Input_HoverElapsed(HWND, UINT, UINT_PTR, DWORD) {
    InputState& s = In();
    Input_StopHover();
    Window* w = Lookup(s.trackWindow);
    if (!w || !(s.trackFlags & TME_HOVER)) return;
    s.trackFlags &= ~TME_HOVER;
    TPoint pos = L().cursorPos;
    if (s.trackFlags & TME_NONCLIENT) {
        PostMessage(w->handle, WM_NCMOUSEHOVER, static_cast<WPARAM>(DefaultHitTest(w->handle, pos)),
                    MAKELPARAM(pos.X, pos.Y));
    } else {
        TPoint c = Input_ToClient(w, pos);
        PostMessage(w->handle, WM_MOUSEHOVER, MouseKeyFlags(), MAKELPARAM(c.X, c.Y));
    }
    if (!s.trackFlags) s.trackWindow = nullptr;
}

void Input_StartHover(TPoint at) {
    InputState& s = In();
    Input_StopHover();
    s.hoverAnchor = at;
    s.hoverTimer = SetTimer(nullptr, 0, s.hoverTime, Input_HoverElapsed);
}

// The pointer is now over Hwnd (in its client area or not): a tracked window it left hears of it.
void Input_UpdateTracking(HWND hwnd, bool inClient, TPoint screen) {
    InputState& s = In();
    if (!s.trackWindow) return;
    const bool nonClient = (s.trackFlags & TME_NONCLIENT) != 0;
    const bool inside = hwnd == s.trackWindow && (nonClient || inClient);
    if (!inside) {
        HWND left = s.trackWindow;
        const bool wantsLeave = (s.trackFlags & TME_LEAVE) != 0;
        s.trackWindow = nullptr;
        s.trackFlags = 0;
        Input_StopHover();
        if (wantsLeave) PostMessage(left, nonClient ? WM_NCMOUSELEAVE : WM_MOUSELEAVE, 0, 0);
        return;
    }
    if ((s.trackFlags & TME_HOVER) &&
        (std::abs(screen.X - s.hoverAnchor.X) > 2 || std::abs(screen.Y - s.hoverAnchor.Y) > 2))
        Input_StartHover(screen);
}

// ---- making messages -----------------------------------------------------------------------------------------------

// A press over a child tells its ancestors up to the top-level window (WM_PARENTNOTIFY with the press message and
// the point in each one's client coordinates), up to a window that asks not to (WS_EX_NOPARENTNOTIFY).
void Input_NotifyParentsOfPress(HWND target, UINT press, TPoint screen) {
    HWND h = target;
    for (Window* w = Lookup(h); w && w->IsChildStyle() && !(w->exStyle & WS_EX_NOPARENTNOTIFY); w = Lookup(h)) {
        Window* parent = w->parent;
        if (!parent || IsRoot(parent)) return;
        h = parent->handle;
        const TPoint p = Input_ToClient(parent, screen);
        Send(parent, WM_PARENTNOTIFY, MAKEWPARAM(press, 0), MAKELPARAM(p.X, p.Y));
    }
}

// What making a mouse event into a message came to.
enum class Input_Cooked { Made, Dropped, NotYet };

// The message a mouse event becomes; Dropped when it goes nowhere (no window, a refused click, a mode took it).
// Without Remove (a look at the message that leaves it waiting) only the hit test is asked: no activation, no
// WM_SETCURSOR, no notification; the event is made again when it is taken.
Input_Cooked Input_CookMouse(InputEvent& e, bool remove) {
    InputState& s = In();
    const UINT clientMsg = Input_ClientMessage(e.action);
    if (s.mode) {
        if (!remove) return Input_Cooked::NotYet;
        auto mode = s.mode;
        mode->Mouse(e.action, e.pt);
        return Input_Cooked::Dropped;
    }
    if (Input_IsPress(e.action) && remove) s.altAlone = s.f10Pressed = false;
    BYTE after[256];
    std::copy(std::begin(s.syncKeys), std::end(s.syncKeys), after);
    Input_ApplyEvent(after, e);

    if (e.action == MouseAction::Wheel) {
        // The window under the pointer (the one holding the capture, while one does: an open list turns wherever the
        // pointer is), whose DefWindowProc hands a turn it does not use up to its parent. A disabled child window (a
        // greyed control) is passed over, so its parent gets the turn; a disabled top-level window (the owner of a
        // modal dialog) gets nothing, as for a click.
        HWND target = s.capture;
        if (!Lookup(target)) {
            LRESULT hit = HTNOWHERE;
            target = FindMouseTarget(e.pt, &hit, true);
            if (hit == HTERROR) return Input_Cooked::Dropped;
        }
        if (!Lookup(target)) return Input_Cooked::Dropped;
        e.msg = MSG{target,
                    WM_MOUSEWHEEL,
                    MAKEWPARAM(static_cast<int>(Input_KeyFlags(after)), e.wheel),
                    MAKELPARAM(e.pt.X, e.pt.Y),
                    e.time,
                    e.pt};
        return Input_Cooked::Made;
    }

    HWND target = nullptr;
    LRESULT hit = HTNOWHERE;
    const bool captured = Lookup(s.capture) != nullptr;
    if (captured) {
        target = s.capture;
        hit = HTCLIENT;
        if (remove) {
            bool inClient = false;
            HWND under = WindowUnder(e.pt, &inClient);
            Input_UpdateTracking(under, inClient, e.pt);
        }
    } else {
        target = FindMouseTarget(e.pt, &hit);
        if (remove) Input_UpdateTracking(target, hit == HTCLIENT, e.pt);
        if (!target) return Input_Cooked::Dropped;
    }
    if (hit == HTERROR) {
        if (Window* w = Lookup(target))
            Send(w, WM_SETCURSOR, reinterpret_cast<WPARAM>(target),
                 MAKELPARAM(static_cast<int>(HTERROR), static_cast<int>(clientMsg)));
        return Input_Cooked::Dropped;
    }
    if (!captured && Input_IsPress(e.action) && remove) {
        Input_NotifyParentsOfPress(target, clientMsg, e.pt);
        Window* w = Lookup(target);
        Window* top = w ? TopLevelOf(w) : nullptr;
        if (!w || !top) return Input_Cooked::Dropped;
        // The active window's own area needs no activation; an answer of 0 counts as MA_ACTIVATE.
        if (target != s.active) {
            LRESULT answer = Send(w, WM_MOUSEACTIVATE, reinterpret_cast<WPARAM>(top->handle),
                                  MAKELPARAM(static_cast<int>(hit), static_cast<int>(clientMsg)));
            if ((answer == 0 || answer == MA_ACTIVATE || answer == MA_ACTIVATEANDEAT) && Lookup(top->handle) &&
                top->handle != s.active)
                ActivateWindow(top->handle, WA_CLICKACTIVE, true);
            if (answer == MA_ACTIVATEANDEAT || answer == MA_NOACTIVATEANDEAT) return Input_Cooked::Dropped;
        }
    }
    Window* w = Lookup(target);
    if (!w) return Input_Cooked::Dropped;
    if (!captured && remove) {
        Send(w, WM_SETCURSOR, reinterpret_cast<WPARAM>(target),
             MAKELPARAM(static_cast<int>(hit), static_cast<int>(clientMsg)));
        if (!(w = Lookup(target))) return Input_Cooked::Dropped;
    }

    const bool client = hit == HTCLIENT;
    UINT msg = client ? clientMsg : clientMsg - Input_NonClientOffset;
    if (Input_IsPress(e.action)) {
        const bool wantsDouble = !client || (w->cls->style & CS_DBLCLKS);
        const int dx = gdi::GetSystemMetrics(gdi::SM_CXDOUBLECLK) / 2,
                  dy = gdi::GetSystemMetrics(gdi::SM_CYDOUBLECLK) / 2;
        // A second press within (less than) the double-click time and near the first is a double click.
        const bool isDouble = wantsDouble && s.clickValid && s.clickWindow == target && s.clickMessage == msg &&
                              e.time - s.clickTime < s.doubleClickTime && std::abs(e.pt.X - s.clickPoint.X) <= dx &&
                              std::abs(e.pt.Y - s.clickPoint.Y) <= dy;
        if (remove) {
            s.clickValid = !isDouble;
            if (!isDouble) {
                s.clickWindow = target;
                s.clickMessage = msg;
                s.clickTime = e.time;
                s.clickPoint = e.pt;
            }
        }
        if (isDouble) msg += 2; // the ..DBLCLK message follows ..DOWN by two
    }
    WPARAM wParam = client ? Input_KeyFlags(after) : static_cast<WPARAM>(hit);
    TPoint p = client ? Input_ToClient(w, e.pt) : e.pt;
    e.msg = MSG{target, msg, wParam, MAKELPARAM(p.X, p.Y), e.time, e.pt};
    return Input_Cooked::Made;
}

// The message a key becomes; false when it goes nowhere.
bool Input_CookKey(InputEvent& e) {
    InputState& s = In();
    if (s.mode) {
        auto mode = s.mode;
        if (mode->Key(e.vk, e.down)) return false;
    }
    HWND target = Lookup(s.focus) ? s.focus : s.active;
    if (!Lookup(target)) return false;
    BYTE vk = e.vk;
    if (vk == VK_LSHIFT || vk == VK_RSHIFT) vk = VK_SHIFT;
    if (vk == VK_LCONTROL || vk == VK_RCONTROL) vk = VK_CONTROL;
    if (vk == VK_LMENU || vk == VK_RMENU) vk = VK_MENU;
    if (e.down) {
        s.altAlone = vk == VK_MENU && !Input_IsDown(s.syncKeys, VK_CONTROL) &&
                     (s.altAlone || !Input_IsDown(s.syncKeys, VK_MENU));
        // F10 on its own (without Shift, which asks for the context menu) enters the menu bar when released,
        // whether or not the focused window let its key-down reach DefWindowProc.
        s.f10Pressed = vk == VK_F10 && !Input_IsDown(s.syncKeys, VK_SHIFT) && !Input_IsDown(s.syncKeys, VK_CONTROL) &&
                       !Input_IsDown(s.syncKeys, VK_MENU) && (s.f10Pressed || !Input_IsDown(s.syncKeys, VK_F10));
    }
    BYTE after[256];
    std::copy(std::begin(s.syncKeys), std::end(s.syncKeys), after);
    Input_ApplyEvent(after, e);
    const bool alt = Input_IsDown(after, VK_MENU) || vk == VK_MENU, ctrl = Input_IsDown(after, VK_CONTROL);
    // Alt released after another key (or a click) while it was down comes as a plain key.
    const bool altAfterOthers = vk == VK_MENU && !e.down && !s.altAlone;
    const bool sys = ((alt && !ctrl) && !altAfterOthers) || vk == VK_F10 || !Lookup(s.focus);
    UINT msg = e.down ? (sys ? WM_SYSKEYDOWN : WM_KEYDOWN) : (sys ? WM_SYSKEYUP : WM_KEYUP);
    LPARAM l = 1 | (static_cast<LPARAM>(e.scan) << 16);
    if (e.extended || e.vk == VK_RCONTROL || e.vk == VK_RMENU) l |= KF_EXTENDED_BIT;
    // The context bit says Alt is held, also with Ctrl (a Ctrl+Alt key comes as WM_KEYDOWN, not as a system key).
    if (alt) l |= KF_ALTDOWN_BIT;
    if (Input_IsDown(s.syncKeys, e.vk)) l |= KF_REPEAT_BIT;
    if (!e.down) l |= KF_UP_BIT;
    e.msg = MSG{target, msg, vk, l, e.time, L().cursorPos};
    return true;
}

} // namespace

namespace detail {

InputState& In() {
    static InputState state;
    return state;
}

WPARAM MouseKeyFlags() {
    return Input_KeyFlags(In().syncKeys);
}

void ResetInput() {
    InputState& s = In();
    ResetCaret();
    // Serials go on counting, so that none given before a shutdown comes back after it.
    const uint64_t next = s.nextEventId;
    s = InputState{};
    s.nextEventId = next;
}

bool PeekInput(MSG* msg, HWND filter, UINT min, UINT max, bool remove) {
    InputState& s = In();
    while (!s.queue.empty()) {
        InputEvent& head = s.queue.front();
        if (head.stage == InputEvent::Stage::Cooking) return false; // being made into a message further up
        if (head.stage == InputEvent::Stage::Raw) {
            // Nothing is made of input a filter cannot take.
            if (head.mouse) {
                const UINT c = Input_ClientMessage(head.action);
                if (!Input_InRange(c, min, max) && !Input_InRange(c - Input_NonClientOffset, min, max)) return false;
            } else if (!Input_InRange(WM_KEYDOWN, min, max) && !Input_InRange(WM_SYSKEYUP, min, max) &&
                       !Input_InRange(WM_KEYUP, min, max) && !Input_InRange(WM_SYSKEYDOWN, min, max)) {
                return false;
            }
            const uint64_t id = head.id;
            head.stage = InputEvent::Stage::Cooking;
            Input_Cooked made = Input_Cooked::Dropped;
            try {
                made = head.mouse ? Input_CookMouse(head, remove)
                                  : (Input_CookKey(head) ? Input_Cooked::Made : Input_Cooked::Dropped);
            } catch (...) {
                if (!s.queue.empty() && s.queue.front().id == id) {
                    Input_ApplyEvent(s.syncKeys, s.queue.front());
                    s.queue.pop_front();
                }
                throw;
            }
            if (s.queue.empty() || s.queue.front().id != id) continue;
            InputEvent& cooked = s.queue.front();
            if (made == Input_Cooked::NotYet) {
                cooked.stage = InputEvent::Stage::Raw;
                return false;
            }
            if (made == Input_Cooked::Dropped) {
                Input_ApplyEvent(s.syncKeys, cooked);
                s.queue.pop_front();
                continue;
            }
            // A mouse message looked at without being taken is made again (with its side effects) when it is.
            cooked.stage = cooked.mouse && !remove ? InputEvent::Stage::Raw : InputEvent::Stage::Cooked;
        }
        InputEvent& e = s.queue.front();
        if (!Input_InRange(e.msg.message, min, max) || !Input_WindowMatches(e.msg.hwnd, filter)) return false;
        if (msg) *msg = e.msg;
        if (remove) {
            Input_ApplyEvent(s.syncKeys, e);
            if (!e.mouse && e.down) s.keyText[e.vk] = e.text;
            L().cursorPos = e.msg.pt;
            s.lastTakenId = e.id;
            s.queue.pop_front();
        }
        return true;
    }
    return false;
}

void StartMode(std::shared_ptr<InputMode> mode) {
    InputState& s = In();
    if (s.mode) {
        auto old = s.mode;
        old->Lost();
    }
    SetCapture(mode->window);
    s.mode = std::move(mode);
}

void EndMode(const InputMode* mode) {
    InputState& s = In();
    if (!s.mode || s.mode.get() != mode) return;
    auto keep = s.mode; // the mode may be running
    s.mode.reset();
    if (s.capture == keep->window) ReleaseCapture();
}

void PointerSceneChanged() {
    InputState& s = In();
    if (!s.trackWindow || s.pointerAway || Lookup(s.capture) || !L().backend) return;
    bool inClient = false;
    const HWND under = WindowUnder(L().cursorPos, &inClient);
    if (under == s.trackWindow && (inClient || (s.trackFlags & TME_NONCLIENT))) return;
    MouseInput(MouseAction::Move, L().cursorPos);
}

void InputWindowGone(Window* w) {
    InputState& s = In();
    const HWND h = w->handle;
    if (s.mode && s.mode->window == h) s.mode.reset();
    if (s.focus == h) s.focus = nullptr;
    if (s.active == h) s.active = nullptr;
    if (s.capture == h) {
        s.capture = nullptr;
        if (L().backend) B().GrabPointer(false);
    }
    if (s.trackWindow == h) {
        s.trackWindow = nullptr;
        s.trackFlags = 0;
        Input_StopHover();
    }
    if (s.clickWindow == h) s.clickValid = false;
    CaretWindowGone(h);
}

} // namespace detail

// ---- input from the backend -----------------------------------------------------------------------------------------

void MouseInput(MouseAction action, TPoint screen, int wheelDelta) {
    InputState& s = In();
    B();
    s.pointerAway = false;
    L().cursorPos = screen;
    if (action == MouseAction::Move && !s.queue.empty()) {
        InputEvent& last = s.queue.back();
        if (last.mouse && last.action == MouseAction::Move && last.stage == InputEvent::Stage::Raw) {
            last.pt = screen; // moves that wait are one move
            last.time = GetTickCount();
            return;
        }
    }
    InputEvent e;
    e.mouse = true;
    e.action = action;
    e.pt = screen;
    e.wheel = wheelDelta;
    Input_ApplyEvent(s.asyncKeys, e);
    Input_Push(std::move(e));
}

void PointerLeft() {
    InputState& s = In();
    B();
    s.pointerAway = true;
    Input_UpdateTracking(nullptr, false, L().cursorPos);
}

void KeyInput(BYTE vk, bool down, const std::string& text, bool extended) {
    B();
    if (!vk) return;
    InputEvent e;
    e.mouse = false;
    e.vk = vk;
    e.down = down;
    e.text = text;
    e.extended = extended;
    Input_ApplyEvent(In().asyncKeys, e);
    Input_Push(std::move(e));
}

void keybd_event(BYTE vk, BYTE scan, DWORD flags, ULONG_PTR) {
    if (!vk) return;
    InputEvent e;
    e.mouse = false;
    e.vk = vk;
    e.scan = scan;
    e.down = !(flags & KEYEVENTF_KEYUP);
    e.extended = (flags & KEYEVENTF_EXTENDEDKEY) != 0;
    B();
    Input_ApplyEvent(In().asyncKeys, e);
    Input_Push(std::move(e));
}

int PendingInput() {
    return static_cast<int>(In().queue.size());
}

uint64_t NextInputSerial() {
    return In().nextEventId;
}

uint64_t GetMessageInputSerial() {
    return In().lastTakenId;
}

// ---- capture -------------------------------------------------------------------------------------------------------

HWND SetCapture(HWND hwnd) {
    InputState& s = In();
    const HWND previous = s.capture;
    if (hwnd && !Lookup(hwnd)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return previous;
    }
    if (!hwnd) {
        ReleaseCapture();
        return previous;
    }
    if (previous == hwnd) return previous;
    s.capture = hwnd;
    B().GrabPointer(true);
    // A mode whose window loses the capture ends.
    if (s.mode && s.mode->window != hwnd) {
        auto mode = s.mode;
        s.mode.reset();
        mode->Lost();
    }
    if (Window* old = Lookup(previous)) Send(old, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(hwnd));
    return previous;
}

bool ReleaseCapture() {
    InputState& s = In();
    const HWND previous = s.capture;
    if (!previous) return true;
    s.capture = nullptr;
    if (L().backend) B().GrabPointer(false);
    if (s.mode && s.mode->window == previous) {
        auto mode = s.mode;
        s.mode.reset();
        mode->Lost();
    }
    if (Window* old = Lookup(previous)) Send(old, WM_CAPTURECHANGED, 0, 0);
    // A mouse move at the pointer's place follows, so that the window under it (hot tracking) catches up with
    // what the capture kept from it.
    if (L().backend) MouseInput(MouseAction::Move, L().cursorPos, 0);
    return true;
}

HWND GetCapture() {
    return In().capture;
}

// ---- tracking -------------------------------------------------------------------------------------------------------

bool TrackMouseEvent(TRACKMOUSEEVENT* track) {
    InputState& s = In();
    if (!track || track->cbSize != sizeof(TRACKMOUSEEVENT)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    if (track->dwFlags & TME_QUERY) {
        track->dwFlags = s.trackWindow ? s.trackFlags : 0;
        track->hwndTrack = s.trackWindow;
        track->dwHoverTime = s.hoverTime;
        return true;
    }
    Window* w = Lookup(track->hwndTrack);
    if (!w) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return false;
    }
    const DWORD kinds = track->dwFlags & (TME_HOVER | TME_LEAVE);
    if (track->dwFlags & TME_CANCEL) {
        if (s.trackWindow == track->hwndTrack) {
            s.trackFlags &= ~kinds;
            if (!(s.trackFlags & TME_HOVER)) Input_StopHover();
            if (!(s.trackFlags & (TME_HOVER | TME_LEAVE))) s.trackWindow = nullptr, s.trackFlags = 0;
        }
        return true;
    }
    const bool nonClient = (track->dwFlags & TME_NONCLIENT) != 0;
    bool inClient = false;
    const TPoint pos = L().cursorPos;
    const bool over = WindowUnder(pos, &inClient) == track->hwndTrack && (nonClient || inClient);
    if (!over) {
        // The pointer is not there: the leave comes at once.
        if (track->dwFlags & TME_LEAVE)
            PostMessage(track->hwndTrack, nonClient ? WM_NCMOUSELEAVE : WM_MOUSELEAVE, 0, 0);
        return true;
    }
    if (s.trackWindow != track->hwndTrack) {
        if (s.trackWindow) Input_StopHover();
        s.trackWindow = track->hwndTrack;
        s.trackFlags = 0;
    }
    s.trackFlags = (s.trackFlags & ~TME_NONCLIENT) | kinds | (nonClient ? TME_NONCLIENT : 0);
    if (track->dwFlags & TME_HOVER) {
        s.hoverTime = track->dwHoverTime == HOVER_DEFAULT || track->dwHoverTime == 0 ? 400 : track->dwHoverTime;
        Input_StartHover(pos);
    }
    return true;
}

} // namespace wm
