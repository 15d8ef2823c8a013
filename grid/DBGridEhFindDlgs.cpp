// The grid's find dialog (see DBGridEhFindDlgs.h): its controls in their places, the column lists, and the search
// that walks the dataset cell by cell through the listed columns.
#include "grid/DBGridEhFindDlgs.h"

#include "platform/rtl/CaseFold.h"
#include "platform/vcl/Dialogs.h"
#include "platform/vcl/Messages.h"
#include "platform/wm/Input.h"
#include "platform/wm/InputCodes.h"

using vcl::TNotifyEvent;
using vcl::TObject;

// Runs a text search over a grid by moving the grid's own dataset and selected column. Opening the
// dialog stores the grid, lists its visible columns and picks those to search; the handlers then
// keep a cursor made of the dataset's current record and an index into the chosen columns. A
// restart flag separates a fresh search, which tests the starting cell, from a repeated one, which
// first steps past the last hit. Changes to the text, the column choice or the direction set that
// flag and reset the column index. The column choice must therefore be rebuilt after the column
// combo is refilled and before a search.
TDBGridEhFindDlg* DBGridEhFindDlg = nullptr;
// Code that opens the dialog through this pointer gets the standard function unless another one
// with the same signature is assigned.
TExcecuteDBGridEhFindDialogProc ExcecuteDBGridEhFindDialogProc = &ExcecuteDBGridEhFindDialog;

namespace {

// The values are item indexes of cbMatchinType, so they must follow the order in which the
// constructor adds its items.
enum FindDlg_Match { kFindDlg_MatchAnyPart = 0, kFindDlg_MatchWhole = 1, kFindDlg_MatchBegin = 2 };
// These are item indexes of cbFindDirection and are bound to its item order in the same way.
enum FindDlg_Direction { kFindDlg_Up = 0, kFindDlg_Down = 1, kFindDlg_All = 2 };

// The form is both owner and parent of the control: it frees the control and displays it, so no
// caller deletes the result.
template <class T> T* FindDlg_Make(TDBGridEhFindDlg* Form, const char* Name, int Left, int Top, int Width, int Height) {
    auto* c = new T(Form);
    c->SetName(Name);
    c->SetParent(Form);
    c->SetBounds(Left, Top, Width, Height);
    return c;
}

vcl::TLabel* FindDlg_Label(TDBGridEhFindDlg* Form, const char* Name, const char* Caption, int Top) {
    auto* l = FindDlg_Make<vcl::TLabel>(Form, Name, 10, Top, 70, 13);
    l->SetCaption(Caption);
    return l;
}

} // namespace

