// What the fuzz targets of the parsed-text model share: a writer that only counts its calls, and a parsed document
// put to every use.
#pragma once

#include "controls/LMDText.h"
#include "controls/LMDWriter.h"
#include "platform/vcl/Graphics.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

// Takes a document that is already parsed through measuring, drawing, hit-testing, cloning and
// storing, in that order, on one small bitmap. The first three steps share the same canvas,
// rectangle, font and wrapping flags. The writer at the end overrides the output calls with a bare
// increment, so storing walks the copy without producing any text. No result is compared here, so
// a fault shows only as a crash or an exception from the calls.
class TextModelFuzz_NullWriter : public TLMDWriter {
public:
    TextModelFuzz_NullWriter() : TLMDWriter(nullptr) {}
    int Calls = 0;
    void WriteDocumentStart() override { ++Calls; }
    void WriteDocumentEnd() override { ++Calls; }
    void WriteOpenTable(int, int, int, int, int, int, gdi::TColor) override { ++Calls; }
    void WriteCloseTable() override { ++Calls; }
    void WriteOpenTableRow() override { ++Calls; }
    void WriteCloseTableRow() override { ++Calls; }
    void WriteOpenTableData(int, int, int, int, int, int, gdi::TColor) override { ++Calls; }
    void WriteCloseTableData() override { ++Calls; }
    void WriteImage(const std::string&, int, int) override { ++Calls; }
    void WriteHLine() override { ++Calls; }
    void WriteLineBreak() override { ++Calls; }
    void WriteOpenList(int) override { ++Calls; }
    void WriteCloseList(int) override { ++Calls; }
    void WriterListBullet(int, int) override { ++Calls; }
    void WriteOpenLink(const std::string&) override { ++Calls; }
    void WriteCloseLink() override { ++Calls; }
    void WriteText(const std::string&, bool, const std::string&, const std::string&, const std::string&, gdi::TColor,
                   vcl::TFontStyles, int, int, gdi::TColor, int, gdi::TColor, int) override {
        ++Calls;
    }
    void WriteOpenParagraph() override { ++Calls; }
    void WriteCloseParagraph() override { ++Calls; }
    void WriteOpenTree() override { ++Calls; }
    void WriteCloseTree() override { ++Calls; }
    void WriterOpenTreeItem() override { ++Calls; }
    void WriterCloseTreeItem() override { ++Calls; }
    void WriteEmbdControl(const std::string&, const std::string&, int, int) override { ++Calls; }
};

// A parsed document laid out, drawn, hit-tested, copied and the copy written, at a width and a wrapping the input's
// first bytes choose.
inline void TextModelFuzz_UseDocument(TLMDParsedTextList& doc, const uint8_t* data, size_t size) {
    vcl::TBitmap bmp(64, 32, vcl::pf24bit);
    vcl::TFont font;
    font.SetName(gdi::kTestFontName);
    // The width runs from 1 to 80, or is 40 for empty input: a byte of 79 gives 80, and 255 gives
    // 16. Above 64 the rectangle is wider than the bitmap, so drawing past its right edge is tried
    // too.
    const int width = size > 0 ? 1 + data[0] % 80 : 40;
    const gdi::TRect rect{0, 0, width, 32};
    // Input shorter than two bytes never wraps; the size test also guards the read of data[1].
    const bool wrap = size > 1 && (data[1] & 1);
    doc.GetClientRect(bmp.Canvas(), rect, &font, !wrap, wrap);
    doc.Render(bmp.Canvas(), rect, {0, 0}, &font, gdi::clBtnFace, !wrap, wrap, false);
    doc.CheckMousePos({width / 2, 5}, bmp.Canvas(), rect, &font, !wrap, wrap);
    // The clone belongs to this function, while the document stays the caller's.
    std::unique_ptr<TLMDBaseText> copy(doc.Clone());
    TextModelFuzz_NullWriter writer;
    copy->Store(&writer);
}
