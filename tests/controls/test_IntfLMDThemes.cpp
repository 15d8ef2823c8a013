// Switching the themed look of the controls of a parent at once.
#include "ControlsTestSupport.h"
#include "controls/IntfLMDThemes.h"
#include "platform/vcl/Controls.h"

#include <gtest/gtest.h>

namespace {

// A control with a theme switch.
class TThemed : public vcl::TCustomControl, public ILMDThemes {
    VCL_CLASS(TThemed, vcl::TCustomControl)
public:
    using vcl::TCustomControl::TCustomControl;
    // Starts on, so that a call switching it off leaves a visible trace.
    bool ctlXP = true;
    bool GetCtlXP() override { return ctlXP; }
    void SetCtlXP(bool Value) override { ctlXP = Value; }
    bool ControlSupportsXP() override { return true; }
};

// Parent and child both own controls by the same owner; only the parent link differs, and the
// grandchild, hung on the child, keeps its value.
TEST(LMDSetCtlXP, ReachesTheDirectChildrenOfAControl) {
    vcl::TWinControl parent(nullptr);
    auto* child = new TThemed(&parent);
    child->SetParent(&parent);
    auto* grandchild = new TThemed(&parent);
    grandchild->SetParent(child);
    auto* plain = new vcl::TWinControl(&parent);
    plain->SetParent(&parent);

    LMDSetCtlXP(&parent, false);
    EXPECT_FALSE(child->ctlXP);
    EXPECT_TRUE(grandchild->ctlXP) << "only direct children";
    // A null parent is accepted and changes nothing. The cast chooses between the overload for
    // controls and the one for forms.
    LMDSetCtlXP(static_cast<vcl::TWinControl*>(nullptr), true);
    EXPECT_FALSE(child->ctlXP);
}

// Given a form, the call goes by ownership instead of parent, which is how it gets to the control
// inside the panel.
TEST(LMDSetCtlXP, ReachesEveryControlTheFormOwnsInsidePanelsToo) {
    controls_test::FrameworkApp framework;
    vcl::TForm* form = nullptr;
    framework.application->CreateForm(form);
    auto* panel = new TThemed(form);
    panel->SetParent(form);
    auto* inside = new TThemed(form);
    inside->SetParent(panel);
    // Owned by the form but without the interface, so it has to be skipped.
    auto* plain = new vcl::TWinControl(form);
    plain->SetParent(form);
    LMDSetCtlXP(form, false);
    EXPECT_FALSE(panel->ctlXP);
    EXPECT_FALSE(inside->ctlXP);
    LMDSetCtlXP(static_cast<vcl::TCustomForm*>(nullptr), true);
    EXPECT_FALSE(inside->ctlXP);
}

} // namespace
