// Private to statistics/: the frame every statistics table follows. The table is dropped (when its file exists) and
// created anew, so its rows are exactly those of this build, in the order they were appended; the draws of the range
// are read once, and each draw's numbers at the ticked positions give the number list and the draw text.
#pragma once

#include "statistics/StatisticsBuilders.h"

#include <functional>
#include <span>
#include <string>
#include <vector>

// A draw of the range as the draws dataset holds it: field 0 as text (the date), then the texts of fields 1, 2, ...
// (the drawn numbers, then the bonus numbers).
struct RangeDraw {
    std::string Date;
    std::vector<std::string> Numbers; // Numbers[k - 1] is field k
};

// Every draw from the first record on; leaves the dataset after its last record.
std::vector<RangeDraw> ReadRangeDraws(db::TDataSet& draws);

// The numbers of a draw at the ticked positions, in position order.
struct DrawNumbers {
    std::vector<std::string> Texts;
    std::vector<int> Values; // each text read as a decimal integer, 0 when it is none
    // Each text followed by one blank, trailing blanks removed: "03 12 25".
    std::string DrawText;
};
DrawNumbers SelectDrawNumbers(const RangeDraw& draw, const std::vector<int>& positions);

// The decimal text with a "0" in front when it is one character: 7 -> "07", 0 -> "00", 12 -> "12".
std::string TwoDigitText(int value);
// The value of a field text: its decimal integer, 0 when it is none.
int NumberOfText(std::string_view text);

// Raises an Exception unless the source names its queries and a game.
void CheckStatisticsSource(const TStatisticsSource& source);

// Runs one statement that returns no rows on the query.
void RunStatement(db::TQuery& query, const std::string& statement);
// Closes Query, drops table Name when its file exists in Folder, runs the create statement and opens
// "select * from " + Name on the query.
void RecreateStatTable(db::TQuery& query, const std::string& folder, const std::string& name,
                       const std::string& createStatement);
// Posts the row appended last, if any.
void PostPendingRow(db::TQuery& query);

// A value column's title: the caption (empty keeps the field name) in the styled title font.
TStatColumnLook StyledTitle(int column, std::string title = {});

// One row per draw of the range: the table is re-created, each row gets the draw's date and draw text and then
// whatever WriteValues writes for draw i (all the draws' numbers are at hand for builders that look back). The
// query ends on its last row.
using PerDrawValues = std::function<void(db::TQuery& table, std::span<const DrawNumbers> draws, size_t i)>;
void BuildPerDrawTable(const TStatisticsSource& source, const std::string& name, const std::string& createStatement,
                       const PerDrawValues& writeValues);
