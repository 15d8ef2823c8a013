// Tests of the number rules (U_filter.h): the property tests, the list and paired rule parsers, OR rules.
#include "numbers/U_filter.h"

#include "platform/rtl/SysUtils.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <map>
#include <set>
#include <string>
#include <utility>

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::UnorderedElementsAre;

// ---- number lists ---------------------------------------------------------------------------------------------

TEST(ParseNumberList, ReadsNumbersAndRangesInTextOrderWithDuplicates) {
    // An empty text and "null" both mean the empty list. A range whose high end lies below its low
    // end adds nothing and is no error, so "12-10 4" gives just {4}. Numbers are neither sorted
    // nor made unique.
    struct Case {
        const char* text;
        NumberList expected;
    } cases[] = {
        {"", {}},
        {"null", {}},
        {"3-3", {3}},
        {"07 7", {7, 7}},
        {"10-12 5 5", {10, 11, 12, 5, 5}},
        {"01 02 10-12", {1, 2, 10, 11, 12}},
        {"12-10", {}},
        {"12-10 4", {4}},
        {"0", {0}},
        {"+5", {5}},
        {"3--1", {}}, // the high end -1 lies below the low end
        {"2147483646-2147483647", {2147483646, 2147483647}},
    };
    for (const auto& c : cases) EXPECT_EQ(ParseNumberList(c.text), c.expected) << "'" << c.text << "'";
}

// The message quotes the piece that failed to convert, which for a range is one of its ends. A
// token is split at its first "-", so "1-2-3" fails on its high end "2-3", and "-1" fails on an
// empty low end. Two blanks in a row, or a blank at either end of the text, make an empty token.
TEST(ParseNumberList, RefusesMalformedTokensWithTheConversionMessage) {
    struct Case {
        const char* text;
        const char* badToken;
    } cases[] = {
        {"1  2", ""},     {" 1", ""},     {"1 2 ", ""},   {"-1", ""},       {"1-2-3", "2-3"},
        {"a", "a"},       {"1|1", "1|1"}, {"5 x 7", "x"}, {"3-", ""},       {"1,2", "1,2"},
        {"NULL", "NULL"}, {" ", ""},      {"1-2 3 ", ""}, {"1\t2", "1\t2"},
    };
    for (const auto& c : cases) {
        try {
            ParseNumberList(c.text);
            // ADD_FAILURE does not throw, so a text that was wrongly accepted is reported here and
            // the loop goes on with the next case.
            ADD_FAILURE() << "accepted '" << c.text << "'";
        } catch (const rtl::EConvertError& e) {
            EXPECT_EQ(e.Message, std::string("'") + c.badToken + "' is not a valid integer value") << c.text;
        }
    }
}

// Two bounds are at work: one range may expand to 10000 values, and the whole list may hold
// 100000. Both limits are inclusive.
TEST(ParseNumberList, RefusesRangesThatWouldExpandWithoutBound) {
    EXPECT_THROW(ParseNumberList("1-2000000000"), rtl::EConvertError);
    EXPECT_THROW(ParseNumberList("0-10000"), rtl::EConvertError); // 10001 values
    EXPECT_THROW(ParseNumberList("0-2147483647"), rtl::EConvertError);
    EXPECT_EQ(ParseNumberList("1-10000").size(), 10000u);
    EXPECT_EQ(ParseNumberList("21-279").size(), 259u); // sum ranges stay valid

    std::string manyRanges;
    // Eleven ranges of 10000 values make 110000. No single range is too wide here, so the refusal
    // comes from the bound on the whole list.
    for (int i = 0; i < 11; ++i) manyRanges += (i ? " " : "") + std::string("1-10000");
    EXPECT_THROW(ParseNumberList(manyRanges), rtl::EConvertError);
    // A range is 7 characters and its blank one more, so the first 8 * 10 - 1 = 79 characters are
    // ten complete ranges without a trailing blank, which would be refused as an empty token.
    EXPECT_EQ(ParseNumberList(manyRanges.substr(0, 8 * 10 - 1)).size(), 100000u); // ten ranges: at the bound
}

TEST(ParseNumberList, ReadsAtMostTenThousandTokensAndARangeIsOneToken) {
    std::string text;
    // The numbers repeat from 0 to 49, so the last one read tells where reading stopped: token
    // 10000 is 0, while token 10001 would be 1.
    for (int i = 1; i <= 10001; ++i) text += (i > 1 ? " " : "") + rtl::IntToStr(i % 50);
    NumberList list = ParseNumberList(text);
    // The size must be settled before back() is called, which is undefined on an empty vector.
    ASSERT_EQ(list.size(), 10000u);
    EXPECT_EQ(list.back(), 10000 % 50);

    std::string withRange;
    // Writes 9999 tokens, which leaves room for exactly one more under the token limit.
    for (int i = 1; i < 10000; ++i) withRange += "7 ";
    withRange += "1-5 99"; // the range is token 10000; 99 is token 10001 and ignored, bad or not
    list = ParseNumberList(withRange);
    // 9999 sevens plus the five values of 1-5: the limit is on tokens, so the values of the last
    // range are not cut off.
    ASSERT_EQ(list.size(), 9999u + 5u);
    EXPECT_THAT(std::vector<int>(list.end() - 5, list.end()), ElementsAre(1, 2, 3, 4, 5));
    // Swaps the final "99" for "xx". A token past the limit is not converted at all, otherwise
    // this would throw.
    EXPECT_NO_THROW(ParseNumberList(withRange.substr(0, withRange.size() - 2) + "xx"));
}

// ---- rule texts -----------------------------------------------------------------------------------------------

TEST(ParsePairedSpec, SplitsLinesAtTheirFirstEqualsSignAndKeepsTheTailLast) {
    // The parsed result holds one entry per line, a pair of lists A and B, and then a last entry
    // with the tail as its single list. The tails "++" and "**" are read as the one-element lists
    // {100} and {101}, so ":100" and ":++" give the same rule. A line counts only when a ";" ends
    // it, which is why "1=5:**" yields no line.
    struct Case {
        const char* text;
        PairedRules expected;
    } cases[] = {
        {"1 2=5 12 19;0=7;:++", {{{1, 2}, {5, 12, 19}}, {{0}, {7}}, {{100}}}},
        {":**", {{{101}}}},
        {":", {{{}}}},
        {"1=5;;2=6;:**", {{{1}, {5}}, {{101}}}}, // the empty line ends the lines
        {";1=5;:**", {{{101}}}},
        {"1=5:**", {{{101}}}},
        {"56;:**", {{{}, {6}}, {{101}}}}, // no "=": A empty, B the line less its first character
        {"1-3=15 21 23;1=7 8;:2 1", {{{1, 2, 3}, {15, 21, 23}}, {{1}, {7, 8}}, {{2, 1}}}},
        {"1 2=13;3 4=30-32;:100", {{{1, 2}, {13}}, {{3, 4}, {30, 31, 32}}, {{100}}}},
        {"=;:0", {{{}, {}}, {{0}}}},
    };
    for (const auto& c : cases) EXPECT_EQ(ParsePairedSpec(c.text), c.expected) << c.text;
}

