// Menus drawn in the classic look (MenusPrivate.h): where the items of the bar and of a drop-down menu lie, the bar's
// items on the window's menu bar, and the rows of drop-down menus. Check marks and sub-menu arrows are the frame
// control's menu pictures, laid on in the row's text colour.
#include "platform/gdi/Draw.h"
#include "platform/vcl/MenusPrivate.h"
#include "platform/vcl/StdCtrlsPrivate.h"
#include "platform/wm/Paint.h"
#include "platform/wm/Window.h"

#include <algorithm>

namespace vcl {

// The lambda runs on the first call only, so each caller gets the same font object and must not
// free it. Layout and drawing both select this font, which keeps measured widths in step with what
// is drawn.
TFont* MenuFont() {
    static TFont* font = [] {
        auto* f = new TFont(); // lives as long as the program
        f->SetName("MS Sans Serif");
        // A negative height sets the height of the characters, 11 pixels here, and leaves the
        // internal leading out; a positive one would set the whole cell.
        f->SetHeight(-11);
        return f;
    }();
    return font;
}

namespace detail {

namespace {

using gdi::COLORREF;
using gdi::GetSysColor;

// Selects the menu font into a DC for as long as it lives.
class Draw_MenuFontScope {
public:
    explicit Draw_MenuFontScope(gdi::HDC dc) : dc_(dc), old_(gdi::SelectObject(dc, MenuFont()->Handle())) {}
    ~Draw_MenuFontScope() { gdi::SelectObject(dc_, old_); }
    // A copy would select the old font back a second time, so copying is ruled out.
    Draw_MenuFontScope(const Draw_MenuFontScope&) = delete;
    Draw_MenuFontScope& operator=(const Draw_MenuFontScope&) = delete;

private:
    gdi::HDC dc_;
    gdi::HGDIOBJ old_;
};

// A DC to measure text with (the screen's).
class Draw_MeasureDC {
public:
    // A memory DC is enough here, because text is only measured in it and never drawn.
    Draw_MeasureDC() : dc_(gdi::CreateCompatibleDC(nullptr)), old_(gdi::SelectObject(dc_, MenuFont()->Handle())) {}
    ~Draw_MeasureDC() {
        // The shared menu font has to leave the DC before the DC is deleted, since it lives on for
        // later users.
        gdi::SelectObject(dc_, old_);
        gdi::DeleteDC(dc_);
    }
    Draw_MeasureDC(const Draw_MeasureDC&) = delete;
    Draw_MeasureDC& operator=(const Draw_MeasureDC&) = delete;
    int Width(std::string_view text) {
        TRect r{0, 0, 0, 0};
        // DT_CALCRECT makes DrawText size the rectangle to the text and draw nothing.
        gdi::DrawText(dc_, text, &r, gdi::DT_CALCRECT | gdi::DT_SINGLELINE);
        return r.Width();
    }
    int Height() {
        gdi::TEXTMETRIC tm;
        gdi::GetTextMetrics(dc_, &tm);
        return tm.tmHeight;
    }

private:
    gdi::HDC dc_;
    gdi::HGDIOBJ old_;
};

void Draw_Fill(gdi::HDC dc, const TRect& r, COLORREF color) {
    gdi::HBRUSH brush = gdi::CreateSolidBrush(color);
    gdi::FillRect(dc, r, brush);
    gdi::DeleteObject(brush);
}

// A menu picture (check mark, bullet, arrow: black on white) laid on in a colour: where the picture is black the
// colour shows, elsewhere the row stays as it is.
void Draw_MenuGlyph(gdi::HDC dc, const TRect& r, UINT kind, COLORREF color, bool embossed) {
    const int w = r.Width(), h = r.Height();
    // An empty rectangle leaves before any GDI object exists, so there is nothing to release.
    if (w <= 0 || h <= 0) return;
    gdi::HDC mask = gdi::CreateCompatibleDC(nullptr);
    // One bit per pixel: the picture becomes a pure mask, whose 0 and 1 bits take the target DC's
    // text and background colours when it is copied.
    gdi::HBITMAP bits = gdi::CreateBitmap(w, h, 1, 1, nullptr);
    gdi::HGDIOBJ oldBits = gdi::SelectObject(mask, bits);
    TRect box{0, 0, w, h};
    gdi::DrawFrameControl(mask, &box, gdi::DFC_MENU, kind);
    auto lay = [&](int dx, int dy, COLORREF c) {
        // Dest where the mask is white (1), the brush where it is black (0).
        constexpr gdi::DWORD kPSDPxax = 0x00B8074A;
        gdi::HBRUSH brush = gdi::CreateSolidBrush(c);
        gdi::HGDIOBJ oldBrush = gdi::SelectObject(dc, brush);
        // Black text and white background turn mask bits into all zeros or all ones, as the raster
        // operation needs. It computes P ^ (S & (D ^ P)): zeros leave P, the brush, and ones leave
        // D, the row as it was. Other colours in the DC would tint the result.
        const COLORREF oldText = gdi::SetTextColor(dc, gdi::RGB(0, 0, 0));
        const COLORREF oldBk = gdi::SetBkColor(dc, gdi::RGB(255, 255, 255));
        gdi::BitBlt(dc, r.Left + dx, r.Top + dy, w, h, mask, 0, 0, kPSDPxax);
        gdi::SetTextColor(dc, oldText);
        gdi::SetBkColor(dc, oldBk);
        gdi::SelectObject(dc, oldBrush);
        gdi::DeleteObject(brush);
    };
    // The highlight copy goes first, one pixel right and down, so that the main copy covers it
    // where they overlap and only a light rim stays visible.
    if (embossed) lay(1, 1, GetSysColor(gdi::COLOR_BTNHIGHLIGHT));
    lay(0, 0, color);
    gdi::SelectObject(mask, oldBits);
    gdi::DeleteObject(bits);
    gdi::DeleteDC(mask);
}

// Hidden sub-items do not count: an item whose sub-items are all hidden gets no arrow.
bool Draw_IsSubMenu(const TMenuItem* item) {
    for (int i = 0; i < item->Count(); ++i)
        if (item->Items(i)->Visible()) return true;
    return false;
}

} // namespace

// Hidden items get no slot, so a slot's index can differ from the item's index. In a bar from 0 to
// 100, three items 44 wide lie at 0 and 44, and the third, which would end at 132, starts the next
// row at 0.
std::vector<MenuSlot> LayoutBar(TMenuItem* root, const TRect& bar) {
    std::vector<MenuSlot> slots;
    Draw_MeasureDC measure;
    const int row = gdi::GetSystemMetrics(gdi::SM_CYMENU);
    int x = bar.Left, top = bar.Top;
    for (int i = 0; i < root->Count(); ++i) {
        TMenuItem* item = root->Items(i);
        if (!item->Visible()) continue;
        const int width = measure.Width(StripHotkey(item->Caption())) + 2 * kBarItemMargin;
        // An item that does not fit the rest of its row begins the next one (a row holds one item at least).
        if (x > bar.Left && x + width > bar.Right) {
            x = bar.Left;
            top += row;
        }
        slots.push_back({item, {x, top, x + width, top + row}});
        x += width;
    }
    return slots;
}

int BarHeight(TMenuItem* root, int width) {
    const int row = gdi::GetSystemMetrics(gdi::SM_CYMENU);
    // Wrapping depends on the width alone, so the rectangle's one-row height does not limit the
    // result. As the top is 0, the last slot's bottom is the total height; a bar without visible
    // items still gets one row.
    const std::vector<MenuSlot> slots = LayoutBar(root, {0, 0, width, row});
    return slots.empty() ? row : slots.back().Rect.Bottom;
}

// Works in two passes: the first finds the widest caption and shortcut, the second places the
// rows, which all share the width that results.
PopupLayout LayoutPopup(TMenuItem* parent) {
    PopupLayout l;
    Draw_MeasureDC measure;
    l.ItemHeight = std::max(measure.Height() + 4, kMinItemHeight);
    l.CheckColumn = gdi::GetSystemMetrics(gdi::SM_CXMENUCHECK) + 6;
    if (TMenu* menu = parent->GetParentMenu(); menu && menu->Images()) {
        l.Images = menu->Images();
        // The larger value wins, so check marks still fit beside small pictures. Pictures 16 wide
        // need a column of at least 22.
        l.CheckColumn = std::max(l.CheckColumn, l.Images->Width() + 6);
        l.ItemHeight = std::max(l.ItemHeight, l.Images->Height() + 4);
    }
    l.CaptionLeft = l.CheckColumn + (l.Images ? 2 : 0);
    int captions = 0, shortcuts = 0;
    for (int i = 0; i < parent->Count(); ++i) {
        TMenuItem* item = parent->Items(i);
        if (!item->Visible() || item->IsLine()) continue;
        captions = std::max(captions, measure.Width(StripHotkey(item->Caption())));
        if (item->GetShortCut() != scNone)
            shortcuts = std::max(shortcuts, measure.Width(ShortCutToText(item->GetShortCut())));
    }
    // With CaptionLeft 24, captions 60 and shortcuts 40 the width is 3 + 24 + 60 + 16 + 40 + 16 +
    // 3 = 162, and ShortCutRight is 143. Without shortcuts their gap goes too.
    const int width = kPopupFrame + l.CaptionLeft + captions + (shortcuts ? kShortCutGap + shortcuts : 0) +
                      kArrowColumn + kPopupFrame;
    l.ShortCutRight = width - kPopupFrame - kArrowColumn;
    int y = kPopupFrame;
    for (int i = 0; i < parent->Count(); ++i) {
        TMenuItem* item = parent->Items(i);
        if (!item->Visible()) continue;
        const int h = item->IsLine() ? kSeparatorHeight : l.ItemHeight;
        // Row heights of 17, 8 (a separator) and 17 start at 3, 20 and 28; the last ends at 45,
        // and the frame below makes the menu 48 high.
        l.Slots.push_back({item, {kPopupFrame, y, width - kPopupFrame, y + h}});
        y += h;
    }
    l.Size = {width, y + kPopupFrame};
    return l;
}

void DrawBarItem(gdi::HDC dc, const MenuSlot& slot, BarItemState state) {
    Draw_MenuFontScope font(dc);
    TRect r = slot.Rect;
    // Filling the whole slot first wipes the edge of an earlier hot or pushed state, so an item
    // can be redrawn alone.
    Draw_Fill(dc, r, GetSysColor(gdi::COLOR_MENU));
    TRect text = r;
    if (state == BarItemState::Hot) gdi::DrawEdge(dc, &r, gdi::BDR_RAISEDINNER, gdi::BF_RECT);
    if (state == BarItemState::Pushed) {
        gdi::DrawEdge(dc, &r, gdi::BDR_SUNKENOUTER, gdi::BF_RECT);
        // Only the caption moves, by one pixel right and down; the edge stays on the slot's
        // border.
        gdi::OffsetRect(text, 1, 1);
    }
    const bool enabled = slot.Item->Enabled();
    DrawCaptionText(dc, slot.Item->Caption(), text, gdi::DT_CENTER | gdi::DT_VCENTER | gdi::DT_SINGLELINE,
                    GetSysColor(enabled ? gdi::COLOR_MENUTEXT : gdi::COLOR_GRAYTEXT), !enabled);
}

void DrawPopupFrame(gdi::HDC dc, const TSize& size) {
    TRect r{0, 0, size.cx, size.cy};
    // BF_ADJUST shrinks r by the two pixels of the raised edge. With the one-pixel ring below,
    // that makes up kPopupFrame, where LayoutPopup starts the rows.
    gdi::DrawEdge(dc, &r, gdi::EDGE_RAISED, gdi::BF_RECT | gdi::BF_ADJUST);
    TRect inner = r;
    gdi::InflateRect(inner, -1, -1);
    // The ring of face colour between the edge and the rows.
    const COLORREF face = GetSysColor(gdi::COLOR_MENU);
    // The four strips leave the inside untouched; DrawPopupItem paints each row's own background.
    Draw_Fill(dc, {r.Left, r.Top, r.Right, inner.Top}, face);
    Draw_Fill(dc, {r.Left, inner.Bottom, r.Right, r.Bottom}, face);
    Draw_Fill(dc, {r.Left, inner.Top, inner.Left, inner.Bottom}, face);
    Draw_Fill(dc, {inner.Right, inner.Top, r.Right, inner.Bottom}, face);
}

// Fills the row's background before anything else, so one row can be repainted by itself when the
// selection moves. A separator looks the same whether selected or not.
void DrawPopupItem(gdi::HDC dc, const PopupLayout& layout, const MenuSlot& slot, bool selected) {
    Draw_MenuFontScope font(dc);
    const TMenuItem* item = slot.Item;
    const TRect r = slot.Rect;
    if (item->IsLine()) {
        Draw_Fill(dc, r, GetSysColor(gdi::COLOR_MENU));
        // In a row 8 high the line takes pixels 3 and 4, the middle, and stops one pixel short of
        // each side.
        TRect line{r.Left + 1, r.Top + r.Height() / 2 - 1, r.Right - 1, r.Top + r.Height() / 2 + 1};
        gdi::DrawEdge(dc, &line, gdi::EDGE_ETCHED, gdi::BF_TOP);
        return;
    }
    const bool enabled = item->Enabled();
    TCustomImageList* images = layout.Images;
    // An index of -1 or one past the end of the list counts as no picture, and the row then falls
    // back to the plain check mark.
    const bool picture = images && item->ImageIndex() >= 0 && item->ImageIndex() < images->Count();
    if (picture) {
        Draw_Fill(dc, r, GetSysColor(gdi::COLOR_MENU));
        if (selected)
            Draw_Fill(dc, {r.Left + layout.CheckColumn, r.Top, r.Right, r.Bottom}, GetSysColor(gdi::COLOR_HIGHLIGHT));
    } else {
        Draw_Fill(dc, r, GetSysColor(selected ? gdi::COLOR_HIGHLIGHT : gdi::COLOR_MENU));
    }
    // Disabled comes before selected, so a disabled row stays grey even on the highlight. The
    // embossed rim is kept for the menu's face and dropped on the highlight.
    const COLORREF ink = GetSysColor(!enabled   ? gdi::COLOR_GRAYTEXT
                                     : selected ? gdi::COLOR_HIGHLIGHTTEXT
                                                : gdi::COLOR_MENUTEXT);
    const bool embossed = !enabled && !selected;

    if (picture) {
        TRect box{r.Left + 1, r.Top, r.Left + layout.CheckColumn - 1, r.Bottom};
        // Checked comes before selected: a checked picture keeps its sunken edge while the row is
        // highlighted. A disabled row gets no raised edge.
        if (item->Checked())
            gdi::DrawEdge(dc, &box, gdi::BDR_SUNKENOUTER, gdi::BF_RECT);
        else if (selected && enabled)
            gdi::DrawEdge(dc, &box, gdi::BDR_RAISEDINNER, gdi::BF_RECT);
        const int shift = item->Checked() ? 1 : 0;
        TCanvas canvas;
        canvas.SetHandle(dc);
        images->Draw(&canvas, box.Left + (box.Width() - images->Width()) / 2 + shift,
                     box.Top + (box.Height() - images->Height()) / 2 + shift, item->ImageIndex(), enabled);
        // The canvas only borrows the caller's DC, so it gives the handle up before it is
        // destroyed.
        canvas.SetHandle(nullptr);
    } else if (item->Checked()) {
        const int size = gdi::GetSystemMetrics(gdi::SM_CXMENUCHECK);
        // Centres a square in the column: with a column of 19 and a size of 13 it starts 3 pixels
        // in.
        const int left = r.Left + (layout.CheckColumn - size) / 2, top = r.Top + (r.Height() - size) / 2;
        Draw_MenuGlyph(dc, {left, top, left + size, top + size}, gdi::DFCS_MENUCHECK, ink, embossed);
    }
    const UINT single = gdi::DT_VCENTER | gdi::DT_SINGLELINE;
    TRect caption{r.Left + layout.CaptionLeft, r.Top, r.Right, r.Bottom};
    DrawCaptionText(dc, item->Caption(), caption, gdi::DT_LEFT | single, ink, embossed);
    if (item->GetShortCut() != scNone) {
        // ShortCutRight is in the popup's client coordinates, like the slots, so r.Left is not
        // added to it. DT_NOPREFIX keeps an ampersand in a key name from being taken as an
        // access-key mark.
        TRect shortcut{caption.Left, r.Top, layout.ShortCutRight, r.Bottom};
        DrawCaptionText(dc, ShortCutToText(item->GetShortCut()), shortcut, gdi::DT_RIGHT | gdi::DT_NOPREFIX | single,
                        ink, embossed);
    }
    if (Draw_IsSubMenu(item)) {
        const int size = gdi::GetSystemMetrics(gdi::SM_CXMENUCHECK);
        const int left = r.Right - kArrowColumn + (kArrowColumn - size) / 2, top = r.Top + (r.Height() - size) / 2;
        Draw_MenuGlyph(dc, {left, top, left + size, top + size}, gdi::DFCS_MENUARROW, ink, embossed);
    }
}

} // namespace detail

// ---- the bar --------------------------------------------------------------------------------------------------------

void TMainMenu::PaintMenuBar() {
    HWND hwnd = WindowHandle();
    TRect bar;
    if (!hwnd || !wm::GetMenuBarRect(hwnd, &bar)) return;
    // The slots are in window coordinates and the bar lies outside the client area, so this needs
    // the window DC, not a client one.
    gdi::HDC dc = wm::GetWindowDC(hwnd);
    if (!dc) return;
    // Clipping keeps an item wider than the bar, or rows beyond its height, from painting over the
    // frame or the client area.
    gdi::IntersectClipRect(dc, bar.Left, bar.Top, bar.Right, bar.Bottom);
    // The layout is worked out anew at each painting, so changed captions or visibility need no
    // stored positions. TrackedBarState supplies the look, so a repaint while a menu runs keeps
    // its item hot or pushed.
    for (const detail::MenuSlot& slot : detail::LayoutBar(Items(), bar))
        detail::DrawBarItem(dc, slot, detail::TrackedBarState(this, slot.Item));
    wm::ReleaseDC(hwnd, dc);
}

} // namespace vcl
