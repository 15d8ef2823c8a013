// TLMDRadioButton: the library's radio button, a TLMDButtonControl checked exclusively among the radio buttons of
// its parent: checking one unchecks every other TLMDRadioButton there (no groups below the parent) and fires its
// OnClick, so that code setting Checked runs the click handler too. Tabbing into an unchecked button checks it.
//
// Its standard strip holds four cells: unchecked and checked, each enabled and disabled (eight with Flat).
#pragma once

#include "controls/LMDButtonControl.h"

class TLMDRadioButton : public TLMDButtonControl {
    VCL_CLASS(TLMDRadioButton, TLMDButtonControl)
public:
    // Double clicks, GlyphTransparent; no tab stop.
    explicit TLMDRadioButton(vcl::TComponent* AOwner);
    static void DescribeClass(vcl::TClassBuilder& p);

    bool Checked() const { return checked_; }
    bool GetChecked() override { return checked_; }
    // A different value is stored; checking unchecks the sibling radio buttons and, unless the control is taking
    // the focus by a click, fires OnClick; then the glyph is redrawn.
    void SetChecked(bool Value) override;
    // Another radio button.
    virtual bool isSibling(vcl::TControl* Control);
    // A click on an unchecked button that may be changed checks it (firing OnClick once), as on a focused one.
    void Click() override;

protected:
    void CreateStandardGlyph() override;
    int ImageCellWidth(int StripWidth) override;
    int GetGlyphNumber(int StateOverride) override;
    void DrawFace(vcl::TCanvas* Canvas, const gdi::TRect& Target, gdi::TRect& GlyphRect,
                  TLMDDrawTextStyles Styles) override;
    gdi::TRect LayoutTarget() override;
    void AdjustFocusRect(gdi::TRect& Rect) override;
    // An unchecked button that may be changed checks itself.
    void DoEnter() override;
    // The caption's accelerator focuses the button (which checks it).
    void CMDialogChar(vcl::TMessage& Message);

private:
    bool checked_ = false;
};
