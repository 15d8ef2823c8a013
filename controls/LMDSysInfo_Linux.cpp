// The system-information source of the running program: Linux answers in the forms the queries give
// (see LMDSysInfo.h for what stands in for what this platform does not have).
#include "controls/LMDSysInfo.h"

#include "platform/gdi/Dc.h"
#include "platform/gdi/Font.h"
#include "platform/rtl/AppPaths.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/Resources.h"
#include "platform/rtl/SysUtils.h"
#include "platform/wm/Input.h"

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <map>
#include <pwd.h>
#include <sys/resource.h>
#include <sys/statvfs.h>
#include <sys/utsname.h>
#include <thread>
#include <unistd.h>
#if defined(__x86_64__) || defined(__i386__)
#include <x86intrin.h>
#endif

// Answers system queries by asking the kernel and C library at each call: /proc tables, uname,
// statvfs, sysconf, the password database and the environment. Locale items, version record,
// colour depth and metrics come from the program's own runtime and drawing layers instead. Two
// helpers shape raw input, one turning /proc tables into byte counts and the other date and time
// formats into the platform's notation. The source object has no fields of its own. The one piece
// of state kept here is a replaceable key-state function, which every source object made here
// shares.
extern char** environ;

namespace {

// While this is null, KeyState asks the window layer.
int (*SysInfoLinux_KeyStateSource)(int) = nullptr;

// "key:   123 kB" lines of a /proc file, as bytes.
std::map<std::string, uint64_t> SysInfoLinux_ReadKilobyteTable(const char* file) {
    // A file that cannot be opened leaves the table empty, so callers see missing keys rather than
    // an error.
    std::map<std::string, uint64_t> table;
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        auto colon = line.find(':');
        if (colon == std::string::npos) continue;
        // strtoull skips the padding after the colon and stops at the first non-digit, so a line
        // whose value is text is stored as 0.
        uint64_t value = std::strtoull(line.c_str() + colon + 1, nullptr, 10);
        // "MemTotal:   123 kB" is stored as 125952 under "MemTotal"; a line without the unit keeps
        // its plain number.
        table[line.substr(0, colon)] = line.find("kB") != std::string::npos ? value * 1024 : value;
    }
    return table;
}

// The locale items in the platform's text forms, from the program's fixed locale table.
std::string SysInfoLinux_WindowsPicture(std::string format) {
    // Month tokens are upper case there ("M/d/yyyy"); minutes are "mm" and the half-day marker "tt".
    std::string out;
    // One pass over the source text keeps the two swaps apart: an 'm' just made from 'n' is never
    // read again and turned into 'M'. "m/d/yyyy" becomes "M/d/yyyy" and "h:nn AMPM" becomes "h:mm
    // tt".
    for (size_t i = 0; i < format.size(); ++i) {
        if (format.compare(i, 4, "AMPM") == 0) {
            out += "tt";
            // Skips three of the four letters; the loop's own step takes the fourth.
            i += 3;
        } else if (format[i] == 'm') {
            out += 'M';
        } else if (format[i] == 'n') {
            out += 'm';
        } else {
            out += format[i];
        }
    }
    return out;
}

class SysInfoLinux_LinuxSystemInfo : public SystemInfoSource {
public:
    OSVersion Version() override {
        OSVersion v;
        v.PlatformId = 2; // the NT family: no resource meter, privileges per process
        utsname u{};
        if (::uname(&u) == 0) {
            unsigned parts[3] = {0, 0, 0};
            // A release such as "6.8.0-45-generic" gives 6, 8 and 0. Parts that cannot be read
            // keep their 0.
            std::sscanf(u.release, "%u.%u.%u", &parts[0], &parts[1], &parts[2]);
            v.Major = parts[0];
            v.Minor = parts[1];
            v.Build = parts[2];
        }
        return v;
    }

    bool UserName(std::string& name) override {
        // The effective user's password entry goes first; USER serves only when there is no entry
        // or its name is empty.
        if (const passwd* pw = ::getpwuid(::geteuid()); pw && pw->pw_name && *pw->pw_name) {
            name = pw->pw_name;
            return true;
        }
        if (const char* user = std::getenv("USER"); user && *user) {
            name = user;
            return true;
        }
        return false;
    }