// Lines split at the first "=" only, so "null=5=" has the valid empty list "null" as A and fails
// on B, "5=". In "1=5 ;" the blank before the ";" leaves an empty last token in B.
TEST(ParsePairedSpec, RefusesMalformedTextsAndReadsTheTailFirst) {
    struct Case {
        const char* text;
        const char* badToken;
    } cases[] = {
        {"1=5;", "1=5;"},      // no ":": the whole text is the tail
        {"1=5;:2 1|1", "1|1"}, // the "|" part must be cut off first
        {"x=5;:y", "y"},       // the tail fails before any line is read
        {"x=5;:**", "x"},      {"1=5 ;:**", ""}, {"null=5=;:1", "5="},
    };
    for (const auto& c : cases) {
        try {
            ParsePairedSpec(c.text);
            ADD_FAILURE() << "accepted '" << c.text << "'";
        } catch (const rtl::EConvertError& e) {
            EXPECT_EQ(e.Message, std::string("'") + c.badToken + "' is not a valid integer value") << c.text;
        }
    }
    // An empty tail is the empty count list, which no count matches.
    EXPECT_EQ(ParsePairedSpec("1=5;:"), (PairedRules{{{1}, {5}}, {{}}}));
}

TEST(ParsePairedSpec, ReadsAtMostTenThousandLinesButStillTheTail) {
    std::string text;
    // One line more than the limit of 10000. The 10001 entries expected below are therefore 10000
    // lines plus the tail.
    for (int i = 0; i < 10001; ++i) text += "1=2;";
    PairedRules rules = ParsePairedSpec(text + ":**");
    ASSERT_EQ(rules.size(), 10001u);
    EXPECT_EQ(rules.back(), std::vector<NumberList>{{101}});
}

// Unlike the paired form, a line here is one number list. "null" is a line with an empty list and
// is kept, while a line with no characters ends the lines, so the 9 in "4-6;;9;:**" is not read.
TEST(ParseListSpec, ReadsPlainListsAsLinesAndAtMostAHundredOfThem) {
    EXPECT_EQ(ParseListSpec("5 17;21 33;:1"), (ListRules{{5, 17}, {21, 33}, {1}}));
    EXPECT_EQ(ParseListSpec("null;:**"), (ListRules{{}, {101}}));
    EXPECT_EQ(ParseListSpec(":++"), (ListRules{{100}}));
    EXPECT_EQ(ParseListSpec("4-6;;9;:**"), (ListRules{{4, 5, 6}, {101}}));
    EXPECT_THROW(ParseListSpec("5 17;:1|0"), rtl::EConvertError);
    EXPECT_THROW(ParseListSpec("5 x;:1"), rtl::EConvertError);

    std::string text;
    // Line i holds the number i, so the entry at index 99 shows that the hundredth line was still
    // read.
    for (int i = 1; i <= 101; ++i) text += rtl::IntToStr(i) + ";";
    ListRules rules = ParseListSpec(text + ":**");
    ASSERT_EQ(rules.size(), 101u);
    EXPECT_EQ(rules[99], NumberList{100});
    EXPECT_EQ(rules.back(), NumberList{101});
}

TEST(RuleTexts, RefuseLinesThatTogetherExpandBeyondTheBound) {
    // Each line stays within the bound of one list; all of them together would not.
    const std::string wide = "0-9999 10000-19999 20000-29999 30000-39999 40000-49999";
    // Repeats one line of text, so the number of values in a rule is the line's own count times
    // the repeats.
    auto repeat = [](const std::string& line, int times) {
        std::string text;
        for (int i = 0; i < times; ++i) text += line;
        return text;
    };
    // wide expands to 5 * 10000 = 50000 values, so a paired line with wide on both sides holds
    // 100000. One line more than MaxRuleValues / 100000 takes the sum past the bound, while both
    // lists of a line stay below their own limit.
    const std::string paired = repeat(wide + "=" + wide + ";", MaxRuleValues / 100000 + 1) + ":**";
    // Ten ranges in one list make 100000 values, exactly what a single list may hold. The repeat
    // count must stay within the 100 lines ParseListSpec reads, because lines after those add
    // nothing to the sum and the refusal would not come.
    const std::string list = repeat(wide + " " + wide + ";", MaxRuleValues / 100000 + 1) + ":**";
    EXPECT_THROW(ParsePairedSpec(paired), rtl::EConvertError);
    EXPECT_THROW(ParseListSpec(list), rtl::EConvertError);

    // Up to the bound, every line is read.
    const std::string atBound = repeat(wide + "=" + wide + ";", MaxRuleValues / 100000) + ":**";
    // The extra one in the expected size is the tail entry.
    EXPECT_EQ(ParsePairedSpec(atBound).size(), static_cast<size_t>(MaxRuleValues / 100000 + 1));
    // 100 lines of 259 values are 25900 values, so the largest allowed number of lines passes with
    // a common sum range.
    EXPECT_EQ(ParseListSpec(repeat("21-279;", 100) + ":**").size(), 101u);
}

// The cut needs no ":" or ";" in the text: "|3" leaves an empty string. The last check shows the
// purpose, since the parser refuses "2 1|1" but reads "2 1".
TEST(RuleTextWithoutPermit, CutsTheTextBeforeItsFirstBar) {
    EXPECT_EQ(RuleTextWithoutPermit("1=5;:2 1|1"), "1=5;:2 1");
    EXPECT_EQ(RuleTextWithoutPermit("1=5;:**"), "1=5;:**");
    EXPECT_EQ(RuleTextWithoutPermit("|3"), "");
    EXPECT_EQ(ParsePairedSpec(RuleTextWithoutPermit("1=5;:2 1|1")), (PairedRules{{{1}, {5}}, {{2, 1}}}));
}

// ---- property tests -------------------------------------------------------------------------------------------

