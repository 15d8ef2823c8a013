// A form with the labels, the information labels, the status bars and the simple panel in a real window: the Qt
// backend on an X server of its own (Xvfb, with a window manager that frames windows). The display shows what the
// window layer drew; the picture is saved for a person to look at.
#include "LabelsAndBars.form.h"
#include "LibraryControlsTestSupport.h"

#include "controls/ALStatusBar.h"
#include "platform/backend/qt/QtBackend.h"
#include "platform/backend/qt/testing/QtTestDriver.h"
#include "platform/gdi/testing/Png.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/wm/Backend.h"
#include "platform/wm/Window.h"

namespace bases_test {
namespace {

namespace qt = backend::qttest;

gdi::Bitmap Crop(const gdi::Bitmap& from, const gdi::TRect& r) {
    gdi::Bitmap out(r.Width(), r.Height(), 32);
    for (int y = 0; y < r.Height(); ++y)
        for (int x = 0; x < r.Width(); ++x) out.SetPixel(x, y, from.GetPixel(r.Left + x, r.Top + y));
    return out;
}

int Differences(const gdi::Bitmap& a, const gdi::Bitmap& b) {
    if (a.Width() != b.Width() || a.Height() != b.Height()) return -1;
    int n = 0;
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x) n += a.GetPixel(x, y) != b.GetPixel(x, y);
    return n;
}

TEST(LibraryControlsXvfb, TheLabelsAndBarsFormShowsInARealWindow) {
    EXPECT_EQ(qt::PlatformName(), "xcb") << "this test needs the X server Xvfb gives it";
    EXPECT_TRUE(qt::WaitForWindowManager(5000)) << "and a window manager for the desktop's frames";
    backend::QtBackend backend;
    wm::Initialize(backend);
    RegisterLibraryControls();
    RegisterClasses<TALStatusBar, TLabel, TComboBox>();
    auto* application = new TApplication(nullptr);
    TBasesForm* form = TBasesForm::Make(LabelsAndBars_form);
    form->Show();
    ASSERT_TRUE(qt::WaitShown(form->Handle()));
    qt::Pump();

    auto* bar = dynamic_cast<TLMDStatusBar*>(form->FindComponent("StatusBar"));
    auto* range = dynamic_cast<TALStatusBar*>(form->FindComponent("RangeBar"));
    ASSERT_NE(bar, nullptr);
    ASSERT_NE(range, nullptr);
    EXPECT_EQ(bar->Top() + bar->Height(), form->ClientHeight()) << "the main bar at the very bottom";
    EXPECT_EQ(range->Top() + range->Height(), bar->Top()) << "the draw-range bar just above it";

    const gdi::Bitmap display = qt::GrabWindow(form->Handle());
    gdi::TRect window;
    wm::GetWindowRect(form->Handle(), &window);
    const wm::TPoint origin = form->ClientToScreen({0, 0});
    const gdi::TRect client =
        gdi::Bounds(origin.X - window.Left, origin.Y - window.Top, form->ClientWidth(), form->ClientHeight());
    gdi::testing::SaveTestPng(display, "xvfb_labels_and_bars");
    EXPECT_EQ(Differences(display, Crop(*qt::Surface(form->Handle()), client)), 0) << "the display shows what the "
                                                                                      "layer drew";
    Free(form);
    Free(application);
    wm::Shutdown();
}

} // namespace
} // namespace bases_test
