// The dBASE reader, its header writer and the dBASE parser, on files built byte by byte here (every header fault
// is one byte away from a good file) and on a file that an office suite wrote.
#include "ExtraParsersTestSupport.h"
#include "tests/support/TestSupport.h"
#include "controls/LMDDBF.h"
#include "platform/rtl/SysUtils.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

using extra_parsers_test::ParseWith;
using extra_parsers_test::TableText;

namespace {

// Builds small dBASE files in memory and checks what the reader, the header class and the parser
// make of them. A DbfFile turns its fields and records into bytes. A test either changes the
// DbfFile before calling Bytes(), so that the header carries the change, or patches or cuts the
// finished string. The bytes then go through a string stream into TLMDDBF or TLMDDBFHeader, or
// through ParseWith into the parser, whose table is compared as one text with "|" between cells
// and "/" between rows. EveryType() is the good file that many of the tests start from.
struct DbfField {
    std::string name;
    char type;
    int length;
    int decimals = 0;
};

// A dBASE file: the header with its descriptors (the counts and lengths worked out from the fields and records
// unless set), then the records, each given without its deletion mark.
struct DbfFile {
    std::vector<DbfField> fields;
    // Each string must be exactly as long as the field lengths added together. Bytes() does not
    // check this, and a shorter or longer one would shift the records after it.
    std::vector<std::string> records;
    std::array<uint8_t, 3> date{124, 3, 7}; // 2024-03-07
    // An optional and not a negative marker, because negative counts are themselves stored by the
    // tests.
    std::optional<int64_t> recordCount;     // none: the number of records
    // A negative value means worked out from the fields, so 0 can still be stored as a
    // deliberately wrong length.
    int headerLength = -1, recordLength = -1;

    std::string Bytes() const {
        // Starts at 1 for the deletion mark in front of each record. The fields of EveryType() add
        // up to 43, which gives a record length of 44.
        int recLen = 1;
        for (const DbfField& f : fields) recLen += f.length;
        // The fixed part, 32 bytes for each descriptor and the terminator byte: eight fields give
        // 32 + 256 + 1 = 289.
        const int hdrLen = 32 + 32 * static_cast<int>(fields.size()) + 1;
        std::string b(32, '\0');
        b[0] = 3;
        b[1] = static_cast<char>(date[0]);
        b[2] = static_cast<char>(date[1]);
        b[3] = static_cast<char>(date[2]);
        Put(b, 4, recordCount.value_or(static_cast<int64_t>(records.size())), 4);
        Put(b, 8, headerLength < 0 ? hdrLen : headerLength, 2);
        Put(b, 10, recordLength < 0 ? recLen : recordLength, 2);
        for (const DbfField& f : fields) {
            std::string d(32, '\0');
            // Replaces as many bytes as it inserts, so the descriptor stays 32 bytes long with
            // zeros after the name. A name may have at most 11 bytes, as byte 11 is then
            // overwritten by the type.
            d.replace(0, f.name.size(), f.name);
            d[11] = f.type;
            d[16] = static_cast<char>(f.length & 0xff);
            // Byte 17 has two uses: the decimals if there are any, otherwise the high byte of the
            // length. A field with decimals can therefore be at most 255 bytes long here.
            d[17] = static_cast<char>(f.decimals ? f.decimals : f.length >> 8);
            b += d;
        }
        b += '\r';
        for (const std::string& r : records) b += " " + r;
        return b;
    }
    // Writes the low n bytes of v, lowest byte first, over bytes that must already exist in b. A
    // negative value comes out in two's complement: -5 in four bytes is fb ff ff ff.
    static void Put(std::string& b, size_t at, int64_t v, int n) {
        for (int i = 0; i < n; ++i) b[at + i] = static_cast<char>((v >> (8 * i)) & 0xff);
    }
};

// Two records of every field type.
DbfFile EveryType() {
    DbfFile f;
    // The lengths 6, 7, 1, 8, 5, 10, 4 and 2 are repeated as literal offsets and sizes in several
    // tests, so a change here has to be carried over to them.
    f.fields = {{"NAME", 'C', 6},    {"PRICE", 'N', 7, 2}, {"OK", 'L', 1},  {"DAY", 'D', 8},
                {"RATE", 'F', 5, 1}, {"NOTE", 'M', 10},    {"PIC", 'P', 4}, {"ODD", 'X', 2}};
    f.records = {std::string("Ann Le") + "  12.50" + "T" + "20240307" + "  1.5" + "         7" + "   1" + "zz",
                 std::string("Bo    ") + "  -3.25" + "f" + "19991231" + "-12.0" + "0000000012" + "0007" + "xy"};
    return f;
}

// Returns the message of the error that parsing raises, or a fixed text if there is none, so that
// a file wrongly accepted shows up as a plain mismatch. An exception not derived from
// rtl::Exception passes through and fails the test.
std::string ParseError(const std::string& bytes) {
    try {
        ParseWith<TLMDDBFParser>(bytes);
    } catch (const rtl::Exception& e) {
        return e.Message;
    }
    return "(no error)";
}

} // namespace

