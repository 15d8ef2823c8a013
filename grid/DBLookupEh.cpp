// The lookup combo box (TCustomDBLookupComboboxEh): resolving the data and list fields, the text shown for a key,
// searching by typed text, stepping, the drop-down lookup grid, and posting the key (or, typed freely, the text).
#include "grid/DBLookupEh.h"

#include "grid/GridConsts.h"
#include "platform/rtl/CaseFold.h"
#include "platform/vcl/Clipbrd.h"
#include "platform/wm/Clipboard.h"
#include "platform/wm/Input.h"
#include "platform/wm/StdControls.h"
#include "platform/wm/Window.h"

#include <algorithm>

using namespace vcl;

namespace {

// Gates the incremental search in ProcessSearchStr: only stored or internally calculated string
// fields are searched by typed text. A null field gives false.
bool LookupCombo_IsStringField(db::TField* Field) {
    return Field && (Field->FieldKind() == db::fkData || Field->FieldKind() == db::fkInternalCalc) &&
           (Field->DataType() == db::ftString || Field->DataType() == db::ftWideString);
}

} // namespace

// ---- the list link -------------------------------------------------------------------------------------------------

void TListSourceLinkEh::ActiveChanged() {
    // Opening or closing the list dataset makes the resolved field pointers stale, so they are all
    // looked up again.
    combo_->UpdateListFields();
}

void TListSourceLinkEh::LayoutChanged() {
    combo_->UpdateListFields();
}

void TListSourceLinkEh::DataSetChanged() {
    combo_->ListLinkDataChanged();
}

// ---- construction --------------------------------------------------------------------------------------------------

TCustomDBLookupComboboxEh::TCustomDBLookupComboboxEh(TComponent* AOwner) : TCustomDBEditEh(AOwner) {
    internalSource_ = std::make_unique<db::TDataSource>(nullptr);
    listLink_ = std::make_unique<TListSourceLinkEh>(this);
    // A key may span several fields, so the link must take a list of names such as "A;B".
    DataLink()->SetMultiFields(true);
    // The box is made before anything asks for the list source or the text of a key:
    // LookupCombo_UsedListSource and LookupCombo_TextForKey use it without a test.
    dropDownBox_ = std::make_unique<TLookupComboboxDropDownBoxEh>(this);
    dropDownBox_->SpecRow()->OnChanged = TNotifyEvent(this, &TCustomDBLookupComboboxEh::SpecRowChanged);
    // The combo owns the popup grid as a component, so the destructor does not delete it. One grid
    // serves for the combo's whole life, hidden until DropDown fills and shows it.
    dataList_ = new TPopupDataGridEh(this);
    dataList_->SetVisible(false);
    dataList_->SetParent(this);
    dataList_->SetCtl3D(true);
    dataList_->SetParentCtl3D(false);
    dataList_->OnMouseCloseUp = TLookupGridCloseUpEventEh(this, &TCustomDBLookupComboboxEh::LookupCombo_GridCloseUp);
    // While the base constructor runs, a virtual call cannot reach this class's CreateEditButton;
    // from here on it can.
    RecreateEditButton();
}

// The special row's event and the list link both call back into the combo. They are cut off here,
// while the members those calls use still exist.
TCustomDBLookupComboboxEh::~TCustomDBLookupComboboxEh() {
    dropDownBox_->SpecRow()->OnChanged = {};
    listLink_->SetDataSource(nullptr);
    listFields_.clear();
}

std::unique_ptr<TEditButtonEh> TCustomDBLookupComboboxEh::CreateEditButton() {
    return std::make_unique<TVisibleEditButtonEh>(this);
}

void TCustomDBLookupComboboxEh::DescribeClass(TClassBuilder& p) {
    p.Message(CM_CANCELMODE, &TCustomDBLookupComboboxEh::LookupCombo_DropDownMessage);
    p.Message(CM_WANTSPECIALKEY, &TCustomDBLookupComboboxEh::LookupCombo_DropDownMessage);
    p.Message(wm::WM_KILLFOCUS, &TCustomDBLookupComboboxEh::LookupCombo_DropDownMessage);
    p.Message(wm::WM_SETCURSOR, &TCustomDBLookupComboboxEh::LookupCombo_WMSetCursor);
    p.Message(wm::WM_PASTE, &TCustomDBLookupComboboxEh::LookupCombo_WMPaste);
}

void TCustomDBLookupComboboxEh::Notification(TComponent* AComponent, TOperation Operation) {
    TCustomDBEditEh::Notification(AComponent, Operation);
    if (Operation != opRemove) return;
    if (AComponent == listSource_) SetListSource(nullptr);
    // The box is tested because a notification can come when it does not exist. Once the box has
    // let go of the source, the list link is redirected too, or it would keep pointing to a
    // removed component.
    if (dropDownBox_ && AComponent == dropDownBox_->ListSource()) {
        dropDownBox_->SetListSource(nullptr);
        LookupCombo_UpdateListLinkDataSource();
    }
}

// ---- binding -------------------------------------------------------------------------------------------------------

// A source or field that is refused (a circle with the list, a field the dataset lacks) leaves the previous binding
// in place: the combo must not stay linked to a dataset it may not write into.
void TCustomDBLookupComboboxEh::SetDataSource(db::TDataSource* Value) {
    db::TDataSource* previous = DataSource();
    try {
        TCustomDBEditEh::SetDataSource(Value);
        UpdateDataFields();
    } catch (...) {
        TCustomDBEditEh::SetDataSource(previous);
        // The failed attempt has cleared the field lists, so they are resolved again for the
        // restored source before the error goes on.
        UpdateDataFields();
        throw;
    }
}

void TCustomDBLookupComboboxEh::SetDataField(const std::string& Value) {
    SetResolvedFieldNameEh(dataFieldName_, Value, [this] { UpdateDataFields(); });
}

void TCustomDBLookupComboboxEh::ActiveChanged() {
    TCustomDBEditEh::ActiveChanged();
    UpdateDataFields();
}

// Called when either the data fields or the list fields are resolved, since a change on either
// side can close the circle. An inactive list passes; it is tested when it opens and
// UpdateListFields runs.
void TCustomDBLookupComboboxEh::LookupCombo_CheckNotCircular() {
    db::TDataSet* list = listLink_->Active() ? listLink_->DataSet() : nullptr;
    if (list && DataSource() && list->IsLinkedTo(DataSource())) throw db::EDatabaseError(gridmsg::SCircularDataLink);
}

// In lookup mode the key field and list source follow from the lookup field of the dataset, so
// setting them by hand is refused.
void TCustomDBLookupComboboxEh::LookupCombo_CheckNotLookup() {
    if (lookupMode_) throw db::EDatabaseError(gridmsg::SPropDefByLookup);
}

