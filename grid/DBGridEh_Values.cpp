// What a grid column shows and writes for the dataset's current record (see DBGridEh.h): the display text with key
// lists, the special row and display formats; check boxes over Boolean fields or key-list values; the image index
// of key image lists; the cell parameters; whether a value may change; the one write routine; and stepping a value.
#include "grid/DBGridEh.h"

#include "platform/rtl/DateTime.h"
#include "platform/rtl/FormatNumbers.h"

using namespace vcl;

namespace {

// The ";"-separated values of one key-list line.
std::vector<std::string> Values_SplitKeyLine(const std::string& line) {
    // The result has at least one entry: an empty line gives one empty string, so front() in
    // SetCheckboxState is valid. Empty pieces are kept and blanks are not trimmed; "Y;;Yes" gives
    // "Y", "" and "Yes".
    std::vector<std::string> values;
    size_t pos = 0;
    while (true) {
        size_t end = line.find(';', pos);
        values.push_back(line.substr(pos, end == std::string::npos ? std::string::npos : end - pos));
        if (end == std::string::npos) break;
        pos = end + 1;
    }
    return values;
}

// The comparison ignores case, so the line "Y;Yes" holds "yes". An empty text matches only a line
// with an empty piece, such as "Y;" or an empty line.
bool Values_LineHolds(const std::string& line, const std::string& text) {
    for (const std::string& value : Values_SplitKeyLine(line))
        if (rtl::CompareText(value, text) == 0) return true;
    return false;
}

// Decides which plain columns SetNextFieldValue can step by adding a number; a type that falls to
// the default is left as it is.
bool Values_IsNumericType(db::TFieldType type) {
    switch (type) {
    case db::ftSmallint:
    case db::ftInteger:
    case db::ftWord:
    case db::ftFloat:
    case db::ftCurrency:
    case db::ftBCD:
    case db::ftFMTBcd: return true;
    default: return false;
    }
}

// Values_FieldCanModify keeps fields of these types from being edited unless an OnSetText handler
// takes the text or the grid draws memos as text.
bool Values_IsBlob(const db::TField* field) {
    switch (field->DataType()) {
    case db::ftBlob:
    case db::ftMemo:
    case db::ftGraphic:
    case db::ftFmtMemo:
    case db::ftParadoxOle:
    case db::ftDBaseOle:
    case db::ftTypedBinary:
    case db::ftOraBlob:
    case db::ftOraClob: return true;
    default: return false;
    }
}

} // namespace

// The sources of the text are tried in a fixed order and the first that applies decides: image
// list, key list, memo text, special row, then display format. Moving one changes what wins for a
// column that fits two of them.
std::string TColumnEh::DisplayText() {
    db::TField* field = Field();
    if (!field) return {};
    const TColumnEhType type = GetColumnType();
    if (type == ctKeyImageList) return {};
    // A filled key list settles the text alone, and a display format is not reached. With keys
    // "1", "2" and picks "Open", "Closed", the field text "2" has index 1 and shows "Closed"; "9"
    // shows the pick at notInKeyListIndex_, or nothing if that index is outside the picks.
    if (keyList_ && keyList_->Count() > 0) {
        const int index = keyList_->IndexOf(field->Text());
        rtl::TStringList* picks = PickList();
        if (index >= 0 && index < picks->Count()) return picks->Get(index);
        if (notInKeyListIndex_ >= 0 && notInKeyListIndex_ < picks->Count()) return picks->Get(notInKeyListIndex_);
        return {};
    }
    TCustomDBGridEh* grid = GetGrid();
    if (grid && grid->DrawMemoText() && field->DataType() == db::ftMemo) return field->AsString();
    if (type == ctLookupField && specRow_->Visible() && field->DataSet()) {
        rtl::Variant key;
        // If the dataset cannot give the key fields, key stays empty and the special row can still
        // show through the null test below.
        try {
            key = field->DataSet()->FieldValues(field->KeyFields);
        } catch (const db::EDatabaseError&) {
        }
        if (VarEquals(key, specRow_->Value()) || (specRow_->ShowIfNotInKeyList() && field->IsNull()))
            return specRow_->GetCellText(0);
    }
    if (displayFormat_.empty()) return field->DisplayText();
    // A null has to be caught before the conversions, or it would be formatted as if it held a
    // value.
    if (field->IsNull()) return {};
    if (dynamic_cast<db::TNumericField*>(field)) return rtl::FormatFloat(displayFormat_, field->AsFloat());
    if (dynamic_cast<db::TTimeValueField*>(field)) return rtl::FormatDateTime(displayFormat_, field->AsDateTime());
    return {};
}

