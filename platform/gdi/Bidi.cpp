// The bidirectional algorithm and Arabic joining over GNU FriBidi (the only file that includes its header).
#include "platform/gdi/Bidi.h"

#include <fribidi.h>

#include <numeric>

namespace gdi {

namespace {

// Characters below U+0590 (Latin, Greek, Cyrillic, punctuation) are never right-to-left, never joined and never
// controls; most lines hold nothing else.
bool Bidi_IsPlain(char32_t c) {
    return c < 0x0590;
}

bool Bidi_IsControl(char32_t c) {
    return c == 0x061C || c == 0x200E || c == 0x200F || (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

// The three vectors run parallel, one entry per character of the text. Callers look at ok before
// they use them and fall back to the plain text when it is false.
struct Bidi_Paragraph {
    std::vector<FriBidiChar> chars;
    std::vector<FriBidiCharType> types;
    std::vector<FriBidiLevel> levels;
    FriBidiParType base = FRIBIDI_PAR_LTR;
    bool ok = false;
};

// Levels (rules P2 to I2) and the joined forms of Text with the paragraph direction given.
Bidi_Paragraph Bidi_Resolve(std::u32string_view text, bool rightToLeft) {
    Bidi_Paragraph p;
    const auto len = static_cast<FriBidiStrIndex>(text.size());
    p.chars.assign(text.begin(), text.end());
    p.types.resize(text.size());
    p.levels.resize(text.size());
    std::vector<FriBidiBracketType> brackets(text.size());
    std::vector<FriBidiJoiningType> joining(text.size());
    std::vector<FriBidiArabicProp> arabic(text.size());
    // Passed by address below, since FriBidi takes the direction asked for and writes back the one
    // it resolved.
    p.base = rightToLeft ? FRIBIDI_PAR_RTL : FRIBIDI_PAR_LTR;
    fribidi_get_bidi_types(p.chars.data(), len, p.types.data());
    fribidi_get_bracket_types(p.chars.data(), len, p.types.data(), brackets.data());
    if (!fribidi_get_par_embedding_levels_ex(p.types.data(), brackets.data(), len, &p.base, p.levels.data())) return p;
    fribidi_get_joining_types(p.chars.data(), len, joining.data());
    // The joining types are the starting values that fribidi_join_arabic then updates in place
    // from the neighbours and levels.
    std::copy(joining.begin(), joining.end(), arabic.begin());
    fribidi_join_arabic(p.types.data(), len, p.levels.data(), arabic.data());
    // Shaping replaces characters in place, one for one, so an index into chars still matches the
    // same index in the text.
    fribidi_shape(FRIBIDI_FLAG_SHAPE_MIRRORING | FRIBIDI_FLAG_SHAPE_ARAB_PRES, p.levels.data(), len, arabic.data(),
                  p.chars.data());
    p.ok = true;
    return p;
}

// The identity result: each character at its own index, on level 0. It also serves as the fallback
// when FriBidi reports failure.
BidiLine Bidi_AsIs(std::u32string_view text) {
    BidiLine line{std::u32string(text), std::vector<size_t>(text.size()), std::vector<unsigned char>(text.size(), 0)};
    std::iota(line.LogicalIndex.begin(), line.LogicalIndex.end(), size_t{0});
    return line;
}

} // namespace

bool BidiNeedsWork(std::u32string_view text) {
    for (char32_t c : text)
        if (!Bidi_IsPlain(c)) return true;
    return false;
}

BidiLine BidiReorder(std::u32string_view text, bool rightToLeft) {
    // A right-to-left paragraph is resolved even when it holds only plain characters, because the
    // direction alone can move them: "abc." shows as ".abc".
    if (text.empty() || (!rightToLeft && !BidiNeedsWork(text))) return Bidi_AsIs(text);
    Bidi_Paragraph p = Bidi_Resolve(text, rightToLeft);
    if (!p.ok) return Bidi_AsIs(text);
    std::vector<FriBidiStrIndex> map(text.size());
    // Starts as the identity; FriBidi permutes it together with the characters, so map[k] ends up
    // as the stored index of the k-th character shown.
    std::iota(map.begin(), map.end(), 0);
    const std::vector<FriBidiLevel> levels = p.levels; // in stored order (reordering may move them)
    if (!fribidi_reorder_line(FRIBIDI_FLAG_REORDER_NSM, p.types.data(), static_cast<FriBidiStrIndex>(text.size()), 0,
                              p.base, p.levels.data(), p.chars.data(), map.data()))
        return Bidi_AsIs(text);
    BidiLine line;
    line.Visual.reserve(text.size());
    line.LogicalIndex.reserve(text.size());
    line.Level.reserve(text.size());
    for (size_t k = 0; k < text.size(); ++k) {
        const auto logical = static_cast<size_t>(map[k]);
        // Controls are dropped only now, after they have steered the order, so the result can be
        // shorter than the text. The three vectors are filled together and stay parallel.
        if (Bidi_IsControl(text[logical])) continue;
        line.Visual.push_back(p.chars[k]);
        line.LogicalIndex.push_back(logical);
        // Indexed by stored position, as levels was copied before the reordering. For "a" followed
        // by two Hebrew letters, LogicalIndex becomes 0, 2, 1 and Level 0, 1, 1.
        line.Level.push_back(static_cast<unsigned char>(levels[logical]));
    }
    return line;
}

std::u32string BidiShape(std::u32string_view text) {
    if (!BidiNeedsWork(text)) return std::u32string(text);
    Bidi_Paragraph p = Bidi_Resolve(text, false);
    if (!p.ok) return std::u32string(text);
    // Nothing is reordered or dropped here, so the result has the length of the text and can be
    // measured by stored index.
    return std::u32string(p.chars.begin(), p.chars.end());
}

} // namespace gdi
