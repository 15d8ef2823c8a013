// Tests of the tables over SQLite (DBTables.h): aliases, creating and dropping, names, date ranges.
#include "DbTestSupport.h"

#include <filesystem>

using namespace db;
using dbtest::DbTest;
using dbtest::Rows;
using testing_support::ReadFile;
using testing_support::WriteFile;

namespace {

// Drives sessions, databases, queries and tables over real files in the test's folder, mostly
// SQLite ones. MakeDraws writes these six rows through a live query and Select reads them back
// through a fresh one, so a comparison covers the way into the file and out again. Tests that
// alter a file's bytes close the database first. Some switch the application folder, which also
// decides the aliases Session() knows, and switch it back before they end. The dates run in order
// over a year's end, and their text sorts differently: "10/9/2004" comes before "12/27/2003".
const Rows kDraws = {
    {"12/27/2003", "03", "12"}, {"12/31/2003", "05", "17"}, {"1/3/2004", "07", "21"},
    {"1/7/2004", "09", "33"},   {"2/1/2004", "11", "41"},   {"10/9/2004", "13", "45"},
};

} // namespace

// Adds a standard draw table and a one-line select to the shared fixture, both working on the
// database ldData.
class Tables : public DbTest {
protected:
    // Creates the table by a statement and then fills it through a query. RequestLive has to be
    // set before Open, because a query opened without it refuses to append. The table must not
    // exist yet, since creating it twice raises an error.
    void MakeDraws(const std::string& name = "Lotto") {
        Exec("ldData", {"create table " + name + " (Dates date,PK1 char(2),PK2 char(2))"});
        TQuery q;
        q.DatabaseName = "ldData";
        q.RequestLive = true;
        q.SQL().Add("select * from " + name);
        q.Open();
        AppendRows(q, kDraws);
    }
    // Uses a new query for each call, so the rows do not depend on the position or the edits of a
    // query the test holds open. The values come back as display text, dates as month/day/year.
    Rows Select(const std::string& sql) {
        TQuery q;
        q.DatabaseName = "ldData";
        q.SQL().Add(sql);
        q.Open();
        return ReadAll(q);
    }
};

// Follows aliases through adding, deleting, saving and loading again. Names are compared without
// regard to case, so A_LDDATA finds a_ldData and a_whdata counts as a duplicate of a_whData.
TEST_F(Tables, AliasesOutliveTheRunThroughTheConfigFile) {
    TSession s1;
    EXPECT_TRUE(s1.IsAlias("A_LDDATA"));
    EXPECT_FALSE(s1.IsAlias("a_whData"));
    s1.AddStandardAlias("a_whData", dir / "wheels", "PARADOX");
    EXPECT_THROW(s1.AddStandardAlias("a_whdata", dir / "x", "PARADOX"), EDBEngineError);
    s1.DeleteAlias("a_txtData");
    // Deleting an alias that is no longer there is an error, not a silent success.
    EXPECT_THROW(s1.DeleteAlias("a_txtData"), EDBEngineError);
    // The changes were made in the local s1, while the checks further down ask Session(). The file
    // written here is what carries them from one to the other.
    s1.SaveConfigFile();
    EXPECT_TRUE(rtl::FileExists(dir / "aliases.ini"));

    // Another application folder has its own configuration; coming back reads the saved one.
    testing_support::TempDir other;
    // Session() must follow the new folder, where nothing was saved, and so not know a_ldData any
    // more.
    rtl::SetApplicationDir(other.Path());
    EXPECT_FALSE(Session().IsAlias("a_ldData"));
    rtl::SetApplicationDir(dir.Path());
    EXPECT_TRUE(Session().IsAlias("a_whData"));
    EXPECT_FALSE(Session().IsAlias("a_txtData"));
    rtl::TStringList params;
    Session().GetAliasParams("a_whdata", params);
    EXPECT_EQ(params.Get(0), "PATH=" + (dir / "wheels"));
}

