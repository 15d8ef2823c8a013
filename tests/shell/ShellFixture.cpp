// What the tests of the shell share (see ShellFixture.h).
#include "tests/shell/ShellFixture.h"

#include "platform/rtl/Files.h"
#include "platform/rtl/SysUtils.h"
#include "platform/wm/Input.h"
#include "shell/Morvenna.h"
#include "shell/U_newlottery.h"
#include "shell/U_nuEdit.h"

#include <filesystem>

using testing_support::WriteFile;

// Only lets go of pointers and deletes nothing. TearDown therefore calls it after the owning
// members are reset, and SetUp calls it again so a test doesn't depend on what ran before it.
void ResetShellGlobals() {
    AppDir.clear();
    LotteryDir.clear();
    LotteryGroup.clear();
    RegionName.clear();
    DrawTable.clear();
    GameTitle.clear();
    RangeFrom.clear();
    RangeTo.clear();
    MaxNumber = PickCount = BonusCount = 0;
    StatisticsOpen = TicketsOpen = DrawEditOpen = false;
    frmMain = nullptr;
    FrmSelect = nullptr;
    DaModule = nullptr;
    for (TChildWindow* child : {&StatisticsWindow, &TicketWindow, &DrawingsEditor}) {
        child->Window = nullptr;
        child->Create = nullptr;
        child->SelectPage = nullptr;
        child->PageIndex = nullptr;
    }
    ShowGameSelection = nullptr;
    SizeGraphWindow = nullptr;
    GridExport = nullptr;
    GridCopy = nullptr;
    ShowDrawsGraph = nullptr;
    MakeGraphWindow = nullptr;
}

void PrepareFirstStart(const testing_support::TempInstallation& install) {
    // The template may have been used to run the program: start from the shipped game and no aliases.
    WriteFile(install / "lottoset.ini", ShellTest::DemoLottoSet);
    // What a start writes goes too, so that each test sees a first start.
    rtl::DeleteFile(install / "aliases.ini");
    rtl::DeleteFile(install / "update");
    // The folder goes with all its contents. If it is absent, remove_all simply removes nothing.
    std::filesystem::remove_all(install / "DemoRandomDraws649");
}

void ShellTest::SetUp() {
    ResetShellGlobals();
    PrepareFirstStart(install);
}

void ShellTest::TearDown() {
    // The order is explicit because mainApplication is declared last: left to the members' own
    // destruction, the application would go before the main window it made.
    data.reset();
    select.reset();
    main.reset();
    mainApplication.reset();
    ResetShellGlobals();
}

// The members own the three objects and the globals only point at them. Each global is set before
// the next object is constructed.
void ShellTest::StartProgram() {
    main.reset(vcl::New<TfrmMain>(nullptr));
    frmMain = main.get();
    select.reset(vcl::New<TFrmSelect>(nullptr));
    FrmSelect = select.get();
    data.reset(vcl::New<TDaModule>(nullptr));
    DaModule = data.get();
}

void ShellTest::StartProgramAsMainForm() {
    mainApplication = std::make_unique<vcl::TApplication>(nullptr);
    TfrmMain* made = nullptr;
    mainApplication->CreateForm(made);
    // CreateForm hands the new form back through made. From here main owns it, so TearDown can
    // delete it ahead of the application.
    main.reset(made);
    frmMain = made;
    select.reset(vcl::New<TFrmSelect>(nullptr));
    FrmSelect = select.get();
    data.reset(vcl::New<TDaModule>(nullptr));
    DaModule = data.get();
}

void ShellTest::StartProgramShown() {
    StartProgramAsMainForm();
    main->Show();
    app.pump();
}

void ShellTest::MakeGame(const std::string& table, const std::vector<rtl::TDateTime>& dates, int pick, int bonus) {
    std::vector<DrawRow> draws;
    for (auto date : dates) {
        DrawRow d{date, {}};
        // Numbers below ten get a leading zero, so pick 6 and bonus 1 give 01 to 07, the same for
        // every date.
        for (int i = 1; i <= pick + bonus; ++i) d.Fields.push_back(i < 10 ? "0" + rtl::IntToStr(i) : rtl::IntToStr(i));
        draws.push_back(std::move(d));
    }
    MakeGame(table, draws, pick, bonus);
}

// Needs the data module, so one of the StartProgram methods must have run. The program's globals
// stay as they are until the game is loaded.
void ShellTest::MakeGame(const std::string& table, const std::vector<DrawRow>& draws, int pick, int bonus) {
    db::TQuery q;
    q.DatabaseName = "ldData";
    q.SQL().Add(DrawTableStatement(table, pick + bonus));
    q.ExecSQL();
    // The query is used again, and without this the select would be added after the create
    // statement.
    q.SQL().Clear();
    q.SQL().Add("select * from " + table);
    q.RequestLive = true;
    q.Open();
    data->ldDatabase->StartTransaction(); // one sync for the whole table
    for (const DrawRow& d : draws) {
        q.Append();
        q.Fields(0)->SetAsDateTime(d.Date);
        // Field 0 holds the date, so text i goes to field i + 1. A draw may have fewer texts than
        // pick + bonus, which leaves the last fields unset, but not more.
        for (size_t i = 0; i < d.Fields.size(); ++i) q.Fields(static_cast<int>(i) + 1)->SetAsString(d.Fields[i]);
        q.Post();
    }
    data->ldDatabase->Commit();
    q.Close();
    WriteFile(install / "lottoset.ini", "1\r\nTestland\r\n" + table + "\r\n49\r\n" + rtl::IntToStr(pick) + "\r\n" +
                                            rtl::IntToStr(bonus) + "\r\nTest Game\r\n");
}

void ShellTest::LoadGameOfDraws(const std::string& table, const std::vector<DrawRow>& draws, int pick, int bonus) {
    MakeGame(table, draws, pick, bonus);
    // Comes after MakeGame, which writes the settings to load, and before LotteryDir is used
    // below.
    main->LoadLottery();
    data->ConnectTicketsDatabase(true, LotteryDir);
}

std::vector<std::string> ShellTest::Rows(const std::string& table) {
    db::TQuery q;
    q.DatabaseName = "ldData";
    q.SQL().Add("select * from " + table);
    q.Open();
    std::vector<std::string> rows;
    for (q.First(); !q.Eof(); q.Next()) {
        std::string row;
        // The separator precedes every field but the first, so an empty middle field still shows,
        // as in "a||c".
        for (int i = 0; i < q.FieldCount(); ++i) row += (i ? "|" : "") + q.Fields(i)->AsString();
        rows.push_back(row);
    }
    return rows;
}

void ShellTest::Chord(std::initializer_list<wm::BYTE> keys) {
    for (wm::BYTE k : keys) wm::KeyInput(k, true);
    // The iterator steps back before it is read, since end() points past the last key.
    for (auto it = keys.end(); it != keys.begin();) wm::KeyInput(*--it, false);
    vcl::Application->ProcessMessages();
}
