// The interchange format "VCLDBIF": typed cell values, so that numbers, dates, nulls and binary values survive a copy
// and paste between grids without passing through their display text.
//
// Layout (little-endian): "VCLDBIF", version 1, a signed 32-bit column count, per column a flag byte (1 visible)
// and a zero-terminated name; then the values record after record, each a tag byte and its payload: 0 end, 1
// unassigned, 2 null, 3 int32, 4 double (dates as day counts), 5 string and 6 binary (int32 length, bytes).
//
// The reader trusts nothing it reads: a count or length beyond what the stream still holds is a format error, not an
// allocation.
#include "grid/DBGridEhImpExp.h"

#include <cstring>

using namespace vcl;

namespace {

// Writes grid cells as tagged binary values and reads them back into columns. The writer puts a
// header, one tagged value per cell and an end tag. The reader works one value ahead: ReadPrefix
// loads the first value, and ReadDataCell stores the value held in value_ before ReadValue fetches
// the next, so Eos is already set when the last value has been stored. Values carry no column
// number, so both sides depend on each record having exactly as many values as the header has
// columns.
enum : uint8_t {
    Vcldbif_End = 0,
    Vcldbif_Unassigned = 1,
    Vcldbif_Null = 2,
    Vcldbif_Integer32 = 3,
    Vcldbif_Float64 = 4,
    Vcldbif_String = 5,
    Vcldbif_BinaryData = 6,
};

// Goes through unsigned so that the shifts are well defined for negative numbers too. 258 becomes
// the bytes 02 01 00 00.
void Vcldbif_Put32(std::string& Out, int32_t Value) {
    const auto v = static_cast<uint32_t>(Value);
    for (int i = 0; i < 4; ++i) Out += static_cast<char>((v >> (8 * i)) & 0xFF);
}

// Chooses the payload by field type, and WriteDataCell must have a matching branch for each tag
// returned here. ftLargeint travels as text, since a 32-bit payload could not hold its range.
// Types not listed become unassigned, a tag without payload.
uint8_t Vcldbif_TagOf(db::TFieldType Type) {
    switch (Type) {
    case db::ftString:
    case db::ftBoolean:
    case db::ftMemo:
    case db::ftFixedChar:
    case db::ftLargeint:
    case db::ftOraClob:
    case db::ftGuid: return Vcldbif_String;
    case db::ftSmallint:
    case db::ftInteger:
    case db::ftWord:
    case db::ftAutoInc: return Vcldbif_Integer32;
    case db::ftFloat:
    case db::ftCurrency:
    case db::ftBCD:
    case db::ftDate:
    case db::ftTime:
    case db::ftDateTime:
    case db::ftTimeStamp:
    case db::ftFMTBcd: return Vcldbif_Float64;
    case db::ftBytes:
    case db::ftVarBytes:
    case db::ftBlob:
    case db::ftGraphic:
    case db::ftFmtMemo:
    case db::ftParadoxOle:
    case db::ftDBaseOle:
    case db::ftTypedBinary:
    case db::ftWideString:
    case db::ftOraBlob: return Vcldbif_BinaryData;
    default: return Vcldbif_Unassigned;
    }
}

} // namespace

// ---- writer --------------------------------------------------------------------------------------------------------

void TDBGridEhExportAsVCLDBIF::WritePrefix() {
    // The name is written empty, as just its terminator, so a column takes two bytes: three
    // columns give a header of 7 + 1 + 4 + 6 = 18 bytes.
    std::string header = "VCLDBIF";
    header += '\x01';
    Vcldbif_Put32(header, static_cast<int32_t>(ExpCols.size()));
    for (TColumnEh* column : ExpCols) {
        header += column->Visible() ? '\x01' : '\x00';
        header += '\0';
    }
    Put(header);
}

void TDBGridEhExportAsVCLDBIF::WriteSuffix() {
    // The length is given explicitly because a view made from the literal alone would stop at the
    // zero and be empty.
    Put(std::string_view("\0", 1));
}

// Writes exactly one tag for each cell, even without a field or a value; leaving one out would
// shift all later values by a column.
void TDBGridEhExportAsVCLDBIF::WriteDataCell(TColumnEh* Column, TColCellParamsEh* FColCellParamsEh) {
    (void)FColCellParamsEh;
    std::string out;
    db::TField* field = DBGridEh_ValueField(Column);
    if (!field) {
        out += static_cast<char>(Vcldbif_Unassigned);
    } else if (field->IsNull()) {
        out += static_cast<char>(Vcldbif_Null);
    } else {
        const uint8_t tag = Vcldbif_TagOf(field->DataType());
        out += static_cast<char>(tag);
        switch (tag) {
        case Vcldbif_Integer32: Vcldbif_Put32(out, field->AsInteger()); break;
        case Vcldbif_Float64: {
            // Date and time fields are taken as day counts, the other types of this tag as plain
            // numbers; both share the eight-byte payload.
            const double value = field->DataType() == db::ftDate || field->DataType() == db::ftTime ||
                                         field->DataType() == db::ftDateTime || field->DataType() == db::ftTimeStamp
                                     ? field->AsDateTime()
                                     : field->AsFloat();
            char bytes[8];
            std::memcpy(bytes, &value, 8);
            out.append(bytes, 8);
            break;
        }
        case Vcldbif_String:
        case Vcldbif_BinaryData: {
            const std::string text = field->AsString();
            Vcldbif_Put32(out, static_cast<int32_t>(text.size()));
            out += text;
            break;
        }
        default: break;
        }
    }
    Put(out);
}

