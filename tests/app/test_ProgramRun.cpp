// The program as a person starts it: the real executable on a temporary installation, without a display (the
// headless start-up check), with a bad command line, with a picture to save, and on an X server of its own that dies
// while the program runs. What it prints, its exit code and the installation's files afterwards.
#include "platform/rtl/Files.h"
#include "tests/platform/rtl/FileSizeLimit.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

using testing_support::ReadFile;
using testing_support::TempInstallation;
using testing_support::WriteFile;

struct ProgramRun_Result {
    bool ended = false;     // ended within the time given (killed otherwise)
    bool signalled = false; // ended by a signal (a crash) rather than an exit
    int code = -1;          // the exit code, or the signal
    std::string out, err;
};

// The environment of this process without what would point the program at a display or another installation,
// plus Extra ("NAME=value").
std::vector<std::string> ProgramRun_Environment(const std::vector<std::string>& extra) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        const std::string name = entry.substr(0, entry.find('='));
        if (name == "DISPLAY" || name == "WAYLAND_DISPLAY" || name == "QT_QPA_PLATFORM" || name == "MORVENNA_APPDIR" ||
            name == "XAUTHORITY")
            continue;
        env.push_back(entry);
    }
    env.push_back("DBUS_SESSION_BUS_ADDRESS=disabled:");
    env.insert(env.end(), extra.begin(), extra.end());
    return env;
}

std::vector<char*> ProgramRun_Pointers(std::vector<std::string>& texts) {
    std::vector<char*> pointers;
    for (std::string& t : texts) pointers.push_back(t.data());
    pointers.push_back(nullptr);
    return pointers;
}

// The exit code of a child that could not make ReadOnly read-only (no right to make a mount namespace).
constexpr int kProgramRun_NoReadOnly = 126;

// Starts Program with Args; its standard output and error go to files in Folder. With ReadOnly, the program sees that
// folder read-only (a read-only bind mount in a mount namespace of its own, gone with the program).
pid_t ProgramRun_Start(std::vector<std::string> args, const std::vector<std::string>& extraEnv,
                       const std::string& folder, const std::string& readOnly = {}) {
    std::vector<std::string> env = ProgramRun_Environment(extraEnv);
    args.insert(args.begin(), MORVENNA_PROGRAM);
    std::vector<char*> argv = ProgramRun_Pointers(args), envp = ProgramRun_Pointers(env);
    const std::string out = folder + "program.out", err = folder + "program.err";
    const pid_t child = ::fork();
    if (child == 0) {
        const int o = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int e = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        ::dup2(o, 1);
        ::dup2(e, 2);
        const int in = ::open("/dev/null", O_RDONLY);
        ::dup2(in, 0);
        if (!readOnly.empty()) {
            const char* dir = readOnly.c_str();
            if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
                ::mount(dir, dir, nullptr, MS_BIND, nullptr) != 0 ||
                ::mount(nullptr, dir, nullptr, MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr) != 0)
                ::_exit(kProgramRun_NoReadOnly);
        }
        // The program starts as from a shell, whatever this test process does with its signals.
        std::signal(SIGPIPE, SIG_DFL);
        ::execve(argv[0], argv.data(), envp.data());
        ::_exit(127);
    }
    return child;
}

ProgramRun_Result ProgramRun_Wait(pid_t child, const std::string& folder, int seconds) {
    ProgramRun_Result r;
    int status = 0;
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (::waitpid(child, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > until) {
            ::kill(child, SIGKILL);
            ::waitpid(child, &status, 0);
            r.out = ReadFile(folder + "program.out");
            r.err = ReadFile(folder + "program.err");
            return r;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    r.ended = true;
    r.signalled = WIFSIGNALED(status);
    r.code = r.signalled ? WTERMSIG(status) : WEXITSTATUS(status);
    r.out = ReadFile(folder + "program.out");
    r.err = ReadFile(folder + "program.err");
    return r;
}

// Whether the running process Pid ignores Signal (its "SigIgn" mask in /proc).
bool ProgramRun_IgnoresSignal(pid_t pid, int signal) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("SigIgn:", 0) == 0) return (std::stoull(line.substr(7), nullptr, 16) >> (signal - 1)) & 1;
    return false;
}

// A run without a display on the installation (the program's output files go beside it, in a folder of their own).
class ProgramRun : public ::testing::Test {
protected:
    ProgramRun_Result Run(std::vector<std::string> args, const std::vector<std::string>& env = {}, int seconds = 60,
                          const std::string& readOnly = {}) {
        return ProgramRun_Wait(ProgramRun_Start(std::move(args), env, outputs.Path(), readOnly), outputs.Path(),
                               seconds);
    }
    std::vector<std::string> OnInstallation(std::vector<std::string> more = {}) {
        std::vector<std::string> args{"--appdir", install.Path()};
        args.insert(args.end(), more.begin(), more.end());
        return args;
    }
    // The id of a process that ran and has ended.
    static long DeadProcessId() {
        const pid_t child = ::fork();
        if (child == 0) ::_exit(0);
        ::waitpid(child, nullptr, 0);
        return child;
    }

