// Record conditions and the filtered view (DBFilter.h): a tokenizer, a recursive-descent parser into a small tree,
// binding of names and literals to a record layout, and evaluation on raw records.
#include "platform/db/DBFilter.h"

#include "platform/rtl/DateTime.h"
#include "platform/rtl/SysUtils.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <numeric>

namespace db {

namespace {

// The deepest nesting of parentheses and NOTs a condition may have (a guard for the parser's stack).
constexpr int DBFilter_FilterMaxDepth = 200;

// The parser's one token of lookahead. Word is a bare identifier and may turn out to be a keyword;
// Name came from brackets or double quotes and is never taken for one, so [and] is a field. A
// freshly reset token is End, which is how Advance reports the end of the text.
struct DBFilter_FilterToken {
    enum Kind { End, Word, Name, Quoted, Number, Symbol } TokenKind = End;
    std::string Text;
    size_t Pos = 0;
};

// A value while a record is tested: null, a number (dates and times as day numbers) or a text.
struct DBFilter_FilterValue {
    // DBFilter_Value returns an untouched value for a null, so Null has to stay the default.
    enum Kind { Null, Number, String } ValueKind = Null;
    double Num = 0;
    std::string Str;
};

bool DBFilter_IsDateType(TFieldType t) {
    return t == ftDate || t == ftTime || t == ftDateTime || t == ftTimeStamp;
}

} // namespace

// The parser fills the kind, Text and Num; for a field, Column and Desc get their values only in
// DBFilter_Bind, and evaluation reads the record through Desc.
struct FilterOperand {
    enum Kind { Field, Literal, Number, Null } OperandKind = Null;
    // A number keeps its digits here as typed, because a text field and LIKE test it as text.
    std::string Text; // a field's name or a text literal
    double Num = 0;
    int Column = -1;
    FieldDesc Desc;
};

// And and Or own both A and B, Not owns A alone, and the other kinds are leaves that use Operands.
// Evaluation dereferences these without checking, so the parser must fill what each kind needs.
struct FilterNode {
    enum Kind { And, Or, Not, Compare, Like, In, IsNull } NodeKind = Compare;
    std::string Op; // Compare: "=", "<>", "<", ">", "<=", ">="
    // Set by IS NOT NULL, NOT LIKE and NOT IN. A NOT in front of a condition gets a node of its
    // own instead.
    bool Negate = false;
    std::unique_ptr<FilterNode> A, B;
    std::vector<FilterOperand> Operands; // Compare, Like: 2; In: the tested one, then the list; IsNull: 1
};

namespace {

class DBFilter_FilterParser {
public:
    // Reading the first token here sets up the rule the parsing methods rely on: tok_ is the next
    // token not yet consumed.
    explicit DBFilter_FilterParser(std::string_view text) : text_(text) { Advance(); }

    // A text with nothing but blanks and comments gives a null tree, which FilterCondition treats
    // as accepting each record. Leftover tokens are an error: in "A = 1 B = 2" the condition stops
    // at B.
    std::unique_ptr<FilterNode> Parse() {
        if (tok_.TokenKind == DBFilter_FilterToken::End) return nullptr;
        auto node = Condition(0);
        if (tok_.TokenKind != DBFilter_FilterToken::End) Fail("AND, OR or the end");
        return node;
    }

private:
    [[noreturn]] void Fail(const std::string& expected) const {
        std::string near = tok_.TokenKind == DBFilter_FilterToken::End ? "the end" : "'" + tok_.Text + "'";
        throw EDatabaseError("Filter expression error: expected " + expected + " at " + near + " in \"" +
                             rtl::Trim(text_) + "\"");
    }
    bool IsWord(std::string_view w) const {
        return tok_.TokenKind == DBFilter_FilterToken::Word && rtl::SameText(tok_.Text, w);
    }
    bool IsSymbol(std::string_view s) const { return tok_.TokenKind == DBFilter_FilterToken::Symbol && tok_.Text == s; }

    // The OR level, which binds loosest. The loop groups to the left, so a OR b OR c becomes (a OR
    // b) OR c, and depth grows only with parentheses and NOTs, not with the length of a chain.
    std::unique_ptr<FilterNode> Condition(int depth) {
        if (depth > DBFilter_FilterMaxDepth) Fail("a less deeply nested condition");
        auto left = Term(depth);
        while (IsWord("or")) {
            Advance();
            auto node = std::make_unique<FilterNode>();
            node->NodeKind = FilterNode::Or;
            node->A = std::move(left);
            node->B = Term(depth);
            left = std::move(node);
        }
        return left;
    }

