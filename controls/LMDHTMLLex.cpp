// The HTML lexer (see LMDHTMLLex.h).
#include "controls/LMDHTMLLex.h"

#include <cstdint>
#include <iterator>
#include <memory>
#include <string>
#include <string_view>

TCharSet TLMDHTMLLex::GetDelimChars() const {
    return TCharSet{'<', '=', '>'} + GetSpaceChars();
}

namespace {

// The lexer services the HTML lexer reads with, on any stream through the lexer's calls.
class HTMLLex_StreamReader {
public:
    HTMLLex_StreamReader(const TLMDLex& Lex, rtl::TStream& Stream) : lex_(Lex), stream_(Stream) {}
    bool Eof() const { return TLMDLex::IsEof(stream_); }
    char Next() { return TLMDLex::GetNextChar(stream_); }
    void Back() { TLMDLex::BackChar(stream_); }
    int64_t Position() const { return stream_.Position(); }
    void SkipSpaces() { lex_.SkipSpaces(stream_); }
    void GetWord(const TCharSet& Delimiters, std::string& Result) { lex_.GetWord(stream_, Delimiters, Result); }
    void GetString(const TCharSet& Delimiters, std::string& Result) { lex_.GetString(stream_, Delimiters, Result); }
    rtl::TStream& Synced() { return stream_; }
    const void* Id() const { return &stream_; }
    int64_t Size() const { return stream_.Size(); }
    void MoveTo(int64_t Position) { stream_.Seek(Position, rtl::TSeekOrigin::soBeginning); }

private:
    const TLMDLex& lex_;
    rtl::TStream& stream_;
};

// The same services on the bytes of a memory stream, read in place (the stream's position is set by Synced): a
// document is mostly short tags, and a call into the stream for every byte costs more than the reading.
class HTMLLex_MemoryReader {
public:
    HTMLLex_MemoryReader(const TLMDLex& Lex, rtl::TStream& Stream, const char* Data, int64_t Size, int64_t Position)
        : spaces_(Lex.GetSpaceChars()), quotes_(Lex.GetQuoteChars()), stream_(Stream), data_(Data), size_(Size),
          p_(Position) {}
    bool Eof() const { return p_ >= size_; }
    char Next() { return p_ < size_ ? data_[p_++] : 0; }
    void Back() { --p_; }
    int64_t Position() const { return p_; }
    void SkipSpaces() {
        while (p_ < size_ && spaces_.Contains(data_[p_])) ++p_;
    }
    // Up to the next delimiter or space; bytes 0 are dropped.
    void GetWord(const TCharSet& Delimiters, std::string& Result) {
        Result.clear();
        const TCharSet stop = Delimiters + spaces_;
        const int64_t start = p_;
        bool zero = false;
        for (; p_ < size_ && !stop.Contains(data_[p_]); ++p_) zero = zero || data_[p_] == 0;
        if (!zero)
            Result.assign(data_ + start, static_cast<size_t>(p_ - start));
        else
            for (int64_t k = start; k < p_; ++k)
                if (data_[k] != 0) Result += data_[k];
    }
    // A quoted text up to its closing quote, a line end or the last byte of the input (which is not taken), or else
    // a word.
    void GetString(const TCharSet& Delimiters, std::string& Result) {
        Result.clear();
        if (Eof()) return;
        const char quote = data_[p_++];
        if (!quotes_.Contains(quote)) {
            --p_;
            GetWord(Delimiters, Result);
            return;
        }
        while (p_ < size_) {
            const char c = data_[p_++];
            if (c == quote || p_ >= size_ || c == '\r' || c == '\n') break;
            if (c != 0) Result += c;
        }
    }
    rtl::TStream& Synced() {
        TLMDLex::MoveTo(stream_, p_);
        return stream_;
    }
    const void* Id() const { return &stream_; }
    int64_t Size() const { return size_; }
    void MoveTo(int64_t Position) { p_ = Position; }

private:
    const TCharSet spaces_, quotes_;
    rtl::TStream& stream_;
    const char* data_;
    int64_t size_, p_;
};

// A "<" before one of these starts a tag (a comment, a declaration, a processing instruction, an end tag), and so
// does one before "~~" (a variable written as a tag); before anything else it is text.
bool HTMLLex_StartsTag(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '/' || c == '!' || c == '?';
}

// The elements whose text runs to their own end tag, as "</" + the name in lower case.
constexpr const char* kHTMLLex_RawEnds[] = {"</script", "</style", "</title", "</textarea"};

// The next character that is no NUL byte (0 at the end of the input): the lexer drops NUL bytes wherever it looks
// at a character, so a page saved in UTF-16 reads as the same page in bytes.
template <class Reader> char HTMLLex_NextCharacter(Reader& In) {
    while (!In.Eof())
        if (const char c = In.Next(); c != 0) return c;
    return 0;
}

// Passes blanks and NUL bytes.
template <class Reader> void HTMLLex_SkipBlanks(Reader& In) {
    for (;;) {
        In.SkipSpaces();
        if (In.Eof()) return;
        if (In.Next() != 0) {
            In.Back();
            return;
        }
    }
}

// Passes the byte-order mark of a page saved in UTF-16 at the start of the input: FF FE (little-endian) or FE FF
// (big-endian), before the end or before a character whose other byte is a NUL. Anything else stays text.
template <class Reader> void HTMLLex_SkipByteOrderMark(Reader& In) {
    const auto byte = [&In] { return In.Eof() ? -1 : static_cast<unsigned char>(In.Next()); };
    const int first = byte(), second = byte();
    bool mark = false;
    if ((first == 0xFF && second == 0xFE) || (first == 0xFE && second == 0xFF)) {
        const int high = byte(), low = byte();
        mark = high < 0 || (first == 0xFF ? low == 0 : high == 0);
    }
    In.MoveTo(mark ? 2 : 0);
}

char HTMLLex_Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// The element of raw text that the tag's name starts (without case), or -1. (Asked at every tag: most names are
// passed at their length or first letter.)
int HTMLLex_RawElement(const std::string& Name) {
    if (Name.size() < 5 || Name.size() > 8) return -1;
    const char first = HTMLLex_Lower(Name[0]);
    if (first != 's' && first != 't') return -1;
    for (int i = 0; i < static_cast<int>(std::size(kHTMLLex_RawEnds)); ++i) {
        const std::string_view end = std::string_view(kHTMLLex_RawEnds[i]).substr(2);
        if (Name.size() != end.size() || first != end[0]) continue;
        size_t k = 1;
        while (k < end.size() && HTMLLex_Lower(Name[k]) == end[k]) ++k;
        if (k == end.size()) return i;
    }
    return -1;
}

} // namespace

