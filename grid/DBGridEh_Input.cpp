// The grid's keys and mouse: moving the current cell and record, Tab and Enter navigation, inserting, appending and
// deleting records, the selection gestures (records, a rectangle, columns), title buttons, column moving and sizing,
// check boxes in cells, the edit-button strip, the pointer's cursors and the focus and cancel-mode reactions.
#include "grid/DBGridEh.h"
#include "grid/DBGridEhImpExp.h"
#include "grid/DBGridEhInplace.h"
#include "grid/GridConsts.h"

#include "platform/vcl/Forms.h"
#include "platform/vcl/Messages.h"
#include "platform/wm/Dialogs.h"
#include "platform/wm/Input.h"
#include "platform/wm/Messages.h"
#include "platform/wm/Queue.h"
#include "platform/wm/Window.h"

#include <algorithm>

using namespace vcl;

namespace {

// Holds the grid's update lock for a scope (released also when an exception passes).
struct Input_UpdateScope {
    explicit Input_UpdateScope(TCustomDBGridEh* AGrid) : grid(AGrid) { grid->BeginUpdate(); }
    ~Input_UpdateScope() { grid->EndUpdate(); }
    Input_UpdateScope(const Input_UpdateScope&) = delete;
    Input_UpdateScope& operator=(const Input_UpdateScope&) = delete;
    TCustomDBGridEh* grid;
};

// Holds a control's event aside for a scope. The base grid's mouse handlers run at the point in the grid's
// left-to-right layout and would report that point; the grid reports the client point itself.
template <class TEventType> class Input_EventAside {
public:
    explicit Input_EventAside(TEventType& Slot) : slot_(Slot), held_(std::move(Slot)) { slot_ = nullptr; }
    ~Input_EventAside() { slot_ = std::move(held_); }
    Input_EventAside(const Input_EventAside&) = delete;
    Input_EventAside& operator=(const Input_EventAside&) = delete;

private:
    TEventType& slot_;
    TEventType held_;
};

TShortCut Input_ShortCut(uint16_t Key, TShiftState Shift) {
    TShortCut result = Key;
    if (Shift.Contains(ssShift)) result |= scShift;
    if (Shift.Contains(ssCtrl)) result |= scCtrl;
    if (Shift.Contains(ssAlt)) result |= scAlt;
    return result;
}

} // namespace

// ---- helpers -------------------------------------------------------------------------------------------------------

TColumnEh* TCustomDBGridEh::ColumnOfRaw(int RawCol) const {
    const int index = RawToDataColumn(RawCol);
    if (index < 0 || index >= columns_->Count()) return nullptr;
    return columns_->GetColumn(index);
}

bool TCustomDBGridEh::Input_IsCheckColumn(TColumnEh* Column) const {
    if (!Column) return false;
    const TColumnEhType type = Column->GetColumnType();
    return type == ctKeyImageList || type == ctCheckboxes;
}

bool TCustomDBGridEh::Input_CanModifyDataSet() {
    db::TDataSet* dataSet = dataLink_->DataSet();
    return dataSet && dataSet->CanModify() && !readOnly_ && !dataLink_->ReadOnly;
}

void TCustomDBGridEh::Input_StepCheckValue(TColumnEh* Column, bool Backward) {
    if (!Column || !Column->CanModify(false)) return;
    Column->SetNextFieldValue(Backward ? -1 : 1);
}

int TCustomDBGridEh::Input_EditButtonsWidth(TColumnEh* Column) {
    return Column ? Column->EditButtonsWidth() : 0;
}

// Where raw column RawCol starts on the screen: after the fixed columns and the columns scrolled in before it.
int TCustomDBGridEh::Input_SizedColumnStart(int RawCol) {
    TGridDrawInfo info;
    CalcDrawInfo(info);
    int start = 0, i = 0;
    if (RawCol >= info.Horz.FixedCellCount) {
        start = info.Horz.FixedBoundary;
        i = info.Horz.FirstGridCell;
    }
    for (; i < RawCol; ++i) start += ColWidths(i) + info.Horz.EffectiveLineWidth;
    return start;
}

// A traced sizing: the column's right edge follows the pointer. Columns fitted to the client width stop at the grid's
// edge: past it, less the lines of the columns after the sized one, the width is not taken.
void TCustomDBGridEh::Input_TraceColSizing(int X, int ColumnStart) {
    sizingPos_ = X + sizingOfs_;
    if (autoFitColWidths_ && !IsDesigning()) {
        TGridDrawInfo info;
        CalcDrawInfo(info);
        int lines = 0;
        for (int i = sizingIndex_ + 1; i < ColCount(); ++i)
            if (ColWidths(i) > 0) lines += info.Horz.EffectiveLineWidth;
        if (sizingPos_ >= ClientWidth() - lines) return;
    }
    if (TColumnEh* column = ColumnOfRaw(sizingIndex_)) column->SetWidth(std::max(sizingPos_ - ColumnStart, 1));
}

// ---- moving --------------------------------------------------------------------------------------------------------

void TCustomDBGridEh::MoveCol(int RawCol, int Direction, bool Select) {
    const bool rect = Select && !options_.Contains(dgRowSelect) && CanSelectType(gstRectangle);
    if (rect && selection_->SelectionType() != gstRectangle && dataLink_->Active()) {
        ClearSelection();
        selection_->Rect()->Select(std::max(0, RawToDataColumn(Col())), dataLink_->DataSet()->Bookmark(), false);
    }
    dataLink_->UpdateData();
    RawCol = std::clamp(RawCol, indicatorOffset_, std::max(indicatorOffset_, ColCount() - 1));
    if (Direction != 0) {
        while (RawCol < ColCount() && RawCol >= indicatorOffset_ && ColWidths(RawCol) < 1) RawCol += Direction;
        if (RawCol >= ColCount() || RawCol < indicatorOffset_) return;
    }
    if (RawCol != Col()) {
        if (!inColExit_) {
            inColExit_ = true;
            const int before = Col();
            try {
                ColExit();
            } catch (...) {
                inColExit_ = false;
                throw;
            }
            inColExit_ = false;
            if (Col() != before) return;
        }
        if (!options_.Contains(dgAlwaysShowEditor)) HideEditor();
        if (!options_.Contains(dgRowSelect)) SetCol(RawCol);
        if (!Input_IsCheckColumn(ColumnOfRaw(Col())) && options_.Contains(dgAlwaysShowEditor)) ShowEditor();
        ColEnter();
    }
    if (rect && dataLink_->Active())
        selection_->Rect()->Select(std::max(0, RawToDataColumn(Col())), dataLink_->DataSet()->Bookmark(), true);
    // A move along the row ends the search, also where there is no column further (Left on the first one).
    if (inSearch_) StopInplaceSearch();
}

void TCustomDBGridEh::ColEnter() {
    UpdateIme();
    if (OnColEnter) OnColEnter(this);
}

// ---- input method ---------------------------------------------------------------------------------------------------

void TCustomDBGridEh::SetImeMode(TImeMode Value) {
    TCustomGrid::SetImeMode(Value);
    UpdateIme();
}

void TCustomDBGridEh::SetImeName(const vcl::TImeName& Value) {
    TCustomGrid::SetImeName(Value);
    UpdateIme();
}

void TCustomDBGridEh::SetIme() {
    activeImeMode_ = ImeMode();
    activeImeName_ = ImeName();
    if (!columns_ || columns_->Count() == 0) return;
    const int index = GetSelectedIndex();
    if (index < 0 || index >= columns_->Count()) return;
    // A column's own setting, else the grid's.
    TColumnEh* column = columns_->GetColumn(index);
    activeImeMode_ = column->ImeMode();
    activeImeName_ = column->ImeName();
}

void TCustomDBGridEh::UpdateIme() {
    SetIme();
    if (HandleAllocated()) wm::EnableWindowInputMethod(Handle(), activeImeMode_ != imDisable);
}

void TCustomDBGridEh::ColExit() {
    if (inSearch_) StopInplaceSearch();
    if (OnColExit) OnColExit(this);
}

