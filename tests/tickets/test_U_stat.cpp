// Tests of the number frequency table and its ranking (U_stat.h).
#include "tickets/U_stat.h"

#include "TicketDrawsFixture.h"

using rtl::EncodeDate;
using ticketstest::TicketDrawsTest;

namespace {

class NumberFrequency : public TicketDrawsTest {};

// The counts of numbers 1..N, read from a table in any order.
std::vector<int> CountsByNumber(const FrequencyTable& pairs, int n) {
    std::vector<int> counts(static_cast<size_t>(n), -1);
    for (const FrequencyPair& p : pairs)
        if (p.Number >= 1 && p.Number <= n) counts[static_cast<size_t>(p.Number - 1)] = p.Count;
    return counts;
}

TEST(FrequencyTable, StartsWithEveryNumberOnceAndNoCounts) {
    const FrequencyTable pairs = PrepareFrequencyTable();
    for (int i = 0; i < FrequencySlots; ++i) {
        EXPECT_EQ(pairs[static_cast<size_t>(i)].Number, i + 1);
        EXPECT_EQ(pairs[static_cast<size_t>(i)].Count, 0);
    }
}

TEST_F(NumberFrequency, CountsExactTwoDigitMainNumbersOnly) {
    // The bonus field (49) is never read; "7", "" and "91" count nowhere.
    LoadGame("Freq649",
             {{EncodeDate(2024, 1, 1), {"03", "12", "25", "33", "41", "45", "49"}},
              {EncodeDate(2024, 1, 4), {"03", "7", "", "", "41", "07", "49"}},
              {EncodeDate(2024, 1, 8), {"12", "03", "44", "33", "02", "01", "06"}}},
             6, 1);
    // A number above the highest, written into the table after the game was loaded (a loaded game holds none).
    {
        db::TQuery q;
        q.DatabaseName = "ldData";
        q.RequestLive = true;
        q.SQL().Add("select * from Freq649");
        q.Open();
        q.SetRecNo(2);
        q.Edit();
        q.Fields(4)->SetAsString("91");
        q.Post();
    }
    DaModule->nuEditQuery->Close();
    DaModule->nuEditQuery->Open();
    FrequencyTable pairs = PrepareFrequencyTable();
    CountNumberFrequency(pairs, *DaModule->nuEditQuery, PickCount);
    EXPECT_TRUE(DaModule->nuEditQuery->Eof());
    std::vector<int> expected(49, 0);
    for (int n : {3, 3, 3, 12, 12, 25, 33, 33, 41, 41, 45, 7, 44, 2, 1}) ++expected[static_cast<size_t>(n - 1)];
    EXPECT_EQ(CountsByNumber(pairs, 49), expected);
    EXPECT_EQ(pairs[89].Count, 0); // "91" is out of the table

    // Counting again adds to the counts.
    CountNumberFrequency(pairs, *DaModule->nuEditQuery, PickCount);
    EXPECT_EQ(pairs[2].Count, 6);
}

TEST(SortByCountDesc, RanksByCountAndKeepsAscendingNumbersWithinATie) {
    FrequencyTable pairs = PrepareFrequencyTable();
    pairs[4].Count = 2;  // 5
    pairs[9].Count = 7;  // 10
    pairs[1].Count = 2;  // 2
    pairs[48].Count = 7; // 49
    pairs[49].Count = 9; // 50: beyond the ranked part
    SortByCountDesc(pairs, 49);
    std::vector<int> first;
    for (int i = 0; i < 6; ++i) first.push_back(pairs[static_cast<size_t>(i)].Number);
    EXPECT_EQ(first, (std::vector<int>{10, 49, 2, 5, 1, 3}));
    EXPECT_EQ(pairs[48].Number, 48);
    EXPECT_EQ(pairs[49].Number, 50); // untouched
    EXPECT_EQ(pairs[49].Count, 9);

    FrequencyTable unchanged = PrepareFrequencyTable();
    unchanged[1].Count = 5;
    SortByCountDesc(unchanged, 1); // one entry: nothing to order
    EXPECT_EQ(unchanged[0].Number, 1);
    SortByCountDesc(unchanged, -3);
    EXPECT_EQ(unchanged[1].Number, 2);
}

} // namespace
