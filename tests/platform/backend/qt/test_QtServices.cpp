// The loop in Qt's (waiting for the next timer, nested loops, dialogs of Qt running their own loops), message boxes
// and file dialogs, the desktop's clipboard, and printing into PDF files (offscreen).
#include "QtTestSupport.h"

#include "platform/gdi/Dc.h"
#include "platform/gdi/testing/Png.h"
#include "tests/support/TestSupport.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

namespace qt_test {
namespace {

// Reads in binary mode so that the PDF bytes arrive unaltered. A file that cannot be opened gives
// an empty string and no exception, so the caller's checks on the content are what report it.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// One repeating timer of 40 ms drives the loop. The handler counts each WM_TIMER, and the loop
// stops once the second has been dispatched. The test then checks both sides of waiting: enough
// time has passed, and few waits were needed to pass it.
TEST_F(QtTest, GetMessageWaitsInQtsLoopForTheNextTimerWithoutSpinning) {
    int ticks = 0;
    HWND w = MakeHandled(
        "timed",
        [&](HWND h, UINT msg, WPARAM wp, LPARAM lp) -> LRESULT {
            if (msg == WM_TIMER) ++ticks;
            return DefWindowProc(h, msg, wp, lp);
        },
        WS_POPUP);
    qt::Pump();
    // The counter is read before the timer starts and only the difference is judged, so waits made
    // while the window was created and pumped do not count.
    const int waitsBefore = qt::WaitCount();
    // Taken before SetTimer, so both periods lie wholly inside the measured time: 2 x 40 = 80 is
    // the least that can elapse if no tick comes early.
    const int64_t start = layer.backend.GetClock().Now();
    SetTimer(w, 1, 40, nullptr);
    MSG msg;
    while (ticks < 2 && GetMessage(&msg, nullptr, 0, 0) > 0) DispatchMessage(&msg);
    const int64_t elapsed = layer.backend.GetClock().Now() - start;
    EXPECT_EQ(ticks, 2);
    EXPECT_GE(elapsed, 80) << "each tick waited for its time";
    // A loop that spun would have asked thousands of times.
    EXPECT_LE(qt::WaitCount() - waitsBefore, 20);
    // The timer repeats until it is killed, and its handler counts into a local of this test.
    KillTimer(w, 1);
}

// A click from Qt reaches the WM_LBUTTONDOWN handler, which does not return until a message loop
// of its own has ended. Inside that loop a posted message and three timer ticks must still arrive;
// the third tick sets the flag that lets the handler, and with it the click, finish.
TEST_F(QtTest, ANestedLoopInAHandlerOfAClickFromQtRunsInsideQtsLoop) {
    bool inNested = false, nestedDone = false, postedSeen = false;
    int ticks = 0;
    HWND w = nullptr;
    w = MakeHandled("modal",
                    [&](HWND h, UINT msg, WPARAM wp, LPARAM lp) -> LRESULT {
                        switch (msg) {
                        case WM_LBUTTONDOWN: {
                            // A modal loop of its own, as a dialog's ShowModal runs, until the timer has ended it.
                            inNested = true;
                            // Posted while the handler is still running, so it can only be
                            // dispatched by a loop further in. The WM_USER + 1 case stores
                            // inNested at that moment, which tells the nested loop from the outer
                            // pump.
                            PostMessage(h, WM_USER + 1, 0, 0);
                            // The timer is the nested loop's only way out: nothing else sets
                            // nestedDone, and without it GetMessage would go on waiting.
                            SetTimer(h, 7, 20, nullptr);
                            MSG m;
                            // The flag is tested before GetMessage, so the loop ends right after
                            // the third tick is dispatched and does not wait for one more message.
                            // GetMessage gives 0 for WM_QUIT and a negative value for an error,
                            // and both end the loop too.
                            while (!nestedDone && GetMessage(&m, nullptr, 0, 0) > 0) {
                                TranslateMessage(&m);
                                DispatchMessage(&m);
                            }
                            inNested = false;
                            return 0;
                        }
                        case WM_USER + 1: postedSeen = inNested; return 0;
                        case WM_TIMER:
                            // The timer is killed in the tick that ends the loop, which keeps the
                            // count at exactly 3 for the check after the pump.
                            if (++ticks == 3) {
                                KillTimer(h, 7);
                                nestedDone = true;
                            }
                            return 0;
                        default: return DefWindowProc(h, msg, wp, lp);
                        }
                    },
                    WS_POPUP | WS_VISIBLE, nullptr, {100, 100, 300, 200});
    ASSERT_TRUE(qt::WaitShown(w));
    qt::Click(ScreenPoint(w, {5, 5}));
    qt::Pump();
    EXPECT_TRUE(nestedDone);
    EXPECT_FALSE(inNested);
    EXPECT_TRUE(postedSeen) << "posted messages are dispatched by the nested loop";
    EXPECT_EQ(ticks, 3);
}

// MessageBox returns only once the box is answered, so the answer has to be arranged beforehand.
// The condition given with it makes the box wait for the owner's timer: if the layer's timers
// stood still while Qt runs the box, the third tick would not come.
TEST_F(QtTest, TheLayersMessagesAndTimersRunWhileAQtMessageBoxIsUp) {
    int ticks = 0;
    HWND owner = MakeHandled("owner",
                             [&](HWND h, UINT msg, WPARAM wp, LPARAM lp) -> LRESULT {
                                 if (msg == WM_TIMER) ++ticks;
                                 return DefWindowProc(h, msg, wp, lp);
                             },
                             WS_OVERLAPPEDWINDOW | WS_VISIBLE, nullptr, {100, 100, 400, 300});
    ASSERT_TRUE(qt::WaitShown(owner));
    SetTimer(owner, 1, 15, nullptr);
    // The answer comes once the owner's timer has ticked three times while the box is up.
    qt::AnswerNextMessageBox(IDNO, [&] { return ticks >= 3; });
    // Drops what was recorded while the window was created and shown, so the order checked below
    // starts with the box.
    spy.clear();
    EXPECT_EQ(MessageBox(owner, "Replace the file?", "Replace?", MB_YESNOCANCEL | MB_ICONWARNING), IDNO);
    EXPECT_GE(ticks, 3);
    EXPECT_FALSE(qt::AnswerPending());
    // The first WM_ENABLE disables the owner, the tick falls while the box is up, and the second
    // WM_ENABLE gives the owner back its input.
    EXPECT_TRUE(
        spy.inOrder({"owner WM_ENABLE sent", "owner WM_TIMER posted", "owner WM_ENABLE sent"}, {WM_ENABLE, WM_TIMER}))
        << "the owner is disabled while the box is up";
    KillTimer(owner, 1);

    struct Case {
        UINT type;
        int answer;
    };
    // The answers are picked from different places in their sets, such as Cancel of OK/Cancel and
    // Ignore of Abort/Retry/Ignore, so a box that returned its first button regardless would fail.
    for (const Case c : {Case{MB_OK, IDOK}, Case{MB_OKCANCEL, IDCANCEL}, Case{MB_YESNO, IDYES},
                         Case{MB_RETRYCANCEL, IDRETRY}, Case{MB_ABORTRETRYIGNORE, IDIGNORE}}) {
        qt::AnswerNextMessageBox(c.answer);
        EXPECT_EQ(MessageBox(nullptr, "Text", "Caption", c.type), c.answer) << c.type;
    }
}

TEST_F(QtTest, AQuestionBoxShowsEachSetOfAnswersAsButtonsAndAnswersByEach) {
    struct Case {
        const char* what;
        std::vector<int> answers;
        int defaultAnswer;
        std::vector<std::string> captions; // left to right
        // What Escape answers: in these rows it is Cancel where that is offered, otherwise No, and
        // 0 where the set has neither.
        int escape;
    };
    const Case cases[] = {
        {"import error", {IDYES, IDNO, IDALL}, IDYES, {"&Yes", "&No", "&All"}, IDNO},
        {"replace", {IDYES, IDNO, IDCANCEL, IDALL}, IDYES, {"&Yes", "&No", "Cancel", "&All"}, IDCANCEL},
        {"to all", {IDYES, IDYESTOALL, IDNO, IDNOTOALL}, IDNO, {"&Yes", "Yes to &All", "&No", "N&o to All"}, IDNO},
        {"without a way out", {IDRETRY, IDALL}, IDALL, {"&Retry", "&All"}, 0},
        {"ok and cancel", {IDOK, IDCANCEL}, IDOK, {"OK", "Cancel"}, IDCANCEL},
    };
    for (const Case& c : cases) {
        for (int answer : c.answers) {
            // A fresh record for each box, so buttons seen in an earlier one cannot satisfy the
            // checks.
            qt::SeenMessageBox seen;
            // Only the first row has three answers, so the picture is saved once, for its IDALL
            // round.
            if (c.answers.size() == 3 && answer == IDALL)
                seen.Png = gdi::testing::TestPngPath("question_box_yes_no_all_qt");
            qt::AnswerNextMessageBox(answer, {}, &seen);
            EXPECT_EQ(QuestionBox(nullptr, "Error during insert value:\nbad number\n\nIgnore error?", "Error",
                                  MB_ICONERROR, c.answers, c.defaultAnswer),
                      answer)
                << c.what;
            // An answer left over here would be taken by the next box and shift the results of the
            // rounds that follow.
            EXPECT_FALSE(qt::AnswerPending());
            EXPECT_EQ(seen.Answers.size(), c.answers.size()) << c.what;
            std::vector<std::string> captions;
            for (const std::string& b : seen.Buttons) captions.push_back(b);
            // Qt lays the buttons out by their roles; the captions are what counts.
            std::vector<std::string> want = c.captions;
            std::sort(captions.begin(), captions.end());
            std::sort(want.begin(), want.end());
            EXPECT_EQ(captions, want) << c.what;
            EXPECT_EQ(seen.DefaultAnswer, c.defaultAnswer) << c.what;
            EXPECT_EQ(seen.EscapeAnswer, c.escape) << c.what;
        }
    }
}

TEST_F(QtTest, FileDialogsReturnTheFileChosenOrNothing) {
    // A folder of this run's own: other test runs on the machine use the same file names at the same time.
    const testing_support::TempDir temp;
    const std::filesystem::path dir = temp.Path();
    const std::string existing = (dir / "tickets.txt").string();
    std::ofstream(existing) << "1 2 3\n";

    qt::AnswerNextFileDialog(existing);
    FileDialog open;
    open.Title = "Open tickets";
    open.Filter = "Text files (*.txt)|*.txt|All files (*.*)|*.*";
    open.InitialDir = dir.string();
    EXPECT_TRUE(GetOpenFileName(open));
    EXPECT_EQ(open.FileName, existing);
    EXPECT_EQ(open.Files, std::vector<std::string>{existing});

    qt::AnswerNextFileDialog("");
    FileDialog cancelled;
    // A name set beforehand shows that a cancelled dialog leaves the caller's value alone.
    cancelled.FileName = "keep.txt";
    EXPECT_FALSE(GetSaveFileName(cancelled));
    EXPECT_EQ(cancelled.FileName, "keep.txt");

    const std::string picture = (dir / "graph.bmp").string();
    qt::AnswerNextFileDialog(picture);
    FileDialog save;
    save.Filter = "Bitmaps (*.bmp)|*.bmp";
    save.Picture = true;
    save.InitialDir = dir.string();
    EXPECT_TRUE(GetSaveFileName(save));
    EXPECT_EQ(save.FileName, picture);
}

TEST_F(QtTest, TheClipboardCarriesSeveralFormatsAtOnceToAndFromOtherPrograms) {
    const UINT csv = RegisterClipboardFormat("Csv");
    const UINT rtf = RegisterClipboardFormat("Rich Text Format");
    const UINT interchange = RegisterClipboardFormat("VCLDBIF");
    // The length is given because the second byte group holds a zero: built from the literal
    // alone, the string would end after its first byte.
    const std::string text("1\tx\r\n2\ty"), binary("\x01\x00\x02\xFF", 4);
    ASSERT_TRUE(OpenClipboard(nullptr));
    // The clipboard must be open before it is emptied or filled, and emptying comes first so that
    // formats from earlier contents do not mix with these four.
    ASSERT_TRUE(EmptyClipboard());
    // The terminating zero is part of the data in the text formats, so it is added to the string
    // explicitly. The private binary format below gets none and must come back byte for byte.
    EXPECT_TRUE(SetClipboardData(CF_TEXT, text + '\0'));
    EXPECT_TRUE(SetClipboardData(csv, std::string("\"1\";\"x\"") + '\0'));
    EXPECT_TRUE(SetClipboardData(rtf, std::string("{\\rtf1 x}") + '\0'));
    EXPECT_TRUE(SetClipboardData(interchange, binary));
    EXPECT_TRUE(CloseClipboard());

    // Another program sees the desktop's types, the texts without their terminating zero.
    const auto desktop = qt::DesktopClipboard();
    EXPECT_EQ(desktop.at("text/plain"), text);
    EXPECT_EQ(desktop.at("text/csv"), "\"1\";\"x\"");
    EXPECT_EQ(desktop.at("text/rtf"), "{\\rtf1 x}");
    EXPECT_EQ(desktop.at("application/x-morvenna-format-VCLDBIF"), binary);

    // Read back as the program put it; the text also as Unicode text.
    ASSERT_TRUE(OpenClipboard(nullptr));
    EXPECT_EQ(GetClipboardData(CF_TEXT), text + '\0');
    EXPECT_EQ(GetClipboardData(csv), std::string("\"1\";\"x\"") + '\0');
    EXPECT_EQ(GetClipboardData(interchange), binary);
    const std::optional<std::string> units = GetClipboardData(CF_UNICODETEXT);
    ASSERT_TRUE(units);
    // Two bytes for each UTF-16 unit, the terminating zero included: the text has 8 characters, so
    // 2 x (8 + 1) = 18 bytes. The low byte comes first, as the next check shows.
    EXPECT_EQ(units->size(), 2 * (text.size() + 1));
    EXPECT_EQ(units->substr(0, 4), std::string("1\0\t\0", 4));
    EXPECT_TRUE(CloseClipboard());

    // Text another program put: both text formats, UTF-8 and UTF-16.
    qt::SetDesktopClipboard({{"text/plain", "h\xC3\xA9llo"}});
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_TEXT));
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_UNICODETEXT));
    // The other program's text replaced the whole contents, so the formats put earlier are gone
    // and reading one gives no value.
    EXPECT_FALSE(IsClipboardFormatAvailable(csv));
    ASSERT_TRUE(OpenClipboard(nullptr));
    EXPECT_EQ(GetClipboardData(CF_TEXT), std::string("h\xC3\xA9llo") + '\0');
    // Six units, 12 bytes: the é takes two bytes in UTF-8 (C3 A9) but a single unit here (E9 00),
    // and the last unit is the terminating zero.
    EXPECT_EQ(GetClipboardData(CF_UNICODETEXT), std::string("h\0\xE9\0l\0l\0o\0\0\0", 12));
    EXPECT_EQ(GetClipboardData(interchange), std::nullopt);
    EXPECT_TRUE(CloseClipboard());
}

