// The "LISTBOX" class: a scrolling list of items (a text and a value each), with one selected item, or several
// (LBS_MULTIPLESEL: clicks toggle; LBS_EXTENDEDSEL: Shift and Ctrl extend), sorted or in insertion order, drawn by
// the list or by its owner (fixed or variable item heights, asked with WM_MEASUREITEM).
//
// The user selects with the mouse (a press selects, dragging follows the pointer) and with the keys (arrows, Page
// Up and Down, Home, End, space in a multiple-selection list, and a typed letter jumps to the next item starting
// with it). With LBS_NOTIFY the parent hears LBN_SELCHANGE when the user changed the selection (a click reports it
// even on the selected item), LBN_DBLCLK, LBN_SETFOCUS and LBN_KILLFOCUS. Changes made with messages report
// nothing.
//
// A list made for a combo box (LBS_COMBOBOX) reports to the combo box and asks it for its colours; its owner-drawn
// items are drawn by the combo box's parent as ODT_COMBOBOX items of the combo box. The combo box's drop-down
// procedure (ComboBox.cpp) handles the mouse of such a list itself and passes the rest here.
#include "platform/wm/StdControlsPrivate.h"

#include "platform/gdi/Draw.h"
#include "platform/rtl/SysUtils.h"
#include "platform/wm/Input.h"
#include "platform/wm/Paint.h"
#include "platform/wm/ScrollBar.h"

#include <algorithm>

namespace wm::detail {

namespace {

struct Item {
    std::string text;
    ULONG_PTR data = 0;
    bool selected = false;
    int height = 0;
};

struct ListData : ControlData {
    std::vector<Item> items;
    int cur = -1;   // the selected item of a single-selection list
    int caret = 0;  // the item with the focus rectangle
    int anchor = 0; // where an extended selection starts
    int top = 0;
    int itemHeight = 13;
    bool focused = false;
    bool tracking = false;
    bool redraw = true;
    gdi::HFONT font = nullptr;
    HWND combo = nullptr; // the combo box of a combo box's list
    bool vscroll = false; // made with WS_VSCROLL: the bar shows whenever there is something to scroll
};

using Data = std::shared_ptr<ListData>;

bool IsMulti(DWORD style) {
    return style & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL);
}

bool IsOwnerDraw(DWORD style) {
    return style & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE);
}

bool HasStrings(DWORD style) {
    return !IsOwnerDraw(style) || (style & LBS_HASSTRINGS);
}

int Count(const ListData& d) {
    return static_cast<int>(d.items.size());
}

bool Valid(const ListData& d, int i) {
    return i >= 0 && i < Count(d);
}

// Who draws and measures owner-drawn items, under which type and identifier, for which window.
struct Owner {
    HWND window = nullptr;
    UINT type = ODT_LISTBOX;
    UINT id = 0;
    HWND item = nullptr;
};

Owner OwnerOf(HWND hwnd, const ListData& d) {
    if (d.combo) return {GetParent(d.combo), ODT_COMBOBOX, static_cast<UINT>(ControlId(d.combo)), d.combo};
    return {GetParent(hwnd), ODT_LISTBOX, static_cast<UINT>(ControlId(hwnd)), hwnd};
}

void NotifyOwner(HWND hwnd, const ListData& d, WORD code) {
    if (!(StyleOf(hwnd) & LBS_NOTIFY)) return;
    Notify(d.combo ? d.combo : GetParent(hwnd), hwnd, ControlId(hwnd), code);
}

int ItemHeight(const ListData& d, int i) {
    return Valid(d, i) && d.items[static_cast<size_t>(i)].height > 0 ? d.items[static_cast<size_t>(i)].height
                                                                     : d.itemHeight;
}

int MeasureItem(HWND hwnd, const ListData& d, int index, ULONG_PTR data) {
    MEASUREITEMSTRUCT mis;
    const Owner owner = OwnerOf(hwnd, d);
    mis.CtlType = owner.type;
    mis.CtlID = owner.id;
    mis.itemID = static_cast<UINT>(index);
    mis.itemHeight = static_cast<UINT>(d.itemHeight);
    mis.itemData = data;
    if (owner.window) SendMessage(owner.window, WM_MEASUREITEM, owner.id, reinterpret_cast<LPARAM>(&mis));
    return std::max(1, static_cast<int>(mis.itemHeight));
}

