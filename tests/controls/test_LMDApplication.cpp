// The application object's settings: the theme switch, edit mode, patterns, check-box size, stopwatch, log file,
// exception logging and the default registry path.
#include "ControlsTestSupport.h"
#include "controls/LMDApplication.h"
#include "controls/LMDConst.h"
#include "platform/rtl/Files.h"
#include "platform/rtl/NamedLock.h"
#include "platform/vcl/Forms.h"
#include "platform/wm/Wm.h"

#include <gtest/gtest.h>

#include <regex>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using controls_test::TempAppDir;

// The framework's application and windows as a test sees them.
struct FakeHost : LMDApplicationHost {
    // Puts itself in as the host and keeps the one before, which the destructor restores. Hosts
    // therefore have to end in the reverse order of their making, as local variables do.
    FakeHost() : previous(SetLMDApplicationHost(this)) {}
    ~FakeHost() override { SetLMDApplicationHost(previous); }
    std::string title = "Lotto", exe = "/opt/lotto/lotto";
    // A log of the calls made to the host, as short texts in the order they came.
    std::vector<std::string> calls;
    std::string Title() override { return title; }
    std::string ExeName() override { return exe; }
    // Notes the message instead of opening a box, so a test does not wait for an answer.
    void ShowException(const std::exception& e) override { calls.push_back(std::string("show ") + e.what()); }
    void ProcessMessages() override { calls.push_back("messages"); }
    void SendThemeChanged() override { calls.push_back("theme to application"); }
    void BroadcastThemeChange(bool lmdOnly) override { calls.push_back(lmdOnly ? "broadcast lmd" : "broadcast"); }
    // Declared last, so the strings and the list above are already built when the initialiser
    // makes this host known.
    LMDApplicationHost* previous;
};

// UseXPThemes is the switch and GetUseXPThemes the effective answer, which stays false while
// themes are not supported. Since support is missing, the switch can be turned off but not on
// again.
TEST(TLMDApplication, ThemesAreOffWhateverTheSwitchSays) {
    TempAppDir app;
    FakeHost host;
    TLMDApplication& a = *LMDApplication;
    EXPECT_TRUE(a.UseXPThemes()) << "the switch starts on";
    EXPECT_FALSE(a.GetXPThemesSupported());
    EXPECT_FALSE(a.GetUseXPThemes());
    a.SetXPThemeSupport(false);
    EXPECT_FALSE(a.UseXPThemes());
    a.SetXPThemeSupport(true);
    EXPECT_FALSE(a.UseXPThemes()) << "cannot be switched on without theme support";
    EXPECT_TRUE(host.calls.empty()) << "nothing to tell the windows without a theme library";
    // Only turning this option on is announced. The same value again and turning it off add
    // nothing, so the log still has one entry after the two calls below.
    a.SetXPLMDOnly(true);
    EXPECT_EQ(host.calls, (std::vector<std::string>{"broadcast lmd"}));
    a.SetXPLMDOnly(true);
    a.SetXPLMDOnly(false);
    EXPECT_EQ(host.calls.size(), 1u);
    // The option is off by now, so the broadcast goes to all and not to the library's controls
    // only.
    a.DoThemeChange();
    EXPECT_EQ(host.calls.back(), "broadcast");
    LMDApplication.Reset();
    // The new object starts with the switch on, as seen above; InitXPSupport finds no theme
    // support and clears it.
    LMDApplication->InitXPSupport();
    EXPECT_FALSE(LMDApplication->UseXPThemes());
}

// The notice comes only when the set of modes really changes: {emInsert} is the starting value,
// the first {emCaps} counts, and the second does not, so one change is expected.
TEST(TLMDApplication, EditModeAnnouncesChanges) {
    TempAppDir app;
    int changes = 0;
    LMDApplication->OnEditModeChange = [&](vcl::TObject* sender) {
        EXPECT_EQ(sender, &*LMDApplication);
        ++changes;
    };
    EXPECT_EQ(LMDApplication->EditMode(), TLMDEditModes{emInsert});
    LMDApplication->SetEditMode({emInsert});
    LMDApplication->SetEditMode({emCaps});
    LMDApplication->SetEditMode({emCaps});
    EXPECT_EQ(changes, 1);
}

