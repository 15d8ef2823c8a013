// The check box edit: TCustomDBCheckBoxEh reading its state from the field (or its own value), toggling on clicks,
// the space bar and its accelerator, writing the state back when the record is updated, and painting its box through
// the library's button painter with the caption beside it. The value lists of non-Boolean fields are
// TDBCheckBoxRulesEh's (DBCtrlsEh_Number.cpp).
#include "grid/DBCtrlsEh.h"

#include "platform/gdi/Dc.h"
#include "platform/gdi/Draw.h"
#include "platform/rtl/SysUtils.h"
#include "platform/vcl/Messages.h"
#include "platform/wm/Input.h"
#include "platform/wm/InputCodes.h"
#include "platform/wm/Queue.h"
#include "platform/wm/StdControls.h"
#include "platform/wm/Window.h"

using namespace vcl;

// Each callback below goes through the data link, so the link is created first and gets its
// control and handlers before it is given a value. The owner is passed to the base, but the link
// and the canvas belong to this object and go in the destructor.
TCustomDBCheckBoxEh::TCustomDBCheckBoxEh(TComponent* AOwner) : TButtonControl(AOwner) {
    canvas_ = std::make_unique<TControlCanvas>();
    canvas_->SetControl(this);
    // Nothing is typed into a check box: where an input method would compose the session's text, it is switched off.
    if (rtl::SysLocaleFarEast()) SetImeMode(imDisable);
    // The bounds are set in code so that a new box has a usable size, 97 by 17, before any stored
    // properties are applied.
    SetBounds(Left(), Top(), 97, 17);
    SetTabStop(true);
    // Without csDoubleClicks the second press of a quick pair counts as an ordinary press, so fast
    // clicking keeps toggling. csReplicatable allows the control to be painted as a copy, the case
    // that Paint handles through csPaintCopy.
    SetControlStyle(ControlStyle() - csDoubleClicks + csReplicatable);
    dataLink_ = std::make_unique<TFieldDataLinkEh>();
    dataLink_->Control = this;
    dataLink_->OnDataChange = TNotifyEvent(this, &TCustomDBCheckBoxEh::DataChange);
    dataLink_->OnUpdateData = TNotifyEvent(this, &TCustomDBCheckBoxEh::InternalUpdateData);
    // The box's own value starts as the number 0, not as Null: GetFieldState reads 0 as unchecked,
    // while Null would come out grayed.
    dataLink_->SetValue(rtl::Variant(0));
}

// The handlers are detached before the data source is let go, because dropping the source can
// raise a data change, which would otherwise run DataChange on a half-destroyed control.
TCustomDBCheckBoxEh::~TCustomDBCheckBoxEh() {
    dataLink_->OnDataChange = nullptr;
    dataLink_->OnUpdateData = nullptr;
    dataLink_->SetDataSource(nullptr);
    dataLink_.reset();
    canvas_.reset();
}

// Forgets a data source that is being destroyed, so that the link keeps no dangling pointer. The
// dataLink_ test comes before DataSource() for the times when the link does not exist, such as the
// end of the destructor.
void TCustomDBCheckBoxEh::Notification(TComponent* AComponent, TOperation Operation) {
    TButtonControl::Notification(AComponent, Operation);
    if (Operation == opRemove && dataLink_ && AComponent == DataSource()) SetDataSource(nullptr);
}

// ---- properties -----------------------------------------------------------------------------------------------------

void TCustomDBCheckBoxEh::SetAlignment(vcl::TAlignment Value) {
    // Leaving early on an equal value matters more here than in a setter that just repaints, since
    // RecreateWnd destroys and rebuilds the window.
    if (alignment_ == Value) return;
    alignment_ = Value;
    RecreateWnd();
}

void TCustomDBCheckBoxEh::SetAlwaysShowBorder(bool Value) {
    if (alwaysShowBorder_ == Value) return;
    alwaysShowBorder_ = Value;
    Invalidate();
}

void TCustomDBCheckBoxEh::SetFlat(bool Value) {
    if (flat_ == Value) return;
    flat_ = Value;
    RecreateWnd();
}

