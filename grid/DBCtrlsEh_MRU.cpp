// The data-aware edit's recent-text list: dropping the texts that fit the typed text under the edit's text while the
// user types, the keys the open list takes from the edit, taking a chosen text, and closing the list when the focus
// leaves. The list object is TMRUListEh, its drop-down TMRUListboxEh (ToolCtrlsEh_MRU.cpp); the edit adds its text to
// the list when it posts (UpdateData, DBCtrlsEh_Edit.cpp).
#include "grid/DBCtrlsEh.h"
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

TWinControl* TCustomDBEditEh::CreateMRUListControl() {
    return TMRUListboxEh::CreateForEdit(this, TMouseEvent(this, &TCustomDBEditEh::MRUListControlMouseUp));
}

TWinControl* TCustomDBEditEh::GetMRUListControl() {
    if (!mruListControl_) mruListControl_ = CreateMRUListControl();
    return mruListControl_;
}

int TCustomDBEditEh::MRUListItemIndex() {
    auto* list = dynamic_cast<TMRUListboxEh*>(mruListControl_);
    return list ? list->ItemIndex() : -1;
}

void TCustomDBEditEh::UserChange() {
    const std::string blank = IsMasked() ? FormatMaskText(EditMask(), "") : std::string();
    const std::string text = EditText();
    if (mruList_->DroppedDown && text == blank) {
        mruList_->CloseUp(false);
        return;
    }
    if (mruList_->Active() && Showing() && !droppedDown_ && text != blank) mruList_->DropDown();
}

void TCustomDBEditEh::FilterMRUItem(const std::string& AText, bool& Accept) {
    Accept = mruList_->ItemMatches(AText, EditText());
    if (mruList_->OnFilterItem) mruList_->OnFilterItem(this, Accept);
}

void TCustomDBEditEh::MRUListDropDown(TObject*) {
    auto* list = dynamic_cast<TMRUListboxEh*>(GetMRUListControl());
    if (!list || !HandleAllocated()) return;
    // The edit's own rule decides which texts fit (a date edit ignores the blanks of its mask).
    DropDownMRUListEh(
        *mruList_, *list, *this, mruList_->DroppedDown,
        [this](const std::string& Item) {
            bool accept = false;
            FilterMRUItem(Item, accept);
            return accept;
        },
        [this] { mruList_->CloseUp(false); }, TNotifyEvent(this, &TCustomDBEditEh::MRUListControlResized));
}

void TCustomDBEditEh::MRUListControlResized(TObject*) {
    auto* list = dynamic_cast<TMRUListboxEh*>(mruListControl_);
    if (!mruList_->DroppedDown || !list) return;
    mruList_->SetRows(list->RowCount());
    mruList_->Width = list->Width();
}

void TCustomDBEditEh::MRUListControlMouseUp(TObject*, TMouseButton Button, TShiftState, int X, int Y) {
    if (Button != mbLeft || !mruListControl_) return;
    mruList_->CloseUp(gdi::PtInRect(mruListControl_->ClientRect(), {X, Y}));
}

void TCustomDBEditEh::MRUListCloseUp(TObject*, bool Accept) {
    if (!mruList_->DroppedDown) return;
    auto* list = dynamic_cast<TMRUListboxEh*>(mruListControl_);
    HideMRUListEh(list, this);
    mruList_->DroppedDown = false;
    if (!Accept || !list || readOnly_ || !dataLink_->Edit()) return;
    const int index = list->ItemIndex();
    if (index < 0 || index >= list->Items()->Count()) return;
    InternalSetText(list->Items()->Get(index));
    if (Focused()) SelectAll();
}

bool TCustomDBEditEh::MRUListKey(TMessage& Message) {
    if (!mruList_->DroppedDown || !mruListControl_ || !mruListControl_->HandleAllocated()) return false;
    const TMRUListKeyEh action = MRUListKeyAction(Message, mruListControl_, Handle());
    if (action == TMRUListKeyEh::Accept || action == TMRUListKeyEh::Cancel)
        mruList_->CloseUp(action == TMRUListKeyEh::Accept);
    return action != TMRUListKeyEh::None;
}