// Turns a bitmap into text, one line per row, for white, red and black pixels. Any other colour
// becomes '?', so it cannot pass for an expected one.
std::string PatternOf(vcl::TBitmap* b) {
    std::string rows;
    for (int y = 0; y < b->Height(); ++y) {
        for (int x = 0; x < b->Width(); ++x) {
            gdi::TColor c = b->Canvas()->Pixels(x, y);
            rows += c == gdi::clWhite ? '.' : c == gdi::clRed ? 'r' : c == gdi::clBlack ? '#' : '?';
        }
        rows += '\n';
    }
    return rows;
}

// GetBrushBitmap keeps one bitmap and redraws it when another colour is asked for, so a pointer
// got earlier shows the new pattern too.
TEST(TLMDApplication, BrushPatternsAreCheckerboardsCachedForTheLastColour) {
    TempAppDir app;
    TLMDApplication& a = *LMDApplication;
    vcl::TBitmap* first = a.GetBrushBitmap(gdi::clNone);
    ASSERT_NE(first, nullptr) << "the first pattern exists whatever the colour";
    vcl::TBitmap* red = a.GetBrushBitmap(gdi::clRed);
    EXPECT_EQ(red, first);
    // Eight by eight, with the colour where x + y is odd: (0, 0) is white, (1, 0) and (0, 1) are
    // red.
    const std::string checker = ".r.r.r.r\nr.r.r.r.\n.r.r.r.r\nr.r.r.r.\n.r.r.r.r\nr.r.r.r.\n.r.r.r.r\nr.r.r.r.\n";
    EXPECT_EQ(PatternOf(red), checker);
    // A black pixel as a mark. Redrawing would turn (0, 0) white again, so the mark still being
    // there proves that the cached pattern was returned.
    red->Canvas()->SetPixels(0, 0, gdi::clBlack);
    EXPECT_EQ(PatternOf(a.GetBrushBitmap(gdi::clRed))[0], '#') << "the same colour again is not redrawn";

    vcl::TBitmap* mono = a.GetBitmap();
    std::string blackChecker = checker;
    for (char& c : blackChecker)
        if (c == 'r') c = '#';
    // Compared from the second character on, so the pixel (0, 0), marked above, plays no part.
    EXPECT_EQ(PatternOf(mono).substr(1), blackChecker.substr(1));
    // Asking for the red pattern in between must leave the black and white one as it was.
    a.GetBrushBitmap(gdi::clRed);
    EXPECT_EQ(a.GetBitmap(), mono) << "made once";
    EXPECT_EQ(PatternOf(mono).substr(1), blackChecker.substr(1));
}

TEST(TLMDApplication, CheckBoxGlyphSizes) {
    TempAppDir app;
    EXPECT_EQ(LMDApplication->CheckWidth, 13);
    EXPECT_EQ(LMDApplication->CheckHeight, 13);
    // Zero means that no custom glyphs are set; the standard size of 13 is kept in separate
    // fields.
    EXPECT_EQ(LMDApplication->GetCheckCustomWidth(), 0);
    EXPECT_EQ(LMDApplication->GetCheckCustomHeight(), 0);
    // The bitmap is a strip: the glyph width expected is a sixth of it, 84 / 6 = 14, and the
    // height is that of the bitmap.
    vcl::TBitmap custom(84, 14);
    LMDApplication->SetCheckBitmap(&custom);
    EXPECT_EQ(LMDApplication->GetCheckCustomWidth(), 14);
    EXPECT_EQ(LMDApplication->GetCheckCustomHeight(), 14);
}

