// System information texts against a fake source, the start-up flags, and a sanity look at the Linux answers.
#include "ControlsTestSupport.h"
#include "controls/LMDSysInfo.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/Registry.h"
#include "platform/rtl/Resources.h"
#include "platform/wm/Wm.h"
#include "platform/backend/null/testing/HeadlessApp.h"

#include <gtest/gtest.h>

namespace {

using controls_test::FakeSystemInfo;

TEST(GetSystemInfoString, TextsOfEachInfoType) {
    controls_test::TempAppDir app; // the registered owner is looked up in the registry store there
    FakeSystemInfo sys;
    // The build query returns 16 bits of this number: 0x0A28 is 2600.
    sys.Os = {2, 5, 1, 0x0A280A28, "Service Pack 2", false, 0, 0};
    // The five bytes above three megabytes show that the division by 1048576 drops the remainder.
    sys.Mem.TotalPhys = 3u * 1048576 + 5;
    sys.Mem.AvailPhys = 1000;
    sys.Mem.Load = 42;
    sys.Mem.TotalVirtual = 1ull << 47;
    sys.DiskTotal = 5000;
    sys.DiskFree = 1234;
    sys.Keys[0x90] = 1;    // Num Lock on
    sys.Keys[0x14] = 0x80; // Caps Lock held down but not toggled
    sys.Time = rtl::EncodeDate(2024, 3, 7) + rtl::EncodeTime(14, 5, 0, 0);
    // A divisor of 0 or 1 leaves a number as it is, and a larger one divides it: 5000 by 1000
    // gives 5, and 2^47 by 2^30 gives 2^17 = 131072. The version texts are empty because no
    // program record is set, and an info type without a meaning, such as 45, gives an empty text
    // instead of an error.
    struct Case {
        TLMDInfoType info;
        int divisor;
        const char* text;
    } cases[] = {
        {itUser, 0, "ann"},
        {itWinDir, 0, "/opt/app"},
        {itSystemDir, 0, "/opt/app/system"},
        {itCurrentDir32, 0, "/home/ann"},
        {itCurrentDiskFree32, 0, "1234"},
        {itCurrentDiskSize32, 1000, "5"},
        {itReg_Owner32, 0, "(Unknown)"},
        {itVersion, 0, "5.1"},
        {itColorDepth, 0, "32"},
        {itColorDepth, 1, "32"},
        {itColorDepth, 8, "4"},
        {itScreenSaverDelay, 0, "10"},
        {itMemSize, 1048576, "3"},
        {itMemFree32, 10, "100"},
        {itMemLoaded32, 0, "42"},
        {itMemVirtTotal32, 1073741824, "131072"},
        {itFreeSysRes, 0, "100"},
        {itFreeGDIRes, 0, "100"},
        {itFreeUserRes, 2, "50"},
        {itComputerName32, 0, "box"},
        {itMajorVerNr32, 0, "5"},
        {itBuildNr32, 0, "2600"},
        {itPlatformID32, 0, "2"},
        {itPlatform32, 0, "Windows NT"},
        {itProcessorCont32, 0, "2"},
        {itProcessor32, 0, "Intel Pentium"},
        {itTempPath32, 0, "/tmp/"},
        {itDOSVersion, 0, "Win32"},
        {itNumLock, 0, "On"},
        {itCapsLock, 0, "Off"},
        {itScroll, 0, "Off"},
        {itCurrentDateTime, 0, "3/7/2024 14:05"},
        {itFileVersion, 0, ""},
        {itProgName, 0, ""},
        {static_cast<TLMDInfoType>(45), 0, ""},
    };
    // The format applies to the date and time entry, where nn stands for minutes.
    for (const Case& c : cases)
        EXPECT_EQ(GetSystemInfoString(c.info, c.divisor, "m/d/yyyy hh:nn"), c.text) << c.info << "/" << c.divisor;
}

TEST(GetSystemInfoString, CaptionsComeFromTheLibraryTexts) {
    // Value 63 has no caption and must give an empty text.
    struct Case {
        TLMDInfoType info;
        const char* caption;
    } cases[] = {
        {itUser, "Username"},         {itVersion, "Version"},    {itColorDepth, "Colordepth (in bits)"},
        {itPlatform32, "Platform"},   {itScroll, "ScrollLock"},  {itFileVersionBuild, "Version"},
        {itProgComments, "Comments"}, {itCPUSpeed, "CPU Speed"}, {static_cast<TLMDInfoType>(63), ""},
    };
    for (const Case& c : cases) EXPECT_EQ(LMDSIInfoToString(c.info), c.caption) << c.info;
}

TEST(LMDSysInfo, ProgramVersionRecord) {
    FakeSystemInfo sys;
    rtl::TVersionResource record;
    record.FileVersion = {2, 3, 40, 5};
    // The table names join a language and a code page in hex: 0409 with 04E4, and 041D with 04B0.
    record.StringTables["040904E4"] = {{"CompanyName", "Lotto Works"}, {"ProductVersion", "2.3"}};
    record.StringTables["041D04B0"] = {{"CompanyName", "Lottoverket"}};
    // The fake keeps a pointer, so the translation added to the record further down is seen
    // without setting it again.
    sys.Program = &record;
    EXPECT_EQ(GetSystemInfoString(itFileVersion, 0, ""), "2.3");
    EXPECT_EQ(GetSystemInfoString(itFileVersionFull, 0, ""), "2.3.40.5");
    EXPECT_EQ(GetSystemInfoString(itFileVersionBuild, 0, ""), "2.3 (Build 40.5)");
    EXPECT_EQ(GetSystemInfoString(itProgCompany, 0, ""), "Lotto Works") << "040904E4 without a translation entry";
    EXPECT_EQ(GetSystemInfoString(itProgVersion, 0, ""), "2.3");
    // A record that lacks the entry gives an empty text.
    EXPECT_EQ(GetSystemInfoString(itProgCopyright, 0, ""), "");
    // The first translation now selects table 041D04B0. That table has no ProductVersion, and the
    // query returns an empty text rather than falling back to 040904E4.
    record.Translations = {{0x041D, 0x04B0}};
    EXPECT_EQ(LMDSIVersionInfo(viCompany), "Lottoverket");
    EXPECT_EQ(LMDSIVersionInfo(viVersion), "");
}

TEST(LMDSysInfo, StartupFlagsFollowTheSystemFamilyAndVersion) {
    FakeSystemInfo sys;
    // The flags of the 95 family build on each other, so 4.90 sets the 95, 98 and ME flags
    // together, while 5.0 and 5.1 set separate ones. The two numbers at the end of a system count
    // when the bool before them is true: 3 then gives XP Home, but with false the same 3 gives
    // Professional. Version 6.1 sets NT alone.
    struct Case {
        SystemInfoSource::OSVersion os;
        bool nt, w95, w98, me, w2000, xp, xpHome, xpProf, server;
    } cases[] = {
        {{2, 5, 0, 0, "", true, 2, 1}, true, false, false, false, true, false, false, false, false},
        {{2, 5, 1, 0, "", true, 3, 1}, true, false, false, false, false, true, true, false, false},
        {{2, 5, 1, 0, "", true, 2, 1}, true, false, false, false, false, true, false, true, true},
        {{2, 5, 1, 0, "", false, 3, 1}, true, false, false, false, false, true, false, true, false},
        {{1, 4, 10, 0, "", false, 0, 0}, false, true, true, false, false, false, false, false, false},
        {{1, 4, 90, 0, "", false, 0, 0}, false, true, true, true, false, false, false, false, false},
        {{2, 6, 1, 0, "", false, 0, 0}, true, false, false, false, false, false, false, false, false},
        {{0, 1, 0, 0, "", false, 0, 0}, false, false, false, false, false, false, false, false, false},
    };
    for (const Case& c : cases) {
        sys.Os = c.os;
        // The flags are worked out when the source is installed, not on each use, so a changed Os
        // needs this call before they are read.
        sys.Reinstall();
        EXPECT_EQ(LMDSIWindowsNT, c.nt);
        EXPECT_EQ(LMDSIWindows95, c.w95);
        EXPECT_EQ(LMDSIWindows98, c.w98);
        EXPECT_EQ(LMDSIWindowsME, c.me);
        EXPECT_EQ(LMDSIWindows2000, c.w2000);
        EXPECT_EQ(LMDSIWindows2000AdvancedServer, c.w2000 && c.os.SuiteMask == 2);
        EXPECT_EQ(LMDSIWindowsXP, c.xp);
        EXPECT_EQ(LMDSIWindowsXPHome, c.xpHome);
        EXPECT_EQ(LMDSIWindowsXPProf, c.xpProf);
        EXPECT_EQ(LMDSINETServer, c.server);
        EXPECT_EQ(LMDSIWindowsExtension, !c.w95) << "the 95 family asks; the fake says no";
    }
    // Version 3.51 stands for the NT systems before 4.
    sys.Os = {2, 3, 51, 0, "", false, 0, 0};
    sys.Reinstall();
    EXPECT_TRUE(LMDSIOLDWindowsNT());
}

TEST(LMDSysInfo, VersionNumbersAndNames) {
    FakeSystemInfo sys;
    struct Case {
        uint32_t major, minor;
        double number;
    } cases[] = {{4, 10, 4.1}, {5, 0, 5.0}, {4, 90, 4.9}, {5, 1, 5.1}, {6, 123, 6.123}};
    // The minor number is placed behind the decimal point as it is written, so 10 gives 4.1 and
    // 123 gives 6.123. No Reinstall is needed, as this function asks the source on each call.
    for (const Case& c : cases) {
        sys.Os.Major = c.major;
        sys.Os.Minor = c.minor;
        EXPECT_DOUBLE_EQ(LMDSIVersionNr(), c.number) << c.major << "." << c.minor;
    }
    // Type 7 lies past the known drive types and gets the same text as 0.
    for (auto [type, text] : {std::pair{0u, "(Unknown)"},
                              {7u, "(Unknown)"},
                              {1u, "no root directory"},
                              {3u, "fixed drive"},
                              {6u, "ramdisk"}})
        EXPECT_EQ(LMDSIDriveTypeStr(type), text) << type;
    // A processor kind without a name is shown as its number.
    for (auto [kind, text] : {std::pair{386, "Intel 386"},
                              {486, "Intel 486"},
                              {3000, "Mips R3000"},
                              {21064, "Alpha 21064"},
                              {8664, "8664"}}) {
        sys.ProcessorKind = kind;
        EXPECT_EQ(LMDSIProcessorTypeStr(), text);
    }
    for (auto [id, text] : {std::pair{0, "Win32s"}, {1, "Windows 95"}, {2, "Windows NT"}, {3, "(Unknown)"}}) {
        sys.Os.PlatformId = id;
        EXPECT_EQ(LMDSIPlatformStr(), text);
    }
    // When the source cannot tell a name, the placeholder text is returned instead of an empty
    // one.
    sys.UserKnown = false;
    sys.ComputerKnown = false;
    EXPECT_EQ(LMDSIUserName(), "(Unknown)");
    EXPECT_EQ(LMDSIComputerName(), "(Unknown)");
    EXPECT_EQ(LMDSIProductType(), 0) << "without the extended record";
}

TEST(LMDSysInfo, RegisteredOwnerFromTheRegistryStore) {
    controls_test::TempAppDir app;
    FakeSystemInfo sys;
    // The owner is expected under the Windows NT key, so the fake is made an NT system and the
    // flags are refreshed before the lookup.
    sys.Os.PlatformId = 2;
    sys.Reinstall();
    rtl::TRegistry reg;
    reg.RootKey = rtl::HKEY::HKEY_LOCAL_MACHINE;
    // The second argument creates the key, which a fresh store does not have. Without the key the
    // owner reads as "(Unknown)", as the first test of these texts shows; with the key but no
    // value the company reads as empty.
    ASSERT_TRUE(reg.OpenKey("SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion", true));
    reg.WriteString("RegisteredOwner", "Ann Smith");
    EXPECT_EQ(LMDSIRegisteredOwner(), "Ann Smith");
    EXPECT_EQ(LMDSIRegisteredCompany(), "") << "the key exists but holds no company";
}

TEST(LMDSysInfo, LocaleItemsAndTheMeasuredClock) {
    FakeSystemInfo sys;
    // Item 13 is the one entry the fake knows. The others come back as the fixed fallback text,
    // and so does a negative item.
    sys.Locale[13] = "$";
    EXPECT_EQ(LMDGetLocalInfo(13), "$");
    EXPECT_EQ(LMDGetLocalInfo(14), "Hallo") << "the system cannot give it";
    EXPECT_EQ(LMDGetLocalInfo(28), "Hallo");
    EXPECT_EQ(LMDGetLocalInfo(-1), "Hallo");
    // Half a second of a 2.4 GHz counter; only the low 32 bits of the difference count.
    sys.CounterStep = 1200000000;
    // 1200000000 counts in half a second are 2400000000 a second, or 2400 MHz.
    EXPECT_DOUBLE_EQ(LMDSIGetCPUSpeed(), 2400.0);
    // The speed is divided as a fraction, unlike the sizes: 2400 by 1000 keeps its .4.
    EXPECT_EQ(GetSystemInfoString(itCPUSpeed, 1000, ""), "2.4");
    // The sum passes 64 bits and wraps to 500000. The low 32 bits of the difference are 500000 as
    // well, and twice that a second is 1 MHz.
    sys.Counter = 0xFFFFFFFF00000000ull;
    sys.CounterStep = (1ull << 32) + 500000;
    EXPECT_DOUBLE_EQ(LMDSIGetCPUSpeed(), 1.0);
}

TEST(LMDSysInfo, FrameMetricsFollowNewStyleControls) {
    FakeSystemInfo sys;
    // Each metric has its own value within a pair, so the results tell which one was used: 12
    // against 18 for the button width and 15 against 19 for the caption height.
    sys.Metrics = {{gdi::SM_CXSIZE, 18},  {gdi::SM_CXSMSIZE, 12}, {gdi::SM_CYCAPTION, 19}, {gdi::SM_CYSMCAPTION, 15},
                   {gdi::SM_CXBORDER, 1}, {gdi::SM_CXFRAME, 4},   {gdi::SM_CXSMICON, 16}};
    EXPECT_EQ(LMDNCSMALLBITMAPWIDTH(), 12);
    EXPECT_EQ(LMDNCSMALLCAPTIONHEIGHT(), 15);
    EXPECT_EQ(LMDNCCAPTIONICONWIDTH(), 16);
    EXPECT_EQ(LMDNCBORDERWIDTH(), 4);
    sys.NewStyle = false;
    EXPECT_EQ(LMDNCSMALLBITMAPWIDTH(), 18);
    EXPECT_EQ(LMDNCSMALLCAPTIONHEIGHT(), 19);
    // Without the new style the icon width comes from SM_CXSIZE, not from the small icon metric.
    EXPECT_EQ(LMDNCCAPTIONICONWIDTH(), 18);
}

TEST(LinuxSystemInfo, AnswersInTheFormsTheQueriesGive) {
    // No fake is installed here, so the answers come from the running system. Checks on values
    // that differ between machines are limits or non-empty texts; the fixed ones hold on any
    // machine.
    controls_test::TempAppDir app;
    EXPECT_TRUE(LMDSIWindowsNT);
    EXPECT_GE(LMDSIProcessorCount(), 1);
    EXPECT_GT(LMDSIMemTotal(), 0u);
    EXPECT_LE(LMDSIMemLoaded(), 100u);
    EXPECT_GT(LMDSIMemVirtTotal(), LMDSIMemVirtFree());
    EXPECT_EQ(LMDSIFreeSysRes(), 100);
    // The directory comes without a closing slash, while the temporary path below ends with one.
    EXPECT_EQ(LMDSIWindowsDirectory() + "/", app.Path());
    EXPECT_EQ(LMDSITempPath().back(), '/');
    EXPECT_NE(LMDSIUserName(), "");
    EXPECT_NE(LMDSIComputerName(), "");
    EXPECT_EQ(LMDSIColorDepth(), 32);
    EXPECT_EQ(LMDSIDriveInfo("C:\\").DriveType, 1u) << "no drive letters here";
    rtl::TStringList drives, environment;
    LMDSIDriveList(drives);
    EXPECT_EQ(drives.Count(), 0);
    LMDSIEnvironment(environment);
    EXPECT_GE(environment.IndexOfName("PATH"), 0);
    EXPECT_EQ(LMDGetLocalInfo(13), "$");
    EXPECT_EQ(LMDGetLocalInfo(24), "M/d/yyyy");
    EXPECT_EQ(LMDGetLocalInfo(18), "dddd, MMMM d, yyyy");
    EXPECT_EQ(LMDGetLocalInfo(27), "h:mm:ss tt");
    EXPECT_EQ(LMDSISystemDefaultLanguageID(), 0x0409);
    EXPECT_FALSE(LMDSINumLock()) << "the window layer has seen no Num Lock";
    // Bit 0 of the answer means that the key is toggled on.
    SetSystemKeyStateSource([](int key) { return key == 0x90 ? 1 : 0; });
    EXPECT_TRUE(LMDSINumLock());
    // The source is global and would otherwise answer for later tests too.
    SetSystemKeyStateSource(nullptr);
    std::string temp = LMDSITempFile();
    EXPECT_NE(temp, "");
    // Removed so that no temporary file stays behind.
    std::remove(temp.c_str());
}

} // namespace

