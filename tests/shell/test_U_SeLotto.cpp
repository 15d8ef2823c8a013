// Tests of the game selection (U_SeLotto.h): choosing, adding and editing games and their new tables; and the
// game-selection and New Lottery dialogs as windows: the catalogue grid's layout and focused-cell colour, the
// navigator's buttons, Goto Drawings opening the editor on the chosen game, and the New Lottery dialog's controls
// (its Bonus list, an empty "From" refused, a game created and the catalogue shown again).
#include "controls/LMDDBBtn.h"
#include "controls/LMDTextButton.h"
#include "grid/DBGridEh.h"
#include "platform/gdi/testing/Png.h"
#include "platform/rtl/Files.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/wm/Input.h"
#include "platform/wm/Queue.h"
#include "platform/wm/Snapshot.h"
#include "platform/wm/Window.h"
#include "shell/LotteryGame.h"
#include "shell/Morvenna.h"
#include "shell/U_editlotto.h"
#include "shell/U_newlottery.h"
#include "shell/U_nuEdit.h"
#include "tests/shell/ShellFixture.h"

using testing_support::ReadFile;
using testing_support::WriteFile;

namespace {

// Fixture for tests that call the dialogs' handlers directly. The shared query data->selottoQuery
// links the steps: a radio button's Click opens one group's catalogue in it, GoTo moves it to a
// row, and SelectCurrentGame or the edit dialog then works on that current row. Results are read
// from the settings file lottoset.ini, from globals such as DrawTable, from the catalogue tables
// and from messages.Shown.
class GameSelection : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        StartProgram();
        main->FormShow();
    }
    // Moves the catalogue shown to the row whose game entry is Entry.
    void GoTo(const std::string& entry) {
        // Searches from the first row and stops at the first match on field 1, so among rows with
        // the same entry only the first can be reached. The catalogue has to be open already. The
        // query is left on the row found, which is what the callers rely on.
        db::TQuery& q = *data->selottoQuery;
        for (q.First(); !q.Eof(); q.Next())
            if (q.Fields(1)->AsString() == entry) return;
        // A fatal failure ends this function but not the test that called it; the test goes on
        // with the query at its end, so later failures may just follow from this one.
        FAIL() << entry << " is not catalogued";
    }
};

// Appends a row to the catalogue "OtherCountris" behind the program's back.
void CatalogueRow(const std::vector<std::string>& fields) {
    // Values go in by field order: region, entry, highest number, numbers drawn, bonus count, as
    // in {"Nowhere", "Ghost-649", "49", "6", "0"}. A separate query does the writing, so callers
    // click a group's radio button afterwards to have the catalogue opened with the new row.
    db::TQuery q;
    q.DatabaseName = "ldData";
    // Asks for an editable result; Append and Post need one, as a plain select may be read-only.
    q.RequestLive = true;
    q.SQL().Add("select * from OtherCountris");
    q.Open();
    q.Append();
    for (size_t i = 0; i < fields.size(); ++i) q.Fields(static_cast<int>(i))->SetAsString(fields[i]);
    q.Post();
}

TEST_F(GameSelection, ShowsTheCatalogueOfTheCurrentGroup) {
    select->FormShow(); // the demonstration game is in group 2
    EXPECT_TRUE(select->ocRadioButton->Checked());
    EXPECT_FALSE(select->usRadioButton->Checked());
    EXPECT_EQ(data->selottoQuery->Fields(1)->AsString(), "Demo Random Draws-649");
    select->usRadioButton->Click();
    // The name of the first field shows which catalogue is open: the one behind usRadioButton
    // calls it State.
    EXPECT_EQ(data->selottoQuery->Fields(0)->FieldName(), "State");
    EXPECT_EQ(data->selottoQuery->FieldCount(), 5);
}

TEST_F(GameSelection, SelectWritesTheSettingsAndLoadsTheGame) {
    select->FormShow();
    select->usRadioButton->Click();
    // An entry is the title, a dash, then the numbers drawn and the highest number: "Lotto
    // Texas-654" is 6 out of 54. Without its spaces and dash it names the drawings table,
    // LottoTexas654.
    GoTo("Lotto Texas-654");
    ASSERT_TRUE(select->SelectCurrentGame());
    // The settings are seven lines in a fixed order: group, region, table, highest number, numbers
    // drawn, bonus count, title. The comparison is on the whole file, so the CR LF line ends count
    // too.
    EXPECT_EQ(ReadFile(install / "lottoset.ini"), "1\r\nTexas\r\nLottoTexas654\r\n54\r\n6\r\n0\r\nLotto Texas\r\n");
    EXPECT_EQ(DrawTable, "LottoTexas654");
    EXPECT_EQ(GameTitle, "Lotto Texas");
    EXPECT_EQ(MaxNumber, 54);
    EXPECT_EQ(LotteryGroup, "1");
    EXPECT_EQ(LotteryDir, install / "LottoTexas654/");
    EXPECT_TRUE(rtl::DirectoryExists(LotteryDir));
    EXPECT_EQ(main->DrawLabel->Caption(), "Total Drawings:0"); // shipped empty
    // A successful selection closes the catalogue, so it has to be opened again before the next
    // GoTo. A refused one leaves it open, as the test of unusable drawings checks.
    EXPECT_FALSE(data->selottoQuery->Active());
    // The next showing follows the new group.
    select->FormShow();
    EXPECT_TRUE(select->usRadioButton->Checked());
}

