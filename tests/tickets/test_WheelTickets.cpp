// Tests of the wheel tickets (WheelTickets.h): the formula table's positions and the written file.
#include "platform/rtl/UserMessage.h"
#include "tests/tickets/TicketsTestSupport.h"
#include "tickets/U_NumberLabels.h"
#include "tickets/WheelTickets.h"

#include <gtest/gtest.h>

#include <set>

using testing_support::ReadFile;
using testing_support::WriteFile;

namespace {

// A game folder and a wheels folder with the database "whData" on it, where a test makes formula tables.
class WheelTicketsTest : public ticketstest::GameFolderTest {
protected:
    // The base fixture comes first because it provides the folder used here. The session outlives
    // a single test, so an alias left by an earlier one is dropped before the name is added again
    // for this test's folder.
    void SetUp() override {
        GameFolderTest::SetUp();
        rtl::CreateDir(dir / "wheels");
        if (db::Session().IsAlias("a_whData")) db::Session().DeleteAlias("a_whData");
        db::Session().AddStandardAlias("a_whData", dir / "wheels", "PARADOX");
        wheels = std::make_unique<db::TDatabase>();
        wheels->DatabaseName = "whData";
        wheels->AliasName = "a_whData";
        table.DatabaseName = "whData";
    }
    // Takes things down in the reverse order of SetUp: the table before its database, the database
    // before its alias, and the folder last.
    void TearDown() override {
        table.Close();
        wheels.reset();
        db::Session().DeleteAlias("a_whData");
        GameFolderTest::TearDown();
    }

    // Makes the formula table Name with one record a text, and opens `table` on it.
    void MakeWheel(const std::string& name, const std::vector<std::string>& records) {
        db::TQuery q;
        q.DatabaseName = "whData";
        // The name is quoted because it holds hyphens. 48 characters are enough for sixteen
        // two-digit positions with blanks between them (16 * 2 + 15 = 47).
        q.SQL().Add("create table \"" + name + "\" (Positions char(48))");
        q.ExecSQL();
        // A test may call this several times, so the table of the previous call is closed before
        // the name changes.
        table.Close();
        table.TableName = name;
        table.Open();
        for (const auto& r : records) {
            table.Append();
            table.Fields(0)->SetAsString(r);
            table.Post();
        }
        // Appending leaves the cursor on the last record, so it is moved back to the first.
        table.First();
    }

    // The labels of the picks, in pick order, as FillNumberLabels sets them.
    void Pick(std::initializer_list<const char*> picks) {
        // The labels are shared state outside the fixture, so a test calls Pick before Write.
        // Order matters: a position in a formula record is an index, counted from 1, into this
        // list.
        rtl::TStringList list;
        for (const char* p : picks) list.Add(p);
        FillNumberLabels(list, 49);
        picked = static_cast<int>(picks.size());
    }

    // Writes tickets of k numbers from the open table into the game folder. The table name is
    // passed along for the error messages, which quote it.
    void Write(int k, const std::string& tableName) {
        WriteWheelTickets(k, NumberLabels, picked, Game(WheelsTicketsFile), table, tableName);
    }

