// The currency type: exact arithmetic at the limits of its range, rounding to four decimals, and its plain text
// conversions.
#include "platform/rtl/Currency.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/SysUtils.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <random>

using namespace rtl;

TEST(Currency, FromDoubleRoundsToFourDecimalsHalvesToEven) {
    struct Case {
        double value;
        int64_t raw;
    } cases[] = {
        {0, 0},         {1, 10000},
        {-1.5, -15000}, {0.00005, 0}, // 0.5 ten-thousandths: to even
        {0.00015, 2},   {0.000149, 1},
        {-0.00015, -2}, {12.3456, 123456},
        {0.1, 1000},    {922337203685477.0, 9223372036854770000},
    };
    for (const auto& c : cases) EXPECT_EQ(Currency::FromDouble(c.value).Raw, c.raw) << c.value;
}

TEST(Currency, FromDoubleRefusesWhatDoesNotFit) {
    // 1e15 would need a raw value of 1e19, and a 64-bit integer ends near 9.22e18.
    EXPECT_THROW(Currency::FromDouble(1e15), EOverflow);
    EXPECT_THROW(Currency::FromDouble(-1e15), EOverflow);
    EXPECT_THROW(Currency::FromDouble(std::numeric_limits<double>::infinity()), EOverflow);
    // Not a number is an invalid operation, not an overflow, so a caller that handles EOverflow
    // alone does not catch it.
    EXPECT_THROW(Currency::FromDouble(std::nan("")), EInvalidOp);
    try {
        Currency::FromDouble(1e300);
        FAIL();
    } catch (const EOverflow& e) {
        EXPECT_EQ(e.Message, "Floating point overflow");
    }
}

// What FromDouble must equal for every double: its 15 significant digits as "%.14e" writes them, read back as text
// (rounded to four decimals, halves to even), or the text reader's refusal as an overflow.
struct FifteenDigitReference {
    // When this is set, raw is left at 0 and means nothing.
    bool overflow = false;
    int64_t raw = 0;
};

// Not meant for NaN: its text is refused and would be reported here as an overflow, while
// FromDouble raises EInvalidOp.
FifteenDigitReference FromDouble_ThroughText(double value) {
    // The separator is fixed to the point, which is what snprintf writes in the default C locale,
    // so the reader does not depend on the default table.
    static const TFormatSettings point = [] {
        TFormatSettings settings;
        settings.DecimalSeparator = '.';
        return settings;
    }();
    char text[64];
    std::snprintf(text, sizeof text, "%.14e", value);
    Currency c;
    // The size is tested on the double itself. A value just below 1e15 passes that test but prints
    // as 1.00000000000000e+15, and then the reader refuses it.
    if (std::fabs(value) >= 1e15 || !TryStrToCurr(text, c, point)) return {true, 0};
    return {false, c.Raw};
}

void ExpectSameAsThroughText(double value) {
    FifteenDigitReference want = FromDouble_ThroughText(value);
    if (want.overflow) {
        // The failing value is printed in hexadecimal, which is exact, since neighbouring doubles
        // can look the same in decimal.
        EXPECT_THROW(Currency::FromDouble(value), EOverflow) << std::hexfloat << value;
    } else {
        EXPECT_EQ(Currency::FromDouble(value).Raw, want.raw) << std::hexfloat << value;
    }
}

