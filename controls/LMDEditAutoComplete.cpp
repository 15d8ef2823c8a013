// Auto-completion of single-line edits (LMDEditAutoComplete.h).
#include "controls/LMDEditAutoComplete.h"

#include "controls/LMDBaseEdit.h"
#include "controls/LMDStringList.h"
#include "platform/rtl/SysUtils.h"
#include "platform/vcl/Graphics.h"
#include "platform/vcl/Messages.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/wm/InputCodes.h"
#include "platform/wm/Messages.h"
#include "platform/wm/Queue.h"
#include "platform/wm/Window.h"

#include <algorithm>

using namespace vcl;

namespace {

// Posted to the edit when a click on the pop-up picked a candidate: the list box is not freed from inside its own
// message handling.
constexpr wm::UINT AutoComplete_CmPick = CM_BASE + 0x1F0;

// An empty prefix matches nothing, so an emptied edit is not filled with the first candidate.
// Callers pass both strings through getS first; the comparison itself is exact.
bool AutoComplete_StartsWith(const std::string& S, const std::string& Prefix) {
    return !Prefix.empty() && S.size() >= Prefix.size() && S.compare(0, Prefix.size(), Prefix) == 0;
}

} // namespace

TLMDEditAutoComplete::TLMDEditAutoComplete(TComponent* AOwner) : TLMDCustomComponent(AOwner) {}

TLMDEditAutoComplete::~TLMDEditAutoComplete() {
    // Takes the window procedure out of the edit and frees the list; otherwise the edit's window
    // would go on calling into a destroyed component.
    CancelPopup();
}

void TLMDEditAutoComplete::DescribeClass(TClassBuilder& p) {
    using C = TLMDEditAutoComplete;
    p.Prop("StringList", &C::StringList, &C::SetStringList);
    p.Prop("StringListIndex", &C::StringListIndex, &C::SetStrListIndex).Default(0);
    p.Prop("Mode", &C::Mode, &C::SetMode);
    p.Prop("AddUnknownOn", &C::AddUnknownOn, &C::SetAddUnknownOn);
    p.Prop("CaseSensitive", &C::CaseSensitive, &C::SetCaseSensitive).Default(true);
    p.Prop("Enabled", &C::Enabled, &C::SetEnabled).Default(true);
    p.Prop("OnAdd", &C::OnAdd);
}

// ---- settings ------------------------------------------------------------------------------------------------------

void TLMDEditAutoComplete::SetStringList(TLMDStringList* Value) {
    if (stringList_ == Value) return;
    if (stringList_) stringList_->RemoveFreeNotification(this);
    // The index is not adjusted to the new list here; AutoComplete_Candidates checks its range at
    // each use.
    stringList_ = Value;
    if (Value) Value->FreeNotification(this);
}

void TLMDEditAutoComplete::SetStrListIndex(int Value) {
    // While a form loads, the string list may not be linked yet, so the index is taken as it comes
    // and Loaded limits it afterwards.
    if (ComponentState().Contains(csLoading)) {
        stringListIndex_ = Value;
        return;
    }
    if (!stringList_) return;
    // The upper limit is applied before the lower one. With 3 lists, 7 becomes 2 and -4 becomes 0;
    // with no lists the upper limit is -1, and the outer max still gives 0.
    stringListIndex_ = std::max(0, std::min(Value, stringList_->Count() - 1));
}

void TLMDEditAutoComplete::Loaded() {
    TLMDCustomComponent::Loaded();
    if (stringList_) stringListIndex_ = std::max(0, std::min(stringListIndex_, stringList_->Count() - 1));
}

void TLMDEditAutoComplete::SetEnabled(bool Value) {
    enabled_ = Value;
    if (!Value) CancelPopup();
}

void TLMDEditAutoComplete::Notification(TComponent* AComponent, TOperation Operation) {
    TLMDCustomComponent::Notification(AComponent, Operation);
    if (Operation != opRemove) return;
    if (AComponent == stringList_) stringList_ = nullptr;
    if (AComponent == listBox_) {
        // Freed with its parent edit: the pop-up is gone with it.
        listBox_ = nullptr;
        // edit_ stays set, so the next CreatePopup for the same edit makes a new list box and
        // hooks the window again.
        AutoComplete_Unhook();
    }
    if (AComponent == edit_) CancelPopup();
}

