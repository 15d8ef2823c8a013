// The bonus-number dialog's engine (see BonusNumbers.h).
#include "tickets/BonusNumbers.h"

#include "numbers/U_filter.h"
#include "platform/rtl/SysUtils.h"
#include "platform/rtl/UserMessage.h"
#include "tickets/HotColdPrior.h"
#include "tickets/TicketFiles.h"

#include <algorithm>
#include <array>
#include <memory>

namespace {

// Turns the dialog's input into bonus numbers and rewrites a page's ticket file with them.
// AddBonusNumbers checks the input, copies the page's file aside, lets AppendBonusNumbers build
// the new file from that copy, and copies the result back as its last step. Input the user can
// correct is refused by a throw, so the code after each check relies on the condition being met.
[[noreturn]] void BonusNumbers_Refuse(const char* title, const std::string& text) {
    throw rtl::EUserMessage(rtl::UserMessage{title, text, rtl::MessageButtons::Ok, rtl::MessageIcon::Information});
}

// Shared by the parser and the rewriter, so both refuse a short list in the same words.
[[noreturn]] void BonusNumbers_RefuseTooFewNumbers(int count) {
    BonusNumbers_Refuse(
        "Hint!",
        rtl::Format("Please type at least %d different bonus numbers: every ticket gets %d of them!", count, count));
}

} // namespace

std::vector<int> ParseBonusNumbers(const std::string& text, int count) {
    NumberList typed;
    try {
        typed = ParseNumberList(rtl::Trim(text));
    } catch (const rtl::EConvertError& e) {
        BonusNumbers_Refuse("Error!", std::string(e.what()) + ". Please type the bonus numbers like this: 01 02 10-12");
    }
    std::vector<int> numbers;
    for (int v : typed) {
        // One number out of range refuses the whole text: 98-100 fails at 100 although 98 and 99
        // would fit.
        if (v < MinBonusNumber || v > MaxBonusNumber)
            BonusNumbers_Refuse("Error!",
                                rtl::Format("The bonus number %d does not fit a ticket: bonus numbers are %d to %d.", v,
                                            MinBonusNumber, MaxBonusNumber));
        if (std::find(numbers.begin(), numbers.end(), v) == numbers.end()) numbers.push_back(v);
    }
    // Counted after repeats are dropped: "07 07" leaves one number and is refused for a count of
    // 2.
    if (numbers.size() < static_cast<size_t>(count)) BonusNumbers_RefuseTooFewNumbers(count);
    return numbers;
}

std::vector<std::vector<int>> BuildBonusGroups(int count, const std::vector<int>& numbers) {
    std::vector<std::vector<int>> groups;
    // A count other than 1 or 2 gives no groups, which AppendBonusNumbers refuses when it is not
    // drawing at random.
    if (count == 1) {
        for (int v : numbers) groups.push_back({v});
    } else if (count == 2) {
        // The list 5 3 9 gives 5 3, 5 9 and 3 9: a pair keeps the typed order, whereas random
        // numbers are sorted.
        for (size_t i = 0; i < numbers.size(); ++i)
            for (size_t j = i + 1; j < numbers.size(); ++j) groups.push_back({numbers[i], numbers[j]});
    }
    return groups;
}

