// The lookup grid (TDBLookupGridEh) and its drop-down form (TPopupDataGridEh): key and list resolution, choosing a
// row by keys, mouse and search, the special row, the scroll bar that stands for the list dataset, and the
// arithmetic between rows and height. The lookup combo box that drops it down is DBLookupEh.cpp.
#include "grid/DBLookupGridsEh.h"

#include "grid/DBGridEhInplace.h"
#include "grid/GridConsts.h"
#include "platform/gdi/Draw.h"
#include "platform/rtl/CaseFold.h"
#include "platform/wm/Input.h"
#include "platform/wm/Queue.h"
#include "platform/wm/ScrollBar.h"
#include "platform/wm/Window.h"

#include <algorithm>

using namespace vcl;
using gdi::TRect;

namespace {

// One time stamp for the keyboard search of every lookup grid.
uint32_t LookupGrid_LastSearchTick = 0;

// Tells whether type-ahead search can use the field. Null gives false, so ProcessSearchKey may
// pass listField_ while no list is resolved; lookup and plain calculated fields are turned down
// even when they hold text.
bool LookupGrid_IsStringField(db::TField* Field) {
    return Field && (Field->FieldKind() == db::fkData || Field->FieldKind() == db::fkInternalCalc) &&
           (Field->DataType() == db::ftString || Field->DataType() == db::ftWideString);
}

// A special-row cell as CellsText holds it: quoted, with quotes inside doubled.
std::string LookupGrid_QuoteCell(const std::string& Cell) {
    // For example, the cell a"b comes back as "a""b". The quotes also keep a semicolon inside a
    // cell from being read as the separator that LookupGrid_MoveSpecCells puts between cells.
    std::string quoted = "\"";
    for (char c : Cell) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    return quoted + "\"";
}

// What runs while it lives is the user's own key or mouse action (the drop-down tells its owner of the keys it
// chooses then), also when it raises.
class LookupGrid_UserAction {
public:
    // The former value is saved and put back, rather than false, so that an inner scope ending
    // inside an outer one does not end the user's action too early.
    explicit LookupGrid_UserAction(bool& Flag) : flag_(Flag), saved_(Flag) { flag_ = true; }
    ~LookupGrid_UserAction() { flag_ = saved_; }
    LookupGrid_UserAction(const LookupGrid_UserAction&) = delete;
    LookupGrid_UserAction& operator=(const LookupGrid_UserAction&) = delete;

private:
    // A reference to the owner's flag, not a copy: the flag has to outlive this object.
    bool& flag_;
    bool saved_;
};

} // namespace

// ---- the key data link ---------------------------------------------------------------------------------------------

void TLookupGridDataLinkEh::ActiveChanged() {
    grid_->UpdateDataFields();
}

void TLookupGridDataLinkEh::LayoutChanged() {
    grid_->UpdateDataFields();
}

void TLookupGridDataLinkEh::RecordChanged(db::TField* Field) {
    grid_->DataLinkRecordChanged(Field);
}

void TLookupGridDataLinkEh::FocusControl(db::TField** Field) {
    // The whole DataField text is compared, so a grid bound to several fields does not answer for
    // one of them. Clearing the caller's pointer marks the request as taken, before the focus
    // moves.
    if (*Field && grid_->DataField() == (*Field)->FieldName() && grid_->CanFocus()) {
        *Field = nullptr;
        grid_->SetFocus();
    }
}

// ---- construction --------------------------------------------------------------------------------------------------

TDBLookupGridEh::TDBLookupGridEh(TComponent* AOwner) : TCustomDBGridEh(AOwner, ClassOf<TDBLookupGridColumnEh>()) {
    // The setters here run before specRow_ exists and can already reach this class's own
    // overrides, which is why GetSubTitleRows, SetBounds and UpdateScrollBar test specRow_ for
    // null. Keep those tests when the order here changes.
    SetControlStyle(ControlStyle() + csReplicatable);
    SetParentColor(false);
    SetOptions({dgColLines, dgRowSelect});
    SetOptionsEh(OptionsEh() + dghTraceColSizing);
    VertScrollBar()->Tracking = true;
    HorzScrollBar()->Tracking = true;
    SetFlat(true);
    SetDrawMemoText(true);
    SetTabStop(false);
    SetVTitleMargin(5);
    dataLink_ = std::make_unique<TLookupGridDataLinkEh>(this);
    internalSource_ = std::make_unique<db::TDataSource>(nullptr);
    specRow_ = std::make_unique<TSpecRowEh>(this);
    specRow_->OnChanged = TNotifyEvent(this, &TDBLookupGridEh::SpecRowChanged);
    // A virtual call made inside the base constructor cannot reach this class's
    // CreateColumnDefValues, so the default values are made here, once the object has its own
    // type.
    RecreateColumnDefValues();
}

TColumnDefValuesEh* TDBLookupGridEh::CreateColumnDefValues() {
    return new TDBLookupGridColumnDefValuesEh(this);
}

void TDBLookupGridColumnDefValuesEh::DescribeClass(TClassBuilder& p) {
    using C = TColumnDefValuesEh;
    p.Prop("EndEllipsis", &C::EndEllipsis, &C::SetEndEllipsis).Default(false);
    p.Prop("Title", &C::Title, &C::SetTitle);
    p.Prop("ToolTips", &C::ToolTips).Default(false);
}

TDBLookupGridEh::~TDBLookupGridEh() {
    // The special row's callback goes first, so that nothing during the teardown enters
    // SpecRowChanged. Both links are then detached in the destructor's body, while the members
    // their reactions use (field lists, key value, special row) still exist.
    specRow_->OnChanged = {};
    dataLink_->SetDataSource(nullptr);
    TCustomDBGridEh::SetDataSource(nullptr);
    listFields_.clear();
}

void TDBLookupGridEh::DescribeClass(TClassBuilder& p) {
    p.Prop("DataField", &TDBLookupGridEh::DataField, &TDBLookupGridEh::SetDataField).Default(std::string());
    p.Prop("KeyField", &TDBLookupGridEh::KeyField, &TDBLookupGridEh::SetKeyField).Default(std::string());
    p.Prop("ListField", &TDBLookupGridEh::ListField, &TDBLookupGridEh::SetListField).Default(std::string());
}

void TDBLookupGridEh::Notification(TComponent* AComponent, TOperation Operation) {
    TCustomDBGridEh::Notification(AComponent, Operation);
    // The removed component may be the source of the key link; the link then lets go of it before
    // it is destroyed. dataLink_ is tested because a notification can come while the link does not
    // exist.
    if (Operation == opRemove && dataLink_ && AComponent == dataLink_->DataSource()) SetKeyDataSource(nullptr);
}

// ---- the key side --------------------------------------------------------------------------------------------------

// A source or field that is refused (a circle with the list, a field the dataset lacks) leaves the previous one in
// place: the grid must not stay linked to a dataset it may not write into.
void TDBLookupGridEh::SetKeyDataSource(db::TDataSource* Value) {
    db::TDataSource* previous = dataLink_->DataSource();
    if (Value == previous) return;
    // Asks the source to report its own destruction, which Notification above answers by unlinking
    // it.
    if (Value) Value->FreeNotification(this);
    // The key fields are looked up anew even when the link stays active (from one open dataset to another).
    try {
        dataLink_->SetDataSource(Value);
        UpdateDataFields();
    } catch (...) {
        dataLink_->SetDataSource(previous);
        UpdateDataFields();
        throw;
    }
}

void TDBLookupGridEh::SetDataField(const std::string& Value) {
    SetResolvedFieldNameEh(dataFieldName_, Value, [this] { UpdateDataFields(); });
}

// Called from both sides, UpdateDataFields and LookupGrid_ResolveListFields, because either the
// key source or the list can be the one set last. With no active list or no key source there is
// nothing to compare and the check passes.
void TDBLookupGridEh::LookupGrid_CheckNotCircular() {
    db::TDataSet* list = DataLink()->Active() ? DataLink()->DataSet() : nullptr;
    if (list && dataLink_->DataSource() && list->IsLinkedTo(dataLink_->DataSource()))
        throw db::EDatabaseError(gridmsg::SCircularDataLink);
}

// In lookup mode the key field and the list source come from the lookup field itself, so their
// setters refuse a value instead of letting it be overwritten.
void TDBLookupGridEh::LookupGrid_CheckNotLookup() {
    if (lookupMode_) throw db::EDatabaseError(gridmsg::SPropDefByLookup);
}

// Works in a fixed order: the old fields are dropped, the new ones resolved, the lookup mode set
// from them, and last the key read from the current record. Dropping them first means that a
// resolution that raises leaves no pointers to fields of the former dataset.
void TDBLookupGridEh::UpdateDataFields() {
    dataFields_.clear();
    keyDataFields_.clear();
    keyDataFieldNames_.clear();
    if (dataLink_->Active() && !dataFieldName_.empty()) {
        LookupGrid_CheckNotCircular();
        ResolveLookupDataFieldsEh(dataLink_->DataSet(), this, dataFieldName_, dataFields_, keyDataFields_,
                                  keyDataFieldNames_);
    }
    LookupGrid_SetLookupMode(IsLookupDataFieldEh(dataFields_));
    DataLinkRecordChanged(nullptr);
}

// Moves the grid between a list the program gives and the one a lookup field brings. Leaving the
// mode does not bring back an earlier list source or key field: both end up empty and have to be
// set again.
void TDBLookupGridEh::LookupGrid_SetLookupMode(bool Value) {
    if (Value == lookupMode_) return;
    if (Value) {
        SetLookupModeListEh(dataFields_[0], *internalSource_, keyFieldName_);
        // The flag is set before the source is linked, because linking can run LinkActive and so
        // LookupGrid_ResolveListFields, which reads it to choose the lookup field.
        // TCustomDBGridEh's setter is called because SetListSource refuses to work in lookup mode.
        lookupMode_ = true;
        TCustomDBGridEh::SetDataSource(internalSource_.get());
    } else {
        lookupMode_ = false;
        TCustomDBGridEh::SetDataSource(nullptr);
        SetLookupModeListEh(nullptr, *internalSource_, keyFieldName_);
    }
    UpdateListFields();
}

