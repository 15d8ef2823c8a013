// The engine of the ticket window's Check Winning page: loading a ticket file to check, reading the chosen drawing,
// and the check itself, which lists every ticket with at least a minimum of matches. The page (its combo boxes, memo
// and labels) is in U_Ticket; it shows what these functions return and the lines they write.
//
// Files in the game folder:
//   "Check_Winnings.Txt"      the loaded tickets (a copy of the user's ".Tck" file), imported as the table
//                             "CheckWinnings"; the check never changes it
//   "Tmp_Check_Winnings.Txt"  the copy of the tickets checked, made afresh by every check
//   "temp.txt"                the passed lines of the last check, the memo's contents
// A passed line is the ticket's numbers, each as two digits and a blank, then the match count in parentheses: "(3)",
// or "(2+1)" for two main and one bonus match when the tickets carry the game's bonus numbers; then CR LF.
//
// The chosen drawing is kept in a TWinningDrawing of the page's own: choosing a drawing never moves the draw range.
#pragma once

#include "platform/rtl/Progress.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace db {
class TQuery;
}

inline constexpr const char* CheckWinningsCopyFile = "Tmp_Check_Winnings.Txt";
inline constexpr const char* PassedLinesFile = "temp.txt";

// Load Tickets: checks that Source is a ticket file (every line; a bad file is refused with rtl::EUserMessage and
// changes nothing), copies it over LotteryDir + "Check_Winnings.Txt" and imports that into "CheckWinnings" through
// Query (ReplaceTicketPage). A copy or a table that fails (a full disk) raises its error and leaves the loaded tickets
// as they were, file and table, the table open again when it was open.
void LoadWinningsTickets(const std::string& source, const std::string& lotteryDir, db::TQuery& query,
                         rtl::ProgressSink* gauge, int pickCount);

// The drawing the tickets are checked against.
struct TWinningDrawing {
    std::string Date;       // month/day/year without leading zeros, as the draw table's query compares it
    std::vector<int> Main;  // the PickCount main numbers (0 for a field that is no number)
    std::vector<int> Bonus; // the BonusCount bonus numbers
    std::string MainText;   // the main fields' texts, each followed by a blank ("Win Numbers:" + MainText)
    std::string BonusText;  // the same for the bonus fields ("Bonus Number:" + BonusText)
    // The main numbers followed by the bonus numbers.
    std::vector<int> WinningNumbers() const;
};

// The date a chosen entry of the draw-date list names, written month/day/year without leading zeros (4 July 2005 is
// "7/4/2005"). rtl::EConvertError when the text is no date.
std::string DrawingDateText(std::string_view chosen);

// Selects the drawing of that date from the draw table through Query (the data module's tmpQuery) and reads its
// fields 1..PickCount and the BonusCount after them. A date without a drawing gives empty texts and zeros, which
// match nothing. The draw range (RangeFrom, RangeTo) is left alone.
TWinningDrawing ReadWinningDrawing(db::TQuery& query, const std::string& drawTable, std::string_view chosenDate,
                                   int pickCount, int bonusCount);

// The choices of the minimum: "1" up to PickCount + BonusCount.
std::vector<std::string> MinimumMatchChoices(int pickCount, int bonusCount);

struct TWinningsCheckResult {
    int64_t Tickets = 0; // tickets checked
    int64_t Passed = 0;  // lines written to "temp.txt"
};

// Reads "Check_Winnings.Txt" ticket by ticket, copying it to "Tmp_Check_Winnings.Txt" on the way (a last line
// without its line end is copied completed), and writes every ticket with at least MinMatches matches to "temp.txt",
// in file order:
//   - a game without bonus numbers: the ticket's numbers found among the main numbers, "(m)";
//   - tickets of exactly PickCount + BonusCount numbers in a game with bonus numbers: the first PickCount numbers
//     against the main numbers and the rest against the bonus numbers, passing on their sum, "(mm+b)";
//   - other tickets: against the main numbers only, "(m)".
// A number twice on a ticket counts twice. An empty file passes nothing. A "Check_Winnings.Txt" that cannot be opened
// raises rtl::Exception "Open file failt! " + its path, a file that is no ticket file rtl::EUserMessage, a failed
// write rtl::EWriteError; the scratch copy and "temp.txt" then keep the last check's contents, so no older result
// passes for a new one. Progress counts tickets and shows "Check For Winning... Please wait a minute!" as its status
// while the check runs; the status is cleared however the check ends.
// The tickets are checked on Threads threads (0: one a core; TicketBlocks.h) while another writes the copy; the
// lines and files are the same whatever the count.
TWinningsCheckResult RunWinningsCheck(const std::string& lotteryDir, const TWinningDrawing& drawing, int minMatches,
                                      int pickCount, int bonusCount, rtl::ProgressSink* progress = nullptr,
                                      int threads = 0);
