// The section view: item layout, painting, animated scrolling, hot tracking with hints, down items, and dragging
// items within a view and between views (see LMDSectionBarView.h).
#include "controls/LMDSectionBarView.h"

#include "controls/LMDSectionBar.h"
#include "controls/Lmdutils.h"
#include "platform/gdi/Dc.h"
#include "platform/gdi/Draw.h"
#include "platform/vcl/Forms.h"
#include "platform/wm/Input.h"
#include "platform/wm/Paint.h"

#include <algorithm>
#include <cstdlib>

using namespace vcl;
using gdi::TColor;
using gdi::TPoint;
using gdi::TRect;
using SBT = TLMDSectionBarTheme;

namespace {

// The view whose item is being dragged now (one drag at a time): a target view's auto-scroll replays its move.
TLMDSectionBarView* SectionView_ActiveDrag = nullptr;

// Shows the hint of the control under the pointer again, now that its text changed.
void SectionView_ActivateHint(TControl* Control) {
    if (!Application) return;
    TPoint cursor;
    wm::GetCursorPos(&cursor);
    // The first message names no control, so the second one counts as the pointer arriving at
    // Control anew; without it the application could take the hint for one it already handles.
    Application->HintMouseMessage(nullptr, cursor);
    Application->HintMouseMessage(Control, cursor);
}

// All four edges count as inside, unlike gdi::PtInRect, which leaves out the right and bottom
// ones. Neighbouring rows therefore share an edge, and the loops that search rows settle it by
// taking the first match: with rows of 40 pixels, y = 40 belongs to row 0, not row 1.
bool SectionView_Contains(const TRect& R, int X, int Y) {
    return X >= R.Left && X <= R.Right && Y >= R.Top && Y <= R.Bottom;
}

} // namespace

// Both timers are created without an owner, because the unique_ptr members delete them. They start
// disabled: timer_ drives the auto-scroll during a press or drag, scrollTimer_ the steps of an
// animated scroll. The item collection does not exist yet; MakeItems creates it.
TLMDSectionBarView::TLMDSectionBarView(TComponent* AOwner)
    : TCustomControl(AOwner), timer_(std::make_unique<TTimer>(nullptr)),
      scrollTimer_(std::make_unique<TTimer>(nullptr)), smallLink_(std::make_unique<TChangeLink>()),
      largeLink_(std::make_unique<TChangeLink>()) {
    TControlStyle style = ControlStyle();
    style.Include(csAcceptsControls);
    SetControlStyle(style);
    SetBounds(Left(), Top(), 50, 100);
    SetColor(gdi::clBtnFace);
    Font()->SetColor(gdi::clWhite);
    timer_->SetEnabled(false);
    timer_->OnTimer = TNotifyEvent(this, &TLMDSectionBarView::OnDragTimer);
    scrollTimer_->SetEnabled(false);
    scrollTimer_->SetInterval(1);
    scrollTimer_->OnTimer = TNotifyEvent(this, &TLMDSectionBarView::OnScrollTimer);
    smallLink_->OnChange = TNotifyEvent(this, &TLMDSectionBarView::ImageListChange);
    largeLink_->OnChange = TNotifyEvent(this, &TLMDSectionBarView::ImageListChange);
}

TLMDSectionBarView::~TLMDSectionBarView() {
    if (SectionView_ActiveDrag == this) SectionView_ActiveDrag = nullptr;
    // The links are members and die with the view, so an image list that outlives it must stop
    // notifying them first.
    if (smallImages_) smallImages_->UnRegisterChanges(smallLink_.get());
    if (largeImages_) largeImages_->UnRegisterChanges(largeLink_.get());
    // The items go first, while the view can still forget them.
    items_.reset();
}

void TLMDSectionBarView::DescribeClass(TClassBuilder& p) {
    using C = TLMDSectionBarView;
    p.Message(wm::WM_MOUSEMOVE, &C::WMMouseMove);
    p.Message(wm::WM_LBUTTONDOWN, &C::WMLButtonDown);
    p.Message(wm::WM_LBUTTONUP, &C::WMLButtonUp);
    p.Message(wm::WM_ERASEBKGND, &C::WMEraseBkgnd);
    p.Message(CM_MOUSELEAVE, &C::CMMouseLeave);
    p.Message(CM_VISIBLECHANGED, &C::CMVisibleChanged);
    p.Message(CM_FONTCHANGED, &C::CMFontChanged);
}

void TLMDSectionBarView::MakeItems(TPersistent* Section) {
    items_ = std::make_unique<TLMDSectionBarItems>(Section, this);
}

// ---- settings ------------------------------------------------------------------------------------------------------

ILMDBarParentControlInterface* TLMDSectionBarView::BarInterface() const {
    // The bar is the grandparent: the view sits on a panel and the panel sits on the bar. Until
    // both parents are set this gives null, and so does Theme, which is why the layout and paint
    // methods each handle a missing theme.
    TWinControl* panel = Parent();
    return panel ? dynamic_cast<ILMDBarParentControlInterface*>(panel->Parent()) : nullptr;
}

TLMDSectionBarTheme* TLMDSectionBarView::Theme() const {
    ILMDBarParentControlInterface* bar = BarInterface();
    return bar ? bar->GetTheme() : nullptr;
}

void TLMDSectionBarView::SetItems(TLMDSectionBarItems* Value) {
    // The collection object stays the same and takes over the contents of Value; the pointer
    // itself is not adopted.
    items_->Assign(Value);
    RealignItems();
    Invalidate();
}

void TLMDSectionBarView::SetSmallImages(TCustomImageList* Value) {
    if (Value == smallImages_) return;
    // The old list has to be released before the pointer is overwritten, or it would go on
    // notifying smallLink_. The realignment follows because the image height is part of the row
    // height.
    if (smallImages_) smallImages_->UnRegisterChanges(smallLink_.get());
    smallImages_ = Value;
    if (smallImages_) smallImages_->RegisterChanges(smallLink_.get());
    RealignItems();
    Invalidate();
}

