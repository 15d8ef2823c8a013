// Private to the menu units (Menus.cpp, Menus_Draw.cpp, Menus_Track.cpp): where the items of the bar and of a
// drop-down menu lie, and how each is drawn in the classic look.
//
// The bar: rows of the visible top-level items, each its caption's width plus a margin on both sides; a bar too
// narrow for them all wraps onto further rows. A drop-down
// menu: a raised frame, then the visible items top to bottom (separators lower than the others); each row has a
// column for the check mark or glyph, the caption, the shortcut's name right-aligned in a column of its own, and
// room for the arrow of a sub-menu. A row with a picture keeps its picture out of the highlight: the picture shows on
// the menu's face, raised while the row is selected and sunken while the item is checked.
#pragma once

#include "platform/vcl/Menus.h"

#include <vector>

namespace vcl::detail {

// The metrics of the classic look.
inline constexpr int kBarItemMargin = 7;   // left and right of a bar item's caption
inline constexpr int kPopupFrame = 3;      // the frame of a drop-down menu (raised edge and one pixel of face)
inline constexpr int kSeparatorHeight = 8; // a separator row, its etched line in the middle
inline constexpr int kArrowColumn = 16;    // the right end of every row (a sub-menu's arrow)
inline constexpr int kShortCutGap = 16;    // between the caption and the shortcut's column
inline constexpr int kMinItemHeight = 17;

// One visible item and its rectangle (a bar item: window coordinates; a drop-down row: the popup's client
// coordinates).
struct MenuSlot {
    TMenuItem* Item = nullptr;
    TRect Rect;
};

// The items of a bar in a bar rectangle (window coordinates): rows of SM_CYMENU from the bar's top, an item that does
// not fit the rest of a row beginning the next one.
std::vector<MenuSlot> LayoutBar(TMenuItem* root, const TRect& bar);
// The height of the rows a bar that wide needs.
int BarHeight(TMenuItem* root, int width);

// The rows of a drop-down menu of Parent's visible sub-items and its whole size.
struct PopupLayout {
    std::vector<MenuSlot> Slots;
    TSize Size;
    int CheckColumn = 0; // the width of the column left of the captions (check marks and pictures)
    int CaptionLeft = 0; // where the captions begin (a menu with pictures leaves a gap after the highlight's edge)
    TCustomImageList* Images = nullptr; // the menu's pictures
    int ShortCutRight = 0;              // where the shortcut names end (right-aligned there)
    int ItemHeight = 0;
};
PopupLayout LayoutPopup(TMenuItem* parent);

// How a bar item looks: as the bar shows it, hot (chosen by the keyboard, its menu closed) or pushed (its menu open).
enum class BarItemState { Normal, Hot, Pushed };
void DrawBarItem(gdi::HDC dc, const MenuSlot& slot, BarItemState state);
// The frame of a drop-down menu around its whole client area.
void DrawPopupFrame(gdi::HDC dc, const TSize& size);
// A row of a drop-down menu, selected (highlighted) or not.
void DrawPopupItem(gdi::HDC dc, const PopupLayout& layout, const MenuSlot& slot, bool selected);

// The running menu, if it is Menu's: the state its bar item shows, and news of the menu (its items changed, or the
// menu goes away) that the running menu must take into account.
BarItemState TrackedBarState(const TMenu* menu, const TMenuItem* item);
void TrackedMenuChanged(const TMenu* menu, bool gone);
// Whether a menu runs (only one runs at a time).
bool MenuRunning();

} // namespace vcl::detail
