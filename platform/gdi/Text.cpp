// Text output and measuring: GetTextMetrics, extents, TextOut and ExtTextOut with alignment, opaque background,
// underline and strike-out, character extra spacing, escapement and clipping. Anti-aliased glyphs are blended into
// 24/32-bit surfaces and cut at half coverage on the others.
#include "platform/gdi/Paint.h"
#include "platform/gdi/Bidi.h"
#include "platform/gdi/OutlineMetrics.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>
#include <vector>

namespace gdi {

using namespace paint;

namespace {

FontFace& Text_FaceOf(HDC dc) {
    if (!dc->st.face) dc->st.face = RealizeFont(dc->st.logFont);
    return *dc->st.face;
}

// Advances of each character: the given Dx, or the font's advance plus the character extra.
std::vector<int> Text_Advances(HDC dc, const std::u32string& chars, const std::vector<int>* dx) {
    std::vector<int> adv(chars.size());
    FontFace& face = Text_FaceOf(dc);
    for (size_t i = 0; i < chars.size(); ++i)
        adv[i] = dx && i < dx->size() ? (*dx)[i] : face.Advance(chars[i]) + dc->st.charExtra;
    return adv;
}

// The characters as they show, left to right, with their advances: reordered by the bidirectional algorithm unless
// the caller gives them in that order already (ETO_IGNORELANGUAGE). A Dx given belongs to the characters as stored.
void Text_VisualOrder(HDC dc, UINT options, std::u32string& chars, std::vector<int>& adv, const std::vector<int>* dx) {
    const bool rightToLeft = options & ETO_RTLREADING;
    if ((options & ETO_IGNORELANGUAGE) || (!rightToLeft && !BidiNeedsWork(chars))) {
        adv = Text_Advances(dc, chars, dx);
        return;
    }
    BidiLine line = BidiReorder(chars, rightToLeft);
    adv = Text_Advances(dc, line.Visual, nullptr);
    if (dx)
        for (size_t k = 0; k < adv.size(); ++k)
            if (line.LogicalIndex[k] < dx->size()) adv[k] = (*dx)[line.LogicalIndex[k]];
    chars = std::move(line.Visual);
}

void Text_BlendPixel(Bitmap& s, int x, int y, uint32_t text, COLORREF textColor, uint8_t a) {
    if (a == 255 || s.BitsPerPixel() < 24) {
        if (a >= 128) s.SetRawPixel(x, y, text);
        return;
    }
    if (a == 0) return;
    uint8_t* p = s.ScanLine(y) + x * (s.BitsPerPixel() / 8);
    int channels[3] = {GetBValue(textColor), GetGValue(textColor), GetRValue(textColor)};
    for (int k = 0; k < 3; ++k) p[k] = static_cast<uint8_t>(p[k] + ((channels[k] - p[k]) * a + 127) / 255);
}

void Text_DrawGlyph(DC& dc, const Glyph& g, int px, int py, uint32_t text, COLORREF textColor, const TRect* clipRect) {
    if (g.Width == 0) return;
    Bitmap& s = *dc.Surface();
    const Region& clip = dc.EffectiveClip();
    int x0 = px + g.Left, y0 = py + g.Top;
    for (int v = 0; v < g.Height; ++v) {
        int y = y0 + v;
        int a = x0, b = x0 + g.Width;
        if (clipRect) {
            if (y < clipRect->Top || y >= clipRect->Bottom) continue;
            a = std::max(a, clipRect->Left);
            b = std::min(b, clipRect->Right);
            if (a >= b) continue;
        }
        const uint8_t* cov = g.Coverage.data() + static_cast<size_t>(v) * g.Width - x0;
        ForClipped(clip, y, a, b, [&](int l, int r) {
            MarkDamage(s, y, l, r);
            for (int x = l; x < r; ++x)
                if (cov[x]) Text_BlendPixel(s, x, y, text, textColor, cov[x]);
        });
    }
}

// The outline of a glyph's pixels as tiny segments of the DC's path (for the outline text effect).
void Text_RecordGlyph(DC& dc, const Glyph& g, int px, int py) {
    auto on = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < g.Width && y < g.Height &&
               g.Coverage[static_cast<size_t>(y) * g.Width + x] >= 128;
    };
    for (int y = 0; y < g.Height; ++y)
        for (int x = 0; x < g.Width; ++x)
            if (on(x, y) && (!on(x - 1, y) || !on(x + 1, y) || !on(x, y - 1) || !on(x, y + 1))) {
                TPoint p{px + g.Left + x, py + g.Top + y};
                dc.path.push_back({p, {p.X + 1, p.Y}});
            }
}

} // namespace

bool GetTextMetrics(HDC dc, TEXTMETRIC* tm) {
    if (!dc || !tm) return false;
    *tm = Text_FaceOf(dc).Metrics();
    return true;
}

int GetTextFace(HDC dc, std::string* name) {
    if (!dc) return 0;
    std::string n = dc->st.logFont.lfFaceName.empty() ? "MS Sans Serif" : dc->st.logFont.lfFaceName;
    if (name) *name = n;
    return static_cast<int>(n.size());
}

