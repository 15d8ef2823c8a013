// The combo box edit (TCustomDBComboBoxEh): text and key mode, the item index following the text or the key,
// incremental search, stepping, the drop-down list with its resize memory, and posting with OnNotInList.
#include "grid/DBCtrlsEh.h"

#include "grid/DBGridEhInplace.h"
#include "platform/rtl/CaseFold.h"
#include "platform/vcl/Clipbrd.h"
#include "platform/wm/Clipboard.h"
#include "platform/wm/Input.h"
#include "platform/wm/Queue.h"
#include "platform/wm/Window.h"

#include <algorithm>

using namespace vcl;

namespace {

// The first of the usable items (below Count) that is Text ignoring the case of letters of every script; -1 when none.
int ComboBox_ItemOf(const rtl::TStrings& Items, int Count, std::string_view Text) {
    // Both limits are needed: Count may exclude items without a key, and may be out of date while
    // a list is changing. With duplicates the lowest index wins, so "RED" in a list of "Red" and
    // "red" gives 0.
    for (int i = 0; i < Count && i < Items.Count(); ++i)
        if (rtl::SameTextFolded(Items.Get(i), Text)) return i;
    return -1;
}

} // namespace

void TDropDownBoxEh::Assign(TPersistent* Source) {
    if (auto* box = dynamic_cast<TDropDownBoxEh*>(Source)) {
        Align = box->Align;
        Rows = box->Rows;
        Width = box->Width;
        Sizable = box->Sizable;
        return;
    }
    TPersistent::Assign(Source);
}

TCustomDBComboBoxEh::TCustomDBComboBoxEh(TComponent* AOwner) : TCustomDBEditEh(AOwner) {
    dropDownBox_ = std::make_unique<TDropDownBoxEh>();
    items_ = std::make_unique<rtl::TStringList>();
    keyItems_ = std::make_unique<rtl::TStringList>();
    // Hooked up after both lists exist, because either handler runs UpdateItems, which reads both
    // of them.
    items_->OnChange = [this] { ComboBox_ItemsChanged(this); };
    keyItems_->OnChange = [this] { ComboBox_KeyItemsChanged(this); };
    // Builds the button again from here: a virtual call made while the base was being constructed
    // would not have reached this class's CreateEditButton.
    RecreateEditButton();
    // The edit image shows the picture of the item index: none yet.
    EditImage()->SetImageIndex(itemIndex_);
}

TCustomDBComboBoxEh::~TCustomDBComboBoxEh() {
    // The handlers capture this object, so they are removed before the lists are destroyed and can
    // no longer call into it.
    items_->OnChange = nullptr;
    keyItems_->OnChange = nullptr;
}

std::unique_ptr<TEditButtonEh> TCustomDBComboBoxEh::CreateEditButton() {
    return std::make_unique<TVisibleEditButtonEh>(this);
}

void TCustomDBComboBoxEh::DescribeClass(TClassBuilder& p) {
    p.Message(CM_CANCELMODE, &TCustomDBComboBoxEh::ComboBox_DropDownMessage);
    p.Message(CM_WANTSPECIALKEY, &TCustomDBComboBoxEh::ComboBox_DropDownMessage);
    p.Message(wm::WM_KILLFOCUS, &TCustomDBComboBoxEh::ComboBox_DropDownMessage);
    p.Message(wm::WM_PASTE, &TCustomDBComboBoxEh::ComboBox_WMPaste);
    p.Message(wm::WM_SETCURSOR, &TCustomDBComboBoxEh::ComboBox_WMSetCursor);
}

// ---- lists ---------------------------------------------------------------------------------------------------------

void TCustomDBComboBoxEh::UpdateItems() {
    itemsCount_ = items_->Count();
    keyMode_ = false;
    if (keyItems_->Count() > 0) {
        keyMode_ = true;
        itemsCount_ = std::min(items_->Count(), keyItems_->Count());
        settingText_ = true;
        TCustomMaskEdit::SetText("");
        settingText_ = false;
    }
    UpdateControlReadOnly();
}

