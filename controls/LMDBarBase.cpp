// The section bar family's base classes and drawing helpers (see LMDBarBase.h). The frames and the gradient shapes
// are drawn by the library's routines in Lmdutils; this file only adds the bar's own entry points.
#include "controls/LMDBarBase.h"

#include "controls/Lmdutils.h"
#include "platform/gdi/Dc.h"
#include "platform/gdi/Draw.h"
#include "platform/vcl/Graphics.h"
#include "platform/wm/InputCodes.h"
#include "platform/wm/Messages.h"
#include "platform/wm/Paint.h"
#include "platform/wm/Window.h"

#include <algorithm>

using namespace vcl;
using gdi::TColor;
using gdi::TRect;

// ---- TLMDBarCustomControl ------------------------------------------------------------------------------------------

TLMDBarCustomControl::TLMDBarCustomControl(TComponent* AOwner) : TCustomControl(AOwner) {}

// Ties the messages to their handlers; each handler passes its message to the inherited class
// first and then adds its own part.
void TLMDBarCustomControl::DescribeClass(TClassBuilder& p) {
    p.Message(CM_MOUSEENTER, &TLMDBarCustomControl::CMMouseEnter);
    p.Message(CM_MOUSELEAVE, &TLMDBarCustomControl::CMMouseLeave);
    p.Message(wm::WM_NCCALCSIZE, &TLMDBarCustomControl::WMNCCalcSize);
    p.Message(wm::WM_NCPAINT, &TLMDBarCustomControl::WMNCPaint);
}

void TLMDBarCustomControl::EndUpdate(bool Repaint) {
    updating_ = false;
    if (Repaint) Invalidate();
}

// ---- the bevel in the non-client area

void TLMDBarCustomControl::SetBorderWidth(int Value) {
    // Clamped before the comparison, so a negative value on a control without a border counts as
    // no change.
    Value = std::max(Value, 0);
    if (Value == borderWidth_) return;
    borderWidth_ = Value;
    BarFrameChanged();
}

// Neither moves nor resizes the window: SWP_FRAMECHANGED alone makes the system send WM_NCCALCSIZE
// again, which leads to WMNCCalcSize with the new width. Without a handle there is no frame to
// measure yet.
void TLMDBarCustomControl::BarFrameChanged() {
    if (!HandleAllocated()) return;
    wm::SetWindowPos(Handle(), nullptr, 0, 0, 0, 0,
                     wm::SWP_NOMOVE | wm::SWP_NOSIZE | wm::SWP_NOZORDER | wm::SWP_NOACTIVATE | wm::SWP_FRAMECHANGED);
    Invalidate();
}

// The inherited step runs first, and the band is then cut from the rectangle it leaves. If that is
// 100 by 50, a width of 3 leaves a client area of 94 by 44. WMNCPaint must paint the same band, so
// the two belong together.
void TLMDBarCustomControl::WMNCCalcSize(TMessage& Message) {
    DispatchFrom(ClassOf<inherited>(), Message);
    // With or without the parameter block, the client rectangle comes first.
    if (auto* client = reinterpret_cast<TRect*>(Message.LParam))
        gdi::InflateRect(*client, -borderWidth_, -borderWidth_);
}

void TLMDBarCustomControl::WMNCPaint(TMessage& Message) {
    DispatchFrom(ClassOf<inherited>(), Message);
    if (borderWidth_ == 0 || !HandleAllocated()) return;
    const HWND hwnd = Handle();
    gdi::HDC dc = wm::GetWindowDC(hwnd);
    if (!dc) return;
    // Gives the window DC back when the method is left, whichever way that happens.
    struct Release {
        HWND hwnd;
        gdi::HDC dc;
        ~Release() { wm::ReleaseDC(hwnd, dc); }
    } release{hwnd, dc};
    // The band between the bevel and the client area, in the control's colour.
    const TRect whole = InsideBevel({0, 0, Width(), Height()});
    TRect inside = whole;
    gdi::InflateRect(inside, -borderWidth_, -borderWidth_);
    gdi::HBRUSH brush = gdi::CreateSolidBrush(gdi::ColorToRGB(Color()));
    // Top and bottom strips span the full width and the side strips fill the height between them,
    // so no corner is painted twice. For a whole of 100 by 50 and a width of 3, the sides cover
    // rows 3 to 47.
    for (const TRect& band : {TRect{whole.Left, whole.Top, whole.Right, inside.Top},
                              TRect{whole.Left, inside.Bottom, whole.Right, whole.Bottom},
                              TRect{whole.Left, inside.Top, inside.Left, inside.Bottom},
                              TRect{inside.Right, inside.Top, whole.Right, inside.Bottom}})
        if (!gdi::IsRectEmpty(band)) gdi::FillRect(dc, band, brush);
    gdi::DeleteObject(brush);
}

// The event is fired from a virtual method, so a descendant can add to it or hold it back without
// handling the message itself.
void TLMDBarCustomControl::DoMouseEnter() {
    OnMouseEnter(this);
}
void TLMDBarCustomControl::DoMouseExit() {
    OnMouseExit(this);
}

