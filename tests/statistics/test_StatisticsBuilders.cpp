// Tests of the statistics tables' builders (StatisticsBuilders.h), one page after another.
#include "statistics/StatisticsBuilders.h"

#include "StatisticsTestSupport.h"

#include <gmock/gmock.h>

#include <functional>

using stattest::Rows;
using stattest::StatisticsTest;
using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::IsEmpty;

namespace {

// Four draws of a 6/49 game with one bonus number (the last text). The second is not in ascending order, so gaps
// follow positions; the values expected below are worked out by hand from the definitions of each table.
const Rows kDraws = {
    {"1/3/2004", "03", "12", "25", "33", "41", "45", "07"},
    {"1/7/2004", "30", "10", "20", "41", "02", "15", "11"},
    {"1/10/2004", "05", "12", "33", "34", "35", "49", "01"},
    {"1/14/2004", "07", "14", "21", "28", "35", "42", "03"},
};

// The numbers at positions 1 to 6 in drawn order, joined by single blanks with none at the end.
// The bonus number is missing because Source() does not tick position 7.
const char* const kDrawTexts[] = {"03 12 25 33 41 45", "30 10 20 41 02 15", "05 12 33 34 35 49", "07 14 21 28 35 42"};
// Written without leading zeros, as the date field returns them as text.
const char* const kDates[] = {"1/3/2004", "1/7/2004", "1/10/2004", "1/14/2004"};

// Date and draw text of draw i followed by the value cells.
std::vector<std::string> Row(int i, std::vector<std::string> values) {
    // The vector is a copy, so the caller's list stays as it was. Row(0, {"9"}) becomes the three
    // cells "1/3/2004", "03 12 25 33 41 45" and "9".
    values.insert(values.begin(), {kDates[i], kDrawTexts[i]});
    return values;
}

} // namespace

// Each test starts with the four draws stored in Lotto649 and the range query open over the whole
// of 2004. Tests that need less narrow the range or the ticked positions, and tests that need
// other numbers replace the draw table through SetUpDraws.
class Builders : public StatisticsTest {
protected:
    // The base set-up comes first: it makes the folder, the alias and the queries that MakeDraws
    // and OpenRange use.
    void SetUp() override {
        StatisticsTest::SetUp();
        MakeDraws(kDraws);
        OpenRange("1/1/2004", "12/31/2004");
    }
    // The range of the first draw alone.
    void OpenFirstDrawOnly() { OpenRange("1/3/2004", "1/3/2004"); }
    // Other draws in place of the four, all in the range.
    void SetUpDraws(const Rows& rows, int fields = 7) {
        // The range query reads Lotto649, so it is closed before the table is dropped and made
        // anew.
        draws->Close();
        table->Close();
        db::TQuery q;
        q.DatabaseName = "ldData";
        q.SQL().Add("drop table Lotto649");
        q.ExecSQL();
        MakeDraws(rows, fields);
        // Replacement draws have to be dated in 2004, or this range leaves them out.
        OpenRange("1/1/2004", "12/31/2004");
    }
};

// ---- the frame every per-draw table shares ---------------------------------------------------------------------

namespace {

// One entry per table, so that the shared tests can run the same checks over all of them. The
// std::function takes a plain builder as well as a lambda that fixes a builder's extra argument.
struct PerDrawBuilder {
    const char* table;
    std::function<TStatGridLook(const TStatisticsSource&)> build;
    std::vector<std::string> layout; // fields as "name size"
};

// Draws is 23 wide for eight two-digit texts and seven blanks (8 * 2 + 7), and Unitsordernumbers
// is 16 wide for eight digits each followed by a blank. The argument 3 in the zone and divisor
// lambdas decides how many s and ari columns appear, so it must change together with the layout
// beside it.
const PerDrawBuilder kPerDrawBuilders[] = {
    {"Baseanalyze",
     BuildBaseAnalyze,
     {"Dates 0", "Draws 23", "Odd 4", "Even 5", "Smallodd 8", "Bigodd 8", "sMax 4", "sMin 4", "Prime 5",
      "Minbeapart 11", "Maxbeapart 11", "Average 7"}},
    {"ACanalyze", BuildACAnalyze, {"Dates 0", "Draws 23", "AC 8"}},
    {"Andnumberanalyze",
     BuildSumAnalyze,
     {"Dates 0", "Draws 23", "Numberand 10", "Smalland 10", "Bigand 10", "Oddand 10", "Evenand 10"}},
    {"Unitsorder",
     BuildUnitsOrder,
     {"Dates 0", "Draws 23", "Unitsordernumbers 16", "Differentnumcount 10", "Sumunitsordernumbers 8"}},
    {"zone",
     [](const TStatisticsSource& s) { return BuildZoneAnalyze(s, 3); },
     {"Dates 0", "Draws 23", "s0 6", "s1 6", "s2 6"}},
    {"pastdraw",
     [](const TStatisticsSource& s) { return BuildPastDraws(s, 3); },
     {"Dates 0", "Draws 23", "Pastdrawsnumber 255", "samecurrencount 16"}},
    {"prime", BuildPrimeAnalyze, {"Dates 0", "Draws 23", "Prime 23", "sCount 6"}},
    {"divisor",
     [](const TStatisticsSource& s) { return BuildDivisorAnalyze(s, 3); },
     {"Dates 0", "Draws 23", "ari0 3", "ari1 3", "ari2 3", "c 10"}},
    {"multiple", BuildMultipleAnalyze, {"Dates 0", "Draws 23", "s7 3", "s5 3", "s3 3", "s2 3", "s1 3", "Modality 8"}},
};

} // namespace

