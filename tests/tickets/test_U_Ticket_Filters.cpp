// The ticket window's Filters page headless, on a small game of three known draws: the position boxes, the Default
// buttons, the filtering run and its undo, the condition files and the page's menu, the rule editors, and the main
// window's "Add To Filters" (Ctrl+F) and "Filters Panel" (F8).
#include "tests/shell/ShellFixture.h"

#include "controls/LMDCheckBox.h"
#include "controls/LMDCustomEdit.h"
#include "controls/LMDDockButton.h"
#include "controls/LMDLabel.h"
#include "controls/LMDPageControl.h"
#include "controls/LMDSpinEdit.h"
#include "controls/LMDTextButton.h"
#include "grid/DBGridEh.h"
#include "platform/gauge/Gauge.h"
#include "platform/gdi/testing/Png.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/SysUtils.h"
#include "platform/rtl/UserMessage.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/wm/Input.h"
#include "platform/wm/Wm.h"
#include "tickets/U_NumberList.h"
#include "tickets/U_mustsel.h"
#include "tickets/U_wzhz.h"
#include "tickets/U_Ticket.h"

#include <functional>

namespace {

using Lines = std::vector<std::string>;
using rtl::EncodeDate;

Lines FilterPage_FileLines(const std::string& file) {
    rtl::TStringList lines;
    lines.LoadFromFile(file);
    return lines.ToVector();
}

void FilterPage_WriteLines(const std::string& file, const Lines& lines) {
    rtl::TStringList list;
    list.SetVector(lines);
    list.SaveToFile(file);
}

// A ticket line: the numbers, each followed by a blank, then two blanks.
std::string Ticket(const std::string& numbers) {
    return numbers + "   ";
}

// Three draws of six numbers and a bonus number, oldest first.
const std::vector<DrawRow> FilterPage_Draws = {
    {EncodeDate(2006, 3, 1), {"01", "02", "03", "04", "05", "06", "11"}},
    {EncodeDate(2006, 3, 4), {"10", "20", "30", "40", "45", "49", "12"}},
    {EncodeDate(2006, 3, 8), {"07", "14", "21", "28", "35", "42", "13"}},
};

// Ten tickets: the first three sum to 21, 22 and 23, the others to 200 or more.
const Lines FilterPage_Tickets = {
    Ticket("01 02 03 04 05 06"), Ticket("01 02 03 04 05 07"), Ticket("01 02 03 04 05 08"), Ticket("30 31 32 33 34 40"),
    Ticket("30 31 32 33 34 41"), Ticket("30 31 32 33 34 42"), Ticket("30 31 32 33 34 43"), Ticket("30 31 32 33 34 44"),
    Ticket("30 31 32 33 34 45"), Ticket("30 31 32 33 34 46"),
};

// Looks at the page when a message shows, then lets the scripted messages answer.
class FilterPage_Watch : public rtl::UserMessageSink {
public:
    FilterPage_Watch(rtl::UserMessageSink& next, std::function<void()> look)
        : next_(next), look_(std::move(look)), previous_(rtl::SetUserMessageSink(this)) {}
    ~FilterPage_Watch() override { Stop(); }
    void Stop() {
        if (installed_) rtl::SetUserMessageSink(previous_);
        installed_ = false;
    }
    rtl::MessageAnswer Show(const rtl::UserMessage& message) override {
        look_();
        return next_.Show(message);
    }

private:
    rtl::UserMessageSink& next_;
    std::function<void()> look_;
    rtl::UserMessageSink* previous_;
    bool installed_ = true;
};

class FilterPageTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        StartProgramShown();
        LoadGameOfDraws("Filter649", FilterPage_Draws, 6, 1);
        app.pump();
        RegisterTicketWindow();
    }

    // The ticket window on its Filters page, with these tickets loaded from a saved file ("Load").
    TfrmTicket* OpenFilters(const Lines& tickets = FilterPage_Tickets) {
        main->Filters1Click();
        app.pump();
        if (!frmTicket || tickets.empty()) return frmTicket;
        const std::string saved = install / "saved.Tck";
        FilterPage_WriteLines(saved, tickets);
        app.backend().ExpectOpenFile({saved});
        frmTicket->LMDTextButton21->Click();
        app.pump();
        return frmTicket;
    }
    void Tick(TfrmTicket* w, int filter, const std::string& condition) {
        w->FilterEdit(filter)->SetText(condition);
        w->FilterCheckBox(filter)->SetChecked(true);
    }
    Lines PageTickets() { return FilterPage_FileLines(LotteryDir + "Filters_Tickets.Txt"); }
    std::string Shown(size_t i) { return i < messages.Shown.size() ? messages.Shown[i].Text : std::string(); }
};

