// Helpers that several windows share: the application folder, the screen size, blank removal, the fixed line length
// of a ticket text file, the parser of one ticket line and the naming rule of the grid exports. They keep no state
// between calls. The ticket window and the filter engine read every ticket file with RemoveSpaces, FirstLineLength
// and ParseNumberLine.
#pragma once

#include <string>
#include <string_view>
#include <vector>

class TDBGridEh;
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

// ---- SaveGridToFile: exporting a grid to a file the user names -------------------------------------------------
// Kinds: 1 text, 2 spreadsheet, 3 HTML.
inline constexpr int GridExportText = 1;
inline constexpr int GridExportSpreadsheet = 2;
inline constexpr int GridExportHtml = 3;

// The save dialog's filter of the kind ("Txt File(*.txt)|*.txt", ...); empty for any other kind, whose dialog then
// shows only its title and whose export writes nothing.
std::string GridExportFilter(int kind);
// The file the export writes for the chosen name: the name as chosen when its extension text is one of the kind's
// three spellings (".Txt", ".txt", ".TXT"; ".Xls", ".xls", ".XLS"; ".Html", ".html", ".HTML"), else the name with
// ".txt", ".xls" or ".html" appended. The extension text is the up to five characters from the first "." of the
// file's own name: a "." in a folder name does not count ("/home/me/my.data/list" gives "list.txt"), and "page.htm"
// gives "page.htm.html".
std::string GridExportFileName(const std::string& chosen, int kind);
// What the export after the dialog writes to: GridExportFileName of the chosen name, asking first when that file
// exists ("File：" + name + "Exists Replace ？", title "Tip!", warning, Yes and No). Empty when nothing is to be
// written: a kind other than 1 to 3, or any answer but Yes. The export then replaces the file.
std::string GridExportTarget(const std::string& chosen, int kind);
// Whether anything of the grid is selected; when nothing is, says so ("Nothing selected.", title "Tip!").
bool GridHasSelection(TDBGridEh* Grid);
// "Save As": the save dialog (title "Save As", the kind's filter), then the grid written through the kind's exporter
// to GridExportTarget of the chosen name: every record with SaveAll, else the grid's selection. A cancelled dialog,
// a refused replacement or another kind writes nothing. Without SaveAll and with nothing selected the user is told
// so before any dialog, and nothing is written.
void SaveGridToFile(TDBGridEh* Grid, bool SaveAll, int Kind);
// "Copy Selected": the grid's selection on the clipboard (as text, spreadsheet and rich text at once); with nothing
// selected the user is told so and the clipboard keeps what it holds.
void CopyGridSelection(TDBGridEh* Grid);

// The printer's canvas keeps its font, brush and pen from one print to the next: every print starts from black text
// in the font of that name and size, a solid white brush and a thin black pen, whatever the last one left.
void StartPrintCanvas(vcl::TCanvas& Canvas, const std::string& FontName, int FontSize);