// Resolves the data field into key fields, then brings the rest in line in order: lookup mode, the
// link's field names, read-only state, button and text. It runs on each change of source, field or
// active state.
void TCustomDBLookupComboboxEh::UpdateDataFields() {
    // Rebinding the link further down can come back here through ActiveChanged. The flag stops
    // that inner call from clearing lists the outer one is still using.
    if (updatingDataFields_) return;
    updatingDataFields_ = true;
    // The flag is reset by a destructor because the circular check and the resolving can throw;
    // left set, it would block each later update.
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{updatingDataFields_};
    dataFields_.clear();
    keyDataFields_.clear();
    keyDataFieldNames_.clear();
    db::TDataSet* dataSet = DataSource() ? DataSource()->DataSet() : nullptr;
    if (dataSet && dataSet->Active() && !dataFieldName_.empty()) {
        LookupCombo_CheckNotCircular();
        ResolveLookupDataFieldsEh(dataSet, this, dataFieldName_, dataFields_, keyDataFields_, keyDataFieldNames_);
    }
    LookupCombo_SetLookupMode(IsLookupDataFieldEh(dataFields_));
    // The link is bound to the key fields where these were resolved, because they receive the key.
    // With no active dataset the plain field name is kept.
    DataLink()->SetFieldName(keyDataFieldNames_.empty() ? dataFieldName_ : keyDataFieldNames_);
    LookupCombo_UpdateKeyTextIndepended();
    UpdateControlReadOnly();
    UpdateEditButtonControlsState();
    // A combo without any binding holds text of its own, which re-reading a value must not
    // replace.
    if (!keyTextIndepended_) DataChanged();
}

void TCustomDBLookupComboboxEh::LookupCombo_SetLookupMode(bool Value) {
    if (Value == lookupMode_) return;
    if (Value) {
        // On entering, the internal source is prepared before the list link is pointed at it, and
        // lookupMode_ is set in between because LookupCombo_FullListSource chooses by that flag.
        // On leaving, the link is detached before the internal source is emptied.
        SetLookupModeListEh(dataFields_[0], *internalSource_, keyFieldName_);
        lookupMode_ = true;
        LookupCombo_UpdateListLinkDataSource();
    } else {
        lookupMode_ = false;
        listLink_->SetDataSource(nullptr);
        SetLookupModeListEh(nullptr, *internalSource_, keyFieldName_);
    }
}

// True only when no source, field or key name is set at all; the combo then works as a plain edit.
// One setting alone, such as a ListField of "Name", ends that. While ClearDataProps runs the flag
// is left alone, so half-cleared states do not count.
void TCustomDBLookupComboboxEh::LookupCombo_UpdateKeyTextIndepended() {
    if (clearing_) return;
    keyTextIndepended_ = !DataSource() && dataFieldName_.empty() && !listSource_ && listFieldName_.empty() &&
                         keyFieldName_.empty() && !lookupMode_;
}

void TCustomDBLookupComboboxEh::ClearDataProps() {
    clearing_ = true;
    try {
        // The data side goes first: a lookup field there sets lookup mode, in which SetKeyField
        // and SetListSource throw. If the mode still holds afterwards, those two are skipped.
        SetDataSource(nullptr);
        SetDataField("");
        if (!lookupMode_) {
            SetKeyField("");
            SetListSource(nullptr);
        }
        SetListField("");
    } catch (...) {
        clearing_ = false;
        throw;
    }
    clearing_ = false;
    // Worked out once, after clearing_ is off again; with the flag still on, the call would return
    // without doing anything.
    LookupCombo_UpdateKeyTextIndepended();
}

// ---- the list ------------------------------------------------------------------------------------------------------

void TCustomDBLookupComboboxEh::LookupCombo_SetListName(std::string& Name, const std::string& Value) {
    SetResolvedFieldNameEh(Name, Value, [this] { UpdateListFields(); });
}

void TCustomDBLookupComboboxEh::SetKeyField(const std::string& Value) {
    LookupCombo_CheckNotLookup();
    LookupCombo_SetListName(keyFieldName_, Value);
}

void TCustomDBLookupComboboxEh::SetListField(const std::string& Value) {
    LookupCombo_SetListName(listFieldName_, Value);
}

// The index also picks the special row's cell in GetCellText, so the text of a record and of the
// special row come from the same column.
void TCustomDBLookupComboboxEh::SetListFieldIndex(int Value) {
    if (Value == listFieldIndex_) return;
    listFieldIndex_ = Value;
    UpdateListFields();
}

void TCustomDBLookupComboboxEh::SetListSource(db::TDataSource* Value) {
    LookupCombo_CheckNotLookup();
    if (Value == listSource_) return;
    db::TDataSource* previous = listSource_;
    listSource_ = Value;
    // Asks to be told when the source is destroyed; Notification then clears listSource_ before it
    // can dangle.
    if (Value) Value->FreeNotification(this);
    // A source that is refused (a circular link, a field it lacks) leaves the previous one in place.
    try {
        LookupCombo_UpdateListLinkDataSource();
        UpdateListFields();
    } catch (...) {
        listSource_ = previous;
        LookupCombo_UpdateListLinkDataSource();
        UpdateListFields();
        throw;
    }
    // UpdateListFields returns at once while the list is dropped down, so the flag is worked out
    // here as well.
    LookupCombo_UpdateKeyTextIndepended();
}

void TCustomDBLookupComboboxEh::SetStyle(TDBLookupComboboxEhStyle Value) {
    if (Value == style_) return;
    style_ = Value;
    // The style decides whether the edit accepts typing: only csDropDownEh does, and only while
    // the link is editing.
    UpdateControlReadOnly();
}

// With the focus, and outside the designer, the drop-down box's own source takes the place of the
// full list. The answer therefore changes with the focus, and SetFocused has the link follow it.
db::TDataSource* TCustomDBLookupComboboxEh::LookupCombo_UsedListSource() {
    if (HoldsFocus() && !ComponentState().Contains(csDesigning) && dropDownBox_->ListSource())
        return dropDownBox_->ListSource();
    return LookupCombo_FullListSource();
}

db::TDataSource* TCustomDBLookupComboboxEh::LookupCombo_FullListSource() {
    return lookupMode_ ? internalSource_.get() : listSource_;
}

bool TCustomDBLookupComboboxEh::SpecListMode() {
    return dropDownBox_->ListSource() && LookupCombo_UsedListSource() == dropDownBox_->ListSource();
}

