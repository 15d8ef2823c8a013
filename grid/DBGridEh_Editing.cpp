// The grid's side of cell editing: whether the editor shows and may change the cell, which keys it takes, the text,
// mask and length it starts with, and how its text is written into the dataset (UpdateData).
#include "grid/DBGridEh.h"
#include "grid/DBGridEhInplace.h"

#include <exception>

using namespace vcl;

namespace {

bool Editing_FieldCanModify(db::TField* Field) {
    if (!Field) return false;
    if (Field->FieldKind() != db::fkLookup) return Field->CanModify();
    if (Field->KeyFields.empty() || !Field->DataSet()) return false;
    std::vector<db::TField*> keys;
    try {
        keys = Field->DataSet()->GetFieldList(Field->KeyFields);
    } catch (const db::EDatabaseError&) {
        return false;
    }
    return !keys.empty() && AllFieldsCanModify(keys);
}

// Line breaks as CR LF (a lone CR or LF becomes the pair).
std::string Editing_CrLf(const std::string& Text) {
    std::string out;
    out.reserve(Text.size());
    for (size_t i = 0; i < Text.size(); ++i) {
        const char c = Text[i];
        if (c == '\r' || c == '\n') {
            out += "\r\n";
            if (c == '\r' && i + 1 < Text.size() && Text[i + 1] == '\n') ++i;
        } else {
            out += c;
        }
    }
    return out;
}

bool Editing_IsBlob(db::TField* Field) {
    return Field->DataType() == db::ftBlob || Field->DataType() == db::ftMemo;
}

// The editor's read-only state comes from the cell parameters (against the column's own verdict).
TDBGridInplaceEdit* Editing_Editor(TCustomDBGridEh* Grid) {
    return dynamic_cast<TDBGridInplaceEdit*>(Grid->InplaceEditor());
}

} // namespace

TInplaceEdit* TCustomDBGridEh::CreateEditor() {
    return new TDBGridInplaceEdit(this);
}

bool TCustomDBGridEh::CanEditShow() {
    if (layoutLock_ > 0 || filterEditMode_ || !TCustomGrid::CanEditShow()) return false;
    const int index = GetSelectedIndex();
    bool result = index >= 0 && index < columns_->Count();
    if (result && Input_IsCheckColumn(columns_->GetColumn(index))) result = false;
    if (result && optionsEh_.Contains(dghClearSelection) && CanSelectType(gstRectangle) &&
        selection_->SelectionType() != gstNon)
        result = false;
    // Typed letters belong to the search while it runs.
    if (result && inSearch_) result = false;
    if (!result) HideEditor();
    return result;
}

bool TCustomDBGridEh::CanEditorMode() {
    return options_.Contains(dgAlwaysShowEditor) && !filterEditMode_;
}

bool TCustomDBGridEh::CanEditModify() {
    if (inSearch_) return false;
    const int index = GetSelectedIndex();
    if (index >= 0 && index < columns_->Count() && columns_->GetColumn(index)->GetColumnType() == ctCheckboxes)
        return false;
    return CanEditModifyText();
}

bool TCustomDBGridEh::CanEditModifyText() {
    TDBGridInplaceEdit* editor = Editing_Editor(this);
    if (editor && editor->readOnlyFromCellParams_) {
        if (editor->ReadOnly()) return false;
        dataLink_->Edit();
        dataLink_->Modified();
    }
    if (readOnly_ || !dataLink_->Active() || dataLink_->ReadOnly) return false;
    const int index = GetSelectedIndex();
    if (index < 0 || index >= columns_->Count()) return false;
    TColumnEh* column = columns_->GetColumn(index);
    db::TField* field = column->Field();
    if (column->ReadOnly() || !field || !Editing_FieldCanModify(field)) return false;
    if (Editing_IsBlob(field) && !field->OnSetText && !(field->DataType() == db::ftMemo && drawMemoText_)) return false;
    if (!column->CanModify(false)) return false;
    dataLink_->Edit();
    const bool result = dataLink_->Editing();
    if (result) dataLink_->Modified();
    return result;
}

