// Where controls stand: SetBounds with CanResize (OnCanResize), the size constraints (OnConstrainedResize) and a
// windowed control's AutoSize, the client area and coordinates, the bounds a window reports back
// (WM_WINDOWPOSCHANGING/CHANGED, WM_SIZE, WM_MOVE), alignment (Align) and anchors, and the z-order of windowed
// children.
//
// Alignment runs in a windowed parent that has a window: the children aligned to the top go first (in the order of
// their tops), then bottom, left, right, the client-filling ones, and last the anchored ones, each taking its
// share of what is left of the client rectangle. A control that asks for alignment (it was moved or resized) goes
// first in its group. While a parent's alignment is disabled (DisableAlign, loading) requests are remembered and
// run once at EnableAlign. A control aligned alCustom stays where it is: nothing here places it.
//
// Anchors: a control remembers its distances to its parent's edges (UpdateAnchorRules) measured against the
// parent's client size, also when the parent has no window yet: then the size its frame would leave (a form loaded
// from a description keeps right-anchored controls at their distance from its right edge once its window exists).
#include "platform/vcl/Controls.h"

#include "platform/vcl/ControlsPrivate.h"
#include "platform/wm/Messages.h"
#include "platform/wm/Window.h"

#include <algorithm>

namespace vcl {

// ---- TControl ----------------------------------------------------------------------------------------------------

bool TControl::CanResize(int& NewWidth, int& NewHeight) {
    bool resize = true;
    OnCanResize(this, NewWidth, NewHeight, resize);
    return resize;
}

void TControl::ConstrainedResize(int& MinWidth, int& MinHeight, int& MaxWidth, int& MaxHeight) {
    OnConstrainedResize(this, MinWidth, MinHeight, MaxWidth, MaxHeight);
}

bool TControl::CheckNewSize(int& NewWidth, int& NewHeight) {
    int w = NewWidth, h = NewHeight;
    if (!CanResize(w, h)) return false;
    int minWidth = constraints_->MinWidth(), minHeight = constraints_->MinHeight();
    int maxWidth = constraints_->MaxWidth(), maxHeight = constraints_->MaxHeight();
    ConstrainedResize(minWidth, minHeight, maxWidth, maxHeight);
    if (maxWidth > 0 && w > maxWidth)
        w = maxWidth;
    else if (minWidth > 0 && w < minWidth)
        w = minWidth;
    if (maxHeight > 0 && h > maxHeight)
        h = maxHeight;
    else if (minHeight > 0 && h < minHeight)
        h = minHeight;
    NewWidth = w;
    NewHeight = h;
    return true;
}

void TControl::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
    if (!CheckNewSize(AWidth, AHeight)) return;
    if (ALeft == left_ && ATop == top_ && AWidth == width_ && AHeight == height_) return;
    InvalidateControl(visible_, false);
    left_ = ALeft;
    top_ = ATop;
    width_ = AWidth;
    height_ = AHeight;
    UpdateAnchorRules();
    Invalidate();
    Perform(wm::WM_WINDOWPOSCHANGED, 0, 0);
    RequestAlign();
    if (!ComponentState().Contains(csLoading)) Resize();
}

void TControl::AdjustSize() {
    if (!ComponentState().Contains(csLoading)) SetBounds(left_, top_, width_, height_);
}

void TControl::RequestAlign() {
    if (parent_) parent_->AlignControl(this);
}

void TControl::Resize() {
    OnResize(this);
}

void TControl::SetAlign(TAlign Value) {
    if (align_ != Value) {
        const TAlign old = align_;
        align_ = Value;
        anchors_ = AnchorAlign(Value);
        if (!ComponentState().Contains(csLoading) && (!ComponentState().Contains(csDesigning) || parent_)) {
            // Turning between a horizontal and a vertical edge swaps the sides, so the bar keeps its thickness.
            const bool oldVertical = old == alTop || old == alBottom, newSide = Value == alLeft || Value == alRight;
            const bool oldEdge = old != alNone && old != alClient && old != alCustom;
            const bool newEdge = Value != alNone && Value != alClient && Value != alCustom;
            if (oldVertical == newSide && oldEdge && newEdge)
                SetBounds(left_, top_, height_, width_);
            else
                AdjustSize();
        }
    }
    RequestAlign();
}

