// The calculator control (the display and the 23 buttons over the key engine) and its drop-down form, a tool window
// that never takes the focus and closes its owner through IComboEditEh. The key engine itself is CalculatorEh.cpp.
#include "grid/CalculatorEh.h"

#include "CalculatorEh.form.h"

#include "platform/gdi/Dc.h"
#include "platform/gdi/Draw.h"
#include "platform/vcl/Clipbrd.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Messages.h"
#include "platform/vcl/Streaming.h"
#include "platform/wm/Clipboard.h"
#include "platform/wm/InputCodes.h"
#include "platform/wm/Paint.h"
#include "platform/wm/Window.h"

using namespace vcl;

// ---- TCalculatorEh --------------------------------------------------------------------------------------------------

std::string_view CalculatorDescriptionEh() {
    // The same text that is registered below under the class name, so callers see exactly the
    // layout a new calculator is built from.
    return CalculatorEh_form;
}

namespace {

// The calculator's description is its class's: a popup calculator reads it too (it is read in TCalculatorEh's
// constructor, where the object is still a TCalculatorEh).
const bool Calculator_DescriptionRegistered = [] {
    // Runs during static initialization, because InitInheritedComponent in the constructor looks
    // the description up by class name. The constructor's cast of this flag to void is just a use
    // of it.
    RegisterComponentDescription("TCalculatorEh", CalculatorEh_form, "CalculatorEh.form");
    return true;
}();

// Falls back to the gdi default while the Screen object does not exist.
int Calculator_ScreenPixelsPerInch() {
    return Screen ? Screen->PixelsPerInch() : gdi::kPixelsPerInch;
}

// Bounds of Parent's children (and theirs) scaled by M/D. Fonts stay: the text height that asks for the scaling
// comes from the fonts as they are.
void Calculator_ScaleChildren(TWinControl* Parent, int M, int D) {
    // A child's bounds are relative to its parent, so the same ratio applies at every depth. With
    // M = 16 and D = 13 a Left of 26 becomes 32.
    for (int i = 0; i < Parent->ControlCount(); ++i) {
        TControl* control = Parent->Controls(i);
        control->SetBounds(gdi::MulDiv(control->Left(), M, D), gdi::MulDiv(control->Top(), M, D),
                           gdi::MulDiv(control->Width(), M, D), gdi::MulDiv(control->Height(), M, D));
        if (auto* inner = dynamic_cast<TWinControl*>(control)) Calculator_ScaleChildren(inner, M, D);
    }
}

} // namespace

// The order matters: engine callbacks and resolution first, then the description that creates the
// components, then the tag table, the size and the first display. Virtual calls made here reach
// this class's versions even when a pop-up is being constructed.
TCalculatorEh::TCalculatorEh(TComponent* AOwner) : TCustomControl(AOwner) {
    (void)Calculator_DescriptionRegistered;
    // Its own font and colour, whatever its parent (the owner edit) shows.
    SetParentFont(false);
    SetParentColor(false);
    // The engine knows no clipboard and goes through these two callbacks. They capture nothing, so
    // they do not depend on the calculator's lifetime.
    engine_.OnCopyText = [](const std::string& Text) { Clipboard()->SetAsText(Text); };
    engine_.OnPasteText = []() -> std::optional<std::string> {
        // No text on the clipboard is reported as nullopt, which is different from an empty text.
        if (!Clipboard()->HasFormat(wm::CF_TEXT)) return std::nullopt;
        return Clipboard()->AsText();
    };
    // Must be set before the description is read: while loading, SetPixelsPerInch ignores a value
    // if this field is still 0, and ReadState would then skip the scaling.
    pixelsPerInch_ = Calculator_ScreenPixelsPerInch();
    // The description names its root; the calculator is a part of its owner and keeps no name.
    const std::string name = Name();
    InitInheritedComponent(this);
    SetName(name);

    // 24 slots let a tag from 1 to 23 serve as the index directly; slot 0 stays null, as does the
    // slot of a tag no button carries. If two buttons shared a tag, the later component would take
    // the slot.
    buttons_.assign(24, nullptr);
    for (int i = 0; i < ComponentCount(); ++i) {
        auto* button = dynamic_cast<TSpeedButtonEh*>(Components(i));
        if (!button) continue;
        // Drawn as ordinary speed buttons with their captions, hot while the mouse is over them.
        button->SetStyle(ebsGlyphEh);
        button->SetActive(true);
        if (button->Tag >= 1 && button->Tag <= 23) buttons_[static_cast<size_t>(button->Tag)] = button;
    }
    // CanAutoSize overwrites both values, so the current size is just a placeholder. This must
    // follow the reading of the description, which supplies the design size.
    int width = Width(), height = Height();
    if (CanAutoSize(width, height)) SetBounds(Left(), Top(), width, height);
    Calculator_ShowState();
}

