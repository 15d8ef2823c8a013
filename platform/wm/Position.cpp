// Where windows are: z-order, SetWindowPos with its messages, showing, minimising and maximising, the default
// non-client insets, coordinates, and keeping the backend's top-level windows and surfaces up to date.
#include "platform/wm/InputRecord.h"
#include "platform/wm/Procedures.h"
#include "platform/wm/Window.h"
#include "platform/wm/WindowRecord.h"

#include <algorithm>

namespace wm {

using namespace detail;

namespace {

// The size of a minimised window.
constexpr int Position_MinimizedWidth = 160;
constexpr int Position_MinimizedHeight = 24;

// The flags a caller may give SetWindowPos; the others are reported by the layer.
constexpr UINT Position_CallerFlags = SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOREDRAW | SWP_NOACTIVATE |
                                      SWP_FRAMECHANGED | SWP_SHOWWINDOW | SWP_HIDEWINDOW | SWP_NOCOPYBITS |
                                      SWP_NOOWNERZORDER | SWP_NOSENDCHANGING | SWP_DEFERERASE | SWP_ASYNCWINDOWPOS;

} // namespace

// What the frame, caption, menu bar and client edge of a style take from each side of the window (the classic
// look's metrics).
Insets detail::FrameInsets(DWORD style, DWORD exStyle, bool menu) {
    using gdi::GetSystemMetrics;
    int frame = 0;
    if ((exStyle & (WS_EX_STATICEDGE | WS_EX_DLGMODALFRAME)) == WS_EX_STATICEDGE)
        frame = 1; // the static edge alone
    else if ((exStyle & WS_EX_DLGMODALFRAME) || (style & (WS_THICKFRAME | WS_DLGFRAME)))
        frame = 2; // the raised outer edge of a dialog or sizable frame
    if (style & WS_THICKFRAME) frame += GetSystemMetrics(gdi::SM_CXFRAME) - GetSystemMetrics(gdi::SM_CXDLGFRAME);
    if ((style & (WS_BORDER | WS_DLGFRAME)) || (exStyle & WS_EX_DLGMODALFRAME)) frame += 1; // the frame line
    Insets i{frame, frame, frame, frame};
    if ((style & WS_CAPTION) == WS_CAPTION)
        i.top += GetSystemMetrics((exStyle & WS_EX_TOOLWINDOW) ? gdi::SM_CYSMCAPTION : gdi::SM_CYCAPTION);
    if (menu) i.top += GetSystemMetrics(gdi::SM_CYMENU);
    if (exStyle & WS_EX_CLIENTEDGE) {
        int cx = GetSystemMetrics(gdi::SM_CXEDGE), cy = GetSystemMetrics(gdi::SM_CYEDGE);
        i.left += cx, i.right += cx, i.top += cy, i.bottom += cy;
    }
    return i;
}

namespace {

bool Position_IsSpecialInsertAfter(HWND after) {
    return after == HWND_TOP || after == HWND_BOTTOM || after == HWND_TOPMOST || after == HWND_NOTOPMOST;
}

// The part of Parent's children a window of this style may stand in: topmost top-level windows come first.
std::pair<size_t, size_t> Position_Band(const Window* parent, const Window* w) {
    const auto& c = parent->children;
    if (parent != L().desktop) return {0, c.size()};
    size_t topmost = 0;
    while (topmost < c.size() && (c[topmost]->exStyle & WS_EX_TOPMOST)) ++topmost;
    return (w->exStyle & WS_EX_TOPMOST) ? std::pair{size_t{0}, topmost} : std::pair{topmost, c.size()};
}

size_t Position_IndexOf(const std::vector<Window*>& v, const Window* w) {
    return static_cast<size_t>(std::find(v.begin(), v.end(), w) - v.begin());
}

bool Position_OwnedBy(const Window* w, const Window* owner) {
    for (const Window* o = w->owner; o; o = o->owner)
        if (o == owner) return true;
    return false;
}

// Windows owned by W (directly or not) in its band that stand below it move to just above it, in their order.
void Position_LiftOwned(Window* w) {
    auto& c = L().desktop->children;
    std::vector<Window*> lifted;
    for (size_t i = Position_IndexOf(c, w) + 1; i < c.size(); ++i)
        if (Position_OwnedBy(c[i], w) && (c[i]->exStyle & WS_EX_TOPMOST) == (w->exStyle & WS_EX_TOPMOST))
            lifted.push_back(c[i]);
    for (Window* o : lifted) Unlink(o);
    c.insert(c.begin() + static_cast<std::ptrdiff_t>(Position_IndexOf(c, w)), lifted.begin(), lifted.end());
}

// The desktop's children after a change of topmost states: the topmost ones first, each band in its order.
void Position_RegroupBands() {
    auto& c = L().desktop->children;
    std::stable_partition(c.begin(), c.end(), [](const Window* w) { return (w->exStyle & WS_EX_TOPMOST) != 0; });
}

// Sets or clears the topmost state of W and of every window it owns (directly or not); the backend hears of the
// owned windows' change at once, of W's with the rest of W's change.
void Position_SetTopmostWithOwned(Window* w, bool topmost) {
    for (Window* o : L().desktop->children) {
        if (o != w && !Position_OwnedBy(o, w)) continue;
        const DWORD exStyle = topmost ? (o->exStyle | WS_EX_TOPMOST) : (o->exStyle & ~WS_EX_TOPMOST);
        if (exStyle == o->exStyle) continue;
        o->exStyle = exStyle;
        if (o != w) SyncNative(o);
    }
}

// A top-level window is never below its owner: one that is moves to just above it, with the windows it owns.
void Position_KeepAboveOwner(Window* w) {
    if (!w->owner || !IsTopLevel(w) || !IsTopLevel(w->owner)) return;
    auto& c = L().desktop->children;
    const size_t owner = Position_IndexOf(c, w->owner);
    if (owner >= Position_IndexOf(c, w)) return;
    Unlink(w);
    c.insert(c.begin() + static_cast<std::ptrdiff_t>(owner), w);
    Position_LiftOwned(w);
}

// Would linking at InsertAfter leave the window where it is?
bool Position_ZOrderUnchanged(const Window* w, HWND after) {
    const auto& c = w->parent->children;
    size_t index = Position_IndexOf(c, w);
    auto [first, last] = Position_Band(w->parent, w);
    if (after == HWND_TOPMOST) return (w->exStyle & WS_EX_TOPMOST) && index == 0;
    if (after == HWND_NOTOPMOST) return !(w->exStyle & WS_EX_TOPMOST);
    if (after == HWND_TOP) return index == first;
    if (after == HWND_BOTTOM) return index + 1 == last && !(w->exStyle & WS_EX_TOPMOST);
    const Window* a = Lookup(after);
    return a == w || (index > 0 && c[index - 1] == a);
}

void Position_Reorder(Window* w, HWND after, bool withOwned) {
    bool regroup = false;
    if (IsTopLevel(w)) {
        // A window made topmost takes the windows it owns along; one made non-topmost takes its owners and the
        // windows it owns along. A window owned by a topmost window stays topmost.
        const bool ownerTopmost = w->owner && (w->owner->exStyle & WS_EX_TOPMOST);
        if (after == HWND_TOPMOST) {
            Position_SetTopmostWithOwned(w, true);
            regroup = true;
            after = HWND_TOP;
        } else if (after == HWND_NOTOPMOST) {
            for (Window* o = w; o; o = o->owner) Position_SetTopmostWithOwned(o, false);
            regroup = true;
            after = HWND_TOP;
        } else if (after == HWND_BOTTOM && !ownerTopmost) {
            w->exStyle &= ~WS_EX_TOPMOST;
        }
    } else if (after == HWND_TOPMOST || after == HWND_NOTOPMOST) {
        after = HWND_TOP;
    }
    if (regroup) Position_RegroupBands();
    Window* parent = w->parent;
    // An owned window brought to the top takes its owners in its band along (each just below it, their other owned
    // windows above them), unless the owners' places are to stay (SWP_NOOWNERZORDER).
    if (withOwned && IsTopLevel(w) && after == HWND_TOP && w->owner) {
        Window* root = nullptr;
        for (Window* o = w->owner; o && IsTopLevel(o) && (o->exStyle & WS_EX_TOPMOST) == (w->exStyle & WS_EX_TOPMOST);
             o = o->owner)
            root = o;
        if (root) {
            Unlink(root);
            LinkWindow(root, parent, HWND_TOP);
            Position_LiftOwned(root);
        }
    }
    Unlink(w);
    LinkWindow(w, parent, after);
    // The windows it owns come along in any case: an owned window is never below its owner.
    if (IsTopLevel(w)) {
        Position_LiftOwned(w);
        Position_KeepAboveOwner(w);
    }
}

// Drops show/hide requests that change nothing, keeps sizes non-negative, marks an unchanged size, place or
// z-order as such, and fills in the numbers of what does not change.
void Position_FixFlags(const Window* w, WINDOWPOS& wp) {
    if (w->Visible())
        wp.flags &= ~SWP_SHOWWINDOW;
    else
        wp.flags &= ~SWP_HIDEWINDOW;
    if (wp.flags & SWP_SHOWWINDOW) wp.flags &= ~SWP_HIDEWINDOW;
    wp.cx = std::max(wp.cx, 0);
    wp.cy = std::max(wp.cy, 0);
    if (wp.flags & SWP_NOSIZE) wp.cx = w->rect.Width(), wp.cy = w->rect.Height();
    if (wp.flags & SWP_NOMOVE) wp.x = w->rect.Left, wp.y = w->rect.Top;
    if (wp.cx == w->rect.Width() && wp.cy == w->rect.Height()) wp.flags |= SWP_NOSIZE;
    if (wp.x == w->rect.Left && wp.y == w->rect.Top) wp.flags |= SWP_NOMOVE;
    if (!(wp.flags & SWP_NOZORDER) && Position_ZOrderUnchanged(w, wp.hwndInsertAfter)) wp.flags |= SWP_NOZORDER;
}

TRect Position_Offset(TRect r, int dx, int dy) {
    gdi::OffsetRect(r, dx, dy);
    return r;
}

// SW_SHOW, SW_SHOWNORMAL and SW_SHOWDEFAULT on a visible top-level window that is not active activate it.
bool Position_ActivatesWhenShownAgain(const Window* w) {
    return !w->IsChildStyle() && w->handle != GetActiveWindow();
}

// The whole of SetWindowPos: StateFlags (SWP_STATECHANGED) are added for minimising, maximising and restoring.
bool Position_ApplyWindowPos(HWND hwnd, WINDOWPOS wp, UINT stateFlags) {
    Window* w = Lookup(hwnd);
    if (!w) return false;
    wp.hwnd = hwnd;
    if (!(wp.flags & SWP_NOZORDER) && !Position_IsSpecialInsertAfter(wp.hwndInsertAfter)) {
        const Window* a = Lookup(wp.hwndInsertAfter);
        if (!a || a->parent != w->parent) {
            SetLastError(ERROR_INVALID_PARAMETER);
            return false;
        }
    }
    Position_FixFlags(w, wp);
    if (!(wp.flags & SWP_NOSENDCHANGING)) {
        Send(w, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&wp));
        if (!(w = Lookup(hwnd))) return false;
        wp.flags &= ~(SWP_NOCLIENTSIZE | SWP_NOCLIENTMOVE | SWP_STATECHANGED);
        Position_FixFlags(w, wp);
    }

