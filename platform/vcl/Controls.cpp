// TControl: the tree, the message entry (Perform, WindowProc, the text of a control without a window), text, font,
// colour, hint and cursor with their change messages, loading, z-order among graphic siblings, and the published
// properties descendants choose from. Also the size constraints.
//
// Not here: bounds, alignment and anchors (Controls_Align.cpp), mouse and keys (Controls_Input.cpp), painting and
// canvases (Controls_Paint.cpp), windowed controls (Controls_WinControl.cpp).
#include "platform/vcl/Controls.h"

#include "platform/vcl/ControlsPrivate.h"
#include "platform/gdi/Draw.h"
#include "platform/vcl/Menus.h"
#include "platform/vcl/Streaming.h"
#include "platform/wm/Messages.h"
#include "platform/wm/Window.h"

#include <algorithm>
#include <cstring>

namespace vcl {

using rtl::Format;

// Holds a control's place in its parent, its text, look and state, and its tie to an action. A
// typical setter returns on an unchanged value, stores the new one and announces it through
// Perform, which enters WindowProc and so reaches the handlers listed in DescribeClass. Font,
// colour, hint display and reading direction can follow the parent: setting one detaches it, and
// the matching parent-change handler copies the parent's value and attaches it again. Changes
// inside the owned font and constraints come back through callbacks set in the constructor.
TAnchors AnchorAlign(TAlign Align) {
    switch (Align) {
    case alTop: return {akLeft, akTop, akRight};
    case alBottom: return {akLeft, akRight, akBottom};
    case alLeft: return {akLeft, akTop, akBottom};
    case alRight: return {akRight, akTop, akBottom};
    case alClient: return {akLeft, akTop, akRight, akBottom};
    case alNone:
    case alCustom: break;
    }
    return {akLeft, akTop};
}

// ---- TSizeConstraints --------------------------------------------------------------------------------------------

void TSizeConstraints::DescribeClass(TClassBuilder& p) {
    p.Prop("MaxHeight", &TSizeConstraints::MaxHeight, &TSizeConstraints::SetMaxHeight).Default(0);
    p.Prop("MaxWidth", &TSizeConstraints::MaxWidth, &TSizeConstraints::SetMaxWidth).Default(0);
    p.Prop("MinHeight", &TSizeConstraints::MinHeight, &TSizeConstraints::SetMinHeight).Default(0);
    p.Prop("MinWidth", &TSizeConstraints::MinWidth, &TSizeConstraints::SetMinWidth).Default(0);
}

void TSizeConstraints::Assign(TPersistent* Source) {
    auto* s = dynamic_cast<TSizeConstraints*>(Source);
    if (!s) {
        TPersistent::Assign(Source);
        return;
    }
    // The four limits are copied straight into the fields, so the control hears of one change at
    // the end instead of up to four, with no half-copied state in between.
    minHeight_ = s->minHeight_;
    maxHeight_ = s->maxHeight_;
    minWidth_ = s->minWidth_;
    maxWidth_ = s->maxWidth_;
    Change();
}

TPersistent* TSizeConstraints::GetOwner() const {
    return control_;
}

// Zero means no limit, and a negative value counts as zero. A limit below the minimum pulls the
// minimum down: with a minimum of 50, a maximum of 30 leaves both at 30. Setting 0 does not touch
// the minimum.
void TSizeConstraints::SetMaxHeight(int Value) {
    Value = std::max(Value, 0);
    if (Value == maxHeight_) return;
    maxHeight_ = Value;
    if (Value > 0 && Value < minHeight_) minHeight_ = Value;
    Change();
}

// Keeps the same rule for widths: with a minimum of 100, a maximum of 60 brings both to 60, so an
// active maximum is not left below the minimum.
void TSizeConstraints::SetMaxWidth(int Value) {
    Value = std::max(Value, 0);
    if (Value == maxWidth_) return;
    maxWidth_ = Value;
    if (Value > 0 && Value < minWidth_) minWidth_ = Value;
    Change();
}

// The newest setting wins here too, in the other direction: with a maximum of 80, a minimum of 120
// lifts the maximum to 120. A maximum of 0 stays 0, since it limits nothing.
void TSizeConstraints::SetMinHeight(int Value) {
    Value = std::max(Value, 0);
    if (Value == minHeight_) return;
    minHeight_ = Value;
    if (maxHeight_ > 0 && Value > maxHeight_) maxHeight_ = Value;
    Change();
}

// A minimum width of 200 over a maximum of 150 raises the maximum to 200, while an unlimited
// maximum is left alone.
void TSizeConstraints::SetMinWidth(int Value) {
    Value = std::max(Value, 0);
    if (Value == minWidth_) return;
    minWidth_ = Value;
    if (maxWidth_ > 0 && Value > maxWidth_) maxWidth_ = Value;
    Change();
}

void TSizeConstraints::Change() {
    OnChange(this);
}

// ---- TControl: life and tree -------------------------------------------------------------------------------------

TControl::TControl(TComponent* AOwner)
    : TComponent(AOwner), constraints_(std::make_unique<TSizeConstraints>(this)), font_(std::make_unique<TFont>()) {
    // The default procedure only forwards to WndProc. Code that puts its own function here sees
    // each message sent by Perform first, and has to call the previous one to keep the normal
    // handling.
    WindowProc = [this](TMessage& Message) { WndProc(Message); };
    // Editing the font object in place does not pass through a setter of the control, so this
    // callback is what makes such an edit repaint and end ParentFont.
    font_->OnChange = [this](TObject*) { FontChanged(); };
    constraints_->OnChange = [this](TObject*) { AdjustSize(); };
}

TControl::~TControl() {
    // The action link goes first, while the control it refers to is still whole.
    actionLink_.reset();
    detail::ControlDestroyed(this);
    detail::DragControlDestroyed(this);
    // The parent's list holds a plain pointer to this control, so it has to be taken out before
    // the object is gone.
    if (parent_) parent_->RemoveControl(this);
}

void TControl::SetParent(TWinControl* AParent) {
    if (parent_ == AParent) return;
    // A control inside itself would make every walk of the tree endless.
    for (const TControl* p = AParent; p; p = p->parent_)
        if (p == this) throw rtl::EInvalidOperation(msg::SControlParentSetToSelf);
    // The loop above runs before anything is changed, so when it throws the control still sits in
    // its old parent. A null AParent skips the loop and the insertion and simply detaches the
    // control.
    if (parent_) parent_->RemoveControl(this);
    if (AParent) {
        AParent->InsertControl(this);
        UpdateAnchorRules();
    }
}

TComponent* TControl::GetParentComponent() const {
    return parent_;
}

void TControl::SetParentComponent(TComponent* Value) {
    // A value that is not a windowed control, null included, is ignored, so this route cannot
    // detach a control; SetParent(nullptr) does that.
    if (auto* parent = dynamic_cast<TWinControl*>(Value)) SetParent(parent);
}

// ---- messages ----------------------------------------------------------------------------------------------------

LRESULT TControl::Perform(UINT Msg, WPARAM WParam, LPARAM LParam) {
    // The message is handled within this call and not queued, so pointers in LParam need to live
    // only until it returns, and the handler's Result is ready to hand back. An empty WindowProc
    // falls back to WndProc.
    TMessage message{Msg, WParam, LParam, 0};
    if (WindowProc)
        WindowProc(message);
    else
        WndProc(message);
    return message.Result;
}

void TControl::DefaultHandler(TMessage& Message) {
    switch (Message.Msg) {
    case wm::WM_GETTEXT:
        Message.Result = wm::CopyWindowText(text_, reinterpret_cast<char*>(Message.LParam), Message.WParam);
        break;
    case wm::WM_GETTEXTLENGTH: Message.Result = static_cast<LRESULT>(text_.size()); break;
    case wm::WM_SETTEXT:
        // A null pointer counts as empty text.
        text_ = Message.LParam ? reinterpret_cast<const char*>(Message.LParam) : "";
        Message.Result = 1;
        break;
    default: break;
    }
}

// ---- text --------------------------------------------------------------------------------------------------------

int TControl::GetTextLen() {
    return static_cast<int>(Perform(wm::WM_GETTEXTLENGTH, 0, 0));
}

std::string TControl::GetText() {
    // The text is asked for by message and not read from text_, so a descendant that answers the
    // text messages itself is served as well.
    const int length = GetTextLen();
    if (length <= 0) return {};
    // One character more than the length leaves room for the terminator: "abc" gives length 3, a
    // buffer of 4 and a WParam of 4.
    std::string text(static_cast<size_t>(length) + 1, '\0');
    LRESULT got = Perform(wm::WM_GETTEXT, static_cast<WPARAM>(length) + 1, reinterpret_cast<LPARAM>(text.data()));
    // Cuts off the terminator and the unused tail. The clamp keeps a negative reply, or one above
    // the announced length, from giving the string a wrong size.
    text.resize(static_cast<size_t>(std::clamp<LRESULT>(got, 0, length)));
    return text;
}

void TControl::SetText(const std::string& Value) {
    // Setting the text it already has sends nothing, so CM_TEXTCHANGED stands for a real change.
    if (GetText() == Value) return;
    Perform(wm::WM_SETTEXT, 0, reinterpret_cast<LPARAM>(Value.c_str()));
    Perform(CM_TEXTCHANGED, 0, 0);
}

// ---- state -------------------------------------------------------------------------------------------------------

void TControl::SetVisible(bool Value) {
    if (visible_ == Value) return;
    // Called while visible_ still holds the old value, so code run from here sees the state before
    // the change.
    VisibleChanging();
    visible_ = Value;
    Perform(CM_VISIBLECHANGED, Value ? 1 : 0, 0);
    RequestAlign();
}

void TControl::Show() {
    // The parent is told even when the control is already visible, a case in which SetVisible
    // returns without doing anything.
    if (parent_) parent_->ShowControl(this);
    SetVisible(true);
}

void TControl::SetEnabled(bool Value) {
    if (enabled_ == Value) return;
    enabled_ = Value;
    Perform(CM_ENABLEDCHANGED, 0, 0);
}

// ---- font, colour, hint, cursor, menu ----------------------------------------------------------------------------

void TControl::FontChanged() {
    // Any font change makes the font the control's own. When the font was copied from the parent,
    // CMParentFontChanged sets the flag again afterwards.
    parentFont_ = false;
    Perform(CM_FONTCHANGED, 0, 0);
}

void TControl::SetParentFont(bool Value) {
    if (parentFont_ == Value) return;
    parentFont_ = Value;
    // Switching the flag on fetches the parent's font through the message. Switching it off sends
    // the message too, but the handler then returns at once and the current font stays. During
    // reading nothing is sent, because ReadState sends it when the properties are in.
    if (parent_ && !ComponentState().Contains(csReading)) Perform(CM_PARENTFONTCHANGED, 0, 0);
}

void TControl::SetColor(TColor Value) {
    if (color_ == Value) return;
    color_ = Value;
    // Cleared before the message goes out, so handlers already see the colour as the control's
    // own. Setting the colour it already has returns earlier and leaves ParentColor as it was.
    parentColor_ = false;
    Perform(CM_COLORCHANGED, 0, 0);
}

void TControl::SetParentColor(bool Value) {
    if (parentColor_ == Value) return;
    parentColor_ = Value;
    if (parent_ && !ComponentState().Contains(csReading)) Perform(CM_PARENTCOLORCHANGED, 0, 0);
}

void TControl::SetShowHint(bool Value) {
    if (showHint_ == Value) return;
    showHint_ = Value;
    // An explicit choice ends the following of the parent, as with the colour.
    parentShowHint_ = false;
    Perform(CM_SHOWHINTCHANGED, 0, 0);
}

void TControl::SetParentShowHint(bool Value) {
    if (parentShowHint_ == Value) return;
    parentShowHint_ = Value;
    if (parent_ && !ComponentState().Contains(csReading)) Perform(CM_PARENTSHOWHINTCHANGED, 0, 0);
}

void TControl::SetBiDiMode(TBiDiMode Value) {
    if (biDiMode_ == Value) return;
    biDiMode_ = Value;
    // The control stops following its parent's direction here; CMParentBiDiModeChanged relies on
    // restoring the flag after its own call.
    parentBiDiMode_ = false;
    Perform(CM_BIDIMODECHANGED, 0, 0);
}

void TControl::SetParentBiDiMode(bool Value) {
    if (parentBiDiMode_ == Value) return;
    parentBiDiMode_ = Value;
    if (parent_ && !ComponentState().Contains(csReading)) Perform(CM_PARENTBIDIMODECHANGED, 0, 0);
}

TAlignment TControl::DrawTextBiDiAlignment(TAlignment Alignment) const {
    if (!UseRightToLeftAlignment() || Alignment == taCenter) return Alignment;
    // Left and right change places under right-to-left alignment; centred text has already
    // returned unchanged.
    return Alignment == taLeftJustify ? taRightJustify : taLeftJustify;
}

unsigned TControl::DrawTextBiDiModeFlags(unsigned Flags) const {
    // DT_LEFT is zero, so left alignment shows only as the absence of DT_RIGHT. Flipping that bit
    // therefore turns left into right and right into left. Centred text is skipped, because it has
    // no side to swap.
    if (UseRightToLeftAlignment() && !(Flags & gdi::DT_CENTER)) Flags ^= gdi::DT_RIGHT;
    return Flags | DrawTextBiDiModeFlagsReadingOnly();
}

unsigned TControl::DrawTextBiDiModeFlagsReadingOnly() const {
    // Kept apart from the alignment, since reading order and alignment are asked for by separate
    // tests and either may apply without the other.
    return UseRightToLeftReading() ? unsigned{gdi::DT_RTLREADING} : 0u;
}

void TControl::SetCursor(TCursor Value) {
    if (cursor_ == Value) return;
    cursor_ = Value;
    Perform(CM_CURSORCHANGED, 0, 0);
}

void TControl::SetPopupMenu(TPopupMenu* Value) {
    popupMenu_ = Value;
    // Asks the menu to report its own destruction; Notification then clears popupMenu_, which
    // would otherwise be left dangling.
    if (Value) Value->FreeNotification(this);
}

TPopupMenu* TControl::GetPopupMenu() {
    return popupMenu_;
}

// A parent's font (colour) reaches a child whose ParentFont (ParentColor) is set; WParam non-zero means LParam
// carries the value to take instead of the parent's.
void TControl::CMParentFontChanged(TMessage& Message) {
    // A control with a font of its own ignores the parent's change, so senders need not check the
    // flag first.
    if (!parentFont_) return;
    if (Message.WParam != 0)
        SetFont(reinterpret_cast<TFont*>(Message.LParam));
    else if (parent_)
        SetFont(parent_->Font());
    // Taking the font over runs through FontChanged, which clears the flag, so it has to be set
    // again last. Without this the control would follow its parent only once.
    parentFont_ = true;
}

void TControl::CMParentColorChanged(TMessage& Message) {
    if (!parentColor_) return;
    if (Message.WParam != 0)
        SetColor(static_cast<TColor>(Message.LParam));
    else if (parent_)
        SetColor(parent_->Color());
    // SetColor has cleared the flag on the way. Handlers of CM_COLORCHANGED run inside that call
    // and so see ParentColor as false for the moment.
    parentColor_ = true;
}

void TControl::CMParentShowHintChanged(TMessage&) {
    if (!parentShowHint_ || !parent_) return;
    SetShowHint(parent_->ShowHint());
    // Restored for the same reason as the font and colour flags. Unlike those two, this handler
    // does not look at WParam and takes the value from the parent alone.
    parentShowHint_ = true;
}

void TControl::CMParentBiDiModeChanged(TMessage&) {
    if (!parentBiDiMode_ || !parent_) return;
    SetBiDiMode(parent_->BiDiMode());
    parentBiDiMode_ = true;
}

// WParam non-zero: the change is told without a repaint (a parent's window is made again anyway).
void TControl::CMBiDiModeChanged(TMessage& Message) {
    if (Message.WParam == 0) Invalidate();
}

void TControl::CMFontChanged(TMessage&) {
    Invalidate();
}

void TControl::CMColorChanged(TMessage&) {
    Invalidate();
}

void TControl::CMVisibleChanged(TMessage&) {
    // The first argument is a plain true because after hiding visible_ is already false, yet the
    // area the control covered still has to be repainted.
    InvalidateControl(true, visible_ && controlStyle_.Contains(csOpaque));
}

void TControl::CMEnabledChanged(TMessage&) {
    Invalidate();
}

void TControl::CMHitTest(TMessage& Message) {
    // The whole area counts as part of the control; a descendant with a different shape can answer
    // this message itself.
    Message.Result = wm::HTCLIENT;
}

// The framework's part of entering and leaving with the mouse: nothing beyond the message itself, which descendants
// handle (mouse-over looks, OnMouseEnter).
void TControl::CMMouseEnter(TMessage&) {}
void TControl::CMMouseLeave(TMessage&) {}

void TControl::CMSysColorChange(TMessage&) {}

// ---- loading and notices -----------------------------------------------------------------------------------------

void TControl::Loaded() {
    TComponent::Loaded();
    // Taken again at the end of loading, when the properties from the description have been
    // applied.
    UpdateAnchorRules();
}

void TControl::ReadState(TReader& Reader) {
    // Set before SetParent, so that entering the parent already counts as part of reading.
    controlState_.Include(csReadingState);
    // The root of a description reads with itself as the reader's parent.
    if (auto* parent = dynamic_cast<TWinControl*>(Reader.Parent); parent && parent != this) SetParent(parent);
    TComponent::ReadState(Reader);
    controlState_.Exclude(csReadingState);
    // The setters of the Parent flags held their messages back during reading, so they are made up
    // for here. This has to follow the properties: a description may switch a flag off, and the
    // handler then keeps the control's own value.
    if (parent_) {
        Perform(CM_PARENTCOLORCHANGED, 0, 0);
        Perform(CM_PARENTFONTCHANGED, 0, 0);
        Perform(CM_PARENTSHOWHINTCHANGED, 0, 0);
        Perform(CM_PARENTBIDIMODECHANGED, 0, 0);
    }
}

void TControl::Notification(TComponent* AComponent, TOperation Operation) {
    TComponent::Notification(AComponent, Operation);
    // The pointer is only compared and cleared, not followed, as the menu is on its way out.
    if (Operation == opRemove && AComponent == popupMenu_) popupMenu_ = nullptr;
}

// ---- the action ------------------------------------------------------------------------------------------------

TBasicAction* TControl::Action() const {
    return actionLink_ ? actionLink_->Action() : nullptr;
}

void TControl::SetAction(TBasicAction* Value) {
    if (!Value) {
        actionLink_.reset();
        return;
    }
    // The link is made for the first action and kept when another one replaces it. actionLink_
    // takes ownership of the new object, and a null action above destroys it.
    if (!actionLink_) actionLink_.reset(GetActionLinkClass()(this));
    actionLink_->SetAction(Value);
    // While the action is itself still loading, CheckDefaults is true, so values already set on
    // the control are not overwritten.
    ActionChange(Value, Value->ComponentState().Contains(csLoading));
}

TControlActionLinkClass TControl::GetActionLinkClass() {
    return ActionLinkClassOf<TControlActionLink>();
}

void TControl::ActionChange(TObject* Sender, bool CheckDefaults) {
    auto* action = dynamic_cast<TCustomAction*>(Sender);
    // A sender that is not a TCustomAction changes nothing in the control.
    if (!action) return;
    // With CheckDefaults a value that departs from its default is kept: a control captioned "Save"
    // keeps that text, and one already disabled stays disabled. Without it all five values are
    // taken from the action.
    if (!CheckDefaults || GetText().empty()) SetText(action->Caption());
    if (!CheckDefaults || enabled_) SetEnabled(action->Enabled());
    if (!CheckDefaults || hint_.empty()) SetHint(action->Hint());
    if (!CheckDefaults || visible_) SetVisible(action->Visible());
    if (!CheckDefaults || !OnClick.Assigned()) OnClick = action->OnExecute;
}

// ---- TControlActionLink ------------------------------------------------------------------------------------------

void TControlActionLink::AssignClient(TObject* AClient) {
    // A client of another kind leaves Client null, which the tests below check before they use it.
    Client = dynamic_cast<TControl*>(AClient);
}

// The caption counts as linked only while both texts agree. If the action and the control both say
// "Open", a new action caption is passed on; a control that says "Open file" keeps its own text.
// The base test comes first, before CustomAction is used.
bool TControlActionLink::IsCaptionLinked() {
    return TActionLink::IsCaptionLinked() && Client && Client->GetText() == CustomAction()->Caption();
}
bool TControlActionLink::IsEnabledLinked() {
    return TActionLink::IsEnabledLinked() && Client && Client->Enabled() == CustomAction()->Enabled();
}
bool TControlActionLink::IsHintLinked() {
    return TActionLink::IsHintLinked() && Client && Client->Hint() == CustomAction()->Hint();
}
bool TControlActionLink::IsVisibleLinked() {
    return TActionLink::IsVisibleLinked() && Client && Client->Visible() == CustomAction()->Visible();
}
// Compares the handlers themselves, so a control given its own OnClick is no longer changed by the
// action.
bool TControlActionLink::IsOnExecuteLinked() {
    return TActionLink::IsOnExecuteLinked() && Client && Client->OnClick == Action()->OnExecute;
}
void TControlActionLink::SetCaption(const std::string& Value) {
    // The test compares the control with the action's present caption, so the link must be told
    // before the action stores the new one. Afterwards the two would differ and the change would
    // be dropped. The setters below depend on the same order.
    if (IsCaptionLinked()) Client->SetText(Value);
}
void TControlActionLink::SetEnabled(bool Value) {
    if (IsEnabledLinked()) Client->SetEnabled(Value);
}
void TControlActionLink::SetHint(const std::string& Value) {
    if (IsHintLinked()) Client->SetHint(Value);
}
void TControlActionLink::SetVisible(bool Value) {
    if (IsVisibleLinked()) Client->SetVisible(Value);
}
void TControlActionLink::SetOnExecute(const TNotifyEvent& Value) {
    if (IsOnExecuteLinked()) Client->OnClick = Value;
}

// ---- z-order among graphic siblings ------------------------------------------------------------------------------

void TControl::SetZOrder(bool TopMost) {
    if (!parent_) return;
    // The end of the parent's list is the front and index 0 the back, so with four siblings
    // topmost means position 3.
    SetZOrderPosition(TopMost ? static_cast<int>(parent_->controls_.size()) - 1 : 0);
}

void TControl::SetZOrderPosition(int Position) {
    if (!parent_) return;
    auto& list = parent_->controls_;
    auto it = std::find(list.begin(), list.end(), this);
    // A control that is not in this list is left where it is.
    if (it == list.end()) return;
    const int current = static_cast<int>(it - list.begin());
    Position = std::clamp(Position, 0, static_cast<int>(list.size()) - 1);
    if (Position == current) return;
    list.erase(it);
    // Position counts in the finished list, so no correction is needed after the erase. Moving A
    // to 2 in A B C D first leaves B C D and then gives B C A D. The last position, 3, is the end
    // of the shortened list and still valid for the insertion.
    list.insert(list.begin() + Position, this);
    InvalidateControl(visible_, true);
}

// ---- published properties ----------------------------------------------------------------------------------------

void TControl::DescribeClass(TClassBuilder& p) {
    // The properties up to Hint are declared here for each control; the others wait until a
    // descendant names them through Publish.
    p.Prop("Left", &TControl::Left, &TControl::SetLeft);
    p.Prop("Top", &TControl::Top, &TControl::SetTop);
    p.Prop("Width", &TControl::Width, &TControl::SetWidth);
    p.Prop("Height", &TControl::Height, &TControl::SetHeight);
    p.Prop<TControl>(
         "Cursor", [](const TControl& c) { return c.Cursor(); }, [](TControl& c, TCursor v) { c.SetCursor(v); })
        .Default(crDefault)
        .Idents(CursorIdents());
    p.Prop<TControl>(
        "Hint", [](const TControl& c) { return c.Hint(); }, [](TControl& c, std::string v) { c.SetHint(v); });

    // These entries tie message numbers to methods. A descendant may register its own handler for
    // the same number, as TMonthCalendar does for CM_FONTCHANGED, and calls the inherited method
    // itself to keep its effect.
    p.Message(wm::WM_LBUTTONDOWN, &TControl::WMLButtonDown);
    p.Message(wm::WM_LBUTTONDBLCLK, &TControl::WMLButtonDblClk);
    p.Message(wm::WM_LBUTTONUP, &TControl::WMLButtonUp);
    p.Message(wm::WM_RBUTTONDOWN, &TControl::WMRButtonDown);
    p.Message(wm::WM_RBUTTONDBLCLK, &TControl::WMRButtonDblClk);
    p.Message(wm::WM_RBUTTONUP, &TControl::WMRButtonUp);
    p.Message(wm::WM_MBUTTONDOWN, &TControl::WMMButtonDown);
    p.Message(wm::WM_MBUTTONDBLCLK, &TControl::WMMButtonDblClk);
    p.Message(wm::WM_MBUTTONUP, &TControl::WMMButtonUp);
    p.Message(wm::WM_MOUSEMOVE, &TControl::WMMouseMove);
    p.Message(wm::WM_MOUSEWHEEL, &TControl::WMMouseWheel);
    p.Message(wm::WM_CONTEXTMENU, &TControl::WMContextMenu);
    p.Message(wm::WM_WINDOWPOSCHANGED, &TControl::WMWindowPosChanged);
    p.Message(wm::WM_CANCELMODE, &TControl::WMCancelMode);
    p.Message(CM_VISIBLECHANGED, &TControl::CMVisibleChanged);
    p.Message(CM_ENABLEDCHANGED, &TControl::CMEnabledChanged);
    p.Message(CM_FONTCHANGED, &TControl::CMFontChanged);
    p.Message(CM_COLORCHANGED, &TControl::CMColorChanged);
    p.Message(CM_PARENTFONTCHANGED, &TControl::CMParentFontChanged);
    p.Message(CM_PARENTCOLORCHANGED, &TControl::CMParentColorChanged);
    p.Message(CM_PARENTSHOWHINTCHANGED, &TControl::CMParentShowHintChanged);
    p.Message(CM_BIDIMODECHANGED, &TControl::CMBiDiModeChanged);
    p.Message(CM_PARENTBIDIMODECHANGED, &TControl::CMParentBiDiModeChanged);
    p.Message(CM_HITTEST, &TControl::CMHitTest);
    p.Message(CM_MOUSEENTER, &TControl::CMMouseEnter);
    p.Message(CM_MOUSELEAVE, &TControl::CMMouseLeave);
    p.Message(CM_MOUSEWHEEL, &TControl::CMMouseWheel);
    p.Message(CM_SYSCOLORCHANGE, &TControl::CMSysColorChange);
}

namespace {

// Anchors are worth writing only when they differ from those the alignment implies. A control
// aligned to the top with left, top and right is not stored, while the same control with only left
// and top is.
bool Controls_IsAnchorsStored(const TControl& c) {
    return c.Anchors() != AnchorAlign(c.Align());
}

} // namespace

void TControl::Publish(TClassBuilder& p, std::initializer_list<std::string_view> Names) {
    for (std::string_view name : Names) {
        if (name == "Align") {
            p.Prop("Align", &TControl::Align, &TControl::SetAlign).Default(alNone);
        } else if (name == "Anchors") {
            auto decl = p.Prop("Anchors", &TControl::Anchors, &TControl::SetAnchors).Default({akLeft, akTop});
            // The fixed default of left and top fits only some alignments, so the decision to
            // store is made from the control's current Align.
            decl.Info().StoredFn = [](const TObject& o) {
                return Controls_IsAnchorsStored(static_cast<const TControl&>(o));
            };
        } else if (name == "Caption" || name == "Text") {
            // Caption and Text are two names for the same value. The const_cast is needed because
            // GetText sends messages and so is not a const method.
            p.Prop<TControl>(
                name, [](const TControl& c) { return const_cast<TControl&>(c).GetText(); },
                [](TControl& c, std::string v) { c.SetText(v); });
        } else if (name == "Color") {
            p.Prop("Color", &TControl::Color, &TControl::SetColor)
                .Default(gdi::clWindow)
                .Stored(&TControl::IsColorStored)
                .Idents(ColorIdents());
        } else if (name == "Constraints") {
            p.Prop("Constraints", &TControl::Constraints, &TControl::SetConstraints);
        } else if (name == "Action") {
            p.Prop("Action", &TControl::Action, &TControl::SetAction);
        } else if (name == "DragCursor") {
            p.Prop("DragCursor", &TControl::DragCursor).Default(crDrag).Idents(CursorIdents());
        } else if (name == "DragKind") {
            p.Prop("DragKind", &TControl::DragKind).Default(dkDrag);
        } else if (name == "DragMode") {
            p.Prop("DragMode", &TControl::DragMode, &TControl::SetDragMode).Default(dmManual);
        } else if (name == "OnDragDrop") {
            p.Prop("OnDragDrop", &TControl::OnDragDrop);
        } else if (name == "OnDragOver") {
            p.Prop("OnDragOver", &TControl::OnDragOver);
        } else if (name == "OnEndDrag") {
            p.Prop("OnEndDrag", &TControl::OnEndDrag);
        } else if (name == "OnStartDrag") {
            p.Prop("OnStartDrag", &TControl::OnStartDrag);
        } else if (name == "OnEndDock") {
            p.Prop("OnEndDock", &TControl::OnEndDock);
        } else if (name == "OnStartDock") {
            p.Prop("OnStartDock", &TControl::OnStartDock);
        } else if (name == "Enabled") {
            p.Prop("Enabled", &TControl::Enabled, &TControl::SetEnabled).Default(true);
        } else if (name == "Font") {
            p.Prop("Font", &TControl::Font, &TControl::SetFont).Stored(&TControl::IsFontStored);
        } else if (name == "BiDiMode") {
            // Written whenever it is the control's own, left to right too: a child that reads left to right under a
            // right-to-left parent must say so.
            p.Prop("BiDiMode", &TControl::BiDiMode, &TControl::SetBiDiMode).Stored(&TControl::IsBiDiModeStored);
        } else if (name == "ParentBiDiMode") {
            p.Prop("ParentBiDiMode", &TControl::ParentBiDiMode, &TControl::SetParentBiDiMode).Default(true);
        } else if (name == "ParentColor") {
            p.Prop("ParentColor", &TControl::ParentColor, &TControl::SetParentColor).Default(true);
        } else if (name == "ParentFont") {
            p.Prop("ParentFont", &TControl::ParentFont, &TControl::SetParentFont).Default(true);
        } else if (name == "ParentShowHint") {
            p.Prop("ParentShowHint", &TControl::ParentShowHint, &TControl::SetParentShowHint).Default(true);
        } else if (name == "PopupMenu") {
            p.Prop("PopupMenu", &TControl::PopupMenu, &TControl::SetPopupMenu);
        } else if (name == "ShowHint") {
            p.Prop("ShowHint", &TControl::ShowHint, &TControl::SetShowHint).Stored(&TControl::IsShowHintStored);
        } else if (name == "Visible") {
            p.Prop("Visible", &TControl::Visible, &TControl::SetVisible).Default(true);
        } else if (name == "OnClick") {
            p.Prop("OnClick", &TControl::OnClick);
        } else if (name == "OnDblClick") {
            p.Prop("OnDblClick", &TControl::OnDblClick);
        } else if (name == "OnMouseDown") {
            p.Prop("OnMouseDown", &TControl::OnMouseDown);
        } else if (name == "OnMouseMove") {
            p.Prop("OnMouseMove", &TControl::OnMouseMove);
        } else if (name == "OnMouseUp") {
            p.Prop("OnMouseUp", &TControl::OnMouseUp);
        } else if (name == "OnMouseWheel") {
            p.Prop("OnMouseWheel", &TControl::OnMouseWheel);
        } else if (name == "OnMouseWheelDown") {
            p.Prop("OnMouseWheelDown", &TControl::OnMouseWheelDown);
        } else if (name == "OnMouseWheelUp") {
            p.Prop("OnMouseWheelUp", &TControl::OnMouseWheelUp);
        } else if (name == "OnResize") {
            p.Prop("OnResize", &TControl::OnResize);
        } else if (name == "HelpContext") {
            p.Prop("HelpContext", &TControl::HelpContext).Default(0);
        } else if (name == "OnContextPopup") {
            p.Prop("OnContextPopup", &TControl::OnContextPopup);
        } else if (name == "OnCanResize") {
            p.Prop("OnCanResize", &TControl::OnCanResize);
        } else if (name == "OnConstrainedResize") {
            p.Prop("OnConstrainedResize", &TControl::OnConstrainedResize);
        } else {
            // A misspelt or unsupported name stops the description of the class instead of leaving
            // the property out silently. A new publishable property therefore needs its own branch
            // above.
            throw EPropertyError(Format(vcl::msg::SUnknownProperty, name));
        }
    }
}

} // namespace vcl
