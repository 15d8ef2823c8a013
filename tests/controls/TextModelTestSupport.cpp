// The shared helpers of the parsed-text model's tests (see TextModelTestSupport.h).
#include "TextModelTestSupport.h"

#include "controls/LMDHiddenText.h"

namespace controls_test {

// Turns a node tree into one line by testing the node's class with dynamic_cast: leaves return at
// once, lists call this again for each child. Siblings are joined by one blank, so two paragraphs
// under a root give "[P: 'ab ' 'cd'] [P: 'ef']". The node must not be null, as the fallback asks
// it for its class name.
std::string Outline(const TLMDBaseText* node) {
    if (auto* text = dynamic_cast<const TLMDText*>(node)) return "'" + text->Text + "'";
    if (dynamic_cast<const TLMDLine*>(node)) return "-";
    if (dynamic_cast<const TLMDLineBreak*>(node)) return "/";
    if (dynamic_cast<const TLMDImage*>(node)) return "img";
    if (auto* hidden = dynamic_cast<const TLMDHiddenText*>(node)) return "{" + hidden->Text + "}";
    auto* list = dynamic_cast<const TLMDParsedTextList*>(node);
    if (!list) return node->ClassName();
    std::string tag = dynamic_cast<const TLMDParagraph*>(node)           ? "P"
                      : dynamic_cast<const TLMDList*>(node)              ? "L"
                      : dynamic_cast<const lmdtext::TLMDListItem*>(node) ? "I"
                      : dynamic_cast<const TLMDRepeat*>(node)            ? "R"
                                                                         : node->ClassName();
    std::string s;
    for (int i = 0; i < list->GetCount(); ++i) s += (i ? " " : "") + Outline(list->GetSubItem(i));
    // The tag still equals the class name only when none of the four letters matched, so a
    // paragraph without a parent keeps its brackets.
    if (!node->Parent && tag == "TLMDParsedTextList") return s; // a document root: its children only
    // An empty list shows its tag alone, "[P]", without the colon.
    return "[" + tag + (s.empty() ? "" : ": " + s) + "]";
}

std::string TextPage::Row(int y, int x0, int x1) {
    // A negative end, the default, means up to the right edge of the page.
    if (x1 < 0) x1 = bmp().Width();
    std::string row = gdi::testing::RenderGrid(pixels(), {x0, y, x1, y + 1},
                                               gdi::testing::Legend{{gdi::clWhite, '.'},
                                                                    {gdi::clBlack, 'K'},
                                                                    {gdi::clNavy, 'n'},
                                                                    {gdi::clRed, 'r'},
                                                                    {gdi::clGray, 'g'},
                                                                    {gdi::clBlue, 'b'},
                                                                    {gdi::clLime, 'l'}});
    // The newline that ends the grid's single line is dropped, so that tests compare the letters
    // alone.
    if (!row.empty() && row.back() == '\n') row.pop_back();
    return row;
}

} // namespace controls_test

namespace controls_test {

// Cuts after each blank, which stays with the word before it: "ab  cd" with two blanks gives 'ab
// ', ' ' and 'cd'. An empty text gives a paragraph without pieces.
TLMDParagraph* AddParagraph(TLMDParsedTextList* parent, const std::string& text, const char* align) {
    auto* p = static_cast<TLMDParagraph*>(parent->AddSubitem(new TLMDParagraph(parent, align)));
    std::string word;
    for (char c : text) {
        word += c;
        if (c == ' ') {
            p->AddSubitem(new TLMDText(word, p));
            word.clear();
        }
    }
    // The last word has no blank to end it; after a text that ends in a blank nothing is left, and
    // no empty piece is added.
    if (!word.empty()) p->AddSubitem(new TLMDText(word, p));
    return p;
}

} // namespace controls_test
