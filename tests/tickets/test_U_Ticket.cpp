// The ticket window in the program headless: opening it on its pages, the picks kept between openings, the pick
// edits' keys and mouse, Random, Generate of all combinations, a wheel, the number picker, Save As and closing.
#include "tests/tickets/TicketWindowFixture.h"

#include "tests/platform/rtl/FileSizeLimit.h"

#include "controls/LMDComboBox.h"
#include "controls/LMDCustomEdit.h"
#include "controls/LMDLabel.h"
#include "controls/LMDPageControl.h"
#include "controls/LMDTextButton.h"
#include "grid/DBGridEh.h"
#include "platform/gauge/Gauge.h"
#include "platform/gdi/testing/Png.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Random.h"
#include "platform/rtl/SysUtils.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/wm/Wm.h"
#include "platform/backend/null/testing/InputInjector.h"
#include "tickets/TicketFiles.h"
#include "tickets/TicketState.h"
#include "tickets/U_Ticket.h"
#include "tickets/U_select.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <memory>

namespace {

using Lines = std::vector<std::string>;

// Blank lines count as entries, so a file of sixteen empty picks compares equal to Lines(16, "").
Lines FileLines(const std::string& file) {
    rtl::TStringList lines;
    lines.LoadFromFile(file);
    return lines.ToVector();
}

void WriteLines(const std::string& file, const Lines& lines) {
    rtl::TStringList list;
    list.SetVector(lines);
    list.SaveToFile(file);
}

// A drop-down list's chosen entry.
std::string ComboText(TLMDComboBox* combo) {
    // With nothing chosen the index is negative; an empty text is returned then instead of reading
    // the list at -1.
    const int i = combo->ItemIndex();
    return i >= 0 ? combo->Items()->Strings(i) : std::string();
}

// Drives the ticket window through the main window's commands and its own controls, and judges it
// by the files in the game folder, the tables of DaModule and the messages shown. The helpers find
// pick edits by Tag: the Generate page's start at 1, the Wheels page's at 51 and the filter
// conditions at 301. A usual test opens the window, chooses a count, sets the picks and then
// clicks.
class TicketWindowTest : public TicketWindowFixture {
protected:
    TicketWindowTest() : TicketWindowFixture(55) {}

    // The pointer belongs to this one opening. After CloseTickets a test must take the new pointer
    // from its next opening.
    TfrmTicket* OpenTickets() { return Run(&TfrmMain::FullWheel1Click); }
    void CloseTickets() {
        // A failed ASSERT in here leaves this helper and not the test that called it. The queue is
        // pumped before TicketsOpen is read, so that a close finished through queued messages
        // counts as well.
        ASSERT_TRUE(frmTicket);
        frmTicket->Close();
        app.pump();
        ASSERT_FALSE(TicketsOpen);
    }

    Lines VisibleTexts(TfrmTicket* w, int first, int last) {
        Lines texts;
        // Hidden edits are left out, so the length of the result is also the number of edits the
        // chosen count shows.
        for (TLMDEdit* e : w->VisiblePickEdits(first, last)) texts.push_back(e->GetText());
        return texts;
    }
    // Tags of the visible edits in Tag order.
    std::vector<int> VisibleTags(TfrmTicket* w, int first, int last) {
        std::vector<int> tags;
        for (TLMDEdit* e : w->VisiblePickEdits(first, last)) tags.push_back(e->Tag);
        std::sort(tags.begin(), tags.end());
        return tags;
    }
    void SetPicks(TfrmTicket* w, int first, const Lines& picks) {
        // Edits are addressed by Tag whether they are visible or not, and those past the end of
        // the list are not touched. With first 51, the third pick goes into the edit with Tag 53.
        for (size_t i = 0; i < picks.size(); ++i) w->PickEdit(first + static_cast<int>(i))->SetText(picks[i]);
    }
    void ChooseCount(TLMDComboBox* combo, int n) {
        // The entry is looked up by its text, because the lists do not start at 1: in a 6 of 49
        // game "8" is entry 2. The index is set in code and not by a user, so OnChange is called
        // by hand to make the window show that many edits.
        combo->SetItemIndex(combo->Items()->IndexOf(rtl::IntToStr(n)));
        combo->OnChange(combo);
    }
    std::string Dir() { return LotteryDir; }

