// Tests of the installation laid out by the build: the demonstration draws and the data files.
#include "platform/db/DBTables.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/SysUtils.h"
#include "tests/support/TestSupport.h"
#include "tools/mkinstall/InstallData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

using testing_support::ReadFile;
using testing_support::TempDir;
using testing_support::WriteFile;

namespace {

// Runs the demo draw generator and LayOutInstallation on the shipped data and checks what they
// return and leave on disk. The layout tests copy the shipped files into one temporary folder,
// change or add files there, and lay out into a second one, so the shipped folder is only read.
// Calling the layout again on the same pair of folders stands for the next build. The last test
// lays out nothing and compares file names in the installation template with the shipped wheel
// texts. File names are appended directly to DataDir, so its value has to end in a path separator.
const std::string DataDir = MORVENNA_DATA_DIR;

// A copy of the shipped data in a temporary folder, to be spoilt by a test.
void CopyData(const TempDir& to) {
    // A failed ASSERT leaves only this function, which therefore has to return void; the calling
    // test would go on with an incomplete copy.
    ASSERT_TRUE(rtl::ForceDirectories(to / "catalogue"));
    ASSERT_TRUE(rtl::ForceDirectories(to / "wheels"));
    // The wheels folder stays empty here: a test that needs wheel texts writes its own small ones.
    for (const char* name :
         {"catalogue/UnitedStates.txt", "catalogue/OtherCountris.txt", "lottoset.ini", "web.ini", "demo.txt"})
        WriteFile(to / name, ReadFile(DataDir + name));
}

// Gives the refusal's message, or an empty text when the layout succeeds. A search for a fragment
// in the empty text finds nothing, so a refusal that fails to come also fails the test.
std::string ErrorOf(const std::string& dataDir, const std::string& installDir) {
    try {
        LayOutInstallation(dataDir, installDir);
    } catch (const rtl::Exception& e) {
        return e.Message;
    }
    return "";
}

} // namespace

TEST(DemoDraws, AreRepeatableDistinctInRangeAndOnTheDrawDays) {
    TDemoSettings demo = ReadDemoSettings(DataDir + "demo.txt");
    auto draws = GenerateDemoDraws(demo, 49, 6, 1);
    ASSERT_EQ(static_cast<int>(draws.size()), demo.Draws);
    // The same settings have to give the same draws again, so nothing but the arguments may
    // influence them.
    EXPECT_EQ(draws, GenerateDemoDraws(demo, 49, 6, 1));
    rtl::TDateTime previous = 0;
    for (const auto& d : draws) {
        // Six main numbers and one bonus number, from the arguments 6 and 1. This is an ASSERT
        // because begin() + 6 below needs that many entries.
        ASSERT_EQ(d.Numbers.size(), 7u);
        std::set<std::string> seen(d.Numbers.begin(), d.Numbers.end());
        EXPECT_EQ(seen.size(), 7u) << rtl::DateToStr(d.Date);
        // Only the six main numbers are in order; the bonus number stands last and may be smaller
        // than they are.
        EXPECT_TRUE(std::is_sorted(d.Numbers.begin(), d.Numbers.begin() + 6));
        // Comparing as text equals comparing as numbers only at two digits: "4" lies between "01"
        // and "49" as text, and the length check is what rejects it.
        for (const auto& n : d.Numbers) EXPECT_TRUE(n >= "01" && n <= "49" && n.size() == 2) << n;
        int day = rtl::DayOfWeek(d.Date);
        EXPECT_TRUE(day == 4 || day == 7) << rtl::DateToStr(d.Date); // Wednesday, Saturday
        // Strictly later, so no two draws may share a date.
        EXPECT_GT(d.Date, previous);
        previous = d.Date;
    }
    demo.Seed += 1;
    EXPECT_NE(draws, GenerateDemoDraws(demo, 49, 6, 1));
}

