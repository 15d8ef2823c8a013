// What the library's tests share: a temporary folder made the application folder, a system-information source
// that answers only what a test sets, a fresh application object, a counter of a settings object's notices, and the
// bytes of stream layouts as text.
#pragma once

#include "controls/LMDApplication.h"
#include "controls/LMDObject.h"
#include "controls/LMDSysInfo.h"
#include "platform/rtl/AppPaths.h"
#include "platform/vcl/Forms.h"
#include "platform/backend/null/testing/HeadlessApp.h"
#include "tests/support/TestSupport.h"

#include <cstdint>
#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace controls_test {

// A temporary application folder for the life of the object; the application object is made afresh in it, with
// its instance lock in the folder too (another test program running at the same time never counts as an instance).
class TempAppDir {
public:
    TempAppDir() : previous_(rtl::ApplicationDir()) {
        if (const char* runtime = std::getenv("XDG_RUNTIME_DIR")) previousRuntime_ = runtime;
        setenv("XDG_RUNTIME_DIR", dir_.Path().c_str(), 1);
        rtl::SetApplicationDir(dir_.Path());
        LMDApplication.Reset();
    }
    ~TempAppDir() {
        LMDApplication.Reset();
        rtl::SetApplicationDir(previous_);
        if (previousRuntime_)
            setenv("XDG_RUNTIME_DIR", previousRuntime_->c_str(), 1);
        else
            unsetenv("XDG_RUNTIME_DIR");
    }
    const std::string& Path() const { return dir_.Path(); }
    std::string operator/(std::string_view name) const { return dir_ / name; }

private:
    testing_support::TempDir dir_;
    std::string previous_;
    std::optional<std::string> previousRuntime_;
};

// Answers what the test sets; installed for the life of the object.
class FakeSystemInfo : public SystemInfoSource {
public:
    FakeSystemInfo() : previous_(SetSystemInfoSource(this)) {}
    ~FakeSystemInfo() override { SetSystemInfoSource(previous_); }
    // Installs the source again, so that the start-up flags follow a changed Os.
    void Reinstall() { SetSystemInfoSource(this); }

    OSVersion Os;
    std::string User = "ann", Computer = "box", WinDir = "/opt/app", CurDir = "/home/ann", Temp = "/tmp/";
    bool UserKnown = true, ComputerKnown = true;
    uint64_t DiskTotal = 0, DiskFree = 0;
    MemoryStatus Mem;
    int Processors = 2, ProcessorKind = 586, Depth = 32, ScreenSaver = 600;
    uint64_t Counter = 0, CounterStep = 0; // each Sleep of 500 ms adds CounterStep
    std::map<int, int> Keys;
    std::map<int, std::string> Locale;
    std::map<int, int> Metrics;
    bool NewStyle = true;
    const rtl::TVersionResource* Program = nullptr;
    rtl::TDateTime Time = 0;

    OSVersion Version() override { return Os; }
    bool UserName(std::string& n) override { return UserKnown && (n = User, true); }
    bool ComputerName(std::string& n) override { return ComputerKnown && (n = Computer, true); }
    std::string WindowsDirectory() override { return WinDir; }
    std::string SystemDirectory() override { return WinDir + "/system"; }
    std::string CurrentDirectory() override { return CurDir; }
    std::string TempPath() override { return Temp; }
    bool DiskSpace(const std::string&, uint64_t& total, uint64_t& free) override {
        total = DiskTotal;
        free = DiskFree;
        return true;
    }
    MemoryStatus Memory() override { return Mem; }
    int ProcessorCount() override { return Processors; }
    int ProcessorType() override { return ProcessorKind; }
    uint64_t TimeStampCounter() override { return Counter; }
    void Sleep(int ms) override {
        if (ms == 500) Counter += CounterStep;
    }
    int KeyState(int key) override { return Keys.contains(key) ? Keys[key] : 0; }
    int ColorDepth() override { return Depth; }
    int ScreenSaverTimeout() override { return ScreenSaver; }
    int SystemMetric(int index) override { return Metrics.contains(index) ? Metrics[index] : 0; }
    bool NewStyleControls() override { return NewStyle; }
    bool LocaleInfo(int index, std::string& text) override {
        if (!Locale.contains(index)) return false;
        text = Locale[index];
        return true;
    }
    const rtl::TVersionResource* ProgramVersion() override { return Program; }
    rtl::TDateTime Now() override { return Time; }

private:
    SystemInfoSource* previous_;
};

// Bytes as hexadecimal pairs separated by blanks ("08 4C 4D"), and a little-endian 32-bit integer's four bytes.
inline std::string Hex(std::string_view bytes) {
    static const char* digits = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : bytes) {
        if (!out.empty()) out += ' ';
        out += digits[c >> 4];
        out += digits[c & 15];
    }
    return out;
}
inline std::string Le32(int64_t value) {
    const auto v = static_cast<uint32_t>(value);
    std::string s(4, '\0');
    for (int i = 0; i < 4; ++i) s[static_cast<size_t>(i)] = static_cast<char>((v >> (8 * i)) & 0xFF);
    return s;
}

// Counts the change notices a settings object gives (it takes the object's OnChange).
struct Notices {
    explicit Notices(TLMDObject& o) {
        o.OnChange = [this](vcl::TObject*) { ++count; };
    }
    int count = 0;
};

// The headless window layer with the framework's application object (which makes the screen) titled "Lotto", for
// tests of what the library does with windows and forms. Declare it before what the test makes on it.
class FrameworkApp {
public:
    explicit FrameworkApp(backend::NullBackend::Options options = {})
        : wm(options), application(new vcl::TApplication(nullptr)) {
        application->SetTitle("Lotto");
    }
    ~FrameworkApp() { vcl::Free(application); }
    FrameworkApp(const FrameworkApp&) = delete;
    FrameworkApp& operator=(const FrameworkApp&) = delete;

    wm::testing::HeadlessApp wm;
    vcl::TApplication* application;
};

} // namespace controls_test
