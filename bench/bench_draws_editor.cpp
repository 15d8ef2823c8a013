// Load From Txt of a million draws through the drawings editor, as the user does it: the open dialog answered with
// the file, the question answered Yes, the draws checked, stored in one transaction while the editor's grid is
// detached and the gauge follows, and the grid, the range bar and the caption showing the new draws. The program is
// the one the start-up makes (the demonstration game, the editor open over it); before each load the game gets its
// own draws back, untimed. The main window shows the new draws from the dates the load stored, without reading the
// million rows back. Goal: < 3 s.
#include "bench/BenchSupport.h"
#include "platform/backend/null/NullBackend.h"
#include "platform/db/DBTables.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/SysUtils.h"
#include "platform/rtl/UserMessage.h"
#include "platform/vcl/Forms.h"
#include "platform/vcl/Menus.h"
#include "shell/Generalunit.h"
#include "shell/Morvenna.h"
#include "shell/U_DaModal.h"
#include "shell/U_FrmMain.h"
#include "shell/U_SeLotto.h"
#include "shell/U_nuEdit.h"
#include "tests/support/TestSupport.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

// A million draws; a thousand in a small run.
int DrawsEditor_Draws() {
    return bench_support::SmallRun() ? 1000 : 1000000;
}

// The program with its drawings editor open on the demonstration game (six numbers and a bonus number), and a draws
// text file of a million draws, one a day.
struct DrawsEditor_Program {
    // Made first, gone last: the hooks this program fills go back to what the benchmark before left.
    bench_support::SavedProgramHooks hooks;

    DrawsEditor_Program() {
        InstallShellWindows();
        if (!vcl::Application) application = std::make_unique<vcl::TApplication>(nullptr);
        TfrmMain* made = nullptr;
        vcl::Application->CreateForm(made);
        main.reset(made);
        frmMain = made;
        select.reset(vcl::New<TFrmSelect>(nullptr));
        FrmSelect = select.get();
        data.reset(vcl::New<TDaModule>(nullptr));
        DaModule = data.get();
        main->Show();
        app.pump();

        std::string text;
        text.reserve(static_cast<size_t>(DrawsEditor_Draws()) * 32);
        const rtl::TDateTime first = rtl::EncodeDate(1901, 1, 1);
        for (int d = 0; d < DrawsEditor_Draws(); ++d) {
            text += rtl::DateToStr(first + d);
            for (int k = 0; k < 7; ++k) text += rtl::Format(" %.2d", 1 + (d * 7 + k * 11) % 49);
            text += " \r\n";
        }
        testing_support::WriteFile(File(), text);
        SaveDrawsToText(GameDraws());
    }
    ~DrawsEditor_Program() {
        main->CloseAllChildren();
        app.pump();
        data.reset();
        DaModule = nullptr;
        select.reset();
        FrmSelect = nullptr;
        main.reset();
        frmMain = nullptr;
    }
    std::string File() const { return install / "million.Txt"; }
    std::string GameDraws() const { return install / "game.Txt"; }

    wm::testing::HeadlessApp& app = bench_support::WindowLayer();
    testing_support::TempInstallation install;
    rtl::ScriptedMessages messages;
    std::unique_ptr<vcl::TApplication> application;
    vcl::TObjectPtr<TfrmMain> main;
    vcl::TObjectPtr<TFrmSelect> select;
    vcl::TObjectPtr<TDaModule> data;
};

} // namespace

static void BM_DrawsEditorLoadFromTxt_1M(benchmark::State& state) {
    DrawsEditor_Program& p = bench_support::CurrentProgram<DrawsEditor_Program>();
    if (!FrmEdit) {
        state.SkipWithError("the drawings editor is not open");
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        p.messages.Answer(rtl::MessageAnswer::Yes);
        LoadFromTxt(p.GameDraws());
        p.main->ReloadDraws(false);
        state.ResumeTiming();
        p.app.backend().ExpectOpenFile({p.File()});
        p.messages.Answer(rtl::MessageAnswer::Yes);
        FrmEdit->LoadFromText1->Click();
        p.app.pump();
    }
    const int stored = p.data->priQuery->RecordCount();
    if (stored != DrawsEditor_Draws()) state.SkipWithError("not every draw was stored");
    state.counters["draws"] = stored;
}
BENCHMARK(BM_DrawsEditorLoadFromTxt_1M)->Unit(benchmark::kMillisecond)->Iterations(2);
