// The grid's exports, imports and clipboard actions: the export walk over all records or the selection and its
// formats (tab text, CSV, HTML 3.2, RTF tables, a bare spreadsheet worksheet and the interchange format "VCLDBIF"),
// the importers (tab text and "VCLDBIF") with their placement, and copy, cut, paste and delete.
//
// Texts are UTF-8, as everywhere in the system. Where a format has no way to say so, the exporter makes the file
// readable anyway: HTML and RTF write every character beyond ASCII as a numeric reference or a Unicode control word,
// and the worksheet carries its text in the Latin-1 range its readers expect (a character beyond it becomes "?").
//
// Files are written beside their target and put in its place only when complete: an export that fails (a missing
// folder, a read-only file, a full disk) raises with the system's reason and leaves the old file, or none, behind.
// The worksheet's row numbers are 16 bits wide: a grid with more rows than a worksheet holds is refused before a byte
// is written.
//
// Sources: DBGridEhImpExp.cpp (walk, text, CSV, entry points, clipboard actions), DBGridEhImpExp_Html.cpp,
// DBGridEhImpExp_Rtf.cpp, DBGridEhImpExp_Xls.cpp, DBGridEhImpExp_Vcldbif.cpp (writer and reader),
// DBGridEhImpExp_Import.cpp (placement, text reader, paste).
// Footer rows follow the records: sums and counts are those of the exported records (the exporter's own totals),
// other footers show what the grid shows.
#pragma once

#include "grid/DBGridEh.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/Currency.h"
#include "platform/rtl/Variants.h"
#include "platform/wm/Types.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

class TDBGridEhExport;
class TDBGridEhImport;

// Class references: the entry points construct the exporter or importer through them.
using TDBGridEhExportClass = std::unique_ptr<TDBGridEhExport> (*)();
using TDBGridEhImportClass = std::unique_ptr<TDBGridEhImport> (*)();
template <class T> TDBGridEhExportClass ExportClassOf() {
    return [] { return std::unique_ptr<TDBGridEhExport>(new T()); };
}
template <class T> TDBGridEhImportClass ImportClassOf() {
    return [] { return std::unique_ptr<TDBGridEhImport>(new T()); };
}

// The separator of CSV exports made from now on (initially ";").
extern char DBGridEhImpExpCsvSeparator;

// The clipboard formats of a copy besides text: registered when the unit starts.
extern wm::UINT CF_VCLDBIF;
wm::UINT DBGridEh_CsvClipboardFormat();
wm::UINT DBGridEh_RtfClipboardFormat();
void DBGridEhImpExpRegisterFormats();

// The field a column's value is stored in: its field, or for a lookup column the dataset's field named by the lookup's
// KeyFields (so the key travels, not the text shown); nullptr when there is none.
db::TField* DBGridEh_ValueField(TColumnEh* Column);

// The character of UTF-8 text that starts at Pos (a byte that starts none stands for itself); returns its length.
size_t DBGridEh_DecodeUtf8(std::string_view Text, size_t Pos, uint32_t& CodePoint);

namespace gridmsg {
inline constexpr const char* SImportTextInvalidFormat = "TDBGridEhImportAsText.CheckState: Invalid text format";
inline constexpr const char* SImportVcldbifInvalidFormat =
    "TDBGridEhImportAsVCLDBIF.ReadPrefix: Invalid VCLDBIF format";
inline constexpr const char* SErrorDuringInsertValue = "Error during insert value:";
inline constexpr const char* SIgnoreError = "Ignore error?";
inline constexpr const char* SExportTooManyRows =
    "The grid has %d rows to export; a spreadsheet file holds at most %d. Export the selection in parts, or save "
    "it as a text or HTML file.";
inline constexpr const char* SExportTooManyColumns =
    "The grid has %d columns to export; a spreadsheet file holds at most %d.";
inline constexpr const char* SExportFailed = "Cannot save %s: %s";
// The reason of SExportFailed for a file the disk has no room for: the size it would reach, the room there is.
inline constexpr const char* SExportNoRoom = "there is not enough room on the disk: the file needs about %s, and %s "
                                             "are free.";
} // namespace gridmsg

