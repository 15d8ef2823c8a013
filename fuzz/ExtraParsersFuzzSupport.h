// What the fuzz targets of the extra components' parsers share: a document put through everything a text object
// does with it (measured, drawn, hit-tested, copied and written), and a check that a table is whole.
#pragma once

#include "TextModelFuzzSupport.h"
#include "controls/LMDTable.h"
#include "controls/LMDText.h"
#include "platform/vcl/Graphics.h"

#include <cstdlib>
#include <memory>

inline void ExtraParsersFuzz_Use(TLMDParsedTextList& doc, bool wrap) {
    vcl::TBitmap bmp(64, 32, vcl::pf24bit);
    vcl::TFont font;
    font.SetName(gdi::kTestFontName);
    const gdi::TRect rect{0, 0, 60, 32};
    doc.GetClientRect(bmp.Canvas(), rect, &font, !wrap, wrap);
    doc.Render(bmp.Canvas(), rect, {0, 0}, &font, gdi::clBtnFace, !wrap, wrap, false);
    doc.CheckMousePos({20, 5}, bmp.Canvas(), rect, &font, !wrap, wrap);
    std::unique_ptr<TLMDBaseText> copy(doc.Clone());
    TextModelFuzz_NullWriter writer;
    copy->Store(&writer);
}

// The document's one table, every row of which has as many cells as the table has columns.
inline TLMDTable& ExtraParsersFuzz_Table(TLMDParsedTextList& doc) {
    auto* table = doc.GetCount() == 1 ? dynamic_cast<TLMDTable*>(doc.GetSubItem(0)) : nullptr;
    if (!table) std::abort();
    for (int r = 0; r < table->GetRowCount(); ++r)
        if (table->GetRow(r)->GetCellCount() != table->GetColumnCount()) std::abort();
    return *table;
}
