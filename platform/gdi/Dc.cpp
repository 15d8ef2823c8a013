// Device contexts: state, objects, attributes, clipping and the region calls.
#include "platform/gdi/Dc.h"

#include "platform/gdi/Paint.h"

#include <algorithm>
#include <array>

namespace gdi {

// ---- DC ------------------------------------------------------------------------------------------------------------

namespace {

LOGFONT Dc_DefaultLogFont() {
    LOGFONT lf;
    lf.lfHeight = -11;
    lf.lfFaceName = "MS Sans Serif";
    return lf;
}

} // namespace

// A new context draws into its own 1x1 monochrome bitmap, so surface_ is never null. A null
// bitmap_ means that this default bitmap is the selected one.
DC::DC() : defaultBitmap_(std::make_unique<Bitmap>(1, 1, 1)) {
    defaultBitmap_->Fill(0);
    surface_ = defaultBitmap_.get();
    bitmap_ = nullptr;
    st.logFont = Dc_DefaultLogFont();
}

DC::~DC() = default;

// The context only points at the surface, which must outlive it or be replaced through SetSurface.
// Without a visible region only the surface bounds and the selected clip limit drawing; an empty
// region blocks all of it.
std::unique_ptr<DC> DC::ForWindow(Bitmap* surface, TPoint origin, std::optional<Region> visible) {
    auto dc = std::make_unique<DC>();
    dc->surface_ = surface;
    dc->origin_ = origin;
    dc->visible_ = std::move(visible);
    return dc;
}

void DC::SetOrigin(TPoint origin) {
    origin_ = origin;
    // EffectiveClip shifts both the visible region and the selected clip by the origin, so the
    // cached result is stale now.
    clipValid_ = false;
}

void DC::SetVisibleRegion(std::optional<Region> visible) {
    visible_ = std::move(visible);
    clipValid_ = false;
}

void DC::SetSurface(Bitmap* surface) {
    surface_ = surface ? surface : defaultBitmap_.get();
    // Without a surface the context falls back to the default bitmap, and the empty visible region
    // keeps drawing out of it. Setting a surface later does not lift that region; SetVisibleRegion
    // has to be called as well.
    if (!surface) visible_ = Region();
    clipValid_ = false;
}

HBITMAP DC::SelectBitmap(HBITMAP bmp) {
    HBITMAP old = bitmap_ ? bitmap_ : defaultBitmap_.get();
    // The default bitmap's handle is stored as null, so passing back the handle that the first
    // selection returned restores the initial state. A null handle has the same effect.
    bitmap_ = bmp == defaultBitmap_.get() ? nullptr : bmp;
    surface_ = bitmap_ ? bitmap_ : defaultBitmap_.get();
    // The clip starts from the surface bounds, which may have changed with the bitmap.
    clipValid_ = false;
    return old;
}

// Only st is saved. The surface, the selected bitmap, the origin and the visible region lie
// outside it and are not touched by RestoreDC. The result is the new depth, which serves as the
// level for RestoreDC, starting at 1.
int DC::SaveDC() {
    saved_.push_back(st);
    return static_cast<int>(saved_.size());
}

bool DC::RestoreDC(int level) {
    int n = static_cast<int>(saved_.size());
    // Negative levels count back from the latest save: with three saved states, -1 becomes 3 and
    // -3 becomes 1. Level 0 and levels beyond the stack fail without changing anything.
    if (level < 0) level = n + 1 + level;
    if (level < 1 || level > n) return false;
    st = saved_[level - 1];
    // The restored level is dropped together with all later ones, so each saved state can be
    // restored once.
    saved_.resize(level - 1);
    clipValid_ = false;
    return true;
}

// Builds the clip in surface coordinates on demand: the surface bounds, cut by the visible region,
// then by the selected clip. Whatever changes one of these or the origin must clear clipValid_, or
// drawing goes on with the old clip. The reference points at the cache, so its content changes
// with the next rebuild.
const Region& DC::EffectiveClip() const {
    if (clipValid_) return clip_;
    clip_ = Region(surface_->BoundsRect());
    if (visible_) {
        Region v = *visible_;
        v.Offset(origin_.X, origin_.Y);
        Region r;
        r.Combine(clip_, v, RGN_AND);
        clip_ = r;
    }
    if (st.clip) {
        // The stored clip is in device coordinates and must stay so; a copy is shifted to the
        // surface. Window and viewport origins play no part here, so changing them later does not
        // move a clip already set.
        Region c = *st.clip;
        c.Offset(origin_.X, origin_.Y);
        Region r;
        r.Combine(clip_, c, RGN_AND);
        clip_ = r;
    }
    clipValid_ = true;
    return clip_;
}

// ---- objects -------------------------------------------------------------------------------------------------------

namespace {

// The stock mark makes DeleteObject refuse the object, so a caller may pass stock handles to it
// like its own.
template <class T> T* Dc_MakeStock(T* obj) {
    obj->MarkStock();
    return obj;
}

struct Dc_Stock {
    HBRUSH brushes[6];
    HPEN whitePen, blackPen, nullPen;
    HFONT systemFont, guiFont;
    HPALETTE palette;
    std::array<HBRUSH, COLOR_COUNT> sysBrushes{};
    Dc_Stock() {
        // The position in brushes is the stock number that GetStockObject uses as index, so the
        // order must follow WHITE_BRUSH to NULL_BRUSH.
        const COLORREF greys[5] = {RGB(255, 255, 255), RGB(192, 192, 192), RGB(128, 128, 128), RGB(64, 64, 64), 0};
        for (int i = 0; i < 5; ++i) brushes[i] = Dc_MakeStock(new GdiBrush({BS_SOLID, greys[i], 0}));
        brushes[5] = Dc_MakeStock(new GdiBrush({BS_NULL, 0, 0}));
        whitePen = Dc_MakeStock(new GdiPen({PS_SOLID, 1, RGB(255, 255, 255)}));
        blackPen = Dc_MakeStock(new GdiPen({PS_SOLID, 1, 0}));
        nullPen = Dc_MakeStock(new GdiPen({PS_NULL, 1, 0}));
        // Both fonts have the same description but are separate objects, so their handles differ.
        systemFont = Dc_MakeStock(new GdiFont(Dc_DefaultLogFont()));
        guiFont = Dc_MakeStock(new GdiFont(Dc_DefaultLogFont()));
        palette = Dc_MakeStock(new GdiPalette({}));
    }
};

Dc_Stock& Dc_Stocks() {
    static Dc_Stock* stock = new Dc_Stock(); // lives as long as the program; never deleted, like the platform's
    return *stock;
}

} // namespace

HGDIOBJ GetStockObject(int which) {
    Dc_Stock& s = Dc_Stocks();
    switch (which) {
    case WHITE_BRUSH:
    case LTGRAY_BRUSH:
    case GRAY_BRUSH:
    case DKGRAY_BRUSH:
    case BLACK_BRUSH:
    case NULL_BRUSH: return s.brushes[which];
    case WHITE_PEN: return s.whitePen;
    case BLACK_PEN: return s.blackPen;
    case NULL_PEN: return s.nullPen;
    case SYSTEM_FONT: return s.systemFont;
    case DEFAULT_GUI_FONT: return s.guiFont;
    case DEFAULT_PALETTE: return s.palette;
    default: return nullptr;
    }
}

// Each system colour has one brush, made at its first request and shared by all callers. An index
// out of range gives nullptr.
HBRUSH GetSysColorBrush(int index) {
    if (index < 0 || index >= COLOR_COUNT) return nullptr;
    auto& slot = Dc_Stocks().sysBrushes[index];
    if (!slot) slot = Dc_MakeStock(new GdiBrush({BS_SOLID, 0, 0}));
    // A context copies the brush description when the brush is selected, so one that already holds
    // this brush keeps the earlier colour until it is selected again.
    slot->Brush.lbColor = GetSysColor(index); // follows changes of the colour table
    return slot;
}

// The argument is ignored: the new context starts on its own 1x1 monochrome bitmap whatever the
// given one draws into. The caller selects a bitmap to get a useful surface and releases the
// context with DeleteDC.
HDC CreateCompatibleDC(HDC) {
    return new DC();
}

bool DeleteDC(HDC dc) {
    delete dc;
    return dc != nullptr;
}

// Makes the object current and returns the one it replaces, for the caller to select again later.
// Pens, brushes and fonts are remembered by handle and also copied into the state, which is what
// painting reads. Where nothing was selected yet, the matching stock object is returned, so that a
// restore works from the start. A null argument changes nothing.
HGDIOBJ SelectObject(HDC dc, HGDIOBJ obj) {
    if (!dc || !obj) return nullptr;
    auto& st = dc->st;
    switch (obj->Type()) {
    case GdiObjectType::Pen: {
        HGDIOBJ old = st.penHandle ? st.penHandle : GetStockObject(BLACK_PEN);
        st.penHandle = static_cast<HPEN>(obj);
        st.pen = st.penHandle->Pen;
        return old;
    }
    case GdiObjectType::Brush: {
        HGDIOBJ old = st.brushHandle ? st.brushHandle : GetStockObject(WHITE_BRUSH);
        st.brushHandle = static_cast<HBRUSH>(obj);
        st.brush = st.brushHandle->Brush;
        // The pattern has to change along with the description, or a solid brush would leave the
        // previous pattern behind in the state.
        st.brushPattern = st.brushHandle->Pattern;
        return old;
    }
    case GdiObjectType::Font: {
        HGDIOBJ old = st.fontHandle ? st.fontHandle : GetStockObject(SYSTEM_FONT);
        st.fontHandle = static_cast<HFONT>(obj);
        st.logFont = st.fontHandle->LogFont();
        st.face = st.fontHandle->Face();
        return old;
    }
    case GdiObjectType::Bitmap: return dc->SelectBitmap(static_cast<HBITMAP>(obj));
    case GdiObjectType::Region: {
        // The clip is a copy of the region, so the caller keeps ownership and may delete it at
        // once. The result is the region passed in, not an earlier one.
        SelectClipRgn(dc, static_cast<HRGN>(obj));
        return obj;
    }
    case GdiObjectType::Palette: return SelectPalette(dc, static_cast<HPALETTE>(obj), false);
    case GdiObjectType::Icon: return nullptr;
    }
    return nullptr;
}

// Stock objects and null are refused. There is no check whether a context still has the object
// selected, so the caller must select another one first; the context would otherwise keep a
// dangling handle.
bool DeleteObject(HGDIOBJ obj) {
    if (!obj || obj->IsStock()) return false;
    delete obj;
    return true;
}

// Unlike SelectObject this changes nothing, but it reports the same stock defaults for unset
// handles. Regions and icons give nullptr; GetClipRgn is the way to the clip.
HGDIOBJ GetCurrentObject(HDC dc, GdiObjectType type) {
    if (!dc) return nullptr;
    switch (type) {
    case GdiObjectType::Pen: return dc->st.penHandle ? dc->st.penHandle : GetStockObject(BLACK_PEN);
    case GdiObjectType::Brush: return dc->st.brushHandle ? dc->st.brushHandle : GetStockObject(WHITE_BRUSH);
    case GdiObjectType::Font: return dc->st.fontHandle ? dc->st.fontHandle : GetStockObject(SYSTEM_FONT);
    case GdiObjectType::Bitmap: return dc->SelectedBitmap();
    case GdiObjectType::Palette: return dc->st.palette ? dc->st.palette : GetStockObject(DEFAULT_PALETTE);
    default: return nullptr;
    }
}

int SaveDC(HDC dc) {
    return dc ? dc->SaveDC() : 0;
}
bool RestoreDC(HDC dc, int level) {
    return dc && dc->RestoreDC(level);
}

int GetDeviceCaps(HDC dc, int index) {
    int bpp = dc ? dc->Surface()->BitsPerPixel() : 32;
    // A context with a device record answers size and resolution from it. Indexes not listed here
    // leave the switch and get the general answers below.
    if (dc && dc->device) {
        const DC::Device& d = *dc->device;
        switch (index) {
        case TECHNOLOGY: return d.Technology;
        case HORZRES: return d.HorzRes;
        case VERTRES: return d.VertRes;
        case LOGPIXELSX: return d.LogPixelsX;
        case LOGPIXELSY: return d.LogPixelsY;
        // Pixels to millimetres, at 25.4 per inch and scaled by ten to stay in integers: 4800
        // pixels at 600 per inch give 4800 * 254 / 6000, rounded to 203. A resolution of zero
        // would divide by zero, hence the test.
        case HORZSIZE: return d.LogPixelsX > 0 ? MulDiv(d.HorzRes, 254, d.LogPixelsX * 10) : 0;
        case VERTSIZE: return d.LogPixelsY > 0 ? MulDiv(d.VertRes, 254, d.LogPixelsY * 10) : 0;
        case PHYSICALWIDTH: return d.PhysicalWidth;
        case PHYSICALHEIGHT: return d.PhysicalHeight;
        case PHYSICALOFFSETX: return d.OffsetX;
        case PHYSICALOFFSETY: return d.OffsetY;
        default: break;
        }
    }
    switch (index) {
    case TECHNOLOGY: return DT_RASDISPLAY;
    case HORZSIZE: return MulDiv(GetSystemMetrics(SM_CXSCREEN), 254, kPixelsPerInch * 10);
    case VERTSIZE: return MulDiv(GetSystemMetrics(SM_CYSCREEN), 254, kPixelsPerInch * 10);
    case BITSPIXEL: return bpp;
    case PLANES: return 1;
    // The size of a full colour table: 2, 16 or 256 for 1, 4 or 8 bits. Deeper surfaces have no
    // table and report -1.
    case NUMCOLORS: return bpp <= 8 ? (1 << bpp) : -1;
    case RASTERCAPS: return RC_BITBLT | RC_STRETCHBLT;
    case LOGPIXELSX:
    case LOGPIXELSY: return kPixelsPerInch;
    case HORZRES: return GetSystemMetrics(SM_CXSCREEN);
    case VERTRES: return GetSystemMetrics(SM_CYSCREEN);
    case SIZEPALETTE: return 0;
    default: return 0;
    }
}

HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bpp, const void* bits) {
    if (planes != 1) return nullptr;
    // Surfaces have no 16-bit format, so such a request gets a 24-bit bitmap. Its rows are laid
    // out differently, so the given bits are not copied and the bitmap stays cleared.
    int depth = bpp == 16 ? 24 : static_cast<int>(bpp);
    auto* bmp = new Bitmap(width, height, depth);
    if (bits && depth == static_cast<int>(bpp)) {
        // Rows of the platform's device-dependent bits are padded to 16 bits.
        int rowBytes = ((width * depth + 15) / 16) * 2;
        const auto* src = static_cast<const uint8_t*>(bits);
        // Source rows and ScanLine rows are padded differently, so one copy of the whole block
        // would skew the picture. A monochrome row of 10 pixels takes 2 bytes in the source but 4
        // in the bitmap. The source row is never the longer one.
        for (int y = 0; y < height; ++y)
            std::copy(src + static_cast<size_t>(y) * rowBytes, src + static_cast<size_t>(y + 1) * rowBytes,
                      bmp->ScanLine(y));
    }
    return bmp;
}

