// The drawings editor's grid editing a date through the Qt backend (offscreen): the cell editor open on the date
// column with its month calendar dropped down, saved as a PNG for a person to look at.
#include "grid/DBGridEh.h"
#include "grid/DBGridEhInplace.h"
#include "platform/db/DBTables.h"
#include "platform/gdi/testing/Png.h"
#include "platform/rtl/DateTime.h"
#include "tests/platform/backend/qt/QtFormSupport.h"
#include "tests/support/TestSupport.h"

namespace {

using namespace vcl;
using qt_test::QtFormTest;
namespace qt = backend::qttest;

class QtGridCalendar : public QtFormTest {
protected:
    QtGridCalendar() {
        if (!db::Session().IsAlias("a_ldData"))
            db::Session().AddStandardAlias("a_ldData", installation / "lottery data", "PARADOX");
        database.DatabaseName = "ldData";
        database.AliasName = "a_ldData";
    }
    ~QtGridCalendar() override {
        query.Close();
        DBGridEhUnitEnd();
    }
    testing_support::TempInstallation installation;
    db::TDatabase database;
    db::TQuery query;
    db::TDataSource source{nullptr};
};

TEST_F(QtGridCalendar, ADateCellShowsItsMonthCalendarThroughQt) {
    qt_test::TTestForm* form = showForm("Drawings", 60, 40, 460, 300, "bsSizeable", "  Font.Name = 'MS Sans Serif'\n");
    {
        db::TQuery make;
        make.DatabaseName = "ldData";
        make.SQL().Add("create table Drawings (Dates date, N1 smallint, N2 smallint, N3 smallint)");
        make.ExecSQL();
    }
    query.DatabaseName = "ldData";
    query.RequestLive = true;
    query.SQL().Add("select * from Drawings");
    query.Open();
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
    grid->SetOptions({dgEditing, dgTitles, dgIndicator, dgColumnResize, dgColLines, dgRowLines, dgTabs,
                      dgConfirmDelete, dgCancelOnExit});
    grid->SetOptionsEh({dghFixed3D, dghHighlightFocus, dghEnterAsTab});
    grid->TitleFont()->SetStyle({fsBold});
    grid->SetDataSource(&source);
    grid->SetFocus();
    grid->SetSelectedIndex(0);
    grid->SetEditorMode(true);
    pump();
    grid->Update();
    pump();
    auto* editor = dynamic_cast<TDBGridInplaceEdit*>(grid->InplaceEditor());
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

} // namespace
