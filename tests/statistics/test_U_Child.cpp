// The statistics window: its logic on its own, and the real window on the demonstration game, opened through the
// main window's commands on the headless window layer (tables built, options, next-draw marks, graphs, the page kept
// in "mainset.ini", closing, the cell colours as painted).
#include "statistics/U_Child.h"

#include "controls/LMDCheckBox.h"
#include "controls/LMDListComboBox.h"
#include "controls/LMDPageControl.h"
#include "grid/DBGridEh.h"
#include "platform/gdi/testing/Png.h"
#include "platform/rtl/Files.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/wm/Input.h"
#include "platform/wm/Queue.h"
#include "platform/wm/ScrollBar.h"
#include "platform/wm/Snapshot.h"
#include "platform/wm/Window.h"
#include "shell/U_DaModal.h"
#include "shell/GridCommands.h"
#include "shell/Morvenna.h"
#include "platform/vcl/Clipbrd.h"
#include "tests/platform/rtl/FileSizeLimit.h"
#include "tests/shell/ShellFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <set>

using testing_support::ReadFile;
using testing_support::WriteFile;

namespace {

std::array<bool, MaxStatPositions> Boxes(std::initializer_list<int> on) {
    std::array<bool, MaxStatPositions> boxes{};
    for (int k : on) boxes[static_cast<size_t>(k - 1)] = true;
    return boxes;
}

// Fifty lines "0" with line 1 set.
std::string MainSet(const std::string& line1) {
    std::string text = "0\r\n" + line1 + "\r\n";
    for (int i = 2; i < 50; ++i) text += "0\r\n";
    return text;
}

} // namespace

TEST(StatisticsWindow, PositionBoxesOfferDrawnAndBonusPositionsTickingTheDrawn) {
    struct Case {
        int pick, bonus;
        TStatPositionBoxes boxes;
        std::vector<int> positions;
    } cases[] = {
        {6, 1, {Boxes({1, 2, 3, 4, 5, 6, 7}), Boxes({1, 2, 3, 4, 5, 6})}, {1, 2, 3, 4, 5, 6}},
        {10, 0, {Boxes({1, 2, 3, 4, 5, 6, 7, 8}), Boxes({1, 2, 3, 4, 5, 6, 7, 8})}, {1, 2, 3, 4, 5, 6, 7, 8}},
        {3, 2, {Boxes({1, 2, 3, 4, 5}), Boxes({1, 2, 3})}, {1, 2, 3}},
        {7, 2, {Boxes({1, 2, 3, 4, 5, 6, 7, 8}), Boxes({1, 2, 3, 4, 5, 6, 7})}, {1, 2, 3, 4, 5, 6, 7}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.pick) + "+" + std::to_string(c.bonus));
        const TStatPositionBoxes boxes = StatPositionBoxesAtShow(c.pick, c.bonus);
        EXPECT_EQ(boxes, c.boxes);
        EXPECT_EQ(TickedStatPositions(boxes.Ticked), c.positions);
    }
    EXPECT_TRUE(TickedStatPositions(Boxes({})).empty());
    EXPECT_EQ(TickedStatPositions(Boxes({8, 2})), (std::vector<int>{2, 8}));
    for (int page = 0; page < StatisticsPageCount; ++page)
        EXPECT_EQ(PageUsesPositions(page), page != TrendPage && page != HotColdPage) << page;
}

TEST(StatisticsWindow, TrendFiltersSplitTheNumbersAfterHalfTheHighest) {
    auto shown = [](TTrendFilter filter, int maxNumber) {
        std::vector<int> numbers;
        for (int n = 1; n <= maxNumber; ++n)
            if (TrendNumberShown(filter, n, maxNumber)) numbers.push_back(n);
        return numbers;
    };
    auto range = [](int first, int last) {
        std::vector<int> numbers;
        for (int n = first; n <= last; ++n) numbers.push_back(n);
        return numbers;
    };
    EXPECT_EQ(shown(TTrendFilter::High, 49), range(25, 49));
    EXPECT_EQ(shown(TTrendFilter::Low, 49), range(1, 24));
    EXPECT_EQ(shown(TTrendFilter::High, 50), range(26, 50));
    EXPECT_EQ(shown(TTrendFilter::Low, 50), range(1, 25));
    EXPECT_EQ(shown(TTrendFilter::All, 15), range(1, 15));
    EXPECT_EQ(shown(TTrendFilter::Odd, 7), (std::vector<int>{1, 3, 5, 7}));
    EXPECT_EQ(shown(TTrendFilter::Even, 7), (std::vector<int>{2, 4, 6}));
    EXPECT_EQ(TrendGridHint(TTrendFilter::High), "Big number distribute");
    EXPECT_EQ(TrendGridHint(TTrendFilter::Even), "Even number distribute");
    EXPECT_EQ(StatisticsPageToOpen(4), 4);
    EXPECT_EQ(StatisticsPageToOpen(12), -1) << "a number that names no page selects none";
    EXPECT_EQ(StatisticsPageToOpen(-1), -1);
    EXPECT_EQ(StatisticsPageToOpen(std::nullopt), std::nullopt);
    EXPECT_EQ(StatOptionNumber("7"), 7);
    EXPECT_EQ(StatOptionNumber("seven"), 3);
    EXPECT_EQ(StatOptionNumber(""), 3);
}

TEST(StatisticsWindow, ValueColoursGoByTheCellsValueFromZeroToSix) {
    const struct {
        const char* text;
        TStatColor color;
    } cases[] = {{"0", 0x000080},       {"1", 0x008000},       {"2", 0x800000}, {"3", 0x808000},
                 {"4", 0xFF00FF},       {"5", 0x800080},       {"6", 0x008080}, {"7", StatKeepColor},
                 {"-1", StatKeepColor}, {"12", StatKeepColor}, {"x", 0x000080}, {"", 0x000080}};
    for (const auto& c : cases) EXPECT_EQ(StatValueColor(c.text), c.color) << '"' << c.text << '"';
}

