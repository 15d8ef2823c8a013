// Parser of the SQL subset (see SqlSubset.h): a small tokenizer and one function per statement form.
#include "platform/db/SqlSubset.h"

#include "platform/db/DBFilter.h"

#include <algorithm>
#include <cctype>

namespace db {

namespace {

// Turns one SQL statement into an SqlStatement by recursive descent with a single token of
// lookahead. ParseSql builds a parser over the text, whose constructor reads the first token;
// Statement then picks a form by its first keyword and consumes tokens through the helpers, each
// of which leaves the token behind its own part current. The moving state is that token and the
// position after it. SelectCondition alone saves and restores both, because it may read a where
// clause twice. Text outside the subset ends in an exception, so the caller gets a whole statement
// or none.
struct SqlSubset_Token {
    enum Kind { End, Word, QuotedName, Number, String, Symbol } TokenKind = End;
    std::string Text;
    // Offset of the token's first character in the text. For End it is the length of the text, so
    // the cut made in SelectCondition then takes everything that is left.
    size_t Pos = 0;
};

class SqlSubset_Parser {
public:
    // The text is only viewed, so it must outlive the parser. The first token is read here, so an
    // unclosed quote at the start throws from the constructor.
    explicit SqlSubset_Parser(std::string_view text) : text_(text) { Advance(); }

    SqlStatement Statement() {
        SqlStatement st;
        if (IsWord("select")) {
            Advance();
            ExpectSymbol("*");
            ExpectWord("from");
            st.StatementKind = SqlStatement::Select;
            st.Table = TableName();
            if (IsWord("where")) {
                Advance();
                SelectCondition(st);
            }
            if (IsWord("order")) {
                Advance();
                ExpectWord("by");
                st.OrderBy.push_back(OrderItem());
                while (IsSymbol(",")) {
                    Advance();
                    st.OrderBy.push_back(OrderItem());
                }
            }
        } else if (IsWord("create")) {
            Advance();
            ExpectWord("table");
            st.StatementKind = SqlStatement::CreateTable;
            st.Table = TableName();
            ExpectSymbol("(");
            st.Fields.push_back(FieldDef());
            while (IsSymbol(",")) {
                Advance();
                st.Fields.push_back(FieldDef());
            }
            ExpectSymbol(")");
            // Each name is compared without regard to case with the ones before it: for (A
            // integer, a date) the pair i = 1, j = 0 matches and the statement is refused.
            for (size_t i = 0; i < st.Fields.size(); ++i)
                for (size_t j = 0; j < i; ++j)
                    if (rtl::SameText(st.Fields[i].Name, st.Fields[j].Name))
                        Fail("a field name used once; '" + st.Fields[i].Name + "' is used twice");
        } else if (IsWord("drop")) {
            Advance();
            ExpectWord("table");
            st.StatementKind = SqlStatement::DropTable;
            st.Table = TableName();
        } else if (IsWord("delete")) {
            Advance();
            ExpectWord("from");
            st.StatementKind = SqlStatement::DeleteFrom;
            st.Table = TableName();
        } else {
            Fail("select, create table, drop table or delete from");
        }
        if (IsSymbol(";")) Advance();
        // The statement must use up the whole text: "drop table A; drop table B" stops here at the
        // second "drop".
        if (tok_.TokenKind != SqlSubset_Token::End) Fail("the end of the statement");
        return st;
    }

private:
    // Gives the current token as the place of the error, or "the end" once the text has run out.
    [[noreturn]] void Fail(const std::string& expected) const {
        std::string near = tok_.TokenKind == SqlSubset_Token::End ? "the end" : "'" + tok_.Text + "'";
        throw EDBEngineError("Unsupported SQL: expected " + expected + " at " + near + " in \"" + rtl::Trim(text_) +
                             "\"");
    }

    // A quoted name is a token of another kind, so "order" in double quotes is never taken for the
    // keyword.
    bool IsWord(std::string_view w) const {
        return tok_.TokenKind == SqlSubset_Token::Word && rtl::SameText(tok_.Text, w);
    }
    bool IsSymbol(std::string_view s) const { return tok_.TokenKind == SqlSubset_Token::Symbol && tok_.Text == s; }
    void ExpectWord(std::string_view w) {
        if (!IsWord(w)) Fail(std::string(w));
        Advance();
    }
    void ExpectSymbol(std::string_view s) {
        if (!IsSymbol(s)) Fail("\"" + std::string(s) + "\"");
        Advance();
    }

    // Returns the name without its quotes and moves on. Keywords are not reserved, so a field may
    // be called date.
    std::string Identifier(const char* what) {
        if (tok_.TokenKind != SqlSubset_Token::Word && tok_.TokenKind != SqlSubset_Token::QuotedName) Fail(what);
        std::string name = tok_.Text;
        Advance();
        return name;
    }

