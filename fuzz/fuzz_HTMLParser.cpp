// The HTML parser on arbitrary bytes: every input ends (the per-input timeout never fires) with a document whose
// every node names its container as parent, and the document is laid out, drawn, hit-tested, copied and written
// without a crash or a leak. Variables are answered and repeats counted through the callbacks, so those paths run
// too.
#include "TextModelFuzzSupport.h"
#include "controls/LMDHTMLParser.h"
#include "controls/LMDText.h"
#include "platform/rtl/Classes.h"
#include "platform/vcl/Graphics.h"

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

void HTMLFuzz_CheckParents(const TLMDBaseText* node, int depth) {
    if (depth > 10000) std::abort();
    auto* list = dynamic_cast<const TLMDParsedTextList*>(node);
    if (!list) return;
    for (int i = 0; i < list->GetCount(); ++i) {
        const TLMDBaseText* child = list->GetSubItem(i);
        if (!child || child->Parent != list) std::abort();
        HTMLFuzz_CheckParents(child, depth + 1);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    rtl::TStringStream stream(text);
    // One parser reads every input, as a parser that reads many texts does: its document type is made once, and
    // nothing one parse leaves behind may break the next.
    static TLMDHTMLParser parser;
    int repeats = 0;
    TLMDGetVariableEvent getVariable = [](vcl::TObject*, const std::string& name) -> std::string {
        return name.size() % 3 == 0 ? std::string() : name.size() % 3 == 1 ? std::string("2") : "#" + name;
    };
    TLMDRepeatEvent repeat = [&repeats](vcl::TObject*, int) { ++repeats; };
    std::unique_ptr<TLMDParsedTextList> doc(parser.Parse(stream, nullptr, getVariable, nullptr, repeat));
    if (!doc || doc->Parent) std::abort();
    if (parser.Band()->Count() != 0 || parser.HiddenDepth() != 0) std::abort();
    HTMLFuzz_CheckParents(doc.get(), 0);
    TextModelFuzz_UseDocument(*doc, data, size);
    return 0;
}
