// The date format of the masked edit (LMDDateFormat.h).
#include "controls/LMDDateFormat.h"

#include "controls/LMDBaseEdit.h"
#include "platform/rtl/SysUtils.h"

#include <algorithm>
#include <array>
#include <span>
#include <vector>

namespace {

// Null selects the framework's own settings. The pointer is kept and the settings are not copied,
// so they must stay alive for as long as they are set here.
const rtl::TFormatSettings* DateFormat_Settings = nullptr;
TLMDNowSource DateFormat_Now = nullptr;

// The code points of a UTF-8 text (the engine's reading: a bad byte is one U+FFFD).
std::u32string DateFormat_Chars(const std::string& S) {
    return LMDEditChars(S);
}

// Only the letters a to z are folded. In a month name, an accented letter matches only in the same
// case.
char32_t DateFormat_Upper(char32_t C) {
    return C >= 'a' && C <= 'z' ? C - ('a' - 'A') : C;
}

bool DateFormat_SameText(std::u32string_view A, std::u32string_view B) {
    if (A.size() != B.size()) return false;
    for (size_t i = 0; i < A.size(); ++i)
        if (DateFormat_Upper(A[i]) != DateFormat_Upper(B[i])) return false;
    return true;
}

bool DateFormat_IsDigit(char32_t C) {
    return C >= '0' && C <= '9';
}

// Expects a letter already raised by DateFormat_Upper; a lower-case "d" is not recognised.
bool DateFormat_IsPartLetter(char32_t C) {
    return C == 'D' || C == 'M' || C == 'Y';
}

// The length of the run of C from I.
size_t DateFormat_Run(std::u32string_view Pattern, size_t I) {
    size_t n = 0;
    while (I + n < Pattern.size() && Pattern[I + n] == Pattern[I]) ++n;
    return n;
}

// Counts characters and not bytes, so that names with accented letters are padded to the right
// width.
int DateFormat_Length(const std::string& S) {
    return LMDEditCharCount(S);
}

template <size_t N> int DateFormat_Longest(const std::array<std::string, N>& Names) {
    int n = 0;
    for (const std::string& s : Names) n = std::max(n, DateFormat_Length(s));
    return n;
}

// Spaces go on the right, and a text that is already longer is not cut.
std::string DateFormat_Padded(std::string S, int Width) {
    const int n = DateFormat_Length(S);
    if (n < Width) S.append(static_cast<size_t>(Width - n), ' ');
    return S;
}

// 7 becomes "07" and 0 becomes "00"; a number of three digits stays whole.
std::string DateFormat_TwoDigits(int N) {
    const std::string s = rtl::IntToStr(N);
    return s.size() < 2 ? "0" + s : s;
}

// The name of entry Index (from 1) of a table, or nothing outside it.
template <size_t N> std::string DateFormat_Name(const std::array<std::string, N>& Names, int Index) {
    return Index >= 1 && Index <= static_cast<int>(N) ? Names[Index - 1] : std::string();
}

// A day or month part of Count letters: 1 the number, 2 the number in two digits, 3 the short name and 4 the long
// name of NameIndex (from 1); nothing for a longer run.
template <size_t N>
std::string DateFormat_DayOrMonth(size_t Count, int Number, const std::array<std::string, N>& ShortNames,
                                  const std::array<std::string, N>& LongNames, int NameIndex) {
    switch (Count) {
    case 1: return rtl::IntToStr(Number);
    case 2: return DateFormat_TwoDigits(Number);
    case 3: return DateFormat_Name(ShortNames, NameIndex);
    case 4: return DateFormat_Name(LongNames, NameIndex);
    default: return {};
    }
}

// A date pattern expanded: a character that is no part letter is kept as it is; a run of one part letter (in any
// case) becomes what Part returns for the upper-case letter and the run's length.
template <class F> std::string DateFormat_Expand(const std::string& Format, F Part) {
    const std::u32string pattern = DateFormat_Chars(Format);
    std::string out;
    for (size_t i = 0; i < pattern.size();) {
        const char32_t c = DateFormat_Upper(pattern[i]);
        if (!DateFormat_IsPartLetter(c)) {
            out += LMDEditChar(pattern[i++]);
            continue;
        }
        // The run is counted without regard to case, so "dDd" reaches Part once, as 'D' with 3.
        size_t n = 0;
        while (i < pattern.size() && DateFormat_Upper(pattern[i]) == c) ++n, ++i;
        out += Part(c, n);
    }
    return out;
}

// A table of names as code points, converted on first use and kept for one walk over a text.
template <size_t N> class DateFormat_CharNames {
public:
    // Keeps a reference only, so the table of names must outlive this object.
    explicit DateFormat_CharNames(const std::array<std::string, N>& Names) : names_(Names) {}
    const std::array<std::u32string, N>& Get() {
        if (!made_)
            for (size_t i = 0; i < N; ++i) chars_[i] = DateFormat_Chars(names_[i]);
        made_ = true;
        return chars_;
    }

private:
    const std::array<std::string, N>& names_;
    std::array<std::u32string, N> chars_;
    bool made_ = false;
};

// The number of the name (from 1) that stands at the front of Text, the longest that does; 0 when none does.
template <size_t N>
int DateFormat_NameAtFront(const std::array<std::u32string, N>& Names, std::u32string_view Text, size_t& Length) {
    int found = 0;
    Length = 0;
    for (size_t i = 0; i < N; ++i) {
        const std::u32string& name = Names[i];
        // A name no longer than the best one so far is passed over. For the text "May 5" and the
        // names "Ma" and "May", the first sets Length to 2 and the second replaces it with 3. Of
        // two equal names the first is kept.
        if (name.empty() || name.size() <= Length || name.size() > Text.size()) continue;
        if (DateFormat_SameText(Text.substr(0, name.size()), name)) {
            found = static_cast<int>(i) + 1;
            Length = name.size();
        }
    }
    return found;
}

// Takes characters from the front of Text until they equal a name: the number of that name (from 1), or 0 when the
// text runs out first (then all of it is taken).
template <size_t N> int DateFormat_TakeName(const std::array<std::string, N>& Names, std::u32string& Text) {
    std::vector<std::u32string> names;
    for (const std::string& s : Names) names.push_back(DateFormat_Chars(s));
    // The prefix grows by one character at a time, so the shortest name that fits wins, unlike in
    // DateFormat_NameAtFront. With English short month names, "Mar 5" matches at k = 3: the result
    // is 3 and " 5" stays in Text. As k starts at 1, an empty name cannot match.
    for (size_t k = 1; k <= Text.size(); ++k) {
        const std::u32string_view taken(Text.data(), k);
        for (size_t i = 0; i < N; ++i) {
            if (DateFormat_SameText(taken, names[i])) {
                Text.erase(0, k);
                return static_cast<int>(i) + 1;
            }
        }
    }
    // After a name that is not known nothing is left to read, so number parts that follow in the
    // pattern find no digits.
    Text.clear();
    return 0;
}

void DateFormat_DropSpaces(std::u32string& Text) {
    size_t n = 0;
    while (n < Text.size() && Text[n] == ' ') ++n;
    Text.erase(0, n);
}

} // namespace

