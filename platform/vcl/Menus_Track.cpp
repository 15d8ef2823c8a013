// Running a menu: the menu bar entered with the mouse or the keyboard, and pop-up menus. Drop-down menus are popup
// windows of the window layer (owned by the menu's window, never activated); while a menu runs, a loop of its own
// takes the messages: the mouse (captured) and the keys steer the menu, everything else is dispatched as usual.
//
// The keys, as the classic menus have them: Up and Down move within a drop-down menu (disabled items can be selected
// but not chosen), Right opens a sub-menu or moves to the next menu of the bar, Left closes a sub-menu or moves to
// the previous menu of the bar, Enter chooses (or opens), Escape closes the innermost menu (the bar stays selected
// until a second Escape), Alt (pressed and released) or F10 leave the menu, and a character chooses the item whose
// access key it is (when several items share it, it moves among them). The mouse: moving selects (and opens sub-menus),
// releasing on an item chooses it, a press outside every menu cancels and then reaches the window under the pointer.
//
// A menu that opens runs its item's OnClick first, so that the item's handler can set the states of what it shows.
// The item chosen is clicked after the menu has closed and its windows are gone.
#include "platform/vcl/MenusPrivate.h"
#include "platform/wm/Wm.h"

#include <algorithm>
#include <functional>

namespace vcl {

namespace detail {

namespace {

constexpr const char* Track_DropDownClass = "MenuDropDown";
constexpr UINT Track_MF_GRAYED = 0x0001, Track_MF_DISABLED = 0x0002, Track_MF_POPUP = 0x0010, Track_MF_HILITE = 0x0080;

bool Track_IsMouseMessage(UINT m) {
    return (m >= wm::WM_MOUSEMOVE && m <= wm::WM_MBUTTONDBLCLK) ||
           (m >= wm::WM_NCMOUSEMOVE && m <= wm::WM_NCMBUTTONDBLCLK) || m == wm::WM_MOUSEWHEEL;
}

bool Track_IsPress(UINT m) {
    switch (m) {
    case wm::WM_LBUTTONDOWN:
    case wm::WM_LBUTTONDBLCLK:
    case wm::WM_RBUTTONDOWN:
    case wm::WM_RBUTTONDBLCLK:
    case wm::WM_MBUTTONDOWN:
    case wm::WM_MBUTTONDBLCLK:
    case wm::WM_NCLBUTTONDOWN:
    case wm::WM_NCLBUTTONDBLCLK:
    case wm::WM_NCRBUTTONDOWN:
    case wm::WM_NCRBUTTONDBLCLK:
    case wm::WM_NCMBUTTONDOWN:
    case wm::WM_NCMBUTTONDBLCLK: return true;
    default: return false;
    }
}

bool Track_IsKeyMessage(UINT m) {
    return m >= wm::WM_KEYDOWN && m <= wm::WM_SYSDEADCHAR;
}

bool Track_Reachable(const TMenuItem* root, const TMenuItem* item) {
    for (int i = 0; i < root->Count(); ++i) {
        const TMenuItem* c = root->Items(i);
        if (c == item || Track_Reachable(c, item)) return true;
    }
    return false;
}

bool Track_Selectable(const MenuSlot& s) {
    return !s.Item->IsLine();
}

bool Track_HasSubMenu(const TMenuItem* item) {
    for (int i = 0; i < item->Count(); ++i)
        if (item->Items(i)->Visible()) return true;
    return false;
}

} // namespace

class MenuTracker {
public:
    MenuTracker(TMenu* menu, HWND owner, bool bar) : menu_(menu), owner_(owner), bar_(bar) {
        previous_ = active_;
        active_ = this;
    }
    // Also when a handler's exception ends the menu: its windows and the mouse go, the bar shows no selection.
    ~MenuTracker() {
        const bool repaint = bar_ && !levels_.empty() && !menuGone_;
        CloseFrom(0);
        if (captureWindow_ && wm::GetCapture() == captureWindow_) wm::ReleaseCapture();
        active_ = previous_;
        if (repaint) PaintBar();
    }
    MenuTracker(const MenuTracker&) = delete;
    MenuTracker& operator=(const MenuTracker&) = delete;

    static MenuTracker* Active() { return active_; }
    const TMenu* Menu() const { return menu_; }

