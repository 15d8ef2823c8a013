// Sessions, the alias configuration, databases, tables and queries (see DBTables.h).
#include "platform/db/DBTables.h"

#include "platform/db/DBFilter.h"

#include "platform/db/FixedRecordTable.h"
#include "platform/db/RecordStore.h"
#include "platform/db/SqlSubset.h"
#include "platform/db/SqliteTable.h"
#include "platform/rtl/AppPaths.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/IniFiles.h"
#include "platform/rtl/SysUtils.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

namespace db {

namespace {

// ---- the engine configuration: aliases of the current application folder --------------------------------------------

struct DBTables_Alias {
    // Path is kept as the configuration gives it and is resolved when a database connects. Driver
    // is only stored, saved and reported here; the storage form of a database comes from
    // TDatabase::Storage, not from it.
    std::string Name, Driver, Path;
};

// Holds the alias list in memory for one application folder at a time. Readers and editors go
// through Aliases(), which loads the file on first use; edits stay in the list until Save writes
// them.
class DBTables_EngineConfig {
public:
    std::vector<DBTables_Alias>& Aliases() {
        // A changed application folder means another aliases.ini, so the list is read afresh. Load
        // clears it first, which drops edits that were not saved.
        if (dir_ != rtl::ApplicationDir()) Load();
        return aliases_;
    }
    // The pointer leads into the vector: adding or deleting an alias, or a reload, makes it
    // invalid, so use it at once and do not keep it.
    DBTables_Alias* Find(std::string_view name) {
        for (DBTables_Alias& a : Aliases())
            if (rtl::SameText(a.Name, name)) return &a;
        return nullptr;
    }
    std::string FileName() const { return rtl::ApplicationDir() + "aliases.ini"; }

    // Rewrites the whole file from the list. Only TYPE and PATH go out for an alias, so other keys
    // a section had in the old file are not carried over.
    void Save() {
        std::string text;
        for (const DBTables_Alias& a : Aliases())
            text += "[" + a.Name + "]\r\nTYPE=" + a.Driver + "\r\nPATH=" + a.Path + "\r\n\r\n";
        // Written aside and renamed over the old file by WriteWholeFile: a killed save leaves the old configuration
        // and a scratch file the next start-up removes.
        std::string target = FileName();
        try {
            rtl::WriteWholeFile(target, text);
        } catch (const rtl::Exception& e) {
            throw EDBEngineError("Cannot save the alias configuration " + rtl::ShownName(target) + ": " + e.Message);
        }
    }

private:
    void Load() {
        dir_ = rtl::ApplicationDir();
        aliases_.clear();
        rtl::TIniFile ini(FileName());
        rtl::TStringList sections;
        ini.ReadSections(sections);
        // A name given twice is one alias (the first section, as a lookup finds it), so a save does not carry the
        // copies on; sections without a folder are no aliases and are dropped.
        std::set<std::string> seen;
        for (int i = 0; i < sections.Count(); ++i) {
            std::string name = sections.Get(i);
            std::string path = ini.ReadString(name, "PATH", "");
            if (name.empty() || path.empty() || !seen.insert(rtl::LowerCase(name)).second) continue;
            // A section without TYPE counts as PARADOX, the same default AddStandardAlias uses for
            // an empty driver.
            aliases_.push_back({name, ini.ReadString(name, "TYPE", "PARADOX"), path});
        }
    }

