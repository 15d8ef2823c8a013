// The drop-down calculator of the number edit and the grid's cell editor. This header holds its key engine: the
// display text, the pending operator and operand, and the one routine every key and button click goes through
// (ProcessKey). The engine draws nothing and knows no window; the calculator control and its pop-up feed it keys
// and show its DisplayText and EqualCaption.
//
// What the keys do:
//   digits            append to the number being typed (at most 15 characters, 16 with a leading minus)
//   "." "," and the locale's decimal separator: start the decimals (once per number)
//   + - * / = Enter   complete the pending operation and make the key the pending one
//   %                 completes the pending operation with the display as a percentage
//                     (200 + 10 % gives 220, 50 * 10 % gives 5)
//   R (1/x), S (sqrt), I (+/-), Backspace, C or Escape (clear), Ctrl+C / Ctrl+V (copy / paste)
// Dividing by zero, 1/0 and the root of a negative number show "Error" and lock every key but C.
//
// Sources: CalculatorEh.cpp (the key engine), CalculatorEh_Control.cpp (the calculator control and its drop-down form).
#pragma once

#include "grid/ToolCtrlsEh.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Variants.h"
#include "platform/vcl/Controls.h"
#include "platform/vcl/StdCtrls.h"

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vcl {
class TPanel;
}

// The engine's state: csFirstEh shows a result (or the start) that the next digit replaces, csValidEh a number being
// typed, csErrorEh "Error" (only C or Escape leave it).
enum TCalcStateEh { csFirstEh, csValidEh, csErrorEh };

// The calculator's arithmetic: a display, one pending operator and the operand waiting for it. Operations run left to
// right as their keys come, without precedence.
class TCalculatorEngineEh {
public:
    // The locale gives the decimal separator of the display; it must outlive the engine.
    explicit TCalculatorEngineEh(const rtl::TFormatSettings& settings = rtl::FormatSettings());

    // One key as the table above says; any other character is ignored.
    void ProcessKey(char key);

    // Display 0, no pending operation, out of the error state.
    void Clear();
    // The display text to the clipboard (OnCopyText).
    void Copy();
    // The clipboard's text as the display value when it reads as a number; otherwise nothing changes.
    void Paste();
    // Before a digit: a shown result gives way to a fresh 0 that the digit replaces.
    void CheckFirst();
    // Shows "Error" and locks the keys until C.
    void Error();

    const std::string& DisplayText() const { return FDisplayText; }
    void SetDisplayText(std::string_view text) { FDisplayText = text; }
    // 0 while the display shows "Error".
    double DisplayValue() const;
    // A result that is no finite number (an overflow) shows "Error" instead.
    void SetDisplayValue(double value);
    // The mouse wheel: the display value up or down by one, not in the error state.
    void StepDisplayValue(double delta);

    TCalcStateEh Status() const { return FStatus; }
    // The first number of the pending operation, and its operator ('=' when none waits).
    double Operand() const { return FOperand; }
    char PendingOperator() const { return FOperator; }
    // "=" while an operation waits for its second number, else "Ok"; UpdateEqualButton sets it from the state.
    const std::string& EqualCaption() const { return FEqualCaption; }
    void UpdateEqualButton();
    // Enter (or "Ok") closes the pop-up instead of completing an operation.
    bool EnterCanClose() const { return FEqualCaption == "Ok"; }

    // The clipboard, wired by the control; without them Ctrl+C and Ctrl+V do nothing.
    std::function<void(const std::string&)> OnCopyText;
    std::function<std::optional<std::string>()> OnPasteText;

private:
    bool IsDecimalKey(char key) const;
    void ProcessOperator(char key);
    void AppendDigit(char key);
    void Backspace();

    const rtl::TFormatSettings& FSettings;
    std::string FDisplayText = "0";
    double FOperand = 0;
    char FOperator = '=';
    TCalcStateEh FStatus = csFirstEh;
    std::string FEqualCaption = "Ok";
};

