// The "BUTTON" class: push buttons (plain, default and owner-drawn), check boxes (two and three states) and radio
// buttons, in the classic look.
//
// A button is pressed by the left mouse button (it holds the mouse and shows itself pushed while the pointer stays
// on it; releasing it there clicks) or by the space bar (down pushes, up clicks). A click of an automatic check box
// or radio button changes its check first; every click ends with BN_CLICKED to the parent. A radio button that gets
// the focus by the keyboard (not with the left mouse button down) reports a click too, so that moving through a
// group with the arrow keys checks the button reached.
//
// Colours: push buttons draw in the system's button colours; check boxes and radio buttons ask their parent with
// WM_CTLCOLORSTATIC. An owner-drawn button asks its parent to draw all of it (WM_DRAWITEM, ODT_BUTTON) with
// ODS_SELECTED while pushed, ODS_FOCUS while focused, ODS_DISABLED while disabled.
#include "platform/wm/StdControlsPrivate.h"

#include "platform/gdi/Draw.h"
#include "platform/wm/Input.h"
#include "platform/wm/Paint.h"

namespace wm::detail {

namespace {

struct Button_Data : ControlData {
    LRESULT check = BST_UNCHECKED;
    bool pushed = false;   // shown pushed in
    bool tracking = false; // the left mouse button went down on it and it holds the mouse
    bool spaceDown = false;
    bool focused = false;
    gdi::HFONT font = nullptr;
};

constexpr int Button_CheckSize = 13;
constexpr int Button_CheckGap = 4;

DWORD Button_TypeOf(DWORD style) {
    return style & BS_TYPEMASK;
}

bool Button_IsPush(DWORD type) {
    return type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON;
}

bool Button_IsRadio(DWORD type) {
    return type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON;
}

bool Button_IsCheck(DWORD type) {
    return type == BS_CHECKBOX || type == BS_AUTOCHECKBOX || type == BS_3STATE || type == BS_AUTO3STATE;
}

void Button_Redraw(HWND hwnd) {
    InvalidateRect(hwnd, nullptr, false);
}

// An automatic radio button that is checked unchecks the automatic radio buttons beside it.
void Button_UncheckSiblings(HWND hwnd) {
    HWND parent = GetParent(hwnd);
    if (!parent) return;
    for (HWND h = GetWindow(parent, GW_CHILD); h; h = GetWindow(h, GW_HWNDNEXT)) {
        if (h == hwnd || Button_TypeOf(StyleOf(h)) != BS_AUTORADIOBUTTON) continue;
        if (auto data = DataOf<Button_Data>(h); data && data->check != BST_UNCHECKED) {
            data->check = BST_UNCHECKED;
            Button_Redraw(h);
        }
    }
}

void Button_Click(HWND hwnd, Button_Data& data) {
    switch (Button_TypeOf(StyleOf(hwnd))) {
    case BS_AUTOCHECKBOX: data.check = data.check == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED; break;
    case BS_AUTO3STATE: data.check = (data.check + 1) % 3; break;
    case BS_AUTORADIOBUTTON:
        data.check = BST_CHECKED;
        Button_UncheckSiblings(hwnd);
        break;
    default: break;
    }
    Button_Redraw(hwnd);
    NotifyParent(hwnd, BN_CLICKED);
}

void Button_SetPushed(HWND hwnd, Button_Data& data, bool pushed) {
    if (data.pushed == pushed) return;
    data.pushed = pushed;
    Button_Redraw(hwnd);
}

// The caption's DrawText flags. A window that reads right to left (WS_EX_RTLREADING) draws its caption as a
// right-to-left line; a right-aligned one (WS_EX_RIGHT) aligns a check box's or radio button's caption right.
UINT Button_TextFormat(HWND hwnd, DWORD style, bool push) {
    const auto exStyle = static_cast<DWORD>(GetWindowLongPtr(hwnd, GWL_EXSTYLE));
    UINT format = (style & BS_MULTILINE) ? gdi::DT_WORDBREAK : gdi::DT_SINGLELINE;
    if (exStyle & WS_EX_RTLREADING) format |= gdi::DT_RTLREADING;
    switch (style & BS_CENTER) {
    case BS_LEFT: format |= gdi::DT_LEFT; break;
    case BS_RIGHT: format |= gdi::DT_RIGHT; break;
    case BS_CENTER: format |= gdi::DT_CENTER; break;
    default: format |= push ? gdi::DT_CENTER : (exStyle & WS_EX_RIGHT) ? gdi::DT_RIGHT : gdi::DT_LEFT; break;
    }
    if (!(style & BS_MULTILINE)) {
        switch (style & BS_VCENTER) {
        case BS_TOP: break;
        case BS_BOTTOM: format |= gdi::DT_BOTTOM; break;
        default: format |= gdi::DT_VCENTER; break;
        }
    }
    return format;
}

// The text drawn into Rect; a multi-line text is centred vertically as a block.
void Button_DrawCaption(HDC dc, const std::string& text, TRect rect, UINT format, bool enabled) {
    if (format & gdi::DT_WORDBREAK) {
        TRect measure = rect;
        gdi::DrawText(dc, text, &measure, format | gdi::DT_CALCRECT);
        const int offset = std::max(0, (rect.Height() - measure.Height()) / 2);
        rect.Top += offset;
    }
    if (enabled) {
        const int mode = gdi::SetBkMode(dc, gdi::TRANSPARENT);
        gdi::DrawText(dc, text, &rect, format);
        gdi::SetBkMode(dc, mode);
    } else {
        DrawDisabledText(dc, text, rect, format);
    }
}

void Button_PaintPush(HWND hwnd, HDC dc, const Button_Data& data, DWORD style) {
    TRect r;
    GetClientRect(hwnd, &r);
    ControlColors(GetParent(hwnd), hwnd, WM_CTLCOLORBTN, dc);
    const bool isDefault = Button_TypeOf(style) == BS_DEFPUSHBUTTON;
    if (isDefault) {
        gdi::FrameRect(dc, r, gdi::GetSysColorBrush(gdi::COLOR_WINDOWFRAME));
        gdi::InflateRect(r, -1, -1);
    }
    if (data.pushed) {
        gdi::FrameRect(dc, r, gdi::GetSysColorBrush(gdi::COLOR_3DSHADOW));
        TRect face = r;
        gdi::InflateRect(face, -1, -1);
        gdi::FillRect(dc, face, gdi::GetSysColorBrush(gdi::COLOR_3DFACE));
    } else {
        TRect face = r;
        gdi::DrawFrameControl(dc, &face, gdi::DFC_BUTTON, gdi::DFCS_BUTTONPUSH);
    }
    TRect text = r;
    gdi::InflateRect(text, -3, -3);
    if (data.pushed) gdi::OffsetRect(text, 1, 1);
    gdi::SelectObject(dc, data.font ? data.font : DefaultControlFont());
    gdi::SetTextColor(dc, gdi::GetSysColor(gdi::COLOR_BTNTEXT));
    Button_DrawCaption(dc, GetWindowText(hwnd), text, Button_TextFormat(hwnd, style, true), !(style & WS_DISABLED));
    if (data.focused) {
        TRect focus = r;
        gdi::InflateRect(focus, -3, -3);
        gdi::DrawFocusRect(dc, focus);
    }
}

void Button_PaintCheck(HWND hwnd, HDC dc, const Button_Data& data, DWORD style) {
    TRect client;
    GetClientRect(hwnd, &client);
    gdi::HBRUSH brush = ControlColors(GetParent(hwnd), hwnd, WM_CTLCOLORSTATIC, dc);
    gdi::FillRect(dc, client, brush);
    const DWORD type = Button_TypeOf(style);
    const bool leftText = style & BS_LEFTTEXT;
    const int top = client.Top + (client.Height() - Button_CheckSize) / 2;
    const int left = leftText ? client.Right - Button_CheckSize : client.Left;
    TRect box{left, top, left + Button_CheckSize, top + Button_CheckSize};
    UINT state = Button_IsRadio(type) ? gdi::DFCS_BUTTONRADIO : gdi::DFCS_BUTTONCHECK;
    if (data.check == BST_CHECKED) state |= gdi::DFCS_CHECKED;
    if (data.check == BST_INDETERMINATE) state |= gdi::DFCS_CHECKED | gdi::DFCS_BUTTON3STATE;
    if (data.pushed) state |= gdi::DFCS_PUSHED;
    if (style & WS_DISABLED) state |= gdi::DFCS_INACTIVE;
    if (style & BS_FLAT) state |= gdi::DFCS_FLAT;
    gdi::DrawFrameControl(dc, &box, gdi::DFC_BUTTON, state);

    TRect text = client;
    if (leftText)
        text.Right = box.Left - Button_CheckGap;
    else
        text.Left = box.Right + Button_CheckGap;
    gdi::SelectObject(dc, data.font ? data.font : DefaultControlFont());
    const std::string caption = GetWindowText(hwnd);
    const UINT format = Button_TextFormat(hwnd, style, false);
    Button_DrawCaption(dc, caption, text, format, !(style & WS_DISABLED));
    if (data.focused && !caption.empty()) {
        // The focus rectangle hugs the text.
        TRect extent = text;
        gdi::DrawText(dc, caption, &extent, (format & ~(gdi::DT_VCENTER | gdi::DT_BOTTOM)) | gdi::DT_CALCRECT);
        const int height = extent.Height();
        extent.Top = (format & gdi::DT_WORDBREAK) ? text.Top + std::max(0, (text.Height() - height) / 2)
                                                  : text.Top + (text.Height() - height) / 2;
        extent.Bottom = extent.Top + height;
        if (format & gdi::DT_RIGHT) gdi::OffsetRect(extent, text.Right - extent.Right, 0);
        gdi::InflateRect(extent, 1, 0);
        gdi::IntersectRect(extent, extent, client);
        gdi::DrawFocusRect(dc, extent);
    }
}

void Button_PaintOwnerDraw(HWND hwnd, HDC dc, const Button_Data& data, DWORD style) {
    DRAWITEMSTRUCT dis;
    dis.CtlType = ODT_BUTTON;
    dis.CtlID = static_cast<UINT>(ControlId(hwnd));
    dis.itemAction = ODA_DRAWENTIRE;
    if (data.pushed) dis.itemState |= ODS_SELECTED;
    if (data.focused) dis.itemState |= ODS_FOCUS;
    if (style & WS_DISABLED) dis.itemState |= ODS_DISABLED;
    dis.hwndItem = hwnd;
    dis.hDC = dc;
    GetClientRect(hwnd, &dis.rcItem);
    if (HWND parent = GetParent(hwnd))
        SendMessage(parent, WM_DRAWITEM, static_cast<WPARAM>(dis.CtlID), reinterpret_cast<LPARAM>(&dis));
}

void Button_Paint(HWND hwnd, HDC dc, const Button_Data& data) {
    const DWORD style = StyleOf(hwnd);
    const DWORD type = Button_TypeOf(style);
    if (type == BS_OWNERDRAW)
        Button_PaintOwnerDraw(hwnd, dc, data, style);
    else if (Button_IsPush(type))
        Button_PaintPush(hwnd, dc, data, style);
    else if (Button_IsCheck(type) || Button_IsRadio(type))
        Button_PaintCheck(hwnd, dc, data, style);
}

LRESULT Button_DialogCode(DWORD type) {
    switch (type) {
    case BS_DEFPUSHBUTTON: return DLGC_BUTTON | DLGC_DEFPUSHBUTTON;
    case BS_PUSHBUTTON:
    case BS_OWNERDRAW: return DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON;
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON: return DLGC_BUTTON | DLGC_RADIOBUTTON;
    default: return DLGC_BUTTON;
    }
}

// ---- the window procedure's handlers ----

void Button_OnSetFocus(HWND hwnd, Button_Data& data) {
    data.focused = true;
    Button_Redraw(hwnd);
    const DWORD style = StyleOf(hwnd);
    if (style & BS_NOTIFY) NotifyParent(hwnd, BN_SETFOCUS);
    if (Button_IsRadio(Button_TypeOf(style)) && GetKeyState(VK_LBUTTON) >= 0 && data.check != BST_CHECKED)
        Button_Click(hwnd, data);
}

void Button_OnKillFocus(HWND hwnd, Button_Data& data) {
    data.focused = false;
    data.spaceDown = false;
    if (data.tracking) ReleaseCapture();
    Button_SetPushed(hwnd, data, false);
    Button_Redraw(hwnd);
    if (StyleOf(hwnd) & BS_NOTIFY) NotifyParent(hwnd, BN_KILLFOCUS);
}

// A press (and the second press of a double click) pushes the button and holds the mouse.
void Button_OnLButtonDown(HWND hwnd, UINT msg) {
    if (msg == WM_LBUTTONDBLCLK) {
        const DWORD type = Button_TypeOf(StyleOf(hwnd));
        if (Button_IsRadio(type) || type == BS_OWNERDRAW || (StyleOf(hwnd) & BS_NOTIFY))
            NotifyParent(hwnd, BN_DOUBLECLICKED);
    }
    if (GetFocus() != hwnd) SetFocus(hwnd);
    auto data = DataOf<Button_Data>(hwnd);
    if (!data) return;
    SetCapture(hwnd);
    data->tracking = true;
    Button_SetPushed(hwnd, *data, true);
}

void Button_OnMouseMove(HWND hwnd, Button_Data& data, LPARAM lParam) {
    if (!data.tracking) return;
    TRect client;
    GetClientRect(hwnd, &client);
    Button_SetPushed(hwnd, data, gdi::PtInRect(client, {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}));
}

void Button_OnLButtonUp(HWND hwnd, Button_Data& data) {
    if (!data.tracking) return;
    const bool click = data.pushed;
    ReleaseCapture();
    data.tracking = false;
    Button_SetPushed(hwnd, data, false);
    if (click) Button_Click(hwnd, data);
}

void Button_OnCaptureChanged(HWND hwnd, Button_Data& data, LPARAM lParam) {
    if (data.tracking && reinterpret_cast<HWND>(lParam) != hwnd) {
        data.tracking = false;
        Button_SetPushed(hwnd, data, false);
    }
}

// Space pushes the button (not while the mouse holds it, nor again while it repeats) and clicks it when released.
void Button_OnSpace(HWND hwnd, Button_Data& data, bool down, LPARAM lParam) {
    if (down && !(lParam & 0x40000000) && !data.tracking) {
        data.spaceDown = true;
        Button_SetPushed(hwnd, data, true);
    } else if (!down && data.spaceDown) {
        data.spaceDown = false;
        Button_SetPushed(hwnd, data, false);
        Button_Click(hwnd, data);
    }
}

void Button_OnSetCheck(HWND hwnd, Button_Data& data, WPARAM wParam) {
    const DWORD type = Button_TypeOf(StyleOf(hwnd));
    LRESULT value = static_cast<LRESULT>(wParam);
    if (value == BST_INDETERMINATE && type != BS_3STATE && type != BS_AUTO3STATE) value = BST_CHECKED;
    if (value != BST_UNCHECKED && value != BST_CHECKED && value != BST_INDETERMINATE) return;
    if (data.check != value) {
        data.check = value;
        Button_Redraw(hwnd);
    }
}

void Button_OnSetStyle(HWND hwnd, WPARAM wParam, LPARAM lParam) {
    const DWORD style = StyleOf(hwnd);
    const DWORD changed = (style & ~0xFFFFu) | (static_cast<DWORD>(wParam) & 0xFFFFu);
    if (changed != style) SetWindowLongPtr(hwnd, GWL_STYLE, static_cast<LONG_PTR>(changed));
    if (lParam) Button_Redraw(hwnd);
}

LRESULT Button_Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_NCCREATE) {
        AttachData<Button_Data>(hwnd);
        return DefWindowProc(hwnd, msg, wParam, lParam);
    }
    auto data = DataOf<Button_Data>(hwnd);
    if (!data) return DefWindowProc(hwnd, msg, wParam, lParam);
    Button_Data& d = *data;
    switch (msg) {
    case WM_GETDLGCODE: return Button_DialogCode(Button_TypeOf(StyleOf(hwnd)));
    case WM_SETFONT:
        d.font = reinterpret_cast<gdi::HFONT>(wParam);
        if (lParam) Button_Redraw(hwnd);
        return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(d.font);
    case WM_SETTEXT: {
        const LRESULT result = DefWindowProc(hwnd, msg, wParam, lParam);
        Button_Redraw(hwnd);
        return result;
    }
    case WM_ENABLE: Button_Redraw(hwnd); return 0;
    case WM_ERASEBKGND: return 1; // the paint covers everything
    case WM_PAINT:
    case WM_PRINTCLIENT: return PaintMessage(hwnd, msg, wParam, [&](HDC dc) { Button_Paint(hwnd, dc, d); });
    case WM_SETFOCUS: Button_OnSetFocus(hwnd, d); return 0;
    case WM_KILLFOCUS: Button_OnKillFocus(hwnd, d); return 0;
    case WM_LBUTTONDBLCLK:
    case WM_LBUTTONDOWN: Button_OnLButtonDown(hwnd, msg); return 0;
    case WM_MOUSEMOVE: Button_OnMouseMove(hwnd, d, lParam); return 0;
    case WM_LBUTTONUP: Button_OnLButtonUp(hwnd, d); return 0;
    case WM_CAPTURECHANGED: Button_OnCaptureChanged(hwnd, d, lParam); return 0;
    case WM_CANCELMODE:
        if (d.tracking) ReleaseCapture();
        return 0;
    case WM_KEYDOWN:
    case WM_KEYUP:
        if (wParam == VK_SPACE) Button_OnSpace(hwnd, d, msg == WM_KEYDOWN, lParam);
        return 0;
    case WM_CHAR: return 0;
    case BM_GETCHECK: return d.check;
    case BM_SETCHECK: Button_OnSetCheck(hwnd, d, wParam); return 0;
    case BM_GETSTATE: return d.check | (d.pushed ? BST_PUSHED : 0) | (d.focused ? BST_FOCUS : 0);
    case BM_SETSTATE: Button_SetPushed(hwnd, d, wParam != 0); return 0;
    case BM_SETSTYLE: Button_OnSetStyle(hwnd, wParam, lParam); return 0;
    case BM_CLICK:
        if (!(StyleOf(hwnd) & WS_DISABLED)) Button_Click(hwnd, d);
        return 0;
    default: return DefWindowProc(hwnd, msg, wParam, lParam);
    }
}

} // namespace

void RegisterButtonClass() {
    WNDCLASS wc;
    wc.style = CS_DBLCLKS | CS_PARENTDC | CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = Button_Proc;
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.lpszClassName = kButtonClass;
    RegisterClass(wc);
}

} // namespace wm::detail
