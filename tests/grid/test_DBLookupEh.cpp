// The lookup combo box on the headless window layer and real SQLite tables: a combo bound to the key field of one
// table listing another (the name shown for the key, typing to search, stepping with the arrows and the wheel, Delete,
// posting the key), free typing in csDropDownEh, the special row, lookup mode through a lookup field, the refused
// circular link and unknown fields, OnNotInList, and the drop-down grid (row count and width rules, its frame with and
// without Ctl3D, keys and mouse, a PNG of it open).
#include "DBEditFormTest.h"

#include "grid/DBGridEhInplace.h"
#include "grid/DBLookupEh.h"
#include "platform/backend/null/testing/InputInjector.h"
#include "platform/gdi/Font.h"
#include "platform/gdi/testing/Png.h"
#include "platform/rtl/CaseFold.h"
#include "platform/vcl/Clipbrd.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Streaming.h"
#include "platform/wm/Input.h"
#include "platform/wm/Window.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

class DBLookupComboTest : public gridtest::DBEditFormTest {
protected:
    void SetUp() override {
        DBEditFormTest::SetUp();
        Exec("ldData", {"create table Games (Id integer, Name char(20))"});
        games = std::make_unique<db::TQuery>();
        games->DatabaseName = "ldData";
        games->RequestLive = true;
        games->SQL().Add("select * from Games");
        games->Open();
        AppendRows(*games, {{"1", "Apple"}, {"2", "Apricot"}, {"3", "Banana"}, {"4", "Cherry"}, {"5", "Damson"}});
        games->First();
        gamesSource.reset(new db::TDataSource(nullptr));
        gamesSource->SetDataSet(games.get());
        combo = PlaceEdits<TDBLookupComboboxEh>(260, other);
    }
    void TearDown() override {
        // The combo lets go of the list source before the source goes.
        vcl::FreeAndNil(form);
        gamesSource.reset();
        games.reset();
        DBEditFormTest::TearDown();
    }
    // Picks(Ticket, GameId) bound through the grid's source, the combo on GameId listing Games.
    db::TQuery& BindToPicks(const dbtest::Rows& rows = {{"T1", "3"}}) {
        db::TQuery& picks = OpenTable("ldData", "Picks", "Ticket char(10), GameId integer", rows);
        combo->SetDataSource(source.get());
        combo->SetDataField("GameId");
        combo->SetListSource(gamesSource.get());
        combo->SetKeyField("Id");
        combo->SetListField("Name");
        return picks;
    }
    // Picks(Ticket, GameId) in Picks with one ticket T1 of GameId, and the lookup field GameName: the name of the
    // game of that id. A lookup field needs fields of its own beside the data fields.
    void OpenPicksWithGameName(db::TQuery& Picks, const std::string& GameId) {
        Exec("ldData", {"create table Picks (Ticket char(10), GameId integer)"});
        Picks.DatabaseName = "ldData";
        Picks.RequestLive = true;
        Picks.SQL().Add("select * from Picks");
        auto* ticket = new db::TStringField(&Picks);
        ticket->SetFieldName("Ticket");
        ticket->SetSize(10);
        ticket->SetDataSet(&Picks);
        auto* gameId = new db::TIntegerField(&Picks);
        gameId->SetFieldName("GameId");
        gameId->SetDataSet(&Picks);
        auto* gameName = new db::TStringField(&Picks);
        gameName->SetFieldName("GameName");
        gameName->SetSize(20);
        gameName->SetFieldKind(db::fkLookup);
        gameName->KeyFields = "GameId";
        gameName->SetLookupDataSet(games.get());
        gameName->LookupKeyFields = "Id";
        gameName->LookupResultField = "Name";
        gameName->SetDataSet(&Picks);
        Picks.Open();
        AppendRows(Picks, {{"T1", GameId}});
    }
    void ShowAndFocus() { ShowForm(combo); }
    int KeyAsInt() { return combo->KeyValue().AsInteger(); }

    std::unique_ptr<db::TQuery> games;
    vcl::TObjectPtr<db::TDataSource> gamesSource;
    TDBLookupComboboxEh* combo = nullptr;
    TDBEditEh* other = nullptr;
};

TEST_F(DBLookupComboTest, WithoutDataOrListItEditsPlainText) {
    EXPECT_TRUE(combo->KeyTextIndepended());
    ShowAndFocus();
    injector->type("free text");
    EXPECT_EQ(combo->EditText(), "free text");
    EXPECT_EQ(combo->Alignment(), vcl::taLeftJustify);
}

TEST_F(DBLookupComboTest, ShowsTheListTextOfTheStoredKeyAndFollowsTheRecord) {
    db::TQuery& picks = BindToPicks({{"T1", "3"}, {"T2", "5"}, {"T3", ""}});
    EXPECT_TRUE(combo->ListActive());
    EXPECT_FALSE(combo->KeyTextIndepended());
    EXPECT_EQ(combo->EditText(), "Banana");
    EXPECT_EQ(KeyAsInt(), 3);
    picks.Next();
    EXPECT_EQ(combo->EditText(), "Damson");
    picks.Next(); // a Null key shows nothing
    EXPECT_TRUE(rtl::VarIsNull(combo->KeyValue()));
    EXPECT_EQ(combo->EditText(), "");
}

TEST_F(DBLookupComboTest, TypingSearchesTheListAndSelectsTheCompletion) {
    db::TQuery& picks = BindToPicks();
    ShowAndFocus();
    injector->type("ap");
    EXPECT_EQ(combo->EditText(), "Apple");
    EXPECT_EQ(KeyAsInt(), 1);
    EXPECT_EQ(combo->SelStart(), 2);
    EXPECT_EQ(combo->SelLength(), 3);
    injector->type("r");
    EXPECT_EQ(combo->EditText(), "Apricot");
    EXPECT_EQ(KeyAsInt(), 2);
    // Backspace deletes nothing: the searched prefix shrinks by one.
    injector->tap(wm::VK_BACK);
    EXPECT_EQ(combo->EditText(), "Apricot");
    EXPECT_EQ(combo->SelStart(), 2);
    // A prefix the list does not hold changes nothing.
    injector->type("x");
    EXPECT_EQ(combo->EditText(), "Apricot");
    EXPECT_EQ(KeyAsInt(), 2);
    // Leaving the control posts the key into the record.
    other->SetFocus();
    app->pump();
    picks.Post();
    EXPECT_EQ(picks.FieldByName("GameId")->AsInteger(), 2);
}

