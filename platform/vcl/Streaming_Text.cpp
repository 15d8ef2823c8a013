// The text encoding of component streams (form descriptions): text -> binary with line positions, binary -> text.
// The grammar is in Streaming.h. Not here: what the values mean for properties (the reader does that).
#include "platform/vcl/Streaming.h"

#include <charconv>
#include <cmath>

namespace vcl {

using rtl::Format;

namespace {

// The parser and the writer count levels alike, one for each object and one for each value inside
// it, so text accepted here gives a stream that can also be turned back into text. The limit
// bounds the recursion.
constexpr int Text_MaxNesting = 200;

// ---- text -> binary ---------------------------------------------------------------------------------------------

class Text_Parser {
public:
    // Only views of the text and the source name are kept, so both must outlive the parser. With
    // lines null, no positions are recorded. Output is written while the text is read, without a
    // tree in between.
    Text_Parser(std::string_view text, std::string_view source, rtl::TStream& out, std::vector<TLinePos>* lines)
        : text_(text), source_(source), writer_(out), lines_(lines) {}

    // Exactly one root object is accepted, with nothing but blanks around it. What was written
    // before an error is not taken back, so the output is of no use after an exception.
    void Run() {
        writer_.WriteSignature();
        Skip();
        ParseObject();
        Skip();
        if (pos_ < text_.size()) Fail("End of text expected");
    }

private:
    // HexBytes relies on this not returning: its digit has no value on the failing path. The line
    // is that of the scan position, so for an absent token it is the line where the next one was
    // found.
    [[noreturn]] void Fail(const std::string& what) const {
        if (source_.empty()) throw EParserError(Format("%s (line %d)", what, line_));
        throw EParserError(Format("%s (%s, line %d)", what, source_, line_));
    }

    // Called just before a class name, a property name or an item's list begin is written, so each
    // entry pairs the start of that record with its line.
    void Mark() {
        if (lines_) lines_->push_back({writer_.Stream().Position(), line_});
    }

    // Blanks and line ends.
    void Skip() {
        // Line ends are counted only here. The count stays right because the other scanners stop
        // at a line end or, inside a string, refuse it.
        while (pos_ < text_.size()) {
            char c = text_[pos_];
            if (c == '\n') {
                ++line_;
            } else if (c == '\r') {
                ++line_;
                // CR LF is one line end: the LF is stepped over here and the CR by the common step
                // below. A CR alone counts as well.
                if (pos_ + 1 < text_.size() && text_[pos_ + 1] == '\n') ++pos_;
            } else if (c != ' ' && c != '\t') {
                return;
            }
            ++pos_;
        }
    }

    // Leaves pos_ on the character returned, so a caller takes it with ++pos_. A NUL byte in the
    // text gives the same answer as the end of the text.
    char Peek() {
        Skip();
        return pos_ < text_.size() ? text_[pos_] : '\0';
    }

