// The data module: the one owner of every database object of the program. It holds the four databases with the
// sessions that register their aliases, every query and table, and every data source a grid binds to; the rest of
// the program reaches them by name through DaModule and never makes database objects of its own (the New Lottery
// dialog's one query aside). Create it with vcl::New and free it with vcl::Free; it frees its components.
//
// Databases, their aliases and folders:
//   ldDatabase      "ldData"  on "a_ldData"  AppDir + "lottery data": the catalogues, every draw table, the statistics
//   whDataDatabase  "whData"  on "a_whData"  AppDir + "wheels": the wheel formula tables
//   tmDataDatabase  "tmData"  on "a_tmData"  AppDir + "temp data": registered, holds nothing of the program
//   txtDataDatabase "txtData" on "a_txtData" the game folder LotteryDir: the ticket tables of the current game
// The aliases live in the engine configuration of the application folder; every reconnect registers its alias
// afresh, so the program works after its folder has moved.
#pragma once

#include "platform/db/DBTables.h"
#include "platform/vcl/Classes.h"

#include <functional>
#include <string>

class TDaModule : public vcl::TDataModule {
    VCL_CLASS(TDaModule, vcl::TDataModule)
public:
    // Makes the components (owned by the module, named and published as below, so that descriptions of other
    // modules find "DaModule.selottoDataSource") and registers "a_ldData", "a_whData" and "a_tmData" where the
    // configuration lacks them; every error there is ignored (the later connect reports it). Connects nothing.
    explicit TDaModule(vcl::TComponent* AOwner);
    ~TDaModule() override;
    static void DescribeClass(vcl::TClassBuilder& p);

    // On: registers "a_ldData" afresh on AppDir + "lottery data" and connects ldDatabase; off: disconnects it. An
    // error while adding or saving the alias is ignored; one while removing the old alias or connecting is raised.
    void ReconnectDrawsDatabase(bool on);
    // The same for "a_whData" on AppDir + "wheels" and whDataDatabase.
    void ReconnectWheelsDatabase(bool on);
    // On: registers "a_txtData" afresh on Folder and connects txtDataDatabase; off: disconnects it, Folder unused.
    void ConnectTicketsDatabase(bool on, const std::string& folder);
    // The change handler of the catalogue's and the ticket pages' data sources: the selection dialog's label shows
    // the catalogue's current record number. Nothing happens while the catalogue query is closed.
    void selottoDataSourceDataChange(vcl::TObject* Sender, db::TField* Field);

    // Sessions: they only register, remove and save their database's alias.
    db::TSession* ldSession = nullptr;
    db::TSession* whSession = nullptr;
    db::TSession* tmSession = nullptr;
    db::TSession* txtSession = nullptr;

    db::TDatabase* ldDatabase = nullptr;
    db::TDatabase* whDataDatabase = nullptr;
    db::TDatabase* tmDataDatabase = nullptr;
    db::TDatabase* txtDataDatabase = nullptr;

    // Queries on "ldData".
    db::TQuery* selottoQuery = nullptr;  // the catalogue shown in the selection dialog
    db::TQuery* loeditQuery = nullptr;   // every draw of the current game, open only while LoadLottery runs
    db::TQuery* nuEditQuery = nullptr;   // the range query: the draws of the current game within the draw range
    db::TQuery* priQuery = nullptr;      // the draw table edited in the drawings editor
    db::TQuery* staQuery = nullptr;      // the statistics table a builder has just made (derived data)
    db::TQuery* tmpChartQuery = nullptr; // the values behind the graph and the graph table (derived data)
    db::TQuery* tmpQuery = nullptr;      // the drawing the Check Winning page checks against (ReadWinningDrawing)
    // The whole draw table, read by the Past 3 Drawings default range to find the draws before each draw of the range.
    db::TQuery* defQuery = nullptr;
    // Ticket tables on "txtData", one per page of the ticket window.
    db::TQuery* ctTable = nullptr;       // "CustomTickets", Generate
    db::TQuery* ftTable = nullptr;       // "WheelsTickets", Wheels
    db::TQuery* stTable = nullptr;       // "RandomTickets", Hot-Cold-Prior
    db::TQuery* filterTable = nullptr;   // "FiltersTickets", Filters
    db::TQuery* checkwinTable = nullptr; // "CheckWinnings", Check Winning
    // The wheel formula table chosen on the Wheels page, on "whData".
    db::TTable* whTable = nullptr;

    db::TDataSource* selottoDataSource = nullptr;
    db::TDataSource* DataSource = nullptr; // loeditQuery, bound to nothing
    db::TDataSource* nuDataSource = nullptr;
    db::TDataSource* priDataSource = nullptr;
    db::TDataSource* staDataSource = nullptr;
    db::TDataSource* tmpchartDataSource = nullptr;
    db::TDataSource* ctDataSource = nullptr;
    db::TDataSource* ftDataSource = nullptr;
    db::TDataSource* stDataSource = nullptr;
    db::TDataSource* filterDataSource = nullptr;
    db::TDataSource* checkwinDataSource = nullptr;

private:
    db::TSession* MakeSession(const char* name, const char* sessionName);
    db::TDatabase* MakeDatabase(const char* name, const char* databaseName, const char* alias);
    db::TQuery* MakeQuery(const char* name, const char* databaseName, const char* sql);
    db::TDataSource* MakeDataSource(const char* name, db::TDataSet* dataSet, bool showsCatalogueLine);
    // Registers the alias on the folder unless the configuration knows it; every error is ignored.
    static void RegisterAliasWhenMissing(db::TSession& session, const char* alias, const std::string& folder);
    // Registers the alias afresh on the folder and connects the database (see ReconnectDrawsDatabase).
    static void Reconnect(db::TSession& session, db::TDatabase& database, const char* alias, const std::string& folder);
};

extern TDaModule* DaModule;

// The game selection's "Current Line" label follows the catalogue's row. The selection window lies above this unit:
// it puts the label's setter here when it is made (U_SeLotto.cpp); while none was made, the row shows nowhere.
extern std::function<void(int Line)> ShowCatalogueLine;