// A configuration with the same alias twice, sections without a folder and a blank section name: the first section
// of a name is the alias, and a save keeps one copy of each alias and none of the junk.
TEST_F(Tables, AliasesGivenTwiceOrWithoutAFolderAreNotCarriedOnBySaving) {
    testing_support::TempDir other;
    // Three sections spell the same name as a_One, A_ONE and a_one; junk has no PATH, and one
    // section has a blank name. Only a_One with /first and a_Two may survive.
    WriteFile(other / "aliases.ini",
              "[a_One]\r\nTYPE=PARADOX\r\nPATH=/first\r\n\r\n[junk]\r\nX=1\r\n[A_ONE]\r\n"
              "PATH=/second\r\n[]\r\nPATH=/none\r\n[a_Two]\r\nPATH=/two\r\n[a_one]\r\nPATH=/third\r\n");
    rtl::SetApplicationDir(other.Path());
    rtl::TStringList names;
    Session().GetAliasNames(names);
    EXPECT_EQ(names.CommaText(), "a_One,a_Two");
    // Saving twice shows that a save replaces the file's content and does not add to it.
    Session().SaveConfigFile();
    Session().SaveConfigFile();
    // a_Two had no TYPE line, and the save writes PARADOX for it.
    EXPECT_EQ(ReadFile(other / "aliases.ini"),
              "[a_One]\r\nTYPE=PARADOX\r\nPATH=/first\r\n\r\n[a_Two]\r\nTYPE=PARADOX\r\nPATH=/two\r\n\r\n");
    // Switched back while the other folder still exists, so that the application folder does not
    // point at a removed one.
    rtl::SetApplicationDir(dir.Path());
}

// A draw table written by another program can hold a date that does not exist (February 30th). It reads as an empty
// date, and a date range does not count it, though its text lies between the range's ends.
TEST_F(Tables, AStoredDateThatIsNoRealDateLiesInNoRange) {
    MakeDraws();
    // The file is read and rewritten behind the database's back, so the connection has to let go
    // of it first.
    ld->Close();
    std::string bytes = ReadFile(dir / "lottery data/Lotto.db");
    // Both texts are ten characters long, so the replacement moves no other byte of the SQLite
    // file and its structure stays valid.
    const std::string real = "2004-02-01", unreal = "2004-02-30";
    ASSERT_NE(bytes.find(real), std::string::npos);
    // The search goes on from the same position; this ends because the new text no longer matches
    // the old one.
    for (size_t at = bytes.find(real); at != std::string::npos; at = bytes.find(real, at))
        bytes.replace(at, 10, unreal);
    WriteFile(dir / "lottery data/Lotto.db", bytes);
    const Rows all = Select("select * from Lotto");
    ASSERT_EQ(all.size(), kDraws.size());
    // Row 4 is the draw of 2/1/2004. Its other columns are still read, so one bad date does not
    // cost the row.
    EXPECT_EQ(all[4], (std::vector<std::string>{"", "11", "41"}));
    EXPECT_EQ(Select("select * from Lotto where Dates >= '1/3/2004' and Dates <= '10/9/2004'"),
              (Rows{{"1/3/2004", "07", "21"}, {"1/7/2004", "09", "33"}, {"10/9/2004", "13", "45"}}));
    // 2004 is a leap year, so 2/29 is a proper limit. As text, 2004-02-30 would come after it, yet
    // only the October draw may be returned.
    EXPECT_EQ(Select("select * from Lotto where Dates >= '2/29/2004'"), (Rows{{"10/9/2004", "13", "45"}}));
}