TEST_F(QtTest, ThePrintDialogReturnsThePrinterChosenOrNothing) {
    // No printer of the desktop here: the dialog offers the PDF file.
    const testing_support::TempDir temp;
    const std::string pdf = temp / "qt_print_dialog.pdf";
    qt::AnswerNextPrintDialog(true);
    PrintDialog dialog;
    dialog.Printer = backend::QtBackend::kPdfPrinter;
    dialog.OutputFile = pdf;
    dialog.Copies = 2;
    dialog.MaxPage = 4;
    EXPECT_TRUE(PrintDlg(dialog));
    EXPECT_EQ(dialog.Printer, backend::QtBackend::kPdfPrinter);
    EXPECT_EQ(dialog.OutputFile, pdf);
    // The test never sets this flag itself; it comes back with the choice of the PDF printer.
    EXPECT_EQ(dialog.Flags & PD_PRINTTOFILE, PD_PRINTTOFILE);
    EXPECT_EQ(dialog.Copies, 2);

    qt::AnswerNextPrintDialog(false);
    PrintDialog cancelled;
    // A count other than 1 shows that cancelling keeps the caller's settings.
    cancelled.Copies = 3;
    EXPECT_FALSE(PrintDlg(cancelled));
    EXPECT_EQ(cancelled.Copies, 3);
}

