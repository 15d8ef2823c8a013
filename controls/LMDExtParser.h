// The base of parsers that read a whole document's tokens first and then walk them freely: the tokens of the lexer go
// into a token band, which load-time passes rewrite (text runs joined, "~~" tags turned into text, REPEAT blocks
// expanded, "/BASEFONT" renamed), and the grammar engine (LMDDTD.h) moves over the band with the navigation below.
// The parser keeps the host's four callbacks for its descendants while a parse runs.
//
// This unit also declares the stages at which the grammar engine calls the actions of a document type, and the
// method types of those actions and of the tests of token types.
#pragma once

#include "controls/LMDBand.h"
#include "controls/LMDParser.h"

#include <string>
#include <string_view>

class TLMDParsedTextList;

enum TLMDEntryStage {
    esOpenTag,
    esCloseTag,
    esData,
    esDataCancel,
    esDataSuccess,
    esElementSuccess,
    esElementFail,
    esRollBack
};

// A test of the current token (a token type of a document type).
using TLMDParseFunc = vcl::TEvent<bool()>;
// An action of a document type: it may replace the current container, so that the content that follows goes there.
using TLMDParseAction = vcl::TEvent<void(TLMDParsedTextList*& aParsedText, TLMDEntryStage aStage)>;

class TLMDExtParser : public TLMDParser {
    VCL_CLASS(TLMDExtParser, TLMDParser)
public:
    explicit TLMDExtParser(TLMDLexClass LexClass);
    ~TLMDExtParser() override;

    // Reads every token of the stream into the band, rewrites it and places the index before the first token. A tag
    // written closed where it stands is followed by its end tag when its element takes content (TakesContent).
    void LoadFromStream(rtl::TStream& Stream);
    void Clear() { band_->Clear(); }

    int GetPos() const { return band_->Index(); }
    void SetPos(int Value) { band_->SetIndex(Value); }
    void NextToken() { band_->Next(); }
    void PrevToken() { band_->Prev(); }
    TLMDToken* Token() const { return band_->GetCurrent(); }
    // There is a current token and it is not the end of the input.
    bool ValidToken() const {
        const TLMDToken* t = Token();
        return t && t->TokenType != ttEOF;
    }
    bool TokenIsText() const {
        const TLMDToken* t = Token();
        return t && t->TokenType == ttTEXT;
    }
    bool TokenIsTag() const {
        const TLMDToken* t = Token();
        return t && t->TokenType == ttTAG;
    }
    // A text token's text or a tag's name; empty for anything else.
    std::string TokenText() const;
    TLMDTagToken* TokenAsTag() const;
    // The current token is a tag of that name (without case).
    bool Tag(std::string_view Name) const;
    // A new tag of that name, without attributes, inserted at the current position (marked Implied).
    void AddTag(const std::string& Name);
    // Takes the current token out of the band and frees it.
    void RemoveTag();

    // Expands every REPEAT block of the band (see the .cpp for the rules).
    void TranslateRepeat();
    // Renames every "/BASEFONT" tag "CLOSEBASEFONT" and empties its attributes.
    void TranslateBaseFont();
    // Replaces the variables of one token: a text that is a variable, or every attribute value that is one.
    void ApplyVariables(TLMDToken* Token);

    TLMDTokenBand* Band() const { return band_; }

    // Whether the element a start tag of that name opens holds content, so that the tag written closed where it
    // stands ("<p/>") needs its end tag; an element without content (or a tag of no element) has none. Every tag
    // here; a descendant answers from its document type.
    virtual bool TakesContent(std::string_view Tag) const;

    // The most tokens that REPEAT expansion may add to a band; a block whose copies would pass the bound is kept
    // once. The bound grows with the document, so only runaway counts (or nested counts that multiply) meet it.
    static constexpr int MinRepeatBudget = 4096;
    static constexpr int RepeatBudgetPerToken = 4;
    static constexpr int RepeatScanPerBudget = 4;

    TLMDGraphicErrorEvent FOnGraphicError;
    TLMDGetVariableEvent FOnGetVariable;
    TLMDEmbdControlEvent FOnEmbdControl;
    TLMDRepeatEvent FOnRepeat;

private:
    TLMDTokenBand* band_;
};