void TCustomDBCheckBoxEh::SetDataSource(db::TDataSource* Value) {
    dataLink_->SetDataSource(Value);
    // Asks the source to announce its destruction, which Notification answers by clearing the
    // link. Without it a source owned by another form could vanish unnoticed.
    if (Value) Value->FreeNotification(this);
}

void TCustomDBCheckBoxEh::SetDataField(const std::string& Value) {
    dataLink_->SetFieldName(Value);
}

// The same field text can mean another state once the checked value changes, so the state is read
// again at once. That also replaces a toggle not yet posted with the state of the field and clears
// modified_.
void TCustomDBCheckBoxEh::SetValueChecked(const std::string& Value) {
    valueChecked_ = Value;
    DataChange(this);
}

void TCustomDBCheckBoxEh::SetValueUnchecked(const std::string& Value) {
    valueUnchecked_ = Value;
    DataChange(this);
}

// ---- data -----------------------------------------------------------------------------------------------------------

TCheckBoxState TCustomDBCheckBoxEh::GetFieldState() {
    if (DataIndepended()) {
        const rtl::Variant& value = dataLink_->DataIndependentValue();
        if (VarEquals(value, rtl::Variant(true))) return cbChecked;
        // The number 0 is accepted beside false because the constructor stores 0 as the initial
        // own value.
        if (VarEquals(value, rtl::Variant(false)) || VarEquals(value, rtl::Variant(0))) return cbUnchecked;
        // Whatever is neither true, false nor 0 shows as grayed, including the Null that
        // InternalUpdatePostData stores for the grayed state.
        return cbGrayed;
    }
    db::TField* field = dataLink_->Field();
    // No field gives unchecked and a null field gives grayed. The null test must come before the
    // Boolean one, or a null Boolean would be reported as a definite value.
    if (!field) return cbUnchecked;
    if (field->IsNull()) return cbGrayed;
    if (field->DataType() == db::ftBoolean) return field->AsBoolean() ? cbChecked : cbUnchecked;
    return TDBCheckBoxRulesEh::StateOfText(field->Text(), valueChecked_, valueUnchecked_);
}

// InternalSetState raises modified_ when the state changes, so the flag is cleared after it: a
// value loaded from the data is not an edit by the user.
void TCustomDBCheckBoxEh::DataChange(TObject*) {
    InternalSetState(GetFieldState());
    modified_ = false;
}

// The one place that changes state_. It keeps the window's check mark, the click event, the
// picture and modified_ in step, and does nothing when the state stays the same, so reloading an
// equal value raises no click.
void TCustomDBCheckBoxEh::InternalSetState(TCheckBoxState Value) {
    if (state_ == Value) return;
    state_ = Value;
    // The enum value is sent unconverted, so its order has to match the check values of a Windows
    // button: 0 unchecked, 1 checked, 2 indeterminate.
    if (HandleAllocated()) wm::SendMessage(Handle(), wm::BM_SETCHECK, static_cast<wm::WPARAM>(state_), 0);
    // Calls the base's Click by name. This class's own Click calls Toggle, which would come back
    // here and change the state a second time.
    if (!ClicksDisabled()) TButtonControl::Click();
    Invalidate();
    modified_ = true;
}

// Moves to the next state, provided the link agrees to edit. With allowGrayed_ the round is
// unchecked, grayed, checked, unchecked. Without it the box swaps between unchecked and checked,
// and a box grayed by a null field goes to checked and cannot return to grayed by toggling.
void TCustomDBCheckBoxEh::Toggle() {
    if (!dataLink_->Edit()) return;
    switch (state_) {
    case cbUnchecked: InternalSetState(allowGrayed_ ? cbGrayed : cbChecked); break;
    case cbChecked: InternalSetState(cbUnchecked); break;
    case cbGrayed: InternalSetState(cbChecked); break;
    }
    // Marks the link as changed after the new state is in place, so whatever reacts to the mark
    // already sees it. The field itself is written later, by UpdateData.
    dataLink_->Modified();
    Invalidate();
}

