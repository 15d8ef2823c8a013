// Number formatting and reading with the locale table: FloatToStrF (general, exponent, fixed, number, currency),
// FormatFloat's format strings, their currency twins CurrToStrF and FormatCurr, and StrToFloat. Every format goes
// through one decimal record (the digits and the place of the decimal point), so floats and currency amounts are laid
// out by the same code; a float contributes its first 15 significant digits (what a double holds reliably), a
// currency amount all of its digits. Rounding to the places a format shows is half away from zero on those digits.
// Integer and plain Format conversions live in SysUtils.cpp, dates in DateTime.cpp.
#include "platform/rtl/FormatNumbers.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/SysUtils.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace rtl {

namespace {

// value = 0.Digits * 10^Exponent; Digits has no leading or trailing zeros, and is empty for zero.
struct FormatNumbers_Decimal {
    bool Negative = false;
    std::string Digits;
    int Exponent = 0;
    bool IsZero() const { return Digits.empty(); }
};

FormatNumbers_Decimal FormatNumbers_FromDouble(double value) {
    FormatNumbers_Decimal d;
    d.Negative = std::signbit(value);
    if (value == 0) return d;
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.14e", std::fabs(value)); // d.dddddddddddddde+XX: 15 digits
    std::string s = buf;
    size_t e = s.find('e');
    d.Digits = s.substr(0, 1) + s.substr(2, e - 2);
    d.Exponent = std::atoi(s.c_str() + e + 1) + 1;
    while (!d.Digits.empty() && d.Digits.back() == '0') d.Digits.pop_back();
    return d;
}

FormatNumbers_Decimal FormatNumbers_FromCurrency(Currency value) {
    FormatNumbers_Decimal d;
    d.Negative = value.Raw < 0;
    if (value.Raw == 0) return d;
    uint64_t magnitude = d.Negative ? 0 - static_cast<uint64_t>(value.Raw) : static_cast<uint64_t>(value.Raw);
    d.Digits = std::to_string(magnitude);
    d.Exponent = static_cast<int>(d.Digits.size()) - 4;
    while (d.Digits.back() == '0') d.Digits.pop_back();
    return d;
}

// Keeps the first Keep digits, rounding half away from zero on the rest; a carry may add a digit in front.
void FormatNumbers_KeepDigits(FormatNumbers_Decimal& d, int keep) {
    if (keep >= static_cast<int>(d.Digits.size())) return;
    if (keep < 0) {
        d.Digits.clear();
    } else {
        bool up = d.Digits[static_cast<size_t>(keep)] >= '5';
        d.Digits.resize(static_cast<size_t>(keep));
        if (up) {
            int i = keep - 1;
            while (i >= 0 && d.Digits[static_cast<size_t>(i)] == '9') d.Digits[static_cast<size_t>(i--)] = '0';
            if (i >= 0) {
                ++d.Digits[static_cast<size_t>(i)];
            } else {
                d.Digits.insert(d.Digits.begin(), '1');
                ++d.Exponent;
            }
        }
    }
    while (!d.Digits.empty() && d.Digits.back() == '0') d.Digits.pop_back();
    if (d.Digits.empty()) d.Exponent = 0;
}

void FormatNumbers_RoundSignificant(FormatNumbers_Decimal& d, int digits) {
    FormatNumbers_KeepDigits(d, digits);
}
void FormatNumbers_RoundDecimals(FormatNumbers_Decimal& d, int decimals) {
    if (!d.IsZero()) FormatNumbers_KeepDigits(d, d.Exponent + decimals);
}

char FormatNumbers_DigitAt(const FormatNumbers_Decimal& d, int i) {
    return i >= 0 && i < static_cast<int>(d.Digits.size()) ? d.Digits[static_cast<size_t>(i)] : '0';
}

// The whole part's digits ("" when below 1) and the first Decimals digits after the point.
std::string FormatNumbers_WholeDigits(const FormatNumbers_Decimal& d) {
    std::string s;
    for (int i = 0; i < d.Exponent; ++i) s += FormatNumbers_DigitAt(d, i);
    return s;
}
std::string FormatNumbers_FractionDigits(const FormatNumbers_Decimal& d, int decimals) {
    std::string s;
    for (int i = 0; i < decimals; ++i) s += FormatNumbers_DigitAt(d, d.Exponent + i);
    return s;
}

std::string FormatNumbers_Group(const std::string& whole, char separator) {
    std::string out;
    int n = static_cast<int>(whole.size());
    for (int i = 0; i < n; ++i) {
        out += whole[static_cast<size_t>(i)];
        int rest = n - i - 1;
        if (separator != '\0' && rest > 0 && rest % 3 == 0) out += separator;
    }
    return out;
}

std::string FormatNumbers_ExponentText(int exponent, int minDigits, bool plusSign) {
    std::string digits = std::to_string(std::abs(exponent));
    if (static_cast<int>(digits.size()) < minDigits)
        digits.insert(0, static_cast<size_t>(minDigits) - digits.size(), '0');
    return (exponent < 0 ? "-" : (plusSign ? "+" : "")) + digits;
}

// The amount without sign in fixed notation: whole part (at least "0"), then Decimals digits.
std::string FormatNumbers_Fixed(const FormatNumbers_Decimal& d, int decimals, char thousands, char point) {
    std::string whole = FormatNumbers_WholeDigits(d);
    if (whole.empty()) whole = "0";
    std::string out = FormatNumbers_Group(whole, thousands);
    if (decimals > 0) out += point + FormatNumbers_FractionDigits(d, decimals);
    return out;
}

std::string FormatNumbers_General(FormatNumbers_Decimal d, int precision, int digits, const TFormatSettings& fs) {
    FormatNumbers_RoundSignificant(d, precision);
    if (d.IsZero()) return "0";
    std::string out = d.Negative ? "-" : "";
    int n = static_cast<int>(d.Digits.size());
    if (d.Exponent > precision || d.Exponent < -3) {
        out += d.Digits[0];
        if (n > 1) out += fs.DecimalSeparator + d.Digits.substr(1);
        return out + "E" + FormatNumbers_ExponentText(d.Exponent - 1, std::clamp(digits, 0, 4), false);
    }
    std::string whole = FormatNumbers_WholeDigits(d);
    out += whole.empty() ? "0" : whole;
    int decimals = n - d.Exponent;
    if (decimals > 0) out += fs.DecimalSeparator + FormatNumbers_FractionDigits(d, decimals);
    return out;
}

std::string FormatNumbers_Exponent(FormatNumbers_Decimal d, int precision, int digits, const TFormatSettings& fs) {
    FormatNumbers_RoundSignificant(d, precision);
    std::string out = d.Negative && !d.IsZero() ? "-" : "";
    out += FormatNumbers_DigitAt(d, 0);
    if (precision > 1) {
        out += fs.DecimalSeparator;
        for (int i = 1; i < precision; ++i) out += FormatNumbers_DigitAt(d, i);
    }
    return out + "E" + FormatNumbers_ExponentText(d.IsZero() ? 0 : d.Exponent - 1, std::clamp(digits, 0, 4), true);
}

// The currency amount placed with the currency symbol as the locale's positive and negative patterns say.
std::string FormatNumbers_CurrencyPattern(const std::string& amount, bool negative, const TFormatSettings& fs) {
    const std::string& c = fs.CurrencyString;
    const std::string& a = amount;
    if (!negative) {
        switch (fs.CurrencyFormat) {
        case 1: return a + c;
        case 2: return c + " " + a;
        case 3: return a + " " + c;
        default: return c + a;
        }
    }
    switch (fs.NegCurrFormat) {
    case 1: return "-" + c + a;
    case 2: return c + "-" + a;
    case 3: return c + a + "-";
    case 4: return "(" + a + c + ")";
    case 5: return "-" + a + c;
    case 6: return a + "-" + c;
    case 7: return a + c + "-";
    case 8: return "-" + a + " " + c;
    case 9: return "-" + c + " " + a;
    case 10: return a + " " + c + "-";
    case 11: return c + " " + a + "-";
    case 12: return c + " -" + a;
    case 13: return a + "- " + c;
    case 14: return "(" + c + " " + a + ")";
    case 15: return "(" + a + " " + c + ")";
    default: return "(" + c + a + ")";
    }
}

std::string FormatNumbers_ToText(const FormatNumbers_Decimal& value, TFloatFormat format, int precision, int digits,
                                 const TFormatSettings& fs) {
    switch (format) {
    case ffGeneral: return FormatNumbers_General(value, precision, digits, fs);
    case ffExponent: return FormatNumbers_Exponent(value, precision, digits, fs);
    case ffFixed:
    case ffNumber:
    case ffCurrency: {
        FormatNumbers_Decimal d = value;
        FormatNumbers_RoundSignificant(d, precision);
        // A whole part longer than the precision cannot be shown in fixed places.
        if (d.Exponent > precision) return FormatNumbers_General(value, precision, 0, fs);
        digits = std::clamp(digits, 0, 18);
        FormatNumbers_RoundDecimals(d, digits);
        char thousands = format == ffFixed ? '\0' : fs.ThousandSeparator;
        std::string amount = FormatNumbers_Fixed(d, digits, thousands, fs.DecimalSeparator);
        bool negative = d.Negative && !d.IsZero();
        if (format == ffCurrency) return FormatNumbers_CurrencyPattern(amount, negative, fs);
        return negative ? "-" + amount : amount;
    }
    }
    return {};
}

// ---- format strings ------------------------------------------------------------------------------------------

// One section of a format string, scanned once.
struct FormatNumbers_Section {
    std::string_view Text;
    int WholePlaceholders = 0;    // '0' and '#' before the decimal point
    int FirstWholeZero = -1;      // index among them of the first '0'
    int FractionPlaceholders = 0; // '0' and '#' after the point
    int FractionZeros = 0;        // places up to the last '0' after the point
    bool Thousands = false;
    bool Scientific = false;
    bool ExponentPlus = false;
    int ExponentDigits = 0;
    bool HasPlaceholder() const { return WholePlaceholders + FractionPlaceholders > 0; }
};

// The sections of a format split at ";" outside quotes.
std::vector<std::string_view> FormatNumbers_SplitSections(std::string_view format) {
    std::vector<std::string_view> sections;
    size_t start = 0;
    char quote = 0;
    for (size_t i = 0; i < format.size(); ++i) {
        char c = format[i];
        if (quote) {
            if (c == quote) quote = 0;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == ';' && sections.size() < 2) {
            sections.push_back(format.substr(start, i - start));
            start = i + 1;
        }
    }
    sections.push_back(format.substr(start));
    return sections;
}

FormatNumbers_Section FormatNumbers_Scan(std::string_view text) {
    FormatNumbers_Section s;
    s.Text = text;
    bool afterPoint = false;
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '"' || c == '\'') {
            size_t end = text.find(c, i + 1);
            i = end == std::string_view::npos ? text.size() : end;
        } else if ((c == 'E' || c == 'e') && i + 1 < text.size() && (text[i + 1] == '+' || text[i + 1] == '-')) {
            if (s.Scientific) continue;
            s.Scientific = true;
            s.ExponentPlus = text[i + 1] == '+';
            i += 2;
            while (i < text.size() && text[i] == '0') {
                if (s.ExponentDigits < 4) ++s.ExponentDigits;
                ++i;
            }
            --i;
        } else if (s.Scientific) {
            continue; // digits after the exponent are literal text
        } else if (c == '0' || c == '#') {
            if (afterPoint) {
                ++s.FractionPlaceholders;
                if (c == '0') s.FractionZeros = s.FractionPlaceholders;
            } else {
                if (c == '0' && s.FirstWholeZero < 0) s.FirstWholeZero = s.WholePlaceholders;
                ++s.WholePlaceholders;
            }
        } else if (c == '.') {
            afterPoint = true;
        } else if (c == ',') {
            if (!afterPoint) s.Thousands = true;
        }
    }
    return s;
}

