// System information routines (see LMDSysInfo.h). The Linux answers live in LMDSysInfo_Linux.cpp.
#include "controls/LMDSysInfo.h"

#include "controls/LMDConst.h"
#include "controls/LMDProcs.h"
#include "platform/gdi/Types.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/Registry.h"
#include "platform/rtl/Resources.h"
#include "platform/rtl/SysUtils.h"
#include "platform/wm/InputCodes.h"
#include "platform/wm/Messages.h"
#include "platform/wm/Window.h"

#include <cmath>

// Answers questions about the system, the program's version and window captions by asking a
// SystemInfoSource and shaping its replies into texts, numbers and rectangles. Queries go through
// SysInfo_Source, which gives the installed source or, when there is none, the Linux one. The
// start-up flags are globals worked out from that source's version, once during static
// initialisation and again whenever SetSystemInfoSource switches, and some of the queries branch
// on them. GetSystemInfoString gathers the single queries behind one enum, and
// LMDNCCalcDrawingArea combines the metrics into the caption and text areas of a window.
std::unique_ptr<SystemInfoSource> MakeLinuxSystemInfoSource(); // LMDSysInfo_Linux.cpp

namespace {

// The framework's text 64900.
constexpr const char* kSysInfo_Unknown = "(Unknown)";

// Made at the first call rather than as a global, because the start-up flags below can ask for it
// during static initialisation.
SystemInfoSource& SysInfo_LinuxSource() {
    static std::unique_ptr<SystemInfoSource> source = MakeLinuxSystemInfoSource();
    return *source;
}

// Returns a reference to the pointer so that SetSystemInfoSource can replace it. The pointer does
// not own: an installed source must live until another one, or null, is installed.
SystemInfoSource*& SysInfo_Installed() {
    static SystemInfoSource* source = nullptr;
    return source;
}

SystemInfoSource& SysInfo_Source() {
    return CurrentSystemInfoSource();
}

} // namespace

// ---- start-up flags ------------------------------------------------------------------------------------------------

bool LMDSIWindows95 = false;
bool LMDSIWindows98 = false;
bool LMDSIWindowsME = false;
bool LMDSIWindowsNT = false;
bool LMDSIWindows2000 = false;
bool LMDSIWindows2000AdvancedServer = false;
bool LMDSIWindowsXP = false;
bool LMDSIWindowsXPHome = false;
bool LMDSIWindowsXPProf = false;
bool LMDSINETServer = false;
bool LMDSIWindowsExtension = false;

namespace {

// Later lines read flags set by earlier ones, so the order counts. The 95 family's flags add up:
// platform 1 with version 4.90 sets 95, 98 and ME together. Platform 2 with version 5.1 sets NT
// and XP.
void SysInfo_ComputeStartupFlags() {
    SystemInfoSource::OSVersion v = SysInfo_Source().Version();
    int suite = v.Extended ? v.SuiteMask : 0;
    bool family95 = v.PlatformId == 1;
    LMDSIWindows95 = family95;
    LMDSIWindows98 = family95 && v.Minor >= 10;
    LMDSIWindowsME = family95 && v.Major >= 4 && v.Minor >= 90;
    LMDSIWindowsNT = !family95 && v.PlatformId == 2;
    LMDSIWindows2000 = !family95 && (v.Major & 0xFF) == 5 && v.Minor == 0;
    LMDSIWindows2000AdvancedServer = LMDSIWindows2000 && suite == 2;
    LMDSIWindowsXP = !family95 && (v.Major & 0xFF) == 5 && v.Minor == 1;
    LMDSIWindowsXPHome = LMDSIWindowsXP && suite == 3;
    LMDSIWindowsXPProf = LMDSIWindowsXP && suite != 3;
    LMDSINETServer = LMDSIWindowsXP && suite == 2;
    LMDSIWindowsExtension = family95 ? SysInfo_Source().WindowsExtension() : true;
}

// The unit's start-up: the flags are set once before the program runs.
[[maybe_unused]] const bool SysInfo_FlagsComputed = (SysInfo_ComputeStartupFlags(), true);

} // namespace