void TCustomDBLookupComboboxEh::LookupCombo_UpdateListLinkDataSource() {
    db::TDataSource* used = LookupCombo_UsedListSource();
    // The link is touched only when the source differs, so taking or losing the focus does not
    // disturb it when the box has no source of its own.
    if (listLink_->DataSource() != used) listLink_->SetDataSource(used);
}

void TCustomDBLookupComboboxEh::SetDropDownBoxListSource(db::TDataSource* AListSource) {
    // Only asks for notice of the source's destruction, which Notification answers by clearing it
    // from the box.
    if (AListSource) AListSource->FreeNotification(this);
}

void TCustomDBLookupComboboxEh::SetOptions(TDBLookupGridEhOptions Value) {
    gridOptions_ = Value;
    dataList_->SetLookupOptions(Value);
}

void TCustomDBLookupComboboxEh::UpdateListFields() {
    // While the list is dropped down its fields stay as they are. CloseUp clears listVisible_
    // before it calls here, so the rebuild goes through then.
    if (listVisible_) return;
    // The list counts as inactive while its fields are taken apart. If the circular check or the
    // resolving throws, it stays inactive and listField_ stays null, so code that asks listActive_
    // first does not meet stale fields.
    listActive_ = false;
    UpdateEditButtonControlsState();
    listField_ = nullptr;
    listFields_.clear();
    listKeyFields_.clear();
    if (listLink_->Active() && !keyFieldName_.empty()) {
        LookupCombo_CheckNotCircular();
        listField_ = ResolveLookupListFieldsEh(listLink_->DataSet(), this, keyFieldName_, listFieldName_,
                                               lookupMode_ ? dataFields_[0] : nullptr, listFieldIndex_, listKeyFields_,
                                               listFields_);
        listActive_ = listField_ != nullptr;
    }
    LookupCombo_UpdateKeyTextIndepended();
    UpdateControlReadOnly();
    UpdateEditButtonControlsState();
    // The new fields may show another text for the same key, so the text is derived again; an
    // inactive list shows none.
    if (!keyTextIndepended_) LookupCombo_ShowText(listActive_ ? LookupCombo_TextForKey() : std::string());
    if (HandleAllocated()) Invalidate();
}

// ---- key and text --------------------------------------------------------------------------------------------------

bool TCustomDBLookupComboboxEh::LocateKey() {
    // Success leaves the list's cursor on the key's record, and callers rely on that: they read
    // listField_ or step from there straight afterwards. A null or empty key, a closed list or a
    // key that does not fit the key fields counts as not found.
    if (rtl::VarIsNull(keyValue_) || rtl::VarIsEmpty(keyValue_)) return false;
    db::TDataSet* dataSet = listLink_->DataSet();
    if (!dataSet || !dataSet->Active() || !TDBLookupGridEh::CompatibleVarValue(listKeyFields_, keyValue_)) return false;
    try {
        // The search moves the list, and what that sets off may change keyValue_; the copy keeps
        // the sought key steady.
        const rtl::Variant key = keyValue_;
        return dataSet->Locate(keyFieldName_, key, 0);
    } catch (const rtl::Exception&) {
        return false;
    }
}

// The same search on a given source instead of the linked one. It lets LookupCombo_TextForKey
// consult the full list while the drop-down box's own list is linked.
bool TCustomDBLookupComboboxEh::LocateDataSourceKey(db::TDataSource* Source) {
    if (!Source || !Source->DataSet() || !Source->DataSet()->Active()) return false;
    if (rtl::VarIsNull(keyValue_) || !TDBLookupGridEh::CompatibleVarValue(listKeyFields_, keyValue_)) return false;
    try {
        const rtl::Variant key = keyValue_;
        return Source->DataSet()->Locate(keyFieldName_, key, 0);
    } catch (const rtl::Exception&) {
        return false;
    }
}

rtl::Variant TCustomDBLookupComboboxEh::LookupCombo_ListKey() {
    // The key of the record the list stands on, so the list must be active and positioned first.
    // With several key fields it is an array of their values.
    return listLink_->DataSet()->FieldValues(keyFieldName_);
}

// Callers ask only with listActive_ set, because listField_ is read without a test. The call may
// move the cursor of the list.
std::string TCustomDBLookupComboboxEh::LookupCombo_TextForKey() {
    TSpecRowEh* spec = dropDownBox_->SpecRow();
    // The box's own list may lack the current key, so its text is sought in the full list first.
    // If that list has no field of the same name, the search goes on below.
    if (listActive_ && HoldsFocus() && SpecListMode() && LocateDataSourceKey(LookupCombo_FullListSource())) {
        if (db::TField* field = LookupCombo_FullListSource()->DataSet()->FindField(listField_->FieldName()))
            return field->DisplayText();
    }
    // The special row goes before the list: it shows when the key is its own value or, with
    // ShowIfNotInKeyList, when the list does not have the key.
    if (spec->Visible() && (spec->LocateKey(keyValue_) || (spec->ShowIfNotInKeyList() && !LocateKey())))
        return spec->GetCellText(listFieldIndex_);
    if (LocateKey()) return listField_->DisplayText();
    return {};
}

std::string TCustomDBLookupComboboxEh::GetDisplayTextForPaintCopy() {
    // Only a paint copy, drawn for the dataset's current record, needs a lookup of its own;
    // otherwise the edit's text is already right.
    if (!ControlState().Contains(csPaintCopy) || keyDataFields_.empty() || !listActive_ || !listField_)
        return EditText();
    // The record's key looked up in the list without moving the list's cursor.
    try {
        const rtl::Variant key = DataSource()->DataSet()->FieldValues(keyDataFieldNames_);
        const rtl::Variant text = listLink_->DataSet()->Lookup(keyFieldName_, key, listField_->FieldName());
        return rtl::VarIsNull(text) || rtl::VarIsEmpty(text) ? std::string() : rtl::VarToStr(text);
    } catch (const rtl::Exception&) {
        return {};
    }
}

// The shown text changes without marking the edit or its link modified.
void TCustomDBLookupComboboxEh::LookupCombo_ShowText(const std::string& Text) {
    if (EditText() == Text) return;
    // Putting in the text would mark both as changed although the user changed nothing, so the
    // marks are noted here and restored afterwards.
    const bool modified = Modified(), linkModified = DataLink()->IsModified();
    settingText_ = true;
    try {
        SetEditText(Text);
    } catch (...) {
        settingText_ = false;
        throw;
    }
    settingText_ = false;
    SetModified(modified);
    DataLink()->SetModified(linkModified);
}