namespace {

using Numbers = std::vector<int>;

// One property test seen through a common shape: judge a list against allowed values, and measure its value.
struct Property {
    // Answers whether the property's value is among the allowed ones. AllowedValues can be made
    // from a plain list or from a ValueSet, and the tests pass both.
    std::function<bool(const Numbers&, AllowedValues)> judge;
    // With the bool set to true the call is asked for its value: it writes it to the int and
    // returns false. With false it judges, like judge.
    std::function<bool(const Numbers&, AllowedValues, bool, int&)> withValue; // empty for judge-only tests
    // Points at the global flag in which the test also leaves its answer, either TestAnswerA or
    // TestAnswerB. Several properties share one flag, so it must be read before the next test
    // runs.
    bool* answerByte;
};

// Halves of a 49-ball game as the statistics use them.
constexpr int kLowHigh = 24;

// Builds the table that lets the tests below run the same checks on every property. The names are
// keys for the expected values in ValueCase and DefinedValues, so a renamed entry must be renamed
// there as well.
std::map<std::string, Property> Properties() {
    // Wraps functions and lambdas alike in one callable with the exact parameter list that
    // Property stores.
    auto plain = [](auto f) {
        return [f](const Numbers& n, AllowedValues a, bool w, int& v) { return f(n, a, w, v); };
    };
    // Derives the judging form from the value form by passing false for the value request and
    // dropping the number it may write.
    auto fromValue = [](auto withValue) {
        return [withValue](const Numbers& n, AllowedValues a) {
            int ignored = 0;
            return withValue(n, a, false, ignored);
        };
    };
    std::map<std::string, Property> p;
    // Registers a property that has both forms. The judging form is made from the same function,
    // so the two cannot come from different code.
    auto add = [&](const char* name, auto withValue, bool* answer) {
        p[name] = Property{fromValue(withValue), plain(withValue), answer};
    };
    add("Odd", CheckOddCount, &TestAnswerA);
    // CheckOddInRange needs its bounds as arguments, so the lambda fixes them to the low half, 1
    // to 24, to fit the common shape.
    add(
        "LowOdd",
        [](const Numbers& n, AllowedValues a, bool w, int& v) { return CheckOddInRange(n, a, 1, kLowHigh, w, v); },
        &TestAnswerA);
    add("Max", CheckMaxNumber, &TestAnswerA);
    add("Min", CheckMinNumber, &TestAnswerA);
    add("Prime", CheckPrimeCount, &TestAnswerA);
    // The extra argument selects the measure. With 1 the number of distinct differences is reduced
    // by the count of numbers less one, and with 0 it is left as it is: six numbers with 13
    // distinct differences give 13 - 5 = 8 here and 13 in the next entry.
    add(
        "AC", [](const Numbers& n, AllowedValues a, bool w, int& v) { return CheckAcValue(n, a, 1, w, v); },
        &TestAnswerB);
    add(
        "ACDistinct", [](const Numbers& n, AllowedValues a, bool w, int& v) { return CheckAcValue(n, a, 0, w, v); },
        &TestAnswerB);
    add("MinGap", CheckMinDistance, &TestAnswerB);
    add("MaxGap", CheckMaxDistance, &TestAnswerB);
    add("Sum", CheckSum, &TestAnswerB);
    add("Average", CheckAverage, &TestAnswerB);
    add(
        "LowSum",
        [](const Numbers& n, AllowedValues a, bool w, int& v) { return CheckLowSum(n, a, 1, kLowHigh, w, v); },
        &TestAnswerB);
    // Starts one above the low half, so 24 falls in the low sum and 25 in the high one, with no
    // number in both.
    add(
        "HighSum",
        [](const Numbers& n, AllowedValues a, bool w, int& v) { return CheckHighSum(n, a, kLowHigh + 1, 49, w, v); },
        &TestAnswerB);
    add("OddSum", CheckOddSum, &TestAnswerB);
    add("EvenSum", CheckEvenSum, &TestAnswerB);
    // Leaves withValue empty. ValueOf then has to find the value by trying, and tests of the value
    // form skip these entries.
    auto judgeOnly = [&](const char* name, std::function<bool(const Numbers&, AllowedValues)> judge, bool* answer) {
        p[name] = Property{std::move(judge), nullptr, answer};
    };
    judgeOnly(
        "Even", [](const Numbers& n, AllowedValues a) { return CheckEvenCount(n, a); }, &TestAnswerA);
    judgeOnly(
        "HighOdd", [](const Numbers& n, AllowedValues a) { return MatchOddInRange(n, a, kLowHigh + 1, 49); },
        &TestAnswerA);
    judgeOnly(
        "PastHits", [](const Numbers& n, AllowedValues a) { return CheckPastDrawHits(n, a); }, &TestAnswerB);
    judgeOnly(
        "UnitSum", [](const Numbers& n, AllowedValues a) { return CheckUnitSum(n, a); }, &TestAnswerB);
    judgeOnly(
        "UnitKinds", [](const Numbers& n, AllowedValues a) { return CheckUnitKinds(n, a); }, &TestAnswerB);
    return p;
}

// The value a test judges: delivered by the value form, or, for a judge-only test, the one allowed value it
// accepts among -100..1000 (and that one alone).
int ValueOf(const Property& property, const Numbers& numbers) {
    // An empty std::function converts to false, which marks the judge-only properties.
    if (property.withValue) {
        // A start value that no case expects, so a call that fails to write its result shows up as
        // a mismatch.
        int value = -12345;
        // The numbers themselves serve as the allowed list here; asked for its value, the test
        // must answer false even when that value is among them.
        EXPECT_FALSE(property.withValue(numbers, numbers, true, value));
        return value;
    }
    // Collects each candidate the judge accepts on its own. A judge-only property whose value lies
    // outside -100 to 1000 would not be found, so new cases must keep such values inside that
    // range.
    std::vector<int> accepted;
    for (int v = -100; v <= 1000; ++v)
        if (property.judge(numbers, Numbers{v})) accepted.push_back(v);
    // Two accepted values would mean that the judge does not test for equality, and none that the
    // value is out of range. Both are reported, and the return below still copes with an empty
    // result.
    EXPECT_EQ(accepted.size(), 1u);
    return accepted.empty() ? -12345 : accepted.front();
}

struct ValueCase {
    Numbers numbers;
    // Only the properties named here are checked for the ticket, so a case may list just the ones
    // it is about.
    std::map<std::string, int> values;
};

} // namespace