TDBGridEhFindDlg::TDBGridEhFindDlg(vcl::TComponent* AOwner) : vcl::TForm(AOwner) {
    SetCaption("Find text");
    SetBorderStyle(vcl::bsDialog);
    SetPosition(vcl::poScreenCenter);
    SetClientWidth(505);
    SetClientHeight(124);
    // With key preview the form's FormKeyDown sees Enter and Escape before the focused control
    // does.
    SetKeyPreview(true);
    Font()->SetName("MS Sans Serif");
    Font()->SetHeight(-10);
    OnKeyDown = vcl::TKeyEvent(this, &TDBGridEhFindDlg::FormKeyDown);
    Label1 = FindDlg_Label(this, "Label1", "Fi&nd What:", 12);
    Label2 = FindDlg_Label(this, "Label2", "Find &in:", 35);
    cbMatchType = FindDlg_Label(this, "cbMatchType", "Matc&h:", 58);
    Label3 = FindDlg_Label(this, "Label3", "Sea&rch:", 82);
    cbText = FindDlg_Make<TDBComboBoxEh>(this, "cbText", 88, 9, 316, 21);
    cbText->DropDownBox()->Rows = 17;
    cbText->DropDownBox()->Sizable = true;
    cbFindIn = FindDlg_Make<TDBComboBoxEh>(this, "cbFindIn", 88, 32, 192, 21);
    cbFindIn->DropDownBox()->Rows = 17;
    cbFindIn->DropDownBox()->Sizable = true;
    cbMatchinType = FindDlg_Make<TDBComboBoxEh>(this, "cbMatchinType", 88, 55, 144, 21);
    for (const char* item : {"From any part of field", "Whole field", "From beging of field"})
        cbMatchinType->Items()->Add(item);
    cbMatchinType->SetItemIndex(kFindDlg_MatchAnyPart);
    cbFindDirection = FindDlg_Make<TDBComboBoxEh>(this, "cbFindDirection", 88, 79, 144, 21);
    for (const char* item : {"Up", "Down", "All"}) cbFindDirection->Items()->Add(item);
    cbFindDirection->SetItemIndex(kFindDlg_All);
    cbCharCase = FindDlg_Make<TDBCheckBoxEh>(this, "cbCharCase", 88, 105, 144, 14);
    cbCharCase->SetCaption("Match &Case");
    cbUseFormat = FindDlg_Make<TDBCheckBoxEh>(this, "cbUseFormat", 260, 105, 144, 14);
    cbUseFormat->SetCaption("Match F&ormat");
    cbUseFormat->SetChecked(true);
    bFind = FindDlg_Make<vcl::TButton>(this, "bFind", 413, 9, 82, 23);
    bFind->SetCaption("&Find next");
    bCancel = FindDlg_Make<vcl::TButton>(this, "bCancel", 413, 37, 82, 22);
    bCancel->SetCaption("Close");
    bCancel->SetCancel(true);
    // The modal result ends a modal run; for the stay-on-top window it is the click handler's
    // Close that takes the dialog away.
    bCancel->SetModalResult(vcl::mrCancel);
    int order = 0;
    for (vcl::TWinControl* c : std::initializer_list<vcl::TWinControl*>{
             cbText, cbFindIn, cbMatchinType, cbFindDirection, cbCharCase, cbUseFormat, bFind, bCancel})
        c->SetTabOrder(order++);
    // The handlers are attached last because they read several of the combos, which must exist and
    // have their initial items by then. Match type, case and format have no handler, so changing
    // them continues the search after the last hit.
    cbText->OnChange = TNotifyEvent(this, &TDBGridEhFindDlg::cbTextChange);
    cbFindIn->OnChange = TNotifyEvent(this, &TDBGridEhFindDlg::cbFindInChange);
    cbFindDirection->OnChange = TNotifyEvent(this, &TDBGridEhFindDlg::cbTextChange);
    bFind->OnClick = TNotifyEvent(this, &TDBGridEhFindDlg::bFindClick);
    bCancel->OnClick = TNotifyEvent(this, &TDBGridEhFindDlg::bCancelClick);
}

TDBGridEhFindDlg::~TDBGridEhFindDlg() {
    // Clearing the shared pointer lets the next opening call create a new dialog instead of using
    // a destroyed one.
    if (DBGridEhFindDlg == this) DBGridEhFindDlg = nullptr;
}

void TDBGridEhFindDlg::Notification(vcl::TComponent* AComponent, vcl::TOperation Operation) {
    vcl::TForm::Notification(AComponent, Operation);
    // The grid can be destroyed while the dialog lives on. Dropping it and its columns makes
    // FindNext return before it touches either.
    if (Operation == vcl::opRemove && AComponent == grid_) {
        grid_ = nullptr;
        columnsList_.clear();
    }
}

void TDBGridEhFindDlg::Excecute(TCustomDBGridEh* AGrid, const std::string& Text, const std::string&,
                                const TColumnFieldsArrEh&, bool Modal) {
    curColumn_ = -1;
    cbText->SetText(Text);
    // The free notification moves with the grid pointer, so Notification hears about the grid in
    // use and no longer about the previous one.
    if (grid_ != AGrid) {
        if (grid_) grid_->RemoveFreeNotification(this);
        grid_ = AGrid;
        if (grid_) grid_->FreeNotification(this);
    }
    FillColumnsList();
    cbFindIn->SetItemIndex(-1);
    if (grid_) {
        // The grid's current column is proposed by matching captions. If it is not listed, for
        // example because it is hidden, the index stays -1 and FillFindColumnsList falls back to
        // "<All>".
        const int dataCol = grid_->SelectedIndex();
        if (dataCol >= 0 && dataCol < grid_->Columns()->Count()) {
            const std::string caption = grid_->Columns()->GetColumn(dataCol)->Title()->Caption();
            for (int i = 0; i < cbFindIn->Items()->Count(); ++i)
                if (cbFindIn->Items()->Get(i) == caption) {
                    cbFindIn->SetItemIndex(i);
                    break;
                }
        }
    }
    restart_ = true;
    // In the VCL, ShowModal refuses a form that is already visible, so a dialog left open by an
    // earlier call is closed first.
    if (Visible()) Close();
    SetActiveControl(cbText);
    FillFindColumnsList();
    if (Modal) {
        SetFormStyle(vcl::fsNormal);
        ShowModal();
    } else {
        SetFormStyle(vcl::fsStayOnTop);
        Show();
        SetFocus();
    }
}