    std::string dir_ = "\x01"; // no folder loaded yet
    std::vector<DBTables_Alias> aliases_;
};

DBTables_EngineConfig& DBTables_Config() {
    static DBTables_EngineConfig config;
    return config;
}

// Never destroyed: databases that outlive it (statics of other units, the implicit ones) still leave it at exit.
std::vector<TDatabase*>& DBTables_Databases() {
    static auto* list = new std::vector<TDatabase*>;
    return *list;
}

// Databases made for datasets that name an alias directly.
std::map<std::string, std::unique_ptr<TDatabase>>& DBTables_ImplicitDatabases() {
    // Keys are lower-case names, so datasets naming "Data" and "DATA" share one database. The map
    // owns these objects; the list in DBTables_Databases only points to them.
    static std::map<std::string, std::unique_ptr<TDatabase>> map;
    return map;
}

// Resolves a dataset's DatabaseName without regard to case. Registered databases come first, in
// order of construction, and only then is the name tried as an alias, for which a database is
// made. An empty or unknown name throws, so the caller gets a usable object or an exception.
TDatabase& DBTables_FindDatabase(const std::string& name) {
    if (name.empty()) throw EDBEngineError("The dataset names no database");
    auto& implicit = DBTables_ImplicitDatabases();
    for (TDatabase* d : DBTables_Databases()) {
        if (!rtl::SameText(d->DatabaseName, name)) continue;
        // A database made for an alias follows the alias: unused, it connects afresh.
        if (implicit.count(rtl::LowerCase(name)) && d->DataSetCount() == 0) d->SetConnected(false);
        return *d;
    }
    if (!DBTables_Config().Find(name)) throw EDBEngineError("Unknown database '" + name + "'");
    auto& db = implicit[rtl::LowerCase(name)];
    // The constructor enters the new object in DBTables_Databases, so the next dataset with this
    // name is answered by the loop above and shares the connection.
    db = std::make_unique<TDatabase>();
    db->DatabaseName = name;
    db->AliasName = name;
    return *db;
}

// The table name without a ".db" extension; EDBEngineError for a name that cannot be a table.
std::string DBTables_BaseTableName(std::string_view name) {
    std::string base(name);
    // The extension is cut without regard to case: "Orders.DB" gives "Orders". The size must
    // exceed 3, so a bare ".db" is not cut down to an empty name but goes to the validity check as
    // it is.
    if (base.size() > 3 && rtl::SameText(base.substr(base.size() - 3), ".db")) base.resize(base.size() - 3);
    if (!IsValidTableName(base)) throw EDBEngineError("Invalid table name '" + std::string(name) + "'");
    return base;
}

} // namespace

// ---- sessions -------------------------------------------------------------------------------------------------------

TSession::TSession(vcl::TComponent* AOwner) : vcl::TComponent(AOwner) {}
TSession::~TSession() = default;

void TSession::DescribeClass(vcl::TClassBuilder& p) {
    p.Prop("KeepConnections", &TSession::KeepConnections).Default(true);
    p.Prop("SessionName", &TSession::SessionName);
}

TSession& Session() {
    static TSession session;
    return session;
}

namespace {
// Written by ScratchTableName and searched for by RemoveStaleScratchTables: both must use the same
// mark, or leftover tables are no longer recognised.
constexpr std::string_view DBTables_ScratchTableMark = "_new_";
}

// For table "Tickets" in process 4711 this gives "Tickets_new_4711". The process id keeps two
// running programs apart; within one process the same table gets the same name each time.
std::string ScratchTableName(std::string_view table) {
    return std::string(table) + std::string(DBTables_ScratchTableMark) + std::to_string(::getpid());
}

// Deletes the scratch tables left in a folder by processes that have ended and returns how many
// were deleted. A file that cannot be deleted is not counted and raises no error.
int RemoveStaleScratchTables(std::string_view folder) {
    const std::string dir = rtl::IncludeTrailingPathDelimiter(rtl::ResolvePath(folder));
    int removed = 0;
    for (const std::string& name : rtl::ListFiles(dir, "*" + std::string(DBTables_ScratchTableMark) + "*.db")) {
        // The last mark counts, because the table's own name may contain the same characters
        // before it.
        const size_t mark = name.rfind(DBTables_ScratchTableMark);
        const size_t first = mark + DBTables_ScratchTableMark.size();
        // The 3 is the length of ".db". For "Tickets_new_4711.db" the mark is at 7, first is 12
        // and the size is 19, so 19 - 3 - 12 = 4 characters remain: "4711".
        const std::string digits = name.substr(first, name.size() - 3 - first);
        long pid = 0;
        // Without a pure number after the mark the file is no scratch table: "Tickets_new_old.db"
        // is an ordinary table and stays.
        if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos) continue;
        pid = std::strtol(digits.c_str(), nullptr, 10);
        // This process builds no table while a folder is cleaned: a table of its id is an earlier process's.
        if (pid != static_cast<long>(::getpid()) && rtl::ProcessRuns(pid)) continue;
        if (rtl::DeleteFile(dir + name)) ++removed;
    }
    return removed;
}

