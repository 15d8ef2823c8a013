// The number edit control: TCustomDBNumberEditEh keeping a Null-or-double value, showing it through its formats,
// filtering keys, reformatting thousands while typing, stepping, and dropping the calculator down. Its text and value
// rules are TDBNumberEditRulesEh's (DBCtrlsEh_Number.cpp).
#include "grid/CalculatorEh.h"
#include "grid/DBCtrlsEh.h"

#include "platform/rtl/FormatNumbers.h"
#include "platform/rtl/SysUtils.h"
#include "platform/vcl/Messages.h"
#include "platform/wm/Caret.h"
#include "platform/wm/Input.h"
#include "platform/wm/InputCodes.h"
#include "platform/wm/Queue.h"
#include "platform/wm/StdControls.h"
#include "platform/wm/Window.h"

using namespace vcl;

// Holds a Null-or-double in value_ and keeps the edit's text in step with it. Values from the
// field, the stepping keys, the wheel and the calculator come in through InternalSetValue, which
// picks the edit format or the display format for the text. Typing runs the other way: KeyPress
// filters the key, then Change regroups the text and parses it into value_. Posting sends value_,
// not the text. The edit format has to be worked out before a value is shown, which DataChanged
// sees to, and while the calculator is open WndProc hands it the typed keys.
TCustomDBNumberEditEh::TCustomDBNumberEditEh(TComponent* AOwner) : TCustomDBEditEh(AOwner) {
    SetControlStyle(ControlStyle() - csSetCaption);
    // Virtual calls made while the base constructor runs do not reach this class, so the button is
    // made again here, where CreateEditButton is this class's own.
    RecreateEditButton();
    SetMaxLength(0);
    DataChange(this);
}

TCustomDBNumberEditEh::~TCustomDBNumberEditEh() = default;

std::unique_ptr<TEditButtonEh> TCustomDBNumberEditEh::CreateEditButton() {
    return std::make_unique<TDropDownEditButtonEh>(this);
}

// ---- properties -----------------------------------------------------------------------------------------------------

std::string TCustomDBNumberEditEh::DisplayFormat() const {
    // An assigned format wins even when it is empty, so the flag and not the string tells whether
    // to ask the field.
    if (assignedValues_.Contains(evDisplayFormatEh)) return displayFormat_;
    if (auto* field = dynamic_cast<db::TNumericField*>(Field())) return field->DisplayFormat();
    // Date-time and time-stamp fields share the base of both.
    if (auto* field = dynamic_cast<db::TTimeValueField*>(Field())) return field->DisplayFormat();
    return {};
}

void TCustomDBNumberEditEh::SetDisplayFormat(const std::string& Value) {
    // Equality alone is not enough to return: before the first assignment the getter answers from
    // the field, so setting the value that displayFormat_ already holds must still raise the flag.
    if (assignedValues_.Contains(evDisplayFormatEh) && displayFormat_ == Value) return;
    displayFormat_ = Value;
    assignedValues_ += evDisplayFormatEh;
    Invalidate();
    DataChange(this);
}

// The assigned setting overrides the field's. Only float and BCD fields are asked; with another
// field, or none, the answer is false.
bool TCustomDBNumberEditEh::Currency() const {
    if (assignedValues_.Contains(evCurrencyEh)) return currency_;
    if (auto* field = dynamic_cast<db::TFloatField*>(Field())) return field->Currency();
    if (auto* field = dynamic_cast<db::TBCDField*>(Field())) return field->Currency();
    return false;
}

void TCustomDBNumberEditEh::SetCurrency(bool Value) {
    if (assignedValues_.Contains(evCurrencyEh) && currency_ == Value) return;
    currency_ = Value;
    assignedValues_ += evCurrencyEh;
    Invalidate();
    DataChange(this);
}

