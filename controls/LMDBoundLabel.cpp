// The bound label (LMDBoundLabel.h).
#include "controls/LMDBoundLabel.h"

#include "controls/LMDConst.h"
#include "platform/vcl/Controls.h"

using namespace vcl;

// The caption copies the owner's name as it stands at construction; nothing here follows a later
// rename. The label is tied to its owner as focus control only when that owner is a windowed
// control.
TLMDBoundLabel::TLMDBoundLabel(TComponent* AOwner) : TLMDCustomSimpleLabel(AOwner) {
    SetName("SubLabel");
    SetSubComponent(true);
    SetAlignment(agCenterLeft);
    if (AOwner) SetCaption(AOwner->Name());
    if (auto* edit = dynamic_cast<TWinControl*>(AOwner)) SetControl(edit);
}

void TLMDBoundLabel::DescribeClass(TClassBuilder& p) {
    using C = TLMDBoundLabel;
    Publish(p, {"Action",         "Align",          "AutoSize",     "Caption",          "Color",
                "DragCursor",     "DragKind",       "DragMode",     "Enabled",          "Font",
                "Font3D",         "FontSmoothing",  "Jump",         "ActiveColor",      "InActiveColor",
                "JumpUnderline",  "JumpMode",       "MultiLine",    "Options",          "ParentColor",
                "ParentFont",     "ParentShowHint", "PopupMenu",    "ShowAccelChar",    "ShowHint",
                "Transparent",    "Twinkle",        "TwinkleColor", "TwinkleInVisible", "TwinkleVisible",
                "UseGlobalTimer", "Visible",        "OnClick",      "OnDblClick",       "OnDragDrop",
                "OnDragOver",     "OnEndDrag",      "OnMouseDown",  "OnMouseMove",      "OnMouseUp",
                "OnMouseEnter",   "OnMouseExit",    "OnStartDrag",  "OnEndDock",        "OnStartDock"});
    p.Prop("Alignment", &C::Alignment, &C::SetAlignment).Default(agCenterLeft);
    // Written out only when the control is not the owner, since the constructor already sets the
    // owner.
    p.Prop("FocusControl", &C::GetControl, &C::SetControl).Stored(&C::IsNotParent);
    p.Prop("Width", &C::Width, &C::SetWidth);
    p.Prop("Height", &C::Height, &C::SetHeight);
    // Without a setter, these four can be read but not changed through the property.
    p.Prop("Left", &C::Left, nullptr);
    p.Prop("Top", &C::Top, nullptr);
    p.Prop("Anchors", &C::Anchors, nullptr);
    p.Prop("Constraints", &C::Constraints, nullptr);
}

bool TLMDBoundLabel::IsNotParent() const {
    return GetControl() != Owner();
}

void TLMDBoundLabel::SetWidth(int Value) {
    TControl::SetWidth(Value);
    // With AutoSize on, no message is sent from here; CorrectBounds sends its own.
    if (!AutoSize()) BoundLabel_TellOwner(false);
}

void TLMDBoundLabel::SetHeight(int Value) {
    TControl::SetHeight(Value);
    if (!AutoSize()) BoundLabel_TellOwner(false);
}

// The inherited call comes first, so the owner is told only after it has done its work.
void TLMDBoundLabel::CorrectBounds() {
    TLMDCustomSimpleLabel::CorrectBounds();
    BoundLabel_TellOwner(true);
}

// Stays quiet while the label is being loaded or read. NeedWindow also holds the message back
// until the owner has a window handle; the size setters pass false and do without one.
void TLMDBoundLabel::BoundLabel_TellOwner(bool NeedWindow) {
    if (ComponentState().Contains(csLoading) || ComponentState().Contains(csReading)) return;
    auto* edit = dynamic_cast<TWinControl*>(Owner());
    if (!edit || (NeedWindow && !edit->HandleAllocated())) return;
    // Perform calls the owner's message handling directly, so the owner has reacted by the time
    // this returns.
    edit->Perform(CM_LMDBOUNDLABELCHANGE, 0, 0);
}
