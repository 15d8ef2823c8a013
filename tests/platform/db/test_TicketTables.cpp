// Tests of the fixed-record ticket tables read from and written to text files.
#include "DbTestSupport.h"

#include "platform/rtl/Classes.h"
#include "platform/rtl/Files.h"

#include <algorithm>
#include <csignal>
#include <fstream>
#include <unistd.h>

using namespace db;
using dbtest::DbTest;
using dbtest::Rows;
using testing_support::ReadFile;
using testing_support::WriteFile;

namespace {

// Bytes this process has read through read() and pread() so far.
int64_t BytesRead() {
    // Linux lists the counters of the process here as lines of a name and a number. Reading stops
    // at white space, so the colon stays part of the name.
    std::ifstream io("/proc/self/io");
    std::string key;
    int64_t value = 0;
    while (io >> key >> value)
        if (key == "rchar:") return value;
    // Reached when the file cannot be opened or has no such counter.
    return -1;
}

} // namespace

// Fixture for the ticket tables, which live in the folder Game as files of fixed-length records
// and not as SQLite databases. The member q is a live query on txtData that Import leaves open, so
// a test closes it before touching the file or reading the rows afresh.
class TicketTables : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        q.DatabaseName = "txtData";
        q.RequestLive = true;
    }
    // The steps of a ticket import: drop (a missing table is fine), create, select, append.
    void Import(const std::string& table, int fields, const Rows& rows) {
        // The table may still be open in q from an earlier import, and a table that is open cannot
        // be dropped.
        q.Close();
        q.SQL().Clear();
        q.SQL().Add("drop table " + table);
        // On the first import there is nothing to drop, and that error is ignored. Should the drop
        // fail for another reason, the create below fails in turn because the table exists.
        try {
            q.ExecSQL();
        } catch (const EDatabaseError&) {
        }
        // Builds the column list; two fields give "PK1 char(4),PK2 char(4)". The comma goes before
        // every column but the first.
        std::string list;
        for (int i = 1; i <= fields; ++i)
            list += (i > 1 ? "," : "") + std::string("PK") + std::to_string(i) + " char(4)";
        q.SQL().Clear();
        q.SQL().Add("Create table " + table + " (" + list + ")");
        q.ExecSQL();
        q.SQL().Clear();
        q.SQL().Add("Select * from " + table);
        q.Open();
        AppendRows(q, rows);
    }
    TQuery q;
};

TEST_F(TicketTables, ImportedRowsComeBackInFileOrder) {
    Rows rows = {{"01", "07", "12", "25", "33", "41"}, {"02", "08", "13", "26", "34", "42"}};
    Import("CustomTickets", 6, rows);
    EXPECT_EQ(q.RecordCount(), 2);
    q.Close();
    EXPECT_TRUE(rtl::FileExists(dir / "Game/CustomTickets.db"));
    // After closing and opening again the rows and the columns come from the file, so the column
    // names and sizes have to be stored there as well.
    q.Open();
    EXPECT_EQ(q.FieldCount(), 6);
    EXPECT_EQ(q.Fields(5)->FieldName(), "PK6");
    EXPECT_EQ(q.Fields(0)->Size(), 4);
    EXPECT_EQ(ReadAll(q), rows);

    // Importing again gives the same table, not twice the rows.
    Import("customtickets", 6, rows);
    // The second import spelled the name in lower case and still had to replace the first table,
    // not stand beside it.
    q.Close();
    q.Open();
    EXPECT_EQ(ReadAll(q), rows);
}

// With no rows appended the file still has to describe its six columns.
TEST_F(TicketTables, AnEmptyImportLeavesAnEmptyTable) {
    Import("FiltersTickets", 6, {});
    q.Close();
    q.Open();
    EXPECT_TRUE(q.IsEmpty());
    EXPECT_EQ(q.FieldCount(), 6);
}