// ---- the locale ---------------------------------------------------------------------------------------------------

const rtl::TFormatSettings& LMDFormatSettings() {
    return DateFormat_Settings ? *DateFormat_Settings : rtl::FormatSettings();
}

// Returns the settings that were in force, so that a caller can put them back afterwards. Null
// goes back to the framework's.
const rtl::TFormatSettings* LMDSetFormatSettings(const rtl::TFormatSettings* Settings) {
    const rtl::TFormatSettings* old = DateFormat_Settings;
    DateFormat_Settings = Settings;
    return old;
}

rtl::TDateTime LMDNow() {
    return DateFormat_Now ? DateFormat_Now() : rtl::Now();
}

// Works as LMDSetFormatSettings does: the old source is returned, and null restores the system
// clock.
TLMDNowSource LMDSetNowSource(TLMDNowSource Source) {
    const TLMDNowSource old = DateFormat_Now;
    DateFormat_Now = Source;
    return old;
}

// ---- settings -----------------------------------------------------------------------------------------------------

void TLMDDateFormat::DescribeClass(vcl::TClassBuilder& p) {
    using C = TLMDDateFormat;
    p.Prop("FormatStr", &C::FormatStr, &C::SetFormatStr);
    p.Prop("Format", &C::Format, &C::SetFormat).Default(dfShortSystem);
    // The default of -1 means that the locale's window is used (see GetYearDelta).
    p.Prop("YearDelta", &C::YearDelta, &C::SetYearDelta).Default(-1);
}

