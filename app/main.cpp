// The program's entry point: decides the application folder, seeds the random generator once, puts the window layer
// on the desktop (real windows through Qt where a display is there; without one it says so and goes on headless)
// and runs the start-up sequence. Until the windows exist, the start-up runs the steps that open no window (the main
// window's constructor, the data module's alias set-up, then the first show's steps: the draws database, the current
// game and its draw range, the files written at start) and prints a short summary of the current game.
//
// "--png <window> <file.png>" saves a window as a picture after the start-up (CommandLine.h).
#include "app/CommandLine.h"
#include "platform/backend/null/NullBackend.h"
#include "platform/backend/qt/QtBackend.h"
#include "platform/rtl/AppPaths.h"
#include "platform/rtl/Random.h"
#include "platform/rtl/SysUtils.h"
#include "platform/wm/Backend.h"
#include "shell/U_DaModal.h"
#include "shell/U_FrmMain.h"
#include "shell/U_SeLotto.h"

#include <cstdio>
#include <memory>

namespace {

void PrintSummary(const TfrmMain& main) {
    std::printf("Game: %s (%s, %d numbers from 1 to %d, %d bonus)\n", main.Hint.c_str(), DrawTable.c_str(), PickCount,
                MaxNumber, BonusCount);
    std::printf("%s\n", main.DrawLabel.Caption.c_str());
    if (!RangeFrom.empty())
        std::printf("Draw range: %s to %s, %s\n", RangeFrom.c_str(), RangeTo.c_str(), main.ABLabel.Caption.c_str());
    std::printf("%s\n", main.Caption.c_str());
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
    if (backend::QtApplication::DisplayAvailable(&why)) {
        qt = std::make_unique<backend::QtApplication>(argc, argv);
        desktop = std::make_unique<backend::QtBackend>();
    } else {
        std::fprintf(stderr,
                     "Morvenna cannot show its windows: %s. Start it on an X11 desktop (or under xvfb-run); "
                     "without one it runs only the start-up steps that need no window.\n",
                     why.c_str());
        desktop = std::make_unique<backend::NullBackend>();
    }
    wm::Initialize(*desktop);
    try {
        rtl::InitApplicationDir(argc, argv);
        rtl::RandomizeProgramRandom();
        std::printf("Morvenna\nApplication folder: %s\n", rtl::ApplicationDir().c_str());
        // The forms that live for the whole run, in the order the windows will be made.
        TfrmMain main;
        frmMain = &main;
        TFrmSelect select;
        FrmSelect = &select;
        vcl::TObjectPtr<TDaModule> data(vcl::New<TDaModule>(nullptr));
        DaModule = data.get();
        try {
            main.FormShow();
        } catch (const std::exception& e) {
            // The main window stays open with what was loaded; here the run ends.
            std::fprintf(stderr, "%s\n", e.what());
            return 1;
        }
        PrintSummary(main);
        if (!line.PictureOf.empty()) {
            std::string error;
            if (!app::SaveWindowPicture(line.PictureOf, line.PictureFile, &error)) {
                std::fprintf(stderr, "%s\n", error.c_str());
                return 1;
            }
            std::printf("Saved the window \"%s\" as %s\n", line.PictureOf.c_str(), line.PictureFile.c_str());
        }
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
}
