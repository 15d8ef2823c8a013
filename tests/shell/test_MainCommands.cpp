// The main window's commands on child windows made by the tests: the opening rule of the statistics and ticket
// windows, the Tickets menu's states and the buttons its commands click, the grid the grid commands take, Show Graph,
// the Close and Next commands and the game selection.
#include "tests/shell/ShellFixture.h"

#include "controls/LMDInformationLabel.h"
#include "controls/LMDSimpleLabel.h"
#include "controls/LMDStatusBar.h"
#include "platform/wm/Wm.h"
#include "platform/wm/testing/InputInjector.h"

#include <regex>

namespace {

using vcl::TForm;

std::vector<std::string>& Log() {
    static std::vector<std::string> log;
    return log;
}

// A grid of the class the grid commands look for, and one of a class derived from it, which they pass over.
class TDBGridEh : public vcl::TCustomControl {
    VCL_CLASS(TDBGridEh, vcl::TCustomControl)
public:
    explicit TDBGridEh(vcl::TComponent* AOwner) : vcl::TCustomControl(AOwner) { SetBounds(0, 0, 100, 60); }
};
class TDerivedGrid : public TDBGridEh {
    VCL_CLASS(TDerivedGrid, TDBGridEh)
public:
    using TDBGridEh::TDBGridEh;
};

// A child window with a page (SelectPage and PageIndex of its TChildWindow) and components made on request.
class TChild : public TForm {
    VCL_CLASS(TChild, TForm)
public:
    explicit TChild(vcl::TComponent* AOwner) : TForm(AOwner) {
        SetFormStyle(vcl::fsMDIChild);
        OnClose = [this](vcl::TObject*, vcl::TCloseAction& action) {
            Log().push_back("close " + Name());
            if (Flag) *Flag = false;
            action = vcl::caFree;
        };
    }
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
    bool* Flag = nullptr;
    int Page = -1;
};

class MainCommands : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        Log().clear();
        // MDI children live in the application's main form.
        application = std::make_unique<vcl::TApplication>(nullptr);
        TfrmMain* made = nullptr;
        application->CreateForm(made);
        main.reset(made);
        frmMain = made;
        select = std::make_unique<TFrmSelect>();
        FrmSelect = select.get();
        data.reset(vcl::New<TDaModule>(nullptr));
        DaModule = data.get();
        main->Show(); // the first show: the game loaded, the range applied
        app.pump();
        Hook(StatisticsWindow, "Statistics", &StatisticsOpen, &statistics);
        Hook(TicketWindow, "Tickets", &TicketsOpen, &tickets);
        Hook(DrawingsEditor, "Drawings", &DrawEditOpen, &editor);
    }
    void TearDown() override {
        ShellTest::TearDown(); // the main window first, while the application lives
        application.reset();
    }
    void Hook(TChildWindow& child, const std::string& name, bool* flag, TChild** made) {
        child.Create = [this, name, flag, made](vcl::TComponent* owner) {
            Log().push_back("create " + name);
            auto* form = vcl::New<TChild>(owner);
            form->SetName(name);
            form->Flag = flag;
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
        child.SelectPage = [name](TForm* window, int page) {
            Log().push_back("page " + name + " " + std::to_string(page));
            static_cast<TChild*>(window)->Page = page;
        };
        child.PageIndex = [](TForm* window) { return static_cast<TChild*>(window)->Page; };
    }
    std::vector<std::string> TakeLog() {
        app.pump();
        return std::exchange(Log(), {});
    }

    std::unique_ptr<vcl::TApplication> application;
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
    EXPECT_EQ(TakeLog(), (Lines{"close Drawings", "create Statistics", "page Statistics 2"}));
    EXPECT_FALSE(DrawEditOpen);
    EXPECT_TRUE(StatisticsOpen);
    EXPECT_EQ(StatisticsWindow.Window, statistics);
    EXPECT_TRUE(main->fwStatusBar->Visible());
    EXPECT_EQ(main->ActiveMDIChild(), statistics);

    // Open already: the same window on another page, in front.
    main->FullWheel1Click(); // F5
    main->MultipeAnalyze1Click();
    EXPECT_EQ(TakeLog(), (Lines{"create Tickets", "page Tickets 0", "page Statistics 10"}));
    EXPECT_EQ(main->MDIChildCount(), 2);
    EXPECT_EQ(main->ActiveMDIChild(), statistics);
    main->ToolButton2Click(); // "Statistics": the page it keeps
    main->ToolButton1Click(); // "Tickets"
    EXPECT_EQ(TakeLog(), Lines{});
    EXPECT_EQ(main->ActiveMDIChild(), tickets);

    // "Close" closes the active child; "Next Windows" goes to the other; "Close All Windows" closes the rest.
    main->ToolButton7Click();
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
    MakeGame("Empty649", std::vector<rtl::TDateTime>{});
    main->LoadLottery();
    ASSERT_EQ(main->qhfrComboBox->Text(), "");
    main->ToolButton2Click();
    EXPECT_EQ(TakeLog(), Lines{});
    main->Numberdistribute1Click();
    EXPECT_EQ(TakeLog(), (Lines{"create Statistics", "page Statistics 0"}));
}

