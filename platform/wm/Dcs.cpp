// Device contexts of windows and of the screen: visible regions, GetDC / GetDCEx / GetWindowDC / ReleaseDC and
// BeginPaint's DCs, window regions, and presenting what was drawn.
//
// Every DC that is out is kept in one list with what it was asked for (window, whole window or client area, clip
// flags, extra clip regions). Whenever windows move, show, hide, change parent or go away, and whenever a top-level
// window gets a new surface, each DC is put again on its window's current surface, place and visible region; a DC
// whose window went away draws nowhere. So no DC is ever left on a freed surface, whatever the caller still holds.
//
// The screen DC draws into a surface of the screen's size that shows the top-level windows (composed again when a
// screen DC is taken and something was drawn or moved since); what is drawn into it is shown nowhere.
#include "platform/gdi/Dc.h"
#include "platform/wm/PaintInternals.h"
#include "platform/wm/Window.h"

#include <algorithm>
#include <cstring>
#include <optional>

namespace wm {

using namespace detail;

namespace {

struct Dcs_OpenDC {
    HWND hwnd = nullptr; // null: the screen
    DWORD flags = 0;
    bool paint = false;    // BeginPaint's, released by EndPaint
    bool detached = false; // its window went away
    std::unique_ptr<gdi::DC> dc;
    // Further clipping in the DC's device coordinates, applied in order: a region and whether it is cut out.
    std::vector<std::pair<gdi::Region, bool>> clips;
};

struct Dcs_DcState {
    std::vector<Dcs_OpenDC> open;
    std::unique_ptr<gdi::Bitmap> screen;
    bool screenStale = true;
};

Dcs_DcState& Dcs_State() {
    static Dcs_DcState state;
    return state;
}

Dcs_OpenDC* Dcs_FindOpen(HDC dc) {
    for (Dcs_OpenDC& o : Dcs_State().open)
        if (o.dc.get() == dc) return &o;
    return nullptr;
}

// A window's shape (its rectangle within its window region) with its window rectangle at Origin.
gdi::Region Dcs_ShapeAt(const Window* w, TPoint origin) {
    gdi::Region shape(gdi::Bounds(origin.X, origin.Y, w->rect.Width(), w->rect.Height()));
    if (w->shape) {
        gdi::Region r = *w->shape, cut;
        r.Offset(origin.X, origin.Y);
        cut.Combine(shape, r, gdi::RGN_AND);
        return cut;
    }
    return shape;
}

// Cuts Windows (children or siblings of one parent, whose client area lies at ParentClient) out of Vis.
void Dcs_CutOut(gdi::Region& vis, const std::vector<const Window*>& windows, TPoint parentClient) {
    if (windows.empty() || vis.IsEmpty()) return;
    const TRect box = vis.Box();
    std::vector<TRect> rects;
    std::vector<const Window*> shaped;
    for (const Window* s : windows) {
        TRect r = s->rect, meet;
        gdi::OffsetRect(r, parentClient.X, parentClient.Y);
        if (!gdi::IntersectRect(meet, r, box)) continue;
        if (s->shape)
            shaped.push_back(s);
        else
            rects.push_back(r);
    }
    gdi::Region cut = gdi::Region::FromRects(rects);
    for (const Window* s : shaped) {
        gdi::Region sum;
        sum.Combine(cut, Dcs_ShapeAt(s, {parentClient.X + s->rect.Left, parentClient.Y + s->rect.Top}), gdi::RGN_OR);
        cut = std::move(sum);
    }
    if (cut.IsEmpty()) return;
    gdi::Region rest;
    rest.Combine(vis, cut, gdi::RGN_DIFF);
    vis = std::move(rest);
}

void Dcs_Intersect(gdi::Region& vis, const gdi::Region& with) {
    gdi::Region both;
    both.Combine(vis, with, gdi::RGN_AND);
    vis = std::move(both);
}

// Puts the DC on its window's current surface, place and visible region.
void Dcs_Retarget(Dcs_OpenDC& o) {
    Dcs_DcState& d = Dcs_State();
    if (!o.hwnd && !o.detached) {
        o.dc->SetSurface(d.screen.get());
        o.dc->SetOrigin({0, 0});
        o.dc->SetVisibleRegion(std::nullopt);
        return;
    }
    Window* w = o.detached ? nullptr : Lookup(o.hwnd);
    Window* top = w ? TopLevelOf(w) : nullptr;
    if (!top || !top->surface) {
        o.dc->SetSurface(nullptr);
        return;
    }
    const bool whole = o.flags & DCX_WINDOW;
    const TPoint origin = whole ? WindowOrigin(w) : ClientInSurface(w);
    gdi::Region vis = VisibleRegion(w, !whole, o.flags);
    vis.Offset(-origin.X, -origin.Y);
    for (const auto& [clip, exclude] : o.clips) {
        gdi::Region r;
        r.Combine(vis, clip, exclude ? gdi::RGN_DIFF : gdi::RGN_AND);
        vis = std::move(r);
    }
    o.dc->SetSurface(top->surface.get());
    o.dc->SetOrigin(origin);
    o.dc->SetVisibleRegion(std::move(vis));
}

// The screen: the desktop colour with the visible top-level windows over it, bottom first.
void Dcs_ComposeScreen() {
    Dcs_DcState& d = Dcs_State();
    const TRect screen = B().ScreenRect();
    bool damaged = false;
    for (const Window* top : L().desktop->children)
        if (top->surface && top->surface->Damage() && !top->surface->Damage()->IsEmpty()) damaged = true;
    if (d.screen && d.screen->Width() == screen.Width() && d.screen->Height() == screen.Height() && !d.screenStale &&
        !damaged)
        return;
    if (!d.screen || d.screen->Width() != screen.Width() || d.screen->Height() != screen.Height()) {
        auto old = std::move(d.screen);
        d.screen = std::make_unique<gdi::Bitmap>(screen.Width(), screen.Height(), 32);
        for (Dcs_OpenDC& o : d.open) // screen DCs still out move to the new screen before the old one goes
            if (!o.hwnd && !o.detached) Dcs_Retarget(o);
    }
    d.screen->Fill(gdi::GetSysColor(gdi::COLOR_BACKGROUND));
    const auto& tops = L().desktop->children;
    for (auto it = tops.rbegin(); it != tops.rend(); ++it) {
        const Window* top = *it;
        if (!top->Visible() || !top->surface) continue;
        TRect r = gdi::Bounds(top->rect.Left - screen.Left, top->rect.Top - screen.Top, top->surface->Width(),
                              top->surface->Height()),
              on;
        if (!gdi::IntersectRect(on, r, d.screen->BoundsRect())) continue;
        for (int y = on.Top; y < on.Bottom; ++y)
            std::memcpy(d.screen->ScanLine(y) + 4 * on.Left, top->surface->ScanLine(y - r.Top) + 4 * (on.Left - r.Left),
                        4 * static_cast<size_t>(on.Width()));
    }
    d.screenStale = false;
}

HDC Dcs_Open(HWND hwnd, DWORD flags, std::vector<std::pair<gdi::Region, bool>> clips, bool paint) {
    Dcs_OpenDC o;
    o.hwnd = hwnd;
    o.flags = flags;
    o.paint = paint;
    o.clips = std::move(clips);
    o.dc = gdi::DC::ForWindow(nullptr, {}, gdi::Region());
    o.dc->SetSurface(nullptr);
    if (!hwnd) Dcs_ComposeScreen();
    Dcs_Retarget(o);
    HDC dc = o.dc.get();
    Dcs_State().open.push_back(std::move(o));
    return dc;
}

bool Dcs_Close(HDC dc, bool paint) {
    auto& open = Dcs_State().open;
    auto it = std::find_if(open.begin(), open.end(),
                           [&](const Dcs_OpenDC& o) { return o.dc.get() == dc && o.paint == paint; });
    if (it == open.end()) return false;
    open.erase(it);
    return true;
}

} // namespace

namespace detail {

TPoint WindowOrigin(const Window* w) {
    if (!w || IsRoot(w) || IsTopLevel(w) || !w->parent) return {0, 0};
    const TPoint p = ClientInSurface(w->parent);
    return {p.X + w->rect.Left, p.Y + w->rect.Top};
}

TPoint ClientInSurface(const Window* w) {
    const TPoint o = WindowOrigin(w);
    return {o.X + w->client.Left, o.Y + w->client.Top};
}

DWORD StyleClipFlags(const Window* w) {
    return ((w->style & WS_CLIPCHILDREN) ? DCX_CLIPCHILDREN : 0) |
           ((w->style & WS_CLIPSIBLINGS) ? DCX_CLIPSIBLINGS : 0);
}

bool ShapeContains(const Window* w, TPoint p) {
    if (!gdi::PtInRect(w->rect, p)) return false;
    return !w->shape || w->shape->Contains(p.X - w->rect.Left, p.Y - w->rect.Top);
}

gdi::Region VisibleRegion(const Window* w, bool client, DWORD flags) {
    const Window* top = TopLevelOf(const_cast<Window*>(w));
    if (!top || !top->surface || !Shown(w)) return {};
    const TPoint origin = WindowOrigin(w);
    gdi::Region vis = Dcs_ShapeAt(w, origin);
    if (client) {
        const TPoint c = ClientInSurface(w);
        Dcs_Intersect(vis, gdi::Region(gdi::Bounds(c.X, c.Y, w->client.Width(), w->client.Height())));
    }
    if (flags & DCX_CLIPCHILDREN) {
        std::vector<const Window*> children;
        for (const Window* c : w->children)
            if (c->Visible()) children.push_back(c);
        Dcs_CutOut(vis, children, ClientInSurface(w));
    }
    // Up to the top-level window: each parent's client area and region, and the siblings above where they clip.
    bool clipSiblings = flags & DCX_CLIPSIBLINGS;
    for (const Window* c = w; c != top; c = c->parent) {
        const Window* p = c->parent;
        const TPoint pc = ClientInSurface(p);
        if (clipSiblings) {
            std::vector<const Window*> above;
            for (const Window* s : p->children) {
                if (s == c) break;
                if (s->Visible()) above.push_back(s);
            }
            Dcs_CutOut(vis, above, pc);
        }
        Dcs_Intersect(vis, gdi::Region(gdi::Bounds(pc.X, pc.Y, p->client.Width(), p->client.Height())));
        if (p->shape) Dcs_Intersect(vis, Dcs_ShapeAt(p, WindowOrigin(p)));
        clipSiblings = (p->style & WS_CLIPSIBLINGS) != 0;
    }
    Dcs_Intersect(vis, gdi::Region(top->surface->BoundsRect()));
    return vis;
}

gdi::DC* OpenPaintDC(Window* w, const gdi::Region& update) {
    std::vector<std::pair<gdi::Region, bool>> clips;
    clips.emplace_back(update, false);
    return Dcs_Open(w->handle, StyleClipFlags(w), std::move(clips), true);
}

bool ClosePaintDC(gdi::DC* dc) {
    return Dcs_Close(dc, true);
}

void RefreshDCs() {
    Dcs_State().screenStale = true;
    for (Dcs_OpenDC& o : Dcs_State().open)
        if (o.hwnd) Dcs_Retarget(o);
}

void SurfaceReplaced(Window* top) {
    top->surface->TrackDamage();
    top->surface->Damage()->Add(top->surface->BoundsRect());
    RefreshDCs();
}

void SurfaceDropped(Window* w) {
    std::unique_ptr<gdi::Bitmap> old = std::move(w->surface);
    RefreshDCs(); // the DCs go to the window's new top-level surface, or nowhere, before the old one is freed
}

void WindowGoing(Window* w) {
    ForgetPaint(w);
    for (Dcs_OpenDC& o : Dcs_State().open) {
        if (o.hwnd != w->handle) continue;
        o.detached = true;
        o.dc->SetSurface(nullptr);
    }
    Dcs_State().screenStale = true;
}

void ForgetDCs() {
    Dcs_State().open.clear();
    Dcs_State().screen.reset();
    Dcs_State().screenStale = true;
}

void PresentDamage() {
    if (!L().backend) return;
    std::vector<HWND> tops; // a backend may call back into the layer while it presents
    for (const Window* top : L().desktop->children) tops.push_back(top->handle);
    for (HWND h : tops) {
        Window* top = Lookup(h);
        if (!top || !top->native || !top->surface || !top->Visible() || !IsTopLevel(top)) continue;
        gdi::DamageRecord* damage = top->surface->Damage();
        if (!damage || damage->IsEmpty()) continue;
        Dcs_State().screenStale = true;
        top->native->Present(damage->Take());
    }
}

} // namespace detail

// ---- DCs -----------------------------------------------------------------------------------------------------------

HDC GetDCEx(HWND hwnd, HRGN clip, DWORD flags) {
    Window* w = nullptr;
    if (hwnd && !(w = Lookup(hwnd))) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    B();
    if (w == L().desktop) hwnd = nullptr, w = nullptr; // the desktop window's DC is the screen's
    std::vector<std::pair<gdi::Region, bool>> clips;
    if (w) {
        const bool whole = flags & DCX_WINDOW;
        if (clip && (flags & (DCX_INTERSECTRGN | DCX_EXCLUDERGN))) {
            // Given in screen coordinates.
            TRect r;
            GetWindowRect(hwnd, &r);
            TPoint device = whole ? r.TopLeft() : ClientOrigin(w);
            gdi::Region c = *clip;
            c.Offset(-device.X, -device.Y);
            clips.emplace_back(std::move(c), (flags & DCX_EXCLUDERGN) != 0);
        }
        if (flags & (DCX_INTERSECTUPDATE | DCX_EXCLUDEUPDATE)) {
            gdi::Region u = w->update;
            if (whole) u.Offset(w->client.Left, w->client.Top);
            clips.emplace_back(std::move(u), (flags & DCX_EXCLUDEUPDATE) != 0);
        }
    }
    return Dcs_Open(hwnd, flags, std::move(clips), false);
}

HDC GetDC(HWND hwnd) {
    Window* w = hwnd ? Lookup(hwnd) : nullptr;
    return GetDCEx(hwnd, nullptr, DCX_CACHE | (w ? StyleClipFlags(w) : 0));
}

HDC GetWindowDC(HWND hwnd) {
    Window* w = hwnd ? Lookup(hwnd) : nullptr;
    return GetDCEx(hwnd, nullptr, DCX_WINDOW | DCX_CACHE | (w ? StyleClipFlags(w) : 0));
}

int ReleaseDC(HWND, HDC dc) {
    return Dcs_Close(dc, false) ? 1 : 0;
}

HWND WindowFromDC(HDC dc) {
    const Dcs_OpenDC* o = Dcs_FindOpen(dc);
    return o && !o->detached ? o->hwnd : nullptr;
}

// ---- window regions ----------------------------------------------------------------------------------------------

int SetWindowRgn(HWND hwnd, HRGN rgn, bool redraw) {
    Window* w = Lookup(hwnd);
    if (!w || IsRoot(w)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    if (rgn != w->shape.get()) w->shape.reset(rgn);
    RefreshDCs();
    // A top-level window's shape is the desktop's business too.
    if (IsTopLevel(w)) SyncNative(w);
    if (redraw && Shown(w)) {
        RedrawWindowArea(w, gdi::Region(TRect{0, 0, w->rect.Width(), w->rect.Height()}),
                         RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
        if (!IsTopLevel(w)) Redraw(w->parent, gdi::Region(w->rect), RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
    }
    return 1;
}

int GetWindowRgn(HWND hwnd, HRGN rgn) {
    Window* w = Lookup(hwnd);
    if (!w || !rgn || !w->shape) return gdi::RGN_ERROR;
    *rgn = *w->shape;
    return rgn->Complexity();
}

} // namespace wm