TEST_F(FilterPageTest, TheShowEnablesThePositionBoxesOfTheFileAndTicksThePickCountAgain) {
    TfrmTicket* w = OpenFilters();
    ASSERT_TRUE(w);
    ASSERT_EQ(w->ActivePageIndex(), TicketFiltersPage);
    EXPECT_EQ(w->filterLabel->Caption(), "Tickets Count: 10");
    EXPECT_FALSE(w->LMDTextButton18->Enabled());
    // Six numbers a line: boxes 1 to 6 enabled and ticked; the bonus position lies beyond every ticket.
    for (int p = 1; p <= 8; ++p) {
        EXPECT_EQ(w->PositionBox(p)->Enabled(), p <= 6) << p;
        EXPECT_EQ(w->PositionBox(p)->Checked(), p <= 6) << p;
    }
    w->PositionBox(2)->SetChecked(false);
    w->SetActivePageIndex(TicketGeneratePage);
    app.pump();
    w->SetActivePageIndex(TicketFiltersPage);
    app.pump();
    EXPECT_TRUE(w->PositionBox(2)->Checked());
    // "Max permit wrong" enables its edit and gives it the focus.
    w->rcCheckBox->Click();
    app.pump();
    EXPECT_TRUE(w->rcEdit->Enabled());
    EXPECT_TRUE(w->rcEdit->Focused());
    w->rcCheckBox->Click();
    EXPECT_FALSE(w->rcEdit->Enabled());
}

TEST_F(FilterPageTest, EachDefaultButtonFillsItsEditFromTheRangeWithoutTickingTheFilter) {
    TfrmTicket* w = OpenFilters();
    struct Case {
        const char* button;
        int filter;
        std::string value;
    };
    // Draws 01..06, 10 20 30 40 45 49 and 07 14 21 28 35 42 over positions 1 to 6.
    const Case cases[] = {
        {"LMDDockButton1", 1, "2-3"},      // odd numbers
        {"LMDDockButton2", 2, "3-4"},      // even numbers
        {"LMDDockButton3", 3, "0-3"},      // odd numbers of 1-24
        {"LMDDockButton4", 4, "0-2"},      // odd numbers of 25-49
        {"LMDDockButton5", 5, "6-49"},     // largest
        {"LMDDockButton6", 6, "1-10"},     // smallest
        {"LMDDockButton11", 11, "21-194"}, // sum
        {"LMDDockButton19", 18, "14-27"},  // sum of the units digits
        {"LMDDockButton20", 19, "3-6"},    // distinct units digits
    };
    int docks = 0;
    for (int i = 0; i < w->ComponentCount(); ++i)
        if (auto* dock = dynamic_cast<TLMDDockButton*>(w->Components(i))) {
            ++docks;
            EXPECT_EQ(dock->GlyphKind(), gkFile) << "the file glyph, not the ellipsis: " << dock->Name();
        }
    EXPECT_EQ(docks, 22);
    for (const Case& c : cases) {
        auto* button = dynamic_cast<vcl::TControl*>(w->FindComponent(c.button));
        ASSERT_TRUE(button) << c.button;
        button->Click();
        EXPECT_EQ(w->FilterEdit(c.filter)->GetText(), c.value) << c.button;
        EXPECT_FALSE(w->FilterCheckBox(c.filter)->Checked()) << c.button;
    }
    EXPECT_TRUE(messages.Shown.empty());

    // "All filtes default value" fills the nineteen and leaves the rule texts alone.
    w->FilterEdit(20)->SetText("1=5;:**");
    for (int k = 1; k <= 19; ++k) w->FilterEdit(k)->SetText("");
    w->Alldefault1->Click();
    for (int k = 1; k <= 19; ++k) EXPECT_FALSE(w->FilterEdit(k)->GetText().empty()) << k;
    EXPECT_EQ(w->FilterEdit(11)->GetText(), "21-194");
    EXPECT_EQ(w->FilterEdit(20)->GetText(), "1=5;:**");
    EXPECT_EQ(w->FilterEdit(21)->GetText(), "");
}

TEST_F(FilterPageTest, WithoutTicketsEveryDefaultButtonSaysSoAndChangesNothing) {
    TfrmTicket* w = OpenFilters({});
    w->FilterEdit(5)->SetText("kept");
    w->Alldefault1->Click();
    ASSERT_EQ(messages.Shown.size(), 19u);
    for (const auto& m : messages.Shown) EXPECT_EQ(m.Text, "The Tickets is empty,Can't set default value!");
    EXPECT_EQ(w->FilterEdit(5)->GetText(), "kept");
}

