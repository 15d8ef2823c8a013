// Tests of the wheel-table checker (WheelCheck.h).
#include "tools/wheels/WheelCheck.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

// Checks the parsing of wheel file names and the verdict on wheel tables given as text. Named
// turns a file name into the formula that CheckWheelTable needs, and the result is compared with
// the exact fault text, empty for a table that holds. A table holds when any X of its Numbers
// positions share at least Y with some ticket. Small tables that can be followed by hand cover the
// faults, and a generated one covers a longer search.
TWheelFormula Named(const char* name) {
    TWheelFormula f;
    EXPECT_TRUE(ParseWheelFileName(name, f)) << name;
    return f;
}

TEST(ParseWheelFileName, TakesOnlyTheExactSpelling) {
    TWheelFormula f;
    ASSERT_TRUE(ParseWheelFileName("06-10-4-3.txt", f));
    EXPECT_EQ(f.PickCount, 6);
    EXPECT_EQ(f.Numbers, 10);
    EXPECT_EQ(f.X, 4);
    EXPECT_EQ(f.Y, 3);
    // Besides misspellings, these are values that do not fit together: 5 numbers for tickets of 6,
    // X of 7 above a pick of 6, Y above X, and Y of 0.
    for (const char* bad :
         {"06-10-4-3.db", "6-10-4-3.txt", "06-9-4-3.txt", "06-10-4-3.TXT", "06-10-4-3-1.txt", "06-36-4-3.txt",
          "06-05-4-3.txt", "06-10-7-3.txt", "06-10-3-4.txt", "06-10-3-0.txt", "16-20-3-3.txt", "06_10_4_3.txt"})
        EXPECT_FALSE(ParseWheelFileName(bad, f)) << bad;
}

TEST(CheckWheelTable, ProvesTheGuaranteeOrNamesAnUncoveredSet) {
    struct Case {
        const char* name;
        const char* text;
        const char* fault; // empty: the table holds
    };
    // With tickets 1 2 3 and 4 5 6, any three positions put two into one ticket. Without the
    // second ticket, 1 4 5 is the first set in ascending order that shares only one position with
    // 1 2 3, and that set is the one reported.
    const Case cases[] = {
        {"03-06-3-2.txt", "01 02 03\n04 05 06\n", ""},
        {"03-06-3-2.txt", "01 02 03\n", "the positions 1 4 5 meet no ticket in 2"},
        {"03-04-2-2.txt", "01 02 03\n01 02 04\n01 03 04\n", ""},
        {"03-04-2-2.txt", "01 02 03\n01 02 04\n", "the positions 3 4 meet no ticket in 2"},
        {"03-05-2-2.txt", "01 02 03\n01 04 05\n", "the positions 2 4 meet no ticket in 2"},
        {"02-02-2-2.txt", "01 02\n", ""},
        {"03-04-2-2.txt", "", "no tickets"},
        {"03-04-2-2.txt", "01 02 03\n01 02 04", "line 2: no line feed at its end"},
        {"03-04-2-2.txt", "01 02 03\n01 02 04 03\n", "line 2: not 3 two-digit positions separated by blanks"},
        {"03-04-2-2.txt", "01 02 03\n1 2 4\n", "line 2: not 3 two-digit positions separated by blanks"},
        {"03-04-2-2.txt", "01 02 03\n01  02 4\n", "line 2: positions not separated by one blank"},
        {"03-04-2-2.txt", "01 02 03\n01 02 0x\n", "line 2: a position that is not two digits"},
        {"03-04-2-2.txt", "01 02 03\n01 02 05\n", "line 2: position 5 outside 1..4"},
        {"03-04-2-2.txt", "00 02 03\n", "line 1: position 0 outside 1..4"},
        {"03-04-2-2.txt", "01 02 01\n", "line 1: position 1 twice"},
        {"03-04-2-2.txt", "01 02 03\r\n", "line 1: not 3 two-digit positions separated by blanks"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + c.text);
        EXPECT_EQ(CheckWheelTable(Named(c.name), c.text), c.fault);
    }
}

// Every X-set of a larger table checked against a brute-force count: the walk's pruning must not skip a set.
TEST(CheckWheelTable, FindsTheOneUncoveredSetOfALargerTable) {
    // All 4-sets of 1..8 but one, as tickets of 4: the guarantee 4-4 fails exactly at the missing one.
    std::string text;
    // Each loop starts above the one outside it, so every set comes once, in ascending order: 70
    // sets, of which 69 become tickets.
    for (int a = 1; a <= 8; ++a)
        for (int b = a + 1; b <= 8; ++b)
            for (int c = b + 1; c <= 8; ++c)
                for (int d = c + 1; d <= 8; ++d) {
                    if (a == 2 && b == 5 && c == 6 && d == 8) continue;
                    // A line takes 12 characters and the terminating zero, which fits into 16.
                    char line[16];
                    std::snprintf(line, sizeof line, "%02d %02d %02d %02d\n", a, b, c, d);
                    text += line;
                }
    EXPECT_EQ(CheckWheelTable(Named("04-08-4-4.txt"), text), "the positions 2 5 6 8 meet no ticket in 4");
    // Three of any four positions stand in some ticket.
    EXPECT_EQ(CheckWheelTable(Named("04-08-4-3.txt"), text), "");
}

} // namespace
