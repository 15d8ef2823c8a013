// Device contexts and the GDI calls of the platform, with its pixel rules: right and bottom edges exclusive, lines
// skip their end point, polygons filled with the alternate (or winding) rule, one ternary raster-operation blitter
// with the colour/monochrome conversion rules, clip regions and origins.
//
// A DC draws into a Bitmap. A memory DC (CreateCompatibleDC) draws into the bitmap selected into it. The window
// layer makes a DC for a window with DC::ForWindow: the window's top-level surface, the point of that surface where
// the window's (0,0) lies, and the window's visible region; nothing drawn through it leaves that region, whatever
// the caller selects as its own clip region.
//
// Coordinates: logical = what callers pass; device = logical - window origin + viewport origin (relative to the
// window); surface = device + the DC's origin in the surface. Clip regions given to SelectClipRgn are in device
// coordinates, as on the platform. Brush patterns are aligned to device (0,0) plus the brush origin.
//
// Objects (pens, brushes, fonts, regions, palettes, bitmaps) are created with new and freed with DeleteObject, as
// on the platform; selecting a pen, brush or font copies what the DC needs, so deleting a selected one is harmless.
#pragma once

#include "platform/gdi/Bitmap.h"
#include "platform/gdi/Font.h"
#include "platform/gdi/Region.h"
#include "platform/gdi/Types.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace gdi {

using UINT = unsigned int;
using DWORD = uint32_t;

// ---- constants -----------------------------------------------------------------------------------------------------

enum : int {
    PS_SOLID = 0,
    PS_DASH = 1,
    PS_DOT = 2,
    PS_DASHDOT = 3,
    PS_DASHDOTDOT = 4,
    PS_NULL = 5,
    PS_INSIDEFRAME = 6,
    PS_ALTERNATE = 8,
    PS_STYLE_MASK = 0xF
};
enum : int { BS_SOLID = 0, BS_NULL = 1, BS_HOLLOW = BS_NULL, BS_HATCHED = 2, BS_PATTERN = 3 };
enum : int { HS_HORIZONTAL = 0, HS_VERTICAL = 1, HS_FDIAGONAL = 2, HS_BDIAGONAL = 3, HS_CROSS = 4, HS_DIAGCROSS = 5 };
enum : int {
    R2_BLACK = 1,
    R2_NOTMERGEPEN = 2,
    R2_MASKNOTPEN = 3,
    R2_NOTCOPYPEN = 4,
    R2_MASKPENNOT = 5,
    R2_NOT = 6,
    R2_XORPEN = 7,
    R2_NOTMASKPEN = 8,
    R2_MASKPEN = 9,
    R2_NOTXORPEN = 10,
    R2_NOP = 11,
    R2_MERGENOTPEN = 12,
    R2_COPYPEN = 13,
    R2_MERGEPENNOT = 14,
    R2_MERGEPEN = 15,
    R2_WHITE = 16
};
enum : DWORD {
    SRCCOPY = 0x00CC0020,
    SRCPAINT = 0x00EE0086,
    SRCAND = 0x008800C6,
    SRCINVERT = 0x00660046,
    SRCERASE = 0x00440328,
    NOTSRCCOPY = 0x00330008,
    NOTSRCERASE = 0x001100A6,
    MERGECOPY = 0x00C000CA,
    MERGEPAINT = 0x00BB0226,
    PATCOPY = 0x00F00021,
    PATPAINT = 0x00FB0A09,
    PATINVERT = 0x005A0049,
    DSTINVERT = 0x00550009,
    BLACKNESS = 0x00000042,
    WHITENESS = 0x00FF0062
};
constexpr DWORD MAKEROP4(DWORD fore, DWORD back) {
    return ((back << 8) & 0xFF000000u) | fore;
}
enum : int { TRANSPARENT = 1, OPAQUE = 2 };
enum : int { BLACKONWHITE = 1, WHITEONBLACK = 2, COLORONCOLOR = 3, HALFTONE = 4 };
enum : UINT {
    TA_NOUPDATECP = 0,
    TA_UPDATECP = 1,
    TA_LEFT = 0,
    TA_RIGHT = 2,
    TA_CENTER = 6,
    TA_TOP = 0,
    TA_BOTTOM = 8,
    TA_BASELINE = 24
};
// ETO_RTLREADING: the line reads right to left (its runs are ordered for a right-to-left paragraph); without it the
// line is a left-to-right paragraph, still reordered where it holds right-to-left text. ETO_IGNORELANGUAGE: the
// characters are given in the order they show and are drawn as they are.
enum : UINT { ETO_OPAQUE = 2, ETO_CLIPPED = 4, ETO_RTLREADING = 0x80, ETO_IGNORELANGUAGE = 0x1000 };
enum : int { AD_COUNTERCLOCKWISE = 1, AD_CLOCKWISE = 2 };
enum : int { MM_TEXT = 1 };
enum : int {
    NULL_BRUSH = 5,
    HOLLOW_BRUSH = NULL_BRUSH,
    WHITE_BRUSH = 0,
    LTGRAY_BRUSH = 1,
    GRAY_BRUSH = 2,
    DKGRAY_BRUSH = 3,
    BLACK_BRUSH = 4,
    WHITE_PEN = 6,
    BLACK_PEN = 7,
    NULL_PEN = 8,
    SYSTEM_FONT = 13,
    DEFAULT_GUI_FONT = 17,
    DEFAULT_PALETTE = 15
};
enum : int {
    BITSPIXEL = 12,
    PLANES = 14,
    NUMCOLORS = 24,
    RASTERCAPS = 38,
    LOGPIXELSX = 88,
    LOGPIXELSY = 90,
    HORZRES = 8,
    VERTRES = 10,
    SIZEPALETTE = 104
};
enum : int {
    TECHNOLOGY = 2,
    HORZSIZE = 4,
    VERTSIZE = 6,
    PHYSICALWIDTH = 110,
    PHYSICALHEIGHT = 111,
    PHYSICALOFFSETX = 112,
    PHYSICALOFFSETY = 113
};
enum : int { DT_RASDISPLAY = 1, DT_RASPRINTER = 2 };
enum : int { RC_BITBLT = 1, RC_STRETCHBLT = 0x800, RC_PALETTE = 0x100 };
enum : int { PC_RESERVED = 1, PC_EXPLICIT = 2, PC_NOCOLLAPSE = 4 };

