// The edit buttons of the library's edits: the button objects (TEditButtonEh and its collection), the speed button
// that shows one (TEditButtonControlEh: painting through PaintButtonControlEh, halves of an up/down button, the
// repeat timer) and AlignDropDownWindowRect, which places a drop-down beside its owner. How an edit lays its buttons
// out and what a press does there is the edit's (DBCtrlsEh_Buttons.cpp).
#include "grid/ToolCtrlsEh.h"

#include "platform/gdi/Dc.h"
#include "platform/gdi/Draw.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/wm/Window.h"

#include <algorithm>

using namespace vcl;

// Holds the button descriptions an edit keeps, the controls that draw them and take the mouse, and
// helpers that lay out a button strip and place a popup beside its master. A changed description
// announces itself through Changed, and SetEditButtonControlLook copies its looks into a control.
// Painting, the choice of half and the repeat timer share one test of being pressed,
// IsPressedState. A left press runs the speed button's own handling first, then picks the half,
// fires OnDown and may start the timer, which the release stops.
bool IsMouseButtonMessage(unsigned Msg) {
    switch (Msg) {
    case wm::WM_LBUTTONDOWN:
    case wm::WM_LBUTTONUP:
    case wm::WM_LBUTTONDBLCLK:
    case wm::WM_RBUTTONDOWN:
    case wm::WM_RBUTTONUP:
    case wm::WM_RBUTTONDBLCLK:
    case wm::WM_MBUTTONDOWN:
    case wm::WM_MBUTTONUP:
    case wm::WM_MBUTTONDBLCLK: return true;
    default: return false;
    }
}

// ---- TEditButtonEh --------------------------------------------------------------------------------------------------

TEditButtonEh::TEditButtonEh(TCollection* Collection)
    : TCollectionItem(Collection), glyph_(std::make_unique<TBitmap>()) {
    glyph_->SetTransparent(true);
}

TEditButtonEh::TEditButtonEh(TWinControl* EditControl, bool AVisible)
    : TCollectionItem(nullptr), editControl_(EditControl), glyph_(std::make_unique<TBitmap>()), visible_(AVisible) {
    glyph_->SetTransparent(true);
}

TEditButtonEh::~TEditButtonEh() = default;

// OnInternalChange takes precedence: while it is set, the collection is not told of the change. A
// button with neither handler nor collection changes silently.
void TEditButtonEh::Changed() {
    if (OnInternalChange)
        OnInternalChange(this);
    else if (Collection())
        TCollectionItem::Changed(false);
}

// Copies the picture into the button's own bitmap, so the caller keeps Value. There is no test for
// an equal picture, so each call notifies.
void TEditButtonEh::SetGlyph(TBitmap* Value) {
    glyph_->Assign(Value);
    Changed();
}

void TEditButtonEh::SetHint(const std::string& Value) {
    if (hint_ == Value) return;
    hint_ = Value;
    Changed();
}

void TEditButtonEh::SetNumGlyphs(int Value) {
    Value = std::clamp(Value, 1, 4);
    if (numGlyphs_ == Value) return;
    numGlyphs_ = Value;
    Changed();
}

void TEditButtonEh::SetStyle(TEditButtonStyleEh Value) {
    if (style_ == Value) return;
    style_ = Value;
    Changed();
}

void TEditButtonEh::SetVisible(bool Value) {
    if (visible_ == Value) return;
    visible_ = Value;
    Changed();
}

void TEditButtonEh::SetWidth(int Value) {
    if (width_ == Value) return;
    width_ = Value;
    Changed();
}

// The properties go through their setters, so one Assign can notify several times. ShortCut,
// OnClick and OnDown are plain fields and notify nobody, and the two handlers are copied after the
// last notification.
void TEditButtonEh::Assign(TPersistent* Source) {
    if (auto* other = dynamic_cast<TEditButtonEh*>(Source)) {
        SetDropdownMenu(other->DropdownMenu());
        SetGlyph(other->Glyph());
        SetHint(other->Hint());
        SetNumGlyphs(other->NumGlyphs());
        ShortCut = other->ShortCut;
        SetStyle(other->Style());
        SetVisible(other->Visible());
        SetWidth(other->Width());
        OnClick = other->OnClick;
        OnDown = other->OnDown;
        return;
    }
    TCollectionItem::Assign(Source);
}