// ---- completing ----------------------------------------------------------------------------------------------------

std::string TLMDEditAutoComplete::getS(const std::string& S) const {
    // Each comparison of candidates with typed text goes through here on both sides; the stored
    // spelling is never changed by it.
    return caseSensitive_ ? S : rtl::UpperCase(S);
}

const std::vector<std::string>* TLMDEditAutoComplete::AutoComplete_Candidates() const {
    if (!stringList_ || stringListIndex_ < 0 || stringListIndex_ >= stringList_->Count()) return nullptr;
    const rtl::TStrings* list = stringList_->Items(stringListIndex_)->GetList();
    // The buffer is shared by all callers and refilled at each call, so changes to the string list
    // are seen at once. The returned pointer's contents last only until the next call. Null means
    // there is no usable list, which differs from an empty one.
    candidates_.clear();
    for (int i = 0; i < list->Count(); ++i) candidates_.push_back(list->Get(i));
    return &candidates_;
}

void TLMDEditAutoComplete::AutoCompleteText(TLMDBaseEdit* Edit, const std::string& TypedText) {
    if (!enabled_ || !Edit) return;
    // A copy: the edit's own text (which the caller may have passed) is replaced below.
    const std::string Text = TypedText;
    std::string completed;
    CompleteText(Edit, Text, completed);
    // Nothing is written when only the case differs: with case ignored, a typed "berlin" stays as
    // it is beside the candidate "Berlin". A mode without amText also ends here, since the result
    // is then the text itself.
    if (getS(completed) == getS(Text)) return;
    // The added tail is selected: typing on replaces it, Backspace takes it and the character before it.
    Edit->SetText(completed);
    // For "Be" completed to "Berlin", typed is 2: the caret and the selection start at 3, and the
    // selection is 4 characters long, "rlin".
    const int typed = LMDEditCharCount(Text);
    Edit->SetCursorPos(typed + 1);
    Edit->SetSelStart(typed + 1);
    Edit->SetSelLength(LMDEditCharCount(completed) - typed);
}

void TLMDEditAutoComplete::CompleteText(TLMDBaseEdit* Edit, const std::string& Text, std::string& Result) {
    Result = Text;
    // Kept because moving through the pop-up overwrites the edit's text; AutoComplete_Restore puts
    // this one back.
    lastTyped_ = Text;
    if (mode_.Contains(amText)) {
        if (const std::vector<std::string>* strings = AutoComplete_Candidates()) {
            const std::string typed = getS(Text);
            for (const std::string& s : *strings)
                if (AutoComplete_StartsWith(getS(s), typed)) {
                    // The first match in the list's own order wins, and it replaces the whole
                    // text, so its spelling does too: with case ignored, "be" becomes "Berlin".
                    Result = s;
                    break;
                }
        }
    }
    // The pop-up is searched with the typed text and not with the completion, so it offers the
    // other candidates for that beginning as well.
    if (mode_.Contains(amPopup)) {
        if (!lastTyped_.empty())
            Popup(Edit, lastTyped_);
        else
            CancelPopup();
    }
}

void TLMDEditAutoComplete::Popup(TLMDBaseEdit* Edit, const std::string& Text) {
    const std::vector<std::string>* strings = AutoComplete_Candidates();
    // A copy, since sorting the shared buffer would lose the list's order that CompleteText
    // depends on.
    std::vector<std::string> sorted = strings ? *strings : std::vector<std::string>{};
    // Sorted as they are compared, so that the candidates for a text form one run.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [this](const std::string& a, const std::string& b) { return getS(a) < getS(b); });
    const std::string typed = getS(Text);
    // For "Be" in Bergen, Berlin, Bonn, first is Bergen and last is Bonn, which leaves two
    // candidates. Without a match both are the end, and the empty result makes CreatePopup close
    // the list.
    auto first = std::find_if(sorted.begin(), sorted.end(),
                              [&](const std::string& s) { return AutoComplete_StartsWith(getS(s), typed); });
    auto last = std::find_if(first, sorted.end(),
                             [&](const std::string& s) { return !AutoComplete_StartsWith(getS(s), typed); });
    CreatePopup(Edit, std::vector<std::string>(first, last));
}