// ---- objects -------------------------------------------------------------------------------------------------------

struct LOGPEN {
    int lopnStyle = PS_SOLID;
    int lopnWidth = 1;
    COLORREF lopnColor = 0;
};

struct LOGBRUSH {
    int lbStyle = BS_SOLID;
    COLORREF lbColor = 0;
    int lbHatch = 0;
};

class GdiPen : public GdiObject {
public:
    explicit GdiPen(const LOGPEN& p) : GdiObject(GdiObjectType::Pen), Pen(p) {}
    LOGPEN Pen;
};

class GdiBrush : public GdiObject {
public:
    explicit GdiBrush(const LOGBRUSH& b) : GdiObject(GdiObjectType::Brush), Brush(b) {}
    LOGBRUSH Brush;
    std::shared_ptr<const Bitmap> Pattern; // BS_PATTERN: a copy of the bitmap given
};

struct PALETTEENTRY {
    uint8_t peRed = 0, peGreen = 0, peBlue = 0, peFlags = 0;
};

// Palettes are kept as colour tables; on our true-colour surfaces selecting and realising them changes nothing.
class GdiPalette : public GdiObject {
public:
    explicit GdiPalette(std::vector<PALETTEENTRY> entries)
        : GdiObject(GdiObjectType::Palette), Entries(std::move(entries)) {}
    std::vector<PALETTEENTRY> Entries;
};

using HGDIOBJ = GdiObject*;
using HPEN = GdiPen*;
using HBRUSH = GdiBrush*;
using HPALETTE = GdiPalette*;

// ---- the device context --------------------------------------------------------------------------------------------

class DC {
public:
    // A memory DC with the platform's default 1x1 monochrome bitmap selected.
    DC();
    ~DC();
    DC(const DC&) = delete;
    DC& operator=(const DC&) = delete;

    // A DC on part of a surface: Origin is where device (0,0) lies in the surface, Visible (in device coordinates)
    // the only part that may be drawn; without it the whole surface may be.
    static std::unique_ptr<DC> ForWindow(Bitmap* surface, TPoint origin, std::optional<Region> visible);

    Bitmap* Surface() const { return surface_; }
    TPoint Origin() const { return origin_; }
    // Moves the DC within its surface and replaces the visible region (the window layer does this when a window
    // moves or its visible part changes while a DC is out).
    void SetOrigin(TPoint origin);
    void SetVisibleRegion(std::optional<Region> visible);
    // Puts a window DC on another surface: the window layer moves its DCs to a top-level window's new surface when
    // the window is resized, and takes them off a surface that goes away. Without a surface the DC draws nothing
    // (its own 1x1 bitmap with an empty visible region).
    void SetSurface(Bitmap* surface);

