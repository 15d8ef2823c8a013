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
#include "platform/rtl/CaseFold.h"
#include "platform/rtl/SysUtils.h"
#include "platform/wm/Input.h"
#include "platform/wm/Paint.h"
#include "platform/wm/ScrollBar.h"

#include <algorithm>
#include <exception>
#include <new>

namespace wm::detail {

namespace {

// An item of an owner-drawn list without LBS_HASSTRINGS has no text: the value passed when adding
// it goes into data.
struct List_Item {
    std::string text;
    ULONG_PTR data = 0;
    // Used by multiple-selection lists; a single-selection list keeps its selection in
    // List_Data::cur.
    bool selected = false;
    // 0 means the item has no height of its own and takes the list's itemHeight.
    int height = 0;
};

// Held through a shared pointer, so a handler that runs while a message is worked on can destroy
// the window without pulling this state away from under the running function. The item indexes in
// it have to be moved along whenever items are inserted or deleted.
struct List_Data : ControlData {
    std::vector<List_Item> items;
    int cur = -1;   // the selected item of a single-selection list
    int caret = 0;  // the item with the focus rectangle
    int anchor = 0; // where an extended selection starts
    // The first item shown; List_SetTop keeps it between 0 and List_MaxTop.
    int top = 0;
    int itemHeight = 13;
    bool focused = false;
    // The button went down in the list and the list holds the capture, so mouse moves change the
    // selection.
    bool tracking = false;
    // While false (WM_SETREDRAW) neither painting nor the scroll bar is brought up to date;
    // turning it on again catches up with both.
    bool redraw = true;
    gdi::HFONT font = nullptr;
    HWND combo = nullptr; // the combo box of a combo box's list
    bool vscroll = false; // made with WS_VSCROLL: the bar shows whenever there is something to scroll
    int wheelLeft = 0;    // turns of the wheel that have not made an item yet (WheelLines)
};

using List_Ref = std::shared_ptr<List_Data>;

bool List_IsMulti(DWORD style) {
    return style & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL);
}

bool List_IsOwnerDraw(DWORD style) {
    return style & (LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE);
}

// Decides how the lParam of an added item is read: as a text, or as the item's bare value.
bool List_HasStrings(DWORD style) {
    return !List_IsOwnerDraw(style) || (style & LBS_HASSTRINGS);
}

int List_Count(const List_Data& d) {
    return static_cast<int>(d.items.size());
}

// The guard before indexes are cast to size_t, where -1 would become a huge number.
bool List_Valid(const List_Data& d, int i) {
    return i >= 0 && i < List_Count(d);
}

// Who draws and measures owner-drawn items, under which type and identifier, for which window.
struct List_Owner {
    HWND window = nullptr;
    UINT type = ODT_LISTBOX;
    UINT id = 0;
    HWND item = nullptr;
};

// For a combo box's list the owner is the parent of the combo box, and the identifier and item
// window are the combo box's own, so the program never deals with the inner list.
List_Owner List_OwnerOf(HWND hwnd, const List_Data& d) {
    if (d.combo) return {GetParent(d.combo), ODT_COMBOBOX, static_cast<UINT>(ControlId(d.combo)), d.combo};
    return {GetParent(hwnd), ODT_LISTBOX, static_cast<UINT>(ControlId(hwnd)), hwnd};
}

// Without LBS_NOTIFY nothing is reported. A combo box's list reports to the combo box itself,
// unlike drawing and measuring, which go to the combo box's parent.
void List_NotifyOwner(HWND hwnd, const List_Data& d, WORD code) {
    if (!(StyleOf(hwnd) & LBS_NOTIFY)) return;
    Notify(d.combo ? d.combo : GetParent(hwnd), hwnd, ControlId(hwnd), code);
}

// An invalid index gives the list's common height, which lets an empty list still answer a height
// and a first rectangle.
int List_ItemHeight(const List_Data& d, int i) {
    return List_Valid(d, i) && d.items[static_cast<size_t>(i)].height > 0 ? d.items[static_cast<size_t>(i)].height
                                                                          : d.itemHeight;
}

// The structure goes out filled with the current height, so an owner that does not answer leaves
// that height in place. The result is at least 1, so that every item takes up room when heights
// are added up.
int List_MeasureItem(HWND hwnd, const List_Data& d, int index, ULONG_PTR data) {
    MEASUREITEMSTRUCT mis;
    const List_Owner owner = List_OwnerOf(hwnd, d);
    mis.CtlType = owner.type;
    mis.CtlID = owner.id;
    mis.itemID = static_cast<UINT>(index);
    mis.itemHeight = static_cast<UINT>(d.itemHeight);
    mis.itemData = data;
    if (owner.window) SendMessage(owner.window, WM_MEASUREITEM, owner.id, reinterpret_cast<LPARAM>(&mis));
    return std::max(1, static_cast<int>(mis.itemHeight));
}

TRect List_Client(HWND hwnd) {
    TRect r;
    GetClientRect(hwnd, &r);
    return r;
}

// How many items show fully from Top (at least one).
int List_VisibleCount(HWND hwnd, const List_Data& d, int top) {
    // An item cut off at the bottom does not count: with a height of 50 and items of 13 the sums
    // are 13, 26, 39 and 52, so the answer is 3.
    const int height = List_Client(hwnd).Height();
    int used = 0, n = 0;
    for (int i = top; i < List_Count(d); ++i) {
        used += List_ItemHeight(d, i);
        if (used > height) break;
        ++n;
    }
    // With no item at Top (an empty list) there is nothing to add up, so the count is estimated
    // from the common height.
    if (top >= List_Count(d)) n = std::max(1, height / std::max(1, d.itemHeight));
    return std::max(1, n);
}

// The highest top index that still fills the list.
int List_MaxTop(HWND hwnd, const List_Data& d) {
    // Walks back from the end while whole items fit. Ten items of 13 in a height of 50 leave room
    // for the last three, so the highest top is 7.
    const int height = List_Client(hwnd).Height();
    int used = 0, top = List_Count(d);
    while (top > 0 && used + List_ItemHeight(d, top - 1) <= height) used += List_ItemHeight(d, --top);
    // When not even the last item fits, the walk stops at the count itself; the last item is then
    // the limit. An empty list gives 0.
    return std::min(top, std::max(0, List_Count(d) - 1));
}

// Works for items scrolled out of view too: with top 5 and items of 13, item 3 starts at -26.
TRect List_ItemRect(HWND hwnd, const List_Data& d, int i) {
    const TRect client = List_Client(hwnd);
    int y = 0;
    if (i >= d.top)
        for (int k = d.top; k < i; ++k) y += List_ItemHeight(d, k);
    else
        for (int k = i; k < d.top; ++k) y -= List_ItemHeight(d, k);
    return {client.Left, y, client.Right, y + List_ItemHeight(d, i)};
}

// The item at a client point: the nearest one when the point is above or below the items.
int List_ItemAt(HWND hwnd, const List_Data& d, TPoint p, bool* outside = nullptr) {
    // Counts as outside until an item is really hit, which covers the empty list and points above
    // or below the items.
    if (outside) *outside = true;
    if (d.items.empty()) return -1;
    // Above the list the item just before the top one is taken, so dragging there scrolls up by
    // one item for each mouse move.
    if (p.Y < 0) return std::max(0, d.top - 1);
    int y = 0;
    // The loop does not stop at the lower edge of the client area: a point below it finds the item
    // that would lie there, and selecting that item scrolls it into view.
    for (int i = d.top; i < List_Count(d); ++i) {
        y += List_ItemHeight(d, i);
        if (p.Y < y) {
            // A point left or right of the items still gets the item of its row, but reported as
            // outside.
            if (outside) *outside = p.X < 0 || p.X >= List_Client(hwnd).Right;
            return i;
        }
    }
    return List_Count(d) - 1;
}

void List_Redraw(HWND hwnd, const List_Data& d) {
    if (d.redraw) InvalidateRect(hwnd, nullptr, true);
}

void List_UpdateScrollBar(HWND hwnd, List_Data& d) {
    const DWORD style = StyleOf(hwnd);
    // While redrawing is off the bar is left alone; List_OnSetRedraw calls this again when it is
    // turned on.
    if (!d.vscroll || !d.redraw) return;
    SCROLLINFO info;
    info.fMask = SIF_ALL | ((style & LBS_DISABLENOSCROLL) ? SIF_DISABLENOSCROLL : 0);
    info.nMin = 0;
    // The range ends at the last index and the page is the number of whole items, so the furthest
    // position is nMax - nPage + 1: for ten items with three showing 9 - 3 + 1 = 7, the same as
    // List_MaxTop.
    info.nMax = std::max(0, List_Count(d) - 1);
    info.nPage = static_cast<UINT>(List_VisibleCount(hwnd, d, d.top));
    info.nPos = d.top;
    // One position and a page of one: an empty list has nothing to scroll.
    if (d.items.empty()) info.nMax = 0, info.nPage = 1;
    SetScrollInfo(hwnd, SB_VERT, &info, true);
}

void List_SetTop(HWND hwnd, List_Data& d, int top) {
    // Clamping here lets callers pass a rough target, such as top - 1 at the start or the item
    // count for the end.
    top = std::clamp(top, 0, List_MaxTop(hwnd, d));
    if (top == d.top) return;
    // Set before the bar is updated, since the bar's position and page are read from it.
    d.top = top;
    List_UpdateScrollBar(hwnd, d);
    List_Redraw(hwnd, d);
}

// Scrolls no further than needed: an item above the view becomes the first one, an item below it
// the last one that shows whole.
void List_ShowItem(HWND hwnd, List_Data& d, int i) {
    if (!List_Valid(d, i)) return;
    if (i < d.top)
        List_SetTop(hwnd, d, i);
    else if (i >= d.top + List_VisibleCount(hwnd, d, d.top)) {
        // Collects items upwards from the wanted one while they fit. With items of 13 in a height
        // of 50, showing item 5 adds items 4 and 3 (39 in all) and makes 3 the top.
        int top = i, used = List_ItemHeight(d, i);
        const int height = List_Client(hwnd).Height();
        while (top > 0 && used + List_ItemHeight(d, top - 1) <= height) used += List_ItemHeight(d, --top);
        List_SetTop(hwnd, d, top);
    }
}

// ---- selection ---------------------------------------------------------------------------------------------------

bool List_IsSelected(HWND hwnd, const List_Data& d, int i) {
    // The selection lives in two places depending on the style, so readers ask here instead of
    // looking at cur or the item's flag.
    if (!List_Valid(d, i)) return false;
    return List_IsMulti(StyleOf(hwnd)) ? d.items[static_cast<size_t>(i)].selected : i == d.cur;
}

// Selects exactly the items From..To (either order) of a multiple-selection list; returns whether anything changed.
bool List_SelectRange(List_Data& d, int from, int to, bool only) {
    if (from > to) std::swap(from, to);
    bool changed = false;
    for (int i = 0; i < List_Count(d); ++i) {
        const bool in = i >= from && i <= to;
        bool& sel = d.items[static_cast<size_t>(i)].selected;
        // Without Only the items outside the range keep their state, which is how Ctrl+Shift adds
        // a range to a selection.
        const bool want = in || (!only && sel);
        if (sel != want) sel = want, changed = true;
    }
    return changed;
}

// The user moved to item I (keys, mouse): the selection follows as the style wants. Returns whether it changed.
bool List_UserSelect(HWND hwnd, List_Data& d, int i, bool shift, bool ctrl, bool toggle) {
    if (!List_Valid(d, i)) return false;
    const DWORD style = StyleOf(hwnd);
    bool changed = false;
    // With LBS_NOSEL the selection stays as it is, but the caret below still moves and is scrolled
    // into view.
    if (style & LBS_NOSEL) {
    } else if (style & LBS_EXTENDEDSEL) {
        if (shift) {
            // The anchor stays put, so the next extension starts from the same item: with anchor
            // 3, item 6 selects 3 to 6, and item 1 after that selects 1 to 3.
            changed = List_SelectRange(d, d.anchor, i, !ctrl);
        } else if (ctrl && toggle) {
            // A click with Ctrl flips one item and makes it the new anchor. Ctrl without toggle
            // (the arrow keys) matches no branch here and moves just the caret.
            d.items[static_cast<size_t>(i)].selected = !d.items[static_cast<size_t>(i)].selected;
            d.anchor = i;
            changed = true;
        } else if (!ctrl) {
            changed = List_SelectRange(d, i, i, true);
            d.anchor = i;
        }
    } else if (style & LBS_MULTIPLESEL) {
        // Selection changes by toggling alone; without toggle, as for a typed letter, only the
        // caret moves.
        if (toggle) {
            d.items[static_cast<size_t>(i)].selected = !d.items[static_cast<size_t>(i)].selected;
            changed = true;
        }
    } else if (d.cur != i) {
        d.cur = i;
        changed = true;
    }
    // Done even when the selection is unchanged, since the focus rectangle may have moved.
    d.caret = i;
    List_ShowItem(hwnd, d, i);
    List_Redraw(hwnd, d);
    return changed;
}

// ---- items -------------------------------------------------------------------------------------------------------

int List_InsertItem(HWND hwnd, List_Data& d, int index, LPARAM value, bool sorted) {
    const DWORD style = StyleOf(hwnd);
    List_Item item;
    // Here the lParam is either a pointer to a zero-terminated text (null counts as empty) or the
    // item's value.
    if (List_HasStrings(style)) {
        item.text = value ? reinterpret_cast<const char*>(value) : "";
    } else {
        item.data = static_cast<ULONG_PTR>(value);
    }
    if (sorted && List_HasStrings(style)) {
        index = 0;
        // Passing over equal texts puts a new item after those that compare the same, so equal
        // items keep the order in which they were added.
        while (index < List_Count(d) && rtl::CompareText(d.items[static_cast<size_t>(index)].text, item.text) <= 0)
            ++index;
    } else if (index < 0 || index > List_Count(d)) {
        // A negative index appends. An index equal to the count is valid and appends too; anything
        // beyond is refused before the list has changed.
        if (index >= 0) return LB_ERR;
        index = List_Count(d);
    }
    d.items.insert(d.items.begin() + index, std::move(item));
    // Keeps the same item selected: with cur 2, an insertion at 1 makes it 3. A cur of -1 is below
    // any index and stays.
    if (d.cur >= index) ++d.cur;
    // The count already includes the new item, so the check on more than one keeps the caret at 0
    // when the first item enters an empty list; the anchor follows the same rule.
    if (d.caret >= index && List_Count(d) > 1) ++d.caret;
    if (d.anchor >= index && List_Count(d) > 1) ++d.anchor;
    // Asked after the insertion, so the item is already in the list under the index the owner is
    // told.
    if (style & LBS_OWNERDRAWVARIABLE)
        d.items[static_cast<size_t>(index)].height =
            List_MeasureItem(hwnd, d, index, d.items[static_cast<size_t>(index)].data);
    List_UpdateScrollBar(hwnd, d);
    List_Redraw(hwnd, d);
    return index;
}

// Many items added at the end as LB_ADDSTRING adds each: appended items move no selection, caret or anchor, and the
// list is brought up to date once. A sorted list, or one without texts, takes them one at a time.
LRESULT List_AddItems(HWND hwnd, List_Data& d, size_t count, const std::string* texts, bool sorted) {
    // Answers the new item count, unlike LB_ADDSTRING, which answers the index of the added item.
    const DWORD style = StyleOf(hwnd);
    try {
        // A sorted list needs a place searched for each text, so every item goes through
        // List_InsertItem; the -1 means the end when nothing is sorted.
        if (sorted || !List_HasStrings(style)) {
            for (size_t k = 0; k < count; ++k)
                List_InsertItem(hwnd, d, -1, reinterpret_cast<LPARAM>(texts[k].c_str()), sorted);
            return List_Count(d);
        }
        // One reservation for the whole batch spares repeated moving of the items as the vector
        // grows.
        d.items.reserve(d.items.size() + count);
        for (size_t k = 0; k < count; ++k) {
            // A text holds up to its first zero byte, as the one-at-a-time message reads it.
            d.items.emplace_back().text.assign(texts[k].c_str());
            if (style & LBS_OWNERDRAWVARIABLE) {
                const int index = List_Count(d) - 1;
                // The height goes into a local first and the item is looked up again afterwards,
                // because the owner's handler runs in between and may make the vector move its
                // items.
                const int height = List_MeasureItem(hwnd, d, index, 0);
                d.items[static_cast<size_t>(index)].height = height;
            }
        }
    } catch (const std::bad_alloc&) {
        return LB_ERRSPACE;
    }
    List_UpdateScrollBar(hwnd, d);
    List_Redraw(hwnd, d);
    return List_Count(d);
}

LRESULT List_OnInitStorage(List_Data& d, WPARAM wParam) {
    // Catches more than a failed allocation: reserve throws length_error for a count beyond what a
    // vector can hold, and that too becomes LB_ERRSPACE.
    try {
        d.items.reserve(d.items.size() + static_cast<size_t>(wParam));
    } catch (const std::exception&) {
        return LB_ERRSPACE;
    }
    // Answers the room the vector has now, which may be more than was asked for.
    return static_cast<LRESULT>(d.items.capacity());
}

LRESULT List_DeleteItem(HWND hwnd, List_Data& d, int index) {
    if (!List_Valid(d, index)) return LB_ERR;
    d.items.erase(d.items.begin() + index);
    // Deleting the selected item leaves nothing selected; deleting an earlier one moves the index
    // along, so cur 4 becomes 3 when item 2 goes.
    if (d.cur == index)
        d.cur = -1;
    else if (d.cur > index)
        --d.cur;
    // A caret on the deleted item keeps its index and so lands on the next item; at the end of the
    // list it steps back by one, and in an empty list it stays at 0. The anchor does the same.
    if (d.caret > index || d.caret >= List_Count(d)) d.caret = std::max(0, d.caret - 1);
    if (d.anchor > index || d.anchor >= List_Count(d)) d.anchor = std::max(0, d.anchor - 1);
    // The shorter list may not reach the bottom any more, so the top is brought back to where the
    // items still fill the view.
    d.top = std::clamp(d.top, 0, List_MaxTop(hwnd, d));
    List_UpdateScrollBar(hwnd, d);
    List_Redraw(hwnd, d);
    return List_Count(d);
}

// The first item from Start + 1 on (going round) whose text starts with Text, or equals it, ignoring case in any
// script.
int List_Find(const List_Data& d, int start, std::string_view text, bool exact) {
    const int n = List_Count(d);
    for (int k = 1; k <= n; ++k) {
        // A negative start begins at item 0. Otherwise the start item itself comes last: with five
        // items and start 3 the order is 4, 0, 1, 2, 3. In an empty list the loop never runs, so
        // nothing is divided by zero.
        const int i = ((start < 0 ? -1 : start) + k) % n;
        const std::string& t = d.items[static_cast<size_t>(i)].text;
        if (exact ? rtl::SameTextFolded(t, text) : rtl::StartsWithFolded(t, text)) return i;
    }
    return LB_ERR;
}

// ---- painting ----------------------------------------------------------------------------------------------------

void List_Paint(HWND hwnd, HDC dc, List_Data& d) {
    const DWORD style = StyleOf(hwnd);
    // The list inside a disabled combo box is drawn grey as well, although its own style does not
    // say disabled.
    const bool enabled = !(style & WS_DISABLED) && !(d.combo && (StyleOf(d.combo) & WS_DISABLED));
    gdi::HBRUSH brush = ControlColors(d.combo ? d.combo : GetParent(hwnd), hwnd, WM_CTLCOLORLISTBOX, dc);
    // Asking for the colours runs the program's handler, which may have destroyed the window.
    if (!Lookup(hwnd)) return;
    const TRect client = List_Client(hwnd);
    // Read after the colours were asked for, because the handler may have set the text colour in
    // this DC.
    const COLORREF textColor = enabled ? gdi::GetTextColor(dc) : gdi::GetSysColor(gdi::COLOR_GRAYTEXT);
    gdi::FillRect(dc, client, brush);
    gdi::SelectObject(dc, d.font ? d.font : DefaultControlFont());
    const List_Owner owner = List_OwnerOf(hwnd, d);
    int y = 0;
    // Goes on until an item starts below the client area, so the one cut off at the bottom is
    // drawn too.
    for (int i = d.top; i < List_Count(d) && y < client.Bottom; ++i) {
        const TRect r{client.Left, y, client.Right, y + List_ItemHeight(d, i)};
        // Moved on before drawing, so the owner-drawn branch can leave through continue.
        y = r.Bottom;
        const bool selected = List_IsSelected(hwnd, d, i);
        const bool caret = d.focused && i == d.caret;
        if (List_IsOwnerDraw(style)) {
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
            // What the owner selects or sets in the DC is undone after each item and does not
            // carry over into the next one.
            const int saved = gdi::SaveDC(dc);
            if (owner.window) SendMessage(owner.window, WM_DRAWITEM, owner.id, reinterpret_cast<LPARAM>(&dis));
            gdi::RestoreDC(dc, saved);
            // The owner's handler may destroy the list; the state is still held by the caller, but
            // there is no window left to paint.
            if (!Lookup(hwnd)) return;
            continue;
        }
        if (selected) gdi::FillRect(dc, r, gdi::GetSysColorBrush(gdi::COLOR_HIGHLIGHT));
        gdi::SetBkMode(dc, gdi::TRANSPARENT);
        // Set for each item, since the colour for a selected one must not stay on for the next.
        gdi::SetTextColor(dc, selected ? gdi::GetSysColor(gdi::COLOR_HIGHLIGHTTEXT) : textColor);
        TRect text = r;
        text.Left += 2;
        // Without prefix handling an ampersand in an item shows as itself instead of underlining
        // the next character.
        gdi::DrawText(dc, d.items[static_cast<size_t>(i)].text, &text,
                      gdi::DT_SINGLELINE | gdi::DT_NOPREFIX | gdi::DT_EXPANDTABS);
        if (caret) gdi::DrawFocusRect(dc, r);
    }
}

// ---- input -------------------------------------------------------------------------------------------------------

void List_KeyDown(HWND hwnd, List_Data& d, WPARAM key) {
    if (d.items.empty()) return;
    const bool shift = GetKeyState(VK_SHIFT) < 0, ctrl = GetKeyState(VK_CONTROL) < 0;
    const int page = List_VisibleCount(hwnd, d, d.top);
    int target = d.caret;
    // In a single-selection list without a selection the first arrow key selects item 0 instead of
    // stepping away from the caret.
    const bool nothing = !List_IsMulti(StyleOf(hwnd)) && d.cur < 0;
    switch (key) {
    case VK_UP: target = nothing ? 0 : d.caret - 1; break;
    case VK_DOWN: target = nothing ? 0 : d.caret + 1; break;
    // A page moves one item less than shows, so one item stays in view as a link; with three
    // showing the step is 2. It is at least 1, or a very low list would not move.
    case VK_PRIOR: target = d.caret - std::max(1, page - 1); break;
    case VK_NEXT: target = d.caret + std::max(1, page - 1); break;
    case VK_HOME: target = 0; break;
    case VK_END: target = List_Count(d) - 1; break;
    case VK_SPACE:
        if (List_IsMulti(StyleOf(hwnd))) {
            // Passed as a click with Ctrl, so an extended list toggles the caret's item and keeps
            // the others selected.
            if (List_UserSelect(hwnd, d, d.caret, false, true, true)) List_NotifyOwner(hwnd, d, LBN_SELCHANGE);
        }
        return;
    default: return;
    }
    // At either end the target stays on the caret's item; if that is already the whole selection
    // nothing changed, and the parent hears nothing.
    target = std::clamp(target, 0, List_Count(d) - 1);
    // In a multiple-selection list the keys move only the focus rectangle.
    if (StyleOf(hwnd) & LBS_MULTIPLESEL) {
        d.caret = target;
        List_ShowItem(hwnd, d, target);
        List_Redraw(hwnd, d);
        return;
    }
    // Shift wins over Ctrl, so both together select just the range. Ctrl alone moves the caret of
    // an extended list without touching the selection.
    if (List_UserSelect(hwnd, d, target, shift, ctrl && !shift, false)) List_NotifyOwner(hwnd, d, LBN_SELCHANGE);
}

void List_Char(HWND hwnd, List_Data& d, char32_t ch) {
    if (ch < 0x20 || !List_HasStrings(StyleOf(hwnd)) || d.items.empty()) return;
    const std::string typed = rtl::Utf8Char(ch);
    if (typed.empty()) return;
    // The search starts after the caret, so typing the same letter again walks through the items
    // that begin with it and round to the first.
    const int found = List_Find(d, d.caret, typed, false);
    if (found >= 0 && List_UserSelect(hwnd, d, found, false, false, false)) List_NotifyOwner(hwnd, d, LBN_SELCHANGE);
}

// Takes the shared pointer rather than the bare state, because moving the focus runs handlers that
// may destroy the list.
void List_MouseDown(HWND hwnd, const List_Ref& data, TPoint p, WPARAM keys) {
    List_Data& d = *data;
    // A combo box's list never takes the focus for itself.
    if (!d.combo && GetFocus() != hwnd) SetFocus(hwnd);
    // The window's data is gone once the list was destroyed during the focus change; nothing more
    // may be done with the window then.
    if (!DataOf<List_Data>(hwnd)) return;
    const int i = List_ItemAt(hwnd, d, p);
    d.tracking = true;
    SetCapture(hwnd);
    // In an empty list the press still takes the capture, but there is nothing to select or
    // report.
    if (i < 0) return;
    List_UserSelect(hwnd, d, i, keys & MK_SHIFT, keys & MK_CONTROL, true);
    List_NotifyOwner(hwnd, d, LBN_SELCHANGE);
}

void List_MouseMove(HWND hwnd, List_Data& d, TPoint p) {
    if (!d.tracking || d.items.empty()) return;
    const DWORD style = StyleOf(hwnd);
    // Clicks toggle in this style, so a drag has nothing to extend.
    if (style & LBS_MULTIPLESEL) return;
    const int i = List_ItemAt(hwnd, d, p);
    // The pointer is still on the item it selected last: this spares a repaint for each small
    // move.
    if (i == d.caret && List_IsSelected(hwnd, d, i)) return;
    // In an extended list a drag counts as Shift, selecting from the anchor to the item under the
    // pointer.
    if (List_UserSelect(hwnd, d, i, (style & LBS_EXTENDEDSEL) != 0, false, false))
        List_NotifyOwner(hwnd, d, LBN_SELCHANGE);
}

LRESULT List_CopyText(const List_Data& d, int i, char* buffer) {
    if (!List_Valid(d, i)) return LB_ERR;
    const std::string& t = d.items[static_cast<size_t>(i)].text;
    // The buffer needs the text's length plus one byte for the closing zero. With a null buffer
    // the length alone is answered.
    if (buffer) {
        t.copy(buffer, t.size());
        buffer[t.size()] = '\0';
    }
    return static_cast<LRESULT>(t.size());
}

// ---- the list box messages' handlers ----

void List_OnResetContent(HWND hwnd, List_Data& d) {
    d.items.clear();
    d.cur = -1;
    // Back to 0 before the scroll bar is updated, since its page is counted from top.
    d.caret = d.anchor = d.top = 0;
    List_UpdateScrollBar(hwnd, d);
    List_Redraw(hwnd, d);
}

// Counts bytes, not characters, and leaves out the closing zero.
LRESULT List_OnGetTextLen(const List_Data& d, int index) {
    return List_Valid(d, index) ? static_cast<LRESULT>(d.items[static_cast<size_t>(index)].text.size()) : LB_ERR;
}

LRESULT List_OnGetItemData(const List_Data& d, int index) {
    return List_Valid(d, index) ? static_cast<LRESULT>(d.items[static_cast<size_t>(index)].data) : LB_ERR;
}

LRESULT List_OnSetItemData(List_Data& d, int index, LPARAM lParam) {
    if (!List_Valid(d, index)) return LB_ERR;
    d.items[static_cast<size_t>(index)].data = static_cast<ULONG_PTR>(lParam);
    return 0;
}

// Single selection only; an index out of range takes the selection away (and answers LB_ERR).
LRESULT List_OnSetCurSel(HWND hwnd, List_Data& d, DWORD style, int index) {
    if (List_IsMulti(style)) return LB_ERR;
    d.cur = List_Valid(d, index) ? index : -1;
    // Taking the selection away leaves the caret where it was.
    if (d.cur >= 0) {
        d.caret = d.cur;
        List_ShowItem(hwnd, d, d.cur);
    }
    List_Redraw(hwnd, d);
    return d.cur < 0 ? LB_ERR : d.cur;
}

// A multiple-selection list has no single selected item, so it answers the caret's item, whether
// selected or not.
LRESULT List_OnGetCurSel(const List_Data& d, DWORD style) {
    return List_IsMulti(style) ? (d.items.empty() ? LB_ERR : d.caret) : d.cur;
}

// Multiple selection only; item -1 selects or deselects every item.
LRESULT List_OnSetSel(HWND hwnd, List_Data& d, DWORD style, WPARAM wParam, LPARAM lParam) {
    if (!List_IsMulti(style)) return LB_ERR;
    // Compared at full pointer width, before the value is cut down to an int index.
    if (static_cast<intptr_t>(lParam) == -1) {
        for (List_Item& item : d.items) item.selected = wParam != 0;
    } else {
        const auto i = static_cast<int>(lParam);
        if (!List_Valid(d, i)) return LB_ERR;
        d.items[static_cast<size_t>(i)].selected = wParam != 0;
    }
    List_Redraw(hwnd, d);
    return 0;
}

LRESULT List_OnGetSel(HWND hwnd, const List_Data& d, int index) {
    return List_Valid(d, index) ? (List_IsSelected(hwnd, d, index) ? 1 : 0) : LB_ERR;
}

LRESULT List_OnGetSelCount(const List_Data& d, DWORD style) {
    if (!List_IsMulti(style)) return LB_ERR;
    return std::count_if(d.items.begin(), d.items.end(), [](const List_Item& i) { return i.selected; });
}

// At most `room` indexes of selected items into the caller's array.
LRESULT List_OnGetSelItems(const List_Data& d, DWORD style, int room, LPARAM lParam) {
    if (!List_IsMulti(style)) return LB_ERR;
    auto* out = reinterpret_cast<int*>(lParam);
    int n = 0;
    // Indexes come out in ascending order, and room is checked before each write; with a room of 0
    // or less nothing is written and the answer is 0.
    for (int i = 0; i < List_Count(d) && n < room; ++i)
        if (d.items[static_cast<size_t>(i)].selected) out[n++] = i;
    return n;
}

LRESULT List_OnFindString(const List_Data& d, UINT msg, int start, LPARAM lParam) {
    if (d.items.empty() || !lParam) return LB_ERR;
    return List_Find(d, start, reinterpret_cast<const char*>(lParam), msg == LB_FINDSTRINGEXACT);
}

// Matches the start of the text, not the whole of it. When nothing is found, selection and caret
// stay as they were.
LRESULT List_OnSelectString(HWND hwnd, List_Data& d, DWORD style, int start, LPARAM lParam) {
    if (d.items.empty() || !lParam || List_IsMulti(style)) return LB_ERR;
    const int found = List_Find(d, start, reinterpret_cast<const char*>(lParam), false);
    if (found >= 0) {
        d.cur = d.caret = found;
        List_ShowItem(hwnd, d, found);
        List_Redraw(hwnd, d);
    }
    return found;
}

LRESULT List_OnSetTopIndex(HWND hwnd, List_Data& d, int index) {
    // Index 0 is accepted in an empty list too. A valid index may still end up lower, as
    // List_SetTop stops at the last full view.
    if (!List_Valid(d, index) && index != 0) return LB_ERR;
    List_SetTop(hwnd, d, index);
    return 0;
}

// An empty list answers the rectangle its first item would have.
LRESULT List_OnGetItemRect(HWND hwnd, List_Data& d, int index, LPARAM lParam) {
    if (!List_Valid(d, index) && !(index == 0 && d.items.empty())) return LB_ERR;
    if (lParam) *reinterpret_cast<TRect*>(lParam) = List_ItemRect(hwnd, d, index);
    return 1;
}

// Moves the focus rectangle and scrolls to it; the selection is not touched.
LRESULT List_OnSetCaretIndex(HWND hwnd, List_Data& d, int index) {
    if (!List_Valid(d, index)) return LB_ERR;
    d.caret = index;
    List_ShowItem(hwnd, d, index);
    List_Redraw(hwnd, d);
    return 0;
}

// Nothing is repainted, because the anchor is not drawn.
LRESULT List_OnSetAnchorIndex(List_Data& d, int index) {
    if (!List_Valid(d, index)) return LB_ERR;
    d.anchor = index;
    return 0;
}

// A variable owner-drawn list sets one item's height, any other list every item's.
LRESULT List_OnSetItemHeight(HWND hwnd, List_Data& d, DWORD style, int index, LPARAM lParam) {
    const int height = LOWORD(static_cast<uintptr_t>(lParam));
    // Heights run from 1 to 255; 0 would make items that take up no room.
    if (height <= 0 || height > 255) return LB_ERR;
    if ((style & LBS_OWNERDRAWVARIABLE) && List_Valid(d, index))
        d.items[static_cast<size_t>(index)].height = height;
    else
        d.itemHeight = height;
    List_UpdateScrollBar(hwnd, d);
    List_Redraw(hwnd, d);
    return 0;
}

// The nearest item in the low word, whether the point lies outside every item in the high word.
LRESULT List_OnItemFromPoint(HWND hwnd, List_Data& d, LPARAM lParam) {
    bool outside = true;
    const int i = List_ItemAt(hwnd, d, {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}, &outside);
    // An empty list gives item 0 with the outside mark. Item 4 hit gives 4, and the same item
    // beside its row gives 0x10004.
    return MAKELRESULT(std::max(0, i), outside ? 1 : 0);
}

LRESULT List_Message(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam, const List_Ref& data) {
    List_Data& d = *data;
    const DWORD style = StyleOf(hwnd);
    // Goes through a signed type so that a wParam of -1 arrives as -1: append for an insertion,
    // start at the first item for a search.
    const auto index = static_cast<int>(static_cast<intptr_t>(wParam));
    switch (msg) {
    case LB_ADDSTRING: return List_InsertItem(hwnd, d, -1, lParam, style & LBS_SORT);
    case LB_INSERTSTRING: return List_InsertItem(hwnd, d, index, lParam, false);
    case LB_ADDSTRINGS:
        // Here lParam points to an array of wParam std::string objects, not to a zero-terminated
        // text.
        return List_AddItems(hwnd, d, wParam, reinterpret_cast<const std::string*>(lParam), style & LBS_SORT);
    case LB_DELETESTRING: return List_DeleteItem(hwnd, d, index);
    case LB_RESETCONTENT: List_OnResetContent(hwnd, d); return 0;
    case LB_GETCOUNT: return List_Count(d);
    case LB_GETTEXT: return List_CopyText(d, index, reinterpret_cast<char*>(lParam));
    case LB_GETTEXTLEN: return List_OnGetTextLen(d, index);
    case LB_GETITEMDATA: return List_OnGetItemData(d, index);
    case LB_SETITEMDATA: return List_OnSetItemData(d, index, lParam);
    case LB_SETCURSEL: return List_OnSetCurSel(hwnd, d, style, index);
    case LB_GETCURSEL: return List_OnGetCurSel(d, style);
    case LB_SETSEL: return List_OnSetSel(hwnd, d, style, wParam, lParam);
    case LB_GETSEL: return List_OnGetSel(hwnd, d, index);
    case LB_GETSELCOUNT: return List_OnGetSelCount(d, style);
    // For this message wParam is the size of the caller's array, not an item.
    case LB_GETSELITEMS: return List_OnGetSelItems(d, style, index, lParam);
    case LB_FINDSTRING:
    case LB_FINDSTRINGEXACT: return List_OnFindString(d, msg, index, lParam);
    case LB_SELECTSTRING: return List_OnSelectString(hwnd, d, style, index, lParam);
    case LB_GETTOPINDEX: return d.top;
    case LB_SETTOPINDEX: return List_OnSetTopIndex(hwnd, d, index);
    case LB_GETITEMRECT: return List_OnGetItemRect(hwnd, d, index, lParam);
    case LB_SETCARETINDEX: return List_OnSetCaretIndex(hwnd, d, index);
    case LB_GETCARETINDEX: return d.caret;
    case LB_SETANCHORINDEX: return List_OnSetAnchorIndex(d, index);
    case LB_GETANCHORINDEX: return d.anchor;
    case LB_SETITEMHEIGHT: return List_OnSetItemHeight(hwnd, d, style, index, lParam);
    case LB_GETITEMHEIGHT: return List_ItemHeight(d, index);
    case LB_ITEMFROMPOINT: return List_OnItemFromPoint(hwnd, d, lParam);
    case LB_INITSTORAGE: return List_OnInitStorage(d, wParam);
    default: return DefWindowProc(hwnd, msg, wParam, lParam);
    }
}

// ---- the window procedure's handlers ----

LRESULT List_OnNcCreate(HWND hwnd, WPARAM wParam, LPARAM lParam) {
    // Attached before anything else: until then ListBoxProc finds no data and hands messages to
    // DefWindowProc.
    List_Ref data = AttachData<List_Data>(hwnd);
    const auto* cs = reinterpret_cast<const CREATESTRUCT*>(lParam);
    // The combo box has to be the parent given at creation, since it is taken from there and not
    // set again in this code.
    if (cs && (static_cast<DWORD>(cs->style) & LBS_COMBOBOX)) data->combo = cs->hwndParent;
    data->vscroll = cs && (static_cast<DWORD>(cs->style) & WS_VSCROLL);
    data->itemHeight = FontLineHeight(nullptr);
    return DefWindowProc(hwnd, WM_NCCREATE, wParam, lParam);
}

void List_OnCreate(HWND hwnd, List_Data& d) {
    // A fixed-height owner is asked once, before there is any item, so index and value are both 0.
    // Variable heights are asked for as each item is added.
    if (StyleOf(hwnd) & LBS_OWNERDRAWFIXED) d.itemHeight = List_MeasureItem(hwnd, d, 0, 0);
    List_UpdateScrollBar(hwnd, d);
}

void List_OnSetFont(HWND hwnd, List_Data& d, WPARAM wParam, LPARAM lParam) {
    d.font = reinterpret_cast<gdi::HFONT>(wParam);
    // An owner-drawn list keeps the height its owner gave it when the font changes.
    if (!List_IsOwnerDraw(StyleOf(hwnd))) d.itemHeight = FontLineHeight(d.font);
    List_UpdateScrollBar(hwnd, d);
    if (lParam) List_Redraw(hwnd, d);
}

void List_OnSetRedraw(HWND hwnd, List_Data& d, WPARAM wParam) {
    // Set first, because both calls below do nothing while it is false.
    d.redraw = wParam != 0;
    if (d.redraw) {
        List_UpdateScrollBar(hwnd, d);
        List_Redraw(hwnd, d);
    }
}

void List_OnSize(HWND hwnd, List_Data& d) {
    // A taller list may show more than what follows the top item, so earlier items are pulled in:
    // for ten items of 13, growing from 50 to 104 lowers the highest top from 7 to 2.
    d.top = std::clamp(d.top, 0, List_MaxTop(hwnd, d));
    List_UpdateScrollBar(hwnd, d);
}

void List_OnFocus(HWND hwnd, List_Data& d, bool focused) {
    d.focused = focused;
    // Losing the focus in the middle of a drag ends it by giving up the capture.
    if (!focused && d.tracking) ReleaseCapture();
    List_Redraw(hwnd, d);
    List_NotifyOwner(hwnd, d, focused ? LBN_SETFOCUS : LBN_KILLFOCUS);
}

void List_OnLButtonDblClk(HWND hwnd, const List_Ref& data, WPARAM wParam, LPARAM lParam) {
    // The second press of a double click is first handled as an ordinary press, so the parent
    // hears LBN_SELCHANGE before LBN_DBLCLK.
    List_MouseDown(hwnd, data, {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}, wParam);
    // Handlers of the press may have destroyed the list, in which case the double click is not
    // reported.
    if (DataOf<List_Data>(hwnd)) List_NotifyOwner(hwnd, *data, LBN_DBLCLK);
}

void List_OnLButtonUp(List_Data& d) {
    // A release whose press was not in this list must not give up a capture the list did not take.
    if (d.tracking) {
        d.tracking = false;
        ReleaseCapture();
    }
}

void List_OnVScroll(HWND hwnd, List_Data& d, WPARAM wParam) {
    SCROLLINFO info;
    info.fMask = SIF_ALL;
    GetScrollInfo(hwnd, SB_VERT, &info);
    const int page = std::max(1, static_cast<int>(info.nPage) - 1);
    switch (LOWORD(wParam)) {
    case SB_LINEUP: List_SetTop(hwnd, d, d.top - 1); break;
    case SB_LINEDOWN: List_SetTop(hwnd, d, d.top + 1); break;
    case SB_PAGEUP: List_SetTop(hwnd, d, d.top - page); break;
    case SB_PAGEDOWN: List_SetTop(hwnd, d, d.top + page); break;
    case SB_THUMBTRACK:
    // The position comes from the scroll info, as the message itself has just 16 bits for it and
    // would go wrong in a list of more than 65535 items.
    case SB_THUMBPOSITION: List_SetTop(hwnd, d, info.nTrackPos); break;
    case SB_TOP: List_SetTop(hwnd, d, 0); break;
    // One past the last index, which List_SetTop brings back to the last full view.
    case SB_BOTTOM: List_SetTop(hwnd, d, List_Count(d)); break;
    default: break;
    }
}

} // namespace