TEST(TLMDApplication, Stopwatch) {
    TempAppDir app;
    // Ticks of one nanosecond, so 1e9 of them make a second.
    EXPECT_DOUBLE_EQ(LMDApplication->GetTimerFrequency(), 1e9);
    LMDApplication->STWStart();
    // STWStopExt gives seconds. The bounds are wide so that a slow machine does not fail the test.
    double seconds = LMDApplication->STWStopExt();
    EXPECT_GE(seconds, 0.0);
    EXPECT_LT(seconds, 60.0);
    // Stopping again without a new start is allowed and still gives a time that is not negative.
    EXPECT_GE(LMDApplication->STWStop(), 0);
}

// The path is joined from the company, the title and the version, and an empty part is left out
// together with its backslash.
TEST(TLMDApplication, DefaultRegistryPath) {
    TempAppDir app;
    FakeHost host;
    TLMDApplication& a = *LMDApplication;
    EXPECT_EQ(a.GetDefaultRegPath(), "Software\\Lotto\\");
    a.Company = "Maker";
    a.Version = "1.2";
    EXPECT_EQ(a.GetDefaultRegPath(), "Software\\Maker\\Lotto\\1.2\\");
    // Without a title the program's file name takes its place, with the folder and slashes
    // unchanged.
    host.title.clear();
    a.Company.clear();
    EXPECT_EQ(a.GetDefaultRegPath(), "Software\\/opt/lotto/lotto\\1.2\\");
}

// Another process of the same program holds the instance lock while it runs; the lock lies in the test's folder.
TEST(TLMDApplication, NoticesAnotherRunningInstance) {
    TempAppDir app;
    FakeHost host;
    // Two pipes set the order of events: the child reports through the first, and the parent lets
    // it go through the second.
    int report[2], release[2];
    ASSERT_EQ(pipe(report), 0);
    ASSERT_EQ(pipe(release), 0);
    // The child gets its own copy of the application object and the host, so both processes act as
    // the same program.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The other instance: starts, says whether it saw one before it, runs until told to end.
        close(report[0]);
        close(release[1]);
        const char seen = LMDApplication->IsPrevRunning() ? 'y' : 'n';
        char go = 0;
        // The read blocks until the parent writes its byte, which keeps the child, and with it the
        // lock, alive during the checks.
        const bool ok = write(report[1], &seen, 1) == 1 && read(release[0], &go, 1) == 1;
        // Leaves without running destructors, so the child does not clean up the temporary folder
        // that the parent still uses or go on with the test run.
        _exit(ok ? 0 : 1);
    }
    // Only the child writes reports and reads releases: a child that dies unexpectedly ends the reads here.
    close(report[1]);
    // A read on a pipe ends only when no process has its writing end open, so unused ends are
    // closed on both sides.
    close(release[0]);
    char seen = 0;
    // Waits for the child's report. After it the child has surely made its check, so the parent's
    // question below comes second.
    ASSERT_EQ(read(report[0], &seen, 1), 1);
    EXPECT_EQ(seen, 'n') << "the first instance sees none";
    EXPECT_TRUE(LMDApplication->IsPrevRunning());
    EXPECT_EQ(rtl::LockFolder(), app.Path());

    // The lock depends on the program's file name. The reset is needed so that a new object asks
    // under the new name.
    host.exe = "/opt/other/other";
    LMDApplication.Reset();
    EXPECT_FALSE(LMDApplication->IsPrevRunning()) << "another program's instance does not count";

    const char go = 'x';
    ASSERT_EQ(write(release[1], &go, 1), 1);
    int status = 0;
    // Waits until the child is gone, because its lock is released only when the process ends.
    // Without this the last check could still see it.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    close(report[0]);
    close(release[1]);

    host.exe = "/opt/lotto/lotto";
    LMDApplication.Reset();
    EXPECT_FALSE(LMDApplication->IsPrevRunning()) << "the other instance has ended";
}