// The window on the demonstration game (6/49 with one bonus number, its last 50 draws the range), made by the main
// window's commands as in the program.
class StatisticsWindowOnTheGame : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        StartProgramShown();
        RegisterStatisticsWindow();
        main->CloseGraphWindow = [this] { ++graphCloses; };
        ShowGraphWindow = [this](const TGraphTotal& graph) { graphs.push_back(graph); };
    }
    void TearDown() override {
        if (StatisticsOpen) main->CloseAllChildren();
        app.pump();
        ShowGraphWindow = nullptr;
        StatPositions.clear();
        ShellTest::TearDown();
    }
    std::string MainSetFile() const { return LotteryDir + "mainset.ini"; }
    TfrmSta* Window() const { return frmSta; }
    // The table the statistics query shows: "select * from <table>".
    std::string ShownTable() const {
        std::string sql = rtl::Trim(data->staQuery->SQL().Text());
        return sql.substr(sql.rfind(' ') + 1);
    }
    // A click (two: a double click) on a cell of a grid, raw column and row counted with the indicator and titles.
    void ClickCell(TDBGridEh* grid, int col, int row, bool twice = false) {
        const gdi::TRect r = grid->CellRect(col, row);
        const wm::LPARAM at = wm::MAKELPARAM((r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
        wm::SendMessage(grid->Handle(), wm::WM_LBUTTONDOWN, wm::MK_LBUTTON, at);
        wm::SendMessage(grid->Handle(), wm::WM_LBUTTONUP, 0, at);
        if (twice) {
            wm::SendMessage(grid->Handle(), wm::WM_LBUTTONDBLCLK, wm::MK_LBUTTON, at);
            wm::SendMessage(grid->Handle(), wm::WM_LBUTTONUP, 0, at);
        }
        app.pump();
    }
    // The colours painted inside a cell of a grid (its text and its background), as RGB.
    std::set<gdi::COLORREF> CellColors(TDBGridEh* grid, int col, int row) {
        grid->Invalidate();
        app.pump();
        const gdi::Bitmap& surface = *app.surface(main->Handle());
        wm::TRect window{};
        wm::GetWindowRect(main->Handle(), &window);
        const gdi::TRect r = grid->CellRect(col, row);
        const gdi::TPoint origin = grid->ClientToScreen({r.Left, r.Top});
        std::set<gdi::COLORREF> colors;
        for (int y = 1; y < r.Height() - 1; ++y)
            for (int x = 1; x < r.Width() - 1; ++x)
                colors.insert(surface.GetPixel(origin.X - window.Left + x, origin.Y - window.Top + y));
        return colors;
    }

    std::vector<TGraphTotal> graphs;
    int graphCloses = 0;
};

TEST_F(StatisticsWindowOnTheGame, EachOpenerShowsItsPageWithItsTableBuiltFromTheRange) {
    const struct {
        void (TfrmMain::*opener)(vcl::TObject*);
        int page;
        const char* table;
        int rows;
    } cases[] = {
        {&TfrmMain::Numberdistribute1Click, 0, "Numberdistribute", 51}, // the draws and the next-draw row
        {&TfrmMain::BaseAnalyze1Click, 1, "Baseanalyze", 50},
        {&TfrmMain::ACAnalyze1Click, 2, "ACanalyze", 50},
        {&TfrmMain::NumberSumAnalyze1Click, 3, "Andnumberanalyze", 50},
        {&TfrmMain::UnitsOrderAnalyze1Click, 4, "Unitsorder", 50},
        {&TfrmMain::TheZoneAnalyze1Click, 5, "zone", 50},
        {&TfrmMain::PastDrawsAnalyze1Click, 6, "pastdraw", 50},
        {&TfrmMain::HotColdAnalyze1Click, 7, "hotcold", 49}, // one row per ball number
        {&TfrmMain::PrimeAnalyze1Click, 8, "prime", 50},
        {&TfrmMain::DivisorAnalyze1Click, 9, "divisor", 50},
        {&TfrmMain::MultipeAnalyze1Click, 10, "multiple", 50},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.table);
        (main.get()->*c.opener)(nullptr);
        app.pump();
        ASSERT_TRUE(StatisticsOpen);
        ASSERT_NE(Window(), nullptr);
        EXPECT_EQ(Window()->ActivePage(), c.page);
        EXPECT_EQ(ShownTable(), c.table);
        EXPECT_EQ(data->staQuery->RecordCount(), c.rows);
        TDBGridEh* grid = Window()->PageGrid(c.page);
        EXPECT_EQ(grid->DataSource(), data->staDataSource);
        EXPECT_EQ(grid->Columns()->Count(), data->staQuery->FieldCount());
        // The per-draw pages carry the one row of position boxes in their bar; the hot-cold page leaves it.
        if (c.page != TrendPage && c.page != HotColdPage) {
            EXPECT_TRUE(Window()->posPanel->Parent()->Parent() == grid->Parent());
        }
    }
    EXPECT_EQ(main->MDIChildCount(), 1) << "one window serves every opener";
    EXPECT_TRUE(main->fwStatusBar->Visible());
    EXPECT_TRUE(Window()->mMemo->Lines()->Count() > 0) << "the multiple page fills its memo";
    // The window as built: captions, the grids' settings, the popup menu on every grid but the past-draws one.
    EXPECT_EQ(Window()->Caption(), "Statistics");
    EXPECT_EQ(Window()->FormStyle(), vcl::fsMDIChild);
    EXPECT_EQ(Window()->WindowState(), vcl::wsMaximized);
    EXPECT_EQ(Window()->PageControl->PageCount(), StatisticsPageCount);
    EXPECT_EQ(Window()->PageControl->Pages(4)->Caption(), "Single-Digit Analysis");
    EXPECT_EQ(Window()->PageControl->Pages(1)->Caption(), "Base ");
    for (int page = 0; page < StatisticsPageCount; ++page) {
        TDBGridEh* grid = Window()->PageGrid(page);
        EXPECT_TRUE(grid->ReadOnly()) << page;
        EXPECT_EQ(grid->FrozenCols(), 1) << page;
        EXPECT_EQ(grid->Color(), 14286847) << page;
        EXPECT_TRUE(grid->Options().Contains(dgMultiSelect)) << page;
        EXPECT_EQ(grid->PopupMenu() == Window()->editPopupMenu, page != PastDrawsPage) << page;
        // The trend grid's hint is the one its filter set.
        EXPECT_EQ(grid->Hint(), page == TrendPage ? "All number distribute" : "Double Click Show Graph") << page;
    }
    EXPECT_EQ(Window()->editPopupMenu->Images(), main->common_glyfx16);
}

// The window describes bold titles for its grids, which take its font: the titles stay bold on that font.
TEST_F(StatisticsWindowOnTheGame, TheGridsShowTheirTitlesBoldInTheWindowsFont) {
    main->Numberdistribute1Click();
    app.pump();
    TfrmSta* w = Window();
    ASSERT_NE(w, nullptr);
    for (TDBGridEh* grid : {w->ndDBGridEh, w->bsDBGridEh, w->ACDBGridEh, w->anDBGridEh, w->uoDBGridEh, w->zoDBGridEh,
                            w->pdDBGridEh, w->chDBGridEh, w->pDBGridEh, w->divDBGridEh, w->mDBGridEh}) {
        SCOPED_TRACE(grid->Name());
        EXPECT_EQ(grid->TitleFont()->Style(), vcl::TFontStyles{vcl::fsBold});
        EXPECT_EQ(grid->TitleFont()->Name(), w->Font()->Name());
        EXPECT_EQ(grid->TitleFont()->Height(), w->Font()->Height());
    }
    EXPECT_TRUE(w->ndDBGridEh->ParentFont());
    EXPECT_EQ(w->ndDBGridEh->Font()->Name(), w->Font()->Name());
}

