// The standard edit actions (StdActns.h).
#include "platform/vcl/StdActns.h"

#include "platform/wm/Messages.h"
#include "platform/wm/StdControls.h"

namespace vcl {

// Ties an edit action to one control and turns its execution into a window message for the target.
// SetControl keeps a free notification on the bound control, and Notification clears the pointer
// when that control goes, so the destructor can give the notification back by setting null.
// UpdateTarget enables the action just while HandlesTarget accepts the target.
TEditAction::~TEditAction() {
    SetControl(nullptr);
}

void TEditAction::SetControl(TWinControl* Value) {
    if (control_ == Value) return;
    if (control_) control_->RemoveFreeNotification(this);
    control_ = Value;
    if (control_) control_->FreeNotification(this);
}

void TEditAction::Notification(TComponent* AComponent, TOperation Operation) {
    TAction::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent == control_) control_ = nullptr;
}

bool TEditAction::HandlesTarget(TObject* Target) {
    // Without a bound control this is false for every target, so UpdateTarget leaves the action
    // disabled.
    return control_ && Target == control_ && control_->Focused();
}

void TEditAction::UpdateTarget(TObject* Target) {
    SetEnabled(HandlesTarget(Target));
}

void TEditAction::Send(TObject* Target, UINT Msg, WPARAM WParam, LPARAM LParam) {
    if (auto* c = dynamic_cast<TWinControl*>(Target)) c->Perform(Msg, WParam, LParam);
}

void TEditCut::ExecuteTarget(TObject* Target) {
    Send(Target, wm::WM_CUT);
}
void TEditCopy::ExecuteTarget(TObject* Target) {
    Send(Target, wm::WM_COPY);
}
void TEditPaste::ExecuteTarget(TObject* Target) {
    Send(Target, wm::WM_PASTE);
}
void TEditSelectAll::ExecuteTarget(TObject* Target) {
    // 0 to -1 is the edit's way to say all of its text.
    Send(Target, wm::EM_SETSEL, 0, -1);
}
void TEditUndo::ExecuteTarget(TObject* Target) {
    Send(Target, wm::WM_UNDO);
}
void TEditDelete::ExecuteTarget(TObject* Target) {
    Send(Target, wm::WM_CLEAR);
}

} // namespace vcl