TEST(LMDDBF, ReadsTheHeaderAndItsDescriptors) {
    rtl::TStringStream stream(EveryType().Bytes());
    TLMDDBF dbf(stream);
    const TLMDDBFHeader& h = dbf.Header();
    EXPECT_EQ(h.Version, 3);
    EXPECT_EQ(rtl::DateToStr(h.LastUpdate), "3/7/2024");
    EXPECT_EQ(h.RecordCount, 2);
    EXPECT_EQ(h.HeaderLength, 32 + 8 * 32 + 1);
    EXPECT_EQ(h.RecordLength, 44);
    ASSERT_EQ(h.FieldDefs()->Count(), 8);
    struct Expected {
        const char* name;
        TLMDDBFFieldType type;
        int offset, length, decimals;
    };
    // Offsets count from the start of the record, where byte 0 is the deletion mark, so the first
    // field is at 1 and each next one follows by the length before it: 1 + 6 = 7, 7 + 7 = 14. The
    // unknown type letter X is expected to be read as a character field.
    const Expected expected[] = {{"NAME", ftChar, 1, 6, 0},    {"PRICE", ftNumber, 7, 7, 2},
                                 {"OK", ftBoolean, 14, 1, 0},  {"DAY", ftDate, 15, 8, 0},
                                 {"RATE", ftFloat, 23, 5, 1},  {"NOTE", ftMemo, 28, 10, 0},
                                 {"PIC", ftPattern, 38, 4, 0}, {"ODD", ftChar, 42, 2, 0}};
    for (int i = 0; i < 8; ++i) {
        const TLMDDBFFieldDef* d = h.FieldDefs()->GetItem(i);
        SCOPED_TRACE(expected[i].name);
        EXPECT_EQ(d->Name, expected[i].name); // no zero bytes of the padding
        EXPECT_EQ(d->FieldType, expected[i].type);
        EXPECT_EQ(d->Offset, expected[i].offset);
        EXPECT_EQ(d->Length, expected[i].length);
        EXPECT_EQ(d->Decimals, expected[i].decimals);
    }
}

TEST(LMDDBF, GivesEachFieldTypeAsText) {
    rtl::TStringStream stream(EveryType().Bytes());
    TLMDDBF dbf(stream);
    // Numbers keep their leading blanks and dates lose their leading zeros. The memo and picture
    // fields give an empty text although both records store something in them.
    const std::vector<std::vector<std::string>> expected = {
        {"Ann Le", "  12.50", "True", "7.3.2024", "  1.5", "", "", "zz"},
        {"Bo    ", "  -3.25", "False", "31.12.1999", "-12.0", "", "", "xy"},
    };
    for (const auto& record : expected) {
        ASSERT_FALSE(dbf.Eof());
        for (int i = 0; i < 8; ++i) EXPECT_EQ(dbf.ReadFieldAsString(i), record[i]) << "field " << i;
        dbf.MoveNext();
    }
    EXPECT_TRUE(dbf.Eof());
    // Index 8 is one past the last field and must raise an error rather than give an empty text.
    EXPECT_THROW(dbf.ReadFieldAsString(8), rtl::EListError);
}

TEST(LMDDBF, ReadsLogicalsAndDatesAsTheyAreStored) {
    struct Case {
        const char* stored;
        const char* logical; // the first byte as a logical
        const char* date;    // all eight as a date
    };
    // clang-format off
    const Case cases[] = {
        {"20240229", "", "29.2.2024"},
        {"        ", "", ""},          // not set
        {"Y0000000", "True", "Y0000000"}, // no date: shown as stored, nothing lost
        {"n2023023", "False", "n2023023"},
        {"20230231", "", "20230231"}, // digits, but no day of the calendar
        {"?9990101", "", "?9990101"},
        {"00010101", "", "1.1.1"},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        DbfFile f;
        f.fields = {{"L", 'L', 1}, {"D", 'D', 8}};
        // The first byte is put in front of the whole string, so one case feeds both fields:
        // "Y0000000" becomes the record "YY0000000", with "Y" for L and all eight characters for
        // D.
        f.records = {std::string(c.stored, 1) + c.stored};
        rtl::TStringStream stream(f.Bytes());
        TLMDDBF dbf(stream);
        EXPECT_EQ(dbf.ReadFieldAsString(0), c.logical);
        EXPECT_EQ(dbf.ReadFieldAsString(1), c.date);
    }
}

