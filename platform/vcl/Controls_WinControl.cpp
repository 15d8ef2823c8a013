// TWinControl: the window's life (CreateParams, CreateWnd, the framework's window classes and the binding of a new
// window to its control, DestroyHandle, RecreateWnd), the window procedure and the dispatch into the class, showing,
// the children, the propagation of font, colour and Ctl3D, tab order and focus, loading, and the published
// properties of windowed controls.
//
// Not here: bounds and alignment (Controls_Align.cpp), mouse and keys (Controls_Input.cpp), painting
// (Controls_Paint.cpp).
//
// Messages posted to a window that RecreateWnd replaces are not lost, unlike a window destroyed for good: while the
// window is re-created they wait on a hidden holding window in their places in the queue, and go to the new window
// once it exists. A control that ends up without a window (it was hidden meanwhile) gets them through Perform when
// the queue reaches them. The library posts its after-enter and after-exit notices to its own window, and a
// re-creation (a face change under the mouse) must not swallow them.
#include "platform/vcl/Controls.h"

#include "platform/vcl/ControlsPrivate.h"
#include "platform/wm/Input.h"
#include "platform/wm/Mdi.h"
#include "platform/wm/Messages.h"
#include "platform/wm/Queue.h"
#include "platform/wm/StdControls.h"
#include "platform/wm/Window.h"

#include <algorithm>
#include <unordered_map>

namespace vcl {

using rtl::Format;

namespace {

// The windows of the framework's controls.
std::unordered_map<HWND, TWinControl*>& WinControl_ControlMap() {
    // Entries come from InitWndProc, at a window's first message, and go at WM_NCDESTROY, in
    // DestroyWindowHandle or when creation fails. A local static is built on first use, so no
    // order of static initialisation matters.
    static std::unordered_map<HWND, TWinControl*> map;
    return map;
}

// The control whose window CreateWindowEx is making: its first message binds the window to it.
TWinControl* WinControl_CreationControl = nullptr;

// Returned by reference so that SetHandleExceptionProc can replace it. While it is empty,
// MainWndProc lets exceptions travel on to its caller.
THandleExceptionProc& WinControl_HandleExceptionProc() {
    static THandleExceptionProc proc;
    return proc;
}

// Compares bare addresses, so a control in the middle of its destructor needs no cast. For the
// lists of TWinControl this relies on a TWinControl and its TControl part starting at the same
// address. A value that is not in the list changes nothing.
template <class T> void WinControl_EraseValue(std::vector<T*>& list, const void* value) {
    list.erase(std::remove(list.begin(), list.end(), value), list.end());
}

} // namespace

// Gives null for a null handle, for a window no control is bound to, and for an entry whose window
// no longer exists. Callers also use it after running handlers, to learn whether a control still
// has its window.
TWinControl* FindControl(HWND Handle) {
    if (!Handle) return nullptr;
    auto found = WinControl_ControlMap().find(Handle);
    return found != WinControl_ControlMap().end() && wm::IsWindow(Handle) ? found->second : nullptr;
}

// An empty Proc is allowed: MainWndProc then rethrows instead of reporting.
void SetHandleExceptionProc(THandleExceptionProc Proc) {
    WinControl_HandleExceptionProc() = std::move(Proc);
}

// ---- life --------------------------------------------------------------------------------------------------------

TWinControl::TWinControl(TComponent* AOwner) : TControl(AOwner), brush_(std::make_unique<TBrush>()) {
    // Made before there is any window, because InitWndProc installs it as the window procedure
    // during creation. It captures this, so it has to outlive each window of the control, and the
    // destructor frees it last.
    objectInstance_ = wm::MakeObjectInstance([this](TMessage& Message) { MainWndProc(Message); });
    brush_->SetColor(Color());
}

// Does the first steps of the destructor early. Afterwards handle_ is null, so the destructor does
// not destroy the window a second time; it still does so for a control whose window is there when
// it runs.
void TWinControl::BeforeDestruction() {
    TControl::BeforeDestruction();
    if (Parent()) RemoveFocus(true);
    if (handle_) DestroyWindowHandle();
}

TWinControl::~TWinControl() {
    Destroying();
    if (Parent()) RemoveFocus(true);
    if (handle_) DestroyWindowHandle();
    // The children go with their parent, the topmost first.
    while (ControlCount() > 0) {
        // The highest index is the last windowed child, since Controls() lists graphic children
        // before windowed ones. With 2 graphic and 3 windowed children the order is 4, 3, 2
        // (windowed), then 1, 0 (graphic).
        TControl* child = Controls(ControlCount() - 1);
        // Taken out of the lists before it is freed: the child then has no parent, so its
        // destructor does not call back into RemoveControl here, and the loop is sure to end.
        Remove(child);
        Free(child);
    }
    // Our own window is already gone, so the DestroyHandle inside RemoveControl returns at once
    // and what remains is the parent's bookkeeping and notices.
    if (Parent()) Parent()->RemoveControl(this);
    // Still there when a re-creation ended without a new window, because ReleaseHeldMessages runs
    // at the end of CreateWnd.
    if (heldMessages_) wm::DeallocateHWnd(heldMessages_);
    wm::FreeObjectInstance(objectInstance_);
}

// ---- the window procedure ----------------------------------------------------------------------------------------

LRESULT TWinControl::InitWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    // Taken and cleared before anything is dispatched: handling this first message may create
    // further windows, and those must not be bound to the same control.
    TWinControl* control = WinControl_CreationControl;
    WinControl_CreationControl = nullptr;
    if (!control) {
        // A window of a framework class made by someone else than its control: a plain window.
        wm::SetWindowLongPtr(hwnd, wm::GWL_WNDPROC, static_cast<wm::LONG_PTR>(wm::WNDPROC(wm::DefWindowProc)));
        return wm::DefWindowProc(hwnd, msg, wParam, lParam);
    }
    // Bound before the message is passed on, so handlers of the very first messages already find
    // handle_ set and FindControl working, although CreateWindowEx has not returned yet.
    control->handle_ = hwnd;
    WinControl_ControlMap()[hwnd] = control;
    // From the next message on the window calls MainWndProc directly. The current message was
    // delivered to this procedure, so it is handed over by the call below.
    wm::SetWindowLongPtr(hwnd, wm::GWL_WNDPROC, static_cast<wm::LONG_PTR>(control->objectInstance_));
    return wm::CallWindowProc(control->objectInstance_, hwnd, msg, wParam, lParam);
}

void TWinControl::MainWndProc(TMessage& Message) {
    // Remembered because the handlers may destroy or replace the window while the message runs,
    // and the clean-up after WM_NCDESTROY needs the handle the message came in on.
    const HWND hwnd = handle_;
    try {
        WindowProc(Message);
    } catch (...) {
        // The contexts made by control canvases are released on this path too, before the
        // exception is reported or leaves, so that none is held past the message.
        FreeDeviceContexts();
        if (!WinControl_HandleExceptionProc()) throw;
        // A reported exception ends here: the code below still runs, so an error in a WM_NCDESTROY
        // handler does not leave a dead window in the map.
        WinControl_HandleExceptionProc()(this);
    }
    FreeDeviceContexts();
    // The window's last message: whatever the handlers did with it, the control forgets the window.
    if (Message.Msg == wm::WM_NCDESTROY && hwnd) {
        WinControl_ControlMap().erase(hwnd);
        // A handler may already have cleared handle_ or put another window there, and that one
        // must be left alone.
        if (handle_ == hwnd) {
            handle_ = nullptr;
            showing_ = false;
        }
    }
}

