// The sum list (see DBSumList.h): items, the producer's hooking of the dataset's events, the full pass, the
// incremental updates and the virtual record numbers.
#include "grid/DBSumList.h"

#include "platform/rtl/SysUtils.h"

#include <cmath>

using db::TDataSet;
using db::TField;
using rtl::Currency;
using rtl::Variant;
using vcl::TClassBuilder;
using vcl::TObject;
using vcl::TPersistent;

// ---- items ---------------------------------------------------------------------------------------------------------

void TDBSum::DescribeClass(TClassBuilder& p) {
    p.Prop("FieldName", &TDBSum::FieldName, &TDBSum::SetFieldName);
    p.Prop("GroupOperation", &TDBSum::GroupOperation, &TDBSum::SetGroupOperation).Default(goSum);
}

// The setters send change notices that can end in a full pass rewriting this item's results, so
// the two copied values are stored after them. The running average total and the non-null count
// are not copied.
void TDBSum::Assign(TPersistent* Source) {
    if (auto* s = dynamic_cast<TDBSum*>(Source)) {
        SetGroupOperation(s->GroupOperation());
        SetFieldName(s->FieldName());
        FBeforeValue = s->FBeforeValue;
        SumValue = s->SumValue;
        return;
    }
    vcl::TCollectionItem::Assign(Source);
}

// An unchanged name returns early, because each notice sent by Changed can cost a walk through the
// whole dataset.
void TDBSum::SetFieldName(const std::string& Value) {
    if (Value == fieldName_) return;
    fieldName_ = Value;
    Changed(false);
}

void TDBSum::SetGroupOperation(TGroupOperation Value) {
    if (Value == groupOperation_) return;
    groupOperation_ = Value;
    Changed(false);
}

TDBSumCollection::TDBSumCollection(TDBSumListProducer* Owner)
    : vcl::TCollection(vcl::ClassOf<TDBSum>()), producer_(Owner) {}

TPersistent* TDBSumCollection::GetOwner() const {
    return producer_;
}

// Field names match without regard to case. With duplicates the item with the lowest index wins,
// and no match gives nullptr.
TDBSum* TDBSumCollection::GetSumByOpAndFName(TGroupOperation AGroupOperation, const std::string& AFieldName) const {
    for (int i = 0; i < Count(); ++i) {
        TDBSum* item = GetItem(i);
        if (item->GroupOperation() == AGroupOperation && rtl::SameText(item->FieldName(), AFieldName)) return item;
    }
    return nullptr;
}

// The flag is raised only for a single add outside BeginUpdate/EndUpdate, and any other
// notification lowers it. Adds inside a batch leave it down, so the batch's closing Update still
// recalculates.
void TDBSumCollection::Notify(vcl::TCollectionItem*, vcl::TCollectionNotification Action) {
    adding_ = Action == vcl::cnAdded && UpdateCount() == 0;
}

// The update that follows a lone add is swallowed once, since the new item's setters send their
// own notices when it is configured. Every other change leads to a full recalculation by the
// producer.
void TDBSumCollection::Update(vcl::TCollectionItem*) {
    if (adding_) {
        adding_ = false;
        return;
    }
    if (producer_) producer_->Update();
}

// ---- the producer --------------------------------------------------------------------------------------------------

namespace {

// Amounts are added in currency units: the value x 10000, rounded. Integer columns are read as integers (the same
// amount, without the double); one beyond the currency's range raises as the double would. Dates and times add their
// day numbers, as floats. A text that is no number (a text field's "abc", a Boolean's "True") counts as 0: an
// aggregate set on such a column must not make every edit, post and open of the dataset raise after the dataset has
// done it.
Currency SumList_Amount(TField* Field) {
    if (Field->IsNull()) return Currency();
    switch (Field->DataType()) {
    case db::ftSmallint:
    case db::ftInteger:
    case db::ftWord:
    case db::ftLargeint: {
        const int64_t value = Field->AsLargeInt();
        // The largest whole number whose scaled value still fits in 64 bits: with a scale of 10000
        // it is 922337203685477. Within that range the product cannot overflow, and 12 becomes raw
        // 120000.
        constexpr int64_t kWholeLimit = INT64_MAX / Currency::Scale;
        if (value >= -kWholeLimit && value <= kWholeLimit) return Currency::FromRaw(value * Currency::Scale);
        return Currency::FromDouble(static_cast<double>(value));
    }
    default: {
        if (dynamic_cast<db::TNumericField*>(Field) || dynamic_cast<db::TTimeValueField*>(Field))
            return Currency::FromDouble(Field->AsFloat());
        double value = 0;
        return rtl::TryStrToFloat(Field->AsString(), value) ? Currency::FromDouble(value) : Currency();
    }
    }
}

// Divides the raw scaled amount and rounds halves away from zero: 10.00 over 3 is raw 100000 / 3,
// giving 33333, or 3.3333. A count of zero yields zero instead of a division by zero.
Currency SumList_Average(Currency Sum, int Count) {
    if (Count == 0) return Currency();
    return Currency::FromRaw(static_cast<int64_t>(std::llround(static_cast<double>(Sum.Raw) / Count)));
}

} // namespace

