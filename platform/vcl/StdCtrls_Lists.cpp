// TCustomListBox and TCustomComboBox: their Items (the window's list while there is a window, a list of their own
// before and between windows), selections, owner drawing and the combo box's subclassed edit part and list.
#include "platform/vcl/StdCtrls.h"
#include "platform/vcl/StdCtrlsPrivate.h"

#include "platform/gdi/Dc.h"
#include "platform/gdi/Draw.h"
#include "platform/wm/Input.h"
#include "platform/wm/Messages.h"
#include "platform/wm/Queue.h"
#include "platform/wm/StdControls.h"
#include "platform/wm/Window.h"

#include <algorithm>

namespace vcl {

using rtl::Format;

namespace {

constexpr const char* kLists_InsertLineError = "Unable to insert a line";

// A list of saved items that keeps the window's order: sorted (without regard to case) when the control sorts,
// duplicates kept.
std::unique_ptr<rtl::TStringList> Lists_MakeSaveList(bool sorted) {
    // Duplicates is set before the list is sorted, and the list starts empty. DestroyWnd asks for
    // an unsorted one, fills it in window order and sorts it only at the end.
    auto list = std::make_unique<rtl::TStringList>();
    list->Duplicates = rtl::TDuplicates::dupAccept;
    list->SetSorted(sorted);
    return list;
}

// Asks for the length first, then has the window write into a buffer one byte longer, because the
// message also writes a terminating zero. For "abc" n is 3, the buffer holds 4 bytes and the
// result is cut back to 3. A negative length gives an empty string, so a caller that must tell a
// bad index from an empty item has to check beforehand, as TWindowItems::Get does.
std::string Lists_WindowItemText(HWND h, UINT lenMsg, UINT textMsg, int index) {
    const LRESULT n = wm::SendMessage(h, lenMsg, static_cast<WPARAM>(index), 0);
    if (n < 0) return {};
    std::string text(static_cast<size_t>(n) + 1, '\0');
    wm::SendMessage(h, textMsg, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<size_t>(n));
    return text;
}

// Gives Canvas a DC for one owner-drawn item and takes it back.
class Lists_ItemCanvas {
public:
    // The canvas is locked before it gets the DC, and the destructor undoes both in reverse. As a
    // scope object it also takes the DC back when a drawing handler throws, so Canvas is not left
    // holding a DC that belongs to the sender of the message.
    Lists_ItemCanvas(TCanvas& canvas, HDC dc) : canvas_(canvas) {
        canvas_.Lock();
        canvas_.SetHandle(dc);
    }
    ~Lists_ItemCanvas() {
        canvas_.SetHandle(nullptr);
        canvas_.Unlock();
    }
    Lists_ItemCanvas(const Lists_ItemCanvas&) = delete;
    Lists_ItemCanvas& operator=(const Lists_ItemCanvas&) = delete;

private:
    TCanvas& canvas_;
};

// The framework's part of drawing an owner-drawn item: the control's font and brush, the highlight colours for a
// selected item, the item (or the empty rectangle), and the focus rectangle.
template <class Draw>
void Lists_DrawOwnerItem(TWinControl& control, TCanvas& canvas, const wm::DRAWITEMSTRUCT& dis, Draw draw) {
    // Only the low 16 bits of itemState are taken into the state set.
    const auto state = TOwnerDrawState::FromBits(dis.itemState & 0xFFFF);
    Lists_ItemCanvas scope(canvas, dis.hDC);
    // The control's own font and brush come first, since the highlight colours below replace their
    // colours for a selected item.
    canvas.SetFont(control.Font());
    canvas.SetBrush(control.Brush());
    // itemID is unsigned. An empty control reports its item as -1, which arrives as 0xFFFFFFFF and
    // turns back into -1 here, so the code below fills the rectangle instead of asking for an item
    // that does not exist.
    const auto index = static_cast<int>(dis.itemID);
    if (index >= 0 && state.Contains(odSelected)) {
        canvas.Brush()->SetColor(gdi::clHighlight);
        canvas.Font()->SetColor(gdi::clHighlightText);
    }
    if (index >= 0)
        draw(index, dis.rcItem, state);
    else
        canvas.FillRect(dis.rcItem);
    // Drawn after the item so that the item's own background does not paint over it. It uses the
    // DC of the message directly, also for the empty rectangle.
    if (state.Contains(odFocused)) gdi::DrawFocusRect(dis.hDC, dis.rcItem);
}

} // namespace

// ---- the items of list and combo boxes ---------------------------------------------------------------------------

namespace {

// The messages that reach a window's items.
struct Lists_ItemMessages {
    // The tables below fill these fields by position, so a new message must be added at the same
    // place here and in both tables.
    UINT count, textLen, text, add, insert, findExact, addMany;
};
constexpr Lists_ItemMessages kLists_ListMessages{wm::LB_GETCOUNT,  wm::LB_GETTEXTLEN,   wm::LB_GETTEXT,
                                                 wm::LB_ADDSTRING, wm::LB_INSERTSTRING, wm::LB_FINDSTRINGEXACT,
                                                 wm::LB_ADDSTRINGS};
constexpr Lists_ItemMessages kLists_ComboMessages{wm::CB_GETCOUNT,  wm::CB_GETLBTEXTLEN, wm::CB_GETLBTEXT,
                                                  wm::CB_ADDSTRING, wm::CB_INSERTSTRING, wm::CB_FINDSTRINGEXACT,
                                                  wm::CB_ADDSTRINGS};

} // namespace

// The items of a list or combo box: the window's list while there is a window, the control's saved list before and
// between windows.
class TWindowItems : public rtl::TStrings {
public:
    // The count is asked from the window on each call and not cached, so it stays right when items
    // are added by messages that bypass this class.
    int Count() const override {
        if (!Windowed()) return saved_->Count();
        return static_cast<int>(wm::SendMessage(Window(), m_.count, 0, 0));
    }

    // The length is asked once just to check the index: Lists_WindowItemText returns an empty
    // string for a failure as well as for an empty item, and only the failure may raise the list
    // error.
    std::string Get(int index) const override {
        if (!Windowed()) return saved_->Get(index);
        if (wm::SendMessage(Window(), m_.textLen, static_cast<WPARAM>(index), 0) < 0) ListError(index);
        return Lists_WindowItemText(Window(), m_.textLen, m_.text, index);
    }

    // Returns the place the window chose, which in a sorted control need not be the end. A
    // negative answer means that the window did not take the line, and is raised as an exception.
    int Add(const std::string& s) override {
        if (!Windowed()) return saved_->Add(s);
        const LRESULT at = wm::SendMessage(Window(), m_.add, 0, reinterpret_cast<LPARAM>(s.c_str()));
        if (at < 0) throw gdi::EOutOfResources(kLists_InsertLineError);
        return static_cast<int>(at);
    }