// The first key line lists the values that mean checked, the second those that mean unchecked.
// With "Y;Yes" and "N;No", "yes" is checked, "n" is unchecked, and "?" or a null is grayed.
vcl::TCheckBoxState TColumnEh::GetCheckboxState() {
    db::TField* field = Field();
    if (!field) return cbUnchecked;
    if (field->IsNull()) return cbGrayed;
    if (field->DataType() == db::ftBoolean) return field->AsBoolean() ? cbChecked : cbUnchecked;
    rtl::TStringList* keys = KeyList();
    // Without keys no text matches (the export asks this of every cell, so the text is not made for nothing).
    if (keys->Count() == 0) return cbGrayed;
    const std::string text = field->Text();
    // The checked line is tested first, so a value that stands on both lines counts as checked.
    if (Values_LineHolds(keys->Get(0), text)) return cbChecked;
    if (keys->Count() < 2) return cbGrayed;
    return Values_LineHolds(keys->Get(1), text) ? cbUnchecked : cbGrayed;
}

// Each state is written through UpdateDataValues, so OnUpdateData hears of it: grayed as a null, a
// Boolean field as a Boolean value, other fields as key text.
void TColumnEh::SetCheckboxState(vcl::TCheckBoxState Value) {
    db::TField* field = Field();
    if (!field) return;
    if (Value == cbGrayed) {
        UpdateDataValues({}, rtl::Null(), false);
        return;
    }
    if (field->DataType() == db::ftBoolean) {
        UpdateDataValues({}, rtl::Variant(Value == cbChecked), false);
        return;
    }
    const int line = Value == cbChecked ? 0 : 1;
    std::string text;
    rtl::TStringList* keys = KeyList();
    // Of several values on the line the first is written: checking a column with "Y;Yes" stores
    // "Y". Without such a line the text stays empty.
    if (line < keys->Count()) text = Values_SplitKeyLine(keys->Get(line)).front();
    UpdateDataValues(text, text, true);
}

// The result is the line number of the key. An unknown key gives notInKeyListIndex_; -1 is
// returned for other column types and without a field.
int TColumnEh::GetImageIndex() {
    db::TField* field = Field();
    if (GetColumnType() != ctKeyImageList || !field) return -1;
    const int index = KeyList()->IndexOf(field->Text());
    return index >= 0 ? index : notInKeyListIndex_;
}

// Collects what the column itself knows for the dataset's current record. Row and Col are -1
// because no cell position is known here. GetColCellParams passes such a structure to the handler,
// which may change it.
void TColumnEh::FillColCellParams(TColCellParamsEh* P) {
    P->Row = -1;
    P->Col = -1;
    P->State = {};
    P->Font = Font();
    P->Background = Color();
    P->Alignment = Alignment();
    P->ImageIndex = GetImageIndex();
    P->Text = DisplayText();
    P->CheckState = GetCheckboxState();
    P->ReadOnly = ReadOnly();
}

void TColumnEh::GetColCellParams(bool EditMode, TColCellParamsEh* P) {
    if (onGetCellParams_) onGetCellParams_(this, EditMode, P);
}

// Tests without putting the dataset into edit mode, so it can be asked freely; CanModify and
// SetNextFieldValue start the edit themselves. Without a grid, the grid's own conditions are
// skipped.
bool TColumnEh::Values_FieldCanModify(db::TField* field) {
    TCustomDBGridEh* grid = GetGrid();
    if (grid && (grid->ReadOnly() || !grid->DataLink()->Active() || grid->DataLink()->ReadOnly)) return false;
    if (ReadOnly() || !field) return false;
    db::TField* tested = field;
    // A lookup field stores nothing itself; a change goes to its key fields. All of them must be
    // modifiable, and the first then stands for them in the tests below.
    if (field->FieldKind() == db::fkLookup) {
        if (field->KeyFields.empty() || !field->DataSet()) return false;
        std::vector<db::TField*> keys;
        try {
            keys = field->DataSet()->GetFieldList(field->KeyFields);
        } catch (const db::EDatabaseError&) {
            return false;
        }
        if (keys.empty() || !AllFieldsCanModify(keys)) return false;
        tested = keys.front();
    }
    if (!tested->CanModify()) return false;
    const bool memoShown = tested->DataType() == db::ftMemo && grid && grid->DrawMemoText();
    if (Values_IsBlob(tested) && !tested->OnSetText && !memoShown) return false;
    return !grid || grid->AllowedOperations.Contains(alopUpdateEh);
}

// With TryEdit the answer is whether the dataset really entered edit mode, so a refused edit turns
// a true into false. Modified is called only once editing has begun.
bool TColumnEh::CanModify(bool TryEdit) {
    bool result = Values_FieldCanModify(Field());
    TCustomDBGridEh* grid = GetGrid();
    if (TryEdit && result && grid) {
        grid->DataLink()->Edit();
        result = grid->DataLink()->Editing();
        if (result) grid->DataLink()->Modified();
    }
    return result;
}