void TCustomDBGridEh::ClearSelection() {
    if (options_.Contains(dgMultiSelect) && optionsEh_.Contains(dghClearSelection) && bookmarks_->Count() > 0)
        bookmarks_->Clear();
    selecting_ = false;
    if (selection_ && selection_->SelectionType() != gstNon && optionsEh_.Contains(dghClearSelection)) {
        selection_->Clear();
        if (HandleAllocated()) Invalidate();
        if (EditorMode()) InvalidateEditor();
    }
}

bool TCustomDBGridEh::Input_NextRow(bool Select, bool Shift) {
    db::TDataSet* dataSet = dataLink_->DataSet();
    if (dataSet->State() == db::dsInsert && !dataSet->Modified() && !dataLink_->IsModified()) {
        if (dataSet->Eof()) return false;
        dataSet->Cancel();
    } else if (Select && Shift) {
        DoSelection(true, 1, false, !CanSelectType(gstRectangle));
    } else {
        DoSelection(false, 1, false, true);
    }
    if (dataSet->Eof() && Input_CanModifyDataSet() && options_.Contains(dgEditing) &&
        AllowedOperations.Contains(alopAppendEh))
        dataSet->Append();
    return true;
}

void TCustomDBGridEh::Input_PriorRow(bool Shift) {
    db::TDataSet* dataSet = dataLink_->DataSet();
    if (dataSet->State() == db::dsInsert && !dataSet->Modified() && dataSet->Eof() && !dataLink_->IsModified())
        dataSet->Cancel();
    else if (Shift)
        DoSelection(true, -1, false, !CanSelectType(gstRectangle));
    else
        DoSelection(false, -1, false, true);
}

void TCustomDBGridEh::Input_Tab(bool GoForward) {
    int col = Col();
    const int original = col;
    ClearSelection();
    Input_UpdateScope scope(this);
    for (;;) {
        col += GoForward ? 1 : -1;
        if (col >= ColCount()) {
            Input_NextRow(false, false);
            col = indicatorOffset_;
        } else if (col < indicatorOffset_) {
            Input_PriorRow(false);
            col = ColCount() - 1;
        }
        if (col == original) return;
        if (TabStops(col) && ColWidths(col) > 0) {
            MoveCol(col, 0, false);
            return;
        }
    }
}

void TCustomDBGridEh::Input_DeleteRecords() {
    db::TDataSet* dataSet = dataLink_->DataSet();
    const int count = bookmarks_->Count();
    if (options_.Contains(dgConfirmDelete)) {
        const char* text = count < 2 ? gridmsg::SDeleteRecordQuestion : gridmsg::SDeleteMultipleRecordsQuestion;
        const int answer = wm::MessageBox(HandleAllocated() ? Handle() : nullptr, text, "Confirm",
                                          wm::MB_OKCANCEL | wm::MB_ICONQUESTION);
        if (answer != wm::IDOK) return;
    }
    if (count > 0)
        bookmarks_->Delete();
    else
        dataSet->Delete();
}

void TCustomDBGridEh::SetValueFromPrevRecord() {
    if (!dataLink_->Active() || dataLink_->ActiveRecord() <= 0) return;
    const int index = GetSelectedIndex();
    if (index < 0 || index >= columns_->Count()) return;
    TColumnEh* column = columns_->GetColumn(index);
    db::TField* field = column->Field();
    if (!field || !column->CanModify(true)) return;
    const int current = dataLink_->ActiveRecord();
    const bool lookup = field->FieldKind() == db::fkLookup && !field->KeyFields.empty();
    rtl::Variant value;
    dataLink_->SetActiveRecord(current - 1);
    try {
        value = lookup ? field->DataSet()->FieldValues(field->KeyFields) : field->Value();
    } catch (...) {
        dataLink_->SetActiveRecord(current);
        throw;
    }
    dataLink_->SetActiveRecord(current);
    if (selection_->SelectionType() != gstNon) selection_->Clear();
    if (lookup)
        field->DataSet()->SetFieldValues(field->KeyFields, value);
    else
        field->SetValue(value);
    ShowEditor();
    if (InplaceEditor() && InplaceEditor()->Visible()) InplaceEditor()->SelectAll();
}

TColumnEh* TCustomDBGridEh::GetFieldColumns(const std::string& FieldName) {
    for (int i = 0; i < columns_->Count(); ++i) {
        TColumnEh* column = columns_->GetColumn(i);
        if (rtl::SameText(column->FieldName(), FieldName)) return column;
    }
    RaiseGridOperationError(rtl::Format(gridmsg::SFieldNotFound, FieldName));
}

bool TCustomDBGridEh::AllowedOperationUpdate() {
    if (!dataLink_->Active()) return false;
    db::TDataSet* dataSet = dataLink_->DataSet();
    const bool updates = AllowedOperations.Contains(alopUpdateEh) || dataSet->State() == db::dsInsert;
    return updates && (!dataSet->IsEmpty() || AllowedOperations.Contains(alopInsertEh) ||
                       AllowedOperations.Contains(alopAppendEh));
}

void TCustomDBGridEh::EditButtonClick() {
    if (OnEditButtonClick) OnEditButtonClick(this);
}

// ---- keys ----------------------------------------------------------------------------------------------------------

void TCustomDBGridEh::KeyDown(uint16_t& Key, TShiftState Shift) {
    toggleSelection_ = Shift.Contains(ssCtrl) || !optionsEh_.Contains(dghClearSelection);
    TWinControl::KeyDown(Key, Shift);
    if (Key == 0) return;
    if (UseRightToLeftAlignment()) {
        if (Key == wm::VK_LEFT)
            Key = wm::VK_RIGHT;
        else if (Key == wm::VK_RIGHT)
            Key = wm::VK_LEFT;
    }
    if (Search_KeyDown(Key, Shift)) return;
    if (!dataLink_->Active() || !CanGridAcceptKey(Key, Shift)) return;
    if (Input_KeyEntersFilterRow(Key, Shift)) {
        Key = 0;
        return;
    }
    if (Input_ShortCut(Key, Shift) == DBGridEhSetValueFromPrevRecordKey) {
        SetValueFromPrevRecord();
        Key = 0;
        return;
    }
    const uint16_t key = Key;
    TColumnEh* current = ColumnOfRaw(Col());
    if (Shift.Contains(ssCtrl))
        Input_CtrlKeyDown(key, Shift);
    else
        Input_PlainKeyDown(key, Shift);
    // Delete empties a check-box or key image cell whose field may be empty.
    if (key == wm::VK_DELETE && !Shift.Contains(ssCtrl) && Input_IsCheckColumn(current) &&
        !options_.Contains(dgRowSelect) && current->Field() && !current->Field()->Required() &&
        current->CanModify(true))
        current->UpdateDataValues({}, rtl::Null(), false);
    Key = 0;
}

// Up on the first record, or Ctrl+Up, goes into the filter row, Shift held or not, as a click on the row does; in a
// column that cannot be filtered the key goes on as it would without the row.
bool TCustomDBGridEh::Input_KeyEntersFilterRow(uint16_t Key, TShiftState Shift) {
    db::TDataSet* dataSet = dataLink_->DataSet();
    const TShiftState held = Shift - ssShift;
    if (Key != wm::VK_UP || GetSubTitleRows() == 0 ||
        !(held == TShiftState{ssCtrl} || (held.Empty() && (dataSet->Bof() || dataSet->RecNo() == 1))))
        return false;
    int dataCol = SelectedIndex();
    if (options_.Contains(dgRowSelect)) {
        dataCol = filterCol_ >= 0 ? filterCol_ : 0;
        if (!CanFilterCol(dataCol)) dataCol = FilterEdit_NextCol(dataCol, 1);
    }
    return Input_EnterFilterRow(dataCol);
}