    // The state that SaveDC saves.
    struct State {
        LOGPEN pen;
        HPEN penHandle = nullptr;
        LOGBRUSH brush{BS_SOLID, 0xFFFFFF, 0}; // the white stock brush
        std::shared_ptr<const Bitmap> brushPattern;
        HBRUSH brushHandle = nullptr;
        HFONT fontHandle = nullptr;
        std::shared_ptr<FontFace> face;
        LOGFONT logFont;
        HPALETTE palette = nullptr;
        COLORREF textColor = 0;
        COLORREF bkColor = 0xFFFFFF;
        int bkMode = OPAQUE;
        int rop2 = R2_COPYPEN;
        int stretchMode = BLACKONWHITE;
        int polyFillMode = ALTERNATE;
        int arcDirection = AD_COUNTERCLOCKWISE;
        UINT textAlign = TA_LEFT | TA_TOP;
        int charExtra = 0;
        TPoint brushOrg;
        TPoint windowOrg;
        TPoint viewportOrg;
        TPoint pos;
        std::optional<Region> clip; // device coordinates
    };
    State st;

    // Selection of a bitmap (memory DCs).
    HBITMAP SelectedBitmap() const { return bitmap_; }
    HBITMAP SelectBitmap(HBITMAP bmp);

    int SaveDC();
    bool RestoreDC(int level); // level < 0: relative to the top

    // Coordinates.
    TPoint ToDevice(TPoint logical) const {
        return {logical.X - st.windowOrg.X + st.viewportOrg.X, logical.Y - st.windowOrg.Y + st.viewportOrg.Y};
    }
    TPoint ToSurface(TPoint logical) const {
        TPoint d = ToDevice(logical);
        return {d.X + origin_.X, d.Y + origin_.Y};
    }
    // The region that may be drawn, in surface coordinates (visible region, clip region and surface bounds).
    const Region& EffectiveClip() const;
    void InvalidateClip() { clipValid_ = false; }

    // A DC on a device other than the screen (a printer's page): what GetDeviceCaps answers for it. Sizes in the
    // device's pixels; the printable area (HorzRes x VertRes) lies at Offset on the paper (Physical).
    struct Device {
        int Technology = DT_RASPRINTER;
        int HorzRes = 0, VertRes = 0;
        int LogPixelsX = kPixelsPerInch, LogPixelsY = kPixelsPerInch;
        int PhysicalWidth = 0, PhysicalHeight = 0;
        int OffsetX = 0, OffsetY = 0;
    };
    std::optional<Device> device;

    // Path recording (BeginPath .. EndPath): the outlines drawn meanwhile are kept instead of painted.
    bool recordingPath = false;
    std::vector<std::vector<TPoint>> path; // closed or open polylines in logical coordinates
    bool pathReady = false;

private:
    Bitmap* surface_ = nullptr;
    HBITMAP bitmap_ = nullptr;
    std::unique_ptr<Bitmap> defaultBitmap_;
    TPoint origin_;
    std::optional<Region> visible_;
    std::vector<State> saved_;
    mutable Region clip_;
    mutable bool clipValid_ = false;
};

using HDC = DC*;

// ---- DC management ---------------------------------------------------------------------------------------------

HDC CreateCompatibleDC(HDC dc);
bool DeleteDC(HDC dc);
HGDIOBJ SelectObject(HDC dc, HGDIOBJ obj);
bool DeleteObject(HGDIOBJ obj);
HGDIOBJ GetStockObject(int which);
HGDIOBJ GetCurrentObject(HDC dc, GdiObjectType type);
int SaveDC(HDC dc);
bool RestoreDC(HDC dc, int level);
int GetDeviceCaps(HDC dc, int index);

HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits);
HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height);
HPEN CreatePen(int style, int width, COLORREF color);
HPEN CreatePenIndirect(const LOGPEN& pen);
HBRUSH CreateSolidBrush(COLORREF color);
HBRUSH CreateHatchBrush(int hatch, COLORREF color);
HBRUSH CreatePatternBrush(HBITMAP bitmap);
HBRUSH CreateBrushIndirect(const LOGBRUSH& brush);
HBRUSH GetSysColorBrush(int index); // a stock brush per system colour, never deleted
HPALETTE CreatePalette(const std::vector<PALETTEENTRY>& entries);
HPALETTE SelectPalette(HDC dc, HPALETTE palette, bool forceBackground);
int RealizePalette(HDC dc);