// Typing finds the list's names ignoring the case of letters of every script ("é" completes to "Élan"), with as many
// of the name's own characters before the selected rest as were typed, however many bytes they take.
TEST_F(DBLookupComboTest, TypingFindsNamesIgnoringTheCaseOfEveryScript) {
    const std::vector<std::string>& lines = gridtest::kFoldedLines;
    dbtest::Rows rows;
    for (size_t i = 0; i < lines.size(); ++i) rows.push_back({std::to_string(i + 6), lines[i]});
    AppendRows(*games, rows);
    BindToPicks();
    ShowAndFocus();
    for (const gridtest::FoldedTyping& c : gridtest::kFoldedTypings) {
        const std::string& line = lines[c.line];
        SCOPED_TRACE(line);
        combo->SelectAll();
        for (char32_t ch : c.typed) wm::SendMessage(combo->Handle(), wm::WM_CHAR, ch, 0);
        EXPECT_EQ(combo->EditText(), line);
        EXPECT_EQ(KeyAsInt(), static_cast<int>(c.line) + 6);
        const int start = static_cast<int>(rtl::Utf8Prefix(line, c.typed.size()).size());
        EXPECT_EQ(combo->SelStart(), start);
        EXPECT_EQ(combo->SelLength(), static_cast<int>(line.size()) - start);
    }
}

TEST_F(DBLookupComboTest, ArrowsAndTheWheelStepThroughTheListAndDeleteClearsTheKey) {
    db::TQuery& picks = BindToPicks();
    ShowAndFocus();
    injector->tap(wm::VK_DOWN);
    EXPECT_EQ(combo->EditText(), "Cherry");
    injector->tap(wm::VK_UP);
    injector->tap(wm::VK_UP);
    EXPECT_EQ(combo->EditText(), "Apricot");
    injector->moveTo(combo->Handle(), {20, 10});
    injector->wheel(-120); // down
    EXPECT_EQ(combo->EditText(), "Banana");
    injector->wheel(120);
    EXPECT_EQ(combo->EditText(), "Apricot");
    // Without the focus the box leaves the wheel turned over it to its parent.
    other->SetFocus();
    app->pump();
    injector->wheel(-120);
    EXPECT_EQ(combo->EditText(), "Apricot");
    combo->SetFocus();
    app->pump();
    // Delete empties the key (the field is not required).
    combo->SelectAll();
    injector->tap(wm::VK_DELETE);
    EXPECT_TRUE(rtl::VarIsNull(combo->KeyValue()));
    EXPECT_EQ(combo->EditText(), "");
    other->SetFocus();
    app->pump();
    picks.Post();
    EXPECT_TRUE(picks.FieldByName("GameId")->IsNull());
}

// The edit's own key handling comes first: OnKeyDown (and an in-place holder, such as the grid's filter row) sees an
// arrow before the list steps, and may keep it from stepping.
TEST_F(DBLookupComboTest, OnKeyDownSeesTheArrowsBeforeTheListSteps) {
    BindToPicks();
    std::vector<uint16_t> seen;
    combo->OnKeyDown = vcl::TKeyEvent([&](vcl::TObject*, uint16_t& key, vcl::TShiftState) {
        seen.push_back(key);
        if (key == wm::VK_DOWN) key = 0;
    });
    ShowAndFocus();
    injector->tap(wm::VK_DOWN);
    EXPECT_EQ(combo->EditText(), "Banana");
    injector->tap(wm::VK_UP);
    EXPECT_EQ(combo->EditText(), "Apricot");
    EXPECT_EQ(seen, (std::vector<uint16_t>{wm::VK_DOWN, wm::VK_UP}));
}

TEST_F(DBLookupComboTest, FreeTypingKeepsATextTheListDoesNotHold) {
    combo->SetStyle(csDropDownEh);
    combo->SetListSource(gamesSource.get());
    combo->SetKeyField("Id");
    combo->SetListField("Name");
    ShowAndFocus();
    injector->type("Ch");
    EXPECT_EQ(combo->EditText(), "Cherry"); // completed at the end of the text
    EXPECT_EQ(KeyAsInt(), 4);
    combo->SelectAll();
    injector->type("Kiwi");
    EXPECT_EQ(combo->EditText(), "Kiwi");
    EXPECT_TRUE(rtl::VarIsNull(combo->KeyValue()));
    // Unbound, the typed text is what the control keeps as its value.
    other->SetFocus();
    app->pump();
    EXPECT_EQ(rtl::VarToStr(combo->DataLink()->DataIndependentValue()), "Kiwi");
}

// A character that comes with Alt held (one typed as a code on the numeric pad) is taken as it is, not completed.
TEST_F(DBLookupComboTest, FreeTypingWithAltHeldCompletesNothing) {
    combo->SetStyle(csDropDownEh);
    combo->SetListSource(gamesSource.get());
    combo->SetKeyField("Id");
    combo->SetListField("Name");
    ShowAndFocus();
    injector->keyDown(wm::VK_MENU);
    wm::SendMessage(combo->Handle(), wm::WM_CHAR, 'B', 0);
    injector->keyUp(wm::VK_MENU);
    EXPECT_EQ(combo->EditText(), "B");
    EXPECT_TRUE(rtl::VarIsNull(combo->KeyValue()));
}

TEST_F(DBLookupComboTest, TheSpecialRowStandsForNullAndItsShortcutChoosesIt) {
    BindToPicks();
    TSpecRowEh* spec = combo->DropDownBox()->SpecRow();
    spec->SetCellsText("(none)");
    spec->SetVisible(true);
    ShowAndFocus();
    EXPECT_EQ(combo->EditText(), "Banana");
    injector->chord({wm::VK_MENU, wm::VK_DELETE});
    EXPECT_TRUE(rtl::VarIsNull(combo->KeyValue()));
    EXPECT_EQ(combo->EditText(), "(none)");
    // With ShowIfNotInKeyList any key outside the list shows the special row's text too.
    combo->SetKeyValue(rtl::Variant(99));
    EXPECT_EQ(combo->EditText(), "(none)");
}

TEST_F(DBLookupComboTest, ALookupFieldGivesKeysListAndResultField) {
    db::TQuery picks;
    OpenPicksWithGameName(picks, "4");
    db::TDataSource picksSource(nullptr);
    picksSource.SetDataSet(&picks);
    combo->SetDataSource(&picksSource);
    combo->SetDataField("GameName");
    EXPECT_TRUE(combo->LookupMode());
    EXPECT_TRUE(combo->ListActive());
    EXPECT_EQ(combo->EditText(), "Cherry");
    EXPECT_EQ(combo->KeyField(), "");
    EXPECT_EQ(combo->ListSource(), nullptr);
    EXPECT_THROW(combo->SetKeyField("Id"), db::EDatabaseError);
    EXPECT_THROW(combo->SetListSource(gamesSource.get()), db::EDatabaseError);
    // Choosing writes the key field the lookup field names.
    ShowAndFocus();
    injector->tap(wm::VK_DOWN);
    EXPECT_EQ(combo->EditText(), "Damson");
    other->SetFocus();
    app->pump();
    picks.Post();
    EXPECT_EQ(picks.FieldByName("GameId")->AsInteger(), 5);
    combo->SetDataSource(nullptr);
}