    // Quotes let a name start with a digit or hold "-", which a bare word cannot, but a quoted
    // blank or dot is still refused.
    std::string TableName() {
        std::string name = Identifier("a table name");
        if (!IsValidTableName(name)) Fail("a table name");
        return name;
    }

    // The simple chain of comparisons when the where clause is one; otherwise the whole clause (up to ORDER BY, a
    // ";" or the end) as a condition of the filter syntax.
    void SelectCondition(SqlStatement& st) {
        const size_t start = tok_.Pos;
        // The token and the position must be saved as a pair: putting back only one would make the
        // second reading start in the wrong place.
        const SqlSubset_Token saved = tok_;
        const size_t savedPos = pos_;
        try {
            st.Where.push_back(Condition());
            while (IsWord("and")) {
                Advance();
                st.Where.push_back(Condition());
            }
            // The simple reading counts only if it stops where a where clause may end. In F > 1.5
            // the literal read is 1 and the next token is ".", so the clause goes to the filter
            // syntax; "or", parentheses and negative numbers end up there too.
            if (tok_.TokenKind == SqlSubset_Token::End || IsSymbol(";") || IsWord("order")) return;
        } catch (const EDBEngineError&) {
        }
        // Conditions gathered before the simple reading broke off must go, or the statement would
        // carry them beside the full Condition.
        st.Where.clear();
        tok_ = saved;
        pos_ = savedPos;
        // Depth keeps a word inside parentheses from ending the clause: in (A = 1 or order = 2)
        // "order" is met at depth 1 and is read over.
        int depth = 0;
        while (tok_.TokenKind != SqlSubset_Token::End && !(depth == 0 && (IsWord("order") || IsSymbol(";")))) {
            if (IsSymbol("(")) ++depth;
            if (IsSymbol(")")) --depth;
            Advance();
        }
        st.Condition = rtl::Trim(text_.substr(start, tok_.Pos - start));
        // The parsed filter is dropped; the call is made for its exception, so a bad condition is
        // refused now and not when the statement runs.
        try {
            FilterCondition::Parse(st.Condition);
        } catch (const EDatabaseError& e) {
            throw EDBEngineError("Unsupported SQL: " + e.Message + " in \"" + rtl::Trim(text_) + "\"");
        }
    }

    SqlOrderItem OrderItem() {
        SqlOrderItem item;
        // The parser does not know the table, so a number up to 4096 passes here even if the table
        // has fewer fields.
        if (tok_.TokenKind == SqlSubset_Token::Number) {
            item.FieldNo = Number(1, 4096, "a field number");
        } else {
            item.Name = Identifier("a field name or number");
        }
        if (IsWord("asc")) {
            Advance();
        } else if (IsWord("desc")) {
            item.Descending = true;
            Advance();
        }
        return item;
    }

    SqlCondition Condition() {
        SqlCondition c;
        c.Field = Identifier("a field name");
        if (tok_.TokenKind != SqlSubset_Token::Symbol || (tok_.Text != "=" && tok_.Text != "<>" && tok_.Text != "<" &&
                                                          tok_.Text != ">" && tok_.Text != "<=" && tok_.Text != ">="))
            Fail("a comparison (=, <>, <, >, <=, >=)");
        c.Op = tok_.Text;
        Advance();
        if (tok_.TokenKind != SqlSubset_Token::String && tok_.TokenKind != SqlSubset_Token::Number)
            Fail("a quoted value or a number");
        // A string arrives without its quotes and a number as its digits; which of the two it was
        // is not kept, since the field's type decides how the text is read.
        c.Literal = tok_.Text;
        Advance();
        return c;
    }

    SqlFieldDef FieldDef() {
        SqlFieldDef f;
        f.Name = Identifier("a field name");
        // With a closing NUL, 31 characters fill the 32-byte name that a fixed-record file keeps
        // per field.
        if (static_cast<int>(f.Name.size()) > kMaxFieldNameLength) Fail("a field name of at most 31 characters");
        struct NamedType {
            const char* Word;
            TFieldType DataType;
        };
        static constexpr NamedType kSqlTypes[] = {
            {"date", ftDate},         {"time", ftTime},       {"datetime", ftDateTime}, {"timestamp", ftTimeStamp},
            {"smallint", ftSmallint}, {"word", ftWord},       {"integer", ftInteger},   {"int", ftInteger},
            {"largeint", ftLargeint}, {"bigint", ftLargeint}, {"boolean", ftBoolean},   {"float", ftFloat},
            {"double", ftFloat},      {"money", ftCurrency},  {"currency", ftCurrency},
        };
        for (const NamedType& t : kSqlTypes) {
            if (!IsWord(t.Word)) continue;
            f.DataType = t.DataType;
            Advance();
            return f;
        }
        if (IsWord("char")) {
            Advance();
            ExpectSymbol("(");
            f.Size = Number(1, kMaxCharSize, "a field size from 1 to 255");
            ExpectSymbol(")");
            f.DataType = ftString;
        } else if (IsWord("numeric") || IsWord("decimal")) {
            Advance();
            ExpectSymbol("(");
            f.Precision = Number(1, kMaxBcdPrecision, "a precision from 1 to 18");
            ExpectSymbol(",");
            // The precision is read first because it caps the scale: numeric(2,3) fails, as min(4,
            // 2) is 2.
            f.Size = Number(0, std::min(kMaxBcdScale, f.Precision), "a scale from 0 to 4, at most the precision");
            ExpectSymbol(")");
            f.DataType = ftBCD;
        } else {
            Fail("a field type (date, char(n), integer, float, numeric(p,s), boolean, time, datetime, ...)");
        }
        return f;
    }