void TCustomDBLookupComboboxEh::SetKeyValue(const rtl::Variant& Value) {
    // Null and empty can compare as equal, so the second test tells them apart. Setting the same
    // key again does nothing, which is why callers that need the text refreshed call
    // LookupCombo_ShowText themselves.
    if (VarEquals(keyValue_, Value) && rtl::VarIsEmpty(keyValue_) == rtl::VarIsEmpty(Value)) return;
    keyValue_ = Value;
    KeyValueChanged();
}

void TCustomDBLookupComboboxEh::InternalSetValue(const rtl::Variant& AValue) {
    SetKeyValue(AValue);
}

void TCustomDBLookupComboboxEh::KeyValueChanged() {
    // The marks are set for each change of key, including one read from the record; DataChanged
    // clears them again at its end.
    DataLink()->Modified();
    SetModified(true);
    if (!keyTextIndepended_) {
        // In csDropDownEh a null key leaves the text alone: LocateStr sets the key to null when a
        // typed text is not in the list, and that text must not be wiped out. A list-only combo
        // has no such text and is emptied.
        TSpecRowEh* spec = dropDownBox_->SpecRow();
        if (listActive_ && LocateKey() && !spec->LocateKey(keyValue_))
            LookupCombo_ShowText(listField_->DisplayText());
        else if (style_ == csDropDownListEh || !rtl::VarIsNull(keyValue_))
            LookupCombo_ShowText(listActive_ ? LookupCombo_TextForKey() : std::string());
    }
    if (listVisible_) dataList_->SetKeyValue(keyValue_);
    if (style_ == csDropDownListEh && HandleAllocated() && Focused()) SelectAll();
    if (OnKeyValueChanged) OnKeyValueChanged(this);
}

void TCustomDBLookupComboboxEh::DataChanged() {
    if (keyTextIndepended_) {
        TCustomDBEditEh::DataChanged();
        return;
    }
    // LookupCombo_PostValue has stored a free text instead of a key, so the text is shown first
    // and its key is sought from it.
    if (DataIndepended() && valueIsText_) {
        const std::string text = VariantEditText(DataLink()->DataIndependentValue());
        LookupCombo_ShowText(text);
        LocateStr(text, false);
    } else {
        // The key comes from the record when a dataset is active, else from the value an unbound
        // link holds, and is null when neither applies.
        rtl::Variant key = rtl::Null();
        db::TDataSet* dataSet = DataSource() ? DataSource()->DataSet() : nullptr;
        if (dataSet && dataSet->Active() && !keyDataFieldNames_.empty())
            key = dataSet->FieldValues(keyDataFieldNames_);
        else if (DataIndepended())
            key = DataLink()->DataIndependentValue();
        SetKeyValue(key);
        // SetKeyValue does nothing for an unchanged key, but the shown text may still differ from
        // it, for example after typing that was given up.
        if (listActive_) LookupCombo_ShowText(LookupCombo_TextForKey());
    }
    // Reading a value is not an edit, so the marks set by KeyValueChanged on the way are taken
    // back last.
    SetModified(false);
    DataLink()->SetModified(false);
}

void TCustomDBLookupComboboxEh::InternalSetText(const std::string& AText) {
    if (keyTextIndepended_) {
        TCustomDBEditEh::InternalSetText(AText);
        return;
    }
    // A list-only combo ignores a text set in code. With free typing the text is put in first and
    // then sought; if the list lacks it, the text stays and the key becomes null.
    if (style_ == csDropDownEh) {
        TCustomDBEditEh::InternalSetText(AText);
        LocateStr(AText, false);
    }
}

vcl::TAlignment TCustomDBLookupComboboxEh::DefaultAlignment() {
    return keyTextIndepended_ ? TCustomDBEditEh::DefaultAlignment() : taLeftJustify;
}

bool TCustomDBLookupComboboxEh::IsValidChar(char32_t InputChar) {
    // What is typed is text of the list, so the list field judges the characters and not the key
    // field that is written.
    if (listActive_ && listField_) return listField_->IsValidChar(InputChar);
    return TCustomDBEditEh::IsValidChar(InputChar);
}

bool TCustomDBLookupComboboxEh::CanModify(bool TryEdit) {
    // A bound combo needs at least one resolved key field, all of them modifiable. An unbound one
    // needs only an active list, or no binding at all, and not to be read-only.
    bool result = (keyTextIndepended_ || listActive_) && !ReadOnly() &&
                  (!DataSource() || (!keyDataFields_.empty() && AllFieldsCanModify(keyDataFields_)));
    // Only now may the dataset enter edit mode, and a refusal there makes the answer false.
    if (result && TryEdit && !keyDataFields_.empty()) result = DataLink()->Edit();
    return result;
}

void TCustomDBLookupComboboxEh::UpdateControlReadOnly() {
    if (keyTextIndepended_) {
        TCustomDBEditEh::UpdateControlReadOnly();
        return;
    }
    TCustomMaskEdit::SetReadOnly(ReadOnly() || !(DataLink()->Editing() && style_ == csDropDownEh));
}

bool TCustomDBLookupComboboxEh::ButtonEnabled() {
    return TCustomDBEditEh::ButtonEnabled() && (listActive_ || OnButtonClick || OnButtonDown);
}

void TCustomDBLookupComboboxEh::SetFocused(bool Value) {
    // Taking the focus re-reads the value the link holds. An unbound combo holds its key itself: a key set in code
    // since it last posted becomes that value first, or the focus would take it back.
    if (Value && !HoldsFocus() && DataIndepended() && !keyTextIndepended_ && DataLink()->IsModified())
        LookupCombo_PostValue();
    TCustomDBEditEh::SetFocused(Value);
    // Must follow the base call, since the choice of source depends on whether the combo holds the
    // focus.
    LookupCombo_UpdateListLinkDataSource();
}

// ---- choosing ------------------------------------------------------------------------------------------------------

void TCustomDBLookupComboboxEh::SelectKeyValue(const rtl::Variant& Value) {
    // Unbound, the key is kept in the combo and posted at once. Bound, it is written straight into
    // the record's key fields.
    if (keyDataFields_.empty()) {
        SetKeyValue(Value);
        try {
            UpdateData();
        } catch (...) {
            DataLink()->Reset();
            throw;
        }
    } else {
        DataLink()->Edit();
        DataSetSetFieldValues(DataSource()->DataSet(), keyDataFieldNames_, Value);
    }
    // A key known neither to the list nor to the special row has no text, so none is left over
    // from the earlier key.
    if (listActive_ && !LocateKey() && !dropDownBox_->SpecRow()->LocateKey(keyValue_)) LookupCombo_ShowText("");
}

void TCustomDBLookupComboboxEh::LookupCombo_ChangeHook(TObject*) {
    onChangeFired_ = true;
}