// Looks at focus, hit test, capture, mouse and key messages before the class's message handlers
// do. A case that breaks goes on to TControl::WndProc; one that returns has either dispatched the
// message itself or swallowed it.
void TWinControl::WndProc(TMessage& Message) {
    switch (Message.Msg) {
    case wm::WM_SETFOCUS: {
        // The topmost parent keeps the record of the focused control for the whole tree. A false
        // result means that an exit or enter handler moved the focus elsewhere, or that this
        // control is already being focused, so the message is dropped.
        TWinControl* root = this;
        while (root->Parent()) root = root->Parent();
        if (!root->SetFocusedControl(this)) return;
        break;
    }
    case wm::WM_KILLFOCUS:
        // While SetFocusedControl is still working on this control, a handler that moves the focus
        // makes the window lose it again. The control has not been told that it got the focus, so
        // it is not told of the loss either.
        if (ControlState().Contains(csFocusing)) return;
        break;
    case wm::WM_NCHITTEST: {
        // The class answers first, because only its result tells whether the window lets the hit
        // through.
        TControl::WndProc(Message);
        // A window that lets hits through still takes them where one of its graphic children stands.
        if (Message.Result == wm::HTTRANSPARENT) {
            // The position is in screen coordinates and signed: on a monitor left of or above the
            // main one it is negative, so the plain low and high words would be wrong.
            TPoint p{wm::GET_X_LPARAM(Message.LParam), wm::GET_Y_LPARAM(Message.LParam)};
            if (ControlAtPos(ScreenToClient(p), false)) Message.Result = wm::HTCLIENT;
        }
        return;
    }
    case wm::WM_CANCELMODE: {
        // A graphic child has no window, so the system's capture is held by its parent's window.
        // The cancel is passed to that child, and then handled for this window as well.
        TControl* capture = detail::CaptureControl();
        if (wm::GetCapture() == handle_ && capture && capture->Parent() == this)
            capture->Perform(wm::WM_CANCELMODE, 0, 0);
        break;
    }
    case wm::WM_MOUSELEAVE:
        // Dispatched first, so that the class's handlers have run before the shared mouse code
        // hears of it.
        TControl::WndProc(Message);
        detail::MouseMessageHandled(this, Message);
        return;
    case wm::WM_KEYDOWN:
    case wm::WM_SYSKEYDOWN:
        // A key taken by a drag in progress goes no further, neither to the key handlers nor to
        // the window's default procedure.
        if (detail::DragKeyDown(Message)) return;
        break;
    default:
        if (Message.Msg >= wm::WM_MOUSEFIRST && Message.Msg <= wm::WM_MOUSELAST) {
            // Kept so that the control can be looked up by its window after the handlers ran. The
            // this pointer may be dangling by then and is only compared, not followed, until
            // FindControl confirms it.
            const HWND hwnd = handle_;
            // The wheel goes to the focus, not to what is under the pointer.
            if (Message.Msg != wm::WM_MOUSEWHEEL && IsControlMouseMsg(Message)) {
                // A graphic child took it; the window's default handling still sees it (unless the child's
                // handler took the window away).
                if (Message.Result == 0 && handle_)
                    wm::DefWindowProc(handle_, Message.Msg, Message.WParam, Message.LParam);
            } else {
                TControl::WndProc(Message);
            }
            // The handlers may have freed this control: only a window that is still its goes on.
            if (TWinControl* self = FindControl(hwnd); self == this) detail::MouseMessageHandled(this, Message);
            // Both branches above have already dispatched the message; going on to the common call
            // at the end would deliver it twice.
            return;
        }
        break;
    }
    TControl::WndProc(Message);
}

void TWinControl::DefaultHandler(TMessage& Message) {
    // Without a window there is no window procedure to call, as when Perform sends a message to a
    // control that has not been shown yet.
    if (!handle_) {
        TControl::DefaultHandler(Message);
        return;
    }
    // The parent is asked before the window's own procedure. A non-zero result means it dealt with
    // the request; otherwise the message goes on as usual.
    if (Message.Msg == wm::WM_CONTEXTMENU && Parent()) {
        Message.Result = Parent()->Perform(Message.Msg, Message.WParam, Message.LParam);
        if (Message.Result != 0) return;
    }
    // defWndProc_ is the procedure of the class the window is built on, kept by CreateWnd:
    // DefWindowProc for a plain control, the system control's own procedure after CreateSubClass.
    Message.Result = wm::CallWindowProc(defWndProc_, handle_, Message.Msg, Message.WParam, Message.LParam);
}

// ---- making and destroying the window ----------------------------------------------------------------------------

HWND TWinControl::Handle() {
    // Asking for the handle makes the window, and those of the parents, if they do not exist. Code
    // that must not cause this tests handle_ or HandleAllocated. The result can still be null,
    // since CreateHandle makes nothing for a control being destroyed.
    HandleNeeded();
    return handle_;
}

void TWinControl::HandleNeeded() {
    if (handle_) return;
    // Parents come first, because a child window needs its parent's. Making them may already have
    // created this window too; CreateHandle tests handle_ again for that case.
    if (Parent()) Parent()->HandleNeeded();
    CreateHandle();
}

void TWinControl::CreateParams(TCreateParams& Params) {
    // Starts from a clean record. IsTopLevelRoot calls this as well, just to read the style, so it
    // may run at any time, any number of times, and must have no effect outside Params.
    Params = TCreateParams{};
    // Without a window the text lives in text_: DestroyWnd saves it there and CreateWnd clears it
    // once the window has it.
    Params.Caption = text_;
    Params.Style = wm::WS_CHILD | wm::WS_CLIPSIBLINGS;
    // A container does not paint over its child windows, and WS_EX_CONTROLPARENT lets dialog
    // navigation go into it.
    if (ControlStyle().Contains(csAcceptsControls)) {
        Params.Style |= wm::WS_CLIPCHILDREN;
        Params.ExStyle |= wm::WS_EX_CONTROLPARENT;
    }
    // At design time a disabled control still needs a window that takes the mouse, so the style is
    // left out there.
    if (!ComponentState().Contains(csDesigning) && !Enabled()) Params.Style |= wm::WS_DISABLED;
    if (tabStop_) Params.Style |= wm::WS_TABSTOP;
    Params.X = Left();
    Params.Y = Top();
    Params.Width = Width();
    Params.Height = Height();
    // The parent's window, when it has one already (CreateWnd makes it otherwise), so that asking for the
    // parameters never makes windows.
    Params.WndParent = Parent() ? Parent()->handle_ : parentWindow_;
    Params.WindowClass.style = wm::CS_VREDRAW | wm::CS_HREDRAW | wm::CS_DBLCLKS;
    // CreateWnd moves this procedure to defWndProc_ and registers InitWndProc in its place, so it
    // says where unhandled messages end up, not what the window calls first.
    Params.WindowClass.lpfnWndProc = wm::DefWindowProc;
    Params.WindowClass.hCursor = wm::LoadCursor(nullptr, wm::IDC_ARROW);
    // No class brush: WMEraseBkgnd fills the background with the control's own brush, which
    // differs from one control to the next of the same class.
    Params.WindowClass.hbrBackground = nullptr;
    Params.WinClassName = ClassName();
    if (UseRightToLeftReading()) Params.ExStyle |= wm::WS_EX_RTLREADING;
    if (UseRightToLeftScrollBar()) Params.ExStyle |= wm::WS_EX_LEFTSCROLLBAR;
    // In right-to-left layout the text that is normally on the left goes to the right; for other
    // alignments the style is left as it is.
    if (UseRightToLeftAlignment() && GetControlsAlignment() == taLeftJustify) Params.ExStyle |= wm::WS_EX_RIGHT;
}

// Builds on an existing window class by copying its whole description, above all its window
// procedure, into Params. A null or unknown name leaves Params alone, which gives a plain window.
// Call it after the inherited CreateParams, which resets the record.
void TWinControl::CreateSubClass(TCreateParams& Params, const char* ControlClassName) {
    if (!ControlClassName) return;
    wm::WNDCLASS wc;
    if (!wm::GetClassInfo(nullptr, ControlClassName, &wc)) return;
    constexpr UINT kOff = wm::CS_OWNDC | wm::CS_CLASSDC | wm::CS_PARENTDC | wm::CS_GLOBALCLASS;
    constexpr UINT kOn = wm::CS_VREDRAW | wm::CS_HREDRAW;
    // Shared or private device contexts and global registration are dropped, full redraw on
    // resizing is added, other bits stay. A class with CS_PARENTDC and CS_DBLCLKS thus ends up
    // with CS_DBLCLKS, CS_VREDRAW and CS_HREDRAW.
    wc.style = (wc.style & ~kOff) | kOn;
    // The instance is kept from Params, so the copy is registered as a class of its own under
    // WinClassName and the original stays untouched.
    wc.hInstance = Params.WindowClass.hInstance;
    Params.WindowClass = wc;
}