    // ---- starting ---------------------------------------------------------------------------------------------------
    bool StartBarWithMouse(TPoint screen) {
        if (!AddBarLevel()) return false;
        const int s = SlotAt(0, screen);
        if (s < 0) return false;
        Select(0, s);
        OpenSubMenu(0, false);
        return true;
    }
    bool StartBarWithKey(char32_t ch) {
        if (!AddBarLevel()) return false;
        const int first = NextSelectable(0, -1, 1);
        if (first < 0) return false;
        if (ch == 0) {
            Select(0, first);
            return true;
        }
        const std::vector<int> matches = Mnemonics(0, ch);
        if (matches.empty()) return false;
        Select(0, matches.front());
        OpenSubMenu(0, true);
        return true;
    }
    bool StartPopup(TPoint screen, TPopupAlignment alignment) {
        Level level;
        level.parent = menu_->Items();
        if (!Track_HasSubMenu(level.parent) || !OpenLevel(std::move(level), screen, {}, false, alignment)) return false;
        captureWindow_ = levels_[0].window;
        return true;
    }

    // Runs until an item is chosen or the menu is cancelled; the item chosen (still in the menu) or nullptr.
    TMenuItem* Run() {
        if (!bar_ && levels_.empty()) return nullptr;
        if (bar_) captureWindow_ = owner_;
        if (owner_) wm::SendMessage(owner_, wm::WM_ENTERMENULOOP, bar_ ? 0 : 1, 0);
        wm::SetCapture(captureWindow_);
        while (!done_) {
            wm::MSG msg;
            // A press outside every menu ends the menu and is only looked at, not taken: once the capture is gone
            // it goes to the window under the pointer, as with the platform's own menus, so the click that leaves
            // a menu (or the bar still selected after Escape) does what it does anywhere else.
            wm::WaitMessage();
            if (wm::PeekMessage(&msg, nullptr, 0, 0, wm::PM_NOREMOVE) && Track_IsPress(msg.message) &&
                LevelAt(msg.pt) < 0) {
                done_ = true;
                break;
            }
            const int got = wm::GetMessage(&msg, nullptr, 0, 0);
            if (got == 0) {
                quit_ = true;
                quitCode_ = static_cast<int>(msg.wParam);
                break;
            }
            if (got < 0) break;
            if (Track_IsMouseMessage(msg.message))
                Mouse(msg);
            else if (Track_IsKeyMessage(msg.message))
                Key(msg);
            else {
                wm::TranslateMessage(&msg);
                wm::DispatchMessage(&msg);
            }
            if (menuGone_) break;
            if (rebuild_) Rebuild();
            // A dialog, a hidden or a destroyed window took the mouse away: the menu gives up.
            if (!done_ && wm::GetCapture() != captureWindow_) done_ = true;
        }
        TMenuItem* chosen = done_ && !menuGone_ ? chosen_ : nullptr;
        if (chosen && !Track_Reachable(menu_->Items(), chosen)) chosen = nullptr;
        CloseFrom(bar_ ? 1 : 0);
        if (wm::GetCapture() == captureWindow_) wm::ReleaseCapture();
        if (!menuGone_ && bar_ && !levels_.empty()) {
            levels_[0].selected = -1;
            PaintBar();
        }
        levels_.clear();
        if (owner_ && wm::IsWindow(owner_)) {
            wm::SendMessage(owner_, wm::WM_MENUSELECT, wm::MAKEWPARAM(0, 0xFFFF), 0);
            wm::SendMessage(owner_, wm::WM_EXITMENULOOP, bar_ ? 0 : 1, 0);
        }
        if (quit_) wm::PostQuitMessage(quitCode_);
        return chosen;
    }