// The new control is both owned by and parented to the edit. 10 by 17 is only a starting size, as
// SetEditButtonControlLook and PlaceEditButtonControls set the real one. CreateForEdit repeats
// this set-up for callers without a button object, so keep the two in step.
TEditButtonControlEh* TEditButtonEh::CreateEditButtonControl() {
    auto* control = new TEditButtonControlEh(editControl_);
    control->SetControlStyle(control->ControlStyle() + csReplicatable);
    control->SetBounds(0, 0, 10, 17);
    control->SetVisible(true);
    control->SetTransparent(false);
    control->SetParent(editControl_);
    return control;
}

void TEditButtonEh::DescribeClass(TClassBuilder& p) {
    p.Prop("DropdownMenu", &TEditButtonEh::DropdownMenu, &TEditButtonEh::SetDropdownMenu);
    p.Prop("Glyph", &TEditButtonEh::Glyph, &TEditButtonEh::SetGlyph);
    p.Prop<TEditButtonEh>(
        "Hint", [](const TEditButtonEh& b) { return b.Hint(); }, [](TEditButtonEh& b, std::string v) { b.SetHint(v); });
    p.Prop("NumGlyphs", &TEditButtonEh::NumGlyphs, &TEditButtonEh::SetNumGlyphs).Default(1);
    p.Prop("ShortCut", &TEditButtonEh::ShortCut);
    p.Prop("Style", &TEditButtonEh::Style, &TEditButtonEh::SetStyle).Default(ebsDropDownEh);
    p.Prop("Visible", &TEditButtonEh::Visible, &TEditButtonEh::SetVisible).Default(false);
    p.Prop("Width", &TEditButtonEh::Width, &TEditButtonEh::SetWidth).Default(0);
    p.Prop("OnClick", &TEditButtonEh::OnClick);
    p.Prop("OnDown", &TEditButtonEh::OnDown);
}

TDropDownEditButtonEh::TDropDownEditButtonEh(TCollection* Collection) : TEditButtonEh(Collection) {
    ShortCut = scAlt | wm::VK_DOWN;
}

TDropDownEditButtonEh::TDropDownEditButtonEh(TWinControl* EditControl, bool AVisible)
    : TEditButtonEh(EditControl, AVisible) {
    ShortCut = scAlt | wm::VK_DOWN;
}

TVisibleEditButtonEh::TVisibleEditButtonEh(TCollection* Collection) : TEditButtonEh(Collection) {
    ShortCut = scAlt | wm::VK_DOWN;
    SetVisible(true);
}

TVisibleEditButtonEh::TVisibleEditButtonEh(TWinControl* EditControl) : TEditButtonEh(EditControl, true) {
    ShortCut = scAlt | wm::VK_DOWN;
}

void TVisibleEditButtonEh::DescribeClass(TClassBuilder& p) {
    // The constructors make this class visible, so the declared default has to be true as well.
    // Streaming leaves out a value equal to its default: with the inherited false, a hidden button
    // would not be written and would load as visible.
    p.Redeclare<TVisibleEditButtonEh, bool>("Visible").Default(true);
}

// ---- TEditButtonsEh -------------------------------------------------------------------------------------------------

TEditButtonsEh::TEditButtonsEh(TPersistent* Owner, TClass EditButtonClass)
    : TCollection(EditButtonClass), owner_(Owner) {}

// Item is passed on as it comes. By the collection's convention it is null when the change
// concerns the whole collection and not one item, so handlers must allow for that.
void TEditButtonsEh::Update(TCollectionItem* Item) {
    TCollection::Update(Item);
    if (OnChangedEventHandler) OnChangedEventHandler(Item);
}

// ---- TEditButtonControlEh -------------------------------------------------------------------------------------------

TEditButtonControlEh::TEditButtonControlEh(TComponent* AOwner) : TSpeedButton(AOwner) {}

TEditButtonControlEh::~TEditButtonControlEh() = default;

void TEditButtonControlEh::SetActive(bool Value) {
    if (active_ == Value) return;
    active_ = Value;
    Invalidate();
}

void TEditButtonControlEh::SetStyle(TEditButtonStyleEh Value) {
    if (style_ == Value) return;
    style_ = Value;
    Invalidate();
}

// A state set through SetState hides the speed button's own until the next MouseDown clears
// forced_.
TButtonState TEditButtonControlEh::EditState() const {
    if (forced_) return forcedState_;
    return State();
}

