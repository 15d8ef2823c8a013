// The files and the table a whole run leaves, on one testing thread and on several, against the run done the plain
// way (every ticket tested in file order, the table filled row by row through a dataset); and a run killed in each
// of its phases leaves the page's tickets and their table as before or as after, and the undo copy whole.
#include "filters/FilterFiles.h"
#include "filters/FilterRun.h"
#include "filters/FilterSet.h"
#include "filters/TestTicket.h"
#include "numbers/U_filter.h"
#include "platform/db/DBTables.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Progress.h"
#include "tests/filters/FiltersTestSupport.h"

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

using testing_support::ReadFile;

namespace {

// Every combination of 22 numbers taken 6, spread over 1 to 44 (n becomes 2n - 1 or 2n, as n is odd or even, so
// that both halves and both parities are there), in lexicographic order: 74,613 tickets, several blocks of the pass.
std::string FilterRunResults_Tickets() {
    std::string bytes;
    int c[6] = {1, 2, 3, 4, 5, 6};
    for (;;) {
        std::vector<int> line;
        for (int v : c) line.push_back(v % 2 ? 2 * v - 1 : 2 * v);
        AppendTicketLine(bytes, line);
        int i = 5;
        while (i >= 0 && c[i] == 22 - 6 + i + 1) --i;
        if (i < 0) return bytes;
        ++c[i];
        for (int j = i + 1; j < 6; ++j) c[j] = c[j - 1] + 1;
    }
}

class FilterRunResults : public filterstest::FilterGameTest {
protected:
    void SetUp() override {
        FilterGameTest::SetUp();
        using rtl::EncodeDate;
        MakeDrawGame("Results649",
                     {{EncodeDate(2024, 1, 1), {"01", "09", "17", "25", "33", "41"}},
                      {EncodeDate(2024, 1, 8), {"04", "12", "20", "28", "36", "44"}},
                      {EncodeDate(2024, 1, 15), {"07", "14", "21", "30", "39", "48"}}},
                     6, 0);
        before = FilterRunResults_Tickets();
        LoadTickets(before);
    }

    struct Files {
        std::string Tickets, Kept, Counts, Undo, Table;
    };
    Files Read() {
        return {ReadFile(GameFile(FiltersTicketsFile)), ReadFile(GameFile(FilterOutputFile)),
                ReadFile(GameFile(FilterCountListFile)), ReadFile(GameFile(CanFiltersTicketsFile)),
                ReadFile(GameFile(std::string(FiltersTicketsTable) + ".db"))};
    }

    // The run done the plain way over Tickets, with the panel of the request: what it must leave.
    Files Expected(const FilterRunRequest& r, const std::string& tickets) {
        const std::string ini = GameFile("Expected.INI");
        SaveFilterPanel(r.Panel, ini);
        FillPastDrawNumbers(*data->nuEditQuery, r.Positions);
        FilterTestState state;
        state.Set = BuildFilterSet(ini);
        state.Enabled = r.Panel.Checked;
        state.Positions = r.Positions;
        state.MaxNumber = r.MaxNumber;
        state.SelectedCount = SelectedFilterCount(r.Panel);
        state.PermitChecked = r.PermitChecked;
        if (r.PermitChecked) state.PermitList = ParseNumberList(r.PermitText);
        PrepareFilterTest(state);
        testing_support::WriteFile(GameFile("Expected.Txt"), tickets);
        std::string kept;
        {
            TicketFileReader reader(GameFile("Expected.Txt"));
            int numbers[MaxTicketNumbers];
            reader.ForEachRecord([&](int64_t, const char* rec) {
                TicketFileReader::ReadTicketNumbers(rec, reader.Numbers(), numbers);
                if (TestTicket(std::span<const int>(numbers, static_cast<size_t>(reader.Numbers())), state))
                    kept.append(rec, static_cast<size_t>(reader.LineLength()));
            });
        }
        std::string counts;
        for (size_t i = 0; i < 100; ++i) counts += rtl::IntToStr(state.PassCounts[i]) + "\r\n";
        // The table as a dataset fills it, one appended and posted row a ticket.
        db::TQuery q;
        q.DatabaseName = "txtData";
        q.RequestLive = true;
        q.SQL().SetText("Create table ExpectedTickets (PK1 char(4),PK2 char(4),PK3 char(4),PK4 char(4),PK5 "
                        "char(4),PK6 char(4))");
        q.ExecSQL();
        q.SQL().SetText("select * from ExpectedTickets");
        q.Open();
        for (size_t at = 0; at < kept.size(); at += 22) {
            q.Append();
            for (int i = 0; i < 6; ++i) q.Fields(i)->SetAsString(std::string_view(kept).substr(at + 3 * i, 2));
            q.Post();
        }
        q.Close();
        Files f{kept, kept, counts, tickets, ReadFile(GameFile("ExpectedTickets.db"))};
        q.SQL().SetText("drop table ExpectedTickets");
        q.ExecSQL();
        return f;
    }

