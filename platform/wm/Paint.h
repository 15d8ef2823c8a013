// Painting: the update region and WM_PAINT, device contexts of windows and of the screen, window regions, and
// scrolling a window's pixels and children.
//
// A window waits for painting while its update region (the invalid part of its client area) is not empty or its
// frame waits for WM_NCPAINT. The queue makes WM_PAINT for it when nothing else is there; BeginPaint then sends
// WM_NCPAINT (frame) and WM_ERASEBKGND (when an invalidation asked for erasing), validates, and returns a DC clipped
// to the update region and to the window's visible region. Parents paint before their children.
//
// Invalidating a window also invalidates the children under the area unless the window clips its children
// (WS_CLIPCHILDREN) or the caller says otherwise (RDW_ALLCHILDREN, RDW_NOCHILDREN): a parent that paints over its
// children has them paint again afterwards.
//
// Visible regions: a window draws only where it can be seen: within its ancestors' client areas, its own and its
// ancestors' window regions, less its siblings above it (WS_CLIPSIBLINGS, DCX_CLIPSIBLINGS) and its children
// (WS_CLIPCHILDREN, DCX_CLIPCHILDREN). Child windows draw into their top-level window's surface; a DC follows its
// window when the window moves or its top-level window is resized, and never draws on a freed surface.
//
// Whatever is drawn into a surface, through any DC and at any time, is recorded as damage and presented by the
// backend when the loop runs out of messages, and at once by UpdateWindow and RedrawWindow(RDW_UPDATENOW).
//
// Numbers returned for regions are the drawing layer's (gdi::NULLREGION, SIMPLEREGION, COMPLEXREGION; 0 for an
// error).
#pragma once

#include "platform/wm/Types.h"

namespace gdi {
class DC;
class Region;
} // namespace gdi

