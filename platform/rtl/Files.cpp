// File and folder helpers (see Files.h).
#include "platform/rtl/Files.h"

#include "platform/rtl/SysUtils.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <pthread.h>
#include <set>
#include <vector>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace fs = std::filesystem;

namespace rtl {

namespace {

bool Files_StatIs(const std::string& p, mode_t kind) {
    struct stat st;
    return ::stat(p.c_str(), &st) == 0 && (st.st_mode & S_IFMT) == kind;
}

bool Files_Exists(const std::string& p) {
    struct stat st;
    return ::stat(p.c_str(), &st) == 0;
}

// The entry of Folder named Name without regard to case, or empty.
std::string Files_FindEntry(const std::string& folder, const std::string& name) {
    DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
    if (!dir) return {};
    std::string found;
    while (dirent* e = ::readdir(dir)) {
        if (SameText(e->d_name, name)) {
            // Several spellings may exist; take the smallest so the answer does not depend on directory order.
            if (found.empty() || std::string(e->d_name) < found) found = e->d_name;
        }
    }
    ::closedir(dir);
    return found;
}

} // namespace

std::string ResolvePath(std::string_view path) {
    std::string p(path);
    if (p.empty() || Files_Exists(p)) return p;
    std::string out;
    size_t i = 0;
    if (p[0] == '/') {
        out = "/";
        i = 1;
    }
    while (i <= p.size()) {
        size_t slash = p.find('/', i);
        if (slash == std::string::npos) slash = p.size();
        std::string part = p.substr(i, slash - i);
        bool last = slash >= p.size();
        if (!part.empty()) {
            std::string candidate = out + part;
            if (!Files_Exists(candidate) && part != "." && part != "..") {
                std::string match = Files_FindEntry(out.empty() ? "." : out, part);
                // Nothing matches: the rest keeps the given spelling (a file about to be made).
                if (match.empty()) return out + p.substr(i);
                candidate = out + match;
            }
            out = candidate;
        }
        if (!last) out += '/';
        i = slash + 1;
    }
    return out;
}

bool FileExists(std::string_view name) {
    return !name.empty() && Files_StatIs(ResolvePath(name), S_IFREG);
}
bool NameIsTaken(std::string_view name) {
    struct stat st {};
    return !name.empty() && ::lstat(ResolvePath(name).c_str(), &st) == 0;
}
bool DirectoryExists(std::string_view name) {
    return !name.empty() && Files_StatIs(ResolvePath(name), S_IFDIR);
}

bool CreateDir(std::string_view name) {
    return ::mkdir(std::string(name).c_str(), 0777) == 0;
}

bool ForceDirectories(std::string_view name) {
    std::string p = ExcludeTrailingPathDelimiter(name);
    if (p.empty()) return false;
    if (DirectoryExists(p)) return true;
    std::string parent = ExcludeTrailingPathDelimiter(ExtractFilePath(p));
    if (!parent.empty() && !DirectoryExists(parent) && !ForceDirectories(parent)) return false;
    if (CreateDir(ResolvePath(parent.empty() ? "" : parent + "/") + ExtractFileName(p))) return true;
    // The reason mkdir gave (a read-only disk, no permission) stays in errno for the caller's message.
    const int error = errno;
    if (DirectoryExists(p)) return true;
    errno = error;
    return false;
}

bool DeleteFile(std::string_view name) {
    std::string p = ResolvePath(name);
    return Files_StatIs(p, S_IFREG) && ::unlink(p.c_str()) == 0;
}

bool RemoveDir(std::string_view name) {
    return ::rmdir(ResolvePath(name).c_str()) == 0;
}

bool RenameFile(std::string_view oldName, std::string_view newName) {
    std::string to(newName);
    if (FileExists(to)) return false;
    return ::rename(ResolvePath(oldName).c_str(), to.c_str()) == 0;
}

namespace {

// Copies what is left of In to Out: 0, or the error that stopped it (ENOSPC for a write that wrote nothing).
int Files_CopyData(int in, int out) {
    std::vector<char> buf(1 << 20);
    while (true) {
        const ssize_t n = ::read(in, buf.data(), buf.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return errno;
        if (n == 0) return 0;
        for (ssize_t done = 0; done < n;) {
            const ssize_t w = ::write(out, buf.data() + done, static_cast<size_t>(n - done));
            if (w < 0 && errno == EINTR) continue;
            if (w <= 0) return w < 0 ? errno : ENOSPC;
            done += w;
        }
    }
}

// Whether links are refused (SetHardLinksRefused), renames that exchange two files (SetRenameExchangeRefused) and
// renames that refuse to replace (SetRenameNoReplaceRefused).
bool Files_hardLinksRefused = false;
bool Files_renameExchangeRefused = false;
bool Files_renameNoReplaceRefused = false;
// SetBeforeNewFilePlaced.
std::function<void()> Files_beforeNewFilePlaced;
// How long a start or a save waits for the list's lock (SetScratchListLockWait). Each holds it only to read a list of
// a few MB at most and append a line; a process that keeps it longer (stopped, or another user's that opened the
// list to hold it) costs that wait once, after which the save goes on unlisted, never a hang.
int Files_listLockWaitMs = 1000;
// The names a scratch file of one kind for one file may take: its own and those with "-1" to "-99" after it.
constexpr int Files_ScratchNames = 100;
// Why no scratch file was made where every one of those names is taken.
const char* const Files_NoScratchNameFree = "no scratch name beside it was free: all 100 are taken";
// Set when a wait for the list's lock ran out: from then on the lock is only tried, never waited for, until it is
// found free (or another list is kept). A lock held for good would otherwise cost every scratch file another wait: a
// start that makes five of them five seconds, a command that makes many of them many.
std::atomic<bool> Files_listLockGivenUp{false};

// Gives the file From the second name To, as link(2) does (with AT_SYMLINK_FOLLOW From may be a /proc/self/fd name).
// Nothing standing under To, a link neither, is replaced or followed.
bool Files_Link(const std::string& from, const std::string& to, int flags = AT_SYMLINK_FOLLOW) {
    if (Files_hardLinksRefused) {
        errno = EPERM;
        return false;
    }
    return ::linkat(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), flags) == 0;
}

} // namespace

bool SetHardLinksRefused(bool refused) {
    const bool previous = Files_hardLinksRefused;
    Files_hardLinksRefused = refused;
    return previous;
}

int SetScratchListLockWait(int milliseconds) {
    const int previous = Files_listLockWaitMs;
    Files_listLockWaitMs = milliseconds;
    Files_listLockGivenUp = false;
    return previous;
}

bool SetRenameExchangeRefused(bool refused) {
    const bool previous = Files_renameExchangeRefused;
    Files_renameExchangeRefused = refused;
    return previous;
}

bool SetRenameNoReplaceRefused(bool refused) {
    const bool previous = Files_renameNoReplaceRefused;
    Files_renameNoReplaceRefused = refused;
    return previous;
}

std::function<void()> SetBeforeNewFilePlaced(std::function<void()> hook) {
    std::swap(hook, Files_beforeNewFilePlaced);
    return hook;
}

bool CopyFile(std::string_view source, std::string_view target, bool failIfExists, std::string* failure) {
    auto fail = [&](const std::string& why) {
        if (failure) *failure = why;
        return false;
    };
    std::string src = ResolvePath(source);
    std::string dst = ResolvePath(target);
    if (failIfExists && Files_Exists(dst)) return fail("The target exists.");
    if (Files_StatIs(dst, S_IFDIR)) return fail("The target is a folder.");
    std::string why;
    int in = OpenRegularFile(src, &why);
    if (in < 0) return fail(why);
    std::string tmp;
    int out = StartScratchFile(dst, "copy", tmp);
    if (out < 0) {
        why = ScratchFileFailure(errno);
        ::close(in);
        return fail(why);
    }
    const int copyError = Files_CopyData(in, out);
    bool ok = copyError == 0;
    if (!ok) why = SysErrorMessage(copyError);
    ::close(in);
    if (::close(out) != 0 && ok) {
        why = SysErrorMessage(errno);
        ok = false;
    }
    if (ok && failIfExists && Files_Exists(dst)) {
        why = "The target exists.";
        ok = false;
    }
    if (ok && !ReplaceByScratchFile(tmp, dst)) {
        why = SysErrorMessage(errno);
        ok = false;
    }
    if (!ok) {
        DiscardScratchFile(tmp);
        return fail(why);
    }
    return true;
}

bool CreateEmptyFile(std::string_view name) {
    int fd = ::open(ResolvePath(name).c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) return false;
    return ::close(fd) == 0;
}

int64_t FileSize(std::string_view name) {
    struct stat st;
    if (::stat(ResolvePath(name).c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return -1;
    return st.st_size;
}

int OpenRegularFile(std::string_view name, std::string* failure) {
    std::string p = ResolvePath(name);
    // Not blocking: opening a named pipe for reading would wait for a writer.
    int fd = ::open(p.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        struct stat st {};
        if (failure)
            *failure = error == ENOENT && ::lstat(p.c_str(), &st) == 0 && S_ISLNK(st.st_mode)
                           ? "It is not a regular file but a link that leads to no file."
                           : SysErrorMessage(error);
        return -1;
    }
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        if (failure) *failure = "It is not a regular file but a folder, a named pipe or a device.";
        return -1;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

std::string ReadFileHead(std::string_view name, size_t count) {
    int fd = OpenRegularFile(name);
    if (fd < 0) return {};
    std::string out(count, '\0');
    size_t got = 0;
    while (got < count) {
        ssize_t n = ::read(fd, out.data() + got, count - got);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got += static_cast<size_t>(n);
    }
    ::close(fd);
    out.resize(got);
    return out;
}

std::string ReadWholeFile(std::string_view name) {
    std::string why;
    int fd = OpenRegularFile(name, &why);
    if (fd < 0) {
        // A missing file keeps the framework's plain message; any other failure says why.
        if (!NameIsTaken(name)) throw EFOpenError(Format(msg::SFOpenError, ShownName(name)));
        throw EFOpenError(Format(msg::SFOpenErrorEx, ShownName(name), why));
    }
    std::string out;
    // Room for the whole file at once: growing by doubling would hold up to three times its size at a time.
    struct stat st;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0) out.reserve(static_cast<size_t>(st.st_size));
    char buf[65536];
    while (true) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            int error = errno;
            ::close(fd);
            throw EReadError(std::string(msg::SReadError) + ": " + ShownName(name) + ". " + SysErrorMessage(error));
        }
        if (n == 0) break;
        out.append(buf, static_cast<size_t>(n));
    }
    ::close(fd);
    return out;
}

namespace {

bool Files_WriteAllTo(int fd, std::string_view data) {
    while (!data.empty()) {
        ssize_t n = ::write(fd, data.data(), data.size());
        if (n < 0 && errno == EINTR) continue;
        if (n == 0) errno = ENOSPC;
        if (n <= 0) return false;
        data.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

} // namespace

void WriteWholeFile(std::string_view name, std::string_view data) {
    // A link is kept: the file it leads to gets the new content.
    std::string p = FollowLinks(ResolvePath(name));
    auto createError = [&](int error) {
        return EFCreateError(Format(msg::SFCreateErrorEx, ShownName(name), SysErrorMessage(error)));
    };
    auto writeError = [&](int error) {
        return EWriteError(Format(msg::SFWriteErrorEx, ShownName(name), SysErrorMessage(error)));
    };
    // A folder, or a file the user may not write, is refused as opening it for writing would be.
    if (Files_StatIs(p, S_IFDIR)) throw createError(EISDIR);
    if (Files_Exists(p) && ::access(p.c_str(), W_OK) != 0) throw createError(errno);
    // The new content goes to a scratch file beside the target and replaces it only when completely written: a full
    // disk or a failing device leaves the old settings, not an empty or half-written file.
    std::string tmp;
    int fd = StartScratchFile(p, "save", tmp);
    const int scratchError = errno;
    if (fd >= 0) {
        int error = 0;
        if (!Files_WriteAllTo(fd, data)) error = errno;
        if (::close(fd) != 0 && !error) error = errno;
        if (error) {
            DiscardScratchFile(tmp);
            throw writeError(error);
        }
        if (!ReplaceByScratchFile(tmp, p)) {
            error = errno;
            DiscardScratchFile(tmp);
            throw createError(error);
        }
        return;
    }
    // A folder that takes no new files, or a name too long to take the scratch file's additions, may still hold a
    // writable file: write it in place, a regular file only (a named pipe or a device there is not waited on). Names
    // all taken (by files that are not the program's), or no room or inode for a new file, refuse the save: in
    // place, the old content would be gone before the new one failed to fit.
    if (scratchError == EEXIST)
        throw EFCreateError(Format(msg::SFCreateErrorEx, ShownName(name), ScratchFileFailure(scratchError)));
    if (scratchError == ENOSPC || scratchError == EDQUOT) throw createError(scratchError);
    fd = ::open(p.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0666);
    if (fd >= 0) {
        struct stat st {};
        if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || ::ftruncate(fd, 0) != 0) {
            const int error = S_ISREG(st.st_mode) ? errno : EINVAL;
            ::close(fd);
            throw createError(error);
        }
    }
    if (fd < 0) throw createError(Files_Exists(p) ? errno : scratchError);
    int error = 0;
    if (!Files_WriteAllTo(fd, data)) error = errno;
    if (::close(fd) != 0 && !error) error = errno;
    if (error) throw writeError(error);
}

int64_t DiskFree(std::string_view path) {
    std::string p = ResolvePath(path);
    while (!p.empty() && !Files_Exists(p))
        p = ExcludeTrailingPathDelimiter(ExtractFilePath(ExcludeTrailingPathDelimiter(p)));
    struct statvfs vfs;
    if (::statvfs(p.empty() ? "." : p.c_str(), &vfs) != 0) return -1;
    return static_cast<int64_t>(vfs.f_bavail) * static_cast<int64_t>(vfs.f_frsize);
}

bool MatchesMask(std::string_view name, std::string_view mask) {
    // Iterative wildcard match with back-tracking on the last "*".
    size_t n = 0, m = 0, starM = std::string_view::npos, starN = 0;
    auto eq = [](char a, char b) {
        return std::toupper(static_cast<unsigned char>(a)) == std::toupper(static_cast<unsigned char>(b));
    };
    while (n < name.size()) {
        if (m < mask.size() && (mask[m] == '?' || (mask[m] != '*' && eq(mask[m], name[n])))) {
            ++n;
            ++m;
        } else if (m < mask.size() && mask[m] == '*') {
            starM = m++;
            starN = n;
        } else if (starM != std::string_view::npos) {
            m = starM + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (m < mask.size() && mask[m] == '*') ++m;
    return m == mask.size();
}

std::vector<std::string> ListFiles(std::string_view folder, std::string_view pattern) {
    std::vector<std::string> names;
    std::string dirPath = ResolvePath(folder.empty() ? "." : folder);
    DIR* dir = ::opendir(dirPath.c_str());
    if (!dir) return names;
    while (dirent* e = ::readdir(dir)) {
        std::string n = e->d_name;
        if (n == "." || n == "..") continue;
        if (!Files_StatIs(IncludeTrailingPathDelimiter(dirPath) + n, S_IFREG)) continue;
        if (MatchesMask(n, pattern)) names.push_back(n);
    }
    ::closedir(dir);
    std::sort(names.begin(), names.end());
    return names;
}

std::string ExtractFilePath(std::string_view name) {
    auto at = name.rfind('/');
    return at == std::string_view::npos ? std::string() : std::string(name.substr(0, at + 1));
}

std::string ExtractFileName(std::string_view name) {
    auto at = name.rfind('/');
    return std::string(at == std::string_view::npos ? name : name.substr(at + 1));
}

std::string ExtractFileExt(std::string_view name) {
    std::string file = ExtractFileName(name);
    auto dot = file.rfind('.');
    return dot == std::string::npos ? std::string() : file.substr(dot);
}

std::string ChangeFileExt(std::string_view name, std::string_view ext) {
    std::string path = ExtractFilePath(name), file = ExtractFileName(name);
    auto dot = file.rfind('.');
    if (dot != std::string::npos) file.resize(dot);
    return path + file + std::string(ext);
}

std::string IncludeTrailingPathDelimiter(std::string_view path) {
    std::string p(path);
    if (p.empty() || p.back() != '/') p += '/';
    return p;
}

std::string ExcludeTrailingPathDelimiter(std::string_view path) {
    std::string p(path);
    while (p.size() > 1 && p.back() == '/') p.pop_back();
    return p;
}

std::string ExpandFileName(std::string_view name) {
    std::error_code ec;
    auto abs = fs::absolute(fs::path(std::string(name)), ec);
    return ec ? std::string(name) : abs.lexically_normal().string();
}

std::string MakeTempFileName(std::string_view folder, std::string_view prefix) {
    std::string tmpl = IncludeTrailingPathDelimiter(folder) + std::string(prefix) + "XXXXXX";
    int fd = ::mkstemp(tmpl.data());
    if (fd < 0) throw EFCreateError(Format(msg::SFCreateError, ShownName(tmpl)));
    ::close(fd);
    return tmpl;
}

std::string FollowLinks(std::string_view path) {
    std::string at(path);
    // As many links as the system itself follows before it gives up on a loop.
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st {};
        if (::lstat(at.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return at;
        std::string to(static_cast<size_t>(st.st_size > 0 ? st.st_size : 4096) + 1, '\0');
        const ssize_t n = ::readlink(at.c_str(), to.data(), to.size());
        if (n <= 0 || static_cast<size_t>(n) >= to.size()) return at;
        to.resize(static_cast<size_t>(n));
        at = to[0] == '/' ? to : ExtractFilePath(at) + to;
    }
    return at;
}

std::string ScratchFileName(std::string_view target, std::string_view kind) {
    return ExtractFilePath(target) + "." + ExtractFileName(target) + "." + std::string(kind) + "-" +
           std::to_string(::getpid());
}

bool ProcessRuns(long pid) {
    if (pid <= 0) return false;
    if (pid == static_cast<long>(::getpid())) return true;
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

namespace {

// The list of the installation's scratch files (KeepScratchFileList). Its lines: "+<pid>@<namespace> <name>" when
// the process of that id is about to make the scratch file Name, "-<name>" when the file is gone; a backslash, a line
// feed and a carriage return of a name are written "\\", "\n" and "\r". The namespace is the process's pid namespace
// (the inode of /proc/self/ns/pid): a process id means a process only there, and instances that share the
// installation from a sandbox of their own see other ids. A line without it ("+<pid> <name>", as lists were written
// before) is one of the namespace of the process reading it. The processes of the installation share the list: each
// change is made while the file is locked, a line at a time, and only a rewrite (when names come off) puts a new file
// in its place, whole, by a rename.
struct Files_ScratchList {
    std::mutex mutex;
    std::string file;             // none: no list is kept
    std::set<std::string> listed; // the names this process put on the list that did not come off yet
    std::set<std::string> own;    // those of them on this process's own list (Files_OwnListName) instead
};

Files_ScratchList& Files_Scratch() {
    static Files_ScratchList list;
    return list;
}

// Far more than a real list holds (a line a scratch file of a save in progress or killed, and rewritten whenever names
// come off): a larger one is no list of the program's, and reading it at every save would take seconds.
constexpr int64_t Files_ListMostBytes = 4 << 20;

// The pid namespace of this process; 0 where the system does not tell.
uint64_t Files_PidNamespace() {
    static const uint64_t space = [] {
        struct stat st {};
        return ::stat("/proc/self/ns/pid", &st) == 0 ? static_cast<uint64_t>(st.st_ino) : uint64_t{0};
    }();
    return space;
}

std::string Files_ListName(std::string_view name) {
    std::string out;
    for (char c : name) {
        if (c == '\\')
            out += "\\\\";
        else if (c == '\n')
            out += "\\n";
        else if (c == '\r')
            out += "\\r";
        else
            out += c;
    }
    return out;
}

std::string Files_NameInList(std::string_view text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\' || i + 1 == text.size()) {
            out += text[i];
            continue;
        }
        const char c = text[++i];
        out += c == 'n' ? '\n' : c == 'r' ? '\r' : c;
    }
    return out;
}

// Puts whatever stands under the list's name aside (as "<list>.set-aside", replacing an earlier one), so that a new
// list starts there; false when the folder takes no rename.
bool Files_SetListAside(const std::string& file) {
    return ::rename(file.c_str(), (file + ".set-aside").c_str()) == 0;
}

// The list's lock taken within that wait: false, with the lock not taken, when it was not free by then. Once a wait
// ran out, the lock is only tried until it is found free (Files_listLockGivenUp).
bool Files_LockListWithin(int fd) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(Files_listLockWaitMs);
    for (;;) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            Files_listLockGivenUp = false;
            return true;
        }
        if ((errno != EWOULDBLOCK && errno != EINTR) || Files_listLockGivenUp) return false;
        if (std::chrono::steady_clock::now() >= end) {
            Files_listLockGivenUp = true;
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

// The list opened for appending and locked against the other processes: the descriptor, or -1 (also when another
// process holds the lock past the wait above). A list another
// process put in place of the one opened (a rewrite) is opened again. The list is only ever a regular file of a
// list's size: it is opened without following a link and without waiting (opening a device or a named pipe may wait
// by itself), and what is not a regular file, or is far larger than a list, is set aside unread and a new list begun;
// where it cannot be set aside, the list is not kept (-1).
int Files_LockList(const std::string& file) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_APPEND | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0666);
        struct stat opened {};
        if (fd < 0) {
            // A link (ELOOP), a folder (EISDIR): set aside. A regular file that cannot be opened (no right) stays.
            if (::lstat(file.c_str(), &opened) != 0 || S_ISREG(opened.st_mode) || !Files_SetListAside(file)) return -1;
            continue;
        }
        if (::fstat(fd, &opened) != 0) {
            ::close(fd);
            return -1;
        }
        if (!S_ISREG(opened.st_mode)) {
            ::close(fd);
            struct stat named {};
            // Only what was opened goes aside: another process may have put a new list there meanwhile.
            if (::lstat(file.c_str(), &named) == 0 && (named.st_dev != opened.st_dev || named.st_ino != opened.st_ino))
                continue;
            if (!Files_SetListAside(file)) return -1;
            continue;
        }
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
        struct stat named {};
        if (!Files_LockListWithin(fd)) {
            ::close(fd);
            return -1;
        }
        if (::fstat(fd, &opened) == 0 && ::lstat(file.c_str(), &named) == 0 && opened.st_dev == named.st_dev &&
            opened.st_ino == named.st_ino) {
            if (opened.st_size <= Files_ListMostBytes) return fd;
            // Under the lock: no other process is reading or writing it.
            const bool aside = Files_SetListAside(file);
            ::close(fd);
            if (!aside) return -1;
            continue;
        }
        ::close(fd);
    }
    return -1;
}

// Appends the lines whole (in one write). Each starts on a line of its own, even after a line a stop half-way cut
// short; the blank lines that leaves are skipped when the list is read. A write that does not go through whole (a
// full disk stops it at a block's end) is taken back off, so that no part of a line stays to name another file: false
// then, the lines are not on the list.
bool Files_AppendToList(int fd, const std::string& lines) {
    struct stat before {};
    if (::fstat(fd, &before) != 0) return false;
    if (Files_WriteAllTo(fd, "\n" + lines)) return true;
    const int error = errno;
    while (::ftruncate(fd, before.st_size) != 0 && errno == EINTR) {
    }
    errno = error;
    return false;
}

std::string Files_ReadList(int fd) {
    std::string text;
    char buf[65536];
    // No more than a list holds, even should the file grow while it is read.
    for (off_t at = 0; at <= Files_ListMostBytes;) {
        const ssize_t n = ::pread(fd, buf, sizeof buf, at);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        text.append(buf, static_cast<size_t>(n));
        at += n;
    }
    return text;
}

// A listed scratch file: the process that listed it and that process's pid namespace.
struct Files_ListedScratch {
    long pid = 0;
    uint64_t space = 0;
};

// The names on the list with the processes that listed them; Lines counts the lines that are not blank. A line that
// is not laid out as the list's lines are is no name (it comes off at the next rewrite), nor is a name that holds a NUL
// (it would stand for the shorter name before it).
std::map<std::string, Files_ListedScratch> Files_ListedNames(const std::string& text, size_t& lines) {
    std::map<std::string, Files_ListedScratch> names;
    lines = 0;
    for (size_t at = 0; at < text.size();) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        const std::string_view line(text.data() + at, end - at);
        at = end + 1;
        if (line.empty()) continue;
        ++lines;
        if (line.size() < 2) continue;
        if (line[0] == '-') {
            names.erase(Files_NameInList(line.substr(1)));
            continue;
        }
        const size_t blank = line.find(' ');
        if (line[0] != '+' || blank == std::string_view::npos || blank == 1) continue;
        const std::string_view owner = line.substr(1, blank - 1);
        const size_t at_sign = owner.find('@');
        const std::string digits(owner.substr(0, at_sign));
        const std::string space(at_sign == std::string_view::npos ? std::string_view() : owner.substr(at_sign + 1));
        if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos || digits.size() > 9)
            continue;
        if (at_sign != std::string_view::npos &&
            (space.empty() || space.find_first_not_of("0123456789") != std::string::npos || space.size() > 19))
            continue;
        const std::string name = Files_NameInList(line.substr(blank + 1));
        if (name.find('\0') != std::string::npos) continue;
        names[name] = {std::strtol(digits.c_str(), nullptr, 10),
                       space.empty() ? Files_PidNamespace() : std::strtoull(space.c_str(), nullptr, 10)};
    }
    return names;
}

