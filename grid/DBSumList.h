// The sum list: sums, averages and counts over all records of a dataset, computed by one full pass and then kept
// current from the dataset's own edit, insert, post and delete events, without walking the dataset again; and,
// for a dataset without record numbers, numbers of its own for the records (virtual records) so that a scroll bar
// can show the position. It takes over the dataset's event handlers and calls the ones it replaced.
// Amounts are kept in the currency type (four decimal places): value x 10000, rounded, added.
// The grid's footers read it (DBGridEh.h: the grid owns one as its SumList); TDBSumList is the component for
// applications.
#pragma once

#include "platform/db/DB.h"
#include "platform/rtl/Currency.h"
#include "platform/rtl/Variants.h"
#include "platform/vcl/Classes.h"

#include <memory>
#include <string>
#include <vector>

class TDBSumListProducer;

VCL_ENUM(TGroupOperation, goSum, goAvg, goCount)

// One aggregate. A goCount item without a field name counts records, with one the records whose field is not null.
class TDBSum : public vcl::TCollectionItem {
    VCL_CLASS(TDBSum, vcl::TCollectionItem)
public:
    explicit TDBSum(vcl::TCollection* Collection) : vcl::TCollectionItem(Collection) {}
    static void DescribeClass(vcl::TClassBuilder& p);
    // The operation and field name (through their setters), the before-value and the result.
    void Assign(vcl::TPersistent* Source) override;

    const std::string& FieldName() const { return fieldName_; }
    void SetFieldName(const std::string& Value);
    TGroupOperation GroupOperation() const { return groupOperation_; }
    void SetGroupOperation(TGroupOperation Value);
    // Whether the item takes part in computing.
    bool Computes() const { return groupOperation_ == goCount || !fieldName_.empty(); }

    // The result: the sum, the average or the count (in currency units).
    rtl::Currency SumValue;
    // The value of the current record when editing or inserting began.
    rtl::Currency FBeforeValue;
    rtl::Variant FBeforeVarValue = rtl::Variant::Null();
    // Averages: the not-null records and their running sum.
    int FNotNullCount = 0;
    rtl::Currency FSumAvg;

private:
    std::string fieldName_;
    TGroupOperation groupOperation_ = goSum;
};

class TDBSumCollection : public vcl::TCollection {
    VCL_CLASS(TDBSumCollection, vcl::TCollection)
public:
    explicit TDBSumCollection(TDBSumListProducer* Owner);
    vcl::TPersistent* GetOwner() const override;
    TDBSum* GetItem(int Index) const { return Item<TDBSum>(Index); }
    void SetItem(int Index, TDBSum* Value) { Items(Index)->Assign(Value); }
    // The first item of that operation whose field name equals the name without regard to case.
    TDBSum* GetSumByOpAndFName(TGroupOperation AGroupOperation, const std::string& AFieldName) const;

protected:
    void Update(vcl::TCollectionItem* Item) override;
    // An item being added is not built yet when the collection hears of it: the change that follows is not passed
    // on (a new item is a sum without a field, which changes no result).
    void Notify(vcl::TCollectionItem* Item, vcl::TCollectionNotification Action) override;

private:
    bool adding_ = false;
    TDBSumListProducer* producer_;
};

// The engine of a sum list. The installed dataset handlers are its virtual methods, so a descendant's overrides are
// the ones hooked.
class TDBSumListProducer : public vcl::TPersistent {
    VCL_CLASS(TDBSumListProducer, vcl::TPersistent)
public:
    explicit TDBSumListProducer(vcl::TComponent* AOwner);
    ~TDBSumListProducer() override;
    static void DescribeClass(vcl::TClassBuilder& p);
    // Active, DataSet, ExternalRecalc, the collection, SumListChanged, VirtualRecords and both recalc events.
    void Assign(vcl::TPersistent* Source) override;
    vcl::TPersistent* GetOwner() const override { return owner_; }

    bool Active() const { return active_; }
    void SetActive(bool Value);
    db::TDataSet* DataSet() const { return dataSet_; }
    void SetDataSet(db::TDataSet* Value);
    bool ExternalRecalc() const { return externalRecalc_; }
    void SetExternalRecalc(bool Value);
    bool VirtualRecords() const { return virtualRecords_; }
    void SetVirtualRecords(bool Value);
    TDBSumCollection* SumCollection() const { return sumCollection_.get(); }
    void SetSumCollection(TDBSumCollection* Value) { sumCollection_->Assign(Value); }
    // While the owner is being designed nothing is hooked or computed, unless this is set.
    bool DesignTimeWork = false;

    vcl::TNotifyEvent OnAfterRecalcAll;
    vcl::TNotifyEvent OnRecalcAll;
    vcl::TNotifyEvent SumListChanged;