void TLMDEditAutoComplete::CreatePopup(TLMDBaseEdit* Edit, const std::vector<std::string>& Strings) {
    // Nothing to offer: a list left open would offer candidates for a text that is gone.
    if (Strings.empty() || !Edit) {
        CancelPopup();
        return;
    }
    // A single candidate that already stands in the edit leaves nothing to choose.
    if (Strings.size() == 1 && getS(Strings[0]) == getS(Edit->Text())) {
        CancelPopup();
        return;
    }
    // The hook, the link and the list serve one edit at a time, so a change of edit takes them all
    // down before they are built again.
    if (edit_ && edit_ != Edit) CancelPopup();
    if (!listBox_) {
        listBox_ = new TListBox(this);
        // The edit becomes the list's parent and may free it; this link lets Notification clear
        // the pointer in that case.
        listBox_->FreeNotification(this);
        listBox_->SetVisible(false);
        // The pop-up's frame is the one line of WS_BORDER: the rows then fill the height given them exactly.
        listBox_->SetBorderStyle(bsNone);
        // The previous handler must be saved before it is replaced, because AutoComplete_ListProc
        // passes on to it whatever it does not handle itself.
        listProc_ = listBox_->WindowProc;
        listBox_->WindowProc = [this](wm::TMessage& Message) { AutoComplete_ListProc(Message); };
    }
    if (!instance_) instance_ = wm::MakeObjectInstance([this](wm::TMessage& Message) { ControlWndProc(Message); });
    listBox_->SetParent(Edit);
    if (edit_ != Edit) {
        edit_ = Edit;
        Edit->FreeNotification(this);
    }
    const wm::HWND editWindow = Edit->Handle();
    // Hooked once per window. A second time would save our own procedure as the old one, and
    // ControlWndProc would then call itself without end.
    if (!hookedWindow_) {
        savedProc_ =
            wm::WNDPROC(wm::SetWindowLongPtr(editWindow, wm::GWL_WNDPROC, static_cast<wm::LONG_PTR>(instance_)));
        hookedWindow_ = editWindow;
    }
    // A top-level window of its own, without a frame, that never takes the focus.
    const wm::HWND list = listBox_->Handle();
    wm::SetWindowLongPtr(list, wm::GWL_EXSTYLE, wm::GetWindowLongPtr(list, wm::GWL_EXSTYLE) | wm::WS_EX_TOOLWINDOW);
    wm::SetWindowLongPtr(list, wm::GWL_STYLE,
                         (wm::GetWindowLongPtr(list, wm::GWL_STYLE) & ~wm::LONG_PTR(wm::WS_CHILD)) | wm::WS_BORDER);
    if (wm::GetAncestor(list, wm::GA_PARENT) != wm::GetDesktopWindow()) wm::SetParent(list, wm::GetDesktopWindow());
    listBox_->Items()->BeginUpdate();
    listBox_->Items()->Clear();
    for (const std::string& s : Strings) listBox_->Items()->Add(s);
    listBox_->Items()->EndUpdate();
    // A longer list does not make the window higher: beyond maxVisibleRows_ the remaining
    // candidates are reached by scrolling.
    const int rows = std::min<int>(static_cast<int>(Strings.size()), maxVisibleRows_);
    // Rows as high as the first candidate's text in the list's font.
    vcl::TBitmap measure(1, 1);
    measure.Canvas()->Font()->Assign(listBox_->Font());
    // The first item exists, since an empty list returned above. With a text height of 16 and 3
    // rows the window is 53 high.
    const int height = measure.Canvas()->TextHeight(listBox_->Items()->Get(0)) * rows + 5;
    // The list is a child of the desktop by now, so it needs screen coordinates: the point just
    // below the edit's lower left corner.
    const wm::TPoint at = Edit->ClientToScreen({0, Edit->Height()});
    // Showing must not activate the list: the edit would lose the focus, and ControlWndProc
    // answers WM_KILLFOCUS by restoring the typed text and closing the pop-up.
    wm::SetWindowPos(list, wm::HWND_TOPMOST, at.X, at.Y, Edit->Width(), height,
                     wm::SWP_SHOWWINDOW | wm::SWP_NOACTIVATE);
}

