// The date-time edit (TCustomDBDateTimeEditEh): the mask and display format from Kind or EditFormat, the value kept
// beside the text, completing on leaving, posting with the parts the format does not show kept, stepping with keys,
// wheel and an up/down button, the separator jump, and the month calendar dropped down. The text rules are
// TDBDateTimeEditRulesEh (DBCtrlsEh_DateTimeRules.cpp).
#include "grid/DBCtrlsEh.h"

#include "grid/DBGridEhInplace.h"
#include "platform/wm/Input.h"
#include "platform/wm/MonthCal.h"
#include "platform/wm/Queue.h"
#include "platform/wm/Window.h"

#include <algorithm>
#include <cmath>

using namespace vcl;

// While the base constructor runs, virtual calls do not yet reach this class, so the button is
// made again here, where RecreateEditButton can get the one from CreateEditButton. The year width
// has to be known before UpdateMask, which builds the date format from it.
TCustomDBDateTimeEditEh::TCustomDBDateTimeEditEh(TComponent* AOwner) : TCustomDBEditEh(AOwner) {
    // With csSetCaption on, the VCL would copy the control's name into its text, and a component
    // name is no date.
    SetControlStyle(ControlStyle() - csSetCaption);
    RecreateEditButton();
    fourDigitYear_ = rules_.LocaleFourDigitYear();
    UpdateMask();
}

TCustomDBDateTimeEditEh::~TCustomDBDateTimeEditEh() = default;

std::unique_ptr<TEditButtonEh> TCustomDBDateTimeEditEh::CreateEditButton() {
    return std::make_unique<TVisibleEditButtonEh>(this);
}

// Cancel mode, special keys and loss of focus share one handler, because each of them can concern
// the open calendar. Entering has its own, which refreshes the format first.
void TCustomDBDateTimeEditEh::DescribeClass(TClassBuilder& p) {
    p.Message(CM_CANCELMODE, &TCustomDBDateTimeEditEh::DateTimeEdit_DropDownMessage);
    p.Message(CM_ENTER, &TCustomDBDateTimeEditEh::DateTimeEdit_CMEnter);
    p.Message(CM_WANTSPECIALKEY, &TCustomDBDateTimeEditEh::DateTimeEdit_DropDownMessage);
    p.Message(wm::WM_KILLFOCUS, &TCustomDBDateTimeEditEh::DateTimeEdit_DropDownMessage);
}

// ---- formats -------------------------------------------------------------------------------------------------------

void TCustomDBDateTimeEditEh::SetKind(TDateTimeKindEh Value) {
    if (Value == kind_) return;
    kind_ = Value;
    UpdateMask();
    DataChanged();
}

// The kind turns custom even when the text is unchanged. UpdateMask writes the format derived from
// the kind into editFormat_, so assigning that same text pins it as the edit's own and needs no
// new mask.
void TCustomDBDateTimeEditEh::SetEditFormat(const std::string& Value) {
    kind_ = dtkCustomEh;
    if (Value == editFormat_) return;
    editFormat_ = Value;
    UpdateMask();
    DataChanged();
}

// The cached flag makes this cheap enough to run on each entry: the mask is rebuilt only when the
// locale's year width has changed since the last look.
void TCustomDBDateTimeEditEh::UpdateFourDigitYear() {
    const bool four = rules_.LocaleFourDigitYear();
    if (four == fourDigitYear_) return;
    fourDigitYear_ = four;
    UpdateMask();
}

