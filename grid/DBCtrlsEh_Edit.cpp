// The data-aware edit: TFieldDataLinkEh (the field bookkeeping of a bound or independent edit), TEditImageEh and
// TCustomDBEditEh with its binding, showing and writing of the data, the read-only rule, keys, focus, in-place
// hosting, rectangles, height, the painting of unfocused aligned text and the flat border. The edit buttons and the
// drop-downs of the descendants are not here.
#include "grid/DBCtrlsEh.h"

#include "platform/gdi/Dc.h"
#include "platform/gdi/Draw.h"
#include "platform/rtl/CaseFold.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Messages.h"
#include "platform/wm/Dialogs.h"
#include "platform/wm/Input.h"
#include "platform/wm/InputCodes.h"
#include "platform/wm/Paint.h"
#include "platform/wm/Queue.h"
#include "platform/wm/StdControls.h"
#include "platform/wm/Window.h"

#include <algorithm>
#include <climits>

using namespace vcl;

namespace {

// Restricts the callers to real string columns: a calculated or lookup field does not set the
// edit's MaxLength, and a null field answers false.
bool DBEdit_IsStringField(const db::TField* Field) {
    return Field && Field->FieldKind() == db::fkData &&
           (Field->DataType() == db::ftString || Field->DataType() == db::ftWideString);
}

} // namespace

// ---- TFieldDataLinkEh -----------------------------------------------------------------------------------------------

TFieldDataLinkEh::TFieldDataLinkEh() = default;

// Setting the present source again returns at once and looks nothing up. UpdateDataIndepended
// comes last because it judges by the new DataSource().
void TFieldDataLinkEh::SetDataSource(db::TDataSource* Value) {
    if (Value == DataSource()) return;
    const bool wasActive = db::TDataLink::Active();
    db::TDataLink::SetDataSource(Value);
    // From one open dataset to another the link stays active and hears of no change: its fields (still the old
    // dataset's) are looked up anew here.
    if (wasActive && db::TDataLink::Active()) ActiveChanged();
    UpdateDataIndepended();
}

void TFieldDataLinkEh::SetFieldName(const std::string& Value) {
    if (!SetResolvedFieldNameEh(fieldName_, Value, [this] { UpdateField(); })) return;
    // A name that was filled or emptied can switch the link between bound and independent.
    UpdateDataIndepended();
}

void TFieldDataLinkEh::SetMultiFields(bool Value) {
    if (Value == multiFields_) return;
    multiFields_ = Value;
    UpdateField();
}

// A link is independent when it has neither a source nor a field name. Its own value is dropped on
// a switch in either direction, so a value typed while unbound does not come back after a spell of
// being bound.
void TFieldDataLinkEh::UpdateDataIndepended() {
    const bool independent = DataSource() == nullptr && fieldName_.empty();
    if (independent == dataIndepended_) return;
    dataIndepended_ = independent;
    dataIndependentValue_ = rtl::Null();
    LayoutChanged();
    if (dataIndepended_) RecordChanged(nullptr);
}

// Looks the fields up by name again: a list with multiFields_, otherwise a single one. While the
// dataset is closed or the name empty the list stays empty, and it still goes to SetField so that
// pointers to the former fields are let go.
void TFieldDataLinkEh::UpdateField() {
    std::vector<db::TField*> fields;
    if (db::TDataLink::Active() && !fieldName_.empty()) {
        if (multiFields_) {
            if (Control)
                GetFieldsProperty(&fields, DataSet(), Control, fieldName_);
            else
                fields = DataSet()->GetFieldList(fieldName_);
        } else if (Control) {
            fields.push_back(db::GetFieldProperty(DataSet(), Control, fieldName_));
        } else {
            fields.push_back(DataSet()->FieldByName(fieldName_));
        }
    }
    SetField(fields);
}

// Whether the link counts as editing depends on its fields through CanModify, so that is settled
// first. RecordChanged then has the control show the data and read the new editing state.
void TFieldDataLinkEh::SetField(const std::vector<db::TField*>& Fields) {
    fields_ = Fields;
    EditingChanged();
    RecordChanged(nullptr);
    UpdateRightToLeft();
}

bool TFieldDataLinkEh::FieldFound(db::TField* Value) const {
    return std::find(fields_.begin(), fields_.end(), Value) != fields_.end();
}

// The path for values set by code. A bound link first puts its dataset into edit mode, then Assign
// changes the control and WriteData carries the value to the data. At design time, or without a
// resolved field, a bound control is left unchanged.
void TFieldDataLinkEh::WriteThrough(bool ControlIndepended, const std::function<void()>& Assign,
                                    const std::function<void()>& WriteData) {
    if (!ControlIndepended) {
        if (Control && Control->ComponentState().Contains(vcl::csDesigning)) return;
        // A link that names a field it cannot resolve has nothing to write into: the value is refused.
        if (!Field()) return;
        // Comes before Assign, so that a dataset that throws on Edit leaves the control's content
        // as it was.
        if (DataSource() && DataSource()->DataSet()) DataSource()->DataSet()->Edit();
    }
    Assign();
    // During the update handler the value goes into the control alone. The update already running
    // writes the control's content afterwards, unless the handler reports the job as done.
    if (posting_) return;
    try {
        WriteData();
    } catch (...) {
        Reset();
        throw;
    }
}

// Returns true when the handler has written the data itself; without a handler the answer is false
// and the caller writes. The guard clears posting_ even if the handler throws, since a flag left
// set would stop later WriteThrough calls from reaching the data.
bool TFieldDataLinkEh::PostDataEvent(const TUpdateDataEventEh& Handler) {
    bool handled = false;
    posting_ = true;
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{posting_};
    if (Handler) Handler(Control, handled);
    return handled;
}

// An independent link counts as active without a dataset, while a bound one needs at least one
// resolved field besides an open dataset.
bool TFieldDataLinkEh::Active() const {
    return dataIndepended_ || (db::TDataLink::Active() && !fields_.empty());
}

bool TFieldDataLinkEh::DataSetActive() const {
    return DataSource() && DataSet() && DataSet()->Active();
}

// ReadOnly is not asked for an independent link here; Edit tests it for that case. A bound link
// needs both its own ReadOnly off and a field that accepts changes.
bool TFieldDataLinkEh::CanModify() const {
    if (dataIndepended_) return true;
    db::TField* field = Field();
    return field && !ReadOnly && field->CanModify();
}

// The fields are looked up before the event, so a handler already sees those of the new dataset
// state.
void TFieldDataLinkEh::ActiveChanged() {
    UpdateField();
    if (OnActiveChange) OnActiveChange(this);
}

void TFieldDataLinkEh::LayoutChanged() {
    UpdateField();
}

// The dataset may be in edit mode while this control's field is read-only; the link then does not
// count as editing.
void TFieldDataLinkEh::EditingChanged() {
    SetEditing(db::TDataLink::Editing() && CanModify());
}

void TFieldDataLinkEh::SetEditing(bool Value) {
    if (editing_ == Value) return;
    editing_ = Value;
    modified_ = false;
    if (OnEditingChange) OnEditingChange(this);
}

// A null Field means the whole record. A change in a field the link does not hold is ignored.
void TFieldDataLinkEh::RecordChanged(db::TField* Field) {
    if (Field && !FieldFound(Field)) return;
    if (OnDataChange) OnDataChange(this);
    // Cleared after the event, because showing new text can run the control's Change, which marks
    // the link as modified.
    modified_ = false;
}

void TFieldDataLinkEh::FocusControl(db::TField** Field) {
    if (!Field || !*Field || !FieldFound(*Field)) return;
    auto* control = dynamic_cast<TWinControl*>(Control);
    // The caller's pointer is cleared as the sign that the request was taken, so it stays set when
    // the control cannot receive the focus and another link may still answer.
    if (!control || !control->CanFocus()) return;
    *Field = nullptr;
    control->SetFocus();
}

// A bound link asks the dataset, and editing_ follows through EditingChanged; an independent one
// switches itself and raises the event. Calling it again while editing leaves modified_ alone, so
// the key and clipboard handlers can call it before each change.
bool TFieldDataLinkEh::Edit() {
    if (dataIndepended_) {
        if (!editing_ && !ReadOnly) {
            editing_ = true;
            modified_ = false;
            if (OnEditingChange) OnEditingChange(this);
        }
    } else if (CanModify()) {
        db::TDataLink::Edit();
    }
    return editing_;
}

// Calls the handler just when something was modified. If it throws, the lines after it are not
// reached, so modified_ is not cleared here.
void TFieldDataLinkEh::UpdateData() {
    if (dataIndepended_) {
        if (modified_ && OnUpdateData) OnUpdateData(this);
        // No dataset ends the editing of an independent link, so it ends with the write.
        // OnEditingChange is not raised for this.
        editing_ = false;
    } else if (modified_ && Field()) {
        if (OnUpdateData) OnUpdateData(this);
    }
    modified_ = false;
}

void TFieldDataLinkEh::SetText(const std::string& Text) {
    if (dataIndepended_) {
        // The independent value is kept in the link, and RecordChanged brings it back to the
        // control as a field's change would be. A bound link with no field does nothing.
        dataIndependentValue_ = rtl::Variant(Text);
        RecordChanged(nullptr);
    } else if (db::TField* field = Field()) {
        field->SetText(Text);
    }
}