TEST_F(FilterPageTest, FilteringKeepsTheSurvivorsReportsTheDeletedCountAndCancelGivesThemBack) {
    TfrmTicket* w = OpenFilters();
    Tick(w, 11, "21-30");
    // When the closing message shows, the page already shows what is left.
    std::string countShown;
    bool gridBound = false;
    FilterPage_Watch watch(messages, [&] {
        countShown = w->filterLabel->Caption();
        gridBound = w->FilterDBGridEh->DataSource() == DaModule->filterDataSource;
    });
    w->LMDTextButton17->Click();
    app.pump();
    watch.Stop();
    EXPECT_EQ(countShown, "Tickets Count: 3");
    EXPECT_TRUE(gridBound);
    ASSERT_EQ(messages.Shown.size(), 1u);
    EXPECT_EQ(messages.Shown[0].Title, "Information!");
    EXPECT_EQ(messages.Shown[0].Text, "Total deleted: 7lines!");
    EXPECT_EQ(PageTickets(), (Lines{FilterPage_Tickets[0], FilterPage_Tickets[1], FilterPage_Tickets[2]}));
    EXPECT_EQ(DaModule->filterTable->RecordCount(), 3);
    EXPECT_EQ(w->filterLabel->Caption(), "Tickets Count: 3");
    EXPECT_EQ(w->FilterDBGridEh->DataSource(), DaModule->filterDataSource);
    EXPECT_EQ(FilterPage_FileLines(LotteryDir + "filtercountlist.tmp")[10], "3");
    EXPECT_EQ(FilterPage_FileLines(LotteryDir + "Filters.INI")[10], "1 21-30");
    EXPECT_EQ(main->workingLabel->Caption(), "");
    EXPECT_FALSE(w->fiGauge->Visible());
    ASSERT_TRUE(w->LMDTextButton18->Enabled());

    // Cancel asks first, the grid showing the page's tickets behind the question; No keeps the filtered tickets.
    std::vector<std::string> behindQuestion;
    FilterPage_Watch cancelWatch(messages, [&] {
        w->FilterDBGridEh->Repaint();
        behindQuestion.push_back(w->FilterDBGridEh->DataSource() == DaModule->filterDataSource &&
                                         w->FilterDBGridEh->DataLink()->Active()
                                     ? w->FilterDBGridEh->GetFieldValue(0)
                                     : "no tickets");
    });
    messages.Answer(rtl::MessageAnswer::No);
    w->LMDTextButton18->Click();
    EXPECT_EQ(Shown(1), "Cancel the last time filter!");
    EXPECT_EQ(PageTickets().size(), 3u);
    EXPECT_TRUE(w->LMDTextButton18->Enabled());
    messages.Answer(rtl::MessageAnswer::Yes);
    w->LMDTextButton18->Click();
    EXPECT_EQ(PageTickets(), FilterPage_Tickets);
    EXPECT_EQ(w->filterLabel->Caption(), "Tickets Count: 10");
    EXPECT_FALSE(w->LMDTextButton18->Enabled());
    cancelWatch.Stop();
    EXPECT_EQ(behindQuestion, (std::vector<std::string>{"01", "01"}));

    // Nothing ticked keeps every ticket.
    w->FilterCheckBox(11)->SetChecked(false);
    w->LMDTextButton17->Click();
    EXPECT_EQ(messages.Shown.back().Text, "Total deleted: 0lines!");
    EXPECT_EQ(PageTickets(), FilterPage_Tickets);
}

// A file of one ticket whose line end was left off: its numbers get their position boxes and are tested; without a
// ticked position the run refuses instead of deleting tickets it never looked at.
TEST_F(FilterPageTest, AOneTicketFileWithoutItsLineEndIsTestedByItsNumbers) {
    TfrmTicket* w = OpenFilters({});
    ASSERT_TRUE(w);
    const std::string saved = install / "one.Tck";
    testing_support::WriteFile(saved, Ticket("01 02 03 04 05 06"));
    app.backend().ExpectOpenFile({saved});
    w->LMDTextButton21->Click();
    app.pump();
    ASSERT_EQ(w->filterLabel->Caption(), "Tickets Count: 1");
    for (int p = 1; p <= 8; ++p) EXPECT_EQ(w->PositionBox(p)->Enabled(), p <= 6) << p;
    Tick(w, 11, "21-30");
    messages.Shown.clear();
    w->LMDTextButton17->Click();
    app.pump();
    EXPECT_EQ(Shown(0), "Total deleted: 0lines!");
    EXPECT_EQ(DaModule->filterTable->RecordCount(), 1);

    for (int p = 1; p <= 8; ++p) w->PositionBox(p)->SetChecked(false);
    messages.Shown.clear();
    w->LMDTextButton17->Click();
    app.pump();
    EXPECT_EQ(Shown(0),
              "No position of the tickets' numbers is ticked: tick the positions to test, then filter again.");
    EXPECT_EQ(DaModule->filterTable->RecordCount(), 1);
    EXPECT_EQ(w->filterLabel->Caption(), "Tickets Count: 1");
}

