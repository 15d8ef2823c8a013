// The library's general routines (see LMDProcs.h).
#include "controls/LMDProcs.h"

#include "controls/LMDStrings.h"
#include "controls/LMDSysInfo.h"
#include "platform/rtl/AppPaths.h"
#include "platform/rtl/Desktop.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/SysUtils.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <numbers>
#include <thread>
#include <vector>

using gdi::TPoint;
using gdi::TRect;

// ---- rectangles and points -----------------------------------------------------------------------------------------

void LMDAdjustRect(TRect& R, int dx, int dy) {
    // Only the far corner moves, so the size changes by dx and dy while the top left stays.
    R.Right += dx;
    R.Bottom += dy;
}

void LMDAdjustRectExt(TRect& R, int dLeft, int dTop, int dRight, int dBottom) {
    // Each delta is added to its edge as it is: a positive dLeft or dTop shrinks the rectangle, a
    // positive dRight or dBottom enlarges it.
    R.Left += dLeft;
    R.Top += dTop;
    R.Right += dRight;
    R.Bottom += dBottom;
}

TRect LMDExpandRect(const TRect& R, int Delta) {
    // Every edge moves outwards by Delta, so width and height grow by twice that; a negative Delta
    // shrinks the rectangle.
    return {R.Left - Delta, R.Top - Delta, R.Right + Delta, R.Bottom + Delta};
}

void LMDGetRectWH(const TRect& R, int& Width, int& Height) {
    Width = R.Right - R.Left;
    Height = R.Bottom - R.Top;
}

bool LMDRectinRect(const TRect& Inner, const TRect& Outer) {
    // Testing two opposite corners is enough for upright rectangles. PtInRect counts the right and
    // bottom edges as outside, so Inner must end before Outer does, and two equal rectangles
    // answer false.
    return gdi::PtInRect(Outer, Inner.TopLeft()) && gdi::PtInRect(Outer, Inner.BottomRight());
}

void LMDAffineRect(const TRect& Source, const TRect& Target, TRect& Result) {
    const int sw = Source.Width(), sh = Source.Height();
    // A source without area would divide by zero below; it gives an empty rectangle at the
    // target's top left.
    if (sw <= 0 || sh <= 0) {
        Result = {Target.Left, Target.Top, Target.Left, Target.Top};
        return;
    }
    // The smaller of the two ratios lets both sides fit and keeps the proportions: 200 x 100 into
    // 100 x 100 gives 0.5, so the result is 100 x 50, placed at the target's top left and not
    // centred.
    double s = std::min(static_cast<double>(Target.Width()) / sw, static_cast<double>(Target.Height()) / sh);
    Result = {0, 0, static_cast<int>(std::trunc(sw * s)), static_cast<int>(std::trunc(sh * s))};
    gdi::OffsetRect(Result, Target.Left, Target.Top);
}

void LMDCheckRects(std::span<TLMDAlignRect> Rects) {
    // An empty rectangle becomes one unit wide and high at the origin, so it loses any position it
    // had.
    for (TLMDAlignRect& r : Rects)
        if (gdi::IsRectEmpty(r.Rect)) r.Rect = {0, 0, 1, 1};
}

void LMDAlignRects(const TRect& Area, std::span<TLMDAlignRect> Rects) {
    for (TLMDRectAlignment alignment : {raLeft, raCenter, raRight}) {
        // Holds pointers into Rects, so the caller's entries are placed while their order in the
        // span stays as it was.
        std::vector<TLMDAlignRect*> group;
        int total = 0;
        for (TLMDAlignRect& r : Rects)
            if (r.Alignment == alignment) {
                group.push_back(&r);
                total += r.Rect.Width();
            }
        // Lower keys come first, and the stable sort keeps entries with equal keys in the caller's
        // order.
        std::stable_sort(group.begin(), group.end(), [](auto* a, auto* b) { return a->Key < b->Key; });
        // The right group starts far enough left to end at the area's edge: widths 30 and 20 with
        // Area.Right at 200 start at 150 and 180.
        int x = alignment == raLeft    ? Area.Left
                : alignment == raRight ? Area.Right - total
                                       : (Area.Width() - total) / 2;
        for (TLMDAlignRect* r : group) {
            // Read before Left changes, since the width is derived from both edges. Top and Bottom
            // are left alone.
            int width = r->Rect.Width();
            r->Rect.Left = x;
            r->Rect.Right = x + width;
            x += width;
        }
    }
}