// Depth and colour table come from the context's current surface. A fresh memory context therefore
// yields a monochrome bitmap; pass the window's context to get its depth.
HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height) {
    int bpp = dc ? dc->Surface()->BitsPerPixel() : 32;
    return new Bitmap(width, height, bpp, dc && bpp <= 8 ? dc->Surface()->ColorTable() : std::vector<COLORREF>{});
}

HPEN CreatePen(int style, int width, COLORREF color) {
    return new GdiPen({style, width, color});
}
HPEN CreatePenIndirect(const LOGPEN& pen) {
    return new GdiPen(pen);
}
HBRUSH CreateSolidBrush(COLORREF color) {
    return new GdiBrush({BS_SOLID, color, 0});
}
HBRUSH CreateHatchBrush(int hatch, COLORREF color) {
    return new GdiBrush({BS_HATCHED, color, hatch});
}

HBRUSH CreatePatternBrush(HBITMAP bitmap) {
    if (!bitmap) return nullptr;
    auto* b = new GdiBrush({BS_PATTERN, 0, 0});
    // The brush holds its own copy, so the caller may change or delete the bitmap afterwards.
    // Contexts that select the brush share this copy.
    b->Pattern = std::make_shared<Bitmap>(*bitmap);
    return b;
}

HBRUSH CreateBrushIndirect(const LOGBRUSH& brush) {
    return new GdiBrush(brush);
}