// Into the filter row from the grid, by a key or a click, when the column can be filtered: a multi-cell selection,
// which would keep the editor hidden, goes first. False, and the selection kept, when the column cannot.
bool TCustomDBGridEh::Input_EnterFilterRow(int DataCol) {
    if (!CanFilterCol(DataCol)) return false;
    ClearSelection();
    selection_->Clear();
    StartEditFilter(DataCol);
    return true;
}

// Keys with Ctrl: to the first or last record on screen or in the dataset, to the first or last column, and the
// clipboard, delete and select-all actions.
void TCustomDBGridEh::Input_CtrlKeyDown(uint16_t Key, TShiftState Shift) {
    db::TDataSet* dataSet = dataLink_->DataSet();
    const bool shift = Shift.Contains(ssShift);
    const bool extend = shift && options_.Contains(dgMultiSelect);
    if (!shift && (Key == wm::VK_PRIOR || Key == wm::VK_NEXT || Key == wm::VK_HOME || Key == wm::VK_END ||
                   Key == wm::VK_UP || Key == wm::VK_DOWN))
        ClearSelection();
    switch (Key) {
    case wm::VK_UP:
    case wm::VK_PRIOR:
        if (extend)
            DoSelection(true, -dataLink_->ActiveRecord(), false, false);
        else
            dataLink_->MoveBy(-dataLink_->ActiveRecord());
        break;
    case wm::VK_DOWN:
    case wm::VK_NEXT:
        if (extend)
            DoSelection(true, dataLink_->RecordCount() - dataLink_->ActiveRecord() - 1, false, false);
        else
            dataLink_->MoveBy(dataLink_->RecordCount() - dataLink_->ActiveRecord() - 1);
        break;
    case wm::VK_END:
        if (extend)
            DoSelection(true, 1, true, false);
        else
            dataSet->Last();
        break;
    case wm::VK_HOME:
        if (extend)
            DoSelection(true, -1, true, false);
        else
            dataSet->First();
        break;
    case wm::VK_LEFT: MoveCol(indicatorOffset_, 1, false); break;
    case wm::VK_RIGHT: MoveCol(ColCount() - 1, -1, false); break;
    case wm::VK_INSERT:
    case 'C':
        if (CheckCopyAction() && EditActions.Contains(geaCopyEh)) DBGridEh_DoCopyAction(this, false);
        break;
    case wm::VK_DELETE:
        if (EditActions.Contains(geaDeleteEh) && selection_->SelectionType() != gstNon) {
            if (CheckDeleteAction()) DBGridEh_DoDeleteAction(this, false);
        } else if (!readOnly_ && !dataSet->IsEmpty() && dataSet->CanModify() && !dataLink_->ReadOnly &&
                   AllowedOperations.Contains(alopDeleteEh)) {
            Input_DeleteRecords();
        }
        break;
    case 'A':
        if (CheckSelectAllAction() && EditActions.Contains(geaSelectAllEh)) selection_->SelectAll();
        break;
    case 'V':
        if (CheckPasteAction() && EditActions.Contains(geaPasteEh)) DBGridEh_DoPasteAction(this, false);
        break;
    case 'X':
        if (CheckCutAction() && EditActions.Contains(geaCutEh)) DBGridEh_DoCutAction(this, false);
        break;
    default: break;
    }
}

// Keys without Ctrl: Tab (and Enter as Tab), Escape, pages, Home and End, the arrows, Insert, Shift+Delete, F2.
void TCustomDBGridEh::Input_PlainKeyDown(uint16_t Key, TShiftState Shift) {
    db::TDataSet* dataSet = dataLink_->DataSet();
    const bool shift = Shift.Contains(ssShift);
    const bool extend = shift && options_.Contains(dgMultiSelect);
    switch (Key) {
    case wm::VK_TAB:
        if (!Shift.Contains(ssAlt)) Input_Tab(!shift);
        break;
    case wm::VK_RETURN:
        if (optionsEh_.Contains(dghEnterAsTab)) Input_Tab(!shift);
        break;
    case wm::VK_ESCAPE:
        dataLink_->Reset();
        ClearSelection();
        if (!options_.Contains(dgAlwaysShowEditor)) HideEditor();
        if (GridState() == gsRowSizing || GridState() == gsColSizing || GridState() == gsRowMoving ||
            GridState() == gsColMoving || dbState_ == dgsColSizing)
            Perform(wm::WM_CANCELMODE, 0, 0);
        break;
    case wm::VK_PRIOR:
    case wm::VK_NEXT: {
        const int rows = VisibleDataRowCount();
        const int distance = Key == wm::VK_PRIOR ? -rows : rows;
        if (extend) {
            DoSelection(true, distance, false, !CanSelectType(gstRectangle));
        } else {
            ClearSelection();
            dataLink_->MoveBy(distance);
        }
        break;
    }
    case wm::VK_END:
    case wm::VK_HOME: {
        const bool end = Key == wm::VK_END;
        if (ColCount() - indicatorOffset_ > 1 && !options_.Contains(dgRowSelect)) {
            MoveCol(end ? ColCount() - 1 : indicatorOffset_, end ? -1 : 1, extend);
        } else if (extend) {
            DoSelection(true, end ? 1 : -1, true, false);
        } else {
            ClearSelection();
            end ? dataSet->Last() : dataSet->First();
        }
        break;
    }
    case wm::VK_LEFT:
    case wm::VK_RIGHT: Input_SidewaysKeyDown(Key == wm::VK_RIGHT ? 1 : -1, extend); break;
    case wm::VK_UP: Input_PriorRow(shift); break;
    case wm::VK_DOWN: Input_NextRow(true, shift); break;
    case wm::VK_INSERT:
        if (shift) {
            if (CheckPasteAction() && EditActions.Contains(geaPasteEh)) DBGridEh_DoPasteAction(this, false);
        } else if (Input_CanModifyDataSet() && options_.Contains(dgEditing)) {
            ClearSelection();
            if (AllowedOperations.Contains(alopInsertEh))
                dataSet->Insert();
            else if (AllowedOperations.Contains(alopAppendEh))
                dataSet->Append();
        }
        break;
    case wm::VK_DELETE:
        if (shift && CheckCutAction() && EditActions.Contains(geaCutEh)) DBGridEh_DoCutAction(this, false);
        break;
    case wm::VK_F2: SetEditorMode(true); break;
    default: break;
    }
}

// Left (Direction -1) and Right (+1): the next column, extending a selection with Shift; a grid selecting whole rows
// scrolls its columns instead.
void TCustomDBGridEh::Input_SidewaysKeyDown(int Direction, bool Extend) {
    if (options_.Contains(dgRowSelect)) {
        if (Direction < 0) {
            if (LeftCol() > FixedCols()) SetLeftCol(LeftCol() - 1);
        } else {
            TGridDrawInfo info;
            CalcDrawInfo(info);
            if (info.Horz.LastFullVisibleCell < ColCount() - 1) SetLeftCol(LeftCol() + 1);
        }
        return;
    }
    if (!Extend) ClearSelection();
    MoveCol(Col() + Direction, Direction, Extend);
}

void TCustomDBGridEh::KeyPress(char32_t& Key) {
    if (Search_KeyPress(Key)) return;
    if (optionsEh_.Contains(dghEnterAsTab) && Key == U'\r') Key = U'\t';
    if (!options_.Contains(dgAlwaysShowEditor) && Key == U'\r') dataLink_->UpdateData();
    TCustomGrid::KeyPress(Key);
}

void TCustomDBGridEh::KeyUp(uint16_t& Key, TShiftState Shift) {
    if (sortMarkingWithCtrl_ && Key == wm::VK_CONTROL) {
        sortMarkingWithCtrl_ = false;
        DoSortMarkingChanged();
    }
    TCustomGrid::KeyUp(Key, Shift);
}

