// The filter table, the panel's counts and positions (see FilterPanel.h).
#include "filters/FilterPanel.h"

#include "platform/db/DBTables.h"
#include "platform/rtl/SysUtils.h"
#include "shell/CurrentGame.h"

// The captions are the labels' own texts, odd spacing and all (filter 19 reads "9.", filter 20 ends in a line end).
extern const std::array<FilterInfo, FilterCount> Filters = {{
    {"1. Odd", "Odd count: Format error!"},
    {"2. Even", "Even count: Format error!"},
    {"3.Low Odd ", "Small odd count: Format error!"},
    {"4.High Odd ", "Big Odd count: Format error!"},
    {"5. Max Number", "Max Number: Format error!"},
    {"6. Min Number", "Min Number: Format error!"},
    {"7. Prime", "Prime Num count: Format error!"},
    {"8.  AC", "The AC value: Format error!"},
    {"9. Min Distance", "Min be apart: Format error!"},
    {"10. Max Distance", "Max be apart: Format error!"},
    {"11 Sum", "Number and: Format error!"},
    {"12. Average Value ", "Average value scope: Format error!"},
    {"13.Low Sum", "Small number and: Format error!"},
    {"14. High Sum", "Big number and : Format error!"},
    {"15. Odd  Sum", "Odd number and : Format error!"},
    {"16. Even Sum", "Even number and : Format error!"},
    {"17. Past 3 Drawings", "Same last 3 count : Format error!"},
    {"18.  Sum", "The Unit Sum: Format error!"},
    {"9.Different Num Count", "An of number and: Format error!"},
    {"20 Number Groups\r\n", "Number set: Format error!"},
    {"21.Must Contain Number", "Choose the number necessarily: Format error!"},
    {"22. Sum (Specify Position )", "Position and value: Format error!"},
}};

// Filter counts from 1 and must lie in 1 to 22, as the index is not checked: 21 reads slot 20.
// Only filter 20 bypasses the table.
const char* RuleCheckFormatError(int filter) {
    return filter == 20 ? "Number Combination: Format error!" : Filters[static_cast<size_t>(filter - 1)].FormatError;
}

// Counts ticks alone, whether or not a condition is filled in; RunFilters hands the result to the
// ticket test as SelectedCount.
int SelectedFilterCount(const FilterPanelState& panel) {
    int count = 0;
    for (bool checked : panel.Checked) count += checked ? 1 : 0;
    return count;
}

std::string SelectedFilterCaption(int count) {
    return "Selected: " + rtl::IntToStr(count);
}

std::vector<int> CheckedPositions;

// The result refers to the shared CheckedPositions, so the next call also changes what an earlier
// caller still holds; copy it to keep it.
const std::vector<int>& CollectCheckedPositions(const std::array<bool, PositionBoxCount>& ticked,
                                                const std::array<bool, PositionBoxCount>& enabled) {
    CheckedPositions.clear();
    // Boxes 1, 3 and 5 ticked with 5 disabled give {1, 3}; walking upwards is what keeps the list
    // ascending.
    for (int i = 0; i < PositionBoxCount; ++i)
        if (ticked[static_cast<size_t>(i)] && enabled[static_cast<size_t>(i)]) CheckedPositions.push_back(i + 1);
    return CheckedPositions;
}

std::array<bool, PositionBoxCount> EnabledPositionBoxes(int numbersPerLine) {
    std::array<bool, PositionBoxCount> enabled{};
    // Both bounds are needed: 6 numbers enable boxes 1 to 6, 10 stop at box 8, and 0 never enters
    // the loop.
    for (int i = 0; i < PositionBoxCount && i < numbersPerLine; ++i) enabled[static_cast<size_t>(i)] = true;
    return enabled;
}

std::array<bool, PositionBoxCount> PositionBoxesTickedAtShow(int pickCount) {
    std::array<bool, PositionBoxCount> ticked{};
    // A count above 8 ticks nothing instead of being cut to 8 as in EnabledPositionBoxes: 9 gives
    // no ticks, 5 gives boxes 1 to 5.
    if (pickCount >= 3 && pickCount <= PositionBoxCount)
        for (int i = 0; i < pickCount; ++i) ticked[static_cast<size_t>(i)] = true;
    return ticked;
}

void OpenDrawRange(db::TQuery& query) {
    query.Close();
    // Both end dates belong to the range. No order is asked for, so a caller that needs the latest
    // draws sorts them itself, as FillPastDrawNumbers does.
    query.SQL().SetText("select * from " + DrawTable + " where Dates >= '" + RangeFrom + "' and Dates <= '" + RangeTo +
                        "'");
    // Left open for the caller to read; a later change of the range shows only after another call.
    query.Open();
}
