// Mouse and keys: the mouse messages of controls (events, click and double-click, capture, graphic children that
// take their parent window's mouse messages), the control under the mouse (CM_MOUSEENTER / CM_MOUSELEAVE),
// context menus, WM_CANCELMODE, and the key messages of windowed controls (OnKeyDown, OnKeyPress, OnKeyUp).
//
// The control under the mouse is worked out after each mouse message a control's window handles (WM_MOUSELEAVE
// included, which the window asks for), from where the pointer is: the control whose window is there, or its graphic
// child at that point. While a control has the mouse captured only it hears that it was entered; a control that heard
// it was entered always hears that it was left.
#include "platform/vcl/Controls.h"

#include "platform/vcl/ControlsPrivate.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Menus.h"
#include "platform/wm/Input.h"
#include "platform/wm/Messages.h"
#include "platform/wm/Queue.h"
#include "platform/wm/Window.h"

#include <cstdlib>
#include <optional>

namespace vcl {

namespace {

TControl* Input_CaptureControl = nullptr; // a graphic control holding the capture through its parent's window
TControl* Input_MouseControl = nullptr;   // the control the mouse is over, as last worked out
TControl* Input_EnteredControl = nullptr; // the control that was told the mouse entered it and not yet that it left

TPoint Input_MessagePos(LPARAM lParam) {
    return {wm::GET_X_LPARAM(lParam), wm::GET_Y_LPARAM(lParam)};
}

// The turns of the wheel being handled: one window hands a turn to another (its parent, a drop-down) while handling
// it, so only a turn at the first window it reached counts one here.
int Input_WheelDepth = 0;
struct Input_WheelTurn {
    Input_WheelTurn() { ++Input_WheelDepth; }
    ~Input_WheelTurn() { --Input_WheelDepth; }
    Input_WheelTurn(const Input_WheelTurn&) = delete;
    Input_WheelTurn& operator=(const Input_WheelTurn&) = delete;
};

// Sends a turn that reached Control first to the window with the focus while a drop-down other than the focus's own
// top-level window is open; false when Control takes the turn itself: it is the focus, or a drop-down, or the turn
// came on from another window.
bool Input_WheelToDropDown(TControl* Control, TMessage& Message) {
    auto* windowed = dynamic_cast<TWinControl*>(Control);
    const HWND focus = wm::GetFocus();
    if (Input_WheelDepth != 1 || !windowed || !windowed->HandleAllocated() || !focus) return false;
    const HWND own = windowed->Handle();
    const HWND ownRoot = wm::GetAncestor(own, wm::GA_ROOT), focusRoot = wm::GetAncestor(focus, wm::GA_ROOT);
    if (focus == own || (ownRoot != focusRoot && IsDropDown(ownRoot)) || !DropDownOpen(focusRoot)) return false;
    Message.Result = wm::SendMessage(focus, wm::WM_MOUSEWHEEL, Message.WParam, Message.LParam);
    return true;
}

// A control told that the mouse entered it is told that it left as soon as the mouse is elsewhere, also when another
// control holds the capture by then: a press in a window that has just appeared under the pointer (a dialog opened
// by a click) captures the mouse in the very message that brings the pointer there. While a control holds the
// capture only it is told that the mouse entered it; the control under the pointer when the capture ends is told at
// the next mouse message.
void Input_SetMouseControl(TControl* target) {
    if (target && target->ComponentState().Contains(csDesigning)) target = nullptr;
    Input_MouseControl = target;
    if (target == Input_EnteredControl) return;
    if (TControl* left = Input_EnteredControl) {
        Input_EnteredControl = nullptr;
        left->Perform(CM_MOUSELEAVE, 0, 0);
        // The leave handler may have moved the mouse record on (or freed what it pointed at).
        if (Input_MouseControl != target) return;
    }
    TControl* capture = GetCaptureControl();
    if (target && (!capture || target == capture)) {
        Input_EnteredControl = target;
        target->Perform(CM_MOUSEENTER, 0, 0);
    }
}

} // namespace

TShiftState KeysToShiftState(WPARAM Keys) {
    TShiftState s;
    if (Keys & wm::MK_SHIFT) s.Include(ssShift);
    if (Keys & wm::MK_CONTROL) s.Include(ssCtrl);
    if (Keys & wm::MK_LBUTTON) s.Include(ssLeft);
    if (Keys & wm::MK_RBUTTON) s.Include(ssRight);
    if (Keys & wm::MK_MBUTTON) s.Include(ssMiddle);
    if (wm::GetKeyState(wm::VK_MENU) < 0) s.Include(ssAlt);
    return s;
}

// The shift state of a key message's key data (bit 29: Alt was down).
TShiftState KeyDataToShiftState(LPARAM KeyData) {
    TShiftState s;
    if (wm::GetKeyState(wm::VK_SHIFT) < 0) s.Include(ssShift);
    if (wm::GetKeyState(wm::VK_CONTROL) < 0) s.Include(ssCtrl);
    if (KeyData & 0x20000000) s.Include(ssAlt);
    return s;
}

namespace detail {

void ControlDestroyed(TControl* Control) {
    if (Input_MouseControl == Control) Input_MouseControl = nullptr;
    if (Input_EnteredControl == Control) Input_EnteredControl = nullptr;
    if (Input_CaptureControl == Control) Input_CaptureControl = nullptr;
}

TControl* CaptureControl() {
    return Input_CaptureControl;
}

void MouseMessageHandled(TWinControl* Receiver, const TMessage& Message) {
    TPoint cursor;
    wm::GetCursorPos(&cursor);
    Input_SetMouseControl(FindDragTarget(cursor, true));
    // The window hears when the pointer leaves it, so the control under it hears too though no message follows.
    if (Message.Msg != wm::WM_MOUSELEAVE && Input_MouseControl && Receiver->HandleAllocated()) {
        wm::TRACKMOUSEEVENT track;
        track.dwFlags = wm::TME_LEAVE;
        track.hwndTrack = Receiver->Handle();
        wm::TrackMouseEvent(&track);
    }
}

} // namespace detail

// ---- finding controls --------------------------------------------------------------------------------------------

TWinControl* FindVCLWindow(TPoint Pos) {
    for (HWND h = wm::WindowFromPoint(Pos); h; h = wm::GetParent(h))
        if (TWinControl* c = FindControl(h)) return c;
    return nullptr;
}

TControl* FindDragTarget(TPoint Pos, bool AllowDisabled) {
    TWinControl* window = FindVCLWindow(Pos);
    if (!window) return nullptr;
    TControl* c = window->ControlAtPos(window->ScreenToClient(Pos), AllowDisabled);
    return c ? c : window;
}

// ---- capture -----------------------------------------------------------------------------------------------------

TControl* GetCaptureControl() {
    TControl* result = FindControl(wm::GetCapture());
    if (result && Input_CaptureControl && Input_CaptureControl->Parent() == result) result = Input_CaptureControl;
    return result;
}

void SetCaptureControl(TControl* Control) {
    wm::ReleaseCapture();
    Input_CaptureControl = nullptr;
    if (!Control) return;
    auto* windowed = dynamic_cast<TWinControl*>(Control);
    if (!windowed) {
        if (!Control->Parent()) return;
        Input_CaptureControl = Control;
        windowed = Control->Parent();
    }
    wm::SetCapture(windowed->Handle());
}

bool TControl::MouseCapture() {
    return GetCaptureControl() == this;
}

void TControl::SetMouseCapture(bool Value) {
    if (MouseCapture() != Value) SetCaptureControl(Value ? this : nullptr);
}

// ---- mouse messages ----------------------------------------------------------------------------------------------

void TControl::WndProc(TMessage& Message) {
    if (Message.Msg >= wm::WM_MOUSEFIRST && Message.Msg <= wm::WM_MOUSELAST) {
        // A control without double clicks takes the second click as a plain one.
        if (!controlStyle_.Contains(csDoubleClicks) &&
            (Message.Msg == wm::WM_LBUTTONDBLCLK || Message.Msg == wm::WM_RBUTTONDBLCLK ||
             Message.Msg == wm::WM_MBUTTONDBLCLK))
            Message.Msg -= wm::WM_LBUTTONDBLCLK - wm::WM_LBUTTONDOWN;
        if (Message.Msg == wm::WM_LBUTTONDOWN || Message.Msg == wm::WM_LBUTTONDBLCLK) {
            // A control dragged automatically starts its drag instead of taking the press.
            if (dragMode_ == dmAutomatic && !ComponentState().Contains(csDesigning)) {
                BeginDrag(true);
                return;
            }
            controlState_.Include(csLButtonDown);
        } else if (Message.Msg == wm::WM_LBUTTONUP)
            controlState_.Exclude(csLButtonDown);
    }
    Dispatch(Message);
}

void TControl::DoMouseDown(TMessage& Message, TMouseButton Button, TShiftState Shift) {
    if (controlStyle_.Contains(csNoStdEvents)) return;
    TPoint p = Input_MessagePos(Message.LParam);
    MouseDown(Button, KeysToShiftState(Message.WParam) + Shift, p.X, p.Y);
}

void TControl::DoMouseUp(TMessage& Message, TMouseButton Button) {
    if (controlStyle_.Contains(csNoStdEvents)) return;
    TPoint p = Input_MessagePos(Message.LParam);
    MouseUp(Button, KeysToShiftState(Message.WParam), p.X, p.Y);
}

void TControl::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    OnMouseDown(this, Button, Shift, X, Y);
}

