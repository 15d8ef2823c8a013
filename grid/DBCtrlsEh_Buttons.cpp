// The data-aware edit's button row: laying the main button and the extra ones out at the right edge with their
// separating lines, their enabled and hot states, presses and clicks (a button's drop-down menu, the marker that keeps
// the click which closed a drop-down from opening it again) and the base drop-down protocol the drop-down edits build
// on (DropDown, CloseUp, ButtonDown).
#include "grid/DBCtrlsEh.h"

#include "platform/rtl/CaseFold.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Messages.h"
#include "platform/wm/Input.h"
#include "platform/wm/Queue.h"
#include "platform/wm/InputCodes.h"
#include "platform/wm/Window.h"

#include <climits>

using namespace vcl;

std::unique_ptr<TEditButtonEh> TCustomDBEditEh::CreateEditButton() {
    return std::make_unique<TEditButtonEh>(this);
}

// The old button's OnInternalChange is cleared first, so nothing it does while being replaced can
// reach EditButtonChanged. The new one is hooked up only once it is in place, and a single
// explicit call then brings the layout up to date.
void TCustomDBEditEh::RecreateEditButton() {
    editButton_->OnInternalChange = nullptr;
    editButton_ = CreateEditButton();
    editButton_->OnInternalChange = TNotifyEvent(this, &TCustomDBEditEh::EditButtonChanged);
    EditButtonChanged(this);
}

std::unique_ptr<TEditButtonsEh> TCustomDBEditEh::CreateEditButtons() {
    return std::make_unique<TEditButtonsEh>(this, ClassOf<TVisibleEditButtonEh>());
}

TEditButtonControlEh* TCustomDBEditEh::CreateEditButtonControl() {
    return TEditButtonControlEh::CreateForEdit(this);
}

bool TCustomDBEditEh::ButtonEnabled() {
    return Enabled() && dataLink_->Active();
}

TEditButtonEh* TCustomDBEditEh::GetEditButtonByShortCut(TShortCut AShortCut) {
    // Zero stands for no shortcut. Without this test it would match the first button that has none
    // set.
    if (AShortCut == 0) return nullptr;
    // The main button wins when several buttons share a shortcut; among the extra ones the lowest
    // index does.
    if (editButton_->ShortCut == AShortCut) return editButton_.get();
    for (int i = 0; i < editButtons_->Count(); ++i)
        if (editButtons_->GetEditButton(i)->ShortCut == AShortCut) return editButtons_->GetEditButton(i);
    return nullptr;
}

void TCustomDBEditEh::EditButtonChanged(TObject*) {
    // Without a window there is nothing to lay out. The order below matters: the first call fits
    // the control list to the buttons and sets buttonWidth_ and buttonHeight_, and the state pass
    // then walks that list.
    if (!HandleAllocated()) return;
    UpdateEditButtonControlList();
    UpdateEditButtonControlsState();
    SetEditRect();
    Invalidate();
}

