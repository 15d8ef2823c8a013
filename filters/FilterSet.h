// FILTER_SET: the parsed conditions of one filtering run, one member per filter, built from a condition file by
// BuildFilterSet and discarded when the run ends. The parsers are those of numbers/U_filter.h.
#pragma once

#include "filters/FilterPanel.h"
#include "numbers/U_filter.h"

#include <string>

// Members in the order the filters' tests are judged against; a member is non-empty only when its filter's line is
// ticked with a condition that is not empty, and then holds exactly the parse of that condition.
struct FILTER_SET {
    NumberList OddCounts;         // filter 1
    NumberList EvenCounts;        // filter 2
    NumberList HighOddCounts;     // filter 4
    NumberList LowOddCounts;      // filter 3
    NumberList MaxNumbers;        // filter 5
    NumberList MinNumbers;        // filter 6
    NumberList PrimeCounts;       // filter 7
    ListRules MustContainRules;   // filter 21
    NumberList PastDrawHits;      // filter 17
    NumberList MinDistances;      // filter 9
    NumberList MaxDistances;      // filter 10
    PairedRules NumberGroupRules; // filter 20
    NumberList AcValues;          // filter 8
    NumberList Averages;          // filter 12
    NumberList Sums;              // filter 11
    PairedRules PositionSumRules; // filter 22
    NumberList LowSums;           // filter 13
    NumberList HighSums;          // filter 14
    NumberList OddSums;           // filter 15
    NumberList EvenSums;          // filter 16
    NumberList UnitSums;          // filter 18
    NumberList UnitKindCounts;    // filter 19
    bool operator==(const FILTER_SET&) const = default;
};

// The accepted values of simple filter k (1 to 19).
const NumberList& FilterValues(const FILTER_SET& set, int filter);
NumberList& FilterValues(FILTER_SET& set, int filter);
// Whether filter k's member holds nothing (no accepted value, no rule line).
bool FilterMemberEmpty(const FILTER_SET& set, int filter);

// Builds the set from LotteryDir + "Filters.INI".
FILTER_SET BuildFilterSet();
// Builds the set from a condition file. For each of the lines 0 to 21 that begins with "1", the condition (the line
// from its third character on; for the rule texts of lines 19 to 21 cut before the first "|", the rule editors' note
// of their OR setting) is parsed into its filter's member; an empty condition leaves the member empty.
// A missing file raises rtl::Exception "不能找到文件：" and the path. A condition that does not parse raises
// rtl::EUserMessage with its filter's format message (the lowest such filter), before any later line is parsed. The
// lines a short file lacks read as unticked empty lines.
FILTER_SET BuildFilterSet(const std::string& fileName);
