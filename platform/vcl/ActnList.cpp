// Actions, their links and action lists (ActnList.h).
#include "platform/vcl/ActnList.h"

#include "platform/vcl/Forms.h"
#include "platform/vcl/ImgList.h"
#include "platform/vcl/Streaming.h"

#include <algorithm>

namespace vcl {

namespace {

// Offers an action to the active form (which offers it to its active control first); true when someone took it.
bool ActnList_OfferToActiveForm(uint32_t Msg, TBasicAction* Action) {
    // The action travels as a bare pointer in the message parameter, so it has to stay alive until
    // Perform returns. Without a Screen or an active form nobody can take it, and the answer is
    // false.
    TCustomForm* form = Screen ? Screen->ActiveCustomForm() : nullptr;
    return form && form->Perform(Msg, 0, reinterpret_cast<LPARAM>(Action)) == 1;
}

} // namespace

// ---- links ----------------------------------------------------------------------------------------------------------

TBasicActionLink::~TBasicActionLink() {
    // The action holds plain pointers to its links; a link that went without leaving that list
    // would still be called by the next Change.
    if (action_) action_->UnRegisterChanges(this);
}

// Linking to the same action again does nothing, and nullptr only unlinks. The destructor of
// TBasicAction calls this until its client list is empty, so an override must still call this base
// method or that loop never ends.
void TBasicActionLink::SetAction(TBasicAction* Value) {
    if (Value == action_) return;
    if (action_) action_->UnRegisterChanges(this);
    action_ = Value;
    if (action_) action_->RegisterChanges(this);
}

bool TBasicActionLink::Execute(TComponent* AComponent) {
    if (!action_) return false;
    action_->ActionComponent = AComponent;
    // The handler may link this object to another action while it runs. The local pointer makes
    // sure ActionComponent is cleared on the action it was set on.
    TBasicAction* action = action_;
    try {
        const bool done = action->Execute();
        action->ActionComponent = nullptr;
        return done;
    } catch (...) {
        // A handler that throws must not leave the component behind, since ActionComponent is
        // nullptr outside an execution.
        action->ActionComponent = nullptr;
        throw;
    }
}

void TBasicActionLink::Change() {
    OnChange(action_);
}

bool TBasicActionLink::Update() {
    return action_ && action_->Update();
}

TCustomAction* TActionLink::CustomAction() const {
    return dynamic_cast<TCustomAction*>(Action());
}

// Looks only at the kind of the action and does not compare any client value.
bool TActionLink::IsCaptionLinked() {
    return CustomAction() != nullptr;
}
bool TActionLink::IsCheckedLinked() {
    return CustomAction() != nullptr;
}
bool TActionLink::IsEnabledLinked() {
    return CustomAction() != nullptr;
}
bool TActionLink::IsHelpContextLinked() {
    return CustomAction() != nullptr;
}
bool TActionLink::IsHintLinked() {
    return CustomAction() != nullptr;
}
bool TActionLink::IsImageIndexLinked() {
    return CustomAction() != nullptr;
}
bool TActionLink::IsShortCutLinked() {
    return CustomAction() != nullptr;
}
bool TActionLink::IsVisibleLinked() {
    return CustomAction() != nullptr;
}
// OnExecute exists in TBasicAction already, yet a link to an action that is no TCustomAction
// answers false here too.
bool TActionLink::IsOnExecuteLinked() {
    return CustomAction() != nullptr;
}

// ---- TBasicAction ---------------------------------------------------------------------------------------------------

TBasicAction::~TBasicAction() {
    // The links forget the action before it goes (their clients keep their values).
    while (!clients_.empty()) clients_.back()->SetAction(nullptr);
}

void TBasicAction::DescribeClass(TClassBuilder& p) {
    p.Prop("OnExecute", &TBasicAction::OnExecute);
    p.Prop("OnUpdate", &TBasicAction::OnUpdate);
}

// True says that a handler ran, not what it achieved. False without a handler is what lets
// TContainedAction::Execute go on to the active form.
bool TBasicAction::Execute() {
    if (!OnExecute.Assigned()) return false;
    OnExecute(this);
    return true;
}

bool TBasicAction::Update() {
    if (!OnUpdate.Assigned()) return false;
    OnUpdate(this);
    return true;
}

// A link registered twice is kept once, so a change reaches it once.
void TBasicAction::RegisterChanges(TBasicActionLink* Value) {
    if (std::find(clients_.begin(), clients_.end(), Value) == clients_.end()) clients_.push_back(Value);
}

void TBasicAction::UnRegisterChanges(TBasicActionLink* Value) {
    clients_.erase(std::remove(clients_.begin(), clients_.end(), Value), clients_.end());
}

void TBasicAction::Change() {
    // A handler may unlink a client meanwhile: a copy of the list.
    const std::vector<TBasicActionLink*> clients = clients_;
    // Each link is looked up in the live list before its call: one destroyed by an earlier handler
    // has unregistered itself and is skipped without being touched. Links added during the loop
    // are not in the copy and miss this round.
    for (TBasicActionLink* link : clients)
        if (std::find(clients_.begin(), clients_.end(), link) != clients_.end()) link->Change();
}

// ---- TContainedAction -----------------------------------------------------------------------------------------------

TContainedAction::~TContainedAction() {
    SetActionList(nullptr);
}

void TContainedAction::DescribeClass(TClassBuilder& p) {
    p.Prop("Category", &TContainedAction::Category);
}

// Keeps actionList_ and the list's actions_ in step, which Index and both destructors rely on. The
// action leaves its old list first and joins the new one at the end; nullptr only takes it out.
void TContainedAction::SetActionList(TCustomActionList* Value) {
    if (Value == actionList_) return;
    if (actionList_) {
        auto& a = actionList_->actions_;
        a.erase(std::remove(a.begin(), a.end(), this), a.end());
    }
    actionList_ = Value;
    if (actionList_) actionList_->actions_.push_back(this);
}

// Gives -1 without a list, otherwise the position found by a linear search.
int TContainedAction::Index() const {
    if (!actionList_) return -1;
    const auto& a = actionList_->actions_;
    return static_cast<int>(std::find(a.begin(), a.end(), this) - a.begin());
}

// Three stages, each tried only when the one before returned false: the list's OnExecute, the
// action's own, then the active form. If the list's handler leaves Handled false and the action
// has no handler, the form receives CM_ACTIONEXECUTE.
bool TContainedAction::Execute() {
    if (actionList_ && actionList_->ExecuteAction(this)) return true;
    if (TBasicAction::Execute()) return true;
    return ActnList_OfferToActiveForm(CM_ACTIONEXECUTE, this);
}

bool TContainedAction::Update() {
    if (actionList_ && actionList_->UpdateAction(this)) return true;
    if (TBasicAction::Update()) return true;
    return ActnList_OfferToActiveForm(CM_ACTIONUPDATE, this);
}

TComponent* TContainedAction::GetParentComponent() const {
    return actionList_;
}

// A parent that is no action list, or nullptr, is ignored and the action stays in the list it has.
void TContainedAction::SetParentComponent(TComponent* Value) {
    if (auto* list = dynamic_cast<TCustomActionList*>(Value)) SetActionList(list);
}

void TContainedAction::ReadState(TReader& Reader) {
    // The action joins its list before the inherited call reads its state.
    if (auto* list = dynamic_cast<TCustomActionList*>(Reader.Parent)) SetActionList(list);
    TBasicAction::ReadState(Reader);
}

// ---- TCustomAction --------------------------------------------------------------------------------------------------

// Each setter tells the linked clients first (a link compares the client's value with the action's old one), then
// takes the value and announces the change.
#define VCL_ACTION_SETTER(Name, Type, Member)                                                                          \
    void TCustomAction::Set##Name(Type Value) {                                                                        \
        if (Member == Value) return;                                                                                   \
        for (TBasicActionLink * link : std::vector<TBasicActionLink*>(Clients()))                                      \
            if (auto* l = dynamic_cast<TActionLink*>(link)) l->Set##Name(Value);                                       \
        Member = Value;                                                                                                \
        Change();                                                                                                      \
    }
