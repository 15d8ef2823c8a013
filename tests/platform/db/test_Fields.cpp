// The typed field classes on SQLite columns of every type they stand for: their texts, typed access, formats,
// ranges and the errors of values they cannot take; persistent, calculated and lookup fields; the order of the
// dataset events; the field data link.
#include "DbTestSupport.h"

#include "platform/rtl/DateTime.h"

#include <cmath>

using namespace db;
using dbtest::DbTest;

namespace {

// What the message of an exception thrown by Fn says (empty when nothing is thrown).
template <class E, class Fn> std::string MessageOf(Fn&& fn) {
    // Only E and classes derived from it are caught; an exception of another class passes through
    // and fails the test. A caller that compares the result with a message therefore checks the
    // class, the wording and the fact that something was thrown, since the empty result matches no
    // real message.
    try {
        fn();
    } catch (const E& e) {
        return e.what();
    }
    return {};
}

} // namespace

// Fixture with one table that has a column for each field type. Every test starts with q open and
// live on the empty table, and picks a field by its short column name, so a renamed column must be
// renamed in the case tables too.
class Fields : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        // The declared sizes matter to the tests: char(6) is where long text is cut, and
        // numeric(8,2) leaves six digits before the point and two after it, which gives the range
        // -999999.99 to 999999.99.
        Exec("ldData", {"create table Items (S char(6), SI smallint, I integer, W word, L largeint, B boolean, "
                        "F float, C money, N numeric(8,2), D date, T time, DT datetime, TS timestamp)"});
        Open(q);
    }
    // A live query on all of a table of "ldData".
    void Open(TQuery& query, const std::string& table = "Items") {
        // Pass a query whose SQL is still empty. The statement is added to the list, not put in
        // place of what is there, so a second call on the same query would leave two select lines.
        query.DatabaseName = "ldData";
        query.RequestLive = true;
        query.SQL().Add("select * from " + table);
        query.Open();
    }
    // The first row as a fresh query reads it from the file, field by field.
    std::string Stored(const char* field) {
        // A query of its own keeps the row that q holds in memory out of the comparison. It reads
        // the first row only, so callers post first and keep the row they want to check at the
        // top.
        TQuery r;
        Open(r);
        return r.FieldByName(field)->AsString();
    }
    TQuery q;
};

TEST_F(Fields, DefaultFieldsHaveTheClassAlignmentAndWidthOfTheirColumnType) {
    struct Case {
        const char* field;
        const char* className;
        TFieldType type;
        TAlignment alignment;
        int width;
    };
    // For the whole-number, Boolean and date types the width is the longest text the field can
    // show: -32768 takes 6 characters, -2147483647 takes 11, 65535 takes 5 and False takes 5. A
    // date such as 12/31/1999 takes 10 and a time such as 12:59:59 PM takes 11, so a date with its
    // time takes 10 + 1 + 11 = 22.
    const Case cases[] = {
        {"S", "TStringField", ftString, taLeftJustify, 6},
        {"SI", "TSmallintField", ftSmallint, taRightJustify, 6},
        {"I", "TIntegerField", ftInteger, taRightJustify, 11},
        {"W", "TWordField", ftWord, taRightJustify, 5},
        {"L", "TLargeintField", ftLargeint, taRightJustify, 20},
        {"B", "TBooleanField", ftBoolean, taLeftJustify, 5},
        {"F", "TFloatField", ftFloat, taRightJustify, 10},
        {"C", "TCurrencyField", ftCurrency, taRightJustify, 10},
        {"N", "TBCDField", ftBCD, taRightJustify, 10},
        {"D", "TDateField", ftDate, taLeftJustify, 10},
        {"T", "TTimeField", ftTime, taLeftJustify, 11},
        {"DT", "TDateTimeField", ftDateTime, taLeftJustify, 22},
        {"TS", "TSQLTimeStampField", ftTimeStamp, taLeftJustify, 22},
    };
    // Thirteen is also the number of cases, so a column added to the table without a case here
    // stops the test.
    ASSERT_EQ(q.FieldCount(), 13);
    EXPECT_TRUE(q.DefaultFields());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        TField* f = q.FieldByName(c.field);
        EXPECT_EQ(f->ClassName(), c.className);
        EXPECT_EQ(f->DataType(), c.type);
        EXPECT_EQ(f->Alignment(), c.alignment);
        EXPECT_EQ(f->DisplayWidth(), c.width);
        EXPECT_EQ(f->FieldKind(), fkData);
    }
    // The casts in the later tests rest on these relations: C may be handled as a TFloatField and
    // D as a TDateTimeField. TS may not, because it shares only the TTimeValueField ancestor with
    // them.
    EXPECT_TRUE(q.FieldByName("TS")->InheritsFrom(vcl::ClassOf<TTimeValueField>()));
    EXPECT_FALSE(q.FieldByName("TS")->InheritsFrom(vcl::ClassOf<TDateTimeField>()));
    EXPECT_TRUE(q.FieldByName("D")->InheritsFrom(vcl::ClassOf<TDateTimeField>()));
    EXPECT_TRUE(q.FieldByName("C")->InheritsFrom(vcl::ClassOf<TFloatField>()));
    // For numeric(8,2) the total number of digits is found in Precision and the number of decimals
    // in Size.
    EXPECT_EQ(static_cast<TBCDField*>(q.FieldByName("N"))->Precision(), 8);
    EXPECT_EQ(q.FieldByName("N")->Size(), 2);
    EXPECT_TRUE(static_cast<TFloatField*>(q.FieldByName("C"))->Currency());
    // A width set by hand wins over the class's.
    q.FieldByName("I")->SetDisplayWidth(4);
    EXPECT_EQ(q.FieldByName("I")->DisplayWidth(), 4);
}

