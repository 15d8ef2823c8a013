// The program in a real window: its start-up on an X server of its own (Xvfb, with a window manager), on the
// demonstration game of a fresh installation, as a person sees it. The screenshots of the main window and the about
// box are kept for a person to look at.
#include "controls/ALStatusBar.h"
#include "controls/LMDComboBox.h"
#include "controls/LMDInformationLabel.h"
#include "controls/LMDLabel.h"
#include "controls/LMDSimpleLabel.h"
#include "controls/LMDStatusBar.h"
#include "platform/backend/qt/QtBackend.h"
#include "platform/backend/qt/testing/QtTestDriver.h"
#include "platform/gdi/testing/Png.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/wm/Backend.h"
#include "platform/wm/Wm.h"
#include "shell/Morvenna.h"
#include "shell/U_FrmMain.h"
#include "shell/U_about.h"
#include "shell/U_cd.h"
#include "shell/U_flash.h"
#include "tests/platform/vcl/MenuTestSupport.h"
#include "tests/shell/ShellFixture.h"

#include <gtest/gtest.h>

#include <regex>

namespace {

namespace qt = backend::qttest;
using wm::TPoint;
using wm::TRect;

// The screen point of a point in a control's client area, and of a window's.
TPoint ScreenPointOf(vcl::TControl* control, TPoint client) {
    return control->ClientToScreen(client);
}
TPoint ScreenPoint(wm::HWND window, TPoint client) {
    wm::ClientToScreen(window, &client);
    return client;
}

class ProgramOnTheDesktop : public ::testing::Test {
protected:
    ProgramOnTheDesktop() {
        EXPECT_EQ(qt::PlatformName(), "xcb") << "these tests need the X server Xvfb gives them";
        EXPECT_TRUE(qt::WaitForWindowManager(5000)) << "and a window manager for the desktop's frames";
        ResetShellGlobals();
        PrepareFirstStart(install);
        wm::Initialize(backend);
    }
    ~ProgramOnTheDesktop() override {
        wm::Shutdown();
        ResetShellGlobals();
    }
    // The display's pixel at a point of the layer's screen inside the main window's client area (the desktop shows
    // the menu bar at the top of what it has as the window's client area).
    gdi::COLORREF Shown(const gdi::Bitmap& screen, TPoint layer) {
        const qt::Geometry g = qt::DesktopGeometry(frmMain->Handle());
        const TPoint origin = ScreenPoint(frmMain->Handle(), {0, 0});
        const int bar = gdi::GetSystemMetrics(gdi::SM_CYMENU);
        return screen.GetPixel(g.Client.Left + layer.X - origin.X, g.Client.Top + bar + layer.Y - origin.Y);
    }

