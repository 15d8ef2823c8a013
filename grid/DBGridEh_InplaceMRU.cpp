// The grid cell editor's recent-text list: the current column's TMRUListEh dropped down under the editor's text while
// the user types (only the texts that begin with the typed text), the keys the open list takes from the editor, and
// taking a chosen text into the cell. The grid adds a typed text to the column's list once it writes it
// (TCustomDBGridEh::UpdateData).
#include "grid/DBGridEhInplace.h"

#include "platform/vcl/Mask.h"
#include "platform/vcl/Messages.h"
#include "platform/wm/Input.h"
#include "platform/wm/InputCodes.h"
#include "platform/wm/Queue.h"
#include "platform/wm/StdControls.h"
#include "platform/wm/Window.h"

#include <algorithm>

using namespace vcl;

namespace {

TColumnEh* InplaceMRU_Column(TCustomDBGridEh* Grid) {
    if (!Grid) return nullptr;
    const int index = Grid->GetSelectedIndex();
    return index >= 0 && index < Grid->Columns()->Count() ? Grid->Columns()->GetColumn(index) : nullptr;
}

} // namespace

TMRUListEh* TDBGridInplaceEdit::MRUList() const {
    TColumnEh* column = InplaceMRU_Column(DBGrid());
    return column ? column->MRUList() : nullptr;
}

TMRUListboxEh* TDBGridInplaceEdit::CreateMRUListControl() {
    return TMRUListboxEh::CreateForEdit(this, TMouseEvent(this, &TDBGridInplaceEdit::InplaceMRU_ListMouseUp));
}

TMRUListboxEh* TDBGridInplaceEdit::MRUListControl() {
    if (!mruListControl_) mruListControl_.reset(CreateMRUListControl());
    return mruListControl_.get();
}

// Only a change made while the editor handles a message of the user's (a key, a paste) counts; the texts the program
// sets arrive as WM_SETTEXT.
void TDBGridInplaceEdit::UserChange() {
    userTextChange_.TextChanged();
}

void TDBGridInplaceEdit::FilterMRUItem(const std::string& AText, bool& Accept) {
    TMRUListEh* list = MRUList();
    Accept = list && list->ItemMatches(AText, EditText());
    if (list && list->OnFilterItem) list->OnFilterItem(InplaceMRU_Column(DBGrid()), Accept);
}

void TDBGridInplaceEdit::MRUListControlResized(TObject*) {
    TMRUListEh* mru = MRUList();
    if (!mruDroppedDown_ || !mru || !mruListControl_) return;
    mru->SetRows(mruListControl_->RowCount());
    mru->Width = mruListControl_->Width();
}

// Shows, re-places or closes the list for the text the user has just made.
void TDBGridInplaceEdit::InplaceMRU_Update() {
    const std::string blank = IsMasked() ? FormatMaskText(EditMask(), "") : std::string();
    const std::string text = EditText();
    if (mruDroppedDown_ && text == blank) {
        MRUListCloseUp(false);
        return;
    }
    TMRUListEh* mru = MRUList();
    if (!mru || !mru->Active() || !Showing() || listVisible_ || text == blank || !HandleAllocated()) return;
    if (DropDownMRUListEh(
            *mru, *MRUListControl(), *this, mruDroppedDown_, nullptr, [this] { MRUListCloseUp(false); },
            TNotifyEvent(this, &TDBGridInplaceEdit::MRUListControlResized)))
        mruDroppedDown_ = true;
}

void TDBGridInplaceEdit::MRUListCloseUp(bool Accept) {
    if (!mruDroppedDown_) return;
    TMRUListboxEh* list = mruListControl_.get();
    HideMRUListEh(list, this);
    mruDroppedDown_ = false;
    if (TMRUListEh* mru = MRUList()) mru->DroppedDown = false;
    TCustomDBGridEh* grid = DBGrid();
    if (!Accept || !list || !grid || ReadOnly() || !grid->DataLink()->Edit()) return;
    const int index = list->ItemIndex();
    if (index < 0 || index >= list->Items()->Count()) return;
    const std::string chosen = list->Items()->Get(index);
    SetText(chosen);
    grid->EditText = chosen;
    grid->DataLink()->Modified();
    if (Focused()) SelectAll();
}

void TDBGridInplaceEdit::InplaceMRU_ListMouseUp(TObject*, TMouseButton Button, TShiftState, int X, int Y) {
    if (Button == mbLeft && mruListControl_) MRUListCloseUp(gdi::PtInRect(mruListControl_->ClientRect(), {X, Y}));
}

// While the list is open: the moving keys go to it, Enter takes its text and Escape closes it (neither reaches the
// grid, which would post or cancel the row); the focus leaving the editor or a cancel-mode message closes it.
bool TDBGridInplaceEdit::InplaceMRU_HandleKey(TMessage& Message) {
    if (!mruDroppedDown_) return false;
    const unsigned msg = Message.Msg;
    if (msg == wm::WM_KILLFOCUS) {
        const auto to = reinterpret_cast<wm::HWND>(Message.WParam);
        const bool toList = mruListControl_ && mruListControl_->HandleAllocated() && to &&
                            (to == mruListControl_->Handle() || wm::IsChild(mruListControl_->Handle(), to));
        if (!toList) MRUListCloseUp(false);
        return false;
    }
    if (msg == wm::WM_CANCELMODE) {
        MRUListCloseUp(false);
        return false;
    }
    if (!mruListControl_ || !mruListControl_->HandleAllocated()) return false;
    const TMRUListKeyEh action = MRUListKeyAction(Message, mruListControl_.get(), Handle());
    if (action == TMRUListKeyEh::Accept || action == TMRUListKeyEh::Cancel)
        MRUListCloseUp(action == TMRUListKeyEh::Accept);
    return action != TMRUListKeyEh::None;
}

void TDBGridInplaceEdit::InplaceMRU_WatchMessage(TMessage& Message) {
    if (userTextChange_.Handle(Message.Msg, [&] { TInplaceEdit::WndProc(Message); })) InplaceMRU_Update();
}