TEST_F(Fields, IsValidCharFollowsTheFieldClass) {
    struct Case {
        const char* field;
        const char* accepted;
        const char* refused;
    };
    // The check sees one character at a time and knows nothing of its position, so it is a filter
    // for typing and not a test of the whole text. The sets follow what the type can hold: W has
    // no minus because its range starts at 0, and N takes a decimal point but no exponent, while F
    // takes both.
    const Case cases[] = {
        {"S", "a1-./ :", ""},
        {"I", "0123456789+-", "a.eE /"},
        {"W", "0123456789+", "-a."},
        {"F", "0123456789+-.eE", "a,/ "},
        {"N", "0123456789+-.", "eEa"},
        {"D", "0123456789/ ", "-:a."},
        {"T", "0123456789: .AaPpMm", "xZ-"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        TField* f = q.FieldByName(c.field);
        for (const char* p = c.accepted; *p; ++p) EXPECT_TRUE(f->IsValidChar(*p)) << *p;
        for (const char* p = c.refused; *p; ++p) EXPECT_FALSE(f->IsValidChar(*p)) << *p;
    }
}

TEST_F(Fields, TextsAreStoredAndReadBackThroughEveryFieldClass) {
    struct Case {
        const char* field;
        const char* written;
        const char* stored; // AsString of the row read again from the file
    };
    // Several texts sit on the edge of their type: -32768, 2147483647 and 65535 are the last
    // values that fit. A leading blank and a plus sign are accepted but not kept. The time text
    // shows no milliseconds, and a timestamp at midnight shows its date alone.
    const Case cases[] = {
        {"S", "abcdefgh", "abcdef"},
        {"SI", " -32768", "-32768"},
        {"I", "+2147483647", "2147483647"},
        {"W", "65535", "65535"},
        {"L", "-9223372036854775807", "-9223372036854775807"},
        {"B", "t", "True"},
        {"F", "-1.5e3", "-1500"},
        {"C", "12.345", "12.345"},
        {"N", "123456.785", "123456.78"}, // half to even on the column's two places
        {"D", "3/7/2024", "3/7/2024"},
        {"T", "1:02:03.004 PM", "1:02:03 PM"},
        {"DT", "3/7/2024 23:59:59", "3/7/2024 11:59:59 PM"},
        {"TS", "12/31/1999", "12/31/1999"},
    };
    // Every case goes into the same single row, which is why reading the first row back is enough
    // for each of them.
    q.Append();
    for (const Case& c : cases) q.FieldByName(c.field)->SetAsString(c.written);
    q.Post();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        EXPECT_EQ(Stored(c.field), c.stored);
    }
    // Empty text is null for every class.
    q.Edit();
    for (const Case& c : cases) q.FieldByName(c.field)->SetAsString("");
    q.Post();
    TQuery r;
    Open(r);
    for (int i = 0; i < r.FieldCount(); ++i) {
        SCOPED_TRACE(r.Fields(i)->FieldName());
        EXPECT_TRUE(r.Fields(i)->IsNull());
        EXPECT_EQ(r.Fields(i)->Text(), "");
        EXPECT_EQ(r.Fields(i)->DisplayText(), "");
    }
    // Typed reads of a null field do not raise; they give zero, false or the zero date. Code that
    // must tell a missing value from a real 0 has to ask IsNull first.
    EXPECT_EQ(r.FieldByName("I")->AsInteger(), 0);
    EXPECT_EQ(r.FieldByName("F")->AsFloat(), 0.0);
    EXPECT_FALSE(r.FieldByName("B")->AsBoolean());
    EXPECT_EQ(r.FieldByName("DT")->AsDateTime(), 0.0);
}

TEST_F(Fields, TypedAccessReadsAndWritesEveryClass) {
    // A date-time counts days: the whole part is the date and the fraction is the time of day. The
    // same value is written to four fields below, so that the checks can show which part each
    // class keeps.
    const rtl::TDateTime when = rtl::EncodeDate(2024, 3, 7) + rtl::EncodeTime(13, 2, 3, 4);
    q.Append();
    q.FieldByName("S")->SetAsInteger(42);
    // This tie and the 3.5 written to W belong together. 2.5 becomes 2 and 3.5 becomes 4, the even
    // neighbour each time; rounding half up would give 3 for the first, and cutting off the
    // decimals would give 3 for the second.
    q.FieldByName("SI")->SetAsFloat(2.5); // half to even
    q.FieldByName("I")->SetAsInteger(-7);
    q.FieldByName("W")->SetAsFloat(3.5);
    // The value needs more than 32 bits, so a path through a plain int would lose it. The braces
    // make the shift a 64-bit one; shifting an int by 40 would be undefined.
    q.FieldByName("L")->SetAsLargeInt(int64_t{1} << 40);
    q.FieldByName("B")->SetAsBoolean(true);
    q.FieldByName("F")->SetAsFloat(0.1);
    q.FieldByName("C")->SetAsInteger(3);
    // -0.125 is exact in binary, so it is a true tie between -0.12 and -0.13 and must go to the
    // even -0.12. Currency counts in ten-thousandths, which is why the raw value expected below is
    // -1200.
    q.FieldByName("N")->SetAsFloat(-0.125);
    q.FieldByName("D")->SetAsDateTime(when);
    q.FieldByName("T")->SetAsDateTime(when);
    q.FieldByName("DT")->SetAsDateTime(when);
    q.FieldByName("TS")->SetAsFloat(when);
    q.Post();

    TQuery r;
    Open(r);
    EXPECT_EQ(r.FieldByName("S")->AsInteger(), 42);
    EXPECT_EQ(r.FieldByName("SI")->AsInteger(), 2);
    EXPECT_EQ(r.FieldByName("I")->AsLargeInt(), -7);
    EXPECT_EQ(r.FieldByName("I")->AsFloat(), -7.0);
    EXPECT_EQ(r.FieldByName("W")->AsInteger(), 4);
    EXPECT_EQ(r.FieldByName("L")->AsLargeInt(), int64_t{1} << 40);
    EXPECT_TRUE(r.FieldByName("B")->AsBoolean());
    EXPECT_EQ(r.FieldByName("F")->AsFloat(), 0.1);
    EXPECT_EQ(r.FieldByName("C")->AsFloat(), 3.0);
    EXPECT_EQ(r.FieldByName("N")->AsString(), "-0.12");
    EXPECT_EQ(r.FieldByName("N")->AsCurrency(), rtl::Currency::FromRaw(-1200));
    // D drops the time of day, and T below drops the date, which the check for a value under 1.0
    // shows.
    EXPECT_EQ(r.FieldByName("D")->AsDateTime(), rtl::EncodeDate(2024, 3, 7));
    EXPECT_EQ(rtl::FormatDateTime("hh:nn:ss.zzz", r.FieldByName("T")->AsDateTime()), "13:02:03.004");
    EXPECT_LT(r.FieldByName("T")->AsDateTime(), 1.0);
    EXPECT_EQ(rtl::FormatDateTime("yyyy-mm-dd hh:nn:ss.zzz", r.FieldByName("DT")->AsDateTime()),
              "2024-03-07 13:02:03.004");
    // These compare the floating-point values exactly, with no tolerance: the value q holds after
    // the post must be the very one a new query reads from the file.
    EXPECT_EQ(r.FieldByName("DT")->AsDateTime(), q.FieldByName("DT")->AsDateTime());
    EXPECT_EQ(r.FieldByName("TS")->AsDateTime(), q.FieldByName("TS")->AsDateTime());
    // The one Boolean conversion of a text field, and accesses a class has not.
    EXPECT_TRUE(r.FieldByName("S")->AsBoolean() == false);
    // The cast to void only discards the result; the read itself is what raises. Boolean and
    // whole-number access do not stand in for each other, and the message names the type that was
    // asked for.
    EXPECT_EQ(MessageOf<EDatabaseError>([&] { (void)r.FieldByName("B")->AsInteger(); }),
              "Cannot access field 'B' as type Integer");
    EXPECT_EQ(MessageOf<EDatabaseError>([&] { (void)r.FieldByName("I")->AsBoolean(); }),
              "Cannot access field 'I' as type Boolean");
    EXPECT_EQ(MessageOf<EDatabaseError>([&] { (void)r.FieldByName("D")->AsInteger(); }),
              "Cannot access field 'D' as type Integer");
}

