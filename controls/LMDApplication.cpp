// The library's application object (see LMDApplication.h): construction with the instance lock, themes, patterns,
// the stopwatch and the log file. Its timers are in LMDApplication_Timers.cpp.
#include "controls/LMDApplication.h"

#include "controls/LMDConst.h"
#include "controls/LMDStrings.h"
#include "controls/LMDXPStyles.h"
#include "platform/gdi/Resources.h"
#include "platform/rtl/AppPaths.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/NamedLock.h"
#include "platform/rtl/SysUtils.h"
#include "platform/vcl/Forms.h"
#include "platform/wm/Messages.h"
#include "platform/wm/Queue.h"

#include <chrono>
#include <cstdio>
#include <fstream>
#include <vector>

// ---- hosts ---------------------------------------------------------------------------------------------------------

void LogFileText::WriteLn(std::string_view Line) {
    text_ += Line;
    text_ += "\r\n";
}

// Without a framework application the name comes from the virtual ExeName, so a derived host that
// overrides just ExeName changes this title as well.
std::string LMDApplicationHost::Title() {
    return vcl::Application ? vcl::Application->Title() : LMDExtractFileName(ExeName());
}

std::string LMDApplicationHost::ExeName() {
    return vcl::Application ? vcl::Application->ExeName() : rtl::ExecutablePath();
}

// An rtl::Exception reaches the application's display as the object it is. Any other
// std::exception is wrapped first, so its message survives but its own type does not.
void LMDApplicationHost::ShowException(const std::exception& E) {
    if (!vcl::Application) {
        std::fprintf(stderr, "%s\n", E.what());
    } else if (const auto* error = dynamic_cast<const rtl::Exception*>(&E)) {
        vcl::Application->ShowException(*error);
    } else {
        vcl::Application->ShowException(rtl::Exception(E.what()));
    }
}

void LMDApplicationHost::ProcessMessages() {
    if (vcl::Application) vcl::Application->ProcessMessages();
}

void LMDApplicationHost::SendThemeChanged() {
    if (vcl::Application) wm::SendMessage(vcl::Application->Handle(), wm::WM_THEMECHANGED, 0, 0);
}

namespace {

// WM_THEMECHANGED to every windowed control inside Parent that has a window, each before its own children.
void Application_SendThemeChangedDown(vcl::TWinControl* Parent) {
    for (int i = 0; i < Parent->ControlCount(); ++i) {
        auto* child = dynamic_cast<vcl::TWinControl*>(Parent->Controls(i));
        if (!child) continue;
        // HandleAllocated is asked first because reading Handle would create a window that does
        // not exist yet. The descent below goes on either way, so a child without a window does
        // not cut off the controls inside it.
        if (child->HandleAllocated()) wm::SendMessage(child->Handle(), wm::WM_THEMECHANGED, 0, 0);
        Application_SendThemeChangedDown(child);
    }
}

} // namespace

void LMDApplicationHost::BroadcastThemeChange(bool LMDOnly) {
    if (!vcl::Screen) return;
    // A copy: a form may go while it hears of the change.
    std::vector<vcl::TCustomForm*> forms;
    for (int i = 0; i < vcl::Screen->CustomFormCount(); ++i) forms.push_back(vcl::Screen->CustomForms(i));
    for (vcl::TCustomForm* form : forms) {
        if (!form->Visible()) continue;
        // Built anew for each form, so a result that one form's controls leave in the message is
        // not carried over to the next form.
        vcl::TMessage message{CM_LMDTHEMECHANGED, 0, 0, 0};
        form->Broadcast(message);
        Application_SendThemeChangedDown(form);
        if (!LMDOnly && form->HandleAllocated()) wm::SendMessage(form->Handle(), wm::WM_THEMECHANGED, 0, 0);
    }
}

