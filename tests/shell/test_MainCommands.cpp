// The main window's commands on child windows made by the tests: the opening rule of the statistics and ticket
// windows, the Tickets menu's states and the buttons its commands click, the grid the grid commands take, Show Graph,
// the Close and Next commands and the game selection.
#include "tests/shell/ShellFixture.h"

#include "controls/LMDInformationLabel.h"
#include "grid/DBGridEh.h"
#include "controls/LMDSimpleLabel.h"
#include "controls/LMDStatusBar.h"
#include "platform/vcl/Clipbrd.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/ImgList.h"
#include "platform/vcl/Menus.h"
#include "platform/wm/Wm.h"
#include "platform/backend/null/testing/InputInjector.h"

#include <regex>

namespace {

using vcl::TForm;

// One log serves the child windows, their buttons and the hooks, so the order of entries is the
// order of events across all of them. It is static and outlives a test, which is why SetUp clears
// it.
std::vector<std::string>& Log() {
    static std::vector<std::string> log;
    return log;
}

// A grid of a class derived from the one the grid commands look for, which they pass over.
class TDerivedGrid : public TDBGridEh {
    VCL_CLASS(TDerivedGrid, TDBGridEh)
public:
    using TDBGridEh::TDBGridEh;
};

// A child window with a page (SelectPage and PageIndex of its TChildWindow) and components made on request.
class TChild : public TForm {
    VCL_CLASS(TChild, TForm)
public:
    // The form becomes an MDI child as soon as it is made, so the main window counts it and can
    // activate or close it like one of its own.
    explicit TChild(vcl::TComponent* AOwner) : TForm(AOwner) {
        SetFormStyle(vcl::fsMDIChild);
        // The name is read when the window closes, because Hook sets it only after construction.
        // caFree does not free the form at once: it stays among the MDI children until messages
        // are pumped.
        OnClose = [this](vcl::TObject*, vcl::TCloseAction& action) {
            Log().push_back("close " + Name());
            if (Flag) *Flag = false;
            action = vcl::caFree;
        };
    }
    // The form is both owner and parent, so the component is freed with it. The name matters: the
    // main window's commands pick the buttons and graph grids by it.
    template <class T> T* Add(const std::string& name) {
        T* c = vcl::New<T>(this);
        c->SetName(name);
        c->SetParent(this);
        return c;
    }
    // A button that logs its clicks; disabled ones are clicked from code all the same.
    vcl::TControl* AddButton(const std::string& name, bool enabled = true) {
        auto* b = Add<vcl::TButton>(name);
        b->SetEnabled(enabled);
        b->OnClick = [name](vcl::TObject*) { Log().push_back("click " + name); };
        return b;
    }
    // Points at the program's open flag for this window and is null until Hook's Create sets it.
    // Closing the window clears the flag; without that the main window would take the closed
    // window for one still open.
    bool* Flag = nullptr;
    // The page last selected, or -1 before any selection. Tests also set it directly, which
    // changes the page without a "page" entry in the log.
    int Page = -1;
};

class MainCommands : public ShellTest {
protected:
    // The log is cleared before the program starts, and each Hook call ties one window to its open
    // flag and to the member that receives the form.
    void SetUp() override {
        ShellTest::SetUp();
        Log().clear();
        StartProgramShown();
        Hook(StatisticsWindow, "Statistics", &StatisticsOpen, &statistics);
        Hook(TicketWindow, "Tickets", &TicketsOpen, &tickets);
        Hook(DrawingsEditor, "Drawings", &DrawEditOpen, &editor);
    }
    void Hook(TChildWindow& child, const std::string& name, bool* flag, TChild** made) {
        // The lambdas run long after Hook has returned, so they hold the name and the pointers by
        // value. The flag and the member pointed at must outlive the window.
        child.Create = [this, name, flag, made](vcl::TComponent* owner) {
            Log().push_back("create " + name);
            auto* form = vcl::New<TChild>(owner);
            form->SetName(name);
            // Create never sets the flag to true. The opening command does that, and the tests
            // check it through StatisticsOpen and DrawEditOpen.
            form->Flag = flag;
            // Only the ticket window gets buttons, under the names that the Tickets commands look
            // for. CancelEnabled is read at this moment, so a test must set it before the window
            // is opened.
            if (name == "Tickets") {
                for (const char* button : {"LMDTextButton1", "LMDTextButton6", "LMDTextButton11", "LMDTextButton2",
                                           "LMDTextButton4", "LMDTextButton9", "LMDTextButton17", "LMDTextButton26"})
                    form->AddButton(button);
                form->AddButton("LMDTextButton18", CancelEnabled);
                form->AddButton("AddSpecialNumber1");
            }
            *made = form;
            return form;
        };
        // The cast relies on Create having made the window, so the form passed in is a TChild.
        child.SelectPage = [name](TForm* window, int page) {
            Log().push_back("page " + name + " " + std::to_string(page));
            static_cast<TChild*>(window)->Page = page;
        };
        child.PageIndex = [](TForm* window) { return static_cast<TChild*>(window)->Page; };
    }
    // Pumping first lets queued work finish, such as the freeing of closed windows. The exchange
    // then empties the log, so each check sees only what happened since the last call.
    std::vector<std::string> TakeLog() {
        app.pump();
        return std::exchange(Log(), {});
    }