namespace {

// The nearest integer, ties to even.
int Procs_Nearest(double v) {
    return static_cast<int>(std::nearbyint(v));
}
double Procs_Radians(double degrees) {
    return degrees * std::numbers::pi / 180.0;
}

} // namespace

void LMDCalcRotRect(TRect& R, int Angle) {
    // Without rotation R keeps its position too; any other angle moves the result to the origin.
    if (Angle == 0) return;
    // The half sizes are whole numbers, so an odd width or height loses one unit here: 41 is
    // handled as 40.
    const int hw = (R.Right - R.Left) / 2, hh = (R.Bottom - R.Top) / 2;
    const int cx = R.Left + hw, cy = R.Top + hh;
    const double s = std::sin(Procs_Radians(Angle)), c = std::cos(Procs_Radians(Angle));
    // These are the rotated corner offsets from the centre. For 40 x 20 at 90 degrees, hw is 20
    // and hh is 10, so a is -10, b is 10, and e and f are both 20.
    const int a = Procs_Nearest(hw * c - hh * s), b = Procs_Nearest(hw * c + hh * s);
    const int e = Procs_Nearest(hw * s - hh * c), f = Procs_Nearest(hw * s + hh * c);
    const int xs[] = {cx - a, cx - b, cx + b, cx + a};
    const int ys[] = {cy + e, cy + f, cy - f, cy - e};
    // Which corner lies outermost depends on the angle, so all four are compared. The 40 x 20
    // example ends up 20 wide and 40 high.
    R = {*std::min_element(xs, xs + 4), *std::min_element(ys, ys + 4), *std::max_element(xs, xs + 4),
         *std::max_element(ys, ys + 4)};
    gdi::OffsetRect(R, -R.Left, -R.Top);
}

int LMDRotatedXPos(int Angle, int a, int b) {
    // Adds a shift for the angle's quarter to b times the sine. With a = 100 and b = 20, the
    // result is 0 at 0 degrees, 20 at 90, 100 at 180 and 80 at 270. Angles outside 91 to 359 get
    // no shift.
    const double s = std::sin(Procs_Radians(Angle));
    int d = 0;
    if (Angle >= 91 && Angle <= 180)
        d = Procs_Nearest(a * std::sin(Procs_Radians(Angle - 90)));
    else if (Angle >= 181 && Angle <= 270)
        d = a;
    else if (Angle >= 271 && Angle <= 359)
        d = a + Procs_Nearest(a * std::sin(Procs_Radians(Angle - 90)));
    return Procs_Nearest(b * s + d);
}

int LMDRotatedYPos(int Angle, int, int b) {
    // The vertical partner of LMDRotatedXPos, using only b. With b = 20 it gives 20 at 0 and at 90
    // degrees, and 0 at 180 and at 270. Above 180 the sine is negative, so adding it takes the
    // shift from b back to 0.
    const double c = std::cos(Procs_Radians(Angle));
    int d = 0;
    if (Angle >= 0 && Angle <= 90)
        d = Procs_Nearest(b * std::sin(Procs_Radians(Angle)));
    else if (Angle >= 91 && Angle <= 180)
        d = b;
    else if (Angle >= 181 && Angle <= 270)
        d = b + Procs_Nearest(b * std::sin(Procs_Radians(Angle)));
    return Procs_Nearest(b * c + d);
}