    TempInstallation install;
    testing_support::TempDir outputs;
};

bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// No harness wording ever reaches a person.
void ExpectNoHarnessText(const ProgramRun_Result& r) {
    for (const char* harness : {"Unexpected dialog", "no answer was set", "the script expected"})
        EXPECT_FALSE(Contains(r.out + r.err, harness)) << r.err;
}

TEST_F(ProgramRun, AHeadlessStartRestoresTheGameFolderRemovesScratchFilesAndEndsWithZero) {
    const long dead = DeadProcessId();
    const std::vector<std::string> scratch = {
        install / (".lottoset.ini.save-" + std::to_string(dead)),
        install / (".aliases.ini.save-" + std::to_string(dead)),
        install / ("lottery data/.DemoRandomDraws649.db.copy-" + std::to_string(dead)),
    };
    // Listed as the killed process listed them; files named alike that no process listed are the user's.
    std::string listed;
    for (const std::string& file : scratch) {
        WriteFile(file, "half a save");
        listed += "+" + std::to_string(dead) + " " + file + "\n";
    }
    WriteFile(install / "Scratch_Files.txt", listed);
    const std::vector<std::string> users = {install / ".lottoset.ini.notes",
                                            install / (".mainset.ini.save-" + std::to_string(dead))};
    for (const std::string& file : users) WriteFile(file, "a file of the user's");
    // The game folder keeps one ticket file of its six.
    ASSERT_TRUE(std::filesystem::create_directory(install / "DemoRandomDraws649"));
    WriteFile(install / "DemoRandomDraws649/Custom_Tickets.Txt", "01 02 03 04 05 06\r\n");

    const ProgramRun_Result r = Run(OnInstallation());
    ASSERT_TRUE(r.ended);
    EXPECT_FALSE(r.signalled);
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_TRUE(Contains(r.out, "Game: ")) << r.out;
    ExpectNoHarnessText(r);
    for (const std::string& file : scratch) EXPECT_FALSE(std::filesystem::exists(file)) << file;
    for (const std::string& file : users) EXPECT_EQ(ReadFile(file), "a file of the user's");
    for (const char* lost : {"Filters_Tickets.Txt", "Random_Tickets.Txt", "Wheels_Tickets.Txt", "Check_Winnings.Txt",
                             "Winnings_Tickets.Txt"}) {
        const std::string file = install / (std::string("DemoRandomDraws649/") + lost);
        EXPECT_TRUE(std::filesystem::exists(file)) << lost;
        EXPECT_EQ(std::filesystem::exists(file) ? std::filesystem::file_size(file) : 1u, 0u) << lost;
    }
    EXPECT_EQ(ReadFile(install / "DemoRandomDraws649/Custom_Tickets.Txt"), "01 02 03 04 05 06\r\n");
}

// A save killed in a folder of the user's, outside the installation, leaves its scratch file there: the next start
// removes it, since the program lists its scratch files; a file of the user's named alike stays.
TEST_F(ProgramRun, AStartRemovesWhatAKilledSaveLeftInAFolderSavedTo) {
    testing_support::TempDir mine;
    WriteFile(mine / "tickets.Txt", std::string(100000, '1'));
    WriteFile(mine / ".budget.save-2024", "a file of the user's");
    rtl::KeepScratchFileList(install / "Scratch_Files.txt"); // as the running program does
    const bool killed = testing_support::KilledWritingPast(
        4096, [&] { rtl::CopyFile(mine / "tickets.Txt", mine / "saved.Tck", false); });
    rtl::KeepScratchFileList("");
    ASSERT_TRUE(killed);
    ASSERT_EQ(rtl::ListFiles(mine.Path(), ".saved.Tck.copy-*").size(), 1u);

    const ProgramRun_Result r = Run(OnInstallation());
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_EQ(rtl::ListFiles(mine.Path(), "*"), (std::vector<std::string>{".budget.save-2024", "tickets.Txt"}));
}

TEST_F(ProgramRun, AHeadlessStartThatFailsEndsNonZeroWithTheReasonOnStandardError) {
    std::filesystem::remove(install / "lottoset.ini");
    const ProgramRun_Result r = Run(OnInstallation());
    ASSERT_TRUE(r.ended);
    EXPECT_FALSE(r.signalled);
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(Contains(r.err, "Morvenna: ")) << r.err;
    EXPECT_TRUE(Contains(r.err, "lottoset.ini")) << r.err;
    ExpectNoHarnessText(r);
}

