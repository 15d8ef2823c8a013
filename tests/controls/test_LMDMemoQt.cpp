// A memo with both scroll bars in the system look, in a real window through the Qt backend (offscreen): the theme is
// the tests' stand-in, which draws each scroll-bar part in plain colours of its own. The pointer (moved through Qt)
// rests on the vertical bar's thumb, which shows its hot state. Saved as a PNG for a person to look at.
#include "FakeThemeDrawing.h"

#include "controls/LMDMemo.h"
#include "controls/LMDSpinButton.h"
#include "platform/gdi/testing/Png.h"
#include "tests/platform/backend/qt/QtFormSupport.h"

#include <string>

namespace {

using controls_test::FakeThemeDrawing;
using qt_test::QtFormTest;
using vcl::TPoint;
using vcl::TWinControl;
namespace qt = backend::qttest;

class QtMemo : public QtFormTest {};

TEST_F(QtMemo, AMemoWithThemedScrollBarsShowsThroughQt) {
    FakeThemeDrawing theme;
    qt_test::TTestForm* form = showForm("Notes", 60, 40, 260, 180, "bsSizeable", "  Font.Name = 'Arial'\n");
    auto* memo = new TLMDMemo(form);
    memo->SetBounds(10, 10, 240, 160);
    memo->SetParent(form);
    memo->SetWordWrap(false);
    std::string text;
    for (int i = 1; i <= 40; ++i)
        text += "Draw " + std::to_string(i) + ":  3  11  17  24  38  45   bonus 7, a long row to scroll sideways\r\n";
    memo->Lines()->SetTextStr(text);
    memo->SetScrollBars(LMDMemo::skBoth);
    pump();
    TLMDScrollBar* v = memo->VertBar();
    TLMDScrollBar* h = memo->HorzBar();
    ASSERT_TRUE(v && h);
    memo->ScrollDown(12);
    pump();
    qt::MoveTo(qt_test::ScreenPointOf(v->Thumb(), {5, 3}));
    ASSERT_TRUE(runUntil([&] { return v->Thumb()->Hot(); }));
    pump();

    const gdi::Bitmap shown = qt::GrabWindow(form->Handle());
    const TPoint formAt = form->ClientOrigin();
    // The memo three times as large, so that the bars' parts can be seen.
    const TPoint memoAt = memo->ClientOrigin();
    const int mx = memoAt.X - formAt.X, my = memoAt.Y - formAt.Y;
    gdi::Bitmap large(3 * memo->Width(), 3 * memo->Height(), 32);
    for (int y = 0; y < large.Height(); ++y)
        for (int x = 0; x < large.Width(); ++x) large.SetPixel(x, y, shown.GetPixel(mx - 2 + x / 3, my - 2 + y / 3));
    gdi::testing::SaveTestPng(large, "memo_themed_scroll_bars_qt");
    auto pixel = [&](TWinControl* control, TPoint p) {
        const TPoint at = control->ClientOrigin();
        return shown.GetPixel(at.X - formAt.X + p.X, at.Y - formAt.Y + p.Y);
    };
    EXPECT_TRUE(v->UseXP() && h->UseXP());
    // The hot thumb of the vertical bar, the normal one of the horizontal bar, and the horizontal track after it.
    EXPECT_EQ(pixel(v->Thumb(), {2, 2}), FakeThemeDrawing::FaceColour(2));
    EXPECT_EQ(pixel(h->Thumb(), {2, 2}), FakeThemeDrawing::FaceColour(1));
    EXPECT_EQ(pixel(h, {h->Thumb()->Left() + h->Thumb()->Width() + 2, 8}), FakeThemeDrawing::TrackColour(1));
    // The down arrow of the vertical bar: its face and its arrow in the middle.
    TLMDSpinButton* down = v->IncButton();
    EXPECT_EQ(pixel(v, {down->Left() + 3, down->Top() + 3}), FakeThemeDrawing::FaceColour(5));
}

} // namespace