    static bool IdentStart(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
    static bool IdentChar(char c) { return IdentStart(c) || (c >= '0' && c <= '9'); }
    static bool Digit(char c) { return c >= '0' && c <= '9'; }

    // An identifier, dotted when Dotted ("Font.Name", "DaModule.selottoDataSource").
    std::string Ident(bool dotted, const char* what) {
        Skip();
        size_t start = pos_;
        while (true) {
            // Every part needs a letter or underscore first, so "Font." fails after the dot.
            // Blanks are skipped only before the whole name: "Font .Name" ends at "Font".
            if (pos_ >= text_.size() || !IdentStart(text_[pos_])) Fail(std::string(what) + " expected");
            while (pos_ < text_.size() && IdentChar(text_[pos_])) ++pos_;
            if (!dotted || pos_ >= text_.size() || text_[pos_] != '.') break;
            ++pos_;
        }
        return std::string(text_.substr(start, pos_ - start));
    }

    // Tests without consuming: on true, pos_ stands on the word and the caller adds its length.
    // Case is ignored, and only a whole word counts, so "ending" is not "end".
    bool AtWord(std::string_view word) {
        Skip();
        if (text_.size() - pos_ < word.size()) return false;
        if (!rtl::SameText(text_.substr(pos_, word.size()), word)) return false;
        size_t after = pos_ + word.size();
        return after >= text_.size() || !IdentChar(text_[after]);
    }

    void Expect(char c) {
        if (Peek() != c) Fail(Format("'%s' expected", std::string(1, c)));
        ++pos_;
    }

    // The order in the stream is class name, instance name, properties, list end, children, list
    // end. Text_Writer::Object reads it back in the same order.
    void ParseObject() {
        if (++depth_ > Text_MaxNesting) Fail("Nesting too deep");
        if (!AtWord("object")) Fail("'object' expected");
        pos_ += 6;
        Mark();
        std::string first = Ident(false, "Class name");
        // In "object Form1: TForm1" the first identifier turns out to be the instance name once
        // the colon is seen. In "object TPanel" it is the class, and an empty name is written.
        std::string name, className = first;
        if (Peek() == ':') {
            ++pos_;
            name = first;
            className = Ident(false, "Class name");
        }
        writer_.WriteStr(className);
        writer_.WriteStr(name);
        bool children = false;
        while (true) {
            if (pos_ >= text_.size() || Peek() == '\0') Fail("'end' expected");
            if (AtWord("end")) {
                pos_ += 3;
                break;
            }
            if (AtWord("object")) {
                // The first child closes the property list. A later property would land among the
                // children, which is why it is refused below.
                if (!children) writer_.WriteListEnd();
                children = true;
                ParseObject();
                continue;
            }
            if (children) Fail("A property cannot follow a child object");
            ParseProperty();
        }
        // Without children the property list is still open here, so two list ends follow each
        // other: one for the properties, one for the empty child list.
        if (!children) writer_.WriteListEnd();
        writer_.WriteListEnd();
        --depth_;
    }

    void ParseProperty() {
        Skip();
        Mark();
        writer_.WriteStr(Ident(true, "Property name"));
        Expect('=');
        ParseValue();
    }

    // The first character decides the kind of value. A failure leaves depth_ raised, which does
    // not matter because the exception ends the whole parse.
    void ParseValue() {
        if (++depth_ > Text_MaxNesting) Fail("Nesting too deep");
        char c = Peek();
        if (c == '\'' || c == '#') {
            std::string s = StringPiece();
            // Joined pieces become one string, also across line ends. Without the plus they stay
            // apart: ('a' 'b') is a list of two strings, ('a' + 'b') a list of one.
            while (Peek() == '+') {
                ++pos_;
                char n = Peek();
                if (n != '\'' && n != '#') Fail("String expected");
                s += StringPiece();
            }
            writer_.WriteString(s);
        } else if (Digit(c) || c == '-' || c == '+' || c == '$') {
            Number();
        } else if (IdentStart(c)) {
            writer_.WriteIdent(Ident(true, "Identifier"));
        } else if (c == '[') {
            ++pos_;
            std::vector<std::string> members;
            // "[]" is a valid empty set, but a comma must be followed by a name, so "[a,]" fails.
            if (Peek() != ']') {
                members.push_back(Ident(false, "Identifier"));
                while (Peek() == ',') {
                    ++pos_;
                    members.push_back(Ident(false, "Identifier"));
                }
            }
            Expect(']');
            writer_.WriteSet(members);
        } else if (c == '(') {
            ++pos_;
            writer_.WriteListBegin();
            while (Peek() != ')') {
                if (pos_ >= text_.size()) Fail("')' expected");
                ParseValue();
            }
            ++pos_;
            writer_.WriteListEnd();
        } else if (c == '{') {
            ++pos_;
            writer_.WriteBinary(HexBytes());
        } else if (c == '<') {
            ++pos_;
            // After the type come the items, each as list begin, properties, list end. One more
            // list end closes the collection, so an empty "<>" is the type and a single list end.
            writer_.WriteValue(vaCollection);
            while (AtWord("item")) {
                pos_ += 4;
                Mark();
                writer_.WriteListBegin();
                while (!AtWord("end")) {
                    if (pos_ >= text_.size() || Peek() == '\0') Fail("'end' expected");
                    ParseProperty();
                }
                pos_ += 3;
                writer_.WriteListEnd();
            }
            Expect('>');
            writer_.WriteListEnd();
        } else {
            Fail("Value expected");
        }
        --depth_;
    }

    // 'text' pieces and #code characters, side by side: 'Line 1'#13#10'Line 2'.
    std::string StringPiece() {
        std::string s;
        while (pos_ < text_.size() && (text_[pos_] == '\'' || text_[pos_] == '#')) {
            if (text_[pos_] == '\'') {
                ++pos_;
                while (true) {
                    if (pos_ >= text_.size() || text_[pos_] == '\n' || text_[pos_] == '\r') Fail("Unterminated string");
                    if (text_[pos_] == '\'') {
                        // A doubled quote stands for one quote, so 'it''s' gives it's. A single
                        // one ends the quoted part.
                        if (pos_ + 1 < text_.size() && text_[pos_ + 1] == '\'') {
                            s += '\'';
                            pos_ += 2;
                            continue;
                        }
                        ++pos_;
                        break;
                    }
                    s += text_[pos_++];
                }
            } else {
                ++pos_;
                uint32_t code = 0;
                size_t start = pos_;
                // Stopping once the code passes 0x10FFFF keeps the sum within 32 bits: the largest
                // value reached is 1114111 * 10 + 9 = 11141119, which is then refused.
                while (pos_ < text_.size() && Digit(text_[pos_]) && code <= 0x10FFFF)
                    code = code * 10 + static_cast<uint32_t>(text_[pos_++] - '0');
                if (pos_ == start || code > 0x10FFFF) Fail("Character code expected");
                AppendUtf8(s, code);
            }
        }
        return s;
    }

    static void AppendUtf8(std::string& s, uint32_t code) {
        // For #233 (0xE9) the two-byte branch gives 0xC0 | 3 = 0xC3 and 0x80 | 0x29 = 0xA9.
        if (code < 0x80) {
            s += static_cast<char>(code);
        } else if (code < 0x800) {
            s += static_cast<char>(0xC0 | (code >> 6));
            s += static_cast<char>(0x80 | (code & 0x3F));
        } else if (code < 0x10000) {
            s += static_cast<char>(0xE0 | (code >> 12));
            s += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            s += static_cast<char>(0x80 | (code & 0x3F));
        } else {
            s += static_cast<char>(0xF0 | (code >> 18));
            s += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
            s += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
            s += static_cast<char>(0x80 | (code & 0x3F));
        }
    }

    // The caller has already seen a digit, a sign or '$' at pos_. A fraction or an exponent makes
    // the number a float: "5" is written as an integer, "5.0" and "5e0" as floats.
    void Number() {
        size_t start = pos_;
        bool negative = false;
        if (text_[pos_] == '-' || text_[pos_] == '+') negative = text_[pos_++] == '-';
        if (pos_ < text_.size() && text_[pos_] == '$') {
            ++pos_;
            size_t digits = pos_;
            while (pos_ < text_.size() && std::isxdigit(static_cast<unsigned char>(text_[pos_]))) ++pos_;
            uint64_t v = 0;
            auto [p, ec] = std::from_chars(text_.data() + digits, text_.data() + pos_, v, 16);
            // The magnitude is limited to INT64_MAX before the sign is applied, so the negation
            // cannot overflow. "-$FF" gives -255.
            if (pos_ == digits || ec != std::errc() || v > static_cast<uint64_t>(INT64_MAX)) Fail("Invalid number");
            writer_.WriteInteger(negative ? -static_cast<int64_t>(v) : static_cast<int64_t>(v));
            return;
        }
        size_t digits = pos_;
        while (pos_ < text_.size() && Digit(text_[pos_])) ++pos_;
        if (pos_ == digits) Fail("Invalid number");
        bool isFloat = false;
        if (pos_ + 1 < text_.size() && text_[pos_] == '.' && Digit(text_[pos_ + 1])) {
            isFloat = true;
            ++pos_;
            while (pos_ < text_.size() && Digit(text_[pos_])) ++pos_;
        }
        if (pos_ < text_.size() && (text_[pos_] == 'e' || text_[pos_] == 'E')) {
            isFloat = true;
            ++pos_;
            if (pos_ < text_.size() && (text_[pos_] == '+' || text_[pos_] == '-')) ++pos_;
            size_t exp = pos_;
            while (pos_ < text_.size() && Digit(text_[pos_])) ++pos_;
            if (pos_ == exp) Fail("Invalid number");
        }
        // Without this test "12abc" inside a list would be read as two values, 12 and abc.
        if (pos_ < text_.size() && IdentChar(text_[pos_])) Fail("Invalid number");
        // from_chars accepts a leading minus but no plus, so the plus is left out. With the minus
        // included, the lowest 64-bit integer can be converted too.
        const char* first = text_.data() + (text_[start] == '+' ? start + 1 : start);
        const char* last = text_.data() + pos_;
        if (isFloat) {
            double v = 0;
            auto [p, ec] = std::from_chars(first, last, v);
            if (ec != std::errc() || p != last || !std::isfinite(v)) Fail("Invalid number");
            writer_.WriteFloat(v);
        } else {
            int64_t v = 0;
            auto [p, ec] = std::from_chars(first, last, v);
            if (ec != std::errc() || p != last) Fail("Integer out of range");
            writer_.WriteInteger(v);
        }
    }

    // half holds the first digit of a pair, or -1 between pairs. Peek skips blanks and line ends,
    // so "4 1" is the byte 0x41. At the end of the text Peek gives '\0', which fails as a
    // non-digit.
    std::string HexBytes() {
        std::string bytes;
        int half = -1;
        while (true) {
            char c = Peek();
            if (c == '}') {
                ++pos_;
                break;
            }
            int v;
            if (c >= '0' && c <= '9')
                v = c - '0';
            else if (c >= 'A' && c <= 'F')
                v = c - 'A' + 10;
            else if (c >= 'a' && c <= 'f')
                v = c - 'a' + 10;
            else
                Fail("Hexadecimal digit expected");
            ++pos_;
            if (half < 0) {
                half = v;
            } else {
                bytes += static_cast<char>(half * 16 + v);
                half = -1;
            }
        }
        if (half >= 0) Fail("Odd number of hexadecimal digits");
        return bytes;
    }

    std::string_view text_;
    std::string_view source_;
    TWriter writer_;
    std::vector<TLinePos>* lines_;
    // Never beyond text_.size(); the unsigned subtraction in AtWord depends on that.
    size_t pos_ = 0;
    int line_ = 1;
    int depth_ = 0;
};

// ---- binary -> text ---------------------------------------------------------------------------------------------

class Text_Writer {
public:
    explicit Text_Writer(rtl::TStream& in) : reader_(in) {}