// The key a button of the given tag sends; #0 (nothing) for a tag outside 1..23.
char CalculatorKeyOfTag(int tag);

// ---- the calculator control and its pop-up -------------------------------------------------------------------------

// The display (a label on a sunken panel) and 23 buttons over the key engine, laid out by the calculator's own form
// description (CalculatorEh.form, read as its class's description when it is made). Keys and clicks go through
// ProcessKey; the wheel steps the display value by one. The description says which text height its layout was
// drawn for: when the calculator's font measures otherwise here, the buttons and the display grow or shrink with it.
class TCalculatorEh : public vcl::TCustomControl {
    VCL_CLASS(TCalculatorEh, vcl::TCustomControl)
public:
    explicit TCalculatorEh(vcl::TComponent* AOwner);
    ~TCalculatorEh() override;
    static void DescribeClass(vcl::TClassBuilder& p);

    // The engine's operations; each shows the new display and "=" / "Ok" caption.
    virtual void ProcessKey(char Key);
    void Clear();
    void Copy();
    void Paste();
    std::string DisplayText() const { return engine_.DisplayText(); }
    void SetDisplayText(const std::string& Value);
    double DisplayValue() const { return engine_.DisplayValue(); }
    void SetDisplayValue(double Value);
    TCalcStateEh Status() const { return engine_.Status(); }
    const TCalculatorEngineEh& Engine() const { return engine_; }
    vcl::TBorderStyle BorderStyle() const { return borderStyle_; }
    void SetBorderStyle(vcl::TBorderStyle Value);
    // The width of the frame on each side, in pixels (0 without a border).
    virtual int GetBorderSize();
    // The height of "0" in the calculator's font.
    int GetTextHeight();
    // The screen's resolution, or the one set: 0 or a value above 35, and while loading only once it was set.
    int PixelsPerInch() const;
    void SetPixelsPerInch(int Value);
    // The client size the description laid the calculator out for (scaled with the text height).
    int DesignClientWidth() const { return designClientWidth_; }
    int DesignClientHeight() const { return designClientHeight_; }
    // The size the calculator takes: its design client size and its border; always allowed.
    virtual bool CanAutoSize(int& NewWidth, int& NewHeight);
    // The button of a tag (1..23), or nullptr.
    TSpeedButtonEh* ButtonOfTag(int Tag) const;

    // The components of the description, owned by the calculator. The buttons' tags say which key each sends
    // (CalculatorKeyOfTag).
    vcl::TPanel* Panel1 = nullptr;
    vcl::TLabel* TextBox = nullptr;
    TSpeedButtonEh *SpeedButton1 = nullptr, *SpeedButton2 = nullptr, *SpeedButton3 = nullptr, *SpeedButton4 = nullptr,
                   *SpeedButton5 = nullptr, *SpeedButton6 = nullptr, *SpeedButton7 = nullptr, *SpeedButton8 = nullptr,
                   *SpeedButton9 = nullptr, *SpeedButton10 = nullptr, *SpeedButton11 = nullptr,
                   *SpeedButton12 = nullptr, *SpeedButton13 = nullptr, *SpeedButton14 = nullptr,
                   *SpeedButton15 = nullptr, *SpeedButton16 = nullptr, *SpeedButton18 = nullptr,
                   *SpeedButton19 = nullptr, *SpeedButton20 = nullptr, *SpeedButton22 = nullptr,
                   *SpeedButton23 = nullptr, *SpeedButton24 = nullptr, *spEqual = nullptr;