TCalculatorEh::~TCalculatorEh() = default;

void TCalculatorEh::ReadState(TReader& Reader) {
    // Cleared so that what is found afterwards comes from this reading; the base ReadState fills
    // the fields through the property setters and DefineProperties.
    designClientWidth_ = 0;
    designClientHeight_ = 0;
    designTextHeight_ = 0;
    TCustomControl::ReadState(Reader);
    // Without a resolution or a text height from the description there is no ratio to scale by,
    // and the layout stays as drawn.
    if (pixelsPerInch_ == 0 || designTextHeight_ <= 0) return;
    const int screen = Calculator_ScreenPixelsPerInch();
    // The font is adapted to the screen before the text is measured, since the measured height
    // decides the layout's scale. A height of -12 drawn at 96 pixels per inch becomes -15 at 120.
    if (screen != pixelsPerInch_) Font()->SetHeight(gdi::MulDiv(Font()->Height(), screen, pixelsPerInch_));
    pixelsPerInch_ = screen;
    const int textHeight = GetTextHeight();
    if (textHeight == designTextHeight_) return;
    // The ratio is measured height to drawn height: a "0" 16 pixels high against a design height
    // of 13 enlarges the layout by 16/13.
    Calculator_Scale(textHeight, designTextHeight_);
}

void TCalculatorEh::Calculator_Scale(int M, int D) {
    Calculator_ScaleChildren(this, M, D);
    designClientWidth_ = gdi::MulDiv(designClientWidth_, M, D);
    designClientHeight_ = gdi::MulDiv(designClientHeight_, M, D);
    // The stored sizes now belong to text height M, so a later scaling has to start from it.
    designTextHeight_ = M;
}

void TCalculatorEh::DefineProperties(TFiler& Filer) {
    TCustomControl::DefineProperties(Filer);
    // DescribeClass marks the property of this name as not stored, so this entry is what writes
    // the value to a stream.
    Filer.DefineProperty(
        "PixelsPerInch", [this](TReader& Reader) { SetPixelsPerInch(Reader.ReadInteger()); },
        [this](TWriter& Writer) { Writer.WriteInteger(PixelsPerInch()); }, true);
    // Reading keeps the height the layout was drawn for, which ReadState then compares; writing
    // gives the height measured with the present font.
    Filer.DefineProperty(
        "TextHeight", [this](TReader& Reader) { designTextHeight_ = Reader.ReadInteger(); },
        [this](TWriter& Writer) { Writer.WriteInteger(GetTextHeight()); }, true);
}

int TCalculatorEh::PixelsPerInch() const {
    return pixelsPerInch_ != 0 ? pixelsPerInch_ : Calculator_ScreenPixelsPerInch();
}

void TCalculatorEh::SetPixelsPerInch(int Value) {
    // 0 means "follow the screen"; 1 to 35 and negative values are refused. The comparison uses
    // the effective value, so setting the screen's own resolution while the field is 0 leaves it
    // at 0.
    if (Value == PixelsPerInch() || (Value != 0 && Value < 36)) return;
    if (ComponentState().Contains(csLoading) && pixelsPerInch_ == 0) return;
    pixelsPerInch_ = Value;
}