void TControl::SetAnchors(TAnchors Value) {
    if (anchors_ == Value) return;
    anchors_ = Value;
    UpdateAnchorRules();
}

void TControl::UpdateAnchorRules() {
    if (anchorMove_ || ComponentState().Contains(csLoading)) return;
    if (anchors_ == TAnchors{akLeft, akTop}) {
        originalParentSize_ = {0, 0};
        return;
    }
    if (anchors_.Contains(akRight))
        anchorRules_.X = anchors_.Contains(akLeft) ? width_ : left_;
    else
        anchorRules_.X = left_ + width_ / 2;
    if (anchors_.Contains(akBottom))
        anchorRules_.Y = anchors_.Contains(akTop) ? height_ : top_;
    else
        anchorRules_.Y = top_ + height_ / 2;
    if (parent_ && !parent_->ComponentState().Contains(csReading)) originalParentSize_ = parent_->AnchorClientSize();
}

void TControl::UpdateBoundsRect(const TRect& R) {
    left_ = R.Left;
    top_ = R.Top;
    width_ = R.Width();
    height_ = R.Height();
    UpdateAnchorRules();
}

TRect TControl::GetClientRect() {
    return {0, 0, width_, height_};
}

void TControl::SetClientWidth(int Value) {
    TRect client = GetClientRect();
    SetBounds(left_, top_, width_ - client.Right + Value, height_);
}

void TControl::SetClientHeight(int Value) {
    TRect client = GetClientRect();
    SetBounds(left_, top_, width_, height_ - client.Bottom + Value);
}

TPoint TControl::ClientOrigin() {
    if (!parent_) throw rtl::EInvalidOperation(rtl::Format(msg::SParentRequired, Name()));
    TPoint origin = parent_->ClientOrigin();
    return {origin.X + left_, origin.Y + top_};
}

TPoint TControl::ClientToScreen(TPoint Point) {
    TPoint origin = ClientOrigin();
    return {Point.X + origin.X, Point.Y + origin.Y};
}

TPoint TControl::ScreenToClient(TPoint Point) {
    TPoint origin = ClientOrigin();
    return {Point.X - origin.X, Point.Y - origin.Y};
}

void TControl::WMWindowPosChanged(TMessage& Message) {
    DefaultHandler(Message);
}

// ---- TWinControl: bounds from and to the window ------------------------------------------------------------------

void TWinControl::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
    AutoSizeBounds(AWidth, AHeight);
    if (ALeft == Left() && ATop == Top() && AWidth == Width() && AHeight == Height()) return;
    if (!CheckNewSize(AWidth, AHeight)) return;
    if (handle_ && !wm::IsIconic(handle_)) {
        // The window reports its new place back (WM_WINDOWPOSCHANGED), and its children realign on WM_SIZE.
        wm::SetWindowPos(handle_, nullptr, ALeft, ATop, AWidth, AHeight, wm::SWP_NOZORDER | wm::SWP_NOACTIVATE);
    } else {
        left_ = ALeft;
        top_ = ATop;
        width_ = AWidth;
        height_ = AHeight;
    }
    UpdateAnchorRules();
    RequestAlign();
}

void TWinControl::AdjustSize() {
    if (ComponentState().Contains(csLoading)) return;
    int w = Width(), h = Height();
    AutoSizeBounds(w, h);
    if (!CheckNewSize(w, h) || (w == Width() && h == Height())) return;
    if (handle_) {
        wm::SetWindowPos(handle_, nullptr, 0, 0, w, h, wm::SWP_NOACTIVATE | wm::SWP_NOMOVE | wm::SWP_NOZORDER);
    } else {
        width_ = w;
        height_ = h;
    }
    RequestAlign();
}

void TWinControl::SetAutoSize(bool Value) {
    if (autoSize_ == Value) return;
    autoSize_ = Value;
    if (Value) AdjustSize();
}

