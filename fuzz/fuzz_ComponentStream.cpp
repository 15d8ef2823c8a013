// Binary property streams as stored in files: any bytes either read into a form (skipping faulty properties, as a
// reader with an error handler does) and convert to text, or raise a stream error; nothing crashes or hangs. Read into
// a root of the framework's and the library's real control classes, they show and paint at once.
#include "fuzz/FrameworkFuzzSupport.h"
#include "platform/vcl/Streaming.h"
#include "tests/platform/vcl/TestComponents.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz_framework::StartTestComponents();
    std::string bytes(reinterpret_cast<const char*>(data), size);
    try {
        rtl::TStringStream stream(bytes);
        vcl::ObjectBinaryToText(stream);
    } catch (const rtl::EStreamError&) {
    }
    try {
        rtl::TStringStream stream(bytes);
        vcltest::TTestForm form(nullptr);
        vcl::TReader reader(stream);
        reader.OnError = [](vcl::TReader*, const std::string&, bool& handled) { handled = true; };
        reader.ReadRootComponent(&form);
    } catch (const rtl::EStreamError&) {
    } catch (const rtl::EConvertError&) {
    }
    fuzz_framework::LoadAndPaint([&bytes](vcl::TComponent* root) {
        rtl::TStringStream stream(bytes);
        vcl::TReader reader(stream);
        reader.OnError = [](vcl::TReader*, const std::string&, bool& handled) { handled = true; };
        reader.ReadRootComponent(root);
    });
    return 0;
}