// Mixes changes by record number with bookmarks taken beforehand, which have to stay with their
// rows while others come and go.
TEST_F(TicketTables, RowsCanBeEditedInsertedAndDeleted) {
    Import("WheelsTickets", 2, {{"01", "02"}, {"03", "04"}, {"05", "06"}, {"07", "08"}});
    std::vector<TBookmarkStr> marks;
    for (q.First(); !q.Eof(); q.Next()) marks.push_back(q.Bookmark());
    // Record numbers count from 1, so this is the row "03", "04". The insert at record 3 then goes
    // before "05", and the delete removes "01".
    q.SetRecNo(2);
    q.Edit();
    q.Fields(0)->SetAsString("12345"); // char(4) cuts it
    q.Post();
    q.SetRecNo(3);
    q.Insert();
    q.Fields(0)->SetAsString("xx");
    q.Post();
    q.First();
    q.Delete();
    EXPECT_FALSE(q.BookmarkValid(marks[0]));
    // The row was the fourth before the insert and the delete; the bookmark must find it by
    // identity and not by a position.
    q.GotoBookmark(marks[3]);
    EXPECT_EQ(q.Fields(0)->AsString(), "07");
    EXPECT_LT(q.CompareBookmarks(marks[1], marks[2]), 0);
    q.Close();
    q.Open();
    EXPECT_EQ(ReadAll(q), (Rows{{"1234", "04"}, {"xx", ""}, {"05", "06"}, {"07", "08"}}));
}

TEST_F(TicketTables, AMillionRowsAreCountedAndReachedWithoutReadingTheFile) {
    // The empty import writes the header, so that only the records have to be added by hand.
    Import("RandomTickets", 2, {});
    q.Close();
    // The records are written straight into the file: 8 bytes each, PK1 the row's thousands, PK2 the rest.
    const int rows = 1000000;
    {
        rtl::TBufferedFileWriter out(dir / "Game/RandomTickets.db.body");
        // Eight digits and the closing zero that snprintf adds; the zero is not written to the
        // file.
        char rec[9];
        for (int i = 0; i < rows; ++i) {
            std::snprintf(rec, sizeof rec, "%04d%04d", i / 10000, i % 10000);
            out.Write(std::string_view(rec, 8));
        }
        out.Close();
    }
    {
        // Opened for appending, because the records must follow the header that is already there.
        // The stream closes at the end of the block, before the table is opened.
        std::ofstream f(dir / "Game/RandomTickets.db", std::ios::binary | std::ios::app);
        std::ifstream body(dir / "Game/RandomTickets.db.body", std::ios::binary);
        f << body.rdbuf();
    }
    int64_t before = BytesRead();
    q.Open();
    EXPECT_EQ(q.RecordCount(), rows);
    // Record 777779 is the row with i = 777778, as numbers start at 1: 777778 / 10000 is 77 and
    // the remainder is 7778.
    q.SetRecNo(777779);
    EXPECT_EQ(q.Fields(0)->AsString(), "0077");
    EXPECT_EQ(q.Fields(1)->AsString(), "7778");
    q.Last();
    EXPECT_EQ(q.Fields(1)->AsString(), "9999");
    // From record 1000000 back to 500000, which is i = 499999 and so "0049" in the first column.
    q.MoveBy(-500000);
    EXPECT_EQ(q.RecNo(), 500000);
    EXPECT_EQ(q.Fields(0)->AsString(), "0049");
    q.First();
    EXPECT_EQ(q.Fields(1)->AsString(), "0000");
    int64_t read = BytesRead() - before;
    // One mebibyte against eight million bytes of records: the count has to come from the file's
    // size, and a jump may load only the records around its target.
    EXPECT_LT(read, 1 << 20) << "bytes read";
}

