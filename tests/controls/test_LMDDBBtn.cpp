// The data navigator over a real SQLite table of the data layer: which buttons are enabled at the first, last and a
// middle record, on an empty, closed, read-only or edited dataset and without a data source; what each click does to
// the cursor; the deletion's confirmation; placement in one row and in rows; hints and captions by visible button;
// the filter button's special rule; the bookmark container; the data-aware speed button; and the look of the game
// selection window's navigator (coloured glyphs, flat, one row).
#include "GraphicButtonsTestSupport.h"

#include "controls/LMDBevel.h"
#include "controls/LMDBookmarkCont.h"
#include "controls/LMDDBBtn.h"
#include "controls/LMDDBSpeedButton.h"
#include "controls/LMDGlyph.h"
#include "platform/db/DBTables.h"
#include "platform/rtl/AppPaths.h"
#include "platform/rtl/Files.h"
#include "platform/vcl/Streaming.h"
#include "platform/wm/Messages.h"
#include "tests/support/TestSupport.h"

#include <functional>
#include <memory>

namespace buttons_test {
namespace {

using gdi::testing::Legend;

// Runs navigators, single data-aware buttons and bookmark containers against a real table in a
// temporary directory, and checks enabled states, cursor moves, events, placement and pixels. A
// test usually calls MakeTable, then ShowNavigator, then links the navigator to the data source;
// from then on dataset changes reach the buttons through that link, and clicks go the other way to
// the dataset. Enabled states are compared as short letter strings. The navigator is freed before
// its data source, and that before the table and the database. Message boxes are announced to the
// backend, with their answer, before the call that raises them.
constexpr std::string_view kNavigatorForm = R"(object F: TButtonsForm
  Width = 400
  Height = 200
  object Nav: TLMDDBNavigator
    Left = 8
    Top = 8
    Width = 280
    Height = 26
    Bevel.Mode = bmCustom
    Buttons = [nbFirst, nbPrior, nbNext, nbLast]
    CtlXP = False
    Flat = True
    GlyphSet = ngColored
    SingleLine = True
  end
end
)";

class NavigatorTest : public ButtonsTest {
public:
    // Prepares the classes that form text names and a database of its own under the temporary
    // directory. The alias and the application directory are process-wide state, so the old
    // directory is remembered and both are undone in the destructor.
    NavigatorTest() {
        RegisterClasses<TLMDDBNavigator, TLMDDBSpeedButton, TLMDBookmarkCont>();
        previousDir_ = rtl::ApplicationDir();
        rtl::SetApplicationDir(dir.Path());
        rtl::CreateDir(dir / "lottery data");
        db::Session().AddStandardAlias("a_navData", dir / "lottery data", "PARADOX");
        database_ = std::make_unique<db::TDatabase>();
        database_->DatabaseName = "navData";
        database_->AliasName = "a_navData";
    }
    // Takes things down from user to used: navigator, data source, table, database, and only then
    // the alias the database refers to. The temporary directory is a member, so it goes after this
    // body has run and the table's files are no longer in use.
    ~NavigatorTest() override {
        Free(nav); // before the data source it links to
        nav = nullptr;
        source.reset();
        table.reset();
        database_.reset();
        db::Session().DeleteAlias("a_navData");
        rtl::SetApplicationDir(previousDir_);
    }