TEST_F(FilterPageTest, WithAnEmptyFromBoxTheDefaultButtonsDoNothing) {
    TfrmTicket* w = OpenFilters();
    main->qhfrComboBox->SetItemIndex(-1);
    ASSERT_EQ(main->qhfrComboBox->Text(), "");
    app.pump();
    w->FilterEdit(1)->SetText("kept");
    w->FilterEdit(11)->SetText("");
    for (const char* name : {"LMDDockButton1", "LMDDockButton11"}) {
        auto* button = dynamic_cast<vcl::TControl*>(w->FindComponent(name));
        ASSERT_TRUE(button) << name;
        button->Click();
    }
    w->Alldefault1->Click();
    app.pump();
    EXPECT_EQ(w->FilterEdit(1)->GetText(), "kept");
    EXPECT_EQ(w->FilterEdit(11)->GetText(), "");
    EXPECT_TRUE(messages.Shown.empty()) << Shown(0);
}

TEST_F(FilterPageTest, ALoadAfterARunKeepsCancelWhichGivesBackTheTicketsFromBeforeTheRun) {
    TfrmTicket* w = OpenFilters();
    Tick(w, 11, "21-30");
    w->LMDTextButton17->Click();
    app.pump();
    ASSERT_EQ(PageTickets().size(), 3u);
    ASSERT_TRUE(w->LMDTextButton18->Enabled());
    // Another ticket file loaded over the filtered tickets.
    const Lines other{FilterPage_Tickets[5], FilterPage_Tickets[6]};
    const std::string saved = install / "other.Tck";
    FilterPage_WriteLines(saved, other);
    app.backend().ExpectOpenFile({saved});
    w->LMDTextButton21->Click();
    app.pump();
    EXPECT_EQ(PageTickets(), other);
    EXPECT_EQ(w->filterLabel->Caption(), "Tickets Count: 2");
    EXPECT_TRUE(w->LMDTextButton18->Enabled());
    // Cancel gives back what the run started from, and the page shows it.
    messages.Answer(rtl::MessageAnswer::Yes);
    w->LMDTextButton18->Click();
    app.pump();
    EXPECT_EQ(PageTickets(), FilterPage_Tickets);
    EXPECT_EQ(w->filterLabel->Caption(), "Tickets Count: 10");
    EXPECT_EQ(DaModule->filterTable->RecordCount(), 10);
    EXPECT_FALSE(w->LMDTextButton18->Enabled());
}

TEST_F(FilterPageTest, AWrongConditionIsRefusedWithItsMessageAndTheTicketsStay) {
    struct Case {
        int filter;
        std::string condition;
        std::string message;
        bool cancelEnabled; // the run got as far as the undo copy
    };
    const Case cases[] = {
        {20, "abc", "Number Combination: Format error!", false},
        {21, "1-2-3=;", "Choose the number necessarily: Format error!", false},
        {22, "x=1;:**", "Position and value: Format error!", false},
        {19, "", "9.Different Num Count emptry!", false},
        {1, "two", "Odd count: Format error!", false},
    };
    TfrmTicket* w = OpenFilters();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        w->Clearfilters1->Click();
        Tick(w, c.filter, c.condition);
        messages.Shown.clear();
        w->LMDTextButton17->Click();
        ASSERT_EQ(messages.Shown.size(), 1u);
        EXPECT_EQ(messages.Shown[0].Text, c.message);
        EXPECT_EQ(PageTickets(), FilterPage_Tickets);
        EXPECT_EQ(w->filterLabel->Caption(), "Tickets Count: 10");
        EXPECT_EQ(w->LMDTextButton18->Enabled(), c.cancelEnabled);
        EXPECT_EQ(main->workingLabel->Caption(), "");
    }
    // A blank permitted count stops the run after its undo copy: Cancel then gives back the same tickets.
    w->Clearfilters1->Click();
    Tick(w, 11, "21-30");
    w->rcCheckBox->Click();
    w->rcEdit->SetText("");
    messages.Shown.clear();
    w->LMDTextButton17->Click();
    EXPECT_EQ(Shown(0), "Permit wrong is emptry!");
    EXPECT_TRUE(w->LMDTextButton18->Enabled());
    EXPECT_EQ(PageTickets(), FilterPage_Tickets);
}

