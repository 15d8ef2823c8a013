// The dBASE reader, header writer and parser (see LMDDBF.h).
#include "controls/LMDDBF.h"

#include "controls/LMDTable.h"
#include "controls/LMDText.h"
#include "controls/LMDTextPieces.h"
#include "platform/rtl/Classes.h"
#include "platform/rtl/SysUtils.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace {

// Also the position of the first descriptor: Load starts its walk over the fields here, and Save
// writes the descriptors right behind this block.
constexpr int kDBF_HeaderSize = 32;
constexpr int kDBF_DescriptorSize = 32;
constexpr char kDBF_Terminator = 13;
// The type letters in the order of TLMDDBFFieldType.
constexpr std::array<char, 7> kDBF_TypeLetters{'C', 'N', 'L', 'M', 'D', 'F', 'P'};

// Puts the number together from single bytes, so neither the host's byte order nor the alignment
// of the pointer matters. The bytes 0x2C 0x01 give 0x012C, which is 300.
uint16_t DBF_Le16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

int32_t DBF_Le32(const uint8_t* p) {
    // The bytes are widened to unsigned before the shift, since shifting a high byte into the sign
    // bit of an int is to be avoided. Four bytes 0xFF come out as -1, a record count that TLMDDBF
    // then cuts to 0.
    return static_cast<int32_t>(static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
                                (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24));
}

void DBF_PutLe16(uint8_t* p, uint16_t v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}

void DBF_PutLe32(uint8_t* p, int32_t v) {
    const auto u = static_cast<uint32_t>(v);
    for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(u >> (8 * i));
}

// Zeros count as blank beside spaces. An empty text is blank too, as all_of holds for an empty
// range.
bool DBF_IsBlank(std::string_view s) {
    return std::all_of(s.begin(), s.end(), [](char c) { return c == ' ' || c == '\0'; });
}

// "YYYYMMDD" as day.month.year; empty when the text is no date.
std::string DBF_DateText(std::string_view s) {
    // The digits are checked before number() subtracts '0' from them. Text after the eighth
    // character is ignored.
    if (s.size() < 8 || !std::all_of(s.begin(), s.begin() + 8, [](char c) { return c >= '0' && c <= '9'; })) return {};
    auto number = [&](size_t from, size_t count) {
        int n = 0;
        for (size_t i = from; i < from + count; ++i) n = n * 10 + (s[i] - '0');
        return n;
    };
    // "20240305" splits into 2024, 3 and 5 and comes out as "5.3.2024".
    const int year = number(0, 4), month = number(4, 2), day = number(6, 2);
    rtl::TDateTime date;
    // The encoded date itself is not used; the call serves as the calendar check. "20230230" has
    // eight digits but is no day, so the result is empty.
    if (!rtl::TryEncodeDate(year, month, day, date)) return {};
    return std::to_string(day) + "." + std::to_string(month) + "." + std::to_string(year);
}

// Ties the registration to the lifetime of one static object: the parser is registered during
// static initialisation and taken out again when the statics are destroyed.
struct DBF_Registration {
    DBF_Registration() { RegisterParser(ParserClassOf<TLMDDBFParser>(), {"DBF"}, false); }
    ~DBF_Registration() { UnregisterParser(ParserClassOf<TLMDDBFParser>()); }
};
const DBF_Registration DBF_DbfRegistration;

} // namespace

// ---- TLMDDBFFieldDef -----------------------------------------------------------------------------------------------

TLMDDBFFieldDef::TLMDDBFFieldDef(vcl::TCollection* Collection) : TCollectionItem(Collection) {}