TLMDToken* TLMDHTMLLex::GetToken(rtl::TStream& Stream) {
    const char* data = nullptr;
    int64_t size = 0, position = 0;
    if (MemoryBytes(Stream, data, size, position)) {
        HTMLLex_MemoryReader reader(*this, Stream, data, size, position);
        return GetTokenWith(reader);
    }
    HTMLLex_StreamReader reader(*this, Stream);
    return GetTokenWith(reader);
}

template <class Reader> TLMDToken* TLMDHTMLLex::GetTokenWith(Reader& In) {
    const TCharSet blanks = GetSpaceChars();
    if (rawElement_ >= 0) {
        const int element = rawElement_;
        rawElement_ = -1;
        if (rawStream_ == In.Id() && rawAt_ == In.Position() && !In.Eof())
            if (TLMDToken* text = ReadRawTextWith(In, element)) return text;
    }
    if (In.Position() == 0) HTMLLex_SkipByteOrderMark(In);
    // A word that reads as empty (a NUL byte) is passed over: the loop reads the next token.
    std::string word;
    for (;;) {
        if (In.Eof()) {
            // the stream is read: what was found in it no longer holds
            noEndStream_ = nullptr;
            In.Synced();
            return new TLMDEofToken;
        }
        const char c = In.Next();
        if (blanks.Contains(c)) {
            // (the NUL bytes among the blanks too: a line end in UTF-16 is one blank, as in bytes)
            HTMLLex_SkipBlanks(In);
            In.Synced();
            return new TLMDTextToken(" ");
        }
        if (c == '<') {
            const int64_t after = In.Position();
            const char next = HTMLLex_NextCharacter(In);
            const bool tag = HTMLLex_StartsTag(next) || (next == '~' && HTMLLex_NextCharacter(In) == '~');
            In.MoveTo(after);
            if (tag) return ReadTagWith(In);
            // a "<" that starts no tag is a character of the word it begins
            In.GetWord(TCharSet{'<'}, word);
            word.insert(0, 1, '<');
            In.Synced();
            return new TLMDTextToken(word);
        }
        In.Back();
        In.GetWord(TCharSet{'<'}, word);
        if (!word.empty()) {
            In.Synced();
            return new TLMDTextToken(word);
        }
    }
}