// Seeks a text in the list field and, when found, takes that record's key and full text. It may
// put the dataset into edit mode even if nothing is found. False also means that the list is
// inactive or the combo may not be changed.
bool TCustomDBLookupComboboxEh::LocateStr(const std::string& Str, bool PartialKey) {
    if (!listActive_ || !CanModify(true)) return false;
    db::TDataSet* dataSet = listLink_->DataSet();
    bool found = false;
    try {
        // Case is ignored. With PartialKey "ber" finds "Berlin"; without it only the whole text
        // matches, so "ber" finds nothing.
        found = dataSet->Locate(listField_->FieldName(), rtl::Variant(Str),
                                db::loCaseInsensitive | (PartialKey ? unsigned{db::loPartialKey} : 0u));
    } catch (const rtl::Exception&) {
        if (style_ == csDropDownEh) {
            SetKeyValue(rtl::Null());
        } else {
            const std::string text = EditText();
            LookupCombo_ShowText(text);
            if (HandleAllocated()) SetSelStart(static_cast<int>(text.size()));
        }
        return false;
    }
    if (!found) {
        // A free text that is not in the list has no key. KeyValueChanged leaves the typed text in
        // place for a null key in this style.
        if (style_ == csDropDownEh) SetKeyValue(rtl::Null());
        return false;
    }
    // While the text is put in, OnChange only notes that a change happened; it fires once at the end.
    TNotifyEvent saved = OnChange;
    onChangeFired_ = false;
    OnChange = TNotifyEvent(this, &TCustomDBLookupComboboxEh::LookupCombo_ChangeHook);
    try {
        // The key goes first and is read from the record just found. The item's own spelling then
        // replaces what was typed, and Str tells how far the typed part reaches when the rest is
        // selected.
        SetKeyValue(LookupCombo_ListKey());
        SetEditText(listField_->DisplayText());
        SelectSearchedRest(Str);
    } catch (...) {
        // Without this the noting hook would stay in OnChange, and the user's handler would never
        // be called again.
        OnChange = saved;
        throw;
    }
    OnChange = saved;
    if (onChangeFired_ && OnChange) OnChange(this);
    return true;
}

// Str is the new input and not the whole text: a character, "\b" for backspace, pasted text, or an
// empty string when free typing is completed. Without a text to search for, nothing happens.
void TCustomDBLookupComboboxEh::ProcessSearchStr(const std::string& Str) {
    if (!LookupCombo_IsStringField(listField_) || !CanModify(true)) return;
    if (const auto searched = IncrementalSearchText(Str)) LocateStr(*searched, true);
}

void TCustomDBLookupComboboxEh::SelectNextValue(bool Prior) {
    if (!CanModify(true) || !listActive_) return;
    db::TDataSet* dataSet = listLink_->DataSet();
    // The list is put on the current key before stepping, as its cursor may stand elsewhere; an
    // unknown key starts at the first record. There is no wrapping: Next on the last record stays
    // there and the key does not change.
    if (LocateKey()) {
        if (Prior)
            dataSet->Prior();
        else
            dataSet->Next();
    } else {
        dataSet->First();
    }
    if (!dataSet->IsEmpty()) SetKeyValue(LookupCombo_ListKey());
    if (Focused()) SelectAll();
}

// ---- posting -------------------------------------------------------------------------------------------------------

void TCustomDBLookupComboboxEh::UpdateData() {
    // The special row's text stands for its own value: a choice, not a text missing from the list.
    TSpecRowEh* spec = dropDownBox_->SpecRow();
    const bool specRowChosen =
        spec->Visible() && spec->LocateKey(keyValue_) && EditText() == spec->GetCellText(listFieldIndex_);
    // Has to run before the value is posted, because the handler may add the missing record to the
    // list. With recheck set the text is sought again, and the key of the record found is what
    // gets posted.
    if (listActive_ && OnNotInList && !specRowChosen) {
        const std::string text = EditText();
        db::TDataSet* dataSet = listLink_->DataSet();
        auto find = [&] {
            try {
                return dataSet->Locate(listField_->FieldName(), rtl::Variant(text), db::loCaseInsensitive);
            } catch (const rtl::Exception&) {
                return false;
            }
        };
        if (!find()) {
            bool recheck = false;
            OnNotInList(this, text, recheck);
            if (recheck && find()) SetKeyValue(LookupCombo_ListKey());
        }
    }
    if (HoldsFocus()) ValidateEdit();
    // A true result means that the posting has been taken over, so the link is not written.
    if (PostDataEvent()) {
        SetModified(false);
        return;
    }
    try {
        LookupCombo_PostValue();
    } catch (...) {
        DataLink()->Reset();
        throw;
    }
    SetModified(false);
}

// An unbound combo stores the text itself when it is typed freely, not empty and not in the list,
// and no special row shows. With only "Red" in the list, "Pink" is kept as text and "Red" as its
// key. valueIsText_ tells DataChanged how to read the value back.
void TCustomDBLookupComboboxEh::LookupCombo_PostValue() {
    if (DataIndepended() && listActive_ && !LocateKey() && !EditText().empty() && style_ == csDropDownEh &&
        !dropDownBox_->SpecRow()->Visible()) {
        valueIsText_ = true;
        DataLink()->SetValue(rtl::Variant(EditText()));
    } else {
        valueIsText_ = false;
        DataLink()->SetValue(keyTextIndepended_ ? rtl::Variant(EditText()) : keyValue_);
    }
}

// ---- the drop-down -------------------------------------------------------------------------------------------------

