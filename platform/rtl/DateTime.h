// Date and time values and the program's one fixed locale (US English). A TDateTime counts days since 12/30/1899,
// the fraction being the time of day. The short date form "m/d/yyyy" (no leading zeros, "3/7/2024") is what the
// range boxes, the date fields' texts and the draws text file use.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace rtl {

using TDateTime = double;

struct TFormatSettings {
    char DateSeparator = '/';
    char TimeSeparator = ':';
    char DecimalSeparator = '.';
    char ThousandSeparator = ',';
    std::string ShortDateFormat = "m/d/yyyy";
    std::string LongDateFormat = "dddd, mmmm d, yyyy";
    std::string ShortTimeFormat = "h:nn AMPM";
    std::string LongTimeFormat = "h:nn:ss AMPM";
    std::string TimeAMString = "AM";
    std::string TimePMString = "PM";
    std::string CurrencyString = "$";
    int CurrencyFormat = 0; // "$1"
    int NegCurrFormat = 0;  // "($1)"
    int CurrencyDecimals = 2;
    int TwoDigitYearCenturyWindow = 50;
    std::array<std::string, 12> ShortMonthNames{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    std::array<std::string, 12> LongMonthNames{"January", "February", "March",     "April",   "May",      "June",
                                               "July",    "August",   "September", "October", "November", "December"};
    std::array<std::string, 7> ShortDayNames{"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    std::array<std::string, 7> LongDayNames{"Sunday",   "Monday", "Tuesday", "Wednesday",
                                            "Thursday", "Friday", "Saturday"};
};

// The locale table; the program never changes it.
const TFormatSettings& FormatSettings();

bool IsLeapYear(int year);
int DaysInMonth(int year, int month);
bool TryEncodeDate(int year, int month, int day, TDateTime& date);
TDateTime EncodeDate(int year, int month, int day); // EConvertError "Invalid argument to date encode"
TDateTime EncodeTime(int hour, int minute, int second, int msec);
void DecodeDate(TDateTime date, int& year, int& month, int& day);
void DecodeTime(TDateTime time, int& hour, int& minute, int& second, int& msec);
int DayOfWeek(TDateTime date); // 1 = Sunday

TDateTime Now();
TDateTime Date();

// Short date text: "3/7/2024".
std::string DateToStr(TDateTime date);
std::string TimeToStr(TDateTime time);
std::string DateTimeToStr(TDateTime value);
// Month, day and year as numbers separated by "/" (a two-digit year goes through the century window, a missing
// year is the current one), blanks around the parts allowed. Anything else raises "'%s' is not a valid date".
// With another table, the parts come in the order of its short date format ("d.m.yyyy": day, month, year).
TDateTime StrToDate(std::string_view s);
bool TryStrToDate(std::string_view s, TDateTime& date);
bool TryStrToDate(std::string_view s, TDateTime& date, const TFormatSettings& settings);
// Hours, then optional minutes, seconds and milliseconds ("h:nn:ss.zzz"), then an optional "AM" or "PM" (any case;
// with one, the hour runs from 1 to 12), blanks around the parts allowed: the forms TimeToStr writes. Anything else
// raises "'%s' is not a valid time".
TDateTime StrToTime(std::string_view s);
bool TryStrToTime(std::string_view s, TDateTime& time);
bool TryStrToTime(std::string_view s, TDateTime& time, const TFormatSettings& settings);
// A date, or a date followed by a blank and a time, or a time alone: the forms DateTimeToStr writes. Anything else
// raises "'%s' is not a valid date and time".
TDateTime StrToDateTime(std::string_view s);
TDateTime StrToDateTime(std::string_view s, const TFormatSettings& settings);
bool TryStrToDateTime(std::string_view s, TDateTime& value);
bool TryStrToDateTime(std::string_view s, TDateTime& value, const TFormatSettings& settings);
// The framework's FormatDateTime tokens: d dd ddd dddd m mm mmm mmmm yy yyyy h hh n nn s ss z zzz AM/PM AMPM
// c ddddd / : and quoted literals; "m" right after an hour token means minutes. An empty format is "c".
std::string FormatDateTime(std::string_view format, TDateTime value);
std::string FormatDateTime(std::string_view format, TDateTime value, const TFormatSettings& settings);
// FormatDateTime into Result.
void DateTimeToString(std::string& result, std::string_view format, TDateTime value);
void DateTimeToString(std::string& result, std::string_view format, TDateTime value, const TFormatSettings& settings);

// ISO text "yyyy-mm-dd", the form dates take in storage.
std::string DateToISO(TDateTime date);
bool TryISOToDate(std::string_view s, TDateTime& date);

} // namespace rtl