TRect Client(HWND hwnd) {
    TRect r;
    GetClientRect(hwnd, &r);
    return r;
}

// How many items show fully from Top (at least one).
int VisibleCount(HWND hwnd, const ListData& d, int top) {
    const int height = Client(hwnd).Height();
    int used = 0, n = 0;
    for (int i = top; i < Count(d); ++i) {
        used += ItemHeight(d, i);
        if (used > height) break;
        ++n;
    }
    if (top >= Count(d)) n = std::max(1, height / std::max(1, d.itemHeight));
    return std::max(1, n);
}

// The highest top index that still fills the list.
int MaxTop(HWND hwnd, const ListData& d) {
    const int height = Client(hwnd).Height();
    int used = 0, top = Count(d);
    while (top > 0 && used + ItemHeight(d, top - 1) <= height) used += ItemHeight(d, --top);
    return std::min(top, std::max(0, Count(d) - 1));
}

TRect ItemRect(HWND hwnd, const ListData& d, int i) {
    const TRect client = Client(hwnd);
    int y = 0;
    if (i >= d.top)
        for (int k = d.top; k < i; ++k) y += ItemHeight(d, k);
    else
        for (int k = i; k < d.top; ++k) y -= ItemHeight(d, k);
    return {client.Left, y, client.Right, y + ItemHeight(d, i)};
}

// The item at a client point: the nearest one when the point is above or below the items.
int ItemAt(HWND hwnd, const ListData& d, TPoint p, bool* outside = nullptr) {
    if (outside) *outside = true;
    if (d.items.empty()) return -1;
    if (p.Y < 0) return std::max(0, d.top - 1);
    int y = 0;
    for (int i = d.top; i < Count(d); ++i) {
        y += ItemHeight(d, i);
        if (p.Y < y) {
            if (outside) *outside = p.X < 0 || p.X >= Client(hwnd).Right;
            return i;
        }
    }
    return Count(d) - 1;
}

void Redraw(HWND hwnd, const ListData& d) {
    if (d.redraw) InvalidateRect(hwnd, nullptr, true);
}

void UpdateScrollBar(HWND hwnd, ListData& d) {
    const DWORD style = StyleOf(hwnd);
    if (!d.vscroll || !d.redraw) return;
    SCROLLINFO info;
    info.fMask = SIF_ALL | ((style & LBS_DISABLENOSCROLL) ? SIF_DISABLENOSCROLL : 0);
    info.nMin = 0;
    info.nMax = std::max(0, Count(d) - 1);
    info.nPage = static_cast<UINT>(VisibleCount(hwnd, d, d.top));
    info.nPos = d.top;
    if (d.items.empty()) info.nMax = 0, info.nPage = 1;
    SetScrollInfo(hwnd, SB_VERT, &info, true);
}

void SetTop(HWND hwnd, ListData& d, int top) {
    top = std::clamp(top, 0, MaxTop(hwnd, d));
    if (top == d.top) return;
    d.top = top;
    UpdateScrollBar(hwnd, d);
    Redraw(hwnd, d);
}

void ShowItem(HWND hwnd, ListData& d, int i) {
    if (!Valid(d, i)) return;
    if (i < d.top)
        SetTop(hwnd, d, i);
    else if (i >= d.top + VisibleCount(hwnd, d, d.top)) {
        int top = i, used = ItemHeight(d, i);
        const int height = Client(hwnd).Height();
        while (top > 0 && used + ItemHeight(d, top - 1) <= height) used += ItemHeight(d, --top);
        SetTop(hwnd, d, top);
    }
}

// ---- selection ---------------------------------------------------------------------------------------------------

bool IsSelected(HWND hwnd, const ListData& d, int i) {
    if (!Valid(d, i)) return false;
    return IsMulti(StyleOf(hwnd)) ? d.items[static_cast<size_t>(i)].selected : i == d.cur;
}