// A null Field stands for the whole record and reads the key anew; a given field counts only if it
// is one of the key fields, so edits elsewhere in the record do not move the list.
void TDBLookupGridEh::DataLinkRecordChanged(db::TField* Field) {
    if (Field && std::find(keyDataFields_.begin(), keyDataFields_.end(), Field) == keyDataFields_.end()) return;
    if (keyDataFields_.empty()) {
        // No key fields but an active link leaves no key to show, so it becomes Null. With an
        // inactive link the value is kept: an unbound grid holds its choice in keyValue_ alone.
        if (dataLink_->Active()) SetKeyValue(rtl::Null());
        return;
    }
    SetKeyValue(dataLink_->DataSet()->FieldValues(keyDataFieldNames_));
}

void TDBLookupGridEh::SetKeyValue(const rtl::Variant& Value) {
    // An equal value stops here. When a choice is written into the key fields, the link may report
    // the same value several times, and the list is moved and the event raised just once.
    if (VarEquals(keyValue_, Value)) return;
    keyValue_ = Value;
    KeyValueChanged();
}

// ---- the list side -------------------------------------------------------------------------------------------------

void TDBLookupGridEh::LookupGrid_SetListName(std::string& Name, const std::string& Value) {
    if (SetResolvedFieldNameEh(Name, Value, [this] { UpdateListFields(); })) UpdateColumnsList();
}

void TDBLookupGridEh::SetKeyField(const std::string& Value) {
    LookupGrid_CheckNotLookup();
    LookupGrid_SetListName(keyFieldName_, Value);
}

void TDBLookupGridEh::SetListField(const std::string& Value) {
    LookupGrid_SetListName(listFieldName_, Value);
}

void TDBLookupGridEh::SetListSource(db::TDataSource* Value) {
    LookupGrid_CheckNotLookup();
    db::TDataSource* previous = DataSource();
    // Linking an open list can reach LookupGrid_CheckNotCircular by way of LinkActive and
    // UpdateListFields. If that raises, the former source is linked again before the error goes on
    // to the caller.
    try {
        TCustomDBGridEh::SetDataSource(Value);
    } catch (...) {
        TCustomDBGridEh::SetDataSource(previous);
        throw;
    }
}

// Splits what is shown from what is written. If the data field City is a lookup field whose
// KeyFields is "CityId", DataFields holds City while KeyDataFields and the names hold CityId. For
// ordinary fields "A;B" both lists are the same and the names come out as "A;B".
void ResolveLookupDataFieldsEh(db::TDataSet* DataSet, vcl::TComponent* AComponent, const std::string& DataFieldNames,
                               TFieldsArrEh& DataFields, TFieldsArrEh& KeyDataFields, std::string& KeyDataFieldNames) {
    DataFields = GetFieldsProperty(DataSet, AComponent, DataFieldNames);
    KeyDataFields =
        IsLookupDataFieldEh(DataFields) ? GetFieldsProperty(DataSet, AComponent, DataFields[0]->KeyFields) : DataFields;
    KeyDataFieldNames = JoinFieldNamesEh(KeyDataFields);
}

// KeyFieldName is the caller's own variable and is overwritten either way. Clearing it for a null
// LookupField keeps UpdateListFields from resolving a list, since that needs a key field name.
void SetLookupModeListEh(db::TField* LookupField, db::TDataSource& InternalSource, std::string& KeyFieldName) {
    if (LookupField) {
        InternalSource.SetDataSet(LookupField->LookupDataSet());
        KeyFieldName = LookupField->LookupKeyFields;
    } else {
        KeyFieldName.clear();
        InternalSource.SetDataSet(nullptr);
    }
}

// Fields A and B give "A;B", and no fields give an empty string. This is the form in which
// FieldValues and DataSetSetFieldValues are handed the names in this code.
std::string JoinFieldNamesEh(const TFieldsArrEh& Fields) {
    std::string names;
    for (db::TField* field : Fields) {
        if (!names.empty()) names += ';';
        names += field->FieldName();
    }
    return names;
}

// Fills the key and list fields and returns the field that stands for the key as text. With list
// fields Name and City, ShownIndex 1 returns City, while -1 or 5 falls back to Name. Null comes
// back only if neither list nor key fields are named, and the callers take that as having no list.
db::TField* ResolveLookupListFieldsEh(db::TDataSet* DataSet, TComponent* AComponent, const std::string& KeyFieldNames,
                                      const std::string& ListFieldNames, db::TField* LookupField, int ShownIndex,
                                      TFieldsArrEh& KeyFields, std::vector<db::TField*>& ListFields) {
    KeyFields = GetFieldsProperty(DataSet, AComponent, KeyFieldNames);
    try {
        ListFields = DataSet->GetFieldList(ListFieldNames);
    } catch (const db::EDatabaseError&) {
        throw db::EDatabaseError(rtl::Format("Field '%s' not found", ListFieldNames));
    }
    // A lookup field settles the shown field itself: its result field is returned whatever
    // ShownIndex says, and goes in front as the first column if the list names leave it out.
    if (LookupField) {
        db::TField* result = DataSet->FieldByName(LookupField->LookupResultField);
        if (std::find(ListFields.begin(), ListFields.end(), result) == ListFields.end())
            ListFields.insert(ListFields.begin(), result);
        return result;
    }
    // Without named list fields the list shows its keys.
    if (ListFields.empty()) ListFields = KeyFields;
    if (ListFields.empty()) return nullptr;
    const bool inside = ShownIndex >= 0 && ShownIndex < static_cast<int>(ListFields.size());
    return ListFields[inside ? static_cast<size_t>(ShownIndex) : 0];
}

void TDBLookupGridEh::LookupGrid_ResolveListFields() {
    LookupGrid_CheckNotCircular();
    listField_ =
        ResolveLookupListFieldsEh(DataLink()->DataSet(), this, keyFieldName_, listFieldName_,
                                  lookupMode_ ? dataFields_[0] : nullptr, listFieldIndex_, listKeyFields_, listFields_);
    // Set last, from the finished result. If resolving raises, the flag keeps the false that
    // UpdateListFields gave it, and LocateKey, GetKeyIndex and CanModify go on refusing to use
    // half-filled field lists.
    listActive_ = listField_ != nullptr;
}

// Switches the list off before emptying its fields, so code reached in between sees an inactive
// list and not an active one without fields. The list becomes active again only with an open
// dataset and a key field name.
void TDBLookupGridEh::UpdateListFields() {
    listActive_ = false;
    listField_ = nullptr;
    listFields_.clear();
    listKeyFields_.clear();
    // Whatever happens, the view follows the key (or the emptied list).
    struct Finally {
        // The destructor does the work, so it also runs when resolving raises. An active list is
        // moved to the key; an inactive one gets its counts, scroll bar and focus row reset.
        TDBLookupGridEh* grid;
        ~Finally() {
            if (grid->listActive_)
                grid->KeyValueChanged();
            else
                grid->ListLinkDataChanged();
        }
    } finally{this};
    if (DataLink()->Active() && !keyFieldName_.empty()) LookupGrid_ResolveListFields();
}

// One key field wants a single value, several want an array with one element for each. For two
// fields an array with bounds 0 and 1 fits, since 1 - 0 + 1 = 2. With no fields nothing fits, so a
// value of the wrong shape is not handed to Locate.
bool TDBLookupGridEh::CompatibleVarValue(const TFieldsArrEh& Fields, const rtl::Variant& Value) {
    if (Fields.size() == 1) return !rtl::VarIsArray(Value);
    return Fields.size() > 1 && rtl::VarIsArray(Value) &&
           rtl::VarArrayHighBound(Value, 1) - rtl::VarArrayLowBound(Value, 1) + 1 == static_cast<int>(Fields.size());
}

// Moves the list dataset to the key's record and tells whether it was found, so calling it is more
// than a question. A Null or empty key is not searched for, and a search that raises, say over a
// value the field cannot take, counts as not found.
bool TDBLookupGridEh::LocateKey() {
    if (rtl::VarIsNull(keyValue_) || rtl::VarIsEmpty(keyValue_) || !listActive_) return false;
    db::TDataSet* dataSet = DataLink()->DataSet();
    if (!dataSet || !dataSet->Active() || !CompatibleVarValue(listKeyFields_, keyValue_)) return false;
    try {
        // The search gets its own copy, because moving the list can run handlers that change
        // keyValue_ while Locate is still using the value.
        const rtl::Variant key = keyValue_;
        return dataSet->Locate(keyFieldName_, key, 0);
    } catch (const rtl::Exception&) {
        return false;
    }
}

// Reads the record the data link points at, which need not be the one chosen: GetKeyIndex shifts
// that pointer to test each row, and HighlightDataCellColor counts on it standing at the row being
// drawn.
rtl::Variant TDBLookupGridEh::LookupGrid_CurrentListKey() {
    return DataLink()->DataSet()->FieldValues(keyFieldName_);
}

// Brings the special row, the list's position and the focus row in line with keyValue_, and only
// then raises the event, so a handler finds them agreeing. While selecting_ is set the list is
// left where it stands, because the choice came from its current record or from the special row.
void TDBLookupGridEh::KeyValueChanged() {
    if (specRow_->Visible()) {
        specRow_->Selected = specRow_->LocateKey(keyValue_);
        // A special row that also stands for unknown keys gets the key only after the list has
        // been searched. If the key is 7 and no record has it, the row becomes selected and the
        // list below is not sent to its first record.
        if (!specRow_->Selected && !selecting_ && specRow_->ShowIfNotInKeyList()) {
            if (LocateKey())
                ListLinkDataChanged();
            else
                specRow_->Selected = true;
        }
    } else {
        specRow_->Selected = false;
    }
    if (listActive_ && !selecting_) {
        // A key found nowhere sends the list to its first record, unless the special row has taken
        // it; then the list keeps its place and only the view is refreshed.
        if (LocateKey() || specRow_->Selected)
            ListLinkDataChanged();
        else
            DataLink()->DataSet()->First();
    }
    UpdateActive();
    if (HandleAllocated()) Invalidate();
    if (OnKeyValueChanged_) OnKeyValueChanged_(this);
}

