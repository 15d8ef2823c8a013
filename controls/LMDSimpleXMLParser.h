// The simple XML parser: an XML document shown as an outline of the parsed-text model. Every element with child
// elements becomes a collapsible tree node framed by a paragraph of its start tag and one of its end tag; a leaf
// element with text becomes one paragraph of start tag, text and end tag. Declarations and comments before the
// document element show as they stand; everything after it is not read. The lexer knows only tags and text: it
// does not split attributes, resolve entities or match end tags (the first end tag closes the innermost element).
// Registered for the extension "XML".
#pragma once

#include "controls/LMDLex.h"
#include "controls/LMDParser.h"

#include <string>

class TLMDTree;
class TLMDParagraph;

namespace msg {
inline constexpr const char* SLMDXMLTooDeep = "The XML document nests its elements more than %d deep";
} // namespace msg

// Tokens: a tag token named by its kind, "OPEN", "CLOSE" (the tag text begins with "/"), "EMPTY" (it ends with "/"),
// "COMMENT" (begins with "!") or "TYPE" (begins with "?"), whose attribute "CONTENT" is the whole text between "<"
// and ">" (marks included); a text token of the trimmed text between tags (line ends left out); the end token.
// Blanks between tokens (spaces, tabs, line ends) are skipped; a tag cut off by the end of the input ends there.
class TLMDSimpleXMLLex : public TLMDLex {
    VCL_CLASS(TLMDSimpleXMLLex, TLMDLex)
public:
    TLMDSimpleXMLLex() = default;
    // "<", ">" and the base's blanks.
    TCharSet GetDelimChars() const override;
    TLMDToken* GetToken(rtl::TStream& Stream) override;
};

class TLMDSimpleXMLParser : public TLMDParser {
    VCL_CLASS(TLMDSimpleXMLParser, TLMDParser)
public:
    // Elements nested deeper than this raise Exception SLMDXMLTooDeep: the outline is walked recursively wherever
    // it is measured, drawn or freed.
    static constexpr int MaxDepth = 200;

    TLMDSimpleXMLParser();
    TLMDLexClass GetLexClass() const override;
    // Only the variable event is used.
    TLMDParsedTextList* Parse(rtl::TStream& Stream, const TLMDGraphicErrorEvent& OnGraphicError,
                              const TLMDGetVariableEvent& OnGetVariable, const TLMDEmbdControlEvent& OnEmbdControl,
                              const TLMDRepeatEvent& OnRepeat) override;
    TLMDParsedTextList* Parse(rtl::TStream& Stream) { return Parse(Stream, {}, {}, {}, {}); }

    // One element, whose start tag was StartText, and its content below Node, read up to its end tag or the end of
    // the input.
    void ParseBranch(TLMDTree* Node, rtl::TStream& Stream, const std::string& StartText);
    // A new paragraph (made with Container as its parent, not added) of the text's word pieces.
    TLMDParagraph* ProcessText(TLMDParsedTextList* Container, const std::string& Text);

private:
    void ParseBranchAt(TLMDTree* Node, rtl::TStream& Stream, const std::string& StartText, int Depth);
    void AddText(TLMDParsedTextList* Container, const std::string& Text);
};
