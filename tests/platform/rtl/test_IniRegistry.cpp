#include "platform/rtl/AppPaths.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/IniFiles.h"
#include "platform/rtl/Registry.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

using namespace rtl;
using testing_support::ReadFile;
using testing_support::TempDir;
using testing_support::TempInstallation;
using testing_support::WriteFile;

TEST(TIniFile, ReadsAndWritesWithoutRegardToCase) {
    TempDir dir;
    WriteFile(dir / "a.ini", "[Main]\r\nWidth=10\r\nName = Lotto \r\n\r\n[Other]\nX=1\n");
    TIniFile ini(dir / "a.ini");
    EXPECT_EQ(ini.ReadInteger("main", "WIDTH", 0), 10);
    EXPECT_EQ(ini.ReadString("Main", "name", ""), "Lotto");
    EXPECT_EQ(ini.ReadString("Main", "missing", "def"), "def");
    EXPECT_EQ(ini.ReadInteger("Other", "X", 0), 1);
    EXPECT_EQ(ini.ReadInteger("Main", "Name", 7), 7);
    ini.WriteInteger("Main", "Height", 5);
    ini.WriteString("main", "width", "11");
    ini.WriteBool("New", "On", true);
    EXPECT_EQ(ReadFile(dir / "a.ini"),
              "[Main]\r\nwidth=11\r\nName = Lotto \r\nHeight=5\r\n\r\n[Other]\r\nX=1\r\n\r\n[New]\r\nOn=1\r\n");
    ini.EraseSection("Other");
    ini.DeleteKey("Main", "Name");
    EXPECT_FALSE(ini.SectionExists("Other"));
    EXPECT_FALSE(ini.ValueExists("Main", "Name"));
    EXPECT_TRUE(ini.ReadBool("new", "on", false));
    TIniFile missing(dir / "none.ini");
    EXPECT_EQ(missing.ReadString("a", "b", "c"), "c");
}

TEST(TIniFile, ReadsTheValueOfTheFirstMatchingKeyOfItsOwnSection) {
    TempDir dir;
    WriteFile(dir / "set.ini",
              "Loose=0\r[ Main ]\r\n Width = 10 \r\nWidth=12\n;Note=x\n\n[Empty]\r\n[Other]\nX=\nY==2\n"
              "Z=a=b\n");
    TIniFile ini(dir / "SET.INI");
    struct Case {
        const char* section;
        const char* key;
        const char* value; // "<default>" when the key is not found
    } cases[] = {
        {"main", "width", "10"},        // blanks around names and values do not count; the first key wins
        {"Main", "Loose", "<default>"}, // keys before any section belong to none
        {"Main", "Note", "<default>"},  // comment lines are not keys
        {"Empty", "Width", "<default>"}, {"Other", "X", ""}, {"Other", "Y", "=2"}, {"Other", "Z", "a=b"},
        {"Missing", "X", "<default>"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ini.ReadString(c.section, c.key, "<default>"), c.value) << c.section << "/" << c.key;
    EXPECT_EQ(ini.ReadInteger("Other", "X", 5), 5);
    EXPECT_EQ(ini.ReadInteger("Other", "Z", 5), 5);
}

TEST(TRegistry, KeepsValuesInsideTheApplicationFolder) {
    TempInstallation install;
    {
        TRegistry reg;
        reg.RootKey = HKEY::HKEY_LOCAL_MACHINE;
        EXPECT_FALSE(reg.OpenKey("SOFTWARE\\Maker\\Engine", false));
        ASSERT_TRUE(reg.OpenKey("SOFTWARE\\Maker\\Engine", true));
        reg.WriteString("DLLPath", install.Path() + "BDE");
        reg.WriteInteger("Count", 3);
        reg.CloseKey();
        EXPECT_THROW(reg.WriteString("x", "y"), EInvalidOperation);
    }
    TRegistry reg;
    reg.RootKey = HKEY::HKEY_LOCAL_MACHINE;
    ASSERT_TRUE(reg.OpenKey("\\software\\maker\\engine", false));
    EXPECT_EQ(reg.ReadString("DLLPath"), install.Path() + "BDE");
    EXPECT_EQ(reg.ReadInteger("Count"), 3);
    EXPECT_THROW(reg.ReadInteger("DLLPath"), EInvalidOperation);
    EXPECT_TRUE(FileExists(install / "registry.ini"));
    reg.RootKey = HKEY::HKEY_CURRENT_USER;
    EXPECT_FALSE(reg.KeyExists("SOFTWARE\\Maker\\Engine"));
}

TEST(AppPaths, CommandLineBeatsEnvironmentAndEndsWithSlash) {
    TempDir dir;
    std::string previous = ApplicationDir();
    std::string arg0 = "morvenna", flag = "--appdir", value = dir.Path() + "sub";
    char* argv[] = {arg0.data(), flag.data(), value.data()};
    ::setenv("MORVENNA_APPDIR", "/tmp", 1);
    EXPECT_EQ(InitApplicationDir(3, argv), dir.Path() + "sub/");
    EXPECT_EQ(InitApplicationDir(1, argv), "/tmp/");
    ::unsetenv("MORVENNA_APPDIR");
    EXPECT_EQ(InitApplicationDir(1, argv), ExecutableDir());
    SetApplicationDir(previous);
}
