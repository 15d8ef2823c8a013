// The program in a real window: its start-up on an X server of its own (Xvfb, with a window manager), on the
// demonstration game of a fresh installation, as a person sees it, and a start that fails. The screenshots of the
// main window and the about box are kept for a person to look at.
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
#include "tests/app/ProgramXvfbSupport.h"
#include "shell/U_FrmMain.h"
#include "shell/U_about.h"
#include "shell/U_cd.h"
#include "shell/U_flash.h"
#include "shell/U_newlottery.h"
#include "shell/U_nuEdit.h"
#include "controls/LMDTextButton.h"
#include "shell/U_SeLotto.h"
#include "statistics/U_chart.h"
#include "grid/DBGridEh.h"
#include "platform/chart/Chart.h"
#include "platform/rtl/Files.h"
#include "tests/platform/vcl/MenuTestSupport.h"
#include "tests/shell/ShellFixture.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <regex>

namespace {

namespace qt = backend::qttest;
using testing_support::ReadFile;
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

// A click on a menu of the main window's bar at At (screen points). Once its drop-down is up and shows (the server may
// take its time: a loaded machine, a sanitizer build), Look runs and a click Beside puts the menu away. Whether the
// drop-down showed; the menu has ended when it returns.
bool DropMenu(TPoint at, TPoint beside, const std::function<void()>& look) {
    bool shown = false, done = false;
    qt::When([] { return !ctltest::DropDownWindows().empty(); },
             [&] {
                 const wm::HWND down = ctltest::DropDownWindows()[0];
                 shown = qt::RunUntil([&] { return qt::IsShown(down); });
                 look();
                 qt::Click(beside);
                 done = true;
             });
    ctltest::MenuGuard guard;
    qt::Click(at);
    EXPECT_TRUE(qt::RunUntil([&] { return done && ctltest::DropDownWindows().empty(); })) << "the menu ended";
    return shown;
}

class ProgramOnTheDesktop : public ProgramXvfb_Fixture {
protected:
    // The display's pixel at a point of the layer's screen inside the main window's client area (the desktop shows
    // the menu bar at the top of what it has as the window's client area).
    gdi::COLORREF Shown(const gdi::Bitmap& screen, TPoint layer) {
        const qt::Geometry g = qt::DesktopGeometry(frmMain->Handle());
        const TPoint origin = ScreenPoint(frmMain->Handle(), {0, 0});
        const int bar = gdi::GetSystemMetrics(gdi::SM_CYMENU);
        return screen.GetPixel(g.Client.Left + layer.X - origin.X, g.Client.Top + bar + layer.Y - origin.Y);
    }
};

TEST_F(ProgramOnTheDesktop, StartsOnTheDemonstrationGameAndShowsTheMainWindowAsAPersonSeesIt) {
    // The pointer away from where the main window comes up (a window that comes up under it hears of it at once, and
    // the status line would show the hint of what is there).
    wm::SetCursorPos(1020, 760);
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
        qt::GrabWindowSettled(frmflash->Handle());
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

        qt::GrabWindowSettled(frmMain->Handle());
        const gdi::Bitmap screen = qt::GrabScreen({0, 0, 1024, 768});
        gdi::testing::SaveTestPng(screen, "program_main_window");
        // The MDI client's workspace is covered by the drawings editor, maximized: its grid's pale yellow.
        TRect client;
        wm::GetClientRect(frmMain->ClientHandle(), &client);
        EXPECT_EQ(Shown(screen, ScreenPoint(frmMain->ClientHandle(), {client.Right / 2, client.Bottom / 2})),
                  gdi::ColorToRGB(14286847));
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
            const bool shown = DropMenu(ctltest::BarItemPoint(frmMain->MainMenu1, menu), beside, [&] {
                qt::RunFor(100);
                gdi::testing::SaveTestPng(qt::GrabScreen({0, 0, 1024, 768}), "program_menu_" + menu->Name());
            });
            EXPECT_TRUE(shown) << menu->Name();
            EXPECT_TRUE(ctltest::DropDownWindows().empty()) << menu->Name();
        }
        // The drawings editor is open: the Edit menu's grid commands are enabled.
        EXPECT_TRUE(frmMain->Copy1->Enabled());
        EXPECT_TRUE(frmMain->SaveSelectedGridToExcelE1->Enabled());

        // The about box, as the Help menu shows it; a click on its button closes it. Ctrl+Y goes to it once the desktop
        // has it active as the program has: an activation the desktop still owed the main window would take the key.
        const auto aboutUp = [] {
            return frmAbout->Visible() && qt::IsShown(frmAbout->Handle()) &&
                   ProgramXvfb_ActiveEverywhere(frmAbout->Handle());
        };
        qt::When(aboutUp, [] {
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
                                  [] {
                                      qt::Click(ScreenPointOf(frmAbout->BitBtn1, {20, 10}));
                                  });
                         qt::Click(ScreenPointOf(cdForm->BitBtn1, {20, 10}));
                     });
            qt::KeyClick(frmAbout->Handle(), "Y", qt::Control);
        });
        frmMain->About1Click(nullptr);
        EXPECT_FALSE(frmAbout->Visible());
        EXPECT_FALSE(qt::AnswerPending());
    };
    how.Running = ProgramXvfb_ThenClose([&] {
        ran = true;
        look();
        // A click on "Exit" ends the program.
        const TPoint exit = ScreenPointOf(frmMain->ToolButton11, {50, 10});
        qt::MoveTo(exit);
        qt::Pump();
        qt::Click(exit);
        const bool quit = qt::RunUntil([] {
            wm::MSG msg;
            return wm::PeekMessage(&msg, nullptr, wm::WM_QUIT, wm::WM_QUIT, wm::PM_NOREMOVE);
        });
        EXPECT_TRUE(quit) << "the Exit button ended the program";
        if (!quit) frmMain->Close();
    });
    EXPECT_EQ(ProgramXvfb_WinMain(how), 0);
    EXPECT_TRUE(ran);
    EXPECT_EQ(frmMain, nullptr);
}

