// Sessions, aliases, databases, tables and queries: how datasets find their table files.
//
// - Aliases name folders. They belong to the engine configuration, one per application folder, shared by every
//   session: AddStandardAlias/DeleteAlias change it in memory, SaveConfigFile writes it to "aliases.ini" in the
//   application folder, and the next run reads it from there.
// - A TDatabase has a DatabaseName (what datasets name, as "ldData") and an AliasName; connecting resolves the alias
//   to its folder, which must exist. A dataset whose DatabaseName names no TDatabase but an alias gets a database of
//   its own on that alias.
// - Storage, chosen per database: tables of a database on the alias "a_txtData" (the game folder) are ticket
//   tables, fixed-record files (FixedRecordTable.h); tables of every other database are SQLite files
//   (SqliteTable.h). TDatabase::TableStorage can name the storage outright.
// - A table <Name> is the file "<folder>/<Name>.db"; names match without regard to case.
// - Durability: writes to SQLite tables are durable (synced, each Post one transaction), except through a dataset
//   marked DerivedData (statistics tables): those are batched, unsynced, from the first Post until the dataset
//   closes or the database runs its next statement. Ticket tables are always derived data. StartTransaction,
//   Commit and Rollback make a multi-step change of SQLite tables all or nothing, per table.
// - SQL: the subset of SqlSubset.h. Whole-table selects are live when the query asks (RequestLive); selects with a
//   where clause are read-only and read at Open.
#pragma once

#include "platform/db/DB.h"
#include "platform/rtl/Classes.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace db {

class TDatabase;
class TDBDataSet;

class TSession : public vcl::TComponent {
    VCL_CLASS(TSession, vcl::TComponent)
public:
    explicit TSession(vcl::TComponent* AOwner = nullptr);
    ~TSession() override;
    static void DescribeClass(vcl::TClassBuilder& p);

    std::string SessionName = "Default";
    bool KeepConnections = true;

    bool IsAlias(std::string_view name) const;
    // Registers Name for Folder; EDBEngineError when the alias exists or a text is empty.
    void AddStandardAlias(std::string_view name, std::string_view folder, std::string_view driver);
    // EDBEngineError "Unknown alias '%s'" when there is none.
    void DeleteAlias(std::string_view name);
    // Writes the engine configuration (every alias) into the application folder; EDBEngineError on failure.
    void SaveConfigFile();
    void GetAliasNames(rtl::TStrings& list) const;
    // "PATH=<folder>" for the alias; EDBEngineError "Unknown alias '%s'".
    void GetAliasParams(std::string_view name, rtl::TStrings& list) const;
    std::string GetAliasDriverName(std::string_view name) const;
};

// The default session, "Default".
TSession& Session();

// A table built beside the one it is to replace is named Table + "_new_" + the process id; RemoveStaleScratchTables
// removes the files "<name>_new_<pid>.db" in Folder of processes that no longer run (or of an earlier process of this
// one's id) and returns how many went.
std::string ScratchTableName(std::string_view table);
int RemoveStaleScratchTables(std::string_view folder);

enum TTableStorage { tsByAlias, tsSQLite, tsFixedRecord };

class TDatabase : public vcl::TComponent {
    VCL_CLASS(TDatabase, vcl::TComponent)
public:
    explicit TDatabase(vcl::TComponent* AOwner = nullptr);
    ~TDatabase() override;
    static void DescribeClass(vcl::TClassBuilder& p);

    std::string DatabaseName;
    std::string AliasName;
    std::string SessionName = "Default";
    bool LoginPrompt = true;
    bool KeepConnection = true;
    TTableStorage TableStorage = tsByAlias;

    bool Connected() const;
    // Connecting needs a known alias whose folder exists (EDBEngineError otherwise); disconnecting closes every
    // dataset of the database and rolls back an open transaction. While loading, kept for Loaded.
    void SetConnected(bool value);
    void Loaded() override;
    void Open() { SetConnected(true); }
    void Close() { SetConnected(false); }
    // The folder of the connected database, ending with "/".
    std::string Directory() const;
    // The storage that tables of this database use (TableStorage, or decided by the alias).
    TTableStorage Storage() const;