TEST_F(DBLookupComboTest, ErrorsNameTheFaultAndKeysOfTheWrongShapeNeverLocate) {
    BindToPicks();
    EXPECT_THROW(
        {
            try {
                combo->SetListField("Nope");
            } catch (const db::EDatabaseError& e) {
                EXPECT_NE(e.Message.find("Nope"), std::string::npos);
                throw;
            }
        },
        db::EDatabaseError);
    // The refused name is not kept: the combo lists as before, and the list opens again.
    EXPECT_EQ(combo->ListField(), "Name");
    EXPECT_THROW(combo->SetKeyField("Nope"), db::EDatabaseError);
    EXPECT_EQ(combo->KeyField(), "Id");
    games->Close();
    EXPECT_NO_THROW(games->Open());
    EXPECT_EQ(combo->EditText(), "Banana");
    // A list that is the control's own dataset goes in a circle.
    EXPECT_THROW(combo->SetListSource(source.get()), db::EDatabaseError);
    combo->SetListSource(gamesSource.get());
    // Two key fields take only an array of two.
    combo->SetKeyField("Id;Name");
    combo->SetKeyValue(rtl::Variant(1));
    EXPECT_FALSE(combo->LocateKey());
    combo->SetKeyValue(rtl::VarArrayOf({rtl::Variant(1), rtl::Variant("Apple")}));
    EXPECT_TRUE(combo->LocateKey());
}

// A data source or field the combo refuses (a circle with its own list, a field the dataset lacks) leaves it bound
// as it was: it would otherwise stay on the refused source and write keys into the list it shows.
TEST_F(DBLookupComboTest, ARefusedDataSourceOrFieldLeavesTheBindingAsItWas) {
    db::TQuery& picks = BindToPicks();
    EXPECT_THROW(combo->SetDataSource(gamesSource.get()), db::EDatabaseError);
    EXPECT_EQ(combo->DataSource(), source.get());
    EXPECT_THROW(combo->SetDataField("Nope"), db::EDatabaseError);
    EXPECT_EQ(combo->DataField(), "GameId");
    EXPECT_EQ(combo->EditText(), "Banana");
    EXPECT_EQ(KeyAsInt(), 3);
    // Still bound to the picks: a chosen key goes into their record, and the list keeps its own.
    combo->SelectKeyValue(rtl::Variant(4));
    picks.Post();
    EXPECT_EQ(picks.FieldByName("GameId")->AsInteger(), 4);
    games->First();
    EXPECT_EQ(games->FieldByName("Id")->AsInteger(), 1);
    EXPECT_EQ(games->FieldByName("Name")->AsString(), "Apple");
}

TEST_F(DBLookupComboTest, NotInListCanAddTheTextAndHaveItFound) {
    combo->SetStyle(csDropDownEh);
    combo->SetListSource(gamesSource.get());
    combo->SetKeyField("Id");
    combo->SetListField("Name");
    std::string asked;
    combo->OnNotInList = TNotInListEventEh([&](vcl::TObject*, const std::string& text, bool& recheck) {
        asked = text;
        games->Append();
        games->FieldByName("Id")->SetAsInteger(6);
        games->FieldByName("Name")->SetAsString(text);
        games->Post();
        recheck = true;
    });
    ShowAndFocus();
    injector->type("Fig");
    other->SetFocus();
    app->pump();
    EXPECT_EQ(asked, "Fig");
    EXPECT_EQ(KeyAsInt(), 6);
    EXPECT_EQ(combo->DataLink()->DataIndependentValue().AsInteger(), 6);
}

TEST_F(DBLookupComboTest, TheDropDownRowCountAndWidthRules) {
    BindToPicks();
    ShowAndFocus();
    TPopupDataGridEh* grid = combo->GetLookupGrid();
    // Width -1 with columns narrower than the combo still gives the combo's width. (Asked first: a drop-down fits
    // its columns to its width, and the width goes back to the list field as a count of characters, rounded up.)
    combo->DropDownBox()->Width = -1;
    combo->DropDown();
    EXPECT_EQ(grid->Width(), combo->Width());
    combo->CloseUp(false);
    combo->DropDownBox()->Width = 0;
    // Five records with Rows 7: five rows high.
    injector->chord({wm::VK_MENU, wm::VK_DOWN});
    ASSERT_TRUE(combo->ListVisible());
    EXPECT_EQ(grid->ListRowCount(), 5);
    EXPECT_EQ(grid->Width(), combo->Width()); // Width 0: the combo's width
    EXPECT_EQ(wm::GetFocus(), combo->Handle());
    injector->tap(wm::VK_ESCAPE);
    EXPECT_FALSE(combo->ListVisible());
    // A wider setting is kept.
    combo->DropDownBox()->Width = 260;
    combo->DropDown();
    EXPECT_EQ(grid->Width(), 260);
    combo->CloseUp(false);
    // An empty list drops down with the full row count.
    games->Close();
    Exec("ldData", {"delete from Games"});
    games->Open();
    combo->DropDownBox()->Width = 0;
    combo->DropDown();
    EXPECT_EQ(grid->ListRowCount(), 7);
    combo->CloseUp(false);
}

// The drop-down's frame is one pixel all round: with Ctl3D the flat grid's own, drawn as a raised edge, without it
// the window's plain border instead; never both.
TEST_F(DBLookupComboTest, TheDropDownHasAWindowBorderOnlyWithoutCtl3D) {
    BindToPicks();
    ShowAndFocus();
    TPopupDataGridEh* grid = combo->GetLookupGrid();
    for (const bool ctl3D : {true, false}) {
        SCOPED_TRACE(ctl3D ? "Ctl3D" : "without Ctl3D");
        grid->SetCtl3D(ctl3D);
        grid->RecreateWnd();
        combo->DropDown();
        ASSERT_TRUE(combo->ListVisible());
        const auto style = static_cast<uint32_t>(wm::GetWindowLong(grid->Handle(), wm::GWL_STYLE));
        EXPECT_EQ((style & wm::WS_BORDER) != 0, !ctl3D);
        EXPECT_EQ(grid->Width() - grid->ClientWidth(), 2);
        EXPECT_EQ(grid->Height() - grid->ClientHeight(), 2);
        app->pump();
        gdi::Bitmap* surface = app->surface(grid->Handle());
        ASSERT_NE(surface, nullptr);
        gdi::testing::SaveTestPng(*surface, ctl3D ? "dblookupcombo_dropdown_ctl3d" : "dblookupcombo_dropdown_plain");
        // Raised: light at the left and top, dark at the right and bottom; plain: the window frame's colour.
        const gdi::COLORREF lightSide = gdi::GetSysColor(ctl3D ? gdi::COLOR_3DLIGHT : gdi::COLOR_WINDOWFRAME),
                            darkSide = gdi::GetSysColor(ctl3D ? gdi::COLOR_3DDKSHADOW : gdi::COLOR_WINDOWFRAME);
        const int w = surface->Width(), h = surface->Height();
        EXPECT_EQ(surface->GetPixel(0, h / 2), lightSide);
        EXPECT_EQ(surface->GetPixel(w / 2, 0), lightSide);
        EXPECT_EQ(surface->GetPixel(w - 1, h / 2), darkSide);
        EXPECT_EQ(surface->GetPixel(w / 2, h - 1), darkSide);
        EXPECT_EQ(surface->GetPixel(1, h - 2), gdi::ColorToRGB(gdi::clWindow)) << "inside the one pixel: the rows";
        combo->CloseUp(false);
    }
}

