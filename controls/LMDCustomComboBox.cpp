// TLMDCustomComboBox (LMDCustomComboBox.h): settings, what follows a choice (OnSelect, the MRU section, the focus
// hand-over), keys and the incremental search, the edit part's focus and clicks, and the border.
#include "controls/LMDCustomComboBox.h"

#include "controls/LMDApplication.h"
#include "platform/gdi/Dc.h"
#include "platform/gdi/Draw.h"
#include "platform/vcl/Messages.h"
#include "platform/wm/Input.h"
#include "platform/wm/Messages.h"
#include "platform/wm/Paint.h"
#include "platform/wm/Queue.h"
#include "platform/wm/StdControls.h"
#include "platform/wm/Window.h"

#include <algorithm>

using namespace vcl;

// ---- life --------------------------------------------------------------------------------------------------------

TLMDCustomComboBox::TLMDCustomComboBox(TComponent* AOwner) : TCustomComboBox(AOwner) {
    SetControlStyle(ControlStyle() + csReplicatable);
}

TLMDCustomComboBox::~TLMDCustomComboBox() {
    // The timer's event is bound to this object, so the timer must not outlive it.
    FreeTimer();
}

void TLMDCustomComboBox::DescribeClass(TClassBuilder& p) {
    p.Message(CN_COMMAND, &TLMDCustomComboBox::CNCommand);
    p.Message(CM_MOUSEENTER, &TLMDCustomComboBox::CMMouseEnter);
    p.Message(CM_MOUSELEAVE, &TLMDCustomComboBox::CMMouseLeave);
    p.Message(CM_ENTER, &TLMDCustomComboBox::CMEnter);
    p.Message(CM_EXIT, &TLMDCustomComboBox::CMExit);
    p.Message(wm::WM_PAINT, &TLMDCustomComboBox::WMPaint);
    p.Message(wm::WM_THEMECHANGED, &TLMDCustomComboBox::WMThemeChanged);
}

// ---- settings ----------------------------------------------------------------------------------------------------

void TLMDCustomComboBox::SetBoolean(int Index, bool Value) {
    if (GetBoolean(Index) == Value) return;
    if (Index == 0) {
        flat_ = Value;
        RepaintBorder();
        return;
    }
    mruList_ = Value;
    if (Value) {
        // While a description loads, Loaded sees to owner drawing: the description's own owner-drawn style (written
        // before MRUList) holds.
        if (!ComponentState().Contains(csLoading)) SetStyle(csOwnerDrawFixed);
        return;
    }
    // The copies sit at the top of the list, and each deletion moves the next one to index 0.
    for (; mruCount_ > 0; --mruCount_) Items()->Delete(0);
}

void TLMDCustomComboBox::SetInteger(int Index, int Value) {
    if (GetInteger(Index) == Value) return;
    if (Index == 0) {
        dropDownWidth_ = Value;
        // Without a window the value is just stored; CreateWnd sends it once the window is made.
        if (HandleAllocated()) wm::PostMessage(Handle(), wm::CB_SETDROPPEDWIDTH, static_cast<WPARAM>(Value), 0);
        return;
    }
    // Lowering the limit from 5 to 3 with five copies deletes index 4, then 3. A negative limit
    // counts as 0, so the loop ends with an empty section.
    mruMax_ = Value;
    // The oldest copies are at the end of the section.
    for (; mruCount_ > std::max(mruMax_, 0); --mruCount_) Items()->Delete(mruCount_ - 1);
}

void TLMDCustomComboBox::SetSearch(bool Value) {
    if (search_ == Value) return;
    search_ = Value;
    // The search completes from a sorted list; switching it off leaves the order as it is.
    if (Value && !Sorted()) SetSorted(true);
}

void TLMDCustomComboBox::SetFocusControl(TWinControl* Value) {
    focusControl_ = Value;
    // Asks for the opRemove notice, on which Notification clears the pointer; otherwise a control
    // destroyed first would leave it dangling.
    if (Value) Value->FreeNotification(this);
}

void TLMDCustomComboBox::Notification(TComponent* AComponent, TOperation Operation) {
    TCustomComboBox::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == focusControl_) focusControl_ = nullptr;
}