HPALETTE CreatePalette(const std::vector<PALETTEENTRY>& entries) {
    return new GdiPalette(entries);
}

HPALETTE SelectPalette(HDC dc, HPALETTE palette, bool) {
    if (!dc) return nullptr;
    HPALETTE old = dc->st.palette ? dc->st.palette : static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE));
    // A null palette is accepted and means the default one, which the next call then returns as
    // the old palette.
    dc->st.palette = palette;
    return old;
}

int RealizePalette(HDC) {
    // Zero tells the caller that no palette entries were remapped, so no repaint is needed.
    return 0;
}

// ---- attributes ----------------------------------------------------------------------------------------------------

namespace {
// The second type parameter lets a caller's plain int or UINT go into a slot of another type; the
// result has the slot's type.
template <class T, class U> T Dc_Exchange(T& slot, U value) {
    T old = slot;
    slot = static_cast<T>(value);
    return old;
}
} // namespace

COLORREF SetTextColor(HDC dc, COLORREF c) {
    // The colour is stored as given and resolved only when used. CLR_INVALID stands for a missing
    // context, since 0 is a valid colour, black.
    return dc ? Dc_Exchange(dc->st.textColor, c) : CLR_INVALID;
}
COLORREF GetTextColor(HDC dc) {
    return dc ? dc->st.textColor : CLR_INVALID;
}
COLORREF SetBkColor(HDC dc, COLORREF c) {
    return dc ? Dc_Exchange(dc->st.bkColor, c) : CLR_INVALID;
}
COLORREF GetBkColor(HDC dc) {
    return dc ? dc->st.bkColor : CLR_INVALID;
}
int SetBkMode(HDC dc, int mode) {
    // Unknown modes are rejected and the old one stays. The result 0 is free to signal failure, as
    // neither mode has that value.
    if (!dc || (mode != TRANSPARENT && mode != OPAQUE)) return 0;
    return Dc_Exchange(dc->st.bkMode, mode);
}
int GetBkMode(HDC dc) {
    return dc ? dc->st.bkMode : 0;
}
int SetROP2(HDC dc, int rop2) {
    // The raster operations are numbered without gaps from R2_BLACK to R2_WHITE, so a range test
    // covers them all.
    if (!dc || rop2 < R2_BLACK || rop2 > R2_WHITE) return 0;
    return Dc_Exchange(dc->st.rop2, rop2);
}
int GetROP2(HDC dc) {
    return dc ? dc->st.rop2 : 0;
}
int SetStretchBltMode(HDC dc, int mode) {
    return dc ? Dc_Exchange(dc->st.stretchMode, mode) : 0;
}
int GetStretchBltMode(HDC dc) {
    return dc ? dc->st.stretchMode : 0;
}
int SetPolyFillMode(HDC dc, int mode) {
    return dc ? Dc_Exchange(dc->st.polyFillMode, mode) : 0;
}
int SetArcDirection(HDC dc, int direction) {
    return dc ? Dc_Exchange(dc->st.arcDirection, direction) : 0;
}
UINT SetTextAlign(HDC dc, UINT align) {
    return dc ? Dc_Exchange(dc->st.textAlign, align) : 0;
}
UINT GetTextAlign(HDC dc) {
    return dc ? dc->st.textAlign : 0;
}
int SetTextCharacterExtra(HDC dc, int extra) {
    constexpr int kDc_MaxCharExtra = 2048;
    // Values beyond 2048 either way are limited rather than refused: 5000 is stored as 2048. The
    // result is the previous value, so it does not show that this happened.
    return dc ? Dc_Exchange(dc->st.charExtra, std::clamp(extra, -kDc_MaxCharExtra, kDc_MaxCharExtra)) : 0;
}
int GetTextCharacterExtra(HDC dc) {
    return dc ? dc->st.charExtra : 0;
}

