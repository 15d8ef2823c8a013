// Date arithmetic, the fixed locale and date/time text conversion (see DateTime.h).
#include "platform/rtl/DateTime.h"

#include "platform/rtl/SysUtils.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <chrono>
#include <cmath>
#include <ctime>
#include <vector>

namespace rtl {

// Built on the first call and shared by later ones. The overloads that take no settings pass this
// object on, so the returned reference must stay read-only and is valid for the rest of the run.
const TFormatSettings& FormatSettings() {
    static const TFormatSettings settings;
    return settings;
}

bool IsLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

// A month outside 1 to 12 gives 0 rather than an error, so a caller that compares a day with the
// result turns every positive day down.
int DaysInMonth(int year, int month) {
    static const int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) return 0;
    return days[month - 1] + (month == 2 && IsLeapYear(year) ? 1 : 0);
}

namespace {

// Days from 1/1/0001 to the given date (proleptic Gregorian), and back.
int64_t DateTime_DayNumber(int y, int m, int d) {
    // Adds the days of the finished months, then 365 for each finished year plus its leap days.
    // For 12/30/1899: 30 + 334 days of January to November, 1898 * 365 = 692770, and 474 - 18 + 4
    // leap days make 693594.
    int64_t days = d;
    for (int i = 1; i < m; ++i) days += DaysInMonth(y, i);
    int64_t py = y - 1;
    return days + py * 365 + py / 4 - py / 100 + py / 400;
}

// Encoding subtracts this and decoding adds it, so both sides must use the same value or dates no
// longer survive a round trip.
constexpr int64_t DateTime_Delta = 693594; // DateTime_DayNumber(1899, 12, 30)

} // namespace

// On failure the caller's date is left untouched. On success it is a whole number, with 12/30/1899
// as 0.
bool TryEncodeDate(int year, int month, int day, TDateTime& date) {
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month)) return false;
    date = static_cast<double>(DateTime_DayNumber(year, month, day) - DateTime_Delta);
    return true;
}

TDateTime EncodeDate(int year, int month, int day) {
    TDateTime d;
    if (!TryEncodeDate(year, month, day, d)) throw EConvertError(msg::SDateEncodeError);
    return d;
}

TDateTime EncodeTime(int hour, int minute, int second, int msec) {
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 || msec < 0 || msec > 999)
        throw EConvertError("Invalid argument to time encode");
    // The result is a fraction of a day: 18:00 is 64800000 / 86400000 = 0.75. Added to a date from
    // EncodeDate it gives a full timestamp.
    return (((hour * 60.0 + minute) * 60.0 + second) * 1000.0 + msec) / 86400000.0;
}

void DecodeDate(TDateTime date, int& year, int& month, int& day) {
    int64_t n = static_cast<int64_t>(std::floor(date)) + DateTime_Delta; // days since 12/31/0000
    // 1/1/0001 is day 1, so anything earlier has no calendar date here and comes back as three
    // zeros instead of raising.
    if (n <= 0) {
        year = month = day = 0;
        return;
    }
    // Walk 400-, 100-, 4- and 1-year cycles.
    int64_t t = n - 1;
    int64_t y = 1;
    y += 400 * (t / 146097);
    t %= 146097;
    // The last day of a 400-year cycle has t = 146096, which divides to 4 although only centuries
    // 0 to 3 exist. For 12/31/2000 the cap keeps c at 3; without it the date would slip into the
    // next year.
    int64_t c = std::min<int64_t>(t / 36524, 3);
    y += 100 * c;
    t -= c * 36524;
    y += 4 * (t / 1461);
    t %= 1461;
    // The same cap for the leap day that ends a four-year cycle: t = 1460 divides by 365 to 4, but
    // the day still belongs to the fourth year.
    int64_t yy = std::min<int64_t>(t / 365, 3);
    y += yy;
    t -= yy * 365;
    // What is left in t is the zero-based day within the year; whole months are peeled off it. In
    // a leap year t = 59 becomes 28 after January, which is less than 29, giving February 29.
    int m = 1;
    while (t >= DaysInMonth(static_cast<int>(y), m)) t -= DaysInMonth(static_cast<int>(y), m++);
    year = static_cast<int>(y);
    month = m;
    day = static_cast<int>(t) + 1;
}

