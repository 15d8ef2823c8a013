// The section bar: button geometry and painting, opening sections with the off-screen sliding animation, hot
// tracking, the arrow buttons, drag-hover opening, the caption editor, the section and item operations, and the
// links to a storage and a theme controller (see LMDSectionBar.h).
#include "controls/LMDSectionBar.h"

#include "controls/Lmdutils.h"
#include "platform/gdi/Dc.h"
#include "platform/gdi/Draw.h"
#include "platform/vcl/Forms.h"
#include "platform/wm/Input.h"
#include "platform/wm/InputCodes.h"
#include "platform/wm/Paint.h"
#include "platform/wm/Queue.h"

#include <algorithm>
#include <cmath>

using namespace vcl;
using gdi::TColor;
using gdi::TPoint;
using gdi::TRect;
using SBT = TLMDSectionBarTheme;

namespace {

// Id of the hot-tracking timer on the bar's own window; WMTimer passes ticks with other ids to the
// inherited handler.
constexpr wm::UINT_PTR kSectionBar_HotTimer = 1;

} // namespace

// ---- TLMDBarClearButton --------------------------------------------------------------------------------------------

TLMDBarClearButton::TLMDBarClearButton(TComponent* AOwner)
    : TSpeedButton(AOwner), timer_(std::make_unique<TTimer>(nullptr)) {
    // The bar paints beneath the button: it draws the arrow itself.
    TControlStyle style = ControlStyle();
    style.Exclude(csOpaque);
    SetControlStyle(style);
    timer_->SetEnabled(false);
    timer_->SetInterval(200);
    timer_->OnTimer = TNotifyEvent(this, &TLMDBarClearButton::OnRepeat);
}

TLMDBarClearButton::~TLMDBarClearButton() = default;

// Scrolls the open section's view by one step, up for ButtonIndex 0 and down otherwise, then
// repaints the button that carries this arrow. Adding ButtonIndex to the active index works
// because the up arrow sits on the open section's button and the down arrow on the one below. With
// the last section open that index equals the section count, which stands for the bottom strip.
void TLMDBarClearButton::Step() {
    if (!Bar) return;
    TLMDSectionBarSection* section = Bar->ActiveSections()->GetSection(Bar->ActiveSectionIndex());
    if (!section || !section->View()) return;
    if (ButtonIndex == 0)
        section->View()->OnUpScrollButton();
    else
        section->View()->OnDownScrollButton();
    Bar->RepaintSectionButton(Bar->ActiveSectionIndex() + ButtonIndex);
}

void TLMDBarClearButton::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TSpeedButton::MouseDown(Button, Shift, X, Y);
    if (Button != mbLeft) return;
    // Set before Step, since the bar reads Held() while painting to draw the arrow sunken.
    held_ = true;
    Step();
    // The first repeat waits 500 ms, so a short click scrolls one step; OnRepeat then shortens the
    // interval to 200 ms.
    timer_->SetInterval(500);
    timer_->SetEnabled(true);
}

void TLMDBarClearButton::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TSpeedButton::MouseUp(Button, Shift, X, Y);
    timer_->SetEnabled(false);
    held_ = false;
    // Repainted after held_ is cleared, so that the edge comes out raised again.
    if (Bar) Bar->RepaintSectionButton(Bar->ActiveSectionIndex() + ButtonIndex);
}

void TLMDBarClearButton::OnRepeat(TObject*) {
    // Scrolling to an end can hide the arrow while the mouse button is still down, so the repeat
    // stops here as well as in MouseUp.
    if (!Visible()) {
        timer_->SetEnabled(false);
        held_ = false;
        return;
    }
    Step();
    timer_->SetInterval(200);
}

// ---- TLMDBarSectionCaptionEdit -------------------------------------------------------------------------------------

TLMDBarSectionCaptionEdit::TLMDBarSectionCaptionEdit(TComponent* AOwner) : TCustomEdit(AOwner) {
    SetVisible(false);
    SetBorderStyle(bsSingle);
    SetAutoSize(false);
    TControlStyle style = ControlStyle();
    // A control with Visible set to false still appears in the form designer unless it has this
    // style.
    style.Include(csNoDesignVisible);
    SetControlStyle(style);
}

// The bar sets parent, bounds, index and text before it calls this. Finished is cleared before the
// focus arrives, so that leaving the editor later stores the text unless another path has ended
// the edit first.
void TLMDBarSectionCaptionEdit::Show(TLMDCustomSectionBar* ABar) {
    Bar = ABar;
    Finished = false;
    SetVisible(true);
    if (CanFocus()) SetFocus();
}

void TLMDBarSectionCaptionEdit::HideEditor() {
    if (!Visible()) return;
    // The event is raised while the editor is still visible and still has its parent and index.
    if (Bar) Bar->OnEditHide(this);
    SetVisible(false);
}

// Writes the text to what is being edited, told apart by the parent: the bar itself means the
// caption of section EditIndex, a view means the caption of its item EditIndex. Changing the
// parent before the text is stored would therefore send it to the wrong place.
void TLMDBarSectionCaptionEdit::StoreCaption() {
    if (!Bar) return;
    const std::string text = Text();
    if (Parent() == Bar) {
        if (TLMDSectionBarSection* s = Bar->ActiveSections()->GetSection(EditIndex)) s->SetCaptionEx(text, true);
        return;
    }
    auto* view = dynamic_cast<TLMDSectionBarView*>(Parent());
    // The items may have changed since the editor opened, so the index is checked again before
    // use.
    if (!view || EditIndex < 0 || EditIndex >= view->Items()->Count()) return;
    bool cancel = false;
    // For an item the change is announced first and a handler can refuse it, in which case the old
    // caption stays and OnItemCaptionChange is not raised.
    Bar->OnItemCaptionChanging(Bar, EditIndex, text, cancel);
    if (cancel) return;
    view->Items()->Items(EditIndex)->SetCaption(text);
    Bar->OnItemCaptionChange(Bar, EditIndex);
}

void TLMDBarSectionCaptionEdit::KeyDown(uint16_t& Key, TShiftState Shift) {
    switch (Key) {
    // A zeroed key counts as handled, so Tab does not move the focus out of the editor.
    case wm::VK_TAB: Key = 0; return;
    case wm::VK_RETURN:
        Key = 0;
        StoreCaption();
        Finished = true;
        HideEditor();
        return;
    case wm::VK_ESCAPE:
        Key = 0;
        // Finished without StoreCaption is what discards the text: hiding the editor takes the
        // focus away, and DoExit then finds nothing left to store.
        Finished = true;
        HideEditor();
        return;
    default: TCustomEdit::KeyDown(Key, Shift);
    }
}

void TLMDBarSectionCaptionEdit::KeyPress(char32_t& Key) {
    // The character messages follow the key-down messages, so the keys handled in KeyDown are
    // swallowed here too; a single-line edit would otherwise beep at them.
    if (Key == U'\t' || Key == U'\r' || Key == 27) {
        Key = 0;
        return;
    }
    TCustomEdit::KeyPress(Key);
}

void TLMDBarSectionCaptionEdit::DoExit() {
    TCustomEdit::DoExit();
    if (!Finished && Visible()) {
        // Set before storing, so that a focus change caused by the handlers StoreCaption calls
        // does not store the text a second time.
        Finished = true;
        StoreCaption();
        HideEditor();
    }
}

// ---- TLMDCustomSectionBar: life and links --------------------------------------------------------------------------

TLMDCustomSectionBar::TLMDCustomSectionBar(TComponent* AOwner)
    : TLMDBarCustomControl(AOwner), dragTimer_(std::make_unique<TTimer>(nullptr)),
      sections_(std::make_unique<TLMDSectionBarSections>(this)), theme_(std::make_unique<TLMDSectionBarTheme>(this)),
      animTimer_(std::make_unique<TTimer>(nullptr)) {
    SetBounds(Left(), Top(), 50, 100);
    SetBevelKind(bkTile);
    SetBevelInner(TPanelBevel::bvNone);
    TControlStyle style = ControlStyle();
    // With the mouse captured, MouseUp arrives even when the button is released outside the bar,
    // and the pressed state can be cleared.
    style.Include(csCaptureMouse);
    style.Exclude(csAcceptsControls);
    SetControlStyle(style);
    theme_->OnChange = TNotifyEvent(this, &TLMDCustomSectionBar::ThemeChanged);
    dragTimer_->SetEnabled(false);
    // The time a drag has to rest on a section button before OnDragTimer opens the section.
    dragTimer_->SetInterval(400);
    dragTimer_->OnTimer = TNotifyEvent(this, &TLMDCustomSectionBar::OnDragTimer);
    animTimer_->SetEnabled(false);
    // The shortest interval: the length of a slide is set by the number of frames,
    // scrollFrequency_, and not by a time.
    animTimer_->SetInterval(1);
    animTimer_->OnTimer = TNotifyEvent(this, &TLMDCustomSectionBar::OnAnimTimer);
    // The editor and the arrow buttons are owned by the bar as components, so the destructor does
    // not delete them itself.
    editor_ = new TLMDBarSectionCaptionEdit(this);
    editor_->SetParent(this);
    for (int i = 0; i < 2; ++i) {
        auto* b = new TLMDBarClearButton(this);
        b->Bar = this;
        b->ButtonIndex = i;
        // The arrows start hidden; PlaceArrowButtons shows them when the open view can scroll.
        b->SetVisible(false);
        b->SetParent(this);
        (i == 0 ? upButton_ : downButton_) = b;
    }
}