// Falls back from the assigned limit to the field's own, and to 0 when there is neither.
double TCustomDBNumberEditEh::MaxValue() const {
    if (assignedValues_.Contains(evMaxValueEh)) return rules_.MaxValue;
    if (auto* field = dynamic_cast<db::TIntegerField*>(Field())) return field->MaxValue();
    if (auto* field = dynamic_cast<db::TFloatField*>(Field())) return field->MaxValue();
    if (auto* field = dynamic_cast<db::TBCDField*>(Field())) return field->MaxValue().ToDouble();
    return 0;
}

void TCustomDBNumberEditEh::SetMaxValue(double Value) {
    if (assignedValues_.Contains(evMaxValueEh) && rules_.MaxValue == Value) return;
    rules_.MaxValue = Value;
    // While the form is loading, other properties may still be unread, so nothing is posted then.
    if (DataIndepended() && !ComponentState().Contains(csLoading)) UpdateData();
    assignedValues_ += evMaxValueEh;
}

double TCustomDBNumberEditEh::MinValue() const {
    if (assignedValues_.Contains(evMinValueEh)) return rules_.MinValue;
    if (auto* field = dynamic_cast<db::TIntegerField*>(Field())) return field->MinValue();
    if (auto* field = dynamic_cast<db::TFloatField*>(Field())) return field->MinValue();
    if (auto* field = dynamic_cast<db::TBCDField*>(Field())) return field->MinValue().ToDouble();
    return 0;
}

void TCustomDBNumberEditEh::SetMinValue(double Value) {
    if (assignedValues_.Contains(evMinValueEh) && rules_.MinValue == Value) return;
    rules_.MinValue = Value;
    if (DataIndepended() && !ComponentState().Contains(csLoading)) UpdateData();
    assignedValues_ += evMinValueEh;
}

void TCustomDBNumberEditEh::SetDecimalPlaces(unsigned Value) {
    if (rules_.DecimalPlaces == Value) return;
    rules_.DecimalPlaces = Value;
    DataChange(this);
    Invalidate();
}

vcl::TAlignment TCustomDBNumberEditEh::DefaultAlignment() {
    // The cast needs the field's alignment enum and the control's to list their values in the same
    // order.
    if (db::TField* field = Field()) return static_cast<vcl::TAlignment>(field->Alignment());
    return taRightJustify;
}

void TCustomDBNumberEditEh::CreateParams(TCreateParams& Params) {
    TCustomDBEditEh::CreateParams(Params);
    // The focused text keeps the alignment too.
    Params.Style &= ~(wm::ES_LEFT | wm::ES_RIGHT | wm::ES_CENTER);
    // Indexed by TAlignment, whose order is left, right, center, so the entries must stay in that
    // order. The three style bits are cleared above because the base may have set one of them
    // already.
    static const wm::DWORD alignments[3] = {wm::ES_LEFT, wm::ES_RIGHT, wm::ES_CENTER};
    Params.Style |= alignments[static_cast<int>(Alignment())];
}

// ---- showing and taking values -------------------------------------------------------------------------------------

void TCustomDBNumberEditEh::NumberEdit_UpdateEditFormat() {
    // DisplayFormat and Currency may both come from the field, so this has to run again when the
    // field changes, and before InternalSetValue reads EditFormat.
    rules_.EditFormat = rules_.EditFormatFor(DisplayFormat(), Currency());
}

std::string TCustomDBNumberEditEh::FormatDisplayText(double Value) const {
    return rules_.FormatDisplayText(Value, DisplayFormat(), Currency());
}

std::string TCustomDBNumberEditEh::GetDisplayText() {
    // Null shows as an empty text, which keeps it apart from 0.
    if (rtl::VarIsNull(value_) || rtl::VarIsEmpty(value_)) return {};
    return FormatDisplayText(value_.AsDouble());
}

void TCustomDBNumberEditEh::DataChanged() {
    // Comes first because InternalSetValue below formats a focused edit's text with this format.
    NumberEdit_UpdateEditFormat();
    if (db::TField* field = Field()) {
        // The focused text is aligned by the window's style, which only a new window takes.
        if (TakeFieldAlignment(field) && HandleAllocated()) RecreateWnd();
        InternalSetValue(field->Value());
    } else if (DataIndepended()) {
        InternalSetValue(DataLink()->DataIndependentValue());
    } else {
        // With neither a field nor independent data there is nothing to show, so a value left from
        // an earlier field is cleared.
        InternalSetValue(rtl::Null());
    }
    UpdateControlReadOnly();
    // Last, so that filling in the value above does not leave the edit marked as changed by the
    // user.
    SetModified(false);
}