// ---- exporters ---------------------------------------------------------------------------------------------------

// Walks the records to export and calls the format's hooks: prefix, the title row, one record after the other (each
// cell with the parameters it is painted with), suffix. Lives for one run of an entry point.
class TDBGridEhExport {
public:
    TDBGridEhExport();
    virtual ~TDBGridEhExport();
    TDBGridEhExport(const TDBGridEhExport&) = delete;
    TDBGridEhExport& operator=(const TDBGridEhExport&) = delete;

    // The grid exported (not owned); set before a run.
    TCustomDBGridEh* DBGridEh = nullptr;
    // Writes every record (IsExportAll) or the grid's selection: records, a rectangle, columns or all, as selected.
    virtual void ExportToStream(rtl::TStream& AStream, bool IsExportAll);
    // The file is written beside its target and replaces it only when whole. A grid without a dataset, or without
    // IsExportAll one with nothing selected, writes nothing: no file is made and one of that name is left as it is. A
    // closed dataset raises its error before any file is made.
    virtual void ExportToFile(const std::string& FileName, bool IsExportAll);

protected:
    // The format's hooks, called in this order: prefix, title, each record (WriteRecord calls WriteDataCell per
    // column with the cell's painted parameters), the footer rows, suffix. The base writes nothing of its own.
    virtual void WritePrefix() {}
    virtual void WriteSuffix() {}
    virtual void WriteTitle(const TColumnsEhList& ColumnsList) { (void)ColumnsList; }
    virtual void WriteRecord(const TColumnsEhList& ColumnsList);
    virtual void WriteDataCell(TColumnEh* Column, TColCellParamsEh* FColCellParamsEh) {
        (void)Column;
        (void)FColCellParamsEh;
    }
    // One footer row: each column's footer of that row with its font, colour, alignment and text (after the grid's
    // OnGetFooterParams) handed to WriteFooterCell.
    virtual void WriteFooter(const TColumnsEhList& ColumnsList, int FooterNo);
    virtual void WriteFooterCell(int DataCol, int Row, TColumnEh* Column, vcl::TFont* AFont, gdi::TColor Background,
                                 vcl::TAlignment Alignment, const std::string& Text) {
        (void)DataCol, (void)Row, (void)Column, (void)AFont, (void)Background, (void)Alignment, (void)Text;
    }
    // Adds the current record to the totals of the sum and count footers.
    void CalcFooterValues();
    // The text of a sum or count footer from the exporter's totals (footer row, position in ExpCols); empty for
    // other footers and for a sum whose field the dataset lacks.
    std::string GetFooterValue(int Row, int Pos);
    // The total of a footer row at a column position, in currency units.
    rtl::Currency FooterTotal(int Row, int Pos) const {
        return FooterValues[static_cast<size_t>(Pos + Row * static_cast<int>(ExpCols.size()))];
    }
    // The field a footer adds up: its FieldName, else its column's field; nullptr when the dataset has none.
    db::TField* FooterField(TColumnFooterEh* Footer, TColumnEh* Column) const;
    // Called before anything is written, with the export's kind and columns; may refuse the export by raising.
    virtual void CheckExport(TDBGridEhSelectionType SelectionType, const TColumnsEhList& ColumnsList) {
        (void)SelectionType;
        (void)ColumnsList;
    }

    // Bytes to the run's stream; PutL ends them with CR LF.
    void Put(std::string_view Text) { Stream->WriteBuffer(Text.data(), static_cast<int64_t>(Text.size())); }
    void PutL(std::string_view Text) {
        Put(Text);
        Put("\r\n");
    }
    // The number of records the run writes (a walk of its own over the dataset for rectangles).
    int64_t CountExportRecords(TDBGridEhSelectionType SelectionType);

