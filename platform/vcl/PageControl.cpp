// The page control and its tab sheets (PageControl.h): pages and their order, selection by code and by the user,
// the sheets' OnShow and OnHide, the tab layout and its classic painting.
#include "platform/vcl/PageControl.h"

#include "platform/gdi/Draw.h"
#include "platform/vcl/Forms.h"
#include "platform/wm/Input.h"
#include "platform/wm/Messages.h"
#include "platform/wm/Window.h"

#include <algorithm>

namespace vcl {

namespace {

// Keeps an ordered list of tab sheets, shows the selected one and paints the row of tabs above it.
// A sheet joins or leaves through its parent: TTabSheet::SetParent calls InsertPage and
// RemovePage, which keep pages_ and the sheet's pageControl_ in step. Selection by click, key or
// code ends in ChangeActivePage; the user's paths ask CanChange before it and call Change after
// it. TabRects is the one source of tab positions for painting, hit testing and DisplayRect, so
// changes to the tabs go through TabsChanged, which realigns the pages and repaints.
const bool PageControl_Registered = (RegisterClasses<TPageControl, TTabSheet>(), true);

// An exception out of a sheet's OnShow or OnHide: shown, and the sheet goes on showing.
void PageControl_HandleSheetException(TObject* Sender) {
    // Rethrows the exception being handled, so this may be called only from inside a catch block;
    // elsewhere a bare throw ends the program.
    if (!Application) throw;
    Application->HandleException(Sender);
}

constexpr int PageControl_TabPadding = 6; // left and right of a tab's caption
// How far the selected tab grows to the left, right and top, in pixels. The layout leaves the same
// margin, so a first tab at x 2, top 2 grows to exactly 0, 0.
constexpr int PageControl_SelectedLift = 2;
// A tab's height beside its text's (18 pixels for 8-point type), and the panel's edge and margin around the pages:
// the pages of an 8-point page control lie 4 pixels in from its sides and bottom and 24 from its top.
constexpr int PageControl_TabTextPadding = 5;
constexpr int PageControl_DisplayInset = 4;

} // namespace

// ---- TTabSheet ---------------------------------------------------------------------------------------------------

TTabSheet::TTabSheet(TComponent* AOwner) : TWinControl(AOwner) {
    static_cast<void>(PageControl_Registered);
    SetControlStyle(ControlStyle() + csAcceptsControls);
    SetAlign(alClient);
    // Hidden until ChangeActivePage shows it; otherwise a sheet just added would lie over the
    // selected one, as both fill the same area.
    SetVisible(false);
}

TTabSheet::~TTabSheet() {
    // Leaves the list and lets the control select a successor. When the page control is destroyed
    // first, it has already cleared pageControl_ and nothing is done here.
    if (pageControl_) pageControl_->RemovePage(this);
}

void TTabSheet::DescribeClass(TClassBuilder& p) {
    TWinControl::Publish(p, {"Caption", "Enabled", "Font", "ParentFont", "ParentShowHint", "PopupMenu", "ShowHint",
                             "OnEnter", "OnExit", "OnResize", "OnMouseDown", "OnMouseMove", "OnMouseUp"});
    p.Prop("ImageIndex", &TTabSheet::ImageIndex).Default(0);
    // Not stored: GetChildren hands the sheets out in page order and InsertPage appends, so the
    // order of the children carries the index.
    p.Prop<TTabSheet>(
         "PageIndex", [](const TTabSheet& s) { return s.PageIndex(); }, [](TTabSheet& s, int v) { s.SetPageIndex(v); })
        .Stored(false);
    p.Prop("TabVisible", &TTabSheet::TabVisible, &TTabSheet::SetTabVisible).Default(true);
    p.Prop("OnShow", &TTabSheet::OnShow);
    p.Prop("OnHide", &TTabSheet::OnHide);
    p.Message(CM_SHOWINGCHANGED, &TTabSheet::CMShowingChanged);
    p.Message(CM_TEXTCHANGED, &TTabSheet::CMTextChanged);
}

// The parent changes first and the page list follows it. An unchanged page control returns early,
// so a sheet is not listed twice; a parent that is no page control just takes the sheet off its
// old list.
void TTabSheet::SetParent(TWinControl* AParent) {
    TWinControl::SetParent(AParent);
    auto* control = dynamic_cast<TPageControl*>(Parent());
    if (control == pageControl_) return;
    if (pageControl_) pageControl_->RemovePage(this);
    if (control) control->InsertPage(this);
}

void TTabSheet::SetPageControl(TPageControl* Value) {
    SetParent(Value);
}

int TTabSheet::PageIndex() const {
    if (!pageControl_) return -1;
    const auto& pages = pageControl_->pages_;
    return static_cast<int>(std::find(pages.begin(), pages.end(), this) - pages.begin());
}

// The index is clamped and means the final place, because the sheet is taken out before it is put
// back: in A B C D, moving A to 2 gives B C D, then B C A D. The selection is held as a pointer
// and is not affected.
void TTabSheet::SetPageIndex(int Value) {
    if (!pageControl_) return;
    auto& pages = pageControl_->pages_;
    const int current = PageIndex();
    Value = std::clamp(Value, 0, static_cast<int>(pages.size()) - 1);
    if (Value == current) return;
    pages.erase(pages.begin() + current);
    pages.insert(pages.begin() + Value, this);
    pageControl_->TabsChanged();
}

// Counts the visible tabs before this one. With the second of three tabs hidden, the third sheet
// has PageIndex 2 but TabIndex 1.
int TTabSheet::TabIndex() const {
    if (!pageControl_ || !tabVisible_) return -1;
    int index = 0;
    for (TTabSheet* p : pageControl_->pages_) {
        if (p == this) return index;
        if (p->tabVisible_) ++index;
    }
    return -1;
}

// Affects the tab alone: the selection stays as it is, even if this is the active page.
void TTabSheet::SetTabVisible(bool Value) {
    if (tabVisible_ == Value) return;
    tabVisible_ = Value;
    if (pageControl_) pageControl_->TabsChanged();
}

void TTabSheet::DoShow() {
    OnShow(this);
}

void TTabSheet::DoHide() {
    OnHide(this);
}

void TTabSheet::CMShowingChanged(TMessage& Message) {
    // The inherited handling comes first and outside the try, so only exceptions from DoShow and
    // DoHide go to the application's display.
    DispatchFrom(ClassOf<inherited>(), Message);
    try {
        if (Showing())
            DoShow();
        else
            DoHide();
    } catch (...) {
        PageControl_HandleSheetException(this);
    }
}

void TTabSheet::CMTextChanged(TMessage&) {
    // A new caption can change the tab's width, shift the tabs after it and, with MultiLine, add
    // or remove a row, which moves the pages too.
    if (pageControl_) pageControl_->TabsChanged();
}

// ---- TPageControl: pages and selection ---------------------------------------------------------------------------

TPageControl::TPageControl(TComponent* AOwner) : TCustomControl(AOwner) {
    SetControlStyle({csCaptureMouse, csClickEvents, csDoubleClicks, csAcceptsControls});
    SetBounds(Left(), Top(), 289, 193);
    SetTabStop(true);
}

TPageControl::~TPageControl() {
    // The sheets go with their parent after this; they no longer belong to a page control.
    for (TTabSheet* p : pages_) p->pageControl_ = nullptr;
    pages_.clear();
    activePage_ = nullptr;
}

void TPageControl::DescribeClass(TClassBuilder& p) {
    TWinControl::Publish(p, {"BiDiMode", "ParentBiDiMode", "Align",       "Anchors",        "Constraints",
                             "Enabled",  "Font",           "ParentFont",  "ParentShowHint", "PopupMenu",
                             "ShowHint", "TabOrder",       "TabStop",     "Visible",        "OnEnter",
                             "OnExit",   "OnMouseDown",    "OnMouseMove", "OnMouseUp",      "OnResize"});
    p.Prop("ActivePage", &TPageControl::ActivePage, &TPageControl::SetActivePage);
    p.Prop("MultiLine", &TPageControl::MultiLine, &TPageControl::SetMultiLine).Default(false);
    p.Prop("TabHeight", &TPageControl::TabHeight, &TPageControl::SetTabHeight).Default(0);
    p.Prop("TabWidth", &TPageControl::TabWidth, &TPageControl::SetTabWidth).Default(0);
    p.Prop("OnChange", &TPageControl::OnChange);
    p.Prop("OnChanging", &TPageControl::OnChanging);
    p.Message(wm::WM_LBUTTONDOWN, &TPageControl::WMLButtonDown);
    // The second press of a quick pair arrives as a double-click instead of a button-down; sharing
    // the handler lets it choose a tab as well.
    p.Message(wm::WM_LBUTTONDBLCLK, &TPageControl::WMLButtonDown);
    p.Message(wm::WM_KEYDOWN, &TPageControl::WMKeyDown);
    p.Message(wm::WM_GETDLGCODE, &TPageControl::WMGetDlgCode);
    p.Message(CM_DIALOGKEY, &TPageControl::CMDialogKey);
    p.Message(CM_FONTCHANGED, &TPageControl::CMFontChanged);
}

TTabSheet* TPageControl::Pages(int Index) const {
    if (Index < 0 || Index >= PageCount()) throw rtl::EListError(rtl::Format("List index out of bounds (%d)", Index));
    return pages_[static_cast<size_t>(Index)];
}

// Appends without selecting. The sheet must already be off any other control's list, which
// SetParent sees to.
void TPageControl::InsertPage(TTabSheet* Page) {
    pages_.push_back(Page);
    Page->pageControl_ = this;
    TabsChanged();
}

void TPageControl::RemovePage(TTabSheet* Page) {
    TTabSheet* next = nullptr;
    if (Page == activePage_ && !ComponentState().Contains(csDestroying)) {
        // Looked up while the page is still listed, since the search starts from its place: in A B
        // C, removing B selects C and removing C wraps to A. Getting the page itself back means no
        // other tab is visible.
        next = FindNextPage(Page, true, true);
        if (next == Page) next = nullptr;
    }
    pages_.erase(std::remove(pages_.begin(), pages_.end(), Page), pages_.end());
    Page->pageControl_ = nullptr;
    if (Page == activePage_) {
        // Cleared before the next selection, so that ChangeActivePage finds no old page and does
        // not try to hide or refocus the departing sheet, which may be in its destructor.
        activePage_ = nullptr;
        if (next) SetActivePage(next);
    }
    TabsChanged();
}

int TPageControl::ActivePageIndex() const {
    return activePage_ ? activePage_->PageIndex() : -1;
}

void TPageControl::SetActivePageIndex(int Value) {
    // Unlike Pages, a bad index raises nothing here; it clears the selection.
    SetActivePage(Value >= 0 && Value < PageCount() ? pages_[static_cast<size_t>(Value)] : nullptr);
}

int TPageControl::TabIndex() const {
    return activePage_ ? activePage_->TabIndex() : -1;
}

void TPageControl::SetActivePage(TTabSheet* Page) {
    // nullptr passes this test and deselects.
    if (Page && Page->pageControl_ != this) return;
    ChangeActivePage(Page);
}

// The new page shows before the old one hides; the focus moves along when it was on the old page and the new
// page's OnShow did not place it.
void TPageControl::ChangeActivePage(TTabSheet* Page) {
    if (activePage_ == Page) return;
    TCustomForm* form = GetParentForm(this);
    TTabSheet* old = activePage_;
    TWinControl* focused = form ? form->ActiveControl() : nullptr;
    const bool focusOnOld = old && old->ContainsControl(focused);
    // Each selection takes its own number. If this one takes 5 and the new page's OnShow selects
    // another, the counter reads 6 after SetVisible, which tells this call that it has been
    // overtaken.
    const unsigned change = ++changes_;
    if (Page) {
        Page->BringToFront();
        Page->SetVisible(true);
    }
    if (changes_ != change) {
        // The new page's OnShow selected a page itself: that selection stands, and neither this page nor the one
        // before stays showing beside it.
        if (Page && Page != activePage_ && Page->pageControl_ == this) Page->SetVisible(false);
        if (old && old != activePage_ && old->pageControl_ == this) old->SetVisible(false);
        return;
    }
    // Set only after the new page has shown, so its OnShow still sees the previous page as active.
    activePage_ = Page;
    if (old && old->pageControl_ == this) {
        // The focus moves before the old page is hidden. A page that cannot take it leaves it to
        // the tabs.
        if (focusOnOld && form->ActiveControl() == focused) {
            if (Page && Page->CanFocus())
                form->SetActiveControl(Page);
            else if (CanFocus())
                form->SetActiveControl(this);
        }
        old->SetVisible(false);
    }
    Invalidate();
}

TTabSheet* TPageControl::FindNextPage(TTabSheet* CurPage, bool GoForward, bool CheckTabVisible) {
    const int count = PageCount();
    if (count == 0) return nullptr;
    auto at = std::find(pages_.begin(), pages_.end(), CurPage);
    // An unlisted page, nullptr included, starts one step outside the range: forward from the last
    // index the first page tried is 0, backward from 0 it is the last.
    int start = at == pages_.end() ? (GoForward ? count - 1 : 0) : static_cast<int>(at - pages_.begin());
    int i = start;
    do {
        // Wraps at both ends: of 3 pages, forward from 2 gives 0 and backward from 0 gives (0 + 3
        // - 1) % 3 = 2. The starting page is tried last, so it is returned only if no other
        // qualifies.
        i = GoForward ? (i + 1) % count : (i + count - 1) % count;
        TTabSheet* p = pages_[static_cast<size_t>(i)];
        if (!CheckTabVisible || p->tabVisible_) return p;
    } while (i != start);
    return nullptr;
}

bool TPageControl::CanChange() {
    // Starts as true, so the change goes ahead unless a handler refuses it.
    bool allow = true;
    OnChanging(this, allow);
    return allow;
}

void TPageControl::Change() {
    OnChange(this);
}

void TPageControl::SelectNextPage(bool GoForward, bool CheckTabVisible) {
    TTabSheet* page = FindNextPage(activePage_, GoForward, CheckTabVisible);
    // The comparison comes before CanChange, so OnChanging is not asked when there is nowhere to
    // go.
    if (page && page != activePage_ && CanChange()) {
        SetActivePage(page);
        Change();
    }
}

void TPageControl::ShowControl(TControl* AControl) {
    // Counts as selection by code: neither OnChanging nor OnChange fires.
    if (auto* page = dynamic_cast<TTabSheet*>(AControl); page && page->pageControl_ == this) SetActivePage(page);
    TCustomControl::ShowControl(AControl);
}

void TPageControl::GetChildren(const TGetChildProc& Proc, TComponent* Root) {
    for (TTabSheet* p : pages_)
        if (p->Owner() == Root) Proc(p);
}

// ---- user input --------------------------------------------------------------------------------------------------

void TPageControl::WMLButtonDown(TMessage& Message) {
    DispatchFrom(ClassOf<inherited>(), Message);
    TTabSheet* page = PageAt({wm::GET_X_LPARAM(Message.LParam), wm::GET_Y_LPARAM(Message.LParam)});
    if (!page) return;
    // The tabs take the focus before the page changes, also on a click on the selected tab.
    // ChangeActivePage then finds no focus on the old page to carry over.
    if (CanFocus() && !Focused()) SetFocus();
    if (page != activePage_ && CanChange()) {
        SetActivePage(page);
        Change();
    }
}

void TPageControl::WMGetDlgCode(TMessage& Message) {
    // Asks dialog key handling to leave the arrow keys to this control; without it they would move
    // the focus between controls and not reach WMKeyDown. Tab is not claimed.
    Message.Result = wm::DLGC_WANTARROWS;
}

void TPageControl::WMKeyDown(TMessage& Message) {
    DispatchFrom(ClassOf<inherited>(), Message);
    if (Message.WParam == wm::VK_RIGHT || Message.WParam == wm::VK_DOWN)
        SelectNextPage(true);
    else if (Message.WParam == wm::VK_LEFT || Message.WParam == wm::VK_UP)
        SelectNextPage(false);
}

void TPageControl::CMDialogKey(TMessage& Message) {
    // GetKeyState is negative while a key is down, so this needs Ctrl held, and Shift not held
    // means forward. A Result of 1 marks the key as used.
    if (Message.WParam == wm::VK_TAB && wm::GetKeyState(wm::VK_CONTROL) < 0 && Focused()) {
        SelectNextPage(wm::GetKeyState(wm::VK_SHIFT) >= 0);
        Message.Result = 1;
    }
}

void TPageControl::CMFontChanged(TMessage& Message) {
    DispatchFrom(ClassOf<inherited>(), Message);
    TabsChanged();
}

// ---- layout and painting -----------------------------------------------------------------------------------------

void TPageControl::SetMultiLine(bool Value) {
    if (multiLine_ == Value) return;
    multiLine_ = Value;
    TabsChanged();
}

void TPageControl::SetTabWidth(int Value) {
    if (tabWidth_ == Value) return;
    tabWidth_ = std::max(Value, 0);
    TabsChanged();
}

void TPageControl::SetTabHeight(int Value) {
    if (tabHeight_ == Value) return;
    tabHeight_ = std::max(Value, 0);
    TabsChanged();
}

void TPageControl::TabsChanged() {
    // No layout or repaint for a control that is going away.
    if (ComponentState().Contains(csDestroying)) return;
    Realign();
    Invalidate();
}

int TPageControl::RowHeight() {
    if (tabHeight_ > 0) return tabHeight_;
    gdi::HDC dc = Canvas()->Handle();
    Canvas()->Font()->Assign(Font());
    gdi::SelectObject(dc, Canvas()->Font()->Handle());
    gdi::TEXTMETRIC tm;
    gdi::GetTextMetrics(dc, &tm);
    // The 18 pixels for 8-point type are a text height of 13 plus the padding of 5.
    return tm.tmHeight + PageControl_TabTextPadding;
}

// The result runs parallel to pages_, index for index; hidden tabs keep an empty rectangle instead
// of being left out, and callers rely on that to get from a rectangle to its page.
std::vector<TRect> TPageControl::TabRects() {
    std::vector<TRect> rects(pages_.size());
    if (!HandleAllocated() && !Parent()) return rects;
    const int rowHeight = RowHeight();
    const int width = Width();
    gdi::HDC dc = Canvas()->Handle();
    int x = PageControl_SelectedLift, row = 0;
    for (size_t i = 0; i < pages_.size(); ++i) {
        if (!pages_[i]->tabVisible_) continue;
        int w = tabWidth_;
        if (w <= 0) {
            TRect calc{0, 0, 0, 0};
            gdi::DrawText(dc, pages_[i]->Caption(), &calc, gdi::DT_CALCRECT | gdi::DT_SINGLELINE);
            // A caption 30 pixels wide gives a tab of 30 + 2 * 6 = 42.
            w = calc.Width() + 2 * PageControl_TabPadding;
        }
        // In a control 100 wide with tabs of 40, the first two cover 2 to 82 and the third would
        // end at 122, past 98, so it opens the next row. The test on x keeps a tab too wide for
        // the control from leaving an empty row before it.
        if (multiLine_ && x > PageControl_SelectedLift && x + w > width - PageControl_SelectedLift) {
            x = PageControl_SelectedLift;
            ++row;
        }
        const int top = PageControl_SelectedLift + row * rowHeight;
        rects[i] = {x, top, x + w, top + rowHeight};
        x += w;
    }
    return rects;
}

TRect TPageControl::DisplayRect() {
    TRect r = ClientRect();
    int rows = 0;
    if (!pages_.empty()) {
        int bottom = 0;
        for (const TRect& t : TabRects()) bottom = std::max(bottom, t.Bottom);
        // Despite its name this is a pixel position, the bottom of the lowest tab. One 18-pixel
        // row ends at 2 + 18 = 20 and the pages start at 24; in a client area of 289 by 193 they
        // reach to 285 and 189.
        rows = bottom;
    }
    r.Top = rows > 0 ? rows : 0;
    gdi::InflateRect(r, -PageControl_DisplayInset, 0);
    r.Top += PageControl_DisplayInset;
    r.Bottom -= PageControl_DisplayInset;
    // A control too small for its tabs and margins gives an empty area, not an inverted one.
    if (r.Bottom < r.Top) r.Bottom = r.Top;
    if (r.Right < r.Left) r.Right = r.Left;
    return r;
}

void TPageControl::AdjustClientRect(TRect& Rect) {
    // Replaces the rectangle outright; this is what keeps the alClient sheets below the tabs.
    Rect = DisplayRect();
}

TTabSheet* TPageControl::PageAt(TPoint Point) {
    std::vector<TRect> rects = TabRects();
    // The selected tab is drawn larger and over its neighbours.
    if (activePage_) {
        const auto i = static_cast<size_t>(activePage_->PageIndex());
        TRect r = rects[i];
        if (!gdi::IsRectEmpty(r)) {
            // Must match the enlargement in Paint. A selected tab laid out from 42 to 82 answers
            // from 40 up to 84, so a click at 41 is its own and not its left neighbour's.
            gdi::InflateRect(r, PageControl_SelectedLift, 0);
            r.Top -= PageControl_SelectedLift;
            if (gdi::PtInRect(r, Point)) return activePage_;
        }
    }
    for (size_t i = 0; i < rects.size(); ++i)
        if (!gdi::IsRectEmpty(rects[i]) && gdi::PtInRect(rects[i], Point)) return pages_[i];
    return nullptr;
}

void TPageControl::Paint() {
    gdi::HDC dc = Canvas()->Handle();
    const TRect client = ClientRect();
    const TRect display = DisplayRect();
    gdi::HBRUSH face = gdi::GetSysColorBrush(gdi::COLOR_3DFACE);
    // The panel the pages lie on, its top edge right under the tabs (the selected tab covers it).
    TRect panel{client.Left, display.Top - PageControl_DisplayInset, client.Right, client.Bottom};
    gdi::FillRect(dc, panel, face);
    gdi::DrawEdge(dc, &panel, gdi::EDGE_RAISED, gdi::BF_RECT);

    std::vector<TRect> rects = TabRects();
    Canvas()->Font()->Assign(Font());
    gdi::SelectObject(dc, Canvas()->Font()->Handle());
    gdi::SetBkMode(dc, gdi::TRANSPARENT);
    auto drawTab = [&](size_t i, bool selected) {
        TRect r = rects[i];
        if (gdi::IsRectEmpty(r)) return;
        if (selected) {
            gdi::InflateRect(r, PageControl_SelectedLift, 0);
            r.Top -= PageControl_SelectedLift;
            r.Bottom += 1; // over the panel's top edge
        }
        gdi::FillRect(dc, r, face);
        TRect edge = r;
        // No bottom edge, so that the selected tab runs into the panel.
        gdi::DrawEdge(dc, &edge, gdi::EDGE_RAISED, gdi::BF_LEFT | gdi::BF_TOP | gdi::BF_RIGHT);
        TTabSheet* page = pages_[i];
        gdi::SetTextColor(dc, gdi::ColorToRGB(page->Enabled() ? Font()->Color() : gdi::clGrayText));
        TRect text = r;
        // Raises the selected caption by a pixel: a tab from 2 to 20 centres its text between 4
        // and 20, and when selected between 1 and 21.
        text.Top += selected ? 1 : 2;
        gdi::DrawText(dc, page->Caption(), &text, gdi::DT_CENTER | gdi::DT_VCENTER | gdi::DT_SINGLELINE);
        if (selected && Focused()) {
            TRect focus = r;
            gdi::InflateRect(focus, -3, -3);
            gdi::DrawFocusRect(dc, focus);
        }
    };
    // With no active page this equals the number of tabs, which matches no index: every visible
    // tab is drawn plain and the last step is skipped.
    const size_t selected = activePage_ ? static_cast<size_t>(activePage_->PageIndex()) : rects.size();
    for (size_t i = 0; i < rects.size(); ++i)
        if (i != selected) drawTab(i, false);
    // Drawn last, because it overlaps its neighbours and the panel's top edge.
    if (selected < rects.size()) drawTab(selected, true);
}

} // namespace vcl
