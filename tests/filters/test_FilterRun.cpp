// Tests of the filtering run (FilterRun.h): the tickets kept and deleted, the counts, the refusals.
#include "filters/FilterFiles.h"
#include "filters/FilterRun.h"
#include "numbers/U_filter.h"
#include "platform/rtl/Files.h"
#include "tests/filters/FiltersTestSupport.h"
#include "tests/platform/rtl/FileSizeLimit.h"
#include "tickets/TicketFiles.h"

#include <filesystem>
#include <optional>

#include <sys/stat.h>
#include <unistd.h>

using filterstest::Lines;
using testing_support::ReadFile;

namespace {

// Five tickets whose properties are worked out by hand (49 numbers, the draw 01-06 as the past draws):
//      odd even lowOdd highOdd max min prime AC minGap maxGap sum avg lowSum highSum oddSum evenSum past uSum uKinds
//  T1   3   3    3      0      6   1   3    0    1      1     21   3    21      0       9     12     6    21   6
//  T2   5   1    2      3     41   3   2    8    5     13    127  21    26    101     113     14     1    27   5
//  T3   2   4    0      2     49  10   0    8    1     19    160  26    30    130      74     86     0    20   4
//  T4   6   0    6      0     23   7   6    2    2      4     90  15    90      0      90      0     0    30   4
//  T5   1   5    0      1     48   2   1    9    1     20    143  23    30    113      25    118     2    23   5
const std::vector<int> T1 = {1, 2, 3, 4, 5, 6};
const std::vector<int> T2 = {3, 9, 14, 27, 33, 41};
const std::vector<int> T3 = {10, 20, 25, 26, 30, 49};
const std::vector<int> T4 = {7, 11, 13, 17, 19, 23};
const std::vector<int> T5 = {2, 4, 24, 25, 40, 48};

class FilterRun : public filterstest::FilterGameTest {
protected:
    void SetUp() override {
        FilterGameTest::SetUp();
        MakePlainGame();
        before = Lines({T1, T2, T3, T4, T5});
        LoadTickets(before);
    }

    // Runs and answers the message the run ended with (empty when none).
    std::string Run(const FilterRunRequest& r) {
        messages.Shown.clear();
        try {
            RunFilters(r, outcome);
        } catch (const rtl::EUserMessage& e) {
            return e.Msg.Text;
        }
        return messages.Shown.empty() ? std::string() : messages.Shown.back().Text;
    }

    std::string Tickets() { return ReadFile(GameFile(FiltersTicketsFile)); }