// A drag off the pressed half outweighs everything else, even Down(). Otherwise the button counts
// as pressed while held, while latched in its group or while a pressed state is forced.
bool TEditButtonControlEh::IsPressedState() const {
    if (releasedByDrag_) return false;
    const TButtonState state = EditState();
    return state == TButtonState::bsDown || state == TButtonState::bsExclusive || Down();
}

// Lets the owner dictate the look without any mouse input. The first call after a MouseDown always
// takes effect, since forced_ is false by then, even if the values are the same as before.
void TEditButtonControlEh::SetState(TButtonState NewState, bool IsActive, int ButtonNum) {
    if (forced_ && forcedState_ == NewState && active_ == IsActive && buttonNum_ == ButtonNum) return;
    forced_ = true;
    forcedState_ = NewState;
    active_ = IsActive;
    buttonNum_ = ButtonNum;
    Invalidate();
}

// The order matters in both branches. A speed button refuses to stay down while its group index is
// 0, so the group comes first. One that is down refuses to come up while AllowAllUp is false, so
// that is lifted before SetDown(false), and the group is dropped last.
void TEditButtonControlEh::SetAlwaysDown(bool Value) {
    alwaysDown_ = Value;
    if (Value) {
        SetGroupIndex(1);
        SetDown(true);
        SetAllowAllUp(false);
        buttonNum_ = 1;
    } else {
        SetAllowAllUp(true);
        SetDown(false);
        SetGroupIndex(0);
        buttonNum_ = 0;
    }
    Invalidate();
}

void TEditButtonControlEh::Paint() {
    if (style_ == ebsGlyphEh) {
        TCanvas* canvas = Canvas();
        const gdi::TRect r{0, 0, Width(), Height()};
        if (Flat()) {
            const int saved = gdi::SaveDC(canvas->Handle());
            // Keeps the speed button's painting off the outermost pixel ring, which is drawn
            // afterwards: an edge when active, else a frame in the parent's colour so that the
            // ring blends in.
            gdi::IntersectClipRect(canvas->Handle(), 1, 1, Width() - 1, Height() - 1);
            TSpeedButton::Paint();
            gdi::RestoreDC(canvas->Handle(), saved);
            gdi::TRect edge = r;
            if (active_) {
                gdi::DrawEdge(canvas->Handle(), &edge, IsPressedState() ? gdi::BDR_SUNKENOUTER : gdi::BDR_RAISEDINNER,
                              gdi::BF_RECT);
            } else {
                canvas->Brush()->SetColor(Parent() ? Parent()->Color() : gdi::clBtnFace);
                canvas->FrameRect(r);
            }
        } else {
            TSpeedButton::Paint();
        }
        return;
    }
    const gdi::TColor parentColor = Parent() ? Parent()->Color() : gdi::clBtnFace;
    // The number of the pressed part is passed only while the button counts as pressed. After a
    // drag off the half, buttonNum_ still holds 1 or 2, but 0 is painted.
    PaintButtonControlEh(Canvas()->Handle(), {0, 0, Width(), Height()}, parentColor, EditButtonDrawStyle(style_),
                         IsPressedState() ? buttonNum_ : 0, Flat(), active_, Enabled(), cbUnchecked);
}

// Works out the pressed part: 0 for none, 1 for the top half or a whole button, 2 for the bottom
// half. A thin middle band belongs to neither half: at height 17, Y up to 7 gives 1, Y from 10
// gives 2, and 8 and 9 give 0.
void TEditButtonControlEh::UpdateDownButtonNum(int X, int Y) {
    int num = 0;
    if (IsPressedState()) {
        if (style_ == ebsUpDownEh) {
            if (Y < Height() / 2)
                num = 1;
            else if (Y > Height() - Height() / 2)
                num = 2;
        } else {
            num = 1;
        }
    }
    (void)X;
    if (num == buttonNum_) return;
    buttonNum_ = num;
    Invalidate();
}

// AutoRepeat goes by reference so that the handler can switch repeating on or off for this press.
// Without a handler the caller's value stands.
void TEditButtonControlEh::EditButtonDown(bool TopButton, bool& AutoRepeat) {
    bool handled = false;
    if (OnDown) OnDown(this, TopButton, AutoRepeat, handled);
}

