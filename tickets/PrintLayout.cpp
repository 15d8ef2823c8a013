// The print layout (see PrintLayout.h).
#include "tickets/PrintLayout.h"

#include "platform/db/DB.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/Desktop.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/SysUtils.h"
#include "platform/rtl/UserMessage.h"
#include "tickets/TicketFiles.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <unistd.h>

namespace {

// A ticket line "01 02 03   " ends in its blanks; a winnings line "01 02 03 (2+1)" in its count, which stays.
std::string_view PrintLayout_WithoutTrailingBlanks(std::string_view line) {
    // Only the space character is cut. "01 02 03   " has its last other character at index 7, so 8
    // characters stay; a blank or empty line gives npos and an empty view. The result points into
    // the caller's text and lives no longer than that.
    const size_t end = line.find_last_not_of(' ');
    return end == std::string_view::npos ? std::string_view() : line.substr(0, end + 1);
}

} // namespace

// The header goes to the sink during construction, so whatever the sink refers to must exist
// before the builder does. The clamping also keeps perRow_ at 1 or more; with 0, the count in Add
// would never match and rows would only end at Finish.
TPrintLayoutBuilder::TPrintLayoutBuilder(const TPrintLayout& layout, rtl::TDateTime now, LineSink sink)
    : sink_(std::move(sink)),
      // The lists offer 1 to 16 tickets a row and 1 to 20 rows a group.
      perRow_(static_cast<size_t>(std::clamp(layout.TicketsPerRow, 1, 16))),
      perGroup_(std::clamp(layout.RowsPerGroup, 1, 20)), groupRows_(layout.GroupRows) {
    if (layout.PrintTitle) {
        sink_("");
        sink_(std::string(11, ' ') + layout.Title);
        sink_("");
    }
    if (layout.PrintDateTime)
        sink_(std::string(24, ' ') + "Print datetime：" + rtl::DateToStr(now) + " " + rtl::TimeToStr(now));
    sink_("");
}

void TPrintLayoutBuilder::Add(std::string_view ticket) {
    // The running number right-aligned to five characters, as "%5d" writes it.
    char digits[24];
    // An int64_t takes at most 20 characters, so the 24 bytes always suffice and the error code of
    // to_chars can be left unread.
    const auto end = std::to_chars(digits, digits + sizeof digits, ++number_).ptr;
    const size_t width = static_cast<size_t>(end - digits);
    // Ticket 42 gets three blanks in front. From 100000 on there is no padding, and the entry
    // grows wider instead of losing digits.
    if (width < 5) row_.append(5 - width, ' ');
    row_.append(digits, width);
    row_ += ". ";
    row_ += PrintLayout_WithoutTrailingBlanks(ticket);
    row_ += "   ";
    if (++inRow_ == perRow_) EndRow();
}

void TPrintLayoutBuilder::Finish() {
    // Writes the row that is still short of perRow_ tickets, which would otherwise be lost. If the
    // last row was just filled, or no ticket came, nothing is added, so a second call does no
    // harm.
    if (inRow_ > 0) EndRow();
}

void TPrintLayoutBuilder::EndRow() {
    // The sink gets a view of row_, which is cleared right after, so a sink that keeps the line
    // must copy it, as PrintLayoutLines does.
    sink_(row_);
    row_.clear();
    inRow_ = 0;
    // Rows are counted only when grouping is on. With 5 rows a group, the empty line follows rows
    // 5, 10 and so on, and the count starts again at 0.
    if (groupRows_ && ++rows_ == perGroup_) {
        sink_("");
        rows_ = 0;
    }
}

std::vector<std::string> PrintLayoutLines(const std::vector<std::string>& tickets, const TPrintLayout& layout,
                                          rtl::TDateTime now) {
    std::vector<std::string> out;
    TPrintLayoutBuilder builder(layout, now, [&](std::string_view line) { out.emplace_back(line); });
    for (const std::string& ticket : tickets) builder.Add(ticket);
    builder.Finish();
    return out;
}

void ForEachTextLine(const std::string& fileName, const std::function<void(std::string_view line)>& f) {
    std::string why;
    const int fd = rtl::OpenRegularFile(fileName, &why);
    if (fd < 0) {
        // A missing file keeps the framework's plain message; any other failure says why.
        if (!rtl::FileExists(fileName))
            throw rtl::EFOpenError(rtl::Format(rtl::msg::SFOpenError, rtl::ShownName(fileName)));
        throw rtl::EFOpenError(rtl::Format(rtl::msg::SFOpenErrorEx, rtl::ShownName(fileName), why));
    }
    std::string line;
    bool afterCR = false; // a CR ended the last line: an LF right after it belongs to that end
    std::vector<char> block(1 << 16);
    // Exceptions from f pass through here as well as read errors, for instance a failed write in
    // BuildPrintFile, so the descriptor has to be closed on this path too.
    try {
        for (;;) {
            const ssize_t n = ::read(fd, block.data(), block.size());
            // A signal can interrupt the read before any byte arrives; that is no error, and the
            // read is simply repeated.
            if (n < 0 && errno == EINTR) continue;
            if (n < 0)
                throw rtl::EReadError(std::string(rtl::msg::SReadError) + ": " + rtl::ShownName(fileName) + ". " +
                                      rtl::SysErrorMessage(errno));
            if (n == 0) break;
            for (const char c : std::string_view(block.data(), static_cast<size_t>(n))) {
                // The flag outlives the block, so a CR at the end of one block and an LF at the
                // start of the next still make one line end. The text "01", CR LF, CR LF, "02"
                // gives three lines: "01", an empty one and "02".
                if (c == '\n' && afterCR) {
                    afterCR = false;
                    continue;
                }
                afterCR = c == '\r';
                if (c == '\r' || c == '\n') {
                    // The same string is reused for every line, so f must copy whatever it wants
                    // to keep.
                    f(line);
                    line.clear();
                } else {
                    line += c;
                }
            }
        }
        // Hands on a last line that has no line end. A file that does end with one gives no extra
        // empty line, and an empty file gives no call at all.
        if (!line.empty()) f(line);
    } catch (...) {
        ::close(fd);
        throw;
    }
    ::close(fd);
}

