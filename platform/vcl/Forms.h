// Everything between a control and a running program: scrolling containers (TScrollingWinControl, TScrollBox), forms
// (TCustomForm, TForm: modal loops, closing, the MDI frame and its children), the screen (TScreen), the application
// object (TApplication: the message loop, idle time, hints, the exception display) and the hint window.
//
// Forms, as the framework has them:
// - A form class loads its description first thing in its constructor (InitInheritedComponent). Forms are made with
//   New<TFoo>(Owner) (or Application->CreateForm), so that OnCreate runs once the object is whole and a description
//   that says Visible = True shows the form before construction returns (its OnShow, and the OnShow of the tab
//   sheets it shows, run inside the construction). Every form is listed in Screen->Forms while it exists, the form
//   that last had the focus first.
// - Close: CloseQuery (an MDI frame asks its children first, then OnCloseQuery), then OnClose with the default
//   action (caHide; an MDI child caMinimize when it has a minimise box, else caNone). caFree frees the form through
//   Release: a posted CM_RELEASE, so a form closed inside one of its own handlers (or by a command that walks the MDI
//   children) is freed only after that handler or command has returned. Closing the main form ends the program.
// - ShowModal disables the program's other top-level windows, shows the form and runs a nested message loop until
//   ModalResult is set (a button, or Close, which sets mrCancel); the modal form is then closed (CloseQuery, OnClose:
//   caNone keeps the loop going, caFree releases it) and hidden, and the windows come back enabled. A modal form
//   freed while its loop runs ends it with mrCancel; an exception out of the loop is shown and the loop goes on.
// - An MDI frame (FormStyle fsMDIForm) owns the MDI client window of the window layer; its MDI children
//   (fsMDIChild) are child windows of that client with frames and captions drawn by the layer, always visible.
// - OnShow runs before the window appears (a handler that moves the form decides where it shows); an exception
//   escaping OnShow or OnHide is shown by the application's exception display and the showing goes on.
//
// The application object is made once by the program (or a test) and registers itself as Application; it makes the
// Screen. Exceptions that escape a message handler, a handler run by the loop, or OnShow go to
// Application->HandleException, which shows them in a message box through the backend (OnException replaces that);
// the loop goes on. EAbort is silent.
//
// A form's Menu is its menu bar: the form's window shows it (the window layer keeps its room), paints it after its
// frame, enters it on a click or the menu keys, hears which item is selected (the item's long hint becomes the
// application's Hint), and asks it for the shortcut keys that reach the form.
//
// Not here: the menus themselves and the standard controls, dialogs (their own headers), the page control
// (PageControl.h), the timer (Timer.h).
//
// Sources: Forms.cpp (forms, modal and MDI), Forms_Application.cpp (the application, the screen, hints),
// Forms_Scrolling.cpp (scrolling controls).
#pragma once

#include "platform/vcl/Controls.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vcl {

class TCustomForm;
class TForm;
class TMainMenu;
class TApplication;
class TScreen;
class TScrollingWinControl;

// ---- scroll bars of scrolling controls ---------------------------------------------------------------------------

VCL_ENUM(TScrollBarKind, sbHorizontal, sbVertical)

// One of the two scroll bars of a scrolling control: a Range (the extent of what can be scrolled, in pixels) and a
// Position (how far it is scrolled). The bar shows while Visible and the range exceeds the client extent; Position
// stays within 0 .. Range - client extent. Setting Range turns the control's AutoScroll off; with AutoScroll the
// control works the range out from its children (see TScrollingWinControl).
class TControlScrollBar : public TPersistent {
    VCL_CLASS(TControlScrollBar, TPersistent)
public:
    TControlScrollBar(TScrollingWinControl* Control, TScrollBarKind Kind);
    static void DescribeClass(TClassBuilder& p);
    void Assign(TPersistent* Source) override;
    TPersistent* GetOwner() const override;

