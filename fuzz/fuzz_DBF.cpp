// The dBASE reader and parser on arbitrary bytes: a damaged file may only raise the reader's clear errors; nothing
// may crash or read outside the input, and a readable file gives at most as many rows as its data can hold, one
// cell per field. The document is then measured, drawn, copied and written, and the header written back.
#include "ExtraParsersFuzzSupport.h"
#include "controls/LMDDBF.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/SysUtils.h"

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    rtl::TStringStream stream(bytes);
    TLMDDBFParser parser;
    std::unique_ptr<TLMDParsedTextList> doc;
    try {
        doc.reset(parser.Parse(stream));
    } catch (const rtl::Exception&) {
        return 0;
    }
    rtl::TStringStream again(bytes);
    TLMDDBF dbf(again);
    TLMDTable& table = ExtraParsersFuzz_Table(*doc);
    const int fields = dbf.Header().FieldDefs()->Count();
    if (table.GetRowCount() != dbf.RecordCount()) std::abort();
    if (table.GetRowCount() > 0 && table.GetColumnCount() != fields) std::abort();
    if (static_cast<int64_t>(table.GetRowCount()) * fields > static_cast<int64_t>(size)) std::abort();
    ExtraParsersFuzz_Use(*doc, size > 0 && (data[0] & 1));
    rtl::TStringStream written;
    try {
        dbf.Header().Save(written);
    } catch (const rtl::EInvalidArgument&) {
    }
    return 0;
}
