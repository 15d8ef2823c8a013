// File and folder helpers (see Files.h).
#include "platform/rtl/Files.h"

#include "platform/rtl/SysUtils.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace rtl {

namespace {

bool StatIs(const std::string& p, mode_t kind) {
    struct stat st;
    return ::stat(p.c_str(), &st) == 0 && (st.st_mode & S_IFMT) == kind;
}

bool Exists(const std::string& p) {
    struct stat st;
    return ::stat(p.c_str(), &st) == 0;
}

// The entry of Folder named Name without regard to case, or empty.
std::string FindEntry(const std::string& folder, const std::string& name) {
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
    if (p.empty() || Exists(p)) return p;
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
            if (!Exists(candidate) && part != "." && part != "..") {
                std::string match = FindEntry(out.empty() ? "." : out, part);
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
    return !name.empty() && StatIs(ResolvePath(name), S_IFREG);
}
bool DirectoryExists(std::string_view name) {
    return !name.empty() && StatIs(ResolvePath(name), S_IFDIR);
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
    return CreateDir(ResolvePath(parent.empty() ? "" : parent + "/") + ExtractFileName(p)) || DirectoryExists(p);
}

bool DeleteFile(std::string_view name) {
    std::string p = ResolvePath(name);
    return StatIs(p, S_IFREG) && ::unlink(p.c_str()) == 0;
}

bool RemoveDir(std::string_view name) {
    return ::rmdir(ResolvePath(name).c_str()) == 0;
}

bool RenameFile(std::string_view oldName, std::string_view newName) {
    std::string to(newName);
    if (FileExists(to)) return false;
    return ::rename(ResolvePath(oldName).c_str(), to.c_str()) == 0;
}

bool CopyFile(std::string_view source, std::string_view target, bool failIfExists) {
    std::string src = ResolvePath(source);
    std::string dst = ResolvePath(target);
    if (failIfExists && Exists(dst)) return false;
    if (StatIs(dst, S_IFDIR)) return false;
    int in = ::open(src.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) return false;
    std::string tmp = ExtractFilePath(dst) + "." + ExtractFileName(dst) + ".copy-" + std::to_string(::getpid());
    int out = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (out < 0) {
        ::close(in);
        return false;
    }
    bool ok = true;
    std::vector<char> buf(1 << 20);
    while (true) {
        ssize_t n = ::read(in, buf.data(), buf.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            ok = false;
            break;
        }
        if (n == 0) break;
        for (ssize_t done = 0; done < n;) {
            ssize_t w = ::write(out, buf.data() + done, static_cast<size_t>(n - done));
            if (w < 0 && errno == EINTR) continue;
            if (w <= 0) {
                ok = false;
                break;
            }
            done += w;
        }
        if (!ok) break;
    }
    ::close(in);
    if (::close(out) != 0) ok = false;
    if (ok && failIfExists && Exists(dst)) ok = false;
    if (ok) ok = ::rename(tmp.c_str(), dst.c_str()) == 0;
    if (!ok) ::unlink(tmp.c_str());
    return ok;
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

std::string ReadFileHead(std::string_view name, size_t count) {
    int fd = ::open(ResolvePath(name).c_str(), O_RDONLY | O_CLOEXEC);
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
    std::string p = ResolvePath(name);
    std::FILE* f = std::fopen(p.c_str(), "rb");
    if (!f) throw EFOpenError(Format(msg::SFOpenError, std::string(name)));
    std::string out;
    char buf[65536];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
    bool bad = std::ferror(f);
    std::fclose(f);
    if (bad) throw EReadError(msg::SReadError);
    return out;
}

namespace {

bool WriteAllTo(int fd, std::string_view data) {
    while (!data.empty()) {
        ssize_t n = ::write(fd, data.data(), data.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

} // namespace

void WriteWholeFile(std::string_view name, std::string_view data) {
    std::string p = ResolvePath(name);
    // A folder, or a file the user may not write, is refused as opening it for writing would be.
    if (StatIs(p, S_IFDIR) || (Exists(p) && ::access(p.c_str(), W_OK) != 0))
        throw EFCreateError(Format(msg::SFCreateError, std::string(name)));
    // The new content goes to a scratch file beside the target and replaces it only when completely written: a full
    // disk or a failing device leaves the old settings, not an empty or half-written file.
    std::string tmp = ExtractFilePath(p) + "." + ExtractFileName(p) + ".save-" + std::to_string(::getpid());
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd >= 0) {
        struct stat old;
        if (::stat(p.c_str(), &old) == 0) ::fchmod(fd, old.st_mode & 07777);
        bool ok = WriteAllTo(fd, data);
        ok = ::close(fd) == 0 && ok;
        if (!ok) {
            ::unlink(tmp.c_str());
            throw EWriteError(msg::SWriteError);
        }
        if (::rename(tmp.c_str(), p.c_str()) != 0) {
            ::unlink(tmp.c_str());
            throw EFCreateError(Format(msg::SFCreateError, std::string(name)));
        }
        return;
    }
    // A folder that takes no new files may still hold a writable file: write it in place.
    fd = ::open(p.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) throw EFCreateError(Format(msg::SFCreateError, std::string(name)));
    bool ok = WriteAllTo(fd, data);
    ok = ::close(fd) == 0 && ok;
    if (!ok) throw EWriteError(msg::SWriteError);
}

int64_t DiskFree(std::string_view path) {
    std::string p = ResolvePath(path);
    while (!p.empty() && !Exists(p)) p = ExcludeTrailingPathDelimiter(ExtractFilePath(ExcludeTrailingPathDelimiter(p)));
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
        if (!StatIs(IncludeTrailingPathDelimiter(dirPath) + n, S_IFREG)) continue;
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
    if (fd < 0) throw EFCreateError(Format(msg::SFCreateError, tmpl));
    ::close(fd);
    return tmpl;
}

} // namespace rtl
