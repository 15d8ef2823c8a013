// TLMDBaseGraphicButton (LMDBaseGraphicButton.h): settings, the face state machine, groups, repeat, drop-down,
// accelerator, glyph sources and the font rules.
#include "controls/LMDBaseGraphicButton.h"

#include "controls/LMDApplication.h"
#include "controls/LMDButtonLayout.h"
#include "controls/LMDContainer.h"
#include "controls/LMDCustomImageList.h"
#include "controls/LMDFXCaption.h"
#include "controls/LMDGlyph.h"
#include "controls/Lmdutils.h"
#include "platform/vcl/ActnList.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/Messages.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/wm/Input.h"
#include "platform/wm/Messages.h"
#include "platform/wm/Queue.h"

using namespace vcl;
using gdi::TRect;

// ---- life --------------------------------------------------------------------------------------------------------

TLMDBaseGraphicButton::TLMDBaseGraphicButton(TComponent* AOwner)
    : TLMDBaseControl(AOwner), buttonLayout_(new TLMDButtonLayout), fontFX_(new TLMDFxCaption), glyph_(new TLMDGlyph) {
    // Mouse capture matters to the press logic: with csCaptureMouse the release still arrives when
    // the cursor has left the button, and MouseUp is where held_ is cleared and the repeat timer
    // stopped. Leaving out csSetCaption keeps the framework from using the component's name as the
    // caption.
    TControlStyle style = ControlStyle();
    style.Include(csCaptureMouse);
    style.Include(csOpaque);
    style.Include(csDoubleClicks);
    style.Exclude(csSetCaption);
    SetControlStyle(style);
    fontFX_->OnChange = [this](TObject* Sender) { FontChange(Sender); };
    glyph_->OnChange = [this](TObject* Sender) { GetChange(Sender); };
    buttonLayout_->OnChange = [this](TObject* Sender) { GetChange(Sender); };
    SetBounds(Left(), Top(), 25, 25);
}

// The timers go first because their events point at this object. The three change handlers are
// then cut, since their lambdas capture this and a late change in a helper object would otherwise
// call into a button that is half destroyed.
TLMDBaseGraphicButton::~TLMDBaseGraphicButton() {
    DeActivateTimer(0);
    DeActivateTimer(1);
    buttonLayout_->OnChange = nullptr;
    glyph_->OnChange = nullptr;
    fontFX_->OnChange = nullptr;
}

// These message entries are how the framework reaches the private side of the class.
// CM_BUTTONPRESSED is the group broadcast sent by InformOptionSet, so removing that entry would
// let several buttons of one group stay down together.
void TLMDBaseGraphicButton::DescribeClass(TClassBuilder& p) {
    Publish(p, {"BiDiMode", "ParentBiDiMode", "OnEndDock", "OnStartDock"});
    p.Message(CM_BUTTONPRESSED, &TLMDBaseGraphicButton::CMButtonPressed);
    p.Message(CM_DIALOGCHAR, &TLMDBaseGraphicButton::CMDialogChar);
    p.Message(CM_ENABLEDCHANGED, &TLMDBaseGraphicButton::CMEnabledChanged);
    p.Message(CM_FONTCHANGED, &TLMDBaseGraphicButton::CMFontChanged);
    p.Message(CM_TEXTCHANGED, &TLMDBaseGraphicButton::CMTextChanged);
    p.Message(wm::WM_LBUTTONDBLCLK, &TLMDBaseGraphicButton::WMLButtonDblClk);
}