bool TSession::IsAlias(std::string_view name) const {
    return DBTables_Config().Find(name) != nullptr;
}

// Changes the list in memory only; SaveConfigFile makes it last. The name must be new without
// regard to case, since lookups ignore case. The folder is not checked here but when a database
// connects.
void TSession::AddStandardAlias(std::string_view name, std::string_view folder, std::string_view driver) {
    if (name.empty() || folder.empty()) throw EDBEngineError("An alias needs a name and a folder");
    if (IsAlias(name)) throw EDBEngineError("Alias '" + std::string(name) + "' already exists");
    DBTables_Config().Aliases().push_back(
        {std::string(name), driver.empty() ? "PARADOX" : std::string(driver), std::string(folder)});
}

// A database already connected keeps working, because it holds its own resolved folder; its next
// connect through the deleted alias fails.
void TSession::DeleteAlias(std::string_view name) {
    auto& list = DBTables_Config().Aliases();
    auto it =
        std::find_if(list.begin(), list.end(), [&](const DBTables_Alias& a) { return rtl::SameText(a.Name, name); });
    if (it == list.end()) throw EDBEngineError("Unknown alias '" + std::string(name) + "'");
    list.erase(it);
}

void TSession::SaveConfigFile() {
    DBTables_Config().Save();
}

void TSession::GetAliasNames(rtl::TStrings& list) const {
    list.Clear();
    for (const DBTables_Alias& a : DBTables_Config().Aliases()) list.Add(a.Name);
}

void TSession::GetAliasParams(std::string_view name, rtl::TStrings& list) const {
    const DBTables_Alias* a = DBTables_Config().Find(name);
    if (!a) throw EDBEngineError("Unknown alias '" + std::string(name) + "'");
    // Cleared only after the alias is found, so an unknown name leaves the caller's list as it
    // was.
    list.Clear();
    list.Add("PATH=" + a->Path);
}

std::string TSession::GetAliasDriverName(std::string_view name) const {
    const DBTables_Alias* a = DBTables_Config().Find(name);
    if (!a) throw EDBEngineError("Unknown alias '" + std::string(name) + "'");
    return a->Driver;
}

// ---- databases ------------------------------------------------------------------------------------------------------

struct TDatabase::Impl {
    explicit Impl(TDatabase& owner) : self(owner) {}

    // An open table file with the identity it had on disk when opened. Device and inode tell
    // whether the path still leads to that same file or to another one put in its place.
    struct CachedFile {
        std::shared_ptr<SqliteTableFile> File;
        dev_t Device = 0;
        ino_t Inode = 0;
    };

    TDatabase& self;
    bool connected = false;
    // Ends with a path delimiter, as table file names are appended to it directly. Set by
    // connecting and left unchanged by disconnecting.
    std::string directory;
    // Fixed at connect time from Storage(); a later change of TableStorage or AliasName takes
    // effect with the next connect.
    TTableStorage storage = tsSQLite;
    bool inTransaction = false;
    // The open transaction failed to commit: only Rollback may end it.
    bool commitFailed = false;
    std::map<std::string, CachedFile> files; // by path
    // The open datasets, not owned: Attach enters a dataset once its store is open, and
    // StoreClosed takes it out.
    std::vector<TDBDataSet*> datasets;

    void CheckConnected() const {
        if (!connected) throw EDBEngineError("Database '" + self.DatabaseName + "' is not connected");
    }

    // The path of the table's existing file (found without regard to case), empty when there is none.
    std::string ExistingPath(const std::string& table) const {
        std::string path = rtl::ResolvePath(directory + table + ".db");
        return rtl::FileExists(path) ? path : std::string();
    }

    std::string RequirePath(const std::string& table) const {
        std::string path = ExistingPath(table);
        if (path.empty()) throw EDBEngineError("Table '" + table + "' does not exist in " + rtl::ShownName(directory));
        return path;
    }