// Returns the source installed before, null for none, so that a caller can put it back. The flags
// are recomputed after the switch because they must describe the source now in use;
// LMDSIRegisteredOwner and LMDSIMemVirtExtended read them.
SystemInfoSource* SetSystemInfoSource(SystemInfoSource* source) {
    SystemInfoSource* previous = SysInfo_Installed();
    SysInfo_Installed() = source;
    SysInfo_ComputeStartupFlags();
    return previous;
}

SystemInfoSource& CurrentSystemInfoSource() {
    return SysInfo_Installed() ? *SysInfo_Installed() : SysInfo_LinuxSource();
}

// ---- captions and texts --------------------------------------------------------------------------------------------

namespace {

// The caption number of each info type, in the order of TLMDInfoType.
constexpr int kSysInfo_Captions[] = {
    65223, 65224, 65225, 65226, 65227, 65228, 65229, 65230, 65231, 65200, 65201, 65202, 65203, 65204, 65205,
    65206, 65207, 65208, 65209, 65210, 65211, 65212, 65213, 65214, 65215, 65184, 65185, 65186, 65187, 65188,
    65189, 65190, 65191, 65192, 65193, 65194, 65195, 65195, 65195, 65195, 65196, 65197, 65198, 65199, 65168,
};
// The table is indexed by the enum's value, so a type inserted without its caption has to stop the
// build here; otherwise the last type would read past the array.
static_assert(std::size(kSysInfo_Captions) == itCPUSpeed + 1);

bool SysInfo_InRange(TLMDInfoType info) {
    return info >= itUser && info <= itCPUSpeed;
}

std::string SysInfo_OnOff(bool on) {
    return rtl::LoadStr(on ? 65305 : 65306);
}

} // namespace

std::string LMDSIInfoToString(TLMDInfoType Info) {
    return SysInfo_InRange(Info) ? rtl::LoadStr(kSysInfo_Captions[Info]) : "";
}