void LMDMidpoint(std::span<const TPoint> Points, TPoint& Mid) {
    // With no points there is nothing to divide by, and Mid keeps its old value.
    if (Points.empty()) return;
    // 64-bit sums, because adding many int coordinates could overflow an int.
    int64_t x = 0, y = 0;
    for (const TPoint& p : Points) {
        x += p.X;
        y += p.Y;
    }
    // The count is made signed, as dividing a negative sum by an unsigned size would turn the sum
    // into a huge positive number. The division drops the fraction towards zero.
    const auto n = static_cast<int64_t>(Points.size());
    Mid = {static_cast<int>(x / n), static_cast<int>(y / n)};
}

void LMDOffsetPoints(std::span<TPoint> Points, int dx, int dy) {
    for (TPoint& p : Points) {
        p.X += dx;
        p.Y += dy;
    }
}

void LMDNullPoints(std::span<TPoint> Points) {
    std::fill(Points.begin(), Points.end(), TPoint{});
}

// ---- numbers and bits ----------------------------------------------------------------------------------------------

int LMDMax(std::span<const int> Values) {
    // On an empty span max_element returns the end, which must not be read, so the answer is 0. A
    // caller cannot tell that from a real maximum of 0.
    return Values.empty() ? 0 : *std::max_element(Values.begin(), Values.end());
}
int LMDMin(std::span<const int> Values) {
    return Values.empty() ? 0 : *std::min_element(Values.begin(), Values.end());
}

double LMDMaxR(std::span<const double> Values) {
    return Values.empty() ? 0 : *std::max_element(Values.begin(), Values.end());
}

double LMDMinR(std::span<const double> Values) {
    return Values.empty() ? 0 : *std::min_element(Values.begin(), Values.end());
}

int LMDMidI(int a, int b) {
    // Widened before adding, so two large values do not overflow. The half is cut towards zero: 3
    // and 4 give 3, -3 and -4 give -3.
    return static_cast<int>((int64_t{a} + b) / 2);
}

int64_t LMDExp(int64_t Base, int Exponent) {
    // Multiplied as unsigned, where overflow wraps around instead of being undefined. An Exponent
    // of 0 or below skips the loop and gives 1.
    uint64_t result = 1;
    for (int i = 0; i < Exponent; ++i) result *= static_cast<uint64_t>(Base);
    return static_cast<int64_t>(result);
}

void LMDSwapInt(int& a, int& b) {
    std::swap(a, b);
}
void LMDSwapString(std::string& a, std::string& b) {
    std::swap(a, b);
}
int LMDInc(int& n) {
    return ++n;
}
int LMDDec(int& n) {
    return --n;
}

void LMDSetBit(uint8_t& B, int Bit, bool On) {
    // A bit number outside the byte leaves B unchanged.
    if (Bit < 0 || Bit > 7) return;
    if (On)
        B = static_cast<uint8_t>(B | (1u << Bit));
    else
        B = static_cast<uint8_t>(B & ~(1u << Bit));
}

void LMDSetBitUpTo(uint8_t& B, int Bit) {
    // Sets bits 0 to Bit and keeps those above: Bit = 2 turns 0 into 7. A negative Bit sets
    // nothing, and anything above 7 sets the whole byte.
    for (int i = 0; i <= std::min(Bit, 7); ++i) B = static_cast<uint8_t>(B | (1u << i));
}

bool LMDGetBit(uint8_t B, int Bit) {
    // The range is tested first, so the shift never gets a negative or oversized count; such bits
    // read as off.
    return Bit >= 0 && Bit <= 7 && (B >> Bit & 1u) != 0;
}

// ---- files, folders, system ----------------------------------------------------------------------------------------

std::string LMDAppPath() {
    return rtl::ApplicationDir();
}

std::string LMDAppIniName() {
    // The result is a key path, not a file name: a program file draw.exe gives SOFTWARE\draw.
    return "SOFTWARE\\" + LMDExtractFileName(rtl::ExecutablePath());
}

