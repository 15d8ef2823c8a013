// The date-time edit's text rules (TDBDateTimeEditRulesEh): edit format to mask, display format and position
// template; reading a text into elements; two-digit years; elements to a value, completed and clamped or not; stepping
// the element under the caret and the separator jump. The edit that uses them is DBCtrlsEh_DateTime.cpp.
#include "grid/DBCtrlsEh.h"

#include "platform/rtl/SysUtils.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace {

// The element index of a format letter, -1 for any other character.
int DateTimeRules_ElementOf(char C) {
    // Case is ignored, and minutes have a letter of their own, N, so an M means the month wherever
    // it stands. The cast keeps toupper defined for bytes above 127, which a signed char would
    // hand over as negative numbers.
    switch (std::toupper(static_cast<unsigned char>(C))) {
    case 'Y': return TDBDateTimeEditRulesEh::kYear;
    case 'M': return TDBDateTimeEditRulesEh::kMonth;
    case 'D': return TDBDateTimeEditRulesEh::kDay;
    case 'H': return TDBDateTimeEditRulesEh::kHour;
    case 'N': return TDBDateTimeEditRulesEh::kMinute;
    case 'S': return TDBDateTimeEditRulesEh::kSecond;
    default: return -1;
    }
}

// Walks an edit format and hands Visit each character but the escaping backslashes, with whether it is plain (an
// element letter or a date or time separator, not escaped).
template <class Visitor> void DateTimeRules_EachFormatChar(std::string_view EditFormat, Visitor&& Visit) {
    // A backslash takes away the meaning of the character after it: D\D visits D as plain and then
    // D as not plain. A doubled backslash visits one backslash, not plain, and a single one at the
    // end of the format is dropped.
    bool escaped = false;
    for (char c : EditFormat) {
        if (c == '\\' && !escaped) {
            escaped = true;
            continue;
        }
        const bool plain = !escaped && (DateTimeRules_ElementOf(c) >= 0 || c == '/' || c == ':');
        escaped = false;
        Visit(c, plain);
    }
}

char DateTimeRules_Upper(char C) {
    return static_cast<char>(std::toupper(static_cast<unsigned char>(C)));
}

// These characters have a meaning of their own inside an edit mask, so EditFormatToMask puts a
// backslash before them to have them shown as literals.
bool DateTimeRules_IsMaskChar(char C) {
    return std::string_view("!#09;<>ACLacl").find(C) != std::string_view::npos;
}

int DateTimeRules_CurrentYear(rtl::TDateTime Today) {
    int y = 0, m = 0, d = 0;
    rtl::DecodeDate(Today, y, m, d);
    return y;
}

} // namespace

TDBDateTimeEditRulesEh::TDBDateTimeEditRulesEh(const rtl::TFormatSettings& settings) : FSettings(settings) {}

// The first D, M or Y in the short date format decides: "yyyy-MM-dd" gives doYMD. A format with
// none of the three letters falls back to day first.
TDateOrder TDBDateTimeEditRulesEh::DateOrder() const {
    for (char c : FSettings.ShortDateFormat) {
        switch (std::toupper(static_cast<unsigned char>(c))) {
        case 'D': return doDMY;
        case 'M': return doMDY;
        case 'Y': return doYMD;
        default: break;
        }
    }
    return doDMY;
}

bool TDBDateTimeEditRulesEh::LocaleFourDigitYear() const {
    const std::string format = rtl::UpperCase(FSettings.ShortDateFormat);
    return format.find("YYYY") != std::string::npos || format.find("YYY") != std::string::npos;
}

std::string TDBDateTimeEditRulesEh::DateFormat(bool FourDigitYear) const {
    const std::string year = FourDigitYear ? "YYYY" : "YY";
    switch (DateOrder()) {
    case doMDY: return "MM/DD/" + year;
    case doYMD: return year + "/MM/DD";
    case doDMY: break;
    }
    return "DD/MM/" + year;
}

