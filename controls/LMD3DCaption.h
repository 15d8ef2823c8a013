// TLMD3DCaption: the 3D text effect a control publishes for its caption (edits as Font3D): the style, its light
// and shadow colours and depths, the direction of the extrude styles, the disabled look and extra spacing between
// characters. It only holds the values and tells its owner of changes; LMDDrawTextExt (Lmdutils.h) draws with it.
#pragma once

#include "controls/LMDGraph.h"
#include "controls/LMDObject.h"

#include <cstdint>
#include <string>

class TLMD3DCaption : public TLMDObject {
    VCL_CLASS(TLMD3DCaption, TLMDObject)
public:
    TLMD3DCaption() = default;
    static void DescribeClass(vcl::TClassBuilder& p);

    // From any caption effect: everything but Orientation, with one notice.
    void Assign(vcl::TPersistent* Source) override;
    // The style's name in braces, such as "{sunken}".
    std::string GetSetStr() const override;

    TLMDDisabledStyle DisabledStyle() const { return disabledStyle_; }
    void SetDisabledStyle(TLMDDisabledStyle Value);
    // Index 0 LightDepth, 1 ShadowDepth.
    uint8_t GetDepth(int Index) const { return Index == 0 ? lightDepth_ : shadowDepth_; }
    void SetDepth(int Index, uint8_t Value);
    uint8_t LightDepth() const { return lightDepth_; }
    uint8_t ShadowDepth() const { return shadowDepth_; }
    // Index 0 LightColor, 1 ShadowColor.
    gdi::TColor GetColor(int Index) const { return Index == 0 ? lightColor_ : shadowColor_; }
    void SetColor(int Index, gdi::TColor Value);
    gdi::TColor LightColor() const { return lightColor_; }
    gdi::TColor ShadowColor() const { return shadowColor_; }
    TLMDThreeDOrientation Orientation() const { return orientation_; }
    void SetOrientation(TLMDThreeDOrientation Value);
    TLMDThreeDStyle Style() const { return style_; }
    void SetStyle(TLMDThreeDStyle Value);
    int Tracing() const { return tracing_; }
    void SetTracing(int Value);

protected:
    // Copies the values Assign copies, without a notice.
    void CopyFrom(const TLMD3DCaption& Source);

private:
    TLMDDisabledStyle disabledStyle_ = dsAuto;
    uint8_t lightDepth_ = 1;
    uint8_t shadowDepth_ = 1;
    gdi::TColor lightColor_ = gdi::clBtnHighlight;
    TLMDThreeDOrientation orientation_ = toTopLeft;
    gdi::TColor shadowColor_ = gdi::clBtnShadow;
    TLMDThreeDStyle style_ = tdNone;
    int tracing_ = 0;
};
