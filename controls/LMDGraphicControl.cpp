// TLMDBaseGraphicControl and TLMDGraphicControl (LMDGraphicControl.h).
#include "controls/LMDGraphicControl.h"

#include "controls/LMDBevel.h"
#include "controls/LMDConst.h"

using namespace vcl;

// ---- TLMDBaseGraphicControl --------------------------------------------------------------------------------------

TLMDBaseGraphicControl::TLMDBaseGraphicControl(TComponent* AOwner) : TLMDBaseControl(AOwner) {
    TControlStyle style = ControlStyle();
    // The flag is cleared to match transparent_, which starts as true; SetTransparent keeps the
    // two in step afterwards.
    style.Exclude(csOpaque);
    style.Include(csReplicatable);
    SetControlStyle(style);
    SetBounds(Left(), Top(), 30, 30);
}

void TLMDBaseGraphicControl::DescribeClass(TClassBuilder& p) {
    p.Message(CM_TRANSPARENTCHANGED, &TLMDBaseGraphicControl::CMTransparentChanged);
}

void TLMDBaseGraphicControl::Publish(TClassBuilder& p, std::initializer_list<std::string_view> Names) {
    // A name handled here is declared here, and another one goes to the base class on its own, so
    // a control can list inherited and own properties in a single call.
    for (std::string_view name : Names) {
        if (name == "Transparent")
            p.Prop("Transparent", &TLMDBaseGraphicControl::Transparent, &TLMDBaseGraphicControl::SetTransparent)
                .Default(true);
        else
            TLMDBaseControl::Publish(p, {name});
    }
}

void TLMDBaseGraphicControl::SetTransparent(bool Value) {
    if (transparent_ == Value) return;
    SetOpaqueStyle(this, !Value);
    // The field has to change before the message goes out, because the handler ends in
    // InvalidateControl, which picks between Invalidate and Repaint by this value.
    transparent_ = Value;
    Perform(CM_TRANSPARENTCHANGED, 0, 0);
}

void TLMDBaseGraphicControl::DisableTransMode() {
    transparent_ = false;
    SetControlStyle(ControlStyle() + csOpaque);
}

void TLMDBaseGraphicControl::CMTransparentChanged(TMessage&) {
    if (Visible()) InvalidateControl();
}

void TLMDBaseGraphicControl::InvalidateControl() {
    if (IsUpdating()) return;
    if (transparent_)
        Invalidate();
    else
        Repaint(); // an opaque control covers its area: it paints at once, on the screen before this returns
}

// The sender does not matter: a notice from an owned object leads to the same repaint of the whole
// control.
void TLMDBaseGraphicControl::GetChange(TObject*) {
    InvalidateControl();
}

bool TLMDBaseGraphicControl::CheckOptimized() {
    return LMDBackBitmapCheck(this);
}

void TLMDBaseGraphicControl::Paint() {
    if (ComponentState().Contains(csDesigning)) DrawDashedFrame();
}

// ---- TLMDGraphicControl ------------------------------------------------------------------------------------------

TLMDGraphicControl::TLMDGraphicControl(TComponent* AOwner) : TLMDBaseGraphicControl(AOwner), bevel_(new TLMDBevel) {
    // The bevel's notices go through the virtual GetChange, so a descendant that overrides it
    // receives them too.
    bevel_->OnChange = [this](TObject* Sender) { GetChange(Sender); };
}

TLMDGraphicControl::~TLMDGraphicControl() {
    // The handler holds a pointer to this control, so it is detached before the members are
    // destroyed; a late notice would otherwise reach a half-destroyed object.
    bevel_->OnChange = nullptr;
}

void TLMDGraphicControl::Publish(TClassBuilder& p, std::initializer_list<std::string_view> Names) {
    for (std::string_view name : Names) {
        if (name == "Bevel")
            p.Prop("Bevel", &TLMDGraphicControl::Bevel, &TLMDGraphicControl::SetBevel);
        else
            TLMDBaseGraphicControl::Publish(p, {name});
    }
}

void TLMDGraphicControl::SetBevel(TLMDBevel* Value) {
    bevel_->Assign(Value);
    Perform(CM_LMDBEVELCHANGED, 0, 0);
}

int TLMDGraphicControl::BevelExt() const {
    return bevel_->GetBevelExtend();
}

gdi::TRect TLMDGraphicControl::BeveledRect() {
    return bevel_->ClientRect(ClientRect());
}

void TLMDGraphicControl::Paint() {
    // While the form is being loaded the properties may not all be set yet, so nothing is drawn
    // from them.
    if (ComponentState().Contains(csLoading)) return;
    // With no content and a bevel of zero width the control would be invisible on the form, so the
    // base class gets the chance to draw its design-time outline.
    if (GetEmpty() && bevel_->GetBevelExtend() == 0) {
        TLMDBaseGraphicControl::Paint();
        return;
    }
    bevel_->PaintBevel(Canvas(), ClientRect(), Transparent());
}