void TLMDSectionBarView::SetLargeImages(TCustomImageList* Value) {
    if (Value == largeImages_) return;
    if (largeImages_) largeImages_->UnRegisterChanges(largeLink_.get());
    largeImages_ = Value;
    if (largeImages_) largeImages_->RegisterChanges(largeLink_.get());
    RealignItems();
    Invalidate();
}

TCustomImageList* TLMDSectionBarView::GetImageList() const {
    return viewStyle_ == lvsLargeImages ? largeImages_ : smallImages_;
}

void TLMDSectionBarView::ImageListChange(TObject*) {
    MinimumUpdate();
}

void TLMDSectionBarView::SetViewStyle(TLMDSectionBarViewStyle Value) {
    if (Value == viewStyle_) return;
    // A running animation is completed first, so that offset_ is final before it is converted to
    // the new row height.
    FinishScroll();
    // Measured before viewStyle_ changes, because both the image list and the height formula
    // depend on the style.
    const int oldHeight = GetItemsHeight();
    viewStyle_ = Value;
    // Keeps the same row at the top by converting through a whole row number. With offset 100, old
    // height 40 and new height 60, 100 / 40 gives row 2 and the new offset is 120; the 20 pixels
    // scrolled into the row are dropped.
    offset_ = oldHeight > 0 ? (offset_ / oldHeight) * GetItemsHeight() : 0;
    RealignItems();
    CheckScrollVisible();
    Invalidate();
}

void TLMDSectionBarView::SetAllowDown(bool Value) {
    if (Value == allowDown_) return;
    allowDown_ = Value;
    if (!Value) {
        // The flags are written directly, so releasing the items this way raises no item events.
        for (int i = 0; i < items_->Count(); ++i) items_->Items(i)->down_ = false;
        pressedItem_ = nullptr;
    }
    Invalidate();
}

// ---- layout --------------------------------------------------------------------------------------------------------

// Asking a window-less control for its client rectangle would make its window: without one it is its size.
TRect TLMDSectionBarView::C() const {
    auto* self = const_cast<TLMDSectionBarView*>(this);
    return HandleAllocated() ? self->ClientRect() : TRect{0, 0, Width(), Height()};
}

int TLMDSectionBarView::TextHeight() const {
    return LMDGetFontHeight(Font());
}

// Returns the height of a whole row, including the gap between items. Take ItemsSpace 4,
// ImageSpace 2, CaptionSpace 3 and text 13 high. Small style with a 16 pixel image compares 4 + 16
// + 4 = 24 with 8 + 6 + 13 = 27 and gives 27. Large style with a 32 pixel image stacks the parts:
// 40 + 19 = 59.
int TLMDSectionBarView::GetItemsHeight() const {
    const SBT* t = Theme();
    // The fallback is 1 rather than 0, so that callers which divide by the row height still can.
    if (!t) return 1;
    int a = t->GetInteger(SBT::ItemsSpace);
    if (const TCustomImageList* list = GetImageList()) a += list->Height() + 2 * t->GetInteger(SBT::ImageSpace);
    const int b = 2 * t->GetInteger(SBT::CaptionSpace) + TextHeight();
    if (viewStyle_ == lvsSmallImages) return std::max(a, 2 * t->GetInteger(SBT::ItemsSpace) + b);
    return a + b;
}

// Recomputes what depends on the item count, row height or window size. It must run after a change
// to one of these and before item rectangles are used, since they are built from Position.
void TLMDSectionBarView::RealignItems() {
    // items_ is null before MakeItems and again while the destructor is resetting it, so a call at
    // those times leaves the layout alone.
    if (!HandleAllocated() || !items_) return;
    const int h = GetItemsHeight();
    listTop_ = 0;
    clientHeight_ = C().Height();
    totalHeight_ = items_->Count() * h;
    offset_ = std::clamp(offset_, 0, std::max(totalHeight_, 0));
    // Position is counted from the top of the list, not of the window. The rectangle methods
    // subtract offset_ themselves, so scrolling needs no new positions.
    for (int i = 0; i < items_->Count(); ++i) items_->Items(i)->Position = i * h;
}

// The full row including the gap, so consecutive rows meet without a hole. Dragging uses this one,
// which keeps a drop row under the pointer even between two items; painting and mouse hits use
// GetItemRect.
TRect TLMDSectionBarView::GetRawItemRect(TLMDSectionBarItem* Item) const {
    const TRect c = C();
    const int top = c.Top + Item->Position - offset_;
    return {c.Left, top, c.Right - 1, top + GetItemsHeight()};
}

// The row without its gap: half of ItemsSpace is left out at the top and the rest at the bottom. A
// row of 59 with ItemsSpace 4 starts 2 pixels lower and is 55 high.
TRect TLMDSectionBarView::GetItemRect(TLMDSectionBarItem* Item) const {
    const TRect c = C();
    const SBT* t = Theme();
    const int es = t ? t->GetInteger(SBT::ItemsSpace) : 0;
    const int top = c.Top + es / 2 + Item->Position - offset_;
    return {c.Left, top, c.Right - 1, top + GetItemsHeight() - es};
}

TRect TLMDSectionBarView::GetImageRect(TLMDSectionBarItem* Item) const {
    TRect r = GetItemRect(Item);
    const SBT* t = Theme();
    const int is = t ? t->GetInteger(SBT::ImageSpace) : 0;
    const TCustomImageList* list = GetImageList();
    // Without an image list the whole item, inset by ImageSpace, stands in for the image.
    // GetCaptionRect returns the same area in that case.
    if (!list) {
        gdi::InflateRect(r, -is, -is);
        return r;
    }
    const int w = list->Width(), h = list->Height();
    if (viewStyle_ == lvsSmallImages) {
        const int top = r.Top + (GetItemsHeight() - h - 2 * is) / 2 + is;
        return {r.Left + is, top, r.Left + is + w, top + h};
    }
    const int left = r.Left + (r.Width() - w) / 2;
    return {left, r.Top + is, left + w, r.Top + is + h};
}