void TDBGridEhFindDlg::FillColumnsList() {
    // The handler is detached during the refill, as it would otherwise rebuild the search columns
    // from a half-filled list.
    const TNotifyEvent saved = cbFindIn->OnChange;
    cbFindIn->OnChange = nullptr;
    cbFindIn->Items()->Clear();
    if (grid_)
        for (TColumnEh* column : grid_->VisibleColumns())
            cbFindIn->Items()->AddObject(column->Title()->Caption(), column);
    cbFindIn->Items()->Add("<All>");
    // The keys are the captions themselves: only a listed item can be chosen.
    cbFindIn->KeyItems()->Assign(*cbFindIn->Items());
    cbFindIn->OnChange = saved;
}

void TDBGridEhFindDlg::FillFindColumnsList() {
    columnsList_.clear();
    const int n = cbFindIn->Items()->Count();
    // "<All>" is the last item and carries no column. With three visible columns n is 4: index 3
    // takes the columns of items 0 to 2, and a lower index takes just its own.
    if (cbFindIn->ItemIndex() < 0) cbFindIn->SetItemIndex(n - 1);
    const int at = cbFindIn->ItemIndex();
    if (at == n - 1) {
        for (int i = 0; i < n - 1; ++i)
            columnsList_.push_back(static_cast<TColumnEh*>(cbFindIn->Items()->GetObject(i)));
    } else if (at >= 0) {
        columnsList_.push_back(static_cast<TColumnEh*>(cbFindIn->Items()->GetObject(at)));
    }
    cbTextChange(cbFindIn);
}

void TDBGridEhFindDlg::cbTextChange(TObject*) {
    restart_ = true;
    // An upward search starts at the last column, for three columns index 2; the others start at
    // 0. With no columns, upward gives -1, which FindNext never uses because it returns on an
    // empty list.
    curColumn_ = cbFindDirection->ItemIndex() == kFindDlg_Up ? static_cast<int>(columnsList_.size()) - 1 : 0;
}

void TDBGridEhFindDlg::cbFindInChange(TObject*) {
    FillFindColumnsList();
}

std::string TDBGridEhFindDlg::ColText(TColumnEh* Column) {
    // The choice decides what can be found: a value 1250 displayed as 1,250.00 matches "1,250"
    // only in its display text. A column without a field gives an empty raw text.
    if (cbUseFormat->Checked()) return Column->DisplayText();
    db::TField* field = Column->Field();
    return field ? field->AsString() : std::string();
}

bool TDBGridEhFindDlg::FindDlg_Matches(const std::string& Text, const std::string& S) const {
    const bool matchCase = cbCharCase->Checked();
    // Without "match case" letters of every script are folded alike (each character to one character), so the
    // whole, beginning and part comparisons below hold on the folded texts.
    const std::string t = matchCase ? Text : rtl::FoldCase(Text);
    const std::string s = matchCase ? S : rtl::FoldCase(S);
    // An empty search text is the beginning and a part of any cell, so only the whole-field match
    // tells cells apart then. In the beginning match a cell shorter than the search text compares
    // as different.
    switch (cbMatchinType->ItemIndex()) {
    case kFindDlg_MatchWhole: return t == s;
    case kFindDlg_MatchBegin: return t.compare(0, s.size(), s) == 0;
    default: return t.find(s) != std::string::npos;
    }
}

// One cell on: the next (or previous) column of the list, or the first (last) column of the next (prior) record.
void TDBGridEhFindDlg::FindDlg_Step(db::TDataSet* DataSet, bool Forward) {
    // With three columns, a forward step from index 2 moves to the next record at index 0, and a
    // backward step from 0 moves to the prior record at index 2. The caller must test Eof or Bof
    // after each step.
    const int last = static_cast<int>(columnsList_.size()) - 1;
    if (Forward) {
        if (curColumn_ < last) {
            ++curColumn_;
        } else {
            DataSet->Next();
            curColumn_ = 0;
        }
    } else {
        if (curColumn_ > 0) {
            --curColumn_;
        } else {
            DataSet->Prior();
            curColumn_ = last;
        }
    }
}