void TControl::MouseMove(TShiftState Shift, int X, int Y) {
    OnMouseMove(this, Shift, X, Y);
}

void TControl::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    OnMouseUp(this, Button, Shift, X, Y);
}

void TControl::Click() {
    // OnClick unless it is the action's own handler: then the action runs (through its list and its updates).
    TBasicAction* action = Action();
    if (OnClick.Assigned() && action && !(OnClick == action->OnExecute))
        OnClick(this);
    else if (actionLink_ && action && !ComponentState().Contains(csDesigning))
        actionLink_->Execute(this);
    else
        OnClick(this);
}

void TControl::DblClick() {
    OnDblClick(this);
}

void TControl::WMLButtonDown(TMessage& Message) {
    SendCancelMode(this);
    DefaultHandler(Message);
    if (controlStyle_.Contains(csCaptureMouse)) SetMouseCapture(true);
    if (controlStyle_.Contains(csClickEvents)) controlState_.Include(csClicked);
    DoMouseDown(Message, mbLeft, {});
}

void TControl::WMLButtonDblClk(TMessage& Message) {
    SendCancelMode(this);
    DefaultHandler(Message);
    if (controlStyle_.Contains(csCaptureMouse)) SetMouseCapture(true);
    if (controlStyle_.Contains(csClickEvents)) DblClick();
    DoMouseDown(Message, mbLeft, {ssDouble});
}

