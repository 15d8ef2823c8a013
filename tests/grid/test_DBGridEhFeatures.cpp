// The registry of dataset features: found for a dataset's class or its nearest registered ancestor, replaced when a
// class registers again, gone when it unregisters; the grid's data service applies through it.
#include "GridTestSupport.h"

#include "grid/DBGridEhFeatures.h"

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