    // The font a cell's parameters carry: one object for the whole run, taking each cell's font in turn.
    vcl::TFont* ScratchFont();

    // The stream of the run (not owned), and the visible columns it exports in the grid's order.
    rtl::TStream* Stream = nullptr;
    TColumnsEhList ExpCols;
    // The current cell's parameters as painting would give them (text, font, colour, alignment).
    TColCellParamsEh FColCellParamsEh;
    // One total per footer row and export column (index: position + row x column count).
    std::vector<rtl::Currency> FooterValues;

private:
    void Export_Walk(TDBGridEhSelectionType SelectionType);
    std::unique_ptr<vcl::TFont> scratchFont_;
    // What every cell of a column in ExpCols starts from, taken once per run: the column's font, colour and
    // alignment do not change from record to record.
    struct ExportColumnLook {
        vcl::TFont* Font;
        gdi::TColor Background;
        vcl::TAlignment Alignment;
    };
    std::vector<ExportColumnLook> expLooks_;
};

// A memory stream that grows by appending (without first clearing what it is about to write): what large exports
// to memory (the clipboard, the RTF body) write into.
class DBGridEhByteStream : public rtl::TStream {
public:
    int64_t Read(void* Buffer, int64_t Count) override;
    int64_t Write(const void* Buffer, int64_t Count) override;
    int64_t Seek(int64_t Offset, rtl::TSeekOrigin Origin) override;
    void Clear() {
        data_.clear();
        position_ = 0;
    }
    const std::string& Bytes() const { return data_; }
    // Hands the bytes over and leaves the stream empty.
    std::string TakeBytes();
    // Room for Bytes bytes in all, so that writing up to that size moves nothing.
    void Reserve(size_t Bytes);
    // Puts Text before the byte at Pos (the end at most); the position moves with the bytes after it.
    void InsertAt(int64_t Pos, std::string_view Text);

private:
    std::string data_;
    int64_t position_ = 0;
};

// Tab-separated lines joined by CR LF; no line end after the last line; values are written as they are.
class TDBGridEhExportAsText : public TDBGridEhExport {
public:
    void ExportToStream(rtl::TStream& AStream, bool IsExportAll) override;

protected:
    void WriteTitle(const TColumnsEhList& ColumnsList) override;
    void WriteRecord(const TColumnsEhList& ColumnsList) override;
    void WriteDataCell(TColumnEh* Column, TColCellParamsEh* FColCellParamsEh) override;
    void WriteFooter(const TColumnsEhList& ColumnsList, int FooterNo) override;
    void WriteFooterCell(int DataCol, int Row, TColumnEh* Column, vcl::TFont* AFont, gdi::TColor Background,
                         vcl::TAlignment Alignment, const std::string& Text) override;
    // A line end before every line but the first, a separator before every cell of a line but the first.
    virtual void CheckFirstRec();
    virtual void CheckFirstCell();
    // The cell separator and how a value is written.
    virtual void PutSeparator() { Put("\t"); }
    virtual void PutValue(std::string_view Text) { Put(Text); }
    // No line (no cell of the current line) written yet.
    bool FirstRec = true;
    bool FirstCell = true;
};

// Like the text, with every value in double quotes (inner ones doubled) and the separator of
// DBGridEhImpExpCsvSeparator as it was when the exporter was made.
class TDBGridEhExportAsCSV : public TDBGridEhExportAsText {
public:
    TDBGridEhExportAsCSV();
    // The value separator of this run.
    char Separator;

protected:
    void PutSeparator() override { Put(std::string_view(&Separator, 1)); }
    void PutValue(std::string_view Text) override;
};

