// The drop-down edit base (LMDCustomExtCombo.h): the arrow button, opening and closing, and the keys and messages
// that drive them.
#include "controls/LMDCustomExtCombo.h"

#include "controls/LMDButtonLayout.h"
#include "controls/LMDSpecialButton.h"
#include "controls/LMDSpeedButton.h"
#include "platform/vcl/Messages.h"
#include "platform/wm/InputCodes.h"
#include "platform/wm/Messages.h"
#include "platform/wm/Window.h"

using namespace vcl;

// ---- life ---------------------------------------------------------------------------------------------------------

TLMDCustomExtCombo::TLMDCustomExtCombo(TComponent* AOwner) : TLMDCustomMaskEdit(AOwner) {
    TLMDSpecialButton* arrow = CustomButtons()->Add();
    BeginUpdate();
    SetCustomButtonStyle(ubsCombo);
    // ExtCombo_ArrowButton and DoThemeChanged look this button up again as item 0 of
    // CustomButtons, so the arrow has to stay the first entry.
    if (TLMDSpeedButton* b = arrow->Button()) {
        b->SetStyle(ubsCombo);
        b->SetCtlXP(CtlXP());
        TLMDButtonLayout* layout = b->ButtonLayout();
        layout->SetArrow(true);
        layout->SetArrowSize(4);
        layout->SetArrowIndent(0);
        b->OnMouseDown = TMouseEvent(this, &TLMDCustomExtCombo::DoBtnMouseDown);
    }
    EndUpdate(false);
    // One press of the arrow reaches the edit twice: first as OnMouseDown, where DoBtnMouseDown
    // closes an open list, then as this click. justClosed_ carries the news from the first to the
    // second, so that the click does not open the list again.
    arrow->OnClick = [this](TObject*, int) { DoDropDownClick(nullptr); };
}

TLMDCustomExtCombo::~TLMDCustomExtCombo() {
    Free(control_);
    control_ = nullptr;
}

void TLMDCustomExtCombo::DescribeClass(TClassBuilder& p) {
    p.Message(wm::WM_KEYDOWN, &TLMDCustomExtCombo::WMKeyDown);
    p.Message(wm::WM_SYSKEYDOWN, &TLMDCustomExtCombo::WMSysKeyDown);
    p.Message(wm::WM_CHAR, &TLMDCustomExtCombo::WMChar);
    p.Message(wm::WM_KILLFOCUS, &TLMDCustomExtCombo::WMKillFocus);
    p.Message(CM_CANCELMODE, &TLMDCustomExtCombo::CMCancelMode);
    p.Message(wm::WM_CANCELMODE, &TLMDCustomExtCombo::WMCancelMode);
    p.Message(wm::WM_GETDLGCODE, &TLMDCustomExtCombo::WMGetDlgCode);
}

void TLMDCustomExtCombo::Publish(TClassBuilder& p, std::initializer_list<std::string_view> Names) {
    using C = TLMDCustomExtCombo;
    // The names are taken one at a time, and a name not known here goes to the base as a list of
    // one, so the properties are registered in the order the descendant gave them.
    for (std::string_view name : Names) {
        if (name == "CustomButtonsStyle")
            p.Prop("CustomButtonsStyle", &C::CustomButtonsStyle, &C::SetCustomButtonStyle).Default(ubsCombo);
        else if (name == "OnDropDown")
            p.Prop("OnDropDown", &C::OnDropDown);
        else
            TLMDCustomMaskEdit::Publish(p, {name});
    }
}

// The control is hidden before it gets its parent, so that it does not appear inside the edit.
// ModifyControl runs last, when control_ and its parent are both set and an override can work with
// them.
void TLMDCustomExtCombo::CreateAndSetup() {
    control_ = CreateControl();
    control_->SetVisible(false);
    control_->SetParent(this);
    ModifyControl();
}

// Gives nullptr when there is no custom button or the first one has no button control;
// CMCancelMode therefore tests the sender for null before it compares.
TControl* TLMDCustomExtCombo::ExtCombo_ArrowButton() const {
    TLMDSpecialButton* arrow = CustomButtons()->Count() > 0 ? CustomButtons()->GetItem(0) : nullptr;
    return arrow ? arrow->Button() : nullptr;
}

void TLMDCustomExtCombo::DoThemeChanged() {
    TLMDCustomMaskEdit::DoThemeChanged();
    if (TLMDSpecialButton* arrow = CustomButtons()->Count() > 0 ? CustomButtons()->GetItem(0) : nullptr)
        arrow->SetCtlXP(CtlXP());
}