// Builds the mask and Positions in one pass, collecting equal element letters into runs.
// "DD/MM/YYYY" gives the mask "!99/99/9999;1; " with the day at 1, the month at 4 and the year at
// 7. Positions is emptied first, so an element the format lacks stays not Present. A malformed
// format throws.
std::string TDBDateTimeEditRulesEh::EditFormatToMask(std::string_view EditFormat,
                                                     TDateTimeElementsMaskPosEh& Positions) {
    Positions = {};
    std::string mask;
    int runElement = -1, runLength = 0, runStart = 0;
    char runLetter = 0;
    int position = 1; // in the shown text
    bool escaped = false;
    // Closes the open run, if there is one: checks its length (a year has 2 or 4 letters, the
    // others 2), refuses a second run of the same element as in "DD/DD", and writes one 9 per
    // letter. It runs at a change of element, before a literal and at the end of the format.
    auto finishRun = [&] {
        if (runElement < 0) return;
        const bool year = runElement == kYear;
        if (year ? (runLength != 2 && runLength != 4) : runLength != 2)
            throw rtl::Exception(std::string("Invalid datetime format element length: \"") +
                                 DateTimeRules_Upper(runLetter) + "\"");
        TElementMaskPosEh& element = Positions[static_cast<size_t>(runElement)];
        if (element.Present)
            throw rtl::Exception(std::string("Duplicating datetime format element: \"") +
                                 DateTimeRules_Upper(runLetter) + "\"");
        element = {runStart, runLength, true};
        mask.append(static_cast<size_t>(runLength), '9');
        runElement = -1;
        runLength = 0;
    };
    for (size_t i = 0; i < EditFormat.size(); ++i) {
        const char c = EditFormat[i];
        const int element = escaped ? -1 : DateTimeRules_ElementOf(c);
        if (element >= 0) {
            // A different letter ends the run even without a literal between them, so "DDMM" is
            // read as two elements.
            if (element != runElement) {
                finishRun();
                runElement = element;
                runLetter = c;
                runStart = position;
            }
            ++runLength;
            // Tested while the run still grows, so that the message can name the place in the
            // format: "DDD" fails at Pos 3. That place counts escaping backslashes, whereas
            // position does not.
            if (runLength > (element == kYear ? 4 : 2))
                throw rtl::Exception("Element in EditFormat: \"" + std::string(EditFormat) +
                                     "\" is too long. Pos: " + std::to_string(i + 1));
            ++position;
            continue;
        }
        finishRun();
        if (c == '\\' && !escaped) {
            escaped = true;
            continue;
        }
        escaped = false;
        if (DateTimeRules_IsMaskChar(c)) mask += '\\';
        mask += c;
        ++position;
    }
    finishRun();
    // The 1 in the second mask field keeps the literals in the text, so the offsets in Positions
    // match it. The space in the third field is the blank for unfilled places, which ReadElements
    // skips.
    return "!" + mask + ";1; ";
}

// Literals go into single quotes so that the date formatter copies them as they are, and
// neighbouring literals share one pair: "DD.MM" becomes "DD'.'MM". A literal apostrophe is doubled
// inside the quotes.
std::string TDBDateTimeEditRulesEh::EditFormatToDisplayFormat(std::string_view EditFormat) {
    std::string result;
    bool quoted = false;
    DateTimeRules_EachFormatChar(EditFormat, [&](char c, bool plain) {
        if (plain) {
            if (quoted) result += '\'';
            quoted = false;
            result += DateTimeRules_Upper(c);
        } else {
            if (!quoted) result += '\'';
            quoted = true;
            result += c == '\'' ? std::string("''") : std::string(1, c);
        }
    });
    if (quoted) result += '\'';
    return result;
}