void TWinControl::AutoSizeBounds(int& NewWidth, int& NewHeight) {
    if (!autoSize_ || ComponentState().Contains(csLoading) || ComponentState().Contains(csReading)) return;
    int right = -1, bottom = -1;
    for (int i = 0; i < ControlCount(); ++i) {
        TControl* c = Controls(i);
        if (!c->Visible()) continue;
        right = std::max(right, c->Left() + c->Width());
        bottom = std::max(bottom, c->Top() + c->Height());
    }
    if (right < 0) return;
    const TRect client = GetClientRect();
    NewWidth = right + Width() - client.Width();
    NewHeight = bottom + Height() - client.Height();
}

TRect TWinControl::GetClientRect() {
    TRect r;
    wm::GetClientRect(Handle(), &r);
    return r;
}

TPoint TWinControl::ClientOrigin() {
    TPoint p{0, 0};
    wm::ClientToScreen(Handle(), &p);
    return p;
}

void TWinControl::UpdateBounds() {
    TRect r;
    if (!wm::GetWindowRect(handle_, &r)) return;
    if (wm::GetWindowLongPtr(handle_, wm::GWL_STYLE) & wm::WS_CHILD) {
        if (HWND parent = wm::GetParent(handle_)) {
            TPoint topLeft{r.Left, r.Top}, bottomRight{r.Right, r.Bottom};
            wm::ScreenToClient(parent, &topLeft);
            wm::ScreenToClient(parent, &bottomRight);
            r = {topLeft.X, topLeft.Y, bottomRight.X, bottomRight.Y};
        }
    }
    UpdateBoundsRect(r);
}

TPoint TWinControl::AnchorClientSize() {
    if (handle_) {
        TRect r;
        wm::GetClientRect(handle_, &r);
        return {r.Right, r.Bottom};
    }
    TCreateParams params;
    CreateParams(params);
    TRect frame{0, 0, 0, 0};
    wm::AdjustWindowRectEx(&frame, params.Style, false, params.ExStyle);
    return {std::max(Width() - frame.Width(), 0), std::max(Height() - frame.Height(), 0)};
}

void TWinControl::WMWindowPosChanging(TMessage& Message) {
    auto* wp = reinterpret_cast<wm::WINDOWPOS*>(Message.LParam);
    if (wp && !ComponentState().Contains(csReading) && !ComponentState().Contains(csDestroying) &&
        !(wp->flags & wm::SWP_NOSIZE)) {
        AutoSizeBounds(wp->cx, wp->cy);
        if (!CheckNewSize(wp->cx, wp->cy)) wp->flags |= wm::SWP_NOSIZE;
    }
    DispatchFrom(ClassOf<inherited>(), Message);
}

namespace {

// The one-pixel ring around a framed control, painted by its parent.
void Align_InvalidateFrame(TControl* c) {
    TRect r = c->BoundsRect();
    gdi::InflateRect(r, 1, 1);
    wm::InvalidateRect(c->Parent()->Handle(), &r, true);
}

} // namespace

void TWinControl::WMWindowPosChanged(TMessage& Message) {
    const auto* wp = reinterpret_cast<const wm::WINDOWPOS*>(Message.LParam);
    const UINT flags = wp ? wp->flags : 0;
    const bool framed = Ctl3D() && ControlStyle().Contains(csFramed) && Parent() && !(flags & wm::SWP_NOREDRAW);
    const bool moved = !(flags & wm::SWP_NOMOVE) && wm::IsWindowVisible(handle_);
    const bool sized = !(flags & wm::SWP_NOSIZE) && wm::IsWindowVisible(handle_);
    if (framed && (moved || sized)) Align_InvalidateFrame(this);
    if (!ControlState().Contains(csDestroyingHandle)) UpdateBounds();
    DispatchFrom(ClassOf<inherited>(), Message);
    if (framed && (moved || sized || (flags & (wm::SWP_SHOWWINDOW | wm::SWP_HIDEWINDOW))) && Parent())
        Align_InvalidateFrame(this);
}

void TWinControl::WMSize(TMessage& Message) {
    UpdateBounds();
    DispatchFrom(ClassOf<inherited>(), Message);
    // A minimised window has no client area for a while: its controls keep their places for the restored window
    // instead of being squeezed to nothing and laid out again.
    if (Message.WParam != wm::SIZE_MINIMIZED) Realign();
    if (!ComponentState().Contains(csLoading)) Resize();
}