// An HTML 3.2 document with one table.
class TDBGridEhExportAsHTML : public TDBGridEhExport {
protected:
    void WritePrefix() override;
    void WriteSuffix() override;
    void WriteTitle(const TColumnsEhList& ColumnsList) override;
    void WriteRecord(const TColumnsEhList& ColumnsList) override;
    void WriteDataCell(TColumnEh* Column, TColCellParamsEh* FColCellParamsEh) override;
    void WriteFooter(const TColumnsEhList& ColumnsList, int FooterNo) override;
    void WriteFooterCell(int DataCol, int Row, TColumnEh* Column, vcl::TFont* AFont, gdi::TColor Background,
                         vcl::TAlignment Alignment, const std::string& Text) override;
    // The text escaped, inside the font's face, size, colour and style tags.
    void PutText(vcl::TFont* Font, const std::string& Text);
};

// A Rich Text document of table rows; the body is made first so that the colour and font tables can precede it.
class TDBGridEhExportAsRTF : public TDBGridEhExport {
public:
    void ExportToStream(rtl::TStream& AStream, bool IsExportAll) override;

protected:
    void WriteSuffix() override;
    void WriteTitle(const TColumnsEhList& ColumnsList) override;
    void WriteRecord(const TColumnsEhList& ColumnsList) override;
    void WriteDataCell(TColumnEh* Column, TColCellParamsEh* FColCellParamsEh) override;
    // The entry of the colour (font) table, added on first use: the body refers to colours and fonts by index.
    int GetColorIndex(gdi::TColor Color);
    int GetFontIndex(const std::string& FontName);
    // The text in the font's face, size, colour and style, on BackColor; characters beyond ASCII as \u words.
    void PutText(vcl::TFont* Font, const std::string& Text, gdi::TColor BackColor);
    // Single black lines on the named sides of the next cell.
    void WriteCellBorder(bool Left, bool Top, bool Right, bool Bottom);
    // A data cell's shading: the colour it is painted with in the current record.
    gdi::TColor GetDataCellColor(TColumnEh* Column);
    // A footer cell's shading: its footer's colour after the grid's OnGetFooterParams.
    gdi::TColor GetFooterCellColor(const TColumnsEhList& ColumnsList, int Pos, int FooterNo);
    void WriteFooter(const TColumnsEhList& ColumnsList, int FooterNo) override;
    void WriteFooterCell(int DataCol, int Row, TColumnEh* Column, vcl::TFont* AFont, gdi::TColor Background,
                         vcl::TAlignment Alignment, const std::string& Text) override;

private:
    int Rtf_Spacing() const;
    // The document's start: its header line, the colour table and the font table.
    std::string Rtf_Head() const;
    int Rtf_ColorIndexOfRgb(gdi::TColor Color);
    void Rtf_RowDefinition(const TColumnsEhList& ColumnsList, const std::vector<gdi::TColor>& Shading);
    std::vector<std::string> colorTable_;
    std::vector<std::pair<gdi::TColor, int>> colorIndexCache_; // colours already looked up in this run
    std::vector<std::string> fontTable_;
    int pixelsPerInch_ = 96;
    // The right edges (twips) of the cells of the column list the rows were last defined for: a column's width is
    // measured through its font, and every row of a long export asks for the same edges.
    std::vector<int64_t> cellRights_;
    const TColumnsEhList* cellRightsOf_ = nullptr;
};

// A bare worksheet: BOF, one cell record per title and data cell, EOF. Rows and columns are 16 bits wide.
class TDBGridEhExportAsXLS : public TDBGridEhExport {
public:
    static constexpr int64_t kMaxRows = 65536;
    static constexpr int kMaxCols = 256;
    // A text record holds at most this many bytes of text (more are cut at a character's start).
    static constexpr int kMaxLabelBytes = 255;
    void ExportToStream(rtl::TStream& AStream, bool IsExportAll) override;

protected:
    void CheckExport(TDBGridEhSelectionType SelectionType, const TColumnsEhList& ColumnsList) override;
    void WritePrefix() override;
    void WriteSuffix() override;
    void WriteTitle(const TColumnsEhList& ColumnsList) override;
    void WriteDataCell(TColumnEh* Column, TColCellParamsEh* FColCellParamsEh) override;
    void WriteFooterCell(int DataCol, int Row, TColumnEh* Column, vcl::TFont* AFont, gdi::TColor Background,
                         vcl::TAlignment Alignment, const std::string& Text) override;
    // One cell record at the current place, which then moves on (IncColRow: the next column, after the last one
    // the first column of the next row).
    void WriteBlankCell();
    void WriteIntegerCell(int Value);
    void WriteFloatCell(double Value);
    void WriteStringCell(const std::string& Value);
    void IncColRow();

private:
    void Xls_Record(uint16_t Type, std::string_view Data);
    uint16_t col_ = 0;
    uint16_t row_ = 0;
};

