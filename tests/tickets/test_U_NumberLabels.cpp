// Tests of the number-label table the generators write from (U_NumberLabels.h).
#include "tickets/U_NumberLabels.h"

#include "platform/rtl/SysUtils.h"
#include "platform/rtl/UserMessage.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>

using rtl::TStringList;

namespace {

// The table as texts, "-" for a null slot.
std::array<std::string, NumberLabelSlots> Slots() {
    std::array<std::string, NumberLabelSlots> texts;
    // A null slot is mapped to "-" before it reaches std::string, which may not be built from a
    // null pointer. The texts are copied, so a snapshot taken before a fill stays as it was and
    // can be compared afterwards.
    for (int p = 0; p < NumberLabelSlots; ++p) texts[p] = NumberLabels[p] ? NumberLabels[p] : "-";
    return texts;
}

TStringList AllSixty() {
    TStringList picks;
    for (int n = 1; n <= 60; ++n) picks.Add(rtl::Format("%.2d", n));
    return picks;
}

// Fills the table with a known state: slot p holds the label of 60 - p.
void FillDescending() {
    // The table is a global that outlives each test, so a test that looks at kept slots sets all
    // sixty first. Counting down puts "60" into slot 0 and "01" into slot 59.
    TStringList picks;
    for (int n = 60; n >= 1; --n) picks.Add(rtl::Format("%.2d", n));
    FillNumberLabels(picks, 60);
}

} // namespace

TEST(NumberLabels, AreTheSixtyConstantTwoDigitTexts) {
    for (int n = 1; n <= 60; ++n) {
        // The assertion ends the test on a null label, since strlen would read through it next.
        ASSERT_NE(NumberLabelOf(n), nullptr);
        EXPECT_EQ(std::strlen(NumberLabelOf(n)), 2u);
        EXPECT_EQ(NumberLabelOf(n), rtl::Format("%.2d", n));
    }
    EXPECT_EQ(NumberLabelOf(0), nullptr);
    EXPECT_EQ(NumberLabelOf(61), nullptr);
}

TEST(FillNumberLabels, PutsTheLabelOfPickPIntoSlotP) {
    FillNumberLabels(AllSixty(), 60);
    // Both sides are char pointers, so EXPECT_EQ compares addresses: a copy with the same text
    // would fail.
    for (int p = 0; p < 60; ++p) EXPECT_EQ(NumberLabels[p], NumberLabelOf(p + 1)) << p; // the constant itself

    // Going back to the descending state makes kept slots tell themselves apart: slot 4 must still
    // read "56", where the fill before had left "05".
    FillDescending();
    TStringList picks = {"03", "17", "25", "60"};
    FillNumberLabels(picks, 60);
    auto slots = Slots();
    EXPECT_EQ(slots[0], "03");
    EXPECT_EQ(slots[1], "17");
    EXPECT_EQ(slots[2], "25");
    EXPECT_EQ(slots[3], "60");
    for (int p = 4; p < 60; ++p) EXPECT_EQ(slots[p], rtl::Format("%.2d", 60 - p)) << "slot " << p << " kept";
}

TEST(FillNumberLabels, KeepsTheSlotsBeyondAShorterFillAndChangesNothingForNoPicks) {
    // The second fill is shorter than the first, so slots 3 and 4 still hold "04" and "05" from
    // the first one.
    FillNumberLabels(TStringList{"01", "02", "03", "04", "05"}, 49);
    FillNumberLabels(TStringList{"10", "20", "30"}, 49);
    auto slots = Slots();
    EXPECT_EQ(slots[2], "30");
    EXPECT_EQ(slots[3], "04");
    EXPECT_EQ(slots[4], "05");
    FillNumberLabels(TStringList{}, 49);
    EXPECT_EQ(Slots(), slots);
}

TEST(FillNumberLabels, FillsOnlyTheFirstSixtySlotsOfALongerList) {
    FillDescending();
    TStringList picks = AllSixty();
    // The sixty-first entry is no number at all, yet the fill must not throw: entries past the
    // last slot are not checked.
    picks.Add("whatever");
    FillNumberLabels(picks, 60);
    for (int p = 0; p < 60; ++p) EXPECT_EQ(NumberLabels[p], NumberLabelOf(p + 1)) << p;
}

TEST(FillNumberLabels, RefusesPicksThatNameNoNumberOfTheGameBeforeChangingAnySlot) {
    // The upper bound in the message is the smaller of maxNumber and 60, so "61" with 75 is told
    // "01 to 60". In the first case a valid "03" stands before the bad "7", which shows that the
    // whole list is checked before slot 0 is written. The repeated "09" is found although "10"
    // stands between.
    struct Case {
        TStringList picks;
        int maxNumber;
        const char* message;
    } cases[] = {
        {{"03", "7", "12"}, 49, "The number \"7\" is not one of 01 to 49, Please correct it!"},
        {{"00"}, 49, "The number \"00\" is not one of 01 to 49, Please correct it!"},
        {{"61"}, 60, "The number \"61\" is not one of 01 to 60, Please correct it!"},
        {{"50"}, 49, "The number \"50\" is not one of 01 to 49, Please correct it!"},
        {{"61"}, 75, "The number \"61\" is not one of 01 to 60, Please correct it!"},
        {{"007"}, 49, "The number \"007\" is not one of 01 to 49, Please correct it!"},
        {{" 7"}, 49, "The number \" 7\" is not one of 01 to 49, Please correct it!"},
        {{"7 "}, 49, "The number \"7 \" is not one of 01 to 49, Please correct it!"},
        {{"ab"}, 49, "The number \"ab\" is not one of 01 to 49, Please correct it!"},
        {{""}, 49, "The number \"\" is not one of 01 to 49, Please correct it!"},
        {{"01", "17", "17", "60"}, 60, "The number 17 is picked twice, Please correct it!"},
        {{"09", "10", "09"}, 49, "The number 09 is picked twice, Please correct it!"},
    };
    rtl::ScriptedMessages messages;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.picks.Text());
        // Each case starts from the same known table, so a slot written by a refused fill shows up
        // in the comparison after the catch.
        FillDescending();
        const auto before = Slots();
        try {
            FillNumberLabels(c.picks, c.maxNumber);
            ADD_FAILURE() << "accepted";
        } catch (const rtl::EUserMessage& e) {
            EXPECT_EQ(e.Msg.Title, "Error!");
            EXPECT_EQ(e.Msg.Icon, rtl::MessageIcon::Error);
            EXPECT_EQ(e.Msg.Text, c.message);
        }
        EXPECT_EQ(Slots(), before);
    }
    EXPECT_TRUE(messages.Shown.empty()) << "the caller shows the message";
}