void TWinControl::WMMove(TMessage& Message) {
    DispatchFrom(ClassOf<inherited>(), Message);
    UpdateBounds();
}

// ---- alignment ---------------------------------------------------------------------------------------------------

void TWinControl::EnableAlign() {
    if (--alignLevel_ == 0 && ControlState().Contains(csAlignmentNeeded)) Realign();
}

namespace {

// How deep alignments run inside one another (a control aligned again because its size changed while its own
// controls were being aligned, its parent realigning meanwhile): past the limit a request made meanwhile is dropped,
// so that controls that never settle cannot recurse without end.
int Align_Nesting = 0;
constexpr int kAlign_MaxNesting = 64;

} // namespace

void TWinControl::AlignControl(TControl* AControl) {
    if (!handle_ || ComponentState().Contains(csDestroying)) return;
    if (alignLevel_ != 0) {
        SetControlState(ControlState() + csAlignmentNeeded);
        return;
    }
    DisableAlign();
    // A request that comes while the controls are being aligned (the window resized on the way, say by its parent
    // realigning) is kept and runs once they are done: the layout follows the last size.
    SetControlState(ControlState() - csAlignmentNeeded);
    ++Align_Nesting;
    try {
        TRect rect = GetClientRect();
        AlignControls(AControl, rect);
        if (autoSize_ && !autoSizing_) {
            autoSizing_ = true;
            struct Done {
                bool& flag;
                ~Done() { flag = false; }
            } done{autoSizing_};
            AdjustSize();
        }
    } catch (...) {
        --Align_Nesting;
        SetControlState(ControlState() - csAlignmentNeeded);
        --alignLevel_;
        throw;
    }
    if (Align_Nesting >= kAlign_MaxNesting) SetControlState(ControlState() - csAlignmentNeeded);
    try {
        EnableAlign();
    } catch (...) {
        --Align_Nesting;
        throw;
    }
    --Align_Nesting;
}

namespace {

// Moves a control for its parent's alignment without taking the move as a new place to anchor to.
void Align_AnchorMove(TControl* c, bool& flag, int left, int top, int width, int height) {
    flag = true;
    try {
        c->SetBounds(left, top, width, height);
    } catch (...) {
        flag = false;
        throw;
    }
    flag = false;
}

bool Align_InsertBefore(const TControl* c1, const TControl* c2, TAlign align) {
    switch (align) {
    case alTop: return c1->Top() < c2->Top();
    case alBottom: return c1->Top() + c1->Height() >= c2->Top() + c2->Height();
    case alLeft: return c1->Left() < c2->Left();
    case alRight: return c1->Left() + c1->Width() >= c2->Left() + c2->Width();
    default: return false;
    }
}

} // namespace

