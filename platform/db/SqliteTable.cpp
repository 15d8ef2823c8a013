// SQLite table files and the dataset view over them (see SqliteTable.h).
#include "platform/db/SqliteTable.h"

#include "platform/rtl/DateTime.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/SysUtils.h"

#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <unordered_map>

namespace db {

namespace {

// Keeps a table in an SQLite file and serves its rows to datasets from memory. SqliteTableFile
// checks the file on opening, reads its schema into a RecordLayout, and owns the connection, the
// prepared statements and the transaction state. SqliteTable_Store loads the matching rows once,
// answers reads from those copies, and sends each change to the file before it changes a copy. The
// extra column "_order" carries the stored order, while the rowid names a row. Derived writes
// gather in one open batch until FlushBatch; other writes outside a user transaction are committed
// one by one.
std::string SqliteTable_Quote(std::string_view name) {
    // The name goes in as it stands, with no doubling of quotes, so it must hold none. Names from
    // ParseSql cannot, because a quoted name ends at its first double quote.
    return "\"" + std::string(name) + "\"";
}

// Column types as the files declare them. Numbers and Booleans are stored as SQLite integers and reals, numeric(p,s)
// as an integer of ten-thousandths, times as text: "hh:nn:ss.zzz" and "yyyy-mm-dd hh:nn:ss.zzz".
struct SqliteTable_TypeName {
    TFieldType DataType;
    const char* Declared;
};
constexpr SqliteTable_TypeName kSqliteTable_TypeNames[] = {
    {ftDate, "DATE"},         {ftTime, "TIME"},   {ftDateTime, "DATETIME"}, {ftTimeStamp, "TIMESTAMP"},
    {ftSmallint, "SMALLINT"}, {ftWord, "WORD"},   {ftInteger, "INTEGER"},   {ftLargeint, "BIGINT"},
    {ftBoolean, "BOOLEAN"},   {ftFloat, "FLOAT"}, {ftCurrency, "MONEY"},
};

// Writes the spelling that SqliteTable_ParseDeclaredType reads back, so the two must change
// together. Precision 10 and scale 2 become NUMERIC(10,2); a type found neither here nor in the
// table of names is declared as CHAR(n).
std::string SqliteTable_DeclaredType(const SqlFieldDef& f) {
    if (f.DataType == ftBCD) return "NUMERIC(" + rtl::IntToStr(f.Precision) + "," + rtl::IntToStr(f.Size) + ")";
    for (const auto& t : kSqliteTable_TypeNames)
        if (t.DataType == f.DataType) return t.Declared;
    return "CHAR(" + rtl::IntToStr(f.Size) + ")";
}

// The field type a declared column type stands for; false for a type the tables never hold.
bool SqliteTable_ParseDeclaredType(std::string type, FieldDesc& f) {
    // Blanks and case are evened out first, so "numeric(10, 2)" is read like NUMERIC(10,2).
    type = rtl::UpperCase(rtl::StringReplace(type, " ", "", rtl::rfReplaceAll));
    if (type == "INT") type = "INTEGER";
    for (const auto& t : kSqliteTable_TypeNames) {
        if (type != t.Declared) continue;
        f.DataType = t.DataType;
        return true;
    }
    if (type.starts_with("CHAR(") && type.ends_with(")")) {
        int size = 0;
        // The number lies between the five characters of "CHAR(" and the final ")": CHAR(20) has 8
        // characters, and 8 - 6 leaves the two digits.
        if (!rtl::TryStrToInt(type.substr(5, type.size() - 6), size) || size < 1 || size > kMaxCharSize) return false;
        f.DataType = ftString;
        f.Size = size;
        return true;
    }
    if (type.starts_with("NUMERIC(") && type.ends_with(")")) {
        std::string inner = type.substr(8, type.size() - 9);
        size_t comma = inner.find(',');
        int precision = 0, scale = 0;
        // The limits are those of the SQL parser, so a file made elsewhere cannot bring in a field
        // that create table would refuse.
        if (comma == std::string::npos || !rtl::TryStrToInt(inner.substr(0, comma), precision) ||
            !rtl::TryStrToInt(inner.substr(comma + 1), scale) || precision < 1 || precision > kMaxBcdPrecision ||
            scale < 0 || scale > std::min(kMaxBcdScale, precision))
            return false;
        f.DataType = ftBCD;
        f.Precision = precision;
        f.Size = scale;
        return true;
    }
    return false;
}

// The day part is dropped, and a negative remainder is moved up by one day: 45296789 gives
// "12:34:56.789", and -1 gives "23:59:59.999". The fixed width makes text order the same as time
// order, which the where clause needs.
std::string SqliteTable_TimeText(int64_t ms) {
    int64_t dayMs = ms % 86400000;
    if (dayMs < 0) dayMs += 86400000;
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d.%03d", static_cast<int>(dayMs / 3600000),
                  static_cast<int>(dayMs / 60000 % 60), static_cast<int>(dayMs / 1000 % 60),
                  static_cast<int>(dayMs % 1000));
    return text;
}

// "hh:nn:ss.zzz" as milliseconds of the day; false for any other text.
bool SqliteTable_ParseTime(std::string_view s, int64_t& ms) {
    // Length and separators are checked before any digit is read, so the fixed positions below
    // stay inside the text.
    if (s.size() != 12 || s[2] != ':' || s[5] != ':' || s[8] != '.') return false;
    int parts[4];
    const size_t starts[4] = {0, 3, 6, 9}, lengths[4] = {2, 2, 2, 3};
    for (int i = 0; i < 4; ++i) {
        parts[i] = 0;
        for (size_t k = 0; k < lengths[i]; ++k) {
            char c = s[starts[i] + k];
            if (c < '0' || c > '9') return false;
            parts[i] = parts[i] * 10 + (c - '0');
        }
    }
    if (parts[0] > 23 || parts[1] > 59 || parts[2] > 59) return false;
    // The reverse of SqliteTable_TimeText: 12, 34, 56 and 789 give (12 * 60 + 34) * 60 + 56 =
    // 45296 seconds, so 45296789 milliseconds.
    ms = ((parts[0] * 60 + parts[1]) * 60 + parts[2]) * 1000LL + parts[3];
    return true;
}

// The text a time-typed value is stored as (the value rounded to the millisecond).
std::string SqliteTable_DateTimeText(TFieldType type, double value) {
    int64_t ms = DateTimeToMilliseconds(value);
    if (type == ftTime) return SqliteTable_TimeText(ms);
    // Division rounds toward zero, but the day must be rounded down to match the time text: for ms
    // = -1 the quotient is 0 and the day becomes -1, with 23:59:59.999 as its time.
    int64_t days = ms / 86400000;
    if (ms % 86400000 < 0) --days;
    return rtl::DateToISO(static_cast<double>(days)) + " " + SqliteTable_TimeText(ms);
}

// Reads back what SqliteTable_DateTimeText writes. Day and time are joined as whole milliseconds
// before the conversion: day 2 at 12:00:00.000 is 2 * 86400000 + 43200000 = 216000000. Value is
// set only on success.
bool SqliteTable_ParseDateTime(TFieldType type, std::string_view s, double& value) {
    int64_t ms = 0;
    if (type == ftTime) {
        if (!SqliteTable_ParseTime(s, ms)) return false;
        value = MillisecondsToDateTime(ms);
        return true;
    }
    rtl::TDateTime day;
    size_t blank = s.find(' ');
    if (blank == std::string_view::npos || !rtl::TryISOToDate(s.substr(0, blank), day) ||
        !SqliteTable_ParseTime(s.substr(blank + 1), ms))
        return false;
    value = MillisecondsToDateTime(static_cast<int64_t>(day) * 86400000 + ms);
    return true;
}

[[noreturn]] void SqliteTable_BadLiteral(const char* message, const SqlCondition& c, const FieldDesc& f,
                                         const std::string& table) {
    throw EDBEngineError(rtl::Format(message, rtl::ShortenedInput(c.Literal)) + " (field '" + f.Name + "' of table '" +
                         table + "')");
}

// The literal of a where condition as the value stored for its field.
void SqliteTable_BindLiteral(sqlite3_stmt* st, int index, const FieldDesc& f, const SqlCondition& c,
                             const std::string& table) {
    // SQLite compares the bound value with the stored one, so the literal must take exactly the
    // stored form. Dates become ISO text, whose text order is date order. Text is bound with
    // SQLITE_TRANSIENT because SQLite must copy it: the strings made here die at the end of the
    // statement.
    switch (f.DataType) {
    case ftDate: {
        rtl::TDateTime d;
        if (!rtl::TryStrToDate(c.Literal, d) && !rtl::TryISOToDate(c.Literal, d))
            SqliteTable_BadLiteral(rtl::msg::SInvalidDate, c, f, table);
        sqlite3_bind_text(st, index, rtl::DateToISO(d).c_str(), -1, SQLITE_TRANSIENT);
        break;
    }
    case ftTime:
    case ftDateTime:
    case ftTimeStamp: {
        rtl::TDateTime d;
        if (!(f.DataType == ftTime ? rtl::TryStrToTime(c.Literal, d) : rtl::TryStrToDateTime(c.Literal, d)))
            SqliteTable_BadLiteral(f.DataType == ftTime ? rtl::msg::SInvalidTime : "'%s' is not a valid date and time",
                                   c, f, table);
        sqlite3_bind_text(st, index, SqliteTable_DateTimeText(f.DataType, d).c_str(), -1, SQLITE_TRANSIENT);
        break;
    }
    case ftSmallint:
    case ftInteger:
    case ftWord:
    case ftLargeint:
    case ftBoolean: {
        int64_t v;
        if (!rtl::TryStrToInt64(c.Literal, v)) SqliteTable_BadLiteral(rtl::msg::SInvalidInteger, c, f, table);
        sqlite3_bind_int64(st, index, v);
        break;
    }
    case ftBCD:
    case ftFloat:
    case ftCurrency: {
        double v;
        if (!rtl::TryStrToFloat(c.Literal, v)) SqliteTable_BadLiteral(rtl::msg::SInvalidFloat, c, f, table);
        // The column holds ten-thousandths, so 12.5 is compared as 125000. Rounding, not cutting,
        // absorbs the small error of a product such as 0.29 * 10000.
        if (f.DataType == ftBCD)
            sqlite3_bind_int64(st, index, std::llround(v * 10000));
        else
            sqlite3_bind_double(st, index, v);
        break;
    }
    default: sqlite3_bind_text(st, index, c.Literal.c_str(), -1, SQLITE_TRANSIENT); break;
    }
}

// Opens a table file's connection. The engine is told first, once, to keep no count of its memory: the count takes a
// lock on every allocation (a row written takes several), and nothing here reads it.
int SqliteTable_Open(const std::string& path, int flags, sqlite3** db) {
    // A static's initializer runs once even when threads arrive together. It must come before the
    // first open, since opening initializes SQLite and sqlite3_config is refused after that; a
    // refusal is ignored and costs only speed.
    static const bool counting = sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0) != SQLITE_OK;
    (void)counting;
    // With SQLITE_OPEN_NOMUTEX the connection does no locking of its own, so two threads must not
    // use one connection at the same time.
    return sqlite3_open_v2(path.c_str(), db, flags | SQLITE_OPEN_NOMUTEX, nullptr);
}

} // namespace