TEST(PropertyTests, GiveTheValuesOfTheExampleDraws) {
    // PastHits compares with this global list, so it must be set before the judging starts: {4, 8,
    // 17, 23} shares 4 and 17 with it, which gives 2.
    PastDrawNumbers = {4, 9, 17};
    // Tracing the first ticket: the sum is 119 and the average 119 / 6 = 19, rounded toward zero.
    // Its neighbours lie 5, 7, 7, 9 and 9 apart, giving gaps of 5 and 9. For the empty ticket AC
    // is 0 - (0 - 1) = 1, while the other values listed for it are 0.
    const ValueCase cases[] = {
        {{3, 8, 15, 22, 31, 40},
         {{"Odd", 3},
          {"Even", 3},
          {"Max", 40},
          {"Min", 3},
          {"Prime", 2},
          {"AC", 8},
          {"ACDistinct", 13},
          {"MinGap", 5},
          {"MaxGap", 9},
          {"Sum", 119},
          {"Average", 19},
          {"OddSum", 49},
          {"EvenSum", 70},
          {"UnitSum", 19},
          {"UnitKinds", 6},
          {"LowOdd", 2},
          {"LowSum", 48},
          {"HighSum", 71}}},
        {{3, 12, 25, 33, 41, 45},
         {{"Odd", 5},
          {"Even", 1},
          {"LowOdd", 1},
          {"HighOdd", 4},
          {"Max", 45},
          {"Min", 3},
          {"Prime", 2},
          {"AC", 9},
          {"MinGap", 4},
          {"MaxGap", 13},
          {"Average", 26},
          {"Sum", 159},
          {"LowSum", 15},
          {"HighSum", 144},
          {"OddSum", 147},
          {"EvenSum", 12},
          {"UnitSum", 19},
          {"UnitKinds", 4}}},
        {{1, 2, 3, 4, 5, 6}, {{"AC", 0}, {"MinGap", 1}, {"MaxGap", 1}}},
        {{5, 10, 15, 20, 25, 30}, {{"AC", 0}, {"UnitKinds", 2}}},
        {{3, 9, 14, 27, 33, 41}, {{"ACDistinct", 13}, {"AC", 8}, {"MinGap", 5}, {"MaxGap", 13}}},
        {{1, 2, 3, 4, 5, 7}, {{"AC", 1}, {"Average", 3}}},
        {{10, 2, 5}, {{"MinGap", 3}, {"MaxGap", 8}}}, // gaps in list order
        {{10, 5, 20}, {{"MinGap", 5}, {"MaxGap", 15}}},
        {{30, 10, 20}, {{"MinGap", 10}, {"MaxGap", 20}}},
        {{1, 2}, {{"Average", 1}}},
        {{11, 21, 31, 41, 51, 61}, {{"UnitKinds", 1}, {"UnitSum", 6}, {"Prime", 3}}}, // 61 is no prime here
        {{4, 8, 17, 23}, {{"PastHits", 2}}},
        {{2, 4, 6, 8}, {{"Odd", 0}, {"OddSum", 0}, {"LowOdd", 0}}},
        {{0, 1, 59, 89}, {{"Odd", 3}, {"Even", 1}, {"Prime", 1}}},
        {{24, 25, 26, 49}, {{"LowOdd", 0}, {"HighOdd", 2}, {"LowSum", 24}, {"HighSum", 100}}},
        {{},
         {{"AC", 1}, {"Odd", 0}, {"Sum", 0}, {"Max", 0}, {"Min", 0}, {"Average", 0}, {"MinGap", 0}, {"UnitKinds", 0}}},
        {{17}, {{"AC", 0}, {"MinGap", 0}, {"MaxGap", 0}, {"Max", 17}, {"Min", 17}, {"Average", 17}}},
        {{-3, 7}, {{"Odd", 2}, {"UnitSum", 4}, {"UnitKinds", 2}, {"Average", 2}}}, // -3 mod 10 is -3
    };
    const auto properties = Properties();
    for (const auto& c : cases) {
        for (const auto& [name, expected] : c.values) {
            SCOPED_TRACE(name + " of " + ::testing::PrintToString(c.numbers));
            // at() throws on a name that is not in the table, so a misspelt key in a case cannot
            // pass unnoticed.
            const Property& property = properties.at(name);
            EXPECT_EQ(ValueOf(property, c.numbers), expected);
            // The judging form agrees with the value, whatever the order and duplicates of allowed, and a value set
            // judges as its list.
            const Numbers allowing[] = {{expected}, {expected + 1, expected - 1, expected, expected}};
            for (const Numbers& allowed : allowing) {
                EXPECT_TRUE(property.judge(c.numbers, allowed));
                // Read right after the list form has judged, since the flag holds the answer of
                // the latest test that uses it.
                EXPECT_TRUE(*property.answerByte);
                EXPECT_TRUE(property.judge(c.numbers, ValueSet(allowed)));
            }
            // Both neighbours of the value are allowed, one of them twice, but not the value
            // itself. This catches a test that compares by range or is off by one.
            const Numbers refusing = {expected + 1, expected - 1, expected + 1};
            EXPECT_FALSE(property.judge(c.numbers, refusing));
            EXPECT_FALSE(*property.answerByte);
            EXPECT_FALSE(property.judge(c.numbers, ValueSet(refusing)));
        }
    }
}

TEST(PropertyTests, AnswerFalseForAnEmptyAllowedListAndWhenAValueIsWanted) {
    const Numbers numbers = {5, 10, 15, 20, 25, 30};
    // The ticket contains 5, so PastHits has a real value of 1 and its false answer comes from the
    // empty allowed list.
    PastDrawNumbers = {5};
    for (const auto& [name, property] : Properties()) {
        SCOPED_TRACE(name);
        *property.answerByte = true;
        EXPECT_FALSE(property.judge(numbers, Numbers{}));
        // The flag was set to true before the call, so reading false proves that the test wrote it
        // and did not merely leave an old answer standing.
        EXPECT_FALSE(*property.answerByte);
        EXPECT_FALSE(property.judge(numbers, ValueSet(Numbers{})));
        // The judge-only entries have an empty withValue, and calling it would throw
        // std::bad_function_call.
        if (!property.withValue) continue;
        int value = 0;
        *property.answerByte = true;
        EXPECT_FALSE(property.withValue(numbers, numbers, true, value)); // even though numbers may hold the value
        EXPECT_FALSE(*property.answerByte);
    }
}

TEST(PropertyTests, FindTheValueInLongAllowedListsAtAnyPlace) {
    const Numbers numbers = {3, 12, 25, 33, 41, 45}; // sum 159
    NumberList allowed = ParseNumberList("21-279");
    for (size_t at = 0; at < 40; ++at) {
        // Drops the first numbers of 21-279, which moves 159 from index 138 down to index 99 over
        // the 40 rounds. The lists start at 21 to 60, so the expected answer is true in each
        // round.
        NumberList shifted(allowed.begin() + static_cast<long>(at), allowed.end());
        int ignored = 0;
        EXPECT_EQ(CheckSum(numbers, shifted, false, ignored), 21 + static_cast<int>(at) <= 159) << at;
    }
    // Puts the wanted 159 in the very last place, index 59. Removing it below leaves 100 to 158,
    // and a search that read one element past the end could still see it.
    NumberList exactEnd = ParseNumberList("100-159");
    int ignored = 0;
    EXPECT_TRUE(CheckSum(numbers, exactEnd, false, ignored));
    exactEnd.pop_back();
    EXPECT_FALSE(CheckSum(numbers, exactEnd, false, ignored));
}

