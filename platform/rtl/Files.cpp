// File and folder helpers (see Files.h).
#include "platform/rtl/Files.h"

#include "platform/rtl/SysUtils.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <mutex>
#include <sys/stat.h>
#include <sys/statvfs.h>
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
    std::string tmp = StartScratchFile(dst, "copy");
    int out = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (out < 0) {
        why = SysErrorMessage(errno);
        ::close(in);
        return fail(why);
    }
    bool ok = true;
    std::vector<char> buf(1 << 20);
    while (ok) {
        ssize_t n = ::read(in, buf.data(), buf.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            why = SysErrorMessage(errno);
            ok = false;
            break;
        }
        if (n == 0) break;
        for (ssize_t done = 0; done < n;) {
            ssize_t w = ::write(out, buf.data() + done, static_cast<size_t>(n - done));
            if (w < 0 && errno == EINTR) continue;
            if (w <= 0) {
                why = SysErrorMessage(w < 0 ? errno : ENOSPC);
                ok = false;
                break;
            }
            done += w;
        }
    }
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
        ::unlink(tmp.c_str());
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
        if (failure) *failure = SysErrorMessage(errno);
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
        if (!Files_Exists(ResolvePath(name))) throw EFOpenError(Format(msg::SFOpenError, std::string(name)));
        throw EFOpenError(Format(msg::SFOpenErrorEx, std::string(name), why));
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
            throw EReadError(std::string(msg::SReadError) + ": " + std::string(name) + ". " + SysErrorMessage(error));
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
    std::string p = ResolvePath(name);
    auto createError = [&](int error) {
        return EFCreateError(Format(msg::SFCreateErrorEx, std::string(name), SysErrorMessage(error)));
    };
    auto writeError = [&](int error) {
        return EWriteError(Format(msg::SFWriteErrorEx, std::string(name), SysErrorMessage(error)));
    };
    // A folder, or a file the user may not write, is refused as opening it for writing would be.
    if (Files_StatIs(p, S_IFDIR)) throw createError(EISDIR);
    if (Files_Exists(p) && ::access(p.c_str(), W_OK) != 0) throw createError(errno);
    // The new content goes to a scratch file beside the target and replaces it only when completely written: a full
    // disk or a failing device leaves the old settings, not an empty or half-written file.
    std::string tmp = StartScratchFile(p, "save");
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    const int scratchError = errno;
    if (fd >= 0) {
        struct stat old;
        if (::stat(p.c_str(), &old) == 0) ::fchmod(fd, old.st_mode & 07777);
        int error = 0;
        if (!Files_WriteAllTo(fd, data)) error = errno;
        if (::close(fd) != 0 && !error) error = errno;
        if (error) {
            ::unlink(tmp.c_str());
            throw writeError(error);
        }
        if (::rename(tmp.c_str(), p.c_str()) != 0) {
            error = errno;
            ::unlink(tmp.c_str());
            throw createError(error);
        }
        return;
    }
    // A folder that takes no new files may still hold a writable file: write it in place.
    fd = ::open(p.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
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

namespace {

// The list of the folders saves went to (KeepSaveFolders): its file, and its lines as last read or written.
struct Files_SaveFolderList {
    std::mutex mutex;
    std::string file;
    std::vector<std::string> folders; // the latest first
};

Files_SaveFolderList& Files_SaveFolders() {
    static Files_SaveFolderList list;
    return list;
}

std::vector<std::string> Files_ReadFolderList(const std::string& file) {
    std::vector<std::string> folders;
    const std::string text = ReadFileHead(file, 1 << 16);
    for (size_t at = 0; at < text.size() && folders.size() < SaveFoldersKept;) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(at, end - at);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty()) folders.push_back(std::move(line));
        at = end + 1;
    }
    return folders;
}

// Writes the list whole through a scratch file of its own; a failure leaves the list as it was and is not reported.
void Files_WriteFolderList(const std::string& file, const std::vector<std::string>& folders) {
    std::string text;
    for (const std::string& folder : folders) text += folder + "\r\n";
    const std::string scratch = ScratchFileName(file, "save");
    const int fd = ::open(scratch.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) return;
    const bool written = Files_WriteAllTo(fd, text);
    if (::close(fd) != 0 || !written || ::rename(scratch.c_str(), file.c_str()) != 0) ::unlink(scratch.c_str());
}

void Files_NoteSaveFolder(const std::string& folder) {
    Files_SaveFolderList& list = Files_SaveFolders();
    std::lock_guard lock(list.mutex);
    if (list.file.empty() || folder.empty()) return;
    if (std::find(list.folders.begin(), list.folders.end(), folder) != list.folders.end()) return;
    list.folders.insert(list.folders.begin(), folder);
    if (list.folders.size() > SaveFoldersKept) list.folders.pop_back();
    Files_WriteFolderList(list.file, list.folders);
}

} // namespace