// ---- the table file ----------------------------------------------------------------------------------------------

SqliteTableFile::SqliteTableFile(const std::string& path, const std::string& tableName) : path_(path) {
    // There is no SQLITE_OPEN_CREATE here, so a missing file is an error and not a new empty
    // table.
    int rc = SqliteTable_Open(path, SQLITE_OPEN_READWRITE, &db_);
    if (rc != SQLITE_OK) {
        // A failed open usually still returns a handle that holds the message and has to be
        // closed. The text is copied first, because it belongs to the connection.
        std::string why = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
        sqlite3_close(db_);
        db_ = nullptr;
        throw EDBEngineError("Cannot open table '" + tableName + "' (" + rtl::ShownName(path) + "): " + why);
    }
    // Waits up to two seconds for a lock held by another connection before a call fails as busy.
    sqlite3_busy_timeout(db_, 2000);
    sqlite3_extended_result_codes(db_, 1);
    // Until the file says how it spells the table, messages use the spelling of the file's name.
    name_ = rtl::ExtractFileName(path);
    // Cuts three characters for ".db": "Orders.db" gives "Orders". If that differs from the asked
    // name by more than case, the asked name is used.
    if (name_.size() > 3) name_.resize(name_.size() - 3);
    if (!rtl::SameText(name_, tableName)) name_ = tableName;
    // The destructor does not run for an object whose constructor throws, so the connection is
    // closed here.
    try {
        CheckIntact();
        ReadSchema();
    } catch (...) {
        sqlite3_close(db_);
        db_ = nullptr;
        throw;
    }
}

