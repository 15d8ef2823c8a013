// The size grip of the drop-downs: where it sits, its shape and ridges, and resizing its parent by a drag.
#include "grid/ToolCtrlsEh.h"
#include "platform/gdi/Dc.h"
#include "platform/gdi/Region.h"
#include "platform/wm/Paint.h"
#include "platform/wm/Window.h"

#include <algorithm>
#include <array>

using namespace vcl;
using gdi::TPoint;
using gdi::TRect;

namespace {

bool SizeGrip_AtRight(TSizeGripPostion Position) {
    return Position == sgpTopRight || Position == sgpBottomRight;
}

bool SizeGrip_AtTop(TSizeGripPostion Position) {
    return Position == sgpTopLeft || Position == sgpTopRight;
}

// The area a drag may fill: the primary monitor without the taskbar, or the whole screen if the
// system does not report it.
TRect SizeGrip_WorkArea() {
    TRect work{};
    if (!wm::SystemParametersInfo(wm::SPI_GETWORKAREA, 0, &work, 0))
        work = {0, 0, gdi::GetSystemMetrics(gdi::SM_CXSCREEN), gdi::GetSystemMetrics(gdi::SM_CYSCREEN)};
    return work;
}

} // namespace

TSizeGripEh::TSizeGripEh(TComponent* AOwner) : TCustomControl(AOwner) {
    // csCaptureMouse keeps the mouse messages coming when the pointer leaves the small grip;
    // MouseMove resizes only while the capture is held.
    SetControlStyle(ControlStyle() + csReplicatable + csCaptureMouse);
    SetBounds(0, 0, gdi::GetSystemMetrics(gdi::SM_CXVSCROLL), gdi::GetSystemMetrics(gdi::SM_CYVSCROLL));
    SetColor(gdi::clBtnFace);
    SetCursor(crSizeNWSE);
}

void TSizeGripEh::SetPosition(TSizeGripPostion Value) {
    if (Value == position_) return;
    position_ = Value;
    // Recreating the window runs CreateWnd, which sets the region, place and cursor for the new
    // corner. Without a window only the cursor has to be set now.
    if (HandleAllocated())
        RecreateWnd();
    else
        SetCursor(position_ == sgpTopLeft || position_ == sgpBottomRight ? crSizeNWSE : crSizeNESW);
}

void TSizeGripEh::SetTriangleWindow(bool Value) {
    if (Value == triangleWindow_) return;
    triangleWindow_ = Value;
    SizeGrip_UpdateWindowRegion();
}

// Flips the grip along one axis and keeps the other: sgcpToTop turns sgpBottomRight into
// sgpTopRight. A grip already on the wanted side stays there.
void TSizeGripEh::ChangePosition(TSizeGripChangePosition NewPosition) {
    TSizeGripPostion to = position_;
    switch (NewPosition) {
    case sgcpToLeft:
        if (position_ == sgpTopRight) to = sgpTopLeft;
        if (position_ == sgpBottomRight) to = sgpBottomLeft;
        break;
    case sgcpToRight:
        if (position_ == sgpTopLeft) to = sgpTopRight;
        if (position_ == sgpBottomLeft) to = sgpBottomRight;
        break;
    case sgcpToTop:
        if (position_ == sgpBottomRight) to = sgpTopRight;
        if (position_ == sgpBottomLeft) to = sgpTopLeft;
        break;
    case sgcpToBottom:
        if (position_ == sgpTopRight) to = sgpBottomRight;
        if (position_ == sgpTopLeft) to = sgpBottomLeft;
        break;
    }
    SetPosition(to);
}

void TSizeGripEh::UpdatePosition() {
    TWinControl* parent = Parent();
    if (!parent) return;
    // In the parent's client coordinates: a grip of 17 by 17 at the bottom right of a 200 by 120
    // client area goes to 183, 103.
    const int x = SizeGrip_AtRight(position_) ? parent->ClientWidth() - Width() : 0;
    const int y = SizeGrip_AtTop(position_) ? 0 : parent->ClientHeight() - Height();
    // Marks the move as the grip's own, or WndProc would answer the WM_MOVE by calling this method
    // again. The flag must also be cleared after an exception, because while it is set MouseMove
    // ignores the drag.
    internalMove_ = true;
    try {
        SetBounds(x, y, Width(), Height());
        if (HandleAllocated()) Invalidate();
    } catch (...) {
        internalMove_ = false;
        throw;
    }
    internalMove_ = false;
}

