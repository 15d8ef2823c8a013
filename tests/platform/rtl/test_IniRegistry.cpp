// Tests of the INI files and of the registry kept in INI files (IniFiles.h, AppPaths.h).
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

// A write changes only the lines it concerns: "Name = Lotto " keeps its blanks. A replaced key
// takes the spelling of the call, a new key goes behind the last one of its section, before the
// blank line, and a new section goes to the end. All line ends come out as CR LF, even those that
// were a bare LF.
TEST(TIniFile, ReadsAndWritesWithoutRegardToCase) {
    TempDir dir;
    WriteFile(dir / "a.ini", "[Main]\r\nWidth=10\r\nName = Lotto \r\n\r\n[Other]\nX=1\n");
    TIniFile ini(dir / "a.ini");
    EXPECT_EQ(ini.ReadInteger("main", "WIDTH", 0), 10);
    EXPECT_EQ(ini.ReadString("Main", "name", ""), "Lotto");
    EXPECT_EQ(ini.ReadString("Main", "missing", "def"), "def");
    EXPECT_EQ(ini.ReadInteger("Other", "X", 0), 1);
    // "Lotto" is no number, so the default comes back instead of an error.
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
    // A file that does not exist reads like an empty one.
    TIniFile missing(dir / "none.ini");
    EXPECT_EQ(missing.ReadString("a", "b", "c"), "c");
}

TEST(TIniFile, ReadsTheValueOfTheFirstMatchingKeyOfItsOwnSection) {
    TempDir dir;
    // The line ends are mixed on purpose: a lone CR after "Loose=0" ends that line too. A line is
    // split at its first "=", so "Y==2" gives the value "=2" and "Z=a=b" gives "a=b".
    WriteFile(dir / "set.ini",
              "Loose=0\r[ Main ]\r\n Width = 10 \r\nWidth=12\n;Note=x\n\n[Empty]\r\n[Other]\nX=\nY==2\n"
              "Z=a=b\n");
    // The file was written as set.ini; it must be found even where the file system distinguishes
    // case.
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
    // X is present but empty: ReadString returns the empty text, while ReadInteger falls back to
    // the default because there is no number to read.
    EXPECT_EQ(ini.ReadInteger("Other", "X", 5), 5);
    EXPECT_EQ(ini.ReadInteger("Other", "Z", 5), 5);
}

// The first object is destroyed at the end of the inner block, so the second one has to find the
// values in the store and not in shared members.
TEST(TRegistry, KeepsValuesInsideTheApplicationFolder) {
    TempInstallation install;
    {
        TRegistry reg;
        reg.RootKey = HKEY::HKEY_LOCAL_MACHINE;
        // With false as second argument OpenKey does not create a missing key, so the same call
        // with true must follow before anything can be written.
        EXPECT_FALSE(reg.OpenKey("SOFTWARE\\Maker\\Engine", false));
        ASSERT_TRUE(reg.OpenKey("SOFTWARE\\Maker\\Engine", true));
        reg.WriteString("DLLPath", install.Path() + "BDE");
        reg.WriteInteger("Count", 3);
        reg.CloseKey();
        // Writing needs an open key; after CloseKey there is none.
        EXPECT_THROW(reg.WriteString("x", "y"), EInvalidOperation);
    }
    TRegistry reg;
    reg.RootKey = HKEY::HKEY_LOCAL_MACHINE;
    // Neither a leading backslash nor the case of the letters makes it a different key.
    ASSERT_TRUE(reg.OpenKey("\\software\\maker\\engine", false));
    EXPECT_EQ(reg.ReadString("DLLPath"), install.Path() + "BDE");
    EXPECT_EQ(reg.ReadInteger("Count"), 3);
    // Reading a string value as an integer throws instead of converting or returning a default,
    // unlike TIniFile.
    EXPECT_THROW(reg.ReadInteger("DLLPath"), EInvalidOperation);
    EXPECT_TRUE(FileExists(install / "registry.ini"));
    // Each root key has its own tree, so the path created under the other root is not seen here.
    reg.RootKey = HKEY::HKEY_CURRENT_USER;
    EXPECT_FALSE(reg.KeyExists("SOFTWARE\\Maker\\Engine"));
}

