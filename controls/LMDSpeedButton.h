// TLMDCustomSpeedButton and TLMDSpeedButton: the windowless tool-bar button on the state machine of
// LMDBaseGraphicButton.h. It paints its face in one of the fourteen button styles (LMDDrawBtnFaceExt), with an
// optional split strip at the right edge for the drop-down menu, and its caption and glyph inside the face's bevel,
// one pixel right and down while pushed. A built-in glyph kind (GlyphKind) stands in for an empty glyph.
//
// The data navigator builds its buttons from speed buttons (LMDDBBtn.h); the edits use them for their buttons.
#pragma once

#include "controls/LMDBaseGraphicButton.h"

class TLMDCustomSpeedButton : public TLMDBaseGraphicButton {
    VCL_CLASS(TLMDCustomSpeedButton, TLMDBaseGraphicButton)
public:
    // 23 x 22, hot tracking on, no transparent hit test; CtlXP on.
    explicit TLMDCustomSpeedButton(vcl::TComponent* AOwner);
    static void DescribeClass(vcl::TClassBuilder& p);
    // TLMDBaseGraphicButton::Publish plus ButtonStyle and GlyphKind.
    static void Publish(vcl::TClassBuilder& p, std::initializer_list<std::string_view> Names);

    TLMDUserButtonStyle ButtonStyle() const { return buttonStyle_; }
    // The glyph style follows the look; the transparent looks make the button transparent, and leaving them opaque.
    void SetStyle(TLMDUserButtonStyle Value);
    TLMDGlyphKind GlyphKind() const { return glyphKind_; }
    void SetGlyphKind(TLMDGlyphKind Value);
    // The main face uncoloured (the glyph grey until the mouse is over it).
    bool GetUnColorMain() const;
    void SetUnColorMain(bool Value);
    // One image: the built-in picture of GlyphKind.
    void RequestDefaultGlyph();
    // At design time the face is drawn hot.
    bool DesignLook() const { return designLook_; }

    bool ControlSupportsXP() override { return true; }
    void Paint() override;

protected:
    bool IsCustom() override;
    bool IsHotOptionsetMode() override;
    bool IsHotState() override;
    bool RepaintOnMouse() override;
    bool ActionChangeable() override { return glyphKind_ == gkCustom; }
    void GetIMLChange(vcl::TObject* Sender) override;
    void DefineProperties(vcl::TFiler& Filer) override;

private:
    void ReadExtStyle(vcl::TReader& Reader);
    // Whether the parent's control under the cursor is this button.
    bool CursorOverThis();

    TLMDGlyphKind glyphKind_ = gkCustom;
    TLMDUserButtonStyle buttonStyle_ = ubsWin40;
    bool designLook_ = true;
};

class TLMDSpeedButton : public TLMDCustomSpeedButton {
    VCL_CLASS(TLMDSpeedButton, TLMDCustomSpeedButton)
public:
    using TLMDCustomSpeedButton::TLMDCustomSpeedButton;
    static void DescribeClass(vcl::TClassBuilder& p);
};
