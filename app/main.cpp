// The program's entry point: decides the application folder, seeds the random generator once, puts the window layer
// on the desktop (real windows through Qt where a display is there) and runs the start-up sequence and the message
// loop (WinMain). Without a display it says so, runs the start-up on the headless backend, prints a short summary of
// the current game and ends.
//
// "--png <window> <file.png>" saves a window as a picture once the main window is up, and ends (CommandLine.h).
#include "app/CommandLine.h"
#include "controls/LMDLabel.h"
#include "platform/backend/null/NullBackend.h"
#include "platform/backend/qt/QtBackend.h"
#include "platform/rtl/AppPaths.h"
#include "platform/rtl/Random.h"
#include "platform/rtl/SysUtils.h"
#include "platform/vcl/Forms.h"
#include "platform/wm/Backend.h"
#include "shell/Morvenna.h"
#include "shell/U_FrmMain.h"

#include <cstdio>
#include <memory>

namespace {

void PrintSummary() {
    if (!frmMain) return;
    std::printf("Game: %s (%s, %d numbers from 1 to %d, %d bonus)\n", frmMain->Hint().c_str(), DrawTable.c_str(),
                PickCount, MaxNumber, BonusCount);
    std::printf("%s\n", frmMain->DrawLabel->Caption().c_str());
    if (!RangeFrom.empty())
        std::printf("Draw range: %s to %s, %s\n", RangeFrom.c_str(), RangeTo.c_str(),
                    frmMain->ABLabel->Caption().c_str());
    std::printf("%s\n", frmMain->Caption().c_str());
}

} // namespace

int main(int argc, char** argv) {
    const app::CommandLine line = app::ParseCommandLine(argc, argv);
    if (!line.Error.empty()) {
        std::fprintf(stderr, "%s\n", line.Error.c_str());
        return 2;
    }
    // The desktop: Qt's windows on the display, or, without one, the headless backend.
    std::unique_ptr<backend::QtApplication> qt;
    std::unique_ptr<wm::Backend> desktop;
    std::string why;
    const bool shown = backend::QtApplication::DisplayAvailable(&why);
    if (shown) {
        qt = std::make_unique<backend::QtApplication>(argc, argv);
        desktop = std::make_unique<backend::QtBackend>();
    } else {
        std::fprintf(stderr,
                     "Morvenna cannot show its windows: %s. Start it on an X11 desktop (or under xvfb-run); "
                     "without one it runs the start-up and ends.\n",
                     why.c_str());
        desktop = std::make_unique<backend::NullBackend>();
    }
    wm::Initialize(*desktop);
    int result = 0;
    try {
        rtl::InitApplicationDir(argc, argv);
        rtl::RandomizeProgramRandom();
        std::printf("Morvenna\nApplication folder: %s\n", rtl::ApplicationDir().c_str());
        TStartUp how;
        // Without a display, or for a picture, the run ends once the main window is up.
        if (!shown || !line.PictureOf.empty()) {
            how.Running = [&] {
                PrintSummary();
                if (!line.PictureOf.empty()) {
                    std::string error;
                    if (app::SaveWindowPicture(line.PictureOf, line.PictureFile, &error)) {
                        std::printf("Saved the window \"%s\" as %s\n", line.PictureOf.c_str(),
                                    line.PictureFile.c_str());
                    } else {
                        std::fprintf(stderr, "%s\n", error.c_str());
                        result = 1;
                    }
                }
                vcl::Application->Terminate();
            };
        }
        WinMain(how);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        result = 1;
    }
    return result;
}
