// The grid on a real draw table, shown through the Qt backend (offscreen) in the program's settings and fonts: the
// display shows what the grid drew, saved as a PNG for a person to look at; the same reading right to left, clicked
// where its cells show. Also a date cell's editor with its month calendar dropped down, and the data-aware editors on
// a form with the calculator open.
#include "grid/CalculatorEh.h"
#include "grid/DBCtrlsEh.h"
#include "grid/DBGridEh.h"
#include "grid/DBGridEhFilterEdit.h"
#include "grid/DBGridEhFindDlgs.h"
#include "grid/DBGridEhInplace.h"
#include "platform/db/DBTables.h"
#include "platform/gdi/testing/Png.h"
#include "platform/rtl/DateTime.h"
#include "platform/vcl/ExtCtrls.h"
#include "tests/platform/backend/qt/QtFormSupport.h"
#include "tests/support/TestSupport.h"

#include <functional>

namespace {

using namespace vcl;
using qt_test::QtFormTest;
namespace qt = backend::qttest;

class QtDBGrid : public QtFormTest {
protected:
    QtDBGrid() {
        if (!db::Session().IsAlias("a_ldData"))
            db::Session().AddStandardAlias("a_ldData", installation / "lottery data", "PARADOX");
        database.DatabaseName = "ldData";
        database.AliasName = "a_ldData";
    }
    ~QtDBGrid() override {
        query.Close();
        DBGridEhUnitEnd();
    }
    // A form in the program's font with a grid filling it, on the demonstration game's draws.
    TDBGridEh* ShowDrawsGrid(const char* caption, qt_test::TTestForm*& form) {
        form = showForm(caption, 60, 40, 560, 320, "bsSizeable", "  Font.Name = 'MS Sans Serif'\n");
        query.DatabaseName = "ldData";
        query.SQL().Add("select * from DemoRandomDraws649");
        query.Open();
        source.SetDataSet(&query);
        auto* grid = new TDBGridEh(form);
        grid->SetParent(form);
        grid->SetBounds(0, 0, 560, 320);
        return grid;
    }
    // Makes a table of those columns ("Game char(20), Paid boolean") and opens the live query over it.
    void OpenNewTable(const std::string& Table, const std::string& Columns) {
        db::TQuery make;
        make.DatabaseName = "ldData";
        make.SQL().Add("create table " + Table + " (" + Columns + ")");
        make.ExecSQL();
        query.DatabaseName = "ldData";
        query.RequestLive = true;
        query.SQL().Add("select * from " + Table);
        query.Open();
    }
    // Focuses the grid and opens the editor of its first column, drawn on the display; the editor (null when none
    // opened).
    TDBGridInplaceEdit* OpenFirstColumnEditor(TDBGridEh* grid) {
        grid->SetFocus();
        grid->SetSelectedIndex(0);
        grid->SetEditorMode(true);
        pump();
        grid->Update();
        pump();
        return dynamic_cast<TDBGridInplaceEdit*>(grid->InplaceEditor());
    }
    // The tables Games (Id, Name: six games) and Draws (GameId, N1: that many draws of the first two games, N1 from 7
    // up), and the live query over the draws with the lookup field Game (the game's name) before the hidden GameId;
    // Games stays open in Games for the lookup.
    void OpenDrawsOfGames(db::TQuery& games, int draws = 4) {
        for (const char* sql :
             {"create table Games (Id integer, Name char(20))", "create table Draws (GameId integer, N1 smallint)"}) {
            db::TQuery make;
            make.DatabaseName = "ldData";
            make.SQL().Add(sql);
            make.ExecSQL();
        }
        games.DatabaseName = "ldData";
        games.RequestLive = true;
        games.SQL().Add("select * from Games");
        games.Open();
        int id = 0;
        for (const char* name : {"Lotto 6/49", "Daily Grand", "Pick 3", "Pick 4", "Keno", "Powerball"}) {
            games.Append();
            games.FieldByName("Id")->SetAsInteger(++id);
            games.FieldByName("Name")->SetAsString(name);
            games.Post();
        }
        query.DatabaseName = "ldData";
        query.RequestLive = true;
        query.SQL().Add("select * from Draws");
        auto* game = new db::TStringField(&query);
        game->SetFieldName("Game");
        game->SetFieldKind(db::fkLookup);
        game->SetLookupDataSet(&games);
        game->KeyFields = "GameId";
        game->LookupKeyFields = "Id";
        game->LookupResultField = "Name";
        game->SetDisplayWidth(16);
        game->SetDataSet(&query);
        auto* gameId = new db::TIntegerField(&query);
        gameId->SetFieldName("GameId");
        gameId->SetVisible(false);
        gameId->SetDataSet(&query);
        auto* n1 = new db::TSmallintField(&query);
        n1->SetFieldName("N1");
        n1->SetDataSet(&query);
        query.Open();
        for (int i = 0; i < draws; ++i) {
            query.Append();
            query.FieldByName("GameId")->SetAsInteger(1 + i % 2);
            query.FieldByName("N1")->SetAsInteger(7 + i);
            query.Post();
        }
    }
    testing_support::TempInstallation installation;
    db::TDatabase database;
    db::TQuery query;
    db::TDataSource source{nullptr};
};

TEST_F(QtDBGrid, TheDemonstrationGamesDrawsShowThroughQt) {
    qt_test::TTestForm* form = nullptr;
    TDBGridEh* grid = ShowDrawsGrid("Draws", form);
    ASSERT_GT(query.RecordCount(), 10);
    grid->SetColor(14286847);
    grid->SetOptions({dgEditing, dgTitles, dgIndicator, dgColumnResize, dgColLines, dgRowLines, dgTabs, dgConfirmDelete,
                      dgCancelOnExit, dgMultiSelect});
    grid->SetOptionsEh({dghFixed3D, dghHighlightFocus, dghClearSelection});
    grid->TitleFont()->SetStyle({fsBold});
    grid->SetFrozenCols(1);
    grid->SetDataSource(&source);
    // Two selected draws and the focused cell on the third.
    query.MoveBy(1);
    grid->SelectedRows()->SetCurrentRowSelected(true);
    query.MoveBy(1);
    grid->SelectedRows()->SetCurrentRowSelected(true);
    query.MoveBy(1);
    grid->SetFocus();
    grid->Invalidate();
    pump();
    const gdi::Bitmap shown = qt::GrabWindow(form->Handle());
    gdi::testing::SaveTestPng(shown, "grid_draws_qt");
    // The display shows the grid's pixels: the title row, the indicator and a record cell.
    const gdi::Bitmap* surface = qt::Surface(form->Handle());
    ASSERT_NE(surface, nullptr);
    const TPoint clientAt = form->ClientToScreen({0, 0});
    TRect window;
    wm::GetWindowRect(form->Handle(), &window);
    const int sx = clientAt.X - window.Left, sy = clientAt.Y - window.Top;
    const TRect title = grid->CellRect(2, 0), record = grid->CellRect(2, 6);
    for (TPoint p :
         {TPoint{title.Left + 3, title.Top + 3}, TPoint{5, record.Top + 5}, TPoint{record.Left + 3, record.Top + 3}})
        EXPECT_EQ(shown.GetPixel(p.X, p.Y), surface->GetPixel(sx + p.X, sy + p.Y)) << p.X << "," << p.Y;
    EXPECT_EQ(shown.GetPixel(record.Right - 2, record.Top + 2), gdi::ColorToRGB(14286847));
    EXPECT_EQ(shown.GetPixel(5, 5), gdi::ColorToRGB(gdi::clBtnFace));
}

// The draws in a grid that reads right to left: the indicator, the frozen draw date and the numbers from the right
// edge, the vertical scroll bar on the left; a click through the window lands on the cell shown under it.
TEST_F(QtDBGrid, ARightToLeftGridOfDrawsShowsAndTakesClicksThroughQt) {
    qt_test::TTestForm* form = nullptr;
    TDBGridEh* grid = ShowDrawsGrid("RightToLeft", form);
    grid->SetColor(14286847);
    grid->SetOptions({dgEditing, dgTitles, dgIndicator, dgColumnResize, dgColLines, dgRowLines, dgTabs});
    grid->SetOptionsEh({dghFixed3D, dghHighlightFocus, dghClearSelection});
    grid->TitleFont()->SetStyle({fsBold});
    grid->SetFrozenCols(1);
    grid->SetBiDiMode(bdRightToLeft);
    grid->SetDataSource(&source);
    grid->SetFocus();
    pump();
    const int top = grid->TopDataOffset();
    const int w = grid->ClientWidth();
    const TRect cell = grid->CellRect(3, top + 4);
    const int x = w - 1 - (cell.Left + cell.Right) / 2, y = (cell.Top + cell.Bottom) / 2;
    wm::SendMessage(grid->Handle(), wm::WM_LBUTTONDOWN, wm::MK_LBUTTON, wm::MAKELPARAM(x, y));
    wm::SendMessage(grid->Handle(), wm::WM_LBUTTONUP, 0, wm::MAKELPARAM(x, y));
    EXPECT_EQ(query.RecNo(), 5);
    EXPECT_EQ(grid->SelectedIndex(), 2);
    grid->Invalidate();
    pump();
    const gdi::Bitmap shown = qt::GrabWindow(form->Handle());
    gdi::testing::SaveTestPng(shown, "grid_right_to_left_qt");
    // The picture is the form's client area; the grid's client area lies in it after the grid's border and its
    // scroll bar on the left.
    const TPoint gridAt = grid->ClientToScreen({0, 0}), formAt = form->ClientToScreen({0, 0});
    const int sx = gridAt.X - formAt.X, sy = gridAt.Y - formAt.Y;
    EXPECT_GT(sx, 10) << "the vertical scroll bar stands left of the cells";
    // The clicked cell highlighted where it shows (below its text); the indicator's face at the right edge; the
    // grid's colour on the left, where the columns end.
    EXPECT_EQ(shown.GetPixel(sx + w - cell.Right + 3, sy + cell.Bottom - 2), gdi::ColorToRGB(gdi::clHighlight));
    EXPECT_EQ(shown.GetPixel(sx + w - 3, sy + grid->CellRect(0, top + 1).Top + 2), gdi::ColorToRGB(gdi::clBtnFace));
    EXPECT_EQ(shown.GetPixel(sx + 3, sy + cell.Top + 3), gdi::ColorToRGB(14286847));
}

// Three draws selected in a grid that is dragged automatically: a press on one of them and a move drag the selection,
// which stays painted as selected while it goes.
TEST_F(QtDBGrid, ASelectionOfDrawsIsDraggedThroughQt) {
    qt_test::TTestForm* form = nullptr;
    TDBGridEh* grid = ShowDrawsGrid("Drag", form);
    grid->SetColor(14286847);
    grid->SetOptions(
        {dgTitles, dgIndicator, dgColumnResize, dgColLines, dgRowLines, dgTabs, dgRowSelect, dgMultiSelect});
    grid->SetOptionsEh({dghFixed3D, dghHighlightFocus, dghClearSelection});
    grid->TitleFont()->SetStyle({fsBold});
    grid->SetDragMode(dmAutomatic);
    grid->SetDataSource(&source);
    for (int i = 0; i < 3; ++i) {
        query.MoveBy(1);
        grid->SelectedRows()->SetCurrentRowSelected(true);
    }
    query.MoveBy(2);
    grid->SetFocus();
    pump();
    const int top = grid->TopDataOffset();
    const TRect pressed = grid->CellRect(2, top + 2);
    const int x = pressed.Left + 5, y = (pressed.Top + pressed.Bottom) / 2;
    wm::SendMessage(grid->Handle(), wm::WM_LBUTTONDOWN, wm::MK_LBUTTON, wm::MAKELPARAM(x, y));
    EXPECT_FALSE(grid->Dragging());
    wm::SendMessage(grid->Handle(), wm::WM_MOUSEMOVE, wm::MK_LBUTTON, wm::MAKELPARAM(x + 8, y + 4));
    EXPECT_TRUE(grid->Dragging());
    EXPECT_EQ(grid->SelectedRows()->Count(), 3);
    grid->Invalidate();
    pump();
    const gdi::Bitmap shown = qt::GrabWindow(form->Handle());
    gdi::testing::SaveTestPng(shown, "grid_selection_drag_qt");
    // The pressed draw in the highlight colour, the two selected with it in the lightened highlight, the ones around
    // them in the grid's colour.
    auto at = [&](int row) {
        const TRect r = grid->CellRect(2, top + row);
        return shown.GetPixel(r.Right - 3, r.Top + 3);
    };
    EXPECT_EQ(at(2), gdi::ColorToRGB(gdi::clHighlight));
    EXPECT_EQ(at(1), at(3));
    EXPECT_NE(at(1), gdi::ColorToRGB(14286847));
    EXPECT_NE(at(1), gdi::ColorToRGB(gdi::clHighlight));
    EXPECT_EQ(at(0), gdi::ColorToRGB(14286847));
    EXPECT_EQ(at(4), gdi::ColorToRGB(14286847));
    grid->EndDrag(false);
    EXPECT_FALSE(grid->Dragging());
}

TEST_F(QtDBGrid, FootersAndTheFilterRowShowThroughQt) {
    qt_test::TTestForm* form = nullptr;
    TDBGridEh* grid = ShowDrawsGrid("Footers", form);
    grid->SetOptionsEh({dghFixed3D, dghFooter3D, dghHighlightFocus});
    grid->TitleFont()->SetStyle({fsBold});
    grid->SetDataSource(&source);
    grid->SetFooterRowCount(2);
    TColumnEh* first = grid->Columns()->GetColumn(0);
    first->Footers()->Add()->SetValueType(fvtCount);
    first->Footers()->Add()->SetValueType(fvtStaticText);
    first->Footers()->GetFooter(1)->SetValue("last draw");
    TColumnEh* second = grid->Columns()->GetColumn(1);
    second->Footers()->Add()->SetValueType(fvtStaticText);
    second->Footers()->GetFooter(0)->SetValue("(numbers)");
    second->Footers()->Add()->SetValueType(fvtFieldValue);
    second->Footers()->GetFooter(1)->SetFieldName(second->FieldName());
    grid->SumList()->SetActive(true);
    grid->STFilter()->SetVisible(true);
    grid->SetFilterValue(1, "> 10");
    grid->SetFilterValue(2, "In (1,2,3)");
    grid->Invalidate();
    pump();
    const gdi::Bitmap shown = qt::GrabWindow(form->Handle());
    gdi::testing::SaveTestPng(shown, "grid_footers_filter_qt");
    // The filter row in the lightened fixed colour; the footer shows the count of the draws.
    const TRect filter = grid->CellRect(2, 1);
    EXPECT_EQ(shown.GetPixel(filter.Right - 3, filter.Top + 3),
              gdi::ColorToRGB(LightenColorByDivisor(grid->FixedColor(), 8)));
    EXPECT_EQ(grid->GetFooterValue(0, first), std::to_string(query.RecordCount()));

    // The filter editor open over the third column's filter cell, with a condition being typed.
    grid->StartEditFilter(3);
    ASSERT_TRUE(grid->FilterEditor() && grid->FilterEditor()->Visible());
    grid->FilterEditor()->SetText("< 40");
    pump();
    gdi::testing::SaveTestPng(qt::GrabWindow(form->Handle()), "grid_filter_edit_qt");

    // Wider columns and a scroll to the right: the editor goes along with its cell, what was typed still in it.
    for (int i = 0; i < grid->Columns()->Count(); ++i) grid->Columns()->GetColumn(i)->SetWidth(110);
    pump();
    grid->Perform(wm::WM_HSCROLL, wm::SB_LINERIGHT, 0);
    pump();
    ASSERT_GT(grid->LeftCol(), grid->FixedCols());
    ASSERT_TRUE(grid->FilterEditor()->Visible());
    TRect cell = grid->CellRect(grid->DataToRawColumn(3), grid->TopDataOffset() - 1);
    ++cell.Left;
    EXPECT_EQ(grid->FilterEditor()->BoundsRect(), cell);
    EXPECT_EQ(grid->FilterEditor()->Text(), "< 40");
    gdi::testing::SaveTestPng(qt::GrabWindow(form->Handle()), "grid_footers_filter_scrolled_qt");
    grid->StopEditFilter();
    EXPECT_EQ(grid->GetFilterValue(3), "< 40");

    // An in-place search in the first column: the matched start in the search colours, the search indicator.
    grid->SetSelectedIndex(0);
    grid->StartInplaceSearch(first->DisplayText().substr(0, 2), -1, inpsFromFirstEh);
    ASSERT_TRUE(grid->InplaceSearching());
    grid->Invalidate();
    pump();
    gdi::testing::SaveTestPng(qt::GrabWindow(form->Handle()), "grid_inplace_search_qt");
}

TEST_F(QtDBGrid, TheFilterRowsListDropsDownThroughQt) {
    qt_test::TTestForm* form =
        showForm("FilterList", 60, 40, 560, 320, "bsSizeable", "  Font.Name = 'MS Sans Serif'\n");
    query.DatabaseName = "ldData";
    query.SQL().Add("select * from DemoRandomDraws649");
    query.Open();
    source.SetDataSet(&query);
    // The list: the draws again, offering the values of the first drawn number.
    db::TQuery list;
    list.DatabaseName = "ldData";
    list.SQL().Add("select * from DemoRandomDraws649");
    list.Open();
    db::TDataSource listSource{nullptr};
    listSource.SetDataSet(&list);
    auto* grid = new TDBGridEh(form);
    grid->SetParent(form);
    grid->SetBounds(0, 0, 560, 320);
    grid->SetOptionsEh({dghFixed3D, dghHighlightFocus});
    grid->TitleFont()->SetStyle({fsBold});
    grid->SetDataSource(&source);
    grid->STFilter()->SetVisible(true);
    grid->Columns()->GetColumn(1)->SetWidth(90);
    TSTColumnFilterEh* filter = grid->Columns()->GetColumn(1)->STFilter();
    filter->ListField = list.Fields(1)->FieldName();
    filter->SetListSource(&listSource);
    grid->SetFilterValue(2, "> 10");
    grid->StartEditFilter(1);
    auto* edit = dynamic_cast<TInplaceFilterEditEh*>(grid->FilterEditor());
    ASSERT_NE(edit, nullptr);
    edit->DropDown();
    ASSERT_TRUE(edit->ListVisible());
    pump();
    // The drop-down is a window of its own; the display shows it over the form.
    TPopupDataGridEh* popup = edit->GetLookupGrid();
    TRect popupRect;
    wm::GetWindowRect(popup->Handle(), &popupRect);
    const gdi::Bitmap popupShown = qt::GrabWindow(popup->Handle());
    gdi::testing::SaveTestPng(qt::GrabWindow(form->Handle()), "grid_filter_list_qt");
    // The drop-down opens under the filter cell and shows the list's values.
    const TPoint cellBottom = grid->ClientToScreen({grid->CellRect(2, 1).Left, grid->CellRect(2, 1).Bottom});
    EXPECT_NEAR(popupRect.Top, cellBottom.Y, 2);
    EXPECT_GT(popupShown.Height(), 20);
    edit->CloseUp(false);
    grid->StopEditFilter();
}

TEST_F(QtDBGrid, TheFindDialogShowsThroughQt) {
    qt_test::TTestForm* form = nullptr;
    TDBGridEh* grid = ShowDrawsGrid("FindHost", form);
    grid->SetDataSource(&source);
    ExcecuteDBGridEhFindDialog(grid, "12", "", {}, false);
    ASSERT_NE(DBGridEhFindDlg, nullptr);
    pump();
    const gdi::Bitmap shown = qt::GrabWindow(DBGridEhFindDlg->Handle());
    gdi::testing::SaveTestPng(shown, "grid_find_dialog_qt");
    EXPECT_EQ(DBGridEhFindDlg->ClientWidth(), 505);
    EXPECT_EQ(DBGridEhFindDlg->cbText->Text(), "12");
    DBGridEhFindDlg->Close();
    vcl::Free(DBGridEhFindDlg);
}

// The drawings editor editing a date: the cell editor open on the date column with its month calendar dropped down.
TEST_F(QtDBGrid, ADateCellShowsItsMonthCalendarThroughQt) {
    qt_test::TTestForm* form = showForm("Drawings", 60, 40, 460, 300, "bsSizeable", "  Font.Name = 'MS Sans Serif'\n");
    OpenNewTable("Drawings", "Dates date, N1 smallint, N2 smallint, N3 smallint");
    for (int i = 0; i < 6; ++i) {
        query.Append();
        query.FieldByName("Dates")->SetAsDateTime(rtl::EncodeDate(2024, 3, 2 + 3 * i));
        query.FieldByName("N1")->SetAsInteger(3 + i);
        query.FieldByName("N2")->SetAsInteger(17 + i);
        query.FieldByName("N3")->SetAsInteger(40 - i);
        query.Post();
    }
    query.First();
    query.MoveBy(2);
    source.SetDataSet(&query);
    auto* grid = new TDBGridEh(form);
    grid->SetParent(form);
    grid->SetBounds(0, 0, 460, 300);
    grid->SetColor(14286847);
    grid->SetOptions({dgEditing, dgTitles, dgIndicator, dgColumnResize, dgColLines, dgRowLines, dgTabs, dgConfirmDelete,
                      dgCancelOnExit});
    grid->SetOptionsEh({dghFixed3D, dghHighlightFocus, dghEnterAsTab});
    grid->TitleFont()->SetStyle({fsBold});
    grid->SetDataSource(&source);
    auto* editor = OpenFirstColumnEditor(grid);
    ASSERT_NE(editor, nullptr);
    ASSERT_EQ(editor->EditStyle(), esCalendar);
    editor->DropDown();
    pump();
    ASSERT_TRUE(editor->ListVisible());
    grid->Update();
    pump();
    TPopupMonthCalendarEh* calendar = editor->Calendar();
    EXPECT_EQ(calendar->Date(), rtl::EncodeDate(2024, 3, 8));

    // The form and the calendar below the cell, as the display composes them.
    TRect formRect, calendarRect;
    wm::GetWindowRect(form->Handle(), &formRect);
    wm::GetWindowRect(calendar->Handle(), &calendarRect);
    TRect both;
    gdi::UnionRect(both, formRect, calendarRect);
    const gdi::Bitmap shown = qt::GrabScreen(both);
    gdi::testing::SaveTestPng(shown, "dbgrid_calendar_dropped_qt");
    // The calendar stands below the edited cell and shows its own pixels over the grid.
    const TRect cell = grid->CellRect(grid->Col(), grid->Row());
    const TPoint cellBottom = grid->ClientToScreen({cell.Left, cell.Bottom});
    EXPECT_GE(calendarRect.Top, cellBottom.Y - 2);
    // The calendar's own window on the display marks the cell's day in the highlight colour.
    const gdi::Bitmap popup = qt::GrabWindow(calendar->Handle());
    int marked = 0;
    for (int y = 0; y < popup.Height(); ++y)
        for (int x = 0; x < popup.Width(); ++x) marked += popup.GetPixel(x, y) == gdi::ColorToRGB(gdi::clHighlight);
    EXPECT_GT(marked, 50);
    editor->CloseUp(false);
    pump();
    EXPECT_FALSE(editor->ListVisible());
}

// A lookup cell being edited: the game of a draw typed as "p", completed to the first game that begins with it, and
// the lookup list dropped down under the cell standing on that game.
TEST_F(QtDBGrid, ALookupCellShowsItsListThroughQt) {
    qt_test::TTestForm* form = showForm("Draws", 60, 40, 420, 220, "bsSizeable", "  Font.Name = 'MS Sans Serif'\n");
    db::TQuery games;
    OpenDrawsOfGames(games);
    query.First();
    query.MoveBy(1);
    source.SetDataSet(&query);
    auto* grid = new TDBGridEh(form);
    grid->SetParent(form);
    grid->SetBounds(0, 0, 420, 220);
    grid->SetOptions({dgEditing, dgTitles, dgIndicator, dgColumnResize, dgColLines, dgRowLines, dgTabs});
    grid->SetOptionsEh({dghFixed3D, dghHighlightFocus});
    grid->TitleFont()->SetStyle({fsBold});
    grid->SetDataSource(&source);
    grid->Columns()->GetColumn(0)->SetDropDownShowTitles(true);
    grid->Columns()->GetColumn(0)->SetDropDownSizing(true);
    grid->SetFocus();
    grid->SetSelectedIndex(0);
    grid->SetEditorMode(true);
    pump();
    auto* editor = dynamic_cast<TDBGridInplaceEdit*>(grid->InplaceEditor());
    ASSERT_NE(editor, nullptr);
    ASSERT_EQ(editor->EditStyle(), esLookupGrid);
    ASSERT_EQ(editor->Text(), "Daily Grand");
    editor->SelectAll();
    editor->Perform(wm::WM_CHAR, 'p', 0);
    EXPECT_EQ(editor->Text(), "Pick 3");
    EXPECT_EQ(editor->SelText(), "ick 3");
    editor->DropDown();
    pump();
    ASSERT_TRUE(editor->ListVisible());
    grid->Update();
    pump();
    TPopupDataGridEh* list = editor->LookupList();
    EXPECT_EQ(list->KeyValue().AsInteger(), 3);

    TRect formRect, listRect;
    wm::GetWindowRect(form->Handle(), &formRect);
    wm::GetWindowRect(list->Handle(), &listRect);
    TRect both;
    gdi::UnionRect(both, formRect, listRect);
    gdi::testing::SaveTestPng(qt::GrabScreen(both), "grid_lookup_cell_dropped_qt");
    const TRect cell = grid->CellRect(grid->Col(), grid->Row());
    EXPECT_GE(listRect.Top, grid->ClientToScreen({cell.Left, cell.Bottom}).Y - 2);
    editor->CloseUp(false);
    pump();
    grid->SetDataSource(nullptr);
    query.Close();
    games.Close();
}

// A lookup cell whose list shows the game's name and number, fitted to them, under its titles and a special row:
// dropped down, and again, the list is as wide as its two columns with their lines (and the record bar when there are
// more games than rows) inside its edge, and as tall as its rows: the last game painted at its foot, no blank row,
// no horizontal scroll bar.
TEST_F(QtDBGrid, AFittedLookupListOfTwoFieldsShowsNoBlankRowThroughQt) {
    qt_test::TTestForm* form = showForm("Draws", 60, 40, 420, 260, "bsSizeable", "  Font.Name = 'MS Sans Serif'\n");
    db::TQuery games;
    OpenDrawsOfGames(games);
    query.First();
    source.SetDataSet(&query);
    auto* grid = new TDBGridEh(form);
    grid->SetParent(form);
    grid->SetBounds(0, 0, 420, 260);
    grid->SetOptions({dgEditing, dgTitles, dgIndicator, dgColumnResize, dgColLines, dgRowLines, dgTabs});
    grid->SetDataSource(&source);
    TColumnEh* game = grid->Columns()->GetColumn(0);
    game->SetWidth(70);
    game->SetLookupDisplayFields("Name;Id");
    game->SetDropDownWidth(-1);
    game->SetDropDownShowTitles(true);
    game->DropDownSpecRow()->SetCellsText("(none)");
    game->DropDownSpecRow()->SetVisible(true);
    grid->SetFocus();
    grid->SetSelectedIndex(0);
    grid->SetEditorMode(true);
    pump();
    auto* editor = dynamic_cast<TDBGridInplaceEdit*>(grid->InplaceEditor());
    ASSERT_NE(editor, nullptr);
    ASSERT_EQ(editor->EditStyle(), esLookupGrid);
    const int bar = gdi::GetSystemMetrics(gdi::SM_CXVSCROLL);
    for (unsigned rows : {7u, 4u})
        for (int time : {1, 2}) {
            SCOPED_TRACE(testing::Message() << rows << " rows, drop-down " << time);
            game->DropDownRows = rows;
            editor->DropDown();
            pump();
            ASSERT_TRUE(editor->ListVisible());
            TPopupDataGridEh* list = editor->LookupList();
            const int shownRows = std::min(6, static_cast<int>(rows));
            EXPECT_EQ(list->ListRowCount(), shownRows);
            const auto style = wm::GetWindowLong(list->Handle(), wm::GWL_STYLE);
            EXPECT_FALSE(style & wm::WS_HSCROLL);
            EXPECT_EQ((style & wm::WS_VSCROLL) != 0, shownRows < 6) << "the record bar";
            int columns = 0;
            for (TColumnEh* column : list->VisibleColumns()) columns += column->Width() + list->GridLineWidth();
            EXPECT_EQ(list->ClientWidth(), columns);
            EXPECT_EQ(list->Width(), columns + 2 + (shownRows < 6 ? bar : 0));
            const int row = list->GetDataRowHeight();
            const TRect records = list->DataRect();
            EXPECT_EQ(records.Height(), shownRows * row);
            // The list's own pixels: the client area inside the one-pixel edge. Text of the last game shown, in the
            // last row's band; below that band, the edge.
            const gdi::Bitmap shown = qt::GrabWindowSettled(list->Handle());
            const std::string name =
                "grid_lookup_fitted_" + std::to_string(rows) + "_rows_" + std::to_string(time) + "_qt";
            gdi::testing::SaveTestPng(shown, name);
            auto textIn = [&](int top, int bottom) {
                int count = 0;
                for (int y = top; y < bottom; ++y)
                    for (int x = 2; x < list->ClientWidth() - 2; ++x)
                        count += shown.GetPixel(1 + x, 1 + y) == gdi::ColorToRGB(gdi::clWindowText);
                return count;
            };
            int lastText = -1;
            for (int y = 0; y < list->ClientHeight(); ++y)
                if (textIn(y, y + 1) > 0) lastText = y;
            EXPECT_GT(textIn(records.Bottom - row, records.Bottom), 10) << "the last game painted";
            EXPECT_GE(lastText, records.Bottom - row);
            EXPECT_LT(list->ClientHeight() - lastText, row) << "no blank row below the last game";
            editor->CloseUp(false);
            pump();
        }
    grid->SetDataSource(nullptr);
    query.Close();
    games.Close();
}

// A grid of draws reading right to left, its current row moved by a key, a click and the dataset's MoveBy, each shown
// by what the grid invalidates alone: the indicator's arrow and the highlighted cell go to the new row where the rows
// show, exactly as a full repaint draws them. Then the cell editor opens over its mirrored cell with the lookup list
// dropped down from it, and the title-row filter's editor over its filter cell.
TEST_F(QtDBGrid, ARightToLeftGridsCurrentRowAndEditorsShowWhereItsCellsAreThroughQt) {
    qt_test::TTestForm* form =
        showForm("RightToLeftEditors", 60, 40, 420, 240, "bsSizeable", "  Font.Name = 'MS Sans Serif'\n");
    db::TQuery games;
    OpenDrawsOfGames(games, 8);
    query.First();
    source.SetDataSet(&query);
    auto* grid = new TDBGridEh(form);
    grid->SetParent(form);
    grid->SetBounds(0, 0, 420, 240);
    grid->SetColor(14286847);
    grid->SetOptions({dgEditing, dgTitles, dgIndicator, dgColumnResize, dgColLines, dgRowLines, dgTabs});
    grid->SetOptionsEh({dghFixed3D, dghHighlightFocus});
    grid->TitleFont()->SetStyle({fsBold});
    grid->SetBiDiMode(bdRightToLeft);
    grid->SetDataSource(&source);
    grid->STFilter()->SetVisible(true);
    grid->Columns()->GetColumn(0)->SetDropDownShowTitles(true);
    grid->SetFocus();
    pump();
    const int top = grid->TopDataOffset();
    const TPoint gridAt = grid->ClientToScreen({0, 0}), formAt = form->ClientToScreen({0, 0});
    const int sx = gridAt.X - formAt.X, sy = gridAt.Y - formAt.Y;
    // The dark pixels of the indicator's arrow on a record row, where the indicator shows (the right edge).
    auto arrowPixels = [&](const gdi::Bitmap& shown, int row) {
        const TRect cell = grid->ShownRect(grid->CellRect(0, top + row));
        int dark = 0;
        for (int y = cell.Top + 1; y < cell.Bottom - 1; ++y)
            for (int x = cell.Left + 1; x < cell.Right - 1; ++x)
                dark += shown.GetPixel(sx + x, sy + y) == gdi::ColorToRGB(gdi::clBlack);
        return dark;
    };
    // What the grid shows now against what a full repaint draws.
    auto expectAsRepainted = [&](const gdi::Bitmap& shown, const char* step) {
        grid->Invalidate();
        pump();
        const gdi::Bitmap repainted = qt::GrabWindow(form->Handle());
        int differ = 0;
        for (int y = sy; y < sy + grid->ClientHeight(); ++y)
            for (int x = sx; x < sx + grid->ClientWidth(); ++x)
                differ += shown.GetPixel(x, y) != repainted.GetPixel(x, y);
        EXPECT_EQ(differ, 0) << step << ": pixels that only a full repaint puts right";
    };
    struct Step {
        const char* name;
        std::function<void()> move;
        int row; // the record row that becomes current
    };
    const Step steps[] = {
        {"grid_rtl_row_by_key_qt", [&] { wm::SendMessage(grid->Handle(), wm::WM_KEYDOWN, wm::VK_DOWN, 0); }, 1},
        {"grid_rtl_row_by_click_qt",
         [&] {
             const TRect cell = grid->ShownRect(grid->CellRect(2, top + 4));
             const int x = (cell.Left + cell.Right) / 2, y = (cell.Top + cell.Bottom) / 2;
             wm::SendMessage(grid->Handle(), wm::WM_LBUTTONDOWN, wm::MK_LBUTTON, wm::MAKELPARAM(x, y));
             wm::SendMessage(grid->Handle(), wm::WM_LBUTTONUP, 0, wm::MAKELPARAM(x, y));
         },
         4},
        {"grid_rtl_row_by_moveby_qt", [&] { query.MoveBy(-2); }, 2},
    };
    int current = 0;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.move();
        pump();
        ASSERT_EQ(grid->Row(), top + step.row);
        const gdi::Bitmap shown = qt::GrabWindow(form->Handle());
        gdi::testing::SaveTestPng(shown, step.name);
        EXPECT_GT(arrowPixels(shown, step.row), 5) << "the arrow on the new row";
        EXPECT_EQ(arrowPixels(shown, current), 0) << "no arrow left on the old row";
        const TRect cell = grid->ShownRect(grid->CellRect(grid->Col(), grid->Row()));
        EXPECT_EQ(shown.GetPixel(sx + cell.Left + 3, sy + cell.Bottom - 2), gdi::ColorToRGB(gdi::clHighlight));
        expectAsRepainted(shown, step.name);
        current = step.row;
    }

