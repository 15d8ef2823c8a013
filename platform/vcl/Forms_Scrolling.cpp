// Scrolling controls: the two scroll bars of a scrolling control (range, position, the window's bars, the scroll
// requests), AutoScroll ranges worked out from the children, ScrollInView, ScrollBy, and the scroll box.
#include "platform/vcl/Forms.h"

#include "platform/wm/Messages.h"
#include "platform/wm/Paint.h"
#include "platform/wm/ScrollBar.h"
#include "platform/wm/Window.h"

#include <algorithm>

namespace vcl {

// ---- TControlScrollBar -------------------------------------------------------------------------------------------

TControlScrollBar::TControlScrollBar(TScrollingWinControl* Control, TScrollBarKind Kind)
    : control_(Control), kind_(Kind) {}

void TControlScrollBar::DescribeClass(TClassBuilder& p) {
    p.Prop("Increment", &TControlScrollBar::Increment, &TControlScrollBar::SetIncrement).Default(8);
    p.Prop("Margin", &TControlScrollBar::Margin, &TControlScrollBar::SetMargin).Default(0);
    // With AutoScroll on the range is worked out from the children, so it is written to the stream
    // only while AutoScroll is off.
    p.Prop("Range", &TControlScrollBar::Range, &TControlScrollBar::SetRange)
        .Default(0)
        .Stored(&TControlScrollBar::IsRangeStored);
    p.Prop("Position", &TControlScrollBar::Position, &TControlScrollBar::SetPosition).Default(0);
    p.Prop("Tracking", &TControlScrollBar::Tracking, &TControlScrollBar::SetTracking).Default(false);
    p.Prop("Visible", &TControlScrollBar::Visible, &TControlScrollBar::SetVisible).Default(true);
}

// The plain settings go straight into the fields. Range comes before position, because SetPosition
// clamps against range_ and would cut a large position down to the old range.
void TControlScrollBar::Assign(TPersistent* Source) {
    auto* s = dynamic_cast<TControlScrollBar*>(Source);
    if (!s) {
        TPersistent::Assign(Source);
        return;
    }
    increment_ = s->increment_;
    margin_ = s->margin_;
    tracking_ = s->tracking_;
    visible_ = s->visible_;
    // SetRange switches AutoScroll off, so a control that works out its own range must not take
    // this one.
    if (!control_->AutoScroll()) SetRange(s->range_);
    SetPosition(s->position_);
    // Needed even after the setters: visible_ was copied without a refresh, and SetPosition leaves
    // the bar alone when the position does not change.
    control_->UpdateScrollBars();
}

TPersistent* TControlScrollBar::GetOwner() const {
    return control_;
}

bool TControlScrollBar::IsRangeStored() const {
    return !control_->AutoScroll();
}

// Before the window exists there is no client area to ask, so the size kept for anchoring stands
// in for it.
int TControlScrollBar::ClientExtent() {
    if (!control_->HandleAllocated()) {
        TPoint size = control_->AnchorClientSize();
        return kind_ == sbHorizontal ? size.X : size.Y;
    }
    return kind_ == sbHorizontal ? control_->ClientWidth() : control_->ClientHeight();
}

// The margin is part of the automatic range, so a new one means a new calculation. A negative
// margin counts as 0.
void TControlScrollBar::SetMargin(int Value) {
    margin_ = std::max(Value, 0);
    if (control_->AutoScroll()) control_->CalcAutoRange();
}

// An explicit range ends AutoScroll. The flag is written directly because SetAutoScroll(false)
// would also reset both ranges to 0; CalcAutoRange uses DoSetRange, which leaves the flag alone.
void TControlScrollBar::SetRange(int Value) {
    control_->autoScroll_ = false;
    DoSetRange(Value);
}

void TControlScrollBar::DoSetRange(int Value) {
    range_ = std::max(Value, 0);
    control_->UpdateScrollBars();
}

void TControlScrollBar::SetVisible(bool Value) {
    visible_ = Value;
    control_->UpdateScrollBars();
}

void TControlScrollBar::SetPosition(int Value) {
    // While the control is being read, the position is only recorded: no children are moved, and
    // there is no upper limit because the range may still be to come.
    if (control_->ComponentState().Contains(csReading)) {
        position_ = std::max(Value, 0);
        return;
    }
    // The furthest position puts the end of the range at the end of the client area. With a range
    // of 500 and an extent of 200 the limit is 300, so a request for 350 gives 300; a range that
    // fits gives 0.
    Value = std::clamp(Value, 0, std::max(range_ - ClientExtent(), 0));
    const int old = position_;
    if (Value == old) return;
    // Stored before the children move, because CalcAutoRange and AdjustClientRect combine
    // position_ with the children's places.
    position_ = Value;
    // The content moves against the position: going from 0 to 30 shifts the children by -30.
    if (kind_ == sbHorizontal)
        control_->ScrollBy(old - Value, 0);
    else
        control_->ScrollBy(0, old - Value);
    if (control_->HandleAllocated() && IsScrollBarVisible())
        wm::SetScrollPos(control_->Handle(), kind_ == sbHorizontal ? wm::SB_HORZ : wm::SB_VERT, position_, true);
}

// Asks the window's style rather than visible_, which only says that a bar is allowed, not that it
// is showing.
bool TControlScrollBar::IsScrollBarVisible() {
    if (!control_->HandleAllocated()) return false;
    const DWORD bit = kind_ == sbHorizontal ? wm::WS_HSCROLL : wm::WS_VSCROLL;
    return (static_cast<DWORD>(wm::GetWindowLongPtr(control_->Handle(), wm::GWL_STYLE)) & bit) != 0;
}

int TControlScrollBar::ScrollPos() {
    return IsScrollBarVisible() ? position_ : 0;
}

// Brings the window's bar in line: shown with the range and a page of the client extent while there is more than
// the client to scroll, hidden (scrolled back to 0) otherwise.
void TControlScrollBar::Update() {
    if (!control_->HandleAllocated()) return;
    const int bar = kind_ == sbHorizontal ? wm::SB_HORZ : wm::SB_VERT;
    const int extent = ClientExtent();
    const bool needed = visible_ && range_ > extent;
    // Done before the bar goes away, so the children return to their unscrolled places while there
    // is still a position to undo.
    if (!needed && position_ != 0) SetPosition(0);
    wm::SCROLLINFO info;
    info.fMask = wm::SIF_ALL;
    info.nMin = 0;
    // The maximum is inclusive. With a range of 500 and a page of 200 the bar runs from 0 to 499
    // and its thumb stops at 499 - 200 + 1 = 300, the same limit as in SetPosition. A range of 0
    // to 0 hides the bar.
    info.nMax = needed ? range_ - 1 : 0;
    info.nPage = needed ? static_cast<UINT>(extent) : 0;
    info.nPos = needed ? position_ : 0;
    wm::SetScrollInfo(control_->Handle(), bar, &info, true);
    // Clamps again after the range has shrunk or the client has grown: position 300 with range 400
    // and extent 200 becomes 200, and the children move with it.
    if (needed) SetPosition(position_);
}

// Turns a request from the bar into a target position. Targets may lie outside the range, since
// SetPosition clamps them.
void TControlScrollBar::ScrollMessage(TMessage& Message) {
    const int code = wm::LOWORD(Message.WParam);
    // At least 1, so that a page request still moves something when the client area has no extent.
    const int page = std::max(ClientExtent(), 1);
    // The message carries 16 bits of the position; a longer range reads the drag position from the bar.
    auto trackPos = [&] {
        wm::SCROLLINFO info;
        info.fMask = wm::SIF_TRACKPOS;
        const int bar = kind_ == sbHorizontal ? wm::SB_HORZ : wm::SB_VERT;
        // A drag to 70000 would arrive in the message as 70000 - 65536 = 4464. If the bar cannot
        // be asked, the 16 bits are used after all.
        if (range_ > 0xFFFF && wm::GetScrollInfo(control_->Handle(), bar, &info)) return info.nTrackPos;
        return static_cast<int>(wm::HIWORD(Message.WParam));
    };
    switch (code) {
    case wm::SB_LINEUP: SetPosition(position_ - increment_); break;
    case wm::SB_LINEDOWN: SetPosition(position_ + increment_); break;
    case wm::SB_PAGEUP: SetPosition(position_ - page); break;
    case wm::SB_PAGEDOWN: SetPosition(position_ + page); break;
    case wm::SB_THUMBPOSITION: SetPosition(trackPos()); break;
    // Without tracking the content stays put during the drag and jumps once, at SB_THUMBPOSITION,
    // when the thumb is let go.
    case wm::SB_THUMBTRACK:
        if (tracking_) SetPosition(trackPos());
        break;
    case wm::SB_TOP: SetPosition(0); break;
    case wm::SB_BOTTOM: SetPosition(range_ - page); break;
    default: break;
    }
}

// ---- TScrollingWinControl ----------------------------------------------------------------------------------------

TScrollingWinControl::TScrollingWinControl(TComponent* AOwner)
    : TWinControl(AOwner), horz_(std::make_unique<TControlScrollBar>(this, sbHorizontal)),
      vert_(std::make_unique<TControlScrollBar>(this, sbVertical)) {}

TScrollingWinControl::~TScrollingWinControl() = default;

void TScrollingWinControl::DescribeClass(TClassBuilder& p) {
    p.Message(wm::WM_SIZE, &TScrollingWinControl::WMSize);
    p.Message(wm::WM_HSCROLL, &TScrollingWinControl::WMHScroll);
    p.Message(wm::WM_VSCROLL, &TScrollingWinControl::WMVScroll);
}

// AutoScroll and the two bars are registered here with their accessors; other names go on to
// TWinControl one at a time. A derived class thus publishes just what it lists.
void TScrollingWinControl::Publish(TClassBuilder& p, std::initializer_list<std::string_view> Names) {
    for (std::string_view name : Names) {
        if (name == "AutoScroll")
            p.Prop("AutoScroll", &TScrollingWinControl::AutoScroll, &TScrollingWinControl::SetAutoScroll).Default(true);
        else if (name == "HorzScrollBar")
            p.Prop("HorzScrollBar", &TScrollingWinControl::HorzScrollBar, &TScrollingWinControl::SetHorzScrollBar);
        else if (name == "VertScrollBar")
            p.Prop("VertScrollBar", &TScrollingWinControl::VertScrollBar, &TScrollingWinControl::SetVertScrollBar);
        else
            TWinControl::Publish(p, {name});
    }
}

void TScrollingWinControl::SetAutoScroll(bool Value) {
    // Besides saving work, this keeps an explicit range: switching off an AutoScroll that is
    // already off must not reset the ranges to 0.
    if (autoScroll_ == Value) return;
    autoScroll_ = Value;
    if (Value) {
        CalcAutoRange();
    } else {
        horz_->DoSetRange(0);
        vert_->DoSetRange(0);
    }
}

// Calls nest. The calculation held back by CalcAutoRange runs when the count returns to 0, and a
// call without a matching disable does nothing.
void TScrollingWinControl::EnableAutoRange() {
    if (autoRangeCount_ > 0 && --autoRangeCount_ == 0) CalcAutoRange();
}

void TScrollingWinControl::CreateWnd() {
    TWinControl::CreateWnd();
    // Ranges and positions set before the window existed could not reach its bars, as
    // UpdateScrollBars returns early without a handle. They are applied here.
    UpdateScrollBars();
}

// Aligned children share the whole scrollable area, moved by the scroll positions.
void TScrollingWinControl::AdjustClientRect(TRect& Rect) {
    // At position 30 with a range of 500 and a client width of 200, the area starts at -30 and is
    // 500 wide. When the range is smaller than the client, the client size counts, so aligned
    // children still fill it.
    Rect = gdi::Bounds(-horz_->position_, -vert_->position_, std::max(horz_->range_, Rect.Width()),
                       std::max(vert_->range_, Rect.Height()));
}

void TScrollingWinControl::AlignControls(TControl* AControl, TRect& Rect) {
    // Comes first because AdjustClientRect builds the layout area from the ranges.
    CalcAutoRange();
    TWinControl::AlignControls(AControl, Rect);
}

// The extent of the children along each bar: the far edges of those placed from the near side (not aligned, or
// aligned to the near side), plus the widths of those aligned to the far side, plus the bar's margin.
void TScrollingWinControl::CalcAutoRange() {
    if (!autoScroll_ || autoRangeCount_ > 0 || ComponentState().Contains(csLoading)) return;
    if (!AutoScrollEnabled()) {
        horz_->DoSetRange(0);
        vert_->DoSetRange(0);
        return;
    }
    int horzRange = 0, horzFar = 0, vertRange = 0, vertFar = 0;
    for (int i = 0; i < ControlCount(); ++i) {
        TControl* c = Controls(i);
        // Hidden children take no room, but at design time they are still shown and so still
        // count.
        if (!c->Visible() && !c->ComponentState().Contains(csDesigning)) continue;
        switch (c->Align()) {
        case alNone:
        case alLeft:
        case alCustom:
            // A child tied only to the right edge is left out, as its place follows the client
            // width and says nothing about the content. Adding the position undoes the scroll: at
            // position 30 a child 100 wide with Left -30 ends at 100.
            if (c->Align() == alLeft || c->Anchors().Contains(akLeft) || !c->Anchors().Contains(akRight))
                horzRange = std::max(horzRange, horz_->position_ + c->Left() + c->Width());
            break;
        // Right-aligned children stand side by side, so their widths add up instead of competing
        // for the furthest edge.
        case alRight: horzFar += c->Width(); break;
        default: break;
        }
        switch (c->Align()) {
        case alNone:
        case alTop:
        case alCustom:
            if (c->Align() == alTop || c->Anchors().Contains(akTop) || !c->Anchors().Contains(akBottom))
                vertRange = std::max(vertRange, vert_->position_ + c->Top() + c->Height());
            break;
        case alBottom: vertFar += c->Height(); break;
        default: break;
        }
    }
    // The margin is added only when there is content, so an empty control gets no bar. Edges at
    // 300, 50 of right-aligned width and a margin of 10 give 360.
    horz_->DoSetRange(horzRange + horzFar + (horzRange + horzFar > 0 ? horz_->margin_ : 0));
    vert_->DoSetRange(vertRange + vertFar + (vertRange + vertFar > 0 ? vert_->margin_ : 0));
}

void TScrollingWinControl::UpdateScrollBars() {
    // Showing or hiding a bar resizes the client area, and the resulting WM_SIZE leads back here.
    // The flag stops that nested call.
    if (updatingScrollBars_ || !HandleAllocated()) return;
    updatingScrollBars_ = true;
    try {
        // Showing one bar narrows the client area, which may make the other one needed: twice settles it.
        for (int round = 0; round < 2; ++round) {
            vert_->Update();
            horz_->Update();
        }
    } catch (...) {
        // If the flag stayed set after an exception, later updates would be ignored.
        updatingScrollBars_ = false;
        throw;
    }
    updatingScrollBars_ = false;
}

void TScrollingWinControl::ScrollBy(int DeltaX, int DeltaY) {
    if (DeltaX == 0 && DeltaY == 0) return;
    DisableAlign();
    for (int i = 0; i < ControlCount(); ++i) {
        TControl* c = Controls(i);
        // ScrollWindow moves only real windows, so graphic children and children without a window
        // yet are moved through their bounds.
        if (!dynamic_cast<TWinControl*>(c) || !HandleAllocated() || !static_cast<TWinControl*>(c)->HandleAllocated())
            c->SetBounds(c->Left() + DeltaX, c->Top() + DeltaY, c->Width(), c->Height());
    }
    if (HandleAllocated()) {
        // The children's windows move with the pixels; their objects learn their new places.
        wm::ScrollWindow(Handle(), DeltaX, DeltaY, nullptr, nullptr);
        for (int i = 0; i < ControlCount(); ++i)
            if (auto* w = dynamic_cast<TWinControl*>(Controls(i)); w && w->HandleAllocated()) {
                TRect r;
                wm::GetWindowRect(w->Handle(), &r);
                TPoint topLeft{r.Left, r.Top};
                wm::ScreenToClient(Handle(), &topLeft);
                // Compares against where the window really is, so a child whose object already
                // knows its new place is not set again.
                if (topLeft.X != w->Left() || topLeft.Y != w->Top())
                    w->SetBounds(topLeft.X, topLeft.Y, w->Width(), w->Height());
            }
    }
    // The moves are the scroll's, not new places to align or anchor to.
    SetControlState(ControlState() - csAlignmentNeeded);
    EnableAlign();
}

void TScrollingWinControl::ScrollInView(TControl* AControl) {
    if (!AControl || !ContainsControl(AControl) || AControl == this) return;
    TRect r = AControl->BoundsRect();
    // BoundsRect is relative to the direct parent. Adding each container's offset brings it into
    // this control's client coordinates: Left 10 in a panel at 40 becomes 50.
    for (TWinControl* p = AControl->Parent(); p && p != this; p = p->Parent()) {
        r.Left += p->Left();
        r.Right += p->Left();
        r.Top += p->Top();
        r.Bottom += p->Top();
    }
    r.Left -= horz_->margin_;
    r.Right += horz_->margin_;
    r.Top -= vert_->margin_;
    r.Bottom += vert_->margin_;
    const int width = ClientWidth(), height = ClientHeight();
    // The rectangle is relative to the visible area, so its overshoot is the distance to scroll:
    // Left -20 at position 50 gives 30. On the right, the smaller value keeps the near edge in
    // view: with a client width of 200, a control from 150 to 400 scrolls by 150, not 200.
    if (r.Left < 0)
        horz_->SetPosition(horz_->position_ + r.Left);
    else if (r.Right > width)
        horz_->SetPosition(horz_->position_ + std::min(r.Right - width, r.Left));
    if (r.Top < 0)
        vert_->SetPosition(vert_->position_ + r.Top);
    else if (r.Bottom > height)
        vert_->SetPosition(vert_->position_ + std::min(r.Bottom - height, r.Top));
}

void TScrollingWinControl::WMSize(TMessage& Message) {
    DispatchFrom(ClassOf<inherited>(), Message);
    // Minimised, nothing is scrolled: the bars stay as the restored window needs them.
    if (Message.WParam != wm::SIZE_MINIMIZED) UpdateScrollBars();
}

void TScrollingWinControl::WMHScroll(TMessage& Message) {
    // A zero LParam means the window's own bar; otherwise it names a separate scroll bar control,
    // whose message goes to the inherited handler.
    if (Message.LParam == 0) {
        horz_->ScrollMessage(Message);
        return;
    }
    DispatchFrom(ClassOf<inherited>(), Message);
}

void TScrollingWinControl::WMVScroll(TMessage& Message) {
    if (Message.LParam == 0) {
        vert_->ScrollMessage(Message);
        return;
    }
    DispatchFrom(ClassOf<inherited>(), Message);
}

// ---- TScrollBox --------------------------------------------------------------------------------------------------

TScrollBox::TScrollBox(TComponent* AOwner) : TScrollingWinControl(AOwner) {
    SetControlStyle({csCaptureMouse, csClickEvents, csAcceptsControls, csSetCaption, csDoubleClicks});
    SetBounds(Left(), Top(), 185, 41);
}

void TScrollBox::DescribeClass(TClassBuilder& p) {
    // Called on TScrollingWinControl rather than TWinControl, because only that level knows
    // AutoScroll and the two bars.
    TScrollingWinControl::Publish(
        p, {"BiDiMode",       "ParentBiDiMode", "Align",       "Anchors",        "AutoScroll",    "Color",
            "Constraints",    "Ctl3D",          "Enabled",     "Font",           "HorzScrollBar", "VertScrollBar",
            "ParentColor",    "ParentCtl3D",    "ParentFont",  "ParentShowHint", "PopupMenu",     "ShowHint",
            "TabOrder",       "TabStop",        "Visible",     "OnClick",        "OnDblClick",    "OnEnter",
            "OnExit",         "OnMouseDown",    "OnMouseMove", "OnMouseUp",      "OnMouseWheel",  "OnMouseWheelDown",
            "OnMouseWheelUp", "OnResize"});
    p.Prop("BorderStyle", &TScrollBox::BorderStyle, &TScrollBox::SetBorderStyle).Default(bsSingle);
    p.Message(CM_CTL3DCHANGED, &TScrollBox::CMCtl3DChanged);
}

void TScrollBox::SetBorderStyle(TBorderStyle Value) {
    // A scroll box has two borders only, so other styles become bsSingle before the comparison.
    // The border is a window style set in CreateParams, hence the new window.
    if (Value != bsNone) Value = bsSingle;
    if (borderStyle_ == Value) return;
    borderStyle_ = Value;
    RecreateWnd();
}

void TScrollBox::CreateParams(TCreateParams& Params) {
    TScrollingWinControl::CreateParams(Params);
    if (borderStyle_ == bsSingle) {
        if (Ctl3D())
            Params.ExStyle |= wm::WS_EX_CLIENTEDGE;
        else
            Params.Style |= wm::WS_BORDER;
    }
}

void TScrollBox::CMCtl3DChanged(TMessage& Message) {
    // Ctl3D chooses between the two forms of the single border in CreateParams; without a border
    // the window can stay.
    if (borderStyle_ == bsSingle) RecreateWnd();
    DispatchFrom(ClassOf<inherited>(), Message);
}

} // namespace vcl
