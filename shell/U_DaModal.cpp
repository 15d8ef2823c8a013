// The data module (see U_DaModal.h).
#include "shell/U_DaModal.h"

#include "platform/rtl/SysUtils.h"
#include "shell/Generalunit.h"
#include "platform/vcl/StdCtrls.h"

// Builds the program's database layer in one constructor and then opens, closes and re-points its
// databases on request. Components find each other in two ways: queries and databases are tied by
// matching name strings, data sources and datasets by pointer, so the constructor works from
// sessions down to data sources and registers aliases last. The connect methods share Reconnect,
// which replaces an alias before connecting. Nothing is connected until one of them is called with
// on set to true. The constructor does not set DaModule itself, though the destructor clears it.
TDaModule* DaModule = nullptr;
// Starts empty. Calling an empty std::function throws std::bad_function_call, so the change
// handler tests it before each call.
std::function<void(int Line)> ShowCatalogueLine;

namespace {

// The folders of the three aliases the module registers itself, below the application folder (no trailing "/").
std::string DaModal_DrawsFolder() {
    // GetAppPath must end with a separator, since the folder name is appended directly:
    // "/opt/app/" gives "/opt/app/lottery data". It is asked afresh here, so this does not depend
    // on AppDir, which the main window's constructor fills.
    return GetAppPath() + "lottery data";
}
std::string DaModal_WheelsFolder() {
    return GetAppPath() + "wheels";
}
std::string DaModal_TempFolder() {
    return GetAppPath() + "temp data";
}

} // namespace

TDaModule::TDaModule(vcl::TComponent* AOwner) : vcl::TDataModule(AOwner) {
    SetName("DaModule");
    ldSession = MakeSession("ldSession", "Session1");
    whSession = MakeSession("whSession", "Session2");
    tmSession = MakeSession("tmSession", "Session3");
    txtSession = MakeSession("txtSession", "Session4");

    // The third argument must equal the alias that the register and connect methods below use; a
    // mismatch would leave the database looking for an alias nobody registers.
    ldDatabase = MakeDatabase("ldDatabase", "ldData", "a_ldData");
    whDataDatabase = MakeDatabase("whDataDatabase", "whData", "a_whData");
    tmDataDatabase = MakeDatabase("tmDataDatabase", "tmData", "a_tmData");
    txtDataDatabase = MakeDatabase("txtDataDatabase", "txtData", "a_txtData");

    // The second argument is a database's DatabaseName ("ldData"), not its component name
    // ("ldDatabase").
    selottoQuery = MakeQuery("selottoQuery", "ldData", "select * from UnitedStates");
    // Queries made with no text get it from their users before opening; LoadLottery, for example,
    // sets this one to the current game's draw table.
    loeditQuery = MakeQuery("loeditQuery", "ldData", "");
    nuEditQuery = MakeQuery("nuEditQuery", "ldData", "");
    priQuery = MakeQuery("priQuery", "ldData", "");
    staQuery = MakeQuery("staQuery", "ldData", "");
    tmpChartQuery = MakeQuery("tmpChartQuery", "ldData", "");
    tmpQuery = MakeQuery("tmpQuery", "ldData", "");
    defQuery = MakeQuery("defQuery", "ldData", "");
    ctTable = MakeQuery("ctTable", "txtData", "select * from CustomTickets");
    ftTable = MakeQuery("ftTable", "txtData", "select * from WheelsTickets");
    stTable = MakeQuery("stTable", "txtData", "select * from RandomTickets");
    filterTable = MakeQuery("filterTable", "txtData", "select * from FiltersTickets");
    checkwinTable = MakeQuery("checkwinTable", "txtData", "select * from CheckWinnings");
    // Statistics tables are rebuilt on every show: their writes need not be durable one by one.
    staQuery->DerivedData = true;
    tmpChartQuery->DerivedData = true;

    // The one dataset opened by table name instead of SQL, so it bypasses MakeQuery and needs its
    // owner, name and database set here.
    whTable = new db::TTable(this);
    whTable->SetName("whTable");
    whTable->DatabaseName = "whData";
    whTable->TableName = "05-02-2-2.DB";

    // The datasets must exist by now, because their pointers are passed by value; a source made
    // earlier would be bound to null.
    selottoDataSource = MakeDataSource("selottoDataSource", selottoQuery, true);
    DataSource = MakeDataSource("DataSource", loeditQuery, false);
    nuDataSource = MakeDataSource("nuDataSource", nuEditQuery, false);
    priDataSource = MakeDataSource("priDataSource", priQuery, false);
    staDataSource = MakeDataSource("staDataSource", staQuery, false);
    tmpchartDataSource = MakeDataSource("tmpchartDataSource", tmpChartQuery, false);
    ctDataSource = MakeDataSource("ctDataSource", ctTable, true);
    ftDataSource = MakeDataSource("ftDataSource", ftTable, true);
    stDataSource = MakeDataSource("stDataSource", stTable, true);
    filterDataSource = MakeDataSource("filterDataSource", filterTable, true);
    checkwinDataSource = MakeDataSource("checkwinDataSource", checkwinTable, true);

    // "a_txtData" is left out because its folder depends on the current game; TfrmMain::FormShow
    // and ConnectTicketsDatabase supply it.
    RegisterAliasWhenMissing(*ldSession, "a_ldData", DaModal_DrawsFolder());
    RegisterAliasWhenMissing(*whSession, "a_whData", DaModal_WheelsFolder());
    RegisterAliasWhenMissing(*tmSession, "a_tmData", DaModal_TempFolder());
}