    testing_support::TempInstallation install;
    backend::QtBackend backend;
};

TEST_F(ProgramOnTheDesktop, StartsOnTheDemonstrationGameAndShowsTheMainWindowAsAPersonSeesIt) {
    bool ran = false;
    TStartUp how;
    // The splash, painted at once in the middle of the screen, shows during the pause.
    how.Pause = [](int ms) {
        EXPECT_EQ(ms, 1000);
        ASSERT_TRUE(qt::WaitShown(frmflash->Handle()));
        qt::Pump();
        // Its pictures' room inside a one-pixel line, the window in the middle of the desktop with no frame of the
        // desktop's around it.
        EXPECT_EQ(frmflash->ClientWidth(), 302);
        EXPECT_EQ(frmflash->ClientHeight(), 287);
        const qt::Geometry g = qt::DesktopGeometry(frmflash->Handle());
        EXPECT_EQ(g.Client.Width(), 304);
        EXPECT_EQ(g.Client.Height(), 289);
        EXPECT_EQ(g.Client.Left, (1024 - 304) / 2);
        EXPECT_EQ(g.Client.Top, (768 - 289) / 2);
        EXPECT_EQ(g.Frame.Top, g.Client.Top) << "no title bar above it";
        EXPECT_EQ(g.Frame.Left, g.Client.Left);
        const gdi::Bitmap screen = qt::GrabScreen({0, 0, 1024, 768});
        gdi::testing::SaveTestPng(screen, "program_splash");
        const gdi::COLORREF black = gdi::RGB(0, 0, 0);
        EXPECT_EQ(screen.GetPixel(g.Client.Left + 150, g.Client.Top - 4), black) << "the desktop above it";
        EXPECT_EQ(screen.GetPixel(g.Client.Left, g.Client.Top + 140), black) << "the line";
        EXPECT_EQ(screen.GetPixel(g.Client.Left + 150, g.Client.Top + 288), black) << "the line";
        EXPECT_NE(screen.GetPixel(g.Client.Left + 151, g.Client.Top + 140), black) << "the picture";
    };
    // What a person looks at once the main window is up; the program ends after it, also when a check failed.
    auto look = [&] {
        ASSERT_TRUE(qt::WaitShown(frmMain->Handle()));
        qt::Pump();
        // The caption: the title, two blanks and the last draw of the range with its date.
        EXPECT_EQ(frmMain->Caption().rfind("Morvenna  Last Drawn:", 0), 0u) << frmMain->Caption();
        EXPECT_NE(frmMain->Caption().find(" (" + RangeTo + ")"), std::string::npos) << frmMain->Caption();
        EXPECT_EQ(qt::DesktopTitle(frmMain->Handle()), frmMain->Caption());
        EXPECT_EQ(DrawTable, "DemoRandomDraws649");

        const gdi::Bitmap screen = qt::GrabScreen({0, 0, 1024, 768});
        gdi::testing::SaveTestPng(screen, "program_main_window");
        // The MDI client's workspace.
        TRect client;
        wm::GetClientRect(frmMain->ClientHandle(), &client);
        EXPECT_EQ(Shown(screen, ScreenPoint(frmMain->ClientHandle(), {client.Right / 2, client.Bottom / 2})),
                  gdi::GetSysColor(gdi::COLOR_APPWORKSPACE));
        // The tool buttons as the display shows them: each one's glyph at its left, its caption right of it.
        for (vcl::TToolButton* b : {frmMain->ToolButton14, frmMain->ToolButton8, frmMain->ToolButton2,
                                    frmMain->ToolButton7, frmMain->ToolButton11}) {
            const TPoint at = ScreenPointOf(b, {0, 0});
            int glyphRight = -1, textLeft = b->Width(), textRight = -1;
            for (int y = 2; y < b->Height() - 2; ++y)
                for (int x = 2; x < b->Width() - 2; ++x) {
                    const gdi::COLORREF c = Shown(screen, {at.X + x, at.Y + y});
                    if (c == gdi::GetSysColor(gdi::COLOR_BTNFACE)) continue;
                    if (x < 24) {
                        glyphRight = std::max(glyphRight, x);
                    } else {
                        textLeft = std::min(textLeft, x);
                        textRight = std::max(textRight, x);
                    }
                }
            EXPECT_GE(glyphRight, 8) << b->Caption() << ": the glyph";
            EXPECT_GT(textLeft, glyphRight) << b->Caption() << ": the caption right of the glyph";
            EXPECT_GT(textRight, textLeft + 10) << b->Caption();
        }

        // The status label: "Morvenna" in the middle of its room until a hint comes; the draw-range bar hidden.
        EXPECT_EQ(frmMain->LMDSimpleLabel1->Caption(), "Morvenna");
        EXPECT_FALSE(frmMain->fwStatusBar->Visible());
        {
            TLMDSimpleLabel* label = frmMain->LMDSimpleLabel1;
            const TPoint topLeft = ScreenPointOf(label, {0, 0});
            int left = label->Width(), right = -1;
            for (int y = 0; y < label->Height(); ++y)
                for (int x = 0; x < label->Width(); ++x)
                    if (Shown(screen, {topLeft.X + x, topLeft.Y + y}) == gdi::GetSysColor(gdi::COLOR_BTNTEXT)) {
                        left = std::min(left, x);
                        right = std::max(right, x);
                    }
            ASSERT_GE(right, left) << "the text shows";
            EXPECT_NEAR((left + right) / 2, label->Width() / 2, 3);
        }
        // At the right: the date as mm/dd/yyyy, then the lock keys.
        auto text = [](TLMDInformationLabel* label) {
            std::string t;
            label->ReturnCaption(t);
            return t;
        };
        EXPECT_TRUE(std::regex_match(text(frmMain->LMDInformationLabel1), std::regex(R"(\d\d/\d\d/\d{4})")));
        EXPECT_EQ(text(frmMain->LMDInformationLabel2).rfind("Num: O", 0), 0u);
        EXPECT_EQ(text(frmMain->LMDInformationLabel3).rfind("Scroll: O", 0), 0u);
        EXPECT_EQ(text(frmMain->LMDInformationLabel4).rfind("Caps: O", 0), 0u);

        // The draw-range bar as the statistics and ticket windows show it: the game's draws, the two dates, the range.
        frmMain->fwStatusBar->SetVisible(true);
        qt::Pump();
        gdi::testing::SaveTestPng(qt::GrabWindow(frmMain->Handle()), "program_main_window_range_bar");
        EXPECT_EQ(frmMain->DrawLabel->Caption(), "Total Drawings:1000");
        EXPECT_EQ(frmMain->ABLabel->Caption(), "Stat. Range: 50");
        frmMain->fwStatusBar->SetVisible(false);
        qt::Pump();

        // The menus as a person drops them down, each put away again by a click beside it: Edit's items greyed while
        // no child window is open (its opening handler ran), Help without its hidden items.
        TRect workspace;
        wm::GetClientRect(frmMain->ClientHandle(), &workspace);
        const TPoint beside = ScreenPoint(frmMain->ClientHandle(), {workspace.Right - 20, workspace.Bottom - 20});
        frmMain->Copy1->SetEnabled(true);
        for (vcl::TMenuItem* menu : {frmMain->EditE1, frmMain->Winnings1, frmMain->Helph1}) {
            bool shown = false;
            qt::When([] { return !ctltest::DropDownWindows().empty(); },
                     [&] {
                         const wm::HWND down = ctltest::DropDownWindows()[0];
                         // The server may take its time (a loaded machine, a sanitizer build).
                         for (int wait = 0; wait < 60 && !qt::IsShown(down); ++wait) qt::RunFor(50);
                         shown = qt::IsShown(down);
                         qt::RunFor(100);
                         gdi::testing::SaveTestPng(qt::GrabScreen({0, 0, 1024, 768}),
                                                   "program_menu_" + menu->Name());
                         qt::Click(beside);
                     });
            ctltest::MenuGuard guard;
            qt::Click(ctltest::BarItemPoint(frmMain->MainMenu1, menu));
            qt::RunFor(300);
            EXPECT_TRUE(shown) << menu->Name();
            EXPECT_TRUE(ctltest::DropDownWindows().empty()) << menu->Name();
        }
        EXPECT_FALSE(frmMain->Copy1->Enabled());
        EXPECT_FALSE(frmMain->SaveSelectedGridToExcelE1->Enabled());

        // The about box, as the Help menu shows it; a click on its button closes it.
        qt::When([] { return frmAbout->Visible() && qt::IsShown(frmAbout->Handle()); },
                 [] {
                     qt::Pump();
                     gdi::testing::SaveTestPng(qt::GrabScreen({0, 0, 1024, 768}), "program_about_box");
                     gdi::testing::SaveTestPng(qt::GrabWindow(frmAbout->Handle()), "program_about_box_window");
                     // Ctrl+Y typed on it: the contact box over it, in the middle of the desktop, until its button
                     // is clicked.
                     qt::When([] { return cdForm->Visible() && qt::IsShown(cdForm->Handle()); },
                              [] {
                                  qt::Pump();
                                  gdi::testing::SaveTestPng(qt::GrabScreen({0, 0, 1024, 768}), "program_contact_box");
                                  const qt::Geometry g = qt::DesktopGeometry(cdForm->Handle());
                                  EXPECT_NEAR(g.Frame.Left + g.Frame.Width() / 2, 512, 2);
                                  qt::When([] { return !cdForm->Visible(); },
                                           [] { qt::Click(ScreenPointOf(frmAbout->BitBtn1, {20, 10})); });
                                  qt::Click(ScreenPointOf(cdForm->BitBtn1, {20, 10}));
                              });
                     qt::KeyClick(frmAbout->Handle(), "Y", qt::Control);
                 });
        frmMain->About1Click(nullptr);
        EXPECT_FALSE(frmAbout->Visible());
        EXPECT_FALSE(qt::AnswerPending());
    };
    how.Running = [&] {
        ran = true;
        look();
        // A click on "Exit" ends the program.
        const TPoint exit = ScreenPointOf(frmMain->ToolButton11, {50, 10});
        qt::MoveTo(exit);
        qt::Pump();
        qt::Click(exit);
        qt::Pump();
        wm::MSG msg;
        const bool quit = wm::PeekMessage(&msg, nullptr, wm::WM_QUIT, wm::WM_QUIT, wm::PM_NOREMOVE);
        EXPECT_TRUE(quit) << "the Exit button ended the program";
        if (!quit) frmMain->Close();
    };
    EXPECT_EQ(WinMain(how), 0);
    EXPECT_TRUE(ran);
    EXPECT_EQ(frmMain, nullptr);
}

} // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    backend::QtApplication qt(argc, argv);
    return RUN_ALL_TESTS();
}