TRect TLMDSectionBarView::GetCaptionRect(TLMDSectionBarItem* Item) const {
    TRect r = GetItemRect(Item);
    const SBT* t = Theme();
    const int is = t ? t->GetInteger(SBT::ImageSpace) : 0, cs = t ? t->GetInteger(SBT::CaptionSpace) : 0;
    if (!GetImageList()) {
        gdi::InflateRect(r, -is, -is);
        return r;
    }
    // The caption is placed from the image rectangle, to its right in the small style and below it
    // in the large one, so a change to GetImageRect moves the caption too.
    const TRect image = GetImageRect(Item);
    r.Right -= cs;
    r.Bottom -= cs;
    if (viewStyle_ == lvsSmallImages) {
        r.Left = image.Right + is + cs;
        r.Top += cs;
    } else {
        r.Left += cs;
        r.Top = image.Bottom + is + cs;
    }
    return r;
}

// Gives the area that is highlighted and framed for the theme's selection style. For the icon and
// caption styles it adds back the spacing that separates the image or caption from its
// surroundings.
TRect TLMDSectionBarView::GrowItemRect(TLMDSectionBarItem* Item) const {
    const SBT* t = Theme();
    const TLMDSectionBarSelectionStyle style = t ? t->SelectionStyle() : lssFull;
    TRect r;
    switch (style) {
    case lssFull:
        r = GetItemRect(Item);
        gdi::InflateRect(r, -1, -1);
        break;
    case lssIcon: {
        r = GetImageRect(Item);
        // t cannot be null here or in the caption case: without a theme the style falls back to
        // lssFull.
        const int is = t->GetInteger(SBT::ImageSpace);
        gdi::InflateRect(r, is, is);
        break;
    }
    case lssCaption: {
        r = GetCaptionRect(Item);
        const int cs = t->GetInteger(SBT::CaptionSpace);
        gdi::InflateRect(r, cs, cs);
        break;
    }
    }
    return r;
}

// Works on the rectangles without the gap, so a point between two items gives null. Disabled items
// are returned as well; the mouse handlers filter them out.
TLMDSectionBarItem* TLMDSectionBarView::GetItemAtPos(int X, int Y) const {
    for (int i = 0; i < items_->Count(); ++i)
        if (SectionView_Contains(GetItemRect(items_->Items(i)), X, Y)) return items_->Items(i);
    return nullptr;
}

bool TLMDSectionBarView::IsItemVisible(TLMDSectionBarItem* Item) const {
    const TRect r = GetItemRect(Item), c = C();
    return (r.Top >= c.Top && r.Top <= c.Bottom) || (r.Bottom >= c.Top && r.Bottom <= c.Bottom);
}

void TLMDSectionBarView::Resize() {
    TCustomControl::Resize();
    // The order matters: CheckScrollVisible compares the client height with totalHeight_, which
    // the realignment brings up to date.
    RealignItems();
    CheckScrollVisible();
}

void TLMDSectionBarView::CMVisibleChanged(TMessage& Message) {
    DispatchFrom(ClassOf<inherited>(), Message);
    if (Visible()) RealignItems();
}

void TLMDSectionBarView::CMFontChanged(TMessage& Message) {
    DispatchFrom(ClassOf<inherited>(), Message);
    RealignItems();
}

// ---- painting ------------------------------------------------------------------------------------------------------

void TLMDSectionBarView::WMEraseBkgnd(TMessage& Message) {
    // Reports the background as erased. DrawBackground fills the whole client area in the same
    // paint, so a separate erase would only add flicker.
    Message.Result = 1;
}

void TLMDSectionBarView::Paint() {
    TCanvas* canvas = Canvas();
    const TRect c = C();
    gdi::IntersectClipRect(canvas->Handle(), c.Left, c.Top, c.Right, c.Bottom);
    try {
        DrawBackground();
        DrawItems();
    } catch (...) {
        // A failing item painter must not take the window down with it.
    }
    // Reached after a failed painter too, since the handler above swallows the exception; the
    // canvas does not keep the narrowed clip region.
    gdi::SelectClipRgn(canvas->Handle(), nullptr);
}

// Paints the view into a device context of the caller by lending it to the canvas for one Paint
// call. The handle is taken off again on both the normal and the failing path, or later drawing
// would go to a context the view does not own.
void TLMDSectionBarView::PaintTo(gdi::HDC DC) {
    TCanvas* canvas = Canvas();
    canvas->SetHandle(DC);
    try {
        Paint();
    } catch (...) {
        canvas->SetHandle(nullptr);
        throw;
    }
    canvas->SetHandle(nullptr);
}

void TLMDSectionBarView::DrawBackground() {
    TCanvas* canvas = Canvas();
    bool done = false;
    // A hook that sets done has painted the background itself, and the fill below is skipped.
    OnDrawBackgroundHook(this, canvas, C(), done);
    if (done) return;
    const SBT* t = Theme();
    canvas->Brush()->SetStyle(bsSolid);
    canvas->Brush()->SetColor(t ? t->GetColor(SBT::ViewBackground) : Color());
    canvas->FillRect(C());
}

void TLMDSectionBarView::DrawItems() {
    // Without a theme there are no colours or spacings to draw with, so just the background
    // appears.
    if (!Theme()) return;
    for (int i = 0; i < items_->Count(); ++i) {
        TLMDSectionBarItem* item = items_->Items(i);
        if (!IsItemVisible(item)) continue;
        // The down item, the hot item and the drop mark keep their looks through a repaint.
        if (allowDown_ && item->Down())
            SelectItemImmediatly(item, true);
        else if (item == hotItem_)
            SelectItemImmediatly(item, item == pressedItem_);
        else if (i == dropIndex_)
            SelectItemImmediatly(item, false);
        else
            DrawItem(item);
    }
}

