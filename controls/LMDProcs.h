// General routines the library shares: rectangle and point arithmetic, alignment of rectangles in a row, rotation
// of rectangles and text origins, minimum and maximum, bits, the program's folder and key name, the Windows and
// system folders and path prefixes, shortened file names, a delay, trimming of system menus, and opening mail and
// web addresses with the desktop's opener. Angles are in degrees; rectangles have exclusive Right and Bottom.
#pragma once

#include "platform/gdi/Types.h"
#include "platform/rtl/Sets.h"
#include "platform/vcl/System.h"

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>

VCL_ENUM(TLMDRectAlignment, raLeft, raCenter, raRight)

struct TLMDAlignRect {
    TLMDRectAlignment Alignment = raLeft;
    int Key = 0; // sort key within the alignment's group
    gdi::TRect Rect;
};

VCL_ENUM(TLMDPathPrefix, ppWindows, ppSystem, ppProgram, ppFixed)
VCL_ENUM(TLMDSysMenuEntry, smRestore, smMove, smSize, smMinimize, smMaximize, smClose, smSwitch)
using TLMDSysMenuEntries = rtl::TSet<TLMDSysMenuEntry>;
// Where a dialog goes, and relative to what (the window helpers of Lmdutils.h).
VCL_ENUM(TLMDDlgPosition, bpCustom, bpTopLeft, bpTopCenter, bpTopRight, bpCenterLeft, bpCenter, bpCenterRight,
         bpBottomLeft, bpBottomCenter, bpBottomRight)
VCL_ENUM(TLMDDlgPosRel, brScreen, brScreenWorkArea, brMainForm, brActiveWindow)

// ---- rectangles and points -----------------------------------------------------------------------------------------

void LMDAdjustRect(gdi::TRect& R, int dx, int dy); // Right += dx, Bottom += dy
void LMDAdjustRectExt(gdi::TRect& R, int dLeft, int dTop, int dRight, int dBottom);
gdi::TRect LMDExpandRect(const gdi::TRect& R, int Delta); // grown by Delta on every side
void LMDGetRectWH(const gdi::TRect& R, int& Width, int& Height);
// Both corners of Inner lie in Outer under the point-in-rectangle test (right and bottom excluded).
bool LMDRectinRect(const gdi::TRect& Inner, const gdi::TRect& Outer);
// The largest rectangle with Source's proportions that fits Target, at Target's top-left. An empty source gives
// an empty rectangle there.
void LMDAffineRect(const gdi::TRect& Source, const gdi::TRect& Target, gdi::TRect& Result);
// Every empty rectangle becomes (0, 0, 1, 1).
void LMDCheckRects(std::span<TLMDAlignRect> Rects);
// Lays the rectangles out in a row inside Area: left-aligned ones from Area.Left, right-aligned ones ending at
// Area.Right, centred ones centred on Area's width counted from 0; each group in the order of its keys, each
// rectangle keeping its width.
void LMDAlignRects(const gdi::TRect& Area, std::span<TLMDAlignRect> Rects);
// The size of R's bounding box after rotation by Angle, as (0, 0, width, height); angle 0 leaves R as it is.
void LMDCalcRotRect(gdi::TRect& R, int Angle);
// Where text rotated by Angle starts, for extents a and b.
int LMDRotatedXPos(int Angle, int a, int b);
int LMDRotatedYPos(int Angle, int a, int b);
// The mean point (truncated toward zero); an empty array leaves Mid unchanged.
void LMDMidpoint(std::span<const gdi::TPoint> Points, gdi::TPoint& Mid);
void LMDOffsetPoints(std::span<gdi::TPoint> Points, int dx, int dy);
void LMDNullPoints(std::span<gdi::TPoint> Points);

// ---- numbers and bits ----------------------------------------------------------------------------------------------

// Largest / smallest value; callers pass at least one (an empty array gives 0).
int LMDMax(std::span<const int> Values);
int LMDMin(std::span<const int> Values);
double LMDMaxR(std::span<const double> Values);
double LMDMinR(std::span<const double> Values);
inline int LMDMax(std::initializer_list<int> Values) {
    return LMDMax({Values.begin(), Values.size()});
}
inline int LMDMin(std::initializer_list<int> Values) {
    return LMDMin({Values.begin(), Values.size()});
}
inline double LMDMaxR(std::initializer_list<double> Values) {
    return LMDMaxR({Values.begin(), Values.size()});
}
inline double LMDMinR(std::initializer_list<double> Values) {
    return LMDMinR({Values.begin(), Values.size()});
}
int LMDMidI(int a, int b);                  // (a + b) / 2, truncated toward zero
int64_t LMDExp(int64_t Base, int Exponent); // 64-bit product (wrapping); 1 for an exponent of 0 or less
void LMDSwapInt(int& a, int& b);
void LMDSwapString(std::string& a, std::string& b);
int LMDInc(int& n);
int LMDDec(int& n);
// Sets (On) or clears bit 0 to 7 of the byte; higher bits change nothing.
void LMDSetBit(uint8_t& B, int Bit, bool On);
// Sets bits 0 to Bit.
void LMDSetBitUpTo(uint8_t& B, int Bit);
bool LMDGetBit(uint8_t B, int Bit); // false above bit 7

// ---- files, folders, system ----------------------------------------------------------------------------------------

// The program's folder (the installation folder), ending with "/".
std::string LMDAppPath();
// "SOFTWARE\" followed by the program file's name without folder and extension.
std::string LMDAppIniName();
// The file name without folder and extension.
std::string LMDExtractFileName(std::string_view Path);
std::string LMDWindowsDirectory();
std::string LMDSystemDirectory();
// The folder of a prefix with a trailing delimiter added or removed; ppFixed gives an empty text.
std::string LMDCreatePathPrefix(TLMDPathPrefix Prefix, bool WithSlash);
// Shortens the folders of a path for display ("/.../Sub/file.txt") until it fits Len or no folder is left; the
// file name itself is never shortened.
std::string LMDShrunkFileName(std::string_view FileName, int Len);
// Returns after the time without handling any message.
void LMDDelay(int MilliSeconds);

// A system menu as the window layer hands it over: the routine only deletes items by position.
class ILMDSystemMenu {
public:
    virtual ~ILMDSystemMenu() = default;
    virtual void DeleteMenu(int Position) = 0;
};
// Deletes every entry of a form's (AppMenu false) or the application window's system menu that Entries does not
// keep, with its separator; a null menu does nothing.
void LMDCheckSystemMenu(TLMDSysMenuEntries Entries, ILMDSystemMenu* Menu, bool AppMenu);

// Opens "mailto:" + Address (with "?subject=" + Subject when there is one) with the desktop's opener
// (rtl::Desktop()); an address that holds "mailto:" already is opened as it is. The result is not looked at.
void LMDMailTo(const std::string& Address, const std::string& Subject);
// Opens Address, without the blanks around it, with the desktop's opener, with "http://" in front unless NoPrefix or
// the address begins with a scheme of its own ("https://", "ftp://", "file://", "mailto:", "tel:"); a host with a port
// ("example.org:8080") has none.
void LMDJumpTo(const std::string& Address, bool NoPrefix);