    std::unique_ptr<db::TDatabase> wheels;
    db::TTable table;
    // Tells Write how many labels are in use, which sets the highest position a record may name.
    int picked = 0;
};

TEST(ReadWheelPositions, ReadsBothSpellingsRecordByRecord) {
    struct Case {
        const char* text;
        std::vector<int> positions;
    };
    // A blank-separated word of one or two digits is one position, and a longer run is cut into
    // pairs, so "0105 0912 2033" gives 1, 5, 9, 12, 20, 33. The last case holds sixteen positions,
    // the most accepted here.
    const Case cases[] = {
        {"01 05 09 12 20 33", {1, 5, 9, 12, 20, 33}},
        {"010509122033", {1, 5, 9, 12, 20, 33}},
        {"0105 0912 2033", {1, 5, 9, 12, 20, 33}},
        {"1 2 3 10 11", {1, 2, 3, 10, 11}},
        // Blank-separated single digits are never taken for pairs, whatever the other records look like.
        {"1 2 3 4 5 6", {1, 2, 3, 4, 5, 6}},
        {"  7   8  9 ", {7, 8, 9}},
        {"01 02 03 04 05 06 07 08 09 10 11 12 13 14 15 16", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::vector<int> got;
        std::string fault;
        EXPECT_TRUE(ReadWheelPositions(c.text, got, fault)) << fault;
        EXPECT_EQ(got, c.positions);
    }
    // "010" fails because an odd run of three digits cannot be cut into pairs, and the last text
    // has seventeen positions, one too many.
    for (const char* bad :
         {"", "   ", "01 0x 03", "1,2,3", "010", "01 02 -3", "01 02 03 04 05 06 07 08 09 10 11 12 13 14 15 16 17"}) {
        SCOPED_TRACE(bad);
        std::vector<int> got;
        std::string fault;
        EXPECT_FALSE(ReadWheelPositions(bad, got, fault));
        EXPECT_FALSE(fault.empty());
    }
}

TEST_F(WheelTicketsTest, WritesTheLabelsOfEachRecordsFirstPositionsInRecordOrder) {
    Pick({"30", "12", "05", "21", "07", "44"});
    MakeWheel("05-06-3-3", {"01 02 03 04 05", "0603020104", "6 5 4 3 2 1", "1 2 3 4 5"});
    Write(5, "05-06-3-3");
    // Record 2, "0603020104", takes picks 6, 3, 2, 1 and 4: 44 05 12 30 21. Record 3 has six
    // positions, of which only the first five are used. Record 4 repeats record 1 and still gets
    // its own line.
    EXPECT_EQ(ReadFile(Game(WheelsTicketsFile)), "30 12 05 21 07   \r\n"
                                                 "44 05 12 30 21   \r\n"
                                                 "44 07 21 05 12   \r\n"
                                                 "30 12 05 21 07   \r\n");
    EXPECT_TRUE(table.Active()); // left open for the caller
}

TEST_F(WheelTicketsTest, TenRecordsOfSingleDigitsAreNotReadAsPairs) {
    // With picks 01 to 09 each label equals its position, so "7 8 9" must come out as 07 08 09.
    Pick({"01", "02", "03", "04", "05", "06", "07", "08", "09"});
    MakeWheel("03-09-3-3", std::vector<std::string>(10, "7 8 9"));
    Write(3, "03-09-3-3");
    std::string line = "07 08 09   \r\n";
    std::string expected;
    for (int i = 0; i < 10; ++i) expected += line;
    EXPECT_EQ(ReadFile(Game(WheelsTicketsFile)), expected);
}

TEST_F(WheelTicketsTest, RefusesABadRecordBeforeWritingAnything) {
    struct Case {
        const char* record;
        const char* says;
    };
    // Five picks and three numbers a ticket set the limits: positions run from 1 to 5, at least
    // three are needed, and none may repeat.
    const Case cases[] = {
        {"", "holds no positions"},
        {"01 02 0x", "\"0x\" is not a position"},
        {"01 02", "fewer than 3 positions"},
        {"00 01 02", "position 0, outside 1 to 5"},
        {"01 02 06", "position 6, outside 1 to 5"},
        {"03 01 03", "position 3 twice"},
        {"01020", "no run of two-digit positions"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.record);
        Pick({"10", "20", "30", "40", "49"});
        // Each case gets its own letter at the end, since the tables of the earlier cases still
        // lie in the folder.
        std::string name = "03-05-2-2" + std::string(1, static_cast<char>('a' + n++));
        // The bad record comes last: nothing of the good ones before it may reach the file.
        MakeWheel(name, {"01 02 03", "03 04 05", c.record});
        WriteFile(Game(WheelsTicketsFile), "old bytes");
        try {
            Write(3, name);
            // This failure does not end the test, so the file checks below and the remaining cases
            // still run.
            ADD_FAILURE() << "not refused";
        } catch (const rtl::EUserMessage& e) {
            EXPECT_EQ(e.Msg.Title, "Error!");
            EXPECT_EQ(e.Msg.Icon, rtl::MessageIcon::Error);
            EXPECT_NE(e.Msg.Text.find(name), std::string::npos) << e.Msg.Text;
            // Records are counted from 1 in the message, and the bad one is the third.
            EXPECT_NE(e.Msg.Text.find("record 3"), std::string::npos) << e.Msg.Text;
            EXPECT_NE(e.Msg.Text.find(c.says), std::string::npos) << e.Msg.Text;
        }
        EXPECT_EQ(ReadFile(Game(WheelsTicketsFile)), "old bytes");
        // The tickets file must be the only one in the folder, so a refused run leaves no partial
        // or temporary file behind.
        EXPECT_EQ(GameFiles(), std::vector<std::string>{WheelsTicketsFile});
    }
}

TEST_F(WheelTicketsTest, AnEmptyTableOrAnUnwritableCountGivesAnEmptyFile) {
    Pick({"10", "20", "30", "40", "49"});
    MakeWheel("03-05-3-3", {});
    WriteFile(Game(WheelsTicketsFile), "old bytes");
    Write(3, "03-05-3-3");
    EXPECT_EQ(ReadFile(Game(WheelsTicketsFile)), "");

    MakeWheel("03-05-2-2", {"01 02 03"});
    WriteFile(Game(WheelsTicketsFile), "old bytes");
    // Sixteen numbers a ticket empties the file without an error, even though the record has only
    // three positions.
    Write(16, "03-05-2-2");
    EXPECT_EQ(ReadFile(Game(WheelsTicketsFile)), "");
}

TEST_F(WheelTicketsTest, ListsTheFormulasOfThePickCountAndCountSortedByXThenY) {
    // The files are empty, so the list can rest on names alone. ".db" and ".DB" are taken but
    // ".Db" is not, and text after Y stays part of the formula, as in "3-3-extra".
    for (const char* name :
         {"05-12-5-5.db", "05-12-4-3.db", "05-12-3-3.DB", "05-12-4-2.db", "05-12-3-2.db", "05-12-4-4.Db",
          "05-12-2-2.txt", "05-13-3-3.db", "06-12-3-3.db", "05-08-3-3.db", "05-12-3-3-extra.db"})
        WriteFile(dir / ("wheels/" + std::string(name)), "");
    // A folder is not listed, even when its name fits a formula table.
    rtl::CreateDir(dir / "wheels/05-12-2-2.db");
    EXPECT_EQ(ListWheelFormulas(dir / "wheels", 5, 12),
              (std::vector<std::string>{"3-2", "3-3", "3-3-extra", "4-2", "4-3", "5-5"}));
    EXPECT_EQ(ListWheelFormulas(dir / "wheels", 5, 8), std::vector<std::string>{"3-3"});
    EXPECT_TRUE(ListWheelFormulas(dir / "wheels", 5, 14).empty());
    // The pick count is matched as two digits, so "010" does not stand for 10.
    WriteFile(dir / "wheels/010-12-3-3.db", "");
    EXPECT_TRUE(ListWheelFormulas(dir / "wheels", 10, 12).empty());
}

// A shipped table, as the installation lays it out, read through the data layer: the tickets written from it keep
// the formula's guarantee for the picked numbers.
TEST_F(WheelTicketsTest, AShippedTableKeepsItsGuaranteeForThePicks) {
    const std::string shipped = testing_support::InstallationTemplateDir() + "wheels/06-10-3-3.db";
    ASSERT_TRUE(rtl::FileExists(shipped));
    ASSERT_TRUE(rtl::CopyFile(shipped, dir / "wheels/06-10-3-3.db", true));
    Pick({"41", "03", "17", "29", "08", "36", "22", "11", "45", "14"});
    table.TableName = "06-10-3-3";
    table.Open();
    Write(6, "06-10-3-3");
    std::string bytes = ReadFile(Game(WheelsTicketsFile));
    // Lines have a fixed length, so whole tickets leave no remainder, and the quotient must equal
    // the number of records.
    ASSERT_EQ(bytes.size() % TicketLineLength(6), 0u);
    EXPECT_EQ(static_cast<int>(bytes.size() / TicketLineLength(6)), table.RecordCount());
    std::vector<std::set<int>> tickets;
    for (size_t at = 0; at < bytes.size(); at += TicketLineLength(6)) {
        std::set<int> t;
        // Each number takes three characters, two digits and a blank, so number i starts 3 * i
        // into the line.
        for (int i = 0; i < 6; ++i) t.insert(std::stoi(bytes.substr(at + 3 * i, 2)));
        // A set drops duplicates, so a size of six shows that no number stands twice on the
        // ticket.
        EXPECT_EQ(t.size(), 6u);
        tickets.push_back(t);
    }
    const int picks[] = {41, 3, 17, 29, 8, 36, 22, 11, 45, 14};
    // Goes through all 120 ways to choose three of the ten picks; each three must stand together
    // on at least one ticket.
    for (int a = 0; a < 10; ++a)
        for (int b = a + 1; b < 10; ++b)
            for (int c = b + 1; c < 10; ++c) {
                bool met = false;
                for (const auto& t : tickets) met |= t.count(picks[a]) && t.count(picks[b]) && t.count(picks[c]);
                EXPECT_TRUE(met) << picks[a] << " " << picks[b] << " " << picks[c];
            }
}

} // namespace