    TScrollBarKind Kind() const { return kind_; }
    int Increment() const { return increment_; }
    void SetIncrement(int Value) { increment_ = Value; }
    int Margin() const { return margin_; }
    void SetMargin(int Value);
    int Position() const { return position_; }
    void SetPosition(int Value);
    int Range() const { return range_; }
    void SetRange(int Value);
    bool Tracking() const { return tracking_; }
    void SetTracking(bool Value) { tracking_ = Value; }
    bool Visible() const { return visible_; }
    void SetVisible(bool Value);
    // Whether the bar shows now (visible and something to scroll).
    bool IsScrollBarVisible();
    // The position the window's bar holds.
    int ScrollPos();
    // The client extent along the bar.
    int ClientExtent();
    bool IsRangeStored() const;

private:
    friend class TScrollingWinControl;
    void DoSetRange(int Value);
    void Update();
    void ScrollMessage(TMessage& Message);
    TScrollingWinControl* control_;
    TScrollBarKind kind_;
    int increment_ = 8;
    int margin_ = 0;
    int position_ = 0;
    int range_ = 0;
    bool tracking_ = false;
    bool visible_ = true;
};

// A windowed control whose children scroll under two scroll bars. With AutoScroll the ranges are the extent of the
// children that are not aligned to the far side (a child's right or bottom edge, plus the bar's Margin), worked out
// after every alignment; aligned children lay out in the whole scrollable area. Scrolling moves the children and the
// window's pixels (ScrollBy).
class TScrollingWinControl : public TWinControl {
    VCL_CLASS(TScrollingWinControl, TWinControl)
public:
    explicit TScrollingWinControl(TComponent* AOwner);
    ~TScrollingWinControl() override;
    static void DescribeClass(TClassBuilder& p);

    bool AutoScroll() const { return autoScroll_; }
    void SetAutoScroll(bool Value);
    TControlScrollBar* HorzScrollBar() const { return horz_.get(); }
    TControlScrollBar* VertScrollBar() const { return vert_.get(); }
    void SetHorzScrollBar(TControlScrollBar* Value) { horz_->Assign(Value); }
    void SetVertScrollBar(TControlScrollBar* Value) { vert_->Assign(Value); }
    // Scrolls so that the control (a descendant) lies wholly in view (its top-left corner wins when it is larger).
    void ScrollInView(TControl* AControl);
    // Moves the children and the window's pixels by the deltas.
    void ScrollBy(int DeltaX, int DeltaY);
    void DisableAutoRange() { ++autoRangeCount_; }
    void EnableAutoRange();

    // TScrollingWinControl::Publish plus AutoScroll HorzScrollBar VertScrollBar.
    static void Publish(TClassBuilder& p, std::initializer_list<std::string_view> Names);

protected:
    void AlignControls(TControl* AControl, TRect& Rect) override;
    void AdjustClientRect(TRect& Rect) override;
    void CreateWnd() override;
    virtual bool AutoScrollEnabled() { return true; }
    void CalcAutoRange();
    void UpdateScrollBars();

    void WMSize(TMessage& Message);
    void WMHScroll(TMessage& Message);
    void WMVScroll(TMessage& Message);

private:
    friend class TControlScrollBar;
    std::unique_ptr<TControlScrollBar> horz_, vert_;
    bool autoScroll_ = true;
    int autoRangeCount_ = 0;
    bool updatingScrollBars_ = false;
};

// A scrolling container with a border (bsSingle: a sunken client edge with Ctl3D, a line without).
class TScrollBox : public TScrollingWinControl {
    VCL_CLASS(TScrollBox, TScrollingWinControl)
public:
    explicit TScrollBox(TComponent* AOwner);
    static void DescribeClass(TClassBuilder& p);

    TBorderStyle BorderStyle() const { return borderStyle_; }
    void SetBorderStyle(TBorderStyle Value);

protected:
    void CreateParams(TCreateParams& Params) override;
    void CMCtl3DChanged(TMessage& Message);

private:
    TBorderStyle borderStyle_ = bsSingle;
};