std::string GetSystemInfoString(TLMDInfoType Info, int Divisor, const std::string& DateTimeFormat) {
    // A divisor of 0 would break the divisions below, so it counts as 1. It applies to whatever
    // goes through num, version and build numbers included: 1500000 bytes with divisor 1024 give
    // "1464", the fraction cut off.
    const int64_t d = Divisor == 0 ? 1 : Divisor;
    auto num = [d](uint64_t value) { return rtl::IntToStr(static_cast<int64_t>(value) / d); };
    auto diskOf = [](bool free) {
        uint64_t total = 0, avail = 0;
        SysInfo_Source().DiskSpace(SysInfo_Source().CurrentDirectory(), total, avail);
        return free ? avail : total;
    };
    switch (Info) {
    case itUser: return LMDSIUserName();
    case itWinDir: return LMDSIWindowsDirectory();
    case itCurrentDir32: return SysInfo_Source().CurrentDirectory();
    case itCurrentDiskFree32: return num(diskOf(true));
    case itCurrentDiskSize32: return num(diskOf(false));
    case itSystemDir: return LMDSISystemDirectory();
    case itReg_Owner32: return LMDSIRegisteredOwner();
    case itReg_Company32: return LMDSIRegisteredCompany();
    case itVersion: return LMDSIVersionStr();
    case itColorDepth: return num(LMDSIColorDepth());
    case itScreenSaverDelay: return num(static_cast<uint64_t>(LMDSIScreenSaverDelay()));
    case itMemSize: return num(LMDSIMemTotal());
    case itFreeSysRes: return num(static_cast<uint64_t>(LMDSIFreeSysRes()));
    case itFreeGDIRes: return num(static_cast<uint64_t>(LMDSIFreeGDIRes()));
    case itFreeUserRes: return num(static_cast<uint64_t>(LMDSIFreeUserRes()));
    case itComputerName32: return LMDSIComputerName();
    case itMajorVerNr32: return num(LMDSIMajorVersionNr());
    case itBuildNr32: return num(LMDSIBuildNr());
    case itMemLoaded32: return num(LMDSIMemLoaded());
    case itMemFree32: return num(LMDSIMemFree());
    case itMemPageFree32: return num(LMDSIMemPageFree());
    case itMemPageTotal32: return num(LMDSIMemPageTotal());
    case itMemVirtFree32: return num(LMDSIMemVirtFree());
    case itMemVirtTotal32: return num(LMDSIMemVirtTotal());
    case itPlatformID32: return num(static_cast<uint64_t>(LMDSIPlatformID()));
    case itPlatform32: return LMDSIPlatformStr();
    case itProcessorCont32: return num(LMDSIProcessorCount());
    case itProcessor32: return LMDSIProcessorTypeStr();
    case itTempPath32: return LMDSITempPath();
    case itDOSVersion: return "Win32";
    case itNumLock: return SysInfo_OnOff(LMDSINumLock());
    case itCapsLock: return SysInfo_OnOff(LMDSICapsLock());
    case itScroll: return SysInfo_OnOff(LMDSIScrollLock());
    case itCurrentDateTime: return rtl::FormatDateTime(DateTimeFormat, SysInfo_Source().Now());
    case itProgCompany: return LMDSIVersionInfo(viCompany);
    case itProgName: return LMDSIVersionInfo(viName);
    case itProgVersion: return LMDSIVersionInfo(viVersion);
    case itFileVersion: return LMDSIVersionInfo(viFileVersion);
    case itFileVersionFull: return LMDSIVersionInfo(viFileVersionFull);
    case itFileVersionBuild: return LMDSIVersionInfo(viFileVersionBuild);
    case itProgCopyright: return LMDSIVersionInfo(viCopyright);
    case itProgTrademark: return LMDSIVersionInfo(viTrademark);
    case itProgDescription: return LMDSIVersionInfo(viDescription);
    case itProgComments: return LMDSIVersionInfo(viComments);
    // Divided as a floating-point number, unlike the values that go through num, so fractions
    // survive. The call blocks for about half a second while the speed is measured.
    case itCPUSpeed: return rtl::Trim(rtl::FloatToStr(LMDSIGetCPUSpeed() / static_cast<double>(d)));
    }
    return {};
}

// ---- users and the registry ----------------------------------------------------------------------------------------

std::string LMDSIUserName() {
    std::string name;
    return SysInfo_Source().UserName(name) ? name : kSysInfo_Unknown;
}

std::string LMDSIComputerName() {
    std::string name;
    return SysInfo_Source().ComputerName(name) ? name : kSysInfo_Unknown;
}

namespace {

std::string SysInfo_RegisteredValue(const char* name) {
    rtl::TRegistry reg;
    reg.RootKey = rtl::HKEY::HKEY_LOCAL_MACHINE;
    // The branch of the key follows the LMDSIWindowsNT flag. OpenKey gets false so that asking
    // never creates the key.
    std::string key =
        std::string("\\SOFTWARE\\Microsoft\\") + (LMDSIWindowsNT ? "Windows NT" : "Windows") + "\\CurrentVersion";
    if (!reg.OpenKey(key, false)) return kSysInfo_Unknown;
    return reg.ReadString(name);
}

} // namespace

std::string LMDSIRegisteredOwner() {
    return SysInfo_RegisteredValue("RegisteredOwner");
}
std::string LMDSIRegisteredCompany() {
    return SysInfo_RegisteredValue("RegisteredOrganization");
}

// ---- versions ------------------------------------------------------------------------------------------------------

std::string LMDSIVersionStr() {
    SystemInfoSource::OSVersion v = SysInfo_Source().Version();
    return rtl::Format("%d.%d", v.Major, v.Minor);
}