void TControl::WMLButtonUp(TMessage& Message) {
    DefaultHandler(Message);
    if (controlStyle_.Contains(csCaptureMouse)) SetMouseCapture(false);
    if (controlState_.Contains(csClicked)) {
        controlState_.Exclude(csClicked);
        // A click is a press and a release over the control.
        if (gdi::PtInRect(GetClientRect(), Input_MessagePos(Message.LParam))) Click();
    }
    DoMouseUp(Message, mbLeft);
}

void TControl::WMRButtonDown(TMessage& Message) {
    DefaultHandler(Message);
    DoMouseDown(Message, mbRight, {});
}

void TControl::WMRButtonDblClk(TMessage& Message) {
    DefaultHandler(Message);
    DoMouseDown(Message, mbRight, {ssDouble});
}

void TControl::WMRButtonUp(TMessage& Message) {
    DefaultHandler(Message);
    DoMouseUp(Message, mbRight);
}

void TControl::WMMButtonDown(TMessage& Message) {
    DefaultHandler(Message);
    DoMouseDown(Message, mbMiddle, {});
}

void TControl::WMMButtonDblClk(TMessage& Message) {
    DefaultHandler(Message);
    DoMouseDown(Message, mbMiddle, {ssDouble});
}

void TControl::WMMButtonUp(TMessage& Message) {
    DefaultHandler(Message);
    DoMouseUp(Message, mbMiddle);
}

void TControl::WMMouseMove(TMessage& Message) {
    DefaultHandler(Message);
    if (controlStyle_.Contains(csNoStdEvents)) return;
    TPoint p = Input_MessagePos(Message.LParam);
    MouseMove(KeysToShiftState(Message.WParam), p.X, p.Y);
}

// The wheel comes to the control under the pointer. A control that does not use a turn leaves it to the window
// layer, which hands WM_MOUSEWHEEL to the parent window: each ancestor hears of a turn once. While a drop-down is open
// (a list or calendar in a popup of its own) a turn is the drop-down's wherever the pointer is: it goes to the
// window with the focus, whose control opened the drop-down and hands the turn on to it.
void TControl::WMMouseWheel(TMessage& Message) {
    const Input_WheelTurn turn;
    if (Input_WheelToDropDown(this, Message)) return;
    MouseWheelHandler(Message);
    if (Message.Result == 0) DefaultHandler(Message);
}

