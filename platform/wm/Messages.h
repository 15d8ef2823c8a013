// The window layer's numbers, with the platform's names and values: messages, window and class styles, the flags of
// SetWindowPos and ShowWindow, the indexes of Get/SetWindowLong, hit-test codes, message-box types and answers, and
// the error codes GetLastError reports. Numbers quoted elsewhere (WM_THEMECHANGED = 794) hold as they stand.
// The framework's component messages (CM_BASE = 0xB000) belong to the framework classes, in the free range between
// WM_USER and WM_APP's end.
#pragma once

#include "platform/wm/InputCodes.h"
#include "platform/wm/Types.h"

namespace wm {

// ---- messages ------------------------------------------------------------------------------------------------------

inline constexpr UINT WM_NULL = 0x0000;
inline constexpr UINT WM_CREATE = 0x0001;
inline constexpr UINT WM_DESTROY = 0x0002;
inline constexpr UINT WM_MOVE = 0x0003;
inline constexpr UINT WM_SIZE = 0x0005;
inline constexpr UINT WM_ACTIVATE = 0x0006;
inline constexpr UINT WM_SETFOCUS = 0x0007;
inline constexpr UINT WM_KILLFOCUS = 0x0008;
inline constexpr UINT WM_ENABLE = 0x000A;
inline constexpr UINT WM_SETREDRAW = 0x000B;
inline constexpr UINT WM_SETTEXT = 0x000C;
inline constexpr UINT WM_GETTEXT = 0x000D;
inline constexpr UINT WM_GETTEXTLENGTH = 0x000E;
inline constexpr UINT WM_PAINT = 0x000F;
inline constexpr UINT WM_CLOSE = 0x0010;
inline constexpr UINT WM_QUERYENDSESSION = 0x0011;
// On the platform this message belongs to the thread's queue and has no target window: GetMessage
// returns zero on it, which ends the loop. Work tied to one window goes under WM_DESTROY instead.
inline constexpr UINT WM_QUIT = 0x0012;
inline constexpr UINT WM_QUERYOPEN = 0x0013;
inline constexpr UINT WM_ERASEBKGND = 0x0014;
inline constexpr UINT WM_SYSCOLORCHANGE = 0x0015;
inline constexpr UINT WM_ENDSESSION = 0x0016;
inline constexpr UINT WM_SHOWWINDOW = 0x0018;
inline constexpr UINT WM_SETTINGCHANGE = 0x001A;
// An alias with the same value, so a switch can name one of the two; listing both is a duplicate
// case label and does not compile.
inline constexpr UINT WM_WININICHANGE = WM_SETTINGCHANGE;
inline constexpr UINT WM_ACTIVATEAPP = 0x001C;
inline constexpr UINT WM_FONTCHANGE = 0x001D;
inline constexpr UINT WM_TIMECHANGE = 0x001E;
inline constexpr UINT WM_CANCELMODE = 0x001F;
inline constexpr UINT WM_SETCURSOR = 0x0020;
inline constexpr UINT WM_MOUSEACTIVATE = 0x0021;
inline constexpr UINT WM_CHILDACTIVATE = 0x0022;
inline constexpr UINT WM_GETMINMAXINFO = 0x0024;
inline constexpr UINT WM_NEXTDLGCTL = 0x0028;
inline constexpr UINT WM_DRAWITEM = 0x002B;
inline constexpr UINT WM_MEASUREITEM = 0x002C;
inline constexpr UINT WM_DELETEITEM = 0x002D;
inline constexpr UINT WM_VKEYTOITEM = 0x002E;
inline constexpr UINT WM_CHARTOITEM = 0x002F;
inline constexpr UINT WM_SETFONT = 0x0030;
inline constexpr UINT WM_GETFONT = 0x0031;
inline constexpr UINT WM_QUERYDRAGICON = 0x0037;
inline constexpr UINT WM_COMPAREITEM = 0x0039;
inline constexpr UINT WM_WINDOWPOSCHANGING = 0x0046;
inline constexpr UINT WM_WINDOWPOSCHANGED = 0x0047;
inline constexpr UINT WM_COPYDATA = 0x004A;
inline constexpr UINT WM_NOTIFY = 0x004E;
// The head of every WM_NOTIFY's structure (LPARAM points to it): who sent it and what happened.
struct NMHDR {
    // A control's own notification structure starts with this head, so a handler may read LPARAM
    // as an NMHDR first and cast to the larger type once it knows the sender and the code.
    HWND hwndFrom = nullptr;
    UINT_PTR idFrom = 0;
    // Codes are told apart together with the sender, since two kinds of control may use the same
    // number. The platform's common codes are negative numbers held unsigned: -2 arrives as
    // 0xFFFFFFFE, so compare as UINT and not with "< 0".
    UINT code = 0;
};
inline constexpr UINT WM_HELP = 0x0053;
inline constexpr UINT WM_CONTEXTMENU = 0x007B;
inline constexpr UINT WM_STYLECHANGING = 0x007C;
inline constexpr UINT WM_STYLECHANGED = 0x007D;
inline constexpr UINT WM_DISPLAYCHANGE = 0x007E;
inline constexpr UINT WM_GETICON = 0x007F;
inline constexpr UINT WM_SETICON = 0x0080;
inline constexpr UINT WM_NCCREATE = 0x0081;
// The numbers do not give the order of a window's life. On the platform WM_NCCREATE (0x0081) comes
// before WM_CREATE (0x0001), and WM_NCDESTROY follows WM_DESTROY as the last message, so state the
// procedure still needs must outlive WM_DESTROY.
inline constexpr UINT WM_NCDESTROY = 0x0082;
inline constexpr UINT WM_NCCALCSIZE = 0x0083;
inline constexpr UINT WM_NCHITTEST = 0x0084;
inline constexpr UINT WM_NCPAINT = 0x0085;
inline constexpr UINT WM_NCACTIVATE = 0x0086;
inline constexpr UINT WM_GETDLGCODE = 0x0087;
// Each non-client mouse message lies 0x0160 below its client twin: WM_NCMOUSEMOVE 0x00A0 + 0x0160
// = WM_MOUSEMOVE 0x0200, and WM_NCMBUTTONDBLCLK 0x00A9 + 0x0160 = WM_MBUTTONDBLCLK 0x0209. They
// fall outside WM_MOUSEFIRST..WM_MOUSELAST, so a filter on that range misses them.
inline constexpr UINT WM_NCMOUSEMOVE = 0x00A0;
inline constexpr UINT WM_NCLBUTTONDOWN = 0x00A1;
inline constexpr UINT WM_NCLBUTTONUP = 0x00A2;
inline constexpr UINT WM_NCLBUTTONDBLCLK = 0x00A3;
inline constexpr UINT WM_NCRBUTTONDOWN = 0x00A4;
inline constexpr UINT WM_NCRBUTTONUP = 0x00A5;
inline constexpr UINT WM_NCRBUTTONDBLCLK = 0x00A6;
inline constexpr UINT WM_NCMBUTTONDOWN = 0x00A7;
inline constexpr UINT WM_NCMBUTTONUP = 0x00A8;
inline constexpr UINT WM_NCMBUTTONDBLCLK = 0x00A9;
// The lower bound of the keyboard range, equal to WM_KEYDOWN. Use the pair in range tests with
// both ends included, and not as a case label beside WM_KEYDOWN.
inline constexpr UINT WM_KEYFIRST = 0x0100;
inline constexpr UINT WM_KEYDOWN = 0x0100;
inline constexpr UINT WM_KEYUP = 0x0101;
inline constexpr UINT WM_CHAR = 0x0102;
inline constexpr UINT WM_DEADCHAR = 0x0103;
// The four system-key messages repeat the four plain ones 4 higher: WM_KEYDOWN 0x0100 becomes
// 0x0104, WM_CHAR 0x0102 becomes 0x0106. Code that handles just the plain ones does not see keys
// pressed with Alt.
inline constexpr UINT WM_SYSKEYDOWN = 0x0104;
inline constexpr UINT WM_SYSKEYUP = 0x0105;
inline constexpr UINT WM_SYSCHAR = 0x0106;
inline constexpr UINT WM_SYSDEADCHAR = 0x0107;
// One past WM_SYSDEADCHAR, so the range takes in all eight key messages above. The IME messages at
// 0x010D and 0x010E lie beyond it and need their own test.
inline constexpr UINT WM_KEYLAST = 0x0108;
inline constexpr UINT WM_IME_STARTCOMPOSITION = 0x010D;
inline constexpr UINT WM_IME_ENDCOMPOSITION = 0x010E;
inline constexpr UINT WM_INITDIALOG = 0x0110;
inline constexpr UINT WM_COMMAND = 0x0111;
inline constexpr UINT WM_SYSCOMMAND = 0x0112;
inline constexpr UINT WM_TIMER = 0x0113;
inline constexpr UINT WM_HSCROLL = 0x0114;
inline constexpr UINT WM_VSCROLL = 0x0115;
inline constexpr UINT WM_INITMENU = 0x0116;
inline constexpr UINT WM_INITMENUPOPUP = 0x0117;
inline constexpr UINT WM_MENUSELECT = 0x011F;
inline constexpr UINT WM_MENUCHAR = 0x0120;
inline constexpr UINT WM_ENTERIDLE = 0x0121;
// The seven WM_CTLCOLOR messages are consecutive, 0x0132 to 0x0138, so one range test from this
// one to WM_CTLCOLORSTATIC catches them all; that holds only while the values stay together.
inline constexpr UINT WM_CTLCOLORMSGBOX = 0x0132;
inline constexpr UINT WM_CTLCOLOREDIT = 0x0133;
inline constexpr UINT WM_CTLCOLORLISTBOX = 0x0134;
inline constexpr UINT WM_CTLCOLORBTN = 0x0135;
inline constexpr UINT WM_CTLCOLORDLG = 0x0136;
inline constexpr UINT WM_CTLCOLORSCROLLBAR = 0x0137;
inline constexpr UINT WM_CTLCOLORSTATIC = 0x0138;
inline constexpr UINT WM_MOUSEFIRST = 0x0200;
inline constexpr UINT WM_MOUSEMOVE = 0x0200;
// Buttons come in threes: down, up, double click. With n = msg - WM_LBUTTONDOWN, n / 3 is the
// button and n % 3 the action: WM_RBUTTONUP gives n = 4, so button 1 (right) and action 1 (up).
// The wheel (n = 9) must be excluded first.
inline constexpr UINT WM_LBUTTONDOWN = 0x0201;
inline constexpr UINT WM_LBUTTONUP = 0x0202;
inline constexpr UINT WM_LBUTTONDBLCLK = 0x0203;
inline constexpr UINT WM_RBUTTONDOWN = 0x0204;
inline constexpr UINT WM_RBUTTONUP = 0x0205;
inline constexpr UINT WM_RBUTTONDBLCLK = 0x0206;
inline constexpr UINT WM_MBUTTONDOWN = 0x0207;
inline constexpr UINT WM_MBUTTONUP = 0x0208;
inline constexpr UINT WM_MBUTTONDBLCLK = 0x0209;
inline constexpr UINT WM_MOUSEWHEEL = 0x020A;
// Equal to WM_MOUSEWHEEL, the highest message in the range. A mouse message added above 0x020A
// would be skipped by range filters unless this bound moves with it.
inline constexpr UINT WM_MOUSELAST = 0x020A;
inline constexpr UINT WM_PARENTNOTIFY = 0x0210;
inline constexpr UINT WM_ENTERMENULOOP = 0x0211;
inline constexpr UINT WM_EXITMENULOOP = 0x0212;
inline constexpr UINT WM_SIZING = 0x0214;
inline constexpr UINT WM_CAPTURECHANGED = 0x0215;
inline constexpr UINT WM_MOVING = 0x0216;
inline constexpr UINT WM_MDICREATE = 0x0220;
inline constexpr UINT WM_MDIDESTROY = 0x0221;
inline constexpr UINT WM_MDIACTIVATE = 0x0222;
inline constexpr UINT WM_MDIRESTORE = 0x0223;
inline constexpr UINT WM_MDINEXT = 0x0224;
inline constexpr UINT WM_MDIMAXIMIZE = 0x0225;
inline constexpr UINT WM_MDITILE = 0x0226;
inline constexpr UINT WM_MDICASCADE = 0x0227;
inline constexpr UINT WM_MDIICONARRANGE = 0x0228;
inline constexpr UINT WM_MDIGETACTIVE = 0x0229;
// The MDI numbers are not one block. WM_ENTERSIZEMOVE, WM_EXITSIZEMOVE and WM_DROPFILES sit
// between this one and WM_MDIREFRESHMENU, so a range test from WM_MDICREATE to WM_MDIREFRESHMENU
// would also take those three; name the messages instead.
inline constexpr UINT WM_MDISETMENU = 0x0230;
inline constexpr UINT WM_ENTERSIZEMOVE = 0x0231;
inline constexpr UINT WM_EXITSIZEMOVE = 0x0232;
inline constexpr UINT WM_DROPFILES = 0x0233;
inline constexpr UINT WM_MDIREFRESHMENU = 0x0234;
// Hover and leave are numbered apart from the other mouse messages: a filter up to WM_MOUSELAST
// (0x020A) does not let them through.
inline constexpr UINT WM_MOUSEHOVER = 0x02A1;
inline constexpr UINT WM_MOUSELEAVE = 0x02A3;
inline constexpr UINT WM_CUT = 0x0300;
inline constexpr UINT WM_COPY = 0x0301;
inline constexpr UINT WM_PASTE = 0x0302;
inline constexpr UINT WM_CLEAR = 0x0303;
inline constexpr UINT WM_UNDO = 0x0304;
inline constexpr UINT WM_QUERYNEWPALETTE = 0x030F;
inline constexpr UINT WM_PALETTEISCHANGING = 0x0310;
inline constexpr UINT WM_PALETTECHANGED = 0x0311;
inline constexpr UINT WM_HOTKEY = 0x0312;
inline constexpr UINT WM_PRINT = 0x0317;
inline constexpr UINT WM_PRINTCLIENT = 0x0318;
inline constexpr UINT WM_THEMECHANGED = 0x031A;
inline constexpr UINT WM_USER = 0x0400;
// CM_BASE (0xB000) is WM_APP + 0x3000, so an application's own messages must keep their offset
// from WM_APP below 0x3000 or they run into the framework's.
inline constexpr UINT WM_APP = 0x8000;

// ---- window styles --------------------------------------------------------------------------------------------------

inline constexpr DWORD WS_OVERLAPPED = 0x00000000;
// The top bit of the style. Held in a signed 32-bit value the style is negative, so test it with &
// and not with "> 0".
inline constexpr DWORD WS_POPUP = 0x80000000;
inline constexpr DWORD WS_CHILD = 0x40000000;
inline constexpr DWORD WS_MINIMIZE = 0x20000000;
inline constexpr DWORD WS_VISIBLE = 0x10000000;
inline constexpr DWORD WS_DISABLED = 0x08000000;
inline constexpr DWORD WS_CLIPSIBLINGS = 0x04000000;
inline constexpr DWORD WS_CLIPCHILDREN = 0x02000000;
inline constexpr DWORD WS_MAXIMIZE = 0x01000000;
inline constexpr DWORD WS_BORDER = 0x00800000;
inline constexpr DWORD WS_DLGFRAME = 0x00400000;
// Two bits, 0x00C00000. A window with WS_BORDER alone already gives a non-zero result for style &
// WS_CAPTION, so a caption test must be (style & WS_CAPTION) == WS_CAPTION.
inline constexpr DWORD WS_CAPTION = WS_BORDER | WS_DLGFRAME;
inline constexpr DWORD WS_VSCROLL = 0x00200000;
inline constexpr DWORD WS_HSCROLL = 0x00100000;
inline constexpr DWORD WS_SYSMENU = 0x00080000;
inline constexpr DWORD WS_THICKFRAME = 0x00040000;
inline constexpr DWORD WS_GROUP = 0x00020000;
inline constexpr DWORD WS_TABSTOP = 0x00010000;
// The same bit as WS_GROUP, as WS_MAXIMIZEBOX is the same as WS_TABSTOP. The bit alone does not
// tell which is meant: on a control in a dialog it is group or tab stop, on a window with a
// caption and system menu it is the box. Check the kind of window before reading it.
inline constexpr DWORD WS_MINIMIZEBOX = 0x00020000;
inline constexpr DWORD WS_MAXIMIZEBOX = 0x00010000;
// Zero, like WS_OVERLAPPED, so no bit can be tested for it: an overlapped window is one with
// neither WS_POPUP nor WS_CHILD.
inline constexpr DWORD WS_TILED = WS_OVERLAPPED;
inline constexpr DWORD WS_ICONIC = WS_MINIMIZE;
inline constexpr DWORD WS_SIZEBOX = WS_THICKFRAME;
inline constexpr DWORD WS_CHILDWINDOW = WS_CHILD;
// Comes to 0x00CF0000. Because the box bits double as WS_GROUP and WS_TABSTOP, a window made with
// this style also appears to have those two.
inline constexpr DWORD WS_OVERLAPPEDWINDOW =
    WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
// Comes to 0x80880000. It holds WS_BORDER but not WS_DLGFRAME, so there is no caption until
// WS_CAPTION is added.
inline constexpr DWORD WS_POPUPWINDOW = WS_POPUP | WS_BORDER | WS_SYSMENU;

// Extended styles are a separate word whose bits overlap the plain styles: WS_EX_CONTROLPARENT and
// WS_TABSTOP are both 0x00010000. Both sets are DWORD, so the compiler does not notice one passed
// in place of the other.
inline constexpr DWORD WS_EX_DLGMODALFRAME = 0x00000001;
inline constexpr DWORD WS_EX_NOPARENTNOTIFY = 0x00000004;
inline constexpr DWORD WS_EX_TOPMOST = 0x00000008;
inline constexpr DWORD WS_EX_ACCEPTFILES = 0x00000010;
inline constexpr DWORD WS_EX_TRANSPARENT = 0x00000020;
inline constexpr DWORD WS_EX_MDICHILD = 0x00000040;
inline constexpr DWORD WS_EX_TOOLWINDOW = 0x00000080;
inline constexpr DWORD WS_EX_WINDOWEDGE = 0x00000100;
inline constexpr DWORD WS_EX_CLIENTEDGE = 0x00000200;
inline constexpr DWORD WS_EX_CONTEXTHELP = 0x00000400;
inline constexpr DWORD WS_EX_RIGHT = 0x00001000;
inline constexpr DWORD WS_EX_RTLREADING = 0x00002000;
inline constexpr DWORD WS_EX_LEFTSCROLLBAR = 0x00004000;
inline constexpr DWORD WS_EX_CONTROLPARENT = 0x00010000;
inline constexpr DWORD WS_EX_STATICEDGE = 0x00020000;
inline constexpr DWORD WS_EX_APPWINDOW = 0x00040000;
inline constexpr DWORD WS_EX_LAYERED = 0x00080000;
inline constexpr DWORD WS_EX_NOACTIVATE = 0x08000000;
inline constexpr DWORD WS_EX_OVERLAPPEDWINDOW = WS_EX_WINDOWEDGE | WS_EX_CLIENTEDGE;
// Comes to 0x00000188 and includes WS_EX_TOPMOST, so choosing it for the small caption also asks
// for a window above the ordinary ones.
inline constexpr DWORD WS_EX_PALETTEWINDOW = WS_EX_WINDOWEDGE | WS_EX_TOOLWINDOW | WS_EX_TOPMOST;

// Class styles belong to the window class and so apply to its windows together. Mind the order
// here: vertical is bit 1 and horizontal bit 2.
inline constexpr UINT CS_VREDRAW = 0x0001;
inline constexpr UINT CS_HREDRAW = 0x0002;
inline constexpr UINT CS_DBLCLKS = 0x0008;
inline constexpr UINT CS_OWNDC = 0x0020;
inline constexpr UINT CS_CLASSDC = 0x0040;
inline constexpr UINT CS_PARENTDC = 0x0080;
inline constexpr UINT CS_NOCLOSE = 0x0200;
inline constexpr UINT CS_SAVEBITS = 0x0800;
inline constexpr UINT CS_BYTEALIGNCLIENT = 0x1000;
inline constexpr UINT CS_BYTEALIGNWINDOW = 0x2000;
inline constexpr UINT CS_GLOBALCLASS = 0x4000;

// The smallest int, -2147483648; the cast is there because 0x80000000 does not fit a positive int.
// Compare with it before any arithmetic: negating it or subtracting from it overflows.
inline constexpr int CW_USEDEFAULT = static_cast<int>(0x80000000u);

// ---- positions, showing ------------------------------------------------------------------------------------------

inline constexpr UINT SWP_NOSIZE = 0x0001;
inline constexpr UINT SWP_NOMOVE = 0x0002;
inline constexpr UINT SWP_NOZORDER = 0x0004;
inline constexpr UINT SWP_NOREDRAW = 0x0008;
inline constexpr UINT SWP_NOACTIVATE = 0x0010;
// The SWP_NO... flags say what to leave alone, so passing 0 moves, sizes and reorders the window.
// To have just the frame recalculated, combine this with SWP_NOSIZE, SWP_NOMOVE and SWP_NOZORDER:
// 0x0020 + 0x0001 + 0x0002 + 0x0004 = 0x0027.
inline constexpr UINT SWP_FRAMECHANGED = 0x0020;
inline constexpr UINT SWP_SHOWWINDOW = 0x0040;
inline constexpr UINT SWP_HIDEWINDOW = 0x0080;
inline constexpr UINT SWP_NOCOPYBITS = 0x0100;
inline constexpr UINT SWP_NOOWNERZORDER = 0x0200;
inline constexpr UINT SWP_NOSENDCHANGING = 0x0400;
inline constexpr UINT SWP_DRAWFRAME = SWP_FRAMECHANGED;
inline constexpr UINT SWP_NOREPOSITION = SWP_NOOWNERZORDER;
inline constexpr UINT SWP_DEFERERASE = 0x2000;
inline constexpr UINT SWP_ASYNCWINDOWPOS = 0x4000;
// Reported in WM_WINDOWPOSCHANGED: the client area kept its size / its place, the window was minimised, maximised
// or restored. DefWindowProc sends WM_SIZE and WM_MOVE from them.
inline constexpr UINT SWP_NOCLIENTSIZE = 0x0800;
// As WM_SIZE and WM_MOVE come out of DefWindowProc's handling, a procedure that keeps
// WM_WINDOWPOSCHANGED to itself gets neither of them from that change.
inline constexpr UINT SWP_NOCLIENTMOVE = 0x1000;
// With this one all sixteen low bits of the SWP flags are taken; a further flag has to start at
// 0x00010000.
inline constexpr UINT SWP_STATECHANGED = 0x8000;

// The SW_ values are numbers and not bits: SW_SHOWMAXIMIZED (3) would equal SW_SHOWNORMAL |
// SW_SHOWMINIMIZED. Compare them with == and do not combine them.
inline constexpr int SW_HIDE = 0;
inline constexpr int SW_SHOWNORMAL = 1;
inline constexpr int SW_NORMAL = 1;
inline constexpr int SW_SHOWMINIMIZED = 2;
inline constexpr int SW_SHOWMAXIMIZED = 3;
inline constexpr int SW_MAXIMIZE = 3;
inline constexpr int SW_SHOWNOACTIVATE = 4;
inline constexpr int SW_SHOW = 5;
inline constexpr int SW_MINIMIZE = 6;
inline constexpr int SW_SHOWMINNOACTIVE = 7;
// Differs from SW_SHOWNOACTIVATE (4): on the platform both show without activating, but this one
// keeps the window's present state, while the other brings a minimised or maximised window back to
// its normal size.
inline constexpr int SW_SHOWNA = 8;
inline constexpr int SW_RESTORE = 9;
inline constexpr int SW_SHOWDEFAULT = 10;
inline constexpr int SW_FORCEMINIMIZE = 11;

inline constexpr WPARAM SIZE_RESTORED = 0;
inline constexpr WPARAM SIZE_MINIMIZED = 1;
// WM_SIZE's numbering is not ShowWindow's: 2 means maximised here but minimised as
// SW_SHOWMINIMIZED, so one cannot be passed on as the other.
inline constexpr WPARAM SIZE_MAXIMIZED = 2;

// The coordinates a minimised top-level window is parked at.
inline constexpr int kMinimizedPosition = -32000;

// ---- window data ---------------------------------------------------------------------------------------------------

inline constexpr int GWL_WNDPROC = -4;
// The fixed fields have negative indexes because, on the platform, zero and up address the extra
// bytes reserved for each window by its class.
inline constexpr int GWL_HINSTANCE = -6;
inline constexpr int GWL_HWNDPARENT = -8;
inline constexpr int GWL_ID = -12;
inline constexpr int GWL_STYLE = -16;
inline constexpr int GWL_EXSTYLE = -20;
inline constexpr int GWL_USERDATA = -21;
inline constexpr int GWLP_WNDPROC = GWL_WNDPROC;
inline constexpr int GWLP_HINSTANCE = GWL_HINSTANCE;
inline constexpr int GWLP_HWNDPARENT = GWL_HWNDPARENT;
inline constexpr int GWLP_ID = GWL_ID;
inline constexpr int GWLP_USERDATA = GWL_USERDATA;

// Class indexes reuse numbers of the window indexes: -8 is also GWL_HWNDPARENT and -20 also
// GWL_EXSTYLE. An index given to the wrong family of functions compiles and picks another field.
inline constexpr int GCL_MENUNAME = -8;
inline constexpr int GCL_HBRBACKGROUND = -10;
inline constexpr int GCL_HCURSOR = -12;
inline constexpr int GCL_HICON = -14;
inline constexpr int GCL_CBWNDEXTRA = -18;
inline constexpr int GCL_CBCLSEXTRA = -20;
inline constexpr int GCL_WNDPROC = -24;
inline constexpr int GCL_STYLE = -26;
inline constexpr int GCLP_HBRBACKGROUND = GCL_HBRBACKGROUND;
inline constexpr int GCLP_HCURSOR = GCL_HCURSOR;
inline constexpr int GCLP_HICON = GCL_HICON;
inline constexpr int GCLP_WNDPROC = GCL_WNDPROC;

inline constexpr UINT GW_HWNDFIRST = 0;
inline constexpr UINT GW_HWNDLAST = 1;
// On the platform "next" goes down the z-order and "first" is the topmost sibling. A loop that
// moves or destroys windows should fetch the next one before touching the current one.
inline constexpr UINT GW_HWNDNEXT = 2;
inline constexpr UINT GW_HWNDPREV = 3;
inline constexpr UINT GW_OWNER = 4;
inline constexpr UINT GW_CHILD = 5;
inline constexpr UINT GW_ENABLEDPOPUP = 6;

inline constexpr UINT GA_PARENT = 1;
inline constexpr UINT GA_ROOT = 2;
// On the platform GA_ROOT follows parents alone, while this one follows owners as well, so for an
// owned dialog GA_ROOT stops at the dialog and this goes on to its owner.
inline constexpr UINT GA_ROOTOWNER = 3;

// ---- the queue ------------------------------------------------------------------------------------------------------

inline constexpr UINT PM_NOREMOVE = 0x0000;
// PM_NOREMOVE is zero, so the choice rests on this bit alone: without it the message stays in the
// queue and the next peek finds it again.
inline constexpr UINT PM_REMOVE = 0x0001;
inline constexpr UINT PM_NOYIELD = 0x0002;

inline constexpr UINT USER_TIMER_MINIMUM = 0x0000000A;
// The largest signed 32-bit value, about 24.8 days in milliseconds; a longer wait has to be
// counted over several timer ticks.
inline constexpr UINT USER_TIMER_MAXIMUM = 0x7FFFFFFF;

// ---- system commands, hit tests ----------------------------------------------------------------------------------

inline constexpr WPARAM SC_SIZE = 0xF000;
// On the platform the low four bits of WM_SYSCOMMAND's WPARAM are used internally, so mask before
// comparing: 0xF012 & 0xFFF0 = 0xF010, which is SC_MOVE.
inline constexpr WPARAM SC_MOVE = 0xF010;
inline constexpr WPARAM SC_MINIMIZE = 0xF020;
inline constexpr WPARAM SC_MAXIMIZE = 0xF030;
// The gap before this value is not free: Mdi.h defines SC_NEXTWINDOW as 0xF040 and SC_PREVWINDOW
// as 0xF050.
inline constexpr WPARAM SC_CLOSE = 0xF060;
inline constexpr WPARAM SC_KEYMENU = 0xF100;
inline constexpr WPARAM SC_RESTORE = 0xF120;

inline constexpr LRESULT HTERROR = -2;
// Negative, so a hit-test code packed into a 16-bit half of a parameter must be read back as
// signed: -1 is stored as 0xFFFF and would otherwise come out as 65535.
inline constexpr LRESULT HTTRANSPARENT = -1;
inline constexpr LRESULT HTNOWHERE = 0;
inline constexpr LRESULT HTCLIENT = 1;
inline constexpr LRESULT HTCAPTION = 2;
inline constexpr LRESULT HTSYSMENU = 3;
inline constexpr LRESULT HTGROWBOX = 4;
inline constexpr LRESULT HTSIZE = HTGROWBOX;
inline constexpr LRESULT HTMENU = 5;
inline constexpr LRESULT HTHSCROLL = 6;
inline constexpr LRESULT HTVSCROLL = 7;
inline constexpr LRESULT HTMINBUTTON = 8;
inline constexpr LRESULT HTMAXBUTTON = 9;
// The eight sizing edges and corners run from here to HTBOTTOMRIGHT, 10 to 17, so a range test
// finds them; HTBORDER (18) is just outside it.
inline constexpr LRESULT HTLEFT = 10;
inline constexpr LRESULT HTRIGHT = 11;
inline constexpr LRESULT HTTOP = 12;
inline constexpr LRESULT HTTOPLEFT = 13;
inline constexpr LRESULT HTTOPRIGHT = 14;
inline constexpr LRESULT HTBOTTOM = 15;
inline constexpr LRESULT HTBOTTOMLEFT = 16;
inline constexpr LRESULT HTBOTTOMRIGHT = 17;
inline constexpr LRESULT HTBORDER = 18;
inline constexpr LRESULT HTREDUCE = HTMINBUTTON;
inline constexpr LRESULT HTZOOM = HTMAXBUTTON;
inline constexpr LRESULT HTCLOSE = 20;
inline constexpr LRESULT HTHELP = 21;

// ---- message boxes -------------------------------------------------------------------------------------------------

inline constexpr UINT MB_OK = 0x0000;
// The button set is a number in the low four bits and not a set of flags: MB_YESNOCANCEL (3)
// contains the bits of both 1 and 2. Mask with MB_TYPEMASK and compare with ==.
inline constexpr UINT MB_OKCANCEL = 0x0001;
inline constexpr UINT MB_ABORTRETRYIGNORE = 0x0002;
inline constexpr UINT MB_YESNOCANCEL = 0x0003;
inline constexpr UINT MB_YESNO = 0x0004;
inline constexpr UINT MB_RETRYCANCEL = 0x0005;
inline constexpr UINT MB_ICONHAND = 0x0010;
inline constexpr UINT MB_ICONERROR = MB_ICONHAND;
inline constexpr UINT MB_ICONSTOP = MB_ICONHAND;
inline constexpr UINT MB_ICONQUESTION = 0x0020;
// Has the bits of both MB_ICONHAND and MB_ICONQUESTION, so testing for either with & alone also
// matches this icon; mask with MB_ICONMASK first.
inline constexpr UINT MB_ICONEXCLAMATION = 0x0030;
inline constexpr UINT MB_ICONWARNING = MB_ICONEXCLAMATION;
inline constexpr UINT MB_ICONASTERISK = 0x0040;
inline constexpr UINT MB_ICONINFORMATION = MB_ICONASTERISK;
inline constexpr UINT MB_DEFBUTTON1 = 0x0000;
inline constexpr UINT MB_DEFBUTTON2 = 0x0100;
// Shifting the masked field right by 8 gives the default button counted from zero: 0x0200 gives 2,
// the third button.
inline constexpr UINT MB_DEFBUTTON3 = 0x0200;
inline constexpr UINT MB_APPLMODAL = 0x0000;
inline constexpr UINT MB_SYSTEMMODAL = 0x1000;
inline constexpr UINT MB_TASKMODAL = 0x2000;
// The three masks split the flags into separate fields: MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2
// is 0x0134, which gives 0x0004, 0x0030 and 0x0100. The modality bits, 0x1000 and 0x2000, lie
// outside all three.
inline constexpr UINT MB_TYPEMASK = 0x000F;
inline constexpr UINT MB_ICONMASK = 0x00F0;
inline constexpr UINT MB_DEFMASK = 0x0F00;

// The answers start at 1, which leaves 0 for a message box that could not be shown, as on the
// platform.
inline constexpr int IDOK = 1;
inline constexpr int IDCANCEL = 2;
inline constexpr int IDABORT = 3;
inline constexpr int IDRETRY = 4;
inline constexpr int IDIGNORE = 5;
inline constexpr int IDYES = 6;
inline constexpr int IDNO = 7;

// ---- system parameters ----------------------------------------------------------------------------------------------

inline constexpr UINT SPI_GETWORKAREA = 0x0030;

// ---- errors (GetLastError) ------------------------------------------------------------------------------------------

inline constexpr DWORD ERROR_SUCCESS = 0;
inline constexpr DWORD ERROR_ACCESS_DENIED = 5;
inline constexpr DWORD ERROR_INVALID_HANDLE = 6;
inline constexpr DWORD ERROR_CANNOT_MAKE = 82; // a file (a picture, a printed document) cannot be made
inline constexpr DWORD ERROR_INVALID_PARAMETER = 87;
inline constexpr DWORD ERROR_INVALID_WINDOW_HANDLE = 1400;
inline constexpr DWORD ERROR_INVALID_CURSOR_HANDLE = 1402;
inline constexpr DWORD ERROR_TLW_WITH_WSCHILD = 1406;
// The list is not in numeric order here: 1436 stands between 1406 and 1407, so look for a value
// through the whole list before adding one.
inline constexpr DWORD ERROR_CHILD_WINDOW_MENU = 1436;
inline constexpr DWORD ERROR_CANNOT_FIND_WND_CLASS = 1407;
inline constexpr DWORD ERROR_CLASS_ALREADY_EXISTS = 1410;
inline constexpr DWORD ERROR_CLASS_DOES_NOT_EXIST = 1411;
inline constexpr DWORD ERROR_CLASS_HAS_WINDOWS = 1412;
inline constexpr DWORD ERROR_INVALID_INDEX = 1413;

} // namespace wm