    // ---- what the menu and the windows ask --------------------------------------------------------------------------
    BarItemState BarState(const TMenuItem* item) const {
        if (!bar_ || levels_.empty() || levels_[0].selected < 0) return BarItemState::Normal;
        if (levels_[0].slots[static_cast<size_t>(levels_[0].selected)].Item != item) return BarItemState::Normal;
        return levels_.size() > 1 ? BarItemState::Pushed : BarItemState::Hot;
    }
    void MenuChanged() { rebuild_ = true; }
    void MenuGone() {
        menuGone_ = true;
        done_ = true;
    }
    void PaintDropDown(HWND hwnd, gdi::HDC dc) {
        for (const Level& l : levels_) {
            if (l.window != hwnd) continue;
            DrawPopupFrame(dc, l.layout.Size);
            for (size_t i = 0; i < l.slots.size(); ++i)
                DrawPopupItem(dc, l.layout, l.slots[i], static_cast<int>(i) == l.selected);
        }
    }

private:
    struct Level {
        TMenuItem* parent = nullptr;
        HWND window = nullptr;       // a drop-down menu's window; null for the bar
        TRect screen;                // where it lies on the screen
        std::vector<MenuSlot> slots; // the bar: window coordinates; a drop-down menu: its client coordinates
        PopupLayout layout;
        int selected = -1;
    };

    // ---- levels -----------------------------------------------------------------------------------------------------
    bool AddBarLevel() {
        TRect bar;
        if (!owner_ || !wm::GetMenuBarRect(owner_, &bar)) return false;
        Level level;
        level.parent = menu_->Items();
        level.slots = LayoutBar(level.parent, bar);
        TRect window;
        wm::GetWindowRect(owner_, &window);
        level.screen = bar;
        gdi::OffsetRect(level.screen, window.Left, window.Top);
        levels_.push_back(std::move(level));
        return true;
    }

    // Makes and shows the window of a drop-down level at Place, or (Avoid not empty) next to Avoid: below or above a
    // bar item, right or left of a parent row.
    bool OpenLevel(Level level, TPoint place, const TRect& avoid, bool besideRow = false,
                   TPopupAlignment alignment = paLeft) {
        level.layout = LayoutPopup(level.parent);
        level.slots = level.layout.Slots;
        const TSize size = level.layout.Size;
        TRect work;
        wm::SystemParametersInfo(wm::SPI_GETWORKAREA, 0, &work, 0);
        int x = place.X, y = place.Y;
        if (gdi::IsRectEmpty(avoid)) {
            // Left-aligned at the point, or else on its left; right-aligned, or else on its right; centred, or
            // else moved in from the edge it crosses.
            if (alignment == paRight) {
                x -= size.cx;
                if (x < work.Left) x = place.X;
                if (x + size.cx > work.Right) x = std::max(work.Left, work.Right - size.cx);
            } else if (alignment == paCenter) {
                x = std::max(work.Left, std::min(x - size.cx / 2, work.Right - size.cx));
            } else if (x + size.cx > work.Right) {
                x = std::max(work.Left, x - size.cx);
            }
            if (y + size.cy > work.Bottom) y = std::max(work.Top, y - size.cy);
        } else if (besideRow) {
            x = avoid.Right - kPopupFrame;
            y = avoid.Top - kPopupFrame;
            if (x + size.cx > work.Right) x = std::max(work.Left, avoid.Left - size.cx + kPopupFrame);
            if (y + size.cy > work.Bottom) y = std::max(work.Top, work.Bottom - size.cy);
        } else {
            x = avoid.Left;
            y = avoid.Bottom;
            if (x + size.cx > work.Right) x = std::max(work.Left, work.Right - size.cx);
            if (y + size.cy > work.Bottom) y = std::max(work.Top, avoid.Top - size.cy);
        }
        RegisterDropDownClass();
        HWND w =
            wm::CreateWindowEx(wm::WS_EX_TOOLWINDOW | wm::WS_EX_TOPMOST | wm::WS_EX_NOACTIVATE, Track_DropDownClass, "",
                               wm::WS_POPUP, x, y, size.cx, size.cy, owner_, nullptr, nullptr, nullptr);
        if (!w) return false;
        level.window = w;
        level.screen = gdi::Bounds(x, y, size.cx, size.cy);
        levels_.push_back(std::move(level));
        wm::ShowWindow(w, wm::SW_SHOWNOACTIVATE);
        wm::UpdateWindow(w);
        return true;
    }

    // Closes the levels from Index on (their windows go).
    void CloseFrom(size_t index) {
        while (levels_.size() > index) {
            HWND w = levels_.back().window;
            levels_.pop_back();
            if (w && wm::IsWindow(w)) wm::DestroyWindow(w);
        }
    }