    void Insert(int index, const std::string& s) override {
        if (!Windowed()) {
            // A sorted list finds the place itself, so the index is ignored here.
            if (saved_->Sorted())
                saved_->Add(s);
            else
                saved_->Insert(index, s);
            return;
        }
        // An index equal to Count() is allowed and appends. The check also stops -1, which the
        // insert messages would take as "at the end": with 3 items, 0 to 3 pass, while -1 and 4
        // raise the list error.
        if (index < 0 || index > Count()) ListError(index);
        if (wm::SendMessage(Window(), m_.insert, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(s.c_str())) < 0)
            throw gdi::EOutOfResources(kLists_InsertLineError);
    }

    // The string_view need not end in a zero, which the message requires, hence the copy. Starting
    // at -1 searches the whole list, and the message's error value, -1, is at the same time the
    // "not found" result of IndexOf.
    int IndexOf(std::string_view s) const override {
        if (!Windowed()) return saved_->IndexOf(s);
        const std::string text(s);
        return static_cast<int>(
            wm::SendMessage(Window(), m_.findExact, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(text.c_str())));
    }

    // The window takes the lines in one message, as it would take them one at a time.
    void SetVector(const std::vector<std::string>& lines) override {
        if (!Windowed()) return rtl::TStrings::SetVector(lines);
        BeginUpdate();
        // Ends the update when the scope is left, also when the insertion below throws. Without it
        // the update count would stay raised and the window would no longer redraw.
        struct UpdateEnd {
            TWindowItems& Items;
            ~UpdateEnd() { Items.EndUpdate(); }
        } updateEnd{*this};
        Clear();
        // The message carries the number of lines and the address of the first std::string, not an
        // array of char pointers, so the receiver must read it as strings. The vector only has to
        // live until SendMessage returns.
        if (wm::SendMessage(Window(), m_.addMany, static_cast<WPARAM>(lines.size()),
                            reinterpret_cast<LPARAM>(lines.data())) < 0)
            throw gdi::EOutOfResources(kLists_InsertLineError);
    }

    void BeginUpdate() override {
        // Updates nest, and only the outermost pair reaches the window. Two BeginUpdate calls
        // followed by two EndUpdate calls take the count through 1, 2, 1, 0; redrawing is switched
        // off at the first step and on again at the last. Each BeginUpdate therefore needs its
        // EndUpdate.
        if (updateCount_++ == 0 && Windowed()) wm::SendMessage(Window(), wm::WM_SETREDRAW, 0, 0);
    }
    void EndUpdate() override {
        if (--updateCount_ == 0 && Windowed()) wm::SendMessage(Window(), wm::WM_SETREDRAW, 1, 0);
    }

protected:
    // Keeps a reference to the control's pointer and not to the list behind it, because CreateWnd
    // moves the list out and DestroyWnd puts a new one in. Only the reference is bound here, so
    // the items object may be built before the control has made its saved list.
    TWindowItems(TWinControl* control, const Lists_ItemMessages& messages, std::unique_ptr<rtl::TStringList>& saved)
        : control_(control), m_(messages), saved_(saved) {}
    bool Windowed() const { return control_->HandleAllocated(); }
    HWND Window() const { return control_->Handle(); }
    // Valid only while there is no window: once CreateWnd has moved the list out, the pointer is
    // null. Callers check Windowed() first.
    rtl::TStringList& Saved() const { return *saved_; }

private:
    TWinControl* control_;
    const Lists_ItemMessages& m_;
    std::unique_ptr<rtl::TStringList>& saved_;
};

// ---- TListBoxStrings ---------------------------------------------------------------------------------------------

class TListBoxStrings : public TWindowItems {
public:
    explicit TListBoxStrings(TCustomListBox* list)
        : TWindowItems(list, kLists_ListMessages, list->saveItems_), list_(list) {}

    // Neither store replaces a text in place, so the item is deleted and inserted again. Item data
    // and selection are read beforehand because the window drops them with the item. When item 2
    // is the selected one, deleting it leaves no selection, and SetItemIndex(2) at the end brings
    // it back.
    void Put(int index, const std::string& s) override {
        const int selected = list_->ItemIndex();
        const LRESULT data = list_->InternalGetItemData(index);
        list_->DeleteStringKeepingData(index);
        Insert(index, s);
        list_->InternalSetItemData(index, data);
        list_->SetItemIndex(selected);
    }