    const TRect oldRect = w->rect;
    const TRect oldClient = Position_Offset(w->client, oldRect.Left, oldRect.Top);
    const TRect newRect = PlaceRect(wp.x, wp.y, wp.cx, wp.cy);
    TRect newClient;
    if (!(wp.flags & SWP_NOSIZE) || (wp.flags & SWP_FRAMECHANGED) || stateFlags) {
        NCCALCSIZE_PARAMS params;
        params.rgrc[0] = newRect;
        params.rgrc[1] = oldRect;
        params.rgrc[2] = oldClient;
        params.lppos = &wp;
        Send(w, WM_NCCALCSIZE, 1, reinterpret_cast<LPARAM>(&params));
        if (!(w = Lookup(hwnd))) return false;
        newClient = ClampClient(params.rgrc[0], newRect);
    } else {
        newClient = Position_Offset(oldClient, newRect.Left - oldRect.Left, newRect.Top - oldRect.Top);
    }

    const bool wasVisible = w->Visible();
    if (!(wp.flags & SWP_NOZORDER)) Position_Reorder(w, wp.hwndInsertAfter, !(wp.flags & SWP_NOOWNERZORDER));
    w->rect = newRect;
    w->client = Position_Offset(newClient, -newRect.Left, -newRect.Top);
    if (wp.flags & SWP_SHOWWINDOW) w->style |= WS_VISIBLE;
    if (wp.flags & SWP_HIDEWINDOW) w->style &= ~WS_VISIBLE;