    // Gives the shared handle of a SQLite table, opening it when needed. If the path had inode 812
    // when cached and has 977 now, the file was replaced, so a new handle is opened and takes the
    // place of the old one.
    std::shared_ptr<SqliteTableFile> File(const std::string& path, const std::string& table) {
        struct stat st {};
        ::stat(path.c_str(), &st);
        auto it = files.find(path);
        if (it != files.end() && it->second.Device == st.st_dev && it->second.Inode == st.st_ino)
            return it->second.File;
        auto file = std::make_shared<SqliteTableFile>(path, table);
        // StartTransaction tells only the files open at that moment; a table first used later in
        // the transaction joins it here, so that Commit and Rollback cover its writes too.
        file->SetUserTransaction(inTransaction);
        files[path] = {file, st.st_dev, st.st_ino};
        return file;
    }

    // The strict check: a read-only dataset on the table is refused as well. Used before a table
    // file is replaced or filled directly by TTableRecordWriter.
    void CheckClosed(const std::string& table) const {
        for (TDBDataSet* ds : datasets)
            if (ds->Store() && rtl::SameText(ds->Store()->TableName(), table))
                throw EDBEngineError("Table '" + table + "' is in use by an open dataset");
    }

    // The milder check: only datasets that can write block the operation, and those open for
    // reading are tolerated. Used for dropping a table and for emptying a fixed-record one.
    void CheckNotInUse(const std::string& table) const {
        for (TDBDataSet* ds : datasets)
            if (ds->Store() && ds->CanModify() && rtl::SameText(ds->Store()->TableName(), table))
                throw EDBEngineError("Table '" + table + "' is in use by an open dataset");
    }

    void CheckNoTransaction(const char* what) const {
        if (inTransaction)
            throw EDBEngineError(std::string(what) + " cannot run inside a transaction (database '" +
                                 self.DatabaseName + "')");
    }

    // Ends every batch of derived writes: the next statement sees the table as written.
    void FlushAll() {
        // Both loops are needed: fixed-record stores never enter the files map and are reached
        // only through their datasets.
        for (auto& [path, cached] : files) cached.File->FlushBatch();
        for (TDBDataSet* ds : datasets) ds->FlushWrites();
    }

    // Opens the store behind a TTable or TQuery. The name may carry ".db"; live asks for write
    // access, and derived is passed on for SQLite tables only. The caller attaches its dataset
    // afterwards.
    std::unique_ptr<RecordStore> OpenSelect(const std::string& name, const std::vector<SqlCondition>& where, bool live,
                                            bool derived) {
        CheckConnected();
        FlushAll();
        std::string table = DBTables_BaseTableName(name);
        std::string path = RequirePath(table);
        if (storage == tsFixedRecord) {
            // Only the simple where list is refused. A condition kept as text in the statement
            // does not come here; TQuery::OpenStore applies it in a view over the whole table.
            if (!where.empty())
                throw EDBEngineError("Ticket table '" + table + "' is read whole; a where clause is not supported");
            return OpenFixedRecordStore(path, table, live);
        }
        return OpenSqliteStore(File(path, table), where, live, derived);
    }

