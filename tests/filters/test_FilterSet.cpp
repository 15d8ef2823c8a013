// Tests of building the filter set from the panel's conditions (FilterSet.h), and its refusals.
#include "filters/FilterSet.h"
#include "platform/rtl/SysUtils.h"
#include "platform/rtl/UserMessage.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

using testing_support::TempDir;
using testing_support::WriteFile;

namespace {

// A condition file whose lines 0 .. are the given ones, then "0 " up to line 99.
std::string ConditionFile(const std::vector<std::string>& first, const std::string& rest = "0 ") {
    std::string bytes;
    for (size_t i = 0; i < 100; ++i) bytes += (i < first.size() ? first[i] : rest) + "\r\n";
    return bytes;
}

FILTER_SET Build(const TempDir& dir, const std::vector<std::string>& lines, const std::string& rest = "0 ") {
    WriteFile(dir / "Filters.INI", ConditionFile(lines, rest));
    return BuildFilterSet(dir / "Filters.INI");
}

std::string FormatErrorOf(const TempDir& dir, const std::vector<std::string>& lines) {
    try {
        Build(dir, lines);
    } catch (const rtl::EUserMessage& e) {
        return e.Msg.Text;
    }
    return "no error";
}

} // namespace

TEST(BuildFilterSet, ParsesTheTickedConditionsOnly) {
    TempDir dir;
    std::vector<std::string> lines(22, "0 1-3");
    lines[0] = "1 3 4";
    lines[2] = "1 1-3"; // Low Odd
    lines[3] = "1x5";   // High Odd: the first two characters are dropped whatever they are
    lines[10] = "1 100-102";
    lines[16] = "1"; // ticked, no condition
    lines[18] = "1 ";
    lines[19] = "1 1-3=15 21 23;2=40 46-50;:2 1|1";
    lines[20] = "1 5 17;21;:**";
    lines[21] = "1 |2"; // nothing before the OR note
    const FILTER_SET set = Build(dir, lines, "1 x");
    FILTER_SET expected;
    expected.OddCounts = {3, 4};
    expected.LowOddCounts = {1, 2, 3};
    expected.HighOddCounts = {5};
    expected.Sums = {100, 101, 102};
    expected.NumberGroupRules = ParsePairedSpec("1-3=15 21 23;2=40 46-50;:2 1");
    expected.MustContainRules = ParseListSpec("5 17;21;:**");
    EXPECT_EQ(set, expected);
    EXPECT_EQ(set.NumberGroupRules.size(), 3u);
    EXPECT_TRUE(FilterMemberEmpty(set, 22));
    EXPECT_TRUE(FilterMemberEmpty(set, 17));
    EXPECT_FALSE(FilterMemberEmpty(set, 20));
}

TEST(BuildFilterSet, AllUntickedGivesAnEmptySet) {
    TempDir dir;
    EXPECT_EQ(Build(dir, std::vector<std::string>(22, "0 1-3")), FILTER_SET{});
}

TEST(BuildFilterSet, AMalformedConditionNamesItsFilter) {
    TempDir dir;
    struct Case {
        std::vector<std::pair<int, const char*>> lines; // line index, line
        const char* message;
    } cases[] = {
        {{{0, "1 3 4|2"}}, "Odd count: Format error!"},                // the OR note is cut from the rule texts only
        {{{3, "1 x"}, {10, "1 1--"}}, "Big Odd count: Format error!"}, // the lowest one
        {{{13, "1  3"}}, "Big number and : Format error!"},
        {{{18, "1 3 "}}, "An of number and: Format error!"},
        {{{19, "1 1=2"}}, "Number set: Format error!"},
        {{{20, "1 5 a;:**"}}, "Choose the number necessarily: Format error!"},
        {{{21, "1 1 2=3;:x"}}, "Position and value: Format error!"},
        {{{4, "0 x"}, {21, "1 1 2=3;:**|1|2"}}, "no error"}, // unticked text is never parsed
    };
    for (const auto& c : cases) {
        std::vector<std::string> lines(22, "0 ");
        for (const auto& [index, line] : c.lines) lines[static_cast<size_t>(index)] = line;
        EXPECT_EQ(FormatErrorOf(dir, lines), c.message);
    }
}

TEST(BuildFilterSet, AMissingFileNamesItsPath) {
    TempDir dir;
    try {
        BuildFilterSet(dir / "Filters.INI");
        FAIL() << "no exception";
    } catch (const rtl::EUserMessage&) {
        FAIL() << "a format message";
    } catch (const rtl::Exception& e) {
        EXPECT_EQ(std::string(e.what()), "不能找到文件：" + (dir / "Filters.INI"));
    }
}

TEST(BuildFilterSet, AFileShortOfHundredLinesReadsAsPaddedWithUntickedLines) {
    TempDir dir;
    // Filter 1 ticked with "3 4", filter 2 unticked; every line after the file's end an unticked empty one.
    for (const char* bytes : {"1 3 4\r\n0 1\r\n", "1 3 4\r\n0 1\r\n0 \r\n0 \r\n", "1 3 4"}) {
        WriteFile(dir / "Filters.INI", bytes);
        const FILTER_SET set = BuildFilterSet(dir / "Filters.INI");
        EXPECT_EQ(set.OddCounts, (NumberList{3, 4})) << bytes;
        for (int k = 2; k <= FilterCount; ++k) EXPECT_TRUE(FilterMemberEmpty(set, k)) << bytes << " filter " << k;
    }
    // A malformed condition is still reported.
    WriteFile(dir / "Filters.INI", "1 x\r\n");
    EXPECT_THROW(BuildFilterSet(dir / "Filters.INI"), rtl::EUserMessage);
}
