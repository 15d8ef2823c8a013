// Number formatting and reading: FloatToStrF in every form, FormatFloat's format strings (sections, thousands,
// exponents, quoted literals), the currency twins CurrToStrF and FormatCurr, StrToFloat, and another locale table.
#include "platform/rtl/Currency.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/FormatNumbers.h"
#include "platform/rtl/SysUtils.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace rtl;

namespace {

// The meaning of digits depends on the format: for ffGeneral and ffExponent it is the least number
// of exponent digits (3 turns E20 into E020), for the other formats the number of decimals.
struct FloatCase {
    double value;
    TFloatFormat format;
    int precision, digits;
    const char* text;
};

} // namespace

// The precision limits the significant digits and is applied before the decimals. With precision 3
// and 4 decimals, 1.23456 first becomes 1.23 and is then padded to 1.2300. That first step also
// settles 1.005: the nearest double lies slightly below it, but 15 digits bring it back to 1.005,
// so two decimals give 1.01 instead of 1.00. A value that rounds to zero loses its minus, and in
// ffCurrency its parentheses too.
TEST(FloatToStrF, WritesEveryFormatAsTheFrameworkDoes) {
    const double inf = std::numeric_limits<double>::infinity();
    FloatCase cases[] = {
        // general: shortest form, scientific beyond the precision or below 0.0001
        {0, ffGeneral, 15, 0, "0"},
        {-0.0, ffGeneral, 15, 0, "0"},
        {2.5, ffGeneral, 15, 0, "2.5"},
        {-1.25, ffGeneral, 15, 0, "-1.25"},
        {0.1, ffGeneral, 15, 0, "0.1"},
        {1.0 / 3, ffGeneral, 15, 0, "0.333333333333333"},
        {2.0 / 3, ffGeneral, 4, 0, "0.6667"},
        {0.0001, ffGeneral, 15, 0, "0.0001"},
        {0.00001, ffGeneral, 15, 0, "1E-5"},
        {123456789012345.0, ffGeneral, 15, 0, "123456789012345"},
        {1e15, ffGeneral, 15, 0, "1E15"},
        {-1.5e20, ffGeneral, 15, 0, "-1.5E20"},
        {1.5e20, ffGeneral, 15, 3, "1.5E020"},
        {99999.5, ffGeneral, 5, 0, "1E5"}, // the carry lengthens the whole part past the precision
        // exponent: fixed mantissa length, sign always, least exponent digits
        {1234.5, ffExponent, 4, 2, "1.235E+03"},
        {-0.00012, ffExponent, 3, 0, "-1.20E-4"},
        {0, ffExponent, 3, 3, "0.00E+000"},
        {7, ffExponent, 1, 1, "7E+0"},
        // fixed and number: rounded to the precision first, then to the decimals, half away from zero
        {3.14159, ffFixed, 15, 2, "3.14"},
        {2.5, ffFixed, 15, 0, "3"},
        {-2.5, ffFixed, 15, 0, "-3"},
        {1.005, ffFixed, 15, 2, "1.01"},
        {-0.001, ffFixed, 15, 2, "0.00"},
        {1.23456, ffFixed, 3, 4, "1.2300"},
        {1234567.891, ffNumber, 15, 2, "1,234,567.89"},
        {-999.999, ffNumber, 15, 2, "-1,000.00"},
        {123.0, ffNumber, 15, 0, "123"},
        {1e15, ffFixed, 15, 2, "1E15"}, // longer than the precision: general
        // currency with the en-US table: "$1" and "($1)"
        {1234.5, ffCurrency, 15, 2, "$1,234.50"},
        {-1234.5, ffCurrency, 15, 2, "($1,234.50)"},
        {-0.001, ffCurrency, 15, 2, "$0.00"},
        {0.5, ffCurrency, 15, 0, "$1"},
        // values that are no number
        {std::nan(""), ffFixed, 15, 2, "NAN"},
        {inf, ffGeneral, 15, 0, "INF"},
        {-inf, ffNumber, 15, 2, "-INF"},
    };
    // EXPECT_EQ carries on after a mismatch, so one run reports each failing row; the streamed
    // fields tell which row it was.
    for (const auto& c : cases)
        EXPECT_EQ(FloatToStrF(c.value, c.format, c.precision, c.digits), c.text)
            << c.value << " format " << c.format << " " << c.precision << "," << c.digits;
    EXPECT_EQ(FloatToStr(1e-7), "1E-7");
    // The double has 17 significant digits; cut to 15 it is 0.300000000000000, and the trailing
    // zeros are dropped. The text therefore need not read back as the identical double.
    EXPECT_EQ(FloatToStr(0.30000000000000004), "0.3");
}

