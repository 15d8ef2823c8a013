// The "COMBOBOX" class: a selection field with a list. CBS_DROPDOWN has an edit part ("EDIT" child) and a
// drop-down list; CBS_DROPDOWNLIST shows the selected item in the field and drops the list down; CBS_SIMPLE has an
// edit part over a list that always shows. The list is a "ComboLBox" (the list box procedure with the combo box's
// own handling of the mouse while dropped down).
//
// The user:
//   - drops the list down with a click on the button (anywhere on a drop-down list's field), F4, or Alt+Down/Up;
//     while it is down the pointer highlights the item under it, a click (or a release after pressing on the combo
//     box and dragging into the list) chooses it, and a click anywhere else closes the list without a choice;
//   - changes the selection with Up, Down, Page Up, Page Down (and Home, End, or a typed first letter in a
//     drop-down list), closed or dropped down: each change is a choice at once;
//   - scrolls the list while it is down with the wheel, as a list box scrolls; closed, the wheel steps the selection
//     of the box with the focus an item a notch, as Up and Down do;
//   - closes the list with Enter (keeping the choice), Escape (closing without one) or Tab, or by moving the focus.
// The field follows the selection (an edit part gets the item's text, all of it selected).
//
// Notifications to the parent: CBN_DROPDOWN before the list shows; CBN_SELENDOK (a choice) or CBN_SELENDCANCEL,
// then CBN_CLOSEUP when it closes; CBN_SELCHANGE for every choice that changed the selection (after CBN_CLOSEUP for
// a choice made with the mouse, so that the list is closed by then); CBN_EDITUPDATE and CBN_EDITCHANGE when the user
// changed the edit part's text; CBN_DBLCLK (a simple combo box's list); CBN_SETFOCUS and CBN_KILLFOCUS as the focus
// enters or leaves the combo box and its edit part. Messages (CB_SETCURSEL, WM_SETTEXT ...) report nothing.
//
// The list asks the combo box for its colours (WM_CTLCOLORLISTBOX), and the combo box passes its children's
// WM_CTLCOLOR requests on to its own parent. A drop-down combo box keeps the height of its field whatever height it
// is given; the list's height shows CB_SETMINVISIBLE items (30 unless set).
#include "platform/wm/StdControlsPrivate.h"

#include "platform/gdi/Draw.h"
#include "platform/wm/Input.h"
#include "platform/wm/InputRecord.h"
#include "platform/wm/Paint.h"

#include <algorithm>