void TColumnEh::UpdateDataValues(const std::string& Text, const rtl::Variant& Value, bool UseText) {
    TCustomDBGridEh* grid = GetGrid();
    if (!grid) return;
    // The handler gets local copies it may change: another text or value, or the choice between
    // the two. Setting handled means it has done the write, and nothing more happens here.
    std::string text = Text;
    rtl::Variant value = Value;
    bool useText = UseText;
    bool handled = false;
    if (OnUpdateData) OnUpdateData(this, text, value, useText, handled);
    if (handled) return;
    db::TField* field = Field();
    if (!field) return;
    if (useText) {
        // This is the condition under which DisplayText shows the memo's AsString, so the text is
        // written back in the form in which it was shown.
        if (field->DataType() == db::ftMemo && grid->DrawMemoText())
            field->SetAsString(text);
        else
            field->SetText(text);
    } else if (field->FieldKind() == db::fkLookup && !field->KeyFields.empty()) {
        // The value of a lookup column is its key, so it is stored in the key fields of the same
        // dataset rather than in the lookup field.
        DataSetSetFieldValues(field->DataSet(), field->KeyFields, value);
    } else {
        field->SetValue(value);
    }
}

// The text the user sees in the cell now: the editor's while it shows, else the field's.
std::string TColumnEh::CurrentEditText() {
    TCustomDBGridEh* grid = GetGrid();
    if (grid && grid->InplaceEditor() && grid->InplaceEditor()->Visible()) return grid->InplaceEditor()->Text();
    db::TField* field = Field();
    return field ? field->Text() : std::string();
}

// In lists only a Step of exactly 1 goes forward and each other value goes back, while a numeric
// field adds Step itself.
void TColumnEh::SetNextFieldValue(double Step) {
    TCustomDBGridEh* grid = GetGrid();
    db::TField* field = Field();
    if (!grid || !Values_FieldCanModify(field)) return;
    grid->DataLink()->Edit();
    if (grid->DataLink()->Editing()) grid->DataLink()->Modified();
    // Taken before anything below moves or writes. It goes along as the text for OnUpdateData
    // where the step itself writes a value.
    const std::string currentText = CurrentEditText();
    const bool forward = Step == 1;
    // The next (or previous) line of a list, wrapping at the ends.
    auto cycle = [&](int count, int index) {
        // With 3 lines, forward goes from 2 to 0 and back goes from 0 to 2. An unknown text (-1)
        // starts at 0 going forward and at 2 going back. The count must not be 0, so callers leave
        // on an empty list first.
        if (forward) return index == -1 || index == count - 1 ? 0 : index + 1;
        return index == -1 || index == 0 ? count - 1 : index - 1;
    };
    switch (GetColumnType()) {
    case ctCheckboxes: SetCheckboxState(GetCheckboxState() == cbChecked ? cbUnchecked : cbChecked); break;
    case ctPickList: {
        rtl::TStringList* picks = PickList();
        if (picks->Count() == 0) break;
        const int index = picks->IndexOf(field->Text());
        const int next = cycle(picks->Count(), index);
        const std::string item = picks->Get(next);
        if (next == 0 || next == picks->Count() - 1)
            field->SetText(item);
        else
            UpdateDataValues(item, item, true);
        break;
    }
    case ctLookupField: {
        db::TDataSet* lookup = UsedLookupDataSet();
        if (!lookup || !lookup->Active()) break;
        bool found = false;
        if (!field->IsNull()) {
            // The lookup dataset is first moved to the current record's key, because Next and
            // Prior step from wherever its cursor stands.
            rtl::Variant key = field->DataSet()->FieldValues(field->KeyFields);
            found = lookup->LocateValues(field->LookupKeyFields, key, 0);
        }
        // A null or a key the lookup dataset lacks starts at the first record, whichever the
        // direction.
        if (!found) {
            lookup->First();
        } else if (forward) {
            lookup->Next();
            if (lookup->Eof()) lookup->First();
        } else {
            lookup->Prior();
            if (lookup->Bof()) lookup->Last();
        }
        // The key is what is stored; the lookup field shows the new key's result text by itself.
        UpdateDataValues(currentText, lookup->FieldValues(field->LookupKeyFields), false);
        break;
    }
    case ctKeyPickList:
    case ctKeyImageList: {
        rtl::TStringList* keys = KeyList();
        if (keys->Count() == 0) break;
        const int next = cycle(keys->Count(), keys->IndexOf(field->Text()));
        UpdateDataValues(currentText, keys->Get(next), false);
        break;
    }
    case ctCommon:
        if (Values_IsNumericType(field->DataType())) {
            // A null counts as -Step, so the first step on an empty field gives 0 rather than
            // Step; after that 5 with Step 1 becomes 6.
            const double value = field->IsNull() ? -Step : field->AsFloat();
            try {
                UpdateDataValues(currentText, rtl::Variant(value + Step), false);
            } catch (const db::EDatabaseError&) {
                // A value beyond the field's range: the record keeps its value.
            }
        }
        break;
    }
}
