// The plain-text parser (see LMDPlainTextParser.h).
#include "controls/LMDPlainTextParser.h"

#include "controls/LMDPlainTextLex.h"
#include "controls/LMDText.h"

#include <memory>

// Builds the document by pulling tokens until the end token: text goes into the last paragraph and
// a tag opens a new one. The root starts with one paragraph, so the first text has a place to go
// and an empty stream still gives one empty paragraph.
TLMDPlainTextParser::TLMDPlainTextParser() : TLMDParser(LexClassOf<TLMDPlainTextLex>()) {}

TLMDLexClass TLMDPlainTextParser::GetLexClass() const {
    return LexClassOf<TLMDPlainTextLex>();
}

TLMDParsedTextList* TLMDPlainTextParser::Parse(rtl::TStream& Stream, const TLMDGraphicErrorEvent&,
                                               const TLMDGetVariableEvent&, const TLMDEmbdControlEvent&,
                                               const TLMDRepeatEvent&) {
    // Frees the unfinished document if reading throws; release hands it to the caller.
    auto root = std::make_unique<TLMDParsedTextList>(nullptr);
    root->AddSubitem(new TLMDParagraph(root.get(), ""));
    TLMDTokenType type;
    do {
        std::unique_ptr<TLMDToken> token(Lex()->GetToken(Stream));
        // Copied out because the token is freed before the loop condition is tested.
        type = token->TokenType;
        if (type == ttTEXT) {
            auto* paragraph = static_cast<TLMDParsedTextList*>(root->GetSubItem(root->GetCount() - 1));
            paragraph->AddSubitem(new TLMDText(static_cast<TLMDTextToken*>(token.get())->Text, paragraph));
        } else if (type == ttTAG) {
            root->AddSubitem(new TLMDParagraph(root.get(), ""));
        }
    } while (type != ttEOF);
    return root.release();
}