// The interchange format: a header with the columns, then typed values record after record.
class TDBGridEhExportAsVCLDBIF : public TDBGridEhExport {
protected:
    void WritePrefix() override;
    void WriteSuffix() override;
    void WriteDataCell(TColumnEh* Column, TColCellParamsEh* FColCellParamsEh) override;
};

// The levels of a multi-level title: Levels[0] holds each column's own caption, the last level the top row; each
// entry is an index into Nodes. CalcSpan gives the rows and columns a cell covers and empties the covered entries;
// false for an entry an earlier span emptied.
class TDBGridEhTitleLevels {
public:
    // One caption of the title tree: Height title rows tall, under Parent (-1: a top caption).
    struct Node {
        std::string Caption;
        int Height = 1;
        int Parent = -1;
    };
    explicit TDBGridEhTitleLevels(const TColumnsEhList& Columns);
    bool CalcSpan(int Level, int Col, int& RowSpan, int& ColSpan);
    std::vector<Node> Nodes;
    std::vector<std::vector<int>> Levels;
    std::vector<std::vector<bool>> Empty;

private:
    int AddNode(const std::string& Caption, int Height, int Parent);
};

// ---- importers ---------------------------------------------------------------------------------------------------

// Places the values of a document: over the current record and those after it (a paste at the current cell), over
// the selected records, rectangle or columns, or as new records when the dataset is inserting.
class TDBGridEhImport {
public:
    TDBGridEhImport() = default;
    virtual ~TDBGridEhImport() = default;
    TDBGridEhImport(const TDBGridEhImport&) = delete;
    TDBGridEhImport& operator=(const TDBGridEhImport&) = delete;

    // The grid imported into (not owned); set before a run.
    TCustomDBGridEh* DBGridEh = nullptr;
    // Places the document over the selection, or over the records from the current one on when nothing is selected;
    // IsImportAll first clears the selection and starts at the first record and the first visible column.
    virtual void ImportFromStream(rtl::TStream& AStream, bool IsImportAll);
    virtual void ImportFromFile(const std::string& FileName, bool IsImportAll);

protected:
    // The format's hooks: the prefix once, then a record per target record until Eos, then the suffix.
    virtual void ReadPrefix() {}
    virtual void ReadSuffix() {}
    virtual void ReadRecord(const TColumnsEhList& ColumnsList);
    virtual void ReadDataCell(TColumnEh* Column) { (void)Column; }
    // Stores a value into a column's field (the key field of a lookup column); a value the field refuses asks the
    // user whether to go on (Yes), stop (No: a silent abort) or go on without asking again (All).
    void StoreValue(TColumnEh* Column, const std::string* Text, const rtl::Variant* Value);

    // The stream of the run (not owned) and the columns values go to, in the document's order.
    rtl::TStream* Stream = nullptr;
    TColumnsEhList ImpCols;
    // The document has no more values.
    bool Eos = false;
    // The user answered All: refused values are skipped without asking.
    bool IgnoreAll = false;

private:
    void Import_InsertDocument(db::TDataSet* DataSet, bool AppendMode);
};

VCL_ENUM(TImportTextSreamState, itssChar, itssTab, itssNewLine, itssEof)

