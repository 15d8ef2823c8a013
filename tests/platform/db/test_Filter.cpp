// Record conditions: a dataset's Filter/Filtered on SQLite and ticket tables, queries with any WHERE condition and
// ORDER BY, and the errors of conditions that cannot be read or bound.
#include "platform/db/DBFilter.h"
#include "tests/platform/db/DbTestSupport.h"

using namespace db;
using dbtest::Rows;

namespace {

// Fixture that gives each test a fresh five-row Orders table in ldData, made to hold the awkward
// values: a quote inside a name, mixed-case initials, and blank quantity, price and day cells. The
// expected name lists in the tests depend on these rows and on their insertion order, so changing
// a row here means rechecking every case.
class FilterTest : public dbtest::DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        Exec("ldData", {"create table Orders (Name char(20), Qty integer, Price numeric(10,2), Day date)"});
        TTable t;
        t.DatabaseName = "ldData";
        t.TableName = "Orders";
        t.Open();
        // An empty string here ends up as a null field, which the IS NULL cases rely on: banana
        // has no Qty or Day, and Cherry has no Price.
        AppendRows(t, {{"Apple", "5", "1.5", "3/7/2024"},
                       {"O'Brien", "12", "20", "1/2/2023"},
                       {"banana", "", "3.25", ""},
                       {"Cherry", "7", "", "12/31/2024"},
                       {"apricot", "1", "0.5", "3/8/2024"}});
        t.Close();
    }

    // Reduces each record to its first column, in the order the dataset delivers them, so Name has
    // to stay the first column of Orders and of any query passed in.
    std::vector<std::string> Names(TDataSet& ds) {
        std::vector<std::string> names;
        for (const auto& row : ReadAll(ds)) names.push_back(row[0]);
        return names;
    }
};

// One open table runs through all the cases, so the filter is also exercised being switched on and
// off repeatedly. The Day case mixes two date notations: Apple on 3/7/2024 meets the inclusive
// lower bound, Cherry on 12/31/2024 falls on the excluded upper bound, and banana's null day fails
// both.
TEST_F(FilterTest, FilteredTableShowsTheRecordsTheConditionAccepts) {
    struct Case {
        const char* filter;
        std::vector<std::string> names;
    };
    const Case cases[] = {
        {"[Qty] > 5", {"O'Brien", "Cherry"}},
        {"Qty >= 5 AND Qty < 12", {"Apple", "Cherry"}},
        {"[Qty] = 1 OR [Name] = 'Cherry'", {"Cherry", "apricot"}},
        {"NOT ([Qty] > 5)", {"Apple", "apricot"}}, // a null quantity satisfies neither
        {"[Qty] IS NULL", {"banana"}},
        {"[Price] IS NOT NULL AND [Price] <= 1.5", {"Apple", "apricot"}},
        {"[Name] LIKE 'a%'", {"Apple", "apricot"}}, // case-blind, as the query's LIKE
        {"[Name] NOT LIKE '%an%'", {"Apple", "O'Brien", "Cherry", "apricot"}},
        {"[Name] = 'O''Brien'", {"O'Brien"}},
        {"[Qty] IN (1, 7, 99)", {"Cherry", "apricot"}},
        {"[Qty] NOT IN (1, 7)", {"Apple", "O'Brien"}},
        {"[Day] >= '3/7/2024' AND [Day] < '2024-12-31'", {"Apple", "apricot"}},
        {"[Name] LIKE '_pple'", {"Apple"}},
        {"  ", {"Apple", "O'Brien", "banana", "Cherry", "apricot"}},
    };
    TTable t;
    t.DatabaseName = "ldData";
    t.TableName = "Orders";
    t.Open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.filter);
        t.SetFilter(c.filter);
        t.SetFiltered(true);
        EXPECT_EQ(Names(t), c.names);
        EXPECT_EQ(t.RecordCount(), static_cast<int>(c.names.size()));
        // Switching Filtered off must bring back all five records while the filter text stays set;
        // otherwise one case would narrow the next.
        t.SetFiltered(false);
        EXPECT_EQ(t.RecordCount(), 5);
    }
}

