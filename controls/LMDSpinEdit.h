// The spin edits: a typed numeric edit (the masked edit) with a spin button at its right end. The button, Up and
// Down, Page Up and Page Down and the mouse wheel (while the edit has the focus) step the value by fixed amounts;
// spinning reaches MinValue and MaxValue exactly and never passes them, and a value typed outside the range is brought
// into it when the edit is left.
// - TLMDCustomExtSpinEdit: the value types (integer, float, fixed, number, money), the steps, the button;
// - TLMDCustomSpinEdit: integer views of the steps, the range and the value, automatic sizing and selection;
// - TLMDSpinEdit publishes it.
//
// A field limited to MaxLength characters never spins to a number longer than it can show: its upper bound is the
// largest number of that many digits when that is below MaxValue.
#pragma once

#include "controls/LMDCustomMaskEdit.h"

class TLMDSpinButton;

VCL_ENUM(TLMDNumberType, ntInteger, ntFloat, ntFloatFixed, ntFloatNumber, ntCurrency)

class TLMDCustomExtSpinEdit : public TLMDCustomMaskEdit {
    VCL_CLASS(TLMDCustomExtSpinEdit, TLMDCustomMaskEdit)
public:
    // The button [sbUp, sbDown] in the button face colour; integer type, range 0 to 100, value 0, steps 1, 10, 0.1.
    explicit TLMDCustomExtSpinEdit(vcl::TComponent* AOwner);
    ~TLMDCustomExtSpinEdit() override;
    static void DescribeClass(vcl::TClassBuilder& p);
    // TLMDCustomMaskEdit::Publish's names (CustomButtonsStyle defaulting to ubsIntegrated) plus Interval,
    // SpinBtnWidth, SpinBtnColor, SpinBtnDiag, SpinBtnHotColor, Step, EditorEnabled, OnSpinBtnUpClick,
    // OnSpinBtnDownClick.
    static void Publish(vcl::TClassBuilder& p, std::initializer_list<std::string_view> Names);

    TLMDSpinButton* SpinButton() const { return button_; }
    // -1: as wide as the text area is high.
    int SpinBtnWidth() const { return spinBtnWidth_; }
    void SetSpinBtnWidth(int Value);
    // False: nothing can be typed or pasted; spinning and code still change the text.
    bool EditorEnabled() const { return editorEnabled_; }
    void SetEditorEnabled(bool Value) { editorEnabled_ = Value; }
    TLMDNumberType ValueType() const { return valueType_; }
    // The mask type follows the value type.
    void SetType(TLMDNumberType Value);
    double Step() const { return step_; }
    void SetStep(double Value) { step_ = Value; }
    double LargeStep() const { return largeStep_; }
    void SetLargeStep(double Value) { largeStep_ = Value; }
    double FractionStep() const { return fractionStep_; }
    void SetFractionStep(double Value) { fractionStep_ = Value; }
    bool IsNoDefault() const { return step_ != 1; }
    bool IsNoLargeDefault() const { return largeStep_ != 10; }
    bool IsNoFractionDefault() const { return fractionStep_ != 0.1; }
    // The button's repeat interval, colours (index 0 its colour, 1 its hot colour) and diagonal split.
    uint16_t Interval() const;
    void SetInterval(uint16_t Value);
    gdi::TColor GetSpinColor(int Index) const;
    void SetSpinColor(int Index, gdi::TColor Value);
    bool GetDiag() const;
    void SetDiag(bool Value);

    // The last value given in code or taken when the edit was left.
    double Value() const { return value_; }
    // Index 2: the value, brought into MinValue .. MaxValue, shown as getOutString; other indexes nothing.
    void SetDouble(int Index, double X);
    // The text of a value in the value type's form, with the suffix.
    std::string getOutString(double X);

    // One step up or down (nothing when read-only); the caret stays where it was.
    void Increment(double AStep);
    void Decrement(double AStep);

    void Loaded() override;
    void GetCommandKey(uint16_t& Key, vcl::TShiftState Shift) override;

    vcl::TNotifyEvent OnSpinBtnUpClick;
    vcl::TNotifyEvent OnSpinBtnDownClick;

protected:
    // The button's handlers: the edit takes the focus, steps, and fires the event.
    virtual void DoInc(vcl::TObject* Sender);
    virtual void DoDec(vcl::TObject* Sender);
    bool AllowedOperation(const std::string& S) override;
    void ModifyPaintRect(gdi::TRect& Rect) override;
    void DoThemeChanged() override;
    void MouseMove(vcl::TShiftState Shift, int X, int Y) override;
    void MouseExit() override;
    bool DoMouseWheelDown(vcl::TShiftState Shift, vcl::TPoint MousePos) override;
    bool DoMouseWheelUp(vcl::TShiftState Shift, vcl::TPoint MousePos) override;
    void WMKillFocus(vcl::TMessage& Message);
    void CMEnabledChanged(vcl::TMessage& Message);

private:
    // The largest value spinning may reach: MaxValue, or less when MaxLength cannot show it.
    double SpinEdit_Top() const;
    double SpinEdit_TextValue();
    // The step to take: the fraction step while the caret stands after the decimal separator.
    double SpinEdit_Amount(double AStep);
    void SpinEdit_Show(double X, int Caret);

    TLMDSpinButton* button_ = nullptr;
    int spinBtnWidth_ = -1;
    bool editorEnabled_ = true;
    TLMDNumberType valueType_ = ntInteger;
    double value_ = 0;
    double fractionStep_ = 0.1;
    double largeStep_ = 10;
    double step_ = 1;
};

class TLMDCustomSpinEdit : public TLMDCustomExtSpinEdit {
    VCL_CLASS(TLMDCustomSpinEdit, TLMDCustomExtSpinEdit)
public:
    // AutoSize and AutoSelect on.
    explicit TLMDCustomSpinEdit(vcl::TComponent* AOwner);
    static void DescribeClass(vcl::TClassBuilder& p);
    // TLMDCustomExtSpinEdit::Publish's names plus LineSize, PageSize, MinValue, MaxValue and Value as integers.
    static void Publish(vcl::TClassBuilder& p, std::initializer_list<std::string_view> Names);

    // The indexes of GetInteger and SetInteger; 0 and 2 mean other things here than in the mask and base edits.
    static constexpr int LineSizeIndex = 0, PageSizeIndex = 1, MinValueIndex = 2, MaxValueIndex = 3, ValueIndex = 4;
    // LineSize (Step), PageSize (the large step), MinValue, MaxValue (truncated), Value (the text's integer; raises
    // ELMDWrongDataType for a type that is no integer).
    int GetInteger(int Index);
    void SetInteger(int Index, int Value);
    int MaxValue() { return GetInteger(MaxValueIndex); }
    void SetMaxValue(int Value) { SetInteger(MaxValueIndex, Value); }
    int MinValue() { return GetInteger(MinValueIndex); }
    void SetMinValue(int Value) { SetInteger(MinValueIndex, Value); }
    int Value() { return GetInteger(ValueIndex); }
    void SetValue(int Value) { SetInteger(ValueIndex, Value); }

protected:
    // The older "BorderStyle" of stored forms: bsSingle is the Windows bevel, anything else no bevel.
    void DefineProperties(vcl::TFiler& Filer) override;

private:
    void ReadIdent(vcl::TReader& Reader);
};

class TLMDSpinEdit : public TLMDCustomSpinEdit {
    VCL_CLASS(TLMDSpinEdit, TLMDCustomSpinEdit)
public:
    using TLMDCustomSpinEdit::TLMDCustomSpinEdit;
    static void DescribeClass(vcl::TClassBuilder& p);
};
