// The masked edit's date mode (LMDCustomMaskEdit.h): while it has the focus the text stands in the fixed-width edit
// form of the date format, the caret always selects the whole day, month or year part it stands in, digits fill a
// part by the rules below, the date separator and Left and Right move between parts, and Up, Down and the wheel step
// the part's value. Without the focus the text is in display form.
//
// The typing counter (dateKeys_) counts the keys taken since the caret last moved by part; the month number typed
// so far into a month-name part is dateMonth_.
#include "controls/LMDCustomMaskEdit.h"

#include <algorithm>
#include <cmath>

using namespace vcl;

namespace {

std::string MaskDate_Trim(const std::string& S) {
    const size_t first = S.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return S.substr(first, S.find_last_not_of(' ') - first + 1);
}

bool MaskDate_IsDayOrMonthNumber(int Type) {
    return Type == 1 || Type == 2 || Type == 11 || Type == 12;
}
bool MaskDate_IsMonthName(int Type) {
    return Type == 13 || Type == 14;
}
bool MaskDate_IsYear(int Type) {
    return Type >= 21 && Type <= 24;
}

} // namespace

void TLMDCustomMaskEdit::MaskEdit_SetDateType() {
    SetSelectionEnabled(false);
    const std::string pure = GetPureText();
    rtl::TDateTime date = std::floor(LMDNow());
    if (!pure.empty()) {
        try {
            date = dateFormat_->StrToDate(pure);
        } catch (const rtl::Exception&) {
            DoValidationError();
        }
    }
    SetText(dateFormat_->DateToStr(date));
}

int TLMDCustomMaskEdit::CalcMousePos(const gdi::TPoint& Point) {
    const int p = TLMDCustomEdit::CalcMousePos(Point);
    if (maskType_ != meDate) return p;
    const int start = dateFormat_->CurrentStart(p, Text());
    return start > 0 ? start : p;
}

void TLMDCustomMaskEdit::CursorPosChanged() {
    TLMDCustomEdit::CursorPosChanged();
    if (maskType_ != meDate || stepping_) return;
    // The part at the caret is selected.
    const int length = dateFormat_->CurrentLength(CursorPos(), Text());
    SetSelStart(CursorPos());
    SetSelLength(length);
}

void TLMDCustomMaskEdit::MaskEdit_DateEnter() {
    const std::string text = Text();
    if (text.empty()) return;
    // A text that is no date stays as it is and is reported; the edit shows no error box of its own.
    try {
        const rtl::TDateTime date = dateFormat_->StrToDate(text);
        MaskEdit_Assign(dateFormat_->GetDTEditString(date), false);
        CursorPosChanged();
    } catch (const rtl::Exception&) {
        DoValidationError();
    }
}

void TLMDCustomMaskEdit::MaskEdit_DateLeave() {
    const std::string text = Text();
    if (text.empty()) return;
    try {
        const rtl::TDateTime date = dateFormat_->StrToDate(text);
        MaskEdit_Assign(dateFormat_->DateToStr(date), false);
    } catch (const rtl::Exception&) {
        DoValidationError();
        if (!ComponentState().Contains(csDestroying) && CanFocus()) SetFocus();
    }
}

void TLMDCustomMaskEdit::MaskEdit_DateNextPart() {
    dateKeys_ = 0;
    SetCursorPos(NextEditChar());
}

