// The scroll-bar control (TScrollBar, StdCtrls.h) on the window layer's "SCROLLBAR" class: the bar reports the
// user's requests to its parent, which hands them back as CN_HSCROLL / CN_VSCROLL; the control moves its position.
#include "platform/vcl/StdCtrls.h"

#include "platform/vcl/Messages.h"
#include "platform/wm/InputCodes.h"
#include "platform/wm/Messages.h"
#include "platform/wm/ScrollBar.h"

#include <algorithm>

namespace vcl {

// The starting size suits a horizontal bar: 121 wide and as high as the system metric for one. The
// tab stop turned on here has to agree with the Default(true) given to "TabStop" in DescribeClass,
// since a value equal to its default is left out of a written description.
TScrollBar::TScrollBar(TComponent* AOwner) : TWinControl(AOwner) {
    SetBounds(Left(), Top(), 121, gdi::GetSystemMetrics(gdi::SM_CYHSCROLL));
    SetTabStop(true);
    SetControlStyle({csFramed, csDoubleClicks, csOpaque});
}

void TScrollBar::CreateParams(TCreateParams& Params) {
    TWinControl::CreateParams(Params);
    CreateSubClass(Params, wm::kScrollBarClass);
    Params.Style |= kind_ == sbVertical ? wm::SBS_VERT : wm::SBS_HORZ;
}

// Setters may run before there is a window, and ScrollBar_Apply then does nothing. Applying the
// fields again here gives each newly created window, including one made by RecreateWnd, its range,
// page and position.
void TScrollBar::CreateWnd() {
    TWinControl::CreateWnd();
    ScrollBar_Apply();
}

void TScrollBar::ScrollBar_Apply() {
    if (!HandleAllocated()) return;
    wm::SCROLLINFO si{};
    si.cbSize = sizeof(si);
    si.fMask = wm::SIF_RANGE | wm::SIF_POS | wm::SIF_PAGE;
    si.nMin = min_;
    si.nMax = max_;
    si.nPage = static_cast<UINT>(pageSize_);
    si.nPos = position_;
    wm::SetScrollInfo(Handle(), wm::SB_CTL, &si, true);
}

// Swapping Height and Width turns a 121 by 17 bar into a 17 by 121 one. During loading the swap is
// skipped, so that bounds read from the stream are not turned round by the order in which the
// properties arrive.
void TScrollBar::SetKind(TScrollBarKind Value) {
    if (Value == kind_) return;
    kind_ = Value;
    // A bar turned on its side keeps its length across.
    if (!ComponentState().Contains(csLoading)) SetBounds(Left(), Top(), Height(), Width());
    // The orientation is a window style chosen in CreateParams, so the window has to be built anew
    // to show it.
    RecreateWnd();
}

void TScrollBar::SetPageSize(int Value) {
    if (Value == pageSize_) return;
    // The largest page covers the whole range: 0 to 100 holds 101 positions, so 101 is accepted
    // and 102 throws. With a page of 101 the last position is 100 - 101 + 1 = 0, the minimum.
    if (Value < 0 || Value > max_ - min_ + 1) throw rtl::EInvalidOperation(msg::SScrollBarRange);
    pageSize_ = Value;
    // The position stays where the page still fits.
    if (pageSize_ > 0 && position_ > max_ - pageSize_ + 1) position_ = max_ - pageSize_ + 1;
    ScrollBar_Apply();
}

// The range is checked before a field is touched, so a throw leaves the bar as it was. The
// position is pulled in, not refused: with 0 to 100 and a page of 10, a request for 95 becomes 91.
void TScrollBar::SetParams(int APosition, int AMin, int AMax) {
    if (AMax < AMin || AMax < pageSize_) throw rtl::EInvalidOperation(msg::SScrollBarRange);
    APosition = std::clamp(APosition, AMin, AMax);
    if (pageSize_ > 0 && APosition > AMax - pageSize_ + 1) APosition = std::max(AMin, AMax - pageSize_ + 1);
    min_ = AMin;
    max_ = AMax;
    const bool changed = APosition != position_;
    position_ = APosition;
    ScrollBar_Apply();
    // Comes last, so that an OnChange handler sees the new range and position in both the fields
    // and the window.
    if (changed) Change();
}

void TScrollBar::Change() {
    OnChange(this);
}

// ScrollPos is passed by reference so that an OnScroll handler can replace the position before
// ScrollBar_DoScroll stores it.
void TScrollBar::Scroll(TScrollCode ScrollCode, int& ScrollPos) {
    OnScroll(this, ScrollCode, ScrollPos);
}

// Turns a request code into a proposed position, limits it, offers it to Scroll and then stores
// it. An unknown code returns early without an event. The end-scroll code proposes the current
// position, so handlers still hear that the movement is over.
void TScrollBar::ScrollBar_DoScroll(TMessage& Message) {
    int pos = position_;
    TScrollCode code = scEndScroll;
    switch (wm::LOWORD(Message.WParam)) {
    case wm::SB_LINEUP: code = scLineUp, pos -= smallChange_; break;
    case wm::SB_LINEDOWN: code = scLineDown, pos += smallChange_; break;
    case wm::SB_PAGEUP: code = scPageUp, pos -= largeChange_; break;
    case wm::SB_PAGEDOWN: code = scPageDown, pos += largeChange_; break;
    case wm::SB_THUMBPOSITION:
    case wm::SB_THUMBTRACK: {
        code = wm::LOWORD(Message.WParam) == wm::SB_THUMBTRACK ? scTrack : scPosition;
        // The whole position, not the message's 16 bits.
        wm::SCROLLINFO si{};
        si.cbSize = sizeof(si);
        si.fMask = wm::SIF_TRACKPOS;
        pos = wm::GetScrollInfo(Handle(), wm::SB_CTL, &si) ? si.nTrackPos : wm::HIWORD(Message.WParam);
        break;
    }
    case wm::SB_TOP: code = scTop, pos = min_; break;
    case wm::SB_BOTTOM: code = scBottom, pos = max_; break;
    case wm::SB_ENDSCROLL: code = scEndScroll; break;
    default: return;
    }
    // The last position is the one where the page still ends at the maximum: 91 for 0 to 100 with
    // a page of 10. This also limits SB_BOTTOM, which starts from max_.
    const int last = pageSize_ > 0 ? std::max(min_, max_ - pageSize_ + 1) : max_;
    pos = std::clamp(pos, min_, last);
    Scroll(code, pos);
    SetPosition(pos);
}

void TScrollBar::CNHScroll(TMessage& Message) {
    ScrollBar_DoScroll(Message);
}

void TScrollBar::CNVScroll(TMessage& Message) {
    ScrollBar_DoScroll(Message);
}

void TScrollBar::DescribeClass(TClassBuilder& p) {
    p.Message(CN_HSCROLL, &TScrollBar::CNHScroll);
    p.Message(CN_VSCROLL, &TScrollBar::CNVScroll);
    Publish(p, {"BiDiMode", "ParentBiDiMode", "Align", "Anchors", "Constraints", "Ctl3D", "DragCursor", "DragKind",
                "DragMode", "Enabled"});
    p.Prop("Kind", &TScrollBar::Kind, &TScrollBar::SetKind).Default(sbHorizontal);
    p.Prop("LargeChange", &TScrollBar::LargeChange, &TScrollBar::SetLargeChange).Default(1);
    p.Prop("Max", &TScrollBar::Max, &TScrollBar::SetMax).Default(100);
    p.Prop("Min", &TScrollBar::Min, &TScrollBar::SetMin).Default(0);
    p.Prop("PageSize", &TScrollBar::PageSize, &TScrollBar::SetPageSize).Default(0);
    Publish(p, {"ParentCtl3D", "ParentShowHint", "PopupMenu"});
    p.Prop("Position", &TScrollBar::Position, &TScrollBar::SetPosition).Default(0);
    p.Prop("SmallChange", &TScrollBar::SmallChange, &TScrollBar::SetSmallChange).Default(1);
    Publish(p, {"ShowHint", "TabOrder", "TabStop", "Visible", "OnEnter", "OnExit", "OnKeyDown", "OnKeyPress", "OnKeyUp",
                "OnStartDrag"});
    p.Prop("OnChange", &TScrollBar::OnChange);
    p.Prop("OnScroll", &TScrollBar::OnScroll);
    p.Redeclare<TScrollBar, bool>("TabStop").Default(true);
}

} // namespace vcl