void TLMDSectionBarView::DrawItem(TLMDSectionBarItem* Item) {
    // Cleared before the hook, so an item painted entirely by the hook does not keep an old value.
    // CheckMousePos reads the flag to decide whether the full caption is worth showing as a hint.
    Item->CaptionCut = false;
    TCanvas* canvas = Canvas();
    bool done = false;
    OnDrawItemHook(this, canvas, GetItemRect(Item), Item, done);
    if (done) return;
    const SBT* t = Theme();
    if (!t) return;
    TCustomImageList* list = GetImageList();
    // An index of -1 or one past the end of the list draws no image, but the caption still keeps
    // its place beside or below the empty image area.
    if (list && Item->ImageIndex() >= 0 && Item->ImageIndex() < list->Count()) {
        const TRect image = GetImageRect(Item);
        list->Draw(canvas, image.Left, image.Top, Item->ImageIndex(), Item->Enabled());
    }
    TRect caption = GetCaptionRect(Item);
    // The font has to be on the canvas before TextWidth below, because the cut test measures with
    // it.
    canvas->Font()->Assign(Font());
    canvas->Font()->SetColor(t->GetColor(Item->Enabled() ? SBT::TextColor : SBT::DisableTextColor));
    canvas->Brush()->SetStyle(bsClear);
    const unsigned flags = gdi::DT_SINGLELINE | gdi::DT_VCENTER | gdi::DT_END_ELLIPSIS |
                           (viewStyle_ == lvsLargeImages ? gdi::DT_CENTER : gdi::DT_LEFT);
    if (ShowHint() && canvas->TextWidth(Item->Caption()) > caption.Width()) Item->CaptionCut = true;
    LMDDrawText(canvas, Item->Caption(), nullptr, caption, flags);
    // Puts back the solid brush, since the clear style set for the text would stop later fills
    // from covering anything.
    canvas->Brush()->SetStyle(bsSolid);
}

// Draws left and top in the first colour, right and bottom in the second. Callers swap the two
// colours to make the frame look raised or sunken.
void TLMDSectionBarView::DrawSelectedFrame(TLMDSectionBarItem* Item, TColor TopLeftColor, TColor BottomRightColor) {
    const TRect r = GrowItemRect(Item);
    TCanvas* canvas = Canvas();
    canvas->Pen()->SetStyle(psSolid);
    canvas->Pen()->SetWidth(1);
    canvas->Pen()->SetColor(TopLeftColor);
    canvas->MoveTo(r.Left, r.Bottom - 1);
    canvas->LineTo(r.Left, r.Top);
    canvas->LineTo(r.Right - 1, r.Top);
    canvas->Pen()->SetColor(BottomRightColor);
    canvas->LineTo(r.Right - 1, r.Bottom - 1);
    // LineTo leaves out its end point, so the line runs one pixel too far to cover the corner:
    // with Left = 10 it goes to 9 and the last pixel drawn is 10.
    canvas->LineTo(r.Left - 1, r.Bottom - 1);
}

// Paints one item with its highlight straight onto the canvas. DrawItems calls it during a paint,
// while the mouse handlers call it outside one so that the look changes without waiting for a
// repaint. The background and frame come first, then DrawItem puts the image and text on top.
void TLMDSectionBarView::SelectItemImmediatly(TLMDSectionBarItem* Item, bool Pressed) {
    const SBT* t = Theme();
    if (!Item || !t || !HandleAllocated()) return;
    TCanvas* canvas = Canvas();
    const TRect c = C();
    gdi::IntersectClipRect(canvas->Handle(), c.Left, c.Top, c.Right, c.Bottom);
    canvas->Brush()->SetStyle(bsSolid);
    canvas->Brush()->SetColor(t->GetColor(Item == hotItem_ ? SBT::ItemSelectedBackground : SBT::ViewBackground));
    TRect frame = GrowItemRect(Item);
    if (Pressed) {
        // The down colour goes to the item being pressed and to a down item away from the pointer.
        // A down item that is merely hot keeps the hot background and shows its state through the
        // sunken frame.
        if (Item != hotItem_ || Item == pressedItem_) canvas->Brush()->SetColor(t->GetColor(SBT::ItemDownBackGround));
        canvas->FillRect(frame);
        DrawSelectedFrame(Item, t->GetColor(SBT::ItemBorderBlack), t->GetColor(SBT::ItemBorderLight));
    } else if (Item->Index() != dropIndex_) {
        canvas->FillRect(frame);
        DrawSelectedFrame(Item, t->GetColor(SBT::ItemBorderLight), t->GetColor(SBT::ItemBorderBlack));
    } else if (!scrolling_) {
        // This branch is the drop mark: one pixel smaller than the normal highlight, with a flat
        // border. While scrolling_ is set it is left out and just the item itself is drawn.
        gdi::InflateRect(frame, -1, -1);
        canvas->Brush()->SetColor(t->GetColor(SBT::ItemDragBackground));
        canvas->FillRect(frame);
        canvas->Brush()->SetColor(t->GetColor(SBT::ItemDragBorder));
        canvas->FrameRect(frame);
    }
    DrawItem(Item);
    gdi::SelectClipRgn(canvas->Handle(), nullptr);
}

// Queues a repaint of the client area without an erase. It computes no layout, so a change that
// moves items needs RealignItems first.
void TLMDSectionBarView::MinimumUpdate() {
    if (!HandleAllocated()) return;
    const TRect c = C();
    wm::InvalidateRect(Handle(), &c, false);
}

void TLMDSectionBarView::UpdateItems(TLMDSectionBarItem* Item, TLMDSectionBarUpdateKind Kind) {
    if (Kind == lukAll) {
        RealignItems();
        CheckScrollVisible();
        // A null Item stands for a change to the whole list, after which the hot item can no
        // longer be relied on.
        if (!Item || Item == hotItem_) hotItem_ = nullptr;
    }
    MinimumUpdate();
}

void TLMDSectionBarView::InvalidateFrame(TLMDSectionBarItem* Item) {
    if (!HandleAllocated() || !Item) return;
    TRect r = GrowItemRect(Item);
    ++r.Right;
    ++r.Bottom;
    wm::InvalidateRect(Handle(), &r, false);
}