double LMDSIVersionNr() {
    SystemInfoSource::OSVersion v = SysInfo_Source().Version();
    // The minor number becomes the digits after the point: 4 and 10 give 4 + 10 / 100 = 4.1, the
    // same as 4 and 1. LMDSIVersionStr keeps "4.10" and "4.1" apart.
    int digits = static_cast<int>(rtl::IntToStr(v.Minor).size());
    return v.Major + v.Minor / std::pow(10.0, digits);
}

uint16_t LMDSIMajorVersionNr() {
    return static_cast<uint16_t>(SysInfo_Source().Version().Major);
}
uint16_t LMDSIMinorVersionNr() {
    return static_cast<uint16_t>(SysInfo_Source().Version().Minor);
}
uint16_t LMDSIBuildNr() {
    return static_cast<uint16_t>(SysInfo_Source().Version().Build);
}
std::string LMDSIVersionString() {
    return SysInfo_Source().Version().ServicePack;
}

int LMDSIProductType() {
    SystemInfoSource::OSVersion v = SysInfo_Source().Version();
    return v.Extended ? v.ProductType : 0;
}

int LMDSIVIPlatformID() {
    SystemInfoSource::OSVersion v = SysInfo_Source().Version();
    return v.Extended ? v.PlatformId : 0;
}

int LMDSIPlatformID() {
    return SysInfo_Source().Version().PlatformId;
}

std::string LMDSIPlatformStr() {
    // Named by the platform number alone, so 98 and ME also read "Windows 95", and 2000 and XP
    // "Windows NT".
    switch (LMDSIPlatformID()) {
    case 0: return "Win32s";
    case 1: return "Windows 95";
    case 2: return "Windows NT";
    default: return kSysInfo_Unknown;
    }
}

bool LMDSIOLDWindowsNT() {
    return LMDSIWindowsNT && SysInfo_Source().Version().Major < 4;
}

// ---- processor -----------------------------------------------------------------------------------------------------

uint8_t LMDSIProcessorCount() {
    return static_cast<uint8_t>(SysInfo_Source().ProcessorCount());
}

std::string LMDSIProcessorTypeStr() {
    int type = SysInfo_Source().ProcessorType();
    switch (type) {
    case 386: return "Intel 386";
    case 486: return "Intel 486";
    case 586: return "Intel Pentium";
    case 2000:
    case 3000:
    case 4000: return "Mips R" + rtl::IntToStr(type);
    case 21064: return "Alpha 21064";
    default: return rtl::IntToStr(type);
    }
}

double LMDSIGetCPUSpeed() {
    // The priorities are not raised: an unprivileged process may not, and the half second evens out the rest.
    SystemInfoSource& s = SysInfo_Source();
    s.Sleep(10);
    uint64_t start = s.TimeStampCounter();
    s.Sleep(500);
    uint64_t stop = s.TimeStampCounter();
    // Ticks in half a second divided by 500000 are millions per second: 1200000000 ticks give
    // 2400.0. The cast keeps the low 32 bits of the difference, enough for results up to about
    // 8589.9.
    return static_cast<uint32_t>(stop - start) / 500000.0;
}

// ---- memory and resources ------------------------------------------------------------------------------------------

uint32_t LMDSIMemLoaded() {
    return SysInfo_Source().Memory().Load;
}
uint64_t LMDSIMemTotal() {
    return SysInfo_Source().Memory().TotalPhys;
}
uint64_t LMDSIMemFree() {
    return SysInfo_Source().Memory().AvailPhys;
}
uint64_t LMDSIMemPageTotal() {
    return SysInfo_Source().Memory().TotalPageFile;
}
uint64_t LMDSIMemPageFree() {
    return SysInfo_Source().Memory().AvailPageFile;
}
uint64_t LMDSIMemVirtTotal() {
    return SysInfo_Source().Memory().TotalVirtual;
}
uint64_t LMDSIMemVirtFree() {
    return SysInfo_Source().Memory().AvailVirtual;
}

uint64_t LMDSIMemVirtExtended() {
    // Only the extended query of the newer systems reports it.
    return LMDSIWindows2000 || LMDSIWindowsXP ? SysInfo_Source().Memory().AvailExtendedVirtual : 0;
}