// Derives the four things the rest of the class relies on together: the mask, the display format,
// the template and the element positions. They must always describe the same editFormat_. An empty
// template_ is the sign, tested throughout, that the text is to be handled as a plain date-time
// string.
void TCustomDBDateTimeEditEh::UpdateMask() {
    switch (kind_) {
    case dtkDateEh: editFormat_ = rules_.DateFormat(fourDigitYear_); break;
    case dtkTimeEh: editFormat_ = TDBDateTimeEditRulesEh::TimeFormat(); break;
    case dtkDateTimeEh:
        editFormat_ = rules_.DateFormat(fourDigitYear_) + " " + TDBDateTimeEditRulesEh::TimeFormat();
        break;
    case dtkCustomEh: break;
    }
    if (editFormat_.empty()) {
        displayFormat_.clear();
        template_.clear();
        positions_ = {};
        TCustomMaskEdit::SetEditMask("");
        return;
    }
    // A format the rules refuse leaves the edit unmasked (and the error goes to the caller).
    TDateTimeElementsMaskPosEh positions;
    // The parse fills locals, so a format that throws halfway cannot leave positions_ describing
    // elements the mask does not have.
    std::string mask;
    try {
        mask = TDBDateTimeEditRulesEh::EditFormatToMask(editFormat_, positions);
    } catch (...) {
        displayFormat_.clear();
        template_.clear();
        positions_ = {};
        TCustomMaskEdit::SetEditMask("");
        throw;
    }
    // The positions, display format and template are in place before the mask is set, so anything
    // that setting the mask sets off already finds them matching.
    positions_ = positions;
    displayFormat_ = TDBDateTimeEditRulesEh::EditFormatToDisplayFormat(editFormat_);
    template_ = TDBDateTimeEditRulesEh::PositionTemplate(editFormat_);
    TCustomMaskEdit::SetEditMask(mask);
}

// Null and unassigned values both give an empty string. Without a mask and template the locale's
// own date-time text is used, which is also what the unmasked branches parse back.
std::string TCustomDBDateTimeEditEh::DateTimeEdit_Format(const rtl::Variant& Value) const {
    if (rtl::VarIsNull(Value) || rtl::VarIsEmpty(Value)) return {};
    const rtl::TDateTime v = Value.AsDateTime();
    return DateTimeEdit_Masked() && !template_.empty() ? rtl::FormatDateTime(displayFormat_, v) : rtl::DateTimeToStr(v);
}

// ---- text and value ------------------------------------------------------------------------------------------------

void TCustomDBDateTimeEditEh::InternalSetValue(const rtl::Variant& AValue) {
    if (rtl::VarIsNull(AValue) || rtl::VarIsEmpty(AValue)) {
        value_ = rtl::Null();
        InternalSetControlText("");
        return;
    }
    value_ = rtl::Variant::FromDate(AValue.AsDateTime());
    InternalSetControlText(DateTimeEdit_Format(value_));
}

// Strict entry from code: text that makes no valid value throws before value_ is touched, so the
// old value and text stay. Blank text in an unmasked edit gives null.
void TCustomDBDateTimeEditEh::InternalSetText(const std::string& AText) {
    rtl::Variant value = rtl::Null();
    if (DateTimeEdit_Masked() && !template_.empty()) {
        const TDateTimeElementsEh elements =
            TDBDateTimeEditRulesEh::ReadElements(AText, positions_, DateTimeEdit_Today());
        if (!TDBDateTimeEditRulesEh::ElementsToValue(elements, positions_, false, value_, DateTimeEdit_Today(), value))
            throw rtl::Exception("Invalid datetime: \"" + AText + "\"");
    } else if (!rtl::Trim(AText).empty()) {
        value = rtl::Variant::FromDate(rtl::StrToDateTime(AText));
    }
    value_ = value;
    InternalSetControlText(DateTimeEdit_Format(value_));
}

// Runs while the user is still typing, so it never throws and passes false for completion, leaving
// the text as typed. ValidateEdit does the completing later. Unmasked text that does not parse
// makes the value null.
void TCustomDBDateTimeEditEh::UpdateValueFromText() {
    const std::string text = EditText();
    if (DateTimeEdit_Masked() && !template_.empty()) {
        rtl::Variant value;
        const TDateTimeElementsEh elements =
            TDBDateTimeEditRulesEh::ReadElements(text, positions_, DateTimeEdit_Today());
        TDBDateTimeEditRulesEh::ElementsToValue(elements, positions_, false, value_, DateTimeEdit_Today(), value);
        value_ = value;
        return;
    }
    rtl::TDateTime v = 0;
    value_ = rtl::TryStrToDateTime(text, v) ? rtl::Variant::FromDate(v) : rtl::Null();
}

// Only typing is read back into the value. When the class writes the text itself, the caller has
// set value_ already or calls UpdateValueFromText afterwards.
void TCustomDBDateTimeEditEh::Change() {
    if (!ControlTextSetting()) UpdateValueFromText();
    TCustomDBEditEh::Change();
}