SqliteTableFile::~SqliteTableFile() {
    // An open batch is kept, while a user transaction that nobody committed is undone.
    if (open_) sqlite3_exec(db_, batch_ ? "COMMIT" : "ROLLBACK", nullptr, nullptr, nullptr);
    // The statements go before the connection, because sqlite3_close refuses to close while one is
    // left. They also go before the bound buffers they point into (see BindRecord).
    for (sqlite3_stmt* st : {insert_, update_, delete_, shift_}) sqlite3_finalize(st);
    sqlite3_close(db_);
}

void SqliteTableFile::Fail(const std::string& what) const {
    const std::string table = "Table '" + name_ + "' (" + rtl::ShownName(path_) + ")";
    // Extended result codes are on, so the low byte is taken to get the basic code: 267, a special
    // case of SQLITE_CORRUPT, gives 11. Fail reads the connection's last error, so it must be
    // called before another call on the connection replaces it.
    const int code = sqlite3_errcode(db_) & 0xFF;
    if (code == SQLITE_CORRUPT || code == SQLITE_NOTADB)
        throw EDBTableDamaged(table + " is damaged: " + what + ": " + sqlite3_errmsg(db_));
    throw EDBEngineError(table + ": " + what + ": " + sqlite3_errmsg(db_));
}

void SqliteTableFile::CheckIntact() {
    // The engine's quick check reads every page of the file once: a file cut short or overwritten is refused when
    // it is opened, before a dataset shows part of it as the whole table.
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(db_, "PRAGMA quick_check(1)", -1, &st, nullptr);
    std::string verdict;
    // One row comes back: "ok", or the first problem found. The text is copied because finalizing
    // the statement frees it.
    if (rc == SQLITE_OK && (rc = sqlite3_step(st)) == SQLITE_ROW) {
        const unsigned char* text = sqlite3_column_text(st, 0);
        verdict = text ? reinterpret_cast<const char*>(text) : "";
    }
    sqlite3_finalize(st);
    if (rc == SQLITE_ROW && verdict == "ok") return;
    const int code = sqlite3_errcode(db_) & 0xFF;
    // A row with any other text means the check ran and found damage. Without a row the check
    // itself failed, and the error code separates a damaged file from, for example, a locked one.
    if (rc == SQLITE_ROW)
        throw EDBTableDamaged("Table '" + name_ + "' (" + rtl::ShownName(path_) +
                              ") is damaged; the database engine's check found: " + verdict);
    if (code == SQLITE_CORRUPT || code == SQLITE_NOTADB)
        throw EDBTableDamaged("Table '" + name_ + "' (" + rtl::ShownName(path_) +
                              ") is damaged: " + sqlite3_errmsg(db_));
    Fail("the file cannot be read");
}

void SqliteTableFile::ReadSchema() {
    // The stored name of the table, found without regard to case.
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db_, "SELECT name FROM sqlite_master WHERE type = 'table'", -1, &st, nullptr) != SQLITE_OK)
        Fail("not a table file");
    std::string found;
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        std::string n = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        if (rtl::SameText(n, name_)) found = n;
    }
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE) Fail("not a table file");
    if (found.empty())
        throw EDBEngineError("Table '" + name_ + "' (" + rtl::ShownName(path_) + "): the file holds no such table");
    // From here on SQL and messages use the file's own spelling of the name.
    name_ = found;

    std::vector<FieldDesc> fields;
    bool hasOrder = false;
    sqlite3_prepare_v2(db_, ("PRAGMA table_info(" + SqliteTable_Quote(name_) + ")").c_str(), -1, &st, nullptr);
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        FieldDesc f;
        f.Name = reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
        const unsigned char* type = sqlite3_column_text(st, 2);
        // The order column is kept out of the layout, so datasets never see it as a field. Its
        // presence is also the mark by which a table is accepted further down.
        if (f.Name == "_order") {
            hasOrder = true;
            continue;
        }
        if (!SqliteTable_ParseDeclaredType(type ? reinterpret_cast<const char*>(type) : "", f)) {
            sqlite3_finalize(st);
            throw EDBEngineError("Table '" + name_ + "' (" + rtl::ShownName(path_) + "): field '" + f.Name +
                                 "' has a type the program does not know");
        }
        fields.push_back(f);
    }
    sqlite3_finalize(st);
    // This covers a failed prepare as well: it leaves the statement null, and stepping a null
    // statement returns SQLITE_MISUSE, not SQLITE_DONE.
    if (rc != SQLITE_DONE) Fail("cannot read the fields");
    if (!hasOrder || fields.empty())
        throw EDBEngineError("Table '" + name_ + "' (" + rtl::ShownName(path_) + "): not a table of this program");
    layout_ = RecordLayout(std::move(fields));

    // New rows are appended above the largest order in use: an empty table starts at 1, and one
    // whose largest order is 7 goes on at 8. Gaps left by deleted rows do no harm, as only the
    // sequence counts.
    sqlite3_prepare_v2(db_, ("SELECT COALESCE(MAX(\"_order\"), 0) FROM " + SqliteTable_Quote(name_)).c_str(), -1, &st,
                       nullptr);
    rc = sqlite3_step(st);
    if (rc == SQLITE_ROW) nextOrder_ = sqlite3_column_int64(st, 0) + 1;
    sqlite3_finalize(st);
    if (rc != SQLITE_ROW) Fail("cannot read the rows");
}

