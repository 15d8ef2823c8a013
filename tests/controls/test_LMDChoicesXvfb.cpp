// A form with check boxes, radio buttons and the two draw-range combo boxes, made from its description and shown in a
// real window: the Qt backend on an X server of its own. The display shows what the window layer drew; clicks through
// Qt check a box, move the radio choice and choose from a dropped-down list. The pictures are saved for a person to
// look at.
#include "ChoiceControlsTestSupport.h"
#include "Choices.form.h"
#include "XvfbTestSupport.h"

#include "controls/LMDComboBox.h"
#include "platform/gdi/testing/Png.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/wm/Queue.h"
#include "platform/wm/StdControls.h"

namespace choice_test {
namespace {

using namespace xvfb_test;

class XvfbChoicesTest : public XvfbTest<TChoiceForm> {
protected:
    XvfbChoicesTest() {
        RegisterClasses<TChoiceForm, TGroupBox, TLMDCheckBox, TLMDRadioButton, TLMDComboBox>();
        Log().clear();
    }
};

TEST_F(XvfbChoicesTest, TheFormOfCheckBoxesRadioButtonsAndComboBoxesShowsAndWorksThroughQt) {
    form = TChoiceForm::Make(Choices_form);
    auto* from = Find<TLMDComboBox>("From");
    Find<TLMDComboBox>("ToBox")->SetItemIndex(4);
    from->SetItemIndex(0);
    form->Show();
    ASSERT_TRUE(qt::WaitShown(form->Handle()));
    qt::Pump();
    const gdi::Bitmap shown = qt::GrabWindowSettled(form->Handle());
    gdi::testing::SaveTestPng(shown, "xvfb_lmd_choices");
    EXPECT_EQ(Differences(shown, Drawn(form)), 0) << "the display shows what the layer drew";
    EXPECT_EQ(Log(), Lines{}) << "loading and setting from code fire nothing";

    auto* gaps = Find<TLMDCheckBox>("Gaps");
    ClickOn(gaps, {6, gaps->Height() / 2});
    EXPECT_TRUE(gaps->Checked());
    auto* wheel = Find<TLMDRadioButton>("Wheel");
    ClickOn(wheel, {6, wheel->Height() / 2});
    EXPECT_TRUE(wheel->Checked());
    EXPECT_FALSE(Find<TLMDRadioButton>("Single")->Checked());
    EXPECT_EQ(Log(), (Lines{"change Gaps", "click Gaps", "click Wheel"}));

    Log().clear();
    ClickOn(from, {10, 5});
    ASSERT_TRUE(from->DroppedDown());
    ASSERT_TRUE(qt::WaitShown(from->ListHandle()));
    qt::Pump();
    gdi::TRect list;
    wm::GetWindowRect(from->ListHandle(), &list);
    gdi::TRect screen = list;
    gdi::TRect window;
    wm::GetWindowRect(form->Handle(), &window);
    gdi::UnionRect(screen, screen, window);
    gdi::testing::SaveTestPng(qt::GrabScreen(screen), "xvfb_lmd_choices_dropped");
    const int rows = static_cast<int>(wm::SendMessage(from->ListHandle(), wm::LB_GETITEMHEIGHT, 0, 0));
    gdi::TRect client;
    wm::GetClientRect(from->ListHandle(), &client);
    EXPECT_EQ(client.Height(), 20 * rows) << "twenty rows";
    gdi::TRect item;
    wm::SendMessage(from->ListHandle(), wm::LB_GETITEMRECT, 6, reinterpret_cast<wm::LPARAM>(&item));
    qt::Click(wm::testing::InputInjector::screenPoint(from->ListHandle(), {item.Left + 10, item.Top + 3}));
    qt::Pump();
    EXPECT_FALSE(from->DroppedDown());
    EXPECT_EQ(from->Text(), "2026007");
    EXPECT_EQ(Log(), (Lines{"change From"}));
    gdi::testing::SaveTestPng(qt::GrabWindow(form->Handle()), "xvfb_lmd_choices_chosen");
}

} // namespace
} // namespace choice_test
