// Monitors: the layer shows one screen, the backend's, so every window, point and rectangle is on that one monitor;
// its work area is the screen less the desktop's panels (SPI_GETWORKAREA). The calls keep the platform's shape so
// that code which places drop-downs and popups on "the monitor nearest" reads as it would anywhere.
#pragma once

#include "platform/wm/Types.h"

namespace wm {

using HMONITOR = struct MonitorTag*;

inline constexpr DWORD MONITOR_DEFAULTTONULL = 0;
inline constexpr DWORD MONITOR_DEFAULTTOPRIMARY = 1;
inline constexpr DWORD MONITOR_DEFAULTTONEAREST = 2;
inline constexpr DWORD MONITORINFOF_PRIMARY = 1;

struct MONITORINFO {
    DWORD cbSize = sizeof(MONITORINFO);
    TRect rcMonitor; // the monitor in screen coordinates
    TRect rcWork;    // what of it windows may use
    DWORD dwFlags = 0;
};

// The monitor a rectangle (point, window) is on; outside the screen: the nearest (or primary) one, or 0 with
// MONITOR_DEFAULTTONULL. An empty rectangle counts as its top-left point.
HMONITOR MonitorFromRect(const TRect* rect, DWORD flags);
HMONITOR MonitorFromPoint(TPoint point, DWORD flags);
HMONITOR MonitorFromWindow(HWND hwnd, DWORD flags);
// False for a monitor that is none of the layer's, or a structure whose cbSize is not MONITORINFO's.
bool GetMonitorInfo(HMONITOR monitor, MONITORINFO* info);

} // namespace wm