TEST_F(Fields, FormatsShapeTheDisplayAndEditTexts) {
    q.Append();
    q.FieldByName("I")->SetAsInteger(1234567);
    q.FieldByName("F")->SetAsFloat(1234.5);
    q.FieldByName("C")->SetAsFloat(-1234.5);
    q.FieldByName("N")->SetAsString("7.5");
    q.FieldByName("D")->SetAsString("3/7/2024");
    q.FieldByName("T")->SetAsString("13:05");
    q.FieldByName("DT")->SetAsString("3/7/2024 13:05");
    q.Post();

    // The casts hold because q has default fields, whose classes follow from the column types. The
    // format setters are called after the post: they change how a value is shown and not the row,
    // so they need no edit state.
    auto* i = static_cast<TIntegerField*>(q.FieldByName("I"));
    auto* f = static_cast<TFloatField*>(q.FieldByName("F"));
    auto* c = static_cast<TFloatField*>(q.FieldByName("C"));
    auto* n = static_cast<TBCDField*>(q.FieldByName("N"));
    auto* d = static_cast<TDateTimeField*>(q.FieldByName("D"));
    auto* dt = static_cast<TDateTimeField*>(q.FieldByName("DT"));
    // Without formats: the class's own forms.
    EXPECT_EQ(i->DisplayText(), "1234567");
    EXPECT_EQ(f->DisplayText(), "1234.5");
    // A currency field shows a negative amount in parentheses with a dollar sign and thousands
    // separators. Its edit text is a plain signed number with two decimals instead.
    EXPECT_EQ(c->DisplayText(), "($1,234.50)");
    EXPECT_EQ(c->Text(), "-1234.50");
    EXPECT_EQ(n->DisplayText(), "7.5");
    EXPECT_EQ(d->DisplayText(), "3/7/2024");
    EXPECT_EQ(q.FieldByName("T")->DisplayText(), "1:05:00 PM");
    EXPECT_EQ(dt->DisplayText(), "3/7/2024 1:05:00 PM");
    // DisplayFormat serves the grid's text and, without an EditFormat, the edit text too.
    i->SetDisplayFormat("#,##0");
    EXPECT_EQ(i->DisplayText(), "1,234,567");
    EXPECT_EQ(i->Text(), "1,234,567");
    // Once an edit format is set the two texts part: the grid keeps the separators and the edit
    // text loses them.
    i->SetEditFormat("0");
    EXPECT_EQ(i->Text(), "1234567");
    f->SetDisplayFormat("0.000");
    EXPECT_EQ(f->DisplayText(), "1234.500");
    // The display format is emptied first so that the class's own form is back in force, because
    // that is the form Precision governs. With three significant digits 1234.5 cannot show its
    // four whole digits, so it turns to the exponent form 1.23E3.
    f->SetDisplayFormat("");
    f->SetPrecision(3);
    EXPECT_EQ(f->DisplayText(), "1.23E3");
    n->SetCurrency(true);
    EXPECT_EQ(n->DisplayText(), "$7.50");
    EXPECT_EQ(n->Text(), "7.50");
    d->SetDisplayFormat("yyyy-mm-dd");
    EXPECT_EQ(d->DisplayText(), "2024-03-07");
    EXPECT_EQ(d->Text(), "3/7/2024"); // the edit text is never formatted
    dt->SetDisplayFormat("dd mmm yyyy hh:nn");
    EXPECT_EQ(dt->DisplayText(), "07 Mar 2024 13:05");
    EXPECT_EQ(dt->AsString(), "3/7/2024 1:05:00 PM");
    auto* b = static_cast<TBooleanField*>(q.FieldByName("B"));
    // Edit state is needed for the writes to B, not for its display values. The text before the
    // semicolon stands for true and the one after it for false. Input may be a beginning of either
    // in any case, so n means No and YE means Yes. The width becomes 3, the length of the longer
    // text.
    q.Edit();
    b->SetDisplayValues("Yes;No");
    b->SetAsString("n");
    EXPECT_EQ(b->DisplayText(), "No");
    EXPECT_FALSE(b->AsBoolean());
    b->SetAsString("YE");
    EXPECT_EQ(b->AsString(), "Yes");
    EXPECT_EQ(b->DisplayWidth(), 3);
    q.Cancel();
}

TEST_F(Fields, AValueAFieldCannotTakeRaisesAndLeavesTheRowAsItWas) {
    // Each field tested below gets a known value first, so that a refused write which cleared or
    // changed it would show.
    q.Append();
    q.FieldByName("SI")->SetAsInteger(5);
    q.FieldByName("I")->SetAsInteger(5);
    q.FieldByName("W")->SetAsInteger(5);
    q.FieldByName("L")->SetAsInteger(5);
    q.FieldByName("B")->SetAsBoolean(false);
    q.FieldByName("F")->SetAsFloat(5);
    q.FieldByName("N")->SetAsFloat(5);
    q.FieldByName("D")->SetAsString("1/1/2000");
    q.FieldByName("T")->SetAsString("1:00");
    q.FieldByName("DT")->SetAsString("1/1/2000");
    q.Post();
    // Without edit state every write below would raise for that reason, and the messages about the
    // values would never be reached.
    q.Edit();

    struct Case {
        const char* field;
        const char* text;
        bool conversion; // EConvertError; otherwise the range error (EDatabaseError)
        const char* message;
    };
    const Case cases[] = {
        {"I", "12a", true, "'12a' is not a valid integer value for field 'I'"},
        {"I", "1.5", true, "'1.5' is not a valid integer value for field 'I'"},
        {"I", "99999999999", false,
         "99999999999 is not a valid value for field 'I'. The allowed range is -2147483647 to 2147483647"},
        {"SI", "32768", false, "32768 is not a valid value for field 'SI'. The allowed range is -32768 to 32767"},
        {"W", "-1", false, "-1 is not a valid value for field 'W'. The allowed range is 0 to 65535"},
        {"L", "9223372036854775808", true, "'9223372036854775808' is not a valid integer value for field 'L'"},
        {"B", "maybe", true, "'maybe' is not a valid boolean value for field 'B'"},
        {"F", "1,5", true, "'1,5' is not a valid floating point value for field 'F'"},
        {"N", "1000000", false,
         "1000000 is not a valid value for field 'N'. The allowed range is -999999.99 to 999999.99"},
        {"N", "1.2.3", true, "'1.2.3' is not a valid BCD value for field 'N'"},
        {"D", "2/30/2024", true, "'2/30/2024' is not a valid date"},
        {"T", "25:00", true, "'25:00' is not a valid time"},
        {"DT", "yesterday", true, "'yesterday' is not a valid date and time"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " <- " + c.text);
        TField* f = q.FieldByName(c.field);
        // Read again for every case, because some fields occur more than once and each refusal
        // must leave the value it found.
        const std::string before = f->AsString();
        std::string message = c.conversion ? MessageOf<rtl::EConvertError>([&] { f->SetAsString(c.text); })
                                           : MessageOf<EDatabaseError>([&] { f->SetAsString(c.text); });
        EXPECT_EQ(message, c.message);
        EXPECT_EQ(f->AsString(), before);
    }
    // A refused write must not mark the row as changed either.
    EXPECT_FALSE(q.Modified());
    // Numbers that are no values at all.
    EXPECT_THROW(q.FieldByName("F")->SetAsFloat(std::nan("")), rtl::EConvertError);
    EXPECT_THROW(q.FieldByName("F")->SetAsFloat(INFINITY), rtl::EConvertError);
    // 1e300 is a finite number, but far beyond what an integer or BCD field can convert. It raises
    // the conversion error, not the range error that a merely too large whole number gets from a
    // text.
    EXPECT_THROW(q.FieldByName("I")->SetAsFloat(1e300), rtl::EConvertError);
    EXPECT_THROW(q.FieldByName("N")->SetAsFloat(1e300), rtl::EConvertError);
    EXPECT_THROW(q.FieldByName("DT")->SetAsDateTime(1e9), rtl::EConvertError);
    EXPECT_FALSE(q.Modified());
    // Posting after all the refusals must still work and store the values set at the start.
    q.Post();
    EXPECT_EQ(Stored("I"), "5");
    EXPECT_EQ(Stored("DT"), "1/1/2000");
}

