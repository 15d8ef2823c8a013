// Tests of the winnings check (WinningsCheck.h): the drawing's date text and the passed lines.
#include "tickets/WinningsCheck.h"

#include "TicketDrawsFixture.h"
#include "TicketsTestSupport.h"
#include "platform/rtl/Files.h"
#include "tickets/TicketFiles.h"

#include <algorithm>
#include <span>
#include <string>

using rtl::EncodeDate;
using testing_support::ReadFile;
using testing_support::WriteFile;
using ticketstest::Lines;
using ticketstest::RecordingProgress;
using ticketstest::TicketDrawsTest;

namespace {

class WinningsCheck : public TicketDrawsTest {
protected:
    std::string Game(const std::string& name) const { return LotteryDir + name; }
    // Loads tickets as the page's Load Tickets does, from a ".Tck" file of these bytes.
    void LoadTickets(const std::string& bytes) {
        WriteFile(install / "mine.Tck", bytes);
        LoadWinningsTickets(install / "mine.Tck", LotteryDir, *DaModule->checkwinTable, nullptr, PickCount);
    }
};

// The drawing 3 12 17 28 33 45 (bonus 9 where the game has one) on 7/4/2005, and an earlier one.
const std::vector<ticketstest::Draw> kSixFortyNine = {
    {EncodeDate(2005, 7, 1), {"01", "02", "04", "05", "06", "07"}},
    {EncodeDate(2005, 7, 4), {"03", "12", "17", "28", "33", "45"}},
};
const std::vector<ticketstest::Draw> kWithBonus = {
    {EncodeDate(2005, 7, 1), {"01", "02", "04", "05", "06", "07", "08"}},
    {EncodeDate(2005, 7, 4), {"03", "12", "17", "28", "33", "45", "09"}},
};

TEST_F(WinningsCheck, ListsTicketsWithAtLeastTheMinimumOfMatches) {
    LoadGame("Check649", kSixFortyNine);
    const std::string rangeFrom = RangeFrom;
    LoadTickets(Lines({{3, 12, 19, 28, 40, 41}, {3, 12, 20, 21, 22, 23}, {3, 12, 17, 28, 33, 45}, {1, 2, 4, 5, 6, 7}}));
    EXPECT_EQ(DaModule->checkwinTable->RecordCount(), 4);

    const TWinningDrawing drawing = ReadWinningDrawing(*DaModule->tmpQuery, DrawTable, "7/4/2005", 6, 0);
    EXPECT_EQ(drawing.Date, "7/4/2005");
    EXPECT_EQ(drawing.Main, (std::vector<int>{3, 12, 17, 28, 33, 45}));
    EXPECT_TRUE(drawing.Bonus.empty());
    EXPECT_EQ("Win Numbers:" + drawing.MainText, "Win Numbers:03 12 17 28 33 45 ");
    EXPECT_EQ(RangeFrom, rangeFrom); // choosing a drawing leaves the draw range alone
    EXPECT_EQ(MinimumMatchChoices(6, 0), (std::vector<std::string>{"1", "2", "3", "4", "5", "6"}));

    RecordingProgress progress;
    TWinningsCheckResult r = RunWinningsCheck(LotteryDir, drawing, 3, 6, 0, &progress);
    EXPECT_EQ(r.Tickets, 4);
    EXPECT_EQ(r.Passed, 2);
    EXPECT_EQ(ReadFile(Game("temp.txt")), "03 12 19 28 40 41 (3)\r\n03 12 17 28 33 45 (6)\r\n");
    EXPECT_EQ(progress.Last, 4);
    // The scratch copy holds the tickets checked; the loaded tickets stay as they are.
    EXPECT_EQ(ReadFile(Game("Tmp_Check_Winnings.Txt")), ReadFile(Game("Check_Winnings.Txt")));

    r = RunWinningsCheck(LotteryDir, drawing, 7, 6, 0);
    EXPECT_EQ(r.Passed, 0);
    EXPECT_EQ(ReadFile(Game("temp.txt")), "");

    // A last line without its line end is checked too (and copied completed).
    WriteFile(Game("Check_Winnings.Txt"), Lines({{1, 2, 4, 5, 6, 7}}) + "03 12 17 01 02 04");
    EXPECT_EQ(RunWinningsCheck(LotteryDir, drawing, 3, 6, 0).Passed, 1);
    EXPECT_EQ(ReadFile(Game("temp.txt")), "03 12 17 01 02 04 (3)\r\n");
    EXPECT_EQ(ReadFile(Game("Tmp_Check_Winnings.Txt")), Lines({{1, 2, 4, 5, 6, 7}, {3, 12, 17, 1, 2, 4}}));

    // A file read in several chunks is copied whole, in order.
    std::string many;
    for (int i = 0; i < 100003; ++i) {
        const int a = 1 + i % 40;
        AppendTicketLine(many, std::vector<int>{a, a + 1, a + 2, a + 3, a + 4, 1 + i / 2500});
    }
    WriteFile(Game("Check_Winnings.Txt"), many);
    EXPECT_EQ(RunWinningsCheck(LotteryDir, drawing, 6, 6, 0).Tickets, 100003);
    EXPECT_EQ(ReadFile(Game("Tmp_Check_Winnings.Txt")), many);

    // A date without a drawing matches nothing.
    const TWinningDrawing none = ReadWinningDrawing(*DaModule->tmpQuery, DrawTable, "7/5/2005", 6, 0);
    EXPECT_EQ(none.Main, std::vector<int>(6, 0));
    EXPECT_EQ(RunWinningsCheck(LotteryDir, none, 1, 6, 0).Passed, 0);
}

TEST_F(WinningsCheck, CountsBonusMatchesOnlyOnTicketsThatCarryBonusNumbers) {
    LoadGame("Bonus649", kWithBonus, 6, 1);
    const TWinningDrawing drawing = ReadWinningDrawing(*DaModule->tmpQuery, DrawTable, "07/04/2005", 6, 1);
    EXPECT_EQ(drawing.WinningNumbers(), (std::vector<int>{3, 12, 17, 28, 33, 45, 9}));
    EXPECT_EQ("Bonus Number:" + drawing.BonusText, "Bonus Number:09 ");

    // Seven numbers: six main, then the bonus. A main 9 does not match the bonus; a number twice counts twice.
    LoadTickets(Lines({{3, 12, 20, 21, 22, 23, 9},
                       {3, 20, 21, 22, 23, 24, 9},
                       {9, 12, 20, 21, 22, 23, 1},
                       {3, 3, 20, 21, 22, 23, 2}}));
    TWinningsCheckResult r = RunWinningsCheck(LotteryDir, drawing, 3, 6, 1);
    EXPECT_EQ(r.Passed, 1);
    EXPECT_EQ(ReadFile(Game("temp.txt")), "03 12 20 21 22 23 09 (2+1)\r\n");
    r = RunWinningsCheck(LotteryDir, drawing, 2, 6, 1);
    EXPECT_EQ(ReadFile(Game("temp.txt")),
              "03 12 20 21 22 23 09 (2+1)\r\n03 20 21 22 23 24 09 (1+1)\r\n03 03 20 21 22 23 02 (2+0)\r\n");

    // Six numbers: the drawing's bonus number is not counted.
    LoadTickets(Lines({{3, 12, 9, 21, 22, 23}, {3, 12, 17, 21, 22, 23}}));
    r = RunWinningsCheck(LotteryDir, drawing, 3, 6, 1);
    EXPECT_EQ(ReadFile(Game("temp.txt")), "03 12 17 21 22 23 (3)\r\n");
}

TEST_F(WinningsCheck, EmptyMissingAndBadTicketFiles) {
    LoadGame("Files649", kSixFortyNine);
    const TWinningDrawing drawing = ReadWinningDrawing(*DaModule->tmpQuery, DrawTable, "7/4/2005", 6, 0);

    // Empty: no tickets, nothing passed, no error.
    LoadTickets("");
    EXPECT_EQ(RunWinningsCheck(LotteryDir, drawing, 1, 6, 0).Passed, 0);
    EXPECT_EQ(ReadFile(Game("temp.txt")), "");

    // A bad ".Tck" is refused before it replaces the loaded tickets.
    LoadTickets(Lines({{3, 12, 17, 1, 2, 4}}));
    const std::string loaded = ReadFile(Game("Check_Winnings.Txt"));
    WriteFile(install / "bad.Tck", Lines({{3, 12, 17, 1, 2, 4}}) + "03 12 1x 01 02 04   \r\n");
    EXPECT_THROW(LoadWinningsTickets(install / "bad.Tck", LotteryDir, *DaModule->checkwinTable, nullptr, 6),
                 rtl::EUserMessage);
    EXPECT_EQ(ReadFile(Game("Check_Winnings.Txt")), loaded);
    EXPECT_EQ(RunWinningsCheck(LotteryDir, drawing, 3, 6, 0).Passed, 1);

    // A copy that fails is reported and leaves the loaded tickets open in their table, so the page does not ask
    // for tickets it still has.
    WriteFile(install / "good.Tck", Lines({{1, 2, 4, 5, 6, 7}}));
    EXPECT_THROW(
        LoadWinningsTickets(install / "good.Tck", LotteryDir + "no such folder/", *DaModule->checkwinTable, nullptr, 6),
        rtl::Exception);
    EXPECT_TRUE(DaModule->checkwinTable->Active());
    EXPECT_EQ(DaModule->checkwinTable->RecordCount(), 1);
    EXPECT_EQ(ReadFile(Game("temp.txt")), "03 12 17 01 02 04 (3)\r\n");

    // Sixteen numbers a line (no line end in the first 51 bytes) is refused, with no endless reading.
    WriteFile(Game("Check_Winnings.Txt"), Lines({{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}}));
    EXPECT_THROW(RunWinningsCheck(LotteryDir, drawing, 3, 6, 0), rtl::EUserMessage);
    EXPECT_EQ(ReadFile(Game("temp.txt")), "03 12 17 01 02 04 (3)\r\n"); // the last result stays

    // A line found broken half-way stops the check, and its status does not stay behind as if it still ran.
    WriteFile(Game("Check_Winnings.Txt"), Lines({{3, 12, 17, 1, 2, 4}}) + "03 12 1x 01 02 04   \r\n");
    RecordingProgress progress;
    EXPECT_THROW(RunWinningsCheck(LotteryDir, drawing, 3, 6, 0, &progress), rtl::EUserMessage);
    EXPECT_EQ(progress.Status, "");
    EXPECT_EQ(ReadFile(Game("temp.txt")), "03 12 17 01 02 04 (3)\r\n");

    // A missing file is reported, not answered with the previous check's copy.
    rtl::DeleteFile(Game("Check_Winnings.Txt"));
    try {
        RunWinningsCheck(LotteryDir, drawing, 3, 6, 0);
        FAIL();
    } catch (const rtl::EUserMessage&) {
        FAIL() << "a missing file is no user error";
    } catch (const rtl::Exception& e) {
        EXPECT_EQ(std::string(e.what()), "Open file failt! " + Game("Check_Winnings.Txt"));
    }
    EXPECT_EQ(ReadFile(Game("temp.txt")), "03 12 17 01 02 04 (3)\r\n");
}

// The passed lines of the tickets in File, worked out line by line the plain way.
std::string WinningsCheck_Expected(const std::string& file, const std::vector<int>& main, int minMatches) {
    std::string lines;
    for (size_t at = 0; at + 18 <= file.size(); at += 22) {
        int m = 0;
        for (int j = 0; j < 6; ++j) {
            const int v = std::stoi(file.substr(at + 3 * static_cast<size_t>(j), 2));
            m += std::count(main.begin(), main.end(), v) > 0;
        }
        if (m >= minMatches) lines += file.substr(at, 18) + "(" + std::to_string(m) + ")\r\n";
    }
    return lines;
}

// Tickets are checked in blocks on several threads: the lines, their order and the copy are the same for any count of
// threads, and a broken line in a later block still stops the check with both outputs as they were.
TEST_F(WinningsCheck, SameFilesWhateverTheCountOfThreads) {
    LoadGame("Threads649", kSixFortyNine);
    TWinningDrawing drawing;
    drawing.Main = {3, 12, 17, 28, 33, 45};
    // Every ticket of 6 numbers out of 24: 134,596 lines, so several blocks for each thread; the last without its end.
    std::string file;
    int v[6];
    for (v[0] = 1; v[0] <= 19; ++v[0])
        for (v[1] = v[0] + 1; v[1] <= 20; ++v[1])
            for (v[2] = v[1] + 1; v[2] <= 21; ++v[2])
                for (v[3] = v[2] + 1; v[3] <= 22; ++v[3])
                    for (v[4] = v[3] + 1; v[4] <= 23; ++v[4])
                        for (v[5] = v[4] + 1; v[5] <= 24; ++v[5]) AppendTicketLine(file, std::span<const int>(v, 6));
    const std::string completed = file;
    file.resize(file.size() - 4);
    WriteFile(Game("Check_Winnings.Txt"), file);
    for (int minMatches : {1, 3}) {
        const std::string expected = WinningsCheck_Expected(completed, drawing.Main, minMatches);
        for (int threads : {1, 2, 8}) {
            SCOPED_TRACE(testing::Message() << minMatches << " matches, " << threads << " threads");
            RecordingProgress progress;
            const TWinningsCheckResult r = RunWinningsCheck(LotteryDir, drawing, minMatches, 6, 0, &progress, threads);
            EXPECT_EQ(r.Tickets, 134596);
            const std::string passed = ReadFile(Game("temp.txt"));
            EXPECT_EQ(passed.size(), expected.size());
            EXPECT_TRUE(passed == expected);
            EXPECT_EQ(r.Passed, std::count(expected.begin(), expected.end(), '\n'));
            EXPECT_TRUE(ReadFile(Game("Tmp_Check_Winnings.Txt")) == completed);
            EXPECT_EQ(progress.Last, 134596);
        }
    }

    // A file of whole lines is not copied byte by byte but still stands under the copy's name, and loading other
    // tickets (which replaces the file) leaves the copy with the tickets checked.
    WriteFile(Game("Check_Winnings.Txt"), completed);
    RunWinningsCheck(LotteryDir, drawing, 3, 6, 0, nullptr, 2);
    EXPECT_TRUE(ReadFile(Game("Tmp_Check_Winnings.Txt")) == completed);
    WriteFile(install / "other.Tck", Lines({{1, 2, 4, 5, 6, 7}}));
    LoadWinningsTickets(install / "other.Tck", LotteryDir, *DaModule->checkwinTable, nullptr, 6);
    EXPECT_EQ(ReadFile(Game("Check_Winnings.Txt")), Lines({{1, 2, 4, 5, 6, 7}}));
    EXPECT_TRUE(ReadFile(Game("Tmp_Check_Winnings.Txt")) == completed);

    const std::string passed = ReadFile(Game("temp.txt"));
    std::string broken = completed;
    broken[22 * 100000 + 4] = 'x'; // line 100,001
    WriteFile(Game("Check_Winnings.Txt"), broken);
    for (int threads : {1, 8}) {
        try {
            RunWinningsCheck(LotteryDir, drawing, 3, 6, 0, nullptr, threads);
            ADD_FAILURE() << "a broken line was checked";
        } catch (const rtl::EUserMessage& e) {
            EXPECT_NE(std::string(e.what()).find("Line 100001 "), std::string::npos) << e.what();
        }
        EXPECT_TRUE(ReadFile(Game("temp.txt")) == passed);
        EXPECT_TRUE(ReadFile(Game("Tmp_Check_Winnings.Txt")) == completed);
    }
}

TEST(DrawingDateText, IsMonthDayYearWithoutLeadingZeros) {
    EXPECT_EQ(DrawingDateText("7/4/2005"), "7/4/2005");
    EXPECT_EQ(DrawingDateText("07/04/2005"), "7/4/2005");
    EXPECT_EQ(DrawingDateText("12/31/1999"), "12/31/1999");
    EXPECT_THROW(DrawingDateText("not a date"), rtl::EConvertError);
}

} // namespace
