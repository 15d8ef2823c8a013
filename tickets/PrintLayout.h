// The print layout dialog's engine ("Print to paper"; its window is U_preset): the "Prints" buttons put the tickets to
// print into "tmp_print.txt", and the dialog lays them out as numbered entries, several a row, optionally in groups of
// rows, under an optional title and print date, in the plain text file "print.txt", which the desktop prints or opens
// for a preview. Both files are in the game folder and stay there.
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

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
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

// Lays tickets out one at a time and hands each finished line of "print.txt" on, in order, so that a file of
// millions of tickets never has to be held: the header at construction, the rows as they fill, the last row at
// Finish.
class TPrintLayoutBuilder {
public:
    using LineSink = std::function<void(std::string_view line)>;
    TPrintLayoutBuilder(const TPrintLayout& layout, rtl::TDateTime now, LineSink sink);
    void Add(std::string_view ticket);
    void Finish();

private:
    void EndRow();
    LineSink sink_;
    size_t perRow_;
    int perGroup_;
    bool groupRows_;
    std::string row_;
    size_t inRow_ = 0;
    int rows_ = 0;
    int64_t number_ = 0;
};

// The lines of "print.txt" for the lines of "tmp_print.txt", at the moment Now.
std::vector<std::string> PrintLayoutLines(const std::vector<std::string>& tickets, const TPrintLayout& layout,
                                          rtl::TDateTime now);

// Calls F with every line of the text file FileName (CR LF, LF or CR ends; a last line without an end counts), read
// a block at a time. EFOpenError when it cannot be opened, EReadError when it cannot be read to its end.
void ForEachTextLine(const std::string& fileName, const std::function<void(std::string_view line)>& f);

// What "print.txt" would hold for the tickets of "tmp_print.txt": how many lines, and the lines a page must be wide
// enough for (the header lines and the longest row: rows are plain ASCII, so the longest of them is the widest).
struct TPrintFileSummary {
    int64_t Lines = 0;
    std::vector<std::string> Widest;
};
// Reads "tmp_print.txt" of the game folder without writing anything. A missing "tmp_print.txt" raises the file error.
TPrintFileSummary SummarisePrintFile(const std::string& lotteryDir, const TPrintLayout& layout, rtl::TDateTime now);
// BuildPrintFile: reads "tmp_print.txt" of the game folder and writes "print.txt" there, replacing it, line by line.
// A missing "tmp_print.txt" raises the file error.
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
// A print or preview of more than LargePrintPages pages goes ahead only after a question that names the count is
// answered Yes: nobody means to send millions of tickets to a printer or a text viewer. True to go ahead.
extern int64_t LargePrintPages;
enum class TPrintUse { Print, Preview };
bool ConfirmLargePrint(int64_t pages, TPrintUse use);
// "Preview(&P)": builds "print.txt" and shows it in the desktop's viewer for text files; where none is installed the
// user is told so (title "Error!"), with the place of the file. True when it is shown.
bool PreviewTickets(const std::string& lotteryDir, const TPrintLayout& layout, rtl::TDateTime now);