// While the links run, the member still holds the old value: when Caption goes from "Open" to
// "Save", a link asking the action still gets "Open" and can tell whether its client followed it.
// Setting an equal value tells nobody. Links that are no TActionLink hear only the closing Change.
VCL_ACTION_SETTER(Caption, const std::string&, caption_)
VCL_ACTION_SETTER(Checked, bool, checked_)
VCL_ACTION_SETTER(Enabled, bool, enabled_)
VCL_ACTION_SETTER(HelpContext, int, helpContext_)
VCL_ACTION_SETTER(Hint, const std::string&, hint_)
VCL_ACTION_SETTER(ImageIndex, int, imageIndex_)
VCL_ACTION_SETTER(ShortCut, uint16_t, shortCut_)
VCL_ACTION_SETTER(Visible, bool, visible_)
#undef VCL_ACTION_SETTER

bool TCustomAction::Execute() {
    // A disabled action does nothing (its Update may enable it first).
    Update();
    // Read after Update, so an OnUpdate handler that disables the action also stops this very
    // execution, and the result is then false.
    return enabled_ && TContainedAction::Execute();
}

// The defaults repeat the initial values of the members in TCustomAction, such as -1 for
// ImageIndex and true for Enabled and Visible; change both together.
void TAction::DescribeClass(TClassBuilder& p) {
    p.Prop("Caption", &TCustomAction::Caption, &TCustomAction::SetCaption);
    p.Prop("Checked", &TCustomAction::Checked, &TCustomAction::SetChecked).Default(false);
    p.Prop("Enabled", &TCustomAction::Enabled, &TCustomAction::SetEnabled).Default(true);
    p.Prop("HelpContext", &TCustomAction::HelpContext, &TCustomAction::SetHelpContext).Default(0);
    p.Prop("Hint", &TCustomAction::Hint, &TCustomAction::SetHint);
    p.Prop("ImageIndex", &TCustomAction::ImageIndex, &TCustomAction::SetImageIndex).Default(-1);
    p.Prop("ShortCut", &TCustomAction::ShortCut, &TCustomAction::SetShortCut).Default(0);
    p.Prop("Visible", &TCustomAction::Visible, &TCustomAction::SetVisible).Default(true);
}