void TWinControl::AlignControls(TControl* AControl, TRect& Rect) {
    bool work = false;
    for (int i = ControlCount() - 1; i >= 0 && !work; --i)
        work = Controls(i)->Align() != alNone || Controls(i)->Anchors() != TAnchors{akLeft, akTop};
    if (!work) return;
    AdjustClientRect(Rect);
    const TPoint parentSize = AnchorClientSize();

    auto position = [&](TControl* c, TAlign align) {
        if (align == alNone || c->anchors_ != AnchorAlign(align)) {
            const TPoint original = c->originalParentSize_, rules = c->anchorRules_;
            if (original.X != 0 && original.Y != 0) {
                int left = c->Left(), top = c->Top(), width = c->Width(), height = c->Height();
                const TAnchors a = c->anchors_;
                if (a.Contains(akRight)) {
                    if (a.Contains(akLeft))
                        width = parentSize.X - (original.X - rules.X); // the rule is the original width
                    else
                        left = parentSize.X - (original.X - rules.X); // the rule is the original left
                } else if (!a.Contains(akLeft)) {
                    left = gdi::MulDiv(rules.X, parentSize.X, original.X) - width / 2; // the rule is the middle
                }
                if (a.Contains(akBottom)) {
                    if (a.Contains(akTop))
                        height = parentSize.Y - (original.Y - rules.Y);
                    else
                        top = parentSize.Y - (original.Y - rules.Y);
                } else if (!a.Contains(akTop)) {
                    top = gdi::MulDiv(rules.Y, parentSize.Y, original.Y) - height / 2;
                }
                Align_AnchorMove(c, c->anchorMove_, left, top, width, height);
            }
            if (align == alNone) return;
        }
        int width = Rect.Width();
        if (width < 0 || align == alLeft || align == alRight) width = c->Width();
        int height = Rect.Height();
        if (height < 0 || align == alTop || align == alBottom) height = c->Height();
        int left = Rect.Left, top = Rect.Top;
        switch (align) {
        case alTop: Rect.Top += height; break;
        case alBottom:
            Rect.Bottom -= height;
            top = Rect.Bottom;
            break;
        case alLeft: Rect.Left += width; break;
        case alRight:
            Rect.Right -= width;
            left = Rect.Right;
            break;
        default: break;
        }
        Align_AnchorMove(c, c->anchorMove_, left, top, width, height);
        // A control that did not take the size it was given (constraints) leaves the rest accordingly.
        if (c->Width() != width || c->Height() != height) {
            switch (align) {
            case alTop: Rect.Top -= height - c->Height(); break;
            case alBottom: Rect.Bottom += height - c->Height(); break;
            case alLeft: Rect.Left -= width - c->Width(); break;
            case alRight: Rect.Right += width - c->Width(); break;
            case alClient:
                Rect.Right += width - c->Width();
                Rect.Bottom += height - c->Height();
                break;
            default: break;
            }
        }
    };

    auto takesPart = [](const TControl* c, TAlign align) {
        if (align == alNone || c->Visible()) return true;
        const TControlStyle hiddenContainer{csAcceptsControls, csNoDesignVisible};
        if ((c->ControlStyle() * hiddenContainer) == hiddenContainer) return true;
        return c->ComponentState().Contains(csDesigning) && !c->ControlStyle().Contains(csNoDesignVisible);
    };

    std::vector<TControl*> list;
    for (TAlign align : {alTop, alBottom, alLeft, alRight, alClient, alNone}) {
        list.clear();
        if (AControl && AControl->Parent() == this && AControl->Align() == align && takesPart(AControl, align))
            list.push_back(AControl);
        for (int i = 0; i < ControlCount(); ++i) {
            TControl* c = Controls(i);
            if (c == AControl || c->Align() != align || !takesPart(c, align)) continue;
            size_t x = 0;
            while (x < list.size() && !Align_InsertBefore(c, list[x], align)) ++x;
            list.insert(list.begin() + static_cast<std::ptrdiff_t>(x), c);
        }
        for (TControl* c : list)
            if (c->Parent() == this) position(c, align);
    }
}

// ---- z-order of windowed children --------------------------------------------------------------------------------

void TWinControl::SetZOrder(bool TopMost) {
    if (Parent()) {
        const int graphic = static_cast<int>(Parent()->controls_.size());
        const int windowed = static_cast<int>(Parent()->winControls_.size());
        SetZOrderPosition(graphic + (TopMost ? windowed - 1 : 0));
    } else if (handle_) {
        wm::SetWindowPos(handle_, TopMost ? wm::HWND_TOP : wm::HWND_BOTTOM, 0, 0, 0, 0,
                         wm::SWP_NOMOVE | wm::SWP_NOSIZE);
    }
}

void TWinControl::SetZOrderPosition(int Position) {
    if (!Parent()) return;
    auto& list = Parent()->winControls_;
    Position -= static_cast<int>(Parent()->controls_.size());
    auto it = std::find(list.begin(), list.end(), this);
    if (it == list.end()) return;
    const int current = static_cast<int>(it - list.begin());
    Position = std::clamp(Position, 0, static_cast<int>(list.size()) - 1);
    if (Position != current) {
        list.erase(it);
        list.insert(list.begin() + Position, this);
    }
    // The window goes just below the next sibling above it that has a window.
    if (handle_)
        wm::SetWindowPos(handle_, Parent()->PrecedingWindow(this), 0, 0, 0, 0,
                         wm::SWP_NOMOVE | wm::SWP_NOSIZE | wm::SWP_NOACTIVATE);
}

} // namespace vcl
