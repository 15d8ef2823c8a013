// The dBASE reader: a table file's header, its field descriptors and, record by record, each field as text; and the
// parser that shows such a file as a table of the parsed-text model, one row per record and one cell per field (no
// row of field names). The header and descriptor classes can also write a header. Registered for the extension "DBF".
//
// File layout (numbers little-endian): a 32-byte header (version; last update as year - 1900, month, day; record
// count, 4 bytes; header length = offset of the first record, 2; record length, 2; flags at 28), then one 32-byte
// descriptor per field (name in 11 bytes padded with zeros, type letter, length at 16, decimals at 17; a character
// field longer than 255 bytes keeps the length's high byte at 17), then the byte 13. Each record begins with its
// deletion mark, followed by the fields in descriptor order.
//
// A damaged file raises Exception with one of the texts below; the reader never reads outside the stream, and a
// record count that promises more than the file holds (or a negative one) is cut to the records present.
#pragma once

#include "controls/LMDLex.h"
#include "controls/LMDParser.h"
#include "platform/rtl/DateTime.h"
#include "platform/vcl/Classes.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace msg {
inline constexpr const char* SLMDDBFHeaderCut = "The dBASE file ends inside its header";
inline constexpr const char* SLMDDBFBadDescriptors = "The field descriptors of the dBASE file are damaged";
inline constexpr const char* SLMDDBFFieldsOutsideRecord = "The fields of the dBASE file do not fit its record length";
inline constexpr const char* SLMDDBFFieldTooLong = "A dBASE field other than a character field is at most 255 bytes";
} // namespace msg

enum TLMDDBFFieldType { ftChar, ftNumber, ftBoolean, ftMemo, ftDate, ftFloat, ftPattern };

class TLMDDBFFieldDef : public vcl::TCollectionItem {
    VCL_CLASS(TLMDDBFFieldDef, vcl::TCollectionItem)
public:
    explicit TLMDDBFFieldDef(vcl::TCollection* Collection);
    // The 32 bytes at the stream's position (EReadError when fewer are left). The name ends at its first byte 0; an
    // unknown type letter gives ftChar. The offset is the header's to set.
    void Load(rtl::TStream& Stream);
    // 32 bytes at the stream's position. EInvalidArgument SLMDDBFFieldTooLong for a field that is not a character
    // field and is longer than 255 bytes.
    void Save(rtl::TStream& Stream) const;

    std::string Name = "Field";
    TLMDDBFFieldType FieldType = ftChar;
    int32_t Offset = 0;   // the field's first byte within a record
    uint16_t Length = 0;  // bytes in a record
    uint8_t Decimals = 0; // digits after the point of a number
};

class TLMDDBFFieldDefs : public vcl::TCollection {
    VCL_CLASS(TLMDDBFFieldDefs, vcl::TCollection)
public:
    TLMDDBFFieldDefs() : TCollection(vcl::ClassOf<TLMDDBFFieldDef>()) {}
    TLMDDBFFieldDef* Add() { return static_cast<TLMDDBFFieldDef*>(TCollection::Add()); }
    // EListError for an index outside the list.
    TLMDDBFFieldDef* GetItem(int Index) const { return Item<TLMDDBFFieldDef>(Index); }
};

class TLMDDBFHeader {
public:
    TLMDDBFHeader() : fieldDefs_(std::make_unique<TLMDDBFFieldDefs>()) {}
    // From offset 0. A stream of 32 bytes or less leaves the header empty (no fields, no records); a header length
    // of 0 reads no descriptors. A last-update date that is no date (zeros in many files) reads as 0, none. Raises
    // Exception SLMDDBFHeaderCut when the header length points past the stream's end, and SLMDDBFBadDescriptors
    // when the descriptors do not end with the byte 13 inside the header.
    void Load(rtl::TStream& Stream);
    // At offset 0: the 32 header bytes (Flags left zero), every descriptor, the byte 13. Records are not written.
    void Save(rtl::TStream& Stream) const;
    TLMDDBFFieldDefs* FieldDefs() const { return fieldDefs_.get(); }

    uint8_t Version = 0;
    rtl::TDateTime LastUpdate = 0; // 0: none
    int32_t RecordCount = 0;       // as the file says; the reader trusts it only as far as the data goes
    uint16_t HeaderLength = 0;
    uint16_t RecordLength = 0;
    uint8_t Flags = 0;

private:
    std::unique_ptr<TLMDDBFFieldDefs> fieldDefs_;
};

class TLMDDBF {
public:
    // Loads the header (see TLMDDBFHeader::Load for its errors) and goes to the first record. Raises Exception
    // SLMDDBFFieldsOutsideRecord when a field is empty or reaches past the record length. The stream is not owned.
    explicit TLMDDBF(rtl::TStream& Stream);

    bool Eof() const { return current_ == recordCount_; }
    bool Bof() const { return current_ == 0; }
    void MoveFirst() { current_ = 0; }
    // Past the last record, so that Eof holds.
    void MoveLast() { current_ = recordCount_; }
    void MoveNext() {
        if (current_ < recordCount_) ++current_;
    }
    void MovePrev() {
        if (current_ > 0) --current_;
    }
    // The records the reader shows: the header's count, cut to the records (the last one possibly partly) present
    // in the stream; never below 0.
    int32_t RecordCount() const { return recordCount_; }
    int32_t CurrentRecord() const { return current_; }
    TLMDDBFHeader& Header() { return header_; }

    // The first bytes of the current record's field, at most its length, into Buffer; the number read. A field that
    // would end beyond the stream is not read (0, the buffer untouched). EListError for an index outside the fields.
    int ReadField(int FieldIndex, std::span<char> Buffer);
    // The field as text: characters and numbers as stored (padding blanks kept); a logical "T", "t", "Y" or "y"
    // gives "True", "F", "f", "N" or "n" "False", anything else (not set) empty text; a date "YYYYMMDD" gives
    // day.month.year without leading zeros, a blank date empty text and any other content its bytes unchanged;
    // memo and picture fields (kept in another file) give empty text. A field beyond the stream gives empty text.
    std::string ReadFieldAsString(int FieldIndex);

private:
    // The field's bytes of the current record; false when they would end beyond the stream.
    bool ReadFieldBytes(const TLMDDBFFieldDef& Def, std::string& Bytes);

    rtl::TStream& stream_;
    TLMDDBFHeader header_;
    int32_t recordCount_ = 0;
    int32_t current_ = 0;
};

// The records come from TLMDDBF; the lexer only stands there because every parser has one (it gives the end token).
class TLMDDBFLex : public TLMDLex {
    VCL_CLASS(TLMDDBFLex, TLMDLex)
public:
    TLMDDBFLex() = default;
    TLMDToken* GetToken(rtl::TStream& Stream) override;
};

class TLMDDBFParser : public TLMDParser {
    VCL_CLASS(TLMDDBFParser, TLMDParser)
public:
    TLMDDBFParser();
    TLMDLexClass GetLexClass() const override;
    // Only the variable event is used. A damaged file raises the reader's exception.
    TLMDParsedTextList* Parse(rtl::TStream& Stream, const TLMDGraphicErrorEvent& OnGraphicError,
                              const TLMDGetVariableEvent& OnGetVariable, const TLMDEmbdControlEvent& OnEmbdControl,
                              const TLMDRepeatEvent& OnRepeat) override;
    TLMDParsedTextList* Parse(rtl::TStream& Stream) { return Parse(Stream, {}, {}, {}, {}); }
};
