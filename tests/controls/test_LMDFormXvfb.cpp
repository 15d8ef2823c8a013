// The form of three sheets (scroll boxes holding panels) in a real window: the Qt backend on an X server of its own
// (Xvfb, with a window manager that frames windows). What the display shows is what the window layer drew, before
// and after a click on a tab; the pictures are saved for a person to look at.
#include "ControlBasesTestSupport.h"
#include "Statistics.form.h"

#include "platform/backend/qt/QtBackend.h"
#include "platform/backend/qt/testing/QtTestDriver.h"
#include "platform/gdi/testing/Png.h"
#include "platform/wm/Backend.h"
#include "platform/wm/Window.h"

namespace bases_test {
namespace {

namespace qt = backend::qttest;

// The part of a bitmap in a rectangle.
gdi::Bitmap Crop(const gdi::Bitmap& from, const gdi::TRect& r) {
    gdi::Bitmap out(r.Width(), r.Height(), 32);
    for (int y = 0; y < r.Height(); ++y)
        for (int x = 0; x < r.Width(); ++x) out.SetPixel(x, y, from.GetPixel(r.Left + x, r.Top + y));
    return out;
}

// How many pixels of two bitmaps of one size differ.
int Differences(const gdi::Bitmap& a, const gdi::Bitmap& b) {
    if (a.Width() != b.Width() || a.Height() != b.Height()) return -1;
    int n = 0;
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x) n += a.GetPixel(x, y) != b.GetPixel(x, y);
    return n;
}

class XvfbFormTest : public ::testing::Test {
protected:
    XvfbFormTest() {
        EXPECT_EQ(qt::PlatformName(), "xcb") << "this test needs the X server Xvfb gives it";
        EXPECT_TRUE(qt::WaitForWindowManager(5000)) << "and a window manager for the desktop's frames";
        wm::Initialize(backend);
        RegisterTestClasses();
        Log().clear();
        application = new TApplication(nullptr);
    }
    ~XvfbFormTest() override {
        Free(form);
        Free(application);
        wm::Shutdown();
    }

    // The client area of the form as the display shows it, and as the layer's surface holds it.
    std::pair<gdi::Bitmap, gdi::Bitmap> Shown() {
        qt::Pump();
        const gdi::Bitmap display = qt::GrabWindow(form->Handle());
        gdi::TRect window;
        wm::GetWindowRect(form->Handle(), &window);
        const wm::TPoint origin = form->ClientToScreen({0, 0});
        const gdi::TRect client =
            gdi::Bounds(origin.X - window.Left, origin.Y - window.Top, form->ClientWidth(), form->ClientHeight());
        return {display, Crop(*qt::Surface(form->Handle()), client)};
    }

    backend::QtBackend backend;
    TApplication* application = nullptr;
    TBasesForm* form = nullptr;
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
