// JPEG decoding and encoding through libjpeg; icons: ICO files and drawing through their masks.
#include "platform/gdi/Pictures.h"

#include "platform/gdi/ByteOrder.h"

#include "platform/rtl/SysUtils.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <jpeglib.h>

namespace gdi {

// ---- JPEG ----------------------------------------------------------------------------------------------------------

namespace {

// Declared ahead because Install() stores its address, while its body needs the complete struct
// below.
void Icon_OnJpegError(j_common_ptr info);
void Icon_OnJpegMessage(j_common_ptr) {} // warnings (a truncated file is decoded as far as it goes) stay quiet

// The library's error manager: an error jumps back to `jump` with the message number in `code`.
struct Icon_JpegError {
    // Has to stay the first member: the library only knows the address of this part, and
    // Icon_OnJpegError casts it back to the whole struct.
    jpeg_error_mgr mgr;
    std::jmp_buf jump;
    int code = 0;
    jpeg_error_mgr* Install() {
        // Fills in every handler with its default, so the two replacements have to come after it.
        jpeg_std_error(&mgr);
        mgr.error_exit = Icon_OnJpegError;
        mgr.output_message = Icon_OnJpegMessage;
        return &mgr;
    }
};

void Icon_OnJpegError(j_common_ptr info) {
    auto* e = reinterpret_cast<Icon_JpegError*>(info->err);
    e->code = info->err->msg_code;
    // The library requires that error_exit does not return. The jump lands in the setjmp of the
    // decoder or encoder, which then returns 1 instead of 0.
    std::longjmp(e->jump, 1);
}

// Owned by DecodeJpeg and handed down by pointer, so an error jump does not pass over the vector's
// destructor.
struct Icon_JpegPixels {
    int width = 0, height = 0;
    std::vector<uint8_t> rgb; // rows of R, G, B
};

// Decodes into *out; false and the library's message number on failure. No object with a destructor lives in this
// frame, so the error jump out of the library skips nothing.
bool Icon_DecodeJpegPixels(const uint8_t* data, size_t size, Icon_JpegPixels* out, int* code) {
    jpeg_decompress_struct info;
    Icon_JpegError err;
    info.err = err.Install();
    if (setjmp(err.jump)) {
        jpeg_destroy_decompress(&info);
        *code = err.code;
        return false;
    }
    jpeg_create_decompress(&info);
    // The library reads straight from the caller's buffer without copying it, so the data must
    // stay alive until decoding ends.
    jpeg_mem_src(&info, const_cast<uint8_t*>(data), static_cast<unsigned long>(size));
    jpeg_read_header(&info, TRUE);
    // Belongs between these two calls: reading the header sets a default output colour space, and
    // starting the decompressor acts on the chosen one. Greyscale files are expanded to three
    // components here.
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    // The output size is known once decompression has started, and is checked before memory is
    // allocated for it. The product is taken in 64 bits so it cannot wrap. A refusal reports code
    // 0, since no library message belongs to it.
    if (info.output_width > static_cast<unsigned>(kMaxSurfaceSide) ||
        info.output_height > static_cast<unsigned>(kMaxSurfaceSide) ||
        static_cast<int64_t>(info.output_width) * info.output_height > kMaxPicturePixels ||
        info.output_components != 3) {
        jpeg_destroy_decompress(&info);
        *code = 0;
        return false;
    }
    out->width = static_cast<int>(info.output_width);
    out->height = static_cast<int>(info.output_height);
    out->rgb.resize(static_cast<size_t>(out->width) * out->height * 3);
    // jpeg_read_scanlines advances output_scanline itself, which ends the loop. With a width of
    // 10, row 2 goes to byte 2 * 10 * 3 = 60.
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = out->rgb.data() + static_cast<size_t>(info.output_scanline) * out->width * 3;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

} // namespace

// Raises its exception only after the C library's frames are gone. Empty data never reaches the
// library and is reported with code 0.
std::unique_ptr<Bitmap> DecodeJpeg(std::string_view data) {
    Icon_JpegPixels pixels;
    int code = 0;
    if (data.empty() ||
        !Icon_DecodeJpegPixels(reinterpret_cast<const uint8_t*>(data.data()), data.size(), &pixels, &code))
        throw EInvalidGraphic(rtl::Format(msg::SJpegError, code));
    auto bmp = std::make_unique<Bitmap>(pixels.width, pixels.height, 24);
    for (int y = 0; y < pixels.height; ++y) {
        const uint8_t* src = pixels.rgb.data() + static_cast<size_t>(y) * pixels.width * 3;
        uint8_t* dst = bmp->ScanLine(y);
        for (int x = 0; x < pixels.width; ++x) {
            // The library delivers R, G, B while the 24-bit surface stores B, G, R, so the outer
            // two bytes change places.
            dst[3 * x] = src[3 * x + 2];
            dst[3 * x + 1] = src[3 * x + 1];
            dst[3 * x + 2] = src[3 * x];
        }
    }
    return bmp;
}

namespace {

// Compresses RGB rows into *out (malloc'ed by the library; the caller frees it); false and the library's message
// number on failure. As in the decoder, nothing with a destructor lives in this frame.
bool Icon_EncodeJpegPixels(const uint8_t* rgb, int width, int height, int quality, unsigned char** out,
                           unsigned long* size, int* code) {
    jpeg_compress_struct info;
    Icon_JpegError err;
    info.err = err.Install();
    if (setjmp(err.jump)) {
        jpeg_destroy_compress(&info);
        *code = err.code;
        return false;
    }
    jpeg_create_compress(&info);
    // With *out null and *size 0, as EncodeJpeg passes them, the library allocates the output
    // buffer itself and enlarges it when needed.
    jpeg_mem_dest(&info, out, size);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    // Reads in_color_space, which must therefore be set already, and resets the coding parameters,
    // so quality, transform and sampling are set after it.
    jpeg_set_defaults(&info);
    // TRUE keeps quantisation values within 8 bits, as baseline JPEG demands even at low quality.
    jpeg_set_quality(&info, quality, TRUE);
    info.dct_method = JDCT_ISLOW;
    info.optimize_coding = FALSE;
    // The defaults for RGB input store colour at half resolution in both directions. Equal factors
    // of 1 keep all components at full size.
    for (int c = 0; c < info.num_components; ++c) info.comp_info[c].h_samp_factor = info.comp_info[c].v_samp_factor = 1;
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = const_cast<uint8_t*>(rgb) + static_cast<size_t>(info.next_scanline) * width * 3;
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return true;
}

} // namespace

std::string EncodeJpeg(const Bitmap& image, int quality) {
    if (image.Width() <= 0 || image.Height() <= 0) throw EInvalidGraphic(msg::SInvalidImageSize);
    std::vector<uint8_t> rgb(static_cast<size_t>(image.Width()) * image.Height() * 3);
    for (int y = 0; y < image.Height(); ++y)
        for (int x = 0; x < image.Width(); ++x) {
            // GetPixel yields a colour whatever the image's depth, so the encoder only has to
            // handle RGB rows.
            COLORREF c = image.GetPixel(x, y);
            uint8_t* p = rgb.data() + (static_cast<size_t>(y) * image.Width() + x) * 3;
            p[0] = GetRValue(c);
            p[1] = GetGValue(c);
            p[2] = GetBValue(c);
        }
    unsigned char* out = nullptr;
    unsigned long size = 0;
    int code = 0;
    bool ok = Icon_EncodeJpegPixels(rgb.data(), image.Width(), image.Height(), std::clamp(quality, 1, 100), &out, &size,
                                    &code);
    // Copies the result into a string before the library's buffer is released.
    std::string bytes = ok ? std::string(reinterpret_cast<const char*>(out), size) : std::string();
    std::free(out);
    if (!ok) throw EInvalidGraphic(rtl::Format(msg::SJpegError, code));
    return bytes;
}

// ---- icons ---------------------------------------------------------------------------------------------------------

HICON CreateIconIndirect(const ICONINFO& info) {
    if (!info.hbmMask) return nullptr;
    auto* icon = new IconData();
    int w = info.hbmMask->Width();
    // A 32x64 mask without a colour bitmap makes a 32x32 icon: rows 0 to 31 are the AND mask, rows
    // 32 to 63 the colour part.
    int h = info.hbmColor ? info.hbmMask->Height() : info.hbmMask->Height() / 2; // a monochrome icon stacks both
    icon->Mask = std::make_unique<Bitmap>(w, h, 1);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) icon->Mask->SetRawPixel(x, y, info.hbmMask->RawPixel(x, y));
    if (info.hbmColor) {
        icon->Color = std::make_unique<Bitmap>(*info.hbmColor);
    } else {
        icon->Color = std::make_unique<Bitmap>(w, h, 1);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) icon->Color->SetRawPixel(x, y, info.hbmMask->RawPixel(x, y + h));
    }
    return icon;
}

