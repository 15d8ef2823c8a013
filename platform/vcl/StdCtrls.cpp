// The group box, the label and the button controls (push button, check box, radio button) of StdCtrls.h.
//
// Not here: edit fields and memos (StdCtrls_Edit.cpp), list and combo boxes (StdCtrls_Lists.cpp).
#include "platform/vcl/StdCtrls.h"

#include "platform/gdi/Draw.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrlsPrivate.h"
#include "platform/wm/Input.h"
#include "platform/wm/Messages.h"
#include "platform/wm/Queue.h"
#include "platform/wm/StdControls.h"
#include "platform/wm/Window.h"

#include <cctype>

namespace vcl {

// Implements a group box and a label that paint themselves, and push buttons, check boxes and
// radio buttons built on the window layer's button class. The painted controls draw through their
// canvas with the helpers in detail. The button controls keep their state in fields, send it to
// the window when it changes and bring a newly made window into line in CreateWnd. Clicks come
// back from the window as CN_COMMAND, and accelerator keys arrive as CM_DIALOGCHAR and are matched
// against the caption by IsAccel. Each DescribeClass registers the handlers or publishes the
// properties of its class.
bool IsAccel(char32_t VK, std::string_view Str) {
    // Stopping one short of the end keeps Str[i + 1] valid, and adding to i rather than
    // subtracting from size() keeps an empty string from wrapping round. A lone "&" at the end
    // therefore marks no key.
    for (size_t i = 0; i + 1 < Str.size(); ++i) {
        if (Str[i] != '&') continue;
        // A doubled "&" is a literal ampersand, so both are skipped: in "A&&B&C" the key is C, not
        // B.
        if (Str[i + 1] == '&') {
            ++i;
            continue;
        }
        const auto c = static_cast<unsigned char>(Str[i + 1]);
        // The first marked character decides and later ones are not looked at. Case is ignored, so
        // both 's' and 'S' match "&Save". Keys from 0x80 up never match.
        return VK < 0x80 && std::toupper(c) == std::toupper(static_cast<int>(VK));
    }
    return false;
}

namespace detail {

// Copies the canvas's font, text colour and brush into the DC before drawing, because
// gdi::DrawText works from the DC alone. A solid brush paints a background behind the letters and
// any other style leaves what is there, which is why the callers below set bsClear first. With
// DT_CALCRECT nothing is drawn and Rect comes back with the measured size.
int CanvasDrawText(TCanvas* Canvas, std::string_view Text, TRect& Rect, unsigned Flags) {
    HDC dc = Canvas->Handle();
    gdi::SelectObject(dc, Canvas->Font()->Handle());
    gdi::SetTextColor(dc, gdi::ColorToRGB(Canvas->Font()->Color()));
    TBrush* brush = Canvas->Brush();
    gdi::SetBkColor(dc, gdi::ColorToRGB(brush->Color()));
    gdi::SetBkMode(dc, brush->Style() == bsSolid ? gdi::OPAQUE : gdi::TRANSPARENT);
    return gdi::DrawText(dc, Text, &Rect, Flags);
}

// Embossed text is drawn twice: a highlight copy one pixel down and to the right, then the real
// colour over it. The order matters, since the later copy covers the earlier one. Rect is passed
// by value, so the caller's rectangle stays as it was.
void DrawCaptionText(gdi::HDC Dc, std::string_view Text, TRect Rect, unsigned Flags, gdi::COLORREF Color,
                     bool Embossed) {
    gdi::SetBkMode(Dc, gdi::TRANSPARENT);
    if (Embossed) {
        TRect light = Rect;
        gdi::OffsetRect(light, 1, 1);
        gdi::SetTextColor(Dc, gdi::GetSysColor(gdi::COLOR_BTNHIGHLIGHT));
        gdi::DrawText(Dc, Text, &light, Flags);
    }
    gdi::SetTextColor(Dc, Color);
    gdi::DrawText(Dc, Text, &Rect, Flags);
}

unsigned AlignmentFlags(TAlignment Alignment) {
    return Alignment == taRightJustify ? gdi::DT_RIGHT : Alignment == taCenter ? gdi::DT_CENTER : gdi::DT_LEFT;
}

void AddBorderStyle(TCreateParams& Params, TBorderStyle Style, bool Ctl3D) {
    if (Style == bsNone) return;
    if (Ctl3D)
        Params.ExStyle |= wm::WS_EX_CLIENTEDGE;
    else
        Params.Style |= wm::WS_BORDER;
}

std::string SelectedText(const std::string& Text, int Start, int Length) {
    // A Start at or past the end gives an empty string, where substr would throw for one past the
    // end. A Length that runs over is cut: Start 3 and Length 10 in "Hello" give "lo". Start must
    // not be negative, as the cast would make it a huge offset.
    return Start < static_cast<int>(Text.size()) ? Text.substr(static_cast<size_t>(Start), static_cast<size_t>(Length))
                                                 : std::string();
}

} // namespace detail

namespace {

// Focuses the first control inside Container that takes the focus (preferring tab stops).
void StdCtrls_SelectFirst(TWinControl* Container) {
    TWinControl* c = Container->FindNextControl(nullptr, true, true, false);
    if (!c) c = Container->FindNextControl(nullptr, true, false, false);
    if (c) c->SetFocus();
}

} // namespace

// ---- TCustomGroupBox ---------------------------------------------------------------------------------------------

TCustomGroupBox::TCustomGroupBox(TComponent* AOwner) : TCustomControl(AOwner) {
    SetControlStyle({csAcceptsControls, csCaptureMouse, csClickEvents, csSetCaption, csDoubleClicks, csReplicatable});
    SetBounds(Left(), Top(), 185, 105);
}

void TCustomGroupBox::CreateParams(TCreateParams& Params) {
    TCustomControl::CreateParams(Params);
    // These class styles would have the window system redraw the whole box on each change of size.
    // WMSize invalidates it instead.
    Params.WindowClass.style &= ~(wm::CS_HREDRAW | wm::CS_VREDRAW);
}

// Keeps aligned children clear of what Paint draws: one line of caption at the top and a frame one
// pixel wide, or two with Ctl3D. With a text height of 13 and Ctl3D on, 0,0,185,105 becomes
// 2,15,183,103. A change to the frame in Paint needs the same change here.
void TCustomGroupBox::AdjustClientRect(TRect& Rect) {
    TCustomControl::AdjustClientRect(Rect);
    Canvas()->SetFont(Font());
    // Measuring in a memory DC means the layout does not depend on a DC for the box's own window.
    HDC dc = gdi::CreateCompatibleDC(nullptr);
    gdi::SelectObject(dc, Font()->Handle());
    gdi::TSize size;
    gdi::GetTextExtentPoint32(dc, "0", &size);
    gdi::DeleteDC(dc);
    Rect.Top += size.cy;
    gdi::InflateRect(Rect, -1, -1);
    if (Ctl3D()) gdi::InflateRect(Rect, -1, -1);
}

void TCustomGroupBox::Paint() {
    TCanvas* c = Canvas();
    c->SetFont(Font());
    const int h = c->TextHeight("0");
    // The frame's top line runs through the middle of the caption: with a text height of 13 it
    // starts at 13 / 2 - 1 = 5.
    TRect r{0, h / 2 - 1, Width(), Height()};
    if (Ctl3D()) {
        // The 3D frame is two rectangles one pixel apart, the highlight first and the shadow over
        // it up and to the left, which looks like a groove. Starting the first at 1 leaves room
        // for the second to move back to 0.
        ++r.Left;
        ++r.Top;
        c->Brush()->SetColor(gdi::clBtnHighlight);
        c->FrameRect(r);
        gdi::OffsetRect(r, -1, -1);
        c->Brush()->SetColor(gdi::clBtnShadow);
    } else {
        c->Brush()->SetColor(gdi::clWindowFrame);
    }
    c->FrameRect(r);
    const std::string text = GetText();
    if (text.empty()) return;
    // The caption sits 8 pixels in from the left edge, from the right one in a box that aligns right to left.
    const unsigned flags = DrawTextBiDiModeFlags(gdi::DT_SINGLELINE);
    TRect t{8, 0, 0, h};
    // This call only measures: it widens t from nothing to the size of the caption, which the
    // shift and the fill below rely on.
    detail::CanvasDrawText(c, text, t, flags | gdi::DT_CALCRECT);
    // In a box 185 wide with a caption 40 wide, t moves by 185 - 16 - 40 = 129, from 8..48 to
    // 137..177, which leaves 8 pixels on the right.
    if (UseRightToLeftAlignment()) gdi::OffsetRect(t, Width() - 16 - t.Width(), 0);
    c->Brush()->SetColor(Color());
    if (!Enabled()) c->Font()->SetColor(gdi::clGrayText);
    // Filling with the box's own colour cuts a gap into the frame line drawn above, so this has to
    // come after the frame and before the text. The grey font colour does not stick, because the
    // next Paint sets the canvas font from Font() again.
    c->FillRect(t);
    c->Brush()->SetStyle(bsClear);
    detail::CanvasDrawText(c, text, t, flags);
}

void TCustomGroupBox::CMDialogChar(TMessage& Message) {
    if (IsAccel(static_cast<char32_t>(Message.WParam), GetText()) && CanFocus()) {
        // The key is used up even when no control inside can take the focus. Without a match the
        // message goes on to the inherited handler.
        StdCtrls_SelectFirst(this);
        Message.Result = 1;
        return;
    }
    DispatchFrom(ClassOf<inherited>(), Message);
}

void TCustomGroupBox::CMTextChanged(TMessage& Message) {
    DispatchFrom(ClassOf<inherited>(), Message);
    Invalidate();
    Realign();
}

void TCustomGroupBox::CMCtl3DChanged(TMessage& Message) {
    DispatchFrom(ClassOf<inherited>(), Message);
    Invalidate();
    // AdjustClientRect takes one pixel more on each side with Ctl3D, so the children have to be
    // laid out again.
    Realign();
}

void TCustomGroupBox::WMSize(TMessage& Message) {
    DispatchFrom(ClassOf<inherited>(), Message);
    Invalidate();
}

void TCustomGroupBox::DescribeClass(TClassBuilder& p) {
    p.Message(CM_DIALOGCHAR, &TCustomGroupBox::CMDialogChar);
    p.Message(CM_TEXTCHANGED, &TCustomGroupBox::CMTextChanged);
    p.Message(CM_CTL3DCHANGED, &TCustomGroupBox::CMCtl3DChanged);
    p.Message(wm::WM_SIZE, &TCustomGroupBox::WMSize);
}

void TGroupBox::DescribeClass(TClassBuilder& p) {
    Publish(p,
            {"BiDiMode",  "ParentBiDiMode", "Align",       "Anchors",     "Caption",     "Color",      "Constraints",
             "Ctl3D",     "Enabled",        "Font",        "ParentColor", "ParentCtl3D", "ParentFont", "ParentShowHint",
             "PopupMenu", "ShowHint",       "TabOrder",    "TabStop",     "Visible",     "OnClick",    "OnDblClick",
             "OnEnter",   "OnExit",         "OnMouseDown", "OnMouseMove", "OnMouseUp"});
}

// ---- TCustomLabel ------------------------------------------------------------------------------------------------

TCustomLabel::TCustomLabel(TComponent* AOwner) : TGraphicControl(AOwner) {
    SetControlStyle(ControlStyle() + csOpaque + csReplicatable);
    SetBounds(Left(), Top(), 65, 17);
}

std::string TCustomLabel::GetLabelText() {
    return GetText();
}

// Serves both measuring and drawing, so that the two cannot differ in text, font or flags. With
// DT_CALCRECT the result comes back in Rect.
void TCustomLabel::DoDrawText(TRect& Rect, unsigned Flags) {
    std::string text = GetLabelText();
    // An empty caption (or a lone "&") still measures one line.
    if ((Flags & gdi::DT_CALCRECT) && (text.empty() || (showAccelChar_ && text == "&"))) text += ' ';
    // Without accelerators an "&" in the caption is shown as it is instead of underlining the next
    // character.
    if (!showAccelChar_) Flags |= gdi::DT_NOPREFIX;
    TCanvas* c = Canvas();
    c->SetFont(Font());
    if (!Enabled()) {
        // A disabled label looks engraved: a highlight copy one pixel down and to the right, then
        // the shadow colour at the real place. Moving Rect back also undoes the shift when
        // measuring, so a disabled label measures the same as an enabled one.
        gdi::OffsetRect(Rect, 1, 1);
        c->Font()->SetColor(gdi::clBtnHighlight);
        detail::CanvasDrawText(c, text, Rect, Flags);
        gdi::OffsetRect(Rect, -1, -1);
        c->Font()->SetColor(gdi::clBtnShadow);
        detail::CanvasDrawText(c, text, Rect, Flags);
    } else {
        detail::CanvasDrawText(c, text, Rect, Flags);
    }
}

void TCustomLabel::Paint() {
    TCanvas* c = Canvas();
    if (!Transparent()) {
        c->Brush()->SetColor(Color());
        c->Brush()->SetStyle(bsSolid);
        c->FillRect(ClientRect());
    }
    // The clear brush makes CanvasDrawText leave the background alone. It must follow the fill
    // above, which needs the solid one.
    c->Brush()->SetStyle(bsClear);
    TRect r = ClientRect();
    const unsigned style = DrawTextBiDiModeFlags(gdi::DT_EXPANDTABS | (wordWrap_ ? unsigned{gdi::DT_WORDBREAK} : 0u) |
                                                 detail::AlignmentFlags(alignment_));
    // The text may run over several lines, so its height is measured first and the drawing
    // rectangle moved down. In a label 40 high with text 13 high, tlBottom moves it by 27 and the
    // centred layout by 13. Text taller than the label gives a negative offset and starts above
    // it.
    if (layout_ != tlTop) {
        TRect calc = r;
        DoDrawText(calc, style | gdi::DT_CALCRECT);
        const int offset = layout_ == tlBottom ? Height() - calc.Bottom : (Height() - calc.Bottom) / 2;
        gdi::OffsetRect(r, 0, offset);
    }
    DoDrawText(r, style);
}

void TCustomLabel::AdjustBounds() {
    // While the form is being read the properties arrive one at a time, so sizing waits until
    // Loaded calls this again with all of them set.
    if (ComponentState().Contains(csReading) || ComponentState().Contains(csLoading) || !autoSize_) return;
    TRect r = ClientRect();
    HDC dc = gdi::CreateCompatibleDC(nullptr);
    TCanvas* c = Canvas();
    // The canvas borrows a memory DC, so a label can be measured outside of painting. The handle
    // is taken back before DeleteDC, or the canvas would be left holding a deleted DC.
    c->SetHandle(dc);
    // The alignment is left out of the flags so that the text is measured from the left edge and
    // r.Right is its width. With word wrap the present width is the limit at which lines break.
    DoDrawText(r, DrawTextBiDiModeFlagsReadingOnly() | gdi::DT_EXPANDTABS | gdi::DT_CALCRECT |
                      (wordWrap_ ? unsigned{gdi::DT_WORDBREAK} : 0u));
    c->SetHandle(nullptr);
    gdi::DeleteDC(dc);
    int x = Left();
    // A label that shows right-aligned keeps its right edge.
    if (DrawTextBiDiAlignment(alignment_) == taRightJustify) x += Width() - r.Right;
    SetBounds(x, Top(), r.Right, r.Bottom);
}

void TCustomLabel::Loaded() {
    TGraphicControl::Loaded();
    AdjustBounds();
}

void TCustomLabel::Notification(TComponent* AComponent, TOperation Operation) {
    TGraphicControl::Notification(AComponent, Operation);
    // Relies on the FreeNotification asked for in SetFocusControl. Without this, an accelerator
    // key would reach a control that is gone.
    if (Operation == opRemove && AComponent == focusControl_) focusControl_ = nullptr;
}

void TCustomLabel::SetAlignment(TAlignment Value) {
    if (alignment_ == Value) return;
    alignment_ = Value;
    Invalidate();
}

void TCustomLabel::SetAutoSize(bool Value) {
    if (autoSize_ == Value) return;
    autoSize_ = Value;
    AdjustBounds();
}

void TCustomLabel::SetFocusControl(TWinControl* Value) {
    focusControl_ = Value;
    if (Value) Value->FreeNotification(this);
}

void TCustomLabel::SetLayout(TTextLayout Value) {
    if (layout_ == Value) return;
    layout_ = Value;
    Invalidate();
}

void TCustomLabel::SetShowAccelChar(bool Value) {
    if (showAccelChar_ == Value) return;
    showAccelChar_ = Value;
    Invalidate();
    AdjustBounds();
}

void TCustomLabel::SetTransparent(bool Value) {
    if (Transparent() == Value) return;
    // Transparency is held as the absence of csOpaque in the control style, so there is no second
    // flag to keep in step.
    SetControlStyle(Value ? ControlStyle() - csOpaque : ControlStyle() + csOpaque);
    Invalidate();
}

void TCustomLabel::SetWordWrap(bool Value) {
    if (wordWrap_ == Value) return;
    wordWrap_ = Value;
    AdjustBounds();
    Invalidate();
}

void TCustomLabel::CMTextChanged(TMessage&) {
    // Needed beside AdjustBounds, which returns at once without AutoSize, and a new text of the
    // same size has to be drawn too.
    Invalidate();
    AdjustBounds();
}

void TCustomLabel::CMFontChanged(TMessage& Message) {
    DispatchFrom(ClassOf<inherited>(), Message);
    AdjustBounds();
}

void TCustomLabel::CMDialogChar(TMessage& Message) {
    // A label takes no focus itself and hands it to the control it names. If any condition fails,
    // Result is left alone so that another control may answer the key.
    if (focusControl_ && Enabled() && showAccelChar_ && IsAccel(static_cast<char32_t>(Message.WParam), GetText()) &&
        focusControl_->CanFocus()) {
        focusControl_->SetFocus();
        Message.Result = 1;
    }
}

void TCustomLabel::DescribeClass(TClassBuilder& p) {
    p.Message(CM_TEXTCHANGED, &TCustomLabel::CMTextChanged);
    p.Message(CM_FONTCHANGED, &TCustomLabel::CMFontChanged);
    p.Message(CM_DIALOGCHAR, &TCustomLabel::CMDialogChar);
}

void TLabel::DescribeClass(TClassBuilder& p) {
    Publish(p, {"BiDiMode", "ParentBiDiMode", "Align"});
    p.Prop("Alignment", &TLabel::Alignment, &TLabel::SetAlignment).Default(taLeftJustify);
    Publish(p, {"Anchors"});
    p.Prop("AutoSize", &TLabel::AutoSize, &TLabel::SetAutoSize).Default(true);
    Publish(p, {"Caption", "Color", "Constraints", "Enabled"});
    p.Prop("FocusControl", &TLabel::FocusControl, &TLabel::SetFocusControl);
    Publish(p, {"Font"});
    p.Prop("Layout", &TLabel::Layout, &TLabel::SetLayout).Default(tlTop);
    Publish(p, {"ParentColor", "ParentFont", "ParentShowHint", "PopupMenu"});
    p.Prop("ShowAccelChar", &TLabel::ShowAccelChar, &TLabel::SetShowAccelChar).Default(true);
    Publish(p, {"ShowHint"});
    p.Prop("Transparent", &TLabel::Transparent, &TLabel::SetTransparent).Default(false);
    Publish(p, {"Visible"});
    p.Prop("WordWrap", &TLabel::WordWrap, &TLabel::SetWordWrap).Default(false);
    Publish(p, {"OnClick", "OnDblClick", "OnMouseDown", "OnMouseMove", "OnMouseUp"});
}

// ---- TButtonControl ----------------------------------------------------------------------------------------------

TButtonControl::TButtonControl(TComponent* AOwner) : TWinControl(AOwner) {}

void TButtonControl::WndProc(TMessage& Message) {
    switch (Message.Msg) {
    case wm::WM_LBUTTONDOWN:
    case wm::WM_LBUTTONDBLCLK:
        // Taking the focus with the mouse is no click (a radio button reports one when it gets the focus).
        if (!ComponentState().Contains(csDesigning) && !Focused()) {
            // Setting the focus can bring a CN_COMMAND before the call returns. The flag makes the
            // case below drop it, and SetState and SetChecked also hold back their Click while it
            // is set.
            clicksDisabled_ = true;
            wm::SetFocus(Handle());
            clicksDisabled_ = false;
            // If the focus did not arrive, or a handler moved it elsewhere, the press is dropped
            // and no click comes of it.
            if (!Focused()) return;
        }
        break;
    case CN_COMMAND:
        if (clicksDisabled_) return;
        break;
    default: break;
    }
    TWinControl::WndProc(Message);
}

void TButtonControl::CNCtlColorStatic(TMessage& Message) {
    CNCtlColor(Message);
}

void TButtonControl::SetAlignment(TLeftRight Value) {
    if (alignment_ == Value) return;
    alignment_ = Value;
    // The side of the caption is a window style chosen in CreateBoxParams, so the window is made
    // again to take it up.
    RecreateWnd();
}

// Shared by the check box and the radio button, which differ only in the button type passed as
// Kind.
void TButtonControl::CreateBoxParams(TCreateParams& Params, DWORD Kind) {
    TWinControl::CreateParams(Params);
    CreateSubClass(Params, wm::kButtonClass);
    Params.Style |= Kind;
    // The caption on the box's left: Alignment taLeftJustify, mirrored in a control that aligns right to left.
    if ((alignment_ == taLeftJustify) != UseRightToLeftAlignment()) Params.Style |= wm::BS_LEFTTEXT;
}

// ---- TButton -----------------------------------------------------------------------------------------------------

TButton::TButton(TComponent* AOwner) : TButtonControl(AOwner) {
    SetControlStyle({csSetCaption, csDoubleClicks});
    SetBounds(Left(), Top(), 75, 25);
    SetTabStop(true);
}

void TButton::CreateParams(TCreateParams& Params) {
    TButtonControl::CreateParams(Params);
    CreateSubClass(Params, wm::kButtonClass);
    Params.Style |= default_ ? wm::BS_DEFPUSHBUTTON : wm::BS_PUSHBUTTON;
}

void TButton::CreateWnd() {
    TButtonControl::CreateWnd();
    // The new window was created with the style that default_ asks for, so active_ has to say the
    // same. CMFocusChanged compares against it and would otherwise skip a needed change.
    active_ = default_;
}

void TButton::SetButtonStyle(bool ADefault) {
    if (!HandleAllocated()) return;
    const DWORD style = ADefault ? wm::BS_DEFPUSHBUTTON : wm::BS_PUSHBUTTON;
    // Only the type bits are compared, and the message is sent only when they differ, which spares
    // the button a needless redraw.
    if ((static_cast<DWORD>(wm::GetWindowLongPtr(Handle(), wm::GWL_STYLE)) & wm::BS_TYPEMASK) != style)
        wm::SendMessage(Handle(), wm::BM_SETSTYLE, style, 1);
}

void TButton::SetDefault(bool Value) {
    default_ = Value;
    if (!HandleAllocated()) return;
    // Becoming the default while no other button holds the focus makes it the active one.
    TWinControl* root = GetParentRoot(this);
    TWinControl* focused = root ? root->FocusedControl() : nullptr;
    // The cast of a null pointer gives null, so having no root or no focused control counts as no
    // button holding the focus. If a button does hold it, only default_ changes here and
    // CMFocusChanged settles the rest later.
    if (!dynamic_cast<TButton*>(focused)) {
        active_ = Value;
        SetButtonStyle(Value);
    }
}

void TButton::Click() {
    // The result is set before the inherited Click, so that code run by the click can still change
    // it, for instance to keep a dialog open.
    if (TCustomForm* form = GetParentForm(this)) form->SetModalResult(modalResult_);
    TButtonControl::Click();
}

void TButton::CNCommand(TMessage& Message) {
    if (wm::HIWORD(Message.WParam) == wm::BN_CLICKED) Click();
}

void TButton::CMDialogKey(TMessage& Message) {
    const auto key = static_cast<uint16_t>(Message.WParam);
    // Enter belongs to the active button, which need not be the default one, and Escape to the
    // cancel button. With Shift, Ctrl or Alt held the key is passed on.
    if (((key == wm::VK_RETURN && active_) || (key == wm::VK_ESCAPE && cancel_)) &&
        KeyDataToShiftState(Message.LParam).Empty() && CanFocus()) {
        Click();
        Message.Result = 1;
        return;
    }
    DispatchFrom(ClassOf<inherited>(), Message);
}

void TButton::CMDialogChar(TMessage& Message) {
    if (IsAccel(static_cast<char32_t>(Message.WParam), GetText()) && CanFocus()) {
        // The button clicks without taking the focus, unlike the check box and the radio button
        // below.
        Click();
        Message.Result = 1;
        return;
    }
    DispatchFrom(ClassOf<inherited>(), Message);
}

void TButton::CMFocusChanged(TMessage& Message) {
    auto* sender = reinterpret_cast<TWinControl*>(Message.LParam);
    // A focused button takes Enter; while some other control has the focus the default button does.
    const bool active = dynamic_cast<TButton*>(sender) ? sender == this : default_;
    if (active != active_) {
        active_ = active;
        SetButtonStyle(active);
    }
    DispatchFrom(ClassOf<inherited>(), Message);
}

void TButton::DescribeClass(TClassBuilder& p) {
    p.Message(CN_COMMAND, &TButton::CNCommand);
    p.Message(CM_DIALOGKEY, &TButton::CMDialogKey);
    p.Message(CM_DIALOGCHAR, &TButton::CMDialogChar);
    p.Message(CM_FOCUSCHANGED, &TButton::CMFocusChanged);
    Publish(p, {"BiDiMode", "ParentBiDiMode", "Anchors"});
    p.Prop("Cancel", &TButton::Cancel, &TButton::SetCancel).Default(false);
    Publish(p, {"Caption", "Constraints"});
    p.Prop("Default", &TButton::Default, &TButton::SetDefault).Default(false);
    Publish(p, {"Enabled", "Font"});
    p.Prop("ModalResult", &TButton::ModalResult, &TButton::SetModalResult).Default(mrNone);
    Publish(p, {"ParentFont", "ParentShowHint", "PopupMenu", "ShowHint", "TabOrder", "TabStop", "Visible", "OnClick",
                "OnEnter", "OnExit", "OnKeyDown", "OnKeyPress", "OnKeyUp", "OnMouseDown", "OnMouseMove", "OnMouseUp"});
    // The constructor turns TabStop on, so the property's default is changed to match it.
    p.Redeclare<TButton, bool>("TabStop").Default(true);
}

// ---- TCustomCheckBox ---------------------------------------------------------------------------------------------

TCustomCheckBox::TCustomCheckBox(TComponent* AOwner) : TButtonControl(AOwner) {
    SetControlStyle({csSetCaption, csDoubleClicks});
    SetBounds(Left(), Top(), 97, 17);
    SetTabStop(true);
}

void TCustomCheckBox::CreateParams(TCreateParams& Params) {
    // This button type does not change its own check mark on a click. The mark changes only when
    // SetState sends BM_SETCHECK, so state_ and the window stay together.
    CreateBoxParams(Params, wm::BS_3STATE);
}

void TCustomCheckBox::CreateWnd() {
    TButtonControl::CreateWnd();
    // A new window starts unchecked, so the state kept in the field is sent to it again. No Click
    // comes of this.
    wm::SendMessage(Handle(), wm::BM_SETCHECK, static_cast<WPARAM>(state_), 0);
}

// With AllowGrayed the cycle is unchecked, grayed, checked, unchecked. Without it, it is
// unchecked, checked, unchecked, and a box that was set to grayed by code goes to checked.
TCheckBoxState ToggledState(TCheckBoxState State, bool AllowGrayed) {
    switch (State) {
    case cbUnchecked: return AllowGrayed ? cbGrayed : cbChecked;
    case cbChecked: return cbUnchecked;
    case cbGrayed: return cbChecked;
    }
    return State;
}

void TCustomCheckBox::SetState(TCheckBoxState Value) {
    if (state_ == Value) return;
    // The field and the window are up to date before Click runs, so a handler sees the new state.
    // Click follows a change made by code as well as one by the user, but not while loading or
    // while clicks are disabled.
    state_ = Value;
    if (HandleAllocated()) wm::SendMessage(Handle(), wm::BM_SETCHECK, static_cast<WPARAM>(state_), 0);
    if (!ClicksDisabled() && !ComponentState().Contains(csLoading)) Click();
}

void TCustomCheckBox::Toggle() {
    SetState(ToggledState(state_, allowGrayed_));
}

void TCustomCheckBox::CNCommand(TMessage& Message) {
    if (wm::HIWORD(Message.WParam) == wm::BN_CLICKED) Toggle();
}

void TCustomCheckBox::CMDialogChar(TMessage& Message) {
    if (IsAccel(static_cast<char32_t>(Message.WParam), GetText()) && CanFocus()) {
        SetFocus();
        // If the focus was refused or moved on, the state stays as it is, though the key still
        // counts as used.
        if (Focused()) Toggle();
        Message.Result = 1;
        return;
    }
    DispatchFrom(ClassOf<inherited>(), Message);
}

void TCustomCheckBox::DescribeClass(TClassBuilder& p) {
    p.Message(CN_COMMAND, &TCustomCheckBox::CNCommand);
    p.Message(CM_DIALOGCHAR, &TCustomCheckBox::CMDialogChar);
    p.Message(CN_CTLCOLORSTATIC, &TCustomCheckBox::CNCtlColorStatic);
}

void TCheckBox::DescribeClass(TClassBuilder& p) {
    p.Prop("Alignment", &TCheckBox::Alignment, &TCheckBox::SetAlignment).Default(taRightJustify);
    p.Prop("AllowGrayed", &TCheckBox::AllowGrayed, &TCheckBox::SetAllowGrayed).Default(false);
    Publish(p, {"BiDiMode", "ParentBiDiMode", "Anchors", "Caption"});
    // Checked has no storage of its own to publish here, so it goes through small functions that
    // call the getter and the setter.
    p.Prop<TCheckBox>(
         "Checked", [](const TCheckBox& c) { return c.Checked(); }, [](TCheckBox& c, bool v) { c.SetChecked(v); })
        .Default(false);
    Publish(p, {"Color", "Constraints", "Ctl3D", "Enabled", "Font", "ParentColor", "ParentCtl3D", "ParentFont",
                "ParentShowHint", "PopupMenu", "ShowHint"});
    p.Prop("State", &TCheckBox::State, &TCheckBox::SetState).Default(cbUnchecked);
    Publish(p, {"TabOrder", "TabStop", "Visible", "OnClick", "OnEnter", "OnExit", "OnKeyDown", "OnKeyPress", "OnKeyUp",
                "OnMouseDown", "OnMouseMove", "OnMouseUp"});
    p.Redeclare<TCheckBox, bool>("TabStop").Default(true);
}

// ---- TRadioButton ------------------------------------------------------------------------------------------------

TRadioButton::TRadioButton(TComponent* AOwner) : TButtonControl(AOwner) {
    SetControlStyle({csSetCaption, csDoubleClicks});
    SetBounds(Left(), Top(), 113, 17);
}

void TRadioButton::CreateParams(TCreateParams& Params) {
    // As with the check box, the window does not mark itself or clear its neighbours. SetChecked
    // does both.
    CreateBoxParams(Params, wm::BS_RADIOBUTTON);
}

void TRadioButton::CreateWnd() {
    TButtonControl::CreateWnd();
    wm::SendMessage(Handle(), wm::BM_SETCHECK, checked_ ? 1 : 0, 0);
}

void TRadioButton::SetChecked(bool Value) {
    // Clicking a button that is already on ends here and fires nothing. The same test stops the
    // loop below from doing work on siblings that are off.
    if (checked_ == Value) return;
    checked_ = Value;
    // The tab stop follows the check mark, so Tab enters a group at the chosen button and skips
    // the others.
    SetTabStop(Value);
    if (HandleAllocated()) wm::SendMessage(Handle(), wm::BM_SETCHECK, Value ? 1 : 0, 0);
    // This return keeps the calls from going round in circles. When B is switched on while A is
    // on, B calls A.SetChecked(false), and A stops here without touching its siblings or clicking.
    // Then B clicks once.
    if (!Value) return;
    // The radio buttons beside it go off (they fire nothing).
    if (TWinControl* parent = Parent())
        for (int i = 0; i < parent->ControlCount(); ++i)
            if (auto* sibling = dynamic_cast<TRadioButton*>(parent->Controls(i)); sibling && sibling != this)
                sibling->SetChecked(false);
    if (!ClicksDisabled() && !ComponentState().Contains(csLoading)) Click();
}

void TRadioButton::CNCommand(TMessage& Message) {
    switch (wm::HIWORD(Message.WParam)) {
    case wm::BN_CLICKED: SetChecked(true); break;
    case wm::BN_DOUBLECLICKED: DblClick(); break;
    default: break;
    }
}

void TRadioButton::CMDialogChar(TMessage& Message) {
    if (IsAccel(static_cast<char32_t>(Message.WParam), GetText()) && CanFocus()) {
        // Only the focus is set here. The button reports a click when it gets the focus, and that
        // reaches SetChecked through CNCommand.
        SetFocus();
        Message.Result = 1;
        return;
    }
    DispatchFrom(ClassOf<inherited>(), Message);
}

void TRadioButton::DescribeClass(TClassBuilder& p) {
    p.Message(CN_COMMAND, &TRadioButton::CNCommand);
    p.Message(CM_DIALOGCHAR, &TRadioButton::CMDialogChar);
    p.Message(CN_CTLCOLORSTATIC, &TRadioButton::CNCtlColorStatic);
    p.Prop("Alignment", &TRadioButton::Alignment, &TRadioButton::SetAlignment).Default(taRightJustify);
    Publish(p, {"BiDiMode", "ParentBiDiMode", "Anchors", "Caption"});
    p.Prop<TRadioButton>(
         "Checked", [](const TRadioButton& c) { return c.Checked(); }, [](TRadioButton& c, bool v) { c.SetChecked(v); })
        .Default(false);
    // TabStop gets no new default as it does for the check box, since the constructor leaves it
    // alone and SetChecked drives it.
    Publish(p, {"Color",       "Constraints", "Ctl3D",          "Enabled",     "Font",        "ParentColor",
                "ParentCtl3D", "ParentFont",  "ParentShowHint", "PopupMenu",   "ShowHint",    "TabOrder",
                "TabStop",     "Visible",     "OnClick",        "OnDblClick",  "OnEnter",     "OnExit",
                "OnKeyDown",   "OnKeyPress",  "OnKeyUp",        "OnMouseDown", "OnMouseMove", "OnMouseUp"});
}

} // namespace vcl
