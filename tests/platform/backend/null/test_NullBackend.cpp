// The headless backend: scripted dialogs (and what happens to a dialog the script did not expect), waiting.
#include "tests/platform/wm/WmTestSupport.h"

#include "platform/rtl/SysUtils.h"

#include <gtest/gtest-spi.h>

namespace wm_test {
namespace {

// The window layer's fixture under a suite name of this file's own.
class NullBackendTest : public WmTest {};

// The script is matched by a piece of the text: "replace" occurs in "Do you want to replace it?",
// so the queued IDYES is taken. A box without a caption gets the platform's own, checked at the
// end.
TEST_F(NullBackendTest, AMessageBoxTakesTheScriptedAnswerAndDisablesItsOwnerMeanwhile) {
    HWND main = Make("main", WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    HWND child = Make("child", WS_CHILD | WS_VISIBLE, main);
    app.backend().ExpectMessageBox(IDYES, "replace");
    // Drops the messages from creating the two windows, so that only those sent around the box are
    // compared.
    spy.clear();
    EXPECT_EQ(MessageBox(child, "Do you want to replace it?", "Confirm", MB_YESNO | MB_ICONQUESTION), IDYES);
    // The box was given child as its owner, yet both messages go to main, the top-level window
    // above it: one disables it, the other enables it again.
    EXPECT_EQ(spy.lines({WM_ENABLE}), (Lines{"main WM_ENABLE sent", "main WM_ENABLE sent"}));
    EXPECT_TRUE(IsWindowEnabled(main));
    ASSERT_EQ(app.backend().Shown().size(), 1u);
    const auto& shown = app.backend().Shown()[0];
    EXPECT_EQ(shown.Caption, "Confirm");
    EXPECT_EQ(shown.Text, "Do you want to replace it?");
    EXPECT_EQ(shown.Type, MB_YESNO | MB_ICONQUESTION);
    EXPECT_TRUE(shown.Expected);

    app.backend().ExpectMessageBox(IDOK);
    EXPECT_EQ(MessageBox(nullptr, "Done", nullptr, MB_OK), IDOK);
    EXPECT_EQ(app.backend().Shown().back().Caption, "Error") << "the platform's caption when none is given";
}

// Each case shows the same box "Overwrite?" against a script that does not fit. An entry with an
// answer the box has no button for is used up; one for another text or another kind of dialog
// stays queued for a later dialog.
TEST_F(NullBackendTest, ADialogTheScriptDidNotExpectIsReportedAndAnsweredCautiously) {
    std::vector<std::string> reported;
    // With a handler set, unexpected dialogs are collected here; without one they fail the test,
    // as WmHeadlessApp shows below.
    app.backend().SetUnexpectedDialogHandler([&](const std::string& d) { reported.push_back(d); });
    auto none = [] {};
    struct Case {
        const char* what;
        std::function<void()> script;
        UINT type;
        int answer;
        std::function<void()> takeScripted; // the dialog the script was waiting for
    };
    // In "another text" the entry wants "delete", so "Overwrite?" gets the cautious IDNO; "delete
    // it?" then finds the entry still waiting and gets IDYES.
    const Case cases[] = {
        {"no answer set", none, MB_YESNO, IDNO, none},
        {"no answer set, cancel offered", none, MB_YESNOCANCEL, IDCANCEL, none},
        {"the answer is not a button", [&] { app.backend().ExpectMessageBox(IDYES); }, MB_OK, IDOK, none},
        {"another text", [&] { app.backend().ExpectMessageBox(IDYES, "delete"); }, MB_YESNO, IDNO,
         [] { EXPECT_EQ(MessageBox(nullptr, "delete it?", "", MB_YESNO), IDYES); }},
        {"another dialog", [&] { app.backend().ExpectSaveFile("x.txt"); }, MB_RETRYCANCEL, IDCANCEL,
         [] {
             FileDialog save;
             EXPECT_TRUE(GetSaveFileName(save));
             EXPECT_EQ(save.FileName, "x.txt");
         }},
    };
    for (const Case& c : cases) {
        reported.clear();
        c.script();
        EXPECT_EQ(MessageBox(nullptr, "Overwrite?", "Save", c.type), c.answer) << c.what;
        EXPECT_EQ(reported.size(), 1u) << c.what;
        EXPECT_FALSE(app.backend().Shown().back().Expected) << c.what;
        c.takeScripted();
        // An entry left over here would be met by the next case, as all of them share one backend.
        EXPECT_EQ(app.backend().PendingAnswers(), 0u) << c.what;
        // Still one report: the dialog that took the waiting entry counted as expected.
        EXPECT_EQ(reported.size(), 1u) << c.what;
    }
}

TEST_F(NullBackendTest, AQuestionBoxOffersAnySetOfTheStandardAnswersAndTakesEachOfThem) {
    HWND main = Make("main", WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    struct Case {
        const char* what;
        std::vector<int> asked;
        // A default that is not among the answers offered, such as 0 or IDOK for {IDALL,
        // IDIGNORE}, gives way to the first one offered, here IDALL.
        int defaultAsked;
        // Keeps the order asked for, without repeats and unknown numbers: {IDOK, 0, IDOK, 42,
        // IDCANCEL} becomes {IDOK, IDCANCEL}. An empty list becomes {IDOK}, so a box always has an
        // answer.
        std::vector<int> offered; // as the box shows them
        int defaultShown;
        // Cancel where it is offered, otherwise No, as in the first case, where the default shown
        // is Yes. Without either, {IDALL, IDIGNORE} gives IDIGNORE and a lone OK gives IDOK.
        int cautious; // the answer without a script
    };
    const Case cases[] = {
        {"import error: Yes, No, All", {IDYES, IDNO, IDALL}, IDYES, {IDYES, IDNO, IDALL}, IDYES, IDNO},
        {"replace: Yes, No, Cancel, All",
         {IDYES, IDNO, IDCANCEL, IDALL},
         0,
         {IDYES, IDNO, IDCANCEL, IDALL},
         IDYES,
         IDCANCEL},
        {"to all", {IDYESTOALL, IDYES, IDNO, IDNOTOALL}, IDNO, {IDYESTOALL, IDYES, IDNO, IDNOTOALL}, IDNO, IDNO},
        {"only All and Ignore", {IDALL, IDIGNORE}, IDOK, {IDALL, IDIGNORE}, IDALL, IDIGNORE},
        {"repeats and unknown answers left out",
         {IDOK, 0, IDOK, 42, IDCANCEL},
         IDCANCEL,
         {IDOK, IDCANCEL},
         IDCANCEL,
         IDCANCEL},
        {"nothing asked: OK", {}, 0, {IDOK}, IDOK, IDOK},
    };
    std::vector<std::string> reported;
    app.backend().SetUnexpectedDialogHandler([&](const std::string& d) { reported.push_back(d); });
    for (const Case& c : cases) {
        // Every answer offered comes back when scripted; one not offered is refused.
        for (int answer : c.offered) {
            app.backend().ExpectMessageBox(answer);
            spy.clear();
            EXPECT_EQ(QuestionBox(main, "Ignore error?", "Error", MB_ICONERROR, c.asked, c.defaultAsked), answer)
                << c.what;
            EXPECT_EQ(spy.lines({WM_ENABLE}), (Lines{"main WM_ENABLE sent", "main WM_ENABLE sent"})) << c.what;
            const auto& shown = app.backend().Shown().back();
            EXPECT_EQ(shown.Answers, c.offered) << c.what;
            EXPECT_EQ(shown.DefaultAnswer, c.defaultShown) << c.what;
            EXPECT_EQ(shown.Caption, "Error") << c.what;
            EXPECT_EQ(shown.Text, "Ignore error?") << c.what;
            EXPECT_EQ(shown.Type, MB_ICONERROR) << c.what;
        }
        // Cleared after the scripted calls, so the count of two below covers just the unscripted
        // box and the refused Retry.
        reported.clear();
        EXPECT_EQ(QuestionBox(nullptr, "?", "Q", 0, c.asked), c.cautious) << c.what << ": unscripted";
        // No case offers IDRETRY, so this entry fits none of them: the box falls back to the
        // cautious answer and reports itself.
        app.backend().ExpectMessageBox(IDRETRY);
        EXPECT_EQ(QuestionBox(nullptr, "?", "Q", 0, c.asked), c.cautious) << c.what << ": Retry is not offered";
        EXPECT_EQ(reported.size(), 2u) << c.what;
    }
    // The plain message box lists its answers the same way.
    app.backend().ExpectMessageBox(IDCANCEL);
    // MB_DEFBUTTON2 marks the second of Yes, No, Cancel, hence the default IDNO; the scripted
    // IDCANCEL is returned all the same.
    EXPECT_EQ(MessageBox(nullptr, "?", "Q", MB_YESNOCANCEL | MB_DEFBUTTON2), IDCANCEL);
    EXPECT_EQ(app.backend().Shown().back().Answers, (std::vector<int>{IDYES, IDNO, IDCANCEL}));
    EXPECT_EQ(app.backend().Shown().back().DefaultAnswer, IDNO);
}

TEST_F(NullBackendTest, FileDialogsReturnTheScriptedFilesOrNothing) {
    HWND main = Make("main", WS_POPUP | WS_VISIBLE);
    app.backend().ExpectOpenFile({"/data/a.txt", "/data/b.txt"});
    FileDialog open;
    open.Owner = main;
    open.Title = "Open tickets";
    open.Filter = "Text files (*.txt)|*.txt";
    open.Flags = OFN_ALLOWMULTISELECT | OFN_FILEMUSTEXIST;
    EXPECT_TRUE(GetOpenFileName(open));
    EXPECT_EQ(open.Files, (std::vector<std::string>{"/data/a.txt", "/data/b.txt"}));
    // With several files chosen, FileName holds the first and Files the whole list.
    EXPECT_EQ(open.FileName, "/data/a.txt");
    const auto& shown = app.backend().Shown().back();
    EXPECT_EQ(shown.Kind, backend::NullBackend::DialogKind::OpenFile);
    EXPECT_EQ(shown.Caption, "Open tickets");
    EXPECT_EQ(shown.File.Filter, "Text files (*.txt)|*.txt");
    EXPECT_TRUE(IsWindowEnabled(main));

    // An empty name stands for Cancel: the call returns false, the proposed name stays and Files
    // remains empty.
    app.backend().ExpectSaveFile(""); // the user cancels
    FileDialog save;
    save.FileName = "proposed.txt";
    EXPECT_FALSE(GetSaveFileName(save));
    EXPECT_EQ(save.FileName, "proposed.txt");
    EXPECT_TRUE(save.Files.empty());
    EXPECT_EQ(app.backend().Shown().back().Kind, backend::NullBackend::DialogKind::SaveFile);
}

TEST(WmHeadlessApp, AnAnswerNoDialogTookFailsTheTest) {
    // The untaken answer is noticed when the app is destroyed, so the app lives in a block of its
    // own and ends while the macro is still collecting failures.
    EXPECT_NONFATAL_FAILURE(
        {
            wm::testing::HeadlessApp app;
            app.backend().ExpectMessageBox(wm::IDOK);
        },
        "never taken");
    // No handler is set, so the unexpected box becomes a test failure that names its kind, caption
    // and text.
    EXPECT_NONFATAL_FAILURE(
        {
            wm::testing::HeadlessApp app;
            wm::MessageBox(nullptr, "Surprise", "Hello", wm::MB_OK);
        },
        "Unexpected dialog: message box \"Hello\": \"Surprise\"");
}

// Time here is the app's own clock: a wait ends at once and moves the clock instead of sleeping.
TEST_F(NullBackendTest, WaitingRunsTheIdleHandlerOrMovesTheClockToTheDeadline) {
    auto& backend = app.backend();
    const int64_t start = app.clock().Now();
    backend.WaitForEvents(start + 40);
    EXPECT_EQ(app.clock().Now(), start + 40);
    int idle = 0;
    // Returns true on the first call only. True means that it did something, so the first wait
    // leaves the clock at start + 40; the second gets false and moves it to start + 100.
    backend.SetIdleHandler([&] { return ++idle == 1; });
    backend.WaitForEvents(start + 100);
    EXPECT_EQ(app.clock().Now(), start + 40) << "the idle handler acted: no time passes";
    backend.WaitForEvents(start + 100);
    EXPECT_EQ(app.clock().Now(), start + 100);
    // With no deadline and an idle handler that has nothing to do, nothing could ever end the
    // wait, so it throws.
    EXPECT_THROW(backend.WaitForEvents(std::nullopt), rtl::EInvalidOperation);
    // The handler refers to the local idle, while the backend belongs to the fixture and outlives
    // this function.
    backend.SetIdleHandler(nullptr);
}

} // namespace
} // namespace wm_test
