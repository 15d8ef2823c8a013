// Surfaces and the BMP file format.
#include "platform/gdi/Bitmap.h"

#include "platform/gdi/ByteOrder.h"

#include <cstring>
#include <limits>

namespace gdi {

namespace {

// Rows are padded to whole 32-bit words: 5 pixels of 24 bits need 15 bytes and get (120 + 31) / 32
// * 4 = 16. The 64-bit product keeps a width read from outside from overflowing.
int Bitmap_StrideOf(int width, int bpp) {
    return static_cast<int>(((static_cast<int64_t>(width) * bpp + 31) / 32) * 4);
}

// Negative sides and oversized ones raise different exceptions. Zero passes, so a bitmap may have
// no pixels at all, and code that touches rows has to allow for that.
void Bitmap_CheckSize(int width, int height) {
    if (width < 0 || height < 0) throw EInvalidGraphic(msg::SInvalidImageSize);
    if (width > kMaxSurfaceSide || height > kMaxSurfaceSide) throw EOutOfResources(msg::SOutOfResources);
}

// The squared distance is enough for comparing, and its largest value, 3 * 255 * 255 = 195075,
// fits an int.
int Bitmap_ColorDistance(COLORREF a, COLORREF b) {
    int dr = GetRValue(a) - GetRValue(b), dg = GetGValue(a) - GetGValue(b), db = GetBValue(a) - GetBValue(b);
    return dr * dr + dg * dg + db * db;
}

} // namespace

std::vector<COLORREF> Bitmap::DefaultColorTable(int bpp) {
    std::vector<COLORREF> t;
    static const COLORREF vga[16] = {RGB(0, 0, 0),       RGB(128, 0, 0),   RGB(0, 128, 0),   RGB(128, 128, 0),
                                     RGB(0, 0, 128),     RGB(128, 0, 128), RGB(0, 128, 128), RGB(192, 192, 192),
                                     RGB(128, 128, 128), RGB(255, 0, 0),   RGB(0, 255, 0),   RGB(255, 255, 0),
                                     RGB(0, 0, 255),     RGB(255, 0, 255), RGB(0, 255, 255), RGB(255, 255, 255)};
    if (bpp == 1) return {RGB(0, 0, 0), RGB(255, 255, 255)};
    if (bpp == 4) return {std::begin(vga), std::end(vga)};
    if (bpp == 8) {
        // The halftone table: the 16 standard colours, a 6x6x6 colour cube, then 24 greys.
        t.assign(std::begin(vga), std::end(vga));
        // Gives 16 + 216 + 24 = 256 entries. The cube colour (r, g, b) sits at index 16 + 36r + 6g
        // + b, and the greys, 8 to 238 in steps of 10, start at 232.
        for (int r = 0; r < 6; ++r)
            for (int g = 0; g < 6; ++g)
                for (int b = 0; b < 6; ++b) t.push_back(RGB(r * 51, g * 51, b * 51));
        for (int i = 0; i < 24; ++i) t.push_back(RGB(8 + i * 10, 8 + i * 10, 8 + i * 10));
    }
    return t;
}

Bitmap::Bitmap(int width, int height, int bpp, std::vector<COLORREF> colorTable)
    : GdiObject(GdiObjectType::Bitmap), width_(width), height_(height), bpp_(bpp) {
    // There is no 16-bit surface; ReadBmp widens such files to 24 bits.
    if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 24 && bpp != 32) throw EInvalidGraphic(msg::SInvalidBitmap);
    Bitmap_CheckSize(width, height);
    stride_ = Bitmap_StrideOf(width, bpp);
    // Zeroed, so a new surface is black, or shows entry 0 of its colour table.
    data_.assign(static_cast<size_t>(stride_) * height, 0);
    if (bpp <= 8) SetColorTable(colorTable.empty() ? DefaultColorTable(bpp) : std::move(colorTable));
}

// Copies pixels and colours but not the damage record, so the copy does not report into the
// tracking of its source.
Bitmap::Bitmap(const Bitmap& other)
    : GdiObject(GdiObjectType::Bitmap), width_(other.width_), height_(other.height_), bpp_(other.bpp_),
      stride_(other.stride_), data_(other.data_), colors_(other.colors_) {}

void Bitmap::TrackDamage() {
    // A second call keeps the record already there, with whatever it has gathered.
    if (!damage_) damage_ = std::make_unique<DamageRecord>();
}

