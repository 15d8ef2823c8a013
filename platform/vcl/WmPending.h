// TEMPORARY: the window-layer calls the control classes use that the painting part of the window layer provides.
// Stand-ins until that part lands; removed then.
#pragma once

#include "platform/gdi/Dc.h"
#include "platform/wm/Types.h"

namespace wm {

struct PAINTSTRUCT {
    gdi::HDC hdc = nullptr;
    bool fErase = false;
    TRect rcPaint;
};
gdi::HDC BeginPaint(HWND hwnd, PAINTSTRUCT* ps);
bool EndPaint(HWND hwnd, const PAINTSTRUCT* ps);
gdi::HDC GetDC(HWND hwnd);
int ReleaseDC(HWND hwnd, gdi::HDC dc);
bool UpdateWindow(HWND hwnd);

} // namespace wm