TEST_F(Fields, MinValueAndMaxValueNarrowTheRange) {
    auto* i = static_cast<TIntegerField*>(q.FieldByName("I"));
    auto* f = static_cast<TFloatField*>(q.FieldByName("F"));
    auto* n = static_cast<TBCDField*>(q.FieldByName("N"));
    // Both limits belong to the allowed range: 49, 0.5 and 100 are accepted below. The float
    // limits are exact in binary, so a value right on the limit compares without rounding trouble.
    i->SetMinValue(1);
    i->SetMaxValue(49);
    f->SetMinValue(-0.5);
    f->SetMaxValue(0.5);
    n->SetMinValue(rtl::Currency(0));
    n->SetMaxValue(rtl::Currency(100));
    q.Append();
    i->SetAsInteger(49);
    EXPECT_EQ(MessageOf<EDatabaseError>([&] { i->SetAsInteger(50); }),
              "50 is not a valid value for field 'I'. The allowed range is 1 to 49");
    EXPECT_THROW(i->SetAsString("0"), EDatabaseError);
    f->SetAsFloat(0.5);
    EXPECT_EQ(MessageOf<EDatabaseError>([&] { f->SetAsFloat(0.75); }),
              "0.75 is not a valid value for field 'F'. The allowed range is -0.5 to 0.5");
    n->SetAsString("100");
    EXPECT_THROW(n->SetAsString("100.01"), EDatabaseError);
    EXPECT_THROW(n->SetAsInteger(-1), EDatabaseError);
    // After the refusals each field still holds the last value it accepted. The row is not posted,
    // so these reads come from the row being inserted.
    EXPECT_EQ(i->AsInteger(), 49);
    EXPECT_EQ(f->AsFloat(), 0.5);
    EXPECT_EQ(n->AsString(), "100");
}

TEST_F(Fields, BcdTextsAreExactBeyondWhatAFloatHolds) {
    Exec("ldData", {"create table Money (Amount numeric(18,4))"});
    TQuery m;
    Open(m, "Money");
    // The first value has 18 significant digits, more than a double can hold. The last two are
    // ties at the fourth decimal: 0.00005 lies between 0 and 0.0001 and goes to 0, while 0.00015
    // lies between 0.0001 and 0.0002 and goes to 0.0002, the even last digit in both cases.
    const char* values[] = {"12345678901234.5678", "-0.0001", "0.00005", "0.00015"};
    const char* expected[] = {"12345678901234.5678", "-0.0001", "0", "0.0002"};
    for (size_t k = 0; k < std::size(values); ++k) {
        SCOPED_TRACE(values[k]);
        m.Append();
        m.Fields(0)->SetAsString(values[k]);
        m.Post();
        EXPECT_EQ(m.Fields(0)->AsString(), expected[k]);
    }
    TQuery r;
    r.DatabaseName = "ldData";
    // Of the four stored amounts only the large one and 0.0002 are above zero. The value written
    // as 0.00005 was stored as 0, so it does not count.
    r.SQL().Add("select * from Money where Amount > '0'");
    r.Open();
    EXPECT_EQ(r.RecordCount(), 2);
    EXPECT_EQ(r.Fields(0)->AsString(), "12345678901234.5678");
}

TEST_F(Fields, BcdDisplayFormatsKeepEveryDigit) {
    Exec("ldData", {"create table Money (Amount numeric(18,4))"});
    TQuery m;
    Open(m, "Money");
    auto* amount = static_cast<TBCDField*>(m.Fields(0));
    m.Append();
    amount->SetAsString("12345678901234.5678");
    m.Post();
    // Near this amount neighbouring doubles are about 0.002 apart, so a format that went through a
    // float could not keep the four decimals. In the currency form the amount is rounded to two
    // places, from .5678 to .57.
    amount->SetDisplayFormat("#,##0.0000");
    EXPECT_EQ(amount->DisplayText(), "12,345,678,901,234.5678");
    amount->SetDisplayFormat("");
    amount->SetCurrency(true);
    EXPECT_EQ(amount->DisplayText(), "$12,345,678,901,234.57");
    EXPECT_EQ(amount->Text(), "12345678901234.57");
}

TEST_F(Fields, WhereClausesCompareTypedColumnsAsValues) {
    q.Append();
    q.FieldByName("I")->SetAsInteger(9);
    q.FieldByName("DT")->SetAsString("3/7/2024 8:00");
    q.Post();
    q.Append();
    q.FieldByName("I")->SetAsInteger(10);
    q.FieldByName("DT")->SetAsString("3/7/2024 20:00");
    q.Post();
    struct Case {
        const char* sql;
        int rows;
    };
    // Each case gives another count if the values are compared as text. As text 9 comes after 10,
    // so the first query would find two rows instead of one and the second would find none instead
    // of two. In the third, 8:00 would sort after 12:00 and give two rows.
    const Case cases[] = {
        {"select * from Items where I >= '10'", 1},
        {"select * from Items where I > '8' and I < '11'", 2},
        {"select * from Items where DT > '3/7/2024 12:00'", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sql);
        TQuery r;
        r.DatabaseName = "ldData";
        r.SQL().Add(c.sql);
        r.Open();
        EXPECT_EQ(r.RecordCount(), c.rows);
    }
    TQuery bad;
    bad.DatabaseName = "ldData";
    // A literal that cannot be turned into the column's type is an error when the query opens, not
    // a condition that matches nothing.
    bad.SQL().Add("select * from Items where I = 'x'");
    EXPECT_THROW(bad.Open(), EDBEngineError);
}