TDBSumListProducer::TDBSumListProducer(vcl::TComponent* AOwner)
    : owner_(AOwner), sumCollection_(std::make_unique<TDBSumCollection>(this)) {}

// Deactivate(false) gives the dataset its handlers back without clearing the sums, so
// SumListChanged is not fired from here. BeginUpdate is deliberately left open while the
// collection is destroyed.
TDBSumListProducer::~TDBSumListProducer() {
    // The items' change notices must not reach a producer that is going.
    Deactivate(false);
    sumCollection_->BeginUpdate();
    sumCollection_.reset();
}

void TDBSumListProducer::DescribeClass(TClassBuilder& p) {
    p.Prop("Active", &TDBSumListProducer::Active, &TDBSumListProducer::SetActive).Default(true);
    p.Prop("ExternalRecalc", &TDBSumListProducer::ExternalRecalc, &TDBSumListProducer::SetExternalRecalc)
        .Default(false);
    p.Prop("SumCollection", &TDBSumListProducer::SumCollection, &TDBSumListProducer::SetSumCollection);
    p.Prop("VirtualRecords", &TDBSumListProducer::VirtualRecords, &TDBSumListProducer::SetVirtualRecords)
        .Default(false);
    p.Prop("OnAfterRecalcAll", &TDBSumListProducer::OnAfterRecalcAll);
    p.Prop("OnRecalcAll", &TDBSumListProducer::OnRecalcAll);
    p.Prop("SumListChanged", &TDBSumListProducer::SumListChanged);
}

// Each setter may run a pass of its own. OnAfterRecalcAll and OnRecalcAll are copied last, so such
// passes still call the handlers this producer had before.
void TDBSumListProducer::Assign(TPersistent* Source) {
    auto* s = dynamic_cast<TDBSumListProducer*>(Source);
    if (!s) {
        TPersistent::Assign(Source);
        return;
    }
    SetActive(s->Active());
    SetDataSet(s->DataSet());
    SetExternalRecalc(s->ExternalRecalc());
    SetSumCollection(s->SumCollection());
    SumListChanged = s->SumListChanged;
    SetVirtualRecords(s->VirtualRecords());
    OnAfterRecalcAll = s->OnAfterRecalcAll;
    OnRecalcAll = s->OnRecalcAll;
}

// A loading owner always blocks; a designing owner blocks unless DesignTimeWork is set. Without an
// owner nothing is held back.
bool TDBSumListProducer::OwnerBlocks() const {
    if (!owner_) return false;
    const auto state = owner_->ComponentState();
    return state.Contains(vcl::csLoading) || (state.Contains(vcl::csDesigning) && !DesignTimeWork);
}

// The wish to be active is recorded even when the owner blocks, so Loaded can finish the job
// later. Hooking must precede the pass, because RecalcAll returns at once while hooked_ is false.
void TDBSumListProducer::Activate(bool ARecalc) {
    active_ = true;
    if (OwnerBlocks()) return;
    SetDataSetEvents();
    if (ARecalc) RecalcAll();
}

// ReturnEvents needs the dataset that was hooked, so this has to run before dataSet_ is replaced.
void TDBSumListProducer::Deactivate(bool AClearSumValues) {
    active_ = false;
    if (OwnerBlocks()) return;
    ReturnEvents();
    if (AClearSumValues) ClearSumValues();
}