// The list is searched in blocks of 4, 16 and 32 elements: the value is found in every place of lists of every length
// around those blocks, and a list without it (its neighbours present) never answers yes.
TEST(PropertyTests, FindTheValueAtEveryPlaceOfListsOfEveryLength) {
    const Numbers numbers = {3, 12, 25, 33, 41, 45}; // sum 159
    int ignored = 0;
    // Covers the empty list and lengths on both sides of the block sizes and their sums. With each
    // place tried, this is 3240 searches that must succeed.
    for (size_t length = 0; length <= 80; ++length) {
        NumberList without;
        for (size_t k = 0; k < length; ++k) {
            const int step = static_cast<int>(k);
            // Gives 160, 157, 162, 155 and so on: values on both sides of 159 that move away from
            // it and do not hit it.
            without.push_back(k % 2 ? 158 - step : 160 + step);
        }
        EXPECT_FALSE(CheckSum(numbers, without, false, ignored)) << length;
        for (size_t at = 0; at < length; ++at) {
            NumberList with = without;
            // Plants the value at one place in a fresh copy, so no match from an earlier round
            // remains.
            with[at] = 159;
            EXPECT_TRUE(CheckSum(numbers, with, false, ignored)) << length << " " << at;
        }
    }
}

// A value is looked up first at its offset from the list's first element (where a written range holds it), then
// searched: the answer is the search's for lists that are no range, or a range with gaps, turns or repeats.
TEST(PropertyTests, JudgeListsThatAreNoPlainRangeAsASearchWould) {
    // The extremes test the offset arithmetic: the distance from low to high does not fit in an
    // int.
    const int low = std::numeric_limits<int>::min(), high = std::numeric_limits<int>::max();
    const Numbers lists[] = {ParseNumberList("70-230"),
                             ParseNumberList("10-20 30-40"),
                             ParseNumberList("5 5 6 7 8"),
                             ParseNumberList("10 12 11 13"),
                             {9, 8, 7, 6, 5},
                             {3, 3, 3},
                             {0, 2, 1},
                             {low, high},
                             {high, low, 0},
                             {high - 2, high - 1, high},
                             {low, low + 1},
                             {1, 100, 3},
                             {}};
    for (const Numbers& list : lists) {
        SCOPED_TRACE(::testing::PrintToString(list));
        // Fixed probes that may or may not be in the list, including both ends of the int range.
        Numbers probes = {0, 1, -1, low, high, 15, 25, 35};
        // Adds each element and its two neighbours, the values most likely to be misjudged at the
        // edge of a range or in a gap. The conditions keep v - 1 and v + 1 from overflowing at the
        // extremes.
        for (int v : list) probes.insert(probes.end(), {v, v == low ? v : v - 1, v == high ? v : v + 1});
        for (int v : probes) {
            int ignored = 0;
            // A ticket of one number has that number as its sum, so CheckSum becomes a plain
            // membership test that std::find can confirm.
            EXPECT_EQ(CheckSum(Numbers{v}, list, false, ignored), std::find(list.begin(), list.end(), v) != list.end())
                << v;
        }
    }
}

TEST(ValueSet, HoldsExactlyTheValuesOfItsList) {
    const int low = std::numeric_limits<int>::min(), high = std::numeric_limits<int>::max();
    // The lists vary the span between smallest and largest value, from one value to the whole int
    // range, and include negatives, duplicates, unsorted input and values next to multiples of 64.
    const Numbers lists[] = {{},
                             {5},
                             {-3, 7, 7},
                             {low, high},
                             {0, 1 << 20},
                             {0, (1 << 20) - 1},
                             ParseNumberList("21-279"),
                             {64, 0, 63, 127, 128},
                             {high, high - 1},
                             {low}};
    for (const Numbers& list : lists) {
        SCOPED_TRACE(::testing::PrintToString(list));
        const ValueSet set(list);
        EXPECT_EQ(set.Empty(), list.empty());
        Numbers probes = {0, 1, -1, low, high, low + 1, high - 1};
        // Probing next to each element shows that the set does not take in values just outside its
        // list; the extremes are left as they are to avoid overflow.
        for (int v : list) probes.insert(probes.end(), {v, v == low ? v : v - 1, v == high ? v : v + 1});
        for (int v : probes) EXPECT_EQ(set.Contains(v), std::find(list.begin(), list.end(), v) != list.end()) << v;
    }
    // A set built without a list holds nothing, not even the 0 that unset storage might suggest.
    EXPECT_FALSE(ValueSet().Contains(0));
}

// The numbers 10, 2, 5 are 8 and 3 apart in list order. The value is written although it was not
// asked for, both when the answer is true (3 is allowed) and when it is false (8 is not).
TEST(PropertyTests, DistancesWriteTheirValueOnEveryCall) {
    int value = -1;
    EXPECT_TRUE(CheckMinDistance(Numbers{10, 2, 5}, Numbers{3}, false, value));
    EXPECT_EQ(value, 3);
    EXPECT_FALSE(CheckMaxDistance(Numbers{10, 2, 5}, Numbers{3}, false, value));
    EXPECT_EQ(value, 8);
}

// The allowed lists are empty because only the globals matter here. Each call overwrites what the
// one before it left, so the checks must follow their call directly.
TEST(PropertyTests, CountingTestsLeaveTheirCountAndBoundsInTheGlobals) {
    const Numbers numbers = {3, 8, 15, 22, 31, 40};
    int value = 0;
    CheckOddCount(numbers, {}, false, value);
    // The odd numbers are 3, 15 and 31. Within 1 to 24 only the first two remain, and within 25 to
    // 49 only 31.
    EXPECT_EQ(CallbackCount, 3);
    CheckOddInRange(numbers, {}, 1, 24, false, value);
    EXPECT_EQ(CallbackCount, 2);
    EXPECT_EQ(OddRangeLow, 1);
    EXPECT_EQ(OddRangeHigh, 24);
    MatchOddInRange(numbers, {}, 25, 49);
    EXPECT_EQ(CallbackCount, 1);
    EXPECT_EQ(OddRangeLow, 25);
    EXPECT_EQ(OddRangeHigh, 49);
    CheckPrimeCount(numbers, {}, false, value);
    // The primes are 3 and 31. Counting them also leaves PrimeTable filled, with 59 as its largest
    // entry.
    EXPECT_EQ(CallbackCount, 2);
    EXPECT_THAT(PrimeTable, UnorderedElementsAre(2, 3, 5, 7, 11, 13, 17, 19, 23, 29, 31, 37, 41, 43, 47, 53, 59));
    // An empty list must still reset the counter, otherwise the 2 from the prime count would
    // remain.
    CheckEvenCount(Numbers{}, {});
    EXPECT_EQ(CallbackCount, 0);
}

