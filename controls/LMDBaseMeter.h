// TLMDBaseMeter: a windowless control that shows a percentage (Position, 0 to 100) as a bar inside its bevel, with an
// optional caption or percentage text. UserValue is the same quantity between MinValue and MaxValue; setting one
// recomputes the other. A setter draws at once, but only when the shown percentage moved by Delta or more (or reached
// 0 or 100), so a meter stepped many times a second redraws only when it shows a difference.
//
// The bar's look belongs to the descendant (DrawBar); TLMDCustomProgressFill (LMDProgressFill.h) is one.
#pragma once

#include "controls/LMDGraph.h"
#include "controls/LMDGraphicControl.h"

#include <cstdint>

class TLMD3DCaption;

class TLMDBaseMeter : public TLMDGraphicControl {
    VCL_CLASS(TLMDBaseMeter, TLMDGraphicControl)
public:
    // Opaque, 80 x 20, a lowered outer bevel; 0 to 100, Step 10, Delta 1, no text, centred.
    explicit TLMDBaseMeter(vcl::TComponent* AOwner);
    ~TLMDBaseMeter() override;
    static void DescribeClass(vcl::TClassBuilder& p);
    // TLMDGraphicControl::Publish plus Alignment, Delta, Direction, Font3D, MaxValue, MinValue, OptionsText,
    // Position, Step, UseFontColor, UserValue.
    static void Publish(vcl::TClassBuilder& p, std::initializer_list<std::string_view> Names);

    TLMD3DCaption* Font3D() const { return font3D_.get(); }
    void Set3DCaption(TLMD3DCaption* Value);
    vcl::TAlignment Alignment() const { return alignment_; }
    void SetAlignment(vcl::TAlignment Value);
    TLMDMeterDirection Direction() const { return direction_; }
    void SetDirection(TLMDMeterDirection Value);
    int MaxValue() const { return maxValue_; }
    int MinValue() const { return minValue_; }
    // A value equal to either bound is ignored; otherwise the range runs from the smaller to the larger of the value
    // and the other bound, a UserValue outside it moves to the new bound, and Position follows UserValue.
    void SetMaxValue(int Value);
    void SetMinValue(int Value);
    int Position() const { return position_; }
    // At most 100; UserValue follows.
    void SetPercentValue(int Value);
    int Step() const { return step_; }
    void SetStep(int Value) { step_ = std::clamp(Value, 0, 100); }
    TLMDMeterTextOptions OptionsText() const { return optionsText_; }
    void SetTextOptions(TLMDMeterTextOptions Value);
    bool UseFontColor() const { return useFontColor_; }
    void SetUseFontColor(bool Value);
    int UserValue() const { return userValue_; }
    // Ignored outside MinValue .. MaxValue; Position follows.
    void SetUserValue(int Value);
    int Delta() const { return delta_; }
    // 0 counts as 1.
    void SetDelta(int Value);

    // Position + N (at most 100) / Position - N (at least 0); UserValue is left as it is.
    void Add(int N);
    void Sub(int N);
    void StepAdd() { Add(step_); }
    void StepSub() { Sub(step_); }
    // FromPosition: UserValue from Position, else Position from UserValue.
    void Synchronize(bool FromPosition);
    // The percentage of a value between MinValue and MaxValue, 0 to 100.
    int GetPercentValue(int Value) const;
    // The pixels of Length that Percent fills.
    static int GetExtend(int Percent, int Length);

protected:
    // False: every paint draws.
    virtual bool CorrectBounds() { return false; }
    // Draws the bar (Bar), the part it leaves empty (Rest) inside the bevel's rectangle (Whole).
    virtual void DrawBar(vcl::TCanvas* /*Canvas*/, const gdi::TRect& /*Bar*/, const gdi::TRect& /*Rest*/,
                         const gdi::TRect& /*Whole*/) {}
    virtual int GetDrawValue() { return position_; }
    // The caption or the percentage in Font and Font3D over the whole rectangle: in the font's colour with
    // UseFontColor, otherwise in Color over the bar and in the second colour (or the font's) over the rest.
    void DrawCaption(vcl::TCanvas* Canvas, const gdi::TRect& Bar, const gdi::TRect& Rest, const gdi::TRect& Whole,
                     bool UseSecondColor, gdi::TColor SecondColor);
    void Paint() override;
    // Draws when the value to show moved by Delta or more from the one drawn last, or reached 0 or 100.
    void Draw();
    void CMTextChanged(vcl::TMessage& Message);

private:
    void Meter_Draw(bool Always);

    vcl::TObjectPtr<TLMD3DCaption> font3D_;
    vcl::TAlignment alignment_ = vcl::taCenter;
    TLMDMeterDirection direction_ = mdHorizontal;
    int maxValue_ = 100, minValue_ = 0;
    int position_ = 0;
    int step_ = 10;
    TLMDMeterTextOptions optionsText_ = toNoText;
    bool useFontColor_ = false;
    int userValue_ = 0;
    int delta_ = 1;
    int lastDrawn_ = 0;
};
