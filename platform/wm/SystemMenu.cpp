// System menus (SystemMenu.h): a list per window, kept beside the window records and dropped with their windows.
#include "platform/wm/SystemMenu.h"

#include "platform/wm/Messages.h"
#include "platform/wm/Window.h"

#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace wm {

namespace {

// Keeps an editable list of window commands for each window, made when GetSystemMenu is first
// asked for it. Two maps in one shared record tie things together: window to handle value, and
// handle value to the list with its owner. The calls that take a menu go from handle to list
// through SystemMenu_Find, which also checks the owner, so a handle goes stale with its window
// even while its entry is still stored. Entries of vanished windows are swept out by
// GetSystemMenu.
struct SystemMenu_Item {
    UINT id = 0; // 0: a separator
    std::string text;
};

struct SystemMenu_Menu {
    HWND owner = nullptr;
    std::vector<SystemMenu_Item> items;
};

struct SystemMenu_Menus {
    std::map<uintptr_t, SystemMenu_Menu> byHandle;
    std::map<HWND, uintptr_t> byWindow;
    uintptr_t next = 0x5E5E0000; // handles are never reused
};

SystemMenu_Menus& SystemMenu_All() {
    static SystemMenu_Menus menus;
    return menus;
}

std::vector<SystemMenu_Item> SystemMenu_DefaultItems() {
    return {{static_cast<UINT>(SC_RESTORE), "&Restore"},    {static_cast<UINT>(SC_MOVE), "&Move"},
            {static_cast<UINT>(SC_SIZE), "&Size"},          {static_cast<UINT>(SC_MINIMIZE), "Mi&nimize"},
            {static_cast<UINT>(SC_MAXIMIZE), "Ma&ximize"},  {0, ""},
            {static_cast<UINT>(SC_CLOSE), "&Close\tAlt+F4"}};
}

// The menus of windows that went are forgotten.
void SystemMenu_Prune() {
    SystemMenu_Menus& m = SystemMenu_All();
    for (auto it = m.byWindow.begin(); it != m.byWindow.end();) {
        if (IsWindow(it->first)) {
            ++it;
            continue;
        }
        // The list goes first, while the iterator still holds its handle value; the second erase
        // then gives the next valid position.
        m.byHandle.erase(it->second);
        it = m.byWindow.erase(it);
    }
}

SystemMenu_Menu* SystemMenu_Find(HMENU menu) {
    auto it = SystemMenu_All().byHandle.find(reinterpret_cast<uintptr_t>(menu));
    if (it == SystemMenu_All().byHandle.end() || !IsWindow(it->second.owner)) return nullptr;
    return &it->second;
}

} // namespace

HMENU GetSystemMenu(HWND hwnd, bool revert) {
    if (!IsWindow(hwnd)) return nullptr;
    SystemMenu_Prune();
    SystemMenu_Menus& m = SystemMenu_All();
    auto it = m.byWindow.find(hwnd);
    if (it == m.byWindow.end()) {
        const uintptr_t handle = m.next++;
        m.byHandle[handle] = SystemMenu_Menu{hwnd, SystemMenu_DefaultItems()};
        it = m.byWindow.emplace(hwnd, handle).first;
    } else if (revert) {
        // The list is replaced under the same handle, so a handle the program already holds shows
        // the defaults again.
        m.byHandle[it->second].items = SystemMenu_DefaultItems();
    }
    return revert ? nullptr : reinterpret_cast<HMENU>(it->second);
}

int GetMenuItemCount(HMENU menu) {
    const SystemMenu_Menu* m = SystemMenu_Find(menu);
    return m ? static_cast<int>(m->items.size()) : -1;
}

UINT GetMenuItemID(HMENU menu, int position) {
    const SystemMenu_Menu* m = SystemMenu_Find(menu);
    if (!m || position < 0 || position >= static_cast<int>(m->items.size())) return 0xFFFFFFFF;
    return m->items[position].id;
}

std::string GetMenuString(HMENU menu, int position) {
    const SystemMenu_Menu* m = SystemMenu_Find(menu);
    if (!m || position < 0 || position >= static_cast<int>(m->items.size())) return {};
    return m->items[position].text;
}

bool DeleteMenu(HMENU menu, UINT item, UINT flags) {
    SystemMenu_Menu* m = SystemMenu_Find(menu);
    if (!m) return false;
    auto& items = m->items;
    if (flags & MF_BYPOSITION) {
        if (item >= items.size()) return false;
        // Later items move up: once the separator at position 5 of the default list is gone, Close
        // is at 5 instead of 6.
        items.erase(items.begin() + item);
        return true;
    }
    // The first match goes. Separators share id 0 and are passed over, so command 0 removes
    // nothing; they can be removed by position only.
    for (auto it = items.begin(); it != items.end(); ++it)
        if (it->id != 0 && it->id == item) {
            items.erase(it);
            return true;
        }
    return false;
}

} // namespace wm