// Yields one character per shown character, so a caret position in the text is also an index here:
// "DD.MM.YYYY" gives "DD MM YYYY". Slashes and colons stay, while other literals and escaped
// characters become blanks.
std::string TDBDateTimeEditRulesEh::PositionTemplate(std::string_view EditFormat) {
    std::string result;
    DateTimeRules_EachFormatChar(EditFormat,
                                 [&](char c, bool plain) { result += plain ? DateTimeRules_Upper(c) : ' '; });
    return result;
}

// Places a year below 100 in the hundred years that begin 60 years before Today. In 2024 the
// window starts at 1964: 64 becomes 1964, while 63 would be 1963 and so moves on to 2063. Negative
// values pass unchanged, which keeps -1 as the mark for a missing year.
int TDBDateTimeEditRulesEh::WidenYear(int Year, rtl::TDateTime Today) {
    if (Year < 0 || Year >= 100) return Year;
    const int low = DateTimeRules_CurrentYear(Today) - 60;
    int year = Year + low / 100 * 100;
    if (year < low) year += 100;
    return year;
}

// Elements that are not shown, blank or unreadable come back as -1. Ranges are not checked here,
// so a day of 45 is returned as 45 and left to ElementsToValue.
TDateTimeElementsEh TDBDateTimeEditRulesEh::ReadElements(std::string_view Text,
                                                         const TDateTimeElementsMaskPosEh& Positions,
                                                         rtl::TDateTime Today) {
    TDateTimeElementsEh values;
    values.fill(-1);
    for (size_t e = 0; e < Positions.size(); ++e) {
        const TElementMaskPosEh& pos = Positions[e];
        // The text may be shorter than the mask. Testing the start is enough, because substr cuts
        // the length at the end of the text but throws for a start beyond it.
        if (!pos.Present || pos.Pos < 1 || static_cast<size_t>(pos.Pos - 1) >= Text.size()) continue;
        const std::string_view piece = Text.substr(static_cast<size_t>(pos.Pos - 1), static_cast<size_t>(pos.Length));
        int value = 0;
        bool digits = false, bad = false;
        for (char c : piece) {
            if (c == ' ') continue;
            if (c < '0' || c > '9') {
                bad = true;
                break;
            }
            value = value * 10 + (c - '0');
            digits = true;
        }
        // One foreign character discards the whole element, not just the digits after it. Blanks
        // are skipped, so "3 " and " 3" both read as 3.
        if (bad || !digits) continue;
        values[e] = e == kYear ? WidenYear(value, Today) : value;
    }
    return values;
}

// Null and Unassigned give -1 in each element, the same mark ReadElements uses for a missing one.
// The milliseconds are dropped, which is why ElementsToValue decodes them again.
TDateTimeElementsEh TDBDateTimeEditRulesEh::SplitValue(const rtl::Variant& Value) {
    TDateTimeElementsEh values;
    values.fill(-1);
    if (rtl::VarIsNull(Value) || rtl::VarIsEmpty(Value)) return values;
    const rtl::TDateTime v = Value.AsDateTime();
    int ms = 0;
    rtl::DecodeDate(v, values[kYear], values[kMonth], values[kDay]);
    rtl::DecodeTime(v, values[kHour], values[kMinute], values[kSecond], ms);
    return values;
}

