// The frame of the statistics tables: reading the range, the number list of a draw, re-creating a table.
#include "statistics/StatisticsFrame.h"

#include "platform/rtl/Files.h"
#include "platform/rtl/SysUtils.h"

#include <algorithm>

// Turns the draws of a range into a freshly built table with one row per draw. BuildPerDrawTable
// drives the sequence: it checks the source, re-creates and opens the table, reads the draws into
// memory, picks the ticked numbers of each draw, then appends the rows and lets the caller's
// function fill the remaining columns. The table query is shared state throughout: it runs the
// drop and create statements and then stays open on the new table.
std::vector<RangeDraw> ReadRangeDraws(db::TDataSet& draws) {
    std::vector<RangeDraw> result;
    draws.First();
    const int count = draws.RecordCount();
    result.reserve(static_cast<size_t>(count));
    const int fieldCount = draws.FieldCount();
    std::vector<db::TField*> fields;
    for (int k = 0; k < fieldCount; ++k) fields.push_back(draws.Fields(k));
    // The count is taken before the loop; Eof ends the reading early if fewer records follow.
    for (int i = 0; i < count && !draws.Eof(); ++i) {
        RangeDraw& d = result.emplace_back();
        if (fieldCount > 0) d.Date = fields[0]->AsString();
        // With no fields, fieldCount - 1 is -1, which cast to size_t would ask for an enormous
        // reserve; max keeps it at 0.
        d.Numbers.reserve(static_cast<size_t>(std::max(fieldCount - 1, 0)));
        for (int k = 1; k < fieldCount; ++k) d.Numbers.push_back(fields[static_cast<size_t>(k)]->AsString());
        draws.Next();
    }
    return result;
}

DrawNumbers SelectDrawNumbers(const RangeDraw& draw, const std::vector<int>& positions) {
    DrawNumbers n;
    n.Texts.reserve(positions.size());
    n.Values.reserve(positions.size());
    for (int p : positions) {
        // Positions count from 1. One beyond the draw's fields is skipped, so Texts and Values
        // stay parallel to each other but can be shorter than positions.
        if (p < 1 || p > static_cast<int>(draw.Numbers.size())) continue;
        const std::string& text = draw.Numbers[static_cast<size_t>(p - 1)];
        n.Texts.push_back(text);
        n.Values.push_back(NumberOfText(text));
        n.DrawText += text;
        n.DrawText += ' ';
    }
    // Trailing blanks and control characters off, as TrimRight cuts them.
    while (!n.DrawText.empty() && static_cast<unsigned char>(n.DrawText.back()) <= ' ') n.DrawText.pop_back();
    return n;
}

std::string TwoDigitText(int value) {
    std::string text = rtl::IntToStr(value);
    return text.size() == 1 ? "0" + text : text;
}

int NumberOfText(std::string_view text) {
    return rtl::StrToIntDef(text, 0);
}

void CheckStatisticsSource(const TStatisticsSource& source) {
    if (!source.Draws || !source.Table) throw rtl::Exception("The statistics need the draws and a table to fill");
    if (source.MaxNumber < 1) throw rtl::Exception("The statistics need a game: no game is loaded");
}

void RunStatement(db::TQuery& query, const std::string& statement) {
    query.SQL().Clear();
    query.SQL().Add(statement);
    query.ExecSQL();
}

void RecreateStatTable(db::TQuery& query, const std::string& folder, const std::string& name,
                       const std::string& createStatement) {
    // An earlier build leaves this query open on the same table, so it is closed before the drop.
    query.Close();
    // Folder and name are joined as they are, so folder must end with its separator.
    if (rtl::FileExists(folder + name + ".db")) RunStatement(query, "drop table " + name);
    RunStatement(query, createStatement);
    query.SQL().Clear();
    query.SQL().Add("select * from " + name);
    query.Open();
}

void PostPendingRow(db::TQuery& query) {
    if (query.State() == db::dsInsert || query.State() == db::dsEdit) query.Post();
}

TStatColumnLook StyledTitle(int column, std::string title) {
    TStatColumnLook look;
    look.Column = column;
    look.Title = std::move(title);
    look.TitleFontSize = StatTitleFontSize;
    look.TitleFontColor = StatTitleColor;
    return look;
}

void BuildPerDrawTable(const TStatisticsSource& source, const std::string& name, const std::string& createStatement,
                       const PerDrawValues& writeValues) {
    // Checked before anything is dropped: a source without a game leaves the existing table
    // untouched.
    CheckStatisticsSource(source);
    db::TQuery& table = *source.Table;
    RecreateStatTable(table, source.TableFolder, name, createStatement);

    std::vector<RangeDraw> draws = ReadRangeDraws(*source.Draws);
    std::vector<DrawNumbers> numbers;
    numbers.reserve(draws.size());
    // All draws are converted before the first row is written, so writeValues can read any of them
    // while filling row i.
    for (const RangeDraw& d : draws) numbers.push_back(SelectDrawNumbers(d, source.Positions));

    // Fetched only after the re-creation, since reopening the query renews its fields.
    db::TField* dates = table.Fields(0);
    db::TField* drawText = table.Fields(1);
    for (size_t i = 0; i < draws.size(); ++i) {
        table.Append();
        dates->SetAsString(draws[i].Date);
        drawText->SetAsString(numbers[i].DrawText);
        writeValues(table, numbers, i);
    }
    // Append posts the row before it, so only the last one is still pending; with no draws there
    // is none.
    PostPendingRow(table);
    table.First();
    table.Last();
}