TLMDCustomSectionBar::~TLMDCustomSectionBar() {
    animTimer_->SetEnabled(false);
    if (controller_) {
        controller_->RemoveUpdateObject(this);
        controller_->RemoveFreeNotification(this);
    }
    if (storage_) {
        storage_->RemoveUpdateObject(this);
        storage_->RemoveFreeNotification(this);
        // The storage's panels are the bar's children only while it shows them.
        storage_->Sections()->Deactivate();
        // From here on ActiveSections() returns the bar's own sections again.
        storage_ = nullptr;
    }
    StopHotTimer();
    sections_.reset();
    // The theme must not call back into a bar that is being taken apart.
    theme_->OnChange = nullptr;
}

void TLMDCustomSectionBar::DescribeClass(TClassBuilder& p) {
    using C = TLMDCustomSectionBar;
    // Besides the window messages, the bar takes two private ones: LMDBAR_UPDATELINK with the
    // sending object in LParam, and LMDBAR_UPDATESCROLL with the arrow concerned in LParam.
    p.Message(wm::WM_ERASEBKGND, &C::WMEraseBkgnd);
    p.Message(wm::WM_TIMER, &C::WMTimer);
    p.Message(LMDBAR_UPDATELINK, &C::CMUpdateLinkMessage);
    p.Message(LMDBAR_UPDATESCROLL, &C::WMUpdateScroll);
    p.Message(CM_FONTCHANGED, &C::CMFontChanged);
    p.Message(CM_COLORCHANGED, &C::CMColorChanged);
}

void TLMDSectionBar::DescribeClass(TClassBuilder& p) {
    using C = TLMDCustomSectionBar;
    TWinControl::Publish(p, {"Align",          "Anchors",        "Color",      "Constraints", "Font",
                             "ParentShowHint", "PopupMenu",      "ShowHint",   "Visible",     "DragCursor",
                             "DragKind",       "DragMode",       "OnClick",    "OnDblClick",  "OnDragDrop",
                             "OnDragOver",     "OnEndDrag",      "OnKeyDown",  "OnKeyPress",  "OnKeyUp",
                             "OnMouseDown",    "OnMouseMove",    "OnMouseUp",  "OnResize",    "OnStartDrag",
                             "DockSite",       "UseDockManager", "OnDockDrop", "OnDockOver",  "OnEndDock",
                             "OnGetSiteInfo",  "OnStartDock",    "OnUnDock",   "OnCanResize", "OnConstrainedResize"});
    // A Default has to equal the value a new bar starts with, because streaming leaves out
    // properties that are at their default. Changing only one side, for example BevelKind here but
    // not in the constructor, would change forms already saved.
    p.Prop<C>("BevelEdges", &C::BevelEdges, &C::SetBevelEdges).Default({beLeft, beTop, beRight, beBottom});
    p.Prop<C>("BevelInner", &C::BevelInner, &C::SetBevelInner).Default(TPanelBevel::bvNone);
    p.Prop<C>("BevelOuter", &C::BevelOuter, &C::SetBevelOuter).Default(TPanelBevel::bvLowered);
    p.Prop<C>("BevelKind", &C::BevelKind, &C::SetBevelKind).Default(bkTile);
    p.Prop<C>("BevelWidth", &C::BevelWidth, &C::SetBevelWidth).Default(1);
    p.Prop<C>("BorderWidth", &C::BorderWidth, &C::SetBorderWidth).Default(0);
    // The Stored functions decide whether the bar's own sections and its own theme are written to
    // the form at all.
    p.Prop<C>("Sections", &C::Sections, &C::SetSections).Stored(&C::SectionsStored);
    p.Prop<C>("ActiveSectionIndex", &C::ActiveSectionIndex, &C::SetActiveSectionIndex).Default(0);
    p.Prop<C>("CaptionAlignment", &C::CaptionAlignment, &C::SetCaptionAlignment).Default(taLeftJustify);
    p.Prop<C>("HotTrack", &C::HotTrack, &C::SetHotTrack).Default(true);
    p.Prop<C>("ScrollFrequency", &C::ScrollFrequency, &C::SetScrollFrequency).Default(20);
    p.Prop<C>("SingleSection", &C::SingleSection, &C::SetSingleSection).Default(false);
    p.Prop<C>("SectionStorage", &C::SectionStorage, &C::SetSectionStorage);
    p.Prop<C>("SectionDrag", &C::SectionDrag, &C::SetSectionDrag).Default(false);
    p.Prop<C>("Theme", &C::Theme, &C::SetTheme).Stored(&C::ThemeStored);
    p.Prop<C>("ThemeController", &C::ThemeController, &C::SetThemeController);
    p.Prop<C>("OnMouseEnter", &C::OnMouseEnter, &C::OnMouseEnter);
    p.Prop<C>("OnMouseExit", &C::OnMouseExit, &C::OnMouseExit);
    p.Prop<C>("OnItemClick", &C::OnItemClick, &C::OnItemClick);
    p.Prop<C>("OnItemSelectionChange", &C::OnItemSelectionChange, &C::OnItemSelectionChange);
    p.Prop<C>("OnItemSelect", &C::OnItemSelect, &C::OnItemSelect);
    p.Prop<C>("OnItemUnSelect", &C::OnItemUnSelect, &C::OnItemUnSelect);
    p.Prop<C>("OnItemDraw", &C::OnItemDraw, &C::OnItemDraw);
    p.Prop<C>("OnItemAdd", &C::OnItemAdd, &C::OnItemAdd);
    p.Prop<C>("OnBeforeItemDelete", &C::OnBeforeItemDelete, &C::OnBeforeItemDelete);
    p.Prop<C>("OnItemDelete", &C::OnItemDelete, &C::OnItemDelete);
    p.Prop<C>("OnSectionDrawBackground", &C::OnSectionDrawBackground, &C::OnSectionDrawBackground);
    p.Prop<C>("OnSectionDrawButton", &C::OnSectionDrawButton, &C::OnSectionDrawButton);
    p.Prop<C>("OnSectionChange", &C::OnSectionChange, &C::OnSectionChange);
    p.Prop<C>("OnSectionBeforeChange", &C::OnSectionBeforeChange, &C::OnSectionBeforeChange);
    p.Prop<C>("OnSectionAdd", &C::OnSectionAdd, &C::OnSectionAdd);
    p.Prop<C>("OnSectionDelete", &C::OnSectionDelete, &C::OnSectionDelete);
    p.Prop<C>("OnBeforeSectionDelete", &C::OnBeforeSectionDelete, &C::OnBeforeSectionDelete);
    p.Prop<C>("OnEditHide", &C::OnEditHide, &C::OnEditHide);
    p.Prop<C>("OnSectionEditShow", &C::OnSectionEditShow, &C::OnSectionEditShow);
    p.Prop<C>("OnItemEditShow", &C::OnItemEditShow, &C::OnItemEditShow);
    p.Prop<C>("OnSectionCaptionChanging", &C::OnSectionCaptionChanging, &C::OnSectionCaptionChanging);
    p.Prop<C>("OnSectionCaptionChange", &C::OnSectionCaptionChange, &C::OnSectionCaptionChange);
    p.Prop<C>("OnItemCaptionChanging", &C::OnItemCaptionChanging, &C::OnItemCaptionChanging);
    p.Prop<C>("OnItemCaptionChange", &C::OnItemCaptionChange, &C::OnItemCaptionChange);
}