// Lays the number out over the section: literals stay in place, the first whole placeholder takes every extra
// digit, thousands separators follow the digits, the decimal point shows when fraction digits follow.
std::string FormatNumbers_Apply(const FormatNumbers_Section& s, FormatNumbers_Decimal d, bool writeMinus,
                                const TFormatSettings& fs) {
    std::string whole, fraction;
    int exponent = 0;
    if (s.Scientific) {
        int significant = std::max(s.WholePlaceholders + s.FractionPlaceholders, 1);
        FormatNumbers_RoundSignificant(d, significant);
        exponent = d.IsZero() ? 0 : d.Exponent - s.WholePlaceholders;
        for (int i = 0; i < s.WholePlaceholders; ++i) whole += FormatNumbers_DigitAt(d, i);
        for (int i = 0; i < s.FractionPlaceholders; ++i) fraction += FormatNumbers_DigitAt(d, s.WholePlaceholders + i);
        // Leading zeros of the whole digits show only for '0' placeholders.
        size_t keepFrom = s.FirstWholeZero < 0 ? whole.size() : static_cast<size_t>(s.FirstWholeZero);
        size_t lead = 0;
        while (lead < keepFrom && lead < whole.size() && whole[lead] == '0') ++lead;
        whole.erase(0, lead);
    } else {
        FormatNumbers_RoundDecimals(d, s.FractionPlaceholders);
        whole = FormatNumbers_WholeDigits(d);
        fraction = FormatNumbers_FractionDigits(d, s.FractionPlaceholders);
        int minWhole = s.FirstWholeZero < 0 ? 0 : s.WholePlaceholders - s.FirstWholeZero;
        if (static_cast<int>(whole.size()) < minWhole)
            whole.insert(0, static_cast<size_t>(minWhole) - whole.size(), '0');
    }
    while (static_cast<int>(fraction.size()) > s.FractionZeros && fraction.back() == '0') fraction.pop_back();

    std::string out = writeMinus ? "-" : "";
    int wholeLeft = static_cast<int>(whole.size()); // digits still to write
    int placeholdersLeft = s.WholePlaceholders;
    size_t fractionNext = 0;
    bool afterPoint = false, exponentDone = false;
    auto putWholeDigit = [&](size_t from, size_t count) {
        for (size_t k = 0; k < count; ++k) {
            out += whole[from + k];
            --wholeLeft;
            if (s.Thousands && !s.Scientific && wholeLeft > 0 && wholeLeft % 3 == 0) out += fs.ThousandSeparator;
        }
    };
    std::string_view t = s.Text;
    for (size_t i = 0; i < t.size(); ++i) {
        char c = t[i];
        if (c == '"' || c == '\'') {
            size_t end = t.find(c, i + 1);
            if (end == std::string_view::npos) end = t.size();
            out.append(t.substr(i + 1, end - i - 1));
            i = end;
        } else if ((c == 'E' || c == 'e') && s.Scientific && !exponentDone && i + 1 < t.size() &&
                   (t[i + 1] == '+' || t[i + 1] == '-')) {
            exponentDone = true;
            out += c;
            out += FormatNumbers_ExponentText(exponent, s.ExponentDigits, s.ExponentPlus);
            i += 2;
            while (i < t.size() && t[i] == '0') ++i;
            --i;
        } else if ((c == '0' || c == '#') && !exponentDone) {
            if (!afterPoint) {
                // This placeholder writes all digits beyond the placeholders still to come.
                int take = wholeLeft - (placeholdersLeft - 1);
                if (take > 0) putWholeDigit(whole.size() - static_cast<size_t>(wholeLeft), static_cast<size_t>(take));
                --placeholdersLeft;
            } else if (fractionNext < fraction.size()) {
                out += fraction[fractionNext++];
            }
        } else if (c == '.' && !afterPoint && !exponentDone) {
            afterPoint = true;
            if (wholeLeft > 0)
                putWholeDigit(whole.size() - static_cast<size_t>(wholeLeft), static_cast<size_t>(wholeLeft));
            if (!fraction.empty()) out += fs.DecimalSeparator;
        } else if (c == ',' && !exponentDone) {
            // a flag only: separators follow the digits
        } else {
            out += c;
        }
    }
    return out;
}