// Takes over the link's window of records after any change: the active record's place in it and
// how many records it holds, or zeros for an inactive list.
void TDBLookupGridEh::ListLinkDataChanged() {
    if (listActive_) {
        listActiveRecord_ = DataLink()->ActiveRecord();
        listRecordCount_ = DataLink()->RecordCount();
    } else {
        listActiveRecord_ = 0;
        listRecordCount_ = 0;
    }
    // Without a window only the counts are updated. CreateWnd calls this again once there is
    // something to scroll and paint.
    if (HandleAllocated()) {
        UpdateScrollBar();
        UpdateActive();
        Invalidate();
    }
}

void TDBLookupGridEh::GetDatasetFieldList(std::vector<db::TField*>& FieldList) {
    if (listActive_)
        FieldList = listFields_;
    else
        TCustomDBGridEh::GetDatasetFieldList(FieldList);
}

// Default columns follow the list fields and their order. Customized columns carry field names of
// their own, so they are left to the inherited mapping, as is a grid without an active list.
void TDBLookupGridEh::DefineFieldMap() {
    if (Columns()->State() == csCustomized || !listActive_) {
        TCustomDBGridEh::DefineFieldMap();
        return;
    }
    DataLink()->SparseMap = false;
    for (db::TField* field : listFields_) DataLink()->AddMapping(field->FieldName());
}

// Lays out the columns, fits them if asked, and sets the height last, because fitting can take
// away a horizontal bar that the height has to allow for. The guard keeps the size messages raised
// on the way from starting another fit in WndProc, and stops this method from entering itself.
void TDBLookupGridEh::UpdateColumnsList() {
    if (inColumnsGuard_) return;
    inColumnsGuard_ = true;
    try {
        LayoutChanged();
        if (autoFitColWidths_) LookupGrid_FitColumns();
        SetListRowCount(rowCount_);
    } catch (...) {
        inColumnsGuard_ = false;
        throw;
    }
    inColumnsGuard_ = false;
}

// The grid fits the columns to its width once, in the proportion of their fitted widths so far. The widths it gives
// become the fitted widths and stay when its own fitting goes off again: the columns keep them until the next size
// change. Their own widths come back when the list stops fitting them (LookupGrid_RestoreOwnWidths).
void TDBLookupGridEh::LookupGrid_FitColumns() {
    // There is no width to fit to before the window exists.
    if (!HandleAllocated()) return;
    TDBGridColumnsEh* columns = Columns();
    SetAutoFitColWidths(true);
    for (int i = 0; i < columns->Count(); ++i) columns->GetColumn(i)->InitWidth = columns->GetColumn(i)->Width();
    SetAutoFitColWidths(false);
}

// A column sized by hand while the columns fit the width: the grid takes the columns' widths (wider or narrower by
// what the column changed) and they become the fitted widths.
void TDBLookupGridEh::ColWidthsChanged() {
    TCustomDBGridEh::ColWidthsChanged();
    // Only a column the user is dragging gets past this test. Width changes made by the fitting,
    // or under the guard, would otherwise resize the grid, which would fit the columns again.
    if (!autoFitColWidths_ || inColumnsGuard_ || !HandleAllocated() || GridState() != gsColSizing) return;
    inColumnsGuard_ = true;
    try {
        TDBGridColumnsEh* columns = Columns();
        // The new widths have to be stored before the next call, since GetColumnsWidthToFit adds
        // up InitWidth while the columns are fitted.
        for (int i = 0; i < columns->Count(); ++i) columns->GetColumn(i)->InitWidth = columns->GetColumn(i)->Width();
        SetClientWidth(GetColumnsWidthToFit());
        // The columns show whole at these widths now: they are the widths the user gave them.
        LookupGrid_KeepOwnWidths();
    } catch (...) {
        inColumnsGuard_ = false;
        throw;
    }
    inColumnsGuard_ = false;
}

// ---- data-link reactions of the list -------------------------------------------------------------------------------

void TDBLookupGridEh::LinkActive(bool Value) {
    // The list fields are resolved before the inherited reaction, because the column layout asks
    // for them through GetDatasetFieldList and DefineFieldMap. The key is applied once more
    // afterwards, when the rows are there to be searched.
    UpdateListFields();
    TCustomDBGridEh::LinkActive(Value);
    if (Value) KeyValueChanged();
}

void TDBLookupGridEh::DataChanged() {
    TCustomDBGridEh::DataChanged();
    ListLinkDataChanged();
}

void TDBLookupGridEh::Scroll(int Distance) {
    // The lock covers just the inherited scroll and is released when that raises, too. Counts,
    // scroll bar and focus row are refreshed after it, with the rows in their new place.
    BeginUpdate();
    try {
        TCustomDBGridEh::Scroll(Distance);
    } catch (...) {
        EndUpdate();
        throw;
    }
    EndUpdate();
    ListLinkDataChanged();
}

void TDBLookupGridEh::UpdateRowCount() {
    // Changing the buffer or row count below can lead back here; the inner call returns and the
    // outer one finishes.
    if (inUpdateRowCount_) return;
    inUpdateRowCount_ = true;
    try {
        TCustomDBGridEh::UpdateRowCount();
        // The band below the rows shows no record, not even one more that would fit there.
        if (GetGripBandHeight() > 0 && DataLink()->Active() && DataLink()->BufferCount() > rowCount_) {
            // With rowCount_ 7 and a buffer of 8, the eighth record would lie in the grip's band,
            // so the buffer is cut to 7. The grid's row count is then the records held plus the
            // rows above them, and the focus row is looked up again because the window may have
            // shifted.
            DataLink()->SetBufferCount(rowCount_);
            SetRowCount(DataLink()->RecordCount() + TopDataOffset());
            UpdateActive();
        }
    } catch (...) {
        inUpdateRowCount_ = false;
        throw;
    }
    inUpdateRowCount_ = false;
}

void TDBLookupGridEh::UpdateActive() {
    // A key that changes from outside ends a search; the search's own move keeps it.
    if (InplaceSearching() && !InplaceSearchMoving()) StopInplaceSearch();
    // Starts out false and becomes true only if the key's record is among the rows on screen, so
    // no focus frame is drawn round a row that does not hold the key.
    canDrawFocusRow_ = false;
    if (!DataLink()->Active() || !HandleAllocated() || IsLoading()) return;
    const int index = GetKeyIndex();
    if (index < 0) return;
    // Record rows start below the titles and the special row: with one of each, TopDataOffset is 2
    // and the record at index 2 is grid row 4.
    const int row = index + TopDataOffset();
    if (row < RowCount() && row >= FixedRows()) {
        if (row != Row()) {
            if (!Options().Contains(dgAlwaysShowEditor)) HideEditor();
            MoveColRow(Col(), row, false, false);
        }
        canDrawFocusRow_ = true;
    }
}

// Finds the key among the records the link holds for the screen and gives its index, or -1. A
// result of -1 does not mean that the list lacks the key, only that its record is not in view;
// LocateKey searches the whole dataset.
int TDBLookupGridEh::GetKeyIndex() {
    if (rtl::VarIsNull(keyValue_) || rtl::VarIsEmpty(keyValue_) || !listActive_ || !DataLink()->Active()) return -1;
    const int saved = DataLink()->ActiveRecord();
    int found = -1;
    for (int i = 0; i < DataLink()->RecordCount() && found < 0; ++i) {
        DataLink()->SetActiveRecord(i);
        if (VarEquals(LookupGrid_CurrentListKey(), keyValue_)) found = i;
    }
    // The loop shifts the link's active record without moving the dataset, so it has to be put
    // back; otherwise the grid would take the last tested row for the current one.
    DataLink()->SetActiveRecord(saved);
    return found;
}

bool TDBLookupGridEh::CanDrawFocusRowRect() {
    return canDrawFocusRow_ && !IsDesigning() && Options().Contains(dgRowSelect) && DefaultDrawing();
}

bool TDBLookupGridEh::CellHave3DRect(int ACol, int ARow, const TRect& ARect, TGridDrawState AState) {
    if (specRow_->Visible() && ARow == TopDataOffset() - 1) return false;
    return TCustomDBGridEh::CellHave3DRect(ACol, ARow, ARect, AState);
}

// Colours the cells of the record that holds the key, comparing the record being drawn with
// keyValue_. The highlight follows the key and not the dataset's cursor, so it stays on the chosen
// record when the wheel or scroll bar moves the list.
bool TDBLookupGridEh::HighlightDataCellColor(int, int, const std::string&, TGridDrawState, gdi::TColor& AColor,
                                             TFont* AFont) {
    if (!listActive_ || UpdateLock() != 0 || rtl::VarIsNull(keyValue_) || rtl::VarIsEmpty(keyValue_)) return false;
    if (!VarEquals(LookupGrid_CurrentListKey(), keyValue_)) return false;
    AColor = gdi::clHighlight;
    if (AFont) AFont->SetColor(gdi::clHighlightText);
    return true;
}

// ---- the special row -----------------------------------------------------------------------------------------------

int TDBLookupGridEh::GetSubTitleRows() const {
    // The special row counts as one more row under the titles, which makes it the last row above
    // the records. Drawing, mouse and size code rely on this and look for it at TopDataOffset() -
    // 1.
    return TCustomDBGridEh::GetSubTitleRows() + (specRow_ && specRow_->Visible() ? 1 : 0);
}

