// Tests of the Filters page's commands (FilterPageCommands.h) on a game folder of their own.
#include "filters/FilterPageCommands.h"

#include "filters/FilterFiles.h"
#include "platform/rtl/Files.h"
#include "tests/filters/FiltersTestSupport.h"
#include "tickets/PrintLayout.h"
#include "tickets/WinningsCheck.h"

#include <cerrno>
#include <filesystem>
#include <functional>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

using filterstest::Lines;
using rtl::MessageAnswer;
using testing_support::ReadFile;
using testing_support::WriteFile;

namespace {

class FilterPage : public filterstest::FilterGameTest {
protected:
    void SetUp() override {
        FilterGameTest::SetUp();
        MakePlainGame();
        LoadTickets(kFilterTickets);
        WriteFile(GameFile(CustomTicketsFile), kCustomTickets);
        ImportTicketFile(nullptr, GameFile(CustomTicketsFile), *data->ctTable, CustomTicketsTable, PickCount);
    }
    // The Filters page's file and table as they stand.
    void ExpectFilterTickets(const std::string& bytes, int rows) {
        EXPECT_EQ(ReadFile(GameFile(FiltersTicketsFile)), bytes);
        ASSERT_TRUE(data->filterTable->Active());
        EXPECT_EQ(data->filterTable->RecordCount(), rows);
    }
    const std::string kFilterTickets = Lines({{1, 2, 3, 4, 5, 6}, {2, 3, 4, 5, 6, 7}});
    const std::string kCustomTickets =
        Lines({{10, 11, 12, 13, 14, 15}, {20, 21, 22, 23, 24, 25}, {1, 9, 17, 25, 33, 41}});
};

TEST_F(FilterPage, FiltersMovesAPagesTicketsAskingWhileTheTableIsOpen) {
    messages.Answer(MessageAnswer::No);
    EXPECT_FALSE(MoveTicketsToFilters(LotteryDir, CustomTicketsFile, *data->ctTable, *data->filterTable, PickCount));
    ASSERT_EQ(messages.Shown.size(), 1u);
    EXPECT_EQ(messages.Shown[0], (rtl::UserMessage{"Replace?", "Replace original tickets? ", rtl::MessageButtons::YesNo,
                                                   rtl::MessageIcon::Warning}));
    ExpectFilterTickets(kFilterTickets, 2);
    EXPECT_TRUE(data->ctTable->Active());

    messages.Answer(MessageAnswer::Yes);
    EXPECT_TRUE(MoveTicketsToFilters(LotteryDir, CustomTicketsFile, *data->ctTable, *data->filterTable, PickCount));
    ExpectFilterTickets(kCustomTickets, 3);
    EXPECT_TRUE(data->ctTable->Active());
    EXPECT_EQ(data->ctTable->RecordCount(), 3);

    // With the Filters page's table closed nothing is asked.
    messages.Shown.clear();
    data->filterTable->Close();
    WriteFile(GameFile(RandomTicketsFile), Lines({{8, 9, 10, 11, 12, 13}}));
    EXPECT_TRUE(MoveTicketsToFilters(LotteryDir, RandomTicketsFile, *data->stTable, *data->filterTable, PickCount));
    EXPECT_TRUE(messages.Shown.empty());
    ExpectFilterTickets(Lines({{8, 9, 10, 11, 12, 13}}), 1);
    EXPECT_FALSE(data->stTable->Active()); // it was closed and stays so
}

TEST_F(FilterPage, ATicketFileThatIsNoTicketFileNeverReplacesThePagesTickets) {
    const std::string bad = Lines({{1, 2, 3, 4, 5, 6}}) + "01 02 03\r\n";
    WriteFile(install / "bad.Tck", bad);
    try {
        LoadTicketsToFilters(LotteryDir, install / "bad.Tck", *data->filterTable, PickCount);
        ADD_FAILURE() << "loaded";
    } catch (const rtl::EUserMessage& e) {
        EXPECT_EQ(e.Msg.Title, "Error!");
        EXPECT_NE(e.Msg.Text.find("Line 2 of"), std::string::npos) << e.Msg.Text;
        EXPECT_NE(e.Msg.Text.find("bad.Tck"), std::string::npos) << e.Msg.Text;
    }
    ExpectFilterTickets(kFilterTickets, 2);

    // A page's own file gone bad is refused the same way by "Filters".
    WriteFile(GameFile(WheelsTicketsFile), "these are no tickets\r\n");
    messages.Answer(MessageAnswer::Yes);
    EXPECT_THROW(MoveTicketsToFilters(LotteryDir, WheelsTicketsFile, *data->ftTable, *data->filterTable, PickCount),
                 rtl::EUserMessage);
    ExpectFilterTickets(kFilterTickets, 2);

    // A named pipe or a folder chosen in the dialog is refused at once, a missing file too.
    ASSERT_EQ(::mkfifo((install / "pipe.Tck").c_str(), 0644), 0);
    ASSERT_TRUE(rtl::CreateDir(install / "folder.Tck"));
    testing_support::HangGuard guard;
    for (const char* name : {"pipe.Tck", "folder.Tck", "missing.Tck"}) {
        EXPECT_THROW(LoadTicketsToFilters(LotteryDir, install / name, *data->filterTable, PickCount), rtl::EFOpenError)
            << name;
        ExpectFilterTickets(kFilterTickets, 2);
    }
}

TEST_F(FilterPage, LoadReplacesThePagesTicketsWithACheckedFile) {
    const std::string saved = Lines({{3, 4, 5, 6, 7, 8}, {9, 10, 11, 12, 13, 14}, {15, 16, 17, 18, 19, 20}});
    WriteFile(install / "saved.Tck", saved);
    LoadTicketsToFilters(LotteryDir, install / "saved.Tck", *data->filterTable, PickCount);
    ExpectFilterTickets(saved, 3);
    // The undo copy of a filtering run is not touched.
    EXPECT_FALSE(rtl::FileExists(GameFile("Can_Filters_Tickets.Txt")));

    // Save As of the page writes its tickets to a ".Tck" file.
    EXPECT_TRUE(SaveFilterTicketsAs(LotteryDir, install / "again.TCK", *data->filterTable));
    EXPECT_EQ(ReadFile(install / "again.Tck"), saved);
    EXPECT_TRUE(data->filterTable->Active());
}

// Each save of the ticket window that replaces its file keeps the file's permissions (a private file stays private),
// and a link stays a link: the file it leads to gets the new contents.
TEST_F(FilterPage, ASaveKeepsItsTargetsModeAndLink) {
    WriteFile(GameFile("tmp_print.txt"), kFilterTickets);
    const struct {
        const char* name;
        std::string target;
        std::function<void()> save;
    } saves[] = {
        {"Save As", install / "mine.Tck",
         [&] {
             messages.Answer(MessageAnswer::Yes);
             ASSERT_TRUE(SaveFilterTicketsAs(LotteryDir, install / "mine.Tck", *data->filterTable));
         }},
        {"Save Condition", install / "mine.Flt", [&] { SaveFilterPanel(FilterPanelState{}, install / "mine.Flt"); }},
        {"print file", GameFile("print.txt"), [&] { BuildPrintFile(LotteryDir, {}, rtl::EncodeDate(2024, 3, 7)); }},
    };
    testing_support::TempDir elsewhere;
    for (const auto& s : saves) {
        for (const bool linked : {false, true}) {
            SCOPED_TRACE(std::string(s.name) + (linked ? " through a link" : ""));
            std::filesystem::remove(s.target);
            const std::string file = linked ? elsewhere / "file" : s.target;
            WriteFile(file, "old");
            ASSERT_EQ(::chmod(file.c_str(), 0600), 0);
            if (linked) {
                ASSERT_EQ(::symlink(file.c_str(), s.target.c_str()), 0);
            }
            s.save();
            EXPECT_NE(ReadFile(file), "old");
            struct stat st {};
            ASSERT_EQ(::lstat(file.c_str(), &st), 0);
            EXPECT_EQ(st.st_mode & 07777, 0600u);
            ASSERT_EQ(::lstat(s.target.c_str(), &st), 0);
            EXPECT_EQ(S_ISLNK(st.st_mode), linked);
        }
    }
}

// Where the file system gives the page's file no second name, a load keeps a copy of it, with its mode, and puts it
// back when the table fails; where not even that copy fits, the load is refused before anything is replaced, saying
// why. Either way the page's file and table hold the tickets they held, also when the page opens them again, and
// nothing is left beside them.
TEST_F(FilterPage, ALoadWhereThePagesFileGetsNoSecondNameKeepsACopyOrIsRefused) {
    std::string big;
    for (int i = 0; i < 2000; ++i)
        AppendTicketLine(big, std::vector<int>{1 + i % 40, 2 + i % 41, 3 + i % 42, 4 + i % 43, 5 + i % 44, 6 + i % 44});
    WriteFile(install / "big.Tck", big);
    ImportTicketFile(nullptr, install / "big.Tck", *data->stTable, RandomTicketsTable, PickCount);
    const int64_t tableBytes = rtl::FileSize(GameFile(std::string(RandomTicketsTable) + ".db"));
    ASSERT_GT(tableBytes, static_cast<int64_t>(big.size()) + 64) << "no size between the file and the table";
    data->stTable->Close();
    const std::string file = GameFile(FiltersTicketsFile);
    ASSERT_EQ(::chmod(file.c_str(), 0640), 0);
    struct Case {
        const char* name;
        int64_t room; // the largest file that fits
        bool refused;
    } const cases[] = {
        {"room for the copy and the file, not the table", (static_cast<int64_t>(big.size()) + tableBytes) / 2, false},
        {"no room for the copy", static_cast<int64_t>(kFilterTickets.size()) / 2, true},
    };
    testing_support::NoHardLinks noLinks;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            testing_support::FileSizeLimit full(c.room);
            LoadTicketsToFilters(LotteryDir, install / "big.Tck", *data->filterTable, PickCount);
            ADD_FAILURE() << "loaded";
        } catch (const rtl::Exception& e) {
            EXPECT_EQ(e.Message.find("Nothing was changed: \"" + file + "\""), c.refused ? 0 : std::string::npos)
                << e.Message;
        }
        ExpectFilterTickets(kFilterTickets, 2);
        struct stat st {};
        ASSERT_EQ(::stat(file.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, 0640u);
        data->filterTable->Close();
        OpenTicketTable(*data->filterTable, FiltersTicketsTable, file, PickCount);
        EXPECT_EQ(data->filterTable->RecordCount(), 2);
        for (const std::string& name : rtl::ListFiles(LotteryDir, "*"))
            EXPECT_TRUE(name[0] != '.' && name.find("_new_") == std::string::npos) << name;
    }
}

