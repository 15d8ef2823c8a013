// The sum list on a real SQLite table: the full pass, the updates from edits, inserts and deletes, filters noticed
// at the next scroll, external recalculation, virtual record numbers and giving the dataset's handlers back.
#include "grid/DBSumList.h"
#include "platform/rtl/DateTime.h"
#include "tests/platform/db/DbTestSupport.h"

using db::TDataSet;
using db::TQuery;

namespace {

// A query that gives no record numbers of its own (the sum list numbers its records).
class TUnnumberedQuery : public TQuery {
    VCL_CLASS(TUnnumberedQuery, TQuery)
public:
    using TQuery::TQuery;
    bool IsSequenced() const override { return false; }
};

class SumListTest : public dbtest::DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        Exec("ldData", {"create table Sales (Name char(10), Amount float)"});
        q = std::make_unique<TUnnumberedQuery>();
        q->DatabaseName = "ldData";
        q->RequestLive = true;
        q->SQL().Add("select * from Sales");
        q->Open();
        AppendRows(*q, {{"a", "10"}, {"b", ""}, {"c", "30"}});
        list = std::make_unique<TDBSumList>(nullptr);
        sum = AddItem(goSum, "Amount");
        avg = AddItem(goAvg, "Amount");
        count = AddItem(goCount, "");
    }
    void TearDown() override {
        list.reset();
        q.reset();
        DbTest::TearDown();
    }
    TDBSum* AddItem(TGroupOperation op, const std::string& field) {
        auto* item = static_cast<TDBSum*>(list->SumCollection()->Add());
        item->SetGroupOperation(op);
        item->SetFieldName(field);
        return item;
    }
    // A live query over the whole of Table, opened.
    static void OpenLive(TQuery& Query, const std::string& Table) {
        Query.DatabaseName = "ldData";
        Query.RequestLive = true;
        Query.SQL().Add("select * from " + Table);
        Query.Open();
    }
    void Go(const std::string& name) { ASSERT_TRUE(q->Locate("Name", std::vector<std::string>{name}, 0)) << name; }
    // Sum, average and count as the results' texts.
    std::string Results() const {
        return rtl::CurrToStr(sum->SumValue) + " " + rtl::CurrToStr(avg->SumValue) + " " +
               rtl::CurrToStr(count->SumValue);
    }

    std::unique_ptr<TUnnumberedQuery> q;
    std::unique_ptr<TDBSumList> list;
    TDBSum *sum = nullptr, *avg = nullptr, *count = nullptr;
};

TEST_F(SumListTest, FullPassThenEditsInsertsAndDeletes) {
    q->Last();
    list->SetDataSet(q.get());
    EXPECT_EQ(Results(), "40 20 3");
    EXPECT_EQ(q->RecNo(), 1); // a full pass leaves the dataset on its first record

    Go("b");
    q->Edit();
    q->FieldByName("Amount")->SetAsFloat(20);
    q->Post();
    EXPECT_EQ(Results(), "60 20 3");
    Go("a");
    q->Delete();
    EXPECT_EQ(Results(), "50 25 2");

    q->Append();
    q->FieldByName("Name")->SetAsString("d");
    q->FieldByName("Amount")->SetAsFloat(5);
    q->Post();
    EXPECT_EQ(Results(), "55 18.3333 3");
    q->Append();
    q->FieldByName("Amount")->SetAsFloat(1000);
    q->Cancel();
    EXPECT_EQ(Results(), "55 18.3333 3");

    // A value set back to null leaves the sum and the average's count.
    Go("d");
    q->Edit();
    q->FieldByName("Amount")->Clear();
    q->Post();
    EXPECT_EQ(Results(), "50 25 3");
}

TEST_F(SumListTest, CountsOfAFieldSkipNulls) {
    TDBSum* amounts = AddItem(goCount, "Amount");
    list->SetDataSet(q.get());
    EXPECT_EQ(rtl::CurrToStr(amounts->SumValue), "2");
    Go("b");
    q->Edit();
    q->FieldByName("Amount")->SetAsFloat(1);
    q->Post();
    EXPECT_EQ(rtl::CurrToStr(amounts->SumValue), "3");
    q->Delete();
    EXPECT_EQ(rtl::CurrToStr(amounts->SumValue), "2");
}