// ---- forms -------------------------------------------------------------------------------------------------------

VCL_ENUM(TBorderIcon, biSystemMenu, biMinimize, biMaximize, biHelp)
using TBorderIcons = rtl::TSet<TBorderIcon>;
VCL_ENUM(TPosition, poDesigned, poDefault, poDefaultPosOnly, poDefaultSizeOnly, poScreenCenter, poDesktopCenter,
         poMainFormCenter, poOwnerFormCenter)
VCL_ENUM(TWindowState, wsNormal, wsMinimized, wsMaximized)
VCL_ENUM(TFormStyle, fsNormal, fsMDIChild, fsMDIForm, fsStayOnTop)
VCL_ENUM(TCloseAction, caNone, caHide, caFree, caMinimize)
VCL_ENUM(TTileMode, tbHorizontal, tbVertical)

using TCloseEvent = TEvent<void(TObject* Sender, TCloseAction& Action)>;
using TCloseQueryEvent = TEvent<void(TObject* Sender, bool& CanClose)>;
// A key message the form sees before its controls (shortcuts): Handled stops it there.
using TShortCutEvent = TEvent<void(TMessage& Msg, bool& Handled)>;

namespace msg {
inline constexpr const char* SCannotShowModal = "Cannot make a visible window modal";
inline constexpr const char* SMDIChildNotVisible = "Cannot hide an MDI Child Form";
inline constexpr const char* SNoMDIForm = "Cannot create form. No MDI forms are currently active";
inline constexpr const char* SVisibleChanged = "Cannot change Visible in OnShow or OnHide";
} // namespace msg

class TCustomForm : public TScrollingWinControl {
    VCL_CLASS(TCustomForm, TScrollingWinControl)
public:
    explicit TCustomForm(TComponent* AOwner);
    ~TCustomForm() override;
    static void DescribeClass(TClassBuilder& p);

    // ---- showing and closing ----
    void Show();
    void Hide() { SetVisible(false); }
    // Runs the form modally; returns the ModalResult that ended it. Raises EInvalidOperation "Cannot make a visible
    // window modal" for a visible, disabled, MDI child or already modal form.
    virtual int ShowModal();
    void Close();
    // Whether the form may close: an MDI frame's children first, then OnCloseQuery.
    virtual bool CloseQuery();
    // Frees the form once the messages queued now have been handled.
    void Release();
    TModalResult ModalResult() const { return modalResult_; }
    void SetModalResult(TModalResult Value) { modalResult_ = Value; }
    bool Modal() const { return modal_; }
    // The form's own activation (its window, or as the active MDI child).
    bool Active() const { return active_; }

    // ---- appearance ----
    TFormBorderStyle BorderStyle() const { return borderStyle_; }
    void SetBorderStyle(TFormBorderStyle Value);
    TBorderIcons BorderIcons() const { return borderIcons_; }
    void SetBorderIcons(TBorderIcons Value);
    // A strip of that many pixels in the form's colour between the window's edge (or its frame) and its client
    // area, which the client size leaves out (the line around a frameless splash). Never below 0.
    int BorderWidth() const { return borderWidth_; }
    void SetBorderWidth(int Value);
    TPosition Position() const { return position_; }
    void SetPosition(TPosition Value) { position_ = Value; }
    TWindowState WindowState() const { return windowState_; }
    void SetWindowState(TWindowState Value);
    TFormStyle FormStyle() const { return formStyle_; }
    void SetFormStyle(TFormStyle Value);
    int PixelsPerInch() const { return pixelsPerInch_; }
    void SetPixelsPerInch(int Value) { pixelsPerInch_ = Value; }
    int TextHeight() const { return textHeight_; }
    void SetTextHeight(int Value) { textHeight_ = Value; }
    TCanvas* Canvas() const { return canvas_.get(); }
    // The client area's size (without a window: what the frame of the form's border would leave); setting it sizes
    // the form around it (a negative value keeps that side).
    TPoint ClientSize() const;
    void SetClientSize(int Width, int Height);