void TDBLookupGridEh::DrawSubTitleCell(int ACol, int ARow, int DataCol, TRect ARect, TGridDrawState AState) {
    if (!specRow_->Visible() || ARow != TopDataOffset() - 1) {
        TCustomDBGridEh::DrawSubTitleCell(ACol, ARow, DataCol, ARect, AState);
        return;
    }
    TCanvas* canvas = Canvas();
    TDBLookupGridColumnEh* column = LookupColumn(DataCol);
    TGridColumnSpecCellEh* cell = column ? column->SpecCell() : nullptr;
    // A lookup column's cell answers with its own font, colour and text, or with the special row's
    // where none is assigned. The row's own font and colour are used directly for a column of
    // another class, whose text stays empty.
    canvas->SetFont(cell ? cell->Font() : specRow_->Font());
    gdi::TColor color = cell ? cell->Color() : specRow_->Color();
    if (specRow_->Selected) {
        color = gdi::clHighlight;
        canvas->Font()->SetColor(gdi::clHighlightText);
    }
    canvas->Brush()->SetColor(color);
    const std::string text = cell ? cell->Text() : std::string();
    const TAlignment alignment = column ? column->Alignment() : taLeftJustify;
    WriteCellText(canvas, ARect, true, 2, 1, text, alignment, tlTop, false, false, 0, 0);
    if (specRow_->Selected && DataCol == static_cast<int>(VisibleColumns().size()) - 1 && HandleAllocated()) {
        // The focus frame round the whole row, once its last cell is drawn, where the row shows (from the right edge
        // in a list reading right to left).
        const TRect row = ShownRect(BoxRect(IndicatorOffset(), ARow, ColCount() - 1, ARow));
        // The last cell has left highlight colours on the canvas, so the frame gets the window's
        // colours instead.
        canvas->Font()->SetColor(gdi::clWindowText);
        canvas->Brush()->SetColor(gdi::clWindow);
        if (!gdi::IsRectEmpty(row)) canvas->DrawFocusRect(row);
    }
}

// Handles a change in the special row. While the form loads nothing is done, as the row's
// properties arrive one after another; CreateWnd measures the height later. rowCount_ is kept, so
// showing the row makes the grid taller by one row and does not cost a record.
void TDBLookupGridEh::SpecRowChanged(TObject*) {
    if (IsLoading()) return;
    specRowHeight_ = specRow_->Visible() ? GetSpecRowHeight() : 0;
    LayoutChanged();
    KeyValueChanged();
    SetListRowCount(rowCount_);
}

// ---- sizes ---------------------------------------------------------------------------------------------------------

int TDBLookupGridEh::GetDataRowHeight() {
    // With dgRowLines each row brings its line: a 17-pixel row and a 1-pixel line make 18. Heights
    // and row counts are both worked out from this sum, so they stay in step.
    return DefaultRowHeight() + (Options().Contains(dgRowLines) ? GridLineWidth() : 0);
}

int TDBLookupGridEh::GetSpecRowHeight() {
    return GetDataRowHeight();
}

// The title row alone: the line under it is drawn only with dgRowLines, and the height for the rows adds it then.
int TDBLookupGridEh::TitleRowHeight() {
    return Options().Contains(dgTitles) && RowCount() > 0 ? RowHeights(0) : 0;
}

// Everything between the outer height and the rows: the frame, a horizontal scroll bar if one
// shows, and the grip's band. Since the bar is part of it, the value changes when the bar comes or
// goes.
int TDBLookupGridEh::GetBorderSize() {
    return (HandleAllocated() ? Height() - ClientHeight() : 0) + GetGripBandHeight();
}

// The height of that many record rows under the titles and the special row, inside the frame (with the scroll bars
// the grid shows now) and above the grip's band.
int TDBLookupGridEh::LookupGrid_HeightForRows(int Rows) {
    // For example, a title of 20, a line of 1, seven rows of 18, a border of 2 and a special row
    // of 18 make 20 + 1 + 126 + 2 + 18 = 167.
    const int line = Options().Contains(dgRowLines) ? GridLineWidth() : 0;
    return TitleRowHeight() + line + Rows * GetDataRowHeight() + GetBorderSize() + specRowHeight_;
}

// Limits the request to 1 to 100 rows, so 0 becomes 1 and 250 becomes 100, and sets the height to
// match. SetBounds then works the count out again from that height and has to arrive at the same
// number.
void TDBLookupGridEh::SetListRowCount(int Value) {
    rowCount_ = std::clamp(Value, 1, 100);
    specRowHeight_ = specRow_->Visible() ? GetSpecRowHeight() : 0;
    SetHeight(LookupGrid_HeightForRows(rowCount_));
}

void TDBLookupGridEh::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
    // A size set before the special row exists, while the constructor runs, is passed on as it is.
    if (!specRow_) {
        TCustomDBGridEh::SetBounds(ALeft, ATop, AWidth, AHeight);
        return;
    }
    specRowHeight_ = specRow_->Visible() ? GetSpecRowHeight() : 0;
    // A new width alone keeps the rows; a height becomes whole rows.
    if (AHeight != Height() || AWidth == Width()) {
        // The reverse of LookupGrid_HeightForRows: a height of 167 less a border of 2, a title of
        // 20 and a special row of 18 leaves 127, and 127 / 18 gives 7 rows. The odd pixel is the
        // title's line, which the division drops. At least one row stays, however small the
        // height.
        const int room = AHeight - GetBorderSize() - TitleRowHeight() - specRowHeight_;
        rowCount_ = std::max(1, room / std::max(1, GetDataRowHeight()));
    }
    TCustomDBGridEh::SetBounds(ALeft, ATop, AWidth, LookupGrid_HeightForRows(rowCount_));
    // The new size can bring or take away a scroll bar: the record bar goes once the rows hold every record, and the
    // width it gives back can leave the columns no need of a horizontal bar. The height was measured with the bars
    // as they were; measured again with the bars as they are now, the rows keep their height and the band of a bar
    // that went does not stay as a blank row.
    for (int pass = 0; pass < 2 && LookupGrid_HeightForRows(rowCount_) != Height(); ++pass)
        TCustomDBGridEh::SetBounds(Left(), Top(), Width(), LookupGrid_HeightForRows(rowCount_));
}

void TDBLookupGridEh::SetShowTitles(bool Value) {
    if (Value == ShowTitles()) return;
    SetOptions(Value ? Options() + dgTitles : Options() - dgTitles);
    SetListRowCount(rowCount_);
}

void TDBLookupGridEh::SetListUseMultiTitle(bool Value) {
    SetUseMultiTitle(Value);
    SetListRowCount(rowCount_);
}

void TDBLookupGridEh::SetListAutoFitColWidths(bool Value) {
    if (Value == autoFitColWidths_) return;
    // The order matters. The own widths are kept before the fitting can overwrite them, and given
    // back after the flag is off, so that setting them does not start a new fit.
    if (Value) LookupGrid_KeepOwnWidths();
    autoFitColWidths_ = Value;
    if (!Value) LookupGrid_RestoreOwnWidths();
    // Fitted columns need no horizontal bar. Its coming or going changes the border, which is why
    // the height is set again straight after, from the same number of rows.
    HorzScrollBar()->SetVisible(!Value);
    SetListRowCount(rowCount_);
    UpdateScrollBar();
    UpdateColumnsList();
}

// The widths the columns have before the list fits them to its width. A default column's width lives in its field's
// display width, which the fitting writes as well: the field's is kept beside it.
void TDBLookupGridEh::LookupGrid_KeepOwnWidths() {
    ownWidths_.clear();
    TDBGridColumnsEh* columns = Columns();
    for (int i = 0; i < columns->Count(); ++i) {
        TColumnEh* column = columns->GetColumn(i);
        // A column that is not stored takes its width from its field, so the field's display width
        // is noted with it; -1 marks an entry without one.
        db::TField* field = column->Stored() ? nullptr : column->Field();
        ownWidths_.push_back({column, column->Width(), field ? field->DisplayWidth() : -1});
    }
}

// The fitting ends: the columns, and the fields of the default ones, get their own widths back, so that a list
// fitted into a narrow drop-down is not narrow for good (and a table's fields keep the widths they are shown with
// elsewhere). Columns made since the widths were kept have no own width to get back.
void TDBLookupGridEh::LookupGrid_RestoreOwnWidths() {
    // The kept widths are moved out first, so ownWidths_ is empty afterwards even if one of the
    // setters raises.
    std::vector<LookupGridOwnWidthEh> own;
    own.swap(ownWidths_);
    TDBGridColumnsEh* columns = Columns();
    columns->BeginUpdate();
    try {
        for (int i = 0; i < columns->Count(); ++i) {
            TColumnEh* column = columns->GetColumn(i);
            // Entries are matched by column and not by position, so a column moved while the list
            // was fitted still gets its own width.
            const auto kept = std::find_if(own.begin(), own.end(),
                                           [column](const LookupGridOwnWidthEh& Own) { return Own.Column == column; });
            if (kept == own.end()) continue;
            column->SetWidth(kept->Width);
            // The display width follows the column's width, because setting a default column's
            // width writes into the field as well and would overwrite it.
            if (db::TField* field = column->Stored() ? nullptr : column->Field(); field && kept->DisplayWidth >= 0)
                field->SetDisplayWidth(kept->DisplayWidth);
        }
    } catch (...) {
        columns->EndUpdate();
        throw;
    }
    columns->EndUpdate();
}