void TWinControl::CreateHandle() {
    // A control under destruction gets no window, even when a handler asks for its handle on the
    // way.
    if (handle_ || ComponentState().Contains(csDestroying)) return;
    CreateWnd();
    // Windows are made in the order they are asked for, which need not be the order of the
    // children. Each new one is therefore put right below the window of the next sibling that has
    // one.
    if (Parent())
        wm::SetWindowPos(handle_, Parent()->PrecedingWindow(this), 0, 0, 0, 0,
                         wm::SWP_NOMOVE | wm::SWP_NOSIZE | wm::SWP_NOACTIVATE);
    for (int i = 0; i < ControlCount(); ++i) Controls(i)->UpdateAnchorRules();
}

void TWinControl::CreateWnd() {
    // The order matters: settle the parent's window, keep the default procedure, register the
    // class, make the window, and only then hand over font, input method and the messages that
    // were held.
    TCreateParams params;
    CreateParams(params);
    // CreateParams took the parent's window only if it existed; here it is really needed, so
    // Handle() makes it.
    if (!params.WndParent && Parent()) params.WndParent = Parent()->Handle();
    if (!params.WndParent && (params.Style & wm::WS_CHILD)) {
        // A child window cannot exist without a parent. While the owner is still being read, its
        // window stands in, so a component that asks for its handle early does not fail; at other
        // times it is an error.
        auto* owner = dynamic_cast<TWinControl*>(Owner());
        if (owner && owner->ComponentState().Contains(csReading))
            params.WndParent = owner->Handle();
        else
            throw rtl::EInvalidOperation(Format(msg::SParentRequired, Name()));
    }
    // Must be taken from Params before the class is registered, as the registered copy gets
    // InitWndProc instead. DefaultHandler relies on it from the first message on.
    defWndProc_ = params.WindowClass.lpfnWndProc;
    const wm::WNDPROC init = &TWinControl::InitWndProc;
    wm::WNDCLASS registered;
    const bool known = wm::GetClassInfo(params.WindowClass.hInstance, params.WinClassName.c_str(), &registered);
    // A class of this name with another procedure would never bind its windows to their controls,
    // so it is replaced. One that already has InitWndProc is used again by all controls of the
    // class.
    if (!known || registered.lpfnWndProc != init) {
        if (known) wm::UnregisterClass(params.WinClassName.c_str(), params.WindowClass.hInstance);
        // A copy, so that params still holds the description that CreateParams gave.
        wm::WNDCLASS wc = params.WindowClass;
        wc.lpfnWndProc = init;
        wc.lpszClassName = params.WinClassName.c_str();
        if (!wm::RegisterClass(wc))
            throw rtl::EOSError(Format("Cannot register the window class %s (error %d)", params.WinClassName,
                                       static_cast<int>(wm::GetLastError())));
    }
    CreateWindowHandle(params);
    if (!handle_)
        throw rtl::EOSError(Format("Cannot create a window for %s (error %d)", Name().empty() ? ClassName() : Name(),
                                   static_cast<int>(wm::GetLastError())));
    // The window holds the text from now on.
    text_.clear();
    UpdateBounds();
    // A new window knows nothing of the control's font. The 1 asks it to redraw with it at once.
    Perform(wm::WM_SETFONT, reinterpret_cast<WPARAM>(Font()->Handle()), 1);
    // The setting belongs to the window, not to the control, so it is applied again to each new
    // one.
    if (imeMode_ == imDisable) wm::EnableWindowInputMethod(handle_, false);
    // Comes last: the messages waiting from before a re-creation must find a window that is
    // complete.
    ReleaseHeldMessages();
}

void TWinControl::SetImeMode(TImeMode Value) {
    if (imeMode_ == Value) return;
    imeMode_ = Value;
    // Without a window the value just waits in imeMode_, and CreateWnd applies it.
    if (HandleAllocated()) wm::EnableWindowInputMethod(handle_, Value != imDisable);
}

void TWinControl::CreateWindowHandle(const TCreateParams& Params) {
    // Child windows get identifiers of their own, so that a parent finds the child a WM_MEASUREITEM speaks of (the
    // one notification that names no window). They fit the low word of WM_COMMAND.
    static int lastId = 0;
    // Runs from 1 to 0xFFFE and starts over: 0 gives 1, 0xFFFD gives 0xFFFE, and 0xFFFE gives 1
    // again. So 0 is not handed out, which WMMeasureItem would otherwise take for a child. The
    // counter is shared by all controls, and numbers repeat only after a full round.
    lastId = lastId % 0xFFFE + 1;
    const auto id =
        (Params.Style & wm::WS_CHILD) ? reinterpret_cast<wm::HMENU>(static_cast<intptr_t>(lastId)) : nullptr;
    // InitWndProc picks this up at the window's first message, so nothing that could create
    // another framework window may come between this line and the creation below.
    WinControl_CreationControl = this;
    try {
        HWND made = nullptr;
        if (Params.ExStyle & wm::WS_EX_MDICHILD) {
            // A document window of an MDI frame: the frame's MDI client makes it and keeps it.
            wm::MDICREATESTRUCT mdi;
            mdi.szClass = Params.WinClassName.c_str();
            mdi.szTitle = Params.Caption.c_str();
            mdi.hOwner = Params.WindowClass.hInstance;
            mdi.x = Params.X;
            mdi.y = Params.Y;
            mdi.cx = Params.Width;
            mdi.cy = Params.Height;
            mdi.style = Params.Style;
            mdi.lParam = reinterpret_cast<LPARAM>(Params.Param);
            // The window is made by the MDI client, which is WndParent here, on behalf of this
            // message. It runs synchronously, so InitWndProc still finds the control. The
            // identifier above is not used.
            made = reinterpret_cast<HWND>(
                wm::SendMessage(Params.WndParent, wm::WM_MDICREATE, 0, reinterpret_cast<LPARAM>(&mdi)));
        } else {
            made = wm::CreateWindowEx(Params.ExStyle, Params.WinClassName.c_str(), Params.Caption.c_str(), Params.Style,
                                      Params.X, Params.Y, Params.Width, Params.Height, Params.WndParent, id,
                                      Params.WindowClass.hInstance, Params.Param);
        }
        // Usually cleared by InitWndProc already. If creation failed before the first message, it
        // would otherwise bind the next window of a framework class to this control.
        WinControl_CreationControl = nullptr;
        // The window was bound at its first message but then refused, for example by its own
        // creation handler. The dead handle is forgotten, so that CreateWnd sees null and reports
        // the failure.
        if (!made && handle_) {
            WinControl_ControlMap().erase(handle_);
            handle_ = nullptr;
        }
    } catch (...) {
        WinControl_CreationControl = nullptr;
        // An exception may come out of a window that nevertheless exists. Then it stays bound and
        // can be destroyed later; only the handle of a vanished window is dropped.
        if (handle_ && !wm::IsWindow(handle_)) {
            WinControl_ControlMap().erase(handle_);
            handle_ = nullptr;
        }
        throw;
    }
}

void TWinControl::DestroyHandle() {
    if (!handle_) return;
    // Children go first, each through its own DestroyWnd, so that it saves its text and holds its
    // posted messages; destroying the parent's window alone would take theirs along without that.
    // The loop runs over a copy, since handlers may change the list.
    for (TWinControl* child : std::vector<TWinControl*>(winControls_)) child->DestroyHandle();
    DestroyWnd();
}