// The odd count within bounds and the past-draw hits take shortcuts of their own (one comparison for the bounds, the
// past numbers marked once); on a table of bounds, numbers and past lists they count as the definitions do, and so
// does the sum within bounds: number by number (the counting callback for the odd count), and every equal (number,
// past number) pair.
TEST(PropertyTests, BoundedCountsSumsAndPastHitsCountAsTheirDefinitions) {
    const int most = std::numeric_limits<int>::max(), least = std::numeric_limits<int>::min();
    const Numbers numbers = {least, -7, -1, 0, 1, 3, 24, 25, 26, 49, 51, most - 2, most};
    // Besides ordinary halves, the bounds include single values, the whole int range and pairs the
    // wrong way round. With 49 and 1 the odd count is 2, as the bounds themselves count, while the
    // sum is 0 because no number satisfies both comparisons.
    const std::pair<int, int> bounds[] = {{1, 25},       {26, 49},   {25, 25},     {25, 24},       {49, 1},
                                          {least, most}, {-7, -1},   {most, most}, {least, least}, {0, 0},
                                          {most, least}, {-1, most}, {least, -7}};
    for (const auto& [low, high] : bounds) {
        // CountOddInRange takes its bounds from these globals, so they are set before the callback
        // runs.
        OddRangeLow = low;
        OddRangeHigh = high;
        CallbackCount = 0;
        for (int x : numbers) CountOddInRange(x);
        // Saved now because CheckOddInRange leaves its own count in CallbackCount.
        const int expected = CallbackCount;
        int value = -1;
        CheckOddInRange(numbers, {}, low, high, true, value);
        EXPECT_EQ(value, expected) << low << ".." << high;
        // Added up in 64 bits, since the numbers include both int extremes.
        int64_t sum = 0;
        for (int x : numbers) sum += low <= x && x <= high ? x : 0;
        CheckLowSum(numbers, {}, low, high, true, value);
        // For the full range the sum is 2147483815, one of the cases too large for an int; the
        // cast turns it into -2147483481, and CheckLowSum must deliver the same.
        EXPECT_EQ(value, static_cast<int>(sum)) << low << ".." << high;
    }
    // The lists vary in length and in how often a number is repeated. A repeat counts again: {3,
    // 3} against the single 3 among the numbers makes two pairs.
    const Numbers pasts[] = {{},
                             {3},
                             {3, 3},
                             {1, 3, 25, 26, 49, 51, 7},
                             {3, 49, 3, 49, 0, -1, least, most, 26},
                             {2, 7, 9, 13, 18, 21, 24, 27, 30, 33, 36, 38, 41, 44, 47, 49},
                             {most, most, most, most, most, 1}};
    for (const Numbers& past : pasts) {
        // Changing the global between rounds also checks that hits marked for the previous past
        // list are not carried over.
        PastDrawNumbers = past;
        int pairs = 0;
        for (int x : numbers)
            for (int y : past) pairs += x == y ? 1 : 0;
        EXPECT_TRUE(CheckPastDrawHits(numbers, Numbers{pairs})) << past.size() << " past numbers";
        // Past hits have no value form, so equality is shown by accepting the exact count and
        // refusing both neighbours.
        EXPECT_FALSE(CheckPastDrawHits(numbers, Numbers{pairs - 1, pairs + 1})) << past.size() << " past numbers";
    }
    // The list is shared with the other tests in the process, so it is emptied once this one is
    // done.
    PastDrawNumbers.clear();
}

namespace {

// Every value of Properties() as the tests define it, number by number and pair by pair.
std::map<std::string, int> DefinedValues(const Numbers& numbers) {
    // Stops at 59 like PrimeTable, so 61 and larger primes do not count.
    const std::set<int> primes = {2, 3, 5, 7, 11, 13, 17, 19, 23, 29, 31, 37, 41, 43, 47, 53, 59};
    const int count = static_cast<int>(numbers.size());
    int odd = 0, lowOdd = 0, highOdd = 0, prime = 0, pastHits = 0;
    // Sums are kept in 64 bits and narrowed at the end, because tickets with the int extremes
    // would overflow an int on the way.
    int64_t sum = 0, lowSum = 0, highSum = 0, oddSum = 0, unitSum = 0;
    std::set<int> units;
    for (int x : numbers) {
        // Compared with 0 and not with 1, since the remainder of a negative odd number is -1.
        const bool isOdd = x % 2 != 0;
        odd += isOdd;
        lowOdd += isOdd && 1 <= x && x <= kLowHigh;
        highOdd += isOdd && kLowHigh + 1 <= x && x <= 49;
        prime += primes.count(x) != 0;
        sum += x;
        lowSum += 1 <= x && x <= kLowHigh ? x : 0;
        highSum += kLowHigh + 1 <= x && x <= 49 ? x : 0;
        oddSum += isOdd ? x : 0;
        // The remainder keeps the sign of the number, so -7 adds -7, and -7 and 7 are two
        // different kinds of unit.
        unitSum += x % 10;
        units.insert(x % 10);
        for (int p : PastDrawNumbers) pastHits += x == p;
    }
    // Takes the difference of each pair once and without sign. The set drops repeats, which is
    // what AC and ACDistinct count.
    std::set<int64_t> differences;
    for (size_t i = 0; i < numbers.size(); ++i)
        for (size_t j = i + 1; j < numbers.size(); ++j)
            differences.insert(std::llabs(int64_t{numbers[i]} - numbers[j]));
    // Both gaps stay 0 when the ticket has fewer than two numbers, because the loop below does not
    // run.
    int64_t smallestGap = 0, largestGap = 0;
    for (size_t i = 1; i < numbers.size(); ++i) {
        const int64_t gap = std::llabs(int64_t{numbers[i]} - numbers[i - 1]);
        // The first gap replaces the initial 0. Taking the minimum with that 0 would make the
        // smallest gap 0 for each ticket.
        smallestGap = i == 1 ? gap : std::min(smallestGap, gap);
        largestGap = i == 1 ? gap : std::max(largestGap, gap);
    }
    // Applied to the finished results, so only the final value is cut to an int and not the steps
    // that lead to it.
    const auto narrow = [](int64_t v) { return static_cast<int>(v); };
    // The checks on count avoid dereferencing the end of an empty ticket and dividing by zero.
    // EvenSum is what remains of the sum without its odd part, for example 119 - 49 = 70.
    return {{"Odd", odd},
            {"Even", count - odd},
            {"LowOdd", lowOdd},
            {"HighOdd", highOdd},
            {"Max", count ? *std::max_element(numbers.begin(), numbers.end()) : 0},
            {"Min", count ? *std::min_element(numbers.begin(), numbers.end()) : 0},
            {"Prime", prime},
            {"AC", static_cast<int>(differences.size()) - (count - 1)},
            {"ACDistinct", static_cast<int>(differences.size())},
            {"MinGap", narrow(smallestGap)},
            {"MaxGap", narrow(largestGap)},
            {"Sum", narrow(sum)},
            {"Average", count ? narrow(sum / count) : 0},
            {"LowSum", narrow(lowSum)},
            {"HighSum", narrow(highSum)},
            {"OddSum", narrow(oddSum)},
            {"EvenSum", narrow(sum - oddSum)},
            {"PastHits", pastHits},
            {"UnitSum", narrow(unitSum)},
            {"UnitKinds", static_cast<int>(units.size())}};
}

} // namespace

