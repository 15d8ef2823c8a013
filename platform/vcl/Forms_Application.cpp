// The application object (the message loop, idle time, keys the forms see first, the exception display, hooks on its
// window), the screen, hints and the hint window.
#include "platform/vcl/Forms.h"

#include "platform/gdi/Draw.h"
#include "platform/rtl/AppPaths.h"
#include "platform/vcl/Consts.h"
#include "platform/vcl/ControlsPrivate.h"
#include "platform/vcl/Menus.h"
#include "platform/wm/Backend.h"
#include "platform/wm/Dialogs.h"
#include "platform/wm/Input.h"
#include "platform/wm/Mdi.h"
#include "platform/wm/Messages.h"
#include "platform/wm/Procedures.h"
#include "platform/wm/Queue.h"
#include "platform/wm/SystemMenu.h"
#include "platform/wm/Window.h"

#include <algorithm>

namespace vcl {

TApplication* Application = nullptr;
TScreen* Screen = nullptr;

namespace {

constexpr wm::UINT_PTR Application_HintTimer = 1;

} // namespace

bool IsDropDown(HWND Window) {
    if (!Window || !(wm::GetWindowLong(Window, wm::GWL_STYLE) & wm::WS_POPUP)) return false;
    const TWinControl* control = FindControl(Window);
    return !dynamic_cast<const TCustomForm*>(control) && !dynamic_cast<const THintWindow*>(control);
}

// While a drop-down is open no hint shows, as on the desktop: a hint would cover the list the user reads.
bool DropDownOpen(HWND Apart) {
    for (wm::HWND h = wm::GetTopWindow(nullptr); h; h = wm::GetWindow(h, wm::GW_HWNDNEXT))
        if (h != Apart && wm::IsWindowVisible(h) && IsDropDown(h)) return true;
    return false;
}

// ---- hints -------------------------------------------------------------------------------------------------------

std::string GetShortHint(const std::string& Hint) {
    const size_t bar = Hint.find('|');
    return bar == std::string::npos ? Hint : Hint.substr(0, bar);
}

std::string GetLongHint(const std::string& Hint) {
    const size_t bar = Hint.find('|');
    return bar == std::string::npos ? Hint : Hint.substr(bar + 1);
}

std::string GetHint(TControl* Control) {
    for (; Control; Control = Control->Parent())
        if (!Control->Hint().empty()) return Control->Hint();
    return {};
}

THintWindow::THintWindow(TComponent* AOwner) : TCustomControl(AOwner) {
    SetVisible(false);
    SetColor(gdi::clInfoBk);
    Font()->SetColor(gdi::clInfoText);
}

void THintWindow::DescribeClass(TClassBuilder& p) {
    p.Message(wm::WM_NCHITTEST, &THintWindow::WMNCHitTest);
}

void THintWindow::CreateParams(TCreateParams& Params) {
    TCustomControl::CreateParams(Params);
    Params.Style = wm::WS_POPUP | wm::WS_BORDER;
    Params.ExStyle = wm::WS_EX_TOOLWINDOW | wm::WS_EX_TOPMOST | wm::WS_EX_NOACTIVATE;
    Params.WndParent = nullptr;
    Params.WindowClass.style |= wm::CS_SAVEBITS;
}

TRect THintWindow::CalcHintRect(int MaxWidth, const std::string& AHint, void* /*AData*/) {
    TRect r{0, 0, MaxWidth, 0};
    // Measured in the font Paint draws it in.
    Canvas()->Font()->Assign(Font());
    HDC dc = Canvas()->Handle();
    gdi::DrawText(dc, AHint, &r, gdi::DT_CALCRECT | gdi::DT_LEFT | gdi::DT_WORDBREAK | gdi::DT_NOPREFIX);
    Canvas()->Refresh();
    r.Right += 6;
    r.Bottom += 2;
    return r;
}

void THintWindow::ActivateHint(TRect Rect, const std::string& AHint) {
    SetText(AHint);
    // Kept on the screen.
    const int screenW = Screen ? Screen->Width() : Rect.Right, screenH = Screen ? Screen->Height() : Rect.Bottom;
    if (Rect.Right > screenW) gdi::OffsetRect(Rect, screenW - Rect.Right, 0);
    if (Rect.Bottom > screenH) gdi::OffsetRect(Rect, 0, screenH - Rect.Bottom);
    if (Rect.Left < 0) gdi::OffsetRect(Rect, -Rect.Left, 0);
    if (Rect.Top < 0) gdi::OffsetRect(Rect, 0, -Rect.Top);
    SetBoundsRect(Rect);
    wm::SetWindowPos(Handle(), wm::HWND_TOPMOST, Rect.Left, Rect.Top, Rect.Width(), Rect.Height(),
                     wm::SWP_SHOWWINDOW | wm::SWP_NOACTIVATE);
    Invalidate();
    wm::UpdateWindow(Handle());
}

void THintWindow::ActivateHintData(TRect Rect, const std::string& AHint, void* /*AData*/) {
    ActivateHint(Rect, AHint);
}

void THintWindow::ReleaseHandle() {
    if (HandleAllocated()) wm::ShowWindow(Handle(), wm::SW_HIDE);
}

void THintWindow::Paint() {
    TRect r = ClientRect();
    gdi::InflateRect(r, -2, 0);
    Canvas()->Font()->Assign(Font());
    gdi::SetBkMode(Canvas()->Handle(), gdi::TRANSPARENT);
    gdi::SetTextColor(Canvas()->Handle(), gdi::ColorToRGB(Font()->Color()));
    gdi::SelectObject(Canvas()->Handle(), Canvas()->Font()->Handle());
    gdi::DrawText(Canvas()->Handle(), Text(), &r, gdi::DT_LEFT | gdi::DT_WORDBREAK | gdi::DT_NOPREFIX);
}

void THintWindow::WMNCHitTest(TMessage& Message) {
    Message.Result = wm::HTTRANSPARENT;
}

// ---- TScreen -----------------------------------------------------------------------------------------------------

TScreen::TScreen(TComponent* AOwner) : TComponent(AOwner) {
    if (!Screen) Screen = this;
}

TScreen::~TScreen() {
    if (Screen == this) Screen = nullptr;
}

int TScreen::Width() const {
    wm::Backend* b = wm::CurrentBackend();
    return b ? b->ScreenRect().Width() : 0;
}

int TScreen::Height() const {
    wm::Backend* b = wm::CurrentBackend();
    return b ? b->ScreenRect().Height() : 0;
}

TRect TScreen::WorkAreaRect() const {
    TRect r;
    if (!wm::SystemParametersInfo(wm::SPI_GETWORKAREA, 0, &r, 0)) r = {0, 0, Width(), Height()};
    return r;
}

TCustomForm* TScreen::CustomForms(int Index) const {
    if (Index < 0 || Index >= FormCount()) throw rtl::EListError(rtl::Format("List index out of bounds (%d)", Index));
    return forms_[static_cast<size_t>(Index)];
}

TForm* TScreen::Forms(int Index) const {
    return static_cast<TForm*>(CustomForms(Index));
}

TForm* TScreen::ActiveForm() const {
    return static_cast<TForm*>(activeForm_);
}

TWinControl* TScreen::ActiveControl() const {
    return activeForm_ ? activeForm_->FocusedControl() : nullptr;
}

void TScreen::AddForm(TCustomForm* Form) {
    if (std::find(forms_.begin(), forms_.end(), Form) == forms_.end()) forms_.push_back(Form);
}

void TScreen::RemoveForm(TCustomForm* Form) {
    forms_.erase(std::remove(forms_.begin(), forms_.end(), Form), forms_.end());
    if (activeForm_ == Form) {
        activeForm_ = nullptr;
        OnActiveFormChange(this);
    }
}

// The form that now holds the focus goes to the front of Forms.
void TScreen::SetFocusedForm(TCustomForm* Form, TWinControl*) {
    auto it = std::find(forms_.begin(), forms_.end(), Form);
    if (it != forms_.end() && it != forms_.begin()) std::rotate(forms_.begin(), it, it + 1);
    const bool formChanged = activeForm_ != Form;
    activeForm_ = Form;
    if (formChanged) OnActiveFormChange(this);
    OnActiveControlChange(this);
}

TCursor TScreen::Cursor() const {
    return ScreenCursor();
}

void TScreen::SetCursor(TCursor Value) {
    if (Value == ScreenCursor()) return;
    SetScreenCursor(Value);
    // Shown at once where the pointer is.
    TPoint p;
    wm::GetCursorPos(&p);
    if (HWND h = wm::WindowFromPoint(p)) {
        const LRESULT hit = wm::SendMessage(h, wm::WM_NCHITTEST, 0, wm::MAKELPARAM(p.X, p.Y));
        wm::SendMessage(h, wm::WM_SETCURSOR, reinterpret_cast<WPARAM>(h), wm::MAKELPARAM(static_cast<int>(hit), 0));
    }
}

wm::HCURSOR TScreen::Cursors(TCursor Index) const {
    return CursorHandle(Index);
}

void TScreen::SetCursors(TCursor Index, wm::HCURSOR Handle) {
    RegisterCursor(Index, Handle);
}

// ---- TApplication ------------------------------------------------------------------------------------------------

TApplication::TApplication(TComponent* AOwner) : TComponent(AOwner) {
    if (!Application) Application = this;
    if (!Screen) {
        new TScreen(nullptr);
        ownsScreen_ = true;
    }
    SetHandleExceptionProc([this](TObject* Sender) { HandleException(Sender); });
}

TApplication::~TApplication() {
    // The forms go first (while the application and the screen still answer them), the last made first.
    Destroying();
    DestroyComponents();
    if (hintWindow_) {
        TObject* hint = hintWindow_;
        hintWindow_ = nullptr;
        Free(hint);
    }
    if (handle_) wm::DeallocateHWnd(handle_);
    SetHandleExceptionProc(nullptr);
    if (ownsScreen_ && Screen) {
        TScreen* s = Screen;
        Free(s);
    }
    if (Application == this) Application = nullptr;
}

HWND TApplication::Handle() {
    if (!handle_) {
        handle_ = wm::AllocateHWnd([this](TMessage& Message) { WndProc(Message); });
        // The application window's system menu offers what the program's button on the task bar does: restore,
        // minimise and close.
        const wm::HMENU menu = wm::GetSystemMenu(handle_, false);
        for (wm::WPARAM command : {wm::SC_MAXIMIZE, wm::SC_SIZE, wm::SC_MOVE})
            wm::DeleteMenu(menu, static_cast<wm::UINT>(command), wm::MF_BYCOMMAND);
    }
    return handle_;
}

void TApplication::FormCreated(TComponent* Instance) {
    auto* form = dynamic_cast<TForm*>(Instance);
    if (!mainForm_ && form) {
        form->HandleNeeded();
        mainForm_ = form;
    }
}

std::string TApplication::Title() const {
    if (!title_.empty()) return title_;
    std::string exe = ExeName();
    const size_t slash = exe.find_last_of('/');
    if (slash != std::string::npos) exe = exe.substr(slash + 1);
    const size_t dot = exe.find_last_of('.');
    return dot == std::string::npos ? exe : exe.substr(0, dot);
}

std::string TApplication::ExeName() const {
    return rtl::ExecutablePath();
}

// ---- the loop ----------------------------------------------------------------------------------------------------

void TApplication::Run() {
    if (mainForm_ && ShowMainForm) {
        try {
            mainForm_->SetVisible(true);
        } catch (...) {
            HandleException(this);
        }
    }
    while (!terminated_) {
        wm::MSG msg;
        bool handled = false;
        try {
            handled = ProcessMessage(msg);
        } catch (...) {
            HandleException(this);
            continue;
        }
        if (!handled && !terminated_) Idle();
    }
}

void TApplication::ProcessMessages() {
    wm::MSG msg;
    while (ProcessMessage(msg)) {
    }
}

void TApplication::HandleMessage() {
    wm::MSG msg;
    if (!ProcessMessage(msg)) Idle();
}

void TApplication::Terminate() {
    wm::PostQuitMessage(0);
}

void TApplication::Minimize() {
    if (mainForm_ && mainForm_->HandleAllocated() && !wm::IsIconic(mainForm_->Handle()))
        wm::SendMessage(mainForm_->Handle(), wm::WM_SYSCOMMAND, wm::SC_MINIMIZE, 0);
}

void TApplication::Restore() {
    if (mainForm_ && mainForm_->HandleAllocated() && wm::IsIconic(mainForm_->Handle()))
        wm::SendMessage(mainForm_->Handle(), wm::WM_SYSCOMMAND, wm::SC_RESTORE, 0);
}

bool TApplication::ProcessMessage(wm::MSG& Msg) {
    if (!wm::PeekMessage(&Msg, nullptr, 0, 0, wm::PM_REMOVE)) return false;
    if (Msg.message == wm::WM_QUIT) {
        terminated_ = true;
        return true;
    }
    bool handled = false;
    OnMessage(Msg, handled);
    IsHintMsg(Msg);
    if (!handled && !IsMDIMsg(Msg) && !IsKeyMsg(Msg)) {
        wm::TranslateMessage(&Msg);
        wm::DispatchMessage(&Msg);
    }
    return true;
}

// Idle time: the hint follows the pointer, OnIdle runs (Done false asks for more idle calls without waiting), then
// the loop waits for the next message.
void TApplication::Idle() {
    TPoint p;
    wm::GetCursorPos(&p);
    if (DropDownOpen()) {
        // No hint over or beside an open list; the status keeps its text, and once the list has closed the control
        // under the pointer gives its hint again after the pause.
        CancelHint();
        hintCursorRect_ = {};
    } else {
        HintMouseMessage(FindDragTarget(p, true), p);
    }
    bool done = true;
    try {
        OnIdle(this, done);
    } catch (...) {
        HandleException(this);
    }
    if (done && !terminated_) wm::WaitMessage();
}

// The keys of an MDI frame's children: Ctrl+F6 (Ctrl+Tab) goes to the next child, Ctrl+F4 closes the active one.
bool TApplication::IsMDIMsg(wm::MSG& Msg) {
    if (Msg.message != wm::WM_KEYDOWN && Msg.message != wm::WM_SYSKEYDOWN) return false;
    if (!mainForm_ || mainForm_->FormStyle() != fsMDIForm || !mainForm_->ClientHandle()) return false;
    if (wm::GetKeyState(wm::VK_CONTROL) >= 0 || wm::GetKeyState(wm::VK_MENU) < 0) return false;
    TForm* child = mainForm_->ActiveMDIChild();
    if (!child || !child->HandleAllocated()) return false;
    HWND focus = wm::GetFocus();
    if (focus != child->Handle() && !wm::IsChild(child->Handle(), focus)) return false;
    if (Msg.wParam == wm::VK_F6 || Msg.wParam == wm::VK_TAB) {
        wm::SendMessage(mainForm_->ClientHandle(), wm::WM_MDINEXT, 0, wm::GetKeyState(wm::VK_SHIFT) < 0 ? 1 : 0);
        return true;
    }
    if (Msg.wParam == wm::VK_F4) {
        wm::PostMessage(child->Handle(), wm::WM_SYSCOMMAND, wm::SC_CLOSE, 0);
        return true;
    }
    return false;
}

// A key goes to the shortcuts first: the context menus of the focused control and its parents, the form's (its
// OnShortCut and its menu), then the main form's while it is enabled (an MDI child's keys reach the frame's menu);
// then to its control before dispatch (vcl::IsKeyMsg: Tab, arrows, Enter, Escape and characters that the focused
// control does not want become the form's dialog keys and characters).
bool TApplication::IsKeyMsg(wm::MSG& Msg) {
    if (Msg.message == wm::WM_KEYDOWN || Msg.message == wm::WM_SYSKEYDOWN) {
        // While a drag runs the keys are its own (Escape cancels it).
        if (detail::DragKeyDown(TMessage{Msg.message, Msg.wParam, Msg.lParam, 0})) return true;
        TWinControl* control = nullptr;
        for (HWND h = Msg.hwnd; h && !control; h = wm::GetParent(h)) control = FindControl(h);
        if (TCustomForm* form = control ? GetParentForm(control) : nullptr) {
            TMessage key{Msg.message, Msg.wParam, Msg.lParam, 0};
            for (TControl* c = control; c; c = c->Parent())
                if (TPopupMenu* popup = c->PopupMenu(); popup && popup->IsShortCut(key)) return true;
            if (form->IsShortCut(key)) return true;
            if (mainForm_ && mainForm_ != form && mainForm_->HandleAllocated() &&
                wm::IsWindowEnabled(mainForm_->Handle()) && mainForm_->IsShortCut(key))
                return true;
        }
    }
    return vcl::IsKeyMsg(Msg);
}

// ---- exceptions and message boxes --------------------------------------------------------------------------------

void TApplication::HandleException(TObject* Sender) {
    try {
        throw;
    } catch (const rtl::EAbort&) {
        // A silent exception: the operation just ends.
    } catch (const rtl::Exception& e) {
        if (OnException)
            OnException(Sender, e);
        else
            ShowException(e);
    } catch (const std::exception& e) {
        rtl::Exception wrapped(e.what());
        if (OnException)
            OnException(Sender, wrapped);
        else
            ShowException(wrapped);
    } catch (...) {
        rtl::Exception wrapped("");
        if (OnException)
            OnException(Sender, wrapped);
        else
            ShowException(wrapped);
    }
}

void TApplication::ShowException(const rtl::Exception& E) {
    std::string text = E.Message;
    if (!text.empty() && static_cast<unsigned char>(text.back()) > '.') text += '.';
    MessageBox(text, Title(), wm::MB_OK | wm::MB_ICONSTOP);
}

int TApplication::MessageBox(const std::string& Text, const std::string& Caption, UINT Flags) {
    HWND owner = wm::GetActiveWindow();
    if (!owner && mainForm_ && mainForm_->HandleAllocated()) owner = mainForm_->Handle();
    return wm::MessageBox(owner, Text.c_str(), Caption.empty() ? Title().c_str() : Caption.c_str(), Flags);
}

// ---- the application's window ------------------------------------------------------------------------------------

void TApplication::HookMainWindow(TWindowHook Hook) {
    hooks_.push_back(std::make_shared<TWindowHook>(std::move(Hook)));
}

void TApplication::UnhookMainWindow(const TWindowHook& Hook) {
    for (auto it = hooks_.begin(); it != hooks_.end(); ++it)
        if (**it == Hook) {
            hooks_.erase(it);
            return;
        }
}

void TApplication::WndProc(TMessage& Message) {
    try {
        // A copy: a hook may add or remove hooks.
        std::vector<std::shared_ptr<TWindowHook>> hooks = hooks_;
        for (const auto& hook : hooks)
            if ((*hook)(Message)) return;
        if (Message.Msg == wm::WM_TIMER && Message.WParam == Application_HintTimer) {
            HintTimerExpired();
            return;
        }
        Message.Result = wm::DefWindowProc(handle_, Message.Msg, Message.WParam, Message.LParam);
    } catch (...) {
        HandleException(this);
    }
}

// ---- hints -------------------------------------------------------------------------------------------------------

void TApplication::SetHint(const std::string& Value) {
    if (hint_ == Value) return;
    hint_ = Value;
    OnHint(this);
}

void TApplication::SetShowHint(bool Value) {
    if (showHint_ == Value) return;
    showHint_ = Value;
    if (!Value) CancelHint();
}

void TApplication::Notification(TComponent* AComponent, TOperation Operation) {
    TComponent::Notification(AComponent, Operation);
    if (Operation != opRemove) return;
    if (AComponent == hintControl_) {
        hintControl_ = nullptr;
        HideHint();
        StopHintTimer();
    }
    if (AComponent == mainForm_) mainForm_ = nullptr;
}

void TApplication::StartHintTimer(int Ms) {
    wm::SetTimer(Handle(), Application_HintTimer, static_cast<UINT>(std::max(Ms, 1)));
    hintTimerOn_ = true;
}

void TApplication::StopHintTimer() {
    if (hintTimerOn_ && handle_) wm::KillTimer(handle_, Application_HintTimer);
    hintTimerOn_ = false;
}

void TApplication::HideHint() {
    if (hintActive_ && hintWindow_) hintWindow_->ReleaseHandle();
    if (hintActive_) {
        wm::Backend* b = wm::CurrentBackend();
        hintHiddenAt_ = b ? b->GetClock().Now() : 0;
    }
    hintActive_ = false;
}

// The hint goes and stays away while the pointer stays on the same control (after a click or a key).
void TApplication::CancelHint() {
    HideHint();
    StopHintTimer();
}

// The control under the pointer: a new one changes Hint (its long hint) and starts the wait for the hint window
// (short when a hint was shown a moment ago). Within one control the pointer leaving the rectangle the hint was
// given for (a grid's cell) starts the wait again.
void TApplication::HintMouseMessage(TControl* Control, TPoint ScreenPos) {
    if (Control && Control->ComponentState().Contains(csDesigning)) Control = nullptr;
    if (Control == hintControl_) {
        if (!Control || !Control->ShowHint()) return;
        const TPoint p = Control->ScreenToClient(ScreenPos);
        if (gdi::PtInRect(hintCursorRect_, p)) return;
        HideHint();
        StopHintTimer();
        hintPos_ = ScreenPos;
        RestartHintTimer(Control);
        return;
    }
    HideHint();
    StopHintTimer();
    if (hintControl_) hintControl_->RemoveFreeNotification(this);
    hintControl_ = Control;
    hintPos_ = ScreenPos;
    SetHint(Control ? GetLongHint(GetHint(Control)) : std::string());
    if (!Control) return;
    Control->FreeNotification(this);
    RestartHintTimer(Control);
}

void TApplication::RestartHintTimer(TControl* Control) {
    hintCursorRect_ = Control->ClientRect();
    if (!showHint_ || !Control->ShowHint()) return;
    wm::Backend* b = wm::CurrentBackend();
    const int64_t now = b ? b->GetClock().Now() : 0;
    int pause = now - hintHiddenAt_ <= HintShortPause * 4 ? HintShortPause : HintPause;
    Control->Perform(CM_HINTSHOWPAUSE, hintActive_ ? 1 : 0, reinterpret_cast<LPARAM>(&pause));
    StartHintTimer(pause);
}

void TApplication::IsHintMsg(wm::MSG& Msg) {
    if (!hintActive_) return;
    switch (Msg.message) {
    case wm::WM_LBUTTONDOWN:
    case wm::WM_RBUTTONDOWN:
    case wm::WM_MBUTTONDOWN:
    case wm::WM_NCLBUTTONDOWN:
    case wm::WM_KEYDOWN:
    case wm::WM_SYSKEYDOWN:
    case wm::WM_ACTIVATE:
    case wm::WM_MOUSEWHEEL: CancelHint(); break;
    default: break;
    }
}

void TApplication::HintTimerExpired() {
    StopHintTimer();
    if (hintActive_) {
        HideHint();
        return;
    }
    if (hintControl_ && !DropDownOpen()) ShowHintFor(hintControl_);
}

void TApplication::ShowHintFor(TControl* Control) {
    TPoint cursor;
    wm::GetCursorPos(&cursor);
    THintInfo info;
    info.HintControl = Control;
    info.HintWindowClass = ClassOf<THintWindow>();
    // Below the pointer's hot spot, as far as the pointer is tall.
    info.HintPos = {cursor.X, cursor.Y + 20};
    info.HintMaxWidth = Screen ? Screen->Width() : 1024;
    info.HintColor = HintColor;
    info.CursorRect = Control->ClientRect();
    info.CursorPos = Control->ScreenToClient(cursor);
    info.HideTimeout = HintHidePause;
    info.HintStr = GetShortHint(GetHint(Control));
    const bool refused = Control->Perform(CM_HINTSHOW, 0, reinterpret_cast<LPARAM>(&info)) != 0;
    hintCursorRect_ = info.CursorRect;
    if (refused || info.HintStr.empty()) return;
    // A control may ask for a window class of its own: the window is made anew when the class changes.
    if (hintWindow_ && info.HintWindowClass && hintWindow_->ClassType() != info.HintWindowClass) {
        hintWindow_->ReleaseHandle();
        delete hintWindow_;
        hintWindow_ = nullptr;
    }
    if (!hintWindow_) {
        TClass cls = info.HintWindowClass && info.HintWindowClass->CanCreateComponent() ? info.HintWindowClass
                                                                                        : ClassOf<THintWindow>();
        hintWindow_ = dynamic_cast<THintWindow*>(cls->CreateComponent(nullptr));
        if (!hintWindow_) hintWindow_ = new THintWindow(nullptr);
    }
    hintWindow_->SetColor(info.HintColor);
    TRect r = hintWindow_->CalcHintRect(info.HintMaxWidth, info.HintStr, info.HintData);
    gdi::OffsetRect(r, info.HintPos.X, info.HintPos.Y);
    hintWindow_->ActivateHintData(r, info.HintStr, info.HintData);
    hintActive_ = true;
    StartHintTimer(info.HideTimeout);
}

} // namespace vcl
