// The program's entry point: decides the application folder, seeds the random generator once and runs the start-up
// sequence. Until the windows exist, the start-up runs the steps that open no window (the main window's
// constructor, the data module's alias set-up, then the first show's steps: the draws database, the current game and
// its draw range, the files written at start) and prints a short summary of the current game.
#include "platform/rtl/AppPaths.h"
#include "platform/rtl/Random.h"
#include "platform/rtl/SysUtils.h"
#include "shell/U_DaModal.h"
#include "shell/U_FrmMain.h"
#include "shell/U_SeLotto.h"

#include <cstdio>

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
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
}