    // Deleting, clearing and item data go through the control's own methods, which choose between
    // window and saved list themselves; hence no Windowed() test here.
    void Delete(int index) override { list_->DeleteString(index); }
    void Clear() override { list_->ResetContent(); }
    void* GetObject(int index) const override { return reinterpret_cast<void*>(list_->GetItemData(index)); }
    void PutObject(int index, void* object) override { list_->SetItemData(index, reinterpret_cast<LRESULT>(object)); }

private:
    TCustomListBox* list_;
};

// ---- TCustomListBox ----------------------------------------------------------------------------------------------

TCustomListBox::TCustomListBox(TComponent* AOwner)
    : TWinControl(AOwner), items_(std::make_unique<TListBoxStrings>(this)), saveItems_(Lists_MakeSaveList(false)),
      canvas_(std::make_unique<TControlCanvas>()) {
    canvas_->SetControl(this);
    SetControlStyle({csSetCaption, csDoubleClicks});
    SetBounds(Left(), Top(), 121, 97);
    // Tab stop on and parent colour off are also the defaults that TListBox::DescribeClass
    // declares, so the two places must change together.
    SetTabStop(true);
    SetParentColor(false);
}

TCustomListBox::~TCustomListBox() {
    // The window goes while this class is still whole: DestroyWnd reads items_ and writes
    // saveItems_. In the base destructor those members would be gone and virtual calls would no
    // longer reach the overrides here.
    if (HandleAllocated()) DestroyHandle();
}

void TCustomListBox::CreateParams(TCreateParams& Params) {
    TWinControl::CreateParams(Params);
    CreateSubClass(Params, wm::kListBoxClass);
    // LBS_HASSTRINGS makes an owner-drawn list keep the texts too, which reading items back
    // depends on. LBS_NOTIFY makes the window send the selection and double-click notifications
    // that CNCommand turns into events.
    Params.Style |= wm::WS_VSCROLL | wm::LBS_HASSTRINGS | wm::LBS_NOTIFY;
    if (style_ == lbOwnerDrawFixed) Params.Style |= wm::LBS_OWNERDRAWFIXED;
    if (style_ == lbOwnerDrawVariable) Params.Style |= wm::LBS_OWNERDRAWVARIABLE;
    if (sorted_) Params.Style |= wm::LBS_SORT;
    // The extended mode has an effect only together with multiple selection; on its own
    // extendedSelect_ adds no style.
    if (multiSelect_) Params.Style |= extendedSelect_ ? wm::LBS_EXTENDEDSEL : wm::LBS_MULTIPLESEL;
    if (!integralHeight_) Params.Style |= wm::LBS_NOINTEGRALHEIGHT;
    detail::AddBorderStyle(Params, borderStyle_, Ctl3D());
}

// Counterpart of DestroyWnd: moves items, item data, selection and scroll position from the saved
// fields into the new window, then resets those fields.
void TCustomListBox::CreateWnd() {
    TWinControl::CreateWnd();
    HWND h = Handle();
    if (saveItems_) {
        // Moving the list out leaves saveItems_ null while the window lives, which SetSorted
        // relies on to tell whether there is a saved list to sort. The list itself is freed at the
        // end of this block.
        std::unique_ptr<rtl::TStringList> saved = std::move(saveItems_);
        for (int i = 0; i < saved->Count(); ++i) {
            const std::string text = saved->Get(i);
            // A sorted window picks the place on LB_ADDSTRING, while LB_INSERTSTRING with -1
            // appends. The item may thus land elsewhere than at i, so data and selection below use
            // the returned index.
            const LRESULT at = wm::SendMessage(h, sorted_ ? wm::LB_ADDSTRING : wm::LB_INSERTSTRING,
                                               static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(text.c_str()));
            // An item the window refuses is skipped along with its data, and the rest still go in.
            if (at < 0) continue;
            wm::SendMessage(h, wm::LB_SETITEMDATA, static_cast<WPARAM>(at),
                            reinterpret_cast<LPARAM>(saved->GetObject(i)));
            // Before the first window no flags have been saved and the vector is empty, hence the
            // size check. LB_SETSEL takes the on/off flag first and the index second.
            if (multiSelect_ && static_cast<size_t>(i) < saveSelected_.size() && saveSelected_[static_cast<size_t>(i)])
                wm::SendMessage(h, wm::LB_SETSEL, 1, at);
        }
    }
    saveSelected_.clear();
    // Needs the items in place, since an index into an empty list would be refused. The top index
    // follows last because selecting an item can scroll the list to show it.
    if (saveIndex_ >= 0) SetItemIndex(saveIndex_);
    if (saveTop_ > 0) wm::SendMessage(h, wm::LB_SETTOPINDEX, static_cast<WPARAM>(saveTop_), 0);
    saveIndex_ = -1;
    saveTop_ = 0;
}

void TCustomListBox::DestroyWnd() {
    if (HandleAllocated()) {
        HWND h = Handle();
        // Filled unsorted so that position i matches the window's item i throughout the loop;
        // sorting follows once everything has been collected.
        auto saved = Lists_MakeSaveList(false);
        const int count = items_->Count();
        // One flag for each item, by its position in the window. They stay false in a
        // single-selection list, where saveIndex_ alone carries the selection.
        saveSelected_.assign(static_cast<size_t>(count), false);
        for (int i = 0; i < count; ++i) {
            saved->AddObject(items_->Get(i), reinterpret_cast<void*>(
                                                 wm::SendMessage(h, wm::LB_GETITEMDATA, static_cast<WPARAM>(i), 0)));
            if (multiSelect_)
                saveSelected_[static_cast<size_t>(i)] =
                    wm::SendMessage(h, wm::LB_GETSEL, static_cast<WPARAM>(i), 0) > 0;
        }
        // Both must be read while the window exists. Afterwards ItemIndex and TopIndex would just
        // return the saved fields that are being filled here.
        saveIndex_ = ItemIndex();
        saveTop_ = TopIndex();
        saved->SetSorted(sorted_);
        saveItems_ = std::move(saved);
    }
    TWinControl::DestroyWnd();
}

// LB_ERR is -1, which is also a value an item may hold, so the index is checked before an error is
// raised. With 3 items, data of -1 at index 0 is returned as it is, while index 3 throws.
LRESULT TCustomListBox::InternalGetItemData(int Index) {
    if (!HandleAllocated()) return reinterpret_cast<LRESULT>(saveItems_->GetObject(Index));
    const LRESULT data = wm::SendMessage(Handle(), wm::LB_GETITEMDATA, static_cast<WPARAM>(Index), 0);
    if (data == wm::LB_ERR && (Index < 0 || Index >= items_->Count()))
        throw rtl::EListError(Format("List index out of bounds (%d)", Index));
    return data;
}

// Here LB_ERR can only mean failure, because the answer to LB_SETITEMDATA is not the data. No
// second look at the index is needed.
void TCustomListBox::InternalSetItemData(int Index, LRESULT AData) {
    if (!HandleAllocated()) {
        saveItems_->PutObject(Index, reinterpret_cast<void*>(AData));
        return;
    }
    if (wm::SendMessage(Handle(), wm::LB_SETITEMDATA, static_cast<WPARAM>(Index), AData) == wm::LB_ERR)
        throw rtl::EListError(Format("List index out of bounds (%d)", Index));
}

LRESULT TCustomListBox::GetItemData(int Index) {
    return InternalGetItemData(Index);
}

void TCustomListBox::SetItemData(int Index, LRESULT AData) {
    InternalSetItemData(Index, AData);
}

// The data is not saved here and goes with the item. A caller that wants to keep it reads it first
// and sets it again after inserting, as TListBoxStrings::Put does.
void TCustomListBox::DeleteStringKeepingData(int Index) {
    if (!HandleAllocated()) {
        saveItems_->Delete(Index);
        return;
    }
    if (wm::SendMessage(Handle(), wm::LB_DELETESTRING, static_cast<WPARAM>(Index), 0) < 0)
        throw rtl::EListError(Format("List index out of bounds (%d)", Index));
}

void TCustomListBox::DeleteString(int Index) {
    DeleteStringKeepingData(Index);
}

void TCustomListBox::ResetContent() {
    if (!HandleAllocated()) {
        saveItems_->Clear();
        return;
    }
    wm::SendMessage(Handle(), wm::LB_RESETCONTENT, 0, 0);
}

// Takes the way through the items object, which comes back to ResetContent.
void TCustomListBox::Clear() {
    items_->Clear();
}

// Copies the lines into the existing items object; Value stays with the caller, and null is
// ignored.
void TCustomListBox::SetItems(rtl::TStrings* Value) {
    if (Value) items_->Assign(*Value);
}

// With multiple selection this is the item that has the caret, which need not be selected. Without
// a window the answer is the index that CreateWnd will apply, with -1 for none.
int TCustomListBox::ItemIndex() {
    if (!HandleAllocated()) return saveIndex_;
    return static_cast<int>(wm::SendMessage(Handle(), multiSelect_ ? wm::LB_GETCARETINDEX : wm::LB_GETCURSEL, 0, 0));
}

void TCustomListBox::SetItemIndex(int Value) {
    if (!HandleAllocated()) {
        saveIndex_ = Value;
        return;
    }
    // Nothing is sent when the index is already current, so the list does not scroll for it.
    if (ItemIndex() == Value) return;
    wm::SendMessage(Handle(), multiSelect_ ? wm::LB_SETCARETINDEX : wm::LB_SETCURSEL, static_cast<WPARAM>(Value), 0);
}

// Returns -1 for a single-selection list, where the count has no meaning, to set it apart from 0
// for nothing selected.
int TCustomListBox::SelCount() {
    if (!multiSelect_) return -1;
    return static_cast<int>(wm::SendMessage(Handle(), wm::LB_GETSELCOUNT, 0, 0));
}

bool TCustomListBox::Selected(int Index) {
    const LRESULT sel = wm::SendMessage(Handle(), wm::LB_GETSEL, static_cast<WPARAM>(Index), 0);
    if (sel < 0) throw rtl::EListError(Format("List index out of bounds (%d)", Index));
    return sel != 0;
}

// A single-selection list has just one index to work with, so switching an item off matters only
// when it is the current one. With item 2 current, SetSelected(1, false) changes nothing and
// SetSelected(2, false) sets the index to -1.
void TCustomListBox::SetSelected(int Index, bool Value) {
    if (multiSelect_) {
        if (wm::SendMessage(Handle(), wm::LB_SETSEL, Value ? 1 : 0, Index) < 0)
            throw rtl::EListError(Format("List index out of bounds (%d)", Index));
    } else if (Value) {
        SetItemIndex(Index);
    } else if (ItemIndex() == Index) {
        SetItemIndex(-1);
    }
}

int TCustomListBox::TopIndex() {
    if (!HandleAllocated()) return saveTop_;
    return static_cast<int>(wm::SendMessage(Handle(), wm::LB_GETTOPINDEX, 0, 0));
}

void TCustomListBox::SetTopIndex(int Value) {
    if (!HandleAllocated()) {
        saveTop_ = Value;
        return;
    }
    if (TopIndex() != Value) wm::SendMessage(Handle(), wm::LB_SETTOPINDEX, static_cast<WPARAM>(Value), 0);
}

// In the standard style the window knows the real height, so it is asked. Owner-drawn styles, or a
// control without a window, answer with the stored value.
int TCustomListBox::ItemHeight() {
    if (style_ == lbStandard && HandleAllocated())
        return static_cast<int>(wm::SendMessage(Handle(), wm::LB_GETITEMHEIGHT, 0, 0));
    return itemHeight_;
}

void TCustomListBox::SetItemHeight(int Value) {
    if (Value <= 0 || itemHeight_ == Value) return;
    itemHeight_ = Value;
    // An owner-drawn list gets its height through CNMeasureItem while the window is being made, so
    // a new value needs a new window. Zero and negative heights have been turned away above.
    if (style_ != lbStandard) RecreateWnd();
}

void TCustomListBox::SetBorderStyle(TBorderStyle Value) {
    // Everything but bsNone counts as bsSingle. This is done before the comparison, so that
    // another value does not recreate a window that already has its border.
    Value = Value == bsNone ? bsNone : bsSingle;
    if (borderStyle_ == Value) return;
    borderStyle_ = Value;
    RecreateWnd();
}

void TCustomListBox::SetExtendedSelect(bool Value) {
    if (extendedSelect_ == Value) return;
    extendedSelect_ = Value;
    RecreateWnd();
}

void TCustomListBox::SetIntegralHeight(bool Value) {
    if (integralHeight_ == Value) return;
    integralHeight_ = Value;
    RecreateWnd();
}

void TCustomListBox::SetMultiSelect(bool Value) {
    if (multiSelect_ == Value) return;
    multiSelect_ = Value;
    // CreateParams turns this setting into a window style, hence the new window. DestroyWnd and
    // CreateWnd carry the items across.
    RecreateWnd();
}

void TCustomListBox::SetSorted(bool Value) {
    if (sorted_ == Value) return;
    sorted_ = Value;
    // Without a window the saved list is sorted at once. With one saveItems_ is null, and
    // DestroyWnd sorts the list it saves by the new sorted_, which is why that field is set before
    // RecreateWnd.
    if (saveItems_) saveItems_->SetSorted(Value);
    RecreateWnd();
}

void TCustomListBox::SetStyle(TListBoxStyle Value) {
    if (style_ == Value) return;
    style_ = Value;
    RecreateWnd();
}

// Walks down from the first visible item until one contains the point. With three items 16 high
// and the point at y = 60 inside the client area, no item matches and i ends at 3: the result is
// 3, the place after the last item, or -1 when Existing is true. A point outside the client area
// gives -1 either way.
int TCustomListBox::ItemAtPos(TPoint Pos, bool Existing) {
    const int count = items_->Count();
    if (gdi::PtInRect(ClientRect(), Pos)) {
        int i = TopIndex();
        for (; i < count; ++i)
            if (gdi::PtInRect(ItemRect(i), Pos)) return i;
        if (!Existing) return i;
    }
    return -1;
}

// The index just past the end gets a rectangle too, made from the last item's by moving it down by
// its height: a last item at 32 to 48 gives 48 to 64. Index 0 goes to the window even when the
// list is empty, so Index - 1 below cannot become -1. A larger index returns the rectangle as
// constructed.
TRect TCustomListBox::ItemRect(int Index) {
    const int count = items_->Count();
    TRect r;
    if (Index == 0 || Index < count) {
        wm::SendMessage(Handle(), wm::LB_GETITEMRECT, static_cast<WPARAM>(Index), reinterpret_cast<LPARAM>(&r));
    } else if (Index == count) {
        wm::SendMessage(Handle(), wm::LB_GETITEMRECT, static_cast<WPARAM>(Index - 1), reinterpret_cast<LPARAM>(&r));
        gdi::OffsetRect(r, 0, r.Height());
    }
    return r;
}

// A handler replaces the default drawing completely. The canvas has its DC, font and colours only
// because Lists_DrawOwnerItem has set them up, so this relies on being called from within
// CNDrawItem.
void TCustomListBox::DrawItem(int Index, TRect Rect, TOwnerDrawState State) {
    if (OnDrawItem) {
        OnDrawItem(this, Index, Rect, State);
        return;
    }
    canvas_->FillRect(Rect);
    if (Index < items_->Count()) canvas_->TextOut(Rect.Left + 2, Rect.Top, items_->Get(Index));
}

// Height comes in holding the stored item height, so a handler that leaves it alone keeps that
// value.
void TCustomListBox::MeasureItem(int Index, int& Height) {
    OnMeasureItem(this, Index, Height);
}

void TCustomListBox::CNCommand(TMessage& Message) {
    // The notification code is in the high word of WParam.
    switch (wm::HIWORD(Message.WParam)) {
    case wm::LBN_SELCHANGE: Click(); break;
    case wm::LBN_DBLCLK: DblClick(); break;
    default: break;
    }
}

// The structure belongs to the sender and is valid only during the message. A result of 1 reports
// the item as drawn.
void TCustomListBox::CNDrawItem(TMessage& Message) {
    const auto& dis = *reinterpret_cast<const wm::DRAWITEMSTRUCT*>(Message.LParam);
    Lists_DrawOwnerItem(*this, *canvas_, dis,
                        [this](int index, const TRect& rect, TOwnerDrawState state) { DrawItem(index, rect, state); });
    Message.Result = 1;
}

void TCustomListBox::CNMeasureItem(TMessage& Message) {
    auto& mis = *reinterpret_cast<wm::MEASUREITEMSTRUCT*>(Message.LParam);
    int height = itemHeight_;
    if (style_ == lbOwnerDrawVariable) MeasureItem(static_cast<int>(mis.itemID), height);
    // At least 1, because the field is unsigned: a handler's height of -5 would otherwise become a
    // huge number.
    mis.itemHeight = static_cast<UINT>(std::max(1, height));
    Message.Result = 1;
}

void TCustomListBox::DescribeClass(TClassBuilder& p) {
    p.Message(CN_COMMAND, &TCustomListBox::CNCommand);
    p.Message(CN_DRAWITEM, &TCustomListBox::CNDrawItem);
    p.Message(CN_MEASUREITEM, &TCustomListBox::CNMeasureItem);
}

void TListBox::DescribeClass(TClassBuilder& p) {
    Publish(p, {"BiDiMode", "ParentBiDiMode", "Align", "Anchors", "ImeMode", "ImeName"});
    p.Prop("BorderStyle", &TListBox::BorderStyle, &TListBox::SetBorderStyle).Default(bsSingle);
    Publish(p, {"Color", "Constraints", "Ctl3D", "Enabled"});
    p.Prop("ExtendedSelect", &TListBox::ExtendedSelect, &TListBox::SetExtendedSelect).Default(true);
    Publish(p, {"Font"});
    p.Prop("IntegralHeight", &TListBox::IntegralHeight, &TListBox::SetIntegralHeight).Default(false);
    // ItemHeight may have to ask the window and is not const, while the property getter receives a
    // const object; hence the cast. The same holds for the combo box properties below.
    p.Prop<TListBox>(
         "ItemHeight", [](const TListBox& c) { return const_cast<TListBox&>(c).ItemHeight(); },
         [](TListBox& c, int v) { c.SetItemHeight(v); })
        .Default(16);
    p.Prop("Items", &TListBox::Items, &TListBox::SetItems);
    p.Prop("MultiSelect", &TListBox::MultiSelect, &TListBox::SetMultiSelect).Default(false);
    Publish(p, {"ParentColor", "ParentCtl3D", "ParentFont", "ParentShowHint", "PopupMenu", "ShowHint"});
    p.Prop("Sorted", &TListBox::Sorted, &TListBox::SetSorted).Default(false);
    p.Prop("Style", &TListBox::Style, &TListBox::SetStyle).Default(lbStandard);
    Publish(p, {"TabOrder", "TabStop", "Visible", "OnClick", "OnDblClick"});
    p.Prop("OnDrawItem", &TListBox::OnDrawItem);
    Publish(p, {"OnEnter", "OnExit", "OnKeyDown", "OnKeyPress", "OnKeyUp"});
    p.Prop("OnMeasureItem", &TListBox::OnMeasureItem);
    Publish(p, {"OnMouseDown", "OnMouseMove", "OnMouseUp"});
    // Gives properties of the base class new defaults to match what the constructor sets.
    p.Redeclare<TListBox, TColor>("Color").Default(gdi::clWindow);
    p.Redeclare<TListBox, bool>("ParentColor").Default(false);
    p.Redeclare<TListBox, bool>("TabStop").Default(true);
}

// ---- TComboBoxStrings --------------------------------------------------------------------------------------------

class TComboBoxStrings : public TWindowItems {
public:
    explicit TComboBoxStrings(TCustomComboBox* combo)
        : TWindowItems(combo, kLists_ComboMessages, combo->saveItems_), combo_(combo) {}

