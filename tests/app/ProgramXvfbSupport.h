// What the tests of the real program on the desktop share.
#pragma once

#include "platform/backend/qt/testing/QtTestDriver.h"
#include "platform/vcl/Forms.h"
#include "platform/wm/Wm.h"
#include "shell/U_FrmMain.h"

#include <functional>
#include <utility>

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