TEST(Currency, FromDoubleAtTheEdgesOfItsRoundingAndRange) {
    const double twoTo53 = 9007199254740992.0, rawTwoTo53 = twoTo53 / 10000; // 900719925474.0992
    struct Case {
        double value;
        int64_t raw; // INT64_MIN + 1: EOverflow
    } constexpr kOverflow = {0, INT64_MIN + 1};
    // Two roundings follow each other, first to 15 significant digits, then to four decimals.
    // 123456789012.1875 becomes 123456789012.188 and so 1234567890121880. With 15 digits before
    // the point the first step already gives a whole number: 922337203685477.5 becomes
    // 922337203685478, which is out of range although the amount itself would fit, while
    // 922337203685476.9 becomes 922337203685477 and fits.
    const Case cases[] = {
        // halves at the fourth decimal, both signs, and a value a hair either side of one
        {0.00025, 2},
        {0.00035, 4},
        {-0.00025, -2},
        {-0.00035, -4},
        {2.50005, 25000},
        {2.50015, 25002},
        {0.000049999, 0},
        {0.00005000001, 1},
        {std::nextafter(5e-5, 0.0), 0},
        {0.5, 5000},
        {-0.5, -5000},
        {1e-300, 0},
        {-1e-300, 0},
        {std::numeric_limits<double>::denorm_min(), 0},
        // 16 significant digits: the 15-digit step cuts first (…012.0625 prints as …012.062, a half to even)
        {123456789012.0625, 1234567890120620},
        {123456789012.1875, 1234567890121880},
        {-123456789012.0625, -1234567890120620},
        // the neighbours of 2^53 ten-thousandths, and carries
        {rawTwoTo53, 9007199254740990}, // 15 digits: 900719925474.099
        {std::nextafter(rawTwoTo53, 0.0), 9007199254740990},
        {std::nextafter(rawTwoTo53, 1e15), 9007199254740990},
        {-rawTwoTo53, -9007199254740990},
        {4503599627370495.5 / 10000, 4503599627370500},
        {999999999.99995, 10000000000000},
        {99999999999999.95, 1000000000000000000}, // the 15-digit step carries into a new digit
        // the currency's limits: 15 digits of 922337203685477.5807 are already beyond it
        {922337203685477.0, 9223372036854770000},
        {-922337203685477.0, -9223372036854770000},
        {922337203685477.5, kOverflow.raw},
        {-922337203685477.5, kOverflow.raw},
        {922337203685476.9, 9223372036854770000},
        {std::nextafter(1e15, 0.0), kOverflow.raw},
        {twoTo53, kOverflow.raw},
        {std::nextafter(twoTo53, 0.0), kOverflow.raw},
        {-twoTo53, kOverflow.raw},
    };
    for (const auto& c : cases) {
        if (c.raw == kOverflow.raw) {
            EXPECT_THROW(Currency::FromDouble(c.value), EOverflow) << std::hexfloat << c.value;
        } else {
            EXPECT_EQ(Currency::FromDouble(c.value).Raw, c.raw) << std::hexfloat << c.value;
        }
        // The values written by hand also check the reference, so the random test below compares
        // with something tested.
        ExpectSameAsThroughText(c.value);
    }
}

// Every decade from 1e-6 to 1e15, both signs: random doubles, decimal-looking amounts (k / 10^d, where the halves
// and the 15-digit cut fall) and the doubles next to them all come out as the text route gives them.
TEST(Currency, FromDoubleEqualsItsFifteenDigitText) {
    // The fixed seed gives the same numbers on each run, so a failure can be repeated.
    std::mt19937_64 random(20261214);
    std::uniform_real_distribution<double> unit(1.0, 10.0);
    for (int decade = -6; decade <= 15; ++decade) {
        const double scale = std::pow(10.0, decade);
        for (int i = 0; i < 200; ++i) {
            // unit is at least 1 and below 10, so decade 15 covers 1e14 to 1e15. The currency's
            // limit, near 9.22e14, lies inside it, and both results and refusals are compared.
            double value = unit(random) * scale / 10;
            for (double v : {value, -value, std::nextafter(value, 0.0), std::nextafter(value, 1e300)})
                ExpectSameAsThroughText(v);
        }
    }
    for (int decimals = 0; decimals <= 8; ++decimals) {
        const double divisor = std::pow(10.0, decimals);
        // With few decimals the range is smaller, so that k, at most about 1e13, stays within the
        // currency even undivided. In the other range k stays below 1e15, which a double still
        // holds exactly.
        std::uniform_int_distribution<int64_t> units(0, decimals < 4 ? 999999999999 : 99999999999999);
        for (int i = 0; i < 1000; ++i) {
            // halves of the last place too: k + 0.5 at the fifth decimal is 0.00005's case
            int64_t k = units(random) * 10 + (i % 2 ? 5 : static_cast<int64_t>(i % 10));
            // Every second k ends in 5. With five decimals k = 15 gives 0.00015, a half at the
            // fourth decimal.
            double value = static_cast<double>(k) / divisor;
            for (double v : {value, -value, std::nextafter(value, 0.0), std::nextafter(value, 1e300)})
                ExpectSameAsThroughText(v);
        }
    }
}