TEST_F(Fields, ValueIsAVariantOfTheClassesKind) {
    struct Case {
        const char* field;
        rtl::Variant written;
        rtl::TVarType type; // of Value read back
        const char* text;   // AsString read back
    };
    // Many of the variants written are of another kind than the field, so the write has to
    // convert: 2.5 goes to the even 2, and a Currency with the raw value 15 is 0.0015. D drops the
    // half day, and 0.75 of a day is 6 PM. Value then comes back in the field's own kind, whatever
    // was written.
    const Case cases[] = {
        {"S", rtl::Variant(12), rtl::varString, "12"},
        {"SI", rtl::Variant("-7"), rtl::varSmallint, "-7"},
        {"I", rtl::Variant(2.5), rtl::varInteger, "2"},
        {"W", rtl::Variant(int64_t{65535}), rtl::varWord, "65535"},
        {"L", rtl::Variant(int64_t{1} << 40), rtl::varInt64, "1099511627776"},
        {"B", rtl::Variant("true"), rtl::varBoolean, "True"},
        {"F", rtl::Variant(rtl::Currency::FromRaw(15)), rtl::varDouble, "0.0015"},
        {"C", rtl::Variant(0.25), rtl::varDouble, "0.25"},
        {"N", rtl::Variant(rtl::StrToCurr("123.456")), rtl::varCurrency, "123.46"},
        {"D", rtl::Variant::FromDate(rtl::EncodeDate(2024, 3, 7) + 0.5), rtl::varDate, "3/7/2024"},
        {"T", rtl::Variant::FromDate(0.75), rtl::varDate, "6:00:00 PM"},
        {"DT", rtl::Variant("3/7/2024 6:00 PM"), rtl::varDate, "3/7/2024 6:00:00 PM"},
        {"TS", rtl::Variant::FromDate(rtl::EncodeDate(1999, 12, 31)), rtl::varDate, "12/31/1999"},
    };
    q.Append();
    for (const Case& c : cases) q.FieldByName(c.field)->SetValue(c.written);
    q.Post();
    TQuery r;
    Open(r);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        rtl::Variant v = r.FieldByName(c.field)->Value();
        EXPECT_EQ(rtl::VarType(v), c.type);
        EXPECT_EQ(r.FieldByName(c.field)->AsString(), c.text);
        EXPECT_TRUE(v == q.FieldByName(c.field)->AsVariant());
    }
    EXPECT_EQ(r.FieldByName("N")->AsCurrency(), rtl::StrToCurr("123.46"));
    // Null and Unassigned clear; a null field's value is Null.
    q.Edit();
    q.FieldByName("I")->SetValue(rtl::Null());
    q.FieldByName("S")->SetValue(rtl::Unassigned());
    EXPECT_TRUE(rtl::VarIsNull(q.FieldByName("I")->Value()));
    EXPECT_TRUE(rtl::VarIsNull(q.FieldByName("S")->Value()));
    // A variant that does not convert raises the variant's error and leaves the field.
    q.FieldByName("W")->SetAsInteger(9);
    // Three refusals at different stages: the text is no number, an array is no single value, and
    // 70000 converts well but is above the 65535 that a word holds. Only the last one is the
    // field's own range error.
    EXPECT_THROW(q.FieldByName("W")->SetValue(rtl::Variant("nine")), rtl::EVariantTypeCastError);
    EXPECT_THROW(q.FieldByName("D")->SetValue(rtl::VarArrayOf({1, 2})), rtl::EVariantError);
    EXPECT_THROW(q.FieldByName("W")->SetValue(rtl::Variant(70000)), EDatabaseError);
    EXPECT_EQ(q.FieldByName("W")->AsInteger(), 9);
    q.Cancel();
}

TEST_F(Fields, FieldValuesReadAndWriteSeveralFieldsAsOne) {
    q.Append();
    q.SetFieldValues("I", rtl::Variant(5));
    // Names are separated by semicolons and the array gives one element for each, in the same
    // order. A single name takes a plain variant, as above.
    q.SetFieldValues("S;D;B", rtl::VarArrayOf({"abc", rtl::Variant::FromDate(rtl::EncodeDate(2024, 1, 2)), false}));
    // Blanks around a name are ignored. The array starts at 0, so three names give the high bound
    // 2.
    rtl::Variant v = q.FieldValues("S; I ;B");
    ASSERT_TRUE(rtl::VarIsArray(v));
    EXPECT_EQ(rtl::VarArrayHighBound(v, 1), 2);
    EXPECT_EQ(v[0].AsString(), "abc");
    EXPECT_EQ(v[1].AsInteger(), 5);
    EXPECT_FALSE(v[2].AsBoolean());
    EXPECT_EQ(q.FieldValues("D").AsDateTime(), rtl::EncodeDate(2024, 1, 2));
    // All or nothing: a refused element, too few elements or no array leave every named field as it was.
    EXPECT_THROW(q.SetFieldValues("S;I", rtl::VarArrayOf({"xyz", "many"})), rtl::EVariantTypeCastError);
    EXPECT_THROW(q.SetFieldValues("S;I;B", rtl::VarArrayOf({"xyz", 1})), rtl::EVariantError);
    EXPECT_THROW(q.SetFieldValues("S;I", rtl::Null()), rtl::EVariantError);
    EXPECT_EQ(q.FieldByName("S")->AsString(), "abc");
    EXPECT_EQ(q.FieldByName("I")->AsInteger(), 5);
    EXPECT_THROW(q.FieldValues("S;Nothing"), EDatabaseError);
    q.Post();
    EXPECT_EQ(Stored("S"), "abc");
    EXPECT_THROW(q.SetFieldValues("S", rtl::Variant("no")), EDatabaseError) << "not editing";
}

TEST_F(Fields, LocateAndLookupTakeVariantKeys) {
    // The rows fill the first three columns S, SI and I. SI is 2 in two rows, so a search on it
    // needs a second key to tell them apart.
    AppendRows(q, {{"one", "1", "10"}, {"two", "2", "20"}, {"three", "2", "30"}});
    q.First();
    // The key is compared as the field's type, so the text 030 finds the number 30.
    EXPECT_TRUE(q.Locate("I", rtl::Variant("030"), 0));
    EXPECT_EQ(q.FieldByName("S")->AsString(), "three");
    EXPECT_TRUE(q.Locate("SI;S", rtl::VarArrayOf({2, "TWO"}), loCaseInsensitive));
    EXPECT_EQ(q.RecNo(), 2);
    EXPECT_TRUE(q.Locate("S", rtl::Variant("th"), loPartialKey));
    EXPECT_EQ(q.RecNo(), 3);
    // A search that finds nothing leaves the cursor where it was, on the third row.
    EXPECT_FALSE(q.Locate("I", rtl::Variant(11), 0));
    EXPECT_EQ(q.RecNo(), 3);
    // With two key names the array must have two elements; a short one raises instead of searching
    // on the first key alone.
    EXPECT_THROW(q.Locate("SI;S", rtl::VarArrayOf({2}), 0), rtl::EVariantError);

    q.First();
    EXPECT_EQ(q.Lookup("I", rtl::Variant(20), "S").AsString(), "two");
    // Several result names give an array in the order asked, one name gives a plain value, and no
    // match gives Null.
    rtl::Variant both = q.Lookup("SI;I", rtl::VarArrayOf({2, 30}), "S;I");
    EXPECT_EQ(both[0].AsString(), "three");
    EXPECT_EQ(both[1].AsInteger(), 30);
    EXPECT_TRUE(rtl::VarIsNull(q.Lookup("I", rtl::Variant(99), "S")));
    EXPECT_EQ(q.RecNo(), 1) << "Lookup does not move the cursor";
    // While a row is being inserted the rows after it still answer.
    q.Insert();
    EXPECT_EQ(q.Lookup("I", rtl::Variant(10), "S").AsString(), "one");
    EXPECT_EQ(q.Lookup("I", rtl::Variant(30), "S").AsString(), "three");
    EXPECT_TRUE(q.FieldByName("S")->IsNull());
    q.Cancel();
}