// ---- opening and closing ------------------------------------------------------------------------------------------

void TLMDCustomExtCombo::Open() {
    DoDropDownClick(nullptr);
}

void TLMDCustomExtCombo::DropDown() {
    if (OnDropDown) OnDropDown(this);
}

void TLMDCustomExtCombo::DoDropDownClick(TObject*) {
    // A refusal by CanDropDown comes before the mark is looked at, so it leaves justClosed_ as it
    // is.
    if (!CanDropDown()) return;
    if (justClosed_) {
        justClosed_ = false;
        return;
    }
    if (dropped_) {
        Close(false);
        return;
    }
    // The edit needs the focus because the floating window never gets it: the list hears only the
    // keys that WMKeyDown and WMChar pass on.
    if (CanFocus() && !Focused()) SetFocus();
    BeforeDropDown();
    dropped_ = true;
    // CreateAndSetup calls ModifyControl, so one opening runs either ModifyControl or
    // ReModifyControl, never both. After this step control_ is set, and the lines below rely on
    // that.
    if (control_)
        ReModifyControl();
    else
        CreateAndSetup();
    // A control with no height of its own shows one text row.
    if (control_->Height() <= 4) {
        // The canvas may still hold another font, so the edit's own is set before measuring. "Wq"
        // has both a tall letter and one that reaches below the line.
        Canvas()->SetFont(Font());
        control_->SetHeight(Canvas()->TextHeight("Wq") + 2);
    }
    // Under the edit, overlapping its bottom 2 pixels; above it, ending at its top, when the screen ends first.
    gdi::TPoint p = ClientToScreen({0, Height() - 2});
    // With a screen 768 high, an edit 21 high whose top is at 700 and a list 100 high, p.Y is 719
    // and the list would end at 819. It moves to 719 - 21 - 100 + 2 = 600 and so ends at 700, the
    // top of the edit.
    if (p.Y + control_->Height() > gdi::GetSystemMetrics(gdi::SM_CYSCREEN))
        p.Y = p.Y - Height() - control_->Height() + 2;
    // OnDropDown fires while the list is still hidden but dropped_ is already true, so a handler
    // can fill the list before it is seen.
    DropDown();
    ExtCombo_ShowFloating(p);
    control_->SetVisible(true);
    DisplayControl();
}

void TLMDCustomExtCombo::ExtCombo_ShowFloating(const gdi::TPoint& At) {
    const wm::HWND h = control_->Handle();
    // Only the window changes its parent; the control's Parent property stays the edit. As a child
    // window of the edit the list would be clipped to the edit's area.
    wm::SetParent(h, wm::GetDesktopWindow());
    wm::SetWindowLong(h, wm::GWL_EXSTYLE,
                      wm::GetWindowLong(h, wm::GWL_EXSTYLE) | wm::WS_EX_TOOLWINDOW | wm::WS_EX_NOACTIVATE);
    const auto style = static_cast<wm::DWORD>(wm::GetWindowLong(h, wm::GWL_STYLE));
    wm::SetWindowLong(h, wm::GWL_STYLE, static_cast<wm::LONG>((style & ~wm::WS_CHILD) | wm::WS_POPUP | wm::WS_BORDER));
    // SWP_FRAMECHANGED makes the window take up the styles set just above, the border among them.
    wm::SetWindowPos(h, wm::HWND_TOPMOST, At.X, At.Y, control_->Width(), control_->Height(),
                     wm::SWP_NOACTIVATE | wm::SWP_SHOWWINDOW | wm::SWP_FRAMECHANGED);
}

void TLMDCustomExtCombo::Close(bool AcceptIt) {
    if (!dropped_) return;
    // Each cancelling close sets the mark, since the close may come from the arrow's press with a
    // click still to follow. WMChar, WMKillFocus, CMCancelMode and MouseDown clear it again,
    // because no arrow click belongs to their closes.
    if (!AcceptIt) justClosed_ = true;
    // While the edit is losing the focus the list closes without taking it back: the focus goes where it was sent.
    if (!losingFocus_ && CanFocus() && !Focused()) SetFocus();
    // Accept and Cancel run while the list is still shown and Dropped() still answers true, so a
    // descendant can read the choice from the control.
    if (AcceptIt)
        Accept();
    else
        Cancel();
    if (control_) {
        // Asking for Handle() would create a window only to hide it, hence the test.
        if (control_->HandleAllocated())
            wm::SetWindowPos(control_->Handle(), nullptr, 0, 0, 0, 0,
                             wm::SWP_NOMOVE | wm::SWP_NOSIZE | wm::SWP_NOZORDER | wm::SWP_NOACTIVATE |
                                 wm::SWP_HIDEWINDOW);
        control_->SetVisible(false);
    }
    dropped_ = false;
    if (MouseCapture()) SetMouseCapture(false);
}

