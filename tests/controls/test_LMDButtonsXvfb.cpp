// The game selection window's navigator, a speed button and a filter panel's dock button, made from a description and
// shown in a real window: the Qt backend on an X server of its own. The display shows what the window layer drew;
// clicks through Qt reach both buttons. The picture is saved for a person to look at.
#include "Buttons.form.h"
#include "GraphicButtonsTestSupport.h"
#include "XvfbTestSupport.h"

#include "controls/LMDDBBtn.h"
#include "controls/LMDDockButton.h"
#include "controls/LMDSpeedButton.h"
#include "platform/gdi/testing/Png.h"

namespace buttons_test {
namespace {

using namespace xvfb_test;

class XvfbButtonsTest : public XvfbTest<TButtonsForm> {
protected:
    XvfbButtonsTest() {
        RegisterClasses<TButtonsForm, TLMDDBNavigator, TLMDSpeedButton, TLMDDockButton>();
        Log().clear();
    }
};

TEST_F(XvfbButtonsTest, TheNavigatorAndTheButtonsShowAndClickThroughQt) {
    form = TButtonsForm::Make(Buttons_form);
    form->Show();
    ASSERT_TRUE(qt::WaitShown(form->Handle()));
    qt::Pump();
    const gdi::Bitmap shown = qt::GrabWindowSettled(form->Handle());
    gdi::testing::SaveTestPng(shown, "xvfb_lmd_buttons");
    EXPECT_EQ(Differences(shown, Drawn(form)), 0) << "the display shows what the layer drew";

    auto* nav = dynamic_cast<TLMDDBNavigator*>(form->FindComponent("Nav"));
    ASSERT_NE(nav, nullptr);
    EXPECT_EQ(nav->Button(nbPrior)->BoundsRect(), (gdi::TRect{70, 0, 140, 26}));
    EXPECT_FALSE(nav->Button(nbFirst)->Enabled()) << "no data source: nothing to move";

    ClickOn(dynamic_cast<TControl*>(form->FindComponent("Speed")), {30, 12});
    ClickOn(dynamic_cast<TControl*>(form->FindComponent("Def")), {35, 11});
    EXPECT_EQ(Log(), (Lines{"click Speed", "click Def"}));
}

} // namespace
} // namespace buttons_test
