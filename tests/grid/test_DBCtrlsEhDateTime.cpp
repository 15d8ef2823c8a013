// The date-time edit: its text rules (edit format to mask, display format and element places, the refused formats,
// two-digit years, completing and clamping, stepping across month ends and leap days, the separator jump) and the edit
// on the headless window layer and a real SQLite table (typing, leaving completes, posting keeps the time of day,
// stepping with keys and the wheel, the month calendar picked by keys and by the mouse, with a PNG of it open).
#include "DBEditFormTest.h"

#include "grid/DBCtrlsEh.h"
#include "grid/DBGridEhInplace.h"
#include "platform/backend/null/testing/InputInjector.h"
#include "platform/gdi/Font.h"
#include "platform/gdi/testing/Png.h"
#include "platform/vcl/Forms.h"
#include "platform/wm/Input.h"
#include "platform/wm/MonthCal.h"
#include "platform/wm/Queue.h"
#include "platform/wm/Window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <vector>

namespace {

using Rules = TDBDateTimeEditRulesEh;

// Passed as today to the rules tests and returned by the edit's Today hook in the fixture, so
// filled-in months and years and the two-digit year window do not move with the clock.
const rtl::TDateTime kToday = rtl::EncodeDate(2026, 6, 15);

// Turns a value into text so the case tables can hold plain strings. Null is tested first and gets
// its own word; nn stands for minutes, as mm is taken by the month.
std::string DateText(const rtl::Variant& v) {
    if (rtl::VarIsNull(v)) return "Null";
    return rtl::FormatDateTime("yyyy-mm-dd hh:nn:ss", v.AsDateTime());
}

TEST(DBDateTimeEditRules, EditFormatsGiveMaskDisplayFormatAndPlaces) {
    struct Case {
        const char* format;
        const char* mask;
        const char* display;
        // Places count from 1 within the text and -1 means the format has no such element. In
        // "dd.mm.yyyy hh" the day is at 1, the year at 7 and the hour at 12, right after the blank
        // at 11.
        int dayPos, yearPos, yearLength, hourPos;
    } cases[] = {
        {"DD/MM/YYYY", "!99/99/9999;1; ", "DD/MM/YYYY", 1, 7, 4, -1},
        {"MM/DD/YY", "!99/99/99;1; ", "MM/DD/YY", 4, 7, 2, -1},
        {"HH:NN:SS", "!99:99:99;1; ", "HH:NN:SS", -1, -1, -1, 1},
        {"dd.mm.yyyy hh", "!99.99.9999 99;1; ", "DD'.'MM'.'YYYY' 'HH", 1, 7, 4, 12},
        // An escaped 9 is a fixed 9 of the text, escaped again in the mask; the backslash takes no place.
        {"\\9DD", "!\\999;1; ", "'9'DD", 2, -1, -1, -1},
    };
    for (const Case& c : cases) {
        TDateTimeElementsMaskPosEh pos;
        // This call returns the mask and also fills pos, which the place checks below read, so it
        // has to come before them.
        EXPECT_EQ(Rules::EditFormatToMask(c.format, pos), c.mask) << c.format;
        EXPECT_EQ(Rules::EditFormatToDisplayFormat(c.format), c.display) << c.format;
        EXPECT_EQ(pos[Rules::kDay].Pos, c.dayPos) << c.format;
        EXPECT_EQ(pos[Rules::kYear].Pos, c.yearPos) << c.format;
        EXPECT_EQ(pos[Rules::kYear].Length, c.yearLength) << c.format;
        EXPECT_EQ(pos[Rules::kHour].Pos, c.hourPos) << c.format;
    }
    // The template keeps a letter at each element place and a blank everywhere else. The escaped h
    // takes one blank place, so after YYYY come two blanks (the real space and the fixed h) and
    // then the single H that is left.
    EXPECT_EQ(Rules::PositionTemplate("dd.mm.yyyy \\hh"), "DD MM YYYY  H");
    // The locale writes month first with four-digit years.
    Rules rules;
    EXPECT_EQ(rules.DateOrder(), doMDY);
    EXPECT_EQ(rules.DateFormat(rules.LocaleFourDigitYear()), "MM/DD/YYYY");
}

// A refusal is an rtl::Exception whose message names the element or the place. The place counts
// from 1: in "DD-MM-YYYY hhh" the third h stands at 14.
TEST(DBDateTimeEditRules, WrongFormatsAreRefusedWithTheirMessages) {
    struct Case {
        const char* format;
        const char* message; // empty: accepted
    } cases[] = {
        {"DD-MM-YYYY h", "Invalid datetime format element length: \"H\""},
        {"DD-MM-YYYY hh", ""},
        {"DD-MM-YYYY hhh", "Element in EditFormat: \"DD-MM-YYYY hhh\" is too long. Pos: 14"},
        {"DD/DD", "Duplicating datetime format element: \"D\""},
        {"YYY", "Invalid datetime format element length: \"Y\""},
    };
    for (const Case& c : cases) {
        TDateTimeElementsMaskPosEh pos;
        // Declared anew for each case, so it stays empty when nothing is thrown. That is how the
        // accepted format is checked by the same comparison as the refused ones.
        std::string message;
        try {
            Rules::EditFormatToMask(c.format, pos);
        } catch (const rtl::Exception& e) {
            message = e.Message;
        }
        EXPECT_EQ(message, c.message) << c.format;
    }
}

// With 2026 as the current year the window runs from 1966 to 2065: 65 becomes 2065 while 66 goes
// back to 1966. Numbers of 100 and above are taken as full years and stay as they are.
TEST(DBDateTimeEditRules, TwoDigitYearsFallIntoTheWindowAroundTheCurrentYear) {
    struct Case {
        int typed, year;
    } cases[] = {{65, 2065}, {66, 1966}, {0, 2000}, {99, 1999}, {100, 100}, {2021, 2021}};
    for (const Case& c : cases) EXPECT_EQ(Rules::WidenYear(c.typed, kToday), c.year) << c.typed;
}

// With complete set, blank elements come from today and those out of range are pulled to the
// nearest valid one: month 13 becomes 12, 25:61 becomes 23:59, and day 30 of February becomes 28
// in 2021 but 29 in 2024. Without it, blank or impossible elements give Null. A time without a
// date lands on 1899-12-30, day zero of TDateTime.
TEST(DBDateTimeEditRules, CompletingFillsFromTodayAndClampsToTheMonth) {
    struct Case {
        const char* format;
        const char* text;
        bool complete;
        const char* value;
    } cases[] = {
        {"DD/MM/YYYY", "15/  /    ", true, "2026-06-15 00:00:00"},
        {"DD/MM/YYYY", "15/  /    ", false, "Null"},
        {"MM/DD/YY", "02/30/21", true, "2021-02-28 00:00:00"},
        {"MM/DD/YY", "02/30/24", true, "2024-02-29 00:00:00"},
        {"MM/DD/YY", "02/30/21", false, "Null"},
        {"MM/DD/YYYY", "13/05/2020", true, "2020-12-05 00:00:00"},
        {"HH:NN:SS", "25:61:07", true, "1899-12-30 23:59:07"},
        {"HH:NN:SS", "  :  :  ", false, "Null"},
        {"MM/DD/YYYY", "1x/05/2020", false, "Null"},
    };
    for (const Case& c : cases) {
        TDateTimeElementsMaskPosEh pos;
        Rules::EditFormatToMask(c.format, pos);
        rtl::Variant value;
        // The text is first cut into elements at the places the mask call found, then combined
        // into a value. The Null passed as the current value means there is no old date or time of
        // day to keep.
        Rules::ElementsToValue(Rules::ReadElements(c.text, pos, kToday), pos, c.complete, rtl::Null(), kToday, value);
        EXPECT_EQ(DateText(value), c.value) << c.format << " " << c.text << " " << c.complete;
    }
    // A date-only format keeps the time of day of the value it edits; a time-only one its date.
    TDateTimeElementsMaskPosEh date, time;
    Rules::EditFormatToMask("MM/DD/YYYY", date);
    Rules::EditFormatToMask("HH:NN", time);
    // Both parts are nonzero, so it shows which part each format leaves alone.
    const rtl::Variant current = rtl::Variant::FromDate(rtl::EncodeDate(2001, 5, 4) + rtl::EncodeTime(13, 45, 0, 0));
    rtl::Variant value;
    Rules::ElementsToValue(Rules::ReadElements("12/24/2002", date, kToday), date, true, current, kToday, value);
    EXPECT_EQ(DateText(value), "2002-12-24 13:45:00");
    // The same current value is passed again, not the result of the previous call, so the date
    // kept is 2001-05-04 and not 2002-12-24.
    Rules::ElementsToValue(Rules::ReadElements("08:05", time, kToday), time, true, current, kToday, value);
    EXPECT_EQ(DateText(value), "2001-05-04 08:05:00");
}

// Stepping changes one element and carries nothing into its neighbours: 23:00:00 stepped down at
// the minutes gives 23:59:00, with the hour untouched. A blank element starts at its lowest value,
// as the month does in the last case, and the others stay blank.
TEST(DBDateTimeEditRules, SteppingWrapsEachElementWithinItsRange) {
    Rules rules;
    struct Case {
        const char* format;
        const char* text;
        // The caret counts from 0, unlike the element places of the mask, which count from 1. In
        // "MM/DD/YYYY" caret 3 is therefore the first digit of the day.
        int caret;
        bool up;
        const char* result;
    } cases[] = {
        {"HH:NN:SS", "23:00:00", 0, true, "00:00:00"},
        {"HH:NN:SS", "23:00:00", 3, false, "23:59:00"},
        {"HH:NN:SS", "23:00:00", 2, true, "23:01:00"}, // on the separator: the element right of it
        {"MM/DD/YYYY", "01/31/2024", 3, true, "01/01/2024"},
        {"MM/DD/YYYY", "02/28/2024", 4, true, "02/29/2024"},
        {"MM/DD/YYYY", "12/01/2024", 0, true, "01/01/2024"},
        {"MM/DD/YYYY", "12/01/9999", 7, true, "12/01/0001"},
        {"MM/DD/YYYY", "12/01/0001", 6, false, "12/01/9999"},
        // A two-digit year wraps within its two digits.
        {"MM/DD/YY", "12/01/99", 7, true, "12/01/00"},
        {"MM/DD/YY", "12/01/00", 7, false, "12/01/99"},
        {"MM/DD/YYYY", "  /  /    ", 0, true, "01/  /    "},
    };
    for (const Case& c : cases) {
        std::string text;
        int first = 0, last = 0;
        // The element is found by the template's letters around the caret. The result says whether
        // there was a step, so a failed one ends the test before the text is compared.
        ASSERT_TRUE(rules.StepElement(c.text, Rules::PositionTemplate(c.format), c.caret, c.up, text, first, last))
            << c.text;
        EXPECT_EQ(text, c.result) << c.format << " " << c.text << " " << c.caret;
    }
    // The day wraps at 31 whatever the month: completing clamps it later.
    TDateTimeElementsMaskPosEh pos;
    Rules::EditFormatToMask("MM/DD/YYYY", pos);
    std::string text;
    int first = 0, last = 0;
    // February 2023 has 28 days, yet 29 steps to 30, since a step does not look at the month. The
    // value read from that text below is the 28th.
    rules.StepElement("02/29/2023", Rules::PositionTemplate("MM/DD/YYYY"), 3, true, text, first, last);
    EXPECT_EQ(text, "02/30/2023");
    rtl::Variant value;
    Rules::ElementsToValue(Rules::ReadElements(text, pos, kToday), pos, true, rtl::Null(), kToday, value);
    EXPECT_EQ(DateText(value), "2023-02-28 00:00:00");
}

// From the caret's element the jump goes to the next one, and from the last back to the first:
// caret 17 is in the seconds, so it lands on the month at 0 to 1.
TEST(DBDateTimeEditRules, TheSeparatorJumpsToTheNextElement) {
    Rules rules;
    const std::string tmpl = Rules::PositionTemplate("MM/DD/YYYY HH:NN:SS");
    const std::string text = "06/15/2026 10:20:30";
    struct Case {
        int caret;
        char separator;
        // Both ends count from 0 and are inclusive, so the four digits of the year are 6 to 9.
        int first, last;
    } cases[] = {{12, ':', 14, 15}, {0, '/', 3, 4}, {4, '/', 6, 9}, {15, ':', 17, 18}, {17, ':', 0, 1}};
    for (const Case& c : cases) {
        // Neither start value is a valid place, so a jump that left them unset would fail the
        // comparisons.
        int first = -1, last = -1;
        ASSERT_TRUE(rules.SeparatorJump(text, tmpl, c.caret, c.separator, first, last)) << c.caret;
        EXPECT_EQ(first, c.first) << c.caret;
        EXPECT_EQ(last, c.last) << c.caret;
    }
}

// A holder of an in-place edit that keeps the keys it is told to keep and logs the key-downs it sees.
class TDateEditHolderEh : public vcl::TCustomControl, public IInplaceEditHolderEh {
    VCL_CLASS(TDateEditHolderEh, vcl::TCustomControl)
public:
    using vcl::TCustomControl::TCustomControl;
    // A test fills Kept with the keys to hold back. Seen grows with every key-down in order of
    // arrival, the kept ones included.
    std::vector<uint16_t> Kept, Seen;

