// The lookup combo box over a list of 100,000 SQLite records: typing a 4-character prefix, each character searching
// the list's shown field and putting its record's key and text into the combo. Goal: under 5 ms a character.
#include "BenchGameFolder.h"
#include "BenchSupport.h"

#include "grid/DBLookupEh.h"
#include "platform/db/DBTables.h"
#include "platform/vcl/Forms.h"
#include "platform/wm/Input.h"
#include "platform/wm/Window.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

constexpr int Lookup_Rows = 100000;

// A name of six letters that spreads the records over the alphabet ("Kqzmbd").
std::string Lookup_NameOf(int i) {
    std::string name;
    unsigned v = static_cast<unsigned>(i) * 2654435761u;
    for (int k = 0; k < 6; ++k) {
        name += static_cast<char>((k == 0 ? 'A' : 'a') + v % 26);
        v /= 26;
        v += static_cast<unsigned>(i) * 40503u;
    }
    return name;
}

struct Lookup_BenchTable : bench_support::GameDatabaseFolder {
    Lookup_BenchTable() : GameDatabaseFolder("benchLookup") {
        bench_support::WindowLayer();
        database.TableStorage = db::tsSQLite;
        db::TQuery create;
        create.DatabaseName = "benchLookup";
        create.SQL().Add("create table Items (Id integer, Name char(12))");
        create.ExecSQL();
        query.DatabaseName = "benchLookup";
        query.RequestLive = true;
        query.DerivedData = true; // one unsynced batch for the filling
        query.SQL().Add("select * from Items");
        query.Open();
        for (int i = 1; i <= Lookup_Rows; ++i) {
            query.Append();
            query.Fields(0)->SetAsInteger(i);
            query.Fields(1)->SetAsString(Lookup_NameOf(i));
            query.Post();
        }
        query.First();
        source.SetDataSet(&query);
        form = vcl::New<vcl::TForm>(nullptr);
        form->SetBounds(0, 0, 300, 200);
        combo = new TDBLookupComboboxEh(form);
        combo->SetParent(form);
        combo->SetBounds(8, 8, 160, 24);
        combo->SetListSource(&source);
        combo->SetKeyField("Id");
        combo->SetListField("Name");
        form->Show();
        bench_support::WindowLayer().pump();
        wm::SetActiveWindow(form->Handle());
        combo->SetFocus();
        bench_support::WindowLayer().pump();
        // The prefix of a record near the end of the table.
        prefix = Lookup_NameOf(Lookup_Rows - 17).substr(0, 4);
    }
    db::TQuery query;
    db::TDataSource source;
    vcl::TForm* form = nullptr;
    TDBLookupComboboxEh* combo = nullptr;
    std::string prefix;
};

void BM_LookupComboSearch_100k(benchmark::State& state) {
    static Lookup_BenchTable table;
    TDBLookupComboboxEh* combo = table.combo;
    for (auto _ : state) {
        combo->SelectAll();
        for (char c : table.prefix) combo->ProcessSearchStr(std::string(1, c));
    }
    if (combo->EditText().rfind(table.prefix, 0) != 0) state.SkipWithError("the prefix was not found");
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(table.prefix.size()));
}
BENCHMARK(BM_LookupComboSearch_100k)->Unit(benchmark::kMillisecond);

} // namespace
