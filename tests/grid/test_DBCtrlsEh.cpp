// The number edit's text and value rules: limits and rounding, the key filter, typed texts as values, thousands
// grouping while typing and where the caret goes, stepping, and the edit format derived from a display format;
// in the program's locale and in locales whose separators differ; and the check box edit's value lists.
#include "grid/DBCtrlsEh.h"

#include "platform/rtl/SysUtils.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

// Sets the two separators only. Every other field, such as CurrencyDecimals, keeps the value a
// default-constructed TFormatSettings has.
rtl::TFormatSettings NumberRules_Locale(char decimal, char thousands) {
    rtl::TFormatSettings s;
    s.DecimalSeparator = decimal;
    s.ThousandSeparator = thousands;
    return s;
}

// The ties used here, such as 0.125 and 0.375, are exact in binary, so they really lie halfway:
// 0.125 goes down to 0.12 and 0.375 up to 0.38, each to the even last digit.
TEST(NumberEditCheckValue, AppliesLimitsThenRoundsHalfToEven) {
    struct Case {
        double min, max;
        unsigned places;
        double in, out;
    };
    // A limit of 0 is read together with the other one. With 0 and 100 it is a real bound, so -5
    // becomes 0; with 5 and 0 it lies below the minimum and means no maximum, so 1000 passes.
    const Case cases[] = {
        {0, 0, 2, 0.125, 0.12}, {0, 0, 2, 0.375, 0.38},  {0, 0, 2, -0.125, -0.12}, {0, 0, 2, 1.234, 1.23},
        {0, 0, 0, 2.5, 2},      {0, 0, 0, 3.5, 4},       {0, 0, 0, -2.5, -2},      {0, 0, 38, 0.123456, 0.123456},
        {0, 100, 2, 150, 100},  {0, 100, 2, -5, 0},      {0, 100, 2, 42.5, 42.5}, // within
        {5, 0, 2, 3, 5},        {5, 0, 2, 1000, 1000},                            // only the minimum
        {0, -5, 2, 0, -5},      {0, -5, 2, -10, -10},                             // only the maximum
        {5, 3, 2, 1, 1},        {5, 3, 2, 10, 10},                                // crossed, neither 0: no limits
        {7, 7, 2, 3, 3},        {-10, -2, 1, -1.25, -2},                          // equal: none; negative range
    };
    for (const Case& c : cases) {
        TDBNumberEditRulesEh rules;
        rules.MinValue = c.min;
        rules.MaxValue = c.max;
        rules.DecimalPlaces = c.places;
        // Compares within a few units in the last place, because decimal rounding may leave a tiny
        // binary difference.
        EXPECT_DOUBLE_EQ(rules.CheckValue(c.in), c.out)
            << "min " << c.min << " max " << c.max << " places " << c.places << " in " << c.in;
    }
}

TEST(NumberEditCheckValue, HugeValuesAreKeptNotOverflowed) {
    TDBNumberEditRulesEh rules;
    // Scaling 1e300 by 10^37 would pass the largest double, about 1.8e308, and give infinity; the
    // value has to come back unchanged, hence the exact comparison.
    rules.DecimalPlaces = 37;
    EXPECT_EQ(rules.CheckValue(1e300), 1e300);
    EXPECT_EQ(rules.CheckValue(-1e300), -1e300);
    rules.DecimalPlaces = 2;
    // Neighbouring doubles near 1e20 are 16384 apart, so there is no fraction to round, and 1e20
    // times 100 would not fit a 64-bit integer.
    EXPECT_EQ(rules.CheckValue(1e20), 1e20);
    EXPECT_EQ(rules.CheckValue(std::numeric_limits<double>::max()), std::numeric_limits<double>::max());
}

// The result keeps the locale's own decimal separator. Blanks around the text and thousands
// separators go, then a point or comma that is left becomes the decimal separator: "1'234,5" loses
// its apostrophe and ends as "1234.5".
TEST(NumberEditText, TextToValTextAcceptsBothPointsUnlessTheLocaleUsesThem) {
    struct Case {
        char decimal, thousands;
        const char* in;
        const char* out;
    };
    const Case cases[] = {
        {'.', ',', " 1,234.5 ", "1234.5"}, {'.', ',', "-12", "-12"},        {'.', ',', "", ""},
        {',', '.', "1.234,5", "1234,5"},   {',', '.', "1.5", "15"}, // the point groups thousands there
        {',', ' ', "1.5", "1,5"},          {',', ' ', "1 234.5", "1234,5"}, {'.', '\'', "1'234,5", "1234.5"},
    };
    for (const Case& c : cases) {
        rtl::TFormatSettings s = NumberRules_Locale(c.decimal, c.thousands);
        TDBNumberEditRulesEh rules(s);
        EXPECT_EQ(rules.TextToValText(c.in), c.out) << c.in;
    }
}

