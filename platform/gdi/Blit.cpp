// The raster-operation blitter: BitBlt, StretchBlt, PatBlt, MaskBlt and TransparentBlt all run through one routine
// that evaluates the ternary raster operation bit by bit on stored pixel values.
// Colour conversion between source and destination follows the platform:
//   - colour to monochrome: source pixels of the source DC's background colour become 1, all others 0;
//   - monochrome to colour: 1 becomes the destination DC's background colour, 0 its text colour;
//   - colour to colour: by colour (nearest table entry for 1/4/8-bit destinations).
// The source DC's clip is ignored; source pixels outside the source surface leave the destination alone.
// Stretching picks the nearest source pixel (every stretch mode).
// Copies without stretching (SRCCOPY) of the same depth, or between 24 and 32 bits, take a faster road with the same
// result: a byte copy per span.
#include "platform/gdi/Paint.h"
#include "platform/gdi/AlphaBlend.h"

#include <array>
#include <cmath>
#include <cstring>

namespace gdi {

namespace {

using namespace paint;

bool Blit_UsesSource(unsigned code) {
    return (((code >> 2) ^ code) & 0x33) != 0;
}
bool Blit_UsesPattern(unsigned code) {
    return (((code >> 4) ^ code) & 0x0F) != 0;
}

// Turns source pixels into destination values.
class Blit_SourceConverter {
public:
    Blit_SourceConverter(const DC& dst, const DC& src) : s_(*src.Surface()), d_(*dst.Surface()) {
        bool sMono = s_.IsMonochrome(), dMono = d_.IsMonochrome();
        if (sMono && !dMono) {
            mode_ = Mode::Table;
            table_[0] = EncodeColor(d_, dst.st.textColor);
            table_[1] = EncodeColor(d_, dst.st.bkColor);
        } else if (sMono && dMono) {
            mode_ = Mode::Same;
        } else if (dMono) {
            mode_ = Mode::ToMono;
            bk_ = ResolveColor(src.st.bkColor);
            if (s_.BitsPerPixel() <= 8) {
                mode_ = Mode::Table;
                for (size_t i = 0; i < s_.ColorTable().size(); ++i) table_[i] = s_.ColorTable()[i] == bk_ ? 1 : 0;
            }
        } else if (s_.BitsPerPixel() > 8 && d_.BitsPerPixel() > 8) {
            mode_ = Mode::Same;
        } else if (s_.BitsPerPixel() <= 8) {
            mode_ = Mode::Table;
            for (size_t i = 0; i < s_.ColorTable().size(); ++i) table_[i] = d_.Encode(s_.ColorTable()[i]);
        } else {
            mode_ = Mode::Encode;
        }
    }
    uint32_t operator()(uint32_t raw) const {
        switch (mode_) {
        case Mode::Same: return raw;
        case Mode::Table: return table_[raw & 0xFF];
        case Mode::ToMono: return (raw & 0xFFFFFF) == bk_ ? 1 : 0;
        case Mode::Encode: return d_.Encode(raw);
        }
        return raw;
    }

private:
    enum class Mode { Same, Table, ToMono, Encode } mode_ = Mode::Same;
    const Bitmap& s_;
    const Bitmap& d_;
    std::array<uint32_t, 256> table_{};
    COLORREF bk_ = 0;
};

struct Blit_Job {
    DC* dst;
    int x, y, w, h; // logical destination; negative sizes mirror
    DC* src = nullptr;
    int xs = 0, ys = 0, ws = 0, hs = 0;
    DWORD rop = SRCCOPY;     // foreground ROP
    DWORD backRop = SRCCOPY; // where the mask holds 0
    const Bitmap* mask = nullptr;
    int xm = 0, ym = 0;
    bool transparent = false; // TransparentBlt
    COLORREF transparentColor = 0;
    bool blend = false; // AlphaBlend
    BLENDFUNCTION blendFunction{};
};

// Calls f(x0, x1) for the parts of [x0, x1) on row y that the clip allows, right to left when Backwards.
template <class F> void Blit_ForClippedInOrder(const Region& clip, int y, int x0, int x1, bool backwards, F&& f) {
    if (!backwards) {
        ForClipped(clip, y, x0, x1, f);
        return;
    }
    const Region::Band* b = clip.BandAt(y);
    if (!b) return;
    for (auto it = b->spans.rbegin(); it != b->spans.rend(); ++it) {
        if (it->x0 >= x1) continue;
        if (it->x1 <= x0) break;
        f(std::max(x0, it->x0), std::min(x1, it->x1));
    }
}

// Copies Count pixels between a 24-bit and a 32-bit row (blue, green, red in both): a 32-bit pixel written this way
// gets a fourth byte of 0, as SetRawPixel writes it.
void Blit_ConvertSpan(uint8_t* to, int toBytes, const uint8_t* from, int fromBytes, int count) {
    if (toBytes == 4) {
        for (int i = 0; i < count; ++i, to += 4, from += fromBytes) {
            to[0] = from[0];
            to[1] = from[1];
            to[2] = from[2];
            to[3] = 0;
        }
        return;
    }
    for (int i = 0; i < count; ++i, to += toBytes, from += fromBytes) {
        to[0] = from[0];
        to[1] = from[1];
        to[2] = from[2];
    }
}

// The SRCCOPY without stretching between surfaces of the same depth (8 bits and more) or of 24 and 32 bits: one copy
// per clipped span. Within one surface (scrolling) rows and spans go in the order that reads every source pixel before
// it is overwritten, so no copy of the source is needed. The fourth byte of 32-bit pixels travels along between two
// 32-bit surfaces, as the platform's copy does. False when the job is not of that kind.
bool Blit_SpanCopy(const Blit_Job& job) {
    if (!job.src || job.mask || job.transparent || job.blend || ((job.rop >> 16) & 0xFF) != 0xCC) return false;
    if (job.w <= 0 || job.h <= 0 || job.ws != job.w || job.hs != job.h) return false;
    DC& dst = *job.dst;
    Bitmap& d = *dst.Surface();
    const Bitmap& s = *job.src->Surface();
    const int bpp = d.BitsPerPixel(), sourceBpp = s.BitsPerPixel();
    const bool sameDepth = sourceBpp == bpp;
    if (sameDepth ? bpp < 8 || (bpp == 8 && s.ColorTable() != d.ColorTable())
                  : (bpp != 24 && bpp != 32) || (sourceBpp != 24 && sourceBpp != 32))
        return false;
    const int bytes = bpp / 8, sourceBytes = sourceBpp / 8;
    const TPoint d0 = dst.ToSurface({job.x, job.y}), s0 = job.src->ToSurface({job.xs, job.ys});
    // Only destination pixels within the destination whose source pixel exists are written.
    const int j0 = std::max({0, -s0.Y, -d0.Y}), j1 = std::min({job.h, s.Height() - s0.Y, d.Height() - d0.Y});
    const int lo = d0.X + std::max(0, -s0.X), hi = d0.X + std::min(job.w, s.Width() - s0.X);
    if (j0 >= j1 || lo >= hi) return true;
    const bool same = &s == &d;
    const bool bottomUp = same && s0.Y < d0.Y;
    const bool rightToLeft = same && s0.Y == d0.Y && s0.X < d0.X;
    const Region& clip = dst.EffectiveClip();
    for (int k = j0; k < j1; ++k) {
        const int j = bottomUp ? j1 - 1 - (k - j0) : k;
        const int dy = d0.Y + j, sy = s0.Y + j;
        uint8_t* drow = d.ScanLine(dy);
        const uint8_t* srow = s.ScanLine(sy);
        Blit_ForClippedInOrder(clip, dy, lo, hi, rightToLeft, [&](int a, int b) {
            MarkDamage(d, dy, a, b);
            uint8_t* to = drow + static_cast<size_t>(a) * bytes;
            const uint8_t* from = srow + static_cast<size_t>(a - d0.X + s0.X) * sourceBytes;
            if (sameDepth)
                std::memmove(to, from, static_cast<size_t>(b - a) * bytes);
            else
                Blit_ConvertSpan(to, bytes, from, sourceBytes, b - a);
        });
    }
    return true;
}

// One pixel of AlphaBlend: the source (premultiplied when it brings its own alpha) over the destination.
// The source's own alpha is the fourth byte of its 32-bit pixel (SX, SY).
uint32_t Blit_BlendPixel(const BLENDFUNCTION& f, const Bitmap& src, int sx, int sy, uint32_t raw, const Bitmap& dst,
                         uint32_t dv) {
    const COLORREF s = src.Decode(raw), d = dst.Decode(dv);
    const int constant = f.SourceConstantAlpha;
    const int alpha =
        (f.AlphaFormat & AC_SRC_ALPHA) ? src.ScanLine(sy)[static_cast<size_t>(sx) * 4 + 3] * constant / 255 : constant;
    auto mix = [&](int sc, int dc) { return std::min(255, (sc * constant + dc * (255 - alpha) + 127) / 255); };
    return dst.Encode(
        RGB(mix(GetRValue(s), GetRValue(d)), mix(GetGValue(s), GetGValue(d)), mix(GetBValue(s), GetBValue(d))));
}

bool Blit_Run(const Blit_Job& job) {
    if (Blit_SpanCopy(job)) return true;
    DC& dst = *job.dst;
    unsigned fore = (job.rop >> 16) & 0xFF, back = (job.backRop >> 16) & 0xFF;
    bool needSrc = Blit_UsesSource(fore) || (job.mask && Blit_UsesSource(back)) || job.transparent || job.blend;
    bool needPat = Blit_UsesPattern(fore) || (job.mask && Blit_UsesPattern(back));
    if (needSrc && !job.src) return false;
    int aw = std::abs(job.w), ah = std::abs(job.h);
    if (aw == 0 || ah == 0) return true;
    BrushPixels brush;
    if (needPat) {
        brush = SelectedBrush(dst);
        if (brush.IsNull()) return true;
    }
    Bitmap& d = *dst.Surface();
    uint32_t mask = d.RawMask();
    TPoint d0 = dst.ToSurface({job.x, job.y});
    int dxs = job.w < 0 ? -1 : 1, dys = job.h < 0 ? -1 : 1;

    const Bitmap* s = job.src ? job.src->Surface() : nullptr;
    TPoint s0 = job.src ? job.src->ToSurface({job.xs, job.ys}) : TPoint{};
    int sws = std::abs(job.ws), shs = std::abs(job.hs);
    int sxs = job.ws < 0 ? -1 : 1, sys = job.hs < 0 ? -1 : 1;
    std::unique_ptr<Bitmap> snapshot;
    if (needSrc && s == dst.Surface()) {
        // Source and destination share a surface (scrolling): read from a copy of the source area, so that no pixel
        // is read after it was written.
        int x0 = std::max(0, sxs > 0 ? s0.X : s0.X - sws + 1), y0 = std::max(0, sys > 0 ? s0.Y : s0.Y - shs + 1);
        int x1 = std::min(s->Width(), (sxs > 0 ? s0.X : s0.X - sws + 1) + sws);
        int y1 = std::min(s->Height(), (sys > 0 ? s0.Y : s0.Y - shs + 1) + shs);
        snapshot =
            std::make_unique<Bitmap>(std::max(0, x1 - x0), std::max(0, y1 - y0), s->BitsPerPixel(), s->ColorTable());
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) snapshot->SetRawPixel(x - x0, y - y0, s->RawPixel(x, y));
        s = snapshot.get();
        s0 = {s0.X - x0, s0.Y - y0};
    }
    std::optional<Blit_SourceConverter> convert;
    if (needSrc) convert.emplace(dst, *job.src);

