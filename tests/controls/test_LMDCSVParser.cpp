// The CSV lexer and parser: fields and line breaks, the table they make, variables, registration and hostile input.
#include "ExtraParsersTestSupport.h"
#include "TextModelTestSupport.h"
#include "controls/LMDCSVParser.h"
#include "controls/LMDTable.h"
#include "platform/rtl/SysUtils.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using extra_parsers_test::ParseWith;
using extra_parsers_test::TableText;

namespace {

// Every token of the text as "'field'", "<NAME>" or "EOF", separated by "|".
std::string CSVTokens(const std::string& text) {
    TLMDCSVLex lex;
    return controls_test::LexTokens(lex, text);
}

} // namespace

TEST(LMDCSVLex, CutsFieldsAtSeparatorsAndLineEnds) {
    struct Case {
        const char* text;
        const char* tokens;
    };
    const Case cases[] = {
        {"", "EOF"},
        {"a;b\r\nc", "'a'|'b'|<NEWLINE>|'c'|EOF"},
        {"a;;b", "'a'|''|'b'|EOF"},
        // A separator at the end of the input or of a line announces an empty last field.
        {"a;", "'a'|''|EOF"},
        {"a;\r\nb", "'a'|''|<NEWLINE>|'b'|EOF"},
        // A separator at the start of a line follows an empty first field.
        {";a", "''|'a'|EOF"},
        {"x\n;a", "'x'|<NEWLINE>|''|'a'|EOF"},
        {";", "''|''|EOF"},
        // Any run of CR and LF, blank lines included, is one break; the last character stays in its field.
        {"a\r\n\r\n\n\rb", "'a'|<NEWLINE>|'b'|EOF"},
        {"\r\nab\r\n", "<NEWLINE>|'ab'|<NEWLINE>|EOF"},
        // No quoting: quotes and blanks are text, and a quoted separator still separates.
        {"\"a;b\" ; c ", "'\"a'|'b\" '|' c '|EOF"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(CSVTokens(c.text), c.tokens);
    }
}

TEST(LMDCSVParser, LinesBecomeRowsAndFieldsCells) {
    struct Case {
        const char* text;
        const char* table; // rows "/", cells "|", a cell the table added to a short row "#"
    };
    const Case cases[] = {
        {"", ""},           {"a;b\r\nc", "a|b/c|#"}, {"a;b\r\n\r\n\r\nc;d\r\n", "a|b/c|d"},
        {"a;;c;", "a||c|"}, {";b\nx", "|b/x|#"},     {"\"quoted\";\"\"", "\"quoted\"|\"\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(TableText(*ParseWith<TLMDCSVParser>(c.text)), c.table);
    }
}

TEST(LMDCSVParser, FieldsAreParagraphsOfWordPieces) {
    auto root = ParseWith<TLMDCSVParser>("two words;x");
    EXPECT_EQ(controls_test::Outline(root.get()),
              "[TLMDTable: [TLMDTableRow: [TLMDCell: [P: 'two' ' ' 'words']] [TLMDCell: [P: 'x']]]]");
    auto* table = static_cast<TLMDTable*>(root->GetSubItem(0));
    EXPECT_EQ(table->GetColumnCount(), 2); // prepared
    EXPECT_EQ(table->Cell(0, 1)->Col, 1);
    // A TAB is a blank piece: inside a word it would draw as an empty box.
    EXPECT_EQ(controls_test::Outline(ParseWith<TLMDCSVParser>("a\tb;\t").get()),
              "[TLMDTable: [TLMDTableRow: [TLMDCell: [P: 'a' ' ' 'b']] [TLMDCell: [P: ' ']]]]");
}

TEST(LMDCSVParser, ATabInAFieldDrawsAsABlank) {
    // On the test font a character is a box in columns 1-4 of its 6-pixel cell; a TAB kept in a piece would draw a
    // box of its own between the letters.
    std::string rows[2];
    int i = 0;
    for (const char* field : {"a\tb", "a b"}) {
        auto root = ParseWith<TLMDCSVParser>(field);
        auto* table = static_cast<TLMDTable*>(root->GetSubItem(0));
        controls_test::TextPage page(30, 14);
        table->Cell(0, 0)->GetSubItem(0)->Render(page.c(), {0, 0, 30, 14}, {0, 0}, &page.font, gdi::clWhite, false,
                                                 true, false);
        rows[i++] = page.Row(5);
    }
    EXPECT_EQ(rows[0], ".KKKK........KKKK.............");
    EXPECT_EQ(rows[0], rows[1]);
}

TEST(LMDCSVParser, VariableFieldsShowTheirValues) {
    std::vector<std::string> asked;
    TLMDGetVariableEvent variables = [&](vcl::TObject*, const std::string& name) {
        asked.push_back(name);
        return std::string("v-") + name;
    };
    EXPECT_EQ(TableText(*ParseWith<TLMDCSVParser>("~~name;plain\r\n~~Day", variables)), "v-NAME|plain/v-DAY|#");
    EXPECT_EQ(asked, (std::vector<std::string>{"NAME", "DAY"}));
}

TEST(LMDCSVParser, IsRegisteredForCsvFiles) {
    EXPECT_EQ(GetParser("CSV"), ParserClassOf<TLMDCSVParser>());
    EXPECT_EQ(FindParserClass("TLMDCSVParser"), ParserClassOf<TLMDCSVParser>());
    for (const TLMDParserEntry& e : Parsers())
        if (e.ParserClass == ParserClassOf<TLMDCSVParser>()) {
            EXPECT_FALSE(e.Default);
        }
}

TEST(LMDCSVParser, KeepsEveryByteOfOddInput) {
    // Bytes that are no valid text in any encoding, and zero bytes (left out of the pieces).
    const std::string bytes("\xff\xfe;\x80\0z\r\n\xc3", 9);
    EXPECT_EQ(TableText(*ParseWith<TLMDCSVParser>(bytes)), "\xff\xfe|\x80z/\xc3|#");
}

TEST(LMDCSVParser, ReadsASparseTableAndRefusesOneTooLargeToHold) {
    // A 400-field header over 200 one-field lines, 2.9 KB: 80,400 cells once the rows are filled.
    std::string sparse = "h" + std::string(399, ';');
    for (int i = 0; i < 200; ++i) sparse += "\r\nx";
    auto root = ParseWith<TLMDCSVParser>(sparse);
    auto* table = static_cast<TLMDTable*>(root->GetSubItem(0));
    EXPECT_EQ(table->GetRowCount(), 201);
    EXPECT_EQ(table->GetColumnCount(), 400);
    EXPECT_EQ(table->GetRow(200)->GetCellCount(), 400) << "a short row is filled up";

    // One line of 2,000 fields over 2,000 lines of one: 4,002,000 cells from 6 KB.
    std::string text(1999, ';');
    for (int i = 0; i < 2000; ++i) text += "\nx";
    try {
        ParseWith<TLMDCSVParser>(text);
        FAIL() << "no error";
    } catch (const rtl::Exception& e) {
        EXPECT_EQ(e.Message,
                  "The table file has too many cells to show (2001 rows of up to 2000 fields; at most 4000000 cells)");
    }
}

TEST(LMDCSVParser, ALongFieldStaysOneCell) {
    const std::string field(100000, 'q');
    auto root = ParseWith<TLMDCSVParser>(field + ";" + field);
    EXPECT_EQ(TableText(*root), field + "|" + field);
}