    std::string before;
    FilterRunOutcome outcome;
};

TEST_F(FilterRun, EachFilterAloneKeepsTheTicketsThatMeetIt) {
    struct Case {
        int filter;
        const char* condition;
        std::string kept;
    } cases[] = {
        {1, "3 5", Lines({T1, T2})},
        {2, "0-1", Lines({T2, T4})},
        {3, "0", Lines({T3, T5})},
        {4, "1", Lines({T5})}, // 25 is high: T3 has two high odd numbers (25, 49), T5 one
        {5, "41-49", Lines({T2, T3, T5})},
        {6, "1-3", Lines({T1, T2, T5})},
        {7, "0-1", Lines({T3, T5})},
        {8, "8", Lines({T2, T3})},
        {9, "1", Lines({T1, T3, T5})},
        {10, "4-13", Lines({T2, T4})},
        {11, "90-127", Lines({T2, T4})},
        {12, "21-23", Lines({T2, T5})},
        {13, "30", Lines({T3, T5})},
        {14, "0", Lines({T1, T4})},
        {15, "90-113", Lines({T2, T4})},
        {16, "0-14", Lines({T1, T2, T4})},
        {17, "1-2", Lines({T2, T5})},
        {18, "20-23", Lines({T1, T3, T5})},
        {19, "6", Lines({T1})},
        {20, "2=1 2 3 4;:**|0", Lines({T5})},
        {21, "25;:**", Lines({T3, T5})},
        {22, "1 2=3 6;:**", Lines({T1, T5})},
    };
    for (const auto& c : cases) {
        LoadTickets(before);
        const int64_t kept = static_cast<int64_t>(c.kept.size() / 22);
        EXPECT_EQ(Run(Request({{c.filter, c.condition}})), "Total deleted: " + rtl::IntToStr(5 - kept) + "lines!")
            << c.filter;
        EXPECT_EQ(Tickets(), c.kept) << c.filter;
        EXPECT_EQ(data->filterTable->RecordCount(), kept) << c.filter;
        EXPECT_EQ(outcome.PassCounts[static_cast<size_t>(c.filter - 1)], kept) << c.filter;
        EXPECT_EQ(ReadFile(GameFile(CanFiltersTicketsFile)), before) << c.filter;
    }
    EXPECT_EQ(messages.Shown.back().Title, "Information!");
}

TEST_F(FilterRun, WithoutFiltersEveryTicketIsKept) {
    EXPECT_EQ(Run(Request({})), "Total deleted: 0lines!");
    EXPECT_EQ(ReadFile(GameFile(FilterOutputFile)), before);
    EXPECT_EQ(Tickets(), before);
    EXPECT_TRUE(outcome.Finished);
}

// A run that keeps no ticket leaves the table an empty file gives: PickCount fields, whatever the tickets held.
TEST_F(FilterRun, ARunThatKeepsNoTicketLeavesTheTableOfAnEmptyFile) {
    const std::string table = GameFile(std::string(FiltersTicketsTable) + ".db");
    LoadTickets("");
    const std::string empty = ReadFile(table);
    struct Case {
        const char* name;
        std::string tickets;
        const char* message;
    } cases[] = {
        {"six numbers a ticket", before, "Total deleted: 5lines!"},
        {"seven (a bonus number added)", Lines({{1, 2, 3, 4, 5, 6, 7}, {3, 9, 14, 27, 33, 41, 8}}),
         "Total deleted: 2lines!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LoadTickets(c.tickets);
        EXPECT_EQ(Run(Request({{1, "7"}})), c.message);
        EXPECT_EQ(Tickets(), "");
        EXPECT_EQ(data->filterTable->FieldCount(), PickCount);
        EXPECT_TRUE(ReadFile(table) == empty);
    }
}

TEST_F(FilterRun, PermittedFailuresAndTheCountFile) {
    FilterRunRequest r = Request({{1, "3 5"}, {11, "90-127"}, {19, "6"}});
    r.PermitChecked = true;
    r.PermitText = "1";
    EXPECT_EQ(Run(r), "Total deleted: 3lines!");
    EXPECT_EQ(Tickets(), Lines({T1, T2}));
    std::string counts;
    for (int i = 0; i < 100; ++i) counts += (i == 0 ? "2" : i == 10 ? "2" : i == 18 ? "1" : "0") + std::string("\r\n");
    EXPECT_EQ(ReadFile(GameFile(FilterCountListFile)), counts);
}

TEST_F(FilterRun, CancelRestoresTheFileFromBeforeTheRun) {
    EXPECT_EQ(Run(Request({{19, "6"}})), "Total deleted: 4lines!");
    messages.Answer(rtl::MessageAnswer::No);
    EXPECT_FALSE(CancelFiltering(LotteryDir, *data->filterTable, PickCount, nullptr));
    EXPECT_EQ(Tickets(), Lines({T1}));
    EXPECT_EQ(messages.Shown.back().Text, "Cancel the last time filter!");
    EXPECT_EQ(messages.Shown.back().Title, "Cancel?");
    messages.Answer(rtl::MessageAnswer::Yes);
    EXPECT_TRUE(CancelFiltering(LotteryDir, *data->filterTable, PickCount, nullptr));
    EXPECT_EQ(Tickets(), before);
    EXPECT_EQ(data->filterTable->RecordCount(), 5);
}

TEST_F(FilterRun, CancelGivesBackTheExactBytes) {
    // A last line without its line end (a file made by hand) comes back as it was.
    const std::string handMade = before + "07 08 09 10 11 12";
    LoadTickets(handMade);
    EXPECT_EQ(Run(Request({{19, "6"}})), "Total deleted: 4lines!");
    EXPECT_EQ(Tickets(), Lines({T1, {7, 8, 9, 10, 11, 12}})); // the kept last line gets its line end
    messages.Answer(rtl::MessageAnswer::Yes);
    EXPECT_TRUE(CancelFiltering(LotteryDir, *data->filterTable, PickCount, nullptr));
    EXPECT_EQ(Tickets(), handMade);
    EXPECT_EQ(data->filterTable->RecordCount(), 6);
}

TEST_F(FilterRun, RefusedInputLeavesTheTicketsAlone) {
    struct Case {
        std::vector<std::pair<int, std::string>> conditions;
        bool permit;
        const char* permitText;
        const char* message;
        bool undoCopyMade;
    } cases[] = {
        {{{20, "1=x;:**"}}, false, "", "Number Combination: Format error!", false},
        {{{21, "5;:x"}}, false, "", "Choose the number necessarily: Format error!", false},
        {{{22, "1 2=3;:**"}, {21, "5;:x"}}, false, "", "Choose the number necessarily: Format error!", false},
        {{{1, ""}}, false, "", "1. Odd emptry!", false},
        {{{19, ""}}, false, "", "9.Different Num Count emptry!", false},
        {{{1, " "}}, false, "", "Odd count: Format error!", false}, // a blank is a condition, and no number list
        {{{3, "1 x"}, {11, "1--"}}, false, "", "Small odd count: Format error!", false},
        // Faults of different kinds: the first bad filter is named, whichever check would find the others first.
        {{{3, "1 x"}, {10, ""}}, false, "", "Small odd count: Format error!", false},
        {{{2, ""}, {21, "5;:x"}}, false, "", "2. Even emptry!", false},
        {{{4, "1 x"}, {20, "1=x;:**"}}, false, "", "Big Odd count: Format error!", false},
        {{{2, ""}, {15, "1\n2"}}, false, "", "2. Even emptry!", false},
        {{{5, "1 x"}, {16, "1\r\n2"}}, false, "", "Max Number: Format error!", false},
        {{{2, "1\r2"}, {21, "5;:x"}},
         false,
         "",
         "2. Even: the condition holds a line break; a condition must stay on one line.",
         false},
        {{{1, "3"}}, true, "  ", "Permit wrong is emptry!", true},
        {{{1, "3"}}, true, "one", "Permit wrong format error!", true},
    };
    for (const auto& c : cases) {
        rtl::DeleteFile(GameFile(CanFiltersTicketsFile));
        FilterRunRequest r = Request(c.conditions);
        r.PermitChecked = c.permit;
        r.PermitText = c.permitText;
        EXPECT_EQ(Run(r), c.message);
        EXPECT_EQ(Tickets(), before) << c.message;
        EXPECT_EQ(data->filterTable->RecordCount(), 5) << c.message;
        EXPECT_FALSE(outcome.Finished);
        EXPECT_EQ(rtl::FileExists(GameFile(CanFiltersTicketsFile)), c.undoCopyMade) << c.message;
        EXPECT_EQ(outcome.CancelEnabled, c.undoCopyMade) << c.message;
    }
}

TEST_F(FilterRun, ARunStoppedBeforeItsUndoCopyLeavesCancelToTheRunBefore) {
    // The first run's undo copy holds the five tickets; other tickets come to the page after it.
    EXPECT_EQ(Run(Request({{19, "6"}})), "Total deleted: 4lines!");
    const std::string other = Lines({T3, T4});
    LoadTickets(other);
    // A run stopped by an empty condition has made no undo copy of these: it must not offer one.
    EXPECT_EQ(Run(Request({{1, ""}})), "1. Odd emptry!");
    EXPECT_FALSE(outcome.CancelEnabled);
    EXPECT_EQ(ReadFile(GameFile(CanFiltersTicketsFile)), before);
    // Once past its undo copy a stopped run offers Cancel, and Cancel gives back the page's own tickets.
    FilterRunRequest r = Request({{1, "3"}});
    r.PermitChecked = true;
    EXPECT_EQ(Run(r), "Permit wrong is emptry!");
    EXPECT_TRUE(outcome.CancelEnabled);
    messages.Answer(rtl::MessageAnswer::Yes);
    EXPECT_TRUE(CancelFiltering(LotteryDir, *data->filterTable, PickCount, nullptr));
    EXPECT_EQ(Tickets(), other);
}

TEST_F(FilterRun, AFailedUndoCopyStopsTheRunBeforeAnyTicketIsReplaced) {
    std::filesystem::create_directory(GameFile(CanFiltersTicketsFile));
    EXPECT_THROW(RunFilters(Request({{19, "6"}}), outcome), rtl::Exception);
    EXPECT_EQ(Tickets(), before);
    EXPECT_TRUE(messages.Shown.empty() || messages.Shown.back().Text.find("Total deleted") == std::string::npos);
    EXPECT_TRUE(data->filterTable->Active());
    EXPECT_EQ(data->filterTable->RecordCount(), 5);
}

TEST_F(FilterRun, AFailedCopyBackLeavesTheTicketsAndTheirTableOpen) {
    // The kept tickets cannot replace the page's file: every name the copy may write to beside it is taken by a folder.
    const std::string blocked = LotteryDir + "." + FiltersTicketsFile + ".copy-" + std::to_string(::getpid());
    for (int n = 0; n < 100; ++n) std::filesystem::create_directory(n ? blocked + "-" + std::to_string(n) : blocked);
    EXPECT_THROW(RunFilters(Request({{19, "6"}}), outcome), rtl::Exception);
    for (int n = 0; n < 100; ++n) std::filesystem::remove(n ? blocked + "-" + std::to_string(n) : blocked);
    EXPECT_FALSE(outcome.Finished);
    EXPECT_EQ(Tickets(), before);
    EXPECT_TRUE(data->filterTable->Active());
    EXPECT_EQ(data->filterTable->RecordCount(), 5);
    // Cancel without an undo copy to give back: the same.
    rtl::DeleteFile(GameFile(CanFiltersTicketsFile));
    messages.Answer(rtl::MessageAnswer::Yes);
    EXPECT_THROW(CancelFiltering(LotteryDir, *data->filterTable, PickCount, nullptr), rtl::Exception);
    EXPECT_EQ(Tickets(), before);
    EXPECT_TRUE(data->filterTable->Active());
    EXPECT_EQ(data->filterTable->RecordCount(), 5);
}

// The kept tickets of a run, and the undo copy Cancel gives back, find room on the disk as a file but not as a table:
// the run (or Cancel) fails and the page's file and table keep the tickets they held, also when the page opens them
// again later, with nothing left beside them. The table the page opens later is the one it holds, not built again
// as older than its file: after the failed commands, and after the run that went through.
TEST_F(FilterRun, ARunOrACancelWhoseTableFailsLeavesTheFileAndTheTableAsTheyWere) {
    // 3000 tickets, one in fifty of five odd numbers: "odd count 3" deletes 60.
    std::string many, kept;
    for (int i = 0; i < 3000; ++i) {
        const std::string line = Lines({i % 50 == 0 ? T2 : T1});
        many += line;
        if (i % 50 != 0) kept += line;
    }
    const std::string table = GameFile(std::string(FiltersTicketsTable) + ".db");
    LoadTickets(kept);
    const int64_t keptTableBytes = rtl::FileSize(table);
    LoadTickets(many);
    const int64_t manyTableBytes = rtl::FileSize(table);
    // Room for every file the run writes (the undo copy of the 3000 is the largest) but not for the kept tickets'
    // table.
    const int64_t room = (static_cast<int64_t>(many.size()) + keptTableBytes) / 2;
    ASSERT_GT(keptTableBytes, static_cast<int64_t>(many.size()) + 64) << "no size between the file and the table";
    ASSERT_LT(manyTableBytes / 2, room);

    const auto tableFile = [&] {
        struct stat st {};
        EXPECT_EQ(::stat(table.c_str(), &st), 0);
        return st.st_ino;
    };
    // A table built again is a new file in the old one's place.
    const auto expectTableKept = [&] {
        const ino_t held = tableFile();
        ASSERT_TRUE(OpenTicketTable(*data->filterTable, FiltersTicketsTable, GameFile(FiltersTicketsFile), PickCount));
        EXPECT_EQ(tableFile(), held) << "the page's table was built again";
    };
    const auto expectTickets = [&](const std::string& tickets, const char* step) {
        SCOPED_TRACE(step);
        EXPECT_TRUE(Tickets() == tickets) << "the file holds " << Tickets().size() / 22 << " tickets";
        EXPECT_TRUE(data->filterTable->Active());
        const int64_t count = static_cast<int64_t>(tickets.size() / 22);
        EXPECT_EQ(data->filterTable->Active() ? data->filterTable->RecordCount() : -1, count);
        expectTableKept();
        EXPECT_EQ(data->filterTable->RecordCount(), count) << "opened again";
        for (const std::string& name : rtl::ListFiles(LotteryDir, "*"))
            EXPECT_TRUE(name[0] != '.' && name.find("_new_") == std::string::npos) << name;
    };
    // Where the file system gives the page's file a second name, and where it gives none (a copy is kept then).
    for (const bool links : {true, false}) {
        SCOPED_TRACE(links ? "second names" : "no second names");
        std::optional<testing_support::NoHardLinks> noLinks;
        if (!links) noLinks.emplace();
        LoadTickets(many);
        {
            testing_support::FileSizeLimit full(room);
            EXPECT_THROW(RunFilters(Request({{1, "3"}}), outcome), rtl::Exception);
        }
        EXPECT_FALSE(outcome.Finished);
        EXPECT_TRUE(outcome.CancelEnabled);
        expectTickets(many, "the run");

        // A run with room, then a Cancel without.
        EXPECT_EQ(Run(Request({{1, "3"}})), "Total deleted: 60lines!");
        ASSERT_TRUE(Tickets() == kept);
        expectTableKept();
        messages.Answer(rtl::MessageAnswer::Yes);
        {
            testing_support::FileSizeLimit full((static_cast<int64_t>(many.size()) + manyTableBytes) / 2);
            EXPECT_THROW(CancelFiltering(LotteryDir, *data->filterTable, PickCount, nullptr), rtl::Exception);
        }
        expectTickets(kept, "Cancel");
    }
}

TEST_F(FilterRun, AnEmptyTableIsRefusedAndAClosedOneIgnored) {
    LoadTickets("");
    EXPECT_EQ(Run(Request({})), "Tickets is emptry, can not filter!");
    data->filterTable->Close();
    EXPECT_EQ(Run(Request({{1, "3"}})), "");
    EXPECT_FALSE(outcome.CancelEnabled);
}

TEST_F(FilterRun, PastDrawNumbersAreThoseOfTheLastThreeDrawsOfTheRange) {
    using rtl::EncodeDate;
    MakeDrawGame("Past649",
                 {{EncodeDate(2024, 1, 1), {"01", "02", "03", "04", "05", "06", "07"}},
                  {EncodeDate(2024, 1, 8), {"40", "41", "42", "43", "44", "45", "46"}},
                  {EncodeDate(2024, 1, 15), {"10", "11", "12", "13", "14", "15", "16"}},
                  {EncodeDate(2024, 1, 22), {"20", "21", "22", "23", "24", "25", ""}},
                  {EncodeDate(2024, 1, 29), {"10", "30", "31", "32", "33", "34", "35"}}},
                 6, 1);
    // An empty bonus field is 0; position 8 lies beyond the records and adds nothing.
    FillPastDrawNumbers(*data->nuEditQuery, {1, 2, 7, 8});
    EXPECT_EQ(PastDrawNumbers, (std::vector<int>{0, 10, 11, 16, 20, 21, 30, 35}));
    // A range of one draw: that draw's numbers only.
    RangeFrom = RangeTo = "1/1/2024";
    FillPastDrawNumbers(*data->nuEditQuery, {1, 2, 7});
    EXPECT_EQ(PastDrawNumbers, (std::vector<int>{1, 2, 7}));
    // The last three by date, also when an older draw was added to the table after them.
    MakeDrawGame("LatePast649",
                 {{EncodeDate(2024, 1, 8), {"03", "40", "41", "42", "43", "44"}},
                  {EncodeDate(2024, 1, 15), {"05", "30", "31", "32", "33", "34"}},
                  {EncodeDate(2024, 1, 22), {"09", "20", "21", "22", "23", "24"}},
                  {EncodeDate(2024, 1, 1), {"01", "10", "11", "12", "13", "14"}}},
                 6, 0);
    RangeFrom = "1/1/2024";
    RangeTo = "12/31/2024";
    FillPastDrawNumbers(*data->nuEditQuery, {1});
    EXPECT_EQ(PastDrawNumbers, (std::vector<int>{3, 5, 9}));
    PastDrawNumbers.clear();
}

TEST_F(FilterRun, AShortFiltersIniNoLongerStopsEveryRun) {
    // A "Filters.INI" of 40 lines, as one edited by hand: the run saves the panel into it whole and filters.
    std::string shortIni;
    for (int i = 0; i < 40; ++i) shortIni += "0 \r\n";
    testing_support::WriteFile(GameFile(FiltersIniFile), shortIni);
    EXPECT_EQ(Run(Request({{1, "3 5"}})), "Total deleted: 3lines!");
    EXPECT_EQ(Tickets(), Lines({T1, T2}));
    rtl::TStringList lines;
    lines.LoadFromFile(GameFile(FiltersIniFile));
    EXPECT_EQ(lines.Count(), FilterFileLines);
}

} // namespace
