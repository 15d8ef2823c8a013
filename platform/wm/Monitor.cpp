// Monitors (Monitor.h): the one screen of the backend.
#include "platform/wm/Monitor.h"

#include "platform/wm/Window.h"
#include "platform/wm/Backend.h"
#include "platform/wm/WindowRecord.h"

namespace wm {

using namespace detail;

namespace {

// The one monitor's handle: any fixed non-null value names it.
HMONITOR Monitor_Primary() {
    // Only the address matters: a static keeps one address for the whole run, so handles compare
    // equal with == and are never dereferenced.
    static int tag = 0;
    return reinterpret_cast<HMONITOR>(&tag);
}

TRect Monitor_Screen() {
    // Without a backend the screen is an empty rectangle, which holds no point and meets no
    // rectangle, so the flags alone decide.
    return L().backend ? L().backend->ScreenRect() : TRect{};
}

HMONITOR Monitor_For(bool onScreen, DWORD flags) {
    if (onScreen || flags != MONITOR_DEFAULTTONULL) return Monitor_Primary();
    return nullptr;
}

} // namespace

HMONITOR MonitorFromPoint(TPoint point, DWORD flags) {
    return Monitor_For(gdi::PtInRect(Monitor_Screen(), point), flags);
}

HMONITOR MonitorFromRect(const TRect* rect, DWORD flags) {
    if (!rect) return Monitor_For(false, flags);
    // An empty rectangle can't intersect the screen, so without this step it would count as
    // outside even when its corner is on it.
    if (gdi::IsRectEmpty(*rect)) return MonitorFromPoint({rect->Left, rect->Top}, flags);
    TRect common;
    return Monitor_For(gdi::IntersectRect(common, *rect, Monitor_Screen()), flags);
}

HMONITOR MonitorFromWindow(HWND hwnd, DWORD flags) {
    TRect r;
    // A window whose rectangle can't be had is treated like a null rectangle: off the screen.
    if (!GetWindowRect(hwnd, &r)) return Monitor_For(false, flags);
    return MonitorFromRect(&r, flags);
}

bool GetMonitorInfo(HMONITOR monitor, MONITORINFO* info) {
    if (!info || info->cbSize != sizeof(MONITORINFO) || monitor != Monitor_Primary() || !L().backend) return false;
    info->rcMonitor = L().backend->ScreenRect();
    info->rcWork = L().backend->WorkArea();
    info->dwFlags = MONITORINFOF_PRIMARY;
    return true;
}

} // namespace wm
