// The data-aware editors through the Qt backend (offscreen) in the program's fonts: a form with a lookup combo box, a
// combo box edit and a date-time edit, each shown with its drop-down open, and a form with a plain edit with its
// buttons, check boxes and a number edit with its calculator open, saved as PNGs for a person to look at. The
// drop-downs are windows of their own, so the picture is the screen around the form.
#include "grid/CalculatorEh.h"
#include "grid/DBGridEhInplace.h"
#include "grid/DBLookupEh.h"
#include "grid/DBLookupGridsEh.h"
#include "platform/db/DBTables.h"
#include "platform/gdi/testing/Png.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Streaming.h"
#include "tests/platform/backend/qt/QtFormSupport.h"
#include "tests/support/TestSupport.h"

namespace {

using namespace vcl;
using qt_test::QtFormTest;
namespace qt = backend::qttest;

class QtDropDownEditors : public QtFormTest {
protected:
    QtDropDownEditors() {
        if (!db::Session().IsAlias("a_ldData"))
            db::Session().AddStandardAlias("a_ldData", installation / "lottery data", "PARADOX");
        database.DatabaseName = "ldData";
        database.AliasName = "a_ldData";
        Exec("create table QtGames (Id integer, Name char(30), Balls integer)");
        games.DatabaseName = "ldData";
        games.RequestLive = true;
        games.SQL().Add("select * from QtGames");
        games.Open();
        const char* names[] = {"Lotto 6/49", "Daily Grand", "Lotto Max", "Pick 3", "Pick 4", "Keno", "Powerball"};
        const int balls[] = {49, 49, 50, 9, 9, 70, 69};
        for (int i = 0; i < 7; ++i) {
            games.Append();
            games.FieldByName("Id")->SetAsInteger(i + 1);
            games.FieldByName("Name")->SetAsString(names[i]);
            games.FieldByName("Balls")->SetAsInteger(balls[i]);
            games.Post();
        }
        games.First();
        gamesSource.SetDataSet(&games);
    }
    ~QtDropDownEditors() override {
        games.Close();
        DBGridEhUnitEnd();
    }
    void Exec(const std::string& Sql) {
        db::TQuery q;
        q.DatabaseName = "ldData";
        q.SQL().Add(Sql);
        q.ExecSQL();
    }
    // The screen around the form and its open drop-down, saved under Name; returns the picture.
    gdi::Bitmap SaveScreen(TCustomForm* Form, TWinControl* DropDown, const std::string& Name) {
        pump();
        TRect frame, drop;
        wm::GetWindowRect(Form->Handle(), &frame);
        wm::GetWindowRect(DropDown->Handle(), &drop);
        const TRect both{std::min(frame.Left, drop.Left) - 4, std::min(frame.Top, drop.Top) - 4,
                         std::max(frame.Right, drop.Right) + 4, std::max(frame.Bottom, drop.Bottom) + 4};
        gdi::Bitmap shown = qt::GrabScreen(both);
        gdi::testing::SaveTestPng(shown, Name);
        return shown;
    }

