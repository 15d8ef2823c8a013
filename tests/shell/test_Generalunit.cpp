// Tests of the program's general helpers (Generalunit.h) and its grid export.
#include "shell/Generalunit.h"

#include "platform/rtl/Desktop.h"
#include "platform/rtl/SysUtils.h"
#include "platform/rtl/UserMessage.h"
#include "shell/GridCommands.h"
#include "tests/support/TestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;
using testing_support::TempDir;
using testing_support::WriteFile;

// Only the blank itself is removed. A tab, CR or LF stays, so "a\tb c\r\n" loses one byte and
// keeps its line end.
TEST(RemoveSpaces, RemovesEveryBlankAndKeepsEveryOtherCharacter) {
    EXPECT_EQ(RemoveSpaces("  Pick 3 -  5  "), "Pick3-5");
    EXPECT_EQ(RemoveSpaces("     "), "");
    EXPECT_EQ(RemoveSpaces(""), "");
    EXPECT_EQ(RemoveSpaces("a\tb c\r\n"), "a\tbc\r\n");
}

namespace {

// A ticket line of the given numbers: two digits and a blank each, two more blanks, CR LF.
std::string TicketLine(int count) {
    // Each number takes three bytes and the tail four, so a line is 3 * count + 4 bytes long with
    // the line feed last: 22 bytes for six numbers, 49 for fifteen, 52 for sixteen.
    std::string line;
    for (int i = 1; i <= count; ++i) line += rtl::Format("%.2d ", i);
    return line + "  \r\n";
}

} // namespace

TEST(FirstLineLength, GivesThePositionOfTheFirstLineFeedWithinFiftyOneBytes) {
    TempDir dir;
    // The position counts from 1 and includes the line feed, so "\n" alone gives 1. Fifty bytes
    // before it give 51, the last position accepted; fifty-one give 0, as does the 52-byte line of
    // sixteen numbers. The NUL case needs its explicit length of 8, or the string would end at the
    // NUL, which comes before the line feed and makes the result 0.
    struct Case {
        const char* name;
        std::string bytes;
        int expected;
    } cases[] = {
        {"six.txt", TicketLine(6) + TicketLine(6), 22},
        {"fifteen.txt", TicketLine(15) + TicketLine(15), 49},
        {"sixteen.txt", TicketLine(16), 0},
        {"empty.txt", "", 0},
        {"lf.txt", "\n", 1},
        {"at51.txt", std::string(50, 'x') + "\n", 51},
        {"at52.txt", std::string(51, 'x') + "\n", 0},
        {"nul.txt", std::string("05 \0 06\n", 8), 0},
        {"noend.txt", "05 06 07", 0},
    };
    for (const auto& c : cases) {
        WriteFile(dir / c.name, c.bytes);
        EXPECT_EQ(FirstLineLength(dir / c.name), c.expected) << c.name;
    }
    // A file that is not there gives 0 without an exception, the same result as a file with no
    // line feed in reach.
    EXPECT_EQ(FirstLineLength(dir / "missing.txt"), 0);
    EXPECT_EQ(FirstLineLength(dir.Path()), 0); // a folder cannot be read as a file
}

TEST(ParseNumberLine, ReadsTicketLinesAsTheirCallersPassThem) {
    // The explicit length of 25 keeps the embedded NUL and takes in the literal's closing one. The
    // first line fills bytes 0 to 12, the second starts at 13. After "33 " the two further blanks
    // and the CR each end an empty token, which repeats the value before it, hence three extra 33s
    // at length 13.
    const std::string line = std::string("05 12 33   \r\n07 08 \0 09 ", 25);
    struct Case {
        int length;
        std::vector<int> expected;
    } cases[] = {
        {10, {5, 12, 33, 33}}, // 3n + 1 bytes: the n-th value once more
        {9, {5, 12, 33}},
        {8, {5, 12}}, // a token the length cuts off is not appended
        {13, {5, 12, 33, 33, 33, 33}},
        {25, {5, 12, 33, 33, 33, 33}}, // the line feed ends the parse
        {0, {}},
        {-1, {}},
    };
    // The vector starts with stale values and is reused for each length, so the empty results for
    // 0 and -1 show that the parse clears it even when there is nothing to read.
    std::vector<int> numbers = {99, 98};
    for (const auto& c : cases) {
        ParseNumberLine(line.data(), c.length, numbers);
        EXPECT_THAT(numbers, ElementsAreArray(c.expected)) << c.length;
    }
    ParseNumberLine(line.data() + 13, 12, numbers); // "07 08 \0 09 ": the NUL ends the parse
    EXPECT_THAT(numbers, ElementsAre(7, 8));
    // One to three digits make a number; leading zeros are decimal padding, so "007" gives 7.
    const std::string longer = "123 4 0 007 ";
    ParseNumberLine(longer.data(), static_cast<int>(longer.size()), numbers);
    EXPECT_THAT(numbers, ElementsAre(123, 4, 0, 7));
}