// The answer depends on three environment variables of the whole process. Each row sets all three,
// asks, and looks for a part of the reason given; the values found at the start are put back at
// the end.
TEST(QtDisplay, TheProgramKnowsWhetherItCanShowWindowsAndSaysWhyNot) {
    struct Case {
        const char* platform;
        const char* display;
        const char* wayland;
        bool available;
        const char* why;
    };
    const Case cases[] = {
        {"offscreen", nullptr, nullptr, true, ""},
        {nullptr, nullptr, nullptr, false, "no display is set"},
        {nullptr, nullptr, "wayland-0", false, "need X11"},
        {nullptr, ":4711", nullptr, false, "does not answer"},
    };
    struct Saved {
        const char* name;
        // No value means the variable was not set, which differs from being set to nothing and
        // must be restored as such.
        std::optional<std::string> value;
    };
    std::vector<Saved> saved;
    for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* v = std::getenv(name);
        // Copied into a string because the pointer from getenv may no longer hold the old value
        // once setenv or unsetenv has run.
        saved.push_back({name, v ? std::optional<std::string>(v) : std::nullopt});
    }
    auto set = [](const char* name, const char* value) {
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    };
    for (const Case& c : cases) {
        set("QT_QPA_PLATFORM", c.platform);
        set("DISPLAY", c.display);
        set("WAYLAND_DISPLAY", c.wayland);
        std::string why;
        EXPECT_EQ(backend::QtApplication::DisplayAvailable(&why), c.available) << c.why;
        EXPECT_NE(why.find(c.why), std::string::npos) << why;
    }
    // The loop above uses only EXPECT checks, which do not leave the test when they fail, so the
    // environment is restored even after a failed row.
    for (const Saved& s : saved) set(s.name, s.value ? s.value->c_str() : nullptr);
}

