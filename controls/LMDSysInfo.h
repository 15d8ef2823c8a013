// System information: the family and version of the running system (flags set once at start-up), memory, disks,
// folders, environment, users, the program's version record, processor, window-frame metrics, lock keys, locale
// items and a measured processor clock. GetSystemInfoString turns one TLMDInfoType into the text the information
// label shows; LMDSIInfoToString gives its caption.
//
// Every query goes to a SystemInfoSource at the moment of the call. The program's source answers from Linux
// (/proc, statvfs, uname, the environment, the fixed locale table, the program's version record, the drawing
// layer's metrics); tests install a fake. Things this platform does not have answer as the system would without
// them: no resource meter (100 percent), no drive letters (an empty drive list, drives without a root directory),
// no registered owner ("(Unknown)"), no system image list (0). The installation folder stands in for the Windows
// and system folders: it holds the program's INI files and registry store, as they did.
//
// Sources: LMDSysInfo_Linux.cpp (the answers of the running system).
#pragma once

#include "platform/gdi/Types.h"
#include "platform/rtl/DateTime.h"
#include "platform/vcl/System.h"
#include "platform/wm/Types.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace rtl {
class TStrings;
struct TVersionResource;
} // namespace rtl

// ---- the source ----------------------------------------------------------------------------------------------------

// What the routines ask the system. The defaults answer "not there" (zero, empty, false); the Linux source
// overrides every query, a test's fake only what it looks at.
class SystemInfoSource {
public:
    virtual ~SystemInfoSource() = default;

    struct OSVersion {
        int PlatformId = 0; // 0 Win32s, 1 the 95 family, 2 the NT family
        uint32_t Major = 0, Minor = 0, Build = 0;
        std::string ServicePack;
        bool Extended = false; // suite mask and product type were read
        int SuiteMask = 0, ProductType = 0;
    };
    struct MemoryStatus {
        uint32_t Load = 0; // percent in use
        uint64_t TotalPhys = 0, AvailPhys = 0, TotalPageFile = 0, AvailPageFile = 0, TotalVirtual = 0, AvailVirtual = 0,
                 AvailExtendedVirtual = 0;
    };

    virtual OSVersion Version() { return {}; }
    // The 95 family's Windows-extension parameter query.
    virtual bool WindowsExtension() { return false; }
    virtual bool UserName(std::string&) { return false; }
    virtual bool ComputerName(std::string&) { return false; }
    virtual std::string WindowsDirectory() { return {}; }
    virtual std::string SystemDirectory() { return {}; }
    virtual std::string CurrentDirectory() { return {}; }
    virtual std::string TempPath() { return {}; }
    // A new empty file with the prefix in the folder; empty when that fails.
    virtual std::string TempFile(const std::string&, const std::string&) { return {}; }
    // Total and free bytes of the file system holding the path; false when it cannot be asked.
    virtual bool DiskSpace(const std::string&, uint64_t&, uint64_t&) { return false; }
    // The platform's drive type of a root ("C:\"): 1 when there is no such root.
    virtual unsigned DriveType(const std::string&) { return 1; }
    virtual bool DriveSpace(char, uint64_t&, uint64_t&, uint32_t&, uint32_t&) { return false; }
    virtual std::vector<std::string> LogicalDrives() { return {}; }
    virtual MemoryStatus Memory() { return {}; }
    // Percent free of resource kind 0, 1 or 2 from the resource meter; false without one.
    virtual bool FreeResources(int, int&) { return false; }
    virtual int ProcessorCount() { return 0; }
    virtual int ProcessorType() { return 0; }
    virtual uint64_t TimeStampCounter() { return 0; }
    virtual void Sleep(int) {}
    // The key state of a virtual key: bit 0 set when the key is toggled on.
    virtual int KeyState(int) { return 0; }
    virtual std::vector<std::string> Environment() { return {}; }
    virtual int ColorDepth() { return 0; }
    virtual bool StretchBltPossible() { return false; }
    virtual bool FontSmoothing() { return false; }
    virtual int ScreenSaverTimeout() { return 0; } // seconds
    virtual int SystemMetric(int) { return 0; }
    virtual bool NewStyleControls() { return true; }
    // The locale item of index 0 to 27 (LMDGetLocalInfo's table); false when the system cannot give it.
    virtual bool LocaleInfo(int, std::string&) { return false; }
    virtual uint16_t DefaultLanguageID() { return 0; }
    virtual std::string TimeZoneName() { return {}; }
    virtual int TimeZoneBias() { return 0; } // minutes, UTC minus local time
    virtual const rtl::TVersionResource* ProgramVersion() { return nullptr; }
    virtual rtl::TDateTime Now() { return 0; }
};

