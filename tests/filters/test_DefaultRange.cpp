// Tests of the filters' default ranges worked out from the draws (DefaultRange.h).
#include "filters/DefaultRange.h"
#include "tests/filters/FiltersTestSupport.h"

#include "filters/FilterSet.h"
#include "filters/TestTicket.h"
#include "numbers/U_filter.h"

#include <algorithm>

using rtl::EncodeDate;

namespace {

// Four weekly draws of a 6/49 game with one bonus number; the third lacks its bonus number. Their statistics at the
// positions 1-6 are worked out by hand in the table of the first test.
class DefaultRanges : public filterstest::FilterGameTest {
protected:
    void SetUp() override {
        FilterGameTest::SetUp();
        MakeDrawGame("Small649",
                     {{EncodeDate(2024, 1, 1), {"01", "02", "03", "04", "05", "06", "07"}},
                      {EncodeDate(2024, 1, 8), {"03", "09", "14", "27", "33", "41", "08"}},
                      {EncodeDate(2024, 1, 15), {"10", "20", "25", "26", "30", "49", ""}},
                      {EncodeDate(2024, 1, 22), {"07", "11", "13", "17", "19", "23", "01"}}},
                     6, 1);
        CheckedPositions = {1, 2, 3, 4, 5, 6};
    }
    void TearDown() override {
        CheckedPositions.clear();
        FilterGameTest::TearDown();
    }

    std::string Default(int filter) {
        OpenDrawRange(*data->nuEditQuery);
        return DefaultRangeOfFilter(filter, *data->nuEditQuery, MaxNumber);
    }

