// Tests of the graph window's totals (GraphTotal.h).
#include "statistics/GraphTotal.h"

#include "StatisticsTestSupport.h"

#include <gmock/gmock.h>

using stattest::Rows;
using stattest::StatisticsTest;
using testing::ElementsAre;
using testing::ElementsAreArray;

// Runs BuildGraphTotal over a small "divisor" table and checks both things it yields: the
// frequency table and the returned graph. MakeSource writes the source rows into the test's own
// folder and has to run before Graph. The fixture's live query "table" goes into the build and is
// left open on the frequency table, so Layout and Built read that result, while points, captions
// and column looks come from the returned TGraphTotal.
class GraphTotal : public StatisticsTest {
protected:
    // A table "divisor" with one row per value of its joined-counts column c, dated from 1/1/2004 on.
    void MakeSource(const std::vector<std::string>& values) {
        db::TQuery q;
        q.DatabaseName = "ldData";
        // A test may call this once per case, and the create below needs the previous case's table
        // gone.
        if (rtl::FileExists(dir / "lottery data/divisor.db")) {
            q.SQL().Add("drop table divisor");
            q.ExecSQL();
        }
        q.SQL().SetText("create table divisor (Dates date, Draws char(23), c char(10))");
        q.ExecSQL();
        q.SQL().SetText("select * from divisor");
        q.RequestLive = true;
        q.Open();
        int day = 1;
        for (const std::string& v : values) {
            q.Append();
            // The day counts up within January 2004, so up to 31 values give real dates.
            q.Fields(0)->SetAsString("1/" + std::to_string(day++) + "/2004");
            q.Fields(1)->SetAsString("01 02");
            q.Fields(2)->SetAsString(v);
            q.Post();
        }
    }
    // The column is a field index from 0: Dates, Draws, then c at 2.
    TGraphTotal Graph(int column = 2) {
        return BuildGraphTotal(*table, dir / "lottery data/", "Divisor", column, "Divisor Graph", "Divisor Graph",
                               "Modality");
    }
};

// Values come in numeric order, then six summary rows. For 3, 5, 3, 4 the value 3 has 2 of 4 rows,
// 50.00%, and the average is (3 + 4 + 5) / 3 = 4.00, where all four rows would give 3.75.
TEST_F(GraphTotal, ListsEachDistinctValueWithItsFrequencyAndShareThenTheSummary) {
    struct Case {
        std::vector<std::string> values;
        Rows rows;
    } cases[] = {
        {{"3", "5", "3", "4"},
         {{"3", "2", "50.00%"},
          {"4", "1", "25.00%"},
          {"5", "1", "25.00%"},
          {"Total", "4", "100%"},
          {"Max Frequency", "2", ""},
          {"Min Frequency", "1", ""},
          {"Max", "5", ""},
          {"Min", "3", ""},
          {"Average", "4.00", ""}}},
        // The average is that of the distinct values; text that is no number counts as 0.
        {{"1", "1", "1", "4"},
         {{"1", "3", "75.00%"},
          {"4", "1", "25.00%"},
          {"Total", "4", "100%"},
          {"Max Frequency", "3", ""},
          {"Min Frequency", "1", ""},
          {"Max", "4", ""},
          {"Min", "1", ""},
          {"Average", "2.50", ""}}},
        {{"2", "x", "-1"},
         {{"-1", "1", "33.33%"},
          {"0", "1", "33.33%"},
          {"2", "1", "33.33%"},
          {"Total", "3", "100%"},
          {"Max Frequency", "1", ""},
          {"Min Frequency", "1", ""},
          {"Max", "2", ""},
          {"Min", "-1", ""},
          {"Average", "0.33", ""}}},
        // Values as wide as the divisor table's joined counts keep every digit.
        {{"2100001100", "2100001100"},
         {{"2100001100", "2", "100.00%"},
          {"Total", "2", "100%"},
          {"Max Frequency", "2", ""},
          {"Min Frequency", "2", ""},
          {"Max", "2100001100", ""},
          {"Min", "2100001100", ""},
          {"Average", "2100001100.00", ""}}},
        // Without rows only the total is known.
        {{},
         {{"Total", "0", ""},
          {"Max Frequency", "", ""},
          {"Min Frequency", "", ""},
          {"Max", "", ""},
          {"Min", "", ""},
          {"Average", "", ""}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.values));
        MakeSource(c.values);
        Graph();
        // The widths fit the longest texts: "Max Frequency" has 13 characters and "100.00%"
        // exactly 7.
        EXPECT_THAT(Layout(), ElementsAre("sValue 14", "Amount 14", "Percent 7"));
        EXPECT_THAT(Built(), ElementsAreArray(c.rows));
    }
}

TEST_F(GraphTotal, MakesOnePointPerRowLabelledWithTheFirstField) {
    MakeSource({"3", "", "12"});
    TGraphTotal g = Graph();
    // X is the row's index from 0 and the points keep the table's row order without merging equal
    // values. The empty text of the second row becomes 0.
    EXPECT_THAT(g.Points, ElementsAre(TGraphPoint{0, 3, "1/1/2004"}, TGraphPoint{1, 0, "1/2/2004"},
                                      TGraphPoint{2, 12, "1/3/2004"}));
    EXPECT_EQ(g.Caption, "Divisor Graph");
    // The last argument is appended in brackets to the chart title and also heads the first column
    // below.
    EXPECT_EQ(g.ChartTitle, "Divisor Graph(Modality)");

    TStatColumnLook first{0, "Modality", 8, StatKeepColor, StatKeepColor, 50};
    TStatColumnLook amount{1, "", 8, StatKeepColor, StatKeepColor, 0};
    TStatColumnLook percent{2, "", 8, StatKeepColor, StatKeepColor, 0};
    EXPECT_EQ(g.Look.TableName, "graphtotal");
    EXPECT_THAT(g.Look.Columns, ElementsAre(first, amount, percent));

    // The draw text column is a list of numbers: every point is 0.
    g = Graph(1);
    for (const auto& p : g.Points) EXPECT_EQ(p.Y, 0);
}

TEST_F(GraphTotal, ReadsTablesByNameWithoutRegardToCase) {
    MakeSource({"7"});
    TGraphTotal g = BuildGraphTotal(*table, dir / "lottery data/", "DIVISOR", 2, "c", "t", "Modality");
    // An assertion, because the next line indexes the first point.
    ASSERT_EQ(g.Points.size(), 1u);
    EXPECT_EQ(g.Points[0].Y, 7);
}

TEST_F(GraphTotal, AMissingTableOrColumnFailsBeforeTheFrequencyTableIsReplaced) {
    MakeSource({"3"});
    Graph();
    const std::string graphTotal = dir / "lottery data/graphtotal.db";
    ASSERT_TRUE(rtl::FileExists(graphTotal));
    // Index 3 is one past c, the last field.
    EXPECT_THROW(Graph(3), rtl::Exception);
    EXPECT_THROW(BuildGraphTotal(*table, dir / "lottery data/", "pastdraw", 2, "c", "t", "x"), rtl::Exception);
    EXPECT_TRUE(rtl::FileExists(graphTotal));
    // A query of its own reads the stored table, so the check does not depend on what the failed
    // builds did to "table". The first value 3 shows that the content survived, not just the file.
    db::TQuery q;
    q.DatabaseName = "ldData";
    q.SQL().Add("select * from graphtotal");
    q.Open();
    EXPECT_EQ(q.Fields(0)->AsString(), "3");
}
