// Pixel operations on 24-bit bitmaps (see LMDBmp.h).
#include "controls/LMDBmp.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <functional>
#include <vector>

using gdi::TPoint;
using gdi::TRect;
using vcl::TBitmap;

namespace {

// Gives nullptr for a null bitmap, for one without an image handle and for any depth other than 24
// bits. The drawing routines turn all three into a plain return, while Bmp_CheckFormat turns them
// into an exception.
gdi::Bitmap* Bmp_Pixels24(TBitmap* bitmap) {
    gdi::Bitmap* image = bitmap ? bitmap->Handle() : nullptr;
    return image && image->BitsPerPixel() == 24 ? image : nullptr;
}

// The part of the work that lies inside both bitmaps: a source rectangle and the destination point of its corner.
struct Bmp_Area {
    TRect source;
    TPoint dest;
    int Width() const { return source.Width(); }
    int Height() const { return source.Height(); }
    bool Empty() const { return Width() <= 0 || Height() <= 0; }
};

// Cuts R (placed at P in the destination) to what both bitmaps hold, keeping the offset between the two.
Bmp_Area Bmp_Clip(const gdi::Bitmap& src, TRect r, const gdi::Bitmap& dst, TPoint p) {
    // The offset from source to destination is fixed before cutting, so the destination's edges
    // can be written in source coordinates: dest x >= 0 means source x >= -dx. With R from 0 to
    // 10, P.X = -3, a wide source and a destination 5 wide, dx is -3, Left becomes 3 and Right
    // becomes 5 + 3 = 8; the five columns left land at destination 0 to 4.
    const int dx = p.X - r.Left, dy = p.Y - r.Top;
    r.Left = std::max({r.Left, 0, -dx});
    r.Top = std::max({r.Top, 0, -dy});
    r.Right = std::min({r.Right, src.Width(), dst.Width() - dx});
    r.Bottom = std::min({r.Bottom, src.Height(), dst.Height() - dy});
    return {r, {r.Left + dx, r.Top + dy}};
}

// Does no range check of its own: x and y must come from an area that Bmp_Clip has cut. Each row
// is looked up through ScanLine, so nothing here depends on how the rows are laid out in memory.
uint8_t* Bmp_Pixel(gdi::Bitmap& b, int x, int y) {
    return b.ScanLine(y) + static_cast<size_t>(x) * 3;
}

// Applies a byte table to every byte of the area (pixel by pixel, so that in-place work reads before it writes).
void Bmp_MapBytes(TBitmap* Source, const TRect& R, TBitmap* Dest, const TPoint& P,
                  const std::array<uint8_t, 256>& table) {
    gdi::Bitmap* s = Bmp_Pixels24(Source);
    gdi::Bitmap* d = Bmp_Pixels24(Dest);
    if (!s || !d) return;
    const Bmp_Area a = Bmp_Clip(*s, R, *d, P);
    if (a.Empty()) return;
    for (int j = 0; j < a.Height(); ++j) {
        const uint8_t* from = Bmp_Pixel(*s, a.source.Left, a.source.Top + j);
        uint8_t* to = Bmp_Pixel(*d, a.dest.X, a.dest.Y + j);
        // The three channels share one table, so the row is treated as a plain run of Width * 3
        // bytes.
        for (int k = 0; k < a.Width() * 3; ++k) to[k] = table[from[k]];
    }
}

// Saturates instead of wrapping: 250 + 10 gives 255, where the cast alone would give 4.
uint8_t Bmp_Limit(int v) {
    return static_cast<uint8_t>(std::clamp(v, 0, 255));
}

// The limit is applied once per table entry, so the pixel loops need no range test. With amount
// 40, entry 10 holds 50 and entry 230 holds 255; with -40, entry 10 holds 0.
std::array<uint8_t, 256> Bmp_BrightnessTable(int amount) {
    std::array<uint8_t, 256> table{};
    for (int i = 0; i < 256; ++i) table[static_cast<size_t>(i)] = Bmp_Limit(i + amount);
    return table;
}

// Tests both the depth of the image and the declared PixelFormat. The null cases are caught by the
// first test, so PixelFormat() is not reached on a null pointer, and LMDBMPAlphaBlend can
// dereference Handle() straight after the three checks.
void Bmp_CheckFormat(TBitmap* bitmap, const char* role) {
    if (!Bmp_Pixels24(bitmap) || bitmap->PixelFormat() != vcl::pf24bit)
        throw ELMDWrongPixelFormat(std::string("Wrong PixelFormat in ") + role + " bitmap!");
}

} // namespace