void TLMDEditAutoComplete::CancelPopup() {
    // May be called at any time; with nothing open it does nothing.
    if (!edit_ && !listBox_) return;
    AutoComplete_Unhook();
    if (edit_) edit_->RemoveFreeNotification(this);
    edit_ = nullptr;
    if (TListBox* list = listBox_) {
        // The member is cleared before the list is freed, so code that runs during the freeing
        // finds no list and does not free it again.
        listBox_ = nullptr;
        list->RemoveFreeNotification(this);
        Free(list);
    }
}

void TLMDEditAutoComplete::AutoComplete_Unhook() {
    if (hookedWindow_ && wm::IsWindow(hookedWindow_) &&
        wm::WNDPROC(wm::GetWindowLongPtr(hookedWindow_, wm::GWL_WNDPROC)) == instance_)
        wm::SetWindowLongPtr(hookedWindow_, wm::GWL_WNDPROC, static_cast<wm::LONG_PTR>(savedProc_));
    // A cleared window makes the next CreatePopup hook afresh, and tells a ControlWndProc still
    // running that its hook is gone.
    hookedWindow_ = nullptr;
    savedProc_ = nullptr;
    // Safe while it runs: it is released when the call returns.
    wm::FreeObjectInstance(instance_);
    instance_ = nullptr;
}

// ---- the pop-up ----------------------------------------------------------------------------------------------------

void TLMDEditAutoComplete::AutoComplete_Show(const std::string& Text) {
    edit_->SetText(Text);
    // The caret goes to the end and everything is selected, so the next typed character replaces
    // the whole candidate.
    edit_->SetCursorPos(edit_->GetLength() + 1);
    edit_->SelectAll();
}

void TLMDEditAutoComplete::AutoComplete_Restore() {
    if (!edit_) return;
    // The text goes back first, because CancelPopup clears edit_, which AutoComplete_Show needs.
    AutoComplete_Show(lastTyped_);
    CancelPopup();
}

void TLMDEditAutoComplete::AutoComplete_Select(int Index) {
    if (!listBox_ || listBox_->Items()->Count() == 0) return;
    // The choice stops at both ends instead of wrapping. With nothing chosen ItemIndex is -1: Down
    // gives 0, and Up gives -2, raised to 0. In a list of 5, Down on the last gives 5, lowered to
    // 4.
    Index = std::clamp(Index, 0, listBox_->Items()->Count() - 1);
    listBox_->SetItemIndex(Index);
    AutoComplete_Show(listBox_->Items()->Get(Index));
}

