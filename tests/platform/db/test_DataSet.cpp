// Tests of the datasets (DB.h): navigation, editing, posting, fields and links.
#include "DbTestSupport.h"

#include <functional>

using namespace db;
using dbtest::DbTest;
using dbtest::Rows;

namespace {

// A link that records what it is told, as a grid would see it.
class RecordingLink : public TDataLink {
public:
    std::vector<std::string> Log;

protected:
    void ActiveChanged() override { Log.push_back(Active() ? "active" : "inactive"); }
    void DataSetChanged() override { Log.push_back("changed"); }
    void DataSetScrolled(int distance) override { Log.push_back("scrolled " + std::to_string(distance)); }
    void EditingChanged() override { Log.push_back(Editing() ? "editing" : "browsing"); }
    void RecordChanged(TField* field) override { Log.push_back("record " + (field ? field->FieldName() : "")); }
    void LayoutChanged() override { Log.push_back("layout"); }
    void UpdateData() override { Log.push_back("update"); }
    void FocusControl(TField** field) override {
        Log.push_back("focus " + (*field)->FieldName());
        *field = nullptr; // taken
    }
};

} // namespace

class DataSets : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        Exec("ldData", {"create table Draws (Dates date,PK1 char(2))"});
        q.DatabaseName = "ldData";
        q.RequestLive = true;
        q.SQL().Add("select * from Draws");
        q.Open();
    }
    void Fill(int n) {
        for (int i = 1; i <= n; ++i) {
            q.Append();
            q.Fields(0)->SetAsString("1/" + std::to_string(i) + "/2004");
            q.Fields(1)->SetAsString(std::to_string(i));
            q.Post();
        }
    }
    // The PK1 texts in stored order, read from a fresh query so that the file is what is checked.
    std::string Stored() {
        TQuery r;
        r.DatabaseName = "ldData";
        r.SQL().Add("select * from Draws");
        r.Open();
        std::string s;
        for (const auto& row : ReadAll(r)) s += row[1] + " ";
        return s;
    }
    TQuery q;
};

TEST_F(DataSets, NavigationSetsEofAndBofAsTheFrameworkDoes) {
    EXPECT_TRUE(q.Eof() && q.Bof());
    EXPECT_EQ(q.RecNo(), 0);
    EXPECT_TRUE(q.IsEmpty());
    q.Next();
    EXPECT_TRUE(q.Eof() && q.Bof());
    Fill(3);
    q.First();
    EXPECT_TRUE(q.Bof());
    EXPECT_FALSE(q.Eof());
    q.Prior();
    EXPECT_TRUE(q.Bof());
    EXPECT_EQ(q.RecNo(), 1);
    q.Next();
    EXPECT_FALSE(q.Bof());
    EXPECT_EQ(q.Fields(1)->AsString(), "2");
    q.Last();
    EXPECT_TRUE(q.Eof());
    EXPECT_EQ(q.RecNo(), 3);
    q.Next();
    EXPECT_TRUE(q.Eof());
    EXPECT_EQ(q.Fields(1)->AsString(), "3");
    q.First();
    EXPECT_EQ(q.MoveBy(5), 2);
    EXPECT_TRUE(q.Eof());
    EXPECT_EQ(q.MoveBy(-1), -1);
    EXPECT_FALSE(q.Eof());
    EXPECT_EQ(q.MoveBy(-5), -1);
    EXPECT_TRUE(q.Bof());

    struct Case {
        int set, expect;
    };
    for (Case c : {Case{2, 2}, Case{3, 3}, Case{0, 1}, Case{9, 3}}) {
        q.SetRecNo(c.set);
        EXPECT_EQ(q.RecNo(), c.expect) << c.set;
        EXPECT_FALSE(q.Eof() || q.Bof());
    }
    q.Close();
    EXPECT_THROW(q.RecordCount(), EDatabaseError);
    EXPECT_THROW(q.First(), EDatabaseError);
}

TEST_F(DataSets, InsertGoesBeforeTheCurrentRowAndStaysThere) {
    Fill(3);
    q.SetRecNo(2);
    q.Insert();
    EXPECT_EQ(q.State(), dsInsert);
    EXPECT_EQ(q.RecNo(), 2);
    q.Fields(1)->SetAsString("a");
    q.Post();
    EXPECT_EQ(q.RecNo(), 2);
    q.First();
    q.Insert();
    q.Fields(1)->SetAsString("b");
    q.Post();
    q.Last();
    q.Next(); // at Eof the current row is still the last
    q.Insert();
    q.Fields(1)->SetAsString("c");
    q.Post();
    EXPECT_EQ(Stored(), "b 1 a 2 c 3 ");
    q.Close();
    q.Open();
    EXPECT_EQ(ReadAll(q).size(), 6u);
}