TEST(Currency, SumsAndDifferencesAreExactUpToTheLimitsAndRaiseBeyond) {
    Currency max = Currency::MaxValue(), min = Currency::MinValue(), tick = Currency::FromRaw(1);
    // The subtraction has to come first: max + tick would raise before the tick could be taken off
    // again.
    EXPECT_EQ((max - tick + tick), max);
    EXPECT_EQ((min + tick - tick), min);
    EXPECT_EQ(Currency::FromRaw(1000) + Currency::FromRaw(2000), Currency::FromRaw(3000)); // 0.1 + 0.2 == 0.3
    EXPECT_THROW(max + tick, EIntOverflow);
    EXPECT_THROW(min - tick, EIntOverflow);
    // The range has one more value below zero than above it, so the lowest amount has no positive
    // counterpart, while -max is one tick above min.
    EXPECT_THROW(-min, EIntOverflow);
    EXPECT_EQ(-max, min + tick);
    // A whole number is multiplied by 10000 to get the raw value; 922337203685478 is the first
    // that no longer fits. From an integer the error is EIntOverflow, from a double it is
    // EOverflow.
    EXPECT_THROW(Currency(int64_t{922337203685478}), EIntOverflow);
    EXPECT_EQ(Currency(int64_t{922337203685477}).Raw, 9223372036854770000);
    try {
        (void)(max + tick);
    } catch (const EIntOverflow& e) {
        EXPECT_EQ(e.Message, "Arithmetic overflow");
    }
}

TEST(Currency, ProductsAndQuotientsRoundHalfToEvenAndRaiseOutOfRange) {
    struct Case {
        int64_t a, b, product, quotient; // raw values
    } cases[] = {
        {15000, 20000, 30000, 7500}, // 1.5 * 2 = 3, 1.5 / 2 = 0.75
        {1, 5000, 0, 2},             // 0.0001 * 0.5 = 0.00005 -> 0 (even); 0.0001 / 0.5 = 0.0002
        {3, 5000, 2, 6},             // 0.00015 -> 0.0002
        {-3, 5000, -2, -6},
        {10000, 30000, 30000, 3333}, // 1 / 3 = 0.3333
        {20000, 30000, 60000, 6667}, // 2 / 3 = 0.6667
        {INT64_MAX, 10000, INT64_MAX, INT64_MAX},
        {INT64_MIN, 10000, INT64_MIN, INT64_MIN},
    };
    for (const auto& c : cases) {
        Currency a = Currency::FromRaw(c.a), b = Currency::FromRaw(c.b);
        // The raw product is a * b / 10000: 3 * 5000 / 10000 is 1.5 and gives 2. For INT64_MAX
        // times 1.0 the result fits but the product before the division does not fit 64 bits, so
        // it needs a wider intermediate.
        EXPECT_EQ((a * b).Raw, c.product) << c.a << " * " << c.b;
        // The raw quotient is a * 10000 / b: 20000 * 10000 / 30000 is 6666.67 and gives 6667.
        EXPECT_EQ((a / b).Raw, c.quotient) << c.a << " / " << c.b;
    }
    EXPECT_THROW(Currency::MaxValue() * Currency(2), EIntOverflow);
    // Dividing by 0.5 doubles the amount, so a quotient can leave the range too.
    EXPECT_THROW(Currency::MaxValue() / Currency::FromRaw(5000), EIntOverflow);
    EXPECT_THROW(Currency(1) / Currency(), EZeroDivide);
}