// One printer DC serves two documents in turn: the first is ended after two pages and its file is
// read back, the second is aborted in the middle of a page. The DC is deleted only after both.
TEST_F(QtTest, PrintingIntoAPdfFileWritesEveryPageAndAnAbortWritesNothing) {
    // A folder of this run's own: another run of these tests on the machine at the same time (other people's) would
    // write and remove the same files.
    const testing_support::TempDir temp;
    const std::string pdf = temp / "qt_print.pdf";
    const std::vector<std::string> printers = EnumPrinters();
    ASSERT_FALSE(printers.empty());
    EXPECT_EQ(printers.back(), backend::QtBackend::kPdfPrinter);

    HDC dc = CreatePrinterDC(backend::QtBackend::kPdfPrinter);
    ASSERT_NE(dc, nullptr);
    EXPECT_EQ(gdi::GetDeviceCaps(dc, gdi::LOGPIXELSX), 300);
    EXPECT_EQ(gdi::GetDeviceCaps(dc, gdi::TECHNOLOGY), gdi::DT_RASPRINTER);
    const int width = gdi::GetDeviceCaps(dc, gdi::HORZRES), height = gdi::GetDeviceCaps(dc, gdi::VERTRES);
    // A sheet in portrait: at 300 dots per inch, 2000 pixels are about 6.7 inches.
    EXPECT_GT(width, 2000);
    EXPECT_GT(height, width);
    EXPECT_GT(StartDoc(dc, DOCINFO{"Graph", pdf}), 0);
    for (int page = 0; page < 2; ++page) {
        EXPECT_GT(StartPage(dc), 0);
        gdi::HBRUSH brush = gdi::CreateSolidBrush(gdi::RGB(0, 0, 200));
        // Kept in proportion to the page, whatever its size: a page of 2400 x 3300 would get the
        // block from (480, 1100) to (1920, 2640).
        const TRect r{width / 5, height / 3, width - width / 5, height - height / 5};
        gdi::FillRect(dc, r, brush);
        gdi::DeleteObject(brush);
        EXPECT_GT(EndPage(dc), 0);
    }
    EXPECT_GT(EndDoc(dc), 0);
    const std::string bytes = ReadFile(pdf);
    EXPECT_EQ(bytes.substr(0, 5), "%PDF-");
    // The last class keeps out the /Pages node of the page tree, which would otherwise count as a
    // page. Two matches are wanted, one for each turn of the loop above.
    const std::regex page("/Type\\s*/Page[^s]");
    EXPECT_EQ(std::distance(std::sregex_iterator(bytes.begin(), bytes.end(), page), std::sregex_iterator()), 2);

    // Aborted: the file begun is gone.
    const std::string aborted = temp / "qt_print_aborted.pdf";
    EXPECT_GT(StartDoc(dc, DOCINFO{"Aborted", aborted}), 0);
    EXPECT_GT(StartPage(dc), 0);
    // Called with the page still open, without EndPage or EndDoc before it.
    EXPECT_GT(AbortDoc(dc), 0);
    EXPECT_FALSE(std::filesystem::exists(aborted));
    EXPECT_TRUE(DeletePrinterDC(dc));

    EXPECT_EQ(CreatePrinterDC("no such printer"), nullptr);
    // The error is read directly after the failed call, before another call can change it.
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PRINTER_NAME);
}

} // namespace
} // namespace qt_test