namespace {
int SysInfo_FreeResources(int kind) {
    // Has no value until FreeResources succeeds, so it is read only in that case; without an
    // answer the resources count as wholly free.
    int percent;
    return SysInfo_Source().FreeResources(kind, percent) ? percent : 100;
}
} // namespace

int LMDSIFreeSysRes() {
    return SysInfo_FreeResources(0);
}
int LMDSIFreeGDIRes() {
    return SysInfo_FreeResources(1);
}
int LMDSIFreeUserRes() {
    return SysInfo_FreeResources(2);
}

// ---- drives and folders --------------------------------------------------------------------------------------------

TLMDDriveInfo LMDSIDriveInfo(const std::string& Drive) {
    TLMDDriveInfo info;
    info.DriveType = SysInfo_Source().DriveType(Drive);
    // Types 0 and 1 skip the query and leave the sizes at their initial values. The test for an
    // empty name protects the [0] below; a name starting with "c" asks for drive "C".
    if (info.DriveType > 1 && !Drive.empty()) {
        char letter = rtl::UpperCase(Drive.substr(0, 1))[0];
        SysInfo_Source().DriveSpace(letter, info.TotalBytes, info.FreeBytes, info.SectorsPerCluster,
                                    info.BytesPerSector);
    }
    return info;
}

void LMDSIDriveList(rtl::TStrings& List) {
    List.Clear();
    for (const std::string& root : SysInfo_Source().LogicalDrives()) List.Add(root);
}

std::string LMDSIDriveTypeStr(unsigned DriveType) {
    if (DriveType >= 1 && DriveType <= 6) return rtl::LoadStr(65216 + static_cast<int>(DriveType));
    return kSysInfo_Unknown;
}

std::string LMDSITempPath() {
    return SysInfo_Source().TempPath();
}
std::string LMDSITempFile() {
    return SysInfo_Source().TempFile(LMDSITempPath(), "tmp");
}

void LMDSIEnvironment(rtl::TStrings& List) {
    List.Clear();
    for (const std::string& entry : SysInfo_Source().Environment()) List.Add(entry);
}

std::string LMDSIWindowsDirectory() {
    return LMDWindowsDirectory();
}
std::string LMDSISystemDirectory() {
    return LMDSystemDirectory();
}

// ---- display, keys, locale -----------------------------------------------------------------------------------------

uint8_t LMDSIColorDepth() {
    return static_cast<uint8_t>(SysInfo_Source().ColorDepth());
}
bool LMDSIStretchBltPossible() {
    return SysInfo_Source().StretchBltPossible();
}
bool LMDSIFontSmoothing() {
    return SysInfo_Source().FontSmoothing();
}
int LMDSIScreenSaverDelay() {
    return SysInfo_Source().ScreenSaverTimeout() / 60;
}

namespace {
bool SysInfo_Toggled(int key) {
    // The low byte holds the toggle state and the high byte the pressed state, so a key that is on
    // and held down (0x8001) still counts as on.
    return (SysInfo_Source().KeyState(key) & 0xFF) == 1;
}
} // namespace

bool LMDSINumLock() {
    return SysInfo_Toggled(wm::VK_NUMLOCK);
}
bool LMDSICapsLock() {
    return SysInfo_Toggled(wm::VK_CAPITAL);
}
bool LMDSIScrollLock() {
    return SysInfo_Toggled(wm::VK_SCROLL);
}
uint16_t LMDSISystemDefaultLanguageID() {
    return SysInfo_Source().DefaultLanguageID();
}
std::string LMDSIGetTimeZone() {
    return SysInfo_Source().TimeZoneName();
}
int LMDSIGetTimeZoneBias() {
    return SysInfo_Source().TimeZoneBias();
}
int LMDSIIconWidth() {
    return SysInfo_Source().SystemMetric(gdi::SM_CXICON);
}
int LMDSIIconHeight() {
    return SysInfo_Source().SystemMetric(gdi::SM_CYICON);
}
int LMDSISmallIconWidth() {
    return SysInfo_Source().SystemMetric(gdi::SM_CXSMICON);
}
int LMDSISmallIconHeight() {
    return SysInfo_Source().SystemMetric(gdi::SM_CYSMICON);
}
uintptr_t LMDSISystemIconListHandle(bool) {
    return 0;
}

