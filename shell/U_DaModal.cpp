// The data module (see U_DaModal.h).
#include "shell/U_DaModal.h"

#include "platform/rtl/SysUtils.h"
#include "shell/Generalunit.h"
#include "shell/U_SeLotto.h"

TDaModule* DaModule = nullptr;

namespace {

// The folders of the three aliases the module registers itself, below the application folder (no trailing "/").
std::string DrawsFolder() {
    return GetAppPath() + "lottery data";
}
std::string WheelsFolder() {
    return GetAppPath() + "wheels";
}
std::string TempFolder() {
    return GetAppPath() + "temp data";
}

} // namespace

TDaModule::TDaModule() {
    ldSession = MakeSession("ldSession", "Session1");
    whSession = MakeSession("whSession", "Session2");
    tmSession = MakeSession("tmSession", "Session3");
    txtSession = MakeSession("txtSession", "Session4");

    ldDatabase = MakeDatabase("ldDatabase", "ldData", "a_ldData");
    whDataDatabase = MakeDatabase("whDataDatabase", "whData", "a_whData");
    tmDataDatabase = MakeDatabase("tmDataDatabase", "tmData", "a_tmData");
    txtDataDatabase = MakeDatabase("txtDataDatabase", "txtData", "a_txtData");

    selottoQuery = MakeQuery("selottoQuery", "ldData", "select * from UnitedStates");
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

    auto wheels = std::make_unique<db::TTable>();
    wheels->Name = "whTable";
    wheels->DatabaseName = "whData";
    wheels->TableName = "05-02-2-2.DB";
    whTable = wheels.get();
    dataSets_.push_back(std::move(wheels));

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

    RegisterAliasWhenMissing(*ldSession, "a_ldData", DrawsFolder());
    RegisterAliasWhenMissing(*whSession, "a_whData", WheelsFolder());
    RegisterAliasWhenMissing(*tmSession, "a_tmData", TempFolder());
}

TDaModule::~TDaModule() {
    if (DaModule == this) DaModule = nullptr;
}

db::TSession* TDaModule::MakeSession(const char* name, const char* sessionName) {
    auto s = std::make_unique<db::TSession>();
    s->Name = name;
    s->SessionName = sessionName;
    s->KeepConnections = false;
    sessions_.push_back(std::move(s));
    return sessions_.back().get();
}

db::TDatabase* TDaModule::MakeDatabase(const char* name, const char* databaseName, const char* alias) {
    auto d = std::make_unique<db::TDatabase>();
    d->Name = name;
    d->DatabaseName = databaseName;
    d->AliasName = alias;
    d->LoginPrompt = false;
    databases_.push_back(std::move(d));
    return databases_.back().get();
}

db::TQuery* TDaModule::MakeQuery(const char* name, const char* databaseName, const char* sql) {
    auto q = std::make_unique<db::TQuery>();
    q->Name = name;
    q->DatabaseName = databaseName;
    q->RequestLive = true;
    if (*sql) q->SQL().Add(sql);
    db::TQuery* query = q.get();
    dataSets_.push_back(std::move(q));
    return query;
}

db::TDataSource* TDaModule::MakeDataSource(const char* name, db::TDataSet* dataSet, bool showsCatalogueLine) {
    auto s = std::make_unique<db::TDataSource>();
    s->Name = name;
    s->SetDataSet(dataSet);
    if (showsCatalogueLine)
        s->OnDataChange = [this](db::TDataSource* sender, db::TField* field) {
            selottoDataSourceDataChange(sender, field);
        };
    dataSources_.push_back(std::move(s));
    return dataSources_.back().get();
}

void TDaModule::RegisterAliasWhenMissing(db::TSession& session, const char* alias, const std::string& folder) {
    try {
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
    if (session.IsAlias(alias)) session.DeleteAlias(alias);
    try {
        session.AddStandardAlias(alias, folder, "PARADOX");
        session.SaveConfigFile();
    } catch (const std::exception&) {
        // Connecting reports an alias that could not be registered.
    }
    database.SetConnected(true);
}

void TDaModule::ReconnectDrawsDatabase(bool on) {
    if (!on) {
        ldDatabase->SetConnected(false);
        return;
    }
    Reconnect(*ldSession, *ldDatabase, "a_ldData", DrawsFolder());
}

void TDaModule::ReconnectWheelsDatabase(bool on) {
    if (!on) {
        whDataDatabase->SetConnected(false);
        return;
    }
    Reconnect(*whSession, *whDataDatabase, "a_whData", WheelsFolder());
}

void TDaModule::ConnectTicketsDatabase(bool on, const std::string& folder) {
    if (!on) {
        txtDataDatabase->SetConnected(false);
        return;
    }
    Reconnect(*txtSession, *txtDataDatabase, "a_txtData", folder);
}

void TDaModule::selottoDataSourceDataChange(db::TDataSource*, db::TField*) {
    // The ticket pages' sources share this handler; their changes while the catalogue is closed show nothing.
    if (!FrmSelect || !selottoQuery->Active()) return;
    FrmSelect->Label.Caption = "Current Line: " + rtl::IntToStr(selottoQuery->RecNo());
}
