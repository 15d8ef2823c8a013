// The Check Winning page's engine (see WinningsCheck.h).
#include "tickets/WinningsCheck.h"

#include "platform/db/DBTables.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/SysUtils.h"
#include "tickets/TicketBlocks.h"
#include "tickets/TicketFiles.h"

#include <array>
#include <cstring>
#include <exception>
#include <memory>
#include <system_error>
#include <thread>

void LoadWinningsTickets(const std::string& source, const std::string& lotteryDir, db::TQuery& query,
                         rtl::ProgressSink* gauge, int pickCount) {
    CheckTicketFile(source);
    // The copy and the table change together: a load that fails leaves the loaded tickets shown and checkable.
    const std::string file = lotteryDir + CheckWinningsFile;
    ReplaceTicketPage(file, query, CheckWinningsTable, pickCount, gauge, [&] { CopyTicketFile(source, file); });
}

std::vector<int> TWinningDrawing::WinningNumbers() const {
    std::vector<int> numbers = Main;
    numbers.insert(numbers.end(), Bonus.begin(), Bonus.end());
    return numbers;
}

std::string DrawingDateText(std::string_view chosen) {
    return rtl::FormatDateTime("m/d/yyyy", rtl::StrToDate(chosen));
}

TWinningDrawing ReadWinningDrawing(db::TQuery& query, const std::string& drawTable, std::string_view chosenDate,
                                   int pickCount, int bonusCount) {
    TWinningDrawing drawing;
    drawing.Date = DrawingDateText(chosenDate);
    query.Close();
    query.SQL().Clear();
    query.SQL().Add("select * from " + drawTable + " where Dates = '" + drawing.Date + "'");
    query.Open();
    const bool found = !query.Eof();
    auto read = [&](int field, std::string& text, std::vector<int>& numbers) {
        const std::string value = found && field < query.FieldCount() ? query.Fields(field)->AsString() : "";
        text += value + " ";
        numbers.push_back(rtl::StrToIntDef(value, 0));
    };
    for (int i = 1; i <= pickCount; ++i) read(i, drawing.MainText, drawing.Main);
    for (int i = pickCount + 1; i <= pickCount + bonusCount; ++i) read(i, drawing.BonusText, drawing.Bonus);
    return drawing;
}

std::vector<std::string> MinimumMatchChoices(int pickCount, int bonusCount) {
    std::vector<std::string> choices;
    for (int i = 1; i <= pickCount + bonusCount; ++i) choices.push_back(rtl::IntToStr(i));
    return choices;
}

namespace {

// Which of the numbers 0..99 a drawing holds. Each number of a ticket is looked up, so one twice on a ticket counts
// twice.
using WinningsCheck_NumberSet = std::array<uint8_t, 100>;

WinningsCheck_NumberSet WinningsCheck_SetOf(const std::vector<int>& numbers) {
    WinningsCheck_NumberSet set{};
    for (int v : numbers)
        if (v >= 0 && v < 100) set[static_cast<size_t>(v)] = 1;
    return set;
}

inline int WinningsCheck_NumberAt(const char* r, int j) {
    return (r[3 * j] - '0') * 10 + (r[3 * j + 1] - '0');
}

int WinningsCheck_CountIn(const char* r, int from, int to, const WinningsCheck_NumberSet& set) {
    int m = 0;
    for (int j = from; j < to; ++j) m += set[static_cast<size_t>(WinningsCheck_NumberAt(r, j))];
    return m;
}

// A passed line: the numbers as the record holds them, then "(mm+b)" (at most "(15+15)") and CR LF.
void WinningsCheck_AppendPassed(std::string& out, const char* r, int n, int mm, int b, bool split) {
    std::array<char, 3 * MaxTicketNumbers + 16> line;
    std::memcpy(line.data(), r, static_cast<size_t>(3 * n));
    char* p = line.data() + 3 * n;
    *p++ = '(';
    auto put = [&p](int v) {
        if (v >= 10) *p++ = static_cast<char>('0' + v / 10);
        *p++ = static_cast<char>('0' + v % 10);
    };
    put(mm);
    if (split) {
        *p++ = '+';
        put(b);
    }
    std::memcpy(p, ")\r\n", 3);
    p += 3;
    out.append(line.data(), static_cast<size_t>(p - line.data()));
}

} // namespace

