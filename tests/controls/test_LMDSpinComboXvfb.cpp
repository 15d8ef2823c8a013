// A form with two list combo boxes, two spin edits and a progress fill, made from its description and shown in a real
// window: the Qt backend on an X server of its own. The display shows what the window layer drew; a click through Qt
// drops a list down over the form's bottom edge without taking the activation from the form, a click on a row chooses
// it, and a click on the spin button steps. The pictures are saved for a person to look at.
#include "ControlBasesTestSupport.h"
#include "SpinCombo.form.h"
#include "XvfbTestSupport.h"

#include "controls/LMDListComboBox.h"
#include "controls/LMDProgressFill.h"
#include "controls/LMDSpinButton.h"
#include "controls/LMDSpinEdit.h"
#include "platform/gdi/testing/Png.h"
#include "platform/backend/null/testing/InputInjector.h"

namespace bases_test {
namespace {

using namespace xvfb_test;

class XvfbSpinComboTest : public XvfbTest<TBasesForm> {
protected:
    XvfbSpinComboTest() {
        RegisterTestClasses();
        RegisterClasses<TLMDListComboBox, TLMDSpinEdit, TLMDProgressFill>();
        Log().clear();
    }
};

TEST_F(XvfbSpinComboTest, TheListDropsDownOverTheFormsEdgeAndTheSpinButtonStepsThroughQt) {
    form = TBasesForm::Make(SpinCombo_form);
    auto* groups = Find<TLMDListComboBox>("Groups");
    auto* errors = Find<TLMDSpinEdit>("Errors");
    groups->SetText("3");
    Find<TLMDListComboBox>("Depth")->SetText("1");
    form->Show();
    ASSERT_TRUE(qt::WaitShown(form->Handle()));
    qt::Pump();
    const gdi::Bitmap shown = qt::GrabWindowSettled(form->Handle());
    gdi::testing::SaveTestPng(shown, "xvfb_spin_combo");
    EXPECT_EQ(Differences(shown, Drawn(form)), 0) << "the display shows what the layer drew";

    // The up part of the spin button: one step.
    TLMDSpinButton* b = errors->SpinButton();
    ClickOn(errors, {b->Left() + 2, b->Top() + 2});
    EXPECT_EQ(errors->Text(), "4");

    // The group count's list: 19 rows, far below the form's bottom edge.
    ClickOn(groups, {10, 8});
    ASSERT_TRUE(groups->Dropped());
    const wm::HWND list = groups->GetListBox()->Handle();
    ASSERT_TRUE(qt::WaitShown(list));
    qt::Pump();
    EXPECT_EQ(wm::GetActiveWindow(), form->Handle()) << "the list never takes the activation";
    gdi::TRect listRect, window;
    wm::GetWindowRect(list, &listRect);
    wm::GetWindowRect(form->Handle(), &window);
    EXPECT_GT(listRect.Bottom, window.Bottom) << "the list hangs over the form's edge";
    gdi::TRect screen = listRect;
    gdi::UnionRect(screen, screen, window);
    gdi::testing::SaveTestPng(qt::GrabScreen(screen), "xvfb_spin_combo_dropped");

    // A click on the row of "9" chooses it.
    const gdi::TRect item = groups->GetListBox()->ItemRect(7);
    qt::Click(wm::testing::InputInjector::screenPoint(list, {item.Left + 10, item.Top + 3}));
    qt::Pump();
    EXPECT_FALSE(groups->Dropped());
    EXPECT_EQ(groups->Text(), "9");
    EXPECT_TRUE(groups->Focused());
    gdi::testing::SaveTestPng(qt::GrabWindow(form->Handle()), "xvfb_spin_combo_chosen");
}

} // namespace
} // namespace bases_test
