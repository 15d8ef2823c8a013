// The sum list's full pass: a sum, an average and a count over every record of a 1,000,000-row ticket table (the
// grid's footers after opening or filtering), and the same pass over a 1,000,000-row SQLite table beside it.
#include "BenchGameFolder.h"
#include "BenchSupport.h"

#include "grid/DBSumList.h"
#include "platform/db/DBTables.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

constexpr int SumList_Rows = 1000000;

// A table of SumList_Rows rows (six char(2) numbers and an integer amount) in a storage of the given kind, with a
// sum list of three aggregates over it.
struct SumList_BenchTable : bench_support::GameDatabaseFolder {
    SumList_BenchTable(const std::string& name, db::TTableStorage storage) : GameDatabaseFolder(name) {
        database.TableStorage = storage;
        db::TQuery create;
        create.DatabaseName = name;
        create.SQL().Add("create table Tickets (PK1 char(2), PK2 char(2), PK3 char(2), PK4 char(2), PK5 char(2), "
                         "PK6 char(2), Amount integer)");
        create.ExecSQL();
        query.DatabaseName = name;
        query.RequestLive = true;
        query.DerivedData = true; // one unsynced batch for the filling
        query.SQL().Add("select * from Tickets");
        query.Open();
        for (int i = 0; i < SumList_Rows; ++i) {
            query.Append();
            for (int f = 0; f < 6; ++f) query.Fields(f)->SetAsString(std::to_string((i + f) % 49 + 1));
            query.Fields(6)->SetAsInteger(i % 1000);
            query.Post();
        }
        query.Close();
        query.Open();
        list = std::make_unique<TDBSumList>(nullptr);
        for (auto [op, field] : {std::pair{goSum, "Amount"}, std::pair{goAvg, "Amount"}, std::pair{goCount, ""}}) {
            auto* item = static_cast<TDBSum*>(list->SumCollection()->Add());
            item->SetGroupOperation(op);
            item->SetFieldName(field);
        }
        list->SetDataSet(&query);
    }
    db::TQuery query;
    std::unique_ptr<TDBSumList> list;
};

void SumList_Run(benchmark::State& state, SumList_BenchTable& t) {
    for (auto _ : state) t.list->RecalcAll();
    auto* count = t.list->SumCollection()->GetSumByOpAndFName(goCount, "");
    if (!count || count->SumValue.Trunc() != SumList_Rows) state.SkipWithError("not every row was counted");
    state.counters["rows"] = SumList_Rows;
}

// Goal: under 300 ms.
void BM_SumListFullPass_1M(benchmark::State& state) {
    static SumList_BenchTable table("benchSumTickets", db::tsFixedRecord);
    SumList_Run(state, table);
}
BENCHMARK(BM_SumListFullPass_1M)->Unit(benchmark::kMillisecond);

// The same pass over a SQLite table, reported beside it.
void BM_SumListFullPass_1M_SQLite(benchmark::State& state) {
    static SumList_BenchTable table("benchSumSqlite", db::tsSQLite);
    SumList_Run(state, table);
}
BENCHMARK(BM_SumListFullPass_1M_SQLite)->Unit(benchmark::kMillisecond);

} // namespace
