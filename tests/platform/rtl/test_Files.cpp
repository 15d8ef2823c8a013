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
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <optional>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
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

// Every error of a file or a folder quotes its name as messages show names: a name cannot turn the rest of the message
// around, break its line or hide a part of itself.
TEST(Files, FileErrorsQuoteTheirNamesAsMessagesShowNames) {
    struct Case {
        const char* what;
        std::function<void(const std::string& at)> fail; // At: a name in a folder of its own
    };
    const std::string big(64 * 1024, 'x');
    const Case cases[] = {
        {"a missing file read", [](const std::string& at) { ReadWholeFile(at); }},
        {"a named pipe read",
         [](const std::string& at) {
             ASSERT_EQ(::mkfifo(at.c_str(), 0644), 0);
             ReadWholeFile(at);
         }},
        {"a save into a missing folder", [](const std::string& at) { WriteWholeFile(at + "/a.txt", "x"); }},
        {"a new file in a missing folder", [](const std::string& at) { WriteNewFile(at + "/a.txt", "x"); }},
        {"a new file past the disk's room",
         [&](const std::string& at) {
             testing_support::FileSizeLimit limit(4096);
             WriteNewFile(at, big);
         }},
        {"a save past the disk's room",
         [&](const std::string& at) {
             testing_support::FileSizeLimit limit(4096);
             WriteWholeFile(at, big);
         }},
        {"a writer past the disk's room",
         [&](const std::string& at) {
             testing_support::FileSizeLimit limit(4096);
             TBufferedFileWriter out(at);
             out.Write(big);
             out.Close();
         }},
        {"a missing file opened as a stream", [](const std::string& at) { TFileStream stream(at, fmOpenRead); }},
        {"a stream made in a missing folder", [](const std::string& at) { TFileStream stream(at + "/a", fmCreate); }},
        {"a missing file mapped", [](const std::string& at) { TFileMapping map(at); }},
        {"a scratch file in a missing folder", [](const std::string& at) { MakeTempFileName(at, "x"); }},
        {"a file kept aside with every scratch name taken",
         [](const std::string& at) {
             WriteFile(at, "kept");
             const std::string base = ScratchFileName(at, "old");
             for (int n = 0; n < 100; ++n) WriteFile(n == 0 ? base : base + "-" + std::to_string(n), "taken");
             KeptFile kept(at);
         }},
    };
    for (const testing_support::QuotedName& name : testing_support::QuotedNames()) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            TempDir dir;
            testing_support::HangGuard guard;
            try {
                c.fail(dir / name.Name);
                ADD_FAILURE() << "no error for " << name.Shown;
            } catch (const Exception& e) {
                testing_support::ExpectQuotes(e.Message, name);
            }
        }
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

    // A scratch file that is another name of the target's very file: only the scratch name goes, the target stays
    // that file, whether the file system exchanges two files in a rename or only renames.
    for (const bool exchange : {true, false}) {
        SCOPED_TRACE(exchange ? "renames that exchange" : "no renames that exchange");
        ASSERT_EQ(::link((dir / "target").c_str(), (dir / ".target.new-1").c_str()), 0);
        const bool previous = SetRenameExchangeRefused(!exchange);
        EXPECT_TRUE(ReplaceByScratchFile(dir / ".target.new-1", dir / "target"));
        SetRenameExchangeRefused(previous);
        EXPECT_EQ(ListFiles(dir.Path(), "*"), (std::vector<std::string>{"fresh", "target"}));
        EXPECT_EQ(ReadFile(dir / "target"), "new");
    }
    // Without such a rename, a scratch file still replaces a file of its own.
    WriteFile(dir / ".target.new-1", "newer");
    const bool previous = SetRenameExchangeRefused(true);
    EXPECT_TRUE(ReplaceByScratchFile(dir / ".target.new-1", dir / "target"));
    SetRenameExchangeRefused(previous);
    EXPECT_EQ(ReadFile(dir / "target"), "newer");
    EXPECT_EQ(ListFiles(dir.Path(), "*"), (std::vector<std::string>{"fresh", "target"}));

    ASSERT_TRUE(CreateDir(dir / "folder"));
    WriteFile(dir / ".folder.new-1", "file");
    EXPECT_FALSE(ReplaceByScratchFile(dir / ".folder.new-1", dir / "folder"));
    EXPECT_TRUE(DirectoryExists(dir / "folder"));
    EXPECT_EQ(ReadFile(dir / ".folder.new-1"), "file");
}