// Selects exactly the items From..To (either order) of a multiple-selection list; returns whether anything changed.
bool SelectRange(ListData& d, int from, int to, bool only) {
    if (from > to) std::swap(from, to);
    bool changed = false;
    for (int i = 0; i < Count(d); ++i) {
        const bool in = i >= from && i <= to;
        bool& sel = d.items[static_cast<size_t>(i)].selected;
        const bool want = in || (!only && sel);
        if (sel != want) sel = want, changed = true;
    }
    return changed;
}

// The user moved to item I (keys, mouse): the selection follows as the style wants. Returns whether it changed.
bool UserSelect(HWND hwnd, ListData& d, int i, bool shift, bool ctrl, bool toggle) {
    if (!Valid(d, i)) return false;
    const DWORD style = StyleOf(hwnd);
    bool changed = false;
    if (style & LBS_NOSEL) {
    } else if (style & LBS_EXTENDEDSEL) {
        if (shift) {
            changed = SelectRange(d, d.anchor, i, !ctrl);
        } else if (ctrl && toggle) {
            d.items[static_cast<size_t>(i)].selected = !d.items[static_cast<size_t>(i)].selected;
            d.anchor = i;
            changed = true;
        } else if (!ctrl) {
            changed = SelectRange(d, i, i, true);
            d.anchor = i;
        }
    } else if (style & LBS_MULTIPLESEL) {
        if (toggle) {
            d.items[static_cast<size_t>(i)].selected = !d.items[static_cast<size_t>(i)].selected;
            changed = true;
        }
    } else if (d.cur != i) {
        d.cur = i;
        changed = true;
    }
    d.caret = i;
    ShowItem(hwnd, d, i);
    Redraw(hwnd, d);
    return changed;
}

// ---- items -------------------------------------------------------------------------------------------------------

int InsertItem(HWND hwnd, ListData& d, int index, LPARAM value, bool sorted) {
    const DWORD style = StyleOf(hwnd);
    Item item;
    if (HasStrings(style)) {
        item.text = value ? reinterpret_cast<const char*>(value) : "";
    } else {
        item.data = static_cast<ULONG_PTR>(value);
    }
    if (sorted && HasStrings(style)) {
        index = 0;
        while (index < Count(d) && rtl::CompareText(d.items[static_cast<size_t>(index)].text, item.text) <= 0) ++index;
    } else if (index < 0 || index > Count(d)) {
        if (index >= 0) return LB_ERR;
        index = Count(d);
    }
    d.items.insert(d.items.begin() + index, std::move(item));
    if (d.cur >= index) ++d.cur;
    if (d.caret >= index && Count(d) > 1) ++d.caret;
    if (d.anchor >= index && Count(d) > 1) ++d.anchor;
    if (style & LBS_OWNERDRAWVARIABLE)
        d.items[static_cast<size_t>(index)].height =
            MeasureItem(hwnd, d, index, d.items[static_cast<size_t>(index)].data);
    UpdateScrollBar(hwnd, d);
    Redraw(hwnd, d);
    return index;
}

LRESULT DeleteItem(HWND hwnd, ListData& d, int index) {
    if (!Valid(d, index)) return LB_ERR;
    d.items.erase(d.items.begin() + index);
    if (d.cur == index)
        d.cur = -1;
    else if (d.cur > index)
        --d.cur;
    if (d.caret > index || d.caret >= Count(d)) d.caret = std::max(0, d.caret - 1);
    if (d.anchor > index || d.anchor >= Count(d)) d.anchor = std::max(0, d.anchor - 1);
    d.top = std::clamp(d.top, 0, MaxTop(hwnd, d));
    UpdateScrollBar(hwnd, d);
    Redraw(hwnd, d);
    return Count(d);
}

// The first item from Start + 1 on (going round) whose text starts with Text, or equals it.
int Find(const ListData& d, int start, std::string_view text, bool exact) {
    const int n = Count(d);
    for (int k = 1; k <= n; ++k) {
        const int i = ((start < 0 ? -1 : start) + k) % n;
        const std::string& t = d.items[static_cast<size_t>(i)].text;
        if (exact ? rtl::CompareText(t, text) == 0
                  : t.size() >= text.size() && rtl::CompareText(t.substr(0, text.size()), text) == 0)
            return i;
    }
    return LB_ERR;
}

// ---- painting ----------------------------------------------------------------------------------------------------

