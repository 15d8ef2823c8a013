// Tests of the Filters page's commands (FilterPageCommands.h) on a game folder of their own.
#include "filters/FilterPageCommands.h"

#include "filters/FilterFiles.h"
#include "platform/rtl/Files.h"
#include "tests/filters/FiltersTestSupport.h"
#include "tickets/PrintLayout.h"

#include <functional>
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

} // namespace