void TLMDCustomMaskEdit::MaskEdit_DateKey(TMessage& Message) {
    const auto c = static_cast<char32_t>(Message.WParam);
    const char32_t separator = static_cast<unsigned char>(LMDFormatSettings().DateSeparator);
    const bool digit = c >= '0' && c <= '9';
    if ((!digit && c != separator) || ReadOnly()) {
        DoKeyPress(Message);
        return;
    }
    const std::string text = Text();
    const int caret = CursorPos();
    const int type = dateFormat_->CurrentType(caret, text);
    const int s = SelStart(), n = SelLength();
    std::string part =
        MaskDate_Trim(Copy(dateFormat_->CurrentStart(caret, text), dateFormat_->CurrentLength(caret, text)));
    ++dateKeys_;
    const char d = static_cast<char>(c);

    if (MaskDate_IsDayOrMonthNumber(type) || MaskDate_IsMonthName(type)) {
        if (c == separator) {
            MaskEdit_DateNextPart();
            DoKeyPress(Message);
            return;
        }
    } else if (MaskDate_IsYear(type)) {
        if (c == separator) {
            --dateKeys_;
            return;
        }
    } else {
        // Weekday names and literals: the engine's typing.
        DispatchFrom(ClassOf<inherited>(), Message);
        return;
    }

    int caretAfter = -1; // where the caret goes; -1: where the replacement left it
    if (MaskDate_IsDayOrMonthNumber(type)) {
        if (dateKeys_ == 1) part.clear();
        std::string next;
        if (type <= 2) {
            if ((part.size() == 1 && part < "3") || (part == "3" && d < '2'))
                next = part + d;
            else if (part.size() == 2 && (part[1] < '3' || (part[1] == '3' && (d == '0' || d == '1'))))
                next = std::string(1, part[1]) + d;
            else
                next = std::string(1, d) + ' ';
        } else {
            if ((part.size() == 1 && part < "1") || (part == "1" && d < '3'))
                next = part + d;
            else if (part.size() == 2 && part[0] == '0' && part[1] < '2' && d < '3')
                next = std::string(1, part[1]) + d;
            else
                next = std::string(1, d) + ' ';
        }
        SetSelText(next);
        caretAfter = std::max(1, CursorPos() - 2);
    } else if (MaskDate_IsMonthName(type)) {
        if (dateKeys_ == 3) dateKeys_ = 1;
        if (dateKeys_ > 3) return; // after a click into the part: no effect
        if (dateKeys_ == 1) dateMonth_ = 0;
        dateMonth_ = dateMonth_ == 1 ? 10 + (d - '0') : d - '0';
        // A number that names no month (0, 13 to 19) leaves the part as it is; the next key starts from it.
        if (dateMonth_ >= 1 && dateMonth_ <= 12) {
            const rtl::TFormatSettings& fs = LMDFormatSettings();
            std::string name = type == 13 ? fs.ShortMonthNames[dateMonth_ - 1] : fs.LongMonthNames[dateMonth_ - 1];
            const int length = LMDEditCharCount(name);
            if (length < n) name.append(static_cast<size_t>(n - length), ' ');
            SetSelText(name);
        }
        caretAfter = s;
    } else {
        if (part.size() >= 4) {
            dateKeys_ = 1;
            SetSelText(std::string(1, d));
        } else {
            SetSelText(part + d);
            if (part.size() == 3) caretAfter = dateFormat_->CurrentStart(CursorPos(), Text());
        }
    }

    // The caret and the selection: the part at s is selected, the caret stands where the rules put it.
    stepping_ = true;
    if (caretAfter > 0) SetCursorPos(caretAfter);
    stepping_ = false;
    const std::string now = Text();
    int length = dateFormat_->CurrentLength(s, now);
    if (MaskDate_IsYear(type) && dateKeys_ < 4 && part.size() < 3) length = LMDEditCharCount(part) + 1;
    if (MaskDate_IsYear(type) && part.size() >= 4) length = 1;
    SetSelStart(s);
    SetSelLength(length > 0 ? length : n);
    // The digit is in before OnKeyPress hears of it: the handler can neither change nor refuse it.
    DoKeyPress(Message);
}

void TLMDCustomMaskEdit::MaskEdit_DateChanged() {
    const std::string text = Text();
    if (ComponentState().Contains(csLoading) && text.empty()) return;
    if (text.empty()) return;
    // A year being typed is read only after its fourth key.
    if (dateKeys_ < 4 && MaskDate_IsYear(dateFormat_->CurrentType(CursorPos(), text))) return;
    uint16_t year, month, day;
    dateFormat_->StrToYMD(text, year, month, day);
    if (month < 1 || month > 12 || day < 1 || day > 31 || year <= 1898) return;
    try {
        const int caret = CursorPos();
        const std::string edit = dateFormat_->GetDTEditString(dateFormat_->StrToDate(text));
        if (edit != text) MaskEdit_Assign(edit, true);
        SetCursorPos(caret);
    } catch (const rtl::Exception&) {
        DoValidationError();
    }
}

void TLMDCustomMaskEdit::ToDate(int Delta) {
    if (maskType_ != meDate || ReadOnly()) return;
    const std::string text = Text();
    const int caret = CursorPos();
    const int type = dateFormat_->CurrentType(caret, text);
    rtl::TDateTime date = 0;
    try {
        date = dateFormat_->StrToDate(text);
    } catch (const rtl::Exception&) {
        DoValidationError();
        return;
    }
    int year, month, day;
    rtl::DecodeDate(date, year, month, day);
    if (type == 1 || type == 2) {
        date += Delta;
    } else if (type >= 11 && type <= 14) {
        month += Delta;
        if (month > 12) month = 1;
        if (month < 1) month = 12;
        if (!rtl::TryEncodeDate(year, month, day, date)) {
            DoValidationError();
            return;
        }
    } else if (MaskDate_IsYear(type)) {
        if (!rtl::TryEncodeDate(year + Delta, month, day, date)) {
            DoValidationError();
            return;
        }
    } else {
        return;
    }
    MaskEdit_Assign(dateFormat_->GetDTEditString(date), false);
    SetCursorPos(caret);
}
