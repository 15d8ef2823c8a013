// What the tests of the real program on the desktop share (and the tests of it on Qt's offscreen platform).
#pragma once

#include "platform/backend/qt/QtBackend.h"
#include "platform/backend/qt/testing/QtTestDriver.h"
#include "platform/vcl/Forms.h"
#include "platform/wm/Wm.h"
#include "shell/Morvenna.h"
#include "shell/U_FrmMain.h"
#include "tests/shell/ShellFixture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <utility>

// The program's windows on the Qt backend, on a fresh installation with the demonstration game current (a first
// start). On the desktop (Xvfb with a window manager) unless the tests run on Qt's offscreen platform.
class ProgramXvfb_Fixture : public ::testing::Test {
protected:
    explicit ProgramXvfb_Fixture(bool onTheDesktop = true) {
        if (onTheDesktop) {
            EXPECT_EQ(backend::qttest::PlatformName(), "xcb") << "these tests need the X server Xvfb gives them";
            EXPECT_TRUE(backend::qttest::WaitForWindowManager()) << "and a window manager for the desktop's frames";
        }
        ResetShellGlobals();
        PrepareFirstStart(install);
        wm::Initialize(backend);
    }
    ~ProgramXvfb_Fixture() override {
        wm::Shutdown();
        ResetShellGlobals();
    }

    testing_support::TempInstallation install;
    backend::QtBackend backend;
};

// Waits (running both loops) until Done holds, for the test driver's patience at most.
inline bool ProgramXvfb_WaitUntil(const std::function<bool()>& done) {
    return backend::qttest::RunUntil(done);
}

// Whether the window is the active one on the desktop and in the program alike. The desktop activates a window in its
// own time (one just shown, or one the program asked for), and the program follows what the desktop says: a key goes
// to the window the program has active when the key comes, so a test that types waits for both to agree.
inline bool ProgramXvfb_ActiveEverywhere(wm::HWND topLevel) {
    return backend::qttest::ActiveOnDesktop(topLevel) && wm::GetActiveWindow() == topLevel;
}

// Whether the keyboard's focus is in the control (or in a window of its own, as a combo box's edit).
inline bool ProgramXvfb_Focused(vcl::TWinControl* control) {
    const wm::HWND focus = wm::GetFocus();
    return focus && (focus == control->Handle() || wm::IsChild(control->Handle(), focus));
}

// A PDF file written to its end: the end-of-file mark its writer puts last closes it.
inline bool ProgramXvfb_PdfWhole(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const size_t end = bytes.rfind("%%EOF");
    return end != std::string::npos && bytes.size() - end <= 8;
}

// A test's way through the running program (TStartUp::Running) that ends the program afterwards, also when a failed
// assertion returned from it early: the program's loop never stays up waiting for a person who is not there. A way
// that closed the program itself is left as it is. On the way the test's waits hand the queue to the application's
// loop, as the program's own loop does: a key reaches the menus' shortcuts and the dialog keys first.
inline std::function<void()> ProgramXvfb_ThenClose(std::function<void()> way) {
    return [way = std::move(way)] {
        // A WM_QUIT stays in the queue for the program's loop (and for a test that looks whether the program ended).
        backend::qttest::HandleQueueWith([] {
            wm::MSG msg;
            while (wm::PeekMessage(&msg, nullptr, 0, 0, wm::PM_NOREMOVE) && msg.message != wm::WM_QUIT)
                vcl::Application->HandleMessage();
        });
        way();
        backend::qttest::HandleQueueWith({});
        if (!frmMain) return;
        wm::MSG msg;
        if (wm::PeekMessage(&msg, nullptr, wm::WM_QUIT, wm::WM_QUIT, wm::PM_NOREMOVE)) return;
        frmMain->Close();
    };
}

// A test's way through the running program that begins once the main window shows and the desktop has it active: the
// splash went just before, and keys reach the main window only once the desktop has given it the keyboard.
inline std::function<void()> ProgramXvfb_OnceActive(std::function<void()> way) {
    return [way = std::move(way)] {
        ASSERT_TRUE(backend::qttest::WaitShown(frmMain->Handle()));
        ASSERT_TRUE(ProgramXvfb_WaitUntil([] { return ProgramXvfb_ActiveEverywhere(frmMain->Handle()); }));
        backend::qttest::Pump();
        way();
    };
}

// The program's entry point with How. A message box no step of the way waits for (the exception box of a start that
// failed, an error of the way) fails the test with its text and is closed at once; after a start that showed one the
// program ends without going the test's way. The run ends instead of waiting for a person until the test's time
// limit.
inline int ProgramXvfb_WinMain(TStartUp how) {
    backend::qttest::UnexpectedMessageBoxes boxes;
    if (how.Running)
        how.Running = [&boxes, way = std::move(how.Running)] {
            if (boxes.Closed().empty())
                way();
            else if (frmMain)
                frmMain->Close();
        };
    const int result = WinMain(how);
    for (const std::string& box : boxes.Closed()) ADD_FAILURE() << "the program showed a message box: " << box;
    return result;
}

// The program started as its entry point starts it, the splash's pause only pumping the queue, with a test's way
// through it as its Running: the program ends normally, having gone that way.
inline void ProgramXvfb_Start(std::function<void()> running) {
    bool ran = false;
    TStartUp how;
    how.Pause = [](int) { backend::qttest::Pump(); };
    how.Running = [&] {
        ran = true;
        running();
    };
    EXPECT_EQ(ProgramXvfb_WinMain(how), 0);
    EXPECT_TRUE(ran);
}

// The program started with a test's way through it that begins once the main window shows, has had Settle ms for
// what its start-up still does, and the display shows what it drew; the program ends afterwards
// (ProgramXvfb_ThenClose).
inline void ProgramXvfb_RunShown(int settle, const std::function<void(wm::HWND main)>& way) {
    ProgramXvfb_Start(ProgramXvfb_ThenClose([&] {
        const wm::HWND main = frmMain->Handle();
        ASSERT_TRUE(backend::qttest::WaitShown(main));
        backend::qttest::RunFor(settle);
        backend::qttest::GrabWindowSettled(main);
        way(main);
    }));
}
