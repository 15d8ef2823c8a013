// TLMDCustomCheckBox: the library's check box, a TLMDButtonControl with three states (unchecked, checked and, with
// AllowGrayed, grayed). The user's click toggles the state and fires OnChange, then OnClick; Space and the caption's
// accelerator toggle it without OnClick; setting Checked or State from code fires OnChange, never OnClick.
//
// Its standard strip holds six cells: unchecked, checked and grayed, each enabled and disabled (twelve with Flat:
// the same six again for the idle flat look). An image-list strip holds GlyphNumber states.
//
// TLMDCheckBox (LMDCheckBox.h) publishes it.
#pragma once

#include "controls/LMDButtonControl.h"
#include "platform/vcl/StdCtrls.h"

class TLMDCustomCheckBox : public TLMDButtonControl {
    VCL_CLASS(TLMDCustomCheckBox, TLMDButtonControl)
public:
    // A tab stop, unchecked.
    explicit TLMDCustomCheckBox(vcl::TComponent* AOwner);
    static void DescribeClass(vcl::TClassBuilder& p);
    // TLMDButtonControl::Publish plus AllowGrayed Checked GlyphNumber OnChange State, and TabStop (default True).
    static void Publish(vcl::TClassBuilder& p, std::initializer_list<std::string_view> Names);

    bool AllowGrayed() const { return allowGrayed_; }
    void SetAllowGrayed(bool Value) { allowGrayed_ = Value; }
    vcl::TCheckBoxState State() const { return state_; }
    // A different state is stored, the glyph redrawn, and OnChange fired (not while loading).
    void SetState(vcl::TCheckBoxState Value);
    bool Checked() { return GetChecked(); }
    // The state is cbChecked.
    bool GetChecked() override { return state_ == vcl::cbChecked; }
    // A value other than GetChecked: SetState (checked or unchecked), then the changed notification. No OnClick.
    void SetChecked(bool Value) override;
    // The states an image-list strip holds (0 is taken as 1).
    uint8_t GlyphNumber() const { return glyphNumber_; }
    void SetNumGlyphs(uint8_t Value);
    // 3 for the standard strip, else GlyphNumber.
    int GetNumGlyphs();

    // The state the box shows while it paints a copy of itself (data-aware boxes answer their field's).
    virtual vcl::TCheckBoxState GetFieldState() { return state_; }
    // Unchecked -> grayed (with AllowGrayed) or checked; checked -> unchecked; grayed -> checked.
    virtual void Toggle();
    // Toggles unless ReadOnly, tells of the change, then the framework's click (OnClick).
    void Click() override;

protected:
    void CreateStandardGlyph() override;
    int ImageCellWidth(int StripWidth) override;
    int GetGlyphNumber(int StateOverride) override;
    // Space toggles a focused box that may be changed.
    void KeyDown(uint16_t& Key, vcl::TShiftState Shift) override;
    void DoEnter() override;
    // The caption's accelerator focuses the box and toggles it.
    void CMDialogChar(vcl::TMessage& Message);

private:
    bool allowGrayed_ = false;
    vcl::TCheckBoxState state_ = vcl::cbUnchecked;
    uint8_t glyphNumber_ = 3;
};
