// The printer object on the headless backend: the printers and the one chosen, a document of two pages drawn
// through the canvas (fonts in the printer's points), and every failure reported: a refused start, page or end, an
// abort with the end that follows it, calls out of turn.
#include "ControlTestSupport.h"

#include "platform/gdi/testing/Png.h"
#include "platform/vcl/Printers.h"

#include <gtest/gtest.h>

namespace ctltest {
namespace {

using Failure = backend::NullBackend::PrintFailure;

backend::NullBackend::Options TwoPrinters() {
    backend::NullBackend::Options o;
    o.Printers = {"Office", "Basement"};
    return o;
}

class PrinterTest : public ::testing::Test {
protected:
    PrinterTest() : app(TwoPrinters()) {}
    ~PrinterTest() override { SetPrinter(nullptr); }
    wm::testing::HeadlessApp app;
};

TEST_F(PrinterTest, TwoPagesReachThePrinterWithWhatWasDrawnOnThem) {
    TPrinter* p = Printer();
    ASSERT_EQ(p->Printers()->Count(), 2);
    EXPECT_EQ(p->PrinterIndex(), 0) << "the default printer";
    p->SetPrinterIndex(1);
    p->Title = "Graph";
    p->BeginDoc();
    EXPECT_TRUE(p->Printing());
    EXPECT_EQ(p->PageNumber(), 1);
    const int w = p->PageWidth(), h = p->PageHeight();
    EXPECT_EQ(w, 850);
    EXPECT_EQ(h, 1100);
    TCanvas* c = p->Canvas();
    c->Font()->SetName("Arial");
    c->Font()->SetSize(10);
    EXPECT_EQ(c->Font()->Height(), -14) << "10 points at the printer's 100 pixels an inch";
    c->TextOut(w / 5, h / 3 - 30, "Graph: Number Sum Analysis");
    c->Brush()->SetColor(gdi::clBlack);
    c->FillRect({w / 5, h / 3, w - w / 5, h - h / 5});
    p->NewPage();
    EXPECT_EQ(p->PageNumber(), 2);
    p->Canvas()->Brush()->SetColor(gdi::clBlue);
    p->Canvas()->FillRect({0, 0, 10, 10});
    p->EndDoc();
    EXPECT_FALSE(p->Printing());

    const auto& printed = app.backend().Printed();
    ASSERT_EQ(printed.size(), 1u);
    EXPECT_EQ(printed[0].Printer, "Basement");
    EXPECT_EQ(printed[0].Info.DocName, "Graph");
    EXPECT_TRUE(printed[0].Finished);
    ASSERT_EQ(printed[0].Pages.size(), 2u);
    const gdi::Bitmap& first = *printed[0].Pages[0];
    EXPECT_EQ(first.GetPixel(w / 5, h / 3), gdi::RGB(0, 0, 0));
    EXPECT_EQ(first.GetPixel(w / 5 - 1, h / 3), gdi::RGB(255, 255, 255));
    EXPECT_EQ(printed[0].Pages[1]->GetPixel(5, 5), gdi::RGB(0, 0, 255)) << "the second page is its own";
    EXPECT_EQ(printed[0].Pages[1]->GetPixel(w / 2, h / 2), gdi::RGB(255, 255, 255));
    gdi::testing::SaveTestPng(first, "printer_first_page");

    EXPECT_THROW(p->SetPrinterIndex(2), EPrinter);
    p->SetPrinterIndex(-1);
    EXPECT_EQ(p->PrinterIndex(), 0);
}

// The graph's print: an error while printing aborts the job and ends the document; the original error is what goes on.
TEST_F(PrinterTest, AnAbortedDocumentPrintsNothingAndItsEndPassesTheErrorOn) {
    TPrinter* p = Printer();
    auto printGraph = [p] {
        p->BeginDoc();
        try {
            throw rtl::Exception("the chart failed");
        } catch (...) {
            p->Abort();
            p->EndDoc();
            throw;
        }
    };
    try {
        printGraph();
        FAIL() << "no error";
    } catch (const rtl::Exception& e) {
        EXPECT_STREQ(e.what(), "the chart failed");
    }
    EXPECT_TRUE(p->Aborted());
    ASSERT_EQ(app.backend().Printed().size(), 1u);
    EXPECT_TRUE(app.backend().Printed()[0].Aborted);
    EXPECT_FALSE(app.backend().Printed()[0].Finished);
    // A new document goes again.
    p->BeginDoc();
    p->EndDoc();
    EXPECT_TRUE(app.backend().Printed().back().Finished);
    EXPECT_THROW(p->EndDoc(), EPrinter) << "ending a document that was not begun";
    EXPECT_THROW(p->Abort(), EPrinter);
    EXPECT_THROW(p->NewPage(), EPrinter);
}

TEST_F(PrinterTest, ARefusedStartPageOrEndIsAnErrorNeverAPrintedDocument) {
    TPrinter* p = Printer();
    struct Case {
        Failure where;
        const char* message;
    } cases[] = {{Failure::AtStart, "The printer cannot begin the document"},
                 {Failure::AtPage, "The printer did not take the document"},
                 {Failure::AtFinish, "The printer did not take the document"}};
    for (const Case& c : cases) {
        app.backend().FailNextPrintJob(c.where);
        try {
            p->BeginDoc();
            p->NewPage();
            p->EndDoc();
            ADD_FAILURE() << c.message << ": no error";
        } catch (const EPrinter& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
        EXPECT_FALSE(p->Printing()) << c.message;
        EXPECT_FALSE(app.backend().Printed().empty() ? false : app.backend().Printed().back().Finished);
    }
    // Begun twice.
    app.backend().FailNextPrintJob(Failure::None);
    p->BeginDoc();
    EXPECT_THROW(p->BeginDoc(), EPrinter);
    EXPECT_THROW(p->SetPrinterIndex(1), EPrinter) << "not while printing";
    p->EndDoc();
}

TEST(PrinterWithout, NoPrinterMeansAnEmptyListAndNoDocument) {
    backend::NullBackend::Options o;
    o.Printers.clear();
    wm::testing::HeadlessApp app(o);
    TPrinter* p = Printer();
    EXPECT_EQ(p->Printers()->Count(), 0);
    EXPECT_EQ(p->PrinterIndex(), -1);
    try {
        p->BeginDoc();
        ADD_FAILURE() << "printed without a printer";
    } catch (const EPrinter& e) {
        EXPECT_STREQ(e.what(), "There is no default printer currently selected");
    }
    SetPrinter(nullptr);
}

// The printer object outlives the window layer that made its DC (the program's printer is global): once the layer has
// shut down and started again, the printer makes a new DC and its canvas draws on that, never touching the freed one.
TEST(PrinterAcrossLayers, ACanvasWhoseDCTheLayerFreedGoesOnWithANewOne) {
    TPrinter* p = nullptr;
    int measured = 0;
    {
        wm::testing::HeadlessApp first(TwoPrinters());
        p = Printer();
        EXPECT_EQ(p->PageWidth(), 850);
        p->Canvas()->Font()->SetSize(12);
        measured = p->Canvas()->TextWidth("Tickets"); // the font is selected into the DC
        ASSERT_GT(measured, 0);
    }
    wm::testing::HeadlessApp second(TwoPrinters());
    ASSERT_EQ(Printer(), p);
    EXPECT_EQ(p->PageWidth(), 850);
    EXPECT_EQ(p->Canvas()->TextWidth("Tickets"), measured);
    SetPrinter(nullptr);
}

} // namespace
} // namespace ctltest