TEST_F(GameSelection, SelectWorksWithoutOrWithAShortSettingsFile) {
    // Selecting replaces the first seven lines and keeps what follows them. No file, or one of two
    // lines, ends up with exactly seven; in the third case the eighth line, "kept", survives.
    struct Case {
        const char* content; // nullptr: no file
        const char* after;
    } cases[] = {
        {nullptr, ""},
        {"2\r\nOld\r\n", ""},
        {"2\r\nA\r\nB649\r\n49\r\n6\r\n0\r\nB\r\nkept\r\n", "kept\r\n"},
    };
    for (const auto& c : cases) {
        if (c.content)
            WriteFile(install / "lottoset.ini", c.content);
        else
            rtl::DeleteFile(install / "lottoset.ini");
        // Needed in each round, because the selection of the round before closed the catalogue.
        select->ocRadioButton->Click();
        GoTo("Mark Six-649");
        ASSERT_TRUE(select->SelectCurrentGame());
        EXPECT_EQ(ReadFile(install / "lottoset.ini"),
                  std::string("2\r\nHong Kong\r\nMarkSix649\r\n49\r\n6\r\n1\r\nMark Six\r\n") + c.after);
        EXPECT_EQ(DrawTable, "MarkSix649");
    }
}

TEST_F(GameSelection, ARowThatNamesNoValidTableChangesNothing) {
    // Taking out the dash still leaves the apostrophe, so this entry yields no valid table name.
    // The row itself is stored without trouble; it is the selection that has to refuse it.
    CatalogueRow({"Nowhere", "Lotto's-649", "49", "6", "0"});

    select->ocRadioButton->Click();
    GoTo("Lotto's-649");
    EXPECT_FALSE(select->SelectCurrentGame());
    // Has to be an ASSERT: with no message shown, the indexing of Shown[0] below would read past
    // the end of the list.
    ASSERT_EQ(messages.Shown.size(), 1u);
    EXPECT_EQ(messages.Shown[0].Title, "Error!");
    EXPECT_EQ(messages.Shown[0].Text, "The game 'Lotto's-649' has no valid drawings table name!");
    EXPECT_EQ(ReadFile(install / "lottoset.ini"), DemoLottoSet);
    EXPECT_EQ(DrawTable, "DemoRandomDraws649");
}

TEST_F(GameSelection, AnEmptyCatalogueSelectsNothing) {
    // The rows are deleted before the radio button opens the catalogue, so the query comes up
    // empty and there is no current row to select.
    db::TQuery q;
    q.DatabaseName = "ldData";
    q.SQL().Add("delete from UnitedStates");
    q.ExecSQL();
    select->usRadioButton->Click();
    EXPECT_FALSE(select->SelectCurrentGame());
    EXPECT_EQ(ReadFile(install / "lottoset.ini"), DemoLottoSet);
}

TEST_F(GameSelection, NewGameIsCreatedWithItsTableAndRowThenSelectable) {
    select->FormShow(); // shows "Other"
    // Taken while the "Other" catalogue is shown. The new game goes to United States, so this
    // count must be the same afterwards, which proves the row did not land in the catalogue on
    // display.
    int before = data->selottoQuery->RecordCount();
    // Fields in order: group, region, name, whether there is a bonus, numbers drawn, highest
    // number, bonus count. The spaces around Ohio are there to be trimmed; the row is expected to
    // hold "Ohio". Name, 6 and 49 together give the table Jackpot649 and the entry "Jackpot-649".
    TNewLottery game{"United States", " Ohio ", "Jackpot", true, "6", "49", "1"};
    ASSERT_EQ(CreateNewLottery(game), TNewLotteryResult::Created);
    EXPECT_TRUE(rtl::FileExists(install / "lottery data/Jackpot649.db"));
    // The dialog's group is shown again; the row went to the chosen group.
    EXPECT_TRUE(select->ocRadioButton->Checked());
    EXPECT_EQ(data->selottoQuery->RecordCount(), before);
    EXPECT_EQ(Rows("UnitedStates").back(), "Ohio|Jackpot-649|49|6|1");

    db::TQuery table;
    table.DatabaseName = "ldData";
    table.SQL().Add("select * from Jackpot649");
    table.Open();
    // Six drawn numbers and one bonus number make seven PK fields after Dates; bonus numbers get
    // no field name of their own.
    ASSERT_EQ(table.GetFieldNames(),
              (std::vector<std::string>{"Dates", "PK1", "PK2", "PK3", "PK4", "PK5", "PK6", "PK7"}));
    EXPECT_EQ(table.Fields(0)->DataType(), db::ftDate);
    EXPECT_EQ(table.Fields(7)->Size(), 2);
    table.Close();

    select->usRadioButton->Click();
    GoTo("Jackpot-649");
    ASSERT_TRUE(select->SelectCurrentGame());
    EXPECT_EQ(DrawTable, "Jackpot649");
    EXPECT_EQ(BonusCount, 1);
    EXPECT_EQ(RegionName, "Ohio");
}

