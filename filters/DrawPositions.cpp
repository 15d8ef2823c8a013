// Reading draws at the ticked positions (see DrawPositions.h).
#include "filters/DrawPositions.h"

#include "platform/db/DBTables.h"
#include "platform/rtl/SysUtils.h"

#include <algorithm>

// Copies draws out of a dataset into plain records, so that callers can sort and search them
// without moving the dataset again. The ticked positions fill the slots of a record in the order
// given, and Present tells a missing field from a number that reads as 0.
std::vector<DrawAtPositions> ReadDrawsAtPositions(db::TDataSet& draws, const std::vector<int>& positions) {
    std::vector<DrawAtPositions> result;
    const int count = draws.RecordCount();
    result.reserve(static_cast<size_t>(count));
    draws.First();
    const int fields = draws.FieldCount();
    for (int r = 0; r < count && !draws.Eof(); ++r) {
        DrawAtPositions& d = result.emplace_back();
        d.Date = draws.Fields(0)->AsDateTime();
        for (int p : positions) {
            if (d.Count >= PositionBoxCount) break;
            const size_t i = static_cast<size_t>(d.Count++);
            // Field 0 is the date, so positions start at 1. With 8 fields, position 7 is the last
            // present; position 8 still takes a slot, with value 0.
            d.Present[i] = p >= 1 && p < fields;
            d.Value[i] = d.Present[i] ? rtl::StrToIntDef(rtl::Trim(draws.Fields(p)->AsString()), 0) : 0;
        }
        draws.Next();
    }
    if (count > 0) draws.Last();
    return result;
}

void SortDrawsByDate(std::vector<DrawAtPositions>& draws) {
    std::stable_sort(draws.begin(), draws.end(),
                     [](const DrawAtPositions& a, const DrawAtPositions& b) { return a.Date < b.Date; });
}

std::vector<int> DistinctPresentNumbers(const DrawAtPositions* const* draws, int count) {
    std::vector<int> numbers;
    for (int k = 0; k < count; ++k)
        for (int i = 0; i < draws[k]->Count; ++i)
            if (draws[k]->Present[static_cast<size_t>(i)]) numbers.push_back(draws[k]->Value[static_cast<size_t>(i)]);
    // Sorting brings equal numbers together for unique and gives callers a list they can
    // binary-search.
    std::sort(numbers.begin(), numbers.end());
    numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
    return numbers;
}