// NegCurrFormat selects where the minus or the parentheses, the symbol and the blank go;
// CurrencyFormat does the same for amounts that are not negative. The two numbers are independent
// of each other.
TEST(FloatToStrF, PlacesTheCurrencySymbolAsTheTableSays) {
    struct Case {
        int negFormat;
        const char* text;
    } cases[] = {
        {0, "(€1.50)"},  {1, "-€1.50"},   {2, "€-1.50"},    {3, "€1.50-"},    {4, "(1.50€)"},  {5, "-1.50€"},
        {6, "1.50-€"},   {7, "1.50€-"},   {8, "-1.50 €"},   {9, "-€ 1.50"},   {10, "1.50 €-"}, {11, "€ 1.50-"},
        {12, "€ -1.50"}, {13, "1.50- €"}, {14, "(€ 1.50)"}, {15, "(1.50 €)"},
    };
    TFormatSettings fs;
    // A symbol other than the default "$" shows that the table passed in is used. In UTF-8 it
    // takes several bytes, so it has to be handled as a string and not as one character.
    fs.CurrencyString = "€";
    for (const auto& c : cases) {
        fs.NegCurrFormat = c.negFormat;
        EXPECT_EQ(FloatToStrF(-1.5, ffCurrency, 15, 2, fs), c.text) << c.negFormat;
    }
    // The position in the array is the CurrencyFormat value, so the order of the texts matters.
    // NegCurrFormat is still 15 from the loop above, yet no parentheses appear here, because a
    // positive amount does not look at it.
    const char* positive[] = {"€1.50", "1.50€", "€ 1.50", "1.50 €"};
    for (int f = 0; f < 4; ++f) {
        fs.CurrencyFormat = f;
        EXPECT_EQ(FloatToStrF(1.5, ffCurrency, 15, 2, fs), positive[f]) << f;
    }
}

