// Unicode simple case folding of UTF-8 texts, for the searches that ignore case beyond ASCII (the grid's in-place
// search, the prefix search of the list boxes, a dataset's Locate): each character is replaced by its folded form, one
// character for one, so a text and its folding have as many characters, though not always as many bytes.
//
// Not here: the ASCII comparisons of SysUtils.h (CompareText, SameText), which the file formats and parsers rely on.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace rtl {

// The text with each character simply case-folded; a byte that starts no valid UTF-8 character is kept as it is.
std::string FoldCase(std::string_view Text);
// The number of characters of a UTF-8 text (a byte that starts no valid character counts as one).
size_t Utf8CharCount(std::string_view Text);
// The first Count characters of a UTF-8 text (the whole text when it has fewer).
std::string_view Utf8Prefix(std::string_view Text, size_t Count);
// Text begins with Prefix ignoring case: its first characters, as many as Prefix has, fold to what Prefix folds to.
bool StartsWithFolded(std::string_view Text, std::string_view Prefix);
// The two texts are equal ignoring case.
bool SameTextFolded(std::string_view A, std::string_view B);
// Text folds to Folded, a text FoldCase gave; with Partial, Text's first characters, as many as Folded has, do. Text is
// folded a character at a time as it is compared, allocating nothing, so one key folded once can be held against many
// texts.
bool MatchesFolded(std::string_view Text, std::string_view Folded, bool Partial);
// A character as UTF-8 (empty for a code that is no character).
std::string Utf8Char(char32_t Code);

} // namespace rtl
