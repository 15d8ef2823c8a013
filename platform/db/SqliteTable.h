// Private to platform/db: tables of the "lottery data" and "wheels" databases, one SQLite file per table.
// "<folder>/<Name>.db" holds one table <Name>: the fields as declared (DATE as ISO "yyyy-mm-dd" text, CHAR(n) as
// text, INTEGER), and one more column "_order" that keeps the stored order, so that a row inserted before another
// stays there (the rowid stays the row's bookmark). Empty texts and empty dates are stored as NULL.
// Writes: every write runs in a transaction. Durable writes (the user's data) commit at once with full sync; derived
// writes (statistics) gather in one unsynced transaction until Flush; in a database transaction everything waits
// for the database's Commit or Rollback.
#pragma once

#include "platform/db/RecordStore.h"
#include "platform/db/SqlSubset.h"

#include <memory>
#include <string>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace db {

class SqliteTableFile {
public:
    // Opens an existing table file; EDBTableDamaged when the engine's quick check finds it damaged (or it is no
    // database file at all), EDBEngineError when it holds no table of that name.
    SqliteTableFile(const std::string& path, const std::string& tableName);
    ~SqliteTableFile();
    SqliteTableFile(const SqliteTableFile&) = delete;
    SqliteTableFile& operator=(const SqliteTableFile&) = delete;

    // Makes a new file holding the empty table; removes what it made when it fails.
    // Derived tables (rebuilt from other data whenever they are shown) are created without waiting for the disk.
    static void Create(const std::string& path, const std::string& tableName, const std::vector<SqlFieldDef>& fields,
                       bool derived = false);

    const std::string& Path() const { return path_; }
    const std::string& Name() const { return name_; } // as stored in the file
    const RecordLayout& Layout() const { return layout_; }

    // Runs Fn as a write of the given kind (see the top of this file).
    template <class Fn> void Write(bool derived, Fn&& fn) {
        BeginWrite(derived);
        try {
            fn();
        } catch (...) {
            EndWrite(derived, false);
            throw;
        }
        EndWrite(derived, true);
    }
    void FlushBatch();
    void SetUserTransaction(bool on) { userTransaction_ = on; }
    // Commits what the database transaction wrote here; the file stays in the transaction until the database's
    // SetUserTransaction(false). A failed commit is rolled back and raised.
    void CommitTransaction();
    void RollbackTransaction();

    // Statements on the table.
    // The records of a table's rows, each in a slot of its own that stays where it is while the table changes.
    // Slots are cut from blocks of 64 KB: a table of thousands of rows takes a few blocks instead of one allocation
    // per row or one block that grows. A freed slot is reused; the blocks of a table no longer read go to the next
    // one (see SqliteTable.cpp).
    class RecordSlots {
    public:
        explicit RecordSlots(size_t recordSize = 0);
        RecordSlots(RecordSlots&& other) noexcept;
        RecordSlots& operator=(RecordSlots&& other) noexcept;
        ~RecordSlots();
        char* New(const char* record); // a slot holding a copy of the record
        void Free(char* slot);

    private:
        void Release() noexcept;
        size_t size_, stride_, perBlock_; // the record's bytes, a slot's (at least 1), slots a block
        std::vector<std::unique_ptr<char[]>> blocks_;
        size_t used_ = 0; // slots handed out from the last block
        std::vector<char*> free_;
    };
    // Rows in stored order: row i has RowIds[i], Orders[i] and its record at Records[i].
    struct Rows {
        std::vector<int64_t> RowIds;
        std::vector<int64_t> Orders;
        std::vector<char*> Records;
        RecordSlots Slots;
    };
    Rows ReadRows(const std::vector<SqlCondition>& where);
    int64_t InsertRow(int64_t order, const char* record); // the new rowid
    void UpdateRow(int64_t rowId, const char* record);
    void DeleteRow(int64_t rowId);
    void ShiftOrders(int64_t fromOrder); // every order >= FromOrder grows by one
    void DeleteAll();
    int64_t NextOrder() { return nextOrder_++; }
    void NoteOrderShift() { ++nextOrder_; }

private:
    void BeginWrite(bool derived);
    void EndWrite(bool derived, bool ok);
    void Exec(const std::string& sql);
    void Commit(const char* what); // ends the open transaction; on failure rolls it back and raises
    void SetSync(bool full);
    // The statement of the slot, made from the text that makeSql gives the first time, reset for new bindings (the
    // callers bind every parameter whose value changed).
    template <class MakeSql> sqlite3_stmt* Prepare(sqlite3_stmt*& slot, MakeSql makeSql);
    // What a statement's parameters hold for the fields of a record. A parameter keeps its binding across a reset,
    // so a field whose bytes are those of the record bound last is not bound again: rows of statistics tables are
    // mostly empty fields, and their other fields often repeat the row before.
    struct BoundRecord {
        struct Field {
            int Offset, Width;
            uint64_t Mask; // Word: the field's bytes in the word read at Offset
            bool Word;     // compared as one word (see BindRecord)
        };
        std::vector<Field> Fields;      // the layout's fields, packed for the walk over every row
        std::vector<char> Held;         // per field: 0 the parameter holds null, 1 the field's value in Record
        std::string Record;             // the record last bound: texts are bound where they lie in it
        std::vector<std::string> Texts; // per field: the stored text of a date or time, bound where it lies
        std::vector<uint32_t> Changed;  // the fields to bind for the row at hand
    };
    // Binds the record's fields from firstIndex on.
    void BindRecord(sqlite3_stmt* st, int firstIndex, const char* record, BoundRecord& bound);
    [[noreturn]] void Fail(const std::string& what) const;
    void ReadSchema();
    void CheckIntact(); // EDBTableDamaged when the engine's quick check fails

    sqlite3* db_ = nullptr;
    std::string path_, name_;
    RecordLayout layout_;
    int64_t nextOrder_ = 1;
    bool open_ = false;  // a transaction is open on the connection
    bool batch_ = false; // it is a derived-data batch
    bool userTransaction_ = false;
    int sync_ = -1; // 1 full, 0 off, -1 unknown
    sqlite3_stmt* insert_ = nullptr;
    sqlite3_stmt* update_ = nullptr;
    BoundRecord insertBound_, updateBound_;
    sqlite3_stmt* delete_ = nullptr;
    sqlite3_stmt* shift_ = nullptr;
};

// A dataset's view of a table file: the whole table (editable when Live) or the rows a where clause selects
// (read-only), read at Open and kept in memory; writes go through to the file.
std::unique_ptr<RecordStore> OpenSqliteStore(std::shared_ptr<SqliteTableFile> file,
                                             const std::vector<SqlCondition>& where, bool live, bool derived);

} // namespace db
