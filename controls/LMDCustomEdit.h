// TLMDCustomEdit: the edit engine as a one-line text field. It draws its text (or a row of password characters) with
// the 3D text style of Font3D and the selection in the highlight colours, scrolls the text sideways so that the caret
// stays inside the text rectangle, maps mouse points to character positions, and carries a row of custom buttons at
// its right edge inside the border. TLMDEdit publishes it.
//
// Positions are found by measuring prefixes of the display text. The display text is the text itself, or the
// password character once for every character of it.
#pragma once

#include "controls/LMDBaseEdit.h"
#include "controls/LMDButtonBase.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class TLMDEditAutoComplete;
class TLMDSpecialButtons;

using TLMDOnBtnClick = vcl::TEvent<void(vcl::TObject* Sender, vcl::TObject* Btn, int Index)>;

// What the library's published single-line edits (TLMDEdit, TLMDListComboBox, TLMDSpinEdit) publish alike, in the
// order their descriptions store it. Each class puts its own properties and events between these runs:
// Settings, (CharCase,) Font3D, AutoSize, ..., CustomButtons, ..., Text, ..., Events.
namespace LMDEditPublished {
inline constexpr std::string_view Settings[] = {"Align",
                                                "Anchors",
                                                "Bevel",
                                                "Color",
                                                "Constraints",
                                                "Ctl3D",
                                                "ParentCtl3D",
                                                "CtlXP",
                                                "Enabled",
                                                "Flat",
                                                "Font",
                                                "ParentColor",
                                                "ParentFont",
                                                "ParentShowHint",
                                                "PopupMenu",
                                                "ShowHint",
                                                "TabOrder",
                                                "TabStop",
                                                "Transparent",
                                                "Visible",
                                                "HighlightBack",
                                                "HighlightText",
                                                "FocusOnMouseAbove",
                                                "Caret",
                                                "UseGlobalTimer",
                                                "MaxLength",
                                                "HideSelection",
                                                "AutoSelect",
                                                "OEMConvert",
                                                "ReadOnly",
                                                "TabOnEnter",
                                                "Alignment"};
inline constexpr std::string_view CustomButtons[] = {"CustomButtons", "CustomButtonsStyle", "CustomButtonWidth",
                                                     "CustomButtonParentCtlXP"};
inline constexpr std::string_view Events[] = {"OnChange",    "OnTextChangedAt", "OnModified",   "OnCursorPosChanged",
                                              "OnClick",     "OnDblClick",      "OnEnter",      "OnExit",
                                              "OnKeyDown",   "OnKeyPress",      "OnKeyUp",      "OnMouseDown",
                                              "OnMouseMove", "OnMouseUp",       "OnMouseEnter", "OnMouseExit"};

// Publishes each of Names through C::Publish, which knows them (from its own class or a base).
template <class C> void Publish(vcl::TClassBuilder& p, std::span<const std::string_view> Names) {
    for (std::string_view name : Names) C::Publish(p, {name});
}
} // namespace LMDEditPublished

class TLMDCustomEdit : public TLMDBaseEdit {
    VCL_CLASS(TLMDCustomEdit, TLMDBaseEdit)
public:
    explicit TLMDCustomEdit(vcl::TComponent* AOwner);
    ~TLMDCustomEdit() override;
    static void DescribeClass(vcl::TClassBuilder& p);
    // TLMDBaseEdit::Publish's names plus AutoSize, PasswordChar, CustomButtons, CustomButtonsStyle,
    // CustomButtonWidth, CustomButtonParentCtlXP and OnBtnClick.
    static void Publish(vcl::TClassBuilder& p, std::initializer_list<std::string_view> Names);

    // 0: none. Otherwise every character is shown as this one and the clipboard is off.
    char32_t PasswordChar() const { return passwordChar_; }
    void SetPasswordChar(char32_t Value);
    // What is drawn and measured.
    const std::string& DisplayText() const { return displayText_; }
    bool AutoSize() const { return autoSize_; }
    void SetAutoSize(bool Value);
    TLMDSpecialButtons* CustomButtons() const { return customButtons_.get(); }
    // Copies the given collection.
    void SetCustomButtons(TLMDSpecialButtons* Value);
    int CustomButtonWidth() const { return customButtonWidth_; }
    void SetCustomButtonWidth(int Value);
    TLMDUserButtonStyle CustomButtonsStyle() const { return customButtonsStyle_; }
    virtual void SetCustomButtonStyle(TLMDUserButtonStyle Value);
    bool CustomButtonParentCtlXP() const { return customButtonParentCtlXP_; }
    // When set, the buttons take the edit's CtlXP.
    void SetCustomButtonXP(bool Value);
    // Every custom button's CtlXP := Value.
    void SetCustomButtonsXPMode(bool Value);
    TLMDEditAutoComplete* AutoComplete() const { return autoComplete_; }
    // Links the auto-completion (its removal clears the link).
    void SetAutoComplete(TLMDEditAutoComplete* Value);
    // Clicks the custom button with this 0-based index; nothing for an index outside the buttons.
    void BtnClick(int Index);
    // Fires OnBtnClick (a custom button Btn with this index was clicked).
    virtual void DoAClick(vcl::TObject* Btn, int Index);