// The controller's theme takes precedence; the bar's own theme serves when there is no controller
// or the controller returns none. Painting and geometry both ask here, so a change of controller
// can change the button height as well as the colours.
TLMDSectionBarTheme* TLMDCustomSectionBar::GetTheme() {
    if (controller_)
        if (TLMDSectionBarTheme* t = controller_->GetTheme()) return t;
    return theme_.get();
}

// The one place that decides between the linked storage's sections and the bar's own. Code that
// should work for both goes through it; direct use of sections_ concerns the bar's own sections
// alone.
TLMDSectionBarSections* TLMDCustomSectionBar::ActiveSections() const {
    return storage_ ? storage_->Sections() : sections_.get();
}

void TLMDCustomSectionBar::ThemeChanged(TObject*) {
    // Nothing is arranged while the form is loading; Loaded does that once at the end.
    if (!Loading()) UpdateSectionSize();
}

void TLMDCustomSectionBar::ActivateSections(TLMDSectionBarSections* Sections) {
    Sections->Activate(this);
}

void TLMDCustomSectionBar::SetSectionStorage(TLMDSectionBarStorage* Value) {
    if (Value == storage_) return;
    // Must come first: completing a slide looks up the sections through storage_ and activeIndex_,
    // which both change below.
    FinishAnimation();
    activeIndex_ = 0;
    // Taken before storage_ is replaced, since afterwards ActiveSections() already returns the new
    // set.
    TLMDSectionBarSections* oldSections = ActiveSections();
    if (storage_) {
        storage_->RemoveFreeNotification(this);
        storage_->RemoveUpdateObject(this);
    }
    storage_ = Value;
    if (storage_) {
        // The free notification lets Notification drop the pointer when the storage is destroyed;
        // registering as an update object is undone separately, so each link is released in two
        // calls.
        storage_->FreeNotification(this);
        storage_->AddUpdateObject(this);
    }
    TLMDSectionBarSections* newSections = ActiveSections();
    UpdateSectionStorage();
    if (oldSections != newSections) {
        // The old panels are let go before the new ones are attached, so the two sets do not share
        // the bar.
        oldSections->Deactivate();
        ActivateSections(newSections);
    }
    UpdateSectionSize();
    Invalidate();
}

bool TLMDCustomSectionBar::ThemeStored() const {
    // The bar's own theme is saved while it can be in effect, that is without a controller or with
    // one that holds no themes.
    return controller_ == nullptr || controller_->Themes()->Count() == 0;
}

void TLMDCustomSectionBar::SetThemeController(TLMDSectionBarController* Value) {
    if (Value == controller_) return;
    if (controller_) {
        controller_->RemoveFreeNotification(this);
        controller_->RemoveUpdateObject(this);
    }
    controller_ = Value;
    if (controller_) {
        controller_->FreeNotification(this);
        controller_->AddUpdateObject(this);
    }
    // The theme supplies the minimum button height and the gap, so the panel has to be placed
    // again. The separate Invalidate covers the cases where UpdateSectionSize returns early, such
    // as during a slide.
    UpdateSectionSize();
    Invalidate();
}

void TLMDCustomSectionBar::CMUpdateLinkMessage(TMessage& Message) {
    auto* sender = reinterpret_cast<TObject*>(Message.LParam);
    // The null test matters because storage_ and controller_ are null when unlinked and would
    // match a null sender.
    if (sender && sender == storage_) {
        // A change in the storage is handled by detaching the whole set and attaching it again,
        // followed by a new arrangement.
        ActiveSections()->Deactivate();
        UpdateSectionStorage();
        ActivateSections(ActiveSections());
        UpdateSectionSize();
    } else if (sender && sender == controller_) {
        UpdateSectionSize();
        Invalidate();
        if (TLMDSectionBarSection* s = ActiveSections()->GetSection(activeIndex_)) s->View()->MinimumUpdate();
    }
}

void TLMDCustomSectionBar::WMUpdateScroll(TMessage& Message) {
    // Called when a view's scroll state has changed: the arrows are shown or hidden first, then
    // the button that carries the arrow is repainted, the open section's button for LParam 0 and
    // the one below it otherwise.
    PlaceArrowButtons();
    RepaintSectionButton(activeIndex_ + (Message.LParam == 0 ? 0 : 1));
}

void TLMDCustomSectionBar::Notification(TComponent* AComponent, TOperation Operation) {
    TLMDBarCustomControl::Notification(AComponent, Operation);
    if (Operation != opRemove) return;
    if (AComponent && AComponent == storage_) {
        // The panels have to be detached while storage_ still leads to them.
        storage_->Sections()->Deactivate();
        storage_ = nullptr;
        // The index referred to the storage's sections and is cut to the bar's own: with index 5
        // and three own sections it becomes 2, and with none it becomes -1. UpdateSection then
        // attaches the own sections and opens the first one if the index is -1.
        activeIndex_ = std::min(activeIndex_, sections_->Count() - 1);
        UpdateSection(-1);
    } else if (AComponent && AComponent == controller_) {
        controller_ = nullptr;
        UpdateSectionSize();
        Invalidate();
    } else if (dynamic_cast<TCustomImageList*>(AComponent) || dynamic_cast<TBasicAction*>(AComponent)) {
        // Sections may refer to image lists and actions, so the removal is passed on to the bar's
        // own sections for them to drop the reference.
        for (int i = 0; i < sections_->Count(); ++i) sections_->GetSection(i)->Notification(AComponent, Operation);
    }
}

void TLMDCustomSectionBar::Loaded() {
    TLMDBarCustomControl::Loaded();
    // The bar's own sections are initialized even when a storage is linked and supplies the
    // sections shown.
    if (sections_->Count() > 0) sections_->Initialize();
    ActivateSections(ActiveSections());
    UpdateSectionSize();
}

void TLMDCustomSectionBar::CreateWnd() {
    TLMDBarCustomControl::CreateWnd();
    MeasureButtonText();
    // Repeats what Loaded does, because UpdateSectionSize does nothing without a window and Loaded
    // can run before there is one.
    ActivateSections(ActiveSections());
    UpdateSectionSize();
}

// ---- geometry ------------------------------------------------------------------------------------------------------

// Asking a window-less control for its client rectangle would make its window: without one it is its size.
TRect TLMDCustomSectionBar::BarClient() {
    return HandleAllocated() ? ClientRect() : TRect{0, 0, Width(), Height()};
}

void TLMDCustomSectionBar::MeasureButtonText() {
    // Font height plus 8 pixels of room; UpdateSectionSize measures again, so a changed font takes
    // effect there.
    buttonTextHeight_ = LMDGetFontHeight(Font()) + 8;
}

// The distance from one button to the next, gap included, not the height of the button itself.
// With a font height of 12, a minimum of 18 and a gap of 2 this is max(20, 18) + 2 = 22, and the
// button is 20 high.
int TLMDCustomSectionBar::ButtonHeight() {
    if (buttonTextHeight_ == 0) MeasureButtonText();
    const SBT* t = GetTheme();
    return std::max(buttonTextHeight_, t->ButtonMinHeight()) + t->ButtonSpace();
}

// Buttons up to the open section are stacked from the top, those after it from the bottom. With a
// client height of 200, four sections, a pitch of 22 and a gap of 2, section 1 open puts buttons 0
// and 1 at 0 to 20 and 22 to 42, and buttons 2 and 3 at 158 to 178 and 180 to 200. An index equal
// to the count gives the bottom strip, and an Active of -1 stacks all buttons from the top.
TRect TLMDCustomSectionBar::ButtonRectFor(int Index, int Active) {
    const TRect c = BarClient();
    const int n = ActiveSections()->Count(), bh = ButtonHeight(), bs = GetTheme()->ButtonSpace();
    if (Index == n) return {c.Left, c.Bottom - bh + bs, c.Right, c.Bottom}; // the strip
    const int top = (Active == -1 || Index <= Active) ? c.Top + Index * bh : c.Bottom + bs + (Index - n) * bh;
    return {c.Left, top, c.Right, top + bh - bs};
}

TRect TLMDCustomSectionBar::GetSectionButtonRect(int Index) {
    return ButtonRectFor(Index, activeIndex_);
}

