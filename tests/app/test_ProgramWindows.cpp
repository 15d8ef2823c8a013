// The child windows the program's entry point hooks into the main window before the start-up.
#include "app/ProgramWindows.h"

#include "shell/Morvenna.h"
#include "shell/U_FrmMain.h"
#include "shell/U_nuEdit.h"
#include "statistics/U_Child.h"

#include <gtest/gtest.h>

// Checks that one registration call fills the global hooks through which the main window makes and
// drives its child windows. The hooks keep their values between tests, so those emptied before the
// call can only be set afterwards if the registration filled them. No window is created here.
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

TEST(ProgramWindows, TheTicketWindowIsMadeAndPagedThroughTheMainWindowsHooks) {
    TicketWindow.Create = nullptr;
    TicketWindow.SelectPage = nullptr;
    TicketWindow.PageIndex = nullptr;
    // The same call also fills the statistics and graph hooks; this test looks only at the ticket
    // window's three.
    app::RegisterProgramWindows();
    EXPECT_TRUE(TicketWindow.Create);
    EXPECT_TRUE(TicketWindow.SelectPage);
    EXPECT_TRUE(TicketWindow.PageIndex);
    // Calls through the hook with a null window: the answer is -1, so it cannot be taken for page
    // 0.
    EXPECT_EQ(TicketWindow.PageIndex(nullptr), -1) << "no window, no page";
}

TEST(ProgramWindows, TheGraphWindowIsMadeSizedAndFilledThroughTheHooks) {
    MakeGraphWindow = nullptr;
    SizeGraphWindow = nullptr;
    ShowDrawsGraph = nullptr;
    app::RegisterProgramWindows();
    EXPECT_TRUE(MakeGraphWindow) << "made among the start-up's forms";
    EXPECT_TRUE(SizeGraphWindow) << "sized by Show Graph";
    EXPECT_TRUE(ShowDrawsGraph) << "filled by the drawings editor's double click";
    EXPECT_TRUE(ShowGraphWindow) << "and by the statistics grids'";
    // The hooks outlive the test, so the four graph ones are emptied again for whatever runs later
    // in this process.
    MakeGraphWindow = nullptr;
    SizeGraphWindow = nullptr;
    ShowDrawsGraph = nullptr;
    ShowGraphWindow = nullptr;
}