// The value is rounded to the decimals of its section, and its digits are then dealt out to the
// placeholders from the point outwards. In "000-00" the number 12345 puts 45 behind the dash and
// 123 before it. Whole digits beyond the placeholders are kept, as "0" with 1234567 shows, while
// "#" writes nothing for a zero that is not needed.
TEST(FormatFloat, LaysOutEveryKindOfFormatString) {
    // Sections are picked twice: first by sign, then again if the rounded result is zero. With
    // "0;-0;\"nil\"" the value 0.4 starts in the positive section, rounds to 0 there and ends up
    // as "nil". In exponent formats the placeholders before the point fix the mantissa's whole
    // digits, so "00.0E+0" writes 12345 as 12.3E+3.
    struct Case {
        const char* format;
        double value;
        const char* text;
    } cases[] = {
        // digits and decimals
        {"0", 0, "0"},
        {"0", 2.5, "3"},
        {"0", -2.5, "-3"},
        {"0.00", 2.0 / 3.0, "0.67"},
        {"0.00", -0.001, "0.00"},
        {"00000", 42, "00042"},
        {"#", 0, ""},
        {"#.##", 0.5, ".5"},
        {"#.##", 1, "1"},
        {"0.###", 1.5, "1.5"},
        {"0.0#", 1.234, "1.23"},
        {"0.0#", 1.2, "1.2"},
        {"0.##", 1.005, "1.01"},
        {".00", 12.5, "12.50"},
        {"0", 1234567, "1234567"},
        // thousands: "," anywhere before the point groups the whole part
        {"#,##0.0", 12345.67, "12,345.7"},
        {"#,##0", -1234567, "-1,234,567"},
        {"#,##0", 999, "999"},
        {"0,", 1234, "1,234"},
        {"#,##0.00", 0, "0.00"},
        // exponents
        {"0.00E+00", 12345, "1.23E+04"},
        {"0.00E+00", 0.00012345, "1.23E-04"},
        {"0.00E-00", 12345, "1.23E04"},
        {"0.00e+0", 0, "0.00e+0"},
        {"0.###E-0", 1.5e-7, "1.5E-7"},
        {"00.0E+0", 12345, "12.3E+3"},
        {"0E+0000", 5, "5E+0000"},
        // literals: quoted in either quote, or plain characters kept in place
        {"\"$\"#,##0.00", 1234.5, "$1,234.50"},
        {"'Total: '0", 7, "Total: 7"},
        {"0 \"units\"", -3, "-3 units"},
        {"000-00", 12345, "123-45"},
        {"0\"#0;\"", 5, "5#0;"}, // placeholders and separators inside quotes are text
        {"0%", 0.256, "0%"},     // no percent scaling: "%" is text
        {"\"unclosed", 1, "unclosed"},
        // sections: positive;negative;zero
        {"0.00;(0.00)", -1.5, "(1.50)"},
        {"0.00;(0.00)", 1.5, "1.50"},
        {"0.00;;\"zero\"", -1.5, "-1.50"}, // empty negative section: the first, with a minus
        {"0.00;(0.00);\"zero\"", 0, "zero"},
        {"0.00;(0.00);\"zero\"", -0.001, "zero"}, // rounds to zero in its section
        {"0;-0;\"nil\"", 0.4, "nil"},
        {"0.00;(0.00)", 0, "0.00"},
        {"0;0;", 0, "0"}, // empty zero section: the first
        {"#,##0.00;(#,##0.00);-", -1234.5, "(1,234.50)"},
        // the empty format and values it cannot lay out
        {"", 2.5, "2.5"},
        {"", 1e20, "1E20"},
        {"0.00", 1e20, "1E20"},
        {"0.00", std::nan(""), "NAN"},
        {"0.00", -std::numeric_limits<double>::infinity(), "-INF"},
    };
    for (const auto& c : cases) EXPECT_EQ(FormatFloat(c.format, c.value), c.text) << c.format << " with " << c.value;
}

// In the format string "," still means grouping and "." the decimal point, whatever the table
// holds; only the characters written come from the table.
TEST(FormatFloat, UsesTheSeparatorsOfTheGivenTable) {
    TFormatSettings fs;
    fs.DecimalSeparator = ',';
    fs.ThousandSeparator = '.';
    EXPECT_EQ(FormatFloat("#,##0.00", 1234567.891, fs), "1.234.567,89");
    EXPECT_EQ(FloatToStrF(1234.5, ffNumber, 15, 1, fs), "1.234,5");
    EXPECT_EQ(FloatToStr(2.5, fs), "2,5");
    // Raw amounts count ten-thousandths, so 12345 is 1.2345 and two decimals leave 1,23.
    EXPECT_EQ(CurrToStrF(Currency::FromRaw(12345), ffFixed, 2, fs), "1,23");
}