void TCustomDBNumberEditEh::InternalSetValue(const rtl::Variant& AValue) {
    if (rtl::VarIsNull(AValue) || rtl::VarIsEmpty(AValue)) {
        value_ = rtl::Null();
        InternalSetControlText("");
        return;
    }
    // The conversion throws for a value that cannot become a double, and value_ then keeps its old
    // content.
    value_ = rtl::VarAsType(AValue, rtl::varDouble);
    DataLink()->Modified();
    // A focused edit that can be modified shows the text to type in, otherwise the finished one:
    // with the display format "$#,##0.00", 1234.5 reads "1,234.50" while editing and "$1,234.50"
    // after. A currency sign in the edited text would make it fail to parse.
    if (HoldsFocus() && DataLink()->CanModify())
        ReformatEditText(rtl::FormatFloat(rules_.EditFormat, value_.AsDouble(), rtl::FormatSettings()));
    else
        InternalSetControlText(GetDisplayText());
}

// Also the way in for a text chosen from the recent-text list (MRUListCloseUp). Grouping is
// stripped before parsing, and a text that is no number throws before value_ changes.
void TCustomDBNumberEditEh::InternalSetText(const std::string& AText) {
    if (AText.empty()) {
        InternalSetValue(rtl::Null());
        return;
    }
    InternalSetValue(rtl::Variant(rtl::StrToFloat(rules_.TextToValText(AText), rtl::FormatSettings())));
}

void TCustomDBNumberEditEh::InternalUpdatePostData() {
    // Sends the number itself, so neither the symbols nor the rounding of the display format reach
    // the field.
    DataLink()->SetValue(value_);
}

void TCustomDBNumberEditEh::ReformatEditText(const std::string& NewText) {
    const std::string text = rules_.ReformatEditText(NewText);
    const std::string shown = EditText();
    // An unchanged text is not set again, which leaves the caret and the selection alone.
    if (text == shown) return;
    // Read before the text is replaced, because setting a window's text moves the caret.
    const int caret = HandleAllocated() ? SelStart() : 0;
    InternalSetControlText(text);
    if (HandleAllocated() && Focused() && !ComponentState().Contains(csDesigning))
        SetSelStart(TDBNumberEditRulesEh::CaretAfterReformat(shown, caret, text));
}

// Makes value_ follow the text but does not write a limited or rounded value back while the user
// types: with MaxValue 100, the text "150" stays as it is and value_ becomes 100.
void TCustomDBNumberEditEh::UpdateValueFromText() {
    const std::optional<double> value = rules_.ValueFromText(EditText());
    if (!value) {
        value_ = rtl::Null();
        // A text holding nothing but thousands separators also parses as no value, and it is
        // emptied here to match the Null.
        if (!rtl::Trim(EditText()).empty()) InternalSetControlText("");
        return;
    }
    value_ = rtl::Variant(*value);
}

void TCustomDBNumberEditEh::Change() {
    // Parsing is for typed text only. Text set by code has its number in value_ already, and
    // reading it back could lose decimals the format does not show or fail on its symbols.
    if (!ControlTextSetting()) {
        ReformatEditText(EditText());
        UpdateValueFromText();
    }
    // The base comes last, so whatever it notifies finds value_ in step with the text.
    TCustomDBEditEh::Change();
}

bool TCustomDBNumberEditEh::IsValidChar(char32_t InputChar) {
    // The rules work on single chars, so a character beyond ASCII is refused before the cast could
    // turn it into another one.
    if (InputChar > 0x7F) return false;
    const std::string text = EditText();
    return rules_.IsValidChar(text, HandleAllocated() ? SelStart() : static_cast<int>(text.size()),
                              HandleAllocated() ? SelLength() : 0, static_cast<char>(InputChar));
}