void TWinControl::DestroyWnd() {
    // Read back while the window still has it; CreateParams gives it to the next window as its
    // caption.
    text_ = GetText();
    // Contexts cached by canvases belong to the window about to vanish and must be returned first.
    FreeDeviceContexts();
    // Must happen before the window is destroyed, as its messages leave the queue with it. A
    // control that loses its window for good does not keep them.
    if (ControlState().Contains(csRecreating)) HoldPostedMessages();
    DestroyWindowHandle();
}

void TWinControl::DestroyWindowHandle() {
    // WM_NCDESTROY arrives during the call below and MainWndProc then clears handle_, so the
    // clean-up needs its own copy.
    HWND hwnd = handle_;
    // Lets code that runs during the destruction see that the window is on its way out.
    SetControlState(ControlState() + csDestroyingHandle);
    try {
        wm::DestroyWindow(hwnd);
    } catch (...) {
        SetControlState(ControlState() - csDestroyingHandle);
        // Even after a failure the control lets go of the window, so a later HandleNeeded makes a
        // new one instead of using a half-dead one.
        WinControl_ControlMap().erase(hwnd);
        handle_ = nullptr;
        showing_ = false;
        throw;
    }
    SetControlState(ControlState() - csDestroyingHandle);
    // Repeats what MainWndProc does at WM_NCDESTROY, for a window whose last message did not get
    // there. Erasing an entry that is gone does nothing.
    WinControl_ControlMap().erase(hwnd);
    handle_ = nullptr;
    showing_ = false;
}

void TWinControl::RecreateWnd() {
    // Without a window there is nothing to renew: the next one takes the current properties from
    // CreateParams anyway.
    if (handle_) Perform(CM_RECREATEWND, 0, 0);
}

void TWinControl::CMRecreateWnd(TMessage&) {
    // The focus goes back to whichever control inside had it.
    TWinControl* focused = FindControl(wm::GetFocus());
    // Focus outside this control is not disturbed by the re-creation, so there is nothing to give
    // back.
    if (focused && !ContainsControl(focused)) focused = nullptr;
    // Set on the whole subtree before anything is destroyed, because each control's DestroyWnd
    // looks at its own flag to decide whether to hold its messages.
    UpdateRecreatingFlag(true);
    try {
        DestroyHandle();
        // Makes the windows again by way of UpdateShowing, which goes down to the children. If the
        // control is hidden, or a parent is not showing, it stays without a window until that
        // changes.
        UpdateControlState();
    } catch (...) {
        UpdateRecreatingFlag(false);
        throw;
    }
    UpdateRecreatingFlag(false);
    // The same control has a new window now, or none if it did not come back; handle_ is read only
    // after that is checked.
    if (focused && focused->HandleAllocated()) wm::SetFocus(focused->handle_);
}

void TWinControl::UpdateRecreatingFlag(bool Recreating) {
    TControlState state = ControlState();
    if (Recreating)
        state.Include(csRecreating);
    else
        state.Exclude(csRecreating);
    SetControlState(state);
    for (TWinControl* child : winControls_) child->UpdateRecreatingFlag(Recreating);
}

void TWinControl::HoldPostedMessages() {
    // Made when first needed. One left from an earlier re-creation that gave no window is used
    // again, with the messages still waiting on it.
    if (!heldMessages_)
        heldMessages_ = wm::AllocateHWnd([this](TMessage& Message) {
            // Reached only when the control got no new window: the control takes the posted message itself. What
            // the holding window is sent (its own destruction) is not the control's.
            if (wm::CurrentDelivery() == wm::Delivery::Posted)
                Message.Result = Perform(Message.Msg, Message.WParam, Message.LParam);
        });
    wm::RedirectPostedMessages(handle_, heldMessages_);
}

void TWinControl::ReleaseHeldMessages() {
    if (!heldMessages_) return;
    // Moved before the holding window goes away, since destroying it would discard whatever still
    // waits on it.
    wm::RedirectPostedMessages(heldMessages_, handle_);
    wm::DeallocateHWnd(heldMessages_);
    heldMessages_ = nullptr;
}

HWND TWinControl::GetTopParentHandle() {
    TWinControl* top = this;
    while (top->Parent()) top = top->Parent();
    // A foreign parent window given by SetParentWindow counts as the top; otherwise it is the
    // topmost control's window, made if need be.
    return top->parentWindow_ ? top->parentWindow_ : top->Handle();
}

void TWinControl::SetParentWindow(HWND Value) {
    // A control with a Parent takes its window from there, and a foreign one is ignored.
    if (Parent() || parentWindow_ == Value) return;
    // Going from one foreign parent to another keeps the window and just moves it. Gaining or
    // losing one needs a new window, so the old one is destroyed and UpdateControlState makes the
    // next if it should show.
    if (handle_ && parentWindow_ && Value) {
        parentWindow_ = Value;
        wm::SetParent(handle_, Value);
    } else {
        DestroyHandle();
        parentWindow_ = Value;
    }
    UpdateControlState();
}

// ---- showing -----------------------------------------------------------------------------------------------------

bool TWinControl::IsTopLevelRoot() {
    // True for a control that can stand without a parent control: one inside a foreign window, or
    // one whose CreateParams asks for no WS_CHILD, as a form does. A plain control that has not
    // been placed yet gives false, and so gets no window from UpdateControlState.
    if (Parent()) return false;
    if (parentWindow_) return true;
    TCreateParams params;
    CreateParams(params);
    return !(params.Style & wm::WS_CHILD);
}

void TWinControl::UpdateControlState() {
    TWinControl* root = this;
    while (root->Parent()) {
        root = root->Parent();
        // Under a parent that is not showing nothing is done now: that parent's own UpdateShowing
        // goes through its children when its turn comes.
        if (!root->showing_) return;
    }
    if (root->IsTopLevelRoot()) UpdateShowing();
}

void TWinControl::UpdateShowing() {
    // Depends on this control alone; the parents were checked by UpdateControlState. So a visible
    // child of a hidden parent keeps showing_ true and needs no notice when the parent appears
    // again.
    const bool show = Visible() && !ControlState().Contains(csReadingState);
    if (show) {
        if (!handle_) CreateHandle();
        // Children are made and shown before the control itself, so that it appears complete
        // instead of filling up before the user's eyes.
        for (TWinControl* child : std::vector<TWinControl*>(winControls_)) child->UpdateShowing();
    }
    if (!handle_ || showing_ == show) return;
    // Set before the notice, because CMShowingChanged reads it to choose between showing and
    // hiding. If a handler throws, the old value comes back and a later call tries again.
    showing_ = show;
    try {
        Perform(CM_SHOWINGCHANGED, 0, 0);
    } catch (...) {
        showing_ = !show;
        throw;
    }
    if (!show)
        for (TWinControl* child : std::vector<TWinControl*>(winControls_)) child->UpdateShowing();
}

void TWinControl::CMShowingChanged(TMessage&) {
    constexpr UINT kFlags = wm::SWP_NOSIZE | wm::SWP_NOMOVE | wm::SWP_NOZORDER | wm::SWP_NOACTIVATE;
    // handle_ is set here when the message comes from UpdateShowing, which returns early without a
    // window. Showing neither moves the window nor activates it.
    wm::SetWindowPos(handle_, nullptr, 0, 0, 0, 0, kFlags | (showing_ ? wm::SWP_SHOWWINDOW : wm::SWP_HIDEWINDOW));
}

void TWinControl::CMVisibleChanged(TMessage&) {
    if (!Visible() && Parent()) RemoveFocus(false);
    UpdateControlState();
}

void TWinControl::CMEnabledChanged(TMessage&) {
    if (!Enabled() && Parent()) RemoveFocus(false);
    if (handle_) wm::EnableWindow(handle_, Enabled());
}

void TWinControl::ShowControl(TControl*) {
    // Goes up from parent to parent, each passing itself on. This version does nothing else; a
    // container that has to bring a child into view acts on it in its own override.
    if (Parent()) Parent()->ShowControl(this);
}

