// A form with check boxes, radio buttons and the two draw-range combo boxes, made from its description and shown in a
// real window: the Qt backend on an X server of its own. The display shows what the window layer drew; clicks through
// Qt check a box, move the radio choice and choose from a dropped-down list. The pictures are saved for a person to
// look at.
#include "ChoiceControlsTestSupport.h"
#include "Choices.form.h"

#include "controls/LMDComboBox.h"
#include "platform/backend/qt/QtBackend.h"
#include "platform/backend/qt/testing/QtTestDriver.h"
#include "platform/gdi/testing/Png.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/wm/Backend.h"
#include "platform/wm/Queue.h"
#include "platform/wm/StdControls.h"
#include "platform/wm/Window.h"

namespace choice_test {
namespace {

namespace qt = backend::qttest;

// The client area of a form as the layer's surface holds it.
gdi::Bitmap Drawn(TForm* form) {
    const gdi::Bitmap& surface = *qt::Surface(form->Handle());
    gdi::TRect window;
    wm::GetWindowRect(form->Handle(), &window);
    const wm::TPoint origin = form->ClientToScreen({0, 0});
    gdi::Bitmap out(form->ClientWidth(), form->ClientHeight(), 32);
    for (int y = 0; y < out.Height(); ++y)
        for (int x = 0; x < out.Width(); ++x)
            out.SetPixel(x, y, surface.GetPixel(origin.X - window.Left + x, origin.Y - window.Top + y));
    return out;
}

int Differences(const gdi::Bitmap& a, const gdi::Bitmap& b) {
    if (a.Width() != b.Width() || a.Height() != b.Height()) return -1;
    int n = 0;
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x) n += a.GetPixel(x, y) != b.GetPixel(x, y);
    return n;
}

class XvfbChoicesTest : public ::testing::Test {
protected:
    XvfbChoicesTest() {
        EXPECT_EQ(qt::PlatformName(), "xcb") << "this test needs the X server Xvfb gives it";
        EXPECT_TRUE(qt::WaitForWindowManager(5000)) << "and a window manager for the desktop's frames";
        wm::Initialize(backend);
        RegisterClasses<TChoiceForm, TGroupBox, TLMDCheckBox, TLMDRadioButton, TLMDComboBox>();
        Log().clear();
        application = new TApplication(nullptr);
    }
    ~XvfbChoicesTest() override {
        Free(form);
        Free(application);
        wm::Shutdown();
    }
    template <class T> T* Find(const char* name) {
        auto* c = dynamic_cast<T*>(form->FindComponent(name));
        EXPECT_NE(c, nullptr) << name;
        return c;
    }
    void ClickOn(TControl* Control, wm::TPoint Client) {
        qt::Click(Control->ClientToScreen(Client));
        qt::Pump();
    }

    backend::QtBackend backend;
    TApplication* application = nullptr;
    TChoiceForm* form = nullptr;
};

TEST_F(XvfbChoicesTest, TheFormOfCheckBoxesRadioButtonsAndComboBoxesShowsAndWorksThroughQt) {
    form = TChoiceForm::Make(Choices_form);
    auto* from = Find<TLMDComboBox>("From");
    Find<TLMDComboBox>("ToBox")->SetItemIndex(4);
    from->SetItemIndex(0);
    form->Show();
    ASSERT_TRUE(qt::WaitShown(form->Handle()));
    qt::Pump();
    const gdi::Bitmap shown = qt::GrabWindow(form->Handle());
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
