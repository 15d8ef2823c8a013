// The graph window: a column graphed into its chart and grid, the pages, zoom, cross-hair, save, print, the grid
// panel's Hide and Show, Close, and its place in the program (made among the start-up's forms, closed with the
// children, showing the drawings editor's graphs).
#include "grid/DBGridEh.h"
#include "platform/chart/Chart.h"
#include "platform/db/DB.h"
#include "platform/gdi/testing/Png.h"
#include "platform/rtl/Files.h"
#include "platform/vcl/Buttons.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/StdCtrls.h"
#include "platform/wm/Snapshot.h"
#include "platform/wm/Window.h"
#include "shell/Morvenna.h"
#include "shell/U_nuEdit.h"
#include "statistics/U_chart.h"
#include "tickets/U_preset.h"
#include "tests/shell/ShellFixture.h"

using rtl::MessageAnswer;
using testing_support::ReadFile;
using testing_support::WriteFile;

namespace {

class GraphWindow : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        StartProgramAsMainForm();
        chartWindow.reset(vcl::New<TfrmChart>(nullptr));
        frmChart = chartWindow.get();
    }
    void TearDown() override {
        chartWindow.reset();
        ShellTest::TearDown();
    }
    // A game whose first number column holds these numbers, one draw a day, graphed.
    void Graph(const std::vector<std::string>& column) {
        std::vector<DrawRow> draws;
        for (size_t i = 0; i < column.size(); ++i)
            draws.push_back({rtl::EncodeDate(2020, 1, 1) + static_cast<double>(i), {column[i], "", "", "", "", ""}});
        LoadGameOfDraws("Graphed649", draws, 6, 0);
        frmChart->ShowGraph(*DrawsGraphRequest("Graphed649", 1), 1, "PK1");
        app.pump();
    }
    std::unique_ptr<gdi::Bitmap> Picture() { return wm::CopyWindowPixels(frmChart->Handle()); }
    // The font the grid draws a cell of the current row of the frequency table in.
    vcl::TFont* CellFont(TColumnEh& column) {
        cellFont_.Assign(column.Font());
        gdi::TColor background = frmChart->DBGridEh->Color();
        if (frmChart->DBGridEh->OnGetCellParams)
            frmChart->DBGridEh->OnGetCellParams(frmChart->DBGridEh, &column, &cellFont_, background, {});
        return &cellFont_;
    }
    // The first column's cells, each in the font it is drawn in: at the grid's size, in the grid's face where the text
    // stands whole in it and in the narrow face where it does not. Returns the texts drawn narrower.
    std::vector<std::string> CheckFirstColumnCells() {
        TColumnEh& column = *frmChart->DBGridEh->Columns()->GetColumn(0);
        vcl::TBitmap measure(1, 1, vcl::pf24bit);
        measure.Canvas()->Font()->Assign(column.Font());
        std::vector<std::string> narrowed;
        db::TDataSet& rows = *frmChart->DBGridEh->DataSource()->DataSet();
        for (rows.First(); !rows.Eof(); rows.Next()) {
            const std::string text = column.Field()->AsString();
            const bool fits = measure.Canvas()->TextWidth(text) + 4 <= column.Width();
            vcl::TFont* font = CellFont(column);
            EXPECT_EQ(font->Height(), column.Font()->Height()) << text;
            EXPECT_EQ(font->Name(), fits ? column.Font()->Name() : std::string("Arial Narrow")) << text;
            if (!fits) narrowed.push_back(text);
        }
        return narrowed;
    }

    vcl::TFont cellFont_;

    vcl::TObjectPtr<TfrmChart> chartWindow;
};

TEST_F(GraphWindow, IsHiddenUntilTheFirstGraphThenShowsItsPointsTitleAndTotals) {
    EXPECT_FALSE(frmChart->Visible());
    EXPECT_EQ(frmChart->Caption(), "Graph");
    EXPECT_EQ(frmChart->FormStyle(), vcl::fsStayOnTop);
    Graph({"03", "05", "03", "04"});
    EXPECT_TRUE(frmChart->Visible());
    EXPECT_EQ(frmChart->Caption(), "Draws Graph");
    EXPECT_EQ(frmChart->Chart->Title()->Text()->Text(), "Draws Graph(PK1)\r\n");
    ASSERT_EQ(frmChart->Series31->Count(), 4);
    EXPECT_EQ(frmChart->Series31->Points(1).Y, 5);
    EXPECT_EQ(frmChart->Series31->Points(1).Label, "1/2/2020");
    EXPECT_EQ(Rows("graphtotal"),
              (std::vector<std::string>{"3|2|50.00%", "4|1|25.00%", "5|1|25.00%", "Total|4|100%", "Max Frequency|2|",
                                        "Min Frequency|1|", "Max|5|", "Min|3|", "Average|4.00|"}));
    TColumnEh& first = *frmChart->DBGridEh->Columns()->GetColumn(0);
    EXPECT_EQ(first.Title()->Caption(), "PK1");
    EXPECT_EQ(first.Width(), 50);
    EXPECT_EQ(first.Title()->Font()->Size(), 8);
    EXPECT_TRUE(frmChart->DBGridEh->ReadOnly());
    gdi::testing::SaveTestPng(*Picture(), "graph_window");
}

