// The edit-mask language: any mask (the input's first line) and any text (the rest) give an edit text exactly as
// long as the mask lays out, whose stripped text lays out again to the same length, and positions within range.
#include "platform/vcl/Mask.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view input(reinterpret_cast<const char*>(data), size);
    size_t cut = input.find('\n');
    std::string_view mask = input.substr(0, cut), value = cut == std::string_view::npos ? "" : input.substr(cut + 1);
    vcl::EditMaskLayout layout(mask);
    std::string formatted = vcl::FormatMaskText(mask, value);
    if (layout.Empty()) return 0;
    if (formatted.size() != layout.TextLength()) std::abort();
    for (bool literals : {false, true}) {
        std::string text = layout.Format(value, literals, layout.Blank());
        if (text.size() != layout.TextLength()) std::abort();
        int bad = layout.FirstInvalid(text);
        if (bad < -1 || bad >= static_cast<int>(layout.Positions().size())) std::abort();
        std::string again = layout.Format(layout.Strip(text), false, layout.Blank());
        if (again.size() != layout.TextLength()) std::abort();
        for (size_t offset = 0; offset <= text.size(); ++offset) {
            size_t pos = layout.PositionAt(offset);
            if (pos > layout.Positions().size() || layout.OffsetOf(pos) > offset + 4) std::abort();
        }
    }
    for (size_t i = 0; i < layout.Positions().size(); ++i) {
        if (layout.NextInput(i) < i || layout.PriorInput(i) > i) std::abort();
        for (char c : value) {
            char ch = c;
            layout.Accepts(i, ch);
        }
    }
    return 0;
}