    // Good for one call, since the text is moved out. Only the root object is read; anything
    // behind it in the stream is not looked at.
    std::string Run() {
        reader_.ReadSignature();
        Object(0);
        return std::move(out_);
    }

private:
    void Indent(int n) { out_.append(static_cast<size_t>(n), ' '); }

    void Enter() {
        if (++depth_ > Text_MaxNesting) throw rtl::EReadError("Invalid stream format");
    }

    void Object(int indent) {
        Enter();
        std::string className = reader_.ReadStr();
        std::string name = reader_.ReadStr();
        Indent(indent);
        out_ += "object " + (name.empty() ? className : name + ": " + className) + "\n";
        Properties(indent + 2);
        while (!reader_.EndOfList()) Object(indent + 2);
        // EndOfList only tests for the mark, ReadListEnd takes it. Properties has taken the first
        // of the object's two marks, this is the second.
        reader_.ReadListEnd();
        Indent(indent);
        out_ += "end\n";
        --depth_;
    }

    void Properties(int indent) {
        while (!reader_.EndOfList()) {
            Indent(indent);
            out_ += reader_.ReadStr() + " = ";
            Value(indent);
            out_ += "\n";
        }
        reader_.ReadListEnd();
    }

    void Value(int indent) {
        Enter();
        // NextValue only looks ahead; the read call in each case takes the type together with the
        // content.
        switch (reader_.NextValue()) {
        case vaList:
            reader_.ReadListBegin();
            out_ += "(";
            while (!reader_.EndOfList()) {
                out_ += "\n";
                Indent(indent + 2);
                Value(indent + 2);
            }
            reader_.ReadListEnd();
            out_ += ")";
            break;
        case vaInt8:
        case vaInt16:
        case vaInt32:
        case vaInt64: out_ += std::to_string(reader_.ReadInt64()); break;
        case vaDouble: out_ += FloatText(reader_.ReadFloat()); break;
        case vaString: StringText(reader_.ReadString(), indent); break;
        case vaIdent:
        case vaFalse:
        case vaTrue:
        case vaNil: out_ += reader_.ReadIdent(); break;
        case vaBinary: BinaryText(reader_.ReadBinary(), indent); break;
        case vaSet: {
            out_ += "[";
            bool first = true;
            for (const std::string& m : reader_.ReadSet()) {
                if (!first) out_ += ", ";
                out_ += m;
                first = false;
            }
            out_ += "]";
            break;
        }
        case vaCollection:
            reader_.ReadValue();
            out_ += "<";
            while (!reader_.EndOfList()) {
                TValueType next = reader_.NextValue();
                // An item may have an integer in front of its list. The text form has no place for
                // it, so it is read and dropped. The range test needs the integer types to be
                // neighbours in TValueType.
                if (next >= vaInt8 && next <= vaInt64) reader_.ReadInt64();
                reader_.ReadListBegin();
                out_ += "\n";
                Indent(indent + 2);
                out_ += "item\n";
                Properties(indent + 4);
                Indent(indent + 2);
                out_ += "end";
            }
            reader_.ReadListEnd();
            out_ += ">";
            break;
        default: throw rtl::EReadError("Invalid stream format");
        }
        --depth_;
    }

