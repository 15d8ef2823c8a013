// Tests of the condition files (FilterFiles.h): saving, loading, padding a short file, refusing a line break.
#include "filters/FilterFiles.h"
#include "filters/FilterSet.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/SysUtils.h"
#include "platform/rtl/UserMessage.h"
#include "tests/platform/rtl/FileSizeLimit.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

using testing_support::ReadFile;
using testing_support::TempDir;
using testing_support::WriteFile;

namespace {

std::string HundredLines(const std::vector<std::string>& first, const std::string& rest = "0 ") {
    std::string bytes;
    for (size_t i = 0; i < 100; ++i) bytes += (i < first.size() ? first[i] : rest) + "\r\n";
    return bytes;
}

} // namespace

TEST(FilterConditionFile, SavingIntoANewFileWritesHundredLines) {
    TempDir dir;
    FilterPanelState panel;
    panel.Checked[0] = true; // ticked, empty condition
    panel.Checked[10] = true;
    panel.Conditions[10] = " 100-150 ";
    panel.Conditions[21] = "1 2=3;:**|0";
    SaveFilterPanel(panel, dir / "new.Flt");
    std::vector<std::string> lines(22, "0 ");
    lines[0] = "1 ";
    lines[10] = "1  100-150 ";
    lines[21] = "0 1 2=3;:**|0";
    EXPECT_EQ(ReadFile(dir / "new.Flt"), HundredLines(lines));
}

// The first save to a new name writes the file once: a save killed part-way leaves no file of blank conditions under
// that name, only a scratch file beside it, which the next save removes.
TEST(FilterConditionFile, AFirstSaveKilledPartWayLeavesNoFileUnderItsName) {
    testing_support::ScratchFileList list;
    TempDir dir;
    FilterPanelState panel;
    panel.Checked.fill(true);
    panel.Conditions.fill("1-3;5-9;12-20");
    // A blank file (400 bytes) fits under the limit; the panel's file does not.
    ASSERT_TRUE(testing_support::KilledWritingPast(500, [&] { SaveFilterPanel(panel, dir / "mine.Flt"); }));
    EXPECT_FALSE(rtl::FileExists(dir / "mine.Flt"));
    EXPECT_EQ(rtl::ListFiles(dir.Path(), ".mine.Flt.new-*").size(), 1u);
    // The next save of that name removes what the killed one left.
    SaveFilterPanel(panel, dir / "mine.Flt");
    EXPECT_TRUE(rtl::ListFiles(dir.Path(), ".mine.Flt.new-*").empty());
    FilterPanelState loaded;
    LoadFilterPanel(loaded, dir / "mine.Flt");
    EXPECT_EQ(loaded, panel);
}

TEST(FilterConditionFile, LoadingAMissingFileCreatesItAndClearsThePanel) {
    TempDir dir;
    FilterPanelState panel;
    panel.Checked.fill(true);
    panel.Conditions.fill("1-3");
    LoadFilterPanel(panel, dir / "Filters.INI");
    EXPECT_EQ(panel, FilterPanelState{});
    EXPECT_EQ(ReadFile(dir / "Filters.INI"), HundredLines({}));
}

