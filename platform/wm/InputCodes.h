// The numbers of input, focus, carets and scroll bars, with the platform's names and values: virtual keys, the MK_
// flags of mouse messages, WM_MOUSEACTIVATE answers, activation states, sizing edges, scroll-bar codes, styles and
// messages, cursor identifiers, mouse tracking and synthesized key flags. Included by Messages.h.
#pragma once

#include "platform/wm/Types.h"

namespace wm {

using ULONG_PTR = uintptr_t;

// ---- messages of this part ---------------------------------------------------------------------------------------

inline constexpr UINT WM_MOUSEHWHEEL = 0x020E;
inline constexpr UINT WM_NCMOUSEHOVER = 0x02A0;
// The leave and hover messages of the non-client area have numbers of their own, so a window can
// tell them from those of its client area.
inline constexpr UINT WM_NCMOUSELEAVE = 0x02A2;

// Scroll-bar controls.
inline constexpr UINT SBM_SETPOS = 0x00E0;
inline constexpr UINT SBM_GETPOS = 0x00E1;
inline constexpr UINT SBM_SETRANGE = 0x00E2;
inline constexpr UINT SBM_GETRANGE = 0x00E3;
inline constexpr UINT SBM_ENABLE_ARROWS = 0x00E4;
// Works as SBM_SETRANGE does, and redraws the bar as well.
inline constexpr UINT SBM_SETRANGEREDRAW = 0x00E6;
inline constexpr UINT SBM_SETSCROLLINFO = 0x00E9;
inline constexpr UINT SBM_GETSCROLLINFO = 0x00EA;

// ---- mouse -------------------------------------------------------------------------------------------------------

// Key state in the WPARAM of client mouse messages.
inline constexpr WPARAM MK_LBUTTON = 0x0001;
// Each flag is a single bit, so a message can report several buttons and keys together: a left
// drag with Ctrl held carries 0x0009.
inline constexpr WPARAM MK_RBUTTON = 0x0002;
inline constexpr WPARAM MK_SHIFT = 0x0004;
inline constexpr WPARAM MK_CONTROL = 0x0008;
inline constexpr WPARAM MK_MBUTTON = 0x0010;

// One full notch. WheelLines divides by it, and smaller turns add up there until they reach it.
inline constexpr int WHEEL_DELTA = 120;
// The high word comes out unsigned, so the cast restores the sign: 0xFF88 becomes -120, a notch
// towards the user, instead of 65416.
constexpr int GET_WHEEL_DELTA_WPARAM(WPARAM w) {
    return static_cast<int16_t>(HIWORD(w));
}
// The low word of the same WPARAM holds the MK_ flags.
constexpr int GET_KEYSTATE_WPARAM(WPARAM w) {
    return LOWORD(w);
}

// WM_MOUSEACTIVATE answers.
inline constexpr LRESULT MA_ACTIVATE = 1;
// The two answers ending in EAT also throw the mouse message away, so the click activates, or does
// not, without reaching the window.
inline constexpr LRESULT MA_ACTIVATEANDEAT = 2;
inline constexpr LRESULT MA_NOACTIVATE = 3;
inline constexpr LRESULT MA_NOACTIVATEANDEAT = 4;

// WM_ACTIVATE states (low word of the WPARAM).
inline constexpr WORD WA_INACTIVE = 0;
inline constexpr WORD WA_ACTIVE = 1;
inline constexpr WORD WA_CLICKACTIVE = 2;

// TrackMouseEvent.
inline constexpr DWORD TME_HOVER = 0x00000001;
inline constexpr DWORD TME_LEAVE = 0x00000002;
// Changes what TME_LEAVE and TME_HOVER watch and requests nothing alone.
inline constexpr DWORD TME_NONCLIENT = 0x00000010;
inline constexpr DWORD TME_QUERY = 0x40000000;
inline constexpr DWORD TME_CANCEL = 0x80000000;
// Stands for the system's hover time instead of a number of milliseconds.
inline constexpr DWORD HOVER_DEFAULT = 0xFFFFFFFF;

// The size is filled in by the initialiser, but the flags and the window start empty and must be
// set by the caller. The hover time matters only with TME_HOVER.
struct TRACKMOUSEEVENT {
    DWORD cbSize = sizeof(TRACKMOUSEEVENT);
    DWORD dwFlags = 0;
    HWND hwndTrack = nullptr;
    DWORD dwHoverTime = HOVER_DEFAULT;
};

// System cursors (LoadCursor with a null instance).
// An identifier in a name's place, as on the platform.
inline const char* MAKEINTRESOURCE(int id) {
    // The result is a number dressed as a pointer and must never be read as a string. Code that
    // takes such a name has to test it with IS_INTRESOURCE first.
    return reinterpret_cast<const char*>(static_cast<uintptr_t>(id));
}
// Values below 65536 count as identifiers. A null name passes as well, as identifier 0, for which
// LoadCursor finds no entry and returns null.
inline bool IS_INTRESOURCE(const char* name) {
    return (reinterpret_cast<uintptr_t>(name) >> 16) == 0;
}
// A reinterpret_cast cannot appear in a constant expression, so these are const and not constexpr.
// A number added here also needs an entry in HitTest_SystemCursors, or LoadCursor returns null for
// it.
inline const char* const IDC_ARROW = MAKEINTRESOURCE(32512);
inline const char* const IDC_IBEAM = MAKEINTRESOURCE(32513);
inline const char* const IDC_WAIT = MAKEINTRESOURCE(32514);
inline const char* const IDC_CROSS = MAKEINTRESOURCE(32515);
inline const char* const IDC_UPARROW = MAKEINTRESOURCE(32516);
inline const char* const IDC_SIZENWSE = MAKEINTRESOURCE(32642);
inline const char* const IDC_SIZENESW = MAKEINTRESOURCE(32643);
inline const char* const IDC_SIZEWE = MAKEINTRESOURCE(32644);
inline const char* const IDC_SIZENS = MAKEINTRESOURCE(32645);
inline const char* const IDC_SIZEALL = MAKEINTRESOURCE(32646);
inline const char* const IDC_NO = MAKEINTRESOURCE(32648);
inline const char* const IDC_HAND = MAKEINTRESOURCE(32649);
inline const char* const IDC_APPSTARTING = MAKEINTRESOURCE(32650);
inline const char* const IDC_HELP = MAKEINTRESOURCE(32651);

// ---- moving and sizing ----------------------------------------------------------------------------------------------

// The edge in WM_SIZING and in the low bits of SC_SIZE.
inline constexpr WPARAM WMSZ_LEFT = 1;
inline constexpr WPARAM WMSZ_RIGHT = 2;
inline constexpr WPARAM WMSZ_TOP = 3;
// The corners are sums of their edges: top 3 plus left 1 is 4, top 3 plus right 2 is 5, bottom 6
// plus left 1 is 7 and bottom 6 plus right 2 is 8. Renumbering an edge would break this.
inline constexpr WPARAM WMSZ_TOPLEFT = 4;
inline constexpr WPARAM WMSZ_TOPRIGHT = 5;
inline constexpr WPARAM WMSZ_BOTTOM = 6;
inline constexpr WPARAM WMSZ_BOTTOMLEFT = 7;
inline constexpr WPARAM WMSZ_BOTTOMRIGHT = 8;

// The low four bits of a system command are free for details such as the sizing edge, so mask the
// WPARAM with 0xFFF0 before comparing it with these values.
inline constexpr WPARAM SC_VSCROLL = 0xF070;
inline constexpr WPARAM SC_HSCROLL = 0xF080;
// A press on the menu bar (lParam: the screen point); SC_KEYMENU (Messages.h) is the keyboard's way into the menu
// bar: Alt released alone or F10 (lParam 0), or Alt with a character (lParam: the character).
inline constexpr WPARAM SC_MOUSEMENU = 0xF090;
inline constexpr WPARAM SC_CONTEXTHELP = 0xF180;

// ---- keys --------------------------------------------------------------------------------------------------------

inline constexpr BYTE VK_LBUTTON = 0x01;
inline constexpr BYTE VK_RBUTTON = 0x02;
inline constexpr BYTE VK_CANCEL = 0x03;
// The mouse buttons share the numbering of the keys, with VK_CANCEL (Ctrl+Break) in between, so
// the three are not consecutive.
inline constexpr BYTE VK_MBUTTON = 0x04;
inline constexpr BYTE VK_BACK = 0x08;
inline constexpr BYTE VK_TAB = 0x09;
inline constexpr BYTE VK_CLEAR = 0x0C;
inline constexpr BYTE VK_RETURN = 0x0D;
inline constexpr BYTE VK_SHIFT = 0x10;
inline constexpr BYTE VK_CONTROL = 0x11;
// The Alt key. This code, like VK_SHIFT and VK_CONTROL, does not tell left from right; the codes
// from VK_LSHIFT on do.
inline constexpr BYTE VK_MENU = 0x12;
inline constexpr BYTE VK_PAUSE = 0x13;
inline constexpr BYTE VK_CAPITAL = 0x14;
inline constexpr BYTE VK_ESCAPE = 0x1B;
inline constexpr BYTE VK_SPACE = 0x20;
// Page Up, and VK_NEXT is Page Down.
inline constexpr BYTE VK_PRIOR = 0x21;
inline constexpr BYTE VK_NEXT = 0x22;
inline constexpr BYTE VK_END = 0x23;
inline constexpr BYTE VK_HOME = 0x24;
inline constexpr BYTE VK_LEFT = 0x25;
inline constexpr BYTE VK_UP = 0x26;
inline constexpr BYTE VK_RIGHT = 0x27;
inline constexpr BYTE VK_DOWN = 0x28;
inline constexpr BYTE VK_SELECT = 0x29;
inline constexpr BYTE VK_PRINT = 0x2A;
inline constexpr BYTE VK_SNAPSHOT = 0x2C;
inline constexpr BYTE VK_INSERT = 0x2D;
inline constexpr BYTE VK_DELETE = 0x2E;
inline constexpr BYTE VK_HELP = 0x2F;
// '0'..'9' and 'A'..'Z' are their own virtual keys.
inline constexpr BYTE VK_LWIN = 0x5B;
inline constexpr BYTE VK_RWIN = 0x5C;
inline constexpr BYTE VK_APPS = 0x5D;
inline constexpr BYTE VK_NUMPAD0 = 0x60;
// The digits between are consecutive: key n is VK_NUMPAD0 + n, so 7 is 0x67.
inline constexpr BYTE VK_NUMPAD9 = 0x69;
inline constexpr BYTE VK_MULTIPLY = 0x6A;
inline constexpr BYTE VK_ADD = 0x6B;
inline constexpr BYTE VK_SEPARATOR = 0x6C;
inline constexpr BYTE VK_SUBTRACT = 0x6D;
inline constexpr BYTE VK_DECIMAL = 0x6E;
inline constexpr BYTE VK_DIVIDE = 0x6F;
inline constexpr BYTE VK_F1 = 0x70;
inline constexpr BYTE VK_F2 = 0x71;
inline constexpr BYTE VK_F3 = 0x72;
inline constexpr BYTE VK_F4 = 0x73;
inline constexpr BYTE VK_F5 = 0x74;
inline constexpr BYTE VK_F6 = 0x75;
inline constexpr BYTE VK_F7 = 0x76;
inline constexpr BYTE VK_F8 = 0x77;
inline constexpr BYTE VK_F9 = 0x78;
// The function keys are consecutive too: key n is VK_F1 + n - 1, which gives 0x79 for F10.
inline constexpr BYTE VK_F10 = 0x79;
inline constexpr BYTE VK_F11 = 0x7A;
inline constexpr BYTE VK_F12 = 0x7B;
inline constexpr BYTE VK_NUMLOCK = 0x90;
inline constexpr BYTE VK_SCROLL = 0x91;
inline constexpr BYTE VK_LSHIFT = 0xA0;
inline constexpr BYTE VK_RSHIFT = 0xA1;
inline constexpr BYTE VK_LCONTROL = 0xA2;
inline constexpr BYTE VK_RCONTROL = 0xA3;
inline constexpr BYTE VK_LMENU = 0xA4;
inline constexpr BYTE VK_RMENU = 0xA5;
// The characters beside these codes are those of the US layout; in another layout the numbered OEM
// keys may type something else.
inline constexpr BYTE VK_OEM_1 = 0xBA;      // ;:
inline constexpr BYTE VK_OEM_PLUS = 0xBB;   // =+
inline constexpr BYTE VK_OEM_COMMA = 0xBC;  // ,<
inline constexpr BYTE VK_OEM_MINUS = 0xBD;  // -_
inline constexpr BYTE VK_OEM_PERIOD = 0xBE; // .>
inline constexpr BYTE VK_OEM_2 = 0xBF;      // /?
inline constexpr BYTE VK_OEM_3 = 0xC0;      // `~
inline constexpr BYTE VK_OEM_4 = 0xDB;      // [{
inline constexpr BYTE VK_OEM_5 = 0xDC;      // \|
inline constexpr BYTE VK_OEM_6 = 0xDD;      // ]}
inline constexpr BYTE VK_OEM_7 = 0xDE;      // '"

// keybd_event flags.
inline constexpr DWORD KEYEVENTF_EXTENDEDKEY = 0x0001;
// Without this flag the stroke is a press, so a full keystroke takes two calls.
inline constexpr DWORD KEYEVENTF_KEYUP = 0x0002;

// Bits of a key message's LPARAM.
inline constexpr LPARAM KF_EXTENDED_BIT = LPARAM{1} << 24;
inline constexpr LPARAM KF_ALTDOWN_BIT = LPARAM{1} << 29;
// Set when the key was already down before the message, which tells a held key's repeats from its
// first press.
inline constexpr LPARAM KF_REPEAT_BIT = LPARAM{1} << 30;
// The 1 is an LPARAM so that the shift happens in that type's width and not in int's.
inline constexpr LPARAM KF_UP_BIT = LPARAM{1} << 31;

// WM_GETDLGCODE answers.
inline constexpr LRESULT DLGC_WANTARROWS = 0x0001;
inline constexpr LRESULT DLGC_WANTTAB = 0x0002;
inline constexpr LRESULT DLGC_WANTALLKEYS = 0x0004;
// The same bit as DLGC_WANTALLKEYS, so a test for one also matches the other.
inline constexpr LRESULT DLGC_WANTMESSAGE = 0x0004;
// Edit controls answer with this, and a dialog then selects their text when they get the focus by
// keyboard.
inline constexpr LRESULT DLGC_HASSETSEL = 0x0008;
inline constexpr LRESULT DLGC_DEFPUSHBUTTON = 0x0010;
inline constexpr LRESULT DLGC_UNDEFPUSHBUTTON = 0x0020;
inline constexpr LRESULT DLGC_RADIOBUTTON = 0x0040;
inline constexpr LRESULT DLGC_WANTCHARS = 0x0080;
inline constexpr LRESULT DLGC_STATIC = 0x0100;
inline constexpr LRESULT DLGC_BUTTON = 0x2000;

// ---- scroll bars -------------------------------------------------------------------------------------------------

// Which bar.
inline constexpr int SB_HORZ = 0;
inline constexpr int SB_VERT = 1;
// The bar is a control of its own, not part of a window's frame.
inline constexpr int SB_CTL = 2;
inline constexpr int SB_BOTH = 3;

// WM_HSCROLL / WM_VSCROLL request codes (low word of the WPARAM).
inline constexpr WORD SB_LINEUP = 0;
// The horizontal names repeat the vertical values, so one switch can serve WM_HSCROLL and
// WM_VSCROLL, but it cannot list both names as separate cases.
inline constexpr WORD SB_LINELEFT = 0;
inline constexpr WORD SB_LINEDOWN = 1;
inline constexpr WORD SB_LINERIGHT = 1;
inline constexpr WORD SB_PAGEUP = 2;
inline constexpr WORD SB_PAGELEFT = 2;
inline constexpr WORD SB_PAGEDOWN = 3;
inline constexpr WORD SB_PAGERIGHT = 3;
inline constexpr WORD SB_THUMBPOSITION = 4;
// Comes repeatedly while the thumb is dragged; SB_THUMBPOSITION comes once, when it is let go.
inline constexpr WORD SB_THUMBTRACK = 5;
inline constexpr WORD SB_TOP = 6;
inline constexpr WORD SB_LEFT = 6;
inline constexpr WORD SB_BOTTOM = 7;
inline constexpr WORD SB_RIGHT = 7;
inline constexpr WORD SB_ENDSCROLL = 8;

// SCROLLINFO masks.
inline constexpr UINT SIF_RANGE = 0x0001;
inline constexpr UINT SIF_PAGE = 0x0002;
inline constexpr UINT SIF_POS = 0x0004;
// Disables a bar that has nothing to scroll instead of hiding it. It is a behaviour, not a field,
// so SIF_ALL leaves it out and it must be added by hand.
inline constexpr UINT SIF_DISABLENOSCROLL = 0x0008;
inline constexpr UINT SIF_TRACKPOS = 0x0010;
inline constexpr UINT SIF_ALL = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_TRACKPOS;

// fMask names the fields that count in a call; with the default 0, none does. nMax belongs to the
// range, so the largest position is nMax - nPage + 1 for a page of at least 1: a range of 0 to 99
// with a page of 10 ends at 90.
struct SCROLLINFO {
    UINT cbSize = sizeof(SCROLLINFO);
    UINT fMask = 0;
    int nMin = 0;
    int nMax = 0;
    UINT nPage = 0;
    int nPos = 0;
    int nTrackPos = 0;
};

// EnableScrollBar.
inline constexpr UINT ESB_ENABLE_BOTH = 0x0000;
// The flags name the arrows to disable, so this is both bits together and 0 enables both.
inline constexpr UINT ESB_DISABLE_BOTH = 0x0003;
inline constexpr UINT ESB_DISABLE_LEFT = 0x0001;
inline constexpr UINT ESB_DISABLE_RIGHT = 0x0002;
inline constexpr UINT ESB_DISABLE_UP = 0x0001;
inline constexpr UINT ESB_DISABLE_DOWN = 0x0002;
inline constexpr UINT ESB_DISABLE_LTUP = ESB_DISABLE_LEFT;
inline constexpr UINT ESB_DISABLE_RTDN = ESB_DISABLE_RIGHT;

// Styles of the "SCROLLBAR" class.
inline constexpr DWORD SBS_HORZ = 0x0000;
inline constexpr DWORD SBS_VERT = 0x0001;
inline constexpr DWORD SBS_SIZEBOX = 0x0008;
inline constexpr DWORD SBS_SIZEGRIP = 0x0010;

} // namespace wm