// With several fields the value is an array whose parts go to the fields in order, starting at its
// low bound. Two fields take the parts 0 and 1 of an array with bounds 0 to 2, and the third part
// is ignored. Null empties each field.
void TFieldDataLinkEh::SetValue(const rtl::Variant& Value) {
    if (dataIndepended_) {
        dataIndependentValue_ = Value;
        RecordChanged(nullptr);
    } else if (fields_.size() < 2) {
        if (db::TField* field = Field()) field->SetValue(Value);
    } else if (VarEquals(Value, rtl::Null())) {
        for (db::TField* field : fields_) field->SetValue(rtl::Null());
    } else {
        // Check the whole key before writing a part of it.
        if (!rtl::VarIsArray(Value) ||
            rtl::VarArrayHighBound(Value, 1) - rtl::VarArrayLowBound(Value, 1) + 1 < static_cast<int>(fields_.size()))
            throw rtl::EVariantBadIndexError(rtl::msg::SVarArrayBounds);
        const int low = rtl::VarArrayLowBound(Value, 1);
        // A part a field refuses takes back the parts written before it: the key is written whole or not at all.
        std::vector<rtl::Variant> before;
        for (db::TField* field : fields_) before.push_back(field->Value());
        // Counts the fields that have accepted their part. If the third of three fields throws,
        // written is 2 and the first two get their old values back.
        size_t written = 0;
        try {
            for (; written < fields_.size(); ++written)
                fields_[written]->SetValue(Value[low + static_cast<int>(written)]);
        } catch (...) {
            for (size_t i = 0; i < written; ++i) fields_[i]->SetValue(before[i]);
            throw;
        }
    }
}

// ---- TEditImageEh ---------------------------------------------------------------------------------------------------

TEditImageEh::TEditImageEh(TWinControl* EditControl) : editControl_(EditControl) {}

// As usual with published properties, a value equal to its Default is left out of the stored form,
// so the defaults given here have to agree with the initial member values.
void TEditImageEh::DescribeClass(TClassBuilder& p) {
    p.Prop("ImageIndex", &TEditImageEh::ImageIndex, &TEditImageEh::SetImageIndex).Default(0);
    p.Prop("Images", &TEditImageEh::Images, &TEditImageEh::SetImages);
    p.Prop("UseImageHeight", &TEditImageEh::UseImageHeight, &TEditImageEh::SetUseImageHeight).Default(true);
    p.Prop("Visible", &TEditImageEh::Visible, &TEditImageEh::SetVisible).Default(false);
    p.Prop("Width", &TEditImageEh::Width, &TEditImageEh::SetWidth).Default(0);
}

void TEditImageEh::Assign(TPersistent* Source) {
    // Copies through the setters, so the owning edit hears of each value that differs and equal
    // ones cost nothing.
    if (auto* other = dynamic_cast<TEditImageEh*>(Source)) {
        SetImages(other->Images());
        SetImageIndex(other->ImageIndex());
        SetVisible(other->Visible());
        SetWidth(other->Width());
        return;
    }
    TPersistent::Assign(Source);
}

// Tells the edit by message, and CMEditImageChangedEh answers by recreating the window, since the
// space reserved for the image is worked out in CreateWnd.
void TEditImageEh::EditImage_Changed() {
    if (editControl_) editControl_->Perform(CM_EDITIMAGECHANGEDEH, reinterpret_cast<wm::WPARAM>(this), 0);
}

void TEditImageEh::SetImageIndex(int Value) {
    if (imageIndex_ == Value) return;
    imageIndex_ = Value;
    // Another picture from the same list takes the same space, so a repaint is enough here, unlike
    // in the other setters.
    if (editControl_) editControl_->Invalidate();
}

void TEditImageEh::SetImages(TCustomImageList* Value) {
    if (images_ == Value) return;
    images_ = Value;
    EditImage_Changed();
    // Has the edit told when the list is destroyed; its Notification then clears images_, which
    // would otherwise dangle.
    if (images_ && editControl_) images_->FreeNotification(editControl_);
}

void TEditImageEh::SetUseImageHeight(bool Value) {
    if (useImageHeight_ == Value) return;
    useImageHeight_ = Value;
    EditImage_Changed();
}

void TEditImageEh::SetVisible(bool Value) {
    if (visible_ == Value) return;
    visible_ = Value;
    EditImage_Changed();
}

// Zero means the width of the images in the list, as CreateWnd reads it.
void TEditImageEh::SetWidth(int Value) {
    if (width_ == Value) return;
    width_ = Value;
    EditImage_Changed();
}

// ---- TCustomDBEditEh: construction --------------------------------------------------------------------------------

TCustomDBEditEh::TCustomDBEditEh(TComponent* AOwner) : TCustomMaskEdit(AOwner) {
    SetControlStyle(ControlStyle() + csCaptureMouse + csReplicatable);
    dataLink_ = CreateDataLink();
    // The link is wired to the edit before it has a data source, so the first data event already
    // finds its handlers.
    dataLink_->Control = this;
    dataLink_->OnDataChange = TNotifyEvent(this, &TCustomDBEditEh::DataChange);
    dataLink_->OnEditingChange = TNotifyEvent(this, &TCustomDBEditEh::DBEdit_EditingChange);
    dataLink_->OnUpdateData = TNotifyEvent(this, &TCustomDBEditEh::DBEdit_UpdateData);
    dataLink_->OnActiveChange = TNotifyEvent(this, &TCustomDBEditEh::DBEdit_ActiveChange);
    editButton_ = CreateEditButton();
    editButton_->OnInternalChange = TNotifyEvent(this, &TCustomDBEditEh::EditButtonChanged);
    editButtons_ = CreateEditButtons();
    editButtons_->OnChangedEventHandler = TNotifyEvent(this, &TCustomDBEditEh::EditButtonChanged);
    editImage_ = CreateEditImage();
    mruList_ = std::make_unique<TMRUListEh>(this);
    mruList_->OnSetDropDown = TSetDropDownEventEh(this, &TCustomDBEditEh::MRUListDropDown);
    mruList_->OnSetCloseUp = TSetCloseUpEventEh(this, &TCustomDBEditEh::MRUListCloseUp);
    // Needs the link created above. The edit starts out read-only, because a fresh link is not
    // editing and no OnUpdateData is set yet.
    UpdateControlReadOnly();
}

// The handlers are taken off before their objects go, since tearing those down could call back
// into an edit that is half destroyed. Detaching the data source in particular changes the link's
// state, which would otherwise run DataChange on parts already released.
TCustomDBEditEh::~TCustomDBEditEh() {
    editImage_.reset();
    editButton_->OnInternalChange = nullptr;
    editButtons_->OnChangedEventHandler = nullptr;
    editButton_.reset();
    editButtons_.reset();
    dataLink_->OnDataChange = nullptr;
    dataLink_->OnEditingChange = nullptr;
    dataLink_->OnUpdateData = nullptr;
    dataLink_->OnActiveChange = nullptr;
    dataLink_->SetDataSource(nullptr);
    dataLink_.reset();
    canvas_.reset();
    mruList_->OnSetDropDown = nullptr;
    mruList_->OnSetCloseUp = nullptr;
    mruList_.reset();
}

std::unique_ptr<TFieldDataLinkEh> TCustomDBEditEh::CreateDataLink() {
    return std::make_unique<TFieldDataLinkEh>();
}

std::unique_ptr<TEditImageEh> TCustomDBEditEh::CreateEditImage() {
    return std::make_unique<TEditImageEh>(this);
}

void TCustomDBEditEh::DBEdit_EditingChange(TObject*) {
    EditingChanged();
}

void TCustomDBEditEh::DBEdit_UpdateData(TObject*) {
    UpdateData();
}

void TCustomDBEditEh::DBEdit_ActiveChange(TObject*) {
    ActiveChanged();
}

void TCustomDBEditEh::Loaded() {
    TCustomMaskEdit::Loaded();
    ResetMaxLength();
    if (ComponentState().Contains(csDesigning)) DataChange(this);
    // UpdateDrawBorder does nothing while the component is loading, so the border state is brought
    // up to date here, after the inherited Loaded.
    UpdateDrawBorder();
}

// Drops each pointer the edit keeps to a component that is being destroyed. The test of dataLink_
// matters in the destructor, where removals can still be reported after the link has gone.
void TCustomDBEditEh::Notification(TComponent* AComponent, TOperation Operation) {
    TCustomMaskEdit::Notification(AComponent, Operation);
    if (Operation != opRemove || !dataLink_) return;
    if (AComponent == DataSource()) SetDataSource(nullptr);
    if (AComponent == inplaceEditHolder_) {
        // The holder is gone: the edit works on its own again.
        inplaceEditHolder_ = nullptr;
        intfInplaceEditHolder_ = nullptr;
        inplaceMode_ = false;
    }
    if (editImage_ && AComponent == editImage_->Images()) editImage_->SetImages(nullptr);
    if (editButton_ && AComponent == editButton_->DropdownMenu()) editButton_->SetDropdownMenu(nullptr);
    if (editButtons_)
        for (int i = 0; i < editButtons_->Count(); ++i)
            if (AComponent == editButtons_->GetEditButton(i)->DropdownMenu())
                editButtons_->GetEditButton(i)->SetDropdownMenu(nullptr);
    // The entries stay and just their pointers become null, so the slot numbers KeyDown relies on
    // do not move. Users of the list have to test for null.
    for (TEditButtonControlLineRec& rec : editButtonControlList_) {
        if (AComponent == rec.EditButtonControl) rec.EditButtonControl = nullptr;
        if (AComponent == rec.ButtonLine) rec.ButtonLine = nullptr;
    }
}

// ---- binding and showing the data ---------------------------------------------------------------------------------

void TCustomDBEditEh::SetDataSource(db::TDataSource* Value) {
    dataLink_->SetDataSource(Value);
    if (Value) Value->FreeNotification(this);
    // Called directly because the link returns early for the source it already has; the text is
    // shown anew in that case too.
    DataChange(this);
    Invalidate();
}

void TCustomDBEditEh::SetDataField(const std::string& Value) {
    // Has to run before the name changes: it looks up the old field to see whether MaxLength came
    // from it.
    if (!ComponentState().Contains(csDesigning)) ResetMaxLength();
    dataLink_->SetFieldName(Value);
    UpdateEditButtonControlsState();
    Invalidate();
}