void Bitmap::SetColorTable(std::vector<COLORREF> colors) {
    if (bpp_ > 8) return;
    // The table gets exactly one entry for each value a pixel can hold, 16 at 4 bits. A shorter
    // list is filled up with black and a longer one is cut.
    size_t n = size_t{1} << bpp_;
    // Only the three colour bytes are kept, so that entries compare equal to the masked colours in
    // Encode.
    for (auto& c : colors) c &= 0xFFFFFF;
    colors.resize(n, 0);
    colors_ = std::move(colors);
}

uint32_t Bitmap::RawMask() const {
    return bpp_ >= 24 ? 0xFFFFFFu : (1u << bpp_) - 1;
}

// Raw means the table index up to 8 bits and a COLORREF above that. The coordinates have to lie
// inside the surface.
uint32_t Bitmap::RawPixel(int x, int y) const {
    const uint8_t* row = ScanLine(y);
    switch (bpp_) {
    // The leftmost pixel is the highest bit of its byte: x = 10 reads byte 1, shifted right by 5.
    case 1: return (row[x >> 3] >> (7 - (x & 7))) & 1;
    case 4: return (x & 1) ? (row[x >> 1] & 0x0F) : (row[x >> 1] >> 4);
    case 8: return row[x];
    case 24: {
        const uint8_t* p = row + x * 3;
        // Memory holds blue, green, red, while a COLORREF has red in its lowest byte, hence the
        // reversed order.
        return p[2] | (p[1] << 8) | (p[0] << 16);
    }
    default: {
        const uint8_t* p = row + x * 4;
        return p[2] | (p[1] << 8) | (p[0] << 16);
    }
    }
}

void Bitmap::SetRawPixel(int x, int y, uint32_t raw) {
    uint8_t* row = ScanLine(y);
    switch (bpp_) {
    case 1: {
        uint8_t bit = static_cast<uint8_t>(0x80 >> (x & 7));
        if (raw & 1)
            row[x >> 3] |= bit;
        else
            row[x >> 3] &= static_cast<uint8_t>(~bit);
        break;
    }
    case 4:
        if (x & 1)
            row[x >> 1] = static_cast<uint8_t>((row[x >> 1] & 0xF0) | (raw & 0x0F));
        else
            row[x >> 1] = static_cast<uint8_t>((row[x >> 1] & 0x0F) | ((raw & 0x0F) << 4));
        break;
    case 8: row[x] = static_cast<uint8_t>(raw); break;
    case 24: {
        uint8_t* p = row + x * 3;
        p[0] = static_cast<uint8_t>(raw >> 16);
        p[1] = static_cast<uint8_t>(raw >> 8);
        p[2] = static_cast<uint8_t>(raw);
        break;
    }
    default: {
        uint8_t* p = row + x * 4;
        p[0] = static_cast<uint8_t>(raw >> 16);
        p[1] = static_cast<uint8_t>(raw >> 8);
        p[2] = static_cast<uint8_t>(raw);
        // Writing a pixel clears its fourth byte, so alpha does not survive a copy made through
        // RawPixel and SetRawPixel.
        p[3] = 0;
        break;
    }
    }
}

// Up to 8 bits this finds the nearest table entry: RGB(250, 0, 0) in the standard 16 colours gives
// index 9, pure red, at distance 25. The strict comparison lets the lowest index win a tie, and an
// exact match ends the search.
uint32_t Bitmap::Encode(COLORREF color) const {
    color &= 0xFFFFFF;
    if (bpp_ >= 24) return color;
    uint32_t best = 0;
    int bestDistance = std::numeric_limits<int>::max();
    for (size_t i = 0; i < colors_.size(); ++i) {
        int d = Bitmap_ColorDistance(color, colors_[i]);
        if (d < bestDistance) {
            bestDistance = d;
            best = static_cast<uint32_t>(i);
            if (d == 0) break;
        }
    }
    return best;
}

COLORREF Bitmap::Decode(uint32_t raw) const {
    if (bpp_ >= 24) return raw & 0xFFFFFF;
    // An index beyond the table reads as black.
    return raw < colors_.size() ? colors_[raw] : 0;
}

void Bitmap::Fill(COLORREF color) {
    uint32_t raw = Encode(color);
    // Without pixels there is no row 0 to write or copy from.
    if (width_ == 0 || height_ == 0) return;
    // The first row pixel by pixel, the others as copies of it.
    for (int x = 0; x < width_; ++x) SetRawPixel(x, 0, raw);
    for (int y = 1; y < height_; ++y) std::memcpy(ScanLine(y), ScanLine(0), static_cast<size_t>(stride_));
}