// The flag stops a nested call, as the check or the rewritten text could lead back here. The guard
// object clears it on each way out, including an exception from the inherited check, which would
// otherwise switch validation off for good.
void TCustomDBDateTimeEditEh::ValidateEdit() {
    if (validating_) return;
    validating_ = true;
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{validating_};
    TCustomMaskEdit::ValidateEdit();
    if (!DateTimeEdit_Masked() || template_.empty()) return;
    // A partly typed date is completed from today and clamped.
    rtl::Variant value;
    const TDateTimeElementsEh elements =
        TDBDateTimeEditRulesEh::ReadElements(EditText(), positions_, DateTimeEdit_Today());
    TDBDateTimeEditRulesEh::ElementsToValue(elements, positions_, true, value_, DateTimeEdit_Today(), value);
    value_ = value;
    // The text is written again from the completed value, so what the user sees is what will be
    // posted.
    InternalSetControlText(DateTimeEdit_Format(value_));
}

void TCustomDBDateTimeEditEh::DataChanged() {
    if (db::TField* field = Field()) {
        if (TakeFieldAlignment(field)) Invalidate();
        InternalSetValue(field->IsNull() ? rtl::Null() : rtl::Variant::FromDate(field->AsDateTime()));
    } else if (DataIndepended())
        InternalSetValue(DataLink()->DataIndependentValue());
    else
        InternalSetValue(rtl::Null());
    // Comes last, since loading the text must not count as an edit by the user.
    SetModified(false);
}

// A masked edit posts from value_, merged over the stored value; an unmasked one parses its text
// again and throws if that fails, so nothing is posted. If the stored value is null there is
// nothing to merge with, and value_ itself supplies the parts not shown.
void TCustomDBDateTimeEditEh::InternalUpdatePostData() {
    rtl::Variant target = rtl::Null();
    if (db::TField* field = Field())
        target = field->IsNull() ? rtl::Null() : rtl::Variant::FromDate(field->AsDateTime());
    else if (DataIndepended())
        target = DataLink()->DataIndependentValue();
    rtl::Variant result = rtl::Null();
    if (DateTimeEdit_Masked() && !template_.empty()) {
        // The parts the format does not show keep the field's values.
        TDBDateTimeEditRulesEh::ElementsToValue(TDBDateTimeEditRulesEh::SplitValue(value_), positions_, true,
                                                rtl::VarIsNull(target) ? value_ : target, DateTimeEdit_Today(), result);
    } else if (!rtl::Trim(EditText()).empty()) {
        result = rtl::Variant::FromDate(rtl::StrToDateTime(EditText()));
    }
    DataLink()->SetValue(result);
}

// Formats the field directly and not value_, so the painted text follows the field's current
// record even where the edit's own value differs.
std::string TCustomDBDateTimeEditEh::GetDisplayTextForPaintCopy() {
    if (db::TField* field = Field())
        return field->IsNull() ? std::string() : DateTimeEdit_Format(rtl::Variant::FromDate(field->AsDateTime()));
    return TCustomDBEditEh::GetDisplayTextForPaintCopy();
}

// ---- stepping and keys ---------------------------------------------------------------------------------------------

void TCustomDBDateTimeEditEh::DateTimeEdit_Select(int First, int Last) {
    if (!HandleAllocated()) return;
    SetSelStart(First);
    SetSelLength(Last - First + 1);
}

void TCustomDBDateTimeEditEh::IncrementItemAtCurPos(bool IsIncrease) {
    const int caret = HandleAllocated() ? SelStart() : 0;
    const int length = HandleAllocated() ? SelLength() : 0;
    std::string text;
    int first = 0, last = 0;
    // StepElement returns the new text and the bounds of the stepped element. When it finds
    // nothing to step, the caret and selection are put back as they were.
    if (!rules_.StepElement(EditText(), template_, caret, IsIncrease, text, first, last)) {
        if (HandleAllocated()) {
            SetSelStart(caret);
            SetSelLength(length);
        }
        return;
    }
    InternalSetControlText(text);
    // Change skips reading the text while the class sets it, so the value has to be brought up to
    // date by hand before the data link is told of the change.
    UpdateValueFromText();
    DataLink()->Modified();
    SetModified(true);
    // The selection follows the new text, so the same element is still under the caret and a
    // repeated key or wheel turn steps it again.
    DateTimeEdit_Select(first, last);
}

