// The button strip of the grid's cell editor: the column's edit buttons (the extra buttons beside the default one of
// the edit style) and the width they take in a cell; the strip's layout, presses, clicks and shortcuts; and the
// keys that edit a lookup cell's key (Delete, Backspace, the special row's shortcut).
#include "grid/DBGridEhInplace.h"
#include "grid/DBLookupGridsEh.h"

#include "platform/rtl/CaseFold.h"
#include "platform/rtl/SysUtils.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Menus.h"
#include "platform/wm/Input.h"
#include "platform/wm/Queue.h"
#include "platform/wm/Window.h"

#include <climits>
#include <cmath>

using namespace vcl;

// ---- the column's edit buttons --------------------------------------------------------------------------------------

std::unique_ptr<TEditButtonsEh> TColumnEh::CreateEditButtons() {
    return std::make_unique<TEditButtonsEh>(this, ClassOf<TVisibleEditButtonEh>());
}

TEditButtonsEh* TColumnEh::EditButtons() {
    if (!editButtons_) {
        editButtons_ = CreateEditButtons();
        editButtons_->OnChangedEventHandler = TNotifyEvent(this, &TColumnEh::EditButtonChanged);
    }
    return editButtons_.get();
}

int TColumnEh::EditButtonCount() const {
    return editButtons_ ? editButtons_->Count() : 0;
}

// A button shown, hidden, widened or restyled changes the cell's strip and the editor's.
void TColumnEh::EditButtonChanged(TObject*) {
    Changed(false);
}

int TColumnEh::EditButtonsWidth() {
    TCustomDBGridEh* grid = GetGrid();
    const bool flat = grid && grid->Flat();
    const int defaultWidth = flat ? FlatButtonWidth : gdi::GetSystemMetrics(gdi::SM_CXVSCROLL);
    const int separator = flat ? 1 : 0;
    int width = ColumnEditStyle(this) != esPlain ? defaultWidth + separator : 0;
    for (int i = 0; i < EditButtonCount(); ++i) {
        TEditButtonEh* button = editButtons_->GetEditButton(i);
        if (!button->Visible()) continue;
        // As the editor lays them out: a width below 1 takes the default.
        width += (button->Width() > 0 ? button->Width() : defaultWidth) + separator;
    }
    return width;
}

// ---- the editor's strip ---------------------------------------------------------------------------------------------

namespace {

TEditButtonStyleEh InplaceButtons_DefaultStyle(TInplaceEditStyleEh Style) {
    switch (Style) {
    case esEllipsisButton: return ebsEllipsisEh;
    case esSpin: return ebsUpDownEh;
    default: return ebsDropDownEh;
    }
}

} // namespace

TColumnEh* TDBGridInplaceEdit::Inplace_Column() const {
    TCustomDBGridEh* grid = DBGrid();
    if (!grid) return nullptr;
    const int index = grid->GetSelectedIndex();
    return index >= 0 && index < grid->Columns()->Count() ? grid->Columns()->GetColumn(index) : nullptr;
}

TEditButtonControlEh* TDBGridInplaceEdit::Button() const {
    return editButtonControlList_.empty() ? nullptr : editButtonControlList_[0].EditButtonControl;
}

TEditButtonControlEh* TDBGridInplaceEdit::CreateEditButtonControl() {
    return TEditButtonControlEh::CreateForEdit(this);
}

gdi::TRect TDBGridInplaceEdit::Inplace_StripRect() const {
    TCustomDBGridEh* grid = DBGrid();
    if (grid && grid->UseRightToLeftAlignment()) return {0, 0, buttonsWidth_, Height()};
    return {Width() - buttonsWidth_, 0, Width(), Height()};
}