std::unique_ptr<Bitmap> Bitmap::Converted(int bpp, std::vector<COLORREF> colorTable) const {
    auto out = std::make_unique<Bitmap>(width_, height_, bpp, std::move(colorTable));
    // At equal depth the raw values are the colours, so they are copied without a lookup. Indexed
    // bitmaps do not come this way even at equal depth, because the new table may order its
    // colours differently.
    if (bpp == bpp_ && bpp > 8) {
        for (int y = 0; y < height_; ++y)
            for (int x = 0; x < width_; ++x) out->SetRawPixel(x, y, RawPixel(x, y));
        return out;
    }
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) {
            COLORREF c = GetPixel(x, y);
            // For 1 bit only pure white becomes 1 and all else 0, whatever the colour table. A
            // nearest match would turn light greys such as RGB(254, 254, 254) white.
            if (bpp == 1)
                out->SetRawPixel(x, y, c == RGB(255, 255, 255) ? 1 : 0);
            else
                out->SetPixel(x, y, c);
        }
    return out;
}

// Keeps the top left corner at its place, without scaling. Area gained stays zero, and the depth
// and colour table carry over.
std::unique_ptr<Bitmap> Bitmap::Resized(int width, int height) const {
    auto out = std::make_unique<Bitmap>(width, height, bpp_, colors_);
    int w = std::min(width, width_), h = std::min(height, height_);
    // A bitmap without columns has no rows in memory to copy from.
    if (w <= 0) h = 0;
    for (int y = 0; y < h; ++y) {
        if (bpp_ >= 8) {
            // From 8 bits up a pixel fills whole bytes, so part of a row can be copied as a block,
            // the fourth byte of 32-bit pixels included. Below that, the last byte could bring
            // along pixels beyond w.
            std::memcpy(out->ScanLine(y), ScanLine(y), static_cast<size_t>(w) * (bpp_ / 8));
            continue;
        }
        for (int x = 0; x < w; ++x) out->SetRawPixel(x, y, RawPixel(x, y));
    }
    return out;
}

// ---- BMP files ---------------------------------------------------------------------------------------------------

namespace {

[[noreturn]] void Bitmap_Invalid() {
    throw EInvalidGraphic(msg::SInvalidBitmap);
}

uint32_t Bitmap_U32(std::string_view b, size_t at) {
    uint32_t v;
    // Each header field is read through these two helpers, so a file that ends too early raises
    // the same exception as a malformed one.
    if (!bytes::Get32(b, at, v)) Bitmap_Invalid();
    return v;
}
uint16_t Bitmap_U16(std::string_view b, size_t at) {
    uint16_t v;
    if (!bytes::Get16(b, at, v)) Bitmap_Invalid();
    return v;
}

using bytes::Put16;
using bytes::Put32;

// Width of a bit field mask and its shift, for 16/32-bit files with BI_BITFIELDS.
struct Bitmap_Field {
    uint32_t mask = 0;
    int shift = 0;
    int bits = 0;
    // Measures the lowest run of set bits: 0x03E0 gives shift 5 and 5 bits.
    explicit Bitmap_Field(uint32_t m = 0) : mask(m) {
        // A zero mask has no lowest bit, and the search for it would not stop properly. With bits
        // left at 0, Get returns 0 for that channel.
        if (!m) return;
        while (!((m >> shift) & 1)) ++shift;
        while (shift + bits < 32 && ((m >> (shift + bits)) & 1)) ++bits;
    }
    int Get(uint32_t v) const {
        if (!bits) return 0;
        uint32_t x = (v & mask) >> shift;
        // The full width is handled apart because shifting a 32-bit value by 32 is undefined.
        uint32_t max = bits >= 32 ? 0xFFFFFFFFu : (1u << bits) - 1;
        // Scales the field to 0 to 255, rounding to the nearest: 16 out of 31 gives (4080 + 15) /
        // 31 = 132. A wide field times 255 needs the 64 bits.
        return static_cast<int>((static_cast<uint64_t>(x) * 255 + max / 2) / max);
    }
};

// Decodes RLE4/RLE8 data into top-down index rows of the bitmap (rows count from the bottom in the file).
void Bitmap_DecodeRle(std::string_view b, size_t at, Bitmap& bmp, bool bottomUp, int bpp) {
    int x = 0, y = 0;
    int w = bmp.Width(), h = bmp.Height();
    auto put = [&](int v) {
        // Runs may pass the right edge or the last row; such pixels are dropped while x still
        // advances, so the position stays true to the data.
        if (x < w && y < h) bmp.SetRawPixel(x, bottomUp ? h - 1 - y : y, static_cast<uint32_t>(v));
        ++x;
    };
    while (at + 1 < b.size()) {
        int n = static_cast<uint8_t>(b[at]), v = static_cast<uint8_t>(b[at + 1]);
        at += 2;
        if (n > 0) {
            // In RLE4 the value byte holds two pixels used in turn, high half first: count 5 with
            // 0x12 writes 1, 2, 1, 2, 1.
            for (int i = 0; i < n; ++i) put(bpp == 8 ? v : ((i & 1) ? (v & 0x0F) : (v >> 4)));
        } else if (v == 0) {
            x = 0;
            ++y;
        } else if (v == 1) {
            return;
        } else if (v == 2) {
            if (at + 1 >= b.size()) Bitmap_Invalid();
            // A jump leaves the pixels it passes at index 0, as the new surface had them.
            x += static_cast<uint8_t>(b[at]);
            y += static_cast<uint8_t>(b[at + 1]);
            at += 2;
        } else {
            // Here v counts literal pixels, at least 3, since 0 to 2 are the escapes above. At 4
            // bits two of them share a byte.
            int bytes = bpp == 8 ? v : (v + 1) / 2;
            if (at + bytes > b.size()) Bitmap_Invalid();
            for (int i = 0; i < v; ++i) {
                int byte = static_cast<uint8_t>(b[at + (bpp == 8 ? i : i / 2)]);
                put(bpp == 8 ? byte : ((i & 1) ? (byte & 0x0F) : (byte >> 4)));
            }
            // Literal data is padded to an even length: 5 pixels at 8 bits take 5 bytes and
            // advance by 6.
            at += static_cast<size_t>((bytes + 1) & ~1);
        }
        if (y > h) return;
    }
}

} // namespace

