// The button layout (see LMDButtonLayout.h).
#include "controls/LMDButtonLayout.h"

#include "platform/vcl/Graphics.h"

#include <algorithm>

// Publishes the layout's settings and carries out their changes. Each setter first drops a value
// equal to the stored one, then stores and calls Change, so the owner hears only of real changes.
// The defaults given here match the member initialisers and the constructor's agCenter, and must
// stay so, because a value equal to its default is left out when the owner is streamed.
void TLMDButtonLayout::DescribeClass(vcl::TClassBuilder& p) {
    p.Redeclare<TLMDButtonLayout, TLMDAlignment>("Alignment").Default(agCenter);
    p.Prop("Arrow", &TLMDButtonLayout::Arrow, &TLMDButtonLayout::SetArrow).Default(false);
    p.Prop("ArrowColor", &TLMDButtonLayout::ArrowColor, &TLMDButtonLayout::SetArrowColor)
        .Default(gdi::clBlack)
        .Idents(vcl::ColorIdents());
    p.Prop("ArrowIndent", &TLMDButtonLayout::GetInteger, &TLMDButtonLayout::SetInteger, ArrowIndentIndex).Default(3);
    p.Prop("ArrowPosition", &TLMDButtonLayout::ArrowPosition, &TLMDButtonLayout::SetArrowPosition).Default(apRightText);
    p.Prop("ArrowSize", &TLMDButtonLayout::ArrowSize, &TLMDButtonLayout::SetArrowSize).Default(3);
}

void TLMDButtonLayout::Assign(vcl::TPersistent* Source) {
    if (Source == this) return; // nothing to copy, nothing to tell the owner
    if (auto* s = dynamic_cast<TLMDButtonLayout*>(Source)) {
        // The inherited setters below would each send a notice; the update bracket holds them back
        // until EndUpdate.
        BeginUpdate();
        SetAlignment(s->Alignment());
        SetAlignText2Glyph(s->AlignText2Glyph());
        SetOffset(0, s->OffsetX());
        SetOffset(1, s->OffsetY());
        SetSpacing(s->Spacing());
        // The arrow fields are copied directly, past their setters; the source's size has already
        // been clamped by its own SetArrowSize.
        arrow_ = s->arrow_;
        arrowColor_ = s->arrowColor_;
        arrowIndent_ = s->arrowIndent_;
        arrowPosition_ = s->arrowPosition_;
        arrowSize_ = s->arrowSize_;
        EndUpdate(true);
        return;
    }
    TLMDGlyphTextLayout::Assign(Source);
}

void TLMDButtonLayout::SetArrow(bool Value) {
    if (Value == arrow_) return;
    arrow_ = Value;
    Change();
}

void TLMDButtonLayout::SetArrowColor(gdi::TColor Value) {
    if (Value == arrowColor_) return;
    arrowColor_ = Value;
    Change();
}

void TLMDButtonLayout::SetInteger(int Index, int Value) {
    if (Index != ArrowIndentIndex || Value == arrowIndent_) return;
    arrowIndent_ = Value;
    Change();
}

void TLMDButtonLayout::SetArrowPosition(TLMDArrowPosition Value) {
    if (Value == arrowPosition_) return;
    arrowPosition_ = Value;
    Change();
}

void TLMDButtonLayout::SetArrowSize(TLMDDDArrowSize Value) {
    // Clamping comes before the comparison: with a size of 10, setting 15 becomes 10 and sends no
    // notice, and setting 1 stores 2.
    Value = std::clamp(Value, 2, 10);
    if (Value == arrowSize_) return;
    arrowSize_ = Value;
    Change();
}