void SqliteTableFile::Create(const std::string& path, const std::string& tableName,
                             const std::vector<SqlFieldDef>& fields, bool derived) {
    sqlite3* db = nullptr;
    int rc = SqliteTable_Open(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, &db);
    // The order column is not a primary key, so SQLite keeps a separate rowid. Orders can
    // therefore be shifted without changing the ids by which rows are known.
    std::string sql = "CREATE TABLE " + SqliteTable_Quote(tableName) + " (\"_order\" INTEGER NOT NULL";
    for (const SqlFieldDef& f : fields) sql += ", " + SqliteTable_Quote(f.Name) + " " + SqliteTable_DeclaredType(f);
    sql += ")";
    if (rc == SQLITE_OK) {
        // A derived table's file is made as its batches write (see SetSync), and in pages of 16 KB instead of 4: a
        // statistics table of thousands of rows, made anew on every show, reaches the file in a few dozen writes
        // instead of a hundred and more.
        const char* setup = derived ? "PRAGMA synchronous = OFF; PRAGMA journal_mode = MEMORY; PRAGMA page_size = 16384"
                                    : "PRAGMA synchronous = FULL";
        // The settings must come before CREATE TABLE: a page size takes effect only while the
        // database is still empty.
        sqlite3_exec(db, setup, nullptr, nullptr, nullptr);
        rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
    }
    // The reason is copied before the close that frees it, and the connection is closed before the
    // file is removed.
    if (rc != SQLITE_OK) {
        std::string why = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
        sqlite3_close(db);
        ::unlink(path.c_str());
        throw EDBEngineError("Cannot create table '" + tableName + "' (" + rtl::ShownName(path) + "): " + why);
    }
    sqlite3_close(db);
}

void SqliteTableFile::Exec(const std::string& sql) {
    if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) Fail("cannot write");
}

void SqliteTableFile::SetSync(bool full) {
    if (sync_ == (full ? 1 : 0)) return;
    // Derived data is rebuilt from the user's data whenever it is lost: its batches keep their rollback journal in
    // memory instead of creating, writing and deleting a journal file on every batch.
    Exec(full ? "PRAGMA synchronous = FULL; PRAGMA journal_mode = DELETE"
              : "PRAGMA synchronous = OFF; PRAGMA journal_mode = MEMORY");
    sync_ = full ? 1 : 0;
}

// Makes sure a transaction is open for the coming write. Inside a user transaction every write
// joins it, derived or not; outside, derived writes share a batch and any other write gets a
// transaction of its own. BEGIN IMMEDIATE takes the write lock at once, so a busy file shows here
// and not in the middle of the write.
void SqliteTableFile::BeginWrite(bool derived) {
    if (userTransaction_) {
        // A batch begun earlier is committed first. Otherwise the user's changes would join a
        // transaction that runs without syncing, and a rollback would take the batch with it.
        if (open_ && batch_) FlushBatch();
        if (!open_) {
            SetSync(true);
            Exec("BEGIN IMMEDIATE");
            open_ = true;
        }
        return;
    }
    if (derived) {
        if (!open_) {
            SetSync(false);
            Exec("BEGIN IMMEDIATE");
            open_ = batch_ = true;
        }
        return;
    }
    // SQLite does not nest transactions, so a pending batch must be committed before this BEGIN.
    if (open_) FlushBatch();
    SetSync(true);
    Exec("BEGIN IMMEDIATE");
    open_ = true;
}

void SqliteTableFile::EndWrite(bool derived, bool ok) {
    if (userTransaction_ || derived) return; // the transaction or the batch ends later
    // The flag is cleared before either ending, so a failure below does not leave the object
    // believing that a transaction is still open.
    open_ = false;
    if (!ok) {
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        return;
    }
    Commit("cannot write");
}

void SqliteTableFile::Commit(const char* what) {
    open_ = batch_ = false;
    // A COMMIT that fails, for example because the file is busy, can leave the transaction open;
    // the ROLLBACK ends it so that the next BEGIN works. The message is copied first, because the
    // ROLLBACK would replace it.
    if (sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
        std::string why = sqlite3_errmsg(db_);
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        throw EDBEngineError("Table '" + name_ + "' (" + rtl::ShownName(path_) + "): " + what + ": " + why);
    }
}

void SqliteTableFile::FlushBatch() {
    if (open_ && batch_) Commit("cannot write");
}

// BEGIN waits for the first write, so a transaction that wrote nothing has nothing to commit.
void SqliteTableFile::CommitTransaction() {
    if (open_) Commit("cannot commit");
}

// Undoes the file only. Views opened on it keep their loaded rows until Reload is called on them.
void SqliteTableFile::RollbackTransaction() {
    userTransaction_ = false;
    if (!open_) return;
    open_ = batch_ = false;
    sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    // Inserts and shifts undone by the rollback had raised the next order, so it is worked out
    // again from the rows that remain.
    nextOrder_ = 1;
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db_, ("SELECT COALESCE(MAX(\"_order\"), 0) FROM " + SqliteTable_Quote(name_)).c_str(), -1, &st,
                       nullptr);
    if (sqlite3_step(st) == SQLITE_ROW) nextOrder_ = sqlite3_column_int64(st, 0) + 1;
    sqlite3_finalize(st);
}

// The SQL text is built only on first use; later calls get the same statement back. Resetting it
// makes it ready to run but keeps its bound values, and BindRecord depends on that when it skips
// unchanged fields.
template <class MakeSql> sqlite3_stmt* SqliteTableFile::Prepare(sqlite3_stmt*& slot, MakeSql makeSql) {
    if (!slot && sqlite3_prepare_v2(db_, makeSql().c_str(), -1, &slot, nullptr) != SQLITE_OK) Fail("cannot prepare");
    sqlite3_reset(slot);
    return slot;
}