// Created on first use and owned by the control. It starts disabled, so asking for it never sets
// off a tick.
TTimer* TEditButtonControlEh::GetTimer() {
    if (!timer_) {
        timer_ = new TTimer(this);
        timer_->SetEnabled(false);
        timer_->OnTimer = TNotifyEvent(this, &TEditButtonControlEh::TimerEvent);
    }
    return timer_;
}

// A timer already running at this interval is left alone, so its current wait is not started over.
// Otherwise it is stopped while the interval changes.
void TEditButtonControlEh::ResetTimer(unsigned Interval) {
    TTimer* timer = GetTimer();
    if (timer->Enabled() && timer->Interval() == Interval) return;
    timer->SetEnabled(false);
    timer->SetInterval(Interval);
    timer->SetEnabled(true);
}

// Ticks do nothing once the press is released by a drag, though the timer itself runs on until
// MouseUp. The handler is asked again at each effective tick, and clearing autoRepeat there ends
// the repeating.
void TEditButtonControlEh::TimerEvent(TObject*) {
    if (!IsPressedState() || EditState() != TButtonState::bsDown) return;
    // An interval of 400 marks the longer wait before the first repeat, and later ticks come every
    // 100 ms. MouseDown starts the timer with the same 400, so the two numbers must change
    // together.
    if (timer_->Interval() == 400) ResetTimer(100);
    bool autoRepeat = style_ == ebsUpDownEh;
    EditButtonDown(buttonNum_ == 1, autoRepeat);
    if (!autoRepeat) timer_->SetEnabled(false);
}

void TEditButtonControlEh::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    bool autoRepeat = style_ == ebsUpDownEh;
    // Real mouse input ends a state forced by SetState and forgets an earlier drag. Both must be
    // cleared before UpdateDownButtonNum, which relies on IsPressedState.
    forced_ = false;
    releasedByDrag_ = false;
    TSpeedButton::MouseDown(Button, Shift, X, Y);
    if (Button != mbLeft) return;
    UpdateDownButtonNum(X, Y);
    // A disabled button, or a press in the band between the halves, leaves no part pressed, so
    // neither OnDown nor the repeat follows.
    if (buttonNum_ < 1) return;
    EditButtonDown(buttonNum_ == 1, autoRepeat);
    if (autoRepeat) ResetTimer(400);
}

void TEditButtonControlEh::MouseMove(TShiftState Shift, int X, int Y) {
    TSpeedButton::MouseMove(Shift, X, Y);
    if (style_ != ebsUpDownEh || GetCaptureControl() != this || !IsPressedState()) return;
    // Dragging off the pressed half releases it.
    if ((buttonNum_ == 2 && Y < Height() / 2) || (buttonNum_ == 1 && Y > Height() - Height() / 2)) {
        // Moving back onto the half does not press it again, because IsPressedState now fails the
        // test above. The flag lasts until MouseUp or the next MouseDown.
        releasedByDrag_ = true;
        Invalidate();
    }
}

void TEditButtonControlEh::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    // Must be settled before the inherited MouseUp, which calls Click: an up/down button whose
    // half was released by dragging gives no click.
    if (style_ == ebsUpDownEh && !IsPressedState()) noClick_ = true;
    // Clears noClick_ on leaving the method, even when a click handler throws. Otherwise the flag
    // could swallow later clicks.
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{noClick_};
    TSpeedButton::MouseUp(Button, Shift, X, Y);
    releasedByDrag_ = false;
    UpdateDownButtonNum(X, Y);
    if (timer_) timer_->SetEnabled(false);
}

void TEditButtonControlEh::Click() {
    if (!noClick_) TSpeedButton::Click();
}

void TSpeedButtonEh::DescribeClass(TClassBuilder& p) {
    p.Prop("Active", &TSpeedButtonEh::Active, &TSpeedButtonEh::SetActive).Default(false);
    p.Prop("Style", &TSpeedButtonEh::Style, &TSpeedButtonEh::SetStyle).Default(ebsDropDownEh);
}

// ---- the button strip -----------------------------------------------------------------------------------------------