    // Up and Down become Left and Right, then the engine's key table; Enter then offers the text to the linked
    // auto-completion when it adds on Enter.
    void GetCommandKey(uint16_t& Key, vcl::TShiftState Shift) override;
    void Loaded() override;
    void Notification(vcl::TComponent* AComponent, vcl::TOperation Operation) override;

    TLMDOnBtnClick OnBtnClick;

protected:
    // S := the display text of the present text.
    virtual void CreateSpecialText(std::string& S);
    // Height after the font when AutoSize is set.
    virtual void CorrectBounds();
    // Paints behind the text (nothing here).
    virtual void DrawSpecialTextBackground(vcl::TCanvas* /*Canvas*/, const gdi::TRect& /*Rect*/) {}

    void SetCaret() override;
    void SetNewText() override;
    void DrawText(int Position) override;
    int CalcMousePos(const gdi::TPoint& Point) override;
    void ChangedText(int Position) override;
    bool AllowCopyPaste() override { return passwordChar_ == 0; }
    void ModifyPaintRect(gdi::TRect& Rect) override;
    void Paint() override;
    void DoThemeChanged() override;
    // After every replacement the linked auto-completion completes the text.
    void FinishedSetSelText() override;
    // Backspace also takes the character before a completed (selected) tail while completion works in the text.
    bool BackOneMore() override;
    void DefineProperties(vcl::TFiler& Filer) override;

    void CMFontChanged(vcl::TMessage& Message);
    void CMBevelChanged(vcl::TMessage& Message);
    void EMGetPasswordChar(vcl::TMessage& Message);
    void EMSetPasswordChar(vcl::TMessage& Message);
    // After the engine's handling, the text is offered to the linked auto-completion when it adds on leaving.
    void WMKillFocus(vcl::TMessage& Message);

private:
    // An older description's "CustomButtonStyle": the style, and a theme switch for the first button.
    void ReadOldBtnStyle(vcl::TReader& Reader);
    // The width of the first Count characters of the display text, from the widths of all its prefixes, measured
    // once for each display text and font (a 100,000-character condition is measured once, not per question).
    int Edit_PrefixWidth(int Count);
    int Edit_TextWidth() { return Edit_PrefixWidth(INT32_MAX); }
    // The first 0-based character whose right end (from the text's start) lies beyond X; Count when none does.
    int Edit_FirstEndingAfter(int X, int Count);
    // The x of the caret before character Pos with the text starting at B.
    int Edit_CaretX(int B, int Pos);
    // Whether the display text is no wider than TextRect.
    bool Edit_Fits();
    // A right-aligned or centred text that fits stands where its alignment puts it and never scrolls: an offset left
    // from when it was wider (before typing over it, deleting, pasting, undoing, a wider edit) goes back to 0. The
    // drawing, the caret and the mouse settle it before they use the offset.
    void Edit_SettleOffset();
    // The left of the text in a rectangle from L to R after the alignment; L for a text wider than TextRect.
    int Edit_TextLeft(int L, int R);

    char32_t passwordChar_ = 0;
    std::string displayText_;
    // The prefix widths of the display text and what they were measured for (the text by its change count).
    struct EditPrefixWidths {
        uint64_t version = 0;
        gdi::HFONT font = nullptr;
        int tracing = 0;
        std::vector<int> ends;
    } widths_;
    uint64_t displayVersion_ = 1;
    bool autoSize_ = false;
    std::unique_ptr<TLMDSpecialButtons> customButtons_;
    int customButtonWidth_ = 16;
    TLMDUserButtonStyle customButtonsStyle_ = ubsIntegrated;
    bool customButtonParentCtlXP_ = false;
    TLMDEditAutoComplete* autoComplete_ = nullptr;
};

class TLMDEdit : public TLMDCustomEdit {
    VCL_CLASS(TLMDEdit, TLMDCustomEdit)
public:
    using TLMDCustomEdit::TLMDCustomEdit;
    static void DescribeClass(vcl::TClassBuilder& p);
};

// A TLMDEdit with its sub-label, made with the edit: EditLabel, LabelPosition, LabelSpacing and LabelSync.
class TLMDLabeledEdit : public TLMDEdit {
    VCL_CLASS(TLMDLabeledEdit, TLMDEdit)
public:
    explicit TLMDLabeledEdit(vcl::TComponent* AOwner);
    static void DescribeClass(vcl::TClassBuilder& p);
};
