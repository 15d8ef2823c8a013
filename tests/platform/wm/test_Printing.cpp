// Printing on the headless backend: printer DCs with the printer's page, documents page by page, their errors and
// failures, and the print dialog from the script.
#include "WmTestSupport.h"

#include "platform/gdi/Dc.h"
#include "platform/wm/Printing.h"

namespace wm_test {
namespace {

using Failure = backend::NullBackend::PrintFailure;

TEST_F(WmTest, APrinterDcDrawsPagesOfThePrintersSizeThatReachTheJobInOrder) {
    EXPECT_EQ(EnumPrinters(), std::vector<std::string>{"Null Printer"});
    EXPECT_EQ(GetDefaultPrinter(), "Null Printer");
    // An empty name stands for the default printer.
    HDC dc = CreatePrinterDC("");
    ASSERT_NE(dc, nullptr);
    EXPECT_TRUE(IsPrinterDC(dc));
    EXPECT_EQ(gdi::GetDeviceCaps(dc, gdi::HORZRES), 850);
    EXPECT_EQ(gdi::GetDeviceCaps(dc, gdi::VERTRES), 1100);
    EXPECT_EQ(gdi::GetDeviceCaps(dc, gdi::LOGPIXELSY), 100);
    EXPECT_EQ(gdi::GetDeviceCaps(dc, gdi::TECHNOLOGY), gdi::DT_RASPRINTER);
    // 850 pixels at 100 per inch are 8.5 inches, or 215.9 mm, rounded to 216.
    EXPECT_EQ(gdi::GetDeviceCaps(dc, gdi::HORZSIZE), 216) << "millimetres";
    EXPECT_EQ(gdi::GetDeviceCaps(nullptr, gdi::TECHNOLOGY), gdi::DT_RASDISPLAY);

    EXPECT_GT(StartDoc(dc, DOCINFO{"Graph", ""}), 0);
    // The refused second call leaves the open document alone: the pages below still go to "Graph",
    // and one job is recorded.
    EXPECT_EQ(StartDoc(dc, DOCINFO{"Again", ""}), SP_ERROR) << "one document at a time";
    const gdi::COLORREF colours[] = {gdi::RGB(200, 0, 0), gdi::RGB(0, 0, 200)};
    for (gdi::COLORREF colour : colours) {
        EXPECT_EQ(StartPage(dc), 1);
        EXPECT_EQ(StartPage(dc), SP_ERROR) << "a page is open";
        gdi::HBRUSH brush = gdi::CreateSolidBrush(colour);
        // The rectangle contains (400, 500) but not (10, 10), the two points read back below: one
        // shows the page's own colour, the other the blank paper.
        gdi::FillRect(dc, TRect{170, 366, 680, 880}, brush);
        gdi::DeleteObject(brush);
        EXPECT_EQ(EndPage(dc), 1);
    }
    EXPECT_EQ(EndPage(dc), SP_ERROR) << "no page is open";
    EXPECT_EQ(EndDoc(dc), 1);

    // A reference to the backend's own list, so the second document shows up in it further down
    // without asking again.
    const auto& printed = app.backend().Printed();
    ASSERT_EQ(printed.size(), 1u);
    EXPECT_EQ(printed[0].Info.DocName, "Graph");
    EXPECT_TRUE(printed[0].Finished);
    ASSERT_EQ(printed[0].Pages.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        const gdi::Bitmap& page = *printed[0].Pages[i];
        EXPECT_EQ(page.Width(), 850);
        EXPECT_EQ(page.GetPixel(400, 500), colours[i]);
        EXPECT_EQ(page.GetPixel(10, 10), gdi::RGB(255, 255, 255)) << "each page starts blank";
    }

    // A page left open is sent when the document ends; a document into a file names it.
    EXPECT_GT(StartDoc(dc, DOCINFO{"Tickets", "/tmp/tickets.pdf"}), 0);
    StartPage(dc);
    EXPECT_EQ(EndDoc(dc), 1);
    ASSERT_EQ(printed.size(), 2u);
    EXPECT_EQ(printed[1].Info.Output, "/tmp/tickets.pdf");
    EXPECT_EQ(printed[1].Pages.size(), 1u);
    EXPECT_TRUE(DeletePrinterDC(dc));
    // The first call ended the handle, so a second one is refused and IsPrinterDC no longer knows
    // it.
    EXPECT_FALSE(DeletePrinterDC(dc));
    EXPECT_FALSE(IsPrinterDC(dc));
}

TEST_F(WmTest, APrintJobThatFailsIsAbortedAndSaysSo) {
    struct Case {
        const char* what;
        Failure failure;
        // The results expected of the calls. A successful StartDoc answers with some positive
        // number, so it is reduced to 1 before comparing.
        int startDoc, endPage, endDoc;
    };
    // A failure also decides the calls after it: once a page is refused, EndDoc fails too, whereas
    // a refusal at the end leaves EndPage successful.
    const Case cases[] = {
        {"refused at the start", Failure::AtStart, SP_ERROR, SP_ERROR, SP_ERROR},
        {"a page refused", Failure::AtPage, 1, SP_ERROR, SP_ERROR},
        {"refused at the end", Failure::AtFinish, 1, 1, SP_ERROR},
    };
    HDC dc = CreatePrinterDC("Null Printer");
    ASSERT_NE(dc, nullptr);
    for (const Case& c : cases) {
        // Arms a failure for one job, so it is set again before each StartDoc. All rows share one
        // DC, which must be able to start a new document after a failed one.
        app.backend().FailNextPrintJob(c.failure);
        const int started = StartDoc(dc, DOCINFO{c.what, ""});
        EXPECT_EQ(started > 0 ? 1 : SP_ERROR, c.startDoc) << c.what;
        if (started <= 0) {
            EXPECT_EQ(GetLastError(), ERROR_CANNOT_MAKE) << c.what;
            // No document was opened, so there are no pages to end and no job to inspect.
            continue;
        }
        StartPage(dc);
        EXPECT_EQ(EndPage(dc), c.endPage) << c.what;
        EXPECT_EQ(EndDoc(dc), c.endDoc) << c.what;
        EXPECT_FALSE(app.backend().Printed().back().Finished) << c.what;
        EXPECT_TRUE(app.backend().Printed().back().Aborted) << c.what;
    }
    // Abort drops the document; a DC freed with a document open aborts it too.
    EXPECT_GT(StartDoc(dc, DOCINFO{"aborted", ""}), 0);
    StartPage(dc);
    EXPECT_EQ(AbortDoc(dc), 1);
    EXPECT_TRUE(app.backend().Printed().back().Aborted);
    EXPECT_EQ(AbortDoc(dc), SP_ERROR) << "nothing open";
    EXPECT_GT(StartDoc(dc, DOCINFO{"left open", ""}), 0);
    // Freeing the DC succeeds even though a document is open; the job is recorded as aborted
    // rather than finished.
    EXPECT_TRUE(DeletePrinterDC(dc));
    EXPECT_TRUE(app.backend().Printed().back().Aborted);

    EXPECT_EQ(CreatePrinterDC("Elsewhere"), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PRINTER_NAME);
}

TEST(PrintingWithoutPrinters, NoPrinterDcIsMadeWhenTheDesktopHasNoPrinter) {
    backend::NullBackend::Options options;
    // Emptied before the app is built. The default printer is then an empty name, and asking for
    // it fails like an unknown printer.
    options.Printers.clear();
    wm::testing::HeadlessApp app(options);
    EXPECT_EQ(GetDefaultPrinter(), "");
    EXPECT_EQ(CreatePrinterDC(""), nullptr);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PRINTER_NAME);
}

TEST_F(WmTest, ThePrintDialogTakesTheScriptedChoiceOrIsCancelled) {
    HWND main = Make("main", WS_OVERLAPPEDWINDOW | WS_VISIBLE);
    PrintDialog choice;
    choice.Flags = PD_PAGENUMS;
    choice.FromPage = 2;
    choice.ToPage = 3;
    // Zero copies in the scripted answer, to show that the result is raised to 1.
    choice.Copies = 0;
    app.backend().ExpectPrintDialog(choice);
    PrintDialog dialog;
    dialog.Owner = main;
    dialog.MaxPage = 5;
    spy.clear();
    EXPECT_TRUE(PrintDlg(dialog));
    // The owner is disabled while the dialog is up and enabled again afterwards, hence two
    // messages.
    EXPECT_EQ(spy.lines({WM_ENABLE}), (Lines{"main WM_ENABLE sent", "main WM_ENABLE sent"}));
    EXPECT_EQ(dialog.Printer, "Null Printer");
    EXPECT_EQ(dialog.Flags, PD_PAGENUMS);
    EXPECT_EQ(dialog.FromPage, 2);
    EXPECT_EQ(dialog.Copies, 1) << "at least one copy";
    // The backend keeps the request it was given, with the caller's MaxPage of 5, which the
    // scripted choice did not set.
    EXPECT_EQ(app.backend().Shown().back().Print.MaxPage, 5) << "the dialog as asked";

    // An empty choice scripts a cancel: PrintDlg answers false and leaves the caller's 3 copies as
    // they were.
    app.backend().ExpectPrintDialog(std::nullopt);
    PrintDialog cancelled;
    cancelled.Copies = 3;
    EXPECT_FALSE(PrintDlg(cancelled));
    EXPECT_EQ(cancelled.Copies, 3) << "unchanged";
}

} // namespace
} // namespace wm_test
