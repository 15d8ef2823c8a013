// Tests that the data-access layer loses nothing: full disks, killed writes, damaged files.
#include "DbTestSupport.h"
#include "tests/platform/rtl/FileSizeLimit.h"

#include <csignal>

using namespace db;
using dbtest::DbTest;
using dbtest::KilledAfter;
using dbtest::Rows;
using testing_support::FileSizeLimit;

class Durability : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        // Wide rows, so that a replace of a few thousand rows spills into the table file before it commits.
        Exec("ldData",
             {"create table Draws (Dates date,PK1 char(2),N1 char(250),N2 char(250),N3 char(250),N4 char(250))"});
        TQuery q;
        q.DatabaseName = "ldData";
        q.RequestLive = true;
        q.SQL().Add("select * from Draws");
        q.Open();
        AppendRows(q, kOld);
    }
    Rows Stored() {
        TQuery q;
        q.DatabaseName = "ldData";
        q.SQL().Add("select * from Draws");
        q.Open();
        return ReadAll(q);
    }
    // Replaces every draw inside one transaction of the given database; with kill set, the process dies before
    // Commit.
    static void Replace(TDatabase& database, int rows, bool kill) {
        database.StartTransaction();
        TQuery q;
        q.DatabaseName = database.DatabaseName;
        q.RequestLive = true;
        q.SQL().Add("delete from Draws");
        q.ExecSQL();
        q.SQL().SetText("select * from Draws");
        q.Open();
        std::string note(250, 'n');
        for (int i = 0; i < rows; ++i) {
            q.Append();
            q.Fields(0)->SetAsString("1/1/2010");
            q.Fields(1)->SetAsString("07");
            for (int f = 2; f < 6; ++f) q.Fields(f)->SetAsString(note);
            q.Post();
        }
        if (kill) ::kill(::getpid(), SIGKILL);
        database.Commit();
    }
    const Rows kOld = {
        {"1/3/2004", "01", "", "", "", ""}, {"1/7/2004", "02", "", "", "", ""}, {"1/10/2004", "03", "x", "", "", "y"}};
};

TEST_F(Durability, AReplaceKilledBeforeCommitLeavesThePreviousDraws) {
    ld->Close();
    int64_t sizeBefore = rtl::FileSize(dir / "lottery data/Draws.db");
    ASSERT_TRUE(KilledAfter([] {
        TDatabase mine;
        mine.DatabaseName = "childData";
        mine.AliasName = "a_ldData";
        Replace(mine, 4000, true);
    }));
    // The child's half-done change reached the table file: it is rolled back, not just never written.
    EXPECT_GT(rtl::FileSize(dir / "lottery data/Draws.db"), sizeBefore);
    EXPECT_TRUE(rtl::FileExists(dir / "lottery data/Draws.db-journal"));
    EXPECT_EQ(Stored(), kOld);
    EXPECT_FALSE(rtl::FileExists(dir / "lottery data/Draws.db-journal"));
}

TEST_F(Durability, EveryPostOfADrawTableOutlivesAKilledProcess) {
    ld->Close();
    ASSERT_TRUE(KilledAfter([] { // no Close, no commit of anything still pending
        TDatabase mine;
        mine.DatabaseName = "childData";
        mine.AliasName = "a_ldData";
        TQuery q;
        q.DatabaseName = "childData";
        q.RequestLive = true;
        q.SQL().Add("select * from Draws");
        q.Open();
        AppendRows(q, {{"1/14/2004", "04", "", "", "", ""}});
        q.First();
        q.Edit();
        q.Fields(1)->SetAsString("11");
        q.Post();
        q.Last();
        q.Prior();
        q.Delete();
    }));
    Rows expected = {kOld[0], kOld[1], {"1/14/2004", "04", "", "", "", ""}};
    expected[0][1] = "11";
    EXPECT_EQ(Stored(), expected);
}

