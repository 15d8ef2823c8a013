// TEMPORARY: the window-layer calls the control classes use that the painting and input parts of the window layer
// provide. Stand-ins until those parts land; removed then.
#pragma once

#include "platform/gdi/Dc.h"
#include "platform/wm/Types.h"

namespace wm {

inline constexpr WPARAM MK_LBUTTON = 0x0001;
inline constexpr WPARAM MK_RBUTTON = 0x0002;
inline constexpr WPARAM MK_SHIFT = 0x0004;
inline constexpr WPARAM MK_CONTROL = 0x0008;
inline constexpr WPARAM MK_MBUTTON = 0x0010;
inline constexpr int VK_SHIFT = 0x10;
inline constexpr int VK_CONTROL = 0x11;
inline constexpr int VK_MENU = 0x12;

HWND SetFocus(HWND hwnd);
HWND GetFocus();
HWND SetCapture(HWND hwnd);
HWND GetCapture();
bool ReleaseCapture();
short GetKeyState(int key);
bool GetCursorPos(TPoint* point);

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
