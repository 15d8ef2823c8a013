// The title-row condition parser and the one-condition texts (see DBGridEhFeatures.h).
// A condition reads as lexemes: operators ("=", "<>", "!=", ">", "<", ">=", "<=", "~", "&", "|"), the words LIKE,
// AND, OR, IN (which takes its "(" with it), NULL and NOT (or "!", which negates LIKE, IN and NULL), quoted values
// and unquoted values. An unquoted value runs to the end, to a parenthesis, to a comma in list mode, or to blanks that
// an operator follows: "New York" is one value, "x XOR y" too, and so are "abc !xyz" and "rock not roll" ("!" and NOT
// are operators only before LIKE, IN or NULL).
#include "grid/DBGridEhFeatures.h"

#include "platform/rtl/DateTime.h"
#include "platform/rtl/FormatNumbers.h"
#include "platform/rtl/SysUtils.h"

#include <cmath>

using rtl::Variant;

// Indexed by the value of TSTFilterOperatorEh, so the entries must keep the enum's order. The
// words for foNull and foNotNull are the same here, because the operator in front of the word
// tells them apart: "= Null" parses to foNull and "<> Null" to foNotNull.
std::string STFilterOperatorsStrMapEh[16] = {"",   "=",  "<>",  ">",    "<",    ">=",  "<=", "~",
                                             "!~", "In", "!In", "Null", "Null", "AND", "OR", ""};
// Declared in the header; `extern` keeps the definition visible to the other grid files.
extern const char* const STFilterOperatorsSQLStrMapEh[16] = {
    "", "=", "<>", ">", "<", ">=", "<=", "LIKE", "NOT LIKE", "IN", "NOT IN", "IS NULL", "IS NOT NULL", "AND", "OR", ""};

TSTOperandTypeEh STFldTypeMapEh(db::TFieldType DataType) {
    using namespace db;
    switch (DataType) {
    case ftString:
    case ftMemo:
    case ftFmtMemo:
    case ftFixedChar:
    case ftWideString:
    case ftGuid: return botString;
    case ftSmallint:
    case ftInteger:
    case ftWord:
    case ftFloat:
    case ftCurrency:
    case ftBCD:
    case ftAutoInc:
    case ftLargeint:
    case ftFMTBcd: return botNumber;
    case ftDate:
    case ftTime:
    case ftDateTime:
    case ftTimeStamp: return botDateTime;
    case ftBoolean: return botBoolean;
    // A column of a type that falls through to botNon contributes nothing to the filter text: the
    // column text builder returns an empty string for it.
    default: return botNon;
    }
}

namespace {

// The localisable words; the like-word is empty in this system.
const char* const STFilter_NotWord = "Not";
const char* const STFilter_LikeWord = "";

} // namespace

void InitSTFilterOperatorsStrMap() {
    const std::string w = std::string(*STFilter_NotWord ? STFilter_NotWord : "Not") + " ";
    // With an empty like-word the entries for foLike and foNotLike keep the signs they hold, which
    // the parser reads as well.
    if (*STFilter_LikeWord) {
        STFilterOperatorsStrMapEh[foLike] = STFilter_LikeWord;
        STFilterOperatorsStrMapEh[foNotLike] = w + STFilter_LikeWord;
    }
    STFilterOperatorsStrMapEh[foIn] = "In";
    // Replaces the "!" form with the word form; the parser accepts both as the same negation.
    STFilterOperatorsStrMapEh[foNotIn] = w + "In";
    STFilterOperatorsStrMapEh[foNull] = "Null";
    STFilterOperatorsStrMapEh[foNotNull] = "Null";
    STFilterOperatorsStrMapEh[foAND] = "AND";
    STFilterOperatorsStrMapEh[foOR] = "OR";
}

void ClearSTFilterExpression(TSTFilterExpressionEh& Expression) {
    Expression.Operator1 = foNon;
    Expression.Operand1 = Variant::Null();
    Expression.Relation = foNon;
    Expression.Operator2 = foNon;
    Expression.Operand2 = Variant::Null();
}