// ---- children ----------------------------------------------------------------------------------------------------

TControl* TWinControl::Controls(int Index) const {
    // One numbering runs over both lists: graphic children first, then windowed ones. With 2
    // graphic and 3 windowed children, index 1 is controls_[1] and index 3 is winControls_[1].
    if (Index < 0 || Index >= ControlCount()) throw rtl::EListError(Format("List index out of bounds (%d)", Index));
    const auto graphic = static_cast<int>(controls_.size());
    return Index < graphic ? controls_[static_cast<size_t>(Index)] : winControls_[static_cast<size_t>(Index - graphic)];
}

void TWinControl::Insert(TControl* AControl) {
    // Bookkeeping only, with no messages and no window; InsertControl adds those. There is no
    // check for a control already listed, so it must have left its old parent before. New children
    // go to the end, which is the top of the z-order and the end of the tab order.
    if (!AControl) return;
    if (auto* w = dynamic_cast<TWinControl*>(AControl)) {
        winControls_.push_back(w);
        tabList_.push_back(w);
    } else {
        controls_.push_back(AControl);
    }
    AControl->parent_ = this;
}

void TWinControl::Remove(TControl* AControl) {
    // The counterpart of Insert, without notices. The control may be in mid-destruction, so all
    // lists are searched by address instead of asking for its type.
    WinControl_EraseValue(controls_, AControl);
    WinControl_EraseValue(winControls_, AControl);
    WinControl_EraseValue(tabList_, AControl);
    AControl->parent_ = nullptr;
}

void TWinControl::InsertControl(TControl* AControl) {
    Perform(CM_CONTROLLISTCHANGE, reinterpret_cast<WPARAM>(AControl), 1);
    Insert(AControl);
    // A control being read skips all this: its own properties are still arriving, and ReadState
    // catches up on Ctl3D and showing at its end.
    if (!AControl->ComponentState().Contains(csReading)) {
        AControl->Perform(CM_PARENTCOLORCHANGED, 0, 0);
        AControl->Perform(CM_PARENTFONTCHANGED, 0, 0);
        AControl->Perform(CM_PARENTSHOWHINTCHANGED, 0, 0);
        AControl->Perform(CM_PARENTBIDIMODECHANGED, 0, 0);
        if (auto* w = dynamic_cast<TWinControl*>(AControl)) {
            w->Perform(CM_PARENTCTL3DCHANGED, 0, 0);
            // Makes and shows the window if this parent is showing. A graphic child has no window,
            // so for it a repaint of its area is enough.
            w->UpdateControlState();
        } else if (handle_) {
            AControl->Invalidate();
        }
        AlignControl(AControl);
    }
    Perform(CM_CONTROLCHANGE, reinterpret_cast<WPARAM>(AControl), 1);
}

void TWinControl::RemoveControl(TControl* AControl) {
    // Sent while the control is still a child, with LParam 0 for leaving. The list change notice
    // follows after it is out, the mirror image of InsertControl.
    Perform(CM_CONTROLCHANGE, reinterpret_cast<WPARAM>(AControl), 0);
    // Looked up by list rather than by type: a control that leaves from its destructor is no longer whole.
    auto windowed = std::find(winControls_.begin(), winControls_.end(), AControl);
    if (windowed != winControls_.end()) {
        TWinControl* w = *windowed;
        // The focus record moves up before the window goes, so the topmost parent does not keep
        // pointing at a control that is leaving.
        w->RemoveFocus(true);
        w->DestroyHandle();
    } else if (handle_) {
        // Done while parent_ is still set, as InvalidateControl does nothing without it. Passing
        // false for opaque lets the parent's background be erased where the control stood, unless
        // something opaque covers that area.
        AControl->InvalidateControl(AControl->Visible(), false);
    }
    Remove(AControl);
    Perform(CM_CONTROLLISTCHANGE, reinterpret_cast<WPARAM>(AControl), 0);
    if (!ComponentState().Contains(csDestroying)) Realign();
}

// Walks up from Control, so a control contains itself, and null is contained in nothing.
bool TWinControl::ContainsControl(const TControl* Control) const {
    while (Control && Control != this) Control = Control->Parent();
    return Control != nullptr;
}

TControl* TWinControl::ControlAtPos(TPoint Pos, bool AllowDisabled, bool AllowWinControls) {
    auto hit = [&](TControl* c) {
        // Pos is in this window's client coordinates and is moved into the child's own: at Pos
        // (50, 40) a child placed at (30, 30) is asked about (20, 10).
        TPoint p{Pos.X - c->Left(), Pos.Y - c->Top()};
        TRect client = c->ClientRect();
        if (!gdi::PtInRect(client, p)) return false;
        // In the designer a disabled control must still be selectable, and a hidden one too unless
        // its style says otherwise. Enabled and CM_HITTEST are therefore not consulted.
        if (c->ComponentState().Contains(csDesigning))
            return c->Visible() || !c->ControlStyle().Contains(csNoDesignVisible);
        return c->Visible() && (c->Enabled() || AllowDisabled) &&
               c->Perform(CM_HITTEST, 0, wm::MAKELPARAM(p.X, p.Y)) != 0;
    };
    // Child windows lie in front of all graphic children, so they are tried first. Both lists run
    // from the back, where the topmost child stands.
    if (AllowWinControls)
        for (size_t i = winControls_.size(); i-- > 0;)
            if (hit(winControls_[i])) return winControls_[i];
    for (size_t i = controls_.size(); i-- > 0;)
        if (hit(controls_[i])) return controls_[i];
    return nullptr;
}

void TWinControl::Broadcast(TMessage& Message) {
    // A child that answers with a non-zero result ends the round. The count is read again on each
    // pass, so a handler that removes children does not send the loop past the end.
    for (int i = 0; i < ControlCount(); ++i) {
        Controls(i)->WindowProc(Message);
        if (Message.Result != 0) return;
    }
}

void TWinControl::NotifyControls(UINT Msg) {
    // A message of its own with a zero result, so no earlier answer can stop the round before it
    // starts.
    TMessage message{Msg, 0, 0, 0};
    Broadcast(message);
}

void TWinControl::GetChildren(const TGetChildProc& Proc, TComponent* Root) {
    // Only children owned by Root are reported; one that merely stands here but has another owner
    // is left to that owner.
    for (int i = 0; i < ControlCount(); ++i)
        if (Controls(i)->Owner() == Root) Proc(Controls(i));
}

HWND TWinControl::PrecedingWindow(TWinControl* Control) const {
    // Later in the list means higher in the z-order. For A in the list A, B, C where B has no
    // window yet, this gives C's window. The last child, or one not in the list, goes to the top.
    auto it = std::find(winControls_.begin(), winControls_.end(), Control);
    if (it != winControls_.end())
        for (++it; it != winControls_.end(); ++it)
            if ((*it)->handle_) return (*it)->handle_;
    return wm::HWND_TOP;
}

// ---- font, colour, Ctl3D, hints ----------------------------------------------------------------------------------

void TWinControl::CMFontChanged(TMessage& Message) {
    DispatchFrom(ClassOf<TControl>(), Message);
    // The window gets the font before the children are told, and 0 leaves out the immediate redraw
    // that CreateWnd asks for.
    if (handle_) Perform(wm::WM_SETFONT, reinterpret_cast<WPARAM>(Font()->Handle()), 0);
    NotifyControls(CM_PARENTFONTCHANGED);
}

void TWinControl::CMColorChanged(TMessage& Message) {
    DispatchFrom(ClassOf<TControl>(), Message);
    // The brush fills the background and answers CNCtlColor, so it has to change with the colour.
    brush_->SetColor(Color());
    NotifyControls(CM_PARENTCOLORCHANGED);
}

void TWinControl::SetCtl3D(bool Value) {
    if (ctl3D_ == Value) return;
    ctl3D_ = Value;
    // A value set directly ends following the parent. CMParentCtl3DChanged also comes through here
    // and sets the flag again afterwards.
    parentCtl3D_ = false;
    Perform(CM_CTL3DCHANGED, 0, 0);
}

