// The HTML parser on pages like those found in installed documentation (tests/data/controls/html): a generated
// manual with style and script blocks, an old hand-written page with upper-case tags, unquoted attributes and left
// out end tags, a reference page of nested blocks, tables with spans and inline pictures, and a damaged page cut off
// inside a tag. Each parses to a sound model, and its text runs on to the page's last words. (A walk over every HTML
// file of the machine's documentation is a benchmark: bench/bench_html.cpp.)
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
        bool tables; // the page's tables are in the model
    } cases[] = {
        {"generated_manual.html", false},
        {"old_changelog.html", true},
        {"api_reference.html", true},
        {"damaged.html", true},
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
        EXPECT_NE(words.find("closingwords"), std::string::npos) << "the text stops early: " << words;
        EXPECT_EQ(tables > 0, c.tables);
    }
}

} // namespace