void TDBSumListProducer::SetActive(bool Value) {
    if (Value == active_) return;
    if (Value)
        Activate(true);
    else
        Deactivate(true);
}

void TDBSumListProducer::SetDataSet(TDataSet* Value) {
    // Setting the same dataset again does nothing, except when that dataset is being destroyed:
    // its handlers are then given back and the pointer is dropped.
    if (Value == dataSet_) {
        if (Value && Value->ComponentState().Contains(vcl::csDestroying)) {
            ReturnEvents();
            dataSet_ = nullptr;
        }
        return;
    }
    // While the owner blocks, the pointer is only remembered; hooking waits for Loaded or a later
    // activation.
    if (OwnerBlocks()) {
        dataSet_ = Value;
        return;
    }
    // Deactivate clears active_, so the earlier state is kept here to decide whether the new
    // dataset gets hooked and summed.
    const bool wasActive = active_;
    Deactivate(true);
    dataSet_ = Value;
    if (wasActive) Activate(true);
}

void TDBSumListProducer::SetExternalRecalc(bool Value) {
    if (Value == externalRecalc_) return;
    externalRecalc_ = Value;
    RecalcAll();
}

// Switching on needs a pass to collect the bookmarks. Switching off needs none, because every use
// of the list also tests virtualRecords_.
void TDBSumListProducer::SetVirtualRecords(bool Value) {
    if (Value == virtualRecords_) return;
    virtualRecords_ = Value;
    if (Value) RecalcAll();
}

// Calls Activate directly, since active_ is already true by now and SetActive(true) would return
// without hooking anything.
void TDBSumListProducer::Loaded() {
    if (dataSet_ && active_) Activate(true);
}

// Called by the collection after an item changes. Destruction of the owner is tested here because
// OwnerBlocks does not look for it.
void TDBSumListProducer::Update() {
    if (owner_ && owner_->ComponentState().Contains(vcl::csLoading)) return;
    if (owner_ && owner_->ComponentState().Contains(vcl::csDestroying)) return;
    RecalcAll();
}

void TDBSumListProducer::DoSumListChanged() {
    if (SumListChanged) SumListChanged(this);
}

// ---- hooking

TDataSet* TDBSumListProducer::SumList_FindMaster() const {
    const vcl::TPropInfo* prop = dataSet_->ClassType()->FindProperty("MasterSource");
    if (!prop || prop->Kind != vcl::tkClass || !prop->Get) return nullptr;
    try {
        const vcl::TPropValue value = prop->Get(*dataSet_);
        auto* object = std::get_if<TObject*>(&value);
        auto* source = object ? dynamic_cast<db::TDataSource*>(*object) : nullptr;
        return source ? source->DataSet() : nullptr;
    } catch (const std::exception&) {
        return nullptr;
    }
}

void TDBSumListProducer::SetDataSetEvents() {
    // Hooking twice would save this producer's own handlers as the old ones, and each would then
    // call itself without end.
    if (!dataSet_ || hooked_) return;
    if (HookDataSetEvents()) {
        masterDataSet_ = SumList_FindMaster();
        oldAfterCancel_ = dataSet_->AfterCancel;
        oldAfterClose_ = dataSet_->AfterClose;
        oldAfterEdit_ = dataSet_->AfterEdit;
        oldAfterInsert_ = dataSet_->AfterInsert;
        oldAfterOpen_ = dataSet_->AfterOpen;
        oldAfterPost_ = dataSet_->AfterPost;
        oldAfterScroll_ = dataSet_->AfterScroll;
        oldBeforeDelete_ = dataSet_->BeforeDelete;
        dataSet_->AfterCancel = [this](TDataSet* d) { DataSetAfterCancel(d); };
        dataSet_->AfterClose = [this](TDataSet* d) { DataSetAfterClose(d); };
        dataSet_->AfterEdit = [this](TDataSet* d) { DataSetAfterEdit(d); };
        dataSet_->AfterInsert = [this](TDataSet* d) { DataSetAfterInsert(d); };
        dataSet_->AfterOpen = [this](TDataSet* d) { DataSetAfterOpen(d); };
        dataSet_->AfterPost = [this](TDataSet* d) { DataSetAfterPost(d); };
        dataSet_->AfterScroll = [this](TDataSet* d) { DataSetAfterScroll(d); };
        dataSet_->BeforeDelete = [this](TDataSet* d) { DataSetBeforeDelete(d); };
        if (masterDataSet_) {
            oldMasterAfterScroll_ = masterDataSet_->AfterScroll;
            masterDataSet_->AfterScroll = [this](TDataSet* d) { MasterDataSetAfterScroll(d); };
        }
    }
    // Set even when HookDataSetEvents returns false: the dataset's handlers are then left alone,
    // but RecalcAll still needs the flag to run.
    hooked_ = true;
}

