// The ticket window's kept state, without the window: the pick counts the Generate and Wheels pages offer, the picks
// kept in "Full_Number.ini" and "Rotate_Number.ini", the page kept in line 0 of "mainset.ini", and Save As of a page's
// tickets. The window (its combos, pick edits and page control) reads and writes its controls and calls these; the
// pages' engines are in the other units of this folder, the Filters page's commands in filters/FilterPageCommands.
//
// Files in the game folder, plain text lists with CR LF line ends, read and written whole:
//   "Full_Number.ini"    one line per visible Generate pick edit, in Tag order (1 to 50), the edit's text as typed
//   "Rotate_Number.ini"  the same for the Wheels pick edits (Tags 51 to 85)
//   "mainset.ini"        line 0: the page showing when the window closed
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace db {
class TDataSet;
class TQuery;
} // namespace db

inline constexpr const char* FullNumberFile = "Full_Number.ini";
inline constexpr const char* RotateNumberFile = "Rotate_Number.ini";
// The pick edits of the two pages: Tags 1 to 50 and 51 to 85.
inline constexpr int GeneratePickEdits = 50;
inline constexpr int WheelsFirstTag = 51;
inline constexpr int WheelsPickEdits = 35;
// The entry the count combos fall back on: the eleventh (PickCount + 10).
inline constexpr int DefaultPickCountEntry = 10;

// The counts the Generate page's "Pick Count:" offers: PickCount up to 50 when MaxNumber is above 50, else up to
// MaxNumber. The Wheels page's: PickCount up to 35 when MaxNumber is above 35, else up to MaxNumber.
std::vector<int> GeneratePickCounts(int pickCount, int maxNumber);
std::vector<int> WheelsPickCounts(int pickCount, int maxNumber);

// The picks a page shows: the entry of its count combo (-1 for none) and the texts of the edits that the count
// makes visible, in Tag order.
struct TSavedPicks {
    int Entry = -1;
    std::vector<std::string> Texts;
    bool operator==(const TSavedPicks&) const = default;
};

// The picks kept in a picks file for a combo of the given Counts: the entry whose count equals the file's line count,
// else the eleventh entry (the last one of a shorter list); the file's lines up to that count, an empty text for
// each line the file does not have. Nothing when the file is missing (or cannot be read).
std::optional<TSavedPicks> ReadSavedPicks(const std::string& fileName, const std::vector<int>& counts);
// The Generate page's picks when the window is shown: those of "Full_Number.ini"; when the file is missing, the
// eleventh entry with empty edits, and the file is written with as many empty lines.
TSavedPicks ShowGeneratePicks(const std::string& lotteryDir, int pickCount, int maxNumber);
// The Wheels page's picks when the window is shown: those of "Rotate_Number.ini"; when it is missing the eleventh
// entry with empty edits (the file is not written).
TSavedPicks ShowWheelsPicks(const std::string& lotteryDir, int pickCount, int maxNumber);
// Writes a picks file when the window closes: one line per visible pick edit's text, in Tag order.
void WriteSavedPicks(const std::string& fileName, const std::vector<std::string>& texts);

// The page shown when the window closed (line 0 of "mainset.ini"); nothing when there is none to read.
std::optional<int> ReadTicketPage(const std::string& lotteryDir);
// Keeps the page when the window closes; only an existing "mainset.ini" is written (false otherwise). A failed write
// raises the file error, which names the file and the cause.
bool WriteTicketPage(const std::string& lotteryDir, int page);

// ---- Save As -------------------------------------------------------------------------------------------------------

// The ".Tck" file Save As writes for the chosen name: the name without its last four characters when they are
// exactly ".tck", ".Tck" or ".TCK", then ".Tck" ("a.TCK" gives "a.Tck", "a.tCk" gives "a.tCk.Tck").
std::string TicketSaveAsName(const std::string& chosen);
// Save As of a page's ticket text file (LotteryDir + PageFile) after its dialog: asks "The file has exist, replace? "
// (title "Replace?", warning, Yes and No) when the target exists, then closes the page's ticket query, copies the
// file over the target byte for byte and opens the query again when it was open. A copy that fails is reported
// ("Error!", naming both files and the cause) and leaves the target as it was. True when the tickets were saved.
bool SaveTicketsAs(const std::string& lotteryDir, const std::string& pageFile, const std::string& chosen,
                   db::TQuery& pageTickets);