TEST_F(Builders, EachPerDrawTableHasOneRowPerDrawInRangeOrderAndOpensOnTheLast) {
    for (const auto& b : kPerDrawBuilders) {
        SCOPED_TRACE(b.table);
        // The second run also starts with the range query at its end, where the first run left it.
        // Four rows again therefore show that the builder goes back to the first draw by itself.
        for (int run = 0; run < 2; ++run) { // a second build replaces the table, it never adds to it
            EXPECT_EQ(b.build(Source()).TableName, b.table);
            EXPECT_TRUE(rtl::FileExists(dir / "lottery data/" + b.table + ".db"));
            EXPECT_THAT(Layout(), ElementsAreArray(b.layout));
            // Built() puts the cursor back where it was, so the RecNo() check below still sees the
            // row on which the build left it.
            Rows rows = Built();
            ASSERT_EQ(rows.size(), 4u);
            for (int i = 0; i < 4; ++i) {
                EXPECT_EQ(rows[i][0], kDates[i]);
                EXPECT_EQ(rows[i][1], kDrawTexts[i]);
            }
            EXPECT_EQ(table->RecNo(), 4);
            EXPECT_TRUE(draws->Eof()); // the range query is left after its last draw
        }
    }
}

// With no draws in the range a build still succeeds and creates the table with its full layout, so
// a grid has columns to show.
TEST_F(Builders, AnEmptyRangeGivesEmptyTables) {
    OpenRange("1/1/2005", "12/31/2005");
    for (const auto& b : kPerDrawBuilders) {
        SCOPED_TRACE(b.table);
        b.build(Source());
        EXPECT_THAT(Layout(), ElementsAreArray(b.layout));
        EXPECT_THAT(Built(), IsEmpty());
    }
}

// The test's folder is new and no build has succeeded in it, so a table file found at the end
// could only come from a refused build. MaxNumber 0 stands for no game loaded.
TEST_F(Builders, MissingDrawsOrGameAreRefusedBeforeAnyTableChanges) {
    for (const auto& b : kPerDrawBuilders) {
        SCOPED_TRACE(b.table);
        TStatisticsSource noGame = Source();
        noGame.MaxNumber = 0;
        EXPECT_THROW(b.build(noGame), rtl::Exception);
        TStatisticsSource noDraws = Source();
        noDraws.Draws = nullptr;
        EXPECT_THROW(b.build(noDraws), rtl::Exception);
        EXPECT_FALSE(rtl::FileExists(dir / "lottery data/" + b.table + ".db"));
    }
}

// The draw table has PK1 to PK7, so of positions 1, 8 and 9 only the first is read. The draw text
// is then "03" alone, without blanks for the two others.
TEST_F(Builders, PositionsTheDrawTableDoesNotHaveAreLeftOut) {
    TStatisticsSource s = Source();
    s.Positions = {1, 8, 9};
    BuildACAnalyze(s);
    EXPECT_EQ(Built()[0][1], "03");
}

// ---- Drawings Trend --------------------------------------------------------------------------------------------

namespace {

// A trend row as "date: text@column ..." over its non-empty number columns.
std::string TrendRow(const std::vector<std::string>& row) {
    // Dates is field 0 and number n sits in field n, so the column index doubles as the number:
    // "03@3" is the text 03 in the column of number 3. The next-draw row has no date and therefore
    // starts with ":".
    std::string s = row[0] + ":";
    for (size_t c = 1; c < row.size(); ++c)
        if (!row[c].empty()) s += " " + row[c] + "@" + std::to_string(c);
    return s;
}

// The next-draw row, in the form TrendRow gives it, when no number is marked: each cell holds
// "==".
std::string NoMarks(int maxNumber) {
    std::string s = ":";
    for (int n = 1; n <= maxNumber; ++n) s += " ==@" + std::to_string(n);
    return s;
}

} // namespace

// The second draw, 30 10 20 41 02 15, reads back in ascending order because each number goes to
// the column of its own value. Its bonus number 11 leaves column 11 empty.
TEST_F(Builders, TrendPutsEveryDrawnNumberInItsOwnColumnWithoutBonusOrPositions) {
    TStatisticsSource s = Source();
    s.Positions = {2}; // the trend ignores the ticked positions
    TStatGridLook look = BuildNumberDistribute(s);

    std::vector<std::string> layout = {"Dates 0"};
    for (int n = 1; n <= 49; ++n) layout.push_back("p" + std::to_string(n) + " 2");
    EXPECT_THAT(Layout(), ElementsAreArray(layout));
    Rows rows = Built();
    // Four draws and the next-draw row after them.
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(TrendRow(rows[0]), "1/3/2004: 03@3 12@12 25@25 33@33 41@41 45@45");
    EXPECT_EQ(TrendRow(rows[1]), "1/7/2004: 02@2 10@10 15@15 20@20 30@30 41@41");
    EXPECT_EQ(TrendRow(rows[2]), "1/10/2004: 05@5 12@12 33@33 34@34 35@35 49@49");
    EXPECT_EQ(TrendRow(rows[3]), "1/14/2004: 07@7 14@14 21@21 28@28 35@35 42@42");
    EXPECT_EQ(TrendRow(rows[4]), NoMarks(49));
    EXPECT_EQ(table->RecNo(), 5); // the grid opens on the next-draw row

    EXPECT_EQ(look.TableName, "Numberdistribute");
    // The date column and 49 number columns. Column 0 differs from a default look in its title
    // size alone, while a number column is titled with two digits, such as "07" for 7.
    ASSERT_EQ(look.Columns.size(), 50u);
    TStatColumnLook date;
    date.TitleFontSize = 8;
    EXPECT_EQ(look.Columns[0], date);
    TStatColumnLook seven{7, "07", 8, 0x008000, 0x0000FF, 0};
    EXPECT_EQ(look.Columns[7], seven);
    EXPECT_EQ(look.Columns[49].Title, "49");
}