// Old separators are dropped before new ones are set, so "1,2345" becomes "12345" and then
// "12,345". The sign and whatever follows the whole digits stay outside the grouping. The format
// decides only whether to group: "-1234.5" isn't padded to two decimals, which would disturb
// someone still typing.
TEST(NumberEditText, ReformatGroupsTheWholeDigitsWhenTheEditFormatDoes) {
    struct Case {
        const char* format;
        const char* in;
        const char* out;
    };
    const Case cases[] = {
        {"#,##0.00", "1234567", "1,234,567"},
        {"#,##0.00", "-1234.5", "-1,234.5"},
        {"#,##0.00", "+1234", "+1,234"},
        {"#,##0.00", "123", "123"},
        {"#,##0.00", "1,2345", "12,345"},
        {"#,##0.00", "1234E5", "1,234E5"},
        {"#,##0.00", "", ""},
        {"#,##0.00", "-", "-"},
        {"#,##0.00", "-123456", "-123,456"},
        {"0.00", "1,234", "1234"},
        {"", "1234567", "1234567"},
        {"#,##0.00", "0.125", "0.125"},
    };
    for (const Case& c : cases) {
        TDBNumberEditRulesEh rules;
        rules.EditFormat = c.format;
        EXPECT_EQ(rules.ReformatEditText(c.in), c.out) << c.format << " / " << c.in;
    }
    rtl::TFormatSettings german = NumberRules_Locale(',', '.');
    TDBNumberEditRulesEh rules(german);
    // In a format the comma and point are symbols rather than characters to print, so the same
    // format gives points between the groups and a decimal comma here.
    rules.EditFormat = "#,##0.00";
    EXPECT_EQ(rules.ReformatEditText("1234567,5"), "1.234.567,5");
}

TEST(NumberEditText, CaretKeepsItsDistanceFromTheEnd) {
    // Typing the seventh digit at the end of "123,456" gives "1,234,567" with the caret still at the end.
    TDBNumberEditRulesEh rules;
    rules.EditFormat = "#,##0";
    // The text as it stands right after the keystroke, with the comma still where it belonged for
    // six digits.
    std::string typed = "123,4567";
    std::string shown = rules.ReformatEditText(typed);
    EXPECT_EQ(shown, "1,234,567");
    EXPECT_EQ(TDBNumberEditRulesEh::CaretAfterReformat(typed, 8, shown), 9);
    // The caret stood 3 characters before the end of "1234"; 5 - 3 puts it at 2, still behind the
    // 1.
    EXPECT_EQ(TDBNumberEditRulesEh::CaretAfterReformat("1234", 1, "1,234"), 2);
    // Four characters from the end of a text that is now three long would be -1, so the caret
    // stops at 0.
    EXPECT_EQ(TDBNumberEditRulesEh::CaretAfterReformat("1,234", 1, "234"), 0);
}

// What is judged is the text the key would produce once it has replaced the selection, not the key
// alone. So '4' behind "1.23" is refused for its third decimal, while '9' in front gives "91.23"
// and passes.
TEST(NumberEditKeyFilter, AcceptsOnlyTextsThatStayNumbersWithinDecimalsAndSign) {
    struct Case {
        const char* text;
        int selStart, selLength;
        char key;
        double min, max;
        unsigned places;
        bool accepted;
    };
    // With no decimals allowed the separator itself still passes, since "1." has no decimal digit
    // yet; the digit after it is refused. Limits of 0 and 0 mean none, which is why "-5" passes
    // there but not within 0 to 100.
    const Case cases[] = {
        {"1.2", 3, 0, '3', 0, 0, 2, true},   {"1.23", 4, 0, '4', 0, 0, 2, false}, // a third decimal
        {"1.234", 0, 5, '5', 0, 0, 2, true},                                      // typed over the selection
        {"1.23", 0, 0, '9', 0, 0, 2, true},                                       // a whole digit in front
        {"1", 1, 0, '.', 0, 0, 0, true},     {"1.", 2, 0, '5', 0, 0, 0, false},
        {"1", 1, 0, 'a', 0, 0, 2, false},    {"12", 1, 0, '-', 0, 0, 2, false}, // "1-2"
        {"1", 1, 0, 'E', 0, 0, 2, false},                                       // "1E" is no number yet
        {"1E", 2, 0, '5', 0, 0, 2, true},    {"", 0, 0, '-', 0, 100, 2, true},  // a lone minus is 0
        {"-", 1, 0, '5', 0, 100, 2, false},                                     // but no negative number within 0..100
        {"-", 1, 0, '5', 0, 0, 2, true},     {"-", 1, 0, '5', -10, 100, 2, true},
        {"", 0, 0, '+', 0, 100, 2, true},    {"1,234", 5, 0, '5', 0, 0, 2, true}, // grouped text
        {"5", 9, 4, '6', 0, 0, 2, true}, // a selection past the end is cut to the text
    };
    for (const Case& c : cases) {
        TDBNumberEditRulesEh rules;
        rules.MinValue = c.min;
        rules.MaxValue = c.max;
        rules.DecimalPlaces = c.places;
        EXPECT_EQ(rules.IsValidChar(c.text, c.selStart, c.selLength, c.key), c.accepted)
            << "'" << c.text << "' + '" << c.key << "' at " << c.selStart;
    }
}

