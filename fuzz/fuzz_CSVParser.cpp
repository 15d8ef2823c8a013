// The CSV parser on arbitrary bytes: nothing may crash or read outside the input, no row is empty, no cell holds
// more than one paragraph, and the table is whole; then the document is measured, drawn, copied and written.
#include "ExtraParsersFuzzSupport.h"
#include "controls/LMDCSVParser.h"
#include "platform/rtl/Classes.h"

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    rtl::TStringStream stream(text);
    TLMDCSVParser parser;
    std::unique_ptr<TLMDParsedTextList> doc(parser.Parse(stream));
    TLMDTable& table = ExtraParsersFuzz_Table(*doc);
    int cells = 0;
    for (int r = 0; r < table.GetRowCount(); ++r) {
        if (table.GetRow(r)->GetCell(0)->GetCount() != 1) std::abort(); // a row begins with a field of the file
        for (int c = 0; c < table.GetColumnCount(); ++c) {
            const int n = table.Cell(r, c)->GetCount();
            if (n > 1) std::abort();
            cells += n;
        }
    }
    // One field per separator, plus one per line that holds anything.
    if (cells > static_cast<int>(size) + 1) std::abort();
    ExtraParsersFuzz_Use(*doc, size > 0 && (data[0] & 1));
    return 0;
}