TEST_F(Fields, TicketTablesTakeOnlyTheirThreeColumnTypes) {
    // The column type is refused for this database, and the failed statement must leave no table
    // file behind.
    EXPECT_THROW(Exec("txtData", {"create table T (A float)"}), EDBEngineError);
    EXPECT_FALSE(rtl::FileExists(dir / "Game/T.db"));
}

// ---- persistent, calculated and lookup fields -------------------------------------------------------------------

class FieldKinds : public DbTest {
protected:
    // Two related tables: a draw's Game refers to a game's Id. Both queries are prepared but left
    // closed, because a test that wants persistent fields has to attach them before it opens
    // draws.
    void SetUp() override {
        DbTest::SetUp();
        Exec("ldData", {"create table Games (Id integer, Title char(20))",
                        "create table Draws (Game integer, Dates date, Balls smallint)"});
        TQuery load;
        load.DatabaseName = "ldData";
        load.RequestLive = true;
        load.SQL().Add("select * from Games");
        load.Open();
        AppendRows(load, {{"1", "Lotto"}, {"2", "Pick 3"}});
        load.Close();
        // The list is emptied before the next Add, which would otherwise extend the previous
        // statement.
        load.SQL().Clear();
        load.SQL().Add("select * from Draws");
        load.Open();
        // Game 7 has no row in Games on purpose; it is the case of a lookup that finds nothing.
        AppendRows(load, {{"2", "1/2/2024", "3"}, {"1", "1/3/2024", "6"}, {"7", "1/4/2024", "5"}});

        games.DatabaseName = "ldData";
        games.SQL().Add("select * from Games");
        draws.DatabaseName = "ldData";
        draws.RequestLive = true;
        draws.SQL().Add("select * from Draws");
    }

    // Persistent fields for the draws: the three columns, a lookup of the game's title and a calculated text.
    void MakeFields() {
        // Call this while draws is closed, since a field cannot be renamed once its dataset is
        // open. The order of attachment becomes the order of the field list, which puts the title
        // at index 3 and the label at index 4. The fields are owned by the fixture's component and
        // not by the dataset.
        game = new TIntegerField(&owner);
        game->SetFieldName("Game");
        game->SetDataSet(&draws);
        dates = new TDateField(&owner);
        dates->SetFieldName("Dates");
        dates->SetDataSet(&draws);
        balls = new TSmallintField(&owner);
        balls->SetFieldName("Balls");
        balls->SetDataSet(&draws);
        title = new TStringField(&owner);
        title->SetFieldName("GameTitle");
        title->SetFieldKind(fkLookup);
        title->SetSize(20);
        title->SetLookupDataSet(&games);
        // The draw's Game is searched in the Id column of games, and the Title of the row found
        // becomes the value: Game 2 gives Pick 3.
        title->KeyFields = "Game";
        title->LookupKeyFields = "Id";
        title->LookupResultField = "Title";
        title->SetDataSet(&draws);
        label = new TStringField(&owner);
        label->SetFieldName("Label");
        label->SetFieldKind(fkCalculated);
        label->SetSize(30);
        label->SetDataSet(&draws);
        // The handler reads the lookup field, so the title has to be available by the time the
        // label is worked out. The counter lets a test see how often that happens. For the first
        // draw the result is "Pick 3 x3".
        draws.OnCalcFields = [this](TDataSet* ds) {
            ++calculations;
            ds->FieldByName("Label")->SetAsString(title->AsString() + " x" + balls->AsString());
        };
    }

    // Members are destroyed in reverse order, so the queries go before the owner that frees the
    // fields. The fields outlive their dataset for that moment, which is allowed because a freed
    // dataset detaches them.
    vcl::TComponent owner{nullptr};
    TQuery games, draws;
    TIntegerField* game = nullptr;
    TDateField* dates = nullptr;
    TSmallintField* balls = nullptr;
    TStringField* title = nullptr;
    TStringField* label = nullptr;
    int calculations = 0;
};

TEST_F(FieldKinds, PersistentFieldsReplaceTheDefaultOnesAndOutliveClose) {
    MakeFields();
    games.Open();
    draws.Open();
    EXPECT_FALSE(draws.DefaultFields());
    ASSERT_EQ(draws.FieldCount(), 5);
    EXPECT_EQ(draws.Fields(3), title);
    EXPECT_EQ(title->Index(), 3);
    // FieldNo is the column's number in the table, counted from 1, and 0 for a field that has no
    // column. Index is the place in the field list, counted from 0.
    EXPECT_EQ(game->FieldNo(), 1);
    EXPECT_EQ(title->FieldNo(), 0);
    EXPECT_EQ(balls->AsInteger(), 3);
    draws.Close();
    EXPECT_EQ(draws.FieldCount(), 5);
    EXPECT_EQ(draws.FindField("Label"), label);
    draws.Open();
    EXPECT_THROW(game->SetFieldName("Other"), EDatabaseError);
    draws.Close();
    // Freeing a field takes it out of the list; freeing the dataset leaves the fields without one.
    vcl::Free(label);
    label = nullptr;
    // The handler writes to the field Label, which is gone now, so it has to go too.
    draws.OnCalcFields = nullptr;
    EXPECT_EQ(draws.FieldCount(), 4);
    {
        // Attaching the field to another dataset takes it out of the first one's list. When the
        // inner query is destroyed at the end of the block, the field is left with no dataset at
        // all.
        TQuery temp;
        game->SetDataSet(&temp);
        EXPECT_EQ(draws.FieldCount(), 3);
    }
    EXPECT_EQ(game->DataSet(), nullptr);
}

