// Picture readers on arbitrary bytes: BMP, JPEG, icon files and region data must reject bad input with their
// error, never crash or allocate without bound.
#include "platform/gdi/Graphics.h"
#include "platform/rtl/Classes.h"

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
        rtl::TMemoryStream stream;
        stream.WriteBuffer(data, static_cast<int64_t>(size));
        stream.SetPosition(0);
        gdi::TIcon icon;
        icon.LoadFromStream(stream);
    } catch (const rtl::Exception&) {
    }
    try {
        gdi::Region::FromData(bytes);
    } catch (const gdi::EInvalidGraphic&) {
    }
    return 0;
}