namespace {
// The member pointer chooses which point of the state to exchange, so the three origin setters
// share one body. The old value is written out only when the caller asks for it.
bool Dc_SetPoint(HDC dc, TPoint DC::State::*field, TPoint value, TPoint* old) {
    if (!dc) return false;
    if (old) *old = dc->st.*field;
    dc->st.*field = value;
    return true;
}
} // namespace

bool SetBrushOrgEx(HDC dc, int x, int y, TPoint* old) {
    return Dc_SetPoint(dc, &DC::State::brushOrg, {x, y}, old);
}
bool SetWindowOrgEx(HDC dc, int x, int y, TPoint* old) {
    return Dc_SetPoint(dc, &DC::State::windowOrg, {x, y}, old);
}
bool SetViewportOrgEx(HDC dc, int x, int y, TPoint* old) {
    return Dc_SetPoint(dc, &DC::State::viewportOrg, {x, y}, old);
}
bool GetWindowOrgEx(HDC dc, TPoint* org) {
    if (!dc || !org) return false;
    *org = dc->st.windowOrg;
    return true;
}
bool GetViewportOrgEx(HDC dc, TPoint* org) {
    if (!dc || !org) return false;
    *org = dc->st.viewportOrg;
    return true;
}
bool OffsetWindowOrgEx(HDC dc, int dx, int dy, TPoint* old) {
    // The null test must come first, because the arguments of the call already read the state.
    return dc && SetWindowOrgEx(dc, dc->st.windowOrg.X + dx, dc->st.windowOrg.Y + dy, old);
}
bool OffsetViewportOrgEx(HDC dc, int dx, int dy, TPoint* old) {
    return dc && SetViewportOrgEx(dc, dc->st.viewportOrg.X + dx, dc->st.viewportOrg.Y + dy, old);
}
int SetMapMode(HDC dc, int) {
    // Pixels are the only unit: the requested mode is ignored, and the answer names MM_TEXT as the
    // mode before the call.
    return dc ? MM_TEXT : 0;
}

