// The calculator control (the display and the 23 buttons over the key engine) and its drop-down form, a tool window
// that never takes the focus and closes its owner through IComboEditEh. The key engine itself is CalculatorEh.cpp.
#include "grid/CalculatorEh.h"

#include "platform/gdi/Dc.h"
#include "platform/gdi/Draw.h"
#include "platform/vcl/Clipbrd.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Messages.h"
#include "platform/wm/Clipboard.h"
#include "platform/wm/InputCodes.h"
#include "platform/wm/Paint.h"
#include "platform/wm/Window.h"

using namespace vcl;

namespace {

void Calculator_StyleButton(TSpeedButtonEh* Button, const TCalcButtonDescEh& Desc) {
    Button->SetName(Desc.Name);
    Button->SetBounds(Desc.Left, Desc.Top, Desc.Width, Desc.Height);
    Button->SetCaption(Desc.Caption);
    Button->Tag = Desc.Tag;
    Button->SetParentFont(false);
    Button->Font()->SetName("MS Sans Serif");
    Button->Font()->SetHeight(-11);
    Button->Font()->SetColor(Desc.RedCaption ? gdi::clRed : gdi::clBlue);
    Button->SetFlat(true);
    Button->SetTransparent(false);
    Button->SetLayout(blGlyphRight);
    // Drawn as ordinary speed buttons with their captions, hot while the mouse is over them.
    Button->SetStyle(ebsGlyphEh);
    Button->SetActive(true);
}

} // namespace

// ---- TCalculatorEh ----------------------------------------------------------------------------------------------------

TCalculatorEh::TCalculatorEh(TComponent* AOwner) : TCustomControl(AOwner) {
    SetColor(gdi::clBtnFace);
    // Its own font, whatever its parent (the owner edit) shows.
    SetParentFont(false);
    SetParentColor(false);
    Font()->SetName("MS Sans Serif");
    Font()->SetHeight(-11);
    Font()->SetColor(gdi::clWindowText);
    engine_.OnCopyText = [](const std::string& Text) { Clipboard()->SetAsText(Text); };
    engine_.OnPasteText = []() -> std::optional<std::string> {
        if (!Clipboard()->HasFormat(wm::CF_TEXT)) return std::nullopt;
        return Clipboard()->AsText();
    };

    Panel1 = new TPanel(this);
    Panel1->SetName("Panel1");
    Panel1->SetParent(this);
    Panel1->SetBounds(6, 4, 171, 19);
    Panel1->SetBevelOuter(TPanelBevel::bvNone);
    Panel1->SetBorderWidth(2);
    Panel1->SetColor(gdi::clHighlightText);
    Panel1->SetCaption("");
    TextBox = new TLabel(this);
    TextBox->SetName("TextBox");
    TextBox->SetParent(Panel1);
    TextBox->SetAutoSize(false);
    TextBox->SetBounds(2, 1, 166, 17);
    TextBox->SetAlignment(taRightJustify);
    TextBox->SetLayout(tlCenter);
    TextBox->SetColor(gdi::clHighlightText);
    TextBox->SetCaption("0");

    // "Cancel" is made first: it lies under "C" and is never seen.
    std::vector<const TCalcButtonDescEh*> order;
    for (const TCalcButtonDescEh& d : CalculatorButtonsEh)
        if (d.Tag == 12) order.push_back(&d);
    for (const TCalcButtonDescEh& d : CalculatorButtonsEh)
        if (d.Tag != 12) order.push_back(&d);
    buttons_.assign(24, nullptr);
    for (const TCalcButtonDescEh* d : order) {
        auto* button = new TSpeedButtonEh(this);
        button->SetParent(this);
        Calculator_StyleButton(button, *d);
        button->OnClick = TNotifyEvent(this, &TCalculatorEh::SpeedButtonClick);
        buttons_[static_cast<size_t>(d->Tag)] = button;
    }
    spEqual = buttons_[23];
    SetBounds(Left(), Top(), designClientWidth_ + GetBorderSize(), designClientHeight_ + GetBorderSize());
    Calculator_ShowState();
}

TCalculatorEh::~TCalculatorEh() = default;

TSpeedButtonEh* TCalculatorEh::ButtonOfTag(int Tag) const {
    if (Tag < 1 || Tag > 23) return nullptr;
    return buttons_[static_cast<size_t>(Tag)];
}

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

void TCalculatorEh::SpeedButtonClick(TObject* Sender) {
    auto* control = dynamic_cast<TControl*>(Sender);
    if (!control) return;
    const char key = CalculatorKeyOfTag(static_cast<int>(control->Tag));
    if (key != 0) ProcessKey(key);
}

void TCalculatorEh::KeyPress(char32_t& Key) {
    TCustomControl::KeyPress(Key);
    if (Key != 0 && Key < 0x80) ProcessKey(static_cast<char>(Key));
}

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

int TCalculatorEh::GetBorderSize() {
    TCreateParams params;
    CreateParams(params);
    gdi::TRect r{0, 0, 0, 0};
    wm::AdjustWindowRectEx(&r, params.Style, false, params.ExStyle);
    return r.Bottom - r.Top;
}

int TCalculatorEh::GetTextHeight() {
    wm::HDC dc = wm::GetDC(nullptr);
    gdi::HGDIOBJ old = gdi::SelectObject(dc, Font()->Handle());
    gdi::TSize size{};
    gdi::GetTextExtentPoint32(dc, "0", &size);
    gdi::SelectObject(dc, old);
    wm::ReleaseDC(nullptr, dc);
    return size.cy;
}

