// TLMDCustomBevelPanel (LMDCustomBevelPanel.h).
#include "controls/LMDCustomBevelPanel.h"

#include "controls/LMDBevel.h"
#include "controls/LMDConst.h"
#include "controls/LMDControl.h"
#include "controls/LMDSysInfo.h"
#include "controls/LMDXPStyles.h"
#include "platform/gdi/Draw.h"
#include "platform/wm/Messages.h"

using namespace vcl;

namespace {

// Keeps a panel's window border, its client-area painting and the room for aligned children in
// step with one bevel. GetBevel picks that bevel, the face controller's first and the panel's own
// otherwise, and CreateParams, AlignControls and Paint ask it. In bmWindows mode the border is a
// window style, so a change goes through RecreateWnd; in other modes PaintBevel draws it within
// the client rectangle. For the flat look, DoEnter and MouseEnter bring the border up through
// RestoreBorderFront, while Paint falls back to RestoreBorderBack.
bool BevelPanel_NewStyleControls() {
    return CurrentSystemInfoSource().NewStyleControls();
}

} // namespace

TLMDCustomBevelPanel::TLMDCustomBevelPanel(TComponent* AOwner) : TLMDCustomPanel(AOwner), bevel_(new TLMDBevel) {
    bevel_->HostDrawsWindowsBorder = true;
    bevel_->OnChange = [this](TObject* Sender) { GetChange(Sender); };
}

TLMDCustomBevelPanel::~TLMDCustomBevelPanel() {
    // The bevel outlives this body, as members are destroyed after it. Its handler captures the
    // panel, so it is unhooked first and no late change can call GetChange on a half-destroyed
    // object.
    bevel_->OnChange = nullptr;
}

void TLMDCustomBevelPanel::DescribeClass(TClassBuilder& p) {
    p.Message(CM_LMDBEVELCHANGED, &TLMDCustomBevelPanel::CMBevelChanged);
    p.Message(CM_CTL3DCHANGED, &TLMDCustomBevelPanel::CMCtl3DChanged);
}

void TLMDCustomBevelPanel::Publish(TClassBuilder& p, std::initializer_list<std::string_view> Names) {
    for (std::string_view name : Names) {
        if (name == "Bevel")
            p.Prop("Bevel", &TLMDCustomBevelPanel::Bevel, &TLMDCustomBevelPanel::SetBevel);
        else
            TLMDCustomPanel::Publish(p, {name});
    }
}

void TLMDCustomBevelPanel::SetBevel(TLMDBevel* Value) {
    // Value stays the caller's. With a face controller's bevel in use the copy does not show,
    // because GetBevel prefers that one.
    bevel_->Assign(Value);
}

TLMDBevel* TLMDCustomBevelPanel::GetBevel() {
    if (TLMDBevel* face = FaceBevel()) return face;
    return bevel_.get();
}

int TLMDCustomBevelPanel::BevelExt() {
    return GetBevel()->ExtentLeftTop;
}

gdi::TRect TLMDCustomBevelPanel::BeveledRect() {
    return GetBevel()->ClientRect(ClientRect());
}

gdi::TRect TLMDCustomBevelPanel::GetSizeRect() {
    gdi::TRect r = BeveledRect();
    // With BeveledRect ending at (198, 98) and both metrics 17, the grip is {181, 81, 198, 98}.
    r.Left = r.Right - gdi::GetSystemMetrics(gdi::SM_CXHSCROLL);
    r.Top = r.Bottom - gdi::GetSystemMetrics(gdi::SM_CYVSCROLL);
    return r;
}

void TLMDCustomBevelPanel::AlignControls(TControl* AControl, gdi::TRect& Rect) {
    // Rect is shrunk in place before the base aligns, so children never cover the bevel and the
    // caller sees the smaller rectangle too.
    Rect = GetBevel()->ClientRect(Rect);
    TLMDCustomPanel::AlignControls(AControl, Rect);
}

void TLMDCustomBevelPanel::CreateParams(TCreateParams& Params) {
    TLMDCustomPanel::CreateParams(Params);
    if (GetBevel()->Mode() != bmWindows) return;
    if (BevelPanel_NewStyleControls() && Ctl3D())
        Params.ExStyle |= wm::WS_EX_CLIENTEDGE;
    else
        Params.Style |= wm::WS_BORDER;
    // Themes bring their own look, so both border bits go again, whichever of them was set above
    // or by the base.
    if (UseXP()) {
        Params.ExStyle &= ~wm::WS_EX_CLIENTEDGE;
        Params.Style &= ~wm::WS_BORDER;
    }
}