TEST_F(GameSelection, NewGameEntriesAreCheckedBeforeAnythingIsCreated) {
    // CreateNewLottery takes plain text, so it can be given values the dialog's lists would not
    // offer, such as 60 as the highest number or 9 numbers drawn. A missing region or name is
    // refused silently and reported only through the result, while the other refusals also show a
    // message. "Lotto" clashes because Lotto, 6 and 49 give the existing table Lotto649.
    struct Case {
        TNewLottery game;
        TNewLotteryResult result;
        const char* title; // of the message, "" for none
    } cases[] = {
        {{"Other", "", "Jackpot", false, "6", "49", ""}, TNewLotteryResult::CountryMissing, ""},
        {{"Other", "   ", "Jackpot", false, "6", "49", ""}, TNewLotteryResult::CountryMissing, ""},
        {{"Other", "Saint Vincent and the Grenadines", "Jackpot", false, "6", "49", ""},
         TNewLotteryResult::CountryRefused,
         "Error!"}, // longer than the catalogue's field: it would be cut
        {{"Other", "Ontario", "", false, "6", "49", ""}, TNewLotteryResult::NameMissing, ""},
        {{"Other", "Ontario", "Mega Jackpot", false, "6", "49", ""}, TNewLotteryResult::NameRefused, "Error!"},
        {{"Other", "Ontario", "6Jackpot", false, "6", "49", ""}, TNewLotteryResult::NameRefused, "Error!"},
        {{"Other", "Ontario", "Jack-pot", false, "6", "49", ""}, TNewLotteryResult::NameRefused, "Error!"},
        {{"Other", "Ontario", "Jack_pot", false, "6", "49", ""}, TNewLotteryResult::NameRefused, "Error!"},
        {{"Other", "Ontario", "Jackpot", false, "6", "", ""}, TNewLotteryResult::ChoiceRefused, "Empty!"},
        {{"Other", "Ontario", "Jackpot", false, "6", "60", ""}, TNewLotteryResult::ChoiceRefused, "Empty!"},
        {{"Other", "Ontario", "Jackpot", false, "9", "49", ""}, TNewLotteryResult::ChoiceRefused, "Empty!"},
        {{"Other", "Ontario", "Jackpot", true, "6", "49", ""}, TNewLotteryResult::ChoiceRefused, "Empty!"},
        {{"Other", "Ontario", "Lotto", false, "6", "49", ""},
         TNewLotteryResult::NameRefused,
         "Morvenna"}, // Lotto649 exists
        {{"Other", "Ontario", "lotto", false, "6", "49", ""},
         TNewLotteryResult::NameRefused,
         "Morvenna"}, // whatever the case
    };
    // Both catalogues and the folder listing are recorded before the first case and compared after
    // the last, so a row or table file left behind by a refused game shows up whichever case
    // caused it.
    auto us = Rows("UnitedStates"), other = Rows("OtherCountris");
    auto tables = rtl::ListFiles(install / "lottery data/", "*");
    for (const auto& c : cases) {
        messages.Shown.clear();
        EXPECT_EQ(CreateNewLottery(c.game), c.result) << c.game.Name;
        if (*c.title) {
            ASSERT_EQ(messages.Shown.size(), 1u) << c.game.Name;
            EXPECT_EQ(messages.Shown[0].Title, c.title) << c.game.Name;
        } else {
            EXPECT_TRUE(messages.Shown.empty()) << c.game.Name;
        }
    }
    EXPECT_EQ(Rows("UnitedStates"), us);
    EXPECT_EQ(Rows("OtherCountris"), other);
    EXPECT_EQ(rtl::ListFiles(install / "lottery data/", "*"), tables);
    // The loop's last case left its message in the list; without clearing, at(0) would be that one
    // and not the message of the call below.
    messages.Shown.clear();
    CreateNewLottery({"Other", "Ontario", "Lotto", false, "6", "49", ""});
    // A plain message, as the framework shows one: the program's title, no icon.
    EXPECT_EQ(messages.Shown.at(0), (rtl::UserMessage{"Morvenna", "lottery Name clash, please replace other name!"}));
}

TEST(NewGameTable, StatementNamesEveryNumberField) {
    // The second argument counts the number fields alone, and Dates comes on top: 3 gives a table
    // of four fields. The text is compared exactly, including the single blank after "Dates date,"
    // and none after the later commas.
    EXPECT_EQ(DrawTableStatement("Jackpot649", 6),
              "create table Jackpot649(Dates date, PK1 char(2),PK2 char(2),PK3 char(2),PK4 char(2),PK5 char(2),PK6 "
              "char(2))");
    EXPECT_EQ(DrawTableStatement("Pick315", 3),
              "create table Pick315(Dates date, PK1 char(2),PK2 char(2),PK3 char(2))");
}

// ---- rows whose drawings cannot serve them, a damaged catalogue -----------------------------------------------------