void Paint(HWND hwnd, HDC dc, ListData& d) {
    const DWORD style = StyleOf(hwnd);
    const bool enabled = !(style & WS_DISABLED) && !(d.combo && (StyleOf(d.combo) & WS_DISABLED));
    gdi::HBRUSH brush = ControlColors(d.combo ? d.combo : GetParent(hwnd), hwnd, WM_CTLCOLORLISTBOX, dc);
    if (!Lookup(hwnd)) return;
    const TRect client = Client(hwnd);
    const COLORREF textColor = enabled ? gdi::GetTextColor(dc) : gdi::GetSysColor(gdi::COLOR_GRAYTEXT);
    gdi::FillRect(dc, client, brush);
    gdi::SelectObject(dc, d.font ? d.font : DefaultControlFont());
    const Owner owner = OwnerOf(hwnd, d);
    int y = 0;
    for (int i = d.top; i < Count(d) && y < client.Bottom; ++i) {
        const TRect r{client.Left, y, client.Right, y + ItemHeight(d, i)};
        y = r.Bottom;
        const bool selected = IsSelected(hwnd, d, i);
        const bool caret = d.focused && i == d.caret;
        if (IsOwnerDraw(style)) {
            DRAWITEMSTRUCT dis;
            dis.CtlType = owner.type;
            dis.CtlID = owner.id;
            dis.itemID = static_cast<UINT>(i);
            dis.itemAction = ODA_DRAWENTIRE;
            dis.itemState = (selected ? ODS_SELECTED : 0) | (caret ? ODS_FOCUS : 0) | (enabled ? 0 : ODS_DISABLED);
            dis.hwndItem = owner.item;
            dis.hDC = dc;
            dis.rcItem = r;
            dis.itemData = d.items[static_cast<size_t>(i)].data;
            const int saved = gdi::SaveDC(dc);
            if (owner.window) SendMessage(owner.window, WM_DRAWITEM, owner.id, reinterpret_cast<LPARAM>(&dis));
            gdi::RestoreDC(dc, saved);
            if (!Lookup(hwnd)) return;
            continue;
        }
        if (selected) gdi::FillRect(dc, r, gdi::GetSysColorBrush(gdi::COLOR_HIGHLIGHT));
        gdi::SetBkMode(dc, gdi::TRANSPARENT);
        gdi::SetTextColor(dc, selected ? gdi::GetSysColor(gdi::COLOR_HIGHLIGHTTEXT) : textColor);
        TRect text = r;
        text.Left += 2;
        gdi::DrawText(dc, d.items[static_cast<size_t>(i)].text, &text,
                      gdi::DT_SINGLELINE | gdi::DT_NOPREFIX | gdi::DT_EXPANDTABS);
        if (caret) gdi::DrawFocusRect(dc, r);
    }
}

// ---- input -------------------------------------------------------------------------------------------------------

void KeyDown(HWND hwnd, ListData& d, WPARAM key) {
    if (d.items.empty()) return;
    const bool shift = GetKeyState(VK_SHIFT) < 0, ctrl = GetKeyState(VK_CONTROL) < 0;
    const int page = VisibleCount(hwnd, d, d.top);
    int target = d.caret;
    const bool nothing = !IsMulti(StyleOf(hwnd)) && d.cur < 0;
    switch (key) {
    case VK_UP:
        target = nothing ? 0 : d.caret - 1;
        break;
    case VK_DOWN:
        target = nothing ? 0 : d.caret + 1;
        break;
    case VK_PRIOR:
        target = d.caret - std::max(1, page - 1);
        break;
    case VK_NEXT:
        target = d.caret + std::max(1, page - 1);
        break;
    case VK_HOME:
        target = 0;
        break;
    case VK_END:
        target = Count(d) - 1;
        break;
    case VK_SPACE:
        if (IsMulti(StyleOf(hwnd))) {
            if (UserSelect(hwnd, d, d.caret, false, true, true)) NotifyOwner(hwnd, d, LBN_SELCHANGE);
        }
        return;
    default:
        return;
    }
    target = std::clamp(target, 0, Count(d) - 1);
    // In a multiple-selection list the keys move only the focus rectangle.
    if (StyleOf(hwnd) & LBS_MULTIPLESEL) {
        d.caret = target;
        ShowItem(hwnd, d, target);
        Redraw(hwnd, d);
        return;
    }
    if (UserSelect(hwnd, d, target, shift, ctrl && !shift, false)) NotifyOwner(hwnd, d, LBN_SELCHANGE);
}

