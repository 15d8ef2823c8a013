// Tests of the draws text file (DrawsTextFile.h): reading, writing and refusing malformed lines.
#include "platform/rtl/DateTime.h"
#include "shell/DrawsTextFile.h"

#include <gtest/gtest.h>

using rtl::EncodeDate;

namespace {

// Parses for a game of 5 drawn numbers and 1 bonus number from 1 to 39.
bool Parse(std::string_view text, std::vector<TDrawLine>& draws, TDrawsTextError& error) {
    return ParseDrawsText(text, 6, 39, draws, error);
}

} // namespace

TEST(DrawsTextFile, LineIsEveryFieldFollowedByABlank) {
    EXPECT_EQ(FormatDrawLine({"5/24/2003", "01", "07", "39"}), "5/24/2003 01 07 39 ");
    EXPECT_EQ(FormatDrawLine({"5/24/2003", "01", "", "39", ""}), "5/24/2003 01  39  "); // empty fields
}

TEST(DrawsTextFile, ReadsWhatTheWriterWrites) {
    std::string text = FormatDrawLine({"12/31/2003", "01", "02", "03", "04", "05", "06"}) + "\r\n" +
                       FormatDrawLine({"1/3/2004", "07", "", "09", "10", "11", ""}) + "\r\n";
    std::vector<TDrawLine> draws;
    TDrawsTextError error;
    ASSERT_TRUE(Parse(text, draws, error)) << error.Reason;
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_EQ(draws[0], (TDrawLine{EncodeDate(2003, 12, 31), {"01", "02", "03", "04", "05", "06"}}));
    EXPECT_EQ(draws[1], (TDrawLine{EncodeDate(2004, 1, 3), {"07", "", "09", "10", "11", ""}}));
}

TEST(DrawsTextFile, AcceptsLooseButMeaningfulLines) {
    struct Case {
        const char* text;
        std::vector<TDrawLine> draws;
    } cases[] = {
        // one-digit numbers are widened, missing trailing fields stay empty
        {"3/7/2024 3 15 27\r\n", {{EncodeDate(2024, 3, 7), {"03", "15", "27", "", "", ""}}}},
        // blank lines and blank-only lines are skipped; LF or CR alone end lines; no end on the last line
        {"\r\n3/7/2024 01 02 03 04 05 06\n   \n\t\r3/9/2024 01 02 03 04 05 06",
         {{EncodeDate(2024, 3, 7), {"01", "02", "03", "04", "05", "06"}},
          {EncodeDate(2024, 3, 9), {"01", "02", "03", "04", "05", "06"}}}},
        // blanks and control characters around the line are dropped; a byte order mark is ignored
        {"\xEF\xBB\xBF  3/7/2024 39 01 \t\r\n", {{EncodeDate(2024, 3, 7), {"39", "01", "", "", "", ""}}}},
        // only a date
        {"3/7/2024\r\n", {{EncodeDate(2024, 3, 7), {"", "", "", "", "", ""}}}},
        {"", {}},
    };
    for (const auto& c : cases) {
        std::vector<TDrawLine> draws;
        TDrawsTextError error;
        EXPECT_TRUE(Parse(c.text, draws, error)) << c.text << ": " << error.Reason;
        EXPECT_EQ(draws, c.draws) << c.text;
    }
}

TEST(DrawsTextFile, IgnoresTextsBeyondTheNumberFieldsAndSaysSo) {
    struct Case {
        const char* text;
        TDrawLine draw;
    } cases[] = {
        {"3/7/2024 01 02 03 04 05 06 07 08\r\n", {EncodeDate(2024, 3, 7), {"01", "02", "03", "04", "05", "06"}, true}},
        // beyond the fields nothing is checked
        {"3/7/2024 01 02 03 04 05 06 99 words\r\n",
         {EncodeDate(2024, 3, 7), {"01", "02", "03", "04", "05", "06"}, true}},
        // empty texts beyond the fields are no numbers
        {"3/7/2024 01 02 03 04 05 06  \r\n", {EncodeDate(2024, 3, 7), {"01", "02", "03", "04", "05", "06"}, false}},
        {"3/7/2024 01 02 03 04 05   07\r\n", {EncodeDate(2024, 3, 7), {"01", "02", "03", "04", "05", ""}, true}},
        {"3/7/2024 01 02 03 04 05 06\r\n", {EncodeDate(2024, 3, 7), {"01", "02", "03", "04", "05", "06"}, false}},
    };
    for (const auto& c : cases) {
        std::vector<TDrawLine> draws;
        TDrawsTextError error;
        EXPECT_TRUE(Parse(c.text, draws, error)) << c.text << ": " << error.Reason;
        EXPECT_EQ(draws, std::vector<TDrawLine>{c.draw}) << c.text;
    }
}

