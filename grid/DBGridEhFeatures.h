// The registry of dataset features: per dataset class, the object that applies a grid's title filter and sort
// markers to a dataset of that class (through its SQL text, its local filter, or however the class allows). Nothing
// in the program registers one: applications do. The grid's data service (DBGridEh.h) asks here.
//
// Not here: the filter expressions and the SQL and local-filter texts (they come with the title-row filter).
#pragma once

#include "platform/db/DB.h"

#include <functional>
#include <memory>
#include <string>

// What a dataset class can do for a grid; the base does nothing.
class TDatasetFeaturesEh : public vcl::TObject {
    VCL_CLASS(TDatasetFeaturesEh, vcl::TObject)
public:
    TDatasetFeaturesEh() = default;
    // The dataset class this object was registered for.
    vcl::TClass DataSetClass = nullptr;
    virtual void ApplySorting(vcl::TObject* Sender, db::TDataSet* DataSet, bool IsReopen);
    virtual void ApplyFilter(vcl::TObject* Sender, db::TDataSet* DataSet, bool IsReopen);
};

// The features class: makes a new features object (the class's virtual constructor).
using TDatasetFeaturesEhClass = std::function<std::unique_ptr<TDatasetFeaturesEh>()>;
template <class T> TDatasetFeaturesEhClass DatasetFeaturesClass() {
    return [] { return std::make_unique<T>(); };
}

// Makes an object of the features class for the dataset class; a class registered again gets the new object.
void RegisterDatasetFeaturesEh(const TDatasetFeaturesEhClass& DatasetFeaturesClass, vcl::TClass DataSetClass);
void UnregisterDatasetFeaturesEh(vcl::TClass DataSetClass);
// The entry of the nearest class among the class and its ancestors (names compared without regard to case); nullptr
// when none is registered.
TDatasetFeaturesEh* GetDatasetFeaturesForDataSetClass(vcl::TClass DataSetClass);
TDatasetFeaturesEh* GetDatasetFeaturesForDataSet(db::TDataSet* DataSet);
