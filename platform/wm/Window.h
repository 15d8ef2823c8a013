// Windows: classes, creation and destruction with the platform's message order, the tree (parent, owner, z-order),
// position and size with WM_WINDOWPOSCHANGING/CHANGED, WM_MOVE and WM_SIZE, showing and enabling, window data
// (Get/SetWindowLong), text, lookups, and coordinates.
//
// The tree: the desktop window is the root of every top-level window; message-only windows (parent HWND_MESSAGE)
// hang below a hidden root of their own. A window rectangle is kept in its parent's client coordinates (a top-level
// window's in screen coordinates); the client rectangle is what WM_NCCALCSIZE leaves of it. Children are kept in
// z-order, the top first; a new child goes to the bottom, a new top-level window to the top of its band (topmost
// windows stay above the others; owned windows above their owner).
//
// Only top-level windows own a surface (a 32-bit bitmap of the whole window, shown by the backend); child windows
// draw into their top-level window's surface.
//
// Message order of the main calls (what a window's procedure receives):
//   CreateWindowEx  [WM_GETMINMAXINFO for sizable or overlapped windows] WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE,
//                   WM_SIZE, WM_MOVE, [WM_PARENTNOTIFY to the parent], [WS_VISIBLE: as ShowWindow(SW_SHOW)]
//   ShowWindow      WM_SHOWWINDOW, WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED (plus WM_MOVE/WM_SIZE when the
//                   window is minimised, maximised or restored)
//   SetWindowPos    WM_WINDOWPOSCHANGING, [WM_GETMINMAXINFO], [WM_NCCALCSIZE when the size or frame changes],
//                   WM_WINDOWPOSCHANGED -> DefWindowProc: WM_MOVE, WM_SIZE when the client area moved or changed
//   DestroyWindow   [WM_PARENTNOTIFY to the parent], [hide], owned windows destroyed, WM_DESTROY to the window and
//                   then to its children (top-down), WM_NCDESTROY to the children and then to the window
#pragma once

#include "platform/wm/Messages.h"
#include "platform/wm/Paint.h" // InvalidateRect and the other painting calls
#include "platform/wm/Types.h"

#include <string>

namespace wm {

// ---- errors --------------------------------------------------------------------------------------------------------

// The error of the last call that failed (ERROR_*), as the platform keeps it.
DWORD GetLastError();
void SetLastError(DWORD error);

// ---- classes -------------------------------------------------------------------------------------------------------

// Registers a class (names compare without regard to case); 0 when the name is taken or missing.
ATOM RegisterClass(const WNDCLASS& wc);
// Fails while windows of the class exist.
bool UnregisterClass(const char* className, HINSTANCE instance);
bool GetClassInfo(HINSTANCE instance, const char* className, WNDCLASS* wc);
int GetClassName(HWND hwnd, char* buffer, int maxCount);
std::string GetClassName(HWND hwnd);
// GCL_STYLE, GCLP_WNDPROC (windows created later get the new procedure), GCLP_HBRBACKGROUND, GCLP_HCURSOR,
// GCLP_HICON, GCL_CBWNDEXTRA, GCL_CBCLSEXTRA, and the class's extra bytes (offsets from 0).
LONG_PTR GetClassLongPtr(HWND hwnd, int index);
LONG_PTR SetClassLongPtr(HWND hwnd, int index, LONG_PTR value);

// ---- creation and destruction ---------------------------------------------------------------------------------------

// Parent: the parent of a WS_CHILD window; HWND_MESSAGE for a message-only window; for any other window its owner
// (the top-level window that holds Parent). Menu: a child window's identifier. WS_MINIMIZE and WS_MAXIMIZE take
// effect when the window is made visible at once. 0 when the class is unknown, a child has no parent, or
// WM_NCCREATE / WM_CREATE refused (FALSE, -1).
HWND CreateWindowEx(DWORD exStyle, const char* className, const char* windowName, DWORD style, int x, int y, int width,
                    int height, HWND parent, HMENU menu, HINSTANCE instance, void* param);
inline HWND CreateWindow(const char* className, const char* windowName, DWORD style, int x, int y, int width,
                         int height, HWND parent, HMENU menu, HINSTANCE instance, void* param) {
    return CreateWindowEx(0, className, windowName, style, x, y, width, height, parent, menu, instance, param);
}
// Destroys the window, its children and the windows it owns; its timers and queued messages go with it. The layer's
// own bookkeeping does not depend on a procedure passing WM_NCDESTROY on.
bool DestroyWindow(HWND hwnd);

// ---- state -------------------------------------------------------------------------------------------------------

bool IsWindow(HWND hwnd);
// The window and all its ancestors have WS_VISIBLE.
bool IsWindowVisible(HWND hwnd);
bool IsWindowEnabled(HWND hwnd);
bool IsIconic(HWND hwnd);
bool IsZoomed(HWND hwnd);
// The window's rectangle in the normal state (parent coordinates): its own while it is neither minimised nor
// maximised, else the one a restore brings back. SetWindowNormalRect sets the latter for a minimised or maximised
// window and moves a normal one there.
TRect GetWindowNormalRect(HWND hwnd);
void SetWindowNormalRect(HWND hwnd, const TRect& rect);
// Returns whether the window was visible before.
bool ShowWindow(HWND hwnd, int cmdShow);
// Sends WM_ENABLE when the state changes; returns whether the window was disabled before.
bool EnableWindow(HWND hwnd, bool enable);

// ---- tree ----------------------------------------------------------------------------------------------------------

HWND GetDesktopWindow();
// A child's parent; a WS_POPUP window's owner; otherwise 0.
HWND GetParent(HWND hwnd);
// Moves the window under a new parent (0: the desktop, making it top-level; HWND_MESSAGE: message-only), at the
// top of the new parent's children, keeping its coordinates relative to the parent's client area. Returns the old
// parent; 0 when the new parent is the window itself or one of its descendants.
HWND SetParent(HWND child, HWND newParent);
HWND GetAncestor(HWND hwnd, UINT flags);
// Parent is an ancestor of the window through a chain of child windows.
bool IsChild(HWND parent, HWND hwnd);
HWND GetWindow(HWND hwnd, UINT cmd);
HWND GetTopWindow(HWND hwnd);
// Top-level windows (or with a parent: its children; with HWND_MESSAGE: message-only windows) after ChildAfter
// in z-order, matching the class and the text where they are not null. Both compare without regard to case.
HWND FindWindowEx(HWND parent, HWND childAfter, const char* className, const char* windowName);
inline HWND FindWindow(const char* className, const char* windowName) {
    return FindWindowEx(nullptr, nullptr, className, windowName);
}

// ---- position and size ---------------------------------------------------------------------------------------------

// X, Y in the parent's client coordinates; InsertAfter HWND_TOP, HWND_BOTTOM, HWND_TOPMOST, HWND_NOTOPMOST or a
// sibling; Flags SWP_*.
bool SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags);
bool MoveWindow(HWND hwnd, int x, int y, int width, int height, bool repaint);

