// TLMDFormDisplay (LMDFormDisplay.h).
#include "controls/LMDFormDisplay.h"

#include "controls/LMDBevel.h"
#include "controls/LMDConst.h"
#include "controls/LMDControl.h"
#include "controls/Lmdutils.h"
#include "platform/vcl/Forms.h"
#include "platform/wm/Messages.h"
#include "platform/wm/Window.h"

#include <algorithm>

using namespace vcl;

namespace {

// Runs the step at the end also when the steps before it raise (the framework's try ... finally).
template <class Steps, class Finally> void FormDisplay_TryFinally(Steps steps, Finally last) {
    // The last step stands outside the try on the normal path, so an exception it raises itself
    // does not make it run a second time.
    try {
        steps();
    } catch (...) {
        last();
        throw;
    }
    last();
}

// A form of the class, owned by Owner and constructed to the end (freed again when that raises); an error for a
// class that is no form.
TCustomForm* FormDisplay_MakeForm(TClass FormClass, TComponent* Owner) {
    // The static_cast at the end relies on this test; a null class is refused as well.
    if (!FormClass || !FormClass->InheritsFrom(ClassOf<TCustomForm>()))
        throw rtl::EInvalidOperation("Invalid class typecast");
    TComponent* made = FormClass->CreateComponent(Owner);
    // Construction has two stages. When the second raises, the caller has no pointer yet, so the
    // component must be freed here.
    try {
        made->AfterConstruction();
    } catch (...) {
        Free(made);
        throw;
    }
    return static_cast<TCustomForm*>(made);
}

} // namespace

TLMDFormDisplay::TLMDFormDisplay(TComponent* AOwner) : TLMDCustomBevelPanel(AOwner) {
    // The Windows look without telling the panel (which would make its window again).
    TNotifyEvent handler = Bevel()->OnChange;
    Bevel()->OnChange = nullptr;
    Bevel()->SetMode(bmWindows);
    Bevel()->OnChange = handler;
}

// The forms are told to forget the display, or a form that outlives it would notify a destroyed
// object. No form is freed here: those the display owns go with the component ownership, the
// others stay with their owners.
TLMDFormDisplay::~TLMDFormDisplay() {
    for (TCustomForm* form : forms_) form->RemoveFreeNotification(this);
    if (displayed_) displayed_->RemoveFreeNotification(this);
}

void TLMDFormDisplay::DescribeClass(TClassBuilder& p) {
    p.Message(wm::WM_SETFOCUS, &TLMDFormDisplay::WMSetFocus);
    Publish(p, {"Align",       "Anchors",    "Bevel",      "Color",       "Constraints", "Ctl3D",      "DragCursor",
                "DragMode",    "Enabled",    "Font",       "ParentColor", "ParentCtl3D", "ParentFont", "ParentShowHint",
                "PopupMenu",   "ShowHint",   "TabOrder",   "TabStop",     "Transparent", "Visible",    "OnClick",
                "OnDblClick",  "OnDragDrop", "OnDragOver", "OnEndDrag",   "OnEnter",     "OnExit",     "OnMouseDown",
                "OnMouseMove", "OnMouseUp",  "OnResize",   "OnStartDrag"});
    // The display sets its own colour, so it does not take its parent's unless told to.
    p.Redeclare<TLMDFormDisplay, bool>("ParentColor").Default(false);
    p.Prop("FormName", &TLMDFormDisplay::FormName, &TLMDFormDisplay::SetFormName).Default(std::string());
    p.Prop("AssignColor", &TLMDFormDisplay::AssignColor).Default(false);
    p.Prop("HookWindowProc", &TLMDFormDisplay::HookWindowProc).Default(false);
    p.Prop("UseResForms", &TLMDFormDisplay::UseResForms).Default(false);
    p.Prop("SaveResources", &TLMDFormDisplay::SaveResources).Default(false);
    p.Prop("Position", &TLMDFormDisplay::Position, &TLMDFormDisplay::SetPosition).Default(fdpClient);
    p.Prop("OnChange", &TLMDFormDisplay::OnChange);
    p.Prop("OnChanging", &TLMDFormDisplay::OnChanging);
    p.Prop("OnMessage", &TLMDFormDisplay::OnMessage);
}

