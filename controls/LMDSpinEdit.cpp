// The spin edits (LMDSpinEdit.h): stepping by button, keys and wheel, the button's place, and the range on leaving.
#include "controls/LMDSpinEdit.h"

#include "controls/LMDBevel.h"
#include "controls/LMDSpinButton.h"
#include "platform/rtl/FormatNumbers.h"
#include "platform/vcl/Messages.h"
#include "platform/vcl/Streaming.h"
#include "platform/wm/InputCodes.h"
#include "platform/wm/Messages.h"

#include <cmath>
#include <limits>

using namespace vcl;

namespace {

// Turns button clicks, keys and wheel turns into bounded steps of a number shown as text. The text
// holds the current number while editing or spinning: a step parses it, adds or subtracts, stops
// at the bound and writes new text, leaving value_ untouched. Leaving the edit, or setting the
// value in code, goes through SetDouble, which clamps the number, stores it in value_ and rewrites
// the text if it differs. The value type picks the mask, the parser and the output format, so
// these must change together. TLMDCustomSpinEdit adds an integer view selected by index.
TLMDMaskType SpinEdit_MaskType(TLMDNumberType Type) {
    switch (Type) {
    case ntFloat: return meFloat;
    case ntFloatFixed: return meFloatFixed;
    case ntFloatNumber: return meFloatNumber;
    case ntCurrency: return meCurrency;
    default: return meInteger;
    }
}

bool SpinEdit_IsFloat(TLMDNumberType Type) {
    return Type == ntFloat || Type == ntFloatFixed || Type == ntFloatNumber;
}

int64_t SpinEdit_Trunc(double X) {
    if (!(X == X)) return 0;
    if (X >= 9.2e18) return std::numeric_limits<int64_t>::max();
    if (X <= -9.2e18) return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(X);
}

} // namespace

// ---- TLMDCustomExtSpinEdit ------------------------------------------------------------------------------------------

TLMDCustomExtSpinEdit::TLMDCustomExtSpinEdit(TComponent* AOwner) : TLMDCustomMaskEdit(AOwner) {
    button_ = new TLMDSpinButton(this);
    button_->SetCtlXP(CtlXP());
    button_->SetParent(this);
    button_->SetColor(gdi::clBtnFace);
    button_->SetBtns({sbUp, sbDown});
    button_->SetStyle(seSpinEdit);
    // Up and left share one handler, down and right the other, so stepping does not depend on
    // which pair of clicks the button reports.
    button_->OnUpClick = TNotifyEvent(this, &TLMDCustomExtSpinEdit::DoInc);
    button_->OnLeftClick = TNotifyEvent(this, &TLMDCustomExtSpinEdit::DoInc);
    button_->OnDownClick = TNotifyEvent(this, &TLMDCustomExtSpinEdit::DoDec);
    button_->OnRightClick = TNotifyEvent(this, &TLMDCustomExtSpinEdit::DoDec);
    button_->SetCursor(crArrow);
    SetCustomButtonStyle(ubsIntegrated);
    SetMaskType(meInteger);
    // In the mask edit's SetDouble, index 1 is the minimum and 2 the maximum. This class's own
    // SetDouble hides it and takes 2 as the value, so the qualified name is needed here.
    TLMDCustomMaskEdit::SetDouble(1, 0);
    TLMDCustomMaskEdit::SetDouble(2, 100);
    BeginUpdate();
    TLMDCustomMaskEdit::SetValue(0);
    EndUpdate(false);
}

TLMDCustomExtSpinEdit::~TLMDCustomExtSpinEdit() {
    // Freed here and then cleared, because DoThemeChanged and ModifyPaintRect test button_ for
    // null before using it.
    Free(button_);
    button_ = nullptr;
}

void TLMDCustomExtSpinEdit::DescribeClass(TClassBuilder& p) {
    p.Message(wm::WM_KILLFOCUS, &TLMDCustomExtSpinEdit::WMKillFocus);
    p.Message(CM_ENABLEDCHANGED, &TLMDCustomExtSpinEdit::CMEnabledChanged);
}

