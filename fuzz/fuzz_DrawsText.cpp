// The draws text file reader on arbitrary bytes: it must never crash, and what it accepts must hold only dates and
// two-digit numbers of the game, and be read back the same after writing (texts beyond the fields aside).
#include "shell/DrawsTextFile.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<TDrawLine> draws;
    TDrawsTextError error;
    if (!ParseDrawsText(text, 7, 49, draws, error)) return 0;
    std::string written;
    for (const auto& d : draws) {
        if (d.Numbers.size() != 7) std::abort();
        std::vector<std::string> fields{rtl::DateToStr(d.Date)};
        for (const auto& n : d.Numbers) {
            if (!n.empty() && (n.size() != 2 || n < "01" || n > "49")) std::abort();
            fields.push_back(n);
        }
        written += FormatDrawLine(fields) + "\r\n";
    }
    // Texts beyond the fields are not written back.
    for (auto& d : draws) d.IgnoredTexts = false;
    std::vector<TDrawLine> again;
    if (!ParseDrawsText(written, 7, 49, again, error) || again != draws) std::abort();
    return 0;
}