// Goes through the conditions for a connection in turn: first no alias, then an alias whose folder
// is missing, then a folder that differs from the alias in case.
TEST_F(Tables, ConnectingNeedsAKnownAliasAndAnExistingFolder) {
    TDatabase wh;
    wh.DatabaseName = "whData";
    wh.AliasName = "a_whData";
    EXPECT_THROW(wh.Open(), EDBEngineError);
    Session().AddStandardAlias("a_whData", dir / "wheels", "PARADOX");
    // The alias is known now, so this failure has another cause, and the message must name the
    // folder to tell the two apart.
    try {
        wh.Open();
        FAIL();
    } catch (const EDBEngineError& e) {
        EXPECT_NE(std::string(e.what()).find("wheels"), std::string::npos) << e.what();
    }
    rtl::CreateDir(dir / "Wheels");
    wh.Open(); // found without regard to case
    EXPECT_TRUE(wh.Connected());
    // The directory is given with the spelling on the disk, Wheels and not the alias's wheels, and
    // ends in a slash.
    EXPECT_EQ(wh.Directory(), dir / "Wheels/");
    EXPECT_EQ(ld->Storage(), tsSQLite);
    EXPECT_EQ(txt->Storage(), tsFixedRecord);
}

// Errors that name a database's folder or a table's file (the installation's folder is part of both) quote them as
// messages show names: a folder's name cannot turn the rest of the message around or hide a part of itself.
TEST_F(Tables, ErrorsQuoteTheFolderAndTheFileAsMessagesShowNames) {
    // One way to make an open fail: make prepares the folder, or leaves it missing, and sql is the
    // statement that then has to raise the error.
    struct Case {
        const char* what;
        TTableStorage storage;
        std::function<void(const std::string& folder)> make; // what stands in the database's folder
        const char* sql;
    };
    const Case cases[] = {
        {"a missing folder", tsSQLite, [](const std::string&) {}, "select * from Draws"},
        {"a missing table", tsSQLite, [](const std::string& folder) { rtl::ForceDirectories(folder); },
         "select * from Draws"},
        {"a file that is no table", tsSQLite,
         [](const std::string& folder) {
             rtl::ForceDirectories(folder);
             WriteFile(folder + "/Draws.db", "this is not a database, only text");
         },
         "select * from Draws"},
        {"a ticket table that is no table", tsFixedRecord,
         [](const std::string& folder) {
             rtl::ForceDirectories(folder);
             WriteFile(folder + "/CustomTickets.db", "this is not a table, only text");
         },
         "select * from CustomTickets"},
    };
    for (const testing_support::QuotedName& name : testing_support::QuotedNames()) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            // The odd name is a parent of the database's folder, so it appears in the middle of
            // the quoted path.
            const std::string folder = dir / (name.Name + "/Game");
            c.make(folder);
            Session().AddStandardAlias("a_quoted", folder, "PARADOX");
            {
                // The database and the query live in a block of their own, so both are gone before
                // the alias is deleted and the folder removed. The query is declared last and
                // therefore destroyed first.
                TDatabase quoted;
                quoted.DatabaseName = "quotedData";
                quoted.AliasName = "a_quoted";
                quoted.TableStorage = c.storage;
                TQuery q;
                q.DatabaseName = "quotedData";
                q.SQL().Add(c.sql);
                try {
                    q.Open();
                    // Records the failure without leaving the test, so the cleanup below still
                    // runs for the next case.
                    ADD_FAILURE() << "opened";
                } catch (const EDatabaseError& e) {
                    testing_support::ExpectQuotes(e.Message, name);
                }
            }
            // The next round adds the same alias with another folder, which would be refused as a
            // duplicate if this one stayed.
            Session().DeleteAlias("a_quoted");
            std::filesystem::remove_all(dir / name.Name);
        }
        // The installation's folder in a save of the aliases that fails (a folder stands under the file's name).
        SCOPED_TRACE("a save of the aliases");
        // With a folder standing where aliases.ini belongs, the save cannot write its file,
        // whatever rights the test runs with.
        ASSERT_TRUE(rtl::ForceDirectories(dir / (name.Name + "/aliases.ini")));
        rtl::SetApplicationDir(dir / name.Name);
        try {
            Session().SaveConfigFile();
            ADD_FAILURE() << "saved";
        } catch (const EDBEngineError& e) {
            testing_support::ExpectQuotes(e.Message, name);
        }
        // The application folder must point back at the test's own directory before the folder
        // with the odd name is removed.
        rtl::SetApplicationDir(dir.Path());
        std::filesystem::remove_all(dir / name.Name);
    }
}

