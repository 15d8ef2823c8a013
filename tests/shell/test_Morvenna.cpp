// The program's start-up on the headless layer: the splash, the forms in their order, the main window's first show
// with the drawings editor once its window is there, the placement on a small screen, a failing start, the about and
// contact boxes, and the ways the program ends.
#include "tests/shell/ShellFixture.h"

#include "platform/rtl/Files.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/ComCtrls.h"
#include "platform/wm/Wm.h"
#include "platform/backend/null/testing/InputInjector.h"
#include "shell/Morvenna.h"
#include "shell/U_nuEdit.h"
#include "shell/U_about.h"
#include "shell/U_cd.h"
#include "shell/U_flash.h"

using testing_support::ReadFile;

namespace {

using vcl::TForm;

class StartUp : public ::testing::Test {
protected:
    void SetUp() override {
        ResetShellGlobals();
        PrepareFirstStart(install);
    }
    void TearDown() override {
        app.reset();
        ResetShellGlobals();
    }
    // Runs the program on a headless layer with a screen of that size. Running runs once the main window has shown;
    // the program then ends unless Running ended it.
    int Run(std::function<void()> running, int width = 1024, int height = 768) {
        if (!app) MakeLayer(width, height);
        TStartUp how;
        how.Pause = [&](int ms) {
            pauses.push_back(ms);
            app->clock().Advance(ms);
            if (Pause) Pause();
        };
        how.Running = [&] {
            running();
            if (frmMain && vcl::Application && !vcl::Application->Terminated()) frmMain->Close();
        };
        return WinMain(how);
    }
    void MakeLayer(int width = 1024, int height = 768) {
        backend::NullBackend::Options options;
        options.Screen = {0, 0, width, height};
        options.WorkArea = options.Screen;
        app = std::make_unique<wm::testing::HeadlessApp>(options);
    }
    // A drawings editor as its unit will make it: an MDI child whose close clears its flag and frees it.
    void HookDrawingsEditor() {
        DrawingsEditor.Create = [this](vcl::TComponent* owner) {
            madeEditors.push_back(std::string(rtl::FileExists(install / "update") ? "update" : "") +
                                  (rtl::FileExists(install / "DemoRandomDraws649/mainset.ini") ? " mainset" : ""));
            auto* editor = vcl::New<TForm>(owner);
            editor->SetFormStyle(vcl::fsMDIChild);
            editor->SetCaption("Drawings");
            editor->OnClose = [this](vcl::TObject*, vcl::TCloseAction& action) {
                DrawEditOpen = false;
                action = vcl::caFree;
                if (EditorCloseFails) throw rtl::Exception("the editor failed to close");
            };
            return editor;
        };
    }