    UINT flags = wp.flags | stateFlags;
    if (newClient.Width() == oldClient.Width() && newClient.Height() == oldClient.Height()) flags |= SWP_NOCLIENTSIZE;
    if (newClient.Left == oldClient.Left && newClient.Top == oldClient.Top) flags |= SWP_NOCLIENTMOVE;
    if (IsTopLevel(w) && !(flags & SWP_NOSIZE)) FitSurface(w);
    WindowPosChanged(w, wasVisible, oldRect, oldClient, flags);
    SyncNative(w);

    // A window shown is activated before it hears WM_WINDOWPOSCHANGED; a window hidden hears it before activation
    // and focus move away from it.
    const bool hiding = (flags & SWP_HIDEWINDOW) != 0;
    if (!hiding) {
        InputAfterWindowPos(hwnd, flags);
        if (!(w = Lookup(hwnd))) return true;
    }
    constexpr UINT kNothing = SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOCLIENTSIZE | SWP_NOCLIENTMOVE;
    if ((flags & kNothing) != kNothing ||
        (flags & (SWP_SHOWWINDOW | SWP_HIDEWINDOW | SWP_FRAMECHANGED | SWP_STATECHANGED))) {
        wp.flags = flags;
        wp.x = newRect.Left, wp.y = newRect.Top, wp.cx = newRect.Width(), wp.cy = newRect.Height();
        Send(w, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&wp));
    }
    if (hiding && (w = Lookup(hwnd)) && !w->Visible()) InputAfterWindowPos(hwnd, flags);
    if ((flags & kNothing) != kNothing || (flags & (SWP_SHOWWINDOW | SWP_HIDEWINDOW))) PointerSceneChanged();
    return true;
}

