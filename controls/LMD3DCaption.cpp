// The 3D caption effect (see LMD3DCaption.h).
#include "controls/LMD3DCaption.h"

#include "platform/vcl/Graphics.h"

// Publishes the values of the caption effect and turns each real change of a value into one Change
// call. The light and shadow members of a pair share a getter and a setter, told apart by the
// index given here. The defaults must equal the field initialisers in the class, because a
// property at its default is not streamed and a loaded object then keeps its initial value.
void TLMD3DCaption::DescribeClass(vcl::TClassBuilder& p) {
    p.Prop("DisabledStyle", &TLMD3DCaption::DisabledStyle, &TLMD3DCaption::SetDisabledStyle).Default(dsAuto);
    p.Prop("LightDepth", &TLMD3DCaption::GetDepth, &TLMD3DCaption::SetDepth, 0).Default(1);
    p.Prop("ShadowDepth", &TLMD3DCaption::GetDepth, &TLMD3DCaption::SetDepth, 1).Default(1);
    p.Prop("LightColor", &TLMD3DCaption::GetColor, &TLMD3DCaption::SetColor, 0)
        .Default(gdi::clBtnHighlight)
        .Idents(vcl::ColorIdents());
    p.Prop("Orientation", &TLMD3DCaption::Orientation, &TLMD3DCaption::SetOrientation).Default(toTopLeft);
    p.Prop("ShadowColor", &TLMD3DCaption::GetColor, &TLMD3DCaption::SetColor, 1)
        .Default(gdi::clBtnShadow)
        .Idents(vcl::ColorIdents());
    p.Prop("Style", &TLMD3DCaption::Style, &TLMD3DCaption::SetStyle).Default(tdNone);
    p.Prop("Tracing", &TLMD3DCaption::Tracing, &TLMD3DCaption::SetTracing).Default(0);
}

// Writes the fields directly, since going through the setters could send up to seven notices;
// Assign sends a single one afterwards.
void TLMD3DCaption::CopyFrom(const TLMD3DCaption& s) {
    disabledStyle_ = s.disabledStyle_;
    lightDepth_ = s.lightDepth_;
    shadowDepth_ = s.shadowDepth_;
    lightColor_ = s.lightColor_;
    shadowColor_ = s.shadowColor_;
    style_ = s.style_;
    tracing_ = s.tracing_;
}

void TLMD3DCaption::Assign(vcl::TPersistent* Source) {
    if (Source == this) return; // nothing to copy, nothing to tell the owner
    // Objects of derived classes match too. Change follows even when all the copied values were
    // equal already.
    if (auto* s = dynamic_cast<TLMD3DCaption*>(Source)) {
        CopyFrom(*s);
        Change();
        return;
    }
    // A null source or one of another class ends up here and is left to the base class.
    TLMDObject::Assign(Source);
}

std::string TLMD3DCaption::GetSetStr() const {
    // tdPColorRaised has no name of its own in the list the summaries have always used; it is named after what it
    // draws, like its sunken counterpart.
    static const char* const names[] = {"Disabled",      "sunken",        "raised",        "sunken shadow",
                                        "raised shadow", "PColor sunken", "PColor raised", "shadow",
                                        "outline",       "extrude",       "extrude enh"};
    // The style serves as index into names, so the array has to follow the order of the
    // enumeration. A value outside the range gives "{}" instead of reading past the array.
    const bool known = style_ >= tdNone && style_ <= tdExtrudeEnh;
    return std::string("{") + (known ? names[style_] : "") + "}";
}

void TLMD3DCaption::SetDisabledStyle(TLMDDisabledStyle Value) {
    if (Value == disabledStyle_) return;
    disabledStyle_ = Value;
    Change();
}

void TLMD3DCaption::SetDepth(int Index, uint8_t Value) {
    // The reference lets the test and the store work on the same field; any index but 0 means the
    // shadow.
    uint8_t& depth = Index == 0 ? lightDepth_ : shadowDepth_;
    if (Value == depth) return;
    depth = Value;
    Change();
}

void TLMD3DCaption::SetColor(int Index, gdi::TColor Value) {
    gdi::TColor& color = Index == 0 ? lightColor_ : shadowColor_;
    if (Value == color) return;
    color = Value;
    Change();
}

// Assign leaves this value alone, so a copied effect keeps its own direction until this is called.
void TLMD3DCaption::SetOrientation(TLMDThreeDOrientation Value) {
    if (Value == orientation_) return;
    orientation_ = Value;
    Change();
}

void TLMD3DCaption::SetStyle(TLMDThreeDStyle Value) {
    if (Value == style_) return;
    style_ = Value;
    Change();
}

void TLMD3DCaption::SetTracing(int Value) {
    if (Value == tracing_) return;
    tracing_ = Value;
    Change();
}
