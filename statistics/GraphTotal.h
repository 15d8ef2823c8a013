// The graph of one column of a table: the points the graph window's chart draws (one per row of the table) and the
// frequency table "graphtotal" its grid shows (each distinct value of the column with how often it occurs and its
// share, then six summary rows). The graph window itself (chart, paging, zoom, cross-hair, printing) is not here:
// it draws the points and applies the look this returns.
#pragma once

#include "statistics/StatisticsBuilders.h"

#include <cstdint>
#include <string>
#include <vector>

inline constexpr TStatColor GraphPointColor = 0x0000FF; // red

struct TGraphPoint {
    int X = 0;         // the row's index
    int64_t Y = 0;     // the cell's value (0 when its text is no decimal integer)
    std::string Label; // the text of the row's field 0
    bool operator==(const TGraphPoint&) const = default;
};

struct TGraphTotal {
    std::string Caption;    // the graph window's caption
    std::string ChartTitle; // prefix + "(" + column title + ")"
    std::vector<TGraphPoint> Points;
    TStatGridLook Look; // of the graph window's grid on "graphtotal"
};

// Reads table Table through Query and graphs its field Column, then leaves Query open on the re-created
// "graphtotal" (a table of TableFolder). A table without rows gives the Total row 0 and leaves every value that
// needs a row empty. A missing table or a column the table does not have raises the data layer's error before
// "graphtotal" is touched.
TGraphTotal BuildGraphTotal(db::TQuery& query, const std::string& tableFolder, const std::string& table, int column,
                            const std::string& caption, const std::string& titlePrefix, const std::string& columnTitle);