// The window rectangle in screen coordinates; the client rectangle at (0, 0).
bool GetWindowRect(HWND hwnd, TRect* rect);
bool GetClientRect(HWND hwnd, TRect* rect);
bool ClientToScreen(HWND hwnd, TPoint* point);
bool ScreenToClient(HWND hwnd, TPoint* point);
// Maps points from one window's client coordinates to another's (0: the screen). Returns the horizontal offset in
// the low word and the vertical one in the high word.
int MapWindowPoints(HWND from, HWND to, TPoint* points, UINT count);
// The window rectangle a client rectangle needs with the style's frame, caption and edges (scroll bars are not
// counted, as on the platform).
bool AdjustWindowRectEx(TRect* rect, DWORD style, bool menu, DWORD exStyle);

// ---- window data and text -------------------------------------------------------------------------------------------

// GWL_STYLE and GWL_EXSTYLE (changes send WM_STYLECHANGING/WM_STYLECHANGED), GWL_ID, GWL_USERDATA, GWL_HWNDPARENT
// (a top-level window's owner), GWLP_WNDPROC (only through the Ptr forms), and the window's extra bytes.
LONG GetWindowLong(HWND hwnd, int index);
LONG SetWindowLong(HWND hwnd, int index, LONG value);
LONG_PTR GetWindowLongPtr(HWND hwnd, int index);
LONG_PTR SetWindowLongPtr(HWND hwnd, int index, LONG_PTR value);

// Through WM_GETTEXT / WM_SETTEXT, so a window may answer with a text of its own. Text is UTF-8; a text cut to fit
// a buffer is never cut inside a character.
int GetWindowText(HWND hwnd, char* buffer, int maxCount);
std::string GetWindowText(HWND hwnd);
int GetWindowTextLength(HWND hwnd);
bool SetWindowText(HWND hwnd, const char* text);
// What WM_GETTEXT copies: as much of Text as fits a buffer of Size bytes (the terminating zero included), never
// cutting a UTF-8 character; returns the bytes copied.
LRESULT CopyWindowText(const std::string& text, char* buffer, size_t size);

// ---- the menu bar ------------------------------------------------------------------------------------------------

// A top-level window with a menu shows a menu bar between its caption and its client area: one row (SM_CYMENU), or as
// many rows as the menu's owner says its items need at the bar's width (the classic bar wraps onto further rows when
// the window is too narrow for it). The bar takes room from the client area, answers HTMENU to hit testing, and
// DefWindowProc's WM_NCPAINT paints its background. The menu itself is its owner's (the framework's menu classes):
// HMENU is only the owner's token here, and the owner draws the items after the default WM_NCPAINT and runs the menu
// when the bar is clicked. Setting or removing a menu recomputes the client area (WM_NCCALCSIZE), and so does every
// size change; a child window cannot have one (ERROR_CHILD_WINDOW_MENU).
bool SetMenu(HWND hwnd, HMENU menu);
HMENU GetMenu(HWND hwnd);
// The bar's items changed: the frame is painted again (WM_NCPAINT), after the client area is recomputed when the bar
// needs another number of rows now.
bool DrawMenuBar(HWND hwnd);
// How tall a menu's bar is at a bar width (whole rows of SM_CYMENU): the menus' owner installs it once. Without one,
// or for an answer under one row, the bar is one row high.
using MenuBarHeightFunc = int (*)(HMENU menu, int width);
void SetMenuBarMeasure(MenuBarHeightFunc measure);
// Where the bar lies, relative to the window's top-left corner (window coordinates, as GetWindowDC draws); false
// without a bar.
bool GetMenuBarRect(HWND hwnd, TRect* rect);

// ---- the screen ----------------------------------------------------------------------------------------------------

// SPI_GETWORKAREA (Param points to a TRect); other actions answer false.
bool SystemParametersInfo(UINT action, UINT param, void* pvParam, UINT winIni);

} // namespace wm
