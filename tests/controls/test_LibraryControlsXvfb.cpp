// A form with the labels, the information labels, the status bars and the simple panel in a real window: the Qt
// backend on an X server of its own (Xvfb, with a window manager that frames windows). The display shows what the
// window layer drew; the picture is saved for a person to look at.
#include "LabelsAndBars.form.h"
#include "LibraryControlsTestSupport.h"
#include "XvfbTestSupport.h"

#include "controls/ALStatusBar.h"
#include "platform/gdi/testing/Png.h"
#include "platform/vcl/StdCtrls.h"

namespace bases_test {
namespace {

using namespace xvfb_test;

class LibraryControlsXvfb : public XvfbTest<TBasesForm> {
protected:
    LibraryControlsXvfb() {
        RegisterLibraryControls();
        RegisterClasses<TALStatusBar, TLabel, TComboBox>();
    }
};

TEST_F(LibraryControlsXvfb, TheLabelsAndBarsFormShowsInARealWindow) {
    form = TBasesForm::Make(LabelsAndBars_form);
    form->Show();
    ASSERT_TRUE(qt::WaitShown(form->Handle()));
    qt::Pump();

    auto* bar = dynamic_cast<TLMDStatusBar*>(form->FindComponent("StatusBar"));
    auto* range = dynamic_cast<TALStatusBar*>(form->FindComponent("RangeBar"));
    ASSERT_NE(bar, nullptr);
    ASSERT_NE(range, nullptr);
    EXPECT_EQ(bar->Top() + bar->Height(), form->ClientHeight()) << "the main bar at the very bottom";
    EXPECT_EQ(range->Top() + range->Height(), bar->Top()) << "the draw-range bar just above it";

    const gdi::Bitmap display = qt::GrabWindowSettled(form->Handle());
    gdi::testing::SaveTestPng(display, "xvfb_labels_and_bars");
    EXPECT_EQ(Differences(display, Drawn(form)), 0) << "the display shows what the layer drew";
}

} // namespace
} // namespace bases_test