// The first line of the file holds two characters per number, with number n at offset 2 * (n - 1).
// In the marked case twelve "=" cover 1 to 6, "07" is the cell of 7 and 84 more "=" cover 8 to 49,
// 98 characters in all. A line that ends early fills what it can: "010" gives "01" for number 1
// and "0" for number 2.
TEST_F(Builders, TrendNextDrawRowReadsTheMarksFile) {
    std::string marked7 = NoMarks(49);
    // The blank after the 7 belongs to the pattern and the replacement has the same length, so the
    // cells that follow are not shifted.
    marked7.replace(marked7.find("==@7 "), 5, "07@7 ");
    struct Case {
        const char* name;
        bool file;
        std::string content;
        std::string row;
    } cases[] = {
        {"no file", false, "", NoMarks(49)},
        {"file without a line", true, "", NoMarks(49)},
        {"number 7 marked", true, "============07" + std::string(84, '=') + "\r\n" + "a second line is not read\r\n",
         marked7},
        {"short line leaves later cells empty", true, "0102==\r\n", ": 01@1 02@2 ==@3"},
        {"odd length", true, "010", ": 01@1 0@2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one file, so each writes or deletes it before building and nothing of
        // the case before is read.
        const std::string file = dir / "Lotto649/Num_Dis_Next.nxt";
        if (c.file)
            testing_support::WriteFile(file, c.content);
        else
            rtl::DeleteFile(file);
        BuildNumberDistribute(Source());
        Rows rows = Built();
        ASSERT_EQ(rows.size(), 5u);
        EXPECT_EQ(TrendRow(rows.back()), c.row);
    }
    // This is the content of the last case, so a case added after it changes the expected text
    // here.
    EXPECT_EQ(testing_support::ReadFile(dir / "Lotto649/Num_Dis_Next.nxt"), "010"); // never written
}

// 50 is above the highest number, "ab" is no number and "00" has no column, so the first draw
// keeps 03, 12 and 41. The one-digit "7" does find column 7 and is shown as it was stored. Empty
// texts add nothing, and the draws after such a row are still written.
TEST_F(Builders, TrendLeavesOutANumberTextThatNamesNoColumnAndKeepsTheLaterDraws) {
    SetUpDraws({{"2/1/2004", "03", "50", "12", "ab", "41", "00", "05"},
                {"2/4/2004", "7", "22"},
                {"2/8/2004", "01", "49", "", "", "", "", "02"}});
    BuildNumberDistribute(Source());
    Rows rows = Built();
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(TrendRow(rows[0]), "2/1/2004: 03@3 12@12 41@41");
    EXPECT_EQ(TrendRow(rows[1]), "2/4/2004: 7@7 22@22");
    EXPECT_EQ(TrendRow(rows[2]), "2/8/2004: 01@1 49@49");
    EXPECT_EQ(TrendRow(rows[3]), NoMarks(49));
}

// The trend build copies each draw's date as a date value rather than through its text: on a table of dates, an
// empty one among them, every row shows the date the draw shows.
TEST_F(Builders, TrendShowsEveryDrawsDateAsTheDrawsShowIt) {
    // The dates are deliberately out of order, with a leap day, far ends and an empty one. The
    // rows are expected in the order in which they were stored, so 7/4/1976 comes last.
    const char* const dates[] = {"1/1/1900", "2/29/2004", "12/31/2099", "", "7/4/1976"};
    Rows draws;
    for (const char* date : dates) draws.push_back({date, "01", "02", "03", "04", "05", "06", "07"});
    SetUpDraws(draws);
    // The local rows hide the fixture's query of the same name, hence "this->".
    this->draws->Close();
    this->draws->SQL().SetText("select * from Lotto649"); // every draw, the one without a date too
    this->draws->Open();
    BuildNumberDistribute(Source());
    Rows rows = Built();
    // Five draws and the next-draw row.
    ASSERT_EQ(rows.size(), 6u);
    for (size_t i = 0; i < 5; ++i) EXPECT_EQ(rows[i][0], dates[i]) << i;
}

// ---- Base ------------------------------------------------------------------------------------------------------

TEST_F(Builders, BaseMeasuresOddsExtremesPrimesGapsAndAverage) {
    // For 03 12 25 33 41 45 the gaps are 9, 13, 8, 8 and 4, so the distances are 4 and 13. The
    // average 159 / 6 = 26.5 is cut to 26, and the second draw's 118 / 6 = 19.67 to 19, so nothing
    // is rounded up. Gaps follow positions: in 30 10 20 41 02 15 the largest is 41 to 02, 39,
    // while sorted numbers would give 11.
    TStatGridLook look = BuildBaseAnalyze(Source());
    EXPECT_THAT(Built(), ElementsAre(Row(0, {"5", "1", "1", "4", "45", "03", "2", "4", "13", "26"}),
                                     Row(1, {"2", "4", "1", "1", "41", "02", "2", "10", "39", "19"}),
                                     Row(2, {"4", "2", "1", "3", "49", "05", "1", "1", "21", "28"}),
                                     Row(3, {"3", "3", "2", "1", "42", "07", "1", "7", "7", "24"})));

    TStatColumnLook draws;
    draws.Column = 1;
    draws.Width = 110;
    // The number columns share this look, so the list below varies in index and title alone.
    auto styled = [](int c, const char* title) { return TStatColumnLook{c, title, 8, 0x008000, -1, 0}; };
    EXPECT_THAT(look.Columns, ElementsAre(draws, styled(2, ""), styled(3, ""), styled(4, "Low Odd"),
                                          styled(5, "High Odd"), styled(6, "Max"), styled(7, "Min"), styled(8, ""),
                                          styled(9, "Min Distance"), styled(10, "Max Distance"), styled(11, "")));
}

// Counts of nothing are 0, but extremes, distances and average stay empty without a number. A
// single number has extremes and an average but no distance, as that takes two. For 12 and 33 both
// distances are 21 and the average 22.5 is cut to 22. Ticking position 7 brings in the bonus 07,
// and the step from 45 to 07 makes the largest distance 38.
TEST_F(Builders, BaseOverTheTickedPositionsLeavesUndefinedValuesEmpty) {
    OpenFirstDrawOnly(); // 03 12 25 33 41 45, bonus 07
    struct Case {
        std::vector<int> positions;
        std::vector<std::string> row;
    } cases[] = {
        {{}, {"1/3/2004", "", "0", "0", "0", "0", "", "", "0", "", "", ""}},
        {{1}, {"1/3/2004", "03", "1", "0", "1", "0", "03", "03", "1", "", "", "3"}},
        {{2, 4}, {"1/3/2004", "12 33", "1", "1", "0", "1", "33", "12", "0", "21", "21", "22"}},
        {{1, 2, 3, 4, 5, 6, 7},
         {"1/3/2004", "03 12 25 33 41 45 07", "6", "1", "2", "4", "45", "03", "3", "4", "38", "23"}},
    };
    for (const auto& c : cases) {
        TStatisticsSource s = Source();
        s.Positions = c.positions;
        BuildBaseAnalyze(s);
        EXPECT_THAT(Built(), ElementsAre(c.row)) << testing::PrintToString(c.positions);
    }
}

// Half of 49 is cut to 24, so among 23, 24 and 25 the odd 23 is low and the odd 25 is high. With
// 50 the half is 25 and both are low. 24 is even and enters neither count, and 26 sits at a
// position that is not ticked.
TEST_F(Builders, BaseLowHalfEndsAtHalfTheHighestNumber) {
    SetUpDraws({{"3/1/2004", "23", "24", "25", "26"}});
    TStatisticsSource s = Source();
    s.Positions = {1, 2, 3};
    BuildBaseAnalyze(s); // 49: low odd 1..24
    EXPECT_EQ(Built()[0][4], "1");
    EXPECT_EQ(Built()[0][5], "1");
    s.MaxNumber = 50; // 50: low odd 1..25
    BuildBaseAnalyze(s);
    EXPECT_EQ(Built()[0][4], "2");
    EXPECT_EQ(Built()[0][5], "0");
}

// ---- AC, sums, units digits ------------------------------------------------------------------------------------

TEST_F(Builders, ACIsTheCountOfDistinctDifferencesLessTheNumbersLessOne) {
    // The first draw has 15 pairs but 14 distinct differences, since 8 occurs twice (33 - 25 and
    // 41 - 33), so the value is 14 - (6 - 1) = 9. The last draw is made of steps of 7 and has the
    // five differences 7, 14, 21, 28 and 35, which gives 0.
    TStatGridLook look = BuildACAnalyze(Source());
    EXPECT_THAT(Built(), ElementsAre(Row(0, {"9"}), Row(1, {"8"}), Row(2, {"9"}), Row(3, {"0"})));
    EXPECT_THAT(look.Columns, ElementsAre(TStatColumnLook{2, "AC", 8, 0x008000, -1, 0}));

    OpenFirstDrawOnly();
    TStatisticsSource s = Source();
    // The formula is applied to short draws without a special case: no number gives 0 - (0 - 1) =
    // 1, one number 0 - 0 = 0, and 03 12 25 with the differences 9, 13 and 22 gives 3 - 2 = 1.
    for (auto [positions, ac] : {std::pair<std::vector<int>, const char*>{{}, "1"}, {{3}, "0"}, {{1, 2, 3}, "1"}}) {
        s.Positions = positions;
        BuildACAnalyze(s);
        EXPECT_EQ(Built()[0][2], ac) << positions.size();
    }
}

// Low numbers end at 24, half of 49. In the first draw 03 + 12 = 15 is low and the other 144 is
// high, while 12 is the one even number and the odd ones make 147. Low and high together give the
// sum 159, and so do odd and even.
TEST_F(Builders, SumsOfAllLowHighOddAndEvenNumbers) {
    TStatGridLook look = BuildSumAnalyze(Source());
    EXPECT_THAT(Built(),
                ElementsAre(Row(0, {"159", "15", "144", "147", "12"}), Row(1, {"118", "47", "71", "56", "62"}),
                            Row(2, {"168", "17", "151", "122", "46"}), Row(3, {"147", "42", "105", "63", "84"})));
    ASSERT_EQ(look.Columns.size(), 5u);
    EXPECT_EQ(look.Columns[0].Title, "Sum");
    EXPECT_EQ(look.Columns[4], (TStatColumnLook{6, "Sum Even", 8, 0x008000, -1, 0}));

    OpenFirstDrawOnly();
    TStatisticsSource s = Source();
    s.Positions = {};
    BuildSumAnalyze(s);
    // Without ticked positions the draw text is empty, but the five sums are written as 0 and not
    // left blank.
    EXPECT_THAT(Built(), ElementsAre(std::vector<std::string>{"1/3/2004", "", "0", "0", "0", "0", "0"}));
}

TEST_F(Builders, UnitsDigitsTheirKindsAndTheirSum) {
    // The digits keep the order of the positions and each is followed by a blank, the last one
    // too. 03 12 25 33 41 45 gives 3 2 5 3 1 5: four different digits (1, 2, 3, 5) with the sum
    // 19.
    TStatGridLook look = BuildUnitsOrder(Source());
    EXPECT_THAT(Built(), ElementsAre(Row(0, {"3 2 5 3 1 5 ", "4", "19"}), Row(1, {"0 0 0 1 2 5 ", "4", "8"}),
                                     Row(2, {"5 2 3 4 5 9 ", "5", "28"}), Row(3, {"7 4 1 8 5 2 ", "6", "27"})));
    EXPECT_THAT(look.Columns, ElementsAre(TStatColumnLook{2, "The Units", 8, 0x008000, -1, 0},
                                          TStatColumnLook{3, "Different", 8, 0x008000, -1, 0},
                                          TStatColumnLook{4, "Sum", 8, 0x008000, -1, 0}));

    OpenFirstDrawOnly();
    TStatisticsSource s = Source();
    s.Positions = {};
    BuildUnitsOrder(s);
    EXPECT_THAT(Built(), ElementsAre(std::vector<std::string>{"1/3/2004", "", "", "0", "0"}));
    // The digit 7 is new, so the kinds rise from 4 to 5 and the sum from 19 to 26.
    s.Positions = {1, 2, 3, 4, 5, 6, 7}; // the bonus 07 joins: eight-position texts fill the column
    BuildUnitsOrder(s);
    EXPECT_THAT(Built(),
                ElementsAre(std::vector<std::string>{"1/3/2004", "03 12 25 33 41 45 07", "3 2 5 3 1 5 7 ", "5", "26"}));
}

// ---- Number Groups ---------------------------------------------------------------------------------------------

namespace {

// Also checks the title size and colour of each column it passes, so the tests that use it need
// compare only the texts.
std::vector<std::string> Titles(const TStatGridLook& look) {
    std::vector<std::string> titles;
    for (const auto& c : look.Columns) {
        EXPECT_EQ(c.TitleFontSize, 8);
        EXPECT_EQ(c.TitleFontColor, 0x008000);
        titles.push_back(c.Title);
    }
    return titles;
}

} // namespace

// The group size is the highest number divided by the group count, cut to a whole number. For 3
// groups 49 / 3 gives 16, so the last runs from 33 to 49 with 17 numbers; for 5 the size is 9 and
// the last holds 13. The first draw in three groups is 03 12, then 25, then 33 41 45: 2, 1, 3.
TEST_F(Builders, ZonesCountTheNumbersOfEachGroupAndTheLastGroupTakesTheRemainder) {
    TStatGridLook look = BuildZoneAnalyze(Source(), 3);
    EXPECT_THAT(Titles(look), ElementsAre("01-16", "17-32", "33-49"));
    EXPECT_THAT(Built(), ElementsAre(Row(0, {"2", "1", "3"}), Row(1, {"3", "2", "1"}), Row(2, {"2", "0", "4"}),
                                     Row(3, {"2", "2", "2"})));

    look = BuildZoneAnalyze(Source(), 5);
    EXPECT_THAT(Layout(), ElementsAre("Dates 0", "Draws 23", "s0 6", "s1 6", "s2 6", "s3 6", "s4 6"));
    EXPECT_THAT(Titles(look), ElementsAre("01-09", "10-18", "19-27", "28-36", "37-49"));
    EXPECT_THAT(Built(), ElementsAre(Row(0, {"1", "1", "1", "1", "2"}), Row(1, {"1", "2", "1", "1", "1"}),
                                     Row(2, {"1", "1", "0", "3", "1"}), Row(3, {"1", "1", "1", "2", "1"})));

    // The two columns that only the five-group table needs must be gone again.
    look = BuildZoneAnalyze(Source(), 3); // back to three columns
    EXPECT_THAT(Layout(), ElementsAre("Dates 0", "Draws 23", "s0 6", "s1 6", "s2 6"));

    // The size is 49 / 20 = 2, so nineteen groups end at 38 and the twentieth takes the eleven
    // numbers left.
    look = BuildZoneAnalyze(Source(), 20);
    std::vector<std::string> titles = Titles(look);
    ASSERT_EQ(titles.size(), 20u);
    EXPECT_EQ(titles[0], "01-02");
    EXPECT_EQ(titles[18], "37-38");
    EXPECT_EQ(titles[19], "39-49");
}

// 15 / 16 is cut to 0, so the first fifteen groups hold nothing and are titled "-", while the last
// takes 1 to 15.
TEST_F(Builders, ZonesOfMoreGroupsThanNumbersAreTitledEmpty) {
    TStatisticsSource s = Source();
    s.MaxNumber = 15; // sixteen groups of none, the last of all fifteen numbers
    OpenFirstDrawOnly();
    TStatGridLook look = BuildZoneAnalyze(s, 16);
    std::vector<std::string> titles = Titles(look);
    ASSERT_EQ(titles.size(), 16u);
    EXPECT_EQ(titles[0], "-");
    EXPECT_EQ(titles[14], "-");
    EXPECT_EQ(titles[15], "01-15");
    Rows rows = Built();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0][2], "0");
    // Field 17 is the sixteenth group, as two fields for date and draw come before the groups.
    EXPECT_EQ(rows[0][17], "2"); // 03 and 12; the numbers above 15 are in no group

    EXPECT_THROW(BuildZoneAnalyze(s, 0), rtl::Exception);
}

