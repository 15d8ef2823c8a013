// TCustomForm and TForm: construction and loading, window styles from the border settings, showing (position, OnShow,
// the window state), activation, focus and the active control, keys the form sees first, closing and releasing,
// ShowModal's loop, and the MDI frame and its children.
//
// Not here: scrolling (Forms_Scrolling.cpp), the application, the screen and hints (Forms_Application.cpp).
#include "platform/vcl/Forms.h"

#include "platform/vcl/Menus.h"
#include "platform/vcl/Streaming.h"
#include "platform/wm/Input.h"
#include "platform/wm/Mdi.h"
#include "platform/wm/Paint.h"
#include "platform/wm/Messages.h"
#include "platform/wm/Queue.h"
#include "platform/wm/Window.h"

#include <algorithm>

namespace vcl {

using rtl::Format;

namespace {

// An exception out of a form's own handler run by the framework (OnCreate, OnShow, OnHide, OnDestroy): shown by the
// application when there is one, else passed on.
void Forms_HandleHandlerException(TObject* Sender) {
    // The bare throw passes on the exception being handled, so this may be called from inside a
    // catch block and nowhere else: with no exception in flight the program would terminate.
    if (!Application) throw;
    Application->HandleException(Sender);
}

} // namespace

TCustomForm* GetParentForm(TControl* Control) {
    if (!Control) return nullptr;
    while (Control->Parent()) Control = Control->Parent();
    // The climb ends at the outermost control, so a form placed inside another form yields the
    // outer one. A chain that ends in something other than a form gives null, as does a null
    // Control.
    return dynamic_cast<TCustomForm*>(Control);
}

// ---- life --------------------------------------------------------------------------------------------------------

TCustomForm::TCustomForm(TComponent* AOwner)
    : TScrollingWinControl(AOwner), canvas_(std::make_unique<TControlCanvas>()) {
    SetControlStyle({csAcceptsControls, csCaptureMouse, csClickEvents, csSetCaption, csDoubleClicks});
    // A form starts hidden. It is shown later, by Show or by the request that AfterConstruction
    // picks up.
    SetVisible(false);
    SetBounds(0, 0, 320, 240);
    SetColor(gdi::clBtnFace);
    canvas_->SetControl(this);
    RegisterModule(this);
    // ShowModal walks the screen's list to disable the other windows, and MDIChildCount and
    // MDIChildren find the children in it, so a form left off it would be missed by both.
    if (Screen) Screen->AddForm(this);
}

TCustomForm::~TCustomForm() {
    // The flag is a local of the running ShowModal and outlives the form. Setting it is how the
    // loop learns that it must not touch the form again.
    if (modalGone_) *modalGone_ = true;
    if (Screen) Screen->RemoveForm(this);
    if (Application && Application->mainForm_ == this) Application->mainForm_ = nullptr;
    UnregisterModule(this);
    // The instance wraps a lambda that holds this form's pointer. CreateWnd makes it once and
    // keeps it when the window is recreated, so it is freed here and not with the client window.
    if (clientInstance_) wm::FreeObjectInstance(clientInstance_);
}

void TCustomForm::AfterConstruction() {
    TScrollingWinControl::AfterConstruction();
    // OnCreate runs before the form is shown, so a handler can still prepare it. If the handler
    // throws and the application shows the exception, control returns here and a requested show
    // still takes place.
    DoCreate();
    // A description that says Visible shows the form before its construction ends.
    if (TakeShowRequest(this)) Show();
}

void TCustomForm::BeforeDestruction() {
    // Guards against a second pass: OnDestroy fires once however often this is entered. The flag
    // is set before the handler runs, so destruction started again from inside it does not fire
    // the event anew.
    if (!destroyFired_) {
        destroyFired_ = true;
        DoDestroy();
    }
    if (Screen) Screen->RemoveForm(this);
    TScrollingWinControl::BeforeDestruction();
}

TPoint TCustomForm::ClientSize() const {
    // AnchorClientSize is not const, hence the cast; the override in this file changes no member.
    return const_cast<TCustomForm*>(this)->AnchorClientSize();
}

void TCustomForm::SetClientSize(int Width, int Height) {
    // A negative side means "leave it as it is", which lets ClientWidth and ClientHeight be set
    // one at a time. While the form is being read the values wait in the pending fields, because
    // the border, the menu and the border width may still follow; Loaded applies them.
    if (Width >= 0) pendingClientWidth_ = Width;
    if (Height >= 0) pendingClientHeight_ = Height;
    if (!ComponentState().Contains(csReading)) ApplyClientSize();
}

void TCustomForm::ApplyClientSize() {
    if (pendingClientWidth_ < 0 && pendingClientHeight_ < 0) return;
    const TPoint now = AnchorClientSize();
    // The window grows by what the client area lacks. With a window 320 wide whose client area is
    // 312, a request for 400 gives 320 + (400 - 312) = 408. A side with nothing pending adds 0.
    const int width = Width() + (pendingClientWidth_ >= 0 ? pendingClientWidth_ - now.X : 0);
    const int height = Height() + (pendingClientHeight_ >= 0 ? pendingClientHeight_ - now.Y : 0);
    // Cleared before SetBounds, so that a call back into ApplyClientSize during the resize finds
    // nothing left to apply.
    pendingClientWidth_ = pendingClientHeight_ = -1;
    SetBounds(Left(), Top(), width, height);
}

void TCustomForm::GetChildren(const TGetChildProc& Proc, TComponent* Root) {
    TScrollingWinControl::GetChildren(Proc, Root);
    // Owned components without a parent, such as a menu, are not reached through the control tree,
    // so they are added here. This happens just when the form is the root of the walk; under
    // another root the inherited children suffice.
    if (Root != this) return;
    for (int i = 0; i < ComponentCount(); ++i)
        if (!Components(i)->HasParent()) Proc(Components(i));
}

void TCustomForm::Loaded() {
    // The pending client size is turned into window bounds before the inherited Loaded, so that
    // step already works with the final size.
    ApplyClientSize();
    TScrollingWinControl::Loaded();
    // SetFormStyle puts off joining the frame while the form loads; this makes up for it.
    if (formStyle_ == fsMDIChild) JoinMdiFrame();
}

// An MDI child lives in the main form's MDI client.
void TCustomForm::JoinMdiFrame() {
    // The main form must exist, have the style fsMDIForm and already own its client window, so the
    // frame's window has to be created before any child joins. If one of these fails, the call
    // throws and the child's parent window is left as it was.
    TForm* frame = Application ? Application->MainForm() : nullptr;
    if (!frame || frame->FormStyle() != fsMDIForm || !frame->ClientHandle())
        throw rtl::EInvalidOperation(msg::SNoMDIForm);
    SetParentWindow(frame->ClientHandle());
}

void TCustomForm::DoCreate() {
    try {
        // With an application, a failing handler does not stop the construction: the exception is
        // shown and the form goes on. Without one it passes out through AfterConstruction to
        // whoever creates the form.
        OnCreate(this);
    } catch (...) {
        Forms_HandleHandlerException(this);
    }
}

void TCustomForm::DoDestroy() {
    try {
        // As in DoCreate, an exception is shown and the destruction continues when there is an
        // application; without one it leaves through BeforeDestruction.
        OnDestroy(this);
    } catch (...) {
        Forms_HandleHandlerException(this);
    }
}

// ---- published properties ----------------------------------------------------------------------------------------

void TCustomForm::DescribeClass(TClassBuilder& p) {
    // A handler registered here decides for itself whether the base class sees the message: those
    // that want it call DispatchFrom with the inherited class, as WMSize does. WMClose, CMRelease
    // and CMShowingChanged do not pass theirs on.
    p.Message(wm::WM_CLOSE, &TCustomForm::WMClose);
    p.Message(wm::WM_ACTIVATE, &TCustomForm::WMActivate);
    p.Message(wm::WM_MDIACTIVATE, &TCustomForm::WMMDIActivate);
    p.Message(wm::WM_SIZE, &TCustomForm::WMSize);
    p.Message(CM_SHOWINGCHANGED, &TCustomForm::CMShowingChanged);
    p.Message(CM_ACTIVATE, &TCustomForm::CMActivate);
    p.Message(CM_DEACTIVATE, &TCustomForm::CMDeactivate);
    p.Message(CM_RELEASE, &TCustomForm::CMRelease);
    p.Message(CM_DIALOGKEY, &TCustomForm::CMDialogKey);
    p.Message(wm::WM_NCPAINT, &TCustomForm::WMNCPaint);
    p.Message(wm::WM_NCCALCSIZE, &TCustomForm::WMNCCalcSize);
    p.Message(wm::WM_SYSCOMMAND, &TCustomForm::WMSysCommand);
    p.Message(wm::WM_MENUSELECT, &TCustomForm::WMMenuSelect);
    p.Message(CM_ACTIONEXECUTE, &TCustomForm::CMActionExecute);
    p.Message(CM_ACTIONUPDATE, &TCustomForm::CMActionUpdate);
}

void TForm::DescribeClass(TClassBuilder& p) {
    // TCustomForm's own DescribeClass registers messages and no properties, so what a form
    // publishes is settled in this method.
    TScrollingWinControl::Publish(
        p, {"BiDiMode",       "ParentBiDiMode", "Caption",     "Color",      "Constraints",  "Ctl3D",
            "Enabled",        "Font",           "ParentFont",  "PopupMenu",  "ShowHint",     "AutoScroll",
            "HorzScrollBar",  "VertScrollBar",  "OnClick",     "OnDblClick", "OnKeyDown",    "OnKeyPress",
            "OnKeyUp",        "OnMouseDown",    "OnMouseMove", "OnMouseUp",  "OnMouseWheel", "OnMouseWheelDown",
            "OnMouseWheelUp", "OnResize"});
    // A description may give the client size instead of the window's; the frame is added once the border is known.
    p.Prop<TCustomForm>(
         "ClientWidth", [](const TCustomForm& f) { return f.ClientSize().X; },
         [](TCustomForm& f, int v) { f.SetClientSize(v, -1); })
        .Stored(false);
    // The -1 leaves a width already waiting in pendingClientWidth_ untouched, so the two
    // properties may be read in either order.
    p.Prop<TCustomForm>(
         "ClientHeight", [](const TCustomForm& f) { return f.ClientSize().Y; },
         [](TCustomForm& f, int v) { f.SetClientSize(-1, v); })
        .Stored(false);
    p.Prop("ActiveControl", &TCustomForm::ActiveControl, &TCustomForm::SetActiveControl);
    p.Prop("BorderIcons", &TCustomForm::BorderIcons, &TCustomForm::SetBorderIcons)
        .Default({biSystemMenu, biMinimize, biMaximize});
    p.Prop("BorderStyle", &TCustomForm::BorderStyle, &TCustomForm::SetBorderStyle).Default(bsSizeable);
    p.Prop("BorderWidth", &TCustomForm::BorderWidth, &TCustomForm::SetBorderWidth).Default(0);
    p.Prop("FormStyle", &TCustomForm::FormStyle, &TCustomForm::SetFormStyle).Default(fsNormal);
    p.Prop("KeyPreview", &TCustomForm::KeyPreview, &TCustomForm::SetKeyPreview).Default(false);
    p.Prop("Menu", &TCustomForm::Menu, &TCustomForm::SetMenu);
    p.Prop("PixelsPerInch", &TCustomForm::PixelsPerInch, &TCustomForm::SetPixelsPerInch);
    p.Prop("Position", &TCustomForm::Position, &TCustomForm::SetPosition).Default(poDesigned);
    p.Prop("TextHeight", &TCustomForm::TextHeight, &TCustomForm::SetTextHeight);
    p.Prop<TCustomForm>(
         "WindowState", [](const TCustomForm& f) { return f.WindowState(); },
         [](TCustomForm& f, TWindowState v) { f.SetWindowState(v); })
        .Default(wsNormal);
    // Visible in a description is the request to show the form once it is made (AfterConstruction).
    p.Prop<TCustomForm>(
         "Visible", [](const TCustomForm& f) { return f.Visible(); },
         [](TCustomForm& f, bool v) {
             if (!f.ComponentState().Contains(csReading)) f.SetVisible(v);
         })
        .Default(false);
    p.Prop("OnActivate", &TCustomForm::OnActivate);
    p.Prop("OnClose", &TCustomForm::OnClose);
    p.Prop("OnCloseQuery", &TCustomForm::OnCloseQuery);
    p.Prop("OnCreate", &TCustomForm::OnCreate);
    p.Prop("OnDeactivate", &TCustomForm::OnDeactivate);
    p.Prop("OnDestroy", &TCustomForm::OnDestroy);
    p.Prop("OnHide", &TCustomForm::OnHide);
    p.Prop("OnPaint", &TCustomForm::OnPaint);
    p.Prop("OnShortCut", &TCustomForm::OnShortCut);
    p.Prop("OnShow", &TCustomForm::OnShow);
}

// ---- the window --------------------------------------------------------------------------------------------------

HWND TCustomForm::OwnerWindow() {
    // An owned window stays above its owner and disappears when the owner is minimized, which ties
    // the other forms to the main one. The main form itself gets no owner, and a main form without
    // a window is skipped so that asking does not create one.
    TForm* main = Application ? Application->MainForm() : nullptr;
    if (main && main != this && main->HandleAllocated()) return main->Handle();
    return nullptr;
}

void TCustomForm::CreateParams(TCreateParams& Params) {
    TScrollingWinControl::CreateParams(Params);
    Params.WindowClass.style |= wm::CS_DBLCLKS;
    if (Parent()) return; // a form placed inside another control is a child window like any control
    // The styles from the base class suit a control inside a parent. A form of its own must lose
    // them, or it would be created as a child window; an MDI child gets WS_CHILD back just below.
    Params.Style &= ~(wm::WS_CHILD | wm::WS_GROUP | wm::WS_TABSTOP);
    Params.ExStyle &= ~wm::WS_EX_CONTROLPARENT;
    if (formStyle_ == fsMDIChild) {
        Params.Style |= wm::WS_CHILD | wm::WS_CLIPSIBLINGS;
        Params.ExStyle |= wm::WS_EX_MDICHILD;
        Params.WndParent = ParentWindow();
        // CW_USEDEFAULT leaves the choice to the MDI client: poDefault gives up both place and
        // size, poDefaultPosOnly the place, poDefaultSizeOnly the size.
        if (position_ == poDefault || position_ == poDefaultPosOnly) Params.X = Params.Y = wm::CW_USEDEFAULT;
        if (position_ == poDefault || position_ == poDefaultSizeOnly) Params.Width = Params.Height = wm::CW_USEDEFAULT;
    } else {
        // A window parent that was set explicitly is kept; the main form's window becomes the
        // owner just when there is none.
        if (!ParentWindow()) Params.WndParent = OwnerWindow();
        if (formStyle_ == fsStayOnTop) Params.ExStyle |= wm::WS_EX_TOPMOST;
    }
    const bool tool = borderStyle_ == bsToolWindow || borderStyle_ == bsSizeToolWin;
    switch (borderStyle_) {
    case bsNone:
        // Without WS_POPUP a top-level window is an overlapped one, which the system gives a
        // caption even if none was asked for.
        if (formStyle_ != fsMDIChild && !ParentWindow()) Params.Style |= wm::WS_POPUP;
        break;
    case bsSingle:
    case bsToolWindow: Params.Style |= wm::WS_CAPTION | wm::WS_BORDER; break;
    case bsSizeable:
    case bsSizeToolWin: Params.Style |= wm::WS_CAPTION | wm::WS_THICKFRAME; break;
    case bsDialog:
        Params.Style |= wm::WS_POPUP | wm::WS_CAPTION;
        Params.ExStyle |= wm::WS_EX_DLGMODALFRAME | wm::WS_EX_WINDOWEDGE;
        break;
    }
    if (tool) Params.ExStyle |= wm::WS_EX_TOOLWINDOW;
    // The buttons of the caption depend on the system menu, so without biSystemMenu no other icon
    // counts. With the three default icons a bsSizeable form gets both the minimize and the
    // maximize box, while a bsDialog form gets the system menu alone.
    if (borderStyle_ != bsNone && borderIcons_.Contains(biSystemMenu)) {
        Params.Style |= wm::WS_SYSMENU;
        const bool boxes = borderStyle_ == bsSingle || borderStyle_ == bsSizeable;
        if (boxes && borderIcons_.Contains(biMinimize)) Params.Style |= wm::WS_MINIMIZEBOX;
        if (boxes && borderIcons_.Contains(biMaximize)) Params.Style |= wm::WS_MAXIMIZEBOX;
        // Windows does not combine the help button with a minimize or maximize box, so it is given
        // when neither was set above. On a bsSizeable form biHelp therefore works once biMinimize
        // and biMaximize are both taken out.
        if (borderIcons_.Contains(biHelp) && !(Params.Style & (wm::WS_MINIMIZEBOX | wm::WS_MAXIMIZEBOX)))
            Params.ExStyle |= wm::WS_EX_CONTEXTHELP;
    }
}

void TCustomForm::CreateWnd() {
    TScrollingWinControl::CreateWnd();
    // The menu can attach its bar just when there is a window, so a menu set earlier by SetMenu is
    // attached here, and again after the window is recreated.
    if (menu_ && formStyle_ != fsMDIChild) menu_->SetWindowHandle(Handle());
    if (formStyle_ != fsMDIForm || clientHandle_) return;
    // The MDI client fills what the frame's aligned controls leave (AlignControls); it is subclassed so that the
    // frame (and hooks on it) see its messages.
    TRect r;
    // This size is provisional. The Realign at the end runs AlignControls, which gives the client
    // window the room the aligned controls leave.
    wm::GetClientRect(Handle(), &r);
    wm::CLIENTCREATESTRUCT ccs;
    clientHandle_ = wm::CreateWindowEx(wm::WS_EX_CLIENTEDGE, wm::kMdiClientClass, "",
                                       wm::WS_CHILD | wm::WS_VISIBLE | wm::WS_CLIPCHILDREN | wm::WS_CLIPSIBLINGS, 0, 0,
                                       r.Width(), r.Height(), Handle(), nullptr, nullptr, &ccs);
    if (!clientHandle_) throw rtl::EOSError("Cannot create the MDI client window");
    // Kept from an earlier window if there was one: DestroyWindowHandle forgets the client window
    // but not this instance.
    if (!clientInstance_)
        clientInstance_ = wm::MakeObjectInstance([this](TMessage& Message) { ClientWndProc(Message); });
    // SetWindowLongPtr returns the procedure it replaces. ClientWndProc needs it to hand messages
    // on, since the client window's MDI behaviour lives there.
    defClientProc_ =
        wm::WNDPROC(wm::SetWindowLongPtr(clientHandle_, wm::GWL_WNDPROC, static_cast<wm::LONG_PTR>(clientInstance_)));
    Realign();
}

void TCustomForm::ClientWndProc(TMessage& Message) {
    Message.Result = wm::CallWindowProc(defClientProc_, clientHandle_, Message.Msg, Message.WParam, Message.LParam);
}

void TCustomForm::DestroyWindowHandle() {
    // The menu forgets the window without touching it: the window goes with its bar.
    if (menu_ && menu_->WindowHandle() == Handle()) menu_->TMenu::SetWindowHandle(nullptr);
    // The MDI client is a child of this window and is destroyed along with it.
    TScrollingWinControl::DestroyWindowHandle();
    // Must be reset, or CreateWnd would take the old client for a living one and return before
    // making a new one.
    clientHandle_ = nullptr;
}

// ---- the menu bar ------------------------------------------------------------------------------------------------

void TCustomForm::SetMenu(TMainMenu* Value) {
    if (menu_ == Value) return;
    if (menu_) {
        // The bar is removed just when the menu is shown by this form's window. Handle() is asked
        // for only after HandleAllocated, so that changing the menu does not create a window.
        if (menu_->WindowHandle() && menu_->WindowHandle() == (HandleAllocated() ? Handle() : nullptr))
            menu_->SetWindowHandle(nullptr);
        menu_->RemoveFreeNotification(this);
    }
    menu_ = Value;
    if (!menu_) return;
    // With this the form is told when the menu is destroyed, and Notification clears menu_.
    // SetMenu withdraws it from the old menu first, so a menu no longer in use does not report
    // here.
    menu_->FreeNotification(this);
    // An MDI child's menu keeps its shortcuts but shows no bar of its own.
    if (HandleAllocated() && formStyle_ != fsMDIChild) menu_->SetWindowHandle(Handle());
}

void TCustomForm::Notification(TComponent* AComponent, TOperation Operation) {
    TScrollingWinControl::Notification(AComponent, Operation);
    // The menu is on its way out, so the pointer is dropped without calling anything on it.
    if (Operation == opRemove && AComponent == menu_) menu_ = nullptr;
}

TPoint TCustomForm::AnchorClientSize() {
    TPoint size = TScrollingWinControl::AnchorClientSize();
    // Before there is a window the size is an estimate, so the parts this class adds to the frame
    // are taken off by hand. From a base height of 200, a menu row of 20 and a border width of 4
    // leave 200 - 20 - 8 = 172. Once a window exists, WMNCCalcSize has taken the border out of the
    // real client area and nothing is subtracted here.
    if (!HandleAllocated() && menu_ && formStyle_ != fsMDIChild)
        size.Y = std::max(0, size.Y - gdi::GetSystemMetrics(gdi::SM_CYMENU));
    if (!HandleAllocated()) {
        size.X = std::max(0, size.X - 2 * borderWidth_);
        size.Y = std::max(0, size.Y - 2 * borderWidth_);
    }
    return size;
}

void TCustomForm::WMNCCalcSize(TMessage& Message) {
    // The inherited handling comes first because it turns the window's rectangle into the client
    // rectangle, which is then narrowed by the border width.
    DispatchFrom(ClassOf<inherited>(), Message);
    if (borderWidth_ <= 0 || !Message.LParam) return;
    // LParam points to an NCCALCSIZE_PARAMS when WParam is nonzero, with the rectangle to change
    // first in rgrc, and to a plain rectangle otherwise.
    TRect* r = Message.WParam ? &reinterpret_cast<wm::NCCALCSIZE_PARAMS*>(Message.LParam)->rgrc[0]
                              : reinterpret_cast<TRect*>(Message.LParam);
    r->Left += borderWidth_;
    r->Top += borderWidth_;
    // Keeps the rectangle from turning inside out in a small window: with Left 0, Right 10 and a
    // border of 8, Left becomes 8 and Right stays at 8 instead of falling to 2, which leaves an
    // empty client area.
    r->Right = std::max(r->Left, r->Right - borderWidth_);
    r->Bottom = std::max(r->Top, r->Bottom - borderWidth_);
}

void TCustomForm::WMNCPaint(TMessage& Message) {
    DispatchFrom(ClassOf<inherited>(), Message);
    if (menu_ && menu_->WindowHandle() == Handle()) menu_->PaintMenuBar();
    if (borderWidth_ <= 0) return;
    // The strip around the client area, in window coordinates.
    TRect window, client;
    wm::GetWindowRect(Handle(), &window);
    wm::GetClientRect(Handle(), &client);
    TPoint origin{0, 0};
    wm::ClientToScreen(Handle(), &origin);
    // A window DC counts from the window's corner, not the client's. With the window at (100, 100)
    // and the client origin at (108, 130) on the screen, the client area starts at (8, 30), and a
    // client 300 wide ends at 308.
    client.Left = origin.X - window.Left;
    client.Top = origin.Y - window.Top;
    client.Right += client.Left;
    client.Bottom += client.Top;
    gdi::HDC dc = wm::GetWindowDC(Handle());
    if (!dc) return;
    // With the client area clipped out, the single FillRect below colours just the ring around it
    // and leaves the controls untouched.
    gdi::ExcludeClipRect(dc, client.Left, client.Top, client.Right, client.Bottom);
    const TRect strip{client.Left - borderWidth_, client.Top - borderWidth_, client.Right + borderWidth_,
                      client.Bottom + borderWidth_};
    gdi::HBRUSH brush = gdi::CreateSolidBrush(gdi::ColorToRGB(Color()));
    gdi::FillRect(dc, strip, brush);
    gdi::DeleteObject(brush);
    wm::ReleaseDC(Handle(), dc);
}

void TCustomForm::WMSysCommand(TMessage& Message) {
    // The system uses the low four bits of the command for itself, so they are masked off before
    // comparing.
    const wm::WPARAM command = Message.WParam & 0xFFF0;
    // The form's own menu bar is run by the menu object, whether opened by key or by mouse. When
    // no menu is attached to this window, the command goes on to the base class.
    if ((command == wm::SC_KEYMENU || command == wm::SC_MOUSEMENU) && menu_ && menu_->WindowHandle() == Handle()) {
        menu_->TrackMenuBar(command, Message.LParam);
        Message.Result = 0;
        return;
    }
    DispatchFrom(ClassOf<inherited>(), Message);
}

void TCustomForm::CMActionExecute(TMessage& Message) {
    auto* action = reinterpret_cast<TBasicAction*>(Message.LParam);
    // An action is offered to the active control, then to the form, then to the active MDI child,
    // and the first to take it ends the search. The child answers through this same method; not
    // being a frame itself, it looks no further for children.
    TForm* child = formStyle_ == fsMDIForm ? ActiveMDIChild() : nullptr;
    Message.Result = (activeControl_ && activeControl_->ExecuteAction(action)) || ExecuteAction(action) ||
                     (child && child->Perform(CM_ACTIONEXECUTE, 0, Message.LParam) == 1);
}

void TCustomForm::CMActionUpdate(TMessage& Message) {
    auto* action = reinterpret_cast<TBasicAction*>(Message.LParam);
    // Same order as in CMActionExecute, so an action is updated by the object that would also
    // execute it.
    TForm* child = formStyle_ == fsMDIForm ? ActiveMDIChild() : nullptr;
    Message.Result = (activeControl_ && activeControl_->UpdateAction(action)) || UpdateAction(action) ||
                     (child && child->Perform(CM_ACTIONUPDATE, 0, Message.LParam) == 1);
}

// The item selected in a running menu (of the bar or a context menu): its long hint is the application's hint; none
// once the menu closes.
void TCustomForm::WMMenuSelect(TMessage& Message) {
    if (Application) {
        const auto flags = wm::HIWORD(Message.WParam);
        TMenu* menu = TMenu::FromHandle(reinterpret_cast<wm::HMENU>(Message.LParam));
        // Flags of 0xFFFF announce that the menu has closed. No item is looked up then, and the
        // hint set below is empty.
        TMenuItem* item = menu && flags != 0xFFFF ? menu->FindItem(wm::LOWORD(Message.WParam), fkCommand) : nullptr;
        Application->SetHint(item ? GetLongHint(item->Hint()) : std::string());
    }
    DispatchFrom(ClassOf<inherited>(), Message);
}

void TCustomForm::DefaultHandler(TMessage& Message) {
    // A frame's unhandled messages must go to DefFrameProc together with the client window, or the
    // MDI keys and menu commands would not work. Messages that arrive before the client exists
    // fall through to the ordinary handling.
    if (HandleAllocated() && formStyle_ == fsMDIForm && clientHandle_) {
        Message.Result = wm::DefFrameProc(Handle(), clientHandle_, Message.Msg, Message.WParam, Message.LParam);
        return;
    }
    // A form with the child style that sits inside another control is an ordinary child window, so
    // DefMDIChildProc is kept for one living directly in the MDI client.
    if (HandleAllocated() && formStyle_ == fsMDIChild && !Parent()) {
        Message.Result = wm::DefMDIChildProc(Handle(), Message.Msg, Message.WParam, Message.LParam);
        return;
    }
    TScrollingWinControl::DefaultHandler(Message);
}

void TCustomForm::AlignControls(TControl* AControl, TRect& Rect) {
    // The inherited call places the aligned controls and leaves in Rect the room that remains. The
    // MDI client takes that room, at the bottom of the z-order so that it does not cover the
    // controls.
    TScrollingWinControl::AlignControls(AControl, Rect);
    if (clientHandle_)
        wm::SetWindowPos(clientHandle_, wm::HWND_BOTTOM, Rect.Left, Rect.Top, Rect.Width(), Rect.Height(),
                         wm::SWP_NOACTIVATE);
}

void TCustomForm::PaintWindow(HDC DC) {
    canvas_->Lock();
    // The canvas draws on the device context it is handed, for the length of this call. Both ways
    // out clear the handle and unlock, so an OnPaint that throws does not leave the canvas bound
    // to a context that is no longer valid.
    canvas_->SetHandle(DC);
    try {
        Paint();
    } catch (...) {
        canvas_->SetHandle(nullptr);
        canvas_->Unlock();
        throw;
    }
    canvas_->SetHandle(nullptr);
    canvas_->Unlock();
}

void TCustomForm::Paint() {
    OnPaint(this);
}

// ---- settings ----------------------------------------------------------------------------------------------------

void TCustomForm::SetBorderStyle(TFormBorderStyle Value) {
    if (borderStyle_ == Value) return;
    borderStyle_ = Value;
    // CreateParams reads the border style, so a changed one needs a new window. While loading this
    // is left out, and the window made later picks up the final value.
    if (!ComponentState().Contains(csLoading)) RecreateWnd();
}

void TCustomForm::SetBorderWidth(int Value) {
    // Held far beyond any screen but within what the frame's insets can add up to.
    Value = std::clamp(Value, 0, 32767);
    if (borderWidth_ == Value) return;
    borderWidth_ = Value;
    // Position, size and order stay as they are. SWP_FRAMECHANGED makes the system send
    // WM_NCCALCSIZE again, and WMNCCalcSize then applies the new width.
    if (HandleAllocated())
        wm::SetWindowPos(Handle(), nullptr, 0, 0, 0, 0,
                         wm::SWP_NOMOVE | wm::SWP_NOSIZE | wm::SWP_NOZORDER | wm::SWP_NOACTIVATE |
                             wm::SWP_FRAMECHANGED);
}

void TCustomForm::SetBorderIcons(TBorderIcons Value) {
    if (borderIcons_ == Value) return;
    borderIcons_ = Value;
    if (!ComponentState().Contains(csLoading)) RecreateWnd();
}

void TCustomForm::SetWindowState(TWindowState Value) {
    if (windowState_ == Value) return;
    windowState_ = Value;
    // On a hidden form the state is just remembered; CMShowingChanged turns it into the show
    // command when the form appears.
    if (HandleAllocated() && Showing())
        wm::ShowWindow(Handle(), Value == wsMinimized   ? wm::SW_MINIMIZE
                                 : Value == wsMaximized ? wm::SW_MAXIMIZE
                                                        : wm::SW_RESTORE);
}

void TCustomForm::SetFormStyle(TFormStyle Value) {
    if (formStyle_ == Value) return;
    const TFormStyle old = formStyle_;
    formStyle_ = Value;
    // A designed position means nothing inside the MDI client, so it becomes poDefault and
    // CreateParams lets the client place and size the child.
    if (Value == fsMDIChild && position_ == poDesigned) position_ = poDefault;
    if (ComponentState().Contains(csLoading)) return; // Loaded joins the frame
    // Joining or leaving the frame goes through SetParentWindow. A change among the other styles,
    // say from fsNormal to fsStayOnTop, needs a new window because CreateParams and CreateWnd read
    // the style.
    if (Value == fsMDIChild) {
        JoinMdiFrame();
    } else if (old == fsMDIChild) {
        SetParentWindow(nullptr);
    } else if (HandleAllocated()) {
        RecreateWnd();
    }
}

// ---- showing -----------------------------------------------------------------------------------------------------

void TCustomForm::Show() {
    // OnShow and the window state are not handled here but in CMShowingChanged, which answers the
    // change of visibility.
    SetVisible(true);
    BringToFront();
    // An MDI child brought to the front is the active one.
    if (formStyle_ == fsMDIChild && HandleAllocated() && ParentWindow())
        wm::SendMessage(ParentWindow(), wm::WM_MDIACTIVATE, reinterpret_cast<WPARAM>(Handle()), 0);
}

void TCustomForm::VisibleChanging() {
    // The flag is up while OnShow or OnHide runs. Changing Visible from inside either would start
    // a second show or hide in the middle of the first, so it throws.
    if (showingHandlers_) throw rtl::EInvalidOperation(msg::SVisibleChanged);
    // Visible() being true means the change is a hide, which an MDI child does not allow. During
    // destruction it is let through, so the child can be taken down.
    if (formStyle_ == fsMDIChild && Visible() && !ComponentState().Contains(csDestroying))
        throw rtl::EInvalidOperation(msg::SMDIChildNotVisible);
}

void TCustomForm::DoShow() {
    OnShow(this);
}

void TCustomForm::DoHide() {
    OnHide(this);
}

// Centring, before OnShow, so that a handler that places the form has the last word.
void TCustomForm::SetPositionOnShow() {
    TRect area;
    if (formStyle_ == fsMDIChild) {
        // For an MDI child the four centring positions mean the same thing: the middle of the MDI
        // client area, in that window's coordinates. With another position the child stays where
        // it was put.
        if (position_ != poScreenCenter && position_ != poDesktopCenter && position_ != poMainFormCenter &&
            position_ != poOwnerFormCenter)
            return;
        wm::GetClientRect(ParentWindow(), &area);
    } else {
        switch (position_) {
        case poScreenCenter:
        case poDesktopCenter: area = {0, 0, Screen ? Screen->Width() : 0, Screen ? Screen->Height() : 0}; break;
        case poMainFormCenter:
        case poOwnerFormCenter: {
            TCustomForm* other = position_ == poMainFormCenter ? (Application ? Application->MainForm() : nullptr)
                                                               : dynamic_cast<TCustomForm*>(Owner());
            // If the other form is missing, hidden or this form itself, the screen is used
            // instead.
            if (other && other != this && other->Visible())
                area = other->BoundsRect();
            else
                area = {0, 0, Screen ? Screen->Width() : 0, Screen ? Screen->Height() : 0};
            break;
        }
        default: return;
        }
    }
    // Half the spare room goes to either side. A form 320 wide over one that starts at 100 and is
    // 800 wide gets a left edge of 100 + 240 = 340. One wider than the area juts out evenly: 320
    // in 200 starts 60 to the left.
    SetBounds(area.Left + (area.Width() - Width()) / 2, area.Top + (area.Height() - Height()) / 2, Width(), Height());
}

void TCustomForm::CMShowingChanged(TMessage&) {
    if (Showing()) {
        SetPositionOnShow();
        showingHandlers_ = true;
        try {
            DoShow();
        } catch (...) {
            // Lowered before the exception is handled, since the handling may throw again, and a
            // flag left up would make later changes of Visible fail.
            showingHandlers_ = false;
            Forms_HandleHandlerException(this);
        }
        showingHandlers_ = false;
        // OnShow is free to do anything, including destroying the window, so the handle is checked
        // again before it is used.
        if (!HandleAllocated()) return;
        const int command = windowState_ == wsMaximized   ? wm::SW_SHOWMAXIMIZED
                            : windowState_ == wsMinimized ? wm::SW_SHOWMINIMIZED
                                                          : wm::SW_SHOWNORMAL;
        wm::ShowWindow(Handle(), command);
        if (formStyle_ == fsMDIChild && HandleAllocated())
            wm::SendMessage(ParentWindow(), wm::WM_MDIACTIVATE, reinterpret_cast<WPARAM>(Handle()), 0);
    } else {
        // OnHide runs while the window is still on the screen; the window is hidden after it. A
        // failing handler does not prevent the hiding as long as the application shows the
        // exception.
        showingHandlers_ = true;
        try {
            DoHide();
        } catch (...) {
            showingHandlers_ = false;
            Forms_HandleHandlerException(this);
        }
        showingHandlers_ = false;
        if (HandleAllocated()) wm::ShowWindow(Handle(), wm::SW_HIDE);
    }
}

void TCustomForm::WMSize(TMessage& Message) {
    // Size messages that reach a hidden form do not count. Otherwise a wsMaximized set before the
    // first show could be overwritten by wsNormal before CMShowingChanged uses it.
    if (Showing()) {
        switch (Message.WParam) {
        case wm::SIZE_MAXIMIZED: windowState_ = wsMaximized; break;
        case wm::SIZE_MINIMIZED: windowState_ = wsMinimized; break;
        default: windowState_ = wsNormal; break;
        }
    }
    DispatchFrom(ClassOf<inherited>(), Message);
}

// ---- activation and focus ----------------------------------------------------------------------------------------

namespace {

// An MDI frame with an active child leaves the focus to that child.
bool Forms_FocusIsChilds(TCustomForm* form) {
    return form->FormStyle() == fsMDIForm && form->ActiveMDIChild();
}

} // namespace

void TCustomForm::SetActive(bool Value) {
    // Repeated notices of the same state stop here, so activation is reported just when it
    // changes.
    if (active_ == Value) return;
    active_ = Value;
    // A form that is going away (its OnDestroy has run) hears no more of activation.
    if (ComponentState().Contains(csDestroying)) return;
    // Activated without an active control, the form gives the focus to its first control in tab order that can take
    // it.
    if (Value && !activeControl_ && HandleAllocated() && Showing() && !Forms_FocusIsChilds(this))
        if (TWinControl* first = FindNextControl(nullptr, true, true, false)) SetActiveControl(first);
    // Sent as a message, so CMActivate and CMDeactivate lead to Activate and Deactivate, which
    // fire the events.
    Perform(Value ? CM_ACTIVATE : CM_DEACTIVATE, 0, 0);
}

void TCustomForm::WMActivate(TMessage& Message) {
    const bool activating = wm::LOWORD(Message.WParam) != wm::WA_INACTIVE;
    // Default handling of WM_ACTIVATE gives the focus to the form's window, so it has to come
    // first; the lines below then move the focus on to the active control.
    DispatchFrom(ClassOf<inherited>(), Message);
    // An MDI child's activation follows WM_MDIACTIVATE instead, in WMMDIActivate.
    if (formStyle_ != fsMDIChild) SetActive(activating);
    // The form's active control takes the focus it had, or the one the form was given before it showed.
    if (activating && activeControl_ && HandleAllocated() && activeControl_->CanFocus() && !Forms_FocusIsChilds(this)) {
        HWND focus = wm::GetFocus();
        HWND wanted = activeControl_->Handle();
        // A focus that already lies in a window inside the active control, such as an edit field
        // within it, is left there.
        if (focus != wanted && !wm::IsChild(wanted, focus)) wm::SetFocus(wanted);
    }
}

void TCustomForm::WMMDIActivate(TMessage& Message) {
    DispatchFrom(ClassOf<inherited>(), Message);
    // Both the child losing activation and the one gaining it receive this message, with the
    // gaining window in LParam. Comparing it with the own handle gives false for the first and
    // true for the second.
    if (formStyle_ == fsMDIChild && HandleAllocated()) SetActive(reinterpret_cast<HWND>(Message.LParam) == Handle());
}

void TCustomForm::CMActivate(TMessage&) {
    Activate();
}

void TCustomForm::CMDeactivate(TMessage&) {
    Deactivate();
}

void TCustomForm::Activate() {
    OnActivate(this);
}

void TCustomForm::Deactivate() {
    OnDeactivate(this);
}

void TCustomForm::SetActiveControl(TWinControl* Control) {
    if (activeControl_ == Control) return;
    // The form itself and controls that belong to another form are ignored without an error. Null
    // is accepted and clears the active control.
    if (Control && (Control == this || GetParentForm(Control) != this)) return;
    // A showing form refuses a control that cannot take the focus. Before that any control of the
    // form is accepted, since it may become focusable by the time the form shows; WMActivate asks
    // CanFocus then.
    if (Control && !ComponentState().Contains(csLoading) && Showing() && !Control->CanFocus())
        throw rtl::EInvalidOperation(vcl::msg::SCannotFocus);
    activeControl_ = Control;
    // On a form that is not active the choice is just stored, and WMActivate moves the focus when
    // the form is activated.
    if (Control && !ComponentState().Contains(csLoading) && Showing() && active_) Control->SetFocus();
}

void TCustomForm::FocusControl(TWinControl* Control) {
    if (Showing() && HandleAllocated()) {
        TScrollingWinControl::FocusControl(Control);
    } else {
        // With no window showing there is no focus to move, so the control is remembered for
        // WMActivate.
        activeControl_ = Control;
    }
}

bool TCustomForm::SetFocusedControl(TWinControl* Control) {
    // The form itself given the focus (activated, or an MDI child handed it by its client) passes it on to its active
    // control at once: as far as the form's controls go the focus never left that control (no exit, no enter).
    if (Control == this && formStyle_ != fsMDIForm && activeControl_ && activeControl_ != this && HandleAllocated() &&
        activeControl_->HandleAllocated() && activeControl_->CanFocus() &&
        (formStyle_ != fsMDIChild ||
         reinterpret_cast<HWND>(wm::SendMessage(wm::GetParent(Handle()), wm::WM_MDIGETACTIVE, 0, 0)) == Handle())) {
        wm::SetFocus(activeControl_->Handle());
        return false;
    }
    if (!TScrollingWinControl::SetFocusedControl(Control)) return false;
    // Focus on the form itself leaves the active control as it was, so the next activation can
    // return to it.
    if (Control != this) activeControl_ = Control;
    if (Screen) Screen->SetFocusedForm(this, Control);
    return true;
}

void TCustomForm::DefocusControl(TWinControl* Control, bool Removing) {
    TScrollingWinControl::DefocusControl(Control, Removing);
    // Tested by containment, so a panel that goes also drops the active control inside it. Without
    // this activeControl_ could point at a control that has left the form.
    if (Control->ContainsControl(activeControl_)) activeControl_ = nullptr;
}

bool TCustomForm::IsShortCut(TMessage& Message) {
    bool handled = false;
    // The event comes before the menu: a handler that sets handled keeps the menu from seeing the
    // key.
    OnShortCut(Message, handled);
    if (!handled && menu_) handled = menu_->IsShortCut(Message);
    return handled;
}

// Tab and the arrow keys move the focus; other dialog keys go to the controls (a default or cancel button answers
// Enter or Escape).
void TCustomForm::CMDialogKey(TMessage& Message) {
    const auto key = static_cast<uint16_t>(Message.WParam);
    const bool alt = wm::GetKeyState(wm::VK_MENU) < 0, ctrl = wm::GetKeyState(wm::VK_CONTROL) < 0;
    if (!alt && !ctrl) {
        if (key == wm::VK_TAB) {
            // GetKeyState is negative while a key is held, so Tab without Shift goes forward and
            // with Shift backward. The last argument limits the search to tab stops.
            SelectNext(activeControl_, wm::GetKeyState(wm::VK_SHIFT) >= 0, true);
            Message.Result = 1;
            return;
        }
        if ((key == wm::VK_LEFT || key == wm::VK_RIGHT || key == wm::VK_UP || key == wm::VK_DOWN) && activeControl_ &&
            activeControl_->Parent()) {
            // Arrow keys stay among the controls of the same parent and do not ask for tab stops,
            // so they reach neighbours that Tab passes over. Right and down go forward, left and
            // up backward.
            activeControl_->Parent()->SelectNext(activeControl_, key == wm::VK_RIGHT || key == wm::VK_DOWN, false);
            Message.Result = 1;
            return;
        }
    }
    DispatchFrom(ClassOf<inherited>(), Message);
}

// ---- closing -----------------------------------------------------------------------------------------------------

bool TCustomForm::CloseQuery() {
    // A frame asks its children first. One refusal ends the matter: the remaining children and the
    // frame's own OnCloseQuery are not asked.
    if (formStyle_ == fsMDIForm)
        for (int i = 0; i < MDIChildCount(); ++i)
            if (!MDIChildren(i)->CloseQuery()) return false;
    bool canClose = true;
    OnCloseQuery(this, canClose);
    return canClose;
}

void TCustomForm::DoClose(TCloseAction& Action) {
    OnClose(this, Action);
}

void TCustomForm::Close() {
    // A modal form is not closed here. The result ends the waiting in ShowModal's loop, which then
    // calls CloseModal, and that is where the questions are asked.
    if (modal_) {
        modalResult_ = mrCancel;
        return;
    }
    if (!CloseQuery()) return;
    TCloseAction action = caHide;
    // An MDI child cannot be hidden (VisibleChanging throws), so its default is to minimize, or to
    // do nothing without biMinimize. OnClose may put another action in its place.
    if (formStyle_ == fsMDIChild) action = borderIcons_.Contains(biMinimize) ? caMinimize : caNone;
    DoClose(action);
    if (action == caNone) return;
    // For the main form any action other than caNone ends the program, whatever the handler chose.
    if (Application && Application->MainForm() == this) {
        Application->Terminate();
        return;
    }
    switch (action) {
    case caHide: Hide(); break;
    case caMinimize: SetWindowState(wsMinimized); break;
    default: Release(); break;
    }
}

void TCustomForm::Release() {
    // Posted rather than freed at once, so that a handler of the form can call Release and still
    // return into a living object; CMRelease deletes the form when the message is fetched.
    wm::PostMessage(Handle(), CM_RELEASE, 0, 0);
}

void TCustomForm::CMRelease(TMessage&) {
    Free(this);
}

void TCustomForm::WMClose(TMessage&) {
    Close();
}

// ---- modal -------------------------------------------------------------------------------------------------------

void TCustomForm::CloseModal() {
    try {
        // Stays caNone when CloseQuery refuses. The result then goes back to mrNone and
        // ShowModal's loop carries on with the form open. With caFree the release is posted, so
        // ShowModal can still hide the form and return its result.
        TCloseAction action = caNone;
        if (CloseQuery()) {
            action = caHide;
            DoClose(action);
        }
        if (action == caNone)
            modalResult_ = mrNone;
        else if (action == caFree)
            Release();
    } catch (...) {
        // A handler that throws counts as a refusal: the form stays open and the loop continues.
        modalResult_ = mrNone;
        Forms_HandleHandlerException(this);
    }
}

// A modal form is owned by the window it opens from, as a dialog box is: it stands above that window (a stay-on-top
// one too, whose owned windows are topmost) and takes the clicks on it. Its own owner comes back when it closes.
TCustomForm::ModalOwner TCustomForm::OwnModalBy(HWND active) {
    ModalOwner owner;
    // A form inside another window has a parent instead of an owner, and a window cannot own
    // itself; in these cases Changed keeps its initial value and there is nothing to restore.
    if (Parent() || ParentWindow() || !active || active == Handle()) return owner;
    owner.Before = wm::GetWindow(Handle(), wm::GW_OWNER);
    // Read before the owner changes, because a topmost owner makes the form topmost too and
    // RestoreOwner must tell the two cases apart.
    owner.WasTopmost = (wm::GetWindowLongPtr(Handle(), wm::GWL_EXSTYLE) & wm::WS_EX_TOPMOST) != 0;
    if (owner.Before == active) return owner;
    wm::SetWindowLongPtr(Handle(), wm::GWLP_HWNDPARENT, reinterpret_cast<wm::LONG_PTR>(active)); // refused if a loop
    // The owner is read back to see whether the change took hold, so that RestoreOwner undoes just
    // a change that really happened.
    owner.Changed = wm::GetWindow(Handle(), wm::GW_OWNER) == active;
    return owner;
}

void TCustomForm::RestoreOwner(const ModalOwner& owner) {
    if (!owner.Changed || !HandleAllocated()) return;
    const HWND h = Handle();
    wm::SetWindowLongPtr(h, wm::GWLP_HWNDPARENT, reinterpret_cast<wm::LONG_PTR>(owner.Before));
    // Topmost only through the owner it had while modal: no longer.
    const bool ownerTopmost = owner.Before && (wm::GetWindowLongPtr(owner.Before, wm::GWL_EXSTYLE) & wm::WS_EX_TOPMOST);
    if (!owner.WasTopmost && !ownerTopmost && (wm::GetWindowLongPtr(h, wm::GWL_EXSTYLE) & wm::WS_EX_TOPMOST))
        wm::SetWindowPos(h, wm::HWND_NOTOPMOST, 0, 0, 0, 0,
                         wm::SWP_NOMOVE | wm::SWP_NOSIZE | wm::SWP_NOACTIVATE | wm::SWP_NOOWNERZORDER);
}

int TCustomForm::ShowModal() {
    // The form must be hidden, enabled, not already modal and not an MDI child. The checks come
    // before anything is disabled, so a refusal leaves the other windows as they were.
    if (Visible() || !Enabled() || modal_ || formStyle_ == fsMDIChild)
        throw rtl::EInvalidOperation(msg::SCannotShowModal);
    // A drag in progress would not get its mouse release once the modal form takes the input.
    // WM_CANCELMODE lets the capturing window end it first.
    if (HWND capture = wm::GetCapture()) wm::SendMessage(capture, wm::WM_CANCELMODE, 0, 0);
    wm::ReleaseCapture();
    // Remembered for two uses: it owns the modal form while the loop runs, and it is made active
    // again at the end.
    const HWND activeBefore = wm::GetActiveWindow();
    // The program's other windows take no input while the modal form runs.
    std::vector<HWND> disabled;
    if (Screen)
        for (int i = 0; i < Screen->CustomFormCount(); ++i) {
            TCustomForm* f = Screen->CustomForms(i);
            if (f == this || !f->HandleAllocated() || f->formStyle_ == fsMDIChild || f->Parent()) continue;
            HWND h = f->Handle();
            // Windows already disabled are not recorded. When a second modal form opens from a
            // first, the windows the first one disabled therefore stay disabled after the second
            // closes.
            if (wm::IsWindowVisible(h) && wm::IsWindowEnabled(h)) {
                wm::EnableWindow(h, false);
                disabled.push_back(h);
            }
        }
    auto enableAgain = [&] {
        // Window handles are kept instead of form pointers, and checked with IsWindow, because a
        // form may have been destroyed while the loop ran.
        for (HWND h : disabled)
            if (wm::IsWindow(h)) wm::EnableWindow(h, true);
    };
    // The form may go while its loop runs (released by one of its handlers, or with its owner): the loop then ends
    // with mrCancel and touches nothing of the form.
    bool gone = false;
    modalGone_ = &gone;
    // Set before Show, so that a Close called from OnShow already takes the modal path.
    modal_ = true;
    const ModalOwner owner = OwnModalBy(activeBefore);
    try {
        Show();
        if (!gone) wm::SendMessage(Handle(), CM_ACTIVATE, 0, 0);
        // The loop starts without a result: one left from an earlier run, or set while the form
        // was being shown, is discarded.
        if (!gone) modalResult_ = mrNone;
        while (!gone && modalResult_ == mrNone) {
            if (!Application) throw rtl::EInvalidOperation("A modal form needs the application's message loop");
            // An exception out of what the loop runs itself (shortcuts, OnMessage) is shown as Run shows it; the
            // modal form stays.
            try {
                Application->HandleMessage();
            } catch (...) {
                Application->HandleException(gone ? nullptr : this);
            }
            // Checked before anything else after the message, since handling it may have destroyed
            // the form and modalResult_ with it.
            if (gone) break;
            // When the program is ending the form is not asked: the loop ends with mrCancel and
            // CloseModal is skipped.
            if (Application->Terminated())
                modalResult_ = mrCancel;
            else if (modalResult_ != mrNone)
                CloseModal();
        }
        if (!gone) wm::SendMessage(Handle(), CM_DEACTIVATE, 0, 0);
    } catch (...) {
        // On an exception the other windows are enabled first, as on the normal way out. The form
        // is then hidden and given back its owner, unless it is already gone.
        enableAgain();
        if (!gone) {
            modalGone_ = nullptr;
            modal_ = false;
            if (Visible()) Hide();
            RestoreOwner(owner);
        }
        throw;
    }
    // The form no longer exists here, so this branch works with locals alone.
    if (gone) {
        enableAgain();
        if (activeBefore && wm::IsWindow(activeBefore)) wm::SetActiveWindow(activeBefore);
        return mrCancel;
    }
    modalGone_ = nullptr;
    modal_ = false;
    // The windows come back before the modal one goes, so that activation returns to them.
    enableAgain();
    Hide();
    RestoreOwner(owner);
    if (activeBefore && wm::IsWindow(activeBefore)) wm::SetActiveWindow(activeBefore);
    return modalResult_;
}

// ---- MDI ---------------------------------------------------------------------------------------------------------

int TCustomForm::MDIChildCount() {
    if (formStyle_ != fsMDIForm || !clientHandle_ || !Screen) return 0;
    int count = 0;
    // Children are counted from the screen's list and not from the client window, which works
    // because a child can join no frame but the main form's.
    for (int i = 0; i < Screen->CustomFormCount(); ++i)
        if (Screen->CustomForms(i)->formStyle_ == fsMDIChild) ++count;
    return count;
}

TForm* TCustomForm::MDIChildren(int Index) {
    // Index counts down at child forms alone, as the style is tested first. With Index 1 the first
    // child lowers it to 0 and the second is returned. The order is that of the screen's list, not
    // of the windows on the screen.
    if (formStyle_ == fsMDIForm && clientHandle_ && Screen && Index >= 0)
        for (int i = 0; i < Screen->CustomFormCount(); ++i) {
            TCustomForm* f = Screen->CustomForms(i);
            if (f->formStyle_ == fsMDIChild && Index-- == 0) return static_cast<TForm*>(f);
        }
    throw rtl::EListError(Format("List index out of bounds (%d)", Index));
}

TForm* TCustomForm::ActiveMDIChild() {
    if (formStyle_ != fsMDIForm || !clientHandle_) return nullptr;
    HWND active = reinterpret_cast<HWND>(wm::SendMessage(clientHandle_, wm::WM_MDIGETACTIVE, 0, 0));
    // The cast gives null when the active window's control is not a TForm, so callers have to test
    // the result.
    return dynamic_cast<TForm*>(FindControl(active));
}

void TCustomForm::Next() {
    // The 0 in WParam means "starting from the active child", and LParam selects the direction: 0
    // for the next child, 1 for the previous. Like the methods below, this does nothing on a form
    // without an MDI client.
    if (clientHandle_) wm::SendMessage(clientHandle_, wm::WM_MDINEXT, 0, 0);
}

void TCustomForm::Previous() {
    if (clientHandle_) wm::SendMessage(clientHandle_, wm::WM_MDINEXT, 0, 1);
}

void TCustomForm::Cascade() {
    if (clientHandle_) wm::SendMessage(clientHandle_, wm::WM_MDICASCADE, 0, 0);
}

void TCustomForm::Tile() {
    if (clientHandle_)
        wm::SendMessage(clientHandle_, wm::WM_MDITILE,
                        TileMode == tbHorizontal ? wm::MDITILE_HORIZONTAL : wm::MDITILE_VERTICAL, 0);
}

void TCustomForm::ArrangeIcons() {
    if (clientHandle_) wm::SendMessage(clientHandle_, wm::WM_MDIICONARRANGE, 0, 0);
}

} // namespace vcl