bool LPtoDP(HDC dc, TPoint* points, int count) {
    if (!dc) return false;
    for (int i = 0; i < count; ++i) points[i] = dc->ToDevice(points[i]);
    return true;
}

bool DPtoLP(HDC dc, TPoint* points, int count) {
    if (!dc) return false;
    for (int i = 0; i < count; ++i) {
        // The inverse of ToDevice, done in place. With windowOrg.X 100 and viewportOrg.X 10,
        // device column 15 becomes 15 + 100 - 10 = 105.
        points[i].X += dc->st.windowOrg.X - dc->st.viewportOrg.X;
        points[i].Y += dc->st.windowOrg.Y - dc->st.viewportOrg.Y;
    }
    return true;
}

COLORREF GetNearestColor(HDC dc, COLORREF color) {
    if (!dc) return CLR_INVALID;
    const Bitmap& s = *dc->Surface();
    // Going to the stored value and back yields the colour that would really appear: a table entry
    // for up to 8 bits, the colour itself for 24 or 32.
    return s.Decode(s.Encode(ResolveColor(color)));
}

// ---- clipping ------------------------------------------------------------------------------------------------------

namespace {

TRect Dc_DeviceRect(HDC dc, int l, int t, int r, int b) {
    // The corners may come in any order; the minimum and maximum below put them right.
    TPoint a = dc->ToDevice({l, t}), z = dc->ToDevice({r, b});
    return {std::min(a.X, z.X), std::min(a.Y, z.Y), std::max(a.X, z.X), std::max(a.Y, z.Y)};
}

int Dc_ClipComplexity(HDC dc) {
    const Region& c = dc->EffectiveClip();
    return c.Complexity();
}

// The current clip region, or everything when there is none (in device coordinates).
Region Dc_CurrentClipOrAll(HDC dc) {
    if (dc->st.clip) return *dc->st.clip;
    return Region(TRect{-kMaxSurfaceSide * 2, -kMaxSurfaceSide * 2, kMaxSurfaceSide * 2, kMaxSurfaceSide * 2});
}

} // namespace

