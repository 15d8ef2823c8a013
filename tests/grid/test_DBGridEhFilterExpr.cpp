// The title-row condition parser and the texts made from a condition: a table of typed texts with the record they
// give, the parser's messages, and the local filter and SQL texts of single conditions.
#include "grid/DBGridEhFeatures.h"

#include "platform/rtl/DateTime.h"

#include <gtest/gtest.h>

using rtl::Variant;

namespace {

// An operand as text for comparing: doubles and dates by value, arrays as "[a|b]".
std::string STFilterTest_Show(const Variant& v) {
    // Null is tested first and gets no prefix, so a missing operand shows as "Null" while a string
    // holding that word would show as "s:Null".
    if (v.IsNull()) return "Null";
    if (v.IsArray()) {
        std::string s = "[";
        // The bounds come from the array itself, so no lower bound is assumed. Each element goes
        // back through this function and keeps its own prefix: 1,2,3 typed for a number becomes
        // "[d:1|d:2|d:3]".
        for (int i = rtl::VarArrayLowBound(v, 1); i <= rtl::VarArrayHighBound(v, 1); ++i)
            s += (i > rtl::VarArrayLowBound(v, 1) ? "|" : "") + STFilterTest_Show(v[i]);
        // The brackets tell an array from a single value. The row "in(1)" relies on this: it
        // expects "d:1", not "[d:1]", so a list of one must arrive as a plain value.
        return s + "]";
    }
    if (v.VarType() == rtl::varDouble) return "d:" + rtl::FloatToStr(v.AsDouble());
    if (v.VarType() == rtl::varDate) return "t:" + rtl::DateToStr(v.AsDateTime());
    // Every other type ends here, so an integer 10 would show as "s:10" and fail against an
    // expected "d:10". Numeric operands therefore have to be doubles.
    return "s:" + v.AsString();
}

} // namespace