TEST(TLMDApplication, QuitWindowsDoesNothing) {
    TempAppDir app;
    // All three codes are refused with false, so a call cannot end the session that runs the
    // tests.
    for (TLMDExitCode code : {ecQuit, ecReboot, ecRestart}) EXPECT_FALSE(LMDApplication->QuitWindows(code));
}

// A windowed control that notes the theme messages it gets as "<message> <name>".
class TThemeListener : public vcl::TCustomControl {
    VCL_CLASS(TThemeListener, vcl::TCustomControl)
public:
    // Uses the parent as owner too, and keeps only a reference to the log, which therefore has to
    // outlive the control.
    TThemeListener(vcl::TWinControl* parent, const std::string& name, std::vector<std::string>& log)
        : vcl::TCustomControl(parent), log_(log) {
        SetName(name);
        SetParent(parent);
    }

protected:
    // Notes the message first and then passes it on, so the log shows the order of arrival and the
    // normal handling still takes place.
    void WndProc(vcl::TMessage& Message) override {
        if (Message.Msg == CM_LMDTHEMECHANGED) log_.push_back("cm " + Name());
        if (Message.Msg == wm::WM_THEMECHANGED) log_.push_back("wm " + Name());
        vcl::TCustomControl::WndProc(Message);
    }

private:
    std::vector<std::string>& log_;
};

// A form that notes WM_THEMECHANGED too.
class TThemeForm : public vcl::TForm {
    VCL_CLASS(TThemeForm, vcl::TForm)
public:
    using vcl::TForm::TForm;
    // Null until the test sets it, so messages that arrive earlier are ignored.
    std::vector<std::string>* log = nullptr;

protected:
    void WndProc(vcl::TMessage& Message) override {
        if (Message.Msg == wm::WM_THEMECHANGED && log) log->push_back("wm " + Name());
        vcl::TForm::WndProc(Message);
    }
};

// The second form is never shown. Neither it nor its control may appear in the log, although both
// are listening.
TEST(TLMDApplication, ThemeChangesReachTheVisibleFormsAndTheirControls) {
    controls_test::FrameworkApp framework;
    TempAppDir app;
    std::vector<std::string> log;
    auto* form = vcl::New<TThemeForm>(framework.application);
    form->SetName("form");
    form->log = &log;
    auto* panel = new TThemeListener(form, "panel", log);
    new TThemeListener(panel, "inner", log);
    new TThemeListener(form, "second", log);
    auto* hidden = vcl::New<TThemeForm>(framework.application);
    hidden->SetName("hidden");
    hidden->log = &log;
    new TThemeListener(hidden, "unseen", log);
    form->Show();
    // Lets the messages caused by showing the form run out before the theme change is sent.
    framework.wm.pump();

    LMDApplication->DoThemeChange();
    // The library's own message goes to the form's direct children only, so there is no "cm
    // inner". WM_THEMECHANGED then goes through the whole tree, a control before its children, and
    // reaches the form last.
    EXPECT_EQ(log, (std::vector<std::string>{"cm panel", "cm second", "wm panel", "wm inner", "wm second", "wm form"}));
    log.clear();
    LMDApplication->SetXPThemeSupport(false);
    // The call before it sends nothing, so the entries below all come from this one. They match
    // the first list except for "wm form".
    LMDApplication->SetXPLMDOnly(true); // the library's controls only: the form itself is not told
    EXPECT_EQ(log, (std::vector<std::string>{"cm panel", "cm second", "wm panel", "wm inner", "wm second"}));
}