    // The same exchange as in the list box: data and selection are read first, the item is
    // replaced, and the selection is set last, when the new text is in place.
    void Put(int index, const std::string& s) override {
        const int selected = combo_->ItemIndex();
        void* data = GetObject(index);
        Delete(index);
        Insert(index, s);
        PutObject(index, data);
        combo_->SetItemIndex(selected);
    }

    void Delete(int index) override {
        if (!Windowed()) {
            Saved().Delete(index);
            return;
        }
        if (wm::SendMessage(Window(), wm::CB_DELETESTRING, static_cast<WPARAM>(index), 0) < 0) ListError(index);
    }

    void Clear() override {
        if (!Windowed()) {
            Saved().Clear();
            // The saved index would otherwise point at an item that is gone, and CreateWnd would
            // try to select it.
            combo_->saveIndex_ = -1;
            return;
        }
        // The text typed into an edit part stays.
        const std::string text = combo_->GetText();
        // Resetting also empties the edit part, so the text had to be read before this line. It is
        // put back only where there is an edit part, since a drop-down list can show nothing but
        // one of its items.
        wm::SendMessage(Window(), wm::CB_RESETCONTENT, 0, 0);
        if (combo_->EditHandle()) combo_->SetText(text);
    }

    void* GetObject(int index) const override {
        if (!Windowed()) return Saved().GetObject(index);
        const LRESULT data = wm::SendMessage(Window(), wm::CB_GETITEMDATA, static_cast<WPARAM>(index), 0);
        // As with the list box, -1 can be real item data, so it counts as an error only when the
        // index is out of range.
        if (data == wm::CB_ERR && (index < 0 || index >= Count())) ListError(index);
        return reinterpret_cast<void*>(data);
    }