// Registers only the properties asked for by name, so each descendant chooses what it exposes. A
// name not matched here is passed on to the base class. Each Default must equal the field's
// initial value, because the framework leaves a property at its default out of the stored form:
// DropDownComboWidth is 12 both here and in the header.
void TLMDBaseGraphicButton::Publish(TClassBuilder& p, std::initializer_list<std::string_view> Names) {
    using C = TLMDBaseGraphicButton;
    for (std::string_view name : Names) {
        if (name == "AllowAllUp")
            p.Prop("AllowAllUp", &C::GetAllowAllUp, &C::SetAllowAllUp).Default(false);
        else if (name == "AllowMouseOver")
            p.Prop("AllowMouseOver", &C::AllowMouseOver, &C::SetAllowMouseOver).Default(false);
        else if (name == "AllowTransparency")
            p.Prop("AllowTransparency", &C::AllowTransparency, &C::SetAllowTransparency).Default(true);
        else if (name == "ButtonLayout")
            p.Prop("ButtonLayout", &C::ButtonLayout, &C::SetButtonLayout);
        else if (name == "DropDownCombo")
            p.Prop("DropDownCombo", &C::DropDownCombo, &C::SetDropDownCombo).Default(false);
        else if (name == "DropDownComboWidth")
            p.Prop("DropDownComboWidth", &C::DropDownComboWidth, &C::SetDropDownComboWidth).Default(12);
        else if (name == "DropDownIndent")
            p.Prop("DropDownIndent", &C::DropDownIndent, &C::SetDropDownIndent).Default(0);
        else if (name == "DropDownMenu")
            p.Prop("DropDownMenu", &C::DropDownMenu, &C::SetDropDown);
        else if (name == "DropDownRight")
            p.Prop("DropDownRight", &C::DropDownRight, &C::SetDropDownRight).Default(false);
        else if (name == "EnterColor")
            p.Prop("EnterColor", &C::EnterColor, &C::SetEnterColor).Default(gdi::clCaptionText).Idents(ColorIdents());
        else if (name == "EnterColorChange")
            p.Prop("EnterColorChange", &C::EnterColorChange, &C::SetEnterColorChange).Default(false);
        else if (name == "FontFX")
            p.Prop("FontFX", &C::FontFX, &C::SetFontFx);
        else if (name == "Glyph")
            p.Prop("Glyph", &C::GetGlyph, &C::SetGlyph).Stored(&C::GlyphStored);
        else if (name == "GroupIndex")
            p.Prop("GroupIndex", &C::GroupIndex, &C::SetGroupIndex).Default(0);
        else if (name == "HideHint")
            p.Prop("HideHint", &C::HideHint, &C::SetHideHint).Default(true);
        else if (name == "MultiLine")
            p.Prop("MultiLine", &C::MultiLine, &C::SetMultiLine).Default(false);
        else if (name == "NumGlyphs")
            p.Prop("NumGlyphs", &C::GetNumGlyphs, &C::SetNumGlyphs).Default(1);
        else if (name == "Pressed")
            p.Prop("Pressed", &C::Pressed, &C::SetPressed).Default(false);
        else if (name == "RepeatedClick")
            p.Prop("RepeatedClick", &C::RepeatedClick, &C::SetRepeatedClick).Default(false);
        else if (name == "RepeatingDelay")
            p.Prop("RepeatingDelay", &C::RepeatingDelay, &C::SetRepeatingDelay).Default(500);
        else if (name == "RepeatingInterval")
            p.Prop("RepeatingInterval", &C::RepeatingInterval, &C::SetRepeatingInterval).Default(100);
        else if (name == "Transparent")
            p.Prop("Transparent", &C::Transparent, &C::SetTransparent).Default(false);
        else if (name == "UseCaption")
            p.Prop("UseCaption", &C::UseCaption, &C::SetUseCaption).Default(true);
        else if (name == "UseGlobalTimer")
            p.Prop("UseGlobalTimer", &C::UseGlobalTimer, &C::SetUseGlobalTimer).Default(false);
        else if (name == "OnDropDown")
            p.Prop("OnDropDown", &C::OnDropDown);
        else
            TLMDBaseControl::Publish(p, {name});
    }
}

// ---- settings ----------------------------------------------------------------------------------------------------

void TLMDBaseGraphicButton::SetButtonLayout(TLMDButtonLayout* Value) {
    buttonLayout_->Assign(Value);
}

void TLMDBaseGraphicButton::SetFontFx(TLMDFxCaption* Value) {
    fontFX_->Assign(Value);
}

void TLMDBaseGraphicButton::SetUseCaption(bool Value) {
    if (useCaption_ == Value) return;
    useCaption_ = Value;
    GetChange(nullptr);
}

void TLMDBaseGraphicButton::SetEnterColor(gdi::TColor Value) {
    if (enterColor_ == Value) return;
    enterColor_ = Value;
    GetChange(nullptr);
}

void TLMDBaseGraphicButton::SetEnterColorChange(bool Value) {
    if (enterColorChange_ == Value) return;
    enterColorChange_ = Value;
    GetChange(nullptr);
}

void TLMDBaseGraphicButton::SetMultiLine(bool Value) {
    if (multiLine_ == Value) return;
    multiLine_ = Value;
    GetChange(nullptr);
}

void TLMDBaseGraphicButton::SetTransparent(bool Value) {
    if (transparent_ == Value) return;
    transparent_ = Value;
    // The opaque flag is the reverse of transparency: an opaque control promises to fill its whole
    // area, which a transparent face does not do.
    SetOpaqueStyle(this, !Value);
    Invalidate();
}