// ---- helpers -----------------------------------------------------------------------------------------------------

void TLMDFormDisplay::MakeChild(TCustomForm* Form) {
    // Asking for Handle creates the window when there is none yet, for instance after
    // SaveResources gave it up.
    const HWND window = Form->Handle();
    const auto visible = static_cast<wm::DWORD>(wm::GetWindowLong(window, wm::GWL_STYLE)) & wm::WS_VISIBLE;
    // The whole style is replaced, not extended, which removes caption and borders. The visible
    // bit is carried over so that the window's state still agrees with what the framework
    // believes.
    wm::SetWindowLong(window, wm::GWL_STYLE,
                      static_cast<wm::LONG>(wm::WS_CHILD | wm::WS_CLIPSIBLINGS | wm::WS_CLIPCHILDREN | visible));
    wm::SetWindowLong(window, wm::GWL_EXSTYLE, 0);
    // With UseResForms this is what moves the window into the display. Otherwise SetParent may
    // have done so already, and a second move is avoided.
    if (wm::GetParent(window) != Handle()) wm::SetParent(window, Handle());
}

gdi::TRect TLMDFormDisplay::PlacedBounds(TCustomForm* Form) {
    // The client size is used because MakeChild has taken the frame away. A client area of 200 x
    // 100 centred in {2, 2, 402, 302} lands at {102, 102, 302, 202}.
    const gdi::TRect size{0, 0, Form->ClientWidth(), Form->ClientHeight()};
    // The cast needs the placed positions to have the same order as TLMDAlignment. fdpClient must
    // not get here; both callers branch it off first.
    return LMDAlignRect(static_cast<TLMDAlignment>(position_), size, BeveledRect());
}

void TLMDFormDisplay::ShowAndFocus(TCustomForm* Form) {
    Form->Show();
    // SetFocus raises for a window that cannot take the focus, so CanFocus is asked, and only
    // after Show has made the form visible.
    if (Form->CanFocus()) Form->SetFocus();
}

// ---- one displayed form ------------------------------------------------------------------------------------------

bool TLMDFormDisplay::Execute(TCustomForm* Form) {
    if (!Form) throw rtl::Exception(lmd_msg::SFormNotInstanced);
    // This test must come before UnLoad, which would otherwise free the very form that is to be
    // shown.
    if (Form == displayed_) return false;
    UnLoad();
    // While the display is being destroyed the old form is still unloaded, but the new one is not
    // taken over.
    if (ComponentState().Contains(csDestroying)) return false;
    bool result = false;
    // The form is shown and focused even when a step raises; the exception then goes on to the
    // caller.
    FormDisplay_TryFinally(
        [&] {
            if (!UseResForms) Form->SetParent(this);
            MakeChild(Form);
            Form->SetBoundsRect(BeveledRect());
            Form->BringToFront();
            displayed_ = Form;
            // The notice lets Notification clear displayed_ when somebody else frees the form.
            Form->FreeNotification(this);
            formName_ = Form->Name();
            result = true;
        },
        [&] { ShowAndFocus(Form); });
    return result;
}

TCustomForm* TLMDFormDisplay::ExecuteEnh(TClass FormClass) {
    // A form just made cannot be the displayed one, so nullptr comes back only when the display is
    // being destroyed. displayed_ is read after Execute has set it.
    return Execute(FormDisplay_MakeForm(FormClass, this)) ? displayed_ : nullptr;
}

void TLMDFormDisplay::SetFormName(const std::string& Value) {
    if (formName_ == Value) return;
    const TComponentState s = ComponentState();
    if (s.Contains(csDesigning) || s.Contains(csReading)) {
        // While designing or reading the name is only kept; no form is looked up or freed.
        formName_ = Value;
        return;
    }
    // The name is not stored here: Execute sets it from the form it shows. A name without a
    // matching form therefore leaves the display and FormName as they were.
    CheckFormName(Value);
}