    // The editor of the game over its cell, the drop-down button on its left, and the lookup list dropped down from it.
    grid->SetSelectedIndex(0);
    grid->SetEditorMode(true);
    pump();
    auto* editor = dynamic_cast<TDBGridInplaceEdit*>(grid->InplaceEditor());
    ASSERT_NE(editor, nullptr);
    ASSERT_EQ(editor->EditStyle(), esLookupGrid);
    const TRect gameCell = grid->ShownRect(grid->CellRect(grid->Col(), grid->Row()));
    EXPECT_EQ(editor->BoundsRect(), gameCell);
    EXPECT_EQ(editor->EditButtonControls()[0].EditButtonControl->Left(), 0);
    editor->DropDown();
    pump();
    ASSERT_TRUE(editor->ListVisible());
    TPopupDataGridEh* list = editor->LookupList();
    TRect formRect, listRect;
    wm::GetWindowRect(form->Handle(), &formRect);
    wm::GetWindowRect(list->Handle(), &listRect);
    const TPoint cellBottomLeft = grid->ClientToScreen({gameCell.Left, gameCell.Bottom});
    EXPECT_EQ(listRect.Left, cellBottomLeft.X);
    EXPECT_NEAR(listRect.Top, cellBottomLeft.Y, 2);
    TRect both;
    gdi::UnionRect(both, formRect, listRect);
    const gdi::Bitmap dropped = qt::GrabScreen(both);
    gdi::testing::SaveTestPng(dropped, "grid_rtl_lookup_dropped_qt");
    // The editor's text shows in the mirrored cell (dark pixels of "Lotto 6/49"), its button's face at the cell's left
    // edge.
    const TPoint editorAt{gridAt.X - both.Left, gridAt.Y - both.Top};
    int text = 0;
    for (int y = gameCell.Top + 2; y < gameCell.Bottom - 2; ++y)
        for (int x = gameCell.Left + editor->ButtonsWidth() + 1; x < gameCell.Right - 1; ++x)
            text += dropped.GetPixel(editorAt.X + x, editorAt.Y + y) == gdi::ColorToRGB(gdi::clBlack);
    EXPECT_GT(text, 10) << "the game's name in the editor";
    EXPECT_EQ(dropped.GetPixel(editorAt.X + gameCell.Left + 3, editorAt.Y + gameCell.Top + 3),
              gdi::ColorToRGB(gdi::clBtnFace));
    editor->CloseUp(false);
    pump();