// ---- attributes ----------------------------------------------------------------------------------------------------

COLORREF SetTextColor(HDC dc, COLORREF color);
COLORREF GetTextColor(HDC dc);
COLORREF SetBkColor(HDC dc, COLORREF color);
COLORREF GetBkColor(HDC dc);
int SetBkMode(HDC dc, int mode);
int GetBkMode(HDC dc);
int SetROP2(HDC dc, int rop2);
int GetROP2(HDC dc);
int SetStretchBltMode(HDC dc, int mode);
int GetStretchBltMode(HDC dc);
int SetPolyFillMode(HDC dc, int mode);
int SetArcDirection(HDC dc, int direction);
UINT SetTextAlign(HDC dc, UINT align);
UINT GetTextAlign(HDC dc);
// The extra space after each character is held to the tallest font's height (either sign), so that a line's width
// stays within what its coordinates carry.
int SetTextCharacterExtra(HDC dc, int extra);
int GetTextCharacterExtra(HDC dc);
bool SetBrushOrgEx(HDC dc, int x, int y, TPoint* old);
bool SetWindowOrgEx(HDC dc, int x, int y, TPoint* old);
bool GetWindowOrgEx(HDC dc, TPoint* org);
bool SetViewportOrgEx(HDC dc, int x, int y, TPoint* old);
bool GetViewportOrgEx(HDC dc, TPoint* org);
bool OffsetWindowOrgEx(HDC dc, int dx, int dy, TPoint* old);
bool OffsetViewportOrgEx(HDC dc, int dx, int dy, TPoint* old);
int SetMapMode(HDC dc, int mode); // only MM_TEXT
bool LPtoDP(HDC dc, TPoint* points, int count);
bool DPtoLP(HDC dc, TPoint* points, int count);
COLORREF GetNearestColor(HDC dc, COLORREF color);

// ---- clipping ------------------------------------------------------------------------------------------------------

int SelectClipRgn(HDC dc, HRGN rgn); // nullptr removes the clip region
int ExtSelectClipRgn(HDC dc, HRGN rgn, int mode);
int IntersectClipRect(HDC dc, int left, int top, int right, int bottom);
int ExcludeClipRect(HDC dc, int left, int top, int right, int bottom);
int OffsetClipRgn(HDC dc, int dx, int dy);
int GetClipBox(HDC dc, TRect* rect); // logical coordinates
int GetClipRgn(HDC dc, HRGN rgn);    // 1 and a copy when there is a clip region, 0 when there is none
bool PtVisible(HDC dc, int x, int y);
bool RectVisible(HDC dc, const TRect& rect);

// ---- regions -------------------------------------------------------------------------------------------------------

HRGN CreateRectRgn(int left, int top, int right, int bottom);
HRGN CreateRectRgnIndirect(const TRect& rect);
HRGN CreateEllipticRgn(int left, int top, int right, int bottom);
HRGN CreateEllipticRgnIndirect(const TRect& rect);
HRGN CreateRoundRectRgn(int left, int top, int right, int bottom, int ellipseWidth, int ellipseHeight);
HRGN CreatePolygonRgn(const TPoint* points, int count, int fillMode);
HRGN ExtCreateRegion(std::string_view data); // nullptr for bad data
int GetRegionData(HRGN rgn, std::string* data);
int CombineRgn(HRGN dst, HRGN a, HRGN b, int mode);
int OffsetRgn(HRGN rgn, int dx, int dy);
bool SetRectRgn(HRGN rgn, int left, int top, int right, int bottom);
bool PtInRegion(HRGN rgn, int x, int y);
bool RectInRegion(HRGN rgn, const TRect& rect);
bool EqualRgn(HRGN a, HRGN b);
int GetRgnBox(HRGN rgn, TRect* rect);
bool FillRgn(HDC dc, HRGN rgn, HBRUSH brush);
bool FrameRgn(HDC dc, HRGN rgn, HBRUSH brush, int width, int height);
bool PaintRgn(HDC dc, HRGN rgn); // with the selected brush
bool InvertRgn(HDC dc, HRGN rgn);

// ---- lines and shapes ----------------------------------------------------------------------------------------------