// Setting the state from code is handed to the link as two steps, showing the state and writing it
// out. The second is the same UpdateData that a user's edit goes through, so OnUpdateData applies
// here too.
void TCustomDBCheckBoxEh::SetState(TCheckBoxState Value) {
    dataLink_->WriteThrough(
        DataIndepended(), [&] { InternalSetState(Value); }, [this] { UpdateData(); });
}

bool TCustomDBCheckBoxEh::PostDataEvent() {
    return dataLink_->PostDataEvent(OnUpdateData);
}

// Gives the OnUpdateData event the first chance to post; the default posting runs when
// PostDataEvent answers false. If either throws, modified_ stays set, so the edit still counts as
// pending.
void TCustomDBCheckBoxEh::UpdateData() {
    if (!PostDataEvent()) InternalUpdatePostData();
    modified_ = false;
}

void TCustomDBCheckBoxEh::InternalUpdateData(TObject*) {
    UpdateData();
}

// The reverse of GetFieldState: grayed is written as Null or a cleared field, and checked and
// unchecked as a Boolean or as the text chosen from the value lists. A state written here is meant
// to read back as the same state.
void TCustomDBCheckBoxEh::InternalUpdatePostData() {
    if (DataIndepended()) {
        dataLink_->SetValue(state_ == cbGrayed ? rtl::Null() : rtl::Variant(state_ == cbChecked));
        return;
    }
    db::TField* field = dataLink_->Field();
    if (!field) return;
    if (state_ == cbGrayed)
        field->Clear();
    else if (field->DataType() == db::ftBoolean)
        field->SetAsBoolean(state_ == cbChecked);
    else
        field->SetText(TDBCheckBoxRulesEh::PostText(state_, valueChecked_, valueUnchecked_));
}

// ---- input ----------------------------------------------------------------------------------------------------------

void TCustomDBCheckBoxEh::WndProc(TMessage& Message) {
    // Noted before the base handles the message, so that code run by the press, such as MouseDown
    // and a repaint, already finds the button down.
    if (Message.Msg == wm::WM_LBUTTONDOWN) leftPressed_ = true;
    TButtonControl::WndProc(Message);
}

// A click asked for through the control toggles it; the click event then follows from
// InternalSetState, once the state has really changed.
void TCustomDBCheckBoxEh::Click() {
    Toggle();
}

void TCustomDBCheckBoxEh::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TButtonControl::MouseDown(Button, Shift, X, Y);
    Invalidate();
}

void TCustomDBCheckBoxEh::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    // Cleared ahead of the base call so that handlers run by the release, and any painting they
    // cause, see the box as no longer pressed.
    if (Button == mbLeft) leftPressed_ = false;
    TButtonControl::MouseUp(Button, Shift, X, Y);
    Invalidate();
}

// The space bar just shows the box pressed here; the toggle waits for KeyUp, so holding the key
// down and repeating it does not flip the state over and over.
void TCustomDBCheckBoxEh::KeyDown(uint16_t& Key, TShiftState Shift) {
    TButtonControl::KeyDown(Key, Shift);
    if (Key == wm::VK_SPACE) {
        spacePressed_ = true;
        Invalidate();
    }
}

void TCustomDBCheckBoxEh::KeyUp(uint16_t& Key, TShiftState Shift) {
    TButtonControl::KeyUp(Key, Shift);
    // spacePressed_ must have been set by a KeyDown in this box. A space pressed in another
    // control and released after the focus moved here does not toggle.
    if (Key == wm::VK_SPACE && spacePressed_) {
        spacePressed_ = false;
        Toggle();
        Invalidate();
    }
}

void TCustomDBCheckBoxEh::KeyPress(char32_t& Key) {
    TButtonControl::KeyPress(Key);
    if (Key == 8 || Key == ' ') {
        // Puts the link into editing as soon as the key is typed. The answer is not needed here,
        // because Toggle asks again before changing anything.
        dataLink_->Edit();
    } else if (Key == 27) {
        // Escape throws the pending change away by having the link reload its value. The key is
        // then zeroed so that nothing after this handles it.
        dataLink_->Reset();
        Key = 0;
    }
}

