// The form of three sheets (scroll boxes holding panels) in a real window: the Qt backend on an X server of its own
// (Xvfb, with a window manager that frames windows). What the display shows is what the window layer drew, before
// and after a click on a tab; the pictures are saved for a person to look at.
#include "ControlBasesTestSupport.h"
#include "Statistics.form.h"
#include "XvfbTestSupport.h"

#include "platform/gdi/testing/Png.h"

namespace bases_test {
namespace {

using namespace xvfb_test;

class XvfbFormTest : public XvfbTest<TBasesForm> {
protected:
    XvfbFormTest() {
        RegisterTestClasses();
        Log().clear();
    }

    // The client area of the form as the display shows it once it has settled, and as the layer's surface holds it.
    std::pair<gdi::Bitmap, gdi::Bitmap> Shown() {
        qt::Pump();
        return {qt::GrabWindowSettled(form->Handle()), Drawn(form)};
    }
};

TEST_F(XvfbFormTest, TheFormOfThreeSheetsShowsInARealWindowAndTurnsItsPagesByClick) {
    form = TBasesForm::Make(Statistics_form);
    form->Show();
    ASSERT_TRUE(qt::WaitShown(form->Handle()));
    auto [display, drawn] = Shown();
    gdi::testing::SaveTestPng(display, "xvfb_lmd_statistics_trend");
    EXPECT_EQ(Differences(display, drawn), 0) << "the display shows what the layer drew";
    gdi::testing::SaveTestPng(qt::GrabScreen({0, 0, 1024, 768}), "xvfb_lmd_statistics_screen");

    auto* pages = dynamic_cast<TLMDPageControl*>(form->FindComponent("Pages"));
    ASSERT_NE(pages, nullptr);
    const gdi::TRect tab = pages->TabRects().at(2);
    qt::Click(pages->ClientToScreen({(tab.Left + tab.Right) / 2, (tab.Top + tab.Bottom) / 2}));
    qt::Pump();
    EXPECT_EQ(pages->ActivePageIndex(), 2);
    EXPECT_EQ(Log(), (Lines{"sheet-show Trend", "sheet-show Sums", "sheet-hide Trend"}));
    auto [sums, sumsDrawn] = Shown();
    gdi::testing::SaveTestPng(sums, "xvfb_lmd_statistics_sums");
    EXPECT_EQ(Differences(sums, sumsDrawn), 0);
    EXPECT_GT(Differences(sums, display), 0) << "another page shows";
}

} // namespace
} // namespace bases_test