    // AND binds tighter than OR because its operands are gathered here first: A = 1 OR B = 2 AND C
    // = 3 becomes Or(A = 1, And(B = 2, C = 3)).
    std::unique_ptr<FilterNode> Term(int depth) {
        auto left = Factor(depth);
        while (IsWord("and")) {
            Advance();
            auto node = std::make_unique<FilterNode>();
            node->NodeKind = FilterNode::And;
            node->A = std::move(left);
            node->B = Factor(depth);
            left = std::move(node);
        }
        return left;
    }

    // A NOT, a parenthesized condition or a single test. NOT takes just the next factor, so NOT A
    // = 1 AND B = 2 reads as And(Not(A = 1), B = 2).
    std::unique_ptr<FilterNode> Factor(int depth) {
        if (depth > DBFilter_FilterMaxDepth) Fail("a less deeply nested condition");
        if (IsWord("not")) {
            Advance();
            auto node = std::make_unique<FilterNode>();
            node->NodeKind = FilterNode::Not;
            node->A = Factor(depth + 1);
            return node;
        }
        if (IsSymbol("(")) {
            Advance();
            // Parentheses leave no node behind; the shape of the returned subtree already carries
            // the grouping.
            auto node = Condition(depth + 1);
            if (!IsSymbol(")")) Fail("\")\"");
            Advance();
            return node;
        }
        auto node = std::make_unique<FilterNode>();
        // The left operand is read before the kind of test is known; the branches below set
        // NodeKind from what follows it.
        node->Operands.push_back(Operand());
        if (tok_.TokenKind == DBFilter_FilterToken::Symbol &&
            (tok_.Text == "=" || tok_.Text == "<>" || tok_.Text == "!=" || tok_.Text == "<" || tok_.Text == ">" ||
             tok_.Text == "<=" || tok_.Text == ">=")) {
            node->NodeKind = FilterNode::Compare;
            // Both spellings of "not equal" are stored as one, so DBFilter_Eval has to know only
            // "<>".
            node->Op = tok_.Text == "!=" ? "<>" : tok_.Text;
            Advance();
            node->Operands.push_back(Operand());
            return node;
        }
        if (IsWord("is")) {
            Advance();
            node->NodeKind = FilterNode::IsNull;
            if (IsWord("not")) {
                node->Negate = true;
                Advance();
            }
            if (!IsWord("null")) Fail("NULL");
            Advance();
            return node;
        }
        // This NOT stands after the operand, as in Name NOT LIKE 'A%', and must lead to LIKE or
        // IN.
        if (IsWord("not")) {
            node->Negate = true;
            Advance();
            if (!IsWord("like") && !IsWord("in")) Fail("LIKE or IN");
        }
        if (IsWord("like")) {
            Advance();
            node->NodeKind = FilterNode::Like;
            node->Operands.push_back(Operand());
            return node;
        }
        if (IsWord("in")) {
            Advance();
            node->NodeKind = FilterNode::In;
            if (!IsSymbol("(")) Fail("\"(\"");
            Advance();
            // One item is read before the loop, so an empty list, IN (), fails in Operand at the
            // closing parenthesis.
            node->Operands.push_back(Operand());
            while (IsSymbol(",")) {
                Advance();
                node->Operands.push_back(Operand());
            }
            if (!IsSymbol(")")) Fail("\",\" or \")\"");
            Advance();
            return node;
        }
        // A lone operand is not a condition, even for a boolean field: it has to be written as
        // Active = 1 or Active = 'true'. Fail does not return, so no return statement is needed
        // here.
        Fail("a comparison, IS NULL, LIKE or IN");
    }