// Undoes SetDataSetEvents and may be called repeatedly, as hooked_ makes further calls do nothing.
// The bookmarks are dropped too, since they belong to the dataset being let go.
void TDBSumListProducer::ReturnEvents() {
    if (!hooked_) return;
    if (HookDataSetEvents() && dataSet_) {
        dataSet_->AfterCancel = oldAfterCancel_;
        dataSet_->AfterClose = oldAfterClose_;
        dataSet_->AfterEdit = oldAfterEdit_;
        dataSet_->AfterInsert = oldAfterInsert_;
        dataSet_->AfterOpen = oldAfterOpen_;
        dataSet_->AfterPost = oldAfterPost_;
        dataSet_->AfterScroll = oldAfterScroll_;
        dataSet_->BeforeDelete = oldBeforeDelete_;
    }
    if (HookDataSetEvents() && masterDataSet_) masterDataSet_->AfterScroll = oldMasterAfterScroll_;
    oldAfterCancel_ = oldAfterClose_ = oldAfterEdit_ = oldAfterInsert_ = oldAfterOpen_ = oldAfterPost_ =
        oldAfterScroll_ = oldBeforeDelete_ = oldMasterAfterScroll_ = nullptr;
    masterDataSet_ = nullptr;
    hooked_ = false;
    SumList_ClearVirtual();
}

// The pointer is cleared first so that ReturnEvents does not write handlers into a dataset that is
// going away. The master's handler is still restored.
void TDBSumListProducer::DataSetGone() {
    dataSet_ = nullptr;
    ReturnEvents();
}

// Finds the master again after the link has changed. The old handler goes back before the new
// lookup: if the master turns out to be the same, the handler saved next is the original one and
// not this producer's.
void TDBSumListProducer::ResetMasterInfo() {
    if (!hooked_ || !HookDataSetEvents()) return;
    if (masterDataSet_) masterDataSet_->AfterScroll = oldMasterAfterScroll_;
    oldMasterAfterScroll_ = nullptr;
    masterDataSet_ = SumList_FindMaster();
    if (masterDataSet_) {
        oldMasterAfterScroll_ = masterDataSet_->AfterScroll;
        masterDataSet_->AfterScroll = [this](TDataSet* d) { MasterDataSetAfterScroll(d); };
    }
}

// ---- the full pass

void TDBSumListProducer::ClearSumValues() {
    for (int i = 0; i < sumCollection_->Count(); ++i) {
        TDBSum* item = sumCollection_->GetItem(i);
        item->SumValue = item->FBeforeValue = item->FSumAvg = Currency();
        item->FNotNullCount = 0;
    }
    DoSumListChanged();
}