void TLMDBaseGraphicButton::SetDropDown(TPopupMenu* Value) {
    if (dropDownMenu_ == Value) return;
    // The free notification follows the pointer: it is withdrawn from the old menu and requested
    // from the new one. Notification relies on it to clear dropDownMenu_ when the menu is
    // destroyed first.
    if (dropDownMenu_) dropDownMenu_->RemoveFreeNotification(this);
    dropDownMenu_ = Value;
    if (Value) Value->FreeNotification(this);
    UpdateSplit();
    if (dropDownCombo_) GetChange(nullptr);
}

void TLMDBaseGraphicButton::SetDropDownCombo(bool Value) {
    if (dropDownCombo_ == Value) return;
    dropDownCombo_ = Value;
    // The strip is added to the button rather than taken from the face: a 25 wide button becomes
    // 37 with the default strip of 12, and 25 again when the option is turned off. While loading,
    // the stored width already includes the strip, so adding it again would make the button too
    // wide.
    if (!(ComponentState().Contains(csLoading)))
        SetBounds(Left(), Top(), Width() + (Value ? dropDownComboWidth_ : -dropDownComboWidth_), Height());
    UpdateSplit();
    GetChange(nullptr);
}

void TLMDBaseGraphicButton::SetDropDownComboWidth(int Value) {
    if (dropDownComboWidth_ == Value) return;
    // The resize needs the old strip width, so it must come before the assignment below. Going
    // from 12 to 16 on a 37 wide button gives 37 + 16 - 12 = 41.
    if (!ComponentState().Contains(csLoading) && dropDownCombo_)
        SetBounds(Left(), Top(), Width() + Value - dropDownComboWidth_, Height());
    dropDownComboWidth_ = Value;
    UpdateSplit();
    GetChange(nullptr);
}

void TLMDBaseGraphicButton::SetDropDownIndent(int Value) {
    if (dropDownIndent_ == Value) return;
    dropDownIndent_ = Value;
    GetChange(nullptr);
}

void TLMDBaseGraphicButton::SetDropDownRight(bool Value) {
    if (dropDownRight_ == Value) return;
    dropDownRight_ = Value;
    GetChange(nullptr);
}

// split_ is derived from two settings and has to be refreshed after a change to either. It is true
// only when a menu is set and the combo option is on; MouseDown reads it to decide where a press
// opens the menu.
void TLMDBaseGraphicButton::UpdateSplit() {
    split_ = dropDownMenu_ && dropDownCombo_;
}

// Joining a group is announced like a press. If this button is already down, the button that was
// down in the new group is released; in any case the others take over this button's AllowAllUp.
void TLMDBaseGraphicButton::SetGroupIndex(int Value) {
    if (groupIndex_ == Value) return;
    groupIndex_ = Value;
    InformOptionSet();
}

void TLMDBaseGraphicButton::SetAllowAllUp(bool Value) {
    if (allowAllUp_ == Value) return;
    allowAllUp_ = Value;
    InformOptionSet();
}

// Outside a group each value becomes false, so GroupIndex has to be set before Pressed can take
// effect. A pressed button refuses to be released unless AllowAllUp is on; the group's own release
// goes through CMButtonPressed, which does not call this method.
void TLMDBaseGraphicButton::SetPressed(bool Value) {
    if (groupIndex_ == 0) Value = false;
    if (pressed_ == Value) return;
    if (pressed_ && !allowAllUp_) return;
    pressed_ = Value;
    // The new state must be stored before the broadcast, because the receivers ask the sender for
    // Pressed() and release themselves only if it is already true. A release is not broadcast, as
    // it changes nothing for the others.
    if (Value) {
        state_ = bsOptionSet;
        Invalidate();
        InformOptionSet();
    } else {
        state_ = bsUp;
        Invalidate();
    }
}

TBitmap* TLMDBaseGraphicButton::GetGlyph() const {
    return glyph_->Glyph();
}

void TLMDBaseGraphicButton::SetGlyph(TBitmap* Value) {
    // A bitmap set by hand replaces the image list as the source. The list is unlinked before the
    // bitmap is taken, because GetIMLChange would overwrite the glyph from the list, or clear it
    // when there is no picture. During loading both settings are left as they were read.
    if (!ComponentState().Contains(csLoading) && ImageList()) SetImageList(nullptr);
    glyph_->SetGlyph(Value);
    Invalidate();
}

int TLMDBaseGraphicButton::GetNumGlyphs() const {
    return glyph_->NumGlyphs();
}

void TLMDBaseGraphicButton::SetNumGlyphs(int Value) {
    // The range is checked before the narrowing cast below. A value outside 0 to 255 is ignored
    // and the old count stays.
    if (Value < 0 || Value > 255 || glyph_->NumGlyphs() == Value) return;
    glyph_->SetNumGlyphs(static_cast<TLMDNumGlyphs>(Value));
    Repaint();
}