void Char(HWND hwnd, ListData& d, char32_t ch) {
    if (ch < 0x20 || ch >= 0x80 || !HasStrings(StyleOf(hwnd)) || d.items.empty()) return;
    const int found = Find(d, d.caret, std::string(1, static_cast<char>(ch)), false);
    if (found >= 0 && UserSelect(hwnd, d, found, false, false, false)) NotifyOwner(hwnd, d, LBN_SELCHANGE);
}

void MouseDown(HWND hwnd, const Data& data, TPoint p, WPARAM keys) {
    ListData& d = *data;
    if (!d.combo && GetFocus() != hwnd) SetFocus(hwnd);
    if (!DataOf<ListData>(hwnd)) return;
    const int i = ItemAt(hwnd, d, p);
    d.tracking = true;
    SetCapture(hwnd);
    if (i < 0) return;
    UserSelect(hwnd, d, i, keys & MK_SHIFT, keys & MK_CONTROL, true);
    NotifyOwner(hwnd, d, LBN_SELCHANGE);
}

void MouseMove(HWND hwnd, ListData& d, TPoint p) {
    if (!d.tracking || d.items.empty()) return;
    const DWORD style = StyleOf(hwnd);
    if (style & LBS_MULTIPLESEL) return;
    const int i = ItemAt(hwnd, d, p);
    if (i == d.caret && IsSelected(hwnd, d, i)) return;
    if (UserSelect(hwnd, d, i, (style & LBS_EXTENDEDSEL) != 0, false, false)) NotifyOwner(hwnd, d, LBN_SELCHANGE);
}

LRESULT CopyText(const ListData& d, int i, char* buffer) {
    if (!Valid(d, i)) return LB_ERR;
    const std::string& t = d.items[static_cast<size_t>(i)].text;
    if (buffer) {
        t.copy(buffer, t.size());
        buffer[t.size()] = '\0';
    }
    return static_cast<LRESULT>(t.size());
}

