// Tests of the SQL subset the queries understand (SqlSubset.h).
#include "platform/db/SqlSubset.h"

#include <gtest/gtest.h>

using namespace db;

// Feeds literal SQL text to ParseSql and compares the SqlStatement it returns: the kind, the
// table, the conditions, the column definitions and the order. Accepted statements are checked
// field by field, and refused ones must raise EDBEngineError. The tests need no database and share
// no state, so they can run in any order. Most are tables of cases walked by a loop, so a new form
// of statement usually means one more row.
TEST(ParseSql, ReadsEveryFormTheProgramSends) {
    struct Case {
        const char* sql;
        SqlStatement::Kind kind;
        const char* table;
        size_t conditions;
        size_t fields;
    };
    // The two numbers are the expected sizes of Where and Fields: a range with both ends gives 2
    // and 0, a table of four columns 0 and 4. Quoted names are expected without their quotes,
    // because 06-10-3-3 could not be told from an expression if it stood bare.
    const Case cases[] = {
        {"select * from UnitedStates", SqlStatement::Select, "UnitedStates", 0, 0},
        {"Select * from CustomTickets", SqlStatement::Select, "CustomTickets", 0, 0},
        {"SELECT  *  FROM\r\n  Lotto649 ;", SqlStatement::Select, "Lotto649", 0, 0},
        {"select * from Lotto649 where Dates >= '1/5/2004' and Dates <= '12/30/2004'", SqlStatement::Select, "Lotto649",
         2, 0},
        {"select * from Lotto649 where Dates  <= '01/05/2003'", SqlStatement::Select, "Lotto649", 1, 0},
        {"select * from Lotto649 where Dates = '7/4/2005'", SqlStatement::Select, "Lotto649", 1, 0},
        {"create table Numberdistribute (Dates date,p1 char(2),p2 char(2),p3 char(2))", SqlStatement::CreateTable,
         "Numberdistribute", 0, 4},
        {"create table Baseanalyze (Dates date, Draws char(23), Odd char(4), Even char(5))", SqlStatement::CreateTable,
         "Baseanalyze", 0, 4},
        {"Create table CustomTickets (PK1 char(4),PK2 char(4))", SqlStatement::CreateTable, "CustomTickets", 0, 2},
        {"CREATE TABLE t (n INTEGER, d DATE)", SqlStatement::CreateTable, "t", 0, 2},
        {"create table Jackpot649(Dates date, PK1 char(2),PK2 char(2),PK3 char(2),PK4 char(2),PK5 char(2),PK6 char(2))",
         SqlStatement::CreateTable, "Jackpot649", 0, 7},
        {"create table Andnumberanalyze (Dates date, Draws char(23), Numberand char(10),Smalland char(10),"
         "Bigand char(10),Oddand char(10),Evenand char(10))",
         SqlStatement::CreateTable, "Andnumberanalyze", 0, 7},
        {"create table divisor (Dates date, Draws char(23),ari0 char(3),ari1 char(3),ari2 char(3),c char(8))",
         SqlStatement::CreateTable, "divisor", 0, 6},
        {"create table pastdraw (Dates date, Draws char(23), Pastdrawsnumber char(255), samecurrencount char(16))",
         SqlStatement::CreateTable, "pastdraw", 0, 4},
        {"create table graphtotal (sValue char(14), Amount char(7), Percent char(7))", SqlStatement::CreateTable,
         "graphtotal", 0, 3},
        {"drop table Baseanalyze", SqlStatement::DropTable, "Baseanalyze", 0, 0},
        {"DROP TABLE divisor", SqlStatement::DropTable, "divisor", 0, 0},
        {"delete from Lotto649", SqlStatement::DeleteFrom, "Lotto649", 0, 0},
        {"create table \"06-10-3-3\" (Positions char(48))", SqlStatement::CreateTable, "06-10-3-3", 0, 1},
        {"select * from \"05-12-4-3\"", SqlStatement::Select, "05-12-4-3", 0, 0},
    };
    for (const Case& c : cases) {
        // The checks below do not stop the loop, so the trace is what tells which statement a
        // failure belongs to.
        SCOPED_TRACE(c.sql);
        SqlStatement st = ParseSql(c.sql);
        EXPECT_EQ(st.StatementKind, c.kind);
        EXPECT_EQ(st.Table, c.table);
        EXPECT_EQ(st.Where.size(), c.conditions);
        EXPECT_EQ(st.Fields.size(), c.fields);
    }
}