void TLMDDBFFieldDef::Load(rtl::TStream& Stream) {
    std::array<uint8_t, kDBF_DescriptorSize> b{};
    Stream.ReadBuffer(b.data(), kDBF_DescriptorSize);
    const auto* name = reinterpret_cast<const char*>(b.data());
    // The bound of 11 matters for a name that fills its whole space, because then no zero byte
    // ends it.
    Name.assign(name, strnlen(name, 11));
    // The position of the letter is the enum value, so the letters and TLMDDBFFieldType must stay
    // in the same order: 'L' is found at index 2, which is ftBoolean.
    const auto* letter = std::find(kDBF_TypeLetters.begin(), kDBF_TypeLetters.end(), static_cast<char>(b[11]));
    FieldType =
        letter == kDBF_TypeLetters.end() ? ftChar : static_cast<TLMDDBFFieldType>(letter - kDBF_TypeLetters.begin());
    // A character field has no decimals; writers that allow it longer than 255 bytes put the high byte there.
    if (FieldType == ftChar) {
        // Both bytes are taken as one number: 44 at 16 and 1 at 17 make a length of 44 + 256 =
        // 300.
        Length = DBF_Le16(&b[16]);
        Decimals = 0;
    } else {
        Length = b[16];
        Decimals = b[17];
    }
}

void TLMDDBFFieldDef::Save(rtl::TStream& Stream) const {
    // Checked before the descriptor is put together, because the cast to one byte further down
    // would turn a length of 300 into 44.
    if (FieldType != ftChar && Length > 255) throw rtl::EInvalidArgument(::msg::SLMDDBFFieldTooLong);
    std::array<uint8_t, kDBF_DescriptorSize> b{};
    // The rest of the array is already zero, which pads a shorter name. A longer one is cut to 11
    // bytes, and a name of 11 bytes gets no closing zero, as Load expects.
    std::memcpy(b.data(), Name.data(), std::min<size_t>(Name.size(), 11));
    b[11] = static_cast<uint8_t>(kDBF_TypeLetters[static_cast<size_t>(FieldType)]);
    if (FieldType == ftChar) {
        // Fills the byte at 17 as well, so the Decimals of a character field are not stored.
        DBF_PutLe16(&b[16], Length);
    } else {
        b[16] = static_cast<uint8_t>(Length);
        b[17] = Decimals;
    }
    Stream.WriteBuffer(b.data(), kDBF_DescriptorSize);
}

// ---- TLMDDBFHeader -------------------------------------------------------------------------------------------------

void TLMDDBFHeader::Load(rtl::TStream& Stream) {
    // The members are reset before anything is read, so the early returns below leave an empty
    // header even when the object held another file before.
    Version = 0;
    LastUpdate = 0;
    RecordCount = 0;
    HeaderLength = 0;
    RecordLength = 0;
    Flags = 0;
    fieldDefs_->Clear();
    Stream.SetPosition(0);
    const int64_t size = Stream.Size();
    // A stream of exactly 32 bytes is treated as empty too: it has no room for the terminator.
    if (size <= kDBF_HeaderSize) return;
    std::array<uint8_t, kDBF_HeaderSize> b{};
    Stream.ReadBuffer(b.data(), kDBF_HeaderSize);
    Version = b[0];
    // The date is only shown as information; a file without one is still read.
    if (!rtl::TryEncodeDate(b[1] + 1900, b[2], b[3], LastUpdate)) LastUpdate = 0;
    RecordCount = DBF_Le32(&b[4]);
    HeaderLength = DBF_Le16(&b[8]);
    RecordLength = DBF_Le16(&b[10]);
    Flags = b[28];

    if (HeaderLength == 0) return;
    // With this check passed, the bounds against HeaderLength in the loop below also keep the
    // reads inside the stream.
    if (HeaderLength > size) throw rtl::Exception(::msg::SLMDDBFHeaderCut);
    // The descriptors, each one's offset running on from the deletion mark, up to the terminator; the header
    // length bounds them (a descriptor may not reach into the records).
    int64_t position = kDBF_HeaderSize;
    // Fields of 10 and 5 bytes get the offsets 1 and 11, and a third one would begin at 16.
    int32_t offset = 1;
    for (;;) {
        // Tested before the mark is read, so descriptors that run up to the header's end without a
        // terminator are refused. A header length of 32 or less fails here at once.
        if (position >= HeaderLength) throw rtl::Exception(::msg::SLMDDBFBadDescriptors);
        Stream.SetPosition(position);
        char mark = 0;
        // One byte is read ahead to tell the terminator from a name. The position is set back
        // before Load, which needs the whole descriptor including this byte.
        Stream.ReadBuffer(&mark, 1);
        if (mark == kDBF_Terminator) break;
        if (position + kDBF_DescriptorSize > HeaderLength) throw rtl::Exception(::msg::SLMDDBFBadDescriptors);
        Stream.SetPosition(position);
        TLMDDBFFieldDef* def = fieldDefs_->Add();
        def->Load(Stream);
        def->Offset = offset;
        offset += def->Length;
        position += kDBF_DescriptorSize;
    }
}