std::unique_ptr<Bitmap> Bitmap::ReadBmp(std::string_view b) {
    // 26 bytes are the file header of 14 plus the smallest info header of 12, so the fixed fields
    // of that header can be read.
    if (b.size() < 26 || b[0] != 'B' || b[1] != 'M') Bitmap_Invalid();
    uint32_t offBits = Bitmap_U32(b, 10);
    uint32_t headerSize = Bitmap_U32(b, 14);
    int64_t width, height;
    int bpp, compression = 0, tableEntries = 0;
    size_t tableAt = 14 + headerSize;
    int entrySize = 4;
    if (headerSize == 12) { // the old core header
        width = Bitmap_U16(b, 18);
        height = static_cast<int16_t>(Bitmap_U16(b, 20));
        bpp = Bitmap_U16(b, 24);
        entrySize = 3;
    } else if (headerSize >= 40 && headerSize <= 124) {
        width = static_cast<int32_t>(Bitmap_U32(b, 18));
        height = static_cast<int32_t>(Bitmap_U32(b, 22));
        bpp = Bitmap_U16(b, 28);
        compression = static_cast<int>(Bitmap_U32(b, 30));
        tableEntries = static_cast<int>(Bitmap_U32(b, 46));
    } else {
        Bitmap_Invalid();
    }
    // The sign of the height carries the row order, so it is noted before the height is made
    // positive. The 64-bit type lets even the lowest 32-bit value be negated.
    bool bottomUp = height > 0;
    if (height < 0) height = -height;
    // Unlike the constructor this refuses empty pictures. The pixel limit is checked before the
    // surface is allocated.
    if (width <= 0 || height <= 0 || width > kMaxSurfaceSide || height > kMaxSurfaceSide ||
        width * height > kMaxPicturePixels)
        Bitmap_Invalid();
    if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32) Bitmap_Invalid();
    // Each compression goes with certain depths only: 1 (RLE8) with 8 bits, 2 (RLE4) with 4, and 3
    // (bit fields) with 16 or 32.
    if (compression != 0 && !(compression == 1 && bpp == 8) && !(compression == 2 && bpp == 4) &&
        !(compression == 3 && (bpp == 16 || bpp == 32)))
        Bitmap_Invalid();

    std::vector<COLORREF> table;
    Bitmap_Field red, green, blue;
    if (bpp <= 8) {
        // A count of 0, or one too large for the depth, means the full table.
        int n = tableEntries > 0 && tableEntries <= (1 << bpp) ? tableEntries : (1 << bpp);
        if (headerSize == 12) n = 1 << bpp;
        for (int i = 0; i < n; ++i) {
            // Entries take 3 bytes after the old header and 4 otherwise; blue, green and red come
            // first in both.
            size_t at = tableAt + static_cast<size_t>(i) * entrySize;
            if (at + 3 > b.size()) Bitmap_Invalid();
            table.push_back(
                RGB(static_cast<uint8_t>(b[at + 2]), static_cast<uint8_t>(b[at + 1]), static_cast<uint8_t>(b[at])));
        }
    } else if (compression == 3) {
        size_t at = headerSize >= 52 ? 54 : tableAt; // masks follow a 40-byte header, or sit inside a V4/V5 header
        red = Bitmap_Field(Bitmap_U32(b, at));
        green = Bitmap_Field(Bitmap_U32(b, at + 4));
        blue = Bitmap_Field(Bitmap_U32(b, at + 8));
    } else if (bpp == 16) {
        // Uncompressed 16-bit pixels have 5 bits for each colour, with the top bit unused.
        red = Bitmap_Field(0x7C00);
        green = Bitmap_Field(0x03E0);
        blue = Bitmap_Field(0x001F);
    }

    int w = static_cast<int>(width), h = static_cast<int>(height);
    int outBpp = bpp == 16 ? 24 : bpp;
    // A table shorter than the depth allows is filled with black here, so each index in the pixel
    // data finds an entry.
    auto bmp = std::make_unique<Bitmap>(w, h, outBpp, table);
    if (offBits >= b.size()) Bitmap_Invalid();
    if (compression == 1 || compression == 2) {
        Bitmap_DecodeRle(b, offBits, *bmp, bottomUp, bpp);
        return bmp;
    }
    int fileStride = Bitmap_StrideOf(w, bpp);
    // Proves that all rows lie within the data before the loop reads through raw pointers. The sum
    // is made in 64 bits so that a large offset cannot wrap.
    if (offBits + static_cast<uint64_t>(fileStride) * h > b.size()) Bitmap_Invalid();
    for (int row = 0; row < h; ++row) {
        const uint8_t* src =
            reinterpret_cast<const uint8_t*>(b.data()) + offBits + static_cast<size_t>(row) * fileStride;
        int y = bottomUp ? h - 1 - row : row;
        if (bpp == 16 || compression == 3) {
            for (int x = 0; x < w; ++x) {
                uint32_t v = bpp == 16 ? (src[2 * x] | (src[2 * x + 1] << 8))
                                       : (src[4 * x] | (src[4 * x + 1] << 8) | (src[4 * x + 2] << 16) |
                                          (static_cast<uint32_t>(src[4 * x + 3]) << 24));
                bmp->SetPixel(x, y, RGB(red.Get(v), green.Get(v), blue.Get(v)));
            }
        } else {
            // Depth, byte order and padding agree between file and surface here, so a row is
            // copied whole, and a 32-bit row keeps its fourth byte.
            std::memcpy(bmp->ScanLine(y), src, static_cast<size_t>(bmp->Stride()));
        }
    }
    return bmp;
}