TEST_F(DBLookupComboTest, TheGripResizesTheDropDownAndItsWidthIsKeptForTheNextDrop) {
    BindToPicks();
    ShowAndFocus();
    TPopupDataGridEh* grid = combo->GetLookupGrid();
    combo->DropDown();
    EXPECT_FALSE(grid->SizeGripVisible()); // not Sizable
    combo->CloseUp(false);

    combo->DropDownBox()->Sizable = true;
    combo->DropDown();
    ASSERT_TRUE(grid->SizeGripVisible());
    TSizeGripEh* grip = grid->SizeGrip();
    EXPECT_EQ(grip->Position(), sgpBottomRight); // below the combo, aligned left
    EXPECT_EQ(grip->Left(), grid->ClientWidth() - grip->Width());
    const int width = grid->Width(), rows = grid->ListRowCount();
    const gdi::TPoint start = grip->ClientToScreen({grip->Width() / 2, grip->Height() / 2});
    injector->moveTo(start);
    injector->press();
    injector->moveTo({start.X + 60, start.Y + 2 * grid->GetDataRowHeight()});
    injector->release();
    EXPECT_EQ(grid->Width(), width + 60);
    EXPECT_EQ(grid->ListRowCount(), rows + 2);
    EXPECT_EQ(grip->Left(), grid->ClientWidth() - grip->Width()); // the grip went along
    EXPECT_TRUE(combo->ListVisible());                            // the drag did not close it
    injector->tap(wm::VK_ESCAPE);
    EXPECT_EQ(combo->DropDownBox()->Width, width + 60);
    EXPECT_EQ(combo->DropDownBox()->Rows, rows + 2);
    // The next drop-down has the width the user gave it (the five records still limit its rows).
    combo->DropDown();
    EXPECT_EQ(grid->Width(), width + 60);
    EXPECT_EQ(grid->ListRowCount(), 5);
    combo->CloseUp(false);
    // A drop-down that was only opened and closed leaves the settings alone.
    EXPECT_EQ(combo->DropDownBox()->Width, width + 60);
    EXPECT_EQ(combo->DropDownBox()->Rows, rows + 2);
}

// The drop-down fits its columns to its width once; closed, the columns have their own widths again, and dropped down
// again they fit as before. A column sized by hand widens the drop-down by what it gained, and the widths the user
// gave the columns are their own from then on: the next drop-down keeps the wider list.
TEST_F(DBLookupComboTest, TheDropDownFitsItsColumnsOnceAndAColumnSizedByHandWidensIt) {
    BindToPicks();
    combo->SetListField("Name;Id");
    TPopupDataGridEh* grid = combo->GetLookupGrid();
    const std::pair<const char*, int> own[] = {{"Name", 60}, {"Id", 20}};
    for (const auto& [name, width] : own) {
        TColumnEh* column = grid->Columns()->Add();
        column->SetFieldName(name);
        column->SetWidth(width);
    }
    ASSERT_EQ(grid->Columns()->State(), csCustomized);
    combo->DropDownBox()->Width = 200;
    combo->DropDownBox()->ShowTitles = true;
    combo->SetOptions(TDBLookupGridEhOptions{dlgColLinesEh, dlgColumnResizeEh});
    ShowAndFocus();
    TColumnEh* name = grid->Columns()->GetColumn(0);
    TColumnEh* id = grid->Columns()->GetColumn(1);
    auto widths = [&] { return std::pair{name->Width(), id->Width()}; };

    combo->DropDown();
    ASSERT_TRUE(grid->ListAutoFitColWidths());
    const auto fitted = widths();
    const int line = grid->GridLineWidth();
    EXPECT_EQ(fitted.first + fitted.second + 2 * line, grid->ClientWidth());
    EXPECT_NEAR(fitted.first, 3 * fitted.second, 4) << "in the proportion of the columns' widths";
    EXPECT_EQ(grid->GetColumnsWidthToFit(), grid->ClientWidth());
    combo->CloseUp(false);
    EXPECT_EQ(widths(), std::pair(60, 20)) << "closing gives the columns their own widths back";
    combo->DropDown();
    EXPECT_EQ(widths(), fitted);
    EXPECT_EQ(grid->Width(), 200);

    // The border between the columns in the title row, dragged 30 pixels to the right.
    const gdi::TRect title = grid->CellRect(grid->IndicatorOffset(), 0);
    const gdi::TPoint from{title.Right, title.Top + title.Height() / 2};
    injector->moveTo(grid->Handle(), from);
    injector->press();
    injector->moveTo(grid->Handle(), {from.X + 15, from.Y});
    injector->moveTo(grid->Handle(), {from.X + 30, from.Y});
    injector->release();
    EXPECT_TRUE(combo->ListVisible());
    EXPECT_EQ(widths(), std::pair(fitted.first + 30, fitted.second));
    EXPECT_EQ(grid->Width(), 230);
    EXPECT_EQ(grid->GetColumnsWidthToFit(), grid->ClientWidth());
    combo->CloseUp(false);
    EXPECT_EQ(combo->DropDownBox()->Width, 230);
    EXPECT_EQ(widths(), std::pair(fitted.first + 30, fitted.second));
    combo->DropDown();
    EXPECT_EQ(grid->Width(), 230);
    EXPECT_EQ(widths(), std::pair(fitted.first + 30, fitted.second));
    combo->CloseUp(false);
}

