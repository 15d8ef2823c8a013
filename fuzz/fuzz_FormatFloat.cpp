// Format strings of the number formatting with any value: FormatFloat and FormatCurr lay out every string without
// failing and within a bounded length; amounts read from text write back to the same text's value.
#include "platform/rtl/FormatNumbers.h"
#include "platform/rtl/SysUtils.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 8) return 0;
    double value;
    int64_t raw;
    std::memcpy(&value, data, 8);
    std::memcpy(&raw, data, 8);
    std::string_view format(reinterpret_cast<const char*>(data + 8), size - 8);
    // Every character of the format yields at most its own text or a few digits and separators; the number itself
    // at most a few hundred characters.
    const size_t limit = format.size() * 8 + 512;
    if (rtl::FormatFloat(format, value).size() > limit) std::abort();
    if (rtl::FormatCurr(format, rtl::Currency::FromRaw(raw)).size() > limit) std::abort();
    for (auto f : {rtl::ffGeneral, rtl::ffExponent, rtl::ffFixed, rtl::ffNumber, rtl::ffCurrency}) {
        int digits = static_cast<int>(format.size() % 24) - 2;
        if (rtl::FloatToStrF(value, f, digits, digits).size() > 512) std::abort();
        if (rtl::CurrToStrF(rtl::Currency::FromRaw(raw), f, digits).size() > 512) std::abort();
    }
    rtl::Currency c;
    if (rtl::TryStrToCurr(format, c) && rtl::StrToCurr(rtl::CurrToStr(c)) != c) std::abort();
    double d;
    double again;
    if (rtl::TryStrToFloat(format, d) && !rtl::TryStrToFloat(rtl::FloatToStr(d), again)) std::abort();
    return 0;
}