// A MaxLength equal to the size of the bound string field is taken as set by DataChanged and goes
// back to 0, so the next field can give its own. After a field of size 20 the limit 20 becomes 0
// and a field of size 35 then sets 35. A limit that differs from the field's size is kept.
void TCustomDBEditEh::ResetMaxLength() {
    if (MaxLength() <= 0 || !DataSource() || !DataSource()->DataSet()) return;
    db::TField* field = DataSource()->DataSet()->FindField(DataField());
    if (DBEdit_IsStringField(field) && field->Size() == MaxLength()) SetMaxLength(0);
}

void TCustomDBEditEh::ActiveChanged() {
    ResetMaxLength();
    UpdateEditButtonControlsState();
}

void TCustomDBEditEh::DataChange(TObject*) {
    DataChanged();
    UpdateEditButtonControlsState();
}

// An alignment set on the edit itself wins over the field's. Returns true when the alignment
// really changed, so the caller repaints just then. The cast relies on both enumerations having
// the same order.
bool TCustomDBEditEh::TakeFieldAlignment(db::TField* Field) {
    if (!Field || assignedValues_.Contains(evAlignmentEh)) return false;
    const auto fieldAlignment = static_cast<vcl::TAlignment>(Field->Alignment());
    if (fieldAlignment == alignment_) return false;
    alignment_ = fieldAlignment;
    return true;
}

// Shows the data for three cases: a resolved field, an independent value, and a link that names
// something it cannot resolve, which shows empty text. The mask and the length limit are set
// before the text, so the text goes in under the rules that belong to it.
void TCustomDBEditEh::DataChanged() {
    db::TField* field = dataLink_->Field();
    if (field) {
        if (TakeFieldAlignment(field)) Invalidate();
        // The ancestor's setter is called on purpose. The edit's own SetEditMask would mark the
        // mask as assigned, and later fields could no longer supply theirs.
        if (!assignedValues_.Contains(evEditMaskEh)) TCustomMaskEdit::SetEditMask(field->EditMask());
        if (!ComponentState().Contains(csDesigning) && DBEdit_IsStringField(field) && MaxLength() == 0)
            SetMaxLength(field->Size());
        // While the edit has the focus and the field can be changed, it holds the field's editable
        // text; otherwise the formatted display text. SetFocused reloads the data to swap the two.
        if (focused_ && dataLink_->CanModify())
            InternalSetText(field->Text());
        else
            SetEditText(field->DisplayText());
    } else if (dataLink_->DataIndepended()) {
        if (!assignedValues_.Contains(evEditMaskEh)) TCustomMaskEdit::SetEditMask("");
        SetEditText(VariantEditText(dataLink_->DataIndependentValue()));
    } else {
        if (!assignedValues_.Contains(evEditMaskEh)) TCustomMaskEdit::SetEditMask("");
        SetEditText("");
    }
    UpdateControlReadOnly();
    // Comes last, because setting the text above can run Change, which marks the edit as modified.
    SetModified(false);
}

// The window accepts input just while the link is editing or an OnUpdateData handler exists. That
// is why the key and clipboard handlers call the link's Edit before passing input on. A holder can
// add a refusal but cannot lift one.
void TCustomDBEditEh::UpdateControlReadOnly() {
    bool readOnly = readOnly_ || (!dataLink_->Editing() && !OnUpdateData);
    if (!readOnly && inplaceMode_ && intfInplaceEditHolder_)
        readOnly = !intfInplaceEditHolder_->InplaceEditCanModify(this);
    TCustomMaskEdit::SetReadOnly(readOnly);
}

void TCustomDBEditEh::EditingChanged() {
    UpdateControlReadOnly();
}

bool TCustomDBEditEh::EditCanModify() {
    // The question itself starts the editing: the answer is true once the link is in edit mode.
    return dataLink_->Edit();
}

// Throws away what was typed by having the link show the data again; KeyPress calls it for Escape.
void TCustomDBEditEh::ResetEdit() {
    dataLink_->Reset();
    SelectAll();
}

// ---- text and value -------------------------------------------------------------------------------------------------

std::string TCustomDBEditEh::VariantEditText(const rtl::Variant& Value) {
    // The value of a multi-field key is an array and has no single text. It shows as empty, as
    // does a value that cannot be converted, so showing data does not throw for these.
    if (rtl::VarIsArray(Value)) return {};
    try {
        return rtl::VarToStr(Value); // Null and Unassigned give an empty text
    } catch (const rtl::Exception&) {
        return {};
    }
}

// Changes the text of the edit without writing to the data. SetText is the way that also writes
// through the link.
void TCustomDBEditEh::InternalSetText(const std::string& AText) {
    TCustomMaskEdit::SetText(AText);
}

void TCustomDBEditEh::SetText(const std::string& Value) {
    // The lambdas may refer to the parameter, because WriteThrough runs them before it returns.
    dataLink_->WriteThrough(
        DataIndepended(), [&] { InternalSetText(Value); }, [this] { UpdateData(); });
}

void TCustomDBEditEh::InternalSetValue(const rtl::Variant& AValue) {
    InternalSetText(VariantEditText(AValue));
}

void TCustomDBEditEh::SetVariantValue(const rtl::Variant& VariantValue) {
    dataLink_->WriteThrough(
        DataIndepended(), [&] { InternalSetValue(VariantValue); }, [this] { UpdateData(); });
}

bool TCustomDBEditEh::IsTextStored() const {
    // A bound edit takes its text from the data, so just an independent one stores it with the
    // form.
    return DataIndepended() && !const_cast<TCustomDBEditEh*>(this)->TCustomMaskEdit::Text().empty();
}

rtl::Variant TCustomDBEditEh::GetVariantValue() {
    return rtl::Variant(GetText());
}

bool TCustomDBEditEh::PostDataEvent() {
    return dataLink_->PostDataEvent(OnUpdateData);
}

// The way from the edit to the data: validate, offer the job to OnUpdateData, otherwise write the
// text through the link. The last two steps are not reached if one of these throws.
void TCustomDBEditEh::UpdateData() {
    if (focused_) ValidateEdit();
    if (!PostDataEvent()) {
        try {
            InternalUpdatePostData();
        } catch (...) {
            // Nothing half written stays on the screen: the edit shows the data again.
            dataLink_->Reset();
            throw;
        }
    }
    SetModified(false);
    // Placed after the write, so a refused text does not enter the list of recent texts. An edit
    // that is not showing adds nothing either.
    if (mruList_->AutoAdd() && mruList_->Active() && Showing()) mruList_->Add(Text());
}

void TCustomDBEditEh::InternalUpdatePostData() {
    // The independent value is the text as it stands in the edit, since DataChanged puts it back
    // with SetEditText. A field receives the text without that detour.
    dataLink_->SetText(DataIndepended() ? EditText() : GetText());
}

void TCustomDBEditEh::Change() {
    // The link is marked before the inherited Change, so a handler run from there already sees the
    // change as pending.
    if (dataLink_) dataLink_->Modified();
    SetModified(true);
    TCustomMaskEdit::Change();
}

// ---- properties -----------------------------------------------------------------------------------------------------

vcl::TAlignment TCustomDBEditEh::DefaultAlignment() {
    if (db::TField* field = dataLink_->Field()) return static_cast<vcl::TAlignment>(field->Alignment());
    return taLeftJustify;
}

std::string TCustomDBEditEh::DefaultEditMask() {
    if (db::TField* field = dataLink_->Field()) return field->EditMask();
    return {};
}

void TCustomDBEditEh::SetAlignment(vcl::TAlignment Value) {
    // Setting the alignment the edit already has still goes on if it came from the field, because
    // it must be marked as assigned to keep later fields from replacing it.
    if (assignedValues_.Contains(evAlignmentEh) && alignment_ == Value) return;
    alignment_ = Value;
    assignedValues_ += evAlignmentEh;
    // With word wrap the alignment is a window style and needs a new window. Otherwise PaintWindow
    // applies it, and a repaint will do.
    if (wordWrap_)
        RecreateWnd();
    else
        Invalidate();
}

void TCustomDBEditEh::SetAlwaysShowBorder(bool Value) {
    if (alwaysShowBorder_ == Value) return;
    alwaysShowBorder_ = Value;
    UpdateDrawBorder();
}

void TCustomDBEditEh::SetAutoSize(bool Value) {
    if (AutoSize() == Value) return;
    TCustomMaskEdit::SetAutoSize(Value);
    UpdateHeight();
}

void TCustomDBEditEh::SetEditMask(const std::string& Value) {
    if (assignedValues_.Contains(evEditMaskEh) && Value == EditMask()) return;
    const bool loading = ComponentState().Contains(csLoading);
    std::string remembered;
    // While loading, the text may have been read before the mask. It is remembered and set again,
    // so the new mask is applied to the original text and not to one already altered by the change
    // of mask.
    if (loading && DataIndepended()) remembered = TCustomMaskEdit::Text();
    TCustomMaskEdit::SetEditMask(Value);
    assignedValues_ += evEditMaskEh;
    if (loading && DataIndepended()) InternalSetText(remembered);
    // An independent edit passes its text under the new mask to the link as its value. A bound one
    // fetches the field's text again and has nothing to write.
    if (DataIndepended())
        InternalUpdatePostData();
    else
        DataChange(this);
}

void TCustomDBEditEh::SetFlat(bool Value) {
    if (flat_ == Value) return;
    flat_ = Value;
    // The height allowance depends on flat_, and CreateWnd recomputes it through UpdateHeight.
    RecreateWnd();
}

void TCustomDBEditEh::SetPasswordChar(char Value) {
    if (PasswordChar() == Value) return;
    TCustomMaskEdit::SetPasswordChar(Value);
    RecreateWnd();
}

void TCustomDBEditEh::SetReadOnly(bool Value) {
    if (readOnly_ == Value) return;
    readOnly_ = Value;
    // The link keeps its own copy, which its CanModify and Edit read, so the two have to change
    // together.
    dataLink_->ReadOnly = Value;
    EditingChanged();
}