void DecodeTime(TDateTime time, int& hour, int& minute, int& second, int& msec) {
    // The sign of the value is dropped, so 1.25 and -1.25 both read as 6:00.
    double frac = std::fabs(time - std::trunc(time));
    // Rounding to the nearest millisecond absorbs the binary error of the fraction; cutting could
    // show a time one millisecond early.
    int64_t ms = std::llround(frac * 86400000.0);
    // A fraction just under 1 can round up to a full day. It is held at 23:59:59.999, since hour
    // 24 would be invalid and the date part is decoded separately.
    if (ms >= 86400000) ms = 86399999;
    hour = static_cast<int>(ms / 3600000);
    minute = static_cast<int>(ms / 60000 % 60);
    second = static_cast<int>(ms / 1000 % 60);
    msec = static_cast<int>(ms % 1000);
}

int DayOfWeek(TDateTime date) {
    int64_t n = static_cast<int64_t>(std::floor(date)); // 12/30/1899 was a Saturday
    // Gives 1 for Sunday to 7 for Saturday: day 0 yields 6 + 1 = 7. The second + 7 is needed
    // because the remainder of a negative number is negative in C++.
    return static_cast<int>(((n + 6) % 7 + 7) % 7) + 1;
}

TDateTime Now() {
    std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
                  .count() %
              1000;
    // The C library counts years from 1900 and months from 0. Its seconds may reach 60 on a leap
    // second, which EncodeTime would refuse with an exception, so they are held at 59.
    return EncodeDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday) +
           EncodeTime(local.tm_hour, local.tm_min, std::min(local.tm_sec, 59), static_cast<int>(ms));
}

TDateTime Date() {
    return std::floor(Now());
}

std::string FormatDateTime(std::string_view f, TDateTime value) {
    return FormatDateTime(f, value, FormatSettings());
}

// Walks the form in runs of one repeated letter, case ignored; the run's length picks the width or
// the kind of text. Branches that use up a different length than the run move the index themselves
// and continue.
std::string FormatDateTime(std::string_view f, TDateTime value, const TFormatSettings& fs) {
    if (f.empty()) f = "c";
    int y, m, d, hh, nn, ss, ms;
    DecodeDate(value, y, m, d);
    DecodeTime(value, hh, nn, ss, ms);
    std::string out;
    // Set by an hour and kept across separators, so that in "h:mm" the m means minutes, while in
    // "m/d/yyyy" it means the month.
    bool afterHour = false;
    bool hasAmPm = false;
    {
        // The whole form is searched up front because the hour normally comes before the
        // designator and must already know whether to use the 12-hour clock.
        std::string upper = UpperCase(f);
        hasAmPm = upper.find("AMPM") != std::string::npos || upper.find("AM/PM") != std::string::npos;
    }
    auto two = [](int v) { return v < 10 ? "0" + std::to_string(v) : std::to_string(v); };
    size_t i = 0;
    while (i < f.size()) {
        char c = f[i];
        char lc = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        size_t run = 1;
        while (i + run < f.size() && std::tolower(static_cast<unsigned char>(f[i + run])) == lc) ++run;
        if (c == '"' || c == '\'') {
            // A quoted part is copied without its quotes. If the closing quote is absent, the text
            // runs to the end of the form and the index steps past it, ending the loop.
            size_t end = f.find(c, i + 1);
            if (end == std::string_view::npos) end = f.size();
            out.append(f.substr(i + 1, end - i - 1));
            i = end + 1;
            continue;
        }
        // This form takes the designator from the settings, whereas "am/pm" below copies the
        // letters as written in the form, keeping their case.
        if (lc == 'a' && (UpperCase(f.substr(i, 4)) == "AMPM")) {
            out += hh < 12 ? fs.TimeAMString : fs.TimePMString;
            i += 4;
            continue;
        }
        if (lc == 'a' && (UpperCase(f.substr(i, 5)) == "AM/PM")) {
            std::string_view src = f.substr(i, 5);
            out += hh < 12 ? std::string(src.substr(0, 2)) : std::string(src.substr(3, 2));
            i += 5;
            continue;
        }
        switch (lc) {
        case 'y':
            out += run <= 2 ? two(y % 100) : std::to_string(y);
            afterHour = false;
            break;
        case 'm':
            // Only one or two letters can mean minutes; "mmm" and longer stay month names even
            // right after an hour.
            if (afterHour && run <= 2) {
                out += run == 1 ? std::to_string(nn) : two(nn);
            } else if (run == 1) {
                out += std::to_string(m);
            } else if (run == 2) {
                out += two(m);
            } else if (run == 3) {
                out += fs.ShortMonthNames[static_cast<size_t>(m - 1)];
            } else {
                out += fs.LongMonthNames[static_cast<size_t>(m - 1)];
            }
            afterHour = false;
            break;
        case 'd':
            if (run == 1)
                out += std::to_string(d);
            else if (run == 2)
                out += two(d);
            else if (run == 3)
                out += fs.ShortDayNames[static_cast<size_t>(DayOfWeek(value) - 1)];
            else if (run == 4)
                out += fs.LongDayNames[static_cast<size_t>(DayOfWeek(value) - 1)];
            else if (run == 5)
                out += FormatDateTime(fs.ShortDateFormat, value, fs);
            else
                out += FormatDateTime(fs.LongDateFormat, value, fs);
            afterHour = false;
            break;
        case 'c':
            // The settings' date and time forms are expanded by a recursive call, so they must not
            // contain "c" themselves, or the recursion would not end.
            out += FormatDateTime(fs.ShortDateFormat, value, fs);
            // Midnight counts as having no time, so such a value prints as the date alone.
            if (value - std::floor(value) != 0) out += " " + FormatDateTime(fs.LongTimeFormat, value, fs);
            // Only one letter is used up, so each further "c" is expanded again.
            run = 1;
            break;
        case 'h': {
            int h = hh;
            // On the 12-hour clock 0 and 12 both show as 12, and 13 shows as 1.
            if (hasAmPm) h = hh % 12 == 0 ? 12 : hh % 12;
            out += run == 1 ? std::to_string(h) : two(h);
            afterHour = true;
            // At most two letters are used per hour, so "hhh" writes the hour padded and then once
            // more unpadded.
            i += std::min<size_t>(run, 2);
            continue;
        }
        case 'n':
            out += run == 1 ? std::to_string(nn) : two(nn);
            afterHour = false;
            break;
        case 's':
            out += run == 1 ? std::to_string(ss) : two(ss);
            afterHour = false;
            break;
        case 'z':
            // Three or more letters pad to three digits: 7 milliseconds print as "007", but as "7"
            // for a shorter run.
            out += run >= 3 ? (ms < 10 ? "00" : ms < 100 ? "0" : "") + std::to_string(ms) : std::to_string(ms);
            break;
        case '/': out.append(run, fs.DateSeparator); break;
        case ':': out.append(run, fs.TimeSeparator); break;
        default: out.append(f.substr(i, run)); break;
        }
        i += run;
    }
    return out;
}