std::string LMDExtractFileName(std::string_view Path) {
    // The folder goes first and then the extension, so only the bare name is left.
    std::string name = rtl::ExtractFileName(Path);
    return rtl::ChangeFileExt(name, "");
}

std::string LMDWindowsDirectory() {
    return CurrentSystemInfoSource().WindowsDirectory();
}
std::string LMDSystemDirectory() {
    return CurrentSystemInfoSource().SystemDirectory();
}

std::string LMDCreatePathPrefix(TLMDPathPrefix Prefix, bool WithSlash) {
    std::string folder;
    switch (Prefix) {
    case ppWindows: folder = LMDWindowsDirectory(); break;
    case ppSystem: folder = LMDSystemDirectory(); break;
    case ppProgram: folder = LMDAppPath(); break;
    // Returns at once, so that an empty folder does not reach LMDSlashAdd.
    case ppFixed: return {};
    }
    return WithSlash ? LMDSlashAdd(folder) : LMDSlashRemove(folder);
}

std::string LMDShrunkFileName(std::string_view FileName, int Len) {
    const char delim = rtl::PathDelim;
    const std::string dots = std::string("...") + delim;
    std::string result(FileName);
    // Folder part (ending with the delimiter), file part, and a drive ("C:") taken off the folder part.
    size_t last = result.rfind(delim);
    std::string folder = last == std::string::npos ? "" : result.substr(0, last + 1);
    const std::string file = last == std::string::npos ? result : result.substr(last + 1);
    std::string drive;
    if (folder.size() >= 2 && folder[1] == ':') {
        drive = folder.substr(0, 2);
        folder.erase(0, 2);
    }
    // Each pass drops one more piece until the name fits. With a backslash as delimiter,
    // C:\one\two\file.txt becomes C:\...\file.txt for Len 16, ...\file.txt for Len 12 and file.txt
    // for Len 5. The file part is never cut, so the result can stay longer than Len.
    while ((!folder.empty() || !drive.empty()) && static_cast<int>(result.size()) > Len) {
        // Only the dots are left of the folder, so the drive goes next, together with the leading
        // delimiter.
        if (folder == delim + dots) {
            drive.clear();
            folder = dots;
        } else if (folder.empty()) {
            drive.clear();
        } else if (folder.size() == 1 && folder[0] == delim) {
            folder.clear();
        } else {
            // The leading delimiter is set aside so that the search below finds the end of the
            // first folder name; it is put back afterwards.
            const bool lead = folder[0] == delim;
            if (lead) folder.erase(0, 1);
            // Takes off the dots and delimiter put there by an earlier pass, so this pass removes
            // the next real folder instead of the dots.
            if (!folder.empty() && folder[0] == '.') folder.erase(0, 4);
            size_t first = folder.find(delim);
            folder = first == std::string::npos ? "" : dots + folder.substr(first + 1);
            if (lead) folder.insert(folder.begin(), delim);
        }
        result = drive + folder + file;
    }
    return result;
}

void LMDDelay(int MilliSeconds) {
    // Zero and negative times return at once; otherwise the calling thread blocks and does nothing
    // else until the time is over.
    if (MilliSeconds <= 0) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(MilliSeconds));
}