    void Activate(bool ARecalc);
    void Deactivate(bool AClearSumValues);
    virtual void Loaded();
    // An item changed: a full pass (not while the owner loads or is freed).
    void Update();
    virtual void RecalcAll();
    virtual void ClearSumValues();
    void ResetMasterInfo();
    void DoSumListChanged();

    // Record numbers: the virtual ones when they are in force, else the dataset's.
    virtual int GetRecNo();
    virtual void SetRecNo(int Value);
    virtual int RecordCount();
    virtual bool IsSequenced();
    virtual int FindVirtualRecord(const db::TBookmarkStr& Bookmark);
    int VirtualRecordCount() const { return static_cast<int>(virtualRecords_list_.size()); }

    // The handlers installed into the dataset.
    virtual void DataSetAfterCancel(db::TDataSet* DataSet);
    virtual void DataSetAfterClose(db::TDataSet* DataSet);
    virtual void DataSetAfterEdit(db::TDataSet* DataSet);
    virtual void DataSetAfterInsert(db::TDataSet* DataSet);
    virtual void DataSetAfterOpen(db::TDataSet* DataSet);
    virtual void DataSetAfterPost(db::TDataSet* DataSet);
    virtual void DataSetAfterScroll(db::TDataSet* DataSet);
    virtual void DataSetBeforeDelete(db::TDataSet* DataSet);
    virtual void MasterDataSetAfterScroll(db::TDataSet* DataSet);
    virtual void ReturnEvents();
    virtual void SetDataSetEvents();
    // The dataset is being freed: forget it and its handlers without touching it again.
    void DataSetGone();
    bool Hooked() const { return hooked_; }

protected:
    // The owner is loading, or being designed without design-time work.
    bool OwnerBlocks() const;
    // Hooking while designed only records the take-over (the grid's own list does so).
    virtual bool HookDataSetEvents() const { return true; }
    bool hooked_ = false;

private:
    bool SumList_VirtualInForce();
    void SumList_ClearVirtual() { virtualRecords_list_.clear(); }
    db::TDataSet* SumList_FindMaster() const;

    bool virtualRecords_ = false;
    bool changing_ = false;
    bool active_ = true;
    db::TDataSet* dataSet_ = nullptr;
    bool externalRecalc_ = false;
    bool oldFiltered_ = false;
    std::string oldFilter_;
    db::TDataSet* masterDataSet_ = nullptr;
    int virtualPosition_ = -1;
    vcl::TComponent* owner_;
    std::unique_ptr<TDBSumCollection> sumCollection_;
    bool pendingInsert_ = false;
    std::vector<db::TBookmarkStr> virtualRecords_list_;
    db::TDataSetNotifyEvent oldAfterCancel_, oldAfterClose_, oldAfterEdit_, oldAfterInsert_, oldAfterOpen_,
        oldAfterPost_, oldAfterScroll_, oldBeforeDelete_, oldMasterAfterScroll_;
};

// The sum list component: its producer, published; a removed dataset is let go.
class TDBSumList : public vcl::TComponent {
    VCL_CLASS(TDBSumList, vcl::TComponent)
public:
    explicit TDBSumList(vcl::TComponent* AOwner = nullptr);
    ~TDBSumList() override;
    static void DescribeClass(vcl::TClassBuilder& p);
    void Loaded() override;
    void Notification(vcl::TComponent* AComponent, vcl::TOperation Operation) override;

    TDBSumListProducer* Producer() const { return producer_.get(); }
    bool Active() const { return producer_->Active(); }
    void SetActive(bool Value) { producer_->SetActive(Value); }
    db::TDataSet* DataSet() const { return producer_->DataSet(); }
    void SetDataSet(db::TDataSet* Value);
    bool ExternalRecalc() const { return producer_->ExternalRecalc(); }
    void SetExternalRecalc(bool Value) { producer_->SetExternalRecalc(Value); }
    bool VirtualRecords() const { return producer_->VirtualRecords(); }
    void SetVirtualRecords(bool Value) { producer_->SetVirtualRecords(Value); }
    TDBSumCollection* SumCollection() const { return producer_->SumCollection(); }
    void SetSumCollection(TDBSumCollection* Value) { producer_->SetSumCollection(Value); }
    void RecalcAll() { producer_->RecalcAll(); }
    void ClearSumValues() { producer_->ClearSumValues(); }
    int RecordCount() { return producer_->RecordCount(); }
    int GetRecNo() { return producer_->GetRecNo(); }
    void SetRecNo(int Value) { producer_->SetRecNo(Value); }
    bool IsSequenced() { return producer_->IsSequenced(); }

private:
    std::unique_ptr<TDBSumListProducer> producer_;
};
