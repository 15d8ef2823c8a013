// The prepared rule tests the filtering run uses must answer exactly as the plain rule tests: every case below is
// judged both ways.
#include "numbers/U_filter.h"

#include "platform/rtl/Random.h"
#include "platform/rtl/SysUtils.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <utility>
#include <vector>

namespace {

using Numbers = std::vector<int>;

// Both answers of the rule tests for the ticket, with TestAnswerB where the tests leave it.
void ExpectSameAnswers(const Numbers& ticket, const PairedRules& rules) {
    const TicketNumbers members(ticket);
    EXPECT_EQ(CheckNumberGroups(members, PreparedNumberGroups(rules)), CheckNumberGroups(ticket, rules));
    const bool positionSum = CheckPositionSum(ticket, rules);
    TestAnswerB = !positionSum;
    EXPECT_EQ(CheckPositionSum(ticket, PreparedPositionSum(rules)), positionSum);
    EXPECT_EQ(TestAnswerB, positionSum);
}

void ExpectSameAnswers(const Numbers& ticket, const ListRules& rules) {
    const bool mustContain = CheckMustContain(ticket, rules);
    TestAnswerB = !mustContain;
    EXPECT_EQ(CheckMustContain(TicketNumbers(ticket), PreparedMustContain(rules)), mustContain);
    EXPECT_EQ(TestAnswerB, mustContain);
}

// The text, its permitted count after "|" aside, read by whichever of the two parsers accepts it (a paired line without
// "=" loses its first character and mostly fails; a Must Contain line with "=" always fails); at least one must.
void ExpectSameAnswers(const Numbers& ticket, const std::string& ruleText) {
    SCOPED_TRACE("rule \"" + ruleText + "\" ticket " + ::testing::PrintToString(ticket));
    const std::string text = RuleTextWithoutPermit(ruleText);
    int parsed = 0;
    try {
        const PairedRules rules = ParsePairedSpec(text);
        ++parsed;
        ExpectSameAnswers(ticket, rules);
    } catch (const rtl::EConvertError&) {
    }
    try {
        const ListRules rules = ParseListSpec(text);
        ++parsed;
        ExpectSameAnswers(ticket, rules);
    } catch (const rtl::EConvertError&) {
    }
    EXPECT_GT(parsed, 0);
}

} // namespace