void TCustomDBEditEh::SetWordWrap(bool Value) {
    if (wordWrap_ == Value) return;
    wordWrap_ = Value;
    RecreateWnd();
}

// ---- window ---------------------------------------------------------------------------------------------------------

void TCustomDBEditEh::CreateParams(TCreateParams& Params) {
    TCustomMaskEdit::CreateParams(Params);
    // Windows honours a formatting rectangle in multi-line edits alone, and SetEditRect needs one
    // to keep the text clear of buttons and image. A password edit stays single-line, as the
    // password style does not work in a multi-line one.
    if (PasswordChar() == '\0') Params.Style |= wm::ES_MULTILINE;
    Params.Style &= ~(wm::ES_LEFT | wm::ES_RIGHT | wm::ES_CENTER);
    if (wordWrap_) {
        Params.Style &= ~wm::ES_AUTOHSCROLL;
        static const wm::DWORD alignments[2][3] = {{wm::ES_LEFT, wm::ES_RIGHT, wm::ES_CENTER},
                                                   {wm::ES_RIGHT, wm::ES_LEFT, wm::ES_CENTER}};
        // Wrapped text is aligned by the window itself. The columns follow the order left, right,
        // centre of TAlignment, and the second row swaps left and right for right-to-left reading.
        Params.Style |= alignments[UseRightToLeftAlignment() ? 1 : 0][static_cast<int>(Alignment())];
    } else {
        // Without wrapping the window keeps its text at the reading side whatever Alignment says;
        // PaintWindow draws the aligned text while the edit is not focused.
        Params.Style |= UseRightToLeftAlignment() ? wm::ES_RIGHT : wm::ES_LEFT;
    }
}

void TCustomDBEditEh::CreateWnd() {
    TCustomMaskEdit::CreateWnd();
    UpdateHeight();
    UpdateDrawBorder();
    UpdateEditButtonControlList();
    UpdateEditButtonControlsState();
    // The 4 extra pixels are the two free ones that DrawEditImage leaves on each side: images 16
    // wide with no Width set reserve 20. This has to be known before SetEditRect, which subtracts
    // it.
    if (editImage_->Visible() && editImage_->Images())
        imageWidth_ = (editImage_->Width() > 0 ? editImage_->Width() : editImage_->Images()->Width()) + 4;
    else
        imageWidth_ = 0;
    SetEditRect();
}

// The text area is the client area less the buttons at one side and the image at the other,
// swapped for right-to-left. With a client width of 100, buttons of 17 and an image of 20 it runs
// from 20 to 83, or mirrored from 17 to 80.
gdi::TRect TCustomDBEditEh::CalcEditRect() {
    gdi::TRect r = GetClientRect();
    const bool imageShown = editImage_->Visible() && editImage_->Images();
    if (UseRightToLeftAlignment()) {
        r.Left += buttonWidth_;
        if (imageShown) r.Right -= imageWidth_;
    } else {
        r.Right -= buttonWidth_;
        if (imageShown) r.Left += imageWidth_;
    }
    return r;
}

void TCustomDBEditEh::SetEditRect() {
    if (!HandleAllocated()) return;
    gdi::TRect r = CalcEditRect();
    // The NP form of the message sets the rectangle without repainting. The rectangle follows from
    // the client size and the reserved widths, so this has to be called again when one of them
    // changes.
    wm::SendMessage(Handle(), wm::EM_SETRECTNP, 0, reinterpret_cast<wm::LPARAM>(&r));
    wm::SendMessage(Handle(), wm::EM_SCROLLCARET, 0, 0);
}

// The area used for drawing aligned text. With a client width of 100, buttons of 17 and an image
// of 20 it runs from 20 to 82; right-to-left moves it by 17 - 20, to 17 and 79. A plain single
// border lies inside the client area and takes one more pixel per side.
gdi::TRect TCustomDBEditEh::EditRect() {
    gdi::TRect r{imageWidth_, 0, ClientWidth() - buttonWidth_ - 1, ClientHeight()};
    if (!Ctl3D() && BorderStyle() == bsSingle) r = {r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1};
    if (UseRightToLeftAlignment()) {
        r.Left += buttonWidth_ - imageWidth_;
        r.Right += buttonWidth_ - imageWidth_;
    }
    return r;
}

// With a client width of 100 and buttons of 17 this is 83 to 100, or 0 to 17 when mirrored.
// Without buttons it has no width, so the hit tests in WMSetCursor and DefaultHandler find
// nothing.
gdi::TRect TCustomDBEditEh::ButtonRect() {
    gdi::TRect r{ClientWidth() - buttonWidth_, 0, ClientWidth(), ClientHeight()};
    if (!Ctl3D() && BorderStyle() == bsSingle)
        r = {ClientWidth() - buttonWidth_ - 1, 1, ClientWidth() - 1, ClientHeight() - 1};
    if (UseRightToLeftAlignment()) {
        r.Left += buttonWidth_ - ClientWidth();
        r.Right += buttonWidth_ - ClientWidth();
    }
    return r;
}

// Without a visible image imageWidth_ is 0 and the rectangle is empty, so callers need no test of
// their own.
gdi::TRect TCustomDBEditEh::ImageRect() {
    if (UseRightToLeftAlignment()) return {ClientWidth() - imageWidth_, 0, ClientWidth(), ClientHeight()};
    return {0, 0, imageWidth_, ClientHeight()};
}

gdi::TPoint TCustomDBEditEh::GetTextMargins() {
    // X is the border allowance plus the window's own left margin, which is the low word of the
    // reply; Y is the allowance alone. Before the window exists the margin counts as 0.
    const int border = BorderStyle() == bsNone ? 0 : (Ctl3D() ? 1 : 2);
    int left = 0;
    if (HandleAllocated())
        left = wm::LOWORD(static_cast<wm::DWORD>(wm::SendMessage(Handle(), wm::EM_GETMARGINS, 0, 0)));
    return {border + left, border};
}

// The csFixedHeight flag set here is also what CMFontChanged looks at to decide whether a new font
// changes the height.
void TCustomDBEditEh::UpdateHeight() {
    if (AutoSize() && BorderStyle() == bsSingle) {
        SetControlStyle(ControlStyle() + csFixedHeight);
        AdjustHeight();
    } else {
        SetControlStyle(ControlStyle() - csFixedHeight);
    }
}

// Measures the font on a screen DC, so it works before the edit has a window. With a border of 1
// and a font 13 high, a normal 3D edit gets 6 + 2 + 13 = 21, and a flat one 19. A taller image
// replaces the font height if UseImageHeight is set.
void TCustomDBEditEh::AdjustHeight() {
    wm::HDC dc = wm::GetDC(nullptr);
    gdi::TEXTMETRIC metrics{};
    gdi::HGDIOBJ saved = gdi::SelectObject(dc, Font()->Handle());
    gdi::GetTextMetrics(dc, &metrics);
    // The former font goes back before the DC is released, since a font still selected into a DC
    // must not be deleted by its owner.
    gdi::SelectObject(dc, saved);
    wm::ReleaseDC(nullptr, dc);
    const int border = gdi::GetSystemMetrics(gdi::SM_CYBORDER);
    int allowance = border * 6;
    if (!flat_) allowance += border * 2;
    if (!Ctl3D()) allowance -= border * 2;
    int content = metrics.tmHeight;
    if (editImage_->Images() && editImage_->UseImageHeight() && editImage_->Images()->Height() > content)
        content = editImage_->Images()->Height();
    SetHeight(allowance + content);
}

// ---- painting -------------------------------------------------------------------------------------------------------

void TCustomDBEditEh::WMPaint(TMessage& Message) {
    // The flag holds for this one message, and the guard clears it even if painting throws.
    // DispatchFrom starts at the ancestor's class, so the message does not come back to this
    // handler.
    SetControlState(ControlState() + csCustomPaint);
    struct Done {
        TCustomDBEditEh* edit;
        ~Done() { edit->SetControlState(edit->ControlState() - csCustomPaint); }
    } done{this};
    DispatchFrom(ClassOf<inherited>(), Message);
}

void TCustomDBEditEh::DrawEditImage(gdi::HDC DC) {
    // A negative index draws nothing, yet the space stays reserved, because CreateWnd looks just
    // at Visible and Images.
    if (!editImage_->Visible() || !editImage_->Images() || editImage_->ImageIndex() < 0) return;
    gdi::TRect r = ImageRect();
    r = {r.Left + 2, r.Top + 1, r.Right - 2, r.Bottom - 1};
    DrawImage(DC, r, editImage_->Images(), editImage_->ImageIndex(), false);
}

