// The registry of dataset features (see DBGridEhFeatures.h): a list sorted by dataset class name.
#include "grid/DBGridEhFeatures.h"

#include "platform/rtl/SysUtils.h"

#include <algorithm>
#include <vector>

namespace {

// Owns one features object; ClassName is the sort key, copied from the dataset class at
// registration.
struct Features_Entry {
    std::string ClassName;
    std::unique_ptr<TDatasetFeaturesEh> Features;
};

// The function-local static is built on first call, so registration also works during static
// initialisation of other units.
std::vector<Features_Entry>& Features_Registry() {
    static std::vector<Features_Entry> registry;
    return registry;
}

// Binary search ignoring case. When found is false, the iterator is the insertion point that keeps
// the list sorted.
std::vector<Features_Entry>::iterator Features_Find(const std::string& name, bool& found) {
    auto& registry = Features_Registry();
    auto it =
        std::lower_bound(registry.begin(), registry.end(), name, [](const Features_Entry& e, const std::string& n) {
            return rtl::CompareText(e.ClassName, n) < 0;
        });
    found = it != registry.end() && rtl::SameText(it->ClassName, name);
    return it;
}

} // namespace

void TDatasetFeaturesEh::ApplySorting(vcl::TObject*, db::TDataSet*, bool) {}

void TDatasetFeaturesEh::ApplyFilter(vcl::TObject*, db::TDataSet*, bool) {}

void RegisterDatasetFeaturesEh(const TDatasetFeaturesEhClass& DatasetFeaturesClass, vcl::TClass DataSetClass) {
    std::unique_ptr<TDatasetFeaturesEh> features = DatasetFeaturesClass();
    features->DataSetClass = DataSetClass;
    // With a null class nothing is stored, and the object just created is destroyed on return.
    if (!DataSetClass) return;
    bool found = false;
    auto it = Features_Find(DataSetClass->Name(), found);
    // Re-registering a class destroys its previous features object, so pointers handed out earlier
    // by the lookups dangle.
    if (found)
        it->Features = std::move(features);
    else
        Features_Registry().insert(it, Features_Entry{DataSetClass->Name(), std::move(features)});
}

void UnregisterDatasetFeaturesEh(vcl::TClass DataSetClass) {
    if (!DataSetClass) return;
    bool found = false;
    auto it = Features_Find(DataSetClass->Name(), found);
    if (found) Features_Registry().erase(it);
}

// Picks the entry with the fewest parent steps from DataSetClass. If C derives from B and B from
// A, with A and B registered, C gets B (distance 1, not 2). The result stays owned by the
// registry; no match or a null class gives nullptr.
TDatasetFeaturesEh* GetDatasetFeaturesForDataSetClass(vcl::TClass DataSetClass) {
    TDatasetFeaturesEh* best = nullptr;
    int bestDistance = 0;
    for (const Features_Entry& entry : Features_Registry()) {
        int distance = 0;
        for (vcl::TClass c = DataSetClass; c; c = c->Parent(), ++distance) {
            if (!rtl::SameText(c->Name(), entry.Features->DataSetClass->Name())) continue;
            if (!best || distance < bestDistance) {
                best = entry.Features.get();
                bestDistance = distance;
            }
            break;
        }
    }
    return best;
}

TDatasetFeaturesEh* GetDatasetFeaturesForDataSet(db::TDataSet* DataSet) {
    return DataSet ? GetDatasetFeaturesForDataSetClass(DataSet->ClassType()) : nullptr;
}