// Finds the line from the shown text and passes it to the edit image and, when open, to the list.
// Duplicated texts resolve to the first one, which is why the methods that already know the index
// do not use this.
void TCustomDBComboBoxEh::UpdateItemIndex() {
    itemIndex_ = ComboBox_ItemOf(*items_, itemsCount_, EditText());
    EditImage()->SetImageIndex(itemIndex_);
    if (listVisible_ && popupList_) popupList_->SetItemIndex(itemIndex_);
}

void TCustomDBComboBoxEh::ComboBox_ItemsChanged(TObject*) {
    UpdateItems();
    UpdateItemIndex();
    ResetMaxLength();
}

void TCustomDBComboBoxEh::ComboBox_KeyItemsChanged(TObject*) {
    UpdateItems();
    UpdateItemIndex();
    ResetMaxLength();
    // Other keys can give the stored value another line, or a first one, so the value is read
    // again. This has to follow UpdateItems, which sets the mode that DataChanged depends on.
    DataChange(this);
}

void TCustomDBComboBoxEh::UpdateControlReadOnly() {
    // Key mode keeps the underlying edit read-only so that characters cannot be inserted into an
    // item's text. Choosing a line still works, because it sets the text from code and checks
    // ReadOnly() or the link separately.
    TCustomMaskEdit::SetReadOnly(!DataLink()->Editing() || ReadOnly() || keyMode_);
}

void TCustomDBComboBoxEh::ResetMaxLength() {
    if (keyMode_) {
        // The length limit concerns what is stored, but in key mode the edit shows the item, which
        // may be longer than its key. A limit left over from text mode is therefore lifted.
        if (MaxLength() > 0) SetMaxLength(0);
        return;
    }
    TCustomDBEditEh::ResetMaxLength();
}

vcl::TAlignment TCustomDBComboBoxEh::DefaultAlignment() {
    return keyMode_ ? taLeftJustify : TCustomDBEditEh::DefaultAlignment();
}

bool TCustomDBComboBoxEh::IsValidChar(char32_t InputChar) {
    // Characters typed in key mode are search input and do not end up in the field, so the base's
    // check does not apply: letters may search the items of a numeric key.
    return keyMode_ || TCustomDBEditEh::IsValidChar(InputChar);
}

rtl::Variant TCustomDBComboBoxEh::GetVariantValue() {
    return keyMode_ ? keyValue_ : TCustomDBEditEh::GetVariantValue();
}

std::string TCustomDBComboBoxEh::ConvertDataText(const std::string& Text) const {
    if (!keyMode_) return Text;
    const int index = keyItems_->IndexOf(Text);
    // A key that is unknown, or that lies beyond the paired lines, gives an empty text. With items
    // A and B and keys 1, 2 and 3, the key 3 is at index 2, which is not below itemsCount_ 2.
    return index >= 0 && index < itemsCount_ ? items_->Get(index) : std::string();
}

// ---- value and text ------------------------------------------------------------------------------------------------

void TCustomDBComboBoxEh::DataChanged() {
    db::TField* field = Field();
    if (field) {
        if (TakeFieldAlignment(field)) Invalidate();
        if (!AssignedValues().Contains(evEditMaskEh)) TCustomMaskEdit::SetEditMask(keyMode_ ? "" : field->EditMask());
        // Free text takes no more characters than a text field holds.
        const bool textField = field->DataType() == db::ftString || field->DataType() == db::ftWideString;
        if (!keyMode_ && textField && MaxLength() == 0 && !ComponentState().Contains(csDesigning))
            SetMaxLength(field->Size());
        // While the edit has the focus and can be changed it shows the field's editable text,
        // otherwise the formatted display text. Key mode takes the first path in both cases, since
        // the lookup needs the plain key and not a formatted one.
        if ((HoldsFocus() && DataLink()->CanModify()) || keyMode_)
            InternalSetValue(field->IsNull() ? rtl::Null() : rtl::Variant(field->Text()));
        else
            SetEditText(field->DisplayText());
    } else if (DataIndepended()) {
        if (!AssignedValues().Contains(evEditMaskEh)) TCustomMaskEdit::SetEditMask("");
        if (keyMode_)
            InternalSetValue(DataLink()->DataIndependentValue());
        else
            SetEditText(VariantEditText(DataLink()->DataIndependentValue()));
    } else {
        SetEditText("");
    }
    // In key mode the value chose the line (InternalSetValue); a text shown in text mode finds its line.
    if (!keyMode_) UpdateItemIndex();
    // Cleared last, as setting the text above may have raised the flag though the user changed
    // nothing.
    SetModified(false);
}