// The room left for the open view between the two stacks of buttons. In the example of
// ButtonRectFor, section 1 gets 42 to 158, touching the buttons on both sides. With section 3, the
// last, open it gets 86 to 200, or 86 to 178 with WithStrip, which leaves 180 to 200 for the strip
// and a gap of 2.
TRect TLMDCustomSectionBar::AreaFor(int Active, bool WithStrip) {
    const TRect c = BarClient();
    const int n = ActiveSections()->Count();
    // In single-section mode no buttons are drawn, so the view takes the whole client area.
    if (singleSection_ || n == 0) return c;
    const int bh = ButtonHeight(), bs = GetTheme()->ButtonSpace();
    // With no section open the area is what remains below the stack, cut to zero height when the
    // buttons do not fit.
    if (Active == -1) return {c.Left, std::min(c.Top + n * bh, c.Bottom), c.Right, c.Bottom};
    TRect r{c.Left, c.Top + (Active + 1) * bh - bs, c.Right, c.Bottom - (n - Active - 1) * bh};
    if (Active != n - 1) r.Bottom += bs;
    if (WithStrip && Active == n - 1) r.Bottom -= bh;
    return r;
}

TRect TLMDCustomSectionBar::GetSectionArea(bool WithStrip) {
    return AreaFor(activeIndex_, WithStrip);
}

// Returns the section whose button is at the point, or -1. The gap counts with the button above
// it: in the example of ButtonRectFor with section 1 open, Y 21 gives 21 / 22 = 0, Y 158 gives 0 +
// 2 = 2 and Y 180 gives 1 + 2 = 3. The bottom pixel row belongs to no button.
int TLMDCustomSectionBar::GetSectionAt(int X, int Y) {
    const TRect c = BarClient();
    if (X < c.Left || X >= c.Right) return -1;
    const int n = ActiveSections()->Count();
    if (n == 0 || singleSection_) return -1;
    const TRect area = GetSectionArea(false);
    const int bh = ButtonHeight(), a = activeIndex_;
    int result = -1;
    if (Y < area.Top && Y >= c.Top)
        result = (Y - c.Top) / bh;
    else if (Y >= area.Bottom && Y < c.Bottom - 1)
        result = (Y - area.Bottom) / bh + a + 1;
    // The right end of the two buttons that can carry an arrow is left out, shown or not, so that
    // a click meant for an arrow does not open a section.
    if ((result == a || result == a + 1) && X >= c.Right - (bh + 4)) return -1;
    return result >= n ? -1 : result;
}

// ---- painting ------------------------------------------------------------------------------------------------------

void TLMDCustomSectionBar::WMEraseBkgnd(TMessage& Message) {
    // Reports the background as erased, since Paint fills the whole client area itself; erasing
    // first would make the bar flicker.
    Message.Result = 1;
}

void TLMDCustomSectionBar::Paint() {
    if (Loading()) return;
    TCanvas* canvas = Canvas();
    const SBT* t = GetTheme();
    canvas->Brush()->SetStyle(bsSolid);
    canvas->Brush()->SetColor(t->GetColor(SBT::ViewBackground));
    canvas->FillRect(BarClient());
    const int n = ActiveSections()->Count();
    if (singleSection_ || n == 0) return;
    for (int i = 0; i < n; ++i) PaintSectionButton(canvas, i, GetSectionButtonRect(i));
    // With the last section open there is no button below it for the down arrow, so the strip is
    // painted in its place.
    if (activeIndex_ == n - 1) PaintSectionButton(canvas, n, GetSectionButtonRect(n));
    if (animFrame_ >= 0 && animStrip_) {
        const int f = std::max(scrollFrequency_, 1);
        // During a slide the band of the strip picture that belongs to the current frame covers
        // what was painted above. With an area height of 116 and 20 frames, frame 5 gives a shift
        // of 29: the copy starts at row 29 when moving down, and at 116 - 29 = 87 when moving up.
        const int shift = static_cast<int>(std::lround(static_cast<double>(animFrame_) * animAreaHeight_ / f));
        const int spare = animStrip_->Height() - animBand_.Height();
        // The clamp keeps the source rows inside the strip, also when the strip is no taller than
        // the band.
        const int srcY = std::clamp(animDown_ ? shift : spare - shift, 0, std::max(spare, 0));
        gdi::BitBlt(canvas->Handle(), animBand_.Left, animBand_.Top, animBand_.Width(), animBand_.Height(),
                    animStrip_->Canvas()->Handle(), 0, srcY, gdi::SRCCOPY);
    }
}

// Draws one button at R on the given canvas, which is either the bar's own or the strip picture of
// the slide. An Index equal to the section count means the bottom strip, which has neither face
// nor caption.
void TLMDCustomSectionBar::PaintSectionButton(TCanvas* Canvas, int Index, TRect R) {
    const SBT* t = GetTheme();
    const int n = ActiveSections()->Count(), a = activeIndex_;
    const TRect whole = R;
    Canvas->Brush()->SetStyle(bsSolid);
    Canvas->Brush()->SetColor(t->GetColor(SBT::ButtonBackground));
    Canvas->FillRect(R);
    gdi::InflateRect(R, -1, -1);
    const bool onOwnCanvas = Canvas == this->Canvas();

    // The scroll arrows of the open view, on the open section's button and the one below it (or the strip).
    TLMDSectionBarSection* active = ActiveSections()->GetSection(a);
    if (active && (Index == a || Index == a + 1)) {
        const bool up = Index == a;
        const bool visible = up ? active->View()->UpScrollVisible() : active->View()->DownScrollVisible();
        if (visible) {
            // The arrow takes a square at the right end. PlaceArrowButtons computes the same
            // square for the button that receives the clicks, so the two calculations have to stay
            // in step.
            const int side = R.Height();
            TRect square{R.Right - side, R.Top, R.Right, R.Bottom};
            TLMDBarClearButton* arrow = up ? upButton_ : downButton_;
            TRect edge = square;
            gdi::DrawEdge(Canvas->Handle(), &edge, arrow->Held() ? gdi::EDGE_SUNKEN : gdi::EDGE_RAISED, gdi::BF_RECT);
            TBitmap* picture = t->GetBitmap();
            const int fw = picture->Width() / 4, fh = picture->Height();
            // The picture holds four frames side by side: down, down disabled, up, up disabled. In
            // a picture 64 wide each frame is 16, and the enabled up arrow starts at x 32.
            const int frame = (up ? 2 : 0) + (Enabled() ? 0 : 1);
            const int x = square.Left + (square.Width() - fw) / 2 + (arrow->Held() ? 1 : 0);
            const int y = square.Top + (square.Height() - fh) / 2 + (arrow->Held() ? 1 : 0);
            LMDTransparentBlt(Canvas->Handle(), x, y, fw, fh, picture->Canvas()->Handle(), frame * fw, 0, fw, fh,
                              gdi::ColorToRGB(picture->TransparentColor()));
            // Shortens the rest of the button by the arrow and 3 pixels, so that face, caption and
            // the handler's rectangle end before the arrow.
            R.Right -= side + 3;
        }
    }
    if (Index >= n) return; // the strip carries only its arrow

    bool done = false;
    // A handler that sets done replaces the face and the caption; the background, the arrow and
    // the gap remain the bar's work.
    OnSectionDrawButton(this, Canvas, R, Index, done);
    if (!done) {
        // pressedButton_ is the button the mouse went down on, buttonPressed_ tells whether the
        // cursor is over it at the moment; both are needed for the sunken look.
        const bool pressed = buttonPressed_ && pressedButton_ == Index;
        TRect face{whole.Left + 1, whole.Top + 1, R.Right, whole.Bottom - 1};
        gdi::DrawEdge(Canvas->Handle(), &face, pressed ? gdi::EDGE_SUNKEN : gdi::EDGE_RAISED, gdi::BF_RECT);
        // Painting into the strip picture must not trigger repaints of the view, hence the test
        // for the bar's own canvas.
        if (onOwnCanvas && active && active->View() && active->View()->HandleAllocated()) active->View()->Invalidate();
        TLMDSectionBarSection* section = ActiveSections()->GetSection(Index);
        TRect text = R;
        gdi::InflateRect(text, -3, 0);
        if (pressed) gdi::OffsetRect(text, 1, 1);
        Canvas->Font()->Assign(Font());
        Canvas->Font()->SetColor(
            t->GetColor(hotTrack_ && hotButton_ == Index ? SBT::ButtonHighlightTextColor : SBT::ButtonTextColor));
        Canvas->Brush()->SetStyle(bsClear);
        const unsigned align = captionAlignment_ == taCenter         ? gdi::DT_CENTER
                               : captionAlignment_ == taRightJustify ? gdi::DT_RIGHT
                                                                     : gdi::DT_LEFT;
        LMDDrawText(Canvas, section->Caption(), nullptr, text,
                    gdi::DT_SINGLELINE | gdi::DT_VCENTER | gdi::DT_END_ELLIPSIS | gdi::DT_NOPREFIX | align);
        Canvas->Brush()->SetStyle(bsSolid);
    }
    // The gap below the button, except below the open section's button and below the last button.
    const int bs = t->ButtonSpace();
    if (Index != a && bs > 0 && !(Index == n - 1 && Index > a)) {
        Canvas->Brush()->SetColor(t->GetColor(SBT::ButtonSpaceColor));
        Canvas->FillRect({whole.Left, whole.Bottom, whole.Right, whole.Bottom + bs});
    }
}

