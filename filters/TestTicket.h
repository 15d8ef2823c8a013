// The test of one ticket against the conditions of a filtering run. Everything the test reads is prepared once per
// run (PrepareFilterTest); the test itself only reads the ticket's numbers and adds to the pass counts, so it
// allocates nothing and touches no file: it runs for every ticket of files of millions of lines.
#pragma once

#include "filters/FilterSet.h"
#include "numbers/U_filter.h"

#include <array>
#include <cstdint>
#include <span>
#include <vector>

struct FilterTestState {
    // Prepared by the caller.
    FILTER_SET Set;
    std::array<bool, FilterCount> Enabled{}; // filter k is tested when slot k - 1 is set
    std::vector<int> Positions;              // the ticked positions, ascending (CheckedPositions)
    int MaxNumber = 0;
    int SelectedCount = 0;      // the count of ticked filters
    bool PermitChecked = false; // "Max permit wrong"
    NumberList PermitList;      // the permitted counts of failed filters, when PermitChecked

    // Filled by PrepareFilterTest.
    std::array<ValueSet, SimpleFilterCount> Allowed; // the members of filters 1 to 19 for look-ups
    PreparedNumberGroups NumberGroups;               // the rules of filters 20 to 22
    PreparedMustContain MustContain;
    PreparedPositionSum PositionSums;
    PastDrawMarks PastMarks{{}};           // PastDrawNumbers for filter 17
    int LowEnd = 0;                        // LowHalfEnd(MaxNumber)
    NumberFacts Facts{0, 0};               // the halves' facts of each number
    int MostFailures = -1;                 // the largest permitted count; -1 keeps no ticket
    std::array<int, FilterCount> Tested{}; // the enabled filters with a condition, in filter order
    int TestedCount = 0;
    uint32_t WantedValues = 0; // bit k - 1 for each tested filter k of 1 to 19
    int LeadingPositions = -1; // k when Positions is 1, 2, ..., k (the test list is then the ticket's first k)

    // Slot k - 1 counts the tickets that passed filter k, kept or not; slots 22 to 99 stay 0.
    std::array<int64_t, 100> PassCounts{};
};

// Makes the look-up sets, the prepared rules, the half bound and the permit bound from the fields above, and sets
// PassCounts to 0.
void PrepareFilterTest(FilterTestState& state);

// Tests the ticket (its numbers in line order): the numbers at the ticked positions (a position beyond the ticket's
// last number is skipped) go through the test of every enabled filter, never stopping early; an enabled filter whose
// member is empty fails. Each filter passed adds 1 to its pass count. The ticket is kept when it passes every ticked
// filter, or with "Max permit wrong" ticked when it fails at most the largest count of PermitList.
// Filter 17 compares with PastDrawNumbers (numbers/U_filter.h), which the caller fills before PrepareFilterTest and
// leaves alone until the last ticket. The test writes nothing but State, so tickets may be tested on several threads
// at once, each with a State of its own.
bool TestTicket(std::span<const int> ticket, FilterTestState& state);