TEST(LayOutInstallation, CreatesOnlyWhatIsMissing) {
    // The shipped data without the wheel tables, which have a test of their own below.
    TempDir data, install;
    CopyData(data);
    auto made = LayOutInstallation(data.Path(), install.Path());
    EXPECT_FALSE(made.empty());
    // The shipped game choice is the demonstration game, and its lines end in carriage return and
    // line feed.
    EXPECT_EQ(ReadFile(install / "lottoset.ini"),
              "2\r\nDemonstration\r\nDemoRandomDraws649\r\n49\r\n6\r\n1\r\nDemo Random Draws\r\n");
    EXPECT_EQ(ReadFile(install / "web.ini"),
              rtl::StringReplace(ReadFile(DataDir + "web.ini"), "\n", "\r\n", rtl::rfReplaceAll));
    EXPECT_TRUE(rtl::DirectoryExists(install / "temp data"));
    for (const char* table : {"UnitedStates.db", "OtherCountris.db", "DemoRandomDraws649.db", "LottoTexas654.db"})
        EXPECT_TRUE(rtl::FileExists(install / "lottery data/" + table)) << table;

    // The user's choice of game, addresses and draws survive the next build; only a missing table is made again.
    WriteFile(install / "lottoset.ini", "1\r\nTexas\r\nLottoTexas654\r\n54\r\n6\r\n0\r\nLotto Texas\r\n");
    WriteFile(install / "web.ini", "site=https://mirror.example.net/\r\n");
    // This text is no database table, so it comes through unchanged only if the layout leaves an
    // existing file alone.
    WriteFile(install / "lottery data/DemoRandomDraws649.db", "the user's draws");
    ASSERT_TRUE(rtl::DeleteFile(install / "lottery data/LottoTexas654.db"));
    // The result lists the full paths of what was made. Comparing the whole list also shows that
    // none of the edited files was made again.
    EXPECT_EQ(LayOutInstallation(data.Path(), install.Path()),
              std::vector<std::string>{install / "lottery data/LottoTexas654.db"});
    EXPECT_EQ(ReadFile(install / "lottoset.ini"), "1\r\nTexas\r\nLottoTexas654\r\n54\r\n6\r\n0\r\nLotto Texas\r\n");
    EXPECT_EQ(ReadFile(install / "web.ini"), "site=https://mirror.example.net/\r\n");
    EXPECT_EQ(ReadFile(install / "lottery data/DemoRandomDraws649.db"), "the user's draws");
    EXPECT_TRUE(LayOutInstallation(data.Path(), install.Path()).empty());
}

TEST(LayOutInstallation, RefusesInconsistentDataBeforeCreatingAnything) {
    // Each case spoils one file of an otherwise consistent copy, so the expected message can come
    // only from that file.
    struct Case {
        const char* file;
        const char* content;
        const char* says;
    } cases[] = {
        {"catalogue/UnitedStates.txt", "# games\nTexas | Lotto Texas-654 | 54 | 6\n", "UnitedStates.txt, line 2"},
        {"catalogue/UnitedStates.txt", "Texas | Lotto Texas-654 | 90 | 6 | 0\n", "not a game the program handles"},
        {"catalogue/UnitedStates.txt", "Texas | Lotto's-654 | 54 | 6 | 0\n", "no valid drawings table name"},
        {"catalogue/UnitedStates.txt", "Texas | Mark Six-649 | 49 | 6 | 0\n", "share the draw table MarkSix649"},
        {"catalogue/OtherCountris.txt", "Saint Vincent and the Grenadines | Lotto-649 | 49 | 6 | 0\n",
         "longer than its catalogue field"},
        {"lottoset.ini", "1\nTexas\nNoSuchGame654\n54\n6\n0\nNo Such Game\n", "names no catalogued game"},
        {"web.ini", "# addresses\nsite=https://a.example.org/\nsibling=https://b.example.org/\n",
         "web.ini gives no address \"download\""},
        {"web.ini", "site=https://a.example.org/\ndownload= \nsibling=x\nshop=y\nmail=z\n", "no address \"download\""},
        {"demo.txt", "table=Nothing649\nseed=1\ndraws=10\nfirst=1/1/2020\nweekdays=Monday\n", "is not catalogued"},
        {"demo.txt", "table=DemoRandomDraws649\nseed=1\ndraws=10\nfirst=1/1/2020\nweekdays=Moonday\n", "no weekday"},
        {"wheels/5-06-2-2.txt", "01 02 03 04 05\n", "not a wheel formula table name"},
        {"wheels/05-06-2-2.txt", "01 02 03 04 05\n\n01 02 03 04 06\n", "05-06-2-2.txt, line 2"},
        {"wheels/05-06-2-2.txt", "01 02 03 04 05\n01 02 03 04 05 06 07 08 09 10 11 12 13 14 15 16 17\n",
         "05-06-2-2.txt, line 2"},
    };
    for (const auto& c : cases) {
        // New folders for each case, so neither a spoilt file nor a partial installation reaches
        // the next one.
        TempDir data, install;
        CopyData(data);
        WriteFile(data / c.file, c.content);
        std::string error = ErrorOf(data.Path(), install.Path());
        EXPECT_NE(error.find(c.says), std::string::npos) << c.file << ": " << error;
        // Checks the order of work: all data has to be examined before the first file or folder is
        // made, even when the fault is in a file read late.
        EXPECT_TRUE(rtl::ListFiles(install.Path(), "*").empty()) << c.file;
        EXPECT_FALSE(rtl::DirectoryExists(install / "lottery data")) << c.file;
    }
}