// ---- Past Drawings ---------------------------------------------------------------------------------------------

TEST_F(Builders, PastDrawsListTheNumbersOfTheDrawsBeforeAndCountTheRepeats) {
    // The list is ascending and names a number once: 41 is in both the first and the second draw
    // but appears once in the third row. The count is taken from the current draw, where 05 12 33
    // 34 35 49 finds 12 and 33 in the list, so 2. The first draw has nothing before it.
    TStatGridLook look = BuildPastDraws(Source(), 2);
    EXPECT_THAT(Built(), ElementsAre(Row(0, {"", "0"}), Row(1, {"03 12 25 33 41 45 ", "1"}),
                                     Row(2, {"02 03 10 12 15 20 25 30 33 41 45 ", "2"}),
                                     Row(3, {"02 05 10 12 15 20 30 33 34 35 41 49 ", "1"})));
    EXPECT_THAT(look.Columns, ElementsAre(TStatColumnLook{2, "Past Drawings", 8, 0x008000, -1, 300},
                                          TStatColumnLook{3, "Same Current", 8, 0x008000, -1, 0}));

    // The three earlier draws hold 18 numbers, of which 12, 33 and 41 occur twice, so 15 are
    // listed.
    BuildPastDraws(Source(), 7); // deeper than the range: only the draws there are
    EXPECT_THAT(Built()[3],
                ElementsAre("1/14/2004", kDrawTexts[3], "02 03 05 10 12 15 20 25 30 33 34 35 41 45 49 ", "1"));

    // A depth of 0 or less is accepted and looks at no earlier draw.
    for (int depth : {0, -1}) {
        BuildPastDraws(Source(), depth);
        for (const auto& row : Built()) EXPECT_THAT(row, ElementsAre(row[0], row[1], "", "0")) << depth;
    }

    TStatisticsSource s = Source();
    // The ticked positions limit the earlier draws as well as the current one: the second row
    // lists 25 33, not the whole first draw.
    s.Positions = {3, 4}; // 25 33 / 20 41 / 33 34 / 21 28
    BuildPastDraws(s, 1);
    EXPECT_THAT(Built(),
                ElementsAre(ElementsAre("1/3/2004", "25 33", "", "0"), ElementsAre("1/7/2004", "20 41", "25 33 ", "0"),
                            ElementsAre("1/10/2004", "33 34", "20 41 ", "0"),
                            ElementsAre("1/14/2004", "21 28", "33 34 ", "0")));
}

