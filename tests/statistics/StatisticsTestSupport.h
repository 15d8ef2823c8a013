// What the statistics tests share: an application folder of their own with "lottery data" and a game folder, a
// draw table of a 6/49 game with one bonus number filled from rows of texts, the range query over it and the live
// statistics query the builders fill.
#pragma once

#include "platform/db/DBTables.h"
#include "platform/rtl/AppPaths.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/SysUtils.h"
#include "statistics/StatisticsBuilders.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace stattest {

using Rows = std::vector<std::vector<std::string>>;

class StatisticsTest : public ::testing::Test {
protected:
    void SetUp() override {
        previous_ = rtl::ApplicationDir();
        rtl::SetApplicationDir(dir.Path());
        rtl::CreateDir(dir / "lottery data");
        rtl::CreateDir(dir / "Lotto649");
        db::Session().AddStandardAlias("a_ldData", dir / "lottery data", "PARADOX");
        ld = std::make_unique<db::TDatabase>();
        ld->DatabaseName = "ldData";
        ld->AliasName = "a_ldData";
        draws = std::make_unique<db::TQuery>();
        draws->DatabaseName = "ldData";
        table = std::make_unique<db::TQuery>();
        table->DatabaseName = "ldData";
        table->RequestLive = true;
        table->DerivedData = true;
    }
    void TearDown() override {
        draws.reset();
        table.reset();
        ld.reset();
        rtl::SetApplicationDir(previous_);
    }

    // The draw table "Lotto649" (Dates, PK1..PK<fields>: by default six drawn numbers and one bonus number) holding
    // Rows, each a date and number texts.
    void MakeDraws(const Rows& rows, int fields = 7) {
        db::TQuery q;
        q.DatabaseName = "ldData";
        std::string create = "create table Lotto649(Dates date";
        for (int k = 1; k <= fields; ++k) create += ", PK" + rtl::IntToStr(k) + " char(2)";
        q.SQL().Add(create + ")");
        q.ExecSQL();
        q.SQL().SetText("select * from Lotto649");
        q.RequestLive = true;
        q.DerivedData = true; // a fixture: no need to sync every draw
        q.Open();
        for (const auto& row : rows) {
            q.Append();
            for (size_t i = 0; i < row.size(); ++i) q.Fields(static_cast<int>(i))->SetAsString(row[i]);
            q.Post();
        }
    }

    // The range query from one date to another, open.
    void OpenRange(const std::string& from, const std::string& to) {
        draws->Close();
        draws->SQL().SetText("select * from Lotto649 where Dates >= '" + from + "' and Dates <= '" + to + "'");
        draws->Open();
        rangeFrom = from;
        rangeTo = to;
    }

    // The 6/49 game with one bonus number, positions 1 to 6 ticked.
    TStatisticsSource Source() {
        TStatisticsSource s;
        s.Draws = draws.get();
        s.Table = table.get();
        s.TableFolder = dir / "lottery data/";
        s.GameFolder = dir / "Lotto649/";
        s.DrawTable = "Lotto649";
        s.RangeFrom = rangeFrom;
        s.RangeTo = rangeTo;
        s.MaxNumber = 49;
        s.PickCount = 6;
        s.Positions = {1, 2, 3, 4, 5, 6};
        return s;
    }

    // Every row of the built table as texts, from the first; the cursor is put back on the row it stood on.
    Rows Built() {
        Rows rows;
        const int at = table->RecNo();
        for (table->First(); !table->Eof(); table->Next()) {
            std::vector<std::string> row;
            for (int i = 0; i < table->FieldCount(); ++i) row.push_back(table->Fields(i)->AsString());
            rows.push_back(row);
        }
        table->SetRecNo(at);
        return rows;
    }

    // The built table's fields as "name size" texts ("Dates 0", "Draws 23").
    std::vector<std::string> Layout() {
        std::vector<std::string> fields;
        for (int i = 0; i < table->FieldCount(); ++i)
            fields.push_back(table->Fields(i)->FieldName() + " " + rtl::IntToStr(table->Fields(i)->Size()));
        return fields;
    }

    testing_support::TempDir dir;
    std::unique_ptr<db::TDatabase> ld;
    std::unique_ptr<db::TQuery> draws;
    std::unique_ptr<db::TQuery> table;
    std::string rangeFrom, rangeTo;

private:
    std::string previous_;
};

} // namespace stattest