std::string DateToStr(TDateTime date) {
    // The table's form written at once: the general walk over the form costs several times as much, and the range
    // boxes take a date text for each of up to a million draws.
    const TFormatSettings& fs = FormatSettings();
    // The quick path below is right for this one form only; any other goes through the general
    // walk.
    if (fs.ShortDateFormat != "m/d/yyyy") return FormatDateTime(fs.ShortDateFormat, date);
    int y, m, d;
    DecodeDate(date, y, m, d);
    // Month and day take at most two characters and an int at most eleven, so with two separators
    // the text fits and the conversion results need no check.
    char text[32];
    char* end = std::to_chars(text, text + sizeof text, m).ptr;
    *end++ = fs.DateSeparator;
    end = std::to_chars(end, text + sizeof text, d).ptr;
    *end++ = fs.DateSeparator;
    end = std::to_chars(end, text + sizeof text, y).ptr;
    // to_chars writes no terminating zero, so the end pointer marks the length.
    return std::string(text, end);
}
std::string TimeToStr(TDateTime time) {
    return FormatDateTime(FormatSettings().LongTimeFormat, time);
}
std::string DateTimeToStr(TDateTime value) {
    return FormatDateTime("c", value);
}

void DateTimeToString(std::string& result, std::string_view format, TDateTime value) {
    result = FormatDateTime(format, value);
}

void DateTimeToString(std::string& result, std::string_view format, TDateTime value, const TFormatSettings& fs) {
    result = FormatDateTime(format, value, fs);
}

bool TryStrToDate(std::string_view s, TDateTime& date) {
    return TryStrToDate(s, date, FormatSettings());
}