// The list holds 06 once, but both 06 of the current draw are found in it, so the count is 2.
TEST_F(Builders, PastDrawsCountRepeatedNumbersOfTheDrawEachTime) {
    SetUpDraws({{"3/1/2004", "05", "06"}, {"3/4/2004", "06", "06"}});
    TStatisticsSource s = Source();
    s.Positions = {1, 2};
    BuildPastDraws(s, 3);
    EXPECT_THAT(Built()[1], ElementsAre("3/4/2004", "06 06", "05 06 ", "2"));
}

// Numbers of larger games (above 63) and texts that are no number (read as 0) are listed in order all the same.
TEST_F(Builders, PastDrawsListLargeNumbersAndUnreadableTextsInOrder) {
    // "xx" stays as it is in the draw's own text, but enters the later list as "00". The third
    // draw, 06 75, repeats both numbers of the first one, hence 2.
    SetUpDraws({{"3/1/2004", "75", "06"}, {"3/4/2004", "xx", "64"}, {"3/8/2004", "06", "75"}});
    TStatisticsSource s = Source();
    s.Positions = {1, 2};
    BuildPastDraws(s, 2);
    EXPECT_THAT(Built(),
                ElementsAre(ElementsAre("3/1/2004", "75 06", "", "0"), ElementsAre("3/4/2004", "xx 64", "06 75 ", "0"),
                            ElementsAre("3/8/2004", "06 75", "00 06 64 75 ", "2")));
}

