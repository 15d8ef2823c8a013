// The plain-text lexer (see LMDPlainTextLex.h).
#include "controls/LMDPlainTextLex.h"

// Collects characters up to a space, a carriage return or the end of the stream into one new
// token. A carriage return after text is put back, so the text comes out first and the next call
// answers NEWLINE.
TLMDToken* TLMDPlainTextLex::GetToken(rtl::TStream& Stream) {
    const int64_t size = Stream.Size();
    if (Stream.Position() >= size) return new TLMDEofToken;
    std::string text;
    char last = 0;
    while (Stream.Position() < size && last != '\r' && last != ' ') {
        last = GetNextChar(Stream);
        switch (last) {
        case '\t': text += "        "; break;
        case '\n': break;
        case '\r':
            if (text.empty()) return new TLMDTagToken("NEWLINE");
            BackChar(Stream); // read again by the next call
            break;
        default: text += last; break;
        }
    }
    return new TLMDTextToken(text);
}