void TCustomDBEditEh::UpdateEditButtonControlList() {
    // Entry 0 belongs to the main button and entry i to extra button i - 1, hence the + 1.
    // EditButtonDown and EditButtonClick map a control back to its button by the same rule.
    ResizeEditButtonControlList(editButtonControlList_, static_cast<size_t>(editButtons_->Count()) + 1, this,
                                [this] { return CreateEditButtonControl(); });
    // Reset each entry from its button and find the common height.
    const int clientHeight = ClientHeight();
    // INT_MAX marks that no visible button has been met; it is replaced by the client height after
    // the loop.
    int height = INT_MAX;
    for (size_t i = 0; i < editButtonControlList_.size(); ++i) {
        TEditButtonEh* button = i == 0 ? editButton_.get() : editButtons_->GetEditButton(static_cast<int>(i) - 1);
        TEditButtonControlLineRec& rec = editButtonControlList_[i];
        TEditButtonControlEh* control = rec.EditButtonControl;
        int width = 0;
        // A hidden button keeps width 0. A visible one takes its own width if that is positive,
        // otherwise the default for the flat or the normal look.
        if (button->Visible())
            width = button->Width() > 0 ? button->Width()
                                        : (flat_ ? FlatButtonWidth : gdi::GetSystemMetrics(gdi::SM_CXVSCROLL));
        SetEditButtonControlLook(rec, button, button->Visible(), width, flat_);
        if (button->Visible()) {
            // A button is as high as the edit unless the edit is taller than about one and a half
            // button widths; then it becomes square. With width 17 the limit is (51 + 1) / 2 = 26:
            // a client height of 21 gives 21, one of 40 gives 17. The smallest result among the
            // visible buttons serves for the whole row.
            const int candidate = (width * 3 + 1) / 2 < clientHeight ? width : clientHeight;
            height = std::min(height, candidate);
        }
        // The handlers are assigned on each pass, so controls newly added by the resize get them
        // as well.
        control->OnDown = TButtonDownEventEh(this, &TCustomDBEditEh::EditButtonDown);
        control->OnClick = TNotifyEvent(this, &TCustomDBEditEh::EditButtonClick);
        control->OnMouseMove = TMouseMoveEvent(this, &TCustomDBEditEh::EditButtonMouseMove);
        control->OnMouseUp = TMouseEvent(this, &TCustomDBEditEh::EditButtonMouseUp);
    }
    if (height == INT_MAX) height = clientHeight;
    // From the last extra button to the main button, from the outer edge inwards: the main button sits next to the
    // text.
    const bool rightToLeft = UseRightToLeftAlignment();
    buttonWidth_ =
        PlaceEditButtonControls(editButtonControlList_, rightToLeft ? 0 : ClientWidth(), height, rightToLeft);
    buttonHeight_ = height;
}

void TCustomDBEditEh::UpdateEditButtonControlsState() {
    // One state serves the whole row: every control follows the edit's own enabled state and that
    // of its data link.
    const bool enabled = ButtonEnabled();
    for (TEditButtonControlLineRec& rec : editButtonControlList_) {
        if (rec.EditButtonControl) {
            rec.EditButtonControl->SetEnabled(enabled);
            rec.EditButtonControl->SetActive(borderActive_);
        }
        // While the border is inactive the separating line takes the edit's own colour and so
        // blends into the background.
        if (rec.ButtonLine) rec.ButtonLine->Pen()->SetColor(borderActive_ ? gdi::clBtnFace : Color());
    }
}

// ---- presses and clicks ---------------------------------------------------------------------------------------------

void PopupEditButtonMenuEh(TWinControl* Edit, TEditButtonControlEh* Control, TPopupMenu* Menu) {
    // Under the button: from its left edge, or, right-aligned, ending at its right edge.
    const gdi::TPoint p =
        Control->ClientToScreen({Menu->Alignment == paRight ? Control->Width() : 0, Control->Height()});
    Menu->PopupComponent = Edit;
    Menu->Popup(p.X, p.Y);
    // The menu has been handled by the time Popup returns, and a command from it may have cost the
    // edit its window, so the handle is checked before posting. WParam names the button the marker
    // is meant for.
    if (Edit->HandleAllocated())
        wm::PostMessage(Edit->Handle(), CM_IGNOREEDITDOWN, reinterpret_cast<wm::WPARAM>(Control), 0);
    // Ends the press that opened the menu, since the menu may have taken the real button release
    // for itself.
    Control->Perform(wm::WM_LBUTTONUP, 0, 0);
}

bool TakeEditDownMarkerEh(TWinControl* Edit, TControl* Control) {
    wm::MSG msg;
    // The first look leaves the message in the queue, so a marker meant for another button is not
    // used up here. Only on a match does the second call remove it, which makes each marker good
    // for one press.
    if (!Edit->HandleAllocated() ||
        !wm::PeekMessage(&msg, Edit->Handle(), CM_IGNOREEDITDOWN, CM_IGNOREEDITDOWN, wm::PM_NOREMOVE) ||
        msg.wParam != reinterpret_cast<wm::WPARAM>(Control))
        return false;
    wm::PeekMessage(&msg, Edit->Handle(), CM_IGNOREEDITDOWN, CM_IGNOREEDITDOWN, wm::PM_REMOVE);
    return true;
}

