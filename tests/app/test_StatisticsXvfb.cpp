// The statistics window in the real program on an X server of its own (Xvfb, with a window manager), driven as a
// person drives it: the "Statistics" button, the page tabs, the draw-range bar's From box, a double click on a
// column, "Close". Pictures of three pages are kept for a person to look at.
#include "app/ProgramWindows.h"
#include "controls/ALStatusBar.h"
#include "controls/LMDComboBox.h"
#include "controls/LMDLabel.h"
#include "controls/LMDPageControl.h"
#include "grid/DBGridEh.h"
#include "platform/backend/qt/QtBackend.h"
#include "platform/backend/qt/testing/QtTestDriver.h"
#include "platform/gdi/testing/Png.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/wm/Wm.h"
#include "shell/Morvenna.h"
#include "tests/app/ProgramXvfbSupport.h"
#include "shell/U_DaModal.h"
#include "shell/U_FrmMain.h"
#include "statistics/U_Child.h"
#include "tests/shell/ShellFixture.h"

#include <gtest/gtest.h>

namespace {

namespace qt = backend::qttest;
using wm::TPoint;

bool StatisticsXvfb_WaitUntil(const std::function<bool()>& done) {
    for (int i = 0; i < 200; ++i) {
        if (done()) return true;
        qt::RunFor(50);
    }
    return done();
}

std::string StatisticsXvfb_ShownTable() {
    std::string sql = rtl::Trim(DaModule->staQuery->SQL().Text());
    return sql.substr(sql.rfind(' ') + 1);
}

class StatisticsOnTheDesktop : public ::testing::Test {
protected:
    StatisticsOnTheDesktop() {
        EXPECT_EQ(qt::PlatformName(), "xcb") << "these tests need the X server Xvfb gives them";
        EXPECT_TRUE(qt::WaitForWindowManager(5000)) << "and a window manager for the desktop's frames";
        ResetShellGlobals();
        PrepareFirstStart(install);
        wm::Initialize(backend);
    }
    ~StatisticsOnTheDesktop() override {
        ShowGraphWindow = nullptr;
        wm::Shutdown();
        ResetShellGlobals();
    }
    testing_support::TempInstallation install;
    backend::QtBackend backend;
};

TEST_F(StatisticsOnTheDesktop, APersonOpensThePagesChangesTheRangeAndGraphsAColumn) {
    wm::SetCursorPos(1020, 760);
    // As the program's entry point does.
    app::RegisterProgramWindows();
    std::vector<TGraphTotal> graphs;
    ShowGraphWindow = [&](const TGraphTotal& graph) { graphs.push_back(graph); };
    bool ran = false;
    TStartUp how;
    how.Pause = [](int) { qt::Pump(); };
    how.Running = ProgramXvfb_ThenClose([&] {
        ran = true;
        ASSERT_TRUE(qt::WaitShown(frmMain->Handle()));
        qt::Pump();
        // "Statistics" on the tool bar: the window on its first page, maximized in the main window.
        qt::Click(frmMain->ToolButton2->ClientToScreen({40, 10}));
        ASSERT_TRUE(StatisticsXvfb_WaitUntil([] { return frmSta != nullptr; }));
        qt::RunFor(300);
        EXPECT_TRUE(StatisticsOpen);
        EXPECT_TRUE(frmMain->fwStatusBar->Visible());
        EXPECT_EQ(frmSta->ActivePage(), TrendPage);
        EXPECT_EQ(StatisticsXvfb_ShownTable(), "Numberdistribute");
        EXPECT_TRUE(wm::IsZoomed(frmSta->Handle()));
        gdi::testing::SaveTestPng(qt::GrabWindow(frmMain->Handle()), "program_statistics_trend");

        // Each page's tab: the page shows its table.
        const char* tables[] = {"Numberdistribute", "Baseanalyze", "ACanalyze", "Andnumberanalyze", "Unitsorder",
                                "zone", "pastdraw", "hotcold", "prime", "divisor", "multiple"};
        TLMDPageControl* pages = frmSta->PageControl;
        for (int page = 1; page < StatisticsPageCount; ++page) {
            const wm::TRect tab = pages->TabRects()[static_cast<size_t>(page)];
            qt::Click(pages->ClientToScreen({(tab.Left + tab.Right) / 2, (tab.Top + tab.Bottom) / 2}));
            EXPECT_TRUE(StatisticsXvfb_WaitUntil([&] { return frmSta->ActivePage() == page; })) << page;
            qt::RunFor(100);
            EXPECT_EQ(StatisticsXvfb_ShownTable(), tables[page]) << page;
            if (page == HotColdPage) gdi::testing::SaveTestPng(qt::GrabWindow(frmMain->Handle()), "program_statistics_hotcold");
            if (page == DivisorPage) gdi::testing::SaveTestPng(qt::GrabWindow(frmMain->Handle()), "program_statistics_divisor");
        }

        // The Base page, then the From box one draw earlier (the list dropped down, Up, Enter): 51 draws.
        {
            const wm::TRect tab = pages->TabRects()[BasePage];
            qt::Click(pages->ClientToScreen({(tab.Left + tab.Right) / 2, (tab.Top + tab.Bottom) / 2}));
            ASSERT_TRUE(StatisticsXvfb_WaitUntil([&] { return frmSta->ActivePage() == BasePage; }));
        }
        const std::string from = frmMain->qhfrComboBox->Text();
        frmMain->qhfrComboBox->SetFocus();
        qt::Pump();
        qt::KeyClick(frmMain->Handle(), "Up");
        EXPECT_TRUE(StatisticsXvfb_WaitUntil([&] { return frmMain->qhfrComboBox->Text() != from; }));
        qt::RunFor(200);
        EXPECT_EQ(frmMain->ABLabel->Caption(), "Stat. Range: 51");
        EXPECT_EQ(StatisticsXvfb_ShownTable(), "Baseanalyze");
        EXPECT_EQ(DaModule->staQuery->RecordCount(), 51);
        gdi::testing::SaveTestPng(qt::GrabWindow(frmMain->Handle()), "program_statistics_base");

        // A double click on the "Average" column's first cell graphs it.
        TDBGridEh* base = frmSta->bsDBGridEh;
        const wm::TRect cell = base->CellRect(base->DataToRawColumn(11), 1);
        ASSERT_GT(cell.Width(), 0) << "the column shows";
        qt::DoubleClick(base->ClientToScreen({(cell.Left + cell.Right) / 2, (cell.Top + cell.Bottom) / 2}));
        EXPECT_TRUE(StatisticsXvfb_WaitUntil([&] { return !graphs.empty(); }));
        if (!graphs.empty()) {
            EXPECT_EQ(graphs[0].Caption, "Base Analyze Graph");
            EXPECT_EQ(graphs[0].ChartTitle, "Base Analyze Graph(Average)");
            EXPECT_EQ(graphs[0].Points.size(), 51u);
        }

        // "Close": the window goes, its page kept.
        qt::Click(frmMain->ToolButton7->ClientToScreen({40, 10}));
        EXPECT_TRUE(StatisticsXvfb_WaitUntil([] { return frmSta == nullptr; }));
        EXPECT_FALSE(StatisticsOpen);
        EXPECT_FALSE(frmMain->fwStatusBar->Visible());
        EXPECT_EQ(ReadStatisticsPage(LotteryDir), BasePage);
        frmMain->Close();
    });
    EXPECT_EQ(WinMain(how), 0);
    EXPECT_TRUE(ran);
}

} // namespace