// In key mode the value is looked up among the keys and the matching item becomes the text. A
// value without a line is still kept in keyValue_: the edit shows an empty text with index -1, yet
// posting writes the value back as it was instead of losing it.
void TCustomDBComboBoxEh::InternalSetValue(const rtl::Variant& AValue) {
    if (!keyMode_) {
        TCustomDBEditEh::InternalSetValue(AValue);
        UpdateItemIndex();
        return;
    }
    keyValue_ = AValue;
    std::string text;
    if (rtl::VarIsNull(AValue) || rtl::VarIsEmpty(AValue)) {
        itemIndex_ = -1;
    } else {
        const int index = keyItems_->IndexOf(VariantEditText(AValue));
        itemIndex_ = index >= 0 && index < itemsCount_ ? index : -1;
        if (itemIndex_ >= 0) text = items_->Get(itemIndex_);
    }
    EditImage()->SetImageIndex(itemIndex_);
    if (listVisible_ && popupList_) popupList_->SetItemIndex(itemIndex_);
    settingText_ = true;
    TCustomMaskEdit::SetText(text);
    settingText_ = false;
}

// In key mode a text has to name an item, ignoring case; any other text leaves value and display
// untouched. A match takes the key of that line but shows the text in the spelling that was passed
// in.
void TCustomDBComboBoxEh::InternalSetText(const std::string& AText) {
    if (!keyMode_) {
        TCustomDBEditEh::InternalSetText(AText);
        UpdateItemIndex();
        return;
    }
    const int index = ComboBox_ItemOf(*items_, itemsCount_, AText);
    if (index < 0) return;
    itemIndex_ = index;
    keyValue_ = rtl::Variant(keyItems_->Get(index));
    EditImage()->SetImageIndex(itemIndex_);
    if (listVisible_ && popupList_) popupList_->SetItemIndex(itemIndex_);
    settingText_ = true;
    TCustomMaskEdit::SetText(AText);
    settingText_ = false;
}

// Makes a line the current one together with its key, image, text and list selection, then marks
// the edit as changed. Nothing is written to the field yet; that is UpdateData's task. An index
// out of range clears the choice: -1, an empty text and, in key mode, a Null key.
void TCustomDBComboBoxEh::InternalSetItemIndex(int Index) {
    if (Index == itemIndex_) return;
    if (Index < 0 || Index >= itemsCount_) {
        itemIndex_ = -1;
        if (keyMode_) keyValue_ = rtl::Null();
    } else {
        itemIndex_ = Index;
        if (keyMode_) keyValue_ = rtl::Variant(keyItems_->Get(Index));
    }
    EditImage()->SetImageIndex(itemIndex_);
    if (listVisible_ && popupList_) popupList_->SetItemIndex(itemIndex_);
    // settingText_ keeps Change from searching for the line again. With the items A, B, A,
    // choosing index 2 sets the text A, and a search would move the index back to 0.
    settingText_ = true;
    TCustomMaskEdit::SetText(itemIndex_ < 0 ? std::string() : items_->Get(itemIndex_));
    settingText_ = false;
    DataLink()->Modified();
    SetModified(true);
}

