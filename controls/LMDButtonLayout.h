// TLMDButtonLayout: the glyph-text layout of buttons, centred by default, with an optional drop-down arrow beside
// the text or the glyph.
#pragma once

#include "controls/LMDButtonBase.h"
#include "controls/LMDGlyphTextLayout.h"
#include "platform/gdi/Types.h"

class TLMDButtonLayout : public TLMDGlyphTextLayout {
    VCL_CLASS(TLMDButtonLayout, TLMDGlyphTextLayout)
public:
    TLMDButtonLayout() { alignment_ = agCenter; }
    static void DescribeClass(vcl::TClassBuilder& p);

    // From another button layout: the layout and the arrow with one notice; from a plain glyph-text layout the
    // layout alone.
    void Assign(vcl::TPersistent* Source) override;

    bool Arrow() const { return arrow_; }
    void SetArrow(bool Value);
    gdi::TColor ArrowColor() const { return arrowColor_; }
    void SetArrowColor(gdi::TColor Value);
    // Index 0 ArrowIndent.
    static constexpr int ArrowIndentIndex = 0;
    int GetInteger(int Index) const { return Index == ArrowIndentIndex ? arrowIndent_ : 0; }
    void SetInteger(int Index, int Value);
    int ArrowIndent() const { return arrowIndent_; }
    void SetArrowIndent(int Value) { SetInteger(ArrowIndentIndex, Value); }
    TLMDArrowPosition ArrowPosition() const { return arrowPosition_; }
    void SetArrowPosition(TLMDArrowPosition Value);
    // 2..10.
    TLMDDDArrowSize ArrowSize() const { return arrowSize_; }
    void SetArrowSize(TLMDDDArrowSize Value);

private:
    bool arrow_ = false;
    gdi::TColor arrowColor_ = gdi::clBlack;
    int arrowIndent_ = 3;
    TLMDArrowPosition arrowPosition_ = apRightText;
    TLMDDDArrowSize arrowSize_ = 3;
};
