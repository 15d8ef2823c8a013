// The simple XML lexer and outline parser: tags by kind, text, the outline of nested, empty and indented documents,
// variables, registration and hostile input.
#include "ExtraParsersTestSupport.h"
#include "TextModelTestSupport.h"
#include "controls/LMDSimpleXMLParser.h"
#include "controls/LMDTree.h"
#include "platform/rtl/SysUtils.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using extra_parsers_test::ParseWith;

namespace {

// Every token as "KIND{content}", "'text'" or "EOF", separated by "|".
std::string XMLTokens(const std::string& text) {
    TLMDSimpleXMLLex lex;
    return controls_test::LexTokens(
        lex, text, [](const TLMDTagToken& tag) { return tag.Text + "{" + tag.Attributes.Values("CONTENT") + "}"; });
}

// The outline as text: a paragraph as its pieces joined, a tree node as "[...]" of its children, separated by " ".
std::string XMLOutline(const TLMDBaseText* node) {
    // The cast is unchecked, so the node passed in must be a list. Both the parsed root and a
    // TLMDTree qualify, which is why the recursion below can hand a tree straight back in.
    auto* list = static_cast<const TLMDParsedTextList*>(node);
    std::string s;
    for (int i = 0; i < list->GetCount(); ++i) {
        const TLMDBaseText* child = list->GetSubItem(i);
        if (i) s += " ";
        // The tree test has to come first: a tree is a list too, and the unchecked cast further
        // down would take it for a paragraph and its child paragraphs for text pieces.
        if (auto* tree = dynamic_cast<const TLMDTree*>(child)) {
            s += std::string(tree->IsTree ? "T" : "") + "[" + XMLOutline(tree) + "]";
            continue;
        }
        auto* paragraph = static_cast<const TLMDParsedTextList*>(child);
        // The pieces are joined without a separator. A space inside a paragraph thus comes from a
        // blank piece of its own, while a space between siblings comes from the loop above.
        for (int j = 0; j < paragraph->GetCount(); ++j)
            s += static_cast<const TLMDText*>(paragraph->GetSubItem(j))->Text;
    }
    return s;
}

std::string XMLDocument(const std::string& text, const TLMDGetVariableEvent& variables = {}) {
    // The parsed root is owned by a temporary that lives until the end of the full expression, so
    // the bare pointer stays valid while XMLOutline walks it.
    return XMLOutline(ParseWith<TLMDSimpleXMLParser>(text, variables).get());
}

} // namespace

