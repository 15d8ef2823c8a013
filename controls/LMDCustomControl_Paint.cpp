// TLMDCustomControl: the window's styles, erasing and filling, painting, the flat border drawn through the window's
// DC, and the theme decisions (LMDCustomControl.h).
#include "controls/LMDCustomControl.h"

#include "controls/LMDApplication.h"
#include "controls/LMDConst.h"
#include "controls/LMDControl.h"
#include "controls/LMDXPStyles.h"
#include "platform/gdi/Draw.h"
#include "platform/wm/Messages.h"
#include "platform/wm/Paint.h"
#include "platform/wm/Window.h"

using namespace vcl;

namespace {

// A canvas on a window's whole-window DC for as long as it lives.
class Paint_WindowCanvas {
public:
    explicit Paint_WindowCanvas(HWND hwnd) : hwnd_(hwnd), dc_(wm::GetWindowDC(hwnd)) {
        if (dc_) canvas_.SetHandle(dc_);
    }
    ~Paint_WindowCanvas() {
        canvas_.SetHandle(nullptr);
        if (dc_) wm::ReleaseDC(hwnd_, dc_);
    }
    Paint_WindowCanvas(const Paint_WindowCanvas&) = delete;
    Paint_WindowCanvas& operator=(const Paint_WindowCanvas&) = delete;
    TCanvas* get() { return dc_ ? &canvas_ : nullptr; }

private:
    HWND hwnd_;
    gdi::HDC dc_;
    TCanvas canvas_;
};

void Paint_Frame(TCanvas* c, const gdi::TRect& r, gdi::TColor color) {
    c->Brush()->SetStyle(bsSolid);
    c->Brush()->SetColor(color);
    c->FrameRect(r);
}

} // namespace

// ---- the window --------------------------------------------------------------------------------------------------

void TLMDCustomControl::CreateParams(TCreateParams& Params) {
    TCustomControl::CreateParams(Params);
    Params.Style |= wm::WS_CLIPCHILDREN;
    // A new size repaints only what it uncovers.
    Params.WindowClass.style &= ~(wm::CS_HREDRAW | wm::CS_VREDRAW);
}

// ---- themes ------------------------------------------------------------------------------------------------------

bool TLMDCustomControl::UseXP() {
    return ControlSupportsXP() && LMDApplication->GetUseXPThemes() && LMDApplication->GetXPThemesSupported() &&
           GetBorderCtlXP();
}

bool TLMDCustomControl::XPSupportsTransparency() {
    return transparent_ && LMDApplication->GetUseXPThemes() && ctlXP_ && !BackBitmapCheck();
}

void TLMDCustomControl::GetXPBevelParams(std::string& ClassName, int& Part, int& State) {
    ClassName = "EDIT";
    Part = 1;
    State = 1;
    if (Focused()) State = 5;
    if (mouseAbove_) State = 2;
    if (GetReadOnly()) State = 6;
    if (!Enabled()) State = 4;
}

void TLMDCustomControl::BevelXP(TCanvas* Canvas, const gdi::TRect& Rect) {
    if (!Canvas || !HandleAllocated() || !OpenThemeData || !DrawThemeBackground || !CloseThemeData) return;
    std::string className;
    int part = 0, state = 0;
    GetXPBevelParams(className, part, state);
    HTHEME theme = OpenThemeData(Handle(), className.c_str());
    if (!theme) return;
    DrawThemeBackground(theme, Canvas->Handle(), part, state, &Rect, nullptr);
    CloseThemeData(theme);
}

void TLMDCustomControl::DoThemeChanged() {
    Invalidate();
    SendToChildren(CM_LMDTHEMECHANGED);
}

void TLMDCustomControl::WMThemeChanged(TMessage& Message) {
    DefaultHandler(Message);
    DoThemeChanged();
}

void TLMDCustomControl::CMLMDThemeChanged(TMessage&) {
    DoThemeChanged();
}

void TLMDCustomControl::CMSysColorChange(TMessage& Message) {
    DispatchFrom(ClassOf<inherited>(), Message);
    if (!transparent_) Invalidate();
}

