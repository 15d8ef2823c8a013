// The drawings editor's unit. Until the window layer exists it holds the editor's logic on the data module's
// priQuery, the live query over the current game's draw table that the editor's grid shows:
//   FormShow            OpenDrawsForEditing
//   "Add "/"Add..."     AddDraw            "Insert"/"Insert..."  InsertDraw
//   "Delete"            DeleteCurrentDraw  (asks first)
//   "Save To Txt..."    SaveToTxt          (after the save dialog; SaveDrawsToText writes the file)
//   "Load From Txt"     LoadFromTxt        (after the open dialog)
// The draws text file's format and its checks are in DrawsTextFile.
//
// Loading replaces every draw of the game, so it checks the whole file first, names the first bad line and changes
// nothing then; it asks before replacing, and replaces in one transaction: the draws are never half replaced.
//
// A draw typed in the grid follows the rules of the draws text file too, so that Save To Txt writes what Load From
// Txt takes back: each typed text is checked before it is stored (a text the rules refuse is not stored, and the
// message names the field; the editor keeps what was typed), and a draw is posted only with its date. The checks are
// handlers of priQuery and its fields, installed by the editor's show.
//   "Update"            UpdateDrawsAndEnd
#pragma once

#include <string>
#include <string_view>

namespace db {
class TDataSet;
class TField;
} // namespace db

// The editor's show: priQuery holds "select * from " + DrawTable, open, on the newest (last) draw, and checks every
// draw typed into it (CheckedDrawText, CheckDrawBeforePost).
void OpenDrawsForEditing();

// The text typed into a field of a draw stored as the field stores it: the date field takes a date of the short
// date form (years 1900 to 9999) or the empty text; a number field takes the empty text or a number from 1 to
// MaxNumber of one or two digits, a single digit widened to two ("7" becomes "07"). Any other text raises
// rtl::EUserMessage (title "Error!") that names the field, and nothing is stored.
void StoreTypedDrawText(db::TField& field, std::string_view typed, int maxNumber);
// Before a draw is posted: its date is set and every number field holds the empty text or a number from 1 to
// MaxNumber. rtl::EUserMessage naming the first field that breaks this; the draw then stays in the editing state
// with what was typed, and nothing is stored.
void CheckDrawBeforePost(db::TDataSet& draw, int maxNumber);
// A new empty draw after the last / before the current one; it is stored when the user leaves it modified.
void AddDraw();
void InsertDraw();
// Asks "Delete current line?"; Yes deletes the current draw. True when a draw was deleted.
bool DeleteCurrentDraw();

// The name Save To Txt writes: the chosen name, with ".Txt" appended unless it ends in ".Txt" or ".txt".
std::string DrawsTextFileName(const std::string& chosen);
// Save To Txt after the dialog: asks before replacing an existing file, then writes. True when written.
bool SaveToTxt(const std::string& chosen);
// Writes every draw of priQuery, in its order, into the draws text file; the current draw stays current.
void SaveDrawsToText(const std::string& fileName);

// Load From Txt after the dialog: reads and checks the whole file (a bad line is named in a message and nothing
// changes), asks before replacing the game's draws, then replaces them all in one transaction. True when replaced;
// priQuery is then open on the new draws.
bool LoadFromTxt(const std::string& fileName);

// "Update": starts the update program (AppDir + "data update.exe") and ends the program (the main window's
// TerminateApplication). An update program that is missing or cannot be started is named in a message instead, and
// the program goes on.
void UpdateDrawsAndEnd();
