// The in-place search and the find dialog on a real SQLite table: the search text that takes the record's case,
// letters beyond ASCII in any case, next and prior matches, the time-out, Backspace; the dialog's matching modes,
// directions, a second "Find next", the "not found" message, a closed dataset and the text box left unmodified by
// Enter; every other case-blind match of the grid (pick-list completion, LocateInStrings) folding every script.
#include "GridTestSupport.h"
#include "platform/backend/null/testing/InputInjector.h"

#include "grid/DBGridEhFindDlgs.h"
#include "grid/DBGridEhInplace.h"
#include "platform/rtl/CaseFold.h"
#include "platform/vcl/Forms.h"
#include "platform/wm/Queue.h"

using gridtest::GridTest;

namespace {

class GridSearch : public GridTest {
protected:
    void SetUp() override {
        GridTest::SetUp();
        application = new vcl::TApplication(nullptr);
    }
    void TearDown() override {
        grid.reset();
        vcl::Free(application);
        GridTest::TearDown();
    }
    std::string Current(const char* field = "Name") { return query->FieldByName(field)->AsString(); }
    vcl::TApplication* application = nullptr;
};

} // namespace

TEST_F(GridSearch, TypedCharactersFindTheFirstRecordThatStartsWithThem) {
    OpenTable("ldData", "Words", "Name char(6)", {{"Abc"}, {"abd"}, {"b"}});
    PlaceGrid(200, 120);
    query->First();
    grid->StartInplaceSearch("a", DBGridEhInplaceSearchTimeOut, inpsFromFirstEh);
    grid->StartInplaceSearch("b", DBGridEhInplaceSearchTimeOut, inpsFromFirstEh);
    EXPECT_TRUE(grid->InplaceSearching());
    EXPECT_EQ(grid->InplaceSearchText(), "Ab"); // the case of the record
    EXPECT_EQ(Current(), "Abc");
    grid->StartInplaceSearch("d", DBGridEhInplaceSearchTimeOut, inpsFromFirstEh);
    EXPECT_EQ(grid->InplaceSearchText(), "abd");
    EXPECT_EQ(Current(), "abd");
    grid->StartInplaceSearch("x", DBGridEhInplaceSearchTimeOut, inpsFromFirstEh);
    EXPECT_EQ(grid->InplaceSearchText(), "abd");
    EXPECT_EQ(Current(), "abd");

    // The next and prior matches of "Ab", in any case; at the end nothing moves.
    grid->StopInplaceSearch();
    query->First();
    grid->StartInplaceSearch("Ab", -1, inpsFromFirstEh);
    grid->StartInplaceSearch("", -1, inpsToNextEh);
    EXPECT_EQ(Current(), "abd");
    grid->StartInplaceSearch("", -1, inpsToNextEh);
    EXPECT_EQ(Current(), "abd");
    grid->StartInplaceSearch("", -1, inpsToPriorEh);
    EXPECT_EQ(Current(), "Abc");
    EXPECT_EQ(grid->InplaceSearchText(), "Ab");
}

// Case is ignored in any script: the typed text is compared with as many characters of the record's text as it has,
// both folded, and the search text takes the record's spelling.
TEST_F(GridSearch, TypedLettersBeyondAsciiFindRecordsInAnyCase) {
    OpenTable("ldData", "Cakes", "Name char(12)",
              {{"Apple"},
               {"\xC3\x89"
                "clair"},
               {"\xC3\xA9"
                "cu"},
               {"Kelvin"},
               {"\xC5\xBF"
                "tollen"},
               {"\xCE\xA3"
                "IGMA"}});
    PlaceGrid(200, 160);
    struct Case {
        const char* typed;
        const char* found;  // the record it stands on afterwards
        const char* search; // the search text then
    };
    const Case cases[] = {
        {"\xC3\xA9",
         "\xC3\x89"
         "clair",
         "\xC3\x89"}, // é finds Éclair first
        {"\xC3\xA9"
         "CU",
         "\xC3\xA9"
         "cu",
         "\xC3\xA9"
         "cu"},
        {"\xE2\x84\xAA"
         "el",
         "Kelvin", "Kel"}, // the Kelvin sign (three bytes) finds K (one)
        {"st",
         "\xC5\xBF"
         "tollen",
         "\xC5\xBF"
         "t"}, // s finds the long s (two bytes)
        {"\xCF\x83"
         "ig",
         "\xCE\xA3"
         "IGMA",
         "\xCE\xA3"
         "IG"}, // small sigma, capital in the record
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        grid->StopInplaceSearch();
        query->First();
        grid->StartInplaceSearch(c.typed, -1, inpsFromFirstEh);
        EXPECT_EQ(Current(), c.found);
        EXPECT_EQ(grid->InplaceSearchText(), c.search);
    }
    // A text no record begins with leaves the record where it was.
    grid->StopInplaceSearch();
    query->First();
    grid->StartInplaceSearch("\xC3\xA9"
                             "x",
                             -1, inpsFromFirstEh);
    EXPECT_EQ(Current(), "Apple");
}

