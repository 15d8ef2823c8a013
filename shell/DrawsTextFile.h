// The draws text file: the drawings editor writes every draw of a game into it and replaces a game's draws from it.
// The data module's tables are not touched here; U_nuEdit moves the draws between this file and the draw table.
//
// Format: one draw per line, every line (the last included) ended by CR LF. A line holds each field of the draw
// record followed by one blank: the date in the short date form ("5/24/2003"), then the number fields from PK1 on
// as stored (two characters, "07"); an empty field gives an empty text, so two blanks follow each other.
//
// Reading checks the whole file before anything is stored: blank lines are skipped; every other line must start
// with a valid date (years 1900 to 9999); its texts after the date fill the number fields in order (missing trailing
// fields stay empty, two blanks in a row leave a field empty), and every one of them must be one or two digits from 1
// to the game's highest number. A one-digit number is widened to two ("7" becomes "07"). Texts beyond the game's
// number fields are ignored unchecked (a file of a game with more numbers loads its first ones); each draw says
// whether its line had such texts, so the editor can tell the user before it replaces anything.
#pragma once

#include "platform/rtl/DateTime.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

// One draw of the file: its date and the texts of its number fields (drawn numbers, then bonus numbers), "" for an
// empty field. Numbers always holds as many texts as the game has number fields.
struct TDrawLine {
    rtl::TDateTime Date = 0;
    std::vector<std::string> Numbers;
    bool IgnoredTexts = false; // the line had texts beyond the number fields
    bool operator==(const TDrawLine&) const = default;
};

// The first bad line of a draws text file: its 1-based line number and what is wrong with it.
struct TDrawsTextError {
    int Line = 0;
    std::string Reason;
};

// The rules of one field, shared with the drawings editor, which checks every typed draw by them:
// A draw date: a date in the short date form within the years 1900 to 9999 (a two-digit year would go through the
// century window and not read back the same). False for any other text.
bool TryDrawDate(std::string_view text, rtl::TDateTime& date);
// The stored text of a number ("7" gives "07", "49" stays), or an empty text when the text is no number from 1 to
// MaxNumber of one or two digits.
std::string DrawNumberText(std::string_view text, int maxNumber);

// The line of one draw record, without its CR LF: each field's text followed by one blank.
std::string FormatDrawLine(const std::vector<std::string>& fieldTexts);

// Reads the text of a draws text file for a game with NumberFields number fields whose highest number is MaxNumber.
// Returns false and fills Error at the first bad line; Draws then holds nothing. A UTF-8 byte order mark at the start
// is ignored.
bool ParseDrawsText(std::string_view text, int numberFields, int maxNumber, std::vector<TDrawLine>& draws,
                    TDrawsTextError& error);

// The same check without keeping the draws: Visit sees each draw in file order (the draw passed lives only for the
// call), and nothing but the one draw is held, whatever the size of the text. False, with Error filled, at the first
// bad line; Visit has then seen the draws before it.
bool ForEachDrawLine(std::string_view text, int numberFields, int maxNumber, TDrawsTextError& error,
                     const std::function<void(const TDrawLine&)>& visit);
