// The SQL the program sends, parsed into statements that the storages carry out; nothing else is accepted.
//   select * from T [where F op 'literal' [and F op 'literal' ...]]   op: = <> < > <= >=
//   select * from T [where <condition>] [order by F|n [asc|desc], ...]
//     (any condition of the filter syntax, DBFilter.h; n counts the table's fields from 1)
//   create table T (F date, G char(n), H integer, ...)
//     types: char(n), date, time, datetime, timestamp, smallint, word, integer (int), largeint (bigint), boolean,
//     float (double), money (currency), numeric(p,s) (decimal(p,s); p from 1 to 18, s from 0 to 4 and at most p)
//   drop table T
//   delete from T
// Keywords and names are case-blind, any run of blanks and line ends separates words, /* comments */ are blanks,
// a final ";" is allowed. A name
// may stand in double quotes ("06-10-3-3"); it still follows the table-name rule (IsValidTableName).
// Literals are typed by their field when the statement runs: a date field reads 'm/d/yyyy' (or 'yyyy-mm-dd').
#pragma once

#include "platform/db/DB.h"

#include <string>
#include <string_view>
#include <vector>

namespace db {

struct SqlCondition {
    std::string Field;
    std::string Op; // "=", "<>", "<", ">", "<=", ">="
    std::string Literal;
};

struct SqlFieldDef {
    std::string Name;
    TFieldType DataType = ftString;
    int Size = 0;      // char(n): n; numeric(p,s): s
    int Precision = 0; // numeric(p,s): p
};

// One key of ORDER BY: a field name, or a field number from 1 (Name empty).
struct SqlOrderItem {
    std::string Name;
    int FieldNo = 0;
    bool Descending = false;
};

struct SqlStatement {
    enum Kind { Select, CreateTable, DropTable, DeleteFrom };
    Kind StatementKind = Select;
    std::string Table;
    std::vector<SqlCondition> Where; // all must hold
    // A condition outside the simple form above (then Where is empty), checked against the filter syntax.
    std::string Condition;
    std::vector<SqlOrderItem> OrderBy;
    std::vector<SqlFieldDef> Fields; // create table
};

// EDBEngineError "Unsupported SQL: ..." naming what was expected, for anything outside the subset.
SqlStatement ParseSql(std::string_view text);

// A table name: letters, digits, "_" and "-", starting with a letter, digit or "_"; at most 64 characters.
bool IsValidTableName(std::string_view name);

inline constexpr int kMaxCharSize = 255;
inline constexpr int kMaxBcdPrecision = 18;
inline constexpr int kMaxBcdScale = 4;
inline constexpr int kMaxFieldNameLength = 31;

} // namespace db