    void PutObject(int index, void* object) override {
        if (!Windowed()) {
            Saved().PutObject(index, object);
            return;
        }
        if (wm::SendMessage(Window(), wm::CB_SETITEMDATA, static_cast<WPARAM>(index),
                            reinterpret_cast<LPARAM>(object)) == wm::CB_ERR)
            ListError(index);
    }

private:
    TCustomComboBox* combo_;
};

// ---- TCustomComboBox ---------------------------------------------------------------------------------------------

TCustomComboBox::TCustomComboBox(TComponent* AOwner)
    : TWinControl(AOwner), items_(std::make_unique<TComboBoxStrings>(this)), saveItems_(Lists_MakeSaveList(false)),
      canvas_(std::make_unique<TControlCanvas>()) {
    canvas_->SetControl(this);
    // No csCaptureMouse: the drop-down list holds the mouse while it is down.
    SetControlStyle({csSetCaption, csDoubleClicks, csFixedHeight, csReflector});
    SetBounds(Left(), Top(), 145, 25);
    SetTabStop(true);
    SetParentColor(false);
    // The two window procedures are made once and serve each window the control gets; CreateWnd
    // installs them in the edit part and the list.
    editInstance_ = wm::MakeObjectInstance([this](TMessage& Message) { EditWndProc(Message); });
    listInstance_ = wm::MakeObjectInstance([this](TMessage& Message) { ListWndProc(Message); });
}

TCustomComboBox::~TCustomComboBox() {
    // The window must go first: until then its edit part and list still call the two procedures
    // freed below.
    if (HandleAllocated()) DestroyHandle();
    wm::FreeObjectInstance(editInstance_);
    wm::FreeObjectInstance(listInstance_);
}

void TCustomComboBox::CreateParams(TCreateParams& Params) {
    TWinControl::CreateParams(Params);
    CreateSubClass(Params, wm::kComboBoxClass);
    Params.Style |= wm::WS_VSCROLL | wm::CBS_HASSTRINGS | wm::CBS_AUTOHSCROLL;
    switch (style_) {
    case csDropDown: Params.Style |= wm::CBS_DROPDOWN; break;
    case csSimple: Params.Style |= wm::CBS_SIMPLE; break;
    case csDropDownList: Params.Style |= wm::CBS_DROPDOWNLIST; break;
    // Both owner-drawn styles are built on the drop-down list, so they have no edit part and
    // editHandle_ stays null for them.
    case csOwnerDrawFixed: Params.Style |= wm::CBS_DROPDOWNLIST | wm::CBS_OWNERDRAWFIXED; break;
    case csOwnerDrawVariable: Params.Style |= wm::CBS_DROPDOWNLIST | wm::CBS_OWNERDRAWVARIABLE; break;
    }
    if (sorted_) Params.Style |= wm::CBS_SORT;
}

void TCustomComboBox::CreateWnd() {
    // A drop-down list shows its text by selecting an item, which needs the items first.
    const std::string text = GetText();
    TWinControl::CreateWnd();
    HWND h = Handle();
    // Maximum length and visible row count may have been set before there was a window, so they
    // are applied here.
    wm::SendMessage(h, wm::CB_LIMITTEXT, static_cast<WPARAM>(maxLength_), 0);
    wm::SendMessage(h, wm::CB_SETMINVISIBLE, static_cast<WPARAM>(dropDownCount_), 0);
    wm::COMBOBOXINFO info;
    wm::GetComboBoxInfo(h, &info);
    // Where there is no separate edit window, the combo box names itself as the item window.
    // Taking that handle would subclass the control itself, so it is stored as null.
    editHandle_ = info.hwndItem != h ? info.hwndItem : nullptr;
    listHandle_ = info.hwndList;
    // SetWindowLongPtr returns the procedure it replaces. It is kept because ComboWndProc passes
    // on to it whatever the control does not consume.
    if (editHandle_)
        defEditProc_ =
            wm::WNDPROC(wm::SetWindowLongPtr(editHandle_, wm::GWL_WNDPROC, static_cast<wm::LONG_PTR>(editInstance_)));
    if (listHandle_)
        defListProc_ =
            wm::WNDPROC(wm::SetWindowLongPtr(listHandle_, wm::GWL_WNDPROC, static_cast<wm::LONG_PTR>(listInstance_)));
    if (saveItems_) {
        std::unique_ptr<rtl::TStringList> saved = std::move(saveItems_);
        for (int i = 0; i < saved->Count(); ++i) {
            const std::string item = saved->Get(i);
            // As in the list box, the returned index and not i says where the item landed, and the
            // data is attached there.
            const LRESULT at = wm::SendMessage(h, sorted_ ? wm::CB_ADDSTRING : wm::CB_INSERTSTRING,
                                               static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(item.c_str()));
            if (at >= 0)
                wm::SendMessage(h, wm::CB_SETITEMDATA, static_cast<WPARAM>(at),
                                reinterpret_cast<LPARAM>(saved->GetObject(i)));
        }
    }
    // A saved selection takes precedence over the text. Only without one does a box that lacks an
    // edit part get its text sent, now that the items it has to match are in.
    if (saveIndex_ >= 0)
        wm::SendMessage(h, wm::CB_SETCURSEL, static_cast<WPARAM>(saveIndex_), 0);
    else if (!text.empty() && !editHandle_)
        wm::SendMessage(h, wm::WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text.c_str()));
    saveIndex_ = -1;
}