    // A table "Games" of that many rows ("G1", "G2" ...), opened, behind a data source.
    void MakeTable(int Rows, bool ReadOnly = false) {
        // The table is created by SQL, so no "Games" may exist yet; a test that needs a second one
        // has to drop the first.
        db::TQuery q;
        q.DatabaseName = "navData";
        q.SQL().Add("create table Games (Name char(10))");
        q.ExecSQL();
        table = std::make_unique<db::TTable>();
        table->DatabaseName = "navData";
        table->TableName = "Games";
        table->Open();
        for (int i = 1; i <= Rows; ++i) {
            table->Append();
            table->Fields(0)->SetAsString("G" + std::to_string(i));
            table->Post();
        }
        // Appending leaves the cursor on the last row, while the tests count on starting at G1.
        table->First();
        // The rows have to be written before the table turns read-only, and the switch is made
        // while it is closed.
        if (ReadOnly) {
            table->Close();
            table->ReadOnly = true;
            table->Open();
        }
        source = std::make_unique<db::TDataSource>();
        source->SetDataSet(table.get());
    }
    // Takes the navigator out of the form's ownership, so that the form does not free it a second
    // time. The data source is not linked here: each test does that itself, when it needs it.
    void ShowNavigator() {
        Show(kNavigatorForm);
        nav = Find<TLMDDBNavigator>("Nav");
        form()->RemoveComponent(nav); // the test frees it before the data source
    }
    // "FPNL" style: each of the navigator's buttons in Kinds, upper case when enabled, lower case when not.
    std::string Enabled(std::initializer_list<std::pair<TLMDNavigateBtn, char>> Kinds) {
        // The letters come out in the order of Kinds, which must hold capital ASCII letters: 'F'
        // stays "F" for an enabled button and becomes "f" for a disabled one.
        std::string out;
        for (auto [kind, letter] : Kinds)
            out += nav->Button(kind)->Enabled() ? letter : static_cast<char>(letter - 'A' + 'a');
        return out;
    }
    std::string MoveButtons() { return Enabled({{nbFirst, 'F'}, {nbPrior, 'P'}, {nbNext, 'N'}, {nbLast, 'L'}}); }
    // Post reads as S, Clear as X and Close as Q, since C stands for Cancel. "IDEscRxoQ" is
    // therefore plain browsing: Insert, Delete, Edit, Refresh and Close enabled; Post, Cancel,
    // Clear and Open not.
    std::string EditButtons() {
        return Enabled({{nbInsert, 'I'},
                        {nbDelete, 'D'},
                        {nbEdit, 'E'},
                        {nbPost, 'S'},
                        {nbCancel, 'C'},
                        {nbRefresh, 'R'},
                        {nbClear, 'X'},
                        {nbOpen, 'O'},
                        {nbClose, 'Q'}});
    }
    std::string Current() { return table->Fields(0)->AsString(); }