enum class Position_State { None, Minimize, Maximize, Restore };

// Sets the state bits for a minimise, maximise or restore and returns the rectangle that goes with it; false when
// the window went away meanwhile (WM_GETMINMAXINFO).
bool Position_MinMaximize(HWND hwnd, Position_State state, TRect* rect) {
    Window* w = Lookup(hwnd);
    const bool wasMin = w->style & WS_MINIMIZE, wasMax = w->style & WS_MAXIMIZE;
    if (!wasMin && !wasMax) {
        w->normalRect = w->rect;
        w->hasNormalRect = true;
    }
    if (state == Position_State::Restore && wasMin && w->restoreMaximized) state = Position_State::Maximize;
    switch (state) {
    case Position_State::Minimize: {
        if (!wasMin) w->restoreMaximized = wasMax;
        w->style = (w->style | WS_MINIMIZE) & ~WS_MAXIMIZE;
        if (IsTopLevel(w)) {
            *rect =
                gdi::Bounds(kMinimizedPosition, kMinimizedPosition, Position_MinimizedWidth, Position_MinimizedHeight);
        } else {
            int bottom = w->parent ? w->parent->client.Height() : 0;
            *rect =
                gdi::Bounds(0, bottom - Position_MinimizedHeight, Position_MinimizedWidth, Position_MinimizedHeight);
        }
        return true;
    }
    case Position_State::Maximize: {
        MINMAXINFO info;
        if (!AskMinMaxInfo(hwnd, &info)) return false;
        w = Lookup(hwnd);
        w->style = (w->style | WS_MAXIMIZE) & ~WS_MINIMIZE;
        w->restoreMaximized = false;
        TPoint origin = info.ptMaxPosition;
        if (IsTopLevel(w)) {
            TRect work = B().WorkArea();
            origin.X += work.Left;
            origin.Y += work.Top;
        }
        *rect = PlaceRect(origin.X, origin.Y, info.ptMaxSize.X, info.ptMaxSize.Y);
        return true;
    }
    case Position_State::Restore:
        w->style &= ~(WS_MINIMIZE | WS_MAXIMIZE);
        w->restoreMaximized = false;
        *rect = w->hasNormalRect ? w->normalRect : w->rect;
        w->hasNormalRect = false;
        return true;
    case Position_State::None: break;
    }
    *rect = w->rect;
    return true;
}

} // namespace