std::string Files_ListLine(const Files_ListedScratch& owner, const std::string& name) {
    const std::string space = owner.space != 0 ? "@" + std::to_string(owner.space) : std::string();
    return "+" + std::to_string(owner.pid) + space + " " + Files_ListName(name) + "\n";
}

// Whether Name is a name the program gives the scratch files of the process Pid:
// "<folder>/.<file>.<copy|save|new|old>-<pid>" with "-<n>" after it or not (ScratchFileName, Files_MakeScratch).
bool Files_IsScratchNameOf(const std::string& name, long pid) {
    if (name.empty() || name[0] != '/') return false;
    std::string_view base(name);
    base.remove_prefix(base.rfind('/') + 1);
    if (base.size() < 2 || base[0] != '.') return false;
    const std::string own = "-" + std::to_string(pid);
    const auto endsAsScratch = [&](std::string_view text) {
        for (const char* kind : {".copy", ".save", ".new", ".old"}) {
            const std::string tail = kind + own;
            // The file's own name stands between the dot and the tail.
            if (text.size() > tail.size() + 1 && text.substr(text.size() - tail.size()) == tail) return true;
        }
        return false;
    };
    if (endsAsScratch(base)) return true;
    const size_t dash = base.rfind('-');
    const std::string_view number = base.substr(dash + 1);
    return dash != std::string_view::npos && !number.empty() &&
           number.find_first_not_of("0123456789") == std::string_view::npos && endsAsScratch(base.substr(0, dash));
}

