// Tests of one ticket tried against the filter set (TestTicket.h).
#include "filters/TestTicket.h"

#include "tests/filters/FilterStateSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Ticket = std::vector<int>;

// The state of a run of a 49-number game with the given conditions ticked (filter, condition) over positions 1-6.
FilterTestState StateOf(std::vector<std::pair<int, const char*>> conditions,
                        std::vector<int> positions = {1, 2, 3, 4, 5, 6}) {
    return filterstest::ConditionState(conditions, std::move(positions), 49);
}

} // namespace

TEST(TestTicket, TheHalvesSplitAfterHalfTheHighestNumber) {
    // 49: low 1-24, high 25-49 (as the statistics and the Default buttons count).
    struct Case {
        int filter;
        const char* condition;
        Ticket ticket;
        bool kept;
    } cases[] = {
        {3, "0", {10, 20, 25, 26, 30, 49}, true},   // no odd number up to 24
        {4, "2", {10, 20, 25, 26, 30, 49}, true},   // 25 and 49 are high
        {13, "30", {10, 20, 25, 26, 30, 49}, true}, // 10 + 20
        {14, "130", {10, 20, 25, 26, 30, 49}, true}, {13, "24", {24, 26, 28, 30, 32, 34}, true},
        {14, "0", {1, 2, 3, 4, 5, 24}, true},
    };
    for (const auto& c : cases) {
        FilterTestState s = StateOf({{c.filter, c.condition}});
        PrepareFilterTest(s);
        EXPECT_EQ(TestTicket(c.ticket, s), c.kept) << c.filter;
    }
}

TEST(TestTicket, PermittedFailures) {
    // Ticket passes: T1 odd and kinds (2 of 3), T2 odd and sum (2), T3 none, T4 sum (1).
    const Ticket tickets[] = {
        {1, 2, 3, 4, 5, 6}, {3, 9, 14, 27, 33, 41}, {10, 20, 25, 26, 30, 49}, {7, 11, 13, 17, 19, 23}};
    struct Case {
        bool permitChecked;
        const char* permit;
        std::vector<bool> kept;
    } cases[] = {
        {false, "", {false, false, false, false}},
        {true, "0", {false, false, false, false}},
        {true, "1", {true, true, false, false}},
        {true, "2", {true, true, false, true}},
        {true, "0 2 1", {true, true, false, true}}, // the largest decides
        {true, "3", {true, true, true, true}},
        {true, "", {false, false, false, false}}, // an empty list keeps nothing
    };
    for (const auto& c : cases) {
        FilterTestState s = StateOf({{1, "3 5"}, {11, "90-127"}, {19, "6"}});
        s.PermitChecked = c.permitChecked;
        s.PermitList = ParseNumberList(c.permit);
        PrepareFilterTest(s);
        for (size_t i = 0; i < 4; ++i) EXPECT_EQ(TestTicket(tickets[i], s), c.kept[i]) << c.permit << " ticket " << i;
        // Passes count whether the ticket is kept or not.
        EXPECT_EQ(s.PassCounts[0], 2);
        EXPECT_EQ(s.PassCounts[10], 2);
        EXPECT_EQ(s.PassCounts[18], 1);
        EXPECT_EQ(s.PassCounts[1], 0);
    }
}

TEST(TestTicket, NoFilterKeepsEveryTicket) {
    FilterTestState s = StateOf({});
    PrepareFilterTest(s);
    EXPECT_TRUE(TestTicket(Ticket{1, 2, 3, 4, 5, 6}, s));
}

TEST(TestTicket, AnEnabledFilterWithoutConditionFailsEveryTicket) {
    FilterTestState s = StateOf({{1, "0-6"}, {22, "1=1;:**"}});
    s.Set.PositionSumRules.clear(); // a rule text that was nothing but its OR note
    PrepareFilterTest(s);
    EXPECT_FALSE(TestTicket(Ticket{1, 2, 3, 4, 5, 6}, s));
    EXPECT_EQ(s.PassCounts[0], 1);
    EXPECT_EQ(s.PassCounts[21], 0);
}

TEST(TestTicket, PositionsSelectTheNumbersTested) {
    struct Case {
        std::vector<int> positions;
        int filter;
        const char* condition;
        bool kept;
    } cases[] = {
        {{1, 2, 3, 5}, 11, "67", true},              // 3 + 11 + 17 + 36
        {{1, 2, 3, 4, 5, 6, 7, 8}, 11, "134", true}, // positions past the ticket's end are skipped
        {{1, 3, 4}, 22, "2=17;:**", true},           // rule position 2 is the ticket's third number
        {{}, 5, "0", true},                          // no position: the largest value of nothing is 0
        {{}, 12, "0", true},
    };
    for (const auto& c : cases) {
        FilterTestState s = StateOf({{c.filter, c.condition}}, c.positions);
        PrepareFilterTest(s);
        EXPECT_EQ(TestTicket(Ticket{3, 11, 17, 25, 36, 42}, s), c.kept) << c.filter << " " << c.condition;
    }
}