void TLMDBarCustomControl::CMMouseEnter(TMessage& Message) {
    DispatchFrom(ClassOf<inherited>(), Message);
    DoMouseEnter();
}

void TLMDBarCustomControl::CMMouseLeave(TMessage& Message) {
    DispatchFrom(ClassOf<inherited>(), Message);
    DoMouseExit();
}

// ---- TLMDBarGraphicControl -----------------------------------------------------------------------------------------

TLMDBarGraphicControl::TLMDBarGraphicControl(TComponent* AOwner) : TGraphicControl(AOwner) {
    TControlStyle style = ControlStyle();
    // Matches the initial transparent_ = true. SetTransparent returns early on an equal value, so
    // the two have to agree from the start.
    style.Exclude(csOpaque);
    style.Include(csReplicatable);
    SetControlStyle(style);
}

void TLMDBarGraphicControl::DescribeClass(TClassBuilder& p) {
    p.Message(CM_MOUSEENTER, &TLMDBarGraphicControl::CMMouseEnter);
    p.Message(CM_MOUSELEAVE, &TLMDBarGraphicControl::CMMouseLeave);
}

void TLMDBarGraphicControl::SetTransparent(bool Value) {
    if (Value == transparent_) return;
    TControlStyle style = ControlStyle();
    if (Value)
        style.Exclude(csOpaque);
    else
        style.Include(csOpaque);
    // The style was changed in a local copy and takes effect only when it is written back.
    SetControlStyle(style);
    transparent_ = Value;
    Invalidate();
}

void TLMDBarGraphicControl::DrawDashedFrame() {
    TCanvas* c = Canvas();
    c->Pen()->SetColor(gdi::clBlack);
    // GDI draws dashed pens only at a width of 1; a wider one would come out solid.
    c->Pen()->SetWidth(1);
    c->Pen()->SetStyle(psDash);
    c->Pen()->SetMode(pmCopy);
    // Rectangle also fills its inside with the brush; a clear one leaves the control's content
    // visible.
    c->Brush()->SetStyle(bsClear);
    c->Rectangle(0, 0, Width(), Height());
}

void TLMDBarGraphicControl::FillControl() {
    TCanvas* c = Canvas();
    c->Brush()->SetStyle(bsSolid);
    c->Brush()->SetColor(Color());
    // FillRect uses the brush alone. The clear pen stays set on the canvas, so later outlines need
    // their own pen style.
    c->Pen()->SetStyle(psClear);
    c->FillRect(ClientRect());
}

void TLMDBarGraphicControl::DoMouseEnter() {
    OnMouseEnter(this);
}
void TLMDBarGraphicControl::DoMouseExit() {
    OnMouseExit(this);
}

void TLMDBarGraphicControl::CMMouseEnter(TMessage& Message) {
    DispatchFrom(ClassOf<inherited>(), Message);
    DoMouseEnter();
}

void TLMDBarGraphicControl::CMMouseLeave(TMessage& Message) {
    DispatchFrom(ClassOf<inherited>(), Message);
    DoMouseExit();
}

// ---- TLMDBarObject and TLMDBarController ---------------------------------------------------------------------------

void TLMDBarObject::EndUpdate(bool Notify) {
    // Cleared before Change, which fires nothing while the flag is set. Changes made during the
    // update are not remembered, so Notify alone decides whether listeners hear of them.
    updating_ = false;
    if (Notify) Change();
}

// Has the shape of a notify event so that sub-objects can call it; their change is passed on as
// this object's own, and the sender is dropped.
void TLMDBarObject::GetChange(TObject*) {
    Change();
}

void TLMDBarObject::Change() {
    if (!updating_) OnChange(this);
}

// Duplicates are kept: a control added twice gets each message twice and has to be removed twice.
void TLMDBarController::AddUpdateObject(TControl* Obj) {
    updateObjects_.push_back(Obj);
}

void TLMDBarController::RemoveUpdateObject(TControl* Obj) {
    auto it = std::find(updateObjects_.begin(), updateObjects_.end(), Obj);
    if (it != updateObjects_.end()) updateObjects_.erase(it);
}

// A control unlinked during the walk still gets the message if its turn is yet to come, since it
// remains in the copy. It must therefore stay alive until the loop ends.
void TLMDBarController::UpdateParentControls(int Value) {
    // A control may unlink itself while it handles the message: walk a copy.
    const std::vector<TControl*> targets = updateObjects_;
    for (TControl* c : targets) {
        // The mask keeps the low 16 bits: 0x12345 arrives as 0x2345, and -1 as 0xFFFF.
        TMessage m{LMDBAR_UPDATELINK, static_cast<WPARAM>(Value & 0xFFFF), reinterpret_cast<LPARAM>(this), 0};
        c->Dispatch(m);
    }
}

// ---- routines ------------------------------------------------------------------------------------------------------

