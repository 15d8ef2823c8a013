// The HTML lexer (see LMDHTMLLex.h).
#include "controls/LMDHTMLLex.h"

#include <memory>
#include <string>

TCharSet TLMDHTMLLex::GetDelimChars() const {
    return TCharSet{'<', '=', '>'} + GetSpaceChars();
}

TLMDToken* TLMDHTMLLex::GetToken(rtl::TStream& Stream) {
    const TCharSet blanks = GetSpaceChars();
    // A word that reads as empty (a NUL byte) is passed over: the loop reads the next token.
    for (;;) {
        if (IsEof(Stream)) return new TLMDEofToken;
        const char c = GetNextChar(Stream);
        if (blanks.Contains(c)) {
            BackChar(Stream);
            SkipSpaces(Stream);
            return new TLMDTextToken(" ");
        }
        if (c == '<') return ReadTag(Stream);
        BackChar(Stream);
        std::string word;
        GetWord(Stream, TCharSet{'<'}, word);
        if (!word.empty()) return new TLMDTextToken(word);
    }
}

TLMDToken* TLMDHTMLLex::ReadTag(rtl::TStream& Stream) {
    const TCharSet nameStop{'>', '"', '\''};
    std::string name;
    GetWord(Stream, nameStop, name);
    if (name.empty() && !IsEof(Stream)) {
        if (GetNextChar(Stream) == '/') {
            GetWord(Stream, nameStop, name);
            name = "/" + name;
        }
    }
    if (IsEof(Stream)) return new TLMDEofToken;
    if (name.compare(0, 3, "!--") == 0) return ReadComment(Stream, name);

    auto tag = std::make_unique<TLMDTagToken>(name);
    const TCharSet nameDelims{'=', '>'};
    const TCharSet valueDelims{'>'};
    const TCharSet quotes = GetQuoteChars();
    for (;;) {
        SkipSpaces(Stream);
        if (IsEof(Stream)) break;
        char c = GetNextChar(Stream);
        if (c == '>') break;
        BackChar(Stream);
        std::string attr;
        const int64_t before = Stream.Position();
        GetString(Stream, nameDelims, attr);
        SkipSpaces(Stream);
        if (IsEof(Stream)) break;
        c = GetNextChar(Stream);
        if (c == '>') break;
        if (c != '=') {
            BackChar(Stream);
            // A byte neither name nor value reads (a stray quote at the end of a line, say) is stepped over.
            if (Stream.Position() == before) GetNextChar(Stream);
            continue;
        }
        SkipSpaces(Stream);
        if (IsEof(Stream)) break;
        c = GetNextChar(Stream);
        const int position = static_cast<int>(Stream.Position()) + (quotes.Contains(c) ? 0 : 1);
        BackChar(Stream);
        std::string value;
        GetString(Stream, valueDelims, value);
        if (tag->Attributes.Count() >= MaxAttributes && tag->Attributes.IndexOfName(attr) < 0) continue;
        tag->Attributes.SetValue(attr, value);
        tag->SetPosition(attr, position);
    }
    return tag.release();
}

// A comment keeps no name text; its text starts as three blanks and runs up to and including the "-->" that ends it
// (or to the end of the input), without the last character.
TLMDToken* TLMDHTMLLex::ReadComment(rtl::TStream& Stream, const std::string& Name) {
    auto tag = std::make_unique<TLMDTagToken>("!--");
    if (Name.find("--", 3) != std::string::npos && !IsEof(Stream)) {
        if (GetNextChar(Stream) == '>') return tag.release();
        BackChar(Stream);
    }
    std::string text = "   ";
    while (!IsEof(Stream)) {
        text += GetNextChar(Stream);
        if (text.size() >= 3 && text.compare(text.size() - 3, 3, "-->") == 0) break;
    }
    text.pop_back();
    tag->Attributes.Add(text);
    return tag.release();
}
