// The plain-text parser on arbitrary bytes, and the document it makes laid out, drawn, hit-tested, copied and
// written: nothing may crash, the document always holds one paragraph per carriage return plus one, and every
// piece's text is made of the input's bytes other than carriage returns and line feeds (tabs widened).
#include "TextModelFuzzSupport.h"
#include "controls/LMDPlainTextParser.h"
#include "controls/LMDText.h"
#include "controls/LMDWriter.h"
#include "platform/rtl/Classes.h"
#include "platform/vcl/Graphics.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    rtl::TStringStream stream(text);
    TLMDPlainTextParser parser;
    std::unique_ptr<TLMDParsedTextList> doc(parser.Parse(stream));
    const int returns = static_cast<int>(std::count(text.begin(), text.end(), '\r'));
    if (doc->GetCount() != returns + 1) std::abort();
    for (int i = 0; i < doc->GetCount(); ++i) {
        auto* p = dynamic_cast<TLMDParagraph*>(doc->GetSubItem(i));
        if (!p || p->Parent != doc.get()) std::abort();
        for (int j = 0; j < p->GetCount(); ++j) {
            auto* t = dynamic_cast<TLMDText*>(p->GetSubItem(j));
            if (!t || t->Text.find_first_of("\r\n\t") != std::string::npos) std::abort();
        }
    }
    TextModelFuzz_UseDocument(*doc, data, size);
    return 0;
}
