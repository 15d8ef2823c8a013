// The number edit's text and value rules (TDBNumberEditRulesEh, see DBCtrlsEh.h): conversions, key filter, limits,
// rounding, thousands grouping and edit formats; and the check box edit's value lists (TDBCheckBoxRulesEh). No window
// and no dataset here.
#include "grid/DBCtrlsEh.h"

#include "platform/rtl/Currency.h"
#include "platform/rtl/FormatNumbers.h"
#include "platform/rtl/SysUtils.h"

#include <algorithm>
#include <cmath>

// Converts between typed text and numbers and decides which keystrokes the text may take. Typed
// text goes through TextToValText first, and the key filter, the grouping and the parsing all work
// on the form it returns. A parsed or stepped value ends in CheckValue, so limits and rounding
// hold for both. EditFormat is shared state: FormatEditText formats with it, and a comma in it
// turns grouping on. The check box functions match a text against value lists and take a list's
// first entry as the text to post.
TDBNumberEditRulesEh::TDBNumberEditRulesEh(const rtl::TFormatSettings& settings) : FSettings(settings) {}

// Limits come first, then rounding to DecimalPlaces: at two places 0.125 scales to 12.5, which
// becomes 12 and returns as 0.12.
double TDBNumberEditRulesEh::CheckValue(double value) const {
    double m = MinValue;
    double M = MaxValue;
    if (m < M) {
        value = std::clamp(value, m, M);
    } else if (m > M) {
        // Here MinValue is above MaxValue, and a limit of 0 counts as unset: 5 and 0 mean at least
        // 5, 0 and -5 mean at most -5. If neither is 0, no limit applies.
        if (M == 0)
            value = std::max(value, m);
        else if (m == 0)
            value = std::min(value, M);
    }
    if (DecimalPlaces > 37) return value;
    double scale = std::pow(10.0, static_cast<double>(DecimalPlaces));
    double scaled = value * scale;
    // Beyond 2^53 a double holds no fraction to round away (and the scaled value may have overflowed): keep it.
    if (!std::isfinite(scaled) || std::fabs(scaled) >= 9007199254740992.0) return value;
    // The default rounding mode rounds half to even.
    return std::nearbyint(scaled) / scale;
}

std::string TDBNumberEditRulesEh::TextToValText(std::string_view text) const {
    std::string t = rtl::Trim(text);
    char dec = FSettings.DecimalSeparator;
    char thou = FSettings.ThousandSeparator;
    // If both separators are the same character nothing is erased, since that would remove the
    // decimal point as well.
    if (thou != dec) std::erase(t, thou);
    // A '.' or ',' that is neither separator counts as the decimal one: with ',' for decimals and
    // a space for thousands, "1.5" becomes "1,5".
    if (dec != '.' && thou != '.') std::replace(t.begin(), t.end(), '.', dec);
    if (dec != ',' && thou != ',') std::replace(t.begin(), t.end(), ',', dec);
    return t;
}

std::string TDBNumberEditRulesEh::ReformatEditText(std::string_view text) const {
    if (text.empty() || text == "-") return std::string(text);
    std::string t = TextToValText(text);
    if (EditFormat.find(',') == std::string::npos) return t;
    std::size_t begin = (!t.empty() && (t[0] == '-' || t[0] == '+')) ? 1 : 0;
    std::size_t end = begin;
    while (end < t.size() && t[end] != FSettings.DecimalSeparator && t[end] != 'E' && t[end] != 'e') ++end;
    std::string grouped;
    for (std::size_t i = begin; i < end; ++i) {
        // A separator goes in wherever a multiple of three digits is left: "1234567.5" has end =
        // 7, so it falls before i = 1 and i = 4, giving "1,234,567.5". The test i > begin keeps
        // "-123" from becoming "-,123".
        if (i > begin && (end - i) % 3 == 0) grouped += FSettings.ThousandSeparator;
        grouped += t[i];
    }
    return t.substr(0, begin) + grouped + t.substr(end);
}

int TDBNumberEditRulesEh::CaretAfterReformat(std::string_view oldText, int oldCaret, std::string_view newText) {
    // The distance to the end of the text is what stays fixed: caret 2 in "12345" is 3 from the
    // end, so in "12,345" it becomes 6 - 3 = 3, still before the same digit.
    int fromEnd = static_cast<int>(oldText.size()) - oldCaret;
    return std::max(0, static_cast<int>(newText.size()) - fromEnd);
}

bool TDBNumberEditRulesEh::IsValidChar(std::string_view text, int selStart, int selLength, char key) const {
    std::size_t start = std::min<std::size_t>(static_cast<std::size_t>(std::max(selStart, 0)), text.size());
    std::size_t len = std::min<std::size_t>(static_cast<std::size_t>(std::max(selLength, 0)), text.size() - start);
    std::string candidate(text.substr(0, start));
    candidate += key;
    candidate += text.substr(start + len);
    candidate = TextToValText(candidate);
    if (candidate.empty()) return true;

    std::size_t point = candidate.find(FSettings.DecimalSeparator);
    if (point != std::string::npos) {
        std::size_t exponent = candidate.find_first_of("Ee", point + 1);
        // Digits of an exponent do not count as decimals: "1.25E3" has the point at 1 and the E at
        // 4, which makes two.
        std::size_t decimals = (exponent == std::string::npos ? candidate.size() : exponent) - point - 1;
        if (decimals > DecimalPlaces) return false;
    }
    for (char c : candidate)
        if (!((c >= '0' && c <= '9') || c == '+' || c == '-' || c == 'E' || c == 'e' ||
              c == FSettings.DecimalSeparator))
            return false;
    if (candidate == "+" || candidate == "-") return true;
    double value = 0;
    if (!rtl::TryStrToFloat(std::string_view(candidate).substr(0, 63), value, FSettings)) return false;
    // Only the sign is tested against the limits while typing. A number that is too large is let
    // through, and ValueFromText brings it into range.
    if (MinValue >= 0 && MaxValue > 0 && value < 0) return false;
    return true;
}