// Binds only the fields that changed since the last record given to this statement. Bound keeps a
// copy of that record and the converted texts, and SQLite holds pointers into both, so it must
// belong to one statement, outlive its use and not be resized after the first call.
void SqliteTableFile::BindRecord(sqlite3_stmt* st, int firstIndex, const char* record, BoundRecord& bound) {
    const size_t size = static_cast<size_t>(layout_.RecordSize());
    const size_t count = layout_.Fields().size();
    std::vector<uint32_t>& changed = bound.Changed;
    size_t n = 0;             // fields in Changed
    if (bound.Held.empty()) { // a new statement: bind every field
        for (const FieldDesc& f : layout_.Fields()) {
            BoundRecord::Field b{f.Offset, f.Width, 0, false};
            // A field of up to eight bytes is compared as one word read where it starts: in the record when the
            // word lies in it, else byte by byte.
            if (f.Width <= 8 && static_cast<size_t>(f.Offset) + 8 <= size) {
                // The mask keeps the field's own bytes of the eight read: for a width of 4 it is
                // FF FF FF FF 00 00 00 00 in memory order, whatever the byte order of the machine.
                // In a record of 20 bytes a 4-byte field at offset 10 qualifies, as 18 lies
                // inside; one at offset 16 is compared with memcmp.
                unsigned char bytes[8] = {};
                std::memset(bytes, 0xFF, static_cast<size_t>(f.Width));
                std::memcpy(&b.Mask, bytes, 8);
                b.Word = true;
            }
            bound.Fields.push_back(b);
        }
        // Every parameter is marked as holding a value, so a field that is null in the first
        // record is bound as null explicitly.
        bound.Held.assign(count, 1);
        bound.Record.assign(size + 8, '\0'); // room for the word of the last field
        bound.Texts.resize(count);
        changed.resize(count);
        for (size_t i = 0; i < count; ++i) changed[n++] = static_cast<uint32_t>(i);
    } else {
        // The fields whose bytes differ from the record last bound, found without a branch on each field's value:
        // which fields change from row to row is anybody's guess, and a wrong guess costs more than the test.
        const char* last = bound.Record.data();
        for (size_t i = 0; i < count; ++i) {
            const BoundRecord::Field& f = bound.Fields[i];
            bool differs;
            if (f.Word) {
                uint64_t a, b;
                std::memcpy(&a, record + f.Offset, 8);
                std::memcpy(&b, last + f.Offset, 8);
                differs = ((a ^ b) & f.Mask) != 0;
            } else {
                differs = std::memcmp(record + f.Offset, last + f.Offset, static_cast<size_t>(f.Width)) != 0;
            }
            // The index is always written, but n moves on only if the field differs, so the next
            // one overwrites an unchanged field. If fields 1 and 3 of four differ, the list ends
            // as 1, 3 with n = 2. N never exceeds i, so the write stays inside the list.
            changed[n] = static_cast<uint32_t>(i);
            n += differs;
        }
    }
    char* const kept = bound.Record.data();
    // The copy is made after the comparison, which needs the old bytes, and before the binding,
    // which points into the copy. Unchanged text fields keep a valid pointer, because the same
    // bytes are written to the same place.
    std::memcpy(kept, record, size);
    for (size_t k = 0; k < n; ++k) {
        const size_t i = changed[k];
        const FieldDesc& f = layout_.Fields()[i];
        const int index = firstIndex + static_cast<int>(i);
        const char* p = kept + f.Offset;
        char& held = bound.Held[i];
        // A field can change its bytes and still be null, such as one NaN replaced by another; the
        // parameter is then left as it is.
        if (IsNullValue(f, kept)) {
            if (held != 0) sqlite3_bind_null(st, index);
            held = 0;
            continue;
        }
        held = 1;
        std::string& text = bound.Texts[i];
        switch (f.DataType) {
        case ftString: {
            // SQLITE_STATIC makes SQLite use these bytes without copying them. They lie in the
            // kept record, not in the caller's, so the caller's buffer may go after the call.
            const std::string_view value = TextValue(f, kept);
            sqlite3_bind_text(st, index, value.data(), static_cast<int>(value.size()), SQLITE_STATIC);
            break;
        }
        case ftDate:
            // The converted text is stored in the field's own string, which stays untouched until
            // that field changes again and is bound anew.
            text = rtl::DateToISO(ReadInt32(p));
            sqlite3_bind_text(st, index, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
            break;
        case ftTime:
        case ftDateTime:
        case ftTimeStamp:
            text = SqliteTable_DateTimeText(f.DataType, ReadDouble(p));
            sqlite3_bind_text(st, index, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
            break;
        case ftLargeint:
        case ftBCD: sqlite3_bind_int64(st, index, ReadInt64(p)); break;
        case ftFloat:
        case ftCurrency: sqlite3_bind_double(st, index, ReadDouble(p)); break;
        default: sqlite3_bind_int(st, index, ReadInt32(p)); break;
        }
    }
}

namespace {

// One column of a row into its slice of the record (left null when the stored value does not fit the type).
// False when a stored date or time is no real one (the field then stays empty).
bool SqliteTable_ReadColumn(sqlite3_stmt* st, int c, const FieldDesc& f, char* p) {
    switch (StorageOf(f.DataType)) {
    case FieldStorage::Int32: {
        if (f.DataType != ftDate) {
            int64_t v = sqlite3_column_int64(st, c);
            // A number outside the range leaves the field null. INT32_MIN is left out as well,
            // because it is the null mark itself.
            if (v > INT32_MIN && v <= INT32_MAX) WriteInt32(p, static_cast<int32_t>(v));
            return true;
        }
        break;
    }
    case FieldStorage::Int64: {
        int64_t v = sqlite3_column_int64(st, c);
        if (v != kNullInt64) WriteInt64(p, v);
        return true;
    }
    case FieldStorage::Double:
        if (f.DataType == ftFloat || f.DataType == ftCurrency) {
            // SQLite converts an integer here, which matters because a MONEY column may store 3.0
            // as the integer 3.
            WriteDouble(p, sqlite3_column_double(st, c));
            return true;
        }
        break;
    case FieldStorage::Text: break;
    }
    // The text is asked for before its length, so that the length counts the bytes of this very
    // text.
    const char* text = reinterpret_cast<const char*>(sqlite3_column_text(st, c));
    int n = sqlite3_column_bytes(st, c);
    std::string_view value(text ? text : "", static_cast<size_t>(n));
    if (f.DataType == ftDate) {
        rtl::TDateTime d;
        if (!rtl::TryISOToDate(value, d)) return false;
        WriteInt32(p, static_cast<int32_t>(d));
    } else if (f.DataType == ftString) {
        // Longer text is cut at the field's width in bytes. Shorter text needs no padding here,
        // because the caller cleared the record to NUL bytes.
        std::memcpy(p, value.data(), std::min(value.size(), static_cast<size_t>(f.Width)));
    } else {
        double d;
        if (!SqliteTable_ParseDateTime(f.DataType, value, d)) return false;
        WriteDouble(p, d);
    }
    return true;
}

} // namespace

namespace {

// Blocks of record slots that tables no longer read handed on to the next. Statistics pages re-create their table of
// thousands of rows on every show; memory handed back to the system in between must be faulted in again, which costs
// more than filling it. At most 16 MB are kept.
constexpr size_t SqliteTable_SlotBlockBytes = 64 * 1024;
constexpr size_t SqliteTable_KeptSlotBlocks = 256;

// One pool serves every table in the process, so Blocks is touched only while Lock is held.
struct SlotBlocks_Kept {
    std::mutex Lock;
    std::vector<std::unique_ptr<char[]>> Blocks;
};

SlotBlocks_Kept& SqliteTable_SlotBlocks() {
    static auto* kept = new SlotBlocks_Kept; // never freed: tables may still be read while statics are destroyed
    return *kept;
}

} // namespace

// Works out how many records share a block: 100 bytes give 65536 / 100 = 655. The lower bounds of
// 1 prevent a division by zero for an empty record and give a record larger than a block a block
// to itself.
SqliteTableFile::RecordSlots::RecordSlots(size_t recordSize)
    : size_(recordSize), stride_(std::max<size_t>(recordSize, 1)),
      perBlock_(std::max<size_t>(SqliteTable_SlotBlockBytes / stride_, 1)) {}

// Only ownership of the blocks moves, not their memory, so record pointers handed out earlier stay
// valid. The source is emptied and may be used again: New looks at blocks_ first, so an old used_
// does no harm.
SqliteTableFile::RecordSlots::RecordSlots(RecordSlots&& other) noexcept
    : size_(other.size_), stride_(other.stride_), perBlock_(other.perBlock_), blocks_(std::move(other.blocks_)),
      used_(other.used_), free_(std::move(other.free_)) {
    other.blocks_.clear();
    other.free_.clear();
}

SqliteTableFile::RecordSlots& SqliteTableFile::RecordSlots::operator=(RecordSlots&& other) noexcept {
    if (this != &other) {
        // The blocks held so far go to the pool before the new ones take their place; pointers
        // into them are dead from here on.
        Release();
        size_ = other.size_;
        stride_ = other.stride_;
        perBlock_ = other.perBlock_;
        blocks_ = std::move(other.blocks_);
        used_ = other.used_;
        free_ = std::move(other.free_);
        other.blocks_.clear();
        other.free_.clear();
    }
    return *this;
}

SqliteTableFile::RecordSlots::~RecordSlots() {
    Release();
}

void SqliteTableFile::RecordSlots::Release() noexcept {
    free_.clear();
    if (blocks_.empty()) return;
    // True just for blocks of the common size: 655 * 100 = 65500 fits, while a record of 100000
    // bytes gives 1 * 100000 and its block is freed. The pool may hold only equal blocks, since
    // New takes one without asking its size.
    if (perBlock_ * stride_ <= SqliteTable_SlotBlockBytes) {
        SlotBlocks_Kept& kept = SqliteTable_SlotBlocks();
        std::lock_guard<std::mutex> lock(kept.Lock);
        for (std::unique_ptr<char[]>& block : blocks_) {
            if (kept.Blocks.size() == SqliteTable_KeptSlotBlocks) break;
            kept.Blocks.push_back(std::move(block));
        }
    }
    blocks_.clear(); // what was not kept
}

// Copies a record into a slot and returns its address, which stays fixed until the slot is freed
// or the blocks are released. Freed slots are used first, then the last block, then a block from
// the pool or a new one.
char* SqliteTableFile::RecordSlots::New(const char* record) {
    char* slot;
    if (!free_.empty()) {
        slot = free_.back();
        free_.pop_back();
    } else {
        if (blocks_.empty() || used_ == perBlock_) {
            std::unique_ptr<char[]> block;
            if (perBlock_ * stride_ <= SqliteTable_SlotBlockBytes) {
                SlotBlocks_Kept& kept = SqliteTable_SlotBlocks();
                std::lock_guard<std::mutex> lock(kept.Lock);
                if (!kept.Blocks.empty()) {
                    block = std::move(kept.Blocks.back());
                    kept.Blocks.pop_back();
                }
            }
            // A record larger than a block has a block of its own size.
            if (!block) block = std::make_unique_for_overwrite<char[]>(std::max(SqliteTable_SlotBlockBytes, stride_));
            blocks_.push_back(std::move(block));
            used_ = 0;
        }
        // Used_ counts the slots of the last block only, as earlier blocks are full. With 655
        // slots per block, the 656th record opens the second block at slot 0.
        slot = blocks_.back().get() + used_++ * stride_;
    }
    std::memcpy(slot, record, size_);
    return slot;
}

// The memory stays in its block and waits for the next New. The slot must come from this object
// and be freed once, or two records would share it.
void SqliteTableFile::RecordSlots::Free(char* slot) {
    free_.push_back(slot);
}

namespace {

// Rows in stored order: by "_order", rows of one order (none of this program's writing) by rowid.
void SqliteTable_SortByOrder(SqliteTableFile::Rows& rows) {
    const size_t n = rows.RowIds.size();
    const auto before = [&](size_t a, size_t b) {
        return rows.Orders[a] != rows.Orders[b] ? rows.Orders[a] < rows.Orders[b] : rows.RowIds[a] < rows.RowIds[b];
    };
    // Rows that already come in order, the usual case, cost one pass and no memory. Tables of no
    // rows or one row leave here too.
    size_t i = 1;
    while (i < n && before(i - 1, i)) ++i;
    if (i >= n) return;
    // The three parallel lists are sorted through a list of positions, so row id, order and record
    // stay together: orders 1, 3, 2 give positions 0, 2, 1. Only record pointers move, not the
    // records.
    std::vector<size_t> order(n);
    for (size_t k = 0; k < n; ++k) order[k] = k;
    std::sort(order.begin(), order.end(), before);
    std::vector<int64_t> rowIds(n), orders(n);
    std::vector<char*> records(n);
    for (size_t k = 0; k < n; ++k) {
        rowIds[k] = rows.RowIds[order[k]];
        orders[k] = rows.Orders[order[k]];
        records[k] = rows.Records[order[k]];
    }
    rows.RowIds = std::move(rowIds);
    rows.Orders = std::move(orders);
    rows.Records = std::move(records);
}

} // namespace

// Reads the rows that meet all the conditions into memory, in stored order. As usual in SQL, a
// null field meets no comparison, not even "<>".
SqliteTableFile::Rows SqliteTableFile::ReadRows(const std::vector<SqlCondition>& where) {
    std::string sql = "SELECT rowid, \"_order\"";
    for (const FieldDesc& f : layout_.Fields()) sql += ", " + SqliteTable_Quote(f.Name);
    sql += " FROM " + SqliteTable_Quote(name_);
    std::vector<const FieldDesc*> whereFields;
    for (size_t i = 0; i < where.size(); ++i) {
        int k = layout_.IndexOf(where[i].Field);
        if (k < 0) throw EDBEngineError("Field '" + where[i].Field + "' not found in table '" + name_ + "'");
        const FieldDesc& f = layout_.Fields()[static_cast<size_t>(k)];
        // Points into the layout's own list, so that the loop over the columns can recognize a
        // field of the where clause by its address.
        whereFields.push_back(&f);
        // The operator goes into the SQL as text, so it must be one of the six the parser lets
        // through. The literal is bound as a parameter and never becomes part of the SQL.
        sql += (i == 0 ? " WHERE " : " AND ") + SqliteTable_Quote(f.Name) + " " + where[i].Op + " ?";
    }
    // No ORDER BY: no index serves "_order", and SQLite would sort every row of a large table. The rows come in the
    // order of the file, which is the stored order unless rows were inserted between others; they are sorted here
    // then (SqliteTable_SortByOrder).
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &st, nullptr) != SQLITE_OK) Fail("not a table file");
    try {
        for (size_t i = 0; i < where.size(); ++i)
            SqliteTable_BindLiteral(st, static_cast<int>(i) + 1, *whereFields[i], where[i], name_);
    } catch (...) {
        sqlite3_finalize(st);
        throw;
    }
    Rows rows;
    rows.Slots = RecordSlots(static_cast<size_t>(layout_.RecordSize()));
    std::string record = layout_.EmptyRecord();
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        layout_.ClearRecord(record.data());
        // Columns 0 and 1 are the rowid and the order; the fields follow in layout order.
        int col = 2;
        // A stored date that is no real date ("2024-02-30", written by another program) reads as an empty date, and
        // an empty date lies in no range: the text comparison of the where clause must not count such a row.
        bool inRange = true;
        for (const FieldDesc& f : layout_.Fields()) {
            int c = col++;
            // ClearRecord has already made the field null, so there is nothing to store.
            if (sqlite3_column_type(st, c) == SQLITE_NULL) continue;
            char* p = record.data() + f.Offset;
            // A date or time the field cannot hold reads as empty; one named by the where clause puts the row out.
            if (!SqliteTable_ReadColumn(st, c, f, p) &&
                std::find(whereFields.begin(), whereFields.end(), &f) != whereFields.end())
                inRange = false;
        }
        if (inRange) {
            rows.RowIds.push_back(sqlite3_column_int64(st, 0));
            rows.Orders.push_back(sqlite3_column_int64(st, 1));
            rows.Records.push_back(rows.Slots.New(record.data()));
        }
    }
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE) Fail("cannot read the rows");
    SqliteTable_SortByOrder(rows);
    return rows;
}

