// The currency type: a fixed-point amount with four decimals held in 64 bits (the value times 10000), so sums of
// money are exact. Arithmetic that leaves the range raises instead of wrapping. Text conversion of amounts lives
// here too (CurrToStr, StrToCurr); the formatted forms (CurrToStrF, FormatCurr) sit with the number formatting.
#pragma once

#include "platform/rtl/SysUtils.h"

#include <compare>
#include <cstdint>
#include <string>
#include <string_view>

namespace rtl {

struct TFormatSettings;

// Arithmetic errors: integer overflow, and the floating-point ones (overflow, division by zero, invalid operation).
class EIntError : public Exception {
    using Exception::Exception;
};
class EIntOverflow : public EIntError {
    using EIntError::EIntError;
};
class EMathError : public Exception {
    using Exception::Exception;
};
class EOverflow : public EMathError {
    using EMathError::EMathError;
};
class EZeroDivide : public EMathError {
    using EMathError::EMathError;
};
class EInvalidOp : public EMathError {
    using EMathError::EMathError;
};

namespace msg {
inline constexpr const char* SIntOverflow = "Arithmetic overflow";
inline constexpr const char* SOverflow = "Floating point overflow";
inline constexpr const char* SZeroDivide = "Floating point division by zero";
inline constexpr const char* SInvalidOp = "Invalid floating point operation";
} // namespace msg

class Currency {
public:
    static constexpr int64_t Scale = 10000;

    constexpr Currency() = default;
    // Whole amounts; an integer beyond the range raises EIntOverflow.
    Currency(int value) : Currency(static_cast<int64_t>(value)) {}
    Currency(int64_t value);
    // Rounds to four decimals, halves to the even digit. NaN raises EInvalidOp, a value beyond the range EOverflow.
    static Currency FromDouble(double value);
    // The stored count of ten-thousandths.
    static constexpr Currency FromRaw(int64_t raw) {
        Currency c;
        c.Raw = raw;
        return c;
    }
    static constexpr Currency MaxValue() { return FromRaw(INT64_MAX); } //  922337203685477.5807
    static constexpr Currency MinValue() { return FromRaw(INT64_MIN); } // -922337203685477.5808

    double ToDouble() const { return static_cast<double>(Raw) / Scale; }
    // Cuts the decimals toward zero.
    int64_t Trunc() const { return Raw / Scale; }

    friend constexpr bool operator==(Currency a, Currency b) = default;
    friend constexpr auto operator<=>(Currency a, Currency b) = default;

    // Sums, differences and products out of range raise EIntOverflow; products and quotients round half to even;
    // division by zero raises EZeroDivide.
    friend Currency operator+(Currency a, Currency b);
    friend Currency operator-(Currency a, Currency b);
    friend Currency operator*(Currency a, Currency b);
    friend Currency operator/(Currency a, Currency b);
    Currency operator-() const;
    Currency& operator+=(Currency b) { return *this = *this + b; }
    Currency& operator-=(Currency b) { return *this = *this - b; }
    Currency& operator*=(Currency b) { return *this = *this * b; }
    Currency& operator/=(Currency b) { return *this = *this / b; }

    int64_t Raw = 0;
};

// The amount with as many decimals as it needs (none for whole amounts): "-12.5", "0.0001".
std::string CurrToStr(Currency value);
std::string CurrToStr(Currency value, const TFormatSettings& settings);
// An optional sign, digits with one decimal separator, an optional exponent ("1.5E3"), blanks around; more than four
// decimals round half to even. Anything else, or an amount beyond the range, raises
// "'%s' is not a valid floating point value".
Currency StrToCurr(std::string_view s);
Currency StrToCurr(std::string_view s, const TFormatSettings& settings);
bool TryStrToCurr(std::string_view s, Currency& value);
bool TryStrToCurr(std::string_view s, Currency& value, const TFormatSettings& settings);

} // namespace rtl
