// Tests of the Hot-Cold-Prior page's engines (HotColdPrior.h, HcpTickets.h): the lists, the random and smart tickets.
#include "tickets/HotColdPrior.h"
#include "tickets/HcpTickets.h"

#include "TicketDrawsFixture.h"
#include "TicketsTestSupport.h"

#include <algorithm>
#include <set>

using rtl::EncodeDate;
using ticketstest::Draw;
using ticketstest::RefusalOf;
using ticketstest::TicketDrawsTest;

namespace {

// Keeps the items in list order, so the comparisons built on it check the ranking as well as the
// membership.
std::vector<int> Numbers(const std::vector<THcpItem>& items) {
    std::vector<int> numbers;
    for (const THcpItem& item : items) numbers.push_back(item.Number);
    return numbers;
}

// Both ends are included: Range(1, 24) holds 24 numbers and Range(25, 49) holds 25. It is empty
// when from is above to.
std::vector<int> Range(int from, int to) {
    std::vector<int> numbers;
    for (int v = from; v <= to; ++v) numbers.push_back(v);
    return numbers;
}

// Items of the numbers, all with count 0 and unchecked unless listed in Checked.
std::vector<THcpItem> Items(const std::vector<int>& numbers, const std::vector<int>& checked = {}) {
    std::vector<THcpItem> items;
    // A number in checked that is missing from numbers adds no item; it is simply ignored.
    for (int v : numbers) items.push_back({v, 0, std::find(checked.begin(), checked.end(), v) != checked.end()});
    return items;
}

int CheckedCount(const std::vector<THcpItem>& items) {
    return static_cast<int>(std::count_if(items.begin(), items.end(), [](const THcpItem& i) { return i.Checked; }));
}

class HotColdPriorPage : public TicketDrawsTest {};

TEST(HcpItemText, IsTheTwoDigitNumberAndItsCount) {
    // The number is padded to two digits and the count is not. The Checked flag leaves no trace in
    // the text, as the checked 49 in the next case shows.
    EXPECT_EQ(HcpItemText({7, 12, false}), "07(12)");
    EXPECT_EQ(HcpItemText({49, 0, true}), "49(0)");
}

TEST_F(HotColdPriorPage, ARangeWithoutDrawsSplitsTheNumbersInHalvesAndHasNoPrior) {
    LoadGame("NoDraws649", {});
    const THotColdPriorLists lists = BuildHotColdPriorLists(*DaModule->nuEditQuery, 49, 6);
    // With 49 numbers the hot half gets 49 / 2 = 24 and the cold half the remaining 25. All counts
    // are 0, so the numbers stay in ascending order.
    EXPECT_EQ(Numbers(lists.Hot), Range(1, 24));
    EXPECT_EQ(Numbers(lists.Cold), Range(25, 49));
    EXPECT_TRUE(lists.Prior.empty());
    for (const auto* list : {&lists.Hot, &lists.Cold})
        for (const THcpItem& item : *list) EXPECT_EQ(item.Count, 0);

    // Smart tickets need a prior number: refused, not a division by an empty pool.
    const rtl::UserMessage m = RefusalOf([&] { MakeSmartTickets(lists, 6); });
    EXPECT_EQ(m.Title, "Hint!");
    // Only the part of the text that names the short list and its size is compared; the whole text
    // is printed on a failure.
    EXPECT_NE(m.Text.find("prior list holds 0"), std::string::npos) << m.Text;
}

TEST_F(HotColdPriorPage, RanksByCountAndPutsTheLastThreeDrawsInThePriorList) {
    // The first two draws make 1..6 hot; the last three draws hold 40..45, 5 and 46..49: those are prior, wherever
    // they rank.
    const std::vector<Draw> draws = {
        {EncodeDate(2024, 1, 1), {"01", "02", "03", "04", "05", "06"}},
        {EncodeDate(2024, 1, 2), {"01", "02", "03", "04", "05", "06"}},
        {EncodeDate(2024, 1, 3), {"01", "02", "03", "40", "41", "42"}},
        {EncodeDate(2024, 1, 4), {"43", "44", "45", "05", "10", "11"}},
        {EncodeDate(2024, 1, 5), {"46", "47", "48", "49", "10", "11"}},
    };
    LoadGame("Ranked649", draws);
    const THotColdPriorLists lists = BuildHotColdPriorLists(*DaModule->nuEditQuery, MaxNumber, PickCount);
    // Ranked: 1 2 3 5 (3 times), 4 6 10 11 (twice), 40..49 (once), then 7 8 9 12 13 14 ... (never). The hot half is
    // the first 24 ranks; its prior numbers come first in the prior list, in rank order.
    EXPECT_EQ(Numbers(lists.Prior), (std::vector<int>{1, 2, 3, 5, 10, 11, 40, 41, 42, 43, 44, 45, 46, 47, 48, 49}));
    // Of the 24 hot ranks, 16 are prior numbers and move out, which leaves these eight. The hot
    // list is not filled up again from the cold half.
    EXPECT_EQ(Numbers(lists.Hot), (std::vector<int>{4, 6, 7, 8, 9, 12, 13, 14}));
    // The cold half is ranks 25 to 49. None of its numbers was drawn, so the tie is settled by
    // number and all 25 stay.
    EXPECT_EQ(Numbers(lists.Cold), Range(15, 39));
    EXPECT_EQ(HcpItemText(lists.Prior[0]), "01(3)");
    // This is number 4, drawn on the first two days only and so outside the last three draws.
    EXPECT_EQ(lists.Hot[0].Count, 2);
    EXPECT_EQ(DaModule->nuEditQuery->Fields(0)->AsString(), "1/5/2024"); // left on the last draw
}

TEST_F(HotColdPriorPage, FewerThanThreeDrawsGiveThePriorNumbersOfThoseThereAre) {
    LoadGame("Two649", {{EncodeDate(2024, 1, 1), {"01", "02", "03", "04", "05", "06"}},
                        {EncodeDate(2024, 1, 2), {"07", "08", "09", "10", "11", "12"}}});
    const THotColdPriorLists lists = BuildHotColdPriorLists(*DaModule->nuEditQuery, 49, 6);
    // All twelve numbers were drawn once, so they tie and rank by number, ahead of the numbers
    // never drawn.
    EXPECT_EQ(Numbers(lists.Prior), Range(1, 12));
}

TEST(HotColdPriorLists, AGameAboveNinetyNumbersIsRefused) {
    // The query is never given a table, so the refusal has to come from the number limit; 91 is
    // the first value above it.
    db::TQuery none;
    EXPECT_THROW(BuildHotColdPriorLists(none, 91, 6), rtl::EUserMessage);
}

TEST(HotColdPriorRandom, ChecksAtMostAThirdASixthAndAThird) {
    // The list sizes set the upper bounds below: 10 / 3 = 3 hot, 20 / 6 = 3 cold and 12 / 3 = 4
    // prior, each rounded down.
    THotColdPriorLists lists{Items(Range(1, 10), {1, 2}), Items(Range(11, 30)), Items(Range(31, 42))};
    rtl::TRandom random(7);
    for (int run = 0; run < 20; ++run) {
        // The same lists go through all twenty runs, so the upper bounds hold only if each call
        // clears the checks of the one before. Without that the checks would pile up.
        CheckRandomItems(lists, random);
        EXPECT_GE(CheckedCount(lists.Hot), 1);
        EXPECT_LE(CheckedCount(lists.Hot), 3);
        EXPECT_GE(CheckedCount(lists.Cold), 1);
        EXPECT_LE(CheckedCount(lists.Cold), 3);
        EXPECT_GE(CheckedCount(lists.Prior), 1);
        EXPECT_LE(CheckedCount(lists.Prior), 4);
    }
    THotColdPriorLists small{Items({1, 2}, {1, 2}), {}, Items({3})};
    CheckRandomItems(small, random);
    EXPECT_EQ(CheckedCount(small.Hot), 0); // 2 / 3 draws: none, and the old checks are gone
    EXPECT_EQ(CheckedCount(small.Prior), 0);
}

TEST(SmartTickets, TakeHalfHotOnePriorAndTheRestColdFromEveryItem) {
    // The takes follow from the pick: hot is pick / 2 rounded down, prior is 1 and cold is the
    // rest. A pick of 5 gives 2 hot, 1 prior and 5 - 2 - 1 = 2 cold.
    struct Case {
        int pick, hot, cold;
    } cases[] = {{6, 3, 2}, {5, 2, 2}, {3, 1, 1}};
    // Nothing checked: smart tickets use every item.
    const THotColdPriorLists lists{Items(Range(1, 20)), Items(Range(21, 44)), Items(Range(45, 49))};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pick);
        rtl::TRandom random(c.pick);
        const auto tickets = MakeSmartTickets(lists, c.pick, random);
        // No ticket count is passed, so this is the number of tickets made by default.
        ASSERT_EQ(tickets.size(), 100u);
        for (const auto& t : tickets) {
            ASSERT_EQ(t.size(), static_cast<size_t>(c.pick));
            // A set drops duplicates, so equal sizes mean that no number repeats within the
            // ticket.
            EXPECT_EQ(std::set<int>(t.begin(), t.end()).size(), t.size());
            // Tickets come unsorted, as hot, then cold, then prior numbers, so the position tells
            // which list a number must come from. For a pick of 6, positions 0 to 2 are hot, 3 and
            // 4 cold, and 5 prior.
            for (int i = 0; i < c.pick; ++i) {
                const int v = t[static_cast<size_t>(i)];
                if (i < c.hot) {
                    EXPECT_LE(v, 20);
                } else if (i < c.hot + c.cold) {
                    EXPECT_TRUE(v >= 21 && v <= 44) << v;
                } else {
                    EXPECT_GE(v, 45);
                }
            }
        }
        // A new generator is needed because the first one has moved on from its seed.
        rtl::TRandom again(c.pick);
        EXPECT_EQ(MakeSmartTickets(lists, c.pick, again), tickets); // the seed decides
    }
    // A hot list smaller than its take.
    const THotColdPriorLists fewHot{Items({1, 2}), Items(Range(21, 44)), Items({45})};
    // A pick of 6 takes 3 hot numbers and the list holds 2, so the request is refused instead of
    // giving shorter tickets.
    EXPECT_NE(RefusalOf([&] { MakeSmartTickets(fewHot, 6); }).Text.find("hot list holds 2"), std::string::npos);
}

