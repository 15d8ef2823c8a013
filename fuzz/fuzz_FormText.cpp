// Form descriptions: the text parser either refuses a text with a parser error or gives a binary stream that turns
// back into text and again into the very same bytes; loading that stream into a form gives a form or a read error,
// never anything worse. The same stream read into a root of the framework's and the library's real control classes
// gives a form that shows and paints at once, or a framework error.
#include "fuzz/FrameworkFuzzSupport.h"
#include "platform/vcl/Streaming.h"
#include "tests/platform/vcl/TestComponents.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz_framework::StartTestComponents();
    std::string_view text(reinterpret_cast<const char*>(data), size);
    rtl::TMemoryStream binary;
    try {
        vcl::ObjectTextToBinary(text, binary);
    } catch (const vcl::EParserError&) {
        return 0;
    }
    binary.SetPosition(0);
    std::string back = vcl::ObjectBinaryToText(binary);
    rtl::TMemoryStream again;
    vcl::ObjectTextToBinary(back, again);
    if (again.Bytes() != binary.Bytes()) std::abort();

    binary.SetPosition(0);
    vcltest::TTestForm form(nullptr);
    try {
        vcl::ReadComponentFromStream(&form, binary);
        vcl::WriteComponentDescription(&form);
    } catch (const rtl::EStreamError&) {
        if (form.ComponentCount() != 0) std::abort();
    } catch (const rtl::EConvertError&) {
    }

    fuzz_framework::LoadAndPaint([&binary](vcl::TComponent* root) {
        binary.SetPosition(0);
        vcl::ReadComponentFromStream(root, binary);
    });
    return 0;
}