bool DestroyIcon(HICON icon) {
    delete icon;
    return icon != nullptr;
}

bool DrawIconEx(HDC dc, int x, int y, HICON icon, int width, int height) {
    if (!dc || !icon || !icon->Mask || !icon->Color) return false;
    // A width or height of zero or less means the mask's own size, which is how DrawIcon asks for
    // it.
    int w = width > 0 ? width : icon->Mask->Width(), h = height > 0 ? height : icon->Mask->Height();
    auto mask = DC::ForWindow(icon->Mask.get(), {0, 0}, std::nullopt);
    auto color = DC::ForWindow(icon->Color.get(), {0, 0}, std::nullopt);
    // The mask is monochrome: draw it with black text and a white background so its bits stay what they are.
    COLORREF text = SetTextColor(dc, 0), back = SetBkColor(dc, RGB(255, 255, 255));
    // The AND has to come before the XOR. Mask 1 keeps the destination and mask 0 clears it to
    // black; the XOR then puts colour c on black as c, leaves the destination where the colour is
    // 0, and inverts it where the colour is white.
    StretchBlt(dc, x, y, w, h, mask.get(), 0, 0, icon->Mask->Width(), icon->Mask->Height(), SRCAND);
    StretchBlt(dc, x, y, w, h, color.get(), 0, 0, icon->Color->Width(), icon->Color->Height(), SRCINVERT);
    // Restored only after both blits, because a monochrome colour part is translated through the
    // same two colours.
    SetTextColor(dc, text);
    SetBkColor(dc, back);
    return true;
}