// ---- keys, stepping, paste ------------------------------------------------------------------------------------------

void TCustomDBNumberEditEh::IncrementValue(bool IsIncrease) {
    // Increment is tested first, so an edit that does not step never asks EditCanModify, which may
    // put the dataset into edit mode.
    if (rules_.Increment == 0 || !EditCanModify()) return;
    const std::optional<double> current =
        rtl::VarIsNull(value_) || rtl::VarIsEmpty(value_) ? std::nullopt : std::optional<double>(value_.AsDouble());
    // From Null, either direction lands on Increment itself: with the default of 1, Up and Down
    // both give 1, subject to the limits.
    const std::optional<double> next = rules_.SteppedValue(current, IsIncrease);
    InternalSetValue(next ? rtl::Variant(*next) : rtl::Null());
    if (Focused()) SelectAll();
}

void TCustomDBNumberEditEh::KeyDown(uint16_t& Key, TShiftState Shift) {
    TCustomDBEditEh::KeyDown(Key, Shift);
    // The base has already run and may have set Key to 0, as for a key it used itself; then
    // nothing is stepped here.
    if ((Key == wm::VK_UP || Key == wm::VK_DOWN) && !ReadOnly()) {
        IncrementValue(Key == wm::VK_UP);
        // Keeps the arrow from moving the caret as well, which would undo the selection
        // IncrementValue has just made.
        Key = 0;
    }
}

void TCustomDBNumberEditEh::KeyPress(char32_t& Key) {
    // Enter takes the calculator's value and Escape drops it. The key is cleared so that it does
    // not go on to act on the edit or the form.
    if (calculatorDroppedDown_ && (Key == '\r' || Key == 27)) {
        CloseUp(Key == '\r');
        Key = 0;
        return;
    }
    const char thousands = rtl::FormatSettings().ThousandSeparator;
    // In "1,234" with the caret at 2, the character before it is the separator: the caret moves to
    // 1 and the next Backspace deletes the 1. With a selection, Backspace deletes as usual.
    if (Key == 8 && HandleAllocated() && SelLength() == 0 && SelStart() > 0) {
        const std::string text = EditText();
        if (static_cast<size_t>(SelStart()) <= text.size() && text[static_cast<size_t>(SelStart()) - 1] == thousands) {
            // Backspace steps over a thousands separator instead of deleting it (it would come back at once).
            SetSelStart(SelStart() - 1);
            Key = 0;
            return;
        }
    }
    TCustomDBEditEh::KeyPress(Key);
    // Either key types the decimal separator, whatever the locale, so thousands separators come
    // only from the regrouping. It must happen before the check below, which has to judge the
    // character that will really be inserted.
    if (Key == ',' || Key == '.') Key = static_cast<unsigned char>(rtl::FormatSettings().DecimalSeparator);
    // The base beeps at what a bound edit refuses; here the rest (an independent edit's) is dropped without a sound.
    if (Key > 31 && Key != 127 && !IsValidChar(Key)) Key = 0;
}

// DataLink()->Edit() stands last in the test, so a wheel turn that is refused for another reason
// does not put the dataset into edit mode.
bool TCustomDBNumberEditEh::NumberEdit_WheelStep(TShiftState Shift, bool Increase) {
    // Only the edit with the focus steps; the wheel turned over another passes on to its parent.
    if (!Focused() || !Shift.Empty() || ReadOnly() || !DataLink()->Edit()) return false;
    IncrementValue(Increase);
    return true;
}

bool TCustomDBNumberEditEh::DoMouseWheelDown(TShiftState Shift, gdi::TPoint MousePos) {
    // A true result means the base has used the wheel already, so stepping too would act twice on
    // one turn.
    if (TCustomDBEditEh::DoMouseWheelDown(Shift, MousePos)) return true;
    return NumberEdit_WheelStep(Shift, false);
}

bool TCustomDBNumberEditEh::DoMouseWheelUp(TShiftState Shift, gdi::TPoint MousePos) {
    if (TCustomDBEditEh::DoMouseWheelUp(Shift, MousePos)) return true;
    return NumberEdit_WheelStep(Shift, true);
}