    // Opens the sub-menu of the item selected at Level (after its OnClick); with SelectFirst its first item is
    // selected.
    void OpenSubMenu(size_t level, bool selectFirst) {
        if (levels_[level].selected < 0) return;
        TMenuItem* item = levels_[level].slots[static_cast<size_t>(levels_[level].selected)].Item;
        if (!item->Enabled() || item->Count() == 0) return;
        CloseFrom(level + 1);
        item->Click();
        if (done_ || menuGone_ || !Track_Reachable(menu_->Items(), item) || !Track_HasSubMenu(item)) {
            if (rebuild_) Rebuild();
            return;
        }
        if (rebuild_) Rebuild();
        if (level >= levels_.size() || levels_[level].selected < 0 ||
            levels_[level].slots[static_cast<size_t>(levels_[level].selected)].Item != item)
            return;
        const MenuSlot& slot = levels_[level].slots[static_cast<size_t>(levels_[level].selected)];
        TRect row = slot.Rect;
        const bool fromBar = bar_ && level == 0;
        if (fromBar) {
            TRect window;
            wm::GetWindowRect(owner_, &window);
            gdi::OffsetRect(row, window.Left, window.Top);
        } else {
            gdi::OffsetRect(row, levels_[level].screen.Left, levels_[level].screen.Top);
        }
        Level sub;
        sub.parent = item;
        if (!OpenLevel(std::move(sub), {}, row, !fromBar)) return;
        if (fromBar) PaintBarItem(levels_[0].selected);
        if (selectFirst) Select(levels_.size() - 1, NextSelectable(levels_.size() - 1, -1, 1));
    }

    // After the items changed under a running menu: each level is laid out again; a level whose item left the menu
    // closes with those below it.
    void Rebuild() {
        rebuild_ = false;
        for (size_t i = 0; i < levels_.size(); ++i) {
            Level& l = levels_[i];
            const bool alive = i == 0 ? l.parent == menu_->Items() : Track_Reachable(menu_->Items(), l.parent);
            if (!alive) {
                CloseFrom(i);
                break;
            }
            TMenuItem* selected = l.selected >= 0 ? l.slots[static_cast<size_t>(l.selected)].Item : nullptr;
            if (!l.window) {
                TRect bar;
                if (!wm::GetMenuBarRect(owner_, &bar)) {
                    done_ = true;
                    return;
                }
                l.slots = LayoutBar(l.parent, bar);
            } else {
                l.layout = LayoutPopup(l.parent);
                l.slots = l.layout.Slots;
                wm::SetWindowPos(l.window, nullptr, 0, 0, l.layout.Size.cx, l.layout.Size.cy,
                                 wm::SWP_NOMOVE | wm::SWP_NOZORDER | wm::SWP_NOACTIVATE);
                l.screen = gdi::Bounds(l.screen.Left, l.screen.Top, l.layout.Size.cx, l.layout.Size.cy);
                wm::InvalidateRect(l.window, nullptr, false);
            }
            l.selected = -1;
            for (size_t s = 0; s < l.slots.size(); ++s)
                if (l.slots[s].Item == selected) l.selected = static_cast<int>(s);
            // A sub-menu stays open only below the row it belongs to.
            if (i + 1 < levels_.size() && (!selected || levels_[i + 1].parent != selected || l.selected < 0)) {
                CloseFrom(i + 1);
                break;
            }
        }
        if (bar_) PaintBar();
    }

    // ---- selection --------------------------------------------------------------------------------------------------
    void Select(size_t level, int index) {
        if (level >= levels_.size()) return;
        Level& l = levels_[level];
        if (l.selected == index) return;
        const int old = l.selected;
        l.selected = index;
        if (!l.window) {
            PaintBarItem(old);
            PaintBarItem(index);
        } else {
            PaintRow(level, old);
            PaintRow(level, index);
        }
        if (owner_ && index >= 0) {
            const TMenuItem* item = l.slots[static_cast<size_t>(index)].Item;
            UINT flags = Track_MF_HILITE | (Track_HasSubMenu(item) ? Track_MF_POPUP : 0) |
                         (item->Enabled() ? 0 : Track_MF_GRAYED | Track_MF_DISABLED);
            wm::SendMessage(owner_, wm::WM_MENUSELECT, wm::MAKEWPARAM(item->Command(), static_cast<int>(flags)),
                            reinterpret_cast<wm::LPARAM>(menu_->Handle()));
        }
    }