TEST_F(TicketTables, DamagedFilesGiveAClearErrorAndStayUntouched) {
    Import("CheckWinnings", 2, {{"01", "02"}, {"03", "04"}});
    q.Close();
    std::string good = ReadFile(dir / "Game/CheckWinnings.db");
    struct Case {
        const char* name;
        std::string bytes;
        const char* inMessage;
    };
    // A record has 8 bytes, so taking 3 from the end leaves the last one incomplete. The three
    // damages call for three messages, and an empty file counts as no ticket table at all.
    const Case cases[] = {
        {"Text", "01 02 03 04 05 06   \r\n", "not a ticket table file"},
        {"Cut", good.substr(0, good.size() - 3), "ends inside a record"},
        {"Header", good.substr(0, 20), "header is cut short"},
        {"Empty", "", "not a ticket table file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string path = dir / (std::string("Game/") + c.name + ".db");
        WriteFile(path, c.bytes);
        q.SQL().SetText(std::string("select * from ") + c.name);
        try {
            q.Open();
            FAIL();
        } catch (const EDBTableDamaged& e) { // the page rebuilds such a table from its ticket file
            EXPECT_NE(std::string(e.what()).find(c.inMessage), std::string::npos) << e.what();
        }
        // Emptying the table would not need its records, yet a damaged file must not be
        // overwritten that way either.
        EXPECT_THROW(Exec("txtData", {std::string("delete from ") + c.name}), EDBEngineError);
        EXPECT_EQ(ReadFile(path), c.bytes);
    }
    // This file is sound; what is refused is the condition, which these tables do not take.
    q.SQL().SetText("select * from CheckWinnings where PK1 = '01'");
    EXPECT_THROW(q.Open(), EDBEngineError);
}

TEST_F(TicketTables, AnImportKilledHalfwayLeavesAReadableTableOfWholeRows) {
    Import("RandomTickets", 2, {});
    q.Close();
    const int rows = 300000; // 2.4 MB of records: more than one write batch reaches the file before the kill
    // The query is left open after the last Post, so the rows of the last batch are still
    // unwritten when the kill comes.
    ASSERT_TRUE(dbtest::KilledAfter([this] {
        q.Open();
        char text[8];
        for (int i = 0; i < rows; ++i) {
            q.Append();
            std::snprintf(text, sizeof text, "%04d", i % 10000);
            q.Fields(0)->SetAsString(text);
            q.Fields(1)->SetAsString("ab");
            q.Post();
        }
    }));
    q.Open();
    int count = q.RecordCount();
    // Some batches must have reached the file, and the tail must be missing; with all rows present
    // the kill would have proved nothing.
    EXPECT_GT(count, 0);
    EXPECT_LT(count, rows);
    q.Last();
    char text[8];
    // The last row must be the one written at that position. With a count of 123457, for example,
    // it holds 123456 % 10000, that is "3456", so no row before it was skipped.
    std::snprintf(text, sizeof text, "%04d", (count - 1) % 10000);
    EXPECT_EQ(q.Fields(0)->AsString(), text);
    EXPECT_EQ(q.Fields(1)->AsString(), "ab");
}

TEST_F(TicketTables, ATableBuiltBesideReplacesTheOldOneInOneStep) {
    Import("FiltersTickets", 2, {{"01", "02"}, {"03", "04"}});
    const std::string scratch = ScratchTableName("FiltersTickets");
    EXPECT_EQ(scratch, "FiltersTickets_new_" + std::to_string(::getpid()));
    // This import closes the old table and leaves the scratch table open in q, which is why the
    // first replace below is refused.
    Import(scratch, 3, {{"05", "06", "07"}});
    // Neither may be open while the files change places.
    EXPECT_THROW(txt->ReplaceTable(scratch, "FiltersTickets"), EDBEngineError);
    q.Close();
    // A second query now holds the table that is to be replaced, to show that either side being
    // open blocks the move.
    TQuery reader;
    reader.DatabaseName = "txtData";
    reader.SQL().Add("select * from FiltersTickets");
    reader.Open();
    EXPECT_THROW(txt->ReplaceTable(scratch, "FiltersTickets"), EDBEngineError);
    reader.Close();
    txt->ReplaceTable(scratch, "filterstickets");
    EXPECT_FALSE(rtl::FileExists(dir / ("Game/" + scratch + ".db")));
    EXPECT_EQ(rtl::ListFiles(dir / "Game", "*"), std::vector<std::string>{"FiltersTickets.db"}); // its own spelling
    reader.Open();
    EXPECT_EQ(ReadAll(reader), (Rows{{"05", "06", "07"}}));
    reader.Close();
    // A missing scratch table, and a table of the SQLite databases, cannot be moved this way.
    EXPECT_THROW(txt->ReplaceTable(scratch, "FiltersTickets"), EDBEngineError);
    // Both tables exist, so the refusal can only come from the kind of storage and not from a
    // missing name.
    Exec("ldData", {"create table Draws (Dates date)", "create table Draws2 (Dates date)"});
    EXPECT_THROW(ld->ReplaceTable("Draws2", "Draws"), EDBEngineError);
}

// The table a new one replaces is freed off the caller's thread when it is large: the replace returns with it kept
// under a listed scratch name of the process, the new table's scratch name free for the next build; once freed nothing
// stays. A kill before it is freed leaves it to the next start to remove.
TEST_F(TicketTables, ALargeReplacedTableIsFreedAsideAndNeverLeftBehind) {
    testing_support::ScratchFileList list;
    const std::string game = dir / "Game";
    const std::string scratch = ScratchTableName("FiltersTickets");
    // The old table: two megabytes of tickets.
    const auto makeOld = [&] {
        Import("FiltersTickets", 6, {});
        q.Close();
        TTableRecordWriter writer(*txt, "FiltersTickets");
        // Six columns of char(4) make a record of 24 bytes, so the loop writes 87381 of them to
        // come to two mebibytes.
        const std::string record(static_cast<size_t>(writer.RecordSize()), '1');
        for (int i = 0; i < (2 << 20) / writer.RecordSize(); ++i) writer.Append(record.data());
        writer.Close();
        Import(scratch, 6, {{"01", "02", "03", "04", "05", "06"}});
        q.Close();
    };
    const auto oldTables = [&] { return rtl::ListFiles(game, ".FiltersTickets.db.old-*"); };
    makeOld();
    const int64_t oldSize = rtl::FileSize(game + "/FiltersTickets.db");
    // Holding the freeing back makes the state in between visible; without it the old file could
    // be gone before it is looked at. The former setting is kept to be put back at the end.
    const bool wasHeld = rtl::SetFreeingHeld(true);
    txt->ReplaceTable(scratch, "FiltersTickets");
    ASSERT_EQ(oldTables().size(), 1u);
    // The same size as before shows that the file set aside is the whole old table.
    EXPECT_EQ(rtl::FileSize(game + "/" + oldTables()[0]), oldSize);
    EXPECT_FALSE(rtl::NameIsTaken(game + "/" + scratch + ".db"));
    q.SQL().SetText("select * from FiltersTickets");
    q.Open();
    EXPECT_EQ(ReadAll(q), (Rows{{"01", "02", "03", "04", "05", "06"}}));
    q.Close();
    // Waits until the files set aside are gone, even though freeing is still held; only the new
    // table may remain.
    rtl::FinishFreeingFiles();
    EXPECT_EQ(rtl::ListFiles(game, "*"), std::vector<std::string>{"FiltersTickets.db"});

    // Killed before it was freed: the next start removes it.
    makeOld();
    // The replace runs in a process that then kills itself, so no cleanup of its own can run and
    // the old table stays behind under its scratch name.
    ASSERT_TRUE(testing_support::DiedBySignal(SIGKILL, [&] {
        rtl::SetFreeingHeld(true);
        txt->ReplaceTable(scratch, "FiltersTickets");
        ::kill(::getpid(), SIGKILL);
    }));
    EXPECT_EQ(oldTables().size(), 1u);
    // Stands for the next start: it goes through the list of scratch files and reports the one it
    // removed.
    EXPECT_EQ(rtl::KeepScratchFileList(list.File()), 1);
    EXPECT_EQ(rtl::ListFiles(game, "*"), std::vector<std::string>{"FiltersTickets.db"});
    rtl::SetFreeingHeld(wasHeld);
}

TEST_F(TicketTables, ScratchTablesOfEndedProcessesAreRemoved) {
    const long ended = testing_support::EndedProcessId();
    // One name carries the number of a process that has ended, the other that of this process.
    // Both have to go.
    const std::vector<std::string> stale = {"CustomTickets_new_" + std::to_string(ended) + ".db",
                                            ScratchTableName("RandomTickets") + ".db"};
    // These must stay: a plain table, a scratch table whose process is still running (the parent),
    // a name whose ending is no number, and a file that is no table.
    const std::vector<std::string> kept = {"CustomTickets.db",
                                           "WheelsTickets_new_" + std::to_string(::getppid()) + ".db", "Odd_new_12x.db",
                                           "Custom_Tickets.Txt"};
    for (const auto& n : stale) WriteFile(dir / ("Game/" + n), "x");
    for (const auto& n : kept) WriteFile(dir / ("Game/" + n), "x");
    EXPECT_EQ(RemoveStaleScratchTables(dir / "Game"), 2);
    std::vector<std::string> expected = kept;
    // Sorted because the comparison with the listing depends on order.
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(rtl::ListFiles(dir / "Game", "*"), expected);
}

TEST_F(TicketTables, WritesReachTheFileByCloseOrTheNextStatement) {
    Import("CustomTickets", 1, {{"01"}, {"02"}});
    TQuery other;
    other.DatabaseName = "txtData";
    other.SQL().Add("select * from CustomTickets");
    other.Open(); // opening on the same database ends the batch first
    EXPECT_EQ(other.RecordCount(), 2);
    // The row is posted through q while the other query is open, and may still wait in a batch.
    AppendRows(q, {{"03"}});
    other.Close();
    // The statement concerns another table of the same database, and it is enough to bring the
    // waiting row into the file for the reopening below.
    Exec("txtData", {"create table Other (PK1 char(4))"});
    other.Open();
    EXPECT_EQ(other.RecordCount(), 3);
    EXPECT_THROW(Exec("txtData", {"drop table CustomTickets"}), EDBEngineError); // q still has it open
    q.Close();
    other.Close();
    Exec("txtData", {"drop table CustomTickets"});
    EXPECT_FALSE(rtl::FileExists(dir / "Game/CustomTickets.db"));
}
