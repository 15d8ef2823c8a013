// The ticket window's Hot-Cold-Prior and Check Winning pages, its bonus numbers and its printing, headless in the
// program: the lists ranked over the draw range and rebuilt when the range changes, Random's checks, smart tickets,
// the hot-cold-prior dialog with its refusals, the check of loaded tickets against a drawing, the bonus dialog and the
// print dialog with the file it lays out and the pages it prints.
#include "tests/tickets/TicketWindowFixture.h"

#include "controls/LMDComboBox.h"
#include "controls/LMDCustomButton.h"
#include "controls/LMDCustomEdit.h"
#include "controls/LMDTextButton.h"
#include "grid/DBGridEh.h"
#include "platform/gdi/testing/Png.h"
#include "platform/rtl/Desktop.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Random.h"
#include "platform/rtl/SysUtils.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/CheckLst.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/Printers.h"
#include "platform/vcl/StdCtrls.h"
#include "tickets/TicketFiles.h"
#include "tickets/U_Addnumber.h"
#include "tickets/U_Ticket.h"
#include "tickets/U_hotcoldprior.h"
#include "tickets/U_preset.h"

#include <algorithm>
#include <functional>

namespace {

using PageLines = std::vector<std::string>;

// Reads a whole text file into a vector, so that a test can compare the exact lines with one
// expected list. Nothing is trimmed here: the three spaces that end a ticket line must stand in
// the expected text too.
PageLines TicketPages_FileLines(const std::string& file) {
    rtl::TStringList lines;
    lines.LoadFromFile(file);
    return lines.ToVector();
}

// The precision in "%.2d" pads with zeros to at least two digits, so 7 becomes "07" and 45 stays
// "45". Draw fields and bonus numbers are both built through this, which keeps them in one format.
std::string TicketPages_Number(int n) {
    return rtl::Format("%.2d", n);
}

// A draw of six main numbers (and the bonus numbers after them) on a day of January 2024.
DrawRow TicketPages_Draw(int day, std::vector<int> numbers) {
    // The row starts with its date and an empty field list; the fields then follow in the order
    // given. A bonus number must therefore be appended after the six main ones.
    DrawRow d{rtl::EncodeDate(2024, 1, day), {}};
    for (int n : numbers) d.Fields.push_back(TicketPages_Number(n));
    return d;
}

// Copies the item texts in the order shown, so a comparison checks the ranking as well as the
// contents. An item such as "04(1)" is the number followed by how often it was drawn in the range.
std::vector<std::string> TicketPages_Items(vcl::TCheckListBox* box) {
    std::vector<std::string> items;
    for (int i = 0; i < box->Items()->Count(); ++i) items.push_back(box->Items()->Strings(i));
    return items;
}

int TicketPages_Checked(vcl::TCheckListBox* box) {
    int n = 0;
    // Checked gives a bool, which adds 1 for a checked item and 0 for the others.
    for (int i = 0; i < box->Items()->Count(); ++i) n += box->Checked(i);
    return n;
}

// Sets every item, not just the first ones: those from count on are unchecked. This clears the
// random choice the page makes when it opens, and a count of 0 leaves nothing checked.
void TicketPages_CheckFirst(vcl::TCheckListBox* box, int count) {
    for (int i = 0; i < box->Items()->Count(); ++i) box->SetChecked(i, i < count);
}

// The desktop's opener and printer as the program asks for them.
struct TicketPages_Desktop : rtl::DesktopServices {
    // Installs itself on construction and keeps the services it replaced, which the destructor
    // puts back. As a member of the fixture it lives for exactly one test, so no recorded call
    // reaches the next one.
    TicketPages_Desktop() : previous(rtl::SetDesktopServices(this)) {}
    ~TicketPages_Desktop() override { rtl::SetDesktopServices(previous); }
    bool Open(const std::string& target) override {
        // The call is only recorded and reported as successful; no viewer is started. Tests read
        // the list to see which file a preview asked for.
        Opened.push_back(target);
        return true;
    }
    bool Print(const std::string& document) override {
        Printed.push_back(document);
        return true;
    }
    PageLines Opened, Printed;
    rtl::DesktopServices* previous;
};

class TicketPagesTest : public TicketWindowFixture {
protected:
    TicketPagesTest() : TicketWindowFixture(56) {}

    // Five draws of 6 of 49: 01 is drawn four times, 02 and 03 three times, 12 and 33 twice; the last three draws
    // hold sixteen numbers.
    void LoadFiveDraws(int bonus = 0) {
        // The dates lie a week apart from 1 to 29 January, in ascending order, so the index of a
        // drawing in a date list is its index here. Many expected lists and match counts below are
        // worked out from these 30 numbers, so changing one number changes several tests.
        std::vector<DrawRow> draws = {
            TicketPages_Draw(1, {1, 2, 3, 4, 5, 6}),       TicketPages_Draw(8, {1, 2, 3, 10, 11, 12}),
            TicketPages_Draw(15, {1, 2, 20, 21, 22, 23}),  TicketPages_Draw(22, {1, 30, 31, 32, 33, 34}),
            TicketPages_Draw(29, {3, 12, 17, 28, 33, 45}),
        };
        // With one bonus number, the draw at index i gets 7 + i: 07, 08, 09, 10 and 11 for the
        // five draws. None of them repeats a main number of its own draw. With bonus 0 the inner
        // loop adds nothing.
        for (size_t i = 0; i < draws.size(); ++i)
            for (int b = 0; b < bonus; ++b) draws[i].Fields.push_back(TicketPages_Number(7 + b + static_cast<int>(i)));
        LoadGameOfDraws("Five", draws, 6, bonus);
    }

    // Runs Act with the modal dialog Form once it is up, while Click shows it.
    template <class Form>
    bool WithDialog(Form*& form, const std::function<void()>& click, const std::function<void(Form*)>& act) {
        // Handles one showing of the dialog. The form is taken by reference to its global pointer
        // because that pointer may still be null here and is set only while click runs.
        bool ran = false;
        app.backend().SetIdleHandler([&] {
            // Returns false while there is nothing to do: the form does not exist yet, is not
            // visible, or has already been handled.
            if (!form || !form->Visible() || ran) return false;
            // Set before act runs, because act may itself pump messages, as the picture helper
            // does, and so come back to this handler. Without it, act would start again inside
            // itself.
            ran = true;
            act(form);
            return true;
        });
        // A modal dialog keeps click from returning until it is closed, so act has to end with a
        // button that closes it. An exception that leaves click would skip the clean-up below; a
        // caller that expects one catches it inside its own click function.
        click();
        // The handler refers to local variables of this call, so it has to be removed before the
        // function returns. The pump then handles what closing the dialog left in the queue.
        app.backend().SetIdleHandler(nullptr);
        app.pump();
        // False means that the dialog never became visible, in which case none of the checks
        // inside act took place. Callers therefore test this result as well.
        return ran;
    }