void TControl::MouseWheelHandler(TMessage& Message) {
    Message.Result = Perform(CM_MOUSEWHEEL, Message.WParam, Message.LParam);
}

void TControl::CMMouseWheel(TMessage& Message) {
    const TShiftState shift = KeysToShiftState(static_cast<WPARAM>(wm::GET_KEYSTATE_WPARAM(Message.WParam)));
    Message.Result =
        DoMouseWheel(shift, wm::GET_WHEEL_DELTA_WPARAM(Message.WParam), Input_MessagePos(Message.LParam)) ? 1 : 0;
}

bool TControl::DoMouseWheel(TShiftState Shift, int WheelDelta, TPoint MousePos) {
    bool handled = false;
    OnMouseWheel(this, Shift, WheelDelta, MousePos, handled);
    if (handled) return true;
    wheelAccumulator_ += WheelDelta;
    while (std::abs(wheelAccumulator_) >= wm::WHEEL_DELTA) {
        const bool down = wheelAccumulator_ < 0;
        wheelAccumulator_ += down ? wm::WHEEL_DELTA : -wm::WHEEL_DELTA;
        handled = down ? DoMouseWheelDown(Shift, MousePos) : DoMouseWheelUp(Shift, MousePos);
    }
    return handled;
}

bool TControl::DoMouseWheelSteps(int& Left, TShiftState Shift, int WheelDelta, TPoint MousePos) {
    bool handled = false;
    OnMouseWheel(this, Shift, WheelDelta, MousePos, handled);
    if (handled) return true;
    for (int steps = wm::WheelLines(Left, WheelDelta, 1); steps != 0; steps += steps > 0 ? -1 : 1) {
        if (steps > 0)
            DoMouseWheelUp(Shift, MousePos);
        else
            DoMouseWheelDown(Shift, MousePos);
    }
    return true;
}

bool TControl::DoMouseWheelDown(TShiftState Shift, TPoint MousePos) {
    bool handled = false;
    OnMouseWheelDown(this, Shift, MousePos, handled);
    return handled;
}

bool TControl::DoMouseWheelUp(TShiftState Shift, TPoint MousePos) {
    bool handled = false;
    OnMouseWheelUp(this, Shift, MousePos, handled);
    return handled;
}

void TControl::WMCancelMode(TMessage& Message) {
    DefaultHandler(Message);
    if (MouseCapture()) {
        SetMouseCapture(false);
        // A press broken off is released where no click can happen.
        if (controlState_.Contains(csLButtonDown)) Perform(wm::WM_LBUTTONUP, 0, wm::MAKELPARAM(-1, -1));
    } else {
        controlState_.Exclude(csLButtonDown);
    }
}

void TControl::SendCancelMode(TControl* Sender) {
    TControl* root = this;
    while (root->parent_) root = root->parent_;
    auto* top = dynamic_cast<TWinControl*>(root);
    if (!top) return;
    TWinControl* active = top->FocusedControl();
    // The active control, or a window of its own such as a grid's cell editor, has the focus.
    if (active && active != top &&
        (active->Focused() || (active->HandleAllocated() && wm::IsChild(active->Handle(), wm::GetFocus()))))
        active->Perform(CM_CANCELMODE, 0, reinterpret_cast<LPARAM>(Sender));
}

// A graphic child under the mouse (or holding the capture) takes its parent window's mouse messages, in its own
// coordinates.
bool TWinControl::IsControlMouseMsg(TMessage& Message) {
    TControl* control = nullptr;
    if (handle_ && wm::GetCapture() == handle_) {
        if (Input_CaptureControl && Input_CaptureControl->Parent() == this) control = Input_CaptureControl;
    } else {
        control = ControlAtPos(Input_MessagePos(Message.LParam), false);
    }
    if (!control) return false;
    TPoint p = Input_MessagePos(Message.LParam);
    Message.Result =
        control->Perform(Message.Msg, Message.WParam, wm::MAKELPARAM(p.X - control->Left(), p.Y - control->Top()));
    return true;
}

// ---- cursors -----------------------------------------------------------------------------------------------------