TEST_F(GameSelection, ARowWhoseDrawingsCannotServeItChangesNothing) {
    // With 300 drawings the table file is meant to be longer than the 5000 bytes kept below. A
    // shorter file would pass through substr whole, and the table would not be damaged at all.
    MakeGame("Broken649", std::vector<rtl::TDateTime>(300, rtl::EncodeDate(2020, 1, 1)));
    WriteFile(install / "lottoset.ini", DemoLottoSet); // MakeGame made its game the current one
    const std::string broken = install / "lottery data/Broken649.db";
    WriteFile(broken, ReadFile(broken).substr(0, 5000));
    CatalogueRow({"Nowhere", "Ghost-649", "49", "6", "0"});
    CatalogueRow({"Demonstration", "Demo Random Draws-649", "15", "3", "0"}); // the demonstration table: 6 + 1 numbers
    CatalogueRow({"Demonstration", "Demo Random Draws-649", "30", "6", "1"}); // its draws hold numbers up to 49
    CatalogueRow({"Testland", "Broken-649", "49", "6", "0"});
    // A game that passes every check but whose folder cannot be made: its load fails after the settings are written.
    MakeGame("Blocked649", std::vector<rtl::TDateTime>(3, rtl::EncodeDate(2020, 1, 1)));
    WriteFile(install / "lottoset.ini", DemoLottoSet);
    // A plain file now has the name the game folder needs, so the folder cannot be created
    // although the table opens and fits its row.
    WriteFile(install / "Blocked649", "a file where the game folder goes");
    CatalogueRow({"Testland", "Blocked-649", "49", "6", "0"});
    // The entry alone does not identify a row here: three rows are called "Demo Random Draws-649",
    // with 49, 15 and 30 as highest number. field2 picks out the one meant, which GoTo could not
    // do.
    struct Case {
        const char* entry;
        const char* field2;
        std::vector<std::string> inMessage;
    } cases[] = {
        {"Ghost-649", "49", {"'Ghost-649' cannot be opened", "Ghost649", "was not changed"}},
        {"Demo Random Draws-649", "15", {"'DemoRandomDraws649' does not fit the game", "3 drawn and 0 bonus"}},
        {"Demo Random Draws-649", "30", {"'DemoRandomDraws649' does not fit the game", "numbers go from 1 to 30"}},
        {"Broken-649", "49", {"'Broken-649' cannot be opened", "Broken649", "damaged"}},
        {"Blocked-649", "49", {"Cannot create file", "Blocked649/"}},
    };
    select->ocRadioButton->Click();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entry);
        messages.Shown.clear();
        db::TQuery& q = *data->selottoQuery;
        // Stops on the row where both the entry and the highest number match, or at the end of the
        // query; the ASSERT below tells the two apart.
        for (q.First(); !q.Eof() && !(q.Fields(1)->AsString() == c.entry && q.Fields(2)->AsString() == c.field2);)
            q.Next();
        ASSERT_FALSE(q.Eof());
        EXPECT_FALSE(select->SelectCurrentGame());
        ASSERT_EQ(messages.Shown.size(), 1u);
        EXPECT_EQ(messages.Shown[0].Title, "Error!");
        for (const auto& part : c.inMessage)
            EXPECT_NE(messages.Shown[0].Text.find(part), std::string::npos) << messages.Shown[0].Text;
        // For Blocked-649 this means more than for the others: its load fails after the settings
        // were written, so the earlier content must have been put back.
        EXPECT_EQ(ReadFile(install / "lottoset.ini"), DemoLottoSet);
        EXPECT_EQ(DrawTable, "DemoRandomDraws649");
        EXPECT_EQ(PickCount, 6);
        EXPECT_TRUE(q.Active()); // the dialog stays on its catalogue
    }
    // The next start still finds its game.
    EXPECT_NO_THROW(main->LoadLottery());
    EXPECT_EQ(data->nuEditQuery->RecordCount(), 50);
}

TEST_F(GameSelection, ADamagedCatalogueIsRefusedWithAMessageNamingIt) {
    select->ocRadioButton->Click();
    // The order matters: the query is closed and the database disconnected before the file is cut,
    // and connected again before the catalogue is opened, so that the click reads the shortened
    // file.
    data->selottoQuery->Close();
    data->ReconnectDrawsDatabase(false); // the file is let go, as at the end of a run
    const std::string path = install / "lottery data/UnitedStates.db";
    std::string bytes = ReadFile(path);
    // Guards the subtraction below. The size is unsigned, so with fewer than 1024 bytes it would
    // wrap to a huge length, substr would return the whole file, and nothing would be damaged.
    ASSERT_GT(bytes.size(), 4096u);
    WriteFile(path, bytes.substr(0, bytes.size() - 1024));
    data->ReconnectDrawsDatabase(true);
    // The exception is expected to leave Click and reach the caller. A try block is used because
    // the message has to be examined too; an exception of another type passes through and fails
    // the test.
    try {
        select->usRadioButton->Click();
        ADD_FAILURE() << "opened";
    } catch (const db::EDBTableDamaged& e) {
        EXPECT_NE(e.Message.find("UnitedStates"), std::string::npos) << e.Message;
    }
}

// ---- Edit Lottery ---------------------------------------------------------------------------------------------------

class EditLottery : public GameSelection {
protected:
    // Leaves the query on the demonstration game's row before a dialog exists, because the edit
    // dialog shows and writes the query's current row.
    void SetUp() override {
        GameSelection::SetUp();
        select->ocRadioButton->Click();
        GoTo("Demo Random Draws-649");
    }
    // Reads the current row through the program's own query and not from the table, so it stays
    // right only while nothing moves the query between the dialog's work and the check.
    std::vector<std::string> Row() {
        db::TQuery& q = *data->selottoQuery;
        std::vector<std::string> row;
        for (int i = 0; i < q.FieldCount(); ++i) row.push_back(q.Fields(i)->AsString());
        return row;
    }
};