TEST_F(DataSets, RowsInsertedBetweenOthersKeepTheirPlaceInEveryQueryOfTheFile) {
    Fill(4);
    q.SetRecNo(2);
    q.Insert();
    q.Fields(0)->SetAsString("1/9/2004");
    q.Fields(1)->SetAsString("x");
    q.Post();
    q.First();
    q.Insert();
    q.Fields(0)->SetAsString("1/8/2004");
    q.Fields(1)->SetAsString("y");
    q.Post();
    // The file holds them after the others; read again, whole or in part, they stand where they were put.
    EXPECT_EQ(Stored(), "y 1 x 2 3 4 ");
    TQuery range;
    range.DatabaseName = "ldData";
    range.SQL().Add("select * from Draws where Dates >= '1/2/2004'");
    range.Open();
    std::string inRange;
    for (const auto& row : ReadAll(range)) inRange += row[1] + " ";
    EXPECT_EQ(inRange, "y x 2 3 4 ");
}

TEST_F(DataSets, DeleteAtFirstAndLastLeavesTheCursorOnANeighbour) {
    Fill(4);
    q.First();
    q.Delete();
    EXPECT_EQ(q.Fields(1)->AsString(), "2");
    EXPECT_EQ(q.RecNo(), 1);
    q.Last();
    q.Delete();
    EXPECT_EQ(q.Fields(1)->AsString(), "3");
    EXPECT_FALSE(q.Eof());
    EXPECT_EQ(q.RecordCount(), 2);
    q.Delete();
    q.Delete();
    EXPECT_TRUE(q.IsEmpty());
    EXPECT_TRUE(q.Eof() && q.Bof());
    EXPECT_THROW(q.Delete(), EDatabaseError);
    EXPECT_EQ(Stored(), "");
}

TEST_F(DataSets, PendingRowsArePostedWhenModifiedAndDroppedWhenNot) {
    q.Append();
    q.Fields(1)->SetAsString("1");
    q.Append(); // posts the row before it
    q.Next();   // an untouched new row is dropped
    EXPECT_EQ(q.RecordCount(), 1);
    q.Append();
    q.Fields(0)->SetAsString(""); // writing the empty text still counts as a change
    q.Post();
    EXPECT_EQ(q.RecordCount(), 2);
    q.First();
    q.Edit();
    q.Fields(1)->SetAsString("9");
    q.Cancel();
    EXPECT_EQ(q.Fields(1)->AsString(), "1");
    q.Edit();
    q.Fields(1)->SetAsString("9");
    q.Next(); // moving posts the edit
    EXPECT_EQ(Stored(), "9  ");
    q.Append();
    q.Fields(1)->SetAsString("x");
    q.Cancel();
    EXPECT_EQ(q.RecordCount(), 2);
    EXPECT_EQ(q.RecNo(), 2);
}

TEST_F(DataSets, EditOnAnEmptyDataSetInserts) {
    q.Edit();
    EXPECT_EQ(q.State(), dsInsert);
    q.Fields(1)->SetAsString("7");
    q.Post();
    EXPECT_EQ(Stored(), "7 ");
}

TEST_F(DataSets, BookmarksKeepTheirRowAndOrderAcrossDeletesAndInserts) {
    Fill(6);
    std::vector<TBookmarkStr> marks;
    for (q.First(); !q.Eof(); q.Next()) marks.push_back(q.Bookmark());
    q.SetRecNo(2);
    q.Delete(); // row "2" goes
    q.SetRecNo(1);
    q.Insert();
    q.Fields(1)->SetAsString("n");
    q.Post();
    EXPECT_FALSE(q.BookmarkValid(marks[1]));
    EXPECT_THROW(q.GotoBookmark(marks[1]), EDatabaseError);
    q.GotoBookmark(marks[4]);
    EXPECT_EQ(q.Fields(1)->AsString(), "5");
    EXPECT_EQ(q.RecNo(), 5);
    EXPECT_LT(q.CompareBookmarks(marks[0], marks[5]), 0);
    EXPECT_GT(q.CompareBookmarks(marks[3], marks[2]), 0);
    EXPECT_EQ(q.CompareBookmarks(marks[3], marks[3]), 0);
    EXPECT_GT(q.CompareBookmarks(marks[1], marks[5]), 0); // a deleted row sorts last
    q.First();
    EXPECT_LT(q.CompareBookmarks(q.Bookmark(), marks[0]), 0); // the inserted row comes first
    // Deleting in forward order by bookmark removes exactly the marked rows.
    for (int i : {0, 2, 4}) {
        q.GotoBookmark(marks[static_cast<size_t>(i)]);
        q.Delete();
    }
    EXPECT_EQ(Stored(), "n 4 6 ");
}

