// The caption effect with rotation (see LMDFXCaption.h).
#include "controls/LMDFXCaption.h"

#include <algorithm>

// Extends the 3D caption effect with a rotation angle and a text position. The setters return
// early when the value is unchanged and otherwise raise Change; Assign writes the fields directly
// so that the owner hears once.
void TLMDFxCaption::DescribeClass(vcl::TClassBuilder& p) {
    p.Prop("Angle", &TLMDFxCaption::Angle, &TLMDFxCaption::SetAngle).Default(0);
    p.Prop("PosX", &TLMDFxCaption::GetPos, &TLMDFxCaption::SetPos, 0).Default(0);
    p.Prop("PosY", &TLMDFxCaption::GetPos, &TLMDFxCaption::SetPos, 1).Default(0);
}

void TLMDFxCaption::Assign(vcl::TPersistent* Source) {
    if (Source == this) return; // nothing to copy, nothing to tell the owner
    if (auto* s = dynamic_cast<TLMDFxCaption*>(Source)) {
        CopyFrom(*s);
        posX_ = s->posX_;
        posY_ = s->posY_;
        angle_ = s->angle_;
        Change();
        return;
    }
    TLMD3DCaption::Assign(Source);
}

std::string TLMDFxCaption::GetSetStr() const {
    std::string text = TLMD3DCaption::GetSetStr();
    if (angle_ == 0) return text;
    // The closing brace of the inherited text has to go: at 45 degrees "{sunken}" becomes
    // "{sunken, rot: 45°}", and "{Disabled}" becomes "{ rot: 45°}".
    if (text == "{Disabled}")
        text = "{";
    else
        text.back() = ',';
    return text + " rot: " + std::to_string(angle_) + "\u00B0}";
}

void TLMDFxCaption::SetAngle(TLMDAngle Value) {
    Value = std::clamp(Value, 0, 360);
    if (Value == angle_) return;
    angle_ = Value == 360 ? 0 : Value;
    Change();
}

void TLMDFxCaption::SetPos(int Index, uint16_t Value) {
    uint16_t& pos = Index == 0 ? posX_ : posY_;
    if (Value == pos) return;
    pos = Value;
    Change();
}

void TLMDFxCaption::SetPosXY(uint16_t X, uint16_t Y) {
    BeginUpdate();
    posX_ = X;
    posY_ = Y;
    // Passing false closes the update without announcing the new position.
    EndUpdate(false);
}
