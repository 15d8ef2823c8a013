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
    // Clicks a screen point as a user would (the X server has it when xdotool returns; this program gets it in its
    // own time).
    void UserClick(TPoint p) {
        FormShapeXvfb_Run("xdotool mousemove " + std::to_string(p.X) + " " + std::to_string(p.Y) + " click 1");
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
    // The window below as the layer drew it (the shaped one lies over part of it; its own picture on the screen is
    // its shape, not its surface).
    qt::GrabWindowSettled(form->Handle());

    // The X server's idea of the window: shaped, to the extents of the ellipse in the client area grown by a pixel
    // (the shape reaches the server in its own time).
    const std::string shapeInfo = "xwininfo -shape -id " + std::to_string(qt::XWindowId(shaped->Handle()));
    std::string info;
    qt::RunUntil([&] {
        info = FormShapeXvfb_Run(shapeInfo);
        return info.find("Window shape extents:  242x182+-1+-1") != std::string::npos;
    });
    EXPECT_EQ(info.find("No window shape defined"), std::string::npos) << info;
    EXPECT_NE(info.find("Window shape extents:  242x182+-1+-1"), std::string::npos) << info;

    gdi::testing::SaveTestPng(qt::GrabScreen({0, 0, 500, 400}), "xvfb_form_shape_ellipse");

    UserClick({100 + 4, 80 + 4}); // inside the rectangle, outside the ellipse
    EXPECT_TRUE(qt::RunUntil([&] { return belowPresses + shapedPresses > 0; }));
    EXPECT_EQ(belowPresses, 1) << "the click outside the shape reaches the window below";
    EXPECT_EQ(shapedPresses, 0);
    // Inside the ellipse (where the empty client area drags the form) nothing reaches the window below. That click
    // has no press of its own to wait for: the next one, beside the shaped form, comes after it, so once that one
    // is in, a click of the two that went below would be too.
    UserClick({100 + 30, 80 + 90});
    UserClick({60, 60}); // the window below, away from the shaped one
    EXPECT_TRUE(qt::RunUntil([&] { return belowPresses >= 2; }));
    EXPECT_EQ(belowPresses, 2) << "the shape keeps the clicks inside it; the click beside it reaches the window below";
    vcl::Free(shaped);
}

} // namespace