bool GetTextExtentExPoint(HDC dc, std::string_view text, int maxExtent, int* fit, std::vector<int>* partial,
                          TSize* size) {
    if (!dc) return false;
    auto chars = BidiShape(DecodeUtf8(text));
    auto adv = Text_Advances(dc, chars, nullptr);
    int total = 0, n = 0;
    if (partial) partial->clear();
    for (size_t i = 0; i < adv.size(); ++i) {
        total += adv[i];
        if (partial) partial->push_back(total);
        if (maxExtent < 0 || total <= maxExtent) n = static_cast<int>(i) + 1;
    }
    if (fit) *fit = n;
    if (size) *size = {total, Text_FaceOf(dc).Metrics().tmHeight};
    return true;
}

bool GetTextExtentPoint32(HDC dc, std::string_view text, TSize* size) {
    return GetTextExtentExPoint(dc, text, -1, nullptr, nullptr, size);
}

namespace {

// A whole pixel coordinate of a point computed in doubles, held where later sums stay within an int.
int Text_At(double v) {
    return static_cast<int>(std::clamp(std::round(v), -1073741824.0, 1073741824.0));
}

// The part of a convex polygon inside Box (clipped side by side), as whole pixel points: a cell reaching far past the
// surface is cut to it before anything walks its rows.
std::vector<TPoint> Text_ClipPolygon(std::vector<std::pair<double, double>> poly, const TRect& box) {
    auto clipSide = [&](auto inside, auto cross) {
        std::vector<std::pair<double, double>> out;
        for (size_t i = 0; i < poly.size(); ++i) {
            const auto& a = poly[i];
            const auto& b = poly[(i + 1) % poly.size()];
            if (inside(a)) out.push_back(a);
            if (inside(a) != inside(b)) out.push_back(cross(a, b));
        }
        poly = std::move(out);
    };
    auto atX = [](double x) {
        return [x](const std::pair<double, double>& a, const std::pair<double, double>& b) {
            return std::pair<double, double>{x, a.second + (x - a.first) * (b.second - a.second) / (b.first - a.first)};
        };
    };
    auto atY = [](double y) {
        return [y](const std::pair<double, double>& a, const std::pair<double, double>& b) {
            return std::pair<double, double>{a.first + (y - a.second) * (b.first - a.first) / (b.second - a.second), y};
        };
    };
    const double l = box.Left, t = box.Top, r = box.Right, b = box.Bottom;
    clipSide([l](const auto& p) { return p.first >= l; }, atX(l));
    clipSide([r](const auto& p) { return p.first <= r; }, atX(r));
    clipSide([t](const auto& p) { return p.second >= t; }, atY(t));
    clipSide([b](const auto& p) { return p.second <= b; }, atY(b));
    std::vector<TPoint> points;
    for (const auto& p : poly) points.push_back({Text_At(p.first), Text_At(p.second)});
    return points;
}

} // namespace

