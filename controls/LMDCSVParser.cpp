// The CSV lexer and parser (see LMDCSVParser.h).
#include "controls/LMDCSVParser.h"

#include "controls/LMDTable.h"
#include "controls/LMDText.h"
#include "controls/LMDTextPieces.h"
#include "platform/rtl/SysUtils.h"

#include <algorithm>
#include <memory>
#include <string>

namespace {

bool CSV_IsLineEnd(char c) {
    return c == '\r' || c == '\n';
}

struct CSV_Registration {
    CSV_Registration() { RegisterParser(ParserClassOf<TLMDCSVParser>(), {"CSV"}, false); }
    ~CSV_Registration() { UnregisterParser(ParserClassOf<TLMDCSVParser>()); }
};
const CSV_Registration CSV_CsvRegistration;

} // namespace

TLMDToken* TLMDCSVLex::GetToken(rtl::TStream& Stream) {
    // A separator ends the field before it and announces one after it, so a line "a;" has two fields, the second
    // empty, and a line ";a" has an empty first field.
    const bool fieldDue = separatorStream_ == &Stream && separatorEnd_ == Stream.Position();
    separatorStream_ = nullptr;
    if (IsEof(Stream)) return fieldDue ? static_cast<TLMDToken*>(new TLMDTextToken("")) : new TLMDEofToken;
    char c = GetNextChar(Stream);
    if (CSV_IsLineEnd(c)) {
        if (fieldDue) {
            BackChar(Stream);
            return new TLMDTextToken("");
        }
        // The whole run of line ends, empty lines included, is one line break.
        while (!IsEof(Stream)) {
            if (!CSV_IsLineEnd(GetNextChar(Stream))) {
                BackChar(Stream);
                break;
            }
        }
        return new TLMDTagToken("NEWLINE");
    }
    std::string field;
    const char* data = nullptr;
    int64_t size = 0, position = 0;
    if (c != ';' && MemoryBytes(Stream, data, size, position)) {
        // In place: the field is every byte from c up to the separator or line end that ends it.
        int64_t end = position;
        while (end < size && data[end] != ';' && !CSV_IsLineEnd(data[end])) ++end;
        field.assign(data + position - 1, static_cast<size_t>(end - position + 1));
        if (end == size) {
            MoveTo(Stream, end);
            return new TLMDTextToken(std::move(field));
        }
        c = data[end];
        MoveTo(Stream, end + 1);
    }
    while (c != ';' && !CSV_IsLineEnd(c)) {
        field += c;
        if (IsEof(Stream)) return new TLMDTextToken(field);
        c = GetNextChar(Stream);
    }
    if (c == ';') {
        separatorStream_ = &Stream;
        separatorEnd_ = Stream.Position();
    } else {
        BackChar(Stream); // the line end is the next token
    }
    return new TLMDTextToken(std::move(field));
}

TLMDCSVParser::TLMDCSVParser() : TLMDParser(LexClassOf<TLMDCSVLex>()) {}

TLMDLexClass TLMDCSVParser::GetLexClass() const {
    return LexClassOf<TLMDCSVLex>();
}

TLMDParsedTextList* TLMDCSVParser::Parse(rtl::TStream& Stream, const TLMDGraphicErrorEvent&,
                                         const TLMDGetVariableEvent& OnGetVariable, const TLMDEmbdControlEvent&,
                                         const TLMDRepeatEvent&) {
    auto* lex = static_cast<TLMDCSVLex*>(Lex());
    lex->Restart();
    auto root = std::make_unique<TLMDParsedTextList>(nullptr);
    auto* table = static_cast<TLMDTable*>(root->AddSubitem(new TLMDTable(root.get())));

    // A row is opened by the first field after a line break, so that line breaks alone add no rows.
    bool newRow = true;
    TLMDTableRow* row = nullptr;
    int64_t rows = 0, rowFields = 0, widest = 0;
    for (;;) {
        std::unique_ptr<TLMDToken> token(lex->GetToken(Stream));
        if (token->TokenType == ttEOF) break;
        if (token->TokenType == ttTAG) {
            newRow = true;
            continue;
        }
        if (newRow) {
            row = static_cast<TLMDTableRow*>(table->AddSubitem(new TLMDTableRow(table)));
            newRow = false;
            ++rows;
            rowFields = 0;
        }
        auto* cell = static_cast<TLMDCell*>(row->AddSubitem(new TLMDCell(row)));
        auto* paragraph = static_cast<TLMDParagraph*>(cell->AddSubitem(new TLMDParagraph(cell)));
        LMDAddTextPieces(paragraph, static_cast<TLMDTextToken*>(token.get())->Text);
        widest = std::max(widest, ++rowFields);
    }
    // The table fills every row up to the widest one: a sparse file is fine, a table too large to hold is refused.
    if (rows * widest > LMDCSVMaxCells)
        throw rtl::Exception(rtl::Format(::msg::SLMDCSVTooManyCells, rows, widest, LMDCSVMaxCells));
    table->Prepare();
    root->ApplyVariables(OnGetVariable);
    return root.release();
}
