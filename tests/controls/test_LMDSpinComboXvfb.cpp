// A form with two list combo boxes, two spin edits and a progress fill, made from its description and shown in a real
// window: the Qt backend on an X server of its own. The display shows what the window layer drew; a click through Qt
// drops a list down over the form's bottom edge without taking the activation from the form, a click on a row chooses
// it, and a click on the spin button steps. A person's pointer (through the X server) resting on the open list leaves
// it open under a window manager whose focus follows the pointer, until a click, a key, or the keyboard leaving the
// program closes it. The pictures are saved for a person to look at.
#include "ControlBasesTestSupport.h"
#include "SpinCombo.form.h"
#include "XvfbTestSupport.h"

#include "controls/LMDListComboBox.h"
#include "controls/LMDProgressFill.h"
#include "controls/LMDSpinButton.h"
#include "controls/LMDSpinEdit.h"
#include "platform/gdi/testing/Png.h"
#include "platform/backend/null/testing/InputInjector.h"

#include <cstdlib>
#include <functional>
#include <string>

namespace bases_test {
namespace {

using namespace xvfb_test;

// Input as the X server gets a person's (xdotool, through XTEST): the real pointer moves, and the window manager sees
// it.
void SpinComboXvfb_Xdotool(const std::string& args) {
    ASSERT_EQ(std::system(("xdotool " + args + " >/dev/null 2>&1").c_str()), 0) << "xdotool " << args;
}

std::string SpinComboXvfb_MoveTo(wm::TPoint screen) {
    return "mousemove " + std::to_string(screen.X) + " " + std::to_string(screen.Y) + " ";
}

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

// The twm of these tests gives the keyboard to the window under the pointer: as the pointer leaves the form's frame
// for the open list (a pop-up no window manager focuses), the keyboard would follow it there. The list stays open
// while the pointer moves over it and rests on a row, and while it rests on the bare desktop, until a click or a key
// chooses or cancels, or another program takes the keyboard.
TEST_F(XvfbSpinComboTest, TheOpenListStaysUnderAPersonsRestingPointerUntilAClickAKeyOrTheKeyboardLeaves) {
    ASSERT_EQ(std::system("command -v xdotool >/dev/null"), 0) << "xdotool talks to the X server as a person's devices";
    form = TBasesForm::Make(SpinCombo_form);
    auto* groups = Find<TLMDListComboBox>("Groups");
    form->Show();
    ASSERT_TRUE(qt::WaitShown(form->Handle()));
    qt::Pump();
    std::unique_ptr<qt::ForeignWindow> other;
    struct Case {
        const char* how;
        std::function<void()> act;
        const char* text; // the box's text afterwards ("3" before)
        bool keptActive;  // the form kept the activation throughout
    };
    const Case cases[] = {
        {"a click on the row", [] { SpinComboXvfb_Xdotool("click 1"); }, "6", true},
        {"Down and Enter", [] { SpinComboXvfb_Xdotool("key Down Return"); }, "7", true},
        {"Escape", [] { SpinComboXvfb_Xdotool("key Escape"); }, "3", true},
        {"a rest on the bare desktop, then a click on the form beside the list",
         [&] {
             SpinComboXvfb_Xdotool(SpinComboXvfb_MoveTo({1020, 760}));
             qt::RunFor(300);
             EXPECT_TRUE(groups->Dropped()) << "the pointer away from the program leaves the keyboard with it";
             SpinComboXvfb_Xdotool(SpinComboXvfb_MoveTo(form->ClientToScreen({260, 80})) + "sleep 0.1 click 1");
         },
         "3", true},
        // (The closed list leaves the pointer over the form's frame, and the window manager gives the form the
        // keyboard again.)
        {"another program takes the keyboard",
         [&] {
             other = std::make_unique<qt::ForeignWindow>(gdi::TRect{900, 10, 1000, 60});
             other->TakeFocus();
         },
         "3", false},
    };
    bool pictured = false;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        groups->SetText("3");
        // The arrow clicked with the real pointer: the window manager gives the form the keyboard as it enters.
        const TControl* arrow = groups->CustomButtons()->GetItem(0)->Button();
        SpinComboXvfb_Xdotool(SpinComboXvfb_MoveTo(groups->ClientToScreen({arrow->Left() + 4, arrow->Top() + 4})) +
                              "sleep 0.1 click 1");
        ASSERT_TRUE(qt::RunUntil([&] { return groups->Dropped() && wm::GetActiveWindow() == form->Handle(); }));
        const wm::HWND list = groups->GetListBox()->Handle();
        ASSERT_TRUE(qt::WaitShown(list));
        // Over the first row, then on to the row of "6" (inside the form's frame), resting there as a person does.
        TListBox* rows = groups->GetListBox();
        const gdi::TRect row = rows->ItemRect(4);
        SpinComboXvfb_Xdotool(SpinComboXvfb_MoveTo(rows->ClientToScreen({row.Left + 20, 4})));
        qt::RunFor(150);
        SpinComboXvfb_Xdotool(SpinComboXvfb_MoveTo(rows->ClientToScreen({row.Left + 10, row.Top + 3})));
        qt::RunFor(500);
        EXPECT_TRUE(groups->Dropped()) << "the list closed under the resting pointer";
        EXPECT_EQ(wm::GetActiveWindow(), form->Handle());
        EXPECT_EQ(rows->ItemIndex(), 4) << "the row under the pointer";
        if (!pictured) {
            gdi::TRect shown, window;
            wm::GetWindowRect(list, &shown);
            wm::GetWindowRect(form->Handle(), &window);
            gdi::UnionRect(shown, shown, window);
            gdi::testing::SaveTestPng(qt::GrabScreen(shown), "xvfb_spin_combo_pointer_resting");
            pictured = true;
        }
        c.act();
        EXPECT_TRUE(qt::RunUntil([&] { return !groups->Dropped(); }));
        EXPECT_TRUE(qt::RunUntil([&] { return !qt::IsShown(list); }));
        EXPECT_EQ(groups->Text(), c.text);
        if (c.keptActive) {
            EXPECT_EQ(wm::GetActiveWindow(), form->Handle());
        }
    }
    other.reset();
}

} // namespace
} // namespace bases_test
