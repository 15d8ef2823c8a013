// The default ranges of filters 1 to 19 (see DefaultRange.h).
#include "filters/DefaultRange.h"

#include "filters/DrawPositions.h"
#include "filters/FilterPanel.h"
#include "numbers/U_filter.h"
#include "platform/db/DBTables.h"
#include "platform/rtl/SysUtils.h"
#include "platform/rtl/UserMessage.h"
#include "shell/U_DaModal.h"
#include "shell/CurrentGame.h"

#include <algorithm>
#include <span>
#include <vector>

namespace {

// Turns the draws of a range into the text of a filter's default condition. DefaultRangeOfFilter
// picks the function for a filter number, and nearly all of these go through DefaultRange_Walk,
// which reads the draws at CheckedPositions, takes one statistic per draw and hands the list to
// DefaultRange_RangeText. Filter 17 has its own loop, since it also needs the draws before each
// draw. Several statistics pass through shared variables (CallbackCount, OddRangeLow,
// OddRangeHigh, PastDrawNumbers), so two calculations must not overlap. CheckedPositions must be
// filled before any of them runs.
[[noreturn]] void DefaultRange_Refuse(int filter, const std::string& why) {
    // Filters counts from 0 and filter numbers from 1, so filter 17 takes entry 16; a number below
    // 1 would index outside the table.
    throw rtl::EUserMessage(FilterMessageTitle,
                            rtl::TrimRight(Filters[static_cast<size_t>(filter - 1)].Caption) + ": " + why);
}

// Views the first Count entries of the draw without copying, so the draw must outlive the span. A
// position the record lacks is included as 0.
std::span<const int> DefaultRange_ValuesOf(const DrawAtPositions& d) {
    return std::span<const int>(d.Value.data(), static_cast<size_t>(d.Count));
}

std::string DefaultRange_RangeText(std::string& result, int filter, const std::vector<int>& statistics) {
    // This must come first: on an empty list minmax_element returns the end iterator twice, and
    // reading through it below would be undefined.
    if (statistics.empty())
        DefaultRange_Refuse(filter, "there are no draws in the range to take a default value from.");
    // Statistics 3, 2, 4 give "2-4"; a single draw with 3 gives "3-3".
    const auto [low, high] = std::minmax_element(statistics.begin(), statistics.end());
    result = rtl::IntToStr(*low) + "-" + rtl::IntToStr(*high);
    return result;
}

// The walk every function shares: the statistic of each draw, then the text of the smallest and the largest.
// MinPositions is the count of ticked positions the statistic needs to have a value at all.
template <class Statistic>
std::string DefaultRange_Walk(std::string& result, db::TDataSet& draws, int filter, int minPositions,
                              Statistic statistic) {
    // Checked before any record is read. The test looks at how many positions are ticked, not at
    // how many of them the records really have.
    if (static_cast<int>(CheckedPositions.size()) < minPositions)
        DefaultRange_Refuse(filter, minPositions == 1 ? "tick at least one position to take its default value."
                                                      : "tick at least two positions to take its default value.");
    const std::vector<DrawAtPositions> rows = ReadDrawsAtPositions(draws, CheckedPositions);
    std::vector<int> statistics;
    statistics.reserve(rows.size());
    for (const DrawAtPositions& d : rows) statistics.push_back(statistic(DefaultRange_ValuesOf(d)));
    return DefaultRange_RangeText(result, filter, statistics);
}

// The count a callback leaves in CallbackCount over the numbers of one draw.
template <class Callback> int DefaultRange_Counted(std::span<const int> values, Callback callback) {
    // The count is shared and outlives the call, so without this reset each draw would add to the
    // count of the draw before.
    CallbackCount = 0;
    for (int v : values) callback(v);
    return CallbackCount;
}

// The value a property test computes with its want-value flag set.
template <class Test> int DefaultRange_ValueOf(Test test) {
    // Starts at 0, so a test that leaves the value alone yields 0. Whatever the test itself
    // returns is dropped.
    int value = 0;
    test(value);
    return value;
}

} // namespace

