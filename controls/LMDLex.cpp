// Tokens and the lexer services (see LMDLex.h).
#include "controls/LMDLex.h"

TLMDToken* TLMDToken::Clone() const {
    return NewInstance();
}

TLMDToken* TLMDTextToken::Clone() const {
    auto* t = static_cast<TLMDTextToken*>(NewInstance());
    t->Text = Text;
    return t;
}

TLMDToken* TLMDTagToken::Clone() const {
    auto* t = static_cast<TLMDTagToken*>(TLMDTextToken::Clone());
    t->Attributes.Assign(Attributes);
    return t;
}

void TLMDTagToken::SetPosition(const std::string& Name, int Position) {
    int i = Attributes.IndexOfName(Name);
    if (i >= 0) Attributes.PutObject(i, reinterpret_cast<void*>(static_cast<intptr_t>(Position)));
}

int TLMDTagToken::GetPosition(const std::string& Name) const {
    int i = Attributes.IndexOfName(Name);
    if (i < 0) return -1;
    return static_cast<int>(reinterpret_cast<intptr_t>(Attributes.GetObject(i)));
}

TCharSet TLMDLex::GetSpaceChars() const {
    return {9, 10, 13, 32};
}

TCharSet TLMDLex::GetQuoteChars() const {
    return {34, 39};
}

char TLMDLex::GetNextChar(rtl::TStream& Stream) {
    char c = 0;
    Stream.Read(&c, 1);
    return c;
}

// The services below read the stream a block at a time and step back over what they did not take: a document is
// mostly words, and a call into the stream for every byte cost more than the reading itself.
namespace {
constexpr int64_t kLex_Block = 256;
}

void TLMDLex::SkipSpaces(rtl::TStream& Stream) const {
    const TCharSet spaces = GetSpaceChars();
    char block[kLex_Block];
    for (;;) {
        const int64_t n = Stream.Read(block, kLex_Block);
        if (n <= 0) return;
        for (int64_t i = 0; i < n; ++i)
            if (!spaces.Contains(block[i])) {
                Stream.Seek(i - n, rtl::TSeekOrigin::soCurrent);
                return;
            }
    }
}

void TLMDLex::GetWord(rtl::TStream& Stream, const TCharSet& Delimiters, std::string& Result) const {
    Result.clear();
    const TCharSet stop = Delimiters + GetSpaceChars();
    char block[kLex_Block];
    for (;;) {
        const int64_t n = Stream.Read(block, kLex_Block);
        if (n <= 0) return;
        for (int64_t i = 0; i < n; ++i) {
            const char c = block[i];
            if (stop.Contains(c)) {
                Stream.Seek(i - n, rtl::TSeekOrigin::soCurrent); // the stop byte stays unread
                return;
            }
            if (c != 0) Result += c;
        }
    }
}

void TLMDLex::GetString(rtl::TStream& Stream, const TCharSet& Delimiters, std::string& Result) const {
    Result.clear();
    if (IsEof(Stream)) return;
    const char quote = GetNextChar(Stream);
    if (!GetQuoteChars().Contains(quote)) {
        BackChar(Stream);
        GetWord(Stream, Delimiters, Result);
        return;
    }
    char c = 0;
    for (;;) {
        if (c != 0) Result += c;
        if (IsEof(Stream)) break;
        c = GetNextChar(Stream);
        if (c == quote || IsEof(Stream) || c == '\r' || c == '\n') break;
    }
}