    // Declared before the table and the database, so it is destroyed after them.
    testing_support::TempDir dir;
    std::unique_ptr<db::TTable> table;
    std::unique_ptr<db::TDataSource> source;
    TLMDDBNavigator* nav = nullptr;

private:
    std::string previousDir_;
    std::unique_ptr<db::TDatabase> database_;
};

TEST_F(NavigatorTest, WhichButtonsAreEnabled) {
    struct Case {
        const char* name;
        int rows;
        bool readOnly;
        std::function<void(NavigatorTest&)> act;
        const char* moves; // First Prior Next Last
        const char* edits; // Insert Delete Edit Post Cancel Refresh Clear Open Close
    };
    // Some expectations are easy to get wrong. Inserting at the first record enables First and
    // Prior, while editing there does not. An empty table refuses Delete but allows Edit. A
    // disabled navigator gives the same pattern as a closed dataset, with Open still enabled.
    const Case cases[] = {
        {"first record", 3, false, nullptr, "fpNL", "IDEscRxoQ"},
        {"a middle record", 3, false, [](NavigatorTest& t) { t.table->Next(); }, "FPNL", "IDEscRxoQ"},
        {"last record", 3, false, [](NavigatorTest& t) { t.table->Last(); }, "FPnl", "IDEscRxoQ"},
        {"an empty table", 0, false, nullptr, "fpnl", "IdEscRxoQ"},
        {"editing", 3, false, [](NavigatorTest& t) { t.table->Edit(); }, "fpNL", "IDeSCRXoQ"},
        {"inserting", 3, false, [](NavigatorTest& t) { t.table->Insert(); }, "FPNL", "IDeSCRXoQ"},
        {"posted again", 3, false,
         [](NavigatorTest& t) {
             t.table->Edit();
             t.table->Post();
         },
         "fpNL", "IDEscRxoQ"},
        {"read-only", 3, true, nullptr, "fpNL", "idescrxoQ"},
        {"closed: only Open", 3, false, [](NavigatorTest& t) { t.table->Close(); }, "fpnl", "idescrxOq"},
        {"no data source: nothing, not even Open", 3, false, [](NavigatorTest& t) { t.nav->SetDataSource(nullptr); },
         "fpnl", "idescrxoq"},
        {"navigator disabled", 3, false, [](NavigatorTest& t) { t.nav->SetEnabled(false); }, "fpnl", "idescrxOq"},
        {"enabled again", 3, false,
         [](NavigatorTest& t) {
             t.nav->SetEnabled(false);
             t.nav->SetEnabled(true);
         },
         "fpNL", "IDEscRxoQ"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        MakeTable(k.rows, k.readOnly);
        ShowNavigator();
        nav->SetDataSource(source.get());
        // The action runs after the link is made, so the buttons have to follow the change by
        // themselves instead of reading the final state once.
        if (k.act) k.act(*this);
        EXPECT_EQ(MoveButtons(), k.moves);
        EXPECT_EQ(EditButtons(), k.edits);
        // The cases share one fixture, so each clears up in the destructor's order and then drops
        // the table; otherwise the next MakeTable could not create "Games" again.
        Free(nav);
        nav = nullptr;
        source.reset();
        table.reset();
        db::TQuery drop;
        drop.DatabaseName = "navData";
        drop.SQL().Add("drop table Games");
        drop.ExecSQL();
    }
}

TEST_F(NavigatorTest, EachClickMovesTheCursor) {
    MakeTable(4);
    ShowNavigator();
    nav->SetDataSource(source.get());
    app.pump();
    struct Step {
        TLMDNavigateBtn button;
        const char* current;
        const char* moves;
    };
    // The steps are a chain, each starting where the one before ended: G1, G2, G4, G3, G1, G2.
    // That visits both ends and a middle record.
    const Step steps[] = {{nbNext, "G2", "FPNL"},
                          {nbLast, "G4", "FPnl"},
                          {nbPrior, "G3", "FPNL"},
                          {nbFirst, "G1", "fpNL"},
                          {nbNext, "G2", "FPNL"}};
    for (const Step& s : steps) {
        SCOPED_TRACE(static_cast<int>(s.button));
        // Four buttons share 280 x 26 pixels, so each is 70 x 26 and (35, 13) is its centre.
        ClickAt(nav->Button(s.button), {35, 13});
        EXPECT_EQ(Current(), s.current);
        EXPECT_EQ(MoveButtons(), s.moves);
    }
}

TEST_F(NavigatorTest, AClickRunsTheEventsAroundTheAction) {
    MakeTable(3);
    ShowNavigator();
    nav->SetDataSource(source.get());
    Lines events;
    nav->OnBeforeNavBtnAction = [&](TObject*, TLMDNavigateBtn b) {
        // The handlers read the cursor at the moment they run, which proves the order: the first
        // still sees G1, the second already G2. The 2 is the numeric value of nbNext.
        events.push_back("before " + std::to_string(b) + " at " + Current());
    };
    nav->OnNavBtnClick = [&](TObject*, TLMDNavigateBtn b) {
        events.push_back("after " + std::to_string(b) + " at " + Current());
    };
    nav->ClickButton(nbNext);
    EXPECT_EQ(events, (Lines{"before 2 at G1", "after 2 at G2"}));
    events.clear();
    // The table stays open, only the navigator loses it, so Current can still be read and shows
    // that the cursor did not move from G2.
    nav->SetDataSource(nullptr);
    nav->ClickButton(nbNext);
    EXPECT_EQ(events, (Lines{"after 2 at G2"})) << "without a data source only the click event";
}

TEST_F(NavigatorTest, DeleteAsksFirstAndCancelKeepsTheRecord) {
    MakeTable(3);
    ShowNavigator();
    nav->SetButtons({nbFirst, nbDelete});
    nav->SetDataSource(source.get());
    // The first answer is Cancel, so the count must stay at 3; with OK it drops to 2, and the
    // cursor moves from the deleted G1 to G2.
    app.backend().ExpectMessageBox(wm::IDCANCEL, "Delete record?");
    nav->ClickButton(nbDelete);
    EXPECT_EQ(table->RecordCount(), 3);
    app.backend().ExpectMessageBox(wm::IDOK, "Delete record?");
    nav->ClickButton(nbDelete);
    EXPECT_EQ(table->RecordCount(), 2);
    EXPECT_EQ(Current(), "G2");
    nav->SetConfirmDelete(false);
    nav->ClickButton(nbDelete);
    EXPECT_EQ(table->RecordCount(), 1) << "no question without ConfirmDelete";
}

TEST_F(NavigatorTest, ClearOutsideEditingPassesTheDatasetErrorOn) {
    MakeTable(1);
    ShowNavigator();
    nav->SetDataSource(source.get());
    // Clear is disabled while browsing and is not among the visible buttons, yet ClickButton still
    // runs its action. The error therefore comes from the dataset and has to reach the caller.
    EXPECT_THROW(nav->ClickButton(nbClear), db::EDatabaseError);
    table->Edit();
    nav->ClickButton(nbClear);
    EXPECT_TRUE(table->Fields(0)->IsNull());
}

TEST_F(NavigatorTest, RemoveFilterFollowsTheDatasetAtEveryDataChangeEvenWhileDisabled) {
    MakeTable(3);
    ShowNavigator();
    nav->SetDataSource(source.get());
    EXPECT_FALSE(nav->Button(nbRemoveFilter)->Enabled());
    nav->ClickButton(nbSetFilter);
    EXPECT_TRUE(table->Filtered());
    EXPECT_TRUE(nav->Button(nbRemoveFilter)->Enabled());
    // Disabling the navigator turns Next off, but RemoveFilter follows the dataset's Filtered
    // state. It is checked only after a data change, so nothing is said about its state directly
    // after SetEnabled.
    nav->SetEnabled(false);
    table->Next(); // a data change
    EXPECT_TRUE(nav->Button(nbRemoveFilter)->Enabled());
    EXPECT_FALSE(nav->Button(nbNext)->Enabled());
    nav->SetEnabled(true);
    nav->ClickButton(nbRemoveFilter);
    EXPECT_FALSE(nav->Button(nbRemoveFilter)->Enabled());
}

TEST_F(NavigatorTest, PlacementInOneRowAndInRows) {
    struct Case {
        const char* name;
        bool singleLine;
        TLMDNavButtons buttons;
        int width, height;
        int outWidth, outHeight;
        gdi::TRect second; // the bounds of the second visible button
        gdi::TRect sixth;  // and of the sixth (empty: none)
    };
    const TLMDNavButtons ten{nbFirst, nbPrior, nbNext, nbLast, nbInsert, nbDelete, nbEdit, nbPost, nbCancel, nbRefresh};
    // In one row the width is shared evenly: 280 / 4 = 70 and 300 / 10 = 30, which puts the sixth
    // button at 5 * 30 = 150. Ten buttons in 100 x 40 make two rows of five, 20 x 18 each, so the
    // sixth starts the second row at (0, 18). In 50 x 10 the minimum of 20 x 18 wins and the
    // navigator grows to 4 * 20 = 80 by 18.
    const Case cases[] = {
        {"the game selection window's",
         true,
         {nbFirst, nbPrior, nbNext, nbLast},
         280,
         26,
         280,
         26,
         {70, 0, 140, 26},
         {}},
        {"ten in rows of five", false, ten, 100, 40, 100, 37, {20, 0, 40, 18}, {0, 18, 20, 36}},
        {"ten in one row", true, ten, 300, 20, 300, 20, {30, 0, 60, 20}, {150, 0, 180, 20}},
        {"one row too narrow for the minimum",
         true,
         {nbFirst, nbPrior, nbNext, nbLast},
         50,
         10,
         80,
         18,
         {20, 0, 40, 18},
         {}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // Before its window exists the navigator fits the size it is given to its buttons.
        auto* n = new TLMDDBNavigator(nullptr);
        n->Bevel()->SetMode(bmCustom);
        n->SetSingleLine(k.singleLine);
        n->SetButtons(k.buttons);
        // The bounds come last, so that the size is fitted to the row mode and the buttons already
        // chosen.
        n->SetBounds(0, 0, k.width, k.height);
        EXPECT_EQ(n->Width(), k.outWidth);
        EXPECT_EQ(n->Height(), k.outHeight);
        EXPECT_EQ(n->Button(nbPrior)->BoundsRect(), k.second);
        // Sets of four leave the sixth rectangle empty, with Right at 0, and skip this check. In
        // the set of ten, Delete is the sixth button.
        if (k.sixth.Right > 0) {
            EXPECT_EQ(n->Button(nbDelete)->BoundsRect(), k.sixth);
        }
        EXPECT_EQ(n->Button(nbInsert)->Width() == 0, !k.buttons.Contains(nbInsert)) << "hidden ones get no room";
        Free(n);
    }
}

TEST_F(NavigatorTest, HintsAndCaptionsGoToTheVisibleButtonsInOrder) {
    MakeTable(1);
    ShowNavigator();
    nav->SetButtons({nbNext, nbLast});
    rtl::TStringList hints;
    hints.Add("Next game");
    hints.Add("Last game");
    hints.Add("unused");
    nav->SetButtonHints(&hints);
    EXPECT_EQ(nav->Button(nbNext)->Hint(), "Next game");
    EXPECT_EQ(nav->Button(nbLast)->Hint(), "Last game");
    EXPECT_EQ(nav->Button(nbFirst)->Hint(), "");
    rtl::TStringList captions;
    captions.Add(">");
    nav->SetButtonCaptions(&captions);
    EXPECT_EQ(nav->Button(nbNext)->GetText(), ">");
    EXPECT_EQ(nav->Button(nbLast)->GetText(), "") << "a button beyond the lines keeps its own";
    nav->SetShowButtonHints(false);
    EXPECT_FALSE(nav->Button(nbNext)->ShowHint());
}

TEST_F(NavigatorTest, CustomButtonsFollowTheStandardOnesAndReportTheirIndex) {
    MakeTable(1);
    ShowNavigator();
    nav->SetSingleLine(true);
    nav->SetButtons({nbFirst, nbLast});
    auto* extra = nav->CustomButtons()->Add();
    extra->SetCaption("X");
    extra->SetEnabled(true);
    // Two standard buttons and one custom one share 90 pixels, 30 each, so the custom button takes
    // 60 to 90.
    nav->SetBounds(8, 8, 90, 20);
    EXPECT_EQ(extra->Button()->BoundsRect(), (gdi::TRect{60, 0, 90, 20}));
    // Starting at -1 tells a handler that never ran from one that reported index 0. The index
    // counts custom buttons alone, so it is 0 here and not 2.
    int clicked = -1;
    extra->OnClick = [&](TObject*, int Index) { clicked = Index; };
    ClickAt(extra->Button(), {5, 5});
    EXPECT_EQ(clicked, 0);
}

TEST_F(NavigatorTest, ABookmarkContainerOfAnotherDataSourceIsRefused) {
    MakeTable(2);
    ShowNavigator();
    nav->SetDataSource(source.get());
    db::TDataSource other;
    TLMDBookmarkCont marks(nullptr);
    marks.SetDataSource(&other);
    app.backend().ExpectMessageBox(wm::IDOK, "Navigator and Bookmark container must have the same DataSource!!");
    nav->SetBookmark(&marks);
    EXPECT_EQ(nav->Bookmark(), nullptr);
    EXPECT_FALSE(nav->Button(nbSetBookmark)->Enabled());

    marks.SetDataSource(source.get());
    nav->SetBookmark(&marks);
    EXPECT_TRUE(nav->Button(nbSetBookmark)->Enabled());
    app.backend().ExpectMessageBox(wm::IDOK, "must be identical");
    // The container stays with the first source, so moving the navigator away breaks the rule that
    // both share one; a message appears and the link is dropped.
    nav->SetDataSource(&other);
    EXPECT_EQ(nav->Bookmark(), nullptr) << "changing the navigator's source unlinks the container";
}

TEST_F(NavigatorTest, TheBookmarkButtonsStoreGoAndDrop) {
    MakeTable(4);
    ShowNavigator();
    nav->SetDataSource(source.get());
    TLMDBookmarkCont marks(nullptr);
    marks.SetDataSource(source.get());
    nav->SetBookmark(&marks);
    Lines events;
    marks.OnAfterAdd = [&](TObject*) { events.push_back("add"); };
    marks.OnAfterGoto = [&](TObject*) { events.push_back("goto"); };
    marks.OnAfterDelete = [&](TObject*) { events.push_back("delete"); };

    // An index of -1 means that the list is empty.
    EXPECT_EQ(marks.Bookmark(), -1);
    nav->ClickButton(nbGotoBookmark);
    EXPECT_EQ(events, Lines{}) << "nothing to go to";
    nav->ClickButton(nbSetBookmark); // G1
    nav->ClickButton(nbSetBookmark); // G1 again: unique
    table->Last();
    nav->ClickButton(nbSetBookmark); // G4
    EXPECT_EQ(marks.GetCount(), 2);
    // Three clicks gave two events: the repeated G1 was not stored and so raised none.
    EXPECT_EQ(events, (Lines{"add", "add"}));
    EXPECT_TRUE(marks.IsBookmarked());

    marks.SetBookmark(0);
    nav->ClickButton(nbGotoBookmark);
    EXPECT_EQ(Current(), "G1");
    // With two bookmarks the valid indexes are 0 and 1, so 7 becomes 1 and -5 becomes 0.
    marks.SetBookmark(7);
    EXPECT_EQ(marks.Bookmark(), 1) << "held to the list";
    marks.SetBookmark(-5);
    EXPECT_EQ(marks.Bookmark(), 0);

    // Deleting the last one while the index points to it leaves the index on the new last one.
    marks.SetBookmark(1);
    events.clear();
    nav->ClickButton(nbDeleteBookmark);
    EXPECT_EQ(marks.GetCount(), 1);
    EXPECT_EQ(marks.Bookmark(), 0);
    EXPECT_EQ(events, Lines{"delete"});

    // A bookmark whose record went is dropped when gone to.
    table->First();
    // The one bookmark left points to G1, the record deleted here. Going to it removes the
    // bookmark first and still raises the goto event, unlike the click on an empty list above.
    table->Delete();
    events.clear();
    nav->ClickButton(nbGotoBookmark);
    EXPECT_EQ(marks.GetCount(), 0);
    EXPECT_EQ(marks.Bookmark(), -1);
    EXPECT_EQ(events, (Lines{"delete", "goto"}));
    // The container is a local and is destroyed before the fixture frees the navigator, so the
    // link is undone here.
    nav->SetBookmark(nullptr);
}

TEST_F(NavigatorTest, SwitchingUniqueBookmarksOnDropsLaterDuplicates) {
    MakeTable(3);
    TLMDBookmarkCont marks(nullptr);
    marks.SetDataSource(source.get());
    // Uniqueness has to be off before the adds, or the second G1 would be refused. The list is
    // then G1, G2, G1, and switching it on removes the third entry.
    marks.SetUniqueBookmarks(false);
    marks.AddBookmark();
    table->Next();
    marks.AddBookmark();
    table->First();
    marks.AddBookmark();
    EXPECT_EQ(marks.GetCount(), 3);
    marks.SetUniqueBookmarks(true);
    EXPECT_EQ(marks.GetCount(), 2);
    marks.SetDataSource(nullptr);
    EXPECT_EQ(marks.GetCount(), 0) << "no data source, no bookmarks";
}

TEST_F(NavigatorTest, TheNavigatorsFocusAndKeyEventsAndTheContainersCountArePublished) {
    std::string form(kNavigatorForm);
    // The extra properties go in just before the navigator's own "end", so they belong to it and
    // not to the form.
    form.insert(form.find("  end\nend"), "    TabStop = True\n    OnEnter = Entered\n    OnExit = Exited\n");
    Show(form);
    nav = Find<TLMDDBNavigator>("Nav");
    this->form()->RemoveComponent(nav); // the fixture frees it
    auto* other = new TLMDDBNavigator(this->form());
    other->SetParent(this->form());
    other->SetTop(100);
    // The form gave the navigator, its first control, the focus as it showed: the focus goes elsewhere first.
    other->SetFocus();
    app.pump();
    // Focus changes made during the set-up may have been logged already, so the log is emptied
    // before the two moves that count.
    Log().clear();
    nav->SetFocus();
    app.pump();
    other->SetFocus();
    app.pump();
    EXPECT_EQ(Log(), (Lines{"enter Nav", "exit Nav"}));
    for (const char* name : {"AutoSize", "OnKeyDown", "OnKeyPress", "OnKeyUp"}) {
        SCOPED_TRACE(name);
        const TPropInfo* info = GetPropInfo(*nav, name);
        ASSERT_NE(info, nullptr);
        EXPECT_FALSE(info->IsReadOnly());
    }

    MakeTable(2);
    TLMDBookmarkCont marks(nullptr);
    marks.SetDataSource(source.get());
    marks.AddBookmark();
    const TPropInfo* count = GetPropInfo(marks, "Count");
    ASSERT_NE(count, nullptr);
    EXPECT_TRUE(count->IsReadOnly());
    EXPECT_EQ(GetOrdProp(marks, *count), 1);
    EXPECT_EQ(WriteComponentDescription(&marks).find("Count"), std::string::npos) << "never stored";
    marks.SetDataSource(nullptr);
}

// ---- the data-aware speed button ----

constexpr std::string_view kSpeedForm = R"(object F: TButtonsForm
  Width = 200
  Height = 100
  object B: TLMDDBSpeedButton
    Left = 8
    Top = 8
    Kind = nbFirst
  end
end
)";

TEST_F(NavigatorTest, TheDataAwareSpeedButtonEnablesItselfAsTheNavigatorsButtonWould) {
    struct Case {
        TLMDNavigateBtn kind;
        std::function<void(NavigatorTest&)> act;
        bool enabled;
    };
    const Case cases[] = {
        {nbPrior, nullptr, false},
        {nbNext, nullptr, true},
        {nbNext, [](NavigatorTest& t) { t.table->Last(); }, false},
        {nbDelete, nullptr, true},
        {nbPost, nullptr, false},
        {nbPost, [](NavigatorTest& t) { t.table->Edit(); }, true},
        {nbEdit, [](NavigatorTest& t) { t.table->Edit(); }, false},
        {nbOpen, nullptr, false},
        {nbOpen, [](NavigatorTest& t) { t.table->Close(); }, true},
        {nbClose, nullptr, true},
        {nbSetBookmark, nullptr, false},
    };
    MakeTable(2);
    for (const Case& k : cases) {
        SCOPED_TRACE(static_cast<int>(k.kind));
        // The cases share one table, and an earlier one may have left it closed, in edit mode or
        // at the end. Opening comes first, because a closed table is not in browse state either
        // and would run into Cancel.
        if (!table->Active()) table->Open();
        if (table->State() != db::dsBrowse) table->Cancel();
        table->First();
        Show(kSpeedForm);
        auto* b = Find<TLMDDBSpeedButton>("B");
        b->SetKind(k.kind);
        b->SetDataSource(source.get());
        if (k.act) k.act(*this);
        EXPECT_EQ(b->Enabled(), k.enabled);
        b->SetDataSource(nullptr);
    }
}

TEST_F(NavigatorTest, TheDataAwareSpeedButtonRunsItsActionAndShowsItsPicture) {
    MakeTable(3);
    Show(kSpeedForm);
    auto* b = Find<TLMDDBSpeedButton>("B");
    EXPECT_FALSE(b->Enabled()) << "a new button is disabled";
    EXPECT_EQ(b->GetNumGlyphs(), 1);
    ASSERT_NE(b->GetGlyph(), nullptr);
    EXPECT_EQ(b->GetGlyph()->Width(), 14) << "a cell of the black sheet";
    // The coloured set holds two images side by side, 2 * 14 = 28 pixels, where the black one has
    // a single cell of 14.
    b->SetSet(ngColored);
    EXPECT_EQ(b->GetNumGlyphs(), 2);
    EXPECT_EQ(b->GetGlyph()->Width(), 28) << "normal and disabled image";
    b->SetSet(ngNone);
    EXPECT_TRUE(b->GetGlyph()->Empty());

    b->SetKind(nbLast);
    b->SetDataSource(source.get());
    ASSERT_TRUE(b->Enabled());
    Lines events;
    b->OnNavBtnClick = [&](TObject*, TLMDNavigateBtn) { events.push_back("click " + Current()); };
    ClickAt(b, {5, 5});
    EXPECT_EQ(Current(), "G3");
    EXPECT_EQ(events, Lines{"click G3"});
    EXPECT_FALSE(b->Enabled()) << "at the end Last disables itself";

    db::TDataSource other;
    TLMDBookmarkCont marks(nullptr);
    marks.SetDataSource(&other);
    app.backend().ExpectMessageBox(wm::IDOK, "Button and Bookmark container must have the same DataSource!!");
    b->SetBookmark(&marks);
    EXPECT_EQ(b->Bookmark(), nullptr);
    // The button belongs to the form, while the fixture's destructor frees the data source, so the
    // link is cut before that.
    b->SetDataSource(nullptr);
}

// ---- the look ----

TEST_F(NavigatorTest, TheGameSelectionNavigatorInColouredFlatSingleLineLook) {
    MakeTable(3);
    ShowNavigator();
    nav->SetDataSource(source.get());
    // From the second of three records all four buttons can move the cursor, so they are all
    // enabled for this picture.
    table->Next();
    app.pump();
    SavePng(nav, "navigator_colored_flat", 3);
    // Each button is 70 x 26, the glyph's normal image on the enabled ones and its disabled image on the others.
    const Legend legend{{gdi::clBtnFace, '.'},    {gdi::clBtnHighlight, 'w'}, {gdi::clBtnShadow, 's'},
                        {gdi::cl3DDkShadow, 'd'}, {gdi::clNavy, 'n'},         {gdi::clBlack, '#'}};
    // A strip one pixel high across all four buttons, at half their height, where it cuts through
    // the glyphs.
    const gdi::TRect row{0, 12, 280, 13};
    const std::string middle = Grid(nav, legend, &row);
    EXPECT_NE(middle.find('n'), std::string::npos) << "coloured glyphs on enabled buttons";
    table->First();
    // The picture is read from the surface, so the change has to be painted before it is looked
    // at.
    app.pump();
    SavePng(nav, "navigator_colored_flat_first_record", 3);
    const gdi::TRect firstButton{0, 0, 70, 26};
    EXPECT_EQ(Grid(nav, legend, &firstButton).find('n'), std::string::npos) << "First is disabled on the first record";
}

} // namespace
} // namespace buttons_test
