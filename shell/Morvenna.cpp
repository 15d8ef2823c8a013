// The program's start-up and its message boxes (see Morvenna.h).
#include "shell/Morvenna.h"

#include "platform/rtl/UserMessage.h"
#include "platform/vcl/Forms.h"
#include "platform/wm/Messages.h"
#include "shell/U_DaModal.h"
#include "shell/U_FrmMain.h"
#include "grid/DBGridEh.h"
#include "shell/Generalunit.h"
#include "shell/GridCommands.h"
#include "shell/U_SeLotto.h"
#include "shell/U_nuEdit.h"
#include "shell/U_about.h"
#include "shell/U_cd.h"
#include "shell/U_flash.h"

#include <chrono>
#include <memory>
#include <thread>

namespace {

// The first idle time of the loop after the main window has shown runs Running once.
class Program_TRunningHook {
public:
    explicit Program_TRunningHook(std::function<void()> running) : running_(std::move(running)) {}
    void Idle(vcl::TObject*, bool& Done) {
        // Done set to true lets the message loop wait for the next message instead of calling idle
        // again at once.
        Done = true;
        if (!running_) return;
        // running_ is kept while the main window is not visible, so a later idle call tries again.
        if (!vcl::Application->MainForm() || !vcl::Application->MainForm()->Visible()) return;
        // The function is taken out before it is called, because it may handle messages and so
        // enter Idle again; the nested call then finds nothing to run. The explicit nullptr is
        // needed since a moved-from std::function is not guaranteed to be empty.
        auto running = std::move(running_);
        running_ = nullptr;
        running();
    }

private:
    std::function<void()> running_;
};

// The program's messages (a refusal, a question, a run's result) as message boxes over the active window, for as
// long as the application runs.
class Program_MessageBoxes : public rtl::UserMessageSink {
public:
    // The sink installed before is remembered and put back by the destructor, so nested sinks must
    // end in the reverse order of their creation. A copy would put it back a second time, hence
    // the deleted copy operations.
    Program_MessageBoxes() : previous_(rtl::SetUserMessageSink(this)) {}
    ~Program_MessageBoxes() override { rtl::SetUserMessageSink(previous_); }
    Program_MessageBoxes(const Program_MessageBoxes&) = delete;
    Program_MessageBoxes& operator=(const Program_MessageBoxes&) = delete;

    rtl::MessageAnswer Show(const rtl::UserMessage& message) override {
        // This object lives until WinMain returns, longer than the application, so a message may
        // find no application to show it.
        if (!vcl::Application) return rtl::CautiousAnswer(message.Buttons);
        wm::UINT flags = wm::MB_OK;
        switch (message.Buttons) {
        case rtl::MessageButtons::Ok: flags = wm::MB_OK; break;
        case rtl::MessageButtons::OkCancel: flags = wm::MB_OKCANCEL; break;
        case rtl::MessageButtons::YesNo: flags = wm::MB_YESNO; break;
        case rtl::MessageButtons::YesNoCancel: flags = wm::MB_YESNOCANCEL; break;
        case rtl::MessageButtons::RetryCancel: flags = wm::MB_RETRYCANCEL; break;
        }
        switch (message.Icon) {
        case rtl::MessageIcon::None: break;
        case rtl::MessageIcon::Information: flags |= wm::MB_ICONINFORMATION; break;
        case rtl::MessageIcon::Warning: flags |= wm::MB_ICONWARNING; break;
        case rtl::MessageIcon::Error: flags |= wm::MB_ICONERROR; break;
        case rtl::MessageIcon::Question: flags |= wm::MB_ICONQUESTION; break;
        }
        switch (vcl::Application->MessageBox(message.Text, message.Title, flags)) {
        case wm::IDOK: return rtl::MessageAnswer::Ok;
        case wm::IDYES: return rtl::MessageAnswer::Yes;
        case wm::IDNO: return rtl::MessageAnswer::No;
        case wm::IDRETRY: return rtl::MessageAnswer::Retry;
        // Cancel arrives here as well, as does any result not listed, and takes the cautious
        // answer for the buttons shown.
        default: return rtl::CautiousAnswer(message.Buttons);
        }
    }

private:
    rtl::UserMessageSink* previous_;
};

} // namespace

// Optional: WinMain calls it between creating the data module and the about window, and skips it
// while it is empty.
std::function<void()> MakeGraphWindow;

// Fills only the hooks that are still empty, so one set beforehand is kept and a second call
// changes nothing. WinMain calls it before any window is created.
void InstallShellWindows() {
    if (!DrawingsEditor.Create) DrawingsEditor.Create = CreateDrawingsEditor;
    if (!ShowGameSelection)
        ShowGameSelection = [] {
            // FrmSelect is looked up when the hook runs, not when it is installed: at that time
            // the form does not exist yet.
            if (FrmSelect) FrmSelect->ShowModal();
        };
    if (!GridExport)
        GridExport = [](vcl::TWinControl* grid, bool whole, int kind) {
            // The cast gives null for any other kind of control, and SaveGridToFile does nothing
            // with null.
            SaveGridToFile(dynamic_cast<TDBGridEh*>(grid), whole, kind);
        };
    if (!GridCopy) GridCopy = [](vcl::TWinControl* grid) { CopyGridSelection(dynamic_cast<TDBGridEh*>(grid)); };
}

// Returns 0 after a normal run and 1 when an exception reached this function. The hook and the
// message boxes are locals that must outlast the message loop, which calls into them.
int WinMain(const TStartUp& How) {
    auto application = std::make_unique<vcl::TApplication>(nullptr);
    Program_TRunningHook hook(How.Running);
    Program_MessageBoxes messageBoxes;
    int result = 0;
    try {
        InstallShellWindows();
        application->Initialize();
        application->SetTitle("Morvenna");

        frmflash = vcl::New<Tfrmflash>(application.get());
        frmflash->Show();
        // Paints the splash window at once, since the wait that follows handles no messages.
        frmflash->Update();
        if (How.Pause)
            How.Pause(SplashMilliseconds);
        else
            std::this_thread::sleep_for(std::chrono::milliseconds(SplashMilliseconds));

        // The first form made by CreateForm becomes the application's main form, which the idle
        // hook looks for, so frmMain has to come first.
        application->CreateForm(frmMain);
        application->CreateForm(FrmSelect);
        application->CreateForm(DaModule);
        if (MakeGraphWindow) MakeGraphWindow();
        application->CreateForm(frmAbout);
        application->CreateForm(cdForm);

        if (frmflash) frmflash->Close();

        if (How.Running) application->OnIdle = vcl::TIdleEvent(&hook, &Program_TRunningHook::Idle);
        application->Run();
    } catch (...) {
        // What stopped the start-up is shown; the program then ends with a failure.
        application->HandleException(nullptr);
        result = 1;
    }
    // The event holds the address of the local hook, so it is detached before the forms are
    // destroyed.
    application->OnIdle = nullptr;
    // The forms go with the application that owns them.
    application.reset();
    // The forms are gone by now; clearing the globals keeps tests such as "if (FrmSelect)" or
    // GaugeProgress's test of frmMain from accepting a dangling pointer.
    FrmSelect = nullptr;
    frmflash = nullptr;
    frmMain = nullptr;
    DaModule = nullptr;
    frmAbout = nullptr;
    cdForm = nullptr;
    return result;
}
