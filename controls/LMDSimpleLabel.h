// The simple label: TLMDCustomSimpleLabel draws its caption with a 3D text effect (Font3D), without a frame, and can
// act as a link: in a jump mode a click opens the web or mail address (jmInternet) or the file or program
// (jmApplication) that Jump or the caption names, with the desktop's opener; jmCustom leaves the click to OnClick.
// A jump label shows the hand cursor and its text in InActiveColor (underlined with JumpUnderline); a press turns it
// ActiveColor and counts a click. TLMDSimpleLabel publishes it.
//
// Older descriptions stored a flag "UseAsJump" for a link label: it is still read (never written) and makes the
// label an internet link after loading; while that flag is set the font's colour and underline follow the colour
// and underline settings at once.
#pragma once

#include "controls/LMDBaseLabel.h"

class TLMD3DCaption;

VCL_ENUM(TLMDJumpModes, jmInternet, jmApplication, jmNone, jmCustom)

class TLMDCustomSimpleLabel : public TLMDBaseLabel {
    VCL_CLASS(TLMDCustomSimpleLabel, TLMDBaseLabel)
public:
    explicit TLMDCustomSimpleLabel(vcl::TComponent* AOwner);
    ~TLMDCustomSimpleLabel() override;
    // TLMDBaseLabel::Publish plus Font3D, Jump, ActiveColor, InActiveColor, JumpUnderline, JumpMode.
    static void Publish(vcl::TClassBuilder& p, std::initializer_list<std::string_view> Names);

    TLMD3DCaption* Font3D() const { return font3D_.get(); }
    void SetFont3D(TLMD3DCaption* Value);
    const std::string& Jump() const { return jump_; }
    void SetJump(const std::string& Value) { jump_ = Value; }
    // Index 0 ActiveColor, 1 InActiveColor.
    gdi::TColor GetColor(int Index) const { return Index == 0 ? activeColor_ : inActiveColor_; }
    void SetColor(int Index, gdi::TColor Value);
    using vcl::TControl::SetColor;
    bool JumpUnderline() const { return jumpUnderline_; }
    void SetJumpUnderLine(bool Value);
    TLMDJumpModes JumpMode() const { return jumpMode_; }
    void SetJumpMode(TLMDJumpModes Value);
    // The clicks counted since the last ResetCounter.
    int GetCounter() const { return counter_; }
    // No clicks, the text in InActiveColor, underlined with JumpUnderline.
    void ResetCounter();
    // As a click by the mouse: in a jump mode counts and shows ActiveColor, then Click.
    void Execute();
    void Click() override;
    // A link label keeps its own caption, state and click: only a custom jump takes them from its action.
    void ActionChange(vcl::TObject* Sender, bool CheckDefaults) override;

    void CorrectBounds() override;
    void Loaded() override;

protected:
    void Paint() override;
    void MouseDown(vcl::TMouseButton Button, vcl::TShiftState Shift, int X, int Y) override;
    void MouseUp(vcl::TMouseButton Button, vcl::TShiftState Shift, int X, int Y) override;
    void DefineProperties(vcl::TFiler& Filer) override;

private:
    // Counts a click and shows the text in ActiveColor.
    void Activate();
    // Opens the target with the desktop's opener; false when that could not be done.
    static bool Open(const std::string& Target);

    vcl::TObjectPtr<TLMD3DCaption> font3D_;
    std::string jump_;
    gdi::TColor activeColor_ = gdi::clPurple;
    gdi::TColor inActiveColor_ = gdi::clBlue;
    bool legacyJump_ = false; // an older description's "UseAsJump"
    bool jumpUnderline_ = true;
    TLMDJumpModes jumpMode_ = jmNone;
    int counter_ = 0;
};

class TLMDSimpleLabel : public TLMDCustomSimpleLabel {
    VCL_CLASS(TLMDSimpleLabel, TLMDCustomSimpleLabel)
public:
    explicit TLMDSimpleLabel(vcl::TComponent* AOwner) : TLMDCustomSimpleLabel(AOwner) {}
    static void DescribeClass(vcl::TClassBuilder& p);
};