LRESULT ListMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, const Data& data) {
    ListData& d = *data;
    const DWORD style = StyleOf(hwnd);
    const auto index = static_cast<int>(static_cast<intptr_t>(wParam));
    switch (msg) {
    case LB_ADDSTRING:
        return InsertItem(hwnd, d, -1, lParam, style & LBS_SORT);
    case LB_INSERTSTRING:
        return InsertItem(hwnd, d, index, lParam, false);
    case LB_DELETESTRING:
        return DeleteItem(hwnd, d, index);
    case LB_RESETCONTENT:
        d.items.clear();
        d.cur = -1;
        d.caret = d.anchor = d.top = 0;
        UpdateScrollBar(hwnd, d);
        Redraw(hwnd, d);
        return 0;
    case LB_GETCOUNT:
        return Count(d);
    case LB_GETTEXT:
        return CopyText(d, index, reinterpret_cast<char*>(lParam));
    case LB_GETTEXTLEN:
        return Valid(d, index) ? static_cast<LRESULT>(d.items[static_cast<size_t>(index)].text.size()) : LB_ERR;
    case LB_GETITEMDATA:
        return Valid(d, index) ? static_cast<LRESULT>(d.items[static_cast<size_t>(index)].data) : LB_ERR;
    case LB_SETITEMDATA:
        if (!Valid(d, index)) return LB_ERR;
        d.items[static_cast<size_t>(index)].data = static_cast<ULONG_PTR>(lParam);
        return 0;
    case LB_SETCURSEL:
        if (IsMulti(style)) return LB_ERR;
        d.cur = Valid(d, index) ? index : -1;
        if (d.cur >= 0) {
            d.caret = d.cur;
            ShowItem(hwnd, d, d.cur);
        }
        Redraw(hwnd, d);
        return d.cur < 0 ? LB_ERR : d.cur;
    case LB_GETCURSEL:
        return IsMulti(style) ? (d.items.empty() ? LB_ERR : d.caret) : d.cur;
    case LB_SETSEL:
        if (!IsMulti(style)) return LB_ERR;
        if (static_cast<intptr_t>(lParam) == -1) {
            for (Item& item : d.items) item.selected = wParam != 0;
        } else {
            const auto i = static_cast<int>(lParam);
            if (!Valid(d, i)) return LB_ERR;
            d.items[static_cast<size_t>(i)].selected = wParam != 0;
        }
        Redraw(hwnd, d);
        return 0;
    case LB_GETSEL:
        return Valid(d, index) ? (IsSelected(hwnd, d, index) ? 1 : 0) : LB_ERR;
    case LB_GETSELCOUNT:
        if (!IsMulti(style)) return LB_ERR;
        return std::count_if(d.items.begin(), d.items.end(), [](const Item& i) { return i.selected; });
    case LB_GETSELITEMS: {
        if (!IsMulti(style)) return LB_ERR;
        auto* out = reinterpret_cast<int*>(lParam);
        int n = 0;
        for (int i = 0; i < Count(d) && n < index; ++i)
            if (d.items[static_cast<size_t>(i)].selected) out[n++] = i;
        return n;
    }
    case LB_FINDSTRING:
    case LB_FINDSTRINGEXACT:
        if (d.items.empty() || !lParam) return LB_ERR;
        return Find(d, index, reinterpret_cast<const char*>(lParam), msg == LB_FINDSTRINGEXACT);
    case LB_SELECTSTRING: {
        if (d.items.empty() || !lParam || IsMulti(style)) return LB_ERR;
        const int found = Find(d, index, reinterpret_cast<const char*>(lParam), false);
        if (found >= 0) {
            d.cur = d.caret = found;
            ShowItem(hwnd, d, found);
            Redraw(hwnd, d);
        }
        return found;
    }
    case LB_GETTOPINDEX:
        return d.top;
    case LB_SETTOPINDEX:
        if (!Valid(d, index) && index != 0) return LB_ERR;
        SetTop(hwnd, d, index);
        return 0;
    case LB_GETITEMRECT:
        if (!Valid(d, index) && !(index == 0 && d.items.empty())) return LB_ERR;
        if (lParam) *reinterpret_cast<TRect*>(lParam) = ItemRect(hwnd, d, index);
        return 1;
    case LB_SETCARETINDEX:
        if (!Valid(d, index)) return LB_ERR;
        d.caret = index;
        ShowItem(hwnd, d, index);
        Redraw(hwnd, d);
        return 0;
    case LB_GETCARETINDEX:
        return d.caret;
    case LB_SETANCHORINDEX:
        if (!Valid(d, index)) return LB_ERR;
        d.anchor = index;
        return 0;
    case LB_GETANCHORINDEX:
        return d.anchor;
    case LB_SETITEMHEIGHT: {
        const int height = LOWORD(static_cast<uintptr_t>(lParam));
        if (height <= 0 || height > 255) return LB_ERR;
        if ((style & LBS_OWNERDRAWVARIABLE) && Valid(d, index))
            d.items[static_cast<size_t>(index)].height = height;
        else
            d.itemHeight = height;
        UpdateScrollBar(hwnd, d);
        Redraw(hwnd, d);
        return 0;
    }
    case LB_GETITEMHEIGHT:
        return ItemHeight(d, index);
    case LB_ITEMFROMPOINT: {
        bool outside = true;
        const int i = ItemAt(hwnd, d, {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}, &outside);
        return MAKELRESULT(std::max(0, i), outside ? 1 : 0);
    }
    default:
        return DefWindowProc(hwnd, msg, wParam, lParam);
    }
}

} // namespace

