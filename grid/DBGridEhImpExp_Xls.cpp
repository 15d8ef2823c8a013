// The spreadsheet exporter: a bare worksheet stream of BOF, LABEL/NUMBER/RK/BLANK cell records and EOF, numbers
// little-endian, every cell in format 0. The exporter counts rows and columns itself.
//
// Limits of the format, checked before anything is written: 65,536 rows (titles included) and 256 columns; a grid
// with more is refused with a message instead of being written with row numbers that wrap. A text record holds at
// most kMaxLabelBytes bytes; texts are Latin-1 (the worksheet names no character set, and its readers take Latin-1),
// a character beyond it becomes "?". Integers beyond the 30 bits of an RK value are written as NUMBER records.
#include "grid/DBGridEhImpExp.h"

#include "platform/rtl/SysUtils.h"

#include <cstring>

using namespace vcl;

namespace {

void Xls_Put16(std::string& Out, int Value) {
    Out += static_cast<char>(Value & 0xFF);
    Out += static_cast<char>((Value >> 8) & 0xFF);
}

void Xls_Put32(std::string& Out, uint32_t Value) {
    for (int i = 0; i < 4; ++i) Out += static_cast<char>((Value >> (8 * i)) & 0xFF);
}

std::string Xls_Latin1(std::string_view Text, size_t MaxBytes) {
    std::string out;
    out.reserve(std::min(Text.size(), MaxBytes));
    for (size_t i = 0; i < Text.size() && out.size() < MaxBytes;) {
        uint32_t cp = 0;
        i += DBGridEh_DecodeUtf8(Text, i, cp);
        out += cp < 0x100 ? static_cast<char>(cp) : '?';
    }
    return out;
}

} // namespace

void TDBGridEhExportAsXLS::ExportToStream(rtl::TStream& AStream, bool IsExportAll) {
    col_ = 0;
    row_ = 0;
    TDBGridEhExport::ExportToStream(AStream, IsExportAll);
}

void TDBGridEhExportAsXLS::CheckExport(TDBGridEhSelectionType SelectionType, const TColumnsEhList& ColumnsList) {
    const int64_t rows = CountExportRecords(SelectionType) + (DBGridEh->Options().Contains(dgTitles) ? 1 : 0) +
                         DBGridEh->FooterRowCount();
    if (rows > kMaxRows) throw rtl::Exception(rtl::Format(gridmsg::SExportTooManyRows, rows, kMaxRows));
    if (static_cast<int>(ColumnsList.size()) > kMaxCols)
        throw rtl::Exception(
            rtl::Format(gridmsg::SExportTooManyColumns, static_cast<int>(ColumnsList.size()), kMaxCols));
}

void TDBGridEhExportAsXLS::Xls_Record(uint16_t Type, std::string_view Data) {
    std::string record;
    record.reserve(4 + Data.size());
    Xls_Put16(record, Type);
    Xls_Put16(record, static_cast<int>(Data.size()));
    record += Data;
    Put(record);
}

void TDBGridEhExportAsXLS::WritePrefix() {
    std::string data;
    Xls_Put16(data, 0x0000); // version
    Xls_Put16(data, 0x0010); // worksheet
    Xls_Put16(data, 0);      // build
    Xls_Put16(data, 0);      // year
    Xls_Record(0x0809, data);
}

void TDBGridEhExportAsXLS::WriteSuffix() {
    Xls_Record(0x000A, {});
}

void TDBGridEhExportAsXLS::IncColRow() {
    if (col_ + 1 == static_cast<int>(ExpCols.size())) {
        ++row_;
        col_ = 0;
    } else {
        ++col_;
    }
}

void TDBGridEhExportAsXLS::WriteBlankCell() {
    std::string data;
    Xls_Put16(data, row_);
    Xls_Put16(data, col_);
    Xls_Put16(data, 0);
    Xls_Record(0x0201, data);
    IncColRow();
}

void TDBGridEhExportAsXLS::WriteIntegerCell(int Value) {
    if (Value < -536870912 || Value > 536870911) {
        WriteFloatCell(Value);
        return;
    }
    std::string data;
    Xls_Put16(data, row_);
    Xls_Put16(data, col_);
    Xls_Put16(data, 0);
    Xls_Put32(data, (static_cast<uint32_t>(Value) << 2) | 2);
    Xls_Record(0x027E, data);
    IncColRow();
}

void TDBGridEhExportAsXLS::WriteFloatCell(double Value) {
    std::string data;
    Xls_Put16(data, row_);
    Xls_Put16(data, col_);
    Xls_Put16(data, 0);
    uint64_t bits = 0;
    std::memcpy(&bits, &Value, sizeof bits);
    Xls_Put32(data, static_cast<uint32_t>(bits));
    Xls_Put32(data, static_cast<uint32_t>(bits >> 32));
    Xls_Record(0x0203, data);
    IncColRow();
}

void TDBGridEhExportAsXLS::WriteStringCell(const std::string& Value) {
    const std::string text = Xls_Latin1(Value, kMaxLabelBytes);
    std::string data;
    Xls_Put16(data, row_);
    Xls_Put16(data, col_);
    Xls_Put16(data, 0);
    Xls_Put16(data, static_cast<int>(text.size()));
    data += text;
    Xls_Record(0x0204, data);
    IncColRow();
}

void TDBGridEhExportAsXLS::WriteFooterCell(int DataCol, int Row, TColumnEh* Column, TFont*, gdi::TColor, TAlignment,
                                           const std::string& Text) {
    // Sums and counts as numbers: the exporter's own totals of the exported records.
    const TFooterValueType type = Column->UsedFooter(Row)->ValueType();
    if (type == fvtSum || type == fvtCount)
        WriteFloatCell(FooterTotal(Row, DataCol).ToDouble());
    else
        WriteStringCell(Text);
}

void TDBGridEhExportAsXLS::WriteTitle(const TColumnsEhList& ColumnsList) {
    for (TColumnEh* column : ColumnsList) WriteStringCell(column->Title()->Caption());
}

void TDBGridEhExportAsXLS::WriteDataCell(TColumnEh* Column, TColCellParamsEh* FColCellParamsEh) {
    db::TField* field = Column->Field();
    if (!field) {
        WriteBlankCell();
        return;
    }
    if (Column->GetColumnType() == ctKeyPickList) {
        WriteStringCell(FColCellParamsEh->Text);
        return;
    }
    if (field->IsNull()) {
        WriteBlankCell();
        return;
    }
    switch (field->DataType()) {
    case db::ftSmallint:
    case db::ftInteger:
    case db::ftWord:
    case db::ftBytes:
    case db::ftAutoInc: WriteIntegerCell(field->AsInteger()); break;
    case db::ftFloat:
    case db::ftCurrency:
    case db::ftBCD:
    case db::ftFMTBcd: WriteFloatCell(field->AsFloat()); break;
    default: WriteStringCell(FColCellParamsEh->Text); break;
    }
}