namespace {

// A scratch file started for a save of Target, Bytes written into it through the descriptor it was made with: its
// name.
std::string Files_WriteScratch(const std::string& target, std::string_view kind, std::string_view bytes) {
    std::string scratch;
    const int fd = StartScratchFile(target, kind, scratch);
    EXPECT_GE(fd, 0) << target;
    if (fd < 0) return scratch;
    EXPECT_EQ(::write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    ::close(fd);
    return scratch;
}

// The names in Folder, hidden ones too, sorted.
std::vector<std::string> Files_Names(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(folder)) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace

// A new file is put only where nothing stands, however the file system lets it be put there: whatever appears under
// the name after the file is written and before it is in place (a file, a named pipe, a link to a file of the user's,
// a link that leads nowhere, a folder) stays as it is, no file a link leads to is made or written, and no scratch file
// is left. A file that cannot be written whole leaves nothing under the name.
TEST(Files, ANewFileIsPutOnlyWhereNothingStands) {
    struct Way {
        const char* name;
        bool renames; // renames that replace nothing
        bool links;   // second names
    };
    const Way ways[] = {{"a rename that replaces nothing", true, true},
                        {"a second name", false, true},
                        {"made under its name", false, false}};
    struct Standing {
        const char* name;
        std::function<void(const std::string& at, const std::string& dir)> make;
    };
    const Standing standings[] = {
        {"nothing", nullptr},
        {"a file of the user's", [](const std::string& at, const std::string&) { WriteFile(at, "the user's"); }},
        {"a named pipe", [](const std::string& at, const std::string&) { ASSERT_EQ(::mkfifo(at.c_str(), 0644), 0); }},
        {"a link to a file of the user's",
         [](const std::string& at, const std::string& dir) {
             ASSERT_EQ(::symlink((dir + "/users").c_str(), at.c_str()), 0);
         }},
        {"a link that leads nowhere",
         [](const std::string& at, const std::string& dir) {
             ASSERT_EQ(::symlink((dir + "/gone").c_str(), at.c_str()), 0);
         }},
        {"a folder", [](const std::string& at, const std::string&) { ASSERT_TRUE(CreateDir(at)); }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        const bool renamesWere = SetRenameNoReplaceRefused(!way.renames);
        const bool linksWere = SetHardLinksRefused(!way.links);
        for (const Standing& standing : standings) {
            SCOPED_TRACE(standing.name);
            TempDir dir;
            const std::string name = dir / "new.Flt";
            WriteFile(dir / "users", "the user's");
            struct stat made {};
            const std::function<void()> previous = SetBeforeNewFilePlaced([&] {
                if (!standing.make) return;
                standing.make(name, dir.Path());
                ASSERT_EQ(::lstat(name.c_str(), &made), 0);
            });
            testing_support::HangGuard guard;
            const bool written = WriteNewFile(name, "made");
            SetBeforeNewFilePlaced(previous);
            EXPECT_EQ(Files_Names(dir.Path()), (std::vector<std::string>{"new.Flt", "users"}));
            EXPECT_EQ(ReadFile(dir / "users"), "the user's");
            if (!standing.make) {
                EXPECT_TRUE(written);
                EXPECT_EQ(ReadFile(name), "made");
                continue;
            }
            EXPECT_FALSE(written);
            struct stat after {};
            ASSERT_EQ(::lstat(name.c_str(), &after), 0);
            EXPECT_EQ(after.st_ino, made.st_ino);
            EXPECT_EQ(after.st_mode & S_IFMT, made.st_mode & S_IFMT);
        }
        for (const char* folder : {"missing", "full"}) {
            SCOPED_TRACE(folder);
            TempDir dir;
            const std::string name = std::string(folder) == "missing" ? dir / "missing/new.Flt" : dir / "new.Flt";
            try {
                testing_support::FileSizeLimit limit(4096); // writes past it fail as on a full disk
                WriteNewFile(name, std::string(64 * 1024, 'x'));
                ADD_FAILURE() << "written";
            } catch (const Exception& e) {
                EXPECT_NE(e.Message.find(name), std::string::npos) << e.Message;
                const int cause = std::string(folder) == "missing" ? ENOENT : EFBIG;
                EXPECT_NE(e.Message.find(SysErrorMessage(cause)), std::string::npos) << e.Message;
            }
            EXPECT_EQ(Files_Names(dir.Path()), std::vector<std::string>{});
        }
        SetRenameNoReplaceRefused(renamesWere);
        SetHardLinksRefused(linksWere);
    }
}

// A save killed half-way leaves its scratch file beside the target; the next save removes it. Files of the user's
// named like scratch files, beside the target or not, stay.
TEST(Files, ASaveRemovesWhatAKilledSaveLeftAndNoFileOfTheUsers) {
    struct Case {
        const char* kind;
        std::function<void(const std::string& from, const std::string& target)> save;
    };
    const Case cases[] = {
        {"copy",
         [](const std::string& from, const std::string& target) { ASSERT_TRUE(CopyFile(from, target, false)); }},
        {"save", [](const std::string& from, const std::string& target) { WriteWholeFile(target, ReadFile(from)); }},
        {"new",
         [](const std::string& from, const std::string& target) { EXPECT_TRUE(WriteNewFile(target, ReadFile(from))); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        testing_support::ScratchFileList list;
        TempDir dir;
        WriteFile(dir / "source", std::string(100000, 's'));
        const std::string target = dir / "saved.Tck";
        const std::string dead = std::to_string(testing_support::EndedProcessId());
        std::vector<std::string> users = {".saved.Tck.save-" + dead, ".saved.Tck.copy-" + dead, ".budget.save-2024",
                                          ".other.Tck.new-" + dead};
        for (const std::string& name : users) WriteFile(dir / name, "the user's");
        ASSERT_TRUE(testing_support::KilledWritingPast(4096, [&] { c.save(dir / "source", target); }));
        std::vector<std::string> left = Files_Names(dir.Path());
        ASSERT_EQ(left.size(), users.size() + 2);
        const auto killed = std::find_if(left.begin(), left.end(), [&](const std::string& name) {
            return std::find(users.begin(), users.end(), name) == users.end() && name != "source";
        });
        ASSERT_NE(killed, left.end());
        EXPECT_EQ(killed->rfind(std::string(".saved.Tck.") + c.kind + "-", 0), 0u) << *killed;
        EXPECT_EQ(FileSize(dir / *killed), 4096);

        c.save(dir / "source", target);
        std::vector<std::string> expected = users;
        expected.insert(expected.end(), {"saved.Tck", "source"});
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(Files_Names(dir.Path()), expected);
        for (const std::string& name : users) EXPECT_EQ(ReadFile(dir / name), "the user's") << name;
        EXPECT_EQ(ReadFile(target), ReadFile(dir / "source"));
    }
}

// Scratch files are listed before they are made, wherever the save goes: the next start removes what killed saves
// left, in every folder, and takes their names off the list; files of the user's named alike stay.
TEST(Files, AStartRemovesTheScratchFilesOfKilledSavesAndOnlyThose) {
    TempDir install, mine, yours;
    const std::string list = install / "Scratch_Files.txt";
    const std::string big(100000, 'b');
    WriteFile(mine / "a.txt", big);
    KeepScratchFileList(list);
    // A process killed in its second save, its first one half done. (A save of a later process would remove what
    // they left already.)
    ASSERT_TRUE(testing_support::KilledWritingPast(4096, [&] {
        Files_WriteScratch(mine / "b.txt", "save", "half a save");
        CopyFile(mine / "a.txt", yours / "c.txt", false);
    }));
    KeepScratchFileList("");
    ASSERT_EQ(ListFiles(mine.Path(), ".b.txt.save-*").size(), 1u);
    ASSERT_EQ(ListFiles(yours.Path(), ".c.txt.copy-*").size(), 1u);
    const std::string dead = std::to_string(testing_support::EndedProcessId());
    WriteFile(mine / (".b.txt.save-" + dead), "the user's");
    WriteFile(yours / ".budget.save-2024", "the user's");

    EXPECT_EQ(KeepScratchFileList(list), 2); // as the next start does
    KeepScratchFileList("");
    EXPECT_EQ(Files_Names(mine.Path()), (std::vector<std::string>{".b.txt.save-" + dead, "a.txt"}));
    EXPECT_EQ(Files_Names(yours.Path()), std::vector<std::string>{".budget.save-2024"});
    // Their names are off the list: the list is empty, and a file made under such a name later is the user's.
    EXPECT_EQ(ReadFile(list), "");
    EXPECT_EQ(KeepScratchFileList(list), 0);
    KeepScratchFileList("");
}

namespace {

// The working folder changed while the object lives.
class Files_WorkingFolder {
public:
    explicit Files_WorkingFolder(const std::string& folder) : previous_(std::filesystem::current_path()) {
        std::filesystem::current_path(folder);
    }
    ~Files_WorkingFolder() { std::filesystem::current_path(previous_); }

private:
    std::filesystem::path previous_;
};

} // namespace

// Each name on the list is taken as it stands: a name in other case, a relative one (however the working folder
// lies), a folder, a link, a missing file, a name taken off, a running process's are left; and only the program's own
// scratch files are removed: a file of the user's, a scratch name of another process than the line's, a name that
// holds a NUL (it would stand for the user's file before it), a line of a process in another pid namespace (a
// sandboxed instance sharing the installation) stay. What is left of the list names only what may still be removed.
TEST(Files, TheListOfScratchFilesIsTakenLiterally) {
    TempDir install, dir;
    const std::string list = install / "Scratch_Files.txt";
    const std::string dead = std::to_string(testing_support::EndedProcessId());
    const std::string other = std::to_string(testing_support::EndedProcessId());
    const std::string self = std::to_string(::getpid());
    const std::string running = std::to_string(::getppid());
    struct stat ns {};
    ASSERT_EQ(::stat("/proc/self/ns/pid", &ns), 0);
    const std::string space = std::to_string(ns.st_ino);
    const std::string elsewhere = std::to_string(ns.st_ino + 1);
    const std::string removed[] = {".a.txt.save-" + dead, ".i\n.txt.save-" + dead, ".j.txt.copy-" + self,
                                   ".k.Flt.new-" + dead + "-2", ".l.Txt.old-" + dead};
    const std::string kept[] = {".b.txt.save-" + dead,
                                ".c.txt.save-" + dead,
                                ".d.txt.save-" + running,
                                ".e.txt.save-" + dead,
                                ".i",
                                "precious",
                                "lotto",
                                ".m.txt.save-" + other,
                                ".n.txt.save-" + dead,
                                ".o.txt.save-" + dead,
                                ".p.txt.kept-" + dead,
                                ".save-" + dead};
    for (const std::string& name : removed) WriteFile(dir / name, "scratch");
    for (const std::string& name : kept) WriteFile(dir / name, "keep");
    ASSERT_TRUE(CreateDir(dir / (".f.txt.save-" + dead)));
    ASSERT_EQ(::symlink((dir / "precious").c_str(), (dir / (".g.txt.save-" + dead)).c_str()), 0);
    std::string lines;
    auto add = [&](const std::string& pid, const std::string& name) { lines += "+" + pid + " " + name + "\n"; };
    add(dead, dir / removed[0]);
    add(dead, dir / ".i\\n.txt.save-" + dead); // a line feed in the name, written escaped
    add(self, dir / removed[2]);               // this process's id: an earlier process's, at a start
    add(dead + "@" + space, dir / removed[3]); // this namespace named
    add(dead, dir / removed[4]);
    add(dead, dir / (".B.TXT.save-" + dead));
    add(dead, ".c.txt.save-" + dead);
    add(running, dir / kept[2]);
    add(dead, dir / kept[3]);
    lines += "-" + (dir / kept[3]) + "\n";
    add(dead, dir / (".f.txt.save-" + dead));
    add(dead, dir / (".g.txt.save-" + dead));
    add(dead, dir / (".h.txt.save-" + dead)); // gone
    add(dead, dir / "precious");
    add(dead, dir / "lotto"); // a line cut short: "+<pid> .../lotto 2024/.c.Flt.save-<pid>"
    add(dead, dir / kept[7]); // another process's scratch name
    lines += "+" + dead + " " + (dir / "lotto") + std::string(1, '\0') + "/.q.txt.save-" + dead + "\n";
    add(dead + "@" + elsewhere, dir / kept[8]);
    add(dead + "@" + elsewhere, dir / "gone");
    add(dead, dir / kept[10]);
    add(dead, dir / kept[11]);
    lines += "+12x " + (dir / "precious") + "\n+\n-\n+" + dead + "@ " + (dir / kept[9]) + "\n";
    WriteFile(list, lines);
    {
        Files_WorkingFolder working(dir.Path());
        EXPECT_EQ(KeepScratchFileList(list), 5);
        KeepScratchFileList("");
    }
    std::vector<std::string> expected(std::begin(kept), std::end(kept));
    expected.insert(expected.end(), {".f.txt.save-" + dead, ".g.txt.save-" + dead});
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(Files_Names(dir.Path()), expected);
    for (const std::string& name : kept) EXPECT_EQ(ReadFile(dir / name), "keep") << name;
    // The running process's line, in this namespace, and those of the other namespace, as they were.
    EXPECT_EQ(ReadFile(list), "+" + running + "@" + space + " " + (dir / kept[2]) + "\n+" + dead + "@" + elsewhere +
                                  " " + (dir / kept[8]) + "\n+" + dead + "@" + elsewhere + " " + (dir / "gone") + "\n");
}

// A line the list has no room for (its disk full) is taken back off at once: no part of it stays to name another
// file, such as "u/lotto" for a save into "u/lotto 2024/". The save goes on unlisted, and a later start removes
// nothing of the user's.
TEST(Files, AListLineCutShortByAFullDiskIsTakenBackOff) {
    TempDir install, dir;
    const std::string list = install / "Scratch_Files.txt";
    ASSERT_TRUE(ForceDirectories(dir / "u/lotto 2024"));
    WriteFile(dir / "u/lotto", "the user's");
    // A name pending on the list, of a process that runs: the save adds its line without a rewrite.
    const std::string pending = "+" + std::to_string(::getppid()) + " " + (dir / "u/.c.Flt.save-1") + "\n";
    WriteFile(list, pending);
    KeepScratchFileList(list);
    const std::string before = ReadFile(list);
    std::string scratch;
    {
        // The line's write stops just past "u/lotto".
        struct stat ns {};
        ASSERT_EQ(::stat("/proc/self/ns/pid", &ns), 0);
        const std::string cut =
            "\n+" + std::to_string(::getpid()) + "@" + std::to_string(ns.st_ino) + " " + (dir / "u/lotto");
        testing_support::FileSizeLimit full(static_cast<int64_t>(before.size() + cut.size()));
        scratch = Files_WriteScratch(dir / "u/lotto 2024/c.Flt", "save", "");
    }
    EXPECT_EQ(ReadFile(list), before);
    EXPECT_TRUE(FileExists(scratch)) << scratch;
    DiscardScratchFile(scratch);
    KeepScratchFileList("");
    EXPECT_EQ(KeepScratchFileList(list), 0);
    KeepScratchFileList("");
    EXPECT_EQ(ReadFile(dir / "u/lotto"), "the user's");
}

// The list is only ever read as a regular file of a list's size: a link (to a device that never ends), a named pipe,
// a folder or a file far larger than a list is set aside unread and a new list begun, and the start ends at once;
// where the folder takes no rename, it stays as it was, unread, and no list is kept.
TEST(Files, AListThatIsNoListIsSetAsideUnread) {
    struct Case {
        const char* name;
        std::function<void(const std::string& list)> make;
    };
    const Case cases[] = {
        {"a link to a device", [](const std::string& list) { ASSERT_EQ(::symlink("/dev/zero", list.c_str()), 0); }},
        {"a link to nothing",
         [](const std::string& list) { ASSERT_EQ(::symlink((list + ".missing").c_str(), list.c_str()), 0); }},
        {"a named pipe", [](const std::string& list) { ASSERT_EQ(::mkfifo(list.c_str(), 0644), 0); }},
        {"a folder", [](const std::string& list) { ASSERT_TRUE(CreateDir(list)); }},
        {"a gigabyte", [](const std::string& list) {
             WriteFile(list, "+1 /x/.y.save-1\n");
             ASSERT_EQ(::truncate(list.c_str(), int64_t{1} << 30), 0); // sparse: no room taken
         }}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir install, dir;
        const std::string list = install / "Scratch_Files.txt";
        c.make(list);
        struct stat made {};
        ASSERT_EQ(::lstat(list.c_str(), &made), 0);
        {
            testing_support::HangGuard guard(10); // reading /dev/zero or a gigabyte would take longer
            EXPECT_EQ(KeepScratchFileList(list), 0);
            const std::string scratch = Files_WriteScratch(dir / "a.txt", "save", "");
            KeepScratchFileList("");
            // The set-aside thing is the one that stood there; the new list is a list.
            struct stat aside {};
            ASSERT_EQ(::lstat((list + ".set-aside").c_str(), &aside), 0);
            EXPECT_EQ(aside.st_ino, made.st_ino);
            EXPECT_EQ(ReadFile(list).find(scratch), ReadFile(list).size() - scratch.size() - 1);
        }
    }
    // A folder that takes no rename: the link stays, unread, and the start is as quick.
    TempDir install;
    const std::string list = install / "Scratch_Files.txt";
    ASSERT_EQ(::symlink("/dev/zero", list.c_str()), 0);
    ::chmod(install.Path().c_str(), 0555);
    if (::access(install.Path().c_str(), W_OK) != 0) { // root can write anyway
        testing_support::HangGuard guard(10);
        EXPECT_EQ(KeepScratchFileList(list), 0);
        KeepScratchFileList("");
        EXPECT_TRUE(std::filesystem::is_symlink(list));
        EXPECT_FALSE(std::filesystem::exists(list + ".set-aside"));
    }
    ::chmod(install.Path().c_str(), 0755);
}

// A list whose lock another process keeps (stopped, or opened only to hold it) costs a start and a save the lock's
// wait and no more: the start removes nothing the shared list names meanwhile, the save is listed on the process's own
// list, and once the lock is free the next start removes what the shared list names.
TEST(Files, AListLockedByAnotherProcessDelaysTheStartAndTheSaveButHangsNeither) {
    TempDir install, dir;
    const std::string list = install / "Scratch_Files.txt";
    const std::string dead = std::to_string(testing_support::EndedProcessId());
    WriteFile(dir / (".a.txt.save-" + dead), "left by a killed save");
    WriteFile(list, "+" + dead + " " + (dir / (".a.txt.save-" + dead)) + "\n");
    const int holder = ::open(list.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(holder, 0);
    ASSERT_EQ(::flock(holder, LOCK_EX), 0); // another open of the list: its lock holds against this one's
    const int previous = SetScratchListLockWait(50);
    {
        testing_support::HangGuard guard(10);
        EXPECT_EQ(KeepScratchFileList(list), 0);
        WriteWholeFile(dir / "b.txt", "saved");
        KeepScratchFileList("");
    }
    EXPECT_EQ(ReadFile(dir / "b.txt"), "saved");
    EXPECT_EQ(Files_Names(dir.Path()), (std::vector<std::string>{".a.txt.save-" + dead, "b.txt"}));
    ::close(holder);
    EXPECT_EQ(KeepScratchFileList(list), 1);
    KeepScratchFileList("");
    SetScratchListLockWait(previous);
    EXPECT_EQ(Files_Names(dir.Path()), std::vector<std::string>{"b.txt"});
}

namespace {

// The milliseconds since Start.
double Files_MillisecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

} // namespace

// A list held by another process costs a start one wait in all, not one for each scratch file it makes: once a wait
// ran out, the saves that follow are listed on the process's own list at once, and save what they save. Once the lock
// is found free, saves are listed again, and a lock taken again is waited for again.
TEST(Files, AListHeldByAnotherProcessIsWaitedForOnceUntilItIsFree) {
    TempDir install, dir;
    const std::string list = install / "Scratch_Files.txt";
    constexpr int kWait = 300;
    const int previous = SetScratchListLockWait(kWait);
    {
        testing_support::FileLockedElsewhere holder(list);
        ASSERT_TRUE(holder.Held());
        const auto started = std::chrono::steady_clock::now();
        KeepScratchFileList(list);
        for (int i = 1; i <= 5; ++i) WriteWholeFile(dir / (std::to_string(i) + ".txt"), "saved " + std::to_string(i));
        const double took = Files_MillisecondsSince(started);
        EXPECT_GE(took, kWait);
        // Six waits before; one wait and five plain saves now, bounded generously for a loaded machine.
        EXPECT_LT(took, 3 * kWait);
    }
    for (int i = 1; i <= 5; ++i) EXPECT_EQ(ReadFile(dir / (std::to_string(i) + ".txt")), "saved " + std::to_string(i));
    WriteWholeFile(dir / "free.txt", "listed");
    EXPECT_NE(ReadFile(list).find(".free.txt.save-"), std::string::npos) << ReadFile(list);
    {
        testing_support::FileLockedElsewhere holder(list);
        ASSERT_TRUE(holder.Held());
        const auto started = std::chrono::steady_clock::now();
        WriteWholeFile(dir / "again.txt", "saved");
        EXPECT_GE(Files_MillisecondsSince(started), kWait);
    }
    KeepScratchFileList("");
    SetScratchListLockWait(previous);
}

// Scratch files made while another process holds the list go on a list of the process's own: a kill meanwhile leaves
// them to the next start, whether the lock is still held then or free again. From that list too, only the program's
// own scratch names of the process it is named after are removed; and a list whose names all came off goes.
TEST(Files, AScratchFileMadeWhileTheListIsHeldIsRemovedByTheNextStartAfterAKill) {
    const int previous = SetScratchListLockWait(50);
    for (const bool heldAtTheStart : {true, false}) {
        SCOPED_TRACE(heldAtTheStart ? "held at the next start" : "free at the next start");
        TempDir install, dir;
        const std::string list = install / "Scratch_Files.txt";
        const auto ownLists = [&] { return ListFiles(install.Path(), "Scratch_Files.txt.own-*"); };
        const std::string other = std::to_string(testing_support::EndedProcessId());
        const std::vector<std::string> users = {"precious", ".b.txt.save-" + other};
        for (const std::string& name : users) WriteFile(dir / name, "the user's");
        std::optional<testing_support::FileLockedElsewhere> holder(std::in_place, list);
        ASSERT_TRUE(holder->Held());
        testing_support::HangGuard guard(10);
        ASSERT_TRUE(testing_support::DiedBySignal(SIGKILL, [&] {
            KeepScratchFileList(list);
            WriteWholeFile(dir / "saved.txt", "saved");
            if (!ownLists().empty()) std::exit(1); // its last name came off
            Files_WriteScratch(dir / "temp.txt", "new", "half a run");
            ::kill(::getpid(), SIGKILL);
        }));
        const std::vector<std::string> left = ListFiles(dir.Path(), ".temp.txt.new-*");
        ASSERT_EQ(left.size(), 1u);
        const std::string killed = left[0].substr(left[0].rfind('-') + 1);
        ASSERT_EQ(ownLists().size(), 1u);
        // Lines naming files of the user's on the killed process's own list.
        const std::string own = install / ownLists()[0];
        WriteFile(own, ReadFile(own) + "+" + killed + " " + (dir / users[0]) + "\n+" + killed + " " + (dir / users[1]) +
                           "\n");
        if (!heldAtTheStart) holder.reset();
        EXPECT_EQ(KeepScratchFileList(list), 1);
        KeepScratchFileList("");
        std::vector<std::string> expected = users;
        expected.push_back("saved.txt");
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(Files_Names(dir.Path()), expected);
        for (const std::string& name : users) EXPECT_EQ(ReadFile(dir / name), "the user's") << name;
        EXPECT_TRUE(ownLists().empty());
    }
    SetScratchListLockWait(previous);
}

// A name too long for its scratch file's additions is saved in place, as a folder that takes no new files is; only a
// regular file is written so: a named pipe under such a name is refused at once, not waited on for a reader.
TEST(Files, ASaveInPlaceWritesOnlyARegularFile) {
    TempDir dir;
    const std::string name = dir / std::string(250, 'n');
    WriteFile(name, "old");
    WriteWholeFile(name, "new");
    EXPECT_EQ(ReadFile(name), "new");
    ASSERT_EQ(::unlink(name.c_str()), 0);
    ASSERT_EQ(::mkfifo(name.c_str(), 0644), 0);
    testing_support::HangGuard guard(10);
    EXPECT_THROW(WriteWholeFile(name, "new"), EFCreateError);
}

// Every save that replaces its target through a scratch file keeps the target's permissions, and a link stays a
// link: the file it leads to (in another folder, by a full or a relative name, or not there yet) is replaced, its
// scratch file beside it.
TEST(Files, ASaveKeepsItsTargetsModeAndLink) {
    TempDir dir;
    WriteFile(dir / "source", "new");
    struct Save {
        const char* name;
        std::function<void(const std::string& target)> save;
    };
    const Save saves[] = {
        {"CopyFile", [&](const std::string& target) { ASSERT_TRUE(CopyFile(dir / "source", target, false)); }},
        {"WriteWholeFile", [](const std::string& target) { WriteWholeFile(target, "new"); }},
        {"TStringList",
         [](const std::string& target) {
             TStringList lines;
             lines.SetText("new");
             lines.SaveToFile(target);
         }},
        {"StartScratchFile",
         [](const std::string& target) {
             const std::string scratch = Files_WriteScratch(target, "new", "new");
             ASSERT_TRUE(ReplaceByScratchFile(scratch, target));
         }},
    };
    enum class Way { Plain, Link, RelativeLink, DanglingLink };
    for (const Save& s : saves) {
        for (Way way : {Way::Plain, Way::Link, Way::RelativeLink, Way::DanglingLink}) {
            SCOPED_TRACE(std::string(s.name) + " " + std::to_string(static_cast<int>(way)));
            TempDir here, there;
            const std::string file = (way == Way::Plain ? here : there) / "target.txt";
            std::string named = file;
            if (way != Way::DanglingLink) {
                WriteFile(file, "old");
                ASSERT_EQ(::chmod(file.c_str(), 0600), 0);
            }
            if (way != Way::Plain) {
                named = here / "link.txt";
                const std::string to =
                    way == Way::RelativeLink
                        ? "../" + std::filesystem::path(there.Path()).parent_path().filename().string() + "/target.txt"
                        : file;
                ASSERT_EQ(::symlink(to.c_str(), named.c_str()), 0);
            }
            s.save(named);
            EXPECT_EQ(ReadFile(file), s.name == std::string("TStringList") ? "new\r\n" : "new");
            struct stat st {};
            ASSERT_EQ(::stat(file.c_str(), &st), 0);
            if (way != Way::DanglingLink) {
                EXPECT_EQ(st.st_mode & 07777, 0600u);
            }
            if (way != Way::Plain) {
                ASSERT_EQ(::lstat(named.c_str(), &st), 0);
                EXPECT_TRUE(S_ISLNK(st.st_mode));
                EXPECT_EQ(Files_Names(here.Path()), std::vector<std::string>{"link.txt"});
                EXPECT_EQ(Files_Names(there.Path()), std::vector<std::string>{"target.txt"});
            } else {
                EXPECT_EQ(Files_Names(here.Path()), std::vector<std::string>{"target.txt"});
            }
        }
    }
    // A save killed half-way through a link leaves its scratch file beside the file the link leads to.
    TempDir here, there;
    WriteFile(there / "target.txt", "old");
    ASSERT_EQ(::symlink((there / "target.txt").c_str(), (here / "link.txt").c_str()), 0);
    ASSERT_TRUE(
        testing_support::KilledWritingPast(4096, [&] { WriteWholeFile(here / "link.txt", std::string(100000, 'x')); }));
    EXPECT_EQ(Files_Names(here.Path()), std::vector<std::string>{"link.txt"});
    EXPECT_EQ(ListFiles(there.Path(), ".target.txt.save-*").size(), 1u);
    EXPECT_EQ(ReadFile(there / "target.txt"), "old");
}

// A link (to a file of the user's, or to nothing) or a named pipe standing at a save's scratch name is passed by: the
// save makes a file of its own under the next name and writes nothing through what it found.
TEST(Files, ASaveWritesOnlyIntoTheScratchFileItMade) {
    TempDir dir;
    WriteFile(dir / "source", "new");
    const std::string target = dir / "c.Flt";
    struct Writer {
        const char* name;
        const char* kind;
        std::function<void()> save;
        const char* after;
    };
    const Writer writers[] = {
        {"CopyFile", "copy", [&] { EXPECT_TRUE(CopyFile(dir / "source", target, false)); }, "new"},
        {"WriteWholeFile", "save", [&] { WriteWholeFile(target, "new"); }, "new"},
        {"KeptFile", "old",
         [&] {
             KeptFile kept(target);
             WriteWholeFile(target, "new");
         },
         "old"},
    };
    for (const Writer& w : writers) {
        SCOPED_TRACE(w.name);
        testing_support::ScratchFileList list;
        testing_support::ExpectASavePassesWhatStandsAtItsScratchName(
            target, w.kind, [&] { WriteFile(target, "old"), w.save(); },
            [&] {
                EXPECT_EQ(ReadFile(target), w.after);
                // Nothing of the save's own is left beside what it passed by.
                const std::vector<std::string> names = Files_Names(dir.Path());
                EXPECT_EQ(std::count_if(names.begin(), names.end(), [](const std::string& n) { return n[0] == '.'; }),
                          1);
            });
    }
}

// Where every name a scratch file of a command may take is taken (by folders, files or links of the user's), the
// command refuses, says that no scratch name was free rather than that a file exists, and the file stays as it was:
// a save, a copy over the file, and the file kept aside for a command, with second names and without.
TEST(Files, ARefusalForWantOfAScratchNameSaysSo) {
    struct Case {
        const char* what;
        const char* kind;
        bool links;
        std::function<std::string(const std::string&, const std::string&)> refusal; // target, source
    } const cases[] = {
        {"a save", "save", true,
         [](const std::string& target, const std::string&) {
             try {
                 WriteWholeFile(target, "new");
             } catch (const EFCreateError& e) {
                 return e.Message;
             }
             return std::string("saved");
         }},
        {"a copy", "copy", true,
         [](const std::string& target, const std::string& source) {
             std::string why = "copied";
             CopyFile(source, target, false, &why);
             return why;
         }},
        {"a file kept aside", "old", true,
         [](const std::string& target, const std::string&) {
             try {
                 KeptFile kept(target);
             } catch (const EFCreateError& e) {
                 return e.Message;
             }
             return std::string("kept");
         }},
        {"a file kept aside where it gets no second name", "old", false,
         [](const std::string& target, const std::string&) {
             try {
                 KeptFile kept(target);
             } catch (const EFCreateError& e) {
                 return e.Message;
             }
             return std::string("kept");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        const std::string target = dir / "a.txt";
        WriteFile(target, "old");
        WriteFile(dir / "source.txt", "new");
        const std::string base = ScratchFileName(target, c.kind);
        for (int n = 0; n < 100; ++n) ASSERT_TRUE(CreateDir(n ? base + "-" + std::to_string(n) : base));
        const bool linksWere = SetHardLinksRefused(!c.links);
        const std::string refusal = c.refusal(target, dir / "source.txt");
        SetHardLinksRefused(linksWere);
        EXPECT_NE(refusal.find("o scratch name beside it was free: all 100 are taken."), std::string::npos) << refusal;
        EXPECT_EQ(refusal.find(SysErrorMessage(EEXIST)), std::string::npos) << refusal;
        EXPECT_EQ(refusal.find("second name"), std::string::npos) << refusal;
        if (c.kind != std::string("copy")) {
            EXPECT_NE(refusal.find(target), std::string::npos) << refusal;
        }
        EXPECT_EQ(ReadFile(target), "old");
        EXPECT_EQ(Files_Names(dir.Path()).size(), 102u);
    }
}

// What stands under a scratch name once the save has written it is put in the target's place only when it is still a
// regular file: a link put there meanwhile (to a private file of the user's) or a named pipe is refused, the file the
// link leads to keeps its mode and bytes, and the target stays as it was.
TEST(Files, AScratchFileReplacedWhileItIsWrittenIsNotPutInPlace) {
    TempDir dir;
    const std::string target = dir / "c.Flt";
    const std::string victim = dir / "victim.txt";
    WriteFile(victim, "the user's");
    ASSERT_EQ(::chmod(victim.c_str(), 0600), 0);
    struct Case {
        const char* name;
        std::function<int(const std::string& scratch)> put;
    } const cases[] = {
        {"a link to a private file",
         [&](const std::string& scratch) { return ::symlink(victim.c_str(), scratch.c_str()); }},
        {"a named pipe", [](const std::string& scratch) { return ::mkfifo(scratch.c_str(), 0600); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::HangGuard guard(10); // a named pipe in the target's place would hold up its reading
        WriteFile(target, "old");
        ASSERT_EQ(::chmod(target.c_str(), 0644), 0);
        const std::string scratch = Files_WriteScratch(target, "save", "new");
        ASSERT_EQ(::unlink(scratch.c_str()), 0);
        ASSERT_EQ(c.put(scratch), 0);
        EXPECT_FALSE(ReplaceByScratchFile(scratch, target));
        struct stat st {};
        ASSERT_EQ(::lstat(target.c_str(), &st), 0);
        ASSERT_TRUE(S_ISREG(st.st_mode));
        EXPECT_EQ(ReadFile(target), "old");
        ASSERT_EQ(::stat(victim.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, 0600u);
        EXPECT_EQ(ReadFile(victim), "the user's");
        DiscardScratchFile(scratch);
        EXPECT_EQ(::unlink(scratch.c_str()), 0); // left as it stands
    }
}

// A file kept while a command replaces it comes back when the command fails, and goes when it went through: kept
// under a second name, or, where the file system gives it none, as a copy with the file's mode and modification
// time. Where not even the copy can be made, the command is refused before anything is replaced.
TEST(Files, AKeptFileComesBackUnlessReleased) {
    testing_support::ScratchFileList list;
    TempDir dir;
    const std::string file = dir / "tickets.Txt";
    struct Case {
        const char* name;
        bool there;    // the file is there before
        bool replaced; // the command replaced it
        bool release;
        const char* after; // its contents afterwards; null: no file
    } cases[] = {
        {"failed after the file was replaced", true, true, false, "old"},
        {"failed before", true, false, false, "old"},
        {"went through", true, true, true, "new"},
        {"failed after it made the file", false, true, false, nullptr},
        {"made the file", false, true, true, "new"},
    };
    for (const bool links : {true, false}) {
        SCOPED_TRACE(links ? "second names" : "no second names: a copy");
        std::optional<testing_support::NoHardLinks> noLinks;
        if (!links) noLinks.emplace();
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            std::filesystem::remove(file);
            struct stat before {};
            if (c.there) {
                WriteFile(file, "old");
                ASSERT_EQ(::chmod(file.c_str(), 0640), 0);
                // Written long ago, so that a file made now cannot share its time.
                const timespec longAgo[2] = {{0, UTIME_OMIT}, {1500000000, 123456789}};
                ASSERT_EQ(::utimensat(AT_FDCWD, file.c_str(), longAgo, 0), 0);
                ASSERT_EQ(::stat(file.c_str(), &before), 0);
            }
            {
                KeptFile kept(file);
                if (c.replaced) WriteWholeFile(file, "new");
                if (c.release) kept.Release();
            }
            if (c.after)
                EXPECT_EQ(ReadFile(file), c.after);
            else
                EXPECT_FALSE(std::filesystem::exists(file));
            EXPECT_EQ(Files_Names(dir.Path()),
                      c.after ? std::vector<std::string>{"tickets.Txt"} : std::vector<std::string>{});
            struct stat after {};
            if (c.there && ::stat(file.c_str(), &after) == 0) {
                EXPECT_EQ(after.st_mode & 07777, 0640u);
                // A file put back is as old as it was: what was made from it is not taken for older than it.
                if (!c.release) {
                    EXPECT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
                    EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
                }
                // A file the command never replaced is the same file still.
                if (!c.replaced) {
                    EXPECT_EQ(after.st_ino, before.st_ino);
                }
            }
        }
        // A command killed while the file is kept leaves the old file under a listed name, which the next start
        // removes.
        WriteFile(file, "old");
        ASSERT_TRUE(testing_support::DiedBySignal(SIGKILL, [&] {
            KeptFile kept(file);
            WriteWholeFile(file, "new");
            ::kill(::getpid(), SIGKILL);
        }));
        EXPECT_EQ(ListFiles(dir.Path(), ".tickets.Txt.old-*").size(), 1u);
        EXPECT_EQ(KeepScratchFileList(list.File()), 1);
        EXPECT_EQ(Files_Names(dir.Path()), std::vector<std::string>{"tickets.Txt"});
        EXPECT_EQ(ReadFile(file), "new");
    }
    // What another process put under the kept name meanwhile (a link to a file of the user's, a named pipe) is not
    // put in the file's place: the command's file stays, the file the link leads to is untouched, and what was put
    // there is left as it stands.
    const std::string victim = dir / "victim.txt";
    for (const bool link : {true, false}) {
        SCOPED_TRACE(link ? "a link" : "a named pipe");
        WriteFile(file, "old");
        WriteFile(victim, "the user's");
        std::string name;
        {
            testing_support::HangGuard guard(10);
            KeptFile kept(file);
            WriteWholeFile(file, "new");
            const std::vector<std::string> keptNames = ListFiles(dir.Path(), ".tickets.Txt.old-*");
            ASSERT_EQ(keptNames.size(), 1u);
            name = dir / keptNames[0];
            ASSERT_EQ(::unlink(name.c_str()), 0);
            ASSERT_EQ(link ? ::symlink(victim.c_str(), name.c_str()) : ::mkfifo(name.c_str(), 0644), 0);
        }
        struct stat st {};
        ASSERT_EQ(::lstat(file.c_str(), &st), 0);
        EXPECT_TRUE(S_ISREG(st.st_mode));
        EXPECT_EQ(ReadFile(file), "new");
        EXPECT_EQ(ReadFile(victim), "the user's");
        std::filesystem::remove(victim);
        EXPECT_EQ(::unlink(name.c_str()), 0);
        EXPECT_EQ(Files_Names(dir.Path()), std::vector<std::string>{"tickets.Txt"});
    }

    // No second name and no room for a copy: refused, with the file and the reason named, and nothing changed.
    testing_support::NoHardLinks noLinks;
    WriteFile(file, std::string(8192, 'o'));
    try {
        testing_support::FileSizeLimit full(4096);
        KeptFile kept(file);
        ADD_FAILURE() << "kept";
    } catch (const EFCreateError& e) {
        EXPECT_EQ(e.Message.rfind("Nothing was changed: \"" + file + "\"", 0), 0u) << e.Message;
        EXPECT_NE(e.Message.find(SysErrorMessage(EFBIG)), std::string::npos) << e.Message;
    }
    EXPECT_EQ(ReadFile(file), std::string(8192, 'o'));
    EXPECT_EQ(Files_Names(dir.Path()), std::vector<std::string>{"tickets.Txt"});
}

// A large file replaced by a save, or let go by a command that kept it, is freed aside: the save returns with the old
// file still under its listed scratch name, a save of the same file meanwhile passes that name by, and once freed
// nothing stays. A small file is freed at once. A kill before it is freed leaves it to the next start to remove; the
// process's end frees it.
TEST(Files, ALargeReplacedFileIsFreedAsideAndNeverLeftBehind) {
    TempDir dir;
    testing_support::ScratchFileList list;
    const std::string target = dir / "big.txt";
    const std::string big(2 << 20, 'b');
    const auto scratchNames = [&] { return ListFiles(dir.Path(), ".big.txt.*"); };
    WriteFile(target, big);
    const bool wasHeld = SetFreeingHeld(true);
    WriteWholeFile(target, big + "2");
    EXPECT_EQ(ReadFile(target), big + "2");
    const std::string pid = std::to_string(::getpid());
    EXPECT_EQ(scratchNames(), std::vector<std::string>{".big.txt.save-" + pid});
    WriteWholeFile(target, "3");
    EXPECT_EQ(scratchNames(), (std::vector<std::string>{".big.txt.save-" + pid, ".big.txt.save-" + pid + "-1"}));
    EXPECT_EQ(ReadFile(dir / (".big.txt.save-" + pid)), big);
    // Small: freed at once.
    WriteWholeFile(target, "4");
    EXPECT_EQ(scratchNames().size(), 2u);
    {
        WriteFile(dir / "kept.txt", big);
        KeptFile kept(dir / "kept.txt");
        std::filesystem::remove(dir / "kept.txt");
        WriteFile(dir / "kept.txt", "new");
        kept.Release();
        EXPECT_EQ(ListFiles(dir.Path(), ".kept.txt.old-*").size(), 1u);
    }
    FinishFreeingFiles();
    EXPECT_EQ(Files_Names(dir.Path()), (std::vector<std::string>{"big.txt", "kept.txt"}));
    EXPECT_EQ(ReadFile(target), "4");

    // Killed before it was freed: the next start removes it.
    WriteFile(target, big);
    ASSERT_TRUE(testing_support::DiedBySignal(SIGKILL, [&] {
        SetFreeingHeld(true);
        WriteWholeFile(target, "5");
        ::kill(::getpid(), SIGKILL);
    }));
    EXPECT_EQ(scratchNames().size(), 1u);
    EXPECT_EQ(KeepScratchFileList(list.File()), 1);
    EXPECT_EQ(Files_Names(dir.Path()), (std::vector<std::string>{"big.txt", "kept.txt"}));
    EXPECT_EQ(ReadFile(target), "5");

    // Ended before it was freed: the end frees it.
    WriteFile(target, big);
    const pid_t child = ::fork();
    if (child == 0) {
        SetFreeingHeld(true);
        WriteWholeFile(target, "6");
        std::exit(0);
    }
    ASSERT_GT(child, 0);
    ::waitpid(child, nullptr, 0);
    EXPECT_EQ(Files_Names(dir.Path()), (std::vector<std::string>{"big.txt", "kept.txt"}));
    EXPECT_EQ(ReadFile(target), "6");
    SetFreeingHeld(wasHeld);
}