namespace {

// A one-pass parser for a term, optionally followed by a relation and a second term. Parse drives
// ReadTerm, which pulls lexemes from Lexeme; Lexeme moves pos_ forward, while Peek only looks
// ahead so that OneValue knows where an unquoted value stops. For "> 5 and < 10" the record gets
// foGreaterThan with "5", foAND, then foLessThan with "10". Operands leave here as text;
// STFilter_Convert gives them their type afterwards. An object serves one text, as pos_ is never
// set back.
class STFilter_Parser {
public:
    STFilter_Parser(const std::string& text, TSTOperandTypeEh type) : text_(text), type_(type) { ResetListMode(); }

    bool Parse(TSTFilterExpressionEh& e) {
        // Leaves the record as the caller cleared it, so an empty text means no condition and
        // raises nothing.
        if (text_.empty()) return false;
        TSTFilterOperatorEh lex = Lexeme(value_);
        ReadTerm(lex, e.Operator1, e.Operand1);
        // Where a relation or a second term may follow, only the end of the text reads as nothing: a lexeme that is no
        // operator ("(", a negated plain value) raises rather than being dropped with what it read.
        SkipBlanks();
        // Has to be taken before Lexeme, which moves the position and returns foNon both at the
        // end and for a "(" it has just consumed.
        bool rest = !AtEnd();
        lex = Lexeme(value_);
        if (lex == foNon) {
            if (rest) Raise("Incorrect expression: ");
            return false;
        }
        // A second value straight after a complete term also ends here: 'a' 'b' yields foValue for
        // the second one.
        if (lex != foAND && lex != foOR) Raise("Unexpected AND or OR: ");
        e.Relation = lex;
        SkipBlanks();
        rest = !AtEnd();
        lex = Lexeme(value_);
        if (lex == foNon) {
            if (rest) Raise("Incorrect expression: ");
            // A relation with nothing after it would be written out as a condition with one side missing.
            e.Relation = foNon;
            // False does not mean failure: for "> 5 and" the first condition stays in the record
            // and applies by itself.
            return false;
        }
        ReadTerm(lex, e.Operator2, e.Operand2);
        return true;
    }

private:
    [[noreturn]] void Raise(const char* message) const { throw rtl::Exception(message + text_); }
    bool AtEnd() const { return pos_ >= text_.size(); }
    void SkipBlanks() {
        while (pos_ < text_.size() && text_[pos_] == ' ') ++pos_;
    }
    // Where the comma is the decimal separator, "1,5" in a number column must stay one number and
    // not become the list 1 and 5. Other operand types, and numbers with another separator, split
    // at commas.
    void ResetListMode() { listMode_ = !(type_ == botNumber && rtl::FormatSettings().DecimalSeparator == ','); }

    // Reads one condition, starting from a lexeme the caller has already taken. A bare value gets
    // its operator from its shape and the column type: "1,2" becomes foIn, "New York" in a text
    // column foLike, "5" in a number column foEqual.
    void ReadTerm(TSTFilterOperatorEh lex, TSTFilterOperatorEh& op, Variant& operand) {
        if (lex == foValue) {
            op = value_.IsArray() ? foIn : (type_ == botString ? foLike : foEqual);
            operand = value_;
            return;
        }
        // A term can't begin with a relation, since nothing stands to its left, nor with a lexeme
        // that is no operator, such as "(" or the negated value in "!abc".
        if (lex == foNon || lex == foAND || lex == foOR) Raise("Error in expression: ");
        op = lex;
        // Must come before the next Lexeme call, because that call already reads the values. With
        // a decimal comma, "In (1,5)" would otherwise hold the single number 1,5.
        if (op == foIn || op == foNotIn) listMode_ = true;
        const TSTFilterOperatorEh next = Lexeme(value_);
        // Only equality and inequality combine with Null, and they turn into operators without an
        // operand, so the texts made later say IS NULL or IS NOT NULL.
        if (next == foNull) {
            if (op == foEqual)
                op = foNull;
            else if (op == foNotEqual)
                op = foNotNull;
            else
                Raise("Unexpected expression before Null: ");
            operand = Variant::Null();
            return;
        }
        if (next != foValue) Raise("Unexpected expression after operator: ");
        // A list belongs to In only: "= 1,2" would be written out as a comparison with a list.
        if (value_.IsArray() && op != foIn && op != foNotIn) Raise("Unexpected expression after operator: ");
        operand = value_;
        // Lexeme took the opening parenthesis together with IN, so the closing one is consumed
        // here. "In (5)" leaves a plain value, not an array; STFilter_Elements copes with both.
        if (op == foIn || op == foNotIn) {
            SkipBlanks();
            if (AtEnd() || text_[pos_] != ')') Raise("')' expected: ");
            ++pos_;
            // Back to the mode of the type, so that in "In (1,2) or 3,5" with a decimal comma the
            // second term is again one number.
            ResetListMode();
        }
    }