void TDBGridInplaceEdit::UpdateEditButtonControlList() {
    TColumnEh* column = Inplace_Column();
    TEditButtonsEh* buttons = column && column->EditButtonCount() > 0 ? column->EditButtons() : nullptr;
    ResizeEditButtonControlList(editButtonControlList_, static_cast<size_t>(buttons ? buttons->Count() : 0) + 1, this,
                                [this] { return CreateEditButtonControl(); });
    TCustomDBGridEh* grid = DBGrid();
    const bool flat = grid && grid->Flat();
    const int defaultWidth = flat ? FlatButtonWidth : gdi::GetSystemMetrics(gdi::SM_CXVSCROLL);
    const int clientHeight = ClientHeight();
    int height = INT_MAX;
    for (size_t i = 0; i < editButtonControlList_.size(); ++i) {
        TEditButtonControlLineRec& rec = editButtonControlList_[i];
        TEditButtonControlEh* control = rec.EditButtonControl;
        int width = defaultWidth;
        bool visible = false;
        TEditButtonEh* button = nullptr;
        if (i == 0) {
            visible = editStyle_ != esPlain;
            control->SetStyle(InplaceButtons_DefaultStyle(editStyle_));
            control->SetGlyph(nullptr);
            control->SetHint(std::string());
        } else {
            button = buttons->GetEditButton(static_cast<int>(i) - 1);
            visible = button->Visible();
            if (button->Width() > 0) width = button->Width();
        }
        if (!visible) width = 0;
        SetEditButtonControlLook(rec, button, visible, width, flat);
        // A button stays square while the editor is at least half as high again as it is wide.
        if (visible) height = std::min(height, std::lrint(width * 1.5) < clientHeight ? width : clientHeight);
        control->OnDown = TButtonDownEventEh(this, &TDBGridInplaceEdit::EditButtonDown);
        control->OnClick = TNotifyEvent(this, &TDBGridInplaceEdit::EditButtonClick);
        control->OnMouseMove = TMouseMoveEvent(this, &TDBGridInplaceEdit::EditButtonMouseMove);
        control->OnMouseUp = TMouseEvent(this, &TDBGridInplaceEdit::EditButtonMouseUp);
    }
    if (height == INT_MAX) height = clientHeight;
    // From the outermost column button in to the default button, which stands next to the text.
    const bool rightToLeft = grid && grid->UseRightToLeftAlignment();
    buttonsWidth_ = PlaceEditButtonControls(editButtonControlList_, rightToLeft ? 0 : Width(), height, rightToLeft);
    buttonHeight_ = height;
    for (TEditButtonControlLineRec& rec : editButtonControlList_) {
        rec.EditButtonControl->SetEnabled(true);
        rec.EditButtonControl->SetActive(true);
        rec.ButtonLine->Pen()->SetColor(gdi::clBtnFace);
    }
}

void TDBGridInplaceEdit::EditButtonDown(TObject* Sender, bool TopButton, bool& AutoRepeat, bool& Handled) {
    if (CanFocus() && !Focused()) SetFocus();
    Handled = false;
    auto* control = dynamic_cast<TEditButtonControlEh*>(Sender);
    // The press that closed this button's menu does not open it again.
    if (TakeEditDownMarkerEh(this, control)) return;
    TColumnEh* column = Inplace_Column();
    if (control && control == Button()) {
        if (column && column->OnEditButtonDown) column->OnEditButtonDown(Sender, TopButton, AutoRepeat, Handled);
        if (!Handled) ButtonDown(!TopButton);
        return;
    }
    for (size_t i = 1; i < editButtonControlList_.size() && column; ++i) {
        if (editButtonControlList_[i].EditButtonControl != control) continue;
        if (static_cast<int>(i) > column->EditButtonCount()) return;
        TEditButtonEh* button = column->EditButtons()->GetEditButton(static_cast<int>(i) - 1);
        if (button->OnDown) button->OnDown(control, TopButton, AutoRepeat, Handled);
        if (!Handled && button->DropdownMenu()) PopupEditButtonMenuEh(this, control, button->DropdownMenu());
        return;
    }
}

void TDBGridInplaceEdit::EditButtonClick(TObject* Sender) {
    bool handled = false;
    TColumnEh* column = Inplace_Column();
    const bool defaultButton = Sender && Sender == Button();
    if (defaultButton) {
        if (editStyle_ == esEllipsisButton || editStyle_ == esDropDownButton)
            if (TCustomDBGridEh* grid = DBGrid()) grid->EditButtonClick();
        if (column && column->OnEditButtonClick) column->OnEditButtonClick(Sender, handled);
    } else if (column) {
        for (size_t i = 1; i < editButtonControlList_.size(); ++i)
            if (editButtonControlList_[i].EditButtonControl == Sender &&
                static_cast<int>(i) <= column->EditButtonCount()) {
                TEditButtonEh* button = column->EditButtons()->GetEditButton(static_cast<int>(i) - 1);
                if (button->OnClick) button->OnClick(Sender, handled);
                break;
            }
    }
    if (defaultButton && !handled && droppedDown_ && !noClickCloseUp_) CloseUp(false);
    noClickCloseUp_ = false;
}