void TCustomDBGridEh::WMCharEh(TMessage& Message) {
    const char32_t ch = static_cast<char32_t>(Message.WParam);
    TColumnEh* current = ColumnOfRaw(Col());
    if (ch == U' ' && Input_IsCheckColumn(current) && !options_.Contains(dgRowSelect)) {
        char32_t key = ch;
        KeyPress(key);
        if (key == U' ') Input_StepCheckValue(current, wm::GetKeyState(wm::VK_SHIFT) < 0);
        return;
    }
    // A character the search takes goes through the key press to it; the base grid would open the editor with it.
    if (Search_TakesTyping(ch)) {
        TWinControl::WMChar(Message);
        return;
    }
    TCustomGrid::WMChar(Message);
}

void TCustomDBGridEh::WMGetDlgCodeEh(TMessage& Message) {
    TCustomGrid::WMGetDlgCode(Message);
    if (optionsEh_.Contains(dghPreferIncSearch)) Message.Result |= wm::DLGC_WANTCHARS;
}

// ---- focus and modes -----------------------------------------------------------------------------------------------

void TCustomDBGridEh::DoExit() {
    if (dataLink_->Active()) {
        db::TDataSet* dataSet = dataLink_->DataSet();
        if (options_.Contains(dgCancelOnExit) && dataSet->State() == db::dsInsert && !dataSet->Modified() &&
            !dataLink_->IsModified()) {
            dataSet->Cancel();
        } else {
            try {
                dataLink_->UpdateData();
            } catch (...) {
                SetFocus();
                throw;
            }
        }
    }
    TCustomGrid::DoExit();
}

void TCustomDBGridEh::WMSetFocusEh(TMessage& Message) {
    if (options_.Contains(dgRowSelect)) Invalidate();
    UpdateIme();
    TCustomGrid::WMSetFocus(Message);
    // While a filter condition is edited, the grid passes the focus on to the filter's editor.
    if (filterEditMode_ && filterEdit_ && filterEdit_->Visible() && filterEdit_->HandleAllocated()) {
        const wm::HWND from = reinterpret_cast<wm::HWND>(Message.WParam);
        const wm::HWND edit = filterEdit_->Handle();
        if (from != edit && !wm::IsChild(edit, from)) filterEdit_->SetFocus();
    }
    if (IsSelectionActive() != selectionActive_) SelectionActiveChanged();
}

void TCustomDBGridEh::WMIMEStartComp(TMessage& Message) {
    DefaultHandler(Message);
    ShowEditor();
}

void TCustomDBGridEh::WMKillFocusEh(TMessage& Message) {
    TInplaceEdit* editor = InplaceEditor();
    const bool toEditor =
        editor && editor->HandleAllocated() && reinterpret_cast<wm::HWND>(Message.WParam) == editor->Handle();
    if (sortMarkingWithCtrl_ && !toEditor) {
        sortMarkingWithCtrl_ = false;
        DoSortMarkingChanged();
    }
    if (options_.Contains(dgRowSelect)) Invalidate();
    TCustomGrid::WMKillFocus(Message);
    if (IsSelectionActive() != selectionActive_) SelectionActiveChanged();
}

void TCustomDBGridEh::WMCancelModeEh(TMessage& Message) {
    TCustomGrid::WMCancelMode(Message);
    Input_CancelGestures();
}

// Another control takes the mouse: the grid's gestures end, and an open filter editor closes what it dropped down.
void TCustomDBGridEh::CMCancelModeEh(TMessage& Message) {
    TCustomGrid::CMCancelMode(Message);
    Input_CancelGestures();
    if (filterEdit_) filterEdit_->Perform(CM_CANCELMODE, Message.WParam, Message.LParam);
}

void TCustomDBGridEh::Input_CancelGestures() {
    selectionDragPending_ = false;
    StopTracking();
    // The sizing line is up only when the column does not follow the pointer itself: erase it then.
    if (dbState_ == dgsColSizing) {
        if (!optionsEh_.Contains(dghTraceColSizing)) DrawSizingLine(ClientWidth(), ClientHeight());
    } else if (dbState_ != dgsNormal) {
        StopTimer();
    }
    dbState_ = dgsNormal;
}

// ---- cursors -------------------------------------------------------------------------------------------------------

TCursor TCustomDBGridEh::CursorAt(int X, int Y) {
    if (GridState() == gsColSizing || dbState_ == dgsColSizing || FrozenSizing(X, Y)) return crHSplit;
    const int gx = LayoutX(X);
    TGridState state = gsNormal;
    int index = 0, pos = 0, ofs = 0;
    TGridDrawInfo fixedInfo;
    CalcDrawInfo(fixedInfo);
    CalcSizingState(gx, Y, state, index, pos, ofs, fixedInfo);
    if (state == gsColSizing) return crHSplit;
    if (state == gsRowSizing) return crVSplit;
    if (state != gsNormal) return crDefault;
    if (IsDesigning() || !dataLink_->Active() || !options_.Contains(dgMultiSelect)) return crDefault;
    const TGridCoord cell = MouseCoord(gx, Y);
    if (cell.X < 0 || cell.Y < 0) return crDefault;
    if (options_.Contains(dgIndicator) && cell.X == 0 && cell.Y >= titleOffset_ && !dataLink_->DataSet()->IsEmpty() &&
        CanSelectType(gstRecordBookmarks))
        return UseRightToLeftAlignment() ? crLeftArrowEh : crRightArrowEh;
    if (cell.X >= indicatorOffset_ && cell.Y == 0 && options_.Contains(dgTitles) && !options_.Contains(dgRowSelect) &&
        CanSelectType(gstColumns)) {
        const gdi::TRect r = CellRect(cell.X, cell.Y);
        if (r.Height() <= ColSelectionAreaHeight || Y >= r.Bottom - ColSelectionAreaHeight) return crDownArrowEh;
    }
    return crDefault;
}

void TCustomDBGridEh::WMSetCursorEh(TMessage& Message) {
    if (wm::LOWORD(Message.LParam) == wm::HTCLIENT && HandleAllocated()) {
        gdi::TPoint p;
        wm::GetCursorPos(&p);
        wm::ScreenToClient(Handle(), &p);
        const TCursor cursor = CursorAt(p.X, p.Y);
        if (cursor != crDefault) {
            wm::SetCursor(CursorHandle(cursor));
            Message.Result = 1;
            return;
        }
    }
    TCustomGrid::WMSetCursor(Message);
}

// ---- mouse ---------------------------------------------------------------------------------------------------------

void TCustomDBGridEh::TrackButton(int X, int Y) {
    const TGridCoord cell = MouseCoord(LayoutX(X), Y);
    const bool down = X >= 0 && Y >= 0 && X < ClientWidth() && Y < ClientHeight() && cell.Y == 0 &&
                      cell.X == pressedCol_ && Input_InTitleButtonArea(cell.X, Y);
    if (down == titleButtonDown_) return;
    titleButtonDown_ = down;
    if (HandleAllocated()) InvalidateRow(0);
}

void TCustomDBGridEh::StopTracking() {
    if (!tracking_) return;
    StopTimer();
    rowSelectTracking_ = false;
    TrackButton(-1, -1);
    tracking_ = false;
    if (HandleAllocated() && wm::GetCapture() == Handle()) wm::ReleaseCapture();
    pressedCol_ = -1;
    dataTracking_ = false;
    DataTracking = false;
    dbState_ = dgsNormal;
}

// A column number outside the columns is no title button; OnCheckButton may refuse one of a column.
bool TCustomDBGridEh::CheckTitleButton(int ACol, bool& Enabled) {
    TColumnEh* column = ColumnOfRaw(ACol);
    if (!column)
        Enabled = false;
    else if (OnCheckButton)
        OnCheckButton(this, ACol, column, Enabled);
    return Enabled;
}

void TCustomDBGridEh::DoTitleClick(int ACol, TColumnEh* Column) {
    if (OnTitleBtnClick) OnTitleBtnClick(this, ACol, Column);
}

void TCustomDBGridEh::TitleClick(TColumnEh* Column) {
    if (OnTitleClick) OnTitleClick(Column);
}

void TCustomDBGridEh::CellClick(TColumnEh* Column) {
    if (OnCellClick) OnCellClick(Column);
}