// One object reads its file once: what it reads stays as read, however often. A write starts from the file as it
// is on disk, so what another object wrote in between is kept. A section given twice is the first one for reading
// and writing.
TEST(TIniFile, ReadsItsFileOnceAndWritesWithoutLosingWhatOthersWrote) {
    TempDir dir;
    WriteFile(dir / "a.ini", "[S]\r\nX=1\r\n[s]\r\nX=2\r\nY=3\r\n");
    TIniFile ini(dir / "a.ini");
    EXPECT_EQ(ini.ReadString("S", "X", ""), "1");
    // Y stands only in the second "[s]", which reading by name does not reach, although
    // ReadSections lists both.
    EXPECT_EQ(ini.ReadString("S", "Y", "none"), "none");
    TStringList sections;
    ini.ReadSections(sections);
    EXPECT_EQ(sections.CommaText(), "S,s");
    WriteFile(dir / "a.ini", "[S]\r\nX=9\r\n");
    EXPECT_EQ(ini.ReadString("S", "X", ""), "1") << "read once";
    TIniFile other(dir / "a.ini");
    EXPECT_EQ(other.ReadString("S", "X", ""), "9");
    other.WriteString("T", "Z", "8");
    ini.WriteString("S", "W", "5");
    EXPECT_EQ(ReadFile(dir / "a.ini"), "[S]\r\nX=9\r\nW=5\r\n\r\n[T]\r\nZ=8\r\n");
    // The write above reloaded the file, so this object now also sees the section the other one
    // added.
    EXPECT_EQ(ini.ReadString("t", "z", ""), "8");
    other.EraseSection("T");
    // This object last saw the file with [T] in it. Deleting starts from the file on disk again,
    // so the erased section does not come back.
    ini.DeleteKey("S", "X");
    EXPECT_EQ(ReadFile(dir / "a.ini"), "[S]\r\nW=5\r\n\r\n");
}

TEST(TIniFile, ValuesWithBlankOrQuotedEndsComeBackAsWritten) {
    TempDir dir;
    TIniFile ini(dir / "q.ini");
    // The value with control bytes needs its length given, since it contains a zero byte that
    // would end a plain C string. Its literal is split after \x01 because the following "c" would
    // otherwise be read as another hex digit.
    const std::string values[] = {" lead",
                                  "trail ",
                                  "\"quoted\"",
                                  "'single'",
                                  std::string("\x01"
                                              "ctl\x00",
                                              5),
                                  "a=b",
                                  ""};
    for (const std::string& v : values) {
        ini.WriteString("S", "K", v);
        // The default "?" is none of the values, so an empty value can be told from a missing key.
        EXPECT_EQ(ini.ReadString("S", "K", "?"), v);
    }
    // The quotes come off only as a pair: C has an opening quote and no closing one, so its quote
    // belongs to the value.
    WriteFile(dir / "w.ini", "[S]\r\nA=\"x y\"\r\nB='z'\r\nC=\"open\r\n");
    TIniFile written(dir / "w.ini");
    EXPECT_EQ(written.ReadString("S", "A", ""), "x y") << "one pair of quotes comes off, as the profile functions do";
    EXPECT_EQ(written.ReadString("S", "B", ""), "z");
    EXPECT_EQ(written.ReadString("S", "C", ""), "\"open");
    TStringList values2;
    written.ReadSectionValues("S", values2);
    EXPECT_EQ(values2.ToVector(), (std::vector<std::string>{"A=x y", "B=z", "C=\"open"}));
}

// Entries are plain lines split at the first "=". A line break in a value would start a new entry
// or section, and a key "A=B" would read back as key A with the value "B=x".
TEST(TIniFile, RefusesWhatWouldBreakTheFileIntoOtherEntries) {
    TempDir dir;
    TIniFile ini(dir / "b.ini");
    ini.WriteString("S", "K", "safe");
    const std::string before = ReadFile(dir / "b.ini");
    EXPECT_THROW(ini.WriteString("S", "K", "x\r\n[Other]\r\nK=injected"), EInvalidArgument);
    EXPECT_THROW(ini.WriteString("S", "K", "x\ny"), EInvalidArgument);
    EXPECT_THROW(ini.WriteString("S", "A=B", "x"), EInvalidArgument);
    EXPECT_THROW(ini.WriteString("S\n", "K", "x"), EInvalidArgument);
    // A refused write must leave the file byte for byte as it was.
    EXPECT_EQ(ReadFile(dir / "b.ini"), before);
}

// A temporary folder made the application folder, where the registry store lives.
struct AppDirScope {
    TempDir dir;
    // Member initialisers run before the constructor body, so this holds the old folder before it
    // is replaced. The destructor body puts it back before dir is destroyed.
    std::string previous = ApplicationDir();
    AppDirScope() { SetApplicationDir(dir.Path()); }
    ~AppDirScope() { SetApplicationDir(previous); }
};