// Rebuilds every result from zero by walking the dataset once; the event handlers below then
// adjust these results record by record. It does nothing unless the producer is active, hooked and
// on an open dataset.
void TDBSumListProducer::RecalcAll() {
    if (OwnerBlocks() || !active_ || !dataSet_ || !dataSet_->Active() || !hooked_) return;
    ClearSumValues();
    virtualPosition_ = -1;
    if (OnRecalcAll) OnRecalcAll(this);
    // Runs on success, on failure and in external mode alike. It records the filter the results
    // belong to, so DataSetAfterScroll does not start another pass for the same filter, and it
    // lowers changing_ so that scrolls are heeded again.
    auto finish = [this] {
        oldFiltered_ = dataSet_->Filtered();
        oldFilter_ = dataSet_->Filter();
        changing_ = false;
        DoSumListChanged();
    };
    // In external mode the values are left to the OnRecalcAll handler: no record is visited and
    // OnAfterRecalcAll is not fired.
    if (externalRecalc_) {
        finish();
        return;
    }
    bool computes = false;
    for (int i = 0; i < sumCollection_->Count(); ++i) computes = computes || sumCollection_->GetItem(i)->Computes();
    // A sequenced dataset supplies its own record numbers, so bookmarks are collected only for the
    // others. If there is nothing to compute or to number, the walk is skipped.
    const bool numbering = !dataSet_->IsSequenced() && virtualRecords_;
    try {
        if (computes || numbering) {
            // The fields each item reads, found once for the whole pass.
            std::vector<std::pair<TDBSum*, TField*>> items;
            for (int i = 0; i < sumCollection_->Count(); ++i) {
                TDBSum* item = sumCollection_->GetItem(i);
                if (!item->Computes()) continue;
                // The field is null only for an item without a field name. The lookup is done
                // before DisableControls, so an unknown field name that raises leaves no disabled
                // controls behind.
                items.emplace_back(item,
                                   item->FieldName().empty() ? nullptr : dataSet_->FieldByName(item->FieldName()));
            }
            dataSet_->DisableControls();
            try {
                SumList_ClearVirtual();
                // First and Next scroll the dataset, and its AfterScroll handler would otherwise
                // be able to start a pass inside this one. The same flag holds off the master's
                // handler.
                changing_ = true;
                for (dataSet_->First(); !dataSet_->Eof(); dataSet_->Next()) {
                    for (auto& [item, field] : items) {
                        switch (item->GroupOperation()) {
                        case goSum:
                            if (!field->IsNull()) item->SumValue = item->SumValue + SumList_Amount(field);
                            break;
                        case goAvg:
                            if (!field->IsNull()) ++item->FNotNullCount;
                            // A null adds zero here and is not counted above, so 10.00, null and
                            // 5.00 give 15.00 over 2, an average of 7.50.
                            item->FSumAvg = item->FSumAvg + SumList_Amount(field);
                            break;
                        case goCount:
                            // Without a field name every record counts; with one, only records
                            // where that field is not null.
                            if (!field || !field->IsNull()) item->SumValue = item->SumValue + Currency(1);
                            break;
                        }
                    }
                    if (numbering) virtualRecords_list_.push_back(dataSet_->Bookmark());
                }
                // The walk leaves the cursor on the first record, not on the record that was
                // current before the pass.
                dataSet_->First();
                for (auto& [item, field] : items)
                    if (item->GroupOperation() == goAvg)
                        item->SumValue = SumList_Average(item->FSumAvg, item->FNotNullCount);
            } catch (...) {
                // DisableControls is a nested count, so the failing path must balance it as well
                // before the exception moves on.
                dataSet_->EnableControls();
                throw;
            }
            dataSet_->EnableControls();
        }
        if (OnAfterRecalcAll) OnAfterRecalcAll(this);
    } catch (...) {
        finish();
        throw;
    }
    finish();
}

// ---- incremental updates

void TDBSumListProducer::DataSetAfterEdit(TDataSet* DataSet) {
    if (active_) {
        for (int i = 0; i < sumCollection_->Count(); ++i) {
            TDBSum* item = sumCollection_->GetItem(i);
            if (!item->Computes()) continue;
            TField* field = item->FieldName().empty() ? nullptr : dataSet_->FieldByName(item->FieldName());
            if (item->GroupOperation() == goCount) {
                item->FBeforeValue = Currency(!field || !field->IsNull() ? 1 : 0);
            } else {
                item->FBeforeValue = SumList_Amount(field);
                item->FBeforeVarValue = field->Value();
            }
        }
    }
    if (oldAfterEdit_) oldAfterEdit_(DataSet);
}

// A new record has contributed nothing yet, so its earlier amount is zero and its earlier value
// null. DataSetAfterPost can then treat inserts and edits alike.
void TDBSumListProducer::DataSetAfterInsert(TDataSet* DataSet) {
    if (active_) {
        for (int i = 0; i < sumCollection_->Count(); ++i) {
            TDBSum* item = sumCollection_->GetItem(i);
            if (!item->Computes()) continue;
            if (item->GroupOperation() == goCount) {
                TField* field = item->FieldName().empty() ? nullptr : dataSet_->FieldByName(item->FieldName());
                // Gives 0 for an item without a field name, unlike the edit case, so that posting
                // the new record raises the count by 1.
                item->FBeforeValue = Currency(field && !field->IsNull() ? 1 : 0);
            } else {
                item->FBeforeValue = Currency();
                item->FBeforeVarValue = Variant::Null();
            }
        }
        if (!dataSet_->IsSequenced() && virtualRecords_) {
            const db::TBookmarkStr bookmark = dataSet_->Bookmark();
            // A record that already has a bookmark joins the end of the list now. Without one,
            // placing it waits for the post, when a bookmark can be compared.
            if (!bookmark.empty())
                virtualRecords_list_.push_back(bookmark);
            else
                pendingInsert_ = true;
        }
    }
    if (oldAfterInsert_) oldAfterInsert_(DataSet);
}