// Drawing, measuring and the accelerator test all read the caption through here, so turning
// UseCaption off affects the three of them alike.
std::string TLMDBaseGraphicButton::GetCaption() {
    return useCaption_ ? GetText() : std::string();
}

// ---- the state machine ---------------------------------------------------------------------------------------------

bool TLMDBaseGraphicButton::OnInactiveMdiForm() {
    auto* form = dynamic_cast<TForm*>(Owner());
    if (!form || (form->FormStyle() != fsMDIChild && form->FormStyle() != fsMDIForm)) return false;
    return wm::GetActiveWindow() == nullptr;
}

// Records the new state, repaints if the face can look different, and starts or stops the hover
// poll. An unchanged state is skipped unless Force is set, which callers use to redraw a pressed
// face as hot or cold while its state stays bsOptionSet.
void TLMDBaseGraphicButton::StateChange(TLMDButtonState NewState, bool Force) {
    // An MDI form of an application in the background keeps its faces; only the cooling after a release passes.
    if (OnInactiveMdiForm()) {
        // MouseUp sets the marker just around its last move. If the click sent the application to
        // the background, the bsMouseOver asked for there turns into bsUp, so the button does not
        // stay hot or down.
        if (NewState == bsMouseOver && mouseUpMarker_ == 1)
            NewState = bsUp;
        else
            return;
    }
    if (NewState == state_ && !Force) return;

    const int images = glyph_->NumGlyphs();
    bool repaint = true;
    // Any one of these means that hot and cold faces may differ. Only when all are false can the
    // repaint be skipped below; the state is still recorded, so the logic runs the same whether or
    // not anything is drawn.
    const bool alwaysRepaint = glyph_->Style() == gsExplorer || RepaintOnMouse() || images >= 3 ||
                               (allowMouseOver_ && enterColorChange_) || IsMultimediaButton() ||
                               ShapeButtonColorChange();
    if (!alwaysRepaint) {
        auto between = [&](TLMDButtonState a, TLMDButtonState b) {
            return (state_ == a && NewState == b) || (state_ == b && NewState == a);
        };
        if (between(bsUp, bsMouseOver)) repaint = false;
        if (images < 3 && between(bsMouseOver, bsOptionSet)) repaint = false;
    }

    const TLMDButtonState old = state_;
    // previousState_ is what a hot button falls back to. Turning hot from bsOptionSet remembers
    // bsOptionSet, so leaving restores the pressed face; turning hot from another state, such as
    // bsDown, remembers bsUp, so leaving can never bring back a held-down face.
    previousState_ = NewState == bsMouseOver && state_ != bsOptionSet ? bsUp : state_;
    state_ = NewState;

    if (repaint && Visible()) {
        // A transparent button whose CheckOptimized fails is only invalidated and waits for the
        // next paint pass; in the other cases the face is redrawn at once.
        if (transparent_ && !CheckOptimized())
            Invalidate();
        else
            Repaint();
    }

    if (allowMouseOver_) {
        // The poll lives only as long as the hot state. Pressed buttons get none, as
        // VerifyMouseOver would ignore them anyway. Asking again while it runs is harmless,
        // because ActivateTimer leaves an occupied slot alone.
        if (old == bsMouseOver && NewState != bsMouseOver) DeActivateTimer(0);
        if (NewState == bsMouseOver && !pressed_)
            ActivateTimer(0, 100, TNotifyEvent(this, &TLMDBaseGraphicButton::VerifyMouseOver));
    }
}

// The base answer is the bounding rectangle. A descendant with another shape overrides this, and
// with AllowTransparency on that answer steers hovering, pressing and releasing.
bool TLMDBaseGraphicButton::VerifyTransparency(int X, int Y) {
    return X >= 0 && X <= Width() && Y >= 0 && Y <= Height();
}

bool TLMDBaseGraphicButton::InsideClient(int X, int Y) {
    if (allowTransparency_) return VerifyTransparency(X, Y);
    const TRect r = ClientRect();
    // The right and bottom edges are outside: a client area 25 wide takes X from 0 to 24.
    return X >= r.Left && X < r.Right && Y >= r.Top && Y < r.Bottom;
}

bool TLMDBaseGraphicButton::CursorInside() {
    wm::TPoint screen{};
    wm::GetCursorPos(&screen);
    const gdi::TPoint p = ScreenToClient({screen.X, screen.Y});
    return InsideClient(p.X, p.Y);
}