TEST_F(EditLottery, ShowsTheRowAndWritesTheChosenSizes) {
    vcl::TObjectPtr<TfrmEditLotto> edit(vcl::New<TfrmEditLotto>(select.get()));
    EXPECT_EQ(edit->Caption(), "Edit Lottery");
    // The lists are filled when the dialog is created; the row's own values are looked at only
    // after Show and a pump of the message queue.
    EXPECT_EQ(edit->ComboBox1->Items()->CommaText(), "3,4,5,6,7,8");
    EXPECT_EQ(edit->ComboBox2->Items()->Count(), 46);
    EXPECT_EQ(edit->ComboBox2->Items()->Strings(0), "15");
    EXPECT_EQ(edit->ComboBox2->Items()->Strings(45), "");
    EXPECT_EQ(edit->ComboBox3->Items()->CommaText(), "0,1,2");
    edit->Show();
    app.pump();
    EXPECT_EQ(edit->Edit1->Text(), "Demo Random Draws-649");
    EXPECT_FALSE(edit->Edit1->Enabled());
    EXPECT_EQ(edit->ComboBox2->Text(), "49");
    EXPECT_EQ(edit->ComboBox1->Text(), "6");
    EXPECT_EQ(edit->ComboBox3->ItemIndex(), 1) << "the hidden Bonus list on the row's 1";
    EXPECT_FALSE(edit->ComboBox3->Visible());
    EXPECT_FALSE(edit->Label4->Visible());
    // As shown: the Match list, the first control that can take the focus, with its text on the highlight; nothing
    // where the hidden Bonus list stands.
    const auto pixels = wm::CopyWindowPixels(edit->Handle());
    ASSERT_TRUE(pixels);
    gdi::testing::SaveTestPng(*pixels, "edit_lottery_dialog");
    gdi::TRect window;
    wm::GetWindowRect(edit->Handle(), &window);
    // Finds the colour four pixels inside a control's top left corner. Left and Top count from the
    // group box, so its ClientToScreen gives the screen point; taking off the window's origin
    // gives the place in the snapshot. This also works for a hidden control, whose position is
    // known though it paints nothing.
    auto shown = [&](vcl::TControl* inBox) {
        const gdi::TPoint at = edit->GroupBox1->ClientToScreen({inBox->Left() + 4, inBox->Top() + 4});
        return pixels->GetPixel(at.X - window.Left, at.Y - window.Top);
    };
    EXPECT_TRUE(edit->ComboBox1->Focused());
    // clHighlight and clBtnFace stand for system colours, so ColorToRGB has to turn them into real
    // colours before they can equal a pixel.
    EXPECT_EQ(shown(edit->ComboBox1), gdi::ColorToRGB(gdi::clHighlight));
    EXPECT_EQ(shown(edit->ComboBox3), gdi::ColorToRGB(gdi::clBtnFace));

    // Five drawn and two bonus numbers still make the table's seven; the highest number may change.
    edit->ComboBox1->SetItemIndex(edit->ComboBox1->Items()->IndexOf("5"));
    // The Bonus list is hidden from the user, yet Ok writes its value: the row checked below ends
    // in "2".
    edit->ComboBox3->SetItemIndex(edit->ComboBox3->Items()->IndexOf("2"));
    edit->ComboBox2->SetItemIndex(edit->ComboBox2->Items()->IndexOf("45"));
    edit->LMDTextButton4->Click();
    app.pump();
    EXPECT_FALSE(edit->Visible()) << "closed once written";
    EXPECT_EQ(Row(), (std::vector<std::string>{"Demonstration", "Demo Random Draws-649", "45", "5", "2"}));
    EXPECT_TRUE(messages.Shown.empty());
    // The current game and its settings stay until it is selected again.
    EXPECT_EQ(ReadFile(install / "lottoset.ini"), DemoLottoSet);
    EXPECT_EQ(MaxNumber, 49);
}

TEST_F(EditLottery, CloseLeavesTheRowAsItWas) {
    const auto before = Row();
    vcl::TObjectPtr<TfrmEditLotto> edit(vcl::New<TfrmEditLotto>(select.get()));
    edit->Show();
    app.pump();
    // Entry 0 is "3" while the row holds 6, so a Close that wrote the choice would be noticed.
    edit->ComboBox1->SetItemIndex(0);
    edit->LMDTextButton3->Click();
    app.pump();
    EXPECT_FALSE(edit->Visible());
    EXPECT_EQ(Row(), before);
}

TEST_F(EditLottery, SizesThatDoNotFitTheDrawingsOrAMissingChoiceAreRefused) {
    const auto before = Row();
    // The demonstration table holds seven numbers a drawing, so match plus bonus must be 7: 6 + 0
    // makes 6 and 8 + 2 makes 10. The other two cases reach "no choice" by different ways: the
    // empty text is a real entry of the From list, while "9" is not in the Match list, so IndexOf
    // returns -1 and the selection is cleared.
    struct Case {
        const char* match;
        const char* from;
        const char* bonus;
        const char* inMessage;
    } cases[] = {
        {"6", "49", "0", "holds 7 numbers a drawing: Match 6 and Bonus 0 would make 6"},
        {"8", "49", "2", "would make 10"},
        {"6", "", "1", "Please choose Match, From and Bonus"},
        {"9", "49", "1", "Please choose Match, From and Bonus"}, // no such entry: no choice
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.match) + "/" + c.from + "/" + c.bonus);
        messages.Shown.clear();
        vcl::TObjectPtr<TfrmEditLotto> edit(vcl::New<TfrmEditLotto>(select.get()));
        edit->Show();
        app.pump();
        edit->ComboBox1->SetItemIndex(edit->ComboBox1->Items()->IndexOf(c.match));
        edit->ComboBox2->SetItemIndex(edit->ComboBox2->Items()->IndexOf(c.from));
        edit->ComboBox3->SetItemIndex(edit->ComboBox3->Items()->IndexOf(c.bonus));
        edit->LMDTextButton4->Click();
        app.pump();
        EXPECT_TRUE(edit->Visible()) << "the dialog stays for another choice";
        ASSERT_EQ(messages.Shown.size(), 1u);
        EXPECT_NE(messages.Shown[0].Text.find(c.inMessage), std::string::npos) << messages.Shown[0].Text;
        EXPECT_EQ(Row(), before);
        // A refusal must not leave the query in the middle of an edit, or the next round would
        // start on a half-changed row.
        EXPECT_EQ(data->selottoQuery->State(), db::dsBrowse);
    }
}