// Tab-separated lines joined by CR LF. A zero byte ends the text (what a copy of this system leaves on the clipboard).
class TDBGridEhImportAsText : public TDBGridEhImport {
public:
    void ImportFromStream(rtl::TStream& AStream, bool IsImportAll) override;

protected:
    void ReadPrefix() override;
    void ReadRecord(const TColumnsEhList& ColumnsList) override;
    void ReadDataCell(TColumnEh* Column) override;
    // The next byte (false at the end); what the next bytes are; the next cell's text and what ends it.
    bool GetChar(char& C);
    TImportTextSreamState CheckState();
    TImportTextSreamState GetString(std::string& Str);

private:
    char lastChar_ = 0;
    TImportTextSreamState lastState_ = itssEof;
    std::string lastString_;
    std::string buffer_;
    size_t bufferPos_ = 0;
};

// The interchange format as the exporter writes it: the header's column names are read past, the values go to the
// grid's columns in order; a malformed document raises SImportVcldbifInvalidFormat.
class TDBGridEhImportAsVCLDBIF : public TDBGridEhImport {
public:
    void ImportFromStream(rtl::TStream& AStream, bool IsImportAll) override;

protected:
    void ReadPrefix() override;
    void ReadRecord(const TColumnsEhList& ColumnsList) override;
    void ReadDataCell(TColumnEh* Column) override;
    // The next typed value into value_; the end tag sets Eos.
    void ReadValue();

private:
    [[noreturn]] void Vcldbif_Invalid() const;
    void Vcldbif_Read(void* Buffer, int64_t Count);
    int32_t columnCount_ = 0;
    std::vector<std::pair<bool, std::string>> names_;
    rtl::Variant value_;
};

// ---- entry points and actions ------------------------------------------------------------------------------------

// One run of a new exporter (importer) of the class over the grid.
void WriteDBGridEhToExportStream(TDBGridEhExportClass ExportClass, TCustomDBGridEh* DBGridEh, rtl::TStream& Stream,
                                 bool IsExportAll);
void SaveDBGridEhToExportFile(TDBGridEhExportClass ExportClass, TCustomDBGridEh* DBGridEh, const std::string& FileName,
                              bool IsSaveAll);
void ReadDBGridEhFromImportStream(TDBGridEhImportClass ImportClass, TCustomDBGridEh* DBGridEh, rtl::TStream& Stream,
                                  bool IsImportAll);
void LoadDBGridEhFromImportFile(TDBGridEhImportClass ImportClass, TCustomDBGridEh* DBGridEh,
                                const std::string& FileName, bool IsLoadAll);

// Puts the selection (everything with IsCopyAll) on the clipboard as text, Unicode text, "Csv", "Rich Text Format"
// and "VCLDBIF", all at once. With nothing selected (and not IsCopyAll) the clipboard is left as it is.
void DBGridEh_DoCopyAction(TCustomDBGridEh* DBGridEh, bool IsCopyAll);
// A copy, then the delete action over the same selection.
void DBGridEh_DoCutAction(TCustomDBGridEh* DBGridEh, bool IsCutAll);
// Deletes the selected records, or clears the selected cells; asks first when the grid's Options hold
// dgConfirmDelete.
void DBGridEh_DoDeleteAction(TCustomDBGridEh* DBGridEh, bool IsDeleteAll);
// Pastes "VCLDBIF" when the clipboard holds it, else text.
void DBGridEh_DoPasteAction(TCustomDBGridEh* DBGridEh, bool IsPasteAll);

// The question an importer asks about a value its field refuses: the answer is wm::IDYES, wm::IDNO or
// DBGridEh_ImportAnswerAll (wm::IDALL). Tests and programs may replace it; the default is an error question box
// with Yes, No and All.
inline constexpr int DBGridEh_ImportAnswerAll = 8;
using TDBGridEhImportErrorQuestion = int (*)(const std::string& Text);
extern TDBGridEhImportErrorQuestion DBGridEhImportErrorQuestion;
