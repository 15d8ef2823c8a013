// The print layout (see U_preset.h).
#include "tickets/U_preset.h"

#include "platform/db/DB.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/Desktop.h"
#include "platform/rtl/SysUtils.h"
#include "platform/rtl/UserMessage.h"
#include "tickets/TicketFiles.h"

#include <algorithm>

namespace {

// A ticket line "01 02 03   " ends in its blanks; a winnings line "01 02 03 (2+1)" in its count, which stays.
std::string WithoutTrailingBlanks(const std::string& line) {
    const size_t end = line.find_last_not_of(' ');
    return end == std::string::npos ? std::string() : line.substr(0, end + 1);
}

} // namespace

std::vector<std::string> PrintLayoutLines(const std::vector<std::string>& tickets, const TPrintLayout& layout,
                                          rtl::TDateTime now) {
    std::vector<std::string> out;
    if (layout.PrintTitle) {
        out.emplace_back();
        out.push_back(std::string(11, ' ') + layout.Title);
        out.emplace_back();
    }
    if (layout.PrintDateTime)
        out.push_back(std::string(24, ' ') + "Print datetime：" + rtl::DateToStr(now) + " " + rtl::TimeToStr(now));
    out.emplace_back();

    // The lists offer 1 to 16 tickets a row and 1 to 20 rows a group.
    const size_t perRow = static_cast<size_t>(std::clamp(layout.TicketsPerRow, 1, 16));
    const int perGroup = std::clamp(layout.RowsPerGroup, 1, 20);
    std::string row;
    size_t inRow = 0;
    int rows = 0;
    for (size_t i = 0; i < tickets.size(); ++i) {
        row += rtl::Format("%5d", static_cast<int>(i + 1)) + ". " + WithoutTrailingBlanks(tickets[i]) + "   ";
        if (++inRow < perRow && i + 1 < tickets.size()) continue;
        out.push_back(row);
        row.clear();
        inRow = 0;
        if (layout.GroupRows && ++rows == perGroup) {
            out.emplace_back();
            rows = 0;
        }
    }
    return out;
}

void BuildPrintFile(const std::string& lotteryDir, const TPrintLayout& layout, rtl::TDateTime now) {
    rtl::TStringList tickets;
    tickets.LoadFromFile(lotteryDir + PrintSourceFile);
    rtl::TStringList lines;
    lines.SetVector(PrintLayoutLines(tickets.ToVector(), layout, now));
    lines.SaveToFile(lotteryDir + PrintFile);
}

void CopyTicketsForPrint(const std::string& lotteryDir, const std::string& pageFile, db::TDataSet& pageTickets) {
    const bool wasOpen = pageTickets.Active();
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
    if (!printerInstalled) {
        rtl::ShowUserMessage("Error!", "You have no install printer, please install the printer!",
                             rtl::MessageButtons::Ok, rtl::MessageIcon::Error);
        return false;
    }
    BuildPrintFile(lotteryDir, layout, now);
    rtl::Desktop().Print(lotteryDir + PrintFile);
    return true;
}

bool ConfirmPrintOf(int lines) {
    if (lines <= LargePrintLines) return true;
    return rtl::ShowUserMessage("Print?",
                                rtl::Format("The tickets fill %d lines. Send them all to the printer?", lines),
                                rtl::MessageButtons::YesNo, rtl::MessageIcon::Question) == rtl::MessageAnswer::Yes;
}

void PreviewTickets(const std::string& lotteryDir, const TPrintLayout& layout, rtl::TDateTime now) {
    BuildPrintFile(lotteryDir, layout, now);
    rtl::Desktop().Open(lotteryDir + PrintFile);
}
