// TLMDApplication: what every control of the library shares, held by the one global LMDApplication: the switch for
// the themed look, the application edit mode that all edits follow, the check-box glyph size, brush patterns, a
// stopwatch, an optional log file with an exception logger, the default registry path, the application's settings
// storage (IniCtrl), whether another instance of the program runs (IsPrevRunning), and the pool of logical timers
// the library's controls share (LMDTimerPool.h): up to 250 at once, addressed by identifiers 64769 to 65018.
//
// TLMDTimer is the timer object of the library's controls: on a platform timer of its own, or (Global) as a logical
// timer of the application's pool, whose 50 ms rhythm it follows (its interval rounded up to a multiple of 50).
//
// The themed look is off on this platform: there is no visual-styles library (LMDXPStyles.h), so GetUseXPThemes is
// false whatever UseXPThemes says. Code that decides on the themed look asks GetUseXPThemes, never UseXPThemes.
//
// LMDApplication is made on first use and lives until the program ends (Reset frees it, and tests use it to start from
// a fresh object; at the program's end it is left to the process, since the class information it needs to free
// itself may already be gone). What it needs of the framework's application object and of the windows (the title,
// the exception display, message processing, the theme broadcast to the forms) it asks an LMDApplicationHost: by
// default the framework's Application and Screen (or, where the program has made no application object, the program
// file and standard error); a test may install another.
//
// Sources: LMDApplication_Timers.cpp (the logical timers and TLMDTimer).
#pragma once

#include "controls/LMDIniCtrl.h"
#include "controls/LMDProcs.h"
#include "controls/LMDTimerPool.h"
#include "platform/rtl/Sets.h"
#include "platform/vcl/Classes.h"
#include "platform/vcl/Graphics.h"

#include <array>
#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <string_view>

namespace rtl {
class NamedLock;
}
namespace vcl {
class TTimer;
}

VCL_ENUM(TLMDApplicationOption, aoAutoRealizePalette, aoMouseCtrlActive, aoLogAlwaysClear, aoLogException, aoLogHeader,
         aoLogNr, aoLogTime, aoLogDate)
using TLMDApplicationOptions = rtl::TSet<TLMDApplicationOption>;
VCL_ENUM(TLMDEditMode, emInsert, emShift, emCtrl, emAlt, emCaps, emNum, emScroll)
using TLMDEditModes = rtl::TSet<TLMDEditMode>;
VCL_ENUM(TLMDExitCode, ecQuit, ecReboot, ecRestart)
VCL_ENUM(TLMDLogAction, laNone, laClearLog, laBackupLog)
VCL_ENUM(TLMDTimerMode, tmNormal, tmGlobalTimer, tmHiTimer, tmThreaded)
VCL_ENUM(TLMDCharCase, ccNormal, ccLowerCase, ccUpperCase)
using TLMDTimerInterval = int; // 1..65535 ms

inline constexpr const char* IDS_DEFAULTDELIMITER = ",";

// The lines OnHeaderWrite adds to the log file's header.
class LogFileText {
public:
    void WriteLn(std::string_view Line);
    const std::string& Text() const { return text_; }

private:
    std::string text_;
};

using TLMDExceptionEvent = vcl::TEvent<void(vcl::TObject* Sender, const std::exception& E, bool& Cancel)>;
using TLMDMaxLogSizeEvent = vcl::TEvent<void(vcl::TObject* Sender, const std::string& LogName, bool& Cancel)>;
using TLMDOnHeaderWrite = vcl::TEvent<void(vcl::TObject* Sender, LogFileText& Target)>;

// The framework's application object and the windows, as the library's application object sees them. Each answer
// is the framework Application's (and Screen's); without an application object, the program file's.
class LMDApplicationHost {
public:
    virtual ~LMDApplicationHost() = default;
    // The application's title; without one the program file's name without extension.
    virtual std::string Title();
    // The program file's full path.
    virtual std::string ExeName();
    // The application's exception display; without one a line on standard error.
    virtual void ShowException(const std::exception& E);
    virtual void ProcessMessages();
    // WM_THEMECHANGED to the application's window.
    virtual void SendThemeChanged();
    // For every visible form: CM_LMDTHEMECHANGED to its direct child controls, WM_THEMECHANGED to every windowed
    // descendant that has a window (each before its own children), and, unless LMDOnly, WM_THEMECHANGED to the form.
    virtual void BroadcastThemeChange(bool LMDOnly);
};

