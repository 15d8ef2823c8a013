// Scroll bars: the standard ones of a window (WS_HSCROLL, WS_VSCROLL; SB_HORZ, SB_VERT) in its non-client area, and
// scroll-bar controls (class "SCROLLBAR", SB_CTL, styles SBS_HORZ/SBS_VERT, and SBS_SIZEGRIP/SBS_SIZEBOX for a
// size grip). A bar keeps a range, a page and a position; the position is only moved by the program (SetScrollInfo,
// SetScrollPos) in answer to the WM_HSCROLL / WM_VSCROLL requests the bar sends while the user works it:
//   arrow    SB_LINEUP / SB_LINEDOWN at the press, again after 200 ms and then every 50 ms while the pointer stays on
//            the arrow;
//   page     SB_PAGEUP / SB_PAGEDOWN the same way while the pointer stays on that side of the thumb;
//   thumb    SB_THUMBTRACK with each new position while dragging, SB_THUMBPOSITION at the release;
//   and SB_ENDSCROLL when the button is released (or the capture is lost).
// Standard bars notify their window (LPARAM 0); controls their parent (LPARAM the control). Positions travel in the
// high word of the WPARAM (16 bits); GetScrollInfo with SIF_TRACKPOS gives the full drag position.
//
// The drawing is the classic look: arrow buttons, a dithered shaft, a raised thumb sized by the page.
#pragma once

#include "platform/wm/InputCodes.h"
#include "platform/wm/Types.h"

namespace wm {

// Sets what the mask names (the page is held within the range, the position within min .. max - page + 1) and
// returns the new position. A standard bar with nothing to scroll is hidden, or with SIF_DISABLENOSCROLL shown
// disabled; it comes back (enabled) when there is something to scroll again.
int SetScrollInfo(HWND hwnd, int bar, const SCROLLINFO* info, bool redraw);
// False when the window has no such bar (no style and nothing ever set) or the mask is empty.
bool GetScrollInfo(HWND hwnd, int bar, SCROLLINFO* info);
// Returns the previous position.
int SetScrollPos(HWND hwnd, int bar, int pos, bool redraw);
int GetScrollPos(HWND hwnd, int bar);
// Min equal to max hides a standard bar.
bool SetScrollRange(HWND hwnd, int bar, int min, int max, bool redraw);
bool GetScrollRange(HWND hwnd, int bar, int* min, int* max);
// SB_HORZ, SB_VERT, SB_BOTH (the window's styles and frame change) or SB_CTL (the control is shown or hidden).
bool ShowScrollBar(HWND hwnd, int bar, bool show);
// ESB_*: which arrows take no presses; false when nothing changed.
bool EnableScrollBar(HWND hwnd, UINT bar, UINT arrows);

// The scroll-bar control's class name.
inline constexpr const char* kScrollBarClass = "SCROLLBAR";

} // namespace wm