// Drops the view's plain pointers to an item that is going away. Any new member that points to an
// item has to be cleared here too, or it would be left dangling.
void TLMDSectionBarView::ForgetItem(TLMDSectionBarItem* Item) {
    if (hotItem_ == Item) hotItem_ = nullptr;
    if (pressedItem_ == Item) pressedItem_ = nullptr;
    if (dragItem_ == Item) dragItem_ = nullptr;
}

// ---- scrolling -----------------------------------------------------------------------------------------------------

void TLMDSectionBarView::Scroll(int Delta, bool Animate) {
    const SBT* t = Theme();
    if (!t) return;
    // An earlier animation is brought to its end first, because Delta is checked against offset_
    // and there is one scrollRemaining_ for both.
    FinishScroll();
    // Stops at the top of the list: with offset 25 and Delta -40 the move becomes -25.
    if (offset_ + Delta < 0) Delta = -offset_;
    if (Delta == 0) return;
    // Pending painting is flushed before the scroll, because ScrollBy moves the pixels already on
    // screen and would carry outdated ones along.
    if (HandleAllocated()) Update();
    scrolling_ = true;
    const int step = t->GetInteger(SBT::ScrollStep);
    // A distance no longer than one step is not worth a timer and is done at once below. In the
    // animated case scrolling_ stays set until FinishScroll clears it.
    if (Animate && step > 0 && step < std::abs(Delta)) {
        // The steps come one a tick, so the loop keeps running between them.
        scrollRemaining_ = Delta;
        scrollTimer_->SetEnabled(true);
        return;
    }
    ScrollBy(Delta);
    CheckScrollVisible();
    scrolling_ = false;
}

void TLMDSectionBarView::OnScrollTimer(TObject*) {
    const SBT* t = Theme();
    const int step = t ? t->GetInteger(SBT::ScrollStep) : 0;
    // Full steps are taken while more than one step remains; the rest goes to FinishScroll. With
    // ScrollStep 4 and Delta 40, nine ticks move 4 each and the tenth finishes the last 4. If the
    // theme has gone, step is 0 and the whole remainder is done in one go.
    if (step > 0 && step < std::abs(scrollRemaining_)) {
        const int d = scrollRemaining_ > 0 ? step : -step;
        ScrollBy(d);
        scrollRemaining_ -= d;
        if (HandleAllocated()) Update();
        return;
    }
    FinishScroll();
}

void TLMDSectionBarView::FinishScroll() {
    // The enabled timer is the sign of an unfinished animation, so calling this with none running
    // does nothing.
    if (!scrollTimer_->Enabled()) return;
    scrollTimer_->SetEnabled(false);
    ScrollBy(scrollRemaining_);
    scrollRemaining_ = 0;
    CheckScrollVisible();
    scrolling_ = false;
}

void TLMDSectionBarView::ScrollBy(int Pixels) {
    if (Pixels == 0) return;
    offset_ += Pixels;
    if (HandleAllocated()) {
        const TRect c = C();
        // The sign is reversed because a larger offset moves the contents up. Windows shifts the
        // existing pixels within c and invalidates the uncovered strip, so just that strip needs
        // painting.
        wm::ScrollWindow(Handle(), 0, -Pixels, &c, &c);
    }
}

void TLMDSectionBarView::OnUpScrollButton() {
    Scroll(-GetItemsHeight(), true);
}
void TLMDSectionBarView::OnDownScrollButton() {
    Scroll(GetItemsHeight(), true);
}

// Works out whether there are rows above and below the visible part and tells the bar when either
// answer changes; the last parameter is 0 for up and 1 for down. With four rows of 40 in a view
// 100 high, offset 60 leaves 160 - 60 = 100, so nothing remains below. OnDragTimer relies on these
// flags, so they must follow each change of offset or layout.
void TLMDSectionBarView::CheckScrollVisible() {
    const bool up = offset_ > 0;
    const bool down = C().Height() < totalHeight_ - listTop_ - offset_;
    TWinControl* bar = Parent() ? Parent()->Parent() : nullptr;
    if (up != upVisible_) {
        upVisible_ = up;
        if (bar) bar->Perform(LMDBAR_UPDATESCROLL, 0, 0);
    }
    if (down != downVisible_) {
        downVisible_ = down;
        if (bar) bar->Perform(LMDBAR_UPDATESCROLL, 0, 1);
    }
}

void TLMDSectionBarView::ScrollInView(TLMDSectionBarItem* Item) {
    if (!Item || !Visible() || !HandleAllocated()) return;
    const TRect r = GetItemRect(Item), c = C();
    if (r.Top >= c.Top && r.Bottom <= c.Bottom) return;
    // Scrolls by the smallest amount that shows the item, to the top edge if it lies above and to
    // the bottom edge otherwise. With a row height of 40, an item top at 190 and the view's bottom
    // at 200, the move is 40 + 190 - 200 = 30.
    if (r.Top < c.Top)
        Scroll(r.Top - c.Top, false);
    else
        Scroll(GetItemsHeight() + r.Top - c.Bottom, false);
    CheckScrollVisible();
}

// Gives the distance for one auto-scroll step, chosen so that a strip of 2 * DragSpace + 1 pixels
// of the next hidden row stays visible. Up is negative, down positive.
int TLMDSectionBarView::GetScrollChange(bool Up) const {
    const SBT* t = Theme();
    const int h = GetItemsHeight(), ds = t ? t->GetInteger(SBT::DragSpace) : 0;
    if (h <= 0) return 0;
    if (Up) {
        // The remainder of a negative number is negative or zero in C++. With h = 40, DragSpace 5
        // and offset 100, -111 % 40 is -31, so the offset becomes 69 and row 2, which starts at
        // 80, lands at y = 11. A remainder of zero would not move at all, hence the full row.
        const int r = (-2 * ds - offset_ - 1) % h;
        return r == 0 ? -h : r;
    }
    // With the same values and a client height of 200, 289 % 40 is 9 and the result is 31. The
    // lower edge then lies at 331, 11 pixels into the row that starts at 320.
    return h - ((offset_ + C().Height() - 2 * ds - 1) % h);
}