void TDBGridEhFindDlg::bFindClick(TObject*) {
    // A negative key state means that the key is down, so Ctrl with a click searches the other
    // way.
    FindNext(wm::GetKeyState(wm::VK_CONTROL) < 0);
}

void TDBGridEhFindDlg::FindNext(bool Reverse) {
    bool forward = cbFindDirection->ItemIndex() != kFindDlg_Up;
    if (Reverse) forward = !forward;
    const std::string s = cbText->Text();
    // The text joins the drop-down history once, even when there is no open dataset to search.
    if (cbText->Items()->IndexOf(s) < 0) cbText->Items()->Add(s);
    db::TDataSet* dataSet = grid_ && grid_->DataSource() ? grid_->DataSource()->DataSet() : nullptr;
    if (!dataSet || !dataSet->Active() || columnsList_.empty()) return;
    bool found = false;
    dataSet->DisableControls();
    try {
        grid_->SaveBookmark();
        // Only "All" jumps to the first record, and only on a fresh search; "Up" and "Down" start
        // from the current record.
        if (cbFindDirection->ItemIndex() == kFindDlg_All && restart_) dataSet->First();
        if (curColumn_ < 0 || curColumn_ >= static_cast<int>(columnsList_.size()))
            curColumn_ = forward ? 0 : static_cast<int>(columnsList_.size()) - 1;
        // Without this step a repeated search would find the cell of the last hit again.
        if (!restart_) FindDlg_Step(dataSet, forward);
        while (forward ? !dataSet->Eof() : !dataSet->Bof()) {
            TColumnEh* column = columnsList_[static_cast<size_t>(curColumn_)];
            if (FindDlg_Matches(ColText(column), s)) {
                found = true;
                // The dataset already stands on the matching record, so selecting the column
                // completes the move to the cell.
                grid_->SetSelectedIndex(column->Index());
                restart_ = false;
                break;
            }
            FindDlg_Step(dataSet, forward);
        }
        // A failed search has moved the dataset to its end or beginning; the grid goes back to
        // where it was.
        if (!found) grid_->RestoreBookmark();
    } catch (...) {
        // DisableControls needs its matching EnableControls on this path too, or the bound
        // controls would stay frozen after an exception.
        dataSet->EnableControls();
        throw;
    }
    dataSet->EnableControls();
    // The message waits until the controls are enabled, so the grid is live again behind it.
    if (!found) vcl::ShowMessage(rtl::Format("String \"%s\" not found.", s));
}

void TDBGridEhFindDlg::bCancelClick(TObject*) {
    Close();
}

void TDBGridEhFindDlg::FormKeyDown(TObject*, uint16_t& Key, vcl::TShiftState Shift) {
    if (Key != wm::VK_RETURN && Key != wm::VK_ESCAPE) return;
    // A control that wants the key itself (an open drop-down list takes Enter and Escape) keeps it.
    if (vcl::TWinControl* active = ActiveControl(); active && active->Perform(vcl::CM_WANTSPECIALKEY, Key, 0) != 0)
        return;
    const bool escape = Key == wm::VK_ESCAPE;
    // Clearing the key keeps it from the focused control. Enter is cleared in both modes, Escape
    // only when the dialog is not modal.
    if (!escape || !Modal()) Key = 0; // the cancel button closes a modal dialog
    if (escape && !Modal())
        Close();
    else if (!escape)
        FindNext(Shift.Contains(vcl::ssCtrl));
    // What the text box holds has been searched for (or given up): it is no longer a pending change.
    cbText->SetModified(false);
}

void ExcecuteDBGridEhFindDialog(TCustomDBGridEh* Grid, const std::string& Text, const std::string& FindField,
                                const TColumnFieldsArrEh& ColumnFields, bool Modal) {
    // One dialog serves all grids, so its search history and match options carry over from one
    // opening to the next.
    if (!DBGridEhFindDlg) DBGridEhFindDlg = vcl::New<TDBGridEhFindDlg>(vcl::Application);
    DBGridEhFindDlg->Excecute(Grid, Text, FindField, ColumnFields, Modal);
}