// How many pixels of two pictures of one size differ inside a rectangle of them.
int DifferentPixels(const gdi::Bitmap& a, const gdi::Bitmap& b, const TRect& r) {
    int n = 0;
    for (int y = r.Top; y < r.Bottom; ++y)
        for (int x = r.Left; x < r.Right; ++x) n += a.GetPixel(x, y) != b.GetPixel(x, y);
    return n;
}

// The rectangle of a control in a picture of the main window's Qt window (its menu bar and client area).
TRect InWindowPicture(vcl::TControl* control) {
    const TPoint at = control->ClientToScreen({0, 0});
    TRect bar;
    wm::GetMenuBarRect(frmMain->Handle(), &bar);
    TRect window;
    wm::GetWindowRect(frmMain->Handle(), &window);
    const int x = at.X - window.Left - bar.Left, y = at.Y - window.Top - bar.Top;
    return {x, y, x + control->Width(), y + control->Height()};
}

// Rows and columns of a rectangle of the picture that are black from end to end: a band the window did not paint.
int BlackRows(const gdi::Bitmap& picture, const TRect& r) {
    int lines = 0;
    for (int y = r.Top; y < r.Bottom; ++y) {
        bool black = r.Right > r.Left;
        for (int x = r.Left; x < r.Right && black; ++x) black = picture.GetPixel(x, y) == gdi::RGB(0, 0, 0);
        lines += black;
    }
    for (int x = r.Left; x < r.Right; ++x) {
        bool black = r.Bottom > r.Top;
        for (int y = r.Top; y < r.Bottom && black; ++y) black = picture.GetPixel(x, y) == gdi::RGB(0, 0, 0);
        lines += black;
    }
    return lines;
}

