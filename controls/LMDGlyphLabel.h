// TLMDCustomGlyphLabel: a label that shows a picture of an image list (ImageList, ListIndex, ImageIndex) beside or
// above its caption, both laid out by a glyph-text layout (GlyphTextLayout), with a 3D text effect (Font3D) inside
// an optional bevel. It does not twinkle, and publishes nothing itself.
#pragma once

#include "controls/LMDBaseLabel.h"

class TLMD3DCaption;
class TLMDBevel;
class TLMDGlyphTextLayout;

class TLMDCustomGlyphLabel : public TLMDBaseLabel {
    VCL_CLASS(TLMDCustomGlyphLabel, TLMDBaseLabel)
public:
    explicit TLMDCustomGlyphLabel(vcl::TComponent* AOwner);
    ~TLMDCustomGlyphLabel() override;
    // TLMDBaseLabel::Publish plus Bevel, Font3D and GlyphTextLayout.
    static void Publish(vcl::TClassBuilder& p, std::initializer_list<std::string_view> Names);

    TLMDGlyphTextLayout* GlyphTextLayout() const { return layout_.get(); }
    void SetGlyphText(TLMDGlyphTextLayout* Value);
    TLMD3DCaption* Font3D() const { return font3D_.get(); }
    void SetFont3D(TLMD3DCaption* Value);
    TLMDBevel* Bevel() const { return bevel_.get(); }
    void SetBevel(TLMDBevel* Value);

    // With AutoSize (not while loading): the text with its effect and the bevel, grown by the glyph on the side or
    // above or below as the layout arranges them, and the layout's offsets.
    void CorrectBounds() override;

protected:
    void Paint() override;

private:
    // The glyph's rectangle in the image list's picture; empty without one.
    gdi::TRect GlyphRect();

    vcl::TObjectPtr<TLMDGlyphTextLayout> layout_;
    vcl::TObjectPtr<TLMD3DCaption> font3D_;
    vcl::TObjectPtr<TLMDBevel> bevel_;
};