// ---- Hot-Cold --------------------------------------------------------------------------------------------------

TEST_F(Builders, HotColdRanksEveryNumberByItsCountInTheRangeWithoutBonusNumbers) {
    TStatisticsSource s = Source();
    s.Positions = {1}; // the hot-cold table ignores the ticked positions
    draws->Close();    // and opens the range query itself
    TStatGridLook look = BuildHotCold(s);

    // Equal counts are ordered by ascending number. Four numbers drawn twice and sixteen drawn
    // once make the 24 numbers of four draws, and the other 29 have 0. The bonus numbers show that
    // they are left out: 11 and 01 stay at 0, and 07, drawn once and once a bonus, stays at 1.
    std::vector<std::string> expected;
    for (const char* n : {"12", "33", "35", "41"}) expected.push_back(std::string(n) + " 2");
    for (const char* n :
         {"02", "03", "05", "07", "10", "14", "15", "20", "21", "25", "28", "30", "34", "42", "45", "49"})
        expected.push_back(std::string(n) + " 1");
    for (const char* n : {"01", "04", "06", "08", "09", "11", "13", "16", "17", "18", "19", "22", "23", "24", "26",
                          "27", "29", "31", "32", "36", "37", "38", "39", "40", "43", "44", "46", "47", "48"})
        expected.push_back(std::string(n) + " 0");
    std::vector<std::string> rows;
    for (const auto& row : Built()) rows.push_back(row[0] + " " + row[1]);
    EXPECT_THAT(rows, ElementsAreArray(expected));
    EXPECT_THAT(Layout(), ElementsAre("Numbers 8", "Amount 8"));
    EXPECT_EQ(table->RecNo(), 1); // the grid opens on the most frequent number
    ASSERT_TRUE(draws->Active());
    EXPECT_EQ(draws->Fields(0)->AsString(), "1/14/2004"); // on the range's last draw
    EXPECT_EQ(draws->RecordCount(), 4);
    EXPECT_THAT(look.Columns,
                ElementsAre(TStatColumnLook{0, "", 8, 0x008000, -1, 0}, TStatColumnLook{1, "", 8, 0x008000, -1, 0}));
}