// The tests work a ticket's values out once and keep them for the next test of the same numbers; a ticket of
// distinct numbers 0 to 63 has them worked out from its numbers as bits. Through one list changed in place (as a
// filtering pass reuses its ticket) to tickets of that kind and of every other, every value is its definition's.
TEST(PropertyTests, KeptTicketValuesAreTheirDefinitions) {
    const int most = std::numeric_limits<int>::max(), least = std::numeric_limits<int>::min();
    // Must be set before DefinedValues runs, which reads the same global for its expected
    // PastHits.
    PastDrawNumbers = {2, 7, 9, 13, 18, 21, 24, 27, 30, 33, 36, 38, 41, 44, 47, 49};
    // The order matters: neighbouring entries often differ in a single number or just in length,
    // so a value kept from the previous ticket by mistake would give a wrong answer.
    const Numbers tickets[] = {
        {3, 8, 15, 22, 31, 40},
        {40, 31, 22, 15, 8, 3},
        {1, 2, 3, 4, 5, 6},
        {1, 2, 3, 4, 5, 7},  // the last number changed
        {0, 2, 3, 4, 5, 7},  // the first
        {0, 2, 3, 63, 5, 7}, // one in the middle
        {0, 63, 1, 62, 2, 61, 30, 33},
        {0, 63, 1, 62, 2, 61, 30},
        {},
        {7},
        {49, 1},
        {3, 3, 15, 22, 31, 40}, // a number twice
        {63, 63},
        {64, 1, 2},
        {-1, 5, 9, 12},
        {-7, -12, 49, 100, most, least},
        {1, 5, 9, 13, 17, 21, 25, 29, 33}, // more numbers than are kept
        {1, 5, 9, 13, 17, 21, 25, 29, 33, 1, 2, 64},
        {1, 5, 9, 13, 17, 21, 25, 29},
        {44, 45, 46, 47, 48, 49},
    };
    const auto properties = Properties();
    Numbers ticket;
    // The longest ticket has 12 numbers, so with room for 16 the assignments below do not
    // reallocate. The list keeps its address while its content changes, and a check by address
    // alone would take it for the same ticket.
    ticket.reserve(16);
    for (const Numbers& numbers : tickets) {
        ticket.assign(numbers.begin(), numbers.end());
        const auto expected = DefinedValues(ticket);
        // All properties are asked about one ticket in a row, so the later ones can be answered
        // from values kept by the earlier ones.
        for (const auto& [name, property] : properties) {
            SCOPED_TRACE(name + " of " + ::testing::PrintToString(ticket));
            EXPECT_EQ(ValueOf(property, ticket), expected.at(name));
        }
    }
    // Leaves the shared past list empty for the tests that follow.
    PastDrawNumbers.clear();
}

TEST(PropertyTests, HalfTestsCountWithinTheBoundsTheirCallerGives) {
    // The tests take their half's bounds from the caller (which splits at MaxNumber / 2, filters/FilterPanel.h);
    // whatever the bounds, a number on a bound counts in that half and not in the other.
    int value = 0;
    EXPECT_TRUE(CheckOddInRange(Numbers{25}, Numbers{1}, 1, 25, false, value));
    // Only 27 counts: 25 lies just below the lower bound of 26, which the call before this one had
    // as its upper bound's next number.
    EXPECT_TRUE(MatchOddInRange(Numbers{25, 27}, Numbers{1}, 26, 49));
    EXPECT_TRUE(CheckLowSum(Numbers{25, 26}, Numbers{25}, 1, 25, false, value));
    EXPECT_TRUE(CheckHighSum(Numbers{25, 26}, Numbers{26}, 26, 49, false, value));
}

// ---- counting callbacks ---------------------------------------------------------------------------------------

TEST(CountingCallbacks, CountTheNumbersWithTheirProperty) {
    // Runs a callback the way a counting pass does. The counter must be reset first, because the
    // callbacks only add to it, and the empty list then gives 0.
    auto pass = [](void (*callback)(int), const Numbers& numbers) {
        CallbackCount = 0;
        for (int x : numbers) callback(x);
        return CallbackCount;
    };
    EXPECT_EQ(pass(CountOdd, {}), 0);
    EXPECT_EQ(pass(CountOdd, {0}), 0);
    EXPECT_EQ(pass(CountOdd, {1, 59, 89, -3}), 4);
    EXPECT_EQ(pass(CountOdd, {2, 4, 90}), 0);

    // The bounds are globals and not arguments, so they have to be in place before CountOddInRange
    // is passed on.
    OddRangeLow = 1;
    OddRangeHigh = 24;
    EXPECT_EQ(pass(CountOddInRange, {1, 23}), 2);
    // 24 is inside the bounds but even, 25 is odd but outside, and 0 and -1 lie below the lower
    // bound.
    EXPECT_EQ(pass(CountOddInRange, {24, 25, 0, -1}), 0);
    // Bounds the wrong way round: only an odd bound itself still counts.
    OddRangeLow = 31;
    OddRangeHigh = 11;
    EXPECT_EQ(pass(CountOddInRange, {31, 11}), 2);
    // 13 and 21 lie between the swapped bounds and 1, 29 and 33 do not equal either, so none is
    // counted.
    EXPECT_EQ(pass(CountOddInRange, {21, 13, 29, 1, 33}), 0);

    EXPECT_EQ(pass(CountPrimes, {2, 59}), 2);
    // 61 and 97 are primes in arithmetic but larger than the last table entry, 59, so they are not
    // counted.
    EXPECT_EQ(pass(CountPrimes, {1, 0, 51, 61, -2, 4, 63, 97}), 0);
    EXPECT_EQ(pass(CountPrimes, {2, 3, 5, 7, 11, 13, 17, 19, 23, 29, 31, 37, 41, 43, 47, 53, 59}), 17);
}