void TCustomDBGridEh::WndProc(TMessage& Message) {
    if ((Message.Msg == wm::WM_LBUTTONDOWN || Message.Msg == wm::WM_LBUTTONDBLCLK) && DragMode() == dmAutomatic &&
        options_.Contains(dgMultiSelect) && !IsDesigning()) {
        // Handled as a press (the automatic mode would drag at once); MouseDown decides whether a drag may follow.
        SetDragMode(dmManual);
        selectionDragEnabled_ = true;
        try {
            TCustomGrid::WndProc(Message);
        } catch (...) {
            selectionDragEnabled_ = false;
            SetDragMode(dmAutomatic);
            throw;
        }
        selectionDragEnabled_ = false;
        SetDragMode(dmAutomatic);
        return;
    }
    TCustomGrid::WndProc(Message);
}

// The base grid's press and move at the layout point; the events are reported at the client point.
void TCustomDBGridEh::Input_BaseGridPress(TMouseButton Button, TShiftState Shift, int GX, int Y) {
    Input_EventAside<TMouseEvent> aside(OnMouseDown);
    TCustomGrid::MouseDown(Button, Shift, GX, Y);
}

void TCustomDBGridEh::Input_BaseGridMove(TShiftState Shift, int X, int Y) {
    {
        Input_EventAside<TMouseMoveEvent> aside(OnMouseMove);
        TCustomGrid::MouseMove(Shift, LayoutX(X), Y);
    }
    OnMouseMove(this, Shift, X, Y);
}

// ---- the press -----------------------------------------------------------------------------------------------------

// A press is classified once, by where it lies, in the order the zones take it: a double click anywhere, a frozen
// column's border, a border the base grid sizes, no cell, the titles' column-selection band, a filter cell, the
// titles, the record rows, and the rest (the filler and footer rows, or an inactive link).
TCustomDBGridEh::Input_PressZone TCustomDBGridEh::Input_ClassifyPress(Input_Press& Press) {
    if (Press.Button == mbLeft && Press.Shift.Contains(ssDouble)) return Input_PressZone::DoubleClick;
    if (Press.Button == mbLeft) {
        TDBGridEhState state = dgsNormal;
        int ofs = 0, pos = 0, index = -1;
        CalcFrozenSizingState(Press.X, Press.Y, ofs, pos, index, state);
        if (state == dgsColSizing) {
            Press.SizingIndex = index;
            Press.SizingPos = pos;
            Press.SizingOfs = ofs;
            return Input_PressZone::FrozenBorder;
        }
    }
    TGridDrawInfo fixedInfo;
    CalcDrawInfo(fixedInfo);
    CalcSizingState(Press.GX, Press.Y, Press.SizingState, Press.SizingIndex, Press.SizingPos, Press.SizingOfs,
                    fixedInfo);
    if (Press.SizingState != gsNormal) return Input_PressZone::SizedBorder;
    const TGridCoord cell = Press.Cell;
    if (cell.X < 0 || cell.Y < 0) return Input_PressZone::Outside;
    if (CursorAt(Press.X, Press.Y) == crDownArrowEh) return Input_PressZone::ColumnBand;
    if (CheckCellFilter(cell.X, cell.Y) && !IsDesigning() && (Press.Button == mbLeft || Press.Button == mbRight) &&
        CanFilterCol(RawToDataColumn(cell.X)))
        return Input_PressZone::FilterCell;
    if (cell.Y < titleOffset_) return Input_PressZone::Title;
    // The record rows: every row below the titles, but the filler row and the footers when there are footers.
    if (cell.Y <= DataBox().Bottom && dataLink_->Active()) return Input_PressZone::Records;
    return Input_PressZone::Other;
}

void TCustomDBGridEh::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    if (Button == mbRight && HandleAllocated()) wm::SetCapture(Handle());
    checkBoxCell_ = {-1, -1};
    selectionDragPending_ = false;
    mouseDownPos_ = {X, Y};
    if (!AcquireFocus()) return;
    // The grid's geometry runs left to right: a right-to-left grid takes the pointer's X mirrored (GX). The frozen
    // sizing test mirrors the X it is given itself.
    Input_Press press;
    press.Button = Button;
    press.Shift = Shift;
    press.X = X;
    press.Y = Y;
    press.GX = LayoutX(X);
    press.Cell = MouseCoord(press.GX, Y);
    bool fires = true; // OnMouseDown follows, with the button the press was taken as
    switch (Input_ClassifyPress(press)) {
    case Input_PressZone::DoubleClick: Input_PressDoubleClick(press); break;
    case Input_PressZone::FrozenBorder:
        Input_PressFrozenBorder(press);
        fires = false;
        break;
    case Input_PressZone::SizedBorder: fires = Input_PressSizedBorder(press); break;
    case Input_PressZone::Outside: break;
    case Input_PressZone::ColumnBand:
        Input_PressColumnBand(press);
        fires = false;
        break;
    case Input_PressZone::FilterCell: Input_PressFilterCell(press); break;
    case Input_PressZone::Title: fires = Input_PressTitle(press); break;
    case Input_PressZone::Records:
        if (filterEditMode_) StopEditFilter();
        Input_PressRecords(press);
        break;
    case Input_PressZone::Other:
        if (filterEditMode_) StopEditFilter();
        break;
    }
    if (fires && OnMouseDown) OnMouseDown(this, press.Button, Shift, X, Y);
}

// A double click: on a column's border it fits the column to its content (with dghDblClickOptimizeColWidth);
// elsewhere it steps a check box's value (where the column steps on double clicks) and is the grid's double click.
void TCustomDBGridEh::Input_PressDoubleClick(const Input_Press& Press) {
    TGridState state = gsNormal;
    int index = 0, pos = 0, ofs = 0;
    TGridDrawInfo fixedInfo;
    CalcDrawInfo(fixedInfo);
    CalcSizingState(Press.GX, Press.Y, state, index, pos, ofs, fixedInfo);
    const bool border =
        (state == gsColSizing || FrozenSizing(Press.X, Press.Y)) && optionsEh_.Contains(dghDblClickOptimizeColWidth);
    if (border) {
        int frozenOfs = 0, frozenPos = 0, frozenIndex = index;
        TDBGridEhState frozenState = dgsNormal;
        if (state != gsColSizing)
            CalcFrozenSizingState(Press.X, Press.Y, frozenOfs, frozenPos, frozenIndex, frozenState);
        dbState_ = dgsNormal;
        if (TColumnEh* column = ColumnOfRaw(state == gsColSizing ? index : frozenIndex))
            OptimizeSelectedColsWidth(column);
        return;
    }
    TColumnEh* column = ColumnOfRaw(Press.Cell.X);
    if (Press.Cell.Y >= titleOffset_ && Input_IsCheckColumn(column) && column->DblClickNextVal())
        Input_StepCheckValue(column, Press.Shift.Contains(ssShift));
    DblClick();
}

// A frozen column's border: the grid sizes the column itself.
void TCustomDBGridEh::Input_PressFrozenBorder(const Input_Press& Press) {
    dbState_ = dgsColSizing;
    sizingIndex_ = Press.SizingIndex;
    sizingPos_ = Press.SizingPos;
    sizingOfs_ = Press.SizingOfs;
    if (!optionsEh_.Contains(dghTraceColSizing)) DrawSizingLine(ClientWidth(), ClientHeight());
}

// A border the base grid sizes. A traced column sizing is kept here: the base grid would draw its sizing line and
// size the column only on the release. So is every column sizing of a right-to-left grid: the base grid would draw
// its sizing line where the border lies left to right. True when the base grid took the press (OnMouseDown follows).
bool TCustomDBGridEh::Input_PressSizedBorder(const Input_Press& Press) {
    dataLink_->UpdateData();
    const bool traced = Press.Button == mbLeft && optionsEh_.Contains(dghTraceColSizing);
    if (Press.SizingState == gsColSizing && (traced || (Press.Button == mbLeft && UseRightToLeftAlignment()))) {
        if (CanFocus() && !Focused()) SetFocus();
        sizingIndex_ = Press.SizingIndex;
        sizingPos_ = Press.SizingPos;
        sizingOfs_ = Press.SizingOfs;
        if (traced) {
            gridState_ = gsColSizing;
        } else {
            // Sized as a frozen column is: the mirrored sizing line follows the pointer to the release.
            dbState_ = dgsColSizing;
            DrawSizingLine(ClientWidth(), ClientHeight());
        }
        if (HandleAllocated()) wm::SetCapture(Handle());
        return false;
    }
    Input_BaseGridPress(Press.Button, Press.Shift, Press.GX, Press.Y);
    return true;
}