// The main window as a user minimises and restores it: by the window manager's iconify request and a map (as a task
// bar or xdotool sends them), by the program (Application's Minimize and Restore, ShowWindow, the system menu's
// command), and maximised and back. Each time it is the desktop's icon meanwhile, named by its caption, and comes back
// at its place and size with its tool bar, status bar and child window painted.
TEST_F(ProgramOnTheDesktop, TheMainWindowMinimisedAndRestoredComesBackWholeAtItsPlace) {
    // The drawings editor that the start opens: a child window of the main window.
    DrawingsEditor.Create = [](vcl::TComponent* owner) {
        auto* editor = vcl::New<vcl::TForm>(owner);
        editor->SetFormStyle(vcl::fsMDIChild);
        editor->SetCaption("Drawings");
        editor->OnClose = [](vcl::TObject*, vcl::TCloseAction& action) {
            DrawEditOpen = false;
            action = vcl::caFree;
        };
        return editor;
    };
    ProgramXvfb_RunShown(500, [&](wm::HWND main) {
        ASSERT_TRUE(DrawEditOpen) << "the drawings editor, the child window, is open";
        const qt::Geometry before = qt::DesktopGeometry(main);
        const gdi::Bitmap first = qt::GrabWindowSettled(main);
        gdi::testing::SaveTestPng(first, "program_main_window_before_minimised");
        const TRect toolBar = InWindowPicture(frmMain->ToolBar1);
        const TRect child = InWindowPicture(DrawingsEditor.Window);
        EXPECT_EQ(qt::DesktopIconName(main), frmMain->Caption());
        EXPECT_EQ(qt::DesktopWindowState(main), 1);

        struct Way {
            const char* name;
            std::function<void()> minimize, restore;
        } ways[] = {
            {"the window manager", [&] { qt::IconifyFromDesktop(main); }, [&] { qt::MapFromDesktop(main); }},
            {"Application", [] { vcl::Application->Minimize(); }, [] { vcl::Application->Restore(); }},
            {"ShowWindow", [&] { wm::ShowWindow(main, wm::SW_MINIMIZE); },
             [&] { wm::ShowWindow(main, wm::SW_RESTORE); }},
            {"the system menu", [&] { wm::SendMessage(main, wm::WM_SYSCOMMAND, wm::SC_MINIMIZE, 0); },
             [&] { wm::SendMessage(main, wm::WM_SYSCOMMAND, wm::SC_RESTORE, 0); }},
            {"maximised", [&] { wm::ShowWindow(main, wm::SW_MAXIMIZE); },
             [&] { wm::ShowWindow(main, wm::SW_RESTORE); }},
        };
        for (const Way& way : ways) {
            SCOPED_TRACE(way.name);
            const bool maximise = std::string(way.name) == "maximised";
            way.minimize();
            if (maximise) {
                // The desktop sizes the window in its own time.
                const auto larger = [&] {
                    const qt::Geometry now = qt::DesktopGeometry(main);
                    return now.Client.Width() > before.Client.Width() && now.Client.Height() > before.Client.Height();
                };
                EXPECT_TRUE(ProgramXvfb_WaitUntil([&] { return wm::IsZoomed(main) && qt::IsShown(main) && larger(); }));
                const qt::Geometry big = qt::DesktopGeometry(main);
                EXPECT_GT(big.Client.Width(), before.Client.Width());
                EXPECT_GT(big.Client.Height(), before.Client.Height());
                // A picture for a person only.
                qt::RunFor(300);
                gdi::testing::SaveTestPng(qt::GrabScreen({0, 0, 1024, 768}), "program_main_window_maximised");
            } else {
                // The desktop's icon: not withdrawn, so the desktop can bring it back.
                EXPECT_TRUE(ProgramXvfb_WaitUntil([&] {
                    return qt::DesktopWindowState(main) == 3 && wm::IsIconic(main);
                })) << "desktop state "
                    << qt::DesktopWindowState(main);
                EXPECT_EQ(qt::DesktopIconName(main), frmMain->Caption());
                gdi::testing::SaveTestPng(qt::GrabScreen({0, 0, 1024, 768}),
                                          std::string("program_main_window_minimised_by_") +
                                              (way.name[0] == 't' ? "desktop" : way.name));
            }
            way.restore();
            // Back at its place (the desktop places and paints it in its own time), then painted as it was.
            EXPECT_TRUE(ProgramXvfb_WaitUntil([&] {
                const qt::Geometry now = qt::DesktopGeometry(main);
                return qt::DesktopWindowState(main) == 1 && !wm::IsIconic(main) && !wm::IsZoomed(main) &&
                       qt::IsShown(main) && now.Client == before.Client && now.Frame == before.Frame;
            }));
            const qt::Geometry after = qt::DesktopGeometry(main);
            EXPECT_EQ(after.Client, before.Client);
            EXPECT_EQ(after.Frame, before.Frame);
            // The child window and the rest of the window (the status bar's clock may have moved on). The child's
            // caption is left out: whether it shows active follows the desktop's activation of the main window.
            // (The child's rectangle is its client area's: its caption lies above it, inside its frame.)
            const int caption = gdi::GetSystemMetrics(gdi::SM_CYCAPTION) + 8;
            const auto childChanged = [&](const gdi::Bitmap& shown) { return DifferentPixels(shown, first, child); };
            const auto restChanged = [&](const gdi::Bitmap& shown) {
                return DifferentPixels(shown, first, {0, 0, shown.Width(), shown.Height()}) -
                       DifferentPixels(shown, first, {child.Left, child.Top - caption, child.Right, child.Top});
            };
            const gdi::Bitmap shown = qt::GrabWindowWhen(main, [&](const gdi::Bitmap& b) {
                return b.Width() == first.Width() && b.Height() == first.Height() &&
                       DifferentPixels(b, first, toolBar) == 0 &&
                       childChanged(b) < child.Width() * child.Height() / 50 &&
                       restChanged(b) < b.Width() * b.Height() / 50;
            });
            ASSERT_EQ(shown.Width(), first.Width());
            ASSERT_EQ(shown.Height(), first.Height());
            EXPECT_EQ(DifferentPixels(shown, first, toolBar), 0) << "the tool bar as it was";
            EXPECT_LT(childChanged(shown), child.Width() * child.Height() / 50);
            EXPECT_LT(restChanged(shown), shown.Width() * shown.Height() / 50);
            gdi::testing::SaveTestPng(shown, std::string("program_main_window_restored_after_") +
                                                 (way.name[0] == 't' ? "desktop" : way.name));
        }
        // The window manager's move still works on the restored window.
        qt::MoveFromDesktop(main, {before.Frame.Left + 30, before.Frame.Top + 20});
        EXPECT_TRUE(ProgramXvfb_WaitUntil([&] {
            TRect r;
            wm::GetWindowRect(main, &r);
            return r.Left == before.Frame.Left + 30 && r.Top == before.Frame.Top + 20;
        }));
        frmMain->Close();
    });
}

// A hot tool button stays hot only while the pointer is over it: another program's window coming over it, or the
// pointer leaving the program's windows, cools it; the pointer coming back over it makes it hot again.
TEST_F(ProgramOnTheDesktop, AHotToolButtonCoolsWhenAnotherWindowCoversItOrThePointerLeaves) {
    ProgramXvfb_RunShown(300, [&](wm::HWND main) {
        vcl::TToolButton* button = frmMain->ToolButton8;
        // The real pointer over the button (the layer's point taken to the desktop's place of the window).
        const TPoint over = ScreenPointOf(button, {30, 10});
        wm::SetCursorPos(over.X, over.Y);
        EXPECT_TRUE(ProgramXvfb_WaitUntil([&] { return button->Hot(); })) << "hot under the pointer";
        const qt::Geometry g = qt::DesktopGeometry(main);
        {
            qt::ForeignWindow cover({g.Client.Left, g.Client.Top, g.Client.Left + 400, g.Client.Top + 120});
            EXPECT_TRUE(ProgramXvfb_WaitUntil([&] { return !button->Hot(); })) << "covered by another program's window";
        }
        EXPECT_TRUE(ProgramXvfb_WaitUntil([&] { return button->Hot(); })) << "uncovered under the pointer";
        // Off to the bare desktop.
        wm::SetCursorPos(1000, 750);
        EXPECT_TRUE(ProgramXvfb_WaitUntil([&] { return !button->Hot(); })) << "the pointer left the program";
        frmMain->Close();
    });
}