    static bool IsDelimiter(char c) {
        // The cast matters where char is signed: bytes above 127 would be negative, count as
        // control characters and cut words in non-English text.
        return static_cast<unsigned char>(c) < 32 ||
               std::string_view(" !\"&'()+,-.<=>|~").find(c) != std::string_view::npos;
    }

    // The upper-cased run up to the next delimiter, which makes keywords match whole words only:
    // "Order" is not OR, while "in(1,2)" still gives IN. It is empty on a delimiter. The position
    // may equal the text's length but not exceed it, or substr throws.
    std::string Word(size_t at) const {
        size_t end = at;
        while (end < text_.size() && !IsDelimiter(text_[end])) ++end;
        return rtl::UpperCase(text_.substr(at, end - at));
    }

    // The lexeme at the position, without reading a value (a value is foValue). No position change.
    TSTFilterOperatorEh Peek(size_t at) const {
        while (at < text_.size() && text_[at] == ' ') ++at;
        if (at >= text_.size()) return foNon;
        const char c = text_[at];
        const std::string_view two = std::string_view(text_).substr(at, 2);
        // The two-character signs come first; otherwise "<>" would read as foLessThan and "!=" as
        // a negation.
        if (two == "<>" || two == "!=") return foNotEqual;
        if (two == ">=") return foGreaterOrEqual;
        if (two == "<=") return foLessOrEqual;
        switch (c) {
        case '=': return foEqual;
        case '>': return foGreaterThan;
        case '<': return foLessThan;
        case '~': return foLike;
        case '&': return foAND;
        case '|': return foOR;
        case '!': return PeekNegated(at + 1);
        case '(': return foNon;
        case '\'': return foValue;
        default: break;
        }
        const std::string w = Word(at);
        if (w == "LIKE") return foLike;
        if (w == "AND") return foAND;
        if (w == "OR") return foOR;
        if (w == "IN") return foIn;
        if (w == "NULL") return foNull;
        if (w == "NOT") return PeekNegated(at + 3);
        return foValue;
    }

    // "!" or NOT negates a following LIKE, IN or NULL; before anything else (another negation too) it is no operator
    // (foNon), so that "abc !xyz" and "rock not roll" read as one value each.
    TSTFilterOperatorEh PeekNegated(size_t at) const {
        while (at < text_.size() && text_[at] == ' ') ++at;
        // The result would be foNon without this test too; it stops Peek and PeekNegated from
        // calling each other once for each word of a chain such as "not not not x".
        if (at < text_.size() && ((text_[at] == '!' && text_.compare(at, 2, "!=") != 0) || Word(at) == "NOT"))
            return foNon;
        switch (Peek(at)) {
        case foLike: return foNotLike;
        case foIn: return foNotIn;
        case foNull: return foNotNull;
        default: return foNon;
        }
    }

