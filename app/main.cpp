// The program's entry point: decides the application folder, seeds the random generator once, puts the window layer
// on the desktop (real windows through Qt where a display is there) and runs the start-up sequence and the message
// loop (WinMain). Without a display it says so, runs the start-up on the headless backend, prints a short summary of
// the current game and ends: with 0 when the start-up went through, otherwise with 1 and what went wrong on standard
// error (the messages a person would have been shown).
//
// "--png <window> <file.png>" saves a window as a picture once the main window is up, and ends (CommandLine.h).
#include "app/CommandLine.h"
#include "app/ProgramWindows.h"
#include "platform/backend/null/NullBackend.h"
#include "platform/backend/qt/QtBackend.h"
#include "platform/rtl/AppPaths.h"
#include "platform/rtl/Random.h"
#include "platform/rtl/SysUtils.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/wm/Backend.h"
#include "platform/wm/Messages.h"
#include "shell/Morvenna.h"
#include "shell/U_FrmMain.h"

#include <csignal>
#include <cstdio>
#include <memory>

namespace {

void Main_PrintSummary() {
    if (!frmMain) return;
    std::printf("Game: %s (%s, %d numbers from 1 to %d, %d bonus)\n", frmMain->Hint().c_str(), DrawTable.c_str(),
                PickCount, MaxNumber, BonusCount);
    std::printf("%s\n", frmMain->DrawLabel->Caption().c_str());
    if (!RangeFrom.empty())
        std::printf("Draw range: %s to %s, %s\n", RangeFrom.c_str(), RangeTo.c_str(),
                    frmMain->ABLabel->Caption().c_str());
    std::printf("%s\n", frmMain->Caption().c_str());
}

// Without a display no one can answer a message box: what the start-up would have shown goes to standard error as
// "Caption: text". True when one of them reported an error (the stop icon), which makes the start-up a failure.
bool Main_ReportHeadlessMessages(const backend::NullBackend& desktop) {
    bool error = false;
    for (const auto& shown : desktop.Shown()) {
        if (shown.Kind != backend::NullBackend::DialogKind::MessageBox) continue;
        std::fprintf(stderr, "%s: %s\n", shown.Caption.c_str(), shown.Text.c_str());
        error = error || (shown.Type & 0xF0) == wm::MB_ICONSTOP;
    }
    return error;
}

} // namespace

int main(int argc, char** argv) {
    // A write to a connection whose other end is gone (the X server died) fails with EPIPE instead of ending the
    // program at once: the toolkit sees the broken connection and ends the program as for any lost display.
    std::signal(SIGPIPE, SIG_IGN);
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
        auto headless = std::make_unique<backend::NullBackend>();
        // Every message box is unanswered here and reported below, in the program's own words.
        headless->SetUnexpectedDialogHandler([](const std::string&) {});
        desktop = std::move(headless);
    }
    wm::Initialize(*desktop);
    int result = 0;
    bool started = false;
    try {
        rtl::InitApplicationDir(argc, argv);
        rtl::RandomizeProgramRandom();
        std::printf("Morvenna\nApplication folder: %s\n", rtl::ApplicationDir().c_str());
        app::RegisterProgramWindows();
        TStartUp how;
        // Without a display, or for a picture, the run ends once the main window is up.
        if (!shown || !line.PictureOf.empty()) {
            how.Running = [&] {
                started = true;
                Main_PrintSummary();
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
        if (WinMain(how) != 0) result = 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        result = 1;
    }
    // A headless run is a check of the start-up: it fails when the main window never came up or an error was shown.
    if (!shown) {
        const bool errorShown = Main_ReportHeadlessMessages(static_cast<const backend::NullBackend&>(*desktop));
        if (errorShown || !started) result = 1;
    }
    return result;
}
