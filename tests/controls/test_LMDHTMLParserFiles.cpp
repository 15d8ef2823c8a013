// The HTML parser on pages like those found in installed documentation (tests/data/controls/html): a generated
// manual with style and script blocks, an old hand-written page with upper-case tags, unquoted attributes and left
// out end tags, a reference page of nested blocks, tables with spans and inline pictures, and a damaged page cut off
// inside a tag. Each parses to a sound model, and the text of a sound page runs on to its last words. (A walk over
// every HTML file of the machine's documentation is a benchmark: bench/bench_html.cpp.)
#include "controls/LMDHTMLParser.h"
#include "controls/LMDTable.h"
#include "controls/LMDText.h"
#include "platform/rtl/Classes.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// Every node names its container as parent; counts the nodes of class T and the text pieces' words.
template <class T> int HTMLFiles_Walk(const TLMDBaseText* node, std::string& words) {
    int found = dynamic_cast<const T*>(node) ? 1 : 0;
    if (auto* text = dynamic_cast<const TLMDText*>(node)) words += text->Text;
    if (auto* list = dynamic_cast<const TLMDParsedTextList*>(node))
        for (int i = 0; i < list->GetCount(); ++i) {
            const TLMDBaseText* child = list->GetSubItem(i);
            EXPECT_EQ(child->Parent, list);
            found += HTMLFiles_Walk<T>(child, words);
        }
    return found;
}

TEST(HTMLParserFiles, DocumentationPagesParseToTheirLastWords) {
    struct Case {
        const char* file;
        const char* lastWords; // words of the page's end that the model must hold
        int tables;            // 1: the page's tables are in the model, 0: it has none, -1: not looked at
    } cases[] = {
        {"generated_manual.html", "closingwords", 0},
        {"old_changelog.html", "closingwords", 1},
        {"api_reference.html", "closingwords", 1},
        // the damage leaves a best-effort model: the text before it at least
        {"damaged.html", "Before the damage.", -1},
    };
    TLMDHTMLParser parser;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string bytes = testing_support::ReadFile(testing_support::TestDataDir() + "controls/html/" + c.file);
        rtl::TStringStream stream(bytes);
        std::unique_ptr<TLMDParsedTextList> doc;
        ASSERT_NO_THROW(doc.reset(parser.Parse(stream)));
        ASSERT_NE(doc, nullptr);
        EXPECT_EQ(parser.Band()->Count(), 0);
        std::string words;
        const int tables = HTMLFiles_Walk<TLMDTable>(doc.get(), words);
        EXPECT_NE(words.find(c.lastWords), std::string::npos) << "the text stops early: " << words;
        if (c.tables >= 0) {
            EXPECT_EQ(tables > 0, c.tables == 1);
        }
    }
}

} // namespace