void TCustomDBComboBoxEh::SetItemIndex(int Value) {
    // At design time a bound combo box ignores the new index, so that the designer does not edit
    // the user's data.
    if (ComponentState().Contains(csDesigning) && !DataIndepended()) return;
    // The data set is put into editing before the change, and the value is posted straight away
    // rather than when the focus leaves.
    if (!DataIndepended() && DataSource() && DataSource()->DataSet()) DataSource()->DataSet()->Edit();
    InternalSetItemIndex(Value);
    try {
        UpdateData();
    } catch (...) {
        // If posting fails, the link reloads the stored value, so that the edit does not go on
        // showing a choice that was refused.
        DataLink()->Reset();
        throw;
    }
}

void TCustomDBComboBoxEh::InternalUpdatePostData() {
    if (!DataIndepended() || keyMode_) {
        // What is posted in key mode is the key, not the item shown. With the item Red and the key
        // 1, the field receives 1.
        DataLink()->SetText(keyMode_ ? VariantEditText(keyValue_) : GetText());
        return;
    }
    DataLink()->SetText(EditText());
}

void TCustomDBComboBoxEh::UpdateData() {
    // Runs before the base posts, so the handler can still alter the text or extend the lists. It
    // is called whenever no line is current, which in key mode includes an empty value. Unless the
    // handler sets recheck, the value is posted as it stands.
    if (OnNotInList && itemIndex_ == -1) {
        bool recheck = false;
        OnNotInList(this, EditText(), recheck);
        // Asked to look again (the handler added the text to the lists): the item the text now is gives the text its
        // own spelling and, in key mode, the key that is posted.
        if (const int index = recheck ? ComboBox_ItemOf(*items_, itemsCount_, EditText()) : -1; index >= 0) {
            itemIndex_ = -1; // the lists' change notification may have taken the index already
            InternalSetItemIndex(index);
        }
    }
    TCustomDBEditEh::UpdateData();
}

// Key mode sets Null instead of an empty text, because InternalSetText ignores a text that matches
// no item and the old key would survive.
void TCustomDBComboBoxEh::Clear() {
    if (keyMode_)
        SetValue(rtl::Null());
    else
        SetText("");
}

void TCustomDBComboBoxEh::Change() {
    TCustomDBEditEh::Change();
    // Typing in text mode moves the index along with the text. Text set by this class is skipped,
    // since the index has been settled by then, and in key mode the index comes from the key.
    if (!settingText_ && !keyMode_) UpdateItemIndex();
}

std::string TCustomDBComboBoxEh::GetDisplayTextForPaintCopy() {
    // Reads the field directly instead of the edit's text, because the copy may be painted for
    // another record than the one being edited.
    if (db::TField* field = Field())
        return ApplyCharCase(keyMode_ ? ConvertDataText(field->Text()) : field->DisplayText());
    return TCustomDBEditEh::GetDisplayTextForPaintCopy();
}

// ---- searching and stepping ----------------------------------------------------------------------------------------

bool TCustomDBComboBoxEh::LocateStr(const std::string& Str, bool PartialKey) {
    const int old = itemIndex_;
    try {
        if (!EditCanModify()) return false;
        int found = -1;
        for (int i = 0; i < itemsCount_ && found < 0; ++i) {
            const std::string item = items_->Get(i);
            if (PartialKey ? rtl::StartsWithFolded(item, Str) : rtl::SameTextFolded(item, Str)) found = i;
        }
        if (found >= 0) {
            InternalSetItemIndex(found);
            SelectSearchedRest(Str);
        } else if (!keyMode_) {
            // Without a match, text mode keeps the typed text and just drops the index, while key
            // mode stays on its old item, as it cannot hold a text outside the list.
            itemIndex_ = -1;
            EditImage()->SetImageIndex(-1);
        }
    } catch (const rtl::Exception&) {
        // An exception from the library is absorbed and the old index restored, so the caller gets
        // false.
        itemIndex_ = old;
    }
    return itemIndex_ != old;
}

void TCustomDBComboBoxEh::ProcessSearchStr(const std::string& Str) {
    if ((!DataIndepended() && !Field()) || !EditCanModify()) return;
    // The helper joins the new input to what has been searched so far. When it gives no search
    // text, the current line stays.
    if (const auto searched = IncrementalSearchText(Str)) LocateStr(*searched, true);
}