    // The filter editor over the filter cell of the numbers.
    grid->StartEditFilter(1);
    ASSERT_TRUE(grid->FilterEditor() && grid->FilterEditor()->Visible());
    grid->FilterEditor()->SetText("> 8");
    pump();
    TRect filterCell = grid->CellRect(grid->DataToRawColumn(1), top - 1);
    ++filterCell.Left;
    EXPECT_EQ(grid->FilterEditor()->BoundsRect(), grid->ShownRect(filterCell));
    const gdi::Bitmap filtering = qt::GrabWindow(form->Handle());
    gdi::testing::SaveTestPng(filtering, "grid_rtl_filter_editor_qt");
    const TRect shownFilter = grid->ShownRect(filterCell);
    const gdi::COLORREF editorFace = filtering.GetPixel(sx + shownFilter.Left + 1, sy + shownFilter.Top + 1);
    int typed = 0;
    for (int y = shownFilter.Top + 1; y < shownFilter.Bottom - 1; ++y)
        for (int x = shownFilter.Left + 1; x < shownFilter.Right - 1; ++x)
            typed += filtering.GetPixel(sx + x, sy + y) != editorFace;
    EXPECT_GT(typed, 5) << "the typed condition in the filter cell";
    grid->StopEditFilter();
    grid->SetDataSource(nullptr);
    query.Close();
    games.Close();
}

