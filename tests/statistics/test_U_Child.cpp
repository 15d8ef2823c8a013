#include "statistics/U_Child.h"

#include "platform/rtl/Files.h"
#include "shell/U_DaModal.h"
#include "tests/platform/rtl/FileSizeLimit.h"
#include "tests/shell/ShellFixture.h"

#include <gtest/gtest.h>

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
    EXPECT_EQ(StatOptionNumber("7"), 7);
    EXPECT_EQ(StatOptionNumber("seven"), 3);
    EXPECT_EQ(StatOptionNumber(""), 3);
}

// The window on the demonstration game (6/49 with one bonus number, its last 50 draws the range).
class StatisticsWindowOnTheGame : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        StartProgram();
        main->FormShow();
        window = std::make_unique<TfrmSta>(*main);
        window->ShowTable = [&](int page, const TStatGridLook& look) { shown.push_back({page, look.TableName}); };
        window->ApplyTrendFilter = [&](TTrendFilter filter) { filters.push_back(filter); };
        window->CloseGraphWindow = [&] { ++graphCloses; };
    }
    void TearDown() override {
        window.reset();
        StatPositions.clear();
        ShellTest::TearDown();
    }
    // Opening as the form does: the trend page first, then the show.
    void Open() {
        window->PageShow(TrendPage);
        window->FormShow();
    }
    std::string MainSetFile() const { return LotteryDir + "mainset.ini"; }

    std::unique_ptr<TfrmSta> window;
    std::vector<std::pair<int, std::string>> shown;
    std::vector<TTrendFilter> filters;
    int graphCloses = 0;
};