// ---- down items and item events ------------------------------------------------------------------------------------

TLMDSectionBarItem* TLMDSectionBarView::GetPressed() const {
    for (int i = 0; i < items_->Count(); ++i)
        if (items_->Items(i)->Down()) return items_->Items(i);
    return nullptr;
}

// Makes Item the one down item without raising item events. Null, a disabled item or a view
// without allowDown_ leaves no item down.
void TLMDSectionBarView::SetPressed(TLMDSectionBarItem* Item) {
    pressedItem_ = nullptr;
    for (int i = 0; i < items_->Count(); ++i) {
        TLMDSectionBarItem* it = items_->Items(i);
        it->down_ = allowDown_ && it == Item && it->Enabled();
        if (it->down_) pressedItem_ = it;
    }
    Invalidate();
}

// Restores the rule of at most one down item after the flag of Item was changed; callers set down_
// first. If Item is down the others are released with their events, otherwise Item is reported as
// unselected. Null releases all items without events.
void TLMDSectionBarView::CheckDownItem(TLMDSectionBarItem* Item) {
    if (!Item) {
        for (int i = 0; i < items_->Count(); ++i) items_->Items(i)->down_ = false;
        pressedItem_ = nullptr;
        MinimumUpdate();
        return;
    }
    if (!allowDown_) return;
    if (Item->Down()) {
        for (int i = 0; i < items_->Count(); ++i) {
            TLMDSectionBarItem* other = items_->Items(i);
            if (other == Item || !other->Down()) continue;
            other->down_ = false;
            DoUnPressItem(other);
        }
    } else {
        DoUnSelectItem(Item);
    }
}

void TLMDSectionBarView::DoSelect() {
    OnItemEvent(this, istGeneral, hotItem_);
}

void TLMDSectionBarView::DoSelectItem(TLMDSectionBarItem* Item) {
    // Set before the events, so that a handler asking for the hot item sees the new one.
    hotItem_ = Item;
    OnItemEvent(this, istItemSelect, Item);
    if (Item) Item->OnMouseEnter(Item);
}

void TLMDSectionBarView::DoUnSelectItem(TLMDSectionBarItem* Item) {
    OnItemEvent(this, istItemUnSelect, Item);
    if (Item) Item->OnMouseExit(Item);
    InvalidateFrame(Item);
}

void TLMDSectionBarView::DoUnPressItem(TLMDSectionBarItem* Item) {
    Item->OnItemUp(Item);
    OnItemEvent(this, istItemUnSelect, Item);
    InvalidateFrame(Item);
}

void TLMDSectionBarView::DoItemClick() {
    // Read once, so that the view's event and the item's own Click concern the same item even if
    // the handler changes hotItem_.
    TLMDSectionBarItem* item = hotItem_;
    OnItemEvent(this, istItemClick, item);
    if (item) item->Click();
}

void TLMDSectionBarView::Click() {
    TCustomControl::Click();
    OnItemEvent(this, istClick, nullptr);
}

// ---- mouse ---------------------------------------------------------------------------------------------------------

void TLMDSectionBarView::CheckMousePos(int X, int Y, bool Force) {
    TLMDSectionBarItem* item = GetItemAtPos(X, Y);
    // A disabled item counts as empty space: it does not become hot and gives no hint.
    if (item && !item->Enabled()) item = nullptr;
    if (item == hotItem_ && !Force) return;
    if (Force) {
        if (item)
            DoSelectItem(item);
        else
            hotItem_ = nullptr;
        Invalidate();
    } else {
        if (hotItem_) DoUnSelectItem(hotItem_);
        hotItem_ = nullptr;
        if (item) {
            DoSelectItem(item);
            SelectItemImmediatly(item, item == pressedItem_ || item->Down());
        }
    }
    // The hint is left alone while the button is down. An item's own hint comes first, then its
    // caption if that was cut off; the immediate drawing above has just refreshed CaptionCut for a
    // newly hot item.
    if (!leftDown_) {
        std::string text;
        if (item && ShowHint()) text = !item->Hint().empty() ? item->Hint() : item->CaptionCut ? item->Caption() : "";
        SetHint(text);
        if (!text.empty())
            SectionView_ActivateHint(this);
        else if (Application)
            Application->CancelHint();
    }
    DoSelect();
}

void TLMDSectionBarView::WMMouseMove(TMessage& Message) {
    DispatchFrom(ClassOf<inherited>(), Message);
    if (ComponentState().Contains(csDesigning)) return;
    // The casts to int16_t keep the sign. With the mouse captured the pointer can be left of or
    // above the view, where a low word of 0xFFFB has to mean -5 and not 65531.
    const int x = static_cast<int16_t>(Message.LParam & 0xFFFF),
              y = static_cast<int16_t>((Message.LParam >> 16) & 0xFFFF);
    mousePos_ = {x, y};
    // A press turns into a drag once the pointer is more than 5 pixels away on either axis: from x
    // = 50, 55 is still a click and 56 starts the drag. A read-only view does not start one.
    if (leftDown_ && !dragging_ && !readOnly_ && (std::abs(x - downPos_.X) > 5 || std::abs(y - downPos_.Y) > 5)) {
        dragging_ = true;
        dragItem_ = pressedItem_;
        SectionView_ActiveDrag = this;
        SetMouseCapture(true);
    }
    if (dragging_)
        DragMove(x, y);
    else
        CheckMousePos(x, y, false);
}

