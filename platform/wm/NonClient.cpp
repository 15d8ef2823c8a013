// The default non-client area in the classic look: where its parts lie (LayoutNonClient, shared with hit testing
// and the scroll bars), and DefWindowProc's WM_NCPAINT and WM_NCACTIVATE. The client rectangle that WM_NCCALCSIZE
// leaves (DefaultClientRect, FrameInsets) is computed in Position.cpp from the same metrics.
//
// From the outside in: the frame (a raised window edge, or a static edge, or a plain border line; a sizing frame adds
// a ring in the border colour; a dialog frame a ring in the face colour), the caption bar with its buttons and the
// face-coloured line below it, the menu bar of a window with a menu (its background only: the items are drawn by the
// menu's owner after WM_NCPAINT), the sunken client edge (WS_EX_CLIENTEDGE), then the scroll bars beside and below the
// client area (drawn by the scroll-bar code). Top-level windows of a real desktop get the desktop's frame instead,
// around the same client area; the headless backend shows this one, so it is what tests see.
#include "platform/gdi/Draw.h"
#include "platform/wm/InputRecord.h"
#include "platform/wm/PaintInternals.h"
#include "platform/wm/Window.h"

#include <algorithm>

namespace wm {

using namespace detail;

namespace {

using gdi::COLORREF;
using gdi::GetSysColor;
using gdi::GetSystemMetrics;

bool NonClient_HasCaption(const Window* w) {
    return (w->style & WS_CAPTION) == WS_CAPTION;
}
bool NonClient_IsToolWindow(const Window* w) {
    return (w->exStyle & WS_EX_TOOLWINDOW) != 0;
}

TRect NonClient_Deflated(TRect r, int dx, int dy) {
    gdi::InflateRect(r, -dx, -dy);
    return r;
}

void NonClient_FillColor(HDC dc, const TRect& r, COLORREF color) {
    if (gdi::IsRectEmpty(r)) return;
    gdi::HBRUSH brush = gdi::CreateSolidBrush(color);
    gdi::FillRect(dc, r, brush);
    gdi::DeleteObject(brush);
}

// A ring of Width pixels just inside R, in one colour; returns what is left inside.
TRect NonClient_Ring(HDC dc, const TRect& r, int width, COLORREF color) {
    if (width <= 0) return r;
    NonClient_FillColor(dc, {r.Left, r.Top, r.Right, r.Top + width}, color);
    NonClient_FillColor(dc, {r.Left, r.Bottom - width, r.Right, r.Bottom}, color);
    NonClient_FillColor(dc, {r.Left, r.Top + width, r.Left + width, r.Bottom - width}, color);
    NonClient_FillColor(dc, {r.Right - width, r.Top + width, r.Right, r.Bottom - width}, color);
    return NonClient_Deflated(r, width, width);
}

// The caption bar's background: a horizontal blend from the caption colour to its gradient colour.
void NonClient_CaptionBackground(HDC dc, const TRect& r, bool active) {
    const COLORREF from = GetSysColor(active ? gdi::COLOR_ACTIVECAPTION : gdi::COLOR_INACTIVECAPTION);
    const COLORREF to = GetSysColor(active ? gdi::COLOR_GRADIENTACTIVECAPTION : gdi::COLOR_GRADIENTINACTIVECAPTION);
    const int w = r.Width();
    auto at = [&](int i) {
        if (w <= 1 || from == to) return from;
        auto mix = [&](int a, int b) { return a + (b - a) * i / (w - 1); };
        return gdi::RGB(mix(gdi::GetRValue(from), gdi::GetRValue(to)), mix(gdi::GetGValue(from), gdi::GetGValue(to)),
                        mix(gdi::GetBValue(from), gdi::GetBValue(to)));
    };
    // One fill per run of equal colour.
    for (int i = 0; i < w;) {
        const COLORREF c = at(i);
        int j = i + 1;
        while (j < w && at(j) == c) ++j;
        NonClient_FillColor(dc, {r.Left + i, r.Top, r.Left + j, r.Bottom}, c);
        i = j;
    }
}

void NonClient_CaptionText(HDC dc, const Window* w, const TRect& r, bool active) {
    if (w->text.empty() || gdi::IsRectEmpty(r)) return;
    gdi::LOGFONT lf;
    lf.lfHeight = NonClient_IsToolWindow(w) ? -10 : -11;
    lf.lfWeight = gdi::FW_BOLD;
    lf.lfFaceName = "MS Sans Serif";
    gdi::HFONT font = gdi::CreateFontIndirect(lf);
    gdi::HGDIOBJ old = gdi::SelectObject(dc, font);
    gdi::SetBkMode(dc, gdi::TRANSPARENT);
    gdi::SetTextColor(dc, GetSysColor(active ? gdi::COLOR_CAPTIONTEXT : gdi::COLOR_INACTIVECAPTIONTEXT));
    TRect text = r;
    gdi::DrawText(dc, w->text, &text, gdi::DT_SINGLELINE | gdi::DT_VCENTER | gdi::DT_END_ELLIPSIS | gdi::DT_NOPREFIX);
    gdi::SelectObject(dc, old);
    gdi::DeleteObject(font);
}

void NonClient_CaptionButton(HDC dc, TRect r, UINT kind, bool enabled) {
    if (gdi::IsRectEmpty(r)) return;
    gdi::DrawFrameControl(dc, &r, gdi::DFC_CAPTION, kind | (enabled ? 0u : static_cast<UINT>(gdi::DFCS_INACTIVE)));
}

void NonClient_PaintNonClient(const Window* w, HDC dc, bool menuBar) {
    const NonClientLayout l = LayoutNonClient(w);
    const DWORD style = w->style, ex = w->exStyle;
    const bool active = w->ncActive;

    // The frame, outside in.
    const bool staticEdge = (ex & WS_EX_STATICEDGE) && !(ex & WS_EX_DLGMODALFRAME);
    const bool raised = !staticEdge && ((ex & WS_EX_DLGMODALFRAME) || (style & (WS_THICKFRAME | WS_DLGFRAME)));
    const bool line = (style & (WS_BORDER | WS_DLGFRAME)) || (ex & WS_EX_DLGMODALFRAME);
    const int sizing =
        (style & WS_THICKFRAME) ? GetSystemMetrics(gdi::SM_CXFRAME) - GetSystemMetrics(gdi::SM_CXDLGFRAME) : 0;
    const COLORREF border = GetSysColor(active ? gdi::COLOR_ACTIVEBORDER : gdi::COLOR_INACTIVEBORDER);
    TRect r{0, 0, w->rect.Width(), w->rect.Height()};
    if (raised) {
        gdi::DrawEdge(dc, &r, gdi::EDGE_RAISED, gdi::BF_RECT | gdi::BF_ADJUST);
        r = NonClient_Ring(dc, r, sizing, border);
        if (line) r = NonClient_Ring(dc, r, 1, GetSysColor(gdi::COLOR_3DFACE));
    } else {
        if (line) r = NonClient_Ring(dc, r, 1, GetSysColor(gdi::COLOR_WINDOWFRAME));
        r = NonClient_Ring(dc, r, sizing, border);
        if (staticEdge) gdi::DrawEdge(dc, &r, gdi::BDR_SUNKENOUTER, gdi::BF_RECT | gdi::BF_ADJUST);
    }

    if (NonClient_HasCaption(w) && !gdi::IsRectEmpty(l.caption)) {
        NonClient_CaptionBackground(dc, l.caption, active);
        NonClient_FillColor(dc, {l.caption.Left, l.caption.Bottom, l.caption.Right, l.caption.Bottom + 1},
                            GetSysColor(gdi::COLOR_3DFACE));
        int textRight = l.caption.Right - 2;
        for (const TRect& b : {l.closeButton, l.maxButton, l.minButton, l.helpButton})
            if (!gdi::IsRectEmpty(b)) textRight = std::min(textRight, b.Left - 2);
        NonClient_CaptionText(dc, w, {l.caption.Left + 2, l.caption.Top, textRight, l.caption.Bottom}, active);
        const bool noClose = (w->cls->style & CS_NOCLOSE) != 0;
        NonClient_CaptionButton(dc, l.closeButton, gdi::DFCS_CAPTIONCLOSE, !noClose);
        NonClient_CaptionButton(dc, l.maxButton,
                                (style & WS_MAXIMIZE) ? gdi::DFCS_CAPTIONRESTORE : gdi::DFCS_CAPTIONMAX,
                                (style & WS_MAXIMIZEBOX) != 0);
        NonClient_CaptionButton(dc, l.minButton,
                                (style & WS_MINIMIZE) ? gdi::DFCS_CAPTIONRESTORE : gdi::DFCS_CAPTIONMIN,
                                (style & WS_MINIMIZEBOX) != 0);
        NonClient_CaptionButton(dc, l.helpButton, gdi::DFCS_CAPTIONHELP, true);
    }

    if (menuBar) NonClient_FillColor(dc, l.menuBar, GetSysColor(gdi::COLOR_MENU));
    if (!gdi::IsRectEmpty(l.clientEdge)) {
        TRect e = l.clientEdge;
        gdi::DrawEdge(dc, &e, gdi::EDGE_SUNKEN, gdi::BF_RECT);
    }
    DrawScrollBars(w->handle, dc);
}

} // namespace

namespace detail {

NonClientLayout LayoutNonClient(const Window* w) {
    NonClientLayout l;
    const DWORD style = w->style, ex = w->exStyle;
    const int frame = FrameInsets(style, ex & ~WS_EX_CLIENTEDGE, false).left; // the same on every side
    const TRect whole{0, 0, w->rect.Width(), w->rect.Height()};
    l.border = NonClient_Deflated(whole, frame, frame);
    TRect inside = l.border;

    if (NonClient_HasCaption(w)) {
        const bool tool = NonClient_IsToolWindow(w);
        const int height = GetSystemMetrics(tool ? gdi::SM_CYSMCAPTION : gdi::SM_CYCAPTION);
        l.caption = {inside.Left, inside.Top, inside.Right, inside.Top + height - 1};
        inside.Top += height;
        if (style & WS_SYSMENU) {
            const int bw = GetSystemMetrics(tool ? gdi::SM_CXSMSIZE : gdi::SM_CXSIZE) - 2;
            const int bh = GetSystemMetrics(tool ? gdi::SM_CYSMSIZE : gdi::SM_CYSIZE) - 4;
            const int top = l.caption.Top + (l.caption.Height() - bh) / 2;
            int x = l.caption.Right - 2 - bw;
            l.closeButton = gdi::Bounds(x, top, bw, bh);
            if (!tool && (style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX))) {
                x -= 2 + bw;
                l.maxButton = gdi::Bounds(x, top, bw, bh);
                l.minButton = gdi::Bounds(x - bw, top, bw, bh);
            } else if (!tool && (ex & WS_EX_CONTEXTHELP)) {
                l.helpButton = gdi::Bounds(x - 2 - bw, top, bw, bh);
            }
        }
    }
    if (HasMenuBar(w) && !(style & WS_MINIMIZE)) {
        const int height = std::min(MenuBarHeight(w, w->rect), std::max(0, inside.Height()));
        l.menuBar = {inside.Left, inside.Top, inside.Right, inside.Top + height};
        inside.Top += height;
    }
    if (ex & WS_EX_CLIENTEDGE) {
        l.clientEdge = inside;
        inside = NonClient_Deflated(inside, GetSystemMetrics(gdi::SM_CXEDGE), GetSystemMetrics(gdi::SM_CYEDGE));
    }
    // The scroll bars lie beside and below the client area, wherever WM_NCCALCSIZE put it.
    l.vScroll = ScrollBarRect(w, SB_VERT);
    l.hScroll = ScrollBarRect(w, SB_HORZ);
    l.sizeBox = ScrollCornerRect(w);
    return l;
}

void DefNcPaint(HWND hwnd, bool menuBar) {
    Window* w = Lookup(hwnd);
    if (!w || !Shown(w)) return;
    const TRect whole{0, 0, w->rect.Width(), w->rect.Height()};
    if (w->client == whole) return; // nothing outside the client area
    HDC dc = GetDCEx(hwnd, nullptr, DCX_WINDOW | DCX_CACHE | (StyleClipFlags(w) & DCX_CLIPSIBLINGS));
    if (!dc) return;
    // The frame never paints over the client area.
    gdi::ExcludeClipRect(dc, w->client.Left, w->client.Top, w->client.Right, w->client.Bottom);
    if (!menuBar && HasMenuBar(w)) {
        const TRect bar = LayoutNonClient(w).menuBar;
        gdi::ExcludeClipRect(dc, bar.Left, bar.Top, bar.Right, bar.Bottom);
    }
    NonClient_PaintNonClient(w, dc, menuBar);
    ReleaseDC(hwnd, dc);
}

LRESULT DefNcActivate(HWND hwnd, bool active) {
    Window* w = Lookup(hwnd);
    if (!w) return 0;
    if (w->ncActive != active) {
        w->ncActive = active;
        if (NonClient_HasCaption(w) || (w->style & WS_THICKFRAME)) DefNcPaint(hwnd, false);
    }
    return 1;
}

} // namespace detail

} // namespace wm