template <class Reader> TLMDToken* TLMDHTMLLex::ReadTagWith(Reader& In) {
    const TCharSet nameStop{'>', '"', '\''};
    std::string name;
    In.GetWord(nameStop, name);
    if (name.empty() && !In.Eof()) {
        if (In.Next() == '/') {
            In.GetWord(nameStop, name);
            name = "/" + name;
        }
    }
    if (In.Eof()) {
        In.Synced();
        return new TLMDEofToken;
    }
    if (name.compare(0, 3, "!--") == 0) return ReadComment(In.Synced(), name);

    // "<br/>": the "/" directly before ">" closes the tag; it is no part of the name.
    bool closed = false;
    if (name.size() > 1 && name.back() == '/' && name[0] != '/') {
        if (In.Next() == '>') {
            name.pop_back();
            closed = true;
        }
        In.Back();
    }
    auto tag = std::make_unique<TLMDTagToken>(name);
    const TCharSet nameDelims{'=', '>'};
    const TCharSet valueDelims{'>'};
    const TCharSet quotes = GetQuoteChars();
    std::string attr, value, line;
    for (;;) {
        HTMLLex_SkipBlanks(In);
        if (In.Eof()) break;
        char c = In.Next();
        if (c == '>') break;
        In.Back();
        const int64_t before = In.Position();
        In.GetString(nameDelims, attr);
        // "/" directly before ">", after a blank, a quoted value or a name without value, closes the tag; the last
        // character of an unquoted value never does ("<a href=http://x/>" links to "http://x/"). The byte after the
        // name is only looked at: "<a b/=c>" keeps "b/" with its value.
        bool slash = false;
        if (!attr.empty() && attr.back() == '/' && !In.Eof()) {
            slash = In.Next() == '>';
            In.Back();
        }
        HTMLLex_SkipBlanks(In);
        if (In.Eof()) break;
        c = In.Next();
        if (c == '>') {
            closed = closed || slash;
            break;
        }
        if (c != '=') {
            In.Back();
            // A byte neither name nor value reads (a stray quote at the end of a line, say) is stepped over.
            if (In.Position() == before) In.Next();
            continue;
        }
        HTMLLex_SkipBlanks(In);
        if (In.Eof()) break;
        c = In.Next();
        const int position = static_cast<int>(In.Position()) + (quotes.Contains(c) ? 0 : 1);
        In.Back();
        In.GetString(valueDelims, value);
        // As SetValue and then SetPosition would: an empty value takes the line out, a new name adds a line and an
        // old one is replaced in place; the position goes to the line the name finds (none for a name with "=").
        const int at = tag->Attributes.IndexOfName(attr);
        if (at < 0 && tag->Attributes.Count() >= MaxAttributes) continue;
        void* const place = reinterpret_cast<void*>(static_cast<intptr_t>(position));
        if (value.empty()) {
            if (at < 0) continue;
            tag->Attributes.Delete(at);
            // A later line may carry the same name (one written with "=" inside it): it takes the position.
            const int next = tag->Attributes.IndexOfName(attr);
            if (next >= 0) tag->Attributes.PutObject(next, place);
            continue;
        }
        line.assign(attr);
        line += '=';
        line += value;
        if (at >= 0) {
            tag->Attributes.Put(at, line);
            tag->Attributes.PutObject(at, place);
        } else if (attr.find('=') == std::string::npos) {
            tag->Attributes.AddObject(line, place);
        } else {
            tag->Attributes.Add(line);
        }
    }
    tag->Closed = closed;
    rawElement_ = closed ? -1 : HTMLLex_RawElement(name);
    if (rawElement_ >= 0) {
        rawStream_ = In.Id();
        rawAt_ = In.Position();
    }
    In.Synced();
    return tag.release();
}