void TCustomDBNumberEditEh::WMPaste(TMessage& Message) {
    // Taken before the paste, since it is the only copy of the text to go back to.
    const std::string kept = EditText();
    try {
        // Runs the inherited paste. A pasted text that does not parse throws, either in Change
        // during the paste or in the call that follows.
        DispatchFrom(ClassOf<inherited>(), Message);
        UpdateValueFromText();
    } catch (const rtl::Exception&) {
        // A paste that is no number is undone without a word.
        InternalSetControlText(kept);
        // value_ is parsed again from the restored text, because the failed paste may already have
        // changed it.
        UpdateValueFromText();
        SelectAll();
        if (CanFocus()) SetFocus();
    }
}

// ---- the calculator drop-down ---------------------------------------------------------------------------------------

void TCustomDBNumberEditEh::ButtonDown(bool IsDownButton) {
    // An up-down button steps the value and never opens the calculator; other styles go to the
    // base.
    if (EditButton()->Style() == ebsUpDownEh) {
        if (!ReadOnly()) IncrementValue(!IsDownButton);
        return;
    }
    TCustomDBEditEh::ButtonDown(IsDownButton);
}

TPopupCalculatorEh* TCustomDBNumberEditEh::GetDropDownCalculator() {
    // Noted before DropDownControl fills in the pointer, so that the window handle is forced only
    // on the call that creates the calculator.
    const bool made = !dropDownCalculator_;
    DropDownControl(dropDownCalculator_);
    if (made && HandleAllocated()) dropDownCalculator_->HandleNeeded();
    return dropDownCalculator_;
}

void TCustomDBNumberEditEh::DropDown() {
    if (!BeginDropDown(calculatorDroppedDown_, OnDropDown)) return;
    TPopupCalculatorEh* calculator = GetDropDownCalculator();
    IPopupCalculatorEh* popup = calculator;
    // The calculator needs a number to start from, so Null opens as 0. The edit stays Null unless
    // the result is accepted.
    popup->SetValue(rtl::VarIsNull(value_) || rtl::VarIsEmpty(value_) ? rtl::Variant(0.0) : value_);
    popup->SetFlat(Flat());
    ShowDropDownList(calculator, UseRightToLeftAlignment() ? daRight : daLeft);
    calculatorDroppedDown_ = true;
    // UserChange tests this flag, so the recent-text list does not open while the calculator is
    // down.
    droppedDown_ = true;
    // Hiding the caret is counted by Windows, so this call must be matched by exactly one
    // ShowCaret, which CloseUp makes.
    if (HandleAllocated()) wm::HideCaret(Handle());
    Deselect();
}

void TCustomDBNumberEditEh::CloseUp(bool Accept) {
    // Hiding the calculator can bring focus or cancel messages that ask to close it again; a call
    // that finds it closed does nothing, which also keeps the caret calls paired.
    if (!calculatorDroppedDown_) return;
    if (wm::GetCapture()) wm::ReleaseCapture();
    TPopupCalculatorEh* calculator = dropDownCalculator_;
    HideDropDownList(calculator);
    calculatorDroppedDown_ = false;
    if (HandleAllocated()) wm::ShowCaret(Handle());
    droppedDown_ = false;
    TCustomDBEditEh::CloseUp(Accept);
    PostDropDownButtonMarker();
    // Edit() is asked only for an accepted result in a writable edit, and when it refuses, value_
    // stays as it was.
    if (Accept && !ReadOnly() && DataLink()->Edit()) {
        const rtl::Variant value = static_cast<IPopupCalculatorEh*>(calculator)->GetValue();
        // Only a numeric result is taken. Anything else the calculator may hold, such as a string
        // or Null, leaves the edit's value alone.
        const rtl::TVarType type = rtl::VarType(value);
        if (type == rtl::varSmallint || type == rtl::varInteger || type == rtl::varSingle || type == rtl::varDouble ||
            type == rtl::varCurrency) {
            InternalSetValue(value);
            if (Focused()) SelectAll();
        }
    }
    // Fired last, when the flags are reset and an accepted value is in place, so a handler can
    // read the new value or open the drop-down again. Accept tells how it was closed, not whether
    // the value was taken.
    if (OnCloseUp) OnCloseUp(this, Accept);
}

