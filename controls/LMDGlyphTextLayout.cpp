// The glyph-text layout (see LMDGlyphTextLayout.h).
#include "controls/LMDGlyphTextLayout.h"

// Keeps the five values that arrange a glyph and its caption and declares them as properties. A
// setter ignores an equal value and otherwise stores it and calls Change, while Assign stores all
// five before a single Change. OffsetX and OffsetY share one getter and one setter, told apart by
// the index given here.
void TLMDGlyphTextLayout::DescribeClass(vcl::TClassBuilder& p) {
    // Alignment has no declared default: it is always stored.
    p.Prop("Alignment", &TLMDGlyphTextLayout::Alignment, &TLMDGlyphTextLayout::SetAlignment).NoDefault();
    p.Prop("AlignText2Glyph", &TLMDGlyphTextLayout::AlignText2Glyph, &TLMDGlyphTextLayout::SetAlignText2Glyph)
        .Default(taRight);
    p.Prop("OffsetX", &TLMDGlyphTextLayout::GetOffset, &TLMDGlyphTextLayout::SetOffset, 0).Default(0);
    p.Prop("OffsetY", &TLMDGlyphTextLayout::GetOffset, &TLMDGlyphTextLayout::SetOffset, 1).Default(0);
    p.Prop("Spacing", &TLMDGlyphTextLayout::Spacing, &TLMDGlyphTextLayout::SetSpacing).Default(2);
}

void TLMDGlyphTextLayout::Assign(vcl::TPersistent* Source) {
    if (Source == this) return; // nothing to copy, nothing to tell the owner
    if (auto* s = dynamic_cast<TLMDGlyphTextLayout*>(Source)) {
        alignment_ = s->alignment_;
        alignText2Glyph_ = s->alignText2Glyph_;
        offsetX_ = s->offsetX_;
        offsetY_ = s->offsetY_;
        spacing_ = s->spacing_;
        Change();
        return;
    }
    // The cast gives null for another kind of source and for a null one, so both cases end up
    // here.
    TLMDObject::Assign(Source);
}

void TLMDGlyphTextLayout::SetAlignment(TLMDAlignment Value) {
    if (Value == alignment_) return;
    alignment_ = Value;
    Change();
}

void TLMDGlyphTextLayout::SetAlignText2Glyph(TLMDTextArrange Value) {
    if (Value == alignText2Glyph_) return;
    alignText2Glyph_ = Value;
    Change();
}

void TLMDGlyphTextLayout::SetOffset(int Index, int Value) {
    // The reference binds to the field itself: index 0 is X, and another index is Y.
    int& offset = Index == 0 ? offsetX_ : offsetY_;
    if (Value == offset) return;
    offset = Value;
    Change();
}

void TLMDGlyphTextLayout::SetSpacing(int Value) {
    if (Value == spacing_) return;
    spacing_ = Value;
    Change();
}
