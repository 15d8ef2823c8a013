// The month calendar (TMonthCalendar, ComCtrls.h) over the window layer's month-calendar control.
#include "platform/vcl/ComCtrls.h"

#include "platform/vcl/Messages.h"
#include "platform/wm/MonthCal.h"
#include "platform/wm/Queue.h"
#include "platform/wm/Window.h"

#include <cmath>

namespace vcl {

namespace {

// Keeps the chosen day as the whole-day value date_ and mirrors it to and from the native calendar
// window. Without a window SetDate only stores the day, and CreateWnd sends it once the window
// exists; with a window SetDate sends it at once. A day picked in the window comes back through
// CNNotify, which updates date_ and raises the click. Sizing runs through
// MonthCalendar_AdjustSize, which lets CanAutoSize work out the bounds to apply.
wm::SYSTEMTIME MonthCalendar_ToSystemTime(rtl::TDateTime date) {
    int y = 0, m = 0, d = 0;
    rtl::DecodeDate(date, y, m, d);
    wm::SYSTEMTIME st;
    st.wYear = static_cast<wm::WORD>(y);
    st.wMonth = static_cast<wm::WORD>(m);
    st.wDay = static_cast<wm::WORD>(d);
    return st;
}

} // namespace

TMonthCalendar::TMonthCalendar(TComponent* AOwner) : TWinControl(AOwner) {
    SetControlStyle({csOpaque, csDoubleClicks, csReplicatable}); // a click fires OnClick only when it picks a day
    date_ = std::floor(rtl::Date());
    SetBounds(Left(), Top(), 191, 154);
    SetTabStop(true);
    SetColor(gdi::clWindow);
    // SetColor returns early when the colour is already clWindow and then leaves ParentColor
    // untouched, so the flag is cleared here explicitly.
    SetParentColor(false);
}

void TMonthCalendar::CreateParams(TCreateParams& Params) {
    TWinControl::CreateParams(Params);
    CreateSubClass(Params, wm::kMonthCalClass);
}

void TMonthCalendar::CreateWnd() {
    TWinControl::CreateWnd();
    // A newly created window knows nothing of date_, so the day is sent after the base class has
    // made the handle.
    const wm::SYSTEMTIME st = MonthCalendar_ToSystemTime(date_);
    wm::SendMessage(Handle(), wm::MCM_SETCURSEL, 0, reinterpret_cast<wm::LPARAM>(&st));
    MonthCalendar_AdjustSize();
}

void TMonthCalendar::SetDate(rtl::TDateTime Value) {
    Value = std::floor(Value);
    // A date the control cannot show (before 1601, after 9999) is refused as the framework refuses a bad date.
    const wm::SYSTEMTIME st = MonthCalendar_ToSystemTime(Value);
    if (st.wYear < 1601 || st.wYear > 9999) throw rtl::EConvertError(rtl::msg::SDateEncodeError);
    // Stored only after the range check, so a refused value leaves the old date in place. A value
    // of 45000.75 arrives here as 45000.
    date_ = Value;
    if (HandleAllocated()) wm::SendMessage(Handle(), wm::MCM_SETCURSEL, 0, reinterpret_cast<wm::LPARAM>(&st));
}

void TMonthCalendar::SetAutoSize(bool Value) {
    if (Value == autoSize_) return;
    autoSize_ = Value;
    MonthCalendar_AdjustSize();
}

bool TMonthCalendar::CanAutoSize(int& NewWidth, int& NewHeight) {
    if (!HandleAllocated()) return false;
    TRect r;
    if (!wm::SendMessage(Handle(), wm::MCM_GETMINREQRECT, 0, reinterpret_cast<wm::LPARAM>(&r))) return false;
    // The frame (a border the window has) comes on top of the client size.
    TRect window, client;
    wm::GetWindowRect(Handle(), &window);
    wm::GetClientRect(Handle(), &client);
    // With a required client width of 180, a window width of 191 and a client width of 187, the
    // result is 180 + 191 - 187 = 184.
    NewWidth = r.Width() + window.Width() - client.Width();
    NewHeight = r.Height() + window.Height() - client.Height();
    return true;
}

void TMonthCalendar::MonthCalendar_AdjustSize() {
    if (!autoSize_ || ComponentState().Contains(csLoading)) return;
    int w = Width(), h = Height();
    if (CanAutoSize(w, h)) SetBounds(Left(), Top(), w, h);
}

void TMonthCalendar::CNNotify(TMessage& Message) {
    const auto* hdr = reinterpret_cast<const wm::NMHDR*>(Message.LParam);
    // LParam may be read as the longer NMSELCHANGE only once the code in the common header has
    // matched.
    if (!hdr || hdr->code != wm::MCN_SELCHANGE) return;
    const auto* change = reinterpret_cast<const wm::NMSELCHANGE*>(Message.LParam);
    rtl::TDateTime date = 0;
    if (!rtl::TryEncodeDate(change->stSelStart.wYear, change->stSelStart.wMonth, change->stSelStart.wDay, date)) return;
    // Written directly, because SetDate would send the selection back to the window that has just
    // reported it.
    date_ = date;
    Click();
}

void TMonthCalendar::CMFontChanged(TMessage& Message) {
    TWinControl::CMFontChanged(Message);
    MonthCalendar_AdjustSize();
}

void TMonthCalendar::DescribeClass(TClassBuilder& p) {
    p.Message(CN_NOTIFY, &TMonthCalendar::CNNotify);
    p.Message(CM_FONTCHANGED, &TMonthCalendar::CMFontChanged);
    Publish(p, {"BiDiMode", "ParentBiDiMode", "Align", "Anchors"});
    p.Prop("AutoSize", &TMonthCalendar::AutoSize, &TMonthCalendar::SetAutoSize).Default(false);
    Publish(p, {"Constraints", "Color",          "Ctl3D",     "Enabled",   "Font",       "ParentColor", "ParentCtl3D",
                "ParentFont",  "ParentShowHint", "PopupMenu", "ShowHint",  "TabOrder",   "TabStop",     "Visible",
                "OnEnter",     "OnExit",         "OnClick",   "OnKeyDown", "OnKeyPress", "OnKeyUp"});
    p.Prop("Date", &TMonthCalendar::Date, &TMonthCalendar::SetDate);
    p.Redeclare<TMonthCalendar, bool>("TabStop").Default(true);
}

} // namespace vcl