// Covers accepted texts. The operand type steers the result when no operator is typed: "10" as a
// number gives foEqual, "abc" as a string gives foLike, and a bare list such as "1,2,3" gives
// foIn.
TEST(STFilterExpression, ParsesTypedConditions) {
    struct Case {
        const char* text;
        TSTOperandTypeEh type;
        // The parser's return value, true just in the rows where a second condition was stored. "a
        // OR" therefore expects false, and so does the empty text.
        bool result;
        TSTFilterOperatorEh op1;
        const char* operand1;
        TSTFilterOperatorEh relation;
        TSTFilterOperatorEh op2;
        const char* operand2;
    };
    const Case cases[] = {
        {"10", botNumber, false, foEqual, "d:10", foNon, foNon, "Null"},
        {"abc", botString, false, foLike, "s:abc", foNon, foNon, "Null"},
        {"1,2,3", botNumber, false, foIn, "[d:1|d:2|d:3]", foNon, foNon, "Null"},
        {">= 10 AND < 20", botNumber, true, foGreaterOrEqual, "d:10", foAND, foLessThan, "d:20"},
        {">=10 &<20", botNumber, true, foGreaterOrEqual, "d:10", foAND, foLessThan, "d:20"},
        {"= Null", botString, false, foNull, "Null", foNon, foNon, "Null"},
        {"<> Null", botNumber, false, foNotNull, "Null", foNon, foNon, "Null"},
        {"New York", botString, false, foLike, "s:New York", foNon, foNon, "Null"},
        {"x XOR y", botString, false, foLike, "s:x XOR y", foNon, foNon, "Null"},
        // "!" and NOT before a plain value are part of the value; before LIKE, IN or NULL they end it.
        {"abc !xyz", botString, false, foLike, "s:abc !xyz", foNon, foNon, "Null"},
        {"rock not roll", botString, false, foLike, "s:rock not roll", foNon, foNon, "Null"},
        {"a ! ! b", botString, false, foLike, "s:a ! ! b", foNon, foNon, "Null"},
        {"a | !~ b", botString, true, foLike, "s:a", foOR, foNotLike, "s:b"},
        {"  > 5  ", botNumber, false, foGreaterThan, "d:5", foNon, foNon, "Null"},
        {"In (1, 2)", botNumber, false, foIn, "[d:1|d:2]", foNon, foNon, "Null"},
        {"in(1)", botNumber, false, foIn, "d:1", foNon, foNon, "Null"},
        {"!In ('a','b')", botString, false, foNotIn, "[s:a|s:b]", foNon, foNon, "Null"},
        {"Not In (a, b)", botString, false, foNotIn, "[s:a|s:b]", foNon, foNon, "Null"},
        {"!~ ab%", botString, false, foNotLike, "s:ab%", foNon, foNon, "Null"},
        {"not like ab", botString, false, foNotLike, "s:ab", foNon, foNon, "Null"},
        {"'a b' | 'c'", botString, true, foLike, "s:a b", foOR, foLike, "s:c"},
        {"> 3/7/2024 or = Null", botDateTime, true, foGreaterThan, "t:3/7/2024", foOR, foNull, "Null"},
        {"O'Brien", botString, false, foLike, "s:O'Brien", foNon, foNon, "Null"},
        {"", botNumber, false, foNon, "Null", foNon, foNon, "Null"},
        // A relation without a second term is dropped, so no half condition is ever written out.
        {"a OR", botString, false, foLike, "s:a", foNon, foNon, "Null"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // A new record for each row, so the foNon and Null expected for unused fields cannot be
        // left over from the row before.
        TSTFilterExpressionEh e;
        // The type is an input and has to be set before the call; the check after the parse makes
        // sure the parser leaves it as it was.
        e.ExpressionType = c.type;
        EXPECT_EQ(ParseSTFilterExpressionEh(c.text, e), c.result);
        EXPECT_EQ(e.ExpressionType, c.type);
        EXPECT_EQ(e.Operator1, c.op1);
        EXPECT_EQ(STFilterTest_Show(e.Operand1), c.operand1);
        EXPECT_EQ(e.Relation, c.relation);
        // The operator has to be checked as well as the operand, because a Null operand alone is
        // ambiguous: "or = Null" gives foNull with Null, while no second condition gives foNon
        // with Null.
        EXPECT_EQ(e.Operator2, c.op2);
        EXPECT_EQ(STFilterTest_Show(e.Operand2), c.operand2);
    }
}

// Covers refused texts. The parser's own messages end with the whole typed text, but a failed
// number conversion quotes just the piece it could not read: "> abc" reports 'abc'.
TEST(STFilterExpression, RaisesItsMessagesWithTheWholeText) {
    struct Case {
        const char* text;
        TSTOperandTypeEh type;
        const char* message;
    };
    // Spacing matters before "&": in "10&<20" it stays inside the value and the conversion fails,
    // while ">=10 &<20" in the test above splits into two conditions. A bare list is also refused
    // after "=", though it is accepted with no operator.
    const Case cases[] = {
        {"> Null", botNumber, "Unexpected expression before Null: > Null"},
        {"Null", botNumber, "Unexpected expression after operator: Null"},
        {"In (1,2", botNumber, "')' expected: In (1,2"},
        {"In 1,2", botNumber, "'(' expected: In 1,2"},
        {"'abc", botString, "Quote is absent: 'abc"},
        {"(5)", botNumber, "Error in expression: (5)"},
        {"AND 5", botNumber, "Error in expression: AND 5"},
        {"> 5 <", botNumber, "Unexpected AND or OR: > 5 <"},
        {"> 5 AND (x", botNumber, "Incorrect expression: > 5 AND (x"},
        {"5 (x", botNumber, "Incorrect expression: 5 (x"},
        // A negation of a plain value where a term or a relation belongs is no condition: nothing is dropped quietly.
        {"> 5 AND not 7", botNumber, "Incorrect expression: > 5 AND not 7"},
        {"> 5 OR (", botNumber, "Incorrect expression: > 5 OR ("},
        {"'abc' not x", botString, "Incorrect expression: 'abc' not x"},
        {"not roll", botString, "Error in expression: not roll"},
        {"10&<20", botNumber, "'10&<20' is not a valid floating point value"},
        {"> =", botNumber, "Unexpected expression after operator: > ="},
        {"= 1,2", botNumber, "Unexpected expression after operator: = 1,2"},
        {"> abc", botNumber, "'abc' is not a valid floating point value"},
        {"= 2024-99-99", botDateTime, "is not a valid date"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        TSTFilterExpressionEh e;
        e.ExpressionType = c.type;
        try {
            ParseSTFilterExpressionEh(c.text, e);
            // Reached only when the parser returns without throwing. ADD_FAILURE records the
            // failure and lets the loop go on to the next row.
            ADD_FAILURE() << "accepted";
        } catch (const rtl::Exception& x) {
            // A substring search, because the date row gives just the tail of its message. A
            // mismatch prints the full message.
            EXPECT_NE(std::string(x.what()).find(c.message), std::string::npos) << x.what();
        }
    }
}

// Operators and values are given directly, without the parser, and each row feeds the same input
// to both writers so their differences stand side by side.
TEST(STFilterExpression, OneConditionTexts) {
    struct Case {
        TSTFilterOperatorEh op;
        Variant value;
        // Changes the local text of the two LIKE operators: with false, foLike on 'ab' becomes "="
        // and foNotLike becomes "<>". The SQL text keeps LIKE either way.
        bool like;
        // The local form has no IN: a list is spelled out as comparisons joined by OR, and foNotIn
        // puts NOT before the whole bracket.
        const char* local;
        // Compared exactly, spaces included: the expected texts start with a blank, except the IN
        // and NOT IN ones.
        const char* sql;
    };
    const Case cases[] = {
        {foNotEqual, Variant(5.0), false, " [Qty] <> 5", " Qty <> 5"},
        {foIn, rtl::VarArrayOf({Variant(1.0), Variant(2.0)}), false, " ([Qty] = 1 OR [Qty] = 2)", "Qty IN (1,2)"},
        {foNotIn, rtl::VarArrayOf({Variant(1.0), Variant(2.0)}), false, " NOT ([Qty] = 1 OR [Qty] = 2)",
         "Qty NOT IN (1,2)"},
        {foIn, rtl::VarArrayOf({Variant("a"), Variant("b")}), false, " ([Qty] = 'a' OR [Qty] = 'b')",
         "Qty IN ('a','b')"},
        {foGreaterOrEqual, Variant(1.5), false, " [Qty] >= 1.5", " Qty >= 1.5"},
        {foLike, Variant("ab%"), true, " [Qty] Like 'ab%'", " Qty LIKE 'ab%'"},
        {foNotLike, Variant("ab%"), true, " [Qty] Not Like 'ab%'", " Qty NOT LIKE 'ab%'"},
        {foLike, Variant("ab"), false, " [Qty] = 'ab'", " Qty LIKE 'ab'"},
        {foNotLike, Variant("ab"), false, " [Qty] <> 'ab'", " Qty NOT LIKE 'ab'"},
        {foNull, Variant::Null(), false, " [Qty] IS NULL", " Qty IS NULL"},
        {foNotNull, Variant::Null(), false, " [Qty] IS NOT NULL", " Qty IS NOT NULL"},
        // A quote in a value is doubled: the value stays one literal.
        {foEqual, Variant("O'Brien"), false, " [Qty] = 'O''Brien'", " Qty = 'O''Brien'"},
        {foEqual, Variant::FromDate(rtl::EncodeDate(2024, 3, 7)), false, " [Qty] = '3/7/2024'", " Qty = '3/7/2024'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.local);
        EXPECT_EQ(GetOneExpressionAsLocalFilterString(c.op, c.value, "Qty", nullptr, nullptr, c.like), c.local);
        EXPECT_EQ(GetOneExpressionAsSQLWhereString(c.op, c.value, "Qty", nullptr, nullptr, c.like), c.sql);
    }
}

TEST(STFilterExpression, DatesPerDatabase) {
    // Month and day are different single digits, so both a swapped order and a change in zero
    // padding would show.
    const Variant d = Variant::FromDate(rtl::EncodeDate(2024, 3, 7));
    EXPECT_EQ(DateValueToDataBaseSQLString("Oracle", d), "TO_DATE('3/7/2024','m/d/yyyy')");
    EXPECT_EQ(DateValueToDataBaseSQLString("MSACCESS", d), "#03/07/2024#");
    // The last name stands for an unknown database, which gets the same plain quoted date as the
    // listed ones. Streaming the name tells which pass of the loop failed.
    for (const char* kind : {"STANDARD", "INTRBASE", "MSSQL", "DB2", "whatever"})
        EXPECT_EQ(DateValueToDataBaseSQLString(kind, d), "'3/7/2024'") << kind;
}
