// The month calendar, the shape and the scroll bar: the calendar's hit codes and a date picked by mouse and by keys,
// its pixels; a shape's outline and fill; a scroll bar worked with the mouse.
#include "StdCtrlsTestSupport.h"

#include "platform/gdi/testing/PixelGrid.h"
#include "platform/gdi/testing/Png.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/wm/MonthCal.h"

namespace ctltest {
namespace {

class MonthCalTest : public StdCtrlsTest {
protected:
    MonthCalTest() { RegisterClasses<TMonthCalendar, TShape, TScrollBar>(); }

    // A calendar on 3/14/2024 (a Thursday), today being 3/5/2024.
    TMonthCalendar* ShowCalendar() {
        Show(R"(object Root: TTestRoot
  Width = 260
  Height = 220
  Color = clBtnFace
  Font.Name = 'Test Box'
  object Cal: TMonthCalendar
    Left = 8
    Top = 8
    AutoSize = True
    OnClick = Clicked
  end
end
)");
        cal = Find<TMonthCalendar>("Cal");
        wm::SYSTEMTIME today;
        today.wYear = 2024, today.wMonth = 3, today.wDay = 5;
        wm::SendMessage(cal->Handle(), wm::MCM_SETTODAY, 0, reinterpret_cast<wm::LPARAM>(&today));
        cal->SetDate(rtl::EncodeDate(2024, 3, 14));
        app.pump();
        Log().clear();
        return cal;
    }
    wm::MCHITTESTINFO Hit(TPoint p) {
        wm::MCHITTESTINFO info;
        info.pt = p;
        wm::SendMessage(cal->Handle(), wm::MCM_HITTEST, 0, reinterpret_cast<wm::LPARAM>(&info));
        return info;
    }
    // The client point of a day shown in the current page (searched through the hit test).
    TPoint DayPoint(int month, int day) {
        TRect r;
        wm::GetClientRect(cal->Handle(), &r);
        for (int y = 0; y < r.Bottom; y += 2)
            for (int x = 0; x < r.Right; x += 2) {
                const wm::MCHITTESTINFO h = Hit({x, y});
                if ((h.uHit & 0xFFFF) == 1 && (h.uHit & wm::MCHT_CALENDAR) && h.st.wMonth == month && h.st.wDay == day)
                    return {x + 4, y + 4};
            }
        ADD_FAILURE() << "no day " << month << "/" << day;
        return {};
    }
    std::string DateText() { return rtl::DateToStr(cal->Date()); }