namespace {
// The order of month, day and year in the short date format: "m/d/yyyy" gives m, d, y.
std::array<char, 3> DateTime_DateOrder(const TFormatSettings& fs) {
    std::array<char, 3> order{'m', 'd', 'y'}, seen{};
    size_t count = 0;
    for (char c : fs.ShortDateFormat) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        // Only the filled slots are searched, so each letter is recorded once, at its first
        // appearance: "dd.mm.yyyy" gives d, m, y. This also keeps count from passing 3.
        const auto end = seen.begin() + static_cast<std::ptrdiff_t>(count);
        if ((c == 'm' || c == 'd' || c == 'y') && std::find(seen.begin(), end, c) == end) seen[count++] = c;
    }
    // A form that lacks one of the three letters falls back to month, day, year.
    if (count == 3) order = seen;
    return order;
}
} // namespace

bool TryStrToDate(std::string_view s, TDateTime& date, const TFormatSettings& fs) {
    std::array<int, 3> parts{}, digits{};
    size_t count = 0;
    size_t i = 0;
    auto skipBlanks = [&] {
        while (i < s.size() && s[i] == ' ') ++i;
    };
    skipBlanks();
    while (true) {
        size_t start = i;
        int v = 0;
        while (i < s.size() && s[i] >= '0' && s[i] <= '9' && i - start < 5) v = v * 10 + (s[i++] - '0');
        // Also turns down empty input and a separator with nothing after it, such as "1/2/".
        if (i == start) return false;
        parts[count] = v;
        digits[count] = static_cast<int>(i - start);
        ++count;
        skipBlanks();
        if (i == s.size()) break;
        // The count test stops a fourth part before it could be written past the end of the
        // arrays.
        if (s[i] != fs.DateSeparator || count == 3) return false;
        ++i;
        skipBlanks();
    }
    if (count < 2) return false;
    // The parts come in the order of the short date format; two parts are month and day of the current year.
    std::array<char, 3> order = DateTime_DateOrder(fs);
    // The clock is read only when a year must be supplied or completed, and once per call, so one
    // parse uses one current year throughout.
    int nowY = 0;
    const auto currentYear = [&nowY] {
        if (nowY == 0) {
            int nowM, nowD;
            DecodeDate(Date(), nowY, nowM, nowD);
        }
        return nowY;
    };
    int y = count == 2 ? currentYear() : 0, m = 0, d = 0;
    size_t next = 0;
    for (char what : order) {
        // With two parts the year's place is passed over without using up a part, so under a
        // day-first form "5/6" is day 5, month 6.
        if (what == 'y' && count == 2) continue;
        int v = parts[next], n = digits[next];
        ++next;
        if (what == 'm') m = v;
        if (what == 'd') d = v;
        if (what == 'y') {
            y = v;
            // The digits typed decide, not the value: "25" is completed to a full year, while
            // "0025" stays the year 25.
            if (n <= 2) {
                // A two-digit year lies within the century window: the window's years either side of now.
                int window = fs.TwoDigitYearCenturyWindow;
                // With a window of 50 in 2025 the window starts at 1975 and the century is 1900:
                // "80" gives 1980, while "30" gives 1930, which lies before 1975 and moves to
                // 2030.
                int century = (currentYear() - window) / 100 * 100;
                y = century + v;
                if (y < currentYear() - window) y += 100;
            }
        }
    }
    // Impossible days and months are turned down here, and the caller's date is written only on
    // success.
    return TryEncodeDate(y, m, d, date);
}

TDateTime StrToDate(std::string_view s) {
    TDateTime d;
    if (!TryStrToDate(s, d)) throw EConvertError(Format(msg::SInvalidDate, ShortenedInput(s)));
    return d;
}

bool TryStrToTime(std::string_view s, TDateTime& time) {
    return TryStrToTime(s, time, FormatSettings());
}