bool DrawIcon(HDC dc, int x, int y, HICON icon) {
    return DrawIconEx(dc, x, y, icon, 0, 0);
}

HICON CopyIcon(HICON icon) {
    if (!icon || !icon->Color || !icon->Mask) return nullptr;
    auto* copy = new IconData();
    copy->Color = std::make_unique<Bitmap>(*icon->Color);
    copy->Mask = std::make_unique<Bitmap>(*icon->Mask);
    return copy;
}

namespace {

[[noreturn]] void Icon_InvalidIcon() {
    throw EInvalidGraphic(msg::SInvalidIcon);
}

// Turns a failed read into the invalid-icon error, so ReadIcon can fetch fields without testing
// each one.
uint32_t Icon_Get32(std::string_view b, size_t at) {
    uint32_t v;
    if (!bytes::Get32(b, at, v)) Icon_InvalidIcon();
    return v;
}
uint16_t Icon_Get16(std::string_view b, size_t at) {
    uint16_t v;
    if (!bytes::Get16(b, at, v)) Icon_InvalidIcon();
    return v;
}

using bytes::Put16;
using bytes::Put32;

} // namespace

HICON ReadIcon(std::string_view b) {
    // The directory starts with a reserved 0 and type 1 for icons; cursor files carry type 2 and
    // are refused.
    if (Icon_Get16(b, 0) != 0 || Icon_Get16(b, 2) != 1) Icon_InvalidIcon();
    int count = Icon_Get16(b, 4);
    size_t best = 0;
    int64_t bestScore = -1;
    for (int i = 0; i < count; ++i) {
        // Six bytes of directory header, then 16 per entry, so entry 2 starts at byte 38. The
        // image's offset is at byte 12 of the entry.
        size_t e = 6 + static_cast<size_t>(i) * 16;
        uint32_t offset = Icon_Get32(b, e + 12);
        // Widened to size_t before adding, so a huge offset does not wrap in 32 bits where size_t
        // is wider. The range test must come first, as substr throws for a start beyond the end.
        if (size_t{offset} + 8 > b.size() || b.substr(offset, 4) == "\x89PNG")
            continue; // compressed entries are skipped
        uint32_t header = Icon_Get32(b, offset);
        if (header < 40) continue;
        int64_t w = static_cast<int32_t>(Icon_Get32(b, offset + 4)), bits = Icon_Get16(b, offset + 14);
        if (w <= 0 || w > 1024) continue;
        // Width decides and depth breaks ties: 32 wide scores 65568 at 32 bits and 65544 at 8,
        // while 33 wide at 1 bit scores 69697. Among equals the first entry stays.
        int64_t score = w * w * 64 + bits;
        if (score > bestScore) bestScore = score, best = offset;
    }
    if (bestScore < 0) Icon_InvalidIcon();
    uint32_t headerSize = Icon_Get32(b, best);
    // The loop already ensured at least 40 bytes of header and an offset inside the data, so the
    // subtraction cannot wrap.
    if (headerSize > 124 || headerSize > b.size() - best) Icon_InvalidIcon();
    // The stored height counts the colour rows and the mask rows together: 64 means an icon 32
    // high.
    int w = static_cast<int32_t>(Icon_Get32(b, best + 4)), h2 = static_cast<int32_t>(Icon_Get32(b, best + 8));
    int bits = Icon_Get16(b, best + 14);
    int h = h2 / 2;
    if (w <= 0 || h <= 0 || w > 1024 || h > 1024) Icon_InvalidIcon();
    if (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32) Icon_InvalidIcon();
    uint32_t used = Icon_Get32(b, best + 32);
    if (bits <= 8 && used > (1u << bits)) Icon_InvalidIcon();
    // A count of 0 stands for the full table: 256 entries, or 1024 bytes, at 8 bits.
    int tableEntries = bits <= 8 ? (used ? static_cast<int>(used) : 1 << bits) : 0;
    size_t bitsAt = best + headerSize + static_cast<size_t>(tableEntries) * 4;
    // The colour part as a BMP file: file header, the entry's header with the real height, table and bits.
    std::string bmp = "BM";
    Put32(bmp, 0);
    Put32(bmp, 0);
    Put32(bmp, static_cast<uint32_t>(14 + headerSize + tableEntries * 4));
    std::string header(b.substr(best, headerSize));
    // Overwrites the little-endian height at byte 8 of the header, since only the colour rows
    // follow in this BMP.
    for (int i = 0; i < 4; ++i) header[8 + i] = static_cast<char>((static_cast<uint32_t>(h) >> (8 * i)) & 0xFF);
    bmp += header;
    // Rows are padded to four bytes: 17 pixels at 4 bits take 12 bytes, and their mask row takes
    // 4.
    size_t colorStride = ((static_cast<size_t>(w) * bits + 31) / 32) * 4;
    size_t maskStride = ((static_cast<size_t>(w) + 31) / 32) * 4;
    // Covers the table, colour and mask together; the pointer copy of the mask rows below relies
    // on it.
    if (bitsAt + colorStride * h + maskStride * h > b.size()) Icon_InvalidIcon();
    bmp.append(b.substr(best + headerSize, tableEntries * 4 + colorStride * h));
    auto icon = std::make_unique<IconData>();
    try {
        icon->Color = Bitmap::ReadBmp(bmp);
    } catch (const EInvalidGraphic&) {
        Icon_InvalidIcon();
    }
    icon->Mask = std::make_unique<Bitmap>(w, h, 1);
    size_t maskAt = bitsAt + colorStride * h;
    for (int row = 0; row < h; ++row) {
        const uint8_t* src = reinterpret_cast<const uint8_t*>(b.data()) + maskAt + row * maskStride;
        std::copy(src, src + maskStride, icon->Mask->ScanLine(h - 1 - row));
    }
    // Ownership passes to the caller only here; an exception before this point frees the
    // half-built icon.
    return icon.release();
}