// Accepts the section count as an index, for the strip, and ignores -1, so callers can pass an old
// hot button without checking it. The gap below is included because PaintSectionButton fills it
// along with the button.
void TLMDCustomSectionBar::RepaintSectionButton(int Index) {
    if (!HandleAllocated() || Index < 0 || Index > ActiveSections()->Count()) return;
    TRect r = GetSectionButtonRect(Index);
    r.Bottom += GetTheme()->ButtonSpace();
    wm::InvalidateRect(Handle(), &r, false);
}

void TLMDCustomSectionBar::PlaceArrowButtons() {
    TLMDSectionBarSection* active = ActiveSections()->GetSection(activeIndex_);
    for (int i = 0; i < 2; ++i) {
        TLMDBarClearButton* b = i == 0 ? upButton_ : downButton_;
        const bool visible = !singleSection_ && active && active->View() &&
                             (i == 0 ? active->View()->UpScrollVisible() : active->View()->DownScrollVisible());
        if (visible) {
            // For the down arrow on the last section this index is the count, which yields the
            // strip.
            TRect r = GetSectionButtonRect(activeIndex_ + i);
            gdi::InflateRect(r, -1, -1);
            b->SetBounds(r.Right - r.Height(), r.Top, r.Height(), r.Height());
        }
        // These buttons take the clicks, while the bar draws the arrows beneath them, so their
        // visibility has to follow the same scroll state that PaintSectionButton asks for.
        b->SetVisible(visible);
    }
}

void TLMDCustomSectionBar::SetCaptionAlignment(TAlignment Value) {
    if (Value == captionAlignment_) return;
    captionAlignment_ = Value;
    Invalidate();
}

void TLMDCustomSectionBar::SetSingleSection(bool Value) {
    if (Value == singleSection_) return;
    singleSection_ = Value;
    UpdateSectionSize();
    Invalidate();
}

// ---- arranging and opening sections --------------------------------------------------------------------------------

void TLMDCustomSectionBar::PlaceActivePanel(bool WithStrip) {
    TLMDSectionBarSection* s = ActiveSections()->GetSection(activeIndex_);
    if (!s || !s->Panel()) return;
    TLMDSectionBarSectionPanel* panel = s->Panel();
    // A panel that is not yet a child of this bar is attached first.
    if (panel->Parent() != this) s->Activate(this);
    panel->SetBoundsRect(AreaFor(activeIndex_, WithStrip));
    if (!panel->Visible()) {
        panel->Show();
        Invalidate();
    }
    if (s->View()) {
        s->View()->RealignItems();
        s->View()->CheckScrollVisible();
    }
}

// The common way to arrange the bar after a change of size, font, theme or sections. It does
// nothing without a window or while loading, and leaves a running slide alone because
// FinishAnimation places the panel at its end.
void TLMDCustomSectionBar::UpdateSectionSize() {
    if (!HandleAllocated() || Loading() || Animating()) return;
    MeasureButtonText();
    if (activeIndex_ >= 0) PlaceActivePanel(true);
    PlaceArrowButtons();
    Invalidate();
}

// Called after sections have changed; an Index of -1 also attaches the whole set again. It then
// brings the active index back into range: -1 with sections present opens the first, and index 3
// of only three sections becomes 2, or -1 when none are left.
void TLMDCustomSectionBar::UpdateSection(int Index) {
    CancelEditMode();
    TLMDSectionBarSections* sections = ActiveSections();
    if (Index == -1) ActivateSections(sections);
    const int n = sections->Count();
    if (activeIndex_ < 0 && n > 0)
        SetActiveSectionIndex(0);
    else if (activeIndex_ >= n)
        SetActiveSectionIndex(n > 0 ? n - 1 : -1);
    else
        UpdateSectionSize();
}

// Opens a section with a slide or directly. A handler can refuse the change first, and -1 is taken
// only when there are no sections, so a bar with sections cannot be closed completely this way.
void TLMDCustomSectionBar::SetActiveSectionIndex(int Index) {
    if (Index == activeIndex_) return;
    if (!Loading()) {
        bool cancel = false;
        OnSectionBeforeChange(this, Index, cancel);
        if (cancel) return;
    }
    TLMDSectionBarSections* sections = ActiveSections();
    const int n = sections->Count();
    if (Index == -1) {
        if (n == 0) {
            activeIndex_ = -1;
            Invalidate();
        }
        return;
    }
    if (Index < -1 || Index >= n) return;
    // Both steps must precede the change of activeIndex_: a slide still running completes for the
    // section opened last, and the editor stores its text while the indices still fit.
    FinishAnimation();
    CancelEditMode();
    TLMDSectionBarSection* old = sections->GetSection(activeIndex_);
    const int oldIndex = activeIndex_;
    activeIndex_ = Index;
    TLMDSectionBarSection* now = sections->GetSection(Index);
    // Without a window, or while loading, only the index is recorded; UpdateSectionSize places the
    // panel later, and OnSectionChange is not raised here.
    if (!HandleAllocated() || Loading() || !now->Panel()) return;
    // Sliding needs a different section to slide from and a bar that is showing. An update block
    // suppresses it, and SectionActivate relies on that to open a section without animation.
    const bool animate = !singleSection_ && !IsUpdating() && !ComponentState().Contains(csDesigning) &&
                         scrollFrequency_ > 1 && old && old != now && Showing();
    if (animate) {
        try {
            StartAnimation(oldIndex, Index);
            return;
        } catch (...) {
            // A failed animation still opens the section.
            animFrame_ = -1;
            animStrip_.reset();
        }
    }
    now->Activate(this);
    now->Panel()->SetBoundsRect(AreaFor(Index, false));
    now->Panel()->Show();
    CompleteSectionChange(old);
}

// The common end of both ways to open a section. The old panel is shrunk to nothing and hidden,
// the new one gets its final place with the strip taken into account, and the bar is painted at
// once. OnSectionChange comes last, so handlers find the finished arrangement.
void TLMDCustomSectionBar::CompleteSectionChange(TLMDSectionBarSection* OldSection) {
    Invalidate();
    TLMDSectionBarSection* now = ActiveSections()->GetSection(activeIndex_);
    if (OldSection && OldSection != now && OldSection->Panel()) {
        const TRect area = AreaFor(activeIndex_, false);
        OldSection->Panel()->SetBounds(area.Left, area.Top, 0, 0);
        OldSection->Panel()->Hide();
    }
    PlaceActivePanel(true);
    PlaceArrowButtons();
    Update();
    OnSectionChange(this);
}