void TLMDCustomComboBox::Loaded() {
    TCustomComboBox::Loaded();
    // Runs after the inherited call, when the stored style is known; a variable-height owner-drawn
    // style is kept as well.
    if (mruList_ && Style() != csOwnerDrawFixed && Style() != csOwnerDrawVariable) SetStyle(csOwnerDrawFixed);
    if (HandleAllocated()) wm::PostMessage(Handle(), wm::CB_SETDROPPEDWIDTH, static_cast<WPARAM>(dropDownWidth_), 0);
}

// A window made again (a new style, a theme change) keeps the list's width.
void TLMDCustomComboBox::CreateWnd() {
    TCustomComboBox::CreateWnd();
    wm::SendMessage(Handle(), wm::CB_SETDROPPEDWIDTH, static_cast<WPARAM>(dropDownWidth_), 0);
}

void TLMDCustomComboBox::WMThemeChanged(TMessage& Message) {
    DefaultHandler(Message);
    RecreateWnd();
}

// ---- a choice ----------------------------------------------------------------------------------------------------

void TLMDCustomComboBox::DoSelect() {
    OnSelect(this);
}

void TLMDCustomComboBox::CNCommand(TMessage& Message) {
    DispatchFrom(ClassOf<inherited>(), Message);
    if (wm::HIWORD(Message.WParam) != wm::CBN_SELCHANGE) return;
    // OnSelect comes before UpdateMRU, so its handler sees the index the user chose, before copies
    // shift the items.
    DoSelect();
    // False means the text was already in the MRU section; the focus then stays here.
    if (mruList_ && !UpdateMRU()) return;
    // Browsing with the keys while the list is closed keeps the focus; any other choice hands it over.
    if (!DroppedDown() && !keyboardSelection_ && focusControl_) {
        HandOverFocus();
        ExitCtrl();
    }
}

bool TLMDCustomComboBox::UpdateMRU() {
    const int chosen = ItemIndex();
    if (chosen < 0) return true;
    rtl::TStrings* items = Items();
    const std::string text = items->Get(chosen);
    // The loop stops at the last copy without comparing it, and the test below does that: with
    // three copies it compares 0 and 1 and may end at 2. For an empty section i stays 0 and the
    // count check rejects it.
    int i = 0;
    while (i < mruCount_ - 1 && items->Get(i) != text) ++i;
    if (mruCount_ != 0 && items->Get(i) == text) {
        // The existing copy is selected where it stands; the section is not reordered.
        SetItemIndex(i);
        return false;
    }
    // Without room for a copy the section stays empty.
    if (mruMax_ <= 0) return true;
    // Read before the list changes, since the deletion and insertion below shift the index in
    // chosen.
    void* object = items->GetObject(chosen);
    // A full section drops its last copy and keeps its count: with a limit of 3, index 2 goes and
    // the new copy enters at 0. Otherwise the section grows by one.
    if (mruCount_ >= mruMax_)
        items->Delete(mruMax_ - 1);
    else
        ++mruCount_;
    items->Insert(0, text);
    items->PutObject(0, object);
    SetItemIndex(0);
    return true;
}

HWND TLMDCustomComboBox::GetTopParentHandleFocusCtrl() {
    return focusControl_ ? focusControl_->GetTopParentHandle() : nullptr;
}

// The focus control on another window gets the focus through the framework as well, which activates its window's
// record of it; only a control that can take the focus gets it.
void TLMDCustomComboBox::HandOverFocus() {
    // Both callers have checked that focusControl_ is set. ExitCtrl follows and leaves the border
    // alone while editFocused_ is true, so the flag is cleared here when the focus goes to another
    // top-level window.
    if (GetTopParentHandleFocusCtrl() != GetTopParentHandle()) editFocused_ = false;
    if (focusControl_->CanFocus()) focusControl_->SetFocus();
}

void TLMDCustomComboBox::ExitCtrl() {
    if (!mouseInside_ && !editFocused_) {
        // Focused() can still be true at this point, which would rule out the idle border; the
        // flag makes RepaintBorder draw it for this one call.
        exiting_ = true;
        RepaintBorder();
        exiting_ = false;
    }
    // Drops a pending search, so the text is not completed after the control has been left.
    if (search_) FreeTimer();
}

// ---- keys, the mouse and the search ------------------------------------------------------------------------------