namespace {

TEST(LMDNCCalcDrawingArea, LeavesTheCaptionTextBesideIconAndButtons) {
    controls_test::FakeSystemInfo sys;
    // The caption's bottom follows from these values: 4 + 19 - 1 = 22 with the normal caption
    // height, and 3 + 15 - 1 = 17 for the tool window with the small one.
    sys.Metrics = {{gdi::SM_CXBORDER, 1},  {gdi::SM_CYBORDER, 1},   {gdi::SM_CXSIZE, 18},
                   {gdi::SM_CXSMSIZE, 12}, {gdi::SM_CYCAPTION, 19}, {gdi::SM_CYSMCAPTION, 15},
                   {gdi::SM_CXFRAME, 4},   {gdi::SM_CYFRAME, 4},    {gdi::SM_CXSMICON, 16}};
    const uint32_t sizingWithButtons = wm::WS_THICKFRAME | wm::WS_SYSMENU | wm::WS_MINIMIZEBOX | wm::WS_MAXIMIZEBOX;
    // Flags passed in are kept and result bits are added, so 3 comes back as 3 + 8 = 11. With 3
    // the caption is narrowed to the text area, 25 to 239, and the text then starts two pixels
    // further in, at 27. The tool window's text area keeps the full width of 100 because it is
    // taken before the frame is subtracted.
    struct Case {
        const char* name;
        TLMDNCWindowInfo window;
        unsigned flagsIn;
        gdi::TRect caption, drawing;
        unsigned flagsOut;
    } cases[] = {
        {"a sizable window with icon, minimise, maximise and close",
         {true, true, false, 300, sizingWithButtons, 0},
         0,
         {4, 4, 296, 22},
         {25, 4, 239, 22},
         8},
        {"the caption ends and starts with the text",
         {true, true, false, 300, sizingWithButtons, 0},
         3,
         {25, 4, 239, 22},
         {27, 4, 239, 22},
         11},
        {"minimised: no icon area, the caption's bottom lifted",
         {true, true, true, 160, sizingWithButtons, 0},
         0,
         {4, 4, 156, 21},
         {6, 4, 120, 21},
         0x18},
        {"a tool window without system menu: the text starts from the caption before the frame",
         {true, true, false, 100, 0, wm::WS_EX_TOOLWINDOW},
         0,
         {3, 3, 97, 17},
         {2, 0, 100, 17},
         4},
    };
    for (const Case& c : cases) {
        gdi::TRect caption, drawing;
        unsigned flags = c.flagsIn;
        LMDNCCalcDrawingArea(c.window, caption, drawing, flags);
        EXPECT_EQ(caption, c.caption) << c.name;
        EXPECT_EQ(drawing, c.drawing) << c.name;
        EXPECT_EQ(flags, c.flagsOut) << c.name;
    }

    // A window of the window layer: its width, visibility and styles come from its handle.
    wm::testing::HeadlessApp app;
    wm::WNDCLASS wc;
    wc.lpfnWndProc = wm::DefWindowProc;
    wc.lpszClassName = "CaptionArea";
    wm::RegisterClass(wc);
    // Width and styles repeat the first case of the table, so the same two rectangles are expected
    // from the handle as from the plain values.
    wm::HWND window = wm::CreateWindowEx(0, "CaptionArea", "Lotto", sizingWithButtons | wm::WS_VISIBLE, 0, 0, 300, 120,
                                         nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    // The area starts with odd values so that leftovers would show; the call has to replace all
    // four.
    gdi::TRect caption, drawing{1, 2, 3, 4};
    unsigned flags = 0;
    LMDNCCalcDrawingArea(window, caption, drawing, flags);
    EXPECT_EQ(caption, (gdi::TRect{4, 4, 296, 22}));
    EXPECT_EQ(drawing, (gdi::TRect{25, 4, 239, 22}));
    wm::DestroyWindow(window);
    flags = 0;
    // The handle is no longer valid now. Left, top and right keep these values, and the bottom
    // alone is set, to 21.
    drawing = {1, 2, 3, 4};
    LMDNCCalcDrawingArea(window, caption, drawing, flags);
    EXPECT_EQ(drawing, (gdi::TRect{1, 2, 3, 21})) << "no window: the text area is not worked out";
}

} // namespace