    // Runs a statement that gives no rows. Pending writes are flushed first, and the table checks
    // come before the files are touched, so a refused statement leaves the table as it was.
    void Execute(const SqlStatement& st, bool derived) {
        CheckConnected();
        FlushAll();
        const std::string& table = st.Table;
        switch (st.StatementKind) {
        // Executing a select fetches nothing; it only fails if the table is missing.
        case SqlStatement::Select: RequirePath(table); break;
        case SqlStatement::DropTable: {
            std::string path = RequirePath(table);
            CheckNoTransaction("drop table");
            CheckNotInUse(table);
            // The cached handle goes before the file. A file system may give a freed inode number
            // to the next new file, and File would then take the old handle for the new table's.
            files.erase(path);
            // Only this removal decides success. The journal beside the table is removed without a
            // check, as there is usually none; one left behind could be taken by SQLite for the
            // journal of a new table with the same name.
            if (::unlink(path.c_str()) != 0)
                throw EDBEngineError("Cannot drop table '" + table + "' (" + rtl::ShownName(path) + ")");
            ::unlink((path + "-journal").c_str());
            break;
        }
        case SqlStatement::CreateTable: {
            // The lookup ignores case, so "Orders" is refused while "orders.db" exists, even on a
            // file system that could hold both.
            if (!ExistingPath(table).empty())
                throw EDBEngineError("Table '" + table + "' already exists in " + rtl::ShownName(directory));
            CheckNoTransaction("create table");
            std::string path = directory + table + ".db";
            // A handle may remain from a table removed by other means; it must not be matched with
            // the file created next.
            files.erase(path);
            if (storage == tsFixedRecord)
                CreateFixedRecordTable(path, table, st.Fields);
            else
                SqliteTableFile::Create(path, table, st.Fields, derived);
            break;
        }
        // A SQLite table is emptied through its shared handle, which also carries the transaction
        // state, so open datasets do not prevent it. A fixed-record file is emptied directly, so
        // datasets that can write to it must be closed first.
        case SqlStatement::DeleteFrom: {
            std::string path = RequirePath(table);
            if (storage == tsFixedRecord) {
                CheckNotInUse(table);
                EmptyFixedRecordTable(path, table);
            } else {
                auto file = File(path, table);
                file->Write(derived, [&] { file->DeleteAll(); });
            }
            break;
        }
        }
    }
};

TDatabase::TDatabase(vcl::TComponent* AOwner) : vcl::TComponent(AOwner), impl_(std::make_unique<Impl>(*this)) {
    // Names are compared at lookup time, so DatabaseName may be set or changed after construction.
    DBTables_Databases().push_back(this);
}

void TDatabase::DescribeClass(vcl::TClassBuilder& p) {
    p.Prop("AliasName", &TDatabase::AliasName);
    p.Prop("Connected", &TDatabase::Connected, &TDatabase::SetConnected).Default(false);
    p.Prop("DatabaseName", &TDatabase::DatabaseName);
    p.Prop("KeepConnection", &TDatabase::KeepConnection).Default(true);
    p.Prop("LoginPrompt", &TDatabase::LoginPrompt).Default(true);
    p.Prop("SessionName", &TDatabase::SessionName);
}

void TDatabase::Loaded() {
    vcl::TComponent::Loaded();
    // While the component is being loaded, SetConnected only notes the wish, because AliasName and
    // the other properties may not all have been read. The connection is made here, when they are.
    if (streamedConnected_) SetConnected(true);
}

TDatabase::~TDatabase() {
    try {
        SetConnected(false);
    } catch (...) {
        // Disconnecting at destruction only closes; an error there has nobody left to tell.
    }
    // Done even if disconnecting failed: DBTables_FindDatabase reads the objects in this list, so
    // a destroyed one must not stay in it.
    std::erase(DBTables_Databases(), this);
}

bool TDatabase::Connected() const {
    return impl_->connected;
}

// An explicit TableStorage wins. With tsByAlias, the alias name "a_txtData", in any case, means
// fixed-record files and any other name means SQLite.
TTableStorage TDatabase::Storage() const {
    if (TableStorage != tsByAlias) return TableStorage;
    return rtl::SameText(AliasName, "a_txtData") ? tsFixedRecord : tsSQLite;
}

std::string TDatabase::Directory() const {
    return impl_->directory;
}