void TCustomComboBox::DestroyWnd() {
    if (HandleAllocated()) {
        auto saved = Lists_MakeSaveList(false);
        for (int i = 0; i < items_->Count(); ++i) saved->AddObject(items_->Get(i), items_->GetObject(i));
        saved->SetSorted(sorted_);
        // Read while the window still exists; after that ItemIndex would return the very field
        // being set.
        saveIndex_ = ItemIndex();
        saveItems_ = std::move(saved);
    }
    editHandle_ = nullptr;
    listHandle_ = nullptr;
    TWinControl::DestroyWnd();
}

void TCustomComboBox::WndProc(TMessage& Message) {
    if (Message.Msg >= wm::WM_CTLCOLORMSGBOX && Message.Msg <= wm::WM_CTLCOLORSTATIC) {
        // The edit part and the list take the combo box's colours.
        auto dc = reinterpret_cast<HDC>(Message.WParam);
        // The colours go into the DC of the part that is about to paint, and the returned brush
        // fills its background. The brush handle still belongs to Brush().
        gdi::SetTextColor(dc, gdi::ColorToRGB(Font()->Color()));
        gdi::SetBkColor(dc, gdi::ColorToRGB(Brush()->Color()));
        Message.Result = reinterpret_cast<LRESULT>(Brush()->Handle());
        return;
    }
    TWinControl::WndProc(Message);
}

void TCustomComboBox::EditWndProc(TMessage& Message) {
    ComboWndProc(Message, editHandle_, defEditProc_);
}

void TCustomComboBox::ListWndProc(TMessage& Message) {
    ComboWndProc(Message, listHandle_, defListProc_);
}