    std::string Dir() { return LotteryDir; }

    TicketPages_Desktop desktop;
};

// ---- Hot-Cold-Prior -----------------------------------------------------------------------------------------------

TEST_F(TicketPagesTest, F7ShowsTheListsRankedOverTheRangeWithARandomChoiceChecked) {
    LoadFiveDraws();
    // Of the 49 numbers, 21 were drawn, so the 24 most drawn include 07, 08 and 09 with a count of
    // 0. All 16 prior numbers are among those 24, which leaves 24 - 16 = 8 hot ones; the other 49
    // - 24 = 25 are cold.
    TfrmTicket* w = Run(&TfrmMain::HotColdPrior1Click);
    ASSERT_TRUE(w);
    EXPECT_EQ(w->ActivePageIndex(), TicketHotColdPriorPage);
    // The most drawn half (24 ranks) without the prior numbers, ties in ascending order.
    EXPECT_EQ(TicketPages_Items(w->hotCheckListBox),
              (PageLines{"04(1)", "05(1)", "06(1)", "10(1)", "11(1)", "07(0)", "08(0)", "09(0)"}));
    // The numbers of the last three draws, in rank order.
    EXPECT_EQ(TicketPages_Items(w->priorCheckListBox),
              (PageLines{"01(4)", "02(3)", "03(3)", "12(2)", "33(2)", "17(1)", "20(1)", "21(1)", "22(1)", "23(1)",
                         "28(1)", "30(1)", "31(1)", "32(1)", "34(1)", "45(1)"}));
    const PageLines cold = TicketPages_Items(w->coldCheckListBox);
    ASSERT_EQ(cold.size(), 25u);
    EXPECT_EQ(cold.front(), "13(0)");
    EXPECT_EQ(cold.back(), "49(0)");
    // Random: at most 8 / 3 hot, 25 / 6 cold and 16 / 3 prior checks, some of each.
    for (int round = 0; round < 3; ++round) {
        // The first round checks the choice made on opening, the later ones the choice made by the
        // button. The choice is random, so only its bounds can be tested: 8 / 3 = 2, 25 / 6 = 4
        // and 16 / 3 = 5 in whole numbers.
        if (round > 0) w->LMDTextButton11->Click();
        EXPECT_GE(TicketPages_Checked(w->hotCheckListBox), 1);
        EXPECT_LE(TicketPages_Checked(w->hotCheckListBox), 2);
        EXPECT_GE(TicketPages_Checked(w->coldCheckListBox), 1);
        EXPECT_LE(TicketPages_Checked(w->coldCheckListBox), 4);
        EXPECT_GE(TicketPages_Checked(w->priorCheckListBox), 1);
        EXPECT_LE(TicketPages_Checked(w->priorCheckListBox), 5);
    }
}

// Shows that the open page follows the range without being opened again. Just two draws remain in
// the range, so the prior list is built from two draws instead of three.
TEST_F(TicketPagesTest, ARangeChangeRanksTheListsAgainWhileThePageShows) {
    LoadFiveDraws();
    TfrmTicket* w = Run(&TfrmMain::HotColdPrior1Click);
    ASSERT_EQ(w->priorCheckListBox->Items()->Count(), 16);
    // The range ends with the second draw: its numbers and the first's are the prior ones.
    main->qhtoComboBox->SetItemIndex(1);
    // The change handler is called by hand after the index is set, and the lists are read only
    // once the message queue has been pumped.
    main->qhfrComboBoxChange();
    app.pump();
    EXPECT_EQ(TicketPages_Items(w->priorCheckListBox),
              (PageLines{"01(2)", "02(2)", "03(2)", "04(1)", "05(1)", "06(1)", "10(1)", "11(1)", "12(1)"}));
    // The first two draws share 01, 02 and 03, so they hold 6 + 6 - 3 = 9 different numbers. The
    // other 40 must be split between hot and cold, with none lost and none listed as prior too.
    EXPECT_EQ(w->hotCheckListBox->Items()->Count() + w->coldCheckListBox->Items()->Count(), 49 - 9);
}

// The tickets are random, so the test checks what each line must satisfy instead of exact lines:
// six numbers, ascending, three from the hot list and one from the prior list.
TEST_F(TicketPagesTest, SmartTicketsTakeThreeHotTwoColdAndOnePriorNumberFromAllItemsSortedAndImported) {
    LoadFiveDraws();
    TfrmTicket* w = Run(&TfrmMain::HotColdPrior1Click);
    w->RadioButton2->SetChecked(true);
    w->RadioButton2->OnClick(w->RadioButton2);
    for (vcl::TControl* c : {static_cast<vcl::TControl*>(w->hotCheckListBox), static_cast<vcl::TControl*>(w->Label9),
                             static_cast<vcl::TControl*>(w->priorCheckListBox)})
        EXPECT_FALSE(c->Enabled());
    // Nothing checked: smart tickets take every item all the same.
    for (auto* box : {w->hotCheckListBox, w->coldCheckListBox, w->priorCheckListBox}) TicketPages_CheckFirst(box, 0);
    w->LMDTextButton9->Click();
    app.pump();
    const PageLines lines = TicketPages_FileLines(Dir() + RandomTicketsFile);
    ASSERT_EQ(lines.size(), 100u);
    const PageLines hot = {"04", "05", "06", "07", "08", "09", "10", "11"};
    const PageLines prior = {"01", "02", "03", "12", "17", "20", "21", "22",
                             "23", "28", "30", "31", "32", "33", "34", "45"};
    for (const std::string& line : lines) {
        PageLines numbers;
        // Numbers start at every third character. In a line of six, which is 20 characters long,
        // the step after "06" lands at position 18, a trailing space, and the loop stops there.
        // The length test comes first, so substr always has two characters to take.
        for (size_t i = 0; i + 2 <= line.size() && line[i] != ' '; i += 3) numbers.push_back(line.substr(i, 2));
        ASSERT_EQ(numbers.size(), 6u) << line;
        EXPECT_TRUE(std::is_sorted(numbers.begin(), numbers.end())) << line;
        const auto in = [&](const PageLines& list) {
            return std::count_if(numbers.begin(), numbers.end(), [&](const std::string& n) {
                return std::find(list.begin(), list.end(), n) != list.end();
            });
        };
        // The hot and prior lists have no number in common, so 3 + 1 accounts for four of the six.
        // The remaining two belong to neither list, which leaves the cold one.
        EXPECT_EQ(in(hot), 3) << line;
        EXPECT_EQ(in(prior), 1) << line;
    }
    EXPECT_EQ(DaModule->stTable->RecordCount(), 100);
    EXPECT_EQ(w->stLabel->Caption(), "Tickets Count: 100");
    // The first radio button gives the lists back.
    w->RadioButton1->SetChecked(true);
    w->RadioButton1->OnClick(w->RadioButton1);
    EXPECT_TRUE(w->hotCheckListBox->Enabled());
    EXPECT_TRUE(w->Label8->Enabled());
}

TEST_F(TicketPagesTest, TheDialogRefusesBadCountsAndWritesTicketsOfCheckedNumbersOnly) {
    LoadFiveDraws();
    TfrmTicket* w = Run(&TfrmMain::HotColdPrior1Click);
    // Replaces the random choice with a known one: 04 05 06 10 are checked as hot, 13 14 15 as
    // cold and 01 02 as prior. The refusals below depend on these counts of 4, 3 and 2.
    TicketPages_CheckFirst(w->hotCheckListBox, 4);
    TicketPages_CheckFirst(w->coldCheckListBox, 3);
    TicketPages_CheckFirst(w->priorCheckListBox, 2);
    struct Case {
        const char *hot, *cold, *prior, *tickets, *title, *text;
    };
    // Each row is meant to reach one particular check. 3 + 2 + 2 = 7 breaks the sum of six picks.
    // The 4, 1, 1 row has the right sum, but four checked hot numbers are not more than the four
    // asked for. The last row also adds up to 6, through its -1, and is stopped by the hot count.
    const Case refusals[] = {
        {"", "2", "1", "20", "Empty!", "Hot or cold or prior is empty, Please input a integer value!"},
        {"3", "2", "5a", "20", "Empty!", "Invalidate integer value, Please input a integer value!"},
        {"3", "2", "1", "", "Empty!", "Invalidate integer value, Please input a integer value!"},
        {"3", "2", "2", "20", "Hint!", "The hot cold and prior sum must equal to Picks!"},
        {"4", "1", "1", "20", "Hint!", "You selected hot mumber list must greater than hot random number count!"},
        {"2", "3", "1", "20", "Hint!", "You selected cold mumber list must greater than random cold number count!"},
        {"2", "2", "2", "20", "Hint!", "You selected prior mumber list must greater than random prior number count!"},
        {"7", "0", "-1", "20", "Hint!", "You selected hot mumber list must greater than hot random number count!"},
    };
    const bool shown = WithDialog<TfrmHcp>(
        frmHcp, [&] { w->LMDTextButton9->Click(); },
        [&](TfrmHcp* d) {
            EXPECT_EQ(d->Caption(), "Hot-Cold-Prior Random Tickets");
            // The first show: half the picks hot, the rest less one cold, one prior, twenty tickets.
            EXPECT_EQ(d->LMDEdit1->GetText(), "3");
            EXPECT_EQ(d->LMDEdit2->GetText(), "2");
            EXPECT_EQ(d->LMDEdit3->GetText(), "1");
            EXPECT_EQ(d->LMDEdit4->GetText(), "20");
            for (const Case& c : refusals) {
                d->LMDEdit1->SetText(c.hot);
                d->LMDEdit2->SetText(c.cold);
                d->LMDEdit3->SetText(c.prior);
                d->LMDEdit4->SetText(c.tickets);
                // Emptied for each case, so that the single message expected below belongs to this
                // click and not to an earlier one.
                messages.Shown.clear();
                d->BitBtn1->Click();
                ASSERT_EQ(messages.Shown.size(), 1u) << c.text;
                EXPECT_EQ(messages.Shown[0].Title, c.title);
                EXPECT_EQ(messages.Shown[0].Text, c.text);
                EXPECT_TRUE(d->Visible());
            }
            // These values pass every check: the sum is 6 and each list has one more checked
            // number than is asked for. This click closes the dialog, which lets WithDialog
            // return.
            d->LMDEdit1->SetText("3");
            d->LMDEdit2->SetText("2");
            d->LMDEdit3->SetText("1");
            d->LMDEdit4->SetText("30");
            d->BitBtn1->Click();
        });
    ASSERT_TRUE(shown);
    const PageLines lines = TicketPages_FileLines(Dir() + RandomTicketsFile);
    // Three of 4 hot, two of 3 cold and one of 2 prior numbers give only 4 x 3 x 2 = 24 different
    // tickets. If each line keeps to the typed counts, 30 lines must contain repeats, so the
    // number of tickets is not limited to the distinct ones.
    ASSERT_EQ(lines.size(), 30u);
    // Only the checked numbers: 04 05 06 10 hot, 13 14 15 cold, 01 02 prior; sorted within the line.
    const PageLines checked = {"01", "02", "04", "05", "06", "10", "13", "14", "15"};
    for (const std::string& line : lines) {
        // Six two-digit numbers with single spaces between them take 17 characters, and three
        // trailing spaces make 20. The loop below reads the number at 0, 3 and so on up to 15.
        ASSERT_EQ(line.size(), 20u) << line;
        for (size_t i = 0; i < 18; i += 3)
            EXPECT_NE(std::find(checked.begin(), checked.end(), line.substr(i, 2)), checked.end()) << line;
    }
    EXPECT_EQ(DaModule->stTable->RecordCount(), 30);
    EXPECT_EQ(w->stLabel->Caption(), "Tickets Count: 30");
    // The typed values last for the next use; Cancel writes nothing.
    const bool again = WithDialog<TfrmHcp>(
        frmHcp, [&] { w->LMDTextButton9->Click(); },
        [&](TfrmHcp* d) {
            EXPECT_EQ(d->LMDEdit4->GetText(), "30");
            d->BitBtn2->Click();
        });
    ASSERT_TRUE(again);
    EXPECT_EQ(TicketPages_FileLines(Dir() + RandomTicketsFile), lines);
    EXPECT_TRUE(DaModule->stTable->Active());
}

// Covers both ways of making these tickets. The fixture's helper runs the action it is given, and
// the action has to let a failed write out as an exception, which the dialog path below does in a
// roundabout way.
TEST_F(TicketPagesTest, HotColdPriorTicketsWithRoomForTheFileButNotTheTableChangeNothing) {
    LoadFiveDraws();
    TfrmTicket* w = Run(&TfrmMain::HotColdPrior1Click);
    // Smart tickets.
    w->RadioButton2->SetChecked(true);
    ExpectAFailedTableToChangeNothing(Dir() + RandomTicketsFile, *DaModule->stTable, RandomTicketsTable,
                                      [&] { w->LMDTextButton9->Click(); });
    // The dialog's tickets: a failure shows over the dialog, which is then cancelled.
    w->RadioButton1->SetChecked(true);
    TicketPages_CheckFirst(w->hotCheckListBox, 4);
    TicketPages_CheckFirst(w->coldCheckListBox, 3);
    TicketPages_CheckFirst(w->priorCheckListBox, 2);
    ExpectAFailedTableToChangeNothing(Dir() + RandomTicketsFile, *DaModule->stTable, RandomTicketsTable, [&] {
        bool failed = false;
        const bool shown = WithDialog<TfrmHcp>(
            frmHcp, [&] { w->LMDTextButton9->Click(); },
            [&](TfrmHcp* d) {
                d->LMDEdit4->SetText("100");
                // The exception has to be caught here, inside the modal loop: the dialog is still
                // open after a failed write, and Cancel is needed to close it so that WithDialog
                // can return.
                try {
                    d->BitBtn1->Click();
                } catch (const rtl::Exception&) {
                    failed = true;
                    d->BitBtn2->Click();
                }
            });
        ASSERT_TRUE(shown);
        // Raised again once the dialog is gone and the idle handler is removed, so that the helper
        // sees the failure just as it does for smart tickets.
        if (failed) throw rtl::Exception("the tickets were not written");
    });
}

TEST_F(TicketPagesTest, SmartTicketsWithoutPriorNumbersAreRefusedAndTheTicketsStay) {
    // The game has no draws at all. Every count is 0, so ranking falls back to ascending order and
    // the halves split at 24: hot begins with 01 and cold with 25.
    LoadGameOfDraws("NoDraws", {}, 6, 0);
    TfrmTicket* w = Run(&TfrmMain::HotColdPrior1Click);
    ASSERT_TRUE(w);
    // No draw in the range: every count 0, the numbers in ascending order, no prior number.
    EXPECT_EQ(w->hotCheckListBox->Items()->Count(), 24);
    EXPECT_EQ(w->hotCheckListBox->Items()->Strings(0), "01(0)");
    EXPECT_EQ(w->coldCheckListBox->Items()->Strings(0), "25(0)");
    EXPECT_EQ(w->priorCheckListBox->Items()->Count(), 0);
    // Put in place before the click so that there is something to lose. A smart ticket takes one
    // prior number and the list has none, so the click must end in a message and leave this line
    // as it is.
    WriteTicketFile(Dir() + RandomTicketsFile, std::vector<std::vector<int>>{{1, 2, 3, 4, 5, 6}});
    w->RadioButton2->SetChecked(true);
    messages.Shown.clear();
    w->LMDTextButton9->Click();
    ASSERT_EQ(messages.Shown.size(), 1u);
    EXPECT_EQ(messages.Shown[0].Title, "Hint!");
    EXPECT_EQ(TicketPages_FileLines(Dir() + RandomTicketsFile), (PageLines{"01 02 03 04 05 06   "}));
}

// ---- Check Winning ------------------------------------------------------------------------------------------------

TEST_F(TicketPagesTest, F9ListsTheDrawDatesAndChoosesTheLastDrawingWithoutMovingTheRange) {
    LoadFiveDraws();
    // Copies of the range as it stands before the page opens; they are compared at the end, after
    // a second drawing has been chosen as well.
    const std::string from = RangeFrom, to = RangeTo;
    TfrmTicket* w = Run(&TfrmMain::CheckforWinningTickets1Click);
    ASSERT_TRUE(w);
    EXPECT_EQ(w->ActivePageIndex(), TicketCheckWinningPage);
    EXPECT_EQ(w->wtsdComboBox->Items()->Count(), 5);
    EXPECT_EQ(w->wtsdComboBox->ItemIndex(), 4);
    EXPECT_EQ(w->wtndLabel->Caption(), "Win Numbers:03 12 17 28 33 45 ");
    EXPECT_FALSE(w->wtsnLabel->Visible());
    EXPECT_EQ(WinningNumbers, (std::vector<int>{3, 12, 17, 28, 33, 45}));
    EXPECT_EQ(w->wtmdComboBox->Items()->Count(), 6);
    EXPECT_EQ(w->wtmdComboBox->ItemIndex(), -1);
    // Another drawing: its numbers, and the minimum to choose again.
    w->wtmdComboBox->SetItemIndex(2);
    w->wtsdComboBox->SetItemIndex(0);
    w->wtsdComboBox->OnChange(w->wtsdComboBox);
    EXPECT_EQ(w->wtndLabel->Caption(), "Win Numbers:01 02 03 04 05 06 ");
    EXPECT_EQ(w->wtmdComboBox->ItemIndex(), -1);
    EXPECT_EQ(RangeFrom, from);
    EXPECT_EQ(RangeTo, to);
}

// Follows the page through a refusal, a load, two checks and a reopening. The drawing is the last
// one, 03 12 17 28 33 45, until the test picks another.
TEST_F(TicketPagesTest, AMinimumWithoutTicketsAsksForThemAndLoadedTicketsAreCheckedAgainstTheDrawing) {
    LoadFiveDraws();
    TfrmTicket* w = Run(&TfrmMain::CheckforWinningTickets1Click);
    w->wtmdComboBox->SetItemIndex(2);
    // This message comes through the backend's message box and not through messages. The answer is
    // queued in advance, and no pending answer afterwards proves that the box was shown.
    app.backend().ExpectMessageBox(wm::IDOK, "Please load tickets first!");
    w->wtmdComboBox->OnChange(w->wtmdComboBox);
    EXPECT_EQ(app.backend().PendingAnswers(), 0u);
    EXPECT_EQ(w->winngsMemo->Lines()->Count(), 0);

    const std::string tck = install.Path() + "/mine.Tck";
    rtl::TStringList tickets;
    // Against the last drawing these lines match 3, 2, 6 and 0 numbers. A minimum of three
    // therefore passes the first and third, in the order of the file.
    tickets.SetVector({"03 12 19 28 40 41   ", "03 12 20 21 22 23   ", "03 12 17 28 33 45   ", "01 02 04 05 06 07   "});
    tickets.SaveToFile(tck);
    app.backend().ExpectOpenFile({tck});
    w->LMDButton1->Click();
    app.pump();
    EXPECT_EQ(app.backend().Shown().back().File.InitialDir, LotteryDir) << "the dialog opens in the game folder";
    EXPECT_EQ(w->Label11->Caption(), "Total Lines (4):");
    EXPECT_EQ(DaModule->checkwinTable->RecordCount(), 4);

    w->wtmdComboBox->SetItemIndex(2); // at least 3
    w->wtmdComboBox->OnChange(w->wtmdComboBox);
    EXPECT_EQ(w->winngsMemo->Lines()->ToVector(), (PageLines{"03 12 19 28 40 41 (3)", "03 12 17 28 33 45 (6)"}));
    EXPECT_EQ(w->Label14->Caption(), "Passed Tickets(2):");
    EXPECT_EQ(main->workingLabel->Caption(), "");
    // A minimum no ticket reaches: an empty list and the count 0.
    w->wtsdComboBox->SetItemIndex(1);
    // The drawing has to be changed before the minimum is set, because a change of drawing clears
    // the minimum. Against 01 02 03 10 11 12 all four tickets match two numbers, well below the
    // five that index 4 asks for.
    w->wtsdComboBox->OnChange(w->wtsdComboBox);
    w->wtmdComboBox->SetItemIndex(4);
    w->wtmdComboBox->OnChange(w->wtmdComboBox);
    EXPECT_EQ(w->winngsMemo->Lines()->Count(), 0);
    EXPECT_EQ(w->Label14->Caption(), "Passed Tickets(0):");
    // The loaded tickets show again when the window opens again.
    w->Close();
    app.pump();
    w = Run(&TfrmMain::CheckforWinningTickets1Click);
    EXPECT_EQ(w->Label11->Caption(), "Total Lines (4):");
    EXPECT_TRUE(DaModule->checkwinTable->Active());
}

// Tells tickets of seven numbers from tickets of six. The seventh is compared with the bonus
// number and shown after a plus sign; in a ticket of six, 11 is an ordinary number and earns
// nothing.
TEST_F(TicketPagesTest, TicketsCarryingTheBonusNumberCountItApartOthersOnlyTheirMainMatches) {
    LoadFiveDraws(1); // the last drawing's bonus number is 11
    TfrmTicket* w = Run(&TfrmMain::CheckforWinningTickets1Click);
    EXPECT_TRUE(w->wtsnLabel->Visible());
    EXPECT_EQ(w->wtsnLabel->Caption(), "Bonus Number:11 ");
    EXPECT_EQ(w->wtmdComboBox->Items()->Count(), 7);
    struct Case {
        PageLines tickets;
        PageLines passed;
    };
    // All are checked at index 2, at least three. In the first file "03 12 20 21 22 23 11" has two
    // main matches and the bonus, and passes as 2+1. In the second, "03 12 11 20 21 22" has the
    // same three numbers but counts only two, so it is left out.
    const Case cases[] = {
        {{"03 12 20 21 22 23 11   ", "03 12 17 20 21 22 40   "},
         {"03 12 20 21 22 23 11 (2+1)", "03 12 17 20 21 22 40 (3+0)"}},
        {{"03 12 11 20 21 22   ", "03 12 17 20 21 22   "}, {"03 12 17 20 21 22 (3)"}},
    };
    for (const Case& c : cases) {
        const std::string tck = install.Path() + "/bonus.Tck";
        rtl::TStringList tickets;
        tickets.SetVector(c.tickets);
        tickets.SaveToFile(tck);
        app.backend().ExpectOpenFile({tck});
        w->LMDButton1->Click();
        w->wtmdComboBox->SetItemIndex(2);
        w->wtmdComboBox->OnChange(w->wtmdComboBox);
        EXPECT_EQ(w->winngsMemo->Lines()->ToVector(), c.passed);
    }
}

// ---- bonus numbers ------------------------------------------------------------------------------------------------

TEST_F(TicketPagesTest, BonusNumbersAreAddedToThePageAndThePageIsImportedAgainAfterOkAndCancel) {
    LoadFiveDraws(1);
    TfrmTicket* w = Run(&TfrmMain::FullWheel1Click);
    EXPECT_TRUE(w->AddSpecialNumber1->Enabled());
    // Written after the window is open, so the dialog has to work on the file as it is at that
    // moment.
    WriteTicketFile(Dir() + CustomTicketsFile,
                    std::vector<std::vector<int>>{{1, 2, 3, 4, 5, 6}, {7, 8, 9, 10, 11, 12}});
    // Count 1, every number of the list in turn.
    const bool ok = WithDialog<TfrmAddnum>(
        frmAddnum, [&] { w->LMDTextButton25->Click(); },
        [&](TfrmAddnum* d) {
            EXPECT_EQ(d->Caption(), "Add Bonus numbers");
            EXPECT_EQ(d->jzComboBox->ItemIndex(), 0);
            EXPECT_TRUE(d->CheckBox->Checked());
            // Nothing typed: nothing happens.
            d->BitBtn1->Click();
            EXPECT_TRUE(d->Visible());
            d->LMDEdit->SetText("01 05 09");
            // With the box cleared, each ticket is written once for every listed number: 2 tickets
            // x 3 numbers = 6 lines. The table gets a seventh field for the bonus number.
            d->CheckBox->SetChecked(false);
            d->BitBtn1->Click();
        });
    ASSERT_TRUE(ok);
    EXPECT_EQ(TicketPages_FileLines(Dir() + CustomTicketsFile),
              (PageLines{"01 02 03 04 05 06 01   ", "01 02 03 04 05 06 05   ", "01 02 03 04 05 06 09   ",
                         "07 08 09 10 11 12 01   ", "07 08 09 10 11 12 05   ", "07 08 09 10 11 12 09   "}));
    EXPECT_EQ(DaModule->ctTable->RecordCount(), 6);
    EXPECT_EQ(DaModule->ctTable->FieldCount(), 7);
    EXPECT_EQ(w->CountLabel->Caption(), "Tickets Count: 6");

    // A refusal keeps the dialog and the file; Cancel still imports the page's file as it stands.
    WriteTicketFile(Dir() + CustomTicketsFile, std::vector<std::vector<int>>{{1, 2, 3, 4, 5, 6}});
    const bool refused = WithDialog<TfrmAddnum>(
        frmAddnum, [&] { w->AddSpecialNumber1->Click(); },
        [&](TfrmAddnum* d) {
            EXPECT_EQ(d->LMDEdit->GetText(), "01 05 09");
            // Index 1 asks for more than the single bonus number of index 0, and one typed number
            // is not enough for it. The typed list was kept from the last use, while the count is
            // back at index 0 when the dialog next opens.
            d->jzComboBox->SetItemIndex(1);
            d->LMDEdit->SetText("07");
            messages.Shown.clear();
            d->BitBtn1->Click();
            EXPECT_EQ(messages.Shown.size(), 1u);
            EXPECT_TRUE(d->Visible());
            d->BitBtn2->Click();
        });
    ASSERT_TRUE(refused);
    EXPECT_EQ(TicketPages_FileLines(Dir() + CustomTicketsFile), (PageLines{"01 02 03 04 05 06   "}));
    EXPECT_EQ(DaModule->ctTable->RecordCount(), 1);
    EXPECT_EQ(w->CountLabel->Caption(), "Tickets Count: 1");
    // The menu command opens the same dialog, with a count of 1 again.
    const bool fromMenu = WithDialog<TfrmAddnum>(
        frmAddnum, [&] { main->AddBonusNumbers1Click(); },
        [&](TfrmAddnum* d) {
            EXPECT_EQ(d->jzComboBox->ItemIndex(), 0);
            d->BitBtn2->Click();
        });
    EXPECT_TRUE(fromMenu);
}

// Here the failure comes out of the button click that opened the dialog, not out of the dialog's
// own OK button, so it is caught around that click. This lets WithDialog remove its handler before
// the exception is raised again for the helper.
TEST_F(TicketPagesTest, BonusNumbersWithRoomForTheFileButNotTheTableChangeNothing) {
    LoadFiveDraws(1);
    TfrmTicket* w = Run(&TfrmMain::FullWheel1Click);
    // The sizes measured on a page of 60 tickets, as the page has then.
    std::vector<std::vector<int>> sixty;
    // The last number runs from 12 to 41 and then repeats, so it stays above 10 and within 49:
    // every ticket is ascending and valid. Three bonus numbers would turn the 60 lines into 180.
    for (int i = 0; i < 60; ++i) sixty.push_back({2, 4, 6, 8, 10, 12 + i % 30});
    WriteTicketFile(Dir() + CustomTicketsFile, sixty);
    ExpectAFailedTableToChangeNothing(Dir() + CustomTicketsFile, *DaModule->ctTable, CustomTicketsTable, [&] {
        bool failed = false;
        const bool shown = WithDialog<TfrmAddnum>(
            frmAddnum,
            [&] {
                try {
                    w->LMDTextButton25->Click();
                } catch (const rtl::Exception&) {
                    failed = true;
                }
            },
            [&](TfrmAddnum* d) {
                d->jzComboBox->SetItemIndex(0);
                d->LMDEdit->SetText("01 05 09");
                d->CheckBox->SetChecked(false);
                d->BitBtn1->Click();
            });
        ASSERT_TRUE(shown);
        if (failed) throw rtl::Exception("the bonus numbers were not added");
    });
    EXPECT_EQ(w->CountLabel->Caption(), "Tickets Count: 60");
}

TEST_F(TicketPagesTest, AGameWithoutBonusNumbersOffersNoBonusDialogAndItsButtonsSayWhy) {
    LoadFiveDraws(0);
    TfrmTicket* w = Run(&TfrmMain::FullWheel1Click);
    EXPECT_FALSE(w->AddSpecialNumber1->Enabled());
    // The pages' "Bonus" buttons say why nothing opens; the disabled menu items stay silent.
    for (TLMDTextButton* bonus : {w->LMDTextButton25, w->LMDTextButton28}) bonus->Click();
    ASSERT_EQ(messages.Shown.size(), 2u);
    EXPECT_EQ(messages.Shown[0].Title, "Hint!");
    EXPECT_EQ(messages.Shown[0].Text, "This game draws no bonus numbers, so there are none to add.");
    main->AddBonusNumbers1Click();
    w->AddSpecialNumber1->Click();
    app.pump();
    EXPECT_EQ(messages.Shown.size(), 2u);
    // The pointer is tested first because the dialog may never have been created, in which case
    // there is no form to ask.
    EXPECT_FALSE(frmAddnum && frmAddnum->Visible());
    main->BuildTicketT1Click();
    EXPECT_FALSE(main->AddBonusNumbers1->Enabled());
}

// ---- printing -----------------------------------------------------------------------------------------------------

TEST_F(TicketPagesTest, PrintsLaysTheTicketsOutPreviewsAndPrintsThemAndEveryUseStartsAfresh) {
    LoadFiveDraws();
    TfrmTicket* w = Run(&TfrmMain::HotColdPrior1Click);
    WriteTicketFile(Dir() + RandomTicketsFile,
                    std::vector<std::vector<int>>{{1, 2, 3, 4, 5, 6}, {7, 8, 9, 10, 11, 12}, {13, 14, 15, 16, 17, 18}});
    // The backend keeps every finished print, so the test looks at the increase and not at the
    // total.
    const size_t printedBefore = app.backend().Printed().size();
    const bool shown = WithDialog<TF_preset>(
        F_preset, [&] { w->LMDTextButton26->Click(); },
        [&](TF_preset* d) {
            EXPECT_EQ(d->Caption(), "Print to paper");
            EXPECT_EQ(d->ComboBox1->Text(), "2");
            EXPECT_EQ(d->ComboBox2->Text(), "5");
            EXPECT_FALSE(d->ComboBox2->Enabled());
            EXPECT_FALSE(d->Edit1->Enabled());
            d->CheckBox1->SetChecked(true);
            EXPECT_TRUE(d->ComboBox2->Enabled());
            // The first column setting, 2, puts two tickets on a row. With a group of one row, an
            // empty line follows each row, including the last, which is why the expected file ends
            // in an empty line.
            d->ComboBox2->SetItemIndex(0); // a group of one row
            d->CheckBox4->SetChecked(true);
            EXPECT_TRUE(d->Edit1->Enabled());
            d->Edit1->SetText("My tickets");
            // Preview writes "print.txt" and hands it to the desktop's opener. It leaves the
            // dialog open, as printing does, so both can be tested in one showing.
            d->BitBtn4->Click();
            EXPECT_EQ(desktop.Opened, (PageLines{Dir() + "print.txt"}));
            EXPECT_EQ(TicketPages_FileLines(Dir() + "print.txt"),
                      (PageLines{"", "           My tickets", "", "",
                                 "    1. 01 02 03 04 05 06       2. 07 08 09 10 11 12   ", "",
                                 "    3. 13 14 15 16 17 18   ", ""}));
            d->BitBtn1->Click();
            EXPECT_TRUE(d->Visible());
            d->BitBtn2->Click();
        });
    ASSERT_TRUE(shown);
    // The dialog works from this copy of the page's file, which holds the three tickets as they
    // were, without title or numbering.
    EXPECT_EQ(TicketPages_FileLines(Dir() + "tmp_print.txt").size(), 3u);
    // The print: one page of monospaced text, dark pixels where the lines are.
    ASSERT_EQ(app.backend().Printed().size(), printedBefore + 1);
    const auto& doc = app.backend().Printed().back();
    EXPECT_TRUE(doc.Finished);
    ASSERT_EQ(doc.Pages.size(), 1u);
    const gdi::Bitmap& page = *doc.Pages[0];
    // Exact pixels would depend on the font, so the test only asks for enough dark ones in the top
    // third of the page, where these few lines must fall. One colour channel below 0x80 counts as
    // dark.
    int dark = 0;
    for (int y = 0; y < page.Height() / 3; ++y)
        for (int x = 0; x < page.Width(); ++x) dark += (page.GetPixel(x, y) & 0xFF) < 0x80;
    EXPECT_GT(dark, 200);
    gdi::testing::SaveTestPng(page, "ticket_print_page");
    // A fresh dialog: the defaults again.
    const bool again = WithDialog<TF_preset>(
        F_preset, [&] { w->LMDTextButton26->Click(); },
        [&](TF_preset* d) {
            EXPECT_FALSE(d->CheckBox1->Checked());
            EXPECT_FALSE(d->CheckBox4->Checked());
            EXPECT_EQ(d->Edit1->Text(), "");
            d->BitBtn2->Click();
        });
    EXPECT_TRUE(again);
    // The form is gone once it closes, which is why nothing typed survives. The hot-cold-prior
    // dialog, by contrast, keeps its values for the next use.
    EXPECT_FALSE(F_preset);
}

// A print or preview of more pages than LargePrintPages asks first, naming the pages the printer would print; No
// prints and writes nothing.
TEST_F(TicketPagesTest, ALargePrintSaysItsPagesAndAsksFirst) {
    LoadFiveDraws();
    TfrmTicket* w = Run(&TfrmMain::HotColdPrior1Click);
    std::vector<std::vector<int>> tickets;
    // The first number runs from 1 to 40 and then repeats, so it stays below 41 and each ticket is
    // ascending without a duplicate. At two tickets to a row this makes 200 rows.
    for (int i = 0; i < 400; ++i) tickets.push_back({i % 40 + 1, 41, 42, 43, 44, 45});
    WriteTicketFile(Dir() + RandomTicketsFile, tickets);
    // The limit is a global variable. It is lowered so that 400 tickets exceed it, and put back
    // before the first ASSERT after the dialog, since a failed ASSERT leaves the test at once.
    const int64_t previousLimit = LargePrintPages;
    LargePrintPages = 2;
    const size_t printedBefore = app.backend().Printed().size();
    const bool shown = WithDialog<TF_preset>(
        F_preset, [&] { w->LMDTextButton26->Click(); },
        [&](TF_preset* d) {
            // Answers are used in the order the questions come: No to the print, No to the
            // preview, and later Yes to each. The messages at 0 and 2 are therefore about
            // printing, those at 1 and 3 about the preview.
            messages.Answer(rtl::MessageAnswer::No);
            messages.Answer(rtl::MessageAnswer::No);
            d->BitBtn1->Click();
            d->BitBtn4->Click();
            EXPECT_EQ(app.backend().Printed().size(), printedBefore);
            EXPECT_TRUE(desktop.Opened.empty());
            EXPECT_FALSE(rtl::FileExists(Dir() + "print.txt"));
            messages.Answer(rtl::MessageAnswer::Yes);
            messages.Answer(rtl::MessageAnswer::Yes);
            d->BitBtn1->Click();
            d->BitBtn4->Click();
            d->BitBtn2->Click();
        });
    LargePrintPages = previousLimit;
    ASSERT_TRUE(shown);
    ASSERT_EQ(messages.Shown.size(), 4u);
    ASSERT_EQ(app.backend().Printed().size(), printedBefore + 1);
    // The page count is taken from the print that was actually made, and both questions must name
    // that number, the refused one included.
    const size_t pages = app.backend().Printed().back().Pages.size();
    EXPECT_GT(pages, 2u);
    for (int i : {0, 2}) {
        EXPECT_EQ(messages.Shown[i].Title, "Print?");
        EXPECT_EQ(messages.Shown[i].Text,
                  "The tickets fill " + std::to_string(pages) + " pages. Send them all to the printer?");
    }
    EXPECT_EQ(messages.Shown[3].Title, "Preview?");
    EXPECT_EQ(desktop.Opened, (PageLines{Dir() + "print.txt"}));
    // The 200 rows plus the empty line at the top; there is no title and no grouping in this use.
    EXPECT_EQ(TicketPages_FileLines(Dir() + "print.txt").size(), 201u);
}

TEST_F(TicketPagesTest, APageFileThatCannotBeCopiedForPrintingOpensNoDialog) {
    LoadFiveDraws();
    TfrmTicket* w = Run(&TfrmMain::HotColdPrior1Click);
    // An older "tmp_print.txt" of other tickets is never printed in place of this page's.
    rtl::TStringList old;
    old.SetVector({"40 41 42 43 44 45   "});
    old.SaveToFile(Dir() + "tmp_print.txt");
    rtl::DeleteFile(Dir() + RandomTicketsFile);
    // The exception comes from the click itself, before a dialog exists, so WithDialog is not
    // needed. The older copy must survive unchanged.
    EXPECT_THROW(w->LMDTextButton26->Click(), rtl::Exception);
    EXPECT_FALSE(F_preset);
    EXPECT_EQ(TicketPages_FileLines(Dir() + "tmp_print.txt"), (PageLines{"40 41 42 43 44 45   "}));
}

TEST_F(TicketPagesTest, TheCheckWinningPagePrintsItsPassedLinesWithTheirCounts) {
    LoadFiveDraws();
    TfrmTicket* w = Run(&TfrmMain::CheckforWinningTickets1Click);
    // The result lines are set directly, without loading tickets or running a check, since
    // printing takes what the memo shows. The counts in brackets must pass through as part of the
    // line.
    w->winngsMemo->Lines()->SetVector({"03 12 19 28 40 41 (3)", "03 12 20 21 22 23 11 (2+1)"});
    const bool shown = WithDialog<TF_preset>(
        F_preset, [&] { w->LMDButton2->Click(); },
        [&](TF_preset* d) {
            // Index 0 is one ticket per row. The three spaces that end each expected row are not
            // in the memo lines; they are added on the way to the file.
            d->ComboBox1->SetItemIndex(0);
            d->BitBtn4->Click();
            d->BitBtn2->Click();
        });
    ASSERT_TRUE(shown);
    EXPECT_EQ(TicketPages_FileLines(Dir() + "print.txt"),
              (PageLines{"", "    1. 03 12 19 28 40 41 (3)   ", "    2. 03 12 20 21 22 23 11 (2+1)   "}));
}

} // namespace