    // ---- focus and keys ----
    TWinControl* ActiveControl() const { return activeControl_; }
    // Raises EInvalidOperation "Cannot focus a disabled or invisible window" for a control that cannot take it
    // while the form is shown.
    void SetActiveControl(TWinControl* Control);
    bool KeyPreview() const { return keyPreview_; }
    void SetKeyPreview(bool Value) { keyPreview_ = Value; }
    // Shortcut keys the form takes before its controls: OnShortCut, then the shortcuts of its menu.
    virtual bool IsShortCut(TMessage& Message);

    // ---- the menu bar ----
    TMainMenu* Menu() const { return menu_; }
    void SetMenu(TMainMenu* Value);
    void FocusControl(TWinControl* Control) override;
    bool SetFocusedControl(TWinControl* Control) override;
    void DefocusControl(TWinControl* Control, bool Removing) override;
    bool WantsKeyPreview() const override { return keyPreview_; }

    // ---- MDI ----
    // The MDI client window of an MDI frame (made with the frame's window), else null.
    HWND ClientHandle() const { return clientHandle_; }
    TForm* ActiveMDIChild();
    int MDIChildCount();
    // "List index out of bounds (%d)" for a bad index.
    TForm* MDIChildren(int Index);
    void Next();
    void Previous();
    void Cascade();
    void Tile();
    void ArrangeIcons();
    TTileMode TileMode = tbHorizontal;

    void DefaultHandler(TMessage& Message) override;
    void AfterConstruction() override;
    void BeforeDestruction() override;
    void Loaded() override;
    void Notification(TComponent* AComponent, TOperation Operation) override;
    // Written as a root, the form's children are its controls, then the components it owns that have no parent
    // (menus, image lists, data sources, timers ...).
    void GetChildren(const TGetChildProc& Proc, TComponent* Root) override;

    TNotifyEvent OnActivate;
    TNotifyEvent OnCreate;
    TNotifyEvent OnDeactivate;
    TNotifyEvent OnDestroy;
    TNotifyEvent OnHide;
    TNotifyEvent OnPaint;
    TNotifyEvent OnShow;
    TCloseEvent OnClose;
    TCloseQueryEvent OnCloseQuery;
    TShortCutEvent OnShortCut;

protected:
    void CreateParams(TCreateParams& Params) override;
    void CreateWnd() override;
    void DestroyWindowHandle() override;
    void AlignControls(TControl* AControl, TRect& Rect) override;
    void PaintWindow(HDC DC) override;
    void VisibleChanging() override;
    // Without a window, the room of the menu bar counts as frame.
    TPoint AnchorClientSize() override;
    // An MDI frame's client area belongs to its MDI client: it never scrolls.
    bool AutoScrollEnabled() override { return formStyle_ != fsMDIForm; }
    virtual void DoCreate();
    virtual void DoDestroy();
    virtual void DoShow();
    virtual void DoHide();
    virtual void DoClose(TCloseAction& Action);
    virtual void Activate();
    virtual void Deactivate();
    virtual void Paint();

    void WMClose(TMessage& Message);
    void WMActivate(TMessage& Message);
    void WMMDIActivate(TMessage& Message);
    void WMSize(TMessage& Message);
    void CMShowingChanged(TMessage& Message);
    void CMActivate(TMessage& Message);
    void CMDeactivate(TMessage& Message);
    void CMRelease(TMessage& Message);
    void CMDialogKey(TMessage& Message);
    void WMNCPaint(TMessage& Message);
    void WMNCCalcSize(TMessage& Message);
    void WMSysCommand(TMessage& Message);
    void WMMenuSelect(TMessage& Message);
    // An action without a handler of its own (LParam): offered to the active control, then to the form, and by an
    // MDI frame to its active child; Result 1 when taken.
    void CMActionExecute(TMessage& Message);
    void CMActionUpdate(TMessage& Message);

private:
    friend class TApplication;
    void SetPositionOnShow();
    void ApplyClientSize();
    void JoinMdiFrame();
    void CloseModal();
    void ClientWndProc(TMessage& Message);
    void SetActive(bool Value);
    HWND OwnerWindow();

