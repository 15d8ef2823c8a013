// TLMDSimplePanel (LMDSimplePanel.h).
#include "controls/LMDSimplePanel.h"

#include "controls/LMDBevel.h"
#include "controls/LMDSysInfo.h"
#include "platform/gdi/Dc.h"
#include "platform/vcl/Graphics.h"
#include "platform/wm/Messages.h"
#include "platform/wm/Paint.h"
#include "platform/wm/Queue.h"
#include "platform/wm/Window.h"

using namespace vcl;

// Ties four messages to handlers that first or last pass the message on with DispatchFrom, so the
// bevel panel's own handling still runs. WMNCCalcSize reserves a one-pixel border, WMNCPaint draws
// in it and WMSize asks for it to be drawn again; all three depend on ThemedFrame, so the space
// reserved and the space painted agree.
void TLMDSimplePanel::DescribeClass(TClassBuilder& p) {
    p.Message(CM_CTL3DCHANGED, &TLMDSimplePanel::CMCtl3DChanged);
    p.Message(wm::WM_NCCALCSIZE, &TLMDSimplePanel::WMNCCalcSize);
    p.Message(wm::WM_NCPAINT, &TLMDSimplePanel::WMNCPaint);
    p.Message(wm::WM_SIZE, &TLMDSimplePanel::WMSize);
    Publish(p, {"BiDiMode",       "ParentBiDiMode", "AllowMoving",  "AllowSizing",    "ControlLocked",
                "SizeGrip",       "CtlXP",          "OnMove",       "FaceController", "Bevel",
                "Locked",         "Transparent",    "OnMouseEnter", "OnMouseExit",    "Align",
                "Anchors",        "Color",          "Constraints",  "Ctl3D",          "DragCursor",
                "DragKind",       "DragMode",       "Enabled",      "Font",           "ParentCtl3D",
                "ParentFont",     "ParentShowHint", "PopupMenu",    "ShowHint",       "TabOrder",
                "TabStop",        "Visible",        "OnClick",      "OnDblClick",     "OnDragDrop",
                "OnDragOver",     "OnEndDrag",      "OnEnter",      "OnExit",         "OnMouseDown",
                "OnMouseMove",    "OnMouseUp",      "OnResize",     "OnStartDrag",    "DockSite",
                "UseDockManager", "OnDockDrop",     "OnDockOver",   "OnEndDock",      "OnGetSiteInfo",
                "OnStartDock",    "OnUnDock",       "AutoSize",     "OnCanResize",    "OnConstrainedResize"});
    // The panel sets its own colour, so it does not take its parent's unless told to.
    p.Prop("ParentColor", &TControl::ParentColor, &TControl::SetParentColor).Default(false);
}

bool TLMDSimplePanel::ThemedFrame() {
    return Bevel()->Mode() == bmWindows && UseXP();
}

void TLMDSimplePanel::AlignControls(TControl* AControl, gdi::TRect& Rect) {
    // Rect is shortened before the inherited alignment uses it: a bottom of 100 becomes 84. Done
    // afterwards, it would no longer affect where the children go.
    if (SizeGrip()) Rect.Bottom -= 16;
    TLMDCustomBevelPanel::AlignControls(AControl, Rect);
}

void TLMDSimplePanel::CMCtl3DChanged(TMessage& Message) {
    if (CurrentSystemInfoSource().NewStyleControls() && Bevel()->Mode() == bmWindows) RecreateWnd();
    DispatchFrom(ClassOf<inherited>(), Message);
}

void TLMDSimplePanel::WMNCCalcSize(TMessage& Message) {
    // The inherited handling must come first, as it turns the window rectangle into the client
    // rectangle that is then shrunk. For example, (0, 0, 100, 50) becomes (1, 1, 99, 49).
    DispatchFrom(ClassOf<inherited>(), Message);
    if (!ThemedFrame()) return;
    // With or without the parameter block, the client rectangle comes first.
    if (auto* client = reinterpret_cast<gdi::TRect*>(Message.LParam)) gdi::InflateRect(*client, -1, -1);
}

void TLMDSimplePanel::WMNCPaint(TMessage& Message) {
    DispatchFrom(ClassOf<inherited>(), Message);
    // HandleAllocated is tested before Handle is used, because in the VCL asking for the handle
    // would create the window.
    if (!ThemedFrame() || ComponentState().Contains(csLoading) || !HandleAllocated() || !wm::IsWindowVisible(Handle()))
        return;
    const HWND hwnd = Handle();
    gdi::HDC dc = wm::GetWindowDC(hwnd);
    if (!dc) return;
    const int w = Width(), h = Height();
    // The difference of the two regions is the frame alone: for a 100 by 50 panel, the inside
    // spans 1 to 99 and 1 to 49. Used as the clip region, it lets BevelXP take the full rectangle
    // without painting over the client area.
    gdi::HRGN ring = gdi::CreateRectRgn(0, 0, w, h);
    gdi::HRGN inside = gdi::CreateRectRgn(1, 1, w - 1, h - 1);
    TCanvas canvas;
    try {
        gdi::CombineRgn(ring, ring, inside, gdi::RGN_DIFF);
        gdi::SelectClipRgn(dc, ring);
        canvas.SetHandle(dc);
        BevelXP(&canvas, {0, 0, w, h});
    } catch (...) {
        // The canvas lets go of the device context before it is released, on this path as on the
        // normal one, so its destructor does not touch a released handle.
        canvas.SetHandle(nullptr);
        gdi::DeleteObject(inside);
        gdi::DeleteObject(ring);
        wm::ReleaseDC(hwnd, dc);
        throw;
    }
    canvas.SetHandle(nullptr);
    gdi::DeleteObject(inside);
    gdi::DeleteObject(ring);
    wm::ReleaseDC(hwnd, dc);
}

void TLMDSimplePanel::WMSize(TMessage& Message) {
    DispatchFrom(ClassOf<inherited>(), Message);
    // The parameter 1 stands for the whole frame, as in Windows, so all four edges are drawn at
    // the new size.
    if (ThemedFrame()) wm::SendMessage(Handle(), wm::WM_NCPAINT, 1, 0);
}
