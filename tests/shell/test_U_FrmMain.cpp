// Tests of the main window's logic (U_FrmMain.h): the current game, "mainset.ini", the commands.
#include "controls/LMDComboBox.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/SysUtils.h"
#include "platform/wm/Wm.h"
#include "platform/backend/null/testing/InputInjector.h"
#include "tests/shell/ShellFixture.h"

using rtl::EncodeDate;
using testing_support::ReadFile;
using testing_support::WriteFile;

namespace {

// Fixture for tests that need a started program with the draws database already connected. It
// loads no game itself, so each test decides when LoadLottery runs and with which "lottoset.ini".
class CurrentGame : public ShellTest {
protected:
    void SetUp() override {
        // The base set-up comes first, then StartProgram, which makes the data module; only after
        // that can the draws database be connected. StartProgram connects nothing itself, and
        // LoadLottery needs the connection.
        ShellTest::SetUp();
        StartProgram();
        data->ReconnectDrawsDatabase(true);
    }
    // Chooses From and To by their dates and applies the range.
    void ChooseRange(const std::string& from, const std::string& to) {
        // IndexOf gives -1 for a text the list lacks, which would leave the box without a choice.
        // The two assertions below catch that before the range is applied. They leave only this
        // helper, not the test that called it.
        main->qhfrComboBox->SetItemIndex(main->qhfrComboBox->Items()->IndexOf(from));
        main->qhtoComboBox->SetItemIndex(main->qhtoComboBox->Items()->IndexOf(to));
        ASSERT_GE(main->qhfrComboBox->ItemIndex(), 0) << from;
        ASSERT_GE(main->qhtoComboBox->ItemIndex(), 0) << to;
        // Called once both boxes are set, so the range is applied with both new ends together.
        main->qhfrComboBoxChange();
    }
};

// A TDateTime counts in days, so adding i gives the i-th following day, across month and year
// ends. A count of 0 gives an empty list.
std::vector<rtl::TDateTime> Days(rtl::TDateTime first, int count) {
    std::vector<rtl::TDateTime> days;
    for (int i = 0; i < count; ++i) days.push_back(first + i);
    return days;
}

TEST_F(CurrentGame, LoadLotteryOnTheDemonstrationGame) {
    // The settings come from "lottoset.ini", one per line in this order: group, region, table,
    // highest number, numbers drawn, bonus numbers, title. The game folder is the program's folder
    // plus the table's name.
    main->LoadLottery();
    EXPECT_EQ(LotteryGroup, "2");
    EXPECT_EQ(RegionName, "Demonstration");
    EXPECT_EQ(DrawTable, "DemoRandomDraws649");
    EXPECT_EQ(MaxNumber, 49);
    EXPECT_EQ(PickCount, 6);
    EXPECT_EQ(BonusCount, 1);
    EXPECT_EQ(GameTitle, "Demo Random Draws");
    EXPECT_EQ(LotteryDir, install / "DemoRandomDraws649/");
    EXPECT_EQ(main->Hint(), "Demonstration: Demo Random Draws");

    // Every draw date in table order in both boxes; the last 50 chosen.
    auto draws = Rows("DemoRandomDraws649");
    // Fatal, because the indexes used below depend on it: the last 50 of 1000 rows begin at 1000 -
    // 50 = 950 and end at 999.
    ASSERT_EQ(draws.size(), 1000u);
    EXPECT_EQ(main->DrawLabel->Caption(), "Total Drawings:1000");
    ASSERT_EQ(main->qhfrComboBox->Items()->Count(), 1000);
    EXPECT_EQ(main->qhtoComboBox->Items()->ToVector(), main->qhfrComboBox->Items()->ToVector());
    EXPECT_EQ(main->qhfrComboBox->Items()->Strings(0), "1/3/2015");
    EXPECT_EQ(main->qhfrComboBox->ItemIndex(), 950);
    EXPECT_EQ(main->qhtoComboBox->ItemIndex(), 999);
    EXPECT_EQ(RangeFrom, main->qhfrComboBox->Items()->Strings(950));
    EXPECT_EQ(RangeTo, main->qhfrComboBox->Items()->Strings(999));

    // The range query holds those 50 draws; the caption shows the newest one with its bonus number.
    EXPECT_EQ(data->nuEditQuery->RecordCount(), 50);
    EXPECT_EQ(main->ABLabel->Caption(), "Stat. Range: 50");
    std::string last = draws.back();
    // A row is its fields joined by bars with the date first, so what follows the first bar is the
    // numbers, the bonus number included. With the bars turned into blanks it is the caption's
    // middle part.
    std::string numbers = last.substr(last.find('|') + 1);
    EXPECT_EQ(main->Caption(), "Morvenna  Last Drawn:" + rtl::StringReplace(numbers, "|", " ", rtl::rfReplaceAll) +
                                   "  (" + RangeTo + ")");
    // Of these two queries LoadLottery leaves only the range query open; the other must be closed
    // again when it returns.
    EXPECT_FALSE(data->loeditQuery->Active());
    EXPECT_TRUE(data->nuEditQuery->Active());

    // The game folder and its six empty ticket files.
    for (const char* file : GameFolderFiles) EXPECT_EQ(rtl::FileSize(LotteryDir + file), 0) << file;
}

// The From index is the number of draws less 50, but not below 0: 50 draws give 0, 51 give 1, 120
// give 70. The counts around 50 check the edge, and 1 checks the smallest game that has a range.
TEST_F(CurrentGame, DefaultRangeIsTheLastFiftyDrawsOrAll) {
    struct Case {
        int draws;
        int fromIndex;
        const char* analyse;
    } cases[] = {{1, 0, "Analyse Range: 1"},
                 {49, 0, "Analyse Range: 49"},
                 {50, 0, "Analyse Range: 50"},
                 {51, 1, "Analyse Range: 50"},
                 {120, 70, "Analyse Range: 50"}};
    for (const auto& c : cases) {
        std::string table = "Range" + rtl::IntToStr(c.draws) + "649";
        // MakeGame makes the table and also names it as the current game, so the LoadLottery that
        // follows switches to it. Each round therefore starts from the state the previous game
        // left.
        MakeGame(table, Days(EncodeDate(2020, 1, 1), c.draws));
        main->LoadLottery();
        EXPECT_EQ(main->qhfrComboBox->ItemIndex(), c.fromIndex) << c.draws;
        EXPECT_EQ(main->qhtoComboBox->ItemIndex(), c.draws - 1) << c.draws;
        EXPECT_EQ(main->DrawLabel->Caption(), "Total Drawings:" + rtl::IntToStr(c.draws));
        // LoadLottery's own text, then the range change's.
        EXPECT_EQ(main->ABLabel->Caption(), "Stat. Range: " + rtl::IntToStr(c.draws - c.fromIndex)) << c.draws;
        // Both ends belong to the range. For 120 draws it runs from index 70 to 119, which is 119
        // - 70 + 1 = 50 records.
        EXPECT_EQ(data->nuEditQuery->RecordCount(), c.draws - c.fromIndex) << c.draws;
    }
}

TEST_F(CurrentGame, AGameWithoutDrawsHasAnEmptyRangeAndKeepsTheTexts) {
    // Loading a game with draws first leaves an open query with 50 records. If the empty game did
    // not reopen it, those records would still be there for the checks at the end.
    main->LoadLottery(); // the demonstration game: its last 50 draws are the range
    ASSERT_EQ(data->nuEditQuery->RecordCount(), 50);
    // The range change stops at once when the From box is empty, leaving LoadLottery's text.
    MakeGame("Empty649", {});
    // Marker dates that neither game contains, so a write to the two globals would show.
    RangeFrom = "1/1/2001";
    RangeTo = "2/2/2002";
    main->LoadLottery();
    EXPECT_EQ(main->qhfrComboBox->Items()->Count(), 0);
    EXPECT_EQ(main->qhfrComboBox->Text(), "");
    EXPECT_EQ(main->DrawLabel->Caption(), "Total Drawings:0");
    // The two texts tell which step wrote last: LoadLottery writes "Analyse Range", a completed
    // range change writes "Stat. Range".
    EXPECT_EQ(main->ABLabel->Caption(), "Analyse Range: 0");
    EXPECT_EQ(main->Caption(), "Morvenna");
    EXPECT_EQ(RangeFrom, "1/1/2001"); // kept
    EXPECT_EQ(RangeTo, "2/2/2002");
    EXPECT_EQ(DrawTable, "Empty649");
    // What the analyses read holds this game's draws, none, and not the draws of the game before.
    EXPECT_TRUE(data->nuEditQuery->Active());
    EXPECT_EQ(data->nuEditQuery->RecordCount(), 0);
    // The field count is the date plus the drawn and bonus numbers: 1 + 6 + 0 = 7 here, against 1
    // + 6 + 1 = 8 for the demonstration game. It shows which table the query reads even when there
    // are no records.
    EXPECT_EQ(data->nuEditQuery->FieldCount(), 7); // Empty649's record; the demonstration game's has 8 fields
}

// The range must be compared as dates, not as the texts the boxes show. From "9/30/2015" to
// "1/1/2017" holds all 11 draws, but as texts the first sorts after the second and the range would
// be empty.
TEST_F(CurrentGame, RangeQueryComparesDatesAcrossMonthsAndYears) {
    // Texts that sort differently from their dates: "12/31/2015" > "1/1/2016" > "10/2/2015" as text.
    std::vector<rtl::TDateTime> dates = {EncodeDate(2015, 9, 30),  EncodeDate(2015, 10, 1), EncodeDate(2015, 10, 2),
                                         EncodeDate(2015, 12, 31), EncodeDate(2016, 1, 1),  EncodeDate(2016, 1, 31),
                                         EncodeDate(2016, 2, 1),   EncodeDate(2016, 2, 29), EncodeDate(2016, 3, 1),
                                         EncodeDate(2016, 12, 31), EncodeDate(2017, 1, 1)};
    // The dates have gaps, so the expected counts are draws and not days. From 10/2/2015 to
    // 2/1/2016 there are five: 10/2, 12/31, 1/1, 1/31 and 2/1.
    MakeGame("Calendar649", dates);
    main->LoadLottery();
    struct Case {
        const char* from;
        const char* to;
        int count;
    } cases[] = {
        {"9/30/2015", "1/1/2017", 11}, {"12/31/2015", "1/1/2016", 2}, {"10/2/2015", "2/1/2016", 5},
        {"1/31/2016", "3/1/2016", 4},  {"2/29/2016", "2/29/2016", 1}, {"10/1/2015", "12/31/2016", 9},
        {"1/1/2017", "1/1/2017", 1},   {"3/1/2016", "1/31/2016", 0}, // From after To: empty
    };
    for (const auto& c : cases) {
        ChooseRange(c.from, c.to);
        // Both ends are stored as chosen, also when From is later than To. They are not swapped;
        // the range query simply finds nothing.
        EXPECT_EQ(RangeFrom, c.from);
        EXPECT_EQ(RangeTo, c.to);
        EXPECT_EQ(data->nuEditQuery->RecordCount(), c.count) << c.from << " - " << c.to;
        EXPECT_EQ(main->ABLabel->Caption(), "Stat. Range: " + rtl::IntToStr(c.count));
    }
    // An empty range: one blank per number field and empty parentheses.
    EXPECT_EQ(main->Caption(), "Morvenna  Last Drawn:" + std::string(6, ' ') + " ()");
    ChooseRange("9/30/2015", "10/2/2015");
    EXPECT_EQ(main->Caption(), "Morvenna  Last Drawn:01 02 03 04 05 06  (10/2/2015)");
}

// Goes the user's way, with real keys on the focused box, where the other tests call the change
// handler directly. It shows that the boxes are wired to the handler.
TEST_F(CurrentGame, ChoosingADateInTheFromOrToBoxAppliesTheRangeAndTheCaption) {
    main->Show(); // the first show loads the game: the last 50 of 1000 draws
    app.pump();
    // The start leaves this bar hidden. It is shown before the boxes get the focus, since a
    // control inside a hidden parent cannot take it.
    main->fwStatusBar->SetVisible(true); // as the statistics window shows it
    app.pump();
    const auto dates = main->qhfrComboBox->Items()->ToVector();
    auto draws = Rows("DemoRandomDraws649");
    // A row's index serves as the box index too. That holds here because each of this game's 1000
    // draws has a date; a draw without one would have no entry in the boxes.
    auto numbersOf = [&](int row) {
        std::string line = draws[static_cast<size_t>(row)];
        return rtl::StringReplace(line.substr(line.find('|') + 1), "|", " ", rtl::rfReplaceAll);
    };
    wm::testing::InputInjector input(app);
    struct Case {
        TLMDComboBox* box;
        uint8_t key;
        // The cases build on each other, starting from 950 to 999. Up moves To to 998, Down moves
        // From to 951, and Home moves From to 0, giving ranges of 49, 48 and 999 draws. Changing
        // their order changes the expected values.
        int from, to;
    } cases[] = {{main->qhtoComboBox, wm::VK_UP, 950, 998},
                 {main->qhfrComboBox, wm::VK_DOWN, 951, 998},
                 {main->qhfrComboBox, wm::VK_HOME, 0, 998}};
    for (const Case& c : cases) {
        c.box->SetFocus();
        input.tap(c.key); // a closed list chooses at once
        EXPECT_EQ(main->qhfrComboBox->ItemIndex(), c.from);
        EXPECT_EQ(main->qhtoComboBox->ItemIndex(), c.to);
        EXPECT_EQ(RangeFrom, dates[static_cast<size_t>(c.from)]);
        EXPECT_EQ(RangeTo, dates[static_cast<size_t>(c.to)]);
        EXPECT_EQ(main->ABLabel->Caption(), "Stat. Range: " + rtl::IntToStr(c.to - c.from + 1));
        EXPECT_EQ(main->Caption(), "Morvenna  Last Drawn:" + numbersOf(c.to) + "  (" + RangeTo + ")");
    }
}

// The main window reaches the other windows through these function members. A range change calls
// the graph's one regardless of the two flags, but the ticket and statistics ones only while
// TicketsOpen and StatisticsOpen are set.
TEST_F(CurrentGame, RangeChangeRefreshesOnlyTheOpenWindows) {
    main->LoadLottery();
    int graphCloses = 0, ticketRuns = 0;
    std::vector<std::string> rebuilt;
    main->CloseGraphWindow = [&] { ++graphCloses; };
    main->RefreshTicketRange = [&] {
        // Counted before the throw, so the test can tell a call that failed from no call at all.
        ++ticketRuns;
        throw rtl::Exception("the ticket page failed");
    };
    main->RebuildStatisticsPage = [&](const std::string& from, const std::string& to) {
        rebuilt.push_back(from + "-" + to);
    };
    main->qhfrComboBoxChange();
    EXPECT_EQ(graphCloses, 1);
    EXPECT_EQ(ticketRuns, 0);
    EXPECT_TRUE(rebuilt.empty());

    TicketsOpen = StatisticsOpen = true;
    EXPECT_NO_THROW(main->qhfrComboBoxChange()); // the ticket page's error is swallowed
    EXPECT_EQ(ticketRuns, 1);
    // The statistics page is rebuilt although the ticket page threw, exactly once, and gets the
    // texts of both boxes.
    EXPECT_EQ(rebuilt, std::vector<std::string>{main->qhfrComboBox->Text() + "-" + main->qhtoComboBox->Text()});
    EXPECT_NE(main->Caption(), "Morvenna");
}

// LoadLottery has to read and check all settings before it changes the first global or box.
// Otherwise a bad file would leave a mixture of two games.
TEST_F(CurrentGame, MissingOrShortLottoSetChangesNothing) {
    main->LoadLottery();
    auto before = main->qhfrComboBox->Items()->ToVector();
    struct Case {
        // The contents are no file, an empty one, one that ends after four of the seven lines, and
        // one that has all seven but a table name with a blank in it.
        const char* content; // nullptr: no file
    } cases[] = {
        {nullptr}, {""}, {"1\r\nTexas\r\nLottoTexas654\r\n54\r\n"}, {"1\r\nX\r\nBad Name\r\n49\r\n6\r\n0\r\nT"}};
    for (const auto& c : cases) {
        if (c.content)
            WriteFile(install / "lottoset.ini", c.content);
        else
            rtl::DeleteFile(install / "lottoset.ini");
        // The demonstration game stays current through all cases, so every round checks against
        // the same earlier state.
        EXPECT_THROW(main->LoadLottery(), rtl::Exception);
        EXPECT_EQ(DrawTable, "DemoRandomDraws649");
        EXPECT_EQ(MaxNumber, 49);
        EXPECT_EQ(main->qhfrComboBox->Items()->ToVector(), before);
    }
}

TEST_F(CurrentGame, UpdateRangeDatesWritesMonthDayYearWithoutLeadingZeros) {
    // The lists are filled by hand, with no game loaded, because UpdateRangeDates works from the
    // chosen texts alone. "01/05/2004" must come out as "1/5/2004", so a text is read as a date
    // and written again, not copied.
    main->qhfrComboBox->Items()->SetText("1/5/2004\n01/05/2004\n12/31/1999");
    main->qhtoComboBox->Items()->SetText("12/31/1999\n01/05/2004");
    struct Case {
        int from, to;
        const char* rangeFrom;
        const char* rangeTo;
    } cases[] = {{0, 0, "1/5/2004", "12/31/1999"}, {1, 1, "1/5/2004", "1/5/2004"}, {2, 0, "12/31/1999", "12/31/1999"}};
    // The two lists differ, so equal indexes can mean different dates: index 0 is 1/5/2004 in From
    // but 12/31/1999 in To. A From later than To is accepted.
    for (const auto& c : cases) {
        main->qhfrComboBox->SetItemIndex(c.from);
        main->qhtoComboBox->SetItemIndex(c.to);
        main->UpdateRangeDates();
        EXPECT_EQ(RangeFrom, c.rangeFrom);
        EXPECT_EQ(RangeTo, c.rangeTo);
    }
    // Either box empty: both stay.
    main->qhtoComboBox->SetItemIndex(-1);
    // From now holds 1/5/2004 while RangeFrom is still 12/31/1999 from the last case. If one
    // filled box were enough, RangeFrom would change here.
    main->qhfrComboBox->SetItemIndex(0);
    main->UpdateRangeDates();
    EXPECT_EQ(RangeFrom, "12/31/1999");
}

TEST_F(CurrentGame, AGameFolderIsCreatedWithItsTicketFilesAndOnlyMissingOnesComeBack) {
    ASSERT_TRUE(rtl::ForceDirectories(install / "DemoRandomDraws649"));
    // A ticket file with content stands for the user's own tickets. Opening the game may add the
    // files that are absent but must not empty this one.
    WriteFile(install / "DemoRandomDraws649/Custom_Tickets.Txt", "01 02 03 04 05 06   \r\n");
    main->LoadLottery();
    EXPECT_EQ(ReadFile(install / "DemoRandomDraws649/Custom_Tickets.Txt"), "01 02 03 04 05 06   \r\n");
    EXPECT_EQ(ReadFile(install / "DemoRandomDraws649/Wheels_Tickets.Txt"), ""); // lost from the folder: back, empty
    EXPECT_EQ(rtl::ListFiles(install / "DemoRandomDraws649/", "*").size(), 6u);

    // The other case: no folder exists beforehand, so the folder and all six files are made.
    MakeGame("Fresh649", {EncodeDate(2020, 1, 1)});
    main->LoadLottery();
    EXPECT_EQ(rtl::ListFiles(install / "Fresh649/", "*").size(), 6u);
}

// Based on ShellTest and not on CurrentGame, because the first show itself must connect the draws
// database before it loads the game.
TEST_F(ShellTest, StartUpLoadsTheGameAndWritesItsFiles) {
    // Longer than the new content, so text left behind by a partial overwrite would show.
    WriteFile(install / "update", "old content\r\nsecond line\r\n");
    // The folder exists but "mainset.ini" does not, so the file must be made because it is absent,
    // not only along with a new folder.
    ASSERT_TRUE(rtl::ForceDirectories(install / "DemoRandomDraws649"));
    StartProgram();
    EXPECT_EQ(AppDir, install.Path());
    main->FormShow();
    EXPECT_EQ(ReadFile(install / "update"), "10001\r\n");
    std::string fifty;
    for (int i = 0; i < 50; ++i) fifty += "0\r\n";
    EXPECT_EQ(ReadFile(install / "DemoRandomDraws649/mainset.ini"), fifty);
    EXPECT_EQ(data->nuEditQuery->RecordCount(), 50);
    EXPECT_TRUE(data->ldDatabase->Connected());

    // A later start leaves "mainset.ini" as the windows wrote it.
    WriteFile(install / "DemoRandomDraws649/mainset.ini", "3\r\n7\r\n");
    main->FormShow();
    EXPECT_EQ(ReadFile(install / "DemoRandomDraws649/mainset.ini"), "3\r\n7\r\n");
}

TEST_F(ShellTest, StartUpStopsAtABadGameAndWritesNothingAfter) {
    rtl::DeleteFile(install / "lottoset.ini");
    StartProgram();
    // The start's order is connect, load the game, write "update". The load's error leaves
    // FormShow, so the connection made before it stays and the file after it is never written.
    EXPECT_THROW(main->FormShow(), rtl::EFOpenError);
    EXPECT_TRUE(data->ldDatabase->Connected());
    EXPECT_FALSE(rtl::FileExists(install / "update"));
}

// ---- a game whose drawings do not fit, draws without dates, scratch files of killed runs ----------------------------

TEST_F(CurrentGame, AGameThatCannotBeLoadedChangesNothing) {
    // A loaded game is the state every failing case must preserve. The cases fail at different
    // depths: fields against the settings, numbers against the highest number, opening the table,
    // reading it, and making the game folder.
    main->LoadLottery();
    const auto dates = main->qhfrComboBox->Items()->ToVector();
    const std::string rangeFrom = RangeFrom, rangeTo = RangeTo;
    MakeGame("Broken649", Days(EncodeDate(2020, 1, 1), 300));
    const std::string broken = install / "lottery data/Broken649.db";
    WriteFile(broken, ReadFile(broken).substr(0, 5000)); // cut short
    MakeGame("Blocked649", Days(EncodeDate(2020, 1, 1), 3));
    // A plain file already has the folder's name, so the folder cannot be made. The table itself
    // is good, which makes this the latest failure of the five.
    WriteFile(install / "Blocked649", "a file where the game folder goes");
    struct Case {
        const char* name;
        std::string settings;
        const char* inMessage;
    } cases[] = {
        // 15 numbers, 3 drawn and no bonus over the demonstration game's 6 drawn and 1 bonus fields.
        {"sizes", "2\r\nDemonstration\r\nDemoRandomDraws649\r\n15\r\n3\r\n0\r\nDemo\r\n", "does not fit the game"},
        // The right fields, but drawings with numbers above the highest number of 30.
        {"highest number", "2\r\nDemonstration\r\nDemoRandomDraws649\r\n30\r\n6\r\n1\r\nDemo\r\n",
         "the game's numbers go from 1 to 30"},
        {"missing table", "1\r\nNowhere\r\nGhost649\r\n49\r\n6\r\n0\r\nGhost\r\n", "Ghost649"},
        {"damaged table", "1\r\nTestland\r\nBroken649\r\n49\r\n6\r\n0\r\nBroken\r\n", "Broken649"},
        {"no game folder", "1\r\nTestland\r\nBlocked649\r\n49\r\n6\r\n0\r\nBlocked\r\n", "Blocked649/"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFile(install / "lottoset.ini", c.settings);
        // Caught by hand because the message is checked too. ADD_FAILURE does not leave the test,
        // so the state is still compared if a case loads after all.
        try {
            main->LoadLottery();
            ADD_FAILURE() << "loaded";
        } catch (const rtl::Exception& e) {
            EXPECT_NE(e.Message.find(c.inMessage), std::string::npos) << e.Message;
        }
        EXPECT_EQ(DrawTable, "DemoRandomDraws649");
        EXPECT_EQ(PickCount, 6);
        EXPECT_EQ(BonusCount, 1);
        EXPECT_EQ(MaxNumber, 49);
        EXPECT_EQ(LotteryDir, install / "DemoRandomDraws649/");
        EXPECT_EQ(main->qhfrComboBox->Items()->ToVector(), dates);
        EXPECT_EQ(RangeFrom, rangeFrom);
        EXPECT_EQ(RangeTo, rangeTo);
        // Eight fields and 50 records belong to the demonstration game. Blocked649 can be read and
        // has 7 fields and 3 records, so a query left on the rejected game would be noticed.
        EXPECT_EQ(data->nuEditQuery->FieldCount(), 8);
        EXPECT_EQ(data->nuEditQuery->RecordCount(), 50);
    }
}

TEST_F(CurrentGame, ADrawWithoutADateTakesNoPlaceInTheRange) {
    main->LoadLottery(); // the demonstration game's range: draws of 2015 to 2018
    std::vector<DrawRow> draws;
    for (int i = 0; i < 3; ++i) draws.push_back({EncodeDate(2021, 3, 1 + i), {"01", "02", "03", "04", "05", "06"}});
    // Its numbers differ from the other three draws', so the caption would show 07 to 12 if this
    // draw were taken as the newest. Its date is cleared to null further down.
    draws.push_back({0, {"07", "08", "09", "10", "11", "12"}});
    MakeGame("Undated649", draws, 6, 0);
    // A draw stored without its date (as the editor stored such rows before it checked them).
    {
        // Lives only in this block, so the query is gone before LoadLottery opens the same table.
        // RequestLive is what makes the result editable, and "ldData" can be used because the
        // fixture connected it.
        db::TQuery q;
        q.DatabaseName = "ldData";
        q.RequestLive = true;
        q.SQL().Add("select * from Undated649");
        q.Open();
        q.Last();
        q.Edit();
        q.Fields(0)->Clear();
        q.Post();
    }
    main->LoadLottery();
    EXPECT_EQ(main->qhfrComboBox->Items()->ToVector(), (std::vector<std::string>{"3/1/2021", "3/2/2021", "3/3/2021"}));
    // The label counts records and the boxes count dates, so here they differ: 4 against 3. A box
    // index is then no longer certain to be a record's index.
    EXPECT_EQ(main->DrawLabel->Caption(), "Total Drawings:4");
    EXPECT_EQ(RangeFrom, "3/1/2021"); // this game's range, not the one of the game before
    EXPECT_EQ(RangeTo, "3/3/2021");
    // A null date lies in no range, so the query leaves the draw out by itself.
    EXPECT_EQ(data->nuEditQuery->RecordCount(), 3);
    EXPECT_EQ(main->Caption(), "Morvenna  Last Drawn:01 02 03 04 05 06  (3/3/2021)");
}

// The ticket tables a killed run was building go; hidden files named like scratch files stay, for the program removes
// only the scratch files it listed (at the start).
TEST_F(CurrentGame, OpeningTheGameFolderRemovesTheTablesKilledRunsLeftThere) {
    // The id of a process that has already ended. The clean-up can take a name carrying it as left
    // over, where a running process might still be using its files.
    const std::string dead = std::to_string(testing_support::EndedProcessId());
    const std::string folder = install / "DemoRandomDraws649/";
    ASSERT_TRUE(rtl::ForceDirectories(folder));
    const std::vector<std::string> left = {".Tmp_Filters_Tickets.Txt.copy-" + dead, ".temp.txt.new-" + dead,
                                           ".Filters.INI.save-" + dead, "FiltersTickets_new_" + dead + ".db"};
    // The content is no real table, so the removal has to go by the name and cannot depend on
    // opening the file.
    for (const auto& name : left) WriteFile(folder + name, std::string(1000, 'x'));
    WriteFile(folder + "Filters_Tickets.Txt", "01 02 03 04 05 06   \r\n");
    main->LoadLottery();
    // Three hidden files and the six ticket files remain; of the four left-over names only the
    // ".db" one is gone.
    EXPECT_EQ(rtl::ListFiles(folder, "*"),
              (std::vector<std::string>{".Filters.INI.save-" + dead, ".Tmp_Filters_Tickets.Txt.copy-" + dead,
                                        ".temp.txt.new-" + dead, "Check_Winnings.Txt", "Custom_Tickets.Txt",
                                        "Filters_Tickets.Txt", "Random_Tickets.Txt", "Wheels_Tickets.Txt",
                                        "Winnings_Tickets.Txt"}));
    EXPECT_EQ(ReadFile(folder + "Filters_Tickets.Txt"), "01 02 03 04 05 06   \r\n");
}

// ---- help, web and update commands ------------------------------------------------------------------------------

TEST_F(CurrentGame, WebCommandsOpenTheirTargetsWithTheDesktop) {
    // Takes the place of the desktop and records each target instead of opening it, in the order
    // of the calls.
    testing_support::FakeDesktop desktop;
    desktop.Answer = false; // nothing there to open: the user is not told
    main->OnlineHelp1Click();
    main->Softwareonlineupdate1Click();
    main->BrasketWebSite1Click();
    main->Fernhollow1Click();
    main->ToolButton5Click();
    // The addresses come from the installation's "web.ini".
    EXPECT_EQ(desktop.Opened,
              (std::vector<std::string>{"https://morvenna.example.org/", "https://morvenna.example.org/download/",
                                        "https://morvenna.example.org/", "https://fernhollow.example.org/",
                                        "https://tickets.example.org/"}));
    EXPECT_EQ(WebAddress(MakerMailAddress), "morvenna@example.org");
    EXPECT_TRUE(messages.Shown.empty());
}

// The file is replaced after the program has started and the commands follow it, so the addresses
// cannot be kept from the start. An absent or empty entry opens nothing and shows no message;
// there is no built-in address to fall back on.
TEST_F(CurrentGame, WebCommandsOpenWhatWebIniSaysAndNothingWhereItSaysNothing) {
    struct Case {
        const char* content; // nullptr: no file; "/": a folder in its place
        // In the order of the clicks below, not of the file: site, download, sibling, shop. The
        // first case also has a comment line, blanks around "=" and a blank after the address,
        // none of which may reach the desktop.
        std::vector<std::string> opened;
    } cases[] = {
        {"# ours\r\nsite = https://mirror.example.net/ \r\nsibling=https://b.example.net/\r\n"
         "shop=https://c.example.net/\r\ndownload=https://d.example.net/\r\n",
         {"https://mirror.example.net/", "https://d.example.net/", "https://b.example.net/", "https://c.example.net/"}},
        {"site=https://mirror.example.net/\r\nshop=\r\n", {"https://mirror.example.net/"}},
        {nullptr, {}},
        {"/", {}},
    };
    for (const Case& c : cases) {
        rtl::DeleteFile(install / WebFile);
        if (c.content && std::string(c.content) == "/")
            ASSERT_TRUE(rtl::ForceDirectories(install / WebFile));
        else if (c.content)
            WriteFile(install / WebFile, c.content);
        testing_support::FakeDesktop desktop;
        main->BrasketWebSite1Click();
        main->Softwareonlineupdate1Click();
        main->Fernhollow1Click();
        main->ToolButton5Click();
        EXPECT_EQ(desktop.Opened, c.opened) << (c.content ? c.content : "no file");
        EXPECT_TRUE(messages.Shown.empty());
        // Clears the folder of the last case. Where the name is a plain file, the deletion at the
        // start of the next round removes it.
        rtl::RemoveDir(install / WebFile);
    }
}

// The messages of the drawings update and of Help quote the installation's folder as messages show names.
TEST_F(CurrentGame, TheUpdateAndHelpMessagesQuoteTheInstallationFolderAsMessagesShowNames) {
    const std::string installation = AppDir;
    testing_support::TempDir dir;
    for (const testing_support::QuotedName& name : testing_support::QuotedNames()) {
        // The messages take the folder from this global, so changing it is enough to test a name.
        // The installation's own path is put back at the end.
        AppDir = dir / (name.Name + "/");
        // The order matters: the first pass needs the folder without its files, and the second
        // pass creates them.
        for (const bool installed : {false, true}) {
            SCOPED_TRACE(installed ? "installed, not opened" : "not installed");
            if (installed) {
                rtl::ForceDirectories(AppDir);
                WriteFile(AppDir + "data update.exe", "#!/bin/sh\n");
                WriteFile(AppDir + "help.chm", "help");
            }
            testing_support::FakeDesktop desktop;
            // With this answer the second pass fails at opening, so both passes show two messages,
            // one from each command.
            desktop.Answer = false;
            main->CloseMainWindow = [] {};
            main->TerminateApplication = [] {};
            messages.Shown.clear();
            main->Letterydrawingsonlineupdate1Click(nullptr);
            main->Help1Click(nullptr);
            ASSERT_EQ(messages.Shown.size(), 2u);
            for (const rtl::UserMessage& shown : messages.Shown) testing_support::ExpectQuotes(shown.Text, name);
        }
    }
    AppDir = installation;
}

// The drawings update starts the update program and ends the program only when it started; Help (F1) shows the help
// file, which is not shipped. Without the file, or when the desktop cannot start or show it, a box says why.
TEST_F(CurrentGame, TheDrawingsUpdateAndHelpOpenTheirFileOrSayWhyNot) {
    const std::string program = install / "data update.exe", help = install / "help.chm";
    const auto update = &TfrmMain::Letterydrawingsonlineupdate1Click;
    const auto helpItem = &TfrmMain::Help1Click;
    struct Case {
        void (TfrmMain::*command)(vcl::TObject*);
        // References to the two strings above, which therefore have to be declared before the
        // table and outlive it.
        const std::string& file;
        bool installed, starts;
        // The order is part of the check. The update program is opened first, and only its success
        // closes the main window and ends the loop. A missing file gives no steps even though the
        // desktop would answer yes, so the file is looked for before the desktop is asked.
        std::vector<std::string> steps;
        const char* message; // a part of the message's text, or nullptr for none
    } cases[] = {
        {update, program, true, true, {"open " + program, "close", "terminate"}, nullptr},
        // The program goes on: the main window stays and the loop is not told to end.
        {update, program, true, false, {"open " + program}, "could not be started"},
        {update, program, false, true, {}, "is not installed"},
        {helpItem, help, true, true, {"open " + help}, nullptr},
        {helpItem, help, true, false, {"open " + help}, "No program to show the help file"},
        {helpItem, help, false, true, {}, "No help file is installed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file + (c.installed ? " installed" : " missing") + (c.starts ? ", opens" : ", does not open"));
        if (c.installed)
            WriteFile(c.file, "#!/bin/sh\n");
        else
            rtl::DeleteFile(c.file);
        testing_support::FakeDesktop desktop;
        desktop.Answer = c.starts;
        std::vector<std::string> steps;
        desktop.OnOpen = [&](const std::string& target) { steps.push_back("open " + target); };
        // These replace the real closing and ending, so the same main window serves all the cases.
        main->CloseMainWindow = [&] { steps.push_back("close"); };
        main->TerminateApplication = [&] { steps.push_back("terminate"); };
        messages.Shown.clear();
        (main.get()->*c.command)(nullptr);
        EXPECT_EQ(steps, c.steps);
        if (!c.message) {
            EXPECT_TRUE(messages.Shown.empty());
            continue;
        }
        ASSERT_EQ(messages.Shown.size(), 1u);
        EXPECT_EQ(messages.Shown[0].Title, "Error!");
        EXPECT_NE(messages.Shown[0].Text.find(c.message), std::string::npos) << messages.Shown[0].Text;
        EXPECT_NE(messages.Shown[0].Text.find(rtl::ExtractFileName(c.file)), std::string::npos)
            << messages.Shown[0].Text;
    }
}

// ---- "mainset.ini" ------------------------------------------------------------------------------------------------

TEST(MainSet, LinesAreReadAsNumbersAndWrittenKeepingTheOthers) {
    testing_support::TempDir dir;
    struct Case {
        const char* content; // nullptr: no file
        std::optional<int> line0, line1;
        const char* afterWritingLine1As9; // nullptr: nothing written
    } cases[] = {
        {nullptr, std::nullopt, std::nullopt, nullptr},     {"", std::nullopt, std::nullopt, "0\r\n9\r\n"},
        {"3\r\n", 3, std::nullopt, "3\r\n9\r\n"},           {"3\r\nfour\r\n0\r\n", 3, std::nullopt, "3\r\n9\r\n0\r\n"},
        {" 4 \r\n-1\r\n7\r\n", 4, -1, " 4 \r\n9\r\n7\r\n"}, {"x\r\n10\r\n", std::nullopt, 10, "x\r\n9\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.content ? c.content : "(no file)");
        rtl::DeleteFile(dir / "mainset.ini");
        if (c.content) WriteFile(dir / "mainset.ini", c.content);
        EXPECT_EQ(ReadMainSetLine(dir.Path(), 0), c.line0);
        EXPECT_EQ(ReadMainSetLine(dir.Path(), 1), c.line1);
        // Comes after both reads because it changes the file. It returns false and creates nothing
        // when there is no file, so making "mainset.ini" stays with the start.
        EXPECT_EQ(WriteMainSetLine(dir.Path(), 1, 9), c.afterWritingLine1As9 != nullptr);
        if (c.afterWritingLine1As9)
            EXPECT_EQ(ReadFile(dir / "mainset.ini"), c.afterWritingLine1As9);
        else
            EXPECT_FALSE(rtl::FileExists(dir / "mainset.ini"));
    }
}

} // namespace