    std::string before;
    FilterRunOutcome outcome;
};

const std::vector<std::pair<int, std::string>> kRunResultsEveryFilter = {{1, "2-4"},
                                                                         {2, "2-4"},
                                                                         {3, "1-3"},
                                                                         {4, "0-2"},
                                                                         {5, "30-49"},
                                                                         {6, "1-8"},
                                                                         {7, "1-4"},
                                                                         {8, "4-10"},
                                                                         {9, "1-2"},
                                                                         {10, "3-15"},
                                                                         {11, "90-200"},
                                                                         {12, "15-33"},
                                                                         {13, "10-80"},
                                                                         {14, "20-160"},
                                                                         {15, "20-120"},
                                                                         {16, "10-120"},
                                                                         {17, "0-2"},
                                                                         {18, "10-40"},
                                                                         {19, "3-6"},
                                                                         {20, "0-2=1-10;0-3=11-20;1-3=21-30;:3 2|1"},
                                                                         {21, "1 2;3 4;5 6;7;:0 1|1"},
                                                                         {22, "1 2=3-40;2 3=10-60;5 6=45-97;:3 2|1"}};

TEST_F(FilterRunResults, EveryThreadCountLeavesTheFilesAndTableOfThePlainRun) {
    struct Case {
        const char* name;
        std::vector<std::pair<int, std::string>> conditions;
        const char* permit; // nullptr: not ticked
    } cases[] = {
        {"no filter", {}, nullptr},
        {"every filter", kRunResultsEveryFilter, nullptr},
        {"every filter, two failures permitted", kRunResultsEveryFilter, "2"},
        {"past draws and sums", {{17, "1-2"}, {11, "100-160"}}, nullptr},
    };
    for (const Case& c : cases)
        for (int threads : {1, 2, 8}) {
            SCOPED_TRACE(std::string(c.name) + ", threads " + std::to_string(threads));
            LoadTickets(before);
            FilterRunRequest r = Request(c.conditions, threads);
            r.PermitChecked = c.permit != nullptr;
            r.PermitText = c.permit ? c.permit : "";
            const Files expected = Expected(r, before);
            RunFilters(r, outcome);
            ASSERT_TRUE(outcome.Finished);
            const Files got = Read();
            EXPECT_EQ(got.Tickets.size(), expected.Tickets.size());
            EXPECT_TRUE(got.Tickets == expected.Tickets);
            EXPECT_TRUE(got.Kept == expected.Kept);
            EXPECT_EQ(got.Counts, expected.Counts);
            EXPECT_TRUE(got.Undo == expected.Undo);
            EXPECT_EQ(got.Table.size(), expected.Table.size());
            EXPECT_TRUE(got.Table == expected.Table);
            EXPECT_EQ(data->filterTable->RecordCount(), static_cast<int64_t>(expected.Tickets.size() / 22));
        }
    PastDrawNumbers.clear();
}

TEST_F(FilterRunResults, ARunKilledInAnyPhaseLeavesTheTicketsBeforeOrAfterAndTheUndoCopyWhole) {
    const FilterRunRequest request = Request(kRunResultsEveryFilter, 2);
    const Files after = Expected(request, before);
    PastDrawNumbers.clear();
    const std::string beforeTable = ReadFile(GameFile(std::string(FiltersTicketsTable) + ".db"));
    const std::string oldUndo = "01 02 03 04 05 06   \r\n";
    // Every phase as it starts; and half-way through the test, the kept tickets and the page's new table half written.
    struct KillAt : rtl::ProgressSink {
        void ProgressChanged(int64_t position, int64_t max) override {
            if (max > 1000 && position >= max / 2) ::kill(::getpid(), SIGKILL);
        }
    } halfTested;
    for (int phase = 0; phase <= static_cast<int>(FilterRunPhase::Done) + 1; ++phase) {
        SCOPED_TRACE("killed at phase " + std::to_string(phase));
        LoadTickets(before);
        ReplaceGameFile(CanFiltersTicketsFile, oldUndo);
        FilterRunRequest r = request;
        if (phase > static_cast<int>(FilterRunPhase::Done))
            r.Progress = &halfTested;
        else
            r.PhaseStarted = [phase](FilterRunPhase p) {
                if (static_cast<int>(p) == phase) ::kill(::getpid(), SIGKILL);
            };
        ASSERT_TRUE(testing_support::DiedBySignal(SIGKILL, [&] { RunFilters(r, outcome); }));

        const std::string tickets = ReadFile(GameFile(FiltersTicketsFile));
        EXPECT_TRUE(tickets == before || tickets == after.Tickets);
        const std::string undo = ReadFile(GameFile(CanFiltersTicketsFile));
        EXPECT_TRUE(undo == oldUndo || undo == before);
        // The page's table, as the page opens it: the copy of its file (a stale one is made again).
        ASSERT_TRUE(OpenTicketTable(*data->filterTable, FiltersTicketsTable, GameFile(FiltersTicketsFile), 6));
        EXPECT_EQ(data->filterTable->RecordCount(), static_cast<int64_t>(tickets.size() / 22));
        const std::string table = ReadFile(GameFile(std::string(FiltersTicketsTable) + ".db"));
        EXPECT_TRUE(table == (tickets == before ? beforeTable : after.Table));
        // Nothing of the killed run is left beside the files but scratch files of a process that is gone.
        db::RemoveStaleScratchTables(LotteryDir);
    }
}

} // namespace