TEST_F(DataSets, LocateFindsRowsByTheirText) {
    Fill(5);
    EXPECT_TRUE(q.Locate("PK1", {"4"}, 0));
    EXPECT_EQ(q.RecNo(), 4);
    EXPECT_TRUE(q.Locate("Dates;PK1", {"1/2/2004", "2"}, 0));
    EXPECT_EQ(q.RecNo(), 2);
    EXPECT_FALSE(q.Locate("PK1", {"9"}, 0));
    EXPECT_EQ(q.RecNo(), 2);
    EXPECT_TRUE(q.Locate("dates", {"1/5"}, loPartialKey));
    EXPECT_EQ(q.RecNo(), 5);
}

// Ignoring case folds the letters of every script, and a partial key is the start of as many characters as the key
// has, though folded they may be more or fewer bytes (the Kelvin sign is three bytes, "k" one).
TEST_F(DataSets, LocateIgnoresTheCaseOfEveryScript) {
    Exec("ldData", {"create table Words (Word char(20))"});
    q.Close();
    q.SQL().Clear();
    q.SQL().Add("select * from Words");
    q.Open();
    AppendRows(q, {{"apple"}, {"\u00c9lan"}, {"\u03c3\u03bf\u03c6\u03af\u03b1"}, {"\u212aelvin"}, {"Stra\u00dfe"}});
    const struct {
        const char* key;
        unsigned options;
        int recNo; // 0: not found
    } cases[] = {
        {"APPLE", loCaseInsensitive, 1},
        {"APPL", loCaseInsensitive, 0},
        {"APPL", loCaseInsensitive | loPartialKey, 1},
        {"\u00e9lan", loCaseInsensitive, 2},
        {"\u00e9lan", 0, 0},
        {"\u00c9LAN", loCaseInsensitive, 2},
        {"\u00e9", loCaseInsensitive | loPartialKey, 2},
        {"\u00e9", loPartialKey, 0},
        {"\u00c9l", loPartialKey, 2},
        {"\u00e9lans", loCaseInsensitive | loPartialKey, 0},
        {"\u03a3\u039f\u03a6", loCaseInsensitive | loPartialKey, 3},
        {"kelvin", loCaseInsensitive, 4},
        {"kel", loCaseInsensitive | loPartialKey, 4},
        {"STRA\u00df", loCaseInsensitive | loPartialKey, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " options " + std::to_string(c.options));
        q.First();
        EXPECT_EQ(q.Locate("Word", {c.key}, c.options), c.recNo > 0);
        if (c.recNo > 0) {
            EXPECT_EQ(q.RecNo(), c.recNo);
        }
    }
}

TEST_F(DataSets, DataSourcesTellOfChangesUnlessControlsAreDisabled) {
    Fill(3);
    TDataSource src;
    int changes = 0;
    TField* changedField = nullptr;
    src.OnDataChange = [&](vcl::TObject*, TField* f) {
        ++changes;
        if (f) changedField = f;
    };
    src.SetDataSet(&q);
    q.First();
    changes = 0;
    q.Next();
    EXPECT_EQ(changes, 1);
    q.Last();
    changes = 0;
    q.Next(); // nothing moves, nothing to tell
    EXPECT_EQ(changes, 0);
    q.Edit();
    q.Fields(1)->SetAsString("x");
    EXPECT_EQ(changedField, q.Fields(1));
    q.Post();
    changes = 0;
    q.DisableControls();
    q.DisableControls();
    for (q.First(); !q.Eof(); q.Next()) {
    }
    q.EnableControls();
    EXPECT_EQ(changes, 0);
    q.EnableControls();
    EXPECT_EQ(changes, 1);
    EXPECT_FALSE(q.ControlsDisabled());
    EXPECT_EQ(src.State(), dsBrowse);
}