// A load the disk has room for as a copy but not as a table fails, and changes nothing: the page's file and table
// hold the tickets they held, also when the page opens them again later, and nothing is left beside them. Run on a
// small file system of its own, mounted on the game folder (skipped where that is not allowed).
TEST_F(FilterPage, ALoadWithRoomForTheCopyButNotTheTableChangesNothing) {
    std::string big;
    for (int i = 0; i < 20000; ++i)
        AppendTicketLine(big, std::vector<int>{1 + i % 40, 2 + i % 41, 3 + i % 42, 4 + i % 43, 5 + i % 44, 6 + i % 44});
    std::string old;
    for (int i = 0; i < 60; ++i) AppendTicketLine(old, std::vector<int>{1, 2, 3, 4, 5, 7 + i % 40});
    WriteFile(install / "big.Tck", big);
    // The room a table of those tickets takes.
    ImportTicketFile(nullptr, install / "big.Tck", *data->stTable, RandomTicketsTable, PickCount);
    const int64_t tableBytes = rtl::FileSize(GameFile(std::string(RandomTicketsTable) + ".db"));
    ASSERT_GT(tableBytes, static_cast<int64_t>(big.size()));
    data->stTable->Close();

    struct Load {
        const char* name;
        const char* file;  // the page's file
        const char* table; // and its table
        db::TQuery* query;
        std::function<void()> load;
    };
    const Load loads[] = {
        {"Load of the Filters page", FiltersTicketsFile, FiltersTicketsTable, data->filterTable,
         [&] { LoadTicketsToFilters(LotteryDir, install / "big.Tck", *data->filterTable, PickCount); }},
        {"Filters of the Generate page", FiltersTicketsFile, FiltersTicketsTable, data->filterTable,
         [&] {
             messages.Answer(MessageAnswer::Yes);
             MoveTicketsToFilters(LotteryDir, CustomTicketsFile, *data->ctTable, *data->filterTable, PickCount);
         }},
        {"Load Tickets of the Check Winning page", CheckWinningsFile, CheckWinningsTable, data->checkwinTable,
         [&] { LoadWinningsTickets(install / "big.Tck", LotteryDir, *data->checkwinTable, nullptr, PickCount); }},
    };
    const std::optional<std::string> report = testing_support::OnSmallFileSystem(LotteryDir, 4 << 20, [&] {
        for (db::TQuery* page : {data->ctTable, data->filterTable, data->stTable, data->checkwinTable}) page->Close();
        // The Generate page's tickets, moved by "Filters".
        WriteFile(GameFile(CustomTicketsFile), big);
        std::string out;
        for (const Load& l : loads) {
            // The page as it was: its file and table of 60 tickets, on the small disk.
            WriteFile(GameFile(l.file), old);
            ImportTicketFile(nullptr, GameFile(l.file), *l.query, l.table, PickCount);
            testing_support::LeaveFree(LotteryDir, static_cast<int64_t>(big.size()) + tableBytes / 2);
            out += std::string(l.name) + ": ";
            try {
                l.load();
                out += "loaded";
            } catch (const std::exception& e) {
                out += e.what();
            }
            std::filesystem::remove(GameFile("filler"));
            out += std::string("; file ") + (ReadFile(GameFile(l.file)) == old ? "kept" : "replaced");
            out += "; table " + std::to_string(l.query->Active() ? l.query->RecordCount() : -1);
            // The page opened again later.
            OpenTicketTable(*l.query, l.table, GameFile(l.file), PickCount);
            out += "; opened again " + std::to_string(l.query->RecordCount()) + "; left:";
            for (const std::string& name : rtl::ListFiles(LotteryDir, "*"))
                if (name[0] == '.' || name.find("_new_") != std::string::npos) out += " " + name;
            out += "\n";
        }
        return out;
    });
    if (!report) GTEST_SKIP() << "no right to mount a small file system here";
    std::string expected;
    for (const Load& l : loads)
        expected += std::string(l.name) + ": ...; file kept; table 60; opened again 60; left:\n";
    std::string shown = *report;
    // The messages differ by where the disk filled up; each names the cause.
    for (const Load& l : loads) {
        const std::string start = std::string(l.name) + ": ";
        const size_t at = shown.find(start), end = shown.find("; file ", at);
        ASSERT_NE(at, std::string::npos) << shown;
        ASSERT_NE(end, std::string::npos) << shown;
        const std::string message = shown.substr(at + start.size(), end - at - start.size());
        EXPECT_NE(message.find("No space left on device"), std::string::npos) << l.name << ": " << message;
        shown.replace(at + start.size(), message.size(), "...");
    }
    EXPECT_EQ(shown, expected);
}

} // namespace
