// TLMDGlyphTextLayout: how a control arranges its glyph and its caption: where the pair sits in the control, on
// which side of the glyph the text is, the gap between them and an offset for both. LMDDrawTextAndGlyphExt
// (Lmdutils.h) lays them out with it.
#pragma once

#include "controls/LMDGraph.h"
#include "controls/LMDObject.h"

class TLMDGlyphTextLayout : public TLMDObject {
    VCL_CLASS(TLMDGlyphTextLayout, TLMDObject)
public:
    TLMDGlyphTextLayout() = default;
    static void DescribeClass(vcl::TClassBuilder& p);

    // From any glyph-text layout: the five values with one notice.
    void Assign(vcl::TPersistent* Source) override;

    TLMDAlignment Alignment() const { return alignment_; }
    void SetAlignment(TLMDAlignment Value);
    TLMDTextArrange AlignText2Glyph() const { return alignText2Glyph_; }
    void SetAlignText2Glyph(TLMDTextArrange Value);
    // Index 0 OffsetX, 1 OffsetY.
    int GetOffset(int Index) const { return Index == 0 ? offsetX_ : offsetY_; }
    void SetOffset(int Index, int Value);
    int OffsetX() const { return offsetX_; }
    int OffsetY() const { return offsetY_; }
    int Spacing() const { return spacing_; }
    void SetSpacing(int Value);

protected:
    TLMDAlignment alignment_ = agTopLeft;

private:
    TLMDTextArrange alignText2Glyph_ = taRight;
    int offsetX_ = 0;
    int offsetY_ = 0;
    int spacing_ = 2;
};