// The band between the old and the new section (the two areas and the buttons between) as one strip picture:
// moving down it holds the old view, the buttons between and the new view from top to bottom; the frames show it
// moved up by a growing share of the area's height. Moving up the order is new view, buttons, old view, shown
// moving down.
void TLMDCustomSectionBar::StartAnimation(int OldIndex, int NewIndex) {
    TLMDSectionBarSections* sections = ActiveSections();
    TLMDSectionBarSection* oldSection = sections->GetSection(OldIndex);
    TLMDSectionBarSection* newSection = sections->GetSection(NewIndex);
    const TRect oldArea = AreaFor(OldIndex, false), newArea = AreaFor(NewIndex, false);
    const int bh = ButtonHeight(), width = BarClient().Width();
    const int first = std::min(OldIndex, NewIndex), last = std::max(OldIndex, NewIndex);
    const int between = last - first;
    animDown_ = NewIndex > OldIndex;
    // The part of the bar that moves, from the top of the upper area to the bottom of the lower
    // one; the buttons above and below it stay where they are.
    animBand_ = animDown_ ? TRect{0, oldArea.Top, width, newArea.Bottom} : TRect{0, newArea.Top, width, oldArea.Bottom};
    animAreaHeight_ = newArea.Height();

    // The new panel takes its place unseen, so its view is laid out for the picture.
    newSection->Activate(this);
    newSection->Panel()->Hide();
    newSection->Panel()->SetBoundsRect(newArea);
    // The view needs a window to be laid out and to paint itself into the picture while its panel
    // is hidden.
    newSection->View()->HandleNeeded();
    newSection->View()->RealignItems();

    // Paints a view into a picture of its own, of the area's size, and copies that into the strip
    // at row y. A view without a window contributes an unpainted picture.
    auto viewPicture = [&](TLMDSectionBarSection* s, const TRect& area, TCanvas* target, int y) {
        vcl::TBitmap picture(area.Width(), area.Height(), pf24bit);
        if (s->View()->HandleAllocated()) s->View()->PaintTo(picture.Canvas()->Handle());
        gdi::BitBlt(target->Handle(), 0, y, area.Width(), area.Height(), picture.Canvas()->Handle(), 0, 0,
                    gdi::SRCCOPY);
    };
    // In the example of ButtonRectFor, going from section 1 to 2 makes two areas of 116 and one
    // button pitch of 22, together 254 rows. The band reaches from 42 to 180 and is 138 high, so
    // 254 - 138 = 116 rows remain to scroll through, exactly the height of the area.
    auto strip = std::make_unique<vcl::TBitmap>(width, oldArea.Height() + between * bh + newArea.Height(), pf24bit);
    TCanvas* c = strip->Canvas();
    c->Brush()->SetColor(GetTheme()->GetColor(SBT::ViewBackground));
    c->FillRect({0, 0, strip->Width(), strip->Height()});
    const int bs = GetTheme()->ButtonSpace();
    if (animDown_) {
        viewPicture(oldSection, oldArea, c, 0);
        // The buttons that change sides are those after the upper section up to and including the
        // lower one; the upper section's own button stays above the band.
        for (int i = first + 1; i <= last; ++i) {
            const int top = oldArea.Height() + (i - first - 1) * bh;
            PaintSectionButton(c, i, {0, top, width, top + bh - bs});
        }
        viewPicture(newSection, newArea, c, oldArea.Height() + between * bh);
    } else {
        viewPicture(newSection, newArea, c, 0);
        for (int i = first + 1; i <= last; ++i) {
            const int top = newArea.Height() + (i - first - 1) * bh;
            PaintSectionButton(c, i, {0, top, width, top + bh - bs});
        }
        viewPicture(oldSection, oldArea, c, newArea.Height() + between * bh);
    }
    // Handed over only when complete, so an exception while the pictures are made leaves no
    // half-built strip for Paint.
    animStrip_ = std::move(strip);
    animOld_ = oldSection;
    // The old panel is a window above the bar and would cover the band the frames are painted in.
    if (oldSection->Panel()) oldSection->Panel()->Hide();
    upButton_->SetVisible(false);
    downButton_->SetVisible(false);
    // A frame number of 0 or more marks a running slide, so it is set after everything Paint uses
    // for it.
    animFrame_ = 0;
    animTimer_->SetEnabled(true);
    Invalidate();
}

void TLMDCustomSectionBar::OnAnimTimer(TObject*) {
    if (animFrame_ < 0) {
        animTimer_->SetEnabled(false);
        return;
    }
    // With 20 frames, ticks 1 to 19 ask for a repaint and the 20th ends the slide, which puts the
    // real panel in place.
    if (++animFrame_ >= std::max(scrollFrequency_, 1)) {
        FinishAnimation();
        return;
    }
    if (HandleAllocated()) wm::InvalidateRect(Handle(), &animBand_, false);
}

void TLMDCustomSectionBar::FinishAnimation() {
    if (animFrame_ < 0) return;
    animTimer_->SetEnabled(false);
    // Reset before CompleteSectionChange, which arranges the bar and raises an event: a nested
    // call then returns at the top instead of completing the change twice.
    animFrame_ = -1;
    animStrip_.reset();
    TLMDSectionBarSection* old = animOld_;
    animOld_ = nullptr;
    // The section left may have gone meanwhile.
    bool oldAlive = false;
    // The old pointer is only compared, not followed, until it is found among the present
    // sections.
    for (int i = 0; i < ActiveSections()->Count(); ++i) oldAlive |= ActiveSections()->GetSection(i) == old;
    CompleteSectionChange(oldAlive ? old : nullptr);
}

void TLMDCustomSectionBar::Resize() {
    TLMDBarCustomControl::Resize();
    // The editor's bounds belong to the old layout, so the edit is ended before the new one is
    // made.
    CancelEditMode();
    UpdateSectionSize();
}

void TLMDCustomSectionBar::CMFontChanged(TMessage& Message) {
    DispatchFrom(ClassOf<inherited>(), Message);
    if (!Loading()) UpdateSectionSize();
}

void TLMDCustomSectionBar::CMColorChanged(TMessage& Message) {
    DispatchFrom(ClassOf<inherited>(), Message);
    // The border band is painted in the colour too.
    if (BorderWidth() > 0 && HandleAllocated()) wm::SendMessage(Handle(), wm::WM_NCPAINT, 1, 0);
    Invalidate();
}

// ---- mouse ---------------------------------------------------------------------------------------------------------

void TLMDCustomSectionBar::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TLMDBarCustomControl::MouseDown(Button, Shift, X, Y);
    if (Button != mbLeft) return;
    const int i = GetSectionAt(X, Y);
    // Opening waits for MouseUp; here the button is only noted and drawn pressed. In the designer
    // the buttons do not react.
    if (i >= 0 && !ComponentState().Contains(csDesigning)) {
        pressedButton_ = i;
        buttonPressed_ = true;
        RepaintSectionButton(i);
    } else {
        pressedButton_ = -1;
        buttonPressed_ = false;
    }
}

void TLMDCustomSectionBar::MouseMove(TShiftState Shift, int X, int Y) {
    TLMDBarCustomControl::MouseMove(Shift, X, Y);
    const int i = GetSectionAt(X, Y);
    // While the left button is held there is no hot tracking; the pressed button just goes up and
    // down as the cursor leaves it and comes back.
    if (Shift.Contains(ssLeft)) {
        if (pressedButton_ < 0) return;
        const bool over = i == pressedButton_;
        if (over != buttonPressed_) {
            buttonPressed_ = over;
            RepaintSectionButton(pressedButton_);
        }
        return;
    }
    if (i == hotButton_) return;
    // The button under the caption editor does not become hot.
    if (editor_->Visible() && editor_->Parent() == this && editor_->EditIndex == i) return;
    if (ShowHint() && Application) Application->CancelHint();
    const int old = hotButton_;
    // Kept up to date without hot tracking as well, because the hint text depends on it.
    hotButton_ = i;
    if (hotTrack_) {
        if (!hotTimerOn_ && HandleAllocated()) {
            // No mouse move arrives once the cursor has left the bar, so a timer checks every 100
            // ms whether the button is still under it.
            wm::SetTimer(Handle(), kSectionBar_HotTimer, 100);
            hotTimerOn_ = true;
        }
        RepaintSectionButton(old);
        RepaintSectionButton(i);
    }
    TLMDSectionBarSection* s = ActiveSections()->GetSection(i);
    SetHint(s ? s->Hint : std::string());
}

void TLMDCustomSectionBar::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TLMDBarCustomControl::MouseUp(Button, Shift, X, Y);
    if (Button != mbLeft || pressedButton_ < 0) return;
    const int pressed = pressedButton_;
    // The section opens only if the button is released over the same button it was pressed on.
    const bool open = buttonPressed_ && GetSectionAt(X, Y) == pressed;
    // The pressed state is cleared before the section opens, since opening raises events and
    // repaints the bar.
    pressedButton_ = -1;
    buttonPressed_ = false;
    RepaintSectionButton(pressed);
    if (!open) return;
    const int old = hotButton_;
    hotButton_ = -1;
    RepaintSectionButton(old);
    SetActiveSectionIndex(pressed);
    // The buttons have moved under a resting cursor, so the hot button is determined anew. ssLeft
    // is taken out because MouseMove would otherwise treat the call as a drag with the button
    // held.
    MouseMove(Shift - ssLeft, X, Y);
}

void TLMDCustomSectionBar::StopHotTimer() {
    if (hotTimerOn_ && HandleAllocated()) wm::KillTimer(Handle(), kSectionBar_HotTimer);
    hotTimerOn_ = false;
}

void TLMDCustomSectionBar::WMTimer(TMessage& Message) {
    if (Message.WParam != kSectionBar_HotTimer) {
        DispatchFrom(ClassOf<inherited>(), Message);
        return;
    }
    TPoint cursor;
    wm::GetCursorPos(&cursor);
    const TPoint p = ScreenToClient(cursor);
    // A point inside the rectangle is not enough: another window, such as a view or a different
    // program, may lie over the bar there.
    const bool inside = gdi::PtInRect(BarClient(), p) && wm::WindowFromPoint(cursor) == Handle();
    if (inside && GetSectionAt(p.X, p.Y) >= 0) return;
    const int old = hotButton_;
    hotButton_ = -1;
    RepaintSectionButton(old);
    StopHotTimer();
}