TEST_F(FilterPageTest, ConditionFilesRoundTripThroughTheMenuAndSelectClearCount) {
    TfrmTicket* w = OpenFilters();
    EXPECT_EQ(w->Saveascondition->Caption(), "Save Condition");
    EXPECT_EQ(w->Clearfilters1->Caption(), "Clear filters condition");
    Tick(w, 1, "2-3");
    Tick(w, 17, " 0-1 ");
    Tick(w, 21, "07 09;:**");
    w->FilterEdit(5)->SetText("40-49"); // a disabled filter keeps its text
    const std::string cond = install / "cond";
    app.backend().ExpectSaveFile(cond);
    w->Saveascondition->Click();
    const Lines saved = FilterPage_FileLines(cond + ".Flt");
    ASSERT_EQ(saved.size(), 100u);
    EXPECT_EQ(saved[0], "1 2-3");
    EXPECT_EQ(saved[4], "0 40-49");
    EXPECT_EQ(saved[16], "1  0-1 ");
    EXPECT_EQ(saved[20], "1 07 09;:**");
    EXPECT_EQ(saved[99], "0 ");

    w->Clearfilters1->Click();
    EXPECT_EQ(w->LMDLabel32->Caption(), "Selected: 0");
    EXPECT_EQ(w->FilterEdit(21)->GetText(), "");
    app.backend().ExpectOpenFile({cond + ".Flt"});
    w->Loadcocondition->Click();
    EXPECT_EQ(w->LMDLabel32->Caption(), "Selected: 3");
    EXPECT_EQ(w->FilterEdit(17)->GetText(), " 0-1 ");
    EXPECT_EQ(w->FilterEdit(5)->GetText(), "40-49");
    EXPECT_FALSE(w->FilterCheckBox(5)->Checked());

    // Replacing an existing file asks; No leaves it.
    w->Selectall1->Click();
    EXPECT_EQ(w->LMDLabel32->Caption(), "Selected: 22");
    app.backend().ExpectSaveFile(cond + ".Flt");
    messages.Answer(rtl::MessageAnswer::No);
    w->Saveascondition->Click();
    EXPECT_EQ(Shown(0), "The file has exist, replace? ");
    EXPECT_EQ(FilterPage_FileLines(cond + ".Flt"), saved);
    w->Unselectall1->Click();
    EXPECT_EQ(w->LMDLabel32->Caption(), "Selected: 0");
}

TEST_F(FilterPageTest, TypedConditionsReachFiltersIniOnOnePageSwitchAndALineBreakBecomesABlank) {
    TfrmTicket* w = OpenFilters();
    w->FilterEdit(1)->SetText("2-4");
    w->FilterEdit(11)->SetText("100-150\r\n160");
    w->SetActivePageIndex(TicketWheelsPage);
    app.pump();
    const Lines ini = FilterPage_FileLines(LotteryDir + "Filters.INI");
    ASSERT_EQ(ini.size(), 100u);
    EXPECT_EQ(ini[0], "0 2-4");
    EXPECT_EQ(ini[10], "0 100-150  160");
    EXPECT_EQ(ini[11], "0 ");
    EXPECT_EQ(w->FilterEdit(11)->GetText(), "100-150  160");
    // Shown again, the page reads what it left.
    w->SetActivePageIndex(TicketFiltersPage);
    app.pump();
    EXPECT_EQ(w->FilterEdit(1)->GetText(), "2-4");
}

TEST_F(FilterPageTest, TheMenuButtonPopsUpThePagesMenuAtTheCursor) {
    TfrmTicket* w = OpenFilters();
    Lines captions, names;
    for (int i = 0; i < w->PopupMenu1->Items()->Count(); ++i) {
        vcl::TMenuItem* item = w->PopupMenu1->Items()->Items(i);
        captions.push_back(item->Caption());
        names.push_back(item->Name());
        EXPECT_EQ(item->ImageIndex(), -1) << item->Name() << " has no picture";
    }
    EXPECT_EQ(captions, (Lines{"Save Condition", "Load Condition", "-", "Select all filters", "Unselect all filters",
                               "Clear filters condition", "-", "All filtes default value"}));
    EXPECT_EQ(names, (Lines{"Saveascondition", "Loadcocondition", "N1", "Selectall1", "Unselectall1", "Clearfilters1",
                            "N2", "Alldefault1"}));
    // The menu shares the main window's pictures, as the other menus of the program do.
    EXPECT_EQ(w->PopupMenu1->Images(), main->common_glyfx16);
    EXPECT_EQ(w->LMDTextButton16->PopupMenu(), w->PopupMenu1);
    wm::SetCursorPos(300, 200);
    wm::TRect shown{};
    bool popped = false;
    app.backend().SetIdleHandler([&] {
        wm::HWND drop = wm::FindWindow("MenuDropDown", nullptr);
        if (!drop || !wm::IsWindowVisible(drop) || popped) return false;
        popped = true;
        wm::GetWindowRect(drop, &shown);
        wm::KeyInput(wm::VK_ESCAPE, true);
        wm::KeyInput(wm::VK_ESCAPE, false);
        return true;
    });
    w->LMDTextButton16->Click();
    app.backend().SetIdleHandler(nullptr);
    ASSERT_TRUE(popped);
    EXPECT_EQ(shown.Left, 300);
    EXPECT_EQ(shown.Top, 200);
}