    bool ComputerName(std::string& name) override {
        char buffer[256] = {};
        // The last byte is held back so that the name stays zero-terminated even if it fills the
        // buffer.
        if (::gethostname(buffer, sizeof buffer - 1) != 0) return false;
        name = buffer;
        return true;
    }

    std::string WindowsDirectory() override { return rtl::ExcludeTrailingPathDelimiter(rtl::ApplicationDir()); }
    std::string SystemDirectory() override { return WindowsDirectory(); }

    std::string CurrentDirectory() override {
        char buffer[4096];
        // getcwd also fails when the path does not fit the buffer, which gives an empty text and
        // not a shortened path.
        return ::getcwd(buffer, sizeof buffer) ? std::string(buffer) : std::string();
    }

    std::string TempPath() override {
        const char* dir = std::getenv("TMPDIR");
        return rtl::IncludeTrailingPathDelimiter(dir && *dir ? dir : "/tmp");
    }

    std::string TempFile(const std::string& folder, const std::string& prefix) override {
        try {
            // A runtime exception is turned into the empty text that the interface uses for
            // failure.
            return rtl::MakeTempFileName(folder, prefix);
        } catch (const rtl::Exception&) {
            return {};
        }
    }

    bool DiskSpace(const std::string& path, uint64_t& total, uint64_t& free) override {
        struct statvfs s {};
        if (::statvfs(path.c_str(), &s) != 0) return false;
        // statvfs counts blocks in units of f_frsize, not f_bsize.
        total = static_cast<uint64_t>(s.f_blocks) * s.f_frsize;
        // f_bavail leaves out the blocks reserved for privileged users, so this is what an
        // ordinary user can still write.
        free = static_cast<uint64_t>(s.f_bavail) * s.f_frsize;
        return true;
    }

    MemoryStatus Memory() override {
        MemoryStatus m;
        auto info = SysInfoLinux_ReadKilobyteTable("/proc/meminfo");
        m.TotalPhys = info["MemTotal"];
        // Indexing the map with a missing key yields 0, so an unreadable table gives zeros
        // throughout. MemFree is the fallback for kernels that do not report MemAvailable.
        m.AvailPhys = info.contains("MemAvailable") ? info["MemAvailable"] : info["MemFree"];
        // The test prevents a division by zero when the table was empty. A total of 16000 with
        // 4000 available gives 75.
        if (m.TotalPhys > 0) m.Load = static_cast<uint32_t>((m.TotalPhys - m.AvailPhys) * 100 / m.TotalPhys);
        // The page file of the platform's memory status is the commit limit and what is left of it.
        m.TotalPageFile = info["CommitLimit"];
        uint64_t committed = info["Committed_AS"];
        // Commitments can exceed the limit when the kernel overcommits; the unsigned difference
        // would then wrap to a huge number.
        m.AvailPageFile = m.TotalPageFile > committed ? m.TotalPageFile - committed : 0;
        // Virtual memory: the process's address space and what it has not mapped.
        rlimit limit{};
        // 128 TiB for a 64-bit process, 3 GiB for a 32-bit one.
        uint64_t space = sizeof(void*) == 8 ? uint64_t{1} << 47 : uint64_t{3} << 30;
        // A resource limit can only lower this figure, never raise it.
        if (::getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY && limit.rlim_cur < space)
            space = limit.rlim_cur;
        m.TotalVirtual = space;
        uint64_t used = SysInfoLinux_ReadKilobyteTable("/proc/self/status")["VmSize"];
        m.AvailVirtual = space > used ? space - used : 0;
        return m;
    }

    // Counts the processors now online, not all those configured.
    int ProcessorCount() override { return static_cast<int>(::sysconf(_SC_NPROCESSORS_ONLN)); }

    int ProcessorType() override {
        utsname u{};
        if (::uname(&u) != 0) return 0;
        std::string machine = u.machine;
        if (machine == "x86_64") return 8664;
        if (machine == "i386") return 386;
        if (machine == "i486") return 486;
        // Both names share 586; a machine not listed, such as aarch64, gives 0.
        if (machine == "i586" || machine == "i686") return 586;
        return 0;
    }

    uint64_t TimeStampCounter() override {
#if defined(__x86_64__) || defined(__i386__)
        return __rdtsc();
#else
        // Without the x86 counter, differences between readings are in steady-clock ticks, not
        // processor cycles.
        return static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
#endif
    }

    void Sleep(int ms) override {
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    }