// Combines a region in device coordinates with the selected clip; the region is copied and stays
// the caller's. A null region removes the clip, but only with RGN_COPY, and fails with other
// modes. The result describes the effective clip, including surface bounds and visible region, so
// it can report an empty clip for a region that is not empty.
int ExtSelectClipRgn(HDC dc, HRGN rgn, int mode) {
    if (!dc) return RGN_ERROR;
    if (!rgn) {
        if (mode != RGN_COPY) return RGN_ERROR;
        dc->st.clip.reset();
    } else if (mode == RGN_COPY) {
        dc->st.clip = *rgn;
    } else {
        Region r;
        r.Combine(Dc_CurrentClipOrAll(dc), *rgn, mode);
        dc->st.clip = r;
    }
    // This must precede the complexity query, which would otherwise answer from the cached old
    // clip.
    dc->InvalidateClip();
    return Dc_ClipComplexity(dc);
}

int SelectClipRgn(HDC dc, HRGN rgn) {
    return ExtSelectClipRgn(dc, rgn, RGN_COPY);
}

int IntersectClipRect(HDC dc, int l, int t, int r, int b) {
    if (!dc) return RGN_ERROR;
    // The rectangle comes in logical coordinates while the stored clip uses device ones, so it is
    // converted before combining.
    Region rect(Dc_DeviceRect(dc, l, t, r, b));
    return ExtSelectClipRgn(dc, &rect, RGN_AND);
}