TEST_F(StatisticsWindowOnTheGame, OpensOnTheKeptPageUnlessAMenuItemChoosesOneAndKeepsItsPageWhenClosed) {
    WriteFile(MainSetFile(), MainSet("4"));
    main->ToolButton2Click(); // "Statistics"
    app.pump();
    ASSERT_TRUE(StatisticsOpen);
    EXPECT_EQ(Window()->ActivePage(), UnitsPage);
    EXPECT_EQ(ShownTable(), "Unitsorder");
    EXPECT_EQ(StatPositions, (std::vector<int>{1, 2, 3, 4, 5, 6}));
    // Boxes 1 to 7 offered (six drawn numbers and one bonus number), 1 to 6 ticked; box 8 not offered.
    TLMDCheckBox* boxes[] = {Window()->baCheckBox1, Window()->baCheckBox2, Window()->baCheckBox3,
                             Window()->baCheckBox4, Window()->baCheckBox5, Window()->baCheckBox6,
                             Window()->baCheckBox7, Window()->baCheckBox8};
    for (int k = 1; k <= 8; ++k) {
        EXPECT_EQ(boxes[k - 1]->Enabled(), k <= 7) << k;
        EXPECT_EQ(boxes[k - 1]->Checked(), k <= 6) << k;
    }
    main->CloseAllWindows1Click();
    app.pump();
    EXPECT_FALSE(StatisticsOpen);
    EXPECT_EQ(frmSta, nullptr) << "freed";
    EXPECT_EQ(main->MDIChildCount(), 0);
    EXPECT_FALSE(main->fwStatusBar->Visible());
    EXPECT_EQ(ReadFile(MainSetFile()), MainSet("4"));

    // A menu item's page wins over the kept one; closing keeps it, the other lines as they were.
    main->PrimeAnalyze1Click();
    app.pump();
    EXPECT_EQ(Window()->ActivePage(), PrimePage);
    EXPECT_EQ(ShownTable(), "prime");
    main->DivisorAnalyze1Click(); // the window exists: only the page changes
    app.pump();
    main->ToolButton7Click(); // "Close": the active child
    app.pump();
    EXPECT_FALSE(StatisticsOpen);
    EXPECT_EQ(ReadFile(MainSetFile()), MainSet("9"));

    // A kept number that names no page selects none, and closing keeps -1, until a tab or a menu item chooses a
    // page; a text that is no number, or no file, leaves the first page.
    const struct {
        const char* line1;
        int page;
        const char* kept;
    } kept[] = {{"12", -1, "-1"}, {"-1", -1, "-1"}, {"x", TrendPage, "0"}};
    for (const auto& c : kept) {
        WriteFile(MainSetFile(), MainSet(c.line1));
        main->ToolButton2Click();
        app.pump();
        EXPECT_EQ(Window()->ActivePage(), c.page) << c.line1;
        main->CloseAllWindows1Click();
        app.pump();
        EXPECT_EQ(ReadFile(MainSetFile()), MainSet(c.kept)) << c.line1;
    }
    // With no page selected the range bar rebuilds nothing, and a menu item still opens its page.
    WriteFile(MainSetFile(), MainSet("12"));
    main->ToolButton2Click();
    app.pump();
    ASSERT_EQ(Window()->ActivePage(), -1);
    main->qhfrComboBoxChange();
    main->ACAnalyze1Click();
    app.pump();
    EXPECT_EQ(Window()->ActivePage(), ACPage);
    EXPECT_EQ(ShownTable(), "ACanalyze");
    main->CloseAllWindows1Click();
    app.pump();
    EXPECT_EQ(ReadFile(MainSetFile()), MainSet("2"));
    rtl::DeleteFile(MainSetFile());
    main->ToolButton2Click();
    app.pump();
    EXPECT_EQ(Window()->ActivePage(), TrendPage);
    main->CloseAllWindows1Click();
    app.pump();
    EXPECT_FALSE(rtl::FileExists(MainSetFile())) << "a missing file is not made";
}

TEST_F(StatisticsWindowOnTheGame, AClosingThatCannotKeepThePageSaysSoAndStillFreesTheWindow) {
    WriteFile(MainSetFile(), MainSet("0"));
    main->PrimeAnalyze1Click();
    app.pump();
    messages.Shown.clear();
    {
        testing_support::FileSizeLimit full(16);
        main->CloseAllWindows1Click();
        app.pump();
    }
    EXPECT_FALSE(StatisticsOpen);
    EXPECT_EQ(frmSta, nullptr);
    EXPECT_EQ(main->MDIChildCount(), 0);
    ASSERT_EQ(messages.Shown.size(), 1u);
    EXPECT_EQ(messages.Shown[0].Title, "Error!");
    EXPECT_NE(messages.Shown[0].Text.find(MainSetFile()), std::string::npos) << messages.Shown[0].Text;
    EXPECT_EQ(ReadFile(MainSetFile()), MainSet("0"));
    // The window opens again as a new one.
    main->BaseAnalyze1Click();
    app.pump();
    EXPECT_TRUE(StatisticsOpen);
    EXPECT_EQ(Window()->ActivePage(), BasePage);
}

TEST_F(StatisticsWindowOnTheGame, TheRangeBarRebuildsThePageShowingAndTheTrendPageKeepsItsFilter) {
    main->BaseAnalyze1Click();
    app.pump();
    ASSERT_EQ(data->staQuery->RecordCount(), 50);
    // The last ten draws.
    const int count = main->qhfrComboBox->Items()->Count();
    main->qhfrComboBox->SetItemIndex(count - 10);
    main->qhfrComboBoxChange();
    app.pump();
    EXPECT_EQ(ShownTable(), "Baseanalyze");
    EXPECT_EQ(data->staQuery->RecordCount(), 10);
    EXPECT_EQ(graphCloses, 1) << "the range change closes the graph window first";

    // On the trend page with Even chosen, the rebuilt table shows the even numbers only.
    Window()->PageControl->SetActivePageIndex(TrendPage);
    app.pump();
    Window()->RadioButton5->SetChecked(true); // "Even"
    TDBGridEh* trend = Window()->ndDBGridEh;
    main->qhfrComboBox->SetItemIndex(count - 20);
    main->qhfrComboBoxChange();
    app.pump();
    EXPECT_EQ(data->staQuery->RecordCount(), 21);
    ASSERT_EQ(trend->Columns()->Count(), 50);
    for (int n = 1; n <= 49; ++n) EXPECT_EQ(trend->Columns()->GetColumn(n)->Visible(), n % 2 == 0) << n;
    EXPECT_TRUE(trend->Columns()->GetColumn(0)->Visible());
    EXPECT_EQ(trend->FrozenCols(), 1);
    EXPECT_EQ(trend->Hint(), "Even number distribute");
}

TEST_F(StatisticsWindowOnTheGame, TrendFiltersShowTheirNumberColumnsAndOnlyAllRestoresTitlesAndFonts) {
    main->Numberdistribute1Click();
    app.pump();
    TDBGridEh* trend = Window()->ndDBGridEh;
    ASSERT_EQ(trend->Columns()->Count(), 50);
    TColumnEh* seven = trend->Columns()->GetColumn(7);
    EXPECT_EQ(seven->Title()->Caption(), "07");
    EXPECT_EQ(seven->Title()->Font()->Color(), 0x008000);
    EXPECT_EQ(seven->Title()->Font()->Size(), 8);
    EXPECT_EQ(seven->Font()->Color(), 0x0000FF);
    const struct {
        vcl::TRadioButton* TfrmSta::*button;
        int first, last, step;
        const char* hint;
    } cases[] = {
        {&TfrmSta::RadioButton2, 25, 49, 1, "Big number distribute"},
        {&TfrmSta::RadioButton3, 1, 24, 1, "Small number distribute"},
        {&TfrmSta::RadioButton4, 1, 49, 2, "Odd number distribute"},
        {&TfrmSta::RadioButton5, 2, 48, 2, "Even number distribute"},
        {&TfrmSta::RadioButton1, 1, 49, 1, "All number distribute"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hint);
        // A user's choice: the button checked, then its click.
        (Window()->*c.button)->SetChecked(true);
        app.pump();
        for (int n = 1; n <= 49; ++n) {
            const bool shown = n >= c.first && n <= c.last && (n - c.first) % c.step == 0;
            EXPECT_EQ(trend->Columns()->GetColumn(n)->Visible(), shown) << n;
        }
        EXPECT_TRUE(trend->Columns()->GetColumn(0)->Visible());
        EXPECT_EQ(trend->FrozenCols(), 1);
        EXPECT_EQ(trend->Hint(), c.hint);
    }
    // Titles changed by hand stay under Odd; All gives them back.
    seven->Title()->SetCaption("x");
    seven->Font()->SetColor(gdi::clBlack);
    Window()->RadioButton4->SetChecked(true);
    EXPECT_EQ(seven->Title()->Caption(), "x");
    Window()->RadioButton1->SetChecked(true);
    EXPECT_EQ(seven->Title()->Caption(), "07");
    EXPECT_EQ(seven->Font()->Color(), 0x0000FF);

    // Away and back with Even chosen: the page is built again and shows the even numbers.
    Window()->RadioButton5->SetChecked(true);
    Window()->PageControl->SetActivePageIndex(PrimePage);
    Window()->PageControl->SetActivePageIndex(TrendPage);
    app.pump();
    EXPECT_EQ(ShownTable(), "Numberdistribute");
    for (int n = 1; n <= 49; ++n) EXPECT_EQ(trend->Columns()->GetColumn(n)->Visible(), n % 2 == 0) << n;
}

