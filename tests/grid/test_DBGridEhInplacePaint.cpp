// The in-place editor as it looks: a date cell open with its drop-down button at the right edge, and the month
// calendar dropped down right under it, on the headless window layer in the built-in test font, every pixel known;
// a PNG of the grid with the calendar open for a person to look at.
#include "GridTestSupport.h"

#include "grid/DBGridEhInplace.h"
#include "platform/backend/null/testing/InputInjector.h"
#include "platform/gdi/Font.h"
#include "platform/gdi/testing/PixelGrid.h"
#include "platform/gdi/testing/Png.h"
#include "platform/wm/InputCodes.h"
#include "platform/wm/MonthCal.h"
#include "platform/wm/Queue.h"
#include "platform/wm/Window.h"

using gridtest::GridTest;

namespace {

class GridEditorPaint : public gridtest::GridAppTest {
protected:
    // The colour at a screen point, read from the surface of the top-level window there.
    gdi::COLORREF ScreenPixel(wm::HWND topLevel, gdi::TPoint screen) {
        const gdi::TRect w = ScreenRect(topLevel);
        return app->surface(topLevel)->GetPixel(screen.X - w.Left, screen.Y - w.Top);
    }
};

} // namespace

TEST_F(GridEditorPaint, TheDateEditorShowsItsButtonAndTheCalendarDropsDownUnderIt) {
    OpenTable("ldData", "Draws", "Dates date, N1 smallint, N2 smallint",
              {{"1/3/2024", "5", "17"}, {"1/6/2024", "8", "23"}, {"1/10/2024", "11", "42"}});
    grid->SetOptions({dgEditing, dgTitles, dgIndicator, dgColumnResize, dgColLines, dgRowLines, dgTabs});
    PlaceGrid(300, 140);
    grid->Columns()->GetColumn(0)->SetWidth(110);
    host->Show();
    grid->SetFocus();
    app->pump();
    wm::testing::InputInjector input(*app);
    input.tap(wm::VK_F2);
    auto* editor = dynamic_cast<TDBGridInplaceEdit*>(grid->InplaceEditor());
    ASSERT_NE(editor, nullptr);
    ASSERT_TRUE(editor->Visible());
    app->pump();
    const wm::HWND form = host->Handle();
    // The button: the editor's right edge as wide as a scroll bar, a raised face with the black arrow in its middle.
    const gdi::TRect cell = grid->CellRect(1, grid->TopDataOffset());
    const gdi::TRect edit = ScreenRect(editor->Handle());
    gdi::TRect button = editor->Button()->BoundsRect();
    gdi::OffsetRect(button, edit.Left, edit.Top);
    EXPECT_EQ(button.Right, edit.Right);
    EXPECT_EQ(button.Width(), gdi::GetSystemMetrics(gdi::SM_CXVSCROLL));
    EXPECT_EQ(button.Height(), cell.Height());
    int black = 0, face = 0;
    for (int y = button.Top; y < button.Bottom; ++y)
        for (int x = button.Left; x < button.Right; ++x) {
            const gdi::COLORREF c = ScreenPixel(form, {x, y});
            black += c == gdi::ColorToRGB(gdi::clBlack);
            face += c == gdi::ColorToRGB(gdi::clBtnFace);
        }
    EXPECT_GE(black, 4) << "the arrow";
    EXPECT_GT(face, button.Width() * button.Height() / 2) << "the button's face";
    const gdi::COLORREF middle =
        ScreenPixel(form, {(button.Left + button.Right) / 2, (button.Top + button.Bottom) / 2});
    EXPECT_EQ(middle, gdi::ColorToRGB(gdi::clBlack)) << "the arrow sits in the middle";
    // The text stays left of the button.
    int textRight = -1;
    for (int y = edit.Top; y < edit.Bottom; ++y)
        for (int x = edit.Left; x < button.Left; ++x)
            if (ScreenPixel(form, {x, y}) == gdi::ColorToRGB(gdi::clBlack)) textRight = std::max(textRight, x);
    EXPECT_GT(textRight, edit.Left) << "the date's text";
    EXPECT_LT(textRight, button.Left);

    // Dropped down: the calendar's top-left corner at the editor's bottom-left, showing the cell's month.
    input.chord({wm::VK_MENU, wm::VK_DOWN});
    app->pump();
    TPopupMonthCalendarEh* calendar = editor->Calendar();
    ASSERT_TRUE(wm::IsWindowVisible(calendar->Handle()));
    const gdi::TRect drop = ScreenRect(calendar->Handle());
    EXPECT_EQ(drop.Left, edit.Left);
    EXPECT_EQ(drop.Top, edit.Bottom);
    gdi::Bitmap* surface = app->surface(calendar->Handle());
    ASSERT_NE(surface, nullptr);
    int dark = 0;
    for (int y = 0; y < surface->Height(); ++y)
        for (int x = 0; x < surface->Width(); ++x) dark += surface->GetPixel(x, y) == gdi::ColorToRGB(gdi::clBlack);
    EXPECT_GT(dark, 100) << "the month's days are drawn";
    // Around the days the calendar needs, a raised border as wide as its BorderWidth: an outer edge and an inner one.
    ASSERT_EQ(calendar->BorderWidth(), 2);
    gdi::TRect need{0, 0, 0, 0};
    wm::SendMessage(calendar->Handle(), wm::MCM_GETMINREQRECT, 0, reinterpret_cast<wm::LPARAM>(&need));
    EXPECT_EQ(drop.Width(), need.Width() + 4);
    EXPECT_EQ(drop.Height(), need.Height() + 4);
    EXPECT_EQ(calendar->ClientWidth(), need.Width());
    const int midX = surface->Width() / 2, midY = surface->Height() / 2;
    const int right = surface->Width() - 1, bottom = surface->Height() - 1;
    const struct {
        const char* what;
        gdi::TPoint at;
        int color;
    } ring[] = {
        {"outer edge, top", {midX, 0}, gdi::COLOR_3DLIGHT},
        {"outer edge, left", {0, midY}, gdi::COLOR_3DLIGHT},
        {"outer edge, right", {right, midY}, gdi::COLOR_3DDKSHADOW},
        {"outer edge, bottom", {midX, bottom}, gdi::COLOR_3DDKSHADOW},
        {"inner edge, top", {midX, 1}, gdi::COLOR_BTNHIGHLIGHT},
        {"inner edge, left", {1, midY}, gdi::COLOR_BTNHIGHLIGHT},
        {"inner edge, right", {right - 1, midY}, gdi::COLOR_BTNSHADOW},
        {"inner edge, bottom", {midX, bottom - 1}, gdi::COLOR_BTNSHADOW},
    };
    for (const auto& r : ring) EXPECT_EQ(surface->GetPixel(r.at.X, r.at.Y), gdi::GetSysColor(r.color)) << r.what;

    // The picture a person looks at: the form with the calendar over it, twice the size.
    SaveDropDownPicture(form, calendar->Handle(), "grid_editor_calendar");
}