std::string FormatNumbers_Format(std::string_view format, const FormatNumbers_Decimal& value,
                                 const TFormatSettings& fs) {
    std::vector<std::string_view> sections = FormatNumbers_SplitSections(format);
    auto usable = [&](size_t i) { return i < sections.size() && !sections[i].empty(); };
    // Negative values take the second section, zero the third; an empty or missing one falls back to the first,
    // which writes a minus sign for negative values.
    size_t index = value.IsZero() ? (usable(2) ? 2 : 0) : (value.Negative && usable(1) ? 1 : 0);
    FormatNumbers_Section section = FormatNumbers_Scan(sections[index]);
    if (!section.HasPlaceholder() && sections[index].empty()) return FormatNumbers_General(value, 15, 0, fs);
    // A value that rounds to zero in its section is shown by the zero section.
    FormatNumbers_Decimal rounded = value;
    if (section.Scientific)
        FormatNumbers_RoundSignificant(rounded, std::max(section.WholePlaceholders + section.FractionPlaceholders, 1));
    else
        FormatNumbers_RoundDecimals(rounded, section.FractionPlaceholders);
    if (rounded.IsZero() && index != 2 && usable(2)) {
        index = 2;
        section = FormatNumbers_Scan(sections[2]);
    }
    if (!section.Scientific && value.Exponent > 18) return FormatNumbers_General(value, 15, 0, fs);
    bool minus = index == 0 && value.Negative && !rounded.IsZero();
    return FormatNumbers_Apply(section, value, minus, fs);
}