void TCalculatorEh::DescribeClass(TClassBuilder&) {}

// ---- TPopupCalculatorEh -------------------------------------------------------------------------------------------------

TPopupCalculatorEh::TPopupCalculatorEh(TComponent* AOwner) : TCalculatorEh(AOwner) {
    SetControlStyle(ControlStyle() + csReplicatable);
    SetCtl3D(true);
    SetParentCtl3D(false);
    SetTabStop(false);
    UpdateBorderWidth();
    flat_ = false;
    SetFlat(true);
    SetBounds(Left(), Top(), designClientWidth_ + 2 * borderWidth_, designClientHeight_ + 2 * borderWidth_);
}

void TPopupCalculatorEh::CreateParams(TCreateParams& Params) {
    TCalculatorEh::CreateParams(Params);
    Params.Style = (Params.Style & ~wm::WS_CHILD) | wm::WS_POPUP;
    if (!Ctl3D()) Params.Style |= wm::WS_BORDER;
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
    if (Status() == csErrorEh) return rtl::Unassigned();
    return rtl::Variant(DisplayValue());
}

void TPopupCalculatorEh::SetValue(const rtl::Variant& Value) {
    Clear();
    double value = 0;
    if (!rtl::VarIsNull(Value) && !rtl::VarIsEmpty(Value)) value = rtl::VarAsType(Value, rtl::varDouble).AsDouble();
    SetDisplayValue(value);
}

IComboEditEh* TPopupCalculatorEh::PopupCalculator_Owner() const {
    return Supports<IComboEditEh>(Owner());
}

void TPopupCalculatorEh::ProcessKey(char Key) {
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
        Key = 0;
    }
}

void TPopupCalculatorEh::CMWantSpecialKey(TMessage& Message) {
    IComboEditEh* owner = PopupCalculator_Owner();
    if (owner && (Message.WParam == wm::VK_RETURN || Message.WParam == wm::VK_ESCAPE)) {
        owner->CloseUp(Message.WParam == wm::VK_RETURN);
        Message.Result = 1;
        return;
    }
    DispatchFrom(ClassOf<inherited>(), Message);
}

void TPopupCalculatorEh::CMCloseUpEh(TMessage&) {
    if (IComboEditEh* owner = PopupCalculator_Owner()) owner->CloseUp(false);
}

void TPopupCalculatorEh::CMCtl3DChanged(TMessage& Message) {
    DispatchFrom(ClassOf<inherited>(), Message);
    UpdateBorderWidth();
    RecreateWnd();
}

void TPopupCalculatorEh::WMGetDlgCode(TMessage& Message) {
    DispatchFrom(ClassOf<inherited>(), Message);
    Message.Result |= wm::DLGC_WANTARROWS | wm::DLGC_WANTTAB | wm::DLGC_WANTCHARS;
}

void TPopupCalculatorEh::WMNCCalcSize(TMessage& Message) {
    gdi::TRect* r = Message.WParam ? &reinterpret_cast<wm::NCCALCSIZE_PARAMS*>(Message.LParam)->rgrc[0]
                                   : reinterpret_cast<gdi::TRect*>(Message.LParam);
    DispatchFrom(ClassOf<inherited>(), Message);
    if (r) *r = {r->Left + borderWidth_, r->Top + borderWidth_, r->Right - borderWidth_, r->Bottom - borderWidth_};
}

void TPopupCalculatorEh::WMNCPaint(TMessage& Message) {
    DispatchFrom(ClassOf<inherited>(), Message);
    DrawBorder();
}

void TPopupCalculatorEh::DrawBorder() {
    if (!Ctl3D() || !HandleAllocated()) return;
    wm::HDC dc = wm::GetWindowDC(Handle());
    gdi::TRect r;
    wm::GetWindowRect(Handle(), &r);
    r = {0, 0, r.Right - r.Left, r.Bottom - r.Top};
    gdi::FrameRect(dc, r, gdi::GetSysColorBrush(gdi::COLOR_3DDKSHADOW));
    r = {r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1};
    gdi::DrawEdge(dc, &r, gdi::BDR_RAISEDINNER, gdi::BF_RECT);
    wm::ReleaseDC(Handle(), dc);
}

void TPopupCalculatorEh::WMMouseActivate(TMessage& Message) {
    Message.Result = wm::MA_NOACTIVATE; // a click never takes the focus from the owner edit
}

void TPopupCalculatorEh::DescribeClass(TClassBuilder& p) {
    p.Message(CM_WANTSPECIALKEY, &TPopupCalculatorEh::CMWantSpecialKey);
    p.Message(wm::WM_USER + 101, &TPopupCalculatorEh::CMCloseUpEh);
    p.Message(CM_CTL3DCHANGED, &TPopupCalculatorEh::CMCtl3DChanged);
    p.Message(wm::WM_GETDLGCODE, &TPopupCalculatorEh::WMGetDlgCode);
    p.Message(wm::WM_NCCALCSIZE, &TPopupCalculatorEh::WMNCCalcSize);
    p.Message(wm::WM_NCPAINT, &TPopupCalculatorEh::WMNCPaint);
    p.Message(wm::WM_MOUSEACTIVATE, &TPopupCalculatorEh::WMMouseActivate);
}