// Steps one line and stops at the ends without wrapping. With no current line, up goes to the last
// item and down to the first: with 3 items that is 2 and 0. An empty list leaves the index at -1.
void TCustomDBComboBoxEh::SelectNextValue(bool IsPrior) {
    if (!EditCanModify()) return;
    int index = itemIndex_;
    if (IsPrior) {
        if (index > 0)
            --index;
        else if (index == -1)
            index = itemsCount_ - 1;
    } else if (index < itemsCount_ - 1) {
        ++index;
    }
    if (index == itemIndex_) return;
    InternalSetItemIndex(index);
    if (HandleAllocated()) SelectAll();
}

// ---- keys and mouse ------------------------------------------------------------------------------------------------

void TCustomDBComboBoxEh::KeyDown(uint16_t& Key, TShiftState Shift) {
    // The arrows step the value while the list is closed; with Alt they go on to the base. In a
    // word-wrapped edit they are also needed to move between lines, so there they step just when
    // the selection is as long as the text.
    if ((Key == wm::VK_UP || Key == wm::VK_DOWN) && !listVisible_ && !ReadOnly() && !Shift.Contains(ssAlt) &&
        (!WordWrap() || (HandleAllocated() && SelLength() == static_cast<int>(EditText().size())))) {
        if (EditCanModify()) SelectNextValue(Key == wm::VK_UP);
        Key = 0;
        return;
    }
    // Delete in key mode sets the value to Null, unless a required field forbids it. The key is
    // swallowed even when nothing was cleared, since deleting characters from an item's text has
    // no meaning here.
    if (Key == wm::VK_DELETE && keyMode_ && !ReadOnly()) {
        const bool required = Field() && Field()->Required();
        if ((DataIndepended() || (Field() && !required)) && EditCanModify()) {
            InternalSetValue(rtl::Null());
            DataLink()->Modified();
            SetModified(true);
        }
        Key = 0;
        return;
    }
    TCustomDBEditEh::KeyDown(Key, Shift);
}

void TCustomDBComboBoxEh::KeyPress(char32_t& Key) {
    // Enter and Escape belong to the open list: Enter takes its selection and Escape discards it.
    // Zeroing the key keeps the edit from treating it as its own.
    if (listVisible_ && (Key == '\r' || Key == 27)) {
        CloseUp(Key == '\r');
        Key = 0;
        return;
    }
    // Opens the list before the character is searched for, so that the selection in the list
    // follows the item found.
    if (Key >= 32 && dropDownBox_->AutoDrop && !listVisible_) DropDown();
    if (keyMode_ && (Key == 8 || Key > 31)) {
        // The user's key handlers come first and may take the key, in which case no search is
        // made.
        if (KeyPressSwallowedByHandlers(Key)) return;
        if (!ReadOnly()) {
            std::string typed;
            if (Key == 8)
                typed = "\b";
            else
                typed += rtl::Utf8Char(Key);
            ProcessSearchStr(typed);
        }
        // The character has served as search input, so it must not reach the edit as text.
        Key = 0;
        return;
    }
    TCustomDBEditEh::KeyPress(Key);
}

void TCustomDBComboBoxEh::WndProc(TMessage& Message) {
    if (listVisible_ && popupList_ && popupList_->HandleAllocated() &&
        (Message.Msg == wm::WM_KEYDOWN || Message.Msg == wm::WM_SYSKEYDOWN || Message.Msg == wm::WM_CHAR)) {
        const unsigned key = static_cast<unsigned>(Message.WParam);
        const bool ctrl = wm::GetKeyState(wm::VK_CONTROL) < 0;
        const bool alt = wm::GetKeyState(wm::VK_MENU) < 0;
        // WM_CHAR is excluded because its parameter is a character and not a key: '&' has the code
        // 38 and would be taken for one of the keys below. Keys 35 and 36 go to the list with Ctrl
        // held; without it they stay with the edit.
        if (Message.Msg != wm::WM_CHAR && !alt &&
            (key == 33 || key == 34 || key == 38 || key == 40 || ((key == 35 || key == 36) && ctrl))) {
            // The list only moves its own selection: Enter takes it, Escape leaves the edit's item as it was.
            wm::SendMessage(popupList_->Handle(), Message.Msg, Message.WParam, Message.LParam);
            return;
        }
    }
    if (Message.Msg != wm::WM_CHAR || keyMode_) {
        TCustomDBEditEh::WndProc(Message);
        return;
    }
    // Text mode: after the character reached the text, an item completes it (not in a read-only edit).
    TypeAndComplete(
        Message, [this] { return ReadOnly(); }, [this] { ProcessSearchStr(""); },
        [this](const std::string& Text) { return LocateStr(Text, false); });
}