void TCustomDBLookupComboboxEh::DropDown() {
    if (listVisible_ || !listActive_) return;
    // The focus comes before the list is read, because gaining it can switch the link to the box's
    // own source.
    if (CanFocus() && !Focused()) SetFocus();
    if (OnDropDown) OnDropDown(this);
    TPopupDataGridEh* grid = dataList_;
    // The grid holds no key while its fields and source are exchanged; the real key is set once
    // the list is in place and can be searched.
    grid->SetKeyValue(rtl::Null());
    grid->SetSpecRow(dropDownBox_->SpecRow());
    grid->SetColor(Color());
    grid->Font()->Assign(Font());
    grid->SetShowTitles(dropDownBox_->ShowTitles);
    grid->SetListUseMultiTitle(dropDownBox_->UseMultiTitle);
    grid->SetReadOnly(!CanModify(false));
    grid->SetLookupOptions(gridOptions_);
    grid->OnCheckButton = OnDropDownBoxCheckButton;
    grid->OnDrawColumnCell = OnDropDownBoxDrawColumnCell;
    grid->OnGetCellParams = OnDropDownBoxGetCellParams;
    grid->OnSortMarkingChanged = OnDropDownBoxSortMarkingChanged;
    grid->OnTitleBtnClick = OnDropDownBoxTitleBtnClick;
    // Rows: a sequenced list of fewer records drops down that many (an empty one the full count).
    int rows = dropDownBox_->Rows;
    db::TDataSet* dataSet = listLink_->DataSet();
    if (dataSet->IsSequenced()) {
        const int count = dataSet->RecordCount();
        if (count > 0 && count < rows) rows = count;
    }
    grid->SetKeyField(keyFieldName_);
    std::string names;
    // Each name is followed by a semicolon, so two fields give "Name;City;".
    for (db::TField* field : listFields_) names += field->FieldName() + ";";
    grid->SetListField(names);
    const auto shown = std::find(listFields_.begin(), listFields_.end(), listField_);
    grid->SetListFieldIndex(static_cast<int>(shown - listFields_.begin()));
    // Automatic fitting would stretch the columns to the grid, so it is off while their natural
    // width is measured and is set only after the final bounds.
    grid->SetListAutoFitColWidths(false);
    grid->SetListSource(listLink_->DataSource());
    grid->HandleNeeded();
    grid->SetListRowCount(rows);
    // A box Width of -1 fits the columns plus the grid's frame, a positive one is taken as it is,
    // and 0 uses the combo's width. The list is never narrower than the combo: 80 under a combo of
    // 120 becomes 120.
    int width = Width();
    if (dropDownBox_->Width == -1)
        width = grid->GetColumnsWidthToFit() + (grid->Width() - grid->ClientWidth());
    else if (dropDownBox_->Width > 0)
        width = dropDownBox_->Width;
    width = std::max(width, Width());
    grid->SetBounds(grid->Left(), grid->Top(), width, grid->Height());
    grid->SetListAutoFitColWidths(dropDownBox_->AutoFitColWidths);
    grid->SetKeyValue(keyValue_);
    // Watching starts after the grid is set up, so its own arranging of columns does not count as
    // a move by the user.
    columnsMoved_ = false;
    grid->OnColumnMoved = TMovedEvent(this, &TCustomDBLookupComboboxEh::LookupCombo_GridColumnMoved);
    // Left and right exchange when the list field shows right to left.
    TDropDownAlign align = dropDownBox_->Align;
    if (DBUseRightToLeftAlignment(this, ShownField())) {
        if (align == daLeft)
            align = daRight;
        else if (align == daRight)
            align = daLeft;
    }
    ShowDropDownList(grid, align);
    grid->SetSizeGripVisible(dropDownBox_->Sizable);
    grid->SetListRowCount(rows);
    listVisible_ = true;
    Invalidate();
    // Sizing done above is not the user's. Cleared here, the flag lets CloseUp store Rows and
    // Width only after a resize by hand.
    grid->UserResized = false;
    TCustomDBEditEh::DropDown();
    droppedDown_ = true;
}

void TCustomDBLookupComboboxEh::LookupCombo_GridColumnMoved(TObject*, int, int) {
    columnsMoved_ = true;
}

void TCustomDBLookupComboboxEh::CloseUp(bool Accept) {
    if (!listVisible_) return;
    if (wm::GetCapture()) wm::ReleaseCapture();
    TPopupDataGridEh* grid = dataList_;
    // The choice must be read before the grid loses its list source further down.
    const rtl::Variant chosen = grid->KeyValue();
    HideDropDownList(grid);
    // Cleared early for two reasons: a second CloseUp set off from here returns at once, and
    // UpdateListFields below is not held back.
    listVisible_ = false;
    droppedDown_ = false;
    if (grid->UserResized) {
        dropDownBox_->Rows = grid->ListRowCount();
        dropDownBox_->Width = grid->Width();
    }
    grid->OnColumnMoved = {};
    grid->SetListAutoFitColWidths(false);
    grid->SetListSource(nullptr);
    // Columns the user moved give a new field order, which becomes the combo's own. The special
    // row's texts are taken over with it, so they still stand under the right columns. Customized
    // columns keep their settings.
    if (columnsMoved_ && grid->Columns()->State() != csCustomized) {
        listFieldIndex_ = grid->ListFieldIndex();
        listFieldName_ = grid->ListField();
        dropDownBox_->SpecRow()->SetCellsText(grid->SpecRow()->CellsText());
        UpdateListFields();
    }
    Invalidate();
    TCustomDBEditEh::CloseUp(Accept);
    PostDropDownButtonMarker();
    // A cancelled list, or a combo that may not be changed, keeps its key; the list is already
    // closed by then.
    if (Accept && CanModify(true)) {
        SetKeyValue(chosen);
        TSpecRowEh* spec = dropDownBox_->SpecRow();
        // Choosing the special row again leaves the key unchanged and SetKeyValue does nothing, so
        // its text is put in here.
        if (spec->Visible() && spec->LocateKey(keyValue_)) LookupCombo_ShowText(spec->GetCellText(listFieldIndex_));
        if (HandleAllocated() && Focused()) SelectAll();
    }
    if (style_ == csDropDownEh && HandleAllocated() && Focused()) SelectAll();
    if (OnCloseUp) OnCloseUp(this, Accept);
}

void TCustomDBLookupComboboxEh::LookupCombo_GridCloseUp(TObject*, bool Accept) {
    CloseUp(Accept);
}

void TCustomDBLookupComboboxEh::ButtonDown(bool IsDownButton) {
    ListButtonDown(IsDownButton, listVisible_, [this](bool Prior) { SelectNextValue(Prior); });
}

// While the form is loading, other properties may not be set yet, so nothing is derived. Later the
// key's text, the list fields and the popup grid all take over the changed row.
void TCustomDBLookupComboboxEh::SpecRowChanged(TObject*) {
    if (ComponentState().Contains(csLoading)) return;
    DataChanged();
    UpdateListFields();
    dataList_->SetSpecRow(dropDownBox_->SpecRow());
}

int TCustomDBLookupComboboxEh::GetListFieldsWidth() {
    if (!listActive_) return 0;
    vcl::TControlCanvas canvas;
    canvas.SetControl(this);
    canvas.SetFont(Font());
    const int zero = canvas.TextWidth("0");
    int width = 0;
    // Each field takes its display width in digits plus 4 pixels: 10 characters with a zero 7
    // pixels wide give 74.
    for (db::TField* field : listFields_) width += field->DisplayWidth() * zero + 4;
    return width;
}

// ---- keys and mouse ------------------------------------------------------------------------------------------------