// Runs every 100 ms while the button is hot and reads the real cursor position, so it also catches
// a cursor that left without any further mouse message. The move to bsUp ends the poll itself,
// through StateChange.
void TLMDBaseGraphicButton::VerifyMouseOver(TObject*) {
    if (Enabled() && !pressed_ && !CursorInside()) StateChange(bsUp, false);
}

// ---- mouse ----------------------------------------------------------------------------------------------------------

void TLMDBaseGraphicButton::MouseEnter() {
    if (allowTransparency_) return; // entering is found by the mouse moves then
    TLMDBaseControl::MouseEnter();
    if (ComponentState().Contains(csDesigning)) return;
    // The state of a pressed button does not change on entering, so a descendant that draws a hot
    // pressed face gets its repaint through a forced change to the same state.
    const bool hotOptionSet = state_ == bsOptionSet && IsHotOptionsetMode();
    if ((state_ == bsUp || hotOptionSet) && allowMouseOver_ && Enabled()) {
        if (state_ == bsOptionSet)
            StateChange(bsOptionSet, true);
        else
            StateChange(bsMouseOver, false);
    }
}

void TLMDBaseGraphicButton::MouseExit() {
    TLMDBaseControl::MouseExit();
    if (!ComponentState().Contains(csDesigning)) {
        const bool hotOptionSet = state_ == bsOptionSet && IsHotOptionsetMode();
        if (state_ == bsMouseOver || hotOptionSet) {
            if (state_ == bsOptionSet)
                StateChange(bsOptionSet, true);
            else
                StateChange(previousState_, false);
        }
    }
    if (hideHint_ && Application) Application->HideHint();
}

// A left press either opens the menu or starts a hold. held_ is set only for a hold, so the
// release that follows a menu press finds it false and causes no click.
void TLMDBaseGraphicButton::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
    TLMDBaseControl::MouseDown(Button, Shift, X, Y);
    if (allowTransparency_ && !VerifyTransparency(X, Y)) return;
    if (!Enabled() || Button != mbLeft) return;
    TLMDButtonState newState = state_;
    if (dropDownMenu_) {
        if (state_ == bsDropDownOpen) {
            StateChange(bsMouseOver, false);
            return;
        }
        // Without a split the whole face opens the menu. With it only the strip does: at a client
        // width of 37 and a strip of 12, that is X from 25 upwards. DropDown returns once the menu
        // has closed and leaves the button hot, so the state from before the press is put back
        // afterwards.
        if (!split_ || X >= ClientRect().Right - dropDownComboWidth_) {
            DropDown();
            StateChange(newState, false);
            return;
        }
    }
    held_ = true;
    // A pressed group button that is shown hot returns to its pressed face instead of going to
    // bsDown; the toggle itself waits for MouseUp.
    if (previousState_ == bsOptionSet && state_ == bsMouseOver && groupIndex_ != 0) {
        newState = bsOptionSet;
    } else if (!pressed_) {
        newState = bsDown;
        if (repeatedClick_) {
            // The first click comes at once, before the timer exists, so the timer starts with the
            // longer delay. Its first tick then switches to the short interval: with the defaults,
            // clicks fall at about 0, 500, 600 and 700 ms.
            DoRepeatedClick();
            ActivateTimer(1, repeatingDelay_, TNotifyEvent(this, &TLMDBaseGraphicButton::ExecuteRepeatedClick));
        }
    }
    StateChange(newState, false);
}

void TLMDBaseGraphicButton::MouseMove(TShiftState Shift, int X, int Y) {
    if (state_ == bsDropDownOpen) return;
    TLMDBaseControl::MouseMove(Shift, X, Y);
    if (!Enabled()) return;
    bool inside;
    TLMDButtonState newState = state_;
    // With AllowTransparency the button can turn hot and cold inside its own rectangle, as the
    // pointer crosses its shape, so each move is tested here instead of relying on MouseEnter. A
    // pressed group button is not made hot.
    if (allowTransparency_) {
        inside = VerifyTransparency(X, Y);
        if (inside && allowMouseOver_ && (groupIndex_ == 0 || state_ != bsOptionSet))
            newState = bsMouseOver;
        else if (state_ == bsMouseOver)
            newState = previousState_;
    } else {
        inside = InsideClient(X, Y);
    }
    // A held button overrides the hover result. Dragging off lifts an unpressed face to bsUp and
    // dragging back pushes it down again, while a pressed group button keeps its face outside.
    if (held_) {
        if (inside)
            newState = pressed_ ? bsOptionSet : bsDown;
        else if (groupIndex_ == 0 || state_ == bsDown)
            newState = bsUp;
    }
    StateChange(newState, false);
    if (inside && state_ != bsMouseOver) {
        // The base version is called by name because this class's MouseEnter returns early when
        // AllowTransparency is on.
        TLMDBaseControl::MouseEnter();
        if (state_ == bsUp && allowMouseOver_) StateChange(bsMouseOver, false);
    }
}