void TLMDCustomComboBox::KeyDown(uint16_t& Key, TShiftState Shift) {
    TCustomComboBox::KeyDown(Key, Shift);
    // Every key stops a running countdown, so the search waits for a pause in typing. Either way
    // timer_ is set afterwards, which the lines below rely on.
    if (timer_)
        timer_->SetEnabled(false);
    else
        CreateTimer();
    if (Key >= 32 && search_) {
        timer_->SetInterval(interval_ & 0xFFFF);
        timer_->SetEnabled(true);
    }
    // Deleting waits a second longer, so the completion does not put the text straight back.
    // Delete also passes the test above, and this interval replaces that one: 500 becomes 1500.
    if ((Key == wm::VK_BACK || Key == wm::VK_DELETE) && search_) {
        timer_->SetInterval((interval_ + 1000) & 0xFFFF);
        timer_->SetEnabled(true);
    }
    // CNCommand reads this to tell browsing from choosing; MouseDown clears it.
    keyboardSelection_ = Key == wm::VK_PRIOR || Key == wm::VK_NEXT || Key == wm::VK_LEFT || Key == wm::VK_UP ||
                         Key == wm::VK_RIGHT || Key == wm::VK_DOWN;
    if (Key == wm::VK_RETURN && focusControl_) {
        HandOverFocus();
        ExitCtrl();
    }
}

void TLMDCustomComboBox::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TCustomComboBox::MouseDown(Button, Shift, X, Y);
    keyboardSelection_ = false;
}

void TLMDCustomComboBox::CreateTimer() {
    if (timer_) return;
    timer_.reset(new TLMDTimer(interval_ & 0xFFFF, TNotifyEvent(this, &TLMDCustomComboBox::DoTimerEvent), false,
                               useGlobalTimer_));
}

void TLMDCustomComboBox::FreeTimer() {
    timer_.reset();
}

void TLMDCustomComboBox::DoTimerEvent(TObject*) {
    // The search relies on the sorted order that SetSearch switches on.
    if (!Sorted()) return;
    const std::string typed = GetText();
    rtl::TStrings* items = Items();
    int found = -1;
    // The first match from the top wins, so MRU copies come before the sorted items. The
    // comparison is case-sensitive.
    for (int i = 0; i < items->Count(); ++i)
        if (items->Get(i).starts_with(typed)) {
            found = i;
            break;
        }
    if (found >= 0) {
        // Selecting the item replaces the text, so the caret is saved first. After typing "Be", a
        // match "Berlin" keeps the caret at 2 and selects 6 - 2 = 4 characters, which the next
        // typed key overwrites.
        const int start = SelStart();
        SetItemIndex(found);
        SetSelStart(start);
        SetSelLength(static_cast<int>(GetText().size()) - start);
    }
    // A finished search drops its timer; the next key creates a new one.
    FreeTimer();
}

// ---- the edit part -----------------------------------------------------------------------------------------------

void TLMDCustomComboBox::ComboWndProc(TMessage& Message, HWND ComboWnd, wm::WNDPROC ComboProc) {
    TCustomComboBox::ComboWndProc(Message, ComboWnd, ComboProc);
    // A combo without an edit part may have a null EditHandle, so a null window is turned away
    // before the comparison.
    if (!ComboWnd || ComboWnd != EditHandle()) return;
    switch (Message.Msg) {
    case wm::WM_SETFOCUS: editFocused_ = true; break;
    case wm::WM_KILLFOCUS: editFocused_ = false; break;
    case wm::WM_LBUTTONDOWN: OnEditClick(this); break;
    default: break;
    }
}

// ---- drawing the list --------------------------------------------------------------------------------------------

void TLMDCustomComboBox::MeasureItem(int, int& Height) {
    // The four extra pixels make room for the separator lines that PaintSeparatorLine draws at the
    // bottom of an item.
    Height = ItemHeight() + (mruList_ ? 4 : 0);
}

void TLMDCustomComboBox::DrawItem(int Index, TRect Rect, TOwnerDrawState State) {
    TCustomComboBox::DrawItem(Index, Rect, State);
    PaintSeparatorLine(Rect, Index, State);
}