TDaModule::~TDaModule() {
    // The test keeps the global intact when it points to another module than the one being
    // destroyed.
    if (DaModule == this) DaModule = nullptr;
}

void TDaModule::DescribeClass(vcl::TClassBuilder& p) {
    VCL_FIELDS(p, TDaModule, ldSession, whSession, tmSession, txtSession, ldDatabase, whDataDatabase, tmDataDatabase,
               txtDataDatabase, selottoQuery, loeditQuery, nuEditQuery, priQuery, staQuery, tmpChartQuery, tmpQuery,
               defQuery, ctTable, ftTable, stTable, filterTable, checkwinTable, whTable, selottoDataSource, DataSource,
               nuDataSource, priDataSource, staDataSource, tmpchartDataSource, ctDataSource, ftDataSource, stDataSource,
               filterDataSource, checkwinDataSource);
    VCL_METHODS(p, TDaModule, selottoDataSourceDataChange);
}

db::TSession* TDaModule::MakeSession(const char* name, const char* sessionName) {
    auto* s = new db::TSession(this);
    s->SetName(name);
    s->SessionName = sessionName;
    s->KeepConnections = false;
    return s;
}

db::TDatabase* TDaModule::MakeDatabase(const char* name, const char* databaseName, const char* alias) {
    auto* d = new db::TDatabase(this);
    d->SetName(name);
    d->DatabaseName = databaseName;
    d->AliasName = alias;
    d->LoginPrompt = false;
    return d;
}

db::TQuery* TDaModule::MakeQuery(const char* name, const char* databaseName, const char* sql) {
    auto* q = new db::TQuery(this);
    q->SetName(name);
    q->DatabaseName = databaseName;
    q->RequestLive = true;
    // With no text given, the SQL list stays without lines rather than gaining a blank one.
    if (*sql) q->SQL().Add(sql);
    return q;
}

db::TDataSource* TDaModule::MakeDataSource(const char* name, db::TDataSet* dataSet, bool showsCatalogueLine) {
    auto* s = new db::TDataSource(this);
    s->SetName(name);
    s->SetDataSet(dataSet);
    // Hooked up after the dataset is set, so binding during construction cannot reach the handler.
    if (showsCatalogueLine) s->OnDataChange = db::TDataChangeEvent(this, &TDaModule::selottoDataSourceDataChange);
    return s;
}

void TDaModule::RegisterAliasWhenMissing(db::TSession& session, const char* alias, const std::string& folder) {
    try {
        // A known alias is kept even if it names another folder; only Reconnect corrects that. The
        // check sits inside the try, so its errors are swallowed too, unlike in Reconnect.
        if (!session.IsAlias(alias)) {
            session.AddStandardAlias(alias, folder, "PARADOX");
            session.SaveConfigFile();
        }
    } catch (const std::exception&) {
        // The program starts all the same; connecting the database reports what is wrong.
    }
}

void TDaModule::Reconnect(db::TSession& session, db::TDatabase& database, const char* alias,
                          const std::string& folder) {
    // The old entry goes first so that the new folder replaces it.
    if (session.IsAlias(alias)) session.DeleteAlias(alias);
    try {
        session.AddStandardAlias(alias, folder, "PARADOX");
        session.SaveConfigFile();
    } catch (const std::exception&) {
        // Connecting reports an alias that could not be registered.
    }
    // Reached even when registering failed, so the caller gets the connection's error instead of
    // silence.
    database.SetConnected(true);
}

void TDaModule::ReconnectDrawsDatabase(bool on) {
    if (!on) {
        // Disconnecting leaves the alias registered; the next connect replaces it.
        ldDatabase->SetConnected(false);
        return;
    }
    Reconnect(*ldSession, *ldDatabase, "a_ldData", DaModal_DrawsFolder());
}

void TDaModule::ReconnectWheelsDatabase(bool on) {
    if (!on) {
        whDataDatabase->SetConnected(false);
        return;
    }
    Reconnect(*whSession, *whDataDatabase, "a_whData", DaModal_WheelsFolder());
}

void TDaModule::ConnectTicketsDatabase(bool on, const std::string& folder) {
    if (!on) {
        txtDataDatabase->SetConnected(false);
        return;
    }
    // The folder changes with the game: LoadLottery sets LotteryDir to AppDir, the draw table's
    // name and a "/".
    Reconnect(*txtSession, *txtDataDatabase, "a_txtData", folder);
}

// Sender and field are ignored: a row change in a ticket table just sends the catalogue's
// unchanged record number again.
void TDaModule::selottoDataSourceDataChange(vcl::TObject*, db::TField*) {
    // The ticket pages' sources share this handler; their changes while the catalogue is closed show nothing.
    if (!ShowCatalogueLine || !selottoQuery->Active()) return;
    ShowCatalogueLine(selottoQuery->RecNo());
}