void TCustomDBLookupComboboxEh::KeyDown(uint16_t& Key, TShiftState Shift) {
    // The edit's own handling first: an in-place holder and OnKeyDown see the key, the buttons' shortcuts are taken.
    TCustomDBEditEh::KeyDown(Key, Shift);
    // A key of 0 has been taken by a handler or by the base class and must not act again.
    if (Key == 0) return;
    TSpecRowEh* spec = dropDownBox_->SpecRow();
    // Works with the list open or closed, as it is tested before both cases. The text is put in
    // separately because the key may already be the special row's.
    if (listActive_ && spec->Visible() && ShortCut(Key, Shift) == spec->ShortCut) {
        SetKeyValue(spec->Value());
        LookupCombo_ShowText(spec->GetCellText(listFieldIndex_));
        if (HandleAllocated()) SelectAll();
        Key = 0;
        return;
    }
    if (listVisible_) {
        const bool ctrl = Shift.Contains(ssCtrl);
        // These keys move within the open list. Home and End need Ctrl; without it they stay with
        // the edit, and a combination with Alt is not passed to the grid.
        if (Key == wm::VK_CONTROL || Key == wm::VK_PRIOR || Key == wm::VK_NEXT || Key == wm::VK_UP ||
            Key == wm::VK_DOWN || ((Key == wm::VK_HOME || Key == wm::VK_END) && ctrl)) {
            if (!Shift.Contains(ssAlt)) {
                dataList_->HandleKey(Key, Shift);
                Key = 0;
                return;
            }
        }
    } else if ((Key == wm::VK_UP || Key == wm::VK_DOWN) && listActive_ && !Shift.Contains(ssAlt) &&
               !keyTextIndepended_) {
        // The key is taken even when the value may not change, so the arrow does not move the
        // caret instead.
        if (CanModify(true)) SelectNextValue(Key == wm::VK_UP);
        Key = 0;
        return;
    }
    if (Key == wm::VK_DELETE && style_ == csDropDownListEh && !keyTextIndepended_) {
        if (CanModify(true)) {
            // Delete clears the key of a list-only combo. If one of the key fields is required,
            // this happens only with the whole text selected, so that a stray press does not empty
            // it.
            const bool required =
                std::any_of(keyDataFields_.begin(), keyDataFields_.end(), [](db::TField* f) { return f->Required(); });
            const bool whole = HandleAllocated() && SelLength() == static_cast<int>(EditText().size());
            if (!required || whole) {
                SetKeyValue(rtl::Null());
                LookupCombo_ShowText("");
            }
        }
        Key = 0;
        return;
    }
}

void TCustomDBLookupComboboxEh::KeyUp(uint16_t& Key, TShiftState Shift) {
    // The open grid hears Ctrl let go as it heard it pressed; the edit's own key-up handling follows as usual.
    if (listVisible_ && Key == wm::VK_CONTROL) {
        // The grid gets a copy, since it may set its key to 0 and the edit must still see the real
        // one.
        uint16_t gridKey = Key;
        dataList_->HandleKeyUp(gridKey, Shift);
    }
    TCustomDBEditEh::KeyUp(Key, Shift);
}

void TCustomDBLookupComboboxEh::KeyPress(char32_t& Key) {
    // Enter closes the list with the choice and Escape without it. The key is then taken, so it
    // does not act on the form as well.
    if (listVisible_ && (Key == '\r' || Key == 27)) {
        CloseUp(Key == '\r');
        Key = 0;
        return;
    }
    if (keyTextIndepended_) {
        TCustomDBEditEh::KeyPress(Key);
        return;
    }
    // A list-only combo searches with what is typed; the in-place holder and OnKeyPress hear it first.
    if (style_ == csDropDownListEh && (Key == 8 || Key >= 32) && KeyPressSwallowedByHandlers(Key)) return;
    if (style_ == csDropDownListEh && Key == 8) {
        ProcessSearchStr("\b");
        Key = 0;
        return;
    }
    if (Key >= 32) {
        // The list opens before the character is handled, so the search below already moves within
        // the open list.
        if (dropDownBox_->AutoDrop && listActive_ && !listVisible_) DropDown();
        if (style_ == csDropDownListEh) {
            std::string typed;
            typed += rtl::Utf8Char(Key);
            ProcessSearchStr(typed);
            // The character has served as search text and must not also reach the edit as typed
            // input.
            Key = 0;
            return;
        }
    }
    TCustomDBEditEh::KeyPress(Key);
}

// Deleting and cutting change a freely typed text as typing does: the key follows the whole new text. The clipboard
// keys come as WM_CUT and WM_PASTE (LookupCombo_WMPaste locates the pasted text).
bool TCustomDBLookupComboboxEh::LookupCombo_ReplacesText(const TMessage& Message) const {
    // Of the key presses only Delete counts here. Backspace changes the text through WM_CHAR,
    // which WndProc passes to the completion.
    switch (Message.Msg) {
    case wm::WM_KEYDOWN: return Message.WParam == wm::VK_DELETE;
    case wm::WM_CUT:
    case wm::WM_CLEAR:
    case wm::EM_REPLACESEL: return true;
    default: return false;
    }
}

void TCustomDBLookupComboboxEh::WndProc(TMessage& Message) {
    if (style_ == csDropDownEh && !keyTextIndepended_ && listActive_ && LookupCombo_ReplacesText(Message)) {
        // The message may change nothing, as with Delete at the end of the text. Only a real
        // change seeks a new key, so the present one is not lost for nothing.
        const std::string before = EditText();
        TCustomDBEditEh::WndProc(Message);
        if (EditText() != before) LocateStr(EditText(), false);
        return;
    }
    if (Message.Msg != wm::WM_CHAR || style_ != csDropDownEh || keyTextIndepended_ || !listActive_) {
        TCustomDBEditEh::WndProc(Message);
        return;
    }
    // Typing freely: the list completes a text typed at its end (not with Alt held), and follows any other change.
    TypeAndComplete(
        Message, [] { return wm::GetKeyState(wm::VK_MENU) < 0; }, [this] { ProcessSearchStr(""); },
        [this](const std::string& Text) { return LocateStr(Text, false); });
}

void TCustomDBLookupComboboxEh::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    // A press on the text opens the list, the next press on it closes the list again without choosing.
    if (style_ == csDropDownListEh && Button == mbLeft && !Shift.Contains(ssDouble) && !keyTextIndepended_) {
        if (listVisible_)
            CloseUp(false);
        else if (ButtonEnabled())
            DropDown();
        // DropDown takes the focus itself; this covers a press that closes the list or finds the
        // button disabled.
        if (CanFocus() && !Focused()) SetFocus();
        return;
    }
    TCustomDBEditEh::MouseDown(Button, Shift, X, Y);
}