    // Every button's click: the key of its tag.
    void SpeedButtonClick(vcl::TObject* Sender);

protected:
    void CreateParams(vcl::TCreateParams& Params) override;
    void KeyPress(char32_t& Key) override;
    bool DoMouseWheelDown(vcl::TShiftState Shift, gdi::TPoint MousePos) override;
    bool DoMouseWheelUp(vcl::TShiftState Shift, gdi::TPoint MousePos) override;
    // Reading the description: the design client size and text height are taken, then the layout is scaled.
    void ReadState(vcl::TReader& Reader) override;
    // "PixelsPerInch" is written (it is read as the property), "TextHeight" read and written.
    void DefineProperties(vcl::TFiler& Filer) override;
    // The display and the "=" / "Ok" caption after the engine ran.
    void Calculator_ShowState();

    int designClientWidth_ = 0;
    int designClientHeight_ = 0;

private:
    void Calculator_SetClientWidth(int Value);
    void Calculator_SetClientHeight(int Value);
    void Calculator_Scale(int M, int D);

    TCalculatorEngineEh engine_;
    vcl::TBorderStyle borderStyle_ = vcl::bsNone;
    std::vector<TSpeedButtonEh*> buttons_;
    int pixelsPerInch_ = 0;
    int designTextHeight_ = 0;
};

// The calculator's own form description: its layout at 96 pixels per inch and a text height of 13.
std::string_view CalculatorDescriptionEh();

// What the pop-up offers its owner without the owner knowing its class.
class IPopupCalculatorEh : public vcl::IInterface {
public:
    static constexpr vcl::TGUID IID = vcl::StringToGUID("{697F81AD-0E0F-4A4A-A016-A713620660DE}");
    // Whether Enter would close the pop-up (no operation waits) rather than complete an operation.
    virtual bool GetEnterCanClose() = 0;
    // A flat frame instead of a raised one, as the owner's look is.
    virtual bool GetFlat() = 0;
    // The display as a double variant; in the error state an error value of code -1 (owners take no value then).
    virtual rtl::Variant GetValue() = 0;
    virtual void SetFlat(bool Value) = 0;
    virtual void SetValue(const rtl::Variant& Value) = 0;
};

// The calculator as a drop-down: a borderless tool window that never takes the focus from its owner edit and closes
// the owner through IComboEditEh (Enter or "Ok" accepting, Escape not).
class TPopupCalculatorEh : public TCalculatorEh, public IPopupCalculatorEh {
    VCL_CLASS(TPopupCalculatorEh, TCalculatorEh)
public:
    explicit TPopupCalculatorEh(vcl::TComponent* AOwner);
    static void DescribeClass(vcl::TClassBuilder& p);

    bool GetEnterCanClose() override { return Engine().EnterCanClose(); }
    bool GetFlat() override { return flat_; }
    rtl::Variant GetValue() override;
    void SetFlat(bool Value) override;
    void SetValue(const rtl::Variant& Value) override;
    void ProcessKey(char Key) override;
    bool CanFocus() override { return false; }
    // The calculator's size and the border drawn around it.
    bool CanAutoSize(int& NewWidth, int& NewHeight) override;
    // The drawn frame's width: 2 pixels with Ctl3D, else 0; UpdateBorderWidth follows a Ctl3D change.
    int BorderWidth() const { return borderWidth_; }
    void UpdateBorderWidth() { borderWidth_ = Ctl3D() ? 2 : 0; }
    // Paints the frame into the non-client area: a dark line and a raised inner edge, with Ctl3D only.
    void DrawBorder();

protected:
    void CreateParams(vcl::TCreateParams& Params) override;
    void KeyDown(uint16_t& Key, vcl::TShiftState Shift) override;
    void CMWantSpecialKey(vcl::TMessage& Message);
    void CMCloseUpEh(vcl::TMessage& Message);
    void CMCtl3DChanged(vcl::TMessage& Message);
    void WMGetDlgCode(vcl::TMessage& Message);
    void WMNCCalcSize(vcl::TMessage& Message);
    void WMNCPaint(vcl::TMessage& Message);
    void WMMouseActivate(vcl::TMessage& Message);

private:
    IComboEditEh* PopupCalculator_Owner() const;
    int borderWidth_ = 2;
    bool flat_ = true;
};