// Returns the new rowid, which the view uses as the row's id. Order is taken as given, so room for
// a row between others must be made with ShiftOrders first.
int64_t SqliteTableFile::InsertRow(int64_t order, const char* record) {
    sqlite3_stmt* st = Prepare(insert_, [&] {
        std::string sql = "INSERT INTO " + SqliteTable_Quote(name_) + " (\"_order\"";
        std::string values = "?";
        for (const FieldDesc& f : layout_.Fields()) {
            sql += ", " + SqliteTable_Quote(f.Name);
            values += ", ?";
        }
        return sql + ") VALUES (" + values + ")";
    });
    sqlite3_bind_int64(st, 1, order);
    // Parameter 1 is the order, so the fields start at 2. The order is bound on each call, as it
    // lies outside the record that BindRecord compares.
    BindRecord(st, 2, record, insertBound_);
    if (sqlite3_step(st) != SQLITE_DONE) Fail("cannot write");
    sqlite3_reset(st);
    return sqlite3_last_insert_rowid(db_);
}

void SqliteTableFile::UpdateRow(int64_t rowId, const char* record) {
    sqlite3_stmt* st = Prepare(update_, [&] {
        std::string sql = "UPDATE " + SqliteTable_Quote(name_) + " SET ";
        for (size_t i = 0; i < layout_.Fields().size(); ++i)
            sql += (i ? ", " : "") + SqliteTable_Quote(layout_.Fields()[i].Name) + " = ?";
        return sql + " WHERE rowid = ?";
    });
    BindRecord(st, 1, record, updateBound_);
    // The row id follows the last field: with five fields it is parameter 6. The order column is
    // not in the list, so an update leaves the row in its place.
    sqlite3_bind_int64(st, static_cast<int>(layout_.Fields().size()) + 1, rowId);
    if (sqlite3_step(st) != SQLITE_DONE) Fail("cannot write");
    sqlite3_reset(st);
}