// The main window sized by the desktop: the new room is never a black band, neither before the program has painted
// it nor after; too narrow for its menu bar, the bar wraps onto further rows, each of its menus still opens, and the
// client area is that much lower.
TEST_F(ProgramOnTheDesktop, TheMainWindowSizedByTheDesktopShowsNoBlackBandAndWrapsItsMenuBar) {
    ProgramXvfb_RunShown(300, [&](wm::HWND main) {
        const qt::Geometry before = qt::DesktopGeometry(main);
        const int width = before.Client.Width(), height = before.Client.Height();

        // Larger (still on the screen): the new room filled at once, before the program has handled the size, and
        // painted afterwards.
        const int wider = 60, higher = 40;
        ASSERT_LE(before.Client.Right + wider, 1024);
        ASSERT_LE(before.Client.Bottom + higher, 768);
        qt::ResizeFromDesktop(main, width + wider, height + higher);
        // Only the desktop's side runs meanwhile: the program has not handled the size when the picture is taken.
        const auto filled = [&](const gdi::Bitmap& b) {
            return b.Width() == width + wider && b.Height() == height + higher &&
                   BlackRows(b, {width, 0, width + wider, height + higher}) == 0 &&
                   BlackRows(b, {0, height, width + wider, height + higher}) == 0;
        };
        std::optional<gdi::Bitmap> grabbed;
        qt::RunDesktopOnlyUntil([&] {
            grabbed.emplace(qt::GrabWindow(main));
            return filled(*grabbed);
        });
        const gdi::Bitmap& during = *grabbed;
        gdi::testing::SaveTestPng(during, "program_main_window_while_resized");
        ASSERT_EQ(during.Width(), width + wider);
        EXPECT_EQ(BlackRows(during, {width, 0, width + wider, height + higher}), 0) << "right of the old size";
        EXPECT_EQ(BlackRows(during, {0, height, width + wider, height + higher}), 0) << "below the old size";
        EXPECT_TRUE(ProgramXvfb_WaitUntil([&] {
            TRect now;
            wm::GetClientRect(main, &now);
            return now.Width() == width + wider;
        }));
        const gdi::Bitmap after = qt::GrabWindowSettled(main);
        gdi::testing::SaveTestPng(after, "program_main_window_resized");
        EXPECT_EQ(BlackRows(after, {0, 0, after.Width(), after.Height()}), 0);
        TRect client;
        wm::GetClientRect(main, &client);
        EXPECT_EQ(client.Width(), width + wider);
        const TRect status = InWindowPicture(frmMain->StatusBar);
        EXPECT_EQ(status.Bottom, after.Height()) << "the status bar at the new bottom";

        // Narrow: the bar in rows, the workspace below the last one, every menu reachable.
        const int row = gdi::GetSystemMetrics(gdi::SM_CYMENU);
        TRect bar;
        ASSERT_TRUE(wm::GetMenuBarRect(main, &bar));
        EXPECT_EQ(bar.Height(), row);
        qt::ResizeFromDesktop(main, 260, height);
        EXPECT_TRUE(ProgramXvfb_WaitUntil([&] {
            TRect now;
            wm::GetClientRect(main, &now);
            return now.Width() == 260 && qt::DesktopGeometry(main).Client.Width() == 260;
        }));
        ASSERT_TRUE(wm::GetMenuBarRect(main, &bar));
        EXPECT_GE(bar.Height(), 2 * row);
        EXPECT_EQ(bar.Height() % row, 0);
        TRect window;
        wm::GetWindowRect(main, &window);
        const TPoint clientTop = ScreenPoint(main, {0, 0});
        EXPECT_EQ(clientTop.Y, window.Top + bar.Bottom);
        EXPECT_EQ(qt::DesktopGeometry(main).Client.Height(), height) << "the rows come out of the client area";
        gdi::testing::SaveTestPng(qt::GrabScreen({0, 0, 1024, 768}), "program_narrow_menu_bar");
        const TPoint beside = ScreenPoint(frmMain->ClientHandle(), {20, 60});
        for (vcl::TMenuItem* menu :
             {frmMain->N1, frmMain->EditE1, frmMain->StatisticsA1, frmMain->Winnings1, frmMain->Helph1}) {
            const TPoint at = ctltest::BarItemPoint(frmMain->MainMenu1, menu);
            EXPECT_GE(at.Y, window.Top + bar.Top) << menu->Name();
            EXPECT_LT(at.Y, window.Top + bar.Bottom) << menu->Name();
            EXPECT_LT(at.X, window.Left + bar.Right) << menu->Name();
            const bool shown = DropMenu(at, beside, [&] {
                if (menu == frmMain->Helph1)
                    gdi::testing::SaveTestPng(qt::GrabScreen({0, 0, 1024, 768}), "program_narrow_menu_bar_help");
            });
            EXPECT_TRUE(shown) << menu->Name();
        }
        frmMain->Close();
    });
}