// A row whose entry names no valid table is refused with the entry quoted as messages show names.
TEST_F(EditLottery, ARowNamingNoValidTableIsRefusedWithItsEntryQuotedAsMessagesShowNames) {
    for (const testing_support::QuotedName& name : testing_support::QuotedNames()) {
        const std::string entry = name.Name + "-649";
        if (entry.size() > static_cast<size_t>(MaxEntryLength)) continue; // the catalogue holds no longer entry
        SCOPED_TRACE(name.Shown);
        CatalogueRow({"Nowhere", entry, "49", "6", "0"});
        // Clicked in each round so that the catalogue is opened with the row just added; GoTo
        // would otherwise search the earlier rows.
        select->ocRadioButton->Click();
        GoTo(entry);
        messages.Shown.clear();
        // Called directly, without a dialog, as the refusal depends on the current row's entry and
        // not on the sizes passed.
        EXPECT_FALSE(EditLotteryRow({"6", "49", "0"}));
        ASSERT_EQ(messages.Shown.size(), 1u);
        EXPECT_NE(messages.Shown[0].Text.find("has no valid drawings table name"), std::string::npos);
        testing_support::ExpectQuotes(messages.Shown[0].Text, name);
    }
}

// A row whose sizes the lists do not offer shows no choice in those lists, and Ok refuses it until one is made.
TEST_F(EditLottery, ARowTheListsCannotShowLeavesThemWithoutAChoice) {
    // 60 lies beyond the From list, while 6 is offered by the Match list, so one list stays empty
    // and the other still shows its value.
    CatalogueRow({"Nowhere", "Odd-660", "60", "6", "0"});
    select->ocRadioButton->Click();
    GoTo("Odd-660");
    vcl::TObjectPtr<TfrmEditLotto> edit(vcl::New<TfrmEditLotto>(select.get()));
    edit->Show();
    app.pump();
    EXPECT_EQ(edit->Edit1->Text(), "Odd-660");
    EXPECT_EQ(edit->ComboBox2->ItemIndex(), -1);
    EXPECT_EQ(edit->ComboBox2->Text(), "");
    EXPECT_EQ(edit->ComboBox1->Text(), "6");
    edit->LMDTextButton4->Click();
    ASSERT_EQ(messages.Shown.size(), 1u);
    EXPECT_NE(messages.Shown[0].Text.find("Please choose Match, From and Bonus"), std::string::npos);
    // The refused Ok left the odd value alone; showing the row in lists that lack it must not
    // change it either.
    EXPECT_EQ(data->selottoQuery->Fields(2)->AsString(), "60");
}

} // namespace

using rtl::MessageAnswer;

namespace {

// Fixture for tests that need real windows: the program is started shown and the dialog opened
// with Show, so focus, activation, mouse input and painted pixels can be checked. It derives from
// ShellTest and not from GameSelection, hence its own GoTo, which has the same rules: open
// catalogue, first match wins.
class SelectionWindow : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        InstallShellWindows();
        StartProgramShown();
        select->Show();
        app.pump();
    }
    void GoTo(const std::string& entry) {
        db::TQuery& q = *data->selottoQuery;
        for (q.First(); !q.Eof(); q.Next())
            if (q.Fields(1)->AsString() == entry) return;
        FAIL() << entry << " is not catalogued";
    }
};

TEST_F(SelectionWindow, ShowsTheCurrentGroupsCatalogueLaidOutWithTheFocusedCellGreen) {
    EXPECT_EQ(select->Caption(), "Select Lottery");
    EXPECT_EQ(select->FormStyle(), vcl::fsStayOnTop);
    EXPECT_TRUE(select->ocRadioButton->Checked()); // the demonstration game's group
    EXPECT_EQ(select->DBGridEh->DataSource(), data->selottoDataSource);
    EXPECT_EQ(select->LMDDBNavigator1->Buttons(), (TLMDNavButtons{nbFirst, nbPrior, nbNext, nbLast}));
    // The navigator's stored look: flat, coloured glyphs, one row of four 70 x 26 buttons.
    TLMDDBNavigator& nav = *select->LMDDBNavigator1;
    EXPECT_EQ(nav.Width(), 280);
    EXPECT_EQ(nav.Height(), 26);
    EXPECT_TRUE(nav.Flat());
    EXPECT_TRUE(nav.SingleLine());
    EXPECT_EQ(nav.GlyphSet(), ngColored);
    EXPECT_EQ(nav.Button(nbFirst)->Width(), 70);
    EXPECT_EQ(nav.Button(nbFirst)->Height(), 26);
    EXPECT_EQ(select->LMDTextButton1->ButtonStyle(), ubsDelphi);
    TDBGridColumnsEh& columns = *select->DBGridEh->Columns();
    ASSERT_EQ(columns.Count(), 5);
    const int widths[] = {80, 220, 70, 50, 50};
    const char* titles[] = {"Country", "Lettery", "From", "Match", "Bonus"};
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(columns.GetColumn(i)->Width(), widths[i]);
        if (i > 0) {
            EXPECT_EQ(columns.GetColumn(i)->Title()->Caption(), titles[i]);
        }
    }
    EXPECT_TRUE(select->DBGridEh->Focused());

    auto pixels = wm::CopyWindowPixels(select->Handle());
    ASSERT_TRUE(pixels);
    gdi::testing::SaveTestPng(*pixels, "selection_dialog");
    TDBGridEh& grid = *select->DBGridEh;
    // CellRect answers in the grid's own coordinates. The point, two pixels in from the cell's
    // left and bottom edges, is turned into a screen position and then made relative to the
    // window, since the snapshot starts at the window's corner and not at its client area.
    const gdi::TRect cell = grid.CellRect(grid.Col(), grid.Row());
    gdi::TPoint at{cell.Left + 2, cell.Bottom - 2};
    wm::ClientToScreen(grid.Handle(), &at);
    gdi::TRect window;
    wm::GetWindowRect(select->Handle(), &window);
    EXPECT_EQ(pixels->GetPixel(at.X - window.Left, at.Y - window.Top), gdi::ColorToRGB(gdi::clGreen));

    select->usRadioButton->Click();
    EXPECT_EQ(data->selottoQuery->Fields(0)->FieldName(), "State");
}

