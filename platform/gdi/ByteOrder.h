// Private to the drawing layer: little-endian fields of the file formats it reads and writes (BMP, ICO, region data).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace gdi::bytes {

inline void Put16(std::string& s, uint16_t v) {
    s.push_back(static_cast<char>(v & 0xFF));
    s.push_back(static_cast<char>(v >> 8));
}

inline void Put32(std::string& s, uint32_t v) {
    for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

// Reads at a byte offset; false when the field runs past the end of the data.
inline bool Get16(std::string_view b, size_t at, uint16_t& v) {
    if (at > b.size() || b.size() - at < 2) return false;
    v = static_cast<uint16_t>(static_cast<uint8_t>(b[at]) | (static_cast<uint8_t>(b[at + 1]) << 8));
    return true;
}

inline bool Get32(std::string_view b, size_t at, uint32_t& v) {
    if (at > b.size() || b.size() - at < 4) return false;
    v = 0;
    for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(static_cast<uint8_t>(b[at + i])) << (8 * i);
    return true;
}

} // namespace gdi::bytes