TEST(Currency, MinValueDividedByMinusOneRaises) {
    // The result would be 922337203685477.5808, one ten-thousandth above the largest amount.
    EXPECT_THROW(Currency::MinValue() / Currency(-1), EIntOverflow);
}

// Zeros at the end are dropped, so raw 1200 is "0.12", and the point goes with them when no
// decimals remain. The sign has to survive a whole part of zero, as in "-0.0001". INT64_MIN cannot
// simply be negated to print its digits, because the positive value does not fit.
TEST(CurrToStr, WritesAsManyDecimalsAsTheAmountNeeds) {
    struct Case {
        int64_t raw;
        const char* text;
        // clang-format off
    } cases[] = {
        {0, "0"},           {10000, "1"},        {-125000, "-12.5"}, {1, "0.0001"}, {-1, "-0.0001"},
        {123456, "12.3456"}, {1200, "0.12"},     {INT64_MAX, "922337203685477.5807"},
        {INT64_MIN, "-922337203685477.5808"},
    };
    // clang-format on
    for (const auto& c : cases) EXPECT_EQ(CurrToStr(Currency::FromRaw(c.raw)), c.text) << c.raw;
}

TEST(CurrToStr, UsesTheDecimalSeparatorOfTheGivenTable) {
    TFormatSettings comma;
    comma.DecimalSeparator = ',';
    EXPECT_EQ(CurrToStr(Currency::FromRaw(15000), comma), "1,5");
    EXPECT_EQ(StrToCurr("1,25", comma).Raw, 12500);
    // The given separator replaces the point; it is not accepted beside it.
    EXPECT_THROW(StrToCurr("1.25", comma), EConvertError);
}

TEST(StrToCurr, ReadsExactlyWithoutAFloatInBetween) {
    struct Case {
        const char* text;
        int64_t raw;
    } cases[] = {
        {"0", 0},
        {"0.1", 1000},
        {" 12.5 ", 125000},
        {"-3", -30000},
        {"+3.", 30000},
        {".5", 5000},
        {"1.00005", 10000}, // exactly half: to even
        {"1.00015", 10002},
        {"1.000050001", 10001},
        {"1.5E3", 15000000},
        {"25e-2", 2500},
        {"0.00001", 0},
        {"000000000000000000000000001", 10000},
        {"922337203685477.5807", INT64_MAX},
        {"-922337203685477.5808", INT64_MIN},
        {"0e99999999", 0},
    };
    // Rounding has to look at all the digits: 1.00005 is a half and goes to the even 1.0000, but
    // 1.000050001 is above the half and goes up. A long run of leading zeros or a huge exponent on
    // a zero must not count as out of range.
    for (const auto& c : cases) EXPECT_EQ(StrToCurr(c.text).Raw, c.raw) << c.text;
}

TEST(StrToCurr, RefusesBadTextAndAmountsOutOfRange) {
    // The range is not symmetric: 922337203685477.5808 is refused here, though the same digits
    // with a minus are the lowest amount. Thousands separators and currency signs are refused as
    // well.
    for (const char* text : {"", " ", "abc", "1.2.3", "1,000", "--1", "1e", "1e+", "922337203685477.5808",
                             "-922337203685477.5809", "1e20", "$5", "5 5"}) {
        Currency c;
        EXPECT_FALSE(TryStrToCurr(text, c)) << text;
    }
    try {
        // StrToCurr raises where TryStrToCurr returns false, and its message quotes the text it
        // was given.
        StrToCurr("12x");
        FAIL();
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message, "'12x' is not a valid floating point value");
    }
}
