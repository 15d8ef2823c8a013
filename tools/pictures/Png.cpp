// PNG files for previews (see Png.h).
#include "tools/pictures/Png.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string_view>

namespace pictures {

namespace {

// The table is built once, on the first call; each entry is one byte value carried through eight
// shift steps, so the loop below takes a whole byte at a time.
uint32_t Crc32(std::string_view bytes) {
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = c & 1 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    uint32_t c = 0xFFFFFFFFu;
    for (unsigned char b : bytes) c = table[(c ^ b) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

// Both sums stay below 65521, so each fits 16 bits and the two halves of the result cannot
// overlap.
uint32_t Adler32(std::string_view bytes) {
    uint32_t a = 1, b = 0;
    for (unsigned char x : bytes) {
        a = (a + x) % 65521;
        b = (b + a) % 65521;
    }
    return b << 16 | a;
}

void PutBigEndian(std::string& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>(v >> shift & 0xFF);
}

// The length counts the data alone, while the CRC covers the type and the data but not the length.
void PutChunk(std::string& out, const char* type, std::string_view data) {
    PutBigEndian(out, static_cast<uint32_t>(data.size()));
    std::string body = type;
    body += data;
    out += body;
    PutBigEndian(out, Crc32(body));
}

} // namespace

std::string EncodePng(const gdi::Bitmap& image) {
    std::string header;
    PutBigEndian(header, static_cast<uint32_t>(image.Width()));
    PutBigEndian(header, static_cast<uint32_t>(image.Height()));
    // The explicit 5 keeps the zero bytes; without it the string would end after the second byte.
    header += std::string("\x08\x02\x00\x00\x00", 5); // 8 bits, RGB, deflate, no filter method, no interlace

    std::string raw; // each row: filter type 0, then R, G, B
    for (int y = 0; y < image.Height(); ++y) {
        raw += '\0';
        for (int x = 0; x < image.Width(); ++x) {
            gdi::COLORREF c = image.GetPixel(x, y);
            raw += static_cast<char>(gdi::GetRValue(c));
            raw += static_cast<char>(gdi::GetGValue(c));
            raw += static_cast<char>(gdi::GetBValue(c));
        }
    }
    std::string zlib = "\x78\x01"; // deflate with a 32 KB window, no dictionary, fastest
    // A stored block gives its length in 16 bits, so 70000 raw bytes become blocks of 65535 and
    // 4465, only the second marked last.
    constexpr size_t block = 65535;
    size_t at = 0;
    do {
        size_t n = std::min(block, raw.size() - at);
        bool last = at + n == raw.size();
        zlib += static_cast<char>(last ? 1 : 0);
        zlib += static_cast<char>(n & 0xFF);
        zlib += static_cast<char>(n >> 8);
        // The length's complement follows it, low byte first: 4465 is written 71 11 8E EE in hex.
        zlib += static_cast<char>(~n & 0xFF);
        zlib += static_cast<char>(~n >> 8 & 0xFF);
        zlib.append(raw, at, n);
        at += n;
    } while (at < raw.size());
    // The checksum is of the raw rows, without the block headers, and is big-endian unlike the
    // block lengths.
    PutBigEndian(zlib, Adler32(raw));

    std::string png = "\x89PNG\r\n\x1A\n";
    PutChunk(png, "IHDR", header);
    PutChunk(png, "IDAT", zlib);
    PutChunk(png, "IEND", "");
    return png;
}

} // namespace pictures