void TLMDFormDisplay::CheckFormName(const std::string& Name) {
    const TComponentState s = ComponentState();
    if (s.Contains(csDesigning) || s.Contains(csReading)) return;
    if (Name.empty()) {
        UnLoad();
        return;
    }
    if (!Screen) return;
    for (int i = 0; i < Screen->FormCount(); ++i) {
        TForm* form = Screen->Forms(i);
        if (form->Name() == Name) {
            // Execute may free the form shown before, which changes the Screen's list, so the loop
            // must end here.
            Execute(form);
            return;
        }
    }
}

// The form passes back to the caller: it is neither freed nor watched any more, and a later
// Execute or UnLoad will not touch it.
void TLMDFormDisplay::Hide() {
    if (!displayed_) return;
    TCustomForm* form = displayed_;
    form->SetAlign(alNone);
    form->Hide();
    if (SaveResources) LMDFreeResources(form);
    form->RemoveFreeNotification(this);
    displayed_ = nullptr;
    formName_.clear();
}

void TLMDFormDisplay::UnLoad() {
    if (TCustomForm* form = displayed_) {
        // The pointer and the notification are dropped before the form is freed, so a removal
        // notice sent during its destruction finds no displayed form to handle.
        displayed_ = nullptr;
        form->RemoveFreeNotification(this);
        Free(form);
    }
    // The name is cleared even without a displayed form, since it may have been stored while
    // designing or reading.
    formName_.clear();
}

// ---- the list of forms -------------------------------------------------------------------------------------------

int TLMDFormDisplay::AddFormExt(TCustomForm* Form, bool Activate) {
    // The form joins the list before it is prepared or activated, because SetActiveFormIndex
    // accepts only indexes inside the list. The returned index is valid even when OnChanging
    // refuses the activation.
    if (!Form) throw rtl::Exception(lmd_msg::SFormNotInstanced);
    forms_.push_back(Form);
    Form->FreeNotification(this);
    const int index = GetCount() - 1;
    if (!UseResForms) Form->SetParent(this);
    // Hidden before its border changes, so the form does not show up with a half-changed frame.
    Form->Hide();
    Form->SetBorderStyle(bsNone);
    Form->SetBorderIcons({});
    Form->SetPosition(poDefault);
    Form->SetTabStop(false);
    if (Activate)
        SetActiveFormIndex(index);
    else if (SaveResources)
        LMDFreeResources(Form);
    return index;
}

int TLMDFormDisplay::AddFormClass(TClass FormClass, bool Activate) {
    return AddFormExt(FormDisplay_MakeForm(FormClass, this), Activate);
}

// GetActiveForm depends on the range test: an active index of -1 has to give nullptr.
TCustomForm* TLMDFormDisplay::GetForms(int Index) const {
    return Index >= 0 && Index < GetCount() ? forms_[static_cast<size_t>(Index)] : nullptr;
}

int TLMDFormDisplay::GetFormIndex(TCustomForm* Form) const {
    auto at = std::find(forms_.begin(), forms_.end(), Form);
    // A null form gives -1, which Notification uses for components that are no forms.
    return at == forms_.end() || !Form ? -1 : static_cast<int>(at - forms_.begin());
}

void TLMDFormDisplay::SetActiveForm(TCustomForm* Form) {
    const int index = GetFormIndex(Form);
    // A form that is not in the list is ignored; the active one stays.
    if (index >= 0) SetActiveFormIndex(index);
}

