// Helpers that several windows share: the application folder, blank removal, the fixed line length of a ticket text
// file and the parser of one ticket line. They keep no state between calls. The ticket window and the filter engine
// read every ticket file with the last three.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// The application folder, ending with "/": the executable's folder unless "--appdir" or MORVENNA_APPDIR named
// another at start-up. AppDir takes this value.
std::string GetAppPath();

// A copy of the text without any blank (code 32); every other character, tabs included, keeps its place.
std::string RemoveSpaces(std::string_view text);

// The 1-based position of the first line feed within the first 51 bytes of the file, 0 when there is none (bytes
// after a NUL byte are not looked at) or when the file cannot be read. For a ticket text file of n numbers a line
// this is the record length 3n + 4; lines of more than 15 numbers do not fit.
int FirstLineLength(std::string_view fileName);

// Empties numbers, then reads at most length bytes of text: a line feed or NUL ends the parse, a blank or CR closes
// the current token and appends its value, every other byte is a digit of the token. An empty token (a separator
// right after another) appends the previous token's value once more, so a ticket line of n numbers passed with its
// length 3n + 1 gives n + 1 values, the last a copy of the n-th: callers keep the first n. A token still open when
// the length runs out is not appended.
// A token of more than three bytes, a byte that is no digit, or an empty token with no token before it raises
// rtl::EConvertError "'<token>' is not a valid integer value".
void ParseNumberLine(const char* text, int length, std::vector<int>& numbers);