    wm::testing::InputInjector input{app};
};

// Both ends are included: 51 to 59 gives nine tags.
std::vector<int> Ticket_Range(int first, int last) {
    std::vector<int> r;
    for (int i = first; i <= last; ++i) r.push_back(i);
    return r;
}

TEST_F(TicketWindowTest, FirstOpeningOffersTheCountsWritesSixteenEmptyPicksAndShowsTheGeneratePage) {
    TfrmTicket* w = OpenTickets();
    ASSERT_TRUE(w);
    EXPECT_TRUE(TicketsOpen);
    EXPECT_EQ(w->Caption(), "Tickets");
    EXPECT_EQ(w->ActivePageIndex(), TicketGeneratePage);
    // 6 of 49: the counts 6 to 49; the eleventh entry (16) chosen and kept as sixteen empty lines.
    EXPECT_EQ(w->seComboBox->Items()->Count(), 44);
    EXPECT_EQ(w->seComboBox->Items()->Strings(0), "6");
    EXPECT_EQ(ComboText(w->seComboBox), "16");
    // The file is read while the window is still open, so it is the opening itself that writes it
    // and not the close.
    EXPECT_EQ(FileLines(Dir() + "Full_Number.ini"), Lines(16, ""));
    EXPECT_EQ(VisibleTags(w, 1, 50), Ticket_Range(1, 16));
    // The Wheels page's counts stop at 35.
    EXPECT_EQ(w->ftComboBox->Items()->Count(), 30);
    // The ticket files are there right after the opening, before any Generate has run.
    for (const char* file : {"Custom_Tickets.Txt", "Wheels_Tickets.Txt", "Random_Tickets.Txt", "Filters_Tickets.Txt"})
        EXPECT_TRUE(rtl::FileExists(Dir() + file)) << file;
}

TEST_F(TicketWindowTest, ClosingKeepsThePicksThePageAndTheFilterPanelAndTheNextOpeningRestoresThem) {
    TfrmTicket* w = OpenTickets();
    // The count comes before the picks, since it decides which edits are visible and so how many
    // lines the close writes.
    ChooseCount(w->seComboBox, 6);
    SetPicks(w, 1, {"03", "11", "17", "25", "38", "44"});
    ChooseCount(w->ftComboBox, 8);
    SetPicks(w, 51, {"01", "02", "03", "04", "05", "06", "07", "08"});
    // The window is closed on a page other than the one it opened on, so the page found at the
    // next opening can come only from what was kept.
    w->SetActivePageIndex(TicketCheckWinningPage);
    app.pump();
    CloseTickets();
    EXPECT_FALSE(main->fwStatusBar->Visible());

    // Six lines and not sixteen: the file written at the opening is replaced, and its length
    // follows the count now chosen.
    EXPECT_EQ(FileLines(Dir() + "Full_Number.ini"), (Lines{"03", "11", "17", "25", "38", "44"}));
    EXPECT_EQ(FileLines(Dir() + "Rotate_Number.ini"), (Lines{"01", "02", "03", "04", "05", "06", "07", "08"}));
    // The first line of mainset.ini holds the index of the page, and Check Winning is page 4.
    EXPECT_EQ(FileLines(Dir() + "mainset.ini")[0], "4");
    // The filter conditions are written in full, 100 lines, although the Filters page was never
    // shown here.
    EXPECT_EQ(FileLines(Dir() + "Filters.INI").size(), 100u);

    // The Tickets button opens the window on the page it kept.
    w = Run(&TfrmMain::ToolButton1Click);
    // This command names no page of its own, unlike the menu commands, which is why the kept page
    // can show.
    ASSERT_TRUE(w);
    EXPECT_EQ(w->ActivePageIndex(), TicketCheckWinningPage);
    EXPECT_EQ(ComboText(w->seComboBox), "6");
    EXPECT_EQ(VisibleTexts(w, 1, 50), (Lines{"03", "11", "17", "25", "38", "44"}));
    EXPECT_EQ(ComboText(w->ftComboBox), "8");
    // The Wheels edits begin at Tag 51, so Tag 58 is the eighth pick.
    EXPECT_EQ(w->PickEdit(58)->GetText(), "08");
}

// A folder that cannot be written (a full disk; the picks' file turned into a folder) does not hold the window: Close
// says once that the picks could not be kept, naming the file, and the window goes, so that the next opening works.
TEST_F(TicketWindowTest, ClosingOnAFolderThatCannotBeWrittenSaysThePicksWereNotKeptAndCloses) {
    struct Case {
        const char* name;
        // Makes the folder unwritable and returns the guard that keeps it so. The pointer is null
        // when the obstacle lies on the disk itself and has to be removed by hand later.
        std::function<std::unique_ptr<testing_support::FileSizeLimit>(const std::string& dir)> unwritable;
    };
    const Case cases[] = {
        {"full disk", [](const std::string&) { return std::make_unique<testing_support::FileSizeLimit>(0); }},
        {"picks file a folder",
         [](const std::string& dir) {
             // The file has to go first, since a folder cannot be created under a name that is
             // taken.
             std::filesystem::remove(dir + "Full_Number.ini");
             std::filesystem::create_directory(dir + "Full_Number.ini");
             return std::unique_ptr<testing_support::FileSizeLimit>();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TfrmTicket* w = OpenTickets();
        ASSERT_TRUE(w);
        ChooseCount(w->seComboBox, 6);
        SetPicks(w, 1, {"03", "11", "17", "25", "38", "44"});
        // Messages of the opening are dropped, so the count of one below is for the close alone.
        messages.Shown.clear();
        {
            // The guard lives in this inner block: the size limit covers the close and is gone
            // before the checks, which need a working disk to open and close the window again.
            auto unwritable = c.unwritable(Dir());
            w->Close();
            app.pump();
        }
        EXPECT_FALSE(TicketsOpen);
        EXPECT_EQ(frmTicket, nullptr);
        ASSERT_EQ(messages.Shown.size(), 1u);
        EXPECT_EQ(messages.Shown[0].Title, "Error!");
        // rfind with position 0 can match only at the start, so a result of 0 means that the text
        // begins with these words. What follows them is left open but for the file name checked
        // next.
        EXPECT_EQ(messages.Shown[0].Text.rfind("The picks could not be kept: ", 0), 0u) << messages.Shown[0].Text;
        EXPECT_NE(messages.Shown[0].Text.find("Full_Number.ini"), std::string::npos) << messages.Shown[0].Text;
        // In the folder case the old picks were deleted to make room for the folder, so there is
        // nothing left to compare. The folder is removed and the rest of the round skipped.
        if (std::filesystem::is_directory(Dir() + "Full_Number.ini")) {
            std::filesystem::remove(Dir() + "Full_Number.ini");
            continue;
        }
        // The old picks stay, and the window opens again and closes without a word.
        EXPECT_EQ(FileLines(Dir() + "Full_Number.ini"), Lines(16, ""));
        messages.Shown.clear();
        ASSERT_TRUE(OpenTickets());
        CloseTickets();
        EXPECT_TRUE(messages.Shown.empty());
    }
}

TEST_F(TicketWindowTest, TheFunctionKeysOpenTheirOwnPageWhateverPageWasKept) {
    // Pairs a command of the main window with the page it must open, whatever mainset.ini says.
    struct Case {
        void (TfrmMain::*command)(vcl::TObject*);
        int page;
    };
    const Case cases[] = {{&TfrmMain::FullWheel1Click, 0},
                          {&TfrmMain::RotateMatrix1Click, 1},
                          {&TfrmMain::HotColdPrior1Click, 2},
                          {&TfrmMain::Filters1Click, 3},
                          {&TfrmMain::CheckforWinningTickets1Click, 4}};
    for (const Case& c : cases) {
        OpenTickets();
        // The kept page must differ from the one expected, or a command that merely restored it
        // would pass. Page 4 is kept for the first four commands, and page 1 for the one that
        // opens page 4 itself.
        frmTicket->SetActivePageIndex(c.page == 4 ? 1 : 4); // another page is kept
        CloseTickets();
        TfrmTicket* w = Run(c.command);
        ASSERT_TRUE(w);
        EXPECT_EQ(w->ActivePageIndex(), c.page);
        CloseTickets();
    }
}

TEST_F(TicketWindowTest, AKeptPickFileOfAnotherLengthShowsTheDefaultCountWithTheLinesItHas) {
    // One opening and closing first writes the program's own files, so that only the picks file is
    // then replaced by hand.
    OpenTickets();
    CloseTickets();
    WriteLines(Dir() + "Full_Number.ini", {"05", "09", "13"}); // three lines: no count of a 6-number game
    TfrmTicket* w = OpenTickets();
    EXPECT_EQ(ComboText(w->seComboBox), "16");
    Lines expected{"05", "09", "13"};
    // Padded with thirteen empty texts: the sixteen edits of the default count are shown, and the
    // three kept lines fill the first of them.
    expected.resize(16);
    EXPECT_EQ(VisibleTexts(w, 1, 50), expected);
}

TEST_F(TicketWindowTest, TheFilterPanelIsKeptWhenTheWindowClosesWithoutShowingIt) {
    OpenTickets();
    CloseTickets();
    // The file is changed on disk while no window is open, since an open one would write its own
    // state over it when it closes.
    Lines conditions = FileLines(Dir() + "Filters.INI");
    conditions[0] = "1 2-4";
    conditions[10] = "0 100-180";
    WriteLines(Dir() + "Filters.INI", conditions);
    TfrmTicket* w = OpenTickets();
    w->SetActivePageIndex(TicketWheelsPage);
    CloseTickets();
    // The whole file is compared, so a range without a tick must survive as well as the ticked
    // line.
    EXPECT_EQ(FileLines(Dir() + "Filters.INI"), conditions);
    // Shown, the page counts the ticked filters and shows every condition edit again.
    w = Run(&TfrmMain::Filters1Click);
    EXPECT_EQ(w->LMDLabel32->Caption(), "Selected: 1");
    EXPECT_EQ(VisibleTags(w, 301, 322), Ticket_Range(301, 322));
}

TEST_F(TicketWindowTest, TheCountHidesEveryEditAboveItAndThePagesShowTheirOwnAgain) {
    TfrmTicket* w = OpenTickets();
    ChooseCount(w->seComboBox, 7);
    // The range looked at spans the edits of three pages. Seven tags in all means that choosing a
    // count on one page also hides the edits of the other pages.
    EXPECT_EQ(VisibleTags(w, 1, 400), Ticket_Range(1, 7)); // Wheels and filter edits hidden too
    w->SetActivePageIndex(TicketWheelsPage);
    app.pump();
    // The expected end is worked out from the count the Wheels page shows itself: with 16 chosen
    // it would be tag 66.
    EXPECT_EQ(VisibleTags(w, 51, 85), Ticket_Range(51, 50 + rtl::StrToInt(ComboText(w->ftComboBox))));
}

TEST_F(TicketWindowTest, TypingTwoDigitsFillsAnEditAndMovesOnEnterMovesToo) {
    TfrmTicket* w = OpenTickets();
    ChooseCount(w->seComboBox, 6);
    TLMDEdit* first = w->PickEdit(1);
    first->SetFocus();
    app.pump();
    // A single digit leaves the edit unfinished, so the focus must stay until the second one
    // arrives.
    input.type("1");
    EXPECT_TRUE(first->Focused());
    input.type("2");
    app.pump();
    EXPECT_EQ(first->GetText(), "12");
    EXPECT_TRUE(w->PickEdit(2)->Focused());
    // The last visible edit keeps the focus after its second digit.
    w->PickEdit(6)->SetFocus();
    app.pump();
    // With six edits shown, the sixth has no visible edit to pass the focus to. The hidden seventh
    // must not get it.
    input.type("45");
    app.pump();
    EXPECT_EQ(w->PickEdit(6)->GetText(), "45");
    EXPECT_TRUE(w->PickEdit(6)->Focused());
    // Enter moves on in tab order.
    w->PickEdit(3)->SetFocus();
    app.pump();
    input.tap(wm::VK_RETURN);
    app.pump();
    // The check asks just that the focus has left; the control that receives it is not fixed here.
    EXPECT_FALSE(w->PickEdit(3)->Focused());
}

TEST_F(TicketWindowTest, LeavingAnEditThatHoldsOneLetterSaysErrorFormatAndTakesTheFocusBack) {
    TfrmTicket* w = OpenTickets();
    ChooseCount(w->seComboBox, 6);
    // Both edits hold one letter, so either would fail the check when left. When the focus goes
    // back from the second edit to the first, the second is left too, which could bring up another
    // message.
    w->PickEdit(1)->SetText("a");
    w->PickEdit(2)->SetText("b");
    w->PickEdit(1)->SetFocus();
    app.pump();
    // The answer is queued before the focus moves, because the message box comes up during that
    // move and needs a reply there and then.
    app.backend().ExpectMessageBox(wm::IDOK, "Error format!");
    w->PickEdit(2)->SetFocus();
    app.pump();
    EXPECT_TRUE(w->PickEdit(1)->Focused());
    // One message only: the edit the focus left on its way back does not check itself.
    EXPECT_EQ(app.backend().PendingAnswers(), 0u);
    int shown = 0;
    for (const auto& d : app.backend().Shown()) shown += d.Text == "Error format!";
    EXPECT_EQ(shown, 1);
}

TEST_F(TicketWindowTest, TheMouseOnAVisibleEditTakesTheFocusSelectsBothCharactersAndTurnsItRed) {
    TfrmTicket* w = OpenTickets();
    ChooseCount(w->seComboBox, 6);
    TLMDEdit* e = w->PickEdit(4);
    e->SetText("27");
    app.pump();
    // The pointer is moved without a click, so hovering alone must take the focus and select the
    // text.
    input.moveTo(e->Handle(), {5, 5});
    app.pump();
    EXPECT_TRUE(e->Focused());
    EXPECT_EQ(e->Font()->Color(), gdi::clRed);
    EXPECT_EQ(e->SelLength(), 2);
    // The pointer goes to another control so that the edit hears it leave and gets its normal text
    // colour back.
    input.moveTo(w->seComboBox->Handle(), {2, 2});
    app.pump();
    EXPECT_EQ(e->Font()->Color(), gdi::clWindowText);
}

TEST_F(TicketWindowTest, RandomFillsTheVisibleEditsWithDistinctSortedNumbers) {
    TfrmTicket* w = OpenTickets();
    ChooseCount(w->seComboBox, 8);
    w->LMDTextButton1->Click();
    const Lines picks = VisibleTexts(w, 1, 50);
    ASSERT_EQ(picks.size(), 8u);
    // The picks are compared as text. That gives the order of the numbers because each has two
    // digits, as the last check confirms; "7" would sort after "12".
    EXPECT_TRUE(std::is_sorted(picks.begin(), picks.end()));
    // In a sorted list equal entries stand side by side, so looking at neighbours is enough to
    // find a repeated number.
    EXPECT_EQ(std::adjacent_find(picks.begin(), picks.end()), picks.end());
    for (const auto& p : picks) EXPECT_TRUE(p.size() == 2 && rtl::StrToInt(p) >= 1 && rtl::StrToInt(p) <= 49) << p;
}

TEST_F(TicketWindowTest, GenerateWritesEveryCombinationImportsAndShowsItsCount) {
    TfrmTicket* w = OpenTickets();
    ChooseCount(w->seComboBox, 10);
    // The picks are out of order on purpose, with 41 first: the tickets must come out ascending
    // all the same.
    SetPicks(w, 1, {"41", "02", "07", "13", "19", "24", "30", "33", "38", "45"});
    w->LMDTextButton2->Click();
    app.pump();
    const Lines lines = FileLines(Dir() + "Custom_Tickets.Txt");
    // Choosing 6 out of 10 numbers gives 210 combinations.
    ASSERT_EQ(lines.size(), 210u);
    // Sorted, the picks are 02 07 13 19 24 30 33 38 41 45. The first ticket takes the six lowest
    // and the last one the six highest. A line ends in three spaces, the one after the last number
    // and two more.
    EXPECT_EQ(lines.front(), "02 07 13 19 24 30   ");
    EXPECT_EQ(lines.back(), "24 30 33 38 41 45   ");
    // The table is loaded from the same run as the file, so the row count and the caption must
    // agree with its 210 lines.
    EXPECT_EQ(DaModule->ctTable->RecordCount(), 210);
    EXPECT_EQ(w->ctDBGridEh->DataSource(), DaModule->ctDataSource);
    EXPECT_EQ(w->CountLabel->Caption(), "Tickets Count : 210");
    // An empty label and a hidden gauge show that the display of work in progress was put away at
    // the end.
    EXPECT_EQ(main->workingLabel->Caption(), "");
    EXPECT_FALSE(w->fuGauge->Visible());
}

TEST_F(TicketWindowTest, GenerateRefusesEmptyRepeatedAndOutOfRangePicksAndKeepsTheTickets) {
    TfrmTicket* w = OpenTickets();
    ChooseCount(w->seComboBox, 7);
    SetPicks(w, 1, {"01", "02", "03", "04", "05", "06", "07"});
    w->LMDTextButton2->Click();
    // Seven picks give 7 combinations of six. This first run is the state the refused ones below
    // must leave alone.
    ASSERT_EQ(FileLines(Dir() + "Custom_Tickets.Txt").size(), 7u);
    struct Case {
        Lines picks;
        std::string title;
    };
    // An empty edit has a title of its own; the others share "Error!". A repeated 02, a 50 beyond
    // the game's 49 and a "7" without its leading zero are all refused.
    const Case cases[] = {
        {{"01", "02", "", "04", "05", "06", "07"}, "Empty!"},
        {{"01", "02", "02", "04", "05", "06", "07"}, "Error!"},
        {{"01", "02", "03", "04", "05", "06", "50"}, "Error!"},
        {{"01", "02", "03", "04", "05", "06", "7"}, "Error!"},
    };
    for (const Case& c : cases) {
        SetPicks(w, 1, c.picks);
        messages.Shown.clear();
        w->LMDTextButton2->Click();
        app.pump();
        ASSERT_EQ(messages.Shown.size(), 1u);
        EXPECT_EQ(messages.Shown[0].Title, c.title);
        // The file and the count on the page are both looked at, so neither may be cleared before
        // the picks have been checked.
        EXPECT_EQ(FileLines(Dir() + "Custom_Tickets.Txt").size(), 7u);
        EXPECT_EQ(main->workingLabel->Caption(), "");
        EXPECT_EQ(w->CountLabel->Caption(), "Tickets Count : 7");
    }
}

TEST_F(TicketWindowTest, AGenerateWithRoomForTheFileButNotTheTableChangesNothing) {
    TfrmTicket* w = OpenTickets();
    ChooseCount(w->seComboBox, 10);
    SetPicks(w, 1, {"41", "02", "07", "13", "19", "24", "30", "33", "38", "45"});
    // The click is handed over as a lambda, so that the helper decides when it happens and can
    // compare the file and the table before and after.
    ExpectAFailedTableToChangeNothing(Dir() + CustomTicketsFile, *DaModule->ctTable, CustomTicketsTable,
                                      [&] { w->LMDTextButton2->Click(); });
    // The text shown during the work must also be cleared on the way out of a failure and not just
    // after a success.
    EXPECT_EQ(main->workingLabel->Caption(), "");
    ExpectARefusalWhereTheFileCannotBeKept(Dir() + CustomTicketsFile, *DaModule->ctTable, CustomTicketsTable,
                                           [&] { w->LMDTextButton2->Click(); });
    EXPECT_EQ(main->workingLabel->Caption(), "");
}

TEST_F(TicketWindowTest, AWheelWithRoomForTheFileButNotTheTableChangesNothing) {
    TfrmTicket* w = Run(&TfrmMain::RotateMatrix1Click);
    ChooseCount(w->ftComboBox, 8);
    // A formula has to be chosen before the click, or Generate would stop at its request for one
    // and never reach the file. OnChange is called by hand, as in ChooseCount.
    w->jzComboBox->SetItemIndex(w->jzComboBox->Items()->IndexOf("3-3"));
    w->jzComboBox->OnChange(w->jzComboBox);
    SetPicks(w, 51, {"30", "12", "05", "21", "07", "44", "09", "18"});
    ExpectAFailedTableToChangeNothing(Dir() + WheelsTicketsFile, *DaModule->ftTable, WheelsTicketsTable,
                                      [&] { w->LMDTextButton4->Click(); });
}

TEST_F(TicketWindowTest, AWheelIsWrittenInItsOrderTheFileSortedAndTheGuaranteeShown) {
    TfrmTicket* w = Run(&TfrmMain::RotateMatrix1Click);
    ChooseCount(w->ftComboBox, 8);
    // The formulas for the count are listed but none is chosen, which is the state the next click
    // needs in order to be refused.
    ASSERT_GT(w->jzComboBox->Items()->Count(), 0);
    EXPECT_EQ(w->jzComboBox->ItemIndex(), -1);
    // Nothing chosen: Generate asks for a formula.
    SetPicks(w, 51, {"30", "12", "05", "21", "07", "44", "09", "18"});
    w->LMDTextButton4->Click();
    ASSERT_EQ(messages.Shown.size(), 1u);
    EXPECT_EQ(messages.Shown[0].Text, "Please select formula!");
    EXPECT_EQ(messages.Shown[0].Title, "Formula!");

    const int entry = w->jzComboBox->Items()->IndexOf("3-3");
    ASSERT_GE(entry, 0);
    w->jzComboBox->SetItemIndex(entry);
    w->jzComboBox->OnChange(w->jzComboBox);
    // The name is put together from the 6 numbers of the game, the 8 picks and the text of the
    // entry.
    EXPECT_EQ(WheelName, "06-08-3-3");
    EXPECT_EQ(w->LMDLabel3->Caption(), "If contains 3 win numbers");
    EXPECT_EQ(w->LMDLabel4->Caption(), "Least one line match 3 numbers");
    w->LMDTextButton4->Click();
    app.pump();
    const Lines lines = FileLines(Dir() + "Wheels_Tickets.Txt");
    ASSERT_FALSE(lines.empty());
    // The number of lines is taken from the file, so both captions are held against what was
    // written and not against a fixed number.
    EXPECT_EQ(w->LMDLabel5->Caption(),
              "Through the Wheeling only need " + rtl::IntToStr(int(lines.size())) + " lines.");
    EXPECT_EQ(w->count2Label->Caption(), "Tickets Count : " + rtl::IntToStr(int(lines.size())));
    for (const auto& line : lines) {
        Lines numbers;
        // A number takes two characters and a space, so starts lie three apart. Six numbers begin
        // at 0 to 15; at 18 the padding starts, and the blank found there ends the loop. The
        // length test comes first, so no character past the end is read.
        for (size_t i = 0; i + 2 <= line.size() && line[i] != ' '; i += 3) numbers.push_back(line.substr(i, 2));
        EXPECT_TRUE(std::is_sorted(numbers.begin(), numbers.end())) << line;
    }
    // The table keeps the order written: its first row is the first record's picks in the formula's order.
    db::TQuery& table = *DaModule->ftTable;
    ASSERT_TRUE(table.Active());
    table.First();
    std::string first;
    // The row is joined in the form of a file line, with a space after each number. Two more
    // spaces complete the ending, so that a difference from the first line can lie only in the
    // numbers or their order.
    for (int i = 0; i < table.FieldCount(); ++i) first += table.Fields(i)->AsString() + " ";
    // The comparison depends on the picks being out of order. With ascending picks the row and the
    // sorted line could be the same text, and nothing would be shown.
    EXPECT_NE(first + "  ", lines[0]);
    // A refused Generate changes nothing: the wheel stays shown with its count.
    const int64_t rows = table.RecordCount();
    // The last pick now repeats 44, which is enough for a refusal. The formula stays chosen, so it
    // is the picks that are refused.
    SetPicks(w, 51, {"30", "12", "05", "21", "07", "44", "09", "44"});
    messages.Shown.clear();
    w->LMDTextButton4->Click();
    app.pump();
    ASSERT_EQ(messages.Shown.size(), 1u);
    EXPECT_EQ(messages.Shown[0].Title, "Error!");
    // The table must still be open with its old rows, so a refused run may not close it before the
    // picks have been checked.
    EXPECT_TRUE(table.Active());
    EXPECT_EQ(table.RecordCount(), rows);
    EXPECT_EQ(w->ftDBGridEh->DataSource(), DaModule->ftDataSource);
    EXPECT_EQ(w->count2Label->Caption(), "Tickets Count : " + rtl::IntToStr(int(lines.size())));
    // A new count lists the formulas again with none chosen.
    ChooseCount(w->ftComboBox, 9);
    EXPECT_EQ(w->jzComboBox->ItemIndex(), -1);
    EXPECT_EQ(VisibleTags(w, 51, 85), Ticket_Range(51, 59));
}

TEST_F(TicketWindowTest, SaveAsCopiesThePageFileAndAsksBeforeReplacing) {
    TfrmTicket* w = OpenTickets();
    ChooseCount(w->seComboBox, 6);
    // Six picks in a game of six make exactly one ticket, so the copied file is a single line.
    SetPicks(w, 1, {"01", "02", "03", "04", "05", "06"});
    w->LMDTextButton2->Click();
    const std::string target = install / "mine";
    // The dialog answers with the ending in capitals, yet the file must be found with ".Tck": an
    // ending already given is brought to that spelling and not added a second time.
    app.backend().ExpectSaveFile(target + ".TCK");
    w->LMDTextButton13->Click();
    EXPECT_EQ(FileLines(target + ".Tck"), (Lines{"01 02 03 04 05 06   "}));
    EXPECT_TRUE(messages.Shown.empty());
    ASSERT_EQ(app.backend().Shown().back().Caption, "Tickets save as");

    // An existing file: No keeps it, Yes replaces it.
    WriteLines(target + ".Tck", {"kept"});
    // This time the answer has no ending. The question must come all the same, so the program
    // looks for an existing file under the completed name.
    app.backend().ExpectSaveFile(target);
    // The answer is queued before the click, because the question is asked while the click is
    // still being handled.
    messages.Answer(rtl::MessageAnswer::No);
    w->LMDTextButton13->Click();
    ASSERT_EQ(messages.Shown.size(), 1u);
    EXPECT_EQ(messages.Shown[0].Text, "The file has exist, replace? ");
    EXPECT_EQ(messages.Shown[0].Title, "Replace?");
    EXPECT_EQ(FileLines(target + ".Tck"), Lines{"kept"});
    app.backend().ExpectSaveFile(target + ".Tck");
    messages.Answer(rtl::MessageAnswer::Yes);
    w->LMDTextButton13->Click();
    EXPECT_EQ(FileLines(target + ".Tck"), (Lines{"01 02 03 04 05 06   "}));
    // The page's table must be open after the copy, so the tickets stay on view.
    EXPECT_TRUE(DaModule->ctTable->Active());
    // Cancelled: nothing.
    app.backend().ExpectSaveFile("");
    w->LMDTextButton13->Click();
    // Shown was not cleared in between: the two are the questions answered No and Yes, and the
    // cancelled dialog adds none.
    EXPECT_EQ(messages.Shown.size(), 2u);
}

// The pick edits show their two digits in bold 13-pixel type, whole inside the box: ink as tall as that type, none on
// the box's edges or beyond them.
TEST_F(TicketWindowTest, ThePicksTwoDigitsStandWholeInTheirBoxes) {
    TfrmTicket* w = OpenTickets();
    ChooseCount(w->seComboBox, 10);
    // These texts are only drawn. Generate is not run, so "00" and "88", which are no numbers of
    // the game, do no harm here.
    SetPicks(w, 1, {"88", "08", "48", "80", "00", "38", "83", "98", "89", "68"});
    ChooseCount(w->ftComboBox, 10);
    SetPicks(w, 51, {"88", "08", "48", "80", "00", "38", "83", "98", "89", "68"});
    for (int page : {TicketGeneratePage, TicketWheelsPage}) {
        w->SetActivePageIndex(page);
        // The picks unfocused: no selection over the digits.
        (page == TicketGeneratePage ? w->ctDBGridEh : w->ftDBGridEh)->SetFocus();
        app.pump();
        const gdi::Bitmap* picture = app.surface(main->Handle());
        ASSERT_TRUE(picture);
        const int first = page == TicketGeneratePage ? 1 : 51;
        for (TLMDEdit* edit : w->VisiblePickEdits(first, first + 9)) {
            const gdi::TPoint origin = edit->ClientToScreen({0, 0});
            // The picture covers the main window, so an edit's place in it is its screen position
            // less the window's top left corner.
            const int x0 = origin.X - main->Left(), y0 = origin.Y - main->Top();
            // The bounds start inside out, the left one at the far right and the right one at -1.
            // The first dark pixel sets all four, and a right bound still at -1 means that nothing
            // was drawn.
            int left = edit->ClientWidth(), right = -1, top = edit->ClientHeight(), bottom = -1;
            // A pixel counts as ink when the lowest byte of its colour is below 0x60. This takes
            // in dark text and leaves out the light background and the paler pixels of smoothed
            // edges.
            for (int y = 0; y < edit->ClientHeight(); ++y)
                for (int x = 0; x < edit->ClientWidth(); ++x)
                    if ((picture->GetPixel(x0 + x, y0 + y) & 0xFF) < 0x60) {
                        left = std::min(left, x);
                        right = std::max(right, x);
                        top = std::min(top, y);
                        bottom = std::max(bottom, y);
                    }
            const std::string name = edit->Name() + " \"" + edit->GetText() + "\"";
            ASSERT_GE(right, 0) << name << ": no digits drawn";
            EXPECT_GE(bottom - top + 1, 9) << name << ": the digits' height in 13-pixel type";
            // Ink in column 0 or in the last column, ClientWidth - 1, would mean that a digit
            // touches the border or is cut off by it. The same goes for the first and last rows.
            EXPECT_GT(left, 0) << name;
            EXPECT_GT(top, 0) << name;
            EXPECT_LT(right, edit->ClientWidth() - 1) << name;
            EXPECT_LT(bottom, edit->ClientHeight() - 1) << name;
        }
    }
}

// Save As of the Wheels, Hot-Cold-Prior and Filters pages: each asks in the same dialog, in the game folder, and
// copies its own page's ticket file; the page's tickets show again afterwards.
TEST_F(TicketWindowTest, SaveAsOfEveryOtherPageCopiesThatPagesFile) {
    TfrmTicket* w = OpenTickets();
    // The table is built after the opening and pairs a page with its button, its file and the
    // query behind its grid.
    const struct {
        int page;
        const char* button;
        const char* file;
        db::TQuery* query;
    } pages[] = {{TicketWheelsPage, "LMDTextButton14", "Wheels_Tickets.Txt", DaModule->ftTable},
                 {TicketHotColdPriorPage, "LMDTextButton15", "Random_Tickets.Txt", DaModule->stTable},
                 {TicketFiltersPage, "LMDTextButton20", "Filters_Tickets.Txt", DaModule->filterTable}};
    int n = 0;
    for (const auto& p : pages) {
        SCOPED_TRACE(p.button);
        w->SetActivePageIndex(p.page);
        app.pump();
        // The first number counts up, so the three files start with 01, 02 and 03. A button that
        // copied another page's file would be caught by its first line.
        const Lines tickets = {rtl::Format("%.2d 11 12 13 14 15   ", ++n), "21 22 23 24 25 26   "};
        WriteLines(Dir() + p.file, tickets);
        // Whether the table is open is noted before the click: no tickets were generated here, so
        // the test asks that the state be the same afterwards and not that it be open.
        const bool shown = p.query->Active();
        // The button is looked up by its component name. The cast gives null for a missing
        // component or one of another class, and the assertion then stops the test before the
        // click.
        auto* button = dynamic_cast<TLMDTextButton*>(w->FindComponent(p.button));
        ASSERT_TRUE(button);
        const std::string target = install / (std::string("saved_") + p.button);
        app.backend().ExpectSaveFile(target);
        button->Click();
        ASSERT_FALSE(app.backend().Shown().empty());
        // The reference points into the list of dialogs shown, so it is read before another dialog
        // is asked for.
        const wm::FileDialog& asked = app.backend().Shown().back().File;
        EXPECT_EQ(asked.Title, "Tickets save as");
        EXPECT_EQ(asked.Filter, "Tickets file(*.Tck)|*.Tck");
        EXPECT_EQ(asked.InitialDir, Dir());
        EXPECT_EQ(FileLines(target + ".Tck"), tickets);
        EXPECT_EQ(p.query->Active(), shown);
        EXPECT_TRUE(messages.Shown.empty());
    }
}

// The ticket grids' pop-up menu: every grid of the window carries it; its Edit items run the main window's commands on
// the grid that has the focus, and "Add Bonus Numbers..." is offered on the four ticket pages of a game with bonus
// numbers, not on Check Winning.
TEST_F(TicketWindowTest, TheGridsPopupMenuRunsTheMainWindowsEditItemsOnTheFocusedGrid) {
    TfrmTicket* w = OpenTickets();
    for (TDBGridEh* grid : {w->ctDBGridEh, w->ftDBGridEh, w->stDBGridEh, w->FilterDBGridEh, w->wtctDBGridEh})
        EXPECT_EQ(grid->PopupMenu(), w->editPopupMenu) << grid->Name();
    // The menu takes its pictures from the main window's list, so it has none of its own.
    EXPECT_EQ(w->editPopupMenu->Images(), main->common_glyfx16);
    std::vector<std::pair<vcl::TWinControl*, std::string>> done;
    // Both hooks are replaced by recorders that note the grid, the extent and the kind. No
    // clipboard or file is touched.
    GridCopy = [&](vcl::TWinControl* grid) { done.push_back({grid, "copy"}); };
    GridExport = [&](vcl::TWinControl* grid, bool whole, int kind) {
        done.push_back({grid, (whole ? "all " : "selected ") + std::to_string(kind)});
    };
    w->SetActivePageIndex(TicketWheelsPage);
    app.pump();
    // The items carry no grid of their own. The focus decides which one they act on, so it has to
    // be set before the clicks.
    w->ftDBGridEh->SetFocus();
    app.pump();
    for (vcl::TMenuItem* item :
         {w->CopySelectedS1, w->SaveGridToHtmlH1, w->SaveSelectedGridToHtmlH1, w->SaveGridToTxtT1,
          w->SaveSelectedGridToTxtT1, w->SaveGridToExcelE1, w->SaveSelectedGridToExcelE1})
        item->Click();
    // The recorders hold a reference to the local list, so they are taken out of the globals
    // before that list goes away.
    GridCopy = nullptr;
    GridExport = nullptr;
    vcl::TWinControl* grid = w->ftDBGridEh;
    // In the order of the clicks: the copy, then pairs of whole grid and selection. The kind is 3
    // for the Html items, 1 for Txt and 2 for Excel.
    const std::vector<std::pair<vcl::TWinControl*, std::string>> expected = {
        {grid, "copy"},       {grid, "all 3"}, {grid, "selected 3"}, {grid, "all 1"},
        {grid, "selected 1"}, {grid, "all 2"}, {grid, "selected 2"}};
    EXPECT_EQ(done, expected);
    // The demonstration game draws one bonus number.
    ASSERT_NE(BonusCount, 0);
    for (int page = TicketGeneratePage; page <= TicketCheckWinningPage; ++page) {
        w->SetActivePageIndex(page);
        app.pump();
        // The handler is called by hand because the menu is not really opened. It is what sets the
        // bonus item for the current page, so without the call Enabled would show an earlier
        // page's state.
        w->editPopupMenu->OnPopup(w->editPopupMenu);
        EXPECT_EQ(w->AddSpecialNumber1->Enabled(), page != TicketCheckWinningPage) << page;
    }
}

TEST_F(TicketWindowTest, ThePickerShowsThePicksAndOkWritesTheClickedNumbersBack) {
    TfrmTicket* w = OpenTickets();
    ChooseCount(w->seComboBox, 6);
    SetPicks(w, 1, {"03", "12", "40", "41", "42", "43"});
    bool checked = false;
    // The click that opens the picker does not return until the picker has closed, so the work in
    // it is done from the idle handler, which must be in place before that click. The flag keeps
    // the steps from running a second time while the picker is going away.
    app.backend().SetIdleHandler([&] {
        if (!frmSelNumbers || !frmSelNumbers->Visible() || checked) return false;
        checked = true;
        TfrmSelNumbers* p = frmSelNumbers;
        EXPECT_EQ(p->Caption(), "Pick Numbers");
        EXPECT_EQ(p->winngsMemo->Text(), "03 12 40 41 42 43 ");
        EXPECT_EQ(p->LMDLabel30->Caption(), "Picked 6 Numbers.");
        EXPECT_EQ(p->NumberButton(12)->Color(), gdi::clGreen);
        EXPECT_EQ(p->NumberButton(13)->Color(), gdi::clBtnFace);
        // The game ends at 49, so the button for 50 is there but cannot be used.
        EXPECT_FALSE(p->NumberButton(50)->Enabled());
        // A click turns a number on or off. From six picks three go and two come, which leaves
        // five, and the list stays in ascending order whatever the order of the clicks.
        for (int n : {41, 42, 43, 7, 20}) p->NumberButton(n)->Click(); // three off, two on
        EXPECT_EQ(p->winngsMemo->Text(), "03 07 12 20 40 ");
        EXPECT_EQ(p->LMDLabel30->Caption(), "Picked 5 Numbers.");
        // Two clicks on 7 cancel each other out, so it stays picked. With 8 added there are six
        // numbers again, the count shown on the page afterwards.
        p->NumberButton(7)->Click();
        p->NumberButton(7)->Click();
        p->NumberButton(8)->Click();
        p->LMDTextButton61->Click();
        return true;
    });
    w->LMDTextButton19->Click();
    // The handler refers to local variables of this test, so it is removed before they go out of
    // scope.
    app.backend().SetIdleHandler(nullptr);
    ASSERT_TRUE(checked);
    EXPECT_FALSE(frmSelNumbers);
    EXPECT_EQ(ComboText(w->seComboBox), "6");
    // The edits get the numbers in ascending order, with 08 between 07 and 12 although it was
    // clicked last.
    EXPECT_EQ(VisibleTexts(w, 1, 50), (Lines{"03", "07", "08", "12", "20", "40"}));
}

// "Pick Panel" is hot while the pointer rests on it. Opened from the keyboard, the picker comes over the still
// pointer: the button hears the mouse leave, while the picker shows and after the user's click on its Ok, made
// elsewhere, closed it.
TEST_F(TicketWindowTest, PickPanelIsNoLongerHotOnceThePickerComesOverThePointer) {
    TfrmTicket* w = OpenTickets();
    TLMDTextButton* pick = w->LMDTextButton19;
    // The button gets the focus for the space key as well as the pointer. Opening by key keeps the
    // pointer still, so no mouse movement could tell the button that it was left.
    pick->SetFocus();
    input.moveTo(pick->Handle(), {pick->Width() / 2, pick->Height() / 2});
    ASSERT_TRUE(pick->MouseAbove());
    ASSERT_EQ(pick->GetState(), bsMouseOver);

    bool looked = false;
    app.backend().SetIdleHandler([&] {
        if (!frmSelNumbers || !frmSelNumbers->Visible() || looked) return false;
        looked = true;
        wm::TPoint cursor;
        wm::GetCursorPos(&cursor);
        // The window under the pointer may be a control inside the picker, so its topmost ancestor
        // is compared.
        EXPECT_EQ(wm::GetAncestor(wm::WindowFromPoint(cursor), wm::GA_ROOT), frmSelNumbers->Handle())
            << "the picker stands over the pointer";
        EXPECT_FALSE(pick->MouseAbove());
        EXPECT_EQ(pick->GetState(), bsUp);
        // The user moves to Ok, away from "Pick Panel", and clicks.
        const wm::TPoint ok = wm::testing::InputInjector::screenPoint(frmSelNumbers->LMDTextButton61->Handle(), {5, 5});
        // Makes sure that Ok does not lie over "Pick Panel". Otherwise the pointer would rest on
        // the button again once the picker has gone, and being hot would be right.
        EXPECT_FALSE(gdi::PtInRect(pick->BoundsRect(), pick->Parent()->ScreenToClient(ok)));
        // Move, press and release go in as raw mouse input in a user's order, so the pointer is
        // already at Ok when the picker closes. Calling Click would leave it over "Pick Panel".
        wm::MouseInput(wm::MouseAction::Move, ok);
        wm::MouseInput(wm::MouseAction::LeftDown, ok);
        wm::MouseInput(wm::MouseAction::LeftUp, ok);
        return true;
    });
    // The key press opens the picker and comes back after the handler has closed it, so the lines
    // below see the state after the picker.
    input.tap(wm::VK_SPACE);
    app.backend().SetIdleHandler(nullptr);
    ASSERT_TRUE(looked);
    EXPECT_FALSE(frmSelNumbers);
    EXPECT_FALSE(pick->MouseAbove());
    EXPECT_EQ(pick->GetState(), bsUp);
}

TEST_F(TicketWindowTest, OkOnTheWheelsPageRewritesAllThirtyFiveEdits) {
    TfrmTicket* w = Run(&TfrmMain::RotateMatrix1Click);
    ChooseCount(w->ftComboBox, 10);
    SetPicks(w, 51, {"01", "02", "03", "04", "05", "06", "07", "08", "09", "10"});
    app.backend().SetIdleHandler([&] {
        if (!frmSelNumbers || !frmSelNumbers->Visible()) return false;
        // The wording depends on the page that opened the picker: "Selected" for Wheels, "Picked"
        // for Generate.
        EXPECT_EQ(frmSelNumbers->LMDLabel30->Caption(), "Selected 10 Numbers.");
        // Clicking 8, 9 and 10 turns them off again, which leaves seven picks.
        for (int n = 1; n <= 10; ++n)
            if (n > 7) frmSelNumbers->NumberButton(n)->Click();
        frmSelNumbers->LMDTextButton61->Click();
        return true;
    });
    w->LMDTextButton23->Click();
    app.backend().SetIdleHandler(nullptr);
    EXPECT_EQ(ComboText(w->ftComboBox), "7");
    EXPECT_EQ(VisibleTexts(w, 51, 85), (Lines{"01", "02", "03", "04", "05", "06", "07"}));
    // Tag 58 held "08" before. It is hidden at a count of seven, so old text left in it would come
    // back unseen when a larger count is chosen. Tag 85 is the last edit of the page.
    EXPECT_EQ(w->PickEdit(58)->GetText(), "");
    EXPECT_EQ(w->PickEdit(85)->GetText(), "");
}

// Pick edits with empty ones between the picks: the picker shows every pick, counts them, and Ok without a click
// writes exactly those back, the gaps closed.
TEST_F(TicketWindowTest, ThePickerKeepsThePicksAfterAnEmptyEditAndOkWritesThemBack) {
    // The seven picks of both cases with the gaps closed: this is what the picker has to show and
    // then write back.
    const Lines picks = {"05", "07", "11", "19", "23", "30", "41"};
    struct Case {
        int page;
        int first;
        int count;
        // What the edits hold when the picker opens. The first case has one gap among 8 edits; the
        // second has three among 10, the last of them at the end.
        Lines edits;
        const char* label;
    } cases[] = {
        {TicketGeneratePage, 1, 8, {"05", "", "07", "11", "19", "23", "30", "41"}, "Picked 7 Numbers."},
        {TicketWheelsPage,
         WheelsFirstTag,
         10,
         {"05", "", "07", "11", "", "19", "23", "30", "41", ""},
         "Selected 7 Numbers."},
    };
    TfrmTicket* w = OpenTickets();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        w->SetActivePageIndex(c.page);
        app.pump();
        const bool generate = c.page == TicketGeneratePage;
        TLMDComboBox* combo = generate ? w->seComboBox : w->ftComboBox;
        ChooseCount(combo, c.count);
        SetPicks(w, c.first, c.edits);
        bool looked = false;
        app.backend().SetIdleHandler([&] {
            if (!frmSelNumbers || !frmSelNumbers->Visible() || looked) return false;
            looked = true;
            EXPECT_EQ(frmSelNumbers->winngsMemo->Text(), "05 07 11 19 23 30 41 ");
            EXPECT_EQ(frmSelNumbers->LMDLabel30->Caption(), c.label);
            // All 49 buttons are checked, so a pick lost after a gap shows up as well as a number
            // marked by mistake.
            for (int n = 1; n <= 49; ++n) {
                const bool picked = std::find(picks.begin(), picks.end(), rtl::Format("%.2d", n)) != picks.end();
                EXPECT_EQ(frmSelNumbers->NumberButton(n)->Color(), picked ? gdi::clGreen : gdi::clBtnFace) << n;
            }
            frmSelNumbers->LMDTextButton61->Click(); // Ok, no number clicked
            return true;
        });
        (generate ? w->LMDTextButton19 : w->LMDTextButton23)->Click();
        app.backend().SetIdleHandler(nullptr);
        ASSERT_TRUE(looked);
        // The count falls from 8 or 10 to the number of picks, so no empty edit is left among the
        // visible ones.
        EXPECT_EQ(ComboText(combo), "7");
        EXPECT_EQ(VisibleTexts(w, c.first, c.first + 49), picks);
        if (generate) continue;
        // From Tag 58 to 85: the Wheels edits after the seventh must be empty although they are
        // hidden. The Generate page is not held to this here.
        for (int tag = WheelsFirstTag + 7; tag < WheelsFirstTag + WheelsPickEdits; ++tag)
            EXPECT_EQ(w->PickEdit(tag)->GetText(), "") << tag;
    }
}

} // namespace

namespace {

// The pixels of the main window with the ticket window in it.
gdi::Bitmap MainPicture(wm::testing::HeadlessApp& app, TfrmMain& main) {
    // Pending paint messages are handled first, so that the picture shows the latest state. The
    // bitmap is returned as a copy that later painting cannot change; without a surface it is a
    // single pixel.
    app.pump();
    const gdi::Bitmap* s = app.surface(main.Handle());
    return s ? *s : gdi::Bitmap(1, 1, 32);
}

TEST_F(TicketWindowTest, EveryPageAndThePickerArePaintedForAPersonToLookAt) {
    TfrmTicket* w = OpenTickets();
    ChooseCount(w->seComboBox, 10);
    SetPicks(w, 1, {"02", "07", "13", "19", "24", "30", "33", "38", "41", "45"});
    w->LMDTextButton2->Click();
    // A pixel of a control's client area as the main window's surface holds it.
    const auto pixel = [&](vcl::TControl* c, int x, int y) {
        // A new picture is taken at each call, so a colour read after a page change belongs to the
        // new page.
        const gdi::Bitmap picture = MainPicture(app, *main);
        const gdi::TPoint at = c->ClientToScreen({x, y});
        return picture.GetPixel(at.X - main->Left(), at.Y - main->Top());
    };
    // The edits the count shows are white inside, the others not there; the grid shows its tickets on the pale
    // yellow of every grid of the program.
    EXPECT_EQ(pixel(w->PickEdit(10), 20, 10), gdi::ColorToRGB(gdi::clWindow));
    EXPECT_EQ(pixel(w->ctDBGridEh, 200, 280), gdi::ColorToRGB(gdi::TColor(14286847)));
    // In the order of the page indexes, since the loop uses the same number for the page and for
    // the name of its picture.
    const char* names[] = {"ticket_generate", "ticket_wheels", "ticket_hot_cold_prior", "ticket_filters",
                           "ticket_check_winning"};
    for (int page = 0; page < 5; ++page) {
        w->SetActivePageIndex(page);
        // A wheel is generated before its picture is taken, so that the grid has rows and the
        // labels have their texts. The formula is chosen after the count, because a new count
        // lists the formulas again with none chosen.
        if (page == TicketWheelsPage) {
            ChooseCount(w->ftComboBox, 8);
            SetPicks(w, 51, {"30", "12", "05", "21", "07", "44", "09", "18"});
            w->jzComboBox->SetItemIndex(w->jzComboBox->Items()->IndexOf("3-3"));
            w->jzComboBox->OnChange(w->jzComboBox);
            w->LMDTextButton4->Click();
        }
        gdi::testing::SaveTestPng(MainPicture(app, *main), names[page]);
    }
    // The Filters page's grid is light yellow, its filter tabs stand at their place.
    w->SetActivePageIndex(TicketFiltersPage);
    EXPECT_EQ(pixel(w->FilterDBGridEh, 200, 250), gdi::TColor(14286847));
    // The tabs start at 264, 62 and are 321 wide and 254 high.
    EXPECT_EQ(w->LMDPageControl1->BoundsRect(), (gdi::TRect{264, 62, 264 + 321, 62 + 254}));
    w->SetActivePageIndex(TicketGeneratePage);
    bool saved = false;
    app.backend().SetIdleHandler([&] {
        if (!frmSelNumbers || !frmSelNumbers->Visible() || saved) return false;
        saved = true;
        // The picker is painted at once, since this runs from inside its own message loop and the
        // surface is read on the next line. If there is no surface, no picture is saved.
        frmSelNumbers->Update();
        if (const gdi::Bitmap* s = app.surface(frmSelNumbers->Handle())) gdi::testing::SaveTestPng(*s, "ticket_picker");
        // The picker has to be closed from here, or the click that opened it would never return.
        frmSelNumbers->LMDTextButton62->Click();
        return true;
    });
    w->LMDTextButton19->Click();
    app.backend().SetIdleHandler(nullptr);
}

} // namespace