TEST_F(FilterPageTest, GenerateThenCtrlFMovesTheTicketsToTheFiltersPageAndF8OpensIt) {
    main->FullWheel1Click();
    app.pump();
    TfrmTicket* w = frmTicket;
    ASSERT_TRUE(w);
    w->seComboBox->SetItemIndex(w->seComboBox->Items()->IndexOf("7"));
    w->seComboBox->OnChange(w->seComboBox);
    const Lines picks = {"01", "02", "03", "04", "05", "06", "07"};
    for (size_t i = 0; i < picks.size(); ++i) w->PickEdit(static_cast<int>(i) + 1)->SetText(picks[i]);
    w->LMDTextButton2->Click();
    app.pump();
    ASSERT_EQ(FilterPage_FileLines(LotteryDir + "Custom_Tickets.Txt").size(), 7u);

    main->SetFocus();
    app.pump();
    // The Filters page never had tickets: its table is closed, and the move asks nothing.
    Chord({wm::VK_CONTROL, 'F'});
    app.pump();
    EXPECT_TRUE(messages.Shown.empty());
    EXPECT_EQ(w->ActivePageIndex(), TicketFiltersPage);
    EXPECT_EQ(PageTickets(), FilterPage_FileLines(LotteryDir + "Custom_Tickets.Txt"));
    EXPECT_EQ(w->filterLabel->Caption(), "Tickets Count: 7");
    EXPECT_FALSE(w->LMDTextButton18->Enabled());

    // Now it is open: the move asks first, and No leaves both pages as they are.
    w->SetActivePageIndex(TicketGeneratePage);
    w->PickEdit(7)->SetText("08");
    w->LMDTextButton2->Click();
    app.pump();
    main->SetFocus();
    messages.Answer(rtl::MessageAnswer::No);
    Chord({wm::VK_CONTROL, 'F'});
    app.pump();
    EXPECT_EQ(Shown(0), "Replace original tickets? ");
    EXPECT_EQ(w->ActivePageIndex(), TicketGeneratePage);
    EXPECT_NE(PageTickets(), FilterPage_FileLines(LotteryDir + "Custom_Tickets.Txt"));

    w->Close();
    app.pump();
    ASSERT_FALSE(TicketsOpen);
    main->SetFocus();
    Chord({wm::VK_F8});
    app.pump();
    ASSERT_TRUE(frmTicket);
    EXPECT_EQ(frmTicket->ActivePageIndex(), TicketFiltersPage);
    EXPECT_EQ(frmTicket->filterLabel->Caption(), "Tickets Count: 7");
}

// ---- the rule editors -------------------------------------------------------------------------------------------

struct RuleEditorCase {
    const char* button;
    int filter;
    const char* caption;
    const char* heading;
    const char* png;
};

const RuleEditorCase FilterPage_Editors[] = {
    {"LMDDockButton18", 20, "Number Groups", "Number Groups:", "rule_editor_number_groups"},
    {"LMDDockButton21", 21, "Must Contain Numbers", "Must Contain Numbers", "rule_editor_must_contain"},
    {"LMDDockButton23", 22, "Sum (Specify Position )", "22. Sum (Specify Position )", "rule_editor_position_sum"},
};

TfrmRuleEditor* OpenEditor() {
    if (frmNuList) return frmNuList;
    if (frmMustsel) return frmMustsel;
    return frmWzhz;
}

TEST_F(FilterPageTest, EachRuleEditorSplitsItsRuleTextAndSavesItBackUnchanged) {
    TfrmTicket* w = OpenFilters();
    for (const RuleEditorCase& c : FilterPage_Editors) {
        SCOPED_TRACE(c.caption);
        auto* button = dynamic_cast<vcl::TControl*>(w->FindComponent(c.button));
        ASSERT_TRUE(button);
        for (const std::string text : {"1-3=15 21 23;1=7 8;:**", "1-3=15 21 23;1=7 8;:2 1|1"}) {
            w->FilterEdit(c.filter)->SetText(text);
            bool seen = false;
            app.backend().SetIdleHandler([&] {
                TfrmRuleEditor* e = OpenEditor();
                if (!e || !e->Visible() || seen) return false;
                seen = true;
                EXPECT_EQ(e->Caption(), c.caption);
                EXPECT_EQ(e->CountLabel->Caption(), c.heading);
                EXPECT_EQ(e->RuleTag(), 300 + c.filter);
                EXPECT_EQ(e->nsLMDMemo->Lines()->ToVector(), (Lines{"1-3=15 21 23", "1=7 8"}));
                EXPECT_EQ(e->Label1->Caption(), "Total lines: 2");
                const bool orOn = text.back() == '1';
                EXPECT_EQ(e->rcCheckBox->Checked(), orOn);
                EXPECT_EQ(e->rcEdit->Enabled(), orOn);
                EXPECT_EQ(e->rcEdit->GetText(), orOn ? "1" : "");
                if (orOn) {
                    e->Update();
                    if (const gdi::Bitmap* s = app.surface(e->Handle())) gdi::testing::SaveTestPng(*s, c.png);
                }
                e->LMDTextButton1->Click();
                return true;
            });
            button->Click();
            app.backend().SetIdleHandler(nullptr);
            ASSERT_TRUE(seen);
            EXPECT_EQ(w->FilterEdit(c.filter)->GetText(), text);
            EXPECT_FALSE(OpenEditor());
        }
    }
}