namespace detail {

// The client rectangle a WM_NCCALCSIZE answer gives, held inside the window rectangle.
TRect ClampClient(const TRect& answer, const TRect& window) {
    TRect c{std::clamp(answer.Left, window.Left, window.Right), std::clamp(answer.Top, window.Top, window.Bottom),
            std::clamp(answer.Right, window.Left, window.Right), std::clamp(answer.Bottom, window.Top, window.Bottom)};
    c.Right = std::max(c.Right, c.Left);
    c.Bottom = std::max(c.Bottom, c.Top);
    return c;
}

void LinkWindow(Window* w, Window* parent, HWND insertAfter) {
    w->parent = parent;
    auto& c = parent->children;
    auto [first, last] = Position_Band(parent, w);
    size_t pos = first;
    if (insertAfter == HWND_BOTTOM) {
        pos = last;
    } else if (insertAfter != HWND_TOP) {
        size_t after = Position_IndexOf(c, Lookup(insertAfter));
        pos = after < c.size() ? std::clamp(after + 1, first, last) : first;
    }
    c.insert(c.begin() + static_cast<std::ptrdiff_t>(pos), w);
}

void StayWithOwner(Window* w) {
    if (!IsTopLevel(w) || !w->owner) return;
    if ((w->owner->exStyle & WS_EX_TOPMOST) && !(w->exStyle & WS_EX_TOPMOST)) {
        Position_SetTopmostWithOwned(w, true);
        Position_RegroupBands();
    }
    Position_KeepAboveOwner(w);
}

TRect DefaultClientRect(const TRect& r, DWORD style, DWORD exStyle, int menuBarHeight) {
    if (style & WS_MINIMIZE) return {r.Left, r.Top, r.Left, r.Top};
    Insets i = FrameInsets(style, exStyle, false);
    i.top += std::max(0, menuBarHeight);
    TRect c{r.Left + i.left, r.Top + i.top, r.Right - i.right, r.Bottom - i.bottom};
    const int vscroll = gdi::GetSystemMetrics(gdi::SM_CXVSCROLL), hscroll = gdi::GetSystemMetrics(gdi::SM_CYHSCROLL);
    if ((style & WS_VSCROLL) && c.Width() >= vscroll) {
        if (exStyle & WS_EX_LEFTSCROLLBAR)
            c.Left += vscroll;
        else
            c.Right -= vscroll;
    }
    if ((style & WS_HSCROLL) && c.Height() >= hscroll) c.Bottom -= hscroll;
    return ClampClient(c, r);
}

int MenuBarHeight(const Window* w, const TRect& windowRect) {
    if (!HasMenuBar(w) || (w->style & WS_MINIMIZE)) return 0;
    const int row = gdi::GetSystemMetrics(gdi::SM_CYMENU);
    if (!L().menuBarMeasure) return row;
    // The bar spans the window inside its frame.
    const int frame = FrameInsets(w->style, w->exStyle & ~WS_EX_CLIENTEDGE, false).left;
    const int width = std::max(0, windowRect.Width() - 2 * frame);
    return std::max(row, L().menuBarMeasure(w->menu, width));
}

bool AskMinMaxInfo(HWND hwnd, MINMAXINFO* info) {
    Window* w = Lookup(hwnd);
    if (!w) return false;
    // A maximised window covers the work area (its parent's client area for a child) with its frame outside it.
    const int frame = FrameInsets(w->style, w->exStyle & ~WS_EX_CLIENTEDGE, false).left;
    TRect area = IsTopLevel(w)
                     ? B().WorkArea()
                     : (w->parent ? TRect{0, 0, w->parent->client.Width(), w->parent->client.Height()} : TRect{});
    TRect screen = B().ScreenRect();
    *info = MINMAXINFO{};
    info->ptMaxSize = {area.Width() + 2 * frame, area.Height() + 2 * frame};
    info->ptMaxPosition = {-frame, -frame};
    info->ptMinTrackSize = {gdi::GetSystemMetrics(gdi::SM_CXMINTRACK), gdi::GetSystemMetrics(gdi::SM_CYMINTRACK)};
    // The screen with a sizing frame and an edge on each side.
    const int margin = 2 * (gdi::GetSystemMetrics(gdi::SM_CXFRAME) + gdi::GetSystemMetrics(gdi::SM_CXEDGE));
    info->ptMaxTrackSize = {screen.Width() + margin, screen.Height() + margin};
    Send(w, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(info));
    return Lookup(hwnd) != nullptr;
}

TRect PlaceRect(int x, int y, int width, int height) {
    x = std::clamp(x, -kMaxWindowExtent, kMaxWindowExtent);
    y = std::clamp(y, -kMaxWindowExtent, kMaxWindowExtent);
    return gdi::Bounds(x, y, std::clamp(width, 0, kMaxWindowExtent), std::clamp(height, 0, kMaxWindowExtent));
}

void FitSurface(Window* w) {
    const int width = std::clamp(w->rect.Width(), 0, kMaxSurfaceExtent);
    const int height = std::clamp(w->rect.Height(), 0, kMaxSurfaceExtent);
    if (w->surface && w->surface->Width() == width && w->surface->Height() == height) return;
    // The backend hears of the new surface before the old one goes.
    std::unique_ptr<gdi::Bitmap> old = std::move(w->surface);
    w->surface = old ? old->Resized(width, height) : std::make_unique<gdi::Bitmap>(width, height, 32);
    SurfaceReplaced(w);
    SyncNative(w);
}

void SyncNative(Window* w) {
    if (!w || !w->native) return;
    NativeWindowState s;
    s.Bounds = w->rect;
    s.Client = w->client;
    if (HasMenuBar(w)) s.MenuBar = LayoutNonClient(w).menuBar;
    s.Style = w->style;
    s.ExStyle = w->exStyle;
    s.Visible = w->Visible();
    s.Minimized = (w->style & WS_MINIMIZE) != 0;
    s.Maximized = (w->style & WS_MAXIMIZE) != 0;
    s.Title = w->text;
    s.Owner = w->owner ? w->owner->handle : nullptr;
    s.Surface = w->surface.get();
    if (w->shape) {
        s.Shaped = true;
        s.Shape = w->shape->Rects();
    }
    w->native->Update(s);
}

// Sent by DefWindowProc for WM_WINDOWPOSCHANGING: sizable and overlapped windows stay within their tracking limits.
void ClampToTrackSize(HWND hwnd, WINDOWPOS* wp) {
    Window* w = Lookup(hwnd);
    if (!w || !wp || (wp->flags & SWP_NOSIZE) || (w->style & (WS_MINIMIZE | WS_MAXIMIZE))) return;
    if (!(w->style & WS_THICKFRAME) && (w->style & (WS_POPUP | WS_CHILD))) return;
    MINMAXINFO info;
    if (!AskMinMaxInfo(hwnd, &info)) return;
    wp->cx = std::clamp(wp->cx, info.ptMinTrackSize.X, std::max(info.ptMinTrackSize.X, info.ptMaxTrackSize.X));
    wp->cy = std::clamp(wp->cy, info.ptMinTrackSize.Y, std::max(info.ptMinTrackSize.Y, info.ptMaxTrackSize.Y));
}

} // namespace detail

