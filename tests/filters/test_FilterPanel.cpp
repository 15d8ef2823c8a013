// Tests of the filter panel's layout of conditions and position boxes (FilterPanel.h).
#include "filters/FilterPanel.h"

#include <gtest/gtest.h>

using Boxes = std::array<bool, PositionBoxCount>;

TEST(PositionBoxes, OnlyPositionsWithinTheTicketsAreEnabled) {
    struct Case {
        int numbers;
        // Element i stands for position i + 1, so 6 numbers leave the last two boxes off, and 15
        // numbers simply enable all of them.
        Boxes enabled;
    } cases[] = {
        {0, {}}, // an empty file
        {6, {true, true, true, true, true, true, false, false}},
        {7, {true, true, true, true, true, true, true, false}}, // a bonus number already appended
        {15, {true, true, true, true, true, true, true, true}},
    };
    for (const auto& c : cases) EXPECT_EQ(EnabledPositionBoxes(c.numbers), c.enabled) << c.numbers;
}

TEST(PositionBoxes, ShowTicksTheFirstPickCountBoxes) {
    EXPECT_EQ(PositionBoxesTickedAtShow(6), (Boxes{true, true, true, true, true, true, false, false}));
    // A count of 2 ticks nothing at all, not the first two boxes, and 9 gives the same empty
    // result.
    EXPECT_EQ(PositionBoxesTickedAtShow(2), Boxes{});
    EXPECT_EQ(PositionBoxesTickedAtShow(9), Boxes{});
}

TEST(PositionBoxes, CollectTakesTickedAndEnabledBoxesInOrder) {
    const Boxes ticked = {true, false, true, true, false, false, true, true};
    // The ticks stand at 1, 3, 4, 7 and 8; a six-number ticket disables boxes 7 and 8, so those
    // two drop out.
    EXPECT_EQ(CollectCheckedPositions(ticked, EnabledPositionBoxes(6)), (std::vector<int>{1, 3, 4}));
    EXPECT_EQ(CheckedPositions, (std::vector<int>{1, 3, 4}));
    EXPECT_EQ(CollectCheckedPositions(ticked, EnabledPositionBoxes(8)), (std::vector<int>{1, 3, 4, 7, 8}));
    // The collected positions stay in this global after the call, so it is emptied for later
    // tests.
    CheckedPositions.clear();
}

TEST(FilterPanel, SelectedCountCaption) {
    FilterPanelState panel;
    EXPECT_EQ(SelectedFilterCaption(SelectedFilterCount(panel)), "Selected: 0");
    panel.Checked.fill(true);
    EXPECT_EQ(SelectedFilterCaption(SelectedFilterCount(panel)), "Selected: 22");
}

TEST(FilterPanel, TheHalvesOfTheBalls) {
    // An odd maximum rounds down: 49 / 2 gives 24, so 25 already counts as high.
    EXPECT_EQ(LowHalfEnd(49), 24);
    EXPECT_EQ(LowHalfEnd(50), 25);
    EXPECT_EQ(LowHalfEnd(59), 29);
}