TEST_F(StatisticsWindowOnTheGame, PositionBoxesAndOptionCombosRebuildTheirPageAfterClosingTheGraph) {
    main->BaseAnalyze1Click();
    app.pump();
    data->staQuery->First();
    EXPECT_EQ(data->staQuery->Fields(1)->AsString().size(), 17u) << "six numbers: \"nn nn nn nn nn nn\"";
    // A click on box 3: unticked, the table built without position 3.
    graphCloses = 0;
    Window()->baCheckBox3->Click();
    app.pump();
    EXPECT_FALSE(Window()->baCheckBox3->Checked());
    EXPECT_EQ(StatPositions, (std::vector<int>{1, 2, 4, 5, 6}));
    EXPECT_EQ(graphCloses, 1);
    data->staQuery->First();
    EXPECT_EQ(data->staQuery->Fields(1)->AsString().size(), 14u);
    // Every box unticked: the table has every draw, its values empty.
    for (TLMDCheckBox* box : {Window()->baCheckBox1, Window()->baCheckBox2, Window()->baCheckBox4,
                              Window()->baCheckBox5, Window()->baCheckBox6})
        box->Click();
    app.pump();
    EXPECT_TRUE(StatPositions.empty());
    EXPECT_EQ(data->staQuery->RecordCount(), 50);
    // The bonus position offered unticked can be ticked.
    Window()->baCheckBox7->Click();
    EXPECT_EQ(StatPositions, (std::vector<int>{7}));

    // Seven groups, then away and back: the combo shows "3" again and the table has three groups.
    Window()->PageControl->SetActivePageIndex(GroupsPage);
    app.pump();
    EXPECT_TRUE(Window()->posPanel->Parent() == Window()->zoPanel);
    graphCloses = 0;
    Window()->zoneListComboBox->SetText("7");
    app.pump();
    EXPECT_EQ(graphCloses, 1);
    EXPECT_EQ(data->staQuery->FieldCount(), 2 + 7);
    EXPECT_EQ(Window()->zoDBGridEh->Columns()->Count(), 2 + 7);
    Window()->PageControl->SetActivePageIndex(PrimePage);
    Window()->PageControl->SetActivePageIndex(GroupsPage);
    app.pump();
    EXPECT_EQ(Window()->zoneListComboBox->GetText(), "3");
    EXPECT_EQ(data->staQuery->FieldCount(), 2 + 3);
    // The divisor and the depth the same way.
    Window()->PageControl->SetActivePageIndex(DivisorPage);
    Window()->divListComboBox->SetText("5");
    app.pump();
    EXPECT_EQ(data->staQuery->FieldCount(), 2 + 5 + 1); // the remainders 0 to 4 and c
    ASSERT_EQ(Window()->ysMemo->Lines()->Count(), 1 + 5);
    EXPECT_EQ((*Window()->ysMemo->Lines())[0], "Divided 5 remainder numbers:");
    Window()->PageControl->SetActivePageIndex(PastDrawsPage);
    Window()->pdListComboBox->SetText("7");
    app.pump();
    EXPECT_EQ(ShownTable(), "pastdraw");
    EXPECT_EQ(Window()->pdListComboBox->GetText(), "7");
}

// The remainders and multiples memos list the ball numbers for the divisor asked for before the table is built: a
// table that cannot be made leaves them showing the new lists when the error is said.
TEST_F(StatisticsWindowOnTheGame, AMemoIsWrittenBeforeItsTableSoAFailedBuildStillShowsTheNewLists) {
    main->DivisorAnalyze1Click();
    app.pump();
    ASSERT_EQ((*Window()->ysMemo->Lines())[0], "Divided 3 remainder numbers:");
    ASSERT_EQ(Window()->mMemo->Lines()->Count(), 0) << "the multiple page not built yet";
    for (const char* table : {"divisor.db", "multiple.db"}) {
        const std::string blocked = AppDir + "lottery data/" + table;
        std::filesystem::remove_all(blocked);
        ASSERT_TRUE(std::filesystem::create_directory(blocked));
    }
    // What each memo holds when the error box shows.
    std::vector<std::string> whenSaid;
    struct RestoreHandler {
        backend::NullBackend& backend;
        ~RestoreHandler() {
            backend.SetUnexpectedDialogHandler(
                [](const std::string& box) { ADD_FAILURE() << "Unexpected dialog: " << box; });
        }
    } restore{app.backend()};
    app.backend().SetUnexpectedDialogHandler([&](const std::string& box) {
        EXPECT_NE(box.find(".db"), std::string::npos) << box;
        whenSaid.push_back(Window()->ysMemo->Lines()->Text() + Window()->mMemo->Lines()->Text());
    });
    // Divisor 5: the change's error reaches the application's display, as from the message loop.
    try {
        Window()->divListComboBox->SetText("5");
        ADD_FAILURE() << "the table was built";
    } catch (...) {
        vcl::Application->HandleException(Window());
    }
    ASSERT_EQ(whenSaid.size(), 1u);
    EXPECT_EQ(whenSaid[0], "Divided 5 remainder numbers:\r\nRemainder 0: 05 10 15 20 25 30 35 40 45 \r\n"
                           "Remainder 1: 01 06 11 16 21 26 31 36 41 46 \r\n"
                           "Remainder 2: 02 07 12 17 22 27 32 37 42 47 \r\n"
                           "Remainder 3: 03 08 13 18 23 28 33 38 43 48 \r\n"
                           "Remainder 4: 04 09 14 19 24 29 34 39 44 49 \r\n");
    Window()->PageControl->SetActivePageIndex(MultiplePage);
    app.pump();
    ASSERT_EQ(whenSaid.size(), 2u);
    EXPECT_NE(whenSaid[1].find("7,5,3,2,1 multiple numbers:\r\n7: 07 14 21 28 35 42 49 \r\n"), std::string::npos)
        << whenSaid[1];
    EXPECT_TRUE(StatisticsOpen);
}

TEST_F(StatisticsWindowOnTheGame, AClickOnTheNextDrawRowTogglesTheMarkAndWritesTheMarksFile) {
    main->Numberdistribute1Click();
    app.pump();
    TDBGridEh* trend = Window()->ndDBGridEh;
    db::TQuery& table = *data->staQuery;
    const std::string marks = LotteryDir + "Num_Dis_Next.nxt";
    // The grid has moved to the clicked row (the next-draw row, the last) before it tells of the click.
    auto click = [&](bool nextDrawRow, int column) {
        if (nextDrawRow)
            table.Last();
        else
            table.First();
        trend->OnCellClick(trend->Columns()->GetColumn(column));
        app.pump();
    };
    click(true, 7);
    table.Last();
    EXPECT_EQ(table.Fields(7)->AsString(), "07");
    std::string line = ReadFile(marks);
    ASSERT_EQ(line.size(), 98u + 2);
    EXPECT_EQ(line.substr(12, 2), "07");
    EXPECT_EQ(line.substr(0, 12), std::string(12, '='));
    EXPECT_EQ(line.substr(98), "\r\n");
    click(true, 7);
    table.Last();
    EXPECT_EQ(table.Fields(7)->AsString(), "==");
    EXPECT_EQ(ReadFile(marks), std::string(98, '=') + "\r\n");
    // A draw's row and the date column take no marks.
    click(true, 10);
    const std::string before = ReadFile(marks);
    click(false, 10);
    click(true, 0);
    EXPECT_EQ(ReadFile(marks), before);
    // The marks come back with the next build.
    Window()->PageControl->SetActivePageIndex(BasePage);
    Window()->PageControl->SetActivePageIndex(TrendPage);
    app.pump();
    table.Last();
    EXPECT_EQ(table.Fields(10)->AsString(), "10");
}