// ---- dragging items over the bar -----------------------------------------------------------------------------------

void TLMDCustomSectionBar::DragOver(TObject* Source, int X, int Y, TDragState State, bool& Accept) {
    // The bottom pixel row is refused, in line with GetSectionAt.
    Accept = Y < BarClient().Height() - 1;
    if (OnDragOver) {
        auto* view = dynamic_cast<TLMDSectionBarView*>(Source);
        TObject* sourceSection =
            view && view->Items() ? dynamic_cast<TLMDSectionBarSection*>(view->Items()->GetOwner()) : nullptr;
        // The handler receives the open section as sender and the section the dragged item comes
        // from, or null when the source is not a section view. If it refuses, the drag does not
        // open a section either.
        OnDragOver(ActiveSections()->GetSection(activeIndex_), sourceSection, X, Y, State, Accept);
    }
    const int i = Accept ? GetSectionAt(X, Y) : -1;
    if (i < 0) {
        dragSection_ = -1;
        dragTimer_->SetEnabled(false);
        return;
    }
    if (i != dragSection_) {
        dragSection_ = i;
        // Switching the timer off and on restarts its 400 ms for the new section; further moves
        // over the same button let it run on.
        dragTimer_->SetEnabled(false);
        dragTimer_->SetEnabled(true);
    }
}

void TLMDCustomSectionBar::DoViewDragOver(TLMDSectionBarView* View, TObject* Source, int X, int Y, TDragState State,
                                          bool& Accept) {
    // The view reports its own coordinates; they go through the screen to the bar's, so DragOver
    // can treat both cases alike.
    const TPoint p = ScreenToClient(View->ClientToScreen({X, Y}));
    DragOver(Source, p.X, p.Y, State, Accept);
}

void TLMDCustomSectionBar::OnDragTimer(TObject*) {
    // Fires once for each arming. The cursor is looked up again because the drag may have left the
    // button since the last DragOver.
    dragTimer_->SetEnabled(false);
    TPoint cursor;
    wm::GetCursorPos(&cursor);
    const TPoint p = ScreenToClient(cursor);
    const int target = dragSection_;
    dragSection_ = -1;
    if (target >= 0 && GetSectionAt(p.X, p.Y) == target) SetActiveSectionIndex(target);
}

// ---- view events ---------------------------------------------------------------------------------------------------

TLMDSectionBarSection* TLMDCustomSectionBar::FindSectionByView(const TLMDSectionBarView* View) const {
    return ActiveSections()->FindSectionByView(View);
}

void TLMDCustomSectionBar::DoItemEvents(TLMDSectionBarView* View, TLMDSectionBarItemEventType Kind,
                                        TLMDSectionBarItem* Item) {
    // A click in a view ends a caption edit before its event is raised, so handlers see the stored
    // caption.
    if (Kind == istItemClick || Kind == istClick) CancelEditMode();
    TLMDSectionBarSection* section = FindSectionByView(View);
    switch (Kind) {
    case istGeneral: OnItemSelectionChange(this, section, Item); break;
    case istItemSelect:
        if (Item)
            OnItemSelect(this, section, Item);
        else
            Click();
        break;
    case istItemUnSelect: OnItemUnSelect(this, section, Item); break;
    case istItemClick: OnItemClick(this, section, Item); break;
    case istClick: Click(); break;
    }
}

void TLMDCustomSectionBar::DoDrawItem(TLMDSectionBarView* View, TCanvas* Canvas, TRect Rect, TLMDSectionBarItem* Item,
                                      bool& Done) {
    TLMDSectionBarSection* s = FindSectionByView(View);
    // An index of -1 tells the handler that no section or no item belongs to the call; Done
    // returns to the view whether the handler has drawn.
    OnItemDraw(this, Canvas, Rect, s ? s->Index() : -1, Item ? Item->Index() : -1, Done);
}

void TLMDCustomSectionBar::DoDrawBackground(TLMDSectionBarView* View, TCanvas* Canvas, TRect Rect, bool& Done) {
    TLMDSectionBarSection* s = FindSectionByView(View);
    OnSectionDrawBackground(this, Canvas, Rect, s ? s->Index() : -1, Done);
}

// ---- operations ----------------------------------------------------------------------------------------------------

bool TLMDCustomSectionBar::CheckSectionIndex(int Index, bool Activate, bool Animate) {
    if (Index == activeIndex_ && Index >= 0) return true;
    if (Index == -1 && activeIndex_ >= 0) return true;
    if (Activate) {
        SectionActivate(Index, Animate);
        return Index >= 0 && activeIndex_ == Index;
    }
    return Index >= 0 && Index < ActiveSections()->Count();
}

int TLMDCustomSectionBar::ItemAdd(bool Down, bool Edit, int SectionIndex, bool Activate, bool Animate) {
    if (!CheckSectionIndex(SectionIndex, Activate, Animate)) return -1;
    const int si = SectionIndex == -1 ? activeIndex_ : SectionIndex;
    TLMDSectionBarSection* s = ActiveSections()->GetSection(si);
    if (!s) return -1;
    TLMDSectionBarItem* item = s->Items()->Add();
    if (Down) s->SetItem(item);
    const int index = item->Index();
    // The editor works on the view of the open section, so an item added to another section is not
    // edited.
    if (Edit && si == activeIndex_) ItemEdit(index);
    OnItemAdd(this, index);
    return index;
}

bool TLMDCustomSectionBar::ItemInsert(int Index, bool Down, int SectionIndex, bool Activate, bool Animate) {
    if (!CheckSectionIndex(SectionIndex, Activate, Animate)) return false;
    TLMDSectionBarSection* s = ActiveSections()->GetSection(SectionIndex == -1 ? activeIndex_ : SectionIndex);
    if (!s) return false;
    const bool wasUpdating = IsUpdating();
    BeginUpdate();
    TLMDSectionBarItem* item = s->Items()->Add();
    // Add puts the new item at the end and Count() already includes it. With three items before,
    // the count is 4 and the new item is at 3, so Index 1 moves it, while 3 or more leaves it
    // last.
    if (Index >= 0 && Index < s->Items()->Count() - 1) item->SetIndex(Index);
    if (Down) s->SetItem(item);
    // Ends the update only if this call began it, so a caller's own update block stays open.
    if (!wasUpdating) EndUpdate(true);
    OnItemAdd(this, Index);
    return true;
}

bool TLMDCustomSectionBar::ItemDelete(int Index, bool SelectNext, int SectionIndex, bool Activate, bool Animate) {
    if (!CheckSectionIndex(SectionIndex, Activate, Animate)) return false;
    TLMDSectionBarSection* s = ActiveSections()->GetSection(SectionIndex == -1 ? activeIndex_ : SectionIndex);
    if (!s) return false;
    if (Index == -1) Index = s->DownItemIndex();
    TLMDSectionBarItems* items = s->Items();
    if (Index < 0 || Index >= items->Count()) return false;
    bool cancel = false;
    OnBeforeItemDelete(this, Index, cancel);
    if (cancel) return false;
    // The editor stores by index, so it has to finish before the deletion shifts the items.
    CancelEditMode();
    items->Delete(Index);
    // After the deletion the same index denotes the next item. Deleting index 3 of four items
    // leaves three, so min(3, 2) selects the new last one.
    if (SelectNext && items->Count() > 0) s->SetItemIndex(std::min(Index, items->Count() - 1));
    OnItemDelete(this);
    return true;
}

bool TLMDCustomSectionBar::ItemMove(int NewIndex, int Index, int SectionIndex, bool Activate, bool Animate) {
    if (!CheckSectionIndex(SectionIndex, Activate, Animate)) return false;
    TLMDSectionBarSection* s = ActiveSections()->GetSection(SectionIndex == -1 ? activeIndex_ : SectionIndex);
    if (!s) return false;
    // An Index of -1 stands for the item that is down; if there is none, the range check below
    // ends the call.
    if (Index == -1) Index = s->DownItemIndex();
    const int n = s->Items()->Count();
    if (Index < 0 || Index >= n || NewIndex < 0 || NewIndex >= n) return false;
    s->Items()->Items(Index)->SetIndex(NewIndex);
    return true;
}