// The grip of a sizable drop-down has a band of its own below the rows: it covers no record, and the band shows
// none either, whether the records all fit or not.
TEST_F(DBLookupComboTest, TheGripOfASizableDropDownCoversNoRow) {
    BindToPicks();
    combo->DropDownBox()->Sizable = true;
    combo->DropDownBox()->ShowTitles = true;
    ShowAndFocus();
    TPopupDataGridEh* grid = combo->GetLookupGrid();
    for (int rows : {7, 3}) {
        combo->DropDownBox()->Rows = rows;
        combo->DropDown();
        ASSERT_TRUE(grid->SizeGripVisible());
        const int shown = std::min(rows, 5);
        EXPECT_EQ(grid->ListRowCount(), shown);
        EXPECT_EQ(grid->RowCount(), grid->TopDataOffset() + shown) << "no record in the grip's band";
        TSizeGripEh* grip = grid->SizeGrip();
        const gdi::TRect last = grid->CellRect(grid->ColCount() - 1, grid->RowCount() - 1);
        EXPECT_GE(grip->Top(), last.Bottom) << rows;
        EXPECT_EQ(grip->Top() + grip->Height(), grid->ClientHeight());
        combo->CloseUp(false);
        EXPECT_EQ(combo->DropDownBox()->Rows, rows) << "opening and closing changed nothing";
    }
    // Without the grip there is no band: the last row ends at the bottom edge (its line below it where row lines are
    // drawn).
    combo->DropDownBox()->Sizable = false;
    combo->DropDown();
    const gdi::TRect last = grid->CellRect(grid->ColCount() - 1, grid->RowCount() - 1);
    const int line = grid->Options().Contains(dgRowLines) ? grid->GridLineWidth() : 0;
    EXPECT_EQ(grid->ClientHeight(), last.Bottom + line);
    combo->CloseUp(false);
}

TEST_F(DBLookupComboTest, AnUnboundComboKeepsAKeySetInCodeWhenItTakesTheFocus) {
    combo->SetListSource(gamesSource.get());
    combo->SetKeyField("Id");
    combo->SetListField("Name");
    ASSERT_TRUE(combo->DataIndepended());
    combo->SetKeyValue(4);
    EXPECT_EQ(combo->EditText(), "Cherry");
    ShowAndFocus();
    EXPECT_EQ(KeyAsInt(), 4);
    EXPECT_EQ(combo->EditText(), "Cherry");
    EXPECT_EQ(combo->Value().AsInteger(), 4);
    // Focus going elsewhere and back keeps it too, and so does a second key set while focused.
    other->SetFocus();
    app->pump();
    combo->SetKeyValue(2);
    combo->SetFocus();
    app->pump();
    EXPECT_EQ(KeyAsInt(), 2);
    EXPECT_EQ(combo->EditText(), "Apricot");
    // Free text typed in the csDropDownEh style is still the value it keeps.
    combo->SetStyle(csDropDownEh);
    combo->SelectAll();
    injector->type("Quince");
    other->SetFocus();
    app->pump();
    combo->SetFocus();
    app->pump();
    EXPECT_EQ(combo->EditText(), "Quince");
    EXPECT_TRUE(rtl::VarIsNull(combo->KeyValue()));
}

TEST_F(DBLookupComboTest, TheDropDownIsChosenFromByKeysAndByTheMouse) {
    db::TQuery& picks = BindToPicks();
    combo->DropDownBox()->SpecRow()->SetCellsText("(none)");
    combo->DropDownBox()->SpecRow()->SetVisible(true);
    ShowAndFocus();
    injector->chord({wm::VK_MENU, wm::VK_DOWN});
    TPopupDataGridEh* grid = combo->GetLookupGrid();
    ASSERT_TRUE(combo->ListVisible());
    EXPECT_TRUE(VarEquals(grid->KeyValue(), rtl::Variant(3)));
    injector->tap(wm::VK_DOWN);
    EXPECT_TRUE(VarEquals(grid->KeyValue(), rtl::Variant(4)));
    EXPECT_EQ(KeyAsInt(), 3); // the combo takes it only on Enter

    gdi::Bitmap* surface = app->surface(grid->Handle());
    ASSERT_NE(surface, nullptr);
    gdi::testing::SaveTestPng(*surface, "dblookupcombo_dropdown");
    // The special row sits above the records, the chosen record is highlighted.
    const gdi::TRect row4 = grid->CellRect(0, grid->TopDataOffset() + 3);
    EXPECT_EQ(surface->GetPixel(row4.Left + row4.Width() - 4, row4.Top + 2), gdi::ColorToRGB(gdi::clHighlight));

    injector->tap(wm::VK_RETURN);
    EXPECT_FALSE(combo->ListVisible());
    EXPECT_EQ(combo->EditText(), "Cherry");

    // A click on a row of the open list takes that row; a click on the special row takes Null.
    injector->chord({wm::VK_MENU, wm::VK_DOWN});
    const gdi::TRect row1 = grid->CellRect(0, grid->TopDataOffset());
    injector->click(grid->Handle(), {row1.Left + 5, row1.Top + 3});
    EXPECT_FALSE(combo->ListVisible());
    EXPECT_EQ(combo->EditText(), "Apple");
    injector->chord({wm::VK_MENU, wm::VK_DOWN});
    const gdi::TRect specRow = grid->CellRect(0, grid->TopDataOffset() - 1);
    injector->click(grid->Handle(), {specRow.Left + 5, specRow.Top + 3});
    EXPECT_TRUE(rtl::VarIsNull(combo->KeyValue()));
    EXPECT_EQ(combo->EditText(), "(none)");
    other->SetFocus();
    app->pump();
    picks.Post();
    EXPECT_TRUE(picks.FieldByName("GameId")->IsNull());
}

TEST_F(DBLookupComboTest, ALookupColumnOfTheGridIsEditedThroughTheLookupGrid) {
    db::TQuery picks;
    OpenPicksWithGameName(picks, "2");
    db::TDataSource picksSource(nullptr);
    picksSource.SetDataSet(&picks);
    grid->SetOptions(grid->Options() + dgEditing);
    grid->SetParent(form);
    grid->SetBounds(8, 40, 300, 120);
    grid->SetDataSource(&picksSource);
    form->Show();
    app->pump();
    wm::SetActiveWindow(form->Handle());
    grid->SetFocus();
    app->pump();
    grid->SetSelectedIndex(2);
    injector->tap(wm::VK_F2);
    auto* editor = dynamic_cast<TDBGridInplaceEdit*>(grid->InplaceEditor());
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->EditStyle(), esLookupGrid);
    EXPECT_EQ(editor->Text(), "Apricot");
    // The drop-down fits its columns to its width as the column's drop-down box says, and stops on closing.
    TPopupDataGridEh* list = editor->LookupList();
    for (bool fit : {false, true}) {
        grid->Columns()->GetColumn(2)->DropDownBox()->AutoFitColWidths = fit;
        injector->chord({wm::VK_MENU, wm::VK_DOWN});
        ASSERT_TRUE(editor->ListVisible());
        EXPECT_EQ(list->ListAutoFitColWidths(), fit);
        injector->tap(wm::VK_ESCAPE);
        ASSERT_FALSE(editor->ListVisible());
        EXPECT_FALSE(list->ListAutoFitColWidths());
    }
    injector->chord({wm::VK_MENU, wm::VK_DOWN});
    ASSERT_TRUE(editor->ListVisible());
    EXPECT_TRUE(VarEquals(list->KeyValue(), rtl::Variant(2)));
    EXPECT_EQ(list->ListRowCount(), 5);
    gdi::Bitmap* surface = app->surface(list->Handle());
    ASSERT_NE(surface, nullptr);
    gdi::testing::SaveTestPng(*surface, "dbgrid_lookupcolumn_dropdown");
    injector->tap(wm::VK_DOWN);
    injector->tap(wm::VK_DOWN);
    injector->tap(wm::VK_RETURN);
    EXPECT_FALSE(editor->ListVisible());
    EXPECT_EQ(editor->Text(), "Cherry");
    injector->tap(wm::VK_RETURN); // the grid writes the key
    picks.CheckBrowseMode();
    EXPECT_EQ(picks.FieldByName("GameId")->AsInteger(), 4);
    EXPECT_EQ(picks.FieldByName("GameName")->AsString(), "Cherry");
    grid->SetDataSource(nullptr);
    grid->SetParent(nullptr); // the fixture frees the grid itself
}

