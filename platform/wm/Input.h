// Mouse and keyboard: where input goes (hit testing through WM_NCHITTEST, capture, the keyboard focus), the messages
// it becomes, activation of top-level windows, key state, cursors and mouse tracking.
//
// Input arrives from the backend (MouseInput, KeyInput) or from keybd_event, waits in the input queue and becomes a
// message when the loop takes it: posted messages come first, input next, then WM_QUIT, WM_PAINT and WM_TIMER. As
// input is taken the layer finds its window and sends what the platform sends on the way:
//   mouse     WM_NCHITTEST down the window tree (HTTRANSPARENT passes to the window beneath, a disabled window
//             answers nothing: the click is refused), then for a button press WM_MOUSEACTIVATE and activation,
//             then WM_SETCURSOR; the message is a client one (WM_LBUTTONDOWN ..., client coordinates, MK_ flags)
//             inside the client area and a non-client one (WM_NCLBUTTONDOWN ..., screen coordinates, the hit-test
//             code) elsewhere. A window with the capture gets every mouse message as a client message, wherever
//             the pointer is. Double clicks: a second press of the same button on the same window within the
//             double-click time and rectangle (CS_DBLCLKS for the client area). The wheel (WM_MOUSEWHEEL,
//             screen coordinates) goes to the window under the pointer as the hit test finds it, passing over a
//             disabled child window, or to the window with the capture; DefWindowProc hands it on to the parent.
//   keys      WM_KEYDOWN/WM_KEYUP to the focus; WM_SYSKEYDOWN/WM_SYSKEYUP while Alt is held without Ctrl, for F10,
//             and to the active window when nothing has the focus. TranslateMessage posts WM_CHAR/WM_SYSCHAR.
// GetKeyState answers for the message being handled (what the loop has taken so far); GetAsyncKeyState for the
// input that has arrived.
//
// Activation order (SetActiveWindow, clicks, showing a top-level window):
//   old: WM_NCACTIVATE(FALSE), WM_ACTIVATE(WA_INACTIVE); [all top-level windows: WM_ACTIVATEAPP when the
//   program had no active window]; new: WM_NCACTIVATE(TRUE), WM_ACTIVATE(WA_ACTIVE or WA_CLICKACTIVE) whose
//   default handling gives the window (or the child that last had it) the focus: WM_KILLFOCUS to the old focus,
//   then WM_SETFOCUS to the new one.
//
// The platform's modal loops (dragging a scroll bar, moving and sizing) are modes of the layer here: they hold the
// capture and run on the input and timers the ordinary message loop hands them; DefWindowProc starts them and returns.
#pragma once

#include "platform/wm/InputCodes.h"
#include "platform/wm/Types.h"

#include <cstdint>
#include <vector>

#include <string>