TEST_F(StatisticsWindowOnTheGame, AMarkThatCannotBeWrittenIsReportedAndLastsOnlyUntilTheNextBuild) {
    main->Numberdistribute1Click();
    app.pump();
    TDBGridEh* trend = Window()->ndDBGridEh;
    db::TQuery& table = *data->staQuery;
    const std::string marks = LotteryDir + "Num_Dis_Next.nxt";
    // A folder where the marks file would go: the write fails.
    rtl::DeleteFile(marks);
    ASSERT_TRUE(std::filesystem::create_directory(marks));
    table.Last();
    app.pump();
    // The file error reaches the program's error box, naming the file.
    app.backend().ExpectMessageBox(wm::IDOK, "Cannot create file \"" + marks + "\"");
    ClickCell(trend, trend->DataToRawColumn(7), trend->Row());
    EXPECT_EQ(app.backend().PendingAnswers(), 0u);
    // The click's mark still shows in the grid, and the window goes on.
    table.Last();
    EXPECT_EQ(table.Fields(7)->AsString(), "07");
    EXPECT_TRUE(StatisticsOpen);
    // The next build reads the marks file, which holds none.
    std::filesystem::remove(marks);
    Window()->PageControl->SetActivePageIndex(BasePage);
    Window()->PageControl->SetActivePageIndex(TrendPage);
    app.pump();
    table.Last();
    EXPECT_NE(table.Fields(7)->AsString(), "07");
}

// A marks file shorter than the game (kept from a game of fewer numbers, or cut by hand): its marks show where they
// stand, the numbers past its end show no mark, and a mark clicked past the end lands on its own number in a file
// written whole again.
TEST_F(StatisticsWindowOnTheGame, AShortMarksFileMarksItsOwnNumbersAndAClickPastItsEndLandsOnItsNumber) {
    const std::string marks = LotteryDir + "Num_Dis_Next.nxt";
    WriteFile(marks, "0102==\r\n");
    main->Numberdistribute1Click();
    app.pump();
    db::TQuery& table = *data->staQuery;
    table.Last();
    EXPECT_EQ(table.Fields(1)->AsString(), "01");
    EXPECT_EQ(table.Fields(2)->AsString(), "02");
    EXPECT_EQ(table.Fields(3)->AsString(), "==");
    for (int n = 4; n <= 49; ++n) EXPECT_EQ(table.Fields(n)->AsString(), "") << n;
    Window()->ndDBGridEh->OnCellClick(Window()->ndDBGridEh->Columns()->GetColumn(30));
    app.pump();
    std::string expected = "0102" + std::string(94, '=') + "\r\n";
    expected.replace(58, 2, "30");
    EXPECT_EQ(ReadFile(marks), expected);
    table.Last();
    EXPECT_EQ(table.Fields(30)->AsString(), "30");
}

// A trend table that cannot be built is said, as on the other pages: the error box names what failed, and the page
// still shows, its filter applied to what the table holds.
TEST_F(StatisticsWindowOnTheGame, ATrendBuildThatFailsIsSaidAndThePageStillShows) {
    main->BaseAnalyze1Click();
    app.pump();
    ASSERT_TRUE(StatisticsOpen);
    Window()->RadioButton4->SetChecked(true);
    // A folder where the trend table's file goes: the table cannot be made.
    const std::string blocked = AppDir + "lottery data/Numberdistribute.db";
    std::filesystem::remove_all(blocked);
    ASSERT_TRUE(std::filesystem::create_directory(blocked));
    app.backend().ExpectMessageBox(wm::IDOK);
    Window()->PageControl->SetActivePageIndex(TrendPage);
    app.pump();
    EXPECT_EQ(app.backend().PendingAnswers(), 0u) << "the failure was said";
    ASSERT_FALSE(app.backend().Shown().empty());
    const std::string said = app.backend().Shown().back().Text;
    EXPECT_NE(said.find("Numberdistribute"), std::string::npos) << said;
    EXPECT_TRUE(StatisticsOpen);
    EXPECT_EQ(Window()->ActivePage(), TrendPage);
    EXPECT_EQ(Window()->ndDBGridEh->Hint(), "Odd number distribute") << "the filter still applied";
    // Once the table can be made again, the page builds without a word.
    std::filesystem::remove_all(blocked);
    Window()->PageControl->SetActivePageIndex(BasePage);
    Window()->PageControl->SetActivePageIndex(TrendPage);
    app.pump();
    EXPECT_EQ(ShownTable(), "Numberdistribute");
}