void TCustomDBNumberEditEh::WndProc(TMessage& Message) {
    // For the key-down messages WParam is a virtual key, so the range 32 to 126 covers the arrow
    // keys (37 to 40) as well as letters and digits, and Up and Down do not step the edit now.
    // Escape (27) lies outside it and reaches KeyPress, which cancels.
    if (calculatorDroppedDown_ && dropDownCalculator_ &&
        (Message.Msg == wm::WM_KEYDOWN || Message.Msg == wm::WM_CHAR || Message.Msg == wm::WM_SYSKEYDOWN) &&
        (Message.WParam == 13 || (Message.WParam >= 32 && Message.WParam <= 126))) {
        // The user types into the calculator while it is open.
        Message.Result = wm::SendMessage(dropDownCalculator_->Handle(), Message.Msg, Message.WParam, Message.LParam);
        return;
    }
    // The wheel steps the open calculator's display, not the edit's value behind it.
    if (calculatorDroppedDown_ && OfferMouseWheelEh(Message, dropDownCalculator_)) return;
    TCustomDBEditEh::WndProc(Message);
}

void TCustomDBNumberEditEh::NumberEdit_CloseUpMessage(TMessage& Message) {
    // Unlike the other drop-downs, the calculator also closes on a cancel-mode notice from the edit itself.
    DropDownCloseUpMessage(Message, dropDownCalculator_, calculatorDroppedDown_, true);
}

void TCustomDBNumberEditEh::DescribeClass(TClassBuilder& p) {
    p.Message(wm::WM_PASTE, &TCustomDBNumberEditEh::WMPaste);
    // These three notices share one handler, which decides from the message whether the calculator
    // has to close.
    p.Message(CM_CANCELMODE, &TCustomDBNumberEditEh::NumberEdit_CloseUpMessage);
    p.Message(CM_WANTSPECIALKEY, &TCustomDBNumberEditEh::NumberEdit_CloseUpMessage);
    p.Message(wm::WM_KILLFOCUS, &TCustomDBNumberEditEh::NumberEdit_CloseUpMessage);
}