// ---- TCustomActionList ----------------------------------------------------------------------------------------------

TCustomActionList::~TCustomActionList() {
    while (!actions_.empty()) actions_.back()->SetActionList(nullptr);
}

void TCustomActionList::DescribeClass(TClassBuilder& p) {
    p.Prop("Images", &TCustomActionList::Images, &TCustomActionList::SetImages);
    p.Prop("OnExecute", &TCustomActionList::OnExecute);
    p.Prop("OnUpdate", &TCustomActionList::OnUpdate);
}

// The free notification moves along with the pointer, so that Notification hears when the current
// image list goes.
void TCustomActionList::SetImages(TCustomImageList* Value) {
    if (images_ == Value) return;
    if (images_) images_->RemoveFreeNotification(this);
    images_ = Value;
    if (Value) Value->FreeNotification(this);
}

void TCustomActionList::Notification(TComponent* AComponent, TOperation Operation) {
    TComponent::Notification(AComponent, Operation);
    // Clears the pointer directly, because the image list is being removed and nothing may use it
    // afterwards.
    if (Operation == opRemove && AComponent == images_) images_ = nullptr;
}

TContainedAction* TCustomActionList::Actions(int Index) const {
    // With three actions, 0 to 2 are valid while -1 and 3 raise. The test comes before the cast,
    // which would turn a negative index into a huge one.
    if (Index < 0 || Index >= ActionCount()) throw rtl::EListError(rtl::Format(rtl::msg::SListIndexError, Index));
    return actions_[static_cast<size_t>(Index)];
}

bool TCustomActionList::ExecuteAction(TBasicAction* Action) {
    // Starts as false, so a handler that does not set it lets the action's own OnExecute have its
    // turn.
    bool handled = false;
    OnExecute(Action, handled);
    return handled;
}

bool TCustomActionList::UpdateAction(TBasicAction* Action) {
    bool handled = false;
    OnUpdate(Action, handled);
    return handled;
}

// Hands over, in list order, the actions owned by Root; an action in the list with another owner
// is left out.
void TCustomActionList::GetChildren(const TGetChildProc& Proc, TComponent* Root) {
    for (TContainedAction* a : actions_)
        if (a->Owner() == Root) Proc(a);
}

void TCustomActionList::SetChildOrder(TComponent* Component, int Order) {
    auto it = std::find(actions_.begin(), actions_.end(), Component);
    if (it == actions_.end()) return;
    TContainedAction* a = *it;
    actions_.erase(it);
    // The action is already out of the list here, so ActionCount() is one lower and is the last
    // valid place to insert. Moving A to 5 in A, B, C clamps 5 to 2 and gives B, C, A; a negative
    // order puts it first.
    actions_.insert(actions_.begin() + std::clamp(Order, 0, ActionCount()), a);
}

} // namespace vcl