void TLMDFormDisplay::SetActiveFormIndex(int Index) {
    // An index outside the list shows no form, as -1 does.
    if (Index < -1 || Index >= GetCount()) Index = -1;
    if (Index == activeIndex_) return;
    TCustomForm* form = GetForms(Index);
    // Asked before anything is changed, so a refusal leaves the old form shown and hooked. The
    // handler gets nullptr when no form is to be active.
    if (OnChanging) {
        bool cancel = false;
        OnChanging(this, form, cancel);
        if (cancel) return;
    }
    // HideForm also puts back the old form's message handler. It must run before the new form is
    // hooked, since there is one savedWndProc_ for the whole list.
    if (TCustomForm* active = GetActiveForm()) HideForm(active);
    activeIndex_ = Index;
    // With no form to show the change ends here, without OnChange.
    if (!form) return;
    FormDisplay_TryFinally(
        [&] {
            MakeChild(form);
            if (position_ == fdpClient) {
                // The framework's alignment keeps a client-aligned form filling the display. At
                // the other positions it must not interfere, so the alignment is switched off and
                // the bounds are set by hand.
                form->SetAlign(alClient);
            } else {
                form->SetAlign(alNone);
                form->SetBoundsRect(PlacedBounds(form));
            }
            if (AssignColor) form->SetColor(Color());
            if (HookWindowProc) {
                savedWndProc_ = form->WindowProc;
                // hooked_ records what was really done. HideForm goes by it, so changing
                // HookWindowProc while a form is active does not upset the restoring.
                hooked_ = true;
                form->WindowProc = [this](TMessage& Message) { NewWndProc(Message); };
            }
            form->BringToFront();
        },
        [&] {
            // Runs also when placing raised. The form is visible before OnActivate, and OnChange
            // comes last, when activeIndex_ already names the new form.
            ShowAndFocus(form);
            form->OnActivate(form);
            OnChange(this);
        });
}

TCustomForm* TLMDFormDisplay::FindNextForm(TCustomForm* Form, bool GoForward) const {
    const int index = GetFormIndex(Form);
    // The list holds no empty entries: the neighbour is the next form, or none past either end.
    return index < 0 ? nullptr : GetForms(index + (GoForward ? 1 : -1));
}

void TLMDFormDisplay::SelectNextForm(bool GoForward) {
    // At either end of the list, or with no active form, there is no neighbour and nothing
    // changes: with three forms, going forward from index 2 asks for 3 and gets nullptr.
    if (TCustomForm* next = FindNextForm(GetActiveForm(), GoForward)) SetActiveForm(next);
}

void TLMDFormDisplay::HideForm(TCustomForm* Form) {
    if (!Form || Form != GetActiveForm()) return;
    // Both events run while the form is still active, visible and hooked, so their handlers can
    // still find it through GetActiveForm.
    Form->OnDeactivate(Form);
    Form->OnHide(Form);
    if (hooked_) {
        // Put back before Hide, so the messages that hiding causes no longer pass through
        // OnMessage.
        Form->WindowProc = savedWndProc_;
        savedWndProc_ = nullptr;
        hooked_ = false;
    }
    Form->SetAlign(alNone);
    Form->Hide();
    if (SaveResources) LMDFreeResources(Form);
    activeIndex_ = -1;
}

// The active index is kept, not the active form. With A, B, C and B active, moving A to 2 gives B,
// C, A, and index 1 now shows C.
void TLMDFormDisplay::MoveForm(TCustomForm* Form, int NewIndex) {
    const int index = GetFormIndex(Form);
    if (index < 0) return;
    const int previous = activeIndex_;
    // Hiding resets activeIndex_ to -1. Without that, SetActiveFormIndex(previous) below would see
    // the same index and return at once.
    if (TCustomForm* active = GetActiveForm()) HideForm(active);
    // Form was found, so the count is at least 1 and the clamp has a valid range. After the erase
    // the largest NewIndex equals the shortened list's end, which insert accepts.
    NewIndex = std::clamp(NewIndex, 0, GetCount() - 1);
    forms_.erase(forms_.begin() + index);
    forms_.insert(forms_.begin() + NewIndex, Form);
    SetActiveFormIndex(previous);
}

void TLMDFormDisplay::RemoveForm(TCustomForm* Form, bool FreeForm) {
    const int index = GetFormIndex(Form);
    if (index < 0) return;
    // HideForm leaves activeIndex_ at -1, which the adjustment below does not change. When another
    // form is active, only the numbers shift: with index 2 active, removing entry 0 makes it 1.
    if (index == activeIndex_) HideForm(Form);
    forms_.erase(forms_.begin() + index);
    Form->RemoveFreeNotification(this);
    // The active form keeps being the active one: the index follows it down when an entry before it goes.
    if (forms_.empty())
        activeIndex_ = -1;
    else if (activeIndex_ > index || activeIndex_ >= GetCount())
        --activeIndex_;
    // Freed last, when neither the list nor the notification refers to the form any more.
    if (FreeForm) Free(Form);
}