TEST(ParseNumberLine, RefusesTokensThatAreNoShortDecimalNumber) {
    // Four digits are already too many, and a tab does not separate tokens but becomes part of
    // one. A CR does end a token, so "\r05 " fails on the empty token before it.
    struct Case {
        std::string text;
        std::string token;
    } cases[] = {
        {"1234 ", "1234"},
        {"05 1234567 ", "1234567"},
        {"0a ", "0a"},
        {"05\t12 ", "05\t12"},
        {" 05 ", ""}, // an empty token with nothing before it to repeat
        {"\r05 ", ""},
        {"05 -1 ", "-1"},
        {"05 " + std::string(100, '9') + " ", std::string(40, '9') + "..."}, // shown cut to a readable length
    };
    std::vector<int> numbers;
    for (const auto& c : cases) {
        try {
            ParseNumberLine(c.text.data(), static_cast<int>(c.text.size()), numbers);
            ADD_FAILURE() << "accepted '" << c.text << "'";
        } catch (const rtl::EConvertError& e) {
            EXPECT_EQ(e.Message, std::string("'") + c.token + "' is not a valid integer value") << c.text;
        }
    }
}

TEST(GetScreenResolution, IsWidthStarHeightOfThePrimaryScreen) {
    // The size is asked for again at each call: replacing the source changes the next result, and
    // with no source both sides read 0.
    rtl::SetPrimaryScreenSizeSource([] { return rtl::TScreenSize{1024, 768}; });
    EXPECT_EQ(GetScreenResolution(), "1024*768");
    rtl::SetPrimaryScreenSizeSource([] { return rtl::TScreenSize{800, 600}; });
    EXPECT_EQ(GetScreenResolution(), "800*600");
    rtl::SetPrimaryScreenSizeSource(nullptr);
    EXPECT_EQ(GetScreenResolution(), "0*0");
}

TEST(SaveGridToFile, TheChosenNameKeepsOneOfTheKindsSpellingsOrGetsItsExtension) {
    // A name keeps its extension only when that is all lower case, all upper case or has just its
    // first letter capital; "TxT" is none of these and gets ".txt" added. Kind 1 is text, 2 is
    // Excel and 3 is HTML.
    struct Case {
        const char* chosen;
        int kind;
        const char* written;
    } cases[] = {
        {"/out/list", 1, "/out/list.txt"},
        {"/out/list.TXT", 1, "/out/list.TXT"},
        {"/out/list.Txt", 1, "/out/list.Txt"},
        {"/out/list.txt", 1, "/out/list.txt"},
        {"/out/list.TxT", 1, "/out/list.TxT.txt"},
        {"/out/my.data/list", 1, "/out/my.data/list.txt"}, // a dotted folder does not count
        {"/home/me/.config/list.txt", 1, "/home/me/.config/list.txt"},
        {"/out/list.txt.bak", 1, "/out/list.txt.bak.txt"}, // the extension text is ".txt."
        {"/out/sheet", 2, "/out/sheet.xls"},
        {"/out/sheet.XLS", 2, "/out/sheet.XLS"},
        {"/out/sheet.xlsx", 2, "/out/sheet.xlsx.xls"},
        {"/out/page.htm", 3, "/out/page.htm.html"},
        {"/out/page.Html", 3, "/out/page.Html"},
        {"/out/page.HTML", 3, "/out/page.HTML"},
        {"/out/page.txt", 3, "/out/page.txt.html"},
    };
    for (const auto& c : cases) EXPECT_EQ(GridExportFileName(c.chosen, c.kind), c.written) << c.chosen;
    EXPECT_EQ(GridExportFilter(1), "Txt File(*.txt)|*.txt");
    EXPECT_EQ(GridExportFilter(2), "Excel File(*.xls)|*.xls");
    EXPECT_EQ(GridExportFilter(3), "Html File(*.html)|*.html");
    EXPECT_EQ(GridExportFilter(4), "");
}

TEST(SaveGridToFile, AnExistingFileIsReplacedOnlyAfterYes) {
    testing_support::TempDir dir;
    rtl::ScriptedMessages messages;
    testing_support::WriteFile(dir / "list.txt", "old");
    EXPECT_EQ(GridExportTarget(dir / "new", 1), dir / "new.txt"); // nothing there: no question
    EXPECT_TRUE(messages.Shown.empty());

    // The answer is scripted before the call that asks. An empty result means that nothing is to
    // be exported.
    messages.Answer(rtl::MessageAnswer::No);
    EXPECT_EQ(GridExportTarget(dir / "list", 1), "");
    ASSERT_EQ(messages.Shown.size(), 1u);
    // The question names "list.txt" although "list" was chosen, so the extension is completed
    // before the file is looked for.
    EXPECT_EQ(messages.Shown[0], (rtl::UserMessage{"Tip!", "File：" + (dir / "list.txt") + "Exists Replace ？",
                                                   rtl::MessageButtons::YesNo, rtl::MessageIcon::Warning}));
    messages.Answer(rtl::MessageAnswer::Yes);
    EXPECT_EQ(GridExportTarget(dir / "list.txt", 1), dir / "list.txt");
    EXPECT_EQ(testing_support::ReadFile(dir / "list.txt"), "old"); // the export replaces it
    EXPECT_EQ(GridExportTarget(dir / "list", 4), "");              // no such kind: nothing is written
    EXPECT_EQ(messages.Shown.size(), 2u);
}