    // Set by Create and not reset when the form is freed, so a test may use these pointers only
    // while the window is open.
    TChild* statistics = nullptr;
    TChild* tickets = nullptr;
    TChild* editor = nullptr;
    bool CancelEnabled = false;
};

using Lines = std::vector<std::string>;

TEST_F(MainCommands, OpeningTheStatisticsOrTicketWindowClosesTheEditorShowsTheRangeBarAndKeepsOneWindowEach) {
    main->ToolButton8Click(); // "Drawings"
    EXPECT_EQ(TakeLog(), Lines{"create Drawings"});
    ASSERT_TRUE(DrawEditOpen);

    main->ACAnalyze1Click(); // "AC Analysis..."
    // The order is part of the rule: the editor closes before the new window is made, and the page
    // is chosen once the window exists.
    EXPECT_EQ(TakeLog(), (Lines{"close Drawings", "create Statistics", "page Statistics 2"}));
    EXPECT_FALSE(DrawEditOpen);
    EXPECT_TRUE(StatisticsOpen);
    EXPECT_EQ(StatisticsWindow.Window, statistics);
    EXPECT_TRUE(main->fwStatusBar->Visible());
    EXPECT_EQ(main->ActiveMDIChild(), statistics);

    // Open already: the same window on another page, in front.
    main->FullWheel1Click(); // F5
    main->MultipeAnalyze1Click();
    // The statistics window has no second "create" entry: it is reused, moved to page 10 and
    // brought in front of the ticket window.
    EXPECT_EQ(TakeLog(), (Lines{"create Tickets", "page Tickets 0", "page Statistics 10"}));
    EXPECT_EQ(main->MDIChildCount(), 2);
    EXPECT_EQ(main->ActiveMDIChild(), statistics);
    // The tool buttons only bring an open window to the front. The empty log shows that they
    // neither create a window nor select a page.
    main->ToolButton2Click(); // "Statistics": the page it keeps
    main->ToolButton1Click(); // "Tickets"
    EXPECT_EQ(TakeLog(), Lines{});
    EXPECT_EQ(main->ActiveMDIChild(), tickets);

    // "Close" closes the active child; "Next Windows" goes to the other; "Close All Windows" closes the rest.
    main->ToolButton7Click();
    // The ticket window was the active child, so it is the one that closes and the statistics
    // window is left.
    EXPECT_EQ(TakeLog(), Lines{"close Tickets"});
    EXPECT_EQ(main->MDIChildCount(), 1);
    main->CloseAllWindows1Click();
    EXPECT_EQ(TakeLog(), Lines{"close Statistics"});
    EXPECT_EQ(main->MDIChildCount(), 0);
    main->CloseWindows1Click(); // nothing to close
    main->NextWindows1Click();
    EXPECT_EQ(TakeLog(), Lines{});
}

TEST_F(MainCommands, StatisticsDoesNothingWithAnEmptyFromBoxWhileThePageItemsOpenTheWindow) {
    // A game without drawings leaves the From box empty. The tool button then stops before
    // creating anything, while the menu item below has no such condition.
    MakeGame("Empty649", std::vector<rtl::TDateTime>{});
    main->LoadLottery();
    ASSERT_EQ(main->qhfrComboBox->Text(), "");
    main->ToolButton2Click();
    EXPECT_EQ(TakeLog(), Lines{});
    main->Numberdistribute1Click();
    EXPECT_EQ(TakeLog(), (Lines{"create Statistics", "page Statistics 0"}));
}

TEST_F(MainCommands, AWindowNotThereYetOpensNothing) {
    // Without a Create function there is no window to open. The command has to find this out
    // before it closes the editor or shows the range bar; otherwise the user would lose the editor
    // and get nothing for it.
    StatisticsWindow.Create = nullptr;
    TicketWindow.Create = nullptr;
    main->ToolButton8Click();
    TakeLog();
    main->ToolButton2Click();
    main->HotColdPrior1Click();
    EXPECT_TRUE(DrawEditOpen) << "the editor stays when nothing replaces it";
    EXPECT_FALSE(StatisticsOpen);
    EXPECT_FALSE(TicketsOpen);
    EXPECT_FALSE(main->fwStatusBar->Visible());
    EXPECT_EQ(TakeLog(), Lines{});
}

TEST_F(MainCommands, TheTicketsMenuStatesFollowThePageAndTheCancelButton) {
    // An empty optional is not the same as false: it gives no state for that item. On page 3 the
    // Cancel state copies the button, so cancel false gives false there, while page 4 turns all
    // four off whatever the button says.
    struct Case {
        bool open;
        int page;
        bool cancel;
        TTicketsMenuStates states;
    } cases[] = {
        {false, 0, true, {false, false, false, false}},
        {true, 4, true, {false, false, false, false}},
        {true, 0, true, {true, true, std::nullopt, std::nullopt}},
        {true, 2, false, {true, true, std::nullopt, std::nullopt}},
        {true, 3, true, {true, std::nullopt, true, true}},
        {true, 3, false, {true, std::nullopt, true, false}},
        {true, -1, true, {}},
    };
    for (const Case& c : cases) {
        const TTicketsMenuStates s = TicketsMenuStates(c.open, c.page, c.cancel);
        SCOPED_TRACE(std::to_string(c.open) + " page " + std::to_string(c.page));
        // The fields are compared one by one so that a failure names the state that differs.
        EXPECT_EQ(s.AddBonusNumbers, c.states.AddBonusNumbers);
        EXPECT_EQ(s.Commands, c.states.Commands);
        EXPECT_EQ(s.BeginFilters, c.states.BeginFilters);
        EXPECT_EQ(s.CancelFilters, c.states.CancelFilters);
    }
}

TEST_F(MainCommands, TicketsCommandsClickTheButtonOfThePageShowingEnabledOrNot) {
    CancelEnabled = false;
    // One command clicks a different button on each page: Smart takes LMDTextButton1, 6 and 11 on
    // pages 0, 1 and 2 and does nothing on page 3. The handlers are called directly, so the menu
    // states do not hold them back; on page 4 the bonus command clicks although its menu state
    // there is off.
    struct Case {
        int page;
        void (TfrmMain::*command)(vcl::TObject*);
        Lines clicked;
    } cases[] = {
        {0, &TfrmMain::Smart1Click, {"click LMDTextButton1"}},
        {1, &TfrmMain::Smart1Click, {"click LMDTextButton6"}},
        {2, &TfrmMain::Smart1Click, {"click LMDTextButton11"}},
        {3, &TfrmMain::Smart1Click, {}},
        {1, &TfrmMain::Builder1Click, {"click LMDTextButton4"}},
        {2, &TfrmMain::Prints1Click, {"click LMDTextButton26"}},
        {3, &TfrmMain::BeginFilters1Click, {"click LMDTextButton17"}},
        {3, &TfrmMain::CancelFilters1Click, {"click LMDTextButton18"}}, // disabled: clicked all the same
        {0, &TfrmMain::CancelFilters1Click, {}},
        {4, &TfrmMain::Builder1Click, {}},
        {4, &TfrmMain::AddBonusNumbers1Click, {"click AddSpecialNumber1"}},
    };
    // Opens the ticket window while CancelEnabled is false, so LMDTextButton18 is made disabled.
    main->FullWheel1Click();
    TakeLog();
    for (const Case& c : cases) {
        tickets->Page = c.page;
        (main.get()->*c.command)(nullptr);
        EXPECT_EQ(TakeLog(), c.clicked) << "page " << c.page;
    }
    // F5 to F9 choose their pages.
    main->CheckforWinningTickets1Click();
    main->Filters1Click();
    main->RotateMatrix1Click();
    // The window is open already, so the log holds page changes only and no "create".
    EXPECT_EQ(TakeLog(), (Lines{"page Tickets 4", "page Tickets 3", "page Tickets 1"}));
}

TEST_F(MainCommands, GridCommandsTakeTheFocusedGridElseTheLastGridOfTheLastWindow) {
    std::vector<std::string> exported;
    // The hook records the grid chosen, whether all of it or just the selection is taken, and the
    // kind of file. Nothing is written to disk.
    GridExport = [&](vcl::TWinControl* grid, bool whole, int kind) {
        exported.push_back(grid->Name() + (whole ? " all " : " selected ") + std::to_string(kind));
    };
    GridCopy = [&](vcl::TWinControl* grid) { exported.push_back(grid->Name() + " copied"); };
    main->SaveTicketsToHTML1Click(); // no window, no grid: nothing
    main->Numberdistribute1Click();
    // The order of creation matters. baseGrid comes after trendGrid, so a command that ignored the
    // focus would take baseGrid, and the derived grid comes last, so one that accepted derived
    // classes would take that.
    auto* trend = statistics->Add<TDBGridEh>("trendGrid");
    auto* base = statistics->Add<TDBGridEh>("baseGrid");
    statistics->Add<TDerivedGrid>("notAGrid");
    main->FullWheel1Click();
    auto* ticketGrid = tickets->Add<TDBGridEh>("ticketGrid");
    tickets->Add<TDerivedGrid>("alsoNotAGrid");
    app.pump();

    // No grid has the focus yet, so the search falls back to the ticket window, the last one
    // opened, and to its last grid of the exact class.
    main->SaveTicketsToHTML1Click();
    main->SaveSelectedGridToTxtT1Click();
    // The window is shown and messages are pumped before SetFocus, so that trendGrid really has
    // the focus when the commands look for it.
    statistics->Show();
    app.pump();
    trend->SetFocus();
    app.pump();
    // Despite its name this handler exports the selection, as "trendGrid selected 3" shows; the
    // whole grid goes to HTML through SaveTicketsToHTML1Click.
    main->SaveGridToHtmlH1Click();
    main->SaveTicketsToExcelE1Click();
    main->CopySelected1Click();
    tickets->Show();
    app.pump();
    ticketGrid->SetFocus();
    main->SaveTicketsToTxt1Click();
    EXPECT_EQ(exported, (Lines{"ticketGrid all 3", "ticketGrid selected 1", "trendGrid selected 3", "trendGrid all 2",
                               "trendGrid copied", "ticketGrid all 1"}));
    (void)base;
    // The hooks hold a reference to the local list, so they must be removed before the test
    // returns.
    GridExport = nullptr;
    GridCopy = nullptr;
}

TEST_F(MainCommands, ShowGraphSizesTheGraphWindowAndDoubleClicksTheGridOfThePageShowing) {
    std::vector<int> heights;
    SizeGraphWindow = [&](int height) { heights.push_back(height); };
    // The graph window is sized even without a statistics window, which gives the first of the
    // five heights below.
    main->ShowAnalyzeChart1Click(); // no statistics window: the size only
    main->BaseAnalyze1Click();
    for (const char* name : {"bsDBGridEh", "divDBGridEh"}) {
        auto* grid = statistics->Add<TDBGridEh>(name);
        // The entry notes whether a sender came along. The expected lines have no such note, so
        // the command must call OnDblClick with a null sender.
        grid->OnDblClick = [name](vcl::TObject* sender) {
            Log().push_back(std::string("graph ") + name + (sender ? " with a sender" : ""));
        };
    }
    // Drops the "create" and "page" entries of opening the window, so that only the double clicks
    // are compared.
    TakeLog();
    for (int page : {1, 0, 9, 5}) {
        statistics->Page = page;
        main->ShowAnalyzeChart1Click();
    }
    // Two of the four pages lead to a double click on a grid made above; the other two log nothing
    // and raise no error.
    EXPECT_EQ(TakeLog(), (Lines{"graph bsDBGridEh", "graph divDBGridEh"}));
    // One call without a window and four with one make five, each asking for 768 / 2 = 384, half
    // the screen height.
    EXPECT_EQ(heights, std::vector<int>(5, 768 / 2));
    SizeGraphWindow = nullptr;
}

TEST_F(MainCommands, TheGameSelectionClosesTheChildrenAndAppliesTheRangeAgainChosenOrNot) {
    main->Numberdistribute1Click();
    TakeLog();
    int shown = 0;
    ShowGameSelection = [&] {
        ++shown;
        EXPECT_FALSE(StatisticsOpen);
        main->SetCaption("changed");
    };
    main->ToolButton14Click();
    // caFree takes effect only when messages run, so the closed child is still counted until the
    // pump below.
    EXPECT_EQ(main->MDIChildCount(), 1) << "closed, freed after the command";
    app.pump();
    EXPECT_EQ(main->MDIChildCount(), 0);
    // With no child left to close, the selection still shows, and this second caller applies the
    // range as well.
    main->LotteryNClick();
    EXPECT_EQ(shown, 2);
    EXPECT_EQ(main->Caption().rfind("Morvenna  Last Drawn:", 0), 0u);
    EXPECT_EQ(TakeLog(), Lines{"close Statistics"});
    ShowGameSelection = nullptr;
}

// ---- the status bar ------------------------------------------------------------------------------------------------

TEST_F(MainCommands, TheStatusBarShowsTheHintAtTheLeftAndTheDateAndTheLockKeysAtTheRight) {
    EXPECT_EQ(main->LMDSimpleLabel1->Caption(), "Morvenna");
    EXPECT_EQ(main->LMDSimpleLabel1->Alignment(), agCenter);
    EXPECT_EQ(main->LMDSimpleLabel1->Align(), vcl::alLeft);
    EXPECT_LE(main->LMDSimpleLabel1->Left(), main->StatusBar->ControlGap()) << "at the bar's left edge";
    // The label shows the application's hint, and it starts with the program's name while there is
    // none.
    vcl::Application->SetHint("Edit Drawings");
    EXPECT_EQ(main->LMDSimpleLabel1->Caption(), "Edit Drawings");
    // The longest hint of the program's windows shows whole in the label's room.
    const std::string longest = "Play Real Lotteries from Anywhere, Click and Buy Jackpot Tickets Today";
    vcl::Application->SetHint(longest);
    // TextWidth measures with the canvas font, so the label's own font has to be assigned first or
    // the width would belong to another font.
    main->LMDSimpleLabel1->Canvas()->Font()->Assign(main->LMDSimpleLabel1->Font());
    EXPECT_LT(main->LMDSimpleLabel1->Canvas()->TextWidth(longest), main->LMDSimpleLabel1->Width());

    // From the right edge inwards: the date, Num, Scroll, Caps; the hint label ends before them.
    TLMDInformationLabel* labels[] = {main->LMDInformationLabel1, main->LMDInformationLabel2,
                                      main->LMDInformationLabel3, main->LMDInformationLabel4};
    // labels[0] is the outermost at the right, so each following label must end where the one
    // before it begins, or earlier.
    for (int i = 1; i < 4; ++i) EXPECT_LE(labels[i]->Left() + labels[i]->Width(), labels[i - 1]->Left()) << i;
    EXPECT_GT(labels[0]->Left() + labels[0]->Width(), main->StatusBar->ClientWidth() - 30);
    EXPECT_LE(main->LMDSimpleLabel1->Left() + main->LMDSimpleLabel1->Width(), labels[3]->Left());

    // The label fills the string passed by reference. Asking it for the text gives its present
    // value rather than a caption stored earlier.
    auto text = [](TLMDInformationLabel* label) {
        std::string t;
        label->ReturnCaption(t);
        return t;
    };
    const std::string date = text(labels[0]);
    // Only the shape is checked, two digits, two digits and four, so the test holds on any day.
    EXPECT_TRUE(std::regex_match(date, std::regex(R"(\d\d/\d\d/\d\d\d\d)"))) << date;

    // The lock keys as the user switches them, each label current within its refresh time.
    wm::testing::InputInjector input(app);
    struct Case {
        wm::BYTE key;
        TLMDInformationLabel* label;
        const char* prefix;
    } cases[] = {{wm::VK_NUMLOCK, labels[1], "Num:"},
                 {wm::VK_SCROLL, labels[2], "Scroll:"},
                 {wm::VK_CAPITAL, labels[3], "Caps:"}};
    for (const Case& c : cases) {
        // The low bit of GetKeyState is the toggle state of a lock key. The test starts from
        // whatever it is and expects the opposite after one tap, so it does not depend on the keys
        // being off at first.
        const bool on = (wm::GetKeyState(c.key) & 1) != 0;
        EXPECT_EQ(text(c.label), std::string(c.prefix) + (on ? " On" : " Off"));
        input.tap(c.key);
        // Moves the clock past the label's refresh time; checked straight after the tap, the old
        // text could still be there.
        app.advance(300);
        EXPECT_EQ(text(c.label), std::string(c.prefix) + (on ? " Off" : " On"));
    }
}

// The hint of what lies under the mouse goes to the status label; the tool buttons show no tooltip of their own.
TEST_F(MainCommands, TheHintOfAToolButtonUnderTheMouseGoesToTheStatusLabelWithoutATooltip) {
    wm::testing::InputInjector input(app);
    // The hints are compared byte for byte, with their spelling and the line end that one of them
    // carries.
    struct Case {
        vcl::TToolButton* button;
        const char* hint;
    } cases[] = {{main->ToolButton14, "Select a Lottey"},
                 {main->ToolButton2, "Analyze Dawings\r\n"},
                 {main->ToolButton11, "Quit"}};
    for (const Case& c : cases) {
        // The point is taken from the button's own position, 50 pixels in and 10 down, which falls
        // inside a button 100 pixels wide.
        input.moveTo(main->ToolBar1->Handle(), {c.button->Left() + 50, c.button->Top() + 10});
        // The hint arrives through message handling, so messages are handled until it shows. The
        // limit of 20 turns a hint that never comes into a failed check instead of an endless
        // loop.
        for (int turn = 0; turn < 20 && main->LMDSimpleLabel1->Caption() != c.hint; ++turn)
            mainApplication->HandleMessage();
        EXPECT_EQ(main->LMDSimpleLabel1->Caption(), c.hint);
        app.advance(1500); // past the pause after which a tooltip would show
        vcl::THintWindow* tip = vcl::Application->HintWindow();
        // There may be no hint window, or one without a handle, and both count as no tooltip.
        // HandleAllocated comes first because in the VCL asking for Handle() would itself create
        // the window.
        EXPECT_FALSE(tip && tip->HandleAllocated() && wm::IsWindowVisible(tip->Handle())) << c.hint;
    }
}

// ---- the menu bar and the tool bar ------------------------------------------------------------------------------

// Every item of the menu bar in menu order, separators left out: "menu > caption [shortcut] (hidden) (off)".
Lines MenuTree(vcl::TMainMenu* menu) {
    Lines tree;
    for (int m = 0; m < menu->Items()->Count(); ++m) {
        vcl::TMenuItem* top = menu->Items()->Items(m);
        // A top-level menu is marked only when hidden; its enabled state is not listed.
        tree.push_back(top->Caption() + (top->Visible() ? "" : " (hidden)"));
        for (int i = 0; i < top->Count(); ++i) {
            vcl::TMenuItem* item = top->Items(i);
            if (item->IsLine()) continue;
            std::string line = "  " + item->Caption();
            // An item without a shortcut gets no brackets, so adding or losing a shortcut changes
            // its line.
            if (item->GetShortCut() != vcl::scNone) line += " [" + vcl::ShortCutToText(item->GetShortCut()) + "]";
            if (!item->Visible()) line += " (hidden)";
            if (!item->Enabled()) line += " (off)";
            tree.push_back(line);
        }
    }
    return tree;
}

TEST_F(MainCommands, TheMenuBarHasTheProgramsMenusItemsShortcutsAndHiddenItems) {
    ASSERT_EQ(main->Menu(), main->MainMenu1);
    // Captions are compared literally, odd spellings and trailing blanks included. The order
    // matters beyond looks: Ctrl+G and Ctrl+Alt+E each stand on two items, and the earlier one
    // answers. The Edit items show no "(off)" although no child window is open; the shortcut test
    // sees them go off once a key has been pressed.
    EXPECT_EQ(MenuTree(main->MainMenu1), (Lines{"System",
                                                "  Select Lottery(&L)  [Ctrl+L]",
                                                "  Edit Drawings(&D) [Ctrl+Alt+E]",
                                                "  Exit(&E) [Ctrl+Q]",
                                                "Edit",
                                                "  Copy(C) [Ctrl+C]",
                                                "  Copy Selected(&S) [Ctrl+Alt+C]",
                                                "  Save Grid To Html(&H)",
                                                "  Save Selected Grid To Html(&H)",
                                                "  Save Grid To Txt(&T)",
                                                "  Save Selected Grid To Txt(&T)",
                                                "  Save Grid To Excel(&E)",
                                                "  Save Selected Grid To Excel(&E)",
                                                "Statistics",
                                                "  Drawings Trend",
                                                "  Base Analysis...",
                                                "  AC Analysis...",
                                                "  Number Sum Analysis",
                                                "  Single-Digit Analysis",
                                                "  Number Groups",
                                                "  Past Drawings Analysis",
                                                "  Hot-Cold Analysis...",
                                                "  Prime Analysis...",
                                                "  Division Remainder",
                                                "  Multipe Analysis...",
                                                "  Show Graph... [Ctrl+G]",
                                                "Tickets (hidden)",
                                                "  Buy Tickets",
                                                "  Tickets Generater [F5]",
                                                "  Wheels... [F6]",
                                                "  Hot-Cold-Prior [F7]",
                                                "  Filters Panel [F8]",
                                                "  Check Winning... [F9]",
                                                "  Add Bonus Numbers...",
                                                "  Smart... [Ctrl+G] (off)",
                                                "  Generate... [Ctrl+B] (off)",
                                                "  Add To Filters [Ctrl+F] (off)",
                                                "  Save As... [Ctrl+S] (off)",
                                                "  Prints... [Ctrl+P] (off)",
                                                "  Filtering Now... [Ctrl+Alt+B] (off)",
                                                "  Cancel Filtersing [Ctrl+Alt+E] (off)",
                                                "Drawings",
                                                "  Drawings Edit",
                                                "  Update Now...",
                                                "Windows",
                                                "  Next Windows [Ctrl+N]",
                                                "  Close Windows",
                                                "  Close All Windows",
                                                "Help",
                                                "  Help [F1] (hidden)",
                                                "  Online Help (hidden)",
                                                "  Software Update (hidden)",
                                                "  Drawings online update",
                                                "  Morvenna Website",
                                                "  Fernhollow ",
                                                "  About Ashcombe"}));
    EXPECT_EQ(main->MainMenu1->Images(), main->common_glyfx16);
    EXPECT_EQ(main->common_glyfx16->Count(), 14);
    EXPECT_EQ(main->common_glyfx16->Width(), 16);
    EXPECT_EQ(main->common_glyfx16->Height(), 16);
}

TEST_F(MainCommands, ShortcutsReachHiddenItemsAfterTheirMenusOpeningHandlers) {
    // Takes the place of the real desktop, so that opening the help file is recorded instead of
    // starting a viewer.
    testing_support::FakeDesktop desktop;
    std::vector<int> graphs;
    SizeGraphWindow = [&](int height) { graphs.push_back(height); };
    GridCopy = [&](vcl::TWinControl* grid) { Log().push_back("copy " + grid->Name()); };
    // Key strokes go to the window with the focus, so the main window must have it before the
    // first chord.
    main->SetFocus();
    app.pump();
    // The cases build on each other and must stay in this order: F5 creates the ticket window, F9
    // and F8 only change its page, Ctrl+Alt+B needs page 3, and Ctrl+Alt+E closes the window that
    // the earlier keys used.
    struct Case {
        const char* what;
        std::initializer_list<wm::BYTE> keys;
        Lines log;
    } cases[] = {
        // The Tickets menu is hidden; F5 and F9 open the ticket window on their pages.
        {"F5", {wm::VK_F5}, {"create Tickets", "page Tickets 0"}},
        {"F9", {wm::VK_F9}, {"page Tickets 4"}},
        // Page 4: the Tickets commands are off; Ctrl+B does nothing.
        {"Ctrl+B on page 4", {wm::VK_CONTROL, 'B'}, {}},
        {"F8", {wm::VK_F8}, {"page Tickets 3"}},
        // Page 3: "Filtering Now..." on, "Cancel Filtersing" follows the disabled Cancel button.
        {"Ctrl+Alt+B on page 3", {wm::VK_CONTROL, wm::VK_MENU, 'B'}, {"click LMDTextButton17"}},
        // Ctrl+Alt+E is "Edit Drawings(&D)" (before "Cancel Filtersing"): the editor replaces every child.
        {"Ctrl+Alt+E", {wm::VK_CONTROL, wm::VK_MENU, 'E'}, {"close Tickets", "create Drawings"}},
        // The Edit menu's items are on while a child is open: the editor has no grid to copy.
        {"Ctrl+Alt+C", {wm::VK_CONTROL, wm::VK_MENU, 'C'}, {}},
    };
    for (const Case& c : cases) {
        Chord(c.keys);
        EXPECT_EQ(TakeLog(), c.log) << c.what;
    }
    // Ctrl+G is "Show Graph..." (before "Smart..."), F1 the hidden "Help" (the help file put in place: it is not
    // shipped).
    testing_support::WriteFile(install / "help.chm", "help");
    Chord({wm::VK_CONTROL, 'G'});
    Chord({wm::VK_F1});
    // A single height shows that Ctrl+G ran Show Graph once, with only the editor open.
    EXPECT_EQ(graphs, std::vector<int>{768 / 2});
    EXPECT_EQ(desktop.Opened, std::vector<std::string>{install / "help.chm"});

    // With no child window the Edit items are off: Ctrl+Alt+C copies nothing even with a grid hooked.
    main->CloseAllWindows1Click();
    TakeLog();
    Chord({wm::VK_CONTROL, wm::VK_MENU, 'C'});
    // Checked after the chord, since the state is brought up to date when the shortcut is handled.
    EXPECT_FALSE(main->CopySelected1->Enabled());
    EXPECT_EQ(TakeLog(), Lines{});
}

TEST_F(MainCommands, CopyTypesCtrlCForTheFocusedControlOnceWithoutRunningItselfAgain) {
    main->ToolButton8Click(); // the drawings editor, with an edit field
    TakeLog();
    auto* edit = editor->Add<vcl::TEdit>("Edit1");
    edit->SetText("01 02 03");
    editor->Show();
    app.pump();
    edit->SetFocus();
    edit->SelectAll();
    // A known text in the clipboard proves that the later value was put there by the copy.
    vcl::Clipboard()->SetAsText("before");
    int copies = 0;
    // The handler is wrapped to count its runs and then called as usual. It types Ctrl+C itself,
    // which is also its own shortcut, so without protection it would start itself again and the
    // count would pass 1.
    main->Copy1->OnClick = [&](vcl::TObject* sender) {
        ++copies;
        main->Copy1Click(sender);
    };
    // Ctrl+C is the Copy item's own shortcut: the item runs, its keys go on to the edit field.
    for (wm::BYTE k : {wm::VK_CONTROL, wm::BYTE('C')}) wm::KeyInput(k, true);
    for (wm::BYTE k : {wm::BYTE('C'), wm::VK_CONTROL}) wm::KeyInput(k, false);
    // The keys typed by the command are handled in later rounds. Several rounds give them time to
    // reach the edit field, and would also let a wrong second run show in the count.
    for (int i = 0; i < 5; ++i) vcl::Application->ProcessMessages();
    EXPECT_EQ(copies, 1);
    EXPECT_EQ(vcl::Clipboard()->AsText(), "01 02 03");
}

TEST_F(MainCommands, TheFlatToolBarShowsFiveButtonsAHundredPixelsWideWithTheirCaptionsRightOfTheGlyphs) {
    vcl::TToolBar* bar = main->ToolBar1;
    EXPECT_TRUE(bar->Flat());
    EXPECT_TRUE(bar->List());
    EXPECT_TRUE(bar->ShowCaptions());
    EXPECT_EQ(bar->Images(), main->common_glyfx16);
    Lines shown, hidden;
    for (int i = 0; i < bar->ButtonCount(); ++i) {
        vcl::TToolButton* b = bar->Buttons(i);
        // Separators are buttons of the bar too and are skipped, as they have neither a caption
        // nor a width to compare.
        if (b->Style() == vcl::tbsSeparator) continue;
        (b->Visible() ? shown : hidden).push_back(b->Caption());
        EXPECT_FALSE(b->ShowHint()) << b->Caption() << ": its hint goes to the status bar only";
        // Only visible buttons must be 100 pixels wide; the hidden ones are checked just for their
        // caption and their missing tooltip.
        if (b->Visible()) {
            EXPECT_EQ(b->Width(), 100) << b->Caption();
        }
    }
    EXPECT_EQ(shown, (Lines{"Lottery", "Drawings", "Statistics", "Close", "Exit"}));
    EXPECT_EQ(hidden, (Lines{"Buy Tickets ", "Tickets"}));
    // Left to right.
    EXPECT_LT(main->ToolButton14->Left(), main->ToolButton8->Left());
    // The list above follows the button index, while these checks follow the position on the
    // screen, so both orders must agree.
    EXPECT_LT(main->ToolButton8->Left(), main->ToolButton2->Left());
    EXPECT_LT(main->ToolButton2->Left(), main->ToolButton7->Left());
    EXPECT_LT(main->ToolButton7->Left(), main->ToolButton11->Left());
}

} // namespace