std::string Bitmap::WriteBmp() const {
    std::string s;
    uint32_t tableBytes = static_cast<uint32_t>(colors_.size() * 4);
    uint32_t imageBytes = static_cast<uint32_t>(stride_) * height_;
    // The pixels follow the two headers and the table. A 2 by 2 bitmap of 24 bits has rows of 8
    // bytes, so its pixels start at 54 and the file is 70 bytes long.
    uint32_t offBits = 14 + 40 + tableBytes;
    s += "BM";
    Put32(s, offBits + imageBytes);
    Put32(s, 0);
    Put32(s, offBits);
    Put32(s, 40);
    Put32(s, static_cast<uint32_t>(width_));
    // A positive height announces rows from the bottom up, which is the order the last loop writes
    // them in.
    Put32(s, static_cast<uint32_t>(height_));
    Put16(s, 1);
    Put16(s, static_cast<uint16_t>(bpp_));
    Put32(s, 0); // BI_RGB
    Put32(s, imageBytes);
    Put32(s, 3780); // 96 pixels per inch
    Put32(s, 3780);
    Put32(s, static_cast<uint32_t>(colors_.size()));
    Put32(s, 0);
    for (COLORREF c : colors_) {
        s.push_back(static_cast<char>(GetBValue(c)));
        s.push_back(static_cast<char>(GetGValue(c)));
        s.push_back(static_cast<char>(GetRValue(c)));
        s.push_back(0);
    }
    // Rows go out with their padding, since the surface already pads them the way the file needs.
    for (int y = height_ - 1; y >= 0; --y) s.append(reinterpret_cast<const char*>(ScanLine(y)), stride_);
    return s;
}

} // namespace gdi
