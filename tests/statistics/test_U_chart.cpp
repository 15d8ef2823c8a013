// Tests of the graph window (U_chart.h): the graphs of each grid and the picture it writes.
#include "statistics/U_chart.h"

#include "platform/rtl/UserMessage.h"
#include "statistics/U_Child.h"
#include "tests/shell/ShellFixture.h"

#include <gtest/gtest.h>

// Checks graphing from the choice of a column to the finished totals. The first two tests call
// free functions with literal arguments; the last starts the program through its fixture and hands
// the request for a column on to BuildColumnGraph. A column without a graph gives an empty
// optional, so a request has to be tested before it is used.
TEST(GraphRequests, EachGridGraphsItsValueColumnsUnderItsNames) {
    struct Case {
        int page;
        int firstColumn; // the columns before it are refused
        TGraphRequest request;
    } cases[] = {
        {BasePage, 2, {"Baseanalyze", "Base Analyze Graph", "Base Analyze Graph"}},
        {ACPage, 2, {"ACanalyze", "AC Value Graph", "AC Value Graph"}},
        {SumPage, 2, {"Andnumberanalyze", "Number Sum Graph", "Number Sum Graph"}},
        {UnitsPage, 3, {"Unitsorder", "The Units Graph", "The Units Graph"}},
        {GroupsPage, 2, {"zone", "The Zone Graph", "The Zone Graph"}},
        {PastDrawsPage, 3, {"pastdraw", "Past Draws Graph", "Past Draws Graph"}},
        {HotColdPage, 0, {"hotcold", "Hot-Cold Graph", "Hot-Cold Graph"}},
        {PrimePage, 3, {"prime", "Prime Graph", "Prime Graph"}},
        {DivisorPage, 2, {"Divisor", "Divisor Graph", "Divisor Graph"}},
        {MultiplePage, 2, {"Multiple", "Multiple Graph", "Multiples Graph"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.page);
        // With a first column of 0, as for HotColdPage, this loop does not run: no column there is
        // refused.
        for (int column = 0; column < c.firstColumn; ++column)
            EXPECT_EQ(StatisticsGraphRequest(c.page, column), std::nullopt) << column;
        EXPECT_EQ(StatisticsGraphRequest(c.page, c.firstColumn), c.request);
        // The request depends on the page, not on which value column is chosen: UnitsPage answers
        // the same for columns 3 and 8.
        EXPECT_EQ(StatisticsGraphRequest(c.page, c.firstColumn + 5), c.request);
    }
    for (int column = 0; column < 50; ++column) EXPECT_EQ(StatisticsGraphRequest(TrendPage, column), std::nullopt);
    EXPECT_EQ(StatisticsGraphRequest(11, 3), std::nullopt);
    EXPECT_EQ(DrawsGraphRequest("Jackpot649", 0), std::nullopt);
    EXPECT_EQ(DrawsGraphRequest("Jackpot649", 3), (TGraphRequest{"Jackpot649", "Draws Graph", "Draws Graph"}));
}

// The suffix test is case-sensitive and looks at the end of the name alone, so a ".bmp" in a
// folder's name does not count.
TEST(GraphBitmap, NamesEndInBmpAsWrittenAndAnExistingFileIsReplacedAfterYes) {
    struct Case {
        const char* chosen;
        const char* written;
    } cases[] = {{"graph", "graph.bmp"},         {"graph.bmp", "graph.bmp"},   {"graph.BMP", "graph.BMP.bmp"},
                 {"graph.Bmp", "graph.Bmp.bmp"}, {"/a.bmp/g", "/a.bmp/g.bmp"}, {"graph.jpg", "graph.jpg.bmp"}};
    for (const auto& c : cases) EXPECT_EQ(GraphBitmapFileName(c.chosen), c.written) << c.chosen;

    testing_support::TempDir dir;
    rtl::ScriptedMessages messages;
    EXPECT_EQ(GraphBitmapTarget(dir / "new"), dir / "new.bmp");
    EXPECT_TRUE(messages.Shown.empty());
    testing_support::WriteFile(dir / "old.bmp", "BM");
    messages.Answer(rtl::MessageAnswer::No);
    // An empty name tells the caller to write nothing. The answer is queued before the call
    // because the question is asked inside it.
    EXPECT_EQ(GraphBitmapTarget(dir / "old"), "");
    EXPECT_EQ(messages.Shown.at(0), (rtl::UserMessage{"Replace?", "File exists replace it? ",
                                                      rtl::MessageButtons::YesNo, rtl::MessageIcon::Warning}));
    messages.Answer(rtl::MessageAnswer::Yes);
    EXPECT_EQ(GraphBitmapTarget(dir / "old.bmp"), dir / "old.bmp");
}

// The program's fixture under a suite name of this file's own.
class ColumnGraphTest : public ShellTest {};

TEST_F(ColumnGraphTest, TheDrawingsEditorsColumnGraphCountsItsValuesOverEveryDraw) {
    StartProgram();
    main->FormShow();
    const auto request = DrawsGraphRequest(DrawTable, 1);
    // The request is dereferenced below, so the test has to stop here if there is none.
    ASSERT_TRUE(request);
    const TGraphTotal graph = BuildColumnGraph(*request, 1, "PK1");
    EXPECT_EQ(graph.Caption, "Draws Graph");
    EXPECT_EQ(graph.ChartTitle, "Draws Graph(PK1)");
    EXPECT_EQ(graph.Points.size(), 1000u);
    EXPECT_TRUE(data->tmpChartQuery->Active());
    // BuildColumnGraph leaves this query open on the totals, whose closing row is the average.
    data->tmpChartQuery->Last();
    EXPECT_EQ(data->tmpChartQuery->Fields(0)->AsString(), "Average");
}