// Draws the image first, then either lets the window paint its own text or draws the text itself.
// Text at the left, focused or wrapped text is the window's job, except for a paint copy and for
// an unbound edit at design time.
void TCustomDBEditEh::PaintWindow(gdi::HDC DC) {
    DrawEditImage(DC);
    vcl::TAlignment alignment = Alignment();
    // Right-to-left reading mirrors the alignment before the choice below, so a left-aligned edit
    // counts as right-aligned there.
    if (UseRightToLeftAlignment() && alignment != taCenter)
        alignment = alignment == taLeftJustify ? taRightJustify : taLeftJustify;
    const bool designingUnbound = ComponentState().Contains(csDesigning) && !dataLink_->DataSetActive();
    if ((alignment == taLeftJustify || focused_ || wordWrap_) && !ControlState().Contains(csPaintCopy) &&
        !designingUnbound) {
        TCustomMaskEdit::PaintWindow(DC);
        return;
    }
    // Right or centred text of an unfocused edit: the window keeps its text left-aligned, so the edit draws it.
    if (!canvas_) {
        canvas_ = std::make_unique<TControlCanvas>();
        canvas_->SetControl(this);
    }
    // The DC is merely lent to the canvas, which is kept for the next paint. The guard takes it
    // back at the end, also after an exception, so the canvas does not hold on to a DC that is no
    // longer valid.
    canvas_->SetHandle(DC);
    struct Release {
        TControlCanvas* canvas;
        ~Release() { canvas->SetHandle(nullptr); }
    } release{canvas_.get()};
    gdi::TRect r = GetClientRect();
    // Without 3D the single border belongs to the client area, so it is drawn here and the content
    // moves in by one pixel.
    if (!Ctl3D() && BorderStyle() == bsSingle) {
        canvas_->Brush()->SetColor(gdi::clWindowFrame);
        canvas_->FrameRect(r);
        r = {r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1};
    }
    canvas_->Brush()->SetColor(Color());
    canvas_->SetFont(Font());
    if (!Enabled()) canvas_->Font()->SetColor(gdi::clGrayText);
    std::string text = GetDisplayTextForPaintCopy();
    // Replaced before the width is measured, so the alignment fits the characters that are drawn.
    if (PasswordChar() != '\0') text.assign(text.size(), PasswordChar());
    const gdi::TPoint margins = GetTextMargins();
    const gdi::TRect edit = EditRect();
    const int width = canvas_->TextWidth(text);
    // Right-aligned text ends one margin before the edge: with Right 82, a width of 40 and a
    // margin of 1 it starts at 41.
    int x = margins.X;
    if (alignment == taRightJustify)
        x = edit.Right - width - margins.X;
    else if (alignment == taCenter)
        x = (edit.Right - width) / 2;
    canvas_->TextRect(edit, x, margins.Y, text);
}

// An edit without an open dataset shows its name at design time. A paint copy asks the field
// directly, because the window may hold the text of another record.
std::string TCustomDBEditEh::GetDisplayTextForPaintCopy() {
    if (ComponentState().Contains(csDesigning) && !dataLink_->DataSetActive()) return Name();
    db::TField* field = dataLink_->Field();
    // The field's text has not been through the window, so the character case has to be applied
    // here.
    if (ControlState().Contains(csPaintCopy) && field) return ApplyCharCase(field->DisplayText());
    return EditText();
}

std::string TCustomDBEditEh::ApplyCharCase(std::string Text) const {
    if (CharCase() == ecUpperCase) return rtl::UpperCase(Text);
    if (CharCase() == ecLowerCase) return rtl::LowerCase(Text);
    return Text;
}

// ---- flat border ----------------------------------------------------------------------------------------------------

void TCustomDBEditEh::UpdateDrawBorder() {
    if (ComponentState().Contains(csLoading)) return;
    const bool active = ComponentState().Contains(csDesigning) || focused_ || mouseAboveControl_ || alwaysShowBorder_;
    // The border is redrawn just when its state flips, which spares flicker on the many calls from
    // focus and mouse messages. Without a window the new state is merely remembered, and WMNCPaint
    // uses it later.
    if (active != borderActive_) {
        borderActive_ = active;
        if (Ctl3D() && BorderStyle() == bsSingle && flat_ && HandleAllocated()) DrawBorder(nullptr, borderActive_);
    }
    UpdateEditButtonControlsState();
}

// Draws two rings, each one pixel wide. The outer one is sunken when active and has the face
// colour otherwise; the inner one has the face colour in both states, so the size of the border
// does not change.
void TCustomDBEditEh::DrawBorder(gdi::HDC DC, bool ActiveBorder) {
    if (!(Ctl3D() && BorderStyle() == bsSingle && HandleAllocated())) return;
    const bool own = DC == nullptr;
    // The border lies outside the client area, hence the window DC. Its origin is the window's
    // corner, so the screen rectangle is moved to 0, 0: a window from 200 to 300 is drawn from 0
    // to 100.
    if (own) DC = wm::GetWindowDC(Handle());
    gdi::TRect r;
    wm::GetWindowRect(Handle(), &r);
    r = {0, 0, r.Right - r.Left, r.Bottom - r.Top};
    gdi::HBRUSH face = gdi::GetSysColorBrush(gdi::COLOR_BTNFACE);
    if (ActiveBorder)
        gdi::DrawEdge(DC, &r, gdi::BDR_SUNKENOUTER, gdi::BF_RECT);
    else
        gdi::FrameRect(DC, r, face);
    r = {r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1};
    gdi::FrameRect(DC, r, face);
    // A DC passed in belongs to the caller. The system brush is shared and is not deleted.
    if (own) wm::ReleaseDC(Handle(), DC);
}

void TCustomDBEditEh::WMNCPaint(TMessage& Message) {
    // A flat border replaces the standard one, so the inherited handler must not run and paint its
    // edge over it.
    if (Ctl3D() && BorderStyle() == bsSingle && flat_) {
        DrawBorder(nullptr, borderActive_);
        Message.Result = 1;
        return;
    }
    DispatchFrom(ClassOf<inherited>(), Message);
}

void TCustomDBEditEh::CMMouseEnter(TMessage& Message) {
    DispatchFrom(ClassOf<inherited>(), Message);
    mouseAboveControl_ = true;
    UpdateDrawBorder();
}

void TCustomDBEditEh::CMMouseLeave(TMessage& Message) {
    DispatchFrom(ClassOf<inherited>(), Message);
    mouseAboveControl_ = false;
    UpdateDrawBorder();
}

void TCustomDBEditEh::CMRecreateWnd(TMessage& Message) {
    // Read before the inherited handler, which destroys the window that has the focus.
    const bool hadFocus = Focused();
    DispatchFrom(ClassOf<inherited>(), Message);
    if (hadFocus) UpdateDrawBorder();
}

void TCustomDBEditEh::CMEditImageChangedEh(TMessage&) {
    // Image width, height and text area are all derived while the window is created, so a new
    // window brings them up to date together.
    RecreateWnd();
}

void TCustomDBEditEh::CMColorChanged(TMessage& Message) {
    DispatchFrom(ClassOf<inherited>(), Message);
    UpdateEditButtonControlsState();
}

void TCustomDBEditEh::CMEnabledChanged(TMessage& Message) {
    DispatchFrom(ClassOf<inherited>(), Message);
    UpdateEditButtonControlsState();
}

void TCustomDBEditEh::CMSysColorChange(TMessage& Message) {
    DispatchFrom(ClassOf<inherited>(), Message);
    // The cached button bitmaps were drawn in the old system colours and have to be made again.
    ClearButtonsBitmapCache();
}

void TCustomDBEditEh::CMFontChanged(TMessage& Message) {
    DispatchFrom(ClassOf<inherited>(), Message);
    const TComponentState state = ComponentState();
    // An edit being loaded in the designer keeps the height that comes with the form. Elsewhere a
    // fixed-height edit follows its font.
    if (ControlStyle().Contains(csFixedHeight) && !(state.Contains(csDesigning) && state.Contains(csLoading)))
        AdjustHeight();
    SetEditRect();
}

void TCustomDBEditEh::WMSize(TMessage& Message) {
    DispatchFrom(ClassOf<inherited>(), Message);
    // The buttons are arranged before SetEditRect, which leaves out their width.
    UpdateEditButtonControlList();
    SetEditRect();
}

void TCustomDBEditEh::WMSetCursor(TMessage& Message) {
    gdi::TPoint p;
    wm::GetCursorPos(&p);
    p = ScreenToClient(p);
    // Over the buttons and the image the arrow replaces the text cursor. Result 1 ends the cursor
    // handling, so the inherited code does not set it back.
    if (gdi::PtInRect(ButtonRect(), p) || gdi::PtInRect(ImageRect(), p)) {
        wm::SetCursor(wm::LoadCursor(nullptr, wm::IDC_ARROW));
        Message.Result = 1;
        return;
    }
    DispatchFrom(ClassOf<inherited>(), Message);
}

void TCustomDBEditEh::CMGetDataLink(TMessage& Message) {
    // Converted to TDataLink* first, because the receiver gets a bare number and can turn it back
    // safely to just the type it was made from.
    Message.Result = reinterpret_cast<wm::LRESULT>(static_cast<db::TDataLink*>(dataLink_.get()));
}

// ---- focus ----------------------------------------------------------------------------------------------------------

void TCustomDBEditEh::SetFocused(bool Value) {
    if (focused_ == Value) return;
    focused_ = Value;
    // Aligned text is drawn differently with and without the focus, so the whole edit has to be
    // repainted.
    if (Alignment() != taLeftJustify && !IsMasked()) Invalidate();
    // Reloads the data after focused_ has changed, since DataChanged chooses between editable and
    // display text by it. Whatever has not been written by now is lost, so CMExit writes first.
    dataLink_->Reset();
    // The focus is known to have gone only at CM_EXIT, after WM_KILLFOCUS: the flat border follows it here.
    UpdateDrawBorder();
}

void TCustomDBEditEh::CMEnter(TMessage& Message) {
    // Comes first because it replaces the text, which would undo a selection made before it. After
    // a mouse press the selection is left alone, so the caret stays where the user clicked.
    SetFocused(true);
    DispatchFrom(ClassOf<inherited>(), Message);
    if (AutoSelect() && !(wm::GetKeyState(wm::VK_LBUTTON) & 0x8000)) SelectAll();
}

// The order is validation, the exit event, the write to the data, and at last the change of focus
// state. An exception in an earlier step skips the later ones, so the edit still counts as focused
// and keeps the typed text.
void TCustomDBEditEh::CMExit(TMessage&) {
    if (IsMasked() && !ComponentState().Contains(csDesigning)) {
        ValidateEdit();
        CheckCursor();
    }
    DoExit();
    try {
        // Makes the link write a pending change. If that is refused, the text is selected, the
        // focus comes back, and the exception goes on to stop the exit.
        dataLink_->UpdateRecord();
    } catch (...) {
        SelectAll();
        if (CanFocus()) SetFocus();
        throw;
    }
    SetFocused(false);
    CheckCursor();
}

