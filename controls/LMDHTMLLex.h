// The lexer of HTML captions and documents: text (a run of blanks becomes one " "), tags with their attributes
// (each value's stream position kept with it), comments (a tag "!--" whose one attribute line is the comment text)
// and the end of the input. Bytes are taken as they come; an unfinished tag at the end is dropped.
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
    TLMDToken* ReadComment(rtl::TStream& Stream, const std::string& Name);
};