void TCustomDBEditEh::EditButtonDown(TObject* Sender, bool TopButton, bool& AutoRepeat, bool& Handled) {
    // Focus moves to the edit before any handler or drop-down runs.
    if (CanFocus() && !Focused()) SetFocus();
    Handled = false;
    auto* control = dynamic_cast<TEditButtonControlEh*>(Sender);
    // The press that closed this button's menu (or drop-down) must not open it again.
    if (TakeEditDownMarkerEh(this, control)) return;
    if (!editButtonControlList_.empty() && control == editButtonControlList_[0].EditButtonControl) {
        // OnButtonDown comes first and can set Handled to suppress both the menu and the
        // drop-down.
        if (OnButtonDown) OnButtonDown(this, TopButton, AutoRepeat, Handled);
        if (Handled) return;
        // ButtonDown expects to be told whether the lower half was pressed, so the flag is
        // inverted. For an up-down button, a press on the top half arrives in ListButtonDown as
        // IsDownButton = false and ends as Step(true), a step to the prior value.
        if (!editButton_->DropdownMenu())
            ButtonDown(!TopButton);
        else
            PopupEditButtonMenuEh(this, control, editButton_->DropdownMenu());
        return;
    }
    for (size_t i = 1; i < editButtonControlList_.size(); ++i) {
        if (editButtonControlList_[i].EditButtonControl != control) continue;
        // An extra button has only its own OnDown and menu; it never reaches ButtonDown, so it
        // cannot open the edit's drop-down.
        TEditButtonEh* button = editButtons_->GetEditButton(static_cast<int>(i) - 1);
        if (button->OnDown) button->OnDown(control, TopButton, AutoRepeat, Handled);
        if (!Handled && button->DropdownMenu()) PopupEditButtonMenuEh(this, control, button->DropdownMenu());
        return;
    }
}

void TCustomDBEditEh::EditButtonClick(TObject* Sender) {
    bool handled = false;
    const bool mainButton = !editButtonControlList_.empty() && Sender == editButtonControlList_[0].EditButtonControl;
    if (mainButton) {
        if (OnButtonClick) OnButtonClick(this, handled);
    } else {
        for (size_t i = 1; i < editButtonControlList_.size(); ++i)
            if (editButtonControlList_[i].EditButtonControl == Sender) {
                TEditButtonEh* button = editButtons_->GetEditButton(static_cast<int>(i) - 1);
                if (button->OnClick) button->OnClick(Sender, handled);
            }
    }
    // The press that opens the list sets noClickCloseUp_ in ButtonDown, so the click ending that
    // same press leaves the list open and merely clears the flag. On the next press ButtonDown
    // returns early because droppedDown_ is set, the flag stays false, and the click closes the
    // list.
    if (mainButton && !handled && droppedDown_ && !noClickCloseUp_) CloseUp(false);
    noClickCloseUp_ = false;
}

void TCustomDBEditEh::EditButtonMouseMove(TObject* Sender, TShiftState, int X, int Y) {
    // Only the main button can start a drag into the drop-down.
    if (editButtonControlList_.empty() || Sender != editButtonControlList_[0].EditButtonControl) return;
    gdi::TRect area;
    if (TWinControl* list = DropDownForDrag(area))
        HandDragToDropDown(dynamic_cast<TControl*>(Sender), X, Y, list, area);
}

void TCustomDBEditEh::MouseMove(TShiftState Shift, int X, int Y) {
    gdi::TRect area;
    // The same drag may start in the text. Once the list has taken it over, the inherited handling
    // must not see the move, or it would go on selecting text.
    if (TWinControl* list = DropDownForDrag(area); list && HandDragToDropDown(this, X, Y, list, area)) return;
    TCustomMaskEdit::MouseMove(Shift, X, Y);
}

// The base edit has no list to drag into. An override returns its list and fills the rectangle in
// screen coordinates, as HandDragToDropDown compares it with a screen point.
TWinControl* TCustomDBEditEh::DropDownForDrag(gdi::TRect&) {
    return nullptr;
}

