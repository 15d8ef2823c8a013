// The simple XML lexer and outline parser (see LMDSimpleXMLParser.h).
#include "controls/LMDSimpleXMLParser.h"

#include "controls/LMDText.h"
#include "controls/LMDTextPieces.h"
#include "controls/LMDTree.h"
#include "platform/rtl/SysUtils.h"

#include <memory>

namespace {

bool XML_IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

// The tag's kind, or empty for a text token.
std::string XML_TagKind(const TLMDToken& Token) {
    return Token.TokenType == ttTAG ? static_cast<const TLMDTagToken&>(Token).Text : std::string();
}

std::string XML_Content(const TLMDToken& Token) {
    return static_cast<const TLMDTagToken&>(Token).Attributes.Values("CONTENT");
}

std::string XML_Text(const TLMDToken& Token) {
    return static_cast<const TLMDTextToken&>(Token).Text;
}

std::string XML_Tag(const std::string& Content) {
    return "<" + Content + ">";
}

struct XML_Registration {
    XML_Registration() { RegisterParser(ParserClassOf<TLMDSimpleXMLParser>(), {"XML"}, false); }
    ~XML_Registration() { UnregisterParser(ParserClassOf<TLMDSimpleXMLParser>()); }
};
const XML_Registration XML_XmlRegistration;

// Whether a ">" after Text (the tag's text so far, without its "<") ends the tag.
bool XML_TagEnded(const std::string& Text) {
    if (Text.starts_with("!--")) return Text.size() >= 5 && Text.ends_with("--");
    if (Text.starts_with("![CDATA[")) return Text.ends_with("]]");
    if (Text.starts_with("?")) return Text.size() >= 2 && Text.ends_with("?");
    return true;
}

} // namespace

// ---- TLMDSimpleXMLLex ----------------------------------------------------------------------------------------------

TCharSet TLMDSimpleXMLLex::GetDelimChars() const {
    return TCharSet{'<', '>'} + GetSpaceChars();
}

TLMDToken* TLMDSimpleXMLLex::GetToken(rtl::TStream& Stream) {
    for (;;) {
        // 1. Blanks between tokens. Tabs count too: text of blanks alone (an indented document) is no token.
        char c = 0;
        do {
            if (IsEof(Stream)) return new TLMDEofToken;
            c = GetNextChar(Stream);
        } while (XML_IsBlank(c));

        // 2. A tag: its text up to ">", its kind by its marks. A comment ends at "-->", CDATA at "]]>" and a
        // processing instruction at "?>": a ">" inside them is part of their text.
        if (c == '<') {
            if (IsEof(Stream)) return new TLMDEofToken;
            std::string text;
            while (!IsEof(Stream)) {
                c = GetNextChar(Stream);
                if (c == '>' && XML_TagEnded(text)) break;
                text += c;
            }
            const char* kind = "OPEN";
            if (!text.empty()) {
                if (text.front() == '!')
                    kind = "COMMENT";
                else if (text.front() == '/')
                    kind = "CLOSE";
                else if (text.front() == '?')
                    kind = "TYPE";
                else if (text.back() == '/')
                    kind = "EMPTY";
            }
            auto* tag = new TLMDTagToken(kind);
            tag->Attributes.Add("CONTENT=" + text);
            return tag;
        }

        // 3. Text up to the next tag, without line ends, trimmed.
        std::string text(1, c);
        while (!IsEof(Stream)) {
            c = GetNextChar(Stream);
            if (c == '<') {
                BackChar(Stream);
                break;
            }
            if (c != '\r' && c != '\n') text += c;
        }
        text = rtl::Trim(text);
        if (!text.empty()) return new TLMDTextToken(text);
    }
}

// ---- TLMDSimpleXMLParser -------------------------------------------------------------------------------------------

TLMDSimpleXMLParser::TLMDSimpleXMLParser() : TLMDParser(LexClassOf<TLMDSimpleXMLLex>()) {}

TLMDLexClass TLMDSimpleXMLParser::GetLexClass() const {
    return LexClassOf<TLMDSimpleXMLLex>();
}

TLMDParagraph* TLMDSimpleXMLParser::ProcessText(TLMDParsedTextList* Container, const std::string& Text) {
    auto paragraph = std::make_unique<TLMDParagraph>(Container);
    LMDAddTextPieces(paragraph.get(), Text);
    return paragraph.release();
}

void TLMDSimpleXMLParser::AddText(TLMDParsedTextList* Container, const std::string& Text) {
    Container->AddSubitem(ProcessText(Container, Text));
}

TLMDParsedTextList* TLMDSimpleXMLParser::Parse(rtl::TStream& Stream, const TLMDGraphicErrorEvent&,
                                               const TLMDGetVariableEvent& OnGetVariable, const TLMDEmbdControlEvent&,
                                               const TLMDRepeatEvent&) {
    auto root = std::make_unique<TLMDParsedTextList>(nullptr);
    auto* outline = static_cast<TLMDTree*>(root->AddSubitem(new TLMDTree(root.get(), true)));
    // Up to the document element: text is skipped, declarations, comments and stray tags show as they stand.
    for (;;) {
        std::unique_ptr<TLMDToken> token(Lex()->GetToken(Stream));
        if (token->TokenType == ttEOF) break;
        if (token->TokenType != ttTAG) continue;
        if (XML_TagKind(*token) == "OPEN") {
            ParseBranch(outline, Stream, XML_Content(*token));
            break;
        }
        AddText(outline, XML_Tag(XML_Content(*token)));
    }
    root->ApplyVariables(OnGetVariable);
    return root.release();
}

void TLMDSimpleXMLParser::ParseBranch(TLMDTree* Node, rtl::TStream& Stream, const std::string& StartText) {
    ParseBranchAt(Node, Stream, StartText, 1);
}

void TLMDSimpleXMLParser::ParseBranchAt(TLMDTree* Node, rtl::TStream& Stream, const std::string& StartText, int Depth) {
    if (Depth > MaxDepth) throw rtl::Exception(rtl::Format(::msg::SLMDXMLTooDeep, MaxDepth));
    // 1. Text directly followed by the end tag: a leaf on one line.
    std::unique_ptr<TLMDToken> token(Lex()->GetToken(Stream));
    std::string text;
    const bool hasText = token->TokenType == ttTEXT;
    if (hasText) {
        text = XML_Text(*token);
        token.reset(Lex()->GetToken(Stream));
        if (XML_TagKind(*token) == "CLOSE") {
            AddText(Node, XML_Tag(StartText) + text + XML_Tag(XML_Content(*token)));
            return;
        }
    }
    // 2. The start tag, then a node of its own for the content (the text first).
    AddText(Node, XML_Tag(StartText));
    auto* branch = static_cast<TLMDTree*>(Node->AddSubitem(new TLMDTree(Node, false)));
    if (hasText) AddText(branch, text);
    // 3. The content up to the end tag, which closes the node below it; comments and declarations are dropped.
    for (; token->TokenType != ttEOF; token.reset(Lex()->GetToken(Stream))) {
        if (token->TokenType == ttTEXT) {
            AddText(branch, XML_Text(*token));
            continue;
        }
        const std::string kind = XML_TagKind(*token);
        if (kind == "OPEN") {
            ParseBranchAt(branch, Stream, XML_Content(*token), Depth + 1);
        } else if (kind == "EMPTY") {
            AddText(branch, XML_Tag(XML_Content(*token)));
        } else if (kind == "CLOSE") {
            AddText(Node, XML_Tag(XML_Content(*token)));
            return;
        }
    }
}