// Names not matched here go on to the mask edit one at a time, so the order of the list is kept
// across both classes. A name handled here, such as CustomButtonsStyle, takes this class's default
// instead of the inherited one.
void TLMDCustomExtSpinEdit::Publish(TClassBuilder& p, std::initializer_list<std::string_view> Names) {
    using C = TLMDCustomExtSpinEdit;
    for (std::string_view name : Names) {
        if (name == "Interval")
            p.Prop("Interval", &C::Interval, &C::SetInterval).Default(100);
        else if (name == "SpinBtnWidth")
            p.Prop("SpinBtnWidth", &C::SpinBtnWidth, &C::SetSpinBtnWidth).Default(-1);
        else if (name == "SpinBtnColor")
            p.Prop("SpinBtnColor", &C::GetSpinColor, &C::SetSpinColor, 0).Default(gdi::clBtnFace).Idents(ColorIdents());
        else if (name == "SpinBtnHotColor")
            p.Prop("SpinBtnHotColor", &C::GetSpinColor, &C::SetSpinColor, 1)
                .Default(gdi::RGB(0, 128, 128))
                .Idents(ColorIdents());
        else if (name == "SpinBtnDiag")
            p.Prop("SpinBtnDiag", &C::GetDiag, &C::SetDiag).Default(true);
        else if (name == "Step")
            p.Prop("Step", &C::Step, &C::SetStep).Stored(&C::IsNoDefault);
        else if (name == "EditorEnabled")
            p.Prop("EditorEnabled", &C::EditorEnabled, &C::SetEditorEnabled).Default(true);
        else if (name == "CustomButtonsStyle")
            p.Prop("CustomButtonsStyle", &C::CustomButtonsStyle, &C::SetCustomButtonStyle).Default(ubsIntegrated);
        else if (name == "OnSpinBtnUpClick")
            p.Prop("OnSpinBtnUpClick", &C::OnSpinBtnUpClick);
        else if (name == "OnSpinBtnDownClick")
            p.Prop("OnSpinBtnDownClick", &C::OnSpinBtnDownClick);
        else
            TLMDCustomMaskEdit::Publish(p, {name});
    }
}

// The mask is set again from valueType_ after the inherited work, since SetType returns early when
// the type does not change. For integers the lower bound loses its fraction: a stored minimum of
// 0.5 becomes 0.
void TLMDCustomExtSpinEdit::Loaded() {
    TLMDCustomMaskEdit::Loaded();
    SetMaskType(SpinEdit_MaskType(valueType_));
    if (valueType_ == ntInteger) TLMDCustomMaskEdit::SetDouble(1, std::trunc(TLMDCustomMaskEdit::MinValue()));
}

// ---- settings -----------------------------------------------------------------------------------------------------

void TLMDCustomExtSpinEdit::SetType(TLMDNumberType Value) {
    if (valueType_ == Value) return;
    valueType_ = Value;
    SetMaskType(SpinEdit_MaskType(Value));
}

void TLMDCustomExtSpinEdit::SetSpinBtnWidth(int Value) {
    if (spinBtnWidth_ == Value) return;
    spinBtnWidth_ = Value;
    // The width takes effect in ModifyPaintRect, so an existing window is sent a size message to
    // lay itself out again. Before the handle exists there is no layout to refresh.
    if (HandleAllocated()) Perform(wm::WM_SIZE, 0, 0);
    Invalidate();
}

uint16_t TLMDCustomExtSpinEdit::Interval() const {
    return button_->RepeatInterval();
}
// The interval, like the colours and the diagonal split below, is kept in the button alone; there
// is no second copy in the edit to hold in step.
void TLMDCustomExtSpinEdit::SetInterval(uint16_t Value) {
    button_->SetRepeatInterval(Value);
}

gdi::TColor TLMDCustomExtSpinEdit::GetSpinColor(int Index) const {
    return Index == 0 ? button_->Color() : button_->HotColor();
}

void TLMDCustomExtSpinEdit::SetSpinColor(int Index, gdi::TColor Value) {
    if (Index == 0)
        button_->SetColor(Value);
    else
        button_->SetHotColor(Value);
}