void TCustomDBEditEh::EditButtonMouseUp(TObject* Sender, TMouseButton, TShiftState, int X, int Y) {
    auto* control = dynamic_cast<TControl*>(Sender);
    if (!control) return;
    // A release outside the button cannot be relied on to bring a click that clears the flag. Left
    // set, it would keep the next click from closing the list.
    if (X < 0 || X >= control->ClientWidth() || Y < 0 || Y > control->ClientHeight()) noClickCloseUp_ = false;
}

// ---- the base drop-down protocol ------------------------------------------------------------------------------------

void TCustomDBEditEh::ButtonDown(bool) {
    // An open list is left alone here; closing it is up to EditButtonClick.
    if (editButton_->Style() == ebsUpDownEh || droppedDown_) return;
    DropDown();
    noClickCloseUp_ = true;
}

// For descendants with a list: an up-down button steps through the values, an open list is closed,
// and otherwise the base ButtonDown opens it. That last call names its class so that an override
// of ButtonDown using this helper is not entered again.
void TCustomDBEditEh::ListButtonDown(bool IsDownButton, bool ListOpen, const std::function<void(bool Prior)>& Step) {
    if (EditButton()->Style() == ebsUpDownEh)
        Step(!IsDownButton);
    else if (ListOpen)
        CloseUp(false);
    else
        TCustomDBEditEh::ButtonDown(IsDownButton);
}

void TCustomDBEditEh::DropDown() {
    // The MRU list is closed first so that it does not stay open together with the drop-down. The
    // button is then held down until CloseUp releases it; droppedDown_ is not touched here.
    if (mruList_->DroppedDown) mruList_->CloseUp(false);
    if (!editButtonControlList_.empty() && editButtonControlList_[0].EditButtonControl)
        editButtonControlList_[0].EditButtonControl->SetAlwaysDown(true);
}

void TCustomDBEditEh::CloseUp(bool) {
    if (!editButtonControlList_.empty() && editButtonControlList_[0].EditButtonControl)
        editButtonControlList_[0].EditButtonControl->SetAlwaysDown(false);
}

void TCustomDBEditEh::CMCancelMode(TMessage& Message) {
    DispatchFrom(ClassOf<inherited>(), Message);
    // A child holding the mouse, such as a pressed button, is told to give up its press as well.
    if (TControl* captured = GetCaptureControl(); captured && captured->Parent() == this)
        captured->Perform(wm::WM_CANCELMODE, 0, 0);
    if (mruList_->DroppedDown) {
        // LParam carries the control that caused the cancel. The MRU list stays open only if that
        // is the edit, the list or a control inside either; a null sender closes it.
        auto* sender = reinterpret_cast<TControl*>(Message.LParam);
        TWinControl* list = mruListControl_;
        const bool keep = sender && (sender == this || ContainsControl(sender) ||
                                     (list && (sender == list || list->ContainsControl(sender))));
        if (!keep) mruList_->CloseUp(false);
    }
}

// Returns true when the message has been dealt with, including the base handling, so the caller
// must not dispatch it again. On false nothing has been done with it.
bool TCustomDBEditEh::DropDownCloseUpMessage(TMessage& Message, TWinControl* List, bool ListOpen,
                                             bool OwnCancelModeCloses) {
    switch (Message.Msg) {
    case CM_CANCELMODE: {
        DispatchFrom(ClassOf<TCustomDBEditEh>(), Message);
        if (!ListOpen) return true;
        auto* sender = reinterpret_cast<TControl*>(Message.LParam);
        // When the edit itself is the sender, OwnCancelModeCloses decides. The list and controls
        // inside it or the edit keep it open; any other sender, or none, closes it.
        const bool keep = sender && (sender == this ? !OwnCancelModeCloses
                                                    : sender == List || ContainsControl(sender) ||
                                                          (List && List->ContainsControl(sender)));
        if (!keep) CloseUp(false);
        return true;
    }
    case CM_WANTSPECIALKEY:
        // Claiming Enter and Escape while the list is open brings them to the edit instead of the
        // form's default and cancel buttons.
        if (ListOpen && (Message.WParam == wm::VK_RETURN || Message.WParam == wm::VK_ESCAPE))
            Message.Result = 1;
        else
            DispatchFrom(ClassOf<TCustomDBEditEh>(), Message);
        return true;
    case wm::WM_KILLFOCUS: {
        DispatchFrom(ClassOf<TCustomDBEditEh>(), Message);
        if (!ListOpen) return true;
        // WParam is the window receiving the focus. The list and its child windows count as
        // staying inside; a null window means the focus went elsewhere and closes the list.
        const auto to = reinterpret_cast<wm::HWND>(Message.WParam);
        const bool toList =
            List && List->HandleAllocated() && to && (to == List->Handle() || wm::IsChild(List->Handle(), to));
        if (!toList) CloseUp(false);
        return true;
    }
    default: return false;
    }
}