void TCalculatorEh::Calculator_SetClientWidth(int Value) {
    // While a description is being read the size is just remembered: ReadState may still scale it,
    // and the constructor applies the result afterwards.
    designClientWidth_ = Value;
    if (ComponentState().Contains(csReading)) return;
    SetClientWidth(Value);
}

void TCalculatorEh::Calculator_SetClientHeight(int Value) {
    designClientHeight_ = Value;
    if (ComponentState().Contains(csReading)) return;
    SetClientHeight(Value);
}

// The incoming sizes are ignored. GetBorderSize already covers two opposite edges, so it is added
// once per dimension.
bool TCalculatorEh::CanAutoSize(int& NewWidth, int& NewHeight) {
    NewWidth = GetBorderSize() + designClientWidth_;
    NewHeight = GetBorderSize() + designClientHeight_;
    return true;
}

TSpeedButtonEh* TCalculatorEh::ButtonOfTag(int Tag) const {
    if (Tag < 1 || Tag > 23) return nullptr;
    return buttons_[static_cast<size_t>(Tag)];
}

// Needs TextBox and spEqual, so it may run only after the description has created them. Methods
// that change the engine call it afterwards, because the engine does not notify the control.
void TCalculatorEh::Calculator_ShowState() {
    TextBox->SetCaption(engine_.DisplayText());
    spEqual->SetCaption(engine_.EqualCaption());
}

void TCalculatorEh::ProcessKey(char Key) {
    engine_.ProcessKey(Key);
    Calculator_ShowState();
}

void TCalculatorEh::Clear() {
    engine_.Clear();
    Calculator_ShowState();
}

void TCalculatorEh::Copy() {
    engine_.Copy();
}

void TCalculatorEh::Paste() {
    engine_.Paste();
    Calculator_ShowState();
}

void TCalculatorEh::SetDisplayText(const std::string& Value) {
    engine_.SetDisplayText(Value);
    Calculator_ShowState();
}

void TCalculatorEh::SetDisplayValue(double Value) {
    engine_.SetDisplayValue(Value);
    Calculator_ShowState();
}

// Goes through the virtual ProcessKey, so in the pop-up a click on the equal button can close the
// drop-down just as the key does.
void TCalculatorEh::SpeedButtonClick(TObject* Sender) {
    auto* control = dynamic_cast<TControl*>(Sender);
    if (!control) return;
    const char key = CalculatorKeyOfTag(static_cast<int>(control->Tag));
    if (key != 0) ProcessKey(key);
}

void TCalculatorEh::KeyPress(char32_t& Key) {
    // The inherited handling comes first and may set Key to 0 to swallow it. Characters from 0x80
    // up are dropped, as the engine takes a single char.
    TCustomControl::KeyPress(Key);
    if (Key != 0 && Key < 0x80) ProcessKey(static_cast<char>(Key));
}

// The inherited handling has precedence; if it reports the wheel as handled, the value is not
// stepped as well. Returning true marks the movement as used up.
bool TCalculatorEh::DoMouseWheelDown(TShiftState Shift, gdi::TPoint MousePos) {
    if (TCustomControl::DoMouseWheelDown(Shift, MousePos)) return true;
    engine_.StepDisplayValue(-1);
    Calculator_ShowState();
    return true;
}

bool TCalculatorEh::DoMouseWheelUp(TShiftState Shift, gdi::TPoint MousePos) {
    if (TCustomControl::DoMouseWheelUp(Shift, MousePos)) return true;
    engine_.StepDisplayValue(1);
    Calculator_ShowState();
    return true;
}

void TCalculatorEh::SetBorderStyle(TBorderStyle Value) {
    if (borderStyle_ == Value) return;
    borderStyle_ = Value;
    // The border is part of the window style chosen in CreateParams, so the window has to be made
    // again to show it.
    RecreateWnd();
}