    bool InplaceEditCanModify(vcl::TWinControl*) override { return true; }
    void GetMouseDownInfo(gdi::TPoint& Pos, long& Time) override {
        Pos = {-100, -100};
        Time = 0;
    }
    void InplaceEditWndProc(vcl::TWinControl*, vcl::TMessage&) override {}
    void InplaceEditKeyDown(vcl::TWinControl*, uint16_t& Key, vcl::TShiftState) override {
        // Logged before the key may be cleared, otherwise a kept key would show up as 0.
        Seen.push_back(Key);
        // The key comes by reference, and setting it to 0 is the VCL way of saying it is used up;
        // the edit then does not act on it.
        if (std::find(Kept.begin(), Kept.end(), Key) != Kept.end()) Key = 0;
    }
    void InplaceEditKeyPress(vcl::TWinControl*, char32_t&) override {}
    void InplaceEditKeyUp(vcl::TWinControl*, uint16_t&, vcl::TShiftState) override {}
};

// Holds a date edit and a plain edit on one form. The second is there to take the focus, since
// leaving the date edit is what completes its text.
class DBDateTimeEditTest : public gridtest::DBEditFormTest {
protected:
    void SetUp() override {
        DBEditFormTest::SetUp();
        form->SetBounds(0, 0, 360, 300);
        // The form is the owner and frees the control with itself, so the tests delete nothing.
        edit = new TDBDateTimeEditEh(form);
        edit->SetParent(form);
        edit->Font()->SetName(gdi::kTestFontName);
        edit->Font()->SetHeight(-13);
        edit->SetBounds(8, 8, 180, 24);
        // Completing asks this hook for the current date, which keeps a typed "15" at June 2026.
        edit->Today = [] { return kToday; };
        other = new TDBEditEh(form);
        other->SetParent(form);
        other->SetBounds(8, 260, 100, 24);
    }
    void ShowAndFocus() { ShowForm(edit); }
    // Pumps after moving the focus, so that messages queued by the change are handled before a
    // test looks at the edit or posts the record.
    void Leave() {
        other->SetFocus();
        app->pump();
    }