TEST(PreparedRules, AnswerAsThePlainTestsForTheExamplesAndEdgeCases) {
    const Numbers example = {5, 8, 12, 20, 33, 41};
    struct Case {
        Numbers ticket;
        const char* text;
    } cases[] = {
        {example, "1 2=5 12 19;0=7;:++"},
        {example, "1 2=5 12 19;0=7;:**"},
        {example, "1 2=5 12 19;0=7;:1"},
        {example, "1 2=5 12 19;0=7;:2 1"},
        {example, "1 2=5 12 19;0=7;:100"},
        {example, "1 2=5 12 19;0=7;:101"},
        {example, "5 12;7 8;:1"},
        {example, "5 12;7 8;:**"},
        {example, "5 12;7 8;:++"},
        {example, "1 2=13;3 4=30-40;:**"},
        {example, "1 7=5;:**"},
        {example, "1=5 5;:1"},
        {example, "0 9=0;:**"},
        {example, "6 6=82;:**"},
        // Numbers written more than once: a group counts each, a Must Contain line asks once.
        {example, "2=5 5;:**"},
        {example, "3=5 5 5;:**"},
        {example, "2=5 5 5;:**"},
        {example, "4=5 5 12 12 7 7;:**"},
        {example, "5 5 41;:**"},
        // Lines without numbers, rules without lines, tails that are no count list.
        {example, "null;:**"},
        {example, "null=null;:**"},
        {example, "=;:**"},
        {example, ":**"},
        {example, ":++"},
        {example, ":0"},
        {example, ":"},
        {example, "1=5;:"},
        {example, "0=7;0=9;0=11;:0"},
        {example, "1=5;1=8;1=99;:3 2|1"},
        {example, "1=5;1=8;1=99;:100 101"},
        {example, "1=5;1=8;:0-10"},
        {example, "1 5 200=5;:1"},
        // Numbers outside 0 to 63 in the ticket and in the rules.
        {{0, 63, 64, -1, 100, 5}, "0 63=0;:**"},
        {{0, 63, 64, -1, 100, 5}, "2=64 65 100 7;:**"},
        {{0, 63, 64, -1, 100, 5}, "3=64 64 100 7;:**"},
        {{0, 63, 64, -1, 100, 5}, "64 100;100 5 0;101;:2"},
        {{0, 63, 64, -1, 100, 5}, "3 4=63 64 62;4=64;:++"},
        {{0, 63, 64, -1, 100, 5}, "1 2 3 4 5 6=231;:**"},
        {{-2147483647, 2147483647, 7}, "1 2 3=7;1 2=0;:**"},
        {{-2147483647, 2147483647, 7}, "2147483647 7;:**"},
        // Seventy hits in one group, and lines that reach the tail's bound.
        {{}, "0=1-70;:**"},
        {{0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23,
          24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43, 44, 45, 46, 47,
          48, 49, 50, 51, 52, 53, 54, 55, 56, 57, 58, 59, 60, 61, 62, 63, 64, 65, 66, 67, 68, 69, 70},
         "70=1-70;64=0-63;65=0-63 0;63=0-63;:**"},
        {{0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21,
          22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43,
          44, 45, 46, 47, 48, 49, 50, 51, 52, 53, 54, 55, 56, 57, 58, 59, 60, 61, 62, 63, 64},
         "64=0-63;63=0-62;:**"},
        {{}, "1 2=0;:**"},
        {{7}, "7;:1"},
    };
    for (const auto& c : cases) ExpectSameAnswers(c.ticket, c.text);
}

TEST(PreparedRules, NeverHoldForHandMadeRulesWithoutATailAndReadShortLinesAsEmpty) {
    const Numbers ticket = {1, 2, 3};
    const TicketNumbers members(ticket);
    EXPECT_FALSE(CheckNumberGroups(members, PreparedNumberGroups(PairedRules{})));
    EXPECT_FALSE(CheckNumberGroups(members, PreparedNumberGroups(PairedRules{{}})));
    EXPECT_FALSE(CheckPositionSum(ticket, PreparedPositionSum(PairedRules{{}})));
    EXPECT_FALSE(CheckMustContain(members, PreparedMustContain(ListRules{})));
    EXPECT_FALSE(CheckNumberGroups(members, PreparedNumberGroups()));
    EXPECT_FALSE(CheckMustContain(members, PreparedMustContain()));
    EXPECT_FALSE(CheckPositionSum(ticket, PreparedPositionSum()));
    // A line short of its second list reads it as empty.
    const PairedRules shortLine = {{{0}}, {{RuleTailAll}}};
    EXPECT_TRUE(CheckNumberGroups(ticket, shortLine));
    EXPECT_TRUE(CheckNumberGroups(members, PreparedNumberGroups(shortLine)));
    EXPECT_EQ(CheckPositionSum(ticket, PreparedPositionSum(shortLine)), CheckPositionSum(ticket, shortLine));
}

TEST(PreparedRules, AnswerAsThePlainTestsForNegativeNumbersInHandMadeRules) {
    // No rule text can hold a negative number; hand-made rules can.
    const Numbers ticket = {-1, 5, 70, -64};
    const PairedRules paired = {{{2, 3}, {-1, -1, 5, 9}}, {{-1, 4}, {-64, 70}}, {{1, -3}, {65, 4}}, {{2, 1}}};
    const ListRules list = {{-1, 5}, {-64, -2}, {-1, -1, 70}, {1, 2}};
    ExpectSameAnswers(ticket, paired);
    ExpectSameAnswers(ticket, list);
}