// The column-selection band of the titles: Shift extends the column selection, Ctrl inverts the column, a plain
// press selects only this column; moving on selects more.
void TCustomDBGridEh::Input_PressColumnBand(const Input_Press& Press) {
    TColumnEh* column = ColumnOfRaw(Press.Cell.X);
    if (!column) return;
    InvalidateCol(Press.Cell.X);
    dbState_ = dgsColSelecting;
    ResetTimer(60);
    tracking_ = true;
    TDBGridEhSelectionCols* cols = selection_->Columns();
    if (Press.Shift.Contains(ssShift)) {
        cols->SelectShift(column);
    } else if (Press.Shift.Contains(ssCtrl)) {
        cols->InvertSelect(column);
    } else {
        ClearSelection();
        cols->Select(column, false);
    }
    Invalidate();
}

// A filter cell: its condition is edited there; a left press goes on to the editor.
void TCustomDBGridEh::Input_PressFilterCell(const Input_Press& Press) {
    filterMouseDownPos_ = ClientToScreen({Press.X, Press.Y});
    filterMouseDownTime_ = static_cast<long>(wm::GetTickCount());
    Input_EnterFilterRow(RawToDataColumn(Press.Cell.X));
    if (Press.Button == mbLeft && filterEdit_ && filterEdit_->Visible() && filterEdit_->HandleAllocated()) {
        const gdi::TPoint p = filterEdit_->ScreenToClient(filterMouseDownPos_);
        wm::PostMessage(filterEdit_->Handle(), wm::WM_LBUTTONDOWN, wm::MK_LBUTTON, wm::MAKELPARAM(p.X, p.Y));
    }
}

// The titles: a title button tracks the press (no OnMouseDown then: false); otherwise, where columns are sized and
// moved, the indicator's title toggles select-all and the base grid takes the press; without that, a title makes its
// column current.
bool TCustomDBGridEh::Input_PressTitle(Input_Press& Press) {
    const TGridCoord cell = Press.Cell;
    TColumnEh* column = ColumnOfRaw(cell.X);
    if (column && !IsDesigning() && Input_InTitleButtonArea(cell.X, Press.Y)) {
        // The right button drags columns as the left one does.
        if (options_.Contains(dgColumnResize) && Press.Button == mbRight) {
            Press.Button = mbLeft;
            rightTitlePress_ = true;
        }
        if (Press.Button == mbLeft) {
            bool enabled = column->Title()->TitleButton();
            if (CheckTitleButton(cell.X, enabled) && enabled) {
                if (HandleAllocated()) wm::SetCapture(Handle());
                tracking_ = true;
                pressedCol_ = cell.X;
                TrackButton(Press.X, Press.Y);
                return false;
            }
        }
    }
    if (IsDesigning() || options_.Contains(dgColumnResize)) {
        if (cell.X == 0 && options_.Contains(dgIndicator) && options_.Contains(dgMultiSelect) && dataLink_->Active() &&
            CanSelectType(gstAll)) {
            if (selection_->SelectionType() != gstNon)
                ClearSelection();
            else
                selection_->SelectAll();
            Invalidate();
            if (EditorMode()) InvalidateEditor();
        }
        dataLink_->UpdateData();
        Canvas()->Pen()->SetColor(gdi::clSilver);
        Input_BaseGridPress(Press.Button, Press.Shift, Press.GX, Press.Y);
        return true;
    }
    // A title the base grid does not take (no column sizing or moving): its column becomes current.
    if (dataLink_->Active() && column) {
        Input_UpdateScope scope(this);
        dataLink_->UpdateData();
        HideEditor();
        MoveCol(cell.X, 0, false);
    }
    return true;
}

bool TCustomDBGridEh::Input_InTitleButtonArea(int RawCol, int Y) {
    if (!useMultiTitle_ || !options_.Contains(dgTitles)) return true;
    const int dataCol = RawToDataColumn(RawCol);
    if (dataCol < 0 || dataCol >= static_cast<int>(leafFieldArr_.size()) ||
        !leafFieldArr_[static_cast<size_t>(dataCol)])
        return true;
    return Y >= CellRect(RawCol, 0).Bottom - leafFieldArr_[static_cast<size_t>(dataCol)]->Height;
}

// The record rows: the pressed record and column become current; then, while the grid holds the mouse, the press
// may drag the selection, starts selecting cells or records, and opens the editor or presses its button.
void TCustomDBGridEh::Input_PressRecords(const Input_Press& Press) {
    Input_UpdateScope scope(this);
    dataLink_->UpdateData();
    HideEditor();
    Input_PressedFrom from;
    from.Col = Col();
    from.Row = Row();
    from.Bookmark = dataLink_->DataSet()->Bookmark();
    const TGridCoord cell = Press.Cell;
    const bool indicator = cell.X < indicatorOffset_;
    const bool extendRecords = Press.Shift.Contains(ssShift) && options_.Contains(dgMultiSelect) &&
                               (indicator || options_.Contains(dgRowSelect));
    const int recordRow = cell.Y - titleOffset_;
    if (recordRow < dataLink_->RecordCount() && cell.Y != Row() && !extendRecords) {
        mouseRecordMove_ = true;
        try {
            dataLink_->MoveBy(cell.Y - Row());
        } catch (...) {
            mouseRecordMove_ = false;
            throw;
        }
        mouseRecordMove_ = false;
    }
    if (!indicator) MoveCol(cell.X, 0, false);
    // Something the move ran took the mouse away (a dataset event showed a message): no gesture starts.
    if (!HandleAllocated() || wm::GetCapture() != Handle()) return;
    // A plain press on a selected cell may drag the selection: the first move starts the drag, a release without one
    // is a click (MouseUp).
    if (selectionDragEnabled_ && !Press.Shift.Contains(ssShift) && Press.Button == mbLeft && !indicator &&
        ColumnOfRaw(cell.X) &&
        CellIsMultiSelected(cell.X, Row(), RawToDataColumn(cell.X), dataLink_->DataSet()->Bookmark())) {
        selectionDragPending_ = true;
        return;
    }
    const bool rectAllowed = CanSelectType(gstRectangle);
    if (!(options_.Contains(dgMultiSelect) && options_.Contains(dgRowSelect)))
        Input_PressStartsCellSelection(Press, indicator, rectAllowed, from);
    if (CanSelectType(gstRecordBookmarks) && (options_.Contains(dgRowSelect) || indicator || !rectAllowed))
        Input_PressStartsRecordSelection(Press);
    Input_PressOpensEditor(Press, indicator, from);
}

// Tracking the pointer over the cells: a plain press clears the selection (a right one only off it); a left press on
// a data column anchors a rectangle there, or with Shift extends it from the cell current before.
void TCustomDBGridEh::Input_PressStartsCellSelection(const Input_Press& Press, bool Indicator, bool RectAllowed,
                                                     const Input_PressedFrom& From) {
    const TGridCoord cell = Press.Cell;
    if (HandleAllocated()) wm::SetCapture(Handle());
    tracking_ = true;
    dataTracking_ = true;
    DataTracking = true;
    if (!Press.Shift.Contains(ssCtrl) && !Press.Shift.Contains(ssShift) && optionsEh_.Contains(dghClearSelection)) {
        if (Press.Button == mbLeft ||
            !CellIsMultiSelected(cell.X, Row(), RawToDataColumn(cell.X), dataLink_->DataSet()->Bookmark()))
            ClearSelection();
    }
    if (Indicator || !RectAllowed || Press.Button != mbLeft || dataLink_->DataSet()->IsEmpty()) return;
    TDBGridEhSelectionRect* rect = selection_->Rect();
    if (Press.Shift.Contains(ssShift)) {
        if (selection_->SelectionType() != gstRectangle) {
            ClearSelection();
            rect->Select(std::max(0, RawToDataColumn(From.Col)), From.Bookmark, false);
        }
        rect->Select(RawToDataColumn(Col()), dataLink_->DataSet()->Bookmark(), true);
    } else {
        rect->Select(RawToDataColumn(Col()), dataLink_->DataSet()->Bookmark(), false);
    }
    dbState_ = dgsRectSelecting;
}

