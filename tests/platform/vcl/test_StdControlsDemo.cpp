// The demonstration form: every standard control on one window, loaded from a description (the image list's strip
// and the picture inlined from data/pictures), saved as PNG files for a person to look at.
#include "StdCtrlsTestSupport.h"

#include "StdControlsDemo.form.h"
#include "platform/gdi/testing/Png.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/CheckLst.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/ImgList.h"

namespace ctltest {
namespace {

class DemoTest : public StdCtrlsTest {
protected:
    DemoTest() {
        RegisterClasses<TForm, TPanel, TBevel, TSplitter, TImage, TSpeedButton, TBitBtn, TCheckListBox, TImageList>();
    }

    template <class T> T* Find(const std::string& name) {
        auto* c = dynamic_cast<T*>(form_->FindComponent(name));
        EXPECT_NE(c, nullptr) << name;
        return c;
    }
    TForm* form() const { return form_.get(); }
    gdi::Bitmap* surface() { return app.surface(form_->Handle()); }

    void Prepare() {
        form_.reset(New<TForm>(nullptr));
        ReadComponentDescription(form_.get(), StdControlsDemo_form, "StdControlsDemo.form");
        auto* images = Find<TImageList>("Images");
        // Glyphs cut from the list on a fuchsia background, the colour the buttons take as transparent.
        auto glyph = [images](int index, auto* button) {
            TBitmap bitmap(16, 16);
            bitmap.Canvas()->Brush()->SetColor(gdi::clFuchsia);
            bitmap.Canvas()->FillRect({0, 0, 16, 16});
            images->Draw(bitmap.Canvas(), 0, 0, index);
            button->SetGlyph(&bitmap);
        };
        glyph(12, Find<TBitBtn>("Bit"));
        glyph(0, Find<TSpeedButton>("Speed1"));
        glyph(3, Find<TSpeedButton>("Speed2"));
        glyph(9, Find<TSpeedButton>("Speed3"));
        // The image list's images, enabled above and disabled below.
        auto* strip = Find<TImage>("Glyphs");
        TCanvas* c = strip->Canvas();
        c->Brush()->SetColor(gdi::clBtnFace);
        c->FillRect({0, 0, strip->Width(), strip->Height()});
        for (int i = 0; i < images->Count(); ++i) images->Draw(c, 2 + (i % 7) * 24, i < 7 ? 2 : 20, i, true);
        for (int i = 0; i < 7; ++i) images->Draw(c, 2 + i * 24, 38, i, false);
        auto* checks = Find<TCheckListBox>("Checks");
        checks->SetChecked(0, true);
        checks->SetState(2, cbGrayed);
        checks->SetItemEnabled(3, false);
        Find<TListBox>("List")->SetItemIndex(1);
    }

    TObjectPtr<TForm> form_;
};

TEST_F(DemoTest, EveryControlOnOneForm) {
    Prepare();
    auto* images = Find<TImageList>("Images");
    EXPECT_EQ(images->Count(), 14);
    form()->Show();
    app.pump();
    Find<TEdit>("NameEdit")->SetFocus();
    app.pump();
    ASSERT_NE(surface(), nullptr);
    gdi::testing::SaveTestPng(*surface(), "stdctrls_demo");

    // The drop-down list of the month box, over the form.
    auto* combo = Find<TComboBox>("Combo2");
    combo->SetFocus();
    combo->SetDroppedDown(true);
    app.pump();
    ASSERT_TRUE(combo->DroppedDown());
    // The screen as it shows the form with the list over it.
    HDC screen = wm::GetDC(nullptr);
    wm::TRect window;
    wm::GetWindowRect(form()->Handle(), &window);
    gdi::Bitmap picture(window.Width(), window.Height(), 32);
    HDC dc = gdi::CreateCompatibleDC(nullptr);
    gdi::SelectObject(dc, &picture);
    gdi::BitBlt(dc, 0, 0, window.Width(), window.Height(), screen, window.Left, window.Top, gdi::SRCCOPY);
    gdi::DeleteDC(dc);
    wm::ReleaseDC(nullptr, screen);
    gdi::testing::SaveTestPng(picture, "stdctrls_demo_dropdown");
}

} // namespace
} // namespace ctltest
