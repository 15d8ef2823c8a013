// The form shape on the headless window layer: the window region fitted to the client area with the caption band
// kept or cut, the minimized region, a bitmap shape sizing the form, dragging by the client area, hit testing and
// painting through the region, and the refusal of a second instance.
#include "ControlsTestSupport.h"
#include "LibraryDrawing.h"

#include "controls/LMDBase.h"
#include "controls/LMDFillObject.h"
#include "controls/LMDFormShape.h"
#include "platform/backend/null/testing/InputInjector.h"
#include "platform/gdi/Dc.h"
#include "platform/gdi/testing/Png.h"
#include "platform/vcl/Forms.h"
#include "platform/wm/Input.h"
#include "platform/wm/Paint.h"
#include "platform/wm/Wm.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using gdi::TPoint;
using gdi::TRect;

namespace {

struct FormShapeTest : ::testing::Test {
    FormShapeTest() { framework.application->CreateForm(form); }

    // A form of the border style at (100, 80), 240 x 180, with a shape of Shape hooked to it.
    TLMDFormShape* Shaped(vcl::TFormBorderStyle Style, TLMDRegionShape Shape) {
        form->SetBorderStyle(Style);
        form->SetBounds(100, 80, 240, 180);
        form->HandleNeeded();
        auto* s = new TLMDFormShape(form);
        s->Region()->SetShape(Shape);
        s->Loaded();
        return s;
    }
    gdi::Region WindowRegion() {
        gdi::Region r;
        EXPECT_NE(wm::GetWindowRgn(form->Handle(), &r), gdi::RGN_ERROR);
        return r;
    }
    int Frame(int Metric) { return gdi::GetSystemMetrics(Metric); }

    controls_test::FrameworkApp framework;
    vcl::TForm* form = nullptr;
};

// A form shape whose change notice the test hears: the component keeps it for its descendants to publish.
class TListenedFormShape : public TLMDFormShape {
public:
    using TLMDFormShape::OnChange;
    using TLMDFormShape::TLMDFormShape;
};

} // namespace

TEST_F(FormShapeTest, AFramelessFormTakesTheShapeOfItsClientAreaWithoutACaptionBand) {
    TLMDFormShape* s = Shaped(vcl::bsNone, rsElliptic);
    EXPECT_TRUE(s->ShowFormCaption());
    const gdi::Region r = WindowRegion();
    // The client rectangle grown by one pixel: the ellipse in (-1, -1, 241, 181).
    EXPECT_EQ(s->BorderRect(), (TRect{-1, -1, 241, 181}));
    EXPECT_TRUE(r.Contains(120, 90));
    EXPECT_TRUE(r.Contains(120, 0));
    EXPECT_FALSE(r.Contains(2, 2)) << "no caption band on a form without one";
    EXPECT_FALSE(r.Contains(238, 178));
    ASSERT_TRUE(s->SavedRegion());
    EXPECT_TRUE(*s->SavedRegion() == r);
}

TEST_F(FormShapeTest, TheCaptionBandIsKeptOrCut) {
    TLMDFormShape* s = Shaped(vcl::bsSingle, rsElliptic);
    const int f = Frame(gdi::SM_CXDLGFRAME), c = Frame(gdi::SM_CYCAPTION);
    EXPECT_TRUE(WindowRegion().Contains(2, 2)) << "the caption band is added";
    EXPECT_TRUE(WindowRegion().Contains(2, c + f - 1));
    s->SetBoolean(0, false);
    const gdi::Region cut = WindowRegion();
    EXPECT_FALSE(cut.Contains(120, 2)) << "the caption band is cut";
    EXPECT_FALSE(cut.Contains(120, c + f - 1));
    // The ellipse starts right below the band, in the client area moved into window coordinates.
    EXPECT_TRUE(cut.Contains(120, c + f + 2));
}

TEST_F(FormShapeTest, AShadowAddsTheMovedShapeToTheWindowRegion) {
    TLMDFormShape* s = Shaped(vcl::bsNone, rsRect);
    s->Region()->Shadow()->SetStyle(hssSolid); // depth 6
    const gdi::Region r = WindowRegion();
    EXPECT_EQ(r.Box(), (TRect{-1, -1, 241, 181})); // the client area grown by one pixel, as the window cuts it
    EXPECT_FALSE(r.Contains(238, 2)) << "right of the shape, above its shadow";
    EXPECT_TRUE(r.Contains(238, 10));
}