void TDBGridInplaceEdit::EditButtonMouseMove(TObject* Sender, TShiftState, int X, int Y) {
    auto* control = dynamic_cast<TEditButtonControlEh*>(Sender);
    if (control && control == Button()) Inplace_TraceMouseMoveForPopupList(control, X, Y);
}

void TDBGridInplaceEdit::EditButtonMouseUp(TObject* Sender, TMouseButton, TShiftState, int X, int Y) {
    auto* control = dynamic_cast<TControl*>(Sender);
    if (!control) return;
    if (X < 0 || X >= control->ClientWidth() || Y < 0 || Y > control->ClientHeight()) noClickCloseUp_ = false;
}

// A drag from the pressed default button into the open drop-down goes on as a press inside the list.
void TDBGridInplaceEdit::Inplace_TraceMouseMoveForPopupList(TEditButtonControlEh* Control, int X, int Y) {
    if (!listVisible_ || !activeList_ || !activeList_->Visible() || !activeList_->HandleAllocated()) return;
    if (!Control->MouseCapture()) return;
    const gdi::TPoint at = activeList_->ScreenToClient(Control->ClientToScreen({X, Y}));
    const gdi::TRect area = activeList_ == lookupList_ ? lookupList_->DataScreenRect() : activeList_->ClientRect();
    if (!gdi::PtInRect(area, at)) return;
    Control->SetMouseCapture(false);
    wm::SendMessage(activeList_->Handle(), wm::WM_LBUTTONDOWN, wm::MK_LBUTTON, wm::MAKELPARAM(at.X, at.Y));
}

// A press in the strip does not move the caret or start a selection in the text.
void TDBGridInplaceEdit::DefaultHandler(TMessage& Message) {
    if (IsMouseButtonMessage(Message.Msg) && buttonsWidth_ > 0 && HandleAllocated() && wm::GetCapture() != Handle()) {
        const gdi::TPoint p{wm::GET_X_LPARAM(Message.LParam), wm::GET_Y_LPARAM(Message.LParam)};
        if (gdi::PtInRect(Inplace_StripRect(), p)) return;
    }
    TInplaceEdit::DefaultHandler(Message);
}

// ---- keys -----------------------------------------------------------------------------------------------------------

bool TDBGridInplaceEdit::Inplace_ShortCutKey(uint16_t Key, TShiftState Shift, TColumnEh* Column) {
    TShortCut shortCut = Key;
    if (Shift.Contains(ssShift)) shortCut |= scShift;
    if (Shift.Contains(ssCtrl)) shortCut |= scCtrl;
    if (Shift.Contains(ssAlt)) shortCut |= scAlt;
    if (shortCut == 0) return false;
    TCustomDBGridEh* grid = DBGrid();
    // The special row of a lookup cell: its text and key, as if chosen in the list.
    TSpecRowEh* spec = Column->DropDownSpecRow();
    if (grid && editStyle_ == esLookupGrid && spec->Visible() && spec->ShortCut == shortCut &&
        Column->CanModify(true)) {
        const std::string text = spec->GetCellText(0);
        SetText(text);
        grid->EditText = text;
        grid->EditKeyValue = spec->Value();
        grid->DataLink()->Modified();
        if (lookupList_ && listVisible_ && activeList_ == lookupList_) lookupList_->SetKeyValue(spec->Value());
        SelectAll();
        return true;
    }
    for (int i = 0; i < Column->EditButtonCount(); ++i) {
        TEditButtonEh* button = Column->EditButtons()->GetEditButton(i);
        if (button->ShortCut != shortCut) continue;
        if (static_cast<size_t>(i) + 1 >= editButtonControlList_.size()) UpdateEditButtonControlList();
        if (static_cast<size_t>(i) + 1 >= editButtonControlList_.size()) return true;
        TEditButtonControlEh* control = editButtonControlList_[static_cast<size_t>(i) + 1].EditButtonControl;
        bool autoRepeat = false;
        control->EditButtonDown(true, autoRepeat);
        EditButtonClick(control);
        return true;
    }
    return false;
}