TEST_F(SelectionWindow, GotoDrawingsSelectsAndOpensTheEditorOnTheChosenGame) {
    select->usRadioButton->Click();
    GoTo("Lotto Texas-654");
    // One click does the whole chain: it selects the current row's game, takes the dialog off the
    // screen and opens the editor on the new table.
    select->LMDTextButton1->Click();
    app.pump();
    EXPECT_EQ(DrawTable, "LottoTexas654");
    EXPECT_FALSE(select->Visible());
    // These two are ASSERTs because FrmEdit is used right after them; a null pointer there would
    // crash the run instead of failing one test.
    ASSERT_TRUE(DrawEditOpen);
    ASSERT_NE(FrmEdit, nullptr);
    EXPECT_EQ(FrmEdit->LMDLabel->Caption(), "Texas: Lotto Texas");
    EXPECT_EQ(data->priQuery->SQL().Text(), "select * from LottoTexas654\r\n");
}

TEST_F(SelectionWindow, CloseLeavesTheGameAsItWas) {
    // Switching the catalogue is only browsing. The game changes on selection, so closing now must
    // leave DrawTable as it was.
    select->usRadioButton->Click();
    select->LMDTextButton3->Click();
    app.pump();
    EXPECT_FALSE(select->Visible());
    EXPECT_EQ(DrawTable, "DemoRandomDraws649");
}