TEST(TRegistry, KeysValuesAndTypes) {
    AppDirScope app;
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey("Software\\Lotto\\View\\Grid", true));
    // Line breaks, a control byte and a trailing blank would not survive as plain INI text, so
    // this value shows that strings are encoded on the way to the store and back.
    reg.WriteString("Text", "two\r\nlines and \x01 bytes ");
    reg.WriteInteger("Width", 40);
    EXPECT_EQ(reg.ReadString("Text"), "two\r\nlines and \x01 bytes ");
    EXPECT_EQ(reg.GetDataType("Width"), TRegDataType::rdInteger);
    EXPECT_EQ(reg.GetDataType("Text"), TRegDataType::rdString);
    EXPECT_EQ(reg.GetDataType("None"), TRegDataType::rdUnknown);
    TStringList names;
    reg.GetValueNames(names);
    EXPECT_EQ(names.ToVector(), (std::vector<std::string>{"Text", "Width"}));
    EXPECT_TRUE(reg.KeyExists("Software\\Lotto")) << "a key with sub-keys exists";
    // The path counts from the root key and not from the key still open, so no CloseKey is needed
    // in between.
    ASSERT_TRUE(reg.OpenKey("Software\\Lotto", false));
    // The list is filled afresh, and only with direct sub-keys: View appears, Grid below it does
    // not.
    reg.GetKeyNames(names);
    EXPECT_EQ(names.ToVector(), (std::vector<std::string>{"View"}));
    // Deleting a key takes its whole subtree along.
    EXPECT_TRUE(reg.DeleteKey("Software\\Lotto"));
    EXPECT_FALSE(reg.KeyExists("Software\\Lotto\\View\\Grid"));
    reg.RootKey = HKEY::HKEY_CURRENT_CONFIG;
    EXPECT_TRUE(reg.OpenKey("Display", true));
    reg.RootKey = HKEY::HKEY_DYN_DATA;
    EXPECT_FALSE(reg.KeyExists("Display"));
}

TEST(TRegIniFile, SectionsAreSubKeys) {
    AppDirScope app;
    TRegIniFile ini("Software\\Lotto");
    EXPECT_EQ(ini.ReadString("View", "Caption", "dflt"), "dflt");
    EXPECT_FALSE(ini.SectionExists("View")) << "reading creates nothing";
    ini.WriteString("View", "Caption", "Lotto");
    ini.WriteInteger("View", "Left", 12);
    // An empty section name stands for the key the object was built with.
    ini.WriteBool("", "OnRoot", true);
    EXPECT_EQ(ini.ReadInteger("View", "Left", 0), 12);
    EXPECT_EQ(ini.ReadString("View", "Left", ""), "12");
    EXPECT_TRUE(ini.ReadBool("", "OnRoot", false));
    // The comma operator guarantees that the write is finished before the value is read.
    EXPECT_DOUBLE_EQ((ini.WriteFloat("View", "Ratio", 0.25), ini.ReadFloat("View", "Ratio", 0)), 0.25);
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey("Software\\Lotto\\View", false));
    reg.WriteInteger("Typed", 7);
    EXPECT_EQ(ini.ReadInteger("View", "Typed", 0), 7) << "integer values read too";
    EXPECT_EQ(ini.ReadString("View", "Typed", ""), "7");
    ini.WriteString("Other", "X", "1");
    TStringList list;
    ini.ReadSections(list);
    // Sections, and the values below, come in the order they were created, not sorted.
    EXPECT_EQ(list.ToVector(), (std::vector<std::string>{"View", "Other"}));
    ini.ReadSectionValues("View", list);
    EXPECT_EQ(list.ToVector(), (std::vector<std::string>{"Caption=Lotto", "Left=12", "Ratio=0.25", "Typed=7"}));
    ini.DeleteKey("View", "Left");
    EXPECT_FALSE(ini.ValueExists("View", "Left"));
    ini.EraseSection("View");
    EXPECT_FALSE(ini.SectionExists("View"));
    EXPECT_TRUE(ini.SectionExists("Other"));
    // The values above went to the default root; under another root the same path finds nothing.
    TRegIniFile machine("Software\\Lotto", HKEY::HKEY_LOCAL_MACHINE);
    EXPECT_EQ(machine.ReadString("Other", "X", "none"), "none");
}

TEST(AppPaths, CommandLineBeatsEnvironmentAndEndsWithSlash) {
    TempDir dir;
    std::string previous = ApplicationDir();
    std::string arg0 = "morvenna", flag = "--appdir", value = dir.Path() + "sub";
    // InitApplicationDir takes argv as char*, so the arguments live in modifiable strings. The
    // folder is given without its final slash, which the call has to add.
    char* argv[] = {arg0.data(), flag.data(), value.data()};
    ::setenv("MORVENNA_APPDIR", "/tmp", 1);
    EXPECT_EQ(InitApplicationDir(3, argv), dir.Path() + "sub/");
    // With a count of 1 the flag behind the program name is not looked at, so the environment
    // variable decides.
    EXPECT_EQ(InitApplicationDir(1, argv), "/tmp/");
    ::unsetenv("MORVENNA_APPDIR");
    EXPECT_EQ(InitApplicationDir(1, argv), ExecutableDir());
    // The application folder is shared by the whole process, so the tests that run later need the
    // old one back.
    SetApplicationDir(previous);
}