void TDatabase::SetConnected(bool value) {
    if (ComponentState().Contains(vcl::csLoading)) {
        streamedConnected_ = value;
        return;
    }
    Impl& d = *impl_;
    // Asking for the present state does nothing, so OpenDatabase and StartTransaction can ask for
    // a connection each time.
    if (value == d.connected) return;
    if (value) {
        if (AliasName.empty()) throw EDBEngineError("Database '" + DatabaseName + "' names no alias");
        const DBTables_Alias* alias = DBTables_Config().Find(AliasName);
        if (!alias)
            throw EDBEngineError("Cannot connect database '" + DatabaseName + "': unknown alias '" + AliasName + "'");
        std::string folder = rtl::ResolvePath(rtl::IncludeTrailingPathDelimiter(alias->Path));
        if (!rtl::DirectoryExists(folder))
            throw EDBEngineError("Cannot connect database '" + DatabaseName + "': the folder " +
                                 rtl::ShownName(alias->Path) + " of alias '" + AliasName + "' does not exist");
        d.directory = rtl::IncludeTrailingPathDelimiter(folder);
        d.storage = Storage();
        // Set last: a missing alias or folder throws above and leaves the database disconnected.
        d.connected = true;
        return;
    }
    // Datasets are closed before the rollback, which then has none to refresh. An open transaction
    // is undone, not committed. An error while closing leaves the method here, with the database
    // still connected.
    CloseDataSets();
    if (d.inTransaction) Rollback();
    std::exception_ptr error;
    try {
        d.FlushAll();
    } catch (...) {
        // The error is held back until the handles are released and the state is reset, so a
        // failed flush still ends in a disconnected database.
        error = std::current_exception();
    }
    d.files.clear();
    d.connected = false;
    if (error) std::rethrow_exception(error);
}

// Puts a finished scratch table in the place of the target, which need not exist yet. It works for
// fixed-record storage only, outside a transaction, and with both tables closed in this database's
// datasets.
void TDatabase::ReplaceTable(std::string_view scratch, std::string_view target) {
    Impl& d = *impl_;
    d.CheckConnected();
    d.FlushAll();
    const std::string from = DBTables_BaseTableName(scratch);
    const std::string to = DBTables_BaseTableName(target);
    if (d.storage != tsFixedRecord)
        throw EDBEngineError("Table '" + to + "': only ticket tables are replaced by a table built beside them");
    d.CheckNoTransaction("replace table");
    const std::string source = d.RequirePath(from);
    d.CheckClosed(from);
    d.CheckClosed(to);
    const std::string existing = d.ExistingPath(to);
    // An existing file keeps its spelling: replacing "Tickets" when "tickets.db" is there
    // overwrites that file instead of adding a second one that differs only in case.
    const std::string path = existing.empty() ? d.directory + to + ".db" : existing;
    if (!rtl::ReplaceByScratchFile(source, path))
        throw EDBEngineError("Cannot replace table '" + to + "' (" + rtl::ShownName(path) + ") by '" + from +
                             "': " + rtl::SysErrorMessage(errno));
}

// Opens a fixed-record table for appending without a dataset. The writer is not entered among the
// database's datasets, so FlushAll and CheckClosed do not see it: call Close before the table is
// opened elsewhere or given to ReplaceTable.
TTableRecordWriter::TTableRecordWriter(TDatabase& database, std::string_view table) {
    TDatabase::Impl& d = database.Internal();
    d.CheckConnected();
    const std::string name = DBTables_BaseTableName(table);
    if (d.storage != tsFixedRecord)
        throw EDBEngineError("Table '" + name + "': only ticket tables are filled without a dataset");
    d.CheckNoTransaction("fill table");
    const std::string path = d.RequirePath(name);
    d.CheckClosed(name);
    store_ = OpenFixedRecordStore(path, name, true);
    // Asking for a live store does not guarantee one; testing here reports the problem before the
    // first Append.
    if (!store_->CanModify())
        throw EDBEngineError("Table '" + name + "' (" + rtl::ShownName(path) + ") cannot be written");
}

TTableRecordWriter::~TTableRecordWriter() = default;

const std::vector<FieldDesc>& TTableRecordWriter::Fields() const {
    return store_->Layout().Fields();
}

int TTableRecordWriter::RecordSize() const {
    return store_->Layout().RecordSize();
}

// The record must be RecordSize() bytes in the layout given by Fields(). Inserting at Count() puts
// it after the last one. Like those two methods, this needs a writer that is not closed.
void TTableRecordWriter::Append(const char* record) {
    store_->Insert(store_->Count(), record);
}

// Reports errors of the final flush to the caller. If the flush throws, the store is kept and
// Close can be tried again; after a success, further calls do nothing.
void TTableRecordWriter::Close() {
    if (!store_) return;
    store_->Flush();
    store_.reset();
}

