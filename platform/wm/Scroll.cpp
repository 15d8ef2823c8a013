// Scrolling a window: ScrollWindowEx and ScrollWindow move the visible pixels of the client area within the
// top-level surface (gdi::ScrollDC), move the child windows along when asked, carry the part of the update region
// that lies in the scrolled area with the pixels, and leave exactly what was uncovered to be painted (and, where a
// parent that does not clip its children scrolled a child's pixels without the child, where those landed).
#include "platform/gdi/Dc.h"
#include "platform/wm/InputRecord.h"
#include "platform/wm/PaintInternals.h"
#include "platform/wm/Window.h"

namespace wm {

using namespace detail;

namespace {

gdi::Region Scroll_And(const gdi::Region& a, const gdi::Region& b) {
    gdi::Region r;
    r.Combine(a, b, gdi::RGN_AND);
    return r;
}

gdi::Region Scroll_Minus(const gdi::Region& a, const gdi::Region& b) {
    gdi::Region r;
    r.Combine(a, b, gdi::RGN_DIFF);
    return r;
}

} // namespace

int ScrollWindowEx(HWND hwnd, int dx, int dy, const TRect* scroll, const TRect* clip, HRGN update, TRect* updateRect,
                   UINT flags) {
    Window* w = Lookup(hwnd);
    if (!w || IsRoot(w)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return gdi::RGN_ERROR;
    }
    const TRect client = ClientArea(w);
    TRect area = client, limit = client;
    if (scroll) gdi::IntersectRect(area, *scroll, client);
    if (clip) gdi::IntersectRect(limit, *clip, client);
    const bool children = flags & SW_SCROLLCHILDREN;

    // The pixels (the caret is off meanwhile, so that its inverted pixels do not travel): children's pixels move
    // along when the children do, otherwise they stay where they are.
    const bool caretHidden = CaretPaintBegin(hwnd);
    gdi::Region uncovered;
    DWORD dcFlags = DCX_CACHE | (StyleClipFlags(w) & DCX_CLIPSIBLINGS);
    if (!children && (w->style & WS_CLIPCHILDREN)) dcFlags |= DCX_CLIPCHILDREN;
    if (HDC dc = GetDCEx(hwnd, nullptr, dcFlags)) {
        gdi::ScrollDC(dc, dx, dy, &area, &limit, &uncovered, nullptr);
        ReleaseDC(hwnd, dc);
    }
    CaretPaintEnd(hwnd, caretHidden);
    if (!(w = Lookup(hwnd))) return gdi::RGN_ERROR;

    // What waited for painting in the scrolled area moves with its pixels: where moved pixels land, the old state
    // is replaced by theirs.
    gdi::Region landed(area);
    landed.Offset(dx, dy);
    landed = Scroll_And(landed, gdi::Region(limit));
    if (!w->update.IsEmpty()) {
        gdi::Region carried = Scroll_And(w->update, gdi::Region(area));
        carried.Offset(dx, dy);
        gdi::Region sum;
        sum.Combine(Scroll_Minus(w->update, landed), Scroll_And(carried, landed), gdi::RGN_OR);
        w->update = std::move(sum);
        SyncPaintPending(w);
    }

    // The children: moved along (their pixels came with the scroll), or, when they stay, painted again where the
    // parent's moved pixels may have landed on them.
    std::vector<HWND> kids;
    for (const Window* c : w->children) kids.push_back(c->handle);
    for (HWND k : kids) {
        Window* c = Lookup(k);
        if (!c || c->parent != w) continue;
        TRect meet;
        if (children) {
            if (scroll && !gdi::IntersectRect(meet, c->rect, *scroll)) continue;
            SetWindowPos(k, nullptr, c->rect.Left + dx, c->rect.Top + dy, 0, 0,
                         SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
        } else if (!(w->style & WS_CLIPCHILDREN) && c->Visible()) {
            // The child's pixels moved without it: it paints again where the parent's pixels landed on it, and the
            // parent where the child's pixels landed on the parent.
            if (gdi::IntersectRect(meet, c->rect, landed.Box()))
                RedrawWindowArea(c, gdi::Region(TRect{0, 0, c->rect.Width(), c->rect.Height()}),
                                 RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
            gdi::Region carried = Scroll_And(gdi::Region(c->rect), gdi::Region(area));
            carried.Offset(dx, dy);
            gdi::Region sum;
            sum.Combine(uncovered, Scroll_And(carried, landed), gdi::RGN_OR);
            uncovered = std::move(sum);
        }
    }
    if (!(w = Lookup(hwnd))) return gdi::RGN_ERROR;

    if (flags & SW_INVALIDATE)
        Redraw(w, uncovered, RDW_INVALIDATE | ((flags & SW_ERASE) ? RDW_ERASE : 0) | (children ? RDW_ALLCHILDREN : 0));
    if (update) *update = uncovered;
    if (updateRect) *updateRect = uncovered.Box();
    return uncovered.Complexity();
}

bool ScrollWindow(HWND hwnd, int dx, int dy, const TRect* scroll, const TRect* clip) {
    const UINT flags = SW_INVALIDATE | SW_ERASE | (scroll ? 0 : SW_SCROLLCHILDREN);
    return ScrollWindowEx(hwnd, dx, dy, scroll, clip, nullptr, nullptr, flags) != gdi::RGN_ERROR;
}

} // namespace wm
