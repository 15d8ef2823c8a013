// The default ranges of filters 1 to 19: for every draw of the range, the filter's statistic of the numbers at the
// ticked positions (CheckedPositions, FilterPanel.h), and from these the text "<smallest>-<largest>" ("2-4"), which
// the filter's Default button puts into its condition. A number field that cannot be read as a whole number (an empty
// bonus field) counts as 0. The statistics are those of the property tests (numbers/U_filter.h), and the halves are
// those of the ticket test: low 1 .. MaxNumber / 2, high MaxNumber / 2 + 1 .. MaxNumber.
//
// Every function takes the result text (also returned), the draws (a dataset over the range, walked from its first
// record and left on its last) and its own bounds or mode. Where the draws give no value, they raise
// rtl::EUserMessage and the condition stays as it was: a range without draws, no ticked position for the largest,
// smallest or average value, fewer than two for the gaps.
#pragma once

#include <string>

namespace db {
class TDataSet;
class TQuery;
} // namespace db

std::string DefaultRangeOddCount(std::string& result, db::TDataSet& draws);
std::string DefaultRangeEvenCount(std::string& result, db::TDataSet& draws);
std::string DefaultRangeLowOdd(std::string& result, db::TDataSet& draws, int low, int high);
std::string DefaultRangeHighOdd(std::string& result, db::TDataSet& draws, int low, int high);
std::string DefaultRangeMaxNumber(std::string& result, db::TDataSet& draws);
std::string DefaultRangeMinNumber(std::string& result, db::TDataSet& draws);
std::string DefaultRangePrimeCount(std::string& result, db::TDataSet& draws);
// Mode 1 subtracts the count of numbers less one from the count of distinct differences.
std::string DefaultRangeAcValue(std::string& result, db::TDataSet& draws, int mode);
std::string DefaultRangeMinDistance(std::string& result, db::TDataSet& draws);
std::string DefaultRangeMaxDistance(std::string& result, db::TDataSet& draws);
std::string DefaultRangeSum(std::string& result, db::TDataSet& draws);
std::string DefaultRangeAverage(std::string& result, db::TDataSet& draws);
std::string DefaultRangeLowSum(std::string& result, db::TDataSet& draws, int low, int high);
std::string DefaultRangeHighSum(std::string& result, db::TDataSet& draws, int low, int high);
std::string DefaultRangeOddSum(std::string& result, db::TDataSet& draws);
std::string DefaultRangeEvenSum(std::string& result, db::TDataSet& draws);
// How many of a draw's numbers are among the distinct numbers (at the ticked positions) of the three draws before
// it by date in the whole draw table, also before the range, whatever order the table holds them in. A draw with no
// draw before it has no past to compare with and is left out. This one reads the current game's draw table through the
// data module's defQuery; the other form through History and the table DrawTableName. Leaves PastDrawNumbers holding
// the past numbers of the last draw.
std::string DefaultRangePastDrawHits(std::string& result, db::TDataSet& draws);
std::string DefaultRangePastDrawHits(std::string& result, db::TDataSet& draws, db::TQuery& history,
                                     const std::string& drawTableName);
std::string DefaultRangeUnitSum(std::string& result, db::TDataSet& draws);
std::string DefaultRangeUnitKinds(std::string& result, db::TDataSet& draws);

// What the Default button of filter k (1 to 19) computes: its function with the bounds of MaxNumber's halves and
// AC mode 1.
std::string DefaultRangeOfFilter(int filter, db::TDataSet& draws, int maxNumber);

// The Default button of filter k (1 to 19) once a draw range is chosen (with an empty From box the button does
// nothing) and CheckedPositions is collected: without tickets on the Filters page (Tickets missing, as for an unbound
// grid, closed or empty) it refuses with "The Tickets is empty,Can't set default value!" (rtl::EUserMessage);
// otherwise it re-opens Range on the current draw range and returns DefaultRangeOfFilter of it.
std::string DefaultButtonValue(int filter, db::TDataSet* tickets, db::TQuery& range, int maxNumber);
