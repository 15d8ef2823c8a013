// The window layer's basic types, named and sized as the platform's: integer types, handles, the structures that
// travel with messages, and WNDPROC, the window procedure as a value.
//
// Handles (HWND) are opaque values looked up in a table; they are never dereferenced and never reused within a run,
// so a stale handle is recognised (IsWindow answers false, SendMessage returns 0). Rectangles and points are the
// drawing layer's TRect and TPoint (exclusive right and bottom).
//
// Not here: the numeric constants (Messages.h), the calls (Window.h, Procedures.h, Queue.h).
#pragma once

#include "platform/gdi/Types.h"

#include <cstddef>
#include <cstdint>

namespace gdi {
class GdiBrush;
}

namespace wm {

using gdi::TPoint;
using gdi::TRect;
using gdi::TSize;

using BYTE = uint8_t;
using WORD = uint16_t;
using DWORD = uint32_t;
using UINT = unsigned int;
using LONG = int32_t;
using LONG_PTR = intptr_t;
using INT_PTR = intptr_t;
using UINT_PTR = uintptr_t;
using DWORD_PTR = uintptr_t;
using WPARAM = uintptr_t;
using LPARAM = intptr_t;
using LRESULT = intptr_t;
using ATOM = uint16_t;

struct HWND__;
using HWND = HWND__*;
struct HMENU__;
using HMENU = HMENU__*; // a child window's identifier travels in this parameter too, as on the platform
struct HINSTANCE__;
using HINSTANCE = HINSTANCE__*;
struct HICON__;
using HICON = HICON__*;
using HCURSOR = HICON;
using HBRUSH = gdi::GdiBrush*; // a class background may also be (HBRUSH)(COLOR_xxx + 1), as on the platform

// The special window handles.
inline const HWND HWND_DESKTOP = nullptr;
inline const HWND HWND_TOP = nullptr;
inline const HWND HWND_BOTTOM = reinterpret_cast<HWND>(1);
inline const HWND HWND_TOPMOST = reinterpret_cast<HWND>(-1);
inline const HWND HWND_NOTOPMOST = reinterpret_cast<HWND>(-2);
inline const HWND HWND_MESSAGE = reinterpret_cast<HWND>(-3);

// ---- words in parameters --------------------------------------------------------------------------------------------

constexpr WORD LOWORD(uintptr_t v) {
    return static_cast<WORD>(v & 0xFFFF);
}
constexpr WORD HIWORD(uintptr_t v) {
    return static_cast<WORD>((v >> 16) & 0xFFFF);
}
constexpr DWORD MAKELONG(int lo, int hi) {
    return static_cast<DWORD>(static_cast<WORD>(lo)) | (static_cast<DWORD>(static_cast<WORD>(hi)) << 16);
}
constexpr WPARAM MAKEWPARAM(int lo, int hi) {
    return static_cast<WPARAM>(MAKELONG(lo, hi));
}
constexpr LPARAM MAKELPARAM(int lo, int hi) {
    return static_cast<LPARAM>(MAKELONG(lo, hi));
}
constexpr LRESULT MAKELRESULT(int lo, int hi) {
    return static_cast<LRESULT>(MAKELONG(lo, hi));
}
// Signed coordinates packed in an LPARAM (WM_MOVE, mouse messages).
constexpr int GET_X_LPARAM(LPARAM l) {
    return static_cast<int16_t>(LOWORD(static_cast<uintptr_t>(l)));
}
constexpr int GET_Y_LPARAM(LPARAM l) {
    return static_cast<int16_t>(HIWORD(static_cast<uintptr_t>(l)));
}

// ---- window procedures -------------------------------------------------------------------------------------------

using RawWndProc = LRESULT (*)(HWND, UINT, WPARAM, LPARAM);

// A window procedure: a plain function, or a procedure bound to an object (MakeObjectInstance, MakeWndProc in
// Procedures.h). It is one pointer-sized value, so it is stored through SetWindowLongPtr(GWL_WNDPROC) and read back
// with a cast, compared, and called through CallWindowProc:
//
//     WNDPROC old = (WNDPROC)SetWindowLongPtr(h, GWL_WNDPROC, (LONG_PTR)MakeObjectInstance(...));
//     ... CallWindowProc(old, h, msg, wParam, lParam);
//
// A plain function converts implicitly; every conversion of the same function gives an equal value. A procedure
// that was freed stays recognisably stale: calling it does what DefWindowProc does.
class WNDPROC {
public:
    constexpr WNDPROC() = default;
    constexpr WNDPROC(std::nullptr_t) {}
    WNDPROC(RawWndProc fn);
    constexpr explicit WNDPROC(LONG_PTR value) : value_(value) {}
    constexpr explicit operator LONG_PTR() const { return value_; }
    constexpr explicit operator bool() const { return value_ != 0; }
    friend constexpr bool operator==(WNDPROC, WNDPROC) = default;
    LRESULT operator()(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) const;

private:
    LONG_PTR value_ = 0;
};

// The framework's message record, as a method bound with MakeObjectInstance receives it.
struct TMessage {
    UINT Msg = 0;
    WPARAM WParam = 0;
    LPARAM LParam = 0;
    LRESULT Result = 0;
};

using TIMERPROC = void (*)(HWND, UINT, UINT_PTR, DWORD);

// ---- structures ----------------------------------------------------------------------------------------------------

struct MSG {
    HWND hwnd = nullptr;
    UINT message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
    DWORD time = 0;
    TPoint pt;
};

struct WNDCLASS {
    UINT style = 0;
    WNDPROC lpfnWndProc;
    int cbClsExtra = 0;
    int cbWndExtra = 0;
    HINSTANCE hInstance = nullptr;
    HICON hIcon = nullptr;
    HCURSOR hCursor = nullptr;
    HBRUSH hbrBackground = nullptr;
    const char* lpszMenuName = nullptr;
    const char* lpszClassName = nullptr;
};

// WM_NCCREATE and WM_CREATE carry a pointer to this.
struct CREATESTRUCT {
    void* lpCreateParams = nullptr;
    HINSTANCE hInstance = nullptr;
    HMENU hMenu = nullptr;
    HWND hwndParent = nullptr;
    int cy = 0;
    int cx = 0;
    int y = 0;
    int x = 0;
    LONG style = 0;
    const char* lpszName = "";
    const char* lpszClass = "";
    DWORD dwExStyle = 0;
};

// WM_WINDOWPOSCHANGING (a handler may change it) and WM_WINDOWPOSCHANGED.
struct WINDOWPOS {
    HWND hwnd = nullptr;
    HWND hwndInsertAfter = nullptr;
    int x = 0;
    int y = 0;
    int cx = 0;
    int cy = 0;
    UINT flags = 0;
};

// WM_NCCALCSIZE with wParam TRUE: rgrc[0] the new window rectangle, rgrc[1] the old one, rgrc[2] the old client
// rectangle, all in the parent's client coordinates; the handler leaves the new client rectangle in rgrc[0].
// With wParam FALSE the LPARAM points to a single TRect treated the same way.
struct NCCALCSIZE_PARAMS {
    TRect rgrc[3];
    WINDOWPOS* lppos = nullptr;
};

struct MINMAXINFO {
    TPoint ptReserved;
    TPoint ptMaxSize;
    TPoint ptMaxPosition;
    TPoint ptMinTrackSize;
    TPoint ptMaxTrackSize;
};

struct STYLESTRUCT {
    DWORD styleOld = 0;
    DWORD styleNew = 0;
};

} // namespace wm
