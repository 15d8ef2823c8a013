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

#include <cerrno>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <sys/stat.h>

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
    // file and table as they were, also for the page opened again later, with nothing left beside them: where the
    // file system gives the old file a second name, and where it gives none (a copy of it is kept then).
    void ExpectAFailedTableToChangeNothing(const std::string& file, db::TQuery& query, const std::string& table,
                                           const std::function<void()>& command) {
        command();
        const int64_t fileBytes = rtl::FileSize(file);
        const int64_t tableBytes = rtl::FileSize(LotteryDir + table + ".db");
        ASSERT_GT(fileBytes, 0);
        ASSERT_GT(tableBytes, fileBytes + 64) << "no size between the file and the table";
        for (const bool links : {true, false}) {
            SCOPED_TRACE(links ? "second names" : "no second names");
            const std::string old = GiveThePageSixtyTickets(file, query, table);
            {
                std::optional<testing_support::NoHardLinks> noLinks;
                if (!links) noLinks.emplace();
                testing_support::FileSizeLimit full((fileBytes + tableBytes) / 2);
                EXPECT_THROW(command(), rtl::Exception);
            }
            ExpectThePageAsItWas(file, query, table, old);
        }
    }

    // Where the file system gives the page's file no second name and has no room for a copy of its 60 tickets,
    // Command is refused before anything is replaced, saying why, and the page's file and table stay as they were.
    void ExpectARefusalWhereTheFileCannotBeKept(const std::string& file, db::TQuery& query, const std::string& table,
                                                const std::function<void()>& command) {
        const std::string old = GiveThePageSixtyTickets(file, query, table);
        {
            testing_support::NoHardLinks noLinks;
            testing_support::FileSizeLimit full(static_cast<int64_t>(old.size()) / 2);
            try {
                command();
                ADD_FAILURE() << "not refused";
            } catch (const rtl::Exception& e) {
                EXPECT_NE(e.Message.find("Nothing was changed: \"" + file + "\""), std::string::npos) << e.Message;
                EXPECT_NE(e.Message.find(rtl::SysErrorMessage(EFBIG)), std::string::npos) << e.Message;
            }
        }
        ExpectThePageAsItWas(file, query, table, old);
    }

private:
    // The page's file and table hold 60 tickets (the file readable by its owner only): the file's bytes.
    std::string GiveThePageSixtyTickets(const std::string& file, db::TQuery& query, const std::string& table) {
        std::string old;
        for (int i = 0; i < 60; ++i) AppendTicketLine(old, std::vector<int>{1, 2, 3, 4, 5, 7 + i % 40});
        query.Close();
        testing_support::WriteFile(file, old);
        ::chmod(file.c_str(), 0600);
        ImportTicketFile(nullptr, file, query, table, PickCount);
        return old;
    }

    void ExpectThePageAsItWas(const std::string& file, db::TQuery& query, const std::string& table,
                              const std::string& old) {
        EXPECT_EQ(testing_support::ReadFile(file), old);
        struct stat st {};
        EXPECT_EQ(::stat(file.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, 0600u);
        EXPECT_TRUE(query.Active());
        EXPECT_EQ(query.Active() ? query.RecordCount() : -1, 60);
        query.Close();
        OpenTicketTable(query, table, file, PickCount);
        EXPECT_EQ(query.RecordCount(), 60);
        for (const std::string& name : rtl::ListFiles(LotteryDir, "*"))
            EXPECT_TRUE(name[0] != '.' && name.find("_new_") == std::string::npos) << name;
    }

    uint64_t seed_;
};