TEST_F(SumListTest, AFilterIsNoticedAtTheNextScroll) {
    list->SetDataSet(q.get());
    q->SetFilter("[Amount] > 15");
    q->SetFiltered(true);
    EXPECT_EQ(Results(), "30 30 1");
    q->SetFiltered(false);
    EXPECT_EQ(Results(), "40 20 3");
}

TEST_F(SumListTest, ExternalRecalcZeroesAndAsksTheApplication) {
    list->SetDataSet(q.get());
    int recalcs = 0, changes = 0;
    list->Producer()->OnRecalcAll = [&](vcl::TObject*) {
        ++recalcs;
        sum->SumValue = rtl::Currency(7);
    };
    list->Producer()->SumListChanged = [&](vcl::TObject*) { ++changes; };
    q->Last();
    list->SetExternalRecalc(true);
    EXPECT_EQ(recalcs, 1);
    EXPECT_GE(changes, 1);
    EXPECT_EQ(Results(), "7 0 0");
    EXPECT_EQ(q->RecNo(), 3); // no walk
}

TEST_F(SumListTest, VirtualRecordsNumberTheRecords) {
    list->SetDataSet(q.get());
    list->SetVirtualRecords(true);
    EXPECT_TRUE(list->IsSequenced());
    EXPECT_EQ(list->RecordCount(), 3);
    Go("c");
    EXPECT_EQ(list->GetRecNo(), 3);
    list->SetRecNo(2);
    EXPECT_EQ(q->FieldByName("Name")->AsString(), "b");
    // A posted insert takes its place in dataset order; a deleted record leaves the numbering.
    q->Insert();
    q->FieldByName("Name")->SetAsString("ab");
    q->Post();
    EXPECT_EQ(list->RecordCount(), 4);
    EXPECT_EQ(list->GetRecNo(), 2);
    Go("c");
    EXPECT_EQ(list->GetRecNo(), 4);
    Go("a");
    q->Delete();
    EXPECT_EQ(list->RecordCount(), 3);
    Go("c");
    EXPECT_EQ(list->GetRecNo(), 3);
}

TEST_F(SumListTest, DeactivatingGivesTheHandlersBack) {
    int posts = 0;
    q->AfterPost = [&](TDataSet*) { ++posts; };
    list->SetDataSet(q.get());
    Go("a");
    q->Edit();
    q->FieldByName("Amount")->SetAsFloat(11);
    q->Post();
    EXPECT_EQ(posts, 1); // the replaced handler is still called
    EXPECT_EQ(Results(), "41 20.5 3");
    list->SetActive(false);
    EXPECT_EQ(Results(), "0 0 0");
    q->Edit();
    q->FieldByName("Amount")->SetAsFloat(12);
    q->Post();
    EXPECT_EQ(posts, 2);
    EXPECT_EQ(Results(), "0 0 0");
    list->SetActive(true);
    EXPECT_EQ(Results(), "42 21 3");
}

TEST_F(SumListTest, AMissingFieldRaisesAndTheListStaysUsable) {
    list->SetDataSet(q.get());
    int changes = 0;
    list->Producer()->SumListChanged = [&](vcl::TObject*) { ++changes; };
    EXPECT_THROW(AddItem(goSum, "Nope"), db::EDatabaseError);
    EXPECT_GE(changes, 1);
    list->SumCollection()->Delete(list->SumCollection()->Count() - 1);
    EXPECT_EQ(Results(), "40 20 3");
}