    // Ticket tables only: the table built under the name Scratch replaces table Target in one step (its file is
    // renamed over Target's), so that Target is whole before and after, whenever the process stops. Neither may be
    // open; EDBEngineError otherwise, when Scratch does not exist, and for SQLite tables (their name is inside the
    // file). A large old table is freed off the caller's thread (rtl::ReplaceByScratchFile), listed as a scratch file
    // until it is gone.
    void ReplaceTable(std::string_view scratch, std::string_view target);

    void StartTransaction(); // connects first; EDBEngineError when one is open
    // A commit that fails raises and leaves the transaction active until Rollback (a second Commit raises too).
    void Commit();
    void Rollback(); // open datasets read their tables again
    bool InTransaction() const;

    int DataSetCount() const;
    TDBDataSet* DataSets(int index) const;
    void CloseDataSets();

    // ---- used by the datasets ----
    struct Impl;
    Impl& Internal() { return *impl_; }

private:
    std::unique_ptr<Impl> impl_;
    bool streamedConnected_ = false;
};

// Ticket tables only: fills a table that no dataset has open with whole records in its record layout (each field's
// Offset and Width in RecordSize() bytes, as RecordStore.h lays them out), without a dataset between: no field
// objects, no notifications, a copy into a write buffer a record. Close writes what is buffered and raises when a
// write failed (a full disk); a writer dropped without Close writes what it can and reports nothing. EDBEngineError
// for SQLite tables, for a table that does not exist and for one that a dataset has open.
class TTableRecordWriter {
public:
    TTableRecordWriter(TDatabase& database, std::string_view table);
    ~TTableRecordWriter();
    TTableRecordWriter(const TTableRecordWriter&) = delete;
    TTableRecordWriter& operator=(const TTableRecordWriter&) = delete;

    const std::vector<FieldDesc>& Fields() const;
    int RecordSize() const;
    // Appends one record of RecordSize() bytes.
    void Append(const char* record);
    void Close();

private:
    std::unique_ptr<RecordStore> store_;
};

// A dataset on a table of a database.
class TDBDataSet : public TDataSet {
    VCL_CLASS(TDBDataSet, TDataSet)
public:
    explicit TDBDataSet(vcl::TComponent* AOwner) : TDataSet(AOwner) {}
    ~TDBDataSet() override;
    static void DescribeClass(vcl::TClassBuilder& p);
    std::string DatabaseName;
    std::string SessionName = "Default";
    // Writes are batched and unsynced (statistics tables); see the top of this file.
    bool DerivedData = false;
    // The database while the dataset is open, else nullptr.
    TDatabase* Database() const { return database_; }

    // Finds the database the dataset names and connects it.
    TDatabase& OpenDatabase();

protected:
    void Attach(TDatabase& database); // the store is open: the database counts the dataset as its own
    void StoreClosed() override;

private:
    TDatabase* database_ = nullptr;
};

class TTable : public TDBDataSet {
    VCL_CLASS(TTable, TDBDataSet)
public:
    explicit TTable(vcl::TComponent* AOwner = nullptr) : TDBDataSet(AOwner) {}
    ~TTable() override;
    static void DescribeClass(vcl::TClassBuilder& p);
    // The table's name; an extension ".db" is ignored ("05-02-2-2.DB" is the table 05-02-2-2).
    std::string TableName;
    bool ReadOnly = false;
    bool Exists();

protected:
    std::unique_ptr<RecordStore> OpenStore() override;
};

class TQuery : public TDBDataSet {
    VCL_CLASS(TQuery, TDBDataSet)
public:
    explicit TQuery(vcl::TComponent* AOwner = nullptr);
    ~TQuery() override;
    static void DescribeClass(vcl::TClassBuilder& p);
    // The statement; changing it closes the query.
    rtl::TStringList& SQL() { return sql_; }
    const rtl::TStringList& SQL() const { return sql_; }
    bool RequestLive = false;
    // Runs a statement that returns no rows (create table, drop table, delete from).
    void ExecSQL();

protected:
    std::unique_ptr<RecordStore> OpenStore() override;

private:
    rtl::TStringList sql_;
};

} // namespace db