void TCustomDBComboBoxEh::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    // A press on the text opens the list, the next press on it closes the list again without choosing.
    if (keyMode_ && Button == mbLeft && !Shift.Contains(ssDouble)) {
        if (listVisible_) {
            CloseUp(false);
        } else if (ButtonEnabled()) {
            // The focus is taken before the list opens, because the keys for the list arrive
            // through this edit's WndProc.
            if (CanFocus() && !Focused()) SetFocus();
            DropDown();
        }
        return;
    }
    TCustomDBEditEh::MouseDown(Button, Shift, X, Y);
}

TWinControl* TCustomDBComboBoxEh::DropDownForDrag(gdi::TRect& ScreenArea) {
    // Answers null and leaves ScreenArea alone unless the list is open and has a window. The area
    // is that of the list's client rectangle, in screen coordinates.
    if (!listVisible_ || !popupList_ || !popupList_->HandleAllocated()) return nullptr;
    const gdi::TRect client = popupList_->ClientRect();
    const gdi::TPoint tl = popupList_->ClientToScreen({client.Left, client.Top});
    ScreenArea = {tl.X, tl.Y, tl.X + client.Width(), tl.Y + client.Height()};
    return popupList_;
}

// In key mode the text is chosen, never typed: the mouse does not place the caret, and the arrow shows over it all.
void TCustomDBComboBoxEh::DefaultHandler(TMessage& Message) {
    if (keyMode_ && DropTextMouseMessage(Message)) return;
    TCustomDBEditEh::DefaultHandler(Message);
}

void TCustomDBComboBoxEh::ComboBox_WMSetCursor(TMessage& Message) {
    if (keyMode_) {
        wm::SetCursor(wm::LoadCursor(nullptr, wm::IDC_ARROW));
        // A non-zero result tells Windows that the cursor is set, otherwise the edit's own
        // handling would bring back the text caret cursor.
        Message.Result = 1;
        return;
    }
    DispatchFrom(ClassOf<inherited>(), Message);
}

bool TCustomDBComboBoxEh::ComboBox_WheelStep(TShiftState Shift, bool Prior) {
    if (listVisible_ && popupList_ && popupList_->HandleAllocated()) {
        // With the list open the wheel moves the list's selection and leaves the value alone until
        // the list is accepted. The index is held within the usable lines: with 5 items, turning
        // down at 4 stays at 4. The turn counts as handled even there, so it does not pass to the
        // parent.
        const int index = std::clamp(popupList_->ItemIndex() + (Prior ? -1 : 1), 0, std::max(0, itemsCount_ - 1));
        popupList_->SetItemIndex(index);
        return true;
    }
    // Only the box with the focus steps its value; the wheel turned over another passes on to its parent.
    if (!Focused() || Shift.Contains(ssShift) || Shift.Contains(ssCtrl) || Shift.Contains(ssAlt) || ReadOnly())
        return false;
    // Stepping changes the value, so the link has to allow editing first. If it refuses, false
    // lets the wheel pass on.
    if (!DataLink()->Edit()) return false;
    SelectNextValue(Prior);
    return true;
}

bool TCustomDBComboBoxEh::DoMouseWheelDown(TShiftState Shift, gdi::TPoint MousePos) {
    if (TCustomDBEditEh::DoMouseWheelDown(Shift, MousePos)) return true;
    return ComboBox_WheelStep(Shift, false);
}