namespace {

// A function-local static is built on first call, so a host is available even to code that runs
// while other globals are still being initialised.
LMDApplicationHost& Application_HeadlessHost() {
    static LMDApplicationHost host;
    return host;
}

// Returns a reference to the pointer itself, which lets SetLMDApplicationHost assign through the
// call. Null means that no host is installed and the headless one answers.
LMDApplicationHost*& Application_InstalledHost() {
    static LMDApplicationHost* host = nullptr;
    return host;
}

LMDApplicationHost& Application_Host() {
    return CurrentLMDApplicationHost();
}

// The steady clock does not follow changes of the system time, so a stopwatch reading cannot jump
// or turn negative when the wall clock is set.
int64_t Application_CounterNow() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

constexpr double kApplication_CounterFrequency = 1e9; // the counter counts nanoseconds

} // namespace

// The host is not owned: whoever installs it keeps it alive until another takes its place. The
// result is nullptr when the headless host was in use, and passing that back restores it.
LMDApplicationHost* SetLMDApplicationHost(LMDApplicationHost* host) {
    LMDApplicationHost* previous = Application_InstalledHost();
    Application_InstalledHost() = host;
    return previous;
}

LMDApplicationHost& CurrentLMDApplicationHost() {
    return Application_InstalledHost() ? *Application_InstalledHost() : Application_HeadlessHost();
}

// It holds just a null pointer at start, so it is ready before any dynamic initialisation runs and
// other globals may use it in their constructors.
LMDApplicationInstance LMDApplication;

TLMDApplication& LMDApplicationInstance::get() {
    if (!app_) app_ = new TLMDApplication(nullptr);
    return *app_;
}

void LMDApplicationInstance::Reset() {
    // The pointer is cleared before the object is freed, so code reached from the destructor does
    // not get the half-destroyed object through get().
    TLMDApplication* app = app_;
    app_ = nullptr;
    vcl::Free(app);
}

// ---- construction --------------------------------------------------------------------------------------------------

TLMDApplication::TLMDApplication(vcl::TComponent* AOwner) : vcl::TComponent(AOwner) {
    // The name is resolved at once, with logPrefix_ still at its initial ppProgram, so LogName is
    // usable before any property is set.
    SetLogName("");
    // Another instance holds the lock named after the program file while it runs.
    if (!ComponentState().Contains(vcl::csDesigning)) {
        // The lock is a member, so it is held as long as this object lives. The file name is
        // upper-cased so that different spellings of its case lead to the same lock. At design
        // time no lock is taken and isPrevRunning_ stays false.
        instanceLock_ =
            std::make_unique<rtl::NamedLock>(rtl::ExtractFileName(rtl::UpperCase(Application_Host().ExeName())));
        isPrevRunning_ = instanceLock_->AlreadyExisted();
    }
    // Neither the pool nor IniCtrl gets an owner component, so the destructor has to free both.
    timerPool_ = new TLMDTimerPool(nullptr, 50);
    IniCtrl = new TLMDIniCtrl(nullptr);
    // One glyph of the system's check-box sheet (four columns, three rows).
    vcl::TBitmap checks;
    checks.LoadFromResourceID(gdi::OBM_CHECKBOXES);
    // For a sheet 52 pixels wide and 39 high, one glyph is 52 / 4 = 13 by 39 / 3 = 13.
    CheckWidth = checks.Width() / 4;
    CheckHeight = checks.Height() / 3;
}

TLMDApplication::~TLMDApplication() {
    vcl::Free(IniCtrl);
    vcl::Free(timerPool_);
}

// ---- themes --------------------------------------------------------------------------------------------------------

bool TLMDApplication::GetXPThemesSupported() const {
    // The order matters: IsThemeActive is a function pointer that may be null, so it is tested
    // before it is called.
    return XPThemesAvailable && IsThemeActive && IsThemeActive();
}

bool TLMDApplication::GetUseXPThemes() const {
    // The stored flag alone is not enough: it starts out true and can stay so without any theme
    // support, so support is asked again on each call.
    return useXPThemes_ && GetXPThemesSupported();
}

// Brings the flag in line with what the system supports. It writes the field directly, so unlike
// SetXPThemeSupport it tells no window of a change.
void TLMDApplication::InitXPSupport() {
    useXPThemes_ = GetXPThemesSupported();
}