void TLMDDBFHeader::Save(rtl::TStream& Stream) const {
    std::array<uint8_t, kDBF_HeaderSize> b{};
    b[0] = Version;
    // Without a date the three bytes stay zero, and Load turns them back into 0 because month 0
    // cannot be encoded.
    if (LastUpdate != 0) {
        int year = 0, month = 0, day = 0;
        rtl::DecodeDate(LastUpdate, year, month, day);
        // Keeps the year from wrapping around in its byte: years before 1900 are stored as 0 and
        // years after 2155 as 255.
        b[1] = static_cast<uint8_t>(std::clamp(year - 1900, 0, 255));
        b[2] = static_cast<uint8_t>(month);
        b[3] = static_cast<uint8_t>(day);
    }
    DBF_PutLe32(&b[4], RecordCount);
    // Both lengths are written as they were set, not worked out from the field list. With two
    // fields the terminator lands on byte 96, so Load accepts the result only with a header length
    // of at least 97.
    DBF_PutLe16(&b[8], HeaderLength);
    DBF_PutLe16(&b[10], RecordLength);
    // Flags stays zero: it marks what goes with the table (an index file of its own, a memo file), and this writer
    // writes only the header.
    Stream.SetPosition(0);
    Stream.WriteBuffer(b.data(), kDBF_HeaderSize);
    for (int i = 0; i < fieldDefs_->Count(); ++i) fieldDefs_->GetItem(i)->Save(Stream);
    Stream.WriteBuffer(&kDBF_Terminator, 1);
}

// ---- TLMDDBF -------------------------------------------------------------------------------------------------------

TLMDDBF::TLMDDBF(rtl::TStream& Stream) : stream_(Stream) {
    header_.Load(Stream);
    TLMDDBFFieldDefs* defs = header_.FieldDefs();
    for (int i = 0; i < defs->Count(); ++i) {
        const TLMDDBFFieldDef* def = defs->GetItem(i);
        // Refusing empty fields is also what lets ReadFieldAsString look at the first byte of a
        // logical field. With a record length of 16, a field of 5 bytes at offset 11 ends at 16
        // and just fits.
        if (def->Length == 0 || def->Offset + def->Length > header_.RecordLength)
            throw rtl::Exception(::msg::SLMDDBFFieldsOutsideRecord);
    }
    // Only records whose bytes begin inside the stream count; the last one may be cut.
    int64_t present = 0;
    const int64_t data = Stream.Size() - header_.HeaderLength;
    if (header_.HeaderLength != 0 && header_.RecordLength != 0 && data > 0)
        present = (data + header_.RecordLength - 1) / header_.RecordLength;
    // A count of 100 with 3 records present becomes 3, and -1 becomes 0. The upper bound starts at
    // 0 and is raised only for positive data, so it cannot drop below the lower one.
    recordCount_ = static_cast<int32_t>(std::clamp<int64_t>(header_.RecordCount, 0, present));
    MoveFirst();
}

bool TLMDDBF::ReadFieldBytes(const TLMDDBFFieldDef& Def, std::string& Bytes) {
    // Worked out in 64 bits, since record number times record length can exceed 32 bits. With a
    // header of 97 bytes and records of 16, the field at offset 11 of record 2 begins at 97 + 32 +
    // 11 = 140.
    const int64_t position = int64_t{header_.HeaderLength} + int64_t{current_} * header_.RecordLength + Def.Offset;
    // Leaves before Bytes or the stream position is touched. In a cut last record the fields that
    // are complete can still be read.
    if (position + Def.Length > stream_.Size()) return false;
    Bytes.resize(Def.Length);
    stream_.SetPosition(position);
    stream_.ReadBuffer(Bytes.data(), Def.Length);
    return true;
}