TEST_F(Builders, HotColdOfAnEmptyRangeListsEveryNumberOnceWithCountZero) {
    // Only the range texts change here and the range query stays open over 2004, so the zeros
    // below require the build to go by RangeFrom and RangeTo.
    rangeFrom = "1/1/2005";
    rangeTo = "12/31/2005";
    BuildHotCold(Source());
    Rows rows = Built();
    ASSERT_EQ(rows.size(), 49u);
    // With all counts equal the order is that of the numbers, so number n is at row n - 1.
    for (int n = 1; n <= 49; ++n) EXPECT_THAT(rows[n - 1], ElementsAre((n < 10 ? "0" : "") + std::to_string(n), "0"));
}

TEST_F(Builders, HotColdCountsOnlyExactTwoDigitTexts) {
    // Only "07", "50" and "08" count. If "7" or " 8" were read as numbers, 07 or 08 would reach 2
    // and the order below would change.
    SetUpDraws({{"3/1/2004", "7", "07", " 8", "ab", "50", "08", "01"}});
    TStatisticsSource s = Source();
    s.MaxNumber = 50;
    BuildHotCold(s);
    Rows rows = Built();
    ASSERT_EQ(rows.size(), 50u);
    EXPECT_THAT(rows[0], ElementsAre("07", "1"));
    EXPECT_THAT(rows[1], ElementsAre("08", "1"));
    EXPECT_THAT(rows[2], ElementsAre("50", "1"));
    EXPECT_THAT(rows[3], ElementsAre("01", "0")); // the bonus number does not count
}

// 90 is the highest game size accepted. The same source builds normally after the refusal.
TEST_F(Builders, HotColdRefusesGamesAboveNinetyNumbers) {
    TStatisticsSource s = Source();
    s.MaxNumber = 91;
    EXPECT_THROW(BuildHotCold(s), rtl::Exception);
    s.MaxNumber = 90;
    BuildHotCold(s);
    EXPECT_EQ(Built().size(), 90u);
}

// ---- Prime -----------------------------------------------------------------------------------------------------

TEST_F(Builders, PrimesOfTheDrawInPositionOrderAndTheirCount) {
    // The primes keep their positions' order, as in "41 02", and are joined without a blank at the
    // end, unlike the units digits.
    TStatGridLook look = BuildPrimeAnalyze(Source());
    EXPECT_THAT(Built(),
                ElementsAre(Row(0, {"03 41", "2"}), Row(1, {"41 02", "2"}), Row(2, {"05", "1"}), Row(3, {"07", "1"})));
    EXPECT_THAT(look.Columns, ElementsAre(TStatColumnLook{2, "", 8, 0x008000, -1, 0},
                                          TStatColumnLook{3, "Count", 8, 0x008000, -1, 0}));
}

TEST_F(Builders, PrimesOfEightPositionsKeepEveryPrimeAndNoneAbove59) {
    // The first draw fills both texts to their full 23 characters. In the second 61 is a prime but
    // is not listed, so "59 53" remains. The empty sixth text still takes its place in the draw
    // text, which shows as two blanks before 04.
    SetUpDraws({{"3/1/2004", "02", "03", "05", "07", "11", "13", "17", "19"},
                {"3/4/2004", "59", "61", "01", "00", "xx", "", "04", "53"}},
               8);
    TStatisticsSource s = Source();
    s.Positions = {1, 2, 3, 4, 5, 6, 7, 8};
    BuildPrimeAnalyze(s);
    EXPECT_THAT(Built(), ElementsAre(ElementsAre("3/1/2004", "02 03 05 07 11 13 17 19", "02 03 05 07 11 13 17 19", "8"),
                                     ElementsAre("3/4/2004", "59 61 01 00 xx  04 53", "59 53", "2")));
    s.Positions = {};
    BuildPrimeAnalyze(s);
    EXPECT_THAT(Built()[0], ElementsAre("3/1/2004", "", "", "0"));
}

