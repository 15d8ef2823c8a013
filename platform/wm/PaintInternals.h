// Private to the painting part of the window layer (Paint.cpp, Dcs.cpp, NonClient.cpp, Scroll.cpp) and
// DefWindowProc: invalidation with RedrawWindow's flags on window records, visible regions, BeginPaint's DCs, and the
// default non-client painting and erasing.
#pragma once

#include "platform/gdi/Region.h"
#include "platform/wm/Paint.h"
#include "platform/wm/WindowRecord.h"

namespace wm::detail {

// The window and all its ancestors are visible, up to the desktop.
bool Shown(const Window* w);
// The client area at (0, 0).
inline TRect ClientArea(const Window* w) {
    return {0, 0, w->client.Width(), w->client.Height()};
}
// Where the client area's top-left corner lies in the top-level window's surface.
TPoint ClientInSurface(const Window* w);

// Keeps the window's place among those that wait for painting in step after its update region changed directly.
void SyncPaintPending(Window* w);
// RedrawWindow's invalidation and validation (RDW_INVALIDATE / RDW_VALIDATE, RDW_ERASE / RDW_NOERASE, RDW_FRAME /
// RDW_NOFRAME, RDW_ALLCHILDREN / RDW_NOCHILDREN) of a region in the window's client coordinates.
void Redraw(Window* w, const gdi::Region& area, UINT flags);
// The same for a region in the window's own coordinates (frame included): the client part and, where the area meets
// the frame, the frame.
void RedrawWindowArea(Window* w, const gdi::Region& area, UINT flags);

// The part of a window that can be seen, in its top-level window's surface coordinates: the window rectangle (Client:
// the client rectangle) within its window region and its ancestors' client areas and regions, less the siblings
// above it when it (or an ancestor, for that ancestor's siblings) clips siblings, and less its children when it clips
// them. Flags DCX_CLIPCHILDREN / DCX_CLIPSIBLINGS add clipping for the window itself. Empty for a hidden window.
gdi::Region VisibleRegion(const Window* w, bool client, DWORD flags);
// The DCX_CLIPCHILDREN / DCX_CLIPSIBLINGS flags the window's styles ask for.
DWORD StyleClipFlags(const Window* w);

// BeginPaint's DC: a client DC clipped to Update (client coordinates) besides the visible region; and its release.
gdi::DC* OpenPaintDC(Window* w, const gdi::Region& update);
bool ClosePaintDC(gdi::DC* dc);

// DefWindowProc's WM_NCPAINT (the classic frame, caption, menu bar background, client edge and scroll-bar room),
// WM_NCACTIVATE (the caption in the new colours, at once) and WM_ERASEBKGND (the class brush over the DC's clip box;
// 0 without one). MenuBar false leaves the menu bar alone: its items are its owner's, drawn after WM_NCPAINT only.
void DefNcPaint(HWND hwnd, bool menuBar);
LRESULT DefNcActivate(HWND hwnd, bool active);
LRESULT DefEraseBackground(HWND hwnd, gdi::DC* dc);

} // namespace wm::detail