// Moves the caret of a masked edit back by two, though not below 0, and lets the masked edit
// settle it on a valid place: 5 becomes 3 and 1 becomes 0. A selection is left as it is.
void TCustomDBEditEh::CheckCursor() {
    if (!HandleAllocated() || !IsMasked() || SelLength() != 0) return;
    const int pos = std::max(0, SelStart() - 2);
    SetSelStart(pos);
    SetSelLength(0);
    TCustomMaskEdit::CheckCursor();
}

void TCustomDBEditEh::WMSetFocus(TMessage& Message) {
    DispatchFrom(ClassOf<inherited>(), Message);
    UpdateDrawBorder();
    Invalidate();
}

void TCustomDBEditEh::WMKillFocus(TMessage& Message) {
    DispatchFrom(ClassOf<inherited>(), Message);
    UpdateDrawBorder();
    Invalidate();
    if (mruList_->DroppedDown) {
        // WParam names the window that receives the focus and may be null. The list stays open if
        // that is the list itself or one of its children, so that it can be used.
        const auto to = reinterpret_cast<wm::HWND>(Message.WParam);
        const bool toList = mruListControl_ && mruListControl_->HandleAllocated() && to &&
                            (to == mruListControl_->Handle() || wm::IsChild(mruListControl_->Handle(), to));
        if (!toList) mruList_->CloseUp(false);
    }
    // A child that holds the mouse, such as a pressed button, is told to let go, because the
    // release may not reach it once the focus has moved.
    if (TControl* captured = GetCaptureControl(); captured && captured->Parent() == this)
        captured->Perform(wm::WM_CANCELMODE, 0, 0);
}

// ---- in-place hosting -----------------------------------------------------------------------------------------------

void TCustomDBEditEh::SetInplaceEditHolder(TWinControl* AInplaceEditHolder) {
    if (AInplaceEditHolder == inplaceEditHolder_) return;
    // The interface is checked before anything is stored: a refused holder leaves the edit as it was (storing it
    // first would leave the edit in in-place mode without a holder to hand its messages to).
    IInplaceEditHolderEh* intf = nullptr;
    if (AInplaceEditHolder && !Supports<IInplaceEditHolderEh>(AInplaceEditHolder, intf))
        throw rtl::Exception(SInplaceEditHolderNoInterfaceEh);
    // The three fields change together: inplaceMode_ is true exactly while there is a holder. The
    // notification lets the edit leave this mode if the holder is destroyed first.
    inplaceEditHolder_ = AInplaceEditHolder;
    intfInplaceEditHolder_ = intf;
    inplaceMode_ = inplaceEditHolder_ != nullptr;
    if (inplaceEditHolder_) inplaceEditHolder_->FreeNotification(this);
}

// Differs from UpdateLoc just in place, where Move repaints each time and UpdateLoc when the edit
// was hidden before.
void TCustomDBEditEh::Move(const gdi::TRect& Loc) {
    if (inplaceMode_)
        InternalMove(Loc, true);
    else
        SetBoundsRect(Loc);
}

void TCustomDBEditEh::UpdateLoc(const gdi::TRect& Loc) {
    if (inplaceMode_)
        InternalMove(Loc, false);
    else
        SetBoundsRect(Loc);
}

// Places and shows the window directly, without the Visible property. An empty rectangle, such as
// that of a cell scrolled out of view, hides the edit.
void TCustomDBEditEh::InternalMove(const gdi::TRect& Loc, bool Redraw) {
    if (Loc.Right <= Loc.Left || Loc.Bottom <= Loc.Top) {
        Hide();
        return;
    }
    HandleNeeded();
    // Has to be read before SetWindowPos shows the window. That call does not redraw, so a window
    // just shown needs the Invalidate further down.
    const bool wasHidden = !wm::IsWindowVisible(Handle());
    Invalidate();
    Perform(CM_CANCELMODE, 0, reinterpret_cast<wm::LPARAM>(inplaceEditHolder_));
    wm::SetWindowPos(Handle(), nullptr, Loc.Left, Loc.Top, Loc.Right - Loc.Left, Loc.Bottom - Loc.Top,
                     wm::SWP_SHOWWINDOW | wm::SWP_NOREDRAW);
    // Keep the control's own bounds with the window's.
    UpdateBoundsRect(Loc);
    if (Redraw || wasHidden) Invalidate();
    // A holder with the focus passes it on, so that typing goes into the edit.
    if (inplaceEditHolder_ && inplaceEditHolder_->Focused()) wm::SetFocus(Handle());
}

// In place just the window is hidden and Visible is not set. The window also shrinks to nothing at
// 0, 0; InternalMove gives it a full rectangle when it is shown again.
void TCustomDBEditEh::Hide() {
    if (!inplaceMode_) {
        TCustomMaskEdit::SetVisible(false);
        return;
    }
    if (!HandleAllocated() || !wm::IsWindowVisible(Handle())) return;
    Invalidate();
    // Asked before hiding, as a hidden window may lose the focus. It then goes back to the holder,
    // so the keyboard keeps working there.
    const bool hadFocus = wm::GetFocus() == Handle();
    wm::SetWindowPos(Handle(), nullptr, 0, 0, 0, 0, wm::SWP_HIDEWINDOW | wm::SWP_NOREDRAW | wm::SWP_NOZORDER);
    if (hadFocus && inplaceEditHolder_) wm::SetFocus(inplaceEditHolder_->Handle());
}

void TCustomDBEditEh::SetFocus() {
    if (!inplaceMode_) {
        TCustomMaskEdit::SetFocus();
        return;
    }
    // Goes straight to the window, since the form is to keep the holder as its active control. A
    // hidden edit ignores the call.
    if (HandleAllocated() && wm::IsWindowVisible(Handle())) wm::SetFocus(Handle());
}

bool TCustomDBEditEh::Visible() const {
    auto* self = const_cast<TCustomDBEditEh*>(this);
    // The window is the measure in place, because InternalMove and Hide do not touch the Visible
    // property.
    if (inplaceMode_) return self->HandleAllocated() && wm::IsWindowVisible(self->Handle());
    return TCustomMaskEdit::Visible();
}

void TCustomDBEditEh::SetVisible(bool Value) {
    if (!inplaceMode_ || Value)
        TCustomMaskEdit::SetVisible(Value);
    else
        Hide();
}

void TCustomDBEditEh::CMShowingChanged(TMessage& Message) {
    if (inplaceMode_) return; // the holder shows and hides the edit
    DispatchFrom(ClassOf<inherited>(), Message);
}

void TCustomDBEditEh::Deselect() {
    // A start beyond the text leaves the caret at the end with nothing selected.
    if (HandleAllocated()) wm::SendMessage(Handle(), wm::EM_SETSEL, INT_MAX, -1);
}

// A message passes the holder, then the recent-text list, then the ordinary handling. A nonzero
// Result from the holder means it has dealt with the message.
void TCustomDBEditEh::WndProc(TMessage& Message) {
    if (inplaceMode_ && intfInplaceEditHolder_) {
        intfInplaceEditHolder_->InplaceEditWndProc(this, Message);
        if (Message.Result != 0) return;
        if (Message.Msg == wm::WM_SETFOCUS) {
            TCustomForm* form = GetParentForm(this);
            // The form is told that the holder has the focus; if it refuses, the message is
            // dropped. Dispatch then skips the inherited WndProc, which would make the edit itself
            // the active control.
            if (form && !form->SetFocusedControl(inplaceEditHolder_)) return;
            // The form keeps the holder as its active control while the edit has the window focus.
            Dispatch(Message);
            return;
        }
        // The first click of a double click may have gone to the holder, which then brought the
        // edit under the mouse. The second arrives as a plain press, so its time and place are
        // compared with the holder's click and the message is turned into a double click.
        if (Message.Msg == wm::WM_LBUTTONDOWN) {
            gdi::TPoint pos;
            long time = 0;
            intfInplaceEditHolder_->GetMouseDownInfo(pos, time);
            const gdi::TPoint here =
                ClientToScreen({wm::GET_X_LPARAM(Message.LParam), wm::GET_Y_LPARAM(Message.LParam)});
            if (IsDoubleClickMessage(pos, here, static_cast<long>(wm::GetTickCount()) - time))
                Message.Msg = wm::WM_LBUTTONDBLCLK;
        }
    }
    if (MRUListKey(Message)) return;
    if (mruList_->DroppedDown && MRUListMouseWheel(Message, mruListControl_)) return;
    // CNCommand reports EN_CHANGE to userTextChange_ while the message is being handled inside
    // Handle. UserChange follows after the message is finished, so it sees the final text.
    if (userTextChange_.Handle(Message.Msg, [&] { TCustomMaskEdit::WndProc(Message); })) UserChange();
}

// ---- keys -----------------------------------------------------------------------------------------------------------

void TCustomDBEditEh::InplaceHolderKeyDown(uint16_t& Key, TShiftState Shift) {
    if (inplaceMode_ && intfInplaceEditHolder_) intfInplaceEditHolder_->InplaceEditKeyDown(this, Key, Shift);
}