// The grid's edit text follows the editor's, and the key and the open list follow the text: the lookup record whose
// result text it is (no key when none is), or the first pick-list line that equals it.
void TDBGridInplaceEdit::Inplace_RelocateList(TColumnEh* Column) {
    TCustomDBGridEh* grid = DBGrid();
    if (!grid || !Column->CanModify(true)) return;
    const std::string text = Text();
    grid->EditText = text;
    if (editStyle_ == esLookupGrid) {
        db::TField* field = Column->Field();
        db::TDataSet* lookup = Column->UsedLookupDataSet();
        rtl::Variant key = rtl::Null();
        if (field && lookup && lookup->Locate(field->LookupResultField, rtl::Variant(text), db::loCaseInsensitive))
            key = lookup->FieldValues(field->LookupKeyFields);
        grid->EditKeyValue = key;
        if (lookupList_ && listVisible_ && activeList_ == lookupList_) lookupList_->SetKeyValue(key);
    } else if (pickList_ && listVisible_ && activeList_ == pickList_.get()) {
        int found = -1;
        for (int i = 0; i < pickList_->Items()->Count() && found < 0; ++i)
            if (rtl::SameTextFolded(pickList_->Items()->Get(i), text)) found = i;
        pickList_->SetItemIndex(found);
    }
}

// Delete and Backspace on a lookup or key pick-list cell, whose text stands for a key: the whole text deleted clears
// the key; otherwise only a column that takes texts outside its list (OnNotInList) edits the text.
bool TDBGridInplaceEdit::Inplace_ListColumnKey(uint16_t& Key, TShiftState Shift, TColumnEh* Column) {
    if ((Key != wm::VK_DELETE && Key != wm::VK_BACK) || !Shift.Empty() || ReadOnly()) return false;
    const TColumnEhType type = Column->GetColumnType();
    TCustomDBGridEh* grid = DBGrid();
    if (!grid || (type != ctLookupField && type != ctKeyPickList)) return false;
    const bool notInList = static_cast<bool>(Column->OnNotInList);
    if (Key == wm::VK_DELETE) {
        const bool wholeText = SelStart() == 0 && SelLength() == GetTextLen();
        if (wholeText && Column->CanModify(true)) {
            db::TField* field = Column->Field();
            if (editStyle_ == esLookupGrid && field && field->DataSet()) {
                std::vector<db::TField*> keys;
                try {
                    keys = field->DataSet()->GetFieldList(field->KeyFields);
                } catch (const db::EDatabaseError&) {
                }
                if (!keys.empty() && AllFieldsCanModify(keys)) {
                    grid->DataLink()->Edit();
                    grid->DataLink()->Modified();
                    grid->EditKeyValue = rtl::Null();
                    grid->EditText.clear();
                    SetText(std::string());
                    if (lookupList_ && listVisible_ && activeList_ == lookupList_)
                        lookupList_->SetKeyValue(rtl::Null());
                }
            } else if (editStyle_ == esPickListBox && type == ctKeyPickList) {
                SetText(std::string());
                grid->EditText.clear();
            }
            Key = 0;
            return true;
        }
        if (!notInList) {
            Key = 0;
            return true;
        }
        // The selection goes, or else the character after the caret (never both, as in any edit), and the key
        // follows the text.
        const int start = SelStart();
        std::string text = Text();
        const size_t from = static_cast<size_t>(start);
        size_t count = static_cast<size_t>(SelLength());
        if (count == 0 && from < text.size()) {
            count = 1;
            while (from + count < text.size() && (static_cast<unsigned char>(text[from + count]) & 0xC0) == 0x80)
                ++count;
        }
        text.erase(from, count);
        SetText(text);
        SetSelStart(start);
        Inplace_RelocateList(Column);
        Key = 0;
        return true;
    }
    // Backspace. Its character message would delete in the edit control: it goes with the key.
    if (HandleAllocated()) {
        wm::MSG msg;
        wm::PeekMessage(&msg, Handle(), wm::WM_CHAR, wm::WM_CHAR, wm::PM_REMOVE);
    }
    if (!notInList) {
        Key = wm::VK_LEFT;
        return false;
    }
    int start = SelStart();
    std::string text = Text();
    text.erase(static_cast<size_t>(start), static_cast<size_t>(SelLength()));
    grid->DataLink()->Edit();
    if (start > 0) {
        // One whole character before the caret.
        int from = start - 1;
        while (from > 0 && (static_cast<unsigned char>(text[static_cast<size_t>(from)]) & 0xC0) == 0x80) --from;
        text.erase(static_cast<size_t>(from), static_cast<size_t>(start - from));
        start = from;
    }
    SetText(text);
    SetSelStart(start);
    Inplace_RelocateList(Column);
    Key = 0;
    return true;
}