// What the grid invalidates of itself after an edit and after a change of column repaints the cells where they show:
// the same cells as left to right, mirrored. An edit by keys (F2, a digit, Return) leaves the edited number's cell
// highlighted; a lookup editor closed by a move to the next column leaves no drop-down button behind. Each picture is
// what a full repaint draws, and the edited cell holds as many highlight pixels as left to right.
TEST_F(QtDBGrid, ARightToLeftGridsPartialRepaintsPaintTheCellsWhereTheyShowThroughQt) {
    qt_test::TTestForm* form =
        showForm("PartialRepaints", 60, 40, 420, 240, "bsSizeable", "  Font.Name = 'MS Sans Serif'\n");
    db::TQuery games;
    OpenDrawsOfGames(games);
    source.SetDataSet(&query);
    auto* grid = new TDBGridEh(form);
    grid->SetParent(form);
    grid->SetBounds(0, 0, 420, 240);
    grid->SetColor(14286847);
    grid->SetOptions({dgEditing, dgTitles, dgIndicator, dgColumnResize, dgColLines, dgRowLines, dgTabs});
    grid->SetOptionsEh({dghFixed3D, dghHighlightFocus});
    grid->SetDataSource(&source);
    const int top = grid->TopDataOffset();
    const gdi::COLORREF highlight = gdi::ColorToRGB(gdi::clHighlight);
    int highlightLeftToRight = -1;
    for (TBiDiMode mode : {bdLeftToRight, bdRightToLeft}) {
        const bool rtl = mode == bdRightToLeft;
        SCOPED_TRACE(rtl ? "right to left" : "left to right");
        grid->SetBiDiMode(mode);
        query.First();
        grid->SetSelectedIndex(0);
        grid->SetFocus();
        grid->Invalidate();
        pump();
        const TPoint gridAt = grid->ClientToScreen({0, 0}), formAt = form->ClientToScreen({0, 0});
        const int sx = gridAt.X - formAt.X, sy = gridAt.Y - formAt.Y;
        // The pixels of the grid's client area that differ from what a full repaint draws.
        auto differFromRepainted = [&](const gdi::Bitmap& shown) {
            grid->Invalidate();
            pump();
            const gdi::Bitmap repainted = qt::GrabWindow(form->Handle());
            int differ = 0;
            for (int y = sy; y < sy + grid->ClientHeight(); ++y)
                for (int x = sx; x < sx + grid->ClientWidth(); ++x)
                    differ += shown.GetPixel(x, y) != repainted.GetPixel(x, y);
            return differ;
        };
        auto count = [&](const gdi::Bitmap& shown, const TRect& r, gdi::COLORREF colour) {
            int n = 0;
            for (int y = r.Top; y < r.Bottom; ++y)
                for (int x = r.Left; x < r.Right; ++x) n += shown.GetPixel(sx + x, sy + y) == colour;
            return n;
        };

        // The number of the third draw clicked, F2, 8 typed after it, Return.
        const TRect numberCell = grid->ShownRect(grid->CellRect(2, top + 2));
        qt::Click(qt_test::ScreenPointOf(
            grid, {(numberCell.Left + numberCell.Right) / 2, (numberCell.Top + numberCell.Bottom) / 2}));
        pump();
        ASSERT_EQ(query.RecNo(), 3);
        ASSERT_EQ(grid->SelectedIndex(), 1);
        const int number = query.FieldByName("N1")->AsInteger();
        qt::KeyClick(form->Handle(), "F2");
        pump();
        ASSERT_TRUE(grid->EditorMode());
        qt::KeyClick(form->Handle(), "8");
        qt::KeyClick(form->Handle(), "Return");
        pump();
        grid->Update();
        ASSERT_FALSE(grid->EditorMode());
        EXPECT_EQ(query.FieldByName("N1")->AsInteger(), number * 10 + 8);
        const gdi::Bitmap edited = qt::GrabWindow(form->Handle());
        gdi::testing::SaveTestPng(edited, rtl ? "grid_rtl_edited_cell_qt" : "grid_ltr_edited_cell_qt");
        const int lit = count(edited, numberCell, highlight);
        EXPECT_GT(lit, 100) << "the edited cell highlighted";
        if (rtl)
            EXPECT_EQ(lit, highlightLeftToRight);
        else
            highlightLeftToRight = lit;
        EXPECT_EQ(differFromRepainted(edited), 0) << "after the edit";

        // The game's lookup editor open, then the number's column chosen: the editor goes, its cell is painted again.
        grid->SetSelectedIndex(0);
        grid->SetEditorMode(true);
        pump();
        auto* editor = dynamic_cast<TDBGridInplaceEdit*>(grid->InplaceEditor());
        ASSERT_NE(editor, nullptr);
        ASSERT_EQ(editor->EditStyle(), esLookupGrid);
        const TRect gameCell = grid->ShownRect(grid->CellRect(1, grid->Row()));
        const gdi::Bitmap open = qt::GrabWindow(form->Handle());
        const gdi::COLORREF face = gdi::ColorToRGB(gdi::clBtnFace);
        ASSERT_GT(count(open, gameCell, face), 50) << "the editor's drop-down button";
        grid->SetEditorMode(false);
        grid->SetSelectedIndex(1);
        pump();
        grid->Update();
        const gdi::Bitmap moved = qt::GrabWindow(form->Handle());
        gdi::testing::SaveTestPng(moved, rtl ? "grid_rtl_lookup_left_qt" : "grid_ltr_lookup_left_qt");
        EXPECT_EQ(count(moved, gameCell, face), 0) << "no drop-down button left in the game's cell";
        EXPECT_EQ(differFromRepainted(moved), 0) << "after the lookup editor went";
        // The number as it was, for the same edit the other way.
        query.Edit();
        query.FieldByName("N1")->SetAsInteger(number);
        query.Post();
    }
    grid->SetDataSource(nullptr);
    query.Close();
    games.Close();
}