bool TCustomDBComboBoxEh::DoMouseWheelUp(TShiftState Shift, gdi::TPoint MousePos) {
    if (TCustomDBEditEh::DoMouseWheelUp(Shift, MousePos)) return true;
    return ComboBox_WheelStep(Shift, true);
}

void TCustomDBComboBoxEh::ButtonDown(bool IsDownButton) {
    ListButtonDown(IsDownButton, listVisible_, [this](bool Prior) { SelectNextValue(Prior); });
}

// ---- the drop-down list --------------------------------------------------------------------------------------------

TPopupListboxEh* TCustomDBComboBoxEh::GetPopupListbox() {
    // The list is created on first use and kept for later openings. This control owns it, so it is
    // freed along with it, and it is hidden before it gets a parent so that it does not appear too
    // early.
    if (!popupList_) {
        popupList_ = new TPopupListboxEh(this);
        popupList_->SetVisible(false);
        popupList_->SetCtl3D(true);
        popupList_->SetParent(this);
        popupList_->OnMouseUp = TMouseEvent(this, &TCustomDBComboBoxEh::ComboBox_ListMouseUp);
    }
    return popupList_;
}

void TCustomDBComboBoxEh::ComboBox_ListMouseUp(TObject*, TMouseButton Button, TShiftState, int X, int Y) {
    // Releasing the button inside the list accepts the selection; releasing it outside, after
    // dragging away, closes the list without choosing.
    if (Button == mbLeft) CloseUp(gdi::PtInRect(popupList_->ClientRect(), {X, Y}));
}

void TCustomDBComboBoxEh::DropDown() {
    if (listVisible_) return;
    TCustomDBEditEh::DropDown();
    // Called before the list is filled, so a handler can still supply the items for this opening.
    if (OnDropDown) OnDropDown(this);
    TPopupListboxEh* list = GetPopupListbox();
    list->SetColor(Color());
    list->SetFont(Font());
    // The window is created before anything is measured, since row height, text width and borders
    // are read from it below.
    list->HandleNeeded();
    // The edit image's list gives each item its image; a taller image can make the rows as tall as it.
    vcl::TCustomImageList* images = EditImage()->Images();
    list->SetImageList(images);
    if (images && EditImage()->UseImageHeight() && list->GetTextHeight() < images->Height() + 1)
        list->SetItemHeight(images->Height());
    list->Items()->Clear();
    for (int i = 0; i < itemsCount_; ++i) list->Items()->Add(items_->Get(i));
    list->SetItemIndex(itemIndex_);
    // Shows as many rows as there are items, up to Rows and at least one. With Rows at 7, 3 items
    // give 3 rows, 20 give 7 and an empty list gives 1.
    const int rows = std::min(dropDownBox_->Rows, std::max(itemsCount_, 1));
    list->SetRowCount(rows);
    int width = Width();
    // A width of -1 fits the list to its widest item: a text 120 wide with images 16 wide gives
    // 120 + 5 + 16 + 4 = 145, plus the list's borders and scroll bar. A positive width is used as
    // given, and other values keep the edit's width.
    if (dropDownBox_->Width == -1) {
        int widest = 0;
        for (int i = 0; i < itemsCount_; ++i) widest = std::max(widest, list->Canvas()->TextWidth(items_->Get(i)));
        width = widest + 5 + (list->Width() - list->ClientWidth());
        if (EditImage()->Images()) width += EditImage()->Images()->Width() + 4;
    } else if (dropDownBox_->Width > 0) {
        width = dropDownBox_->Width;
    }
    // The list is never narrower than the edit, so a smaller Width from the settings has no
    // effect.
    list->SetBounds(list->Left(), list->Top(), std::max(width, Width()), list->Height());
    ShowDropDownList(list, dropDownBox_->Align);
    list->SizeGrip()->SetVisible(dropDownBox_->Sizable);
    listVisible_ = true;
    droppedDown_ = true;
    // Reset at the end, after the sizing done by this method, so that CloseUp remembers a size
    // just when the list was resized while open.
    list->SizeGripResized = false;
}

