// The calculator's key engine and its button table (see CalculatorEh.h). The control that shows them is not here.
#include "grid/CalculatorEh.h"

#include "platform/rtl/FormatNumbers.h"
#include "platform/rtl/SysUtils.h"

#include <cctype>
#include <cmath>

// Runs a pocket calculator on the text it shows: the display string is the current number and is
// parsed whenever its value is needed. ProcessKey sends each key to digit editing, a one-number
// function or an operator; an operator first applies the pending one to the stored operand and the
// display, then becomes pending itself. The status tells whether the next digit starts a new
// number, extends the one being typed, or is ignored until the calculator is cleared.
TCalculatorEngineEh::TCalculatorEngineEh(const rtl::TFormatSettings& settings) : FSettings(settings) {
    Clear();
}

double TCalculatorEngineEh::DisplayValue() const {
    if (FStatus == csErrorEh) return 0;
    return rtl::StrToFloat(rtl::Trim(FDisplayText), FSettings);
}

// Keeps 15 significant digits, and later steps parse that text again: 1 / 3 = * 3 = shows
// 0.999999999999999. A finite value leaves the status as it was.
void TCalculatorEngineEh::SetDisplayValue(double value) {
    // "INF" or "NAN" on the display could never be read back: every later key would raise.
    if (!std::isfinite(value)) {
        Error();
        return;
    }
    FDisplayText = rtl::FloatToStrF(value, rtl::ffGeneral, 15, 0, FSettings);
}

void TCalculatorEngineEh::StepDisplayValue(double delta) {
    if (FStatus == csErrorEh) return;
    SetDisplayValue(DisplayValue() + delta);
}

// Starts a new entry in place of a result. Because the text becomes "0", a decimal key then gives
// "0." and Backspace drops the whole result.
void TCalculatorEngineEh::CheckFirst() {
    if (FStatus != csFirstEh) return;
    FStatus = csValidEh;
    FDisplayText = "0";
}

void TCalculatorEngineEh::Error() {
    FStatus = csErrorEh;
    FDisplayText = "Error";
}

void TCalculatorEngineEh::Clear() {
    FStatus = csFirstEh;
    SetDisplayValue(0);
    FOperator = '=';
    FOperand = 0;
    UpdateEqualButton();
}

void TCalculatorEngineEh::Copy() {
    if (OnCopyText) OnCopyText(FDisplayText);
}

void TCalculatorEngineEh::Paste() {
    if (!OnPasteText) return;
    std::optional<std::string> text = OnPasteText();
    if (!text) return;
    // A clipboard text that is no number raises the conversion error; the display keeps what it had.
    SetDisplayValue(rtl::StrToFloat(rtl::Trim(*text), FSettings));
}

// Depends on operator, operand and status, so it must run after they change. 5 + still gives "Ok";
// 5 + 3 gives "=".
void TCalculatorEngineEh::UpdateEqualButton() {
    bool pending = FOperand != 0 && FStatus == csValidEh &&
                   (FOperator == '*' || FOperator == '+' || FOperator == '-' || FOperator == '/');
    FEqualCaption = pending ? "=" : "Ok";
}

bool TCalculatorEngineEh::IsDecimalKey(char key) const {
    return key == ',' || key == '.' || key == FSettings.DecimalSeparator;
}

// Works strictly left to right. An operator pressed straight after another only replaces it: 5 + *
// 3 = shows 15.
void TCalculatorEngineEh::ProcessOperator(char key) {
    if (FStatus == csValidEh) {
        // Set before the calculation, since a division by zero or an overflowing result must be
        // able to replace it with csErrorEh.
        FStatus = csFirstEh;
        double r = DisplayValue();
        // After + or - the percentage is taken of the stored operand: 200 + 10 % adds 20 and shows
        // 220. After * or / it is a plain fraction: 200 * 10 % shows 20.
        if (key == '%') {
            if (FOperator == '*' || FOperator == '/')
                r = r / 100;
            else if (FOperator == '+' || FOperator == '-')
                r = FOperand * r / 100;
        }
        switch (FOperator) {
        case '*': SetDisplayValue(FOperand * r); break;
        case '+': SetDisplayValue(FOperand + r); break;
        case '-': SetDisplayValue(FOperand - r); break;
        case '/':
            if (r == 0)
                Error();
            else
                SetDisplayValue(FOperand / r);
            break;
        default: break; // "=", "%" or Enter pending: the display stays
        }
    }
    FOperator = key;
    FOperand = DisplayValue();
}