void TLMDSectionBarView::WMLButtonDown(TMessage& Message) {
    DispatchFrom(ClassOf<inherited>(), Message);
    if (ComponentState().Contains(csDesigning)) return;
    // The item under the press (the framework's handling may have taken the hot item away meanwhile).
    const int px = static_cast<int16_t>(Message.LParam & 0xFFFF),
              py = static_cast<int16_t>((Message.LParam >> 16) & 0xFFFF);
    TLMDSectionBarItem* item = GetItemAtPos(px, py);
    // A press on empty space or a disabled item leaves leftDown_ false, and WMLButtonUp then
    // passes the release to the inherited handling.
    if (!item || !item->Enabled()) return;
    hotItem_ = item;
    SetDropIndex(-1);
    pressedItem_ = item;
    // Set even when allowDown_ is off, to give the pressed look; WMLButtonUp takes it back in that
    // case.
    item->down_ = true;
    CheckDownItem(item);
    SelectItemImmediatly(item, true);
    leftDown_ = true;
    // A read-only view still tracks the press, so the release can click the item, but it leaves
    // before the capture and the auto-scroll timer are set up.
    if (readOnly_) {
        downPos_ = {-99, -99};
        return;
    }
    SetMouseCapture(true);
    timer_->SetInterval(200);
    timer_->SetEnabled(true);
    downPos_ = {px, py};
}

void TLMDSectionBarView::WMLButtonUp(TMessage& Message) {
    timer_->SetEnabled(false);
    if (!leftDown_) {
        DispatchFrom(ClassOf<inherited>(), Message);
        return;
    }
    SetMouseCapture(false);
    if (Screen) Screen->SetCursor(crDefault);
    const int x = static_cast<int16_t>(Message.LParam & 0xFFFF),
              y = static_cast<int16_t>((Message.LParam >> 16) & 0xFFFF);
    if (dragging_) {
        // Dropped only where the control under the pointer takes it.
        const bool accept = dragTarget_ && DragNotifyControl(dragTarget_, x, y);
        if (auto* old = dynamic_cast<TLMDSectionBarView*>(dragTarget_)) old->SetDropIndex(-1);
        DoEndDrag(accept ? dragTarget_ : nullptr, x, y);
    } else if (pressedItem_ && hotItem_ == pressedItem_) {
        if (allowDown_) {
            pressedItem_->down_ = true;
            CheckDownItem(pressedItem_);
        }
        DoItemClick();
    }
    // The press and drag state is cleared after the drop and click handling, which still read it.
    leftDown_ = false;
    dragging_ = false;
    dragTarget_ = nullptr;
    dragItem_ = nullptr;
    if (SectionView_ActiveDrag == this) SectionView_ActiveDrag = nullptr;
    if (!allowDown_ && hotItem_) {
        hotItem_->down_ = false;
        DoUnSelectItem(hotItem_);
    }
    // Covers the item that was pressed but is no longer the hot one, so its flag does not stay set
    // in a view without down items.
    if (!allowDown_ && pressedItem_) pressedItem_->down_ = false;
    hotItem_ = nullptr;
    pressedItem_ = nullptr;
    Invalidate();
}

void TLMDSectionBarView::CMMouseLeave(TMessage& Message) {
    DispatchFrom(ClassOf<inherited>(), Message);
    // A nonzero LParam means the pointer left a child control and not the view itself. During a
    // press the hot item is kept, because the mouse is captured and the release still needs it.
    if (Message.LParam != 0 || leftDown_) return;
    if (hotItem_ && hotItem_->Enabled()) DoUnSelectItem(hotItem_);
    hotItem_ = nullptr;
    DoSelect();
}

// Scrolls this view while the pointer rests near its top or bottom edge, even if the mouse does
// not move. It can run in the source view or in a view the drag is over. The zone is half a row:
// with rows of 40 in a view 200 high, above 20 or below 180.
void TLMDSectionBarView::OnDragTimer(TObject*) {
    const TRect client = C(), c = C();
    if (!gdi::PtInRect(client, mousePos_)) return;
    const int half = GetItemsHeight() / 2;
    int delta = 0;
    if (mousePos_.Y < c.Top + half && upVisible_)
        delta = GetScrollChange(true);
    else if (mousePos_.Y > c.Bottom - half && downVisible_)
        delta = GetScrollChange(false);
    if (delta == 0) return;
    Scroll(delta, false);
    // The row under the pointer is a different one after the scroll, so the old mark is removed
    // before the move is replayed.
    SetDropIndex(-1);
    // The move is replayed, so that the drop mark follows the list.
    if (TLMDSectionBarView* source = SectionView_ActiveDrag) {
        TPoint cursor;
        wm::GetCursorPos(&cursor);
        // DragMove expects coordinates of the source view, which need not be the view whose timer
        // fired.
        const TPoint p = source->ScreenToClient(cursor);
        source->DragMove(p.X, p.Y);
    }
}

// ---- dragging ------------------------------------------------------------------------------------------------------

void TLMDSectionBarView::SetDropIndex(int Index) {
    if (Index == dropIndex_) return;
    auto invalidateRow = [this](int i) {
        if (i >= 0 && i < items_->Count() && HandleAllocated()) {
            const TRect r = GetRawItemRect(items_->Items(i));
            wm::InvalidateRect(Handle(), &r, false);
        }
    };
    invalidateRow(dropIndex_);
    dropIndex_ = Index;
    invalidateRow(dropIndex_);
}

// Finds the row a drop at X, Y would refer to. It refuses points outside the view, a drag without
// an item, and the dragged item's own row. With three rows of 40, y = 130 lies below them and
// gives index 2. An empty view accepts with index -1 and a rectangle of no height.
bool TLMDSectionBarView::GetDropPosition(int X, int Y, TRect& Rect, int& Index) const {
    const TRect c = C();
    if (!gdi::PtInRect(c, {X, Y})) return false;
    Index = -1;
    for (int i = 0; i < items_->Count(); ++i)
        if (SectionView_Contains(GetRawItemRect(items_->Items(i)), X, Y)) {
            Index = i;
            break;
        }
    if (Index < 0 && items_->Count() > 0 && Y >= GetRawItemRect(items_->Items(items_->Count() - 1)).Bottom)
        Index = items_->Count() - 1;
    if (!dragItem_) return false;
    if (Index >= 0 && dragItem_ == items_->Items(Index)) return false;
    Rect = Index >= 0 ? GetRawItemRect(items_->Items(Index)) : TRect{c.Left, c.Top, c.Right - 1, c.Top};
    return true;
}

