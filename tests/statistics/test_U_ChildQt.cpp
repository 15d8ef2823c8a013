// The statistics window as the Qt backend shows it (Qt's offscreen platform): the program started in-process on the
// demonstration game, the window opened through the main window's menu items on three pages, each saved as a PNG
// for a person to look at; the display shows what the layer drew.
#include "app/ProgramWindows.h"
#include "controls/LMDPageControl.h"
#include "grid/DBGridEh.h"
#include "platform/backend/qt/QtBackend.h"
#include "platform/backend/qt/testing/QtTestDriver.h"
#include "platform/gdi/testing/Png.h"
#include "platform/vcl/Forms.h"
#include "platform/wm/Wm.h"
#include "shell/Morvenna.h"
#include "shell/U_DaModal.h"
#include "shell/U_FrmMain.h"
#include "statistics/U_Child.h"
#include "tests/app/ProgramXvfbSupport.h"
#include "tests/shell/ShellFixture.h"

#include <gtest/gtest.h>

namespace {

namespace qt = backend::qttest;

// On Qt's offscreen platform: no desktop.
class StatisticsThroughQt : public ProgramXvfb_Fixture {
protected:
    StatisticsThroughQt() : ProgramXvfb_Fixture(false) {}
};

TEST_F(StatisticsThroughQt, ThreePagesShowAsTheLayerDrewThem) {
    app::RegisterProgramWindows();
    ProgramXvfb_Start([&] {
        ASSERT_TRUE(qt::WaitShown(frmMain->Handle()));
        const struct {
            void (TfrmMain::*opener)(vcl::TObject*);
            int page;
            const char* picture;
        } pages[] = {
            {&TfrmMain::Numberdistribute1Click, TrendPage, "statistics_qt_trend"},
            {&TfrmMain::ACAnalyze1Click, ACPage, "statistics_qt_ac"},
            {&TfrmMain::TheZoneAnalyze1Click, GroupsPage, "statistics_qt_groups"},
        };
        for (const auto& p : pages) {
            (frmMain->*p.opener)(nullptr);
            qt::Pump();
            ASSERT_NE(frmSta, nullptr);
            EXPECT_EQ(frmSta->ActivePage(), p.page);
            TDBGridEh* grid = frmSta->PageGrid(p.page);
            grid->SetFocus();
            qt::Pump();
            const gdi::Bitmap shown = qt::GrabWindow(frmMain->Handle());
            gdi::testing::SaveTestPng(shown, p.picture);
            // The display shows the page's grid in its pale yellow and the grid's focused cell on green.
            int yellow = 0, green = 0;
            for (int y = 0; y < shown.Height(); ++y)
                for (int x = 0; x < shown.Width(); ++x) {
                    const gdi::COLORREF c = shown.GetPixel(x, y);
                    yellow += c == gdi::RGB(255, 255, 217);
                    green += c == gdi::RGB(0, 128, 0);
                }
            EXPECT_GT(yellow, shown.Width() * shown.Height() / 10) << p.picture;
            const wm::TRect cell = grid->CellRect(grid->Col(), grid->Row());
            EXPECT_GT(green, cell.Width() * cell.Height() / 2) << p.picture;
        }
        frmMain->Close();
    });
}

} // namespace
