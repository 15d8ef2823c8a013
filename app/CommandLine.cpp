// The program's command line (CommandLine.h).
#include "app/CommandLine.h"

#include "platform/wm/Input.h"
#include "platform/wm/Queue.h"
#include "platform/wm/Snapshot.h"
#include "platform/wm/Window.h"

#include <cstring>

namespace app {

namespace {

// More messages than any start-up handles before it is idle: a window that keeps posting to itself.
constexpr int kSettleLimit = 100000;

} // namespace

CommandLine ParseCommandLine(int argc, const char* const* argv) {
    CommandLine line;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--png") != 0) continue;
        if (i + 2 >= argc || !*argv[i + 1] || !*argv[i + 2]) {
            line.Error = "--png needs the window's name and a file: --png <window> <file.png>";
            return line;
        }
        line.PictureOf = argv[i + 1];
        line.PictureFile = argv[i + 2];
        i += 2;
    }
    return line;
}

bool SaveWindowPicture(const std::string& name, const std::string& file, std::string* error) {
    wm::MSG msg;
    for (int n = 0; n < kSettleLimit && wm::PeekMessage(&msg, nullptr, 0, 0, wm::PM_REMOVE); ++n) {
        if (msg.message == wm::WM_QUIT) break;
        wm::TranslateMessage(&msg);
        wm::DispatchMessage(&msg);
    }
    wm::HWND hwnd = wm::FindWindowByName(name);
    if (!hwnd) {
        if (error) *error = "No window \"" + name + "\" to save: the program shows no such window.";
        return false;
    }
    if (!wm::SaveWindowPng(hwnd, file)) {
        if (error)
            *error = wm::GetLastError() == wm::ERROR_CANNOT_MAKE
                         ? "Cannot write the picture file \"" + file + "\"."
                         : "The window \"" + name + "\" has no pixels to save (it has no size).";
        return false;
    }
    return true;
}

} // namespace app