TEST(LMDDBF, ReadFieldCopiesAtMostTheFieldAndTheBuffer) {
    rtl::TStringStream stream(EveryType().Bytes());
    TLMDDBF dbf(stream);
    std::array<char, 10> buffer{};
    // The dots show which bytes ReadField leaves alone; it must add no terminating zero after the
    // six bytes it copies.
    buffer.fill('.');
    EXPECT_EQ(dbf.ReadField(0, buffer), 6);
    EXPECT_EQ(std::string(buffer.data(), 10), "Ann Le....");
    // Here the buffer is the shorter side: of "  12.50" only "  1" is copied, and the rest of the
    // earlier "Ann Le" stays behind it.
    EXPECT_EQ(dbf.ReadField(1, std::span<char>(buffer).first(3)), 3);
    EXPECT_EQ(std::string(buffer.data(), 10), "  1 Le....");
}

TEST(LMDDBF, MovesWithinTheRecords) {
    rtl::TStringStream stream(EveryType().Bytes());
    TLMDDBF dbf(stream);
    EXPECT_TRUE(dbf.Bof());
    dbf.MovePrev();
    EXPECT_EQ(dbf.CurrentRecord(), 0);
    // MoveLast goes past the last record, not onto it: with two records the position becomes 2,
    // which is also where MoveNext stops. One MovePrev from there reaches record 1.
    dbf.MoveLast();
    EXPECT_TRUE(dbf.Eof());
    EXPECT_EQ(dbf.CurrentRecord(), 2);
    dbf.MoveNext();
    EXPECT_EQ(dbf.CurrentRecord(), 2);
    dbf.MovePrev();
    EXPECT_EQ(dbf.ReadFieldAsString(0), "Bo    ");
    dbf.MoveFirst();
    EXPECT_EQ(dbf.ReadFieldAsString(0), "Ann Le");
}

TEST(LMDDBFParser, ShowsOneRowPerRecordAndACellPerField) {
    auto root = ParseWith<TLMDDBFParser>(EveryType().Bytes());
    EXPECT_EQ(TableText(*root), "Ann Le|  12.50|True|7.3.2024|  1.5|||zz/Bo    |  -3.25|False|31.12.1999|-12.0|||xy");
    // Padding blanks of a character field are pieces of their own.
    auto* table = static_cast<TLMDTable*>(root->GetSubItem(0));
    EXPECT_EQ(table->Cell(1, 0)->GetSubItem(0)->ClassName(), std::string("TLMDParagraph"));
    // "Bo    " makes five pieces, the word and four single blanks.
    EXPECT_EQ(static_cast<TLMDParsedTextList*>(table->Cell(1, 0)->GetSubItem(0))->GetCount(), 5);
    EXPECT_EQ(table->GetColumnCount(), 8);
}

TEST(LMDDBFParser, ShowsDeletedRecordsAndVariables) {
    DbfFile f;
    f.fields = {{"A", 'C', 5}};
    f.records = {"~~who", "gone "};
    std::string bytes = f.Bytes();
    // The last record takes six bytes, its mark and five of data, so its mark is six from the end.
    // The record must still appear in the table.
    bytes[bytes.size() - 6] = '*'; // the second record's deletion mark
    TLMDGetVariableEvent variables = [](vcl::TObject*, const std::string& name) { return "<" + name + ">"; };
    // The field text "~~who" is taken as a variable, and its name reaches the callback in upper
    // case.
    EXPECT_EQ(TableText(*ParseWith<TLMDDBFParser>(bytes, variables)), "<WHO>/gone ");
}