bool TLMDCustomExtSpinEdit::GetDiag() const {
    return button_->Skew();
}
void TLMDCustomExtSpinEdit::SetDiag(bool Value) {
    button_->SetSkew(Value);
}

std::string TLMDCustomExtSpinEdit::getOutString(double X) {
    std::string s;
    // The separator is changed in a local copy of the settings, so other users of the format
    // settings are not affected.
    rtl::TFormatSettings fs = LMDFormatSettings();
    fs.DecimalSeparator = DecimalSeparator();
    switch (valueType_) {
    case ntInteger: s = std::to_string(SpinEdit_Trunc(X)); break;
    case ntFloat: s = rtl::FloatToStrF(X, rtl::ffGeneral, 15, Decimals(), fs); break;
    case ntFloatFixed: s = rtl::FloatToStrF(X, rtl::ffFixed, 15, Decimals(), fs); break;
    case ntFloatNumber: s = rtl::FloatToStrF(X, rtl::ffNumber, 15, Decimals(), fs); break;
    // Money takes its whole form from the currency settings and returns at once, so Suffix() is
    // not appended to it.
    case ntCurrency: return CurrencySettings()->toStr(rtl::Currency::FromDouble(X).Raw);
    }
    return s + Suffix();
}

void TLMDCustomExtSpinEdit::SetDouble(int Index, double X) {
    if (Index != 2) return;
    // With a range of 0 to 100, 250 becomes 100 and -3 becomes 0. The minimum is tested last, so
    // it wins if the bounds are crossed.
    if (X > TLMDCustomMaskEdit::MaxValue()) X = TLMDCustomMaskEdit::MaxValue();
    if (X < TLMDCustomMaskEdit::MinValue()) X = TLMDCustomMaskEdit::MinValue();
    value_ = X;
    // The text shows the value even when it was the last one stored: spinning and typing change the text alone.
    const std::string s = getOutString(X);
    if (Text() != s) SetText(s);
}

// ---- stepping -----------------------------------------------------------------------------------------------------

double TLMDCustomExtSpinEdit::SpinEdit_Top() const {
    double top = TLMDCustomMaskEdit::MaxValue();
    if (valueType_ == ntInteger && MaxLength() > 0) {
        // The suffix uses up part of MaxLength. With MaxLength 4, a two-character suffix and
        // MaxValue 500, two digits remain and the top is 99; with MaxValue 50 it stays 50.
        // Eighteen digits or more set no extra limit.
        const int digits = MaxLength() - LMDEditCharCount(GetSuffix());
        if (digits > 0 && digits < 18) top = std::min(top, std::pow(10.0, digits) - 1);
    }
    return top;
}

// Reads the number from the text and not from value_, which lags behind while the user types or
// spins. The parser has to match the value type.
double TLMDCustomExtSpinEdit::SpinEdit_TextValue() {
    switch (valueType_) {
    case ntInteger: return AsInteger();
    case ntCurrency: return AsCurrency().ToDouble();
    default: return AsFloat();
    }
}

double TLMDCustomExtSpinEdit::SpinEdit_Amount(double AStep) {
    if (!SpinEdit_IsFloat(valueType_) && valueType_ != ntCurrency) return AStep;
    const std::string text = Text();
    // For "1.25" the separator is at index 1, so the fraction step applies once CursorPos() is 3
    // or more. Text without a separator uses the step passed in.
    const size_t sep = text.find(DecimalSeparator());
    // The caret stands in the fraction: it steps by the fraction step.
    if (sep != std::string::npos && static_cast<int>(sep) + 1 < CursorPos()) return fractionStep_;
    return AStep;
}

// Writes through the mask edit's SetValue, which leaves value_ as it was. The caret goes back only
// if the new text still reaches it: after "100" becomes "99", position 3 is restored but 4 is not.
void TLMDCustomExtSpinEdit::SpinEdit_Show(double X, int Caret) {
    TLMDCustomMaskEdit::SetValue(X);
    if (GetLength() + 1 >= Caret) SetCursorPos(Caret);
}