TEST(CountingCallbacks, FillThePrimeTableOnTheFirstPrimeCount) {
    // Other tests in the process may have filled the table already; the expected content is the
    // same in either case.
    CountPrimes(1); // a non-prime fills the table as well
    EXPECT_THAT(PrimeTable, UnorderedElementsAre(2, 3, 5, 7, 11, 13, 17, 19, 23, 29, 31, 37, 41, 43, 47, 53, 59));
}

TEST(UnitDigits, GivesOneDigitPerNumberInOrder) {
    EXPECT_THAT(UnitDigits(Numbers{7, 10, 23, 58}), ElementsAre(7, 0, 3, 8));
    EXPECT_THAT(UnitDigits(Numbers{50, 51, 59, 60}), ElementsAre(0, 1, 9, 0));
    EXPECT_THAT(UnitDigits(Numbers{}), IsEmpty());
    // Starts longer than the result, so the form that writes into a given vector must replace the
    // old content and not overwrite its front or append.
    std::vector<int> result = {9, 9, 9, 9, 9};
    UnitDigits(result, Numbers{12, 34});
    EXPECT_THAT(result, ElementsAre(2, 4));
}

// ---- rule tests -----------------------------------------------------------------------------------------------

TEST(RuleTailHolds, JudgesTheCountOfHoldingLines) {
    // A tail of exactly {100} asks for at least one holding line, and {101} asks that the holding
    // lines equal the lines. Other tails are plain lists of accepted counts: {101, 100} with 0 of
    // 0 lines fails although {101} alone would hold, and {100, 101} accepts a count of 100.
    struct Case {
        NumberList tail;
        int holding, lines;
        bool holds;
    } cases[] = {
        {{100}, 1, 3, true},   {{100}, 0, 3, false}, {{101}, 3, 3, true},        {{101}, 2, 3, false},
        {{101}, 0, 0, true},   {{100}, 0, 0, false}, {{0}, 0, 0, true},          {{2, 1}, 1, 2, true},
        {{2, 1}, 0, 2, false}, {{}, 0, 0, false},    {{100, 101}, 100, 5, true}, {{101, 100}, 0, 0, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RuleTailHolds(c.tail, c.holding, c.lines), c.holds)
            << ::testing::PrintToString(c.tail) << " H=" << c.holding << " L=" << c.lines;
}

// Groups counts how many B numbers are on the ticket and looks for that count in A. Must needs all
// numbers of a line on the ticket. PositionSum adds the numbers at the positions in A, counted
// from 1, and looks for the sum in B: positions 1 and 2 give 5 + 8 = 13.
TEST(RuleTests, JudgeTheExampleTicket) {
    const Numbers ticket = {5, 8, 12, 20, 33, 41};
    // Decides which parser and which check a case uses, because Must lines are plain lists and the
    // other two are pairs.
    enum Kind { Groups, Must, PositionSum };
    struct Case {
        Kind kind;
        const char* text;
        bool holds;
    } cases[] = {
        {Groups, "1 2=5 12 19;0=7;:++", true},
        {Groups, "1 2=5 12 19;0=7;:**", true},
        {Groups, "1 2=5 12 19;0=7;:1", false},
        {Groups, "1 2=5 12 19;0=7;:2 1", true},
        {Groups, "1 2=5 12 19;0=7;:100", true},
        {Groups, "2=5 5;:**", true}, // a group element written twice counts twice
        {Groups, "1=5 12;:**", false},
        {Groups, "0=5;1=8;:1", true},
        {Must, "5 12;7 8;:1", true},
        {Must, "5 12;7 8;:**", false},
        {Must, "5 12;7 8;:++", true},
        {Must, "null;:**", true},
        {Must, "5 5 41;:**", true},
        {Must, "7;:0", true},
        {PositionSum, "1 2=13;3 4=30-40;:**", true},
        {PositionSum, "1 7=5;:**", true}, // position 7 does not exist and adds nothing
        {PositionSum, "1=5 5;:1", true},  // the line counts once
        {PositionSum, "0 9=0;:**", true},
        {PositionSum, "1 1=10;:**", true}, // a position written twice adds twice
        {PositionSum, "6=41;1=6;:2", false},
        {PositionSum, "6=41;1=6;:1", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // The Must and position tests are also checked for leaving their answer in TestAnswerB.
        switch (c.kind) {
        case Groups: EXPECT_EQ(CheckNumberGroups(ticket, ParsePairedSpec(c.text)), c.holds); break;
        case Must:
            EXPECT_EQ(CheckMustContain(ticket, ParseListSpec(c.text)), c.holds);
            EXPECT_EQ(TestAnswerB, c.holds);
            break;
        case PositionSum:
            EXPECT_EQ(CheckPositionSum(ticket, ParsePairedSpec(c.text)), c.holds);
            EXPECT_EQ(TestAnswerB, c.holds);
            break;
        }
    }
    // The position cases that follow do not touch this line. A Must case added after "7;:0" would
    // change the expected value.
    EXPECT_THAT(CurrentMustLine, ElementsAre(7)); // the line the last Must Contain case checked
}

// With no lines, zero of zero hold. That satisfies "**" and a count of 0, but not "++" or a count
// of 1, and the empty tail accepts no count at all.
TEST(RuleTests, JudgeARuleWithoutLinesByItsTailAlone) {
    const Numbers ticket = {1, 2, 3};
    struct Case {
        const char* tail;
        bool holds;
    } cases[] = {{":**", true}, {":++", false}, {":0", true}, {":1", false}, {":", false}};
    for (const auto& c : cases) {
        EXPECT_EQ(CheckNumberGroups(ticket, ParsePairedSpec(c.tail)), c.holds) << c.tail;
        EXPECT_EQ(CheckMustContain(ticket, ParseListSpec(c.tail)), c.holds) << c.tail;
        EXPECT_EQ(CheckPositionSum(ticket, ParsePairedSpec(c.tail)), c.holds) << c.tail;
    }
}

// Rules built in code can lack the tail entry that the parsers supply. Without one there is no
// accepted count, so the answer is false. The last case has a tail and holds because an empty B
// gives 0 hits, which A allows.
TEST(RuleTests, NeverHoldForHandMadeRulesWithoutATail) {
    const Numbers ticket = {1, 2, 3};
    EXPECT_FALSE(CheckNumberGroups(ticket, PairedRules{}));
    EXPECT_FALSE(CheckPositionSum(ticket, PairedRules{{}}));
    EXPECT_FALSE(CheckMustContain(ticket, ListRules{}));
    // A line short of its second list reads it as empty.
    EXPECT_TRUE(CheckNumberGroups(ticket, PairedRules{{{0}}, {{101}}}));
}