// E is a copy, so it can be completed in place. A false return comes with Result set to Null. With
// Complete the missing parts are filled in and the others limited; without it, a shown part that
// is blank or out of range makes the call fail.
bool TDBDateTimeEditRulesEh::ElementsToValue(TDateTimeElementsEh E, const TDateTimeElementsMaskPosEh& Positions,
                                             bool Complete, const rtl::Variant& Current, rtl::TDateTime Today,
                                             rtl::Variant& Result) {
    // An edit with nothing in it is a valid Null value, not an error. This has to come before the
    // completion, which would turn it into today's date.
    if (std::all_of(E.begin(), E.end(), [](int v) { return v == -1; })) {
        Result = rtl::Null();
        return true;
    }
    int& year = E[kYear];
    int& month = E[kMonth];
    int& day = E[kDay];
    int& hour = E[kHour];
    int& minute = E[kMinute];
    int& second = E[kSecond];
    // The month and year are settled before the day, because the day's limit depends on them: day
    // 31 in month 2 of 2023 becomes 28. A missing hour, -1, is clamped to 0, and 27 becomes 23.
    if (Complete) {
        int ty = 0, tm = 0, td = 0;
        rtl::DecodeDate(Today, ty, tm, td);
        if (day < 1) day = td;
        if (month < 1) month = tm;
        if (year < 1) year = ty;
        month = std::min(month, 12);
        year = WidenYear(std::min(year, 9999), Today);
        day = std::min(day, rtl::DaysInMonth(year, month));
        hour = std::clamp(hour, 0, 23);
        minute = std::clamp(minute, 0, 59);
        second = std::clamp(second, 0, 59);
    } else {
        // Hidden parts get neutral values merely to pass the checks below. They do not reach the
        // result, which takes hidden parts from base.
        for (int e : {kYear, kMonth, kDay})
            if (!Positions[static_cast<size_t>(e)].Present && E[static_cast<size_t>(e)] < 1)
                E[static_cast<size_t>(e)] = 1;
        for (int e : {kHour, kMinute, kSecond})
            if (!Positions[static_cast<size_t>(e)].Present && E[static_cast<size_t>(e)] < 0)
                E[static_cast<size_t>(e)] = 0;
    }
    // The parts must form a date (or no date at all) and a time.
    rtl::TDateTime check = 0;
    // Without Complete, the three date parts are negative together only if they are shown and left
    // blank. A time typed alone is then accepted and joined to the date of base.
    const bool noDate = year < 0 && month < 0 && day < 0;
    const bool dateOk = noDate || (year > 0 && month > 0 && day > 0 && rtl::TryEncodeDate(year, month, day, check));
    const bool timeOk = hour >= 0 && minute >= 0 && second >= 0 && hour < 24 && minute < 60 && second < 60;
    if (!dateOk || !timeOk) {
        Result = rtl::Null();
        return false;
    }
    // The value edited keeps every part the format does not show.
    TDateTimeElementsEh base{1899, 12, 30, 0, 0, 0};
    int ms = 0;
    // Without a current value the base stays 30.12.1899, which is day zero of TDateTime, so a
    // time-only format yields a bare time.
    if (!rtl::VarIsNull(Current) && !rtl::VarIsEmpty(Current)) {
        base = SplitValue(Current);
        int h = 0, n = 0, s = 0;
        rtl::DecodeTime(Current.AsDateTime(), h, n, s, ms);
    }
    // Zero is no valid day, month or year but is a valid hour, minute or second, hence > 0 here
    // and >= 0 in the next loop.
    for (int e = kYear; e <= kDay; ++e)
        if (Positions[static_cast<size_t>(e)].Present && E[static_cast<size_t>(e)] > 0)
            base[static_cast<size_t>(e)] = E[static_cast<size_t>(e)];
    for (int e = kHour; e <= kSecond; ++e)
        if (Positions[static_cast<size_t>(e)].Present && E[static_cast<size_t>(e)] >= 0)
            base[static_cast<size_t>(e)] = E[static_cast<size_t>(e)];
    // A day the format hides may not exist in the month just typed: a current value of 31 January
    // edited as month 2 takes the last day of February.
    rtl::TDateTime date = 0;
    if (!rtl::TryEncodeDate(base[kYear], base[kMonth],
                            std::min(base[kDay], rtl::DaysInMonth(base[kYear], base[kMonth])), date)) {
        Result = rtl::Null();
        return false;
    }
    const rtl::TDateTime time = rtl::EncodeTime(base[kHour], base[kMinute], base[kSecond], ms);
    // Before day zero the time fraction counts away from zero: date -2 at 06:00 is -2.25, not
    // -1.75.
    Result = rtl::Variant::FromDate(date >= 0 ? date + time : date - time);
    return true;
}

