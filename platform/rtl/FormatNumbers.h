// Number formatting with a locale table: the twins of FloatToStr, FloatToStrF, FormatFloat and StrToFloat
// (SysUtils.h, which read the program's one table) that take another table, and the currency amounts' formatted
// forms CurrToStrF and FormatCurr. The rules, shared by floats and amounts:
//
// FloatToStrF writes Precision significant digits (at most 18; a double holds 15):
// - ffGeneral: the shorter of fixed and scientific notation; scientific when the whole part is longer than
//   Precision or the value is below 0.0001 ("1E20", "1E-5"), with at least Digits exponent digits and a sign only
//   when negative; no trailing zeros.
// - ffExponent: "-d.dddE+ddd": Precision digits, the exponent's sign always, at least Digits exponent digits.
// - ffFixed: Digits decimals (up to 18); ffNumber: the same with thousands separators; ffCurrency: ffNumber with
//   the table's currency symbol placed as its CurrencyFormat (positive) and NegCurrFormat (negative) say.
//   A whole part longer than Precision falls back to ffGeneral.
// Rounding to the places shown is half away from zero on the value's digits ("2.5" -> "3", 1.005 -> "1.01"); a
// value that rounds to zero carries no minus sign. NaN and the infinities write "NAN", "INF" and "-INF".
//
// FormatFloat format strings: up to three sections "positive;negative;zero". A negative value takes the second
// section without a minus sign, zero (also a value that rounds to zero in its section) the third; an empty or
// missing section falls back to the first, which writes a minus sign for a negative value. In a section: "0" a
// digit always shown, "#" a digit shown when significant, "." the decimal separator (the first one), "," anywhere
// before it groups thousands, "E+0" / "E-0" (or "e") scientific notation with as many exponent digits as zeros
// follow (at most 4; with "E-" the sign shows only when negative), text between double or single quotes and every
// other character as it stands. The first digit placeholder takes every digit the whole part has beyond the
// placeholders. An empty format string is FloatToStr; a fixed layout of a number beyond 10^18 falls back to it.
#pragma once

#include "platform/rtl/Currency.h"
#include "platform/rtl/SysUtils.h"

#include <string>
#include <string_view>

namespace rtl {

struct TFormatSettings;

std::string FloatToStr(double value, const TFormatSettings& settings);
std::string FloatToStrF(double value, TFloatFormat format, int precision, int digits, const TFormatSettings& settings);
std::string FormatFloat(std::string_view format, double value, const TFormatSettings& settings);
// Blanks around an optional sign, digits with at most one decimal separator and an optional exponent; anything else
// (thousands separators, "INF", hexadecimal) is refused, StrToFloat raising "'%s' is not a valid floating point
// value". A value too large for a double is refused; one too small is 0.
double StrToFloat(std::string_view s, const TFormatSettings& settings);
bool TryStrToFloat(std::string_view s, double& value, const TFormatSettings& settings);

// FloatToStrF and FormatFloat for amounts, exact to the last of their four decimals (no detour through a double):
// every digit of an amount is significant, so ffGeneral writes the amount as it is.
std::string CurrToStrF(Currency value, TFloatFormat format, int digits);
std::string CurrToStrF(Currency value, TFloatFormat format, int digits, const TFormatSettings& settings);
std::string FormatCurr(std::string_view format, Currency value);
std::string FormatCurr(std::string_view format, Currency value, const TFormatSettings& settings);

} // namespace rtl