TEST_F(FilterPageTest, ARuleEditorRefusesABadCountKeepsOpenAndCancelWritesNothing) {
    TfrmTicket* w = OpenFilters();
    w->FilterEdit(20)->SetText("");
    int step = 0;
    app.backend().SetIdleHandler([&] {
        TfrmRuleEditor* e = OpenEditor();
        if (!e || !e->Visible() || step > 0) return false;
        step = 1;
        // An empty rule: no lines, OR off, the count disabled.
        EXPECT_EQ(e->nsLMDMemo->Lines()->Count(), 0);
        EXPECT_FALSE(e->rcCheckBox->Checked());
        EXPECT_FALSE(e->rcEdit->Enabled());
        // Ticking OR puts 1 in the count, empty on an empty rule, and focuses it.
        EXPECT_EQ(e->rcEdit->GetText(), "");
        e->rcCheckBox->Click();
        EXPECT_TRUE(e->rcEdit->Enabled());
        EXPECT_EQ(e->rcEdit->GetText(), "1");
        e->nsLMDMemo->SetText("1=5 6\r\n\r\n 2=7 8 9 \r\n");
        EXPECT_EQ(e->Label1->Caption(), "Total lines: 3");
        // Three allowed failures of two lines cannot be written.
        e->rcEdit->SetText("3");
        e->LMDTextButton1->Click();
        EXPECT_EQ(Shown(0), "Permit wrong: Format error!");
        EXPECT_TRUE(e->Visible());
        EXPECT_EQ(w->FilterEdit(20)->GetText(), "");
        e->LMDTextButton2->Click();
        return true;
    });
    w->LMDDockButton18Click();
    EXPECT_EQ(w->FilterEdit(20)->GetText(), "");
    EXPECT_FALSE(frmNuList);
    // Once more, saved: the blank line is left out and the counts follow the two lines.
    step = 0;
    app.backend().SetIdleHandler([&] {
        TfrmRuleEditor* e = OpenEditor();
        if (!e || !e->Visible() || step > 0) return false;
        step = 1;
        e->nsLMDMemo->SetText("1=5 6\r\n\r\n 2=7 8 9 \r\n");
        e->rcCheckBox->Click();
        e->rcEdit->SetText("1");
        e->LMDTextButton1->Click();
        return true;
    });
    w->LMDDockButton18Click();
    app.backend().SetIdleHandler(nullptr);
    EXPECT_EQ(w->FilterEdit(20)->GetText(), "1=5 6;2=7 8 9;:2 1|1");
}

// Ticking OR offers 1 only where the count is empty: a count the user typed stays, 0 included.
TEST_F(FilterPageTest, TickingOrFillsOnlyAnEmptyCount) {
    TfrmTicket* w = OpenFilters();
    w->FilterEdit(20)->SetText("");
    const struct {
        const char* typed;
        const char* after;
    } cases[] = {{"", "1"}, {"  ", "1"}, {"0", "0"}, {"3", "3"}};
    for (const auto& c : cases) {
        bool seen = false;
        app.backend().SetIdleHandler([&] {
            TfrmRuleEditor* e = OpenEditor();
            if (!e || !e->Visible() || seen) return false;
            seen = true;
            e->rcEdit->SetText(c.typed);
            e->rcCheckBox->Click();
            EXPECT_TRUE(e->rcEdit->Enabled());
            EXPECT_EQ(e->rcEdit->GetText(), c.after) << "typed \"" << c.typed << "\"";
            e->LMDTextButton2->Click();
            return true;
        });
        w->LMDDockButton18Click();
        app.backend().SetIdleHandler(nullptr);
        EXPECT_TRUE(seen);
    }
}