void KeepSaveFolders(const std::string& listFile) {
    Files_SaveFolderList& list = Files_SaveFolders();
    std::lock_guard lock(list.mutex);
    list.file = listFile;
    list.folders = listFile.empty() ? std::vector<std::string>() : Files_ReadFolderList(listFile);
}

int RemoveStaleScratchFilesInSaveFolders(const std::string& listFile) {
    int removed = 0;
    for (const std::string& folder : Files_ReadFolderList(listFile)) removed += RemoveStaleScratchFiles(folder);
    return removed;
}

std::string MakeTempFileName(std::string_view folder, std::string_view prefix) {
    std::string tmpl = IncludeTrailingPathDelimiter(folder) + std::string(prefix) + "XXXXXX";
    int fd = ::mkstemp(tmpl.data());
    if (fd < 0) throw EFCreateError(Format(msg::SFCreateError, tmpl));
    ::close(fd);
    return tmpl;
}

bool ReplaceByScratchFile(const std::string& scratch, const std::string& target) {
    struct stat st {};
    if (::lstat(target.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
        ::renameat2(AT_FDCWD, scratch.c_str(), AT_FDCWD, target.c_str(), RENAME_EXCHANGE) == 0) {
        // The old contents now stand under the scratch name; a process stopped before this leaves them as a scratch
        // file of its own, which the next start removes.
        ::unlink(scratch.c_str());
        return true;
    }
    return ::rename(scratch.c_str(), target.c_str()) == 0;
}

std::string StartScratchFile(std::string_view target, std::string_view kind) {
    RemoveStaleScratchFilesOf(target);
    Files_NoteSaveFolder(ExtractFilePath(ExpandFileName(target)));
    return ScratchFileName(target, kind);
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

// The id of the process that made a scratch file ".<name>.<kind>-<pid>", or 0 when the name is none.
long Files_ScratchFileOwner(const std::string& name) {
    if (name.size() < 2 || name[0] != '.') return 0;
    const size_t dash = name.rfind('-');
    if (dash == std::string::npos || dash + 1 == name.size()) return 0;
    for (size_t i = dash + 1; i < name.size(); ++i)
        if (name[i] < '0' || name[i] > '9') return 0;
    bool known = false;
    for (const char* kind : {".copy", ".save", ".new"}) {
        const size_t n = std::strlen(kind);
        known = known || (dash > n && name.compare(dash - n, n, kind) == 0);
    }
    if (!known) return 0;
    return std::strtol(name.c_str() + dash + 1, nullptr, 10);
}

} // namespace

int RemoveStaleScratchFilesOf(std::string_view target) {
    const std::string path = ResolvePath(target);
    const std::string prefix = "." + ExtractFileName(path) + ".";
    const std::string folder = ExtractFilePath(path);
    DIR* d = ::opendir(folder.empty() ? "." : folder.c_str());
    if (!d) return 0;
    std::vector<std::string> stale;
    while (dirent* e = ::readdir(d)) {
        const std::string name = e->d_name;
        if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) continue;
        // Only the target's own: ".<name>.<kind>-<pid>" with nothing between the name and the kind.
        const std::string rest = name.substr(prefix.size());
        const std::string kind = rest.substr(0, rest.find('-'));
        if (kind != "copy" && kind != "save" && kind != "new") continue;
        // A process of this id runs (this one may be writing the target on another thread): its files stay.
        const long owner = Files_ScratchFileOwner(name);
        if (owner > 0 && !ProcessRuns(owner)) stale.push_back(name);
    }
    ::closedir(d);
    int removed = 0;
    for (const std::string& name : stale)
        if (Files_StatIs(folder + name, S_IFREG) && ::unlink((folder + name).c_str()) == 0) ++removed;
    return removed;
}

int RemoveStaleScratchFiles(std::string_view folder) {
    int removed = 0;
    const std::string dir = IncludeTrailingPathDelimiter(ResolvePath(folder));
    DIR* d = ::opendir(dir.c_str());
    if (!d) return 0;
    std::vector<std::string> stale;
    while (dirent* e = ::readdir(d)) {
        const std::string name = e->d_name;
        const long owner = Files_ScratchFileOwner(name);
        // This process writes no scratch file while a folder is cleaned: one of its id is an earlier process's.
        if (owner > 0 && (owner == static_cast<long>(::getpid()) || !ProcessRuns(owner))) stale.push_back(name);
    }
    ::closedir(d);
    for (const std::string& name : stale)
        if (Files_StatIs(dir + name, S_IFREG) && ::unlink((dir + name).c_str()) == 0) ++removed;
    return removed;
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
