// The storage side of a dataset: a record layout and the interface every table storage gives the datasets.
// A record is one fixed-size byte block; every field has its own slice of it:
//   char(n)  n bytes of text, padded with NUL bytes; the empty text is the null value
//   date     4 bytes, the day number of the date (days since 12/30/1899) as a little-endian int32, INT32_MIN null
//   integer, smallint, word, boolean (0 or 1)   4 bytes, little-endian int32, INT32_MIN null
//   largeint 8 bytes, int64, INT64_MIN null
//   numeric(p,s) (BCD) 8 bytes, int64 in ten-thousandths (the currency type's scale), INT64_MIN null
//   float, money (currency), time, datetime, timestamp   8 bytes, a double (a TDateTime for the three time types,
//            rounded to the millisecond), a NaN null
// The same block is what a ticket table stores per record, so appends there are plain copies (ticket tables hold
// char(n), date and integer fields only).
// This header is the storages' and the datasets' meeting point; it knows nothing of SQLite.
#pragma once

#include "platform/db/DB.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace db {

inline constexpr int32_t kNullInt32 = INT32_MIN;
inline constexpr int64_t kNullInt64 = INT64_MIN;

// How a field type sits in a record (see the top of this file).
enum class FieldStorage { Text, Int32, Int64, Double };
FieldStorage StorageOf(TFieldType type);
// Whether a table column can be of this type.
bool IsStoredFieldType(TFieldType type);

// The fields of a table in field order, with their places in the record.
class RecordLayout {
public:
    RecordLayout() = default;
    explicit RecordLayout(std::vector<FieldDesc> fields); // computes offsets and widths
    const std::vector<FieldDesc>& Fields() const { return fields_; }
    int RecordSize() const { return recordSize_; }
    int IndexOf(std::string_view name) const; // case-blind, -1 when absent
    // A record with every field null.
    std::string EmptyRecord() const { return std::string(static_cast<size_t>(recordSize_), '\0'); }
    void ClearRecord(char* record) const; // every field null

private:
    std::vector<FieldDesc> fields_;
    int recordSize_ = 0;
};

// Field slices of a record.
int32_t ReadInt32(const char* p);
void WriteInt32(char* p, int32_t v);
int64_t ReadInt64(const char* p);
void WriteInt64(char* p, int64_t v);
double ReadDouble(const char* p);
void WriteDouble(char* p, double v);
void WriteNullValue(const FieldDesc& f, char* record);
bool IsNullValue(const FieldDesc& f, const char* record);
// The char(n) text of a record's field, up to its first NUL.
std::string_view TextValue(const FieldDesc& f, const char* record);
// A field's value as the field's AsString gives it (empty for null).
std::string ValueText(const FieldDesc& f, const char* record);

// Time values are kept to the millisecond: a TDateTime and its count of milliseconds since 12/30/1899.
int64_t DateTimeToMilliseconds(double value);
double MillisecondsToDateTime(int64_t ms);
// The ten-thousandths of the currency type as text: "-12.5", "3", "0.0001".
std::string ScaledToText(int64_t scaled);

// What a dataset reads and writes through. Positions count from 0 in stored order. Ids are stable names of rows
// for bookmarks: they survive inserts and deletes of other rows while the store is open.
class RecordStore {
public:
    virtual ~RecordStore() = default;
    const RecordLayout& Layout() const { return layout_; }
    const std::string& TableName() const { return tableName_; }

    virtual int64_t Count() = 0;
    // The record at Pos; the pointer stays valid until the next call on the store.
    virtual const char* Read(int64_t pos) = 0;
    virtual bool CanModify() const = 0;
    virtual void Update(int64_t pos, const char* record) = 0;
    // Puts Record at Pos, the rows from Pos on moving one place on; Pos == Count() appends.
    virtual void Insert(int64_t pos, const char* record) = 0;
    virtual void Delete(int64_t pos) = 0;
    virtual uint64_t IdAt(int64_t pos) = 0;
    virtual int64_t PositionOf(uint64_t id) = 0; // -1 when the row is gone
    // Ends a batch of derived-data writes (they reach the file, unsynced).
    virtual void Flush() = 0;
    // Reads the table again after changes made behind the store (a rolled-back transaction).
    virtual void Reload() = 0;

protected:
    RecordLayout layout_;
    std::string tableName_;
};

} // namespace db
