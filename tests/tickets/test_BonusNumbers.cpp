// Tests of the bonus-number engine (BonusNumbers.h): the typed numbers, the groups, the rewritten page file.
#include "tickets/BonusNumbers.h"

#include "TicketsTestSupport.h"
#include "platform/rtl/UserMessage.h"

#include <algorithm>
#include <set>

using testing_support::ReadFile;
using testing_support::WriteFile;
using ticketstest::GameFolderTest;
using ticketstest::Lines;
using ticketstest::RefusalOf;

namespace {

// Runs the bonus-number engine on page files in a temporary game folder and compares the rewritten
// bytes. The typed text becomes a list of numbers, which is either combined into groups, giving a
// ticket one line for each group, or drawn from at random, giving it a single line. Add writes the
// page, runs the engine and reads the page back, and it expects the run to report true, so
// refusals and empty input call AddBonusNumbers directly. Every test gets its own folder, but
// scratch files stay there between the calls of one test.
class BonusNumbers : public GameFolderTest {
protected:
    // The empty name leaves the trailing "/", so the scratch names tmp1.txt and tmp2.txt land
    // inside the game folder.
    std::string Folder() const { return Game(""); }
    // Writes the page file, adds the bonus numbers and returns the page file's bytes.
    std::string Add(const std::string& tickets, const TBonusInput& input, int pick = 3, uint64_t seed = 1) {
        WriteFile(Game("Custom_Tickets.Txt"), tickets);
        // A new generator for each call makes the draws depend on the seed alone, not on earlier
        // calls in the test.
        rtl::TRandom random(seed);
        EXPECT_TRUE(AddBonusNumbers(Game("Custom_Tickets.Txt"), Folder(), input, pick, random));
        return ReadFile(Game("Custom_Tickets.Txt"));
    }
};

const std::string kTwoTickets = Lines({{1, 2, 3}, {4, 5, 6}});

TEST(BonusGroups, OneGroupANumberOrOneAPairInListOrder) {
    EXPECT_EQ(BuildBonusGroups(1, {1, 5, 9}), (std::vector<std::vector<int>>{{1}, {5}, {9}}));
    EXPECT_EQ(BuildBonusGroups(2, {1, 5, 9}), (std::vector<std::vector<int>>{{1, 5}, {1, 9}, {5, 9}}));
    // One number makes no pair, so the result is no groups at all rather than a group that is too
    // short.
    EXPECT_EQ(BuildBonusGroups(2, {7}), (std::vector<std::vector<int>>{}));
}

TEST(BonusNumberText, ReadsNumbersAndRangesAndRefusesWhatCannotBeUsed) {
    EXPECT_EQ(ParseBonusNumbers("01 05 09", 1), (std::vector<int>{1, 5, 9}));
    EXPECT_EQ(ParseBonusNumbers(" 10-12 ", 2), (std::vector<int>{10, 11, 12}));
    // Numbers keep the order typed: the second 09 is dropped, and 1-2 adds only 1 because 2 is
    // already listed.
    EXPECT_EQ(ParseBonusNumbers("09 02 09 1-2", 2), (std::vector<int>{9, 2, 1})); // each number once
    struct Case {
        const char* text;
        // How many bonus numbers a ticket gets, and so the least count of different numbers the
        // text must hold.
        int count;
        const char* inText;
    } cases[] = {
        {"07", 2, "at least 2 different"},
        {"05 05 5", 2, "at least 2 different"}, // no endless draw of a second number
        {"00 05", 1, "bonus number 0 does not fit"},
        {"98-100", 1, "bonus number 100 does not fit"},
        {"1 x", 1, "not a valid integer"},
        {"1  2", 1, "not a valid integer"},
        {"10-", 1, "not a valid integer"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const rtl::UserMessage m = RefusalOf([&] { ParseBonusNumbers(c.text, c.count); });
        EXPECT_NE(m.Text.find(c.inText), std::string::npos) << m.Text;
    }
}

TEST_F(BonusNumbers, EveryGroupGivesEachTicketALine) {
    EXPECT_EQ(Add(kTwoTickets, {"1", "01 05 09", false}),
              Lines({{1, 2, 3, 1}, {1, 2, 3, 5}, {1, 2, 3, 9}, {4, 5, 6, 1}, {4, 5, 6, 5}, {4, 5, 6, 9}}));
    EXPECT_EQ(
        Add(kTwoTickets, {"2", "01 05 09", false}),
        Lines({{1, 2, 3, 1, 5}, {1, 2, 3, 1, 9}, {1, 2, 3, 5, 9}, {4, 5, 6, 1, 5}, {4, 5, 6, 1, 9}, {4, 5, 6, 5, 9}}));
    // A range counts as its numbers in both modes (no "-1" cut out of "10-12").
    EXPECT_EQ(Add(Lines({{1, 2, 3}}), {"1", "10-12", false}), Lines({{1, 2, 3, 10}, {1, 2, 3, 11}, {1, 2, 3, 12}}));
    // The scratch files stay: the copy read and the file written.
    EXPECT_EQ(ReadFile(Game("tmp1.txt")), Lines({{1, 2, 3}}));
    // The page ends up with the same bytes as tmp2.txt, while tmp1.txt keeps the tickets as they
    // were before the last run.
    EXPECT_EQ(ReadFile(Game("tmp2.txt")), ReadFile(Game("Custom_Tickets.Txt")));
}

TEST_F(BonusNumbers, RandomGivesEachTicketDifferentListNumbersInOrder) {
    std::string tickets;
    for (int i = 0; i < 50; ++i) tickets += Lines({{1, 2, 3}});
    const std::string out = Add(tickets, {"2", "10-12", true}, 3, 42);
    // Five numbers of two digits and a blank, two more blanks and CR LF make 15 + 2 + 2 = 19
    // bytes, and a random run writes one line a ticket.
    ASSERT_EQ(out.size(), 50u * 19);
    std::set<std::string> seen;
    for (size_t at = 0; at < out.size(); at += 19) {
        const std::string line = out.substr(at, 19);
        EXPECT_EQ(line.substr(0, 9), "01 02 03 ");
        const std::string a = line.substr(9, 2), b = line.substr(12, 2);
        // Comparing texts orders the numbers correctly because each has two digits; strictly less
        // also rules out the same number twice.
        EXPECT_LT(a, b);
        EXPECT_TRUE(a >= "10" && b <= "12") << line;
        seen.insert(a + b);
    }
    // The list 10, 11, 12 has three pairs: 10 11, 10 12 and 11 12.
    EXPECT_EQ(seen.size(), 3u); // every pair turns up
    // The same seed gives the same file.
    EXPECT_EQ(Add(tickets, {"2", "10-12", true}, 3, 42), out);
}

TEST_F(BonusNumbers, ASecondRunReplacesTheBonusNumbersOfTheFirst) {
    const std::string once = Add(kTwoTickets, {"2", "07 08", false});
    EXPECT_EQ(once, Lines({{1, 2, 3, 7, 8}, {4, 5, 6, 7, 8}}));
    WriteFile(Game("Custom_Tickets.Txt"), once);
    rtl::TRandom random(3);
    ticketstest::RecordingProgress progress;
    // With a pick of 3, only the first three numbers of each line are kept, so 7 and 8 from the
    // first run give way to 9.
    ASSERT_TRUE(AddBonusNumbers(Game("Custom_Tickets.Txt"), Folder(), {"1", "09", false}, 3, random, &progress));
    EXPECT_EQ(ReadFile(Game("Custom_Tickets.Txt")), Lines({{1, 2, 3, 9}, {4, 5, 6, 9}}));
    EXPECT_EQ(progress.Last, 2); // one step a ticket
}

TEST_F(BonusNumbers, RefusalsLeaveThePageFileAsItWas) {
    // Each case breaks one rule. For example, "07 7" is one different number where two are needed,
    // and 14 numbers plus 2 bonus numbers make 16, past the limit of fifteen.
    struct Case {
        const char* name;
        std::string tickets;
        TBonusInput input;
        int pick;
    } cases[] = {
        {"fewer numbers than the count", kTwoTickets, {"2", "07", true}, 3},
        {"fewer numbers than the count, groups", kTwoTickets, {"2", "07 7", false}, 3},
        {"a number out of range", kTwoTickets, {"1", "0-3", false}, 3},
        {"no number list", kTwoTickets, {"1", "01,02", false}, 3},
        {"tickets shorter than the game's", kTwoTickets, {"1", "01 02", false}, 6},
        {"lines beyond fifteen numbers",
         Lines({{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}}),
         {"2", "01 02", true},
         14},
        {"no ticket file", "01 02 03\n", {"1", "01", true}, 3},
        {"count not offered", kTwoTickets, {"3", "01 02 03", true}, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFile(Game("Custom_Tickets.Txt"), c.tickets);
        rtl::TRandom random(1);
        EXPECT_THROW(AddBonusNumbers(Game("Custom_Tickets.Txt"), Folder(), c.input, c.pick, random), rtl::EUserMessage);
        EXPECT_EQ(ReadFile(Game("Custom_Tickets.Txt")), c.tickets);
    }
    // A page file that is gone: the failed copy is reported, and no older scratch copy is used.
    WriteFile(Game("tmp1.txt"), Lines({{9, 9, 9}}));
    rtl::TRandom random(1);
    EXPECT_THROW(AddBonusNumbers(Game("Wheels_Tickets.Txt"), Folder(), {"1", "01", true}, 3, random), rtl::Exception);
    // Had the planted 9 9 9 copy been taken for the page, the run would have written this file.
    EXPECT_FALSE(rtl::FileExists(Game("Wheels_Tickets.Txt")));
    // The scratch copy itself gone: the rewrite names it, in the dialog's own words.
    try {
        // Called directly because AddBonusNumbers makes the scratch copy itself before rewriting,
        // so a missing copy can't be set up through it.
        AppendBonusNumbers(Game("gone.txt"), Game("tmp2.txt"), 3, 1, true, {1, 2}, {}, random);
        FAIL();
    } catch (const rtl::EUserMessage&) {
        FAIL() << "a missing file is no user error";
    } catch (const rtl::Exception& e) {
        EXPECT_EQ(std::string(e.what()), "Open file faild：" + Game("gone.txt"));
    }
}

TEST_F(BonusNumbers, NothingTypedDoesNothingAndAnEmptyFileStaysEmpty) {
    WriteFile(Game("Custom_Tickets.Txt"), kTwoTickets);
    rtl::TRandom random(1);
    EXPECT_FALSE(AddBonusNumbers(Game("Custom_Tickets.Txt"), Folder(), {"1", "", true}, 3, random));
    EXPECT_EQ(ReadFile(Game("Custom_Tickets.Txt")), kTwoTickets);
    // Empty input is noticed before the page is copied, so not even a scratch file appears.
    EXPECT_FALSE(rtl::FileExists(Game("tmp1.txt")));
    // Unlike an empty number list, an empty page still counts as a run: Add expects true, and no
    // tickets give no lines.
    EXPECT_EQ(Add("", {"1", "01 02", false}), "");
}

} // namespace
