// The filtering run judges millions of tickets: once the conditions are parsed, judging a ticket must not allocate.
// This executable counts every allocation through the counting operator new.
#include "numbers/U_filter.h"
#include "tests/support/CountingNew.h"

#include <gtest/gtest.h>

#include <array>

namespace {

// Every test of the ticket path once, against the given conditions; the count of passes.
template <class Allowed>
int JudgeTicket(const std::array<int, 6>& t, const Allowed& a, const PairedRules& groups, const ListRules& must,
                const PairedRules& sums) {
    int v = 0, passes = 0;
    passes += CheckOddCount(t, a, false, v) + CheckEvenCount(t, a) + CheckOddInRange(t, a, 1, 25, false, v);
    passes += MatchOddInRange(t, a, 26, 49) + CheckMaxNumber(t, a, false, v) + CheckMinNumber(t, a, false, v);
    passes += CheckPrimeCount(t, a, false, v) + CheckAcValue(t, a, 1, false, v) + CheckMinDistance(t, a, false, v);
    passes += CheckMaxDistance(t, a, false, v) + CheckSum(t, a, false, v) + CheckAverage(t, a, false, v);
    passes += CheckLowSum(t, a, 1, 25, false, v) + CheckHighSum(t, a, 26, 49, false, v);
    passes += CheckOddSum(t, a, false, v) + CheckEvenSum(t, a, false, v) + CheckPastDrawHits(t, a);
    passes += CheckUnitSum(t, a) + CheckUnitKinds(t, a);
    passes += CheckNumberGroups(t, groups) + CheckMustContain(t, must) + CheckPositionSum(t, sums);
    return passes;
}

} // namespace

TEST(TicketPath, JudgesTicketsWithoutAllocating) {
    const NumberList allowed = ParseNumberList("0-300");
    const ValueSet allowedSet(allowed);
    const PairedRules groups = ParsePairedSpec("1 2=5 12 19;0=7;:++");
    const ListRules must = ParseListSpec("5 12;7 8 9 10;:1");
    const PairedRules sums = ParsePairedSpec("1 2=13;3 4=30-40;:**");
    PastDrawNumbers = {4, 9, 17, 23, 41};
    const std::array<int, 6> tickets[] = {{5, 8, 12, 20, 33, 41}, {1, 2, 3, 4, 5, 6}, {44, 45, 46, 47, 48, 49}};
    JudgeTicket(tickets[0], allowed, groups, must, sums); // the first ticket may size the unit's scratch lists

    const long before = AllocationCount();
    int passes = 0;
    for (const auto& ticket : tickets) {
        passes += JudgeTicket(ticket, allowed, groups, must, sums);
        passes += JudgeTicket(ticket, allowedSet, groups, must, sums);
    }
    EXPECT_EQ(AllocationCount() - before, 0);
    EXPECT_GT(passes, 0);
}