TEST_F(FormShapeTest, AMinimizedFormGetsOnlyTheCaptionSizedRegion) {
    TLMDFormShape* s = Shaped(vcl::bsSingle, rsStar);
    wm::SetWindowLong(form->Handle(), wm::GWL_STYLE,
                      wm::GetWindowLong(form->Handle(), wm::GWL_STYLE) | wm::WS_MINIMIZE);
    s->ReRegion();
    const int f = Frame(gdi::SM_CXDLGFRAME), c = Frame(gdi::SM_CYCAPTION);
    EXPECT_TRUE(WindowRegion() == gdi::Region(TRect{0, 0, form->Width(), c + f}));
}

TEST_F(FormShapeTest, ABitmapShapeSizesTheFormToItsBitmap) {
    TLMDFormShape* s = Shaped(vcl::bsSingle, rsRect);
    vcl::TBitmap* bmp = s->Region()->Mask()->BorderBmp();
    bmp->SetSize(190, 70);
    s->Region()->Mask()->SetRegionData(gdi::Region(TRect{0, 0, 190, 70}).Data());
    s->Region()->Shadow()->SetStyle(hssSolid);
    s->Region()->Shadow()->SetDepth(4);
    s->Region()->SetShape(rsBitmap);
    const int f = Frame(gdi::SM_CXDLGFRAME), c = Frame(gdi::SM_CYCAPTION);
    EXPECT_EQ(form->Width(), 190 + 4 + 2 * f);
    EXPECT_EQ(form->Height(), 70 + 2 * f + c + 4);
}

TEST_F(FormShapeTest, TheClientAreaDragsTheFormUnlessSwitchedOff) {
    TLMDFormShape* s = Shaped(vcl::bsNone, rsRoundRect);
    auto hit = [&](int x, int y) {
        return wm::SendMessage(form->Handle(), wm::WM_NCHITTEST, 0,
                               static_cast<wm::LPARAM>(((80 + y) << 16) | (100 + x)));
    };
    EXPECT_EQ(hit(120, 90), wm::HTCAPTION);
    // A graphic control under the point keeps its clicks.
    auto* label = new vcl::TGraphicControl(form);
    label->SetParent(form);
    label->SetBounds(100, 80, 40, 20);
    EXPECT_EQ(hit(110, 85), wm::HTCLIENT);
    // While the right button is down on the non-client area the answer stays the window's own.
    wm::SendMessage(form->Handle(), wm::WM_NCRBUTTONDOWN, wm::HTCAPTION, 0);
    EXPECT_EQ(hit(120, 120), wm::HTCLIENT);
    wm::SendMessage(form->Handle(), wm::WM_NCRBUTTONUP, wm::HTCAPTION, 0);
    EXPECT_EQ(hit(120, 120), wm::HTCAPTION);
    s->SetBoolean(1, false);
    EXPECT_EQ(hit(120, 120), wm::HTCLIENT);
}

TEST_F(FormShapeTest, APointOutsideTheShapeFindsTheWindowBelow) {
    // The main form lies below; the shaped form is owned by it, so it stays on top.
    form->SetBorderStyle(vcl::bsNone);
    form->SetBounds(60, 40, 400, 300);
    form->Show();
    vcl::TForm* top = nullptr;
    framework.application->CreateForm(top);
    top->SetBorderStyle(vcl::bsNone);
    top->SetBounds(100, 80, 240, 180);
    top->HandleNeeded();
    auto* s = new TLMDFormShape(top);
    s->Region()->SetShape(rsElliptic);
    s->Loaded();
    top->Show();
    framework.wm.pump();
    EXPECT_EQ(wm::WindowFromPoint({100 + 120, 80 + 90}), top->Handle());
    EXPECT_EQ(wm::WindowFromPoint({100 + 3, 80 + 3}), form->Handle()) << "the corner is outside the ellipse";
}