TEST_F(MainCommands, AWindowNotThereYetOpensNothing) {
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
        EXPECT_EQ(s.AddBonusNumbers, c.states.AddBonusNumbers);
        EXPECT_EQ(s.Commands, c.states.Commands);
        EXPECT_EQ(s.BeginFilters, c.states.BeginFilters);
        EXPECT_EQ(s.CancelFilters, c.states.CancelFilters);
    }
}

TEST_F(MainCommands, TicketsCommandsClickTheButtonOfThePageShowingEnabledOrNot) {
    CancelEnabled = false;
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
    EXPECT_EQ(TakeLog(), (Lines{"page Tickets 4", "page Tickets 3", "page Tickets 1"}));
}

TEST_F(MainCommands, GridCommandsTakeTheFocusedGridElseTheLastGridOfTheLastWindow) {
    std::vector<std::string> exported;
    GridExport = [&](vcl::TWinControl* grid, bool whole, int kind) {
        exported.push_back(grid->Name() + (whole ? " all " : " selected ") + std::to_string(kind));
    };
    GridCopy = [&](vcl::TWinControl* grid) { exported.push_back(grid->Name() + " copied"); };
    main->SaveTicketsToHTML1Click(); // no window, no grid: nothing
    main->Numberdistribute1Click();
    auto* trend = statistics->Add<TDBGridEh>("trendGrid");
    auto* base = statistics->Add<TDBGridEh>("baseGrid");
    statistics->Add<TDerivedGrid>("notAGrid");
    main->FullWheel1Click();
    auto* ticketGrid = tickets->Add<TDBGridEh>("ticketGrid");
    tickets->Add<TDerivedGrid>("alsoNotAGrid");
    app.pump();

    main->SaveTicketsToHTML1Click();
    main->SaveSelectedGridToTxtT1Click();
    statistics->Show();
    app.pump();
    trend->SetFocus();
    app.pump();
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
    GridExport = nullptr;
    GridCopy = nullptr;
}

TEST_F(MainCommands, ShowGraphSizesTheGraphWindowAndDoubleClicksTheGridOfThePageShowing) {
    std::vector<int> heights;
    SizeGraphWindow = [&](int height) { heights.push_back(height); };
    main->ShowAnalyzeChart1Click(); // no statistics window: the size only
    main->BaseAnalyze1Click();
    for (const char* name : {"bsDBGridEh", "divDBGridEh"}) {
        auto* grid = statistics->Add<TDBGridEh>(name);
        grid->OnDblClick = [name](vcl::TObject* sender) {
            Log().push_back(std::string("graph ") + name + (sender ? " with a sender" : ""));
        };
    }
    TakeLog();
    for (int page : {1, 0, 9, 5}) {
        statistics->Page = page;
        main->ShowAnalyzeChart1Click();
    }
    EXPECT_EQ(TakeLog(), (Lines{"graph bsDBGridEh", "graph divDBGridEh"}));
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
    EXPECT_EQ(main->MDIChildCount(), 1) << "closed, freed after the command";
    app.pump();
    EXPECT_EQ(main->MDIChildCount(), 0);
    main->LotteryNClick();
    EXPECT_EQ(shown, 2);
    EXPECT_EQ(main->Caption().rfind("Morvenna  Last Drawn:", 0), 0u);
    EXPECT_EQ(TakeLog(), Lines{"close Statistics"});
    ShowGameSelection = nullptr;
}

// ---- the status bar ------------------------------------------------------------------------------------------------

TEST_F(MainCommands, TheStatusBarShowsTheHintInTheMiddleAndTheDateAndTheLockKeysAtTheRight) {
    EXPECT_EQ(main->LMDSimpleLabel1->Caption(), "Morvenna");
    EXPECT_EQ(main->LMDSimpleLabel1->Alignment(), agCenter);
    vcl::Application->SetHint("Edit Drawings");
    EXPECT_EQ(main->LMDSimpleLabel1->Caption(), "Edit Drawings");

    // From the right edge inwards: the date, Num, Scroll, Caps; the hint label takes the rest.
    TLMDInformationLabel* labels[] = {main->LMDInformationLabel1, main->LMDInformationLabel2,
                                      main->LMDInformationLabel3, main->LMDInformationLabel4};
    for (int i = 1; i < 4; ++i) EXPECT_LE(labels[i]->Left() + labels[i]->Width(), labels[i - 1]->Left()) << i;
    EXPECT_GT(labels[0]->Left() + labels[0]->Width(), main->StatusBar->ClientWidth() - 30);
    EXPECT_LE(main->LMDSimpleLabel1->Left() + main->LMDSimpleLabel1->Width(), labels[3]->Left());

    auto text = [](TLMDInformationLabel* label) {
        std::string t;
        label->ReturnCaption(t);
        return t;
    };
    const std::string date = text(labels[0]);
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
        const bool on = (wm::GetKeyState(c.key) & 1) != 0;
        EXPECT_EQ(text(c.label), std::string(c.prefix) + (on ? " On" : " Off"));
        input.tap(c.key);
        app.advance(300);
        EXPECT_EQ(text(c.label), std::string(c.prefix) + (on ? " Off" : " On"));
    }
}

} // namespace