    // Consumes one operand and leaves tok_ on the token after it.
    FilterOperand Operand() {
        FilterOperand o;
        switch (tok_.TokenKind) {
        case DBFilter_FilterToken::Name:
            o.OperandKind = FilterOperand::Field;
            o.Text = tok_.Text;
            break;
        case DBFilter_FilterToken::Word:
            if (IsWord("null")) {
                o.OperandKind = FilterOperand::Null;
            } else if (IsWord("and") || IsWord("or") || IsWord("not") || IsWord("like") || IsWord("in") ||
                       IsWord("is")) {
                // A field that shares its name with a keyword has to be written in brackets or
                // double quotes, which arrive as Name and skip this test.
                Fail("a field name or a value");
            } else {
                o.OperandKind = FilterOperand::Field;
                o.Text = tok_.Text;
            }
            break;
        case DBFilter_FilterToken::Quoted:
            o.OperandKind = FilterOperand::Literal;
            o.Text = tok_.Text;
            break;
        case DBFilter_FilterToken::Number: {
            o.OperandKind = FilterOperand::Number;
            // The tokenizer accepts any run of digits and dots, so a text like 1.2.3 arrives as
            // one token and it is left to the conversion to judge it. The second test keeps
            // infinities and NaN out of the tree.
            if (!rtl::TryStrToFloat(tok_.Text, o.Num) || !std::isfinite(o.Num)) Fail("a number");
            o.Text = tok_.Text;
            break;
        }
        default:
            // The minus sign is a symbol of its own, so a negative number is put together here.
            // Only a number may follow: -[Qty] and --5 are errors.
            if (IsSymbol("-")) {
                Advance();
                if (tok_.TokenKind != DBFilter_FilterToken::Number) Fail("a number");
                // The nested call sees a Number token, so it goes one level deep and also moves
                // past the number; that is why this branch returns without the Advance below. For
                // -5, Num becomes -5 and Text "-5".
                o = Operand();
                o.Num = -o.Num;
                o.Text = "-" + o.Text;
                return o;
            }
            Fail("a field name or a value");
        }
        Advance();
        return o;
    }

    void SkipBlanks() {
        for (;;) {
            while (pos_ < text_.size() && std::isspace(static_cast<unsigned char>(text_[pos_]))) ++pos_;
            if (text_.substr(pos_, 2) != "/*") return;
            size_t end = text_.find("*/", pos_ + 2);
            pos_ = end == std::string_view::npos ? text_.size() : end + 2;
        }
    }

    // The text up to the closing character Close (doubled: one such character in the text).
    std::string Quoted(char Close, const char* what) {
        // Entered with pos_ on the opening character and left with pos_ just behind the closing
        // one.
        std::string value;
        ++pos_;
        for (;;) {
            if (pos_ >= text_.size()) {
                // Advance has already reset tok_, so without this the message would say "the end";
                // it names the character that was awaited instead.
                tok_ = {DBFilter_FilterToken::Symbol, std::string(1, Close), pos_};
                Fail(what);
            }
            if (text_[pos_] == Close) {
                // Doubling works for both quote marks, so 'It''s' gives It's, but not for
                // brackets: a bracketed name ends at its first "]".
                if (Close != ']' && pos_ + 1 < text_.size() && text_[pos_ + 1] == Close) {
                    value += Close;
                    pos_ += 2;
                    continue;
                }
                ++pos_;
                return value;
            }
            value += text_[pos_++];
        }
    }

