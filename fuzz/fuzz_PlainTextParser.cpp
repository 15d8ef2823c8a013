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
    vcl::TBitmap bmp(64, 32, vcl::pf24bit);
    vcl::TFont font;
    font.SetName(gdi::kTestFontName);
    const int width = size > 0 ? 1 + data[0] % 80 : 40;
    const gdi::TRect rect{0, 0, width, 32};
    const bool wrap = size > 1 && (data[1] & 1);
    doc->GetClientRect(bmp.Canvas(), rect, &font, !wrap, wrap);
    doc->Render(bmp.Canvas(), rect, {0, 0}, &font, gdi::clBtnFace, !wrap, wrap, false);
    doc->CheckMousePos({width / 2, 5}, bmp.Canvas(), rect, &font, !wrap, wrap);
    std::unique_ptr<TLMDBaseText> copy(doc->Clone());
    TextModelFuzz_NullWriter writer;
    copy->Store(&writer);
    return 0;
}
