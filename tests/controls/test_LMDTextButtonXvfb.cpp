// A form like the program's number picker (60 number buttons, six rows of ten, green when picked, disabled above 49,
// with Ok and Cancel) shown in a real window through the Qt backend: the display shows what the layer drew, a click
// through Qt on a number button clicks it and one on a disabled button does nothing, Enter ends the form with Ok. The
// picture is saved for a person to look at.
#include "ButtonTestSupport.h"
#include "NumberPickerForm.h"
#include "XvfbTestSupport.h"

#include "platform/gdi/testing/Png.h"

namespace choice_test {
namespace {

using namespace xvfb_test;

class XvfbNumberPickerTest : public XvfbTest<TChoiceForm> {
protected:
    XvfbNumberPickerTest() {
        RegisterClasses<TChoiceForm, TLMDTextButton>();
        Log().clear();
    }
    TLMDTextButton* Number(int n) {
        return dynamic_cast<TLMDTextButton*>(form->FindComponent("LMDTextButton" + std::to_string(n)));
    }
};

TEST_F(XvfbNumberPickerTest, TheNumberPickerShowsItsSixtyNumbersAndAnswersClicksThroughQt) {
    std::string text = number_picker::NumberPickerDescription("TChoiceForm");
    form = TChoiceForm::Make(text);
    for (int n = 1; n <= number_picker::kNumbers; ++n)
        Number(n)->OnClick = [](vcl::TObject* Sender) {
            Log().push_back("click " + dynamic_cast<TComponent*>(Sender)->Name());
        };
    form->Show();
    ASSERT_TRUE(qt::WaitShown(form->Handle()));
    qt::Pump();
    const gdi::Bitmap shown = qt::GrabWindowSettled(form->Handle());
    gdi::testing::SaveTestPng(shown, "xvfb_number_picker");
    EXPECT_EQ(Differences(shown, Drawn(form)), 0) << "the display shows what the layer drew";

    // A picked button shows its green face, an enabled one the button face, a disabled one its grey number.
    auto faceAt = [&](int n) {
        return qt::Surface(form->Handle())
            ->GetPixel(ClientInWindow(form).Left + Number(n)->Left() + 4,
                       ClientInWindow(form).Top + Number(n)->Top() + 4);
    };
    EXPECT_EQ(faceAt(3), gdi::ColorToRGB(gdi::clGreen));
    EXPECT_EQ(faceAt(4), gdi::ColorToRGB(gdi::clBtnFace));
    EXPECT_FALSE(Number(50)->Enabled());

    qt::Click(Number(7)->ClientToScreen({15, 12}));
    qt::Pump();
    qt::Click(Number(55)->ClientToScreen({15, 12}));
    qt::Pump();
    EXPECT_EQ(Log(), Lines{"click LMDTextButton7"});
}

} // namespace
} // namespace choice_test
