// Tests of the number picker's logic (U_select.h).
#include "tickets/U_select.h"
#include "platform/rtl/UserMessage.h"

#include <gtest/gtest.h>

namespace {

// The picked numbers of the picker, ascending.
std::vector<int> PickedOf(const TNumberPicker& picker) {
    std::vector<int> picked;
    for (int n = 1; n <= PickerButtons; ++n)
        if (picker.Picked(n)) picked.push_back(n);
    return picked;
}

} // namespace

TEST(NumberPicker, PickPanelCollectsTheEditsAndCountsThem) {
    const std::string text = CollectPickedText({"03", "12", "40", "", "7"});
    EXPECT_EQ(text, "03 12 40 7 "); // an empty edit takes no place
    EXPECT_EQ(PickPanelLabel(GeneratePage, text), "Picked 4 Numbers.");
    EXPECT_EQ(PickPanelLabel(WheelsPage, CollectPickedText({"01", "02"})), "Selected 2 Numbers.");
    EXPECT_EQ(PickPanelLabel(GeneratePage, ""), "Picked 0 Numbers.");
    // Fifteen empty edits pick nothing.
    EXPECT_EQ(CollectPickedText(std::vector<std::string>(15)), "");
    EXPECT_EQ(PickPanelLabel(GeneratePage, CollectPickedText(std::vector<std::string>(15))), "Picked 0 Numbers.");
}

TEST(NumberPicker, ShowMarksTheTypedNumbersAndDisablesThoseAboveTheHighest) {
    TNumberPicker picker(CollectPickedText({"03", "12", "55", "ab", "7", "49"}), "Picked 6 Numbers.");
    picker.FormShow(49);
    for (int n = 1; n <= PickerButtons; ++n) EXPECT_EQ(picker.Enabled(n), n <= 49) << n;
    // "55" names a disabled button, "ab" and "7" none; the words after them are read as they stand.
    EXPECT_EQ(PickedOf(picker), (std::vector<int>{3, 12, 49}));
    EXPECT_EQ(picker.LMDLabel30, "Picked 6 Numbers.");
    // A disabled button cannot be picked.
    picker.LMDTextButton1Click(50);
    EXPECT_FALSE(picker.Picked(50));
    EXPECT_EQ(picker.winngsMemo, "03 12 55 ab 7 49 ");
}

TEST(NumberPicker, ClicksToggleAndTheMemoListsThePicksInOrder) {
    TNumberPicker picker("", "Picked 0 Numbers.");
    picker.FormShow(49);
    for (int n : {12, 3, 40}) picker.LMDTextButton1Click(n);
    EXPECT_EQ(picker.winngsMemo, "03 12 40 ");
    EXPECT_EQ(picker.LMDLabel30, "Picked 3 Numbers.");
    picker.LMDTextButton1Click(12);
    EXPECT_EQ(picker.winngsMemo, "03 40 ");
    picker.LMDTextButton1Click(3);
    picker.LMDTextButton1Click(40);
    EXPECT_EQ(picker.winngsMemo, "");
    EXPECT_EQ(picker.LMDLabel30, "Picked 0 Numbers.");
}

TEST(NumberPicker, OkFillsThePageEdits) {
    TNumberPicker picker("", "");
    picker.FormShow(49);
    for (int n : {41, 5, 17, 23, 9}) picker.LMDTextButton1Click(n);
    // Generate: the count 5 and the first five edits; the edits above keep their texts.
    EXPECT_EQ(picker.LMDTextButton61Click(GeneratePage), (TPickedNumbers{5, {"05", "09", "17", "23", "41"}}));
    // Wheels: all thirty-five edits, those past the picks emptied.
    TPickedNumbers wheels = picker.LMDTextButton61Click(WheelsPage);
    EXPECT_EQ(wheels.Count, 5);
    ASSERT_EQ(wheels.EditTexts.size(), 35u);
    EXPECT_EQ(std::vector<std::string>(wheels.EditTexts.begin(), wheels.EditTexts.begin() + 5),
              (std::vector<std::string>{"05", "09", "17", "23", "41"}));
    for (size_t i = 5; i < 35; ++i) EXPECT_EQ(wheels.EditTexts[i], "") << i;

    // Ok without a click gives back what the edits held, as long as each held two characters.
    TNumberPicker untouched(CollectPickedText({"03", "12", "40", "41", "42", "43"}), "");
    untouched.FormShow(49);
    EXPECT_EQ(untouched.LMDTextButton61Click(GeneratePage), (TPickedNumbers{6, {"03", "12", "40", "41", "42", "43"}}));
    // No picks at all: the count 0 (an entry no combo offers) and nothing to fill.
    TNumberPicker none("", "");
    EXPECT_EQ(none.LMDTextButton61Click(GeneratePage), (TPickedNumbers{0, {}}));

    // More picks than the page's edits (the Wheels page's edits follow the Generate page's) are refused.
    TNumberPicker many("", "");
    many.FormShow(59);
    for (int n = 1; n <= 51; ++n) many.LMDTextButton1Click(n);
    EXPECT_THROW(many.LMDTextButton61Click(GeneratePage), rtl::EUserMessage);
    EXPECT_THROW(many.LMDTextButton61Click(WheelsPage), rtl::EUserMessage);
    many.LMDTextButton1Click(51); // taken back: 50
    EXPECT_EQ(many.LMDTextButton61Click(GeneratePage).Count, 50);
    for (int n = 36; n <= 50; ++n) many.LMDTextButton1Click(n);
    EXPECT_EQ(many.LMDTextButton61Click(WheelsPage).EditTexts.size(), 35u);
}

// Empty edits between the picks: the picker shows every pick after a gap, and Ok without a click gives back exactly
// those, closing the gaps (on the Wheels page the edits past them emptied).
TEST(NumberPicker, PicksAfterAnEmptyEditAreShownAndGivenBack) {
    TNumberPicker picker(CollectPickedText({"05", "", "07", "", "", "12"}), "");
    picker.FormShow(49);
    EXPECT_EQ(PickedOf(picker), (std::vector<int>{5, 7, 12}));
    EXPECT_EQ(picker.LMDTextButton61Click(GeneratePage), (TPickedNumbers{3, {"05", "07", "12"}}));
    TPickedNumbers wheels = picker.LMDTextButton61Click(WheelsPage);
    EXPECT_EQ(wheels.Count, 3);
    std::vector<std::string> expected(35);
    expected[0] = "05", expected[1] = "07", expected[2] = "12";
    EXPECT_EQ(wheels.EditTexts, expected);
}
