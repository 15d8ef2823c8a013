// The currency type's arithmetic and its plain text conversions. Products and quotients go through 128-bit
// intermediates so no amount in range loses a digit; text is read digit by digit, never through a double, so
// "0.1" is exactly one thousand ten-thousandths.
#include "platform/rtl/Currency.h"

#include "platform/rtl/DateTime.h"
#include "platform/rtl/SysUtils.h"

#include <cmath>
#include <cstdio>
#include <limits>

namespace rtl {

namespace {

[[noreturn]] void Currency_Overflow() {
    throw EIntOverflow(msg::SIntOverflow);
}

// Quotient of n / d rounded to the nearest integer, halves to the even one (d != 0).
__int128 Currency_DivRound(__int128 n, __int128 d) {
    __int128 q = n / d, r = n % d;
    if (r == 0) return q;
    __int128 twice = (r < 0 ? -r : r) * 2, ad = d < 0 ? -d : d;
    bool negative = (n < 0) != (d < 0);
    if (twice > ad || (twice == ad && (q % 2 != 0))) q += negative ? -1 : 1;
    return q;
}

Currency Currency_FromWide(__int128 raw) {
    if (raw > std::numeric_limits<int64_t>::max() || raw < std::numeric_limits<int64_t>::min()) Currency_Overflow();
    return Currency::FromRaw(static_cast<int64_t>(raw));
}

// The value rounded to 15 significant digits (as "%.14e" prints it: halves to the even digit, judged on the double's
// exact binary value) and then to four decimals, halves to the even digit: both steps in integers. The double is
// m * 2^-s exactly; with 10^E <= |value| < 10^(E+1) the fifteen digits are D = |value| * 10^(14-E), rounded.
// Magnitudes below 0.00005 come out as zero either way (returns false for those: the caller's raw amount is 0).
bool Currency_FifteenDigitRaw(double magnitude, unsigned __int128& raw) {
    if (magnitude < 5e-5) return false;
    int exponent2 = 0;
    double fraction = std::frexp(magnitude, &exponent2); // magnitude = fraction * 2^exponent2, fraction in [0.5, 1)
    auto mantissa = static_cast<uint64_t>(std::ldexp(fraction, 53));
    int shift = 53 - exponent2; // magnitude = mantissa / 2^shift; 4 <= shift <= 68 in the range handled here
    static constexpr uint64_t kPow10[] = {1ULL,
                                          10ULL,
                                          100ULL,
                                          1000ULL,
                                          10000ULL,
                                          100000ULL,
                                          1000000ULL,
                                          10000000ULL,
                                          100000000ULL,
                                          1000000000ULL,
                                          10000000000ULL,
                                          100000000000ULL,
                                          1000000000000ULL,
                                          10000000000000ULL,
                                          100000000000000ULL,
                                          1000000000000000ULL,
                                          10000000000000000ULL,
                                          100000000000000000ULL,
                                          1000000000000000000ULL,
                                          10000000000000000000ULL};
    // The decimal exponent from the binary one, then put right on the exact value.
    int decimal = static_cast<int>(std::floor((exponent2 - 1) * 0.30102999566398120));
    using U128 = unsigned __int128;
    const U128 oneAt = static_cast<U128>(1) << shift;
    auto scaled = [&](int e) { return static_cast<U128>(mantissa) * kPow10[14 - e]; }; // |value| * 10^(14-e) * 2^shift
    while (decimal < 14 && scaled(decimal) >= static_cast<U128>(kPow10[15]) * oneAt) ++decimal;
    while (decimal > -5 && scaled(decimal) < static_cast<U128>(kPow10[14]) * oneAt) --decimal;
    U128 exact = scaled(decimal);
    U128 digits = exact >> shift, rest = exact & (oneAt - 1), half = oneAt >> 1;
    if (rest > half || (rest == half && (digits & 1) != 0)) ++digits;
    // Four decimals: raw = digits * 10^(decimal - 10), the cut rounded half to even.
    if (decimal >= 10) {
        raw = digits * kPow10[decimal - 10];
    } else {
        uint64_t divisor = kPow10[10 - decimal];
        U128 q = digits / divisor, r = digits % divisor;
        if (r * 2 > divisor || (r * 2 == divisor && (q & 1) != 0)) ++q;
        raw = q;
    }
    return true;
}

} // namespace

Currency::Currency(int64_t value) {
    *this = Currency_FromWide(static_cast<__int128>(value) * Scale);
}

Currency Currency::FromDouble(double value) {
    if (std::isnan(value)) throw EInvalidOp(msg::SInvalidOp);
    if (std::isinf(value) || std::fabs(value) >= 1e15) throw EOverflow(msg::SOverflow);
    // Through the double's 15 reliable digits, so 0.00015 is the half it was written as and rounds to 0.0002.
    unsigned __int128 raw = 0;
    if (!Currency_FifteenDigitRaw(std::fabs(value), raw)) return Currency();
    bool negative = value < 0;
    const unsigned __int128 limit = negative ? static_cast<unsigned __int128>(1) << 63 : INT64_MAX;
    if (raw > limit) throw EOverflow(msg::SOverflow);
    return FromRaw(negative ? static_cast<int64_t>(0 - static_cast<uint64_t>(raw)) : static_cast<int64_t>(raw));
}

Currency operator+(Currency a, Currency b) {
    int64_t r;
    if (__builtin_add_overflow(a.Raw, b.Raw, &r)) Currency_Overflow();
    return Currency::FromRaw(r);
}

Currency operator-(Currency a, Currency b) {
    int64_t r;
    if (__builtin_sub_overflow(a.Raw, b.Raw, &r)) Currency_Overflow();
    return Currency::FromRaw(r);
}

Currency Currency::operator-() const {
    if (Raw == std::numeric_limits<int64_t>::min()) Currency_Overflow();
    return FromRaw(-Raw);
}

Currency operator*(Currency a, Currency b) {
    return Currency_FromWide(Currency_DivRound(static_cast<__int128>(a.Raw) * b.Raw, Currency::Scale));
}

Currency operator/(Currency a, Currency b) {
    if (b.Raw == 0) throw EZeroDivide(msg::SZeroDivide);
    return Currency_FromWide(Currency_DivRound(static_cast<__int128>(a.Raw) * Currency::Scale, b.Raw));
}

std::string CurrToStr(Currency value) {
    return CurrToStr(value, FormatSettings());
}

std::string CurrToStr(Currency value, const TFormatSettings& settings) {
    bool negative = value.Raw < 0;
    uint64_t magnitude = negative ? 0 - static_cast<uint64_t>(value.Raw) : static_cast<uint64_t>(value.Raw);
    std::string text = std::to_string(magnitude / Currency::Scale);
    if (uint64_t frac = magnitude % Currency::Scale; frac != 0) {
        std::string digits = std::to_string(frac + Currency::Scale).substr(1); // four digits, leading zeros kept
        while (digits.back() == '0') digits.pop_back();
        text += settings.DecimalSeparator + digits;
    }
    return negative ? "-" + text : text;
}

bool TryStrToCurr(std::string_view s, Currency& value) {
    return TryStrToCurr(s, value, FormatSettings());
}

bool TryStrToCurr(std::string_view s, Currency& value, const TFormatSettings& settings) {
    size_t i = 0, n = s.size();
    while (i < n && s[i] == ' ') ++i;
    while (n > i && s[n - 1] == ' ') --n;
    bool negative = false;
    if (i < n && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
    std::string digits; // the significant digits, leading zeros dropped
    int fracDigits = 0, seen = 0;
    bool inFraction = false;
    for (; i < n; ++i) {
        char c = s[i];
        if (c >= '0' && c <= '9') {
            ++seen;
            if (inFraction) ++fracDigits;
            if (!(digits.empty() && c == '0')) digits += c;
        } else if (c == settings.DecimalSeparator && !inFraction) {
            inFraction = true;
        } else {
            break;
        }
    }
    if (seen == 0) return false;
    long exponent = 0;
    if (i < n && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        bool expNegative = false;
        if (i < n && (s[i] == '+' || s[i] == '-')) expNegative = s[i++] == '-';
        if (i == n) return false;
        for (; i < n && s[i] >= '0' && s[i] <= '9'; ++i)
            if (exponent < 100000) exponent = exponent * 10 + (s[i] - '0');
        if (expNegative) exponent = -exponent;
    }
    if (i != n) return false;
    // raw = digits * 10^shift
    long shift = exponent - fracDigits + 4;
    __int128 raw = 0;
    if (digits.empty()) {
        raw = 0;
    } else if (shift >= 0) {
        if (static_cast<long>(digits.size()) + shift > 19) return false;
        for (char c : digits) raw = raw * 10 + (c - '0');
        for (long k = 0; k < shift; ++k) raw *= 10;
    } else {
        long keep = static_cast<long>(digits.size()) + shift; // digits left of the cut
        if (keep > 19) return false;
        for (long k = 0; k < keep; ++k) raw = raw * 10 + (digits[static_cast<size_t>(k)] - '0');
        // Round on the dropped digits: above half up, below half down, exactly half to even.
        int first = keep >= 0 ? digits[static_cast<size_t>(keep)] - '0' : 0;
        bool restNonZero = false;
        for (size_t k = static_cast<size_t>(std::max(keep + 1, 0L)); k < digits.size(); ++k)
            restNonZero |= digits[k] != '0';
        if (keep < 0) restNonZero = true; // every digit lies below the first dropped place
        if (first > 5 || (first == 5 && (restNonZero || raw % 2 != 0))) ++raw;
    }
    if (negative) raw = -raw;
    if (raw > std::numeric_limits<int64_t>::max() || raw < std::numeric_limits<int64_t>::min()) return false;
    value = Currency::FromRaw(static_cast<int64_t>(raw));
    return true;
}

Currency StrToCurr(std::string_view s) {
    return StrToCurr(s, FormatSettings());
}

Currency StrToCurr(std::string_view s, const TFormatSettings& settings) {
    Currency value;
    if (!TryStrToCurr(s, value, settings)) throw EConvertError(Format(msg::SInvalidFloat, ShortenedInput(s)));
    return value;
}

} // namespace rtl