// No FakeHost here, so the title and the message box come from the framework's own application.
TEST(TLMDApplication, TheFrameworksApplicationAnswersForTheProgram) {
    controls_test::FrameworkApp framework;
    TempAppDir app;
    EXPECT_EQ(LMDApplication->GetDefaultRegPath(), "Software\\Lotto\\") << "the application's title";
    // The answer has to be arranged before the exception is handled, because the box is shown
    // inside that call.
    framework.wm.backend().ExpectMessageBox(wm::IDOK, "Boom");
    LMDApplication->HandleException(nullptr, rtl::Exception("Boom"));
    ASSERT_EQ(framework.wm.backend().Shown().size(), 1u);
    EXPECT_EQ(framework.wm.backend().Shown()[0].Caption, "Lotto");
}

struct LogFixture : ::testing::Test {
    TempAppDir app;
    FakeHost host;
    // Declared after the host, so the fake is already in place when the application object is
    // first used through this reference.
    TLMDApplication& a = *LMDApplication;
    std::string Log() const { return rtl::FileExists(a.LogName()) ? rtl::ReadWholeFile(a.LogName()) : "<none>"; }
    // The log's text with the date and time of the header and entries replaced by D and T.
    std::string Plain() const {
        std::string text = Log();
        text = std::regex_replace(text, std::regex(R"(\d{1,2}/\d{1,2}/\d{4})"), "D");
        return std::regex_replace(text, std::regex(R"(\d{1,2}:\d{2}:\d{2} [AP]M)"), "T");
    }
    // The header as the log writes it, with the placeholders that Plain puts in. The extra lines
    // belong between the program's path and the row of 80 stars.
    static std::string Header(const std::string& extra = "") {
        return "\r\nLogFile started: D T\r\nApplication    : Lotto\r\nPath/ExeName   : /opt/lotto/lotto\r\n" + extra +
               std::string(80, '*') + "\r\n\r\nEntries:\r\n";
    }
};

// The name is built anew on each change of name or prefix. Except with ppFixed, the folder in the
// given name is dropped and the prefix folder used; ".LOG" is added only when there is no
// extension.
TEST_F(LogFixture, NamesTheLogAfterTheProgramInThePrefixFolder) {
    controls_test::FakeSystemInfo sys;
    sys.WinDir = "/srv/win";
    // An empty name stands for the program's own: /opt/lotto/lotto gives lotto.LOG.
    a.SetLogName("");
    EXPECT_EQ(a.LogName(), app.Path() + "lotto.LOG");
    a.SetLogName("trace");
    EXPECT_EQ(a.LogName(), app.Path() + "trace.LOG");
    a.SetLogName("/var/log/trace.txt");
    EXPECT_EQ(a.LogName(), app.Path() + "trace.txt");
    // Changes the folder only; the file name trace.txt set before is kept.
    a.SetLogPrefix(ppWindows);
    EXPECT_EQ(a.LogName(), "/srv/win/trace.txt");
    // With this prefix the given folder counts, so /var/log stays in the name and only the
    // extension is added.
    a.SetLogPrefix(ppFixed);
    a.SetLogName("/var/log/trace");
    EXPECT_EQ(a.LogName(), "/var/log/trace.LOG");
}

TEST_F(LogFixture, TheFirstWriteOfARunStartsTheFileWithAHeader) {
    a.SetLogName("run");
    // Text of an earlier run, which the first entry must wipe out. The second entry is appended,
    // so the clearing happens once per run.
    rtl::WriteWholeFile(a.LogName(), "from an earlier run\r\n");
    a.LogWrite("hello");
    a.LogWrite("again");
    EXPECT_EQ(Plain(), Header() + "00001: hello\r\n00002: again\r\n");

    a.Version = "1.2";
    // The handler runs while the header is being written, after the version line and before the
    // stars.
    a.OnHeaderWrite = [](vcl::TObject*, LogFileText& target) { target.WriteLn("Game: 6/49"); };
    // Texts of this form are commands: they write a header, a row of stars or an empty line, and
    // take no entry number.
    a.LogWrite("#Header");
    a.LogWrite("#Line");
    a.LogWrite("#CR");
    EXPECT_EQ(Plain(), Header() + "00001: hello\r\n00002: again\r\n" +
                           Header("Version        : 1.2\r\nGame: 6/49\r\n") + std::string(80, '*') + "\r\n\r\n");
}