    static std::string FloatText(double v) {
        // Infinities and NaN have no spelling that Text_Parser::Number would accept.
        if (!std::isfinite(v)) throw rtl::EWriteError("Invalid floating point value");
        char buf[64];
        auto [p, ec] = std::to_chars(buf, buf + sizeof buf, v);
        std::string s(buf, p);
        // to_chars gives the shortest text that reads back as the same value, "5" for 5.0. The
        // added ".0" keeps it a float when the text is parsed again.
        if (s.find_first_of(".eE") == std::string::npos) s += ".0";
        return s;
    }

    // Printable runs in quotes ('' for a quote), control characters as #n, long texts in pieces joined by "+" on
    // following lines (never inside a UTF-8 sequence).
    void StringText(const std::string& s, int indent) {
        if (s.empty()) {
            out_ += "''";
            return;
        }
        constexpr size_t kPiece = 64;
        size_t run = 0;
        bool quoted = false;
        for (size_t i = 0; i < s.size(); ++i) {
            unsigned char c = static_cast<unsigned char>(s[i]);
            bool continuation = (c & 0xC0) == 0x80;
            // Breaking only before a byte that starts a character can make a piece longer than 64
            // bytes: 63 letters and a four-byte character give 67. A text of exactly 64 bytes gets
            // no plus, as no further byte follows.
            if (run >= kPiece && !continuation) {
                if (quoted) out_ += "'";
                out_ += " +\n";
                Indent(indent + 2);
                quoted = false;
                run = 0;
            }
            // A control character closes the open quote first, so "a", line feed, "b" becomes
            // 'a'#10'b'. Bytes from 128 up go out unchanged inside the quotes.
            if (c < 32 || c == 127) {
                if (quoted) out_ += "'";
                quoted = false;
                out_ += "#" + std::to_string(c);
            } else {
                if (!quoted) out_ += "'";
                quoted = true;
                if (c == '\'')
                    out_ += "''";
                else
                    out_ += static_cast<char>(c);
            }
            ++run;
        }
        if (quoted) out_ += "'";
    }

    void BinaryText(const std::string& bytes, int indent) {
        static const char* digits = "0123456789ABCDEF";
        out_ += "{";
        for (size_t i = 0; i < bytes.size(); ++i) {
            // 32 bytes make a line of 64 digits. Without bytes the result is "{}".
            if (i % 32 == 0) {
                out_ += "\n";
                Indent(indent + 2);
            }
            unsigned char c = static_cast<unsigned char>(bytes[i]);
            out_ += digits[c >> 4];
            out_ += digits[c & 15];
        }
        out_ += "}";
    }

    TReader reader_;
    std::string out_;
    int depth_ = 0;
};

} // namespace

void ObjectTextToBinary(std::string_view Text, rtl::TStream& Output, std::vector<TLinePos>* Lines) {
    Text_Parser(Text, {}, Output, Lines).Run();
}

namespace detail {
void ObjectTextToBinary(std::string_view Text, std::string_view Source, rtl::TStream& Output,
                        std::vector<TLinePos>* Lines) {
    Text_Parser(Text, Source, Output, Lines).Run();
}
} // namespace detail

std::string ObjectBinaryToText(rtl::TStream& Input) {
    return Text_Writer(Input).Run();
}

} // namespace vcl