// A user's way through the windows of the drawings: the game chosen in the selection dialog with "Goto Drawings",
// the drawings editor's Add, the graph of a column by a double click, the graph printed to a PDF file that pdftoppm
// renders, and the editor's grid saved as a spreadsheet through the Edit menu that LibreOffice reads back.
TEST_F(ProgramOnTheDesktop, AUserChoosesAGameGraphsAColumnPrintsItAndSavesTheDrawsAsASpreadsheet) {
    const std::string pdftoppm = rtl::FindProgram("pdftoppm"), soffice = rtl::FindProgram("soffice");
    ASSERT_FALSE(pdftoppm.empty()) << "pdftoppm (poppler-utils) renders the printed graph";
    ASSERT_FALSE(soffice.empty()) << "soffice (libreoffice-calc-nogui) reads the saved spreadsheet";
    InstallGraphWindow();
    const std::string pdf = install / "graph.pdf";
    ProgramXvfb_RunShown(300, [&](wm::HWND) {
        ASSERT_TRUE(DrawEditOpen) << "the start-up opens the drawings editor";
        ASSERT_NE(frmChart, nullptr);
        EXPECT_FALSE(frmChart->Visible()) << "the graph window waits hidden for the first graph";

        // "Lottery": the selection dialog on the current game's group; "Goto Drawings" chooses the row shown.
        qt::When([] { return FrmSelect->Visible() && qt::IsShown(FrmSelect->Handle()); },
                 [] {
                     qt::RunFor(200);
                     gdi::testing::SaveTestPng(qt::GrabWindow(FrmSelect->Handle()), "program_selection_dialog");
                     qt::Click(ScreenPointOf(FrmSelect->LMDTextButton1, {30, 12}));
                 });
        qt::Click(ScreenPointOf(frmMain->ToolButton14, {40, 12}));
        EXPECT_TRUE(ProgramXvfb_WaitUntil([] { return !qt::AnswerPending() && !FrmSelect->Visible(); }));
        EXPECT_FALSE(qt::AnswerPending());
        EXPECT_FALSE(FrmSelect->Visible());
        ASSERT_TRUE(DrawEditOpen);
        ASSERT_NE(FrmEdit, nullptr);
        EXPECT_EQ(FrmEdit->LMDLabel->Caption(), "Demonstration: Demo Random Draws");
        // The editor's only control, its grid, has the keyboard: its current cell is the focused one.
        EXPECT_TRUE(FrmEdit->DBGridEh->Focused());
        EXPECT_EQ(ReadFile(install / "lottoset.ini"), ShellTest::DemoLottoSet);
        gdi::testing::SaveTestPng(qt::GrabWindow(frmMain->Handle()), "program_drawings_editor");

        // "Add ": a new draw after the last, the date column selected.
        TDBGridEh* grid = FrmEdit->DBGridEh;
        const int draws = DaModule->priQuery->RecordCount();
        qt::Click(ScreenPointOf(FrmEdit->SpeedButton1, {20, 12}));
        EXPECT_TRUE(ProgramXvfb_WaitUntil([] { return DaModule->priQuery->State() == db::dsInsert; }));
        EXPECT_EQ(DaModule->priQuery->State(), db::dsInsert);
        EXPECT_EQ(grid->SelectedIndex(), 0);
        DaModule->priQuery->Cancel();
        qt::RunFor(200);
        EXPECT_EQ(DaModule->priQuery->RecordCount(), draws);

        // A double click on a cell of PK2: its graph.
        const TRect cell = grid->CellRect(grid->DataToRawColumn(2), grid->Row());
        qt::DoubleClick(ScreenPointOf(grid, {cell.Left + 8, (cell.Top + cell.Bottom) / 2}));
        ASSERT_TRUE(ProgramXvfb_WaitUntil([] { return frmChart->Visible(); }));
        ASSERT_TRUE(qt::WaitShown(frmChart->Handle()));
        EXPECT_EQ(frmChart->Caption(), "Draws Graph");
        EXPECT_EQ(frmChart->Chart->Title()->Text()->Strings(0), "Draws Graph(PK2)");
        EXPECT_EQ(frmChart->Series31->Count(), draws);
        qt::RunFor(300);
        gdi::testing::SaveTestPng(qt::GrabWindow(frmChart->Handle()), "program_graph_window");

        // "Print graph" on the PDF printer (the desktop here has no other): its save dialog names the file, which is
        // whole once the print has ended.
        qt::AnswerNextFileDialog(pdf);
        qt::Click(ScreenPointOf(frmChart->BitBtn3, {20, 12}));
        ASSERT_TRUE(ProgramXvfb_WaitUntil([&] { return !qt::AnswerPending() && ProgramXvfb_PdfWhole(pdf); }))
            << "the printed file " << pdf;
        const std::string rendered = install / "graph_page";
        ASSERT_EQ(std::system(("'" + pdftoppm + "' -png -r 40 -singlefile '" + pdf + "' '" + rendered + "'").c_str()),
                  0);
        std::unique_ptr<gdi::Bitmap> page = qt::ReadPicture(rendered + ".png");
        ASSERT_TRUE(page);
        gdi::testing::SaveTestPng(*page, "program_graph_printed");
        int red = 0;
        for (int y = 0; y < page->Height(); ++y)
            for (int x = 0; x < page->Width(); ++x) {
                const gdi::COLORREF c = page->GetPixel(x, y);
                red += gdi::GetRValue(c) > 200 && gdi::GetGValue(c) < 80 && gdi::GetBValue(c) < 80;
            }
        EXPECT_GT(red, 20) << "the red line of the graph on the printed page";
        qt::Click(ScreenPointOf(frmChart->BitBtn5, {20, 12})); // "Close"
        EXPECT_TRUE(ProgramXvfb_WaitUntil([] { return !frmChart->Visible(); }));

        // "Save Grid To Excel(&E)" of the Edit menu on the editor's grid.
        grid->SetFocus();
        qt::AnswerNextFileDialog(install / "draws");
        frmMain->EditE1->Click();
        frmMain->SaveTicketsToExcelE1->Click();
        ASSERT_TRUE(
            ProgramXvfb_WaitUntil([&] { return !qt::AnswerPending() && rtl::FileExists(install / "draws.xls"); }));
        const std::string out = install / "converted";
        const std::string command = "'" + soffice + "' -env:UserInstallation=file://" + (install / "profile") +
                                    " --headless --norestore --convert-to csv --outdir '" + out + "' '" +
                                    (install / "draws.xls") + "' > '" + (install / "soffice.log") + "' 2>&1";
        ASSERT_EQ(std::system(command.c_str()), 0) << ReadFile(install / "soffice.log");
        const std::string csv = ReadFile(out + "/draws.csv");
        EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), draws + 1) << "the titles and every draw";
        EXPECT_EQ(csv.rfind("Dates,PK1,PK2", 0), 0u) << csv.substr(0, 80);
        frmMain->Close();
    });
}