// The desktop's input method composing in a grid: the start of its pre-edit brings the cell editor up, and what it
// still composes when the focus goes to another control is committed into the cell, not typed into that control.
TEST_F(QtDBGrid, AnInputMethodsPreEditOpensTheCellEditorAndStaysInTheCellThroughQt) {
    qt_test::TTestForm* form = showForm("Composing", 60, 40, 360, 220, "bsSizeable", "  Font.Name = 'MS Sans Serif'\n");
    OpenNewTable("Prizes", "Game char(20), Amount float");
    for (const char* game : {"Lotto 6/49", "Keno"}) {
        query.Append();
        query.FieldByName("Game")->SetAsString(game);
        query.Post();
    }
    query.First();
    source.SetDataSet(&query);
    auto* grid = new TDBGridEh(form);
    grid->SetParent(form);
    grid->SetBounds(0, 0, 360, 160);
    grid->SetOptions({dgEditing, dgTitles, dgIndicator, dgColLines, dgRowLines, dgTabs});
    grid->SetDataSource(&source);
    auto* other = new TDBEditEh(form);
    other->SetParent(form);
    other->SetBounds(8, 180, 160, 24);
    grid->SetFocus();
    pump();
    ASSERT_FALSE(grid->EditorMode());
    qt::InputMethodEvent(form->Handle(), "\xE3\x83\xAD\xE3\x83\x88"); // ロト, being composed
    pump();
    ASSERT_TRUE(grid->EditorMode()) << "the composition's start opened the editor";
    TInplaceEdit* editor = grid->InplaceEditor();
    ASSERT_EQ(wm::GetFocus(), editor->Handle());
    editor->SelectAll();
    other->SetFocus();
    pump();
    EXPECT_EQ(editor->Text(), "\xE3\x83\xAD\xE3\x83\x88");
    EXPECT_EQ(other->Text(), "");
    grid->SetDataSource(nullptr);
}