// Controls built on the fields (a grid's columns) must hear of new fields even when the dataset was closed and
// opened again while they were off; moving the cursor alone only redraws them.
TEST_F(DataSets, EnablingControlsTellsOfANewLayoutOnlyWhenTheFieldsWereMadeAnew) {
    Fill(3);
    TDataSource src;
    src.SetDataSet(&q);
    RecordingLink link;
    link.SetDataSource(&src);
    const struct {
        const char* what;
        std::function<void()> whileOff;
        std::vector<std::string> heard;
    } cases[] = {
        {"moved", [&] { q.Last(); }, {"changed"}},
        {"reopened",
         [&] {
             q.Close();
             q.Open();
         },
         {"layout"}},
        {"closed", [&] { q.Close(); }, {"inactive"}},
        {"opened", [&] { q.Open(); }, {"active", "changed"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        link.Log.clear();
        q.DisableControls();
        c.whileOff();
        EXPECT_TRUE(link.Log.empty());
        q.EnableControls();
        EXPECT_EQ(link.Log, c.heard);
    }
}

TEST_F(DataSets, ALinkWindowFollowsTheCursorAndReadsRowsWithoutMovingIt) {
    Fill(10);
    TDataSource src;
    src.SetDataSet(&q);
    RecordingLink link;
    link.SetDataSource(&src);
    link.SetBufferCount(4);
    ASSERT_TRUE(link.Active());
    q.First();
    EXPECT_EQ(link.FirstRecord(), 0);
    EXPECT_EQ(link.RecordCount(), 4);
    EXPECT_EQ(link.ActiveRecord(), 0);
    link.Log.clear();

    // Moving inside the window does not scroll it; moving past its end scrolls by the rows passed.
    struct Step {
        int moveBy;
        int64_t first;
        int active;
        const char* log;
    };
    const Step steps[] = {
        {2, 0, 2, "scrolled 0"}, {1, 0, 3, "scrolled 0"},   {1, 1, 3, "scrolled 1"},
        {3, 4, 3, "scrolled 3"}, {-5, 2, 0, "scrolled -2"},
    };
    for (const Step& s : steps) {
        link.Log.clear();
        q.MoveBy(s.moveBy);
        EXPECT_EQ(link.FirstRecord(), s.first) << s.moveBy;
        EXPECT_EQ(link.ActiveRecord(), s.active) << s.moveBy;
        EXPECT_EQ(link.Log, std::vector<std::string>{s.log});
    }
    q.Last();
    EXPECT_EQ(link.FirstRecord(), 6);
    EXPECT_EQ(link.ActiveRecord(), 3);

    // Instant read: each window row's fields, then back to the cursor's row; the cursor never moves.
    std::vector<std::string> seen;
    int saved = link.ActiveRecord();
    for (int i = 0; i < link.RecordCount(); ++i) {
        link.SetActiveRecord(i);
        seen.push_back(q.Fields(1)->AsString());
    }
    link.SetActiveRecord(saved);
    EXPECT_EQ(seen, (std::vector<std::string>{"7", "8", "9", "10"}));
    EXPECT_EQ(q.RecNo(), 10);
    EXPECT_EQ(q.Fields(1)->AsString(), "10");
    // The bookmark of a window row read so is that row's (a grid tests its rows for selection this way).
    link.SetActiveRecord(1);
    const TBookmarkStr eighth = q.Bookmark();
    link.SetActiveRecord(saved);
    q.SetRecNo(8);
    EXPECT_EQ(q.Bookmark(), eighth);
    q.Last();

    // An inserted row joins the window at the cursor; editing state reaches the link.
    q.SetRecNo(8);
    link.Log.clear();
    q.Insert();
    EXPECT_EQ(link.Log.front(), "editing");
    EXPECT_EQ(link.RecordCount(), 4);
    link.SetActiveRecord(link.ActiveRecord() + 1);
    EXPECT_EQ(q.Fields(1)->AsString(), "8");
    link.SetActiveRecord(link.ActiveRecord() - 1);
    q.Cancel();
    EXPECT_EQ(q.RecNo(), 8);

    // A field asking for the focus and a post reach the link.
    link.Log.clear();
    q.Fields(1)->FocusControl();
    q.Edit();
    q.Fields(1)->SetAsString("e");
    q.Post();
    EXPECT_EQ(link.Log,
              (std::vector<std::string>{"focus PK1", "editing", "record PK1", "update", "browsing", "changed"}));

    link.Log.clear();
    q.Close();
    EXPECT_EQ(link.Log, std::vector<std::string>{"inactive"});
    EXPECT_EQ(link.RecordCount(), 0);
}

TEST_F(DataSets, ObjectsMayGoInAnyOrder) {
    Fill(2);
    auto src = std::make_unique<TDataSource>();
    auto link = std::make_unique<RecordingLink>();
    auto query = std::make_unique<TQuery>();
    query->DatabaseName = "ldData";
    query->SQL().Add("select * from Draws");
    query->Open();
    src->SetDataSet(query.get());
    link->SetDataSource(src.get());
    query.reset();
    EXPECT_FALSE(link->Active());
    EXPECT_EQ(src->DataSet(), nullptr);
    src.reset();
    EXPECT_EQ(link->DataSource(), nullptr);
    link.reset();
    ld.reset(); // a database that goes closes its datasets
    EXPECT_FALSE(q.Active());
}

TEST_F(DataSets, AnOwnerFreesItsDatabaseObjectsAndLinksLetGo) {
    Fill(2);
    auto* module = new vcl::TComponent(nullptr);
    auto* database = new TDatabase(module);
    database->DatabaseName = "ownData";
    database->AliasName = "a_ldData";
    auto* query = new TQuery(module);
    query->SetName("priQuery");
    query->DatabaseName = "ownData";
    query->SQL().Add("select * from Draws");
    auto* source = new TDataSource(module);
    source->SetDataSet(query);
    query->Open();
    EXPECT_EQ(query->Fields(0)->Owner(), query); // default fields belong to their dataset
    EXPECT_EQ(query->ComponentCount(), 2);
    EXPECT_EQ(module->FindComponent("PRIQUERY"), query);
    query->Close();
    EXPECT_EQ(query->ComponentCount(), 0);
    query->Open();

    // Freeing the dataset alone clears the data source's link.
    TDataSource outside;
    outside.SetDataSet(query);
    vcl::Free(query);
    EXPECT_EQ(source->DataSet(), nullptr);
    EXPECT_EQ(outside.DataSet(), nullptr);
    EXPECT_EQ(database->DataSetCount(), 0);
    vcl::Free(module); // frees the database and the data source
}

TEST_F(DataSets, TypedTextGoesThroughTheFieldsSetTextHandler) {
    q.Append();
    TField* pk = q.Fields(1);
    std::vector<std::string> typed;
    pk->OnSetText = [&](TField* field, const std::string& text) {
        typed.push_back(text);
        if (text.size() > 2) throw rtl::EConvertError("too long");
        field->SetAsString(text.size() == 1 ? "0" + text : text);
    };
    pk->SetText("7");
    EXPECT_EQ(pk->AsString(), "07");
    EXPECT_THROW(pk->SetText("123"), rtl::EConvertError); // seen whole, before a char(2) would cut it
    EXPECT_EQ(pk->AsString(), "07");
    pk->SetAsString("123"); // code that stores directly is not an editor
    EXPECT_EQ(pk->AsString(), "12");
    EXPECT_EQ(typed, (std::vector<std::string>{"7", "123"}));
    q.Fields(0)->SetText("1/5/2004"); // without a handler SetText stores as SetAsString does
    EXPECT_EQ(q.Fields(0)->AsString(), "1/5/2004");
}

TEST_F(DataSets, PublishedPropertiesReachTheDataSetsAndSources) {
    Fill(1);
    vcl::TComponent module(nullptr);
    auto* query = new TQuery(&module);
    auto* source = new TDataSource(&module);
    vcl::SetStrProp(*query, vcl::PropInfoOf(*query, "DatabaseName"), "ldData");
    rtl::TStringList sql{"select * from Draws"};
    vcl::PropInfoOf(*query, "SQL").Set(*query, static_cast<rtl::TStrings*>(&sql));
    vcl::SetOrdProp(*query, vcl::PropInfoOf(*query, "RequestLive"), 1);
    vcl::SetObjectProp(*source, vcl::PropInfoOf(*source, "DataSet"), query);
    vcl::SetOrdProp(*query, vcl::PropInfoOf(*query, "Active"), 1);
    EXPECT_TRUE(query->Active());
    EXPECT_TRUE(query->CanModify());
    EXPECT_EQ(source->DataSet(), query);
    EXPECT_EQ(vcl::GetStringsProp(*query, vcl::PropInfoOf(*query, "SQL"))->Text(), "select * from Draws\r\n");
    EXPECT_TRUE(query->ClassNameIs("TQuery"));
    EXPECT_TRUE(query->InheritsFrom(vcl::ClassOf<TDataSet>()));
}