    int KeyState(int key) override {
        return SysInfoLinux_KeyStateSource ? SysInfoLinux_KeyStateSource(key) : wm::GetKeyState(key);
    }

    std::vector<std::string> Environment() override {
        std::vector<std::string> entries;
        // Entries stay in "NAME=value" form; environ itself may be null, for instance after
        // clearenv.
        for (char** e = environ; e && *e; ++e) entries.emplace_back(*e);
        return entries;
    }

    int ColorDepth() override {
        return gdi::GetDeviceCaps(nullptr, gdi::PLANES) * gdi::GetDeviceCaps(nullptr, gdi::BITSPIXEL);
    }
    bool StretchBltPossible() override {
        return gdi::GetDeviceCaps(nullptr, gdi::RASTERCAPS) & gdi::RC_STRETCHBLT;
    }
    bool FontSmoothing() override {
        return gdi::GetFontSmoothing();
    }
    int SystemMetric(int index) override {
        return gdi::GetSystemMetrics(index);
    }

    bool LocaleInfo(int index, std::string& text) override {
        const rtl::TFormatSettings& fs = rtl::FormatSettings();
        const std::string sep(1, fs.ThousandSeparator);
        // The index is a position in LMDGetLocalInfo's table, so the case numbers must stay in
        // step with it.
        switch (index) {
        case 0: text = "1"; break; // Gregorian calendar
        case 1: text = rtl::IntToStr(fs.CurrencyDecimals); break;
        case 2: text = rtl::IntToStr(fs.CurrencyFormat); break;
        case 3: text = "2"; break;
        case 4: text = "6"; break; // the week starts on Sunday
        case 5: text = "0"; break;
        case 6: text = "1"; break;
        case 7: text = "1"; break; // U.S. measures
        case 8: text = rtl::IntToStr(fs.NegCurrFormat); break;
        case 9: text = "1"; break; // "-1.1"
        // "0" means the twelve-hour clock, recognised by the half-day marker in the long time
        // format.
        case 10: text = fs.LongTimeFormat.find("AMPM") != std::string::npos ? "0" : "1"; break;
        case 11: text = fs.TimeAMString; break;
        case 12: text = fs.TimePMString; break;
        case 13: text = fs.CurrencyString; break;
        case 14: text = std::string(1, fs.DateSeparator); break;
        case 15: text = std::string(1, fs.DecimalSeparator); break;
        case 16: text = "3;0"; break;
        case 17: text = ","; break;
        case 18: text = SysInfoLinux_WindowsPicture(fs.LongDateFormat); break;
        case 19: text = std::string(1, fs.DecimalSeparator); break;
        case 20: text = "3;0"; break;
        case 21: text = sep; break;
        case 22: text = "-"; break;
        // An empty text is a valid answer here: the call still returns true, unlike for an unknown
        // index, which leaves the text untouched.
        case 23: text.clear(); break;
        case 24: text = SysInfoLinux_WindowsPicture(fs.ShortDateFormat); break;
        case 25: text = sep; break;
        case 26: text = std::string(1, fs.TimeSeparator); break;
        case 27: text = SysInfoLinux_WindowsPicture(fs.LongTimeFormat); break;
        default: return false;
        }
        return true;
    }

    uint16_t DefaultLanguageID() override {
        return 0x0409;
    } // the fixed locale is U.S. English

    std::string TimeZoneName() override {
        ::tzset();
        // Entry 0 is the standard-time name, also while daylight saving is in force.
        return tzname[0] ? tzname[0] : "";
    }

    int TimeZoneBias() override {
        ::tzset();
        // timezone holds seconds west of UTC without daylight saving: 18000 gives 300, and one
        // hour east, -3600, gives -60.
        return static_cast<int>(timezone / 60);
    }

    const rtl::TVersionResource* ProgramVersion() override {
        return rtl::VersionResource();
    }
    rtl::TDateTime Now() override {
        return rtl::Now();
    }
};

} // namespace

// The class is local to this unit, so this is how other units obtain one; the caller owns the
// result.
std::unique_ptr<SystemInfoSource> MakeLinuxSystemInfoSource() {
    return std::make_unique<SysInfoLinux_LinuxSystemInfo>();
}

void SetSystemKeyStateSource(int (*keyState)(int virtualKey)) {
    // Takes effect at the next KeyState call, for sources already made as well. The function must
    // stay callable until it is replaced.
    SysInfoLinux_KeyStateSource = keyState;
}
