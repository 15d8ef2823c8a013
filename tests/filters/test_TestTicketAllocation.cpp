// The filtering run tests millions of tickets: once its state is prepared, testing a ticket must not allocate. This
// executable counts every allocation through the counting operator new.
#include "filters/TestTicket.h"
#include "tests/support/CountingNew.h"

#include <gtest/gtest.h>

#include <array>

TEST(TestTicket, TestsTicketsWithoutAllocating) {
    FilterTestState s;
    s.Enabled.fill(true);
    for (int k = 1; k <= SimpleFilterCount; ++k) FilterValues(s.Set, k) = ParseNumberList("0-300");
    s.Set.NumberGroupRules = ParsePairedSpec("1 2=5 12 19;0=7;:++");
    s.Set.MustContainRules = ParseListSpec("5 12;7 8 9 10;:1");
    s.Set.PositionSumRules = ParsePairedSpec("1 2=13;3 4=30-40;:**");
    s.Positions = {1, 2, 3, 4, 5, 6, 7, 8};
    s.MaxNumber = 49;
    s.SelectedCount = 22;
    s.PermitChecked = true;
    s.PermitList = {2};
    PastDrawNumbers = {4, 9, 17, 23, 41};
    PrepareFilterTest(s);
    const std::array<int, 6> tickets[] = {{5, 8, 12, 20, 33, 41}, {1, 2, 3, 4, 5, 6}, {44, 45, 46, 47, 48, 49}};
    TestTicket(tickets[0], s); // the first ticket may size the property tests' scratch lists

    const long before = AllocationCount();
    int kept = 0;
    for (int round = 0; round < 100; ++round)
        for (const auto& ticket : tickets) kept += TestTicket(ticket, s) ? 1 : 0;
    EXPECT_EQ(AllocationCount() - before, 0);
    EXPECT_GT(kept, 0);
    EXPECT_GT(s.PassCounts[0], 0);
}