// The fields are copied directly and not through the setters, so neither event is raised. A source
// of another class is left to the base class.
void TLMDDateFormat::Assign(vcl::TPersistent* Source) {
    if (auto* s = dynamic_cast<TLMDDateFormat*>(Source)) {
        format_ = s->format_;
        yearDelta_ = s->yearDelta_;
        formatStr_ = s->formatStr_;
        return;
    }
    TLMDObject::Assign(Source);
}

// OnFormatChange is raised while the old text is still in place. OnFormatChanged follows only
// under dfCustom, because GetFormatStr does not use this text for the two system formats.
void TLMDDateFormat::SetFormatStr(const std::string& Value) {
    if (Value == formatStr_) return;
    DoFormatChange();
    formatStr_ = Value;
    if (format_ == dfCustom) DoFormatChanged();
}

void TLMDDateFormat::SetFormat(TLMDDateFormats Value) {
    if (Value == format_) return;
    // Stored before the event, so a handler that calls GetFormatStr already gets the new pattern.
    format_ = Value;
    DoFormatChanged();
}

void TLMDDateFormat::DoFormatChange() {
    OnFormatChange(this);
}

void TLMDDateFormat::DoFormatChanged() {
    OnFormatChanged(this);
}

std::string TLMDDateFormat::GetFormatStr() const {
    const rtl::TFormatSettings& fs = LMDFormatSettings();
    // The locale's patterns write the date separator as "/" too, as the framework's date formats do.
    std::string s = format_ == dfShortSystem  ? fs.ShortDateFormat
                    : format_ == dfLongSystem ? fs.LongDateFormat
                                              : formatStr_;
    // Works on a copy, so the locale's own patterns stay as they are. A custom pattern is treated
    // alike: "dd/mm/yyyy" with the separator '.' becomes "dd.mm.yyyy".
    std::replace(s.begin(), s.end(), '/', fs.DateSeparator);
    return s;
}

// This and the next three methods give the widths to which GetEditString pads names, counted in
// characters over the whole table of the current locale.
int TLMDDateFormat::GetLongMonthExtend() const {
    return DateFormat_Longest(LMDFormatSettings().LongMonthNames);
}
int TLMDDateFormat::GetShortMonthExtend() const {
    return DateFormat_Longest(LMDFormatSettings().ShortMonthNames);
}
int TLMDDateFormat::GetLongDayExtend() const {
    return DateFormat_Longest(LMDFormatSettings().LongDayNames);
}
int TLMDDateFormat::GetShortDayExtend() const {
    return DateFormat_Longest(LMDFormatSettings().ShortDayNames);
}

int TLMDDateFormat::CurrentYear() const {
    int y, m, d;
    rtl::DecodeDate(LMDNow(), y, m, d);
    return y;
}

int TLMDDateFormat::GetYearDelta() const {
    return yearDelta_ == -1 ? LMDFormatSettings().TwoDigitYearCenturyWindow : yearDelta_;
}

// ---- texts --------------------------------------------------------------------------------------------------------

std::string TLMDDateFormat::DateToStr(rtl::TDateTime Date) const {
    const rtl::TFormatSettings& fs = LMDFormatSettings();
    int year, month, day;
    rtl::DecodeDate(Date, year, month, day);
    const int weekday = rtl::DayOfWeek(Date);
    // For 5 March 2024, the pattern "dd/mm/yyyy" and the separator '-' give "05-03-2024". Names
    // are not padded here, unlike in GetEditString.
    return DateFormat_Expand(GetFormatStr(), [&](char32_t c, size_t n) -> std::string {
        if (c == 'D') return DateFormat_DayOrMonth(n, day, fs.ShortDayNames, fs.LongDayNames, weekday);
        if (c == 'M') return DateFormat_DayOrMonth(n, month, fs.ShortMonthNames, fs.LongMonthNames, month);
        // One or four letters write the year in full and two write its last two digits, so 2005
        // becomes "05" for "yy". A run of any other length adds nothing to the text.
        if (n == 1 || n == 4) return rtl::IntToStr(year);
        if (n == 2) return DateFormat_TwoDigits(year % 100);
        return {};
    });
}