// New Lottery as the New button opens it: modally, owned by the stay-on-top selection dialog. It stands above that
// dialog, so every click on one of its controls reaches it through the hit test (and not the disabled dialog).
TEST_F(SelectionWindow, NewLotteryOpenedModallyOverTheSelectionTakesTheClicksOnEachControl) {
    ASSERT_EQ(wm::GetActiveWindow(), select->Handle());
    // The steps run inside the modal loop, where they only note what they see; the notes are
    // compared as one list after the dialog has closed, so a wrong or missing step shows in its
    // place.
    std::vector<std::string> seen;
    TfrmNewLotto* dialog = nullptr;
    // Clicks as a mouse would, at the control's centre. Left and Top are relative to the parent,
    // so the parent's handle does the conversion to the screen. The input goes to whatever window
    // lies at that point, which Click() on the control would not test.
    auto click = [](vcl::TControl* c) {
        gdi::TPoint at{c->Left() + c->Width() / 2, c->Top() + c->Height() / 2};
        wm::ClientToScreen(c->Parent()->Handle(), &at);
        wm::MouseInput(wm::MouseAction::Move, at);
        wm::MouseInput(wm::MouseAction::LeftDown, at);
        wm::MouseInput(wm::MouseAction::LeftUp, at);
    };
    // Each step looks at what the click before it did, then clicks the next control.
    int step = 0;
    // The modal call below does not return until the dialog closes, so the test has to be driven
    // from inside its loop. The handler runs when the loop is idle, that is, after the previous
    // click has been dealt with, and does one step each time.
    app.backend().SetIdleHandler([&] {
        switch (step++) {
        case 0: {
            dialog = dynamic_cast<TfrmNewLotto*>(vcl::Screen->ActiveCustomForm());
            if (!dialog) return false;
            gdi::TRect r;
            wm::GetWindowRect(dialog->Handle(), &r);
            const gdi::TPoint middle{(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
            const wm::HWND hit = wm::WindowFromPoint(middle);
            // The middle of the dialog may belong to one of its child controls, so the window hit
            // is traced to its root before the comparison.
            seen.push_back(std::string("hit ") + (hit && wm::GetAncestor(hit, wm::GA_ROOT) == dialog->Handle()
                                                      ? "New Lottery"
                                                      : "another window"));
            seen.push_back(
                std::string("topmost ") +
                ((wm::GetWindowLongPtr(dialog->Handle(), wm::GWL_EXSTYLE) & wm::WS_EX_TOPMOST) ? "yes" : "no"));
            click(dialog->Edit1);
            return true;
        }
        case 1:
            seen.push_back(std::string("country edit focused ") + (dialog->Edit1->Focused() ? "yes" : "no"));
            click(dialog->Edit2);
            return true;
        case 2:
            seen.push_back(std::string("name edit focused ") + (dialog->Edit2->Focused() ? "yes" : "no"));
            click(dialog->RadioButton2);
            return true;
        case 3:
            seen.push_back(std::string("with bonus ") +
                           (dialog->RadioButton2->Checked() && dialog->ComboBox4->Visible() ? "yes" : "no"));
            click(dialog->RadioButton1);
            return true;
        case 4:
            seen.push_back(std::string("no bonus ") +
                           (dialog->RadioButton1->Checked() && !dialog->ComboBox4->Visible() ? "yes" : "no"));
            click(dialog->LMDTextButton4); // Ok with nothing typed: the country edit gets the focus
            return true;
        case 5:
            seen.push_back(std::string("Ok: country edit focused ") + (dialog->Edit1->Focused() ? "yes" : "no"));
            gdi::testing::SaveTestPng(*wm::CopyWindowPixels(dialog->Handle()), "new_lottery_modal");
            click(dialog->LMDTextButton3);
            return true;
        // Reached only if the click on Close did not end the dialog. It closes the dialog from
        // code so that the test cannot hang, and the extra note makes the final comparison fail.
        // The posted WM_NULL does nothing itself but gives the loop a message to wake up on.
        default:
            seen.push_back("still open after Close");
            dialog->Close();
            wm::PostMessage(dialog->Handle(), wm::WM_NULL, 0, 0);
            return true;
        }
    });
    select->LMDTextButton4Click(nullptr);
    // The handler holds references to this test's local variables, so it must be removed before
    // they go out of scope.
    app.backend().SetIdleHandler(nullptr);
    EXPECT_EQ(seen, (std::vector<std::string>{"hit New Lottery", "topmost yes", "country edit focused yes",
                                              "name edit focused yes", "with bonus yes", "no bonus yes",
                                              "Ok: country edit focused yes"}));
    EXPECT_TRUE(messages.Shown.empty());
    // A modal dialog disables its owner while it is open; afterwards the selection must be enabled
    // and active again.
    EXPECT_TRUE(wm::IsWindowEnabled(select->Handle()));
    EXPECT_EQ(wm::GetActiveWindow(), select->Handle());
}

// Shows New Lottery without a modal loop, so each test goes on after Show and works the controls
// itself.
class NewLotteryWindow : public SelectionWindow {
protected:
    void SetUp() override {
        SelectionWindow::SetUp();
        dialog.reset(vcl::New<TfrmNewLotto>(select.get()));
        dialog->Show();
        app.pump();
    }
    void TearDown() override {
        // The dialog is owned by the selection dialog, so it is released before the base class
        // takes its part down, in the reverse order of SetUp.
        dialog.reset();
        SelectionWindow::TearDown();
    }
    vcl::TObjectPtr<TfrmNewLotto> dialog;
};

TEST_F(NewLotteryWindow, StartsOnTheSelectionsGroupWithTheBonusListHidden) {
    EXPECT_EQ(dialog->Caption(), "New Lottery");
    EXPECT_EQ(dialog->ComboBox1->Text(), "Other");
    EXPECT_EQ(dialog->ComboBox2->Text(), "5");
    EXPECT_EQ(dialog->ComboBox3->Text(), "45");
    EXPECT_EQ(dialog->ComboBox3->Items()->Strings(dialog->ComboBox3->Items()->Count() - 1), "");
    EXPECT_FALSE(dialog->ComboBox4->Visible());
    EXPECT_FALSE(dialog->Label7->Visible());
    // Setting the state from code is enough to show or hide the Bonus list and its label; no mouse
    // click is needed.
    dialog->RadioButton2->SetChecked(true);
    EXPECT_TRUE(dialog->ComboBox4->Visible());
    EXPECT_TRUE(dialog->Label7->Visible());
    dialog->RadioButton1->SetChecked(true);
    EXPECT_FALSE(dialog->ComboBox4->Visible());
    EXPECT_EQ(dialog->Label8->Caption(), "In Lottery Name frist must be character, don't include \" ,_,.,-\".");
    gdi::testing::SaveTestPng(*wm::CopyWindowPixels(dialog->Handle()), "new_lottery_dialog");
}

TEST_F(NewLotteryWindow, EmptyEntriesAndAnEmptyFromAreRefusedAndAGoodGameIsCreated) {
    dialog->LMDTextButton4->Click(); // nothing typed: the country edit gets the focus, no message
    EXPECT_TRUE(dialog->Edit1->Focused());
    EXPECT_TRUE(messages.Shown.empty());

    dialog->Edit1->SetText("Ontario");
    dialog->Edit2->SetText("Jackpot");
    dialog->ComboBox3->SetItemIndex(dialog->ComboBox3->Items()->Count() - 1); // the empty "From"
    dialog->LMDTextButton4->Click();
    ASSERT_EQ(messages.Shown.size(), 1u);
    EXPECT_FALSE(rtl::FileExists(install / "lottery data/Jackpot6.db"));
    EXPECT_TRUE(dialog->Visible());

    dialog->ComboBox2->SetItemIndex(3);  // Match 6
    // The list starts at 15 and rises by one, so index 34 is 15 + 34 = 49. In the same way index 3
    // of the Match list, which starts at 3, is 6.
    dialog->ComboBox3->SetItemIndex(34); // From 49
    // No bonus count is picked; the row expected below ends in 1, the value the list offers by
    // itself.
    dialog->RadioButton2->SetChecked(true);
    dialog->LMDTextButton4->Click();
    app.pump();
    EXPECT_TRUE(rtl::FileExists(install / "lottery data/Jackpot649.db"));
    EXPECT_FALSE(dialog->Visible());
    const auto rows = Rows("OtherCountris");
    EXPECT_EQ(rows.back(), "Ontario|Jackpot-649|49|6|1");
    // The selection dialog shows its catalogue again, with the new row.
    EXPECT_EQ(data->selottoQuery->RecordCount(), static_cast<int>(rows.size()));

    // The same name again clashes.
    dialog->Show();
    // The entries typed before are still in the dialog, so this Ok asks for Jackpot649 a second
    // time.
    dialog->LMDTextButton4->Click();
    // back() is needed because the message about the empty From is still first in the list.
    EXPECT_EQ(messages.Shown.back().Text, "lottery Name clash, please replace other name!");
    EXPECT_TRUE(dialog->Edit2->Focused());
}

} // namespace
