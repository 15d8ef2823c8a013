// Picture readers on arbitrary bytes: BMP, JPEG, icon files and region data must reject bad input with their
// error, never crash or allocate without bound.
#include "platform/gdi/Pictures.h"
#include "platform/gdi/Region.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    try {
        gdi::Bitmap::ReadBmp(bytes);
    } catch (const gdi::EInvalidGraphic&) {
    }
    try {
        gdi::DecodeJpeg(bytes);
    } catch (const gdi::EInvalidGraphic&) {
    }
    try {
        gdi::DestroyIcon(gdi::ReadIcon(bytes));
    } catch (const gdi::EInvalidGraphic&) {
    }
    try {
        gdi::Region::FromData(bytes);
    } catch (const gdi::EInvalidGraphic&) {
    }
    return 0;
}