// Only in the dropped-down list: the selection field draws the same item without the line.
void TLMDCustomComboBox::PaintSeparatorLine(const TRect& Rect, int Index, TOwnerDrawState State) {
    // The line belongs under the last copy. With an empty section the index compared is -1, which
    // no list item has.
    if (!DroppedDown() || !mruList_ || Index != mruCount_ - 1 || State.Contains(odComboBoxEdit)) return;
    TCanvas* c = Canvas();
    c->Pen()->SetColor(gdi::clBlack);
    c->Pen()->SetStyle(psSolid);
    c->Pen()->SetWidth(0);
    // Bottom is exclusive: for a rectangle ending at 40 the lines fall on rows 37 and 39, the last
    // being the item's bottom row.
    for (int y : {Rect.Bottom - 3, Rect.Bottom - 1}) {
        c->MoveTo(Rect.Left, y);
        c->LineTo(Rect.Right, y);
    }
}

// ---- the border --------------------------------------------------------------------------------------------------

void TLMDCustomComboBox::RepaintBorder() {
    if (!HandleAllocated()) return;
    HWND window = Handle();
    gdi::HDC dc = wm::GetWindowDC(window);
    if (!dc) return;
    TRect r;
    wm::GetWindowRect(window, &r);
    // The window DC has its origin at the window's corner, so screen coordinates are shifted:
    // (100, 50)-(220, 71) becomes (0, 0)-(120, 21).
    gdi::OffsetRect(r, -r.Left, -r.Top);
    const int width = r.Width(), height = r.Height();
    // The focus may be in the combo or in its edit window, so both are tested. In the designer the
    // full border is drawn.
    const bool idle = !ComponentState().Contains(csDesigning) && flat_ && !mouseInside_ && !Focused() && !editFocused_;
    gdi::HBRUSH face = gdi::GetSysColorBrush(gdi::COLOR_BTNFACE);
    if (idle || (exiting_ && flat_)) {
        // No border of its own: the face colour round a ring in the window colour.
        gdi::FrameRect(dc, r, face);
        gdi::InflateRect(r, -1, -1);
        gdi::FrameRect(dc, r, face);
        gdi::InflateRect(r, -1, -1);
        gdi::FrameRect(dc, r, gdi::GetSysColorBrush(gdi::COLOR_WINDOW));
    } else {
        // The rings overlap and the order matters. At width 120 the first covers columns 1 and
        // 119, the second 0 and 118; the edge then covers 0 and 119, leaving the frame colour
        // inside the left and the face colour inside the right.
        gdi::FrameRect(dc, {1, 1, width, height}, gdi::GetSysColorBrush(gdi::COLOR_WINDOWFRAME));
        gdi::FrameRect(dc, {0, 0, width - 1, height - 1}, face);
        gdi::DrawEdge(dc, &r, gdi::BDR_SUNKENOUTER, gdi::BF_RECT | gdi::BF_ADJUST);
    }
    wm::ReleaseDC(window, dc);
}

void TLMDCustomComboBox::WMPaint(TMessage& Message) {
    // The inherited painting draws the standard border, so ours must come after it.
    DispatchFrom(ClassOf<inherited>(), Message);
    RepaintBorder();
}

void TLMDCustomComboBox::CMEnter(TMessage& Message) {
    DispatchFrom(ClassOf<inherited>(), Message);
    RepaintBorder();
}

void TLMDCustomComboBox::CMExit(TMessage& Message) {
    DispatchFrom(ClassOf<inherited>(), Message);
    ExitCtrl();
}

void TLMDCustomComboBox::CMMouseEnter(TMessage& Message) {
    DispatchFrom(ClassOf<inherited>(), Message);
    if (ComponentState().Contains(csDesigning)) return;
    mouseInside_ = true;
    // A focused box already shows the full border, so entering changes nothing there.
    if (flat_ && !Focused()) RepaintBorder();
}

void TLMDCustomComboBox::CMMouseLeave(TMessage& Message) {
    DispatchFrom(ClassOf<inherited>(), Message);
    if (ComponentState().Contains(csDesigning)) return;
    mouseInside_ = false;
    // While the list is open or the edit part has the focus, the full border stays; ExitCtrl draws
    // the idle one later.
    if (flat_ && !Focused() && !DroppedDown() && !editFocused_) RepaintBorder();
}