    std::string Refusal(int filter) {
        try {
            return "no refusal: " + Default(filter);
        } catch (const rtl::EUserMessage& e) {
            return e.Msg.Text;
        }
    }
};

TEST_F(DefaultRanges, EveryFilterTakesTheSmallestAndLargestValueOfTheRange) {
    const char* expected[SimpleFilterCount] = {
        "2-6",    // odd: 3 5 2 6
        "0-4",    // even: 3 1 4 0
        "0-6",    // odd in 1-24: 3 2 0 6
        "0-3",    // odd in 25-49: 0 3 2 0
        "6-49",   // largest
        "1-10",   // smallest
        "0-6",    // primes: 3 2 0 6
        "0-8",    // AC: 0 8 8 2
        "1-5",    // smallest gap: 1 5 1 2
        "1-19",   // largest gap: 1 13 19 4
        "21-160", // sum
        "3-26",   // average: 3 21 26 15
        "21-90",  // sum in 1-24: 21 26 30 90
        "0-130",  // sum in 25-49: 0 101 130 0
        "9-113",  // odd sum: 9 113 74 90
        "0-86",   // even sum: 12 14 86 0
        "0-1",    // past three draws: the first has none before it, then 1 0 0
        "20-30",  // units digits' sum: 21 27 20 30
        "4-6",    // different units digits: 6 5 4 4
    };
    for (int k = 1; k <= SimpleFilterCount; ++k) EXPECT_EQ(Default(k), expected[k - 1]) << k;
    // The range query is left on its last draw.
    EXPECT_EQ(data->nuEditQuery->RecNo(), 4);
}

TEST_F(DefaultRanges, TheHalvesAreThoseOfTheTicketTest) {
    CheckedPositions = {3};         // 03 14 25 13
    EXPECT_EQ(Default(13), "0-14"); // 25 is not in the low half
    EXPECT_EQ(Default(14), "0-25");
    EXPECT_EQ(Default(3), "0-1");
    EXPECT_EQ(Default(4), "0-1");
}

TEST_F(DefaultRanges, AnEmptyBonusFieldReadsAsZero) {
    CheckedPositions = {7}; // 07 08 "" 01
    EXPECT_EQ(Default(2), "0-1");
    EXPECT_EQ(Default(11), "0-8");
    EXPECT_EQ(Default(6), "0-8");
}

TEST_F(DefaultRanges, ValuesWithoutEnoughPositionsAreRefused) {
    CheckedPositions = {};
    EXPECT_EQ(Default(1), "0-0");
    EXPECT_EQ(Default(8), "1-1");
    EXPECT_EQ(Refusal(5), "5. Max Number: tick at least one position to take its default value.");
    EXPECT_EQ(Refusal(12), "12. Average Value: tick at least one position to take its default value.");
    CheckedPositions = {2};
    EXPECT_EQ(Default(8), "0-0");
    EXPECT_EQ(Refusal(9), "9. Min Distance: tick at least two positions to take its default value.");
    EXPECT_EQ(Refusal(10), "10. Max Distance: tick at least two positions to take its default value.");
}

TEST_F(DefaultRanges, ARangeWithoutDrawsIsRefused) {
    db::TQuery& range = *data->nuEditQuery;
    range.Close();
    range.SQL().SetText("select * from Small649 where Dates >= '1/1/2030'");
    range.Open();
    std::string text = "kept";
    try {
        DefaultRangeSum(text, range);
        FAIL() << "no refusal";
    } catch (const rtl::EUserMessage& e) {
        EXPECT_EQ(e.Msg.Text, "11 Sum: there are no draws in the range to take a default value from.");
    }
    EXPECT_EQ(text, "kept");
}

TEST_F(DefaultRanges, PastDrawsReachBeforeTheRange) {
    // A range of the last two draws still looks back at the draws before it.
    db::TQuery& range = *data->nuEditQuery;
    range.Close();
    range.SQL().SetText("select * from Small649 where Dates >= '1/15/2024'");
    range.Open();
    CheckedPositions = {1};
    // 10 against {3, 1}: 0; 07 against {10, 3, 1}: 0.
    std::string text;
    EXPECT_EQ(DefaultRangePastDrawHits(text, range), "0-0");
    EXPECT_EQ(PastDrawNumbers, (std::vector<int>{1, 3, 10}));
    // Only the first draw: it has nothing before it.
    range.Close();
    range.SQL().SetText("select * from Small649 where Dates <= '1/1/2024'");
    range.Open();
    EXPECT_THROW(DefaultRangePastDrawHits(text, range), rtl::EUserMessage);
}

TEST_F(DefaultRanges, TheDefaultButtonNeedsTicketsOnThePage) {
    const std::string refusal = "The Tickets is empty,Can't set default value!";
    auto press = [&](db::TDataSet* tickets) {
        try {
            return DefaultButtonValue(11, tickets, *data->nuEditQuery, MaxNumber);
        } catch (const rtl::EUserMessage& e) {
            return e.Msg.Text;
        }
    };
    EXPECT_EQ(press(nullptr), refusal); // the grid without its data source
    LoadTickets("");
    EXPECT_EQ(press(data->filterTable), refusal);
    LoadTickets(filterstest::Lines({{1, 2, 3, 4, 5, 6}}));
    data->filterTable->Close();
    EXPECT_EQ(press(data->filterTable), refusal);
    data->filterTable->Open();
    data->nuEditQuery->Close();
    EXPECT_EQ(press(data->filterTable), "21-160"); // the range query is opened on the draw range
}

TEST_F(DefaultRanges, GapsFollowThePositionsAndAFieldBeyondTheRecordReadsAsZero) {
    MakeDrawGame("Unsorted",
                 {{EncodeDate(2024, 2, 1), {"10", "05", "20"}}, {EncodeDate(2024, 2, 8), {"20", "10", "05"}}}, 3, 0);
    CheckedPositions = {1, 2, 3};
    EXPECT_EQ(Default(9), "5-5"); // gaps in position order, unsorted: 5 15, then 10 5
    EXPECT_EQ(Default(10), "10-15");
    EXPECT_EQ(Default(17), "3-3");   // every number of the second draw was in the first
    CheckedPositions = {1, 4};       // the records have no field 4
    EXPECT_EQ(Default(11), "10-20"); // 10 + 0, 20 + 0
    EXPECT_EQ(Default(2), "2-2");    // 0 is even
    EXPECT_EQ(Default(8), "0-0");    // one difference, less one
    EXPECT_EQ(Default(17), "0-0");   // the missing field adds nothing to the past numbers: 0 is no hit
}

TEST_F(DefaultRanges, PastDrawsAreTheDrawsBeforeByDateWhateverTheTableOrder) {
    // The draw of 8 January was added to the table last.
    MakeDrawGame("Late649",
                 {{EncodeDate(2024, 1, 1), {"01", "40", "41", "42", "43", "44"}},
                  {EncodeDate(2024, 1, 15), {"05", "30", "31", "32", "33", "34"}},
                  {EncodeDate(2024, 1, 8), {"01", "20", "21", "22", "23", "24"}}},
                 6, 0);
    db::TQuery& range = *data->nuEditQuery;
    range.Close();
    range.SQL().SetText("select * from Late649");
    range.Open();
    CheckedPositions = {1};
    // 8 January: 01 against {01}, one hit; 15 January: 05 against {01}, none; 1 January has no draw before it.
    std::string text;
    EXPECT_EQ(DefaultRangePastDrawHits(text, range), "0-1");
}

// The Default buttons exist so that a filter starts from a condition every draw of the range meets: the statistics
// they take and the ticket test must count alike (the halves, the AC mode). Filter 17 compares with past draws, which
// the filtering run fills for the newest draw only.
TEST_F(DefaultRanges, EveryDrawOfTheRangePassesEachSimpleFiltersDefaultCondition) {
    std::vector<DrawRow> draws;
    std::vector<std::vector<int>> numbers;
    uint32_t seed = 20240101;
    for (int d = 0; d < 40; ++d) {
        std::vector<int> drawn;
        while (drawn.size() < 6) {
            seed = seed * 1103515245u + 12345u;
            const int n = static_cast<int>((seed >> 16) % 49) + 1;
            if (std::find(drawn.begin(), drawn.end(), n) == drawn.end()) drawn.push_back(n);
        }
        std::vector<std::string> texts;
        for (int n : drawn) texts.push_back((n < 10 ? "0" : "") + std::to_string(n));
        draws.push_back({EncodeDate(2023, 1, 2) + 7.0 * d, texts});
        numbers.push_back(drawn);
    }
    MakeDrawGame("Seeded649", draws, 6, 0);
    for (const std::vector<int>& positions : {std::vector<int>{1, 2, 3, 4, 5, 6}, std::vector<int>{2, 4, 5}}) {
        CheckedPositions = positions;
        for (int k = 1; k <= SimpleFilterCount; ++k) {
            if (k == 17) continue;
            const std::string condition = Default(k);
            FilterTestState state;
            state.Enabled[static_cast<size_t>(k - 1)] = true;
            FilterValues(state.Set, k) = ParseNumberList(condition);
            state.SelectedCount = 1;
            state.Positions = positions;
            state.MaxNumber = 49;
            PrepareFilterTest(state);
            for (size_t d = 0; d < numbers.size(); ++d)
                EXPECT_TRUE(TestTicket(numbers[d], state)) << "filter " << k << " \"" << condition << "\", draw " << d
                                                           << ", " << positions.size() << " positions";
        }
    }
}

} // namespace
