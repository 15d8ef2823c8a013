// The chart's state: series and their points, pages, zoom and pan as the chart applies them, and the links between
// a chart and its series.
#include "platform/chart/Chart.h"
#include "platform/vcl/Streaming.h"

#include <gtest/gtest.h>

#include <memory>

namespace chart {
namespace {

using gdi::clBlue;
using gdi::clRed;

// A chart that counts its requests to be painted.
struct CountingChart : TChart {
    using TChart::TChart;
    void Invalidate() override { ++invalidated; }
    void Repaint() override { ++repainted; }
    int invalidated = 0;
    int repainted = 0;
};

// A chart with one line series: Fill gives it points X = index, Y = index mod 7, paged by PerPage.
struct ChartFixture : ::testing::Test {
    CountingChart chart{nullptr};
    TLineSeries line{nullptr};
    TLineSeries* series = &line;

    void Fill(int points, int perPage) {
        series->SetParentChart(&chart);
        chart.SetMaxPointsPerPage(perPage);
        for (int i = 0; i < points; ++i) series->AddXY(i, i % 7, "d" + std::to_string(i), clRed);
    }
};

TEST_F(ChartFixture, PagingShowsFiftyPointsAPageAndStopsAtEitherEnd) {
    Fill(120, 50);
    EXPECT_EQ(chart.NumPages(), 3);
    EXPECT_EQ(chart.Page(), 1);
    EXPECT_EQ(chart.HorizontalRange(), (TAxisRange{0, 49}));

    chart.PreviousPage(); // at the first page: nothing happens
    EXPECT_EQ(chart.Page(), 1);
    chart.NextPage();
    EXPECT_EQ(chart.Page(), 2);
    EXPECT_EQ(chart.HorizontalRange(), (TAxisRange{50, 99}));
    chart.NextPage();
    EXPECT_EQ(chart.HorizontalRange(), (TAxisRange{100, 119}));
    const int requests = chart.invalidated;
    chart.NextPage(); // at the last page: nothing happens, not even a repaint
    EXPECT_EQ(chart.Page(), 3);
    EXPECT_EQ(chart.invalidated, requests);
    chart.PreviousPage();
    EXPECT_EQ(chart.Page(), 2);

    // The left axis spans every value, whatever the page.
    EXPECT_EQ(chart.VerticalRange(), (TAxisRange{0, 6}));
}

TEST_F(ChartFixture, ZoomActsOnBothAxesAboutTheCentreAndPagingLetsTheBottomAxisFollowAgain) {
    Fill(120, 50);
    chart.ZoomPercent(115);
    const TAxisRange h = chart.HorizontalRange(), v = chart.VerticalRange();
    EXPECT_DOUBLE_EQ((h.Min + h.Max) / 2, 24.5);
    EXPECT_DOUBLE_EQ(h.Span(), 49 / 1.15);
    EXPECT_DOUBLE_EQ((v.Min + v.Max) / 2, 3);
    EXPECT_DOUBLE_EQ(v.Span(), 6 / 1.15);
    EXPECT_FALSE(chart.BottomAxis()->Automatic());

    chart.ZoomPercent(85); // not the old scale again
    EXPECT_DOUBLE_EQ(chart.HorizontalRange().Span(), 49 / 1.15 / 0.85);

    chart.NextPage();
    EXPECT_EQ(chart.HorizontalRange(), (TAxisRange{50, 99}));
    EXPECT_DOUBLE_EQ(chart.VerticalRange().Span(), 6 / 1.15 / 0.85); // the vertical zoom stays

    chart.UndoZoom();
    EXPECT_EQ(chart.VerticalRange(), (TAxisRange{0, 6}));
}

TEST_F(ChartFixture, AnimatedZoomRepaintsTheStepsBeforeTheEnd) {
    Fill(10, 0);
    chart.SetAnimatedZoom(true);
    chart.SetAnimatedZoomSteps(4);
    chart.ZoomPercent(200);
    EXPECT_EQ(chart.repainted, 3);
    EXPECT_DOUBLE_EQ(chart.HorizontalRange().Span(), 4.5); // the end is the same as without animation
}

TEST_F(ChartFixture, NewPointsStartOnTheFirstPageWithAutomaticAxes) {
    Fill(120, 50);
    chart.NextPage();
    chart.ZoomPercent(115);
    series->Clear();
    EXPECT_EQ(series->Count(), 0);
    EXPECT_EQ(chart.Page(), 1);
    EXPECT_TRUE(chart.BottomAxis()->Automatic());
    EXPECT_TRUE(chart.LeftAxis()->Automatic());
    EXPECT_EQ(chart.NumPages(), 1);
}

TEST_F(ChartFixture, PanningMovesOnlyTheHorizontalAxisAndOnlyWhenAllowed) {
    Fill(120, 50);
    chart.PanHorizontal(10); // nothing drawn yet: no plot to pan over
    EXPECT_TRUE(chart.BottomAxis()->Automatic());

    chart.SetBounds(0, 0, 300, 200);
    vcl::TBitmap bitmap(300, 200);
    chart.Draw(*bitmap.Canvas(), chart.BoundsRect());
    const int axisPixels = chart.ChartRect().Width() - 1;
    chart.PanHorizontal(axisPixels); // a whole axis to the right: the range before comes into view
    EXPECT_DOUBLE_EQ(chart.HorizontalRange().Min, -49);
    EXPECT_DOUBLE_EQ(chart.HorizontalRange().Max, 0);
    EXPECT_TRUE(chart.LeftAxis()->Automatic());

    chart.SetAllowPanning(false);
    chart.PanHorizontal(5);
    EXPECT_DOUBLE_EQ(chart.HorizontalRange().Min, -49);
}

TEST(ChartSeries, PointsKeepTheirLabelsAndColours) {
    TLineSeries s(nullptr);
    EXPECT_EQ(s.AddXY(0, 3, "3/7/2024", clBlue), 0);
    EXPECT_EQ(s.AddXY(1, 5), 1);
    EXPECT_EQ(s.Points(0).Label, "3/7/2024");
    EXPECT_EQ(s.Points(1).Y, 5);
    // The series colour unless each point has its own.
    EXPECT_EQ(s.ValueColor(0), clRed);
    s.SetColorEachPoint(true);
    EXPECT_EQ(s.ValueColor(0), clBlue);
    EXPECT_EQ(s.ValueColor(1), clRed);
    try {
        s.Points(2);
        FAIL() << "no error";
    } catch (const rtl::EListError& e) {
        EXPECT_STREQ(e.what(), "List index out of bounds (2)");
    }
}

TEST(ChartSeries, ChartAndSeriesLetGoOfEachOtherWhicheverGoesFirst) {
    auto chart = std::make_unique<TChart>(nullptr);
    auto first = std::make_unique<TLineSeries>(nullptr);
    auto second = std::make_unique<TLineSeries>(nullptr);
    first->SetParentChart(chart.get());
    second->SetParentChart(chart.get());
    EXPECT_EQ(chart->SeriesCount(), 2);
    EXPECT_EQ(chart->Series(1), second.get());

    first.reset();
    ASSERT_EQ(chart->SeriesCount(), 1);
    EXPECT_EQ(chart->Series(0), second.get());

    second->SetParentChart(nullptr);
    EXPECT_EQ(chart->SeriesCount(), 0);
    second->SetParentChart(chart.get());
    chart.reset();
    EXPECT_EQ(second->ParentChart(), nullptr);
    second->AddXY(1, 1); // no chart to tell, and no crash
}

TEST(ChartSeries, ChangesAskTheChartToRepaint) {
    CountingChart chart(nullptr);
    TLineSeries s(nullptr);
    s.SetParentChart(&chart);
    chart.invalidated = 0;
    s.AddXY(0, 1);
    s.Pointer()->SetVisible(true);
    chart.Title()->Text()->Add("Title");
    chart.SetBackColor(gdi::clSilver);
    EXPECT_EQ(chart.invalidated, 4);
}

TEST(ChartDescription, AChartAndItsSeriesLoadFromAFormDescription) {
    // The chart is a control: it stands on a windowed parent (here without windows, which writing and reading do
    // not need), its series is written inside its block.
    vcl::RegisterClasses<TChart, TLineSeries>();
    vcl::TCustomControl written(nullptr);
    auto* chart = new TChart(&written);
    chart->SetParent(&written);
    chart->SetName("Chart");
    chart->SetBackColor(gdi::clSilver);
    chart->SetMaxPointsPerPage(50);
    chart->Title()->Font()->SetColor(gdi::clBlue);
    chart->Title()->Font()->SetHeight(-16);
    auto* series = new TLineSeries(&written);
    series->SetName("Series31");
    series->SetParentChart(chart);
    series->SetColorEachPoint(true);
    series->Pointer()->SetVisible(true);
    series->Pointer()->SetHorizSize(2);
    series->Pointer()->SetVertSize(2);
    const std::string text = vcl::WriteComponentDescription(&written);
    SCOPED_TRACE(text);
    EXPECT_NE(text.find("BackColor = clSilver"), std::string::npos);

    vcl::TCustomControl read(nullptr);
    vcl::ReadComponentDescription(&read, text);
    auto* chart2 = dynamic_cast<TChart*>(read.FindComponent("Chart"));
    auto* series2 = dynamic_cast<TLineSeries*>(read.FindComponent("Series31"));
    ASSERT_NE(chart2, nullptr);
    ASSERT_NE(series2, nullptr);
    EXPECT_EQ(chart2->Parent(), &read);
    EXPECT_EQ(series2->ParentChart(), chart2);
    ASSERT_EQ(chart2->SeriesCount(), 1);
    EXPECT_EQ(chart2->BackColor(), gdi::clSilver);
    EXPECT_EQ(chart2->MaxPointsPerPage(), 50);
    EXPECT_EQ(chart2->Title()->Font()->Height(), -16);
    EXPECT_EQ(chart2->Title()->Font()->Color(), gdi::clBlue);
    EXPECT_TRUE(series2->ColorEachPoint());
    EXPECT_TRUE(series2->Pointer()->Visible());
    EXPECT_EQ(series2->Pointer()->HorizSize(), 2);
}

} // namespace
} // namespace chart