void TLMDBaseGraphicButton::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
    if (state_ == bsDropDownOpen) return;
    TLMDBaseControl::MouseUp(Button, Shift, X, Y);
    // Releases of presses that did not start a hold, such as those that opened the menu or came
    // from another mouse button, end here.
    if (!held_) return;
    held_ = false;
    EndRepeatedClick();
    const bool inside = InsideClient(X, Y);
    const bool disabled = state_ == bsDisabledUp || state_ == bsDisabledDown;
    TLMDButtonState newState = disabled ? state_ : bsUp;
    bool toggled = false;

    if (groupIndex_ != 0) {
        if (inside) {
            // The pressed button of a group without AllowAllUp cannot be switched off by clicking
            // it.
            if (state_ == bsOptionSet && !allowAllUp_) return; // stays down, no click
            SetPressed(!pressed_);
            // SetPressed has already set the state and told the group, so the marker keeps the
            // state changes below from overwriting it. The click is still sent.
            toggled = true;
            if (allowMouseOver_)
                newState = pressed_ ? state_ : bsUp;
            else
                newState = state_;
        } else if (pressed_) {
            newState = bsOptionSet;
        }
    } else if (inside && allowMouseOver_ && !disabled) {
        newState = bsMouseOver;
    }

    // Released outside: the face settles, but no click is sent.
    if (!inside) {
        if (!toggled) StateChange(newState, false);
        return;
    }
    // A plain glyph with fewer than three images settles before the click, so the face is already
    // up while the handler runs. The other kinds settle after it, further down.
    if (glyph_->NumGlyphs() < 3 && glyph_->Style() == gsStandard && !toggled) StateChange(newState, false);
    // With RepeatedClick the clicks were sent during the hold, so the release adds none.
    if (!repeatedClick_) Click();
    if ((glyph_->NumGlyphs() >= 3 || IsHotState()) && !toggled && !disabled) {
        // The click handler may have run for a long time or opened a window, so the cursor is read
        // again instead of trusting the position of the release. The marker lets StateChange cool
        // the button if the application is now in the background.
        if (CursorInside()) {
            mouseUpMarker_ = 1;
            StateChange(newState == bsUp ? bsMouseOver : newState, false);
            mouseUpMarker_ = 0;
        } else {
            StateChange(newState, false);
        }
    }
}

void TLMDBaseGraphicButton::Click() {
    if (OnClick) OnClick(this);
}

// ---- repeat and timers ----------------------------------------------------------------------------------------------

void TLMDBaseGraphicButton::ActivateTimer(int Index, int Interval, TNotifyEvent Event) {
    // A slot holds at most one timer, and a second request is dropped without changing the
    // interval of the first. UseGlobalTimer is read only here, so changing it has no effect on a
    // timer that is already running.
    if (Index < 0 || Index > 1 || timers_[Index]) return;
    timers_[Index] = new TLMDTimer(Interval, std::move(Event), true, useGlobalTimer_);
}

void TLMDBaseGraphicButton::DeActivateTimer(int Index) {
    if (Index < 0 || Index > 1 || !timers_[Index]) return;
    TLMDTimer* timer = timers_[Index];
    // The slot is emptied and the event cut before the timer is freed, so nothing can find or fire
    // a timer that is on its way out.
    timers_[Index] = nullptr;
    timer->SetEnabled(false);
    timer->OnTimer = nullptr;
    Free(timer);
}

void TLMDBaseGraphicButton::ExecuteRepeatedClick(TObject*) {
    // Dragging off the held button sets bsUp, which silences the ticks without stopping the timer;
    // dragging back to bsDown resumes the clicks.
    if (state_ == bsDown) DoRepeatedClick();
}

void TLMDBaseGraphicButton::DoRepeatedClick() {
    if (timers_[1]) timers_[1]->SetInterval(repeatingInterval_);
    Click();
}

void TLMDBaseGraphicButton::EndRepeatedClick() {
    if (repeatedClick_) DeActivateTimer(1);
}

// ---- groups ---------------------------------------------------------------------------------------------------------

void TLMDBaseGraphicButton::InformOptionSet() {
    if (groupIndex_ == 0 || !Parent()) return;
    TMessage message{CM_BUTTONPRESSED, static_cast<WPARAM>(groupIndex_), reinterpret_cast<LPARAM>(this), 0};
    Parent()->Broadcast(message);
}