// An installation on a read-only disk whose game folder is missing: the start-up cannot make the folder, and says
// that the disk is read-only rather than that something does not exist.
TEST_F(ProgramRun, AReadOnlyInstallationIsNamedAsTheCause) {
    std::filesystem::remove_all(install / "DemoRandomDraws649");
    const ProgramRun_Result r = Run(OnInstallation(), {}, 60, install.Path());
    ASSERT_TRUE(r.ended);
    if (r.code == kProgramRun_NoReadOnly) GTEST_SKIP() << "no right to mount the installation read-only here";
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(Contains(r.err, "DemoRandomDraws649")) << r.err;
    EXPECT_TRUE(Contains(r.err, "Read-only file system")) << r.err;
    EXPECT_FALSE(Contains(r.err, "No such file or directory")) << r.err;
    ExpectNoHarnessText(r);
}

TEST_F(ProgramRun, ACommandLineWithoutItsValuesIsRefusedBeforeAnythingStarts) {
    struct Case {
        std::vector<std::string> args;
        const char* says;
    } cases[] = {
        {{"--appdir"}, "--appdir needs the installation's folder"},
        {{"--appdir", ""}, "--appdir needs the installation's folder"},
        {{"--appdir", install.Path(), "--png", "TfrmMain"}, "--png needs the window's name and a file"},
    };
    for (const Case& c : cases) {
        const ProgramRun_Result r = Run(c.args);
        ASSERT_TRUE(r.ended);
        EXPECT_EQ(r.code, 2) << c.says;
        EXPECT_TRUE(Contains(r.err, c.says)) << r.err;
        EXPECT_FALSE(Contains(r.out, "Application folder")) << r.out;
    }
}

TEST_F(ProgramRun, APictureThatCannotBeWrittenNamesTheCauseAndEndsNonZero) {
    const std::string file = outputs / "no such folder/main.png";
    const ProgramRun_Result r = Run(OnInstallation({"--png", "TfrmMain", file}));
    ASSERT_TRUE(r.ended);
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(Contains(r.err, "Cannot write the picture file \"" + file + "\": No such file or directory")) << r.err;
    EXPECT_FALSE(std::filesystem::exists(outputs / "no such folder"));

    const ProgramRun_Result saved = Run(OnInstallation({"--png", "TfrmMain", outputs / "main.png"}));
    EXPECT_EQ(saved.code, 0) << saved.err;
    EXPECT_EQ(ReadFile(outputs / "main.png").substr(1, 3), "PNG");
}

// An X server of the test's own (Xvfb, its display number chosen by the server), killed when the test says so.
class ProgramRun_XServer {
public:
    ProgramRun_XServer() {
        int fds[2];
        if (::pipe(fds) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(fds[0]);
            const int null = ::open("/dev/null", O_RDWR);
            ::dup2(null, 0);
            ::dup2(null, 1);
            ::dup2(null, 2);
            const std::string fd = std::to_string(fds[1]);
            ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1024x768x24", "-nolisten", "tcp", "-fp",
                     "built-ins", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(fds[1]);
        pollfd p{fds[0], POLLIN, 0};
        std::string number;
        char c;
        while (::poll(&p, 1, 10000) > 0 && ::read(fds[0], &c, 1) == 1 && c != '\n') number += c;
        ::close(fds[0]);
        if (!number.empty()) display_ = ":" + number;
    }
    ~ProgramRun_XServer() { Kill(); }
    const std::string& Display() const { return display_; }
    void Kill() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }

private:
    pid_t pid_ = -1;
    std::string display_;
};

// The X server dies under the running program: the program ends by itself, with an exit code that says it failed
// and not by a crash in its exit handlers, and the installation's files are whole.
TEST_F(ProgramRun, ALostDisplayEndsTheProgramCleanlyWithAFailureAndWholeFiles) {
    ProgramRun_XServer x;
    ASSERT_FALSE(x.Display().empty()) << "the test needs Xvfb (the package xvfb)";
    const std::string settings = ReadFile(install / "lottoset.ini");
    const pid_t program = ProgramRun_Start(OnInstallation(), {"DISPLAY=" + x.Display()}, outputs.Path());
    // Up when the main window's first show has written the game folder's settings.
    EXPECT_TRUE(testing_support::WaitFor(
        [&] { return std::filesystem::exists(install / "DemoRandomDraws649/mainset.ini"); }, 60));
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    // A write to the dead server's connection must not end the program by SIGPIPE: the program ignores it.
    EXPECT_TRUE(ProgramRun_IgnoresSignal(program, SIGPIPE));
    x.Kill();
    const ProgramRun_Result r = ProgramRun_Wait(program, outputs.Path(), 30);
    ASSERT_TRUE(r.ended) << "the program went on without its display";
    EXPECT_FALSE(r.signalled) << "ended by signal " << r.code << "\n" << r.err;
    EXPECT_NE(r.code, 0);
    EXPECT_TRUE(Contains(r.err, "The X11 connection broke")) << r.err;
    EXPECT_EQ(ReadFile(install / "lottoset.ini"), settings);
    EXPECT_TRUE(Contains(ReadFile(install / "aliases.ini"), "[a_ldData]"));
    EXPECT_EQ(ReadFile(install / "update"), "10001\r\n");
}

} // namespace