    // Replaces tok_ with the next token and moves pos_ behind it. At the end of the text tok_
    // stays End, however often this is called.
    void Advance() {
        SkipBlanks();
        tok_ = DBFilter_FilterToken{};
        tok_.Pos = pos_;
        if (pos_ >= text_.size()) return;
        const char c = text_[pos_];
        // The casts matter: passing a negative char, as UTF-8 bytes can be, to the cctype
        // functions is undefined.
        auto isWordChar = [](char ch) { return std::isalnum(static_cast<unsigned char>(ch)) || ch == '_'; };
        if (std::isalpha(static_cast<unsigned char>(c)) || c == '_') {
            size_t start = pos_;
            while (pos_ < text_.size() && isWordChar(text_[pos_])) ++pos_;
            tok_.TokenKind = DBFilter_FilterToken::Word;
            tok_.Text = std::string(text_.substr(start, pos_ - start));
        } else if (std::isdigit(static_cast<unsigned char>(c)) ||
                   (c == '.' && pos_ + 1 < text_.size() && std::isdigit(static_cast<unsigned char>(text_[pos_ + 1])))) {
            size_t start = pos_;
            while (pos_ < text_.size() && (std::isdigit(static_cast<unsigned char>(text_[pos_])) || text_[pos_] == '.'))
                ++pos_;
            if (pos_ < text_.size() && (text_[pos_] == 'e' || text_[pos_] == 'E')) {
                // An exponent is taken only when a digit follows it, otherwise pos_ stays before
                // the letter: 1e5 is one number, while 12em gives the number 12 and the word em.
                size_t e = pos_ + 1;
                if (e < text_.size() && (text_[e] == '+' || text_[e] == '-')) ++e;
                if (e < text_.size() && std::isdigit(static_cast<unsigned char>(text_[e]))) {
                    pos_ = e;
                    while (pos_ < text_.size() && std::isdigit(static_cast<unsigned char>(text_[pos_]))) ++pos_;
                }
            }
            tok_.TokenKind = DBFilter_FilterToken::Number;
            tok_.Text = std::string(text_.substr(start, pos_ - start));
        } else if (c == '[') {
            tok_.Text = Quoted(']', "a closing \"]\"");
            tok_.TokenKind = DBFilter_FilterToken::Name;
        } else if (c == '"') {
            tok_.Text = Quoted('"', "a closing double quote");
            tok_.TokenKind = DBFilter_FilterToken::Name;
        } else if (c == '\'') {
            tok_.Text = Quoted('\'', "a closing quote");
            tok_.TokenKind = DBFilter_FilterToken::Quoted;
        } else {
            // Two-character operators are tried first, or "<=" would come out as "<" and "=". Any
            // other character becomes a symbol as well, and the parser rejects those it has no use
            // for.
            std::string_view two = text_.substr(pos_, 2);
            tok_.TokenKind = DBFilter_FilterToken::Symbol;
            if (two == "<=" || two == ">=" || two == "<>" || two == "!=") {
                tok_.Text = std::string(two);
                pos_ += 2;
            } else {
                tok_.Text = std::string(1, c);
                ++pos_;
            }
        }
    }

