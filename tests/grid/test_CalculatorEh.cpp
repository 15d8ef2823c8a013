// The calculator's key engine: key sequences as the user types or clicks them (arithmetic, percent, square root,
// 1/x, the error lock, digit limits, backspace, decimal separators of another locale), the clipboard keys, and the
// keys the buttons' tags send. The calculator's form is tested with the number edit (test_DBCtrlsEhNumberEdit.cpp).
#include "grid/CalculatorEh.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Each test builds its own engine, sends characters one by one through ProcessKey and then checks
// what the engine reports: display text, caption, status, value or pending operation. Control keys
// travel in the same strings as ordinary ones: \r is Enter, \b Backspace, \x1b Escape, \x03 copy
// and \x16 paste. Engine state builds up from key to key, so the later checks in a test depend on
// the keys sent before them.
void Calc_Type(TCalculatorEngineEh& calc, std::string_view keys) {
    for (char k : keys) calc.ProcessKey(k);
}

// The three expected values describe the engine after the last key only. The keys end at the first
// zero character, so key 0 cannot be part of a sequence.
struct CalcKeysCase {
    const char* keys;
    const char* display;
    const char* equal;
    TCalcStateEh status;
};

TEST(CalculatorEngine, KeySequencesShowTheExpectedDisplay) {
    // Percent after + or - is taken of the first number: 200+10% adds 20 and gives 220. After * or
    // / it is a plain hundredth: 50/10% is 50 / 0.1 = 500. Typing stops at 15 characters, where
    // the decimal point counts (1.2345678901234) but a minus sign does not (-123456789012345).
    // Backspace never leaves a lone minus: 1I\b shows 0.
    const CalcKeysCase cases[] = {
        {"", "0", "Ok", csFirstEh},
        {"2+3", "3", "=", csValidEh},
        {"2+3\r", "5", "Ok", csFirstEh},
        {"2+3+4\r", "9", "Ok", csFirstEh},
        {"10-4=", "6", "Ok", csFirstEh},
        {"2*3==", "6", "Ok", csFirstEh},
        {"9/", "9", "Ok", csFirstEh}, // no second number yet
        {"7/2=", "3.5", "Ok", csFirstEh},
        {"200+10%", "220", "Ok", csFirstEh},
        {"200-10%", "180", "Ok", csFirstEh},
        {"50*10%", "5", "Ok", csFirstEh},
        {"50/10%", "500", "Ok", csFirstEh},
        {"4R", "0.25", "Ok", csFirstEh},
        {"9S", "3", "Ok", csFirstEh},
        {"9s", "3", "Ok", csFirstEh}, // letters count in either case
        {"4IS", "Error", "Ok", csErrorEh},
        {"0R", "Error", "Ok", csErrorEh},
        {"1/0=", "Error", "Ok", csErrorEh},
        {"1/0=5+", "Error", "Ok", csErrorEh},   // locked
        {"1/0=\x1b", "Error", "Ok", csErrorEh}, // Escape too
        {"1/0=C", "0", "Ok", csFirstEh},
        {"1/0=c7", "7", "Ok", csValidEh},
        {"12+3\x1b", "0", "Ok", csFirstEh},
        {"0007", "7", "Ok", csValidEh},
        {"5+\r3", "3", "Ok", csValidEh}, // a result, then a new number
        {"1..5", "1.5", "Ok", csValidEh},
        {"1,5", "1.5", "Ok", csValidEh},
        {".5+1\r", "1.5", "Ok", csFirstEh},
        {"12\b", "1", "Ok", csValidEh},
        {"1\b", "0", "Ok", csValidEh},
        {"1I\b", "0", "Ok", csValidEh},
        {"12\b\b\b", "0", "Ok", csValidEh},
        {"3I", "-3", "Ok", csValidEh},
        {"0I", "0", "Ok", csValidEh},
        {"12345678901234567", "123456789012345", "Ok", csValidEh},
        {"1.23456789012345678", "1.2345678901234", "Ok", csValidEh},
        {"1I23456789012345678", "-123456789012345", "Ok", csValidEh},
        // A result in scientific form takes no digit or decimal point, and Backspace drops its exponent whole.
        {"0.00001I", "-1E-5", "Ok", csValidEh},
        {"0.00001I5.", "-1E-5", "Ok", csValidEh},
        {"0.00001I\b", "-1", "Ok", csValidEh},
        {"0.00001I\b+3\r", "2", "Ok", csFirstEh},
        {"x#?", "0", "Ok", csFirstEh},
    };
    for (const CalcKeysCase& c : cases) {
        // A new engine for each row, because a row that ends in the error lock would make the next
        // row's keys ignored.
        TCalculatorEngineEh calc;
        Calc_Type(calc, c.keys);
        EXPECT_EQ(calc.DisplayText(), c.display) << "keys: " << c.keys;
        EXPECT_EQ(calc.EqualCaption(), c.equal) << "keys: " << c.keys;
        EXPECT_EQ(calc.Status(), c.status) << "keys: " << c.keys;
    }
}