int PlaceEditButtonControls(const TEditButtonControlList& List, int OuterEdge, int Height, bool RightToLeft) {
    // Works from the outer edge inwards, so the last button in the list is the outermost, and each
    // line lies on the inner side of its button. With OuterEdge 100 and two buttons 17 wide with
    // 1-pixel lines, left to right, the buttons land at 83 and 65, the lines at 82 and 64, and the
    // result is 36, the width used.
    int x = OuterEdge;
    for (size_t n = List.size(); n-- > 0;) {
        TEditButtonControlEh* control = List[n].EditButtonControl;
        TShape* line = List[n].ButtonLine;
        const int width = control->Width();
        const int lineWidth = line->Width();
        if (RightToLeft) {
            control->SetBounds(x, 0, width, Height);
            line->SetBounds(x + width, 0, lineWidth, Height);
            x += width + lineWidth;
        } else {
            control->SetBounds(x - width, 0, width, Height);
            line->SetBounds(x - width - lineWidth, 0, lineWidth, Height);
            x -= width + lineWidth;
        }
    }
    return RightToLeft ? x - OuterEdge : OuterEdge - x;
}

TEditButtonControlEh* TEditButtonControlEh::CreateForEdit(TWinControl* Edit) {
    auto* control = new TEditButtonControlEh(Edit);
    control->SetControlStyle(control->ControlStyle() + csReplicatable);
    control->SetBounds(0, 0, 10, 17);
    control->SetVisible(true);
    control->SetTransparent(false);
    control->SetParent(Edit);
    return control;
}

void ResizeEditButtonControlList(TEditButtonControlList& List, size_t Count, TWinControl* Owner,
                                 const std::function<TEditButtonControlEh*()>& CreateControl) {
    while (List.size() > Count) {
        // The record leaves the list before its controls are hidden and freed, so anything that
        // walks the list meanwhile does not meet a dying control.
        TEditButtonControlLineRec rec = List.back();
        List.pop_back();
        rec.EditButtonControl->SetVisible(false);
        rec.ButtonLine->SetVisible(false);
        Free(rec.EditButtonControl);
        Free(rec.ButtonLine);
    }
    while (List.size() < Count) {
        TEditButtonControlLineRec rec;
        rec.EditButtonControl = CreateControl();
        rec.ButtonLine = new TShape(Owner);
        rec.ButtonLine->SetParent(Owner);
        List.push_back(rec);
    }
}

// A null Button leaves style, glyph and hint as they were and sets only visibility, flatness and
// width.
void SetEditButtonControlLook(const TEditButtonControlLineRec& Rec, TEditButtonEh* Button, bool Visible, int Width,
                              bool Flat) {
    TEditButtonControlEh* control = Rec.EditButtonControl;
    if (Button) {
        control->SetStyle(Button->Style());
        control->SetGlyph(Button->Glyph());
        control->SetNumGlyphs(Button->NumGlyphs());
        control->SetHint(Button->Hint());
    }
    control->SetVisible(Visible);
    control->SetFlat(Flat);
    // Hidden buttons get width 0 because PlaceEditButtonControls adds up widths without looking at
    // visibility. The separating line follows the same rule and takes its one pixel only beside a
    // visible flat button.
    control->SetWidthNoNotify(Visible ? Width : 0);
    const bool line = Flat && Visible;
    Rec.ButtonLine->SetVisible(line);
    Rec.ButtonLine->SetWidth(line ? 1 : 0);
}

// ---- placing drop-downs ---------------------------------------------------------------------------------------------

namespace {

// Without a Screen object this falls back to the full size of the primary monitor, taskbar
// included.
gdi::TRect EditButtons_WorkArea() {
    if (Screen) return Screen->WorkAreaRect();
    return {0, 0, gdi::GetSystemMetrics(gdi::SM_CXSCREEN), gdi::GetSystemMetrics(gdi::SM_CYSCREEN)};
}

} // namespace

