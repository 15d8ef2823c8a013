// The default window procedure: what a window does with a message its own procedure passes on.
#include "platform/wm/Procedures.h"

#include "platform/gdi/Dc.h"

#include "platform/wm/InputRecord.h"
#include "platform/wm/PaintInternals.h"
#include "platform/wm/Queue.h"
#include "platform/wm/Window.h"
#include "platform/wm/WindowRecord.h"

#include <algorithm>
#include <cstring>

namespace wm {

using namespace detail;

// Gives the fallback answer to messages for a live window; a handle that finds no window gets 0.
// DefInputProc is offered the message first, and what it leaves goes to the switch, where an
// unlisted message also gets 0. Some cases send further messages through the window's own
// procedure: a finished position change becomes WM_MOVE and WM_SIZE, and SC_CLOSE becomes
// WM_CLOSE.
LRESULT DefWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    Window* w = Lookup(hwnd);
    if (!w) return 0;
    // The return value tells whether the message was taken, so a taken message whose answer is 0
    // still stops here.
    if (LRESULT handled = 0; DefInputProc(hwnd, msg, wParam, lParam, &handled)) return handled;
    switch (msg) {
    case WM_NCCREATE: {
        const auto* cs = reinterpret_cast<const CREATESTRUCT*>(lParam);
        if (cs && cs->lpszName) w->text = cs->lpszName;
        return 1;
    }
    case WM_NCCALCSIZE: {
        if (!lParam) return 0;
        TRect* r = wParam ? &reinterpret_cast<NCCALCSIZE_PARAMS*>(lParam)->rgrc[0] : reinterpret_cast<TRect*>(lParam);
        // Measured while r still holds the incoming rectangle, since the next line overwrites it
        // with the client area.
        w->menuBarHeight = MenuBarHeight(w, *r);
        *r = DefaultClientRect(*r, w->style, w->exStyle, w->menuBarHeight);
        return 0;
    }
    case WM_GETTEXT: return CopyWindowText(w->text, reinterpret_cast<char*>(lParam), wParam);
    case WM_GETTEXTLENGTH: return static_cast<LRESULT>(w->text.size());
    case WM_SETTEXT:
        w->text = lParam ? reinterpret_cast<const char*>(lParam) : "";
        SyncNative(w);
        // WS_CAPTION is two bits, WS_BORDER and WS_DLGFRAME, so both must be set; a merely
        // bordered window has no caption to redraw.
        if ((w->style & WS_CAPTION) == WS_CAPTION) DefNcPaint(hwnd, false); // the caption shows the new text at once
        return 1;
    case WM_WINDOWPOSCHANGING: ClampToTrackSize(hwnd, reinterpret_cast<WINDOWPOS*>(lParam)); return 0;
    case WM_WINDOWPOSCHANGED: {
        const auto* wp = reinterpret_cast<const WINDOWPOS*>(lParam);
        if (!wp) return 0;
        if (!(wp->flags & SWP_NOCLIENTMOVE))
            SendMessage(hwnd, WM_MOVE, 0, MAKELPARAM(w->rect.Left + w->client.Left, w->rect.Top + w->client.Top));
        // The WM_MOVE handler may have destroyed the window, so the old pointer can't be used for
        // the size step.
        if (!(w = Lookup(hwnd))) return 0;
        if (!(wp->flags & SWP_NOCLIENTSIZE) || (wp->flags & SWP_STATECHANGED)) {
            // Minimized is tested first: a window with both style bits reports SIZE_MINIMIZED.
            WPARAM kind = (w->style & WS_MINIMIZE)   ? SIZE_MINIMIZED
                          : (w->style & WS_MAXIMIZE) ? SIZE_MAXIMIZED
                                                     : SIZE_RESTORED;
            SendMessage(hwnd, WM_SIZE, kind, MAKELPARAM(w->client.Width(), w->client.Height()));
        }
        return 0;
    }
    case WM_PAINT: {
        PAINTSTRUCT ps;
        BeginPaint(hwnd, &ps);
        // ReleaseDC won't close a DC opened for painting, so EndPaint has to.
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_ERASEBKGND: return DefEraseBackground(hwnd, reinterpret_cast<HDC>(wParam));
    case WM_NCPAINT: DefNcPaint(hwnd, true); return 0;
    case WM_NCACTIVATE: return DefNcActivate(hwnd, wParam != 0);
    case WM_CLOSE: DestroyWindow(hwnd); return 0;
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC: {
        // The system colours: fields and lists on the window colour, everything else on the button face.
        const bool field = msg == WM_CTLCOLOREDIT || msg == WM_CTLCOLORLISTBOX;
        const int back = field ? gdi::COLOR_WINDOW : gdi::COLOR_3DFACE;
        auto dc = reinterpret_cast<HDC>(wParam);
        gdi::SetTextColor(dc, gdi::GetSysColor(gdi::COLOR_WINDOWTEXT));
        gdi::SetBkColor(dc, gdi::GetSysColor(back));
        return reinterpret_cast<LRESULT>(gdi::GetSysColorBrush(back));
    }
    case WM_SYSCOMMAND:
        // The low four bits are masked off: 0xF063 still counts as SC_CLOSE, 0xF060.
        switch (wParam & 0xFFF0) {
        // Sent rather than destroying directly, so the window's procedure can keep the window
        // open.
        case SC_CLOSE: SendMessage(hwnd, WM_CLOSE, 0, 0); break;
        case SC_MINIMIZE: ShowWindow(hwnd, SW_MINIMIZE); break;
        case SC_MAXIMIZE: ShowWindow(hwnd, SW_MAXIMIZE); break;
        case SC_RESTORE: ShowWindow(hwnd, SW_RESTORE); break;
        default: break;
        }
        return 0;
    default: return 0;
    }
}

} // namespace wm
