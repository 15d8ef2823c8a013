// TLMDDockButton (LMDDockButton.h): the push button around its docking.
#include "controls/LMDDockButton.h"

#include "platform/vcl/Streaming.h"

using namespace vcl;

TLMDDockButton::TLMDDockButton(TComponent* AOwner) : TLMDCustomButton(AOwner) {
    // The hook comes before the setters below, since the accessors in the header use it without a
    // test.
    hook_ = std::make_unique<DockButtonHook>(*this);
    TControlStyle style = ControlStyle();
    // Without this style the VCL does not copy the component's name into the caption.
    style.Exclude(csSetCaption);
    SetControlStyle(style);
    SetGlyphKind(gkEllipsis);
    SetBounds(Left(), Top(), 22, 22);
}

TLMDDockButton::~TLMDDockButton() {
    // reset empties the pointer before it destroys the hook, so an override called during the
    // unhooking finds null and skips it.
    hook_.reset(); // unhooks before the push button goes
}

void TLMDDockButton::DescribeClass(TClassBuilder& p) {
    using C = TLMDDockButton;
    p.Message(CM_LMDREDOCK, &C::CMReDock);
    // The last number is the index that the shared GetBoolean and SetBoolean receive.
    p.Prop("AdjustDockedSize", &C::GetBoolean, &C::SetBoolean, 0).Default(true);
    p.Prop("Control", &C::Control, &C::SetControl);
    p.Prop("Docked", &C::GetBoolean, &C::SetBoolean, 1).Default(true);
    p.Prop("GlyphKind", &C::GlyphKind, &C::SetGlyphKind).Default(gkEllipsis);
    p.Prop("Margin", &C::Margin, &C::SetMargin).Default(1);
    p.Prop("Position", &C::Position, &C::SetPosition).Default(dpRight);
    p.Prop("ReflectOwnChanges", &C::GetBoolean, &C::SetBoolean, 2).Default(true);
}

void TLMDDockButton::CreateWnd() {
    // The inherited call makes the window first, so the hook can rely on its handle.
    TLMDCustomButton::CreateWnd();
    if (hook_) hook_->ButtonWindowCreated();
}

void TLMDDockButton::BoundsChange(TLMDBoundsChangeStates State) {
    // The hook is told last and so finds the new bounds in place.
    TLMDCustomButton::BoundsChange(State);
    if (hook_) hook_->ButtonBoundsChanged();
}

void TLMDDockButton::Loaded() {
    // A control named in the description is hooked when the button's window is made.
    TLMDCustomButton::Loaded();
}

void TLMDDockButton::Notification(TComponent* AComponent, TOperation Operation) {
    TLMDCustomButton::Notification(AComponent, Operation);
    if (Operation == opRemove && hook_) hook_->ComponentRemoved(AComponent);
}

// The older name is read into index 0, the same value as AdjustDockedSize. Having no writer, it is
// not stored again.
void TLMDDockButton::DefineProperties(TFiler& Filer) {
    TLMDCustomButton::DefineProperties(Filer);
    // The older name of AdjustDockedSize.
    Filer.DefineProperty(
        "AdjustSize", [this](TReader& Reader) { SetBoolean(0, Reader.ReadBoolean()); }, nullptr, false);
}

void TLMDDockButton::CMReDock(TMessage&) {
    hook_->ReDock();
}