void AppendBonusNumbers(const std::string& source, const std::string& target, int pickCount, int count, bool drawRandom,
                        const std::vector<int>& numbers, const std::vector<std::vector<int>>& groups,
                        rtl::TRandom& random, rtl::ProgressSink* progress) {
    if (drawRandom ? numbers.size() < static_cast<size_t>(count) : groups.empty())
        BonusNumbers_RefuseTooFewNumbers(count);
    // Held by pointer so that the reader can be built inside the try block and still be used after
    // it.
    std::unique_ptr<TicketFileReader> opened;
    try {
        opened = std::make_unique<TicketFileReader>(source);
    } catch (const rtl::EFOpenError&) {
        throw rtl::Exception("Open file faild：" + rtl::ShownName(source));
    }
    TicketFileReader& reader = *opened;
    const int lineNumbers = pickCount + count;
    // A file with more numbers than pickCount passes: at a pick of 6, lines of 7 lose their last
    // number below. An empty file has no tickets to check.
    if (reader.Count() > 0 && reader.Numbers() < pickCount)
        BonusNumbers_Refuse("Error!",
                            rtl::Format("The tickets of \"%s\" hold %d numbers, fewer than the %d of a ticket of this "
                                        "game: bonus numbers cannot be added to them.",
                                        rtl::ShownName(source), reader.Numbers(), pickCount));
    // The line buffer below holds MaxTicketNumbers entries, so a longer line would be written past
    // its end.
    if (lineNumbers > MaxTicketNumbers)
        BonusNumbers_Refuse(
            "Error!", rtl::Format("Tickets of %d numbers and %d bonus numbers do not fit a ticket line of at most "
                                  "%d numbers.",
                                  pickCount, count, MaxTicketNumbers));
    const int64_t linesATicket = drawRandom ? 1 : static_cast<int64_t>(groups.size());
    // Made only after the refusals above, with the full size of the output: 100 tickets and 3
    // groups make 300 lines.
    ReplacingFileWriter out(target, reader.Count() * linesATicket * TicketLineLength(lineNumbers));

    rtl::ProgressReporter reporter(progress, reader.Count());
    std::array<int, MaxTicketNumbers> line{};
    std::string text;
    reader.ForEach([&](int64_t, std::span<const int> ticket) {
        reporter.Step();
        std::copy(ticket.begin(), ticket.begin() + pickCount, line.begin());
        // A view of the buffer, not a copy, so bonus numbers written into line afterwards appear
        // in the text.
        const std::span<const int> whole(line.data(), static_cast<size_t>(lineNumbers));
        text.clear();
        if (drawRandom) {
            // Every ticket draws from its own copy of the list, so a number drawn for one ticket
            // can come up again for the next.
            std::vector<int> pool = numbers, chosen;
            DrawFromPool(pool, count, chosen, random);
            std::sort(chosen.begin(), chosen.end());
            std::copy(chosen.begin(), chosen.end(), line.begin() + pickCount);
            AppendTicketLine(text, whole);
        } else {
            // The main numbers stay in the buffer; only the places after them change from line to
            // line.
            for (const auto& group : groups) {
                std::copy(group.begin(), group.end(), line.begin() + pickCount);
                AppendTicketLine(text, whole);
            }
        }
        out.Write(text);
    });
    out.Commit();
    reporter.Finish();
}

bool AddBonusNumbers(const std::string& pageFile, const std::string& lotteryDir, const TBonusInput& input,
                     int pickCount, rtl::TRandom& random, rtl::ProgressSink* progress) {
    // Tested before the count, so a bad count is not reported when no numbers are typed.
    if (input.NumbersText.empty()) return false;
    int count = 0;
    if (!rtl::TryStrToInt(input.CountText, count) || count < 1 || count > 2)
        BonusNumbers_Refuse("Error!", "Please choose 1 or 2 bonus numbers a ticket!");
    const std::vector<int> numbers = ParseBonusNumbers(input.NumbersText, count);
    // Random drawing uses the list itself, so the groups stay empty and are not looked at.
    const std::vector<std::vector<int>> groups =
        input.Random ? std::vector<std::vector<int>>{} : BuildBonusGroups(count, numbers);
    const std::string copy = lotteryDir + BonusSourceCopyFile;
    const std::string output = lotteryDir + BonusOutputFile;
    // Parsing comes first, so refused input leaves the scratch files untouched as well.
    CopyTicketFile(pageFile, copy);
    AppendBonusNumbers(copy, output, pickCount, count, input.Random, numbers, groups, random, progress);
    CopyTicketFile(output, pageFile);
    return true;
}