    TMonthCalendar* cal = nullptr;
};

TEST_F(MonthCalTest, HitCodesNameThePartsOfTheCalendar) {
    ShowCalendar();
    TRect need;
    ASSERT_TRUE(wm::SendMessage(cal->Handle(), wm::MCM_GETMINREQRECT, 0, reinterpret_cast<wm::LPARAM>(&need)));
    // AutoSize: the control is the size the month needs.
    EXPECT_EQ(cal->ClientWidth(), need.Width());
    EXPECT_EQ(cal->ClientHeight(), need.Height());
    const int w = need.Width();
    struct Case {
        TPoint p;
        UINT hit;
    };
    const Case cases[] = {
        {{4, 4}, wm::MCHT_TITLEBTNPREV},
        {{w - 5, 4}, wm::MCHT_TITLEBTNNEXT},
        {{w + 5, 4}, wm::MCHT_NOWHERE},
    };
    for (const Case& c : cases) EXPECT_EQ(Hit(c.p).uHit, c.hit) << c.p.X << "," << c.p.Y;
    // Walking down the middle column meets the title, the day names, the days and the today line in that order.
    std::vector<UINT> parts;
    for (int y = 0; y < need.Height(); ++y) {
        UINT h = Hit({w / 2, y}).uHit;
        if (h == wm::MCHT_CALENDARDATEPREV || h == wm::MCHT_CALENDARDATENEXT) h = wm::MCHT_CALENDARDATE;
        if (h == wm::MCHT_TITLEMONTH || h == wm::MCHT_TITLEYEAR) h = wm::MCHT_TITLEBK;
        if (h == wm::MCHT_CALENDARBK) continue;
        if (parts.empty() || parts.back() != h) parts.push_back(h);
    }
    EXPECT_EQ(parts,
              (std::vector<UINT>{wm::MCHT_TITLEBK, wm::MCHT_CALENDARDAY, wm::MCHT_CALENDARDATE, wm::MCHT_TODAYLINK}));
    // Days of the months beside this one are marked as such, with their dates.
    const wm::MCHITTESTINFO first = Hit(DayPoint(2, 29));
    EXPECT_EQ(first.uHit, wm::MCHT_CALENDARDATEPREV);
    EXPECT_EQ(first.st.wDay, 29);
    EXPECT_EQ(Hit(DayPoint(4, 1)).uHit, wm::MCHT_CALENDARDATENEXT);
    EXPECT_EQ(Hit(DayPoint(3, 14)).uHit, wm::MCHT_CALENDARDATE);
}

TEST_F(MonthCalTest, ADateIsPickedWithTheMouse) {
    ShowCalendar();
    input.click(cal->Handle(), DayPoint(3, 21));
    EXPECT_EQ(DateText(), "3/21/2024");
    EXPECT_EQ(Events(), Lines{"click Cal"});
    // A grey day of the next month turns the page to it.
    input.click(cal->Handle(), DayPoint(4, 2));
    EXPECT_EQ(DateText(), "4/2/2024");
    // The arrow buttons turn pages, keeping the day where the month has it.
    cal->SetDate(rtl::EncodeDate(2024, 1, 31));
    input.click(cal->Handle(), {4, 4});
    EXPECT_EQ(DateText(), "12/31/2023");
    input.click(cal->Handle(), {cal->ClientWidth() - 5, 4});
    input.click(cal->Handle(), {cal->ClientWidth() - 5, 4});
    EXPECT_EQ(DateText(), "2/29/2024");
    // The today line picks today.
    TRect r;
    wm::GetClientRect(cal->Handle(), &r);
    int y = r.Bottom - 1;
    while (y > 0 && Hit({r.Right / 2, y}).uHit != wm::MCHT_TODAYLINK) --y;
    input.click(cal->Handle(), {r.Right / 2, y});
    EXPECT_EQ(DateText(), "3/5/2024");
    // Setting the date from code fires nothing.
    Log().clear();
    cal->SetDate(rtl::EncodeDate(2025, 7, 4));
    EXPECT_EQ(Events(), Lines{});
    EXPECT_THROW(cal->SetDate(rtl::EncodeDate(1500, 1, 1)), rtl::EConvertError);
}

TEST_F(MonthCalTest, ADateIsPickedWithTheKeys) {
    ShowCalendar();
    cal->SetFocus();
    app.pump();
    struct Step {
        std::vector<wm::BYTE> keys;
        const char* date;
    };
    const Step steps[] = {
        {{wm::VK_RIGHT}, "3/15/2024"}, {{wm::VK_DOWN}, "3/22/2024"}, {{wm::VK_UP}, "3/15/2024"},
        {{wm::VK_LEFT}, "3/14/2024"},  {{wm::VK_END}, "3/31/2024"},  {{wm::VK_NEXT}, "4/30/2024"},
        {{wm::VK_HOME}, "4/1/2024"},   {{wm::VK_PRIOR}, "3/1/2024"}, {{wm::VK_CONTROL, wm::VK_NEXT}, "3/1/2025"},
        {{wm::VK_LEFT}, "2/28/2025"},
    };
    for (const Step& s : steps) {
        if (s.keys.size() == 1)
            input.tap(s.keys[0]);
        else
            input.chord({s.keys[0], s.keys[1]});
        EXPECT_EQ(DateText(), s.date);
    }
}

TEST_F(MonthCalTest, TheCalendarLooksRight) {
    ShowCalendar();
    gdi::testing::SaveTestPng(*surface(), "MonthCalendar");
    const TPoint origin{8, 8};
    auto at = [&](TPoint p) { return surface()->GetPixel(origin.X + p.X, origin.Y + p.Y); };
    // The title in the caption colour; the selected day filled with it; today framed in red.
    EXPECT_EQ(at({cal->ClientWidth() / 2, 1}), gdi::ColorToRGB(gdi::clActiveCaption));
    const TPoint selected = DayPoint(3, 14);
    EXPECT_EQ(at({selected.X - 3, selected.Y - 3}), gdi::ColorToRGB(gdi::clActiveCaption));
    const TPoint today = DayPoint(3, 5);
    bool red = false;
    for (int dy = -6; dy < 12 && !red; ++dy)
        for (int dx = -6; dx < 20 && !red; ++dx) red = at({today.X + dx, today.Y + dy}) == gdi::RGB(255, 0, 0);
    EXPECT_TRUE(red);
    // The arrow button at the left of the title: raised in the button face, a black arrow pointing left.
    EXPECT_PIXELS(*surface(), gdi::Rect(origin.X + 2, origin.Y + 2, origin.X + 10, origin.Y + 4),
                  ({{gdi::clBtnFace, '.'},
                    {gdi::clWhite, 'W'},
                    {gdi::clBtnShadow, 'S'},
                    {gdi::clBlack, 'K'},
                    {gdi::cl3DDkShadow, 'D'},
                    {gdi::clBtnHighlight, 'H'}}),
                  "........\n"
                  ".WWWWWWW\n");
}

TEST_F(MonthCalTest, AShapeIsOutlinedInItsPenAndFilledWithItsBrush) {
    Show(R"(object Root: TTestRoot
  Width = 40
  Height = 20
  Color = clWhite
  object Box: TShape
    Left = 1
    Top = 1
    Width = 6
    Height = 5
    Brush.Color = clRed
  end
  object Dot: TShape
    Left = 10
    Top = 1
    Width = 9
    Height = 5
    Shape = stSquare
    Pen.Color = clBlue
  end
end
)");
    EXPECT_PIXELS(*surface(), gdi::Rect(0, 0, 20, 7),
                  ({{gdi::clWhite, '.'}, {gdi::clBlack, 'K'}, {gdi::clRed, 'R'}, {gdi::clBlue, 'B'}}),
                  "....................\n"
                  ".KKKKKK.....BBBBB...\n"
                  ".KRRRRK.....B...B...\n"
                  ".KRRRRK.....B...B...\n"
                  ".KRRRRK.....B...B...\n"
                  ".KKKKKK.....BBBBB...\n"
                  "....................\n");
    // A new brush colour repaints it.
    Find<TShape>("Box")->Brush()->SetColor(gdi::clBlue);
    app.pump();
    EXPECT_EQ(surface()->GetPixel(3, 3), gdi::ColorToRGB(gdi::clBlue));
}

TEST_F(MonthCalTest, AScrollBarMovesByItsStepsAndStaysInItsRange) {
    Show(R"(object Root: TTestRoot
  Width = 200
  Height = 60
  object Bar: TScrollBar
    Left = 10
    Top = 10
    Width = 150
    Max = 50
    LargeChange = 10
    SmallChange = 2
    OnChange = Changed
  end
end
)");
    auto* bar = Find<TScrollBar>("Bar");
    const int h = bar->Height();
    input.click(bar->Handle(), {h / 2, h / 2}); // the left arrow at 0: nothing
    EXPECT_EQ(bar->Position(), 0);
    EXPECT_EQ(Events(), Lines{});
    input.click(bar->Handle(), {bar->Width() - h / 2, h / 2}); // right arrow
    EXPECT_EQ(bar->Position(), 2);
    input.click(bar->Handle(), {bar->Width() - h - 5, h / 2}); // the shaft right of the thumb
    EXPECT_EQ(bar->Position(), 12);
    EXPECT_EQ(Events(), (Lines{"change Bar", "change Bar"}));
    int track = -1;
    bar->OnScroll = [&](TObject*, TScrollCode code, int& pos) {
        if (code == scPageDown) pos = 49; // a handler may change where it goes
        track = pos;
    };
    input.click(bar->Handle(), {bar->Width() - h - 5, h / 2});
    EXPECT_EQ(bar->Position(), 49);
    EXPECT_EQ(track, 49);
    bar->SetPageSize(10);
    EXPECT_EQ(bar->Position(), 41); // the page still fits
    EXPECT_THROW(bar->SetMax(5), rtl::EInvalidOperation);
    EXPECT_THROW(bar->SetPageSize(60), rtl::EInvalidOperation);
    EXPECT_EQ(bar->Max(), 50);
}

} // namespace
} // namespace ctltest
