// The MDI client window class and the default procedures of MDI frames and children (Mdi.h).
#include "platform/wm/Mdi.h"

#include "platform/wm/Input.h"
#include "platform/wm/Procedures.h"
#include "platform/wm/Queue.h"
#include "platform/wm/Window.h"
#include "platform/wm/WindowRecord.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace wm {

namespace {

struct Mdi_ClientState {
    HWND active = nullptr;
    // The child being told it is no longer active, while it is: destroyed in its own handler of that news, it leaves
    // the activation under way to go on.
    HWND leaving = nullptr;
    // The child WM_MDICREATE is showing: it is activated afterwards, through WM_CHILDACTIVATE.
    HWND creating = nullptr;
    // While a maximised child is active the frame's title reads "<frame title> - [<child title>]"; Title is then the
    // frame's own.
    bool composed = false;
    std::string title;
};

std::unordered_map<HWND, Mdi_ClientState>& Mdi_Clients() {
    static std::unordered_map<HWND, Mdi_ClientState> clients;
    return clients;
}

Mdi_ClientState* Mdi_StateOf(HWND client) {
    auto it = Mdi_Clients().find(client);
    return it == Mdi_Clients().end() || !IsWindow(client) ? nullptr : &it->second;
}

// The MDI client a child lives in, or null.
HWND Mdi_ClientOf(HWND child) {
    HWND parent = GetParent(child);
    return parent && Mdi_StateOf(parent) ? parent : nullptr;
}

bool Mdi_IsMdiChild(HWND client, HWND h) {
    return h && IsWindow(h) && GetParent(h) == client &&
           (static_cast<DWORD>(GetWindowLongPtr(h, GWL_EXSTYLE)) & WS_EX_MDICHILD) != 0;
}

// Whether DestroyWindow has begun on the window: it takes no part in activation any more.
bool Mdi_Going(HWND h) {
    const detail::Window* w = detail::Lookup(h);
    return !w || w->destroying;
}

// The children in z-order, the top (most recently active) first; those being destroyed are left out. Visible: shown
// themselves, whether or not the frame is.
std::vector<HWND> Mdi_Children(HWND client, bool visibleOnly) {
    std::vector<HWND> list;
    for (HWND h = GetWindow(client, GW_CHILD); h; h = GetWindow(h, GW_HWNDNEXT))
        if (Mdi_IsMdiChild(client, h) && !Mdi_Going(h) &&
            (!visibleOnly || (static_cast<DWORD>(GetWindowLongPtr(h, GWL_STYLE)) & WS_VISIBLE)))
            list.push_back(h);
    return list;
}

HWND Mdi_Active(HWND client) {
    Mdi_ClientState* s = Mdi_StateOf(client);
    if (!s) return nullptr;
    if (s->active && !Mdi_IsMdiChild(client, s->active)) s->active = nullptr;
    return s->active;
}

// The frame's title follows whether the active child is maximised (and the child's title).
void Mdi_UpdateFrameTitle(HWND client) {
    Mdi_ClientState* s = Mdi_StateOf(client);
    HWND frame = GetParent(client);
    if (!s || !frame) return;
    HWND active = Mdi_Active(client);
    const bool compose = active && IsZoomed(active) && IsWindowVisible(active);
    if (!compose && !s->composed) return;
    if (compose && !s->composed) s->title = GetWindowText(frame);
    s->composed = compose;
    const std::string text = compose ? s->title + " - [" + GetWindowText(active) + "]" : s->title;
    if (GetWindowText(frame) != text) DefWindowProc(frame, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

bool Mdi_FrameActive(HWND client) {
    HWND frame = GetAncestor(client, GA_ROOT);
    return frame && GetActiveWindow() == frame;
}

void Mdi_ActivateNext(HWND client, HWND leaving);

// OldLeaving: the active child goes (hidden or destroyed) and Child takes its place.
void Mdi_Activate(HWND client, HWND child, bool oldLeaving = false) {
    Mdi_ClientState* s = Mdi_StateOf(client);
    if (!s) return;
    if (child && (!Mdi_IsMdiChild(client, child) || Mdi_Going(child))) return;
    const HWND old = Mdi_Active(client);
    if (old == child) return;
    const bool wasMaximized = old && IsZoomed(old);
    if (old) {
        const HWND wasLeaving = std::exchange(s->leaving, old);
        SendMessage(old, WM_NCACTIVATE, 0, 0);
        SendMessage(old, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(old), reinterpret_cast<LPARAM>(child));
        if ((s = Mdi_StateOf(client))) s->leaving = wasLeaving;
    }
    if (!(s = Mdi_StateOf(client))) return;
    // A handler of the news may have destroyed the child to come: the top one of those left takes its place.
    if (child && Mdi_Going(child)) {
        s->active = nullptr;
        return Mdi_ActivateNext(client, nullptr);
    }
    s->active = child;
    if (!child || !IsWindow(child)) return;
    // The maximised state passes on. Between two children the one left is restored first (without activating it),
    // then the new one maximised; a child that goes is restored after, so that a maximised child is always showing.
    if (wasMaximized && !IsZoomed(child)) {
        auto restoreOld = [old] {
            if (IsWindow(old)) ShowWindow(old, SW_SHOWNOACTIVATE), ShowWindow(old, SW_RESTORE);
        };
        if (!oldLeaving) restoreOld();
        if (IsWindow(child)) ShowWindow(child, SW_MAXIMIZE);
        if (oldLeaving) restoreOld();
        if (!IsWindow(child) || Mdi_Active(client) != child) return;
    }
    SetWindowPos(child, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    const bool frameActive = Mdi_FrameActive(client);
    SendMessage(child, WM_NCACTIVATE, frameActive ? 1 : 0, 0);
    // The focus goes through the client, whose WM_SETFOCUS hands it to the active child (an inactive frame does the
    // same once it is activated); the client had it already: it is told again.
    if (frameActive && IsWindow(child) && Mdi_Active(client) == child) {
        const HWND focus = GetFocus();
        if (focus != child && !IsChild(child, focus) && SetFocus(client) == client)
            SendMessage(client, WM_SETFOCUS, reinterpret_cast<WPARAM>(client), 0);
    }
    if (IsWindow(child) && Mdi_Active(client) == child)
        SendMessage(child, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(old), reinterpret_cast<LPARAM>(child));
    Mdi_UpdateFrameTitle(client);
}

// Activates the topmost visible child other than Leaving (none: no child is active).
void Mdi_ActivateNext(HWND client, HWND leaving) {
    for (HWND h : Mdi_Children(client, true))
        if (h != leaving) {
            Mdi_Activate(client, h, leaving != nullptr);
            return;
        }
    if (Mdi_ClientState* s = Mdi_StateOf(client)) {
        if (s->active == leaving && leaving && IsWindow(leaving)) {
            const HWND wasLeaving = std::exchange(s->leaving, leaving);
            SendMessage(leaving, WM_NCACTIVATE, 0, 0);
            SendMessage(leaving, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(leaving), 0);
            if ((s = Mdi_StateOf(client))) s->leaving = wasLeaving;
        }
        if ((s = Mdi_StateOf(client))) s->active = nullptr;
    }
    Mdi_UpdateFrameTitle(client);
}

// The child goes (hidden or destroyed): if it is the active one, the next one takes over, unless the child is being
// told it is left already (an activation is under way).
void Mdi_ChildLeaves(HWND client, HWND child) {
    Mdi_ClientState* s = Mdi_StateOf(client);
    if (s && s->active == child && s->leaving != child) Mdi_ActivateNext(client, child);
}

// The cascade's step: a caption and a sizing frame.
int Mdi_CascadeStep() {
    return gdi::GetSystemMetrics(gdi::SM_CYCAPTION) + gdi::GetSystemMetrics(gdi::SM_CYFRAME) - 1;
}

// How many steps a cascade takes before it starts again at the top-left corner.
int Mdi_CascadeSlots(const TRect& area) {
    return std::max(area.Height() / (3 * Mdi_CascadeStep()), 0) + 1;
}

TRect Mdi_ClientArea(HWND client) {
    TRect r;
    GetClientRect(client, &r);
    return r;
}

// The children an arrangement moves, top first: visible, not minimised; a maximised one restored first.
std::vector<HWND> Mdi_Arrangeable(HWND client, bool skipDisabled) {
    std::vector<HWND> list;
    for (HWND h : Mdi_Children(client, true)) {
        if (IsIconic(h) || (skipDisabled && !IsWindowEnabled(h))) continue;
        if (IsZoomed(h)) ShowWindow(h, SW_RESTORE);
        list.push_back(h);
    }
    return list;
}

void Mdi_Cascade(HWND client, UINT how) {
    std::vector<HWND> list = Mdi_Arrangeable(client, (how & MDITILE_SKIPDISABLED) != 0);
    if (list.empty()) return;
    const TRect area = Mdi_ClientArea(client);
    const int step = Mdi_CascadeStep(), slots = Mdi_CascadeSlots(area);
    const int width = std::max(area.Width() - step * (slots - 1), 1);
    const int height = std::max(area.Height() - step * (slots - 1), 1);
    // Bottom first, so the top child ends in front.
    int k = 0;
    for (auto it = list.rbegin(); it != list.rend(); ++it, ++k) {
        const int offset = step * (k % slots);
        SetWindowPos(*it, nullptr, offset, offset, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

void Mdi_Tile(HWND client, UINT how) {
    std::vector<HWND> list = Mdi_Arrangeable(client, (how & MDITILE_SKIPDISABLED) != 0);
    if (list.empty()) return;
    const TRect area = Mdi_ClientArea(client);
    const int n = static_cast<int>(list.size());
    int rows = std::max(1, static_cast<int>(std::floor(std::sqrt(static_cast<double>(n)))));
    int columns = n / rows;
    if (how & MDITILE_HORIZONTAL) std::swap(rows, columns);
    size_t next = 0;
    int placed = 0;
    for (int c = 0; c < columns && next < list.size(); ++c) {
        // The last column takes what is left.
        const int inColumn = c == columns - 1 ? n - placed : rows;
        const int x = area.Width() * c / columns, right = area.Width() * (c + 1) / columns;
        for (int r = 0; r < inColumn && next < list.size(); ++r, ++next, ++placed) {
            const int y = area.Height() * r / inColumn, bottom = area.Height() * (r + 1) / inColumn;
            SetWindowPos(list[next], nullptr, x, y, right - x, bottom - y, SWP_NOZORDER | SWP_NOACTIVATE);
        }
    }
}

void Mdi_Next(HWND client, HWND from, bool previous) {
    std::vector<HWND> list = Mdi_Children(client, true);
    if (list.size() < 2) return;
    if (!from || !Mdi_IsMdiChild(client, from)) from = Mdi_Active(client);
    auto at = std::find(list.begin(), list.end(), from);
    if (at == list.end()) at = list.begin();
    if (previous) {
        Mdi_Activate(client, list.back());
        return;
    }
    auto target = std::next(at) == list.end() ? list.begin() : std::next(at);
    const HWND leaving = *at;
    Mdi_Activate(client, *target);
    // The one left goes to the bottom, so that repeated steps visit every child.
    if (IsWindow(leaving) && leaving != Mdi_Active(client))
        SetWindowPos(leaving, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

HWND Mdi_Create(HWND client, const MDICREATESTRUCT* cs) {
    if (!cs || !cs->szClass) return nullptr;
    const TRect area = Mdi_ClientArea(client);
    const int count = static_cast<int>(Mdi_Children(client, false).size());
    int x = cs->x, y = cs->y, cx = cs->cx, cy = cs->cy;
    const int step = Mdi_CascadeStep(), slots = Mdi_CascadeSlots(area);
    if (x == CW_USEDEFAULT) x = y = step * (count % slots);
    if (cx == CW_USEDEFAULT) {
        cx = std::max(area.Width() - step * (slots - 1), 1);
        cy = std::max(area.Height() - step * (slots - 1), 1);
    }
    const DWORD style = cs->style | WS_CHILD | WS_CLIPSIBLINGS;
    const HWND previous = Mdi_Active(client);
    const bool maximizeIt = previous && IsZoomed(previous);
    HWND child = CreateWindowEx(WS_EX_MDICHILD, cs->szClass, cs->szTitle ? cs->szTitle : "", style & ~WS_VISIBLE, x, y,
                                cx, cy, client, nullptr, cs->hOwner, reinterpret_cast<void*>(cs->lParam));
    if (!child) return nullptr;
    if (style & WS_VISIBLE) {
        if (Mdi_ClientState* s = Mdi_StateOf(client)) s->creating = child;
        if (maximizeIt || (style & WS_MAXIMIZE)) {
            ShowWindow(child, SW_SHOWMAXIMIZED);
        } else {
            ShowWindow(child, (style & WS_MINIMIZE) ? SW_SHOWMINNOACTIVE : SW_SHOW);
        }
        if (Mdi_ClientState* s = Mdi_StateOf(client)) s->creating = nullptr;
        // Placed without SWP_NOACTIVATE, the child hears WM_CHILDACTIVATE, which makes it the active one.
        if (IsWindow(child)) SetWindowPos(child, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    }
    return IsWindow(child) ? child : nullptr;
}

// The next child is activated by DestroyWindow (MdiChildDestroying).
void Mdi_Destroy(HWND client, HWND child) {
    if (Mdi_IsMdiChild(client, child)) DestroyWindow(child);
}

// The maximised child, if any, takes the rectangle maximising gives it in the client's present size.
void Mdi_FitMaximizedChild(HWND client) {
    for (HWND child : Mdi_Children(client, false)) {
        if (!IsZoomed(child)) continue;
        MINMAXINFO info;
        if (!detail::AskMinMaxInfo(child, &info)) continue;
        SetWindowPos(child, nullptr, info.ptMaxPosition.X, info.ptMaxPosition.Y, info.ptMaxSize.X, info.ptMaxSize.Y,
                     SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

LRESULT Mdi_ClientProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_NCCREATE: Mdi_Clients()[hwnd] = Mdi_ClientState{}; break;
    case WM_NCDESTROY: Mdi_Clients().erase(hwnd); break;
    case WM_MDICREATE:
        return reinterpret_cast<LRESULT>(Mdi_Create(hwnd, reinterpret_cast<const MDICREATESTRUCT*>(lParam)));
    case WM_MDIDESTROY: Mdi_Destroy(hwnd, reinterpret_cast<HWND>(wParam)); return 0;
    case WM_MDIACTIVATE: Mdi_Activate(hwnd, reinterpret_cast<HWND>(wParam)); return 0;
    case WM_PARENTNOTIFY:
        // A press on a child that is not the active one (on a control inside it) places it without
        // SWP_NOACTIVATE: it hears WM_CHILDACTIVATE and becomes the active one before the press arrives.
        if (LOWORD(wParam) == WM_LBUTTONDOWN) {
            const HWND child = ChildWindowFromPoint(hwnd, {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
            if (child && child != hwnd && Mdi_IsMdiChild(hwnd, child) && !Mdi_Going(child) && child != Mdi_Active(hwnd))
                SetWindowPos(child, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
        }
        return 0;
    case WM_MDINEXT: Mdi_Next(hwnd, reinterpret_cast<HWND>(wParam), lParam != 0); return 0;
    case WM_MDIGETACTIVE: {
        HWND active = Mdi_Active(hwnd);
        if (lParam) *reinterpret_cast<bool*>(lParam) = active && IsZoomed(active);
        return reinterpret_cast<LRESULT>(active);
    }
    case WM_MDIMAXIMIZE: {
        HWND child = reinterpret_cast<HWND>(wParam);
        if (Mdi_IsMdiChild(hwnd, child)) ShowWindow(child, SW_MAXIMIZE);
        return 0;
    }
    case WM_MDIRESTORE: {
        HWND child = reinterpret_cast<HWND>(wParam);
        if (Mdi_IsMdiChild(hwnd, child)) ShowWindow(child, SW_RESTORE);
        return 0;
    }
    case WM_MDICASCADE: Mdi_Cascade(hwnd, static_cast<UINT>(wParam)); return 1;
    case WM_MDITILE: Mdi_Tile(hwnd, static_cast<UINT>(wParam)); return 1;
    case WM_MDIICONARRANGE: return 0;
    case WM_SETFOCUS:
        if (HWND active = Mdi_Active(hwnd); active && IsWindowVisible(active) && !IsIconic(active)) SetFocus(active);
        return 0;
    case WM_SIZE:
        // A maximised child keeps filling the client as the client is resized (with the frame).
        if (wParam != SIZE_MINIMIZED) Mdi_FitMaximizedChild(hwnd);
        break;
    default: break;
    }
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

bool Mdi_RegisterMdiClientClass() {
    WNDCLASS wc;
    if (GetClassInfo(nullptr, kMdiClientClass, &wc)) return true;
    wc = WNDCLASS{};
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = Mdi_ClientProc;
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<uintptr_t>(gdi::COLOR_APPWORKSPACE + 1));
    wc.lpszClassName = kMdiClientClass;
    return RegisterClass(wc) != 0;
}

} // namespace

namespace detail {
void RegisterMdiClasses() {
    Mdi_RegisterMdiClientClass();
}

// Whatever the child's own procedure does with its last messages (a hook may keep them from DefMDIChildProc), the
// active child that goes hands the activation on to the next one in the z-order, before it is hidden, as
// WM_MDIDESTROY does. A client that goes itself activates nothing.
void MdiChildDestroying(HWND hwnd) {
    const HWND client = Mdi_ClientOf(hwnd);
    if (client && !Mdi_Going(client)) Mdi_ChildLeaves(client, hwnd);
}
} // namespace detail

LRESULT DefFrameProc(HWND hwnd, HWND mdiClient, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (mdiClient && Mdi_StateOf(mdiClient)) {
        switch (msg) {
        case WM_SIZE:
            if (wParam != SIZE_MINIMIZED) MoveWindow(mdiClient, 0, 0, LOWORD(lParam), HIWORD(lParam), true);
            return 0;
        case WM_SETFOCUS:
            if (IsWindowVisible(mdiClient)) SetFocus(mdiClient);
            return 0;
        case WM_NCACTIVATE:
            if (HWND active = Mdi_Active(mdiClient)) SendMessage(active, WM_NCACTIVATE, wParam, 0);
            break;
        case WM_SETTEXT:
            if (Mdi_ClientState* s = Mdi_StateOf(mdiClient); s && s->composed) {
                s->title = lParam ? reinterpret_cast<const char*>(lParam) : "";
                s->composed = false;
                DefWindowProc(hwnd, msg, wParam, lParam);
                Mdi_UpdateFrameTitle(mdiClient);
                return 1;
            }
            break;
        case WM_SYSCOMMAND:
            if ((wParam & 0xFFF0) == SC_NEXTWINDOW || (wParam & 0xFFF0) == SC_PREVWINDOW) {
                SendMessage(mdiClient, WM_MDINEXT, 0, (wParam & 0xFFF0) == SC_PREVWINDOW ? 1 : 0);
                return 0;
            }
            break;
        default: break;
        }
    }
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

LRESULT DefMDIChildProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    const HWND client = Mdi_ClientOf(hwnd);
    if (!client) return DefWindowProc(hwnd, msg, wParam, lParam);
    switch (msg) {
    case WM_MOUSEACTIVATE:
    case WM_CHILDACTIVATE: {
        Mdi_Activate(client, hwnd);
        if (msg == WM_CHILDACTIVATE || !IsWindow(hwnd)) return 0;
        break;
    }
    case WM_SETFOCUS:
        if (Mdi_Active(client) != hwnd) Mdi_Activate(client, hwnd);
        break;
    case WM_CLOSE: SendMessage(client, WM_MDIDESTROY, reinterpret_cast<WPARAM>(hwnd), 0); return 0;
    case WM_GETMINMAXINFO:
        // Maximised, the client area fills the MDI client: the frame and the caption lie outside it.
        if (auto* info = reinterpret_cast<MINMAXINFO*>(lParam)) {
            TRect r;
            GetClientRect(client, &r);
            AdjustWindowRectEx(&r, static_cast<DWORD>(GetWindowLongPtr(hwnd, GWL_STYLE)) & ~WS_MAXIMIZE, false,
                               static_cast<DWORD>(GetWindowLongPtr(hwnd, GWL_EXSTYLE)));
            info->ptMaxPosition = {r.Left, r.Top};
            info->ptMaxSize = {r.Width(), r.Height()};
            info->ptMaxTrackSize.X = std::max(info->ptMaxTrackSize.X, r.Width());
            info->ptMaxTrackSize.Y = std::max(info->ptMaxTrackSize.Y, r.Height());
        }
        return 0;
    case WM_SYSCOMMAND:
        switch (wParam & 0xFFF0) {
        case SC_NEXTWINDOW:
        case SC_PREVWINDOW:
            SendMessage(client, WM_MDINEXT, reinterpret_cast<WPARAM>(hwnd), (wParam & 0xFFF0) == SC_PREVWINDOW);
            return 0;
        default: break;
        }
        break;
    case WM_WINDOWPOSCHANGED: {
        const auto* wp = reinterpret_cast<const WINDOWPOS*>(lParam);
        const LRESULT result = DefWindowProc(hwnd, msg, wParam, lParam);
        const Mdi_ClientState* state = Mdi_StateOf(client);
        if (wp && (wp->flags & SWP_SHOWWINDOW) && Mdi_Active(client) != hwnd && (!state || state->creating != hwnd))
            Mdi_Activate(client, hwnd);
        else if (wp && (wp->flags & SWP_HIDEWINDOW))
            Mdi_ChildLeaves(client, hwnd);
        if (IsWindow(hwnd) && Mdi_Active(client) == hwnd) Mdi_UpdateFrameTitle(client);
        return result;
    }
    case WM_SETTEXT: {
        const LRESULT result = DefWindowProc(hwnd, msg, wParam, lParam);
        if (Mdi_Active(client) == hwnd) Mdi_UpdateFrameTitle(client);
        return result;
    }
    default: break;
    }
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

} // namespace wm