    testing_support::TempInstallation installation;
    db::TDatabase database;
    db::TQuery games;
    db::TDataSource gamesSource{nullptr};
};

TEST_F(QtDropDownEditors, EachDropDownShowsOpenBesideItsEdit) {
    qt_test::TTestForm* form = showForm("Editors", 60, 40, 420, 150, "bsSizeable", "  Font.Name = 'MS Sans Serif'\n");
    auto* lookup = new TDBLookupComboboxEh(form);
    lookup->SetParent(form);
    lookup->SetBounds(10, 10, 180, 24);
    lookup->SetKeyField("Id");
    lookup->SetListField("Name;Balls");
    lookup->SetListSource(&gamesSource);
    lookup->DropDownBox()->ShowTitles = true;
    lookup->DropDownBox()->Sizable = true;
    lookup->DropDownBox()->Width = -1;
    lookup->DropDownBox()->SpecRow()->SetCellsText("(no game)");
    lookup->DropDownBox()->SpecRow()->SetVisible(true);
    lookup->SetValue(rtl::Variant(3));
    auto* combo = new TDBComboBoxEh(form);
    combo->SetParent(form);
    combo->SetBounds(10, 50, 180, 24);
    for (const char* item : {"Every draw", "Last 10 draws", "Last 50 draws", "This year"}) combo->Items()->Add(item);
    for (const char* key : {"A", "10", "50", "Y"}) combo->KeyItems()->Add(key);
    combo->SetValue(rtl::Variant("10"));
    auto* date = new TDBDateTimeEditEh(form);
    date->SetParent(form);
    date->SetBounds(10, 90, 180, 24);
    date->SetValue(rtl::Variant::FromDate(rtl::EncodeDate(2026, 3, 18)));
    pump();

    lookup->SetFocus();
    EXPECT_EQ(lookup->EditText(), "Lotto Max");
    lookup->DropDown();
    ASSERT_TRUE(lookup->ListVisible());
    TPopupDataGridEh* grid = lookup->GetLookupGrid();
    const gdi::Bitmap lookupShown = SaveScreen(form, grid, "dblookupcombo_dropdown_qt");
    // The picture holds the form and the list below it.
    TRect gridAt, frame;
    wm::GetWindowRect(grid->Handle(), &gridAt);
    wm::GetWindowRect(form->Handle(), &frame);
    EXPECT_GE(lookupShown.Height(), gridAt.Bottom - frame.Top);
    lookup->CloseUp(false);

    combo->SetFocus();
    combo->DropDown();
    ASSERT_TRUE(combo->ListVisible());
    SaveScreen(form, combo->GetPopupListbox(), "dbcombobox_dropdown_qt");
    combo->CloseUp(false);

    date->SetFocus();
    date->DropDown();
    ASSERT_TRUE(date->CalendarDroppedDown());
    SaveScreen(form, date->GetDropDownCalendar(), "dbdatetimeedit_calendar_qt");
    date->CloseUp(false);
}

TEST_F(QtDropDownEditors, TheEditButtonsTheCheckBoxesAndTheCalculatorShow) {
    qt_test::TTestForm* form = showForm("Editors", 60, 40, 420, 150, "bsSizeable", "  Font.Name = 'MS Sans Serif'\n");
    auto* edit = new TDBEditEh(form);
    edit->SetParent(form);
    edit->SetBounds(10, 10, 180, 24);
    edit->SetText("Lotto 6/49");
    edit->EditButtons()->Add()->SetStyle(ebsEllipsisEh);
    edit->EditButtons()->Add()->SetStyle(ebsPlusEh);
    auto* flat = new TDBEditEh(form);
    flat->SetParent(form);
    flat->SetBounds(200, 10, 180, 24);
    flat->SetFlat(true);
    flat->SetText("Flat");
    flat->EditButtons()->Add()->SetStyle(ebsDropDownEh);
    auto* bonus = new TDBCheckBoxEh(form);
    bonus->SetParent(form);
    bonus->SetBounds(10, 50, 160, 20);
    bonus->SetCaption("Bonus ball");
    bonus->SetState(vcl::cbChecked);
    auto* grayed = new TDBCheckBoxEh(form);
    grayed->SetParent(form);
    grayed->SetBounds(200, 50, 160, 20);
    grayed->SetFlat(true);
    grayed->SetCaption("Extra draw");
    grayed->SetAllowGrayed(true);
    grayed->SetState(vcl::cbGrayed);
    auto* number = new TDBNumberEditEh(form);
    number->SetParent(form);
    number->SetBounds(10, 90, 180, 24);
    number->SetDisplayFormat(",0.00");
    number->SetValue(rtl::Variant(1234.5));
    pump();
    EXPECT_EQ(edit->ButtonWidth(), edit->EditButtonControls()[1].EditButtonControl->Width() * 2);
    EXPECT_EQ(number->EditText(), "1,234.50");

    number->SetFocus();
    pump();
    number->DropDown();
    ASSERT_TRUE(number->CalculatorDroppedDown());
    TPopupCalculatorEh* calculator = number->GetDropDownCalculator();
    EXPECT_EQ(calculator->DisplayText(), "1234.5");
    // Open, the calculator leaves the keyboard with the edit.
    EXPECT_EQ(wm::GetFocus(), number->Handle());
    const gdi::Bitmap shown = SaveScreen(form, calculator, "dbedits_calculator_qt");
    TRect calculatorAt, frame;
    wm::GetWindowRect(calculator->Handle(), &calculatorAt);
    wm::GetWindowRect(form->Handle(), &frame);
    EXPECT_GE(shown.Height(), calculatorAt.Bottom - frame.Top);
    number->CloseUp(false);
    EXPECT_FALSE(number->CalculatorDroppedDown());
}

// The calculator at two text heights: as described, and described with a larger font than its layout was drawn for,
// which grows the display and the buttons with the text.
TEST_F(QtDropDownEditors, TheCalculatorGrowsWithALargerTextHeight) {
    std::string text(CalculatorDescriptionEh());
    const size_t at = text.find("  Font.Height = -11\n");
    ASSERT_NE(at, std::string::npos);
    text.replace(at, 20, "  Font.Height = -16\n");
    qt_test::TTestForm* form = showForm("Calculators", 60, 40, 520, 260, "bsSizeable", "");
    auto* normal = new TCalculatorEh(form);
    normal->SetParent(form);
    normal->SetBounds(10, 10, normal->Width(), normal->Height());
    struct Restore {
        ~Restore() {
            vcl::RegisterComponentDescription("TCalculatorEh", CalculatorDescriptionEh(), "CalculatorEh.form");
        }
    } restore;
    vcl::RegisterComponentDescription("TCalculatorEh", text, "larger calculator");
    auto* larger = new TCalculatorEh(form);
    larger->SetParent(form);
    larger->SetBounds(normal->Width() + 20, 10, larger->Width(), larger->Height());
    normal->SetDisplayValue(1234.5);
    larger->SetDisplayValue(1234.5);
    pump();
    const int th = larger->GetTextHeight();
    EXPECT_GT(th, normal->GetTextHeight());
    EXPECT_EQ(larger->Width(), gdi::MulDiv(184, th, normal->GetTextHeight()));
    EXPECT_EQ(larger->spEqual->Left(), gdi::MulDiv(122, th, normal->GetTextHeight()));
    TRect frame;
    wm::GetWindowRect(form->Handle(), &frame);
    const gdi::Bitmap shown = qt::GrabScreen(frame);
    gdi::testing::SaveTestPng(shown, "dbedits_calculator_text_heights_qt");
    // The larger display is white where the normal calculator has already ended.
    const gdi::TPoint display = larger->ClientToScreen({larger->Panel1->Left() + larger->Panel1->Width() - 4, 8});
    EXPECT_EQ(shown.GetPixel(display.X - frame.Left, display.Y - frame.Top), gdi::ColorToRGB(gdi::clHighlightText));
}

// A lookup list of games reading right to left, its special row chosen: the focus frame's dots stand on the row's
// cell at the right edge, where the row shows, and the empty part of the row's line to the left stays the list's
// colour. Left to right, the same the other way round.
TEST_F(QtDropDownEditors, TheSpecialRowsFocusFrameStandsWhereTheRowShowsRightToLeft) {
    qt_test::TTestForm* form = showForm("SpecRow", 60, 40, 320, 200, "bsSizeable", "  Font.Name = 'MS Sans Serif'\n");
    auto* list = new TDBLookupGridEh(form);
    list->SetParent(form);
    list->SetBounds(10, 10, 240, 150);
    list->SetKeyField("Id");
    list->SetListField("Name");
    list->SetListSource(&gamesSource);
    list->SpecRow()->SetCellsText("(no game)");
    list->SpecRow()->SetVisible(true);
    list->SetColor(gdi::clAqua);
    pump();
    ASSERT_EQ(list->Columns()->Count(), 1);
    list->Columns()->GetColumn(0)->SetWidth(110);
    for (bool rightToLeft : {false, true}) {
        SCOPED_TRACE(rightToLeft ? "right to left" : "left to right");
        list->SetBiDiMode(rightToLeft ? vcl::bdRightToLeft : vcl::bdLeftToRight);
        list->SelectSpecRow();
        pump();
        ASSERT_TRUE(list->SpecRow()->Selected);
        const gdi::Bitmap shown = qt::GrabWindowSettled(form->Handle());
        gdi::testing::SaveTestPng(shown, rightToLeft ? "lookup_grid_spec_row_rtl_qt" : "lookup_grid_spec_row_ltr_qt");
        const TPoint listAt = list->ClientToScreen({0, 0}), formAt = form->ClientToScreen({0, 0});
        const int dx = listAt.X - formAt.X, dy = listAt.Y - formAt.Y;
        const TRect cell = list->ShownRect(list->CellRect(0, list->TopDataOffset() - 1));
        EXPECT_EQ(rightToLeft ? cell.Right : cell.Left, rightToLeft ? list->ClientWidth() : 0) << "the cell's edge";
        const int emptyLeft = rightToLeft ? 0 : cell.Right + 1,
                  emptyRight = rightToLeft ? cell.Left - 1 : list->ClientWidth();
        ASSERT_GT(emptyRight - emptyLeft, 80);
        int dots = 0, stray = 0;
        for (int y : {cell.Top, cell.Bottom - 1}) {
            for (int x = cell.Left + 1; x < cell.Right - 1; ++x)
                dots += shown.GetPixel(dx + x, dy + y) != gdi::ColorToRGB(gdi::clHighlight);
            for (int x = emptyLeft; x < emptyRight; ++x)
                stray += shown.GetPixel(dx + x, dy + y) != gdi::ColorToRGB(gdi::clAqua);
        }
        EXPECT_GT(dots, 60) << "the frame's dots round the row's cell";
        EXPECT_EQ(stray, 0) << "no frame over the empty part of the row";
    }
}

} // namespace