void TCalculatorEh::CreateParams(TCreateParams& Params) {
    TCustomControl::CreateParams(Params);
    if (borderStyle_ == bsSingle) {
        if (Ctl3D())
            Params.ExStyle |= wm::WS_EX_CLIENTEDGE;
        else
            Params.Style |= wm::WS_BORDER;
    }
}

// Adjusting an empty rectangle leaves nothing but the frame, so the result is the top and bottom
// edges together: one pixel on each side gives 2. CreateParams is virtual, so a pop-up is measured
// with its own styles.
int TCalculatorEh::GetBorderSize() {
    TCreateParams params;
    CreateParams(params);
    gdi::TRect r{0, 0, 0, 0};
    wm::AdjustWindowRectEx(&r, params.Style, false, params.ExStyle);
    return r.Bottom - r.Top;
}

int TCalculatorEh::GetTextHeight() {
    // The screen's device context is used, so measuring needs no window handle and works while the
    // description is still being read. The old font is selected back before the context is
    // released.
    wm::HDC dc = wm::GetDC(nullptr);
    gdi::HGDIOBJ old = gdi::SelectObject(dc, Font()->Handle());
    gdi::TSize size{};
    gdi::GetTextExtentPoint32(dc, "0", &size);
    gdi::SelectObject(dc, old);
    wm::ReleaseDC(nullptr, dc);
    return size.cy;
}

void TCalculatorEh::DescribeClass(TClassBuilder& p) {
    // These names tie the description's components to the fields, so a component renamed there
    // must be renamed here too. The gaps in the numbering do no harm, since the tag decides a
    // button's key.
    VCL_FIELDS(p, TCalculatorEh, Panel1, TextBox, SpeedButton1, SpeedButton2, SpeedButton3, SpeedButton4, SpeedButton5,
               SpeedButton6, SpeedButton7, SpeedButton8, SpeedButton9, SpeedButton10, SpeedButton11, SpeedButton12,
               SpeedButton13, SpeedButton14, SpeedButton15, SpeedButton16, SpeedButton18, SpeedButton19, SpeedButton20,
               SpeedButton22, SpeedButton23, SpeedButton24, spEqual);
    VCL_METHODS(p, TCalculatorEh, SpeedButtonClick);
    p.Prop("BorderStyle", &TCalculatorEh::BorderStyle, &TCalculatorEh::SetBorderStyle).Default(bsNone);
    // The setter is the private one that records the design size, which ReadState and CanAutoSize
    // depend on.
    p.Prop<TCalculatorEh>(
         "ClientHeight", [](const TCalculatorEh& c) { return const_cast<TCalculatorEh&>(c).ClientHeight(); },
         [](TCalculatorEh& c, int v) { c.Calculator_SetClientHeight(v); })
        .Stored(false);
    p.Prop<TCalculatorEh>(
         "ClientWidth", [](const TCalculatorEh& c) { return const_cast<TCalculatorEh&>(c).ClientWidth(); },
         [](TCalculatorEh& c, int v) { c.Calculator_SetClientWidth(v); })
        .Stored(false);
    Publish(p, {"Color", "Font"});
    // Kept so that descriptions which set it still read; it changes nothing.
    p.Prop<TCalculatorEh>(
         "OldCreateOrder", [](const TCalculatorEh&) { return false; }, [](TCalculatorEh&, bool) {})
        .Default(false);
    p.Prop("PixelsPerInch", &TCalculatorEh::PixelsPerInch, &TCalculatorEh::SetPixelsPerInch).Stored(false);
}

// ---- TPopupCalculatorEh ---------------------------------------------------------------------------------------------