// Carries the list's options over to the grid's two option sets. Each mapped option is switched on
// or off to match Value and other grid options keep their state; each set is assigned once, when
// complete.
void TDBLookupGridEh::SetLookupOptions(TDBLookupGridEhOptions Value) {
    lookupOptions_ = Value;
    TDBGridOptions options = Options();
    auto map = [&](TDBLookupGridEhOption from, TDBGridOption to) {
        options = Value.Contains(from) ? options + to : options - to;
    };
    map(dlgColumnResizeEh, dgColumnResize);
    map(dlgColLinesEh, dgColLines);
    map(dlgRowLinesEh, dgRowLines);
    SetOptions(options);
    TDBGridEhOptions optionsEh = OptionsEh();
    optionsEh = Value.Contains(dlgAutoSortMarkingEh) ? optionsEh + dghAutoSortMarking : optionsEh - dghAutoSortMarking;
    optionsEh =
        Value.Contains(dlgMultiSortMarkingEh) ? optionsEh + dghMultiSortMarking : optionsEh - dghMultiSortMarking;
    SetOptionsEh(optionsEh);
}

// The width that shows the visible columns whole. While they are fitted it adds up InitWidth,
// otherwise the current width: columns of 120 and 80 with 1-pixel lines need 202.
int TDBLookupGridEh::GetColumnsWidthToFit() {
    int width = 0;
    const int line = Options().Contains(dgColLines) ? GridLineWidth() : 0;
    for (TColumnEh* column : VisibleColumns())
        width += (autoFitColWidths_ ? column->InitWidth : column->Width()) + line;
    return width;
}

// The screen area of the records, extended upwards to take in the special row when that is on
// screen.
gdi::TRect TDBLookupGridEh::DataScreenRect() {
    TRect r = DataRect();
    if (specRow_->Visible() && HandleAllocated()) {
        const TRect spec = BoxRect(IndicatorOffset(), TopDataOffset() - 1, ColCount() - 1, TopDataOffset() - 1);
        if (!gdi::IsRectEmpty(spec)) r.Top = spec.Top;
    }
    gdi::TPoint tl{r.Left, r.Top}, br{r.Right, r.Bottom};
    tl = ClientToScreen(tl);
    br = ClientToScreen(br);
    return {tl.X, tl.Y, br.X, br.Y};
}

void TDBLookupGridEh::CreateWnd() {
    TCustomDBGridEh::CreateWnd();
    // The remembered bar belongs to the previous window. Kept, it could equal the new values, and
    // UpdateScrollBar would then return without setting up the new window's bar.
    lookupBar_ = {};
    SetListRowCount(rowCount_);
    ListLinkDataChanged();
}

// ---- choosing ------------------------------------------------------------------------------------------------------

bool TDBLookupGridEh::CanModify() {
    // Without key fields the choice is the grid's own value, so an active list that is not
    // read-only is enough. Otherwise each key field has to accept a change.
    return listActive_ && !ReadOnly() && (keyDataFields_.empty() || AllFieldsCanModify(keyDataFields_));
}

// Makes Value the chosen key. An unbound grid stores it directly; a bound one writes it into the
// key fields, and keyValue_ then follows through the link's RecordChanged. Click comes last, after
// the view has been updated.
void TDBLookupGridEh::SelectKeyValue(const rtl::Variant& Value) {
    if (keyDataFields_.empty()) {
        SetKeyValue(Value);
    } else {
        dataLink_->Edit();
        DataSetSetFieldValues(dataLink_->DataSet(), keyDataFieldNames_, Value);
    }
    UpdateActive();
    if (HandleAllocated()) Invalidate();
    Click();
}

// Chooses the list's current record. With selecting_ set, KeyValueChanged does not search for the
// key again and so does not move the list off the very record being chosen.
void TDBLookupGridEh::SelectCurrent() {
    if (!listActive_ || DataLink()->DataSet()->IsEmpty()) return;
    selecting_ = true;
    try {
        const rtl::Variant key = LookupGrid_CurrentListKey();
        // An equal key still counts as a choice if the special row is selected, since the mark has
        // to pass from that row to the record.
        if (!VarEquals(key, keyValue_) || specRow_->Selected) {
            specRow_->Selected = false;
            SelectKeyValue(key);
        }
    } catch (...) {
        selecting_ = false;
        throw;
    }
    selecting_ = false;
    // If the key did not become this record's key, the special row gets its mark back, provided it
    // stands for the key that remains.
    specRow_->Selected = specRow_->LocateKey(keyValue_) && !VarEquals(LookupGrid_CurrentListKey(), keyValue_);
}

// Chooses the special row: its value becomes the key if it differs, and the row is marked in
// either case. The mark is set after the key, because KeyValueChanged works it out anew on the
// way.
void TDBLookupGridEh::SelectSpecRow() {
    selecting_ = true;
    try {
        if (!VarEquals(specRow_->Value(), keyValue_)) SelectKeyValue(specRow_->Value());
    } catch (...) {
        selecting_ = false;
        throw;
    }
    selecting_ = false;
    specRow_->Selected = true;
    if (HandleAllocated()) Invalidate();
}

int TDBLookupGridEh::LookupGrid_DataRowsTop() {
    return TopDataOffset();
}

// Chooses the row at a point, which may lie outside the grid during a drag. X is pulled inside, so
// with a width of 200 an X of 250 is probed at 199 and the row still counts; a Y below the grid
// means its last line. Above the grid nothing is chosen and TimerScroll does the work.
void TDBLookupGridEh::SelectItemAt(int X, int Y) {
    if (!HandleAllocated()) return;
    const int probeX = std::max(0, std::min(X, ClientWidth() - 1));
    Y = std::min(Y, ClientHeight() - 1);
    const TGridCoord cell = MouseCoord(probeX, std::max(0, Y));
    if (Y < 0) return;
    if (specRow_->Visible() && cell.Y == TopDataOffset() - 1) {
        SelectSpecRow();
        return;
    }
    const int row = cell.Y - TopDataOffset();
    if (cell.Y < TopDataOffset() || row >= DataLink()->RecordCount()) return;
    // The move is relative to the active record: from row 2 to row 5 it is 3.
    DataLink()->MoveBy(row - DataLink()->ActiveRecord());
    SelectCurrent();
}

// True over the records and the special row, false over titles and the indicator column. MouseDown
// leaves those other places to the inherited grid, which sizes and moves columns.
bool TDBLookupGridEh::LookupGrid_MouseInData(int X, int Y) {
    const TGridCoord cell = MouseCoord(X, Y);
    if (cell.X < IndicatorOffset() || cell.Y < 0) return false;
    if (specRow_->Visible() && cell.Y == TopDataOffset() - 1) return true;
    return cell.Y >= TopDataOffset();
}

// ---- keys ----------------------------------------------------------------------------------------------------------

void TDBLookupGridEh::KeyDown(uint16_t& Key, TShiftState Shift) {
    if (!CanModify()) {
        TCustomDBGridEh::KeyDown(Key, Shift);
        return;
    }
    db::TDataSet* dataSet = DataLink()->DataSet();
    const int visible = VisibleDataRowCount();
    const bool horzBar = HorzScrollBar()->IsScrollBarVisible();
    int step = 0;
    bool home = false, end = false;
    switch (Key) {
    // A page moves one row less than is visible, so one row stays in sight: with 7 rows the step
    // is 6. If a single row is visible the step is 0 and the key goes on to the inherited grid.
    case wm::VK_PRIOR: step = 1 - visible; break;
    case wm::VK_NEXT: step = visible - 1; break;
    case wm::VK_END: end = true; break;
    case wm::VK_HOME: home = true; break;
    // Left and right act as up and down only when there is no horizontal bar; otherwise they stay
    // with the inherited grid for scrolling sideways.
    case wm::VK_LEFT: step = horzBar ? 0 : -1; break;
    case wm::VK_RIGHT: step = horzBar ? 0 : 1; break;
    case wm::VK_UP: step = -1; break;
    case wm::VK_DOWN: step = 1; break;
    default: break;
    }
    if (step == 0 && !home && !end) {
        TCustomDBGridEh::KeyDown(Key, Shift);
        return;
    }
    Key = 0;
    searchText_.clear();
    // The list stands on the key's record first (a key off screen is only brought into view).
    if (!home && !end && !specRow_->Selected) {
        // The step has to start from the chosen record, which the wheel or scroll bar may have
        // left behind. If it is still in view the link moves to it; if not, KeyValueChanged finds
        // it and the key press ends there, with the step set to 0.
        const int index = GetKeyIndex();
        if (index >= 0) {
            DataLink()->MoveBy(index - DataLink()->ActiveRecord());
        } else {
            KeyValueChanged();
            step = 0;
        }
    }
    const bool atStart = dataSet->IsSequenced() ? dataSet->RecNo() <= 1 : dataSet->Bof();
    // The special row comes before the first record. Up from that record reaches it, and so does
    // Home, but only from the first record: elsewhere one Home goes to the first record and a
    // second one to the special row.
    if ((step < 0 || home) && specRow_->Visible() && (atStart || specRow_->Selected)) {
        SelectSpecRow();
        dataSet->First();
        return;
    }
    if (home) {
        dataSet->First();
    } else if (end) {
        dataSet->Last();
    } else if (specRow_->Selected && step > 0) {
        // The special row counts as a row of its own. One step down lands on the first record, as
        // MoveBy(0) adds nothing, and a page of 6 lands on the sixth record.
        dataSet->First();
        DataLink()->MoveBy(step - 1);
    } else if (DataLink()->MoveBy(step) == 0 && step < 0 && specRow_->Visible()) {
        // A list without record numbers finds out that it stood at its start only when it cannot go back.
        SelectSpecRow();
        dataSet->First();
        return;
    }
    SelectCurrent();
}

