// PNG files of surfaces (Png.h): signature, IHDR, one IDAT of stored deflate blocks, IEND.
#include "platform/gdi/Png.h"

#include <array>
#include <cstdint>

namespace gdi {

namespace {

uint32_t Png_Crc32(std::string_view bytes) {
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    uint32_t c = 0xFFFFFFFFu;
    for (unsigned char b : bytes) c = table[(c ^ b) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

void Png_PutBigEndian(std::string& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((v >> shift) & 0xFF);
}

void Png_PutChunk(std::string& out, std::string_view type, std::string_view data) {
    Png_PutBigEndian(out, static_cast<uint32_t>(data.size()));
    std::string body(type);
    body += data;
    out += body;
    Png_PutBigEndian(out, Png_Crc32(body));
}

} // namespace

std::string EncodePng(const Bitmap& bmp) {
    const int w = bmp.Width(), h = bmp.Height();
    // The raw image: each row starts with filter type 0, then red, green, blue per pixel.
    std::string raw;
    raw.reserve(static_cast<size_t>(h) * (1 + 3 * static_cast<size_t>(w)));
    for (int y = 0; y < h; ++y) {
        raw += '\0';
        for (int x = 0; x < w; ++x) {
            const COLORREF c = bmp.GetPixel(x, y);
            raw += static_cast<char>(GetRValue(c));
            raw += static_cast<char>(GetGValue(c));
            raw += static_cast<char>(GetBValue(c));
        }
    }
    // zlib stream of stored blocks of at most 65535 bytes, with its Adler-32.
    std::string z = "\x78\x01";
    size_t pos = 0;
    do {
        const size_t n = std::min<size_t>(65535, raw.size() - pos);
        const bool last = pos + n == raw.size();
        z += static_cast<char>(last ? 1 : 0);
        z += static_cast<char>(n & 0xFF);
        z += static_cast<char>(n >> 8);
        z += static_cast<char>(~n & 0xFF);
        z += static_cast<char>((~n >> 8) & 0xFF);
        z.append(raw, pos, n);
        pos += n;
    } while (pos < raw.size());
    uint32_t a = 1, b = 0;
    for (unsigned char c : raw) {
        a = (a + c) % 65521;
        b = (b + a) % 65521;
    }
    Png_PutBigEndian(z, (b << 16) | a);

    std::string png = "\x89PNG\r\n\x1A\n";
    std::string header;
    Png_PutBigEndian(header, static_cast<uint32_t>(w));
    Png_PutBigEndian(header, static_cast<uint32_t>(h));
    header += std::string("\x08\x02\x00\x00\x00", 5); // 8 bits, RGB, deflate, no filter, no interlace
    Png_PutChunk(png, "IHDR", header);
    Png_PutChunk(png, "IDAT", z);
    Png_PutChunk(png, "IEND", "");
    return png;
}

} // namespace gdi