// Returns the screen position for the popup and leaves moving it to the caller, but may shrink the
// popup and does tell it where its size grip belongs.
gdi::TPoint AlignDropDownWindowRect(gdi::TRect MasterAbsRect, TWinControl* DropDownWin, TDropDownAlign Align) {
    const gdi::TRect work = EditButtons_WorkArea();
    const gdi::TRect& m = MasterAbsRect;
    int height = DropDownWin->Height();
    int width = DropDownWin->Width();
    // Vertical: below, unless it fits only above or fits neither way with more room above.
    const bool fitsBelow = m.Bottom + height <= work.Bottom;
    const bool fitsAbove = m.Top - height >= work.Top;
    // With a work area from 0 to 1000 and a master at 900 to 920, a popup 200 high does not fit
    // below but does above, so it goes to 700. With a master at 400 to 420 and a height of 950 it
    // fits neither way; below has 580 against 400 above, so it stays below, cut to 580.
    const bool upward =
        (!fitsBelow && fitsAbove) || (!fitsAbove && !fitsBelow && work.Bottom - m.Bottom < m.Top - work.Top);
    int y;
    if (upward) {
        if (!fitsAbove) height = m.Top - work.Top;
        y = m.Top - height;
    } else {
        if (!fitsBelow) height = work.Bottom - m.Bottom;
        y = m.Bottom;
    }
    if (height != DropDownWin->Height()) DropDownWin->SetHeight(height);
    // The grip goes to the edge away from the master. The vertical and the horizontal side travel
    // as two separate messages; the popup list box hands each to its grip.
    DropDownWin->Perform(CM_SETSIZEGRIPCHANGEPOSITION, upward ? sgcpToTop : sgcpToBottom, 0);
    // Horizontal.
    int x = m.Left;
    if (Align == daRight) x = m.Right - width;
    // A master from 100 to 200 and a popup 160 wide give 100 - 30 = 70, an equal overhang on both
    // sides.
    if (Align == daCenter) x = m.Left - (width - (m.Right - m.Left)) / 2;
    // x was worked out with the old width, which does no harm: once the popup is as wide as the
    // work area, the checks below bring x to the work area's left edge from either side.
    if (width > work.Width()) {
        width = work.Width();
        DropDownWin->SetWidth(width);
    }
    TSizeGripChangePosition side = Align == daRight ? sgcpToLeft : sgcpToRight;
    // A popup pushed in from the right edge can only grow leftwards, so the grip changes sides.
    // With the work area ending at 1000, x 950 and width 200 become x 800 with the grip at the
    // left.
    if (x + width > work.Right) {
        x = work.Right - width;
        side = sgcpToLeft;
    } else if (x < work.Left) {
        x = work.Left;
        side = sgcpToRight;
    }
    DropDownWin->Perform(CM_SETSIZEGRIPCHANGEPOSITION, side, 0);
    return {x, y};
}

gdi::TPoint AlignDropDownWindow(TWinControl* MasterWin, TWinControl* DropDownWin, TDropDownAlign Align) {
    // Left and Top are relative to the parent's client area and need converting; without a parent
    // they are already screen coordinates.
    gdi::TPoint topLeft{MasterWin->Left(), MasterWin->Top()};
    if (MasterWin->Parent()) topLeft = MasterWin->Parent()->ClientToScreen(topLeft);
    const gdi::TRect master{topLeft.X, topLeft.Y, topLeft.X + MasterWin->Width(), topLeft.Y + MasterWin->Height()};
    return AlignDropDownWindowRect(master, DropDownWin, Align);
}

// Serves WM_NCCALCSIZE, whose LParam points to NCCALCSIZE_PARAMS when WParam is nonzero and to a
// bare rectangle otherwise. Run it after the inherited handler, as the popup list does, so that
// Border comes off what that handler left. A Border of 0 changes nothing.
void InsetDropDownClientEh(TMessage& Message, int Border) {
    gdi::TRect* r = Message.WParam ? &reinterpret_cast<wm::NCCALCSIZE_PARAMS*>(Message.LParam)->rgrc[0]
                                   : reinterpret_cast<gdi::TRect*>(Message.LParam);
    if (r) *r = {r->Left + Border, r->Top + Border, r->Right - Border, r->Bottom - Border};
}

void DrawRaisedDropDownBorderEh(wm::HWND Wnd) {
    wm::HDC dc = wm::GetWindowDC(Wnd);
    gdi::TRect r;
    wm::GetWindowRect(Wnd, &r);
    // A window DC has its origin at the window's own corner, so the screen rectangle is shifted to
    // 0, 0.
    r = {0, 0, r.Right - r.Left, r.Bottom - r.Top};
    gdi::DrawEdge(dc, &r, gdi::BDR_RAISEDOUTER, gdi::BF_RECT);
    // The second ring lies one pixel further in. Together they fill the 2-pixel border that the
    // popup list reserves with Ctl3D on.
    r = {r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1};
    gdi::DrawEdge(dc, &r, gdi::BDR_RAISEDINNER, gdi::BF_RECT);
    wm::ReleaseDC(Wnd, dc);
}
