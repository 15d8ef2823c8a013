// What the tests of the extra components' parsers share: a document's table as text, and a parse of a byte string.
#pragma once

#include "controls/LMDTable.h"
#include "controls/LMDText.h"
#include "platform/rtl/Classes.h"

#include <memory>
#include <string>

namespace extra_parsers_test {

// The text of a cell's paragraphs (their pieces joined), or "#" for a cell without any (one the table added).
inline std::string CellText(const TLMDCell* cell) {
    if (cell->GetCount() == 0) return "#";
    std::string s;
    for (int p = 0; p < cell->GetCount(); ++p) {
        auto* paragraph = static_cast<const TLMDParsedTextList*>(cell->GetSubItem(p));
        for (int i = 0; i < paragraph->GetCount(); ++i)
            s += static_cast<const TLMDText*>(paragraph->GetSubItem(i))->Text;
    }
    return s;
}

// "a|b/c|#": the rows of the document's one table separated by "/", their cells by "|".
inline std::string TableText(const TLMDParsedTextList& root) {
    auto* table = dynamic_cast<const TLMDTable*>(root.GetSubItem(0));
    if (root.GetCount() != 1 || !table) return "(no table)";
    std::string s;
    for (int r = 0; r < table->GetRowCount(); ++r) {
        if (r) s += "/";
        const TLMDTableRow* row = table->GetRow(r);
        for (int c = 0; c < row->GetCellCount(); ++c) s += (c ? "|" : "") + CellText(row->GetCell(c));
    }
    return s;
}

template <class Parser>
std::unique_ptr<TLMDParsedTextList> ParseWith(const std::string& bytes, const TLMDGetVariableEvent& variables = {}) {
    rtl::TStringStream stream(bytes);
    Parser parser;
    return std::unique_ptr<TLMDParsedTextList>(parser.Parse(stream, {}, variables, {}, {}));
}

} // namespace extra_parsers_test