    int NextSelectable(size_t level, int from, int step) const {
        const auto& slots = levels_[level].slots;
        const int n = static_cast<int>(slots.size());
        if (n == 0) return -1;
        int i = from;
        for (int tries = 0; tries < n; ++tries) {
            i = from < 0 && tries == 0 ? (step > 0 ? 0 : n - 1) : ((i + step) % n + n) % n;
            if (Track_Selectable(slots[static_cast<size_t>(i)])) return i;
        }
        return -1;
    }

    std::vector<int> Mnemonics(size_t level, char32_t ch) const {
        if (ch >= 'a' && ch <= 'z') ch = ch - 'a' + 'A';
        std::vector<int> out;
        const auto& slots = levels_[level].slots;
        for (size_t i = 0; i < slots.size(); ++i)
            if (Track_Selectable(slots[i]) && GetHotkey(slots[i].Item->Caption()) == ch)
                out.push_back(static_cast<int>(i));
        return out;
    }

    // ---- painting ---------------------------------------------------------------------------------------------------
    void PaintBarItem(int index) {
        if (index < 0 || !owner_ || levels_.empty()) return;
        TRect bar;
        if (!wm::GetMenuBarRect(owner_, &bar)) return;
        gdi::HDC dc = wm::GetWindowDC(owner_);
        if (!dc) return;
        gdi::IntersectClipRect(dc, bar.Left, bar.Top, bar.Right, bar.Bottom);
        const MenuSlot& slot = levels_[0].slots[static_cast<size_t>(index)];
        DrawBarItem(dc, slot, BarState(slot.Item));
        wm::ReleaseDC(owner_, dc);
    }
    void PaintBar() {
        if (auto* main = dynamic_cast<TMainMenu*>(menu_)) main->PaintMenuBar();
    }
    void PaintRow(size_t level, int index) {
        if (index < 0) return;
        const Level& l = levels_[level];
        gdi::HDC dc = wm::GetDC(l.window);
        if (!dc) return;
        DrawPopupItem(dc, l.layout, l.slots[static_cast<size_t>(index)], index == l.selected);
        wm::ReleaseDC(l.window, dc);
    }

    // ---- the mouse --------------------------------------------------------------------------------------------------
    int SlotAt(size_t level, TPoint screen) const {
        const Level& l = levels_[level];
        TPoint p = screen;
        if (l.window) {
            p.X -= l.screen.Left;
            p.Y -= l.screen.Top;
        } else {
            TRect window;
            wm::GetWindowRect(owner_, &window);
            p.X -= window.Left;
            p.Y -= window.Top;
        }
        for (size_t i = 0; i < l.slots.size(); ++i)
            if (gdi::PtInRect(l.slots[i].Rect, p)) return static_cast<int>(i);
        return -1;
    }

    // The innermost level under the point, or -1.
    int LevelAt(TPoint screen) const {
        for (size_t i = levels_.size(); i-- > 0;)
            if (gdi::PtInRect(levels_[i].screen, screen)) return static_cast<int>(i);
        return -1;
    }

    void Mouse(const wm::MSG& msg) {
        const TPoint pt = msg.pt;
        const int level = LevelAt(pt);
        const int slot = level >= 0 ? SlotAt(static_cast<size_t>(level), pt) : -1;
        const auto L = static_cast<size_t>(level);
        switch (msg.message) {
        case wm::WM_MOUSEMOVE:
            if (level < 0 || slot < 0) return;
            if (!levels_[L].window) {
                // The bar: with a menu open, another bar item opens its own.
                if (levels_[L].selected == slot) return;
                const bool open = levels_.size() > 1;
                CloseFrom(1);
                Select(0, slot);
                if (open) OpenSubMenu(0, false);
                return;
            }
            if (!Track_Selectable(levels_[L].slots[static_cast<size_t>(slot)])) return;
            if (levels_[L].selected != slot || levels_.size() <= L + 1) {
                if (levels_[L].selected != slot) CloseFrom(L + 1);
                Select(L, slot);
                if (levels_.size() <= L + 1) OpenSubMenu(L, false);
            } else if (levels_.size() > L + 1) {
                // Back on the row whose sub-menu is open: nothing below stays selected.
                Select(L + 1, -1);
                CloseFrom(L + 2);
            }
            return;
        case wm::WM_LBUTTONDOWN:
        case wm::WM_RBUTTONDOWN:
        case wm::WM_LBUTTONDBLCLK:
        case wm::WM_RBUTTONDBLCLK:
            if (level < 0) {
                done_ = true; // a press outside every menu
                return;
            }
            if (!levels_[L].window && slot >= 0) {
                if (levels_[L].selected == slot && levels_.size() > 1) {
                    done_ = true; // the open menu's own bar item closes it
                    return;
                }
                CloseFrom(1);
                Select(0, slot);
                OpenSubMenu(0, false);
            }
            return;
        case wm::WM_LBUTTONUP:
        case wm::WM_RBUTTONUP:
            if (level < 0 || slot < 0 || !levels_[L].window) return;
            Activate(L, slot);
            return;
        default: return;
        }
    }