TEST(PreparedRules, AnswerAsThePlainTestsForRandomTicketsAndRules) {
    rtl::TRandom random(20261212);
    // Numbers mostly ball numbers, now and then one outside 0 to 63 (rule texts hold no negative number).
    auto number = [&random]() { return random.Next(10) == 0 ? random.Next(80) : random.Next(50); };
    auto list = [&](int most) {
        std::string text;
        const int count = random.Next(most + 1);
        for (int i = 0; i < count; ++i) {
            if (i) text += " ";
            const int x = number();
            text += random.Next(6) == 0 ? rtl::IntToStr(x) + "-" + rtl::IntToStr(x + random.Next(5)) : rtl::IntToStr(x);
        }
        return text.empty() ? std::string("null") : text;
    };
    const char* const tails[] = {"++", "**", "0", "1", "2 1", "3 2 1|2", "0-2", "100", "101"};
    for (int round = 0; round < 400; ++round) {
        Numbers ticket;
        const int size = random.Next(9);
        for (int i = 0; i < size; ++i) ticket.push_back(random.Next(20) == 0 ? -random.Next(5) : number());

        std::string paired, plain;
        const int lines = random.Next(5);
        for (int i = 0; i < lines; ++i) {
            // Small counts and positions, groups of up to twelve numbers with repeats, sums around ticket sums.
            std::string counts;
            for (int k = random.Next(3); k >= 0; --k)
                counts += (counts.empty() ? "" : " ") + rtl::IntToStr(random.Next(5));
            paired += counts + "=" + list(12) + ";";
            plain += list(3) + ";";
        }
        const std::string tail = std::string(":") + tails[random.Next(9)];
        ExpectSameAnswers(ticket, paired + tail);
        ExpectSameAnswers(ticket, plain + tail);
        // Position sums that the ticket can meet: the sum of some of its positions, or near it.
        std::string sums;
        for (int i = 0; i < lines; ++i) {
            int sum = 0;
            std::string positions;
            for (int k = random.Next(4); k >= 0; --k) {
                const int p = random.Next(size + 2);
                if (p >= 1 && p <= size) sum += ticket[static_cast<size_t>(p - 1)];
                positions += (positions.empty() ? "" : " ") + rtl::IntToStr(p);
            }
            sums += positions + "=" + rtl::IntToStr(std::max(0, sum + random.Next(3) - 1)) + ";";
        }
        ExpectSameAnswers(ticket, sums + tail);
    }
}

// The AC value of ball numbers is counted with bit masks, of any other numbers pair by pair: moving the numbers out of
// 0 to 63 changes no difference, so both ways must give the same value.
TEST(AcValue, CountsTheSameDifferencesForBallNumbersAndForAnyOthers) {
    auto acOf = [](const Numbers& numbers, int shift) {
        Numbers moved = numbers;
        for (int& x : moved) x += shift;
        int value = 0;
        CheckAcValue(moved, NumberList{}, 0, true, value);
        return value;
    };
    const Numbers cases[] = {{},          {7}, {7, 7}, {0, 63}, {1, 1, 5}, {3, 8, 15, 22, 31, 40}, {0, 0, 0, 63, 63},
                             {9, 2, 9, 4}};
    for (const Numbers& numbers : cases)
        EXPECT_EQ(acOf(numbers, 0), acOf(numbers, 1000)) << ::testing::PrintToString(numbers);
    EXPECT_EQ(acOf({1, 1, 5}, 0), 2);   // 0 and 4
    EXPECT_EQ(acOf({0, 63, 31}, 0), 3); // 31, 32 and 63

    rtl::TRandom random(49);
    for (int round = 0; round < 300; ++round) {
        Numbers numbers;
        for (int i = random.Next(9); i > 0; --i) numbers.push_back(random.Next(64));
        EXPECT_EQ(acOf(numbers, 0), acOf(numbers, 1000)) << ::testing::PrintToString(numbers);
    }
}

