// The grid on a real draw table, shown through the Qt backend (offscreen) in the program's settings and fonts: the
// display shows what the grid drew, saved as a PNG for a person to look at.
#include "grid/DBGridEh.h"
#include "grid/DBGridEhFilterEdit.h"
#include "grid/DBGridEhFindDlgs.h"
#include "platform/db/DBTables.h"
#include "platform/gdi/testing/Png.h"
#include "tests/platform/backend/qt/QtFormSupport.h"
#include "tests/support/TestSupport.h"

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
    testing_support::TempInstallation installation;
    db::TDatabase database;
    db::TQuery query;
    db::TDataSource source{nullptr};
};

TEST_F(QtDBGrid, TheDemonstrationGamesDrawsShowThroughQt) {
    qt_test::TTestForm* form = showForm("Draws", 60, 40, 560, 320, "bsSizeable", "  Font.Name = 'MS Sans Serif'\n");
    query.DatabaseName = "ldData";
    query.SQL().Add("select * from DemoRandomDraws649");
    query.Open();
    ASSERT_GT(query.RecordCount(), 10);
    source.SetDataSet(&query);
    auto* grid = new TDBGridEh(form);
    grid->SetParent(form);
    grid->SetBounds(0, 0, 560, 320);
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

TEST_F(QtDBGrid, FootersAndTheFilterRowShowThroughQt) {
    qt_test::TTestForm* form = showForm("Footers", 60, 40, 560, 320, "bsSizeable", "  Font.Name = 'MS Sans Serif'\n");
    query.DatabaseName = "ldData";
    query.SQL().Add("select * from DemoRandomDraws649");
    query.Open();
    source.SetDataSet(&query);
    auto* grid = new TDBGridEh(form);
    grid->SetParent(form);
    grid->SetBounds(0, 0, 560, 320);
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
    grid->StopEditFilter();

    // An in-place search in the first column: the matched start in the search colours, the search indicator.
    grid->SetSelectedIndex(0);
    grid->StartInplaceSearch(first->DisplayText().substr(0, 2), -1, inpsFromFirstEh);
    ASSERT_TRUE(grid->InplaceSearching());
    grid->Invalidate();
    pump();
    gdi::testing::SaveTestPng(qt::GrabWindow(form->Handle()), "grid_inplace_search_qt");
}

TEST_F(QtDBGrid, TheFilterRowsListDropsDownThroughQt) {
    qt_test::TTestForm* form = showForm("FilterList", 60, 40, 560, 320, "bsSizeable", "  Font.Name = 'MS Sans Serif'\n");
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
    qt_test::TTestForm* form = showForm("FindHost", 60, 40, 560, 320, "bsSizeable", "  Font.Name = 'MS Sans Serif'\n");
    query.DatabaseName = "ldData";
    query.SQL().Add("select * from DemoRandomDraws649");
    query.Open();
    source.SetDataSet(&query);
    auto* grid = new TDBGridEh(form);
    grid->SetParent(form);
    grid->SetBounds(0, 0, 560, 320);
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

} // namespace