void TWinControl::SetParentCtl3D(bool Value) {
    if (parentCtl3D_ == Value) return;
    parentCtl3D_ = Value;
    // During reading the parent may not have its final value yet; ReadState sends this message
    // itself once it is done.
    if (Parent() && !ComponentState().Contains(csReading)) Perform(CM_PARENTCTL3DCHANGED, 0, 0);
}

void TWinControl::CMCtl3DChanged(TMessage&) {
    NotifyControls(CM_PARENTCTL3DCHANGED);
}

void TWinControl::CMParentCtl3DChanged(TMessage& Message) {
    if (!parentCtl3D_) return;
    // A non-zero WParam means the new value is in LParam; otherwise it is taken from the parent.
    if (Message.WParam != 0)
        SetCtl3D(Message.LParam != 0);
    else if (Parent())
        SetCtl3D(Parent()->ctl3D_);
    parentCtl3D_ = true;
}

// ---- notifications of child windows -------------------------------------------------------------------------------

namespace {

// Hands a notification to the control whose window sent it (as CN_BASE + the message); false when the window is
// no control's.
bool WinControl_DoControlMsg(HWND ControlHandle, TMessage& Message) {
    // The sender handles its own notification, so a control class can react to its window's events
    // without any code in the parent. The result travels back through the same message.
    TWinControl* control = FindControl(ControlHandle);
    if (!control) return false;
    Message.Result = control->Perform(Message.Msg + CN_BASE, Message.WParam, Message.LParam);
    return true;
}

} // namespace

void TWinControl::WMCommand(TMessage& Message) {
    // Menu and accelerator commands carry no window in LParam. FindControl gives null for them,
    // and they take the inherited path.
    if (!WinControl_DoControlMsg(reinterpret_cast<HWND>(Message.LParam), Message))
        DispatchFrom(ClassOf<inherited>(), Message);
}

void TWinControl::WMDrawItem(TMessage& Message) {
    const auto* dis = reinterpret_cast<const wm::DRAWITEMSTRUCT*>(Message.LParam);
    if (!dis || !WinControl_DoControlMsg(dis->hwndItem, Message)) DispatchFrom(ClassOf<inherited>(), Message);
}

void TWinControl::WMMeasureItem(TMessage& Message) {
    // The message names its sender by identifier alone, so the child is found through the number
    // CreateWindowHandle gave it. That number is at least 1, so an item with identifier 0, such as
    // a menu's, matches no child.
    const auto* mis = reinterpret_cast<const wm::MEASUREITEMSTRUCT*>(Message.LParam);
    if (mis)
        for (TWinControl* child : winControls_)
            if (child->handle_ &&
                wm::GetWindowLongPtr(child->handle_, wm::GWL_ID) == static_cast<wm::LONG_PTR>(mis->CtlID) &&
                WinControl_DoControlMsg(child->handle_, Message))
                return;
    DispatchFrom(ClassOf<inherited>(), Message);
}

void TWinControl::WMCtlColor(TMessage& Message) {
    // The child's CNCtlColor puts a brush handle into the result, which goes back to the window
    // that asked.
    if (!WinControl_DoControlMsg(reinterpret_cast<HWND>(Message.LParam), Message))
        DispatchFrom(ClassOf<inherited>(), Message);
}

void TWinControl::WMNotify(TMessage& Message) {
    const auto* hdr = reinterpret_cast<const wm::NMHDR*>(Message.LParam);
    if (!hdr || !WinControl_DoControlMsg(hdr->hwndFrom, Message)) DispatchFrom(ClassOf<inherited>(), Message);
}

void TWinControl::WMScroll(TMessage& Message) {
    // LParam is 0 when the scroll bar belongs to this window itself; otherwise it is the scroll
    // bar control that should answer.
    if (Message.LParam == 0 || !WinControl_DoControlMsg(reinterpret_cast<HWND>(Message.LParam), Message))
        DispatchFrom(ClassOf<inherited>(), Message);
}

void TWinControl::CNCtlColor(TMessage& Message) {
    auto dc = reinterpret_cast<HDC>(Message.WParam);
    gdi::SetTextColor(dc, gdi::ColorToRGB(Font()->Color()));
    gdi::SetBkColor(dc, gdi::ColorToRGB(brush_->Color()));
    // The brush stays the control's property: whoever asked paints with it but must not delete it.
    Message.Result = reinterpret_cast<LRESULT>(brush_->Handle());
}

void TWinControl::CMFocusChanged(TMessage& Message) {
    Broadcast(Message);
}

void TWinControl::CMShowHintChanged(TMessage&) {
    NotifyControls(CM_PARENTSHOWHINTCHANGED);
}

// The window is made again with the new styles (WParam non-zero: not now), and the children whose ParentBiDiMode is
// set follow.
void TWinControl::CMBiDiModeChanged(TMessage& Message) {
    DispatchFrom(ClassOf<TControl>(), Message);
    if (Message.WParam == 0) RecreateWnd();
    NotifyControls(CM_PARENTBIDIMODECHANGED);
}

void TWinControl::CMSysColorChange(TMessage& Message) {
    Broadcast(Message);
}

void TWinControl::WMSysColorChange(TMessage& Message) {
    // Turned into a CM_ message because graphic children get no messages from the system;
    // CMSysColorChange passes it on to all children until one answers it.
    Perform(CM_SYSCOLORCHANGE, 0, 0);
    DefaultHandler(Message);
}

// ---- tab order and focus -----------------------------------------------------------------------------------------

