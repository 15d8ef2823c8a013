// Private to filters/: the numbers of one draw record at the ticked positions, as the default ranges and the
// filtering run read them from a draws dataset. Field p of a draw record is the number at position p (field 0 is the
// date); its text is read as a whole number, 0 when it is none (an empty bonus field).
#pragma once

#include "filters/FilterPanel.h"
#include "platform/rtl/DateTime.h"

#include <array>
#include <vector>

namespace db {
class TDataSet;
}

struct DrawAtPositions {
    rtl::TDateTime Date = 0;
    // Value[i] belongs to the i-th ticked position; Present[i] is false when the record has no such field.
    std::array<int, PositionBoxCount> Value{};
    std::array<bool, PositionBoxCount> Present{};
    int Count = 0; // the number of ticked positions (at most 8)
};

// Every record of the dataset from its first, in dataset order; leaves the dataset on its last record.
std::vector<DrawAtPositions> ReadDrawsAtPositions(db::TDataSet& draws, const std::vector<int>& positions);

// Orders the draws by date, oldest first; draws of one date keep their order. A draw added to the table after later
// ones thus still takes its place by date.
void SortDrawsByDate(std::vector<DrawAtPositions>& draws);

// The distinct numbers, ascending, at the ticked positions of the given draws; a field the record lacks adds nothing.
std::vector<int> DistinctPresentNumbers(const DrawAtPositions* const* draws, int count);
