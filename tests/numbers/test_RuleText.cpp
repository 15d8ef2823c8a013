// Tests of the rule texts the rule editors split and join (RuleText.h).
#include "numbers/RuleText.h"

#include "numbers/U_filter.h"
#include "platform/rtl/UserMessage.h"

#include <gtest/gtest.h>

// LoadSpec cuts the text at its ":", with the lines before it and the tail after it. A "**" tail
// turns OR off. Another tail turns it on, and what follows its first "|" becomes the permit text,
// so "2 1|1|2" gives "1|2". A text without ":" is read as a tail alone, as "abc" shows.
TEST(LoadSpec, SplitsTheRuleTextIntoMemoLinesAndTheOrSetting) {
    struct Case {
        const char* text;
        std::vector<std::string> lines;
        bool orOn;
        // The expected value is nullopt for empty or blank text, while a "**" tail gives an empty
        // string, so the two cases stay distinguishable.
        std::optional<std::string> permit;
    } cases[] = {
        {"", {}, false, std::nullopt},
        {"   ", {}, false, std::nullopt},
        {"1-3=15 21 23;1=7 8;:**", {"1-3=15 21 23", "1=7 8"}, false, ""},
        {"1-3=15 21 23;1=7 8;:2 1|1", {"1-3=15 21 23", "1=7 8"}, true, "1"},
        {"5 17;21 33;:3 2", {"5 17", "21 33"}, true, "3 2"}, // no "|": the whole tail goes to the spin edit
        {" 5 6 ;;7;:**", {" 5 6 ", "", "7"}, false, ""},     // lines come back untrimmed
        {":**", {}, false, ""},
        {"1=5;:++", {"1=5"}, true, "++"},
        {"abc", {}, true, "abc"},
        {"1=5;:2 1|1|2", {"1=5"}, true, "1|2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        RuleEditorState state = LoadSpec(c.text);
        EXPECT_EQ(state.Lines, c.lines);
        EXPECT_EQ(state.OrChecked, c.orOn);
        EXPECT_EQ(state.PermitEnabled, c.orOn);
        EXPECT_EQ(state.PermitText, c.permit);
    }
}

// With L rule lines and a permitted count P, the tail lists the counts from L down to L - P, then
// "|" and P. Three lines with P 3 give "3 2 1 0|3", and with P 0 just "3|0".
TEST(ComposeRuleText, JoinsTrimmedLinesAndTheTail) {
    struct Case {
        const char* memo;
        bool orOn;
        const char* permit;
        const char* expected;
    } cases[] = {
        {"1-3=15 21 23\r\n1=7 8", false, "", "1-3=15 21 23;1=7 8;:**"},
        {"1-3=15 21 23\r\n1=7 8", true, "1", "1-3=15 21 23;1=7 8;:2 1|1"},
        {"a\r\nb\r\nc", true, "0", "a;b;c;:3|0"},
        {"a\r\nb\r\nc", true, "3", "a;b;c;:3 2 1 0|3"},
        {"a\r\nb\r\nc", true, " 2 ", "a;b;c;:3 2 1|2"}, // blanks around the count are no error
        {"a\r\nb\r\nc", false, "junk", "a;b;c;:**"},    // OR off: the spin text does not matter
        {"1=5\r\n", true, "1", "1=5;:1 0|1"},           // a line break at the end adds no line
        {"  5 6  \r\n\r\n7", false, "", "5 6;7;:**"},   // a blank line is left out
        {"  5 6  \r\n   \r\n7", true, "1", "5 6;7;:2 1|1"},
        {"1=5;2=6", false, "", "1=5;2=6;:**"},      // a ";" typed in a line makes two lines
        {"1=5;2=6", true, "0", "1=5;2=6;:2|0"},     // ... and L counts both
        {"1=5;\r\n2=6;", false, "", "1=5;2=6;:**"}, // a typed line end is not an empty line
        {" 1=5 ; ;2=6 ;", true, "1", "1=5;2=6;:2 1|1"},
        {"x\ny\rz", false, "", "x;y;z;:**"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.memo);
        EXPECT_EQ(ComposeRuleText(c.memo, c.orOn, c.permit), std::optional<std::string>(c.expected));
    }
}

// A permit of "1" is more than the zero lines here, yet the result is nullopt and not an error. A
// permit that is no number still raises the error on an empty memo, as the last case of the next
// test shows.
TEST(ComposeRuleText, WritesNothingForAMemoWithoutRuleLines) {
    EXPECT_EQ(ComposeRuleText("", false, ""), std::nullopt);
    EXPECT_EQ(ComposeRuleText("", true, "1"), std::nullopt);
    EXPECT_EQ(ComposeRuleText("  \r\n \r\n", true, "0"), std::nullopt);
    EXPECT_EQ(ComposeRuleText(";\r\n ; ;", false, ""), std::nullopt);
}

// The memo with a blank line between "a" and "b" counts as two lines, which is why a permit of 3
// is refused there.
TEST(ComposeRuleText, RefusesAPermittedCountThatIsNoWholeNumberFromZeroToTheLineCount) {
    struct Case {
        const char* memo;
        const char* permit;
    } cases[] = {
        {"a\r\nb\r\nc", ""},  {"a\r\nb\r\nc", "x"},  {"a\r\nb\r\nc", "3 2"}, {"a\r\nb\r\nc", "1.5"},
        {"a\r\nb\r\nc", "4"}, {"a\r\nb\r\nc", "-1"}, {"a\r\n\r\nb", "3"},    {"", "x"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.memo) + " | " + c.permit);
        try {
            ComposeRuleText(c.memo, true, c.permit);
            // Reached when the call did not throw. ADD_FAILURE records the failure without
            // throwing, so the handler below does not swallow it.
            ADD_FAILURE() << "composed";
        } catch (const rtl::EUserMessage& e) {
            EXPECT_EQ(e.Msg.Text, "Permit wrong: Format error!");
        }
    }
}

TEST(ComposeRuleText, WritesBackWhatLoadSpecReadAndTheParsersAcceptIt) {
    struct Case {
        const char* text;
        // Selects the parser at the end: the third text has lines without "=", which are plain
        // lists.
        bool paired;
    } cases[] = {
        {"1-3=15 21 23;1=7 8;:**", true}, {"1-3=15 21 23;1=7 8;:2 1|1", true}, {"5 17;21 33;12;:3 2 1 0|3", false}};
    for (const auto& [text, paired] : cases) {
        SCOPED_TRACE(text);
        RuleEditorState state = LoadSpec(text);
        std::string memo;
        // The break after the last line adds no rule line, so the memo composes back to the same
        // number of lines.
        for (const auto& line : state.Lines) memo += line + "\r\n";
        auto composed = ComposeRuleText(memo, state.OrChecked, state.PermitText.value_or(""));
        // ASSERT leaves the test here, because the next line dereferences the optional.
        ASSERT_TRUE(composed.has_value());
        EXPECT_EQ(*composed, text);
        // The parsers refuse a "|" in the tail, so "3 2 1 0|3" must be handed to them as "3 2 1
        // 0".
        const std::string parsed = RuleTextWithoutPermit(*composed);
        if (paired)
            EXPECT_NO_THROW(ParsePairedSpec(parsed));
        else
            EXPECT_NO_THROW(ParseListSpec(parsed));
    }
}