void TLMDApplication::SetXPThemeSupport(bool Value) {
    // Switching on without theme support is ignored and leaves the flag as it was, while switching
    // off is accepted in any case.
    if (Value == useXPThemes_ || (Value && !GetXPThemesSupported())) return;
    useXPThemes_ = Value;
    // The new value is kept even when the method stops here. At design time, or without a theme
    // library, there is nobody to notify.
    if (ComponentState().Contains(vcl::csDesigning) || !XPThemesAvailable) return;
    Application_Host().SendThemeChanged();
    // Turning the look off passes 0 only while xpLMDOnly_ is false; with it set, the application's
    // theme properties stay as they are and just the library's controls change. The broadcast
    // comes last, so the windows redraw with the new settings in place.
    if (SetThemeAppProperties) {
        if (Value)
            SetThemeAppProperties(3);
        else if (!xpLMDOnly_)
            SetThemeAppProperties(0);
    }
    DoThemeChange();
}

void TLMDApplication::SetXPLMDOnly(bool Value) {
    if (Value == xpLMDOnly_) return;
    xpLMDOnly_ = Value;
    // This matters only while the library's own look is off: the rest of the application gets its
    // theme properties back. xpLMDOnly_ is already true here, so the broadcast leaves out the
    // forms' own windows.
    if (Value && !useXPThemes_) {
        // Only a bound theme library can be told; without one the call would go nowhere.
        if (SetThemeAppProperties) SetThemeAppProperties(3);
        DoThemeChange();
    }
}

void TLMDApplication::DoThemeChange() {
    Application_Host().BroadcastThemeChange(xpLMDOnly_);
}

// ---- edit mode, patterns, check boxes ------------------------------------------------------------------------------

void TLMDApplication::SetEditMode(TLMDEditModes Value) {
    if (Value == editMode_) return;
    // Stored before the event fires, so a handler that reads EditMode sees the new set.
    editMode_ = Value;
    OnEditModeChange(this);
}

// One bitmap serves all colours and belongs to this object. A call with another colour repaints
// it, so a pointer from an earlier call then shows the new colour; a caller that needs the old
// pattern must copy it first.
vcl::TBitmap* TLMDApplication::GetBrushBitmap(gdi::TColor Color) {
    // The bitmap is made before the colour is compared, so the first call never returns nothing, whatever colour.
    if (!brushPattern_) {
        brushPattern_ = std::make_unique<vcl::TBitmap>(8, 8);
        vcl::TCanvas* canvas = brushPattern_->Canvas();
        canvas->Brush()->SetColor(gdi::clWhite);
        canvas->FillRect({0, 0, 8, 8});
    } else if (Color == lastPatternColor_) {
        return brushPattern_.get();
    }
    // The white ground is laid once, when the bitmap is made. A new colour then touches just the
    // 32 pixels where x + y is odd, such as (1, 0) and (0, 1), and leaves (0, 0) and (1, 1) white.
    vcl::TCanvas* canvas = brushPattern_->Canvas();
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            if ((x + y) % 2 == 1) canvas->SetPixels(x, y, Color);
    lastPatternColor_ = Color;
    return brushPattern_.get();
}

vcl::TBitmap* TLMDApplication::GetBitmap() {
    if (!monoPattern_) {
        monoPattern_ = std::make_unique<vcl::TBitmap>();
        // The pattern is copied because the shared bitmap is repainted for the next colour. The
        // call also makes black the last colour cached there.
        monoPattern_->Assign(GetBrushBitmap(gdi::clBlack));
    }
    return monoPattern_.get();
}

void TLMDApplication::SetCheckBitmap(vcl::TBitmap* Bitmap) {
    // A null bitmap is ignored and an earlier custom bitmap stays in use, so this method cannot
    // remove one.
    if (!Bitmap) return;
    if (!checkBitmap_) checkBitmap_ = std::make_unique<vcl::TBitmap>();
    checkBitmap_->Assign(Bitmap);
}

int TLMDApplication::GetCheckCustomWidth() const {
    // The custom bitmap holds six glyphs in a single row: at 78 pixels wide, each is 78 / 6 = 13.
    // Its full height is therefore the glyph height.
    return checkBitmap_ ? checkBitmap_->Width() / 6 : 0;
}
int TLMDApplication::GetCheckCustomHeight() const {
    return checkBitmap_ ? checkBitmap_->Height() : 0;
}

