// DockButtonHook (DockButtonHook.h): docking, the hook on the control's window and the placement rules.
#include "controls/DockButtonHook.h"

#include "platform/vcl/Messages.h"
#include "platform/wm/Messages.h"
#include "platform/wm/Procedures.h"
#include "platform/wm/Queue.h"
#include "platform/wm/Window.h"

using namespace vcl;

// Keeps a button beside another control by putting its own procedure on that control's window.
// SetControl stores the control and calls DockControl, which hooks the window through InitWndProc
// and places the button through AdjustToControl. From then on OwnWndProc sees the control's
// messages and moves, shows, hides or enables the button to match. When the control's window is
// destroyed, the hook is dropped and a posted message leads to ReDock, which hooks the new window.
// Placement also runs the other way, from button to control, and adjusting_ keeps the two
// directions from triggering each other.
DockButtonHook::DockButtonHook(TWinControl& Button) : button_(Button) {
    stub_ = wm::MakeObjectInstance([this](wm::TMessage& Message) { OwnWndProc(Message); });
}

// The window gets its former procedure back before the stub is released; in the other order it
// would be left calling a freed procedure.
DockButtonHook::~DockButtonHook() {
    RestoreWndProc();
    control_ = nullptr;
    wm::FreeObjectInstance(stub_);
}

bool DockButtonHook::ButtonGoing() const {
    return button_.ComponentState().Contains(csDestroying);
}

// An aligned control gets its bounds from its parent's layout, so neither placement method acts on
// one.
bool DockButtonHook::ControlAligned() const {
    return control_ && control_->Align() != alNone;
}

// ---- settings ------------------------------------------------------------------------------------------------------

void DockButtonHook::SetControl(TWinControl* Value) {
    if (Value == control_ || Value == &button_) return;
    RestoreWndProc();
    if (control_) control_->RemoveFreeNotification(&button_);
    control_ = Value;
    if (!Value) return;
    // A control already carrying a dock button answers the query with that button.
    if (Value->HandleAllocated()) {
        // The old hook is already off and the new one not yet on, so an answer can only come from
        // another hook. The control is forgotten before the error is raised, which leaves this
        // hook undocked.
        if (const wm::LRESULT other = wm::SendMessage(Value->Handle(), CM_LMDDOCKQUERY, 0, 0)) {
            control_ = nullptr;
            LMDRaiseDockError(reinterpret_cast<TComponent*>(other), Value);
        }
    }
    // Lets the button hear that the control is being freed, so that ComponentRemoved can drop the
    // pointer.
    Value->FreeNotification(&button_);
    DockControl();
}

bool DockButtonHook::GetBoolean(int Index) const {
    switch (Index) {
    case 0: return adjustDockedSize_;
    case 1: return docked_;
    default: return reflectOwnChanges_;
    }
}

void DockButtonHook::SetBoolean(int Index, bool Value) {
    if (GetBoolean(Index) == Value) return;
    switch (Index) {
    case 0:
        adjustDockedSize_ = Value;
        if (HasControl()) AdjustToControl();
        break;
    case 1:
        docked_ = Value;
        // HasControl already reads the new docked_: switching on docks afresh, switching off only
        // unhooks and keeps the control for later.
        if (HasControl())
            DockControl();
        else if (control_)
            RestoreWndProc();
        break;
    default:
        reflectOwnChanges_ = Value;
        // Switching this on moves the control to the button, not the button to the control.
        if (Value && HasControl()) AdjustToButton();
        break;
    }
}

void DockButtonHook::SetMargin(int Value) {
    if (margin_ == Value) return;
    margin_ = Value;
    if (HasControl()) AdjustToControl();
}

void DockButtonHook::SetPosition(TLMDDockPosition Value) {
    if (position_ == Value) return;
    position_ = Value;
    if (HasControl()) AdjustToControl();
}

// ---- hooking -------------------------------------------------------------------------------------------------------

void DockButtonHook::DockControl() {
    // While the button is still loading, the control is only remembered; nothing is hooked or
    // moved.
    if (!HasControl() || button_.ComponentState().Contains(csLoading)) return;
    adjusting_ = false;
    InitWndProc();
    AdjustToControl();
}

void DockButtonHook::InitWndProc() {
    // A window already hooked is left alone, so repeated calls are harmless; hooking twice would
    // save the stub as its own next procedure and recurse without end.
    if (!HasControl() || hookedWindow_) return;
    try {
        const wm::HWND window = control_->Handle();
        if (wm::WNDPROC(wm::GetWindowLongPtr(window, wm::GWL_WNDPROC)) == stub_) return;
        saved_ = wm::WNDPROC(wm::SetWindowLongPtr(window, wm::GWL_WNDPROC, static_cast<wm::LONG_PTR>(stub_)));
        hookedWindow_ = window;
    } catch (const rtl::Exception&) {
        // A control that cannot make its window now stays undocked until it can.
        RestoreWndProc();
    }
}

void DockButtonHook::RestoreWndProc() {
    unhooking_ = true;
    // The saved procedure goes back only while the stub is still the window's current one;
    // otherwise a procedure installed later would be cut out of the chain.
    if (hookedWindow_ && wm::IsWindow(hookedWindow_) &&
        wm::WNDPROC(wm::GetWindowLongPtr(hookedWindow_, wm::GWL_WNDPROC)) == stub_)
        wm::SetWindowLongPtr(hookedWindow_, wm::GWL_WNDPROC, static_cast<wm::LONG_PTR>(saved_));
    // A procedure put on the window after this one keeps calling the stub: it then passes everything on.
    hookedWindow_ = nullptr;
    saved_ = nullptr;
    unhooking_ = false;
}