namespace {

// Runs the layout over "tmp_print.txt", handing every line of "print.txt" to Sink.
void PrintLayout_Run(const std::string& lotteryDir, const TPrintLayout& layout, rtl::TDateTime now,
                     TPrintLayoutBuilder::LineSink sink) {
    TPrintLayoutBuilder builder(layout, now, std::move(sink));
    ForEachTextLine(lotteryDir + PrintSourceFile, [&](std::string_view ticket) { builder.Add(ticket); });
    builder.Finish();
}

} // namespace

TPrintFileSummary SummarisePrintFile(const std::string& lotteryDir, const TPrintLayout& layout, rtl::TDateTime now) {
    TPrintFileSummary summary;
    std::string longestRow;
    // Must match what the constructor of TPrintLayoutBuilder sends: three lines for a title, one
    // for the date and the empty line that is always there, so 5 with both. A header line added
    // there without a change here would be measured as a row.
    const int64_t headerLines = (layout.PrintTitle ? 3 : 0) + (layout.PrintDateTime ? 1 : 0) + 1;
    PrintLayout_Run(lotteryDir, layout, now, [&](std::string_view line) {
        // Lines counts everything, including the empty lines between groups. Those can never
        // become the longest row, since only a strictly longer line replaces it.
        if (++summary.Lines <= headerLines) {
            if (!line.empty()) summary.Widest.emplace_back(line);
        } else if (line.size() > longestRow.size()) {
            longestRow = line;
        }
    });
    // Without tickets there is no longest row, and Widest holds just the header lines that have
    // text.
    if (!longestRow.empty()) summary.Widest.push_back(longestRow);
    return summary;
}

void BuildPrintFile(const std::string& lotteryDir, const TPrintLayout& layout, rtl::TDateTime now) {
    // Written beside and moved into place: a failed build leaves the last "print.txt" whole.
    ReplacingFileWriter out(lotteryDir + PrintFile);
    PrintLayout_Run(lotteryDir, layout, now, [&](std::string_view line) {
        out.Write(line);
        out.Write("\r\n");
    });
    out.Commit();
}

void CopyTicketsForPrint(const std::string& lotteryDir, const std::string& pageFile, db::TDataSet& pageTickets) {
    const bool wasOpen = pageTickets.Active();
    // The tickets are closed before their file is copied. Both ways out reopen them, but only if
    // they were open on entry, so a failed copy does not leave the grid empty.
    pageTickets.Close();
    try {
        CopyTicketFile(lotteryDir + pageFile, lotteryDir + PrintSourceFile);
    } catch (...) {
        if (wasOpen) pageTickets.Open();
        throw;
    }
    if (wasOpen) pageTickets.Open();
}

void SaveWinningsForPrint(const std::string& lotteryDir, const std::vector<std::string>& memoLines) {
    rtl::TStringList lines;
    lines.SetVector(memoLines);
    lines.SaveToFile(lotteryDir + PrintSourceFile);
}

bool PrintTickets(const std::string& lotteryDir, const TPrintLayout& layout, rtl::TDateTime now,
                  bool printerInstalled) {
    // Tested before anything is built, so an existing "print.txt" stays as it was.
    if (!printerInstalled) {
        rtl::ShowUserMessage("Error!", "You have no install printer, please install the printer!",
                             rtl::MessageButtons::Ok, rtl::MessageIcon::Error);
        return false;
    }
    // The build commits the complete file before the desktop is given its name; if it throws,
    // nothing is sent to the printer.
    BuildPrintFile(lotteryDir, layout, now);
    rtl::Desktop().Print(lotteryDir + PrintFile);
    return true;
}

int64_t LargePrintPages = 1000;

bool ConfirmLargePrint(int64_t pages, TPrintUse use) {
    // The limit itself is still allowed: with the initial value, 1000 pages go ahead without a
    // question and 1001 ask.
    if (pages <= LargePrintPages) return true;
    const bool print = use == TPrintUse::Print;
    const std::string text = rtl::Format("The tickets fill %d pages. %s", pages,
                                         print ? "Send them all to the printer?" : "Open them all in the text viewer?");
    // Any answer other than Yes counts as a refusal.
    return rtl::ShowUserMessage(print ? "Print?" : "Preview?", text, rtl::MessageButtons::YesNo,
                                rtl::MessageIcon::Question) == rtl::MessageAnswer::Yes;
}

bool PreviewTickets(const std::string& lotteryDir, const TPrintLayout& layout, rtl::TDateTime now) {
    BuildPrintFile(lotteryDir, layout, now);
    // When the viewer cannot be started, the finished file stays in the folder, which is why the
    // message can name its place.
    if (rtl::Desktop().View(lotteryDir + PrintFile)) return true;
    rtl::ShowUserMessage("Error!",
                         "No program to show text files is installed, so the preview cannot be shown. The laid-out "
                         "tickets are in " +
                             rtl::ShownName(lotteryDir + PrintFile) + ".",
                         rtl::MessageButtons::Ok, rtl::MessageIcon::Error);
    return false;
}
