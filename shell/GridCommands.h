// The main window's grid commands on the grid they work on: "Save As" of the whole grid or its selection as text,
// spreadsheet or HTML, with the naming rule of the exported files, and "Copy Selected". Windows call these; the
// engines never export grids.
#pragma once

#include <string>

class TDBGridEh;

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
// Whether the grid shows an open table; when it does not (a statistics grid before its page was built), says there is
// nothing to save or copy (title "Tip!").
inline constexpr const char* GridNothingToSave = "Nothing to save: the grid shows no table.";
inline constexpr const char* GridNothingToCopy = "Nothing to copy: the grid shows no table.";
bool GridHasTable(TDBGridEh* Grid, const char* Nothing);
// Whether anything of the grid is selected; when nothing is, says so ("Nothing selected.", title "Tip!").
bool GridHasSelection(TDBGridEh* Grid);
// "Save As": the save dialog (title "Save As", the kind's filter), then the grid written through the kind's exporter
// to GridExportTarget of the chosen name: every record with SaveAll, else the grid's selection. A cancelled dialog,
// a refused replacement or another kind writes nothing. Without SaveAll and with nothing selected the user is told
// so before any dialog, and nothing is written.
void SaveGridToFile(TDBGridEh* Grid, bool SaveAll, int Kind);
// "Copy Selected": the grid's selection on the clipboard (as text, spreadsheet and rich text at once); without an open
// table or with nothing selected the user is told so and the clipboard keeps what it holds.
void CopyGridSelection(TDBGridEh* Grid);