// No ticked position is required: with none, each draw counts 0 and the result is "0-0".
std::string DefaultRangeOddCount(std::string& result, db::TDataSet& draws) {
    return DefaultRange_Walk(result, draws, 1, 0,
                             [](std::span<const int> v) { return DefaultRange_Counted(v, CountOdd); });
}

std::string DefaultRangeEvenCount(std::string& result, db::TDataSet& draws) {
    return DefaultRange_Walk(result, draws, 2, 0, [](std::span<const int> v) {
        // Called only for the count it leaves in CallbackCount; its verdict is ignored, so an
        // empty AllowedValues will do. Nothing here resets the count, unlike in
        // DefaultRange_Counted.
        CheckEvenCount(v, AllowedValues());
        return CallbackCount;
    });
}

namespace {
std::string DefaultRange_OddInRange(std::string& result, db::TDataSet& draws, int filter, int low, int high) {
    // The callback is handed only the number, so the bounds travel in shared variables. They must
    // be set before the walk starts and keep these values afterwards.
    OddRangeLow = low;
    OddRangeHigh = high;
    return DefaultRange_Walk(result, draws, filter, 0,
                             [](std::span<const int> v) { return DefaultRange_Counted(v, CountOddInRange); });
}
} // namespace

std::string DefaultRangeLowOdd(std::string& result, db::TDataSet& draws, int low, int high) {
    return DefaultRange_OddInRange(result, draws, 3, low, high);
}

std::string DefaultRangeHighOdd(std::string& result, db::TDataSet& draws, int low, int high) {
    return DefaultRange_OddInRange(result, draws, 4, low, high);
}

// Needs one ticked position, as an empty set of numbers has no largest.
std::string DefaultRangeMaxNumber(std::string& result, db::TDataSet& draws) {
    return DefaultRange_Walk(result, draws, 5, 1, [](std::span<const int> v) {
        return DefaultRange_ValueOf([&](int& x) { CheckMaxNumber(v, AllowedValues(), true, x); });
    });
}

std::string DefaultRangeMinNumber(std::string& result, db::TDataSet& draws) {
    return DefaultRange_Walk(result, draws, 6, 1, [](std::span<const int> v) {
        return DefaultRange_ValueOf([&](int& x) { CheckMinNumber(v, AllowedValues(), true, x); });
    });
}

std::string DefaultRangePrimeCount(std::string& result, db::TDataSet& draws) {
    return DefaultRange_Walk(result, draws, 7, 0,
                             [](std::span<const int> v) { return DefaultRange_Counted(v, CountPrimes); });
}

std::string DefaultRangeAcValue(std::string& result, db::TDataSet& draws, int mode) {
    return DefaultRange_Walk(result, draws, 8, 0, [mode](std::span<const int> v) {
        return DefaultRange_ValueOf([&](int& x) { CheckAcValue(v, AllowedValues(), mode, true, x); });
    });
}

// A distance takes two numbers, hence the minimum of two ticked positions.
std::string DefaultRangeMinDistance(std::string& result, db::TDataSet& draws) {
    return DefaultRange_Walk(result, draws, 9, 2, [](std::span<const int> v) {
        return DefaultRange_ValueOf([&](int& x) { CheckMinDistance(v, AllowedValues(), true, x); });
    });
}

std::string DefaultRangeMaxDistance(std::string& result, db::TDataSet& draws) {
    return DefaultRange_Walk(result, draws, 10, 2, [](std::span<const int> v) {
        return DefaultRange_ValueOf([&](int& x) { CheckMaxDistance(v, AllowedValues(), true, x); });
    });
}

std::string DefaultRangeSum(std::string& result, db::TDataSet& draws) {
    return DefaultRange_Walk(result, draws, 11, 0, [](std::span<const int> v) {
        return DefaultRange_ValueOf([&](int& x) { CheckSum(v, AllowedValues(), true, x); });
    });
}