    testing_support::TempInstallation install;
    rtl::ScriptedMessages messages;
    std::unique_ptr<wm::testing::HeadlessApp> app;
    std::vector<int> pauses;
    std::function<void()> Pause;
    std::vector<std::string> madeEditors; // what existed of the start's files when each editor was made
    bool EditorCloseFails = false;
};

std::vector<std::string> NamesOfComponents(vcl::TComponent* owner) {
    std::vector<std::string> names;
    for (int i = 0; i < owner->ComponentCount(); ++i) names.push_back(owner->Components(i)->Name());
    return names;
}

TEST_F(StartUp, TheSplashShowsForASecondThenTheFormsAreMadeInOrderAndTheMainWindowCompletesTheStart) {
    std::vector<std::string> atPause;
    Pause = [&] {
        ASSERT_NE(frmflash, nullptr);
        EXPECT_TRUE(wm::IsWindowVisible(frmflash->Handle()));
        // Painted at once: the picture, not the black of the window's background.
        gdi::Bitmap* shown = app->surface(frmflash->Handle());
        ASSERT_NE(shown, nullptr);
        EXPECT_NE(shown->GetPixel(151, 143), gdi::clBlack);
        EXPECT_EQ(frmflash->ClientWidth(), 302);
        EXPECT_EQ(frmflash->ClientHeight(), 287);
        atPause = NamesOfComponents(vcl::Application);
    };
    bool ran = false;
    EXPECT_EQ(Run([&] {
                  ran = true;
                  EXPECT_EQ(NamesOfComponents(vcl::Application),
                            (std::vector<std::string>{"frmMain", "FrmSelect", "DaModule", "frmAbout", "cdForm"}));
                  EXPECT_EQ(frmflash, nullptr) << "the splash closed and freed itself";
                  EXPECT_NE(FrmSelect, nullptr);
                  EXPECT_EQ(vcl::Application->MainForm(), frmMain);
                  EXPECT_EQ(vcl::Application->Title(), "Morvenna");
                  EXPECT_TRUE(frmMain->Visible());
                  EXPECT_FALSE(frmAbout->Visible());
                  EXPECT_FALSE(cdForm->Visible());
                  // The first show loaded the game, wrote the start's files and opened the drawings editor, the
                  // only child, maximized; the hooks of the shell's windows are set.
                  EXPECT_EQ(frmMain->Caption().rfind("Morvenna  Last Drawn:", 0), 0u) << frmMain->Caption();
                  EXPECT_EQ(ReadFile(install / "update"), "10001\r\n");
                  EXPECT_TRUE(rtl::FileExists(install / "DemoRandomDraws649/mainset.ini"));
                  EXPECT_EQ(frmMain->MDIChildCount(), 1);
                  EXPECT_TRUE(DrawEditOpen);
                  ASSERT_NE(FrmEdit, nullptr);
                  EXPECT_EQ(DrawingsEditor.Window, FrmEdit);
                  EXPECT_EQ(FrmEdit->WindowState(), vcl::wsMaximized);
                  EXPECT_TRUE(ShowGameSelection && GridExport && GridCopy);
                  EXPECT_FALSE(frmMain->fwStatusBar->Visible());
              }),
              0);
    EXPECT_TRUE(ran);
    EXPECT_EQ(pauses, std::vector<int>{1000});
    EXPECT_EQ(atPause, std::vector<std::string>{"frmflash"}) << "nothing else is made before the pause";
    // The program ended and freed its forms.
    EXPECT_EQ(frmMain, nullptr);
    EXPECT_EQ(DaModule, nullptr);
    EXPECT_EQ(frmAbout, nullptr);
    EXPECT_EQ(vcl::Application, nullptr);
}

TEST_F(StartUp, TheDrawingsEditorOpensAsTheOnlyChildAfterUpdateAndBeforeMainSet) {
    HookDrawingsEditor();
    Run([&] {
        ASSERT_EQ(frmMain->MDIChildCount(), 1);
        EXPECT_EQ(frmMain->MDIChildren(0), DrawingsEditor.Window);
        EXPECT_TRUE(DrawEditOpen);
        EXPECT_FALSE(frmMain->fwStatusBar->Visible());
        EXPECT_EQ(madeEditors, std::vector<std::string>{"update"});

        // "Drawings" again: every child closes and a new editor is the only one.
        TForm* first = DrawingsEditor.Window;
        frmMain->ToolButton8Click(nullptr);
        app->pump();
        ASSERT_EQ(frmMain->MDIChildCount(), 1);
        EXPECT_NE(frmMain->MDIChildren(0), first);
        EXPECT_TRUE(DrawEditOpen);
    });
    EXPECT_FALSE(DrawEditOpen) << "closing the main window closed the editor";
}

TEST_F(StartUp, TheMainWindowGoesToTheTopLeftCornerOnlyOnAnEightHundredBySixHundredScreen) {
    // The window layer keeps a window no larger than the screen with its frame outside, so on an 800-pixel screen the
    // window is narrower than designed: centred, it starts left of the screen.
    struct Case {
        int width, height;
        bool corner;
    } cases[] = {{800, 600, true}, {1024, 768, false}, {800, 601, false}, {640, 480, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        PrepareFirstStart(install);
        Run(
            [&] {
                const int width = std::min(833, frmMain->Width()), height = std::min(578, frmMain->Height());
                EXPECT_EQ(frmMain->Width(), width);
                EXPECT_EQ(frmMain->Left(), c.corner ? 0 : (c.width - width) / 2);
                EXPECT_EQ(frmMain->Top(), c.corner ? 0 : (c.height - height) / 2);
                if (c.corner) {
                    // The whole window on the screen: its frame's buttons and the size grip show.
                    EXPECT_EQ(frmMain->Width(), 800);
                    EXPECT_EQ(frmMain->Height(), 578);
                }
                if (c.width == 1024) {
                    EXPECT_EQ(frmMain->Width(), 833);
                    EXPECT_EQ(frmMain->Height(), 578);
                }
            },
            c.width, c.height);
        app.reset();
        ResetShellGlobals();
    }
}

TEST_F(StartUp, AStartThatCannotLoadTheGameIsShownAndTheMainWindowStaysWithoutTheLaterSteps) {
    HookDrawingsEditor();
    rtl::DeleteFile(install / "lottoset.ini");
    bool ran = false;
    std::function<void()> running = [&] {
        ran = true;
        EXPECT_TRUE(frmMain->Visible());
        EXPECT_EQ(frmMain->Caption(), "Morvenna");
        EXPECT_FALSE(rtl::FileExists(install / "update"));
        EXPECT_TRUE(madeEditors.empty());
        EXPECT_EQ(frmMain->MDIChildCount(), 0);
    };
    // The message box comes while the main window shows, before the loop's first idle time.
    MakeLayer();
    app->backend().ExpectMessageBox(wm::IDOK, "lottoset.ini");
    EXPECT_EQ(Run([&] {
                  ASSERT_EQ(app->backend().Shown().size(), 1u);
                  EXPECT_NE(app->backend().Shown()[0].Text.find("lottoset.ini"), std::string::npos);
                  EXPECT_EQ(app->backend().Shown()[0].Caption, "Morvenna");
                  running();
              }),
              0);
    EXPECT_TRUE(ran);
}

TEST_F(StartUp, ClosingTheMainWindowEndsTheProgramAlsoWhenAChildFailsToClose) {
    HookDrawingsEditor();
    EditorCloseFails = true;
    bool closed = false;
    EXPECT_EQ(Run([&] {
                  ASSERT_EQ(frmMain->MDIChildCount(), 1);
                  frmMain->OnDestroy = [&](vcl::TObject*) { closed = true; };
                  frmMain->N2Click(nullptr); // "Exit(&E)"
              }),
              0);
    EXPECT_TRUE(closed);
    EXPECT_EQ(frmMain, nullptr);
}

TEST_F(StartUp, AClickOnTheExitButtonEndsTheProgram) {
    bool ended = false;
    EXPECT_EQ(
        Run([&] {
            frmMain->OnDestroy = [&](vcl::TObject*) { ended = true; };
            vcl::TToolButton* exit = frmMain->ToolButton11;
            // The injector's pump meets the loop's end (and takes it: the program then closes the window).
            wm::testing::InputInjector(*app).click(frmMain->ToolBar1->Handle(), {exit->Left() + 50, exit->Top() + 10});
            EXPECT_EQ(app->quitCode(), 0);
        }),
        0);
    EXPECT_TRUE(ended);
}

TEST_F(StartUp, TheDrawingsUpdateClosesTheMainWindowStartsTheUpdateProgramAndEnds) {
    testing_support::FakeDesktop desktop;
    testing_support::WriteFile(install / "data update.exe", "#!/bin/sh\n");
    EXPECT_EQ(Run([&] {
                  frmMain->Letterydrawingsonlineupdate1Click(nullptr);
                  wm::MSG msg;
                  EXPECT_TRUE(wm::PeekMessage(&msg, nullptr, wm::WM_QUIT, wm::WM_QUIT, wm::PM_NOREMOVE))
                      << "the loop is told to end";
              }),
              0);
    EXPECT_EQ(desktop.Opened, std::vector<std::string>{install / "data update.exe"});
}

TEST_F(StartUp, CtrlYOnTheAboutBoxShowsTheContactBoxWhateverHasTheFocus) {
    testing_support::FakeDesktop desktop;
    std::vector<std::string> seen;
    // Keys as the desktop delivers them; the modal loops take them.
    auto keys = [](std::initializer_list<std::pair<wm::BYTE, bool>> strokes) {
        for (auto [vk, down] : strokes) wm::KeyInput(vk, down);
    };
    auto contact = [&] { seen.push_back(std::string("contact ") + (cdForm->Visible() ? "shown" : "hidden")); };
    Run([&] {
        int step = 0;
        app->backend().SetIdleHandler([&] {
            switch (step++) {
            case 0:
                seen.push_back(std::string("about ") + (frmAbout->Visible() ? "shown" : "hidden"));
                frmAbout->BitBtn1->SetFocus(); // the keys go to the button; the form sees them first
                contact();
                keys({{wm::VK_CONTROL, true}, {'Y', true}, {'Y', false}, {wm::VK_CONTROL, false}});
                return true;
            case 1:
                contact();
                seen.push_back(cdForm->Modal() ? "modal" : "not modal");
                cdForm->BitBtn1->Click();
                wm::PostMessage(cdForm->Handle(), wm::WM_NULL, 0, 0); // the loop wakes and sees the result
                return true;
            case 2:
                contact();
                frmAbout->Label5->OnClick(frmAbout->Label5);
                frmAbout->Label7->OnClick(frmAbout->Label7);
                frmAbout->BitBtn1->Click();
                wm::PostMessage(frmAbout->Handle(), wm::WM_NULL, 0, 0);
                return true;
            default: return false;
            }
        });
        frmMain->About1Click(nullptr);
        app->backend().SetIdleHandler(nullptr);
        EXPECT_FALSE(frmAbout->Visible());
        EXPECT_NE(frmAbout, nullptr) << "kept for the next time";
    });
    EXPECT_EQ(seen,
              (std::vector<std::string>{"about shown", "contact hidden", "contact shown", "modal", "contact hidden"}));
    EXPECT_EQ(desktop.Opened,
              (std::vector<std::string>{"https://morvenna.example.org/", "mailto:morvenna@example.org"}));
}

TEST_F(StartUp, TheSplashsUpperPictureOpensTheWebSiteAndTheHintReachesTheStatusLabel) {
    testing_support::FakeDesktop desktop;
    Pause = [&] {
        ASSERT_NE(frmflash, nullptr);
        EXPECT_EQ(frmflash->Image2->Cursor(), vcl::crHandPoint);
        // A click lands on the upper picture (before the main window has set AppDir).
        EXPECT_EQ(AppDir, "");
        wm::testing::InputInjector(*app).click(frmflash->Handle(), {150, 140});
    };
    Run([&] {
        vcl::Application->SetHint("Quit");
        EXPECT_EQ(frmMain->LMDSimpleLabel1->Caption(), "Quit");
    });
    EXPECT_EQ(desktop.Opened, std::vector<std::string>{"https://morvenna.example.org/"});
}

} // namespace
