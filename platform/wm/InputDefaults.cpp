// DefWindowProc's handling of input: hit testing, the cursor, mouse activation, focus on activation, the capture on
// WM_CANCELMODE, the wheel and context menus passed to the parent (asked for by a right click, Shift+F10 or the
// context-menu key), presses in the non-client area (moving, sizing,
// scroll bars, caption buttons), their system commands, and Alt+F4.
#include "platform/wm/InputRecord.h"
#include "platform/wm/Queue.h"
#include "platform/wm/Window.h"

namespace wm::detail {

namespace {

Window* InputDefaults_ParentOfChild(Window* w) {
    return w->IsChildStyle() && w->parent && !IsRoot(w->parent) ? w->parent : nullptr;
}

// The cursor a hit-test code shows outside the client area.
const char* InputDefaults_CursorFor(LRESULT hit) {
    switch (hit) {
    case HTLEFT:
    case HTRIGHT: return IDC_SIZEWE;
    case HTTOP:
    case HTBOTTOM: return IDC_SIZENS;
    case HTTOPLEFT:
    case HTBOTTOMRIGHT: return IDC_SIZENWSE;
    case HTTOPRIGHT:
    case HTBOTTOMLEFT: return IDC_SIZENESW;
    default: return IDC_ARROW;
    }
}

} // namespace

bool DefInputProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    Window* w = Lookup(hwnd);
    if (!w) return false;
    *result = 0;
    switch (msg) {
    case WM_NCHITTEST: *result = DefaultHitTest(hwnd, PointOf(lParam)); return true;

    case WM_SETCURSOR: {
        if (Window* parent = InputDefaults_ParentOfChild(w)) {
            if ((*result = Send(parent, WM_SETCURSOR, wParam, lParam))) return true;
            if (!(w = Lookup(hwnd))) return true;
        }
        const auto hit = static_cast<int16_t>(LOWORD(static_cast<uintptr_t>(lParam)));
        if (hit == HTERROR) return true;
        if (hit == HTCLIENT) {
            if (!w->cls->cursor) return true;
            SetCursor(w->cls->cursor);
        } else {
            SetCursor(LoadCursor(nullptr, InputDefaults_CursorFor(hit)));
        }
        *result = 1;
        return true;
    }

    case WM_MOUSEACTIVATE:
        if (Window* parent = InputDefaults_ParentOfChild(w)) {
            if ((*result = Send(parent, WM_MOUSEACTIVATE, wParam, lParam))) return true;
            if (!(w = Lookup(hwnd))) return true;
        }
        *result = (w->exStyle & WS_EX_NOACTIVATE) ? MA_NOACTIVATE : MA_ACTIVATE;
        return true;

    case WM_ACTIVATE:
        // The window activated takes the focus itself; a window that keeps a control to give it back to does so in
        // its own handling (of this message or of WM_SETFOCUS).
        if (LOWORD(wParam) != WA_INACTIVE && IsTopLevel(w) && !(w->style & WS_MINIMIZE)) SetFocus(hwnd);
        return true;

    case WM_CANCELMODE:
        if (GetCapture() == hwnd) ReleaseCapture();
        return true;

    case WM_MOUSEWHEEL:
    case WM_MOUSEHWHEEL:
        if (Window* parent = InputDefaults_ParentOfChild(w)) *result = Send(parent, msg, wParam, lParam);
        return true;

    case WM_RBUTTONUP: {
        TPoint p = PointOf(lParam);
        ClientToScreen(hwnd, &p);
        *result = Send(w, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(hwnd), MAKELPARAM(p.X, p.Y));
        return true;
    }
    case WM_CONTEXTMENU:
        if (Window* parent = InputDefaults_ParentOfChild(w)) *result = Send(parent, WM_CONTEXTMENU, wParam, lParam);
        return true;

    case WM_NCLBUTTONDOWN:
    case WM_NCLBUTTONDBLCLK: {
        const auto hit = static_cast<LRESULT>(wParam);
        if (msg == WM_NCLBUTTONDBLCLK) {
            if (hit == HTCAPTION && (w->style & WS_MAXIMIZEBOX)) {
                *result = Send(w, WM_SYSCOMMAND, (w->style & WS_MAXIMIZE) ? SC_RESTORE : SC_MAXIMIZE, lParam);
                return true;
            }
            if (hit == HTSYSMENU) {
                *result = Send(w, WM_SYSCOMMAND, SC_CLOSE, lParam);
                return true;
            }
            if (hit != HTVSCROLL && hit != HTHSCROLL) return true; // a second click on a scroll bar is a click
        }
        if (hit == HTCAPTION)
            Send(w, WM_SYSCOMMAND, SC_MOVE + HTCAPTION, lParam);
        else if (hit >= HTLEFT && hit <= HTBOTTOMRIGHT)
            Send(w, WM_SYSCOMMAND, SC_SIZE + static_cast<WPARAM>(hit - HTLEFT) + WMSZ_LEFT, lParam);
        else if (hit == HTVSCROLL)
            Send(w, WM_SYSCOMMAND, SC_VSCROLL + HTVSCROLL, lParam);
        else if (hit == HTHSCROLL)
            Send(w, WM_SYSCOMMAND, SC_HSCROLL + HTHSCROLL, lParam);
        else if (hit == HTCLOSE || hit == HTMINBUTTON || hit == HTMAXBUTTON || hit == HTHELP)
            StartCaptionButton(hwnd, hit);
        else if (hit == HTMENU && msg == WM_NCLBUTTONDOWN)
            Send(w, WM_SYSCOMMAND, SC_MOUSEMENU + HTMENU, lParam);
        return true;
    }

    case WM_SYSCOMMAND:
        switch (wParam & 0xFFF0) {
        case SC_MOVE:
        case SC_SIZE: StartSizeMove(hwnd, wParam, PointOf(lParam)); return true;
        case SC_VSCROLL: StartScrollTracking(hwnd, SB_VERT, PointOf(lParam)); return true;
        case SC_HSCROLL: StartScrollTracking(hwnd, SB_HORZ, PointOf(lParam)); return true;
        case SC_KEYMENU:
            // The menu bar is the top-level window's: a child passes the command up.
            if (Window* parent = InputDefaults_ParentOfChild(w)) {
                *result = Send(parent, WM_SYSCOMMAND, wParam, lParam);
                return true;
            }
            return false;
        default: return false;
        }

    // The keyboard's way into the menu bar is SC_KEYMENU: F10 released (pressed without Shift, which asks for the
    // context menu) and Alt released with no other key or click since it went down go to the top-level window; Alt
    // with a character goes to the window that has the focus, whose DefWindowProc passes it up.
    case WM_SYSKEYDOWN:
        if (wParam == VK_F4 && (lParam & KF_ALTDOWN_BIT)) {
            // Posted: the window closes once the key's own handling is over.
            if (Window* top = TopLevelOf(w)) PostMessage(top->handle, WM_SYSCOMMAND, SC_CLOSE, 0);
        } else if (wParam == VK_F10 && GetKeyState(VK_SHIFT) < 0 && !(lParam & KF_ALTDOWN_BIT)) {
            *result = Send(w, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(hwnd), static_cast<LPARAM>(-1));
        }
        return true;
    // The context-menu key asks the focused window for its context menu, at no point of the screen (-1, -1).
    case WM_KEYUP:
        if (wParam == VK_APPS)
            *result = Send(w, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(hwnd), static_cast<LPARAM>(-1));
        return wParam == VK_APPS;
    case WM_SYSKEYUP: {
        const bool f10 = wParam == VK_F10 && In().f10Pressed;
        const bool alt = wParam == VK_MENU && In().altAlone;
        In().f10Pressed = false;
        if (alt) In().altAlone = false;
        if (f10 || alt)
            if (Window* top = TopLevelOf(w)) Send(top, WM_SYSCOMMAND, SC_KEYMENU, 0);
        return true;
    }
    case WM_SYSCHAR:
        if (lParam & KF_ALTDOWN_BIT) *result = Send(w, WM_SYSCOMMAND, SC_KEYMENU, static_cast<LPARAM>(wParam));
        return true;

    case WM_CTLCOLORSCROLLBAR: *result = reinterpret_cast<LRESULT>(DefaultScrollBrush()); return true;

    default: return false;
    }
}

} // namespace wm::detail