void DockButtonHook::OwnWndProc(wm::TMessage& Message) {
    // Copies are taken because handling the message can unhook the window and clear both fields.
    const wm::HWND window = hookedWindow_;
    const wm::WNDPROC next = saved_;
    // Not (or no longer) hooked: the message goes on untouched.
    if (!window || unhooking_) {
        if (next) Message.Result = wm::CallWindowProc(next, window, Message.Msg, Message.WParam, Message.LParam);
        return;
    }
    // The control handles the message first, so the code below reads its bounds as they are
    // afterwards.
    Message.Result = next ? wm::CallWindowProc(next, window, Message.Msg, Message.WParam, Message.LParam)
                          : wm::DefWindowProc(window, Message.Msg, Message.WParam, Message.LParam);
    switch (Message.Msg) {
    case wm::WM_DESTROY:
        RestoreWndProc();
        // Posted, not sent, so that docking anew waits until the destruction under way has
        // finished.
        if (!ButtonGoing() && button_.HandleAllocated())
            wm::PostMessage(button_.Handle(), CM_LMDREDOCK, 0, 0);
        else if (ButtonGoing())
            unhooking_ = true;
        break;
    case wm::WM_WINDOWPOSCHANGED: {
        const auto* pos = reinterpret_cast<const wm::WINDOWPOS*>(Message.LParam);
        if (pos && !button_.ComponentState().Contains(csDesigning)) {
            if (pos->flags & wm::SWP_HIDEWINDOW) {
                button_.SetVisible(false);
                break;
            }
            if ((pos->flags & wm::SWP_SHOWWINDOW) && !button_.Visible()) {
                // The button is placed while still hidden, so it doesn't appear at its old
                // position first.
                AdjustToControl();
                button_.SetVisible(true);
                break;
            }
        }
        AdjustToControl();
        break;
    }
    case wm::WM_MOVE:
    case wm::WM_SIZE: AdjustToControl(); break;
    case wm::WM_ENABLE: button_.SetEnabled(Message.WParam != 0); break;
    case wm::WM_SHOWWINDOW:
        if (button_.ComponentState().Contains(csDesigning)) break;
        if (Message.WParam == 0) {
            button_.SetVisible(false);
        } else if (!button_.Visible()) {
            AdjustToControl();
            button_.SetVisible(true);
        }
        break;
    // Replaces the result of the call above. The cast to TComponent matters, since SetControl
    // turns the number back into a TComponent pointer.
    case CM_LMDDOCKQUERY: Message.Result = reinterpret_cast<wm::LRESULT>(static_cast<TComponent*>(&button_)); break;
    default: break;
    }
}

// ---- placement -----------------------------------------------------------------------------------------------------

void DockButtonHook::AdjustToControl() {
    // With adjusting_ set, the button's own bounds change can't come back through AdjustToButton
    // and move the control.
    if (adjusting_ || !control_ || !control_->HandleAllocated() || ControlAligned()) return;
    adjusting_ = true;
    const int L = control_->Left(), T = control_->Top(), W = control_->Width(), H = control_->Height();
    const int w = button_.Width(), h = button_.Height();
    switch (position_) {
    case dpBottom: button_.SetBounds(L, T + H + margin_, adjustDockedSize_ ? W : w, h); break;
    case dpLeft: button_.SetBounds(L - w - margin_, T, w, adjustDockedSize_ ? H : h); break;
    // A control at left 100, 80 wide, with margin 1 puts the button at 181.
    case dpRight: button_.SetBounds(L + W + margin_, T, w, adjustDockedSize_ ? H : h); break;
    case dpTop: button_.SetBounds(L, T - h - margin_, adjustDockedSize_ ? W : w, h); break;
    }
    adjusting_ = false;
}

// The inverse of AdjustToControl: for dpRight, a button at 181 puts an 80 wide control back at 181
// - 80 - 1 = 100.
void DockButtonHook::AdjustToButton() {
    if (adjusting_ || !control_ || ControlAligned()) return;
    adjusting_ = true;
    const int BL = button_.Left(), BT = button_.Top(), BR = BL + button_.Width(), BB = BT + button_.Height();
    const int W = control_->Width(), H = control_->Height();
    switch (position_) {
    case dpBottom: control_->SetBounds(BL, BT - H - margin_, adjustDockedSize_ ? button_.Width() : W, H); break;
    case dpLeft: control_->SetBounds(BR + margin_, BT, W, adjustDockedSize_ ? button_.Height() : H); break;
    case dpRight: control_->SetBounds(BL - W - margin_, BT, W, adjustDockedSize_ ? button_.Height() : H); break;
    case dpTop: control_->SetBounds(BL, BB + margin_, adjustDockedSize_ ? button_.Width() : W, H); break;
    }
    adjusting_ = false;
}

// ---- the button's events -------------------------------------------------------------------------------------------

void DockButtonHook::ButtonBoundsChanged() {
    if (reflectOwnChanges_ && HasControl()) AdjustToButton();
}

void DockButtonHook::ComponentRemoved(TComponent* AComponent) {
    if (AComponent != control_) return;
    RestoreWndProc();
    control_ = nullptr;
}

void DockButtonHook::ReDock() {
    // Making the button's window again normally hooks the control through ButtonWindowCreated; the
    // InitWndProc call below then finds the hook in place and returns.
    if (button_.HandleAllocated()) button_.RecreateWnd();
    // The button's window may come back only when next needed: the control's new window is hooked now either way.
    InitWndProc();
}