// Adds the new contribution and takes off the one saved by DataSetAfterEdit or DataSetAfterInsert.
// Editing 5 to 8 under a sum of 100 gives 100 + 8 - 5 = 103; clearing the field instead gives 95.
void TDBSumListProducer::DataSetAfterPost(TDataSet* DataSet) {
    if (active_) {
        for (int i = 0; i < sumCollection_->Count(); ++i) {
            TDBSum* item = sumCollection_->GetItem(i);
            if (!item->Computes()) continue;
            TField* field = item->FieldName().empty() ? nullptr : dataSet_->FieldByName(item->FieldName());
            const bool isNull = field && field->IsNull();
            switch (item->GroupOperation()) {
            case goSum:
                item->SumValue = isNull ? item->SumValue - item->FBeforeValue
                                        : item->SumValue + SumList_Amount(field) - item->FBeforeValue;
                break;
            case goAvg:
                // The count moves only when the field crosses between null and non-null. With a
                // total of 30 over 3 records, changing a 6 to null leaves 24 over 2, so the
                // average becomes 12.
                if (isNull) {
                    if (!item->FBeforeVarValue.IsNull()) --item->FNotNullCount;
                    item->FSumAvg = item->FSumAvg - item->FBeforeValue;
                } else {
                    if (item->FBeforeVarValue.IsNull()) ++item->FNotNullCount;
                    item->FSumAvg = item->FSumAvg + SumList_Amount(field) - item->FBeforeValue;
                }
                item->SumValue = SumList_Average(item->FSumAvg, item->FNotNullCount);
                break;
            case goCount:
                // Filling a field that was null gives +1 - 0, changing one that had a value gives
                // +1 - 1, and clearing it gives -1.
                item->SumValue =
                    isNull ? item->SumValue - item->FBeforeValue : item->SumValue + Currency(1) - item->FBeforeValue;
                break;
            }
        }
        if (!dataSet_->IsSequenced() && virtualRecords_ && pendingInsert_) {
            // The posted record goes to its place in dataset order, searched from the last position found.
            const db::TBookmarkStr bookmark = dataSet_->Bookmark();
            const int n = VirtualRecordCount();
            // The last found position may be unset, or past the end after a deletion; the search
            // then starts at 0.
            int at = virtualPosition_ < 0 || virtualPosition_ >= n ? 0 : virtualPosition_;
            if (n == 0) {
                virtualRecords_list_.push_back(bookmark);
            } else if (dataSet_->CompareBookmarks(virtualRecords_list_[at], bookmark) < 0) {
                while (at < n && dataSet_->CompareBookmarks(virtualRecords_list_[at], bookmark) < 0) ++at;
                // The walk stopped at the first entry not below the new one. With bookmarks
                // ordered A, C, E and a start at A, D stops at index 2 and goes in before E.
                virtualRecords_list_.insert(virtualRecords_list_.begin() + at, bookmark);
            } else {
                while (at >= 0 && dataSet_->CompareBookmarks(virtualRecords_list_[at], bookmark) > 0) --at;
                // The walk down stops at the first entry not above the new one, or at -1, hence
                // the + 1. Starting at E in A, C, E, B stops at index 0 and goes in at 1; a record
                // below all others goes in at 0.
                virtualRecords_list_.insert(virtualRecords_list_.begin() + at + 1, bookmark);
            }
            pendingInsert_ = false;
        }
        DoSumListChanged();
    }
    if (oldAfterPost_) oldAfterPost_(DataSet);
}

