// Typed filter conditions: any text is either refused with a conversion error or gives a list within the bounds.
#include "numbers/U_filter.h"

#include "platform/rtl/SysUtils.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        NumberList list = ParseNumberList(text);
        if (list.size() > static_cast<size_t>(MaxListValues) + MaxListTokens) std::abort();
    } catch (const rtl::EConvertError&) {
    }
    return 0;
}