std::string TLMDDateFormat::GetEditString(int Year, int Month, int Day) const {
    const rtl::TFormatSettings& fs = LMDFormatSettings();
    rtl::TDateTime date = 0;
    // The three numbers need not form a real date. For 31 February the weekday is 0,
    // DateFormat_Name returns nothing, and the weekday part becomes blanks of full width.
    const int weekday = rtl::TryEncodeDate(Year, Month, Day, date) ? rtl::DayOfWeek(date) : 0;
    return DateFormat_Expand(GetFormatStr(), [&](char32_t c, size_t n) -> std::string {
        // Every run but one of two letters writes the year in full.
        if (c == 'Y') return n == 2 ? DateFormat_TwoDigits(Year % 100) : rtl::IntToStr(Year);
        const int number = c == 'D' ? Day : Month;
        if (n == 2) return DateFormat_TwoDigits(number);
        // Names are padded to the longest of their table, so the parts behind them keep their
        // positions when the month or day changes. With English names, "mmmm" writes May with six
        // spaces after it, because September has nine letters.
        if (n == 3 || n == 4) {
            if (c == 'D')
                return DateFormat_Padded(DateFormat_Name(n == 3 ? fs.ShortDayNames : fs.LongDayNames, weekday),
                                         n == 3 ? GetShortDayExtend() : GetLongDayExtend());
            return DateFormat_Padded(DateFormat_Name(n == 3 ? fs.ShortMonthNames : fs.LongMonthNames, Month),
                                     n == 3 ? GetShortMonthExtend() : GetLongMonthExtend());
        }
        // A single letter takes two columns as well: 5 is written as "5 ", which leaves room for a
        // second digit.
        return DateFormat_Padded(rtl::IntToStr(number), 2);
    });
}

std::string TLMDDateFormat::GetDTEditString(rtl::TDateTime Date) const {
    int year, month, day;
    rtl::DecodeDate(Date, year, month, day);
    return GetEditString(year, month, day);
}

void TLMDDateFormat::StrToYMD(const std::string& Text, uint16_t& Year, uint16_t& Month, uint16_t& Day) const {
    const rtl::TFormatSettings& fs = LMDFormatSettings();
    // These values stay for parts that the pattern does not have: "mm/yyyy" leaves the day at 1. A
    // number part that is in the pattern but finds no digits reads as 0 instead.
    int year = 1900, month = 1, day = 1;
    std::u32string pattern = DateFormat_Chars(GetFormatStr());
    // DateFormat_Run and the comparisons below need upper case.
    for (char32_t& c : pattern) c = DateFormat_Upper(c);
    std::u32string rest = DateFormat_Chars(Text);
    for (size_t i = 0; i < pattern.size();) {
        const char32_t c = pattern[i];
        if (!DateFormat_IsPartLetter(c)) {
            // A literal takes one character from the text, whichever it is; the two are not
            // compared.
            if (!rest.empty()) rest.erase(0, 1);
            ++i;
            continue;
        }
        const size_t n = DateFormat_Run(pattern, i);
        DateFormat_DropSpaces(rest);
        if (c == 'D' && (n == 3 || n == 4)) {
            // The weekday is read past but not used.
            if (n == 3)
                DateFormat_TakeName(fs.ShortDayNames, rest);
            else
                DateFormat_TakeName(fs.LongDayNames, rest);
        } else if (c == 'M' && (n == 3 || n == 4)) {
            month =
                n == 3 ? DateFormat_TakeName(fs.ShortMonthNames, rest) : DateFormat_TakeName(fs.LongMonthNames, rest);
        } else {
            // Only a run of four letters reads up to four digits, every other number at most two.
            // This is what splits a text without separators: "0503" under "ddmm" gives day 5 and
            // month 3.
            const size_t most = n == 4 ? 4 : 2;
            size_t k = 0;
            int number = 0;
            while (k < most && k < rest.size() && DateFormat_IsDigit(rest[k])) number = number * 10 + (rest[k++] - '0');
            rest.erase(0, k);
            if (c == 'D') {
                day = number;
            } else if (c == 'M') {
                month = number;
            } else {
                year = number;
                // With the current year 2024 and a YearDelta of 50, 24 becomes 2024, while 75
                // first becomes 2075 and then 1975 because it is above 50. The test looks at the
                // value and not at the pattern, so it also applies to a small number under "yyyy".
                if (year < 100) {
                    year += 100 * (CurrentYear() / 100);
                    if (number > GetYearDelta()) year -= 100;
                }
            }
        }
        i += n;
        // Drops the padding behind a part, so that the next literal takes the separator and not a
        // blank: after the 5 in "5 .3" the space goes first and then the dot. When the pattern
        // itself has a space next, the blanks are left for it.
        if (i < pattern.size() && pattern[i] != ' ') DateFormat_DropSpaces(rest);
    }
    Year = static_cast<uint16_t>(std::clamp(year, 0, 65535));
    // Day and month are at most 99 here, since a number outside a "yyyy" run has no more than two
    // digits, so neither cast loses anything.
    Month = static_cast<uint16_t>(month);
    Day = static_cast<uint16_t>(day);
}

