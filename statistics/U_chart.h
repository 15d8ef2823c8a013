// The graph window's unit, without its window: which column of which grid a double click graphs (the statistics
// window's ten value grids and the drawings editor's grid), the graph of a column (BuildGraphTotal in GraphTotal.h on
// the data module's tmpChartQuery), and the name the graph's bitmap is saved under. The chart, its paging, zoom,
// cross-hair and printing come with the window layer.
#pragma once

#include "statistics/GraphTotal.h"

#include <optional>
#include <string>

// What a double click graphs: the table the grid shows, the graph window's caption and the chart title's prefix.
struct TGraphRequest {
    std::string Table;
    std::string Caption;
    std::string TitlePrefix;
    bool operator==(const TGraphRequest&) const = default;
};

// The graph of column Column of the statistics page's grid; nothing for the trend page (it has no graph) and for
// the columns a grid refuses: the date and the drawn numbers (0 and 1), and column 2 where it lists numbers (the
// units digits, past-draw numbers and primes). Every column of the hot-cold grid graphs.
std::optional<TGraphRequest> StatisticsGraphRequest(int page, int column);
// The graph of column Column of the drawings editor's grid on DrawTable ("Draws Graph"); nothing for the date.
std::optional<TGraphRequest> DrawsGraphRequest(const std::string& drawTable, int column);

// Graphs the column through the data module's tmpChartQuery into "graphtotal" of the "lottery data" folder; the
// chart title is the prefix, "(", ColumnTitle and ")".
TGraphTotal BuildColumnGraph(const TGraphRequest& request, int column, const std::string& columnTitle);

// The name the graph's bitmap is saved under: the chosen name, with ".bmp" appended unless its last four characters
// are ".bmp" exactly (a name ending in ".BMP" gets ".bmp" after it).
std::string GraphBitmapFileName(const std::string& chosen);
// Save of the graph after its dialog: GraphBitmapFileName of the chosen name, asking "File exists replace it? "
// (title "Replace?", warning, Yes and No) when that file exists. Empty when nothing is to be saved.
std::string GraphBitmapTarget(const std::string& chosen);