TPopupCalculatorEh::TPopupCalculatorEh(TComponent* AOwner) : TCalculatorEh(AOwner) {
    SetControlStyle(ControlStyle() + csReplicatable);
    SetCtl3D(true);
    SetParentCtl3D(false);
    SetTabStop(false);
    UpdateBorderWidth();
    // SetFlat returns early when nothing changes, and the field starts as true. Resetting it first
    // makes the next call really reach the buttons.
    flat_ = false;
    SetFlat(true);
    int width = Width(), height = Height();
    // Sized a second time because the base constructor used the base CanAutoSize, which knows
    // nothing of the drawn frame. A border width of 2 adds 4 pixels to each dimension.
    if (CanAutoSize(width, height)) SetBounds(Left(), Top(), width, height);
}

bool TPopupCalculatorEh::CanAutoSize(int& NewWidth, int& NewHeight) {
    TCalculatorEh::CanAutoSize(NewWidth, NewHeight);
    NewWidth += 2 * borderWidth_;
    NewHeight += 2 * borderWidth_;
    return true;
}

void TPopupCalculatorEh::CreateParams(TCreateParams& Params) {
    TCalculatorEh::CreateParams(Params);
    // A pop-up window instead of a child is not clipped to the owner edit's area.
    Params.Style = (Params.Style & ~wm::WS_CHILD) | wm::WS_POPUP;
    // With Ctl3D the frame is painted by DrawBorder in space reserved by WMNCCalcSize; without it
    // the system draws this plain border, which GetBorderSize then counts.
    if (!Ctl3D()) Params.Style |= wm::WS_BORDER;
    // Assigned rather than combined, so a client edge the base class may have added is dropped.
    Params.ExStyle = wm::WS_EX_TOOLWINDOW;
    Params.WindowClass.style |= wm::CS_SAVEBITS;
}

void TPopupCalculatorEh::SetFlat(bool Value) {
    if (flat_ == Value) return;
    flat_ = Value;
    for (int i = 1; i <= 23; ++i)
        if (TSpeedButtonEh* button = ButtonOfTag(i)) button->SetFlat(Value);
}

rtl::Variant TPopupCalculatorEh::GetValue() {
    if (Status() == csErrorEh) return rtl::Variant::FromError(-1);
    return rtl::Variant(DisplayValue());
}

void TPopupCalculatorEh::SetValue(const rtl::Variant& Value) {
    // Clearing first drops a pending operation and the error state left from an earlier use. Null
    // and unassigned values then show 0.
    Clear();
    double value = 0;
    if (!rtl::VarIsNull(Value) && !rtl::VarIsEmpty(Value)) value = rtl::VarAsType(Value, rtl::varDouble).AsDouble();
    SetDisplayValue(value);
}

// Null when the owner does not support the interface, so callers test the result before closing
// anything.
IComboEditEh* TPopupCalculatorEh::PopupCalculator_Owner() const {
    return Supports<IComboEditEh>(Owner());
}

void TPopupCalculatorEh::ProcessKey(char Key) {
    // With no operation waiting, Enter or "=" accepts the value. After 2 + 3 the first Enter
    // completes the sum and shows 5, and the next one closes. Without a suitable owner the key is
    // still consumed here.
    if ((Key == '\r' || Key == '=') && GetEnterCanClose()) {
        if (IComboEditEh* owner = PopupCalculator_Owner()) owner->CloseUp(true);
        return;
    }
    TCalculatorEh::ProcessKey(Key);
}

void TPopupCalculatorEh::KeyDown(uint16_t& Key, TShiftState Shift) {
    TCalculatorEh::KeyDown(Key, Shift);
    if (Key == wm::VK_ESCAPE) {
        if (IComboEditEh* owner = PopupCalculator_Owner()) owner->CloseUp(false);
        // Zeroed so that callers further up do not handle the same Escape again.
        Key = 0;
    }
}