// Over the client area the cursor is the one of the graphic child under the pointer, else the control's own;
// crDefault leaves it to the window class (and the parents).
void TWinControl::WMSetCursor(TMessage& Message) {
    if (reinterpret_cast<HWND>(Message.WParam) == handle_ &&
        static_cast<int16_t>(wm::LOWORD(static_cast<uintptr_t>(Message.LParam))) == wm::HTCLIENT) {
        const bool designing = ComponentState().Contains(csDesigning);
        // The screen cursor, while one is set, shows everywhere.
        TCursor cursor = ScreenCursor();
        if (cursor == crDefault) {
            TPoint p;
            wm::GetCursorPos(&p);
            if (TControl* c = ControlAtPos(ScreenToClient(p), false))
                cursor = c->ComponentState().Contains(csDesigning) ? crArrow : c->Cursor();
            if (cursor == crDefault) cursor = designing ? crArrow : Cursor();
        }
        if (cursor != crDefault) {
            wm::SetCursor(CursorHandle(cursor));
            Message.Result = 1;
            return;
        }
    }
    DispatchFrom(ClassOf<inherited>(), Message);
}

void TWinControl::CMCursorChanged(TMessage&) {
    if (!handle_ || wm::GetCapture()) return;
    TPoint p;
    wm::GetCursorPos(&p);
    if (FindDragTarget(p, false) == this) Perform(wm::WM_SETCURSOR, reinterpret_cast<WPARAM>(handle_), wm::HTCLIENT);
}

// ---- context menus -----------------------------------------------------------------------------------------------

void TControl::DoContextPopup(TPoint MousePos, bool& Handled) {
    OnContextPopup(this, MousePos, Handled);
}

void TControl::WMContextMenu(TMessage& Message) {
    if (Message.Result != 0 || ComponentState().Contains(csDesigning)) return;
    TPoint pt = Input_MessagePos(Message.LParam);
    const bool fromKeyboard = pt.X == -1 && pt.Y == -1;
    TPoint local = pt;
    if (!fromKeyboard) {
        local = ScreenToClient(pt);
        if (!gdi::PtInRect(GetClientRect(), local)) {
            DefaultHandler(Message);
            return;
        }
    }
    bool handled = false;
    DoContextPopup(local, handled);
    if (handled) {
        Message.Result = 1;
        return;
    }
    TPopupMenu* menu = GetPopupMenu();
    if (menu && menu->AutoPopup) {
        SendCancelMode(nullptr);
        menu->PopupComponent = this;
        if (fromKeyboard) pt = ClientToScreen({0, 0});
        menu->Popup(pt.X, pt.Y);
        Message.Result = 1;
    }
    if (Message.Result == 0) DefaultHandler(Message);
}

void TWinControl::WMContextMenu(TMessage& Message) {
    if (Message.Result != 0) return;
    TPoint pt = Input_MessagePos(Message.LParam);
    if (!(pt.X == -1 && pt.Y == -1))
        if (TControl* c = ControlAtPos(ScreenToClient(pt), false))
            Message.Result = c->Perform(wm::WM_CONTEXTMENU, 0, Message.LParam);
    if (Message.Result == 0) DispatchFrom(ClassOf<inherited>(), Message);
}

// ---- keys --------------------------------------------------------------------------------------------------------

void TWinControl::KeyDown(uint16_t& Key, TShiftState Shift) {
    OnKeyDown(this, Key, Shift);
}

void TWinControl::KeyUp(uint16_t& Key, TShiftState Shift) {
    OnKeyUp(this, Key, Shift);
}

void TWinControl::KeyPress(char32_t& Key) {
    OnKeyPress(this, Key);
}

namespace {

// The root that previews this control's keys, or nullptr.
TWinControl* Input_KeyPreviewRoot(TWinControl* control) {
    TWinControl* root = control;
    while (root->Parent()) root = root->Parent();
    return root != control && root->WantsKeyPreview() ? root : nullptr;
}

} // namespace

bool TWinControl::DoKeyDown(TMessage& Message) {
    if (TWinControl* root = Input_KeyPreviewRoot(this); root && root->DoKeyDown(Message)) return true;
    if (ControlStyle().Contains(csNoStdEvents)) return false;
    auto key = static_cast<uint16_t>(Message.WParam);
    KeyDown(key, KeyDataToShiftState(Message.LParam));
    Message.WParam = key;
    return key == 0;
}