// One table is one file, named after the table. The later statements spell the name in other cases
// and must still find that same file, so BASEANALYZE is refused as existing and baseanalyze is
// dropped.
TEST_F(Tables, CreateMakesTheFileAndDropRemovesIt) {
    Exec("ldData", {"create table Baseanalyze (Dates date, Draws char(23), Odd char(4))"});
    EXPECT_TRUE(rtl::FileExists(dir / "lottery data/Baseanalyze.db"));
    EXPECT_THROW(Exec("ldData", {"create table BASEANALYZE (Dates date)"}), EDBEngineError);
    Exec("ldData", {"drop table baseanalyze"});
    EXPECT_FALSE(rtl::FileExists(dir / "lottery data/Baseanalyze.db"));
    EXPECT_THROW(Exec("ldData", {"drop table Baseanalyze"}), EDBEngineError);
}

// Checks names both in SQL and in a TTable, whose TableName may also carry the .DB ending.
TEST_F(Tables, TableNamesMatchWithoutRegardToCase) {
    MakeDraws("divisor");
    EXPECT_EQ(Select("select * from Divisor").size(), kDraws.size());
    TTable t;
    t.DatabaseName = "ldData";
    t.TableName = "DIVISOR.DB";
    EXPECT_TRUE(t.Exists());
    t.Open();
    EXPECT_EQ(t.RecordCount(), 6);
    EXPECT_EQ(t.Fields(1)->FieldName(), "PK1");
    t.TableName = "missing";
    // Closed before the checks, so that the Open below has to look for the new name instead of
    // finding the table already open.
    t.Close();
    EXPECT_FALSE(t.Exists());
    EXPECT_THROW(t.Open(), EDBEngineError);
}

