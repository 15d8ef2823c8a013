// The series test (LastNumberSweep.h) judges every ticket as TestTicket does: the same kept tickets and the same
// pass counts, for a table of filter settings, over every ticket of a small game and over samples of 6 of 49, with
// prefixes out of order, numbers written twice, 0 and 63.
#include "filters/LastNumberSweep.h"

#include "tests/filters/FilterStateSupport.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

struct Sweep_Setting {
    const char* name;
    std::vector<std::pair<int, const char*>> conditions; // a filter ticked with its condition
    const char* permit = nullptr;                        // "Max permit wrong": nullptr when not ticked
    std::vector<int> past = {2, 7, 9, 13, 18, 21, 24, 27, 30, 33, 36, 38, 41, 44, 47, 49};
    int maxNumber = 49;
};

FilterTestState Sweep_State(const Sweep_Setting& setting, int listLength) {
    std::vector<int> positions;
    for (int p = 1; p <= listLength; ++p) positions.push_back(p);
    PastDrawNumbers = setting.past;
    return filterstest::PreparedState(setting.conditions, positions, setting.maxNumber, setting.permit);
}

const std::vector<std::pair<int, const char*>> kSweep_EveryFilter = {
    {1, "2-4"},
    {2, "2-4"},
    {3, "1-3"},
    {4, "0-2"},
    {5, "25-49"},
    {6, "1-20"},
    {7, "0-3"},
    {8, "4-10"},
    {9, "1-9"},
    {10, "8-35"},
    {11, "70-230"},
    {12, "12-38"},
    {13, "0-90"},
    {14, "26-200"},
    {15, "0-160"},
    {16, "0-160"},
    {17, "0-3"},
    {18, "10-40"},
    {19, "3-6"},
    {20, "0-2=1-5;0-2=6-10;0-2=11-15;0-2=16-20;0-2=21-25;0-2=26-30;0-2=31-35;0-2=36-40;0-2=41-45;0-2=45-49;:10 9 8"},
    {21, "1 2;3 4;5 6;7 8;9 10;11 12;13 14;15 16;17 18;19 20;:0 1"},
    {22,
     "1 2=3-40;2 3=10-60;3 4=20-75;4 5=30-85;5 6=45-97;1 6=30-80;1 3=10-55;2 4=20-70;3 5=30-80;4 6=40-90;:10 9 8 7"},
};

const std::vector<Sweep_Setting> kSweep_Settings = {
    {"no filter ticked", {}},
    {"every filter", kSweep_EveryFilter},
    {"every filter, up to two failures permitted", kSweep_EveryFilter, "2 0 1"},
    {"every filter, an empty permit list", kSweep_EveryFilter, ""},
    {"every filter, more failures permitted than filters", kSweep_EveryFilter, "30"},
    {"single values and gaps in the lists",
     {{1, "3"},
      {5, "40 44 49"},
      {6, "1 3 5 7"},
      {8, "7 9"},
      {9, "1 4"},
      {10, "9 12 20"},
      {11, "100 101 150-160"},
      {12, "20 25"}}},
    {"gaps of 0 and of the whole width, averages at the ends", {{9, "0 2 5"}, {10, "0 40-63"}, {12, "0 1 63"}}},
    {"values written twice and out of order",
     {{2, "3 3 1"}, {11, "150 5 120-130 150"}, {13, "1 0 30-40 0"}, {18, "25 20 3 22"}, {19, "5 4 4"}}},
    {"values spread too far for bits", {{11, "0 100-200 2000000000"}, {14, "0 60-120 1500000"}}},
    {"an empty member fails", {{1, "3"}, {11, ""}, {19, "4-6"}}, "1"},
    {"halves of an odd largest number", {{3, "0-2"}, {4, "1-3"}, {13, "0-50"}, {14, "30-150"}}, nullptr, {2, 7, 9}, 25},
    {"halves when the largest number is below the tickets'",
     {{3, "0-3"}, {4, "0"}, {13, "0-40"}, {14, "0"}},
     nullptr,
     {},
     10},
    {"past numbers written twice and beyond 63", {{17, "1-3"}}, nullptr, {5, 5, 9, 70, 9, 9, 0, 63}},
    {"no past numbers", {{17, "0"}}, nullptr, {}},
    {"groups with numbers written twice and beyond 63", {{20, "2=1 1 2 3;1 3=4 5 64 0;0=63 62;1-2=7 7 7 8;:2 3 4"}}},
    {"groups with large hit counts", {{20, "64 65=1-63 1-63;0=100;:1"}}},
    {"groups with any and every tail", {{20, "1=1-10;1=11-20;:++"}, {21, "1;2;:**"}}},
    {"groups with an empty tail", {{20, "1=1-10;1=11-20;:"}, {22, "1=1-10;:"}}},
    {"must-contain with null lines, doubles and numbers beyond 63", {{21, "null;5 5;1 64;63;0 1 2;:1-3"}}},
    {"position sums over a repeated last position, positions beyond the list and 0",
     {{22, "6 6=40-80;6 6 6=100-150;7 1=1-10;0 2=2-40;2=0-200;:2 3 4 5"}}},
    {"position sums with spread sums", {{22, "1 6=5 30-60 3000000;:1"}}},
    {"rules with one failure permitted", kSweep_EveryFilter, "1"},
};