// The data-aware editors of a prize on a form: a bound edit with an ellipsis button, a number edit with its calculator
// dropped down and a check box.
TEST_F(QtDBGrid, TheEditorsOfADrawShowThroughQtWithTheCalculatorOpen) {
    qt_test::TTestForm* form = showForm("Editors", 60, 40, 360, 260, "bsDialog", "  Font.Name = 'MS Sans Serif'\n");
    OpenNewTable("Prizes", "Game char(20), Amount float, Paid boolean");
    query.Append();
    query.FieldByName("Game")->SetAsString("Lotto 6/49");
    query.FieldByName("Amount")->SetAsFloat(1234567.5);
    query.FieldByName("Paid")->SetAsBoolean(true);
    query.Post();
    dynamic_cast<db::TFloatField*>(query.FieldByName("Amount"))->SetDisplayFormat("#,##0.00");
    source.SetDataSet(&query);

    auto* game = new TDBEditEh(form);
    game->SetParent(form);
    game->SetBounds(12, 12, 200, 24);
    game->SetDataSource(&source);
    game->SetDataField("Game");
    TEditButtonEh* ellipsis = game->EditButtons()->Add();
    ellipsis->SetStyle(ebsEllipsisEh);

    auto* amount = new TDBNumberEditEh(form);
    amount->SetParent(form);
    amount->SetBounds(12, 48, 200, 24);
    amount->EditButton()->SetVisible(true);
    amount->SetDataSource(&source);
    amount->SetDataField("Amount");

    auto* paid = new TDBCheckBoxEh(form);
    paid->SetParent(form);
    paid->SetBounds(230, 50, 100, 20);
    paid->SetCaption("Paid");
    paid->SetDataSource(&source);
    paid->SetDataField("Paid");
    pump();

    const gdi::Bitmap closed = qt::GrabWindow(form->Handle());
    gdi::testing::SaveTestPng(closed, "dbeditors_qt");
    amount->SetFocus();
    pump();
    amount->DropDown();
    pump();
    ASSERT_TRUE(amount->CalculatorDroppedDown());
    TPopupCalculatorEh* calc = amount->GetDropDownCalculator();
    const gdi::Bitmap calculator = qt::GrabWindow(calc->Handle());
    gdi::testing::SaveTestPng(calculator, "dbeditors_calculator_qt");
    // The display shows the calculator's own pixels: its face and the display panel.
    EXPECT_EQ(calculator.GetPixel(4, calculator.Height() / 2), gdi::ColorToRGB(gdi::clBtnFace));
    EXPECT_EQ(calculator.GetPixel(calc->Panel1->Left() + 10, calc->Panel1->Top() + 4),
              gdi::ColorToRGB(gdi::clHighlightText));
    amount->CloseUp(false);
    pump();
}

} // namespace