// A text property of an X window as xprop reads it (the X server's view, as a window manager has it); "(none)" when
// the window has no such property.
std::string XpropText(uint32_t window, const char* property) {
    const std::string command = "xprop -id " + std::to_string(window) + " " + property + " 2>/dev/null";
    std::string out;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char buffer[512];
        for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
        ::pclose(pipe);
    }
    // NAME(TYPE) = "text"
    const size_t open = out.find("= \"");
    const size_t close = out.rfind('"');
    if (open == std::string::npos || close <= open + 2) return "(none)";
    return out.substr(open + 3, close - open - 3);
}

// The window manager names the main window's icon by its caption, read by either convention (twm reads
// WM_ICON_NAME), and follows the caption each time it changes: a new range shows another last draw in it.
TEST_F(ProgramOnTheDesktop, TheIconIsNamedAfterTheCaptionEachTimeItChanges) {
    ASSERT_EQ(std::system("command -v xprop >/dev/null"), 0) << "xprop reads what the X server holds of a window";
    ProgramXvfb_RunShown(300, [&](wm::HWND main) {
        const uint32_t window = qt::XWindowId(main);
        ASSERT_NE(window, 0u);
        // The caption as the desktop has it (with the maximised child's name after the program's).
        auto named = [&](const std::string& caption) {
            return ProgramXvfb_WaitUntil([&] {
                return XpropText(window, "WM_ICON_NAME") == caption &&
                       XpropText(window, "_NET_WM_ICON_NAME") == caption;
            });
        };
        const std::string first = qt::DesktopTitle(main);
        ASSERT_EQ(first.rfind("Morvenna  Last Drawn:", 0), 0u) << first;
        EXPECT_TRUE(named(first)) << XpropText(window, "WM_ICON_NAME") << " / " << first;
        // The range ends a draw earlier: the caption shows that draw, and the icon's name with it.
        TLMDComboBox* to = frmMain->qhtoComboBox;
        ASSERT_GE(to->Items()->Count(), 2);
        to->SetItemIndex(to->Items()->Count() - 2);
        frmMain->qhfrComboBoxChange();
        ASSERT_TRUE(ProgramXvfb_WaitUntil([&] { return qt::DesktopTitle(main) != first; }));
        const std::string second = qt::DesktopTitle(main);
        EXPECT_TRUE(named(second)) << XpropText(window, "WM_ICON_NAME") << " / " << second;
        // And back.
        to->SetItemIndex(to->Items()->Count() - 1);
        frmMain->qhfrComboBoxChange();
        ASSERT_TRUE(ProgramXvfb_WaitUntil([&] { return qt::DesktopTitle(main) == first; }));
        EXPECT_TRUE(named(first)) << XpropText(window, "WM_ICON_NAME");
    });
}

// Clicks and keys as the X server gets a person's (xdotool, through XTEST).
bool Xdotool(const std::string& args) {
    return std::system(("xdotool " + args + " >/dev/null 2>&1").c_str()) == 0;
}

std::string ClickArgs(vcl::TControl* control) {
    const TPoint p = control->ClientToScreen({control->Width() / 2, control->Height() / 2});
    return "mousemove " + std::to_string(p.X) + " " + std::to_string(p.Y) + " sleep 0.05 click 1 sleep 0.05 ";
}

TfrmNewLotto* NewLotteryDialog() {
    for (int i = 0; vcl::Screen && i < vcl::Screen->CustomFormCount(); ++i)
        if (auto* d = dynamic_cast<TfrmNewLotto*>(vcl::Screen->CustomForms(i)); d && d->Visible()) return d;
    return nullptr;
}