TEST_F(FieldKinds, OpenRefusesFieldsThatDoNotMatchTheTable) {
    struct Case {
        // A function makes the field because its class differs from case to case; each one is
        // owned by a component that lives for one round of the loop.
        std::function<TField*(vcl::TComponent*)> make;
        const char* name;
        const char* message;
    };
    const Case cases[] = {
        {[](vcl::TComponent* o) { return new TIntegerField(o); }, "Nothing", "Field 'Nothing' not found"},
        {[](vcl::TComponent* o) { return new TStringField(o); }, "Game",
         "Type mismatch for field 'Game', expecting: String actual: Integer"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        vcl::TComponent fieldOwner(nullptr);
        TField* f = c.make(&fieldOwner);
        f->SetFieldName(c.name);
        f->SetDataSet(&draws);
        EXPECT_EQ(MessageOf<EDatabaseError>([&] { draws.Open(); }), c.message);
        // The refusal leaves the dataset closed, so it can be opened again once the field is
        // detached.
        EXPECT_FALSE(draws.Active());
        f->SetDataSet(nullptr);
    }
    // A lookup field without its dataset.
    vcl::TComponent fieldOwner(nullptr);
    auto* f = new TStringField(&fieldOwner);
    f->SetFieldName("L");
    f->SetFieldKind(fkLookup);
    f->SetDataSet(&draws);
    EXPECT_EQ(MessageOf<EDatabaseError>([&] { draws.Open(); }), "Lookup information for field 'L' is incomplete");
    f->SetDataSet(nullptr);
    // With no persistent field left, the same dataset opens and makes its default fields again.
    draws.Open();
    EXPECT_TRUE(draws.DefaultFields());
}

TEST_F(FieldKinds, LookupFieldResolvesThroughTheSecondTable) {
    MakeFields();
    draws.Open();
    EXPECT_TRUE(title->IsNull()) << "the lookup dataset is closed";
    // Opening games is enough for the title to resolve; draws does not have to be opened again.
    // The cursor goes to the last row so that a lookup which moved it would be noticed.
    games.Open();
    games.Last();
    std::vector<std::string> titles;
    for (draws.First(); !draws.Eof(); draws.Next()) titles.push_back(title->AsString());
    // The draws refer to the games 2, 1 and 7 in that order, and the missing game 7 reads as empty
    // text without raising.
    EXPECT_EQ(titles, (std::vector<std::string>{"Pick 3", "Lotto", ""}));
    EXPECT_EQ(games.RecNo(), 2) << "the lookup does not move the second table's cursor";
    EXPECT_FALSE(title->CanModify());
    // A key edited in the row shows its new title at once, before the post.
    draws.First();
    draws.Edit();
    game->SetAsInteger(1);
    EXPECT_EQ(title->AsString(), "Lotto");
    draws.Cancel();
    EXPECT_EQ(title->AsString(), "Pick 3");
}

TEST_F(FieldKinds, CalculatedFieldIsWorkedOutPerRowOnlyWhenAsked) {
    MakeFields();
    games.Open();
    draws.Open();
    // Opening works out nothing; the handler runs on the first read of the label and its result is
    // kept for that row.
    EXPECT_EQ(calculations, 0);
    EXPECT_EQ(label->AsString(), "Pick 3 x3");
    EXPECT_EQ(label->DisplayText(), "Pick 3 x3");
    EXPECT_EQ(calculations, 1) << "reading it twice works it out once";
    draws.Next();
    EXPECT_EQ(label->AsString(), "Lotto x6");
    // A grid reading another row through its window (instant read) gets that row's value.
    TDataSource source;
    source.SetDataSet(&draws);
    struct Window : TDataLink {
    } window;
    // The window holds three rows, which is all the draws there are, and the active record counts
    // from 0. Record 2 is therefore the third draw, with an unknown game and 5 balls, which gives
    // " x5". Setting it back to 1 returns to the cursor's own row before the edit below.
    window.SetDataSource(&source);
    window.SetBufferCount(3);
    window.SetActiveRecord(2);
    EXPECT_EQ(label->AsString(), " x5");
    window.SetActiveRecord(1);
    EXPECT_EQ(label->AsString(), "Lotto x6");
    // Editing a field the calculation reads changes it; the calculated field itself is not the user's to write.
    draws.Edit();
    // The kept result must be given up when a field changes, so the label shows 7 before the row
    // is posted.
    balls->SetAsInteger(7);
    EXPECT_EQ(label->AsString(), "Lotto x7");
    EXPECT_EQ(MessageOf<EDatabaseError>([&] { label->SetAsString("mine"); }), "Field 'Label' cannot be modified");
    EXPECT_FALSE(label->CanModify());
    draws.Post();
    EXPECT_EQ(label->AsString(), "Lotto x7");
    EXPECT_EQ(draws.State(), dsBrowse);
}

TEST_F(FieldKinds, OnCalcFieldsCannotWriteTheRowAndItsErrorsReachTheReader) {
    MakeFields();
    games.Open();
    draws.Open();
    // This replaces the handler from MakeFields. While it runs, the dataset is in its own state,
    // in which a table column cannot be written, so the assignment raises and the error comes out
    // of the read of the label.
    draws.OnCalcFields = [this](TDataSet* ds) {
        EXPECT_EQ(ds->State(), dsCalcFields);
        balls->SetAsInteger(1);
    };
    EXPECT_EQ(MessageOf<EDatabaseError>([&] { (void)label->AsString(); }), "Dataset not in edit or insert mode");
    // The earlier state has to come back although the handler raised; otherwise the dataset would
    // stay stuck in the calculating state.
    EXPECT_EQ(draws.State(), dsBrowse);
    EXPECT_EQ(balls->AsInteger(), 3);
}

TEST_F(FieldKinds, IsLinkedToFindsTheDatasetBehindASource) {
    TDataSource source;
    EXPECT_FALSE(draws.IsLinkedTo(&source));
    EXPECT_FALSE(draws.IsLinkedTo(nullptr));
    source.SetDataSet(&games);
    EXPECT_FALSE(draws.IsLinkedTo(&source));
    source.SetDataSet(&draws);
    EXPECT_TRUE(draws.IsLinkedTo(&source));
    // A lookup into the dataset itself would go in a circle.
    vcl::TComponent fieldOwner(nullptr);
    auto* f = new TStringField(&fieldOwner);
    f->SetFieldName("Self");
    f->SetFieldKind(fkLookup);
    f->SetLookupDataSet(&draws);
    f->KeyFields = "Game";
    f->LookupKeyFields = "Game";
    f->LookupResultField = "Dates";
    f->SetDataSet(&draws);
    EXPECT_EQ(MessageOf<EDatabaseError>([&] { draws.Open(); }), "Circular datalinks are not allowed");
    // The field is detached before its local owner frees it, as draws lives on in the fixture.
    f->SetDataSet(nullptr);
}

// ---- dataset events ---------------------------------------------------------------------------------------------

TEST_F(FieldKinds, EventsComeInTheFrameworksOrderAndChain) {
    std::vector<std::string> log;
    // Makes a handler that logs its own name. The name is captured by value but the log by
    // reference, so the handlers may only run while the log exists.
    auto note = [&log](const char* what) { return [&log, what](TDataSet*) { log.push_back(what); }; };
    draws.AfterOpen = note("AfterOpen");
    draws.AfterClose = note("AfterClose");
    draws.AfterEdit = note("AfterEdit");
    draws.AfterInsert = note("AfterInsert");
    draws.OnNewRecord = note("OnNewRecord");
    draws.BeforePost = note("BeforePost");
    draws.AfterPost = note("AfterPost");
    draws.AfterCancel = note("AfterCancel");
    draws.AfterScroll = note("AfterScroll");
    draws.BeforeDelete = note("BeforeDelete");
    draws.AfterDelete = note("AfterDelete");
    // A second listener chains itself in front of the first, as a summary list does.
    TDataSetNotifyEvent previous = draws.AfterPost;
    // The earlier handler is held as a copy. Calling through draws.AfterPost here would reach this
    // same function again and never end.
    draws.AfterPost = [&log, previous](TDataSet* ds) {
        log.push_back("chained AfterPost");
        previous(ds);
    };

    struct Step {
        std::function<void()> action;
        std::vector<std::string> events;
    };
    // The steps build on one another, so their order matters. Cancelling an insert moves back to
    // another row and scrolls, while cancelling an edit stays on its row and does not. The row
    // deleted is the one appended and posted before, which leaves the three draws that the final
    // count expects.
    const Step steps[] = {
        {[&] { draws.Open(); }, {"AfterOpen", "AfterScroll"}},
        {[&] { draws.Insert(); }, {"OnNewRecord", "AfterInsert", "AfterScroll"}},
        {[&] { draws.Cancel(); }, {"AfterCancel", "AfterScroll"}},
        {[&] { draws.Append(); }, {"OnNewRecord", "AfterInsert", "AfterScroll"}},
        {[&] {
             draws.Fields(0)->SetAsInteger(3);
             draws.Post();
         },
         {"BeforePost", "chained AfterPost", "AfterPost"}},
        {[&] { draws.Edit(); }, {"AfterEdit"}},
        {[&] { draws.Cancel(); }, {"AfterCancel"}},
        {[&] { draws.Delete(); }, {"BeforeDelete", "AfterDelete", "AfterScroll"}},
        {[&] { draws.Prior(); }, {"AfterScroll"}},
        {[&] { draws.Close(); }, {"AfterClose"}},
    };
    for (size_t i = 0; i < std::size(steps); ++i) {
        SCOPED_TRACE(i);
        log.clear();
        steps[i].action();
        EXPECT_EQ(log, steps[i].events);
    }
    // An event handler that raises stops the operation: the row stays unposted.
    draws.Open();
    // Raising before the post keeps the dataset in insert state, so the caller can correct the row
    // or cancel it. Here it is cancelled and the count stays at three.
    draws.BeforePost = [](TDataSet*) { throw EDatabaseError("refused"); };
    draws.Append();
    EXPECT_THROW(draws.Post(), EDatabaseError);
    EXPECT_EQ(draws.State(), dsInsert);
    draws.Cancel();
    EXPECT_EQ(draws.RecordCount(), 3);
    draws.Close(); // while the log its handlers write to is there
}

// ---- the field data link ----------------------------------------------------------------------------------------

namespace {

// A minimal data-aware control. The link tells it of changes in the field, which it copies into
// its text, and asks it for the text when the row is about to be posted. Every call is logged, so
// that a test can check the exact sequence.
class EditControl : public vcl::TComponent {
public:
    EditControl() : vcl::TComponent(nullptr) {
        link.Control = this;
        link.OnDataChange = [this](vcl::TObject*) {
            log.push_back("data");
            // There is no field while the dataset is closed, and the text is emptied then.
            text = link.Field() ? link.Field()->Text() : "";
        };
        link.OnEditingChange = [this](vcl::TObject*) { log.push_back(link.Editing() ? "editing" : "browsing"); };
        // This is the only way for typed text to reach the field: typing alone changes only the
        // control, and the link asks for the text before a post if it was marked modified.
        link.OnUpdateData = [this](vcl::TObject*) {
            log.push_back("update");
            link.Field()->SetText(text);
        };
        link.OnActiveChange = [this](vcl::TObject*) { log.push_back(link.Active() ? "active" : "inactive"); };
    }
    // The user types: the control puts the dataset in edit state and marks its text modified.
    void Type(const std::string& typed) {
        // When the link refuses to edit, the typed text is dropped and the control goes on showing
        // the field's value.
        if (!link.Edit()) return;
        text = typed;
        link.Modified();
    }
    TFieldDataLink link;
    std::string text;
    std::vector<std::string> log;
};

} // namespace

TEST_F(FieldKinds, FieldDataLinkTellsItsControlWhatConcernsItsField) {
    TDataSource source;
    source.SetDataSet(&draws);
    EditControl edit;
    edit.link.SetFieldName("Balls");
    edit.link.SetDataSource(&source);
    EXPECT_EQ(edit.link.Field(), nullptr);

    draws.Open();
    EXPECT_EQ(edit.link.Field(), draws.FieldByName("Balls"));
    EXPECT_EQ(edit.text, "3");
    // The log covers everything since the control was made, so naming the field and connecting the
    // source while the dataset was closed caused no call. On opening, the data arrives before the
    // news that the link is active.
    EXPECT_EQ(edit.log, (std::vector<std::string>{"data", "active"}));

    struct Step {
        std::function<void()> action;
        std::vector<std::string> events;
    };
    // Typing 12 logs nothing, because the dataset is already in edit state and the field is not
    // touched yet. The post then fetches the text, which changes the field from 9 to 12 and so
    // reports data, and afterwards returns to browsing. Typing 4 starts a new edit, but Reset
    // loads the field's text again and Cancel ends it, so the 4 is never written.
    const Step steps[] = {
        {[&] { draws.Next(); }, {"data"}},
        {[&] { draws.Edit(); }, {"editing"}},
        {[&] { draws.FieldByName("Dates")->SetAsString("2/2/2024"); }, {}}, // another field
        {[&] { draws.FieldByName("Balls")->SetAsInteger(9); }, {"data"}},
        {[&] { edit.Type("12"); }, {}},
        {[&] { draws.Post(); }, {"update", "data", "browsing", "data"}},
        {[&] { edit.Type("4"); }, {"editing"}},
        {[&] { edit.link.Reset(); }, {"data"}},
        {[&] { draws.Cancel(); }, {"browsing", "data"}},
        {[&] { draws.Close(); }, {"data", "inactive"}},
    };
    for (size_t i = 0; i < std::size(steps); ++i) {
        SCOPED_TRACE(i);
        edit.log.clear();
        steps[i].action();
        EXPECT_EQ(edit.log, steps[i].events);
    }
    EXPECT_EQ(edit.link.Field(), nullptr);
    draws.Open();
    // The steps worked on the second draw, since the first of them moved there, so that row is the
    // one to check.
    draws.Next();
    EXPECT_EQ(draws.FieldByName("Balls")->AsInteger(), 12) << "the control's text was posted";
    EXPECT_EQ(draws.FieldByName("Dates")->AsString(), "2/2/2024");

    // A read-only field is never edited through the link; an unknown name is refused when the field is looked up.
    draws.FieldByName("Balls")->SetReadOnly(true);
    // The refusal comes back as false without raising, and the dataset must not have entered edit
    // state on the way.
    EXPECT_FALSE(edit.link.CanModify());
    EXPECT_FALSE(edit.link.Edit());
    EXPECT_EQ(draws.State(), dsBrowse);
    // The control gets a name because the link puts it in front of the error message, which tells
    // the reader which control is set up wrongly.
    edit.SetName("Edit1");
    EXPECT_EQ(MessageOf<EDatabaseError>([&] { edit.link.SetFieldName("Nothing"); }),
              "Edit1: Field 'Nothing' not found");
}
