// Pictures at the handle level: JPEG decoding and encoding through libjpeg, and icons (a colour image and a monochrome
// AND mask, the platform's ICONINFO) with their ICO files and drawing through the mask.
// Not here: the framework's picture classes TBitmap, TJPEGImage, TIcon and TPicture (platform/vcl/Graphics.h).
#pragma once

#include "platform/gdi/Dc.h"

#include <memory>
#include <string>
#include <string_view>

namespace gdi {

// Decodes JPEG data into a new 24-bit image (raises EInvalidGraphic "JPEG error #<n>" on bad data).
std::unique_ptr<Bitmap> DecodeJpeg(std::string_view data);
// Encodes an image of any depth as a baseline JFIF file of that quality (1..100, clamped), with full-resolution
// colour (no chroma subsampling) and the exact integer transform: the same pixels always give the same bytes with
// one library build. An empty image raises EInvalidGraphic "Invalid image size".
std::string EncodeJpeg(const Bitmap& image, int quality);

struct IconData : GdiObject {
    IconData() : GdiObject(GdiObjectType::Icon) {}
    std::unique_ptr<Bitmap> Color, Mask;
};
using HICON = IconData*;
struct ICONINFO {
    bool fIcon = true;
    HBITMAP hbmMask = nullptr;
    HBITMAP hbmColor = nullptr;
};
HICON CreateIconIndirect(const ICONINFO& info); // copies both bitmaps
HICON CopyIcon(HICON icon);
bool DestroyIcon(HICON icon);
// Destination = (destination AND mask) XOR colour, the icon's size.
bool DrawIcon(HDC dc, int x, int y, HICON icon);
bool DrawIconEx(HDC dc, int x, int y, HICON icon, int width, int height);

// ICO files with uncompressed entries (the largest is taken); damaged data raises EInvalidGraphic "Icon image is not
// valid". The caller owns the icon.
HICON ReadIcon(std::string_view bytes);
// One entry: the colour part in its own depth and the mask.
std::string WriteIcon(HICON icon);

} // namespace gdi