namespace wm {

// ---- what backends (and the test injector) call --------------------------------------------------------------------

enum class MouseAction { Move, LeftDown, LeftUp, RightDown, RightUp, MiddleDown, MiddleUp, Wheel };
// The pointer at a screen point; Wheel takes the rotation in WHEEL_DELTA units (positive: away from the user).
void MouseInput(MouseAction action, TPoint screen, int wheelDelta = 0);
// The pointer went where none of the program's windows shows (onto the desktop, or another program's window came
// over the program's under it): a window tracking the mouse hears WM_MOUSELEAVE, and WindowFromPoint finds none of
// the program's windows until the next mouse input comes.
void PointerLeft();
// A key went down or up. Text is what the key types in the user's keyboard layout (UTF-8), when the backend knows it;
// without it the US layout decides what TranslateMessage makes of the key.
void KeyInput(BYTE vk, bool down, const std::string& text = {}, bool extended = false);
// The lock keys' state as the desktop reports it (VK_CAPITAL, VK_NUMLOCK, VK_SCROLL).
void SetKeyToggle(BYTE vk, bool on);
// The desktop activated one of the program's windows (by its own frame or the task bar), or (null) another
// program: the layer's activation follows.
void NativeActivated(HWND hwnd);
// Input waiting in the input queue.
int PendingInput();
// Input events are numbered from 1 in the order they arrive, from the backend and from keybd_event alike. The number
// the next one will get, and the number of the one whose message the loop took last (0 before any): the input a
// handler injects (keybd_event) is numbered from what NextInputSerial said before it ran to what it says after.
uint64_t NextInputSerial();
uint64_t GetMessageInputSerial();

// ---- input methods -------------------------------------------------------------------------------------------------

// Whether the desktop's input method (which composes text the keys cannot type directly) serves the window while it
// or a window inside it has the focus; on unless switched off. As the focus moves, the backend hears the setting of
// the focused window and its ancestors for their top-level window (off when any of them is off).
void EnableWindowInputMethod(HWND hwnd, bool enable);
bool WindowInputMethodEnabled(HWND hwnd);
// The backend's input method began composing text (Started) or ended its composition without any left: the focused
// window hears WM_IME_STARTCOMPOSITION or WM_IME_ENDCOMPOSITION (posted). The composed text comes as typed keys.
void InputMethodComposing(bool Started);
// A composition of the desktop's input method still open for the window's top-level window is completed into the
// window: its text reaches the window as typed characters (WM_CHAR, sent) before this returns, and the window hears
// WM_IME_ENDCOMPOSITION. A window that loses the focus this way keeps what was being composed in it.
void CompleteComposition(HWND hwnd);

// ---- hit testing ---------------------------------------------------------------------------------------------------

// The visible window at a screen point, found as the mouse finds it (WM_NCHITTEST, HTTRANSPARENT); null when none.
HWND WindowFromPoint(TPoint screen);
inline constexpr UINT CWP_ALL = 0x0000;
inline constexpr UINT CWP_SKIPINVISIBLE = 0x0001;
inline constexpr UINT CWP_SKIPDISABLED = 0x0002;
inline constexpr UINT CWP_SKIPTRANSPARENT = 0x0004;
// The child of Parent at a point in Parent's client coordinates (only direct children), Parent itself when no child
// is there, null outside Parent.
HWND ChildWindowFromPointEx(HWND parent, TPoint point, UINT flags);
inline HWND ChildWindowFromPoint(HWND parent, TPoint point) {
    return ChildWindowFromPointEx(parent, point, CWP_ALL);
}

// ---- capture --------------------------------------------------------------------------------------------------------

// Returns the window that had the capture; that one gets WM_CAPTURECHANGED.
HWND SetCapture(HWND hwnd);
bool ReleaseCapture();
HWND GetCapture();

// ---- double clicks, cursor, tracking --------------------------------------------------------------------------------

UINT GetDoubleClickTime();
bool SetDoubleClickTime(UINT ms); // 0: the default (500 ms)

bool GetCursorPos(TPoint* point);
// Moves the pointer (the backend moves the real one) and sends the window beneath a mouse move, as a move would.
bool SetCursorPos(int x, int y);

// System cursors by IDC_ identifier (Instance null); the same handle every time.
HCURSOR LoadCursor(HINSTANCE instance, const char* name);
HCURSOR SetCursor(HCURSOR cursor);
HCURSOR GetCursor();
// The display counter: the cursor shows while it is 0 or more.
int ShowCursor(bool show);
// The IDC_ number of a system cursor (0 for another handle).
int SystemCursorId(HCURSOR cursor);

// A cursor of the program's own, from two planes of one bit a pixel, each row padded to 16 bits and the leftmost
// pixel in the highest bit: AND 1 XOR 0 leaves the screen, AND 0 XOR 0 is black, AND 0 XOR 1 white, AND 1 XOR 1
// inverts the screen. Sizes of 1 to 256 pixels; the hot spot lies in the picture. Null with ERROR_INVALID_PARAMETER
// otherwise. It lives until DestroyCursor, also across a restart of the layer.
HCURSOR CreateCursor(HINSTANCE instance, int xHotSpot, int yHotSpot, int width, int height, const void* andPlane,
                     const void* xorPlane);
// Frees a cursor made by CreateCursor; the system's cursors are shared and stay (false). The cursor being shown
// gives way to the arrow first.
bool DestroyCursor(HCURSOR cursor);
// What a backend shows for a cursor of the program's own (null for a system cursor or an unknown handle).
struct CursorPicture {
    int Width = 0;
    int Height = 0;
    TPoint HotSpot;
    std::vector<uint8_t> AndPlane, XorPlane;
    // The pixel as 0xAARRGGBB: transparent, black or white; a pixel that inverts the screen is shown black.
    uint32_t Argb(int x, int y) const;
};
const CursorPicture* CursorPictureOf(HCURSOR cursor);

// TME_LEAVE: WM_MOUSELEAVE is posted when the pointer leaves the window's client area (WM_NCMOUSELEAVE with
// TME_NONCLIENT: the whole window); TME_HOVER: WM_MOUSEHOVER after the pointer rested the hover time. Each ends
// after its message; TME_CANCEL ends it at once; TME_QUERY fills the structure with the tracking in force.
bool TrackMouseEvent(TRACKMOUSEEVENT* track);

// ---- the wheel -----------------------------------------------------------------------------------------------------

// How far a turn of the wheel (WM_MOUSEWHEEL's delta) moves a control, in its own steps (lines, rows, days; positive:
// back, as the turn away from the user), PerNotch steps a notch (WHEEL_DELTA). A finer wheel or a touch pad sends
// turns of less than a notch: they add up in Left, the control's own count of what has not made a step yet (0 at
// first), so that a notch made of three turns moves as one notch does; a turn the other way drops what was left.
int WheelLines(int& left, int delta, int perNotch);

// ---- keyboard -------------------------------------------------------------------------------------------------------

// High bit (the value is negative): down; low bit: toggled (the lock keys count their presses).
short GetKeyState(int vk);
short GetAsyncKeyState(int vk);
bool GetKeyboardState(BYTE* state256);
// Posts WM_CHAR / WM_SYSCHAR for a WM_KEYDOWN / WM_SYSKEYDOWN; true for every key message.
bool TranslateMessage(const MSG* msg);
// A synthesized key stroke, through the same queue as the keyboard's (the program sends Ctrl+C and Tab this way).
void keybd_event(BYTE vk, BYTE scan, DWORD flags, ULONG_PTR extraInfo);

// ---- activation and focus ------------------------------------------------------------------------------------------

HWND GetFocus();
// Gives the focus to a window (null: to none); activates its top-level window first. A disabled or minimised
// window (or one below such a window) cannot take it: null then. Returns the window that had it.
HWND SetFocus(HWND hwnd);
HWND GetActiveWindow();
// Activates a top-level window (or the top-level window of a child); returns the one that was active.
HWND SetActiveWindow(HWND hwnd);
HWND GetForegroundWindow();
// As SetActiveWindow, and asks the desktop to bring the window to the front.
bool SetForegroundWindow(HWND hwnd);

} // namespace wm