std::string WriteIcon(HICON icon) {
    if (!icon || !icon->Color || !icon->Mask) return {};
    const Bitmap& c = *icon->Color;
    const Bitmap& m = *icon->Mask;
    std::string bmp = c.WriteBmp();
    std::string image = bmp.substr(14); // header, table and bits of the colour part
    // Doubled to count the mask rows appended below, matching the halving in ReadIcon.
    uint32_t h2 = static_cast<uint32_t>(c.Height() * 2);
    for (int i = 0; i < 4; ++i) image[8 + i] = static_cast<char>((h2 >> (8 * i)) & 0xFF);
    for (int y = m.Height() - 1; y >= 0; --y) image.append(reinterpret_cast<const char*>(m.ScanLine(y)), m.Stride());
    std::string file;
    Put16(file, 0);
    Put16(file, 1);
    Put16(file, 1);
    // A size byte cannot hold 256, which the format writes as 0. The colour count below is
    // likewise 16 for 4 bits but 0 from 8 bits up.
    file.push_back(static_cast<char>(c.Width() >= 256 ? 0 : c.Width()));
    file.push_back(static_cast<char>(c.Height() >= 256 ? 0 : c.Height()));
    file.push_back(static_cast<char>(c.BitsPerPixel() <= 4 ? (1 << c.BitsPerPixel()) : 0));
    file.push_back(0);
    Put16(file, 1);
    Put16(file, static_cast<uint16_t>(c.BitsPerPixel()));
    Put32(file, static_cast<uint32_t>(image.size()));
    // The image begins right after the 6-byte directory header and its single 16-byte entry.
    Put32(file, 22);
    file += image;
    return file;
}

} // namespace gdi
