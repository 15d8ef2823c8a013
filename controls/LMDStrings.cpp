// The library's string routines (see LMDStrings.h).
#include "controls/LMDStrings.h"

#include "platform/rtl/Files.h"
#include "platform/rtl/SysUtils.h"

#include <algorithm>

// Builds, measures and takes apart byte strings, returning new ones except in LMDSetCodedString,
// which edits its text in place. The filling routines end in LMDFillString, the coded-string
// routines share the rule that a separator stands between two fields, and each encoder has a
// decoder that must be changed in step with it. Positions handed to callers count from 1, so 0 is
// free to mean not found.
std::string LMDFillString(int Count, char C) {
    return Count > 0 ? std::string(static_cast<size_t>(Count), C) : "";
}

std::string LMDSpace(int Count) {
    return LMDFillString(Count, ' ');
}

std::string LMDAddCharL(std::string_view S, int Len, char C) {
    // When S is longer than Len the count goes negative, which LMDFillString turns into no
    // filling.
    return LMDFillString(Len - static_cast<int>(S.size()), C) + std::string(S);
}

std::string LMDAddCharR(std::string_view S, int Len, char C) {
    return std::string(S) + LMDFillString(Len - static_cast<int>(S.size()), C);
}

std::string LMDAddSpaceL(std::string_view S, int Len) {
    return LMDAddCharL(S, Len, ' ');
}
std::string LMDAddSpaceR(std::string_view S, int Len) {
    return LMDAddCharR(S, Len, ' ');
}
std::string LMDAddZeroL(std::string_view S, int Len) {
    return LMDAddCharL(S, Len, '0');
}
std::string LMDAddZeroR(std::string_view S, int Len) {
    return LMDAddCharR(S, Len, '0');
}

bool LMDEmpty(std::string_view S) {
    return std::all_of(S.begin(), S.end(), [](char c) { return c == ' '; });
}

std::string LMDTrimL(std::string_view S) {
    return rtl::TrimLeft(S);
}
std::string LMDTrimR(std::string_view S) {
    return rtl::TrimRight(S);
}
std::string LMDTrim(std::string_view S) {
    return rtl::Trim(S);
}

int LMDCount(std::string_view S, char C) {
    return static_cast<int>(std::count(S.begin(), S.end(), C));
}

int LMDBackPos(char C, std::string_view S) {
    size_t at = S.rfind(C);
    return at == std::string_view::npos ? 0 : static_cast<int>(at) + 1;
}

std::string LMDReplaceChar(std::string_view S, char OldChar, char NewChar) {
    std::string r(S);
    std::replace(r.begin(), r.end(), OldChar, NewChar);
    return r;
}

std::string LMDGetFirstString(std::string_view S, char Separator) {
    return std::string(S.substr(0, S.find(Separator)));
}

std::string LMDGetSecondString(std::string_view S, char Separator) {
    size_t at = S.find(Separator);
    if (at == std::string_view::npos) return std::string(S);
    return std::string(S.substr(at + 1, 255));
}

int LMDScanToNumber(std::string_view S) {
    for (size_t i = 0; i < S.size(); ++i)
        if (S[i] >= '0' && S[i] <= '9') return static_cast<int>(i) + 1;
    return 0;
}

std::string LMDSlashAdd(std::string_view Path) {
    // LMDEmpty is tested first because back() on an empty text is undefined. An empty path becomes
    // "/".
    if (!LMDEmpty(Path) && Path.back() == rtl::PathDelim) return std::string(Path);
    return std::string(Path) + rtl::PathDelim;
}

std::string LMDSlashRemove(std::string_view Path) {
    if (LMDEmpty(Path) || Path.back() != rtl::PathDelim) return std::string(Path);
    return std::string(Path.substr(0, Path.size() - 1));
}

std::string LMDCodeString(std::span<const std::string> Texts, char Separator) {
    std::string r;
    for (size_t i = 0; i < Texts.size(); ++i) {
        if (i > 0) r += Separator;
        r += Texts[i];
    }
    return r;
}

std::string LMDCodeString(std::initializer_list<std::string> Texts, char Separator) {
    return LMDCodeString(std::span<const std::string>(Texts.begin(), Texts.size()), Separator);
}

std::string LMDCodeInt(std::span<const int> Values, char Separator) {
    std::string r;
    for (size_t i = 0; i < Values.size(); ++i) {
        if (i > 0) r += Separator;
        r += rtl::IntToStr(Values[i]);
    }
    return r;
}

std::string LMDCodeInt(std::initializer_list<int> Values, char Separator) {
    return LMDCodeInt(std::span<const int>(Values.begin(), Values.size()), Separator);
}

int LMDGetCodedCount(std::string_view S, char Separator) {
    if (S.empty()) return 0;
    // Separators at the ends count too: "a;;" has three fields, the last two empty.
    return LMDCount(S, Separator) + 1;
}

std::string LMDGetCodedString(std::string_view S, char Separator, int Index) {
    if (Index < 0) return {};
    size_t start = 0;
    for (int k = 0; k < Index; ++k) {
        size_t at = S.find(Separator, start);
        if (at == std::string_view::npos) return {};
        start = at + 1;
    }
    // In the last field find gives npos; the difference is then at least as large as what remains,
    // so substr stops at the end of the text.
    return std::string(S.substr(start, S.find(Separator, start) - start));
}