    const Region& clip = dst.EffectiveClip();
    for (int j = 0; j < ah; ++j) {
        int dy = d0.Y + dys * j;
        int sy = s ? s0.Y + sys * static_cast<int>((2LL * j + 1) * shs / (2LL * ah)) : 0;
        if (needSrc && (sy < 0 || sy >= s->Height())) continue;
        int lo = dxs > 0 ? d0.X : d0.X - aw + 1;
        ForClipped(clip, dy, lo, lo + aw, [&](int a, int b) {
            MarkDamage(d, dy, a, b);
            for (int dx = a; dx < b; ++dx) {
                int i = dxs > 0 ? dx - d0.X : d0.X - dx;
                uint32_t sv = 0, pv = 0, dv = d.RawPixel(dx, dy);
                if (needSrc) {
                    int sx = s0.X + sxs * static_cast<int>((2LL * i + 1) * sws / (2LL * aw));
                    if (sx < 0 || sx >= s->Width()) continue;
                    uint32_t raw = s->RawPixel(sx, sy);
                    if (job.transparent && s->Decode(raw) == (job.transparentColor & 0xFFFFFF)) continue;
                    if (job.blend) {
                        d.SetRawPixel(dx, dy, Blit_BlendPixel(job.blendFunction, *s, sx, sy, raw, d, dv));
                        continue;
                    }
                    sv = (*convert)(raw);
                }
                if (needPat) brush.At(dx, dy, pv); // a hatch gap still has its background value
                unsigned code = fore;
                if (job.mask) {
                    int mx = job.xm + i, my = job.ym + j;
                    bool on = mx >= 0 && my >= 0 && mx < job.mask->Width() && my < job.mask->Height() &&
                              job.mask->RawPixel(mx, my) != 0;
                    code = on ? fore : back;
                }
                d.SetRawPixel(dx, dy, job.transparent ? sv : Rop3(code, pv, sv, dv, mask));
            }
        });
    }
    return true;
}

} // namespace