// ---- Division Remainder ----------------------------------------------------------------------------------------

TEST_F(Builders, DivisorCountsRemaindersAndJoinsTheCounts) {
    // Divided by 3, the numbers 03 12 33 45 leave 0, 25 leaves 1 and 41 leaves 2, so the counts 4,
    // 1, 1 are joined to "411".
    TStatGridLook look = BuildDivisorAnalyze(Source(), 3);
    EXPECT_THAT(Built(), ElementsAre(Row(0, {"4", "1", "1", "411"}), Row(1, {"2", "1", "3", "213"}),
                                     Row(2, {"2", "2", "2", "222"}), Row(3, {"2", "2", "2", "222"})));
    EXPECT_THAT(Titles(look), ElementsAre("0", "1", "2", "Modality"));
    // The remainder columns begin after date and draw text, so three of them take fields 2 to 4
    // and the joined text is field 5.
    EXPECT_EQ(look.Columns[0].Column, 2);
    EXPECT_EQ(look.Columns[3].Column, 5);

    // Ten one-digit counts fill the ten characters of c exactly. The remainders are the units
    // digits 3 2 5 3 1 5, which gives "0112020000".
    look = BuildDivisorAnalyze(Source(), 10); // every count fits in c
    EXPECT_THAT(Titles(look), ElementsAre("0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "Modality"));
    EXPECT_THAT(Built()[0],
                ElementsAre("1/3/2004", kDrawTexts[0], "0", "1", "1", "2", "0", "2", "0", "0", "0", "0", "0112020000"));

    EXPECT_THROW(BuildDivisorAnalyze(Source(), 0), rtl::Exception);
}

TEST(StatisticsMemos, DivisorMemoListsTheBallNumbersByRemainder) {
    // The first argument is the highest number and the second the divisor. Each ball has two
    // digits and a blank after it, the last on a line too.
    EXPECT_THAT(DivisorMemoLines(10, 3), ElementsAre("Divided 3 remainder numbers:", "Remainder 0: 03 06 09 ",
                                                     "Remainder 1: 01 04 07 10 ", "Remainder 2: 02 05 08 "));
    EXPECT_THROW(DivisorMemoLines(10, 0), rtl::Exception);
}

TEST_F(Builders, DivisorAndMultipleOverFewerPositions) {
    OpenFirstDrawOnly();
    TStatisticsSource s = Source();
    // By 3, 03 leaves 0 and 25 leaves 1, hence "110". In the classes 7, 5, 3, 2, 1 the 25 goes to
    // 5 and the 03 to 3, hence "01100".
    s.Positions = {1, 3}; // 03 25
    BuildDivisorAnalyze(s, 3);
    EXPECT_THAT(Built(), ElementsAre(ElementsAre("1/3/2004", "03 25", "1", "1", "0", "110")));
    BuildMultipleAnalyze(s);
    EXPECT_THAT(Built(), ElementsAre(ElementsAre("1/3/2004", "03 25", "0", "1", "1", "0", "0", "01100")));
    s.Positions = {};
    BuildDivisorAnalyze(s, 4);
    // The joined text has one digit per remainder even when nothing was counted, so divisor 4
    // gives four zeros.
    EXPECT_THAT(Built(), ElementsAre(ElementsAre("1/3/2004", "", "0", "0", "0", "0", "0000")));
}

// ---- Multiple --------------------------------------------------------------------------------------------------

TEST_F(Builders, MultiplesGoToTheFirstClassThatFits) {
    // The classes are tried in the order 7, 5, 3, 2, 1 and a number counts once. In the first draw
    // 45 goes to 5 although 3 divides it too, and 12 goes to 3 before 2; 41 fits none of the
    // others and falls to 1. The result is 0, 2, 3, 0, 1, and the five counts add up to the six
    // numbers.
    TStatGridLook look = BuildMultipleAnalyze(Source());
    EXPECT_THAT(Built(),
                ElementsAre(Row(0, {"0", "2", "3", "0", "1", "02301"}), Row(1, {"0", "4", "0", "1", "1", "04011"}),
                            Row(2, {"2", "1", "2", "1", "0", "21210"}), Row(3, {"6", "0", "0", "0", "0", "60000"})));
    EXPECT_THAT(Titles(look), ElementsAre("7", "5", "3", "2", "1", ""));
    EXPECT_EQ(look.Columns[5].Column, 7);
}

// The memo sorts by the same order as the table: 10 is listed under 5 and 06 under 3, so neither
// appears under 2.
TEST(StatisticsMemos, MultipleMemoListsTheBallNumbersByClass) {
    EXPECT_THAT(MultipleMemoLines(10), ElementsAre("7,5,3,2,1 multiple numbers:", "7: 07 ", "5: 05 10 ", "3: 03 06 09 ",
                                                   "2: 02 04 08 ", "1: 01 "));
}
