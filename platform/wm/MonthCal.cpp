// The month-calendar control class (MonthCal.h): layout, hit testing, painting, keys and mouse.
#include "platform/wm/MonthCal.h"

#include "platform/gdi/Draw.h"
#include "platform/rtl/DateTime.h"
#include "platform/wm/Input.h"
#include "platform/wm/StdControlsPrivate.h"

#include <algorithm>
#include <cstdio>

namespace wm::detail {

namespace {

// ---- dates ---------------------------------------------------------------------------------------------------------

// Days since 1970-01-01 of a Gregorian date (Howard Hinnant's civil-days algorithm).
int64_t MonthCal_DaysFromCivil(int y, int m, int d) {
    // Years are counted from March, so January and February belong to the year before and the leap
    // day falls at the year's end, where it shifts no other month.
    y -= m <= 2;
    // Division truncates towards zero; taking 399 off a negative year first makes it round down,
    // so yoe stays within 0 to 399.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int yoe = static_cast<int>(y - era * 400);
    // With March as month 0, (153 * month + 2) / 5 is the number of days before that month: for
    // April (153 + 2) / 5 = 31, the length of March.
    const int doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // An era of 400 years has 146097 days; 719468 is the day count from 0000-03-01 to 1970-01-01,
    // which thus comes out as 0.
    return era * 146097 + doe - 719468;
}

// The inverse of MonthCal_DaysFromCivil: splits off the 400-year era, then the year within it,
// then the month counted from March, and turns the year back to a January start at the end.
void MonthCal_CivilFromDays(int64_t z, int& y, int& m, int& d) {
    z += 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int doe = static_cast<int>(z - era * 146097);
    // The leap days are taken out before dividing by 365, or the year would come too early near
    // the end of an era; the last term covers the era's final day, a 29 February.
    const int yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int mp = (5 * doy + 2) / 153;
    d = doy - (153 * mp + 2) / 5 + 1;
    m = mp + (mp < 10 ? 3 : -9);
    y = static_cast<int>(yoe + era * 400) + (m <= 2);
}

// The month must be 1 to 12, as it indexes the table directly.
int MonthCal_DaysInMonth(int y, int m) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    return m == 2 && leap ? 29 : days[m - 1];
}

// The limits that MonthCal_Select and MonthCal_AddMonths clamp to and that hit testing and
// painting skip beyond.
constexpr int64_t MonthCal_MinDay = -134774; // 1601-01-01
constexpr int64_t MonthCal_MaxDay = 2932896; // 9999-12-31

SYSTEMTIME MonthCal_ToSystemTime(int64_t day) {
    int y = 0, m = 0, d = 0;
    MonthCal_CivilFromDays(day, y, m, d);
    SYSTEMTIME st;
    st.wYear = static_cast<WORD>(y);
    st.wMonth = static_cast<WORD>(m);
    st.wDay = static_cast<WORD>(d);
    // The remainder is negative before 1970, so 7 is added before the Thursday offset of 4: day -1
    // gives (-1 + 7 + 4) % 7 = 3, a Wednesday.
    st.wDayOfWeek = static_cast<WORD>(((day % 7) + 7 + 4) % 7); // 1970-01-01 was a Thursday
    return st;
}

// Checks the year, month and day only; the weekday and time fields are ignored. On false, day
// keeps what the caller put there. The month is tested before MonthCal_DaysInMonth uses it as an
// index.
bool MonthCal_FromSystemTime(const SYSTEMTIME& st, int64_t& day) {
    if (st.wYear < 1601 || st.wYear > 9999 || st.wMonth < 1 || st.wMonth > 12 || st.wDay < 1 ||
        st.wDay > MonthCal_DaysInMonth(st.wYear, st.wMonth))
        return false;
    day = MonthCal_DaysFromCivil(st.wYear, st.wMonth, st.wDay);
    return true;
}

// The same day of the month Delta months away, on the month's last day when it has fewer.
int64_t MonthCal_AddMonths(int64_t day, int delta) {
    int y = 0, m = 0, d = 0;
    MonthCal_CivilFromDays(day, y, m, d);
    // Months are counted from year 0 so that a step carries over the year. 31 January 2024 plus 1
    // gives 24289, which is year 2024 and month 2, and the day drops from 31 to 29.
    int months = y * 12 + (m - 1) + delta;
    y = months / 12;
    m = months % 12 + 1;
    d = std::min(d, MonthCal_DaysInMonth(y, m));
    // One month back from January 1601 would land in 1600; the clamp turns that into 1601-01-01.
    return std::clamp(MonthCal_DaysFromCivil(y, m, d), MonthCal_MinDay, MonthCal_MaxDay);
}

// ---- the control's state and layout -------------------------------------------------------------------------------

struct MonthCal_Data : ControlData {
    // Dates are held as days since 1970-01-01, so stepping and comparing them is plain integer
    // arithmetic.
    int64_t selected = 0;
    int64_t today = 0;
    // While false, today is ignored and the clock is asked each time.
    bool todaySet = false;
    int year = 2000, month = 1; // the month shown
    // Null means the default control font. The handle belongs to whoever sent WM_SETFONT; the
    // control never deletes it.
    gdi::HFONT font = nullptr;
    int wheelLeft = 0; // turns of the wheel that have not made a month yet (WheelLines)
};

using MonthCal_CalData = std::shared_ptr<MonthCal_Data>;

// All rectangles are in client coordinates. The layout is measured anew for each use instead of
// being stored, so a new font or month can't leave it stale.
struct MonthCal_Layout {
    int dayWidth = 0, rowHeight = 0;
    TRect title, prevButton, nextButton, monthText, yearText, dayNames, days, todayLine, whole;
};

int64_t MonthCal_Today(const MonthCal_Data& d) {
    if (d.todaySet) return d.today;
    int y = 0, m = 0, day = 0;
    rtl::DecodeDate(rtl::Date(), y, m, day);
    return MonthCal_DaysFromCivil(y, m, day);
}

std::string MonthCal_TodayText(const MonthCal_Data& d) {
    int y = 0, m = 0, day = 0;
    MonthCal_CivilFromDays(MonthCal_Today(d), y, m, day);
    return "Today: " + rtl::DateToStr(rtl::EncodeDate(y, m, day));
}

TSize MonthCal_TextSize(HDC dc, std::string_view text) {
    TSize s;
    gdi::GetTextExtentPoint32(dc, text, &s);
    return s;
}

// Painting, hit testing and MCM_GETMINREQRECT all take their geometry from here, which keeps what
// is drawn and what is clicked in step. The size depends on the font and the day names, not on the
// month shown.
MonthCal_Layout MonthCal_Measure(HWND hwnd, const MonthCal_Data& d) {
    MonthCal_Layout l;
    HDC dc = GetDC(hwnd);
    gdi::HGDIOBJ old = gdi::SelectObject(dc, d.font ? d.font : DefaultControlFont());
    const int lineHeight = MonthCal_TextSize(dc, "0").cy;
    // A column holds the widest day name or two digits with room around them.
    int widest = MonthCal_TextSize(dc, "00").cx;
    for (const std::string& name : rtl::FormatSettings().ShortDayNames)
        widest = std::max(widest, MonthCal_TextSize(dc, name).cx);
    // With a widest text of 20 and a line height of 13, a column is 26 wide, the control 7 * 26 +
    // 8 = 190, a row 15 high and the title 21.
    l.dayWidth = widest + 6;
    l.rowHeight = lineHeight + 2;
    const int margin = 4;
    const int width = 7 * l.dayWidth + 2 * margin;
    const int titleHeight = l.rowHeight + 6;
    l.title = {0, 0, width, titleHeight};
    // The buttons are square with 2 pixels free above and below: in a title 21 high they are 17,
    // and the next button spans 171 to 188 of a width of 190.
    const int button = titleHeight - 4;
    l.prevButton = {2, 2, 2 + button, 2 + button};
    l.nextButton = {width - 2 - button, 2, width - 2, 2 + button};
    // Month and year stand side by side in the middle of the title.
    char year[8];
    std::snprintf(year, sizeof year, "%d", d.year);
    const std::string& monthName = rtl::FormatSettings().LongMonthNames[static_cast<size_t>(d.month - 1)];
    const int monthW = MonthCal_TextSize(dc, monthName).cx, yearW = MonthCal_TextSize(dc, year).cx;
    const int gap = MonthCal_TextSize(dc, " ").cx;
    const int left = (width - monthW - gap - yearW) / 2;
    const int textTop = (titleHeight - lineHeight) / 2;
    l.monthText = {left, textTop, left + monthW, textTop + lineHeight};
    l.yearText = {left + monthW + gap, textTop, left + monthW + gap + yearW, textTop + lineHeight};
    l.dayNames = {margin, titleHeight + 2, width - margin, titleHeight + 2 + l.rowHeight};
    // Six rows are kept for every month: at most 7 days lead in and 31 follow, so 38 of the 42
    // cells are the most a month can need.
    l.days = {margin, l.dayNames.Bottom + 2, width - margin, l.dayNames.Bottom + 2 + 6 * l.rowHeight};
    l.todayLine = {margin, l.days.Bottom + 2, width - margin, l.days.Bottom + 2 + l.rowHeight};
    l.whole = {0, 0, width, l.todayLine.Bottom + 4};
    // The old font goes back before the device context is released, so that the context doesn't
    // keep the control's font selected.
    gdi::SelectObject(dc, old);
    ReleaseDC(hwnd, dc);
    return l;
}

// The first day shown: the first Sunday on or before the first of the month; when the month starts on a Sunday, the
// week before (so the month before always shows a few days).
int64_t MonthCal_FirstShown(const MonthCal_Data& d) {
    const int64_t first = MonthCal_DaysFromCivil(d.year, d.month, 1);
    int dow = static_cast<int>(((first % 7) + 7 + 4) % 7); // 0 = Sunday
    // A month that starts on a Sunday gets a full week before it: September 2024 begins its grid
    // on 25 August. May 2024 starts on a Wednesday (3), so its grid begins on 28 April.
    if (dow == 0) dow = 7;
    return first - dow;
}

// Writes date only for a day cell or the today line; elsewhere the caller's value stays, so
// callers set it beforehand. date may be null.
UINT MonthCal_HitTest(HWND hwnd, const MonthCal_Data& d, TPoint p, int64_t* date) {
    const MonthCal_Layout l = MonthCal_Measure(hwnd, d);
    if (!gdi::PtInRect(l.whole, p)) return MCHT_NOWHERE;
    if (gdi::PtInRect(l.title, p)) {
        if (gdi::PtInRect(l.prevButton, p)) return MCHT_TITLEBTNPREV;
        if (gdi::PtInRect(l.nextButton, p)) return MCHT_TITLEBTNNEXT;
        if (gdi::PtInRect(l.monthText, p)) return MCHT_TITLEMONTH;
        if (gdi::PtInRect(l.yearText, p)) return MCHT_TITLEYEAR;
        return MCHT_TITLEBK;
    }
    if (gdi::PtInRect(l.dayNames, p)) return MCHT_CALENDARDAY;
    if (gdi::PtInRect(l.days, p)) {
        // The days area is exactly 7 columns by 6 rows and PtInRect leaves out the right and
        // bottom edges, so col stays within 0 to 6 and row within 0 to 5.
        const int col = (p.X - l.days.Left) / l.dayWidth, row = (p.Y - l.days.Top) / l.rowHeight;
        const int64_t day = MonthCal_FirstShown(d) + row * 7 + col;
        // The grid of January 1601 starts in 1600, and that of December 9999 runs into the next
        // year; such cells count as background and give no date.
        if (day < MonthCal_MinDay || day > MonthCal_MaxDay) return MCHT_CALENDARBK;
        if (date) *date = day;
        int y = 0, m = 0, dd = 0;
        MonthCal_CivilFromDays(day, y, m, dd);
        // Counting in months orders them across a year's end: December 2023 is 24288 and January
        // 2024 is 24289.
        if (y * 12 + m < d.year * 12 + d.month) return MCHT_CALENDARDATEPREV;
        if (y * 12 + m > d.year * 12 + d.month) return MCHT_CALENDARDATENEXT;
        return MCHT_CALENDARDATE;
    }
    if (gdi::PtInRect(l.todayLine, p)) {
        if (date) *date = MonthCal_Today(d);
        return MCHT_TODAYLINK;
    }
    return MCHT_CALENDARBK;
}

// ---- painting ------------------------------------------------------------------------------------------------------

void MonthCal_Paint(HWND hwnd, const MonthCal_Data& d, HDC dc) {
    const MonthCal_Layout l = MonthCal_Measure(hwnd, d);
    TRect client;
    GetClientRect(hwnd, &client);
    // WM_ERASEBKGND is answered without erasing, so the whole client area has to be filled here,
    // including any part beyond the calendar.
    gdi::FillRect(dc, client, gdi::GetSysColorBrush(gdi::COLOR_WINDOW));
    gdi::HGDIOBJ oldFont = gdi::SelectObject(dc, d.font ? d.font : DefaultControlFont());
    gdi::SetBkMode(dc, gdi::TRANSPARENT);

    // The title: the caption's colours, the arrow buttons at its ends.
    gdi::FillRect(dc, l.title, gdi::GetSysColorBrush(gdi::COLOR_ACTIVECAPTION));
    // The drawing calls take a pointer to the rectangle, so they get copies of the constant
    // layout's.
    TRect prev = l.prevButton, next = l.nextButton;
    gdi::DrawFrameControl(dc, &prev, gdi::DFC_SCROLL, gdi::DFCS_SCROLLLEFT);
    gdi::DrawFrameControl(dc, &next, gdi::DFC_SCROLL, gdi::DFCS_SCROLLRIGHT);
    gdi::SetTextColor(dc, gdi::GetSysColor(gdi::COLOR_CAPTIONTEXT));
    const auto& fs = rtl::FormatSettings();
    TRect monthRect = l.monthText, yearRect = l.yearText;
    gdi::DrawText(dc, fs.LongMonthNames[static_cast<size_t>(d.month - 1)], &monthRect, gdi::DT_LEFT | gdi::DT_NOPREFIX);
    char year[8];
    std::snprintf(year, sizeof year, "%d", d.year);
    gdi::DrawText(dc, year, &yearRect, gdi::DT_LEFT | gdi::DT_NOPREFIX);

    // The day names in the title's colour over a line.
    gdi::SetTextColor(dc, gdi::GetSysColor(gdi::COLOR_ACTIVECAPTION));
    // Column 0 of the grid is a Sunday (MonthCal_FirstShown), so the name at index 0 has to be
    // Sunday's.
    for (int i = 0; i < 7; ++i) {
        TRect r{l.dayNames.Left + i * l.dayWidth, l.dayNames.Top, l.dayNames.Left + (i + 1) * l.dayWidth,
                l.dayNames.Bottom - 1};
        gdi::DrawText(dc, fs.ShortDayNames[static_cast<size_t>(i)], &r,
                      gdi::DT_CENTER | gdi::DT_VCENTER | gdi::DT_SINGLELINE | gdi::DT_NOPREFIX);
    }
    // The line lies in the 2-pixel gap between the names and the first row, so it covers neither.
    gdi::FillRect(dc, {l.dayNames.Left, l.dayNames.Bottom, l.dayNames.Right, l.dayNames.Bottom + 1},
                  gdi::GetSysColorBrush(gdi::COLOR_WINDOWTEXT));

    // The days: this month's in the window text colour, the neighbours' grey; the selection filled, today framed.
    const int64_t first = MonthCal_FirstShown(d);
    const int64_t today = MonthCal_Today(d);
    // Used for today's frame and for the box in the today line, so it is deleted only after both.
    gdi::HBRUSH red = gdi::CreateSolidBrush(gdi::RGB(255, 0, 0));
    for (int i = 0; i < 42; ++i) {
        const int64_t day = first + i;
        // Days outside the range leave their cell blank, matching the hit test.
        if (day < MonthCal_MinDay || day > MonthCal_MaxDay) continue;
        int y = 0, m = 0, dd = 0;
        MonthCal_CivilFromDays(day, y, m, dd);
        TRect r{l.days.Left + (i % 7) * l.dayWidth, l.days.Top + (i / 7) * l.rowHeight,
                l.days.Left + (i % 7 + 1) * l.dayWidth, l.days.Top + (i / 7 + 1) * l.rowHeight};
        const bool inMonth = y == d.year && m == d.month;
        COLORREF text = gdi::GetSysColor(inMonth ? gdi::COLOR_WINDOWTEXT : gdi::COLOR_GRAYTEXT);
        if (day == d.selected && inMonth) {
            gdi::FillRect(dc, r, gdi::GetSysColorBrush(gdi::COLOR_ACTIVECAPTION));
            text = gdi::GetSysColor(gdi::COLOR_CAPTIONTEXT);
        }
        // The frame is drawn after the selection's fill, which would otherwise cover it when today
        // is the selected day. Today gets no frame when it shows as a neighbouring month's day.
        if (day == today && inMonth) gdi::FrameRect(dc, r, red);
        gdi::SetTextColor(dc, text);
        char digits[4];
        std::snprintf(digits, sizeof digits, "%d", dd);
        gdi::DrawText(dc, digits, &r, gdi::DT_CENTER | gdi::DT_VCENTER | gdi::DT_SINGLELINE | gdi::DT_NOPREFIX);
    }

    // The today line: a red box and the date.
    TRect box{l.todayLine.Left + 2, l.todayLine.Top + 2, l.todayLine.Left + 2 + l.dayWidth - 4, l.todayLine.Bottom - 2};
    gdi::FrameRect(dc, box, red);
    TRect textRect{box.Right + 4, l.todayLine.Top, l.todayLine.Right, l.todayLine.Bottom};
    gdi::SetTextColor(dc, gdi::GetSysColor(gdi::COLOR_WINDOWTEXT));
    gdi::DrawText(dc, MonthCal_TodayText(d), &textRect,
                  gdi::DT_LEFT | gdi::DT_VCENTER | gdi::DT_SINGLELINE | gdi::DT_NOPREFIX);
    gdi::DeleteObject(red);
    gdi::SelectObject(dc, oldFont);
}

// ---- changes -------------------------------------------------------------------------------------------------------

void MonthCal_Notify(HWND hwnd, const MonthCal_Data& d, UINT code) {
    NMSELCHANGE n;
    n.nmhdr.hwndFrom = hwnd;
    n.nmhdr.idFrom = static_cast<UINT_PTR>(ControlId(hwnd));
    n.nmhdr.code = code;
    // One day is all that can be selected, so the range starts and ends on it.
    n.stSelStart = n.stSelEnd = MonthCal_ToSystemTime(d.selected);
    // The structure lives on this stack frame, which is enough because SendMessage returns only
    // after the parent has handled it; the parent must copy what it wants to keep.
    SendMessage(GetParent(hwnd), WM_NOTIFY, n.nmhdr.idFrom, reinterpret_cast<LPARAM>(&n));
}

// Sets only the year and month shown; repainting is left to the caller.
void MonthCal_ShowMonthOf(MonthCal_Data& d, int64_t day) {
    int dd = 0;
    MonthCal_CivilFromDays(day, d.year, d.month, dd);
}

// Moves the selection (and the month shown with it); tells the parent when it changed.
void MonthCal_Select(HWND hwnd, MonthCal_Data& d, int64_t day, bool notify) {
    // Clamping comes before the comparison, so pressing Right on 9999-12-31 counts as no change
    // and sends nothing.
    day = std::clamp(day, MonthCal_MinDay, MonthCal_MaxDay);
    const bool changed = day != d.selected;
    // The new state is stored before the parent is told, so a handler that asks with MCM_GETCURSEL
    // gets the new day.
    d.selected = day;
    MonthCal_ShowMonthOf(d, day);
    InvalidateRect(hwnd, nullptr, false);
    if (changed && notify) MonthCal_Notify(hwnd, d, MCN_SELCHANGE);
}

bool MonthCal_OnKeyDown(HWND hwnd, MonthCal_Data& d, WPARAM key) {
    // The high bit of the key state means the key is down, which makes the value negative.
    const bool ctrl = GetKeyState(VK_CONTROL) < 0;
    int y = 0, m = 0, dd = 0;
    MonthCal_CivilFromDays(d.selected, y, m, dd);
    int64_t day = d.selected;
    switch (key) {
    // The steps may pass the ends of the range; MonthCal_Select brings the day back.
    case VK_LEFT: --day; break;
    case VK_RIGHT: ++day; break;
    case VK_UP: day -= 7; break;
    case VK_DOWN: day += 7; break;
    case VK_PRIOR: day = MonthCal_AddMonths(day, ctrl ? -12 : -1); break;
    case VK_NEXT: day = MonthCal_AddMonths(day, ctrl ? 12 : 1); break;
    case VK_HOME: day = MonthCal_DaysFromCivil(y, m, 1); break;
    case VK_END: day = MonthCal_DaysFromCivil(y, m, MonthCal_DaysInMonth(y, m)); break;
    // An unused key is reported as not handled, so MonthCal_Proc passes it to DefWindowProc.
    default: return false;
    }
    MonthCal_Select(hwnd, d, day, true);
    return true;
}

void MonthCal_OnButtonDown(HWND hwnd, MonthCal_Data& d, TPoint p) {
    // Only a child window takes the focus on a click; a calendar without WS_CHILD, such as a
    // popup, leaves it where it is.
    if (GetFocus() != hwnd && (GetWindowLong(hwnd, GWL_STYLE) & WS_CHILD)) SetFocus(hwnd);
    int64_t date = 0;
    const UINT hit = MonthCal_HitTest(hwnd, d, p, &date);
    switch (hit) {
    case MCHT_TITLEBTNPREV:
    case MCHT_TITLEBTNNEXT:
        // The arrows move the selection, not just the page. The day of the month can shrink on the
        // way: 31 March 2024 goes back to 29 February, and forward again to 29 March.
        MonthCal_Select(hwnd, d, MonthCal_AddMonths(d.selected, hit == MCHT_TITLEBTNPREV ? -1 : 1), true);
        break;
    case MCHT_CALENDARDATE:
    case MCHT_CALENDARDATEPREV:
    case MCHT_CALENDARDATENEXT:
    case MCHT_TODAYLINK:
        MonthCal_Select(hwnd, d, date, true);
        // Sent even when the clicked day was already selected, in which case MonthCal_Select sends
        // nothing.
        MonthCal_Notify(hwnd, d, MCN_SELECT);
        break;
    default: break;
    }
}

LRESULT MonthCal_Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    // The state is attached at the first creation message and starts on today's date, with that
    // month shown; messages that find no state get the default handling.
    if (msg == WM_NCCREATE) {
        MonthCal_CalData data = AttachData<MonthCal_Data>(hwnd);
        data->selected = MonthCal_Today(*data);
        MonthCal_ShowMonthOf(*data, data->selected);
        return DefWindowProc(hwnd, msg, wParam, lParam);
    }
    // This shared pointer keeps the state alive until the message is done, even if a parent's
    // handler makes the window let go of it during a notification.
    MonthCal_CalData held = DataOf<MonthCal_Data>(hwnd);
    if (!held) return DefWindowProc(hwnd, msg, wParam, lParam);
    MonthCal_Data& d = *held;
    switch (msg) {
    case WM_PAINT:
    case WM_PRINTCLIENT: return PaintMessage(hwnd, msg, wParam, [&](HDC dc) { MonthCal_Paint(hwnd, d, dc); });
    case WM_ERASEBKGND: return 1;
    case WM_SETFONT:
        d.font = reinterpret_cast<gdi::HFONT>(wParam);
        // The low word of lParam is the sender's request to redraw at once.
        if (LOWORD(lParam)) InvalidateRect(hwnd, nullptr, true);
        return 0;
    case WM_GETFONT: return reinterpret_cast<LRESULT>(d.font);
    // Asks a dialog to leave the arrow keys to the control; otherwise they would move between the
    // dialog's controls.
    case WM_GETDLGCODE: return DLGC_WANTARROWS;
    case WM_KEYDOWN:
        if (MonthCal_OnKeyDown(hwnd, d, wParam)) return 0;
        break;
    case WM_LBUTTONDOWN:
    // The second press of a double click arrives as its own message; treating it as a plain press
    // lets quick clicks on an arrow button each turn a month.
    case WM_LBUTTONDBLCLK: MonthCal_OnButtonDown(hwnd, d, {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}); return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS: InvalidateRect(hwnd, nullptr, false); return 0;
    case WM_MOUSEWHEEL: {
        // Each notch turns a month (finer turns adding up), the selected day going along: away from the user back,
        // towards the user on.
        const int notches = WheelLines(d.wheelLeft, GET_WHEEL_DELTA_WPARAM(wParam), 1);
        // The sign is reversed because a positive turn goes to earlier months. d.wheelLeft carries
        // the unused remainder to the next message.
        if (notches != 0) MonthCal_Select(hwnd, d, MonthCal_AddMonths(d.selected, -notches), true);
        return 1;
    }
    case MCM_GETCURSEL:
        if (!lParam) return 0;
        *reinterpret_cast<SYSTEMTIME*>(lParam) = MonthCal_ToSystemTime(d.selected);
        return 1;
    case MCM_SETCURSEL: {
        int64_t day = 0;
        // A null pointer or an invalid date returns 0 and leaves the selection as it was.
        if (!lParam || !MonthCal_FromSystemTime(*reinterpret_cast<const SYSTEMTIME*>(lParam), day)) return 0;
        MonthCal_Select(hwnd, d, day, false);
        return 1;
    }
    case MCM_GETTODAY:
        if (!lParam) return 0;
        *reinterpret_cast<SYSTEMTIME*>(lParam) = MonthCal_ToSystemTime(MonthCal_Today(d));
        return 1;
    case MCM_SETTODAY: {
        int64_t day = 0;
        // A null pointer or an invalid date clears the flag, which puts the control back on the
        // clock's date; the stored day is then not read.
        d.todaySet = lParam && MonthCal_FromSystemTime(*reinterpret_cast<const SYSTEMTIME*>(lParam), day);
        d.today = day;
        InvalidateRect(hwnd, nullptr, false);
        return 0;
    }
    case MCM_GETMINREQRECT:
        if (!lParam) return 0;
        *reinterpret_cast<TRect*>(lParam) = MonthCal_Measure(hwnd, d).whole;
        return 1;
    case MCM_HITTEST: {
        auto* info = reinterpret_cast<MCHITTESTINFO*>(lParam);
        // -1 marks the failure, as 0 is already MCHT_NOWHERE.
        if (!info) return -1;
        // Starts from the selected day, so a point on no date reports the selection in st.
        int64_t date = d.selected;
        info->uHit = MonthCal_HitTest(hwnd, d, info->pt, &date);
        info->st = MonthCal_ToSystemTime(date);
        return static_cast<LRESULT>(info->uHit);
    }
    case MCM_GETFIRSTDAYOFWEEK: return 6; // Sunday (0 = Monday), as the locale has it
    default: break;
    }
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

} // namespace

void RegisterMonthCalClass() {
    WNDCLASS wc;
    // Without CS_DBLCLKS windows of this class would get no WM_LBUTTONDBLCLK. The class has to be
    // registered before a window of it can be created.
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = MonthCal_Proc;
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.lpszClassName = kMonthCalClass;
    RegisterClass(wc);
}

} // namespace wm::detail