// The test of Prefix + x for each bit x of Lasts through the sweep and ticket by ticket agree on every ticket and
// every pass count.
void Sweep_ExpectSameAsOneByOne(const Sweep_Setting& setting, const std::vector<int>& prefix, uint64_t lasts) {
    const int length = static_cast<int>(prefix.size()) + 1;
    FilterTestState one = Sweep_State(setting, length);
    FilterTestState swept = one;
    const LastNumberSweep sweep(swept);
    uint64_t expected = 0;
    std::vector<int> ticket = prefix;
    ticket.push_back(0);
    for (int x = 0; x < 64; ++x)
        if ((lasts >> x) & 1) {
            ticket.back() = x;
            if (TestTicket(ticket, one)) expected |= uint64_t{1} << x;
        }
    EXPECT_EQ(sweep.Test(prefix, lasts, swept.PassCounts), expected);
    EXPECT_EQ(swept.PassCounts, one.PassCounts);
    // Again with the work of the prefix's head kept from a series before whose prefix ends otherwise.
    if (prefix.size() >= 2) {
        LastNumberSweep::Scratch scratch;
        std::array<int64_t, 100> before{}, again{};
        std::vector<int> earlier = prefix;
        earlier.back() = (earlier.back() + 1) % 64;
        sweep.Test(earlier, lasts, before, &scratch);
        EXPECT_EQ(sweep.Test(prefix, lasts, again, &scratch), expected) << "with the head kept";
        EXPECT_EQ(again, one.PassCounts) << "with the head kept";
    }
}

std::string Sweep_Describe(const std::vector<int>& prefix, uint64_t lasts) {
    std::string text = "prefix";
    for (int x : prefix) text += " " + std::to_string(x);
    return text + ", lasts " + std::to_string(lasts);
}

} // namespace

TEST(LastNumberSweep, EveryTicketOfASmallGameAsOneByOne) {
    // Every combination of 14 numbers taken 4, one series per prefix of three; a list of one number and of two.
    for (const Sweep_Setting& setting : kSweep_Settings) {
        SCOPED_TRACE(setting.name);
        const uint64_t upTo14 = (uint64_t{1} << 15) - 2;
        for (int a = 1; a <= 14; ++a)
            for (int b = a + 1; b <= 14; ++b)
                for (int c = b + 1; c <= 14; ++c) {
                    const uint64_t lasts = upTo14 & ~((uint64_t{2} << c) - 1);
                    if (lasts) Sweep_ExpectSameAsOneByOne(setting, {a, b, c}, lasts);
                }
        Sweep_ExpectSameAsOneByOne(setting, {}, upTo14);
        Sweep_ExpectSameAsOneByOne(setting, {7}, upTo14);
    }
}

TEST(LastNumberSweep, SamplesOfSixOfFortyNineAsOneByOne) {
    std::mt19937 random(4906);
    for (const Sweep_Setting& setting : kSweep_Settings) {
        SCOPED_TRACE(setting.name);
        for (int sample = 0; sample < 120; ++sample) {
            // Five distinct numbers in rising order, and every number after the last of them.
            std::vector<int> pool(49);
            for (int i = 0; i < 49; ++i) pool[static_cast<size_t>(i)] = i + 1;
            std::shuffle(pool.begin(), pool.end(), random);
            std::vector<int> prefix(pool.begin(), pool.begin() + 5);
            std::sort(prefix.begin(), prefix.end());
            const uint64_t upTo49 = (uint64_t{1} << 50) - 2;
            const uint64_t lasts = upTo49 & ~((uint64_t{2} << prefix.back()) - 1);
            if (!lasts) continue;
            SCOPED_TRACE(Sweep_Describe(prefix, lasts));
            Sweep_ExpectSameAsOneByOne(setting, prefix, lasts);
        }
    }
}

TEST(LastNumberSweep, PrefixesOutOfOrderWithDoublesAndTheEndsOfTheBits) {
    // Tickets read from a hand-made file: numbers out of order, written twice, 0 and 63, last numbers the prefix
    // holds already.
    const std::vector<std::vector<int>> prefixes = {
        {30, 2, 17, 9, 44},   {5, 5, 12, 40, 41}, {0, 63, 1, 62, 31}, {49, 48, 47, 46, 45},
        {63, 63, 63, 63, 63}, {0, 0, 0, 0, 0},    {10, 20},           {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14},
    };
    std::mt19937_64 random(63);
    for (const Sweep_Setting& setting : kSweep_Settings) {
        SCOPED_TRACE(setting.name);
        for (const std::vector<int>& prefix : prefixes)
            for (uint64_t lasts : {~uint64_t{0}, uint64_t{1}, uint64_t{1} << 63, random(), random() & random()}) {
                SCOPED_TRACE(Sweep_Describe(prefix, lasts));
                Sweep_ExpectSameAsOneByOne(setting, prefix, lasts);
            }
    }
}
