// Test support (see TestSupport.h).
#include "tests/support/TestSupport.h"

#include "platform/rtl/AppPaths.h"
#include "platform/rtl/Files.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sched.h>
#include <sstream>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;

namespace testing_support {

// Gives tests temporary surroundings and runs in a forked child what must not touch the test's own
// process. The scope objects change a process-wide setting in the constructor and put it back in
// the destructor, so nested ones must end in reverse order. Children report through a pipe or
// their wait status and leave by _exit, which keeps the parent's exit handlers and buffered output
// from running a second time in the copy.
TempDir::TempDir() {
    std::string base = fs::temp_directory_path().string() + "/morvenna-test-XXXXXX";
    // mkdtemp writes the chosen name over the six X's in place, so base must be a modifiable
    // string.
    if (!::mkdtemp(base.data())) throw std::runtime_error("cannot create a temporary folder");
    path_ = base + "/";
}

TempDir::~TempDir() {
    // The error code keeps remove_all from throwing out of a destructor.
    std::error_code ec;
    fs::remove_all(path_, ec);
}

// SIGALRM ends the process by default, so a hang becomes a failed run. A process has one alarm: an
// inner guard replaces the outer one's and cancels it on leaving.
HangGuard::HangGuard(unsigned seconds) {
    ::alarm(seconds);
}
HangGuard::~HangGuard() {
    ::alarm(0);
}

// The condition is tested before the deadline, so it is tried at least once, even with 0 seconds.
bool WaitFor(const std::function<bool()>& condition, double seconds) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

FakeDesktop::FakeDesktop() : previous_(rtl::SetDesktopServices(this)) {}
FakeDesktop::~FakeDesktop() {
    rtl::SetDesktopServices(previous_);
}
bool FakeDesktop::Open(const std::string& target) {
    Opened.push_back(target);
    // The hook runs before Answer is read, so it can still decide the result of this call.
    if (OnOpen) OnOpen(target);
    return Answer;
}
bool FakeDesktop::Print(const std::string& document) {
    Printed.push_back(document);
    return Answer;
}

// Once waitpid has reaped the child, its number names no process until the system hands it out
// again.
long EndedProcessId() {
    const pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    int status = 0;
    ::waitpid(child, &status, 0);
    return child;
}

// Runs the work in a child that mounts a tmpfs of the given size over the folder in its own mount
// namespace. The returned text is all that comes back; changes the work makes to variables are
// lost with the child. An empty optional means the mount could not be set up, as without the
// privilege for it.
std::optional<std::string> OnSmallFileSystem(const std::string& folder, int64_t bytes,
                                             const std::function<std::string()>& work) {
    constexpr int kNoMount = 77;
    int result[2];
    if (::pipe(result) != 0) return std::string("unexpected: no pipe");
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(result[0]);
        const std::string size = "size=" + std::to_string(bytes);
        // The mounts are made private first; with shared propagation the tmpfs would appear in the
        // parent's namespace too.
        if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount("tmpfs", folder.c_str(), "tmpfs", 0, size.c_str()) != 0)
            ::_exit(kNoMount);
        std::string out;
        try {
            out = work();
        } catch (const std::exception& e) {
            out = std::string("unexpected: ") + e.what();
        }
        // write may take only part of the text, so the loop goes on from what was taken.
        for (size_t done = 0; done < out.size();) {
            const ssize_t n = ::write(result[1], out.data() + done, out.size() - done);
            if (n <= 0) break;
            done += static_cast<size_t>(n);
        }
        ::_exit(0);
    }
    ::close(result[1]);
    std::string out;
    char buf[4096];
    // Reading comes before waiting: a child with more text than the pipe holds blocks in write and
    // would never end. The loop ends because the parent has closed its own writing end.
    for (ssize_t n; (n = ::read(result[0], buf, sizeof buf)) > 0;) out.append(buf, static_cast<size_t>(n));
    ::close(result[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (WIFEXITED(status) && WEXITSTATUS(status) == kNoMount) return std::nullopt;
    // The number reported is the raw wait status, so on Linux an exit code of 1 reads as 256.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return "unexpected: the child ended with " + std::to_string(status);
    return out;
}

void LeaveFree(const std::string& folder, int64_t bytes) {
    const std::string filler = (std::filesystem::path(folder) / "filler").string();
    // An earlier filler goes first, so that its space counts as free in the measurement below.
    std::filesystem::remove(filler);
    struct statvfs fs {};
    ASSERT_EQ(::statvfs(folder.c_str(), &fs), 0);
    // With 256 available blocks of 4096 bytes, 1048576 are free; to leave 65536, the filler takes
    // 983040.
    const int64_t free = static_cast<int64_t>(fs.f_bavail) * static_cast<int64_t>(fs.f_frsize);
    ASSERT_GT(free, bytes) << "the file system is too small";
    WriteFile(filler, std::string(static_cast<size_t>(free - bytes), 'f'));
}

ScratchFileList::ScratchFileList() {
    rtl::KeepScratchFileList(File());
}

ScratchFileList::~ScratchFileList() {
    rtl::KeepScratchFileList("");
}

// The child takes the lock and answers over one pipe, then waits on the other. The constructor
// returns only after that answer, so the lock is already in place when held_ is true.
FileLockedElsewhere::FileLockedElsewhere(const std::string& file) {
    int held[2];
    if (::pipe(held) != 0) return;
    if (::pipe(release_) != 0) {
        ::close(held[0]);
        ::close(held[1]);
        return;
    }
    child_ = ::fork();
    if (child_ == 0) {
        ::close(held[0]);
        ::close(release_[1]);
        const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
        char go = fd >= 0 && ::flock(fd, LOCK_EX) == 0 ? 'y' : 'n';
        if (::write(held[1], &go, 1) != 1) ::_exit(1);
        // Held until the parent closes its end of the pipe (or ends).
        ::_exit(::read(release_[0], &go, 1) == 0 ? 0 : 1);
    }
    ::close(held[1]);
    ::close(release_[0]);
    char go = 0;
    // A child that dies before answering closes the pipe, read returns 0 and held_ stays false.
    held_ = child_ > 0 && ::read(held[0], &go, 1) == 1 && go == 'y';
    ::close(held[0]);
}

FileLockedElsewhere::~FileLockedElsewhere() {
    // Closing comes before waiting: the child sits in read until this end is closed, and the other
    // order would wait forever.
    if (release_[1] >= 0) ::close(release_[1]);
    if (child_ > 0) ::waitpid(child_, nullptr, 0);
}

// Work that returns or throws ends in exit code 3, which is no signal, so the result is false.
bool DiedBySignal(int Signal, const std::function<void()>& Work) {
    const pid_t child = ::fork();
    if (child == 0) {
        try {
            Work();
        } catch (...) {
        }
        ::_exit(3);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFSIGNALED(status) && WTERMSIG(status) == Signal;
}

std::string TestDataDir() {
    return std::string(MORVENNA_TEST_DATA_DIR) + "/";
}
std::string InstallationTemplateDir() {
    return std::string(MORVENNA_INSTALLATION_TEMPLATE) + "/";
}

TempInstallation::TempInstallation() : previous_(rtl::ApplicationDir()) {
    fs::path from = InstallationTemplateDir();
    std::error_code ec;
    if (fs::is_directory(from, ec)) {
        for (const auto& entry : fs::directory_iterator(from)) {
            // The wheel formula tables are read-only data of well over a thousand files: linked, not copied.
            if (entry.path().filename() == "wheels") {
                // Through the link, a test that writes into "wheels" would change the template
                // itself.
                fs::create_directory_symlink(entry.path(), fs::path(dir_.Path()) / "wheels");
                continue;
            }
            fs::copy(entry.path(), fs::path(dir_.Path()) / entry.path().filename(),
                     fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        }
    }
    rtl::SetApplicationDir(dir_.Path());
}

// The body runs before dir_ is destroyed, so the program stops pointing at the folder before it is
// removed.
TempInstallation::~TempInstallation() {
    rtl::SetApplicationDir(previous_);
}

NoHardLinks::NoHardLinks() : previous_(rtl::SetHardLinksRefused(true)) {}
NoHardLinks::~NoHardLinks() {
    rtl::SetHardLinksRefused(previous_);
}

// Plants each obstacle at the scratch name, saves, and checks that the save succeeded while the
// obstacle stayed in place and nothing was written through it.
void ExpectASavePassesWhatStandsAtItsScratchName(const std::string& target, std::string_view kind,
                                                 const std::function<void()>& save,
                                                 const std::function<void()>& saved) {
    std::error_code ec;
    // Only the folder is resolved, since the target itself need not exist yet. A folder that
    // cannot be resolved stops the check.
    const fs::path folder = fs::canonical(fs::path(target).parent_path(), ec);
    ASSERT_FALSE(ec) << target;
    const std::string scratch = rtl::ScratchFileName((folder / fs::path(target).filename()).string(), kind);
    TempDir elsewhere;
    const std::string victim = elsewhere / "victim.txt";
    const std::string nowhere = elsewhere / "nowhere.txt";
    WriteFile(victim, "the user's");
    struct Planted {
        const char* name;
        std::function<int()> plant;
    } const planted[] = {
        {"a link to a file of the user's", [&] { return ::symlink(victim.c_str(), scratch.c_str()); }},
        {"a link to nothing", [&] { return ::symlink(nowhere.c_str(), scratch.c_str()); }},
        {"a named pipe", [&] { return ::mkfifo(scratch.c_str(), 0644); }},
    };
    for (const Planted& p : planted) {
        SCOPED_TRACE(p.name);
        ASSERT_EQ(p.plant(), 0) << scratch;
        struct stat before {};
        // lstat describes the link itself, where stat would follow it to the victim or fail on the
        // link to nothing.
        ASSERT_EQ(::lstat(scratch.c_str(), &before), 0);
        {
            HangGuard guard(20); // a named pipe opened for writing waits for a reader
            // Catching here lets the checks below and the removal of the obstacle still run after
            // a failed save.
            try {
                save();
            } catch (const std::exception& e) {
                ADD_FAILURE() << "the save failed: " << e.what();
            }
        }
        struct stat after {};
        EXPECT_EQ(::lstat(scratch.c_str(), &after), 0);
        // The same inode and file type show that the obstacle was not deleted and replaced.
        EXPECT_EQ(after.st_ino, before.st_ino);
        EXPECT_EQ(after.st_mode & S_IFMT, before.st_mode & S_IFMT);
        EXPECT_EQ(ReadFile(victim), "the user's");
        EXPECT_FALSE(fs::exists(nowhere));
        struct stat saving {};
        EXPECT_EQ(::lstat(target.c_str(), &saving), 0);
        EXPECT_TRUE(S_ISREG(saving.st_mode)) << target;
        // The caller's own check of the saved content runs once for each obstacle; the name is
        // then freed for the next.
        saved();
        ::unlink(scratch.c_str());
    }
}

// Control characters and broken bytes are shown as \xNN, invisible or direction-changing
// characters as U+ and their number. The last two names must stay as they are: accents and other
// scripts are ordinary text, and the U+200C inside the last word belongs to its spelling, unlike
// the U+200B above.
const std::vector<QuotedName>& QuotedNames() {
    static const std::vector<QuotedName> names = {
        {"tickets\u202Ekct", "ticketsU+202Ekct"}, // a right-to-left override turns the rest around
        {"two\nlines\r", "two\\x0Alines\\x0D"},
        {"next\u0085line", "nextU+0085line"},
        {"bad\xFF\xC3 bytes", "bad\\xFF\\xC3 bytes"},
        {"zero\u200Bwidth\u2066isolate\U000E0041tag", "zeroU+200BwidthU+2066isolateU+E0041tag"},
        {"a name longer than forty bytes, shown whole to its end\u202E!", // no cut, as quoted input has
         "a name longer than forty bytes, shown whole to its endU+202E!"},
        {"Lotto 2024 \u00C9lan \u5F69\u7968 \u0E25\u0E47\u0E2D\u0E15\u0E42\u0E15\u0E49",
         "Lotto 2024 \u00C9lan \u5F69\u7968 \u0E25\u0E47\u0E2D\u0E15\u0E42\u0E15\u0E49"},
        {"\u0645\u06CC\u200C\u062E\u0648\u0627\u0647\u0645", "\u0645\u06CC\u200C\u062E\u0648\u0627\u0647\u0645"},
    };
    return names;
}

// Where the two forms differ, the raw name must be absent as well, or a message holding both would
// pass.
void ExpectQuotes(const std::string& message, const QuotedName& name) {
    EXPECT_NE(message.find(name.Shown), std::string::npos) << message;
    if (name.Shown != name.Name) {
        EXPECT_EQ(message.find(name.Name), std::string::npos) << message;
    }
}

void WriteFile(const std::string& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) ADD_FAILURE() << "cannot write " << path;
}

// A file that cannot be opened fails the test without stopping it, and the caller goes on with an
// empty string.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        ADD_FAILURE() << "cannot read " << path;
        return {};
    }
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

} // namespace testing_support