// Adds a typed character to the search text and chooses the first record whose shown field begins
// with it, whatever the case. Backspace and Escape drop the whole text; other control characters
// are ignored.
void TDBLookupGridEh::ProcessSearchKey(char32_t Key) {
    if (!LookupGrid_IsStringField(listField_)) return;
    if (Key == 8 || Key == 27) {
        searchText_.clear();
        return;
    }
    if (Key < 32 || !CanModify()) return;
    const uint32_t now = wm::GetTickCount();
    // A pause of more than two seconds starts a new search. The unsigned subtraction also holds
    // when the tick counter wraps: a last tick of 0xFFFFFFF0 and a present one of 5 give 21.
    if (now - LookupGrid_LastSearchTick > 2000) searchText_.clear();
    LookupGrid_LastSearchTick = now;
    // The length is counted in UTF-8 bytes, so text outside ASCII reaches the limit after fewer
    // characters.
    if (searchText_.size() >= 32) return;
    std::string text = searchText_;
    text += rtl::Utf8Char(Key);
    try {
        if (DataLink()->DataSet()->Locate(listField_->FieldName(), rtl::Variant(text),
                                          db::loCaseInsensitive | db::loPartialKey))
            SelectKeyValue(LookupGrid_CurrentListKey());
    } catch (const rtl::Exception&) {
    }
    // The text is kept even if nothing matched, so letters typed after a wrong one go on searching
    // with it until a pause or Backspace clears it.
    searchText_ = text;
}

// ---- mouse ---------------------------------------------------------------------------------------------------------

void TDBLookupGridEh::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    if (!LookupGrid_MouseInData(X, Y)) {
        TCustomDBGridEh::MouseDown(Button, Shift, X, Y);
        return;
    }
    // Goes straight to TControl, past the inherited grid's own handling of a press, because
    // choosing a row is done here through SelectItemAt.
    TControl::MouseDown(Button, Shift, X, Y);
    if (Button != mbLeft) return;
    searchText_.clear();
    if (!doesNotTakeFocus_) {
        SetFocus();
        // If the focus was refused, the press chooses nothing.
        if (!Focused()) return;
    }
    if (!CanModify()) return;
    // A double click on the current row is reported as such and starts no tracking, as the first
    // click has already chosen the row.
    if (Shift.Contains(ssDouble) && MouseCoord(X, Y).Y == Row()) {
        DblClick();
        return;
    }
    // The capture brings in mouse moves from outside the window, on which scrolling by dragging
    // above or below the rows depends.
    SetMouseCapture(true);
    mouseTracking_ = true;
    DataTracking = true;
    mouseTrackY_ = Y;
    if (Y >= TitleRowHeight()) SelectItemAt(X, Y);
}

void TDBLookupGridEh::MouseMove(TShiftState Shift, int X, int Y) {
    if (!mouseTracking_) {
        TCustomDBGridEh::MouseMove(Shift, X, Y);
        return;
    }
    SelectItemAt(X, Y);
    mouseTrackY_ = Y;
    MouseMovePos = {X, Y};
    // Called directly, not left to the timer: outside the rows it makes the first step at once and
    // starts the timer, and back inside it stops it.
    TimerScroll();
    TControl::MouseMove(Shift, X, Y);
}

void TDBLookupGridEh::StopMouseTracking() {
    if (!mouseTracking_) return;
    StopTimer();
    // The flags are cleared before the capture is released, so a reaction to losing the capture
    // finds the tracking already over.
    mouseTracking_ = false;
    DataTracking = false;
    SetMouseCapture(false);
}

void TDBLookupGridEh::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    if (!mouseTracking_) {
        TCustomDBGridEh::MouseUp(Button, Shift, X, Y);
        return;
    }
    StopMouseTracking();
    // The row under the released button is the final choice. Tracking has ended by then, so no
    // timer step can follow and change it.
    if (Y >= TitleRowHeight()) SelectItemAt(X, Y);
    TControl::MouseUp(Button, Shift, X, Y);
}

void TDBLookupGridEh::TimerScroll() {
    if (!mouseTracking_) {
        TCustomDBGridEh::TimerScroll();
        return;
    }
    int step = 0, distance = 0;
    if (mouseTrackY_ < 0) {
        step = -1;
        // The distance sets the pace. A pointer at -5 is 5 away; at 210 with a client height of
        // 200 it is 11, the first line outside counting as 1.
        distance = -mouseTrackY_;
    } else if (mouseTrackY_ >= ClientHeight()) {
        step = 1;
        distance = mouseTrackY_ - ClientHeight() + 1;
    } else {
        StopTimer();
        return;
    }
    db::TDataSet* dataSet = DataLink()->DataSet();
    const bool atStart = dataSet->IsSequenced() ? dataSet->RecNo() <= 1 : dataSet->Bof();
    // Dragging upwards passes from the first record to the special row, just as the Up key does.
    if (specRow_->Visible() && step < 0 && atStart) {
        SelectSpecRow();
    } else if (DataLink()->MoveBy(step) != 0) {
        SelectCurrent();
    }
    // The timer is set again even if nothing moved, so the list follows on once the pointer goes
    // the other way.
    ResetTimer(AutoScrollInterval(distance));
}

bool TDBLookupGridEh::DoMouseWheelDown(TShiftState, gdi::TPoint) {
    if (!DataLink()->DataSet()) return false;
    // Moves one past the last record in view, which shifts the window by one row: with 7 records
    // and record 2 active the move is 5, to index 7. The key is left alone, so the wheel scrolls
    // without choosing.
    if (DataLink()->Active()) DataLink()->MoveBy(DataLink()->RecordCount() - DataLink()->ActiveRecord());
    return true;
}

bool TDBLookupGridEh::DoMouseWheelUp(TShiftState, gdi::TPoint) {
    if (!DataLink()->DataSet()) return false;
    // The mirror of the above: from record 2 a move of -3 goes to index -1, one above the window.
    if (DataLink()->Active()) DataLink()->MoveBy(-(DataLink()->ActiveRecord() + 1));
    return true;
}

// ---- the vertical scroll bar ---------------------------------------------------------------------------------------

void TDBLookupGridEh::UpdateScrollBar() {
    if (!HandleAllocated() || !specRow_) return;
    int min = 0, max = 2, page = 0, pos = 0;
    if (listActive_) {
        db::TDataSet* dataSet = DataLink()->DataSet();
        if (dataSet->IsSequenced()) {
            max = std::max(0, dataSet->RecordCount() - 1);
            page = std::max(1, VisibleDataRowCount());
            const db::TDataSetState state = dataSet->State();
            // For record 10 shown as row 3 the top row is record 7, and 10 - 3 - 1 = 6 records lie
            // above it. In other states, such as inserting, the position stays 0.
            if (state == db::dsBrowse || state == db::dsEdit || state == db::dsInactive)
                pos = std::max(0, dataSet->RecNo() - DataLink()->ActiveRecord() - 1);
        } else {
            max = 4;
            pos = dataSet->Bof() ? 0 : dataSet->Eof() ? 4 : 2;
            // A list that does not fill the rows needs no bar: a range of 0 makes the code below
            // hide it.
            if (DataLink()->RecordCount() < rowCount_) max = 0;
        }
    }
    // This runs after every reported change of the list, so an unchanged bar is left alone.
    if (lookupBar_.Min == min && lookupBar_.Max == max && lookupBar_.Page == page && lookupBar_.Pos == pos) return;
    lookupBar_ = {min, max, page, pos};
    wm::SCROLLINFO info{};
    info.fMask = wm::SIF_RANGE | wm::SIF_PAGE | wm::SIF_POS;
    info.nMin = min;
    info.nMax = max;
    info.nPage = static_cast<wm::UINT>(page);
    info.nPos = pos;
    wm::SetScrollInfo(Handle(), wm::SB_VERT, &info, true);
    // The range counts from 0, hence the comparison: 7 records give a maximum of 6, and a page of
    // 7 hides the bar, while 8 records give 7 and show it.
    const bool nothing = max <= min || (page > 0 && page > max - min);
    wm::ShowScrollBar(Handle(), wm::SB_VERT, !nothing);
}

void TDBLookupGridEh::WndProc(TMessage& Message) {
    // A zero LParam means that the message comes from the window's own bar and not from a scroll
    // bar control. It is handled here because UpdateScrollBar has given that bar its own scale.
    if (Message.Msg == wm::WM_VSCROLL && !Message.LParam) {
        LookupGrid_WMVScroll(Message);
        return;
    }
    TCustomDBGridEh::WndProc(Message);
    // A size change refits the columns (not one the fitting or a sized column makes itself).
    if (Message.Msg == wm::WM_SIZE && autoFitColWidths_ && !inColumnsGuard_) {
        inColumnsGuard_ = true;
        try {
            LookupGrid_FitColumns();
        } catch (...) {
            inColumnsGuard_ = false;
            throw;
        }
        inColumnsGuard_ = false;
    }
}

