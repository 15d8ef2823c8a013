// TLMDBaseGraphicButton: the library's windowless button. It has no window, paints on its parent and keeps the face
// state (TLMDButtonState) itself: hot tracking with a 100 ms poll of the cursor (so a button left quickly over another
// window still cools down), press and release, option-set buttons that stay down in groups (the group hears of a
// press through the framework's button-pressed broadcast), auto-repeat while held, a drop-down menu that opens from
// the whole face or only from a strip at the right edge, accelerators and an action's glyph.
//
// The class paints nothing: the speed button and the multimedia button supply Paint (LMDSpeedButton.h,
// LMDMMButton.h). Every move of the face state goes through StateChange, which decides whether the face needs a
// repaint at all (a plain two-state glyph looks the same hot and cold).
#pragma once

#include "controls/LMDButtonBase.h"
#include "controls/LMDControl.h"
#include "controls/LMDGraph.h"

#include <array>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

class TLMDButtonLayout;
class TLMDFxCaption;
class TLMDGlyph;
class TLMDTimer;

namespace vcl {
class TPopupMenu;
}

class TLMDBaseGraphicButton : public TLMDBaseControl {
    VCL_CLASS(TLMDBaseGraphicButton, TLMDBaseControl)
public:
    // 25 x 25; captures the mouse, opaque, double clicks; no set-caption.
    explicit TLMDBaseGraphicButton(vcl::TComponent* AOwner);
    ~TLMDBaseGraphicButton() override;
    static void DescribeClass(vcl::TClassBuilder& p);
    // TLMDBaseControl::Publish plus, by name: AllowAllUp AllowMouseOver AllowTransparency ButtonLayout DropDownCombo
    // DropDownComboWidth DropDownIndent DropDownMenu DropDownRight EnterColor EnterColorChange FontFX Glyph GroupIndex
    // HideHint MultiLine NumGlyphs Pressed RepeatedClick RepeatingDelay RepeatingInterval Transparent UseCaption
    // UseGlobalTimer OnDropDown.
    static void Publish(vcl::TClassBuilder& p, std::initializer_list<std::string_view> Names);

    // ---- settings
    TLMDButtonLayout* ButtonLayout() const { return buttonLayout_.get(); }
    void SetButtonLayout(TLMDButtonLayout* Value);
    TLMDFxCaption* FontFX() const { return fontFX_.get(); }
    void SetFontFx(TLMDFxCaption* Value);
    bool RepeatedClick() const { return repeatedClick_; }
    void SetRepeatedClick(bool Value) { repeatedClick_ = Value; }
    uint16_t RepeatingDelay() const { return repeatingDelay_; }
    void SetRepeatingDelay(uint16_t Value) { repeatingDelay_ = Value; }
    uint16_t RepeatingInterval() const { return repeatingInterval_; }
    void SetRepeatingInterval(uint16_t Value) { repeatingInterval_ = Value; }
    bool AllowMouseOver() const { return allowMouseOver_; }
    void SetAllowMouseOver(bool Value) { allowMouseOver_ = Value; }
    bool AllowTransparency() const { return allowTransparency_; }
    void SetAllowTransparency(bool Value) { allowTransparency_ = Value; }
    bool HideHint() const { return hideHint_; }
    void SetHideHint(bool Value) { hideHint_ = Value; }
    bool UseCaption() const { return useCaption_; }
    void SetUseCaption(bool Value);
    bool UseGlobalTimer() const { return useGlobalTimer_; }
    void SetUseGlobalTimer(bool Value) { useGlobalTimer_ = Value; }
    gdi::TColor EnterColor() const { return enterColor_; }
    void SetEnterColor(gdi::TColor Value);
    bool EnterColorChange() const { return enterColorChange_; }
    void SetEnterColorChange(bool Value);
    bool MultiLine() const { return multiLine_; }
    void SetMultiLine(bool Value);
    bool Transparent() const { return transparent_; }
    // True removes the opaque flag from the control style, False adds it; invalidates.
    void SetTransparent(bool Value);

    // ---- drop-down
    vcl::TPopupMenu* DropDownMenu() const { return dropDownMenu_; }
    void SetDropDown(vcl::TPopupMenu* Value);
    // Unless loading, the button grows (or shrinks) by DropDownComboWidth.
    bool DropDownCombo() const { return dropDownCombo_; }
    void SetDropDownCombo(bool Value);
    int DropDownComboWidth() const { return dropDownComboWidth_; }
    void SetDropDownComboWidth(int Value);
    int DropDownIndent() const { return dropDownIndent_; }
    void SetDropDownIndent(int Value);
    bool DropDownRight() const { return dropDownRight_; }
    void SetDropDownRight(bool Value);
    // A drop-down menu is set and opens only from the strip at the right edge.
    bool SplitButton() const { return split_; }

    // ---- groups (GroupIndex 0: none)
    int GroupIndex() const { return groupIndex_; }
    void SetGroupIndex(int Value);
    bool GetAllowAllUp() const { return allowAllUp_; }
    void SetAllowAllUp(bool Value);
    bool Pressed() const { return pressed_; }
    // A button in no group is never pressed; a pressed one is released this way only with AllowAllUp.
    void SetPressed(bool Value);

