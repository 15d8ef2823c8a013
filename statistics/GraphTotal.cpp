// The points and the frequency table of a column's graph.
#include "statistics/GraphTotal.h"

#include "platform/rtl/SysUtils.h"
#include "statistics/StatisticsFrame.h"

#include <algorithm>
#include <map>

namespace {

// A cell's value: its decimal integer (up to 64 bits, as the widest count texts need), 0 for any other text.
int64_t GraphTotal_CellValue(const std::string& text) {
    int64_t value = 0;
    return rtl::TryStrToInt64(text, value) ? value : 0;
}

std::string GraphTotal_Fixed2(double value) {
    return rtl::Format("%.2f", value);
}

void GraphTotal_AppendRow(db::TQuery& q, const std::string& value, const std::string& amount,
                          const std::string& percent) {
    q.Append();
    q.Fields(0)->SetAsString(value);
    q.Fields(1)->SetAsString(amount);
    q.Fields(2)->SetAsString(percent);
    q.Post();
}

// Resumes a dataset's controls however the reading ends.
class GraphTotal_ControlsDisabled {
public:
    explicit GraphTotal_ControlsDisabled(db::TDataSet& ds) : ds_(ds) { ds_.DisableControls(); }
    ~GraphTotal_ControlsDisabled() { ds_.EnableControls(); }
    GraphTotal_ControlsDisabled(const GraphTotal_ControlsDisabled&) = delete;
    GraphTotal_ControlsDisabled& operator=(const GraphTotal_ControlsDisabled&) = delete;

private:
    db::TDataSet& ds_;
};

} // namespace

TGraphTotal BuildGraphTotal(db::TQuery& query, const std::string& tableFolder, const std::string& table, int column,
                            const std::string& caption, const std::string& titlePrefix,
                            const std::string& columnTitle) {
    TGraphTotal result;

    // The column's values, one point per row.
    query.Close();
    query.SQL().Clear();
    query.SQL().Add("select * from " + table);
    query.Open();
    db::TField* label = query.Fields(0);
    db::TField* field = query.Fields(column);
    const int rows = query.RecordCount();
    std::map<int64_t, int> frequencies; // distinct value -> rows holding it, ascending
    {
        query.First();
        GraphTotal_ControlsDisabled disabled(query);
        result.Points.reserve(static_cast<size_t>(rows));
        for (int i = 0; i < rows; ++i) {
            const int64_t v = GraphTotal_CellValue(field->AsString());
            result.Points.push_back({i, v, label->AsString()});
            ++frequencies[v];
            query.Next();
        }
    }
    result.ChartTitle = titlePrefix + "(" + columnTitle + ")";
    result.Caption = caption;

    // The frequency table. Amount holds the summary values too, so it is as wide as sValue.
    RecreateStatTable(query, tableFolder, "graphtotal",
                      "create table graphtotal (sValue char(14), Amount char(14), Percent char(7))");
    int64_t sumOfValues = 0;
    int maxFrequency = 0, minFrequency = rows;
    for (const auto& [value, count] : frequencies) {
        sumOfValues += value;
        maxFrequency = std::max(maxFrequency, count);
        minFrequency = std::min(minFrequency, count);
        const float share = static_cast<float>(count) / static_cast<float>(rows);
        GraphTotal_AppendRow(query, rtl::IntToStr(value), rtl::IntToStr(count),
                             GraphTotal_Fixed2(static_cast<double>(share) * 100) + "%");
    }
    // Without rows there is no frequency, no value and no average: those cells stay empty.
    const bool any = !frequencies.empty();
    GraphTotal_AppendRow(query, "Total", rtl::IntToStr(rows), any ? "100%" : "");
    GraphTotal_AppendRow(query, "Max Frequency", any ? rtl::IntToStr(maxFrequency) : "", "");
    GraphTotal_AppendRow(query, "Min Frequency", any ? rtl::IntToStr(minFrequency) : "", "");
    GraphTotal_AppendRow(query, "Max", any ? rtl::IntToStr(frequencies.rbegin()->first) : "", "");
    GraphTotal_AppendRow(query, "Min", any ? rtl::IntToStr(frequencies.begin()->first) : "", "");
    GraphTotal_AppendRow(
        query, "Average",
        any ? GraphTotal_Fixed2(static_cast<double>(sumOfValues) / static_cast<double>(frequencies.size())) : "", "");

    result.Look.TableName = "graphtotal";
    TStatColumnLook first;
    first.Column = 0;
    first.Title = columnTitle;
    first.Width = 50;
    first.TitleFontSize = StatTitleFontSize;
    result.Look.Columns.push_back(first);
    for (int c = 1; c <= 2; ++c) {
        TStatColumnLook look;
        look.Column = c;
        look.TitleFontSize = StatTitleFontSize;
        result.Look.Columns.push_back(look);
    }
    return result;
}