TEST_F(Durability, CommitKeepsAndRollbackUndoesTheWholeChange) {
    Replace(*ld, 5, false);
    EXPECT_EQ(Stored().size(), 5u);

    TQuery q;
    q.DatabaseName = "ldData";
    q.RequestLive = true;
    q.SQL().Add("select * from Draws");
    q.Open();
    ld->StartTransaction();
    EXPECT_THROW(ld->StartTransaction(), EDBEngineError);
    EXPECT_THROW(Exec("ldData", {"drop table Draws"}), EDBEngineError);
    q.First();
    q.Delete();
    q.Append();
    q.Fields(1)->SetAsString("99");
    q.Post();
    EXPECT_EQ(q.RecordCount(), 5);
    ld->Rollback();
    EXPECT_TRUE(q.Active());
    EXPECT_EQ(ReadAll(q).size(), 5u);
    EXPECT_FALSE(q.Locate("PK1", {"99"}, 0));
    EXPECT_THROW(ld->Commit(), EDBEngineError);
    q.Close();
    EXPECT_EQ(Stored().size(), 5u);
}

TEST_F(Durability, DerivedWritesAreBatchedUntilCloseOrTheNextStatement) {
    Exec("ldData", {"create table Baseanalyze (Dates date, Odd char(4))"});
    TQuery stats;
    stats.DatabaseName = "ldData";
    stats.RequestLive = true;
    stats.DerivedData = true;
    stats.SQL().Add("select * from Baseanalyze");
    stats.Open();
    AppendRows(stats, {{"1/3/2004", "3"}, {"1/7/2004", "4"}});
    // The batch is an open transaction: a reader through its own connection sees nothing yet.
    TDatabase other;
    other.DatabaseName = "otherData";
    other.AliasName = "a_ldData";
    TQuery reader;
    reader.DatabaseName = "otherData";
    reader.SQL().Add("select * from Baseanalyze");
    reader.Open();
    EXPECT_EQ(reader.RecordCount(), 0);
    reader.Close();
    stats.Close();
    reader.Open();
    EXPECT_EQ(reader.RecordCount(), 2);
    reader.Close();

    stats.Open();
    AppendRows(stats, {{"1/10/2004", "5"}});
    Exec("ldData", {"create table Other (Dates date)"}); // the next statement ends the batch
    reader.Open();
    EXPECT_EQ(reader.RecordCount(), 3);
}

TEST_F(Durability, AFailedCommitStaysOpenForTheRollbackThatUndoesIt) {
    TQuery q;
    q.DatabaseName = "ldData";
    q.RequestLive = true;
    q.SQL().Add("select * from Draws");
    q.Open();
    int64_t size = rtl::FileSize(dir / "lottery data/Draws.db");
    // The usual shape of a multi-step change: start, change, commit; on any error roll back and report it.
    std::string error;
    try {
        ld->StartTransaction();
        q.First();
        while (!q.IsEmpty()) q.Delete();
        AppendRows(q, Rows(300, {"2/2/2020", "09", std::string(250, 'w'), "", "", ""}));
        FileSizeLimit limit(size + 64 * 1024); // the new rows need more than that
        ld->Commit();
    } catch (const EDBEngineError& e) {
        error = e.Message;
        EXPECT_TRUE(ld->InTransaction());
        EXPECT_THROW(ld->Commit(), EDBEngineError); // what failed cannot be committed after all
        ld->Rollback();
    }
    EXPECT_NE(error.find("cannot commit"), std::string::npos) << error;
    EXPECT_FALSE(ld->InTransaction());
    EXPECT_EQ(ReadAll(q), kOld); // the open dataset shows what is stored again
    EXPECT_EQ(Stored(), kOld);
    // The table takes changes again, each durable by itself.
    AppendRows(q, {{"1/14/2004", "04", "", "", "", ""}});
    EXPECT_EQ(Stored().size(), 4u);
}