    // Reads the lexeme at the position; a value goes to Value.
    TSTFilterOperatorEh Lexeme(Variant& value) {
        // Cleared first, so that after an operator the variable holds Null and not the value of an
        // earlier lexeme.
        value = Variant::Null();
        SkipBlanks();
        if (AtEnd()) return foNon;
        const char c = text_[pos_];
        const std::string_view two = std::string_view(text_).substr(pos_, 2);
        // Also skips the blanks behind the operator, so the position rests on the next lexeme or
        // on the end of the text.
        auto take = [&](size_t n, TSTFilterOperatorEh op) {
            pos_ += n;
            SkipBlanks();
            return op;
        };
        // The operators and words tested from here on must match those in Peek: Peek decides where
        // an unquoted value ends, and Lexeme then has to read an operator at that spot. A new
        // operator belongs in both.
        if (two == "<>" || two == "!=") return take(2, foNotEqual);
        if (two == ">=") return take(2, foGreaterOrEqual);
        if (two == "<=") return take(2, foLessOrEqual);
        switch (c) {
        case '=': return take(1, foEqual);
        case '>': return take(1, foGreaterThan);
        case '<': return take(1, foLessThan);
        case '~': return take(1, foLike);
        case '&': return take(1, foAND);
        case '|': return take(1, foOR);
        // A parenthesis has a meaning only after IN, which takes its own below; a lone one is
        // foNon, and the callers raise on it.
        case '(': return take(1, foNon);
        case '!': return Negated(1, value);
        default: break;
        }
        // A quoted word is never a keyword: 'null' in quotes stays a text.
        if (c != '\'') {
            const std::string w = Word(pos_);
            if (w == "LIKE") return take(4, foLike);
            if (w == "AND") return take(3, foAND);
            if (w == "OR") return take(2, foOR);
            if (w == "NULL") return take(4, foNull);
            if (w == "NOT") return Negated(3, value);
            if (w == "IN") {
                pos_ += 2;
                SkipBlanks();
                if (AtEnd() || text_[pos_] != '(') Raise("'(' expected: ");
                return take(1, foIn);
            }
        }
        value = Values();
        return value.IsNull() ? foNon : foValue;
    }

    // Steps over the negation and reads the lexeme behind it, so "not in (" also takes the
    // parenthesis and yields foNotIn. Other lexemes give foNon, even when a value was read, and
    // the callers turn that into an error.
    TSTFilterOperatorEh Negated(size_t length, Variant& value) {
        pos_ += length;
        const TSTFilterOperatorEh next = Lexeme(value);
        if (next == foLike) return foNotLike;
        if (next == foIn) return foNotIn;
        if (next == foNull) return foNotNull;
        return foNon;
    }

    // One value, or in list mode values separated by commas (two or more make a variant array).
    Variant Values() {
        std::vector<Variant> values;
        for (;;) {
            values.push_back(OneValue());
            SkipBlanks();
            // In list mode this also splits unquoted text: Paris,Rome in a text column gives two
            // values, while the quoted 'Paris,Rome' stays one.
            if (!listMode_ || AtEnd() || text_[pos_] != ',') break;
            ++pos_;
            SkipBlanks();
        }
        // A single value is returned bare, since ReadTerm takes an array as the sign of a list:
        // "5" must become foEqual, and "5,7" foIn.
        if (values.size() == 1) return values[0];
        return rtl::VarArrayOf(values);
    }

    Variant OneValue() {
        if (AtEnd()) return Variant::Null();
        // Only the first character decides. An unquoted O'Brien keeps its quote as part of the
        // value, whereas a quoted value ends at the very next quote and may hold blanks, commas
        // and operator words.
        if (text_[pos_] == '\'') {
            const size_t end = text_.find('\'', pos_ + 1);
            if (end == std::string::npos) Raise("Quote is absent: ");
            std::string v = text_.substr(pos_ + 1, end - pos_ - 1);
            pos_ = end + 1;
            return Variant(v);
        }
        const size_t start = pos_;
        while (pos_ < text_.size()) {
            const char c = text_[pos_];
            if (c == '(' || c == ')' || (listMode_ && c == ',')) break;
            // Operators are looked for only at a blank, so "a=b" is one value. In "5 and 7" the
            // look-ahead finds AND behind the first blank and the value is "5"; in "New York" it
            // finds a plain value and the scan goes on.
            if (c == ' ') {
                const TSTFilterOperatorEh next = Peek(pos_);
                // Relies on the enum's order: the range holds the operators and relations and
                // leaves out foNon and foValue.
                if (next >= foEqual && next <= foOR) break;
            }
            ++pos_;
        }
        // Blanks are left over when a parenthesis or comma stopped the scan, as in "In (1 ,2 )".
        const std::string v = rtl::TrimRight(text_.substr(start, pos_ - start));
        return Variant(v);
    }