    TDBDateTimeEditEh* edit = nullptr;
    TDBEditEh* other = nullptr;
};

TEST_F(DBDateTimeEditTest, TypingLeavesNullUntilCompleteAndLeavingCompletes) {
    EXPECT_EQ(edit->EditFormat(), "MM/DD/YYYY");
    ShowAndFocus();
    // Caret 3 is the first digit of the day in MM/DD/YYYY. Only the day gets typed, so the value
    // stays Null until leaving adds June and 2026 from today.
    edit->SetSelStart(3);
    injector->type("15");
    EXPECT_TRUE(rtl::VarIsNull(edit->Value()));
    Leave();
    EXPECT_EQ(DateText(edit->Value()), "2026-06-15 00:00:00");
    EXPECT_EQ(edit->EditText(), "06/15/2026");
    // Text set from code must be a date.
    EXPECT_THROW(edit->SetText("13/45/2020"), rtl::Exception);
    // The refused text leaves the former one in place. Setting from code does not clamp the month
    // to 12, as completing does.
    EXPECT_EQ(edit->EditText(), "06/15/2026");
}

// A refused edit format leaves the edit unmasked (it keeps the format it was given): it takes text as an ordinary
// edit does, separators and arrows included, and reads it as the platform reads a date.
TEST_F(DBDateTimeEditTest, ARefusedFormatLeavesAnOrdinaryEdit) {
    // The format is stored even though the call throws, while the mask ends up empty.
    EXPECT_THROW(edit->SetEditFormat("DD/DD"), rtl::Exception);
    EXPECT_EQ(edit->EditFormat(), "DD/DD");
    EXPECT_EQ(edit->EditMask(), "");
    ShowAndFocus();
    // Without a mask the text is read by the locale's rules, so the typed date has to use the
    // locale's own separator.
    const char sep = rtl::FormatSettings().DateSeparator;
    const std::string typed = std::string("3") + sep + "4" + sep + "2025";
    injector->type(typed);
    EXPECT_EQ(edit->EditText(), typed);
    // With no mask there are no element places, so Up has nothing to step and the text stays.
    injector->tap(wm::VK_UP);
    EXPECT_EQ(edit->EditText(), typed);
    // The locale writes the month first, so 3 and 4 are read as March 4.
    EXPECT_EQ(DateText(edit->Value()), "2025-03-04 00:00:00");
}

TEST_F(DBDateTimeEditTest, ABoundDateEditPostsTheDateAndKeepsTheTimeOfDay) {
    db::TQuery& q = OpenTable("ldData", "Draws", "Name char(10), Drawn datetime", {{"A", ""}});
    q.Edit();
    // Set through the field, because the edit shows only the date and the test needs a time of day
    // that its text never mentions.
    q.FieldByName("Drawn")->SetAsDateTime(rtl::EncodeDate(2001, 5, 4) + rtl::EncodeTime(13, 45, 0, 0));
    q.Post();
    edit->SetDataSource(source.get());
    edit->SetDataField("Drawn");
    EXPECT_EQ(edit->EditText(), "05/04/2001");
    ShowAndFocus();
    edit->SetSelStart(3);
    injector->tap(wm::VK_UP); // the day
    EXPECT_EQ(edit->EditText(), "05/05/2001");
    // After a step the whole element is selected: the two digits of the day, starting at 3.
    EXPECT_EQ(edit->SelStart(), 3);
    EXPECT_EQ(edit->SelLength(), 2);
    // Leaving comes before the post, so that the edited date has reached the record when it is
    // written.
    Leave();
    q.Post();
    EXPECT_EQ(rtl::FormatDateTime("yyyy-mm-dd hh:nn", q.FieldByName("Drawn")->AsDateTime()), "2001-05-05 13:45");
    // An emptied text posts Null.
    ShowAndFocus();
    // A wholly blank text stays Null on leaving. Today fills the gaps only once some element has
    // been typed.
    edit->SelectAll();
    injector->tap(wm::VK_DELETE);
    Leave();
    q.Post();
    EXPECT_TRUE(q.FieldByName("Drawn")->IsNull());
}

TEST_F(DBDateTimeEditTest, KeysAndTheWheelStepTheElementAndSeparatorsJump) {
    edit->SetKind(dtkDateTimeEh);
    edit->SetValue(rtl::Variant::FromDate(rtl::EncodeDate(2024, 2, 28) + rtl::EncodeTime(23, 0, 0, 0)));
    ShowAndFocus();
    EXPECT_EQ(edit->EditText(), "02/28/2024 23:00:00");
    // In "02/28/2024 23:00:00" the hour starts at 11. Stepping it up from 23 gives 00 and the date
    // stays on the 28th.
    edit->SetSelStart(11);
    injector->tap(wm::VK_UP);
    EXPECT_EQ(edit->EditText(), "02/28/2024 00:00:00");
    injector->type(":");
    EXPECT_EQ(edit->SelStart(), 14); // the minutes
    injector->tap(wm::VK_DOWN);
    EXPECT_EQ(edit->EditText(), "02/28/2024 00:59:00");
    edit->SetSelStart(3);
    injector->moveTo(edit->Handle(), {10, 10});
    // 120 is one notch of the wheel. It steps the element at the caret, the day, and not the one
    // under the pointer; 2024 is a leap year, so the 29th is a real date.
    injector->wheel(120);
    EXPECT_EQ(edit->EditText(), "02/29/2024 00:59:00");
    EXPECT_EQ(DateText(edit->Value()), "2024-02-29 00:59:00");
}

TEST_F(DBDateTimeEditTest, TheCalendarIsPickedByKeysAndByTheMouse) {
    edit->SetValue(rtl::Variant::FromDate(rtl::EncodeDate(2026, 3, 10) + rtl::EncodeTime(8, 30, 0, 0)));
    ShowAndFocus();
    injector->chord({wm::VK_MENU, wm::VK_DOWN});
    ASSERT_TRUE(edit->CalendarDroppedDown());
    TPopupMonthCalendarEh* calendar = edit->GetDropDownCalendar();
    // The edit keeps the focus while the calendar is open, so the keys tapped next arrive at the
    // edit and still move the calendar.
    EXPECT_EQ(wm::GetFocus(), edit->Handle());
    injector->tap(wm::VK_RIGHT); // a day on
    injector->tap(wm::VK_DOWN);  // a week on
    gdi::Bitmap* surface = app->surface(calendar->Handle());
    ASSERT_NE(surface, nullptr);
    gdi::testing::SaveTestPng(*surface, "dbdatetimeedit_calendar");
    injector->tap(wm::VK_RETURN);
    EXPECT_FALSE(edit->CalendarDroppedDown());
    // From the 10th one day and one week on is the 18th. The calendar picks just the date, and
    // 08:30 is carried over from the old value.
    EXPECT_EQ(DateText(edit->Value()), "2026-03-18 08:30:00");
    // A click on a day takes it.
    injector->chord({wm::VK_MENU, wm::VK_DOWN});
    ASSERT_TRUE(edit->CalendarDroppedDown());
    wm::MCHITTESTINFO hit{};
    bool clicked = false;
    // Looks for the 21st by asking the calendar what lies at points 3 pixels apart, so the test
    // does not depend on the size or layout of the day cells. Both loops end at the first hit.
    for (int y = 0; y < calendar->ClientHeight() && !clicked; y += 3)
        for (int x = 0; x < calendar->ClientWidth() && !clicked; x += 3) {
            // The structure carries the question in and the answer out, so it is cleared for every
            // point.
            hit = {};
            hit.pt = {x, y};
            wm::SendMessage(calendar->Handle(), wm::MCM_HITTEST, 0, reinterpret_cast<wm::LPARAM>(&hit));
            // The month is compared too, because a month calendar can also show days of the
            // neighbouring months.
            if (hit.uHit == wm::MCHT_CALENDARDATE && hit.st.wMonth == 3 && hit.st.wDay == 21) {
                injector->click(calendar->Handle(), {x, y});
                clicked = true;
            }
        }
    ASSERT_TRUE(clicked);
    app->pump();
    EXPECT_FALSE(edit->CalendarDroppedDown());
    EXPECT_EQ(DateText(edit->Value()), "2026-03-21 08:30:00");
}

TEST_F(DBDateTimeEditTest, ADragFromTheButtonIntoTheCalendarHandsTheMouseOver) {
    ShowAndFocus();
    TEditButtonControlEh* button = edit->EditButtonControls().at(0).EditButtonControl;
    injector->moveTo(edit->Handle(), {button->Left() + button->Width() / 2, button->Top() + button->Height() / 2});
    injector->press();
    ASSERT_TRUE(edit->CalendarDroppedDown());
    TPopupMonthCalendarEh* calendar = edit->GetDropDownCalendar();
    // While the mouse button is down the drop-down button holds the capture. Moving into the
    // calendar must take it away without closing the calendar.
    EXPECT_EQ(vcl::GetCaptureControl(), button);
    injector->moveTo(calendar->Handle(), {calendar->ClientWidth() / 2, calendar->ClientHeight() / 2});
    EXPECT_NE(vcl::GetCaptureControl(), button);
    EXPECT_TRUE(edit->CalendarDroppedDown());
    // Ends the drag, so the test does not finish with the mouse button still held.
    injector->release();
}

TEST_F(DBDateTimeEditTest, ARecentTextFitsTheTypedBeginningOfTheDate) {
    const char sep = rtl::FormatSettings().DateSeparator;
    // Built with the locale's separator.
    const std::string item = std::string("06") + sep + "15" + sep + "2026";
    ShowAndFocus();
    // The mask's blanks and the separators after the typed part do not count; the separators within do.
    struct Case {
        std::string typed;
        // "0616" shows as 06/16 and differs from the item in the day, so it is refused. "061"
        // gives 06/1, which begins the item, and an empty text fits any item.
        bool accept;
    } cases[] = {{"0", true}, {"06", true}, {"061", true}, {"0615", true}, {"0616", false}, {"07", false}, {"", true}};
    for (const Case& c : cases) {
        edit->SetSelStart(0);
        // Selects everything so that Delete wipes the previous case's digits; the caret then goes
        // back to 0, where typing starts.
        edit->SetSelLength(static_cast<int>(edit->EditText().size()));
        injector->tap(wm::VK_DELETE);
        edit->SetSelStart(0);
        if (!c.typed.empty()) injector->type(c.typed);
        // Starts as the opposite of what is expected, so the check passes only if the filter
        // really writes its answer.
        bool accept = !c.accept;
        edit->FilterMRUItem(item, accept);
        EXPECT_EQ(accept, c.accept) << "typed " << c.typed << ", shown " << edit->EditText();
    }
}

// In place, the holder sees the stepping and collapsing keys before the edit acts on them, and may keep them; a key
// the holder lets through steps once and is seen once.
TEST_F(DBDateTimeEditTest, AnInPlaceHolderSeesTheArrowKeysFirstAndMayKeepThem) {
    auto* holder = new TDateEditHolderEh(form);
    holder->SetParent(form);
    holder->SetBounds(200, 8, 100, 24);
    edit->SetValue(rtl::Variant::FromDate(rtl::EncodeDate(2024, 2, 28)));
    ShowAndFocus();
    edit->SetInplaceEditHolder(holder);
    // Being given a holder is what puts the edit into in-place mode.
    ASSERT_TRUE(edit->InplaceMode());
    edit->SetFocus();
    app->pump();
    edit->SetSelStart(3); // the day
    injector->tap(wm::VK_UP);
    EXPECT_EQ(edit->EditText(), "02/29/2024");
    // Exactly one entry: the key was offered to the holder once, although the edit also acted on
    // it.
    EXPECT_EQ(holder->Seen, std::vector<uint16_t>{wm::VK_UP});
    holder->Kept = {wm::VK_UP, wm::VK_LEFT};
    injector->tap(wm::VK_UP);
    EXPECT_EQ(edit->EditText(), "02/29/2024") << "the holder kept Up";
    // Down is not among the kept keys, so it still steps from 29 back to 28.
    injector->tap(wm::VK_DOWN);
    EXPECT_EQ(edit->EditText(), "02/28/2024");
    // Left on a selection of the element: kept by the holder, the selection stays.
    edit->SetSelStart(3);
    edit->SetSelLength(2);
    injector->tap(wm::VK_LEFT);
    EXPECT_EQ(edit->SelLength(), 2);
    // The second Up and the Left were kept and are logged all the same.
    EXPECT_EQ(holder->Seen, (std::vector<uint16_t>{wm::VK_UP, wm::VK_UP, wm::VK_DOWN, wm::VK_LEFT}));
    // Detached before the form frees both controls, so the edit does not hold on to a holder that
    // may go first.
    edit->SetInplaceEditHolder(nullptr);
}

} // namespace