// A date cell whose column has two buttons of its own: the editor's strip (the calendar's drop-down button beside the
// text, then the column's ellipsis and plus buttons) and the same buttons drawn in the column's other cells.
TEST_F(QtDBGrid, AColumnsEditButtonsShowThroughQt) {
    qt_test::TTestForm* form = showForm("Drawings", 60, 40, 420, 200, "bsSizeable", "  Font.Name = 'MS Sans Serif'\n");
    OpenNewTable("Drawings", "Dates date, N1 smallint");
    for (int i = 0; i < 4; ++i) {
        query.Append();
        query.FieldByName("Dates")->SetAsDateTime(rtl::EncodeDate(2024, 3, 2 + 3 * i));
        query.FieldByName("N1")->SetAsInteger(3 + i);
        query.Post();
    }
    query.First();
    source.SetDataSet(&query);
    auto* grid = new TDBGridEh(form);
    grid->SetParent(form);
    grid->SetBounds(0, 0, 420, 200);
    grid->SetOptions({dgEditing, dgTitles, dgIndicator, dgColumnResize, dgColLines, dgRowLines, dgTabs});
    grid->SetDataSource(&source);
    TColumnEh* dates = grid->Columns()->GetColumn(0);
    dates->SetWidth(200);
    dates->SetAlwaysShowEditButton(true);
    dates->EditButtons()->Add()->SetStyle(ebsEllipsisEh);
    dates->EditButtons()->Add()->SetStyle(ebsPlusEh);
    auto* editor = OpenFirstColumnEditor(grid);
    ASSERT_NE(editor, nullptr);
    ASSERT_EQ(editor->EditStyle(), esCalendar);
    ASSERT_EQ(editor->EditButtonControls().size(), 3u);
    const gdi::Bitmap shown = qt::GrabWindow(form->Handle());
    gdi::testing::SaveTestPng(shown, "grid_edit_buttons_qt");
    // Each of the three buttons shows its face on the display, side by side at the editor's right edge.
    const int scroll = gdi::GetSystemMetrics(gdi::SM_CXVSCROLL);
    EXPECT_EQ(editor->ButtonsWidth(), 3 * scroll);
    const TPoint origin = form->ScreenToClient(editor->ClientToScreen({0, 0}));
    for (size_t i = 0; i < 3; ++i) {
        const TRect b = editor->EditButtonControls()[i].EditButtonControl->BoundsRect();
        EXPECT_EQ(b.Left, editor->Width() - static_cast<int>(3 - i) * scroll) << i;
        int face = 0, dark = 0;
        for (int y = b.Top; y < b.Bottom; ++y)
            for (int x = b.Left; x < b.Right; ++x) {
                const gdi::COLORREF c = shown.GetPixel(origin.X + x, origin.Y + y);
                face += c == gdi::ColorToRGB(gdi::clBtnFace);
                dark += c == gdi::ColorToRGB(gdi::clBlack);
            }
        EXPECT_GT(face, b.Width() * b.Height() / 3) << i;
        EXPECT_GE(dark, 3) << "the button's sign " << i;
    }
}