// Selecting records: Shift selects the run from the current record to the pressed one, Ctrl (or a grid that keeps
// its selection) flips the pressed record, a plain left press selects only it; dragging on selects more.
void TCustomDBGridEh::Input_PressStartsRecordSelection(const Input_Press& Press) {
    const TGridCoord cell = Press.Cell;
    selecting_ = false;
    if (Press.Shift.Contains(ssShift) && cell.Y != Row()) {
        // The run selects every record from the current one to the clicked one; flipping them instead would unselect
        // the range a plain click had just begun.
        toggleSelection_ = false;
        DoSelection(true, cell.Y - Row(), false, true);
    } else if ((Press.Shift.Contains(ssCtrl) || !optionsEh_.Contains(dghClearSelection)) && Press.Button == mbLeft) {
        bookmarks_->SetCurrentRowSelected(!bookmarks_->CurrentRowSelected());
    } else if (Press.Button == mbLeft) {
        ClearSelection();
        bookmarks_->SetCurrentRowSelected(true);
    }
    rowSelectTracking_ = true;
    if (HandleAllocated()) wm::SetCapture(Handle());
    tracking_ = true;
    selecting_ = true;
    anchorBookmark_ = dataLink_->DataSet()->Bookmark();
    selectionTarget_ = !bookmarks_->CurrentRowSelected();
    toggleSelection_ = Press.Shift.Contains(ssCtrl) || !optionsEh_.Contains(dghClearSelection);
    dbState_ = dgsRowSelecting;
}

// The editor: a second left press on the current cell (or any with dgAlwaysShowEditor) opens it; a press on the
// cell's edit-button strip goes on to the editor's button; a check-box cell remembers the press for the release.
void TCustomDBGridEh::Input_PressOpensEditor(const Input_Press& Press, bool Indicator, const Input_PressedFrom& From) {
    const TGridCoord cell = Press.Cell;
    const bool again = From.Col == Col() && From.Row == Row();
    if (Press.Button == mbLeft && CanEditorMode() == false && options_.Contains(dgEditing) &&
        (again || options_.Contains(dgAlwaysShowEditor))) {
        ShowEditor();
    } else if (Press.Button == mbLeft && options_.Contains(dgAlwaysShowEditor)) {
        ShowEditor();
    }
    if ((Press.Button == mbRight || Indicator) && EditorMode()) InvalidateEditor();
    TColumnEh* column = ColumnOfRaw(cell.X);
    if (Press.Button != mbLeft || Indicator || !column) return;
    const gdi::TRect r = CellRect(cell.X, cell.Y);
    const int strip = Input_EditButtonsWidth(column);
    // The strip ends the cell: on its right, which a right-to-left grid shows on the left.
    const bool inStrip = strip > 0 && Press.GX >= r.Right - strip;
    if (inStrip && (column->AlwaysShowEditButton() || again) && options_.Contains(dgEditing)) {
        ShowEditor();
        if (TDBGridInplaceEdit* editor = dynamic_cast<TDBGridInplaceEdit*>(InplaceEditor());
            editor && editor->Visible() && editor->HandleAllocated()) {
            // The press goes on to the editor's button under the point.
            StopTracking();
            gdi::TPoint p{Press.X, Press.Y};
            wm::ClientToScreen(Handle(), &p);
            wm::ScreenToClient(editor->Handle(), &p);
            wm::PostMessage(editor->Handle(), wm::WM_LBUTTONDOWN, wm::MK_LBUTTON, wm::MAKELPARAM(p.X, p.Y));
        }
    }
    if (Input_IsCheckColumn(column)) checkBoxCell_ = cell;
}

void TCustomDBGridEh::MouseMove(TShiftState Shift, int X, int Y) {
    MouseMovePos = {X, Y};
    const int gx = LayoutX(X); // in the grid's left-to-right geometry
    MouseMoveLeftDown = Shift.Contains(ssLeft);
    if (selectionDragPending_) {
        if (X == mouseDownPos_.X && Y == mouseDownPos_.Y) return;
        // The pointer left the press point with the button down: the selection is dragged from here on.
        selectionDragPending_ = false;
        BeginDrag(true);
        return;
    }
    if (tracking_ && pressedCol_ >= 0) {
        TrackButton(X, Y);
        if (std::abs(X - mouseDownPos_.X) > 3 && options_.Contains(dgColumnResize)) {
            const gdi::TPoint press = mouseDownPos_;
            StopTracking();
            if (HandleAllocated()) wm::SetCapture(Handle());
            Canvas()->Pen()->SetColor(gdi::clSilver);
            Input_BaseGridPress(mbLeft, {ssLeft}, LayoutX(press.X), press.Y);
            OnMouseDown(this, mbLeft, {ssLeft}, press.X, press.Y);
            Input_BaseGridMove(Shift, X, Y);
        }
        return;
    }
    if (dbState_ == dgsColSizing) {
        if (optionsEh_.Contains(dghTraceColSizing)) {
            Input_TraceColSizing(gx, Input_SizedColumnStart(sizingIndex_));
        } else {
            DrawSizingLine(ClientWidth(), ClientHeight());
            sizingPos_ = gx + sizingOfs_;
            DrawSizingLine(ClientWidth(), ClientHeight());
        }
        return;
    }
    if (dbState_ == dgsColSelecting) {
        const TGridCoord cell = MouseCoord(gx, Y);
        const gdi::TRect data = DataRect();
        if (gx < data.Left || gx >= data.Right || cell.X < indicatorOffset_) {
            TimerScroll();
        } else if (TColumnEh* column = ColumnOfRaw(cell.X)) {
            selection_->Columns()->SelectShift(column);
        }
        return;
    }
    if (tracking_ && (rowSelectTracking_ || dataTracking_) && dataLink_->Active()) {
        const gdi::TRect data = DataRect();
        const int cx = std::clamp(gx, 0, std::max(0, ClientWidth() - 1));
        const int cy = std::clamp(Y, 0, std::max(0, ClientHeight() - 1));
        if (cy >= data.Top && cy < data.Bottom) {
            const TGridCoord cell = MouseCoord(cx, cy);
            if (cell.Y >= titleOffset_ && cell.Y != Row() && cell.Y - titleOffset_ < dataLink_->RecordCount())
                DoSelection(Shift.Contains(ssLeft), cell.Y - Row(), false, dbState_ != dgsRectSelecting);
        }
        if (dataTracking_ && cx >= data.Left && cx < data.Right && !options_.Contains(dgRowSelect)) {
            const TGridCoord cell = MouseCoord(cx, std::max(cy, data.Top));
            if (cell.X >= indicatorOffset_ && cell.X != Col()) MoveCol(cell.X, cell.X > Col() ? 1 : -1, false);
            if (dbState_ == dgsRectSelecting)
                selection_->Rect()->Select(RawToDataColumn(Col()), dataLink_->DataSet()->Bookmark(), true);
        }
        mouseDownPos_ = {X, Y};
        TimerScroll();
        return;
    }
    if (GridState() == gsColSizing && optionsEh_.Contains(dghTraceColSizing)) {
        Input_TraceColSizing(gx, Input_SizedColumnStart(sizingIndex_));
        return;
    }
    Input_BaseGridMove(Shift, X, Y);
}