namespace {

// Returns a copy, so later painting does not alter a picture already taken. A window without a
// surface gives a 1 by 1 bitmap instead of a null dereference.
gdi::Bitmap TicketPages_MainPicture(wm::testing::HeadlessApp& app, TfrmMain& main) {
    app.pump();
    const gdi::Bitmap* s = app.surface(main.Handle());
    return s ? *s : gdi::Bitmap(1, 1, 32);
}

void TicketPages_SaveDialog(wm::testing::HeadlessApp& app, vcl::TForm* form, const char* name) {
    // The form is updated and the queue pumped before its surface is read, so the picture shows
    // the current state of the controls. The pump runs inside WithDialog's handler and relies on
    // its guard against a second run.
    form->Update();
    app.pump();
    const gdi::Bitmap* s = app.surface(form->Handle());
    ASSERT_TRUE(s) << name;
    gdi::testing::SaveTestPng(*s, name);
}

// Saves a picture of each page and dialog and makes few checks of its own; what the controls do is
// tested above. Each dialog is left through Cancel, so nothing typed for its picture is carried
// out.
TEST_F(TicketPagesTest, ThePagesAndTheDialogsArePaintedForAPersonToLookAt) {
    LoadFiveDraws(1);
    TfrmTicket* w = Run(&TfrmMain::HotColdPrior1Click);
    w->RadioButton2->SetChecked(true);
    w->LMDTextButton9->Click();
    w->RadioButton1->SetChecked(true);
    const gdi::Bitmap hcp = TicketPages_MainPicture(app, *main);
    gdi::testing::SaveTestPng(hcp, "ticket_hot_cold_prior_lists");
    // The lists are white inside, their first items drawn in the window's text colour.
    const gdi::TPoint list = w->hotCheckListBox->ClientToScreen({60, 150});
    EXPECT_EQ(hcp.GetPixel(list.X - main->Left(), list.Y - main->Top()), gdi::ColorToRGB(gdi::clWindow));

    const bool hcpShown = WithDialog<TfrmHcp>(
        frmHcp, [&] { w->LMDTextButton9->Click(); },
        [&](TfrmHcp* d) {
            TicketPages_SaveDialog(app, d, "ticket_dialog_hot_cold_prior");
            d->BitBtn2->Click();
        });
    EXPECT_TRUE(hcpShown);
    const bool printShown = WithDialog<TF_preset>(
        F_preset, [&] { w->LMDTextButton26->Click(); },
        [&](TF_preset* d) {
            d->CheckBox1->SetChecked(true);
            d->CheckBox4->SetChecked(true);
            d->Edit1->SetText("Weekend tickets");
            TicketPages_SaveDialog(app, d, "ticket_dialog_print");
            d->BitBtn2->Click();
        });
    EXPECT_TRUE(printShown);
    const bool bonusShown = WithDialog<TfrmAddnum>(
        frmAddnum, [&] { w->AddSpecialNumber1->Click(); },
        [&](TfrmAddnum* d) {
            d->LMDEdit->SetText("01 02 10-12");
            TicketPages_SaveDialog(app, d, "ticket_dialog_bonus");
            d->BitBtn2->Click();
        });
    EXPECT_TRUE(bonusShown);

    w->SetActivePageIndex(TicketCheckWinningPage);
    const std::string tck = install.Path() + "/look.Tck";
    rtl::TStringList tickets;
    tickets.SetVector({"03 12 19 28 40 41   ", "03 12 20 21 22 23   ", "03 12 17 28 33 45   ", "01 02 04 05 06 07   "});
    tickets.SaveToFile(tck);
    app.backend().ExpectOpenFile({tck});
    w->LMDButton1->Click();
    w->wtmdComboBox->SetItemIndex(1);
    w->wtmdComboBox->OnChange(w->wtmdComboBox);
    // Index 1 asks for at least two matches. Against the last drawing the four tickets match 3, 2,
    // 6 and 0, so three of them pass.
    EXPECT_EQ(w->winngsMemo->Lines()->Count(), 3);
    gdi::testing::SaveTestPng(TicketPages_MainPicture(app, *main), "ticket_check_winning_result");
}

} // namespace

