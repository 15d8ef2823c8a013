// A shaped form in a real window: the Qt backend on an X server of its own (Xvfb). The X server holds the window's
// shape (xwininfo -shape), a click outside the shape (xdotool, as a user's click) reaches the window below, and the
// screen is saved for a person to look at.
#include "XvfbTestSupport.h"

#include "controls/LMDFillObject.h"
#include "controls/LMDFormShape.h"
#include "platform/gdi/testing/Png.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <memory>
#include <string>

namespace {

using namespace xvfb_test;
using gdi::TPoint;

// What a command prints.
std::string FormShapeXvfb_Run(const std::string& command) {
    std::string out;
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    if (!pipe) return out;
    std::array<char, 512> buf{};
    while (fgets(buf.data(), static_cast<int>(buf.size()), pipe.get())) out += buf.data();
    return out;
}

class FormShapeXvfb : public XvfbTest<vcl::TForm> {
protected:
    // A frameless form at a screen rectangle in one colour that counts the left presses it gets.
    vcl::TForm* Plain(const gdi::TRect& r, gdi::TColor color, int& presses) {
        vcl::TForm* f = nullptr;
        application->CreateForm(f);
        f->SetBorderStyle(vcl::bsNone);
        f->SetBounds(r.Left, r.Top, r.Width(), r.Height());
        f->SetColor(color);
        f->OnMouseDown = [&presses](vcl::TObject*, vcl::TMouseButton, vcl::TShiftState, int, int) { ++presses; };
        return f;
    }
    // Clicks a screen point as a user would, and lets both programs handle it.
    void UserClick(TPoint p) {
        FormShapeXvfb_Run("xdotool mousemove " + std::to_string(p.X) + " " + std::to_string(p.Y) + " click 1");
        qt::RunFor(300);
    }
};

TEST_F(FormShapeXvfb, TheXServerHoldsTheShapeAndAClickOutsideItReachesTheWindowBelow) {
    int belowPresses = 0, shapedPresses = 0;
    form = Plain({40, 40, 440, 340}, gdi::clYellow, belowPresses);
    form->Show();
    ASSERT_TRUE(qt::WaitShown(form->Handle()));

    vcl::TForm* shaped = Plain({100, 80, 340, 260}, gdi::clWhite, shapedPresses);
    auto* shape = new TLMDFormShape(shaped);
    shape->Region()->SetShape(rsElliptic);
    shape->Region()->Border()->SetStyle(rbRaised);
    shape->Region()->Shadow()->SetStyle(hssSolid);
    shape->FillObject()->SetFillStyle(sfBrush);
    shape->FillObject()->Brush()->SetColor(gdi::clAqua);
    shape->Loaded();
    shaped->Show();
    ASSERT_TRUE(qt::WaitShown(shaped->Handle()));
    qt::RunFor(300);

    // The X server's idea of the window: shaped, to the extents of the ellipse in the client area grown by a pixel.
    const std::string info =
        FormShapeXvfb_Run("xwininfo -shape -id " + std::to_string(qt::XWindowId(shaped->Handle())));
    EXPECT_EQ(info.find("No window shape defined"), std::string::npos) << info;
    EXPECT_NE(info.find("Window shape extents:  242x182+-1+-1"), std::string::npos) << info;

    gdi::testing::SaveTestPng(qt::GrabScreen({0, 0, 500, 400}), "xvfb_form_shape_ellipse");

    UserClick({100 + 4, 80 + 4}); // inside the rectangle, outside the ellipse
    EXPECT_EQ(belowPresses, 1) << "the click outside the shape reaches the window below";
    EXPECT_EQ(shapedPresses, 0);
    UserClick({100 + 30, 80 + 90}); // inside the ellipse (where the empty client area drags the form)
    EXPECT_EQ(belowPresses, 1) << "the shape keeps the clicks inside it";
    UserClick({60, 60}); // the window below, away from the shaped one
    EXPECT_EQ(belowPresses, 2);
    vcl::Free(shaped);
}

} // namespace