    std::string text_;
    TSTOperandTypeEh type_;
    size_t pos_ = 0;
    bool listMode_ = true;
    // Receives the value of each Lexeme call and is overwritten by the next one, so ReadTerm
    // copies it into the operand before reading on.
    Variant value_;
};

// Numbers are read with the current format settings, hence the same decimal separator that
// ResetListMode looks at. Texts, booleans and values of type botNon stay strings, which the text
// makers write quoted.
Variant STFilter_ConvertOne(const Variant& v, TSTOperandTypeEh type) {
    if (v.IsNull()) return v;
    if (type == botNumber) return Variant(rtl::StrToFloat(rtl::Trim(v.AsString())));
    if (type == botDateTime) return Variant::FromDate(rtl::StrToDateTime(rtl::Trim(v.AsString())));
    return v;
}

void STFilter_Convert(TSTFilterOperatorEh op, Variant& operand, TSTOperandTypeEh type) {
    // Depends on the enum's order: foEqual to foNotIn are the operators with an operand. For
    // foNon, foNull and foNotNull the operand is set to Null.
    if (op < foEqual || op > foNotIn) {
        operand = Variant::Null();
        return;
    }
    if (!operand.IsArray()) {
        operand = STFilter_ConvertOne(operand, type);
        return;
    }
    std::vector<Variant> values;
    for (int i = rtl::VarArrayLowBound(operand, 1); i <= rtl::VarArrayHighBound(operand, 1); ++i)
        values.push_back(STFilter_ConvertOne(operand[i], type));
    operand = rtl::VarArrayOf(values);
}

} // namespace

bool ParseSTFilterExpressionEh(std::string Exp, TSTFilterExpressionEh& FilterExpression) {
    // Clearing spares ExpressionType, which the parser and both conversions below need. The parser
    // writes straight into the record, so after an exception it holds whatever was read so far:
    // for "> abc" in a number column, foGreaterThan with the text "abc".
    ClearSTFilterExpression(FilterExpression);
    Exp = rtl::Trim(Exp);
    STFilter_Parser parser(Exp, FilterExpression.ExpressionType);
    const bool result = parser.Parse(FilterExpression);
    STFilter_Convert(FilterExpression.Operator1, FilterExpression.Operand1, FilterExpression.ExpressionType);
    STFilter_Convert(FilterExpression.Operator2, FilterExpression.Operand2, FilterExpression.ExpressionType);
    return result;
}

// ---- one condition as text

namespace {

// Doubling keeps a quote inside the literal: O'Brien becomes 'O''Brien'.
std::string STFilter_Quoted(const std::string& s) {
    std::string out = "'";
    for (char c : s) {
        out += c;
        if (c == '\'') out += '\'';
    }
    return out + "'";
}

// Picks the notation by the variant's own type, not by the column's. Doubles are written bare;
// values that are neither doubles nor dates are quoted.
std::string STFilter_ValueText(const Variant& v, db::TDataSet* DataSet, const TDateValueToSQLStringProcEh& DateProc,
                               bool Sql) {
    const rtl::TVarType t = v.VarType();
    if (t == rtl::varDouble) {
        if (!Sql) return rtl::FloatToStr(v.AsDouble());
        // Works on a copy, so the program's settings stay as they are. With a decimal comma, 2.5
        // is written "2,5" in a local filter and "2.5" in SQL.
        rtl::TFormatSettings fs = rtl::FormatSettings();
        fs.DecimalSeparator = '.';
        return rtl::FloatToStr(v.AsDouble(), fs);
    }
    if (t == rtl::varDate) {
        // The callback's result goes in unchanged, so it must bring its own quotes or other date
        // delimiters.
        if (DateProc) return DateProc(DataSet, v);
        return STFilter_Quoted(Sql ? v.AsString() : rtl::DateTimeToStr(v.AsDateTime()));
    }
    return STFilter_Quoted(rtl::VarToStr(v));
}

std::vector<Variant> STFilter_Elements(const Variant& v) {
    std::vector<Variant> out;
    if (!v.IsArray()) {
        out.push_back(v);
        return out;
    }
    for (int i = rtl::VarArrayLowBound(v, 1); i <= rtl::VarArrayHighBound(v, 1); ++i) out.push_back(v[i]);
    return out;
}

} // namespace