    // A view only, so the text must outlive the parser. Tokens and operands hold copies, so the
    // finished tree does not refer back to it.
    std::string_view text_;
    size_t pos_ = 0;
    DBFilter_FilterToken tok_;
};

// ---- binding

// A literal compared with a field, turned into the field's kind.
void DBFilter_ConvertLiteral(FilterOperand& lit, const FieldDesc& f) {
    // A null has nothing to convert, and a field keeps its own kind.
    if (lit.OperandKind == FilterOperand::Null || lit.OperandKind == FilterOperand::Field) return;
    const FieldStorage storage = StorageOf(f.DataType);
    if (storage == FieldStorage::Text) {
        // The digits as typed are compared, so Code = 007 looks for "007" and not for "7".
        if (lit.OperandKind == FilterOperand::Number) lit.OperandKind = FilterOperand::Literal;
        return;
    }
    // A plain number is kept even against a date field, where it is compared as a day number.
    if (lit.OperandKind == FilterOperand::Number) return;
    double v = 0;
    if (DBFilter_IsDateType(f.DataType)) {
        rtl::TDateTime d;
        // The ISO form is tried first, so it wins for a text that both functions would accept.
        if (rtl::TryISOToDate(lit.Text, d) || rtl::TryStrToDateTime(lit.Text, d)) {
            v = d;
        } else {
            throw EDatabaseError(rtl::Format("'%s' is not a valid date", lit.Text));
        }
    } else if (f.DataType == ftBoolean && (rtl::SameText(lit.Text, "true") || rtl::SameText(lit.Text, "false"))) {
        v = rtl::SameText(lit.Text, "true") ? 1 : 0;
    } else if (!rtl::TryStrToFloat(lit.Text, v)) {
        throw EDatabaseError(rtl::Format("'%s' is not a valid floating point value", lit.Text));
    }
    // Text keeps its old spelling, but comparisons and lists, the users of converted operands,
    // read Num from here on.
    lit.OperandKind = FilterOperand::Number;
    lit.Num = v;
}

// Resolves names from the leaves up and copies each field's description into its operand, so
// evaluation needs no layout. An unknown name throws and may leave the tree partly bound.
void DBFilter_Bind(FilterNode& node, const RecordLayout& layout) {
    if (node.A) DBFilter_Bind(*node.A, layout);
    if (node.B) DBFilter_Bind(*node.B, layout);
    // The first field of the test sets the kind for its literals, on whichever side it stands: Qty
    // IN ('1', '2') compares with the numbers 1 and 2. The pointer stays valid because Operands is
    // not resized here.
    const FieldDesc* field = nullptr;
    for (FilterOperand& o : node.Operands) {
        if (o.OperandKind != FilterOperand::Field) continue;
        o.Column = layout.IndexOf(o.Text);
        if (o.Column < 0) throw EDatabaseError(rtl::Format("Field '%s' not found", o.Text));
        o.Desc = layout.Fields()[static_cast<size_t>(o.Column)];
        if (!field) field = &o.Desc;
    }
    // LIKE reads its operands as texts; comparisons and lists read literals in the field's kind.
    if (field && node.NodeKind != FilterNode::Like)
        for (FilterOperand& o : node.Operands) DBFilter_ConvertLiteral(o, *field);
}

// ---- evaluation

DBFilter_FilterValue DBFilter_Value(const FilterOperand& o, const char* record, bool asText) {
    // Returned as it is for a null. With asText, which LIKE uses, whatever is not null comes back
    // as a String.
    DBFilter_FilterValue v;
    switch (o.OperandKind) {
    case FilterOperand::Null: return v;
    case FilterOperand::Literal:
        v.ValueKind = DBFilter_FilterValue::String;
        v.Str = o.Text;
        return v;
    case FilterOperand::Number:
        if (asText) {
            v.ValueKind = DBFilter_FilterValue::String;
            v.Str = o.Text;
        } else {
            v.ValueKind = DBFilter_FilterValue::Number;
            v.Num = o.Num;
        }
        return v;
    case FilterOperand::Field: break;
    }
    const FieldDesc& f = o.Desc;
    // Must come before the reads below, or a null field's stored bytes would be taken for a real
    // value.
    if (IsNullValue(f, record)) return v;
    const char* p = record + f.Offset;
    switch (StorageOf(f.DataType)) {
    case FieldStorage::Text:
        v.ValueKind = DBFilter_FilterValue::String;
        v.Str = std::string(TextValue(f, record));
        return v;
    case FieldStorage::Int32: v.Num = ReadInt32(p); break;
    case FieldStorage::Int64:
        // ftBCD is held as a whole number of ten-thousandths: 125000 stands for 12.5.
        v.Num = f.DataType == ftBCD ? static_cast<double>(ReadInt64(p)) / 10000.0 : static_cast<double>(ReadInt64(p));
        break;
    case FieldStorage::Double: v.Num = ReadDouble(p); break;
    }
    if (asText) {
        v.ValueKind = DBFilter_FilterValue::String;
        v.Str = ValueText(f, record);
    } else {
        v.ValueKind = DBFilter_FilterValue::Number;
    }
    return v;
}

// <0, 0, >0; both values not null.
int DBFilter_Compare(const DBFilter_FilterValue& a, const DBFilter_FilterValue& b) {
    // Two numbers compare by value. Any other pair compares as text, byte by byte and with regard
    // to case, so "10" sorts before "9" and 'abc' differs from 'ABC', although LIKE treats those
    // two as the same.
    if (a.ValueKind == DBFilter_FilterValue::Number && b.ValueKind == DBFilter_FilterValue::Number)
        return a.Num < b.Num ? -1 : (a.Num > b.Num ? 1 : 0);
    // A mixed pair can remain after binding, for example a text field against a numeric one, or
    // two constants in a test without any field.
    const std::string sa = a.ValueKind == DBFilter_FilterValue::Number ? rtl::FloatToStr(a.Num) : a.Str;
    const std::string sb = b.ValueKind == DBFilter_FilterValue::Number ? rtl::FloatToStr(b.Num) : b.Str;
    const int r = sa.compare(sb);
    return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

char DBFilter_Lower(char c) {
    // Bytes outside A to Z pass unchanged, so UTF-8 sequences are compared exactly and the locale
    // plays no part.
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// The length of the UTF-8 character starting at S[i] (a stray continuation byte counts alone).
size_t DBFilter_CharLength(std::string_view s, size_t i) {
    // Lets "_" and the retry after "%" move by whole characters: for a letter stored as C3 A9 the
    // result is 2, not 1. It is at least 1, so i must be inside the text.
    size_t n = 1;
    while (i + n < s.size() && (static_cast<unsigned char>(s[i + n]) & 0xC0) == 0x80) ++n;
    return n;
}

// % and _ wildcards, ASCII letters without regard to case; iterative with one backtrack point, so no pattern costs
// more than the product of the two lengths.
bool DBFilter_Like(std::string_view s, std::string_view p) {
    // starP is the position of the latest "%" in the pattern, npos while there is none, and starS
    // is where in the text the part behind it was last tried.
    size_t si = 0, pi = 0, starP = std::string_view::npos, starS = 0;
    while (si < s.size()) {
        if (pi < p.size() && p[pi] == '%') {
            // "%" first matches nothing. It and "_" are tested before plain equality, so a pattern
            // has no way to ask for either character itself.
            starP = pi++;
            starS = si;
        } else if (pi < p.size() && p[pi] == '_') {
            si += DBFilter_CharLength(s, si);
            ++pi;
        } else if (pi < p.size() && DBFilter_Lower(p[pi]) == DBFilter_Lower(s[si])) {
            ++si;
            ++pi;
        } else if (starP != std::string_view::npos) {
            // On a mismatch the latest "%" swallows one more character and the pattern resumes
            // behind it. With "abcbd" and "a%bd", the try at the first b fails on c, the next
            // fails at c, and the one at the second b succeeds.
            pi = starP + 1;
            starS += DBFilter_CharLength(s, starS);
            si = starS;
        } else {
            return false;
        }
    }
    while (pi < p.size() && p[pi] == '%') ++pi;
    // The text is used up, so whatever is left of the pattern, apart from "%", would need more
    // characters. An empty text therefore matches an empty pattern or one made of "%" alone.
    return pi == p.size();
}

// Three-valued, as SQL: a comparison with a null is unknown, NOT of unknown stays unknown, and only a true
// condition accepts a record (so NOT ([Qty] > 5) does not accept a record whose Qty is null).
enum class DBFilter_FilterTruth { False, True, Unknown };

DBFilter_FilterTruth DBFilter_Truth(bool b) {
    return b ? DBFilter_FilterTruth::True : DBFilter_FilterTruth::False;
}

// Walks the tree for one record; field operands must have been bound to that record's layout
// first.
DBFilter_FilterTruth DBFilter_Eval(const FilterNode& n, const char* record) {
    switch (n.NodeKind) {
    case FilterNode::And: {
        const DBFilter_FilterTruth a = DBFilter_Eval(*n.A, record);
        // False settles an AND whatever the other side is, but Unknown does not. With Qty null and
        // Code 'Y', Qty > 5 AND Code = 'X' is False rather than Unknown, so a NOT around it
        // accepts the record.
        if (a == DBFilter_FilterTruth::False) return a;
        const DBFilter_FilterTruth b = DBFilter_Eval(*n.B, record);
        if (b == DBFilter_FilterTruth::False) return b;
        return a == DBFilter_FilterTruth::Unknown || b == DBFilter_FilterTruth::Unknown ? DBFilter_FilterTruth::Unknown
                                                                                        : DBFilter_FilterTruth::True;
    }
    case FilterNode::Or: {
        const DBFilter_FilterTruth a = DBFilter_Eval(*n.A, record);
        // The mirror of AND: True settles it, and an Unknown left side can still be turned into
        // True by the right one.
        if (a == DBFilter_FilterTruth::True) return a;
        const DBFilter_FilterTruth b = DBFilter_Eval(*n.B, record);
        if (b == DBFilter_FilterTruth::True) return b;
        return a == DBFilter_FilterTruth::Unknown || b == DBFilter_FilterTruth::Unknown ? DBFilter_FilterTruth::Unknown
                                                                                        : DBFilter_FilterTruth::False;
    }
    case FilterNode::Not: {
        const DBFilter_FilterTruth a = DBFilter_Eval(*n.A, record);
        if (a == DBFilter_FilterTruth::Unknown) return a;
        return a == DBFilter_FilterTruth::True ? DBFilter_FilterTruth::False : DBFilter_FilterTruth::True;
    }
    case FilterNode::IsNull:
        // The one test that gives a plain answer for a null. Comparing with Negate flips the
        // result for IS NOT NULL.
        return DBFilter_Truth((DBFilter_Value(n.Operands[0], record, false).ValueKind == DBFilter_FilterValue::Null) !=
                              n.Negate);
    case FilterNode::Like: {
        DBFilter_FilterValue a = DBFilter_Value(n.Operands[0], record, true);
        DBFilter_FilterValue b = DBFilter_Value(n.Operands[1], record, true);
        if (a.ValueKind == DBFilter_FilterValue::Null || b.ValueKind == DBFilter_FilterValue::Null)
            return DBFilter_FilterTruth::Unknown;
        return DBFilter_Truth(DBFilter_Like(a.Str, b.Str) != n.Negate);
    }
    case FilterNode::In: {
        DBFilter_FilterValue a = DBFilter_Value(n.Operands[0], record, false);
        // A null tested value stays Unknown for NOT IN too, so neither form accepts the record.
        if (a.ValueKind == DBFilter_FilterValue::Null) return DBFilter_FilterTruth::Unknown;
        bool unknown = false;
        // Operand 0 is the tested value, so the list starts at 1.
        for (size_t i = 1; i < n.Operands.size(); ++i) {
            DBFilter_FilterValue b = DBFilter_Value(n.Operands[i], record, false);
            if (b.ValueKind == DBFilter_FilterValue::Null) {
                unknown = true;
            } else if (DBFilter_Compare(a, b) == 0) {
                return DBFilter_Truth(!n.Negate);
            }
        }
        // With no match, a null in the list leaves the answer open. Qty NOT IN (1, NULL) therefore
        // accepts nothing: Qty 1 gives False and Qty 2 gives Unknown.
        return unknown ? DBFilter_FilterTruth::Unknown : DBFilter_Truth(n.Negate);
    }
    case FilterNode::Compare: {
        DBFilter_FilterValue a = DBFilter_Value(n.Operands[0], record, false);
        DBFilter_FilterValue b = DBFilter_Value(n.Operands[1], record, false);
        if (a.ValueKind == DBFilter_FilterValue::Null || b.ValueKind == DBFilter_FilterValue::Null)
            return DBFilter_FilterTruth::Unknown;
        const int c = DBFilter_Compare(a, b);
        if (n.Op == "=") return DBFilter_Truth(c == 0);
        if (n.Op == "<>") return DBFilter_Truth(c != 0);
        if (n.Op == "<") return DBFilter_Truth(c < 0);
        if (n.Op == ">") return DBFilter_Truth(c > 0);
        if (n.Op == "<=") return DBFilter_Truth(c <= 0);
        // Of the operators the parser stores, only ">=" is left here.
        return DBFilter_Truth(c >= 0);
    }
    }
    return DBFilter_FilterTruth::Unknown;
}

} // namespace

// These are defined here rather than in the header because FilterNode is complete only in this
// file, and destroying the tree needs the full type.
FilterCondition::FilterCondition() = default;
FilterCondition::~FilterCondition() = default;
FilterCondition::FilterCondition(FilterCondition&&) noexcept = default;
FilterCondition& FilterCondition::operator=(FilterCondition&&) noexcept = default;

// Checks the syntax only; names and literals are checked in Bind. A syntax error throws
// EDatabaseError.
FilterCondition FilterCondition::Parse(std::string_view text) {
    FilterCondition c;
    c.root_ = DBFilter_FilterParser(text).Parse();
    return c;
}

void FilterCondition::Bind(const RecordLayout& layout) {
    if (root_) DBFilter_Bind(*root_, layout);
}

// A condition without a tree accepts each record, and Unknown counts as a rejection.
bool FilterCondition::Matches(const char* record) const {
    return !root_ || DBFilter_Eval(*root_, record) == DBFilter_FilterTruth::True;
}

// ---- the filtered view

FilteredRecordStore::FilteredRecordStore(std::unique_ptr<RecordStore> base, FilterCondition condition,
                                         std::vector<RecordSortKey> order)
    : base_(std::move(base)), condition_(std::move(condition)), order_(std::move(order)) {
    // layout_ has to be set before Build, which looks up the sort columns in it. The condition is
    // not bound here, so it must arrive already bound to this layout.
    layout_ = base_->Layout();
    tableName_ = base_->TableName();
    Build();
}

// Fills view_, where entry i is the base position of the i-th visible record. This is the only
// place where records are tested and sorted.
void FilteredRecordStore::Build() {
    view_.clear();
    indexDirty_ = true;
    const int64_t n = base_->Count();
    for (int64_t i = 0; i < n; ++i)
        if (condition_.Matches(base_->Read(i))) view_.push_back(i);
    if (order_.empty()) return;
    // Keys read once per record, then a stable sort: equal keys keep the stored order.
    struct KeyedRow {
        int64_t Pos;
        std::vector<DBFilter_FilterValue> Keys;
    };
    std::vector<KeyedRow> rows;
    rows.reserve(view_.size());
    for (int64_t pos : view_) {
        KeyedRow row{pos, {}};
        const char* record = base_->Read(pos);
        for (const RecordSortKey& k : order_) {
            FilterOperand o;
            // For a field, DBFilter_Value needs just the kind and Desc, so an operand made by hand
            // gives sort keys with the same values the conditions see.
            o.OperandKind = FilterOperand::Field;
            o.Desc = layout_.Fields()[static_cast<size_t>(k.Column)];
            row.Keys.push_back(DBFilter_Value(o, record, false));
        }
        rows.push_back(std::move(row));
    }
    std::stable_sort(rows.begin(), rows.end(), [this](const KeyedRow& a, const KeyedRow& b) {
        for (size_t i = 0; i < order_.size(); ++i) {
            const DBFilter_FilterValue& x = a.Keys[i];
            const DBFilter_FilterValue& y = b.Keys[i];
            // A null ranks as 0 and a value as 1, so nulls come first in ascending order and last
            // in descending order; two nulls are equal and leave the decision to the next key.
            int c;
            if (x.ValueKind == DBFilter_FilterValue::Null || y.ValueKind == DBFilter_FilterValue::Null)
                c = (x.ValueKind == DBFilter_FilterValue::Null ? 0 : 1) -
                    (y.ValueKind == DBFilter_FilterValue::Null ? 0 : 1);
            else
                c = DBFilter_Compare(x, y);
            if (c != 0) return order_[i].Descending ? c > 0 : c < 0;
        }
        // Rows equal in each key must not count as less in either direction, or the sort would
        // lose its valid ordering.
        return false;
    });
    for (size_t i = 0; i < rows.size(); ++i) view_[i] = rows[i].Pos;
}

// Translates a view position to a base position, as the other methods do. The position is not
// checked, so it must lie within the view.
const char* FilteredRecordStore::Read(int64_t pos) {
    return base_->Read(view_[static_cast<size_t>(pos)]);
}

// The record is neither tested again nor moved: it stays visible in its place, even if it no
// longer meets the condition, until Reload.
void FilteredRecordStore::Update(int64_t pos, const char* record) {
    base_->Update(view_[static_cast<size_t>(pos)], record);
}

void FilteredRecordStore::Insert(int64_t pos, const char* record) {
    // The new record takes the base position of the visible record it goes in front of, or goes to
    // the end of the base. With view_ {2, 5, 9}, inserting at 1 gives at = 5 and then {2, 5, 6,
    // 10}.
    const int64_t at = pos < Count() ? view_[static_cast<size_t>(pos)] : base_->Count();
    base_->Insert(at, record);
    // Runs before the new entry is added, or that one would be shifted too. It visits the whole
    // view because a sorted view is not in ascending base order.
    for (int64_t& p : view_)
        if (p >= at) ++p;
    // The condition and the sort order are not applied to the new record; it shows at the
    // requested place until the next Build.
    view_.insert(view_.begin() + std::min(pos, Count()), at);
    indexDirty_ = true;
}

void FilteredRecordStore::Delete(int64_t pos) {
    // Taken before the erase below removes the entry. With view_ {2, 5, 9}, deleting at 1 leaves
    // {2, 8}.
    const int64_t at = view_[static_cast<size_t>(pos)];
    base_->Delete(at);
    view_.erase(view_.begin() + pos);
    for (int64_t& p : view_)
        if (p > at) --p;
    indexDirty_ = true;
}

uint64_t FilteredRecordStore::IdAt(int64_t pos) {
    return base_->IdAt(view_[static_cast<size_t>(pos)]);
}

// Goes from id to base position to view position. The result is -1 both for an unknown id and for
// a record the view does not show.
int64_t FilteredRecordStore::PositionOf(uint64_t id) {
    const int64_t at = base_->PositionOf(id);
    if (at < 0) return -1;
    // The reverse map is rebuilt only when a lookup needs it, so a run of inserts and deletes
    // costs one rebuild. It is cleared first because its old keys are shifted base positions.
    if (indexDirty_) {
        index_.clear();
        for (size_t i = 0; i < view_.size(); ++i) index_[view_[i]] = static_cast<int64_t>(i);
        indexDirty_ = false;
    }
    auto it = index_.find(at);
    return it == index_.end() ? -1 : it->second;
}

// The base must be refreshed first, since Build reads from it. This also brings edited and
// inserted records back under the condition and the sort order.
void FilteredRecordStore::Reload() {
    base_->Reload();
    Build();
}

} // namespace db