// The source the routines ask; the Linux source unless a test installed another. Installing a source (nullptr
// restores the Linux one) computes the start-up flags again from it. Returns the previous source.
SystemInfoSource* SetSystemInfoSource(SystemInfoSource* source);
SystemInfoSource& CurrentSystemInfoSource();
// The key state the Linux source reports for the lock keys: the window layer's (wm::GetKeyState, the lock keys'
// toggles as the backend reports them and the keys the loop has taken), unless another source is set here
// (nullptr goes back to the window layer's).
void SetSystemKeyStateSource(int (*keyState)(int virtualKey));

// ---- start-up flags ------------------------------------------------------------------------------------------------

extern bool LMDSIWindows95;
extern bool LMDSIWindows98;
extern bool LMDSIWindowsME;
extern bool LMDSIWindowsNT;
extern bool LMDSIWindows2000;
extern bool LMDSIWindows2000AdvancedServer;
extern bool LMDSIWindowsXP;
extern bool LMDSIWindowsXPHome;
extern bool LMDSIWindowsXPProf;
extern bool LMDSINETServer;
extern bool LMDSIWindowsExtension;

// ---- info types ----------------------------------------------------------------------------------------------------

VCL_ENUM(TLMDInfoType, itUser, itWinDir, itCurrentDir32, itCurrentDiskFree32, itCurrentDiskSize32, itSystemDir,
         itReg_Owner32, itReg_Company32, itVersion, itColorDepth, itScreenSaverDelay, itMemSize, itFreeSysRes,
         itFreeGDIRes, itFreeUserRes, itComputerName32, itMajorVerNr32, itBuildNr32, itMemLoaded32, itMemFree32,
         itMemPageFree32, itMemPageTotal32, itMemVirtFree32, itMemVirtTotal32, itPlatformID32, itPlatform32,
         itProcessorCont32, itProcessor32, itTempPath32, itDOSVersion, itNumLock, itCapsLock, itScroll,
         itCurrentDateTime, itProgCompany, itProgName, itProgVersion, itFileVersion, itFileVersionFull,
         itFileVersionBuild, itProgCopyright, itProgTrademark, itProgDescription, itProgComments, itCPUSpeed)

VCL_ENUM(TLMDVersionInfoType, viCompany, viName, viVersion, viCopyright, viTrademark, viDescription, viComments,
         viFileVersion, viFileVersionFull, viFileVersionBuild)

// The text of an info type; values are divided (integer division) by Divisor, 0 counting as 1. A value outside
// the type gives an empty text. DateTimeFormat formats itCurrentDateTime.
std::string GetSystemInfoString(TLMDInfoType Info, int Divisor, const std::string& DateTimeFormat);
// The caption of an info type; empty outside the type.
std::string LMDSIInfoToString(TLMDInfoType Info);

// ---- queries -------------------------------------------------------------------------------------------------------

std::string LMDSIUserName();     // "(Unknown)" when the query fails
std::string LMDSIComputerName(); // "(Unknown)" when the query fails
std::string LMDSIRegisteredOwner();
std::string LMDSIRegisteredCompany();
std::string LMDSIVersionStr(); // "major.minor"
// Major + minor / 10^(digits of minor): 4.10 gives 4.1, 5.0 gives 5.0.
double LMDSIVersionNr();
uint16_t LMDSIMajorVersionNr();
uint16_t LMDSIMinorVersionNr();
uint16_t LMDSIBuildNr();
std::string LMDSIVersionString(); // the service-pack text
int LMDSIProductType();
int LMDSIVIPlatformID();
int LMDSIPlatformID();
std::string LMDSIPlatformStr();
bool LMDSIOLDWindowsNT();
uint8_t LMDSIProcessorCount();
std::string LMDSIProcessorTypeStr();
// The processor clock in MHz, measured over half a second of the time-stamp counter (the call blocks that long).
double LMDSIGetCPUSpeed();

