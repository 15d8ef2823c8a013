// Editing the filter row: the editor over a column's filter cell, the keys that move it from column to column, Enter
// that applies every column's condition, Escape that puts the stored condition back, and the way in from the grid
// (Up on the first record, Ctrl+Up, a click on a filter cell). The conditions themselves are DBGridEh_STFilter.cpp.
#include "grid/DBGridEh.h"
#include "grid/DBGridEhFilterEdit.h"

#include "platform/wm/Input.h"
#include "platform/wm/StdControls.h"
#include "platform/wm/Window.h"

using gdi::TRect;
using vcl::TShiftState;

namespace {

// Characters of a UTF-8 text (the edit counts its caret in characters).
int FilterEdit_CharCount(const std::string& Text) {
    int n = 0;
    for (unsigned char c : Text)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

} // namespace

// ---- the editor ----------------------------------------------------------------------------------------------------

gdi::TRect TInplaceFilterEditEh::CalcEditRect() {
    gdi::TRect r = TDBLookupComboboxEh::CalcEditRect();
    gdi::OffsetRect(r, 0, 1);
    return r;
}

void TInplaceFilterEditEh::InternalSetValue(const rtl::Variant& AValue) {
    TDBLookupComboboxEh::InternalSetValue(AValue);
}

void TInplaceFilterEditEh::SetVariantValue(const rtl::Variant& VariantValue) {
    TCustomDBEditEh::SetVariantValue(VariantValue);
}

void TInplaceFilterEditEh::UpdateData() {
    TCustomDBEditEh::UpdateData();
}

void TInplaceFilterEditEh::SetKeyDisplayText(const rtl::Variant& Value, const std::string& Text) {
    SetValue(Value);
    SetEditText(Text);
}

// ---- the grid's side ------------------------------------------------------------------------------------------------

TCustomDBEditEh* TCustomDBGridEh::CreateFilterEditor() {
    return new TInplaceFilterEditEh(this);
}

void TCustomDBGridEh::OnFilterKeyPress(vcl::TObject*, char32_t& Key) {
    // Enter applies the conditions of every column; with the list dropped down it is the list's (it takes the choice).
    if (Key != U'\r' || (filterEdit_ && filterEdit_->DroppedDown())) return;
    Key = 0;
    SetDataFilter();
}

void TCustomDBGridEh::OnFilterCloseUp(vcl::TObject*, bool Accept) {
    if (Accept && Style()->FilterEditCloseUpApplyFilter) SetDataFilter();
}

void TCustomDBGridEh::FilterButtonClick(vcl::TObject*, bool&) {
    if (!filterEdit_) return;
    filterEdit_->SetValue(rtl::Variant::Null());
    filterEdit_->SetText("");
}

void TCustomDBGridEh::OnFilterChange(vcl::TObject*) {
    if (filterCol_ >= 0 && filterEdit_) SetFilterValue(filterCol_, filterEdit_->Text());
}

bool TCustomDBGridEh::CanFilterEditShow() {
    // Any multi-cell selection (selected records too) keeps the editor hidden.
    return filterEditMode_ && selection_->SelectionType() == gstNon;
}

void TCustomDBGridEh::FilterEdit_Create() {
    filterEdit_ = CreateFilterEditor();
    filterEdit_->SetVisible(false);
    filterEdit_->SetParent(this);
    filterEdit_->SetInplaceEditHolder(this);
    filterEdit_->SetBorderStyle(vcl::bsNone);
    filterEdit_->Font()->Assign(Font());
    filterEdit_->Font()->SetColor(gdi::clBlue);
    filterEdit_->SetColor(LightenColorByDivisor(FixedColor(), 8));
    filterEdit_->SetFlat(flat_);
    filterEdit_->OnKeyPress = vcl::TKeyPressEvent(this, &TCustomDBGridEh::OnFilterKeyPress);
    filterEdit_->OnExit = vcl::TNotifyEvent(this, &TCustomDBGridEh::FilterExit);
}

void TCustomDBGridEh::StartEditFilter(int DataCol) {
    if (GetSubTitleRows() == 0 || !CanFilterCol(DataCol)) return;
    if (dataLink_->Active()) dataLink_->DataSet()->CheckBrowseMode();
    if (!filterEdit_) FilterEdit_Create();
    if (filterCol_ != DataCol && filterCol_ >= 0 && filterEdit_->Visible()) {
        const int old = filterCol_;
        HideFilterEdit();
        if (old < columns_->Count()) InvalidateCell(DataToRawColumn(old), TopDataOffset() - 1);
    }
    filterCol_ = DataCol;
    filterEditMode_ = true;
    HideEditor();
    // The column comes into view without a paint per step.
    noPaint_ = true;
    stFilter_->BeginUpdate();
    try {
        const int raw = DataToRawColumn(DataCol);
        if (options_.Contains(dgRowSelect)) {
            vcl::TGridDrawInfo info;
            CalcDrawInfo(info);
            if (raw < LeftCol() || raw > info.Horz.LastFullVisibleCell) SetLeftCol(std::max(FixedCols(), raw));
        } else {
            SetSelectedIndex(DataCol);
        }
    } catch (...) {
        stFilter_->EndUpdate();
        noPaint_ = false;
        throw;
    }
    stFilter_->EndUpdate();
    noPaint_ = false;
    InvalidateCell(DataToRawColumn(DataCol), TopDataOffset() - 1);
    UpdateFilterEdit(true);
}

void TCustomDBGridEh::UpdateFilterEdit(bool UpdateData) {
    if (!filterEdit_ || stFilter_->UpdateCount() > 0) return;
    if (GetSubTitleRows() == 0 || !CanFilterCol(filterCol_) || !filterEditMode_) {
        SetFilterEditMode(false);
        return;
    }
    TRect r = CellRect(DataToRawColumn(filterCol_), TopDataOffset() - 1);
    ++r.Left;
    r = ShownRect(r); // over the cell where it shows
    if (!CanFilterEditShow() || gdi::IsRectEmpty(r)) {
        HideFilterEdit();
        return;
    }
    noPaint_ = true;
    try {
        // The editor is not first hidden (moved to an empty rectangle) as on a system that shows every step: hiding
        // the focused editor would hand the focus to the grid and back.
        if (UpdateData) {
            UpdateFilterEditProps(filterCol_);
            filterEdit_->SelectAll();
        }
        filterEdit_->Move(r);
        if (filterEdit_->HandleAllocated()) wm::SendMessage(filterEdit_->Handle(), wm::EM_SCROLLCARET, 0, 0);
    } catch (...) {
        noPaint_ = false;
        throw;
    }
    noPaint_ = false;
    // Only moved (a scroll, a new size or layout): the focus stays where it is, unless the grid itself holds it.
    if (filterEdit_->HandleAllocated() && Showing() && (UpdateData || Focused())) filterEdit_->SetFocus();
}

void TCustomDBGridEh::UpdateFilterEditProps(int DataCol) {
    auto* edit = dynamic_cast<TInplaceFilterEditEh*>(filterEdit_);
    TSTColumnFilterEh* filter = columns_->GetColumn(DataCol)->STFilter();
    if (edit && filter->ListSource()) {
        // A list column: the list's texts drop down; with a key field only they can be chosen, and the key is kept.
        edit->OnCloseUp = TCloseUpEventEh(this, &TCustomDBGridEh::OnFilterCloseUp);
        edit->SetText("");
        edit->SetValue(rtl::Variant::Null());
        edit->OnButtonClick = {};
        edit->SetListSource(nullptr);
        edit->SetListField(filter->ListField);
        if (!filter->KeyField.empty()) {
            edit->SetStyle(csDropDownListEh);
            edit->SetKeyField(filter->KeyField);
        } else {
            edit->SetStyle(csDropDownEh);
            edit->SetKeyField(filter->ListField);
        }
        edit->SetListSource(filter->ListSource());
        edit->EditButton()->SetVisible(true);
        edit->DropDownBox()->Sizable = true;
        if (!filter->KeyField.empty())
            edit->SetKeyDisplayText(filter->KeyValues(), filter->ExpressionStr());
        else
            edit->SetText(filter->ExpressionStr());
        return;
    }
    // A typed condition.
    filterEdit_->SetValue(rtl::Variant::Null());
    if (edit) {
        edit->OnCloseUp = {};
        edit->SetStyle(csDropDownEh);
        edit->SetListSource(nullptr);
        edit->SetListField("");
        edit->SetKeyField("");
    }
    filterEdit_->OnButtonClick = TButtonClickEventEh(this, &TCustomDBGridEh::OnFilterEditButtonClick);
    filterEdit_->EditButton()->SetVisible(false);
    filterEdit_->SetText(GetFilterValue(DataCol));
}

void TCustomDBGridEh::HideFilterEdit() {
    if (!filterEdit_ || !filterEdit_->Visible()) return;
    // Stored before the editor goes: a text the parser refuses raises and stays in the editor to be corrected.
    if (filterCol_ >= 0) SetFilterValue(filterCol_, filterEdit_->Text());
    const bool hadFocus = filterEdit_->HandleAllocated() && wm::GetFocus() == filterEdit_->Handle();
    filterEdit_->Hide();
    if (hadFocus && Showing() && CanFocus()) SetFocus();
    if (filterCol_ >= 0 && filterCol_ < columns_->Count())
        InvalidateCell(DataToRawColumn(filterCol_), TopDataOffset() - 1);
}

void TCustomDBGridEh::StopEditFilter() {
    if (stFilter_->UpdateCount() > 0) return;
    HideFilterEdit();
    filterEditMode_ = false;
    if (options_.Contains(dgAlwaysShowEditor) && CanEditShow()) ShowEditor();
}

void TCustomDBGridEh::ShowEditor() {
    // The cell editor and the filter editor never show together.
    if (filterEditMode_) StopEditFilter();
    TCustomGrid::ShowEditor();
}

void TCustomDBGridEh::SetFilterEditMode(bool Value) {
    if (Value)
        StartEditFilter(SelectedIndex());
    else
        StopEditFilter();
}

void TCustomDBGridEh::GetMouseDownInfo(gdi::TPoint& Pos, long& Time) {
    Pos = filterMouseDownPos_;
    Time = filterMouseDownTime_;
    filterMouseDownTime_ = 0;
}

// The next filterable column from From in Direction (1, -1), wrapping at both ends; From when there is none.
int TCustomDBGridEh::FilterEdit_NextCol(int From, int Direction) {
    const int n = columns_->Count();
    int col = From;
    for (int i = 0; i < n; ++i) {
        col += Direction;
        if (col >= n) col = 0;
        if (col < 0) col = n - 1;
        if (CanFilterCol(col)) return col;
    }
    return From;
}

void TCustomDBGridEh::InplaceEditKeyDown(vcl::TWinControl* Control, uint16_t& Key, TShiftState Shift) {
    if (!filterEdit_ || Control != filterEdit_ || filterEdit_->DroppedDown()) return;
    const bool ctrl = Shift.Contains(vcl::ssCtrl);
    const std::string text = filterEdit_->Text();
    const int selStart = filterEdit_->SelStart();
    const int selLength = filterEdit_->SelLength();
    const bool atStart = selStart == 0;
    const bool atEnd = selStart + selLength >= FilterEdit_CharCount(text);
    const int n = columns_->Count();
    auto goTo = [&](int col) {
        Key = 0;
        if (col != filterCol_) StartEditFilter(col);
    };
    switch (Key) {
    case wm::VK_TAB:
        if (options_.Contains(dgTabs)) goTo(FilterEdit_NextCol(filterCol_, Shift.Contains(vcl::ssShift) ? -1 : 1));
        break;
    case wm::VK_LEFT:
        if (ctrl)
            goTo(FilterEdit_NextCol(-1, 1));
        else if (atStart && selLength == 0)
            goTo(FilterEdit_NextCol(filterCol_, -1));
        break;
    case wm::VK_RIGHT:
        if (ctrl)
            goTo(FilterEdit_NextCol(n, -1));
        else if (atEnd && selLength == 0)
            goTo(FilterEdit_NextCol(filterCol_, 1));
        break;
    case wm::VK_HOME:
        if (ctrl || atStart) goTo(FilterEdit_NextCol(-1, 1));
        break;
    case wm::VK_END:
        if (ctrl || atEnd) goTo(FilterEdit_NextCol(n, -1));
        break;
    case wm::VK_UP:
        if (Shift.Empty()) Key = 0;
        break;
    case wm::VK_DOWN:
        if ((Shift.Empty() || Shift == TShiftState{vcl::ssCtrl}) && dataLink_->Active()) {
            const int col = filterCol_;
            const bool toFirstVisible = Shift.Empty();
            Key = 0;
            StopEditFilter();
            if (!options_.Contains(dgRowSelect)) SetSelectedIndex(col);
            if (toFirstVisible) dataLink_->MoveBy(-dataLink_->ActiveRecord());
        }
        break;
    case wm::VK_F2:
        filterEdit_->SetSelStart(FilterEdit_CharCount(text));
        filterEdit_->SetSelLength(0);
        Key = 0;
        break;
    case wm::VK_ESCAPE:
        // The stored condition comes back and the grid takes the keys again.
        if (Shift.Empty()) {
            Key = 0;
            filterEdit_->SetText(GetFilterValue(filterCol_));
            StopEditFilter();
        }
        break;
    default: break;
    }
}