std::string LMDGetLocalInfo(int Index) {
    std::string text;
    // The index is tested first, so the source is never asked outside 0 to 27. A failure gives the
    // fixed text below, not an empty one, so callers cannot detect it by testing for emptiness.
    if (Index >= 0 && Index <= 27 && SysInfo_Source().LocaleInfo(Index, text)) return text;
    return "Hallo";
}

// ---- the program's version record ----------------------------------------------------------------------------------

std::string LMDSIVersionInfo(TLMDVersionInfoType Info) {
    const rtl::TVersionResource* record = SysInfo_Source().ProgramVersion();
    if (!record) return {};
    const auto& v = record->FileVersion;
    switch (Info) {
    case viFileVersion: return rtl::Format("%d.%d", v[0], v[1]);
    case viFileVersionFull: return rtl::Format("%d.%d.%d.%d", v[0], v[1], v[2], v[3]);
    case viFileVersionBuild: return rtl::Format("%d.%d (Build %d.%d)", v[0], v[1], v[2], v[3]);
    default: break;
    }
    // Indexed by the info type itself, so the names must stay in the enum's order from viCompany
    // to viComments; the range test below protects the access.
    static constexpr const char* names[] = {"CompanyName",     "ProductName",     "ProductVersion", "LegalCopyright",
                                            "LegalTradeMarks", "FileDescription", "Comments"};
    if (Info < viCompany || Info > viComments) return {};
    // String tables are keyed by language and code page, four hex digits each. The record's first
    // translation chooses the table: 0x0407 and 0x04B0 give "040704B0". The default, US English
    // with code page 1252, serves a record that lists no translation.
    std::string table = "040904E4";
    if (!record->Translations.empty())
        table = rtl::IntToHex(record->Translations.front().first, 4) +
                rtl::IntToHex(record->Translations.front().second, 4);
    auto t = record->StringTables.find(table);
    if (t == record->StringTables.end()) return {};
    auto value = t->second.find(names[Info]);
    return value == t->second.end() ? "" : value->second;
}

// ---- frame and caption metrics -------------------------------------------------------------------------------------

namespace {
int SysInfo_Metric(int index) {
    return SysInfo_Source().SystemMetric(index);
}
int SysInfo_SmallOr(int small, int normal) {
    // Without the new style controls the normal metric stands in for the small one.
    return SysInfo_Metric(SysInfo_Source().NewStyleControls() ? small : normal);
}
} // namespace