TEST(HcpDialog, ShowsTheDefaultCountsOnlyInEmptyEdits) {
    // The four texts are the hot, cold, prior and ticket counts, in that order. The defaults use
    // the same split as the smart tickets.
    EXPECT_EQ(HcpShownCounts({}, 6), (THcpCounts{"3", "2", "1", "20"}));
    EXPECT_EQ(HcpShownCounts({}, 5), (THcpCounts{"2", "2", "1", "20"}));
    // Two edits are filled here, and the blank ones stay blank: defaults are not mixed with what
    // the user typed.
    EXPECT_EQ(HcpShownCounts({"4", "", "", "7"}, 6), (THcpCounts{"4", "", "", "7"}));
}

TEST(HcpDialog, RefusesCountsThatDoNotFitWithItsMessages) {
    // Four hot, three cold and two prior numbers checked.
    const THotColdPriorLists lists{Items(Range(1, 10), {1, 2, 3, 4}), Items(Range(11, 20), {11, 12, 13}),
                                   Items(Range(21, 25), {21, 22})};
    const char* hotMsg = "You selected hot mumber list must greater than hot random number count!";
    const char* coldMsg = "You selected cold mumber list must greater than random cold number count!";
    const char* priorMsg = "You selected prior mumber list must greater than random prior number count!";
    const char* invalid = "Invalidate integer value, Please input a integer value!";
    // Each case passes the rules checked before the one it is meant to break, so the order
    // matters. Blank hot, cold or prior counts come first, then texts that are not integers, the
    // ticket count included, then the sum, then hot, cold and prior against the checked numbers.
    // For example, 1 + 3 + 2 = 6 passes the sum and fails on cold with 3 of 3 checked, although
    // prior with 2 of 2 would fail too.
    struct Case {
        THcpCounts counts;
        const char* title;
        const char* text;
    } cases[] = {
        {{"", "2", "1", "20"}, "Empty!", "Hot or cold or prior is empty, Please input a integer value!"},
        {{"3", "2", "", ""}, "Empty!", "Hot or cold or prior is empty, Please input a integer value!"},
        {{"5a", "2", "1", "20"}, "Empty!", invalid},
        {{"3", "2", "1", "5a"}, "Empty!", invalid},
        {{"3", "2", "1", ""}, "Empty!", invalid},
        {{"3", "2", "2", "20"}, "Hint!", "The hot cold and prior sum must equal to Picks!"},
        {{"4", "1", "1", "20"}, "Hint!", hotMsg}, // exactly four hot numbers checked: not more
        {{"1", "3", "2", "20"}, "Hint!", coldMsg},
        {{"3", "1", "2", "20"}, "Hint!", priorMsg},
        {{"-1", "5", "2", "20"}, "Hint!", hotMsg}, // a negative count never fits
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.counts.Hot + "|" + c.counts.Cold + "|" + c.counts.Prior + "|" + c.counts.Tickets);
        const rtl::UserMessage m = RefusalOf([&] { MakeHcpTickets(c.counts, lists, 6); });
        EXPECT_EQ(m.Title, c.title);
        EXPECT_EQ(m.Text, c.text);
    }
    // A prior count of 0 is accepted only when a prior item is checked.
    THotColdPriorLists noPrior = lists;
    noPrior.Prior = Items(Range(21, 25));
    // The pick is 5 here so that 3 + 2 + 0 passes the sum rule. The checked numbers must outnumber
    // the count, and 0 checked is not more than 0.
    EXPECT_EQ(RefusalOf([&] { MakeHcpTickets({"3", "2", "0", "5"}, noPrior, 5); }).Text, priorMsg);
    // With two prior numbers checked, 2 is more than 0 and the same counts give their five
    // tickets.
    EXPECT_EQ(MakeHcpTickets({"3", "2", "0", "5"}, lists, 5).size(), 5u);
}