TEST_F(DBLookupComboTest, ADragFromTheButtonIntoTheListChoosesTheRowReleasedOn) {
    BindToPicks();
    ShowAndFocus();
    TEditButtonControlEh* button = combo->EditButtonControls().at(0).EditButtonControl;
    injector->moveTo(combo->Handle(), {button->Left() + button->Width() / 2, button->Top() + button->Height() / 2});
    injector->press();
    ASSERT_TRUE(combo->ListVisible());
    TPopupDataGridEh* grid = combo->GetLookupGrid();
    const gdi::TRect row5 = grid->CellRect(grid->IndicatorOffset(), grid->TopDataOffset() + 4);
    injector->moveTo(grid->Handle(), {row5.Left + 5, row5.Top + 3});
    EXPECT_TRUE(grid->MouseTracking());
    injector->release();
    EXPECT_FALSE(combo->ListVisible());
    EXPECT_EQ(combo->EditText(), "Damson");
    EXPECT_EQ(KeyAsInt(), 5);
}

// A list-only combo opens on a click on its text, and the next click on the text closes it without choosing.
TEST_F(DBLookupComboTest, AClickOnTheTextOpensTheListAndTheNextClosesIt) {
    BindToPicks();
    ShowAndFocus();
    for (bool open : {true, false, true}) {
        app->advance(1000); // no double click
        injector->click(combo->Handle(), {20, 10});
        EXPECT_EQ(combo->ListVisible(), open);
    }
    EXPECT_EQ(KeyAsInt(), 3);
}

// The special row is a choice of its own: posting it does not ask OnNotInList about its text.
TEST_F(DBLookupComboTest, TheSpecialRowIsNotReportedAsNotInTheList) {
    db::TQuery& picks = BindToPicks();
    combo->DropDownBox()->SpecRow()->SetCellsText("(none)");
    combo->DropDownBox()->SpecRow()->SetVisible(true);
    std::vector<std::string> asked;
    combo->OnNotInList =
        TNotInListEventEh([&](vcl::TObject*, const std::string& text, bool&) { asked.push_back(text); });
    ShowAndFocus();
    injector->chord({wm::VK_MENU, wm::VK_DELETE});
    EXPECT_EQ(combo->EditText(), "(none)");
    other->SetFocus();
    app->pump();
    EXPECT_TRUE(asked.empty()) << asked.front();
    picks.Post();
    EXPECT_TRUE(picks.FieldByName("GameId")->IsNull());
}

// Delete empties a list-only combo's key and its text, also where the special row stands for Null (the row's own
// shortcut is the way to show it).
TEST_F(DBLookupComboTest, DeleteEmptiesTheTextWhereTheSpecialRowStandsForNull) {
    db::TQuery& picks = BindToPicks();
    combo->DropDownBox()->SpecRow()->SetCellsText("(none)");
    combo->DropDownBox()->SpecRow()->SetVisible(true);
    ShowAndFocus();
    EXPECT_EQ(combo->EditText(), "Banana");
    combo->SelectAll();
    injector->tap(wm::VK_DELETE);
    EXPECT_TRUE(rtl::VarIsNull(combo->KeyValue()));
    EXPECT_EQ(combo->EditText(), "");
    injector->chord({wm::VK_MENU, wm::VK_DELETE});
    EXPECT_EQ(combo->EditText(), "(none)");
    picks.Cancel();
}

// Ctrl pressed and let go reaches the open drop-down grid; closed, the grid hears nothing. The combo's own key-up
// event still fires.
TEST_F(DBLookupComboTest, CtrlPressedAndReleasedReachesTheOpenGrid) {
    BindToPicks();
    ShowAndFocus();
    TPopupDataGridEh* grid = combo->GetLookupGrid();
    std::vector<std::string> gridHeard;
    int comboUps = 0;
    grid->OnKeyDown = [&](vcl::TObject*, uint16_t& Key, vcl::TShiftState) {
        if (Key == wm::VK_CONTROL) gridHeard.push_back("down");
    };
    grid->OnKeyUp = [&](vcl::TObject*, uint16_t& Key, vcl::TShiftState) {
        if (Key == wm::VK_CONTROL) gridHeard.push_back("up");
    };
    combo->OnKeyUp = [&](vcl::TObject*, uint16_t& Key, vcl::TShiftState) { comboUps += Key == wm::VK_CONTROL; };
    injector->tap(wm::VK_CONTROL);
    EXPECT_TRUE(gridHeard.empty());
    injector->chord({wm::VK_MENU, wm::VK_DOWN});
    ASSERT_TRUE(combo->ListVisible());
    injector->tap(wm::VK_CONTROL);
    EXPECT_EQ(gridHeard, (std::vector<std::string>{"down", "up"}));
    EXPECT_EQ(comboUps, 2);
    injector->tap(wm::VK_ESCAPE);
}

// A copy painted for another record (as a grid of controls paints one per record) shows that record's list text.
TEST_F(DBLookupComboTest, APaintedCopyShowsTheListTextOfItsRecordsKey) {
    db::TQuery& picks = OpenTable("ldData", "Picks", "Ticket char(10), GameId integer", {{"T1", "3"}, {"T2", "9"}});
    auto* copy = new gridtest::PaintCopyEdit<TDBLookupComboboxEh>(form);
    copy->SetParent(form);
    copy->SetDataSource(source.get());
    copy->SetDataField("GameId");
    copy->SetListSource(gamesSource.get());
    copy->SetKeyField("Id");
    copy->SetListField("Name");
    EXPECT_EQ(copy->PaintCopyText(), "Banana");
    games->First();
    picks.Next();
    EXPECT_EQ(copy->PaintCopyText(), "");                       // 9 is in no row of the list
    EXPECT_EQ(games->FieldByName("Name")->AsString(), "Apple"); // the list's cursor stays
}