rtl::TDateTime TLMDDateFormat::StrToDate(const std::string& Text) const {
    uint16_t year, month, day;
    StrToYMD(Text, year, month, day);
    int d = day;
    // Only February is adjusted: day 30 becomes 29 in 2024 and 28 in 2023. In other months a day
    // too many reaches TryEncodeDate unchanged.
    if (month == 2) d = std::min(d, rtl::IsLeapYear(year) ? 29 : 28);
    rtl::TDateTime date = 0;
    // A month name that was not recognised also ends here, as it leaves the month at 0.
    if (!rtl::TryEncodeDate(year, month, d, date)) throw rtl::Exception("Invalid date format!");
    return date;
}

// ---- parts of an edit text ----------------------------------------------------------------------------------------

TLMDDateParts TLMDDateFormat::GetParts(const std::string& Text) const {
    const rtl::TFormatSettings& fs = LMDFormatSettings();
    std::u32string pattern = DateFormat_Chars(GetFormatStr());
    for (char32_t& c : pattern) c = DateFormat_Upper(c);
    const std::u32string text = DateFormat_Chars(Text);
    DateFormat_CharNames<7> shortDays(fs.ShortDayNames), longDays(fs.LongDayNames);
    DateFormat_CharNames<12> shortMonths(fs.ShortMonthNames), longMonths(fs.LongMonthNames);
    TLMDDateParts parts;
    parts.textLength_ = DateFormat_Length(Text);
    size_t p = 0; // 0-based position in the text
    for (size_t i = 0; i < pattern.size();) {
        const char32_t c = pattern[i];
        // Blanks in the text are passed as padding, except where the pattern itself has a space;
        // that one takes a single character like any other literal.
        if (c != ' ')
            while (p < text.size() && text[p] == ' ') ++p;
        if (!DateFormat_IsPartLetter(c)) {
            if (p < text.size()) ++p;
            // Each literal sets this and each part clears it, so after the walk it tells how the
            // pattern ends. PatInfo needs that for numbers past the last part.
            parts.endsWithLiteral_ = true;
            ++i;
            continue;
        }
        const size_t n = DateFormat_Run(pattern, i);
        const size_t start = p;
        const std::u32string_view rest = p < text.size() ? std::u32string_view(text).substr(p) : std::u32string_view();
        if (c != 'Y' && (n == 3 || n == 4)) {
            size_t length = 0;
            if (c == 'D')
                DateFormat_NameAtFront(n == 3 ? shortDays.Get() : longDays.Get(), rest, length);
            else
                DateFormat_NameAtFront(n == 3 ? shortMonths.Get() : longMonths.Get(), rest, length);
            // If no name stands here, length is 0 and the part is empty, with Start equal to End.
            // It is still recorded, so the numbering of the parts follows the pattern.
            p += length;
        } else {
            while (p < text.size() && DateFormat_IsDigit(text[p])) ++p;
        }
        // The type is the length of the run, plus 10 for a month and 20 for a year: 2 is "dd", 14
        // is "mmmm" and 24 is "yyyy".
        const int type = static_cast<int>(n) + (c == 'M' ? 10 : c == 'Y' ? 20 : 0);
        parts.parts_.push_back({static_cast<int>(start) + 1, static_cast<int>(p) + 1, type});
        parts.endsWithLiteral_ = false;
        i += n;
    }
    return parts;
}