int TLMDDBF::ReadField(int FieldIndex, std::span<char> Buffer) {
    const TLMDDBFFieldDef& def = *header_.FieldDefs()->GetItem(FieldIndex);
    std::string bytes;
    if (!ReadFieldBytes(def, bytes)) return 0;
    // A smaller buffer gets the beginning of the field; no closing zero is added, so the caller
    // has to go by the returned count.
    const size_t n = std::min(bytes.size(), Buffer.size());
    std::copy_n(bytes.begin(), n, Buffer.begin());
    return static_cast<int>(n);
}

std::string TLMDDBF::ReadFieldAsString(int FieldIndex) {
    const TLMDDBFFieldDef& def = *header_.FieldDefs()->GetItem(FieldIndex);
    std::string bytes;
    if (!ReadFieldBytes(def, bytes)) return {};
    switch (def.FieldType) {
    case ftChar:
    case ftNumber:
    case ftFloat: // digits as text, like a number
        return bytes;
    case ftBoolean:
        switch (bytes[0]) {
        case 'T':
        case 't':
        case 'Y':
        case 'y': return "True";
        case 'F':
        case 'f':
        case 'N':
        case 'n': return "False";
        default: return {}; // "?" or blank: not set
        }
    case ftDate: {
        // Tested ahead of the conversion, because the fallback below would otherwise hand out the
        // blanks as text.
        if (DBF_IsBlank(bytes)) return {};
        std::string text = DBF_DateText(bytes);
        return text.empty() ? bytes : text; // no date: what the file holds, not lost
    }
    case ftMemo:
    case ftPattern: return {};
    }
    return {};
}

// ---- TLMDDBFLex, TLMDDBFParser -------------------------------------------------------------------------------------

TLMDToken* TLMDDBFLex::GetToken(rtl::TStream&) {
    // Takes nothing from the stream, so the lexer cannot disturb the positions that TLMDDBF sets
    // for its reads.
    return new TLMDEofToken;
}

TLMDDBFParser::TLMDDBFParser() : TLMDParser(LexClassOf<TLMDDBFLex>()) {}

TLMDLexClass TLMDDBFParser::GetLexClass() const {
    return LexClassOf<TLMDDBFLex>();
}

TLMDParsedTextList* TLMDDBFParser::Parse(rtl::TStream& Stream, const TLMDGraphicErrorEvent&,
                                         const TLMDGetVariableEvent& OnGetVariable, const TLMDEmbdControlEvent&,
                                         const TLMDRepeatEvent&) {
    // The reader comes before the tree: its constructor checks the header and raises for a damaged
    // file before a node exists.
    TLMDDBF dbf(Stream);
    // Held by a smart pointer until the end, so an exception while the fields are read frees the
    // root instead of leaking it.
    auto root = std::make_unique<TLMDParsedTextList>(nullptr);
    auto* table = static_cast<TLMDTable*>(root->AddSubitem(new TLMDTable(root.get())));
    const int fields = dbf.Header().FieldDefs()->Count();
    // The condition reads no data. It ends because MoveNext stops at the record count, the value
    // Eof compares with; a file without records gives a table without rows.
    for (; !dbf.Eof(); dbf.MoveNext()) {
        auto* row = static_cast<TLMDTableRow*>(table->AddSubitem(new TLMDTableRow(table)));
        for (int i = 0; i < fields; ++i) {
            auto* cell = static_cast<TLMDCell*>(row->AddSubitem(new TLMDCell(row)));
            auto* paragraph = static_cast<TLMDParagraph*>(cell->AddSubitem(new TLMDParagraph(cell)));
            // A field without text still has its cell and paragraph, which keeps the columns of
            // the rows in line.
            LMDAddTextPieces(paragraph, dbf.ReadFieldAsString(i));
        }
    }
    // Called once the rows and cells are complete; variables are applied to the finished tree
    // after that.
    table->Prepare();
    root->ApplyVariables(OnGetVariable);
    // Hands the tree over to the caller, who has to free it.
    return root.release();
}