// ---- stopwatch -----------------------------------------------------------------------------------------------------

double TLMDApplication::GetTimerFrequency() const {
    return kApplication_CounterFrequency;
}
void TLMDApplication::STWStart() {
    stopwatchStart_ = Application_CounterNow();
}
double TLMDApplication::STWStopExt() const {
    // Reading does not stop or reset the start mark, so it can be repeated for intermediate times.
    // A difference of 1,500,000,000 counts gives 1.5 seconds, and STWStop turns that into 1500.
    // The reading means something only after STWStart, since the mark is 0 before.
    return (Application_CounterNow() - stopwatchStart_) / kApplication_CounterFrequency;
}
int64_t TLMDApplication::STWStop() const {
    return static_cast<int64_t>(STWStopExt() * 1000);
}

// ---- log file ------------------------------------------------------------------------------------------------------

void TLMDApplication::SetLogName(const std::string& Value) {
    std::string name = Value.empty() ? rtl::ChangeFileExt(Application_Host().ExeName(), ".LOG") : Value;
    if (rtl::ExtractFileExt(name).empty()) name += ".LOG";
    // With any prefix but ppFixed, a folder in the given name is dropped: "logs/run.txt" keeps
    // "run.txt" and goes into the prefix's folder. With ppFixed the name is taken as it stands.
    logName_ = logPrefix_ == ppFixed ? name : LMDCreatePathPrefix(logPrefix_, true) + rtl::ExtractFileName(name);
}

void TLMDApplication::SetLogPrefix(TLMDPathPrefix Value) {
    if (Value == logPrefix_) return;
    logPrefix_ = Value;
    // The stored name is resolved again under the new prefix, so the file name survives while the
    // folder changes. A change to ppFixed keeps the full path built by the previous prefix.
    SetLogName(logName_);
}

// Appends to the caller's buffer and does not touch the file, so LogWrite can put the header and
// the entry out together.
void TLMDApplication::WriteHeader(std::string& out) {
    const rtl::TDateTime now = rtl::Now();
    auto line = [&out](std::string_view text) {
        out += text;
        out += "\r\n";
    };
    line("");
    line("LogFile started: " + rtl::DateToStr(now) + " " + rtl::TimeToStr(now));
    line("Application    : " + Application_Host().Title());
    line("Path/ExeName   : " + Application_Host().ExeName());
    if (!Version.empty()) line("Version        : " + Version);
    // The handler's lines are collected apart and placed after the version line and before the row
    // of stars, so they stay inside the header block.
    LogFileText extra;
    OnHeaderWrite(this, extra);
    out += extra.Text();
    line(std::string(80, '*'));
    line("");
    line("Entries:");
}

