// The data-aware editors on a form shown through the Qt backend (offscreen): a bound edit, a number edit with its
// calculator dropped down and a check box over a real table, saved as PNGs for a person to look at.
#include "grid/CalculatorEh.h"
#include "grid/DBCtrlsEh.h"
#include "platform/db/DBTables.h"
#include "platform/gdi/testing/Png.h"
#include "platform/vcl/ExtCtrls.h"
#include "tests/platform/backend/qt/QtFormSupport.h"
#include "tests/support/TestSupport.h"

namespace {

using namespace vcl;
using qt_test::QtFormTest;
namespace qt = backend::qttest;

// Binds three editors to the one record of a small table through a shared data source, and saves
// window grabs as PNGs. The fixture sets up the alias, the database and the query; the test fills
// the record, creates the editors on the form and pumps events before a grab, so that pending
// window work is handled first. The grab of the closed form is saved without a check, while the
// dropped-down calculator also has two of its pixels compared.
class QtDBEditors : public QtFormTest {
protected:
    QtDBEditors() {
        // The session is reached through a global function and may hold the alias already, so it
        // is added under a guard.
        if (!db::Session().IsAlias("a_ldData"))
            db::Session().AddStandardAlias("a_ldData", installation / "lottery data", "PARADOX");
        database.DatabaseName = "ldData";
        database.AliasName = "a_ldData";
    }
    // The destructor body runs before the members are destroyed, so the query closes while the
    // data source, the database and the installation still exist.
    ~QtDBEditors() override { query.Close(); }
    testing_support::TempInstallation installation;
    db::TDatabase database;
    db::TQuery query;
    db::TDataSource source{nullptr};
};

TEST_F(QtDBEditors, TheEditorsOfADrawShowThroughQtWithTheCalculatorOpen) {
    qt_test::TTestForm* form = showForm("Editors", 60, 40, 360, 260, "bsDialog", "  Font.Name = 'MS Sans Serif'\n");
    {
        // A query of its own creates the table, which leaves the fixture's query free to hold the
        // live select.
        db::TQuery make;
        make.DatabaseName = "ldData";
        make.SQL().Add("create table Prizes (Game char(20), Amount float, Paid boolean)");
        make.ExecSQL();
    }
    query.DatabaseName = "ldData";
    query.RequestLive = true;
    query.SQL().Add("select * from Prizes");
    query.Open();
    query.Append();
    query.FieldByName("Game")->SetAsString("Lotto 6/49");
    query.FieldByName("Amount")->SetAsFloat(1234567.5);
    query.FieldByName("Paid")->SetAsBoolean(true);
    query.Post();
    // With this format 1234567.5 reads 1,234,567.50. The cast relies on the float column having a
    // TFloatField.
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
    // The point is counted from the panel's own position, so it moves along with the panel.
    EXPECT_EQ(calculator.GetPixel(calc->Panel1->Left() + 10, calc->Panel1->Top() + 4),
              gdi::ColorToRGB(gdi::clHighlightText));
    amount->CloseUp(false);
    pump();
}

} // namespace