// The filter is given before Open here, so it has to take effect once the table opens. Each bad
// condition is then set on the open, filtered table and must throw from SetFilter itself, covering
// syntax errors as well as unknown fields and values that do not convert to the field's type.
TEST_F(FilterTest, AConditionThatCannotBeReadLeavesTheFilterAsItWas) {
    TTable t;
    t.DatabaseName = "ldData";
    t.TableName = "Orders";
    t.SetFilter("[Qty] > 5");
    t.SetFiltered(true);
    t.Open();
    // Starts from a known view, O'Brien with 12 and Cherry with 7; without it the later checks
    // could not show that the old filter survived.
    ASSERT_EQ(t.RecordCount(), 2);
    struct Case {
        const char* filter;
        const char* message;
    };
    const Case cases[] = {
        {"[Qty] >", "expected a field name or a value at the end"},
        {"[Qty] > 5 AND", "expected a field name or a value"},
        {"[Nope] = 1", "Field 'Nope' not found"},
        {"[Day] = 'soon'", "'soon' is not a valid date"},
        {"[Qty] = 'many'", "'many' is not a valid floating point value"},
        {"[Name] = 'open", "a closing quote"},
        {"[Qty] IN 1, 2", "expected \"(\""},
        {"[Qty] 5", "expected a comparison"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.filter);
        try {
            t.SetFilter(c.filter);
            ADD_FAILURE() << "accepted";
        } catch (const EDatabaseError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
        EXPECT_EQ(t.Filter(), "[Qty] > 5");
        // Rereads the records as well as the text, since a failed change could keep the old Filter
        // string yet disturb the view.
        EXPECT_EQ(Names(t), (std::vector<std::string>{"O'Brien", "Cherry"}));
    }
    // Nesting beyond any sensible depth is refused, not recursed into.
    EXPECT_THROW(t.SetFilter(std::string(100000, '(') + "[Qty] = 1"), EDatabaseError);
}

TEST_F(FilterTest, EditsThroughAFilteredTableReachTheTable) {
    TTable t;
    t.DatabaseName = "ldData";
    t.TableName = "Orders";
    t.SetFilter("[Qty] >= 5");
    t.SetFiltered(true);
    t.Open();
    // Posting a value the filter no longer accepts keeps the record in view until the filter is applied again.
    t.First();
    t.Edit();
    // Apple drops from 5 to 2, below the filter's limit of 5.
    t.FieldByName("Qty")->SetAsInteger(2);
    t.Post();
    EXPECT_EQ(t.RecordCount(), 3);
    t.Last();
    // The last record in the filtered view is Cherry, although apricot is last in the table, so
    // the delete must map the view's position back to the right row.
    t.Delete();
    t.Append();
    t.FieldByName("Name")->SetAsString("Date");
    t.FieldByName("Qty")->SetAsInteger(40);
    t.Post();
    // Setting a new condition rebuilds the view: Apple now qualifies with 2, and apricot with 1
    // stays out.
    t.SetFilter("[Qty] >= 2");
    EXPECT_EQ(Names(t), (std::vector<std::string>{"Apple", "O'Brien", "Date"}));
    t.Close();
    t.SetFiltered(false);
    t.Open();
    // Read back unfiltered after reopening, this shows that the edit, delete and append changed
    // the stored table and that rows hidden by the filter were left alone.
    EXPECT_EQ(Names(t), (std::vector<std::string>{"Apple", "O'Brien", "banana", "apricot", "Date"}));
}

TEST_F(FilterTest, FilterChangeMovesToTheFirstRecordAndTellsTheScrollHandler) {
    TTable t;
    t.DatabaseName = "ldData";
    t.TableName = "Orders";
    t.Open();
    t.Last();
    int scrolls = 0;
    // Attached after Last, so that move is not counted and the single scroll expected below comes
    // from SetFiltered alone.
    t.AfterScroll = [&](TDataSet*) { ++scrolls; };
    t.SetFilter("[Qty] > 5");
    EXPECT_EQ(scrolls, 0); // not filtered yet
    t.SetFiltered(true);
    EXPECT_EQ(scrolls, 1);
    EXPECT_EQ(t.RecNo(), 1);
    EXPECT_EQ(t.FieldByName("Name")->AsString(), "O'Brien");
}

TEST_F(FilterTest, FilterOnATicketTable) {
    Exec("txtData", {"create table Tickets (PK1 char(2), PK2 char(2))"});
    TTable t;
    t.DatabaseName = "txtData";
    t.TableName = "Tickets";
    t.Open();
    AppendRows(t, {{"01", "02"}, {"03", "04"}, {"05", "06"}});
    t.SetFilter("PK1 <> '03'");
    t.SetFiltered(true);
    EXPECT_EQ(ReadAll(t), (Rows{{"01", "02"}, {"05", "06"}}));
}

// The expected orders fix the sorting rules: null quantities sort lowest, so banana is last under
// desc and first otherwise; a number names a column by position, counted from 1; and names compare
// case-sensitively, which puts apricot ahead of O'Brien in descending order. Days sort as dates,
// since as text 12/31/2024 would precede 3/8/2024.
TEST_F(FilterTest, QueryRunsAnyConditionAndOrder) {
    struct Case {
        const char* sql;
        std::vector<std::string> names;
    };
    const Case cases[] = {
        {"select * from Orders order by Qty desc", {"O'Brien", "Cherry", "Apple", "apricot", "banana"}},
        {"select * from Orders order by 2", {"banana", "apricot", "Apple", "Cherry", "O'Brien"}},
        {"select * from Orders where Qty < 6 or Qty is null order by Name", {"Apple", "apricot", "banana"}},
        {"select * from Orders\nwhere\n/*FILTER*/ ( Qty IN (1,12))\norder by 1 DESC", {"apricot", "O'Brien"}},
        {"select * from Orders where /*FILTER*/ (1=1)", {"Apple", "O'Brien", "banana", "Cherry", "apricot"}},
        {"select * from Orders where Name LIKE 'O''B%'", {"O'Brien"}},
        {"select * from Orders where Day > '3/7/2024' order by Day", {"apricot", "Cherry"}},
    };
    TQuery q;
    q.DatabaseName = "ldData";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sql);
        q.SQL().SetText(c.sql);
        q.Open();
        EXPECT_EQ(Names(q), c.names);
        q.Close();
    }
    // Orders has four columns, so position 9 does not exist. In the last query the valid Qty term
    // must not hide the unknown field beside it.
    for (const char* bad : {"select * from Orders order by 9", "select * from Orders order by Nope",
                            "select * from Orders where Nope = 1 or Qty = 2"}) {
        SCOPED_TRACE(bad);
        q.SQL().SetText(bad);
        EXPECT_THROW(q.Open(), EDatabaseError);
        // A failed Open has to leave the query closed, ready for the next text.
        EXPECT_FALSE(q.Active());
    }
}

// The record holds 199 letters a and no b, so the first pattern can only fail. A matcher that
// retried every split among its many % signs would take practically forever to find that out; no
// time is measured, so such a regression would show as a hang.
TEST(FilterCondition, LikePatternsCostNoMoreThanTheirLengths) {
    RecordLayout layout({{"S", ftString, 200}});
    std::string record = layout.EmptyRecord();
    const std::string text(199, 'a');
    // Writes straight into the record buffer, which works because S is the only field and its text
    // starts at the first byte.
    std::memcpy(record.data(), text.data(), text.size());
    FilterCondition c = FilterCondition::Parse("S LIKE '" + std::string(60, '%') + "a%b'");
    c.Bind(layout);
    EXPECT_FALSE(c.Matches(record.data()));
    FilterCondition d = FilterCondition::Parse("S LIKE '%a%a%'");
    d.Bind(layout);
    EXPECT_TRUE(d.Matches(record.data()));
}

} // namespace