LRESULT ListBoxProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_NCCREATE) {
        Data data = AttachData<ListData>(hwnd);
        const auto* cs = reinterpret_cast<const CREATESTRUCT*>(lParam);
        if (cs && (static_cast<DWORD>(cs->style) & LBS_COMBOBOX)) data->combo = cs->hwndParent;
        data->vscroll = cs && (static_cast<DWORD>(cs->style) & WS_VSCROLL);
        data->itemHeight = FontLineHeight(nullptr);
        return DefWindowProc(hwnd, msg, wParam, lParam);
    }
    Data data = DataOf<ListData>(hwnd);
    if (!data) return DefWindowProc(hwnd, msg, wParam, lParam);
    ListData& d = *data;
    switch (msg) {
    case WM_CREATE:
        if (StyleOf(hwnd) & LBS_OWNERDRAWFIXED) d.itemHeight = MeasureItem(hwnd, d, 0, 0);
        UpdateScrollBar(hwnd, d);
        return 0;
    case WM_GETDLGCODE:
        return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_SETFONT:
        d.font = reinterpret_cast<gdi::HFONT>(wParam);
        if (!IsOwnerDraw(StyleOf(hwnd))) d.itemHeight = FontLineHeight(d.font);
        UpdateScrollBar(hwnd, d);
        if (lParam) Redraw(hwnd, d);
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(d.font);
    case WM_SETREDRAW:
        d.redraw = wParam != 0;
        if (d.redraw) {
            UpdateScrollBar(hwnd, d);
            Redraw(hwnd, d);
        }
        return 0;
    case WM_SIZE:
        d.top = std::clamp(d.top, 0, MaxTop(hwnd, d));
        UpdateScrollBar(hwnd, d);
        return 0;
    case WM_ENABLE:
        Redraw(hwnd, d);
        return 0;
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT:
    case WM_PRINTCLIENT:
        return PaintMessage(hwnd, msg, wParam, [&](HDC dc) { Paint(hwnd, dc, d); });
    case WM_SETFOCUS:
        d.focused = true;
        Redraw(hwnd, d);
        NotifyOwner(hwnd, d, LBN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        d.focused = false;
        if (d.tracking) ReleaseCapture();
        Redraw(hwnd, d);
        NotifyOwner(hwnd, d, LBN_KILLFOCUS);
        return 0;
    case WM_KEYDOWN:
        KeyDown(hwnd, d, wParam);
        return 0;
    case WM_CHAR:
        Char(hwnd, d, static_cast<char32_t>(wParam));
        return 0;
    case WM_LBUTTONDOWN:
        MouseDown(hwnd, data, {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}, wParam);
        return 0;
    case WM_LBUTTONDBLCLK:
        MouseDown(hwnd, data, {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}, wParam);
        if (DataOf<ListData>(hwnd)) NotifyOwner(hwnd, d, LBN_DBLCLK);
        return 0;
    case WM_MOUSEMOVE:
        MouseMove(hwnd, d, {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)});
        return 0;
    case WM_LBUTTONUP:
        if (d.tracking) {
            d.tracking = false;
            ReleaseCapture();
        }
        return 0;
    case WM_CAPTURECHANGED:
        if (reinterpret_cast<HWND>(lParam) != hwnd) d.tracking = false;
        return 0;
    case WM_MOUSEWHEEL:
        SetTop(hwnd, d, d.top - GET_WHEEL_DELTA_WPARAM(wParam) / WHEEL_DELTA * 3);
        return 0;
    case WM_VSCROLL: {
        SCROLLINFO info;
        info.fMask = SIF_ALL;
        GetScrollInfo(hwnd, SB_VERT, &info);
        const int page = std::max(1, static_cast<int>(info.nPage) - 1);
        switch (LOWORD(wParam)) {
        case SB_LINEUP:
            SetTop(hwnd, d, d.top - 1);
            break;
        case SB_LINEDOWN:
            SetTop(hwnd, d, d.top + 1);
            break;
        case SB_PAGEUP:
            SetTop(hwnd, d, d.top - page);
            break;
        case SB_PAGEDOWN:
            SetTop(hwnd, d, d.top + page);
            break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION:
            SetTop(hwnd, d, info.nTrackPos);
            break;
        case SB_TOP:
            SetTop(hwnd, d, 0);
            break;
        case SB_BOTTOM:
            SetTop(hwnd, d, Count(d));
            break;
        default:
            break;
        }
        return 0;
    }
    default:
        return ListMessage(hwnd, msg, wParam, lParam, data);
    }
}

void RegisterListBoxClasses() {
    WNDCLASS wc;
    wc.style = CS_DBLCLKS | CS_PARENTDC;
    wc.lpfnWndProc = ListBoxProc;
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.lpszClassName = kListBoxClass;
    RegisterClass(wc);
}

} // namespace wm::detail