void TLMDCustomBevelPanel::GetChange(TObject* Sender) {
    if (IsLoadingOrGoing()) return;
    if (Sender == bevel_.get())
        RecreateWnd();
    else
        TLMDCustomPanel::GetChange(Sender);
}

void TLMDCustomBevelPanel::CMBevelChanged(TMessage&) {
    if (bevel_->HostDrawsWindowsBorder) RecreateWnd();
}

void TLMDCustomBevelPanel::CMCtl3DChanged(TMessage& Message) {
    // Ctl3D only matters where CreateParams chooses between client edge and plain line; in other
    // cases the window can stay.
    if (BevelPanel_NewStyleControls() && GetBevel()->Mode() == bmWindows && !UseXP()) RecreateWnd();
    DispatchFrom(ClassOf<inherited>(), Message);
}

void TLMDCustomBevelPanel::DoThemeChanged() {
    if (!ComponentState().Contains(csLoading)) RecreateWnd();
}

bool TLMDCustomBevelPanel::GetEmpty() {
    TLMDBevel* bevel = GetBevel();
    // bmWindows is tested apart, since the bevel's extent is 0 there although the window has a
    // border.
    return bevel->ExtentLeftTop == 0 && bevel->Mode() != bmWindows;
}

// ---- focus, mouse and the flat look ------------------------------------------------------------------------------

void TLMDCustomBevelPanel::DoEnter() {
    if ((!Focused() && Flat()) || FaceController()) RestoreBorderFront();
    TLMDCustomPanel::DoEnter();
}

void TLMDCustomBevelPanel::MouseEnter() {
    ForceMouseAbove();
    if (!Focused() && Flat() && !Entered()) RestoreBorderFront();
    TLMDCustomPanel::MouseEnter();
}

void TLMDCustomBevelPanel::RestoreBorderFront() {
    TLMDBevel* bevel = GetBevel();
    if (bevel->Mode() == bmWindows) {
        TLMDCustomPanel::RestoreBorderFront();
        return;
    }
    // A canvas with a handle of its own is enough to draw on, even before the window exists.
    if (!HandleAllocated() && !Canvas()->HandleAllocated()) return;
    bevel->PaintBevel(Canvas(), ClientRect(), true);
}

void TLMDCustomBevelPanel::RestoreBorderBack() {
    if (!HandleAllocated() && !Canvas()->HandleAllocated()) return;
    if (TLMDBevel* face = FaceBevel()) {
        face->PaintBevel(Canvas(), ClientRect(), true);
        return;
    }
    if (Focused() || !Flat() || MouseAbove()) return;
    // The own bevel can be read directly here, as a face controller's bevel has already returned
    // above.
    if (bevel_->Mode() == bmWindows) {
        TLMDCustomPanel::RestoreBorderBack();
        return;
    }
    // The bevel's strips, wiped with the background (the bottom strip takes one row more).
    const int e = bevel_->ExtentLeftTop, r = bevel_->ExtentRightBottom, w = Width(), h = Height();
    // For a 100 x 50 panel with both extents 2 the strips are {0, 0, 100, 2}, {0, 2, 2, 50}, {2,
    // 47, 100, 50} and {98, 2, 100, 48}.
    RepBack({0, 0, w, e});
    RepBack({0, e, e, h});
    RepBack({e, h - r - 1, w, h});
    RepBack({w - r, e, w, h - r});
}

// ---- painting ----------------------------------------------------------------------------------------------------

void TLMDCustomBevelPanel::Paint() {
    FillControl();
    const bool designing = ComponentState().Contains(csDesigning);
    if (designing && GetEmpty() && !SizeGrip()) {
        DrawDesignOutline(Canvas(), Width(), Height());
        return;
    }
    // At design time a flat panel still shows its bevel, so that its edge can be seen.
    if (Focused() || !Flat() || designing || FaceBevel())
        GetBevel()->PaintBevel(Canvas(), ClientRect(), Transparent());
    else
        RestoreBorderBack();
    if (!SizeGrip()) return;
    gdi::TRect grip = GetSizeRect();
    if (UseXP()) {
        // The theme functions are pointers that may be null; without all three the grip is left
        // out.
        if (!OpenThemeData || !DrawThemeBackground || !CloseThemeData) return;
        if (HTHEME theme = OpenThemeData(Handle(), "STATUS")) {
            DrawThemeBackground(theme, Canvas()->Handle(), 3, 1, &grip, nullptr);
            CloseThemeData(theme);
        }
    } else {
        gdi::DrawFrameControl(Canvas()->Handle(), &grip, gdi::DFC_SCROLL, gdi::DFCS_SCROLLSIZEGRIP);
    }
}