// Every filter's caption stands whole on its tab, clear of its condition edit: its text fits the label in the label's
// font, the label ends before the edit, and on screen the caption's last letter (the ")" of filter 22) is drawn.
TEST_F(FilterPageTest, EveryFilterCaptionStandsWholeLeftOfItsEdit) {
    TfrmTicket* w = OpenFilters();
    for (int filter = 1; filter <= 22; ++filter) {
        TLMDLabel* label = nullptr;
        for (int i = 0; i < w->ComponentCount() && !label; ++i) {
            auto* l = dynamic_cast<TLMDLabel*>(w->Components(i));
            if (l && l->Tag == 300 + filter) label = l;
        }
        ASSERT_TRUE(label) << filter;
        TLMDEdit* edit = w->FilterEdit(filter);
        ASSERT_EQ(label->Parent(), edit->Parent()) << filter;
        // The widest line of the caption (filter 20's ends in a line break).
        vcl::TBitmap measure(1, 1, vcl::pf24bit);
        measure.Canvas()->Font()->Assign(label->Font());
        int text = 0, ink = 0; // with and without the trailing blanks
        const std::string caption = label->Caption();
        for (size_t start = 0; start <= caption.size();) {
            size_t end = caption.find_first_of("\r\n", start);
            if (end == std::string::npos) end = caption.size();
            const std::string line = caption.substr(start, end - start);
            text = std::max(text, measure.Canvas()->TextWidth(line));
            ink = std::max(ink, measure.Canvas()->TextWidth(rtl::TrimRight(line)));
            start = end + 1;
        }
        EXPECT_LE(text, label->Width()) << label->Name() << " \"" << caption << "\"";
        EXPECT_LE(label->Left() + label->Width(), edit->Left() - 2) << label->Name();

        // On screen: ink reaches to where the text ends, and none stands in the gap before the edit.
        vcl::TPageControl* tabs = w->LMDPageControl1;
        tabs->SetActivePageIndex(filter <= 10 ? 0 : filter <= 19 ? 1 : 2);
        app.pump();
        const gdi::Bitmap* picture = app.surface(main->Handle());
        ASSERT_TRUE(picture);
        const gdi::TPoint origin = label->ClientToScreen({0, 0});
        const int x0 = origin.X - main->Left(), y0 = origin.Y - main->Top();
        int lastInk = -1;
        for (int x = 0; x < edit->Left() - label->Left(); ++x)
            for (int y = 0; y < std::min(label->Height(), 16); ++y)
                if ((picture->GetPixel(x0 + x, y0 + y) & 0xFF) < 0x60) lastInk = std::max(lastInk, x);
        EXPECT_GE(lastInk, ink - 3) << label->Name() << ": the caption's end is drawn";
        EXPECT_LT(lastInk, label->Width()) << label->Name();
    }
}

// Every filter's row stands inside its tab, the last row of "Basic 2" ("9.Different Num Count" at 206, 20 high)
// included: its edit and its button end above the tab's lower edge.
TEST_F(FilterPageTest, EveryFilterRowStandsInsideItsTab) {
    TfrmTicket* w = OpenFilters();
    for (int filter = 1; filter <= 22; ++filter) {
        w->LMDPageControl1->SetActivePageIndex(filter <= 10 ? 0 : filter <= 19 ? 1 : 2);
        app.pump();
        TLMDEdit* edit = w->FilterEdit(filter);
        ASSERT_TRUE(edit) << filter;
        vcl::TWinControl* tab = edit->Parent();
        ASSERT_TRUE(tab) << filter;
        for (int i = 0; i < w->ComponentCount(); ++i) {
            auto* control = dynamic_cast<vcl::TControl*>(w->Components(i));
            if (!control || control->Tag != 300 + filter || control->Parent() != tab) continue;
            EXPECT_LE(control->Top() + control->Height(), tab->ClientHeight()) << control->Name();
            EXPECT_LE(control->Left() + control->Width(), tab->ClientWidth()) << control->Name();
        }
    }
}

TEST_F(FilterPageTest, TheFiltersPageIsPaintedForAPersonToLookAt) {
    TfrmTicket* w = OpenFilters();
    w->Alldefault1->Click();
    Tick(w, 1, w->FilterEdit(1)->GetText());
    Tick(w, 11, w->FilterEdit(11)->GetText());
    w->LMDCheckBox1Click();
    w->LMDTextButton17->Click();
    app.pump();
    gdi::Bitmap picture = app.surface(main->Handle()) ? *app.surface(main->Handle()) : gdi::Bitmap(1, 1, 32);
    gdi::testing::SaveTestPng(picture, "ticket_filters_basic_1");
    EXPECT_EQ(w->LMDLabel32->Caption(), "Selected: 2");
    // The "Basic 2" tab with filter 19's label, and the advanced filters.
    w->LMDPageControl1->SetActivePageIndex(1);
    app.pump();
    gdi::testing::SaveTestPng(*app.surface(main->Handle()), "ticket_filters_basic_2");
    w->LMDPageControl1->SetActivePageIndex(2);
    app.pump();
    gdi::testing::SaveTestPng(*app.surface(main->Handle()), "ticket_filters_advanced");
}

} // namespace