// Load writes nothing but a missing file: a name that stands for no regular file (a named pipe, a device, a link to
// one, a link that leads nowhere, a folder) is refused as such, and stays what it was; the panel keeps its conditions.
TEST(FilterConditionFile, LoadingANameThatIsNoRegularFileIsRefusedAndWritesNothing) {
    struct Case {
        const char* name;
        std::function<void(const std::string& at, const std::string& dir)> make;
    };
    // A device of this folder's own where the system lets one be made (the null device's numbers): a Load that wrote
    // would replace only that one.
    const auto device = [](const std::string& at) {
        if (::mknod(at.c_str(), S_IFCHR | 0666, ::makedev(1, 3)) != 0) {
            ASSERT_EQ(::symlink("/dev/null", at.c_str()), 0);
        }
    };
    const Case cases[] = {
        {"a named pipe", [](const std::string& at, const std::string&) { ASSERT_EQ(::mkfifo(at.c_str(), 0644), 0); }},
        {"a device", [&](const std::string& at, const std::string&) { device(at); }},
        {"a link to a device",
         [&](const std::string& at, const std::string& dir) {
             device(dir + "/device");
             ASSERT_EQ(::symlink((dir + "/device").c_str(), at.c_str()), 0);
         }},
        {"a link that leads nowhere",
         [](const std::string& at, const std::string& dir) {
             ASSERT_EQ(::symlink((dir + "/gone/cond.Flt").c_str(), at.c_str()), 0);
         }},
        {"a folder", [](const std::string& at, const std::string&) { ASSERT_TRUE(rtl::CreateDir(at)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string name = dir / "cond.Flt";
        c.make(name, dir.Path());
        const std::vector<std::string> before = rtl::ListFiles(dir.Path(), "*");
        struct stat made {};
        ASSERT_EQ(::lstat(name.c_str(), &made), 0);
        FilterPanelState panel;
        panel.Checked[2] = true;
        panel.Conditions[2] = "1-3";
        const FilterPanelState kept = panel;
        testing_support::HangGuard guard; // a named pipe opened for reading would wait for a writer
        try {
            LoadFilterPanel(panel, name);
            ADD_FAILURE() << "loaded";
        } catch (const rtl::EFOpenError& e) {
            EXPECT_NE(e.Message.find(name), std::string::npos) << e.Message;
            EXPECT_NE(e.Message.find("not a regular file"), std::string::npos) << e.Message;
        }
        EXPECT_EQ(panel, kept);
        struct stat after {};
        ASSERT_EQ(::lstat(name.c_str(), &after), 0);
        EXPECT_EQ(after.st_ino, made.st_ino);
        EXPECT_EQ(after.st_mode & S_IFMT, made.st_mode & S_IFMT);
        EXPECT_EQ(rtl::ListFiles(dir.Path(), "*"), before);
        EXPECT_FALSE(rtl::NameIsTaken(dir / "gone"));
    }
}

// Every message that names a condition file quotes the name as messages show names.
TEST(FilterConditionFile, MessagesQuoteConditionFileNamesAsMessagesShowNames) {
    struct Case {
        const char* what;
        std::function<void(const std::string& at)> fail; // At: the name in a folder of its own, nothing there yet
    };
    FilterPanelState panel;
    const Case cases[] = {
        {"a named pipe loaded",
         [&](const std::string& at) {
             ASSERT_EQ(::mkfifo(at.c_str(), 0644), 0);
             LoadFilterPanel(panel, at);
         }},
        {"a link that leads nowhere loaded",
         [&](const std::string& at) {
             ASSERT_EQ(::symlink((at + ".gone").c_str(), at.c_str()), 0);
             LoadFilterPanel(panel, at);
         }},
        {"a save into a missing folder", [&](const std::string& at) { SaveFilterPanel(panel, at + "/cond.Flt"); }},
        {"a run's conditions from a missing file", [](const std::string& at) { BuildFilterSet(at); }},
    };
    testing_support::HangGuard guard;
    for (const testing_support::QuotedName& name : testing_support::QuotedNames()) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            TempDir dir;
            try {
                c.fail(dir / name.Name);
                ADD_FAILURE() << "no error for " << name.Shown;
            } catch (const rtl::Exception& e) {
                testing_support::ExpectQuotes(e.Message, name);
            }
        }
    }
}

// What appears under the name while Load makes the missing file (another process's work, or a hostile user's) is never
// replaced: it is read as it then stands, a named pipe and a link that leads nowhere refused, a link to a file of the
// user's read and left as it is.
TEST(FilterConditionFile, LoadingANameThatAppearsWhileTheFileIsMadeReplacesNothing) {
    struct Case {
        const char* name;
        std::function<void(const std::string& at, const std::string& dir)> make;
        bool loads; // the panel then holds the user's conditions
    };
    const Case cases[] = {
        {"a named pipe", [](const std::string& at, const std::string&) { ASSERT_EQ(::mkfifo(at.c_str(), 0644), 0); },
         false},
        {"a link to a file of the user's",
         [](const std::string& at, const std::string& dir) {
             ASSERT_EQ(::symlink((dir + "/users.Flt").c_str(), at.c_str()), 0);
         },
         true},
        {"a link that leads nowhere",
         [](const std::string& at, const std::string& dir) {
             ASSERT_EQ(::symlink((dir + "/gone.Flt").c_str(), at.c_str()), 0);
         },
         false},
        {"a file of the user's", [](const std::string& at, const std::string&) { WriteFile(at, "1 5-9\r\n"); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        const std::string name = dir / "cond.Flt";
        const std::string users = "1 5-9\r\n";
        WriteFile(dir / "users.Flt", users);
        struct stat made {};
        const std::function<void()> previous = rtl::SetBeforeNewFilePlaced([&] {
            c.make(name, dir.Path());
            ASSERT_EQ(::lstat(name.c_str(), &made), 0);
        });
        FilterPanelState panel;
        panel.Conditions[2] = "1-3";
        testing_support::HangGuard guard;
        try {
            LoadFilterPanel(panel, name);
            EXPECT_TRUE(c.loads) << "loaded";
        } catch (const rtl::EFOpenError& e) {
            EXPECT_FALSE(c.loads) << e.Message;
            EXPECT_NE(e.Message.find("not a regular file"), std::string::npos) << e.Message;
        }
        rtl::SetBeforeNewFilePlaced(previous);
        if (c.loads) {
            FilterPanelState expected;
            expected.Checked[0] = true;
            expected.Conditions[0] = "5-9";
            EXPECT_EQ(panel, expected);
        }
        struct stat after {};
        ASSERT_EQ(::lstat(name.c_str(), &after), 0);
        EXPECT_EQ(after.st_ino, made.st_ino);
        EXPECT_EQ(after.st_mode & S_IFMT, made.st_mode & S_IFMT);
        EXPECT_EQ(ReadFile(dir / "users.Flt"), users);
        EXPECT_FALSE(rtl::NameIsTaken(dir / "gone.Flt"));
        // No scratch file is left beside it.
        EXPECT_EQ(rtl::ListFiles(dir.Path(), ".*"), std::vector<std::string>{});
    }
}

TEST(FilterConditionFile, LoadReadsFlagAndTextOfEachLine) {
    TempDir dir;
    WriteFile(dir / "c.Flt", HundredLines({"1", "1x5", "0 01 03", "1 ", "2 7", "1  2 3 "}));
    FilterPanelState panel;
    LoadFilterPanel(panel, dir / "c.Flt");
    struct Case {
        int filter;
        bool checked;
        const char* text;
    } cases[] = {{1, true, ""},   {2, true, "5"},     {3, false, "01 03"}, {4, true, ""},
                 {5, false, "7"}, {6, true, " 2 3 "}, {7, false, ""}};
    for (const auto& c : cases) {
        EXPECT_EQ(panel.Checked[static_cast<size_t>(c.filter - 1)], c.checked) << c.filter;
        EXPECT_EQ(panel.Conditions[static_cast<size_t>(c.filter - 1)], c.text) << c.filter;
    }
}

TEST(FilterConditionFile, LoadThenSaveGivesTheSameBytes) {
    TempDir dir;
    std::vector<std::string> lines;
    for (int k = 0; k < 22; ++k) lines.push_back((k % 3 ? "0 " : "1 ") + std::string(k % 2 ? " 1-3 " : "05 07 09"));
    lines[19] = "1 1-3=15 21 23;2=40 46-50;:2 1|1";
    lines.push_back("1 kept as it stands");
    lines.push_back("");
    lines.push_back("x");
    const std::string bytes = HundredLines(lines, "0 7");
    WriteFile(dir / "Filters.INI", bytes);
    FilterPanelState panel;
    LoadFilterPanel(panel, dir / "Filters.INI");
    SaveFilterPanel(panel, dir / "Filters.INI");
    EXPECT_EQ(ReadFile(dir / "Filters.INI"), bytes);
    // Into an existing other file: its lines 22 to 99 stay.
    WriteFile(dir / "other.Flt", HundredLines({}, "1 mine"));
    SaveFilterPanel(panel, dir / "other.Flt");
    std::vector<std::string> expected(lines.begin(), lines.begin() + 22);
    EXPECT_EQ(ReadFile(dir / "other.Flt"), HundredLines(expected, "1 mine"));
}

TEST(FilterConditionFile, AShortFileIsPaddedWithUntickedEmptyLines) {
    TempDir dir;
    // Cut short by hand or by an older program: the lines it lacks read as unticked and empty.
    WriteFile(dir / "short.Flt", "1 3\r\n0 4\r\n");
    FilterPanelState panel;
    panel.Checked[5] = true;
    panel.Conditions[5] = "was typed";
    LoadFilterPanel(panel, dir / "short.Flt");
    FilterPanelState expected;
    expected.Checked[0] = true;
    expected.Conditions[0] = "3";
    expected.Conditions[1] = "4";
    EXPECT_EQ(panel, expected);
    EXPECT_EQ(ReadFile(dir / "short.Flt"), "1 3\r\n0 4\r\n"); // loading writes nothing

    // Saving writes the whole file: the panel's 22 lines, then "0 " up to the hundredth line.
    panel.Conditions[21] = "1-2;:++";
    WriteFile(dir / "Filters.INI", "0 5\r\n");
    SaveFilterPanel(panel, dir / "Filters.INI");
    std::vector<std::string> lines(22, "0 ");
    lines[0] = "1 3";
    lines[1] = "0 4";
    lines[21] = "0 1-2;:++";
    EXPECT_EQ(ReadFile(dir / "Filters.INI"), HundredLines(lines, "0 "));
}

TEST(FilterConditionFile, AConditionWithALineBreakIsRefusedBeforeWriting) {
    TempDir dir;
    const std::string before = HundredLines({"1 3"});
    WriteFile(dir / "Filters.INI", before);
    FilterPanelState panel;
    panel.Conditions[10] = "100\r\n150";
    try {
        SaveFilterPanel(panel, dir / "Filters.INI");
        FAIL() << "no refusal";
    } catch (const rtl::EUserMessage& e) {
        EXPECT_EQ(e.Msg.Text, "11 Sum: the condition holds a line break; a condition must stay on one line.");
    }
    EXPECT_EQ(ReadFile(dir / "Filters.INI"), before);
}

TEST(FilterConditionFile, SaveConditionNames) {
    struct Case {
        const char* chosen;
        const char* written;
    } cases[] = {{"cond", "cond.Flt"},
                 {"cond.flt", "cond.flt"},
                 {"cond.Flt", "cond.Flt"},
                 {"cond.FLT", "cond.FLT.Flt"},
                 {"Filters.INI", "Filters.INI.Flt"}};
    for (const auto& c : cases) EXPECT_EQ(ConditionFileName(c.chosen), c.written) << c.chosen;
}
