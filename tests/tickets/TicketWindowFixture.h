// The program headless with its ticket window: the application object, the main window shown (its start-up done on
// the demonstration game), the selection dialog, the data module and the ticket window's hooks, and the random
// generator seeded so that every run draws the same numbers.
#pragma once

#include "platform/rtl/Files.h"
#include "platform/rtl/Random.h"
#include "tests/platform/rtl/FileSizeLimit.h"
#include "tests/shell/ShellFixture.h"
#include "tickets/TicketFiles.h"
#include "tickets/U_Ticket.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class TicketWindowFixture : public ShellTest {
protected:
    explicit TicketWindowFixture(uint64_t seed) : seed_(seed) {}
    void SetUp() override {
        ShellTest::SetUp();
        StartProgramShown();
        RegisterTicketWindow();
        rtl::SeedProgramRandom(seed_);
    }
    void TearDown() override {
        app.backend().SetIdleHandler(nullptr);
        ShellTest::TearDown();
    }

    // Runs a command of the main window and lets the queue empty; the ticket window as it stands then.
    TfrmTicket* Run(void (TfrmMain::*command)(vcl::TObject*)) {
        (main.get()->*command)(nullptr);
        app.pump();
        return frmTicket;
    }

    // Command writes a page's ticket file File anew and builds its table Table through Query. Run once as it is, it
    // shows how large the file and the table it makes are; then the page gets 60 tickets of its own, and Command,
    // with room for a file of that size but not for the table (a disk filling up), must fail and leave the page's
    // file and table as they were, also for the page opened again later, with nothing left beside them.
    void ExpectAFailedTableToChangeNothing(const std::string& file, db::TQuery& query, const std::string& table,
                                           const std::function<void()>& command) {
        command();
        const int64_t fileBytes = rtl::FileSize(file);
        const int64_t tableBytes = rtl::FileSize(LotteryDir + table + ".db");
        ASSERT_GT(fileBytes, 0);
        ASSERT_GT(tableBytes, fileBytes + 64) << "no size between the file and the table";
        std::string old;
        for (int i = 0; i < 60; ++i) AppendTicketLine(old, std::vector<int>{1, 2, 3, 4, 5, 7 + i % 40});
        query.Close();
        testing_support::WriteFile(file, old);
        ImportTicketFile(nullptr, file, query, table, PickCount);
        {
            testing_support::FileSizeLimit full((fileBytes + tableBytes) / 2);
            EXPECT_THROW(command(), rtl::Exception);
        }
        EXPECT_EQ(testing_support::ReadFile(file), old);
        EXPECT_TRUE(query.Active());
        EXPECT_EQ(query.Active() ? query.RecordCount() : -1, 60);
        query.Close();
        OpenTicketTable(query, table, file, PickCount);
        EXPECT_EQ(query.RecordCount(), 60);
        for (const std::string& name : rtl::ListFiles(LotteryDir, "*"))
            EXPECT_TRUE(name[0] != '.' && name.find("_new_") == std::string::npos) << name;
    }

private:
    uint64_t seed_;
};
