// Tokens and the lexer services (see LMDLex.h).
#include "controls/LMDLex.h"

#include "controls/LMDTextHeap.h"

#include <typeinfo>

void* TLMDToken::operator new(std::size_t Size) {
    return TLMDTextHeap::Allocate(Size);
}

void TLMDToken::operator delete(void* Block) noexcept {
    TLMDTextHeap::Free(Block);
}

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
    t->Closed = Closed;
    t->Implied = Implied;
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
    static const TCharSet spaces{9, 10, 13, 32};
    return spaces;
}

TCharSet TLMDLex::GetQuoteChars() const {
    static const TCharSet quotes{34, 39};
    return quotes;
}

// A memory stream of the library's own classes is read in place: a document is mostly short words, and the calls
// into the stream (a position and a size for every test of the end, a read and a step back for every word) cost more
// than the reading itself. Any other stream (a class of its own may read in its own way) is read through its calls,
// a block at a time, with a step back over what was not taken.
namespace {

struct Lex_Memory {
    rtl::TMemoryStream* Stream;
    const char* Data;
    int64_t Size;
    int64_t Position;
    // The position is set without a virtual call: the class is known.
    void MoveTo(int64_t Position) { Stream->rtl::TMemoryStream::Seek(Position, rtl::TSeekOrigin::soBeginning); }
};

bool Lex_InMemory(rtl::TStream& Stream, Lex_Memory& Memory) {
    const std::type_info& type = typeid(Stream);
    if (type != typeid(rtl::TStringStream) && type != typeid(rtl::TMemoryStream)) return false;
    auto& stream = static_cast<rtl::TMemoryStream&>(Stream);
    Memory.Stream = &stream;
    Memory.Data = stream.Bytes().data();
    Memory.Size = static_cast<int64_t>(stream.Bytes().size());
    Memory.Position = stream.rtl::TMemoryStream::Seek(0, rtl::TSeekOrigin::soCurrent);
    return true;
}

constexpr int64_t kLex_Block = 256;

} // namespace

bool TLMDLex::MemoryBytes(rtl::TStream& Stream, const char*& Data, int64_t& Size, int64_t& Position) {
    Lex_Memory memory;
    if (!Lex_InMemory(Stream, memory)) return false;
    Data = memory.Data;
    Size = memory.Size;
    Position = memory.Position;
    return true;
}

void TLMDLex::MoveTo(rtl::TStream& Stream, int64_t Position) {
    static_cast<rtl::TMemoryStream&>(Stream).rtl::TMemoryStream::Seek(Position, rtl::TSeekOrigin::soBeginning);
}

TLMDToken* TLMDLex::AppendTextRun(rtl::TStream& Stream, std::string& Joined) {
    for (;;) {
        TLMDToken* token = GetToken(Stream);
        if (token->TokenType != ttTEXT) return token;
        Joined += static_cast<TLMDTextToken*>(token)->Text;
        delete token;
    }
}

char TLMDLex::GetNextChar(rtl::TStream& Stream) {
    Lex_Memory memory;
    if (Lex_InMemory(Stream, memory)) {
        if (memory.Position >= memory.Size) return 0;
        memory.MoveTo(memory.Position + 1);
        return memory.Data[memory.Position];
    }
    char c = 0;
    Stream.Read(&c, 1);
    return c;
}

void TLMDLex::BackChar(rtl::TStream& Stream) {
    Lex_Memory memory;
    if (Lex_InMemory(Stream, memory))
        memory.MoveTo(memory.Position - 1);
    else
        Stream.Seek(-1, rtl::TSeekOrigin::soCurrent);
}

bool TLMDLex::IsEof(rtl::TStream& Stream) {
    Lex_Memory memory;
    if (Lex_InMemory(Stream, memory)) return memory.Position >= memory.Size;
    return Stream.Position() >= Stream.Size();
}

void TLMDLex::SkipSpaces(rtl::TStream& Stream) const {
    const TCharSet spaces = GetSpaceChars();
    Lex_Memory memory;
    if (Lex_InMemory(Stream, memory)) {
        int64_t i = memory.Position;
        while (i < memory.Size && spaces.Contains(memory.Data[i])) ++i;
        if (i != memory.Position) memory.MoveTo(i);
        return;
    }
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
    Lex_Memory memory;
    if (Lex_InMemory(Stream, memory)) {
        const int64_t start = memory.Position;
        int64_t i = start;
        bool zero = false;
        for (; i < memory.Size; ++i) {
            const char c = memory.Data[i];
            if (stop.Contains(c)) break;
            zero = zero || c == 0;
        }
        if (i <= start) return;
        if (!zero)
            Result.assign(memory.Data + start, static_cast<size_t>(i - start));
        else
            for (int64_t k = start; k < i; ++k)
                if (memory.Data[k] != 0) Result += memory.Data[k];
        memory.MoveTo(i); // the stop byte stays unread
        return;
    }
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
    // A text cut off by the end of the input keeps every byte it has: nothing the writer wrote is lost.
    while (!IsEof(Stream)) {
        const char c = GetNextChar(Stream);
        if (c == quote || c == '\r' || c == '\n') break;
        if (c != 0) Result += c;
    }
}