// The decimal exponent of a plain number text ("123" 2, "0.001" -3, "5e7" 7); -1 for zero.
long FormatNumbers_Magnitude(const std::string& plain) {
    long wholeDigits = 0, leadingFractionZeros = 0, exponent = 0;
    bool point = false, significant = false;
    size_t i = 0;
    for (; i < plain.size() && plain[i] != 'e'; ++i) {
        char c = plain[i];
        if (c == '.') {
            point = true;
        } else if (c >= '0' && c <= '9') {
            if (c != '0' && !significant) {
                significant = true;
                if (point) ++leadingFractionZeros;
            } else if (!significant && point) {
                ++leadingFractionZeros;
            }
            if (significant && !point) ++wholeDigits;
        }
    }
    if (!significant) return -1;
    if (i < plain.size()) {
        bool negative = false;
        for (++i; i < plain.size(); ++i) {
            if (plain[i] == '-')
                negative = true;
            else if (exponent < 1000000)
                exponent = exponent * 10 + (plain[i] - '0');
        }
        if (negative) exponent = -exponent;
    }
    return (wholeDigits > 0 ? wholeDigits - 1 : -leadingFractionZeros) + exponent;
}

} // namespace

std::string FloatToStrF(double value, TFloatFormat format, int precision, int digits) {
    return FloatToStrF(value, format, precision, digits, FormatSettings());
}

