// Surfaces: device-independent bitmaps of 1, 4, 8, 24 or 32 bits per pixel, rows stored top row first and padded to
// four bytes (the ScanLine layout: 24-bit rows hold blue, green, red). 1/4/8-bit bitmaps carry a colour table.
// A top-level window's surface is a 32-bit Bitmap; memory bitmaps are whatever the caller asked for.
// BMP files are read and written here; the device context that draws into a surface lives in Dc.h.
#pragma once

#include "platform/gdi/Damage.h"
#include "platform/gdi/Types.h"
#include "platform/rtl/SysUtils.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace gdi {

// "Bitmap image is not valid" and the other picture errors.
class EInvalidGraphic : public rtl::Exception {
    using rtl::Exception::Exception;
};
class EInvalidGraphicOperation : public rtl::Exception {
    using rtl::Exception::Exception;
};
class EOutOfResources : public rtl::Exception {
    using rtl::Exception::Exception;
};

namespace msg {
inline constexpr const char* SInvalidBitmap = "Bitmap image is not valid";
inline constexpr const char* SInvalidImageSize = "Invalid image size";
inline constexpr const char* SUnknownExtension = "Unknown picture file extension (.%s)";
inline constexpr const char* SInvalidIcon = "Icon image is not valid";
inline constexpr const char* SJpegError = "JPEG error #%d";
inline constexpr const char* SOutOfResources = "Out of system resources";
} // namespace msg

// Every object a device context can select or a caller can delete (the platform's HGDIOBJ).
enum class GdiObjectType { Pen, Brush, Font, Bitmap, Region, Palette, Icon };

class GdiObject {
public:
    explicit GdiObject(GdiObjectType type) : type_(type) {}
    virtual ~GdiObject() = default;
    GdiObjectType Type() const { return type_; }
    bool IsStock() const { return stock_; }
    void MarkStock() { stock_ = true; }

private:
    GdiObjectType type_;
    bool stock_ = false;
};

class Bitmap : public GdiObject {
public:
    // A cleared bitmap (all bytes 0). BitsPerPixel is 1, 4, 8, 24 or 32; other values raise EInvalidGraphic.
    // Without a colour table, 1-bit gets black/white, 4-bit the 16 standard colours, 8-bit the halftone table.
    Bitmap(int width, int height, int bitsPerPixel, std::vector<COLORREF> colorTable = {});
    Bitmap(const Bitmap& other);
    Bitmap& operator=(const Bitmap&) = delete;

    int Width() const { return width_; }
    int Height() const { return height_; }
    int BitsPerPixel() const { return bpp_; }
    bool IsMonochrome() const { return bpp_ == 1; }
    int Stride() const { return stride_; }
    TRect BoundsRect() const { return {0, 0, width_, height_}; }

    uint8_t* ScanLine(int y) { return data_.data() + static_cast<size_t>(y) * stride_; }
    const uint8_t* ScanLine(int y) const { return data_.data() + static_cast<size_t>(y) * stride_; }
    std::vector<uint8_t>& Bits() { return data_; }
    const std::vector<uint8_t>& Bits() const { return data_; }

    const std::vector<COLORREF>& ColorTable() const { return colors_; }
    void SetColorTable(std::vector<COLORREF> colors);

    // The pixel as stored: a colour-table index for 1/4/8 bits, the colour 0x00BBGGRR for 24/32 bits.
    uint32_t RawPixel(int x, int y) const;
    void SetRawPixel(int x, int y, uint32_t raw);
    // Resolved colours. SetPixel stores the nearest colour the bitmap can hold.
    COLORREF GetPixel(int x, int y) const { return Decode(RawPixel(x, y)); }
    void SetPixel(int x, int y, COLORREF color) { SetRawPixel(x, y, Encode(color)); }

    // Colour <-> stored value. Encode picks the nearest table entry (the first of equals) for 1/4/8 bits.
    uint32_t Encode(COLORREF color) const;
    COLORREF Decode(uint32_t raw) const;
    // All bits that a stored value can have (for raster operations): 1, 0xF, 0xFF or 0xFFFFFF.
    uint32_t RawMask() const;

    void Fill(COLORREF color);

    // A copy in another depth. To 1 bit, white pixels become 1 and every other colour 0 (the platform's
    // colour-to-monochrome rule with a white background); to 4/8 bits each colour goes to the nearest table entry.
    std::unique_ptr<Bitmap> Converted(int bitsPerPixel, std::vector<COLORREF> colorTable = {}) const;
    // A copy of another size in the same depth: the common top-left part is kept, the rest is cleared (bytes 0).
    std::unique_ptr<Bitmap> Resized(int width, int height) const;

    // BMP files: read 1/4/8/16/24/32 bits, RLE4/RLE8 and bit fields, top-down or bottom-up; anything else, a
    // truncated file or an absurd size raises EInvalidGraphic "Bitmap image is not valid".
    static std::unique_ptr<Bitmap> ReadBmp(std::string_view bytes);
    // Writes a bottom-up file with a BITMAPINFOHEADER and the colour table.
    std::string WriteBmp() const;

    static std::vector<COLORREF> DefaultColorTable(int bitsPerPixel);

    // The damage record (Damage.h) that drawing through device contexts keeps up to date, or nullptr when the
    // bitmap keeps none. Window surfaces keep one; a copy or a resized bitmap starts without.
    DamageRecord* Damage() const { return damage_.get(); }
    void TrackDamage();

private:
    int width_, height_, bpp_, stride_;
    std::vector<uint8_t> data_;
    std::vector<COLORREF> colors_;
    std::unique_ptr<DamageRecord> damage_;
};

using HBITMAP = Bitmap*;

// Largest width or height of a surface; larger requests raise EOutOfResources.
inline constexpr int kMaxSurfaceSide = 32768;
// Largest picture the file readers (BMP, JPEG, icons) accept, in pixels: a damaged header cannot make them allocate
// gigabytes.
inline constexpr int64_t kMaxPicturePixels = int64_t{1} << 25;

} // namespace gdi