TEST_F(StatisticsWindowOnTheGame, ADoubleClickGraphsTheClickedColumnUnlessTheGridRefusesIt) {
    // Page, a column of its grid, and the graph's caption and chart title (nothing: refused).
    const struct {
        void (TfrmMain::*opener)(vcl::TObject*);
        int page, column;
        const char* caption;
        const char* title;
    } cases[] = {
        {&TfrmMain::BaseAnalyze1Click, 1, 0, nullptr, nullptr},
        {&TfrmMain::BaseAnalyze1Click, 1, 1, nullptr, nullptr},
        {&TfrmMain::BaseAnalyze1Click, 1, 11, "Base Analyze Graph", "Base Analyze Graph(Average)"},
        {&TfrmMain::ACAnalyze1Click, 2, 2, "AC Value Graph", "AC Value Graph(AC)"},
        {&TfrmMain::NumberSumAnalyze1Click, 3, 2, "Number Sum Graph", "Number Sum Graph(Sum)"},
        {&TfrmMain::UnitsOrderAnalyze1Click, 4, 2, nullptr, nullptr},
        {&TfrmMain::UnitsOrderAnalyze1Click, 4, 3, "The Units Graph", "The Units Graph(Different)"},
        {&TfrmMain::TheZoneAnalyze1Click, 5, 2, "The Zone Graph", "The Zone Graph(01-16)"},
        {&TfrmMain::PastDrawsAnalyze1Click, 6, 2, nullptr, nullptr},
        {&TfrmMain::PastDrawsAnalyze1Click, 6, 3, "Past Draws Graph", "Past Draws Graph(Same Current)"},
        {&TfrmMain::HotColdAnalyze1Click, 7, 0, "Hot-Cold Graph", nullptr},
        {&TfrmMain::HotColdAnalyze1Click, 7, 1, "Hot-Cold Graph", nullptr},
        {&TfrmMain::PrimeAnalyze1Click, 8, 2, nullptr, nullptr},
        {&TfrmMain::PrimeAnalyze1Click, 8, 3, "Prime Graph", "Prime Graph(Count)"},
        {&TfrmMain::DivisorAnalyze1Click, 9, 1, nullptr, nullptr},
        {&TfrmMain::DivisorAnalyze1Click, 9, 2, "Divisor Graph", "Divisor Graph(0)"},
        {&TfrmMain::MultipeAnalyze1Click, 10, 2, "Multiple Graph", "Multiples Graph(7)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.page) + "/" + std::to_string(c.column));
        (main.get()->*c.opener)(nullptr);
        app.pump();
        TDBGridEh* grid = Window()->PageGrid(c.page);
        graphs.clear();
        if (c.column < grid->FrozenCols()) {
            // The frozen date column: the current cell moves there, then the double click.
            grid->SetCol(grid->DataToRawColumn(c.column));
            const gdi::TRect r = grid->CellRect(grid->DataToRawColumn(c.column), 1);
            wm::SendMessage(grid->Handle(), wm::WM_LBUTTONDBLCLK, wm::MK_LBUTTON,
                            wm::MAKELPARAM(r.Left + 4, r.Top + 4));
            wm::SendMessage(grid->Handle(), wm::WM_LBUTTONUP, 0, wm::MAKELPARAM(r.Left + 4, r.Top + 4));
            app.pump();
        } else {
            // The double click on the column's first record cell (its first click moves there).
            grid->SetLeftCol(grid->DataToRawColumn(c.column));
            app.pump();
            ClickCell(grid, grid->DataToRawColumn(c.column), 1, true);
        }
        ASSERT_EQ(grid->SelectedIndex(), c.column);
        if (!c.caption) {
            EXPECT_TRUE(graphs.empty());
            continue;
        }
        ASSERT_EQ(graphs.size(), 1u);
        EXPECT_EQ(graphs[0].Caption, c.caption);
        const std::string title = grid->Columns()->GetColumn(c.column)->Title()->Caption();
        EXPECT_EQ(graphs[0].ChartTitle, c.title ? std::string(c.title) : std::string(c.caption) + "(" + title + ")");
        EXPECT_EQ(graphs[0].Points.size(), c.page == HotColdPage ? 49u : 50u);
    }
}

TEST_F(StatisticsWindowOnTheGame, ShowGraphSizesTheGraphWindowAndGraphsTheShowingGridsColumn) {
    int height = 0;
    SizeGraphWindow = [&](int h) { height = h; };
    main->NumberSumAnalyze1Click();
    app.pump();
    Window()->anDBGridEh->SetSelectedIndex(4);
    main->ShowAnalyzeChart1Click();
    EXPECT_EQ(height, vcl::Screen->Height() / 2);
    ASSERT_EQ(graphs.size(), 1u);
    EXPECT_EQ(graphs[0].ChartTitle, "Number Sum Graph(Sum High)");
    // The trend page has no graph.
    Window()->PageControl->SetActivePageIndex(TrendPage);
    graphs.clear();
    main->ShowAnalyzeChart1Click();
    EXPECT_TRUE(graphs.empty());
}

TEST_F(StatisticsWindowOnTheGame, ThePopupMenuRunsTheMainWindowsEditItemsOnTheGrid) {
    std::vector<std::pair<vcl::TWinControl*, std::string>> done;
    GridCopy = [&](vcl::TWinControl* grid) { done.push_back({grid, "copy"}); };
    GridExport = [&](vcl::TWinControl* grid, bool whole, int kind) {
        done.push_back({grid, (whole ? "all " : "selected ") + std::to_string(kind)});
    };
    main->ACAnalyze1Click();
    app.pump();
    Window()->ACDBGridEh->SetFocus();
    app.pump();
    Window()->CopySelectedS1->Click();
    Window()->SaveGridToHtmlH1->Click();
    Window()->SaveSelectedGridToHtmlH1->Click();
    Window()->SaveGridToTxtT1->Click();
    Window()->SaveSelectedGridToTxtT1->Click();
    Window()->SaveGridToExcelE1->Click();
    Window()->SaveSelectedGridToExcelE1->Click();
    vcl::TWinControl* grid = Window()->ACDBGridEh;
    const std::vector<std::pair<vcl::TWinControl*, std::string>> expected = {
        {grid, "copy"},       {grid, "all 3"}, {grid, "selected 3"}, {grid, "all 1"},
        {grid, "selected 1"}, {grid, "all 2"}, {grid, "selected 2"}};
    EXPECT_EQ(done, expected);
    EXPECT_EQ(Window()->CopyC1->ImageIndex(), 12);
    EXPECT_EQ(Window()->SaveGridToHtmlH1->ImageIndex(), 13);
}

TEST_F(StatisticsWindowOnTheGame, CellsArePaintedInTheirColours) {
    const gdi::COLORREF green = gdi::RGB(0, 128, 0), maroon = gdi::RGB(128, 0, 0);
    // Red on the grids' pale yellow stands too near it to be read: the cells write it a shade darker.
    const auto red = static_cast<gdi::COLORREF>(StatReadableTextColor(StatNumberColor, 14286847));
    ASSERT_TRUE(gdi::GetRValue(red) >= 200 && gdi::GetGValue(red) == 0 && gdi::GetBValue(red) == 0) << red;
    main->Numberdistribute1Click();
    app.pump();
    TDBGridEh* trend = Window()->ndDBGridEh;
    // The next-draw row (the 51st record) in maroon: scroll to the end.
    data->staQuery->Last();
    app.pump();
    const int lastRow = trend->Row();
    trend->SetFocus();
    trend->SetSelectedIndex(3);
    app.pump();
    EXPECT_TRUE(CellColors(trend, 2, lastRow).contains(maroon)) << "the next-draw row's marks";
    EXPECT_TRUE(CellColors(trend, 4, lastRow).contains(green)) << "the focused cell";
    // A drawn number of an earlier row in red.
    data->staQuery->Prior();
    app.pump();
    bool red_found = false;
    for (int col = 2; col <= 50 && !red_found; ++col) red_found = CellColors(trend, col, trend->Row()).contains(red);
    EXPECT_TRUE(red_found);
    gdi::testing::SaveTestPng(*app.surface(main->Handle()), "statistics_trend_headless");

    // Hot-cold: exactly the numbers of the range's last draw are red.
    main->HotColdAnalyze1Click();
    app.pump();
    TDBGridEh* hot = Window()->chDBGridEh;
    db::TQuery& draws = *data->nuEditQuery;
    draws.Last();
    std::set<std::string> last;
    for (int i = 1; i <= 6; ++i) last.insert(draws.Fields(i)->AsString());
    draws.First(); // a later move of the range query changes nothing
    db::TQuery& table = *data->staQuery;
    table.First();
    int redRows = 0;
    for (int row = 1; row <= std::min(10, hot->VisibleDataRowCount()); ++row) {
        const std::string number = table.Fields(0)->AsString();
        const bool isRed = CellColors(hot, 1, row).contains(red);
        EXPECT_EQ(isRed, last.contains(number)) << number;
        redRows += isRed;
        table.Next();
    }
    (void)redRows;
}

// The contrast ratio of two plain RGB colours: their relative luminances plus 0.05, the lighter over the darker.
double StatTest_Contrast(uint32_t a, uint32_t b) {
    auto luminance = [](uint32_t c) {
        auto light = [](uint32_t code) {
            const double v = (code & 0xFF) / 255.0;
            return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * light(c) + 0.7152 * light(c >> 8) + 0.0722 * light(c >> 16);
    };
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Every colour a statistics cell writes its value in stands 4.5:1 from every background a cell has: the grids' pale
// yellow, the focused cell's green, the selection's highlight and the window's white. A colour that does already is
// kept; one that does not moves toward white or black and keeps its hue.
TEST(StatisticsWindow, EveryValueColourReachesAContrastOfFourAndAHalfOnEveryCellBackground) {
    std::vector<std::pair<std::string, TStatColor>> inks = {{"window text", 0x000000},
                                                            {"next-draw row", StatNextDrawRowColor},
                                                            {"hot number", StatHotNumberColor},
                                                            {"trend number", StatNumberColor}};
    for (int value = 0; value <= 6; ++value)
        inks.push_back({"value " + std::to_string(value), StatValueColor(std::to_string(value))});
    const std::pair<std::string, TStatColor> backgrounds[] = {
        {"pale yellow", 0xD9FFFF},
        {"focused", StatFocusedCellColor},
        {"selected", static_cast<TStatColor>(gdi::GetSysColor(gdi::COLOR_HIGHLIGHT))},
        {"white", 0xFFFFFF}};
    for (const auto& [inkName, ink] : inks) {
        for (const auto& [backName, back] : backgrounds) {
            SCOPED_TRACE(inkName + " on " + backName);
            const TStatColor shown = StatReadableTextColor(ink, back);
            EXPECT_GE(StatTest_Contrast(shown, back), 4.5);
            if (StatTest_Contrast(ink, back) >= 4.5) {
                EXPECT_EQ(shown, ink) << "readable already";
            }
        }
    }
    // The hue stays: a hot number on the selection is still reddest in red, value 1 on the focus still greenest in
    // green, fuchsia 4 on the pale yellow still red and blue over green.
    const TStatColor navy = 0x800000, green = 0x008000, red = 0x0000FF, fuchsia = 0xFF00FF;
    const TStatColor hot = StatReadableTextColor(red, navy), one = StatReadableTextColor(green, green),
                     four = StatReadableTextColor(fuchsia, 0xD9FFFF);
    EXPECT_NE(hot, red);
    EXPECT_GT(hot & 0xFF, (hot >> 8) & 0xFF);
    EXPECT_GT((one >> 8) & 0xFF, one & 0xFF);
    EXPECT_NE(four, fuchsia);
    EXPECT_GT(four & 0xFF, (four >> 8) & 0xFF);
    EXPECT_GT((four >> 16) & 0xFF, (four >> 8) & 0xFF);
}

// A value 1 (green) in the focused cell (green) and a hot number (red) in the selected cell (navy) stay readable:
// the cell holds ink 4.5:1 from its background.
TEST_F(StatisticsWindowOnTheGame, FocusedAndSelectedCellsKeepTheirTextReadable) {
    auto readable = [&](const std::set<gdi::COLORREF>& colors, gdi::COLORREF background) {
        if (!colors.contains(background)) return false;
        for (gdi::COLORREF c : colors)
            if (StatTest_Contrast(c, background) >= 4.5) return true;
        return false;
    };
    main->BaseAnalyze1Click();
    app.pump();
    TDBGridEh* base = Window()->bsDBGridEh;
    base->SetFocus();
    db::TQuery& table = *data->staQuery;
    int oneColumn = -1;
    for (table.First(); !table.Eof(); table.Next()) {
        for (int col = 2; col <= 5 && oneColumn < 0; ++col)
            if (base->Columns()->GetColumn(col)->Field()->AsString() == "1") oneColumn = col;
        if (oneColumn >= 0) break;
    }
    ASSERT_GE(oneColumn, 0) << "no value 1 on the Base page";
    base->SetSelectedIndex(oneColumn);
    app.pump();
    EXPECT_TRUE(readable(CellColors(base, base->Col(), base->Row()), gdi::RGB(0, 128, 0))) << "value 1, focused";
    gdi::testing::SaveTestPng(*app.surface(main->Handle()), "statistics_base_focused_one");

    main->HotColdAnalyze1Click();
    app.pump();
    TDBGridEh* hot = Window()->chDBGridEh;
    hot->SetFocus();
    db::TQuery& draws = *data->nuEditQuery;
    draws.Last();
    const std::string drawn = draws.Fields(1)->AsString();
    for (table.First(); !table.Eof() && table.Fields(0)->AsString() != drawn; table.Next()) {
    }
    ASSERT_FALSE(table.Eof());
    hot->SetSelectedIndex(0);
    app.pump();
    const std::set<gdi::COLORREF> colors = CellColors(hot, hot->Col(), hot->Row());
    EXPECT_FALSE(colors.contains(gdi::RGB(255, 0, 0))) << "red on the selection";
    bool reddish = false;
    for (gdi::COLORREF c : colors) reddish = reddish || (gdi::GetRValue(c) > 200 && gdi::GetBValue(c) < 200);
    EXPECT_TRUE(reddish) << "the hot number keeps its red";
    EXPECT_TRUE(readable(colors, gdi::GetSysColor(gdi::COLOR_HIGHLIGHT))) << "hot number, selected";
    gdi::testing::SaveTestPng(*app.surface(main->Handle()), "statistics_hot_selected");
}

// Every title of the analysis pages stands whole in its column: the column keeps the width its field gives, and a
// title too wide for it ("High Odd", "Max Distance" on the Base page) is drawn narrower; on screen the title cell
// holds ink up to where its text ends.
TEST_F(StatisticsWindowOnTheGame, EveryTitleStandsWholeInItsColumnFromTheFirstShow) {
    struct Page {
        void (TfrmMain::*Open)(vcl::TObject*);
        int Index;
    } pages[] = {{&TfrmMain::BaseAnalyze1Click, BasePage},   {&TfrmMain::NumberSumAnalyze1Click, SumPage},
                 {&TfrmMain::ACAnalyze1Click, ACPage},       {&TfrmMain::TheZoneAnalyze1Click, GroupsPage},
                 {&TfrmMain::PrimeAnalyze1Click, PrimePage}, {&TfrmMain::MultipeAnalyze1Click, MultiplePage}};
    for (const Page& page : pages) {
        (main.get()->*page.Open)(nullptr);
        app.pump();
        TDBGridEh* grid = Window()->PageGrid(page.Index);
        ASSERT_TRUE(grid);
        vcl::TBitmap measure(1, 1, vcl::pf24bit);
        for (int i = 0; i < grid->Columns()->Count(); ++i) {
            TColumnEh* column = grid->Columns()->GetColumn(i);
            measure.Canvas()->Font()->Assign(column->Title()->Font());
            const std::string title = column->Title()->Caption();
            EXPECT_LE(measure.Canvas()->TextWidth(title) + 4, column->Width()) << page.Index << ": " << title;
        }
    }
    // The Base page as first shown: "High Odd" ends in its "d", not cut by the next column.
    main->BaseAnalyze1Click();
    app.pump();
    TDBGridEh* base = Window()->bsDBGridEh;
    const gdi::Bitmap* picture = app.surface(main->Handle());
    ASSERT_TRUE(picture);
    for (int i = 0; i < base->Columns()->Count(); ++i) {
        TColumnEh* column = base->Columns()->GetColumn(i);
        if (column->Title()->Caption() != "High Odd") continue;
        vcl::TBitmap measure(1, 1, vcl::pf24bit);
        measure.Canvas()->Font()->Assign(column->Title()->Font());
        const int text = measure.Canvas()->TextWidth("High Odd");
        // The title cell: the grid's columns side by side, the indicator first, each with its line.
        int left = 0;
        for (int k = 0; k < i + base->IndicatorOffset(); ++k) left += base->ColWidths(k) + 1;
        const gdi::TPoint origin = base->ClientToScreen({left, 0});
        int lastInk = -1;
        for (int x = 0; x < column->Width() - 1; ++x)
            for (int y = 2; y < base->RowHeights(0) - 2; ++y) {
                const gdi::COLORREF c = picture->GetPixel(origin.X - main->Left() + x, origin.Y - main->Top() + y);
                if (gdi::GetGValue(c) < 0xA0 && gdi::GetRValue(c) < 0x60) lastInk = std::max(lastInk, x);
            }
        EXPECT_GE(lastInk, text - 2) << "the title's last letter is drawn";
        EXPECT_LT(lastInk, column->Width() - 1);
    }
}

// Each page's table is made anew on every showing while the other grids on the same table hold columns of the
// previous one: a page shown again keeps the titles, colours and widths of its first showing, and its graphs name
// the titles, not the table's field names.
TEST_F(StatisticsWindowOnTheGame, APageShownAgainKeepsItsTitlesColoursAndWidths) {
    struct ColumnLook {
        std::string title;
        gdi::TColor titleColor, color;
        int width;
        bool operator==(const ColumnLook&) const = default;
    };
    auto lookOf = [](TDBGridEh* grid) {
        std::vector<ColumnLook> look;
        for (int i = 0; i < grid->Columns()->Count(); ++i) {
            TColumnEh* c = grid->Columns()->GetColumn(i);
            look.push_back({c->Title()->Caption(), c->Title()->Font()->Color(), c->Font()->Color(), c->Width()});
        }
        return look;
    };
    void (TfrmMain::*const openers[])(vcl::TObject*) = {
        &TfrmMain::BaseAnalyze1Click,    &TfrmMain::NumberSumAnalyze1Click, &TfrmMain::ACAnalyze1Click,
        &TfrmMain::TheZoneAnalyze1Click, &TfrmMain::PrimeAnalyze1Click,     &TfrmMain::MultipeAnalyze1Click};
    const int pages[] = {BasePage, SumPage, ACPage, GroupsPage, PrimePage, MultiplePage};
    std::vector<std::vector<ColumnLook>> first;
    for (size_t i = 0; i < std::size(openers); ++i) {
        (main.get()->*openers[i])(nullptr);
        app.pump();
        first.push_back(lookOf(Window()->PageGrid(pages[i])));
    }
    EXPECT_EQ(first[0][4].title, "Low Odd");
    EXPECT_EQ(first[1][2].title, "Sum");
    // Shown again, in another order, each after a page on another table.
    for (size_t i : {size_t{0}, size_t{1}, size_t{0}, size_t{3}, size_t{5}, size_t{2}, size_t{4}}) {
        SCOPED_TRACE(pages[i]);
        (main.get()->*openers[i])(nullptr);
        app.pump();
        const std::vector<ColumnLook> again = lookOf(Window()->PageGrid(pages[i]));
        ASSERT_EQ(again.size(), first[i].size());
        for (size_t c = 0; c < again.size(); ++c)
            EXPECT_TRUE(again[c] == first[i][c]) << "column " << c << " shows " << again[c].title;
    }
    main->BaseAnalyze1Click();
    app.pump();
    auto pixels = wm::CopyWindowPixels(main->Handle());
    ASSERT_TRUE(pixels);
    gdi::testing::SaveTestPng(*pixels, "statistics_base_page_shown_again");
    // A graph of the page shown again names its column's title.
    main->NumberSumAnalyze1Click();
    app.pump();
    main->BaseAnalyze1Click();
    app.pump();
    main->NumberSumAnalyze1Click();
    app.pump();
    Window()->anDBGridEh->SetSelectedIndex(2);
    main->ShowAnalyzeChart1Click();
    ASSERT_EQ(graphs.size(), 1u);
    EXPECT_EQ(graphs[0].ChartTitle, "Number Sum Graph(Sum)");
}

// Edit > Copy types Ctrl+C for the focused control: on a statistics grid it copies the selected rows as Copy Selected
// does.
TEST_F(StatisticsWindowOnTheGame, EditCopyCopiesTheFocusedGridsSelectionAsCopySelectedDoes) {
    InstallShellWindows();
    main->BaseAnalyze1Click();
    app.pump();
    TDBGridEh* grid = Window()->bsDBGridEh;
    grid->SetFocus();
    db::TQuery& table = *data->staQuery;
    for (int row : {2, 3, 7}) {
        table.SetRecNo(row);
        grid->SelectedRows()->SetCurrentRowSelected(true);
    }
    app.pump();
    vcl::Clipboard()->SetAsText("before");
    main->CopySelected1Click();
    const std::string selected = vcl::Clipboard()->AsText();
    ASSERT_NE(selected, "before");
    EXPECT_NE(selected.find(table.Fields(0)->AsString()), std::string::npos);

    vcl::Clipboard()->SetAsText("before");
    main->Copy1Click();
    for (int i = 0; i < 5; ++i) vcl::Application->ProcessMessages();
    EXPECT_EQ(vcl::Clipboard()->AsText(), selected);
}

// With the focus on the Groups page's option box, the Edit menu's commands take the window's last grid, the Multiple
// grid, which has no table before its page is built: each says there is nothing to save or copy, before any dialog,
// and writes nothing. Once the page is built the same command saves the grid.
TEST_F(StatisticsWindowOnTheGame, ExportsAndCopiesOfAGridWithoutATableSaySoAndWriteNothing) {
    InstallShellWindows();
    main->TheZoneAnalyze1Click();
    app.pump();
    Window()->zoneListComboBox->SetFocus();
    Window()->zoneListComboBox->SetText("4");
    app.pump();
    ASSERT_EQ(FindCommandGrid(), Window()->mDBGridEh) << "no grid has the focus: the window's last grid";
    const rtl::UserMessage nothingToSave{"Tip!", GridNothingToSave, rtl::MessageButtons::Ok,
                                         rtl::MessageIcon::Information};
    const size_t dialogs = app.backend().Shown().size();
    for (void (TfrmMain::*command)(vcl::TObject*) :
         {&TfrmMain::SaveTicketsToHTML1Click, &TfrmMain::SaveGridToHtmlH1Click, &TfrmMain::SaveTicketsToTxt1Click,
          &TfrmMain::SaveTicketsToExcelE1Click}) {
        messages.Shown.clear();
        (main.get()->*command)(nullptr);
        ASSERT_EQ(messages.Shown.size(), 1u);
        EXPECT_EQ(messages.Shown[0], nothingToSave);
    }
    EXPECT_EQ(app.backend().Shown().size(), dialogs) << "no save dialog";
    vcl::Clipboard()->SetAsText("before");
    messages.Shown.clear();
    main->CopySelected1Click();
    ASSERT_EQ(messages.Shown.size(), 1u);
    EXPECT_EQ(messages.Shown[0].Text, GridNothingToCopy);
    EXPECT_EQ(vcl::Clipboard()->AsText(), "before");

    main->MultipeAnalyze1Click();
    app.pump();
    const std::string file = install / "multiple.html";
    app.backend().ExpectSaveFile(file);
    messages.Shown.clear();
    main->SaveTicketsToHTML1Click();
    EXPECT_TRUE(messages.Shown.empty());
    EXPECT_NE(ReadFile(file).find("Modality"), std::string::npos);
}

// A page shown again after another one: its grid's vertical bar pages by the rows it shows, as at its first show
// (the layout of the page's new table takes the horizontal bar away again as the columns get their widths).
TEST_F(StatisticsWindowOnTheGame, APageShownAgainPagesItsBarByTheRowsInView) {
    auto barPage = [&](int page) {
        wm::SCROLLINFO si{};
        si.fMask = wm::SIF_ALL;
        wm::GetScrollInfo(Window()->PageGrid(page)->Handle(), wm::SB_VERT, &si);
        return static_cast<int>(si.nPage);
    };
    void (TfrmMain::*const openers[])(vcl::TObject*) = {&TfrmMain::PastDrawsAnalyze1Click, &TfrmMain::BaseAnalyze1Click,
                                                        &TfrmMain::HotColdAnalyze1Click};
    const int pages[] = {PastDrawsPage, BasePage, HotColdPage};
    for (size_t i : {size_t{0}, size_t{1}, size_t{0}, size_t{2}, size_t{1}, size_t{0}}) {
        SCOPED_TRACE(pages[i]);
        (main.get()->*openers[i])(nullptr);
        app.pump();
        TDBGridEh* grid = Window()->PageGrid(pages[i]);
        EXPECT_EQ(barPage(pages[i]), grid->VisibleDataRowCount());
    }
    auto pixels = wm::CopyWindowPixels(main->Handle());
    ASSERT_TRUE(pixels);
    gdi::testing::SaveTestPng(*pixels, "statistics_past_drawings_shown_again");
}