void TCustomDBGridEh::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    const int gx = LayoutX(X); // in the grid's left-to-right geometry
    if (dbState_ == dgsColSizing) {
        Input_ReleaseColSizing();
        return;
    }
    if (selectionDragPending_) Input_ReleaseSelectionDragged(Shift);
    const TDBGridEhState state = dbState_;
    dbState_ = dgsNormal;
    if (state == dgsRowSelecting) selecting_ = false;
    // A tracked title button is clicked; the release then goes on as any other (OnMouseUp, OnTitleClick).
    if (tracking_ && pressedCol_ >= 0) Input_ReleaseTitleButton(Shift, X, Y);
    if (rightTitlePress_) {
        rightTitlePress_ = false;
        Button = mbLeft;
    }
    if (rowSelectTracking_ || dataTracking_) StopTracking();
    if (state != dgsNormal) StopTimer();
    if (!Input_ReleaseBaseGrid(Button, Shift, X, Y)) return;
    Input_ReleaseClick(Button, Shift, gx, Y);
}

// The end of sizing a column the grid sizes itself: with the sizing line (not traced) the column gets the width up to
// where the line was left.
void TCustomDBGridEh::Input_ReleaseColSizing() {
    if (!optionsEh_.Contains(dghTraceColSizing)) {
        DrawSizingLine(ClientWidth(), ClientHeight());
        const int width = sizingPos_ - Input_SizedColumnStart(sizingIndex_);
        if (width > 1)
            if (TColumnEh* column = ColumnOfRaw(sizingIndex_)) column->SetWidth(width);
    }
    dbState_ = dgsNormal;
}

// Pressed on the selection and released without moving: a click. Ctrl takes a row out of a row selection; otherwise
// the selection ends.
void TCustomDBGridEh::Input_ReleaseSelectionDragged(TShiftState Shift) {
    selectionDragPending_ = false;
    if (Shift.Contains(ssCtrl) && options_.Contains(dgRowSelect))
        bookmarks_->SetCurrentRowSelected(!bookmarks_->CurrentRowSelected());
    else
        ClearSelection();
}

// A tracked title button: released over its own title it is clicked (sort marking steps with dghAutoSortMarking).
void TCustomDBGridEh::Input_ReleaseTitleButton(TShiftState Shift, int X, int Y) {
    const TGridCoord cell = MouseCoord(LayoutX(X), Y);
    const bool counts = X >= 0 && Y >= 0 && X < ClientWidth() && Y < ClientHeight() && cell.Y < titleOffset_ &&
                        cell.X == pressedCol_ && Input_InTitleButtonArea(cell.X, Y);
    const int col = pressedCol_;
    StopTracking();
    if (counts) {
        if (TColumnEh* column = ColumnOfRaw(col)) {
            DoTitleClick(col, column);
            sortMarkingWithCtrl_ = Shift.Contains(ssCtrl);
            if (optionsEh_.Contains(dghAutoSortMarking)) {
                column->Title()->SetNextSortMarkerValue(Shift.Contains(ssCtrl) &&
                                                        optionsEh_.Contains(dghMultiSortMarking));
                if (!Shift.Contains(ssCtrl)) DoSortMarkingChanged();
            }
        }
    }
    // The grid took the mouse itself for a right press.
    if (rightTitlePress_ && HandleAllocated() && wm::GetCapture() == Handle()) wm::ReleaseCapture();
}

// The base grid's part of the release; false when the release ends there: a sizing of rows or columns ended, or the
// release lies over the visible cell editor.
bool TCustomDBGridEh::Input_ReleaseBaseGrid(TMouseButton Button, TShiftState Shift, int X, int Y) {
    const TGridState baseState = GridState();
    // The base grid gives the sized row its height on this release; RowHeightsChanged then makes it every row's.
    if (baseState == gsRowSizing) SetRowSizingEnded(true);
    if (baseState == gsColSizing && optionsEh_.Contains(dghTraceColSizing)) {
        // The column has its width already; the base grid would size it again from the press.
        gridState_ = gsNormal;
        if (HandleAllocated() && wm::GetCapture() == Handle()) wm::ReleaseCapture();
        return false;
    }
    {
        Input_EventAside<TMouseEvent> aside(OnMouseUp);
        TCustomGrid::MouseUp(Button, Shift, LayoutX(X), Y);
    }
    OnMouseUp(this, Button, Shift, X, Y);
    if (baseState == gsColSizing || baseState == gsRowSizing) {
        SetRowSizingEnded(false); // a release that left the row as it was must not size rows on a later change
        return false;
    }
    if (TInplaceEdit* editor = InplaceEditor(); editor && editor->Visible()) {
        const gdi::TRect r{editor->Left(), editor->Top(), editor->Left() + editor->Width(),
                           editor->Top() + editor->Height()};
        if (gdi::PtInRect(r, {X, Y})) return false;
    }
    return true;
}

// A left release on a title is a click on it, on a record a click on the current cell; a release on the check-box
// cell pressed steps its value (unless the column steps on double clicks).
void TCustomDBGridEh::Input_ReleaseClick(TMouseButton Button, TShiftState Shift, int GX, int Y) {
    const TGridCoord cell = MouseCoord(GX, Y);
    TColumnEh* column = ColumnOfRaw(cell.X);
    if (Button == mbLeft && column) {
        if (cell.Y >= 0 && cell.Y < titleOffset_)
            TitleClick(column);
        else if (cell.Y >= titleOffset_ && cell.Y - titleOffset_ < dataLink_->RecordCount())
            CellClick(ColumnOfRaw(Col()));
    }
    SetRowSizingEnded(false);
    if (cell == checkBoxCell_ && column && Input_IsCheckColumn(column) && !column->DblClickNextVal() &&
        !Shift.Contains(ssDouble))
        Input_StepCheckValue(column, Shift.Contains(ssShift));
    checkBoxCell_ = {-1, -1};
}

void TCustomDBGridEh::ColumnMoved(int FromIndex, int ToIndex) {
    const int from = RawToDataColumn(FromIndex);
    const int to = RawToDataColumn(ToIndex);
    stFilter_->BeginUpdate();
    try {
        if (from >= 0 && to >= 0 && from < columns_->Count() && to < columns_->Count())
            columns_->GetColumn(from)->SetIndex(to);
        OnColumnMoved(this, from, to);
    } catch (...) {
        stFilter_->EndUpdate();
        throw;
    }
    stFilter_->EndUpdate();
    filterCol_ = SelectedIndex();
    UpdateFilterEdit(false);
}

void TCustomDBGridEh::TimedScroll(TGridScrollDirections Direction) {
    if (!dataLink_->Active()) return;
    if (Direction.Contains(sdUp)) dataLink_->MoveBy(-(dataLink_->ActiveRecord() + 1));
    if (Direction.Contains(sdDown)) dataLink_->MoveBy(dataLink_->RecordCount() - dataLink_->ActiveRecord());
    TGridScrollDirections sideways;
    if (Direction.Contains(sdLeft)) sideways += sdLeft;
    if (Direction.Contains(sdRight)) sideways += sdRight;
    if (!sideways.Empty()) TCustomGrid::TimedScroll(sideways);
}

void TCustomDBGridEh::WMRButtonUpEh(TMessage& Message) {
    DefaultHandler(Message);
    const gdi::TPoint p{wm::GET_X_LPARAM(Message.LParam), wm::GET_Y_LPARAM(Message.LParam)};
    const TGridCoord cell = MouseCoord(LayoutX(p.X), p.Y);
    TColumnEh* column = ColumnOfRaw(cell.X);
    if (!column || cell.Y < 0 || !column->PopupMenu() || !column->PopupMenu()->AutoPopup) return;
    SendCancelMode(nullptr);
    column->PopupMenu()->PopupComponent = this;
    gdi::TPoint screen = p;
    wm::ClientToScreen(Handle(), &screen);
    column->PopupMenu()->Popup(screen.X, screen.Y);
    Message.Result = 1;
}
