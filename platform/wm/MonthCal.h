// The month-calendar control class ("SysMonthCal32") in the classic look: one month under a title with the month,
// the year and two arrow buttons, a row of day names, six weeks of days (the last days of the month before and the
// first of the month after in grey), and a "Today:" line at the bottom. The selected day is filled in the title's
// colour; today's date is framed in red.
//
// The user picks a day by clicking it (a grey day turns the page), turns the month with the arrow buttons, goes to
// today with the today line, and moves the selection with the keys: Left/Right a day, Up/Down a week, Page Up/Down
// a month (with Ctrl a year), Home/End the first and last day of the month. Every change of the selection notifies
// the parent with WM_NOTIFY MCN_SELCHANGE; a day chosen with the mouse (or the today line) with MCN_SELECT after it.
//
// Messages: MCM_GETCURSEL / MCM_SETCURSEL (a SYSTEMTIME; setting sends no notification), MCM_GETTODAY /
// MCM_SETTODAY (today is the clock's date until set), MCM_GETMINREQRECT (the size that shows the whole month),
// MCM_HITTEST (an MCHITTESTINFO: the part of the control at a client point, and the date there), MCM_GETFIRSTDAYOFWEEK
// (Sunday, as the locale says). Dates are Gregorian, years 1601 to 9999.
#pragma once

#include "platform/wm/Messages.h"
#include "platform/wm/Types.h"

namespace wm {

inline constexpr const char* kMonthCalClass = "SysMonthCal32";

struct SYSTEMTIME {
    WORD wYear = 0;
    WORD wMonth = 0;
    WORD wDayOfWeek = 0; // 0 = Sunday
    WORD wDay = 0;
    WORD wHour = 0;
    WORD wMinute = 0;
    WORD wSecond = 0;
    WORD wMilliseconds = 0;
};

struct NMSELCHANGE {
    NMHDR nmhdr;
    SYSTEMTIME stSelStart;
    SYSTEMTIME stSelEnd;
};
using NMSELECT = NMSELCHANGE;

struct MCHITTESTINFO {
    UINT cbSize = sizeof(MCHITTESTINFO);
    TPoint pt;
    UINT uHit = 0;
    SYSTEMTIME st;
};

inline constexpr UINT MCM_FIRST = 0x1000;
inline constexpr UINT MCM_GETCURSEL = MCM_FIRST + 1;
inline constexpr UINT MCM_SETCURSEL = MCM_FIRST + 2;
inline constexpr UINT MCM_GETMINREQRECT = MCM_FIRST + 9;
inline constexpr UINT MCM_SETTODAY = MCM_FIRST + 12;
inline constexpr UINT MCM_GETTODAY = MCM_FIRST + 13;
inline constexpr UINT MCM_HITTEST = MCM_FIRST + 14;
inline constexpr UINT MCM_GETFIRSTDAYOFWEEK = MCM_FIRST + 16;

inline constexpr UINT MCN_SELCHANGE = static_cast<UINT>(-749);
inline constexpr UINT MCN_SELECT = static_cast<UINT>(-746);

inline constexpr UINT MCHT_NOWHERE = 0x00000000;
inline constexpr UINT MCHT_TITLE = 0x00010000;
inline constexpr UINT MCHT_CALENDAR = 0x00020000;
inline constexpr UINT MCHT_TODAYLINK = 0x00030000;
inline constexpr UINT MCHT_NEXT = 0x01000000;
inline constexpr UINT MCHT_PREV = 0x02000000;
inline constexpr UINT MCHT_TITLEBK = MCHT_TITLE;
inline constexpr UINT MCHT_TITLEMONTH = MCHT_TITLE | 0x0001;
inline constexpr UINT MCHT_TITLEYEAR = MCHT_TITLE | 0x0002;
inline constexpr UINT MCHT_TITLEBTNNEXT = MCHT_TITLE | MCHT_NEXT | 0x0003;
inline constexpr UINT MCHT_TITLEBTNPREV = MCHT_TITLE | MCHT_PREV | 0x0003;
inline constexpr UINT MCHT_CALENDARBK = MCHT_CALENDAR;
inline constexpr UINT MCHT_CALENDARDATE = MCHT_CALENDAR | 0x0001;
inline constexpr UINT MCHT_CALENDARDATENEXT = MCHT_CALENDARDATE | MCHT_NEXT;
inline constexpr UINT MCHT_CALENDARDATEPREV = MCHT_CALENDARDATE | MCHT_PREV;
inline constexpr UINT MCHT_CALENDARDAY = MCHT_CALENDAR | 0x0002;

} // namespace wm