void TLMDCustomExtCombo::DoBtnMouseDown(TObject*, TMouseButton, TShiftState, int, int) {
    if (dropped_) Close(false);
}

// ---- keys, mouse and messages -------------------------------------------------------------------------------------

void TLMDCustomExtCombo::WMKeyDown(TMessage& Message) {
    // An open list gets the key first, and the edit's inherited handler gets it afterwards as
    // well. The opening keys below count only while the list is closed.
    if (dropped_) {
        if (control_) control_->Perform(Message.Msg, Message.WParam, Message.LParam);
    } else {
        switch (Message.WParam) {
        case wm::VK_UP: DoUpKey(); break;
        case wm::VK_DOWN:
            if (downKeyMode_)
                DoDownKey();
            else
                DoDropDownClick(nullptr);
            break;
        case wm::VK_F4: DoDropDownClick(nullptr); break;
        }
    }
    DispatchFrom(ClassOf<inherited>(), Message);
}

// Alt+Down opens and closes the drop-down, as every drop-down field of the desktop does.
void TLMDCustomExtCombo::WMSysKeyDown(TMessage& Message) {
    if (Message.WParam == wm::VK_DOWN) {
        DoDropDownClick(nullptr);
        Message.Result = 0;
        return;
    }
    DispatchFrom(ClassOf<inherited>(), Message);
}

void TLMDCustomExtCombo::WMChar(TMessage& Message) {
    if (dropped_) {
        // The control sees the character before Enter or Escape closes the list, so it can still
        // react to it while open.
        if (control_) control_->Perform(Message.Msg, Message.WParam, Message.LParam);
        if (Message.WParam == 3 || Message.WParam == wm::VK_ESCAPE) {
            Close(false);
            justClosed_ = false;
        } else if (Message.WParam == wm::VK_RETURN) {
            Close(true);
        }
    }
    DispatchFrom(ClassOf<inherited>(), Message);
}

void TLMDCustomExtCombo::WMKillFocus(TMessage& Message) {
    if (dropped_) {
        // Close reads this flag and then leaves the focus alone. It is reset on an exception too,
        // since a flag left set would keep every later close from giving the focus back.
        losingFocus_ = true;
        try {
            Close(false);
        } catch (...) {
            losingFocus_ = false;
            throw;
        }
        losingFocus_ = false;
    }
    justClosed_ = false;
    DispatchFrom(ClassOf<inherited>(), Message);
}

// A press elsewhere (or a menu coming up) closes an open list, and ends the mark also when the list closed before by
// cancelling from outside: a mark left set would swallow the next arrow press.
void TLMDCustomExtCombo::CMCancelMode(TMessage& Message) {
    // CM_CANCELMODE brings the control that was pressed in LParam, or null when there is none.
    // Presses on the edit, in the list or on the arrow are left out here: MouseDown, the list
    // itself and DoBtnMouseDown deal with them.
    auto* sender = reinterpret_cast<TControl*>(Message.LParam);
    if (sender == this) return;
    if (control_ && (sender == control_ || (sender && control_->ContainsControl(sender)))) return;
    if (sender && sender == ExtCombo_ArrowButton()) return;
    Close(false);
    justClosed_ = false;
}

void TLMDCustomExtCombo::WMCancelMode(TMessage& Message) {
    if (dropped_) Close(false);
    DispatchFrom(ClassOf<inherited>(), Message);
}

void TLMDCustomExtCombo::WMGetDlgCode(TMessage& Message) {
    // The inherited handler answers first and the flag is added to its result. With
    // DLGC_WANTALLKEYS the dialog's own key handling leaves Enter, Escape and the arrow keys to
    // the edit.
    DispatchFrom(ClassOf<inherited>(), Message);
    Message.Result |= wm::DLGC_WANTALLKEYS;
}

void TLMDCustomExtCombo::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    // No arrow click follows a press on the edit, so the mark is cleared at once; the press then
    // goes on to the base as usual.
    if (dropped_) {
        Close(false);
        justClosed_ = false;
    }
    TLMDCustomMaskEdit::MouseDown(Button, Shift, X, Y);
}