// The values of one pass must be the values of the property tests, one by one.
void ExpectPropertyValuesOfTheTests(const Numbers& numbers, int lowEnd, int maxNumber) {
    SCOPED_TRACE(::testing::PrintToString(numbers) + " halves at " + rtl::IntToStr(lowEnd));
    std::array<int, PropertyCount> values;
    values.fill(-12345);
    ComputePropertyValues(numbers, NumberFacts(lowEnd, maxNumber), PastDrawMarks(PastDrawNumbers), ~uint32_t{0},
                          values);
    const NumberList none;
    int v = 0;
    auto value = [&v](bool) { return v; };
    EXPECT_EQ(values[0], value(CheckOddCount(numbers, none, true, v)));
    EXPECT_EQ(values[2], value(CheckOddInRange(numbers, none, 1, lowEnd, true, v)));
    EXPECT_EQ(values[3], value(CheckOddInRange(numbers, none, lowEnd + 1, maxNumber, true, v)));
    EXPECT_EQ(values[4], value(CheckMaxNumber(numbers, none, true, v)));
    EXPECT_EQ(values[5], value(CheckMinNumber(numbers, none, true, v)));
    EXPECT_EQ(values[6], value(CheckPrimeCount(numbers, none, true, v)));
    EXPECT_EQ(values[7], value(CheckAcValue(numbers, none, 1, true, v)));
    EXPECT_EQ(values[8], value(CheckMinDistance(numbers, none, true, v)));
    EXPECT_EQ(values[9], value(CheckMaxDistance(numbers, none, true, v)));
    EXPECT_EQ(values[10], value(CheckSum(numbers, none, true, v)));
    EXPECT_EQ(values[11], value(CheckAverage(numbers, none, true, v)));
    EXPECT_EQ(values[12], value(CheckLowSum(numbers, none, 1, lowEnd, true, v)));
    EXPECT_EQ(values[13], value(CheckHighSum(numbers, none, lowEnd + 1, maxNumber, true, v)));
    EXPECT_EQ(values[14], value(CheckOddSum(numbers, none, true, v)));
    EXPECT_EQ(values[15], value(CheckEvenSum(numbers, none, true, v)));
    // The tests that cannot deliver their value hold for it alone and not for its neighbours.
    const std::pair<int, bool (*)(std::span<const int>, AllowedValues)> judged[] = {
        {1, CheckEvenCount}, {16, CheckPastDrawHits}, {17, CheckUnitSum}, {18, CheckUnitKinds}};
    for (const auto& [slot, test] : judged) {
        const int x = values[static_cast<size_t>(slot)];
        EXPECT_TRUE(test(numbers, NumberList{x})) << "slot " << slot;
        EXPECT_FALSE(test(numbers, NumberList{x - 1, x + 1})) << "slot " << slot;
    }
}

TEST(PropertyValues, AreTheValuesOfTheSinglePropertyTests) {
    PastDrawNumbers = {4, 9, 17, 23, 41};
    const Numbers cases[] = {{},
                             {17},
                             {3, 8, 15, 22, 31, 40},
                             {5, 8, 12, 20, 33, 41},
                             {25, 26, 49, 1, 2, 3},
                             {7, 7, 7},
                             {-13, 0, 64, 100, 2147483647, -2147483647},
                             {1000, 59, 61, 53, 2}};
    for (const Numbers& numbers : cases) {
        ExpectPropertyValuesOfTheTests(numbers, 25, 49);
        ExpectPropertyValuesOfTheTests(numbers, 29, 56);
        ExpectPropertyValuesOfTheTests(numbers, 30, 10); // halves the wrong way round
    }
    PastDrawNumbers = {4, 4, 70, -1}; // no list of distinct ball numbers
    ExpectPropertyValuesOfTheTests({4, 70, -1, 5}, 25, 49);

    rtl::TRandom random(6);
    PastDrawNumbers = {2, 7, 9, 13, 18, 21, 24, 27, 30, 33, 36, 38, 41, 44, 47, 49};
    for (int round = 0; round < 300; ++round) {
        Numbers numbers;
        for (int i = random.Next(9); i > 0; --i)
            numbers.push_back(random.Next(20) ? random.Next(50) : random.Next(200) - 100);
        ExpectPropertyValuesOfTheTests(numbers, 25, 49);
    }
}