int ExcludeClipRect(HDC dc, int l, int t, int r, int b) {
    if (!dc) return RGN_ERROR;
    Region rect(Dc_DeviceRect(dc, l, t, r, b));
    return ExtSelectClipRgn(dc, &rect, RGN_DIFF);
}

int OffsetClipRgn(HDC dc, int dx, int dy) {
    if (!dc) return RGN_ERROR;
    // The distances are device pixels. Without a selected clip there is nothing to move; the
    // visible region stays where it is.
    if (dc->st.clip) dc->st.clip->Offset(dx, dy);
    dc->InvalidateClip();
    return Dc_ClipComplexity(dc);
}

int GetClipBox(HDC dc, TRect* rect) {
    if (!dc || !rect) return RGN_ERROR;
    const Region& c = dc->EffectiveClip();
    TRect box = c.Box();
    // Back from surface to logical coordinates.
    int dx = dc->Origin().X - dc->st.windowOrg.X + dc->st.viewportOrg.X;
    int dy = dc->Origin().Y - dc->st.windowOrg.Y + dc->st.viewportOrg.Y;
    // With Origin().X 20, windowOrg.X 5 and viewportOrg.X 0, dx is 15, so surface column 30 is
    // reported as 15. The box of an empty clip is passed on unshifted.
    if (!c.IsEmpty()) OffsetRect(box, -dx, -dy);
    *rect = box;
    return c.Complexity();
}

// Copies the selected clip only, in device coordinates, without the visible region or surface
// bounds. The result is 1 for a copy, 0 when no clip is set, with rgn left as it was, and -1 for a
// null argument.
int GetClipRgn(HDC dc, HRGN rgn) {
    if (!dc || !rgn) return -1;
    if (!dc->st.clip) return 0;
    *rgn = *dc->st.clip;
    return 1;
}

bool PtVisible(HDC dc, int x, int y) {
    if (!dc) return false;
    // The effective clip is kept in surface coordinates, so the logical point has to be converted
    // first.
    TPoint p = dc->ToSurface({x, y});
    return dc->EffectiveClip().Contains(p.X, p.Y);
}

bool RectVisible(HDC dc, const TRect& r) {
    if (!dc) return false;
    TPoint a = dc->ToSurface(r.TopLeft()), b = dc->ToSurface(r.BottomRight());
    return dc->EffectiveClip().IntersectsRect({a.X, a.Y, b.X, b.Y});
}

// ---- regions -------------------------------------------------------------------------------------------------------

HRGN CreateRectRgn(int l, int t, int r, int b) {
    // The caller owns the new region, here and in the creators below, and releases it with
    // DeleteObject.
    return new Region(TRect{l, t, r, b});
}
HRGN CreateRectRgnIndirect(const TRect& r) {
    return new Region(r);
}
HRGN CreateEllipticRgn(int l, int t, int r, int b) {
    return new Region(Region::Elliptic({l, t, r, b}));
}
HRGN CreateEllipticRgnIndirect(const TRect& r) {
    return new Region(Region::Elliptic(r));
}
HRGN CreateRoundRectRgn(int l, int t, int r, int b, int w, int h) {
    return new Region(Region::RoundRect({l, t, r, b}, w, h));
}
HRGN CreatePolygonRgn(const TPoint* points, int count, int fillMode) {
    return new Region(Region::Polygon(points, count, fillMode));
}

HRGN ExtCreateRegion(std::string_view data) {
    try {
        return new Region(Region::FromData(data));
    } catch (const EInvalidGraphic&) {
        return nullptr;
    }
}

int GetRegionData(HRGN rgn, std::string* data) {
    if (!rgn) return 0;
    std::string d = rgn->Data();
    // The size is returned even without a buffer, so a caller can ask for it alone.
    if (data) *data = d;
    return static_cast<int>(d.size());
}