void LMDBMPGrayScale(TBitmap* Source, const TRect& R, TBitmap* Dest, const TPoint& P) {
    gdi::Bitmap* s = Bmp_Pixels24(Source);
    gdi::Bitmap* d = Bmp_Pixels24(Dest);
    if (!s || !d) return;
    const Bmp_Area a = Bmp_Clip(*s, R, *d, P);
    if (a.Empty()) return;
    // Each weight is rounded on its own, so the sum can differ slightly from a grey rounded once
    // at the end: white gives 76 + 150 + 28 = 254. That is also the largest possible sum, so it
    // fits a byte without limiting.
    std::array<int, 256> red{}, green{}, blue{};
    for (int i = 0; i < 256; ++i) {
        red[static_cast<size_t>(i)] = static_cast<int>(std::nearbyint(i * 0.3));
        green[static_cast<size_t>(i)] = static_cast<int>(std::nearbyint(i * 0.59));
        blue[static_cast<size_t>(i)] = static_cast<int>(std::nearbyint(i * 0.11));
    }
    for (int j = 0; j < a.Height(); ++j) {
        const uint8_t* from = Bmp_Pixel(*s, a.source.Left, a.source.Top + j);
        uint8_t* to = Bmp_Pixel(*d, a.dest.X, a.dest.Y + j);
        for (int k = 0; k < a.Width(); ++k, from += 3, to += 3) {
            // Bytes lie in the order blue, green, red, hence index 2 for red. The grey is complete
            // before any of the three is written, which in-place work needs.
            const auto grey = static_cast<uint8_t>(red[from[2]] + green[from[1]] + blue[from[0]]);
            to[0] = to[1] = to[2] = grey;
        }
    }
}

void LMDBMPFlipHorizonzal(TBitmap* Source, const TRect& R, TBitmap* Dest, const TPoint& P) {
    gdi::Bitmap* s = Bmp_Pixels24(Source);
    gdi::Bitmap* d = Bmp_Pixels24(Dest);
    if (!s || !d) return;
    const Bmp_Area a = Bmp_Clip(*s, R, *d, P);
    if (a.Empty()) return;
    const size_t bytes = static_cast<size_t>(a.Width()) * 3;
    std::vector<uint8_t> top(bytes), bottom(bytes);
    // The loop includes index (h - 1) / 2, so an odd height also copies its middle row, paired
    // with itself: h = 5 gives the pairs 0/4, 1/3 and 2/2. Stopping earlier would leave that row
    // unwritten in a separate destination.
    const int h = a.Height();
    // Rows i and h-1-i are read before either is written, so that the work can be done in place.
    for (int i = 0; i <= (h - 1) / 2; ++i) {
        std::memcpy(top.data(), Bmp_Pixel(*s, a.source.Left, a.source.Top + i), bytes);
        std::memcpy(bottom.data(), Bmp_Pixel(*s, a.source.Left, a.source.Top + h - 1 - i), bytes);
        std::memcpy(Bmp_Pixel(*d, a.dest.X, a.dest.Y + i), bottom.data(), bytes);
        std::memcpy(Bmp_Pixel(*d, a.dest.X, a.dest.Y + h - 1 - i), top.data(), bytes);
    }
}

void LMDBMPFlipVertical(TBitmap* Source, const TRect& R, TBitmap* Dest, const TPoint& P) {
    gdi::Bitmap* s = Bmp_Pixels24(Source);
    gdi::Bitmap* d = Bmp_Pixels24(Dest);
    if (!s || !d) return;
    const Bmp_Area a = Bmp_Clip(*s, R, *d, P);
    if (a.Empty()) return;
    const int w = a.Width();
    std::vector<uint8_t> row(static_cast<size_t>(w) * 3);
    for (int j = 0; j < a.Height(); ++j) {
        // The whole row is saved first, because in place the left half would otherwise be
        // overwritten before it is read for the right half. Pixels are then moved as units of
        // three bytes, which keeps the channel order: with w = 4, pixel 0 takes pixel 3.
        std::memcpy(row.data(), Bmp_Pixel(*s, a.source.Left, a.source.Top + j), row.size());
        uint8_t* to = Bmp_Pixel(*d, a.dest.X, a.dest.Y + j);
        for (int k = 0; k < w; ++k) std::memcpy(to + 3 * k, row.data() + 3 * (w - 1 - k), 3);
    }
}

void LMDBMPInvert(TBitmap* Source, const TRect& R, TBitmap* Dest, const TPoint& P) {
    std::array<uint8_t, 256> table{};
    for (int i = 0; i < 256; ++i) table[static_cast<size_t>(i)] = static_cast<uint8_t>(255 - i);
    Bmp_MapBytes(Source, R, Dest, P, table);
}

void LMDBMPBrightness(TBitmap* Source, const TRect& R, TBitmap* Dest, const TPoint& P, int Amount) {
    Bmp_MapBytes(Source, R, Dest, P, Bmp_BrightnessTable(Amount));
}