    // Chooses the item at Level, Slot: a sub-menu opens (its first item selected when SelectFirst), an enabled item
    // ends the menu with it, anything else does nothing.
    void Activate(size_t level, int slot, bool selectFirst = false) {
        if (slot < 0) return;
        Select(level, slot);
        TMenuItem* item = levels_[level].slots[static_cast<size_t>(slot)].Item;
        if (item->IsLine() || !item->Enabled()) return;
        if (Track_HasSubMenu(item)) {
            if (levels_.size() <= level + 1) OpenSubMenu(level, selectFirst);
            return;
        }
        if (!levels_[level].window) return;
        chosen_ = item;
        done_ = true;
    }

    // ---- the keys ---------------------------------------------------------------------------------------------------
    void Key(wm::MSG& msg) {
        const size_t deepest = levels_.size() - 1;
        const Level& d = levels_[deepest];
        switch (msg.message) {
        case wm::WM_KEYUP:
        case wm::WM_SYSKEYUP:
            // Alt pressed and released inside the menu leaves it (released only: its release must not reach the
            // window, which would take it for a way into the bar).
            if (msg.wParam == wm::VK_MENU && altInside_) done_ = true;
            return;
        case wm::WM_KEYDOWN:
        case wm::WM_SYSKEYDOWN:
            altInside_ = msg.wParam == wm::VK_MENU;
            switch (msg.wParam) {
            case wm::VK_ESCAPE:
                if (levels_.size() > 1) {
                    const int parentSelected = levels_[deepest - 1].selected;
                    CloseFrom(deepest);
                    if (bar_ && deepest == 1) PaintBarItem(parentSelected);
                } else {
                    done_ = true;
                }
                return;
            case wm::VK_MENU: return;
            case wm::VK_F10: done_ = true; return;
            case wm::VK_UP:
            case wm::VK_DOWN:
                if (!d.window) {
                    OpenSubMenu(0, true);
                    return;
                }
                Select(deepest, NextSelectable(deepest, d.selected, msg.wParam == wm::VK_DOWN ? 1 : -1));
                return;
            case wm::VK_RIGHT:
                if (d.window && d.selected >= 0) {
                    TMenuItem* item = d.slots[static_cast<size_t>(d.selected)].Item;
                    if (item->Enabled() && Track_HasSubMenu(item)) {
                        OpenSubMenu(deepest, true);
                        return;
                    }
                }
                MoveOnBar(1);
                return;
            case wm::VK_LEFT:
                if (d.window && (deepest >= 2 || (!bar_ && deepest >= 1))) {
                    CloseFrom(deepest);
                    return;
                }
                MoveOnBar(-1);
                return;
            case wm::VK_RETURN:
                if (!d.window)
                    OpenSubMenu(0, true);
                else
                    Activate(deepest, d.selected, true);
                return;
            default:
                // Characters: the access keys.
                wm::TranslateMessage(&msg);
                return;
            }
        case wm::WM_CHAR:
        case wm::WM_SYSCHAR: {
            const std::vector<int> matches = Mnemonics(deepest, static_cast<char32_t>(msg.wParam));
            if (matches.empty()) return;
            if (matches.size() == 1) {
                if (!d.window) {
                    CloseFrom(1);
                    Select(0, matches.front());
                    OpenSubMenu(0, true);
                } else {
                    Activate(deepest, matches.front(), true);
                }
                return;
            }
            // Several items share the key: the next of them is selected.
            auto next = std::upper_bound(matches.begin(), matches.end(), d.selected);
            Select(deepest, next == matches.end() ? matches.front() : *next);
            return;
        }
        default: return;
        }
    }