namespace wm::detail {

namespace {

struct Combo_Data : ControlData {
    HWND edit = nullptr;
    HWND list = nullptr;
    int sel = -1; // the selection; while dropped down the list highlights what the pointer is over
    bool dropped = false;
    bool focused = false;
    bool buttonPushed = false;
    bool pressOpened = false;   // the left button that dropped the list down is still down
    bool scrollingList = false; // the list's scroll bar holds the mouse
    bool settingText = false;   // the edit part's text changes from the combo box, not from the user
    int fieldHeight = 13;
    int droppedWidth = 0;
    int minVisible = 30;
    int wheelLeft = 0; // turns of the wheel that have not made a step yet (WheelLines)
    gdi::HFONT font = nullptr;
};

using Combo_Ref = std::shared_ptr<Combo_Data>;

constexpr int Combo_Edge = 2;

DWORD Combo_Kind(HWND hwnd) {
    return StyleOf(hwnd) & 0x3;
}

bool Combo_HasEdit(HWND hwnd) {
    return Combo_Kind(hwnd) == CBS_DROPDOWN || Combo_Kind(hwnd) == CBS_SIMPLE;
}

// The combo box a drop-down list belongs to (kept in the list's extra bytes).
HWND Combo_OfList(HWND list) {
    return reinterpret_cast<HWND>(GetWindowLongPtr(list, 0));
}

LRESULT Combo_ToList(const Combo_Data& d, UINT msg, WPARAM wParam = 0, LPARAM lParam = 0) {
    return d.list ? SendMessage(d.list, msg, wParam, lParam) : 0;
}

int Combo_ItemCount(const Combo_Data& d) {
    return static_cast<int>(Combo_ToList(d, LB_GETCOUNT));
}

std::string Combo_ItemText(const Combo_Data& d, int i) {
    const LRESULT n = Combo_ToList(d, LB_GETTEXTLEN, static_cast<WPARAM>(i));
    if (n < 0) return {};
    std::string text(static_cast<size_t>(n) + 1, '\0');
    Combo_ToList(d, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<size_t>(n));
    return text;
}

int Combo_FullHeight(const Combo_Data& d) {
    return d.fieldHeight + 2 * Combo_Edge + 4;
}

TRect Combo_ButtonRect(HWND hwnd) {
    TRect r;
    GetClientRect(hwnd, &r);
    gdi::InflateRect(r, -Combo_Edge, -Combo_Edge);
    if (Combo_Kind(hwnd) == CBS_SIMPLE) return {};
    return {std::max(r.Left, r.Right - gdi::GetSystemMetrics(gdi::SM_CXVSCROLL)), r.Top, r.Right, r.Bottom};
}

// The selection field (a drop-down list's text, an edit part's place).
TRect Combo_FieldRect(HWND hwnd, const Combo_Data& d) {
    TRect r;
    GetClientRect(hwnd, &r);
    if (Combo_Kind(hwnd) == CBS_SIMPLE) r.Bottom = std::min(r.Bottom, Combo_FullHeight(d));
    gdi::InflateRect(r, -Combo_Edge - 1, -Combo_Edge - 1);
    const TRect button = Combo_ButtonRect(hwnd);
    if (!gdi::IsRectEmpty(button)) r.Right = std::max(r.Left, button.Left - 1);
    return r;
}

void Combo_Redraw(HWND hwnd) {
    InvalidateRect(hwnd, nullptr, false);
}

// Places the edit part (and a simple combo box's list).
void Combo_LayoutChildren(HWND hwnd, const Combo_Data& d) {
    if (d.edit) {
        const TRect field = Combo_FieldRect(hwnd, d);
        const int top = field.Top + std::max(0, (field.Height() - d.fieldHeight) / 2);
        SetWindowPos(d.edit, nullptr, field.Left, top, field.Width(), d.fieldHeight, SWP_NOZORDER | SWP_NOACTIVATE);
    }
    if (d.list && Combo_Kind(hwnd) == CBS_SIMPLE) {
        TRect r;
        GetClientRect(hwnd, &r);
        SetWindowPos(d.list, nullptr, 0, Combo_FullHeight(d), r.Width(), std::max(0, r.Height() - Combo_FullHeight(d)),
                     SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

void Combo_SetEditText(Combo_Data& d, const std::string& text) {
    if (!d.edit) return;
    d.settingText = true;
    SetWindowText(d.edit, text.c_str());
    d.settingText = false;
    SendMessage(d.edit, EM_SETSEL, 0, -1);
}

// Makes item I the selection (-1: none) and shows it in the field.
void Combo_Select(HWND hwnd, Combo_Data& d, int i) {
    d.sel = i >= 0 && i < Combo_ItemCount(d) ? i : -1;
    Combo_ToList(d, LB_SETCURSEL, static_cast<WPARAM>(d.sel));
    if (d.edit) Combo_SetEditText(d, d.sel >= 0 ? Combo_ItemText(d, d.sel) : std::string());
    Combo_Redraw(hwnd);
}

void Combo_Notify(HWND hwnd, WORD code) {
    NotifyParent(hwnd, code);
}

// ---- dropping down and closing -------------------------------------------------------------------------------------

TRect Combo_DroppedRect(HWND hwnd, const Combo_Data& d) {
    TRect combo;
    GetWindowRect(hwnd, &combo);
    const int count = Combo_ItemCount(d);
    const int shown = std::clamp(count, 1, std::max(1, d.minVisible));
    int height = 0;
    for (int i = 0; i < shown; ++i)
        height += static_cast<int>(Combo_ToList(d, LB_GETITEMHEIGHT, static_cast<WPARAM>(i)));
    height += 2; // the list's border
    const int width = std::max(d.droppedWidth, combo.Width());
    const TRect work = B().WorkArea();
    int top = combo.Bottom;
    if (top + height > work.Bottom && combo.Top - height >= work.Top) top = combo.Top - height;
    return {combo.Left, top, combo.Left + width, top + height};
}

void Combo_DropDown(HWND hwnd, const Combo_Ref& data) {
    Combo_Data& d = *data;
    if (d.dropped || !d.list || Combo_Kind(hwnd) == CBS_SIMPLE) return;
    Combo_Notify(hwnd, CBN_DROPDOWN);
    if (!DataOf<Combo_Data>(hwnd) || d.dropped) return;
    const TRect r = Combo_DroppedRect(hwnd, d);
    Combo_ToList(d, LB_SETCURSEL, static_cast<WPARAM>(d.sel));
    if (d.sel >= 0) Combo_ToList(d, LB_SETTOPINDEX, static_cast<WPARAM>(d.sel));
    d.dropped = true;
    SetWindowPos(d.list, HWND_TOPMOST, r.Left, r.Top, r.Width(), r.Height(), SWP_SHOWWINDOW | SWP_NOACTIVATE);
    if (d.sel >= 0)
        Combo_ToList(d, LB_SETCURSEL, static_cast<WPARAM>(d.sel)); // in sight now that the list has its size
    SetCapture(d.list);
    Combo_Redraw(hwnd);
}

// Closes the list: Accept takes the highlighted item as the choice.
void Combo_CloseUp(HWND hwnd, const Combo_Ref& data, bool accept) {
    Combo_Data& d = *data;
    if (!d.dropped) return;
    d.dropped = false;
    d.pressOpened = false;
    d.buttonPushed = false;
    d.scrollingList = false;
    const int chosen = static_cast<int>(Combo_ToList(d, LB_GETCURSEL));
    if (GetCapture() == d.list) ReleaseCapture();
    ShowWindow(d.list, SW_HIDE);
    Combo_Redraw(hwnd);
    Combo_Notify(hwnd, accept ? CBN_SELENDOK : CBN_SELENDCANCEL);
    if (!DataOf<Combo_Data>(hwnd)) return;
    Combo_Notify(hwnd, CBN_CLOSEUP);
    if (!DataOf<Combo_Data>(hwnd)) return;
    if (accept && chosen >= 0 && chosen != d.sel) {
        Combo_Select(hwnd, d, chosen);
        Combo_Notify(hwnd, CBN_SELCHANGE);
    } else {
        Combo_ToList(d, LB_SETCURSEL, static_cast<WPARAM>(d.sel));
        if (accept && d.edit && chosen >= 0) SendMessage(d.edit, EM_SETSEL, 0, -1);
    }
}

// ---- keys ----------------------------------------------------------------------------------------------------------

// Handles a key of the combo box or its edit part; false leaves it to the window that got it.
bool Combo_Key(HWND hwnd, const Combo_Ref& data, WPARAM key, bool alt) {
    Combo_Data& d = *data;
    if ((key == VK_F4 && !alt) || (alt && (key == VK_DOWN || key == VK_UP))) {
        if (d.dropped)
            Combo_CloseUp(hwnd, data, true);
        else
            Combo_DropDown(hwnd, data);
        return true;
    }
    if (alt) return false;
    if (d.dropped) {
        if (key == VK_RETURN || key == VK_ESCAPE) {
            Combo_CloseUp(hwnd, data, key == VK_RETURN);
            return true;
        }
        if (key == VK_TAB) {
            Combo_CloseUp(hwnd, data, true);
            return false;
        }
    }
    const int count = Combo_ItemCount(d);
    const int from = d.dropped ? static_cast<int>(Combo_ToList(d, LB_GETCURSEL)) : d.sel;
    const int page = std::max(1, (d.dropped ? std::min(count, d.minVisible) : d.minVisible) - 1);
    int target = from;
    switch (key) {
    case VK_UP: target = from < 0 ? 0 : from - 1; break;
    case VK_DOWN: target = from + 1; break;
    case VK_PRIOR: target = from - page; break;
    case VK_NEXT: target = from + page; break;
    case VK_HOME:
        if (Combo_HasEdit(hwnd)) return false;
        target = 0;
        break;
    case VK_END:
        if (Combo_HasEdit(hwnd)) return false;
        target = count - 1;
        break;
    default: return false;
    }
    if (count == 0) return true;
    target = std::clamp(target, 0, count - 1);
    if (target != d.sel) {
        Combo_Select(hwnd, d, target);
        Combo_Notify(hwnd, CBN_SELCHANGE);
    } else if (d.dropped) {
        Combo_ToList(d, LB_SETCURSEL, static_cast<WPARAM>(target));
    }
    return true;
}

// The wheel: an open list scrolls by it as a list box does; a closed drop-down box with the focus steps its selection
// an item a notch (finer turns adding up, a turn back dropping what was left), each step a choice as Up and Down
// make it. A box without the focus, a simple one, and a turn with Shift or Ctrl held leave the wheel to the parent.
LRESULT Combo_Wheel(HWND hwnd, const Combo_Ref& data, WPARAM wParam, LPARAM lParam) {
    Combo_Data& d = *data;
    if (d.dropped) return Combo_ToList(d, WM_MOUSEWHEEL, wParam, lParam);
    if (!d.focused || Combo_Kind(hwnd) == CBS_SIMPLE || (GET_KEYSTATE_WPARAM(wParam) & (MK_SHIFT | MK_CONTROL)))
        return DefWindowProc(hwnd, WM_MOUSEWHEEL, wParam, lParam);
    for (int steps = WheelLines(d.wheelLeft, GET_WHEEL_DELTA_WPARAM(wParam), 1); steps != 0;
         steps += steps > 0 ? -1 : 1) {
        Combo_Key(hwnd, data, steps > 0 ? VK_UP : VK_DOWN, false);
        if (!DataOf<Combo_Data>(hwnd) || d.dropped || !d.focused) break;
    }
    return 0;
}

// A typed letter in a drop-down list's field selects the next item starting with it.
void Combo_Char(HWND hwnd, const Combo_Ref& data, char32_t ch) {
    Combo_Data& d = *data;
    if (ch < 0x20 || ch >= 0x80 || Combo_HasEdit(hwnd) || Combo_ItemCount(d) == 0) return;
    const std::string prefix(1, static_cast<char>(ch));
    const int from = d.dropped ? static_cast<int>(Combo_ToList(d, LB_GETCURSEL)) : d.sel;
    const auto found = static_cast<int>(
        Combo_ToList(d, LB_FINDSTRING, static_cast<WPARAM>(from), reinterpret_cast<LPARAM>(prefix.c_str())));
    if (found >= 0 && found != d.sel) {
        Combo_Select(hwnd, d, found);
        Combo_Notify(hwnd, CBN_SELCHANGE);
    }
}

// ---- painting ------------------------------------------------------------------------------------------------------

void Combo_PaintField(HWND hwnd, HDC dc, const Combo_Data& d, gdi::HBRUSH brush) {
    const DWORD style = StyleOf(hwnd);
    const bool enabled = !(style & WS_DISABLED);
    const TRect field = Combo_FieldRect(hwnd, d);
    if (style & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE)) {
        DRAWITEMSTRUCT dis;
        dis.CtlType = ODT_COMBOBOX;
        dis.CtlID = static_cast<UINT>(ControlId(hwnd));
        dis.itemID = static_cast<UINT>(d.sel);
        dis.itemAction = ODA_DRAWENTIRE;
        dis.itemState =
            ODS_COMBOBOXEDIT | (enabled ? 0 : ODS_DISABLED) | (d.focused && !d.dropped ? ODS_SELECTED | ODS_FOCUS : 0);
        dis.hwndItem = hwnd;
        dis.hDC = dc;
        dis.rcItem = field;
        dis.itemData =
            d.sel >= 0 ? static_cast<ULONG_PTR>(Combo_ToList(d, LB_GETITEMDATA, static_cast<WPARAM>(d.sel))) : 0;
        const int saved = gdi::SaveDC(dc);
        if (HWND parent = GetParent(hwnd)) SendMessage(parent, WM_DRAWITEM, dis.CtlID, reinterpret_cast<LPARAM>(&dis));
        gdi::RestoreDC(dc, saved);
        return;
    }
    const bool highlight = d.focused && !d.dropped && enabled;
    gdi::FillRect(dc, field, highlight ? gdi::GetSysColorBrush(gdi::COLOR_HIGHLIGHT) : brush);
    if (d.sel >= 0) {
        gdi::SelectObject(dc, d.font ? d.font : DefaultControlFont());
        gdi::SetBkMode(dc, gdi::TRANSPARENT);
        if (highlight) gdi::SetTextColor(dc, gdi::GetSysColor(gdi::COLOR_HIGHLIGHTTEXT));
        if (!enabled) gdi::SetTextColor(dc, gdi::GetSysColor(gdi::COLOR_GRAYTEXT));
        TRect text = field;
        text.Left += 2;
        gdi::DrawText(dc, Combo_ItemText(d, d.sel), &text, gdi::DT_SINGLELINE | gdi::DT_VCENTER | gdi::DT_NOPREFIX);
    }
    if (highlight) gdi::DrawFocusRect(dc, field);
}

void Combo_Paint(HWND hwnd, HDC dc, const Combo_Data& d) {
    const DWORD style = StyleOf(hwnd);
    TRect client;
    GetClientRect(hwnd, &client);
    gdi::HBRUSH brush = ControlColors(
        GetParent(hwnd), hwnd,
        (style & WS_DISABLED) || Combo_Kind(hwnd) == CBS_DROPDOWNLIST ? WM_CTLCOLORLISTBOX : WM_CTLCOLOREDIT, dc);
    if (!Lookup(hwnd)) return;
    if (Combo_Kind(hwnd) == CBS_SIMPLE) {
        gdi::FillRect(dc, client, gdi::GetSysColorBrush(gdi::COLOR_3DFACE));
        client.Bottom = std::min(client.Bottom, Combo_FullHeight(d));
    }
    TRect inside = client;
    gdi::DrawEdge(dc, &inside, gdi::EDGE_SUNKEN, gdi::BF_RECT | gdi::BF_ADJUST);
    gdi::FillRect(dc, inside, brush);
    const TRect button = Combo_ButtonRect(hwnd);
    if (!gdi::IsRectEmpty(button)) {
        TRect b = button;
        UINT state = gdi::DFCS_SCROLLCOMBOBOX;
        if (d.buttonPushed) state |= gdi::DFCS_PUSHED | gdi::DFCS_FLAT;
        if (style & WS_DISABLED) state |= gdi::DFCS_INACTIVE;
        gdi::DrawFrameControl(dc, &b, gdi::DFC_SCROLL, state);
    }
    if (!Combo_HasEdit(hwnd)) Combo_PaintField(hwnd, dc, d, brush);
}

// ---- the edit part -------------------------------------------------------------------------------------------------

// The combo box's own subclass of its edit part: the keys that work the list.
LRESULT Combo_EditProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    HWND combo = GetParent(hwnd);
    Combo_Ref data = DataOf<Combo_Data>(combo);
    if (data) {
        switch (msg) {
        case WM_KEYDOWN:
            if (Combo_Key(combo, data, wParam, false)) return 0;
            break;
        case WM_SYSKEYDOWN:
            if ((wParam == VK_DOWN || wParam == VK_UP) && Combo_Key(combo, data, wParam, true)) return 0;
            break;
        case WM_CHAR:
            if (wParam == '\r' || wParam == 0x1B) return 0;
            break;
        case WM_GETDLGCODE: {
            LRESULT code = EditProc(hwnd, msg, wParam, lParam);
            return data->dropped ? code | DLGC_WANTALLKEYS : code;
        }
        default: break;
        }
    }
    return EditProc(hwnd, msg, wParam, lParam);
}

// ---- the drop-down list --------------------------------------------------------------------------------------------

LRESULT Combo_ListProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    const bool popup = !(StyleOf(hwnd) & WS_CHILD);
    HWND combo = Combo_OfList(hwnd);
    Combo_Ref data = popup ? DataOf<Combo_Data>(combo) : nullptr;
    if (!data || msg == WM_NCCREATE) return ListBoxProc(hwnd, msg, wParam, lParam);
    Combo_Data& d = *data;
    const TPoint p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    TRect client;
    GetClientRect(hwnd, &client);
    switch (msg) {
    case WM_MOUSEACTIVATE: return MA_NOACTIVATE;
    case WM_MOUSEMOVE:
        if (d.dropped && !d.scrollingList) {
            const LRESULT at = SendMessage(hwnd, LB_ITEMFROMPOINT, 0, lParam);
            const bool inside = gdi::PtInRect(client, p);
            // Over the list the highlight follows; above or below it, with the button down, the list scrolls.
            if (inside || (wParam & MK_LBUTTON)) {
                if (inside || p.Y < 0 || p.Y >= client.Bottom)
                    SendMessage(hwnd, LB_SETCURSEL, LOWORD(static_cast<uintptr_t>(at)), 0);
            }
        }
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
        if (!d.dropped) return 0;
        if (gdi::PtInRect(client, p)) {
            SendMessage(hwnd, LB_SETCURSEL,
                        LOWORD(static_cast<uintptr_t>(SendMessage(hwnd, LB_ITEMFROMPOINT, 0, lParam))), 0);
            return 0;
        }
        TPoint screen = p;
        ClientToScreen(hwnd, &screen);
        const LRESULT hit = SendMessage(hwnd, WM_NCHITTEST, 0, MAKELPARAM(screen.X, screen.Y));
        if (hit == HTVSCROLL) {
            d.scrollingList = true;
            StartScrollTracking(hwnd, SB_VERT, screen);
            return 0;
        }
        Combo_CloseUp(combo, data, false);
        return 0;
    }
    case WM_LBUTTONUP:
        if (!d.dropped) return 0;
        if (gdi::PtInRect(client, p) && !d.scrollingList) {
            Combo_CloseUp(combo, data, true);
        } else if (d.pressOpened) {
            // The release of the press that dropped the list down keeps it down.
            d.pressOpened = false;
            d.buttonPushed = false;
            Combo_Redraw(combo);
        }
        return 0;
    case WM_CAPTURECHANGED:
        if (d.dropped && !d.scrollingList && reinterpret_cast<HWND>(lParam) != hwnd) Combo_CloseUp(combo, data, false);
        return 0;
    case WM_VSCROLL: {
        const LRESULT result = ListBoxProc(hwnd, msg, wParam, lParam);
        if (LOWORD(wParam) == SB_ENDSCROLL && d.scrollingList) {
            d.scrollingList = false;
            if (d.dropped) SetCapture(hwnd);
        }
        return result;
    }
    case WM_KEYDOWN:
    case WM_CHAR: return 0; // keys go to the combo box, which keeps the focus
    default: return ListBoxProc(hwnd, msg, wParam, lParam);
    }
}

// ---- the combo box -------------------------------------------------------------------------------------------------

DWORD Combo_ListStyle(DWORD combo) {
    DWORD style = LBS_COMBOBOX | LBS_NOTIFY | WS_VSCROLL;
    if (combo & CBS_OWNERDRAWFIXED) style |= LBS_OWNERDRAWFIXED;
    if (combo & CBS_OWNERDRAWVARIABLE) style |= LBS_OWNERDRAWVARIABLE;
    if (combo & CBS_HASSTRINGS) style |= LBS_HASSTRINGS;
    if (combo & CBS_SORT) style |= LBS_SORT;
    if (combo & CBS_DISABLENOSCROLL) style |= LBS_DISABLENOSCROLL;
    return style;
}

void Combo_SetFieldHeight(HWND hwnd, Combo_Data& d, int height);

void Combo_Create(HWND hwnd, const Combo_Ref& data) {
    Combo_Data& d = *data;
    const DWORD style = StyleOf(hwnd);
    d.fieldHeight = FontLineHeight(nullptr);
    if (style & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE)) {
        MEASUREITEMSTRUCT mis;
        mis.CtlType = ODT_COMBOBOX;
        mis.CtlID = static_cast<UINT>(ControlId(hwnd));
        mis.itemID = static_cast<UINT>(-1);
        mis.itemHeight = static_cast<UINT>(d.fieldHeight);
        if (HWND parent = GetParent(hwnd))
            SendMessage(parent, WM_MEASUREITEM, mis.CtlID, reinterpret_cast<LPARAM>(&mis));
        d.fieldHeight = std::max(1, static_cast<int>(mis.itemHeight));
    }
    const bool simple = Combo_Kind(hwnd) == CBS_SIMPLE;
    d.list = CreateWindowEx(
        simple ? WS_EX_CLIENTEDGE : WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_NOACTIVATE, kComboListClass, "",
        Combo_ListStyle(style) | (simple ? WS_CHILD | WS_VISIBLE : WS_POPUP | WS_BORDER), 0, 0, 0, 0, hwnd,
        simple ? reinterpret_cast<HMENU>(static_cast<intptr_t>(kComboListId)) : nullptr, nullptr, nullptr);
    if (d.list) SetWindowLongPtr(d.list, 0, reinterpret_cast<LONG_PTR>(hwnd));
    if (Combo_HasEdit(hwnd)) {
        DWORD editStyle = WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL;
        if (style & CBS_UPPERCASE) editStyle |= ES_UPPERCASE;
        if (style & CBS_LOWERCASE) editStyle |= ES_LOWERCASE;
        if (style & WS_DISABLED) editStyle |= WS_DISABLED;
        // The text given at creation (the combo box's own WM_GETTEXT asks the edit part, which is not there yet).
        const std::string text = Lookup(hwnd)->text;
        d.edit = CreateWindowEx(0, kEditClass, text.c_str(), editStyle, 0, 0, 0, 0, hwnd,
                                reinterpret_cast<HMENU>(static_cast<intptr_t>(kComboEditId)), nullptr, nullptr);
        if (d.edit) {
            SetWindowLongPtr(d.edit, GWL_WNDPROC, static_cast<LONG_PTR>(WNDPROC(Combo_EditProc)));
            SendMessage(d.edit, EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, MAKELPARAM(1, 1));
        }
    }
    Combo_SetFieldHeight(hwnd, d, d.fieldHeight);
}