namespace wm {

using HDC = gdi::DC*;
using HRGN = gdi::Region*;

struct PAINTSTRUCT {
    HDC hdc = nullptr;
    bool fErase = false;   // WM_ERASEBKGND was not handled: the window must erase its background itself
    TRect rcPaint;         // the update region's bounding box, client coordinates
    bool fRestore = false; // reserved: BeginPaint hid the window's caret, EndPaint shows it again
    bool fIncUpdate = false;
};

inline constexpr UINT RDW_INVALIDATE = 0x0001;
inline constexpr UINT RDW_INTERNALPAINT = 0x0002;
inline constexpr UINT RDW_ERASE = 0x0004;
inline constexpr UINT RDW_VALIDATE = 0x0008;
inline constexpr UINT RDW_NOINTERNALPAINT = 0x0010;
inline constexpr UINT RDW_NOERASE = 0x0020;
inline constexpr UINT RDW_NOCHILDREN = 0x0040;
inline constexpr UINT RDW_ALLCHILDREN = 0x0080;
inline constexpr UINT RDW_UPDATENOW = 0x0100;
inline constexpr UINT RDW_ERASENOW = 0x0200;
inline constexpr UINT RDW_FRAME = 0x0400;
inline constexpr UINT RDW_NOFRAME = 0x0800;

inline constexpr DWORD DCX_WINDOW = 0x00000001;
inline constexpr DWORD DCX_CACHE = 0x00000002;
inline constexpr DWORD DCX_NORESETATTRS = 0x00000004;
inline constexpr DWORD DCX_CLIPCHILDREN = 0x00000008;
inline constexpr DWORD DCX_CLIPSIBLINGS = 0x00000010;
inline constexpr DWORD DCX_PARENTCLIP = 0x00000020;
inline constexpr DWORD DCX_EXCLUDERGN = 0x00000040;
inline constexpr DWORD DCX_INTERSECTRGN = 0x00000080;
inline constexpr DWORD DCX_EXCLUDEUPDATE = 0x00000100;
inline constexpr DWORD DCX_INTERSECTUPDATE = 0x00000200;
inline constexpr DWORD DCX_LOCKWINDOWUPDATE = 0x00000400;
inline constexpr DWORD DCX_VALIDATE = 0x00200000;

inline constexpr UINT SW_SCROLLCHILDREN = 0x0001;
inline constexpr UINT SW_INVALIDATE = 0x0002;
inline constexpr UINT SW_ERASE = 0x0004;
inline constexpr UINT SW_SMOOTHSCROLL = 0x0010;

// ---- the update region ---------------------------------------------------------------------------------------------

// Adds the rectangle (null: the whole client area; client coordinates) to the update region; Erase asks BeginPaint to
// erase first. A hidden window keeps no update region.
bool InvalidateRect(HWND hwnd, const TRect* rect, bool erase);
bool InvalidateRgn(HWND hwnd, HRGN rgn, bool erase);
bool ValidateRect(HWND hwnd, const TRect* rect);
bool ValidateRgn(HWND hwnd, HRGN rgn);
// The update region's bounding box (false when it is empty); with Erase a pending erase is done now.
bool GetUpdateRect(HWND hwnd, TRect* rect, bool erase);
// Copies the update region into Rgn; returns its complexity.
int GetUpdateRgn(HWND hwnd, HRGN rgn, bool erase);
// Paints the window and its children that wait for it now (WM_PAINT sent, not posted), then presents.
bool UpdateWindow(HWND hwnd);
// RDW_INVALIDATE / RDW_VALIDATE the rectangle or region (client coordinates; neither: the client area), with
// RDW_ERASE / RDW_NOERASE and RDW_FRAME / RDW_NOFRAME; RDW_ALLCHILDREN / RDW_NOCHILDREN say whether children are
// included (neither: unless WS_CLIPCHILDREN); RDW_UPDATENOW paints now, RDW_ERASENOW only frames and erasing.
// A null window stands for the desktop: every top-level window, or with a rectangle or region (screen coordinates)
// the top-level windows where they lie under it, frames included (RDW_FRAME is implied where the area meets one).
bool RedrawWindow(HWND hwnd, const TRect* update, HRGN updateRgn, UINT flags);
// A window the backend shows itself (a message box, a file dialog) went away from this part of the screen (screen
// coordinates): the top-level windows under it paint it again at once, before the dialog's caller goes on. A long
// command that follows an answer would otherwise leave the dialog's picture on the display until it ends.
void ScreenUncovered(const TRect& screen);

// ---- WM_PAINT ------------------------------------------------------------------------------------------------------

// Sends WM_NCPAINT when the frame waits (its wParam is always 1: the whole frame), WM_ERASEBKGND when erasing was
// asked for, validates the update region, and returns a DC clipped to it (the DC's clip region stays free for the
// caller). EndPaint releases the DC.
HDC BeginPaint(HWND hwnd, PAINTSTRUCT* ps);
bool EndPaint(HWND hwnd, const PAINTSTRUCT* ps);

// ---- DCs -----------------------------------------------------------------------------------------------------------

// A DC on the window's client area (GetDC) or whole window (GetWindowDC), clipped to what of it is visible, usable
// outside WM_PAINT; each must go back through ReleaseDC. A null window gives a screen DC: a surface of the screen's
// size showing the top-level windows as they were when it was taken (drawing on it shows nowhere).
HDC GetDC(HWND hwnd);
HDC GetWindowDC(HWND hwnd);
// Flags DCX_*: DCX_WINDOW for the whole window, DCX_CLIPCHILDREN / DCX_CLIPSIBLINGS, DCX_INTERSECTRGN /
// DCX_EXCLUDERGN with Clip (screen coordinates; copied, the caller keeps it), DCX_INTERSECTUPDATE /
// DCX_EXCLUDEUPDATE with the update region. The other flags change nothing here.
HDC GetDCEx(HWND hwnd, HRGN clip, DWORD flags);
// 1 when the DC was released, 0 for a DC that is not out (or that BeginPaint gave).
int ReleaseDC(HWND hwnd, HDC dc);
// The window of a DC that is out, or null.
HWND WindowFromDC(HDC dc);

// ---- window regions ----------------------------------------------------------------------------------------------

// Gives the window a region (window coordinates) outside which it neither draws nor takes input; null removes it.
// The window owns the region from then on (the caller must not use or delete it). Redraw repaints what changed.
int SetWindowRgn(HWND hwnd, HRGN rgn, bool redraw);
// Copies the window region into Rgn; 0 when the window has none.
int GetWindowRgn(HWND hwnd, HRGN rgn);

// ---- scrolling -----------------------------------------------------------------------------------------------------

// Moves the visible pixels of the scroll rectangle (null: the client area) by (dx, dy), drawing only within the clip
// rectangle (null: the client area), and returns what was uncovered in Update / UpdateRect (client coordinates).
// The part of the update region inside the scrolled area moves along. SW_INVALIDATE adds the uncovered part to the
// update region (SW_ERASE: with erasing); SW_SCROLLCHILDREN moves the child windows too (all of them without a
// scroll rectangle, else those that intersect it). Returns the complexity of the uncovered part, 0 on an error.
int ScrollWindowEx(HWND hwnd, int dx, int dy, const TRect* scroll, const TRect* clip, HRGN update, TRect* updateRect,
                   UINT flags);
// ScrollWindowEx with SW_INVALIDATE | SW_ERASE, and SW_SCROLLCHILDREN when no scroll rectangle is given.
bool ScrollWindow(HWND hwnd, int dx, int dy, const TRect* scroll, const TRect* clip);

} // namespace wm
