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
    state.PastMarks = PastDrawMarks(PastDrawNumbers);
    state.LowEnd = LowHalfEnd(state.MaxNumber);
    state.Facts = NumberFacts(state.LowEnd, state.MaxNumber);
    state.LeadingPositions = -1;
    if (state.Positions.size() <= MaxTicketNumbers) {
        int k = 0;
        while (static_cast<size_t>(k) < state.Positions.size() && state.Positions[static_cast<size_t>(k)] == k + 1) ++k;
        if (static_cast<size_t>(k) == state.Positions.size()) state.LeadingPositions = k;
    }
    // An enabled filter with an empty member fails every ticket: it is never called.
    state.TestedCount = 0;
    state.WantedValues = 0;
    for (int k = 1; k <= FilterCount; ++k)
        if (state.Enabled[static_cast<size_t>(k - 1)] && !FilterMemberEmpty(state.Set, k)) {
            state.Tested[static_cast<size_t>(state.TestedCount++)] = k;
            if (k <= SimpleFilterCount) state.WantedValues |= uint32_t{1} << (k - 1);
        }
    state.MostFailures = -1;
    if (state.PermitChecked) {
        if (!state.PermitList.empty())
            state.MostFailures = *std::max_element(state.PermitList.begin(), state.PermitList.end());
    } else {
        state.MostFailures = 0;
    }
    state.PassCounts.fill(0);
}

static_assert(PropertyCount == SimpleFilterCount);

namespace {

// Rule filter k's judgement of the test list. The prepared rules answer directly, leaving the global answer of the
// single rule tests (TestAnswerB) alone: tickets are tested on several threads at once.
bool TestTicket_RulePasses(int filter, std::span<const int> list, const TicketNumbers& members,
                           const FilterTestState& s) {
    switch (filter) {
    case 20: return s.NumberGroups.Check(members);
    case 21: return s.MustContain.Check(members);
    default: return s.PositionSums.Check(list);
    }
}

} // namespace

bool TestTicket(std::span<const int> ticket, FilterTestState& state) {
    // 1. The numbers at the ticked positions; none is read past the ticket's end.
    std::array<int, MaxTicketNumbers> values;
    std::span<const int> list;
    if (state.LeadingPositions >= 0 && static_cast<size_t>(state.LeadingPositions) <= ticket.size()) {
        list = ticket.first(static_cast<size_t>(state.LeadingPositions));
    } else {
        size_t n = 0;
        for (int p : state.Positions)
            if (p >= 1 && static_cast<size_t>(p) <= ticket.size() && n < values.size())
                values[n++] = ticket[static_cast<size_t>(p - 1)];
        list = std::span<const int>(values.data(), n);
    }
    const TicketNumbers members(list);
    std::array<int, PropertyCount> properties;
    ComputePropertyValues(list, state.Facts, state.PastMarks, state.WantedValues, properties);

    // 2 and 3. Every enabled filter, every time: the property filters (first in Tested), then the rule filters.
    int passes = 0;
    int i = 0;
    for (; i < state.TestedCount && state.Tested[static_cast<size_t>(i)] <= SimpleFilterCount; ++i) {
        const auto slot = static_cast<size_t>(state.Tested[static_cast<size_t>(i)] - 1);
        const int passed = state.Allowed[slot].Contains(properties[slot]) ? 1 : 0;
        passes += passed;
        state.PassCounts[slot] += passed;
    }
    for (; i < state.TestedCount; ++i) {
        const int k = state.Tested[static_cast<size_t>(i)];
        const int passed = TestTicket_RulePasses(k, list, members, state) ? 1 : 0;
        passes += passed;
        state.PassCounts[static_cast<size_t>(k - 1)] += passed;
    }

    // 4. The keep rule: at most the permitted count of ticked filters failed.
    return state.MostFailures >= 0 && passes >= state.SelectedCount - state.MostFailures;
}
