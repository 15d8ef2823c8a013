// The registry of dataset features: found for a dataset's class or its nearest registered ancestor, replaced when a
// class registers again, gone when it unregisters; the grid's data service applies through it.
#include "GridTestSupport.h"

#include "grid/DBGridEhFeatures.h"
#include "platform/db/DBTables.h"

#include <functional>

using gridtest::GridTest;

namespace {

std::vector<std::string>& FeaturesLog() {
    static std::vector<std::string> log;
    return log;
}

class TLoggingFeatures : public TDatasetFeaturesEh {
    VCL_CLASS(TLoggingFeatures, TDatasetFeaturesEh)
public:
    void ApplySorting(vcl::TObject*, db::TDataSet* DataSet, bool IsReopen) override {
        FeaturesLog().push_back("sort " + DataSet->ClassName() + (IsReopen ? " reopen" : ""));
    }
    void ApplyFilter(vcl::TObject*, db::TDataSet* DataSet, bool IsReopen) override {
        FeaturesLog().push_back("filter " + DataSet->ClassName() + (IsReopen ? " reopen" : ""));
    }
};

} // namespace

TEST(DatasetFeatures, TheNearestRegisteredAncestorWins) {
    RegisterDatasetFeaturesEh(DatasetFeaturesClass<TDatasetFeaturesEh>(), vcl::ClassOf<db::TDataSet>());
    TDatasetFeaturesEh* base = GetDatasetFeaturesForDataSetClass(vcl::ClassOf<db::TQuery>());
    ASSERT_NE(base, nullptr);
    EXPECT_EQ(base->DataSetClass, vcl::ClassOf<db::TDataSet>());

    RegisterDatasetFeaturesEh(DatasetFeaturesClass<TLoggingFeatures>(), vcl::ClassOf<db::TQuery>());
    TDatasetFeaturesEh* nearer = GetDatasetFeaturesForDataSetClass(vcl::ClassOf<db::TQuery>());
    ASSERT_NE(nearer, nullptr);
    EXPECT_EQ(nearer->DataSetClass, vcl::ClassOf<db::TQuery>());
    EXPECT_EQ(GetDatasetFeaturesForDataSetClass(vcl::ClassOf<db::TDataSet>()), base);

    // Registering a class again replaces its object.
    RegisterDatasetFeaturesEh(DatasetFeaturesClass<TDatasetFeaturesEh>(), vcl::ClassOf<db::TQuery>());
    EXPECT_NE(GetDatasetFeaturesForDataSetClass(vcl::ClassOf<db::TQuery>()), nullptr);

    UnregisterDatasetFeaturesEh(vcl::ClassOf<db::TQuery>());
    EXPECT_EQ(GetDatasetFeaturesForDataSetClass(vcl::ClassOf<db::TQuery>()), base);
    UnregisterDatasetFeaturesEh(vcl::ClassOf<db::TDataSet>());
    EXPECT_EQ(GetDatasetFeaturesForDataSetClass(vcl::ClassOf<db::TQuery>()), nullptr);
    EXPECT_EQ(GetDatasetFeaturesForDataSet(nullptr), nullptr);
}

TEST_F(GridTest, TheDataServiceAppliesThroughTheFeaturesOrItsOwnHandler) {
    FeaturesLog().clear();
    // Without a dataset, or without features for its class, nothing happens.
    DBGridEhDataService->ApplySorting(grid.get());
    OpenTable("ldData", "Feat", "A char(4)");
    DBGridEhDataService->ApplyFilter(grid.get());
    EXPECT_TRUE(FeaturesLog().empty());

    RegisterDatasetFeaturesEh(DatasetFeaturesClass<TLoggingFeatures>(), vcl::ClassOf<db::TDataSet>());
    DBGridEhDataService->ApplySorting(grid.get());
    DBGridEhDataService->ApplyFilter(grid.get());
    EXPECT_EQ(FeaturesLog(), (std::vector<std::string>{"sort TQuery reopen", "filter TQuery reopen"}));

    DBGridEhDataService->OnApplyFilter = [](TCustomDBGridEh*) { FeaturesLog().push_back("handler"); };
    DBGridEhDataService->ApplyFilter(grid.get());
    EXPECT_EQ(FeaturesLog().back(), "handler");
    UnregisterDatasetFeaturesEh(vcl::ClassOf<db::TDataSet>());
}

// The features of SQL datasets rewrite the dataset's SQL text: a dataset without one (or none at all) is refused with
// its class name.
TEST_F(GridTest, TheSqlFeaturesRefuseADatasetWithoutSqlText) {
    auto message = [](const std::function<void()>& act) {
        try {
            act();
        } catch (const rtl::Exception& e) {
            return e.Message;
        }
        return std::string("no error");
    };
    EXPECT_EQ(message([&] { ApplyFilterSQLBasedDataSet(grid.get(), nullptr, false, "SQL"); }),
              "nil is not SQL based dataset");
    db::TTable table;
    source->SetDataSet(&table);
    grid->SetDataSource(source.get());
    EXPECT_EQ(message([&] { ApplySortingForSQLBasedDataSet(grid.get(), &table, true, "SQL", false); }),
              "TTable is not SQL based dataset");
    EXPECT_EQ(message([&] { ApplyFilterSQLBasedDataSet(grid.get(), nullptr, false, "SQL"); }),
              "TTable is not SQL based dataset");
    grid->SetDataSource(nullptr);
}
