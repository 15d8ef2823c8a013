// Tests of files and paths and of mapped files (Files.h, FileMapping.h).
#include "platform/rtl/Classes.h"
#include "platform/rtl/FileMapping.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/SysUtils.h"
#include "tests/platform/rtl/FileSizeLimit.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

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

namespace {

// The names in Folder, hidden ones too, sorted.
std::vector<std::string> Files_Names(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(folder)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace

// A save killed half-way leaves its scratch file beside the target; the next save of that target removes it, and
// only what dead processes left under the target's own name (another target's and a running process's stay).
TEST(Files, ASaveRemovesWhatAKilledSaveOfItsTargetLeft) {
    struct Case {
        const char* kind;
        std::function<void(const std::string& from, const std::string& target)> save;
    };
    const Case cases[] = {
        {"copy",
         [](const std::string& from, const std::string& target) { ASSERT_TRUE(CopyFile(from, target, false)); }},
        {"save", [](const std::string& from, const std::string& target) { WriteWholeFile(target, ReadFile(from)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        TempDir dir;
        WriteFile(dir / "source", std::string(100000, 's'));
        const std::string target = dir / "saved.Tck";
        ASSERT_TRUE(testing_support::KilledWritingPast(4096, [&] { c.save(dir / "source", target); }));
        std::vector<std::string> left = Files_Names(dir.Path());
        ASSERT_EQ(left.size(), 2u);
        EXPECT_EQ(left[0].rfind(std::string(".saved.Tck.") + c.kind + "-", 0), 0u) << left[0];
        EXPECT_EQ(FileSize(dir / left[0]), 4096);
        const std::string others[] = {".other.Tck.copy-" + std::to_string(testing_support::EndedProcessId()),
                                      ".saved.Tck.save-1"}; // the first process always runs
        for (const std::string& other : others) WriteFile(dir / other, "kept");
        c.save(dir / "source", target);
        EXPECT_EQ(Files_Names(dir.Path()), (std::vector<std::string>{others[0], others[1], "saved.Tck", "source"}));
        EXPECT_EQ(ReadFile(target), ReadFile(dir / "source"));
    }
}

// The folders saves went to are listed for the next start, which removes what a killed save left in them.
TEST(Files, TheFoldersSavedToAreListedAndTheirStaleScratchFilesRemoved) {
    TempDir install, mine, yours;
    const std::string list = install / "Save_Folders.ini";
    KeepSaveFolders(list);
    WriteWholeFile(mine / "a.txt", "a");
    ASSERT_TRUE(CopyFile(mine / "a.txt", yours / "b.txt", false));
    WriteWholeFile(mine / "c.txt", "c"); // a folder listed once
    KeepSaveFolders("");
    WriteWholeFile(install / "not listed.txt", "x");
    EXPECT_EQ(ReadFile(list), yours.Path() + "\r\n" + mine.Path() + "\r\n");

    const std::string dead = std::to_string(testing_support::EndedProcessId());
    for (const std::string& scratch : {mine / (".a.txt.save-" + dead), yours / (".b.txt.copy-" + dead)})
        WriteFile(scratch, "half a save");
    EXPECT_EQ(RemoveStaleScratchFilesInSaveFolders(list), 2);
    EXPECT_EQ(Files_Names(mine.Path()), (std::vector<std::string>{"a.txt", "c.txt"}));
    EXPECT_EQ(Files_Names(yours.Path()), (std::vector<std::string>{"b.txt"}));
    EXPECT_EQ(RemoveStaleScratchFilesInSaveFolders(install / "missing.ini"), 0);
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

// ---- files that are no files, named errors and left-over scratch files ------------------------------------------

TEST(Files, APipeOrAFolderWhereAFileIsExpectedIsRefusedAtOnce) {
    TempDir dir;
    ASSERT_EQ(::mkfifo((dir / "pipe.Txt").c_str(), 0644), 0);
    ASSERT_TRUE(CreateDir(dir / "folder.Txt"));
    testing_support::HangGuard guard; // opening a pipe for reading would wait for a writer for ever
    for (const char* name : {"pipe.Txt", "folder.Txt"}) {
        SCOPED_TRACE(name);
        try {
            ReadWholeFile(dir / name);
            ADD_FAILURE() << "read";
        } catch (const EFOpenError& e) {
            EXPECT_NE(e.Message.find(dir / name), std::string::npos) << e.Message;
            EXPECT_NE(e.Message.find("not a regular file"), std::string::npos) << e.Message;
        }
        EXPECT_EQ(ReadFileHead(dir / name, 51), "");
        std::string why;
        EXPECT_FALSE(CopyFile(dir / name, dir / "copy.Txt", false, &why));
        EXPECT_NE(why.find("not a regular file"), std::string::npos) << why;
        EXPECT_FALSE(FileExists(dir / "copy.Txt"));
        EXPECT_EQ(OpenRegularFile(dir / name), -1);
    }
    // A missing file keeps the framework's plain message.
    try {
        ReadWholeFile(dir / "missing.Txt");
        ADD_FAILURE();
    } catch (const EFOpenError& e) {
        EXPECT_EQ(e.Message, "Cannot open file " + (dir / "missing.Txt"));
    }
}

TEST(Files, AFullDiskNamesTheFileAndTheCause) {
    TempDir dir;
    WriteFile(dir / "mainset.ini", "0\r\n4\r\n");
    const std::string big(64 * 1024, 'x');
    testing_support::FileSizeLimit limit(4096); // writes past it fail as on a full disk
    try {
        WriteWholeFile(dir / "mainset.ini", big);
        ADD_FAILURE();
    } catch (const EWriteError& e) {
        EXPECT_NE(e.Message.find(dir / "mainset.ini"), std::string::npos) << e.Message;
        EXPECT_NE(e.Message.find(SysErrorMessage(EFBIG)), std::string::npos) << e.Message;
    }
    EXPECT_EQ(ReadFile(dir / "mainset.ini"), "0\r\n4\r\n");
    try {
        TBufferedFileWriter out(dir / "print.txt");
        out.Write(big);
        out.Close();
        ADD_FAILURE();
    } catch (const EWriteError& e) {
        EXPECT_NE(e.Message.find(dir / "print.txt"), std::string::npos) << e.Message;
        EXPECT_NE(e.Message.find(SysErrorMessage(EFBIG)), std::string::npos) << e.Message;
    }
    std::string why;
    WriteFile(dir / "big.Txt", std::string(2048, 'y'));
    EXPECT_TRUE(CopyFile(dir / "big.Txt", dir / "copy.Txt", false, &why));
    WriteFile(dir / "copy.Txt", "old");
    WriteFile(dir / "bigger.Txt", std::string(4000, 'z'));
    {
        testing_support::FileSizeLimit tighter(1000);
        EXPECT_FALSE(CopyFile(dir / "bigger.Txt", dir / "copy.Txt", false, &why));
    }
    EXPECT_EQ(why, SysErrorMessage(EFBIG));
    EXPECT_EQ(ReadFile(dir / "copy.Txt"), "old");
}

TEST(Files, StaleScratchFilesOfEndedProcessesAreRemoved) {
    TempDir dir;
    const std::string ended = std::to_string(testing_support::EndedProcessId());
    const std::string mine = std::to_string(::getpid());
    const std::string running = std::to_string(::getppid());
    const std::vector<std::string> stale = {".Filters_Tickets.Txt.copy-" + ended, ".Filters.INI.save-" + ended,
                                            ".temp.txt.new-" + ended, ".Tmp_Filters_Tickets.Txt.copy-" + mine};
    const std::vector<std::string> kept = {".Can_Filters_Tickets.Txt.copy-" + running, // its process still runs
                                           "Filters_Tickets.Txt",
                                           ".hidden-" + ended,
                                           ".x.copy-12a",
                                           ".y.other-" + ended,
                                           "temp.txt.new-" + ended};
    for (const auto& n : stale) WriteFile(dir / n, "scratch");
    for (const auto& n : kept) WriteFile(dir / n, "keep");
    EXPECT_EQ(RemoveStaleScratchFiles(dir.Path()), static_cast<int>(stale.size()));
    std::vector<std::string> left = ListFiles(dir.Path(), "*");
    std::vector<std::string> expected = kept;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(left, expected);
    EXPECT_EQ(RemoveStaleScratchFiles(dir / "no such folder"), 0);
}

TEST(Files, ScratchFilesAreHiddenBesideTheirTarget) {
    EXPECT_EQ(ScratchFileName("/games/Lotto649/temp.txt", "new"),
              "/games/Lotto649/.temp.txt.new-" + std::to_string(::getpid()));
}

TEST(Files, AScratchFileTakesTheTargetsPlaceInOneStep) {
    TempDir dir;
    // A file is replaced and its old contents go; a missing target is made; a folder is left alone.
    WriteFile(dir / "target", "old");
    WriteFile(dir / ".target.new-1", "new");
    EXPECT_TRUE(ReplaceByScratchFile(dir / ".target.new-1", dir / "target"));
    EXPECT_EQ(ReadFile(dir / "target"), "new");
    EXPECT_EQ(ListFiles(dir.Path(), "*"), std::vector<std::string>{"target"});

    WriteFile(dir / ".fresh.new-1", "made");
    EXPECT_TRUE(ReplaceByScratchFile(dir / ".fresh.new-1", dir / "fresh"));
    EXPECT_EQ(ReadFile(dir / "fresh"), "made");

    ASSERT_TRUE(CreateDir(dir / "folder"));
    WriteFile(dir / ".folder.new-1", "file");
    EXPECT_FALSE(ReplaceByScratchFile(dir / ".folder.new-1", dir / "folder"));
    EXPECT_TRUE(DirectoryExists(dir / "folder"));
    EXPECT_EQ(ReadFile(dir / ".folder.new-1"), "file");
}