TEST(CalculatorEngine, ErrorValueIsZeroAndOnlyClearUnlocks) {
    TCalculatorEngineEh calc;
    Calc_Type(calc, "1/0=");
    EXPECT_EQ(calc.DisplayValue(), 0);
    // Neither the wheel step nor any of the keys below may change the display while the error
    // stands.
    calc.StepDisplayValue(1);
    Calc_Type(calc, "\b.I9S");
    EXPECT_EQ(calc.DisplayText(), "Error");
    // The clear also drops the failed division, so 2+2 starts from nothing and gives 4.
    Calc_Type(calc, "C2+2=");
    EXPECT_EQ(calc.DisplayText(), "4");
}

TEST(CalculatorEngine, OverflowShowsErrorInsteadOfAnUnreadableDisplay) {
    TCalculatorEngineEh calc;
    calc.ProcessKey('1');
    calc.SetDisplayText("1E308");
    // Times ten this would be 1E309, beyond the largest double of about 1.8E308.
    Calc_Type(calc, "*10=");
    EXPECT_EQ(calc.DisplayText(), "Error");
    EXPECT_EQ(calc.Status(), csErrorEh);
    Calc_Type(calc, "+1=");
    EXPECT_EQ(calc.DisplayText(), "Error");
}

TEST(CalculatorEngine, WheelStepsTheDisplayValue) {
    TCalculatorEngineEh calc;
    Calc_Type(calc, "5");
    calc.StepDisplayValue(1);
    EXPECT_EQ(calc.DisplayText(), "6");
    // Steps may be fractional and negative: 6 - 1.5 = 4.5.
    calc.StepDisplayValue(-1.5);
    EXPECT_EQ(calc.DisplayText(), "4.5");
}

TEST(CalculatorEngine, CopyAndPasteGoThroughTheClipboardHooks) {
    TCalculatorEngineEh calc;
    Calc_Type(calc, "\x03\x16"); // without hooks nothing happens
    EXPECT_EQ(calc.DisplayText(), "0");

    std::vector<std::string> copied;
    std::optional<std::string> clip;
    calc.OnCopyText = [&](const std::string& t) { copied.push_back(t); };
    // The hook captures clip by reference, so each later assignment to clip decides what the next
    // paste gets.
    calc.OnPasteText = [&] { return clip; };

    Calc_Type(calc, "12.5\x03");
    ASSERT_EQ(copied.size(), 1u);
    EXPECT_EQ(copied[0], "12.5");

    clip = "  42 ";
    // 22 is \x16, the paste key, given as a number.
    calc.ProcessKey(22);
    EXPECT_EQ(calc.DisplayText(), "42");
    Calc_Type(calc, "+8\r");
    EXPECT_EQ(calc.DisplayText(), "50");

    // A clipboard text that is no number raises the conversion error and leaves the display as it was.
    for (const char* bad : {"abc", "", "1,2,3", "INF"}) {
        // The empty string is still a clipboard text and throws, unlike the reset clip below,
        // which means there is no text and is ignored.
        clip = bad;
        EXPECT_THROW(calc.ProcessKey(22), rtl::EConvertError) << bad;
        EXPECT_EQ(calc.DisplayText(), "50") << bad;
    }
    clip.reset();
    calc.ProcessKey(22);
    EXPECT_EQ(calc.DisplayText(), "50");
}

TEST(CalculatorEngine, UsesTheLocaleDecimalSeparator) {
    rtl::TFormatSettings comma;
    comma.DecimalSeparator = ',';
    comma.ThousandSeparator = '.';
    TCalculatorEngineEh calc(comma);
    // The point key enters the locale's separator, even though the point is the thousand separator
    // here.
    Calc_Type(calc, "1.5");
    EXPECT_EQ(calc.DisplayText(), "1,5");
    Calc_Type(calc, "+1,25\r");
    EXPECT_EQ(calc.DisplayText(), "2,75");
    EXPECT_DOUBLE_EQ(calc.DisplayValue(), 2.75);
    Calc_Type(calc, "4R");
    EXPECT_EQ(calc.DisplayText(), "0,25");
}

TEST(CalculatorEngine, PendingOperationIsHeldUntilCompleted) {
    TCalculatorEngineEh calc;
    Calc_Type(calc, "12*");
    EXPECT_EQ(calc.PendingOperator(), '*');
    EXPECT_EQ(calc.Operand(), 12);
    // With no second number yet, Enter has nothing to compute. Once 3 is typed it must first
    // complete 12*3, so it may not close until 36 is shown.
    EXPECT_TRUE(calc.EnterCanClose());
    calc.ProcessKey('3');
    EXPECT_FALSE(calc.EnterCanClose());
    calc.ProcessKey('\r');
    EXPECT_EQ(calc.DisplayText(), "36");
    EXPECT_TRUE(calc.EnterCanClose());
}

TEST(CalculatorButtons, ClickingThroughTagsComputes) {
    TCalculatorEngineEh calc;
    for (int tag : {13, 22, 14, 23}) calc.ProcessKey(CalculatorKeyOfTag(tag)); // 1 + 2 Ok
    EXPECT_EQ(calc.DisplayText(), "3");
    // Tags that belong to no button give key 0.
    EXPECT_EQ(CalculatorKeyOfTag(0), 0);
    EXPECT_EQ(CalculatorKeyOfTag(24), 0);
    EXPECT_EQ(CalculatorKeyOfTag(-1), 0);
}

} // namespace