// ---- reader --------------------------------------------------------------------------------------------------------

void TDBGridEhImportAsVCLDBIF::ImportFromStream(rtl::TStream& AStream, bool IsImportAll) {
    IgnoreAll = false;
    names_.clear();
    columnCount_ = 0;
    value_ = rtl::Variant();
    // The names are released on both ways out, and the exception goes on to the caller.
    try {
        TDBGridEhImport::ImportFromStream(AStream, IsImportAll);
    } catch (...) {
        names_.clear();
        throw;
    }
    names_.clear();
}

void TDBGridEhImportAsVCLDBIF::Vcldbif_Invalid() const {
    throw rtl::Exception(gridmsg::SImportVcldbifInvalidFormat);
}

// Either fills the buffer completely or throws, so callers may use the bytes without a further
// check.
void TDBGridEhImportAsVCLDBIF::Vcldbif_Read(void* Buffer, int64_t Count) {
    if (Count < 0 || Stream->Read(Buffer, Count) != Count) Vcldbif_Invalid();
}

void TDBGridEhImportAsVCLDBIF::ReadPrefix() {
    char header[12];
    Vcldbif_Read(header, 12);
    if (std::memcmp(header, "VCLDBIF", 7) != 0) Vcldbif_Invalid();
    uint32_t count = 0;
    // The count starts at offset 8, after seven bytes of signature and one of version. The cast to
    // unsigned char keeps a byte of 0x80 or more from being sign-extended into the higher bytes.
    for (int i = 0; i < 4; ++i) count |= static_cast<uint32_t>(static_cast<unsigned char>(header[8 + i])) << (8 * i);
    columnCount_ = static_cast<int32_t>(count);
    // Each column takes at least two bytes of header.
    const int64_t left = Stream->Size() - Stream->Position();
    // Checked before the loop starts to collect names: a count of 1000 with 1500 bytes left is
    // refused, as it needs at least 2000. The product is formed in 64 bits so that it cannot
    // overflow.
    if (columnCount_ < 0 || static_cast<int64_t>(columnCount_) * 2 > left) Vcldbif_Invalid();
    for (int32_t i = 0; i < columnCount_; ++i) {
        char flag = 0;
        Vcldbif_Read(&flag, 1);
        std::string name;
        for (char c = 0;;) {
            Vcldbif_Read(&c, 1);
            if (c == '\0') break;
            name += c;
        }
        names_.emplace_back(flag != 0, std::move(name));
    }
    ReadValue();
    // Records of no values would never end the document.
    if (columnCount_ == 0 && !Eos) Vcldbif_Invalid();
}

void TDBGridEhImportAsVCLDBIF::ReadValue() {
    if (Eos) return;
    uint8_t tag = 0;
    Vcldbif_Read(&tag, 1);
    // Cleared before the tag is looked at, so an unassigned value or the end tag leaves nothing of
    // the previous cell behind.
    value_ = rtl::Variant();
    switch (tag) {
    case Vcldbif_End: Eos = true; break;
    case Vcldbif_Null: value_ = rtl::Variant::Null(); break;
    case Vcldbif_Integer32: {
        unsigned char b[4];
        Vcldbif_Read(b, 4);
        // The top byte is shifted as unsigned, since shifting it as int could run into the sign
        // bit. Four bytes of FF come back as -1.
        value_ =
            static_cast<int>(static_cast<int32_t>(b[0] | b[1] << 8 | b[2] << 16 | static_cast<uint32_t>(b[3]) << 24));
        break;
    }
    case Vcldbif_Float64: {
        double d = 0;
        Vcldbif_Read(&d, 8);
        value_ = d;
        break;
    }
    case Vcldbif_String:
    case Vcldbif_BinaryData: {
        unsigned char b[4];
        Vcldbif_Read(b, 4);
        const auto length = static_cast<int32_t>(b[0] | b[1] << 8 | b[2] << 16 | static_cast<uint32_t>(b[3]) << 24);
        // The length must fit in the rest of the stream before the string is allocated. Zero is
        // allowed and gives an empty string, which is distinct from null.
        if (length < 0 || length > Stream->Size() - Stream->Position()) Vcldbif_Invalid();
        std::string text(static_cast<size_t>(length), '\0');
        Vcldbif_Read(text.data(), length);
        value_ = std::move(text);
        break;
    }
    default: break;
    }
}

// Runs over the column count of the header, not that of the target list. With five columns in the
// stream and three in the list, the last two values are read and dropped, which keeps the next
// record aligned. The end tag stops a record early.
void TDBGridEhImportAsVCLDBIF::ReadRecord(const TColumnsEhList& ColumnsList) {
    for (int32_t i = 0; i < columnCount_ && !Eos; ++i)
        ReadDataCell(static_cast<size_t>(i) < ColumnsList.size() ? ColumnsList[static_cast<size_t>(i)] : nullptr);
}

void TDBGridEhImportAsVCLDBIF::ReadDataCell(TColumnEh* Column) {
    // An unassigned value leaves the column as it is. Storing must come before ReadValue, which
    // overwrites value_.
    if (!value_.IsEmpty() && Column) StoreValue(Column, nullptr, &value_);
    ReadValue();
}