// The common gate for keys, wheel and up/down button. DataLink()->Edit() is asked last, so a
// read-only or unmasked edit never tries to put the data into edit mode. True means the step was
// allowed, even if no element could be stepped.
bool TCustomDBDateTimeEditEh::DateTimeEdit_Step(bool Increase) {
    if (!DateTimeEdit_Masked() || ReadOnly() || !DataLink()->Edit()) return false;
    IncrementItemAtCurPos(Increase);
    return true;
}

void TCustomDBDateTimeEditEh::KeyDown(uint16_t& Key, TShiftState Shift) {
    // Up and Down step the element under the caret, Left and Right collapse a selection to its end; OnKeyDown and an
    // in-place holder see these keys first and may keep them. A stepping key is used up by the step: passed on, the
    // edit would also move the caret off the element it stepped.
    auto handlersKeep = [&] {
        if (OnKeyDown) OnKeyDown(this, Key, Shift);
        if (Key != 0) InplaceHolderKeyDown(Key, Shift);
        return Key == 0;
    };
    if (DateTimeEdit_Masked() && Shift.Empty()) {
        if ((Key == wm::VK_UP || Key == wm::VK_DOWN) && !ReadOnly()) {
            if (handlersKeep()) return;
            DateTimeEdit_Step(Key == wm::VK_UP);
            Key = 0;
            return;
        }
        if ((Key == wm::VK_LEFT || Key == wm::VK_RIGHT) && HandleAllocated() && SelLength() > 1) {
            if (handlersKeep()) return;
            // With a selection starting at 3 and 2 long, Left puts the caret at 3 and Right at 4,
            // the last selected character. A selection of one character or none goes to the
            // inherited code.
            const int start = SelStart(), end = SelStart() + SelLength() - 1;
            SetSelStart(Key == wm::VK_LEFT ? start : end);
            SetSelLength(0);
            Key = 0;
            return;
        }
    }
    TCustomDBEditEh::KeyDown(Key, Shift);
}

void TCustomDBDateTimeEditEh::KeyPress(char32_t& Key) {
    // Enter accepts the calendar's day and Escape (27) drops it. The key is used up, so it closes
    // only the calendar and does nothing further in the edit.
    if (calendarDroppedDown_ && (Key == '\r' || Key == 27)) {
        CloseUp(Key == '\r');
        Key = 0;
        return;
    }
    const rtl::TFormatSettings& settings = rtl::FormatSettings();
    if (DateTimeEdit_Masked() && HandleAllocated() &&
        (Key == static_cast<char32_t>(settings.DateSeparator) ||
         Key == static_cast<char32_t>(settings.TimeSeparator))) {
        if (KeyPressSwallowedByHandlers(Key)) return;
        int first = 0, last = 0;
        // The typed key is the locale's separator, but SeparatorJump is given the fixed '/' or
        // ':'. With a locale date separator of '.', typing '.' looks for '/'. If both locale
        // separators are the same character, the date one wins.
        const char separator = Key == static_cast<char32_t>(settings.DateSeparator) ? '/' : ':';
        if (rules_.SeparatorJump(EditText(), template_, SelStart(), separator, first, last))
            DateTimeEdit_Select(first, last);
        // The key is used up even when there is nowhere to jump, so a separator never reaches the
        // text as a character.
        Key = 0;
        return;
    }
    TCustomDBEditEh::KeyPress(Key);
}

// Only the edit with the focus steps; the wheel turned over another passes on to its parent.
bool TCustomDBDateTimeEditEh::DoMouseWheelDown(TShiftState Shift, gdi::TPoint MousePos) {
    // The inherited handling comes first and may take the turn. Returning false, as when a shift
    // key is held or the focus is elsewhere, leaves the message unhandled.
    if (TCustomDBEditEh::DoMouseWheelDown(Shift, MousePos)) return true;
    return Shift.Empty() && Focused() && DateTimeEdit_Step(false);
}

bool TCustomDBDateTimeEditEh::DoMouseWheelUp(TShiftState Shift, gdi::TPoint MousePos) {
    if (TCustomDBEditEh::DoMouseWheelUp(Shift, MousePos)) return true;
    return Shift.Empty() && Focused() && DateTimeEdit_Step(true);
}

void TCustomDBDateTimeEditEh::ButtonDown(bool IsDownButton) {
    if (EditButton()->Style() != ebsUpDownEh) {
        TCustomDBEditEh::ButtonDown(IsDownButton);
        return;
    }
    // The down half of the button decreases the element and the upper half increases it.
    DateTimeEdit_Step(!IsDownButton);
}