bool BitBlt(HDC dst, int x, int y, int w, int h, HDC src, int xs, int ys, DWORD rop) {
    if (!dst) return false;
    if (w < 0) x += w, w = -w;
    if (h < 0) y += h, h = -h;
    return Blit_Run({dst, x, y, w, h, src, xs, ys, w, h, rop});
}

bool StretchBlt(HDC dst, int x, int y, int w, int h, HDC src, int xs, int ys, int ws, int hs, DWORD rop) {
    if (!dst) return false;
    // A negative size counts from the other edge: (x, w) = (10, -4) covers columns 9 down to 6.
    if (w < 0) x -= 1;
    if (h < 0) y -= 1;
    if (ws < 0) xs -= 1;
    if (hs < 0) ys -= 1;
    return Blit_Run({dst, x, y, w, h, src, xs, ys, ws, hs, rop});
}

bool PatBlt(HDC dc, int x, int y, int w, int h, DWORD rop) {
    if (!dc || Blit_UsesSource((rop >> 16) & 0xFF)) return false;
    if (w < 0) x += w, w = -w;
    if (h < 0) y += h, h = -h;
    return Blit_Run({dc, x, y, w, h, nullptr, 0, 0, w, h, rop});
}

bool MaskBlt(HDC dst, int x, int y, int w, int h, HDC src, int xs, int ys, HBITMAP mask, int xm, int ym, DWORD rop4) {
    if (!dst) return false;
    DWORD fore = rop4 & 0x00FFFFFF, back = (rop4 >> 8) & 0x00FF0000;
    if (!mask) return BitBlt(dst, x, y, w, h, src, xs, ys, fore);
    if (!mask->IsMonochrome()) return false;
    Blit_Job job{dst, x, y, w, h, src, xs, ys, w, h, fore};
    job.backRop = back;
    job.mask = mask;
    job.xm = xm;
    job.ym = ym;
    return Blit_Run(job);
}