    // Moves the bar's selection by Step; a menu that was open opens at the new place.
    void MoveOnBar(int step) {
        if (!bar_ || levels_.empty()) return;
        const bool open = levels_.size() > 1;
        const int next = NextSelectable(0, levels_[0].selected, step);
        if (next < 0) return;
        CloseFrom(1);
        Select(0, next);
        if (open) OpenSubMenu(0, true);
    }

    // ---- the drop-down windows --------------------------------------------------------------------------------------
    static wm::LRESULT DropDownProc(HWND h, UINT m, wm::WPARAM w, wm::LPARAM l) {
        switch (m) {
        case wm::WM_PAINT: {
            wm::PAINTSTRUCT ps;
            gdi::HDC dc = wm::BeginPaint(h, &ps);
            if (active_) active_->PaintDropDown(h, dc);
            wm::EndPaint(h, &ps);
            return 0;
        }
        case wm::WM_ERASEBKGND: return 1;
        case wm::WM_MOUSEACTIVATE: return wm::MA_NOACTIVATE;
        default: return wm::DefWindowProc(h, m, w, l);
        }
    }
    static void RegisterDropDownClass() {
        wm::WNDCLASS wc;
        if (wm::GetClassInfo(nullptr, Track_DropDownClass, &wc)) return;
        wc = wm::WNDCLASS{};
        wc.lpfnWndProc = DropDownProc;
        wc.lpszClassName = Track_DropDownClass;
        wc.hCursor = wm::LoadCursor(nullptr, wm::IDC_ARROW);
        wm::RegisterClass(wc);
    }

    static inline MenuTracker* active_ = nullptr;
    MenuTracker* previous_ = nullptr;
    TMenu* menu_;
    HWND owner_;
    bool bar_;
    HWND captureWindow_ = nullptr;
    std::vector<Level> levels_;
    TMenuItem* chosen_ = nullptr;
    bool done_ = false;
    bool rebuild_ = false;
    bool menuGone_ = false;
    bool altInside_ = false; // Alt went down inside the menu, nothing else since
    bool quit_ = false;
    int quitCode_ = 0;
};

BarItemState TrackedBarState(const TMenu* menu, const TMenuItem* item) {
    MenuTracker* t = MenuTracker::Active();
    return t && t->Menu() == menu ? t->BarState(item) : BarItemState::Normal;
}

void TrackedMenuChanged(const TMenu* menu, bool gone) {
    MenuTracker* t = MenuTracker::Active();
    if (!t || t->Menu() != menu) return;
    if (gone)
        t->MenuGone();
    else
        t->MenuChanged();
}

bool MenuRunning() {
    return MenuTracker::Active() != nullptr;
}

} // namespace detail

void TMainMenu::TrackMenuBar(wm::WPARAM Command, wm::LPARAM Param) {
    HWND hwnd = WindowHandle();
    if (!hwnd || detail::MenuRunning()) return;
    TMenuItem* chosen = nullptr;
    {
        detail::MenuTracker tracker(this, hwnd, true);
        const bool started = (Command & 0xFFF0) == wm::SC_MOUSEMENU
                                 ? tracker.StartBarWithMouse({wm::GET_X_LPARAM(Param), wm::GET_Y_LPARAM(Param)})
                                 : tracker.StartBarWithKey(static_cast<char32_t>(Param));
        if (!started) return;
        chosen = tracker.Run();
    }
    if (chosen) chosen->Click();
}

void TPopupMenu::Popup(int X, int Y) {
    if (detail::MenuRunning()) return;
    DoPopup(this);
    TMenuItem* chosen = nullptr;
    {
        detail::MenuTracker tracker(this, wm::GetActiveWindow(), false);
        if (!tracker.StartPopup({X, Y}, Alignment)) return;
        chosen = tracker.Run();
    }
    if (chosen) chosen->Click();
}

} // namespace vcl
