// Building the FILTER_SET from a condition file (see FilterSet.h).
#include "filters/FilterSet.h"

#include "filters/FilterFiles.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/SysUtils.h"
#include "platform/rtl/UserMessage.h"
#include "shell/CurrentGame.h"

namespace {

// The number-list members of filters 1 to 19, in filter order.
constexpr NumberList FILTER_SET::*kFilterSet_SimpleMembers[SimpleFilterCount] = {
    &FILTER_SET::OddCounts,    &FILTER_SET::EvenCounts,   &FILTER_SET::LowOddCounts,   &FILTER_SET::HighOddCounts,
    &FILTER_SET::MaxNumbers,   &FILTER_SET::MinNumbers,   &FILTER_SET::PrimeCounts,    &FILTER_SET::AcValues,
    &FILTER_SET::MinDistances, &FILTER_SET::MaxDistances, &FILTER_SET::Sums,           &FILTER_SET::Averages,
    &FILTER_SET::LowSums,      &FILTER_SET::HighSums,     &FILTER_SET::OddSums,        &FILTER_SET::EvenSums,
    &FILTER_SET::PastDrawHits, &FILTER_SET::UnitSums,     &FILTER_SET::UnitKindCounts,
};

// Parses the condition of filter k into its member.
void FilterSet_ParseInto(FILTER_SET& set, int filter, const std::string& condition) {
    // The simple filters go first because only 1 to SimpleFilterCount have an entry in the member
    // table; the last branch takes filter 22. A parser that throws does so before the assignment,
    // so the member keeps its old value.
    if (filter <= SimpleFilterCount)
        FilterValues(set, filter) = ParseNumberList(condition);
    else if (filter == 20)
        set.NumberGroupRules = ParsePairedSpec(condition);
    else if (filter == 21)
        set.MustContainRules = ParseListSpec(condition);
    else
        set.PositionSumRules = ParsePairedSpec(condition);
}

} // namespace

const NumberList& FilterValues(const FILTER_SET& set, int filter) {
    // The filter number must lie in 1 to SimpleFilterCount, as it indexes the table unchecked:
    // filter 3 reads entry 2, LowOddCounts, although FILTER_SET declares HighOddCounts before it.
    return set.*kFilterSet_SimpleMembers[filter - 1];
}

NumberList& FilterValues(FILTER_SET& set, int filter) {
    return set.*kFilterSet_SimpleMembers[filter - 1];
}

bool FilterMemberEmpty(const FILTER_SET& set, int filter) {
    if (filter <= SimpleFilterCount) return FilterValues(set, filter).empty();
    if (filter == 20) return set.NumberGroupRules.empty();
    if (filter == 21) return set.MustContainRules.empty();
    // Reached for 22, and for any higher number too, so callers keep to 1 to FilterCount.
    return set.PositionSumRules.empty();
}

FILTER_SET BuildFilterSet() {
    // Joined without a separator, so LotteryDir has to end with "/".
    return BuildFilterSet(LotteryDir + FiltersIniFile);
}

FILTER_SET BuildFilterSet(const std::string& fileName) {
    if (!rtl::FileExists(fileName)) throw rtl::Exception("不能找到文件：" + rtl::ShownName(fileName));
    const rtl::TStringList lines = LoadConditionLines(fileName);
    FILTER_SET set;
    for (int i = 0; i < FilterFileLines; ++i) {
        if (i >= FilterCount) continue; // kept for other uses, never read
        const std::string line = lines.Get(i);
        if (line.empty() || line[0] != '1') continue;
        // The second character is skipped unread. The length test keeps substr from throwing on a
        // line that is just "1", which yields an empty condition.
        std::string condition = line.size() > 2 ? line.substr(2) : std::string();
        // Line i belongs to filter i + 1, so this starts at i = 19. Cutting before the emptiness
        // test makes a text that begins with "|" count as empty.
        if (i + 1 > SimpleFilterCount) condition = RuleTextWithoutPermit(condition);
        if (condition.empty()) continue;
        try {
            FilterSet_ParseInto(set, i + 1, condition);
        } catch (const std::exception&) {
            // Replaces the parser's own error. The partly filled set is local and is dropped here,
            // so a caller gets a complete set or none.
            throw rtl::EUserMessage(FilterMessageTitle, Filters[static_cast<size_t>(i)].FormatError);
        }
    }
    return set;
}
