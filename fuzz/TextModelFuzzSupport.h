// What the fuzz targets of the parsed-text model share: a writer that only counts its calls.
#pragma once

#include "controls/LMDWriter.h"

#include <string>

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
