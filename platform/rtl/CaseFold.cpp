// Simple case folding through utf8proc (see CaseFold.h).
#include "platform/rtl/CaseFold.h"

#include <utf8proc.h>

namespace rtl {

namespace {

// The length in bytes of the character at the start of Text and its code point; a byte that starts no valid
// character is one byte standing for itself (Code -1).
size_t CaseFold_Next(std::string_view Text, utf8proc_int32_t& Code) {
    const auto* bytes = reinterpret_cast<const utf8proc_uint8_t*>(Text.data());
    const utf8proc_ssize_t n = utf8proc_iterate(bytes, static_cast<utf8proc_ssize_t>(Text.size()), &Code);
    if (n > 0) return static_cast<size_t>(n);
    Code = -1;
    return 1;
}

// The simple case folding of one character. utf8proc gives the full folding; where that is one character it is the
// simple one too. A character whose full folding is several (sharp s, the capital sharp s, Greek letters with a
// subscript iota) folds simply to its lower case, which is a single character or the character itself; the capital
// I with a dot keeps itself, its only folding being the Turkic one.
utf8proc_int32_t CaseFold_Simple(utf8proc_int32_t Code) {
    utf8proc_int32_t folded[4];
    int boundClass = 0;
    const utf8proc_ssize_t n = utf8proc_decompose_char(Code, folded, 4, UTF8PROC_CASEFOLD, &boundClass);
    if (n == 1) return folded[0];
    if (Code == 0x130) return Code;
    return utf8proc_tolower(Code);
}

} // namespace

std::string FoldCase(std::string_view Text) {
    std::string out;
    out.reserve(Text.size());
    for (size_t i = 0; i < Text.size();) {
        utf8proc_int32_t code = 0;
        const size_t len = CaseFold_Next(Text.substr(i), code);
        if (code < 0 || code < 0x41) {
            out.append(Text.substr(i, len));
        } else {
            utf8proc_uint8_t encoded[4];
            const utf8proc_ssize_t n = utf8proc_encode_char(CaseFold_Simple(code), encoded);
            out.append(reinterpret_cast<const char*>(encoded), static_cast<size_t>(n));
        }
        i += len;
    }
    return out;
}

size_t Utf8CharCount(std::string_view Text) {
    size_t count = 0;
    for (size_t i = 0; i < Text.size(); ++count) {
        utf8proc_int32_t code = 0;
        i += CaseFold_Next(Text.substr(i), code);
    }
    return count;
}

std::string_view Utf8Prefix(std::string_view Text, size_t Count) {
    size_t i = 0;
    for (size_t chars = 0; chars < Count && i < Text.size(); ++chars) {
        utf8proc_int32_t code = 0;
        i += CaseFold_Next(Text.substr(i), code);
    }
    return Text.substr(0, i);
}

bool StartsWithFolded(std::string_view Text, std::string_view Prefix) {
    return MatchesFolded(Text, FoldCase(Prefix), true);
}

bool SameTextFolded(std::string_view A, std::string_view B) {
    return MatchesFolded(A, FoldCase(B), false);
}

// Each character of Text folded as FoldCase folds it, held against the next bytes of Folded. A folded character, or a
// byte that starts none, parses again as the same one character, so Folded is matched once as many characters of
// Text have been as it has.
bool MatchesFolded(std::string_view Text, std::string_view Folded, bool Partial) {
    size_t at = 0;
    for (size_t i = 0; i < Text.size();) {
        if (at == Folded.size()) return Partial;
        const auto byte = static_cast<unsigned char>(Text[i]);
        if (byte < 0x80) {
            const char folded = static_cast<char>(byte >= 'A' && byte <= 'Z' ? byte + ('a' - 'A') : byte);
            if (Folded[at] != folded) return false;
            ++at;
            ++i;
            continue;
        }
        utf8proc_int32_t code = 0;
        const size_t len = CaseFold_Next(Text.substr(i), code);
        std::string_view folded = Text.substr(i, len);
        utf8proc_uint8_t encoded[4];
        if (code >= 0) {
            const utf8proc_ssize_t n = utf8proc_encode_char(CaseFold_Simple(code), encoded);
            folded = {reinterpret_cast<const char*>(encoded), static_cast<size_t>(n)};
        }
        if (Folded.substr(at, folded.size()) != folded) return false;
        at += folded.size();
        i += len;
    }
    return at == Folded.size();
}

std::string Utf8Char(char32_t Code) {
    if (!utf8proc_codepoint_valid(static_cast<utf8proc_int32_t>(Code))) return {};
    utf8proc_uint8_t encoded[4];
    const utf8proc_ssize_t n = utf8proc_encode_char(static_cast<utf8proc_int32_t>(Code), encoded);
    return std::string(reinterpret_cast<const char*>(encoded), static_cast<size_t>(n));
}

} // namespace rtl