    TFormBorderStyle borderStyle_ = bsSizeable;
    TBorderIcons borderIcons_{biSystemMenu, biMinimize, biMaximize};
    int borderWidth_ = 0;
    TPosition position_ = poDesigned;
    TWindowState windowState_ = wsNormal;
    TFormStyle formStyle_ = fsNormal;
    TWinControl* activeControl_ = nullptr;
    bool keyPreview_ = false;
    int pixelsPerInch_ = 96;
    int textHeight_ = 13;
    TModalResult modalResult_ = mrNone;
    // The owner a modal form had before its loop made the window it opened from its owner.
    struct ModalOwner {
        HWND Before = nullptr;
        bool WasTopmost = false;
        bool Changed = false;
    };
    ModalOwner OwnModalBy(HWND active);
    void RestoreOwner(const ModalOwner& owner);
    bool modal_ = false;
    bool* modalGone_ = nullptr; // set when the form goes during its ShowModal loop
    bool active_ = false;
    bool showingHandlers_ = false; // OnShow or OnHide is running
    bool released_ = false;
    bool destroyFired_ = false;
    int pendingClientWidth_ = -1, pendingClientHeight_ = -1;
    HWND clientHandle_ = nullptr;
    TMainMenu* menu_ = nullptr;
    wm::WNDPROC clientInstance_;
    wm::WNDPROC defClientProc_;
    std::unique_ptr<TControlCanvas> canvas_;
};

class TForm : public TCustomForm {
    VCL_CLASS(TForm, TCustomForm)
public:
    explicit TForm(TComponent* AOwner) : TCustomForm(AOwner) {}
    static void DescribeClass(TClassBuilder& p);
};

// The form a control is on (its topmost parent when that is a form), or nullptr.
TCustomForm* GetParentForm(TControl* Control);

// ---- the screen --------------------------------------------------------------------------------------------------

// The screen and the program's forms: sizes (from the backend), the work area, the forms (the one that last had the
// focus first), the active form and control, the screen cursor (crDefault: each control's own; anything else shows
// everywhere, as during a long operation) and the cursors by number.
class TScreen : public TComponent {
    VCL_CLASS(TScreen, TComponent)
public:
    explicit TScreen(TComponent* AOwner);
    ~TScreen() override;

    int Width() const;
    int Height() const;
    TRect WorkAreaRect() const;
    int WorkAreaLeft() const { return WorkAreaRect().Left; }
    int WorkAreaTop() const { return WorkAreaRect().Top; }
    int WorkAreaWidth() const { return WorkAreaRect().Width(); }
    int WorkAreaHeight() const { return WorkAreaRect().Height(); }
    int DesktopWidth() const { return Width(); }
    int DesktopHeight() const { return Height(); }
    int PixelsPerInch() const { return 96; }

    int FormCount() const { return static_cast<int>(forms_.size()); }
    // "List index out of bounds (%d)" for a bad index.
    TForm* Forms(int Index) const;
    int CustomFormCount() const { return FormCount(); }
    TCustomForm* CustomForms(int Index) const;
    TForm* ActiveForm() const;
    TCustomForm* ActiveCustomForm() const { return activeForm_; }
    TWinControl* ActiveControl() const;

    TCursor Cursor() const;
    void SetCursor(TCursor Value);
    // The cursor shown for a cursor number (the system's for the built-in numbers, a registered one, else the arrow).
    wm::HCURSOR Cursors(TCursor Index) const;
    void SetCursors(TCursor Index, wm::HCURSOR Handle);