// Looks inside the parsed lists, where the test before it compares their sizes alone.
TEST(ParseSql, KeepsConditionsAndFieldDefinitions) {
    // Inside an SQL literal two quotes stand for one, so 'it''s' has to arrive as it's. The second
    // condition also shows that the literal does not end at the first of the two quotes.
    SqlStatement st = ParseSql("select * from T where Dates >= '1/5/2004' and PK1 <> 'it''s'");
    // An assertion rather than an expectation, since the lines after it index the list and would
    // read past its end if a condition were lost.
    ASSERT_EQ(st.Where.size(), 2u);
    EXPECT_EQ(st.Where[0].Field, "Dates");
    EXPECT_EQ(st.Where[0].Op, ">=");
    EXPECT_EQ(st.Where[0].Literal, "1/5/2004");
    EXPECT_EQ(st.Where[1].Op, "<>");
    EXPECT_EQ(st.Where[1].Literal, "it's");

    // Type names come in mixed case and with blanks inside the brackets; neither may change the
    // type or the size that is read.
    st = ParseSql("create table T (Dates DATE,Draws Char( 23 ),n integer)");
    ASSERT_EQ(st.Fields.size(), 3u);
    EXPECT_EQ(st.Fields[0].DataType, ftDate);
    EXPECT_EQ(st.Fields[1].DataType, ftString);
    EXPECT_EQ(st.Fields[1].Size, 23);
    EXPECT_EQ(st.Fields[2].DataType, ftInteger);
}

