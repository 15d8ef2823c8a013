// Tests of all combinations of the picks (Combinations.h): their count and the written file.
#include "tickets/Combinations.h"

#include "TicketsTestSupport.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/UserMessage.h"
#include "tickets/U_NumberLabels.h"

#include <gtest/gtest.h>

#include <functional>

using testing_support::ReadFile;
using testing_support::WriteFile;
using ticketstest::GameFolderTest;
using ticketstest::Lines;
using ticketstest::RecordingProgress;

namespace {

// Every k-subset of the labels 1..n, one line each in lexicographic order, made the plain recursive way.
std::string ReferenceFile(int n, int k) {
    std::string bytes;
    std::vector<int> chosen;
    std::function<void(int)> choose = [&](int from) {
        if (static_cast<int>(chosen.size()) == k) {
            std::vector<int> numbers;
            for (int p : chosen) numbers.push_back(std::stoi(NumberLabels[p - 1]));
            AppendTicketLine(bytes, numbers);
            return;
        }
        for (int p = from; p <= n; ++p) {
            chosen.push_back(p);
            choose(p + 1);
            chosen.pop_back();
        }
    };
    choose(1);
    return bytes;
}

// Labels for the picks 1..n, in order.
void LabelPicks(int n) {
    rtl::TStringList picks;
    for (int p = 1; p <= n; ++p) picks.Add(rtl::Format("%.2d", p));
    FillNumberLabels(picks, 60);
}

} // namespace

TEST(CountCombinations, IsTheBinomialCoefficient) {
    struct Case {
        int n, k;
        int64_t count;
    };
    const Case cases[] = {
        {5, 6, 0},
        {6, 6, 1},
        {50, 6, 15890700},
        {49, 6, 13983816},
        {4, 3, 4},
        {24, 16, 735471},
        {10, 0, 1},
        {3, -1, 0},
        {60, 30, 118264581564861424}, // beyond where a product of the factors would overflow
        {58, 11, 227692286640},
        {100, 50, INT64_MAX}, // saturates
    };
    for (const Case& c : cases) EXPECT_EQ(CountCombinations(c.n, c.k), c.count) << c.n << " " << c.k;
    EXPECT_EQ(CombinationsFileSize(49, 6), 307643952);
}

class WriteAllCombinationsTest : public GameFolderTest {};

TEST_F(WriteAllCombinationsTest, WritesTheSubsetsOfTheSortedPicksInLexicographicOrder) {
    rtl::TStringList picks = {"07", "03", "12", "05"};
    picks.Sort();
    FillNumberLabels(picks, 49);
    WriteAllCombinations(NumberLabels, Game("Custom_Tickets.Txt"), 4, 3);
    const std::string bytes = ReadFile(Game("Custom_Tickets.Txt"));
    EXPECT_EQ(bytes, "03 05 07   \r\n"
                     "03 05 12   \r\n"
                     "03 07 12   \r\n"
                     "05 07 12   \r\n");

    // n = k: one line of all the picks.
    WriteAllCombinations(NumberLabels, Game("Custom_Tickets.Txt"), 4, 4);
    EXPECT_EQ(ReadFile(Game("Custom_Tickets.Txt")), Lines({{3, 5, 7, 12}}));
}

TEST_F(WriteAllCombinationsTest, BatchesJoinWithoutALostOrDoubledLine) {
    // Counts below, across and well past the 2048-line batches, and the longest lines.
    const std::pair<int, int> runs[] = {{14, 5}, {17, 4}, {20, 4}, {13, 6}, {64 - 4, 2}, {18, 15}, {2, 2}};
    for (auto [n, k] : runs) {
        SCOPED_TRACE(std::to_string(n) + " " + std::to_string(k));
        LabelPicks(n);
        RecordingProgress progress;
        WriteAllCombinations(NumberLabels, Game("Custom_Tickets.Txt"), n, k, &progress);
        const std::string bytes = ReadFile(Game("Custom_Tickets.Txt"));
        EXPECT_EQ(static_cast<int64_t>(bytes.size()), CombinationsFileSize(n, k));
        EXPECT_TRUE(bytes == ReferenceFile(n, k));
        EXPECT_EQ(progress.Last, CountCombinations(n, k));
    }
    EXPECT_EQ(GameFiles(), std::vector<std::string>{"Custom_Tickets.Txt"});
}

TEST_F(WriteAllCombinationsTest, TooFewPicksAreRefusedAndTheOldFileStays) {
    WriteFile(Game("Custom_Tickets.Txt"), Lines({{1, 2, 3}}));
    LabelPicks(5);
    try {
        WriteAllCombinations(NumberLabels, Game("Custom_Tickets.Txt"), 5, 6);
        FAIL();
    } catch (const rtl::EUserMessage& e) {
        EXPECT_EQ(e.Msg.Title, "Hint!");
        EXPECT_EQ(e.Msg.Text, "Please pick at least 6 numbers: every ticket holds 6 of them!");
    }
    EXPECT_THROW(WriteAllCombinations(NumberLabels, Game("Custom_Tickets.Txt"), 0, 6), rtl::EUserMessage);
    // Line lengths the readers do not take, and picks without labels, are the caller's fault.
    EXPECT_THROW(WriteAllCombinations(NumberLabels, Game("Custom_Tickets.Txt"), 20, 16), rtl::Exception);
    EXPECT_THROW(WriteAllCombinations(NumberLabels, Game("Custom_Tickets.Txt"), 20, 1), rtl::Exception);
    const char* const unlabelled[3] = {"01", nullptr, "03"};
    EXPECT_THROW(WriteAllCombinations(unlabelled, Game("Custom_Tickets.Txt"), 3, 2), rtl::Exception);
    EXPECT_EQ(ReadFile(Game("Custom_Tickets.Txt")), Lines({{1, 2, 3}}));
}
