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
#pragma once

#include <string>

// The editor's show: priQuery holds "select * from " + DrawTable, open, on the newest (last) draw.
void OpenDrawsForEditing();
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