// The defaults given here decide what is left out of a saved form, so each must equal the value a
// new control really has; otherwise a property saved at its default would come back different.
void TDBNumberEditEh::DescribeClass(TClassBuilder& p) {
    Publish(p, {"BiDiMode", "ParentBiDiMode"});
    // The getter goes through a const_cast because Alignment() is not a const method.
    p.Prop<TDBNumberEditEh>(
         "Alignment", [](const TDBNumberEditEh& c) { return const_cast<TDBNumberEditEh&>(c).Alignment(); },
         [](TDBNumberEditEh& c, vcl::TAlignment v) { c.SetAlignment(v); })
        .Stored(&TCustomDBEditEh::IsAlignmentStored);
    Publish(p, {"Anchors"});
    p.Prop("AlwaysShowBorder", &TDBNumberEditEh::AlwaysShowBorder, &TDBNumberEditEh::SetAlwaysShowBorder)
        .Default(false);
    p.Prop("AutoSelect", &TDBNumberEditEh::AutoSelect, &TDBNumberEditEh::SetAutoSelect).Default(true);
    p.Prop("AutoSize", &TDBNumberEditEh::AutoSize, &TDBNumberEditEh::SetAutoSize).Default(true);
    p.Prop("BorderStyle", &TDBNumberEditEh::BorderStyle, &TDBNumberEditEh::SetBorderStyle).Default(bsSingle);
    Publish(p, {"Color", "Constraints", "Ctl3D"});
    // Currency, DisplayFormat and the limits may come from the field, so no fixed default could
    // tell whether they need saving; a Stored function decides instead.
    p.Prop("currency", &TDBNumberEditEh::Currency, &TDBNumberEditEh::SetCurrency)
        .Stored(&TCustomDBNumberEditEh::IsCurrencyStored);
    p.Prop("DataField", &TDBNumberEditEh::DataField, &TDBNumberEditEh::SetDataField).Default(std::string());
    p.Prop("DataSource", &TDBNumberEditEh::DataSource, &TDBNumberEditEh::SetDataSource);
    p.Prop("DecimalPlaces", &TDBNumberEditEh::DecimalPlaces, &TDBNumberEditEh::SetDecimalPlaces).Default(2u);
    p.Prop<TDBNumberEditEh>(
         "DisplayFormat", [](const TDBNumberEditEh& c) { return c.DisplayFormat(); },
         [](TDBNumberEditEh& c, std::string v) { c.SetDisplayFormat(v); })
        .Stored(&TCustomDBNumberEditEh::IsDisplayFormatStored);
    p.Prop("EditButton", &TDBNumberEditEh::EditButton, &TDBNumberEditEh::SetEditButton);
    p.Prop("EditButtons", &TDBNumberEditEh::EditButtons, &TDBNumberEditEh::SetEditButtons);
    Publish(p, {"Enabled"});
    p.Prop("Flat", &TDBNumberEditEh::Flat, &TDBNumberEditEh::SetFlat).Default(false);
    Publish(p, {"Font"});
    p.Prop("Increment", &TDBNumberEditEh::Increment, &TDBNumberEditEh::SetIncrement).Default(1.0);
    p.Prop("MaxValue", &TDBNumberEditEh::MaxValue, &TDBNumberEditEh::SetMaxValue)
        .Stored(&TCustomDBNumberEditEh::IsMaxValueStored);
    p.Prop("MinValue", &TDBNumberEditEh::MinValue, &TDBNumberEditEh::SetMinValue)
        .Stored(&TCustomDBNumberEditEh::IsMinValueStored);
    p.Prop("MRUList", &TDBNumberEditEh::MRUList, &TDBNumberEditEh::SetMRUList);
    Publish(p, {"ParentColor", "ParentCtl3D", "ParentFont", "ParentShowHint"});
    p.Prop("PasswordChar", &TDBNumberEditEh::PasswordChar, &TDBNumberEditEh::SetPasswordChar).Default('\0');
    Publish(p, {"PopupMenu"});
    p.Prop("ReadOnly", &TDBNumberEditEh::ReadOnly, &TDBNumberEditEh::SetReadOnly).Default(false);
    Publish(p, {"ShowHint", "TabOrder", "TabStop", "Visible"});
    p.Prop<TDBNumberEditEh>(
         "Value", [](const TDBNumberEditEh& c) { return const_cast<TDBNumberEditEh&>(c).Value(); },
         [](TDBNumberEditEh& c, rtl::Variant v) { c.SetValue(v); })
        .Stored(&TDBNumberEditEh::IsValueStored);
    p.Prop("OnButtonClick", &TDBNumberEditEh::OnButtonClick);
    p.Prop("OnButtonDown", &TDBNumberEditEh::OnButtonDown);
    p.Prop("OnChange", &TDBNumberEditEh::OnChange);
    p.Prop("OnUpdateData", &TDBNumberEditEh::OnUpdateData);
    Publish(p, {"OnClick", "OnDblClick", "OnEnter", "OnExit", "OnKeyDown", "OnKeyPress", "OnKeyUp", "OnMouseDown",
                "OnMouseMove", "OnMouseUp"});
    Publish(p, {"DragCursor", "DragKind", "DragMode", "ImeMode", "ImeName", "OnDragDrop", "OnDragOver", "OnEndDock",
                "OnEndDrag", "OnStartDock", "OnStartDrag"});
    // These inherited properties get defaults of their own for this control.
    p.Redeclare<TDBNumberEditEh, gdi::TColor>("Color").Default(gdi::clWindow);
    p.Redeclare<TDBNumberEditEh, bool>("ParentColor").Default(false);
    p.Redeclare<TDBNumberEditEh, bool>("TabStop").Default(true);
}
