// The update region and WM_PAINT: invalidation and validation (with children, erasing and frames), what waits for
// painting and in which order, BeginPaint/EndPaint, UpdateWindow and RedrawWindow, and what showing, hiding, moving
// and sizing a window leaves to be painted.
//
// Moves and sizes: a top-level window's pixels travel with its surface, and a resized one keeps the part of its
// client area that it had before; only what is new waits (all of it when its class has CS_HREDRAW / CS_VREDRAW for
// the direction that changed, or its frame changed). A child window that moves is painted again whole, and the part
// of its parent it uncovered is painted again there (with the siblings under it).
#include "platform/gdi/Dc.h"
#include "platform/wm/InputRecord.h"
#include "platform/wm/PaintInternals.h"
#include "platform/wm/Window.h"

namespace wm {

using namespace detail;

namespace {

// Keeps needsPaint, and the layer's count of windows that wait, in step with what the window waits for.
void Paint_SyncPending(Window* w) {
    const bool pending = (!w->update.IsEmpty() || w->frameNeeded) && !IsRoot(w) && TopLevelOf(w);
    if (pending == w->needsPaint) return;
    w->needsPaint = pending;
    L().paintPending += pending ? 1 : -1;
}

bool Paint_Meets(const gdi::Region& a, const gdi::Region& b) {
    TRect box;
    if (!gdi::IntersectRect(box, a.Box(), b.Box())) return false;
    gdi::Region both;
    return both.Combine(a, b, gdi::RGN_AND) != gdi::NULLREGION;
}

// The children take part in an invalidation or validation of their parent: asked for, or the parent does not clip
// them (it paints over them, so they paint again afterwards).
bool Paint_WithChildren(const Window* w, UINT flags) {
    return (flags & RDW_ALLCHILDREN) || (!(flags & RDW_NOCHILDREN) && !(w->style & WS_CLIPCHILDREN));
}

Window* Paint_Find(Window* w) {
    if (!w->Visible()) return nullptr;
    if (w->needsPaint) return w;
    for (Window* c : w->children)
        if (Window* found = Paint_Find(c)) return found;
    return nullptr;
}

std::vector<HWND> Paint_ChildHandles(const Window* w) {
    std::vector<HWND> handles;
    for (const Window* c : w->children) handles.push_back(c->handle);
    return handles;
}

void Paint_SendFramePaint(Window*& w) {
    const HWND hwnd = w->handle;
    w->frameNeeded = false;
    Paint_SyncPending(w);
    Send(w, WM_NCPAINT, 1, 0);
    w = Lookup(hwnd);
}

// RDW_ERASENOW for one window: its frame and its background, without WM_PAINT.
void Paint_EraseNow(Window* w) {
    const HWND hwnd = w->handle;
    if (w->frameNeeded) {
        Paint_SendFramePaint(w);
        if (!w) return;
    }
    if (!w->eraseNeeded) return;
    w->eraseNeeded = false;
    HDC dc = GetDCEx(hwnd, nullptr, DCX_CACHE | DCX_INTERSECTUPDATE | StyleClipFlags(w));
    Send(w, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
    ReleaseDC(hwnd, dc);
}

// RDW_UPDATENOW / RDW_ERASENOW: the window, then its children as the flags say.
void Paint_Now(HWND hwnd, UINT flags) {
    Window* w = Lookup(hwnd);
    if (!w || !Shown(w)) return;
    if (flags & RDW_UPDATENOW) {
        if (w->needsPaint) {
            Send(w, WM_PAINT, 0, 0);
            AfterPaintMessage(hwnd);
        }
    } else {
        Paint_EraseNow(w);
    }
    if (!(w = Lookup(hwnd)) || !Paint_WithChildren(w, flags)) return;
    for (HWND c : Paint_ChildHandles(w)) Paint_Now(c, flags);
}

TRect Paint_Whole(const Window* w) {
    return {0, 0, w->rect.Width(), w->rect.Height()};
}

// Everything of the window and its children waits for painting, erasing and frames included.
void Paint_InvalidateWhole(Window* w) {
    RedrawWindowArea(w, gdi::Region(Paint_Whole(w)), RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
}

// The parent's area (its client coordinates) that a child no longer covers, with the siblings under it.
void Paint_Uncovered(Window* parent, const gdi::Region& area) {
    if (!parent || IsRoot(parent) || area.IsEmpty()) return;
    Redraw(parent, area, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

// A resized window keeps the client pixels it had, where its client area did not move within the window.
void Paint_InvalidateResized(Window* w, const TRect& oldRect, const TRect& oldClient, bool frameChanged) {
    // What waited beyond the new client area is gone.
    if (!w->update.IsEmpty()) {
        gdi::Region kept;
        kept.Combine(w->update, gdi::Region(ClientArea(w)), gdi::RGN_AND);
        w->update = std::move(kept);
        SyncPaintPending(w);
    }
    const int oldLeft = oldClient.Left - oldRect.Left, oldTop = oldClient.Top - oldRect.Top;
    const UINT classStyle = w->cls->style;
    const bool widthChanged = oldClient.Width() != w->client.Width();
    const bool heightChanged = oldClient.Height() != w->client.Height();
    if (frameChanged || oldLeft != w->client.Left || oldTop != w->client.Top ||
        ((classStyle & CS_HREDRAW) && widthChanged) || ((classStyle & CS_VREDRAW) && heightChanged)) {
        Paint_InvalidateWhole(w);
        return;
    }
    gdi::Region fresh;
    fresh.Combine(gdi::Region(ClientArea(w)), gdi::Region(TRect{0, 0, oldClient.Width(), oldClient.Height()}),
                  gdi::RGN_DIFF);
    Redraw(w, fresh, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
    if (w->client != Paint_Whole(w)) {
        w->frameNeeded = true;
        Paint_SyncPending(w);
    }
}

Window* Paint_Live(HWND hwnd) {
    Window* w = Lookup(hwnd);
    if (!w) SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return w;
}

} // namespace

namespace detail {

void SyncPaintPending(Window* w) {
    if (w->update.IsEmpty()) w->eraseNeeded = false;
    Paint_SyncPending(w);
}

bool Shown(const Window* w) {
    for (; w && !IsRoot(w); w = w->parent)
        if (!w->Visible()) return false;
    return w == L().desktop;
}

void Redraw(Window* w, const gdi::Region& area, UINT flags) {
    if (!Shown(w)) return;
    gdi::Region part;
    part.Combine(area, gdi::Region(ClientArea(w)), gdi::RGN_AND);
    if (flags & RDW_INVALIDATE) {
        if (!part.IsEmpty()) {
            gdi::Region sum;
            sum.Combine(w->update, part, gdi::RGN_OR);
            w->update = std::move(sum);
            if (flags & RDW_ERASE) w->eraseNeeded = true;
        }
        // Only a window with something outside its client area gets WM_NCPAINT.
        if ((flags & RDW_FRAME) && w->client != Paint_Whole(w)) w->frameNeeded = true;
    } else if (flags & RDW_VALIDATE) {
        if (!w->update.IsEmpty() && !part.IsEmpty()) {
            gdi::Region rest;
            rest.Combine(w->update, part, gdi::RGN_DIFF);
            w->update = std::move(rest);
        }
        if (flags & RDW_NOERASE) w->eraseNeeded = false;
        if (flags & RDW_NOFRAME) w->frameNeeded = false;
    }
    if (w->update.IsEmpty()) w->eraseNeeded = false;
    Paint_SyncPending(w);
    if (!(flags & (RDW_INVALIDATE | RDW_VALIDATE)) || part.IsEmpty() || !Paint_WithChildren(w, flags)) return;
    for (Window* c : w->children) {
        if (!c->Visible()) continue;
        gdi::Region inChild = part;
        inChild.Offset(-c->rect.Left, -c->rect.Top);
        if (!Paint_Meets(inChild, gdi::Region(Paint_Whole(c)))) continue;
        RedrawWindowArea(c, inChild, flags & ~(RDW_FRAME | RDW_NOFRAME));
    }
}

void RedrawWindowArea(Window* w, const gdi::Region& area, UINT flags) {
    gdi::Region inClient;
    inClient.Combine(area, gdi::Region(w->client), gdi::RGN_AND);
    inClient.Offset(-w->client.Left, -w->client.Top);
    if ((flags & RDW_INVALIDATE) && w->client != Paint_Whole(w)) {
        gdi::Region ring;
        ring.Combine(gdi::Region(Paint_Whole(w)), gdi::Region(w->client), gdi::RGN_DIFF);
        if (Paint_Meets(area, ring)) flags |= RDW_FRAME;
    }
    Redraw(w, inClient, flags);
}

void ForgetPaint(Window* w) {
    w->update = gdi::Region();
    w->eraseNeeded = false;
    w->frameNeeded = false;
    Paint_SyncPending(w);
}

void ForgetPaintTree(Window* w) {
    ForgetPaint(w);
    for (Window* c : w->children) ForgetPaintTree(c);
}

void VisibilityChanged(Window* w) {
    RefreshDCs();
    if (w->Visible()) {
        if (Shown(w)) Paint_InvalidateWhole(w);
        return;
    }
    ForgetPaintTree(w);
    if (!IsTopLevel(w)) Paint_Uncovered(w->parent, gdi::Region(w->rect));
}

void WindowPosChanged(Window* w, bool wasVisible, const TRect& oldRect, const TRect& oldClient, UINT flags) {
    RefreshDCs();
    if (flags & SWP_NOREDRAW) return;
    if (w->Visible() != wasVisible) {
        if (w->Visible()) {
            if (Shown(w)) Paint_InvalidateWhole(w);
        } else {
            ForgetPaintTree(w);
            if (!IsTopLevel(w)) Paint_Uncovered(w->parent, gdi::Region(oldRect));
        }
        return;
    }
    if (!Shown(w)) return;
    const bool moved = w->rect.Left != oldRect.Left || w->rect.Top != oldRect.Top;
    const bool sized = w->rect.Width() != oldRect.Width() || w->rect.Height() != oldRect.Height() ||
                       w->client.Width() != oldClient.Width() || w->client.Height() != oldClient.Height();
    const bool reordered = !(flags & SWP_NOZORDER);
    const bool frame = (flags & (SWP_FRAMECHANGED | SWP_STATECHANGED)) != 0;
    if (IsTopLevel(w)) {
        if (sized || frame) Paint_InvalidateResized(w, oldRect, oldClient, frame);
        return;
    }
    if (moved || frame)
        Paint_InvalidateWhole(w);
    else if (sized)
        Paint_InvalidateResized(w, oldRect, oldClient, false);
    // Brought up or down among its siblings: it and the siblings under it paint again where it stands.
    if (reordered) Paint_Uncovered(w->parent, gdi::Region(w->rect));
    gdi::Region left;
    left.Combine(gdi::Region(oldRect), gdi::Region(w->rect), gdi::RGN_DIFF);
    Paint_Uncovered(w->parent, left);
}

Window* NextPaintWindow(HWND filter) {
    if (L().paintPending == 0) return nullptr;
    if (filter) {
        Window* f = Lookup(filter);
        return f && IsWindowVisible(filter) ? Paint_Find(f) : nullptr;
    }
    for (Window* top : L().desktop->children)
        if (Window* found = Paint_Find(top)) return found;
    return nullptr;
}

LRESULT DefEraseBackground(HWND hwnd, gdi::DC* dc) {
    Window* w = Lookup(hwnd);
    if (!w || !dc || !w->cls->background) return 0;
    // A class background may name a system colour as (HBRUSH)(COLOR_xxx + 1).
    gdi::HBRUSH brush = w->cls->background;
    const auto value = reinterpret_cast<uintptr_t>(brush);
    if (value <= static_cast<uintptr_t>(gdi::COLOR_COUNT)) brush = gdi::GetSysColorBrush(static_cast<int>(value) - 1);
    if (!brush) return 0;
    TRect box;
    gdi::GetClipBox(dc, &box);
    gdi::FillRect(dc, box, brush);
    return 1;
}

void AfterPaintMessage(HWND hwnd) {
    Window* w = Lookup(hwnd);
    if (w && w->frameNeeded && Shown(w)) Paint_SendFramePaint(w);
}

} // namespace detail

// ---- the update region ---------------------------------------------------------------------------------------------

bool RedrawWindow(HWND hwnd, const TRect* rect, HRGN rgn, UINT flags) {
    if (!hwnd) {
        std::vector<HWND> tops;
        for (Window* top : L().desktop->children) tops.push_back(top->handle);
        if (!rect && !rgn) {
            for (HWND top : tops) RedrawWindow(top, nullptr, nullptr, flags);
            return true;
        }
        // A part of the screen: each top-level window where it lies under it, its frame included.
        const gdi::Region screen = rgn ? *rgn : gdi::Region(*rect);
        for (HWND h : tops) {
            Window* top = Lookup(h);
            if (!top) continue;
            if (flags & (RDW_INVALIDATE | RDW_VALIDATE)) {
                gdi::Region shifted = screen;
                shifted.Offset(-top->rect.Left, -top->rect.Top);
                gdi::Region area;
                if (area.Combine(shifted, gdi::Region(Paint_Whole(top)), gdi::RGN_AND) == gdi::NULLREGION) continue;
                RedrawWindowArea(top, area, flags);
            }
            if (flags & (RDW_UPDATENOW | RDW_ERASENOW)) Paint_Now(h, flags);
        }
        if (flags & RDW_UPDATENOW) PresentDamage();
        return true;
    }
    Window* w = Paint_Live(hwnd);
    if (!w) return false;
    if (flags & (RDW_INVALIDATE | RDW_VALIDATE)) {
        const gdi::Region area = rgn ? *rgn : rect ? gdi::Region(*rect) : gdi::Region(ClientArea(w));
        Redraw(w, area, flags);
    }
    if (flags & (RDW_UPDATENOW | RDW_ERASENOW)) Paint_Now(hwnd, flags);
    if (flags & RDW_UPDATENOW) PresentDamage();
    return true;
}

void ScreenUncovered(const TRect& screen) {
    if (!L().backend) return;
    RedrawWindow(nullptr, &screen, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
}

bool InvalidateRect(HWND hwnd, const TRect* rect, bool erase) {
    return RedrawWindow(hwnd, rect, nullptr, RDW_INVALIDATE | (erase ? RDW_ERASE : 0));
}

bool InvalidateRgn(HWND hwnd, HRGN rgn, bool erase) {
    return RedrawWindow(hwnd, nullptr, rgn, RDW_INVALIDATE | (erase ? RDW_ERASE : 0));
}

bool ValidateRect(HWND hwnd, const TRect* rect) {
    return RedrawWindow(hwnd, rect, nullptr, RDW_VALIDATE | RDW_NOCHILDREN);
}

bool ValidateRgn(HWND hwnd, HRGN rgn) {
    return RedrawWindow(hwnd, nullptr, rgn, RDW_VALIDATE | RDW_NOCHILDREN);
}

bool GetUpdateRect(HWND hwnd, TRect* rect, bool erase) {
    Window* w = Lookup(hwnd);
    if (w && erase && Shown(w)) {
        Paint_EraseNow(w);
        w = Lookup(hwnd);
    }
    const bool invalid = w && Shown(w) && !w->update.IsEmpty();
    if (rect) *rect = invalid ? w->update.Box() : TRect{};
    return invalid;
}

int GetUpdateRgn(HWND hwnd, HRGN rgn, bool erase) {
    Window* w = Paint_Live(hwnd);
    if (!w || !rgn) return gdi::RGN_ERROR;
    if (erase && Shown(w)) {
        Paint_EraseNow(w);
        if (!(w = Paint_Live(hwnd))) return gdi::RGN_ERROR;
    }
    *rgn = Shown(w) ? w->update : gdi::Region();
    return rgn->Complexity();
}

bool UpdateWindow(HWND hwnd) {
    if (!Paint_Live(hwnd)) return false;
    Paint_Now(hwnd, RDW_UPDATENOW | RDW_ALLCHILDREN);
    PresentDamage();
    return true;
}

// ---- WM_PAINT ------------------------------------------------------------------------------------------------------

HDC BeginPaint(HWND hwnd, PAINTSTRUCT* ps) {
    Window* w = Paint_Live(hwnd);
    if (!w || !ps) return nullptr;
    // The caret is off while its window paints; PAINTSTRUCT's reserved fRestore remembers whether it was hidden here.
    const bool caretHidden = CaretPaintBegin(hwnd);
    if (!(w = Lookup(hwnd))) return nullptr;
    if (w->frameNeeded) {
        Paint_SendFramePaint(w);
        if (!w) return nullptr;
    }
    gdi::Region update = Shown(w) ? std::move(w->update) : gdi::Region();
    w->update = gdi::Region();
    const bool erase = w->eraseNeeded;
    w->eraseNeeded = false;
    Paint_SyncPending(w);
    *ps = PAINTSTRUCT{};
    ps->fRestore = caretHidden;
    ps->rcPaint = update.Box();
    ps->hdc = OpenPaintDC(w, update);
    if (erase) ps->fErase = Send(w, WM_ERASEBKGND, reinterpret_cast<WPARAM>(ps->hdc), 0) == 0;
    return ps->hdc;
}

bool EndPaint(HWND hwnd, const PAINTSTRUCT* ps) {
    if (!ps) return false;
    const bool closed = ClosePaintDC(ps->hdc);
    CaretPaintEnd(hwnd, ps->fRestore);
    return closed;
}

} // namespace wm