// True tells the caller to go on and show its list. With the list already open, the button is
// still set down but OnDropDown does not fire a second time.
bool TCustomDBEditEh::BeginDropDown(bool Open, const TNotifyEvent& OnDropDown) {
    TCustomDBEditEh::DropDown();
    if (Open) return false;
    if (OnDropDown) OnDropDown(this);
    return true;
}

void TCustomDBEditEh::ShowDropDownList(TWinControl* List, TDropDownAlign Align) {
    const gdi::TPoint p = AlignDropDownWindow(this, List, Align);
    // SWP_NOACTIVATE leaves the focus in the edit, so typing still goes there while the list is
    // shown.
    wm::SetWindowPos(List->Handle(), wm::HWND_TOP, p.X, p.Y, List->Width(), List->Height(),
                     wm::SWP_NOACTIVATE | wm::SWP_SHOWWINDOW);
    // Shown as a control too, so that its own windows show.
    List->SetVisible(true);
}

void TCustomDBEditEh::HideDropDownList(TWinControl* List) {
    // Reading Handle would create a window just to hide it, hence the check. The zero position and
    // size are ignored because of the flags.
    if (List->HandleAllocated())
        wm::SetWindowPos(List->Handle(), nullptr, 0, 0, 0, 0,
                         wm::SWP_NOZORDER | wm::SWP_NOMOVE | wm::SWP_NOSIZE | wm::SWP_NOACTIVATE | wm::SWP_HIDEWINDOW);
    List->SetVisible(false);
}

void TCustomDBEditEh::PostDropDownButtonMarker() {
    // Marks the main button, so that TakeEditDownMarkerEh swallows the next press on it if the
    // marker is still queued then.
    if (HandleAllocated() && !editButtonControlList_.empty())
        wm::PostMessage(Handle(), CM_IGNOREEDITDOWN,
                        reinterpret_cast<wm::WPARAM>(editButtonControlList_[0].EditButtonControl), 0);
}

// Gives the text to search for after typing Str: what stands before the selection plus Str. With
// "Berlin" and "lin" selected, "n" gives "Bern". A backspace changes only the selection and
// returns nullopt, meaning there is nothing to search for.
std::optional<std::string> TCustomDBEditEh::IncrementalSearchText(const std::string& Str) {
    const std::string text = EditText();
    if (Str == "\b") {
        if (!HandleAllocated()) return std::nullopt;
        // The whole text selected: its last character alone; else the selection takes in the character before it
        // (all the bytes of a letter beyond ASCII).
        const int length = static_cast<int>(text.size());
        const bool all = SelLength() == length;
        // Positions are byte offsets, but the step back is one whole character. With "lin"
        // selected in "Berlin", before is "Ber", start becomes 2 and "rlin" is selected. With all
        // of "Berlin" selected, start is 5 and only "n" stays selected.
        const std::string_view before(text.data(), all ? text.size() : std::min<size_t>(SelStart(), text.size()));
        const size_t count = rtl::Utf8CharCount(before);
        const int start = static_cast<int>(rtl::Utf8Prefix(before, count > 0 ? count - 1 : 0).size());
        SetSelStart(start);
        SetSelLength(all ? static_cast<int>(before.size()) - start : length - start);
        return std::nullopt;
    }
    const size_t start = HandleAllocated() ? std::min<size_t>(static_cast<size_t>(SelStart()), text.size()) : 0;
    return text.substr(0, start) + Str;
}