std::string GetOneExpressionAsLocalFilterString(TSTFilterOperatorEh O, const Variant& v, const std::string& FieldName,
                                                db::TDataSet* DataSet,
                                                const TDateValueToSQLStringProcEh& DateValueToSQLStringProc,
                                                bool SupportsLocalLike) {
    const std::string field = "[" + FieldName + "]";
    if (O == foIn || O == foNotIn) {
        // The values the In list selects; Not In selects every record the In list does not.
        std::string s;
        for (const Variant& e : STFilter_Elements(v))
            s += field + " = " + STFilter_ValueText(e, DataSet, DateValueToSQLStringProc, false) + " OR ";
        // Cuts the last " OR ", which is four characters long.
        if (s.size() >= 4) s.resize(s.size() - 4);
        // The parentheses keep the OR chain together when other conditions are joined to it by
        // AND, and make NOT cover the whole list.
        return (O == foNotIn ? " NOT (" : " (") + s + ")";
    }
    if (O == foLike || O == foNotLike) {
        // Without LIKE support in the dataset's filter the pattern is compared as plain text: ~
        // 'P%' gives [Name] = 'P%'.
        const char* word = SupportsLocalLike ? (O == foLike ? " Like " : " Not Like ") : (O == foLike ? " = " : " <> ");
        return " " + field + word + STFilter_ValueText(v, DataSet, DateValueToSQLStringProc, false);
    }
    std::string s = " " + field + " " + STFilterOperatorsSQLStrMapEh[O];
    if (O != foNull && O != foNotNull) s += " " + STFilter_ValueText(v, DataSet, DateValueToSQLStringProc, false);
    return s;
}

std::string GetOneExpressionAsSQLWhereString(TSTFilterOperatorEh O, const Variant& v, const std::string& FieldName,
                                             db::TDataSet* DataSet,
                                             const TDateValueToSQLStringProcEh& DateValueToSQLStringProc, bool) {
    if (O == foIn || O == foNotIn) {
        std::string s = FieldName + (O == foNotIn ? " NOT" : "") + " IN (";
        for (const Variant& e : STFilter_Elements(v))
            s += STFilter_ValueText(e, DataSet, DateValueToSQLStringProc, true) + ",";
        // Overwrites the last comma, so the values 1 and 2 give "Qty IN (1,2)". This counts on at
        // least one element, which STFilter_Elements supplies for a plain value.
        s.back() = ')';
        return s;
    }
    std::string s = " " + FieldName + " " + STFilterOperatorsSQLStrMapEh[O];
    if (O != foNull && O != foNotNull) s += " " + STFilter_ValueText(v, DataSet, DateValueToSQLStringProc, true);
    return s;
}

std::string DateValueToDataBaseSQLString(const std::string& DataBaseName, const Variant& v) {
    const std::string kind = rtl::UpperCase(DataBaseName);
    if (kind == "ORACLE") {
        // The same format writes the date and is passed as the mask, so the server reads the text
        // by the pattern it was written with.
        const std::string format = rtl::FormatSettings().ShortDateFormat;
        return "TO_DATE('" + rtl::FormatDateTime(format, v.AsDateTime()) + "','" + format + "')";
    }
    if (kind == "MSACCESS") {
        rtl::TFormatSettings fs = rtl::FormatSettings();
        // The "/" in a format string stands for the DateSeparator setting; fixing it in a copy
        // gives real slashes under any regional settings.
        fs.DateSeparator = '/';
        return "#" + rtl::FormatDateTime("MM/DD/YYYY", v.AsDateTime(), fs) + "#";
    }
    return STFilter_Quoted(rtl::VarToStr(v));
}
