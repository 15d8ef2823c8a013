#include "platform/rtl/FileMapping.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/SysUtils.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace rtl;
using testing_support::ReadFile;
using testing_support::TempDir;
using testing_support::WriteFile;

TEST(Files, LookupsIgnoreCaseComponentByComponent) {
    TempDir dir;
    ASSERT_TRUE(CreateDir(dir / "Lotto649"));
    WriteFile(dir / "Lotto649/Filters.INI", "x");
    struct Case {
        const char* name;
        bool exists;
    } cases[] = {{"Lotto649/Filters.INI", true},
                 {"LOTTO649/filters.ini", true},
                 {"lotto649/FILTERS.Ini", true},
                 {"lotto649/Filters.INIx", false},
                 {"other/Filters.INI", false}};
    for (const auto& c : cases) EXPECT_EQ(FileExists(dir / c.name), c.exists) << c.name;
    EXPECT_TRUE(DirectoryExists(dir / "LOTTO649"));
    EXPECT_FALSE(FileExists(dir / "LOTTO649"));
    EXPECT_EQ(ResolvePath(dir / "lotto649/filters.ini"), dir / "Lotto649/Filters.INI");
    // A name that matches nothing keeps its spelling, so a new file is made as asked.
    EXPECT_EQ(ResolvePath(dir / "lotto649/New.Txt"), dir / "Lotto649/New.Txt");
    EXPECT_TRUE(DeleteFile(dir / "lotto649/FILTERS.INI"));
    EXPECT_FALSE(FileExists(dir / "Lotto649/Filters.INI"));
}

TEST(Files, CopyHonoursTheOverwriteFlagAndReportsFailure) {
    TempDir dir;
    WriteFile(dir / "a.txt", "new");
    WriteFile(dir / "b.txt", "old");
    EXPECT_FALSE(CopyFile(dir / "a.txt", dir / "b.txt", true));
    EXPECT_EQ(ReadFile(dir / "b.txt"), "old");
    EXPECT_TRUE(CopyFile(dir / "a.txt", dir / "B.TXT", false));
    EXPECT_EQ(ReadFile(dir / "b.txt"), "new");
    EXPECT_FALSE(CopyFile(dir / "missing.txt", dir / "c.txt", false));
    EXPECT_FALSE(FileExists(dir / "c.txt"));
    EXPECT_FALSE(CopyFile(dir / "a.txt", dir / "nofolder/c.txt", false));
    // A target that cannot be written leaves its old content and reports failure.
    ASSERT_TRUE(CreateDir(dir / "ro"));
    WriteFile(dir / "ro/t.txt", "keep");
    ::chmod((dir / "ro").c_str(), 0555);
    if (::access((dir / "ro").c_str(), W_OK) != 0) { // root can write anyway
        EXPECT_FALSE(CopyFile(dir / "a.txt", dir / "ro/t.txt", false));
        EXPECT_EQ(ReadFile(dir / "ro/t.txt"), "keep");
    }
    ::chmod((dir / "ro").c_str(), 0755);
    // No scratch file stays behind.
    EXPECT_EQ(ListFiles(dir.Path(), "*").size(), 2u);
}

TEST(Files, HeadAndSizeOfShortAndMissingFiles) {
    TempDir dir;
    WriteFile(dir / "short", "01 02");
    EXPECT_EQ(ReadFileHead(dir / "short", 51), "01 02");
    EXPECT_EQ(ReadFileHead(dir / "missing", 51), "");
    EXPECT_EQ(FileSize(dir / "short"), 5);
    EXPECT_EQ(FileSize(dir / "missing"), -1);
    EXPECT_TRUE(CreateEmptyFile(dir / "empty"));
    EXPECT_EQ(FileSize(dir / "empty"), 0);
    EXPECT_THROW(ReadWholeFile(dir / "missing"), EFOpenError);
    EXPECT_GT(DiskFree(dir / "not/yet/there"), 0);
}

TEST(Files, ListFilesIsSortedAndMatchesMasksWithoutCase) {
    TempDir dir;
    for (const char* n : {"05-10-3-3.DB", "05-09-3-3.db", "readme.txt", "05-12-4-3.DB"}) WriteFile(dir / n, "");
    ASSERT_TRUE(CreateDir(dir / "05-99-3-3.DB"));
    auto names = ListFiles(dir.Path(), "*.db");
    EXPECT_EQ(names, (std::vector<std::string>{"05-09-3-3.db", "05-10-3-3.DB", "05-12-4-3.DB"}));
    EXPECT_TRUE(MatchesMask("0P-NN-X-Y.DB", "0?-*.db"));
    EXPECT_FALSE(MatchesMask("a.dbx", "*.db"));
}

TEST(Files, FoldersAreMadeWholeAndRemoved) {
    TempDir dir;
    EXPECT_TRUE(ForceDirectories(dir / "a/b/c"));
    EXPECT_TRUE(DirectoryExists(dir / "A/B/C"));
    EXPECT_TRUE(ForceDirectories(dir / "a/b/c")); // already there
    EXPECT_FALSE(CreateDir(dir / "a"));           // exists
    EXPECT_FALSE(CreateDir(dir / "x/y"));         // no parent
    WriteFile(dir / "a/file", "");
    EXPECT_FALSE(ForceDirectories(dir / "a/file/d"));
    EXPECT_FALSE(RemoveDir(dir / "a/b")); // not empty
    EXPECT_TRUE(RemoveDir(dir / "a/b/c"));
    EXPECT_FALSE(DirectoryExists(dir / "a/b/c"));
}

TEST(Files, PathPieces) {
    EXPECT_EQ(ExtractFilePath("/a/b/c.Txt"), "/a/b/");
    EXPECT_EQ(ExtractFileName("/a/b/c.Txt"), "c.Txt");
    EXPECT_EQ(ExtractFileExt("/a/b.x/c.Tck"), ".Tck");
    EXPECT_EQ(ExtractFileExt("/a/b.x/c"), "");
    EXPECT_EQ(ChangeFileExt("/a/c.Txt", ".db"), "/a/c.db");
    EXPECT_EQ(IncludeTrailingPathDelimiter("/a"), "/a/");
    EXPECT_EQ(ExcludeTrailingPathDelimiter("/a/"), "/a");
}

TEST(FileMapping, MapsWholeFilesIncludingEmptyOnes) {
    TempDir dir;
    WriteFile(dir / "t.txt", "01 02  \r\n");
    TFileMapping map(dir / "T.TXT");
    EXPECT_EQ(map.View(), "01 02  \r\n");
    WriteFile(dir / "e.txt", "");
    TFileMapping empty(dir / "e.txt");
    EXPECT_EQ(empty.Size(), 0);
    EXPECT_THROW(TFileMapping(dir / "missing"), EFOpenError);
}