bool TSizeGripEh::GetVisible() const {
    if (!HandleAllocated()) return windowShown_;
    // Reads the grip's own style bit, which stays set while the parent is hidden, so the list can
    // lay out its scroll bar before it is shown.
    return (wm::GetWindowLong(const_cast<TSizeGripEh*>(this)->Handle(), wm::GWL_STYLE) & wm::WS_VISIBLE) != 0;
}

void TSizeGripEh::SetVisible(bool Value) {
    // Remembered apart from the window, so that the choice holds before the window exists and when
    // it is recreated.
    windowShown_ = Value;
    if (HandleAllocated()) wm::ShowWindow(Handle(), Value ? wm::SW_SHOWNOACTIVATE : wm::SW_HIDE);
}

void TSizeGripEh::ParentResized() {
    if (OnParentResized) OnParentResized(this);
}

void TSizeGripEh::CreateWnd() {
    TCustomControl::CreateWnd();
    // Needs the handle, so it comes after the base class has created the window.
    SizeGrip_UpdateWindowRegion();
    if (!windowShown_) wm::ShowWindow(Handle(), wm::SW_HIDE);
}

void TSizeGripEh::SizeGrip_UpdateWindowRegion() {
    if (!HandleAllocated()) return;
    const int w = Width(), h = Height();
    // Each triangle has its right angle in the grip's corner: at the bottom right with a size of
    // 17 the points are 0,17 and 17,17 and 17,0.
    if (triangleWindow_) {
        std::array<TPoint, 3> p;
        switch (position_) {
        case sgpBottomRight: p = {TPoint{0, h}, TPoint{w, h}, TPoint{w, 0}}; break;
        case sgpBottomLeft: p = {TPoint{w, h}, TPoint{0, h}, TPoint{0, 0}}; break;
        case sgpTopLeft: p = {TPoint{w - 1, 0}, TPoint{0, 0}, TPoint{0, h - 1}}; break;
        case sgpTopRight: p = {TPoint{w, h - 1}, TPoint{w, 0}, TPoint{1, 0}}; break;
        }
        // The system owns the region after this call, so it is not deleted here.
        wm::SetWindowRgn(Handle(), gdi::CreatePolygonRgn(p.data(), 3, gdi::ALTERNATE), true);
    } else {
        // No region means the full rectangle, the square shape used beside a scroll bar.
        wm::SetWindowRgn(Handle(), nullptr, true);
    }
    UpdatePosition();
    SetCursor(position_ == sgpTopLeft || position_ == sgpBottomRight ? crSizeNWSE : crSizeNESW);
}

void TSizeGripEh::Paint() {
    TCanvas* canvas = Canvas();
    const int w = Width();
    canvas->Brush()->SetColor(Color());
    canvas->FillRect({0, 0, w, Height()});
    // Ridges parallel to the long side, one pixel apart, toward the gripping corner.
    static constexpr gdi::TColor kRidge[4] = {gdi::clBtnHighlight, gdi::clBtnShadow, gdi::clBtnShadow, gdi::clBtnFace};
    // Rounds w - 1 up to a multiple of 4, so that the four ridge colours end on a full group: 17
    // gives 16 lines, 18 gives 20.
    const int lines = (w - 1 + 3) / 4 * 4;
    for (int k = 0; k < lines; ++k) {
        canvas->Pen()->SetColor(kRidge[k % 4]);
        std::array<TPoint, 2> line;
        switch (position_) {
        case sgpBottomRight: line = {TPoint{k, w}, TPoint{w, k}}; break;
        case sgpBottomLeft: line = {TPoint{0, 1 + k}, TPoint{w - 1 - k, w}}; break;
        case sgpTopRight: line = {TPoint{w, w - 1 - k}, TPoint{k, -1}}; break;
        case sgpTopLeft: line = {TPoint{w - 1 - k, -1}, TPoint{-1, w - 1 - k}}; break;
        }
        canvas->Polyline(line);
    }
}

void TSizeGripEh::WndProc(TMessage& Message) {
    TCustomControl::WndProc(Message);
    // Pinned to its corner: a move it did not make itself puts it back.
    if (Message.Msg == wm::WM_MOVE && !internalMove_) UpdatePosition();
    // Showing with its parent does not show a grip that was hidden.
    if (Message.Msg == CM_SHOWINGCHANGED && !windowShown_ && HandleAllocated()) wm::ShowWindow(Handle(), wm::SW_HIDE);
}

