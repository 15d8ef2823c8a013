// Forms on a real X server (Xvfb, with a window manager that frames windows): the MDI form in a real window as a
// person sees it (the desktop's frame, the active and the inactive child's captions, the MDI client's workspace), a
// click sent through Qt activating a child, the forms' border styles in the desktop's frames, the hint window over a
// form, and a form shown again where a message box stood as soon as the box has answered. The screenshots and the
// picture the program's --png switch saves are kept for a person to look at.
#include "QtFormSupport.h"

#include "app/CommandLine.h"
#include "platform/gdi/testing/Png.h"
#include "platform/vcl/StdCtrls.h"

#include <filesystem>

namespace qt_test {
namespace {

using namespace vcl;

class XvfbFormTest : public QtFormTest {
protected:
    XvfbFormTest() {
        EXPECT_EQ(qt::PlatformName(), "xcb") << "these tests need the X server Xvfb gives them";
        EXPECT_TRUE(qt::WaitForWindowManager()) << "and a window manager for the desktop's frames";
        // The real pointer on the bare desktop: the window manager gives the keyboard to the window the pointer
        // enters, which would take the activation from a form the test shows.
        SetCursorPos(1020, 760);
    }
};

// A point of the MDI client's workspace that no child covers (client coordinates of the MDI client).
TPoint WorkspacePoint(TForm* frame) {
    const TRect area = ClientRectOf(frame->ClientHandle());
    return {area.Right - 10, area.Bottom - 10};
}

TEST_F(XvfbFormTest, TheMdiFormRunsInARealWindowAndItsScreenshotAndPngShowItsFrameCaptionsAndWorkspace) {
    makeMdiForm(60, 40);
    // The user activates the left child with a click through Qt.
    qt::Click(ScreenPointOf(find<TTestButton>(one, "OneButton"), {10, 10}));
    pump();
    ASSERT_EQ(frame->ActiveMDIChild(), one);
    // The desktop activates the frame in its own time (its children's captions show it).
    ASSERT_TRUE(runUntil([&] { return qt::ActiveOnDesktop(frame->Handle()); }));

    qt::GrabWindowSettled(frame->Handle());
    const gdi::Bitmap screen = qt::GrabScreen({0, 0, 1024, 768});
    const std::string shot = gdi::testing::SaveTestPng(screen, "xvfb_mdi_form_screen");
    // The picture the program's --png switch saves, beside the screenshot.
    const std::string png = (std::filesystem::path(shot).parent_path() / "xvfb_mdi_form_png.png").string();
    std::string error;
    ASSERT_TRUE(app::SaveWindowPicture("Morvenna", png, &error)) << error;

    // The desktop's frame at the form's place around the classic client size.
    const qt::Geometry g = qt::DesktopGeometry(frame->Handle());
    const TRect window = WindowRectOf(frame->Handle()), client = ClientRectOf(frame->Handle());
    EXPECT_EQ(g.Frame.Left, 60);
    EXPECT_EQ(g.Frame.Top, 40);
    EXPECT_GT(g.Client.Top, g.Frame.Top) << "below the desktop's title";
    EXPECT_EQ(g.Client.Width(), client.Width());
    EXPECT_EQ(g.Client.Height(), client.Height());

    // The screen shows the surface's client area; the --png picture is the surface, the classic frame included.
    gdi::Bitmap* surface = qt::Surface(frame->Handle());
    ASSERT_NE(surface, nullptr);
    const TPoint origin = ScreenPoint(frame->Handle(), {0, 0});
    const TRect inSurface = gdi::Bounds(origin.X - window.Left, origin.Y - window.Top, client.Width(), client.Height());
    EXPECT_EQ(FirstDifference(Crop(screen, g.Client), Crop(*surface, inSurface)), "");
    std::unique_ptr<gdi::Bitmap> saved = qt::ReadPicture(png);
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(FirstDifference(*saved, *surface), "");

    // What a person sees: the active child's caption, the inactive one's, and the workspace between them. A point of
    // the layer's screen is as far into the real client area as it is into the layer's.
    auto at = [&](const gdi::Bitmap& shown, TPoint layer) {
        return shown.GetPixel(g.Client.Left + layer.X - origin.X, g.Client.Top + layer.Y - origin.Y);
    };
    auto caption = [&](TForm* child) {
        const TRect outer = WindowRectOf(child->Handle());
        const TPoint c = CaptionPoint(child);
        return at(screen, {outer.Left + c.X, outer.Top + c.Y});
    };
    EXPECT_EQ(caption(one), gdi::GetSysColor(gdi::COLOR_ACTIVECAPTION));
    EXPECT_EQ(caption(two), gdi::GetSysColor(gdi::COLOR_INACTIVECAPTION));
    EXPECT_EQ(at(screen, ScreenPoint(frame->ClientHandle(), WorkspacePoint(frame))),
              gdi::GetSysColor(gdi::COLOR_APPWORKSPACE));
    EXPECT_EQ(at(screen, ScreenPointOf(find<TWinControl>(one, "OneNote"), {100, 50})),
              gdi::GetSysColor(gdi::COLOR_WINDOW));

    // The other child, activated by a click and maximised, fills the workspace; the desktop's title names it.
    qt::Click(ScreenPointOf(find<TTestButton>(two, "TwoButton"), {10, 10}));
    pump();
    ASSERT_EQ(frame->ActiveMDIChild(), two);
    two->SetWindowState(wsMaximized);
    pump();
    EXPECT_EQ(qt::DesktopTitle(frame->Handle()), "Morvenna - [Tickets]");
    qt::GrabWindowSettled(frame->Handle());
    const gdi::Bitmap maximised = qt::GrabScreen({0, 0, 1024, 768});
    gdi::testing::SaveTestPng(maximised, "xvfb_mdi_form_maximised_child");
    EXPECT_EQ(at(maximised, ScreenPointOf(find<TWinControl>(two, "TwoNote"), {100, 30})),
              gdi::GetSysColor(gdi::COLOR_WINDOW));
}

// The desktop's frames of a real window manager around the client size each border style's description gives.
TEST_F(XvfbFormTest, EveryBorderStyleGetsItsClientSizeInsideTheDesktopsFrameAtTheFormsPlace) {
    makeMdiForm();
    const char* styles[] = {"bsSingle", "bsSizeable", "bsDialog", "bsToolWindow", "bsSizeToolWin", "bsNone"};
    for (const char* style : styles) {
        TTestForm* form = showForm(style, 300, 200, 320, 180, style);
        const qt::Geometry g = qt::DesktopGeometry(form->Handle());
        EXPECT_EQ(g.Client.Width(), 320) << style;
        EXPECT_EQ(g.Client.Height(), 180) << style;
        if (std::string(style) == "bsNone") {
            // Asked for without a frame, the window itself is at the form's place, and the desktop puts no frame
            // around it (this window manager reads no hint that asks for none).
            EXPECT_FALSE(qt::HasDesktopFrame(form->Handle())) << style;
            EXPECT_EQ(g.Client.Left, 300) << style;
            EXPECT_EQ(g.Client.Top, 200) << style;
            EXPECT_EQ(g.Frame.Left, 300) << style;
            EXPECT_EQ(g.Frame.Top, 200) << style;
        } else {
            EXPECT_EQ(g.Frame.Left, 300) << style;
            EXPECT_EQ(g.Frame.Top, 200) << style;
            EXPECT_GT(g.Client.Top, g.Frame.Top) << style << ": below the desktop's title";
        }
        // The desktop activates it in its own time.
        EXPECT_TRUE(runUntil([&] { return qt::ActiveOnDesktop(form->Handle()); })) << style;
        gdi::testing::SaveTestPng(qt::GrabScreen({0, 0, 1024, 768}), std::string("xvfb_form_") + style);
        Free(form);
        pump();
    }
}

TEST_F(XvfbFormTest, TheHintWindowAppearsBelowTheControlItIsForInTheRealWindow) {
    makeMdiForm();
    qt::GrabWindowSettled(frame->Handle());
    auto* hint = New<THintWindow>(application);
    TTestButton* button = find<TTestButton>(one, "OneButton");
    const TPoint at = ScreenPointOf(button, {0, button->ClientHeight()});
    hint->ActivateHint(gdi::Bounds(at.X, at.Y, 140, 20), "Checks the tickets");
    ASSERT_TRUE(qt::WaitShown(hint->Handle()));
    pump();
    const TPoint origin = ScreenPoint(frame->Handle(), {0, 0});
    const TRect real = qt::DesktopGeometry(frame->Handle()).Client;
    const TRect shown = qt::DesktopGeometry(hint->Handle()).Client;
    EXPECT_EQ(shown.Left, real.Left + at.X - origin.X);
    EXPECT_EQ(shown.Top, real.Top + at.Y - origin.Y);
    qt::GrabWindowSettled(hint->Handle());
    const gdi::Bitmap screen = qt::GrabScreen({0, 0, 1024, 768});
    gdi::testing::SaveTestPng(screen, "xvfb_hint_over_form");
    EXPECT_EQ(screen.GetPixel(shown.Left + 70, shown.Top + 1), gdi::GetSysColor(gdi::COLOR_INFOBK));
}

// A message box of the desktop answered over a form: before its call returns, the display shows the form again
// where the box stood, though no turn of Qt's loop has come yet to take the desktop's request to show that part (a
// long command that follows the answer runs before any does).
TEST_F(XvfbFormTest, AMessageBoxsPlaceShowsTheFormAgainAsSoonAsTheBoxHasAnswered) {
    RegisterClasses<TLabel>();
    TTestForm* form = showForm("Drawings", 150, 120, 480, 300, "bsSingle", R"(  Color = clWindow
  object Title: TLabel
    Left = 16
    Top = 16
    Caption = 'Replace the drawings of Demo Random Draws'
  end
)");
    ASSERT_TRUE(runUntil([&] { return qt::ActiveOnDesktop(form->Handle()); }));
    qt::GrabWindowSettled(form->Handle());
    qt::SeenMessageBox seen;
    seen.Png = (std::filesystem::path(gdi::testing::SaveTestPng(qt::GrabWindow(form->Handle()), "xvfb_form_before_box"))
                    .parent_path() /
                "xvfb_box_over_form.png")
                   .string();
    qt::AnswerNextMessageBox(IDYES, {}, &seen);
    EXPECT_EQ(MessageBox(form->Handle(), "Replace the 1000 drawings of Demo Random Draws by the 400000 drawings?",
                         "Replace?", MB_YESNO | MB_ICONWARNING),
              IDYES);
    const gdi::Bitmap shown = qt::GrabWindow(form->Handle());
    gdi::testing::SaveTestPng(shown, "xvfb_form_after_box");
    const gdi::Bitmap* surface = qt::Surface(form->Handle());
    ASSERT_NE(surface, nullptr);
    const TPoint clientAt = form->ClientToScreen({0, 0});
    const TRect window = WindowRectOf(form->Handle());
    int different = 0;
    for (int y = 0; y < form->ClientHeight(); ++y)
        for (int x = 0; x < form->ClientWidth(); ++x)
            different +=
                shown.GetPixel(x, y) != surface->GetPixel(clientAt.X - window.Left + x, clientAt.Y - window.Top + y);
    EXPECT_EQ(different, 0) << "pixels of the form that show something else";
}

} // namespace
} // namespace qt_test