TEST(LMDSimpleXMLLex, CutsTagsByKindAndTrimmedText) {
    struct Case {
        const char* text;
        const char* tokens;
    };
    // A token's content is what stands between the angle brackets, including the marks that decide
    // its kind, such as "!--", "?" or "/". Text loses its outer blanks and a run of inner ones
    // becomes a single space: "  one\r\n two  " gives 'one two'. A lone "<" at the end adds no
    // token, yet "<>" is an OPEN tag with empty content. In "<!-->x-->" the first ">" directly
    // follows the opening mark and does not close the comment. An unclosed comment swallows the
    // rest of the input, later tags included.
    const Case cases[] = {
        {"", "EOF"},
        {"<?xml version=\"1.0\"?>", "TYPE{?xml version=\"1.0\"?}|EOF"},
        {"<!-- note --><a x='1'>", "COMMENT{!-- note --}|OPEN{a x='1'}|EOF"},
        {"<br/></a>", "EMPTY{br/}|CLOSE{/a}|EOF"},
        {"  one\r\n two  <", "'one two'|EOF"},
        // Blanks between tags, tabs among them, are no token: nothing after them is lost.
        {"<a>\r\n\t<b>x</b>\r\n\t\t</a>", "OPEN{a}|OPEN{b}|'x'|CLOSE{/b}|CLOSE{/a}|EOF"},
        {"<a>\t \t</a>", "OPEN{a}|CLOSE{/a}|EOF"},
        // Cut off by the end of the input.
        {"<a", "OPEN{a}|EOF"},
        {"x<", "'x'|EOF"},
        {"<>", "OPEN{}|EOF"},
        {"<\r\na\r\nb=1>", "OPEN{\r\na\r\nb=1}|EOF"},
        // A ">" inside a comment, CDATA or a processing instruction does not end it.
        {"<!-- <mirror> </mirror> --><a>", "COMMENT{!-- <mirror> </mirror> --}|OPEN{a}|EOF"},
        {"<!-->x--><a>", "COMMENT{!-->x--}|OPEN{a}|EOF"},
        {"<!----><a>", "COMMENT{!----}|OPEN{a}|EOF"},
        {"<![CDATA[x > y]]><a>", "COMMENT{![CDATA[x > y]]}|OPEN{a}|EOF"},
        {"<?pi a > b?><a>", "TYPE{?pi a > b?}|OPEN{a}|EOF"},
        {"<!-- never ended > <a>", "COMMENT{!-- never ended > <a>}|EOF"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(XMLTokens(c.text), c.tokens);
    }
}

TEST(LMDSimpleXMLParser, BuildsTheOutlineOfTheDocument) {
    struct Case {
        const char* what;
        const char* text;
        const char* outline; // T[...] the outline, [...] a node, paragraphs as their text
    };
    // An element holding just text is a leaf, one paragraph with both its tags. Other elements
    // give a start tag paragraph, a node for the content and an end tag paragraph, so "<r></r>"
    // still gets an empty node. Comments and declarations stay at the top level but are dropped
    // inside an element. An end tag closes the innermost open element whatever its name: in
    // "<r><a>1</b></c>", "</b>" ends a and "</c>" ends r. Reading stops once the document element
    // is closed, and input that is cut off simply lacks its end tags.
    const Case cases[] = {
        {"empty", "", "T[]"},
        {"declaration and comment only", "<?xml version=\"1.0\"?>\r\n<!-- c -->",
         "T[<?xml version=\"1.0\"?> <!-- c -->]"},
        {"two leaves", "<r><a>1</a><b x=\"2\">two words</b></r>", "T[<r> [<a>1</a> <b x=\"2\">two words</b>] </r>]"},
        {"nested", "<r><a><b>x</b></a></r>", "T[<r> [<a> [<b>x</b>] </a>] </r>]"},
        {"empty element in a branch", "<r><e/><a>1</a></r>", "T[<r> [<e/> <a>1</a>] </r>]"},
        {"element without content", "<r></r>", "T[<r> [] </r>]"},
        {"text before children", "<r>intro<a>1</a>outro</r>", "T[<r> [intro <a>1</a> outro] </r>]"},
        {"comments inside dropped", "<r><!-- c --><?pi?><a>1</a></r>", "T[<r> [<a>1</a>] </r>]"},
        {"a comment holding tags", "<r><!-- <a>x</a> --><b>1</b></r>", "T[<r> [<b>1</b>] </r>]"},
        {"tab indented", "<r>\r\n\t<a>1</a>\r\n\t<b>\r\n\t\t<c>2</c>\r\n\t</b>\r\n</r>\r\n",
         "T[<r> [<a>1</a> <b> [<c>2</c>] </b>] </r>]"},
        {"after the document element", "<r><a>1</a></r><s>2</s>tail", "T[<r> [<a>1</a>] </r>]"},
        {"stray tags and text first", "text</x><e/><r>1</r>", "T[</x> <e/> <r>1</r>]"},
        {"end tags not matched", "<r><a>1</b></c>", "T[<r> [<a>1</b>] </c>]"},
        {"cut off", "<r><a>1</a><b>", "T[<r> [<a>1</a> <b> []]]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(XMLDocument(c.text), c.outline);
    }
}

TEST(LMDSimpleXMLParser, ParagraphsAreWordPiecesAndNodesCollapsed) {
    auto root = ParseWith<TLMDSimpleXMLParser>("<r a=\"1\"><x>two words</x></r>");
    // Tags are cut into words like ordinary text, so a tag and the word touching it share a piece:
    // '<x>two' and 'words</x>' with one blank between them.
    EXPECT_EQ(controls_test::Outline(root.get()),
              "[TLMDTree: [P: '<r' ' ' 'a=\"1\">'] [TLMDTree: [P: '<x>two' ' ' 'words</x>']] [P: '</r>']]");
    // A TAB is a blank piece, not a character that draws as an empty box.
    root = ParseWith<TLMDSimpleXMLParser>("<r>\r\n\t<x\ta=\"1\">one\ttwo</x></r>");
    EXPECT_EQ(controls_test::Outline(root.get()),
              "[TLMDTree: [P: '<r>'] [TLMDTree: [P: '<x' ' ' 'a=\"1\">one' ' ' 'two</x>']] [P: '</r>']]");
    // The root holds the outline as its first item. Within the outline, item 0 is the start tag's
    // paragraph and item 1 the node with the children; IsTree is set on the outline but not on
    // that inner node.
    auto* outline = static_cast<TLMDTree*>(root->GetSubItem(0));
    EXPECT_TRUE(outline->IsTree);
    EXPECT_FALSE(static_cast<TLMDTree*>(outline->GetSubItem(1))->IsTree);
}

TEST(LMDSimpleXMLParser, VariablesShowTheirValues) {
    // The handler echoes the name it is asked for, which shows that "~~what" arrives in upper case
    // as "WHAT". In the leaf, "~~who" is joined to its tags in one word and stays as written.
    TLMDGetVariableEvent variables = [](vcl::TObject*, const std::string& name) { return "=" + name; };
    EXPECT_EQ(XMLDocument("<r><a>~~who</a>~~what</r>", variables), "T[<r> [<a>~~who</a> =WHAT] </r>]");
}

TEST(LMDSimpleXMLParser, RefusesNestingBeyondItsDepth) {
    // Opens the given number of elements and closes none of them; the "x" puts text inside the
    // deepest one.
    auto nested = [](int depth) {
        std::string s;
        for (int i = 0; i < depth; ++i) s += "<a>";
        return s + "x";
    };
    // Exactly MaxDepth open elements must still parse, so the limit itself is an allowed depth.
    EXPECT_NO_THROW(ParseWith<TLMDSimpleXMLParser>(nested(TLMDSimpleXMLParser::MaxDepth)));
    try {
        ParseWith<TLMDSimpleXMLParser>(nested(100000));
        FAIL() << "no error";
    } catch (const rtl::Exception& e) {
        // The limit is written out as 200 here, while the accepted case above uses the constant;
        // changing MaxDepth affects both expectations.
        EXPECT_EQ(e.Message, "The XML document nests its elements more than 200 deep");
    }
}

TEST(LMDSimpleXMLParser, IsRegisteredForXmlFiles) {
    // The parser can be found by two keys, the "XML" type and its class name, and both must lead
    // to the same class.
    EXPECT_EQ(GetParser("XML"), ParserClassOf<TLMDSimpleXMLParser>());
    EXPECT_EQ(FindParserClass("TLMDSimpleXMLParser"), ParserClassOf<TLMDSimpleXMLParser>());
    TLMDSimpleXMLLex lex;
    // "<" has to delimit because a tag may follow text with no blank between, as in "x<b>".
    EXPECT_TRUE(lex.GetDelimChars().Contains('<'));
    EXPECT_TRUE(lex.GetDelimChars().Contains('\t'));
}