void TDatabase::StartTransaction() {
    Impl& d = *impl_;
    SetConnected(true);
    if (d.inTransaction) throw EDBEngineError("A transaction is already active on database '" + DatabaseName + "'");
    // Batches begun before the transaction are ended first, so that a later Rollback does not take
    // them back.
    d.FlushAll();
    d.inTransaction = true;
    for (auto& [path, cached] : d.files) cached.File->SetUserTransaction(true);
}

void TDatabase::Commit() {
    Impl& d = *impl_;
    if (!d.inTransaction) throw EDBEngineError("No transaction is active on database '" + DatabaseName + "'");
    if (d.commitFailed)
        throw EDBEngineError("The transaction on database '" + DatabaseName +
                             "' failed to commit; its changes are undone by Rollback");
    std::exception_ptr error;
    // Each table is a file of its own and commits separately. If the second of three fails, the
    // third is still committed, and the first error is thrown after the loop.
    for (auto& [path, cached] : d.files) {
        try {
            cached.File->CommitTransaction();
        } catch (...) {
            if (!error) error = std::current_exception();
        }
    }
    // A failed commit leaves the transaction active, as the framework does, so that the caller's Rollback (the usual
    // answer to any error inside a transaction) ends it and the open datasets read their tables again. A table whose
    // commit failed has been rolled back already.
    if (error) {
        d.commitFailed = true;
        std::rethrow_exception(error);
    }
    d.inTransaction = false;
    for (auto& [path, cached] : d.files) cached.File->SetUserTransaction(false);
}

void TDatabase::Rollback() {
    Impl& d = *impl_;
    if (!d.inTransaction) throw EDBEngineError("No transaction is active on database '" + DatabaseName + "'");
    // Cleared before the files and datasets are touched, so that tables opened during the refresh
    // do not join a transaction that is ending.
    d.inTransaction = d.commitFailed = false;
    for (auto& [path, cached] : d.files) cached.File->RollbackTransaction();
    // The loop runs over a copy, as a dataset that closes on the way is erased from the original
    // list. Cancel drops an unposted edit before Refresh reads the records again.
    for (TDBDataSet* ds : std::vector<TDBDataSet*>(d.datasets)) {
        ds->Cancel();
        ds->Refresh();
    }
}

bool TDatabase::InTransaction() const {
    return impl_->inTransaction;
}

// Counts open datasets only; DBTables_FindDatabase relies on this to see whether an implicit
// database is unused.
int TDatabase::DataSetCount() const {
    return static_cast<int>(impl_->datasets.size());
}

TDBDataSet* TDatabase::DataSets(int index) const {
    if (index < 0 || index >= DataSetCount()) throw rtl::EListError(rtl::Format(rtl::msg::SListIndexError, index));
    return impl_->datasets[static_cast<size_t>(index)];
}

void TDatabase::CloseDataSets() {
    std::exception_ptr error;
    // Closing takes each dataset out of the original list, so the loop needs a copy. One failure
    // does not keep the others open; the first error is thrown at the end.
    for (TDBDataSet* ds : std::vector<TDBDataSet*>(impl_->datasets)) {
        try {
            ds->Close();
        } catch (...) {
            if (!error) error = std::current_exception();
        }
    }
    if (error) std::rethrow_exception(error);
}

// ---- datasets on a database -----------------------------------------------------------------------------------------

TDBDataSet::~TDBDataSet() = default;

void TDBDataSet::DescribeClass(vcl::TClassBuilder& p) {
    p.Prop("DatabaseName", &TDBDataSet::DatabaseName);
    p.Prop("SessionName", &TDBDataSet::SessionName);
    p.Prop("DerivedData", &TDBDataSet::DerivedData).Default(false);
}

void TTable::DescribeClass(vcl::TClassBuilder& p) {
    p.Prop("TableName", &TTable::TableName);
    p.Prop("ReadOnly", &TTable::ReadOnly).Default(false);
}

void TQuery::DescribeClass(vcl::TClassBuilder& p) {
    p.Prop<TQuery>(
        "SQL", [](const TQuery& q) { return const_cast<rtl::TStrings*>(static_cast<const rtl::TStrings*>(&q.SQL())); },
        [](TQuery& q, rtl::TStrings* lines) { q.SQL().Assign(*lines); });
    p.Prop("RequestLive", &TQuery::RequestLive).Default(false);
}