void TLMDCustomExtSpinEdit::Increment(double AStep) {
    if (ReadOnly()) return;
    // Taken before the text is rewritten, since SpinEdit_Show needs the old caret position.
    const int s = SelStart();
    const double top = SpinEdit_Top();
    const double bottom = TLMDCustomMaskEdit::MinValue();
    if (valueType_ == ntInteger) {
        // A value typed below the range starts from the bottom, as with the float types.
        int64_t v = std::max<int64_t>(AsInteger(), SpinEdit_Trunc(bottom));
        // The step is rounded to a whole number first, so 2.6 counts as 3 and 0.4 as 0, which
        // leaves the value where it is. From 98 with a step of 5 and a top of 100, n is 103 and
        // the result is 100.
        const int64_t n = v + SpinEdit_Trunc(std::nearbyint(AStep));
        v = n >= SpinEdit_Trunc(top) ? SpinEdit_Trunc(top) : n;
        SpinEdit_Show(static_cast<double>(v), s);
        return;
    }
    double v = SpinEdit_TextValue();
    // Text below the range counts as the bottom before the step is added: with a range of 0 to 1
    // and a step of 0.1, -5 goes to 0.1.
    if (v < bottom) v = bottom;
    const double amount = SpinEdit_Amount(AStep);
    v = v + amount >= top ? top : v + amount;
    SpinEdit_Show(v, s);
}

// The mirror of Increment: the start is capped at the top and the result stops at MinValue. With a
// range of 0 to 100 and a step of 5, a typed 250 goes to 95, and 3 goes to 0.
void TLMDCustomExtSpinEdit::Decrement(double AStep) {
    if (ReadOnly()) return;
    const int s = SelStart();
    const double top = SpinEdit_Top();
    const double bottom = TLMDCustomMaskEdit::MinValue();
    if (valueType_ == ntInteger) {
        // A value typed above the range starts from the top.
        int64_t v = std::min<int64_t>(AsInteger(), SpinEdit_Trunc(top));
        const int64_t n = v - SpinEdit_Trunc(std::nearbyint(AStep));
        v = n <= SpinEdit_Trunc(bottom) ? SpinEdit_Trunc(bottom) : n;
        SpinEdit_Show(static_cast<double>(v), s);
        return;
    }
    double v = SpinEdit_TextValue();
    if (v > top) v = top;
    const double amount = SpinEdit_Amount(AStep);
    v = v - amount <= bottom ? bottom : v - amount;
    SpinEdit_Show(v, s);
}

// The focus moves first, then the value steps, and the event comes last, so its handler sees the
// new text. The event fires even when the edit is read-only and Increment changed nothing.
void TLMDCustomExtSpinEdit::DoInc(TObject*) {
    if (Showing() && CanFocus() && !Focused()) SetFocus();
    Increment(step_);
    if (OnSpinBtnUpClick) OnSpinBtnUpClick(this);
}

void TLMDCustomExtSpinEdit::DoDec(TObject*) {
    if (Showing() && CanFocus() && !Focused()) SetFocus();
    Decrement(step_);
    if (OnSpinBtnDownClick) OnSpinBtnDownClick(this);
}

void TLMDCustomExtSpinEdit::GetCommandKey(uint16_t& Key, TShiftState Shift) {
    switch (Key) {
    case wm::VK_PRIOR: Increment(largeStep_); break;
    case wm::VK_NEXT: Decrement(largeStep_); break;
    case wm::VK_UP: Increment(step_); break;
    case wm::VK_DOWN: Decrement(step_); break;
    default: TLMDCustomMaskEdit::GetCommandKey(Key, Shift); return;
    }
    // Zero marks the key as used, so it does no further work in the edit. This holds for a
    // read-only edit too, where the step itself does nothing. Other keys left through the default
    // branch and are not cleared here.
    Key = 0;
}