TEST_F(LogFixture, OptionsAndMaskShapeTheLines) {
    a.Options = {aoLogNr, aoLogTime, aoLogDate};
    // The order of the letters is the order in the line: text, number, date, time. The x leaves
    // nothing to be seen in the result.
    a.LogMask = "l#dxt";
    // The options name neither clearing nor a header, so this line has to survive the first write.
    rtl::WriteWholeFile(a.LogName(), "kept\r\n");
    a.LogWrite("entry");
    EXPECT_EQ(Plain(), "kept\r\nentry00001:  [D] [T]\r\n") << "no header, no clearing, appended";
    // Without options only the text is left of the mask, although the mask still names the other
    // parts.
    a.Options = {};
    a.LogWrite("bare");
    EXPECT_EQ(Plain(), "kept\r\nentry00001:  [D] [T]\r\nbare\r\n");
}

// Runs five cases on a file of 150 characters. The limit of 100 is exceeded as well, yet no check
// takes place, since checking begins above 100.
TEST_F(LogFixture, AnOversizedLogIsClearedOrMovedAside) {
    a.Options = {aoLogNr};
    const std::string big(150, 'x');
    struct Case {
        const char* name;
        int maxSize;
        TLMDLogAction action;
        bool cancel;
        std::string expected;
    } cases[] = {
        {"a limit of 100 or less is never checked", 100, laClearLog, false, big + "00001: next\r\n"},
        {"laNone appends", 120, laNone, false, big + "00001: next\r\n"},
        {"laClearLog starts again with a header", 120, laClearLog, false, Header() + "00001: next\r\n"},
        {"a cancelled check writes nothing", 120, laClearLog, true, big},
        {"laBackupLog moves the file aside", 120, laBackupLog, false, Header() + "00001: next\r\n"},
    };
    for (const Case& c : cases) {
        // A new object per case, so that the next write is the first of a run again and nothing is
        // left of the settings before.
        LMDApplication.Reset();
        TLMDApplication& fresh = *LMDApplication;
        fresh.Options = {aoLogNr};
        fresh.LogMaxSize = c.maxSize;
        fresh.LogAction = c.action;
        std::vector<std::string> told;
        // Called before the action is taken. Setting cancel stops the action and the entry too, so
        // the file stays at its 150 characters.
        fresh.OnMaxLogSize = [&](vcl::TObject*, const std::string& name, bool& cancel) {
            told.push_back(name);
            cancel = c.cancel;
        };
        // Writes the file anew, whatever the case before has left in it.
        rtl::WriteWholeFile(fresh.LogName(), big);
        fresh.LogWrite("next");
        std::string text = rtl::ReadWholeFile(fresh.LogName());
        text = std::regex_replace(text, std::regex(R"(\d{1,2}/\d{1,2}/\d{4})"), "D");
        text = std::regex_replace(text, std::regex(R"(\d{1,2}:\d{2}:\d{2} [AP]M)"), "T");
        EXPECT_EQ(text, c.expected) << c.name;
        // The handler is told once for any limit above 100, also when the action is laNone and
        // nothing is done about the size.
        EXPECT_EQ(told.size(), c.maxSize > 100 ? 1u : 0u) << c.name;
    }
    // Left behind by the last case: the old log went to the first backup name, complete and
    // unchanged.
    EXPECT_EQ(rtl::ReadWholeFile(app / "lotto.l0"), big);
    // One entry for five cases: messages are processed only when the file is moved aside.
    EXPECT_EQ(host.calls, (std::vector<std::string>{"messages"}));
    // The next move takes the next free number.
    LMDApplication.Reset();
    LMDApplication->LogMaxSize = 120;
    LMDApplication->LogAction = laBackupLog;
    rtl::WriteWholeFile(LMDApplication->LogName(), big);
    LMDApplication->LogWrite("later");
    // lotto.l0 is still there from the loop, so the number goes up and the older backup is not
    // overwritten.
    EXPECT_TRUE(rtl::FileExists(app / "lotto.l1"));
}

