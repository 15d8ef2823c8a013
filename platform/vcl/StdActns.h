// The standard edit actions: cut, copy, paste, select all, undo and delete, carried out on the focused control that
// takes them. An action without its own OnExecute goes to the active form's active control (ActnList.h), whose
// ExecuteAction decides (a grid runs its own copy); bound to a Control, the action acts on that control's window
// with the window messages an edit answers (WM_CUT, WM_COPY, WM_PASTE, EM_SETSEL, WM_UNDO, WM_CLEAR) while it has the
// focus.
#pragma once

#include "platform/vcl/ActnList.h"
#include "platform/vcl/Controls.h"

namespace vcl {

class TEditAction : public TAction {
    VCL_CLASS(TEditAction, TAction)
public:
    explicit TEditAction(TComponent* AOwner) : TAction(AOwner) {}
    ~TEditAction() override;

    TWinControl* Control() const { return control_; }
    void SetControl(TWinControl* Value);
    bool HandlesTarget(TObject* Target) override;
    void UpdateTarget(TObject* Target) override;
    void Notification(TComponent* AComponent, TOperation Operation) override;

protected:
    // Sends the action's message to the target's window.
    void Send(TObject* Target, UINT Msg, WPARAM WParam = 0, LPARAM LParam = 0);

private:
    TWinControl* control_ = nullptr;
};

#define VCL_EDIT_ACTION(Name)                                                                                          \
    class Name : public TEditAction {                                                                                  \
        VCL_CLASS(Name, TEditAction)                                                                                   \
    public:                                                                                                            \
        explicit Name(TComponent* AOwner) : TEditAction(AOwner) {}                                                     \
        void ExecuteTarget(TObject* Target) override;                                                                  \
    };
VCL_EDIT_ACTION(TEditCut)
VCL_EDIT_ACTION(TEditCopy)
VCL_EDIT_ACTION(TEditPaste)
VCL_EDIT_ACTION(TEditSelectAll)
VCL_EDIT_ACTION(TEditUndo)
VCL_EDIT_ACTION(TEditDelete)
#undef VCL_EDIT_ACTION

} // namespace vcl