class TLMDApplication : public vcl::TComponent {
    VCL_CLASS(TLMDApplication, vcl::TComponent)
public:
    explicit TLMDApplication(vcl::TComponent* AOwner = nullptr);
    ~TLMDApplication() override;

    // ---- themes
    // True when the theme library was bound and reports an active theme: never on this platform.
    bool GetXPThemesSupported() const;
    // UseXPThemes and GetXPThemesSupported: what every theme decision asks.
    bool GetUseXPThemes() const;
    void InitXPSupport();
    void SetXPThemeSupport(bool Value);
    bool UseXPThemes() const { return useXPThemes_; }
    bool XPLMDOnly() const { return xpLMDOnly_; }
    void SetXPLMDOnly(bool Value);
    void DoThemeChange();

    // ---- edit mode, patterns, check boxes
    TLMDEditModes EditMode() const { return editMode_; }
    void SetEditMode(TLMDEditModes Value); // fires OnEditModeChange when it differs
    vcl::TNotifyEvent OnEditModeChange;
    // An 8 x 8 checkerboard of white and the colour, cached for the last colour asked.
    vcl::TBitmap* GetBrushBitmap(gdi::TColor Color);
    // The black-and-white pattern, made once from GetBrushBitmap(clBlack).
    vcl::TBitmap* GetBitmap();
    void SetCheckBitmap(vcl::TBitmap* Bitmap);
    int GetCheckCustomWidth() const;  // a sixth of the custom check bitmap's width; 0 without one
    int GetCheckCustomHeight() const; // its height; 0 without one
    int CheckWidth = 0;               // one glyph of the system's check-box sheet
    int CheckHeight = 0;

    // ---- stopwatch
    double GetTimerFrequency() const;
    void STWStart();
    double STWStopExt() const; // seconds since STWStart
    int64_t STWStop() const;   // milliseconds since STWStart, truncated

    // ---- log file and exceptions
    // The log file's name: an empty name is the program's path with ".LOG", a name without extension gets ".LOG";
    // unless LogPrefix is ppFixed the file lies in the prefix's folder.
    const std::string& LogName() const { return logName_; }
    void SetLogName(const std::string& Value);
    TLMDPathPrefix LogPrefix() const { return logPrefix_; }
    void SetLogPrefix(TLMDPathPrefix Value);
    // Writes a line to the log file (or "#Header", "#Line", "#CR": the header, a line of stars, an empty line). A
    // file that cannot be written loses the entry silently.
    void LogWrite(const std::string& Text);
    // Logs the exception being handled (inside a catch block); nothing without one.
    void LogException(vcl::TObject* Sender);
    // OnException, then the log with aoLogException, then the host's exception display.
    void HandleException(vcl::TObject* Sender, const std::exception& E);

    // "Software\" + Company + title + Version, each with a trailing backslash (empty parts left out; the program's
    // path when the title is empty).
    std::string GetDefaultRegPath() const;

    // ---- the timer pool
    TLMDTimerPool* TimerPool() const { return timerPool_; }
    // The pool's item of that identifier, or nullptr.
    TLMDTimerItem* GetTimer(uint16_t Ident) const;
    // The first free entry of the identifier table (1 to 250), or 0 when all are taken.
    int GetTimerIdent() const;
    // Adds a logical timer to the pool; returns its identifier (64769 to 65018), or 0 when all 250 are taken. An
    // interval the pool cannot serve raises as TLMDTimerPool::AddTimer does.
    uint16_t AddTimer(int Interval, vcl::TNotifyEvent Handler);
    uint16_t AddTimerExt(int Interval, int CallCount, bool Enabled, vcl::TNotifyEvent Handler);
    // Frees the logical timer and its identifier. Identifiers this object never hands out are ignored.
    void RemoveTimer(uint16_t Ident);