TEST_F(LogFixture, ABackupNameHeldByAFolderIsPassedOverAndTheOldLogKept) {
    const std::string big(150, 'x');
    // A folder under the first backup name, with a file in it, so that it can be seen afterwards
    // whether it was touched.
    ASSERT_TRUE(rtl::CreateDir(app / "lotto.l0"));
    rtl::WriteWholeFile(app / "lotto.l0/inside", "folder");
    a.Options = {aoLogNr};
    a.LogMaxSize = 120;
    a.LogAction = laBackupLog;
    rtl::WriteWholeFile(a.LogName(), big);
    a.LogWrite("next");
    // The move goes on to the next number, and the old log arrives there whole before the new one
    // is started.
    EXPECT_EQ(rtl::ReadWholeFile(app / "lotto.l1"), big);
    EXPECT_EQ(Plain(), Header() + "00001: next\r\n");
    EXPECT_EQ(rtl::ReadWholeFile(app / "lotto.l0/inside"), "folder");
}

TEST_F(LogFixture, AnUnwritableLogLosesTheEntryWithoutAnError) {
    // With ppFixed the folder in the name is used as given. It does not exist and is not created,
    // so the file cannot be opened, and the caller hears nothing of it.
    a.SetLogPrefix(ppFixed);
    a.SetLogName(app / "missing/folder/lotto.LOG");
    EXPECT_NO_THROW(a.LogWrite("lost"));
    EXPECT_EQ(Log(), "<none>");
}

class TNamed : public vcl::TComponent {
    // A plain component with a class name of its own, which the log is to show.
    VCL_CLASS(TNamed, vcl::TComponent)
public:
    using vcl::TComponent::TComponent;
};

// The source is written as class and name, as the class alone when the name is empty, and left out
// when the sender is null.
TEST_F(LogFixture, ExceptionsAreLoggedAndShown) {
    a.Options = {aoLogNr, aoLogException};
    TNamed named(nullptr);
    named.SetName("Grid1");
    TNamed anonymous(nullptr);
    rtl::EConvertError boom("'x' is not a valid integer value");
    a.HandleException(&named, boom);
    a.HandleException(&anonymous, boom);
    // An exception from outside the framework's classes is logged and shown in the same way.
    a.HandleException(nullptr, std::runtime_error("plain"));
    // Cancelling stops both the entry and the box: there are three lines and three shown messages
    // for four calls.
    a.OnException = [](vcl::TObject*, const std::exception&, bool& cancel) { cancel = true; };
    a.HandleException(&named, boom);
    EXPECT_EQ(Plain(), "00001: TNamed (Name: Grid1): 'x' is not a valid integer value, Address: 00000000\r\n"
                       "00002: TNamed: 'x' is not a valid integer value, Address: 00000000\r\n"
                       "00003: plain, Address: 00000000\r\n");
    EXPECT_EQ(host.calls, (std::vector<std::string>{"show 'x' is not a valid integer value",
                                                    "show 'x' is not a valid integer value", "show plain"}));
    // Outside a catch block there is no current exception to read, so nothing is written and no
    // number is used.
    a.LogException(&named); // no exception is being handled
    try {
        throw rtl::EReadError("Stream read error");
    } catch (...) {
        // Takes no exception argument and finds the one being handled by itself, so it has to be
        // called inside the catch block.
        a.LogException(&anonymous);
    }
    // The number 4 follows directly on the three entries above, so neither the cancelled call nor
    // the one without an exception took a number.
    EXPECT_NE(Log().find("00004: TNamed: Stream read error, Address: 00000000"), std::string::npos);
}

} // namespace
