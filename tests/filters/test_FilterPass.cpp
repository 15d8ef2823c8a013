// The pass over a ticket file on one thread and on several gives what testing the tickets one by one in file order
// gives: the same kept records in the same order, the same pass counts, the same refusal of a broken line.
#include "filters/FilterPass.h"

#include "tests/filters/FilterStateSupport.h"

#include "platform/rtl/UserMessage.h"
#include "tests/support/TestSupport.h"
#include "tickets/TicketFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using testing_support::ReadFile;
using testing_support::WriteFile;

// Every combination of Max numbers taken Pick, each line followed by the numbers of Extra (bonus numbers), in
// lexicographic order.
std::string FilterPass_Combinations(int max, int pick, std::vector<int> extra = {}) {
    std::string bytes;
    std::vector<int> c(static_cast<size_t>(pick));
    for (int i = 0; i < pick; ++i) c[static_cast<size_t>(i)] = i + 1;
    for (;;) {
        std::vector<int> line = c;
        for (size_t e = 0; e < extra.size(); ++e) line.push_back((c[e % c.size()] * 7 + extra[e]) % max + 1);
        AppendTicketLine(bytes, line);
        int i = pick - 1;
        while (i >= 0 && c[static_cast<size_t>(i)] == max - pick + i + 1) --i;
        if (i < 0) return bytes;
        ++c[static_cast<size_t>(i)];
        for (int j = i + 1; j < pick; ++j) c[static_cast<size_t>(j)] = c[static_cast<size_t>(j - 1)] + 1;
    }
}

// Every combination of 16 numbers taken 6, made untidy the way a hand-made or merged file is: every 7th ticket
// written twice, every 11th with its numbers reversed, every 13th with a number above 63, every 17th swapped with the
// one after it.
std::string FilterPass_Untidy() {
    std::vector<std::vector<int>> lines;
    std::vector<int> c = {1, 2, 3, 4, 5, 6};
    for (;;) {
        lines.push_back(c);
        int i = 5;
        while (i >= 0 && c[static_cast<size_t>(i)] == 16 - 6 + i + 1) --i;
        if (i < 0) break;
        ++c[static_cast<size_t>(i)];
        for (int j = i + 1; j < 6; ++j) c[static_cast<size_t>(j)] = c[static_cast<size_t>(j - 1)] + 1;
    }
    std::vector<std::vector<int>> untidy;
    for (size_t i = 0; i < lines.size(); ++i) {
        std::vector<int> line = lines[i];
        if (i % 11 == 0) std::reverse(line.begin(), line.end());
        if (i % 13 == 0) line[i % 6] = 64 + static_cast<int>(i % 36);
        untidy.push_back(line);
        if (i % 7 == 0) untidy.push_back(line);
    }
    for (size_t i = 0; i + 1 < untidy.size(); i += 17) std::swap(untidy[i], untidy[i + 1]);
    std::string bytes;
    for (const auto& line : untidy) AppendTicketLine(bytes, line);
    return bytes;
}

struct FilterPass_Rules {
    const char* name;
    std::vector<std::pair<int, const char*>> conditions;
    std::vector<int> positions;
    const char* permit; // nullptr: "Max permit wrong" not ticked
};

FilterTestState FilterPass_State(const FilterPass_Rules& rules) {
    return filterstest::PreparedState(rules.conditions, rules.positions, 25, rules.permit);
}

// What the run did before it spread the tickets over threads: one record after the other.
std::string FilterPass_OneByOne(const std::string& file, FilterTestState& state) {
    TicketFileReader reader(file);
    std::string kept;
    int numbers[MaxTicketNumbers];
    reader.ForEachRecord([&](int64_t, const char* r) {
        TicketFileReader::ReadTicketNumbers(r, reader.Numbers(), numbers);
        if (TestTicket(std::span<const int>(numbers, static_cast<size_t>(reader.Numbers())), state))
            kept.append(r, static_cast<size_t>(reader.LineLength()));
    });
    return kept;
}

// Every filter ticked, as a player who tunes them all leaves the panel.
const FilterPass_Rules kFilterPassEveryFilter = {"every filter",
                                                 {{1, "2-4"},
                                                  {2, "2-4"},
                                                  {3, "1-3"},
                                                  {4, "0-2"},
                                                  {5, "18-25"},
                                                  {6, "1-5"},
                                                  {7, "1-4"},
                                                  {8, "4-10"},
                                                  {9, "1-2"},
                                                  {10, "3-9"},
                                                  {11, "50-100"},
                                                  {12, "8-17"},
                                                  {13, "10-60"},
                                                  {14, "20-90"},
                                                  {15, "20-70"},
                                                  {16, "10-70"},
                                                  {17, "0-2"},
                                                  {18, "10-30"},
                                                  {19, "4-6"},
                                                  {20, "0-2=1-5;0-2=6-10;1-3=11-20;:3 2|1"},
                                                  {21, "1 2;3 4;5 6;7;:0 1|1"},
                                                  {22, "1 2=3-20;2 3=10-30;5 6=30-49;:3 2|1"}},
                                                 {1, 2, 3, 4, 5, 6},
                                                 nullptr};

} // namespace