TEST_F(FormShapeTest, TheFormPaintsItsFillBorderAndShadowInsideTheShape) {
    TLMDFormShape* s = Shaped(vcl::bsNone, rsStar);
    s->FillObject()->SetFillStyle(sfBrush);
    s->FillObject()->Brush()->SetColor(gdi::clYellow);
    s->Region()->Border()->SetStyle(rbSingle);
    s->Region()->Border()->SetColor(2, gdi::clBlue);
    s->Region()->Shadow()->SetStyle(hssSolid);
    s->Region()->Shadow()->SetColor(gdi::clRed);
    form->SetColor(gdi::clLime);
    form->Show();
    wm::RedrawWindow(form->Handle(), nullptr, nullptr, wm::RDW_INVALIDATE | wm::RDW_ERASE | wm::RDW_UPDATENOW);
    framework.wm.pump();
    const gdi::Bitmap& shot = *framework.wm.surface(form->Handle());
    EXPECT_EQ(shot.GetPixel(120, 100), gdi::ColorToRGB(gdi::clYellow)) << "the fill";
    // The star in (-1, -1, 241, 181) less the shadow: its left arm's upper edge at y = -1 + round(0.38 * 176) = 66.
    EXPECT_EQ(shot.GetPixel(30, 66), gdi::ColorToRGB(gdi::clBlue)) << "the border";
    // The shadow lies to the right of the star's right point and below; outside the region nothing is painted.
    bool shadow = false;
    for (int x = 200; x < 240 && !shadow; ++x) shadow = shot.GetPixel(x, 72) == gdi::ColorToRGB(gdi::clRed);
    EXPECT_TRUE(shadow);
    EXPECT_NE(shot.GetPixel(2, 2), gdi::ColorToRGB(gdi::clYellow));
    gdi::testing::SaveTestPng(shot, "form_shape_star");
}

TEST_F(FormShapeTest, BitmapShapeCutsTheTransparentColour) {
    TLMDFormShape* s = Shaped(vcl::bsNone, rsRect);
    // clang-format off
    auto bmp = controls_test::Picture({"mmmmmm",
                                       "mrrrrm",
                                       "mrmmrm",
                                       "mrrrrm",
                                       "mmmmmm"});
    // clang-format on
    s->SetBitmapShape(bmp.get(), gdi::clFuchsia);
    EXPECT_EQ(s->Region()->Shape(), rsUserRegion);
    EXPECT_TRUE(s->Enabled());
    gdi::Region expected(TRect{1, 1, 5, 4});
    gdi::Region hole(TRect{2, 2, 4, 3}), tmp;
    tmp.Combine(expected, hole, gdi::RGN_DIFF);
    // The user region lies at the client origin; the window region is the same (no frame).
    std::unique_ptr<gdi::Region> user(gdi::ExtCreateRegion(s->Region()->UserRegionData()));
    ASSERT_TRUE(user);
    EXPECT_TRUE(*user == tmp);
    EXPECT_TRUE(WindowRegion() == tmp);
}

// A change of the region (its shape, or its border deep inside) or of the fill object is the form shape's own
// change, told with the form shape as the sender, and re-shapes the form.
TEST_F(FormShapeTest, AChangeOfItsRegionOrFillIsTheComponentsOwnChange) {
    form->SetBorderStyle(vcl::bsNone);
    form->SetBounds(100, 80, 240, 180);
    form->HandleNeeded();
    auto* s = new TListenedFormShape(form);
    s->Loaded();
    std::vector<vcl::TObject*> senders;
    s->OnChange = [&senders](vcl::TObject* Sender) { senders.push_back(Sender); };
    s->Region()->SetShape(rsElliptic);
    s->Region()->Border()->SetColor(2, gdi::clRed);
    s->FillObject()->SetFillStyle(sfBrush);
    EXPECT_EQ(senders, std::vector<vcl::TObject*>(3, s));
    EXPECT_FALSE(WindowRegion().Contains(2, 2)) << "the form took the ellipse";
}

TEST_F(FormShapeTest, ASecondInstanceOrAnOwnerThatIsNoFormIsRefusedAtDesignTime) {
    form->SetDesigning(true);
    auto* first = new TLMDFormShape(form);
    try {
        new TLMDFormShape(form);
        ADD_FAILURE() << "a second form shape was accepted";
    } catch (const LMDEOneInstError& e) {
        EXPECT_STREQ(e.what(), "TLMDFormShape:\rInvalid owner (<>TForm) or second instance on a form");
    }
    EXPECT_EQ(form->ComponentCount(), 1);
    EXPECT_EQ(form->Components(0), first);
    auto* module = new vcl::TComponent(nullptr);
    module->SetDesigning(true);
    EXPECT_THROW(new TLMDFormShape(module), LMDEOneInstError);
    vcl::Free(module);
}
