// TEMPORARY stand-ins (WmPending.h).
#include "platform/vcl/WmPending.h"

#include "platform/wm/Queue.h"
#include "platform/wm/Window.h"
#include "platform/wm/WindowRecord.h"

namespace wm {

using namespace detail;

namespace {

// Hands out device contexts that draw into a top-level window's surface, clipped to the visible
// part of one window's client area, and runs the paint cycle on them. GetDC takes origin and clip
// from VisibleClient, BeginPaint builds on GetDC, and EndPaint ends in ReleaseDC. The caller owns
// a context from GetDC until ReleaseDC deletes it.
gdi::Region VisibleClient(Window* w, TPoint& origin) {
    origin = ClientOrigin(w);
    Window* top = TopLevelOf(w);
    TPoint topOrigin = top ? TPoint{top->rect.Left, top->rect.Top} : TPoint{};
    origin.X -= topOrigin.X;
    origin.Y -= topOrigin.Y;
    TRect visible{0, 0, w->client.Width(), w->client.Height()};
    for (Window* p = w->parent; p && !IsRoot(p); p = p->parent) {
        TPoint o = ClientOrigin(p);
        TPoint mine = ClientOrigin(w);
        // The ancestor's client area in w's client coordinates: with the ancestor at (100, 100)
        // sized 200 by 100 and w at (150, 120), pr is (-50, -20, 150, 80).
        TRect pr{o.X - mine.X, o.Y - mine.Y, o.X - mine.X + p->client.Width(), o.Y - mine.Y + p->client.Height()};
        TRect r;
        if (!gdi::IntersectRect(r, visible, pr)) r = {};
        visible = r;
    }
    gdi::Region region(visible);
    // Children (WS_CLIPCHILDREN) and siblings above (WS_CLIPSIBLINGS) are left out.
    auto cut = [&](Window* other) {
        if (!other->Visible()) return;
        TPoint o = other->parent ? ClientOrigin(other->parent) : TPoint{};
        TPoint mine = ClientOrigin(w);
        TRect r = other->rect;
        gdi::OffsetRect(r, o.X - mine.X, o.Y - mine.Y);
        region.Combine(region, gdi::Region(r), gdi::RGN_DIFF);
    };
    if (w->style & WS_CLIPCHILDREN)
        for (Window* c : w->children) cut(c);
    if ((w->style & WS_CLIPSIBLINGS) && w->parent && !IsRoot(w->parent))
        for (Window* sibling : w->parent->children) {
            // Siblings listed before w lie above it, so the cutting stops at w itself.
            if (sibling == w) break;
            cut(sibling);
        }
    return region;
}

} // namespace

gdi::HDC GetDC(HWND hwnd) {
    Window* w = Lookup(hwnd);
    if (!w) return nullptr;
    Window* top = TopLevelOf(w);
    if (!top || !top->surface) return nullptr;
    TPoint origin;
    gdi::Region visible = VisibleClient(w, origin);
    return gdi::DC::ForWindow(top->surface.get(), origin, visible).release();
}

int ReleaseDC(HWND, gdi::HDC dc) {
    delete dc;
    return 1;
}

gdi::HDC BeginPaint(HWND hwnd, PAINTSTRUCT* ps) {
    gdi::HDC dc = GetDC(hwnd);
    ValidateRect(hwnd, nullptr);
    if (ps) {
        ps->hdc = dc;
        ps->rcPaint = {};
        GetClientRect(hwnd, &ps->rcPaint);
        // Stays true when the window answered WM_ERASEBKGND with 0, leaving the background to the
        // painter; without a context nothing is sent.
        ps->fErase = dc && SendMessage(hwnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0) == 0;
    }
    return dc;
}

bool EndPaint(HWND hwnd, const PAINTSTRUCT* ps) {
    if (ps) ReleaseDC(hwnd, ps->hdc);
    return true;
}

bool UpdateWindow(HWND hwnd) {
    MSG msg;
    while (PeekMessage(&msg, hwnd, WM_PAINT, WM_PAINT, PM_REMOVE)) DispatchMessage(&msg);
    return true;
}

} // namespace wm
