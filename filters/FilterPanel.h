// The filter panel's logic, without its window: the table of the 22 filters (their captions and the message a
// malformed condition gets), the panel's state as the condition files hold it, the ticked draw positions, and the one
// split of the ball numbers into a low and a high half. The panel (the Filters page of the ticket window) reads and
// writes its controls and calls these; the condition files are in FilterFiles.h, the run in FilterRun.h.
//
// Filter k (1 to 22) is line k - 1 of a condition file, slot k - 1 of every array here and Tag 300 + k on the panel.
#pragma once

#include <array>
#include <string>
#include <vector>

namespace db {
class TQuery;
}

inline constexpr int FilterCount = 22;
// The simple filters 1 to 19 take a number list; filters 20 to 22 a rule text.
inline constexpr int SimpleFilterCount = 19;
inline constexpr int FirstFilterTag = 301;
// The panel's "Contain the position" boxes 1 to 8.
inline constexpr int PositionBoxCount = 8;
// The title of the plain messages of the filter engine: the program's.
inline constexpr const char* FilterMessageTitle = "Morvenna";

struct FilterInfo {
    // The label's caption, character for character: messages name the filter by it.
    const char* Caption;
    // What a condition of an enabled filter that does not parse shows.
    const char* FormatError;
};

// The 22 filters in filter order.
extern const std::array<FilterInfo, FilterCount> Filters;

// What the filtering run shows when the ticked rule text of filter 20, 21 or 22 does not parse, before it touches
// anything (filter 20's text differs from its format message in the condition file check).
const char* RuleCheckFormatError(int filter);

// The 22 check boxes and condition edits.
struct FilterPanelState {
    std::array<bool, FilterCount> Checked{};
    std::array<std::string, FilterCount> Conditions;
    bool operator==(const FilterPanelState&) const = default;
};

// How many filters are ticked, and the caption of the panel's count label: "Selected: " and the count.
int SelectedFilterCount(const FilterPanelState& panel);
std::string SelectedFilterCaption(int count);

// The ticked draw positions, ascending: position p is field p of a draw record and the p-th number of a ticket line.
// Rebuilt by CollectCheckedPositions before every use; read by the default ranges and the filtering run.
extern std::vector<int> CheckedPositions;

// Rebuilds CheckedPositions from the eight position boxes: i is taken when box i is ticked and enabled.
const std::vector<int>& CollectCheckedPositions(const std::array<bool, PositionBoxCount>& ticked,
                                                const std::array<bool, PositionBoxCount>& enabled);

// Which position boxes a ticket file of NumbersPerLine numbers a line leaves enabled: exactly boxes 1 to
// min(8, NumbersPerLine), so that no ticked position lies beyond the end of a ticket; an empty file enables none.
std::array<bool, PositionBoxCount> EnabledPositionBoxes(int numbersPerLine);
// Which boxes the page ticks when it is shown: the first PickCount when it is 3 to 8, else none (others keep theirs).
std::array<bool, PositionBoxCount> PositionBoxesTickedAtShow(int pickCount);

// The last number of the low half of the balls 1 .. MaxNumber: MaxNumber / 2 (49 gives 24: low 1-24, high 25-49).
// The statistics, the Default buttons and the ticket test all split here.
inline constexpr int LowHalfEnd(int maxNumber) {
    return maxNumber / 2;
}

// Re-runs the range query on the draws of the current draw range (DrawTable, RangeFrom, RangeTo).
void OpenDrawRange(db::TQuery& query);