TEST(FilterPass, EveryThreadCountKeepsWhatTestingOneByOneKeeps) {
    testing_support::TempDir dir;
    // 22 numbers taken 6: 74,613 tickets, five blocks of the pass; with two bonus numbers after them as well.
    const std::string plain = dir / "plain.Txt";
    const std::string bonus = dir / "bonus.Txt";
    WriteFile(plain, FilterPass_Combinations(22, 6));
    WriteFile(bonus, FilterPass_Combinations(22, 6, {3, 11}));
    // A file with a last line without its line end.
    const std::string handMade = dir / "hand.Txt";
    WriteFile(handMade, FilterPass_Combinations(20, 5) + "01 02 03 04 05");
    const std::string untidy = dir / "untidy.Txt";
    WriteFile(untidy, FilterPass_Untidy());

    const FilterPass_Rules cases[] = {
        {"no filter ticked", {}, {1, 2, 3, 4, 5, 6}, nullptr},
        kFilterPassEveryFilter,
        {"every filter, two failures permitted", kFilterPassEveryFilter.conditions, {1, 2, 3, 4, 5, 6}, "2 1"},
        {"an empty permit list keeps nothing", {{1, "3"}}, {1, 2, 3, 4, 5, 6}, ""},
        {"an empty member fails every ticket", {{1, "3"}, {19, "6"}, {11, ""}}, {1, 2, 3, 4, 5, 6}, "1"},
        {"scattered positions, one past the ticket", {{11, "20-40"}, {22, "1 2=10-20;:1|0"}}, {2, 4, 6, 9}, nullptr},
        {"the bonus positions", {{1, "1-2"}, {19, "6-8"}, {21, "3;:0|0"}}, {1, 2, 3, 4, 5, 6, 7, 8}, nullptr},
        {"past draws and must-contain only", {{17, "0"}, {21, "1 2;:0|0"}}, {1, 2, 3, 4, 5, 6}, nullptr},
        {"every filter over the first five positions", kFilterPassEveryFilter.conditions, {1, 2, 3, 4, 5}, "1"},
        {"every filter over positions in the middle", kFilterPassEveryFilter.conditions, {2, 3, 5}, nullptr},
        {"every filter over one position", kFilterPassEveryFilter.conditions, {6}, "3"},
    };
    for (const std::string& file : {plain, bonus, handMade, untidy})
        for (const FilterPass_Rules& rules : cases) {
            FilterTestState expected = FilterPass_State(rules);
            const std::string kept = FilterPass_OneByOne(file, expected);
            for (int threads : {1, 2, 8}) {
                SCOPED_TRACE(file + ", " + rules.name + ", threads " + std::to_string(threads));
                FilterTestState state = FilterPass_State(rules);
                TicketFileReader reader(file);
                {
                    ReplacingFileWriter out(dir / "temp.txt");
                    EXPECT_EQ(FilterTicketFile(reader, state, out, threads),
                              static_cast<int64_t>(kept.size()) / reader.LineLength());
                    out.Commit();
                }
                EXPECT_EQ(ReadFile(dir / "temp.txt"), kept);
                EXPECT_EQ(state.PassCounts, expected.PassCounts);
            }
        }
}

TEST(FilterPass, AnEmptyFileKeepsNothing) {
    testing_support::TempDir dir;
    WriteFile(dir / "empty.Txt", "");
    for (int threads : {1, 8}) {
        FilterTestState state = FilterPass_State(kFilterPassEveryFilter);
        TicketFileReader reader(dir / "empty.Txt");
        ReplacingFileWriter out(dir / "temp.txt");
        EXPECT_EQ(FilterTicketFile(reader, state, out, threads), 0);
        out.Commit();
        EXPECT_EQ(ReadFile(dir / "temp.txt"), "");
        EXPECT_EQ(state.PassCounts, (std::array<int64_t, 100>{}));
    }
}

TEST(FilterPass, TheFirstBrokenLineIsRefusedWhateverTheThreads) {
    testing_support::TempDir dir;
    std::string bytes = FilterPass_Combinations(25, 6);
    const size_t length = 22;
    // Lines 100,001 and 30,001 broken: the refusal names the first in the file, though later blocks may be tested
    // before it.
    bytes[100000 * length + 4] = 'x';
    bytes[30000 * length + 2] = '-';
    WriteFile(dir / "broken.Txt", bytes);
    for (int threads : {1, 2, 8}) {
        FilterTestState state = FilterPass_State(kFilterPassEveryFilter);
        TicketFileReader reader(dir / "broken.Txt");
        ReplacingFileWriter out(dir / "temp.txt");
        try {
            FilterTicketFile(reader, state, out, threads);
            ADD_FAILURE() << "no refusal with " << threads << " threads";
        } catch (const rtl::EUserMessage& e) {
            EXPECT_NE(e.Msg.Text.find("Line 30001 of"), std::string::npos) << e.Msg.Text;
        }
    }
}