bool TLMDSectionBarView::CanDropItem(int X, int Y) const {
    TRect r;
    int i;
    return GetDropPosition(X, Y, r, i);
}

// Offers the drag to Control and returns its answer. X and Y are in this view's coordinates and go
// through the screen to those of the control.
bool TLMDSectionBarView::DragNotifyControl(TControl* Control, int X, int Y) {
    const TPoint p = Control->ScreenToClient(ClientToScreen({X, Y}));
    bool accept = true;
    Control->DragOver(this, p.X, p.Y, dsDragMove, accept);
    // Stored even when the drop is refused, since that view's auto-scroll timer reads the position
    // and must not work with an old one.
    if (auto* view = dynamic_cast<TLMDSectionBarView*>(Control)) view->mousePos_ = p;
    return accept;
}

void TLMDSectionBarView::DragMove(int X, int Y) {
    // The previous target hears of the move before it can be replaced. This may set its drop mark
    // again, so the clean-up below has to come after it.
    if (dragTarget_) DragNotifyControl(dragTarget_, X, Y);
    TControl* target = FindDragTarget(ClientToScreen({X, Y}), false);
    if (target != dragTarget_) {
        // The view the drag left loses its drop mark and its auto-scroll.
        if (auto* old = dynamic_cast<TLMDSectionBarView*>(dragTarget_)) {
            old->SetDropIndex(-1);
            // The source view's own timer keeps running, because the pointer may return to it;
            // WMLButtonUp stops it at the end.
            if (old != this) old->timer_->SetEnabled(false);
        }
        dragTarget_ = target;
    }
    const bool accept = target && DragNotifyControl(target, X, Y);
    if (Screen) Screen->SetCursor(accept ? crDrag : crNoDrop);
}

void TLMDSectionBarView::DragOver(TObject* Source, int X, int Y, TDragState State, bool& Accept) {
    OnDragOverHook(this, Source, X, Y, State, Accept);
    auto* bar = dynamic_cast<TLMDCustomSectionBar*>(BarInterface());
    Accept = bar && bar->SectionDrag();
    auto* source = dynamic_cast<TLMDSectionBarView*>(Source);
    // A view takes its own items back in any case. From elsewhere it needs a bar that allows
    // dragging between sections, a view that is not read-only, and another section view as the
    // source.
    Accept = Source == this || (Accept && !readOnly_ && source);
    if (!Accept) return;
    // GetDropPosition works with the dragItem_ of the view it runs in, so a target view borrows
    // the source's pressed item.
    dragItem_ = source ? source->pressedItem_ : nullptr;
    mousePos_ = {X, Y};
    // WMLButtonDown started the timer of the source view only; a view the drag enters starts its
    // own here to be able to auto-scroll.
    if (source != this && !timer_->Enabled()) {
        timer_->SetInterval(200);
        timer_->SetEnabled(true);
    }
    TRect r;
    int index = -1;
    if (!GetDropPosition(X, Y, r, index)) {
        SetDropIndex(-1);
        Accept = false;
        return;
    }
    SetDropIndex(index);
}

// Carries out the drop. Within one view the item just changes its index; between views a copy is
// made in the target and the original is freed. A null or foreign Target ends the drag without
// moving anything.
void TLMDSectionBarView::DoEndDrag(TObject* Target, int X, int Y) {
    inherited::DoEndDrag(Target, X, Y);
    TLMDSectionBarItem* item = dragItem_;
    SetDropIndex(-1);
    auto* target = dynamic_cast<TLMDSectionBarView*>(Target);
    if (!target) return;
    if (target != this) target->timer_->SetEnabled(false);
    const TPoint p = target->ScreenToClient(ClientToScreen({X, Y}));
    // Lent for the one call below, as GetDropPosition refuses every point without a dragged item.
    // It is cleared again so the target keeps no pointer to an item that is about to be freed.
    target->dragItem_ = dragItem_;
    TRect r;
    int index = -1;
    const bool drop = target->GetDropPosition(p.X, p.Y, r, index);
    target->SetDropIndex(-1);
    target->dragItem_ = nullptr;
    if (!drop) return;
    // Raised before the item moves, so handlers still find it at its old place.
    target->OnDragDrop(target, this, p.X, p.Y);
    if (!item) return;
    if (target == this) {
        if (index >= 0) item->SetIndex(index);
        RealignItems();
        Invalidate();
        return;
    }
    // Below the last row of another view the item is appended (its index would put it before the last item).
    const int count = target->items_->Count();
    if (count > 0 && p.Y >= target->GetRawItemRect(target->items_->Items(count - 1)).Bottom) index = count;
    TLMDSectionBarItem* copy = target->items_->Add();
    // count was taken before Add, so it is also the last valid index now. With three items a drop
    // below them gives 3 and leaves the copy at the end; a drop on an empty view arrives as -1 and
    // is raised to 0.
    copy->SetIndex(std::clamp(index, 0, count));
    copy->Assign(item);
    // The copy stays down only where the target keeps down items, and is then its one down item.
    if (copy->Down() && target->allowDown_) {
        target->pressedItem_ = copy;
        target->CheckDownItem(copy);
    } else {
        copy->down_ = false;
        if (target->pressedItem_ && !target->pressedItem_->Down()) target->pressedItem_ = nullptr;
    }
    target->hotItem_ = nullptr;
    target->RealignItems();
    target->CheckScrollVisible();
    target->Invalidate();
    // The source's pointers are cleared before the item is freed, because WMLButtonUp continues
    // after this call and would otherwise touch the freed item through pressedItem_ or hotItem_.
    pressedItem_ = nullptr;
    hotItem_ = nullptr;
    dragItem_ = nullptr;
    Free(item);
    RealignItems();
    CheckScrollVisible();
    Invalidate();
}