// The edit with the focus steps its value; the wheel turned over another passes on to its parent.
bool TLMDCustomExtSpinEdit::DoMouseWheelDown(TShiftState Shift, TPoint MousePos) {
    const bool used = TLMDCustomMaskEdit::DoMouseWheelDown(Shift, MousePos);
    if (!Focused()) return used;
    // Reports the turn as used even when the value already stands at its bound, so a parent does
    // not start to scroll once the end of the range is reached.
    Decrement(step_);
    return true;
}

bool TLMDCustomExtSpinEdit::DoMouseWheelUp(TShiftState Shift, TPoint MousePos) {
    const bool used = TLMDCustomMaskEdit::DoMouseWheelUp(Shift, MousePos);
    if (!Focused()) return used;
    Increment(step_);
    return true;
}

bool TLMDCustomExtSpinEdit::AllowedOperation(const std::string& S) {
    return TLMDCustomMaskEdit::AllowedOperation(S) && editorEnabled_;
}

// ---- leaving, layout and the button -------------------------------------------------------------------------------

void TLMDCustomExtSpinEdit::WMKillFocus(TMessage& Message) {
    // The inherited handling runs first. An edit being destroyed stops there, before its text is
    // parsed and rewritten.
    DispatchFrom(ClassOf<inherited>(), Message);
    if (ComponentState().Contains(csDestroying)) return;
    // This is where typed text becomes the stored value: with a range of 0 to 100, a typed 250 is
    // shown and kept as 100.
    SetDouble(2, SpinEdit_TextValue());
}

void TLMDCustomExtSpinEdit::CMEnabledChanged(TMessage& Message) {
    DispatchFrom(ClassOf<inherited>(), Message);
    button_->SetEnabled(Enabled());
}

void TLMDCustomExtSpinEdit::DoThemeChanged() {
    if (button_) button_->SetCtlXP(CtlXP());
    TLMDCustomMaskEdit::DoThemeChanged();
}

// Narrows the text area and puts the button in the freed strip, so the two move together. With a
// rectangle 100 wide and 20 high and a width of -1, the text keeps 80 and the button starts at 81,
// 20 wide.
void TLMDCustomExtSpinEdit::ModifyPaintRect(gdi::TRect& Rect) {
    TLMDCustomMaskEdit::ModifyPaintRect(Rect);
    const int w = spinBtnWidth_ == -1 ? Rect.Height() : spinBtnWidth_;
    Rect.Right -= w;
    if (button_) button_->SetBounds(Rect.Right + 1, Rect.Top, w, Rect.Height());
}

void TLMDCustomExtSpinEdit::MouseMove(TShiftState Shift, int X, int Y) {
    TLMDCustomMaskEdit::MouseMove(Shift, X, Y);
    // A move reported to the edit itself means the pointer is not over the button, so the button
    // is told that it has left.
    button_->MouseLeave();
}

void TLMDCustomExtSpinEdit::MouseExit() {
    TLMDCustomMaskEdit::MouseExit();
    button_->MouseLeave();
}

// ---- TLMDCustomSpinEdit -------------------------------------------------------------------------------------------

TLMDCustomSpinEdit::TLMDCustomSpinEdit(TComponent* AOwner) : TLMDCustomExtSpinEdit(AOwner) {
    BeginUpdate();
    SetAutoSize(true);
    SetAutoSelect(true);
    EndUpdate(false);
}

void TLMDCustomSpinEdit::DescribeClass(TClassBuilder&) {}

void TLMDCustomSpinEdit::Publish(TClassBuilder& p, std::initializer_list<std::string_view> Names) {
    using C = TLMDCustomSpinEdit;
    for (std::string_view name : Names) {
        // Builds an integer property around one index. The index is captured by value because the
        // accessors outlive this loop.
        const auto indexed = [&p](const char* Name, int Index) {
            // Value reads the text, which may report a validation error: the reader is not const.
            return p.Prop<C>(
                Name, [Index](const C& e) { return const_cast<C&>(e).GetInteger(Index); },
                [Index](C& e, int v) { e.SetInteger(Index, v); });
        };
        if (name == "LineSize")
            indexed("LineSize", LineSizeIndex).Default(1);
        else if (name == "PageSize")
            indexed("PageSize", PageSizeIndex).Default(10);
        else if (name == "MinValue")
            indexed("MinValue", MinValueIndex).Default(0);
        else if (name == "MaxValue")
            indexed("MaxValue", MaxValueIndex).Default(100);
        else if (name == "Value")
            indexed("Value", ValueIndex).Default(0);
        else if (name == "AutoSize")
            p.Prop("AutoSize", &C::AutoSize, &C::SetAutoSize).Default(true);
        else
            TLMDCustomExtSpinEdit::Publish(p, {name});
    }
}