int LMDGetCodedInt(std::string_view S, char Separator, int Index) {
    std::string field = LMDGetCodedString(S, Separator, Index);
    return field.empty() ? -1 : rtl::StrToInt(field);
}

// Finds the field as the half-open range p to q and replaces it. For field 1 of "a;b;c", p is 3
// and q ends at 4, so the value "xx" gives "a;xx;c". For field 3 of "a", three separators are
// appended, p and q both become 5, and "x" gives "a;;;x".
void LMDSetCodedString(std::string& S, std::string_view Value, char Separator, int Index) {
    // Positions count from 1, as the steps below are written.
    const int len = static_cast<int>(S.size());
    auto at = [&](int pos) { return S[static_cast<size_t>(pos - 1)]; };
    // 1. Past the Index-th separator (or the end).
    int p = 1, passed = 0;
    while (passed < Index && p <= len) {
        if (at(p) == Separator) ++passed;
        ++p;
    }
    const int passedBefore = passed;
    // 2. On to the end of the field, leaving its separator out.
    int q = p;
    while (passed < Index + 1 && q <= len) {
        if (at(q) == Separator) ++passed;
        ++q;
    }
    // The last step may have gone over the separator. An empty range must stay as it is, since
    // at(q - 1) would then look before the field, or before the text when p is 1.
    if (q != p && at(q - 1) == Separator) --q;
    // 3. The separators that are missing come first.
    if (passedBefore < Index) {
        int missing = Index - passedBefore;
        S.append(static_cast<size_t>(missing), Separator);
        p += missing;
        q += missing;
    }
    // 4. The field's range gives way to the value.
    S.replace(static_cast<size_t>(p - 1), static_cast<size_t>(q - p), Value);
}

namespace {

// Shared by both directions: the key always feeds on the scrambled byte.
uint32_t Strings_NextKey(uint32_t key, uint8_t scrambled) {
    // The mask keeps the key at 16 bits, so the callers' k >> 8 is one byte. With key 0x1234, "A"
    // (0x41) becomes 0x41 ^ 0x12 = 0x53, and the next key is 0x2321.
    return ((key + scrambled) * 61997u + 17254u) & 0xFFFFu;
}

} // namespace

std::string LMDEncode(std::string_view S, uint32_t Key) {
    uint32_t k = Key & 0xFFFFu;
    std::string r(S.size(), '\0');
    for (size_t i = 0; i < S.size(); ++i) {
        auto o = static_cast<uint8_t>(static_cast<uint8_t>(S[i]) ^ (k >> 8));
        r[i] = static_cast<char>(o);
        k = Strings_NextKey(k, o);
    }
    return r;
}

std::string LMDDecode(std::string_view S, uint32_t Key) {
    uint32_t k = Key & 0xFFFFu;
    std::string r(S.size(), '\0');
    for (size_t i = 0; i < S.size(); ++i) {
        auto o = static_cast<uint8_t>(S[i]);
        r[i] = static_cast<char>(o ^ (k >> 8));
        k = Strings_NextKey(k, o);
    }
    return r;
}

std::string LMDEncode64(std::string_view S) {
    std::string r = rtl::IntToStr(static_cast<int64_t>(S.size())) + ":";
    std::string padded(S);
    // The padding formula adds nothing to an empty text, so that case supplies its group itself;
    // the explicit length 3 keeps the zero byte in the string.
    if (padded.empty())
        padded = std::string("  \0", 3);
    else
        padded.append((3 - padded.size() % 3) % 3, ' ');
    for (size_t i = 0; i < padded.size(); i += 3) {
        uint32_t v = static_cast<uint32_t>(static_cast<uint8_t>(padded[i])) << 16 |
                     static_cast<uint32_t>(static_cast<uint8_t>(padded[i + 1])) << 8 |
                     static_cast<uint8_t>(padded[i + 2]);
        // Takes 6 bits at a time from the top: "A" is padded to 0x41 0x20 0x20, which splits into
        // 16, 18, 0 and 32 and gives "1:@B0P".
        for (int shift = 18; shift >= 0; shift -= 6) r += static_cast<char>(((v >> shift) & 63) + 48);
    }
    return r;
}

std::string LMDDecode64(std::string_view S) {
    size_t colon = S.find(':');
    std::string_view lengthText = colon == std::string_view::npos ? std::string_view() : S.substr(0, colon);
    // Without a colon the length text is empty, which is no integer, so StrToInt raises before any
    // group is read.
    int length = rtl::StrToInt(lengthText);
    std::string_view groups = colon == std::string_view::npos ? std::string_view() : S.substr(colon + 1);
    std::string r;
    for (size_t i = 0; i + 4 <= groups.size(); i += 4) {
        auto digit = [&](size_t j) { return static_cast<int32_t>(static_cast<uint8_t>(groups[i + j])) - 48; };
        // Signed, because a character below "0" gives a negative digit; the masks below still cut
        // out single bytes.
        int32_t v = digit(0) * 262144 + digit(1) * 4096 + digit(2) * 64 + digit(3);
        r += static_cast<char>((v >> 16) & 255);
        r += static_cast<char>((v >> 8) & 255);
        r += static_cast<char>(v & 255);
    }
    // Cuts off the padding; the minimum keeps a stated length above the decoded bytes from adding
    // zero bytes.
    r.resize(std::min(r.size(), static_cast<size_t>(std::max(length, 0))));
    return r;
}