bool TCustomComboBox::ComboMouse(TMessage& Message, HWND ComboWnd) {
    // Only the edit part raises mouse events; those over the list do not. The result tells whether
    // an event method was called, but ComboWndProc ignores it and the edit part gets the message
    // in either case.
    if (ComboWnd != editHandle_ || ControlStyle().Contains(csNoStdEvents)) return false;
    // The position is relative to the edit part, while the events expect it relative to the combo
    // box, so it goes by way of the screen. With the edit part at (3, 3) in the control, (10, 5)
    // becomes (13, 8).
    TPoint p{wm::GET_X_LPARAM(Message.LParam), wm::GET_Y_LPARAM(Message.LParam)};
    wm::ClientToScreen(ComboWnd, &p);
    p = ScreenToClient(p);
    const TShiftState shift = KeysToShiftState(Message.WParam);
    switch (Message.Msg) {
    case wm::WM_MOUSEMOVE: MouseMove(shift, p.X, p.Y); return true;
    case wm::WM_LBUTTONDOWN: MouseDown(mbLeft, shift, p.X, p.Y); return true;
    case wm::WM_LBUTTONDBLCLK: MouseDown(mbLeft, shift + ssDouble, p.X, p.Y); return true;
    case wm::WM_LBUTTONUP: MouseUp(mbLeft, shift, p.X, p.Y); return true;
    case wm::WM_RBUTTONDOWN: MouseDown(mbRight, shift, p.X, p.Y); return true;
    case wm::WM_RBUTTONUP: MouseUp(mbRight, shift, p.X, p.Y); return true;
    default: return false;
    }
}

// Shared by the edit part and the list. The control's focus, key and mouse handling comes first; a
// return inside the switch swallows the message, and a break lets it go on to the part's original
// procedure.
void TCustomComboBox::ComboWndProc(TMessage& Message, HWND ComboWnd, wm::WNDPROC ComboProc) {
    const UINT msg = Message.Msg;
    switch (msg) {
    case wm::WM_SETFOCUS: {
        TWinControl* root = GetParentRoot(this);
        // When the parent root does not accept this control as the focused one, the edit part or
        // list never learns of the focus.
        if (root && !root->SetFocusedControl(this)) return;
        break;
    }
    case wm::WM_KILLFOCUS:
        if (ControlState().Contains(csFocusing)) return;
        break;
    case wm::WM_KEYDOWN:
    case wm::WM_SYSKEYDOWN:
        // Key presses in the list raise no key-down event, whereas characters and key releases are
        // handled for both parts.
        if (ComboWnd != listHandle_ && DoKeyDown(Message)) return;
        break;
    case wm::WM_CHAR:
        if (DoKeyPress(Message)) return;
        // Enter and Escape have the same values as characters and as virtual keys, so the
        // comparison works for WM_CHAR. While the list is down they only close it; with it closed
        // they go on to the part. The key press event has been raised by then in both cases.
        if ((Message.WParam == wm::VK_RETURN || Message.WParam == wm::VK_ESCAPE) && DroppedDown()) {
            SetDroppedDown(false);
            return;
        }
        break;
    case wm::WM_KEYUP:
    case wm::WM_SYSKEYUP:
        if (DoKeyUp(Message)) return;
        break;
    default:
        if (msg >= wm::WM_MOUSEFIRST && msg <= wm::WM_MOUSELAST) ComboMouse(Message, ComboWnd);
        break;
    }
    Message.Result = wm::CallWindowProc(ComboProc, ComboWnd, msg, Message.WParam, Message.LParam);
    // Comes after the original procedure, so a handler finds the edit part with the double click
    // already processed, including the word it selects.
    if (msg == wm::WM_LBUTTONDBLCLK && ComboWnd == editHandle_ && ControlStyle().Contains(csDoubleClicks)) DblClick();
    FreeDeviceContexts();
}

void TCustomComboBox::Change() {
    // No event while the control is being loaded, when its properties change without the user
    // doing anything.
    if (ComponentState().Contains(csLoading)) return;
    OnChange(this);
}

void TCustomComboBox::DropDown() {
    OnDropDown(this);
}

void TCustomComboBox::DrawItem(int Index, TRect Rect, TOwnerDrawState State) {
    if (OnDrawItem) {
        OnDrawItem(this, Index, Rect, State);
        return;
    }
    canvas_->FillRect(Rect);
    // The lower bound matters when DrawItem is called directly; during CNDrawItem negative indexes
    // have already been filtered out.
    if (Index >= 0 && Index < items_->Count()) canvas_->TextOut(Rect.Left + 2, Rect.Top, items_->Get(Index));
}

void TCustomComboBox::MeasureItem(int Index, int& Height) {
    OnMeasureItem(this, Index, Height);
}

void TCustomComboBox::CNCommand(TMessage& Message) {
    switch (wm::HIWORD(Message.WParam)) {
    case wm::CBN_DBLCLK: DblClick(); break;
    case wm::CBN_EDITCHANGE: Change(); break;
    case wm::CBN_DROPDOWN: DropDown(); break;
    case wm::CBN_SELCHANGE: {
        const int index = ItemIndex();
        // The edit part does not show the new item yet when this notification arrives. Setting the
        // text first lets handlers of Click and Change read the new value. With an index of -1 the
        // text is left as it is.
        if (index >= 0) SetText(items_->Get(index));
        Click();
        Change();
        break;
    }
    default: break;
    }
}

void TCustomComboBox::CNDrawItem(TMessage& Message) {
    const auto& dis = *reinterpret_cast<const wm::DRAWITEMSTRUCT*>(Message.LParam);
    Lists_DrawOwnerItem(*this, *canvas_, dis,
                        [this](int index, const TRect& rect, TOwnerDrawState state) { DrawItem(index, rect, state); });
    Message.Result = 1;
}

void TCustomComboBox::CNMeasureItem(TMessage& Message) {
    auto& mis = *reinterpret_cast<wm::MEASUREITEMSTRUCT*>(Message.LParam);
    int height = itemHeight_;
    // Only the variable style asks for each item; otherwise the stored height is used.
    if (style_ == csOwnerDrawVariable) MeasureItem(static_cast<int>(mis.itemID), height);
    mis.itemHeight = static_cast<UINT>(std::max(1, height));
    Message.Result = 1;
}

// The focus usually sits in the edit part or the list rather than in the combo box window, so all
// three count as this control having it.
bool TCustomComboBox::Focused() {
    HWND focus = wm::GetFocus();
    return focus && HandleAllocated() && (focus == Handle() || focus == editHandle_ || focus == listHandle_);
}

void TCustomComboBox::SetStyle(TComboBoxStyle Value) {
    if (style_ == Value) return;
    style_ = Value;
    RecreateWnd();
}

void TCustomComboBox::SetItems(rtl::TStrings* Value) {
    if (Value) items_->Assign(*Value);
}

int TCustomComboBox::ItemIndex() {
    if (!HandleAllocated()) return saveIndex_;
    return static_cast<int>(wm::SendMessage(Handle(), wm::CB_GETCURSEL, 0, 0));
}

void TCustomComboBox::SetItemIndex(int Value) {
    if (!HandleAllocated()) {
        saveIndex_ = Value;
        return;
    }
    // Sending the index also rewrites the edit part. When the index is already -1, setting -1
    // again therefore sends nothing and leaves typed text alone.
    if (ItemIndex() != Value) wm::SendMessage(Handle(), wm::CB_SETCURSEL, static_cast<WPARAM>(Value), 0);
}