// The platform's image library is always there: both entry points are bound.
TLMDAlphaBlendFunc AlphaBlendFunc = &gdi::AlphaBlend;
TLMDTransparentBltFunc TransparentBltFunc = &gdi::TransparentBlt;

bool LMDBarCtlXPSupported() {
    // Each pointer is tested before it is called, so an unbound library gives false and not a call
    // through null.
    return XPThemesAvailable && IsAppThemed && IsAppThemed() && IsThemeActive && IsThemeActive();
}

bool LMDAlphaBlend(gdi::HDC DestDC, int X, int Y, int Width, int Height, gdi::HDC SrcDC, int SrcX, int SrcY,
                   int SrcWidth, int SrcHeight, gdi::BLENDFUNCTION BlendFunction) {
    if (AlphaBlendFunc)
        return AlphaBlendFunc(DestDC, X, Y, Width, Height, SrcDC, SrcX, SrcY, SrcWidth, SrcHeight, BlendFunction);
    // BitBlt cannot scale, so the source size has no use here.
    return gdi::BitBlt(DestDC, X, Y, Width, Height, SrcDC, SrcX, SrcY, gdi::SRCCOPY);
}

bool LMDTransparentBlt(gdi::HDC DestDC, int X, int Y, int Width, int Height, gdi::HDC SrcDC, int SrcX, int SrcY,
                       int SrcWidth, int SrcHeight, gdi::COLORREF TransparentColor) {
    if (TransparentBltFunc)
        return TransparentBltFunc(DestDC, X, Y, Width, Height, SrcDC, SrcX, SrcY, SrcWidth, SrcHeight,
                                  TransparentColor);
    return gdi::BitBlt(DestDC, X, Y, Width, Height, SrcDC, SrcX, SrcY, gdi::SRCCOPY);
}

void LMDGradientPaint(TCanvas* Canvas, const TRect& Rect, TColor BeginColor, TColor EndColor, int Colors,
                      TLMDGradientStyle Style) {
    // Without a band there is nothing to show: drawing the empty work bitmap would put black garbage on the target.
    if (!Canvas || Colors <= 0 || gdi::IsRectEmpty(Rect)) return;
    // System colours are stored as an index and not as channel bytes, so they are resolved before
    // the loop takes the bytes apart.
    const gdi::COLORREF b = gdi::ColorToRGB(BeginColor), e = gdi::ColorToRGB(EndColor);
    TLMDColorList list;
    list.reserve(static_cast<size_t>(Colors));
    for (int i = 0; i < Colors; ++i) {
        uint32_t c = 0;
        for (int ch = 0; ch < 3; ++ch) {
            const int from = static_cast<int>((b >> (8 * ch)) & 0xFF), to = static_cast<int>((e >> (8 * ch)) & 0xFF);
            // Dividing by Colors - 1 makes the last band exactly EndColor; a single band takes
            // BeginColor and avoids a zero divisor. MulDiv rounds: from 0 to 255 in 5 bands gives
            // 0, 64, 128, 191, 255.
            const int v = Colors == 1 ? from : from + gdi::MulDiv(i, to - from, Colors - 1);
            c |= static_cast<uint32_t>(v & 0xFF) << (8 * ch);
        }
        list.push_back(static_cast<TColor>(c));
    }
    gdi::HPALETTE palette = LMDGradientCreatePalette(&list);
    try {
        LMDGradientPaintExt(Canvas, Rect, Style, &list, palette, LMD_BMP_OFFSCREEN | LMD_BMP_PALETTE, 0);
    } catch (...) {
        // The palette belongs to this routine, so it is freed here too before the exception
        // travels on.
        gdi::DeleteObject(palette);
        throw;
    }
    gdi::DeleteObject(palette);
}

TColor LMDMakeHC(TColor Color, uint8_t Amount) {
    const uint32_t v = static_cast<uint32_t>(Color);
    uint32_t result = 0;
    for (int ch = 0; ch < 3; ++ch) {
        // The sum is formed in 32 bits, so it cannot wrap before the cap. With an Amount of 0x20,
        // 0xF01020 becomes 0xFF3040: the top channel reaches 0x110 and is cut to 0xFF.
        const uint32_t byte = std::min<uint32_t>(((v >> (8 * ch)) & 0xFF) + Amount, 255);
        result |= byte << (8 * ch);
    }
    return static_cast<TColor>(result);
}

// Builds the flags bit by bit, so combined states add up: Shift with the left button gives
// MK_SHIFT | MK_LBUTTON.
uint16_t ShiftStateToKeys(TShiftState Shift) {
    uint16_t keys = 0;
    if (Shift.Contains(ssShift)) keys |= wm::MK_SHIFT;
    if (Shift.Contains(ssCtrl)) keys |= wm::MK_CONTROL;
    if (Shift.Contains(ssLeft)) keys |= wm::MK_LBUTTON;
    if (Shift.Contains(ssRight)) keys |= wm::MK_RBUTTON;
    return keys;
}