void TDBLookupGridEh::LookupGrid_WMVScroll(TMessage& Message) {
    searchText_.clear();
    if (!listActive_) return;
    db::TDataSet* dataSet = DataLink()->DataSet();
    const int active = DataLink()->ActiveRecord();
    const int count = DataLink()->RecordCount();
    const int code = wm::LOWORD(Message.WParam);
    int thumb = wm::HIWORD(Message.WParam);
    // The message carries 16 bits of the thumb's position, so 70000 arrives as 4464. The full
    // value is fetched from the bar and used only if its low 16 bits agree with the message.
    if (code == wm::SB_THUMBTRACK || code == wm::SB_THUMBPOSITION) {
        wm::SCROLLINFO info{};
        info.fMask = wm::SIF_TRACKPOS;
        if (wm::GetScrollInfo(Handle(), wm::SB_VERT, &info) && (info.nTrackPos & 0xFFFF) == (thumb & 0xFFFF))
            thumb = info.nTrackPos;
    }
    switch (code) {
    // Each move is counted from the active record to just outside the window, so that the window
    // itself shifts; the key does not change.
    case wm::SB_LINEUP: DataLink()->MoveBy(-(active + 1)); break;
    case wm::SB_LINEDOWN: DataLink()->MoveBy(count - active); break;
    // With 7 records and record 2 active this is -8, to index -6: the window goes up six rows and
    // one stays in sight. Page down is 14 - 2 - 2 = 10, to index 12, six rows past the last one.
    case wm::SB_PAGEUP: DataLink()->MoveBy(1 - active - count); break;
    case wm::SB_PAGEDOWN: DataLink()->MoveBy(2 * count - active - 2); break;
    case wm::SB_THUMBTRACK:
    case wm::SB_THUMBPOSITION:
        if (dataSet->IsSequenced()) {
            // The record at the thumb becomes the top row: jump below it, then step back up inside the window.
            const int total = dataSet->RecordCount();
            const int top = std::clamp(thumb + 1, 1, std::max(1, total));
            const int currentTop = dataSet->RecNo() - active;
            if (top > currentTop) {
                // For example, with 100 records, 7 in the window and record 7 on top, a thumb at
                // 19 asks for record 20. The jump goes to record 26 and the step back of 6 ends on
                // 20. Near the end the jump stops at the last record.
                dataSet->SetRecNo(std::min(total, top + count - 1));
                DataLink()->MoveBy(top - dataSet->RecNo());
            } else if (top < currentTop) {
                dataSet->SetRecNo(top);
            }
        } else if (code == wm::SB_THUMBPOSITION) {
            // Without record numbers the thumb is read on release only, on the scale of 0 to 4
            // that UpdateScrollBar sets: the ends jump, 1 and 3 turn a page, and 2 leaves the list
            // where it is.
            switch (thumb) {
            case 0: dataSet->First(); break;
            case 1: DataLink()->MoveBy(1 - active - count); break;
            case 3: DataLink()->MoveBy(2 * count - active - 2); break;
            case 4: dataSet->Last(); break;
            default: break;
            }
        }
        break;
    case wm::SB_TOP: dataSet->First(); break;
    case wm::SB_BOTTOM: dataSet->Last(); break;
    default: break;
    }
}

// ---- column moves --------------------------------------------------------------------------------------------------

void TDBLookupGridEh::ColumnMoved(int FromIndex, int ToIndex) {
    // Grid columns count the indicator, the column list does not. SetIndex on the lookup column
    // then also moves the special-row cells and the list fields.
    const int from = FromIndex - IndicatorOffset(), to = ToIndex - IndicatorOffset();
    const int count = Columns()->Count();
    if (from >= 0 && to >= 0 && from < count && to < count) Columns()->GetColumn(from)->SetIndex(to);
    TCustomGrid::ColumnMoved(FromIndex, ToIndex);
}

// Null for an index outside the columns or a column of another class; DrawSubTitleCell copes with
// both.
TDBLookupGridColumnEh* TDBLookupGridEh::LookupColumn(int Index) const {
    if (Index < 0 || Index >= Columns()->Count()) return nullptr;
    return dynamic_cast<TDBLookupGridColumnEh*>(Columns()->GetColumn(Index));
}

// Keeps listFieldIndex_ on the same field while the columns move. With index 2, a move from 0 to 3
// makes it 1, a move from 4 to 1 makes it 3, and moving column 2 itself takes the index along.
void TDBLookupGridEh::LookupGrid_MoveShownField(int From, int To) {
    if (listFieldIndex_ == From)
        listFieldIndex_ = To;
    else if (From < listFieldIndex_ && listFieldIndex_ <= To)
        --listFieldIndex_;
    else if (To <= listFieldIndex_ && listFieldIndex_ < From)
        ++listFieldIndex_;
}

void TDBLookupGridEh::LookupGrid_MoveSpecCells(int From, int To) {
    // The cells are padded so that both positions exist, since the special row may hold fewer
    // texts than there are columns. A lone "A" moved from 0 to 2 becomes two empty cells followed
    // by "A"; empty cells at the end are dropped again before joining.
    const int count = std::max({specRow_->CellCount(), From + 1, To + 1});
    std::vector<std::string> cells;
    for (int i = 0; i < count; ++i) cells.push_back(specRow_->GetCellText(i));
    const std::string moved = cells[static_cast<size_t>(From)];
    cells.erase(cells.begin() + From);
    cells.insert(cells.begin() + To, moved);
    while (!cells.empty() && cells.back().empty()) cells.pop_back();
    std::string joined;
    for (size_t i = 0; i < cells.size(); ++i) joined += (i ? ";" : "") + LookupGrid_QuoteCell(cells[i]);
    // A quiet change: the move repaints anyway, and a notification would re-layout the half-moved columns.
    specRow_->OnChanged = {};
    specRow_->SetCellsText(joined);
    specRow_->OnChanged = TNotifyEvent(this, &TDBLookupGridEh::SpecRowChanged);
}

void TDBLookupGridEh::LookupGrid_ListFieldsFromColumns(int From, int To) {
    std::string names;
    for (int i = 0; i < Columns()->Count(); ++i) {
        if (!names.empty()) names += ';';
        names += Columns()->GetColumn(i)->FieldName();
    }
    // Written directly and not through SetListField, which would resolve all the list fields again
    // in the middle of the move.
    listFieldName_ = names;
    // The default columns are laid out from the list fields: they move the same way, or the next layout would put
    // the column back.
    const int fields = static_cast<int>(listFields_.size());
    // Customized columns may outnumber the list fields; a move beyond those fields leaves them as
    // they are.
    if (From < fields && To < fields) {
        db::TField* moved = listFields_[static_cast<size_t>(From)];
        listFields_.erase(listFields_.begin() + From);
        listFields_.insert(listFields_.begin() + To, moved);
    }
}

// ---- the lookup column and its special-row cell --------------------------------------------------------------------

TGridColumnSpecCellEh::TGridColumnSpecCellEh(TColumnEh* AOwner) : column_(AOwner), font_(std::make_unique<TFont>()) {
    font_->OnChange = TNotifyEvent(this, &TGridColumnSpecCellEh::SpecCell_FontChanged);
}

TGridColumnSpecCellEh::~TGridColumnSpecCellEh() = default;

void TGridColumnSpecCellEh::DescribeClass(TClassBuilder& p) {
    p.Prop("Text", &TGridColumnSpecCellEh::Text, &TGridColumnSpecCellEh::SetText)
        .Stored(&TGridColumnSpecCellEh::TextAssigned);
    p.Prop("Color", &TGridColumnSpecCellEh::Color, &TGridColumnSpecCellEh::SetColor)
        .Idents(ColorIdents())
        .Stored(&TGridColumnSpecCellEh::ColorAssigned);
    // The getter needs the cast because Font() is not const: it may first refresh font_ from the
    // special row.
    p.Prop<TGridColumnSpecCellEh>(
         "Font", [](const TGridColumnSpecCellEh& c) { return const_cast<TGridColumnSpecCellEh&>(c).Font(); },
         [](TGridColumnSpecCellEh& c, TFont* Value) { c.SetFont(Value); })
        .Stored(&TGridColumnSpecCellEh::FontAssigned);
}

TPersistent* TGridColumnSpecCellEh::GetOwner() const {
    return column_;
}

// Null while the column belongs to no lookup grid; the getters then fall back to the cell's own
// stored values.
TSpecRowEh* TGridColumnSpecCellEh::SpecCell_GridSpecRow() const {
    auto* grid = column_ ? dynamic_cast<TDBLookupGridEh*>(column_->GetGrid()) : nullptr;
    return grid ? grid->SpecRow() : nullptr;
}

std::string TGridColumnSpecCellEh::Text() const {
    if (textAssigned_) return text_;
    if (TSpecRowEh* row = SpecCell_GridSpecRow()) return row->GetCellText(column_->Index());
    return text_;
}

// A value equal to the one already showing is not recorded, so the cell goes on following the
// special row. SetColor works the same way.
void TGridColumnSpecCellEh::SetText(const std::string& Value) {
    if (Value == Text()) return;
    text_ = Value;
    textAssigned_ = true;
}

gdi::TColor TGridColumnSpecCellEh::Color() const {
    if (colorAssigned_) return color_;
    if (TSpecRowEh* row = SpecCell_GridSpecRow()) return row->Color();
    return color_;
}

void TGridColumnSpecCellEh::SetColor(gdi::TColor Value) {
    if (Value == Color()) return;
    color_ = Value;
    colorAssigned_ = true;
}

// An unassigned font is a private copy of the special row's, refreshed on request when handle or
// colour differ. OnChange is silenced during the copy; otherwise SpecCell_FontChanged would mark
// the font as assigned and it would stop following the row.
TFont* TGridColumnSpecCellEh::Font() {
    if (fontAssigned_) return font_.get();
    TSpecRowEh* row = SpecCell_GridSpecRow();
    TFont* def = row ? row->Font() : nullptr;
    if (def && (def->Handle() != font_->Handle() || def->Color() != font_->Color())) {
        font_->OnChange = {};
        font_->Assign(def);
        font_->OnChange = TNotifyEvent(this, &TGridColumnSpecCellEh::SpecCell_FontChanged);
    }
    return font_.get();
}

void TGridColumnSpecCellEh::SetFont(TFont* Value) {
    font_->Assign(Value);
    fontAssigned_ = true;
}

void TGridColumnSpecCellEh::SpecCell_FontChanged(TObject*) {
    fontAssigned_ = true;
}

void TGridColumnSpecCellEh::Assign(TPersistent* Source) {
    auto* source = dynamic_cast<TGridColumnSpecCellEh*>(Source);
    if (!source) {
        TPersistent::Assign(Source);
        return;
    }
    // Text and colour are copied as the source shows them, inherited or not, and become this
    // cell's own where they differ from what it shows. The font is copied only if the source has
    // one of its own.
    SetText(source->Text());
    SetColor(source->Color());
    if (source->FontAssigned()) SetFont(source->Font());
}

TDBLookupGridColumnEh::TDBLookupGridColumnEh(TCollection* Collection)
    : TColumnEh(Collection), specCell_(std::make_unique<TGridColumnSpecCellEh>(this)) {}

TDBLookupGridColumnEh::~TDBLookupGridColumnEh() = default;