int LMDNCBITMAPWIDTH() {
    return SysInfo_Metric(gdi::SM_CXSIZE);
}
int LMDNCBITMAPHEIGHT() {
    return SysInfo_Metric(gdi::SM_CYSIZE);
}
int LMDNCCAPTIONHEIGHT() {
    return SysInfo_Metric(gdi::SM_CYCAPTION);
}
int LMDNCDLGBORDERWIDTH() {
    return SysInfo_Metric(gdi::SM_CXDLGFRAME);
}
int LMDNCDLGBORDERHEIGHT() {
    return SysInfo_Metric(gdi::SM_CYDLGFRAME);
}
int LMDNCFIXBORDERWIDTH() {
    return SysInfo_Metric(gdi::SM_CXBORDER);
}
int LMDNCFIXBORDERHEIGHT() {
    return SysInfo_Metric(gdi::SM_CYBORDER);
}
int LMDNCSIZEBORDERWIDTH() {
    return SysInfo_Metric(gdi::SM_CXFRAME);
}
int LMDNCSIZEBORDERHEIGHT() {
    return SysInfo_Metric(gdi::SM_CYFRAME);
}
int LMDNCBORDERWIDTH() {
    // One pixel comes off the sum: a fixed border of 1 and a sizing border of 4 give 4.
    return LMDNCFIXBORDERWIDTH() + LMDNCSIZEBORDERWIDTH() - 1;
}
int LMDNCBORDERHEIGHT() {
    return LMDNCFIXBORDERHEIGHT() + LMDNCSIZEBORDERHEIGHT() - 1;
}
int LMDNCSMALLCAPTIONHEIGHT() {
    return SysInfo_SmallOr(gdi::SM_CYSMCAPTION, gdi::SM_CYCAPTION);
}
int LMDNCSMALLBITMAPWIDTH() {
    return SysInfo_SmallOr(gdi::SM_CXSMSIZE, gdi::SM_CXSIZE);
}
int LMDNCSMALLBITMAPHEIGHT() {
    return SysInfo_SmallOr(gdi::SM_CYSMSIZE, gdi::SM_CYSIZE);
}
int LMDNCCAPTIONICONWIDTH() {
    return SysInfo_SmallOr(gdi::SM_CXSMICON, gdi::SM_CXSIZE);
}
int LMDNCCAPTIONICONHEIGHT() {
    return SysInfo_SmallOr(gdi::SM_CYSMICON, gdi::SM_CYSIZE);
}

// Collects what the calculation needs to know of a real window and leaves the rules to the
// overload below, which works on the description alone. A handle that is no window passes on the
// description's initial values.
void LMDNCCalcDrawingArea(wm::HWND Window, gdi::TRect& Caption, gdi::TRect& Drawing, unsigned& Flags) {
    TLMDNCWindowInfo info;
    info.Exists = wm::IsWindow(Window);
    if (info.Exists) {
        gdi::TRect bounds;
        wm::GetWindowRect(Window, &bounds);
        info.Width = bounds.Width();
        info.Visible = wm::IsWindowVisible(Window);
        info.Iconic = wm::IsIconic(Window);
        info.Style = static_cast<uint32_t>(wm::GetWindowLong(Window, wm::GWL_STYLE));
        info.ExStyle = static_cast<uint32_t>(wm::GetWindowLong(Window, wm::GWL_EXSTYLE));
    }
    LMDNCCalcDrawingArea(info, Caption, Drawing, Flags);
}