// The limits have 19 significant digits, more than a double can hold, so the text has to come from
// the integer itself. INT64_MIN has no positive counterpart in int64_t, so its digits cannot be
// had by simply negating the raw value; the expected 5808 at the end covers that case.
TEST(CurrToStrF, IsExactToTheLastDecimalAtTheLimits) {
    // Raw -150 is -0.0150, an exact tie at two decimals, and goes to -0.02; raw -49 is -0.0049 and
    // becomes 0.00 without a minus. ffExponent writes the mantissa with 19 digits, enough for the
    // whole int64_t range.
    struct Case {
        int64_t raw;
        TFloatFormat format;
        int digits;
        const char* text;
    } cases[] = {
        {INT64_MAX, ffGeneral, 0, "922337203685477.5807"},
        {INT64_MIN, ffGeneral, 0, "-922337203685477.5808"},
        {INT64_MAX, ffNumber, 4, "922,337,203,685,477.5807"},
        {INT64_MAX, ffCurrency, 2, "$922,337,203,685,477.58"},
        {INT64_MIN, ffCurrency, 2, "($922,337,203,685,477.58)"},
        {INT64_MIN, ffFixed, 0, "-922337203685478"},
        {125, ffFixed, 2, "0.01"}, // 0.0125: half away from zero
        {-150, ffFixed, 2, "-0.02"},
        {-49, ffFixed, 2, "0.00"},
        {10000, ffFixed, 6, "1.000000"},
        {0, ffGeneral, 0, "0"},
        {5, ffGeneral, 0, "0.0005"},
        {12345000, ffExponent, 0, "1.234500000000000000E+3"},
    };
    for (const auto& c : cases) EXPECT_EQ(CurrToStrF(Currency::FromRaw(c.raw), c.format, c.digits), c.text) << c.raw;
}

TEST(FormatCurr, FormatsAmountsWithoutTheDoubleRounding) {
    EXPECT_EQ(FormatCurr("#,##0.0000", Currency::MinValue()), "-922,337,203,685,477.5808");
    EXPECT_EQ(FormatCurr("0.00", Currency::FromRaw(10050)), "1.01"); // 1.005 as an amount is exact
    // -0.0010 enters the negative section, rounds to 0.00 there and so takes the zero section.
    EXPECT_EQ(FormatCurr("0.00;(0.00);\"none\"", Currency::FromRaw(-10)), "none");
    // An empty format gives the general form, so the four stored decimals shrink to 2.5.
    EXPECT_EQ(FormatCurr("", Currency::FromRaw(25000)), "2.5");
}

// Blanks around the number are ignored, and digits may be missing on one side of the point but not
// on both. A value too small for a double reads as 0, whereas one too large is refused.
TEST(StrToFloat, ReadsTheFormsTheFrameworkAccepts) {
    struct Case {
        const char* text;
        double value;
    } cases[] = {
        {"0", 0},  {" 1.5 ", 1.5}, {"-2", -2},        {"+3.25", 3.25}, {".5", 0.5},   {"-.5", -0.5},
        {"5.", 5}, {"1e3", 1000},  {"1.5E-2", 0.015}, {"2E+2", 200},   {"1e-400", 0}, {"007", 7},
    };
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(StrToFloat(c.text), c.value) << c.text;
    // Thousands separators are refused, and so are "inf" and "NAN". Output of ffNumber with
    // grouping, or of a value that is no number, can therefore not be read back.
    for (const char* bad : {"", " ", "1,5", "1,000", "abc", "1.2.3", "e5", "1e", "1e+", "--1", "+-1", "inf", "NAN",
                            "0x10", "1 2", "1e400", ".", "-", "1-"}) {
        // Only the returned flag counts for refused text; v is not looked at.
        double v;
        EXPECT_FALSE(TryStrToFloat(bad, v)) << bad;
    }
    // StrToFloat throws where TryStrToFloat returns false. FAIL is reached only if nothing was
    // thrown, and the message must quote the text as it was given.
    try {
        StrToFloat("12x");
        FAIL();
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message, "'12x' is not a valid floating point value");
    }
    TFormatSettings comma;
    comma.DecimalSeparator = ',';
    EXPECT_DOUBLE_EQ(StrToFloat("1,5", comma), 1.5);
    double v;
    // The table's separator replaces the point and is not accepted beside it.
    EXPECT_FALSE(TryStrToFloat("1.5", v, comma));
}

TEST(StrToFloat, ReadsBackWhatFloatToStrWrites) {
    // FloatToStr keeps 15 digits, so 1.0 / 3 comes back about 3e-16 off. The tolerance is
    // relative, because the values run from 1e-7 to 1e20 and no fixed one would suit both ends.
    for (double v : {0.1, -2.5, 1e20, 1e-7, 123456789012345.0, 1.0 / 3})
        EXPECT_NEAR(StrToFloat(FloatToStr(v)), v, std::fabs(v) * 1e-14) << v;
}