void TDBLookupGridColumnEh::DescribeClass(TClassBuilder& p) {
    Publish(p, {"Alignment", "AutoFitColWidth",   "Checkboxes", "Color",          "EndEllipsis", "FieldName",
                "Font",      "ImageList",         "ImeMode",    "ImeName",        "KeyList",     "MaxWidth",
                "MinWidth",  "NotInKeyListIndex", "PickList",   "PopupMenu",      "Tag",         "Title",
                "ToolTips",  "Visible",           "Width",      "OnGetCellParams"});
    p.Prop("SpecCell", &TDBLookupGridColumnEh::SpecCell, &TDBLookupGridColumnEh::SetSpecCell);
}

void TDBLookupGridColumnEh::Assign(TPersistent* Source) {
    TColumnEh::Assign(Source);
    if (auto* source = dynamic_cast<TDBLookupGridColumnEh*>(Source)) specCell_->Assign(source->SpecCell());
}

TDBLookupGridEh* TDBLookupGridColumnEh::LookupGrid() const {
    return dynamic_cast<TDBLookupGridEh*>(GetGrid());
}

// Moving a column also moves what is kept by position: the shown field's index, the special-row
// cells and the list field names. An inactive list, an unchanged index or one out of range takes
// just the inherited path.
void TDBLookupGridColumnEh::SetIndex(int Value) {
    TDBLookupGridEh* grid = LookupGrid();
    const int from = Index();
    if (!grid || !grid->DataLink()->Active() || Value == from || Value < 0 || Value >= Collection()->Count()) {
        TColumnEh::SetIndex(Value);
        return;
    }
    // Reached while this column is already changing its index or width: the cells still move with
    // it, but the list fields are left to the outer call.
    if (inChange_) {
        grid->LookupGrid_MoveSpecCells(from, Value);
        TColumnEh::SetIndex(Value);
        return;
    }
    inChange_ = true;
    grid->BeginUpdate();
    try {
        grid->LookupGrid_MoveShownField(from, Value);
        grid->LookupGrid_MoveSpecCells(from, Value);
        TColumnEh::SetIndex(Value);
        // Has to follow the inherited SetIndex, because it reads the names from the columns in
        // their new order.
        grid->LookupGrid_ListFieldsFromColumns(from, Value);
    } catch (...) {
        grid->EndUpdate();
        inChange_ = false;
        throw;
    }
    grid->EndUpdate();
    inChange_ = false;
}

void TDBLookupGridColumnEh::SetWidth(int Value) {
    if (inChange_) {
        TColumnEh::SetWidth(Value);
        return;
    }
    // Marks the column as changing, so that an index change set off by the new width takes the
    // short path in SetIndex.
    inChange_ = true;
    try {
        TColumnEh::SetWidth(Value);
    } catch (...) {
        inChange_ = false;
        throw;
    }
    inChange_ = false;
}

// ---- the drop-down -------------------------------------------------------------------------------------------------

TPopupDataGridEh::TPopupDataGridEh(TComponent* AOwner) : TDBLookupGridEh(AOwner) {
    SetControlStyle(ControlStyle() + csNoDesignVisible + csReplicatable);
    doesNotTakeFocus_ = true;
    SetShowHint(true);
    AcquireFocusEnabled = false;
    // The grip is owned by this component. It is hidden before it gets its parent, so it takes no
    // band until SetSizeGripVisible shows it.
    sizeGrip_ = new TSizeGripEh(this);
    sizeGrip_->SetVisible(false);
    sizeGrip_->SetParent(this);
}

// With Ctl3D the flat grid's one-pixel frame, drawn raised; without it the window's own plain border.
void TPopupDataGridEh::CreateParams(TCreateParams& Params) {
    TDBLookupGridEh::CreateParams(Params);
    // The form is a popup window and not a child, so its parent's edges do not clip it. Clipping
    // its children keeps the grid from painting over the size grip.
    Params.Style = (Params.Style & ~(wm::WS_CHILD | wm::WS_BORDER)) | wm::WS_POPUP | wm::WS_CLIPCHILDREN;
    if (!Ctl3D()) Params.Style |= wm::WS_BORDER;
    // A tool window, reading and scrolling as its bidirectional mode says (its bar on the left right to left).
    constexpr wm::DWORD kRightToLeft = wm::WS_EX_RTLREADING | wm::WS_EX_LEFTSCROLLBAR | wm::WS_EX_RIGHT;
    Params.ExStyle = wm::WS_EX_TOOLWINDOW | (Params.ExStyle & kRightToLeft);
    Params.WindowClass.style |= wm::CS_SAVEBITS | wm::CS_HREDRAW;
}

void TPopupDataGridEh::DrawBorder() {
    if (!Ctl3D() || !HandleAllocated()) return;
    // The frame lies outside the client area, so it needs the device context of the whole window,
    // which has to be released afterwards.
    gdi::HDC dc = wm::GetWindowDC(Handle());
    if (!dc) return;
    TRect r{0, 0, Width(), Height()};
    gdi::DrawEdge(dc, &r, gdi::BDR_RAISEDOUTER, gdi::BF_RECT);
    wm::ReleaseDC(Handle(), dc);
}

bool TPopupDataGridEh::SizeGripVisible() const {
    return sizeGrip_->GetVisible();
}

void TPopupDataGridEh::SetSizeGripVisible(bool Value) {
    const bool changed = Value != sizeGrip_->GetVisible();
    sizeGrip_->SetVisible(Value);
    if (Value) {
        sizeGrip_->UpdatePosition();
        sizeGrip_->BringToFront();
    }
    // The grip's band comes or goes below the rows.
    if (changed) SetListRowCount(ListRowCount());
}

// Only a grip in a bottom corner takes space below the rows. sizeGrip_ is tested because the base
// constructor's work and early size changes can ask before the grip exists.
int TPopupDataGridEh::GetGripBandHeight() {
    if (!sizeGrip_ || !sizeGrip_->GetVisible()) return 0;
    const TSizeGripPostion corner = sizeGrip_->Position();
    return corner == sgpBottomRight || corner == sgpBottomLeft ? sizeGrip_->Height() : 0;
}

void TPopupDataGridEh::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
    const int minWidth = gdi::GetSystemMetrics(gdi::SM_CXVSCROLL), minHeight = gdi::GetSystemMetrics(gdi::SM_CYVSCROLL);
    // Compared before the inherited call, which changes Width and Height. The form is kept at
    // least as large as a scroll bar's width and arrow.
    const bool resized = AWidth != Width() || AHeight != Height();
    TDBLookupGridEh::SetBounds(ALeft, ATop, std::max(AWidth, minWidth), std::max(AHeight, minHeight));
    if (resized) {
        UserResized = true;
        if (sizeGrip_) sizeGrip_->UpdatePosition();
    }
}

void TPopupDataGridEh::WndProc(TMessage& Message) {
    switch (Message.Msg) {
    // A click in the list must not take the activation away from the window that dropped it down.
    case wm::WM_MOUSEACTIVATE: Message.Result = wm::MA_NOACTIVATE; return;
    // Reports the background as erased, so it is not cleared before each painting, which would
    // flicker.
    case wm::WM_ERASEBKGND: Message.Result = 1; return;
    default: break;
    }
    if (Message.Msg == kWMSizeGripChangePosition) {
        // Moving the grip between a top and a bottom corner makes its band come or go; the height
        // is then measured again for the same number of rows.
        const int band = GetGripBandHeight();
        sizeGrip_->ChangePosition(static_cast<TSizeGripChangePosition>(Message.WParam));
        if (GetGripBandHeight() != band) SetListRowCount(ListRowCount());
        return;
    }
    TDBLookupGridEh::WndProc(Message);
}

void TPopupDataGridEh::KeyValueChanged() {
    TDBLookupGridEh::KeyValueChanged();
    // The event is raised only for the user's own choices. Key changes that come from the data or
    // from the program reach OnKeyValueChanged_ alone.
    if (userAction_ && OnUserKeyValueChange) OnUserKeyValueChange(this);
}

// The form does not take the focus, so its owner passes the keys on through here.
void TPopupDataGridEh::HandleKey(uint16_t& Key, TShiftState Shift) {
    LookupGrid_UserAction user(userAction_);
    KeyDown(Key, Shift);
}

void TPopupDataGridEh::HandleKeyUp(uint16_t& Key, TShiftState Shift) {
    KeyUp(Key, Shift);
}

void TPopupDataGridEh::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    LookupGrid_UserAction user(userAction_);
    TDBLookupGridEh::MouseDown(Button, Shift, X, Y);
}

void TPopupDataGridEh::MouseMove(TShiftState Shift, int X, int Y) {
    LookupGrid_UserAction user(userAction_);
    // Without a button held the list follows the pointer.
    if (!MouseTracking() && !Shift.Contains(ssLeft) && GridState() == gsNormal && !ReadOnly() &&
        LookupGrid_MouseInData(X, Y))
        SelectItemAt(X, Y);
    TDBLookupGridEh::MouseMove(Shift, X, Y);
}

void TPopupDataGridEh::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    // Read before the inherited call, which ends the sizing or moving; letting go of a column edge
    // must not close the list.
    const bool sizingOrMoving = GridState() == gsColSizing || GridState() == gsColMoving;
    {
        LookupGrid_UserAction user(userAction_);
        TDBLookupGridEh::MouseUp(Button, Shift, X, Y);
    }
    if (sizingOrMoving || Button != mbLeft || !OnMouseCloseUp) return;
    // A release outside the form closes the list without a choice, and one over a record or the
    // special row closes it with the choice made. Inside but elsewhere, as over a title, the list
    // stays open. The user's action has ended by then.
    const bool inside = X >= 0 && Y >= 0 && X < Width() && Y < Height();
    if (!inside)
        OnMouseCloseUp(this, false);
    else if (LookupGrid_MouseInData(X, Y))
        OnMouseCloseUp(this, true);
}