// A Key of 0 means the key is used up, and it is tested after each party that may take it: the
// holder, then the inherited handling. The button shortcuts and Ctrl+A come after both.
void TCustomDBEditEh::KeyDown(uint16_t& Key, TShiftState Shift) {
    InplaceHolderKeyDown(Key, Shift);
    if (Key == 0) return;
    // The link edits before the masked edit blanks anything, so the window is writable when it does. The clipboard
    // keys arrive as WM_CUT and WM_PASTE, which edit on their own.
    if (Key == wm::VK_DELETE && !readOnly_) dataLink_->Edit();
    TCustomMaskEdit::KeyDown(Key, Shift);
    if (Key == 0) return;
    // A button's shortcut presses and clicks it as the mouse would; the key is used up either way.
    if (TEditButtonEh* button = GetEditButtonByShortCut(ShortCut(Key, Shift))) {
        // Slot 0 of the control list belongs to the single edit button and slot i + 1 to entry i
        // of the collection, so its third button is in slot 3.
        size_t index = 0;
        if (button != editButton_.get())
            for (int i = 0; i < editButtons_->Count(); ++i)
                if (editButtons_->GetEditButton(i) == button) index = static_cast<size_t>(i) + 1;
        TEditButtonControlEh* control =
            index < editButtonControlList_.size() ? editButtonControlList_[index].EditButtonControl : nullptr;
        // ButtonEnabled speaks for the single button in slot 0 and is not asked for the others. A
        // slot without a control does nothing.
        if (control && (index != 0 || ButtonEnabled())) {
            bool autoRepeat = false;
            control->EditButtonDown(false, autoRepeat);
            static_cast<TControl*>(control)->Click();
        }
        Key = 0;
        return;
    }
    // Compares the whole shift state, so Ctrl+Shift+A is not taken.
    if (Key == 'A' && Shift == TShiftState{ssCtrl}) {
        SelectAll();
        Key = 0;
    }
}

void TCustomDBEditEh::KeyUp(uint16_t& Key, TShiftState Shift) {
    if (inplaceMode_ && intfInplaceEditHolder_) {
        intfInplaceEditHolder_->InplaceEditKeyUp(this, Key, Shift);
        if (Key == 0) return;
    }
    TCustomMaskEdit::KeyUp(Key, Shift);
}

bool TCustomDBEditEh::IsValidChar(char32_t InputChar) {
    db::TField* field = dataLink_->Field();
    return !field || field->IsValidChar(InputChar);
}

// The holder sees the character first, then OnKeyPress; either can change it or set it to 0. The
// call names TCustomEdit to pass over the masked edit's input, which KeyPress runs later through
// MaskKeyPress.
bool TCustomDBEditEh::KeyPressSwallowedByHandlers(char32_t& Key) {
    if (inplaceMode_ && intfInplaceEditHolder_) {
        intfInplaceEditHolder_->InplaceEditKeyPress(this, Key);
        if (Key == 0) return true;
    }
    TCustomEdit::KeyPress(Key); // OnKeyPress
    return Key == 0;
}

void TCustomDBEditEh::KeyPress(char32_t& Key) {
    if (KeyPressSwallowedByHandlers(Key)) return;
    // Codes up to 31, such as Backspace and Escape, are not put to the field, which judges text
    // characters.
    if (!DataIndepended() && Key > 31 && dataLink_->Field() && !IsValidChar(Key)) {
        wm::MessageBeep(0);
        Key = 0; // a character the field refuses is dropped
        return;
    }
    if (Key == 27) {
        ResetEdit();
        Key = 0;
        return;
    }
    // The link edits before the character reaches the window (or the masked edit's own input), so the window is
    // writable by then. Ctrl+X and Ctrl+V arrive as WM_CUT and WM_PASTE, which edit on their own.
    if ((Key == 8 || Key >= 32) && !readOnly_) dataLink_->Edit();
    MaskKeyPress(Key);
}

// Keeps the character as UTF-8 for as long as this message is handled. The guard empties it on
// each way out, so it does not linger after an exception.
void TCustomDBEditEh::WMChar(TMessage& Message) {
    completeKeyPress_.clear();
    completeKeyPress_ += rtl::Utf8Char(static_cast<char32_t>(Message.WParam));
    struct Clear {
        std::string& text;
        ~Clear() { text.clear(); }
    } clear{completeKeyPress_};
    DispatchFrom(ClassOf<inherited>(), Message);
}

bool TCustomDBEditEh::ExecuteAction(TBasicAction* Action) {
    // The data link is asked when the edit has not taken the action, so dataset actions still
    // reach the bound dataset.
    return TCustomMaskEdit::ExecuteAction(Action) || dataLink_->ExecuteAction(Action);
}

bool TCustomDBEditEh::UpdateAction(TBasicAction* Action) {
    return TCustomMaskEdit::UpdateAction(Action) || dataLink_->UpdateAction(Action);
}

void TCustomDBEditEh::DefaultHandler(TMessage& Message) {
    switch (Message.Msg) {
    case wm::WM_CHAR:
        // The window is multi-line, so Return, Tab and line feed would enter its text. They are
        // turned into 0 and dropped below, unless Return or Tab is wanted; a line feed is dropped
        // in either case.
        if ((Message.WParam == '\r' && !wantReturns_) || (Message.WParam == '\t' && !wantTabs_) ||
            Message.WParam == '\n')
            Message.WParam = 0;
        break;
    default:
        // A press on a button or the image does not move the text cursor.
        if (IsMouseButtonMessage(Message.Msg) && HandleAllocated() && wm::GetCapture() != Handle()) {
            const gdi::TPoint p{wm::GET_X_LPARAM(Message.LParam), wm::GET_Y_LPARAM(Message.LParam)};
            if (gdi::PtInRect(ButtonRect(), p) || gdi::PtInRect(ImageRect(), p)) return;
        }
        break;
    }
    if (Message.Msg == wm::WM_CHAR && Message.WParam == 0) return;
    TCustomMaskEdit::DefaultHandler(Message);
}

void TCustomDBEditEh::WMGetDlgCode(TMessage& Message) {
    Message.Result = wm::DLGC_WANTARROWS | wm::DLGC_HASSETSEL | wm::DLGC_WANTCHARS;
    if (wantTabs_) Message.Result |= wm::DLGC_WANTTAB;
    if (wantReturns_) Message.Result |= wm::DLGC_WANTALLKEYS;
    // A holder that uses Tab to move between cells needs the edit to receive that key, or the
    // dialog would take it first.
    if (inplaceMode_ && inplaceEditHolder_ && (inplaceEditHolder_->Perform(wm::WM_GETDLGCODE, 0, 0) & wm::DLGC_WANTTAB))
        Message.Result |= wm::DLGC_WANTTAB;
}

void TCustomDBEditEh::CMWantSpecialKey(TMessage& Message) {
    DispatchFrom(ClassOf<inherited>(), Message);
    // Result 1 claims the key for the edit. Without changes to undo, Escape is left to the dialog,
    // which can close on it.
    if (Message.WParam == wm::VK_ESCAPE && Modified()) Message.Result = 1;
    // Enter and Escape close an open recent-text list that has a chosen text, before any dialog sees them.
    if ((Message.WParam == wm::VK_RETURN || Message.WParam == wm::VK_ESCAPE) && mruList_->DroppedDown &&
        MRUListItemIndex() >= 0)
        Message.Result = 1;
}

// Editing starts before the message is passed on, because the window is read-only until then and
// would ignore it. Paste and cut follow the same order.
void TCustomDBEditEh::WMUndo(TMessage& Message) {
    dataLink_->Edit();
    DispatchFrom(ClassOf<inherited>(), Message);
}

void TCustomDBEditEh::WMPaste(TMessage& Message) {
    dataLink_->Edit();
    DispatchFrom(ClassOf<inherited>(), Message);
}

void TCustomDBEditEh::WMCut(TMessage& Message) {
    dataLink_->Edit();
    DispatchFrom(ClassOf<inherited>(), Message);
}

void TCustomDBEditEh::CNCommand(TMessage& Message) {
    DispatchFrom(ClassOf<inherited>(), Message);
    // The notification code is in the high word. It is recorded after the inherited handling,
    // which may itself react to the change.
    if (wm::HIWORD(static_cast<wm::DWORD>(Message.WParam)) == wm::EN_CHANGE) userTextChange_.TextChanged();
}

// ---- class descriptions ---------------------------------------------------------------------------------------------

void TCustomDBEditEh::DescribeClass(TClassBuilder& p) {
    // Ties the message numbers to their handlers; a handler has to be entered here to be called.
    p.Message(wm::WM_CHAR, &TCustomDBEditEh::WMChar);
    p.Message(wm::WM_UNDO, &TCustomDBEditEh::WMUndo);
    p.Message(wm::WM_PASTE, &TCustomDBEditEh::WMPaste);
    p.Message(wm::WM_CUT, &TCustomDBEditEh::WMCut);
    p.Message(wm::WM_GETDLGCODE, &TCustomDBEditEh::WMGetDlgCode);
    p.Message(wm::WM_PAINT, &TCustomDBEditEh::WMPaint);
    p.Message(wm::WM_NCPAINT, &TCustomDBEditEh::WMNCPaint);
    p.Message(wm::WM_SETCURSOR, &TCustomDBEditEh::WMSetCursor);
    p.Message(wm::WM_SIZE, &TCustomDBEditEh::WMSize);
    p.Message(wm::WM_KILLFOCUS, &TCustomDBEditEh::WMKillFocus);
    p.Message(wm::WM_SETFOCUS, &TCustomDBEditEh::WMSetFocus);
    p.Message(CN_COMMAND, &TCustomDBEditEh::CNCommand);
    p.Message(CM_WANTSPECIALKEY, &TCustomDBEditEh::CMWantSpecialKey);
    p.Message(CM_SYSCOLORCHANGE, &TCustomDBEditEh::CMSysColorChange);
    p.Message(CM_ENTER, &TCustomDBEditEh::CMEnter);
    p.Message(CM_EXIT, &TCustomDBEditEh::CMExit);
    p.Message(CM_FONTCHANGED, &TCustomDBEditEh::CMFontChanged);
    p.Message(CM_COLORCHANGED, &TCustomDBEditEh::CMColorChanged);
    p.Message(CM_ENABLEDCHANGED, &TCustomDBEditEh::CMEnabledChanged);
    p.Message(CM_MOUSEENTER, &TCustomDBEditEh::CMMouseEnter);
    p.Message(CM_MOUSELEAVE, &TCustomDBEditEh::CMMouseLeave);
    p.Message(CM_GETDATALINK, &TCustomDBEditEh::CMGetDataLink);
    p.Message(CM_EDITIMAGECHANGEDEH, &TCustomDBEditEh::CMEditImageChangedEh);
    p.Message(CM_RECREATEWND, &TCustomDBEditEh::CMRecreateWnd);
    p.Message(CM_SHOWINGCHANGED, &TCustomDBEditEh::CMShowingChanged);
    p.Message(CM_CANCELMODE, &TCustomDBEditEh::CMCancelMode);
}