TEST(LayOutInstallation, MakesAWheelTableOfEveryTextOnlyWhereMissing) {
    TempDir data, install;
    CopyData(data);
    WriteFile(data / "wheels/05-06-2-2.txt", "01 02 03 04 05\n02 03 04 05 06\n");
    WriteFile(data / "wheels/03-04-3-2.txt", "01 02 03\n");
    LayOutInstallation(data.Path(), install.Path());

    auto records = [&](const std::string& table) {
        // The alias belongs to the shared session, so each call adds it and removes it again; the
        // lambda runs several times in this test.
        db::Session().AddStandardAlias("a_test_wheels", install / "wheels", "PARADOX");
        std::vector<std::string> rows;
        {
            // The inner block destroys the table before DeleteAlias, so the alias is not removed
            // while a table opened through it is still alive.
            db::TTable t;
            t.DatabaseName = "a_test_wheels";
            t.TableName = table;
            t.Open();
            // A ticket is one string field holding the text line, not one field per number.
            EXPECT_EQ(t.FieldCount(), 1);
            for (t.First(); !t.Eof(); t.Next()) rows.push_back(t.Fields(0)->AsString());
        }
        db::Session().DeleteAlias("a_test_wheels");
        return rows;
    };
    EXPECT_EQ(records("05-06-2-2"), (std::vector<std::string>{"01 02 03 04 05", "02 03 04 05 06"}));
    EXPECT_EQ(records("03-04-3-2"), std::vector<std::string>{"01 02 03"});
    EXPECT_EQ(rtl::ListFiles(install / "wheels", "*"), (std::vector<std::string>{"03-04-3-2.db", "05-06-2-2.db"}));

    // A table already there is kept as it is.
    WriteFile(data / "wheels/05-06-2-2.txt", "01 02 03 04 06\n");
    // The text now has one different line while the table still holds the two old rows: the layout
    // goes by the table's presence and does not compare contents.
    EXPECT_TRUE(LayOutInstallation(data.Path(), install.Path()).empty());
    EXPECT_EQ(records("05-06-2-2"), (std::vector<std::string>{"01 02 03 04 05", "02 03 04 05 06"}));
}

TEST(LayOutInstallation, ShipsAWheelTableOfEveryShippedText) {
    auto texts = rtl::ListFiles(DataDir + "wheels", "*.txt");
    auto tables = rtl::ListFiles(testing_support::InstallationTemplateDir() + "wheels", "*.db");
    // Without this, two empty lists would compare equal and the test would prove nothing.
    ASSERT_FALSE(texts.empty());
    for (auto& t : texts) t = rtl::ChangeFileExt(t, ".db");
    EXPECT_EQ(tables, texts);
}