void TCustomComboBox::SetDropDownCount(int Value) {
    dropDownCount_ = Value;
    if (HandleAllocated()) wm::SendMessage(Handle(), wm::CB_SETMINVISIBLE, static_cast<WPARAM>(Value), 0);
}

int TCustomComboBox::ItemHeight() {
    // The stored height answers for owner-drawn styles and while there is no window; otherwise the
    // window knows the real one.
    if (style_ == csOwnerDrawFixed || style_ == csOwnerDrawVariable || !HandleAllocated()) return itemHeight_;
    return static_cast<int>(wm::SendMessage(Handle(), wm::CB_GETITEMHEIGHT, 0, 0));
}

void TCustomComboBox::SetItemHeight(int Value) {
    if (Value <= 0 || itemHeight_ == Value) return;
    itemHeight_ = Value;
    if (style_ == csOwnerDrawFixed || style_ == csOwnerDrawVariable) RecreateWnd();
}

void TCustomComboBox::SetMaxLength(int Value) {
    // Negative lengths become 0, which stands for no limit of its own.
    maxLength_ = std::max(0, Value);
    if (HandleAllocated()) wm::SendMessage(Handle(), wm::CB_LIMITTEXT, static_cast<WPARAM>(maxLength_), 0);
}

void TCustomComboBox::SetSorted(bool Value) {
    if (sorted_ == Value) return;
    sorted_ = Value;
    // Sorts the saved list when there is no window. Otherwise DestroyWnd does it during
    // RecreateWnd, using the value just stored.
    if (saveItems_) saveItems_->SetSorted(Value);
    RecreateWnd();
}

bool TCustomComboBox::DroppedDown() {
    // Without a window the answer is false, and the handle is not touched.
    return HandleAllocated() && wm::SendMessage(Handle(), wm::CB_GETDROPPEDSTATE, 0, 0) != 0;
}

void TCustomComboBox::SetDroppedDown(bool Value) {
    wm::SendMessage(Handle(), wm::CB_SHOWDROPDOWN, Value ? 1 : 0, 0);
}

int TCustomComboBox::SelStart() {
    // The message writes both ends through the pointers; starting from 0 gives a defined result
    // should it write nothing.
    wm::DWORD start = 0, end = 0;
    wm::SendMessage(Handle(), wm::CB_GETEDITSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    return static_cast<int>(start);
}

void TCustomComboBox::SetSelStart(int Value) {
    // Equal start and end place the caret without selecting anything.
    wm::SendMessage(Handle(), wm::CB_SETEDITSEL, 0, wm::MAKELPARAM(Value, Value));
}

int TCustomComboBox::SelLength() {
    wm::DWORD start = 0, end = 0;
    wm::SendMessage(Handle(), wm::CB_GETEDITSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    return static_cast<int>(end - start);
}

void TCustomComboBox::SetSelLength(int Value) {
    const int start = SelStart();
    // The message wants an end position, not a length: start 3 and Value 4 select from 3 to 7. The
    // start stays where it was.
    wm::SendMessage(Handle(), wm::CB_SETEDITSEL, 0, wm::MAKELPARAM(start, start + Value));
}

std::string TCustomComboBox::SelText() {
    return detail::SelectedText(GetText(), SelStart(), SelLength());
}

void TCustomComboBox::SetSelText(const std::string& Value) {
    // Goes straight to the edit part, so it does nothing in styles that have none. With an empty
    // selection the text is inserted at the caret.
    if (editHandle_) wm::SendMessage(editHandle_, wm::EM_REPLACESEL, 0, reinterpret_cast<LPARAM>(Value.c_str()));
}

void TCustomComboBox::Clear() {
    // Clearing the items alone would not be enough, since TComboBoxStrings::Clear puts the typed
    // text back.
    SetText("");
    items_->Clear();
}

void TCustomComboBox::SelectAll() {
    // An end of -1 means up to the end of the text, whatever its length.
    wm::SendMessage(Handle(), wm::CB_SETEDITSEL, 0, wm::MAKELPARAM(0, -1));
}

void TCustomComboBox::DescribeClass(TClassBuilder& p) {
    p.Message(CN_COMMAND, &TCustomComboBox::CNCommand);
    p.Message(CN_DRAWITEM, &TCustomComboBox::CNDrawItem);
    p.Message(CN_MEASUREITEM, &TCustomComboBox::CNMeasureItem);
}

void TComboBox::DescribeClass(TClassBuilder& p) {
    p.Prop("Style", &TComboBox::Style, &TComboBox::SetStyle).Default(csDropDown);
    Publish(p, {"BiDiMode", "ParentBiDiMode", "Anchors", "Color", "Constraints", "Ctl3D", "ImeMode", "ImeName"});
    p.Prop("DropDownCount", &TComboBox::DropDownCount, &TComboBox::SetDropDownCount).Default(8);
    Publish(p, {"Enabled", "Font"});
    p.Prop<TComboBox>(
         "ItemHeight", [](const TComboBox& c) { return const_cast<TComboBox&>(c).ItemHeight(); },
         [](TComboBox& c, int v) { c.SetItemHeight(v); })
        .Default(16);
    p.Prop("Items", &TComboBox::Items, &TComboBox::SetItems);
    // The default of -1 stands for no selection, the same value that Clear and CreateWnd store in
    // saveIndex_.
    p.Prop<TComboBox>(
         "ItemIndex", [](const TComboBox& c) { return const_cast<TComboBox&>(c).ItemIndex(); },
         [](TComboBox& c, int v) { c.SetItemIndex(v); })
        .Default(-1);
    p.Prop("MaxLength", &TComboBox::MaxLength, &TComboBox::SetMaxLength).Default(0);
    Publish(p, {"ParentColor", "ParentCtl3D", "ParentFont", "ParentShowHint", "PopupMenu", "ShowHint"});
    p.Prop("Sorted", &TComboBox::Sorted, &TComboBox::SetSorted).Default(false);
    Publish(p, {"TabOrder", "TabStop", "Text", "Visible"});
    p.Prop("OnChange", &TComboBox::OnChange);
    Publish(p, {"OnClick", "OnDblClick"});
    p.Prop("OnDrawItem", &TComboBox::OnDrawItem);
    p.Prop("OnDropDown", &TComboBox::OnDropDown);
    Publish(p, {"OnEnter", "OnExit", "OnKeyDown", "OnKeyPress", "OnKeyUp"});
    p.Prop("OnMeasureItem", &TComboBox::OnMeasureItem);
    // These defaults follow the constructor, which turns the parent colour off and the tab stop
    // on.
    p.Redeclare<TComboBox, TColor>("Color").Default(gdi::clWindow);
    p.Redeclare<TComboBox, bool>("ParentColor").Default(false);
    p.Redeclare<TComboBox, bool>("TabStop").Default(true);
}

} // namespace vcl
