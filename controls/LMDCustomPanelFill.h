// TLMDCustomPanelFill: a parent panel filled by an owned fill object (brush, bitmap, image-list picture, gradient),
// with its caption drawn at an alignment through an owned caption effect (rotation included). The fill is kept as
// the panel's background picture (offered to transparent children like any parent panel's) and made again on every
// change of the fill; a gradient fill is made again on every resize. The edits' button panel stands on it.
#pragma once

#include "controls/LMDCustomParentPanel.h"
#include "controls/LMDGraph.h"

class TLMDFxCaption;

class TLMDCustomPanelFill : public TLMDCustomParentPanel {
    VCL_CLASS(TLMDCustomPanelFill, TLMDCustomParentPanel)
public:
    explicit TLMDCustomPanelFill(vcl::TComponent* AOwner);
    ~TLMDCustomPanelFill() override;
    static void DescribeClass(vcl::TClassBuilder& p);
    // TLMDCustomParentPanel::Publish plus Alignment (agCenter), CaptionFx, FillObject, TransparentBorder.
    static void Publish(vcl::TClassBuilder& p, std::initializer_list<std::string_view> Names);

    TLMDAlignment Alignment() const { return alignment_; }
    void SetAlignment(TLMDAlignment Value);
    TLMDFxCaption* CaptionFx() const { return captionFx_.get(); }
    void SetCaptionFx(TLMDFxCaption* Value);
    TLMDFillObject* FillObject() const { return fillObject_.get(); }
    void SetFillObject(TLMDFillObject* Value);
    // The bevel leaves its rings unpainted (what lies below shows through).
    bool TransparentBorder() const { return transparentBorder_; }
    void SetTransparentBorder(bool Value);

    // The face controller's fill object (caption effect) when it has one, else the own one.
    TLMDFillObject* GetFillObject() override;
    TLMD3DCaption* GetFont3D() override;
    // No caption, an empty fill, and nothing else to paint.
    bool GetEmpty() override;
    gdi::HPALETTE GetPalette() override;
    void CreateBack(bool Force) override;
    void GetChange(vcl::TObject* Sender) override;

protected:
    void Paint() override;
    // The caption in the rectangle at the alignment, with the caption effect.
    virtual void DrawCaption(const gdi::TRect& Rect, TLMDAlignment Alignment);
    void Resize() override;
    void GetIMLChange(vcl::TObject* Sender) override;
    void CMEnabledChanged(vcl::TMessage& Message);
    void CMFontChanged(vcl::TMessage& Message);
    void CMTextChanged(vcl::TMessage& Message);

private:
    TLMDAlignment alignment_ = agCenter;
    vcl::TObjectPtr<TLMDFxCaption> captionFx_;
    vcl::TObjectPtr<TLMDFillObject> fillObject_;
    bool transparentBorder_ = false;
};