    // ---- the program
    // Another instance of the program held the instance lock (named after the program file) when this object was
    // made. The lock lies in rtl::LockFolder().
    bool IsPrevRunning() const { return isPrevRunning_; }
    // Ending the user's session is not the library's to do on this platform: nothing happens, and the answer is
    // false.
    bool QuitWindows(TLMDExitCode ExitCode);

    std::string LogMask = "#tdl";
    std::string Company;
    std::string Version;
    TLMDApplicationOptions Options{aoMouseCtrlActive, aoLogAlwaysClear, aoLogHeader, aoLogNr};
    TLMDIniCtrl* IniCtrl = nullptr; // owned
    uint8_t EffectDelay = 3;
    int LogMaxSize = -1; // the size is checked only above 100
    TLMDLogAction LogAction = laNone;
    TLMDMaxLogSizeEvent OnMaxLogSize;
    TLMDOnHeaderWrite OnHeaderWrite;
    TLMDExceptionEvent OnException;

private:
    void WriteHeader(std::string& out);
    std::string ExceptionText(vcl::TObject* Sender, const std::exception& E) const;

    TLMDEditModes editMode_{emInsert};
    std::unique_ptr<vcl::TBitmap> monoPattern_, brushPattern_, checkBitmap_;
    gdi::TColor lastPatternColor_ = gdi::clNone;
    TLMDPathPrefix logPrefix_ = ppProgram;
    std::string logName_;
    bool logStarted_ = false;
    int entryCounter_ = 0;
    int64_t stopwatchStart_ = 0;
    bool xpLMDOnly_ = false;
    bool useXPThemes_ = true;
    TLMDTimerPool* timerPool_ = nullptr;  // owned
    std::array<bool, 250> timerIdents_{}; // entry k - 1 is identifier 0xFD00 + k
    std::unique_ptr<rtl::NamedLock> instanceLock_;
    bool isPrevRunning_ = false;
};

// The first and last identifiers of the application's logical timers.
inline constexpr uint16_t LMD_TIMERIDENT_FIRST = 0xFD01;
inline constexpr uint16_t LMD_TIMERIDENT_LAST = 0xFD00 + 250;

// A timer of the library's controls: OnTimer every Interval milliseconds while Enabled, with the timer as sender.
// Global timers are logical timers of LMDApplication's pool; the others have a platform timer of their own.
class TLMDTimer : public vcl::TObject {
    VCL_CLASS(TLMDTimer, vcl::TObject)
public:
    // A global timer that finds the pool full raises gdi::EOutOfResources "Not enough timers available".
    TLMDTimer(int AInterval, vcl::TNotifyEvent AOnTimer, bool AEnabled, bool AGlobal);
    ~TLMDTimer() override;

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool Value);
    int Interval() const { return interval_; }
    // A global timer's interval is rounded up to the pool's rhythm, as when the timer was made.
    void SetInterval(int Value);
    bool Global() const { return global_; }
    // Moves the timer to the pool or to a platform timer of its own.
    void SetGlobal(bool Value);
    // The pool identifier of a global timer, 0 otherwise.
    uint16_t Ident() const { return ident_; }

    vcl::TNotifyEvent OnTimer;

    // Fires OnTimer with this timer as sender.
    void Timer(vcl::TObject* Sender);

private:
    void UpdateTimer();
    void RemoveTimer();
    void StartOwnTimer();
    int PoolInterval() const;

    int interval_;
    bool enabled_;
    bool global_;
    uint16_t ident_ = 0;
    vcl::TObjectPtr<vcl::TTimer> ownTimer_; // the platform timer of a timer that is not global
};

// The global application object: made on first use.
class LMDApplicationInstance {
public:
    TLMDApplication* operator->() { return &get(); }
    TLMDApplication& operator*() { return get(); }
    TLMDApplication& get();
    // Frees the object; the next use makes a new one.
    void Reset();

private:
    TLMDApplication* app_ = nullptr;
};
extern LMDApplicationInstance LMDApplication;

// The host the application object asks; nullptr restores the headless one. Returns the previous host.
LMDApplicationHost* SetLMDApplicationHost(LMDApplicationHost* host);
LMDApplicationHost& CurrentLMDApplicationHost();