void TCustomDBEditEh::SelectSearchedRest(const std::string& Searched) {
    if (!HandleAllocated()) return;
    const std::string text = EditText();
    // Counts characters rather than bytes, because the text found may differ from the searched one
    // in case, and so in byte length. Searching "be" in "Berlin" selects the 4 bytes from offset
    // 2, and the next letter typed continues from there.
    const int searched = static_cast<int>(rtl::Utf8Prefix(text, rtl::Utf8CharCount(Searched)).size());
    SetSelStart(searched);
    SetSelLength(static_cast<int>(text.size()) - searched);
}

void TCustomDBEditEh::InternalSetControlText(const std::string& AText) {
    settingControlText_ = true;
    // The destructor clears the flag even if SetText throws. It sets false rather than the
    // previous value, so calls are not meant to be nested.
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{settingControlText_};
    TCustomMaskEdit::SetText(AText);
}

void TCustomDBEditEh::TypeAndComplete(TMessage& Message, const std::function<bool()>& Ignore,
                                      const std::function<void()>& SearchAtEnd,
                                      const std::function<bool(const std::string& Text)>& Locate) {
    const char32_t typed = static_cast<char32_t>(Message.WParam);
    // The caret is read before the base handling inserts the character and moves it.
    const int oldCaret = HandleAllocated() ? SelStart() : 0;
    TCustomDBEditEh::WndProc(Message);
    // These keys, a held Ctrl or a true Ignore end the work after the plain typing. The handle is
    // checked again because handling the message may have cost the edit its window.
    if (typed == 0 || typed == '.' || typed == '\r' || typed == 27 || wm::GetKeyState(wm::VK_CONTROL) < 0 ||
        !HandleAllocated() || Ignore())
        return;
    const std::string text = EditText();
    // Typing at the end of the text searches for a completion; a backspace (8) or a change in the
    // middle goes to Locate with the whole text instead.
    if (SelStart() == static_cast<int>(text.size()) && SelLength() == 0 && typed != 8) {
        SearchAtEnd();
    } else if (Locate(text)) {
        // EditText is read afresh since Locate may have replaced the text, and the old caret is
        // limited to its possibly shorter length.
        SetSelStart(std::min(oldCaret, static_cast<int>(EditText().size())));
        SetSelLength(static_cast<int>(EditText().size()) - SelStart());
    }
}

bool TCustomDBEditEh::HandDragToDropDown(TControl* Sender, int X, int Y, TWinControl* List,
                                         const gdi::TRect& ScreenArea) {
    // Mouse capture shows that the press began on Sender and is still held; without it the move is
    // no drag.
    if (!Sender || !Sender->MouseCapture() || !List || !List->Visible() || !List->HandleAllocated()) return false;
    const gdi::TPoint screen = Sender->ClientToScreen({X, Y});
    if (!gdi::PtInRect(ScreenArea, screen)) return false;
    // Capture is released before the list gets its button-down, so that the list can take it and
    // follow the rest of the drag as its own.
    Sender->SetMouseCapture(false);
    const gdi::TPoint at = List->ScreenToClient(screen);
    wm::SendMessage(List->Handle(), wm::WM_LBUTTONDOWN, wm::MK_LBUTTON, wm::MAKELPARAM(at.X, at.Y));
    return true;
}

bool TCustomDBEditEh::DropTextMouseMessage(TMessage& Message) {
    // The range covers presses, releases and double clicks of the left, right and middle buttons;
    // moves and the wheel lie outside it and return false.
    if (Message.Msg < wm::WM_LBUTTONDOWN || Message.Msg > wm::WM_MBUTTONDBLCLK) return false;
    // Windows derives WM_CONTEXTMENU from the default handling of a right release. As that release
    // is swallowed here, the message is sent by hand, with the screen coordinates it requires.
    if (Message.Msg == wm::WM_RBUTTONUP && HandleAllocated()) {
        const gdi::TPoint screen = ClientToScreen({wm::GET_X_LPARAM(Message.LParam), wm::GET_Y_LPARAM(Message.LParam)});
        wm::SendMessage(Handle(), wm::WM_CONTEXTMENU, reinterpret_cast<wm::WPARAM>(Handle()),
                        wm::MAKELPARAM(screen.X, screen.Y));
    }
    return true;
}