TEST(DrawsTextFile, NamesTheFirstBadLine) {
    struct Case {
        const char* text;
        int line;
        const char* reason;
    } cases[] = {
        {"13/45/2004 01 02\r\n", 1, "'13/45/2004' is not a valid date"},
        {"3/7/2024 01 02\r\nx 01\r\n", 2, "'x' is not a valid date"},
        {"5/24/0002 01\r\n", 1, "'5/24/0002' is not a valid date"}, // would read back as 2002
        {"3/7/2024 01\r\n\r\n3/8/2024 01 40\r\n", 3, "'40' is not a number from 1 to 39"},
        {"3/7/2024 00\r\n", 1, "'00' is not a number from 1 to 39"},
        {"3/7/2024 0\r\n", 1, "'0' is not a number from 1 to 39"},
        {"3/7/2024 007\r\n", 1, "'007' is not a number from 1 to 39"}, // char(2) would cut it
        {"3/7/2024 -1\r\n", 1, "'-1' is not a number from 1 to 39"},
        {"3/7/2024 1a\r\n", 1, "'1a' is not a number from 1 to 39"},
        // a bad number within the fields is named, whatever follows it
        {"3/7/2024 01 02 03this is garbage\r\n", 1, "'03this' is not a number from 1 to 39"},
        {"3/7/2024\t01\r\n", 1, "'3/7/2024\t01' is not a valid date"}, // blanks separate, tabs do not
        {"3/7/2024 01 02\r\n3/8/2024 99\r\n3/9/2024 x\r\n", 2, "'99' is not a number from 1 to 39"},
    };
    for (const auto& c : cases) {
        std::vector<TDrawLine> draws{{1, {"x"}}};
        TDrawsTextError error;
        EXPECT_FALSE(Parse(c.text, draws, error)) << c.text;
        EXPECT_EQ(error.Line, c.line) << c.text;
        EXPECT_EQ(error.Reason, c.reason) << c.text;
        EXPECT_TRUE(draws.empty()) << c.text;
    }
}

// Control bytes of a bad token show in the message: a NUL would end it there.
TEST(DrawsTextFile, ABadTokenShowsItsControlBytes) {
    const struct {
        std::string text;
        const char* reason;
    } cases[] = {
        {std::string("3/7/2024 01 0\0 03\r\n", 19), "'0\\x00' is not a number from 1 to 39"},
        {std::string("3/7/2024 01 0\x1b[2J\r\n"), "'0\\x1B[2J' is not a number from 1 to 39"},
        {std::string("3/7/2\x7f"
                     "024 01\r\n"),
         "'3/7/2\\x7F024' is not a valid date"},
        // A right-to-left override would show the message backwards; a byte of no character shows as its value.
        {"3/7/2024 01 02\xE2\x80\xAE\r\n", "'02U+202E' is not a number from 1 to 39"},
        {"3/7/2024 01 0\xFF\r\n", "'0\\xFF' is not a number from 1 to 39"},
    };
    for (const auto& c : cases) {
        std::vector<TDrawLine> draws;
        TDrawsTextError error;
        EXPECT_FALSE(Parse(c.text, draws, error));
        EXPECT_EQ(error.Reason, c.reason);
    }
}

TEST(DrawsTextFile, ABadTokenIsQuotedCutToALine) {
    const std::string huge(10 << 20, '7');
    for (const std::string& text : {"3/7/2024 " + huge + "\r\n", huge + " 01\r\n"}) {
        std::vector<TDrawLine> draws;
        TDrawsTextError error;
        EXPECT_FALSE(Parse(text, draws, error));
        EXPECT_LT(error.Reason.size(), 100u);
        EXPECT_EQ(error.Reason.substr(0, 45), "'" + std::string(40, '7') + "...'");
    }
}