// First and Last are zero-based and inclusive, and stay untouched on false. In "DD/MM/YYYY" a
// caret at 2 stands on the slash and moves on to the month, 3 to 4. A caret past the end counts as
// the last character, and one on a blank finds nothing.
bool TDBDateTimeEditRulesEh::ElementAt(std::string_view Template, int Caret, int& First, int& Last) const {
    if (Template.empty()) return false;
    size_t at = static_cast<size_t>(std::clamp(Caret, 0, static_cast<int>(Template.size()) - 1));
    if (Template[at] == '/' || Template[at] == ':') ++at;
    if (at >= Template.size() || DateTimeRules_ElementOf(Template[at]) < 0) return false;
    // The first occurrence of the letter is the start of its run, since EditFormatToMask refuses a
    // format that names an element twice.
    const size_t first = Template.find(Template[at]);
    size_t last = first;
    while (last + 1 < Template.size() && Template[last + 1] == Template[at]) ++last;
    First = static_cast<int>(first);
    Last = static_cast<int>(last);
    return true;
}

// Changes one element and leaves the rest of the text alone. The day runs to 31 whatever the month
// says, so the result need not be a real date yet.
bool TDBDateTimeEditRulesEh::StepElement(std::string_view Text, std::string_view Template, int Caret, bool Increase,
                                         std::string& NewText, int& First, int& Last) const {
    if (!ElementAt(Template, Caret, First, Last)) return false;
    const int length = Last - First + 1;
    int value = 0;
    if (static_cast<size_t>(First) < Text.size())
        value = rtl::StrToIntDef(rtl::Trim(Text.substr(static_cast<size_t>(First), static_cast<size_t>(length))), 0);
    int low = 0, high = 59;
    switch (DateTimeRules_ElementOf(Template[static_cast<size_t>(First)])) {
    case kDay: low = 1, high = 31; break;
    case kMonth: low = 1, high = 12; break;
    // A two-character year wraps within its two digits; a wider one within 1..9999.
    case kYear: length <= 2 ? (low = 0, high = 99) : (low = 1, high = 9999); break;
    case kHour: low = 0, high = 23; break;
    default: break;
    }
    // Steps wrap at the ends: day 31 goes up to 1, and 1 goes down to 31. A blank day reads as 0,
    // below its range, so it also goes to 1 or 31; an out-of-range 45 does the same.
    if (Increase)
        value = value >= high || value < low ? low : value + 1;
    else
        value = value <= low || value > high ? high : value - 1;
    // Padding with zeros keeps the element at its width, so the characters after it do not shift:
    // 9 steps up to "10" and 31 to "01".
    std::string digits = std::to_string(value);
    if (static_cast<int>(digits.size()) < length) digits.insert(0, static_cast<size_t>(length) - digits.size(), '0');
    NewText = std::string(Text);
    if (NewText.size() < static_cast<size_t>(First + length)) NewText.resize(static_cast<size_t>(First + length), ' ');
    NewText.replace(static_cast<size_t>(First), static_cast<size_t>(length), digits);
    return true;
}

// In "DD/MM/YYYY" a caret at 1 with '/' finds the slash at 2 and selects the month. After the last
// slash the target stays 0 and the day is selected, so repeated jumps go round.
bool TDBDateTimeEditRulesEh::SeparatorJump(std::string_view Text, std::string_view Template, int Caret, char Separator,
                                           int& First, int& Last) const {
    // The next separator right of the caret; the element after it (the first element when there is none).
    size_t target = 0;
    const size_t from = static_cast<size_t>(std::max(0, Caret));
    for (size_t i = from; i < Text.size() && i < Template.size(); ++i) {
        if (Template[i] == Separator) {
            target = i + 1;
            break;
        }
    }
    // A separator at the very end leaves the target past the template. ElementAt pulls it back
    // onto that separator, finds nothing after it and returns false.
    return ElementAt(Template, static_cast<int>(target), First, Last);
}