void LMDCheckSystemMenu(TLMDSysMenuEntries Entries, ILMDSystemMenu* Menu, bool AppMenu) {
    // Entries names what stays. The function only deletes, by position, so the menu must still
    // have its full standard layout when it arrives.
    if (!Menu) return;
    const bool newStyle = CurrentSystemInfoSource().NewStyleControls();
    auto missing = [&](TLMDSysMenuEntry e) { return !Entries.Contains(e); };
    const bool closeOnly = Entries == TLMDSysMenuEntries{smClose};
    // Positions are deleted from the highest down, so the lower ones stay valid.
    auto del = [&](std::initializer_list<int> positions) {
        for (int p : positions) Menu->DeleteMenu(p);
    };
    if (!AppMenu) {
        // 0 Restore, 1 Move, 2 Size, 3 Minimize, 4 Maximize, 5 separator, 6 Close [, 7 separator, 8 Switch To].
        if (!newStyle && missing(smSwitch)) del({8, 7});
        // Close takes the separator above it along. When Close is the only entry kept, just the
        // separator goes, as nothing would be left above it.
        if (missing(smClose))
            del({6, 5});
        else if (closeOnly)
            del({5});
        if (missing(smMaximize)) del({4});
        if (missing(smMinimize)) del({3});
        if (missing(smSize)) del({2});
        if (missing(smMove)) del({1});
        if (missing(smRestore)) del({0});
        return;
    }
    // New style: 0 Restore, 1 Minimize, 2 separator, 3 Close.
    // Old style: 0 Restore, 1 Move, 2 Minimize, 3 separator, 4 Close, 5 separator, 6 Switch To.
    const int close = newStyle ? 3 : 4;
    if (!newStyle && missing(smSwitch)) del({6, 5});
    // The separator sits directly above Close in both styles, so close - 1 finds it: 2 in the new
    // style, 3 in the old.
    if (missing(smClose))
        del({close, close - 1});
    else if (closeOnly)
        del({close - 1});
    // Move stands before Minimize in the old style only, which shifts Minimize from 1 to 2.
    if (missing(smMinimize)) del({newStyle ? 1 : 2});
    if (!newStyle && missing(smMove)) del({1});
    if (missing(smRestore)) del({0});
}

void LMDMailTo(const std::string& Address, const std::string& Subject) {
    // Pos counts from 1 and answers 0 when nothing is found, so an address that already has the
    // prefix does not get it twice.
    std::string target = rtl::Pos("mailto:", Address) > 0 ? Address : "mailto:" + Address;
    if (!Subject.empty()) target += "?subject=" + Subject;
    rtl::Desktop().Open(target);
}

namespace {

// Whether an address begins with a scheme: a letter, then letters, digits, "+", "-" or ".", then ":" followed by "//"
// ("https://", "ftp://", "file:///") or, with no "." in the name, by anything but a port ("mailto:", "news:",
// "geo:52.1,4.3", "tel:0123456"). A port is a number from 0 to 65535, one to five digits and nothing else up to "/",
// "?", "#" or the end, so "example.org:8080/draws" and "localhost:8080" name a host and a port, not a scheme.
bool Procs_NamesScheme(std::string_view Address) {
    auto letter = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
    auto digit = [](char c) { return c >= '0' && c <= '9'; };
    if (Address.empty() || !letter(Address[0])) return false;
    // The first character is already known to be a letter, so the scan starts at the second. It
    // stops at the first character a scheme name cannot hold, which must then be the colon.
    size_t colon = 1;
    bool dotted = false;
    for (; colon < Address.size(); ++colon) {
        const char c = Address[colon];
        if (c == '.')
            dotted = true;
        else if (!letter(c) && !digit(c) && c != '+' && c != '-')
            break;
    }
    if (colon >= Address.size() || Address[colon] != ':') return false;
    const std::string_view rest = Address.substr(colon + 1);
    if (rest.starts_with("//")) return true;
    const std::string_view port = rest.substr(0, rest.find_first_of("/?#"));
    // The order of the tests matters: stoi throws on text without digits or a number too large for
    // int, and the length and digit tests rule out both. In localhost:70000 the number exceeds
    // 65535, so it is no port and localhost counts as a scheme.
    const bool isPort = !port.empty() && port.size() <= 5 && std::all_of(port.begin(), port.end(), digit) &&
                        std::stoi(std::string(port)) <= 65535;
    return !dotted && !isPort;
}

} // namespace

void LMDJumpTo(const std::string& Address, bool NoPrefix) {
    // Blanks around an address (pasted or typed with it) are no part of it.
    const std::string address = rtl::Trim(Address);
    rtl::Desktop().Open(!NoPrefix && !Procs_NamesScheme(address) ? "http://" + address : address);
}