void TLMDFormDisplay::SetPosition(TLMDFormDisplayPosition Value) {
    if (position_ == Value) return;
    position_ = Value;
    if (TCustomForm* form = GetActiveForm()) {
        form->SetAlign(Value == fdpClient ? alClient : alNone);
        // Realign leads to AlignControls, which computes the bounds for the positions other than
        // fdpClient.
        Realign();
    }
}

void TLMDFormDisplay::NewWndProc(TMessage& Message) {
    // OnMessage gets the message by reference, so the form sees what the handler has made of it.
    // savedWndProc_ is empty if the handler has hidden the form meanwhile, and the message then
    // goes no further.
    OnMessage(this, Message);
    if (savedWndProc_) savedWndProc_(Message);
}

void TLMDFormDisplay::Notification(TComponent* AComponent, TOperation Operation) {
    TLMDCustomBevelPanel::Notification(AComponent, Operation);
    if (Operation != opRemove) return;
    if (AComponent == displayed_) {
        displayed_ = nullptr;
        formName_.clear();
    }
    // A list form freed by its owner leaves the list.
    const int index = GetFormIndex(dynamic_cast<TCustomForm*>(AComponent));
    if (index < 0) return;
    // The form is already being destroyed, so HideForm is not used: its events and its window must
    // not be touched. Only the display's own record of it is reset.
    if (index == activeIndex_) {
        activeIndex_ = -1;
        hooked_ = false;
        savedWndProc_ = nullptr;
    } else if (index < activeIndex_) {
        // An entry before the active one goes, so the active form moves down by one: index 3
        // becomes 2.
        --activeIndex_;
    }
    forms_.erase(forms_.begin() + index);
}

// ---- placing -----------------------------------------------------------------------------------------------------

void TLMDFormDisplay::WMSetFocus(TMessage& Message) {
    // The inherited handling comes first; the focus is then passed on to the active form if that
    // has a control to take it.
    DispatchFrom(ClassOf<inherited>(), Message);
    TCustomForm* form = GetActiveForm();
    if (TabStop() && form && form->ActiveControl() && form->CanFocus()) form->SetFocus();
}

void TLMDFormDisplay::AlignControls(TControl* AControl, gdi::TRect& Rect) {
    TLMDCustomBevelPanel::AlignControls(AControl, Rect);
    if (ComponentState().Contains(csDesigning)) return;
    TCustomForm* form = GetActiveForm();
    // A client-aligned form was already placed by the inherited alignment.
    if (!form || position_ == fdpClient) return;
    // Changing the form's bounds would ask the display to align again and lead back here, so
    // aligning is held off. EnableAlign runs even when a step raises, or the display would stay
    // blocked.
    DisableAlign();
    FormDisplay_TryFinally(
        [&] {
            form->SetBoundsRect(PlacedBounds(form));
            // Sent after the move, because the form's controls now lie over another part of the
            // display's background.
            TMessage changed{CM_LMDBACKCHANGED, 0, 0, 0};
            form->Broadcast(changed);
        },
        [&] { EnableAlign(); });
}

void TLMDFormDisplay::PlaceForms() {
    if (ComponentState().Contains(csDesigning)) return;
    // An active list form has precedence over the displayed form. Realign places it; the displayed
    // form has no alignment of its own and gets its bounds directly.
    if (GetActiveForm())
        Realign();
    else if (displayed_)
        displayed_->SetBoundsRect(BeveledRect());
}

void TLMDFormDisplay::GetChange(TObject* Sender) {
    TLMDCustomBevelPanel::GetChange(Sender);
    // While loading, bevel and size are not final yet, so nothing is placed.
    if (!ComponentState().Contains(csLoading)) PlaceForms();
}

void TLMDFormDisplay::Resize() {
    TLMDCustomBevelPanel::Resize();
    PlaceForms();
}
