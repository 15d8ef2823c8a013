// Named locks between processes (NamedLock.h), on flock(2).
//
// Every holder keeps a shared lock. A new holder first tries an exclusive lock without waiting: when it gets one,
// nobody else holds the lock and it turns it into a shared one; when it does not, another holder exists. An
// exclusive lock is only ever held for that moment, so the shared lock that follows is granted after a few short
// waits at most; if it is not (a foreign process keeps the file locked), the instance goes on without holding it.
#include "platform/rtl/NamedLock.h"

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <thread>
#include <unistd.h>

namespace rtl {

namespace {

bool NamedLock_TryLock(int fd, int operation) {
    for (;;) {
        if (flock(fd, operation | LOCK_NB) == 0) return true;
        if (errno != EINTR) return false;
    }
}

} // namespace

std::string LockFolder() {
    std::string folder;
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime)
        folder = runtime;
    else if (const char* temp = std::getenv("TMPDIR"); temp && *temp)
        folder = temp;
    else
        folder = "/tmp";
    if (folder.back() != '/') folder += '/';
    return folder;
}

NamedLock::NamedLock(std::string_view name, std::string folder) {
    std::string file(name);
    for (char& c : file)
        if (c == '/') c = '_';
    if (!folder.empty() && folder.back() != '/') folder += '/';
    fileName_ = folder + file + "." + std::to_string(getuid()) + ".lock";
    // Never follow a link someone else laid in a shared folder.
    fd_ = open(fileName_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd_ < 0) return;
    existed_ = !NamedLock_TryLock(fd_, LOCK_EX);
    // Shared from now on (a conversion from the exclusive lock, or a new shared one beside the other holders').
    for (int attempt = 0; attempt < 50; ++attempt) {
        if (NamedLock_TryLock(fd_, LOCK_SH)) return;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    close(fd_);
    fd_ = -1;
}

NamedLock::~NamedLock() {
    if (fd_ >= 0) close(fd_); // closing releases the lock
}

} // namespace rtl
