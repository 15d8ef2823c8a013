// The print layout dialog's unit ("Print to paper") without its window: the "Prints" buttons put the tickets to print
// into "tmp_print.txt", and the dialog lays them out as numbered entries, several a row, optionally in groups of
// rows, under an optional title and print date, in the plain text file "print.txt", which the desktop prints or
// opens for a preview. Both files are in the game folder and stay there.
//
// Layout of "print.txt" (CR LF line ends):
//   with a title:      an empty line, eleven blanks and the title, an empty line
//   with the date:     24 blanks, "Print datetime：" and the date and time ("3/7/2024 9:05:00 PM")
//   always:            an empty line
//   the rows:          entry after entry, TicketsPerRow of them a row (the last row holds the rest); an entry is the
//                      ticket's running number from 1 right-aligned to five characters, ". ", the line without its
//                      trailing blanks and three blanks
//   with groups:       an empty line after every RowsPerGroup rows, the last row counted too
// A ticket line loses exactly its trailing blanks; a winnings line of the Check Winning page keeps its whole count
// ("(3)", "(2+1)").
#pragma once

#include "platform/rtl/DateTime.h"

#include <string>
#include <vector>

namespace db {
class TDataSet;
}

inline constexpr const char* PrintSourceFile = "tmp_print.txt";
inline constexpr const char* PrintFile = "print.txt";

// The dialog's settings, as a fresh dialog shows them.
struct TPrintLayout {
    int TicketsPerRow = 2;      // "Line  Ticktes:" 1 to 16
    bool GroupRows = false;     // "Line Group:"
    int RowsPerGroup = 5;       // 1 to 20
    bool PrintTitle = false;    // "Print Title:"
    std::string Title;          // the title edit
    bool PrintDateTime = false; // "Print Date/Time."
};

// The lines of "print.txt" for the lines of "tmp_print.txt", at the moment Now.
std::vector<std::string> PrintLayoutLines(const std::vector<std::string>& tickets, const TPrintLayout& layout,
                                          rtl::TDateTime now);
// BuildPrintFile: reads "tmp_print.txt" of the game folder and writes "print.txt" there, replacing it. A missing
// "tmp_print.txt" raises the file error.
void BuildPrintFile(const std::string& lotteryDir, const TPrintLayout& layout, rtl::TDateTime now);

// "Prints" of a ticket page: closes the page grid's tickets, copies the page's ticket file over "tmp_print.txt"
// and opens them again (when they were open). A copy that fails raises rtl::Exception naming the files, before the
// dialog opens: an older "tmp_print.txt" (another page's tickets) is never printed for this page's.
void CopyTicketsForPrint(const std::string& lotteryDir, const std::string& pageFile, db::TDataSet& pageTickets);
// "Prints(&P)" of the Check Winning page: the lines of its result memo become "tmp_print.txt".
void SaveWinningsForPrint(const std::string& lotteryDir, const std::vector<std::string>& memoLines);

// "Print(&W)": without an installed printer shows "You have no install printer, please install the printer!"
// (title "Error!", error icon) and writes nothing; otherwise builds "print.txt" and hands it to the desktop's printer.
// True when it was handed on.
bool PrintTickets(const std::string& lotteryDir, const TPrintLayout& layout, rtl::TDateTime now, bool printerInstalled);
// A print of more than LargePrintLines lines (about a hundred pages) goes to the printer only after the question
// "Print?" naming the count is answered Yes: nobody means to send millions of tickets to a printer. True to print.
inline constexpr int LargePrintLines = 5000;
bool ConfirmPrintOf(int lines);
// "Preview(&P)": builds "print.txt" and opens it with the desktop's opener.
void PreviewTickets(const std::string& lotteryDir, const TPrintLayout& layout, rtl::TDateTime now);
