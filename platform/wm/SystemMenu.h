// The system menu of a window: the list of window commands (restore, move, size, minimise, maximise, close) that
// belongs to its caption, which a program may trim. Every window has one, made as the default list on first
// request: Restore, Move, Size, Minimize, Maximize, a separator, Close. The layer keeps the list; it does not show
// it, and trimming it changes what the window does in no other way.
//
// A menu handle is looked up like a window handle and goes with its window: once the window is destroyed the handle
// is stale and the calls answer as for no menu.
#pragma once

#include "platform/wm/Types.h"

#include <string>

namespace wm {

inline constexpr UINT MF_BYCOMMAND = 0x0000;
inline constexpr UINT MF_BYPOSITION = 0x0400;
inline constexpr UINT MF_SEPARATOR = 0x0800;

// The window's system menu (made on first request); null for a window that does not exist. With Revert the menu
// goes back to the default list and the answer is null.
HMENU GetSystemMenu(HWND hwnd, bool revert);
// The number of items, or -1 for a menu that does not exist (any more).
int GetMenuItemCount(HMENU menu);
// The command of the item at Position: 0 for a separator, 0xFFFFFFFF for a position or menu that does not exist.
UINT GetMenuItemID(HMENU menu, int position);
// The item's text ("&Close\tAlt+F4"); empty for a separator or an item that does not exist.
std::string GetMenuString(HMENU menu, int position);
// Removes the item at Position (MF_BYPOSITION) or the item with that command (MF_BYCOMMAND); false when there is
// none.
bool DeleteMenu(HMENU menu, UINT item, UINT flags);

} // namespace wm