void TSizeGripEh::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TCustomControl::MouseDown(Button, Shift, X, Y);
    // Screen coordinates are used because the grip moves along with its parent during the drag.
    // Each step is reckoned from these start values, so stopping at a limit leaves no error
    // behind.
    initScreenMousePos_ = ClientToScreen({X, Y});
    oldMousePos_ = initScreenMousePos_;
    if (TWinControl* parent = Parent()) {
        // Client and outer sizes are both kept: a drag to the right or bottom sets the client
        // size, one to the left or top the outer bounds.
        parentClientWidth_ = parent->ClientWidth();
        parentClientHeight_ = parent->ClientHeight();
        parentWidth_ = parent->Width();
        parentHeight_ = parent->Height();
    }
}

void TSizeGripEh::MouseMove(TShiftState Shift, int X, int Y) {
    TCustomControl::MouseMove(Shift, X, Y);
    if (!Shift.Contains(ssLeft) || !MouseCapture() || internalMove_ || !Parent()) return;
    const TPoint p = ClientToScreen({X, Y});
    // A mouse move can arrive without the pointer having moved, for instance when the window
    // shifts beneath it.
    if (p == oldMousePos_) return;
    SizeGrip_ResizeParent(p);
}

void TSizeGripEh::SizeGrip_ResizeParent(TPoint ScreenPoint) {
    TWinControl* parent = Parent();
    const TRect work = SizeGrip_WorkArea();
    TRect frame{}; // the parent on the screen
    if (parent->HandleAllocated()) {
        wm::GetWindowRect(parent->Handle(), &frame);
    } else {
        const TPoint origin = parent->Parent() ? parent->Parent()->ClientToScreen({parent->Left(), parent->Top()})
                                               : TPoint{parent->Left(), parent->Top()};
        frame = {origin.X, origin.Y, origin.X + parent->Width(), origin.Y + parent->Height()};
    }
    // Kept to find out at the end whether the parent really took another size.
    const int oldClientWidth = parent->ClientWidth(), oldClientHeight = parent->ClientHeight();

    if (SizeGrip_AtRight(position_)) {
        int clientWidth = parentClientWidth_ + (ScreenPoint.X - initScreenMousePos_.X);
        // The right edge this width would give, borders included. With frame.Left 100, borders of
        // 2 and a client width of 230 it is 332; if the work area ends at 320, the width drops by
        // 12 to 218.
        const int right = frame.Left + (parent->Width() - parent->ClientWidth()) + clientWidth;
        if (right > work.Right) clientWidth -= right - work.Right;
        parent->SetClientWidth(std::max(0, clientWidth));
    } else {
        // On this side the parent grows as the mouse goes left, so the difference is taken the
        // other way round.
        int width = parentWidth_ + (initScreenMousePos_.X - ScreenPoint.X);
        if (frame.Right - width < work.Left) width = frame.Right - work.Left;
        // The right edge stays where it is, also when the parent takes another width than asked.
        const int right = parent->Left() + parent->Width();
        width = std::max(0, width);
        parent->SetBounds(right - width, parent->Top(), width, parent->Height());
        if (parent->Left() + parent->Width() != right) parent->SetLeft(right - parent->Width());
    }

    if (SizeGrip_AtTop(position_)) {
        int height = parentHeight_ + (initScreenMousePos_.Y - ScreenPoint.Y);
        if (frame.Bottom - height < work.Top) height = frame.Bottom - work.Top;
        // Read before SetBounds, as the bottom edge is the one that must not move; the line after
        // SetBounds restores it if the parent took another height.
        const int bottom = parent->Top() + parent->Height();
        height = std::max(0, height);
        parent->SetBounds(parent->Left(), bottom - height, parent->Width(), height);
        if (parent->Top() + parent->Height() != bottom) parent->SetTop(bottom - parent->Height());
    } else {
        int clientHeight = parentClientHeight_ + (ScreenPoint.Y - initScreenMousePos_.Y);
        const int bottom = frame.Top + (parent->Height() - parent->ClientHeight()) + clientHeight;
        if (bottom > work.Bottom) clientHeight -= bottom - work.Bottom;
        parent->SetClientHeight(std::max(0, clientHeight));
    }

    oldMousePos_ = ScreenPoint;
    if (parent->ClientWidth() != oldClientWidth || parent->ClientHeight() != oldClientHeight) ParentResized();
    // Comes last, because the parent's new client size decides where the corner is.
    UpdatePosition();
}