// Every title of the frequency grid stands whole in its column: the first column keeps its 50 pixels, the value
// columns hold their title ("Percent") and shares ("14.29%"); the three columns stand side by side in the grid with
// no scrolling. The value columns' cells stand whole; the first column's are checked by CheckFirstColumnCells.
TEST_F(GraphWindow, EveryTextOfTheFrequencyGridStandsWholeInItsColumn) {
    Graph({"03", "05", "03", "04", "10", "12", "40"}); // shares of 1 and 2 in 7
    TDBGridEh& grid = *frmChart->DBGridEh;
    ASSERT_EQ(grid.Columns()->Count(), 3);
    EXPECT_EQ(grid.Columns()->GetColumn(0)->Width(), 50);
    EXPECT_EQ(grid.Columns()->GetColumn(2)->Title()->Caption(), "Percent");
    vcl::TBitmap measure(1, 1, vcl::pf24bit);
    for (int c = 0; c < 3; ++c) {
        TColumnEh& column = *grid.Columns()->GetColumn(c);
        measure.Canvas()->Font()->Assign(column.Title()->Font());
        EXPECT_EQ(column.Title()->Font()->Size(), 8) << c;
        EXPECT_LE(measure.Canvas()->TextWidth(column.Title()->Caption()) + 4, column.Width())
            << column.Title()->Caption();
    }
    db::TDataSet& rows = *grid.DataSource()->DataSet();
    for (rows.First(); !rows.Eof(); rows.Next()) {
        for (int c = 1; c < 3; ++c) {
            TColumnEh& column = *grid.Columns()->GetColumn(c);
            measure.Canvas()->Font()->Assign(CellFont(column));
            const std::string text = column.Field()->AsString();
            EXPECT_LE(measure.Canvas()->TextWidth(text) + 4, column.Width()) << c << ": " << text;
        }
    }
    EXPECT_EQ(CheckFirstColumnCells(), (std::vector<std::string>{"Max Frequency", "Min Frequency"}));
    ASSERT_EQ(Rows("graphtotal")[0], "3|2|28.57%");
    const gdi::TRect last = grid.CellRect(3, 0);
    EXPECT_FALSE(gdi::IsRectEmpty(last));
    EXPECT_LE(last.Right, grid.ClientWidth()) << "the three columns all in sight";
    gdi::testing::SaveTestPng(*Picture(), "graph_window_frequencies");
}

// Ten-digit values in the first column: drawn narrower at the grid's own size, never smaller, and
// cut off at the cell's edge.
TEST_F(GraphWindow, WideValuesOfTheFirstColumnKeepTheGridsFontSize) {
    {
        db::TQuery q;
        q.DatabaseName = "ldData";
        q.SQL().Add("create table Wide (Dates date, V char(14))");
        q.ExecSQL();
        q.SQL().Clear();
        q.SQL().Add("select * from Wide");
        q.RequestLive = true;
        q.Open();
        for (const char* value : {"1112020000", "3", "2147483647"}) {
            q.Append();
            q.Fields(0)->SetAsDateTime(rtl::EncodeDate(2020, 1, 1));
            q.Fields(1)->SetAsString(value);
            q.Post();
        }
    }
    frmChart->ShowGraph(TGraphRequest{"Wide", "Wide Graph", "Wide Graph"}, 1, "V");
    app.pump();
    ASSERT_EQ(Rows("graphtotal")[2], "2147483647|1|33.33%");
    EXPECT_EQ(CheckFirstColumnCells(),
              (std::vector<std::string>{"1112020000", "2147483647", "Max Frequency", "Min Frequency"}));
    gdi::testing::SaveTestPng(*Picture(), "graph_window_wide_values");
}

TEST_F(GraphWindow, AnEmptyTableGivesTotalZeroAndEmptySummaryCells) {
    Graph({});
    EXPECT_EQ(Rows("graphtotal"), (std::vector<std::string>{"Total|0|", "Max Frequency||", "Min Frequency||", "Max||",
                                                            "Min||", "Average||"}));
    EXPECT_EQ(frmChart->Series31->Count(), 0);
}