bool TransparentBlt(HDC dst, int x, int y, int w, int h, HDC src, int xs, int ys, int ws, int hs, COLORREF color) {
    if (!dst || !src || w <= 0 || h <= 0 || ws <= 0 || hs <= 0) return false;
    Blit_Job job{dst, x, y, w, h, src, xs, ys, ws, hs, SRCCOPY};
    job.transparent = true;
    job.transparentColor = ResolveColor(color);
    return Blit_Run(job);
}

bool AlphaBlend(HDC dst, int x, int y, int w, int h, HDC src, int xs, int ys, int ws, int hs, BLENDFUNCTION blend) {
    if (!dst || !src || w < 0 || h < 0 || ws < 0 || hs < 0 || blend.BlendOp != AC_SRC_OVER) return false;
    const Bitmap* s = src->Surface();
    if (!s) return false;
    const TPoint s0 = src->ToSurface({xs, ys});
    if (s0.X < 0 || s0.Y < 0 || s0.X + ws > s->Width() || s0.Y + hs > s->Height()) return false;
    if ((blend.AlphaFormat & AC_SRC_ALPHA) && s->BitsPerPixel() != 32) return false;
    Blit_Job job{dst, x, y, w, h, src, xs, ys, ws, hs, SRCCOPY};
    job.blend = true;
    job.blendFunction = blend;
    return Blit_Run(job);
}

int GetDIBits(HDC, HBITMAP bmp, int firstRow, int rows, Bitmap* out) {
    if (!bmp || !out || firstRow < 0) return 0;
    int n = std::min({rows, bmp->Height() - firstRow, out->Height()});
    int w = std::min(bmp->Width(), out->Width());
    for (int j = 0; j < n; ++j)
        for (int x = 0; x < w; ++x) out->SetPixel(x, j, bmp->GetPixel(x, firstRow + j));
    return std::max(0, n);
}

} // namespace gdi
