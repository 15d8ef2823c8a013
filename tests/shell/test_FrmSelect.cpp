// The game-selection and New Lottery dialogs as windows: the catalogue grid's layout and focused-cell colour, the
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
#include "shell/Morvenna.h"
#include "shell/U_newlottery.h"
#include "shell/U_nuEdit.h"
#include "tests/shell/ShellFixture.h"

using rtl::MessageAnswer;

namespace {

// Brings up the main form and then the selection dialog on screen, so each test starts with live
// windows that can take focus and be painted. Tests switch the country group through the radio
// buttons, and the grid, the query in data and the global DrawTable show the effect.
class SelectionWindow : public ShellTest {
protected:
    // The base set-up comes first because the calls after it use what it prepares. Each Show is
    // followed by a pump so that the messages it causes are handled before the next step; the
    // selection dialog is shown last and so ends up as the active window.
    void SetUp() override {
        ShellTest::SetUp();
        InstallShellWindows();
        StartProgramAsMainForm();
        main->Show();
        app.pump();
        select->Show();
        app.pump();
    }
    // Leaves the catalogue query's cursor on the row whose second field equals entry; that
    // position is the whole result. Only the group currently shown is searched, so pick the group
    // first. When nothing matches, FAIL ends this helper but not the calling test.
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
        // Column 0 is checked for width only, because its field depends on the group: the last
        // check in this test finds "State" there once the US group is chosen.
        if (i > 0) {
            EXPECT_EQ(columns.GetColumn(i)->Title()->Caption(), titles[i]);
        }
    }
    // The focus is a precondition for the colour check below, which samples the focused cell.
    EXPECT_TRUE(select->DBGridEh->Focused());

    auto pixels = wm::CopyWindowPixels(select->Handle());
    ASSERT_TRUE(pixels);
    gdi::testing::SaveTestPng(*pixels, "selection_dialog");
    TDBGridEh& grid = *select->DBGridEh;
    const gdi::TRect cell = grid.CellRect(grid.Col(), grid.Row());
    // Samples a point two pixels inside the cell's bottom left corner, starting in the grid's
    // client coordinates.
    gdi::TPoint at{cell.Left + 2, cell.Bottom - 2};
    wm::ClientToScreen(grid.Handle(), &at);
    gdi::TRect window;
    wm::GetWindowRect(select->Handle(), &window);
    // The copied image starts at the window's top left corner, so the screen point has the
    // window's origin subtracted. With a cell at 12, a grid client area starting at screen x 110
    // and a window at x 100, the point goes 14, 124, then 24.
    EXPECT_EQ(pixels->GetPixel(at.X - window.Left, at.Y - window.Top), gdi::ColorToRGB(gdi::clGreen));

    select->usRadioButton->Click();
    EXPECT_EQ(data->selottoQuery->Fields(0)->FieldName(), "State");
}

TEST_F(SelectionWindow, GotoDrawingsSelectsAndOpensTheEditorOnTheChosenGame) {
    // The group has to change before GoTo, which looks only through the rows of the current group.
    select->usRadioButton->Click();
    GoTo("Lotto Texas-654");
    select->LMDTextButton1->Click();
    app.pump();
    // The table name is the catalogue entry without its space and hyphen: "Lotto Texas-654" gives
    // LottoTexas654.
    EXPECT_EQ(DrawTable, "LottoTexas654");
    EXPECT_FALSE(select->Visible());
    // These two are assertions because the lines below dereference FrmEdit.
    ASSERT_TRUE(DrawEditOpen);
    ASSERT_NE(FrmEdit, nullptr);
    EXPECT_EQ(FrmEdit->LMDLabel->Caption(), "Texas: Lotto Texas");
    // The SQL is held as a string list, whose Text ends every line with a carriage return and line
    // feed, even a single one.
    EXPECT_EQ(data->priQuery->SQL().Text(), "select * from LottoTexas654\r\n");
}