// ---- SetWindowPos, MoveWindow, ShowWindow ---------------------------------------------------------------------------

bool SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int cx, int cy, UINT flags) {
    Window* w = Lookup(hwnd);
    if (!w || IsRoot(w)) {
        SetLastError(w ? ERROR_ACCESS_DENIED : ERROR_INVALID_WINDOW_HANDLE);
        return false;
    }
    return Position_ApplyWindowPos(hwnd, WINDOWPOS{hwnd, insertAfter, x, y, cx, cy, flags & Position_CallerFlags}, 0);
}

bool MoveWindow(HWND hwnd, int x, int y, int width, int height, bool repaint) {
    return SetWindowPos(hwnd, nullptr, x, y, width, height,
                        SWP_NOZORDER | SWP_NOACTIVATE | (repaint ? 0 : SWP_NOREDRAW));
}

bool ShowWindow(HWND hwnd, int cmdShow) {
    Window* w = Lookup(hwnd);
    if (!w || IsRoot(w)) {
        SetLastError(w ? ERROR_ACCESS_DENIED : ERROR_INVALID_WINDOW_HANDLE);
        return false;
    }
    const bool wasVisible = w->Visible();
    const bool minimized = w->style & WS_MINIMIZE, maximized = w->style & WS_MAXIMIZE;
    bool show = true;
    Position_State state = Position_State::None;
    UINT flags = 0;
    switch (cmdShow) {
    case SW_HIDE:
        if (!wasVisible) return false;
        show = false;
        flags = SWP_HIDEWINDOW | SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE;
        break;
    case SW_SHOWMINNOACTIVE:
    case SW_MINIMIZE:
    case SW_FORCEMINIMIZE: flags = SWP_NOACTIVATE; [[fallthrough]];
    case SW_SHOWMINIMIZED:
        flags |= SWP_SHOWWINDOW;
        state = minimized ? Position_State::None : Position_State::Minimize;
        break;
    case SW_SHOWMAXIMIZED:
        flags = SWP_SHOWWINDOW;
        state = maximized ? Position_State::None : Position_State::Maximize;
        break;
    case SW_SHOWNORMAL:
    case SW_RESTORE:
    case SW_SHOWDEFAULT:
        flags = SWP_SHOWWINDOW;
        state = minimized || maximized ? Position_State::Restore : Position_State::None;
        if (state == Position_State::None && wasVisible && !Position_ActivatesWhenShownAgain(w)) return true;
        break;
    case SW_SHOW:
    case SW_SHOWNA:
    case SW_SHOWNOACTIVATE:
        if (wasVisible && (cmdShow != SW_SHOW || !Position_ActivatesWhenShownAgain(w))) return true;
        flags = SWP_SHOWWINDOW;
        if (cmdShow != SW_SHOW) flags |= SWP_NOACTIVATE | SWP_NOZORDER;
        break;
    default: SetLastError(ERROR_INVALID_PARAMETER); return false;
    }
    if (state == Position_State::None) flags |= SWP_NOSIZE | SWP_NOMOVE;
    if (w->IsChildStyle()) flags |= SWP_NOACTIVATE | SWP_NOZORDER;

    if (show != wasVisible) {
        Send(w, WM_SHOWWINDOW, show ? 1 : 0, 0);
        if (!(w = Lookup(hwnd))) return wasVisible;
    }
    TRect rect = w->rect;
    if (state != Position_State::None) {
        if (!Position_MinMaximize(hwnd, state, &rect)) return wasVisible;
        flags |= SWP_FRAMECHANGED;
    } else if (w->IsChildStyle() && w->parent && !IsWindowVisible(w->parent->handle)) {
        // Under a hidden parent only the style changes: nothing of it is on the screen.
        if (show)
            w->style |= WS_VISIBLE;
        else
            w->style &= ~WS_VISIBLE;
        return wasVisible;
    }
    Position_ApplyWindowPos(hwnd, WINDOWPOS{hwnd, HWND_TOP, rect.Left, rect.Top, rect.Width(), rect.Height(), flags},
                            state != Position_State::None ? SWP_STATECHANGED : 0);
    // An overlapped window's first showing tells it its size and place, after WM_WINDOWPOSCHANGED.
    if ((w = Lookup(hwnd)) && w->needsSizeMessages && show) {
        w->needsSizeMessages = false;
        const WPARAM kind = (w->style & WS_MINIMIZE)   ? SIZE_MINIMIZED
                            : (w->style & WS_MAXIMIZE) ? SIZE_MAXIMIZED
                                                       : SIZE_RESTORED;
        Send(w, WM_SIZE, kind, MAKELPARAM(w->client.Width(), w->client.Height()));
        if ((w = Lookup(hwnd)))
            Send(w, WM_MOVE, 0, MAKELPARAM(w->rect.Left + w->client.Left, w->rect.Top + w->client.Top));
    }
    return wasVisible;
}