// The limits are chosen so that a comparison of texts would give other rows than one of dates.
TEST_F(Tables, RangeQueriesCompareDatesAsDates) {
    MakeDraws();
    struct Case {
        const char* where;
        std::vector<std::string> dates;
    };
    // In the first case the range crosses the new year: as text "1/7/2004" lies before
    // "12/31/2003", and nothing would be found. Ends in the wrong order give no rows and no error.
    // Leading zeros and the form 2004-01-07 are read as the same dates.
    const Case cases[] = {
        {" where Dates >= '12/31/2003' and Dates <= '1/7/2004'", {"12/31/2003", "1/3/2004", "1/7/2004"}},
        {" where Dates >= '1/1/2004' and Dates <= '12/31/2004'", {"1/3/2004", "1/7/2004", "2/1/2004", "10/9/2004"}},
        {" where Dates >= '2/1/2004' and Dates <= '1/3/2004'", {}},
        {" where Dates  <= '01/03/2004'", {"12/27/2003", "12/31/2003", "1/3/2004"}},
        {" where Dates = '2/1/2004'", {"2/1/2004"}},
        {" WHERE dates>='10/9/2004'", {"10/9/2004"}},
        {" where Dates > '1/3/2004' and Dates < '10/9/2004'", {"1/7/2004", "2/1/2004"}},
        {" where Dates <> '12/27/2003' and Dates <= '12/31/2003'", {"12/31/2003"}},
        {" where Dates = '2004-01-07'", {"1/7/2004"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.where);
        std::vector<std::string> dates;
        for (const auto& row : Select(std::string("select * from Lotto") + c.where)) dates.push_back(row[0]);
        EXPECT_EQ(dates, c.dates);
    }
}

// RequestLive is a request and no promise: a select with a condition stays read-only although it
// asks to be live, and Append and Edit then raise errors.
TEST_F(Tables, RangeQueriesAreReadOnlyAndWholeSelectsLive) {
    MakeDraws();
    TQuery q;
    q.DatabaseName = "ldData";
    q.RequestLive = true;
    q.SQL().Add("select * from Lotto where Dates >= '1/1/2004'");
    q.Open();
    EXPECT_FALSE(q.CanModify());
    EXPECT_THROW(q.Append(), EDatabaseError);
    EXPECT_THROW(q.Edit(), EDatabaseError);
    q.SQL().Text();
    q.SQL().SetText("select * from Lotto");
    EXPECT_FALSE(q.Active()); // changing the statement closes the query
    q.Open();
    EXPECT_TRUE(q.CanModify());
    // The query is closed and opened again, so that it is opened under the new setting.
    q.RequestLive = false;
    q.Close();
    q.Open();
    EXPECT_FALSE(q.CanModify());
}

// A refused statement must say what is wrong in words a user can act on, and must leave both the
// query and the table as they were.
TEST_F(Tables, BadStatementsAndLiteralsRaiseClearErrors) {
    MakeDraws();
    struct Case {
        const char* sql;
        const char* inMessage;
    };
    const Case cases[] = {
        {"select * from Lotto where Dates >= 'yesterday'", "'yesterday' is not a valid date"},
        {"select * from Lotto where Dates >= '2/30/2004'", "'2/30/2004' is not a valid date"},
        {"select * from Lotto where Drawn = '1/1/2004'", "Field 'Drawn' not found"},
        {"select * from Nothing", "Table 'Nothing' does not exist"},
        {"select Dates from Lotto", "Unsupported SQL"},
        {"delete from Lotto", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sql);
        TQuery q;
        q.DatabaseName = "ldData";
        q.SQL().Add(c.sql);
        // A null message marks the statement that is valid SQL but gives no rows; only the type of
        // its error is checked.
        if (!c.inMessage) {
            EXPECT_THROW(q.Open(), EDBEngineError); // a statement without rows cannot be opened
            continue;
        }
        try {
            q.Open();
            FAIL();
        } catch (const EDBEngineError& e) {
            EXPECT_NE(std::string(e.what()).find(c.inMessage), std::string::npos) << e.what();
        }
        // A failed Open may not leave the query half open, as later calls would then work on a
        // table that was not loaded.
        EXPECT_FALSE(q.Active());
    }
    // The delete among the cases was refused before it ran, so all six draws must still be there.
    EXPECT_EQ(Select("select * from Lotto").size(), kDraws.size());
}

// Removes the rows but keeps the table and its columns, so a new row can be appended at once
// without creating it again.
TEST_F(Tables, DeleteFromEmptiesTheTable) {
    MakeDraws();
    Exec("ldData", {"delete from LOTTO"});
    EXPECT_TRUE(Select("select * from Lotto").empty());
    TQuery q;
    q.DatabaseName = "ldData";
    q.RequestLive = true;
    q.SQL().Add("select * from Lotto");
    q.Open();
    AppendRows(q, {{"3/1/2005", "01", "02"}});
    EXPECT_EQ(Select("select * from Lotto"), (Rows{{"3/1/2005", "01", "02"}}));
}

// Follows values of three column types through setting, cutting, emptying, posting and reading
// back after a reopen.
TEST_F(Tables, FieldValuesFollowTheirType) {
    Exec("ldData", {"create table Stats (Dates date, Prime char(5), n integer)"});
    TQuery q;
    q.DatabaseName = "ldData";
    q.RequestLive = true;
    q.SQL().Add("select * from Stats");
    q.Open();
    EXPECT_EQ(q.FieldByName("prime")->Size(), 5);
    EXPECT_EQ(q.Fields(0)->DataType(), ftDate);
    EXPECT_EQ(q.Fields(2)->DataType(), ftInteger);
    struct Look {
        int width;
        TAlignment alignment;
    } looks[] = {{10, taLeftJustify}, {5, taLeftJustify}, {11, taRightJustify}}; // date, char(5), integer
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(q.Fields(i)->DisplayWidth(), looks[i].width) << i;
        EXPECT_EQ(q.Fields(i)->Alignment(), looks[i].alignment) << i;
    }
    EXPECT_THROW(q.FieldByName("Nope"), EDatabaseError);
    // An index past the last column raises a list error, unlike the unknown name above, which is a
    // database error.
    EXPECT_THROW(q.Fields(3), rtl::EListError);
    EXPECT_THROW(q.Fields(0)->SetAsString("1/1/2004"), EDatabaseError); // not editing

    q.Append();
    q.Fields(0)->SetAsString("3/7/2024");
    // The first five bytes, "02 03", are what remains.
    q.Fields(1)->SetAsString("02 03 05 07 11 13"); // longer than char(5): cut silently
    q.Fields(2)->SetAsInteger(42);
    q.Post();
    q.Append();
    // The three characters take six bytes and the column holds five. A cut at byte five would
    // leave half a character, so two characters, four bytes, are kept.
    q.Fields(1)->SetAsString("\xC3\x84\xC3\x84\xC3\x84"); // three two-byte characters: a cut never splits one
    q.Post();
    EXPECT_EQ(q.Fields(1)->AsString(), "\xC3\x84\xC3\x84");
    // Takes the second row away again, so that the file ends up with the dated row and the empty
    // one appended next.
    q.Delete();
    q.Append();
    q.Fields(0)->SetAsString(""); // the empty text is null
    try {
        // The failed assignment must leave the record in editing with the date still null, since
        // the Post below stores it that way.
        q.Fields(0)->SetAsString("07");
        FAIL();
    } catch (const rtl::EConvertError& e) {
        EXPECT_STREQ(e.what(), "'07' is not a valid date");
    }
    q.Post();
    q.Close();

    // Opened again, so that the values come from the stored table and not from the record that was
    // edited.
    q.Open();
    q.First();
    EXPECT_EQ(q.Fields(0)->AsString(), "3/7/2024");
    EXPECT_EQ(q.Fields(0)->AsDateTime(), rtl::EncodeDate(2024, 3, 7));
    EXPECT_EQ(q.Fields(1)->AsString(), "02 03");
    EXPECT_EQ(q.Fields(2)->AsInteger(), 42);
    EXPECT_EQ(q.Fields(2)->AsString(), "42");
    q.Next();
    EXPECT_TRUE(q.Fields(0)->IsNull());
    EXPECT_EQ(q.Fields(0)->AsString(), "");
    // This column was not set before the Post; an untouched field is stored as null and not as a
    // text of blanks.
    EXPECT_TRUE(q.Fields(1)->IsNull());
    EXPECT_EQ(q.Fields(2)->AsString(), "");
}