void TLMDDateParts::PatInfo(int N, int& Start, int& End, int& Type) const {
    Start = End = Type = 0;
    if (N < 1 || parts_.empty()) return;
    if (N <= static_cast<int>(parts_.size())) {
        const Part& part = parts_[static_cast<size_t>(N - 1)];
        Start = part.Start;
        End = part.End;
        Type = part.Type;
        return;
    }
    // A number past the last part gives the bounds of the last one; its type is given too, unless
    // a literal ends the pattern, in which case it is 0.
    Start = parts_.back().Start;
    End = parts_.back().End;
    Type = endsWithLiteral_ ? 0 : parts_.back().Type;
}

// Returns the part's number from 1, -1 for a position in no part and 0 for one past the text. The
// place just behind the last character still counts as in the text: with ten characters, position
// 11 is valid and 12 gives 0.
int TLMDDateParts::Pattern(int Position) const {
    if (Position > textLength_ + 1) return 0;
    // The first part that ends at or after the position (the ends grow with the parts); the position lies in it
    // unless it stands before its start.
    const auto part = std::lower_bound(parts_.begin(), parts_.end(), Position,
                                       [](const Part& p, int position) { return p.End < position; });
    // End itself belongs to the part, so a caret right behind its last digit is still in it. In
    // "05.03.2024" position 3 gives part 1 and position 4 gives part 2.
    if (part == parts_.end() || Position < part->Start) return -1;
    return static_cast<int>(part - parts_.begin()) + 1;
}

TLMDDateParts::Part TLMDDateParts::Current(int Position) const {
    Part part{0, 0, 0};
    // For 0 and -1 the part stays all zero, so CurrentType, CurrentStart and CurrentLength return
    // 0 outside the parts.
    if (const int k = Pattern(Position); k >= 1) PatInfo(k, part.Start, part.End, part.Type);
    return part;
}

int TLMDDateParts::CurrentType(int Position) const {
    return Current(Position).Type;
}

int TLMDDateParts::CurrentStart(int Position) const {
    return Current(Position).Start;
}

int TLMDDateParts::CurrentLength(int Position) const {
    const Part part = Current(Position);
    return part.End - part.Start;
}

int TLMDDateParts::NextEditPos(int Position) const {
    if (parts_.empty()) return Position;
    const int k = Pattern(Position);
    // Pattern counts from 1, so k used as an index is already the following part; the minimum
    // keeps the last part when there is none after it. In "05.03.2024" position 2 leads to 4, and
    // position 8 to 7, the start of its own part.
    if (k >= 1) return parts_[std::min<size_t>(static_cast<size_t>(k), parts_.size() - 1)].Start;
    // In no part: the first part after the position, else the last one.
    const auto after = std::upper_bound(parts_.begin(), parts_.end(), Position,
                                        [](int position, const Part& p) { return position < p.Start; });
    return after != parts_.end() ? after->Start : parts_.back().Start;
}

int TLMDDateParts::PrevEditPos(int Position) const {
    const int k = Pattern(Position);
    // The first part has none before it, and positions in no part or past the text end up here
    // too; all of them give 1.
    if (k <= 1) return 1;
    // The index k - 2 is the part before the current one: position 8 in "05.03.2024" lies in part
    // 3 and leads to 4.
    return parts_[static_cast<size_t>(k - 2)].Start;
}

// This method and those below walk the text anew on each call. Several questions about one text
// cost a single walk when they are put to one result of GetParts, which stays valid only for that
// text, pattern and locale.
void TLMDDateFormat::GetPatInfo(int N, const std::string& Text, int& Start, int& End, int& Type) const {
    GetParts(Text).PatInfo(N, Start, End, Type);
}

int TLMDDateFormat::GetPattern(int Position, const std::string& Text) const {
    // A position past the text needs no walk.
    if (Position > DateFormat_Length(Text) + 1) return 0;
    return GetParts(Text).Pattern(Position);
}

int TLMDDateFormat::CurrentType(int Position, const std::string& Text) const {
    return GetParts(Text).CurrentType(Position);
}

int TLMDDateFormat::CurrentStart(int Position, const std::string& Text) const {
    return GetParts(Text).CurrentStart(Position);
}

int TLMDDateFormat::CurrentLength(int Position, const std::string& Text) const {
    return GetParts(Text).CurrentLength(Position);
}

int TLMDDateFormat::NextEditPos(int Position, const std::string& Text) const {
    return GetParts(Text).NextEditPos(Position);
}

int TLMDDateFormat::PrevEditPos(int Position, const std::string& Text) const {
    return GetParts(Text).PrevEditPos(Position);
}
