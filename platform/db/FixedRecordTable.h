// Private to platform/db: ticket tables, our own fixed-record files "<folder>/<Name>.db".
// Layout (little-endian): "MVFR", version 1, field count, record size (four uint32), then per field a 32-byte name
// (NUL-padded), a type code (1 char(n), 2 date, 3 integer) and a size (two uint32); then the records, each exactly
// one record of RecordStore.h's layout. So RecordCount comes from the file size, record k sits at a known offset,
// and an append is a copy into a write buffer: memory stays flat however many rows the table gets.
// Ticket tables are derived data: nothing is synced; appends reach the file when the buffer fills, at Flush and at
// Close. A file whose size does not end on a record boundary is reported as damaged, never read as records.
#pragma once

#include "platform/db/RecordStore.h"
#include "platform/db/SqlSubset.h"

#include <memory>
#include <string>
#include <vector>

namespace db {

void CreateFixedRecordTable(const std::string& path, const std::string& tableName,
                            const std::vector<SqlFieldDef>& fields);
// Removes every record (the header stays).
void EmptyFixedRecordTable(const std::string& path, const std::string& tableName);
std::unique_ptr<RecordStore> OpenFixedRecordStore(const std::string& path, const std::string& tableName, bool live);

} // namespace db
