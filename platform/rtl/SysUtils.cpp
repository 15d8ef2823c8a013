// Exceptions, Format, string helpers and number conversion of the runtime (see SysUtils.h).
#include "platform/rtl/SysUtils.h"

#include <utf8proc.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cctype>
#include <limits>

namespace rtl {

void Abort() {
    throw EAbort();
}

// ---- Format ----------------------------------------------------------------------------------------------------

namespace {

std::string SysUtils_PadTo(std::string text, int width, bool left) {
    if (width > 0 && static_cast<int>(text.size()) < width) {
        std::string pad(static_cast<size_t>(width) - text.size(), ' ');
        text = left ? text + pad : pad + text;
    }
    return text;
}

std::string SysUtils_GroupThousands(const std::string& digits) {
    std::string out;
    int n = static_cast<int>(digits.size());
    for (int i = 0; i < n; ++i) {
        out += digits[static_cast<size_t>(i)];
        int rest = n - i - 1;
        if (rest > 0 && rest % 3 == 0) out += ',';
    }
    return out;
}

// Fixed notation with thousands separators: "1,234.50".
std::string SysUtils_NumberText(double value, int digits) {
    char buf[512];
    std::snprintf(buf, sizeof buf, "%.*f", std::clamp(digits, 0, 18), std::fabs(value));
    std::string s = buf;
    auto dot = s.find('.');
    std::string intPart = s.substr(0, dot);
    std::string frac = dot == std::string::npos ? "" : s.substr(dot);
    std::string out = SysUtils_GroupThousands(intPart) + frac;
    bool negative = value < 0 && std::any_of(buf, buf + std::strlen(buf), [](char c) { return c >= '1' && c <= '9'; });
    return negative ? "-" + out : out;
}

[[noreturn]] void SysUtils_BadFormat(std::string_view format) {
    throw EConvertError("Format '" + std::string(format) + "' invalid or incompatible with argument");
}

} // namespace

std::string FormatV(std::string_view format, const FormatArgs& args) {
    std::string out;
    size_t next = 0;
    for (size_t i = 0; i < format.size(); ++i) {
        char c = format[i];
        if (c != '%') {
            out += c;
            continue;
        }
        if (++i >= format.size()) SysUtils_BadFormat(format);
        if (format[i] == '%') {
            out += '%';
            continue;
        }
        bool left = false;
        if (format[i] == '-') {
            left = true;
            ++i;
        }
        int width = -1, precision = -1;
        auto readNumber = [&](int& target) {
            if (i < format.size() && format[i] == '*') {
                if (next >= args.Items.size() || !std::holds_alternative<int64_t>(args.Items[next]))
                    SysUtils_BadFormat(format);
                target = static_cast<int>(std::get<int64_t>(args.Items[next++]));
                ++i;
                return;
            }
            if (i < format.size() && std::isdigit(static_cast<unsigned char>(format[i]))) {
                target = 0;
                while (i < format.size() && std::isdigit(static_cast<unsigned char>(format[i])))
                    target = target * 10 + (format[i++] - '0');
            }
        };
        readNumber(width);
        if (i < format.size() && format[i] == '.') {
            ++i;
            precision = 0;
            readNumber(precision);
        }
        if (i >= format.size() || next >= args.Items.size()) SysUtils_BadFormat(format);
        char kind = static_cast<char>(std::tolower(static_cast<unsigned char>(format[i])));
        const FormatArg& arg = args.Items[next++];
        std::string text;
        char buf[512];
        switch (kind) {
        case 'd':
        case 'u': {
            if (!std::holds_alternative<int64_t>(arg)) SysUtils_BadFormat(format);
            int64_t v = std::get<int64_t>(arg);
            if (kind == 'u') v = static_cast<int64_t>(static_cast<uint32_t>(v));
            text = std::to_string(v < 0 ? -v : v);
            if (precision > static_cast<int>(text.size()))
                text = std::string(static_cast<size_t>(precision) - text.size(), '0') + text;
            if (v < 0) text = "-" + text;
            break;
        }
        case 'x': {
            if (!std::holds_alternative<int64_t>(arg)) SysUtils_BadFormat(format);
            std::snprintf(buf, sizeof buf, "%llX", static_cast<unsigned long long>(std::get<int64_t>(arg)));
            text = buf;
            if (precision > static_cast<int>(text.size()))
                text = std::string(static_cast<size_t>(precision) - text.size(), '0') + text;
            break;
        }
        case 'p': {
            if (!std::holds_alternative<int64_t>(arg)) SysUtils_BadFormat(format);
            std::snprintf(buf, sizeof buf, "%0*llX", static_cast<int>(2 * sizeof(void*)),
                          static_cast<unsigned long long>(std::get<int64_t>(arg)));
            text = buf;
            break;
        }
        case 'f':
        case 'e':
        case 'g':
        case 'n':
        case 'm': {
            double v;
            if (std::holds_alternative<double>(arg))
                v = std::get<double>(arg);
            else if (std::holds_alternative<int64_t>(arg))
                v = static_cast<double>(std::get<int64_t>(arg));
            else
                SysUtils_BadFormat(format);
            if (kind == 'f') {
                std::snprintf(buf, sizeof buf, "%.*f", precision < 0 ? 2 : std::min(precision, 18), v);
                text = buf;
            } else if (kind == 'e') {
                text = FloatToStrF(v, ffExponent, precision < 0 ? 15 : precision, 3);
            } else if (kind == 'g') {
                text = FloatToStrF(v, ffGeneral, precision < 0 ? 15 : precision, 3);
            } else if (kind == 'n') {
                text = SysUtils_NumberText(v, precision < 0 ? 2 : precision);
            } else {
                text = FloatToStrF(v, ffCurrency, 15, precision < 0 ? 2 : precision);
            }
            break;
        }
        case 's': {
            if (std::holds_alternative<std::string>(arg))
                text = std::get<std::string>(arg);
            else
                SysUtils_BadFormat(format);
            if (precision >= 0 && static_cast<int>(text.size()) > precision)
                text.resize(static_cast<size_t>(precision));
            break;
        }
        default: SysUtils_BadFormat(format);
        }
        out += SysUtils_PadTo(std::move(text), width, left);
    }
    return out;
}

// ---- strings -----------------------------------------------------------------------------------------------------

int Pos(std::string_view sub, std::string_view s) {
    if (sub.empty()) return 0;
    auto at = s.find(sub);
    return at == std::string_view::npos ? 0 : static_cast<int>(at) + 1;
}

std::string Copy(std::string_view s, int index, int count) {
    if (index < 1) index = 1;
    if (count <= 0 || index > static_cast<int>(s.size())) return {};
    size_t from = static_cast<size_t>(index - 1);
    return std::string(s.substr(from, std::min(static_cast<size_t>(count), s.size() - from)));
}

void Delete(std::string& s, int index, int count) {
    if (index < 1 || index > static_cast<int>(s.size()) || count <= 0) return;
    size_t from = static_cast<size_t>(index - 1);
    s.erase(from, std::min(static_cast<size_t>(count), s.size() - from));
}

void Insert(std::string_view sub, std::string& s, int index) {
    if (index < 1) index = 1;
    size_t at = std::min(static_cast<size_t>(index - 1), s.size());
    s.insert(at, sub);
}

namespace {
bool SysUtils_IsTrimmed(char c) {
    return static_cast<unsigned char>(c) <= ' ';
}
} // namespace

std::string Trim(std::string_view s) {
    return TrimRight(TrimLeft(s));
}

std::string TrimLeft(std::string_view s) {
    size_t i = 0;
    while (i < s.size() && SysUtils_IsTrimmed(s[i])) ++i;
    return std::string(s.substr(i));
}

std::string TrimRight(std::string_view s) {
    size_t n = s.size();
    while (n > 0 && SysUtils_IsTrimmed(s[n - 1])) --n;
    return std::string(s.substr(0, n));
}

std::string UpperCase(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}

std::string LowerCase(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

int CompareStr(std::string_view a, std::string_view b) {
    int r = a.compare(b);
    return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

int CompareText(std::string_view a, std::string_view b) {
    return CompareStr(UpperCase(a), UpperCase(b));
}

bool SameText(std::string_view a, std::string_view b) {
    // Compared in place: parsers ask this for every tag they pass.
    if (a.size() != b.size()) return false;
    auto upper = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; };
    for (size_t i = 0; i < a.size(); ++i)
        if (upper(a[i]) != upper(b[i])) return false;
    return true;
}

std::string StringOfChar(char c, int count) {
    return std::string(static_cast<size_t>(std::max(count, 0)), c);
}

std::string QuotedStr(std::string_view s) {
    return "'" + StringReplace(s, "'", "''", rfReplaceAll) + "'";
}

namespace {

// The character of a well-formed UTF-8 sequence at the start of S and its length in Bytes; -1 when S starts with a
// byte no such sequence starts with (a stray continuation byte, an overlong form, a surrogate, a cut sequence).
long SysUtils_Utf8CharAt(std::string_view s, size_t& bytes) {
    const auto b = [&](size_t i) { return static_cast<unsigned char>(s[i]); };
    const unsigned char lead = b(0);
    bytes = 1;
    if (lead < 0x80) return lead;
    size_t length = 0;
    long code = 0, least = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, code = lead & 0x1F, least = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, code = lead & 0x0F, least = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, code = lead & 0x07, least = 0x10000;
    } else {
        return -1;
    }
    if (s.size() < length) return -1;
    for (size_t i = 1; i < length; ++i) {
        if ((b(i) & 0xC0) != 0x80) return -1;
        code = (code << 6) | (b(i) & 0x3F);
    }
    if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return -1;
    bytes = length;
    return code;
}

// Characters that change the direction text is shown in, that break the message's line, or that show as nothing:
// quoted raw, they would make a message read in another order than it was written ("02" and a right-to-left override
// turn the rest around), or hide what the file holds ("0\u200B2" shown as "02"). They are Unicode's format
// characters (the direction marks, embeddings and isolates, the zero width space, the tag characters, the invisible
// operators, the interlinear annotation marks) and its default-ignorable ones (variation selectors, fillers), as
// utf8proc's tables of this machine know them, beside the C1 controls and the line and paragraph separators.
bool SysUtils_ShownAsCodePoint(long code) {
    if ((code >= 0x80 && code <= 0x9F) || code == 0x2028 || code == 0x2029) return true;
    const auto c = static_cast<utf8proc_int32_t>(code);
    return utf8proc_category(c) == UTF8PROC_CATEGORY_CF || utf8proc_get_property(c)->ignorable;
}

// The zero width joiner and non-joiner: scripts need them between letters (and the marks that sit on letters) to show
// a name as it is written; anywhere else they only hide what stands there ("0\u200D2" shown as "02").
bool SysUtils_IsJoiner(long code) {
    return code == 0x200C || code == 0x200D;
}

bool SysUtils_IsLetterOrMark(long code) {
    if (code < 0) return false;
    const utf8proc_category_t category = utf8proc_category(static_cast<utf8proc_int32_t>(code));
    return category >= UTF8PROC_CATEGORY_LU && category <= UTF8PROC_CATEGORY_ME;
}

} // namespace

std::string ShortenedInput(std::string_view s, size_t maxBytes) {
    // Character by character, so that no character is cut in half and what cannot be shown as it is shows escaped:
    // a control byte (it would end the message where a NUL stands, or break its line; a tab stays, as the blank it
    // shows as) and a byte of no UTF-8 character as "\xNN", a direction control as "U+NNNN".
    std::string out;
    out.reserve(std::min(s.size(), maxBytes) + 8);
    size_t at = 0;
    long before = -1; // the character before, -1 for none or a byte of none
    while (at < s.size()) {
        size_t bytes = 1;
        const long code = SysUtils_Utf8CharAt(s.substr(at), bytes);
        if (at + bytes > maxBytes) break;
        size_t nextBytes = 1;
        const bool joins = SysUtils_IsJoiner(code) && SysUtils_IsLetterOrMark(before) && at + bytes < s.size() &&
                           SysUtils_IsLetterOrMark(SysUtils_Utf8CharAt(s.substr(at + bytes), nextBytes));
        if (code < 0 || (code < 0x20 && code != '\t') || code == 0x7F)
            out += Format("\\x%.2X", static_cast<int>(static_cast<unsigned char>(s[at])));
        else if (SysUtils_ShownAsCodePoint(code) && !joins)
            out += Format("U+%.4X", static_cast<int>(code));
        else
            out.append(s.substr(at, bytes));
        before = code;
        at += bytes;
    }
    return at < s.size() ? out + "..." : out;
}

std::string ShownName(std::string_view s) {
    return ShortenedInput(s, s.size());
}

std::string SysErrorMessage(int errorCode) {
    std::string text = std::strerror(errorCode);
    return text.empty() || text.back() == '.' ? text : text + ".";
}

std::string StringReplace(std::string_view s, std::string_view oldPattern, std::string_view newPattern,
                          unsigned flags) {
    if (oldPattern.empty()) return std::string(s);
    std::string hay = (flags & rfIgnoreCase) ? UpperCase(s) : std::string(s);
    std::string needle = (flags & rfIgnoreCase) ? UpperCase(oldPattern) : std::string(oldPattern);
    std::string out;
    size_t from = 0;
    while (true) {
        size_t at = hay.find(needle, from);
        if (at == std::string::npos) break;
        out.append(s.substr(from, at - from));
        out.append(newPattern);
        from = at + needle.size();
        if (!(flags & rfReplaceAll)) break;
    }
    out.append(s.substr(from));
    return out;
}

// ---- numbers -----------------------------------------------------------------------------------------------------

std::string IntToStr(int64_t value) {
    return std::to_string(value);
}

std::string IntToHex(int64_t value, int digits) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%0*llX", std::clamp(digits, 0, 16), static_cast<unsigned long long>(value));
    return buf;
}