    TNotifyEvent OnActiveControlChange;
    TNotifyEvent OnActiveFormChange;

private:
    friend class TCustomForm;
    void AddForm(TCustomForm* Form);
    void RemoveForm(TCustomForm* Form);
    void SetFocusedForm(TCustomForm* Form, TWinControl* Control);
    std::vector<TCustomForm*> forms_;
    TCustomForm* activeForm_ = nullptr;
};

// ---- the hint window ---------------------------------------------------------------------------------------------

// The small pop-up that shows a control's short hint: a frameless window with a line border, in the info colours.
class THintWindow : public TCustomControl {
    VCL_CLASS(THintWindow, TCustomControl)
public:
    explicit THintWindow(TComponent* AOwner);
    static void DescribeClass(TClassBuilder& p);

    // Shows the hint with its bounds at Rect (screen coordinates); ReleaseHandle hides it.
    virtual void ActivateHint(TRect Rect, const std::string& AHint);
    // The same with the data the control that asked for the hint gave along (THintInfo::HintData).
    virtual void ActivateHintData(TRect Rect, const std::string& AHint, void* AData);
    // The bounds a hint needs at (0, 0), its lines wrapped at MaxWidth; AData as for ActivateHintData.
    virtual TRect CalcHintRect(int MaxWidth, const std::string& AHint, void* AData = nullptr);
    void ReleaseHandle();

protected:
    void CreateParams(TCreateParams& Params) override;
    void Paint() override;
    void WMNCHitTest(TMessage& Message);
};

// What the application asks a control with CM_HINTSHOW (LParam points here; a non-zero result shows no hint) before
// its hint window shows, filled with the defaults: the control may change the text, the window's place (screen),
// its width limit and class (a THintWindow descendant), the data handed to that window, and the rectangle (client
// coordinates) within which the pointer keeps this hint: leaving it asks again.
struct THintInfo {
    TControl* HintControl = nullptr;
    TClass HintWindowClass = nullptr;
    TPoint HintPos;
    int HintMaxWidth = 0;
    TColor HintColor = gdi::clInfoBk;
    TRect CursorRect;
    TPoint CursorPos;
    int HideTimeout = 0;
    std::string HintStr;
    void* HintData = nullptr;
};

// The part of a hint before "|" (the short hint, shown in the hint window) and after it (the long one, shown in the
// status line); a hint without "|" is both.
std::string GetShortHint(const std::string& Hint);
std::string GetLongHint(const std::string& Hint);
// A control's hint, or its nearest parent's that has one.
std::string GetHint(TControl* Control);

// ---- the application ---------------------------------------------------------------------------------------------

using TExceptionEvent = TEvent<void(TObject* Sender, const rtl::Exception& E)>;
using TIdleEvent = TEvent<void(TObject* Sender, bool& Done)>;
using TMessageEvent = TEvent<void(wm::MSG& Msg, bool& Handled)>;
// A hook on the application window's messages: true takes the message (the window's own handling is skipped). A hook
// bound to an object's method (TWindowHook(this, &TFoo::Hook)) is unhooked by an equal one; a lambda cannot be.
using TWindowHook = TEvent<bool(TMessage& Message)>;

class TApplication : public TComponent {
    VCL_CLASS(TApplication, TComponent)
public:
    // The first application made becomes Application (and makes Screen when there is none).
    explicit TApplication(TComponent* AOwner);
    ~TApplication() override;

    void Initialize() {}
    // The hidden window of the application (a message-only window).
    HWND Handle();

    // Creates a form (or data module) owned by the application; the first form becomes the main form and gets its
    // window. Reference is set once the construction has succeeded.
    template <class T> void CreateForm(T*& Reference) {
        Reference = nullptr;
        T* instance = New<T>(this);
        Reference = instance;
        FormCreated(instance);
    }
    TForm* MainForm() const { return mainForm_; }
    bool ShowMainForm = true;