void TLMDBaseGraphicButton::CMButtonPressed(TMessage& Message) {
    auto* sender = dynamic_cast<TLMDBaseGraphicButton*>(reinterpret_cast<TObject*>(Message.LParam));
    if (!sender || sender == this || static_cast<int>(Message.WParam) != groupIndex_) return;
    // Only a sender that is itself down releases this button; a mere change of options does not.
    // The fields are written directly because SetPressed would refuse the release when AllowAllUp
    // is off, which is the usual radio-button case.
    if (sender->Pressed() && pressed_) {
        pressed_ = false;
        state_ = state_ == bsMouseOver && IsHotState() ? bsMouseOver : bsUp;
        Invalidate();
    }
    // The sender's setting is copied without another broadcast, so a group shares one AllowAllUp
    // value and the buttons do not answer each other endlessly.
    allowAllUp_ = sender->GetAllowAllUp();
}

// ---- drop-down ------------------------------------------------------------------------------------------------------

void TLMDBaseGraphicButton::DropDown() {
    if (!dropDownMenu_ || state_ == bsDropDownOpen) return;
    StateChange(bsDropDownOpen, false);
    OnDropDown(this);
    // The position is worked out after OnDropDown, so a handler that moves or resizes the button
    // still gets the menu in the right place. The menu hangs from the bottom left corner, shifted
    // right by the indent, or from the top right corner, shifted down by it.
    const TRect r = ClientRect();
    const gdi::TPoint at = dropDownRight_ ? ClientToScreen({r.Right, r.Top + dropDownIndent_})
                                          : ClientToScreen({r.Left + dropDownIndent_, r.Bottom});
    // Lets the menu's handlers tell which button opened it when several share one menu.
    dropDownMenu_->PopupComponent = this;
    dropDownMenu_->Popup(at.X, at.Y);
    // The click that closed the menu must not reach the button (or anything else) once more.
    wm::MSG msg{};
    while (wm::PeekMessage(&msg, nullptr, wm::WM_MOUSEFIRST, wm::WM_MOUSELAST, wm::PM_REMOVE)) {
    }
    // A window that still holds the mouse capture is told to give it up, since the button messages
    // it may be waiting for have just been removed from the queue.
    if (wm::HWND capture = wm::GetCapture()) wm::SendMessage(capture, wm::WM_CANCELMODE, 0, 0);
    StateChange(bsMouseOver, false);
}

// ---- accelerator and other messages ---------------------------------------------------------------------------------

void TLMDBaseGraphicButton::CMDialogChar(TMessage& Message) {
    // The accelerator follows what a mouse press could do: a hidden or disabled button, or one on
    // a hidden or disabled parent, leaves the key for other controls.
    if (!IsAccel(static_cast<char32_t>(Message.WParam), GetCaption()) || !Enabled() || !Visible() || !Parent() ||
        !Parent()->Enabled() || !Parent()->Showing())
        return;
    if (dropDownMenu_) {
        if (state_ == bsDropDownOpen)
            StateChange(bsMouseOver, false);
        else
            DropDown();
    } else if (groupIndex_ != 0) {
        if (!(state_ == bsOptionSet && !allowAllUp_)) {
            SetPressed(!pressed_);
            if (allowMouseOver_) {
                if (pressed_) {
                    StateChange(bsOptionSet, false);
                    Click();
                } else {
                    StateChange(bsUp, false);
                }
            }
        }
    } else {
        Click();
    }
    // Marks the key as used, even when a group button that must stay down changed nothing, so no
    // other control reacts to it.
    Message.Result = 1;
}

void TLMDBaseGraphicButton::CMEnabledChanged(TMessage& Message) {
    DispatchFrom(ClassOf<inherited>(), Message);
    // The state is set directly because StateChange would drop the move on an MDI form in the
    // background. pressed_ outlives the disabled time, so a pressed button goes to bsDisabledDown
    // and comes back as bsOptionSet.
    if (Enabled())
        state_ = pressed_ ? bsOptionSet : bsUp;
    else
        state_ = pressed_ ? bsDisabledDown : bsDisabledUp;
    Invalidate();
}

void TLMDBaseGraphicButton::CMFontChanged(TMessage& Message) {
    FontChange(Font());
    if (transparent_)
        Repaint();
    else
        DispatchFrom(ClassOf<inherited>(), Message);
}

void TLMDBaseGraphicButton::CMTextChanged(TMessage&) {
    if (transparent_)
        Repaint();
    else
        Invalidate();
}

void TLMDBaseGraphicButton::WMLButtonDblClk(TMessage& Message) {
    DispatchFrom(ClassOf<inherited>(), Message);
    // Only a group button that is down reports a double click.
    if (pressed_) DblClick();
}