// Switching the group and then closing must not count as choosing a game, so DrawTable keeps the
// demonstration game's table.
TEST_F(SelectionWindow, CloseLeavesTheGameAsItWas) {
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
    std::vector<std::string> seen;
    TfrmNewLotto* dialog = nullptr;
    // Sends real mouse input to the control's centre instead of calling its Click. Left and Top
    // are relative to the parent, so the parent's handle converts the point to screen coordinates:
    // a control at 100 that is 50 wide is hit at 125.
    auto click = [](vcl::TControl* c) {
        gdi::TPoint at{c->Left() + c->Width() / 2, c->Top() + c->Height() / 2};
        wm::ClientToScreen(c->Parent()->Handle(), &at);
        wm::MouseInput(wm::MouseAction::Move, at);
        wm::MouseInput(wm::MouseAction::LeftDown, at);
        wm::MouseInput(wm::MouseAction::LeftUp, at);
    };
    // Each step looks at what the click before it did, then clicks the next control.
    int step = 0;
    // The modal call further down does not return until the dialog closes, so the steps have to
    // run from inside its message loop. Running them at idle means the input from the previous
    // click has been handled before its effect is read.
    app.backend().SetIdleHandler([&] {
        switch (step++) {
        case 0: {
            dialog = dynamic_cast<TfrmNewLotto*>(vcl::Screen->ActiveCustomForm());
            if (!dialog) return false;
            gdi::TRect r;
            wm::GetWindowRect(dialog->Handle(), &r);
            const gdi::TPoint middle{(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2};
            const wm::HWND hit = wm::WindowFromPoint(middle);
            // The window at that point may be a child control, so the comparison climbs to its
            // top-level window first.
            seen.push_back(std::string("hit ") + (hit && wm::GetAncestor(hit, wm::GA_ROOT) == dialog->Handle() ? "New Lottery" : "another window"));
            seen.push_back(std::string("topmost ") + ((wm::GetWindowLongPtr(dialog->Handle(), wm::GWL_EXSTYLE) & wm::WS_EX_TOPMOST) ? "yes" : "no"));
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
            seen.push_back(std::string("with bonus ") + (dialog->RadioButton2->Checked() && dialog->ComboBox4->Visible() ? "yes" : "no"));
            click(dialog->RadioButton1);
            return true;
        case 4:
            seen.push_back(std::string("no bonus ") + (dialog->RadioButton1->Checked() && !dialog->ComboBox4->Visible() ? "yes" : "no"));
            click(dialog->LMDTextButton4); // Ok with nothing typed: the country edit gets the focus
            return true;
        case 5:
            seen.push_back(std::string("Ok: country edit focused ") + (dialog->Edit1->Focused() ? "yes" : "no"));
            gdi::testing::SaveTestPng(*wm::CopyWindowPixels(dialog->Handle()), "new_lottery_modal");
            click(dialog->LMDTextButton3);
            return true;
        // Reached only if the click on the last button did not end the modal loop. It records an
        // extra entry, which fails the comparison below, and closes the dialog so the test does
        // not hang.
        default:
            seen.push_back("still open after Close");
            dialog->Close();
            // WM_NULL does nothing itself, but a posted message wakes a waiting loop so that it
            // can notice the close.
            wm::PostMessage(dialog->Handle(), wm::WM_NULL, 0, 0);
            return true;
        }
    });
    // Blocks until the dialog is closed, and all the steps above run during this call.
    select->LMDTextButton4Click(nullptr);
    // The handler captures this test's locals by reference, so it must be removed before they go
    // out of scope.
    app.backend().SetIdleHandler(nullptr);
    // Comparing the whole list catches a missing step, a wrong order and the extra entry of the
    // fallback step alike.
    EXPECT_EQ(seen, (std::vector<std::string>{"hit New Lottery", "topmost yes", "country edit focused yes",
                                              "name edit focused yes", "with bonus yes", "no bonus yes",
                                              "Ok: country edit focused yes"}));
    EXPECT_TRUE(messages.Shown.empty());
    // A modal dialog disables its owner while it runs; afterwards the owner has to be enabled and
    // active again.
    EXPECT_TRUE(wm::IsWindowEnabled(select->Handle()));
    EXPECT_EQ(wm::GetActiveWindow(), select->Handle());
}

// Shows the New Lottery dialog without a modal loop, so the tests can set its controls and read
// the results directly, one statement after another.
class NewLotteryWindow : public SelectionWindow {
protected:
    void SetUp() override {
        SelectionWindow::SetUp();
        dialog.reset(vcl::New<TfrmNewLotto>(select.get()));
        dialog->Show();
        app.pump();
    }
    void TearDown() override {
        // The dialog is owned by select, so it is released here while its owner still exists,
        // before the base class tears down the rest.
        dialog.reset();
        SelectionWindow::TearDown();
    }
    vcl::TObjectPtr<TfrmNewLotto> dialog;
};

TEST_F(NewLotteryWindow, StartsOnTheSelectionsGroupWithTheBonusListHidden) {
    EXPECT_EQ(dialog->Caption(), "New Lottery");
    // Matches the group the selection dialog starts on, where ocRadioButton is checked.
    EXPECT_EQ(dialog->ComboBox1->Text(), "Other");
    EXPECT_EQ(dialog->ComboBox2->Text(), "5");
    EXPECT_EQ(dialog->ComboBox3->Text(), "45");
    // The "From" list ends with an empty entry, which the next test picks to provoke the refusal.
    EXPECT_EQ(dialog->ComboBox3->Items()->Strings(dialog->ComboBox3->Items()->Count() - 1), "");
    EXPECT_FALSE(dialog->ComboBox4->Visible());
    EXPECT_FALSE(dialog->Label7->Visible());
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
    // Exactly one message: the earlier click with nothing typed added none. The dialog stays open,
    // so the entries can be corrected and submitted again.
    ASSERT_EQ(messages.Shown.size(), 1u);
    EXPECT_FALSE(rtl::FileExists(install / "lottery data/Jackpot6.db"));
    EXPECT_TRUE(dialog->Visible());

    dialog->ComboBox2->SetItemIndex(3);  // Match 6
    dialog->ComboBox3->SetItemIndex(34); // From 49
    dialog->RadioButton2->SetChecked(true);
    dialog->LMDTextButton4->Click();
    app.pump();
    // The file name joins the typed name, Match and From: Jackpot, 6 and 49 give Jackpot649.
    EXPECT_TRUE(rtl::FileExists(install / "lottery data/Jackpot649.db"));
    EXPECT_FALSE(dialog->Visible());
    const auto rows = Rows("OtherCountris");
    // The stored name has a hyphen before the numbers, unlike the file name. The fields after it
    // are From 49, Match 6 and Bonus 1, in the order of the grid's columns.
    EXPECT_EQ(rows.back(), "Ontario|Jackpot-649|49|6|1");
    // The selection dialog shows its catalogue again, with the new row.
    EXPECT_EQ(data->selottoQuery->RecordCount(), static_cast<int>(rows.size()));

    // The same name again clashes.
    dialog->Show();
    // Relies on the dialog still holding the entries of the game just created, so Ok submits the
    // same name once more.
    dialog->LMDTextButton4->Click();
    // Looks at the last message because the refusal of the empty "From" is still in the list.
    EXPECT_EQ(messages.Shown.back().Text, "lottery Name clash, please replace other name!");
    EXPECT_TRUE(dialog->Edit2->Focused());
}

} // namespace