void LMDBmpBrightnessEC(TBitmap* Source, const TRect& R, TBitmap* Dest, const TPoint& P, int Amount,
                        gdi::TColor Except) {
    gdi::Bitmap* s = Bmp_Pixels24(Source);
    gdi::Bitmap* d = Bmp_Pixels24(Dest);
    if (!s || !d) return;
    const Bmp_Area a = Bmp_Clip(*s, R, *d, P);
    if (a.Empty()) return;
    const std::array<uint8_t, 256> table = Bmp_BrightnessTable(Amount);
    const gdi::COLORREF c = gdi::ColorToRGB(Except);
    // A COLORREF keeps red in its lowest byte and blue in its third, the reverse of the byte order
    // in a row. 0x00FF8000 gives eb = 255, eg = 128 and er = 0.
    const uint8_t eb = static_cast<uint8_t>(c >> 16), eg = static_cast<uint8_t>(c >> 8), er = static_cast<uint8_t>(c);
    for (int j = 0; j < a.Height(); ++j) {
        const uint8_t* from = Bmp_Pixel(*s, a.source.Left, a.source.Top + j);
        uint8_t* to = Bmp_Pixel(*d, a.dest.X, a.dest.Y + j);
        for (int k = 0; k < a.Width(); ++k, from += 3, to += 3) {
            // Decided for the whole pixel before its first byte is written; in place, a changed
            // blue byte would spoil the comparison.
            const bool excepted = from[0] == eb && from[1] == eg && from[2] == er;
            for (int b = 0; b < 3; ++b) to[b] = excepted ? from[b] : table[from[b]];
        }
    }
}

void LMDBMPAlphaBlend(TBitmap* Source1, TBitmap* Source2, const TRect& R, const TPoint& P2, TBitmap* Target,
                      float Strength, const TPoint& PT) {
    Bmp_CheckFormat(Source1, "Source 1");
    Bmp_CheckFormat(Source2, "Source 2");
    Bmp_CheckFormat(Target, "Target");
    gdi::Bitmap& s1 = *Source1->Handle();
    gdi::Bitmap& s2 = *Source2->Handle();
    gdi::Bitmap& t = *Target->Handle();
    // The rectangle cut to what source 2 and the target hold at their points.
    const Bmp_Area a2 = Bmp_Clip(s1, R, s2, P2);
    if (a2.Empty()) return;
    // The first cut may have moved the corner, so the target point moves by the same amount: if
    // two columns were lost on the left, the target also starts two columns further right.
    const Bmp_Area a = Bmp_Clip(s1, a2.source, t, {PT.X + a2.source.Left - R.Left, PT.Y + a2.source.Top - R.Top});
    if (a.Empty()) return;
    // Taken from the uncut corners, this offset between the two sources holds for every pixel that
    // is left after both cuts.
    const int dx2 = P2.X - R.Left, dy2 = P2.Y - R.Top;
    // Differences of two bytes run from -255 to 255, so 511 entries are needed and the index is
    // shifted by 255. With Strength 0.5, bytes 200 and 100 give the difference 100, the entry 50
    // and the result 150. A Strength from 0 to 1 keeps the result between the two source bytes, so
    // the sum needs no limiting.
    std::array<int, 511> table{};
    for (int d = -255; d <= 255; ++d)
        table[static_cast<size_t>(d + 255)] = static_cast<int>(std::nearbyint(d * static_cast<double>(Strength)));
    for (int j = 0; j < a.Height(); ++j) {
        const int y = a.source.Top + j;
        const uint8_t* p1 = Bmp_Pixel(s1, a.source.Left, y);
        const uint8_t* p2 = Bmp_Pixel(s2, a.source.Left + dx2, y + dy2);
        uint8_t* to = Bmp_Pixel(t, a.dest.X, a.dest.Y + j);
        for (int k = 0; k < a.Width() * 3; ++k)
            to[k] = static_cast<uint8_t>(p2[k] + table[static_cast<size_t>(p1[k] - p2[k] + 255)]);
    }
}

gdi::HRGN LMDBmpCreateRgn(TBitmap* Bitmap, gdi::TColor Color) {
    if (!Bitmap || Bitmap->Empty()) return nullptr;
    const gdi::Bitmap& image = *Bitmap->Handle();
    const gdi::COLORREF key = gdi::ColorToRGB(Color);
    std::vector<std::pair<int, gdi::Region::Span>> runs;
    for (int y = 0; y < image.Height(); ++y) {
        // -1 means that no run is open; column 0 is a valid start, so 0 cannot serve for this.
        int first = -1;
        for (int x = 0; x < image.Width(); ++x) {
            const bool selected = image.GetPixel(x, y) == key;
            if (selected && first < 0) first = x;
            if (!selected && first >= 0) {
                // The end is exclusive: matching pixels 3, 4 and 5 are stored as {3, 6} when x
                // reaches 6. The run closed at the row's end follows the same rule with Width().
                runs.push_back({y, {first, x}});
                first = -1;
            }
        }
        // A run still open ends at the row's last pixel.
        if (first >= 0) runs.push_back({y, {first, image.Width()}});
    }
    if (runs.empty()) return nullptr;
    return new gdi::Region(gdi::Region::FromRows(runs));
}