TEST_F(GraphWindow, PagesOfFiftyPointsAndZoomSteps) {
    std::vector<std::string> column;
    for (int i = 0; i < 120; ++i) column.push_back(rtl::IntToStr(1 + i % 49));
    Graph(column);
    chart::TChart& chart = *frmChart->Chart;
    EXPECT_EQ(chart.NumPages(), 3);
    EXPECT_EQ(chart.Page(), 1);
    frmChart->ButtonPrevious->Click();
    EXPECT_EQ(chart.Page(), 1);
    for (int i = 0; i < 4; ++i) frmChart->ButtonNext->Click();
    EXPECT_EQ(chart.Page(), 3);
    frmChart->ButtonPrevious->Click();
    EXPECT_EQ(chart.Page(), 2);

    const chart::TAxisRange before = chart.VerticalRange();
    frmChart->BitBtn1->Click();
    const chart::TAxisRange in = chart.VerticalRange();
    EXPECT_LT(in.Max - in.Min, before.Max - before.Min);
    frmChart->BitBtn2->Click();
    const chart::TAxisRange out = chart.VerticalRange();
    EXPECT_GT(out.Max - out.Min, in.Max - in.Min);
    EXPECT_NE(out.Max - out.Min, before.Max - before.Min); // 115 % then 85 % is not the scale before
}

TEST_F(GraphWindow, TheCrossHairFollowsTheMouseAndLeavesNoLineBehind) {
    Graph({"03", "05", "03", "04", "09", "01"});
    frmChart->scCheckBox->SetChecked(true);
    ASSERT_TRUE(frmChart->Chart->OnMouseMove);
    app.pump();
    const auto clean = Picture();
    const gdi::TRect plot = frmChart->Chart->ChartRect();
    const int x = (plot.Left + plot.Right) / 2, y = (plot.Top + plot.Bottom) / 2;
    frmChart->ChartMouseMove(frmChart->Chart, {}, x, y);
    EXPECT_EQ(frmChart->LastCrossX(), x);
    app.pump();
    const auto crossed = Picture();
    gdi::testing::SaveTestPng(*crossed, "graph_window_cross_hair");
    // Over the silver plot the line shows yellow (above the top value's grid line, which the highest point's mark
    // keeps a few pixels below the plot's edge).
    gdi::TPoint at{x, plot.Top + 1};
    wm::MapWindowPoints(frmChart->Chart->Handle(), frmChart->Handle(), &at, 1);
    gdi::TPoint origin{0, 0};
    wm::ClientToScreen(frmChart->Handle(), &origin);
    gdi::TRect window;
    wm::GetWindowRect(frmChart->Handle(), &window);
    EXPECT_EQ(crossed->GetPixel(at.X + origin.X - window.Left, at.Y + origin.Y - window.Top), gdi::RGB(255, 255, 0));

    // Out of the plot, however often: the picture is the clean one again.
    for (int i = 0; i < 3; ++i) frmChart->ChartMouseMove(frmChart->Chart, {}, plot.Left - 5 - i, plot.Top - 5);
    EXPECT_EQ(frmChart->LastCrossX(), -1);
    app.pump();
    const auto after = Picture();
    ASSERT_EQ(after->Width(), clean->Width());
    int differing = 0;
    for (int py = 0; py < clean->Height(); ++py)
        for (int px = 0; px < clean->Width(); ++px) differing += clean->GetPixel(px, py) != after->GetPixel(px, py);
    EXPECT_EQ(differing, 0);

    frmChart->scCheckBox->SetChecked(false);
    EXPECT_FALSE(frmChart->Chart->OnMouseMove);
}

TEST_F(GraphWindow, SavesABitmapAskingBeforeReplacing) {
    Graph({"03", "05"});
    app.backend().ExpectSaveFile(install / "graph");
    frmChart->BitBtn4->Click();
    const std::string bytes = ReadFile(install / "graph.bmp");
    ASSERT_GT(bytes.size(), 54u);
    EXPECT_EQ(bytes.substr(0, 2), "BM");

    WriteFile(install / "old.bmp", "old");
    app.backend().ExpectSaveFile(install / "old.bmp");
    messages.Answer(MessageAnswer::No);
    frmChart->BitBtn4->Click();
    EXPECT_EQ(ReadFile(install / "old.bmp"), "old");
    ASSERT_EQ(messages.Shown.size(), 1u);
    EXPECT_EQ(messages.Shown[0].Title, "Replace?");
    EXPECT_EQ(messages.Shown[0].Text, "File exists replace it? ");
}