// "Lottery", then "New(&N)" on the selection dialog (which stays on top): New Lottery opens over it and takes a
// person's clicks, a click into its name edit and typing there, then "Close(&N)".
TEST_F(ProgramOnTheDesktop, NewLotteryOverTheStayOnTopSelectionDialogTakesAPersonsClicks) {
    ASSERT_EQ(std::system("command -v xdotool >/dev/null"), 0) << "xdotool talks to the X server as a person's devices";
    wm::SetCursorPos(1020, 760);
    bool newShown = false, newClosed = false;
    std::string typed;
    ProgramXvfb_RunShown(300, [&](wm::HWND) {
        qt::When([] { return FrmSelect->Visible() && qt::IsShown(FrmSelect->Handle()); },
                 [&] {
                     qt::GrabWindowSettled(FrmSelect->Handle());
                     qt::When([] { return NewLotteryDialog() && qt::IsShown(NewLotteryDialog()->Handle()); },
                              [&] {
                                  TfrmNewLotto* d = NewLotteryDialog();
                                  newShown = true;
                                  qt::GrabWindowSettled(d->Handle());
                                  EXPECT_TRUE(Xdotool(ClickArgs(d->Edit2) + "type --delay 30 Jackpot"));
                                  ProgramXvfb_WaitUntil([d] { return d->Edit2->Text() == "Jackpot"; });
                                  typed = d->Edit2->Text();
                                  qt::GrabWindowSettled(d->Handle());
                                  gdi::testing::SaveTestPng(qt::GrabScreen({0, 0, 1024, 768}),
                                                            "program_new_lottery_over_selection");
                                  // New Lottery closed, the selection dialog takes clicks again: its "Close(&C)".
                                  qt::When([] { return !NewLotteryDialog(); },
                                           [&] {
                                               newClosed = true;
                                               qt::GrabWindowSettled(FrmSelect->Handle());
                                               EXPECT_TRUE(wm::IsWindowEnabled(FrmSelect->Handle()));
                                               EXPECT_TRUE(Xdotool(ClickArgs(FrmSelect->LMDTextButton3)));
                                           });
                                  EXPECT_TRUE(Xdotool(ClickArgs(d->LMDTextButton3)));
                              });
                     EXPECT_TRUE(Xdotool(ClickArgs(FrmSelect->LMDTextButton4)));
                 });
        // The selection dialog's and New Lottery's modal loops run inside this wait.
        EXPECT_TRUE(Xdotool(ClickArgs(frmMain->ToolButton14)));
        EXPECT_TRUE(ProgramXvfb_WaitUntil([&] { return newClosed && !FrmSelect->Visible(); }));
        EXPECT_FALSE(qt::AnswerPending());
    });
    EXPECT_TRUE(newShown);
    EXPECT_TRUE(newClosed) << "Close(&N) closed New Lottery";
    EXPECT_EQ(typed, "Jackpot") << "the click put the focus into the name edit";
}

// The wheel turned over the selection dialog's grid (through the X server) moves its current game a row a notch
// without a click, the focus staying on the control Tab took it to.
TEST_F(ProgramOnTheDesktop, TheWheelMovesTheSelectionDialogsGridUnderThePointer) {
    ASSERT_EQ(std::system("command -v xdotool >/dev/null"), 0) << "xdotool talks to the X server as a person's devices";
    wm::SetCursorPos(1020, 760);
    bool turned = false;
    ProgramXvfb_RunShown(300, [&](wm::HWND) {
        qt::When([] { return FrmSelect->Visible() && qt::IsShown(FrmSelect->Handle()); },
                 [&] {
                     // Whatever the checks come to, the dialog's "Close(&C)" ends it.
                     const std::shared_ptr<void> close(
                         nullptr, [](void*) { EXPECT_TRUE(Xdotool(ClickArgs(FrmSelect->LMDTextButton3))); });
                     qt::GrabWindowSettled(FrmSelect->Handle());
                     TDBGridEh* grid = FrmSelect->DBGridEh;
                     db::TQuery& games = *DaModule->selottoQuery;
                     ASSERT_GT(games.RecordCount(), 3);
                     // The keyboard's focus leaves the grid for the next control.
                     EXPECT_TRUE(Xdotool("key Tab"));
                     ASSERT_TRUE(ProgramXvfb_WaitUntil([&] { return wm::GetFocus() && !grid->Focused(); }));
                     const wm::HWND focus = wm::GetFocus();
                     games.First();
                     qt::RunFor(100);
                     const auto wheel = [](TPoint at, const char* notch) {
                         return Xdotool("mousemove " + std::to_string(at.X) + " " + std::to_string(at.Y) +
                                        " sleep 0.05 click " + notch + " sleep 0.05");
                     };
                     EXPECT_TRUE(wheel(ScreenPointOf(grid, {grid->Width() / 2, grid->Height() / 2}), "5"));
                     EXPECT_TRUE(ProgramXvfb_WaitUntil([&] { return games.RecNo() == 2; })) << games.RecNo();
                     EXPECT_TRUE(Xdotool("click 5 sleep 0.05 click 5 sleep 0.05 click 4"));
                     EXPECT_TRUE(ProgramXvfb_WaitUntil([&] { return games.RecNo() == 3; })) << games.RecNo();
                     EXPECT_EQ(wm::GetFocus(), focus) << "the wheel moves no focus";
                     gdi::testing::SaveTestPng(qt::GrabWindowSettled(FrmSelect->Handle()), "program_selection_wheeled");

                     turned = true;
                 });
        EXPECT_TRUE(Xdotool(ClickArgs(frmMain->ToolButton14)));
        EXPECT_TRUE(ProgramXvfb_WaitUntil([&] { return turned && !FrmSelect->Visible(); }));
        EXPECT_FALSE(qt::AnswerPending());
    });
    EXPECT_TRUE(turned);
}