void SqliteTableFile::DeleteRow(int64_t rowId) {
    sqlite3_stmt* st = Prepare(delete_, [&] { return "DELETE FROM " + SqliteTable_Quote(name_) + " WHERE rowid = ?"; });
    sqlite3_bind_int64(st, 1, rowId);
    if (sqlite3_step(st) != SQLITE_DONE) Fail("cannot write");
    sqlite3_reset(st);
}

// Opens a gap for a row inserted between others: with orders 1, 2, 3 and FromOrder 2 the file then
// holds 1, 3, 4. The largest order grew by one, so the next order must grow with it, here from 4
// to 5.
void SqliteTableFile::ShiftOrders(int64_t fromOrder) {
    sqlite3_stmt* st = Prepare(shift_, [&] {
        return "UPDATE " + SqliteTable_Quote(name_) + " SET \"_order\" = \"_order\" + 1 WHERE \"_order\" >= ?";
    });
    sqlite3_bind_int64(st, 1, fromOrder);
    if (sqlite3_step(st) != SQLITE_DONE) Fail("cannot write");
    sqlite3_reset(st);
    ++nextOrder_;
}

// The next order is not lowered, so later rows simply go on from there. Open views keep their
// loaded rows until Reload.
void SqliteTableFile::DeleteAll() {
    Exec("DELETE FROM " + SqliteTable_Quote(name_));
}