bool TryStrToTime(std::string_view s, TDateTime& time, const TFormatSettings& fs) {
    std::string t = Trim(s);
    // The AM/PM designator at the end.
    int half = 0; // 0 none, 1 AM, 2 PM
    auto endsWith = [&](const std::string& word) {
        return !word.empty() && t.size() >= word.size() && SameText(t.substr(t.size() - word.size()), word);
    };
    if (endsWith(fs.TimeAMString)) {
        half = 1;
        t = TrimRight(t.substr(0, t.size() - fs.TimeAMString.size()));
    } else if (endsWith(fs.TimePMString)) {
        half = 2;
        t = TrimRight(t.substr(0, t.size() - fs.TimePMString.size()));
    }
    // Parts not given stay 0, so "14" alone is 14:00.
    int parts[4] = {0, 0, 0, 0};
    int count = 0;
    size_t i = 0;
    while (true) {
        while (i < t.size() && t[i] == ' ') ++i;
        size_t start = i;
        int v = 0;
        while (i < t.size() && t[i] >= '0' && t[i] <= '9' && i - start < 4) v = v * 10 + (t[i++] - '0');
        if (i == start) return false;
        parts[count++] = v;
        while (i < t.size() && t[i] == ' ') ++i;
        if (i == t.size()) break;
        // Seconds may carry milliseconds after the decimal separator.
        char sep = count == 3 ? fs.DecimalSeparator : fs.TimeSeparator;
        if (count == 4 || t[i] != sep) return false;
        ++i;
    }
    int hour = parts[0];
    if (half != 0) {
        // With a designator the hour must be 1 to 12. The remainder then turns 12 AM into 0 and 12
        // PM into 12, while 1 PM becomes 13.
        if (hour < 1 || hour > 12) return false;
        hour = hour % 12 + (half == 2 ? 12 : 0);
    }
    // No sign is accepted above, so upper bounds are enough, and EncodeTime cannot raise on what
    // passes.
    if (hour > 23 || parts[1] > 59 || parts[2] > 59 || parts[3] > 999) return false;
    time = EncodeTime(hour, parts[1], parts[2], parts[3]);
    return true;
}

TDateTime StrToTime(std::string_view s) {
    TDateTime t;
    if (!TryStrToTime(s, t)) throw EConvertError(Format(msg::SInvalidTime, s));
    return t;
}

bool TryStrToDateTime(std::string_view s, TDateTime& value) {
    return TryStrToDateTime(s, value, FormatSettings());
}

bool TryStrToDateTime(std::string_view s, TDateTime& value, const TFormatSettings& fs) {
    std::string t = Trim(s);
    // Searching back from the first time separator, not from the end, keeps a trailing designator
    // with the time: "1/2/2024 10:30 PM" splits before "10:30 PM".
    size_t colon = t.find(fs.TimeSeparator);
    if (colon == std::string::npos) return TryStrToDate(t, value, fs);
    // The time starts with the blank-separated word that holds the first time separator.
    size_t blank = t.rfind(' ', colon);
    // No blank before the separator means a time alone, and the value is then a plain fraction of
    // a day.
    if (blank == std::string::npos) return TryStrToTime(t, value, fs);
    TDateTime date, time;
    if (!TryStrToDate(t.substr(0, blank), date, fs) || !TryStrToTime(t.substr(blank + 1), time, fs)) return false;
    value = date < 0 ? date - time : date + time;
    return true;
}

TDateTime StrToDateTime(std::string_view s) {
    return StrToDateTime(s, FormatSettings());
}

TDateTime StrToDateTime(std::string_view s, const TFormatSettings& fs) {
    TDateTime v;
    if (!TryStrToDateTime(s, v, fs))
        throw EConvertError(Format("'%s' is not a valid date and time", ShortenedInput(s)));
    return v;
}

std::string DateToISO(TDateTime date) {
    int y, m, d;
    DecodeDate(date, y, m, d);
    char buf[16];
    // The digit writer below handles 0 to 99 only, so a year that does not split into two such
    // pairs is printed by the library instead.
    if (y < 0 || y > 9999) {
        std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", y, m, d);
        return buf;
    }
    const auto twoDigits = [](char* at, int v) {
        at[0] = static_cast<char>('0' + v / 10);
        at[1] = static_cast<char>('0' + v % 10);
    };
    twoDigits(buf, y / 100);
    twoDigits(buf + 2, y % 100);
    buf[4] = '-';
    twoDigits(buf + 5, m);
    buf[7] = '-';
    twoDigits(buf + 8, d);
    // The buffer has no terminating zero on this path, so the length is given.
    return std::string(buf, 10);
}

bool TryISOToDate(std::string_view s, TDateTime& date) {
    // Exactly "yyyy-mm-dd": four, two and two digits.
    if (s.size() != 10 || s[4] != '-' || s[7] != '-') return false;
    // The digit test must come before number(), which subtracts '0' without checking. The places
    // left out hold the dashes.
    for (size_t i : {0, 1, 2, 3, 5, 6, 8, 9})
        if (s[i] < '0' || s[i] > '9') return false;
    auto number = [&](size_t at, size_t n) {
        int v = 0;
        for (size_t i = at; i < at + n; ++i) v = v * 10 + (s[i] - '0');
        return v;
    };
    // Well-formed text can still name no real day: "2023-02-29" fails here.
    return TryEncodeDate(number(0, 4), number(5, 2), number(8, 2), date);
}

} // namespace rtl
