// What the tests of the real program on the desktop share.
#pragma once

#include "platform/wm/Wm.h"
#include "shell/U_FrmMain.h"

#include <functional>
#include <utility>

// A test's way through the running program (TStartUp::Running) that ends the program afterwards, also when a failed
// assertion returned from it early: the program's loop never stays up waiting for a person who is not there. A way
// that closed the program itself is left as it is.
inline std::function<void()> ProgramXvfb_ThenClose(std::function<void()> way) {
    return [way = std::move(way)] {
        way();
        if (!frmMain) return;
        wm::MSG msg;
        if (wm::PeekMessage(&msg, nullptr, wm::WM_QUIT, wm::WM_QUIT, wm::PM_NOREMOVE)) return;
        frmMain->Close();
    };
}