bool TryStrToInt64(std::string_view s, int64_t& value) {
    size_t i = 0, n = s.size();
    while (i < n && s[i] == ' ') ++i;
    while (n > i && s[n - 1] == ' ') --n;
    bool negative = false;
    if (i < n && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
    if (i == n) return false;
    uint64_t v = 0;
    for (; i < n; ++i) {
        char c = s[i];
        if (c < '0' || c > '9') return false;
        if (v > (uint64_t{1} << 63) / 10) return false;
        v = v * 10 + static_cast<uint64_t>(c - '0');
        if (v > (uint64_t{1} << 63)) return false;
    }
    if (!negative && v > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) return false;
    value = negative ? static_cast<int64_t>(0 - v) : static_cast<int64_t>(v);
    return true;
}

bool TryStrToInt(std::string_view s, int& value) {
    int64_t v;
    if (!TryStrToInt64(s, v) || v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max())
        return false;
    value = static_cast<int>(v);
    return true;
}

int StrToInt(std::string_view s) {
    int v;
    if (!TryStrToInt(s, v)) throw EConvertError(Format(msg::SInvalidInteger, ShortenedInput(s)));
    return v;
}

int64_t StrToInt64(std::string_view s) {
    int64_t v;
    if (!TryStrToInt64(s, v)) throw EConvertError(Format(msg::SInvalidInteger, ShortenedInput(s)));
    return v;
}

int StrToIntDef(std::string_view s, int defaultValue) {
    int v;
    return TryStrToInt(s, v) ? v : defaultValue;
}

bool SysLocaleFarEast() {
    const char* locale = nullptr;
    for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"})
        if (const char* value = std::getenv(name); value && *value) {
            locale = value;
            break;
        }
    if (!locale) return false;
    // "ja_JP.UTF-8", "zh_TW", "ko": the language is what comes before the territory, the code set and the modifier.
    const std::string_view text(locale);
    const std::string_view language = text.substr(0, text.find_first_of("_.@"));
    return language == "zh" || language == "ja" || language == "ko";
}

} // namespace rtl
