// What makes a lottery game for the program, apart from its draws: the seven lines of "lottoset.ini" (the current
// game), the catalogue row a game is chosen from, the rule every game and table name follows, and the sizes of game
// the program handles. Plain functions and data; the current-game globals themselves live in U_FrmMain, the
// catalogue and draw tables behind the data module (U_DaModal).
//
// A name becomes a file name and is pasted into SQL, so every table name that comes from a file ("lottoset.ini", a
// catalogue row) or from the user is checked by IsGameTableName before it is used.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace db {
class TDataSet;
}

// The sizes of game the program handles: the New Lottery dialog offers exactly these (Match 3 to 8, From 15 to 59,
// no bonus or 1 or 2 bonus numbers). The number labels stop at 60, the prime table at 59, the statistics positions
// at 8 and the fixed-length ticket records at 15 numbers, so a larger game is refused when it is loaded.
inline constexpr int MinPickCount = 3;
inline constexpr int MaxPickCount = 8;
inline constexpr int MinMaxNumber = 15;
inline constexpr int MaxMaxNumber = 59;
inline constexpr int MaxBonusCount = 2;
// The widths of the catalogue's text fields for the country or state and the game entry; a longer text would be cut
// when the row is stored, so it is refused before.
inline constexpr int MaxRegionLength = 30;
inline constexpr int MaxEntryLength = 50;
// The longest game name the New Lottery dialog accepts: the catalogue's game entry (name, "-", Match, From) must
// fit its field.
inline constexpr int MaxGameNameLength = 40;
static_assert(MaxGameNameLength + 4 <= MaxEntryLength);

// The catalogue groups: "1" is the table "UnitedStates", "2" the table "OtherCountris".
inline constexpr const char* UnitedStatesGroup = "1";
inline constexpr const char* OtherCountriesGroup = "2";
inline constexpr const char* UnitedStatesTable = "UnitedStates";
inline constexpr const char* OtherCountriesTable = "OtherCountris";
// The catalogue table of a group ("1" gives "UnitedStates", anything else "OtherCountris").
std::string CatalogueTableOfGroup(std::string_view group);

// The rule of game and table names: a letter first, then letters and digits only (ASCII), at most 64 characters in
// all. The New Lottery dialog states it for the game name; a draw table name is a game name followed by digits.
bool IsGameTableName(std::string_view name);
// The game name typed in the New Lottery dialog: the same rule, at most MaxGameNameLength characters.
bool IsGameName(std::string_view name);
// Whether a game of these sizes is one the program handles (see the limits above).
bool GameSizesSupported(int maxNumber, int pickCount, int bonusCount);

// The seven lines of "lottoset.ini", in this order: catalogue group, country or state, draw table, highest number,
// numbers drawn, bonus numbers, game title.
inline constexpr int LottoSetLineCount = 7;
inline constexpr const char* LottoSetFileName = "lottoset.ini";

struct TLottoSet {
    std::string Group;
    std::string Region;
    std::string DrawTable;
    int MaxNumber = 0;
    int PickCount = 0;
    int BonusCount = 0;
    std::string Title;
};

// Reads "lottoset.ini": lines are taken whole, a number line that is no integer reads as 0, lines after the seventh
// are ignored. A missing file raises EFOpenError; a file of fewer than seven lines, a draw table name that breaks
// the name rule or sizes the program does not handle raise an Exception that names the file and the fault.
TLottoSet ReadLottoSet(const std::string& fileName);

// Writes the seven lines into "lottoset.ini" whether or not the file exists or is shorter; lines after the seventh
// are kept. The new file replaces the old one only once it is complete.
void WriteLottoSet(const std::string& fileName, const std::vector<std::string>& sevenLines);

// A row of a catalogue table: its five fields as text, by position.
struct TCatalogueRow {
    std::string Region;     // field 0: country or state
    std::string Entry;      // field 1: title "-" numbers drawn, highest number ("Jackpot-649")
    std::string MaxNumber;  // field 2
    std::string PickCount;  // field 3
    std::string BonusCount; // field 4
};

// The draw table of a catalogue entry: the entry without blanks, its first "-" removed ("Mega Jackpot-649" gives
// "MegaJackpot649").
std::string DrawTableOfEntry(std::string_view entry);
// The game title of a catalogue entry: the text before its first "-", blanks included; empty without a "-".
std::string GameTitleOfEntry(std::string_view entry);
// The seven "lottoset.ini" lines that make the row of the given group the current game.
std::vector<std::string> LottoSetLinesOfRow(std::string_view group, const TCatalogueRow& row);
// Why the row cannot become the current game (its draw table breaks the name rule, a number is no integer, the
// sizes are not handled); empty when it can.
std::string CatalogueRowFault(const TCatalogueRow& row);
// Why the open draw table Draws (named Table) cannot hold the draws of a game of PickCount drawn and BonusCount bonus
// numbers from 1 to MaxNumber: a draw record is the date field, then one two-character text field per number, and
// every stored number is empty or one of the game's. Empty when it can; the table is then on its first record.
std::string DrawTableFault(db::TDataSet& draws, const std::string& table, int pickCount, int bonusCount, int maxNumber);
