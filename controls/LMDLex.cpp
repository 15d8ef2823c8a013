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

void TLMDLex::SkipSpaces(rtl::TStream& Stream) const {
    const TCharSet spaces = GetSpaceChars();
    while (!IsEof(Stream)) {
        if (!spaces.Contains(GetNextChar(Stream))) {
            BackChar(Stream);
            break;
        }
    }
}

void TLMDLex::GetWord(rtl::TStream& Stream, const TCharSet& Delimiters, std::string& Result) const {
    Result.clear();
    const TCharSet stop = Delimiters + GetSpaceChars();
    const int64_t size = static_cast<int32_t>(Stream.Size());
    if (Stream.Position() >= size) return;
    char c = 0;
    do {
        if (c != 0) Result += c;
        c = GetNextChar(Stream);
        if (stop.Contains(c)) break;
    } while (Stream.Position() < size);
    if (Stream.Position() < size)
        BackChar(Stream); // the stop byte stays unread
    else if (stop.Contains(c))
        BackChar(Stream);
    else if (c != 0)
        Result += c;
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