TEST(HcpDialog, DrawsTicketsFromTheCheckedNumbersOnly) {
    const THotColdPriorLists lists{Items(Range(1, 10), {1, 2, 3, 4}), Items(Range(11, 20), {11, 12, 13}),
                                   Items(Range(21, 25), {21, 22})};
    rtl::TRandom random(11);
    // These counts just fit: 4 checked for 3 hot, 3 for 2 cold and 2 for 1 prior, each one more
    // than is taken.
    const auto tickets = MakeHcpTickets({"3", "2", "1", "30"}, lists, 6, random);
    ASSERT_EQ(tickets.size(), 30u);
    const std::set<int> checked = {1, 2, 3, 4, 11, 12, 13, 21, 22};
    for (const auto& t : tickets) {
        ASSERT_EQ(t.size(), 6u);
        EXPECT_EQ(std::set<int>(t.begin(), t.end()).size(), 6u);
        for (int v : t) EXPECT_TRUE(checked.count(v)) << v;
        // The first number of each group is tested: hot starts at position 0, cold at 3 and prior
        // at 5.
        EXPECT_LE(t[0], 4);
        EXPECT_GE(t[3], 11);
        EXPECT_GE(t[5], 21);
    }
    // A ticket count of zero or below gives no tickets and no message, unlike a negative hot
    // count, which is refused.
    EXPECT_TRUE(MakeHcpTickets({"3", "2", "1", "0"}, lists, 6).empty());
    EXPECT_TRUE(MakeHcpTickets({"3", "2", "1", "-4"}, lists, 6).empty());
}