// The range and steps are kept as doubles, so this view drops fractions: a Step of 0.5 reads as a
// LineSize of 0. The value comes from the text, so it includes typing not yet taken into value_.
int TLMDCustomSpinEdit::GetInteger(int Index) {
    switch (Index) {
    case LineSizeIndex: return static_cast<int>(SpinEdit_Trunc(Step()));
    case PageSizeIndex: return static_cast<int>(SpinEdit_Trunc(LargeStep()));
    case MinValueIndex: return static_cast<int>(SpinEdit_Trunc(TLMDCustomMaskEdit::MinValue()));
    case MaxValueIndex: return static_cast<int>(SpinEdit_Trunc(TLMDCustomMaskEdit::MaxValue()));
    case ValueIndex: return AsInteger();
    default: return 0;
    }
}

void TLMDCustomSpinEdit::SetInteger(int Index, int Value) {
    switch (Index) {
    case LineSizeIndex: SetStep(Value); break;
    case PageSizeIndex: SetLargeStep(Value); break;
    case MinValueIndex: TLMDCustomMaskEdit::SetDouble(1, Value); break;
    case MaxValueIndex: TLMDCustomMaskEdit::SetDouble(2, Value); break;
    // Unlike the two bounds above, this calls the spin edit's own SetDouble, where 2 is the value,
    // so the number is clamped against the range in force at that moment.
    case ValueIndex: SetDouble(2, Value); break;
    default: break;
    }
}

void TLMDCustomSpinEdit::DefineProperties(TFiler& Filer) {
    TLMDCustomExtSpinEdit::DefineProperties(Filer);
    // There is a reader but no writer, and the last argument is false: the property is accepted
    // from older forms and not written back.
    Filer.DefineProperty(
        "BorderStyle", [this](TReader& r) { ReadIdent(r); }, nullptr, false);
}

void TLMDCustomSpinEdit::ReadIdent(TReader& Reader) {
    const std::string ident = Reader.ReadIdent();
    TLMDBevel* bevel = Bevel();
    bevel->BeginUpdate();
    if (ident == "bsSingle") {
        bevel->SetMode(bmWindows);
    } else {
        bevel->SetStyle(lsNone);
        bevel->SetMode(bmStandard);
    }
    bevel->EndUpdate(true);
}

void TLMDSpinEdit::DescribeClass(TClassBuilder& p) {
    LMDEditPublished::Publish<TLMDSpinEdit>(p, LMDEditPublished::Settings);
    Publish(p, {"CharCase", "Font3D", "AutoSize"});
    // The spin edit selects all on entering from its construction: only False is written.
    p.Redeclare<TLMDSpinEdit, bool>("AutoSelect").Default(true);
    LMDEditPublished::Publish<TLMDSpinEdit>(p, LMDEditPublished::CustomButtons);
    // The bounds are listed before Value because setting Value clamps at once: 500 set while
    // MaxValue is still 100 would become 100.
    Publish(p, {"Interval", "SpinBtnWidth", "SpinBtnColor", "SpinBtnDiag", "SpinBtnHotColor", "Step", "EditorEnabled",
                "Suffix", "LineSize", "PageSize", "MinValue", "MaxValue", "Value", "Text", "OnSpinBtnUpClick",
                "OnSpinBtnDownClick"});
    LMDEditPublished::Publish<TLMDSpinEdit>(p, LMDEditPublished::Events);
    Publish(p, {"OnMouseWheelDown", "OnMouseWheelUp"});
}
