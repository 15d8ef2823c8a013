// Painting: invalidation of controls (a graphic control's area on its parent's window), Repaint and Update, the
// WM_PAINT of windowed controls with graphic children (the window where no opaque child covers it, then the
// children in z-order through the same DC, moved and clipped to each), erasing, TControlCanvas with the device
// contexts it makes and releases after each message, the bevel a windowed control draws in its non-client area
// (BevelKind), and the paint handlers of TGraphicControl and TCustomControl.
#include "platform/vcl/Controls.h"

#include "platform/vcl/ControlsPrivate.h"
#include "platform/wm/Paint.h"
#include "platform/wm/Messages.h"
#include "platform/wm/Window.h"

#include <algorithm>

namespace vcl {

namespace {

// The canvases holding a DC they made, released after each message.
std::vector<TControlCanvas*>& Paint_CanvasList() {
    static std::vector<TControlCanvas*> list;
    return list;
}

// Releases a window DC however the code between throws.
class Paint_WindowDC {
public:
    Paint_WindowDC(HWND hwnd) : hwnd_(hwnd), dc_(wm::GetDC(hwnd)) {}
    ~Paint_WindowDC() {
        if (dc_) wm::ReleaseDC(hwnd_, dc_);
    }
    Paint_WindowDC(const Paint_WindowDC&) = delete;
    Paint_WindowDC& operator=(const Paint_WindowDC&) = delete;
    HDC get() const { return dc_; }

private:
    HWND hwnd_;
    HDC dc_;
};

// Gives a canvas a DC for the length of a paint.
class Paint_CanvasPaint {
public:
    Paint_CanvasPaint(TControlCanvas& canvas, HDC dc) : canvas_(canvas) {
        canvas_.Lock();
        canvas_.SetHandle(dc);
        canvas_.UpdateTextFlags();
    }
    ~Paint_CanvasPaint() {
        canvas_.SetHandle(nullptr);
        canvas_.Unlock();
    }
    Paint_CanvasPaint(const Paint_CanvasPaint&) = delete;
    Paint_CanvasPaint& operator=(const Paint_CanvasPaint&) = delete;

private:
    TControlCanvas& canvas_;
};

} // namespace

// ---- TControlCanvas ----------------------------------------------------------------------------------------------

TControlCanvas::~TControlCanvas() {
    FreeHandle();
}

void TControlCanvas::SetControl(TControl* Value) {
    if (control_ == Value) return;
    FreeHandle();
    control_ = Value;
}

void TControlCanvas::CreateHandle() {
    if (!control_) {
        TCanvas::CreateHandle();
        return;
    }
    if (!deviceContext_) {
        deviceContext_ = control_->GetDeviceContext(windowHandle_);
        Paint_CanvasList().push_back(this);
    }
    SetHandle(deviceContext_);
    UpdateTextFlags();
}

void TControlCanvas::FreeHandle() {
    if (!deviceContext_) return;
    SetHandle(nullptr);
    wm::ReleaseDC(windowHandle_, deviceContext_);
    deviceContext_ = nullptr;
    auto& list = Paint_CanvasList();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

void TControlCanvas::UpdateTextFlags() {}

void FreeDeviceContexts() {
    auto& list = Paint_CanvasList();
    // A canvas drawn with right now (locked) keeps its DC.
    for (size_t i = list.size(); i-- > 0;)
        if (i < list.size() && list[i]->LockCount() == 0) list[i]->FreeHandle();
}

HDC TControl::GetDeviceContext(HWND& WindowHandle) {
    if (!parent_) throw rtl::EInvalidOperation(rtl::Format(msg::SParentRequired, Name()));
    HDC dc = parent_->GetDeviceContext(WindowHandle);
    gdi::SetViewportOrgEx(dc, left_, top_, nullptr);
    gdi::IntersectClipRect(dc, 0, 0, width_, height_);
    return dc;
}

HDC TWinControl::GetDeviceContext(HWND& WindowHandle) {
    HDC dc = wm::GetDC(Handle());
    if (!dc) throw gdi::EOutOfResources(msg::SWindowDCError);
    WindowHandle = handle_;
    return dc;
}

// ---- invalidation ------------------------------------------------------------------------------------------------

void TControl::InvalidateControl(bool IsVisible, bool IsOpaque) {
    if (!IsVisible || !parent_ || !parent_->HandleAllocated()) return;
    const TRect rect = BoundsRect();
    // The parent's background needs no erasing where an opaque sibling below covers the whole area.
    auto backgroundClipped = [&] {
        const auto& siblings = parent_->controls_;
        auto self = std::find(siblings.begin(), siblings.end(), this);
        for (auto it = siblings.begin(); it != self; ++it) {
            TControl* c = *it;
            TRect r;
            if (c->Visible() && c->ControlStyle().Contains(csOpaque) && gdi::IntersectRect(r, rect, c->BoundsRect()) &&
                r == rect)
                return true;
        }
        return false;
    };
    const bool erase = !(IsOpaque || parent_->ControlStyle().Contains(csOpaque) || backgroundClipped());
    wm::InvalidateRect(parent_->Handle(), &rect, erase);
}

void TControl::Invalidate() {
    InvalidateControl(visible_, controlStyle_.Contains(csOpaque));
}

void TControl::Repaint() {
    if (!visible_ || !parent_ || !parent_->HandleAllocated()) return;
    if (controlStyle_.Contains(csOpaque)) {
        // An opaque control covers its area: it paints at once over whatever is there.
        {
            Paint_WindowDC dc(parent_->Handle());
            if (!dc.get()) return;
            gdi::IntersectClipRect(dc.get(), left_, top_, left_ + width_, top_ + height_);
            parent_->PaintControls(dc.get(), this);
        }
        // Painted at once means seen at once, also inside a long handler that lets no message through: updating
        // the parent's window presents what was drawn (and paints what else waits there).
        Update();
    } else {
        Invalidate();
        Update();
    }
}

void TControl::Update() {
    if (parent_) parent_->Update();
}

void TWinControl::Invalidate() {
    Perform(CM_INVALIDATE, 0, 0);
}

void TWinControl::CMInvalidate(TMessage& Message) {
    if (!handle_) return;
    // A parent hears of it (WParam 1), so a parent that shows through its children can follow.
    if (Parent()) Parent()->Perform(CM_INVALIDATE, 1, 0);
    if (Message.WParam == 0) wm::InvalidateRect(handle_, nullptr, !ControlStyle().Contains(csOpaque));
}

void TWinControl::Repaint() {
    Invalidate();
    Update();
}

void TWinControl::Update() {
    if (handle_) wm::UpdateWindow(handle_);
}

// ---- WM_PAINT ----------------------------------------------------------------------------------------------------

void TWinControl::WMPaint(TMessage& Message) {
    if (!ControlState().Contains(csCustomPaint) && ControlCount() == 0)
        DispatchFrom(ClassOf<inherited>(), Message);
    else
        PaintHandler(Message);
}

void TWinControl::PaintHandler(TMessage& Message) {
    auto dc = reinterpret_cast<HDC>(Message.WParam);
    wm::PAINTSTRUCT ps;
    const bool own = dc == nullptr;
    if (own) dc = wm::BeginPaint(handle_, &ps);
    struct End {
        bool own;
        HWND hwnd;
        wm::PAINTSTRUCT* ps;
        ~End() {
            if (own) wm::EndPaint(hwnd, ps);
        }
    } end{own, handle_, &ps};
    if (!dc) return;
    if (controls_.empty()) {
        PaintWindow(dc);
    } else {
        // The window paints only where no opaque graphic child will paint over it.
        const int saved = gdi::SaveDC(dc);
        int clip = gdi::SIMPLEREGION;
        for (TControl* c : controls_) {
            if (!c->Visible() || !c->ControlStyle().Contains(csOpaque)) continue;
            clip = gdi::ExcludeClipRect(dc, c->Left(), c->Top(), c->Left() + c->Width(), c->Top() + c->Height());
            if (clip == gdi::NULLREGION) break;
        }
        if (clip != gdi::NULLREGION) PaintWindow(dc);
        gdi::RestoreDC(dc, saved);
    }
    PaintControls(dc, nullptr);
}

void TWinControl::PaintControls(HDC DC, TControl* First) {
    size_t i = 0;
    if (First) {
        auto at = std::find(controls_.begin(), controls_.end(), First);
        if (at != controls_.end()) i = static_cast<size_t>(at - controls_.begin());
    }
    for (; i < controls_.size(); ++i) {
        TControl* c = controls_[i];
        if (!c->Visible() || !gdi::RectVisible(DC, c->BoundsRect())) continue;
        if (ControlState().Contains(csPaintCopy)) c->SetControlState(c->ControlState() + csPaintCopy);
        const int saved = gdi::SaveDC(DC);
        TPoint org;
        gdi::GetWindowOrgEx(DC, &org);
        gdi::SetWindowOrgEx(DC, org.X - c->Left(), org.Y - c->Top(), nullptr);
        gdi::IntersectClipRect(DC, 0, 0, c->Width(), c->Height());
        try {
            c->Perform(wm::WM_PAINT, reinterpret_cast<WPARAM>(DC), 0);
        } catch (...) {
            gdi::RestoreDC(DC, saved);
            throw;
        }
        gdi::RestoreDC(DC, saved);
        c->SetControlState(c->ControlState() - csPaintCopy);
    }
    // Framed windowed children get a sunken one-pixel ring drawn by their parent.
    for (TWinControl* w : winControls_) {
        if (!w->Ctl3D() || !w->ControlStyle().Contains(csFramed) || !w->Visible()) continue;
        gdi::HBRUSH shadow = gdi::CreateSolidBrush(gdi::ColorToRGB(gdi::clBtnShadow));
        gdi::FrameRect(DC, {w->Left() - 1, w->Top() - 1, w->Left() + w->Width(), w->Top() + w->Height()}, shadow);
        gdi::DeleteObject(shadow);
        gdi::HBRUSH light = gdi::CreateSolidBrush(gdi::ColorToRGB(gdi::clBtnHighlight));
        gdi::FrameRect(DC, {w->Left(), w->Top(), w->Left() + w->Width() + 1, w->Top() + w->Height() + 1}, light);
        gdi::DeleteObject(light);
    }
}

void TWinControl::PaintWindow(HDC DC) {
    TMessage message{wm::WM_PAINT, reinterpret_cast<WPARAM>(DC), 0, 0};
    DefaultHandler(message);
}

void TWinControl::WMEraseBkgnd(TMessage& Message) {
    auto dc = reinterpret_cast<HDC>(Message.WParam);
    TRect client;
    wm::GetClientRect(handle_, &client);
    gdi::FillRect(dc, client, brush_->Handle());
    Message.Result = 1;
}

// ---- the bevel in the non-client area -----------------------------------------------------------------------------

int TWinControl::BevelEdgeSize() const {
    if (bevelKind_ == bkNone) return 0;
    return (bevelInner_ != TBevelCut::bvNone ? bevelWidth_ : 0) + (bevelOuter_ != TBevelCut::bvNone ? bevelWidth_ : 0);
}

namespace {

// Moves R's edges in BevelEdges by N (inwards for a positive N).
void Paint_BevelShrink(TRect& R, TBevelEdges Edges, int N) {
    if (Edges.Contains(beLeft)) R.Left += N;
    if (Edges.Contains(beTop)) R.Top += N;
    if (Edges.Contains(beRight)) R.Right -= N;
    if (Edges.Contains(beBottom)) R.Bottom -= N;
}

unsigned Paint_BevelFlags(TBevelEdges Edges, TBevelKind Kind, bool Ctl3D) {
    unsigned flags = 0;
    if (Edges.Contains(beLeft)) flags |= gdi::BF_LEFT;
    if (Edges.Contains(beTop)) flags |= gdi::BF_TOP;
    if (Edges.Contains(beRight)) flags |= gdi::BF_RIGHT;
    if (Edges.Contains(beBottom)) flags |= gdi::BF_BOTTOM;
    if (Kind == bkSoft) flags |= gdi::BF_SOFT;
    if (Kind == bkFlat) flags |= gdi::BF_FLAT;
    if (!Ctl3D) flags |= gdi::BF_MONO;
    return flags;
}

} // namespace

TRect TWinControl::InsideBevel(TRect Rect) const {
    Paint_BevelShrink(Rect, bevelEdges_, BevelEdgeSize());
    return Rect;
}

void TWinControl::BevelChanged() {
    if (!handle_) return;
    wm::SetWindowPos(handle_, nullptr, 0, 0, 0, 0,
                     wm::SWP_NOMOVE | wm::SWP_NOSIZE | wm::SWP_NOZORDER | wm::SWP_NOACTIVATE | wm::SWP_FRAMECHANGED);
    Invalidate();
}

void TWinControl::SetBevelEdges(TBevelEdges Value) {
    if (Value == bevelEdges_) return;
    bevelEdges_ = Value;
    BevelChanged();
}

void TWinControl::SetBevelInner(TBevelCut Value) {
    if (Value == bevelInner_) return;
    bevelInner_ = Value;
    BevelChanged();
}

void TWinControl::SetBevelOuter(TBevelCut Value) {
    if (Value == bevelOuter_) return;
    bevelOuter_ = Value;
    BevelChanged();
}

void TWinControl::SetBevelKind(TBevelKind Value) {
    if (Value == bevelKind_) return;
    bevelKind_ = Value;
    BevelChanged();
}

void TWinControl::SetBevelWidth(int Value) {
    Value = std::max(Value, 1);
    if (Value == bevelWidth_) return;
    bevelWidth_ = Value;
    BevelChanged();
}

void TWinControl::WMNCCalcSize(TMessage& Message) {
    DispatchFrom(ClassOf<inherited>(), Message);
    // With or without the parameter block, the client rectangle comes first.
    if (auto* client = reinterpret_cast<TRect*>(Message.LParam)) *client = InsideBevel(*client);
}

void TWinControl::WMNCPaint(TMessage& Message) {
    DispatchFrom(ClassOf<inherited>(), Message);
    const int size = BevelEdgeSize();
    if (size == 0 || !handle_) return;
    // The bevel lies just inside the window's own frame (border, client edge), in window coordinates.
    TRect window;
    wm::GetWindowRect(handle_, &window);
    TRect frame{0, 0, 0, 0};
    wm::AdjustWindowRectEx(&frame, static_cast<DWORD>(wm::GetWindowLong(handle_, wm::GWL_STYLE)), false,
                           static_cast<DWORD>(wm::GetWindowLong(handle_, wm::GWL_EXSTYLE)));
    const TRect ring{-frame.Left, -frame.Top, window.Width() - frame.Right, window.Height() - frame.Bottom};
    const TRect inside = InsideBevel(ring);
    HDC dc = wm::GetWindowDC(handle_);
    if (!dc) return;
    struct Release {
        HWND hwnd;
        HDC dc;
        ~Release() { wm::ReleaseDC(hwnd, dc); }
    } release{handle_, dc};
    // The room in the control's colour, then the lines on it.
    gdi::SaveDC(dc);
    gdi::ExcludeClipRect(dc, inside.Left, inside.Top, inside.Right, inside.Bottom);
    gdi::FillRect(dc, ring, brush_->Handle());
    gdi::RestoreDC(dc, -1);
    const unsigned flags = Paint_BevelFlags(bevelEdges_, bevelKind_, Ctl3D());
    TRect edge = ring;
    if (bevelOuter_ != TBevelCut::bvNone) {
        if (bevelOuter_ != TBevelCut::bvSpace)
            gdi::DrawEdge(dc, &edge, bevelOuter_ == TBevelCut::bvLowered ? gdi::BDR_SUNKENOUTER : gdi::BDR_RAISEDOUTER,
                          flags);
        Paint_BevelShrink(edge, bevelEdges_, bevelWidth_);
    }
    if (bevelInner_ != TBevelCut::bvNone && bevelInner_ != TBevelCut::bvSpace)
        gdi::DrawEdge(dc, &edge, bevelInner_ == TBevelCut::bvLowered ? gdi::BDR_SUNKENINNER : gdi::BDR_RAISEDINNER,
                      flags);
}

// ---- TGraphicControl ---------------------------------------------------------------------------------------------

TGraphicControl::TGraphicControl(TComponent* AOwner) : TControl(AOwner), canvas_(std::make_unique<TControlCanvas>()) {
    canvas_->SetControl(this);
}

TGraphicControl::~TGraphicControl() = default;

void TGraphicControl::DescribeClass(TClassBuilder& p) {
    p.Message(wm::WM_PAINT, &TGraphicControl::WMPaint);
}

void TGraphicControl::WMPaint(TMessage& Message) {
    if (Message.WParam == 0) return;
    Paint_CanvasPaint paint(*canvas_, reinterpret_cast<HDC>(Message.WParam));
    Paint();
}

// ---- TCustomControl ----------------------------------------------------------------------------------------------

TCustomControl::TCustomControl(TComponent* AOwner) : TWinControl(AOwner), canvas_(std::make_unique<TControlCanvas>()) {
    canvas_->SetControl(this);
}

TCustomControl::~TCustomControl() = default;

void TCustomControl::DescribeClass(TClassBuilder& p) {
    p.Message(wm::WM_PAINT, &TCustomControl::WMPaint);
}

void TCustomControl::WMPaint(TMessage& Message) {
    SetControlState(ControlState() + csCustomPaint);
    try {
        DispatchFrom(ClassOf<inherited>(), Message);
    } catch (...) {
        SetControlState(ControlState() - csCustomPaint);
        throw;
    }
    SetControlState(ControlState() - csCustomPaint);
}

void TCustomControl::PaintWindow(HDC DC) {
    Paint_CanvasPaint paint(*canvas_, DC);
    Paint();
}

} // namespace vcl