void TCustomDBCheckBoxEh::CMDialogChar(TMessage& Message) {
    if (IsAccel(static_cast<char32_t>(Message.WParam), Caption()) && CanFocus()) {
        SetFocus();
        // SetFocus can fail to move the focus, for instance when the control being left refuses
        // its value. The box toggles just when the focus arrived, but the accelerator counts as
        // handled either way.
        if (Focused()) Toggle();
        Message.Result = 1;
        return;
    }
    DispatchFrom(ClassOf<inherited>(), Message);
}

void TCustomDBCheckBoxEh::CMWantSpecialKey(TMessage& Message) {
    DispatchFrom(ClassOf<inherited>(), Message);
    // With an unposted change the box claims Escape, which then arrives in KeyPress and undoes the
    // change. Otherwise the key is left to the form, where it can press the Cancel button.
    if (Message.WParam == wm::VK_ESCAPE && modified_) Message.Result = 1;
}

void TCustomDBCheckBoxEh::CMExit(TMessage& Message) {
    try {
        // The record is updated before the base hears of the exit. If the update throws, the focus
        // returns to the box and the exception goes on, so the base's exit handling does not run
        // for a value that was not accepted.
        dataLink_->UpdateRecord();
    } catch (...) {
        if (CanFocus()) SetFocus();
        throw;
    }
    DispatchFrom(ClassOf<inherited>(), Message);
}

void TCustomDBCheckBoxEh::CNCommand(TMessage& Message) {
    // Notifications that arrive while clicks are disabled come from a change made by code, and
    // must not toggle the box back.
    if (ClicksDisabled()) return;
    if (wm::HIWORD(static_cast<wm::DWORD>(Message.WParam)) == wm::BN_CLICKED) Toggle();
}

void TCustomDBCheckBoxEh::CMGetDataLink(TMessage& Message) {
    // Converted to the base TDataLink first, because the receiver gets a bare number and can cast
    // it back to that type alone. A derived pointer could differ from the base one.
    Message.Result = reinterpret_cast<wm::LRESULT>(static_cast<db::TDataLink*>(dataLink_.get()));
}

void TCustomDBCheckBoxEh::CMMouseEnter(TMessage& Message) {
    DispatchFrom(ClassOf<inherited>(), Message);
    mouseAbove_ = true;
    Invalidate();
}

void TCustomDBCheckBoxEh::CMMouseLeave(TMessage& Message) {
    DispatchFrom(ClassOf<inherited>(), Message);
    mouseAbove_ = false;
    Invalidate();
}

void TCustomDBCheckBoxEh::WMCancelMode(TMessage& Message) {
    DispatchFrom(ClassOf<inherited>(), Message);
    // Gives up a press that is interrupted, for example by a dialog. The capture is released
    // first, then a button-up is simulated at position -1, -1, outside the box, so that
    // leftPressed_ is cleared through MouseUp.
    if (HandleAllocated() && wm::GetCapture() == Handle()) {
        wm::ReleaseCapture();
        if (leftPressed_) Perform(wm::WM_LBUTTONUP, 0, -1);
    }
}

// Shared by the messages whose effect shows in the picture: focus, size, enabled state, caption
// and border style. The base runs first so that the repaint uses the new values.
void TCustomDBCheckBoxEh::CheckBox_Repaint(TMessage& Message) {
    DispatchFrom(ClassOf<inherited>(), Message);
    Invalidate();
}

// ---- painting -------------------------------------------------------------------------------------------------------

void TCustomDBCheckBoxEh::WMPaint(TMessage& Message) {
    SetControlState(ControlState() + csCustomPaint);
    // Clears csCustomPaint in a destructor, so the flag does not stay set when painting throws.
    struct Done {
        TCustomDBCheckBoxEh* box;
        ~Done() { box->SetControlState(box->ControlState() - csCustomPaint); }
    } done{this};
    DispatchFrom(ClassOf<inherited>(), Message);
}

void TCustomDBCheckBoxEh::WMEraseBkgnd(TMessage& Message) {
    Message.Result = 1; // Paint fills the whole control
}

