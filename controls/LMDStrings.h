// Routines on byte strings that the library shares: filling to a length, blank tests and trimming, searching and
// replacing characters, path ends, "coded" strings (fields separated by one character, no quoting), and the two
// reversible encodings that the INI and registry storage applies to scrambled values. Positions count from 1.
// Paths end with the platform's folder delimiter "/" where the routines add or remove one.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

// ---- filling and blanks ------------------------------------------------------------------------------------------

std::string LMDFillString(int Count, char C); // empty for a count of 0 or less
std::string LMDSpace(int Count);
// Fill on the left / right up to Len; a text of that length or longer comes back unchanged (never cut).
std::string LMDAddCharL(std::string_view S, int Len, char C);
std::string LMDAddCharR(std::string_view S, int Len, char C);
std::string LMDAddSpaceL(std::string_view S, int Len);
std::string LMDAddSpaceR(std::string_view S, int Len);
std::string LMDAddZeroL(std::string_view S, int Len);
std::string LMDAddZeroR(std::string_view S, int Len);
// True for an empty text and one made only of blanks (code 32; tabs count as content).
bool LMDEmpty(std::string_view S);
// Remove leading / trailing / both characters of codes 0 to 32.
std::string LMDTrimL(std::string_view S);
std::string LMDTrimR(std::string_view S);
std::string LMDTrim(std::string_view S);

// ---- searching and replacing -------------------------------------------------------------------------------------

int LMDCount(std::string_view S, char C);
// The position of the last C; 0 when there is none.
int LMDBackPos(char C, std::string_view S);
std::string LMDReplaceChar(std::string_view S, char OldChar, char NewChar);
// The text before the first separator; the whole text when there is none.
std::string LMDGetFirstString(std::string_view S, char Separator);
// At most 255 characters after the first separator; the whole text when there is none.
std::string LMDGetSecondString(std::string_view S, char Separator);
// The position of the first digit "0" to "9"; 0 when there is none. (Bytes of a multi-byte character are never
// digits, so they cannot be taken for one.)
int LMDScanToNumber(std::string_view S);

// ---- paths -------------------------------------------------------------------------------------------------------

// Appends the folder delimiter unless the path is non-blank and already ends with one.
std::string LMDSlashAdd(std::string_view Path);
// Removes one trailing delimiter; a blank path comes back unchanged.
std::string LMDSlashRemove(std::string_view Path);

// ---- coded strings -----------------------------------------------------------------------------------------------

// Field 0 runs from the start to the first separator, field k from after the k-th separator to the next one or the
// end. A text without separator is one field when not empty, none when empty.
std::string LMDCodeString(std::span<const std::string> Texts, char Separator);
std::string LMDCodeString(std::initializer_list<std::string> Texts, char Separator);
std::string LMDCodeInt(std::span<const int> Values, char Separator);
std::string LMDCodeInt(std::initializer_list<int> Values, char Separator);
int LMDGetCodedCount(std::string_view S, char Separator);
// Field Index; empty when the text has fewer fields.
std::string LMDGetCodedString(std::string_view S, char Separator, int Index);
// Field Index as a decimal integer; -1 for an empty field; rtl::EConvertError for any other non-integer.
int LMDGetCodedInt(std::string_view S, char Separator, int Index);
// Replaces field Index by Value, first appending the separators that are missing when the text has fewer fields.
void LMDSetCodedString(std::string& S, std::string_view Value, char Separator, int Index);

// ---- encodings ---------------------------------------------------------------------------------------------------

// Keyed byte scrambling, same length as the text; LMDDecode with the same key restores it. Only the key's low 16
// bits matter.
std::string LMDEncode(std::string_view S, uint32_t Key);
std::string LMDDecode(std::string_view S, uint32_t Key);
// "<length>:" followed by groups of four characters "0" to "o" (6 bits each, value + 48), the text padded with
// blanks to whole groups of three bytes (an empty text is the group 0x20 0x20 0x00: "0:8200").
std::string LMDEncode64(std::string_view S);
// The inverse: rtl::EConvertError when the length before the colon is no decimal integer. The result holds only
// bytes that were decoded: never more than the whole four-character groups give, and nothing for a negative length.
std::string LMDDecode64(std::string_view S);