std::string FloatToStrF(double value, TFloatFormat format, int precision, int digits, const TFormatSettings& fs) {
    if (std::isnan(value)) return "NAN";
    if (std::isinf(value)) return value > 0 ? "INF" : "-INF";
    return FormatNumbers_ToText(FormatNumbers_FromDouble(value), format, std::clamp(precision, 1, 18), digits, fs);
}

std::string FloatToStr(double value) {
    return FloatToStrF(value, ffGeneral, 15, 0);
}
std::string FloatToStr(double value, const TFormatSettings& fs) {
    return FloatToStrF(value, ffGeneral, 15, 0, fs);
}

std::string FormatFloat(std::string_view format, double value) {
    return FormatFloat(format, value, FormatSettings());
}

std::string FormatFloat(std::string_view format, double value, const TFormatSettings& fs) {
    if (std::isnan(value)) return "NAN";
    if (std::isinf(value)) return value > 0 ? "INF" : "-INF";
    return FormatNumbers_Format(format, FormatNumbers_FromDouble(value), fs);
}

std::string CurrToStrF(Currency value, TFloatFormat format, int digits) {
    return CurrToStrF(value, format, digits, FormatSettings());
}

std::string CurrToStrF(Currency value, TFloatFormat format, int digits, const TFormatSettings& fs) {
    // Every digit of an amount counts: 19 significant digits hold the whole range.
    return FormatNumbers_ToText(FormatNumbers_FromCurrency(value), format, 19, digits, fs);
}

std::string FormatCurr(std::string_view format, Currency value) {
    return FormatCurr(format, value, FormatSettings());
}

std::string FormatCurr(std::string_view format, Currency value, const TFormatSettings& fs) {
    return FormatNumbers_Format(format, FormatNumbers_FromCurrency(value), fs);
}

bool TryStrToFloat(std::string_view s, double& value) {
    return TryStrToFloat(s, value, FormatSettings());
}

bool TryStrToFloat(std::string_view s, double& value, const TFormatSettings& fs) {
    // Blanks around, an optional sign, digits with at most one decimal separator, an optional exponent: nothing
    // else (no thousands separators, no "INF" or "NAN", no hexadecimal).
    std::string t = Trim(s);
    std::string plain;
    bool point = false, digit = false, exponent = false, expDigit = false;
    for (size_t i = 0; i < t.size(); ++i) {
        char c = t[i];
        if (c >= '0' && c <= '9') {
            (exponent ? expDigit : digit) = true;
            plain += c;
        } else if ((c == '+' || c == '-') && (i == 0 || (exponent && (t[i - 1] == 'e' || t[i - 1] == 'E')))) {
            if (c == '-') plain += c;
        } else if (c == fs.DecimalSeparator && !point && !exponent) {
            point = true;
            plain += '.';
        } else if ((c == 'e' || c == 'E') && digit && !exponent) {
            exponent = true;
            plain += 'e';
        } else {
            return false;
        }
    }
    if (!digit || (exponent && !expDigit)) return false;
    if (plain[0] == '.') plain.insert(0, "0");
    double v;
    auto [ptr, ec] = std::from_chars(plain.data(), plain.data() + plain.size(), v);
    if (ptr != plain.data() + plain.size()) return false;
    if (ec == std::errc::result_out_of_range) {
        // Too small to hold is zero; too large is refused.
        if (FormatNumbers_Magnitude(plain) > 0) return false;
        v = 0;
    } else if (ec != std::errc()) {
        return false;
    }
    value = v;
    return true;
}

double StrToFloat(std::string_view s) {
    return StrToFloat(s, FormatSettings());
}

double StrToFloat(std::string_view s, const TFormatSettings& fs) {
    double v;
    if (!TryStrToFloat(s, v, fs)) throw EConvertError(Format(msg::SInvalidFloat, ShortenedInput(s)));
    return v;
}

} // namespace rtl