void TCustomDBCheckBoxEh::PaintWindow(gdi::HDC DC) {
    canvas_->Lock();
    canvas_->SetHandle(DC);
    // Undoes the two steps above in reverse order, also when Paint throws: the device context
    // belongs to the caller and must not stay in the canvas, nor may the canvas stay locked.
    struct Release {
        TControlCanvas* canvas;
        ~Release() {
            canvas->SetHandle(nullptr);
            canvas->Unlock();
        }
    } release{canvas_.get()};
    canvas_->UpdateTextFlags();
    Paint();
}

void TCustomDBCheckBoxEh::Paint() {
    // A copy may be painted for a record other than the one being edited, so it takes its state
    // from the field rather than from state_, and shows no focus, press or hover.
    if (ControlState().Contains(csPaintCopy)) {
        DrawState(GetFieldState(), false, false, false);
        return;
    }
    // leftPressed_ alone is not enough, since the capture can be lost without a button-up.
    // Dragging off the box while holding the button also draws it released, whereas the space bar
    // shows it pressed wherever the mouse is.
    const bool leftDown = leftPressed_ && HandleAllocated() && wm::GetCapture() == Handle();
    const bool pressed = (mouseAbove_ && leftDown) || spacePressed_;
    DrawState(state_, Focused(), pressed, mouseAbove_);
}

TAlignment TCustomDBCheckBoxEh::GetControlsAlignment() const {
    return UseRightToLeftAlignment() && alignment_ == taRightJustify ? taLeftJustify : taRightJustify;
}

// Fills the background, splits the client area between box and caption, then draws both. The fill
// has to cover the whole client area because WMEraseBkgnd erases nothing.
void TCustomDBCheckBoxEh::DrawState(TCheckBoxState AState, bool AFocused, bool APressed, bool AActive) {
    canvas_->Brush()->SetColor(Color());
    const gdi::TRect client = GetClientRect();
    canvas_->FillRect(client);
    gdi::TRect box, caption;
    // The caption on the left: left-justified left to right, right-justified right to left.
    if ((alignment_ == taLeftJustify) != UseRightToLeftAlignment()) {
        box = AdjustCheckBoxRect(client, taRightJustify, tlCenter);
        // Five pixels separate the two parts. If the box spans 84 to 97, a caption on its left
        // ends at 79; if it spans 0 to 13, a caption on its right begins at 18.
        caption = {0, 0, box.Left - 5, client.Bottom};
    } else {
        box = AdjustCheckBoxRect(client, taLeftJustify, tlCenter);
        caption = {box.Right + 5, 0, client.Right, client.Bottom};
    }
    DrawCaptionRect(caption, AFocused, APressed, AActive);
    DrawCheckBoxRect(box, AState, APressed, AActive, AFocused);
}

void TCustomDBCheckBoxEh::DrawCheckBoxRect(gdi::TRect ARect, TCheckBoxState AState, bool APressed, bool AActive,
                                           bool AFocused) {
    // The border counts as active when the mouse is over the box, it has the focus, or
    // alwaysShowBorder_ is set. In the designer a disabled box is drawn enabled.
    PaintButtonControlEh(canvas_->Handle(), ARect, Color(), bcsCheckboxEh, APressed ? 1 : 0, flat_,
                         AActive || AFocused || alwaysShowBorder_, Enabled() || ComponentState().Contains(csDesigning),
                         AState);
}

// One line of caption text in the canvas's font and colours; an ampersand marks the accelerator (underlined), as the
// check box answers that key (CMDialogChar). DT_CALCRECT only measures.
static void CheckBox_DrawCaption(vcl::TCanvas* Canvas, const std::string& Text, gdi::TRect& Rect, unsigned Flags) {
    gdi::HDC dc = Canvas->Handle();
    gdi::SelectObject(dc, Canvas->Font()->Handle());
    gdi::SetTextColor(dc, gdi::ColorToRGB(Canvas->Font()->Color()));
    gdi::SetBkColor(dc, gdi::ColorToRGB(Canvas->Brush()->Color()));
    gdi::SetBkMode(dc, Canvas->Brush()->Style() == bsSolid ? gdi::OPAQUE : gdi::TRANSPARENT);
    gdi::DrawText(dc, Text, &Rect, gdi::DT_LEFT | gdi::DT_SINGLELINE | Flags);
}