class HotColdRandomTicketsFile : public ticketstest::GameFolderTest {};

TEST_F(HotColdRandomTicketsFile, GeneratedTicketsAreWrittenInDrawOrderAndSortedAfterwards) {
    // The checked hot, cold and prior numbers lie in rising bands, so sorting a ticket can only
    // reorder numbers inside its hot three or its cold two.
    const THotColdPriorLists lists{Items(Range(1, 24), {20, 21, 22, 23}), Items(Range(25, 44), {40, 41, 42}),
                                   Items(Range(45, 49), {45, 49})};
    rtl::TRandom random(5);
    const auto tickets = MakeHcpTickets({"3", "2", "1", "20"}, lists, 6, random);
    WriteTicketFile(Game("Random_Tickets.Txt"), tickets);
    std::string expected;
    // The expected text is built from the tickets in memory, each number in the order it was
    // drawn.
    for (const auto& t : tickets) AppendTicketLine(expected, t);
    EXPECT_EQ(testing_support::ReadFile(Game("Random_Tickets.Txt")), expected);

    SortTicketFile(Game("Random_Tickets.Txt"));
    expected.clear();
    // Each ticket is copied, so the sort leaves tickets as drawn. The lines keep their order in
    // the file; only the numbers within a line are sorted.
    for (auto t : tickets) {
        std::sort(t.begin(), t.end());
        AppendTicketLine(expected, t);
    }
    EXPECT_EQ(testing_support::ReadFile(Game("Random_Tickets.Txt")), expected);

    // No tickets: an empty file.
    WriteTicketFile(Game("Random_Tickets.Txt"), MakeHcpTickets({"3", "2", "1", "0"}, lists, 6, random));
    // The file still held twenty lines before this write, so an empty result shows that it was
    // replaced, not left alone or appended to.
    EXPECT_EQ(testing_support::ReadFile(Game("Random_Tickets.Txt")), "");
}

} // namespace
