// Rectangle helpers, MulDiv and the system colour and metric tables of the classic look.
#include "platform/gdi/Types.h"

#include <array>
#include <cstdlib>

namespace gdi {

// Computes rectangle overlaps, unions and cuts, scales integers with rounding, and serves the
// colour and metric tables. The rectangle routines finish reading their inputs before dst changes
// the outcome, so dst may be one of them. Each table is a function-local static that starts with
// the classic values, is edited in place by its setter and overwritten by its reset. ColorToRGB
// reads system entries at call time, so an edit shows at the next resolution.
bool IntersectRect(TRect& dst, const TRect& a, const TRect& b) {
    // Disjoint inputs come out inverted: spans 0..5 and 8..10 give Left 8 and Right 5, which the
    // emptiness test then catches.
    TRect r{std::max(a.Left, b.Left), std::max(a.Top, b.Top), std::min(a.Right, b.Right), std::min(a.Bottom, b.Bottom)};
    if (IsRectEmpty(r)) {
        dst = {};
        return false;
    }
    dst = r;
    return true;
}

bool UnionRect(TRect& dst, const TRect& a, const TRect& b) {
    // An empty input is left out, since its coordinates would stretch the box: (0,0,0,0) with
    // (10,10,20,20) would give (0,0,20,20).
    if (IsRectEmpty(a)) {
        dst = IsRectEmpty(b) ? TRect{} : b;
        return !IsRectEmpty(b);
    }
    if (IsRectEmpty(b)) {
        dst = a;
        return true;
    }
    dst = {std::min(a.Left, b.Left), std::min(a.Top, b.Top), std::max(a.Right, b.Right), std::max(a.Bottom, b.Bottom)};
    return true;
}

bool SubtractRect(TRect& dst, const TRect& a, const TRect& b) {
    TRect r = a;
    if (b.Left <= a.Left && b.Right >= a.Right) { // B spans A's width: cut from the top or the bottom
        // A cut must leave a single rectangle. From A (0,0,10,10), B (0,0,10,4) leaves
        // (0,4,10,10), but B (0,3,10,6) reaches neither end, so A stays whole.
        if (b.Top <= a.Top && b.Bottom > a.Top)
            r.Top = std::min(b.Bottom, a.Bottom);
        else if (b.Bottom >= a.Bottom && b.Top < a.Bottom)
            r.Bottom = std::max(b.Top, a.Top);
    } else if (b.Top <= a.Top && b.Bottom >= a.Bottom) { // B spans A's height: cut from the left or the right
        if (b.Left <= a.Left && b.Right > a.Left)
            r.Left = std::min(b.Right, a.Right);
        else if (b.Right >= a.Right && b.Left < a.Right)
            r.Right = std::max(b.Left, a.Left);
    }
    if (IsRectEmpty(r)) {
        dst = {};
        return false;
    }
    dst = r;
    return true;
}

int MulDiv(int a, int b, int c) {
    if (c == 0) return -1;
    int64_t n = static_cast<int64_t>(a) * b;
    // Division truncates toward zero and rem takes the sign of n, hence the absolute values below.
    // MulDiv(-7, 1, 2) gives q -3 and rem -1; 2 >= 2 then moves q to -4.
    int64_t q = n / c, rem = n % c;
    // Round halves away from zero: compare twice the remainder with the divisor.
    if (2 * std::llabs(rem) >= std::llabs(static_cast<int64_t>(c))) q += ((n < 0) != (c < 0)) ? -1 : 1;
    return static_cast<int>(q);
}

// ---- system colours -------------------------------------------------------------------------------------------------

namespace {

using Types_ColorTable = std::array<COLORREF, COLOR_COUNT>;

Types_ColorTable Types_ClassicColors() {
    Types_ColorTable t{};
    // The literals read red first, while the stored value has red lowest. RGB masks each argument
    // to a byte, so the shifts need no masks: 0x3A6EA5 is stored as 0xA56E3A.
    auto set = [&](int i, uint32_t rrggbb) { t[i] = RGB(rrggbb >> 16, rrggbb >> 8, rrggbb); };
    set(COLOR_SCROLLBAR, 0xD4D0C8);
    set(COLOR_BACKGROUND, 0x3A6EA5);
    set(COLOR_ACTIVECAPTION, 0x0A246A);
    set(COLOR_INACTIVECAPTION, 0x808080);
    set(COLOR_MENU, 0xD4D0C8);
    set(COLOR_WINDOW, 0xFFFFFF);
    set(COLOR_WINDOWFRAME, 0x000000);
    set(COLOR_MENUTEXT, 0x000000);
    set(COLOR_WINDOWTEXT, 0x000000);
    set(COLOR_CAPTIONTEXT, 0xFFFFFF);
    set(COLOR_ACTIVEBORDER, 0xD4D0C8);
    set(COLOR_INACTIVEBORDER, 0xD4D0C8);
    set(COLOR_APPWORKSPACE, 0x808080);
    set(COLOR_HIGHLIGHT, 0x0A246A);
    set(COLOR_HIGHLIGHTTEXT, 0xFFFFFF);
    set(COLOR_BTNFACE, 0xD4D0C8);
    set(COLOR_BTNSHADOW, 0x808080);
    set(COLOR_GRAYTEXT, 0x808080);
    set(COLOR_BTNTEXT, 0x000000);
    set(COLOR_INACTIVECAPTIONTEXT, 0xD4D0C8);
    set(COLOR_BTNHIGHLIGHT, 0xFFFFFF);
    set(COLOR_3DDKSHADOW, 0x404040);
    set(COLOR_3DLIGHT, 0xD4D0C8);
    set(COLOR_INFOTEXT, 0x000000);
    set(COLOR_INFOBK, 0xFFFFE1);
    set(25, 0xB5B5B5);
    set(COLOR_HOTLIGHT, 0x000080);
    set(COLOR_GRADIENTACTIVECAPTION, 0xA6CAF0);
    set(COLOR_GRADIENTINACTIVECAPTION, 0xC0C0C0);
    set(COLOR_MENUHILIGHT, 0x0A246A);
    set(COLOR_MENUBAR, 0xD4D0C8);
    return t;
}

Types_ColorTable& Types_Colors() {
    // Built on the first call, so code that runs during static initialisation elsewhere already
    // finds a filled table.
    static Types_ColorTable table = Types_ClassicColors();
    return table;
}

using Types_MetricTable = std::array<int, SM_METRIC_COUNT>;

Types_MetricTable Types_ClassicMetrics() {
    // Zero-filled first because the metric numbers have gaps: 18 and 19, for example, are not set
    // below and read as 0.
    Types_MetricTable m{};
    auto set = [&](int i, int v) { m[i] = v; };
    set(SM_CXSCREEN, 1024);
    set(SM_CYSCREEN, 768);
    set(SM_CXVSCROLL, 16);
    set(SM_CYHSCROLL, 16);
    set(SM_CYCAPTION, 19);
    set(SM_CXBORDER, 1);
    set(SM_CYBORDER, 1);
    set(SM_CXDLGFRAME, 3);
    set(SM_CYDLGFRAME, 3);
    set(SM_CYVTHUMB, 16);
    set(SM_CXHTHUMB, 16);
    set(SM_CXICON, 32);
    set(SM_CYICON, 32);
    set(SM_CXCURSOR, 32);
    set(SM_CYCURSOR, 32);
    set(SM_CYMENU, 19);
    set(SM_CXFULLSCREEN, 1024);
    set(SM_CYFULLSCREEN, 768 - 19 - 28);
    set(SM_CYVSCROLL, 16);
    set(SM_CXHSCROLL, 16);
    set(SM_CXMIN, 112);
    set(SM_CYMIN, 27);
    set(SM_CXSIZE, 18);
    set(SM_CYSIZE, 18);
    set(SM_CXFRAME, 4);
    set(SM_CYFRAME, 4);
    set(SM_CXMINTRACK, 112);
    set(SM_CYMINTRACK, 27);
    set(SM_CXDOUBLECLK, 4);
    set(SM_CYDOUBLECLK, 4);
    set(SM_CXICONSPACING, 75);
    set(SM_CYICONSPACING, 75);
    set(SM_CXEDGE, 2);
    set(SM_CYEDGE, 2);
    set(SM_CXSMICON, 16);
    set(SM_CYSMICON, 16);
    set(SM_CYSMCAPTION, 15);
    set(SM_CXSMSIZE, 12);
    set(SM_CYSMSIZE, 14);
    set(SM_CXMENUSIZE, 18);
    set(SM_CYMENUSIZE, 18);
    set(SM_CXMENUCHECK, 13);
    set(SM_CYMENUCHECK, 13);
    set(SM_CXDRAG, 4);
    set(SM_CYDRAG, 4);
    set(SM_CXFOCUSBORDER, 1);
    set(SM_CYFOCUSBORDER, 1);
    return m;
}

Types_MetricTable& Types_Metrics() {
    static Types_MetricTable table = Types_ClassicMetrics();
    return table;
}

} // namespace

COLORREF GetSysColor(int index) {
    if (index < 0 || index >= COLOR_COUNT) return 0;
    return Types_Colors()[index];
}

void SetSysColors(int count, const int* indexes, const COLORREF* values) {
    // Both arrays must hold count entries. A bad index is skipped without stopping the rest, and a
    // repeated index keeps its last value.
    for (int i = 0; i < count; ++i)
        if (indexes[i] >= 0 && indexes[i] < COLOR_COUNT) Types_Colors()[indexes[i]] = values[i] & 0xFFFFFF;
}

void ResetSysColors() {
    Types_Colors() = Types_ClassicColors();
}

COLORREF ColorToRGB(TColor color) {
    uint32_t c = static_cast<uint32_t>(color);
    // The markers must be tested before the final mask, which would turn clNone into white and
    // clDefault into black.
    if (color == clNone) return 0;
    if (color == clDefault) return GetSysColor(COLOR_WINDOW);
    // The low byte is the table index: clBtnFace is 0x8000000F, so entry 15 is read.
    if (c & 0x80000000u) return GetSysColor(static_cast<int>(c & 0xFF));
    return c & 0xFFFFFF;
}

COLORREF ResolveColor(COLORREF color) {
    return ColorToRGB(static_cast<TColor>(color));
}

int GetSystemMetrics(int index) {
    if (index < 0 || index >= SM_METRIC_COUNT) return 0;
    return Types_Metrics()[index];
}

// Related entries are not recomputed: a new SM_CXSCREEN leaves SM_CXFULLSCREEN as it was.
void SetSystemMetric(int index, int value) {
    if (index >= 0 && index < SM_METRIC_COUNT) Types_Metrics()[index] = value;
}

void ResetSystemMetrics() {
    Types_Metrics() = Types_ClassicMetrics();
}

} // namespace gdi