// Checks the mapping from a column's type name to its field type, and the limits of the exact
// decimal types.
TEST(ParseSql, ReadsEveryColumnTypeOfTheFieldClasses) {
    struct Case {
        const char* type;
        TFieldType dataType;
        int size, precision;
    };
    // For numeric and decimal the first number is the Precision and the second the Size, so
    // numeric(10,2) gives Size 2 and Precision 10. The other types here take no numbers and leave
    // both at 0.
    const Case cases[] = {
        {"smallint", ftSmallint, 0, 0},   {"word", ftWord, 0, 0},          {"INT", ftInteger, 0, 0},
        {"largeint", ftLargeint, 0, 0},   {"BigInt", ftLargeint, 0, 0},    {"boolean", ftBoolean, 0, 0},
        {"float", ftFloat, 0, 0},         {"double", ftFloat, 0, 0},       {"money", ftCurrency, 0, 0},
        {"currency", ftCurrency, 0, 0},   {"numeric(10,2)", ftBCD, 2, 10}, {"DECIMAL( 18 , 4 )", ftBCD, 4, 18},
        {"numeric(1,0)", ftBCD, 0, 1},    {"time", ftTime, 0, 0},          {"datetime", ftDateTime, 0, 0},
        {"timestamp", ftTimeStamp, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        SqlStatement st = ParseSql(std::string("create table T (a ") + c.type + ")");
        // Guards the access to Fields[0] below.
        ASSERT_EQ(st.Fields.size(), 1u);
        EXPECT_EQ(st.Fields[0].DataType, c.dataType);
        EXPECT_EQ(st.Fields[0].Size, c.size);
        EXPECT_EQ(st.Fields[0].Precision, c.precision);
    }
    // These stand just past the accepted limits: 18 digits pass above and 19 fail here, 4 decimals
    // pass and 5 fail. A precision of 0, more decimals than digits as in (2,3), a missing number
    // and a negative one are refused too.
    for (const char* bad : {"numeric(19,2)", "numeric(0,0)", "numeric(10,5)", "numeric(2,3)", "numeric(10)",
                            "decimal(,2)", "numeric(10,-1)"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(ParseSql(std::string("create table T (a ") + bad + ")"), EDBEngineError);
    }
}

// A statement that is understood in part must raise an error instead of running without the rest;
// a dropped condition on a delete, for example, would empty the whole table.
TEST(ParseSql, RefusesWhatLiesOutsideTheSubset) {
    // Several entries pin an edge: char(255) is accepted in the first test while 0 and 256 fail
    // here, and the columns a and A collide because names ignore case. A table name becomes a file
    // name, so a path is refused with or without quotes, and so is a leading hyphen.
    const char* bad[] = {
        "",
        "select Dates from T",
        "select * from T group by Dates",
        "select * from T where Dates >= 1/5/2004",
        "select * from T where (Dates >= '1/5/2004'",
        "select * from T where Dates >= '1/5/2004' order by",
        "select * from T order by 0",
        "select * from T where Dates >= '1/5/2004",
        "update T set PK1 = '01'",
        "create table T (a char(0))",
        "create table T (a char(256))",
        "create table T (a varchar(4))",
        "create table T (a date, A char(2))",
        "create table T ()",
        "drop table T; drop table U",
        "delete from T where Dates = '1/1/2000'",
        "drop table ../etc",
        "drop table \"../etc\"",
        "drop table \"06-10-3-3",
        "select * from \"-x\"",
    };
    for (const char* sql : bad) {
        SCOPED_TRACE(sql);
        EXPECT_THROW(ParseSql(sql), EDBEngineError);
    }
    // Beyond the type of the error, its text has to quote the word that was not understood. FAIL
    // returns from the test and throws nothing here, so the handler cannot swallow it.
    try {
        ParseSql("select * from T group by Dates");
        FAIL();
    } catch (const EDBEngineError& e) {
        EXPECT_NE(std::string(e.what()).find("'group'"), std::string::npos) << e.what();
    }
}

// Covers the two ways a condition is kept: as a list of simple comparisons in Where, or as plain
// text in Condition when it does not fit that list.
TEST(ParseSql, ReadsAnyConditionAndAnOrderBesideTheSimpleChain) {
    struct Case {
        const char* sql;
        size_t simple;
        const char* condition;
        std::vector<SqlOrderItem> order;
    };
    // A single comparison fills Where and leaves Condition empty; with "or", brackets, IN or LIKE
    // it is the other way round. The text is kept as written, double blank included, but without
    // the comment before it. An order item has either a name with FieldNo 0 or an empty name with
    // a column number: "2, 5 DESC" gives 2 ascending and 5 descending.
    const Case cases[] = {
        {"select * from T where Dates >= '1/5/2004' order by Dates desc", 1, "", {{"Dates", 0, true}}},
        {"select * from T where Dates >= '1/5/2004' or Dates <= '2/5/2004'",
         0,
         "Dates >= '1/5/2004' or Dates <= '2/5/2004'",
         {}},
        {"select * from Orders\nwhere\n/*FILTER*/ ( Qty IN (1,2) AND  Name LIKE 'O''B%')\norder by 2, 5 DESC",
         0,
         "( Qty IN (1,2) AND  Name LIKE 'O''B%')",
         {{"", 2, false}, {"", 5, true}}},
        {"select * from T where /*FILTER*/ (1=1)", 0, "(1=1)", {}},
        {"select * from T order by Name asc, 1;", 0, "", {{"Name", 0, false}, {"", 1, false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sql);
        SqlStatement st = ParseSql(c.sql);
        EXPECT_EQ(st.Where.size(), c.simple);
        EXPECT_EQ(st.Condition, c.condition);
        // Both lists must be equally long before the loop indexes them together.
        ASSERT_EQ(st.OrderBy.size(), c.order.size());
        for (size_t i = 0; i < c.order.size(); ++i) {
            EXPECT_EQ(st.OrderBy[i].Name, c.order[i].Name);
            EXPECT_EQ(st.OrderBy[i].FieldNo, c.order[i].FieldNo);
            EXPECT_EQ(st.OrderBy[i].Descending, c.order[i].Descending);
        }
    }
}