// Opening a file that cannot be read as a table must neither repair it nor turn it into one.
TEST_F(Tables, FilesThatAreNoTablesGiveAClearErrorAndStayUntouched) {
    MakeDraws("Good");
    std::string good = ReadFile(dir / "lottery data/Good.db");
    struct Case {
        const char* name;
        std::string bytes;
    };
    // The empty file matters because SQLite itself takes a file of no bytes for a new, empty
    // database and would raise no error. The cut one begins with a proper header and ends halfway.
    const Case cases[] = {
        {"Text", "this is not a database, only some text that happens to end in .db\r\n"},
        {"Cut", good.substr(0, good.size() / 2)},
        {"Empty", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string path = dir / (std::string("lottery data/") + c.name + ".db");
        WriteFile(path, c.bytes);
        TQuery q;
        q.DatabaseName = "ldData";
        q.SQL().Add(std::string("select * from ") + c.name);
        EXPECT_THROW(q.Open(), EDBEngineError);
        EXPECT_EQ(ReadFile(path), c.bytes);
    }
}

TEST_F(Tables, ADamagedTableIsRefusedWhenOpenedWithAMessageNamingIt) {
    // Enough draws for several pages, so that a page in the middle can be spoilt.
    Exec("ldData", {"create table Jackpot649 (Dates date,PK1 char(2),PK2 char(2),PK3 char(2),PK4 char(2),PK5 char(2),"
                    "PK6 char(2),PK7 char(2))"});
    {
        // The block ends the query before the database is closed and its file is read.
        TQuery q;
        q.DatabaseName = "ldData";
        q.RequestLive = true;
        q.SQL().Add("select * from Jackpot649");
        q.Open();
        ld->StartTransaction();
        // The rows are 3000 copies of one draw; their number matters here, not their content.
        AppendRows(q, Rows(3000, {"1/3/2004", "01", "02", "03", "04", "05", "06", "07"}));
        ld->Commit();
    }
    ld->Close();
    const std::string path = dir / "lottery data/Jackpot649.db";
    const std::string good = ReadFile(path);
    // The edits below reach up to byte 24096, so a smaller file would put them past the end of the
    // string.
    ASSERT_GT(good.size(), 40000u);
    struct Case {
        const char* name;
        std::string bytes;
    };
    std::string spoilt = good;
    std::fill(spoilt.begin() + 20000, spoilt.begin() + 24096, '\0'); // a page overwritten in place
    std::string garbled = good;
    // 16384 is four times 4096, so this spoils bytes 100 to 399 of one 4096-byte block and leaves
    // its first 100 bytes as they were.
    std::fill(garbled.begin() + 16384 + 100, garbled.begin() + 16384 + 400, '\x7f');
    // The last case starts with the words of SQLite's file header but goes on as text, so looking
    // at the first few letters is not enough to accept it.
    const Case cases[] = {
        {"cut short", good.substr(0, good.size() - 4096)},
        {"overwritten", spoilt},
        {"garbled", garbled},
        {"no database", "SQLite format 3 or so it says, but it is only text" + std::string(600, '.')}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFile(path, c.bytes);
        TQuery q;
        q.DatabaseName = "ldData";
        q.SQL().Add("select * from JACKPOT649");
        try {
            q.Open();
            ADD_FAILURE() << "opened with " << q.RecordCount() << " rows";
        } catch (const EDBTableDamaged& e) {
            // The query asks for JACKPOT649, while the message has to show the name as the file
            // spells it, together with the full path.
            EXPECT_NE(e.Message.find("'Jackpot649'"), std::string::npos) << e.Message;
            EXPECT_NE(e.Message.find(path), std::string::npos) << e.Message;
        }
        EXPECT_EQ(ReadFile(path), c.bytes);
    }
    // With the good bytes back the table must open again, so the refusals before it may not leave
    // a lasting mark on the database.
    WriteFile(path, good);
    EXPECT_EQ(Select("select * from Jackpot649").size(), 3000u);
}

// DatabaseName can hold an alias with no TDatabase set up for it. After the alias points elsewhere
// the same query must look in the new folder, so the old one may not be remembered.
TEST_F(Tables, ADataSetMayNameAnAliasAndFollowsItWhenItMoves) {
    MakeDraws();
    TQuery q;
    q.DatabaseName = "a_ldData";
    q.SQL().Add("select * from Lotto");
    q.Open();
    EXPECT_EQ(q.RecordCount(), 6);
    q.Close();
    rtl::CreateDir(dir / "moved");
    Session().DeleteAlias("a_ldData");
    Session().AddStandardAlias("a_ldData", dir / "moved", "PARADOX");
    EXPECT_THROW(q.Open(), EDBEngineError); // the moved folder holds no such table
    q.DatabaseName = "noSuchData";
    try {
        q.Open();
        FAIL();
    } catch (const EDBEngineError& e) {
        EXPECT_STREQ(e.what(), "Unknown database 'noSuchData'");
    }
}

// Rows whose fields are empty and filled in turn, appended, inserted, edited and deleted, many enough to fill several
// blocks of records: the open table and a table read afresh from the file show exactly what was written, and so does
// a second table read after the first was closed (its blocks handed on).
TEST_F(Tables, RowsOfEmptyAndFilledFieldsInTurnAreStoredAsWritten) {
    Exec("ldData", {"create table Mixed (Dates date, Count integer, Code char(2), Run char(3), Since date, "
                    "Lot integer, Note char(200), Pair char(2))"});
    // The row is a pure function of i, so any of them can be made again for comparison. Row 1, for
    // example, is empty, "1", empty, "0", "2/1/2005", "0", "note 1", "10". A zero is a filled
    // field here and has to stay distinct from an empty one.
    const auto rowOf = [](int i) -> std::vector<std::string> {
        // Each field empty on its own rhythm, so that every change from empty to filled and back occurs. Run,
        // Since, Lot and Pair keep one value over runs of rows, so that a row also repeats the value of the row
        // before; Lot and Pair change in their last byte only (16777216 to 33554432, "10" to "11").
        return {i % 2 ? "" : "1/" + std::to_string(1 + i % 28) + "/2004",
                i % 5 ? std::to_string(i) : "",
                i % 7 ? "" : std::to_string(10 + i % 90),
                i % 11 ? std::to_string(i / 4) : "",
                i % 13 ? "2/" + std::to_string(1 + i / 6 % 28) + "/2005" : "",
                i % 17 ? std::to_string(i / 5 % 3 * 16777216) : "",
                i % 3 ? "note " + std::to_string(i) : "",
                i % 19 ? std::to_string(10 + i / 3 % 10) : ""};
    };
    Rows expected;
    for (int i = 0; i < 400; ++i) expected.push_back(rowOf(i));
    {
        // The query ends with this block, so that the selects after it read the file and not the
        // open table.
        TQuery q;
        q.DatabaseName = "ldData";
        q.RequestLive = true;
        q.DerivedData = true; // written in one batch, as the statistics tables are
        q.SQL().Add("select * from Mixed");
        q.Open();
        AppendRows(q, expected);
        // Inserted before row 3, edited (filled fields emptied, empty ones filled), deleted.
        q.First();
        // From the first row, three steps lead to the row with index 3, and Insert places the new
        // one before it. The list expected is changed in the same way after every step.
        q.MoveBy(3);
        q.Insert();
        const std::vector<std::string> inserted = {"2/2/2004", "77", "55", "0", "2/1/2005", "", "", "10"};
        for (int k = 0; k < 8; ++k) q.Fields(k)->SetAsString(inserted[static_cast<size_t>(k)]);
        q.Post();
        expected.insert(expected.begin() + 3, inserted);
        // The row numbers already count the inserted row, which makes 401 rows in all, with 399
        // the last but one. Each edit sets all eight fields, so an empty text here clears what
        // stood there.
        const struct {
            int row;
            std::vector<std::string> values;
        } edits[] = {
            {0, {"", "", "", "", "", "", "", ""}},
            {1, {"3/3/2004", "5", "12", "7", "5/5/2005", "16777216", "filled", "12"}},
            {6, {"", "", "", "7", "5/5/2005", "16777216", "only the note", "12"}},
            {7, {"", "", "", "8", "5/5/2005", "", "only the note", "13"}},
            {399, {"4/4/2004", "", "99", "", "", "33554432", "", ""}},
        };
        for (const auto& e : edits) {
            q.First();
            q.MoveBy(e.row);
            q.Edit();
            for (int k = 0; k < 8; ++k) q.Fields(k)->SetAsString(e.values[static_cast<size_t>(k)]);
            q.Post();
            expected[static_cast<size_t>(e.row)] = e.values;
        }
        // Deleted from the highest index down, so that a removal does not shift the rows still to
        // be deleted.
        for (int row : {300, 10, 2}) {
            q.First();
            q.MoveBy(row);
            q.Delete();
            expected.erase(expected.begin() + row);
        }
        q.Append();
        for (int k = 0; k < 8; ++k) q.Fields(k)->SetAsString(rowOf(1)[static_cast<size_t>(k)]);
        q.Post();
        expected.push_back(rowOf(1));
        // Compared before the query is closed: this checks the records held in memory, and the
        // selects below check what was stored.
        EXPECT_EQ(ReadAll(q), expected) << "the open table";
    }
    EXPECT_EQ(Select("select * from Mixed"), expected) << "read from the file";
    EXPECT_EQ(Select("select * from Mixed"), expected) << "read again";
}