TDatabase& TDBDataSet::OpenDatabase() {
    TDatabase& d = DBTables_FindDatabase(DatabaseName);
    d.SetConnected(true);
    return d;
}

void TDBDataSet::Attach(TDatabase& database) {
    database_ = &database;
    database.Internal().datasets.push_back(this);
}

// Safe to call for a dataset that was never attached or is already detached, as a null database_
// marks both.
void TDBDataSet::StoreClosed() {
    if (!database_) return;
    std::erase(database_->Internal().datasets, this);
    database_ = nullptr;
}

TTable::~TTable() {
    try {
        // Closed here and not in the base destructor, where virtual calls would no longer reach
        // TTable.
        Close();
    } catch (...) {
        // A table destroyed open: its last writes were attempted; there is no caller to report to.
    }
}

std::unique_ptr<RecordStore> TTable::OpenStore() {
    TDatabase& d = OpenDatabase();
    auto store = d.Internal().OpenSelect(TableName, {}, !ReadOnly, DerivedData);
    // Attached only after the store is open, so a failed open leaves no entry in the database's
    // list.
    Attach(d);
    return store;
}

// Connects the database if necessary, so an unknown database or a missing folder throws; false
// means only that the table has no file.
bool TTable::Exists() {
    TDatabase& d = OpenDatabase();
    return !d.Internal().ExistingPath(DBTables_BaseTableName(TableName)).empty();
}

TQuery::TQuery(vcl::TComponent* AOwner) : TDBDataSet(AOwner) {
    // A changed text closes the query, so open records never belong to a statement other than the
    // one in SQL.
    sql_.OnChange = [this] { Close(); };
}

TQuery::~TQuery() {
    // The text list outlives this body as a member, so its callback into the query is removed
    // first.
    sql_.OnChange = nullptr;
    try {
        Close();
    } catch (...) {
        // As for TTable.
    }
}

std::unique_ptr<RecordStore> TQuery::OpenStore() {
    SqlStatement st = ParseSql(sql_.Text());
    if (st.StatementKind != SqlStatement::Select)
        throw EDBEngineError("Open needs a select statement; this one returns no rows: " + rtl::Trim(sql_.Text()));
    TDatabase& d = OpenDatabase();
    auto store = d.Internal().OpenSelect(st.Table, st.Where, RequestLive, DerivedData);
    if (!st.Condition.empty() || !st.OrderBy.empty()) {
        // A condition or an order beyond the simple form: the view over the table's records does them.
        FilterCondition condition = FilterCondition::Parse(st.Condition);
        // Field names and literals are checked against the table's layout before the view is
        // built, so a bad condition fails the open. With only an order given, the condition is
        // empty and accepts every record.
        condition.Bind(store->Layout());
        std::vector<RecordSortKey> order;
        const auto& fields = store->Layout().Fields();
        for (const SqlOrderItem& item : st.OrderBy) {
            // Field numbers count from 1 and columns from 0: ORDER BY 2 gives column 1, while
            // ORDER BY 0 gives -1 and is refused below, as is a number beyond the last field.
            int column = item.Name.empty() ? item.FieldNo - 1 : store->Layout().IndexOf(item.Name);
            if (column < 0 || column >= static_cast<int>(fields.size()))
                throw EDBEngineError(item.Name.empty()
                                         ? rtl::Format("ORDER BY field number %d is out of range", item.FieldNo)
                                         : rtl::Format("Field '%s' not found", item.Name));
            order.push_back({column, item.Descending});
        }
        // The view takes ownership of the table's store and stands in for it; the dataset's edits
        // go through the view to the table.
        store = std::make_unique<FilteredRecordStore>(std::move(store), std::move(condition), std::move(order));
    }
    Attach(d);
    return store;
}

void TQuery::ExecSQL() {
    SqlStatement st = ParseSql(sql_.Text());
    // Parsed before closing, so a syntax error leaves the open records alone. Closed before
    // executing, since this query's own live dataset would otherwise make CheckNotInUse refuse a
    // drop of its table.
    Close();
    OpenDatabase().Internal().Execute(st, DerivedData);
}

} // namespace db