void TLMDBaseGraphicButton::FontChange(TObject* Sender) {
    // A font set on the button itself stops it from following the parent's font. This happens even
    // while loading; the checks below wait, since font and angle may not both have been read yet.
    if (Sender == Font()) SetParentFont(false);
    if (ComponentState().Contains(csLoading)) return;
    Canvas()->SetFont(Font());
    if (fontFX_->Angle() != 0 && !LMDIsTrueTypeFontCheck(Canvas())) {
        // A turned caption needs an outline font.
        if (Sender == Font())
            fontFX_->SetAngle(0);
        else
            Font()->SetName(LMD_DEFAULTFONT);
    }
    GetChange(Sender);
}

// ---- painting helpers -----------------------------------------------------------------------------------------------

void TLMDBaseGraphicButton::DrawGlyphAndText(TCanvas* Canvas, const TRect& R) {
    Canvas->SetFont(Font());
    // This comparison depends on the order of TLMDButtonState: each value declared from
    // bsMouseOver to bsDropDownOpen takes the enter color, so a new state must be placed with
    // care.
    if (state_ >= bsMouseOver && state_ <= bsDropDownOpen && allowMouseOver_ && enterColorChange_)
        Canvas->Font()->SetColor(enterColor_);
    TLMDDrawTextStyles styles = Enabled() ? TLMDDrawTextStyles{dtEnabled} : TLMDDrawTextStyles{dtDisabled};
    styles.Include(dt3DDisabled);
    glyph_->DrawButtonGlyphAndText(Canvas, GetCaption(), fontFX_.get(), R, state_, buttonLayout_.get(), styles,
                                   multiLine_, DrawTextBiDiModeFlags(0));
}

void TLMDBaseGraphicButton::GetNeededSizeRect(TRect& R) {
    TBitmap* picture = glyph_->Glyph();
    // The full bitmap is measured, including all its images when NumGlyphs is above 1. Without a
    // bitmap the glyph rectangle is empty and the caption alone sets the size.
    TRect glyphRect = picture ? TRect{0, 0, picture->Width(), picture->Height()} : TRect{};
    Canvas()->SetFont(Font());
    const TLMDGlyphTextRects rects = LMDDrawTextAndGlyphExt(
        Canvas(), GetCaption(), fontFX_.get(), ClientRect(), picture ? picture->Canvas() : nullptr, glyphRect, nullptr,
        gdi::clNone, buttonLayout_.get(), multiLine_, true, transparent_, {dtCalculate}, 0);
    R = rects.AllRect;
}

// ---- glyph sources --------------------------------------------------------------------------------------------------

bool TLMDBaseGraphicButton::IsCustom() {
    return ImageList() != nullptr;
}

bool TLMDBaseGraphicButton::IsHotState() {
    return glyph_->Style() == gsExplorer;
}

void TLMDBaseGraphicButton::GetIMLChange(TObject*) {
    if (IMLEmpty()) {
        glyph_->SetGlyph(nullptr);
    } else {
        // The bitmap lives only in this block, so SetGlyph has to take over its contents and must
        // not keep the pointer.
        TBitmap picture;
        ImageList()->GetBitmapItem(ListIndex(), ImageIndex(), &picture);
        glyph_->SetGlyph(&picture);
    }
    Invalidate();
}

void TLMDBaseGraphicButton::ActionChange(TObject* Sender, bool CheckDefaults) {
    TLMDBaseControl::ActionChange(Sender, CheckDefaults);
    auto* action = dynamic_cast<TCustomAction*>(Sender);
    // A sender that is not a TCustomAction leaves the glyph as it is, and a descendant can opt out
    // through ActionChangeable.
    if (ActionChangeable() && action) glyph_->FollowAction(action);
}

gdi::HPALETTE TLMDBaseGraphicButton::GetPalette() {
    TBitmap* picture = glyph_->Glyph();
    return picture ? picture->Palette() : nullptr;
}

void TLMDBaseGraphicButton::Loaded() {
    TLMDBaseControl::Loaded();
    UpdateSplit();
    // For a collection image list the picture is fetched again now that the whole form has been
    // read.
    if (LMDIsCollectionImageList(ImageList())) GetIMLChange(nullptr);
}

void TLMDBaseGraphicButton::Notification(TComponent* AComponent, TOperation Operation) {
    TLMDBaseControl::Notification(AComponent, Operation);
    // Clearing the pointer keeps MouseDown and DropDown from using a destroyed menu, and
    // refreshing the split flag turns the strip back into ordinary face.
    if (Operation == opRemove && AComponent == dropDownMenu_) {
        dropDownMenu_ = nullptr;
        UpdateSplit();
    }
}