// The earlier handler runs first: if it stops the deletion by raising, no result has been touched.
// The work is done before the delete because the record's values and bookmark are still readable
// then.
void TDBSumListProducer::DataSetBeforeDelete(TDataSet* DataSet) {
    if (oldBeforeDelete_) oldBeforeDelete_(DataSet);
    if (!active_) return;
    for (int i = 0; i < sumCollection_->Count(); ++i) {
        TDBSum* item = sumCollection_->GetItem(i);
        if (!item->Computes()) continue;
        TField* field = item->FieldName().empty() ? nullptr : dataSet_->FieldByName(item->FieldName());
        switch (item->GroupOperation()) {
        case goSum: item->SumValue = item->SumValue - SumList_Amount(field); break;
        case goAvg:
            item->FSumAvg = item->FSumAvg - SumList_Amount(field);
            if (!field->IsNull()) --item->FNotNullCount;
            item->SumValue = SumList_Average(item->FSumAvg, item->FNotNullCount);
            break;
        case goCount:
            if (!field || !field->IsNull()) item->SumValue = item->SumValue - Currency(1);
            break;
        }
    }
    if (!dataSet_->IsSequenced() && virtualRecords_) {
        const int at = FindVirtualRecord(dataSet_->Bookmark());
        if (at >= 0) virtualRecords_list_.erase(virtualRecords_list_.begin() + at);
    }
    DoSumListChanged();
}

// No result has to be rolled back, as edits and inserts alter the sums only when posted. Clearing
// the flag keeps a later post from inserting a bookmark for the abandoned record.
void TDBSumListProducer::DataSetAfterCancel(TDataSet* DataSet) {
    if (oldAfterCancel_) oldAfterCancel_(DataSet);
    pendingInsert_ = false;
}

// The pass comes before the dataset's own handler, which therefore already sees finished results.
void TDBSumListProducer::DataSetAfterOpen(TDataSet* DataSet) {
    RecalcAll();
    if (oldAfterOpen_) oldAfterOpen_(DataSet);
}

// The bookmarks are dropped even when the producer is inactive, since they mean nothing once the
// dataset is closed.
void TDBSumListProducer::DataSetAfterClose(TDataSet* DataSet) {
    if (active_) {
        ClearSumValues();
        DoSumListChanged();
        changing_ = false;
    }
    SumList_ClearVirtual();
    if (oldAfterClose_) oldAfterClose_(DataSet);
}

void TDBSumListProducer::DataSetAfterScroll(TDataSet* DataSet) {
    if (oldAfterScroll_) oldAfterScroll_(DataSet);
    if (changing_) return;
    // A new filter is noticed at the next scroll.
    if (dataSet_->Filtered() != oldFiltered_ || (dataSet_->Filtered() && dataSet_->Filter() != oldFilter_)) RecalcAll();
}

// Another master record can bring a different set of detail records, so the results are rebuilt in
// full instead of adjusted.
void TDBSumListProducer::MasterDataSetAfterScroll(TDataSet* DataSet) {
    if (oldMasterAfterScroll_) oldMasterAfterScroll_(DataSet);
    if (!changing_) RecalcAll();
}

// ---- virtual record numbers

bool TDBSumListProducer::SumList_VirtualInForce() {
    return dataSet_ && !dataSet_->IsSequenced() && virtualRecords_ && active_;
}

// Returns a zero-based index, or -1 if the bookmark is not listed. It starts at the last hit and
// walks in the direction the first comparison gives, so moving to a neighbouring record costs few
// comparisons. This relies on the list being in CompareBookmarks order.
int TDBSumListProducer::FindVirtualRecord(const db::TBookmarkStr& Bookmark) {
    const int n = VirtualRecordCount();
    if (n == 0) return -1;
    int at = virtualPosition_ < 0 || virtualPosition_ >= n ? 0 : virtualPosition_;
    int c = dataSet_->CompareBookmarks(virtualRecords_list_[at], Bookmark);
    if (c > 0) {
        while (at >= 0 && (c = dataSet_->CompareBookmarks(virtualRecords_list_[at], Bookmark)) != 0) --at;
    } else if (c < 0) {
        while (at < n && (c = dataSet_->CompareBookmarks(virtualRecords_list_[at], Bookmark)) != 0) ++at;
        if (at >= n) at = -1;
    }
    // A failed search keeps the previous position as the next starting point.
    if (at >= 0) virtualPosition_ = at;
    return at;
}