// The grid's other case-blind matches fold letters of every script as the in-place search does: a text typed in a
// pick-list cell completes to the list's line, LocateInStrings finds the line, and the find dialog (from the
// beginning of a field, case-blind) finds the record.
TEST_F(GridSearch, EveryCaseBlindMatchFoldsLettersOfEveryScript) {
    const std::vector<std::string>& lines = gridtest::kFoldedLines;
    std::vector<std::vector<std::string>> rows;
    for (const std::string& line : lines) rows.push_back({line});
    OpenTable("ldData", "Words", "Name char(12)", rows);
    TColumnEh* column = grid->Columns()->GetColumn(0);
    for (const std::string& line : lines) column->PickList()->Add(line);
    grid->SetOptions(grid->Options() + dgEditing);
    PlaceGrid(200, 160);
    host->Show();
    app->pump();
    rtl::TStringList list;
    list.SetVector(lines);
    wm::testing::InputInjector input(*app);
    for (const gridtest::FoldedTyping& c : gridtest::kFoldedTypings) {
        std::string typed;
        for (char32_t ch : c.typed) typed += rtl::Utf8Char(ch);
        SCOPED_TRACE(typed);
        const std::string& line = lines[c.line];
        EXPECT_EQ(LocateInStrings(list, typed, db::loPartialKey), static_cast<int>(c.line));
        EXPECT_EQ(LocateInStrings(list, rtl::FoldCase(line), 0), static_cast<int>(c.line));

        // Typed into the first record's cell, every character completing what is before it.
        query->First();
        grid->SetFocus();
        app->pump();
        input.tap(wm::VK_F2);
        auto* editor = dynamic_cast<TDBGridInplaceEdit*>(grid->InplaceEditor());
        ASSERT_NE(editor, nullptr);
        editor->SetSelStart(0);
        editor->SetSelLength(static_cast<int>(editor->Text().size()));
        for (char32_t ch : c.typed) wm::SendMessage(editor->Handle(), wm::WM_CHAR, ch, 0);
        EXPECT_EQ(editor->Text(), line);
        EXPECT_EQ(editor->SelStart(), static_cast<int>(rtl::Utf8Prefix(line, c.typed.size()).size()));
        input.tap(wm::VK_ESCAPE);
        input.tap(wm::VK_ESCAPE);

        query->First();
        ExcecuteDBGridEhFindDialog(grid.get(), typed, "", {}, false);
        TDBGridEhFindDlg* dlg = DBGridEhFindDlg;
        ASSERT_NE(dlg, nullptr);
        dlg->cbMatchinType->SetItemIndex(2); // from the beginning of a field
        dlg->cbCharCase->SetChecked(false);
        dlg->cbFindDirection->SetItemIndex(2); // all, from the first record
        dlg->cbTextChange(dlg->cbFindDirection);
        dlg->FindNext(false);
        EXPECT_EQ(Current(), line);
        dlg->Close();
        app->pump();
    }
}

TEST_F(GridSearch, ASearchStartedByTypingEndsAfterItsTimeOut) {
    OpenTable("ldData", "Words", "Name char(6)", {{"Abc"}, {"abd"}});
    PlaceGrid(200, 120);
    grid->StartInplaceSearch("a", DBGridEhInplaceSearchTimeOut, inpsFromFirstEh);
    EXPECT_TRUE(grid->InplaceSearchTimerActive());
    app->advance(1400);
    EXPECT_TRUE(grid->InplaceSearching());
    // Backspace restarts the timer; an empty text stays in search mode.
    grid->InplaceSearchBackspace();
    EXPECT_EQ(grid->InplaceSearchText(), "");
    app->advance(1400);
    EXPECT_TRUE(grid->InplaceSearching());
    app->advance(200);
    EXPECT_FALSE(grid->InplaceSearching());
    EXPECT_FALSE(grid->InplaceSearchTimerActive());
    // A search without a time-out stays.
    grid->StartInplaceSearch("", -1, inpsFromFirstEh);
    app->advance(5000);
    EXPECT_TRUE(grid->InplaceSearching());
}