namespace {

// Uses no fixture, because the application has to be built with an empty list of printers.
// Everything a fixture would otherwise set up, the game folder and the message recorder among
// them, is therefore prepared and put back by hand.
TEST(PrintDialogWithoutPrinters, SaysThatAPrinterIsMissingAndWritesNothing) {
    backend::NullBackend::Options options;
    options.Printers.clear();
    wm::testing::HeadlessApp app(options);
    // The printer object is shared by the whole program. It is dropped before the test so that one
    // from an earlier test is not used, and again at the end so that later tests do not inherit
    // this one.
    vcl::SetPrinter(nullptr);
    testing_support::TempDir dir;
    const std::string previous = LotteryDir;
    LotteryDir = dir.Path();
    rtl::TStringList tickets;
    tickets.SetVector({"01 02 03 04 05 06   "});
    tickets.SaveToFile(LotteryDir + "tmp_print.txt");
    rtl::ScriptedMessages messages;
    {
        // The dialog is created and clicked without being shown, so no modal loop runs. The inner
        // block destroys it before the results are checked and the global folder is put back.
        vcl::TObjectPtr<TF_preset> dialog(vcl::New<TF_preset>(nullptr));
        dialog->BitBtn1->Click();
    }
    ASSERT_EQ(messages.Shown.size(), 1u);
    EXPECT_EQ(messages.Shown[0].Title, "Error!");
    EXPECT_EQ(messages.Shown[0].Text, "You have no install printer, please install the printer!");
    EXPECT_EQ(messages.Shown[0].Icon, rtl::MessageIcon::Error);
    EXPECT_FALSE(rtl::FileExists(LotteryDir + "print.txt"));
    EXPECT_TRUE(app.backend().Printed().empty());
    vcl::SetPrinter(nullptr);
    LotteryDir = previous;
}

} // namespace
