// Tokens and the lexer base of the library's text parsers. A lexer cuts a byte stream into tokens: text, tags (a
// name with attributes), the end of the input, or a bad token. The lexer services below read the stream one byte at
// a time and leave its position just after what they consumed, so parsers can mix them freely.
#pragma once

#include "platform/rtl/Classes.h"
#include "platform/vcl/System.h"

#include <bitset>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>

namespace rtl {
class TStream;
}

enum TLMDTokenType : uint8_t { ttEOF, ttBAD, ttTEXT, ttTAG, ttTERM };

// A set of the 256 byte values.
class TCharSet {
public:
    TCharSet() = default;
    TCharSet(std::initializer_list<unsigned char> bytes) {
        for (unsigned char b : bytes) bits_.set(b);
    }
    bool Contains(char c) const { return bits_.test(static_cast<unsigned char>(c)); }
    TCharSet operator+(const TCharSet& o) const {
        TCharSet r;
        r.bits_ = bits_ | o.bits_;
        return r;
    }
    bool operator==(const TCharSet&) const = default;

private:
    std::bitset<256> bits_;
};

// The caller that asked for a token owns it.
class TLMDToken : public vcl::TObject {
    VCL_CLASS(TLMDToken, vcl::TObject)
public:
    TLMDToken() = default;
    // Tokens come from the parsed-text model's chunk heap (LMDTextHeap.h): a text makes one for every tag and run of
    // words, and they are freed together.
    static void* operator new(std::size_t Size);
    static void operator delete(void* Block) noexcept;
    // A new token of the same class with the same contents.
    virtual TLMDToken* Clone() const;
    TLMDTokenType TokenType = ttEOF;

protected:
    // A new, default-constructed token of this class.
    virtual TLMDToken* NewInstance() const { return new TLMDToken; }
};

class TLMDEofToken : public TLMDToken {
    VCL_CLASS(TLMDEofToken, TLMDToken)
public:
    TLMDEofToken() { TokenType = ttEOF; }

protected:
    TLMDToken* NewInstance() const override { return new TLMDEofToken; }
};

class TLMDBADToken : public TLMDToken {
    VCL_CLASS(TLMDBADToken, TLMDToken)
public:
    TLMDBADToken() { TokenType = ttBAD; }

protected:
    TLMDToken* NewInstance() const override { return new TLMDBADToken; }
};

class TLMDTextToken : public TLMDToken {
    VCL_CLASS(TLMDTextToken, TLMDToken)
public:
    TLMDTextToken() { TokenType = ttTEXT; }
    explicit TLMDTextToken(const std::string& AText) : TLMDTextToken() { Text = AText; }
    TLMDToken* Clone() const override;
    std::string Text;

protected:
    TLMDToken* NewInstance() const override { return new TLMDTextToken; }
};

// Text holds the tag's name. Attributes holds one "name=value" line per attribute; each line's object slot holds, as
// an integer, the stream position at which the value began.
class TLMDTagToken : public TLMDTextToken {
    VCL_CLASS(TLMDTagToken, TLMDTextToken)
public:
    TLMDTagToken() { TokenType = ttTAG; }
    explicit TLMDTagToken(const std::string& AName) : TLMDTagToken() { Text = AName; }
    TLMDToken* Clone() const override;
    // Stores the position in the line of that name; nothing when there is no such line.
    void SetPosition(const std::string& Name, int Position);
    // The stored position, or -1 when there is no such line.
    int GetPosition(const std::string& Name) const;
    rtl::TStringList Attributes;
    // Written closed where it stands, as an empty element ("<br/>", "<a name="x"/>"): the parser that loads it
    // puts the end tag after it (LMDExtParser.h).
    bool Closed = false;
    // Put in by the parser (an implied paragraph's "P"), not written in the document.
    bool Implied = false;

    // Kept by the grammar engine (LMDDTD.h), which reads a tag's name once per match: the numbers of the name in
    // its table of tag names and the stamp of the match that numbered them (0: none yet).
    int32_t NameFull = -1, NameBare = -1;
    uint32_t NameStamp = 0;
    bool NameEnd = false;
    // Also kept by the grammar engine, for a start tag of an inline element: its own end tag closes it later in the
    // same block.
    bool EndFollows = false;

protected:
    TLMDToken* NewInstance() const override { return new TLMDTagToken; }
};

class TLMDLex : public vcl::TObject {
    VCL_CLASS(TLMDLex, vcl::TObject)
public:
    TLMDLex() = default;
    // Tab, line feed, carriage return and space.
    virtual TCharSet GetSpaceChars() const;
    // The double and the single quote.
    virtual TCharSet GetQuoteChars() const;
    // The space set (an override of GetSpaceChars changes it too).
    virtual TCharSet GetDelimChars() const { return GetSpaceChars(); }
    // A new token, owned by the caller.
    virtual TLMDToken* GetToken(rtl::TStream& Stream) = 0;
    // Appends the texts of the text tokens that follow to Joined and hands back the first token of another kind
    // (owned by the caller): what a parser that joins runs of text reads, without a token for each word.
    virtual TLMDToken* AppendTextRun(rtl::TStream& Stream, std::string& Joined);

    // One byte; callers test for the end first (at the end it answers 0).
    static char GetNextChar(rtl::TStream& Stream);
    static void BackChar(rtl::TStream& Stream);
    static bool IsEof(rtl::TStream& Stream);
    // Skips bytes of the space set; the first other byte stays unread.
    void SkipSpaces(rtl::TStream& Stream) const;
    // The bytes up to the next delimiter or space; the stopping byte stays unread. Bytes 0 are dropped.
    void GetWord(rtl::TStream& Stream, const TCharSet& Delimiters, std::string& Result) const;
    // A quoted text (the quotes consumed and dropped; a line end or the end of the input also closes it, keeping
    // every byte read), or else a word as GetWord reads it.
    void GetString(rtl::TStream& Stream, const TCharSet& Delimiters, std::string& Result) const;
    // The bytes of a memory stream of the library's own classes and its position, for a lexer that reads them in
    // place; false for any other stream. MoveTo sets such a stream's position.
    static bool MemoryBytes(rtl::TStream& Stream, const char*& Data, int64_t& Size, int64_t& Position);
    static void MoveTo(rtl::TStream& Stream, int64_t Position);
};

// A lexer class: its class information and its constructor.
struct TLMDLexClassInfo {
    vcl::TClass Class;
    TLMDLex* (*Create)();
};
using TLMDLexClass = const TLMDLexClassInfo*;
template <class T> TLMDLexClass LexClassOf() {
    static const TLMDLexClassInfo info{vcl::ClassOf<T>(), []() -> TLMDLex* { return new T; }};
    return &info;
}
