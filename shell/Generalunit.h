// Helpers that several units share: the application folder, the screen size, blank removal, the fixed line length
// of a ticket text file, the parser of one ticket line and the printer canvas's start. They keep no state between
// calls. The grid exports are the main window's grid commands (GridCommands.h). The ticket window and the filter engine
// read every ticket file with RemoveSpaces, FirstLineLength and ParseNumberLine.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vcl {
class TCanvas;
}

// The application folder, ending with "/": the executable's folder unless "--appdir" or MORVENNA_APPDIR named
// another at start-up. AppDir takes this value.
std::string GetAppPath();

// The primary screen's size as "width*height" in decimal ("800*600"); "0*0" while the window layer has not said.
std::string GetScreenResolution();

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

// The printer's canvas keeps its font, brush and pen from one print to the next: every print starts from black text
// in the font of that name and size, a solid white brush and a thin black pen, whatever the last one left.
void StartPrintCanvas(vcl::TCanvas& Canvas, const std::string& FontName, int FontSize);