TEST_F(GraphWindow, PrintsIntoThePagesRectangleAndDropsAFailedJob) {
    Graph({"03", "05", "07"});
    frmChart->BitBtn3->Click();
    ASSERT_EQ(app.backend().Printed().size(), 1u);
    const auto& document = app.backend().Printed()[0];
    EXPECT_TRUE(document.Finished);
    ASSERT_EQ(document.Pages.size(), 1u);
    const gdi::Bitmap& page = *document.Pages[0];
    // Something is drawn inside the rectangle, nothing above a third of the page.
    const int w = page.Width(), h = page.Height();
    int inside = 0, above = 0;
    for (int y = 0; y < h; y += 4)
        for (int x = 0; x < w; x += 4) {
            const bool ink = page.GetPixel(x, y) != gdi::RGB(255, 255, 255);
            if (y < h / 3 - 1)
                above += ink;
            else if (x >= w / 5 && x < w - w / 5 && y < h - h / 5)
                inside += ink;
        }
    EXPECT_GT(inside, 0);
    EXPECT_EQ(above, 0);

    app.backend().FailNextPrintJob(backend::NullBackend::PrintFailure::AtFinish);
    EXPECT_THROW(frmChart->BitBtn3Click(nullptr), rtl::Exception);
    ASSERT_EQ(app.backend().Printed().size(), 2u);
    EXPECT_FALSE(app.backend().Printed()[1].Finished);
    EXPECT_EQ(vcl::Screen ? vcl::Screen->Cursor() : vcl::crDefault, vcl::crDefault);
}

// The printer's canvas outlives each print: the graph leaves its brush and font colours on it, and a ticket print
// after it must still come out black on white.
TEST_F(GraphWindow, ATicketPrintAfterAGraphPrintIsBlackOnWhite) {
    Graph({"03", "05", "07"});
    frmChart->BitBtn3->Click();
    PrintTextLines({"01 02 03 04 05 06", "07 08 09 10 11 12"}, "Tickets");
    ASSERT_EQ(app.backend().Printed().size(), 2u);
    ASSERT_EQ(app.backend().Printed()[1].Pages.size(), 1u);
    const gdi::Bitmap& page = *app.backend().Printed()[1].Pages[0];
    gdi::testing::SaveTestPng(page, "ticket_print_after_graph");
    int ink = 0, coloured = 0;
    for (int y = 0; y < page.Height(); ++y)
        for (int x = 0; x < page.Width(); ++x) {
            const gdi::COLORREF c = page.GetPixel(x, y);
            const int r = gdi::GetRValue(c), g = gdi::GetGValue(c), b = gdi::GetBValue(c);
            if (r != g || g != b)
                ++coloured;
            else if (r < 128)
                ++ink;
        }
    EXPECT_GT(ink, 0) << "the tickets are printed";
    EXPECT_EQ(coloured, 0) << "in black on white only";
}

TEST_F(GraphWindow, HideAndShowTheGridPanelAndCloseHides) {
    Graph({"03"});
    frmChart->BitBtn7->Click();
    EXPECT_FALSE(frmChart->Panel4->Visible());
    EXPECT_FALSE(frmChart->BitBtn7->Visible());
    EXPECT_TRUE(frmChart->BitBtn6->Visible());
    EXPECT_EQ(frmChart->BitBtn6->Left(), frmChart->BitBtn7->Left());
    frmChart->BitBtn6->Click();
    EXPECT_TRUE(frmChart->Panel4->Visible());
    EXPECT_TRUE(frmChart->BitBtn7->Visible());
    EXPECT_FALSE(frmChart->BitBtn6->Visible());
    frmChart->BitBtn5->Click();
    app.pump();
    EXPECT_FALSE(frmChart->Visible());
    EXPECT_NE(frmChart, nullptr); // hidden, not freed
}

TEST_F(GraphWindow, TheProgramsHooksMakeSizeCloseAndFillIt) {
    chartWindow.reset();
    InstallGraphWindow();
    ASSERT_TRUE(MakeGraphWindow);
    MakeGraphWindow();
    ASSERT_NE(frmChart, nullptr);
    EXPECT_FALSE(frmChart->Visible());
    ASSERT_TRUE(SizeGraphWindow);
    SizeGraphWindow(300);
    EXPECT_EQ(frmChart->Height(), 300);

    std::vector<DrawRow> draws{{rtl::EncodeDate(2020, 1, 1), {"01", "02", "03", "04", "05", "06"}}};
    LoadGameOfDraws("Hooked649", draws, 6, 0);
    ASSERT_TRUE(ShowDrawsGraph);
    ShowDrawsGraph(nullptr, 2, "PK2");
    EXPECT_TRUE(frmChart->Visible());
    EXPECT_EQ(frmChart->Chart->Title()->Text()->Strings(0), "Draws Graph(PK2)");
    main->CloseAllChildren();
    app.pump();
    EXPECT_FALSE(frmChart->Visible());
}

} // namespace