TEST_F(StatisticsWindowOnTheGame, OpensOnTheTrendPageThenOnTheKeptPage) {
    EXPECT_TRUE(StatisticsOpen);
    EXPECT_TRUE(main->fwStatusBar->Visible());
    WriteFile(MainSetFile(), MainSet("4"));
    Open();
    EXPECT_EQ(shown, (std::vector<std::pair<int, std::string>>{{0, "Numberdistribute"}, {4, "Unitsorder"}}));
    EXPECT_EQ(filters, std::vector<TTrendFilter>{TTrendFilter::All});
    EXPECT_EQ(window->ActivePage, UnitsPage);
    EXPECT_EQ(StatPositions, (std::vector<int>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(window->PositionBoxes, StatPositionBoxesAtShow(6, 1));
}

TEST_F(StatisticsWindowOnTheGame, AKeptPageThatIsNoPageOrNoNumberChangesNothingOrShowsNone) {
    for (const char* line1 : {"x", ""}) {
        shown.clear();
        WriteFile(MainSetFile(), MainSet(line1));
        Open();
        EXPECT_EQ(window->ActivePage, TrendPage) << line1;
        EXPECT_EQ(shown.size(), 1u) << line1;
    }
    rtl::DeleteFile(MainSetFile());
    Open();
    EXPECT_EQ(window->ActivePage, TrendPage);
    // A number outside 0 to 10 leaves no page selected; closing keeps -1.
    WriteFile(MainSetFile(), MainSet("12"));
    shown.clear();
    Open();
    EXPECT_EQ(window->ActivePage, -1);
    EXPECT_EQ(shown.size(), 1u); // only the trend page of the opening
    window->FormClose();
    EXPECT_EQ(ReadFile(MainSetFile()), MainSet("-1"));
}

TEST_F(StatisticsWindowOnTheGame, TheRangeChangeRebuildsThePageShowingWithoutItsTrendFilter) {
    Open();
    window->RadioButtonClick(TTrendFilter::Even);
    filters.clear();
    shown.clear();
    main->qhfrComboBoxChange();
    EXPECT_EQ(shown, (std::vector<std::pair<int, std::string>>{{0, "Numberdistribute"}}));
    EXPECT_TRUE(filters.empty());
    // Shown again, the page re-applies the filter chosen.
    window->PageShow(TrendPage);
    EXPECT_EQ(filters, std::vector<TTrendFilter>{TTrendFilter::Even});
    // Another page is rebuilt the same way; once the window is closed nothing is.
    window->PageShow(PrimePage);
    shown.clear();
    main->qhfrComboBoxChange();
    EXPECT_EQ(shown, (std::vector<std::pair<int, std::string>>{{8, "prime"}}));
    window->FormClose();
    shown.clear();
    main->qhfrComboBoxChange();
    EXPECT_TRUE(shown.empty());
}

TEST_F(StatisticsWindowOnTheGame, PositionsAndOptionsRebuildTheirPageAfterClosingTheGraph) {
    Open();
    window->PageShow(BasePage);
    shown.clear();
    window->PositionBoxes.Ticked = Boxes({});
    window->baCheckBox1Click();
    EXPECT_TRUE(StatPositions.empty());
    EXPECT_EQ(graphCloses, 1);
    EXPECT_EQ(shown, (std::vector<std::pair<int, std::string>>{{1, "Baseanalyze"}}));
    EXPECT_EQ(data->staQuery->RecordCount(), 50); // every draw, its values empty

    // The hot-cold page does not depend on positions: a click only closes the graph.
    window->PageShow(HotColdPage);
    shown.clear();
    window->PositionBoxes.Ticked = Boxes({1, 2});
    window->baCheckBox1Click();
    EXPECT_EQ(StatPositions, (std::vector<int>{1, 2}));
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(graphCloses, 2);

    // Seven groups, then away and back: the combo shows "3" again and the table has three groups.
    window->PageShow(GroupsPage);
    window->zoneListComboBox = "7";
    window->OptionChange(GroupsPage);
    EXPECT_EQ(data->staQuery->FieldCount(), 2 + 7);
    window->PageShow(PrimePage);
    shown.clear();
    graphCloses = 0;
    window->PageShow(GroupsPage);
    EXPECT_EQ(window->zoneListComboBox, "3");
    EXPECT_EQ(data->staQuery->FieldCount(), 2 + 3);
    // The combo's change builds once, the show once more.
    EXPECT_EQ(shown, (std::vector<std::pair<int, std::string>>{{5, "zone"}, {5, "zone"}}));
    EXPECT_EQ(graphCloses, 1);
    // Options that are no number count as 3.
    window->divListComboBox = "x";
    window->OptionChange(DivisorPage);
    EXPECT_EQ(data->staQuery->FieldCount(), 2 + 3 + 1); // the remainders 0 to 2 and c
}

TEST_F(StatisticsWindowOnTheGame, ClosingKeepsThePageInLineOneOfMainSet) {
    Open();
    window->PageShow(DivisorPage);
    TicketsOpen = true;
    window->FormClose();
    EXPECT_FALSE(StatisticsOpen);
    EXPECT_TRUE(main->fwStatusBar->Visible()); // the ticket window still shows the range
    EXPECT_EQ(ReadFile(MainSetFile()), MainSet("9"));

    // No file: none is made. A file that cannot be written: said, and the close goes on.
    for (bool present : {false, true}) {
        TicketsOpen = false;
        TfrmSta again(*main);
        again.ActivePage = PrimePage;
        if (!present) rtl::DeleteFile(MainSetFile());
        messages.Shown.clear();
        {
            testing_support::FileSizeLimit full(16);
            again.FormClose();
        }
        EXPECT_FALSE(StatisticsOpen);
        EXPECT_FALSE(main->fwStatusBar->Visible());
        if (!present) {
            EXPECT_FALSE(rtl::FileExists(MainSetFile()));
            EXPECT_TRUE(messages.Shown.empty());
            WriteFile(MainSetFile(), MainSet("9"));
        } else {
            ASSERT_EQ(messages.Shown.size(), 1u);
            EXPECT_EQ(messages.Shown[0].Title, "Error!");
            EXPECT_NE(messages.Shown[0].Text.find(MainSetFile()), std::string::npos) << messages.Shown[0].Text;
            EXPECT_EQ(ReadFile(MainSetFile()), MainSet("9"));
        }
    }
}

TEST_F(StatisticsWindowOnTheGame, NextDrawMarksToggleOnTheNextDrawRowAndKeepTheirPlaces) {
    Open();
    db::TQuery& trend = *data->staQuery;
    const std::string marks = LotteryDir + "Num_Dis_Next.nxt";
    trend.Last(); // the next-draw row
    ASSERT_EQ(trend.Fields(0)->AsString(), "");
    EXPECT_EQ(trend.Fields(7)->AsString(), "==");
    ASSERT_TRUE(ToggleNextDrawMark(trend, 7, 49, LotteryDir));
    std::string line = ReadFile(marks);
    ASSERT_EQ(line.size(), 98u + 2);
    EXPECT_EQ(line.substr(12, 2), "07");
    EXPECT_EQ(line.substr(98), "\r\n");
    EXPECT_EQ(line.substr(0, 12), std::string(12, '='));
    ASSERT_TRUE(ToggleNextDrawMark(trend, 7, 49, LotteryDir));
    EXPECT_EQ(ReadFile(marks), std::string(98, '=') + "\r\n");

    // A dated row and the date column take no marks.
    ASSERT_TRUE(ToggleNextDrawMark(trend, 10, 49, LotteryDir));
    const std::string before = ReadFile(marks);
    EXPECT_FALSE(ToggleNextDrawMark(trend, 0, 49, LotteryDir));
    trend.First();
    const std::string cell = trend.Fields(10)->AsString();
    EXPECT_FALSE(ToggleNextDrawMark(trend, 10, 49, LotteryDir));
    EXPECT_EQ(trend.Fields(10)->AsString(), cell);
    EXPECT_EQ(ReadFile(marks), before);

    // A file shorter than the game (written for a smaller game): the cells past its end are empty; a mark set on
    // one is written at its own number, and the empty cells as unmarked.
    WriteFile(marks, "==03==\r\n");
    window->PageShow(TrendPage);
    trend.Last();
    EXPECT_EQ(trend.Fields(2)->AsString(), "03");
    EXPECT_EQ(trend.Fields(30)->AsString(), "");
    ASSERT_TRUE(ToggleNextDrawMark(trend, 30, 49, LotteryDir));
    line = ReadFile(marks);
    ASSERT_EQ(line.size(), 100u);
    EXPECT_EQ(line.substr(0, 6), "==03==");
    EXPECT_EQ(line.substr(58, 2), "30");
    window->PageShow(TrendPage);
    trend.Last();
    EXPECT_EQ(trend.Fields(30)->AsString(), "30");
    EXPECT_EQ(trend.Fields(2)->AsString(), "03");
}