// Typed freely, the key follows every change of the text: deleting, cutting and pasting too, not only typing.
TEST_F(DBLookupComboTest, FreeTypingKeyFollowsDeleteCutAndPaste) {
    db::TQuery& picks = BindToPicks();
    combo->SetStyle(csDropDownEh);
    ShowAndFocus();
    EXPECT_EQ(combo->EditText(), "Banana");
    struct Step {
        int selStart, selLength;
        std::vector<wm::BYTE> keys;
        const char* text;
        int key; // 0: Null
    } steps[] = {
        {0, 6, {wm::VK_DELETE}, "", 0},          {0, 0, {}, "Apricot", 2}, // typed, see below
        {0, 7, {wm::VK_CONTROL, 'X'}, "", 0},    {0, 0, {wm::VK_CONTROL, 'V'}, "Apricot", 2},
        {3, 4, {wm::VK_CONTROL, 'X'}, "Apr", 0},
    };
    for (const Step& s : steps) {
        combo->SetSelStart(s.selStart);
        combo->SetSelLength(s.selLength);
        if (s.keys.empty())
            injector->type(s.text);
        else if (s.keys.size() == 1)
            injector->tap(s.keys[0]);
        else
            injector->chord({s.keys[0], s.keys[1]});
        EXPECT_EQ(combo->EditText(), s.text);
        if (s.key)
            EXPECT_EQ(KeyAsInt(), s.key) << s.text;
        else
            EXPECT_TRUE(rtl::VarIsNull(combo->KeyValue())) << s.text;
    }
    other->SetFocus();
    app->pump();
    picks.Post();
    EXPECT_TRUE(picks.FieldByName("GameId")->IsNull());
}

// A combo that only lists takes nothing pasted as text: the clipboard keys search the list with the clipboard's text,
// as if it were typed.
TEST_F(DBLookupComboTest, APasteIntoAListOnlyComboSearchesTheList) {
    BindToPicks();
    ShowAndFocus();
    struct Step {
        const char* clip;
        wm::BYTE modifier, key;
        const char* text;
        int keyValue;
    } steps[] = {
        {"che", wm::VK_CONTROL, 'V', "Cherry", 4},
        {"dam", wm::VK_SHIFT, wm::VK_INSERT, "Damson", 5},
        {"zz", wm::VK_CONTROL, 'V', "Damson", 5}, // no name begins with it
    };
    for (const Step& s : steps) {
        vcl::Clipboard()->SetAsText(s.clip);
        combo->SelectAll();
        injector->chord({s.modifier, s.key});
        app->pump();
        EXPECT_EQ(combo->EditText(), s.text) << s.clip;
        EXPECT_EQ(KeyAsInt(), s.keyValue) << s.clip;
    }
}

// A combo without a list has a button only for a handler of its own: setting or clearing OnButtonClick or
// OnButtonDown on the shown combo enables or disables the button, and a click reaches the handler.
TEST_F(DBLookupComboTest, SettingAButtonEventEnablesTheButtonOfAComboWithoutAList) {
    OpenTable("ldData", "Picks", "Ticket char(10), GameId integer", {{"T1", "3"}});
    combo->SetDataSource(source.get());
    combo->SetDataField("GameId");
    ShowAndFocus();
    ASSERT_FALSE(combo->ListActive());
    ASSERT_FALSE(combo->EditButtonControls().empty());
    TEditButtonControlEh* button = combo->EditButtonControls()[0].EditButtonControl;
    ASSERT_NE(button, nullptr);
    EXPECT_FALSE(button->Enabled());
    std::vector<std::string> heard;
    auto click = [&] {
        injector->click(combo->Handle(), {button->Left() + button->Width() / 2, button->Top() + button->Height() / 2});
        app->pump();
    };
    for (const bool down : {false, true}) {
        const char* name = down ? "down" : "click";
        if (down)
            combo->OnButtonDown = [&](vcl::TObject*, bool, bool&, bool& handled) {
                heard.push_back("down");
                handled = true;
            };
        else
            combo->OnButtonClick = [&](vcl::TObject*, bool&) { heard.push_back("click"); };
        EXPECT_TRUE(button->Enabled()) << name;
        heard.clear();
        click();
        EXPECT_EQ(heard, std::vector<std::string>{name});
        if (down)
            combo->OnButtonDown = nullptr;
        else
            combo->OnButtonClick = nullptr;
        EXPECT_FALSE(button->Enabled()) << name;
        heard.clear();
        click();
        EXPECT_TRUE(heard.empty()) << name;
    }
}

class TEditorsForm : public vcl::TForm {
    VCL_CLASS(TEditorsForm, vcl::TForm)
public:
    using vcl::TForm::TForm;
};