TWinningsCheckResult RunWinningsCheck(const std::string& lotteryDir, const TWinningDrawing& drawing, int minMatches,
                                      int pickCount, int bonusCount, rtl::ProgressSink* progress, int threads) {
    // The tickets are read once, for the check; the scratch copy holds exactly the file checked. A file that cannot be
    // read or copied stops the check before either output changes.
    const std::string tickets = lotteryDir + CheckWinningsFile;
    std::unique_ptr<TicketFileReader> opened;
    try {
        opened = std::make_unique<TicketFileReader>(tickets);
    } catch (const rtl::EFOpenError&) {
        throw rtl::Exception("Open file failt! " + rtl::ShownName(tickets));
    }
    const TicketFileReader& reader = *opened;
    const std::string copyName = lotteryDir + CheckWinningsCopyFile;
    ReplacingFileWriter copy(copyName);
    ReplacingFileWriter out(lotteryDir + PassedLinesFile);
    rtl::ProgressReporter reporter(progress, reader.Count());
    reporter.Status("Check For Winning... Please wait a minute!");
    // The status goes whichever way the check ends: a check stopped by a broken line is no check still running.
    struct ClearStatus {
        rtl::ProgressReporter& reporter;
        ~ClearStatus() { reporter.Status(""); }
    } clearStatus{reporter};

    // The copy is the file itself under a second name where it can be; else it is written on a thread of its own
    // while the check runs, and waited for however the check ends.
    const bool shared = reader.ShareWith(copy);
    if (!shared) CheckDiskRoom(copyName, reader.Count() * reader.LineLength());
    std::exception_ptr copyError;
    struct Copier {
        std::thread thread;
        ~Copier() {
            if (thread.joinable()) thread.join();
        }
    } copier;
    const auto copyAll = [&reader, &copy, &copyError] {
        try {
            reader.CopyTo(copy);
        } catch (...) {
            copyError = std::current_exception();
        }
    };
    try {
        if (!shared) copier.thread = std::thread(copyAll);
    } catch (const std::system_error&) {
        copyAll(); // no thread to spare: the copy comes first
    }

    const int n = reader.Numbers();
    const WinningsCheck_NumberSet main = WinningsCheck_SetOf(drawing.Main), bonus = WinningsCheck_SetOf(drawing.Bonus);
    const bool split = bonusCount > 0 && n == pickCount + bonusCount;
    const int mainEnd = split ? pickCount : n;
    const int length = reader.LineLength();
    TWinningsCheckResult result;
    result.Tickets = reader.Count();
    const TicketBlockTest check = [&](int, const char* records, TicketBlock& block) {
        const char* r = records;
        for (int64_t i = 0; i < block.Count; ++i, r += length) {
            const int mm = WinningsCheck_CountIn(r, 0, mainEnd, main);
            const int b = split ? WinningsCheck_CountIn(r, mainEnd, n, bonus) : 0;
            if (mm + b < minMatches) continue;
            WinningsCheck_AppendPassed(block.Out, r, n, mm, b, split);
            ++block.Kept;
        }
    };
    ForEachTicketBlock(reader, threads, check, [&](const TicketBlock& block) {
        out.Write(block.Out);
        result.Passed += block.Kept;
        reporter.Step(block.Count);
    });
    if (copier.thread.joinable()) copier.thread.join();
    if (copyError) std::rethrow_exception(copyError);
    copy.Commit();
    out.Commit();
    reporter.Finish();
    return result;
}