int TDBSumListProducer::GetRecNo() {
    // Turns the index into a one-based number: index 4 becomes 5, and a record not in the list, at
    // -1, becomes 0.
    if (SumList_VirtualInForce()) return FindVirtualRecord(dataSet_->Bookmark()) + 1;
    return dataSet_ ? dataSet_->RecNo() : 0;
}

void TDBSumListProducer::SetRecNo(int Value) {
    if (SumList_VirtualInForce()) {
        // Numbers are one-based, and one outside 1 to the record count is ignored without moving
        // the cursor.
        if (Value >= 1 && Value <= VirtualRecordCount())
            dataSet_->GotoBookmark(virtualRecords_list_[static_cast<size_t>(Value - 1)]);
        return;
    }
    if (dataSet_) dataSet_->SetRecNo(Value);
}

int TDBSumListProducer::RecordCount() {
    if (SumList_VirtualInForce()) return VirtualRecordCount();
    return dataSet_ ? dataSet_->RecordCount() : 0;
}

bool TDBSumListProducer::IsSequenced() {
    if (!dataSet_) return false;
    if (dataSet_->IsSequenced()) return true;
    // An empty list is accepted only when the dataset is empty too, at both Bof and Eof. An empty
    // list beside existing records means there are no numbers to offer.
    return virtualRecords_ && active_ && (VirtualRecordCount() > 0 || (dataSet_->Bof() && dataSet_->Eof()));
}

// ---- the component -------------------------------------------------------------------------------------------------

TDBSumList::TDBSumList(vcl::TComponent* AOwner)
    : vcl::TComponent(AOwner), producer_(std::make_unique<TDBSumListProducer>(this)) {}

TDBSumList::~TDBSumList() {
    // The producer's destructor reads its owner's ComponentState, so it is destroyed while the
    // component is still whole.
    producer_.reset();
}

void TDBSumList::DescribeClass(TClassBuilder& p) {
    p.Prop("Active", &TDBSumList::Active, &TDBSumList::SetActive).Default(true);
    p.Prop("DataSet", &TDBSumList::DataSet, &TDBSumList::SetDataSet);
    p.Prop("ExternalRecalc", &TDBSumList::ExternalRecalc, &TDBSumList::SetExternalRecalc).Default(false);
    p.Prop("SumCollection", &TDBSumList::SumCollection, &TDBSumList::SetSumCollection);
    p.Prop("VirtualRecords", &TDBSumList::VirtualRecords, &TDBSumList::SetVirtualRecords).Default(false);
    // The producer's events, published by the component.
    p.Prop<TDBSumList>(
        "SumListChanged", [](const TDBSumList& s) { return s.Producer()->SumListChanged; },
        [](TDBSumList& s, vcl::TNotifyEvent e) { s.Producer()->SumListChanged = e; });
    p.Prop<TDBSumList>(
        "OnAfterRecalcAll", [](const TDBSumList& s) { return s.Producer()->OnAfterRecalcAll; },
        [](TDBSumList& s, vcl::TNotifyEvent e) { s.Producer()->OnAfterRecalcAll = e; });
    p.Prop<TDBSumList>(
        "OnRecalcAll", [](const TDBSumList& s) { return s.Producer()->OnRecalcAll; },
        [](TDBSumList& s, vcl::TNotifyEvent e) { s.Producer()->OnRecalcAll = e; });
}

void TDBSumList::SetDataSet(db::TDataSet* Value) {
    producer_->SetDataSet(Value);
    // Asks the dataset to report its destruction, which reaches Notification below even if the
    // dataset belongs to another owner.
    if (Value) Value->FreeNotification(this);
}

void TDBSumList::Loaded() {
    // The inherited call ends the loading state; before it, OwnerBlocks would keep the producer
    // from hooking and summing.
    vcl::TComponent::Loaded();
    producer_->Loaded();
}

void TDBSumList::Notification(vcl::TComponent* AComponent, vcl::TOperation Operation) {
    vcl::TComponent::Notification(AComponent, Operation);
    // Other components being removed are ignored; only the loss of the current dataset makes the
    // producer let go of it.
    if (Operation == vcl::opRemove && AComponent == producer_->DataSet()) producer_->DataSetGone();
}