void TCustomDBCheckBoxEh::DrawCaptionRect(gdi::TRect ARect, bool AFocused, bool, bool) {
    canvas_->SetFont(Font());
    canvas_->Brush()->SetColor(Color());
    const std::string caption = Caption();
    gdi::TRect measured{0, 0, 0, 0};
    // Measures the text first, as the rectangle has to hug it for the focus frame to fit.
    CheckBox_DrawCaption(canvas_.get(), caption, measured, gdi::DT_CALCRECT);
    const gdi::TSize size{measured.Right - measured.Left, measured.Bottom - measured.Top};
    // Centres the line vertically. With a height of 17 and text 13 high, the top is 8 - 6 = 2 and
    // the bottom 15.
    gdi::TRect r{ARect.Left, Height() / 2 - size.cy / 2, ARect.Left + size.cx, 0};
    r.Bottom = r.Top + size.cy;
    if (Enabled() || ComponentState().Contains(csDesigning)) {
        CheckBox_DrawCaption(canvas_.get(), caption, r, 0);
    } else {
        const gdi::TColor color = canvas_->Font()->Color();
        // A disabled caption is drawn twice to look engraved: a light copy one pixel right and
        // down, then the gray text. The clear brush makes the text background transparent,
        // otherwise the second drawing would wipe out the first. Brush style and font colour are
        // put back afterwards.
        canvas_->Brush()->SetStyle(bsClear);
        canvas_->Font()->SetColor(gdi::clHighlightText);
        gdi::TRect light = r;
        gdi::OffsetRect(light, 1, 1);
        CheckBox_DrawCaption(canvas_.get(), caption, light, 0);
        canvas_->Font()->SetColor(gdi::clGrayText);
        CheckBox_DrawCaption(canvas_.get(), caption, r, 0);
        canvas_->Brush()->SetStyle(bsSolid);
        canvas_->Font()->SetColor(color);
    }
    r = {r.Left - 1, r.Top - 1, r.Right + 1, r.Bottom + 2};
    // The frame is slightly larger than the text, so it is clipped to the client area. The text
    // from 2 to 15 above gives a frame from 1 to 17, which just fits a height of 17.
    r = {std::max(r.Left, 0), std::max(r.Top, 0), std::min(r.Right, ClientWidth()), std::min(r.Bottom, ClientHeight())};
    if (AFocused) canvas_->DrawFocusRect(r);
}

// ---- class descriptions ---------------------------------------------------------------------------------------------

void TCustomDBCheckBoxEh::DescribeClass(TClassBuilder& p) {
    p.Message(CM_EXIT, &TCustomDBCheckBoxEh::CMExit);
    p.Message(CM_GETDATALINK, &TCustomDBCheckBoxEh::CMGetDataLink);
    p.Message(CM_DIALOGCHAR, &TCustomDBCheckBoxEh::CMDialogChar);
    p.Message(CM_MOUSEENTER, &TCustomDBCheckBoxEh::CMMouseEnter);
    p.Message(CM_MOUSELEAVE, &TCustomDBCheckBoxEh::CMMouseLeave);
    p.Message(CM_WANTSPECIALKEY, &TCustomDBCheckBoxEh::CMWantSpecialKey);
    p.Message(CN_COMMAND, &TCustomDBCheckBoxEh::CNCommand);
    p.Message(wm::WM_CANCELMODE, &TCustomDBCheckBoxEh::WMCancelMode);
    p.Message(wm::WM_PAINT, &TCustomDBCheckBoxEh::WMPaint);
    p.Message(wm::WM_ERASEBKGND, &TCustomDBCheckBoxEh::WMEraseBkgnd);
    p.Message(wm::WM_SETFOCUS, &TCustomDBCheckBoxEh::CheckBox_Repaint);
    p.Message(wm::WM_KILLFOCUS, &TCustomDBCheckBoxEh::CheckBox_Repaint);
    p.Message(wm::WM_SIZE, &TCustomDBCheckBoxEh::CheckBox_Repaint);
    p.Message(CM_ENABLEDCHANGED, &TCustomDBCheckBoxEh::CheckBox_Repaint);
    p.Message(CM_TEXTCHANGED, &TCustomDBCheckBoxEh::CheckBox_Repaint);
    p.Message(CM_CTL3DCHANGED, &TCustomDBCheckBoxEh::CheckBox_Repaint);
}

