// Ticket lines come from files the user may load: whatever the bytes, the parser reads only the bytes it is given
// and either refuses the line or gives values of at most three digits, never more values than bytes.
#include "shell/Generalunit.h"

#include "platform/rtl/SysUtils.h"

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // A copy of exactly the input's size, so that reading one byte too far is caught.
    auto bytes = std::make_unique<char[]>(size ? size : 1);
    for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(data[i]);
    std::vector<int> numbers;
    try {
        ParseNumberLine(bytes.get(), static_cast<int>(size), numbers);
    } catch (const rtl::EConvertError&) {
        return 0;
    }
    if (numbers.size() > size) std::abort();
    for (int v : numbers)
        if (v < 0 || v > 999) std::abort();
    return 0;
}