TEST_F(DBLookupComboTest, TheEditorsLoadFromAFormDescriptionAndWriteOnlyWhatIsTheirOwn) {
    vcl::RegisterClasses<TEditorsForm, TDBLookupComboboxEh, TDBComboBoxEh, TDBDateTimeEditEh, TDBNumberEditEh,
                         db::TDataSource>();
    vcl::TObjectPtr<TEditorsForm> editors(new TEditorsForm(nullptr));
    vcl::ReadComponentDescription(editors.get(), R"(object EditorsForm: TEditorsForm
  object Games1: TDataSource
  end
  object Lookup1: TDBLookupComboboxEh
    KeyField = 'Id'
    ListField = 'Name'
    ListSource = Games1
    Style = csDropDownEh
    DropDownBox.Rows = 4
    DropDownBox.Sizable = True
    DropDownBox.ColumnDefValues.EndEllipsis = True
  end
  object Combo1: TDBComboBoxEh
    Items = (
      'Apple'
      'Banana')
    KeyItems = (
      'A'
      'B')
    DropDownBox.Width = -1
    DropDownBox.AutoDrop = True
    Value = 'B'
  end
  object Date1: TDBDateTimeEditEh
    EditFormat = 'YYYY-MM-DD'
    Value = 45000
  end
  object Date2: TDBDateTimeEditEh
    Kind = dtkTimeEh
  end
  object Number1: TDBNumberEditEh
    Value = 2.5
  end
  object Number2: TDBNumberEditEh
    DataSource = Games1
    DataField = 'Id'
  end
end
)",
                                  "editors form");
    auto* lookup = static_cast<TDBLookupComboboxEh*>(editors->FindComponent("Lookup1"));
    auto* combo1 = static_cast<TDBComboBoxEh*>(editors->FindComponent("Combo1"));
    auto* date1 = static_cast<TDBDateTimeEditEh*>(editors->FindComponent("Date1"));
    auto* date2 = static_cast<TDBDateTimeEditEh*>(editors->FindComponent("Date2"));
    ASSERT_TRUE(lookup && combo1 && date1 && date2);
    EXPECT_EQ(lookup->KeyField(), "Id");
    EXPECT_EQ(lookup->ListField(), "Name");
    EXPECT_EQ(lookup->ListSource(), editors->FindComponent("Games1"));
    EXPECT_EQ(lookup->Style(), csDropDownEh);
    EXPECT_EQ(lookup->DropDownBox()->Rows, 4);
    EXPECT_TRUE(lookup->DropDownBox()->Sizable);
    // The drop-down grid's column defaults are of the lookup grid's class, which publishes only what its columns use.
    TColumnDefValuesEh* defaults = lookup->GetLookupGrid()->ColumnDefValues();
    EXPECT_EQ(defaults->ClassName(), "TDBLookupGridColumnDefValuesEh");
    EXPECT_TRUE(defaults->EndEllipsis());
    for (const char* name : {"EndEllipsis", "Title", "ToolTips"}) EXPECT_NE(vcl::GetPropInfo(*defaults, name), nullptr);
    for (const char* name : {"AlwaysShowEditButton", "AutoDropDown", "DropDownSizing"})
        EXPECT_EQ(vcl::GetPropInfo(*defaults, name), nullptr) << name;
    TDBGridEh plainGrid(nullptr);
    for (const char* name : {"AlwaysShowEditButton", "AutoDropDown", "DropDownSizing", "Title", "ToolTips"})
        EXPECT_NE(vcl::GetPropInfo(*plainGrid.ColumnDefValues(), name), nullptr) << name;
    EXPECT_EQ(combo1->Items()->Count(), 2);
    EXPECT_TRUE(combo1->KeyMode());
    EXPECT_EQ(combo1->DropDownBox()->Width, -1);
    EXPECT_TRUE(combo1->DropDownBox()->AutoDrop);
    EXPECT_EQ(date1->Kind(), dtkCustomEh);
    EXPECT_EQ(date1->EditFormat(), "YYYY-MM-DD");
    EXPECT_EQ(date2->EditFormat(), "HH:NN:SS");
    // The values of the edits that are bound to no field.
    EXPECT_EQ(combo1->Value().AsString(), "B");
    EXPECT_EQ(combo1->Text(), "Banana");
    EXPECT_EQ(date1->Value().AsDateTime(), 45000);
    EXPECT_EQ(date1->Text(), rtl::FormatDateTime("yyyy-mm-dd", 45000));
    auto* number1 = static_cast<TDBNumberEditEh*>(editors->FindComponent("Number1"));
    auto* number2 = static_cast<TDBNumberEditEh*>(editors->FindComponent("Number2"));
    ASSERT_TRUE(number1 && number2);
    EXPECT_EQ(number1->Value().AsDouble(), 2.5);
    // An edit bound to a field keeps no value of its own in the form.
    EXPECT_TRUE(vcl::PropInfoOf(*number1, "Value").IsStored(*number1));
    EXPECT_FALSE(vcl::PropInfoOf(*number2, "Value").IsStored(*number2));
    // Written again: a custom format is stored, a format the kind gives is not.
    const std::string text = vcl::WriteComponentDescription(editors.get());
    EXPECT_NE(text.find("DropDownBox.ColumnDefValues.EndEllipsis = True"), std::string::npos) << text;
    EXPECT_NE(text.find("Value = 'B'"), std::string::npos) << text;
    EXPECT_NE(text.find("Value = 45000"), std::string::npos) << text;
    EXPECT_NE(text.find("Value = 2.5"), std::string::npos) << text;
    // A Null value is not written: the lookup combo's key and the second date edit are Null.
    EXPECT_EQ(text.find("Value = nil"), std::string::npos) << text;
    EXPECT_NE(text.find("EditFormat = 'YYYY-MM-DD'"), std::string::npos) << text;
    EXPECT_EQ(text.find("EditFormat = 'HH:NN:SS'"), std::string::npos) << text;
    EXPECT_NE(text.find("Kind = dtkTimeEh"), std::string::npos) << text;
    EXPECT_EQ(text.find("Kind = dtkCustomEh"), std::string::npos) << text;
}

// The drop-down box's own columns (the drop-down grid's) load from a form description and are written back only when
// they are customised.
TEST_F(DBLookupComboTest, TheDropDownColumnsLoadFromAFormDescription) {
    vcl::RegisterClasses<TEditorsForm, TDBLookupComboboxEh>();
    vcl::TObjectPtr<TEditorsForm> editors(new TEditorsForm(nullptr));
    vcl::ReadComponentDescription(editors.get(), R"(object EditorsForm: TEditorsForm
  object Lookup1: TDBLookupComboboxEh
    DropDownBox.Columns = <
      item
        FieldName = 'Name'
        Width = 90
      end
      item
        FieldName = 'Id'
      end>
  end
  object Lookup2: TDBLookupComboboxEh
  end
end
)",
                                  "editors form");
    auto* lookup = static_cast<TDBLookupComboboxEh*>(editors->FindComponent("Lookup1"));
    ASSERT_NE(lookup, nullptr);
    TDBGridColumnsEh* columns = lookup->GetLookupGrid()->Columns();
    ASSERT_EQ(columns->Count(), 2);
    EXPECT_EQ(columns->State(), csCustomized);
    EXPECT_EQ(columns->GetColumn(0)->FieldName(), "Name");
    EXPECT_EQ(columns->GetColumn(0)->Width(), 90);
    EXPECT_EQ(columns->GetColumn(1)->FieldName(), "Id");
    const std::string text = vcl::WriteComponentDescription(editors.get());
    EXPECT_EQ(text.find("DropDownBox.Columns"), text.rfind("DropDownBox.Columns")) << text; // Lookup2's are not written
    EXPECT_NE(text.find("FieldName = 'Name'"), std::string::npos) << text;
}

// The drop-down grid's events are the combo box's to set (and a form's to name): the grid has them when it drops down.
TEST_F(DBLookupComboTest, TheDropDownGridsEventsAreSetOnTheComboBox) {
    for (const char* name : {"OnDropDownBoxCheckButton", "OnDropDownBoxDrawColumnCell", "OnDropDownBoxGetCellParams",
                             "OnDropDownBoxSortMarkingChanged", "OnDropDownBoxTitleBtnClick"})
        EXPECT_NE(vcl::GetPropInfo(*combo, name), nullptr) << name;
    BindToPicks();
    std::vector<std::string> painted;
    combo->OnDropDownBoxGetCellParams = TGetCellEhParamsEvent(
        [&](vcl::TObject* sender, TColumnEh* column, vcl::TFont*, gdi::TColor&, vcl::TGridDrawState) {
            EXPECT_EQ(sender, combo->GetLookupGrid());
            painted.push_back(column->Field() ? column->Field()->AsString() : std::string());
        });
    int titleClicks = 0;
    combo->OnDropDownBoxTitleBtnClick = TTitleEhClickEvent([&](vcl::TObject*, int, TColumnEh*) { ++titleClicks; });
    ShowAndFocus();
    combo->DropDown();
    app->pump();
    EXPECT_NE(std::find(painted.begin(), painted.end(), "Cherry"), painted.end());
    combo->GetLookupGrid()->OnTitleBtnClick(nullptr, 0, nullptr);
    EXPECT_EQ(titleClicks, 1);
    combo->CloseUp(false);
}

} // namespace