bool TCustomDBCheckBoxEh::ExecuteAction(TBasicAction* Action) {
    // The link is offered the action when the base has declined it, so an action is not carried
    // out twice.
    return TButtonControl::ExecuteAction(Action) || dataLink_->ExecuteAction(Action);
}

bool TCustomDBCheckBoxEh::UpdateAction(TBasicAction* Action) {
    return TButtonControl::UpdateAction(Action) || dataLink_->UpdateAction(Action);
}

void TDBCheckBoxEh::DescribeClass(TClassBuilder& p) {
    Publish(p, {"BiDiMode", "ParentBiDiMode"});
    Publish(p, {"Action"});
    p.Prop("Alignment", &TDBCheckBoxEh::Alignment, &TDBCheckBoxEh::SetAlignment).Default(taRightJustify);
    p.Prop("AllowGrayed", &TDBCheckBoxEh::AllowGrayed, &TDBCheckBoxEh::SetAllowGrayed).Default(false);
    p.Prop("AlwaysShowBorder", &TDBCheckBoxEh::AlwaysShowBorder, &TDBCheckBoxEh::SetAlwaysShowBorder).Default(false);
    Publish(p, {"Anchors", "Caption"});
    p.Prop<TDBCheckBoxEh>(
         "Checked", [](const TDBCheckBoxEh& c) { return c.State() == cbChecked; },
         [](TDBCheckBoxEh& c, bool v) { c.SetChecked(v); })
        .Stored(false); // State holds it
    Publish(p, {"Color", "Constraints", "Ctl3D"});
    p.Prop("DataField", &TDBCheckBoxEh::DataField, &TDBCheckBoxEh::SetDataField).Default(std::string());
    p.Prop("DataSource", &TDBCheckBoxEh::DataSource, &TDBCheckBoxEh::SetDataSource);
    Publish(p, {"DragCursor", "DragKind", "DragMode", "Enabled"});
    p.Prop("Flat", &TDBCheckBoxEh::Flat, &TDBCheckBoxEh::SetFlat).Default(false);
    Publish(p, {"Font", "ParentColor", "ParentCtl3D", "ParentFont", "ParentShowHint", "PopupMenu"});
    p.Prop("ReadOnly", &TDBCheckBoxEh::ReadOnly, &TDBCheckBoxEh::SetReadOnly).Default(false);
    Publish(p, {"ShowHint", "TabOrder", "TabStop"});
    p.Prop("State", &TDBCheckBoxEh::State, &TDBCheckBoxEh::SetState)
        .Default(cbUnchecked)
        .Stored(&TCustomDBCheckBoxEh::IsStateStored);
    p.Prop<TDBCheckBoxEh>(
         "ValueChecked", [](const TDBCheckBoxEh& c) { return c.ValueChecked(); },
         [](TDBCheckBoxEh& c, std::string v) { c.SetValueChecked(v); })
        .Default(std::string("True"));
    p.Prop<TDBCheckBoxEh>(
         "ValueUnchecked", [](const TDBCheckBoxEh& c) { return c.ValueUnchecked(); },
         [](TDBCheckBoxEh& c, std::string v) { c.SetValueUnchecked(v); })
        .Default(std::string("False"));
    Publish(p, {"Visible", "OnClick", "OnDragDrop", "OnDragOver", "OnEndDrag", "OnEnter", "OnExit", "OnKeyDown",
                "OnKeyPress", "OnKeyUp", "OnMouseDown", "OnMouseMove", "OnMouseUp", "OnStartDrag", "OnEndDock",
                "OnStartDock", "OnDblClick"});
    // The constructor turns TabStop on, and the declared default has to agree with it.
    p.Redeclare<TDBCheckBoxEh, bool>("TabStop").Default(true);
}