// Whole-number columns are summed as integers: the currency's whole-amount limits add up exactly, and a value
// beyond them raises the overflow a floating column's would.
TEST_F(SumListTest, IntegerColumnsAddUpExactlyToTheCurrencysLimits) {
    Exec("ldData", {"create table Counts (Small smallint, Whole integer, Large bigint)"});
    TQuery counts;
    OpenLive(counts, "Counts");
    AppendRows(counts, {{"-32767", "2147483647", "922337203685477"},
                        {"32767", "-2147483647", "-922337203685477"},
                        {"7", "", "922337203685476"}});
    TDBSumList sums(nullptr);
    auto add = [&](TGroupOperation op, const char* field) {
        auto* item = static_cast<TDBSum*>(sums.SumCollection()->Add());
        item->SetGroupOperation(op);
        item->SetFieldName(field);
        return item;
    };
    TDBSum *small = add(goSum, "Small"), *whole = add(goSum, "Whole"), *wholeAvg = add(goAvg, "Whole"),
           *large = add(goSum, "Large");
    sums.SetDataSet(&counts);
    EXPECT_EQ(rtl::CurrToStr(small->SumValue), "7");
    EXPECT_EQ(rtl::CurrToStr(whole->SumValue), "0");
    EXPECT_EQ(rtl::CurrToStr(wholeAvg->SumValue), "0");
    EXPECT_EQ(rtl::CurrToStr(large->SumValue), "922337203685476");

    counts.Last();
    counts.Edit();
    counts.FieldByName("Large")->SetAsLargeInt(922337203685478); // one past the largest whole amount
    EXPECT_THROW(counts.Post(), rtl::EOverflow);
}

// A date or time column adds its values as floats (day numbers, fractions of a day), in the full pass and at a post;
// a Boolean and a text that is no number count 0, a text that is a number its value.
TEST_F(SumListTest, DatesAndTimesAddTheirDayNumbersAndWordsCountZero) {
    Exec("ldData", {"create table Moments (Day date, Hour time, Stamp datetime, Flag boolean, Word char(10))"});
    TQuery moments;
    OpenLive(moments, "Moments");
    const struct {
        int day;
        int hour;
        bool flag;
        const char* word;
    } rows[] = {{2, 6, true, "abc"}, {3, 12, false, "2.5"}};
    for (const auto& row : rows) {
        moments.Append();
        moments.FieldByName("Day")->SetAsDateTime(rtl::EncodeDate(2020, 1, row.day));
        moments.FieldByName("Hour")->SetAsDateTime(rtl::EncodeTime(row.hour, 0, 0, 0));
        moments.FieldByName("Stamp")->SetAsDateTime(rtl::EncodeDate(2020, 1, row.day) +
                                                    rtl::EncodeTime(row.hour, 0, 0, 0));
        moments.FieldByName("Flag")->SetAsBoolean(row.flag);
        moments.FieldByName("Word")->SetAsString(row.word);
        moments.Post();
    }
    TDBSumList sums(nullptr);
    std::vector<std::pair<std::string, TDBSum*>> items;
    for (const char* field : {"Day", "Hour", "Stamp", "Flag", "Word"}) {
        auto* item = static_cast<TDBSum*>(sums.SumCollection()->Add());
        item->SetFieldName(field);
        items.emplace_back(field, item);
    }
    auto results = [&] {
        std::string text;
        for (const auto& [field, item] : items) text += field + "=" + rtl::CurrToStr(item->SumValue) + " ";
        return text;
    };
    sums.SetDataSet(&moments);
    // 2 and 3 January 2020 are the days 43832 and 43833.
    EXPECT_EQ(results(), "Day=87665 Hour=0.75 Stamp=87665.75 Flag=0 Word=2.5 ");
    moments.First();
    moments.Edit();
    moments.FieldByName("Day")->SetAsDateTime(rtl::EncodeDate(2020, 1, 12));
    moments.FieldByName("Hour")->SetAsDateTime(rtl::EncodeTime(18, 0, 0, 0));
    moments.Post();
    EXPECT_EQ(results(), "Day=87675 Hour=1.25 Stamp=87665.75 Flag=0 Word=2.5 ");
}

TEST_F(SumListTest, AFreedDataSetIsLetGo) {
    list->SetDataSet(q.get());
    q.reset();
    EXPECT_EQ(list->DataSet(), nullptr);
}

} // namespace