int CombineRgn(HRGN dst, HRGN a, HRGN b, int mode) {
    if (!dst || !a || (mode != RGN_COPY && !b)) return RGN_ERROR;
    if (mode < RGN_AND || mode > RGN_COPY) return RGN_ERROR;
    Region r;
    // RGN_COPY uses only the first region and allows b to be null; *a then merely fills the
    // reference parameter. The result goes into a separate region, so dst may be the same object
    // as a or b.
    int result = r.Combine(*a, b ? *b : *a, mode);
    *dst = r;
    return result;
}

int OffsetRgn(HRGN rgn, int dx, int dy) {
    if (!rgn) return RGN_ERROR;
    rgn->Offset(dx, dy);
    return rgn->Complexity();
}

bool SetRectRgn(HRGN rgn, int l, int t, int r, int b) {
    if (!rgn) return false;
    rgn->SetRect({l, t, r, b});
    return true;
}

bool PtInRegion(HRGN rgn, int x, int y) {
    return rgn && rgn->Contains(x, y);
}
bool RectInRegion(HRGN rgn, const TRect& r) {
    return rgn && rgn->IntersectsRect(r);
}
bool EqualRgn(HRGN a, HRGN b) {
    return a && b && *a == *b;
}

int GetRgnBox(HRGN rgn, TRect* rect) {
    if (!rgn || !rect) return RGN_ERROR;
    *rect = rgn->Box();
    return rgn->Complexity();
}

namespace {

// Regions handed to the painting calls are in logical coordinates, as on the platform.
Region Dc_ToSurface(HDC dc, const Region& rgn) {
    Region r = rgn;
    // The conversion is a pure shift, so the image of the logical point (0, 0) is the distance for
    // the whole region.
    TPoint o = dc->ToSurface({0, 0});
    r.Offset(o.X, o.Y);
    return r;
}

} // namespace

bool FillRgn(HDC dc, HRGN rgn, HBRUSH brush) {
    if (!dc || !rgn || !brush) return false;
    paint::BrushPixels b(*dc, brush->Brush, brush->Pattern);
    // R2_COPYPEN makes the fill independent of the context's drawing mode; PaintRgn below uses the
    // selected brush and that mode instead.
    paint::BrushRegion(*dc, Dc_ToSurface(dc, *rgn), b, R2_COPYPEN);
    return true;
}

bool PaintRgn(HDC dc, HRGN rgn) {
    if (!dc || !rgn) return false;
    paint::BrushRegion(*dc, Dc_ToSurface(dc, *rgn), paint::SelectedBrush(*dc), dc->st.rop2);
    return true;
}

bool FrameRgn(HDC dc, HRGN rgn, HBRUSH brush, int w, int h) {
    if (!dc || !rgn || !brush) return false;
    // The frame: the pixels of the region that lie within w columns or h rows of its outside.
    Region inner = *rgn;
    // Each pass keeps the pixels that are also covered by the original region shifted by that
    // distance. For columns 0 to 9 and w = 2, the shifted copies cover -2 to 7 and 2 to 11, so 2
    // to 7 remain and the frame gets 0, 1, 8 and 9. The shifts start from *rgn, not from inner, or
    // the second pass would cut too much.
    for (int dx : {-w, w}) {
        Region moved = *rgn, tmp;
        moved.Offset(dx, 0);
        tmp.Combine(inner, moved, RGN_AND);
        inner = tmp;
    }
    for (int dy : {-h, h}) {
        Region moved = *rgn, tmp;
        moved.Offset(0, dy);
        tmp.Combine(inner, moved, RGN_AND);
        inner = tmp;
    }
    Region frame;
    frame.Combine(*rgn, inner, RGN_DIFF);
    // The frame is still in logical coordinates; FillRgn does the only conversion to the surface.
    return FillRgn(dc, &frame, brush);
}

bool InvertRgn(HDC dc, HRGN rgn) {
    if (!dc || !rgn) return false;
    // R2_NOT inverts the destination and ignores the pen colour, so the 0 has no effect.
    paint::PenRegion(*dc, Dc_ToSurface(dc, *rgn), 0, R2_NOT);
    return true;
}

} // namespace gdi