// The text is gathered in memory and the file opened once at the end. The choice between
// truncating and appending is made before that, from the size check, the file's absence and the
// options.
void TLMDApplication::LogWrite(const std::string& Text) {
    // 1. A log grown beyond LogMaxSize is cleared or moved aside first.
    bool fresh = false;
    // A negative size stands for a file that is not there, which later makes the write create one.
    int64_t size = rtl::FileSize(logName_);
    if (LogMaxSize > 100 && size > LogMaxSize) {
        bool cancel = false;
        OnMaxLogSize(this, logName_, cancel);
        // A handler that cancels drops this entry altogether; the log is left untouched.
        if (cancel) return;
        if (LogAction == laClearLog) {
            fresh = true;
        } else if (LogAction == laBackupLog) {
            // A name held by a folder is not free either. When the move fails the old log stays and the
            // entry is appended: starting a new file over it would lose it.
            std::string backup;
            // Takes the first free name: for "app.LOG" it tries "app.l0", then "app.l1" and so on,
            // so earlier backups are not overwritten.
            for (int n = 0;; ++n) {
                backup = rtl::ChangeFileExt(logName_, ".l" + rtl::IntToStr(n));
                if (!rtl::FileExists(backup) && !rtl::DirectoryExists(backup)) break;
            }
            fresh = rtl::RenameFile(logName_, backup);
            Application_Host().ProcessMessages();
        }
    }
    // 2. A new file, or the end of the old one.
    const bool create = fresh || size < 0 || (Options.Contains(aoLogAlwaysClear) && !logStarted_);
    std::string out;
    // 3. The header after a clear or a move, and on the first write of the run.
    if (fresh || (!logStarted_ && Options.Contains(aoLogHeader))) WriteHeader(out);
    // 4. The commands, or 5. an entry built from the mask.
    if (Text == "#Header") {
        WriteHeader(out);
    } else if (Text == "#Line") {
        out += std::string(80, '*') + "\r\n";
    } else if (Text == "#CR") {
        out += "\r\n";
    } else {
        // Counted even when aoLogNr is off, so numbers switched on later reflect the entries
        // before them. The commands above do not count.
        ++entryCounter_;
        const rtl::TDateTime now = rtl::Now();
        std::string entry;
        // The mask sets the order of the parts. A letter whose option is off, or an unknown
        // character, adds nothing: the default "#tdl" with the default options yields the number
        // and the text, without time or date.
        for (char c : LogMask) {
            if (c == '#' && Options.Contains(aoLogNr))
                entry += LMDAddZeroL(rtl::IntToStr(entryCounter_), 5) + ": ";
            else if (c == 't' && Options.Contains(aoLogTime))
                entry += " [" + rtl::TimeToStr(now) + "]";
            else if (c == 'd' && Options.Contains(aoLogDate))
                entry += " [" + rtl::DateToStr(now) + "]";
            else if (c == 'l')
                entry += Text;
        }
        out += entry + "\r\n";
    }
    // 6. Written and closed; an unwritable file loses the entry without a word.
    std::ofstream file(logName_, std::ios::binary | (create ? std::ios::trunc : std::ios::app));
    if (!file) return;
    file << out;
    file.close();
    // Set after the file could be opened, so when the first attempt fails, the next one still
    // clears the log and writes the header as the options ask.
    logStarted_ = true;
}

std::string TLMDApplication::ExceptionText(vcl::TObject* Sender, const std::exception& E) const {
    // The platform keeps no address of where an exception was raised.
    const auto* rtlError = dynamic_cast<const rtl::Exception*>(&E);
    // For a component named "Timer1" of class TTimer and the message "Failed", the result is
    // "TTimer (Name: Timer1): Failed, Address: 00000000". Without a name the bracket is left out,
    // and without a sender the text starts at the message.
    std::string text = (rtlError ? rtlError->Message : std::string(E.what())) + ", Address: 00000000";
    if (!Sender) return text;
    auto* component = dynamic_cast<vcl::TComponent*>(Sender);
    if (component && !component->Name().empty())
        return Sender->ClassName() + " (Name: " + component->Name() + "): " + text;
    return Sender->ClassName() + ": " + text;
}

void TLMDApplication::LogException(vcl::TObject* Sender) {
    std::exception_ptr current = std::current_exception();
    if (!current) return;
    try {
        // Rethrowing is the way to reach the object behind an exception_ptr. What does not derive
        // from std::exception has no message to read, so it is swallowed here unlogged.
        std::rethrow_exception(current);
    } catch (const std::exception& e) {
        LogWrite(ExceptionText(Sender, e));
    } catch (...) {
    }
}

void TLMDApplication::HandleException(vcl::TObject* Sender, const std::exception& E) {
    bool cancel = false;
    OnException(Sender, E, cancel);
    // Cancelling suppresses both the log entry and the display, so the handler then has sole
    // charge of the exception.
    if (cancel) return;
    if (Options.Contains(aoLogException)) LogWrite(ExceptionText(Sender, E));
    Application_Host().ShowException(E);
}

bool TLMDApplication::QuitWindows(TLMDExitCode) {
    return false;
}

// ---- registry path -------------------------------------------------------------------------------------------------

std::string TLMDApplication::GetDefaultRegPath() const {
    auto part = [](const std::string& s) { return s.empty() ? std::string() : s + "\\"; };
    std::string title = Application_Host().Title();
    // With Company "Firm", title "Editor" and Version "2.0" the path is
    // "Software\Firm\Editor\2.0\"; without a company and version it is "Software\Editor\".
    return "Software\\" + part(Company) + (title.empty() ? Application_Host().ExeName() + "\\" : title + "\\") +
           part(Version);
}
