// What the ticket tests share: a game folder with the ticket database on it, ticket lines as bytes, and a table read
// back whole.
#pragma once

#include "platform/db/DBTables.h"
#include "platform/rtl/AppPaths.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Progress.h"
#include "platform/rtl/UserMessage.h"
#include "tests/support/TestSupport.h"
#include "tickets/TicketFiles.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace ticketstest {

using Rows = std::vector<std::vector<std::string>>;

// Lines of numbers in the ticket layout.
inline std::string Lines(std::initializer_list<std::vector<int>> lines) {
    std::string bytes;
    for (const auto& line : lines) AppendTicketLine(bytes, line);
    return bytes;
}

// The message of the user error that Run raises; fails the test when it raises none.
template <class F> rtl::UserMessage RefusalOf(F&& run) {
    try {
        run();
    } catch (const rtl::EUserMessage& e) {
        return e.Msg;
    }
    ADD_FAILURE() << "no refusal";
    return {};
}

// A progress sink that remembers what it was told.
struct RecordingProgress : rtl::ProgressSink {
    void ProgressChanged(int64_t position, int64_t max) override {
        Last = position;
        Max = max;
        ++Calls;
    }
    void StatusChanged(std::string_view text) override { Status = text; }
    int64_t Last = -1, Max = -1;
    int Calls = 0;
    std::string Status;
};

// A game folder "Game/" in an application folder of its own, the ticket database "txtData" on it and a live query.
class GameFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        previous_ = rtl::ApplicationDir();
        rtl::SetApplicationDir(dir.Path());
        rtl::CreateDir(dir / "Game");
        db::Session().AddStandardAlias("a_txtData", dir / "Game", "PARADOX");
        database = std::make_unique<db::TDatabase>();
        database->DatabaseName = "txtData";
        database->AliasName = "a_txtData";
        query.DatabaseName = "txtData";
        query.RequestLive = true;
    }
    void TearDown() override {
        query.Close();
        database.reset();
        rtl::SetApplicationDir(previous_);
    }

    std::string Game(const std::string& name) const { return dir / ("Game/" + name); }

    // Every row of the table, its fields as texts; the query is left open on it.
    Rows ReadTable(const std::string& table) {
        query.Close();
        query.SQL().SetText("select * from " + table);
        query.Open();
        Rows rows;
        for (query.First(); !query.Eof(); query.Next()) {
            std::vector<std::string> row;
            for (int i = 0; i < query.FieldCount(); ++i) row.push_back(query.Fields(i)->AsString());
            rows.push_back(row);
        }
        return rows;
    }

    // The names of the files in the game folder, sorted.
    std::vector<std::string> GameFiles() const { return rtl::ListFiles(dir / "Game", "*"); }

    testing_support::TempDir dir;
    std::unique_ptr<db::TDatabase> database;
    db::TQuery query;

private:
    std::string previous_;
};

} // namespace ticketstest
