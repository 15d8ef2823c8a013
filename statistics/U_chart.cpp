// The graph window's logic (see U_chart.h).
#include "statistics/U_chart.h"

#include "platform/rtl/Files.h"
#include "platform/rtl/UserMessage.h"
#include "shell/U_DaModal.h"
#include "shell/CurrentGame.h"
#include "statistics/U_Child.h"

#include <array>

namespace {

struct StatisticsGraph {
    int FirstGraphedColumn; // the columns before it are refused
    const char* Table;
    const char* Caption;
    const char* TitlePrefix;
};

// Page by page; the trend page (0) has no graph. The table names are matched without regard to case.
constexpr std::array<StatisticsGraph, StatisticsPageCount> kGraphs = {{
    {-1, "", "", ""},
    {2, "Baseanalyze", "Base Analyze Graph", "Base Analyze Graph"},
    {2, "ACanalyze", "AC Value Graph", "AC Value Graph"},
    {2, "Andnumberanalyze", "Number Sum Graph", "Number Sum Graph"},
    {3, "Unitsorder", "The Units Graph", "The Units Graph"},
    {2, "zone", "The Zone Graph", "The Zone Graph"},
    {3, "pastdraw", "Past Draws Graph", "Past Draws Graph"},
    {0, "hotcold", "Hot-Cold Graph", "Hot-Cold Graph"},
    {3, "prime", "Prime Graph", "Prime Graph"},
    {2, "Divisor", "Divisor Graph", "Divisor Graph"},
    {2, "Multiple", "Multiple Graph", "Multiples Graph"},
}};

} // namespace

std::optional<TGraphRequest> StatisticsGraphRequest(int page, int column) {
    if (page < 0 || page >= StatisticsPageCount) return std::nullopt;
    const StatisticsGraph& g = kGraphs[static_cast<size_t>(page)];
    if (g.FirstGraphedColumn < 0 || column < g.FirstGraphedColumn) return std::nullopt;
    return TGraphRequest{g.Table, g.Caption, g.TitlePrefix};
}

std::optional<TGraphRequest> DrawsGraphRequest(const std::string& drawTable, int column) {
    if (column < 1) return std::nullopt;
    return TGraphRequest{drawTable, "Draws Graph", "Draws Graph"};
}

TGraphTotal BuildColumnGraph(const TGraphRequest& request, int column, const std::string& columnTitle) {
    if (!DaModule) throw rtl::Exception("The graph needs the data module");
    return BuildGraphTotal(*DaModule->tmpChartQuery, AppDir + "lottery data/", request.Table, column, request.Caption,
                           request.TitlePrefix, columnTitle);
}

std::string GraphBitmapFileName(const std::string& chosen) {
    const bool ends = chosen.size() >= 4 && chosen.compare(chosen.size() - 4, 4, ".bmp") == 0;
    return ends ? chosen : chosen + ".bmp";
}

std::string GraphBitmapTarget(const std::string& chosen) {
    const std::string name = GraphBitmapFileName(chosen);
    if (rtl::FileExists(name) &&
        rtl::ShowUserMessage("Replace?", "File exists replace it? ", rtl::MessageButtons::YesNo,
                             rtl::MessageIcon::Warning) != rtl::MessageAnswer::Yes)
        return {};
    return name;
}
