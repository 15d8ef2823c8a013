// The ticket test (see TestTicket.h).
#include "filters/TestTicket.h"

#include "tickets/TicketFiles.h"

#include <algorithm>

void PrepareFilterTest(FilterTestState& state) {
    for (int k = 1; k <= SimpleFilterCount; ++k)
        state.Allowed[static_cast<size_t>(k - 1)] = ValueSet(FilterValues(state.Set, k));
    state.NumberGroups = PreparedNumberGroups(state.Set.NumberGroupRules);
    state.MustContain = PreparedMustContain(state.Set.MustContainRules);
    state.PositionSums = PreparedPositionSum(state.Set.PositionSumRules);
    state.LowEnd = LowHalfEnd(state.MaxNumber);
    // An enabled filter with an empty member fails every ticket: it is never called.
    state.TestedCount = 0;
    for (int k = 1; k <= FilterCount; ++k)
        if (state.Enabled[static_cast<size_t>(k - 1)] && !FilterMemberEmpty(state.Set, k))
            state.Tested[static_cast<size_t>(state.TestedCount++)] = k;
    state.MostFailures = -1;
    if (state.PermitChecked) {
        if (!state.PermitList.empty())
            state.MostFailures = *std::max_element(state.PermitList.begin(), state.PermitList.end());
    } else {
        state.MostFailures = 0;
    }
    state.PassCounts.fill(0);
}

namespace {

// Filter k's judgement of the test list.
bool Passes(int filter, std::span<const int> list, const TicketNumbers& members, const FilterTestState& s) {
    const ValueSet& allowed = s.Allowed[static_cast<size_t>(filter <= SimpleFilterCount ? filter - 1 : 0)];
    int ignored = 0;
    switch (filter) {
    case 1:
        return CheckOddCount(list, allowed, false, ignored);
    case 2:
        return CheckEvenCount(list, allowed);
    case 3:
        return CheckOddInRange(list, allowed, 1, s.LowEnd, false, ignored);
    case 4:
        return MatchOddInRange(list, allowed, s.LowEnd + 1, s.MaxNumber);
    case 5:
        return CheckMaxNumber(list, allowed, false, ignored);
    case 6:
        return CheckMinNumber(list, allowed, false, ignored);
    case 7:
        return CheckPrimeCount(list, allowed, false, ignored);
    case 8:
        return CheckAcValue(list, allowed, 1, false, ignored);
    case 9:
        return CheckMinDistance(list, allowed, false, ignored);
    case 10:
        return CheckMaxDistance(list, allowed, false, ignored);
    case 11:
        return CheckSum(list, allowed, false, ignored);
    case 12:
        return CheckAverage(list, allowed, false, ignored);
    case 13:
        return CheckLowSum(list, allowed, 1, s.LowEnd, false, ignored);
    case 14:
        return CheckHighSum(list, allowed, s.LowEnd + 1, s.MaxNumber, false, ignored);
    case 15:
        return CheckOddSum(list, allowed, false, ignored);
    case 16:
        return CheckEvenSum(list, allowed, false, ignored);
    case 17:
        return CheckPastDrawHits(list, allowed);
    case 18:
        return CheckUnitSum(list, allowed);
    case 19:
        return CheckUnitKinds(list, allowed);
    case 20:
        return CheckNumberGroups(members, s.NumberGroups);
    case 21:
        return CheckMustContain(members, s.MustContain);
    default:
        return CheckPositionSum(list, s.PositionSums);
    }
}

} // namespace

bool TestTicket(std::span<const int> ticket, FilterTestState& state) {
    // 1. The numbers at the ticked positions; none is read past the ticket's end.
    std::array<int, MaxTicketNumbers> values;
    size_t n = 0;
    for (int p : state.Positions)
        if (p >= 1 && static_cast<size_t>(p) <= ticket.size() && n < values.size())
            values[n++] = ticket[static_cast<size_t>(p - 1)];
    const std::span<const int> list(values.data(), n);
    const TicketNumbers members(list);

    // 2 and 3. Every enabled filter, every time.
    int passes = 0;
    for (int i = 0; i < state.TestedCount; ++i) {
        const int k = state.Tested[static_cast<size_t>(i)];
        if (!Passes(k, list, members, state)) continue;
        ++passes;
        ++state.PassCounts[static_cast<size_t>(k - 1)];
    }

    // 4. The keep rule: at most the permitted count of ticked filters failed.
    return state.MostFailures >= 0 && passes >= state.SelectedCount - state.MostFailures;
}