bool TCustomDBGridEh::CanEditModifyColumn(int Index) {
    if (Index < 0 || Index >= columns_->Count()) return false;
    return columns_->GetColumn(Index)->CanModify(false) && options_.Contains(dgEditing);
}

bool TCustomDBGridEh::CanEditAcceptKey(char32_t Key) {
    TDBGridInplaceEdit* editor = Editing_Editor(this);
    const bool fromCellParams = editor && editor->readOnlyFromCellParams_;
    const int index = GetSelectedIndex();
    TColumnEh* column = index >= 0 && index < columns_->Count() ? columns_->GetColumn(index) : nullptr;
    db::TField* field = column ? column->Field() : nullptr;
    if (!dataLink_->Active() || !field) return fromCellParams && !editor->ReadOnly();
    const bool result = fromCellParams ? !editor->ReadOnly() : true;
    if (column->HasKeyList()) return result;
    return result && field->IsValidChar(Key); // the whole character: an integer column refuses "é" as it does "x"
}

std::string TCustomDBGridEh::Editing_CurrentFieldText() {
    const int index = GetSelectedIndex();
    TColumnEh* column = index >= 0 && index < columns_->Count() ? columns_->GetColumn(index) : nullptr;
    db::TField* field = column ? column->Field() : nullptr;
    if (!field) return {};
    if (field->DataType() == db::ftMemo && drawMemoText_) return Editing_CrLf(field->AsString());
    if (column->GetColumnType() == ctKeyPickList) return column->DisplayText();
    return field->Text();
}

// Whether the column's lookup list holds a record of that key; the list's current record stays where it is.
bool TCustomDBGridEh::Editing_InLookupList(TColumnEh* Column, const rtl::Variant& Key) {
    db::TField* field = Column->Field();
    db::TDataSet* lookup = Column->UsedLookupDataSet();
    if (!field || !lookup || !lookup->Active() || rtl::VarIsNull(Key)) return false;
    try {
        return !rtl::VarIsNull(lookup->Lookup(field->LookupKeyFields, Key, field->LookupKeyFields));
    } catch (const db::EDatabaseError&) {
        return false;
    }
}

std::string TCustomDBGridEh::GetEditText(int /*ACol*/, int /*ARow*/) {
    if (!dataLink_->Active()) return {};
    std::string result;
    const int index = GetSelectedIndex();
    TColumnEh* column = index >= 0 && index < columns_->Count() ? columns_->GetColumn(index) : nullptr;
    if (!column) return {};
    if (db::TField* field = column->Field()) {
        if (column->HasKeyList()) {
            const int at = column->KeyList()->IndexOf(field->Text());
            if (at >= 0 && at < column->PickList()->Count()) result = column->PickList()->Get(at);
        } else if (field->DataType() == db::ftMemo && drawMemoText_) {
            result = Editing_CrLf(field->AsString());
        } else {
            result = field->Text();
        }
        if (field->FieldKind() == db::fkLookup && !field->KeyFields.empty()) {
            EditKeyValue = field->DataSet()->FieldValues(field->KeyFields);
            TSpecRowEh* spec = column->DropDownSpecRow();
            // The special row stands for its own value and, when it is to, for a key the column's lookup list does
            // not hold: the list the editor drops down, which may be narrower than the field's lookup dataset.
            if (spec->Visible() && (VarEquals(EditKeyValue, spec->Value()) ||
                                    (spec->ShowIfNotInKeyList() && !Editing_InLookupList(column, EditKeyValue)))) {
                EditKeyValue = spec->Value();
                result = spec->GetCellText(0);
            }
        } else {
            EditKeyValue = rtl::Null();
        }
    }
    TColCellParamsEh params;
    params.Text = result;
    params.Font = Canvas()->Font();
    column->GetColCellParams(true, &params);
    EditText = params.Text;
    return params.Text;
}

void TCustomDBGridEh::SetEditText(int /*ACol*/, int /*ARow*/, const std::string& Value) {
    EditText = Value;
    // The editor's text changed (the grid hears it first): its recent-text list follows the user's typing.
    if (TDBGridInplaceEdit* editor = Editing_Editor(this)) editor->UserChange();
}