void TCustomDBComboBoxEh::CloseUp(bool Accept) {
    if (!listVisible_) return;
    if (wm::GetCapture()) wm::ReleaseCapture();
    TPopupListboxEh* list = popupList_;
    // The selection is read before the list is hidden and used further down, once the edit is back
    // in its closed state.
    const int chosen = list->ItemIndex();
    HideDropDownList(list);
    // A list resized by its grip passes its size on to the next opening. This overwrites the
    // settings, so a Width of -1 becomes a fixed width from then on.
    if (list->SizeGripResized) {
        dropDownBox_->Rows = list->RowCount();
        dropDownBox_->Width = list->Width();
    }
    if (HandleAllocated() && list->HandleAllocated() && wm::GetFocus() == list->Handle()) wm::SetFocus(Handle());
    // Cleared before the choice is applied, so that InternalSetItemIndex no longer updates the
    // hidden list.
    listVisible_ = false;
    TCustomDBEditEh::CloseUp(Accept);
    droppedDown_ = false;
    PostDropDownButtonMarker();
    // Accepting still needs an edit that is not read-only and a link that agrees to edit. If
    // either refuses, the list closes and the value stays, but OnCloseUp is still told Accept as
    // it was passed.
    if (Accept && !ReadOnly() && DataLink()->Edit()) {
        InternalSetItemIndex(chosen);
        if (Focused()) SelectAll();
    }
    if (OnCloseUp) OnCloseUp(this, Accept);
}

void TCustomDBComboBoxEh::ComboBox_DropDownMessage(TMessage& Message) {
    DropDownCloseUpMessage(Message, popupList_, listVisible_);
}

void TCustomDBComboBoxEh::ComboBox_WMPaste(TMessage& Message) {
    if (!keyMode_) {
        DispatchFrom(ClassOf<inherited>(), Message);
        return;
    }
    // A paste in key mode is treated as typed search text and can select a matching item. The
    // pasted text itself does not go into the edit.
    if (Clipboard()->HasFormat(wm::CF_TEXT)) ProcessSearchStr(Clipboard()->AsText());
}

void TDropDownBoxEh::DescribeClass(TClassBuilder& p) {
    p.Prop("Align", &TDropDownBoxEh::Align).Default(daLeft);
    p.Prop("AutoDrop", &TDropDownBoxEh::AutoDrop).Default(false);
    p.Prop("Rows", &TDropDownBoxEh::Rows).Default(7);
    p.Prop("Sizable", &TDropDownBoxEh::Sizable).Default(false);
    p.Prop("Width", &TDropDownBoxEh::Width).Default(0);
}

void TDBComboBoxEh::DescribeClass(TClassBuilder& p) {
    Publish(p, {"BiDiMode", "ParentBiDiMode"});
    using C = TDBComboBoxEh;
    PublishEditProperties(p, {"PasswordChar", "WantReturns", "WantTabs"});
    p.Prop<C>(
        "Items", [](const C& c) { return static_cast<rtl::TStrings*>(c.Items()); },
        [](C& c, rtl::TStrings* v) { c.SetItems(v); });
    // Assigning the keys changes keyItems_, whose notification turns key mode on or off and loads
    // the value again.
    p.Prop<C>(
        "KeyItems", [](const C& c) { return static_cast<rtl::TStrings*>(c.KeyItems()); },
        [](C& c, rtl::TStrings* v) { c.SetKeyItems(v); });
    p.Prop("DropDownBox", &C::DropDownBox, &C::SetDropDownBox);
    // The edit image's list; setting one shows the image.
    p.Prop<C>(
        "Images", [](const C& c) { return c.EditImage()->Images(); },
        [](C& c, TCustomImageList* v) {
            c.EditImage()->SetImages(v);
            // Taking the list away leaves the image's visibility as it is.
            if (v) c.EditImage()->SetVisible(true);
        });
    p.Prop("OnCloseUp", &C::OnCloseUp);
    p.Prop("OnDropDown", &C::OnDropDown);
    p.Prop("OnNotInList", &C::OnNotInList);
}
