// TLMDFxCaption: the caption effect of labels and buttons (published as FontFX): the 3D effect plus a rotation angle
// and the position of the text inside the control, which the measuring routine (LMDDrawTextCalcExt) sets for
// rotated text.
#pragma once

#include "controls/LMD3DCaption.h"

#include <cstdint>

class TLMDFxCaption : public TLMD3DCaption {
    VCL_CLASS(TLMDFxCaption, TLMD3DCaption)
public:
    TLMDFxCaption() = default;
    static void DescribeClass(vcl::TClassBuilder& p);

    // From another TLMDFxCaption: the effect, PosX, PosY and Angle with one notice; from a plain caption effect
    // the effect alone.
    void Assign(vcl::TPersistent* Source) override;
    // The effect's summary with the rotation: "{sunken, rot: 45°}".
    std::string GetSetStr() const override;

    // 0..360 degrees counter-clockwise; 360 is stored as 0 (and still announced).
    TLMDAngle Angle() const { return angle_; }
    void SetAngle(TLMDAngle Value);
    // Index 0 PosX, 1 PosY.
    uint16_t GetPos(int Index) const { return Index == 0 ? posX_ : posY_; }
    void SetPos(int Index, uint16_t Value);
    uint16_t PosX() const { return posX_; }
    uint16_t PosY() const { return posY_; }
    // Both positions without a notice.
    void SetPosXY(uint16_t X, uint16_t Y);

private:
    TLMDAngle angle_ = 0;
    uint16_t posX_ = 0;
    uint16_t posY_ = 0;
};