TEST(NumberEditKeyFilter, UsesTheLocaleDecimalSeparator) {
    rtl::TFormatSettings german = NumberRules_Locale(',', '.');
    TDBNumberEditRulesEh rules(german);
    EXPECT_TRUE(rules.IsValidChar("1", 1, 0, ','));
    EXPECT_TRUE(rules.IsValidChar("1,2", 3, 0, '5'));
    // DecimalPlaces is left at its default here, which admits two decimals: "1,25" is full and
    // "1,255" is refused.
    EXPECT_FALSE(rules.IsValidChar("1,25", 4, 0, '5'));
}

TEST(NumberEditValue, TypedTextsBecomeValuesWithinTheLimits) {
    TDBNumberEditRulesEh rules;
    rules.MinValue = 0;
    rules.MaxValue = 100;
    EXPECT_EQ(rules.ValueFromText("150"), 100.0); // the text stays, the value is clamped
    EXPECT_EQ(rules.ValueFromText(" 42.126 "), 42.13);
    // An empty text is no value rather than 0, so the limits do not turn it into a number.
    EXPECT_EQ(rules.ValueFromText(""), std::nullopt);
    // A lone sign passes the key filter as the start of a number, so it must convert without an
    // exception.
    EXPECT_EQ(rules.ValueFromText("-"), 0.0);
    EXPECT_EQ(rules.ValueFromText("+"), 0.0);
    EXPECT_THROW(rules.ValueFromText("abc"), rtl::EConvertError);
}

TEST(NumberEditValue, SteppingStartsFromTheIncrementAndKeepsTheLimits) {
    TDBNumberEditRulesEh rules;
    EXPECT_EQ(rules.SteppedValue(std::nullopt, true), 1.0);
    // Without a value to start from, the result is the increment itself in both directions, not
    // minus one for a step down.
    EXPECT_EQ(rules.SteppedValue(std::nullopt, false), 1.0);
    EXPECT_EQ(rules.SteppedValue(5.0, false), 4.0);
    rules.Increment = 0.25;
    rules.MaxValue = 10;
    rules.MinValue = 1;
    // 9.9 + 0.25 is 10.15, cut to the maximum; below, 1.1 - 0.25 is 0.85, raised to the minimum.
    EXPECT_EQ(rules.SteppedValue(9.9, true), 10.0);
    EXPECT_EQ(rules.SteppedValue(1.1, false), 1.0);
    rules.Increment = 0;
    EXPECT_EQ(rules.SteppedValue(5.0, true), 5.0);
    // With no increment an empty value stays empty instead of becoming 0.
    EXPECT_EQ(rules.SteppedValue(std::nullopt, true), std::nullopt);
}