TEST(LMDDBFParser, ReadsWhatAnOfficeSuiteWrote) {
    // Written by LibreOffice from a sheet with a 12-character name, a number with 2 decimals, a logical, a date and
    // a whole number; it ends with the end-of-file byte 26.
    std::ifstream in(testing_support::TestDataDir() + "controls/libreoffice_export.dbf", std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), {}};
    // Also stops the test if the file could not be opened, since the string would then be empty.
    // The size fits a header of 32 + 5 * 32 + 1 = 193 bytes, two records of 35 and the end byte.
    ASSERT_EQ(bytes.size(), 264u);
    rtl::TStringStream stream(bytes);
    TLMDDBF dbf(stream);
    EXPECT_EQ(dbf.RecordCount(), 2);
    EXPECT_EQ(dbf.Header().FieldDefs()->GetItem(1)->Length, 8);
    EXPECT_EQ(dbf.Header().FieldDefs()->GetItem(1)->Decimals, 2);
    EXPECT_EQ(TableText(*ParseWith<TLMDDBFParser>(bytes)),
              "Anna Lee    |   12.50|True|7.3.2024|    7/Bo          |   -3.25|False|31.12.1999|  -42");
}

TEST(LMDDBFParser, TrustsTheRecordCountOnlyAsFarAsTheData) {
    struct Case {
        const char* what;
        std::optional<int64_t> recordCount;
        size_t cutBytes; // taken off the end of the file
        const char* table;
    };
    // Each record takes 4 bytes: the mark, two for S and one for N. A record whose mark is present
    // still gives a row, but a field that is cut short gives an empty cell: with two bytes gone
    // only "e" of "ef" is left, and it is not shown. With all four gone there is no row.
    const Case cases[] = {
        {"as stored", std::nullopt, 0, "ab|1/cd|2/ef|3"},
        {"smaller than the data", 2, 0, "ab|1/cd|2"},
        {"negative", -5, 0, ""},
        {"the lowest", INT32_MIN, 0, ""},
        {"far beyond the data", 0x7fffffff, 0, "ab|1/cd|2/ef|3"},
        {"last record cut in its second field", std::nullopt, 1, "ab|1/cd|2/ef|"},
        {"last record cut in its first field", std::nullopt, 2, "ab|1/cd|2/|"},
        {"last record cut after its mark", std::nullopt, 3, "ab|1/cd|2/|"},
        {"last record gone", std::nullopt, 4, "ab|1/cd|2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DbfFile f;
        f.fields = {{"S", 'C', 2}, {"N", 'N', 1}};
        f.records = {"ab1", "cd2", "ef3"};
        f.recordCount = c.recordCount;
        std::string bytes = f.Bytes();
        bytes.resize(bytes.size() - c.cutBytes);
        EXPECT_EQ(TableText(*ParseWith<TLMDDBFParser>(bytes)), c.table);
    }
}

TEST(LMDDBFParser, ReadsTheHeaderEdgesLikeAnEmptyTable) {
    DbfFile noDate = EveryType();
    noDate.date = {0, 0, 0};
    rtl::TStringStream stream(noDate.Bytes());
    EXPECT_EQ(TLMDDBF(stream).Header().LastUpdate, 0); // no date, and the records are still read
    EXPECT_EQ(TableText(*ParseWith<TLMDDBFParser>(noDate.Bytes())).substr(0, 6), "Ann Le");

    DbfFile zeroHeader = EveryType();
    // The descriptors and records are still in the file; only the stored length says that there is
    // no header to read.
    zeroHeader.headerLength = 0;
    EXPECT_EQ(TableText(*ParseWith<TLMDDBFParser>(zeroHeader.Bytes())), ""); // no descriptors, no records
    // Exactly the fixed part, although its stored header length is 289. This counts as an empty
    // table, while a file cut later, inside the descriptors, is refused.
    EXPECT_EQ(TableText(*ParseWith<TLMDDBFParser>(EveryType().Bytes().substr(0, 32))), "");
    EXPECT_EQ(TableText(*ParseWith<TLMDDBFParser>("")), "");
}

TEST(LMDDBFParser, RefusesADamagedHeaderWithAClearError) {
    struct Case {
        const char* what;
        std::string bytes;
        const char* error;
    };
    // Applies one change to a fresh good file before the bytes are made, so the lengths not set by
    // hand still agree. A field of length 0 thus brings the record length down to 43 with it, and
    // the refusal comes from the empty field itself, not from a mismatch.
    auto with = [](auto change) {
        DbfFile f = EveryType();
        change(f);
        return f.Bytes();
    };
    std::string noTerminator = EveryType().Bytes();
    // The terminator is the last of the 289 header bytes, at index 288.
    noTerminator[32 + 8 * 32] = 'x';
    const Case cases[] = {
        {"header longer than the file", with([](DbfFile& f) { f.headerLength = 4000; }),
         "The dBASE file ends inside its header"},
        {"file cut inside the descriptors", EveryType().Bytes().substr(0, 100),
         "The dBASE file ends inside its header"},
        {"no terminator after the descriptors", noTerminator, "The field descriptors of the dBASE file are damaged"},
        {"header length inside a descriptor", with([](DbfFile& f) { f.headerLength = 80; }),
         "The field descriptors of the dBASE file are damaged"},
        {"header length inside the fixed part", with([](DbfFile& f) { f.headerLength = 20; }),
         "The field descriptors of the dBASE file are damaged"},
        {"record shorter than its fields", with([](DbfFile& f) { f.recordLength = 43; }),
         "The fields of the dBASE file do not fit its record length"},
        {"field of no bytes", with([](DbfFile& f) { f.fields[2].length = 0; }),
         "The fields of the dBASE file do not fit its record length"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ParseError(c.bytes), c.error);
    }
}

TEST(LMDDBFHeader, WritesAHeaderThatReadsBackTheSameButForItsFlags) {
    rtl::TStringStream original(EveryType().Bytes());
    TLMDDBFHeader header;
    header.Load(original);
    header.Flags = 0x2c;
    TLMDDBFFieldDef* wide = header.FieldDefs()->Add();
    wide->Name = "LONGFIELDNAME";
    // Too long for one byte: 300 is 0x12c, expected below as 2c in byte 16 and 01 in byte 17.
    wide->Length = 300;
    header.HeaderLength = 32 + 9 * 32 + 1;

    rtl::TStringStream written;
    header.Save(written);
    const std::string bytes = written.DataString();
    ASSERT_EQ(bytes.size(), 32u + 9 * 32 + 1);
    // The explicit count keeps the zero bytes of the literal. The header length is 0x0141 = 321
    // for nine fields, while the record length is still the 44 that was loaded, as adding a field
    // does not raise it.
    EXPECT_EQ(bytes.substr(0, 12), std::string("\x03\x7c\x03\x07\x02\0\0\0\x41\x01\x2c\0", 12));
    EXPECT_EQ(bytes[28], '\0') << "the flags a read header had are not written";
    EXPECT_EQ(bytes.substr(32 + 32, 18), std::string("PRICE\0\0\0\0\0\0N\0\0\0\0\x07\x02", 18));
    // The name is cut to 11 bytes and the type letter C follows at once, with no zero between
    // them.
    EXPECT_EQ(bytes.substr(32 + 8 * 32, 18), std::string("LONGFIELDNAC\0\0\0\0\x2c\x01", 18));
    EXPECT_EQ(bytes.back(), '\r');

    rtl::TStringStream again(bytes + std::string(100, ' '));
    TLMDDBFHeader back;
    back.Load(again);
    EXPECT_EQ(back.Flags, 0);
    EXPECT_EQ(back.RecordCount, 2);
    EXPECT_EQ(back.LastUpdate, header.LastUpdate);
    ASSERT_EQ(back.FieldDefs()->Count(), 9);
    EXPECT_EQ(back.FieldDefs()->GetItem(1)->Decimals, 2);
    EXPECT_EQ(back.FieldDefs()->GetItem(8)->Name, "LONGFIELDNA");
    EXPECT_EQ(back.FieldDefs()->GetItem(8)->Length, 300);
    // The offset is worked out again from the lengths of the fields before it, 1 + 43 = 44; the
    // descriptor bytes checked above hold none.
    EXPECT_EQ(back.FieldDefs()->GetItem(8)->Offset, 44);
}

TEST(LMDDBFHeader, RefusesToWriteALengthTheFormatCannotHold) {
    TLMDDBFHeader header;
    TLMDDBFFieldDef* d = header.FieldDefs()->Add();
    EXPECT_EQ(d->Name, "Field");
    EXPECT_EQ(d->FieldType, ftChar);
    d->FieldType = ftNumber;
    // A number needs byte 17 for its decimals, which leaves one byte for the length and 255 as the
    // largest. The same length would be accepted for a character field, as the 300 in the previous
    // test shows.
    d->Length = 256;
    rtl::TStringStream out;
    EXPECT_THROW(header.Save(out), rtl::EInvalidArgument);
}

TEST(LMDDBFParser, IsRegisteredForDbfFiles) {
    // The parser must be found both by file extension and by class name, and both ways must lead
    // to the same class.
    EXPECT_EQ(GetParser("DBF"), ParserClassOf<TLMDDBFParser>());
    EXPECT_EQ(FindParserClass("TLMDDBFParser"), ParserClassOf<TLMDDBFParser>());
}
