// The desktop services (see Desktop.h). Programs are started through a double fork, so the program never waits for
// them and leaves no zombie: the middle process ends at once, and the grandchild, adopted by the system, starts the
// program, waits for it and reports a failure. Between fork and exec only async-signal-safe calls are made: the
// program may have threads of the window system.
#include "platform/rtl/Desktop.h"

#include "platform/rtl/Files.h"
#include "platform/rtl/SysUtils.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace rtl {

namespace {

DesktopServices*& Desktop_Installed() {
    static DesktopServices* services = nullptr;
    return services;
}

std::function<TScreenSize()>& Desktop_ScreenSizeSource() {
    static std::function<TScreenSize()> source;
    return source;
}

void Desktop_ReportLine(const std::string& line) {
    std::fprintf(stderr, "%s\n", line.c_str());
    std::fflush(stderr);
}

// "https://...", "mailto:...": a scheme of a letter, then letters, digits, "+", "-" or ".", then ":".
bool Desktop_HasScheme(const std::string& target) {
    const size_t colon = target.find(':');
    if (colon == std::string::npos || colon < 2) return false; // "c:" would be a drive, never a scheme here
    if (!std::isalpha(static_cast<unsigned char>(target[0]))) return false;
    for (size_t i = 1; i < colon; ++i) {
        const char c = target[i];
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '+' && c != '-' && c != '.') return false;
    }
    return true;
}

void Desktop_WriteAll(int fd, const std::string& text) {
    const char* p = text.data();
    size_t left = text.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        p += n;
        left -= static_cast<size_t>(n);
    }
}

// Starts Program with Args, detached; What names the request in the line written when it fails. With a Verdict (the
// write end of a pipe, closed on exec) the watcher writes one byte there when the program has ended: '0' when it
// succeeded, '1' when not.
bool Desktop_StartDetached(const std::string& program, const std::vector<std::string>& args, const std::string& what,
                           int verdict = -1) {
    const std::string file = FindProgram(program);
    if (file.empty()) {
        Desktop_ReportLine("Cannot " + what + ": the program \"" + ShownName(program) + "\" was not found.");
        return false;
    }
    // Everything the children need is made before the fork.
    std::vector<std::string> strings;
    strings.push_back(file);
    strings.insert(strings.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& s : strings) argv.push_back(s.data());
    argv.push_back(nullptr);
    const std::string notStarted = "Cannot " + what + ": \"" + ShownName(file) + "\" could not be started.\n";
    const std::string failed = "Cannot " + what + ": \"" + ShownName(file) + "\" reported a failure.\n";

    const pid_t middle = ::fork();
    if (middle < 0) {
        Desktop_ReportLine("Cannot " + what + ": " + SysErrorMessage(errno));
        return false;
    }
    if (middle == 0) {
        ::setsid();
        const pid_t watcher = ::fork();
        if (watcher != 0) ::_exit(watcher < 0 ? 1 : 0);
        const pid_t child = ::fork();
        if (child == 0) ExecQuietly(argv.data());
        int status = 0;
        pid_t r = -1;
        while (child > 0 && (r = ::waitpid(child, &status, 0)) < 0 && errno == EINTR) {
        }
        const bool notRun = child < 0 || r < 0 || (WIFEXITED(status) && WEXITSTATUS(status) == 127);
        const bool succeeded = !notRun && WIFEXITED(status) && WEXITSTATUS(status) == 0;
        if (notRun)
            Desktop_WriteAll(2, notStarted);
        else if (!succeeded)
            Desktop_WriteAll(2, failed);
        if (verdict >= 0) {
            ::signal(SIGPIPE, SIG_IGN); // the caller may have stopped waiting
            Desktop_WriteAll(verdict, succeeded ? "0" : "1");
        }
        ::_exit(0);
    }
    int status = 0;
    while (::waitpid(middle, &status, 0) < 0 && errno == EINTR) {
    }
    return true;
}

} // namespace

DesktopServices& Desktop() {
    static XdgDesktopServices freedesktop;
    return Desktop_Installed() ? *Desktop_Installed() : freedesktop;
}

DesktopServices* SetDesktopServices(DesktopServices* services) {
    DesktopServices* previous = Desktop_Installed();
    Desktop_Installed() = services;
    return previous;
}

XdgDesktopServices::XdgDesktopServices(std::string opener, std::string printer, int verdictMs)
    : opener_(std::move(opener)), printer_(std::move(printer)), verdictMs_(verdictMs) {}

bool XdgDesktopServices::Open(const std::string& target) {
    const std::string what = "open \"" + ShownName(target) + "\"";
    if (target.empty()) {
        Desktop_ReportLine("Cannot open an empty name.");
        return false;
    }
    if (Desktop_HasScheme(target)) return Desktop_StartDetached(opener_, {target}, what);
    const std::string path = ResolvePath(target);
    struct stat st;
    if (::stat(path.c_str(), &st) != 0) {
        Desktop_ReportLine("Cannot " + what + ": " + SysErrorMessage(errno));
        return false;
    }
    if (S_ISREG(st.st_mode) && ::access(path.c_str(), X_OK) == 0)
        return Desktop_StartDetached(path.find('/') == std::string::npos ? "./" + path : path, {}, what);
    return Desktop_StartDetached(opener_, {path}, what);
}

bool XdgDesktopServices::View(const std::string& document) {
    const std::string what = "show \"" + ShownName(document) + "\"";
    const std::string path = ResolvePath(document);
    if (!FileExists(path)) {
        Desktop_ReportLine("Cannot " + what + ": the file does not exist.");
        return false;
    }
    int verdict[2];
    if (::pipe2(verdict, O_CLOEXEC) != 0) return Desktop_StartDetached(opener_, {path}, what);
    const bool started = Desktop_StartDetached(opener_, {path}, what, verdict[1]);
    ::close(verdict[1]);
    bool failed = !started;
    if (started) {
        // Only the watcher holds the write end now: a byte, or the end of the pipe when the watcher is gone.
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(verdictMs_);
        pollfd p{verdict[0], POLLIN, 0};
        for (;;) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
            const int ready =
                ::poll(&p, 1, static_cast<int>(std::max<std::chrono::milliseconds::rep>(left.count(), 0)));
            if (ready < 0 && errno == EINTR) continue;
            char answer = '0';
            if (ready > 0 && ::read(verdict[0], &answer, 1) == 1) failed = answer != '0';
            break;
        }
    }
    ::close(verdict[0]);
    return !failed;
}

bool XdgDesktopServices::Print(const std::string& document) {
    const std::string what = "print \"" + ShownName(document) + "\"";
    const std::string path = ResolvePath(document);
    if (!FileExists(path)) {
        Desktop_ReportLine("Cannot " + what + ": the file does not exist.");
        return false;
    }
    return Desktop_StartDetached(printer_, {path}, what);
}

TScreenSize PrimaryScreenSize() {
    return Desktop_ScreenSizeSource() ? Desktop_ScreenSizeSource()() : TScreenSize{};
}

void SetPrimaryScreenSizeSource(std::function<TScreenSize()> source) {
    Desktop_ScreenSizeSource() = std::move(source);
}

} // namespace rtl