// Flags works both ways. Bits 1, 2 and 0x20 are only read; 4 (small caption), 8 (room at the left)
// and 0x10 (minimised, new style) are also set here. No bit is ever cleared, so a caller that
// reuses the variable carries old bits into the next window.
void LMDNCCalcDrawingArea(const TLMDNCWindowInfo& Window, gdi::TRect& Caption, gdi::TRect& Drawing, unsigned& Flags) {
    using namespace wm;
    const bool newStyle = SysInfo_Source().NewStyleControls();
    const bool tool = Window.ExStyle & WS_EX_TOOLWINDOW, sizing = Window.Style & WS_THICKFRAME;
    const bool sysMenu = Window.Style & WS_SYSMENU;
    const int boxes = ((Window.Style & WS_MINIMIZEBOX) ? 1 : 0) + ((Window.Style & WS_MAXIMIZEBOX) ? 1 : 0);
    const int b = LMDNCFIXBORDERWIDTH(), bh = LMDNCFIXBORDERHEIGHT();

    // 1. The caption across the window.
    Caption = {0, 0, Window.Width, LMDNCCAPTIONHEIGHT()};
    if (tool && newStyle) {
        Caption.Bottom = LMDNCSMALLCAPTIONHEIGHT();
        Flags |= 4;
    }
    const int w = (Flags & 4) ? LMDNCSMALLBITMAPWIDTH() : LMDNCBITMAPWIDTH();
    // Kept because a small caption's text area starts from the full rectangle, not from the inset
    // one.
    const gdi::TRect beforeInset = Caption;
    // 2. Inside the frame.
    auto frame = [&](int fw, int fh) {
        // The top moves down by fh but the bottom only by fh - bh, so the caption loses one border
        // line in height: 0 to 19 becomes 4 to 22 with fh 4 and bh 1.
        LMDAdjustRectExt(Caption, fw, fh, -fw, fh - bh);
        if (!newStyle) Caption.Bottom -= b;
    };
    // The first case that fits wins, so a sizing window with a modal dialog frame is measured as a
    // sizing one.
    if (!newStyle && (Flags & 0x20))
        LMDAdjustRectExt(Caption, b, b, -b, -b);
    else if (sizing)
        frame(LMDNCSIZEBORDERWIDTH(), LMDNCSIZEBORDERHEIGHT());
    else if (Window.ExStyle & WS_EX_DLGMODALFRAME)
        frame(LMDNCDLGBORDERWIDTH(), LMDNCDLGBORDERHEIGHT());
    else if (!newStyle && tool)
        LMDAdjustRectExt(Caption, b, b, -b, -b);
    else
        LMDAdjustRectExt(Caption, 3 * b, 3 * bh, -3 * b, 2 * bh);
    // 3. What the icon and the caption buttons leave for the text.
    if (Window.Exists && Window.Visible) {
        // For a hidden or missing window this block is skipped, and Drawing starts from what the
        // caller passed. Example in the new style: width 300, caption height 19, borders 1, sizing
        // frame 4, w 18, small icon 16, system menu and both boxes, Flags 0. Caption is 4 to 296
        // across. The right edge gives up 18 + 3 and then 36, the left edge 16 + 4 + 1, so the
        // text gets 25 to 239.
        Drawing = (Flags & 4) ? beforeInset : Caption;
        if (sysMenu) {
            if (!newStyle)
                Drawing.Right -= 2 * b;
            else if (!Window.Iconic)
                Drawing.Right -= w + 3 * b;
            const bool popupWithMenu = (Window.Style & WS_POPUP) && (Window.Style & WS_BORDER);
            // The new style makes room at the left only for sizing windows with a normal caption
            // or when the caller set 0x20; the old style also does so for tool windows and
            // bordered popups with a system menu.
            if ((sizing && !(Flags & 4)) || (Flags & 0x20) || (!newStyle && (popupWithMenu || tool))) {
                Flags |= 8;
                if (!newStyle)
                    Drawing.Left += LMDNCBITMAPWIDTH() + 2 * b;
                else if (Window.Iconic)
                    Flags |= 0x10;
                else
                    Drawing.Left += LMDSISmallIconWidth() + LMDNCSIZEBORDERWIDTH() + b;
            }
            // The new style reserves two buttons even when the window has just one of the boxes,
            // the old style one for each: with w 18 and a single box, 36 against 18. The help
            // button gets room only when there are no boxes.
            if (boxes > 0)
                Drawing.Right -= newStyle ? 2 * w : boxes * w;
            else if (Window.ExStyle & WS_EX_CONTEXTHELP)
                Drawing.Right -= w + (newStyle ? b : 0);
            if (tool && newStyle) LMDAdjustRectExt(Drawing, 4 * b, 3 * b, -2 * b, 0);
        } else {
            Drawing.Left += 2 * b;
            if (!newStyle) Drawing.Right -= b + boxes * w;
        }
        // When no step above has moved the left edge away from the caption's, the text would start
        // right at it; this adds a margin.
        if (Drawing.Left == Caption.Left) Drawing.Left += 2 * b;
    }
    // 4. The last adjustments the flags ask for.
    if (Flags & 0x10) Caption.Bottom -= bh;
    Drawing.Bottom = Caption.Bottom;
    if (Flags & 1) Caption.Right = Drawing.Right;
    // Moves the caption's start past the room at the left and the text a margin further: with
    // Drawing.Left at 25 and b 1, Caption.Left becomes 25 and Drawing.Left 27.
    if ((Flags & 8) && ((Flags & 2) || !newStyle)) {
        Caption.Left = Drawing.Left;
        Drawing.Left += 2 * b;
    }
}