// ---- erasing, filling, painting ----------------------------------------------------------------------------------

void TLMDCustomControl::WMEraseBkgnd(TMessage& Message) {
    themedErase_ = false;
    if (transparent_ && XPSupportsTransparency() && IsXPPartiallyTransparent()) {
        // The theme paints the parent's background; when it cannot, the fill of the paint does it.
        auto dc = reinterpret_cast<gdi::HDC>(Message.WParam);
        if (DrawThemeParentBackground && DrawThemeParentBackground(Handle(), dc, nullptr) >= 0) themedErase_ = true;
        Message.Result = 1;
        return;
    }
    if (CheckOptimized()) {
        // The paint copies the background over the whole client area.
        Message.Result = 1;
        return;
    }
    DispatchFrom(ClassOf<inherited>(), Message);
}

void TLMDCustomControl::FillControl() {
    // After the theme painted the parent's background the fill stays away. When the theme was asked and failed,
    // the control fills as it would without themes, rather than leave whatever the window showed before.
    if (themedErase_) return;
    TCanvas* c = Canvas();
    if (BackDrawArea(c, ClientRect(), {0, 0}, 0)) return;
    c->Brush()->SetStyle(bsSolid);
    c->Brush()->SetColor(GetBackColor());
    c->FillRect(ClientRect());
}

void TLMDCustomControl::Paint() {
    if (ComponentState().Contains(csLoading)) return;
    FillControl();
    if (!ComponentState().Contains(csDesigning))
        RestoreBorderBack();
    else if (GetEmpty())
        DrawDesignOutline(Canvas(), Width(), Height());
}

void TLMDCustomControl::RepBack(const gdi::TRect& Rect) {
    if (UseXP() || (!HandleAllocated() && !Canvas()->HandleAllocated())) return;
    TCanvas* c = Canvas();
    if (CheckOptimized() && BackDrawArea(c, Rect, {0, 0}, 0)) return;
    c->Brush()->SetStyle(bsSolid);
    c->Brush()->SetColor(Color());
    c->FillRect(Rect);
}

// ---- the flat look -----------------------------------------------------------------------------------------------

namespace {

// Draws a border through the window's DC: the themed one with UseXP, else Classic with the window's rectangle at
// (0, 0). Nothing without a window.
template <class F> void Paint_DrawWindowBorder(TLMDCustomControl& Control, F Classic) {
    if (!Control.HandleAllocated()) return;
    Paint_WindowCanvas window(Control.Handle());
    TCanvas* c = window.get();
    if (!c) return;
    if (Control.UseXP()) {
        Control.BevelXP(c, Control.ClientRect());
        return;
    }
    gdi::TRect r;
    wm::GetWindowRect(Control.Handle(), &r);
    gdi::OffsetRect(r, -r.Left, -r.Top);
    Classic(c, r);
}

} // namespace

void TLMDCustomControl::RestoreBorderFront() {
    Paint_DrawWindowBorder(*this, [this](TCanvas* c, gdi::TRect r) {
        if (!Ctl3D()) {
            Paint_Frame(c, r, gdi::clWindowFrame);
            return;
        }
        // The client edge: a dark line inside a sunken outer edge, the face colour at the inner bottom and right.
        Paint_Frame(c, {r.Left + 1, r.Top + 1, r.Right, r.Bottom}, gdi::clWindowFrame);
        Paint_Frame(c, {r.Left, r.Top, r.Right - 1, r.Bottom - 1}, gdi::clBtnFace);
        gdi::DrawEdge(c->Handle(), &r, gdi::BDR_SUNKENOUTER, gdi::BF_RECT);
    });
}

void TLMDCustomControl::RestoreBorderBack() {
    if (Focused() || !flat_ || mouseAbove_) return;
    Paint_DrawWindowBorder(*this, [this](TCanvas* c, gdi::TRect r) {
        Paint_Frame(c, r, gdi::clBtnFace);
        if (GetBorderCtl3D()) Paint_Frame(c, {r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1}, gdi::clBtnFace);
    });
}
