// The child windows the program's entry point hooks into the main window before the start-up.
#include "app/ProgramWindows.h"

#include "shell/U_FrmMain.h"

#include <gtest/gtest.h>

TEST(ProgramWindows, TheStatisticsWindowIsMadeAndPagedThroughTheMainWindowsHooks) {
    StatisticsWindow.Create = nullptr;
    StatisticsWindow.SelectPage = nullptr;
    StatisticsWindow.PageIndex = nullptr;
    app::RegisterProgramWindows();
    EXPECT_TRUE(StatisticsWindow.Create);
    EXPECT_TRUE(StatisticsWindow.SelectPage);
    EXPECT_TRUE(StatisticsWindow.PageIndex);
    EXPECT_EQ(StatisticsWindow.PageIndex(nullptr), -1) << "no window, no page";
}