std::optional<double> TDBNumberEditRulesEh::ValueFromText(std::string_view text) const {
    std::string t = TextToValText(text);
    if (t.empty()) return std::nullopt;
    if (t == "+" || t == "-") return 0.0;
    // StrToFloat throws on a text that is no number; WMPaste of the edit control relies on that to
    // undo a paste.
    return CheckValue(rtl::StrToFloat(t, FSettings));
}

std::optional<double> TDBNumberEditRulesEh::SteppedValue(std::optional<double> value, bool increase) const {
    if (Increment == 0) return value;
    double next = !value ? Increment : (increase ? *value + Increment : *value - Increment);
    return CheckValue(next);
}

std::string TDBNumberEditRulesEh::FormatDisplayText(double value, std::string_view displayFormat, bool currency) const {
    if (!displayFormat.empty()) return rtl::FormatFloat(displayFormat, value, FSettings);
    if (currency)
        return rtl::CurrToStrF(rtl::Currency::FromDouble(value), rtl::ffCurrency, FSettings.CurrencyDecimals,
                               FSettings);
    return rtl::FloatToStr(value, FSettings);
}

std::string TDBNumberEditRulesEh::FormatEditText(double value) const {
    return ReformatEditText(rtl::FormatFloat(EditFormat, value, FSettings));
}

std::string TDBNumberEditRulesEh::EditFormatFor(std::string_view displayFormat, bool currency) const {
    if (!displayFormat.empty() || !currency) return DisplayFormatToEditFormat(displayFormat);
    // With two currency decimals this gives ",#.00". The max guards the cast, which would turn a
    // negative count into a huge length.
    return ",#." + std::string(static_cast<std::size_t>(std::max(FSettings.CurrencyDecimals, 0)), '0');
}

std::string TDBNumberEditRulesEh::DisplayFormatToEditFormat(std::string_view format) {
    // Keeps the digit placeholders, comma and point of the first section: "$#,##0.00;(0)" becomes
    // "#,##0.00", and "0.00E+00" becomes "0.00". Quoted text is skipped whole, and an unclosed
    // quote ends the scan.
    std::string result;
    for (std::size_t i = 0; i < format.size(); ++i) {
        char c = format[i];
        if (c == '"' || c == '\'') {
            std::size_t close = format.find(c, i + 1);
            if (close == std::string_view::npos) break;
            i = close;
        } else if (c == ';') {
            break;
        } else if ((c == 'E' || c == 'e') && i + 1 < format.size() && (format[i + 1] == '+' || format[i + 1] == '-')) {
            // Scientific notation: the exponent's digits (up to four zeros) are no digits of the typed number.
            i += 1;
            for (int n = 0; n < 4 && i + 1 < format.size() && format[i + 1] == '0'; ++n) ++i;
        } else if (c == '#' || c == ',' || c == '.' || c == '0') {
            result += c;
        }
    }
    return result;
}

namespace {

// Calls f with each entry of a ";"-separated value list, blanks trimmed, until f returns true. A list ending in ";"
// has no empty last entry.
template <class F> bool CheckBoxRules_ForEachEntry(std::string_view list, F f) {
    std::size_t pos = 0;
    while (pos < list.size()) {
        std::size_t end = list.find(';', pos);
        if (end == std::string_view::npos) end = list.size();
        if (f(rtl::Trim(list.substr(pos, end - pos)))) return true;
        pos = end + 1;
    }
    return false;
}

} // namespace

bool TDBCheckBoxRulesEh::ValueMatch(std::string_view list, std::string_view text) {
    return CheckBoxRules_ForEachEntry(list, [&](const std::string& entry) { return rtl::SameText(entry, text); });
}

std::string TDBCheckBoxRulesEh::FirstValue(std::string_view list) {
    std::string first;
    CheckBoxRules_ForEachEntry(list, [&](const std::string& entry) {
        first = entry;
        return true;
    });
    return first;
}

vcl::TCheckBoxState TDBCheckBoxRulesEh::StateOfText(std::string_view text, std::string_view valueChecked,
                                                    std::string_view valueUnchecked) {
    // The checked list is asked first, so a text found in both lists counts as checked.
    if (ValueMatch(valueChecked, text)) return vcl::cbChecked;
    if (ValueMatch(valueUnchecked, text)) return vcl::cbUnchecked;
    return vcl::cbGrayed;
}

std::string TDBCheckBoxRulesEh::PostText(vcl::TCheckBoxState state, std::string_view valueChecked,
                                         std::string_view valueUnchecked) {
    return FirstValue(state == vcl::cbChecked ? valueChecked : valueUnchecked);
}
