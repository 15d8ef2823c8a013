// The lexer of HTML captions and documents: text (a run of blanks becomes one " "), tags with their attributes
// (each value's stream position kept with it), comments (a tag "!--" whose one attribute line is the comment text)
// and the end of the input. Bytes are taken as they come, but NUL bytes are dropped wherever they stand (a run of
// blanks among them is still one " "), and so is a UTF-16 byte-order mark at the start of the input, so a page of
// ASCII saved in UTF-16 reads as the same page in bytes; an unfinished tag at the end is dropped.
//
// A "<" starts a tag only before a letter, "/", "!", "?" or the "~~" of a variable: hand-written text compares
// ("a < b", "i<9") without escaping it. A script, a style, a title or a text area holds text up to its own end tag,
// whatever "<" it compares with ("for(i=0;i<n;i++)"); one whose end tag never comes is read as any other content.
#pragma once

#include "controls/LMDLex.h"

class TLMDHTMLLex : public TLMDLex {
    VCL_CLASS(TLMDHTMLLex, TLMDLex)
public:
    // A tag keeps at most this many attributes; further ones are read and dropped.
    static constexpr int MaxAttributes = 1024;

    TLMDHTMLLex() = default;
    // "<", "=", ">" and the blanks.
    TCharSet GetDelimChars() const override;
    TLMDToken* GetToken(rtl::TStream& Stream) override;
    // The words and blanks up to the next "<" or the end, as GetToken reads them, in one pass over the bytes.
    TLMDToken* AppendTextRun(rtl::TStream& Stream, std::string& Joined) override;

private:
    // The token (resp. the tag whose "<" was read) from a reader of the stream's bytes (LMDHTMLLex.cpp).
    template <class Reader> TLMDToken* GetTokenWith(Reader& In);
    template <class Reader> TLMDToken* ReadTagWith(Reader& In);
    // The text of an element of raw text from where its start tag ended up to its end tag (nullptr, and the reader
    // where it was, when the end tag does not come or the text is empty).
    template <class Reader> TLMDToken* ReadRawTextWith(Reader& In, int Element);
    TLMDToken* ReadComment(rtl::TStream& Stream, const std::string& Name);

    // The elements of raw text, and the one whose start tag the last tag read was: its text starts at RawAt in the
    // stream RawStream (the next token read there).
    static constexpr int RawElements = 4;
    const void* rawStream_ = nullptr;
    int64_t rawAt_ = -1;
    int rawElement_ = -1;
    // Looking for an end tag that never comes, from every start tag of a page full of them, would read the rest of
    // the page again each time: once it is not found from a position on, it is not looked for there again (in the
    // stream of that address and size).
    const void* noEndStream_ = nullptr;
    int64_t noEndSize_ = -1;
    int64_t noEndFrom_[RawElements] = {};
};