bool TCustomDBLookupComboboxEh::LookupCombo_WheelStep(TShiftState Shift, bool Prior) {
    if (listVisible_) {
        // Moves one record beyond the rows in view, so the list scrolls at each turn. With 7 rows
        // and row 2 active, up moves by -3 and down by 5.
        dataList_->DataLink()->MoveBy(Prior ? -(dataList_->DataLink()->ActiveRecord() + 1)
                                            : dataList_->DataLink()->RecordCount() -
                                                  dataList_->DataLink()->ActiveRecord());
        return true;
    }
    // Only the box with the focus steps its value; the wheel turned over another passes on to its parent.
    if (!Focused() || Shift.Contains(ssShift) || Shift.Contains(ssCtrl) || Shift.Contains(ssAlt) || ReadOnly())
        return false;
    // Without edit mode there is no step, and the wheel passes on instead of being swallowed.
    if (!listActive_ || !DataLink()->Edit()) return false;
    SelectNextValue(Prior);
    return true;
}

bool TCustomDBLookupComboboxEh::DoMouseWheelDown(TShiftState Shift, gdi::TPoint MousePos) {
    if (LookupCombo_WheelStep(Shift, false)) return true;
    return TCustomDBEditEh::DoMouseWheelDown(Shift, MousePos);
}

bool TCustomDBLookupComboboxEh::DoMouseWheelUp(TShiftState Shift, gdi::TPoint MousePos) {
    if (LookupCombo_WheelStep(Shift, true)) return true;
    return TCustomDBEditEh::DoMouseWheelUp(Shift, MousePos);
}

// Press on the button (or the text of a list-only combo), drag into the list, release on a row: the list takes the
// drag over as soon as the pointer is on its rows.
TWinControl* TCustomDBLookupComboboxEh::DropDownForDrag(gdi::TRect& ScreenArea) {
    // Without an open list that has a window there is nothing to take the drag over, and null says
    // so.
    if (!listVisible_ || !dataList_ || !dataList_->HandleAllocated()) return nullptr;
    ScreenArea = dataList_->DataScreenRect();
    return dataList_;
}

// A list-only combo box shows texts of the list, never typed ones: the mouse does not place the caret, and the arrow
// shows over it all.
void TCustomDBLookupComboboxEh::DefaultHandler(TMessage& Message) {
    if (style_ == csDropDownListEh && !keyTextIndepended_ && DropTextMouseMessage(Message)) return;
    TCustomDBEditEh::DefaultHandler(Message);
}

void TCustomDBLookupComboboxEh::LookupCombo_WMSetCursor(TMessage& Message) {
    if (style_ == csDropDownListEh && !keyTextIndepended_) {
        wm::SetCursor(wm::LoadCursor(nullptr, wm::IDC_ARROW));
        // A result of 1 tells Windows that the cursor is set, so no other window changes it back.
        Message.Result = 1;
        return;
    }
    DispatchFrom(ClassOf<inherited>(), Message);
}

void TCustomDBLookupComboboxEh::LookupCombo_DropDownMessage(TMessage& Message) {
    DropDownCloseUpMessage(Message, dataList_, listVisible_);
}

void TCustomDBLookupComboboxEh::LookupCombo_WMPaste(TMessage& Message) {
    if (keyTextIndepended_) {
        DispatchFrom(ClassOf<inherited>(), Message);
        return;
    }
    if (style_ == csDropDownListEh) {
        // Nothing is pasted: the clipboard's text is taken as typed search text.
        if (Clipboard()->HasFormat(wm::CF_TEXT)) ProcessSearchStr(Clipboard()->AsText());
        return;
    }
    // Edit mode comes first, because UpdateControlReadOnly keeps the text read-only while the link
    // is not editing and the paste would be refused. The key is sought afterwards from the whole
    // text and not from the pasted part.
    DataLink()->Edit();
    DispatchFrom(ClassOf<inherited>(), Message);
    LocateStr(EditText(), false);
}

void TDBLookupComboboxEh::DescribeClass(TClassBuilder& p) {
    Publish(p, {"BiDiMode", "ParentBiDiMode"});
    using C = TDBLookupComboboxEh;
    // The edit's properties, all of them.
    PublishEditProperties(p, {});
    // KeyField and ListSource go through their setters, so assigning them while the data field is
    // a lookup field raises an error.
    p.Prop<C>(
         "KeyField", [](const C& c) { return c.KeyField(); }, [](C& c, std::string v) { c.SetKeyField(v); })
        .Default(std::string());
    p.Prop<C>(
         "ListField", [](const C& c) { return c.ListField(); }, [](C& c, std::string v) { c.SetListField(v); })
        .Default(std::string());
    p.Prop("ListFieldIndex", &C::ListFieldIndex, &C::SetListFieldIndex).Default(0);
    p.Prop("ListSource", &C::ListSource, &C::SetListSource);
    p.Prop("Style", &C::Style, &C::SetStyle).Default(csDropDownListEh);
    p.Prop("DropDownBox", &C::DropDownBox, &C::SetDropDownBox);
    p.Prop("OnCloseUp", &C::OnCloseUp);
    p.Prop("OnDropDown", &C::OnDropDown);
    p.Prop("OnKeyValueChanged", &C::OnKeyValueChanged);
    p.Prop("OnNotInList", &C::OnNotInList);
    p.Prop("OnDropDownBoxCheckButton", &C::OnDropDownBoxCheckButton);
    p.Prop("OnDropDownBoxDrawColumnCell", &C::OnDropDownBoxDrawColumnCell);
    p.Prop("OnDropDownBoxGetCellParams", &C::OnDropDownBoxGetCellParams);
    p.Prop("OnDropDownBoxSortMarkingChanged", &C::OnDropDownBoxSortMarkingChanged);
    p.Prop("OnDropDownBoxTitleBtnClick", &C::OnDropDownBoxTitleBtnClick);
}

void TLookupComboboxDropDownBoxEh::DescribeClass(TClassBuilder& p) {
    // Besides the column's drop-down box's properties.
    using C = TLookupComboboxDropDownBoxEh;
    // These fields are written without a setter and read by DropDown, so a new size or alignment
    // shows the next time the list opens. After a resize by hand CloseUp writes Rows and Width
    // itself.
    p.Prop("Align", &C::Align).Default(daLeft);
    p.Prop("AutoDrop", &C::AutoDrop).Default(false);
    p.Prop("Rows", &C::Rows).Default(7);
    p.Prop("ShowTitles", &C::ShowTitles).Default(false);
    p.Prop("Sizable", &C::Sizable).Default(false);
    p.Prop("SpecRow", &C::SpecRow, &C::SetSpecRow);
    p.Prop("Width", &C::Width).Default(0);
}