bool TWinControl::DoKeyUp(TMessage& Message) {
    if (TWinControl* root = Input_KeyPreviewRoot(this); root && root->DoKeyUp(Message)) return true;
    if (ControlStyle().Contains(csNoStdEvents)) return false;
    auto key = static_cast<uint16_t>(Message.WParam);
    KeyUp(key, KeyDataToShiftState(Message.LParam));
    Message.WParam = key;
    return key == 0;
}

bool TWinControl::DoKeyPress(TMessage& Message) {
    if (TWinControl* root = Input_KeyPreviewRoot(this); root && root->DoKeyPress(Message)) return true;
    if (ControlStyle().Contains(csNoStdEvents)) return false;
    auto key = static_cast<char32_t>(Message.WParam);
    KeyPress(key);
    Message.WParam = key;
    return key == 0;
}

// ---- keys before dispatch -----------------------------------------------------------------------------------------

TWinControl* GetParentRoot(TControl* Control) {
    if (!Control) return nullptr;
    while (Control->Parent()) Control = Control->Parent();
    return dynamic_cast<TWinControl*>(Control);
}

bool IsKeyMsg(wm::MSG& Msg) {
    if (Msg.message < wm::WM_KEYFIRST || Msg.message > wm::WM_KEYLAST) return false;
    // A window inside a control (a combo box's edit part) lets the control hear its keys.
    TWinControl* control = FindControl(Msg.hwnd);
    for (HWND h = Msg.hwnd; !control && h && (wm::GetWindowLongPtr(h, wm::GWL_STYLE) & wm::WS_CHILD);) {
        h = wm::GetParent(h);
        control = FindControl(h);
    }
    if (!control) return false;
    return control->Perform(Msg.message + CN_BASE, Msg.wParam, Msg.lParam) != 0;
}

void TWinControl::CNKeyDown(TMessage& Message) {
    Message.Result = 1;
    if (!ComponentState().Contains(csDesigning)) {
        const auto key = static_cast<uint16_t>(Message.WParam);
        if (Perform(CM_CHILDKEY, key, reinterpret_cast<LPARAM>(this)) != 0) return;
        LRESULT mask = 0;
        switch (key) {
        case wm::VK_TAB: mask = wm::DLGC_WANTTAB; break;
        case wm::VK_LEFT:
        case wm::VK_RIGHT:
        case wm::VK_UP:
        case wm::VK_DOWN: mask = wm::DLGC_WANTARROWS; break;
        case wm::VK_RETURN:
        case wm::VK_ESCAPE:
        case wm::VK_CANCEL: mask = wm::DLGC_WANTALLKEYS; break;
        default: break;
        }
        if (mask != 0 && Perform(CM_WANTSPECIALKEY, key, 0) == 0 && (Perform(wm::WM_GETDLGCODE, 0, 0) & mask) == 0)
            if (TWinControl* root = GetParentRoot(this); root && root->Perform(CM_DIALOGKEY, key, Message.LParam) != 0)
                return;
    }
    Message.Result = 0;
}

void TWinControl::CNChar(TMessage& Message) {
    Message.Result = 1;
    if (!ComponentState().Contains(csDesigning) && (Perform(wm::WM_GETDLGCODE, 0, 0) & wm::DLGC_WANTCHARS) == 0)
        if (TWinControl* root = GetParentRoot(this);
            root && root->Perform(CM_DIALOGCHAR, Message.WParam, Message.LParam) != 0)
            return;
    Message.Result = 0;
}

void TWinControl::CNSysChar(TMessage& Message) {
    Message.Result = 0;
    if (ComponentState().Contains(csDesigning) || Message.WParam == wm::VK_SPACE) return;
    if (TWinControl* root = GetParentRoot(this))
        Message.Result = root->Perform(CM_DIALOGCHAR, Message.WParam, Message.LParam);
}

void TWinControl::CMDialogKey(TMessage& Message) {
    Broadcast(Message);
}

void TWinControl::CMDialogChar(TMessage& Message) {
    Broadcast(Message);
}

void TWinControl::WMKeyDown(TMessage& Message) {
    if (!DoKeyDown(Message)) DispatchFrom(ClassOf<inherited>(), Message);
}

void TWinControl::WMKeyUp(TMessage& Message) {
    if (!DoKeyUp(Message)) DispatchFrom(ClassOf<inherited>(), Message);
}

void TWinControl::WMChar(TMessage& Message) {
    if (!DoKeyPress(Message)) DispatchFrom(ClassOf<inherited>(), Message);
}

} // namespace vcl