bool MoveToEx(HDC dc, int x, int y, TPoint* old);
bool GetCurrentPositionEx(HDC dc, TPoint* pos);
bool LineTo(HDC dc, int x, int y);
bool Polyline(HDC dc, const TPoint* points, int count);
bool PolylineTo(HDC dc, const TPoint* points, int count);
bool PolyPolyline(HDC dc, const TPoint* points, const DWORD* counts, int polylines);
bool Polygon(HDC dc, const TPoint* points, int count);
bool Rectangle(HDC dc, int left, int top, int right, int bottom);
bool Ellipse(HDC dc, int left, int top, int right, int bottom);
bool RoundRect(HDC dc, int left, int top, int right, int bottom, int ellipseWidth, int ellipseHeight);
bool Arc(HDC dc, int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd);
bool Pie(HDC dc, int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd);
bool Chord(HDC dc, int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd);
int FillRect(HDC dc, const TRect& rect, HBRUSH brush);
int FrameRect(HDC dc, const TRect& rect, HBRUSH brush);
bool InvertRect(HDC dc, const TRect& rect);
COLORREF SetPixel(HDC dc, int x, int y, COLORREF color);
bool SetPixelV(HDC dc, int x, int y, COLORREF color);
COLORREF GetPixel(HDC dc, int x, int y); // CLR_INVALID outside the surface or the clip
bool FloodFill(HDC dc, int x, int y, COLORREF border);
inline constexpr COLORREF CLR_INVALID = 0xFFFFFFFF;
enum : UINT { FLOODFILLBORDER = 0, FLOODFILLSURFACE = 1 };
bool ExtFloodFill(HDC dc, int x, int y, COLORREF color, UINT type);

// Paths: only what the outline text effect needs (record outlines, then stroke them with the pen).
bool BeginPath(HDC dc);
bool EndPath(HDC dc);
bool StrokePath(HDC dc);
bool AbortPath(HDC dc);

// ---- raster operations -----------------------------------------------------------------------------------------

bool BitBlt(HDC dst, int x, int y, int width, int height, HDC src, int xSrc, int ySrc, DWORD rop);
bool StretchBlt(HDC dst, int x, int y, int width, int height, HDC src, int xSrc, int ySrc, int wSrc, int hSrc,
                DWORD rop);
bool PatBlt(HDC dc, int x, int y, int width, int height, DWORD rop);
// The mask is a monochrome bitmap: where it holds 1 the foreground ROP applies, where 0 the background one.
bool MaskBlt(HDC dst, int x, int y, int width, int height, HDC src, int xSrc, int ySrc, HBITMAP mask, int xMask,
             int yMask, DWORD rop4);
// Copies a source rectangle with one colour left out (the transparent-blit helper of the image code).
bool TransparentBlt(HDC dst, int x, int y, int width, int height, HDC src, int xSrc, int ySrc, int wSrc, int hSrc,
                    COLORREF transparent);
// Moves the pixels of the scroll rectangle (null: the whole surface) by (dx, dy) within the DC, drawing only inside
// the clip rectangle (null: anywhere) and the DC's own clip. Pixels that were not visible (clipped, covered) are
// not moved. Update (when given) receives the part of the scroll rectangle, within the clip rectangle and the DC's
// clip, that no moved pixel covered (in logical coordinates); UpdateRect its bounding box.
bool ScrollDC(HDC dc, int dx, int dy, const TRect* scroll, const TRect* clip, HRGN update, TRect* updateRect);

// Device-independent bits: rows of a bitmap in another depth, top row first (height < 0 in the platform's terms).
int GetDIBits(HDC dc, HBITMAP bmp, int firstRow, int rows, Bitmap* out);

// ---- text ----------------------------------------------------------------------------------------------------------

bool GetTextMetrics(HDC dc, TEXTMETRIC* tm);
// Width and height of a text in the selected font, the character extra included.
bool GetTextExtentPoint32(HDC dc, std::string_view text, TSize* size);
// How many characters fit in maxExtent, and the extent after each character (ExtentPoint with fit).
bool GetTextExtentExPoint(HDC dc, std::string_view text, int maxExtent, int* fit, std::vector<int>* partial,
                          TSize* size);
bool TextOut(HDC dc, int x, int y, std::string_view text);
// Dx, when given, holds one advance per character.
bool ExtTextOut(HDC dc, int x, int y, UINT options, const TRect* rect, std::string_view text,
                const std::vector<int>* dx = nullptr);
int GetTextFace(HDC dc, std::string* name);

} // namespace gdi