std::string DefaultRangeAverage(std::string& result, db::TDataSet& draws) {
    return DefaultRange_Walk(result, draws, 12, 1, [](std::span<const int> v) {
        return DefaultRange_ValueOf([&](int& x) { CheckAverage(v, AllowedValues(), true, x); });
    });
}

namespace {
// Serves both halves: the bounds are captured and passed to the test as arguments, so no shared
// variable is involved, unlike in DefaultRange_OddInRange.
std::string DefaultRange_SumInRange(std::string& result, db::TDataSet& draws, int filter, int low, int high) {
    return DefaultRange_Walk(result, draws, filter, 0, [low, high](std::span<const int> v) {
        return DefaultRange_ValueOf([&](int& x) { CheckLowSum(v, AllowedValues(), low, high, true, x); });
    });
}
} // namespace

std::string DefaultRangeLowSum(std::string& result, db::TDataSet& draws, int low, int high) {
    return DefaultRange_SumInRange(result, draws, 13, low, high);
}

std::string DefaultRangeHighSum(std::string& result, db::TDataSet& draws, int low, int high) {
    return DefaultRange_SumInRange(result, draws, 14, low, high);
}

std::string DefaultRangeOddSum(std::string& result, db::TDataSet& draws) {
    return DefaultRange_Walk(result, draws, 15, 0, [](std::span<const int> v) {
        return DefaultRange_ValueOf([&](int& x) { CheckOddSum(v, AllowedValues(), true, x); });
    });
}

std::string DefaultRangeEvenSum(std::string& result, db::TDataSet& draws) {
    return DefaultRange_Walk(result, draws, 16, 0, [](std::span<const int> v) {
        return DefaultRange_ValueOf([&](int& x) { CheckEvenSum(v, AllowedValues(), true, x); });
    });
}

std::string DefaultRangePastDrawHits(std::string& result, db::TDataSet& draws) {
    // Tested before the module is dereferenced below; this raises a plain rtl::Exception, not the
    // user message used for refusals.
    if (!DaModule) throw rtl::Exception("The default range of past draws needs the data module");
    return DefaultRangePastDrawHits(result, draws, *DaModule->defQuery, DrawTable);
}

std::string DefaultRangePastDrawHits(std::string& result, db::TDataSet& draws, db::TQuery& history,
                                     const std::string& drawTableName) {
    // The range is copied into memory before the history query is touched, so the loop below no
    // longer depends on either dataset's position.
    const std::vector<DrawAtPositions> rows = ReadDrawsAtPositions(draws, CheckedPositions);
    // The whole table once, oldest first, instead of one look-up per draw.
    history.Close();
    history.SQL().SetText("select * from " + drawTableName);
    history.Open();
    std::vector<DrawAtPositions> all = ReadDrawsAtPositions(history, CheckedPositions);
    // The binary search by date below is valid only on a list in date order.
    SortDrawsByDate(all);

    std::vector<int> statistics;
    statistics.reserve(rows.size());
    for (const DrawAtPositions& d : rows) {
        // The draw itself is the last one of its date or earlier; the three before it are its past.
        const auto self = std::upper_bound(all.begin(), all.end(), d.Date,
                                           [](rtl::TDateTime date, const DrawAtPositions& a) { return date < a.Date; });
        // upper_bound finds the first later draw, so one step back is the draw itself. With dates
        // 1, 3, 5, 7, 9 and a draw of date 7 it points at index 4, so at is 3 and the past is
        // indexes 2, 1 and 0.
        const int at = static_cast<int>(self - all.begin()) - 1;
        // At 0 the draw is the oldest, and at -1 the table has nothing as early as its date;
        // neither has a past.
        if (at < 1) continue;
        const DrawAtPositions* past[3];
        int count = 0;
        // Goes back from the nearest draw and stops at the start of the table, so the second
        // oldest draw is compared with one draw only.
        for (int j = at - 1; j >= 0 && count < 3; --j) past[count++] = &all[static_cast<size_t>(j)];
        // The list comes back in ascending order, which the binary_search below relies on.
        PastDrawNumbers = DistinctPresentNumbers(past, count);
        int hits = 0;
        for (int v : DefaultRange_ValuesOf(d))
            hits += std::binary_search(PastDrawNumbers.begin(), PastDrawNumbers.end(), v) ? 1 : 0;
        statistics.push_back(hits);
    }
    // Separates draws without a past from a range without draws; the latter falls through to the
    // message in DefaultRange_RangeText.
    if (statistics.empty() && !rows.empty()) DefaultRange_Refuse(17, "no draw of the range has a draw before it.");
    return DefaultRange_RangeText(result, 17, statistics);
}