// ---- the calendar --------------------------------------------------------------------------------------------------

TPopupMonthCalendarEh* TCustomDBDateTimeEditEh::GetDropDownCalendar() {
    return DropDownControl(calendar_);
}

void TCustomDBDateTimeEditEh::DropDown() {
    if (!BeginDropDown(calendarDroppedDown_, OnDropDown)) return;
    TPopupMonthCalendarEh* calendar = GetDropDownCalendar();
    calendar->SetColor(Color());
    calendar->HandleNeeded();
    const rtl::TDateTime date =
        rtl::VarIsNull(value_) || rtl::VarIsEmpty(value_) ? DateTimeEdit_Today() : value_.AsDateTime();
    try {
        // Only the day is passed, without its time. A date the calendar refuses with a conversion
        // error opens it on today instead of stopping the drop-down.
        calendar->SetDate(std::floor(date));
    } catch (const rtl::EConvertError&) {
        calendar->SetDate(std::floor(DateTimeEdit_Today()));
    }
    int width = calendar->Width(), height = calendar->Height();
    if (calendar->CanAutoSize(width, height)) calendar->SetBounds(calendar->Left(), calendar->Top(), width, height);
    ShowDropDownList(calendar, UseRightToLeftAlignment() ? daRight : daLeft);
    // Set only after the list is shown, so an exception on the way leaves the edit marked as
    // closed.
    calendarDroppedDown_ = true;
    droppedDown_ = true;
}

void TCustomDBDateTimeEditEh::CloseUp(bool Accept) {
    if (!calendarDroppedDown_) return;
    // Cleared before anything else: giving the focus back and hiding the list can send messages
    // that lead here again, and the nested call must return at once.
    calendarDroppedDown_ = false;
    if (wm::GetCapture()) wm::ReleaseCapture();
    TPopupMonthCalendarEh* calendar = calendar_;
    if (HandleAllocated() && calendar->HandleAllocated()) {
        const wm::HWND focus = wm::GetFocus();
        // The focus goes back to the edit before the calendar is hidden, so it is not left on a
        // hidden window or one of its children.
        if (focus && (focus == calendar->Handle() || wm::IsChild(calendar->Handle(), focus))) wm::SetFocus(Handle());
    }
    HideDropDownList(calendar);
    droppedDown_ = false;
    TCustomDBEditEh::CloseUp(Accept);
    PostDropDownButtonMarker();
    if (Accept && !ReadOnly() && DataLink()->Edit()) {
        // The day the calendar shows chosen, with the time of day of the value kept.
        rtl::TDateTime date = calendar->Date();
        // The window is asked for its current selection, which may be newer than the date held by
        // the control. If it does not answer, or the day cannot be encoded, the control's date
        // stands.
        if (calendar->HandleAllocated()) {
            wm::SYSTEMTIME st;
            if (wm::SendMessage(calendar->Handle(), wm::MCM_GETCURSEL, 0, reinterpret_cast<wm::LPARAM>(&st)))
                rtl::TryEncodeDate(st.wYear, st.wMonth, st.wDay, date);
        }
        date = std::floor(date);
        if (!rtl::VarIsNull(value_) && !rtl::VarIsEmpty(value_)) {
            const rtl::TDateTime v = value_.AsDateTime();
            // The fraction of a TDateTime is the time of day. With a value of 45000.75 and day
            // 45010 chosen, the result is 45010.75. Values before day 0 are negative but their
            // fraction still counts forward, so -1.25 means 06:00 and gives .25.
            date += std::fabs(v - std::trunc(v));
        }
        rtl::Variant result;
        // The chosen date goes through the format's positions, with the current value supplying
        // what the format does not show. The edit is marked modified only if a value results.
        if (TDBDateTimeEditRulesEh::ElementsToValue(TDBDateTimeEditRulesEh::SplitValue(rtl::Variant::FromDate(date)),
                                                    positions_, true, value_, DateTimeEdit_Today(), result)) {
            InternalSetValue(result);
            DataLink()->Modified();
            SetModified(true);
        }
        if (Focused()) SelectAll();
    }
    // Called last and for a cancelled close too, so a handler already finds the new value and the
    // list hidden.
    if (OnCloseUp) OnCloseUp(this, Accept);
}