    // The message loop: shows the main form and handles messages until Terminate (WM_QUIT).
    void Run();
    // Handles every message waiting now.
    void ProcessMessages();
    // Handles one message, or runs the idle time and waits for one.
    void HandleMessage();
    void Terminate();
    bool Terminated() const { return terminated_; }
    // The main form minimised (the desktop shows its icon), and brought back at its place and size with what it
    // showed; as the desktop's own minimise button and the system menu do.
    void Minimize();
    void Restore();

    // The exception now being handled (call inside a catch): OnException, else ShowException. EAbort is ignored.
    void HandleException(TObject* Sender);
    // A message box with the exception's text (a full stop added when it ends otherwise) titled with Title.
    void ShowException(const rtl::Exception& E);
    // A message box through the backend, owned by the active form; Caption empty: the title.
    int MessageBox(const std::string& Text, const std::string& Caption, UINT Flags);

    // Hooks run newest last; unhooking removes the first hook equal to the one given.
    void HookMainWindow(TWindowHook Hook);
    void UnhookMainWindow(const TWindowHook& Hook);

    std::string Title() const;
    void SetTitle(const std::string& Value) { title_ = Value; }
    std::string ExeName() const;

    // Hints: Hint is the long hint of the control under the mouse (setting it fires OnHint); the hint window shows a
    // control's short hint after HintPause ms of rest (HintShortPause when one was shown just before) for
    // HintHidePause ms. The control may change the pause (CM_HINTSHOWPAUSE, LParam an int*, WParam whether a hint
    // shows now) and what shows (CM_HINTSHOW, THintInfo).
    const std::string& Hint() const { return hint_; }
    void SetHint(const std::string& Value);
    bool ShowHint() const { return showHint_; }
    void SetShowHint(bool Value);
    int HintPause = 500;
    int HintShortPause = 50;
    int HintHidePause = 2500;
    TColor HintColor = gdi::clInfoBk;
    void CancelHint();
    void HideHint();
    THintWindow* HintWindow() const { return hintWindow_; }
    // What the loop calls for every mouse move: the control under the mouse decides Hint and the hint window.
    void HintMouseMessage(TControl* Control, TPoint ScreenPos);

    TExceptionEvent OnException;
    TNotifyEvent OnHint;
    TIdleEvent OnIdle;
    TMessageEvent OnMessage;
    TNotifyEvent OnActivate;
    TNotifyEvent OnDeactivate;

    void Notification(TComponent* AComponent, TOperation Operation) override;

private:
    friend class TCustomForm;
    void FormCreated(TComponent* Instance);
    bool ProcessMessage(wm::MSG& Msg);
    void Idle();
    bool IsKeyMsg(wm::MSG& Msg);
    bool IsMDIMsg(wm::MSG& Msg);
    void IsHintMsg(wm::MSG& Msg);
    void WndProc(TMessage& Message);
    void HintTimerExpired();
    void StartHintTimer(int Ms);
    void StopHintTimer();
    void ShowHintFor(TControl* Control);
    void RestartHintTimer(TControl* Control);

    HWND handle_ = nullptr;
    TForm* mainForm_ = nullptr;
    bool terminated_ = false;
    std::string title_;
    std::string hint_;
    bool showHint_ = true;
    std::vector<std::shared_ptr<TWindowHook>> hooks_;
    THintWindow* hintWindow_ = nullptr;
    TControl* hintControl_ = nullptr;
    TPoint hintPos_;
    TRect hintCursorRect_;    // client coordinates of hintControl_: moving out of it asks for the hint again
    bool hintActive_ = false; // the hint window shows
    bool hintTimerOn_ = false;
    bool ownsScreen_ = false;
    int64_t hintHiddenAt_ = -1000000;
};

extern TApplication* Application;
extern TScreen* Screen;

// A drop-down: a list, calendar or menu shown in a popup window of its own, which is neither a form nor a hint.
bool IsDropDown(HWND Window);
// Whether a drop-down (other than Apart, when given) shows.
bool DropDownOpen(HWND Apart = nullptr);

} // namespace vcl