bool ExtTextOut(HDC dc, int x, int y, UINT options, const TRect* rect, std::string_view text,
                const std::vector<int>* dx) {
    if (!dc) return false;
    DC& d = *dc;
    FontFace& face = Text_FaceOf(dc);
    const TEXTMETRIC& tm = face.Metrics();
    Bitmap& s = *d.Surface();

    TRect clipRect{}, opaqueRect{};
    bool clipped = (options & ETO_CLIPPED) && rect;
    if (rect) {
        TPoint a = d.ToSurface(rect->TopLeft());
        opaqueRect = {a.X, a.Y, a.X + rect->Width(), a.Y + rect->Height()};
        clipRect = opaqueRect;
    }
    if ((options & ETO_OPAQUE) && rect && !d.recordingPath)
        PenRegion(d, Region(opaqueRect), EncodeColor(s, d.st.bkColor), R2_COPYPEN);

    auto chars = DecodeUtf8(text);
    std::vector<int> adv;
    Text_VisualOrder(dc, options, chars, adv, dx);
    int total = 0;
    for (int a : adv) total += a;

    bool updateCp = d.st.textAlign & TA_UPDATECP;
    TPoint ref = updateCp ? d.st.pos : TPoint{x, y};
    UINT horz = d.st.textAlign & TA_CENTER, vert = d.st.textAlign & TA_BASELINE;
    int startOffset = horz == TA_RIGHT ? -total : horz == TA_CENTER ? -total / 2 : 0;
    int baselineOffset = vert == TA_BASELINE ? 0 : vert == TA_BOTTOM ? -tm.tmDescent : tm.tmAscent;

    // The baseline runs along (cos a, -sin a) on the screen; "down" from it is (sin a, cos a).
    double angle = face.Escapement() * std::numbers::pi / 1800.0;
    double ux = std::cos(angle), uy = -std::sin(angle), vx = std::sin(angle), vy = std::cos(angle);
    TPoint sref = d.ToSurface(ref);
    double ox = sref.X + ux * startOffset + vx * baselineOffset;
    double oy = sref.Y + uy * startOffset + vy * baselineOffset;
    bool upright = face.Escapement() % 3600 == 0;

    // Opaque background of the text cell, only as far as it lies on the surface: a cell placed far off, or of an
    // absurd size, costs no walk over rows that are never drawn.
    if (d.st.bkMode == OPAQUE && !(options & ETO_OPAQUE) && total > 0 && !d.recordingPath) {
        double ax = -vx * tm.tmAscent, ay = -vy * tm.tmAscent, bx = vx * tm.tmDescent, by = vy * tm.tmDescent;
        const TRect surfaceRect{0, 0, s.Width(), s.Height()};
        Region cell;
        if (upright) {
            const double left = std::round(ox), base = std::round(oy);
            TRect r{Text_At(left), Text_At(base - tm.tmAscent), Text_At(left + total), Text_At(base + tm.tmDescent)};
            if (IntersectRect(r, r, surfaceRect)) cell = Region(r);
        } else {
            // The corners are whole pixels first, as the cell is drawn everywhere; the clip then only cuts it.
            auto corner = [](double px, double py) {
                return std::pair<double, double>{std::round(px), std::round(py)};
            };
            const std::vector<TPoint> corners =
                Text_ClipPolygon({corner(ox + ax, oy + ay), corner(ox + ax + ux * total, oy + ay + uy * total),
                                  corner(ox + bx + ux * total, oy + by + uy * total), corner(ox + bx, oy + by)},
                                 surfaceRect);
            if (corners.size() >= 3)
                cell = Region::Polygon(corners.data(), static_cast<int>(corners.size()), ALTERNATE);
        }
        if (clipped) {
            Region c;
            c.Combine(cell, Region(clipRect), RGN_AND);
            cell = c;
        }
        PenRegion(d, cell, EncodeColor(s, d.st.bkColor), R2_COPYPEN);
    }

    uint32_t textRaw = EncodeColor(s, d.st.textColor);
    COLORREF textColor = ResolveColor(d.st.textColor);
    double pos = 0;
    for (size_t i = 0; i < chars.size(); ++i) {
        int px = static_cast<int>(std::lround(ox + ux * pos)), py = static_cast<int>(std::lround(oy + uy * pos));
        const Glyph& g = face.GetDrawnGlyph(chars[i]);
        // A path holds logical points, as the lines recorded into it do.
        if (d.recordingPath)
            Text_RecordGlyph(d, g, px - d.Origin().X - d.st.viewportOrg.X + d.st.windowOrg.X,
                             py - d.Origin().Y - d.st.viewportOrg.Y + d.st.windowOrg.Y);
        else
            Text_DrawGlyph(d, g, px, py, textRaw, textColor, clipped ? &clipRect : nullptr);
        pos += adv[i];
    }

    // Underline and strike-out run the whole advance of the text.
    if (upright && total > 0 && !d.recordingPath) {
        int left = static_cast<int>(std::lround(ox)), base = static_cast<int>(std::lround(oy));
        auto bar = [&](int offset) {
            TRect r{left, base + offset, left + total, base + offset + face.LineThickness()};
            if (clipped && !IntersectRect(r, r, clipRect)) return;
            PenRegion(d, Region(r), textRaw, R2_COPYPEN);
        };
        if (d.st.logFont.lfUnderline) bar(face.UnderlinePosition());
        if (d.st.logFont.lfStrikeOut) bar(face.StrikeOutPosition());
    }

    if (updateCp) {
        if (horz == TA_LEFT)
            d.st.pos.X += total;
        else if (horz == TA_RIGHT)
            d.st.pos.X -= total;
    }
    return true;
}

bool TextOut(HDC dc, int x, int y, std::string_view text) {
    return ExtTextOut(dc, x, y, 0, nullptr, text);
}

UINT GetOutlineTextMetrics(HDC dc, UINT size, OUTLINETEXTMETRIC* metrics) {
    if (!dc) return 0;
    const FontMapping mapping = MapFontName(dc->st.logFont.lfFaceName);
    if (!mapping.TrueType || mapping.Family == kTestFontName) return 0;
    if (!metrics) return sizeof(OUTLINETEXTMETRIC);
    if (size < sizeof(OUTLINETEXTMETRIC)) return 0;
    OUTLINETEXTMETRIC m;
    m.otmTextMetrics = Text_FaceOf(dc).Metrics();
    if (m.otmTextMetrics.tmItalic) {
        // The slanted faces the font map uses lean 12 degrees to the right.
        m.otmItalicAngle = -120;
        m.otmsCharSlopeRise = 1000;
        m.otmsCharSlopeRun = 213;
    }
    m.otmAscent = m.otmTextMetrics.tmAscent;
    m.otmDescent = -m.otmTextMetrics.tmDescent;
    m.otmLineGap = static_cast<UINT>(m.otmTextMetrics.tmExternalLeading);
    *metrics = m;
    return sizeof(OUTLINETEXTMETRIC);
}

} // namespace gdi