void TCalculatorEngineEh::AppendDigit(char key) {
    CheckFirst();
    if (FDisplayText == "0") FDisplayText.clear();
    if (FDisplayText.find('E') != std::string::npos) return;
    // The limit counts the decimal separator as a character but not a leading minus sign.
    std::size_t limit = 15 + (!FDisplayText.empty() && FDisplayText[0] == '-' ? 1 : 0);
    if (FDisplayText.size() < limit) FDisplayText += key;
}

void TCalculatorEngineEh::Backspace() {
    CheckFirst();
    std::size_t n = FDisplayText.size();
    if (n <= 1 || (n == 2 && FDisplayText[0] == '-')) {
        FDisplayText = "0";
        return;
    }
    FDisplayText.pop_back();
    // A shown result in scientific form ("-1E-5") loses its exponent as a whole once its last digit is gone, so the
    // display always reads as a number.
    while (!FDisplayText.empty() &&
           (FDisplayText.back() == 'E' || FDisplayText.back() == '-' || FDisplayText.back() == '+') &&
           FDisplayText.find('E') != std::string::npos)
        FDisplayText.pop_back();
    if (FDisplayText.empty() || FDisplayText == "-") FDisplayText = "0";
}

void TCalculatorEngineEh::ProcessKey(char key) {
    // The cast keeps bytes above 127 from reaching toupper as negative values, which it does not
    // accept.
    key = static_cast<char>(std::toupper(static_cast<unsigned char>(key)));
    if (FStatus == csErrorEh && key != 'C') return;

    // The decimal point: the only key that leaves the "=" button alone.
    if (IsDecimalKey(key)) {
        CheckFirst();
        if (FDisplayText.find(FSettings.DecimalSeparator) == std::string::npos &&
            FDisplayText.find('E') == std::string::npos)
            FDisplayText += FSettings.DecimalSeparator;
        return;
    }

    switch (key) {
    case 3: Copy(); break;
    case 22: Paste(); break;
    case 8: Backspace(); break;
    case 13:
    case '%':
    case '*':
    case '+':
    case '-':
    case '/':
    case '=': ProcessOperator(key); break;
    case 27:
    case 'C': Clear(); break;
    // The status stays as it is, so typing can go on after the sign change: 12, I, 3 shows -123.
    case 'I': SetDisplayValue(-DisplayValue()); break;
    case 'R': {
        // Set first so that Error has the last word when the display is zero; otherwise the next
        // digit replaces the result.
        FStatus = csFirstEh;
        double r = DisplayValue();
        if (r != 0)
            SetDisplayValue(1.0 / r);
        else
            Error();
        break;
    }
    case 'S': {
        FStatus = csFirstEh;
        double r = DisplayValue();
        if (r >= 0)
            SetDisplayValue(std::sqrt(r));
        else
            Error();
        break;
    }
    default:
        if (key >= '0' && key <= '9') AppendDigit(key);
        break;
    }
    UpdateEqualButton();
}

// Tags count from 1: tag 1 gives '7', 18 Backspace and 23 '='. A tag out of range gives 0, meaning
// no key.
char CalculatorKeyOfTag(int tag) {
    static constexpr char Calculator_TagKeys[] = "789/SC456*%A123-R\b0I.+=";
    if (tag < 1 || tag > 23) return 0;
    return Calculator_TagKeys[tag - 1];
}