uint32_t LMDSIMemLoaded();
uint64_t LMDSIMemTotal();
uint64_t LMDSIMemFree();
uint64_t LMDSIMemPageTotal();
uint64_t LMDSIMemPageFree();
uint64_t LMDSIMemVirtTotal();
uint64_t LMDSIMemVirtFree();
uint64_t LMDSIMemVirtExtended();

int LMDSIFreeSysRes(); // 100 without a resource meter
int LMDSIFreeGDIRes();
int LMDSIFreeUserRes();

struct TLMDDriveInfo {
    unsigned DriveType = 0;
    uint64_t TotalBytes = 0, FreeBytes = 0;
    uint32_t SectorsPerCluster = 0, BytesPerSector = 0;
};
TLMDDriveInfo LMDSIDriveInfo(const std::string& Drive);
void LMDSIDriveList(rtl::TStrings& List);
std::string LMDSIDriveTypeStr(unsigned DriveType); // "(Unknown)" outside 1 to 6

std::string LMDSITempPath();
std::string LMDSITempFile(); // empty when it cannot be made
void LMDSIEnvironment(rtl::TStrings& List);
std::string LMDSIWindowsDirectory();
std::string LMDSISystemDirectory();

uint8_t LMDSIColorDepth();
bool LMDSIStretchBltPossible();
bool LMDSIFontSmoothing();
int LMDSIScreenSaverDelay(); // minutes
bool LMDSINumLock();
bool LMDSICapsLock();
bool LMDSIScrollLock();
uint16_t LMDSISystemDefaultLanguageID();
std::string LMDSIGetTimeZone();
int LMDSIGetTimeZoneBias();
int LMDSIIconWidth();
int LMDSIIconHeight();
int LMDSISmallIconWidth();
int LMDSISmallIconHeight();
// The shell's system image list; this platform has none (0).
uintptr_t LMDSISystemIconListHandle(bool Large);

// A text of the program's version record; empty without one.
std::string LMDSIVersionInfo(TLMDVersionInfoType Info);
// The locale item of index 0 to 27 as text; "Hallo" when the system cannot give it and for other indexes.
std::string LMDGetLocalInfo(int Index);

// ---- frame and caption metrics -------------------------------------------------------------------------------------

// What LMDNCCalcDrawingArea needs to know of a window.
struct TLMDNCWindowInfo {
    bool Exists = true, Visible = true, Iconic = false;
    int Width = 0;
    uint32_t Style = 0, ExStyle = 0; // the platform's window styles (WS_..., WS_EX_...)
};
// For a window that draws its own caption: Caption becomes the caption's rectangle inside the frame and Drawing the
// part of it left free for text (beside the icon and the caption buttons). Flags in and out: 1 Caption ends where
// Drawing ends, 2 Caption starts where the text starts, 4 small caption, 8 an icon area was taken off, 0x10 the
// window is minimised (the caption's bottom is lifted by the thin border), 0x20 a thin frame whatever the style.
void LMDNCCalcDrawingArea(wm::HWND Window, gdi::TRect& Caption, gdi::TRect& Drawing, unsigned& Flags);
// The same for a window described by its facts (what the handle's form asks of the window layer).
void LMDNCCalcDrawingArea(const TLMDNCWindowInfo& Window, gdi::TRect& Caption, gdi::TRect& Drawing, unsigned& Flags);

int LMDNCBITMAPWIDTH();
int LMDNCBITMAPHEIGHT();
int LMDNCCAPTIONHEIGHT();
int LMDNCDLGBORDERWIDTH();
int LMDNCDLGBORDERHEIGHT();
int LMDNCFIXBORDERWIDTH();
int LMDNCFIXBORDERHEIGHT();
int LMDNCSIZEBORDERWIDTH();
int LMDNCSIZEBORDERHEIGHT();
int LMDNCBORDERWIDTH();
int LMDNCBORDERHEIGHT();
int LMDNCSMALLCAPTIONHEIGHT();
int LMDNCSMALLBITMAPWIDTH();
int LMDNCSMALLBITMAPHEIGHT();
int LMDNCCAPTIONICONWIDTH();
int LMDNCCAPTIONICONHEIGHT();