TEST_F(GridSearch, FindDialogMatchesCellsInEachMode) {
    OpenTable("ldData", "Codes", "Name char(6), Code char(6)", {{"ax", "X"}, {"x", "b"}, {"bx", "xa"}});
    PlaceGrid(200, 120);
    ExcecuteDBGridEhFindDialog(grid.get(), "x", "", {}, false);
    TDBGridEhFindDlg* dlg = DBGridEhFindDlg;
    ASSERT_NE(dlg, nullptr);
    EXPECT_EQ(dlg->Caption(), "Find text");
    EXPECT_EQ(dlg->cbFindIn->Items()->Count(), 3); // Name, Code, <All>
    // Find in the current column (Name) at first: switch to <All>, which restarts.
    dlg->cbFindIn->SetItemIndex(2);
    dlg->cbFindInChange(dlg->cbFindIn);
    ASSERT_EQ(dlg->FindColumns().size(), 2u);
    dlg->cbFindDirection->SetItemIndex(1); // Down
    dlg->cbTextChange(dlg->cbFindDirection);
    dlg->cbMatchinType->SetItemIndex(1); // Whole field
    query->First();
    struct Step {
        const char* name;
        int column;
    };
    // Whole field, case-blind: X, then x, then nothing more (xa is no whole match).
    for (const Step& step : {Step{"ax", 1}, Step{"x", 0}}) {
        dlg->FindNext(false);
        EXPECT_EQ(Current(), step.name);
        EXPECT_EQ(grid->SelectedIndex(), step.column);
    }
    app->backend().ExpectMessageBox(wm::IDOK);
    dlg->FindNext(false);
    ASSERT_FALSE(app->backend().Shown().empty());
    EXPECT_EQ(app->backend().Shown().back().Text, "String \"x\" not found.");
    EXPECT_EQ(Current(), "x"); // the position before the failed search

    // From the beginning of a field, with the case: "x" starts only "x" and "xa".
    dlg->cbMatchinType->SetItemIndex(2);
    dlg->cbCharCase->SetChecked(true);
    dlg->cbFindDirection->SetItemIndex(2); // All: from the first record
    dlg->cbTextChange(dlg->cbFindDirection);
    dlg->FindNext(false);
    EXPECT_EQ(Current(), "x");
    dlg->FindNext(false);
    EXPECT_EQ(Current(), "bx");
    EXPECT_EQ(grid->SelectedIndex(), 1);
    // Any part, upward from there: "bx" in Name first.
    dlg->cbMatchinType->SetItemIndex(0);
    dlg->cbFindDirection->SetItemIndex(0); // Up
    dlg->cbTextChange(dlg->cbFindDirection);
    dlg->FindNext(false);
    EXPECT_EQ(Current(), "bx");
    EXPECT_EQ(grid->SelectedIndex(), 1);
    dlg->FindNext(false);
    EXPECT_EQ(Current(), "bx");
    EXPECT_EQ(grid->SelectedIndex(), 0);

    // A closed dataset: nothing happens and no message.
    const size_t shown = app->backend().Shown().size();
    query->Close();
    dlg->FindNext(false);
    EXPECT_EQ(app->backend().Shown().size(), shown);
    dlg->Close();
}

TEST_F(GridSearch, FindDialogKeepsItsHistoryAndLeavesEnterToAnOpenList) {
    OpenTable("ldData", "Codes", "Name char(6), Code char(6)", {{"ax", "X"}, {"x", "b"}, {"bx", "xa"}});
    PlaceGrid(200, 120);
    ExcecuteDBGridEhFindDialog(grid.get(), "bx", "", {}, false);
    TDBGridEhFindDlg* dlg = DBGridEhFindDlg;
    ASSERT_NE(dlg, nullptr);
    wm::testing::InputInjector input(*app);
    // "Find in" offers only its listed captions (they are its keys too).
    EXPECT_TRUE(dlg->cbFindIn->KeyMode());
    EXPECT_EQ(dlg->cbFindIn->Text(), "Name") << "the grid's current column";
    dlg->FindNext(false);
    EXPECT_EQ(Current(), "bx");
    // A text typed over the old one restarts the search; both texts stay in the history.
    dlg->cbText->SetFocus();
    dlg->cbText->SelectAll();
    input.type("ax");
    EXPECT_TRUE(dlg->Restart());
    dlg->FindNext(false);
    EXPECT_EQ(Current(), "ax");
    ASSERT_EQ(dlg->cbText->Items()->Count(), 2);
    EXPECT_EQ(dlg->cbText->Items()->Get(0), "bx");
    EXPECT_EQ(dlg->cbText->Items()->Get(1), "ax");

    // With the history dropped down, Enter belongs to the list: no search runs.
    query->Last();
    dlg->cbText->DropDown();
    ASSERT_TRUE(dlg->cbText->ListVisible());
    uint16_t key = wm::VK_RETURN;
    dlg->FormKeyDown(dlg, key, {});
    EXPECT_EQ(key, wm::VK_RETURN);
    EXPECT_EQ(Current(), "bx");
    EXPECT_TRUE(dlg->cbText->Modified()) << "the typed text is still a change of the box";
    dlg->cbText->CloseUp(false);
    // Closed, Enter searches on from the last match: nothing after it, and the dialog says so. The text searched for
    // is no longer a change of the box.
    app->backend().ExpectMessageBox(wm::IDOK);
    dlg->FormKeyDown(dlg, key, {});
    EXPECT_EQ(key, 0);
    EXPECT_FALSE(dlg->cbText->Modified());
    ASSERT_FALSE(app->backend().Shown().empty());
    EXPECT_EQ(app->backend().Shown().back().Text, "String \"ax\" not found.");
    dlg->Close();
}