int TWinControl::TabOrder() const {
    // The order is not stored but is the place in the parent's tab list, so it is -1 without a
    // parent. The tabOrder_ field just carries the value read from a stream until FixupTabList.
    if (!Parent()) return -1;
    const auto& list = Parent()->tabList_;
    auto it = std::find(list.begin(), list.end(), this);
    return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

void TWinControl::SetTabOrder(int Value) {
    if (ControlState().Contains(csReadingState))
        tabOrder_ = Value; // placed by the parent once all its children are read
    else
        UpdateTabOrder(Value);
}

void TWinControl::UpdateTabOrder(int Value) {
    const int current = TabOrder();
    if (current < 0) return;
    auto& list = Parent()->tabList_;
    // The list has at least this control in it, so the upper bound is not negative.
    Value = std::clamp(Value, 0, static_cast<int>(list.size()) - 1);
    if (Value == current) return;
    list.erase(list.begin() + current);
    // The index is counted after the removal, so the control ends up exactly at Value: moving A to
    // 2 in A, B, C, D gives B, C, D and then B, C, A, D.
    list.insert(list.begin() + Value, this);
}

void TWinControl::FixupTabList() {
    const auto count = winControls_.size();
    // One slot per wanted position. Of two controls asking for the same one the later wins; a
    // control with a value out of range is not moved.
    std::vector<TWinControl*> placed(count, nullptr);
    for (TWinControl* c : winControls_)
        if (c->tabOrder_ >= 0 && static_cast<size_t>(c->tabOrder_) < count)
            placed[static_cast<size_t>(c->tabOrder_)] = c;
    // Placed from low to high, so a move does not disturb the places already filled. With A, B, C
    // asking for 2, 0, 1 the list goes B, A, C and then B, C, A, where A already stands right.
    for (size_t i = 0; i < count; ++i)
        if (placed[i]) placed[i]->UpdateTabOrder(static_cast<int>(i));
}

void TWinControl::SetTabStop(bool Value) {
    if (tabStop_ == Value) return;
    tabStop_ = Value;
    // The style is changed on the living window without re-creation; a later window gets it from
    // CreateParams.
    if (handle_) {
        auto style = static_cast<DWORD>(wm::GetWindowLongPtr(handle_, wm::GWL_STYLE));
        style = Value ? (style | wm::WS_TABSTOP) : (style & ~wm::WS_TABSTOP);
        wm::SetWindowLongPtr(handle_, wm::GWL_STYLE, static_cast<wm::LONG_PTR>(style));
    }
    Perform(CM_TABSTOPCHANGED, 0, 0);
}

// Each control is followed by its own descendants before its next sibling: A holding A1, next to
// B, gives A, A1, B. Hidden and disabled ones are included; FindNextControl does the filtering.
void TWinControl::GetTabOrderList(std::vector<TWinControl*>& List) {
    for (TWinControl* c : tabList_) {
        List.push_back(c);
        c->GetTabOrderList(List);
    }
}

TWinControl* TWinControl::FindNextControl(TWinControl* CurControl, bool GoForward, bool CheckTabStop,
                                          bool CheckParent) {
    std::vector<TWinControl*> list;
    GetTabOrderList(list);
    if (list.empty()) return nullptr;
    const auto count = static_cast<int>(list.size());
    auto found = std::find(list.begin(), list.end(), CurControl);
    // For a control not in the list the start is chosen so that the first step lands on an end:
    // with 3 entries, forward starts at 2 and tries 0 first, backward starts at 0 and tries 2
    // first.
    int start = found != list.end() ? static_cast<int>(found - list.begin()) : (GoForward ? count - 1 : 0);
    int i = start;
    do {
        // Adding count before subtracting keeps the value from going negative: from 0 backward in
        // 3 entries, (0 + 3 - 1) % 3 is 2.
        i = GoForward ? (i + 1) % count : (i + count - 1) % count;
        TWinControl* c = list[static_cast<size_t>(i)];
        // The start is tried last, after a full round, so CurControl itself comes back when it is
        // the only one that qualifies.
        if (c->CanFocus() && (!CheckTabStop || c->TabStop()) && (!CheckParent || c->Parent() == this)) return c;
    } while (i != start);
    return nullptr;
}

void TWinControl::SelectNext(TWinControl* CurControl, bool GoForward, bool CheckTabStop) {
    // When tab stops are ignored, the search is limited to the direct children of this control.
    if (TWinControl* next = FindNextControl(CurControl, GoForward, CheckTabStop, !CheckTabStop)) next->SetFocus();
}

bool TWinControl::CanFocus() {
    // Each control below the top must be visible and enabled. The topmost one is not tested for
    // that, only for being able to stand on its own.
    TWinControl* c = this;
    for (; c->Parent(); c = c->Parent())
        if (!c->Visible() || !c->Enabled()) return false;
    return c->IsTopLevelRoot();
}

bool TWinControl::Focused() {
    return handle_ && wm::GetFocus() == handle_;
}

void TWinControl::SetFocus() {
    // Throws instead of doing nothing, so a caller that is not sure asks CanFocus first.
    if (!CanFocus()) throw rtl::EInvalidOperation(msg::SCannotFocus);
    TWinControl* root = this;
    while (root->Parent()) root = root->Parent();
    root->FocusControl(this);
}

void TWinControl::FocusControl(TWinControl* Control) {
    // Handle() makes the window if it is missing. The record of the focus is not changed here but
    // in SetFocusedControl, when the resulting WM_SETFOCUS arrives.
    wm::SetFocus(Control->Handle());
}

bool TWinControl::SendFocusMessage(HWND Window, UINT Msg) {
    // SetFocusedControl raises the counter each time it is entered. If it differs after the
    // message, the handler moved the focus itself and the caller must stop, as its own move is out
    // of date.
    const int count = focusCount_;
    wm::SendMessage(Window, Msg, 0, 0);
    return focusCount_ == count;
}

bool TWinControl::SetFocusedControl(TWinControl* Control) {
    // Raised before the test below, so that even a refused call tells an outer one that something
    // happened. If the outer call sent CM_EXIT at 5 and the handler set the focus elsewhere, it
    // finds 6 and gives up.
    ++focusCount_;
    if (Control->ControlState().Contains(csFocusing)) return false;
    Control->SetControlState(Control->ControlState() + csFocusing);
    // Takes the mark off on each way out, the early returns and exceptions included. A mark left
    // behind would make the control refuse the focus from then on.
    struct Unmark {
        TWinControl* c;
        ~Unmark() { c->SetControlState(c->ControlState() - csFocusing); }
    } unmark{Control};
    // The first focus in this tree starts from the root, so each level on the way down is entered.
    if (!focusedControl_) focusedControl_ = this;
    if (focusedControl_ == Control) return true;
    // Exit upwards from the control that had the focus to the first one that also holds the new one ...
    while (focusedControl_ && !focusedControl_->ContainsControl(Control)) {
        // The record moves up before the message is sent, so a handler that changes the focus
        // starts from the right place and this control is not exited twice.
        HWND leaving = focusedControl_->handle_;
        focusedControl_ = focusedControl_->Parent();
        if (leaving && !SendFocusMessage(leaving, CM_EXIT)) return false;
    }
    // ... then enter downwards to the new one.
    while (focusedControl_ != Control) {
        // Finds the child on the path to Control one level below the current one. Going from A in
        // panel P1 to B in panel P2 exits A and P1, then enters P2 and B; panels holding both
        // would get neither message.
        TWinControl* next = Control;
        while (next->Parent() != focusedControl_) next = next->Parent();
        focusedControl_ = next;
        if (!SendFocusMessage(next->Handle(), CM_ENTER)) return false;
    }
    // Sent only after the whole move went through undisturbed.
    Perform(CM_FOCUSCHANGED, 0, reinterpret_cast<LPARAM>(Control));
    return true;
}

void TWinControl::DefocusControl(TWinControl* Control, bool Removing) {
    // When a part of the tree leaves, the record falls back to its parent. With Removing false
    // nothing changes here.
    if (Removing && Control->ContainsControl(focusedControl_)) focusedControl_ = Control->Parent();
}

void TWinControl::RemoveFocus(bool Removing) {
    TWinControl* root = this;
    while (root->Parent()) root = root->Parent();
    root->DefocusControl(this, Removing);
}

void TWinControl::CMEnter(TMessage&) {
    DoEnter();
}

void TWinControl::CMExit(TMessage&) {
    DoExit();
}

void TWinControl::DoEnter() {
    OnEnter(this);
}

void TWinControl::DoExit() {
    OnExit(this);
}

// ---- loading -----------------------------------------------------------------------------------------------------

void TWinControl::ReadState(TReader& Reader) {
    // Children arrive one by one with their final bounds; aligning after each would shift those
    // already placed.
    DisableAlign();
    try {
        TControl::ReadState(Reader);
    } catch (...) {
        // Takes back the level raised by DisableAlign directly, without going through EnableAlign
        // over half-read children.
        --alignLevel_;
        throw;
    }
    EnableAlign();
    // Possible only now that all children are in the list with the positions they were read with.
    FixupTabList();
    if (Parent()) Perform(CM_PARENTCTL3DCHANGED, 0, 0);
    // UpdateShowing holds a control back while csReadingState is set, so its state is looked at
    // again after reading.
    UpdateControlState();
}

void TWinControl::Loaded() {
    TControl::Loaded();
    Realign();
}

// ---- published properties ----------------------------------------------------------------------------------------

void TWinControl::DescribeClass(TClassBuilder& p) {
    // Binds each message to its handler. A handler that only adds to the inherited behaviour
    // passes the message on itself with DispatchFrom; one that does not ends the handling.
    p.Message(wm::WM_PAINT, &TWinControl::WMPaint);
    p.Message(wm::WM_ERASEBKGND, &TWinControl::WMEraseBkgnd);
    p.Message(wm::WM_NCCALCSIZE, &TWinControl::WMNCCalcSize);
    p.Message(wm::WM_NCPAINT, &TWinControl::WMNCPaint);
    p.Message(wm::WM_SIZE, &TWinControl::WMSize);
    p.Message(wm::WM_MOVE, &TWinControl::WMMove);
    p.Message(wm::WM_WINDOWPOSCHANGING, &TWinControl::WMWindowPosChanging);
    p.Message(wm::WM_WINDOWPOSCHANGED, &TWinControl::WMWindowPosChanged);
    p.Message(wm::WM_SYSCOLORCHANGE, &TWinControl::WMSysColorChange);
    p.Message(wm::WM_CONTEXTMENU, &TWinControl::WMContextMenu);
    p.Message(wm::WM_KEYDOWN, &TWinControl::WMKeyDown);
    p.Message(wm::WM_SYSKEYDOWN, &TWinControl::WMKeyDown);
    p.Message(wm::WM_KEYUP, &TWinControl::WMKeyUp);
    p.Message(wm::WM_SYSKEYUP, &TWinControl::WMKeyUp);
    p.Message(wm::WM_CHAR, &TWinControl::WMChar);
    p.Message(wm::WM_SETCURSOR, &TWinControl::WMSetCursor);
    p.Message(CM_CURSORCHANGED, &TWinControl::CMCursorChanged);
    p.Message(CM_SHOWINGCHANGED, &TWinControl::CMShowingChanged);
    p.Message(CM_VISIBLECHANGED, &TWinControl::CMVisibleChanged);
    p.Message(CM_ENABLEDCHANGED, &TWinControl::CMEnabledChanged);
    p.Message(CM_FONTCHANGED, &TWinControl::CMFontChanged);
    p.Message(CM_COLORCHANGED, &TWinControl::CMColorChanged);
    p.Message(CM_CTL3DCHANGED, &TWinControl::CMCtl3DChanged);
    p.Message(CM_PARENTCTL3DCHANGED, &TWinControl::CMParentCtl3DChanged);
    p.Message(CM_SHOWHINTCHANGED, &TWinControl::CMShowHintChanged);
    p.Message(CM_BIDIMODECHANGED, &TWinControl::CMBiDiModeChanged);
    p.Message(CM_SYSCOLORCHANGE, &TWinControl::CMSysColorChange);
    p.Message(CM_ENTER, &TWinControl::CMEnter);
    p.Message(CM_EXIT, &TWinControl::CMExit);
    p.Message(CM_RECREATEWND, &TWinControl::CMRecreateWnd);
    p.Message(CM_INVALIDATE, &TWinControl::CMInvalidate);
    p.Message(wm::WM_COMMAND, &TWinControl::WMCommand);
    p.Message(wm::WM_DRAWITEM, &TWinControl::WMDrawItem);
    p.Message(wm::WM_MEASUREITEM, &TWinControl::WMMeasureItem);
    p.Message(wm::WM_NOTIFY, &TWinControl::WMNotify);
    p.Message(wm::WM_HSCROLL, &TWinControl::WMScroll);
    p.Message(wm::WM_VSCROLL, &TWinControl::WMScroll);
    // Each colour request is bound twice: as sent by a child to its parent, whose WMCtlColor finds
    // the child, and with CN_BASE added, as that child then receives it and answers in CNCtlColor.
    for (UINT msg = wm::WM_CTLCOLORMSGBOX; msg <= wm::WM_CTLCOLORSTATIC; ++msg) {
        p.Message(msg, &TWinControl::WMCtlColor);
        p.Message(msg + CN_BASE, &TWinControl::CNCtlColor);
    }
    p.Message(CN_KEYDOWN, &TWinControl::CNKeyDown);
    p.Message(CN_SYSKEYDOWN, &TWinControl::CNKeyDown);
    p.Message(CN_CHAR, &TWinControl::CNChar);
    p.Message(CN_SYSCHAR, &TWinControl::CNSysChar);
    p.Message(CM_DIALOGKEY, &TWinControl::CMDialogKey);
    p.Message(CM_DIALOGCHAR, &TWinControl::CMDialogChar);
    p.Message(CM_FOCUSCHANGED, &TWinControl::CMFocusChanged);
}

void TWinControl::Publish(TClassBuilder& p, std::initializer_list<std::string_view> Names) {
    // Each class names the properties it wants to publish, so a descendant can leave out those
    // that make no sense for it.
    for (std::string_view name : Names) {
        if (name == "Ctl3D") {
            // Whether this is written is decided by IsCtl3DStored instead of a comparison with a
            // fixed default.
            p.Prop("Ctl3D", &TWinControl::Ctl3D, &TWinControl::SetCtl3D).Stored(&TWinControl::IsCtl3DStored);
        } else if (name == "ParentCtl3D") {
            p.Prop("ParentCtl3D", &TWinControl::ParentCtl3D, &TWinControl::SetParentCtl3D).Default(true);
        } else if (name == "TabOrder") {
            // A control in its parent's tab list has an order of 0 or more, so its value differs
            // from this default and is written.
            p.Prop("TabOrder", &TWinControl::TabOrder, &TWinControl::SetTabOrder).Default(-1);
        } else if (name == "TabStop") {
            p.Prop("TabStop", &TWinControl::TabStop, &TWinControl::SetTabStop).Default(false);
        } else if (name == "OnEnter") {
            p.Prop("OnEnter", &TWinControl::OnEnter);
        } else if (name == "OnExit") {
            p.Prop("OnExit", &TWinControl::OnExit);
        } else if (name == "OnKeyDown") {
            p.Prop("OnKeyDown", &TWinControl::OnKeyDown);
        } else if (name == "OnKeyPress") {
            p.Prop("OnKeyPress", &TWinControl::OnKeyPress);
        } else if (name == "OnKeyUp") {
            p.Prop("OnKeyUp", &TWinControl::OnKeyUp);
        } else if (name == "DockSite") {
            p.Prop("DockSite", &TWinControl::DockSite).Default(false);
        } else if (name == "UseDockManager") {
            p.Prop("UseDockManager", &TWinControl::UseDockManager).Default(false);
        } else if (name == "ImeMode") {
            p.Prop("ImeMode", &TWinControl::ImeMode, &TWinControl::SetImeMode).Default(imDontCare);
        } else if (name == "ImeName") {
            p.Prop<TWinControl>(
                 "ImeName", [](const TWinControl& c) { return c.ImeName(); },
                 [](TWinControl& c, std::string v) { c.SetImeName(v); })
                .Default(std::string());
        } else if (name == "OnDockDrop") {
            p.Prop("OnDockDrop", &TWinControl::OnDockDrop);
        } else if (name == "OnDockOver") {
            p.Prop("OnDockOver", &TWinControl::OnDockOver);
        } else if (name == "OnGetSiteInfo") {
            p.Prop("OnGetSiteInfo", &TWinControl::OnGetSiteInfo);
        } else if (name == "OnUnDock") {
            p.Prop("OnUnDock", &TWinControl::OnUnDock);
        } else if (name == "AutoSize") {
            p.Prop<TWinControl>(
                 "AutoSize", [](const TWinControl& c) { return c.AutoSize(); },
                 [](TWinControl& c, bool v) { c.SetAutoSize(v); })
                .Default(false);
        } else if (name == "BevelEdges") {
            // A value equal to the default is not written, so the default here must stay the same
            // as what a new control starts with, or loading gives another value than was saved.
            // This holds for the other defaults too.
            p.Prop("BevelEdges", &TWinControl::BevelEdges, &TWinControl::SetBevelEdges)
                .Default({beLeft, beTop, beRight, beBottom});
        } else if (name == "BevelInner") {
            p.Prop("BevelInner", &TWinControl::BevelInner, &TWinControl::SetBevelInner).Default(TBevelCut::bvRaised);
        } else if (name == "BevelOuter") {
            p.Prop("BevelOuter", &TWinControl::BevelOuter, &TWinControl::SetBevelOuter).Default(TBevelCut::bvLowered);
        } else if (name == "BevelKind") {
            p.Prop("BevelKind", &TWinControl::BevelKind, &TWinControl::SetBevelKind).Default(bkNone);
        } else if (name == "BevelWidth") {
            p.Prop("BevelWidth", &TWinControl::BevelWidth, &TWinControl::SetBevelWidth).Default(1);
        } else {
            // Names not known at this level go to the ancestor one at a time.
            TControl::Publish(p, {name});
        }
    }
}

} // namespace vcl
