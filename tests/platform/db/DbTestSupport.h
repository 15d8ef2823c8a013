// What the data-access tests share: an application folder of their own with the "lottery data" folder and a game
// folder, their aliases, and the two databases on them; helpers to run SQL and read a dataset whole.
#pragma once

#include "platform/db/DBTables.h"
#include "platform/rtl/AppPaths.h"
#include "platform/rtl/Files.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <sys/wait.h>
#include <unistd.h>

namespace dbtest {

using Rows = std::vector<std::vector<std::string>>;

// Runs Work in a forked child and kills the child where Work ends: no Close, no commit, no exit handlers. Succeeds
// only when the child died by that signal, so a Work that failed early does not pass for a killed one.
inline ::testing::AssertionResult KilledAfter(const std::function<void()>& work) {
    const pid_t child = ::fork();
    if (child < 0) return ::testing::AssertionFailure() << "fork failed";
    if (child == 0) {
        try {
            work();
            ::kill(::getpid(), SIGKILL);
        } catch (...) {
        }
        ::_exit(3);
    }
    int status = 0;
    if (::waitpid(child, &status, 0) != child) return ::testing::AssertionFailure() << "waitpid failed";
    if (!WIFSIGNALED(status)) return ::testing::AssertionFailure() << "the child ended without being killed";
    return ::testing::AssertionSuccess();
}

class DbTest : public ::testing::Test {
protected:
    void SetUp() override {
        previous_ = rtl::ApplicationDir();
        rtl::SetApplicationDir(dir.Path());
        rtl::CreateDir(dir / "lottery data");
        rtl::CreateDir(dir / "Game");
        db::Session().AddStandardAlias("a_ldData", dir / "lottery data", "PARADOX");
        db::Session().AddStandardAlias("a_txtData", dir / "Game", "PARADOX");
        ld = std::make_unique<db::TDatabase>();
        ld->DatabaseName = "ldData";
        ld->AliasName = "a_ldData";
        txt = std::make_unique<db::TDatabase>();
        txt->DatabaseName = "txtData";
        txt->AliasName = "a_txtData";
    }
    void TearDown() override {
        ld.reset();
        txt.reset();
        rtl::SetApplicationDir(previous_);
    }

    // Runs statements one after the other on a database.
    void Exec(const std::string& database, std::initializer_list<std::string> statements) {
        db::TQuery q;
        q.DatabaseName = database;
        for (const std::string& s : statements) {
            q.SQL().Clear();
            q.SQL().Add(s);
            q.ExecSQL();
        }
    }

    // Every row of an open dataset as texts, from the first; the cursor ends past the last row.
    static Rows ReadAll(db::TDataSet& ds) {
        Rows rows;
        for (ds.First(); !ds.Eof(); ds.Next()) {
            std::vector<std::string> row;
            for (int i = 0; i < ds.FieldCount(); ++i) row.push_back(ds.Fields(i)->AsString());
            rows.push_back(row);
        }
        return rows;
    }

    // Appends rows of texts, one field after the other, and posts them.
    static void AppendRows(db::TDataSet& ds, const Rows& rows) {
        for (const auto& row : rows) {
            ds.Append();
            for (size_t i = 0; i < row.size(); ++i) ds.Fields(static_cast<int>(i))->SetAsString(row[i]);
            ds.Post();
        }
    }

    testing_support::TempDir dir;
    std::unique_ptr<db::TDatabase> ld, txt;

private:
    std::string previous_;
};

} // namespace dbtest