void TPopupCalculatorEh::CMWantSpecialKey(TMessage& Message) {
    IComboEditEh* owner = PopupCalculator_Owner();
    if (owner && (Message.WParam == wm::VK_RETURN || Message.WParam == wm::VK_ESCAPE)) {
        owner->CloseUp(Message.WParam == wm::VK_RETURN);
        // A non-zero result claims the key, which keeps the form from using it for its default or
        // cancel button.
        Message.Result = 1;
        return;
    }
    // Starts the handler search at the parent class; dispatching from this class would come
    // straight back here.
    DispatchFrom(ClassOf<inherited>(), Message);
}

void TPopupCalculatorEh::CMCloseUpEh(TMessage&) {
    if (IComboEditEh* owner = PopupCalculator_Owner()) owner->CloseUp(false);
}

void TPopupCalculatorEh::CMCtl3DChanged(TMessage& Message) {
    DispatchFrom(ClassOf<inherited>(), Message);
    // The width is updated before the window is recreated, because the new window's WMNCCalcSize
    // reserves the frame from it.
    UpdateBorderWidth();
    RecreateWnd();
}

void TPopupCalculatorEh::WMGetDlgCode(TMessage& Message) {
    DispatchFrom(ClassOf<inherited>(), Message);
    Message.Result |= wm::DLGC_WANTARROWS | wm::DLGC_WANTTAB | wm::DLGC_WANTCHARS;
}

void TPopupCalculatorEh::WMNCCalcSize(TMessage& Message) {
    DispatchFrom(ClassOf<inherited>(), Message);
    // Shrinks the client area by the frame's width, leaving room for what DrawBorder paints; the
    // width is 0 without Ctl3D.
    InsetDropDownClientEh(Message, borderWidth_);
}

void TPopupCalculatorEh::WMNCPaint(TMessage& Message) {
    DispatchFrom(ClassOf<inherited>(), Message);
    DrawBorder();
}

void TPopupCalculatorEh::DrawBorder() {
    // Checking the handle first avoids creating a window merely to paint its frame.
    if (!Ctl3D() || !HandleAllocated()) return;
    wm::HDC dc = wm::GetWindowDC(Handle());
    gdi::TRect r;
    wm::GetWindowRect(Handle(), &r);
    // A window device context has its origin at the window's corner, so the screen rectangle is
    // moved to 0, 0. A window from (300, 200) to (400, 280) gives 0, 0, 100, 80.
    r = {0, 0, r.Right - r.Left, r.Bottom - r.Top};
    gdi::FrameRect(dc, r, gdi::GetSysColorBrush(gdi::COLOR_3DDKSHADOW));
    // The dark outer line takes one pixel and the raised edge the next, together the 2 pixels of
    // borderWidth_.
    r = {r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1};
    gdi::DrawEdge(dc, &r, gdi::BDR_RAISEDINNER, gdi::BF_RECT);
    wm::ReleaseDC(Handle(), dc);
}

void TPopupCalculatorEh::WMMouseActivate(TMessage& Message) {
    // This answer still lets the mouse message through, so the buttons receive their clicks.
    Message.Result = wm::MA_NOACTIVATE; // a click never takes the focus from the owner edit
}

void TPopupCalculatorEh::DescribeClass(TClassBuilder& p) {
    p.Message(CM_WANTSPECIALKEY, &TPopupCalculatorEh::CMWantSpecialKey);
    // The same number as CM_EDITIMAGECHANGEDEH of the data-aware edits, so its meaning depends on
    // which window receives it.
    p.Message(wm::WM_USER + 101, &TPopupCalculatorEh::CMCloseUpEh);
    p.Message(CM_CTL3DCHANGED, &TPopupCalculatorEh::CMCtl3DChanged);
    p.Message(wm::WM_GETDLGCODE, &TPopupCalculatorEh::WMGetDlgCode);
    p.Message(wm::WM_NCCALCSIZE, &TPopupCalculatorEh::WMNCCalcSize);
    p.Message(wm::WM_NCPAINT, &TPopupCalculatorEh::WMNCPaint);
    p.Message(wm::WM_MOUSEACTIVATE, &TPopupCalculatorEh::WMMouseActivate);
}
