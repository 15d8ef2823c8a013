// What every test uses: temporary folders, a temporary copy of the installation as the application folder, and
// byte-exact file reading and writing.
#pragma once

#include "platform/rtl/Desktop.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace testing_support {

// A fresh folder below the system's temporary folder, removed with everything in it when the object dies.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    // The folder, ending with "/".
    const std::string& Path() const { return path_; }
    std::string operator/(std::string_view name) const { return path_ + std::string(name); }

private:
    std::string path_;
};

// A temporary copy of the pristine installation the build laid out from data/ (build/installation-template, never
// touched by running the program), made the application folder while the object lives. Its "wheels" folder is a
// link to the template's: the program only reads the wheel formula tables, and a test must not write them.
class TempInstallation {
public:
    TempInstallation();
    ~TempInstallation();
    const std::string& Path() const { return dir_.Path(); }
    std::string operator/(std::string_view name) const { return dir_ / name; }

private:
    TempDir dir_;
    std::string previous_;
};

// The folder of test fixtures (tests/data/), ending with "/".
std::string TestDataDir();
// The installation template the build laid out, ending with "/".
std::string InstallationTemplateDir();

// Ends the test process (SIGALRM) when it is still inside the guarded block after Seconds: a call that should
// return at once, but would block (a named pipe opened for reading), fails instead of hanging the suite.
class HangGuard {
public:
    explicit HangGuard(unsigned seconds = 20);
    ~HangGuard();
    HangGuard(const HangGuard&) = delete;
    HangGuard& operator=(const HangGuard&) = delete;
};

// Polls Condition every few milliseconds until it holds or Seconds pass; whether it held. For what another process
// does after a call has returned (a started program writing its file).
bool WaitFor(const std::function<bool()>& condition, double seconds = 10);

// Desktop services that only record what they were asked, installed while the object lives. Answer is what Open and
// Print return (a missing program or document answers false).
class FakeDesktop : public rtl::DesktopServices {
public:
    FakeDesktop();
    ~FakeDesktop() override;
    FakeDesktop(const FakeDesktop&) = delete;
    FakeDesktop& operator=(const FakeDesktop&) = delete;
    bool Open(const std::string& target) override;
    bool Print(const std::string& document) override;
    bool Answer = true;
    std::vector<std::string> Opened;
    std::vector<std::string> Printed;
    std::function<void(const std::string&)> OnOpen; // told of every Open, in order

private:
    rtl::DesktopServices* previous_;
};

// The id of a process that has just ended (a forked child waited for): a process that no longer runs.
long EndedProcessId();

// The list of scratch files (rtl::KeepScratchFileList) kept in a folder of its own while the object lives, as the
// running program keeps it in the installation: saves then remove what a killed save left.
class ScratchFileList {
public:
    ScratchFileList();
    ~ScratchFileList();
    ScratchFileList(const ScratchFileList&) = delete;
    ScratchFileList& operator=(const ScratchFileList&) = delete;
    std::string File() const { return folder_ / "Scratch_Files.txt"; }

private:
    TempDir folder_;
};

// Another process (a forked child) holding the lock (flock) of File, made when missing, while the object lives: a
// process of the program stopped while it held the lock of the list of scratch files, or any process that opened the
// list only to hold it.
class FileLockedElsewhere {
public:
    explicit FileLockedElsewhere(const std::string& file);
    ~FileLockedElsewhere();
    FileLockedElsewhere(const FileLockedElsewhere&) = delete;
    FileLockedElsewhere& operator=(const FileLockedElsewhere&) = delete;
    // Whether the child holds the lock.
    bool Held() const { return held_; }

private:
    int child_ = -1;
    int release_[2] = {-1, -1};
    bool held_ = false;
};

// Runs Work in a forked child (an exception ends the child too) and tells whether the child died by Signal: a Work
// that is to be killed part-way, and that finished or failed instead, does not pass for a killed one.
bool DiedBySignal(int Signal, const std::function<void()>& Work);

// Runs Work in a forked child that has a memory file system of Bytes mounted on Folder, in a mount namespace of its
// own (so Folder starts empty there and stays as it was for every other process): what Work returns, or what it
// raised ("unexpected: ..."). Nothing when this machine does not let a test mount one (the test then skips).
std::optional<std::string> OnSmallFileSystem(const std::string& folder, int64_t bytes,
                                             const std::function<std::string()>& work);
// Fills the file system Folder lies on with a file of its own in Folder ("filler", replaced by every call) until
// about Bytes are left free.
void LeaveFree(const std::string& folder, int64_t bytes);

// While the object lives, no file gets a second name (a hard link fails, rtl::SetHardLinksRefused), as on a file system
// without hard links or where the kernel refuses one for a file of another user's: what the program does there runs
// on any disk, in every build, without mounting anything.
class NoHardLinks {
public:
    NoHardLinks();
    ~NoHardLinks();
    NoHardLinks(const NoHardLinks&) = delete;
    NoHardLinks& operator=(const NoHardLinks&) = delete;

private:
    bool previous_;
};

// Runs Save (a save of Target whose scratch file is of that kind) once with each of the things a save may find standing
// at its scratch name (rtl::ScratchFileName, beside the file Target is) planted there: a link to a file of the user's
// elsewhere, a link to nothing, a named pipe. The save must pass them by: write nothing through them, leave them as
// they stand, not wait on the pipe (a save that blocks ends the test by its time bound instead of hanging the suite),
// and leave Target a regular file; Saved then checks what the save wrote.
void ExpectASavePassesWhatStandsAtItsScratchName(const std::string& target, std::string_view kind,
                                                 const std::function<void()>& save, const std::function<void()>& saved);

// A name a message quotes (a file's, a folder's, a game's), and how the message shows it: whole, with what would turn
// the rest of the message around, break its line or hide a part of the name (format and default-ignorable
// characters, C0 and C1 controls, bytes of no character) escaped, and ordinary names (blanks, accented letters, other
// scripts, a joiner between letters) as they are. Every name is also a valid file name.
struct QuotedName {
    std::string Name;
    std::string Shown;
};
const std::vector<QuotedName>& QuotedNames();
// Expects Message to quote the name as it is shown, and nothing of it raw that is shown escaped.
void ExpectQuotes(const std::string& message, const QuotedName& name);

void WriteFile(const std::string& path, std::string_view bytes);
std::string ReadFile(const std::string& path); // the file's bytes; fails the test when it cannot be read

} // namespace testing_support