void TDBEditEh::DescribeClass(TClassBuilder& p) {
    Publish(p, {"BiDiMode", "ParentBiDiMode"});
    // The getter is not const, so the accessor casts the const away. Stored asks IsAlignmentStored
    // in place of a fixed default, since the usual alignment depends on the field.
    p.Prop<TDBEditEh>(
         "Alignment", [](const TDBEditEh& c) { return const_cast<TDBEditEh&>(c).Alignment(); },
         [](TDBEditEh& c, vcl::TAlignment v) { c.SetAlignment(v); })
        .Stored(&TCustomDBEditEh::IsAlignmentStored);
    Publish(p, {"Anchors"});
    p.Prop("AlwaysShowBorder", &TDBEditEh::AlwaysShowBorder, &TDBEditEh::SetAlwaysShowBorder).Default(false);
    p.Prop("AutoSelect", &TDBEditEh::AutoSelect, &TDBEditEh::SetAutoSelect).Default(true);
    p.Prop("AutoSize", &TDBEditEh::AutoSize, &TDBEditEh::SetAutoSize).Default(true);
    p.Prop("BorderStyle", &TDBEditEh::BorderStyle, &TDBEditEh::SetBorderStyle).Default(bsSingle);
    p.Prop("CharCase", &TDBEditEh::CharCase, &TDBEditEh::SetCharCase).Default(ecNormal);
    Publish(p, {"Color", "Constraints", "Ctl3D"});
    p.Prop("DataField", &TDBEditEh::DataField, &TDBEditEh::SetDataField).Default(std::string());
    p.Prop("DataSource", &TDBEditEh::DataSource, &TDBEditEh::SetDataSource);
    p.Prop("EditButtons", &TDBEditEh::EditButtons, &TDBEditEh::SetEditButtons);
    p.Prop("EditImage", &TDBEditEh::EditImage, &TDBEditEh::SetEditImage);
    Publish(p, {"Enabled"});
    p.Prop("Flat", &TDBEditEh::Flat, &TDBEditEh::SetFlat).Default(false);
    Publish(p, {"Font"});
    p.Prop("MaxLength", &TDBEditEh::MaxLength, &TDBEditEh::SetMaxLength).Default(0);
    p.Prop("MRUList", &TDBEditEh::MRUList, &TDBEditEh::SetMRUList);
    Publish(p, {"ParentColor", "ParentCtl3D", "ParentFont", "ParentShowHint"});
    p.Prop("PasswordChar", &TDBEditEh::PasswordChar, &TDBEditEh::SetPasswordChar).Default('\0');
    Publish(p, {"PopupMenu"});
    p.Prop("ReadOnly", &TDBEditEh::ReadOnly, &TDBEditEh::SetReadOnly).Default(false);
    Publish(p, {"ShowHint", "TabOrder", "TabStop", "Visible"});
    p.Prop("WantReturns", &TDBEditEh::WantReturns, &TDBEditEh::SetWantReturns).Default(false);
    p.Prop("WantTabs", &TDBEditEh::WantTabs, &TDBEditEh::SetWantTabs).Default(false);
    p.Prop("WordWrap", &TDBEditEh::WordWrap, &TDBEditEh::SetWordWrap).Default(false);
    p.Prop<TDBEditEh>(
         "EditMask", [](const TDBEditEh& c) { return c.EditMask(); },
         [](TDBEditEh& c, std::string v) { c.SetEditMask(v); })
        .Stored(&TCustomDBEditEh::IsEditMaskStored);
    // Stored limits this to an independent edit with some text; a bound edit gets its text from
    // the field.
    p.Prop<TDBEditEh>(
         "Text", [](const TDBEditEh& c) { return const_cast<TDBEditEh&>(c).Text(); },
         [](TDBEditEh& c, std::string v) { c.SetText(v); })
        .Stored(&TCustomDBEditEh::IsTextStored);
    p.Prop("OnChange", &TDBEditEh::OnChange);
    p.Prop("OnUpdateData", &TDBEditEh::OnUpdateData);
    Publish(p, {"OnClick", "OnDblClick", "OnEnter", "OnExit", "OnKeyDown", "OnKeyPress", "OnKeyUp", "OnMouseDown",
                "OnMouseMove", "OnMouseUp"});
    Publish(p, {"DragCursor", "DragKind", "DragMode", "ImeMode", "ImeName", "OnDragDrop", "OnDragOver", "OnEndDock",
                "OnEndDrag", "OnStartDock", "OnStartDrag"});
    // These were published above with the ancestor's defaults, and here just the defaults change.
    p.Redeclare<TDBEditEh, gdi::TColor>("Color").Default(gdi::clWindow);
    p.Redeclare<TDBEditEh, bool>("ParentColor").Default(false);
    p.Redeclare<TDBEditEh, bool>("TabStop").Default(true);
}

// Publishes the common properties for descendants, less those named in Without. Beyond what
// TDBEditEh publishes, it adds EditButton, Value and the button events.
void TCustomDBEditEh::PublishEditProperties(TClassBuilder& p, std::initializer_list<std::string_view> Without) {
    using C = TCustomDBEditEh;
    // A name works in Without just where want asks for it below; naming another property, such as
    // "Color", has no effect and raises no error.
    auto want = [&](std::string_view Name) { return std::find(Without.begin(), Without.end(), Name) == Without.end(); };
    if (want("Alignment"))
        p.Prop<C>(
             "Alignment", [](const C& c) { return const_cast<C&>(c).Alignment(); },
             [](C& c, vcl::TAlignment v) { c.SetAlignment(v); })
            .Stored(&C::IsAlignmentStored);
    Publish(p, {"Anchors"});
    p.Prop("AlwaysShowBorder", &C::AlwaysShowBorder, &C::SetAlwaysShowBorder).Default(false);
    p.Prop("AutoSelect", &C::AutoSelect, &C::SetAutoSelect).Default(true);
    p.Prop("AutoSize", &C::AutoSize, &C::SetAutoSize).Default(true);
    p.Prop("BorderStyle", &C::BorderStyle, &C::SetBorderStyle).Default(bsSingle);
    if (want("CharCase")) p.Prop("CharCase", &C::CharCase, &C::SetCharCase).Default(ecNormal);
    Publish(p, {"Color", "Constraints", "Ctl3D"});
    p.Prop("DataField", &C::DataField, &C::SetDataField).Default(std::string());
    p.Prop("DataSource", &C::DataSource, &C::SetDataSource);
    p.Prop("EditButton", &C::EditButton, &C::SetEditButton);
    p.Prop("EditButtons", &C::EditButtons, &C::SetEditButtons);
    p.Prop("EditImage", &C::EditImage, &C::SetEditImage);
    Publish(p, {"Enabled"});
    p.Prop("Flat", &C::Flat, &C::SetFlat).Default(false);
    Publish(p, {"Font"});
    if (want("MaxLength")) p.Prop("MaxLength", &C::MaxLength, &C::SetMaxLength).Default(0);
    p.Prop("MRUList", &C::MRUList, &C::SetMRUList);
    Publish(p, {"ParentColor", "ParentCtl3D", "ParentFont", "ParentShowHint"});
    if (want("PasswordChar")) p.Prop("PasswordChar", &C::PasswordChar, &C::SetPasswordChar).Default('\0');
    Publish(p, {"PopupMenu"});
    p.Prop("ReadOnly", &C::ReadOnly, &C::SetReadOnly).Default(false);
    Publish(p, {"ShowHint", "TabOrder", "TabStop", "Visible"});
    if (want("WantReturns")) p.Prop("WantReturns", &C::WantReturns, &C::SetWantReturns).Default(false);
    if (want("WantTabs")) p.Prop("WantTabs", &C::WantTabs, &C::SetWantTabs).Default(false);
    if (want("WordWrap")) p.Prop("WordWrap", &C::WordWrap, &C::SetWordWrap).Default(false);
    if (want("EditMask"))
        p.Prop<C>(
             "EditMask", [](const C& c) { return c.EditMask(); }, [](C& c, std::string v) { c.SetEditMask(v); })
            .Stored(&C::IsEditMaskStored);
    if (want("Text"))
        p.Prop<C>(
             "Text", [](const C& c) { return const_cast<C&>(c).Text(); }, [](C& c, std::string v) { c.SetText(v); })
            .Stored(&C::IsTextStored);
    // Reads and writes through Value and SetValue of the edit, and IsValueStored decides whether
    // it goes into the form.
    if (want("Value"))
        p.Prop<C>(
             "Value", [](const C& c) { return const_cast<C&>(c).Value(); }, [](C& c, rtl::Variant v) { c.SetValue(v); })
            .Stored(&C::IsValueStored);
    p.Prop("OnButtonClick", &C::OnButtonClick);
    p.Prop("OnButtonDown", &C::OnButtonDown);
    p.Prop("OnChange", &C::OnChange);
    p.Prop("OnUpdateData", &C::OnUpdateData);
    Publish(p, {"OnClick", "OnDblClick", "OnEnter", "OnExit", "OnKeyDown", "OnKeyPress", "OnKeyUp", "OnMouseDown",
                "OnMouseMove", "OnMouseUp"});
    Publish(p, {"DragCursor", "DragKind", "DragMode", "ImeMode", "ImeName", "OnDragDrop", "OnDragOver", "OnEndDock",
                "OnEndDrag", "OnStartDock", "OnStartDrag"});
    p.Redeclare<C, gdi::TColor>("Color").Default(gdi::clWindow);
    p.Redeclare<C, bool>("ParentColor").Default(false);
    p.Redeclare<C, bool>("TabStop").Default(true);
}
