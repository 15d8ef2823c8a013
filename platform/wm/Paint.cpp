// Which windows wait for WM_PAINT. For now a window is valid or invalid as a whole (Window::needsPaint); the
// painting layer replaces the flag by the update region here, together with BeginPaint/EndPaint, WM_ERASEBKGND and
// WM_NCPAINT, and narrows the coarse invalidation after moves and sizes to the parts that were uncovered.
#include "platform/wm/Window.h"
#include "platform/wm/WindowRecord.h"

namespace wm {

using namespace detail;

namespace {

bool HasClientArea(const Window* w) { return w->client.Width() > 0 && w->client.Height() > 0; }

void InvalidateTree(Window* w) {
    if (!w->Visible()) return;
    if (HasClientArea(w)) SetPaintNeeded(w, true);
    for (Window* c : w->children) InvalidateTree(c);
}

Window* FindIn(Window* w) {
    if (!w->Visible()) return nullptr;
    if (w->needsPaint) return w;
    for (Window* c : w->children)
        if (Window* found = FindIn(c)) return found;
    return nullptr;
}

} // namespace

namespace detail {

void SetPaintNeeded(Window* w, bool needed) {
    if (!w || IsRoot(w) || w->needsPaint == needed) return;
    if (needed && !TopLevelOf(w)) return; // message-only windows are never painted
    w->needsPaint = needed;
    L().paintPending += needed ? 1 : -1;
}

void ForgetPaintTree(Window* w) {
    SetPaintNeeded(w, false);
    for (Window* c : w->children) ForgetPaintTree(c);
}

void VisibilityChanged(Window* w) {
    if (w->Visible()) InvalidateTree(w);
    else if (w->parent && !IsRoot(w->parent)) SetPaintNeeded(w->parent, true);
}

void InvalidateAfterPosChange(Window* w, bool wasVisible, UINT flags) {
    if (flags & SWP_NOREDRAW) return;
    if (w->Visible() != wasVisible) {
        VisibilityChanged(w);
        return;
    }
    if (!w->Visible()) return;
    const bool moved = !(flags & SWP_NOMOVE), sized = !(flags & SWP_NOSIZE), reordered = !(flags & SWP_NOZORDER);
    const bool frame = flags & (SWP_FRAMECHANGED | SWP_STATECHANGED);
    if (IsTopLevel(w)) {
        // A top-level window's pixels travel with its surface; only a new size or frame needs painting.
        if (sized || frame) InvalidateTree(w);
        return;
    }
    if (moved || sized || reordered || frame) {
        InvalidateTree(w);
        if (!IsRoot(w->parent)) SetPaintNeeded(w->parent, true); // where the window stood before
    }
}

Window* NextPaintWindow(HWND filter) {
    if (L().paintPending == 0) return nullptr;
    if (filter) {
        Window* f = Lookup(filter);
        return f && IsWindowVisible(filter) ? FindIn(f) : nullptr;
    }
    for (Window* top : L().desktop->children)
        if (Window* found = FindIn(top)) return found;
    return nullptr;
}

} // namespace detail

bool InvalidateRect(HWND hwnd, const TRect* rect, bool) {
    Window* w = Lookup(hwnd);
    if (!w) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return false;
    }
    TRect client{0, 0, w->client.Width(), w->client.Height()}, part;
    if (rect && !gdi::IntersectRect(part, *rect, client)) return true;
    if (IsWindowVisible(hwnd) && HasClientArea(w)) SetPaintNeeded(w, true);
    return true;
}

bool ValidateRect(HWND hwnd, const TRect* rect) {
    Window* w = Lookup(hwnd);
    if (!w) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return false;
    }
    TRect client{0, 0, w->client.Width(), w->client.Height()};
    const bool whole = !rect || (rect->Left <= 0 && rect->Top <= 0 && rect->Right >= client.Right &&
                                 rect->Bottom >= client.Bottom);
    if (whole) SetPaintNeeded(w, false);
    return true;
}

bool GetUpdateRect(HWND hwnd, TRect* rect, bool) {
    Window* w = Lookup(hwnd);
    const bool invalid = w && w->needsPaint && IsWindowVisible(hwnd);
    if (rect) *rect = invalid ? TRect{0, 0, w->client.Width(), w->client.Height()} : TRect{};
    return invalid;
}

} // namespace wm