LRESULT ListBoxProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_NCCREATE) return List_OnNcCreate(hwnd, wParam, lParam);
    // This local reference keeps the state alive until the message is done, even if a handler
    // destroys the window on the way; the bare reference below relies on it.
    List_Ref data = DataOf<List_Data>(hwnd);
    if (!data) return DefWindowProc(hwnd, msg, wParam, lParam);
    List_Data& d = *data;
    // Worked out for every message but meaningful for the mouse messages, whose lParam holds a
    // client point.
    const TPoint at{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    switch (msg) {
    case WM_CREATE: List_OnCreate(hwnd, d); return 0;
    // Tells a dialog to leave the arrow keys and typed characters to the list instead of using
    // them to move between controls.
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_SETFONT: List_OnSetFont(hwnd, d, wParam, lParam); return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(d.font);
    case WM_SETREDRAW: List_OnSetRedraw(hwnd, d, wParam); return 0;
    case WM_SIZE: List_OnSize(hwnd, d); return 0;
    case WM_ENABLE: List_Redraw(hwnd, d); return 0;
    // Claims the background as erased: List_Paint fills the whole client area itself, and erasing
    // before it would flicker.
    case WM_ERASEBKGND: return 1;
    case WM_PAINT:
    case WM_PRINTCLIENT: return PaintMessage(hwnd, msg, wParam, [&](HDC dc) { List_Paint(hwnd, dc, d); });
    case WM_SETFOCUS: List_OnFocus(hwnd, d, true); return 0;
    case WM_KILLFOCUS: List_OnFocus(hwnd, d, false); return 0;
    case WM_KEYDOWN: List_KeyDown(hwnd, d, wParam); return 0;
    case WM_CHAR: List_Char(hwnd, d, static_cast<char32_t>(wParam)); return 0;
    case WM_LBUTTONDOWN: List_MouseDown(hwnd, data, at, wParam); return 0;
    case WM_LBUTTONDBLCLK: List_OnLButtonDblClk(hwnd, data, wParam, lParam); return 0;
    case WM_MOUSEMOVE: List_MouseMove(hwnd, d, at); return 0;
    case WM_LBUTTONUP: List_OnLButtonUp(d); return 0;
    case WM_CAPTURECHANGED:
        // The capture going to the list itself does not end a drag; going anywhere else does.
        if (reinterpret_cast<HWND>(lParam) != hwnd) d.tracking = false;
        return 0;
    case WM_MOUSEWHEEL:
        // Turning the wheel forward gives a positive delta and so a lower top. Part turns are kept
        // in wheelLeft until they add up to an item.
        List_SetTop(hwnd, d, d.top - WheelLines(d.wheelLeft, GET_WHEEL_DELTA_WPARAM(wParam), 3));
        return 0;
    case WM_VSCROLL: List_OnVScroll(hwnd, d, wParam); return 0;
    default: return List_Message(hwnd, msg, wParam, lParam, data);
    }
}

void RegisterListBoxClasses() {
    WNDCLASS wc;
    // CS_DBLCLKS is needed for WM_LBUTTONDBLCLK to arrive; without it the second press would come
    // as a plain one and LBN_DBLCLK would never be sent.
    wc.style = CS_DBLCLKS | CS_PARENTDC;
    wc.lpfnWndProc = ListBoxProc;
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.lpszClassName = kListBoxClass;
    RegisterClass(wc);
}

} // namespace wm::detail