// With the list locked (Fd): removes the files listed by processes that no longer run (Earlier: by this process's
// id too, but for the names this process listed itself, as at a start), takes them and the names of files that are
// gone off, and puts Add on (when given). Only what a process of the program made itself is removed: a regular file
// whose name is one of the program's scratch names of the process that listed it; the lines of processes of another
// pid namespace stay as they are (their processes cannot be told from here). Returns how many files went; Added says
// whether Add is on the list.
int Files_SweepList(Files_ScratchList& list, int fd, bool earlier, const std::string& add, bool& added) {
    const Files_ListedScratch self{static_cast<long>(::getpid()), Files_PidNamespace()};
    size_t lines = 0;
    std::map<std::string, Files_ListedScratch> names = Files_ListedNames(Files_ReadList(fd), lines);
    int removed = 0;
    for (auto it = names.begin(); it != names.end();) {
        const auto& [name, owner] = *it;
        const bool ended = owner.space == self.space &&
                           (!ProcessRuns(owner.pid) || (earlier && owner.pid == self.pid && !list.listed.count(name)));
        if (!ended) {
            ++it;
            continue;
        }
        struct stat st {};
        if (Files_IsScratchNameOf(name, owner.pid) && ::lstat(name.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
            // A file that cannot be removed now (a folder that takes no changes) stays listed for the next time.
            if (::unlink(name.c_str()) != 0) {
                ++it;
                continue;
            }
            ++removed;
        }
        it = names.erase(it);
    }
    added = add.empty();
    // Every line still needed and nothing more: the new name is added as a line of its own.
    if (names.size() == lines) {
        if (!add.empty()) added = Files_AppendToList(fd, Files_ListLine(self, add));
        return removed;
    }
    // Lines that are no longer needed: the list is written anew beside itself and put in its place whole. The new
    // file is one this process made: whatever stood under its name (a link) is not written through.
    if (!add.empty()) names[add] = self;
    std::string text;
    for (const auto& [name, owner] : names) text += Files_ListLine(owner, name);
    const std::string fresh = list.file + ".new";
    ::unlink(fresh.c_str());
    const int out = ::open(fresh.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    bool written = out >= 0 && Files_WriteAllTo(out, text);
    if (out >= 0 && ::close(out) != 0) written = false;
    if (written && ::rename(fresh.c_str(), list.file.c_str()) == 0) {
        added = true;
        return removed;
    }
    if (out >= 0) ::unlink(fresh.c_str());
    // The new name is listed all the same.
    if (!add.empty()) added = Files_AppendToList(fd, Files_ListLine(self, add));
    return removed;
}

// ---- this process's own list
//
// A scratch file whose name the shared list cannot take (its lock held past the wait by another process, stopped or
// hostile) goes on a list of this process's own beside it, "<list>.own-<pid>@<namespace>", in the lines of the shared
// list. Only this process writes it, so it needs no lock; it goes once the last name on it came off. A start removes
// what the own lists of processes that no longer run name, as it does for the shared list, and then the lists.

constexpr std::string_view Files_OwnListMark = ".own-";

std::string Files_OwnListName(const std::string& listFile) {
    return listFile + std::string(Files_OwnListMark) + std::to_string(::getpid()) + "@" +
           std::to_string(Files_PidNamespace());
}

// Appends Lines to this process's own list: false when it cannot be written (nothing but a regular file of this
// process's own name is written, never through a link).
bool Files_AppendToOwnList(const Files_ScratchList& list, const std::string& lines) {
    const int fd = ::open(Files_OwnListName(list.file).c_str(),
                          O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0666);
    if (fd < 0) return false;
    struct stat st {};
    const bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_nlink == 1 &&
                    st.st_size <= Files_ListMostBytes && Files_AppendToList(fd, lines);
    ::close(fd);
    return ok;
}

// Puts Name on this process's own list (with the list's mutex held); false when it cannot.
bool Files_ListOwn(Files_ScratchList& list, const std::string& name) {
    if (list.file.empty()) return false;
    const Files_ListedScratch self{static_cast<long>(::getpid()), Files_PidNamespace()};
    if (!Files_AppendToOwnList(list, Files_ListLine(self, name))) return false;
    list.own.insert(name);
    return true;
}

// Takes Name off this process's own list (with the list's mutex held); the list goes with its last name.
void Files_UnlistOwn(Files_ScratchList& list, const std::string& name) {
    list.own.erase(name);
    if (list.own.empty())
        ::unlink(Files_OwnListName(list.file).c_str());
    else
        Files_AppendToOwnList(list, "-" + Files_ListName(name) + "\n");
}

// The process id an own list of ListFile is named after, and its pid namespace; false for any other name.
bool Files_OwnListOwner(const std::string& entry, const std::string& listName, Files_ListedScratch& owner) {
    const std::string head = listName + std::string(Files_OwnListMark);
    if (entry.size() <= head.size() || entry.compare(0, head.size(), head) != 0) return false;
    const std::string rest = entry.substr(head.size());
    const size_t at = rest.find('@');
    if (at == 0 || at == std::string::npos || at > 9 || rest.size() - at - 1 > 19 || at + 1 == rest.size() ||
        rest.find_first_not_of("0123456789@") != std::string::npos || rest.find('@', at + 1) != std::string::npos)
        return false;
    owner = {std::strtol(rest.substr(0, at).c_str(), nullptr, 10), std::strtoull(rest.c_str() + at + 1, nullptr, 10)};
    return true;
}

// Removes what the own lists of ListFile's processes that no longer run (and of an earlier process of this one's id)
// name, each only where it is one of the program's scratch names of that process and a regular file, and then the
// lists; the own lists of processes of another pid namespace stay. Returns how many files went.
int Files_SweepOwnLists(const std::string& listFile) {
    const std::string folder = ExtractFilePath(listFile);
    const std::string listName = ExtractFileName(listFile);
    DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
    if (!dir) return 0;
    std::vector<std::pair<std::string, Files_ListedScratch>> lists;
    while (dirent* e = ::readdir(dir)) {
        Files_ListedScratch owner;
        if (Files_OwnListOwner(e->d_name, listName, owner) && owner.space == Files_PidNamespace() &&
            (owner.pid == static_cast<long>(::getpid()) || !ProcessRuns(owner.pid)))
            lists.emplace_back(folder + e->d_name, owner);
    }
    ::closedir(dir);
    int removed = 0;
    for (const auto& [file, owner] : lists) {
        // Read as the shared list is: a regular file only (as much of it as a list holds), never through a link or
        // from a device.
        const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
        struct stat opened {};
        if (fd < 0) continue;
        if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)) {
            ::close(fd);
            continue;
        }
        size_t lines = 0;
        const std::map<std::string, Files_ListedScratch> names = Files_ListedNames(Files_ReadList(fd), lines);
        ::close(fd);
        bool kept = false;
        for (const auto& [name, listed] : names) {
            struct stat st {};
            // A line of another process than the one the list is named after is none of its files.
            if (listed.pid != owner.pid || listed.space != owner.space || !Files_IsScratchNameOf(name, owner.pid) ||
                ::lstat(name.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
                continue;
            if (::unlink(name.c_str()) == 0)
                ++removed;
            else
                kept = true; // a folder that takes no changes now: the list stays for the next time
        }
        struct stat named {};
        if (!kept && ::lstat(file.c_str(), &named) == 0 && named.st_dev == opened.st_dev &&
            named.st_ino == opened.st_ino)
            ::unlink(file.c_str());
    }
    return removed;
}

// Takes Name off the list when this process put it on.
void Files_Unlist(const std::string& name) {
    Files_ScratchList& list = Files_Scratch();
    std::lock_guard lock(list.mutex);
    if (list.listed.erase(name) == 0 || list.file.empty()) return;
    if (list.own.count(name)) {
        Files_UnlistOwn(list, name);
        return;
    }
    const int fd = Files_LockList(list.file);
    if (fd < 0) return;
    Files_AppendToList(fd, "-" + Files_ListName(name) + "\n");
    ::close(fd);
}

// Puts a scratch name on the list, the stale scratch files listed going first, and has Make make the file under it:
// Base, or, where anything stands under that name already (a file of the user's, a second save of the same file at
// once, a link, a named pipe, a folder), Base with "-1", "-2"... after it. Make must fail with EEXIST where anything
// stands, a link included, never use it. A name this process listed for a scratch file it still holds is passed by:
// an attempt there would fail and take that file off the list while it is being written, so that a kill would leave
// it behind. The name made, or empty when Make fails (errno says why).
std::string Files_MakeScratch(const std::string& base, const std::function<bool(const std::string&)>& make) {
    Files_ScratchList& list = Files_Scratch();
    for (int n = 0; n < Files_ScratchNames; ++n) {
        const std::string name = n == 0 ? base : base + "-" + std::to_string(n);
        {
            std::lock_guard lock(list.mutex);
            if (list.listed.count(name)) continue;
            if (!list.file.empty()) {
                const int fd = Files_LockList(list.file);
                bool added = false;
                if (fd >= 0) {
                    Files_SweepList(list, fd, false, name, added);
                    ::close(fd);
                }
                // A list whose lock another process holds: this process's own list takes the name. A name that goes
                // on neither (a full disk) is made all the same, unlisted.
                if (added || Files_ListOwn(list, name)) list.listed.insert(name);
            }
        }
        if (make(name)) return name;
        const int error = errno;
        Files_Unlist(name);
        errno = error;
        if (error != EEXIST) return {};
    }
    errno = EEXIST;
    return {};
}

// A new, empty scratch file under Base (Files_MakeScratch) with that mode, made here and now or not at all: what
// stands under a name (a link, a named pipe) is never opened. The descriptor it was made with, open for writing, and
// Made set to its name; -1 with errno set, Made empty, when none could be made.
int Files_CreateScratch(const std::string& base, mode_t mode, std::string& made) {
    int fd = -1;
    made = Files_MakeScratch(base, [mode, &fd](const std::string& name) {
        fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, mode);
        return fd >= 0;
    });
    return made.empty() ? -1 : fd;
}

// The full name of the scratch file of that kind for a save of File: in the folder the file itself is in, so that
// the list names it however the save named its target.
std::string Files_ScratchBase(const std::string& file, std::string_view kind) {
    std::string folder = ExtractFilePath(file);
    char* real = ::realpath(folder.empty() ? "." : folder.c_str(), nullptr);
    if (real) {
        folder = IncludeTrailingPathDelimiter(real);
        std::free(real);
    } else {
        folder = ExtractFilePath(ExpandFileName(file));
    }
    return ScratchFileName(folder + ExtractFileName(file), kind);
}

// ---- replaced files freed aside
// --------------------------------------------------------------------------------------
//
// A replaced file stands under a scratch name of this process until it is unlinked. Where it is large and that is its
// last name, the unlink frees its blocks, and on a file system mounted with discard, freeing blocks that reached the
// disk waits for the device (a tenth of a second for a few hundred MB): a window that replaced the file would wait
// with it. Such a file is freed on a thread of its own instead. It stays on the list of scratch files until it is
// gone, so that a kill meanwhile leaves it to the next start to remove, and this process passes its name by for new
// scratch files until then; the program's end waits for what is still to be freed.

// From this size on (the blocks a file holds) a replaced file is freed aside; smaller ones cost nothing to free.
constexpr int64_t Files_FreeAsideBytes = 1 << 20;

// A file handed over to be freed: its scratch name and the file it was then, so that only that file goes.
struct Files_ToFree {
    std::string name;
    dev_t device = 0;
    ino_t inode = 0;
};

// The files this process hands over and the thread that frees them. A child made by fork has none of the parent's
// threads: it starts a queue of its own (Files_Freeing), and leaves the parent's as it found it.
struct Files_FreeingQueue {
    pid_t owner = 0;
    std::mutex mutex;
    std::condition_variable changed;
    std::deque<Files_ToFree> waiting;
    bool busy = false; // a file is being freed
    bool held = false; // SetFreeingHeld
    bool stop = false;
    std::thread thread;
};

Files_FreeingQueue* Files_freeing = nullptr;
// Queues of the processes this one was forked from: kept reachable, never used again.
std::vector<Files_FreeingQueue*> Files_freeingOfParents;
std::mutex Files_freeingMade;

void Files_FreeNow(const Files_ToFree& file) {
    struct stat st {};
    if (::lstat(file.name.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_dev == file.device &&
        st.st_ino == file.inode)
        ::unlink(file.name.c_str());
    Files_Unlist(file.name);
}

void Files_FreeWork(Files_FreeingQueue* queue) {
    std::unique_lock lock(queue->mutex);
    for (;;) {
        queue->changed.wait(lock, [&] { return queue->stop || (!queue->held && !queue->waiting.empty()); });
        if (queue->waiting.empty() || (queue->held && !queue->stop)) return;
        const Files_ToFree file = queue->waiting.front();
        queue->waiting.pop_front();
        queue->busy = true;
        lock.unlock();
        Files_FreeNow(file);
        lock.lock();
        queue->busy = false;
        queue->changed.notify_all();
    }
}

void Files_FinishFreeing(bool stop);

// Frees what is still to be freed as the process ends (returns from main or calls exit).
struct Files_FreeingAtExit {
    ~Files_FreeingAtExit() { Files_FinishFreeing(true); }
};

// While another thread forks, no thread of this process holds the list of scratch files: the child would find it
// locked for good.
void Files_LockForFork() {
    Files_Scratch().mutex.lock();
}
void Files_UnlockAfterFork() {
    Files_Scratch().mutex.unlock();
}

// This process's queue, made (with its thread) on first use.
Files_FreeingQueue& Files_Freeing() {
    std::lock_guard made(Files_freeingMade);
    if (!Files_freeing || Files_freeing->owner != ::getpid()) {
        if (!Files_freeing) {
            // Made before the guard, gone after it: the list is still there when the guard frees the last files.
            Files_Scratch();
            static Files_FreeingAtExit guard;
            ::pthread_atfork(Files_LockForFork, Files_UnlockAfterFork, Files_UnlockAfterFork);
        } else {
            Files_freeingOfParents.push_back(Files_freeing);
        }
        Files_freeing = new Files_FreeingQueue;
        Files_freeing->owner = ::getpid();
    }
    return *Files_freeing;
}

// Whether Name is a regular file of some size whose last name it is, one to free aside (St: what it is).
bool Files_IsLargeLastName(const std::string& name, struct stat& st) {
    return ::lstat(name.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_nlink == 1 &&
           static_cast<int64_t>(st.st_blocks) * 512 >= Files_FreeAsideBytes;
}

// Whether this process listed Name.
bool Files_IsListed(const std::string& name) {
    Files_ScratchList& list = Files_Scratch();
    std::lock_guard lock(list.mutex);
    return list.listed.count(name) != 0;
}

// Hands the scratch file Name over to be freed aside when it is large, its last name, and on this process's list;
// false when it is to be freed here and now.
bool Files_FreeAside(const std::string& name) {
    struct stat st {};
    if (!Files_IsLargeLastName(name, st) || !Files_IsListed(name)) return false;
    Files_FreeingQueue& queue = Files_Freeing();
    std::lock_guard lock(queue.mutex);
    if (queue.stop) return false;
    queue.waiting.push_back({name, st.st_dev, st.st_ino});
    if (!queue.thread.joinable()) queue.thread = std::thread(Files_FreeWork, &queue);
    queue.changed.notify_all();
    return true;
}

// A large replaced file standing under Scratch, a name of no list (a table built beside the one it replaces, under a
// name of its own): moved, in one rename that frees nothing, to a listed scratch name of this process beside File, its
// target, and freed aside from there, so that the next start finds it under the one name or the other until it is
// gone. False, with the file left under Scratch, where it is none such or cannot be moved.
bool Files_FreeAsideUnlisted(const std::string& scratch, const std::string& file) {
    struct stat st {};
    if (!Files_IsLargeLastName(scratch, st) || Files_IsListed(scratch)) return false;
    {
        // Without a list, no name would let the next start find it.
        Files_ScratchList& list = Files_Scratch();
        std::lock_guard lock(list.mutex);
        if (list.file.empty()) return false;
    }
    const std::string moved = Files_MakeScratch(Files_ScratchBase(file, "old"), [&](const std::string& name) {
        return ::renameat2(AT_FDCWD, scratch.c_str(), AT_FDCWD, name.c_str(), RENAME_NOREPLACE) == 0;
    });
    if (moved.empty()) return false;
    if (!Files_FreeAside(moved)) DiscardScratchFile(moved);
    return true;
}

// Waits until every file handed over is freed (held or not); with Stop the thread ends too, and files handed over
// later are freed at once by whoever hands them over.
void Files_FinishFreeing(bool stop) {
    Files_FreeingQueue* queue = nullptr;
    {
        std::lock_guard made(Files_freeingMade);
        if (!Files_freeing || Files_freeing->owner != ::getpid()) return;
        queue = Files_freeing;
    }
    std::thread ending;
    {
        std::unique_lock lock(queue->mutex);
        queue->held = false;
        if (!queue->waiting.empty() && !queue->thread.joinable()) queue->thread = std::thread(Files_FreeWork, queue);
        queue->changed.notify_all();
        queue->changed.wait(lock, [&] { return queue->waiting.empty() && !queue->busy; });
        if (stop) {
            queue->stop = true;
            queue->changed.notify_all();
            ending = std::move(queue->thread);
        }
    }
    if (ending.joinable()) ending.join();
}

} // namespace

int KeepScratchFileList(const std::string& listFile) {
    // What is still being freed comes off the list it is on first.
    Files_FinishFreeing(false);
    Files_ScratchList& list = Files_Scratch();
    std::lock_guard lock(list.mutex);
    if (!list.file.empty()) {
        // The names of files that are gone come off; a file still there stays listed for the next start to remove.
        struct stat st {};
        const std::set<std::string> own = list.own;
        for (const std::string& name : own)
            if (::lstat(name.c_str(), &st) != 0) Files_UnlistOwn(list, name);
        const int fd = Files_LockList(list.file);
        if (fd >= 0) {
            std::string lines;
            for (const std::string& name : list.listed)
                if (!own.count(name) && ::lstat(name.c_str(), &st) != 0) lines += "-" + Files_ListName(name) + "\n";
            if (!lines.empty()) Files_AppendToList(fd, lines);
            ::close(fd);
        }
    }
    if (listFile != list.file) Files_listLockGivenUp = false;
    list.file = listFile;
    list.listed.clear();
    list.own.clear();
    if (listFile.empty()) return 0;
    // The own lists need no lock: they are swept even while another process holds the shared list's.
    int removed = Files_SweepOwnLists(listFile);
    const int fd = Files_LockList(listFile);
    if (fd < 0) return removed;
    bool added = false;
    removed += Files_SweepList(list, fd, true, {}, added);
    ::close(fd);
    return removed;
}

int StartScratchFile(std::string_view target, std::string_view kind, std::string& scratch) {
    const std::string file = FollowLinks(ResolvePath(target));
    struct stat old {};
    const bool replaces = ::stat(file.c_str(), &old) == 0 && S_ISREG(old.st_mode);
    // The file it replaces may be private: until the scratch file takes its place (and its mode,
    // ReplaceByScratchFile), none but the owner may read it.
    return Files_CreateScratch(Files_ScratchBase(file, kind), replaces ? 0600 : 0666, scratch);
}

std::string StartSharedScratchFile(int from, std::string_view target, std::string_view kind) {
    // The open file itself, not whatever a name of it stands for by now.
    const std::string opened = "/proc/self/fd/" + std::to_string(from);
    return Files_MakeScratch(Files_ScratchBase(FollowLinks(ResolvePath(target)), kind),
                             [&](const std::string& name) { return Files_Link(opened, name); });
}

bool ReplaceByScratchFile(const std::string& scratch, const std::string& target) {
    const std::string file = FollowLinks(target);
    struct stat old {};
    struct stat made {};
    const bool replaces = ::lstat(file.c_str(), &old) == 0 && S_ISREG(old.st_mode);
    // Only the save's own file goes in the target's place: a link or a named pipe put under the scratch name since it
    // was made is neither followed nor put there.
    if (::lstat(scratch.c_str(), &made) != 0) return false;
    if (!S_ISREG(made.st_mode)) {
        errno = S_ISLNK(made.st_mode) ? ELOOP : EINVAL;
        return false;
    }
    // A scratch file that is a second name of the very file Target holds (a save that shares the file it replaces)
    // leaves Target as it stands, and only its own name goes: a rename between two names of one file does nothing, and
    // would leave the scratch name behind, unlisted, holding the file after Target is replaced.
    if (replaces && made.st_dev == old.st_dev && made.st_ino == old.st_ino) {
        if (::unlink(scratch.c_str()) != 0) return false;
        Files_Unlist(scratch);
        return true;
    }
    // The new file keeps the old one's permissions (a private file stays private); a scratch file that is a second
    // name of another file keeps that file's. Where the file system keeps no modes, the save goes on without.
    if (replaces && made.st_nlink == 1 && (made.st_mode & 07777) != (old.st_mode & 07777))
        ::fchmodat(AT_FDCWD, scratch.c_str(), old.st_mode & 07777, AT_SYMLINK_NOFOLLOW);
    const auto exchange = [&] {
        if (!Files_renameExchangeRefused)
            return ::renameat2(AT_FDCWD, scratch.c_str(), AT_FDCWD, file.c_str(), RENAME_EXCHANGE) == 0;
        errno = EINVAL;
        return false;
    };
    if (replaces && exchange()) {
        // The old contents now stand under the scratch name; a process stopped before this leaves them as a scratch
        // file of its own, which the next start removes. A large one is freed aside.
        if (Files_FreeAside(scratch)) return true;
        if (!Files_FreeAsideUnlisted(scratch, file)) ::unlink(scratch.c_str());
    } else if (::rename(scratch.c_str(), file.c_str()) != 0) {
        return false;
    }
    Files_Unlist(scratch);
    return true;
}

bool PlaceScratchFile(const std::string& scratch, const std::string& target) {
    // Only the save's own file goes in place: a link or a named pipe put under the scratch name since it was made is
    // neither followed nor put there.
    struct stat made {};
    if (::lstat(scratch.c_str(), &made) != 0) return false;
    if (!S_ISREG(made.st_mode)) {
        errno = S_ISLNK(made.st_mode) ? ELOOP : EINVAL;
        return false;
    }
    errno = EINVAL;
    if (!Files_renameNoReplaceRefused &&
        ::renameat2(AT_FDCWD, scratch.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0) {
        Files_Unlist(scratch);
        return true;
    }
    // A file system without such a rename (EINVAL), or a kernel without renameat2: a second name, which is never
    // made where anything stands either. The scratch name stays listed until it is gone; a kill meanwhile leaves the
    // next start to remove only that name.
    if (errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP) return false;
    if (!Files_Link(scratch, target, 0)) return false;
    if (::unlink(scratch.c_str()) == 0) Files_Unlist(scratch);
    return true;
}

bool WriteNewFile(std::string_view name, std::string_view data) {
    // The name itself, never a file a link there leads to.
    const std::string p = ResolvePath(name);
    const auto createError = [&](int error) {
        return EFCreateError(Format(msg::SFCreateErrorEx, ShownName(name), ScratchFileFailure(error)));
    };
    const auto writeError = [&](int error) {
        return EWriteError(Format(msg::SFWriteErrorEx, ShownName(name), SysErrorMessage(error)));
    };
    const auto written = [&](int fd) {
        int error = Files_WriteAllTo(fd, data) ? 0 : errno;
        if (::close(fd) != 0 && !error) error = errno;
        return error;
    };
    std::string tmp;
    const int fd = Files_CreateScratch(Files_ScratchBase(p, "new"), 0666, tmp);
    const int scratchError = errno;
    if (fd >= 0) {
        if (const int error = written(fd)) {
            DiscardScratchFile(tmp);
            throw writeError(error);
        }
        if (Files_beforeNewFilePlaced) Files_beforeNewFilePlaced();
        const bool placed = PlaceScratchFile(tmp, p);
        const int error = errno;
        if (placed) return true;
        DiscardScratchFile(tmp);
        if (error == EEXIST) return false;
    } else if (scratchError == EEXIST || scratchError == ENOSPC || scratchError == EDQUOT) {
        // Every scratch name taken (by files that are not the program's), or no room for a file.
        throw createError(scratchError);
    } else if (Files_beforeNewFilePlaced) {
        Files_beforeNewFilePlaced();
    }
    // Made under the name itself, only where nothing stands there (a link included): a process stopped while it
    // writes leaves a short file.
    const int out = ::open(p.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (out < 0 && errno == EEXIST) return false;
    if (out < 0) throw createError(errno);
    struct stat made {};
    ::fstat(out, &made);
    if (const int error = written(out)) {
        // The short file goes, if it is still the one made here.
        struct stat named {};
        if (::lstat(p.c_str(), &named) == 0 && named.st_dev == made.st_dev && named.st_ino == made.st_ino)
            ::unlink(p.c_str());
        throw writeError(error);
    }
    return true;
}

std::string ScratchFileFailure(int error) {
    if (error != EEXIST) return SysErrorMessage(error);
    std::string text = Files_NoScratchNameFree;
    text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
    return text + ".";
}

void DiscardScratchFile(const std::string& scratch) {
    if (scratch.empty()) return;
    struct stat st {};
    if (::lstat(scratch.c_str(), &st) == 0 && S_ISREG(st.st_mode)) ::unlink(scratch.c_str());
    Files_Unlist(scratch);
}

namespace {

int64_t Files_ModifiedAt(const struct stat& st) {
    return static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
}

} // namespace

KeptFile::KeptFile(std::string_view target) : target_(FollowLinks(ResolvePath(target))) {
    struct stat st {};
    existed_ = ::lstat(target_.c_str(), &st) == 0;
    if (!existed_ || !S_ISREG(st.st_mode)) return;
    // A second name of the file, not a copy: the command replaces the file by a rename, which leaves it whole.
    const std::string base = Files_ScratchBase(target_, "old");
    const auto noNameFree = [&] {
        done_ = true;
        return EFCreateError(Format("Nothing was changed: \"%s\" is kept aside until the command is through, to be put "
                                    "back should it fail, and %s.",
                                    ShownName(target), Files_NoScratchNameFree));
    };
    kept_ = Files_MakeScratch(base, [this](const std::string& name) { return Files_Link(target_, name); });
    // Every name it may be kept under is taken: a copy would find none either.
    if (kept_.empty() && errno == EEXIST) throw noNameFree();
    if (!kept_.empty()) {
        struct stat kept {};
        if (::lstat(kept_.c_str(), &kept) == 0) {
            keptNameDevice_ = kept.st_dev;
            keptNameInode_ = kept.st_ino;
        }
        return;
    }
    // A file system without second names (or a kernel that refuses one for a file of another user's): a copy, with
    // the file's mode, made before anything is replaced. Where not even the copy can be made, nothing is replaced.
    int error = 0;
    const int in = ::open(target_.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    struct stat opened {};
    if (in < 0 || ::fstat(in, &opened) != 0) {
        error = errno;
    } else if (opened.st_dev != st.st_dev || opened.st_ino != st.st_ino) {
        error = EAGAIN; // replaced meanwhile
    } else {
        const int out = Files_CreateScratch(base, 0600, kept_);
        if (out < 0) error = errno;
        struct stat copy {};
        if (!error && ::fstat(out, &copy) == 0) {
            keptNameDevice_ = copy.st_dev;
            keptNameInode_ = copy.st_ino;
        }
        if (!error) error = Files_CopyData(in, out);
        if (!error && ::fchmod(out, opened.st_mode & 07777) != 0 && errno != EPERM && errno != ENOTSUP) error = errno;
        // And its modification time, as a second name keeps it: a file put back is as old as it was, so that what
        // was made from it before (a ticket table) is not taken for older than the file.
        const timespec times[2] = {{0, UTIME_OMIT}, opened.st_mtim};
        if (!error) ::futimens(out, times);
        if (out >= 0 && ::close(out) != 0 && !error) error = errno;
        copied_ = true;
        keptDevice_ = opened.st_dev;
        keptInode_ = opened.st_ino;
        keptSize_ = opened.st_size;
        keptModified_ = Files_ModifiedAt(opened);
    }
    if (in >= 0) ::close(in);
    if (!error) return;
    DiscardScratchFile(kept_);
    if (error == EEXIST && kept_.empty()) throw noNameFree();
    done_ = true;
    throw EFCreateError(Format("Nothing was changed: \"%s\" is kept aside until the command is through, to be put back "
                               "should it fail, and its disk gives the file no second name and took no copy of it. %s",
                               ShownName(target), SysErrorMessage(error)));
}

KeptFile::~KeptFile() {
    if (!done_) Restore();
}

void KeptFile::Release() {
    if (done_) return;
    done_ = true;
    // The old file, where the kept name was its last (a copy), is large and freed aside.
    if (!kept_.empty() && Files_FreeAside(kept_)) return;
    DiscardScratchFile(kept_);
}

void KeptFile::Restore() {
    if (done_) return;
    done_ = true;
    if (!kept_.empty()) {
        struct stat now {};
        // Where the command never replaced the file, both names are one file and the rename does nothing; a copy
        // only goes then (the file itself stands as it was, its owner and its other names with it).
        const bool untouched = copied_ && ::lstat(target_.c_str(), &now) == 0 && now.st_dev == keptDevice_ &&
                               now.st_ino == keptInode_ && now.st_size == keptSize_ &&
                               Files_ModifiedAt(now) == keptModified_;
        // Only the file kept goes back: whatever was put under its name since (a link, a named pipe) is not.
        struct stat kept {};
        const bool ours = ::lstat(kept_.c_str(), &kept) == 0 && S_ISREG(kept.st_mode) &&
                          kept.st_dev == keptNameDevice_ && kept.st_ino == keptNameInode_;
        if (!untouched && ours) ::rename(kept_.c_str(), target_.c_str());
        DiscardScratchFile(kept_);
    } else if (!existed_) {
        ::unlink(target_.c_str());
    }
}

bool IsExecutableFile(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

std::string FindProgram(const std::string& name) {
    if (name.find('/') != std::string::npos) return IsExecutableFile(name) ? name : std::string();
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/local/bin:/usr/bin:/bin";
    size_t start = 0;
    while (start <= dirs.size()) {
        size_t end = dirs.find(':', start);
        if (end == std::string::npos) end = dirs.size();
        std::string dir = dirs.substr(start, end - start);
        std::string candidate = (dir.empty() ? "." : dir) + "/" + name;
        if (IsExecutableFile(candidate)) return candidate;
        start = end + 1;
    }
    return {};
}

void FinishFreeingFiles() {
    Files_FinishFreeing(false);
}

bool SetFreeingHeld(bool held) {
    Files_FreeingQueue& queue = Files_Freeing();
    std::lock_guard lock(queue.mutex);
    const bool previous = queue.held;
    queue.held = held;
    if (!held) {
        if (!queue.waiting.empty() && !queue.thread.joinable()) queue.thread = std::thread(Files_FreeWork, &queue);
        queue.changed.notify_all();
    }
    return previous;
}

void ExecQuietly(char* const argv[]) {
    const int null = ::open("/dev/null", O_RDWR);
    if (null >= 0) {
        ::dup2(null, 0);
        ::dup2(null, 1);
        ::dup2(null, 2);
    }
    ::execve(argv[0], argv, environ);
    ::_exit(127);
}

} // namespace rtl