// ---- rectangles and coordinates ------------------------------------------------------------------------------------

bool GetWindowRect(HWND hwnd, TRect* rect) {
    Window* w = Lookup(hwnd);
    if (!w || !rect) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return false;
    }
    TPoint origin = w->parent ? ClientOrigin(w->parent) : TPoint{};
    *rect = Position_Offset(w->rect, origin.X, origin.Y);
    return true;
}

bool GetClientRect(HWND hwnd, TRect* rect) {
    Window* w = Lookup(hwnd);
    if (!w || !rect) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return false;
    }
    *rect = {0, 0, w->client.Width(), w->client.Height()};
    return true;
}

bool ClientToScreen(HWND hwnd, TPoint* point) {
    Window* w = Lookup(hwnd);
    if (!w || !point) return false;
    TPoint o = ClientOrigin(w);
    point->X += o.X;
    point->Y += o.Y;
    return true;
}

bool ScreenToClient(HWND hwnd, TPoint* point) {
    Window* w = Lookup(hwnd);
    if (!w || !point) return false;
    TPoint o = ClientOrigin(w);
    point->X -= o.X;
    point->Y -= o.Y;
    return true;
}

int MapWindowPoints(HWND from, HWND to, TPoint* points, UINT count) {
    Window* a = from ? Lookup(from) : nullptr;
    Window* b = to ? Lookup(to) : nullptr;
    if ((from && !a) || (to && !b)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    TPoint oa = a ? ClientOrigin(a) : TPoint{}, ob = b ? ClientOrigin(b) : TPoint{};
    const int dx = oa.X - ob.X, dy = oa.Y - ob.Y;
    for (UINT i = 0; points && i < count; ++i) {
        points[i].X += dx;
        points[i].Y += dy;
    }
    return static_cast<int>(MAKELONG(dx, dy));
}

bool AdjustWindowRectEx(TRect* rect, DWORD style, bool menu, DWORD exStyle) {
    if (!rect) return false;
    Insets i = FrameInsets(style, exStyle, menu);
    rect->Left -= i.left;
    rect->Top -= i.top;
    rect->Right += i.right;
    rect->Bottom += i.bottom;
    return true;
}

} // namespace wm