void Combo_SetFieldHeight(HWND hwnd, Combo_Data& d, int height) {
    d.fieldHeight = std::max(1, height);
    if (Combo_Kind(hwnd) != CBS_SIMPLE) {
        TRect r;
        GetWindowRect(hwnd, &r);
        SetWindowPos(hwnd, nullptr, 0, 0, r.Width(), Combo_FullHeight(d), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    Combo_LayoutChildren(hwnd, d);
    Combo_Redraw(hwnd);
}

void Combo_FocusChanged(HWND hwnd, const Combo_Ref& data, bool focused) {
    Combo_Data& d = *data;
    if (d.focused == focused) return;
    d.focused = focused;
    if (!focused) Combo_CloseUp(hwnd, data, false);
    Combo_Redraw(hwnd);
    Combo_Notify(hwnd, focused ? CBN_SETFOCUS : CBN_KILLFOCUS);
}

// ---- the combo box messages' handlers ----

// An item inserted before the selection moves it down with its item.
LRESULT Combo_OnInsertString(Combo_Data& d, WPARAM wParam, LPARAM lParam) {
    const LRESULT at = Combo_ToList(d, LB_INSERTSTRING, wParam, lParam);
    if (at >= 0 && d.sel >= at) ++d.sel;
    return at;
}

// Deleting the selected item leaves none selected; one before it moves the selection up.
LRESULT Combo_OnDeleteString(HWND hwnd, Combo_Data& d, WPARAM wParam) {
    const auto i = static_cast<int>(static_cast<intptr_t>(wParam));
    const LRESULT left = Combo_ToList(d, LB_DELETESTRING, wParam);
    if (left < 0) return CB_ERR;
    if (i == d.sel)
        Combo_Select(hwnd, d, -1);
    else if (i < d.sel)
        --d.sel;
    return left;
}

void Combo_OnResetContent(HWND hwnd, Combo_Data& d) {
    Combo_ToList(d, LB_RESETCONTENT);
    Combo_Select(hwnd, d, -1);
}

LRESULT Combo_OnSelectString(HWND hwnd, Combo_Data& d, WPARAM wParam, LPARAM lParam) {
    const LRESULT found = Combo_ToList(d, LB_FINDSTRING, wParam, lParam);
    if (found >= 0) Combo_Select(hwnd, d, static_cast<int>(found));
    return found;
}

LRESULT Combo_OnSetCurSel(HWND hwnd, Combo_Data& d, WPARAM wParam) {
    Combo_Select(hwnd, d, static_cast<int>(static_cast<intptr_t>(wParam)));
    return d.sel >= 0 ? d.sel : CB_ERR;
}

void Combo_OnShowDropDown(HWND hwnd, const Combo_Ref& data, WPARAM wParam) {
    if (wParam)
        Combo_DropDown(hwnd, data);
    else
        Combo_CloseUp(hwnd, data, false);
}

void Combo_OnGetDroppedControlRect(HWND hwnd, const Combo_Data& d, LPARAM lParam) {
    if (lParam) *reinterpret_cast<TRect*>(lParam) = Combo_DroppedRect(hwnd, d);
}

LRESULT Combo_OnSetDroppedWidth(Combo_Data& d, WPARAM wParam) {
    d.droppedWidth = std::max(0, static_cast<int>(static_cast<intptr_t>(wParam)));
    return d.droppedWidth;
}

// The list is never narrower than the combo box.
LRESULT Combo_OnGetDroppedWidth(HWND hwnd, const Combo_Data& d) {
    TRect r;
    GetWindowRect(hwnd, &r);
    return std::max(d.droppedWidth, r.Width());
}

// Index -1 is the selection field's height, any other the list's items'.
LRESULT Combo_OnSetItemHeight(HWND hwnd, Combo_Data& d, WPARAM wParam, LPARAM lParam) {
    const auto i = static_cast<int>(static_cast<intptr_t>(wParam));
    const int height = LOWORD(static_cast<uintptr_t>(lParam));
    if (height <= 0) return CB_ERR;
    if (i < 0)
        Combo_SetFieldHeight(hwnd, d, height);
    else
        Combo_ToList(d, LB_SETITEMHEIGHT, wParam, lParam);
    return 0;
}

LRESULT Combo_OnGetItemHeight(Combo_Data& d, WPARAM wParam) {
    return static_cast<intptr_t>(wParam) < 0 ? d.fieldHeight : Combo_ToList(d, LB_GETITEMHEIGHT, wParam);
}

LRESULT Combo_OnGetEditSel(const Combo_Data& d, WPARAM wParam, LPARAM lParam) {
    return d.edit ? SendMessage(d.edit, EM_GETSEL, wParam, lParam) : CB_ERR;
}

// The start and end come as two signed words (-1 for "none" and "to the end").
LRESULT Combo_OnSetEditSel(const Combo_Data& d, LPARAM lParam) {
    if (!d.edit) return CB_ERR;
    const auto from = static_cast<int16_t>(LOWORD(static_cast<uintptr_t>(lParam)));
    const auto to = static_cast<int16_t>(HIWORD(static_cast<uintptr_t>(lParam)));
    SendMessage(d.edit, EM_SETSEL, static_cast<WPARAM>(static_cast<intptr_t>(from)), to);
    return 1;
}

LRESULT Combo_OnLimitText(const Combo_Data& d, WPARAM wParam) {
    if (!d.edit) return CB_ERR;
    SendMessage(d.edit, EM_LIMITTEXT, wParam, 0);
    return 1;
}

LRESULT Combo_OnSetMinVisible(Combo_Data& d, WPARAM wParam) {
    if (static_cast<intptr_t>(wParam) <= 0) return 0;
    d.minVisible = static_cast<int>(wParam);
    return 1;
}

LRESULT Combo_Message(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, const Combo_Ref& data) {
    Combo_Data& d = *data;
    switch (msg) {
    case CB_ADDSTRING: return Combo_ToList(d, LB_ADDSTRING, 0, lParam);
    case CB_ADDSTRINGS: return Combo_ToList(d, LB_ADDSTRINGS, wParam, lParam);
    case CB_INSERTSTRING: return Combo_OnInsertString(d, wParam, lParam);
    case CB_DELETESTRING: return Combo_OnDeleteString(hwnd, d, wParam);
    case CB_RESETCONTENT: Combo_OnResetContent(hwnd, d); return CB_OKAY;
    case CB_GETCOUNT: return Combo_ItemCount(d);
    case CB_GETLBTEXT: return Combo_ToList(d, LB_GETTEXT, wParam, lParam);
    case CB_GETLBTEXTLEN: return Combo_ToList(d, LB_GETTEXTLEN, wParam);
    case CB_FINDSTRING: return Combo_ToList(d, LB_FINDSTRING, wParam, lParam);
    case CB_FINDSTRINGEXACT: return Combo_ToList(d, LB_FINDSTRINGEXACT, wParam, lParam);
    case CB_SELECTSTRING: return Combo_OnSelectString(hwnd, d, wParam, lParam);
    case CB_GETITEMDATA: return Combo_ToList(d, LB_GETITEMDATA, wParam);
    case CB_SETITEMDATA: return Combo_ToList(d, LB_SETITEMDATA, wParam, lParam);
    case CB_GETTOPINDEX: return Combo_ToList(d, LB_GETTOPINDEX);
    case CB_SETTOPINDEX: return Combo_ToList(d, LB_SETTOPINDEX, wParam);
    case CB_SETCURSEL: return Combo_OnSetCurSel(hwnd, d, wParam);
    case CB_GETCURSEL: return d.sel;
    case CB_SHOWDROPDOWN: Combo_OnShowDropDown(hwnd, data, wParam); return 1;
    case CB_GETDROPPEDSTATE: return d.dropped ? 1 : 0;
    case CB_GETDROPPEDCONTROLRECT: Combo_OnGetDroppedControlRect(hwnd, d, lParam); return 1;
    case CB_SETDROPPEDWIDTH: return Combo_OnSetDroppedWidth(d, wParam);
    case CB_GETDROPPEDWIDTH: return Combo_OnGetDroppedWidth(hwnd, d);
    case CB_SETITEMHEIGHT: return Combo_OnSetItemHeight(hwnd, d, wParam, lParam);
    case CB_GETITEMHEIGHT: return Combo_OnGetItemHeight(d, wParam);
    case CB_GETEDITSEL: return Combo_OnGetEditSel(d, wParam, lParam);
    case CB_SETEDITSEL: return Combo_OnSetEditSel(d, lParam);
    case CB_LIMITTEXT: return Combo_OnLimitText(d, wParam);
    case CB_SETMINVISIBLE: return Combo_OnSetMinVisible(d, wParam);
    case CB_GETMINVISIBLE: return d.minVisible;
    case CB_GETCOMBOBOXINFO: return GetComboBoxInfo(hwnd, reinterpret_cast<COMBOBOXINFO*>(lParam)) ? 1 : 0;
    case CB_INITSTORAGE: return Combo_ToList(d, LB_INITSTORAGE, wParam, lParam);
    default: return DefWindowProc(hwnd, msg, wParam, lParam);
    }
}

// ---- the window procedure's handlers ----

LRESULT Combo_OnNcCreate(HWND hwnd, WPARAM wParam, LPARAM lParam) {
    AttachData<Combo_Data>(hwnd);
    // Scroll-bar styles are the list's (it always has its vertical bar), not the field's.
    if (Window* w = Lookup(hwnd)) w->style &= ~(WS_VSCROLL | WS_HSCROLL);
    return DefWindowProc(hwnd, WM_NCCREATE, wParam, lParam);
}

void Combo_OnDestroy(Combo_Data& d) {
    if (d.list && !(StyleOf(d.list) & WS_CHILD)) DestroyWindow(d.list);
    d.list = nullptr;
}

LRESULT Combo_OnWindowPosChanging(HWND hwnd, const Combo_Data& d, WPARAM wParam, LPARAM lParam) {
    auto* wp = reinterpret_cast<WINDOWPOS*>(lParam);
    if (wp && !(wp->flags & SWP_NOSIZE) && Combo_Kind(hwnd) != CBS_SIMPLE) wp->cy = Combo_FullHeight(d);
    return DefWindowProc(hwnd, WM_WINDOWPOSCHANGING, wParam, lParam);
}

void Combo_OnSetFont(HWND hwnd, Combo_Data& d, WPARAM wParam, LPARAM lParam) {
    d.font = reinterpret_cast<gdi::HFONT>(wParam);
    if (d.edit) SendMessage(d.edit, WM_SETFONT, wParam, lParam);
    Combo_ToList(d, WM_SETFONT, wParam, lParam);
    if (!(StyleOf(hwnd) & (CBS_OWNERDRAWFIXED | CBS_OWNERDRAWVARIABLE)))
        Combo_SetFieldHeight(hwnd, d, FontLineHeight(d.font));
}

LRESULT Combo_OnSetText(HWND hwnd, Combo_Data& d, LPARAM lParam) {
    if (d.edit) {
        d.settingText = true;
        SetWindowText(d.edit, lParam ? reinterpret_cast<const char*>(lParam) : "");
        d.settingText = false;
        return 1;
    }
    const LRESULT found = Combo_ToList(d, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), lParam);
    if (found < 0) return CB_ERR;
    Combo_Select(hwnd, d, static_cast<int>(found));
    return 1;
}

LRESULT Combo_OnGetText(const Combo_Data& d, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (d.edit) return SendMessage(d.edit, msg, wParam, lParam);
    const std::string text = d.sel >= 0 ? Combo_ItemText(d, d.sel) : std::string();
    if (msg == WM_GETTEXTLENGTH) return static_cast<LRESULT>(text.size());
    return CopyWindowText(text, reinterpret_cast<char*>(lParam), wParam);
}

void Combo_OnEnable(HWND hwnd, const Combo_Ref& data, WPARAM wParam) {
    if (data->edit) EnableWindow(data->edit, wParam != 0);
    if (!wParam) Combo_CloseUp(hwnd, data, false);
    Combo_Redraw(hwnd);
}

void Combo_OnSetFocus(HWND hwnd, const Combo_Ref& data) {
    if (data->edit)
        SetFocus(data->edit);
    else
        Combo_FocusChanged(hwnd, data, true);
}

void Combo_OnLButtonDown(HWND hwnd, Combo_Ref data, LPARAM lParam) {
    Combo_Data& d = *data;
    HWND take = d.edit ? d.edit : hwnd;
    if (GetFocus() != take) SetFocus(take);
    if (!(data = DataOf<Combo_Data>(hwnd))) return;
    const TPoint p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    if (d.dropped) {
        Combo_CloseUp(hwnd, data, false);
    } else if (Combo_Kind(hwnd) == CBS_DROPDOWNLIST || gdi::PtInRect(Combo_ButtonRect(hwnd), p)) {
        d.pressOpened = true;
        d.buttonPushed = true;
        Combo_DropDown(hwnd, data);
        if (!d.dropped) d.pressOpened = d.buttonPushed = false;
    }
}

// What the edit part and a simple combo box's list report.
void Combo_OnCommand(HWND hwnd, const Combo_Ref& data, WPARAM wParam, LPARAM lParam) {
    Combo_Data& d = *data;
    const auto from = reinterpret_cast<HWND>(lParam);
    const WORD code = HIWORD(wParam);
    if (from && from == d.edit) {
        switch (code) {
        case EN_SETFOCUS: Combo_FocusChanged(hwnd, data, true); break;
        case EN_KILLFOCUS: Combo_FocusChanged(hwnd, data, false); break;
        case EN_UPDATE:
            if (!d.settingText) Combo_Notify(hwnd, CBN_EDITUPDATE);
            break;
        case EN_CHANGE:
            if (!d.settingText) Combo_Notify(hwnd, CBN_EDITCHANGE);
            break;
        default: break;
        }
    } else if (from && from == d.list) {
        if (code == LBN_SELCHANGE && Combo_Kind(hwnd) == CBS_SIMPLE) {
            const auto i = static_cast<int>(Combo_ToList(d, LB_GETCURSEL));
            if (i != d.sel) {
                Combo_Select(hwnd, d, i);
                Combo_Notify(hwnd, CBN_SELCHANGE);
            }
        } else if (code == LBN_DBLCLK) {
            Combo_Notify(hwnd, CBN_DBLCLK);
        }
    }
}

LRESULT Combo_BoxProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_NCCREATE) return Combo_OnNcCreate(hwnd, wParam, lParam);
    Combo_Ref data = DataOf<Combo_Data>(hwnd);
    if (!data) return DefWindowProc(hwnd, msg, wParam, lParam);
    Combo_Data& d = *data;
    switch (msg) {
    case WM_CREATE: Combo_Create(hwnd, data); return 0;
    case WM_DESTROY: Combo_OnDestroy(d); return 0;
    case WM_WINDOWPOSCHANGING: return Combo_OnWindowPosChanging(hwnd, d, wParam, lParam);
    case WM_SIZE: Combo_LayoutChildren(hwnd, d); return 0;
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS | (d.dropped ? DLGC_WANTALLKEYS : 0);
    case WM_SETFONT: Combo_OnSetFont(hwnd, d, wParam, lParam); return 0;
    case WM_SETREDRAW:
        // Items added meanwhile go to the list, which is then not redrawn for each either.
        if (d.edit) SendMessage(d.edit, msg, wParam, lParam);
        Combo_ToList(d, msg, wParam, lParam);
        return DefWindowProc(hwnd, msg, wParam, lParam);
    case WM_GETFONT: return reinterpret_cast<LRESULT>(d.font);
    case WM_SETTEXT: return Combo_OnSetText(hwnd, d, lParam);
    case WM_GETTEXT:
    case WM_GETTEXTLENGTH: return Combo_OnGetText(d, msg, wParam, lParam);
    case WM_ENABLE: Combo_OnEnable(hwnd, data, wParam); return 0;
    case WM_ERASEBKGND: return 1;
    case WM_PAINT:
    case WM_PRINTCLIENT: return PaintMessage(hwnd, msg, wParam, [&](HDC dc) { Combo_Paint(hwnd, dc, d); });
    case WM_SETFOCUS: Combo_OnSetFocus(hwnd, data); return 0;
    case WM_KILLFOCUS:
        if (!d.edit || reinterpret_cast<HWND>(wParam) != d.edit) Combo_FocusChanged(hwnd, data, false);
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: Combo_OnLButtonDown(hwnd, data, lParam); return 0;
    case WM_KEYDOWN: Combo_Key(hwnd, data, wParam, false); return 0;
    case WM_SYSKEYDOWN:
        if ((wParam == VK_DOWN || wParam == VK_UP) && Combo_Key(hwnd, data, wParam, true)) return 0;
        return DefWindowProc(hwnd, msg, wParam, lParam);
    case WM_CHAR: Combo_Char(hwnd, data, static_cast<char32_t>(wParam)); return 0;
    case WM_MOUSEWHEEL: return Combo_Wheel(hwnd, data, wParam, lParam);
    case WM_CANCELMODE: Combo_CloseUp(hwnd, data, false); return 0;
    case WM_COMMAND: Combo_OnCommand(hwnd, data, wParam, lParam); return 0;
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
        // The parts' colours are the combo box's parent's to give.
        if (HWND parent = GetParent(hwnd)) return SendMessage(parent, msg, wParam, lParam);
        return DefWindowProc(hwnd, msg, wParam, lParam);
    default: return Combo_Message(hwnd, msg, wParam, lParam, data);
    }
}

} // namespace

