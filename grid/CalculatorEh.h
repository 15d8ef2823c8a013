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
#pragma once

#include "platform/rtl/DateTime.h"

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

enum TCalcStateEh { csFirstEh, csValidEh, csErrorEh };

class TCalculatorEngineEh {
public:
    // The locale gives the decimal separator of the display; it must outlive the engine.
    explicit TCalculatorEngineEh(const rtl::TFormatSettings& settings = rtl::FormatSettings());

    void ProcessKey(char key);

    void Clear();
    void Copy();
    void Paste();
    void CheckFirst();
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
    double Operand() const { return FOperand; }
    char PendingOperator() const { return FOperator; }
    // "=" while an operation waits for its second number, else "Ok".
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

// The calculator's buttons: caption, tag (the click sends the key of its tag), place and size in the form at 96
// pixels per inch, and whether the caption is red (operators and the clearing keys) or blue. "Cancel" lies entirely
// under "C" and is never seen; it is kept so the form reads as designed.
struct TCalcButtonDescEh {
    const char* Name;
    const char* Caption;
    int Tag;
    int Left, Top, Width, Height;
    bool RedCaption;
};
extern const std::array<TCalcButtonDescEh, 23> CalculatorButtonsEh;

// The key a button of the given tag sends; #0 (nothing) for a tag outside 1..23.
char CalculatorKeyOfTag(int tag);
