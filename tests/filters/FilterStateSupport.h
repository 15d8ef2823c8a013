// A ticket test's state made from conditions as the panel holds them, for the tests of the ticket test and the pass.
#pragma once

#include "filters/TestTicket.h"

#include <utility>
#include <vector>

namespace filterstest {

// Each filter ticked with its condition (a rule text may end in "|" and its permitted count), over Positions, halves
// split for MaxNumber; not prepared yet.
inline FilterTestState ConditionState(const std::vector<std::pair<int, const char*>>& conditions,
                                      std::vector<int> positions, int maxNumber) {
    FilterTestState s;
    for (const auto& [filter, text] : conditions) {
        s.Enabled[static_cast<size_t>(filter - 1)] = true;
        if (filter <= SimpleFilterCount)
            FilterValues(s.Set, filter) = ParseNumberList(text);
        else if (filter == 20)
            s.Set.NumberGroupRules = ParsePairedSpec(RuleTextWithoutPermit(text));
        else if (filter == 21)
            s.Set.MustContainRules = ParseListSpec(RuleTextWithoutPermit(text));
        else
            s.Set.PositionSumRules = ParsePairedSpec(RuleTextWithoutPermit(text));
        ++s.SelectedCount;
    }
    s.Positions = std::move(positions);
    s.MaxNumber = maxNumber;
    return s;
}

// The same with "Max permit wrong" ticked with Permit unless it is nullptr, prepared (PrepareFilterTest) with
// PastDrawNumbers as it stands.
inline FilterTestState PreparedState(const std::vector<std::pair<int, const char*>>& conditions,
                                     std::vector<int> positions, int maxNumber, const char* permit) {
    FilterTestState s = ConditionState(conditions, std::move(positions), maxNumber);
    s.PermitChecked = permit != nullptr;
    if (permit) s.PermitList = ParseNumberList(permit);
    PrepareFilterTest(s);
    return s;
}

} // namespace filterstest