void RegisterComboBoxClass() {
    WNDCLASS wc;
    wc.style = CS_DBLCLKS | CS_PARENTDC | CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = Combo_BoxProc;
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.lpszClassName = kComboBoxClass;
    RegisterClass(wc);
    WNDCLASS list;
    list.style = CS_SAVEBITS;
    list.lpfnWndProc = Combo_ListProc;
    list.cbWndExtra = sizeof(HWND);
    list.hCursor = LoadCursor(nullptr, IDC_ARROW);
    list.lpszClassName = kComboListClass;
    RegisterClass(list);
}

} // namespace wm::detail

namespace wm {

bool GetComboBoxInfo(HWND combo, COMBOBOXINFO* info) {
    auto data = detail::DataOf<detail::Combo_Data>(combo);
    if (!data || !info) return false;
    info->hwndCombo = combo;
    info->hwndItem = data->edit ? data->edit : combo;
    info->hwndList = data->list;
    info->rcItem = detail::Combo_FieldRect(combo, *data);
    info->rcButton = detail::Combo_ButtonRect(combo);
    const bool simple = detail::Combo_Kind(combo) == CBS_SIMPLE;
    info->stateButton = simple ? STATE_SYSTEM_INVISIBLE : (data->buttonPushed ? STATE_SYSTEM_PRESSED : 0);
    return true;
}

} // namespace wm