void TLMDEditAutoComplete::ControlWndProc(wm::TMessage& Message) {
    // Copies, because the call below may end in AutoComplete_Unhook, which clears both members.
    const wm::HWND window = hookedWindow_;
    const wm::WNDPROC saved = savedProc_;
    Message.Result = saved ? wm::CallWindowProc(saved, window, Message.Msg, Message.WParam, Message.LParam)
                           : wm::DefWindowProc(window, Message.Msg, Message.WParam, Message.LParam);
    // The handling above may have closed the pop-up (the edit lost its link, or was freed).
    if (!edit_ || hookedWindow_ != window) return;
    switch (Message.Msg) {
    // Leaving the edit counts as giving up: a candidate that was only looked at is replaced by the
    // typed text.
    case wm::WM_KILLFOCUS:
    case wm::WM_CANCELMODE: AutoComplete_Restore(); break;
    case wm::WM_NCDESTROY:
    case wm::WM_DESTROY: CancelPopup(); break;
    case wm::WM_CHAR:
        // Escape and Return arrive as characters 27 and 13, equal to their key codes. The edit's
        // own procedure has already handled them above.
        if (Message.WParam == wm::VK_ESCAPE) {
            AutoComplete_Restore();
        } else if (Message.WParam == wm::VK_RETURN) {
            // With no row chosen, Return keeps the edit's text and just closes the list.
            if (listBox_ && listBox_->ItemIndex() >= 0)
                AutoComplete_Show(listBox_->Items()->Get(listBox_->ItemIndex()));
            CancelPopup();
        }
        break;
    case wm::WM_KEYUP:
        if (!listBox_) break;
        // The list never has the focus, so the edit's keys move its choice. They act on release,
        // so a key held down moves one row only.
        if (Message.WParam == wm::VK_UP)
            AutoComplete_Select(listBox_->ItemIndex() - 1);
        else if (Message.WParam == wm::VK_DOWN)
            AutoComplete_Select(listBox_->ItemIndex() + 1);
        break;
    default:
        if (Message.Msg == AutoComplete_CmPick && listBox_) {
            const int index = static_cast<int>(Message.WParam);
            // The message was posted, and the list may have been refilled before it arrived, so
            // the index is checked against the present items.
            if (index >= 0 && index < listBox_->Items()->Count()) AutoComplete_Show(listBox_->Items()->Get(index));
            CancelPopup();
        }
        break;
    }
}

void TLMDEditAutoComplete::AutoComplete_ListProc(wm::TMessage& Message) {
    switch (Message.Msg) {
    case wm::WM_MOUSEACTIVATE:
        // A click on the list leaves the focus (and the typed text) in the edit.
        Message.Result = wm::MA_NOACTIVATE;
        return;
    case wm::WM_LBUTTONDOWN:
    case wm::WM_LBUTTONDBLCLK: {
        const int index =
            listBox_->ItemAtPos({wm::GET_X_LPARAM(Message.LParam), wm::GET_Y_LPARAM(Message.LParam)}, true);
        // With true as its last argument ItemAtPos gives -1 below the last row, so a click there
        // picks nothing and leaves the list open.
        if (index >= 0) {
            listBox_->SetItemIndex(index);
            if (hookedWindow_) wm::PostMessage(hookedWindow_, AutoComplete_CmPick, static_cast<wm::WPARAM>(index), 0);
        }
        // The click is not passed on to the list box, whose own handling could take the focus from
        // the edit.
        return;
    }
    default: listProc_(Message);
    }
}

void TLMDEditAutoComplete::Dispatch(wm::TMessage& Message) {
    // These messages reach the component itself, not the edit's window. They close the pop-up
    // without putting the typed text back.
    if (Message.Msg == wm::WM_CANCELMODE || Message.Msg == wm::WM_KILLFOCUS) {
        CancelPopup();
        return;
    }
    TLMDCustomComponent::Dispatch(Message);
}

// ---- adding --------------------------------------------------------------------------------------------------------

void TLMDEditAutoComplete::Add(TLMDBaseEdit* Edit, const std::string& Text) {
    if (!enabled_) return;
    if (const std::vector<std::string>* strings = AutoComplete_Candidates()) {
        const std::string s = getS(Text);
        // Duplicates are judged as completion compares them: with case ignored, "berlin" is not
        // added beside "Berlin", and OnAdd is not called.
        if (std::any_of(strings->begin(), strings->end(), [&](const std::string& c) { return getS(c) == s; })) return;
    }
    std::string text = Text;
    bool add = true;
    TLMDAutoCompleteSource addTo = asStringList;
    // The handler may change the text, refuse it, or name another source. With any source but
    // asStringList nothing is stored here.
    OnAdd(this, Edit, text, add, addTo);
    if (add && addTo == asStringList && stringList_ && stringListIndex_ >= 0 && stringListIndex_ < stringList_->Count())
        stringList_->Items(stringListIndex_)->GetList()->Add(text);
}