    // Number tokens are bare runs of digits, so a signed value is refused by the token test before
    // the range is looked at.
    int Number(int low, int high, const char* what) {
        int value = 0;
        if (tok_.TokenKind != SqlSubset_Token::Number || !rtl::TryStrToInt(tok_.Text, value) || value < low ||
            value > high)
            Fail(what);
        Advance();
        return value;
    }

    // Skips blanks and comments, reads the token at pos_ and leaves pos_ just behind it. The token
    // is reset before the end test, so running out of text yields End.
    void Advance() {
        for (;;) {
            while (pos_ < text_.size() && std::isspace(static_cast<unsigned char>(text_[pos_]))) ++pos_;
            if (text_.substr(pos_, 2) != "/*") break;
            size_t end = text_.find("*/", pos_ + 2);
            pos_ = end == std::string_view::npos ? text_.size() : end + 2;
        }
        tok_ = SqlSubset_Token{};
        tok_.Pos = pos_;
        const size_t tokStart = pos_;
        if (pos_ >= text_.size()) return;
        char c = text_[pos_];
        auto isWordChar = [](char ch) { return std::isalnum(static_cast<unsigned char>(ch)) || ch == '_'; };
        if (std::isalpha(static_cast<unsigned char>(c)) || c == '_') {
            size_t start = pos_;
            while (pos_ < text_.size() && isWordChar(text_[pos_])) ++pos_;
            tok_ = {SqlSubset_Token::Word, std::string(text_.substr(start, pos_ - start)), tokStart};
        } else if (std::isdigit(static_cast<unsigned char>(c))) {
            size_t start = pos_;
            while (pos_ < text_.size() && std::isdigit(static_cast<unsigned char>(text_[pos_]))) ++pos_;
            tok_ = {SqlSubset_Token::Number, std::string(text_.substr(start, pos_ - start)), tokStart};
        } else if (c == '"') {
            // A quoted name: the wheel formula tables are named "06-10-3-3", which is no word.
            size_t end = text_.find('"', pos_ + 1);
            if (end == std::string_view::npos) {
                // The quote is made the current token before Fail, which would otherwise report
                // the end of the text as the place.
                tok_ = {SqlSubset_Token::Symbol, "\"", tokStart};
                Fail("a closing quote");
            }
            tok_ = {SqlSubset_Token::QuotedName, std::string(text_.substr(pos_ + 1, end - pos_ - 1)), tokStart};
            pos_ = end + 1;
        } else if (c == '\'') {
            std::string value;
            ++pos_;
            for (;;) {
                if (pos_ >= text_.size()) {
                    tok_ = {SqlSubset_Token::Symbol, "'", tokStart};
                    Fail("a closing quote");
                }
                if (text_[pos_] == '\'') {
                    // Two quotes in a row stand for one in the value: 'it''s' gives it's.
                    if (pos_ + 1 < text_.size() && text_[pos_ + 1] == '\'') {
                        value += '\'';
                        pos_ += 2;
                        continue;
                    }
                    ++pos_;
                    break;
                }
                value += text_[pos_++];
            }
            tok_ = {SqlSubset_Token::String, value, tokStart};
        } else {
            // Operators of two characters are tried first, or "<=" would come out as "<" and "=".
            // Any other character becomes a symbol of its own, and the grammar refuses those it
            // has no use for.
            std::string_view two = text_.substr(pos_, 2);
            if (two == "<=" || two == ">=" || two == "<>") {
                tok_ = {SqlSubset_Token::Symbol, std::string(two), tokStart};
                pos_ += 2;
            } else {
                tok_ = {SqlSubset_Token::Symbol, std::string(1, c), tokStart};
                ++pos_;
            }
        }
    }

    std::string_view text_;
    size_t pos_ = 0;
    SqlSubset_Token tok_;
};

} // namespace

// The result owns copies of its strings, so the text may go away after the call.
SqlStatement ParseSql(std::string_view text) {
    return SqlSubset_Parser(text).Statement();
}

// Names that pass hold no quote, blank, dot or slash, which the code that puts them into SQL and
// file names relies on.
bool IsValidTableName(std::string_view name) {
    if (name.empty() || name.size() > 64) return false;
    for (char c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '-') return false;
    return name[0] != '-';
}

} // namespace db