// In the drawings editor a click on the bottom band of a title selects its column: the title turns dark with white
// text, the column's cells take the selection's colour, and the other titles stay grey.
TEST_F(ProgramOnTheDesktop, AClickOnATitlesBottomBandInTheDrawingsEditorSelectsTheColumnAndDarkensItsTitle) {
    ProgramXvfb_RunShown(300, [&](wm::HWND) {
        ASSERT_TRUE(DrawEditOpen);
        TDBGridEh* grid = FrmEdit->DBGridEh;
        const int pk3 = grid->DataToRawColumn(3);
        ASSERT_EQ(grid->Columns()->GetColumn(3)->FieldName(), "PK3");
        const TRect title = grid->CellRect(pk3, 0), other = grid->CellRect(pk3 + 1, 0);
        // What the display shows once it shows what the program drew.
        auto titleShown = [&](const TRect& r) {
            qt::GrabWindowSettled(frmMain->Handle());
            return Shown(qt::GrabScreen({0, 0, 1024, 768}), ScreenPointOf(grid, {r.Right - 4, r.Top + 4}));
        };
        EXPECT_EQ(titleShown(title), gdi::ColorToRGB(gdi::clBtnFace));
        qt::Click(ScreenPointOf(grid, {(title.Left + title.Right) / 2, title.Bottom - 2}));
        EXPECT_TRUE(ProgramXvfb_WaitUntil([&] { return grid->Selection()->SelectionType() == gstColumns; }));
        EXPECT_EQ(grid->Selection()->SelectionType(), gstColumns);
        gdi::testing::SaveTestPng(qt::GrabWindow(frmMain->Handle()), "program_drawings_editor_column_selected");
        EXPECT_EQ(titleShown(title), gdi::RGB(64, 64, 64));
        EXPECT_EQ(titleShown(other), gdi::ColorToRGB(gdi::clBtnFace));
        frmMain->Close();
    });
}

// On an 800 x 600 screen the main window starts at the top-left corner and fits on the screen with the desktop's
// frame around it: the frame's buttons and the status bar's size grip show.
using SmallScreen = ProgramOnTheDesktop;
TEST_F(SmallScreen, TheMainWindowFitsOnTheScreenWithItsFrame) {
    ProgramXvfb_RunShown(300, [&](wm::HWND main) {
        EXPECT_EQ(gdi::GetSystemMetrics(gdi::SM_CXSCREEN), 800) << "the test runs on an 800 x 600 screen";
        const qt::Geometry g = qt::DesktopGeometry(main);
        EXPECT_GE(g.Frame.Left, 0);
        EXPECT_GE(g.Frame.Top, 0);
        EXPECT_LE(g.Frame.Right, 800);
        EXPECT_LE(g.Frame.Bottom, 600);
        EXPECT_LT(g.Frame.Left, 10) << "at the left edge";
        EXPECT_LE(g.Client.Right, 800);
        EXPECT_LE(g.Client.Bottom, 600);
        const gdi::Bitmap screen = qt::GrabScreen({0, 0, 800, 600});
        gdi::testing::SaveTestPng(screen, "program_main_window_800x600");
        // The size grip's corner of the status bar lies on the screen.
        const TRect status = InWindowPicture(frmMain->StatusBar);
        EXPECT_LE(g.Client.Left + status.Right, 800);
        EXPECT_LE(g.Client.Top + status.Bottom, 600);
        frmMain->Close();
    });
}

// A start that fails (the current game's draw table damaged) shows the program's exception box. The harness closes
// the box and fails the run with its text at once, where it would wait for a person until the test's time limit.
using FailedStart = ProgramXvfb_Fixture;
TEST_F(FailedStart, EndsAtOnceWithTheExceptionBoxsText) {
    const std::string table = install / "lottery data/DemoRandomDraws649.db";
    testing_support::WriteFile(table, ReadFile(table).substr(0, 5000));
    bool ran = false;
    ::testing::TestPartResultArray failures;
    {
        ::testing::ScopedFakeTestPartResultReporter record(
            ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &failures);
        ProgramXvfb_Start([&] { ran = true; });
    }
    EXPECT_FALSE(ran);
    EXPECT_EQ(frmMain, nullptr);
    std::string reported;
    for (int i = 0; i < failures.size(); ++i) reported += failures.GetTestPartResult(i).message() + std::string("\n");
    EXPECT_NE(reported.find("the program showed a message box: Morvenna: Table 'DemoRandomDraws649' ("),
              std::string::npos)
        << reported;
    EXPECT_NE(reported.find("DemoRandomDraws649.db) is damaged"), std::string::npos) << reported;
}

} // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    backend::QtApplication qt(argc, argv);
    return RUN_ALL_TESTS();
}
