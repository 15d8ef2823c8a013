// The parsed-text model built from arbitrary bytes read as building steps (paragraphs, pieces, line breaks, rules,
// tables with rows and spanning cells, lists and items, repeats with counts or variables, images, trees, hidden
// markup, closing the current container), then prepared, resolved, laid out, drawn, hit-tested, copied and written.
// Nothing may crash or leak, whatever the shape.
#include "TextModelFuzzSupport.h"
#include "controls/LMDHiddenText.h"
#include "controls/LMDTable.h"
#include "controls/LMDText.h"
#include "controls/LMDTree.h"
#include "platform/vcl/Graphics.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace {

// Builds a tree of text nodes from the input bytes and takes it through preparing, layout, drawing
// and writing. Each step reads one byte that picks a node kind, then further bytes for its
// properties, and a stack of open containers decides where the node goes. Tables are prepared and
// variables replaced before the first layout; a clone is written out last. Reading past the end
// gives zeros, so a step cut short by the end of the input still completes.
struct TextModelFuzz_Reader {
    const uint8_t* data;
    size_t size, pos = 0;
    bool More() const { return pos < size; }
    int Next() { return pos < size ? data[pos++] : 0; }
    std::string Word() {
        const int n = Next() % 8;
        std::string s;
        for (int i = 0; i < n; ++i) s += static_cast<char>(' ' + Next() % 95);
        return s;
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    TextModelFuzz_Reader in{data, size};
    // The root holds the whole tree; open and tables keep plain pointers into it, so nothing may
    // be taken out of the tree while they are in use.
    auto root = std::make_unique<TLMDParsedTextList>(nullptr);
    std::vector<TLMDParsedTextList*> open{root.get()};
    std::vector<TLMDTable*> tables;
    int repeats = 0;
    auto add = [&](TLMDBaseText* node) { return open.back()->AddSubitem(node); };
    auto push = [&](TLMDParsedTextList* node) {
        // The node joins the container still open, the same one its constructor got as cur, and
        // only then becomes the innermost container itself.
        add(node);
        open.push_back(node);
    };
    while (in.More()) {
        TLMDParsedTextList* cur = open.back();
        switch (in.Next() % 15) {
        case 0: push(new TLMDParagraph(cur, in.Next() % 2 ? "center" : "~~ALIGN")); break;
        case 1: {
            auto* t = new TLMDText(in.Word(), cur);
            // One byte sets four properties: 77 gives a link (77 & 1), subscript style 2 (77 / 2 %
            // 3), text style 4 (77 / 8 % 5) and, since bit 64 is set, a font size taken from a
            // variable.
            const int flags = in.Next();
            t->IsLink = flags & 1;
            t->Subscript = static_cast<TLMDSubscriptStyle>(flags / 2 % 3);
            t->TextStyle = static_cast<TLMDTextStyle>(flags / 8 % 5);
            if (flags & 64) t->FontSize = "~~SIZE";
            add(t);
            break;
        }
        case 2: add(new TLMDLineBreak(cur)); break;
        case 3: add(new TLMDLine(cur)); break;
        case 4: {
            auto* table = new TLMDTable(cur);
            table->CellSpacing = in.Next() % 4;
            table->CellPadding = in.Next() % 4;
            table->Border = in.Next() % 3;
            table->WidthSpec = in.Next() - 128;
            table->HAlign = static_cast<TLMDParaAlign>(in.Next() % 4);
            table->VAlign = static_cast<TLMDVAlign>(in.Next() % 4);
            tables.push_back(table);
            push(table);
            break;
        }
        case 5:
            // Outside a table the step does nothing and takes no further byte, so the next byte is
            // read as a new step.
            if (dynamic_cast<TLMDTable*>(cur)) push(new TLMDTableRow(cur, in.Next() % 30));
            break;
        case 6:
            if (dynamic_cast<TLMDTableRow*>(cur)) {
                auto* cell = new TLMDCell(cur, in.Next() - 128, in.Next() % 40, 1 + in.Next() % 4, 1 + in.Next() % 4,
                                          static_cast<TLMDParaAlign>(in.Next() % 4),
                                          static_cast<TLMDVAlign>(in.Next() % 4), gdi::clDefault);
                push(cell);
            }
            break;
        case 7: push(new TLMDList(cur, static_cast<TLMDListType>(in.Next() % 2))); break;
        case 8: push(new lmdtext::TLMDListItem(cur)); break;
        case 9: {
            // Nested repeats multiply (three levels of three make 27 copies); a few keep each run short.
            static const char* counts[] = {"0", "1", "2", "3", "x", "~~N", "-1"};
            // Only the first three of these steps make a repeat; later ones read no count byte.
            if (repeats++ < 3) push(new TLMDRepeat(cur, counts[in.Next() % 7]));
            break;
        }
        case 10: {
            static const char* sources[] = {"", "~~PIC", "/nonexistent/a.bmp", "http://x/y.bmp"};
            add(new TLMDImage(cur, sources[in.Next() % 4], in.Next() % 2 ? "" : std::to_string(in.Next() % 50),
                              in.Next() % 2 ? "~~H" : "", "", nullptr));
            break;
        }
        case 11: push(new TLMDTree(cur, in.Next() % 2)); break;
        case 12:
            // The root stays open however many closing steps come, so open.back() is valid
            // throughout.
            if (open.size() > 1) open.pop_back();
            break;
        case 13: add(new TLMDHiddenText(cur, in.Word())); break;
        default: add(new TLMDText(in.Word(), cur)); break;
        }
    }
    // Inner tables first, as a parser closes them.
    for (auto it = tables.rbegin(); it != tables.rend(); ++it) (*it)->Prepare();
    // The last byte, already used as building input, also picks the variable values: 200 gives "2"
    // for N and "6" for SIZE.
    const int pick = size > 0 ? data[size - 1] : 0;
    root->ApplyVariables([pick](vcl::TObject*, const std::string& name) -> std::string {
        if (name == "ALIGN") return "right";
        if (name == "N") return std::to_string(pick % 3);
        if (name == "SIZE") return std::to_string(6 + pick % 10);
        return "v";
    });
    vcl::TBitmap bmp(96, 64, vcl::pf24bit);
    vcl::TFont font;
    font.SetName(gdi::kTestFontName);
    // The same tree is laid out again at each width, from a single pixel to the bitmap's full 96,
    // so what one layout leaves behind must not upset the next.
    for (int width : {1, 37, 96}) {
        const gdi::TRect rect{0, 0, width, 64};
        root->GetClientRect(bmp.Canvas(), rect, &font, false, true);
        root->Render(bmp.Canvas(), rect, {0, 0}, &font, gdi::clBtnFace, false, true, pick & 1);
        root->CheckMousePos({width / 2, 10}, bmp.Canvas(), rect, &font, false, true);
    }
    // Cloned after the variables were replaced, then laid out with the last two flags reversed
    // from the calls above.
    std::unique_ptr<TLMDBaseText> copy(root->Clone());
    copy->GetClientRect(bmp.Canvas(), {0, 0, 50, 64}, &font, true, false);
    TextModelFuzz_NullWriter writer;
    copy->Store(&writer);
    return 0;
}