    // ---- glyph
    TLMDGlyph* Glyph() const { return glyph_.get(); }
    vcl::TBitmap* GetGlyph() const;
    // Unless loading, a linked image list is unlinked; the glyph takes the bitmap.
    void SetGlyph(vcl::TBitmap* Value);
    // The glyph goes into a description (IsCustom).
    bool GlyphStored() const { return const_cast<TLMDBaseGraphicButton*>(this)->IsCustom(); }
    int GetNumGlyphs() const;
    void SetNumGlyphs(int Value);

    // ---- state
    TLMDButtonState ButtonState() const { return state_; }
    bool GetMouseOver() const { return state_ == bsMouseOver; }
    bool GetDroppedState() const { return state_ == bsDropDownOpen; }
    // The caption, or nothing without UseCaption.
    std::string GetCaption();
    // The left button went down here and is not yet up.
    bool Held() const { return held_; }
    // The single point where the face state moves (see the .cpp for the rules).
    void StateChange(TLMDButtonState NewState, bool Force);
    // Tells the other buttons of the group (through the parent) that this one changed.
    void InformOptionSet();
    // Opens the drop-down menu; returns when it closes.
    void DropDown();
    // The area covered by caption and whole glyph picture.
    virtual void GetNeededSizeRect(gdi::TRect& R);
    // Whether the point (client coordinates) belongs to the button.
    virtual bool VerifyTransparency(int X, int Y);
    // The hover poll: a button the cursor has left goes back to bsUp.
    virtual void VerifyMouseOver(vcl::TObject* Sender);
    // The active timers, for tests: index 0 the hover poll, 1 the repeat.
    TLMDTimer* Timer(int Index) const { return timers_[Index]; }

    void Click() override;
    void Loaded() override;
    void Notification(vcl::TComponent* AComponent, vcl::TOperation Operation) override;
    bool isTransparentSet() override { return transparent_; }
    // The glyph picture's palette.
    gdi::HPALETTE GetPalette();
    void ActionChange(vcl::TObject* Sender, bool CheckDefaults) override;

    vcl::TNotifyEvent OnDropDown;

protected:
    // ---- the rules descendants redefine
    virtual bool IsCustom();
    virtual bool IsHotOptionsetMode() { return false; }
    virtual bool IsHotState();
    virtual bool RepaintOnMouse() { return false; }
    virtual bool RestoreBack() { return false; }
    virtual bool ActionChangeable() { return true; }
    virtual bool ShapeButtonColorChange() { return false; }
    // The multimedia button repaints on every state move.
    virtual bool IsMultimediaButton() const { return false; }
    virtual void DoRepeatedClick();
    virtual void DrawGlyphAndText(vcl::TCanvas* Canvas, const gdi::TRect& R);

    bool CheckOptimized() override { return BackBitmapCheck(); }
    void GetIMLChange(vcl::TObject* Sender) override;
    void MouseEnter() override;
    void MouseExit() override;
    void MouseDown(vcl::TMouseButton Button, vcl::TShiftState Shift, int X, int Y) override;
    void MouseMove(vcl::TShiftState Shift, int X, int Y) override;
    void MouseUp(vcl::TMouseButton Button, vcl::TShiftState Shift, int X, int Y) override;

    void ActivateTimer(int Index, int Interval, vcl::TNotifyEvent Event);
    void DeActivateTimer(int Index);
    void ExecuteRepeatedClick(vcl::TObject* Sender);
    void EndRepeatedClick();
    void FontChange(vcl::TObject* Sender);
    // The state is stored without any of StateChange's work (descendants' setters).
    void SetStateRaw(TLMDButtonState Value) { state_ = Value; }
    TLMDButtonState PreviousState() const { return previousState_; }

    void CMButtonPressed(vcl::TMessage& Message);
    void CMDialogChar(vcl::TMessage& Message);
    void CMEnabledChanged(vcl::TMessage& Message);
    void CMFontChanged(vcl::TMessage& Message);
    void CMTextChanged(vcl::TMessage& Message);
    void WMLButtonDblClk(vcl::TMessage& Message);

private:
    void UpdateSplit();
    bool InsideClient(int X, int Y);
    bool CursorInside();
    bool OnInactiveMdiForm();

    bool repeatedClick_ = false;
    bool allowMouseOver_ = false;
    vcl::TObjectPtr<TLMDButtonLayout> buttonLayout_;
    vcl::TObjectPtr<TLMDFxCaption> fontFX_;
    uint16_t repeatingDelay_ = 500;
    uint16_t repeatingInterval_ = 100;
    bool dropDownCombo_ = false;
    int dropDownComboWidth_ = 12;
    bool hideHint_ = true;
    bool useCaption_ = true;
    vcl::TPopupMenu* dropDownMenu_ = nullptr;
    gdi::TColor enterColor_ = gdi::clCaptionText;
    int dropDownIndent_ = 0;
    int groupIndex_ = 0;
    bool dropDownRight_ = false;
    bool enterColorChange_ = false;
    bool multiLine_ = false;
    bool pressed_ = false;
    bool held_ = false;
    std::array<TLMDTimer*, 2> timers_{};
    int mouseUpMarker_ = 0;
    bool useGlobalTimer_ = false;
    TLMDButtonState state_ = bsUp;
    TLMDButtonState previousState_ = bsUp;
    bool allowAllUp_ = false;
    bool allowTransparency_ = true;
    bool split_ = false;
    bool transparent_ = false;
    vcl::TObjectPtr<TLMDGlyph> glyph_;
};
