// The order in which a line of text shows: the Unicode bidirectional algorithm run over one line (GNU FriBidi does
// the work), with Arabic letters turned into their joined forms and mirrored characters (brackets) mirrored inside
// right-to-left runs. Text output (ExtTextOut, DrawText) calls it before it draws; measuring uses the joined forms.
// Not here: line breaking (DrawText wraps first, then each line is reordered) and font fallback.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace gdi {

// A line in the order it shows, left to right: Visual[k] is the character drawn k-th (its joined form, mirrored
// where it has to be); LogicalIndex[k] is where it stands in the text given. Bidirectional control characters
// (LRM, RLM, the embeddings, overrides and isolates) steer the order and are left out.
// Level[k] is the embedding level Visual[k] was given: odd where it reads right to left.
struct BidiLine {
    std::u32string Visual;
    std::vector<size_t> LogicalIndex;
    std::vector<unsigned char> Level;
};

// Reorders Text for a paragraph that reads right to left (RightToLeft) or left to right. A left-to-right line
// without a right-to-left character comes back as it is, without work.
BidiLine BidiReorder(std::u32string_view Text, bool RightToLeft);

// Text in its stored order with Arabic letters in the forms they take joined to their neighbours (the widths that
// show); other text is returned as it is.
std::u32string BidiShape(std::u32string_view Text);

// True when Text holds a character that takes part in reordering or joining (right-to-left letters, Arabic digits,
// bidirectional controls).
bool BidiNeedsWork(std::u32string_view Text);

} // namespace gdi