// The text is read as GetToken reads words and blanks (a run of blanks becomes one " ", NUL bytes are dropped), but
// a "<" is a character of it wherever it stands. It ends before "</" + the element's name (without case) followed by
// a blank, "/", ">" or the end of the input.
template <class Reader> TLMDToken* TLMDHTMLLex::ReadRawTextWith(Reader& In, int Element) {
    const int64_t start = In.Position();
    if (noEndStream_ != In.Id() || noEndSize_ != In.Size()) {
        noEndStream_ = In.Id();
        noEndSize_ = In.Size();
        for (int64_t& from : noEndFrom_) from = -1;
    }
    int64_t& noEnd = noEndFrom_[Element];
    if (noEnd >= 0 && start >= noEnd) return nullptr;
    const TCharSet blanks = GetSpaceChars();
    const std::string_view end = kHTMLLex_RawEnds[Element];
    std::string text;
    bool found = false;
    while (!In.Eof()) {
        const int64_t at = In.Position();
        const char c = In.Next();
        if (blanks.Contains(c)) {
            if (text.empty() || text.back() != ' ') text += ' ';
            continue;
        }
        if (c == 0) continue;
        if (c == '<') {
            size_t k = 1;
            while (k < end.size() && HTMLLex_Lower(HTMLLex_NextCharacter(In)) == end[k]) ++k;
            if (k == end.size()) {
                const char after = HTMLLex_NextCharacter(In); // 0: the end of the input
                if (after == 0 || after == '>' || after == '/' || blanks.Contains(after)) {
                    In.MoveTo(at);
                    found = true;
                    break;
                }
            }
            // not the end tag: the "<" is text, and what follows it is read again
            In.MoveTo(at + 1);
        }
        text += c;
    }
    if (!found) {
        noEnd = start;
        In.MoveTo(start);
        In.Synced();
        return nullptr;
    }
    In.Synced();
    if (text.empty()) return nullptr;
    return new TLMDTextToken(text);
}

TLMDToken* TLMDHTMLLex::AppendTextRun(rtl::TStream& Stream, std::string& Joined) {
    const char* data = nullptr;
    int64_t size = 0, position = 0;
    if (!MemoryBytes(Stream, data, size, position)) return TLMDLex::AppendTextRun(Stream, Joined);
    const TCharSet blanks = GetSpaceChars();
    // (NUL bytes are passed over as GetToken passes them.)
    const auto characterAfter = [&](int64_t& k) {
        while (++k < size)
            if (data[k] != 0) return data[k];
        return '\0';
    };
    const auto tagAt = [&](int64_t k) {
        if (data[k] != '<') return false;
        const char next = characterAfter(k);
        return HTMLLex_StartsTag(next) || (next == '~' && characterAfter(k) == '~');
    };
    int64_t i = position;
    if (i == 0) {
        HTMLLex_MemoryReader start(*this, Stream, data, size, 0);
        HTMLLex_SkipByteOrderMark(start);
        i = start.Position();
    }
    while (i < size && !tagAt(i)) {
        if (blanks.Contains(data[i])) {
            while (i < size && (blanks.Contains(data[i]) || data[i] == 0)) ++i;
            Joined += ' ';
            continue;
        }
        // a word: NUL bytes are dropped from it
        const int64_t start = i;
        bool zero = false;
        for (; i < size && !tagAt(i) && !blanks.Contains(data[i]); ++i) zero = zero || data[i] == 0;
        if (!zero)
            Joined.append(data + start, static_cast<size_t>(i - start));
        else
            for (int64_t k = start; k < i; ++k)
                if (data[k] != 0) Joined += data[k];
    }
    HTMLLex_MemoryReader reader(*this, Stream, data, size, i);
    return GetTokenWith(reader);
}

// A comment keeps no name text; its text starts as three blanks and runs up to and including the "-->" that ends it
// (or to the end of the input), without the last character. NUL bytes are dropped from it.
TLMDToken* TLMDHTMLLex::ReadComment(rtl::TStream& Stream, const std::string& Name) {
    auto tag = std::make_unique<TLMDTagToken>("!--");
    if (Name.find("--", 3) != std::string::npos && !IsEof(Stream)) {
        if (GetNextChar(Stream) == '>') return tag.release();
        BackChar(Stream);
    }
    std::string text = "   ";
    while (!IsEof(Stream)) {
        const char c = GetNextChar(Stream);
        if (c == 0) continue;
        text += c;
        if (text.size() >= 3 && text.compare(text.size() - 3, 3, "-->") == 0) break;
    }
    text.pop_back();
    tag->Attributes.Add(text);
    return tag.release();
}