void TLMDCustomSectionBar::ItemEdit(int Index) {
    CancelEditMode();
    TLMDSectionBarSection* s = ActiveSections()->GetSection(activeIndex_);
    if (!s) return;
    if (Index == -1) Index = s->DownItemIndex();
    if (Index < 0 || Index >= s->Items()->Count()) return;
    TLMDSectionBarItem* item = s->Items()->Items(Index);
    // Scrolling the item into view changes where its caption is, so the rectangle is asked for
    // afterwards.
    item->MakeVisible();
    bool cancel = false;
    OnItemEditShow(this, Index, cancel);
    if (cancel) return;
    TRect r = s->GetCaptionRect(item);
    --r.Top;
    ++r.Bottom;
    // The view as parent is what tells StoreCaption that an item, and not a section, is being
    // edited.
    editor_->SetParent(s->View());
    editor_->SetBoundsRect(r);
    editor_->EditIndex = Index;
    editor_->Font()->Assign(s->View()->Font());
    editor_->Font()->SetColor(gdi::clWindowText);
    editor_->SetText(item->Caption());
    editor_->Show(this);
}

void TLMDCustomSectionBar::SectionActivate(int Index, bool Animate) {
    if (Animate) {
        SetActiveSectionIndex(Index);
        return;
    }
    const bool wasUpdating = IsUpdating();
    // The update block makes IsUpdating() true, and SetActiveSectionIndex then opens the section
    // without a slide.
    BeginUpdate();
    try {
        SetActiveSectionIndex(Index);
    } catch (...) {
        if (!wasUpdating) EndUpdate(true);
        throw;
    }
    if (!wasUpdating) EndUpdate(true);
}

int TLMDCustomSectionBar::SectionAdd(bool Activate, bool Edit, bool Animate) {
    CancelEditMode();
    TLMDSectionBarSections* sections = ActiveSections();
    if (!sections) return -1;
    const int index = sections->Add()->Index();
    if (Activate) {
        SectionActivate(index, Animate);
        // The new section may not have opened, since a handler can refuse; its caption is edited
        // only if it did.
        if (activeIndex_ == index && Edit) SectionEdit(index);
    }
    OnSectionAdd(this, index);
    return index;
}

bool TLMDCustomSectionBar::SectionInsert(int Index, bool Activate, bool Animate) {
    if (Index == -1) return SectionAdd(Activate, false, Animate) >= 0;
    TLMDSectionBarSections* sections = ActiveSections();
    const bool wasUpdating = IsUpdating();
    BeginUpdate();
    TLMDSectionBarSection* active = sections->GetSection(activeIndex_);
    sections->BeginUpdate();
    TLMDSectionBarSection* s = sections->Add();
    if (Index >= 0 && Index < sections->Count()) s->SetIndex(Index);
    // The active index keeps following the section that is open.
    if (active) activeIndex_ = active->Index();
    sections->EndUpdate();
    if (Activate) SectionActivate(s->Index(), Animate);
    if (!wasUpdating) EndUpdate(true);
    return true;
}

bool TLMDCustomSectionBar::SectionDelete(int Index) {
    if (Index == -1) Index = activeIndex_;
    TLMDSectionBarSection* s = ActiveSections()->GetSection(Index);
    if (!s) return false;
    bool cancel = false;
    OnBeforeSectionDelete(this, Index, cancel);
    if (cancel) return false;
    CancelEditMode();
    // The slide and the editor both refer to sections, one by pointer and the other by index, and
    // are ended before the section is freed.
    FinishAnimation();
    Free(s);
    OnSectionDelete(this);
    return true;
}

void TLMDCustomSectionBar::SectionEdit(int Index) {
    if (Index == -1) Index = activeIndex_;
    CancelEditMode();
    TLMDSectionBarSection* s = ActiveSections()->GetSection(Index);
    if (!s) return;
    bool cancel = false;
    OnSectionEditShow(this, Index, cancel);
    if (cancel) return;
    // With the bar as parent, StoreCaption takes EditIndex as a section index.
    editor_->SetParent(this);
    editor_->SetBoundsRect(GetSectionButtonRect(Index));
    editor_->EditIndex = Index;
    editor_->Font()->Assign(Font());
    editor_->SetText(s->Caption());
    editor_->Show(this);
}

bool TLMDCustomSectionBar::SectionMove(int NewIndex, int Index, bool Animate) {
    if (NewIndex == Index) return false;
    if (Index == -1) Index = activeIndex_;
    TLMDSectionBarSections* sections = ActiveSections();
    TLMDSectionBarSection* s = sections->GetSection(Index);
    // The indices are compared again because -1 has meanwhile been replaced by the open section's
    // index; moving a section to its own place returns false.
    if (!s || !sections->GetSection(NewIndex) || NewIndex == Index) return false;
    FinishAnimation();
    CancelEditMode();
    TLMDSectionBarSection* active = sections->GetSection(activeIndex_);
    sections->BeginUpdate();
    s->SetIndex(NewIndex);
    // The active index keeps following the section that is open, so that the panels shown stay consistent.
    if (active) activeIndex_ = active->Index();
    sections->EndUpdate();
    // The moved section is opened at its new place. If section 1 is open and section 0 moves to 2,
    // the open section first becomes number 0, and then number 2 opens.
    SectionActivate(NewIndex, Animate);
    return true;
}

// Returns the index open afterwards, which stays the same at the last section or when a handler
// refuses the change; -1 means there are no sections.
int TLMDCustomSectionBar::SectionNext(bool Animate) {
    const int n = ActiveSections()->Count();
    if (n == 0) return -1;
    if (activeIndex_ < n - 1) SectionActivate(activeIndex_ + 1, Animate);
    return activeIndex_;
}

int TLMDCustomSectionBar::SectionPrev(bool Animate) {
    const int n = ActiveSections()->Count();
    if (n == 0) return -1;
    if (activeIndex_ > 0) SectionActivate(activeIndex_ - 1, Animate);
    return activeIndex_;
}

bool TLMDCustomSectionBar::SectionCopyImageSettings(int Target, int Source) {
    if (Source == -1) Source = activeIndex_;
    TLMDSectionBarSection* t = ActiveSections()->GetSection(Target);
    TLMDSectionBarSection* s = ActiveSections()->GetSection(Source);
    if (!t || !s) return false;
    t->SetSmallImages(s->SmallImages());
    t->SetLargeImages(s->LargeImages());
    return true;
}

bool TLMDCustomSectionBar::SectionsCopyImageSettings(int Source) {
    if (Source == -1) Source = activeIndex_;
    const int n = ActiveSections()->Count();
    // With fewer than two sections there is no other one to copy to, and the call returns false.
    if (n < 2 || !ActiveSections()->GetSection(Source)) return false;
    for (int i = 0; i < n; ++i)
        if (i != Source) SectionCopyImageSettings(i, Source);
    return true;
}

void TLMDCustomSectionBar::SetAllowDownState(bool Value) {
    // This setter and the three below pass the value to the sections present now, those of the
    // storage if one is linked. The bar keeps no copy, so sections added later do not receive it
    // from here.
    for (int i = 0; i < ActiveSections()->Count(); ++i) ActiveSections()->GetSection(i)->SetDownState(Value);
}

void TLMDCustomSectionBar::SetReadOnly(bool Value) {
    for (int i = 0; i < ActiveSections()->Count(); ++i) ActiveSections()->GetSection(i)->SetReadOnly(Value);
}

void TLMDCustomSectionBar::SetViewStyle(TLMDSectionBarViewStyle Value) {
    for (int i = 0; i < ActiveSections()->Count(); ++i) ActiveSections()->GetSection(i)->SetViewStyle(Value);
}

void TLMDCustomSectionBar::SetSectionsFont(TFont* Value) {
    for (int i = 0; i < ActiveSections()->Count(); ++i) ActiveSections()->GetSection(i)->SetFont(Value);
}

// Ends an edit in progress and, despite the name, keeps the text; only Escape in the editor
// discards it. Operations that move or delete sections or items call this first, because the
// editor finds its target by index.
void TLMDCustomSectionBar::CancelEditMode() {
    // The constructor sets the bounds before it creates the editor, and a resize comes through
    // here, hence the null test.
    if (!editor_ || !editor_->Visible()) return;
    // Leaving the editor stores what was typed, as losing the focus does.
    if (!editor_->Finished) {
        // Set before storing, so that DoExit does not store the text again.
        editor_->Finished = true;
        editor_->StoreCaption();
    }
    editor_->HideEditor();
}