// The focus may stay in the edit while the calendar is open, so keys and wheel turns meant for the
// calendar are caught here before the edit handles them.
void TCustomDBDateTimeEditEh::WndProc(TMessage& Message) {
    if (calendarDroppedDown_ && calendar_ && calendar_->HandleAllocated() &&
        (Message.Msg == wm::WM_KEYDOWN || Message.Msg == wm::WM_SYSKEYDOWN)) {
        // Only the navigation keys go to the calendar: a typed character with the same code ("(" is 40) belongs to
        // the edit.
        const unsigned key = static_cast<unsigned>(Message.WParam);
        const bool ctrl = wm::GetKeyState(wm::VK_CONTROL) < 0;
        // Page Up and Page Down (33, 34) and the arrows (37 to 40) go to the calendar. End and
        // Home (35, 36) go only with Ctrl held; alone they still move the caret in the text.
        if ((key >= 33 && key <= 34) || (key >= 37 && key <= 40) || ((key == 35 || key == 36) && ctrl)) {
            Message.Result = wm::SendMessage(calendar_->Handle(), Message.Msg, Message.WParam, Message.LParam);
            return;
        }
    }
    // The wheel turns the open calendar's months, not the edit's element.
    if (calendarDroppedDown_ && OfferMouseWheelEh(Message, calendar_)) return;
    TCustomDBEditEh::WndProc(Message);
}

void TCustomDBDateTimeEditEh::EditButtonMouseMove(TObject* Sender, TShiftState Shift, int X, int Y) {
    TCustomDBEditEh::EditButtonMouseMove(Sender, Shift, X, Y);
    if (!calendarDroppedDown_ || !calendar_) return;
    if (auto* button = dynamic_cast<TControl*>(Sender)) {
        const gdi::TRect client = calendar_->ClientRect();
        // HandDragToDropDown is given the calendar's client area in screen coordinates: a 200 by
        // 160 client at (100, 300) becomes {100, 300, 300, 460}.
        const gdi::TPoint tl = calendar_->ClientToScreen({client.Left, client.Top});
        HandDragToDropDown(button, X, Y, calendar_, {tl.X, tl.Y, tl.X + client.Width(), tl.Y + client.Height()});
    }
}

// Trailing blanks and date separators are what the mask leaves for parts not typed yet. With '/'
// as separator, "12/  /" is cut to "12", so "12/25/2023" is accepted. Text that is blank
// throughout accepts every item.
void TCustomDBDateTimeEditEh::FilterMRUItem(const std::string& AText, bool& Accept) {
    const char separator = rtl::FormatSettings().DateSeparator;
    std::string text = EditText();
    while (!text.empty() && (text.back() == ' ' || text.back() == separator)) text.pop_back();
    Accept = AText.size() >= text.size() && rtl::SameText(AText.substr(0, text.size()), text);
}

void TCustomDBDateTimeEditEh::DateTimeEdit_DropDownMessage(TMessage& Message) {
    DropDownCloseUpMessage(Message, calendar_, calendarDroppedDown_);
}

// The format is refreshed before the inherited handling, so the edit is entered with the mask it
// will be typed in.
void TCustomDBDateTimeEditEh::DateTimeEdit_CMEnter(TMessage& Message) {
    UpdateFourDigitYear();
    DispatchFrom(ClassOf<inherited>(), Message);
}

// EditMask and Text are among the names handed over here, while Kind and EditFormat are published
// in their own right: the mask is worked out from them by UpdateMask.
void TDBDateTimeEditEh::DescribeClass(TClassBuilder& p) {
    Publish(p, {"BiDiMode", "ParentBiDiMode"});
    using C = TDBDateTimeEditEh;
    PublishEditProperties(
        p, {"CharCase", "EditMask", "MaxLength", "PasswordChar", "Text", "WantReturns", "WantTabs", "WordWrap"});
    // The format is stored only when it is the edit's own; otherwise the kind gives it.
    p.Prop("Kind", &C::Kind, &C::SetKind).Default(dtkDateEh).Stored(&C::IsKindStored);
    p.Prop<C>(
         "EditFormat", [](const C& c) { return c.EditFormat(); }, [](C& c, std::string v) { c.SetEditFormat(v); })
        .Stored(&C::IsEditFormatStored);
    p.Prop("OnCloseUp", &C::OnCloseUp);
    p.Prop("OnDropDown", &C::OnDropDown);
}
