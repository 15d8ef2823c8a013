// The multiple-document interface: a frame window holds one MDI client window ("MDICLIENT"), a child window of its
// client area, and the client holds the document windows (MDI children): ordinary child windows of this layer with
// the classic frame and caption drawn by the layer, inside the frame's surface.
//
// The client keeps which child is active. The children's z-order is their activation order (the active one on top);
// the active child's caption shows the active colours while the frame is active (while the active child is
// maximised, its caption lies above the client and the frame's title reads "<frame title> - [<child title>]").
// Activating a child (a click on it, the focus moving into it, WM_MDIACTIVATE, WM_MDINEXT) sends, in this order: to
// the child left WM_NCACTIVATE(FALSE) and WM_MDIACTIVATE(left, new); the new child goes to the top; to it
// WM_NCACTIVATE(frame active) and WM_MDIACTIVATE(left, new); and the focus goes into it, at once when the frame is
// active, else once the frame is activated.
// While a child is maximised, the child activated next is maximised in its place (and the left one restored).
// When the active child goes (WM_MDIDESTROY, DestroyWindow on it, whatever its own procedure does, or hidden), the
// next visible child in the z-order is activated before it is hidden; with none left, no child is active.
//
// The client's messages: WM_MDICREATE (LPARAM an MDICREATESTRUCT; returns the child), WM_MDIDESTROY, WM_MDIACTIVATE,
// WM_MDINEXT (WPARAM the child to start from, null: the active one; LPARAM non-zero: the previous one),
// WM_MDIGETACTIVE (LPARAM, when not null, points to a bool that receives whether it is maximised), WM_MDIMAXIMIZE,
// WM_MDIRESTORE, WM_MDICASCADE and WM_MDITILE (MDITILE_*), WM_MDIICONARRANGE.
//
// Arranging (and a new child placed by default, CW_USEDEFAULT): the cascade's step is a caption and a sizing frame
// high; a client H pixels high takes H / (3 * step) + 1 steps before starting again at the top-left corner; every
// child is as large as the client less those steps. Cascading places the children bottom of the z-order first, so
// that the active one ends in front. Tiling (MDITILE_VERTICAL) makes floor(sqrt(n)) rows and n / rows columns, the
// last column taking the children left over, filled column by column with the active child first; MDITILE_HORIZONTAL
// swaps rows and columns. Both skip minimised children and restore a maximised one first.
#pragma once

#include "platform/wm/Types.h"

namespace wm {

inline constexpr const char* kMdiClientClass = "MDICLIENT";

// The LPARAM of CreateWindowEx for the MDI client (its CREATESTRUCT's lpCreateParams).
struct CLIENTCREATESTRUCT {
    HMENU hWindowMenu = nullptr;
    UINT idFirstChild = 0;
};

// WM_MDICREATE's LPARAM.
struct MDICREATESTRUCT {
    const char* szClass = nullptr;
    const char* szTitle = "";
    HINSTANCE hOwner = nullptr;
    int x = 0, y = 0, cx = 0, cy = 0;
    DWORD style = 0;
    LPARAM lParam = 0; // the child's CREATESTRUCT lpCreateParams
};

inline constexpr UINT MDITILE_VERTICAL = 0x0000;
inline constexpr UINT MDITILE_HORIZONTAL = 0x0001;
inline constexpr UINT MDITILE_SKIPDISABLED = 0x0002;

inline constexpr WPARAM SC_NEXTWINDOW = 0xF040;
inline constexpr WPARAM SC_PREVWINDOW = 0xF050;

// The frame's default procedure: the client fills the frame's client area on WM_SIZE, the focus goes to the active
// child, the active child's caption follows the frame's activation.
LRESULT DefFrameProc(HWND hwnd, HWND mdiClient, UINT msg, WPARAM wParam, LPARAM lParam);
// A child's default procedure: a click or the focus activates it, closing destroys it through the client, maximising
// fills the client, SC_NEXTWINDOW goes on to the next child.
LRESULT DefMDIChildProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

} // namespace wm