std::string DefaultRangeUnitSum(std::string& result, db::TDataSet& draws) {
    // Kept outside the lambda so that one buffer serves the whole walk; UnitDigits refills it for
    // each draw.
    std::vector<int> digits;
    return DefaultRange_Walk(result, draws, 18, 0, [&digits](std::span<const int> v) {
        UnitDigits(digits, v);
        return DefaultRange_ValueOf([&](int& x) { CheckSum(digits, AllowedValues(), true, x); });
    });
}

std::string DefaultRangeUnitKinds(std::string& result, db::TDataSet& draws) {
    std::vector<int> digits;
    return DefaultRange_Walk(result, draws, 19, 0, [&digits](std::span<const int> v) {
        UnitDigits(digits, v);
        // unique merges only neighbouring equals, so the digits are sorted first: 7, 3, 7 becomes
        // 3, 7, 7 and counts as 2 kinds.
        std::sort(digits.begin(), digits.end());
        return static_cast<int>(std::unique(digits.begin(), digits.end()) - digits.begin());
    });
}

std::string DefaultRangeOfFilter(int filter, db::TDataSet& draws, int maxNumber) {
    // With a maxNumber of 33 the low half is 1 to 16 and the high half 17 to 33, so the halves
    // meet without overlap.
    const int half = LowHalfEnd(maxNumber);
    std::string text;
    switch (filter) {
    case 1: return DefaultRangeOddCount(text, draws);
    case 2: return DefaultRangeEvenCount(text, draws);
    case 3: return DefaultRangeLowOdd(text, draws, 1, half);
    case 4: return DefaultRangeHighOdd(text, draws, half + 1, maxNumber);
    case 5: return DefaultRangeMaxNumber(text, draws);
    case 6: return DefaultRangeMinNumber(text, draws);
    case 7: return DefaultRangePrimeCount(text, draws);
    case 8: return DefaultRangeAcValue(text, draws, 1);
    case 9: return DefaultRangeMinDistance(text, draws);
    case 10: return DefaultRangeMaxDistance(text, draws);
    case 11: return DefaultRangeSum(text, draws);
    case 12: return DefaultRangeAverage(text, draws);
    case 13: return DefaultRangeLowSum(text, draws, 1, half);
    case 14: return DefaultRangeHighSum(text, draws, half + 1, maxNumber);
    case 15: return DefaultRangeOddSum(text, draws);
    case 16: return DefaultRangeEvenSum(text, draws);
    case 17: return DefaultRangePastDrawHits(text, draws);
    case 18: return DefaultRangeUnitSum(text, draws);
    case 19: return DefaultRangeUnitKinds(text, draws);
    // Reached before any draw is read, so an unsupported number leaves the dataset untouched.
    default: throw rtl::Exception(rtl::Format("Filter %d has no default value", filter));
    }
}

std::string DefaultButtonValue(int filter, db::TDataSet* tickets, db::TQuery& range, int maxNumber) {
    // The null test must stay first, as the other two dereference tickets. A refusal here comes
    // before the range is opened.
    if (!tickets || !tickets->Active() || tickets->RecordCount() <= 0)
        throw rtl::EUserMessage(FilterMessageTitle, "The Tickets is empty,Can't set default value!");
    OpenDrawRange(range);
    return DefaultRangeOfFilter(filter, range, maxNumber);
}
