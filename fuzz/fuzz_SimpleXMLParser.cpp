// The simple XML parser on arbitrary bytes: nothing may crash or read outside the input, only the depth error may
// leave it, and the outline holds paragraphs and tree nodes only; then it is measured, drawn, copied and written.
#include "ExtraParsersFuzzSupport.h"
#include "controls/LMDSimpleXMLParser.h"
#include "controls/LMDTree.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/SysUtils.h"

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

void SimpleXMLFuzz_Check(const TLMDParsedTextList& node) {
    for (int i = 0; i < node.GetCount(); ++i) {
        const TLMDBaseText* child = node.GetSubItem(i);
        if (child->Parent != &node) std::abort();
        if (auto* tree = dynamic_cast<const TLMDTree*>(child))
            SimpleXMLFuzz_Check(*tree);
        else if (!dynamic_cast<const TLMDParagraph*>(child))
            std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    rtl::TStringStream stream(text);
    TLMDSimpleXMLParser parser;
    std::unique_ptr<TLMDParsedTextList> doc;
    try {
        doc.reset(parser.Parse(stream));
    } catch (const rtl::Exception& e) {
        if (e.Message != "The XML document nests its elements more than 200 deep") std::abort();
        return 0;
    }
    auto* outline = doc->GetCount() == 1 ? dynamic_cast<TLMDTree*>(doc->GetSubItem(0)) : nullptr;
    if (!outline || !outline->IsTree) std::abort();
    SimpleXMLFuzz_Check(*outline);
    ExtraParsersFuzz_Use(*doc, size > 0 && (data[0] & 1));
    return 0;
}