int TCustomDBGridEh::GetEditLimit() {
    const int index = GetSelectedIndex();
    if (index < 0 || index >= columns_->Count()) return 0;
    TColumnEh* column = columns_->GetColumn(index);
    if (column->HasKeyList()) return 0;
    db::TField* field = SelectedField();
    if (!field || field->DataType() != db::ftString) return 0;
    return field->Size();
}

std::string TCustomDBGridEh::GetEditMask(int /*ACol*/, int /*ARow*/) {
    if (!dataLink_->Active()) return {};
    const int index = GetSelectedIndex();
    if (index < 0 || index >= columns_->Count()) return {};
    TColumnEh* column = columns_->GetColumn(index);
    if (!column->EditMask().empty()) return column->EditMask();
    if (db::TField* field = column->Field(); field && !column->HasKeyList()) return field->EditMask();
    return {};
}

void TCustomDBGridEh::UpdateData() {
    const int index = GetSelectedIndex();
    if (index < 0 || index >= columns_->Count()) return;
    TColumnEh* column = columns_->GetColumn(index);
    db::TField* field = column->Field();
    const std::string text = EditText;
    // A text written without an error joins the column's recent texts (when it keeps them).
    struct AddToRecentTexts {
        TMRUListEh* list;
        const std::string& text;
        int exceptions = std::uncaught_exceptions();
        ~AddToRecentTexts() {
            if (std::uncaught_exceptions() != exceptions || !list->AutoAdd() || !list->Active()) return;
            try {
                list->Add(text);
            } catch (const std::exception&) {
                // The text is written; only the list of recent texts goes without it.
            }
        }
    } addToRecentTexts{column->MRUList(), text};
    if (!field) {
        column->UpdateDataValues(text, rtl::Variant(text), true);
        return;
    }
    switch (column->GetColumnType()) {
    case ctPickList: {
        if (column->OnNotInList && column->PickList()->IndexOf(text) < 0) {
            bool recheck = false;
            column->OnNotInList(column, text, recheck);
        }
        column->UpdateDataValues(text, rtl::Variant(text), true);
        return;
    }
    case ctKeyPickList: {
        auto keyOf = [column](const std::string& t) -> rtl::Variant {
            const int at = column->PickList()->IndexOf(t);
            if (at >= 0 && at < column->KeyList()->Count()) return rtl::Variant(column->KeyList()->Get(at));
            return rtl::Null();
        };
        EditKeyValue = rtl::Null();
        if (!text.empty()) {
            if (column->PickList()->IndexOf(text) >= 0) {
                EditKeyValue = keyOf(text);
            } else if (column->OnNotInList) {
                bool recheck = false;
                column->OnNotInList(column, text, recheck);
                if (recheck && column->PickList()->IndexOf(text) >= 0) EditKeyValue = keyOf(text);
            }
        }
        column->UpdateDataValues(text, EditKeyValue, false);
        return;
    }
    case ctLookupField:
        if (!field->KeyFields.empty()) {
            db::TDataSet* lookup = column->UsedLookupDataSet();
            if (rtl::VarIsNull(EditKeyValue) && !text.empty() && column->OnNotInList && lookup &&
                !lookup->Locate(field->LookupResultField, {text}, db::loCaseInsensitive)) {
                bool recheck = false;
                column->OnNotInList(column, text, recheck);
                if (recheck && lookup->Locate(field->LookupResultField, {text}, db::loCaseInsensitive))
                    EditKeyValue = lookup->FieldValues(field->LookupKeyFields);
            }
            std::vector<db::TField*> keys = field->DataSet()->GetFieldList(field->KeyFields);
            if (AllFieldsCanModify(keys)) {
                field->DataSet()->Edit();
                column->UpdateDataValues(text, EditKeyValue, false);
            }
            // The lookup field itself is not written: the dataset derives its text from the key fields just set (a
            // lookup field refuses a value of its own outside that calculation).
            return;
        }
        break;
    default: break;
    }
    column->UpdateDataValues(text, rtl::Variant(text), true);
}