// ---- the dataset's view ------------------------------------------------------------------------------------------

namespace {

// Holds its own copy of the rows, so a change made through another view of the same file shows
// here only after Reload. Row ids, orders and records are parallel lists, and a position must mean
// the same row in all three.
class SqliteTable_Store : public RecordStore {
public:
    SqliteTable_Store(std::shared_ptr<SqliteTableFile> file, std::vector<SqlCondition> where, bool live, bool derived)
        : file_(std::move(file)), where_(std::move(where)), live_(live), derived_(derived) {
        layout_ = file_->Layout();
        tableName_ = file_->Name();
        size_ = static_cast<size_t>(layout_.RecordSize());
        rows_ = file_->ReadRows(where_);
    }

    int64_t Count() override { return static_cast<int64_t>(rows_.RowIds.size()); }
    const char* Read(int64_t pos) override { return rows_.Records[static_cast<size_t>(pos)]; }
    bool CanModify() const override { return live_; }

    void Update(int64_t pos, const char* record) override {
        // The file is written first: if that throws, the copy in memory still shows what the file
        // holds. Insert and Delete keep the same order.
        file_->Write(derived_, [&] { file_->UpdateRow(rows_.RowIds[static_cast<size_t>(pos)], record); });
        std::memcpy(rows_.Records[static_cast<size_t>(pos)], record, size_);
    }

    void Insert(int64_t pos, const char* record) override {
        const bool append = pos >= Count();
        // A position past the end is brought back to the end and treated as an append.
        const size_t at = static_cast<size_t>(std::min(pos, Count()));
        int64_t order = 0, rowId = 0;
        file_->Write(derived_, [&] {
            if (append) {
                order = file_->NextOrder();
            } else {
                // The new row takes over the order of the row it pushes on. The shift must come
                // before the insert, or the new row would be shifted along with the others.
                order = rows_.Orders[at];
                file_->ShiftOrders(order);
            }
            rowId = file_->InsertRow(order, record);
        });
        // Repeats in memory what ShiftOrders did in the file. Inserting at position 1 of orders 1,
        // 2, 3 gives 1, 3, 4 and then, with the new row, 1, 2, 3, 4.
        if (!append)
            for (size_t i = at; i < rows_.Orders.size(); ++i) ++rows_.Orders[i];
        rows_.RowIds.insert(rows_.RowIds.begin() + static_cast<std::ptrdiff_t>(at), rowId);
        rows_.Orders.insert(rows_.Orders.begin() + static_cast<std::ptrdiff_t>(at), order);
        rows_.Records.insert(rows_.Records.begin() + static_cast<std::ptrdiff_t>(at), rows_.Slots.New(record));
        indexDirty_ = true;
    }

    void Delete(int64_t pos) override {
        const auto at = static_cast<size_t>(pos);
        file_->Write(derived_, [&] { file_->DeleteRow(rows_.RowIds[at]); });
        rows_.RowIds.erase(rows_.RowIds.begin() + static_cast<std::ptrdiff_t>(at));
        rows_.Orders.erase(rows_.Orders.begin() + static_cast<std::ptrdiff_t>(at));
        // The slot is given back while the list still holds its pointer; the erase that follows
        // drops the pointer.
        rows_.Slots.Free(rows_.Records[at]);
        rows_.Records.erase(rows_.Records.begin() + static_cast<std::ptrdiff_t>(at));
        indexDirty_ = true;
    }

    uint64_t IdAt(int64_t pos) override { return static_cast<uint64_t>(rows_.RowIds[static_cast<size_t>(pos)]); }

    int64_t PositionOf(uint64_t id) override {
        // Each insert or delete moves the positions behind it, so the index is only marked stale
        // there and rebuilt at the next lookup. A long run of appends thus costs no index work.
        if (indexDirty_) {
            index_.clear();
            for (size_t i = 0; i < rows_.RowIds.size(); ++i) index_[rows_.RowIds[i]] = static_cast<int64_t>(i);
            indexDirty_ = false;
        }
        auto it = index_.find(static_cast<int64_t>(id));
        return it == index_.end() ? -1 : it->second;
    }

    void Flush() override { file_->FlushBatch(); }

    void Reload() override {
        // The new rows are read completely before they replace the old ones, so a failed read
        // leaves the view as it was. Record pointers given out earlier end here.
        rows_ = file_->ReadRows(where_);
        indexDirty_ = true;
    }

private:
    std::shared_ptr<SqliteTableFile> file_;
    std::vector<SqlCondition> where_;
    bool live_, derived_;
    size_t size_ = 0; // of a record
    SqliteTableFile::Rows rows_;
    std::unordered_map<int64_t, int64_t> index_;
    bool indexDirty_ = true;
};

} // namespace

std::unique_ptr<RecordStore> OpenSqliteStore(std::shared_ptr<SqliteTableFile> file,
                                             const std::vector<SqlCondition>& where, bool live, bool derived) {
    // A view with conditions is never live, so its CanModify answers false whatever the caller
    // asked for.
    return std::make_unique<SqliteTable_Store>(std::move(file), where, live && where.empty(), derived);
}

} // namespace db