TEST(NumberEditFormats, EditFormatKeepsOnlyTheDigitLayoutOfTheFirstSection) {
    struct Case {
        const char* display;
        const char* edit;
    };
    // Quoted text is skipped whole, so the 0 inside "No. 0" is not taken for a digit place, and an
    // unclosed quote swallows the rest. An exponent goes together with its zeros; otherwise
    // "#.###e-0000" would gain four decimals.
    const Case cases[] = {
        {"#,##0.00", "#,##0.00"},
        {"$#,##0.00;($#,##0.00)", "#,##0.00"},
        {"0.00 'kg'", "0.00"},
        {"\"No. 0\"0", "0"},
        {"0.00E+00", "0.00"},
        {"#.###e-0000", "#.###"},
        {"0%", "0"},
        {"'unclosed 0", ""},
        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TDBNumberEditRulesEh::DisplayFormatToEditFormat(c.display), c.edit) << c.display;

    TDBNumberEditRulesEh rules;
    // The currency format is built only when no display format is given; its zeros follow
    // CurrencyDecimals, as the three-decimal case below shows.
    EXPECT_EQ(rules.EditFormatFor("", true), ",#.00");
    EXPECT_EQ(rules.EditFormatFor("", false), "");
    EXPECT_EQ(rules.EditFormatFor("0.0", true), "0.0");
    rtl::TFormatSettings three;
    three.CurrencyDecimals = 3;
    EXPECT_EQ(TDBNumberEditRulesEh(three).EditFormatFor("", true), ",#.000");
}

TEST(NumberEditFormats, DisplayAndEditTextsOfAValue) {
    TDBNumberEditRulesEh rules;
    EXPECT_EQ(rules.FormatDisplayText(1234.5, "#,##0.00", false), "1,234.50");
    EXPECT_EQ(rules.FormatDisplayText(1234.5, "", true), "$1,234.50");
    EXPECT_EQ(rules.FormatDisplayText(1234.5, "", false), "1234.5");

    // The edit format leaves out the currency sign that the display text carries, so the edit text
    // can be read back as the same value.
    rules.EditFormat = rules.EditFormatFor("", true);
    std::string edit = rules.FormatEditText(1234.5);
    EXPECT_EQ(edit, "1,234.50");
    EXPECT_EQ(rules.ValueFromText(edit), 1234.5);

    rtl::TFormatSettings german = NumberRules_Locale(',', '.');
    TDBNumberEditRulesEh de(german);
    de.EditFormat = "#,##0.00";
    EXPECT_EQ(de.FormatEditText(-1234567.891), "-1.234.567,89");
    // The format has already rounded the third decimal away, so reading the text back gives
    // -1234567.89 and not the value first formatted.
    EXPECT_EQ(de.ValueFromText("-1.234.567,89"), -1234567.89);
}

} // namespace

namespace {

TEST(CheckBoxEditValues, FieldTextsMapToStatesThroughTheValueLists) {
    struct Case {
        const char* text;
        vcl::TCheckBoxState state;
    };
    // Entries match whole, without regard to case or the blanks around them: "yes" finds " Yes ",
    // but "Ye" finds nothing. An empty text stays grayed although the second list ends in a
    // semicolon.
    const Case cases[] = {
        {"Y", vcl::cbChecked},    {"yes", vcl::cbChecked}, {"1", vcl::cbChecked},
        {"n", vcl::cbUnchecked},  {"0", vcl::cbUnchecked}, {"No", vcl::cbUnchecked},
        {"maybe", vcl::cbGrayed}, {"", vcl::cbGrayed},     {"Ye", vcl::cbGrayed},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TDBCheckBoxRulesEh::StateOfText(c.text, "Y; Yes ;1", "N;No;0;"), c.state) << c.text;
    // A text in both lists counts as checked.
    EXPECT_EQ(TDBCheckBoxRulesEh::StateOfText("x", "x", "x"), vcl::cbChecked);
    EXPECT_EQ(TDBCheckBoxRulesEh::StateOfText("True", "True", "False"), vcl::cbChecked);
}

// The posted text is trimmed, so " Y " is written as "Y", which the same list reads back as
// checked.
TEST(CheckBoxEditValues, ABoxPostsTheFirstEntryOfItsList) {
    EXPECT_EQ(TDBCheckBoxRulesEh::PostText(vcl::cbChecked, " Y ;Yes;1", "N;No;0"), "Y");
    EXPECT_EQ(TDBCheckBoxRulesEh::PostText(vcl::cbUnchecked, "Y;Yes;1", "N;No;0"), "N");
    EXPECT_EQ(TDBCheckBoxRulesEh::PostText(vcl::cbChecked, "", "N"), "");
    // The first entry counts even when it is empty; the search does not move on to "b".
    EXPECT_EQ(TDBCheckBoxRulesEh::FirstValue(";b"), "");
    // An empty list has no entries, so not even an empty text matches it, whereas two semicolons
    // in a row do enclose an empty entry.
    EXPECT_FALSE(TDBCheckBoxRulesEh::ValueMatch("", ""));
    EXPECT_TRUE(TDBCheckBoxRulesEh::ValueMatch("a;;b", ""));
}

} // namespace
