// The chart drawn: its layout and pixels with the test font, a picture of a known series for a person to look at,
// the cross-hair drawn and removed with exclusive or, printing into a rectangle and saving as a bitmap file.
#include "CrossHair.h"
#include "platform/chart/Chart.h"
#include "platform/gdi/testing/PixelGrid.h"
#include "platform/gdi/testing/Png.h"
#include "platform/rtl/DateTime.h"
#include "platform/rtl/Files.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

namespace chart {
namespace {

using namespace gdi;

// The graph window's settings: silver back, a blue title, red points each in its own colour with 2 by 2 rectangles,
// fifty points a page.
void SetUpLikeTheGraphWindow(TChart& chart, TLineSeries& series, std::string_view font, int titleHeight) {
    chart.SetBackColor(clSilver);
    chart.Title()->Font()->SetName(std::string(font));
    chart.Title()->Font()->SetHeight(-titleHeight);
    chart.Title()->Font()->SetColor(clBlue);
    chart.LeftAxis()->LabelsFont()->SetName(std::string(font));
    chart.BottomAxis()->LabelsFont()->SetName(std::string(font));
    chart.SetMaxPointsPerPage(50);
    series.SetParentChart(&chart);
    series.SetSeriesColor(clRed);
    series.SetColorEachPoint(true);
    series.Pointer()->SetVisible(true);
    series.Pointer()->SetHorizSize(2);
    series.Pointer()->SetVertSize(2);
}

// Sums of six numbers as a draw table would give them: a fixed series, one point a day from 1/1/2024.
double KnownValue(int i) {
    return 60 + (i * 37 % 101) + (i * i % 13);
}

const gdi::testing::Legend kChart{{clBtnFace, 'f'}, {clSilver, 's'}, {clBlack, 'X'}, {clRed, 'r'},
                                  {clBlue, 'b'},    {clGray, 'g'},   {clWhite, '.'}, {clYellow, 'y'}};

#define EXPECT_CHART_PIXELS(rect, expected) EXPECT_TRUE(gdi::testing::PixelsMatch(Pixels(), rect, kChart, expected))

// A small chart drawn with the test font, whose glyphs are boxes of known size: five points, a fixed left axis of
// 0 to 10 and one title line. Its layout, worked out by hand: 8 pixels of margin all round; the title line 13 high,
// then 3; the left labels "0", "5", "10" at most 12 wide, then 3 and a 4-pixel tick; the bottom labels 13 high below
// a 4-pixel tick and 3; 8 more on the right. So the plot is 27..183 across and 24..91 down. (The chart has no window
// here: it stands at (0, 0) and draws into a bitmap of its size.)
struct SmallChart : ::testing::Test {
    TChart chart{nullptr};
    TLineSeries series{nullptr};
    vcl::TBitmap picture{200, 120, vcl::pf24bit};

    SmallChart() {
        SetUpLikeTheGraphWindow(chart, series, kTestFontName, 13);
        chart.Title()->Text()->Add("T");
        chart.LeftAxis()->SetMinMax(0, 10);
        const double values[] = {2, 7, 4, 7, 3};
        for (int i = 0; i < 5; ++i) series.AddXY(i, values[i], std::string(1, char('a' + i)), clRed);
        chart.SetBounds(0, 0, 200, 120);
        chart.Draw(*picture.Canvas(), chart.BoundsRect());
    }
    const Bitmap& Pixels() { return *picture.Handle(); }
};

TEST_F(SmallChart, LaysOutTitleLabelsAndPlotAndDrawsThePointsWhereTheirValuesSay) {
    EXPECT_EQ(chart.ChartRect(), (TRect{27, 24, 184, 92}));
    gdi::testing::SaveTestPng(Pixels(), "chart_small_test_font");

    // Left axis: the frame just outside the plot (column 26), a dotted grid line and a tick at the label 5 (row
    // 58), and the label's box (columns 14..17) centred on it.
    // clang-format off
    EXPECT_CHART_PIXELS(Rect(12, 52, 34, 64),
                  "ffffffffffffffXsssssss\n"
                  "ffffffffffffffXsssssss\n"
                  "ffXXXXffffffffXsssssss\n"
                  "ffXXXXffffffffXsssssss\n"
                  "ffXXXXffffffffXsssssss\n"
                  "ffXXXXffffffffXsssssss\n"
                  "ffXXXXffffXXXXXgggsssg\n"
                  "ffXXXXffffffffXsssssss\n"
                  "ffXXXXffffffffXsssssss\n"
                  "ffXXXXffffffffXsssssss\n"
                  "ffffffffffffffXsssssss\n"
                  "ffffffffffffffXsssssss\n");
    // clang-format on
    // The first point (0, 2) at (27, 78): its rectangle cut by the plot's left edge, the line leaving it upwards.
    // clang-format off
    EXPECT_CHART_PIXELS(Rect(22, 74, 34, 84),
                  "ffffXsssssrs\n"
                  "ffffXsssrrss\n"
                  "ffffXXXXssss\n"
                  "ffffXrrXssss\n"
                  "ffffXrrXssss\n"
                  "ffffXrrXssss\n"
                  "ffffXXXXssss\n"
                  "ffffXsssssss\n"
                  "ffffXsssssss\n"
                  "ffffXsssssss\n");
    // clang-format on
    // The last point (4, 3) at (183, 71), the line arriving from above left.
    // clang-format off
    EXPECT_CHART_PIXELS(Rect(176, 66, 190, 77),
                  "rsssssssXfffff\n"
                  "srssssssXfffff\n"
                  "ssrrssssXfffff\n"
                  "ssssrXXXXfffff\n"
                  "sssssXrrXfffff\n"
                  "sssssXrrXfffff\n"
                  "sssssXrrXfffff\n"
                  "sssssXXXXfffff\n"
                  "ssssssssXfffff\n"
                  "ssssssssXfffff\n"
                  "ssssssssXfffff\n");
    // clang-format on
    // Below the first and the last point: a tick under the frame and the point's label ("a", "e") centred on it.
    // clang-format off
    EXPECT_CHART_PIXELS(Rect(22, 90, 34, 108),
                  "ffffXsssssss\n"
                  "XXXXXsssssss\n"
                  "ffffXXXXXXXX\n"
                  "fffffXffffff\n"
                  "fffffXffffff\n"
                  "fffffXffffff\n"
                  "fffffXffffff\n"
                  "ffffffffffff\n"
                  "ffffffffffff\n"
                  "ffffffffffff\n"
                  "fffXXXXfffff\n"
                  "fffXXXXfffff\n"
                  "fffXXXXfffff\n"
                  "fffXXXXfffff\n"
                  "fffXXXXfffff\n"
                  "fffXXXXfffff\n"
                  "fffXXXXfffff\n"
                  "fffXXXXfffff\n");
    EXPECT_CHART_PIXELS(Rect(176, 90, 190, 108),
                  "ssssssssXfffff\n"
                  "ssssssssXfffff\n"
                  "XXXXXXXXXfffff\n"
                  "fffffffXffffff\n"
                  "fffffffXffffff\n"
                  "fffffffXffffff\n"
                  "fffffffXffffff\n"
                  "ffffffffffffff\n"
                  "ffffffffffffff\n"
                  "ffffffffffffff\n"
                  "fffffXXXXfffff\n"
                  "fffffXXXXfffff\n"
                  "fffffXXXXfffff\n"
                  "fffffXXXXfffff\n"
                  "fffffXXXXfffff\n"
                  "fffffXXXXfffff\n"
                  "fffffXXXXfffff\n"
                  "fffffXXXXfffff\n");
    // clang-format on
    // The title "T" in blue, centred at the top.
    // clang-format off
    EXPECT_CHART_PIXELS(Rect(94, 8, 106, 20),
                  "ffffffffffff\n"
                  "ffffffffffff\n"
                  "ffffbbbbffff\n"
                  "ffffbbbbffff\n"
                  "ffffbbbbffff\n"
                  "ffffbbbbffff\n"
                  "ffffbbbbffff\n"
                  "ffffbbbbffff\n"
                  "ffffbbbbffff\n"
                  "ffffbbbbffff\n"
                  "ffffffffffff\n"
                  "ffffffffffff\n");
    // clang-format on
}

// With the left axis automatic, the highest and the lowest point keep their whole marks inside the plot, a pixel clear
// of its frame: no mark pixel on the plot's first or last row.
TEST(ChartDrawing, TheHighestAndLowestPointsAreDrawnWhole) {
    for (const std::vector<double>& values : {std::vector<double>{2, 7, 4, 9, 3}, {0.5, 0.25}, {-40, 1000, 12}}) {
        TChart chart{nullptr};
        TLineSeries series{nullptr};
        SetUpLikeTheGraphWindow(chart, series, kTestFontName, 13);
        for (size_t i = 0; i < values.size(); ++i) series.AddXY(double(i), values[i], "", clRed);
        chart.SetBounds(0, 0, 200, 120);
        vcl::TBitmap picture{200, 120, vcl::pf24bit};
        chart.Draw(*picture.Canvas(), chart.BoundsRect());
        gdi::testing::SaveTestPng(*picture.Handle(), "chart_marks_whole");
        const TRect plot = chart.ChartRect();
        // Marks are framed in black; inside the plot nothing else is black.
        int top = plot.Bottom, bottom = plot.Top - 1;
        for (int y = plot.Top; y < plot.Bottom; ++y)
            for (int x = plot.Left; x < plot.Right; ++x)
                if (picture.Handle()->GetPixel(x, y) == ColorToRGB(clBlack)) {
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
        EXPECT_EQ(top, plot.Top + 1) << values[0];
        EXPECT_EQ(bottom, plot.Bottom - 2) << values[0];
    }
}

TEST_F(SmallChart, TheDefaultBackColourIsTheButtonFace) {
    chart.SetBackColor(clChartDefault);
    chart.Draw(*picture.Canvas(), chart.BoundsRect());
    EXPECT_EQ(Pixels().GetPixel(100, 30), ColorToRGB(clBtnFace));
    chart.SetBackColor(clWhite);
    chart.Draw(*picture.Canvas(), chart.BoundsRect());
    EXPECT_EQ(Pixels().GetPixel(100, 30), ColorToRGB(clWhite));
}

TEST_F(SmallChart, TheCrossHairShowsInTheCrossColourAndLeavesNoPixelBehind) {
    const Bitmap before(Pixels());
    CrossHair cross{chart, *picture.Canvas()};

    cross.MouseMove(100, 50);
    // Yellow over the silver plot, across the whole plot and not one pixel beyond it; where the two lines cross,
    // the pixel is turned twice and shows the plot again.
    // clang-format off
    EXPECT_CHART_PIXELS(Rect(96, 22, 104, 26),
                        "ffffffff\n"
                        "XXXXXXXX\n"
                        "ssssysss\n"
                        "ssssysss\n");
    EXPECT_CHART_PIXELS(Rect(96, 48, 104, 52),
                        "ssssysss\n"
                        "ssssysss\n"
                        "yyyysyyy\n"
                        "ssssysss\n");
    EXPECT_CHART_PIXELS(Rect(24, 49, 30, 52),
                        "ffXsss\n"
                        "ffXyyy\n"
                        "ffXsss\n");
    EXPECT_CHART_PIXELS(Rect(182, 49, 187, 52),
                        "ssXff\n"
                        "yyXff\n"
                        "ssXff\n");
    EXPECT_CHART_PIXELS(Rect(99, 90, 102, 94),
                        "sys\n"
                        "sys\n"
                        "XXX\n"
                        "fff\n");
    // clang-format on

    // Moving about the plot (over the line and the points too), then out of it and on outside: every pixel is back.
    for (TPoint p : {TPoint{101, 50}, TPoint{27, 78}, TPoint{183, 24}, TPoint{62, 44}, TPoint{183, 91}})
        cross.MouseMove(p.X, p.Y);
    cross.MouseMove(184, 60); // just right of the plot
    EXPECT_EQ(cross.lastX, -1);
    for (int x = 0; x < 200; x += 7) cross.MouseMove(x, 5);
    EXPECT_EQ(Pixels().Bits(), before.Bits());
}

TEST_F(SmallChart, ACrossHairForgottenWhenTheChartRepaintsLeavesNoLineBehind) {
    // A repaint wipes the cross-hair off the picture; "removing" it afterwards would draw it again for good. The
    // window forgets its last cross when the chart has drawn itself.
    CrossHair cross{chart, *picture.Canvas()};
    chart.OnAfterDraw = [&](vcl::TObject*) { cross.lastX = -1; };
    cross.MouseMove(100, 50);
    chart.Draw(*picture.Canvas(), chart.BoundsRect());
    const Bitmap clean(Pixels());
    cross.MouseMove(150, 60);
    cross.MouseMove(5, 5);
    EXPECT_EQ(Pixels().Bits(), clean.Bits());
}

TEST(ChartDrawing, AKnownSeriesAsTheGraphWindowShowsIt) {
    TChart chart(nullptr);
    TLineSeries series(nullptr);
    SetUpLikeTheGraphWindow(chart, series, "Arial", 16);
    chart.Title()->Text()->Add("Draws Graph(Sum)");
    const rtl::TDateTime start = rtl::EncodeDate(2024, 1, 1);
    for (int i = 0; i < 120; ++i) series.AddXY(i, KnownValue(i), rtl::DateToStr(start + i), RGB(255, 0, 0));
    chart.SetBounds(0, 0, 520, 380);
    vcl::TBitmap picture(520, 380, vcl::pf24bit);

    chart.Draw(*picture.Canvas(), chart.BoundsRect());
    gdi::testing::SaveTestPng(*picture.Handle(), "chart_known_series_page1");
    const TRect plot = chart.ChartRect();
    // Axes framed in black on either side of the plot; the first point's rectangle at the left edge, at its value.
    const Bitmap& px = *picture.Handle();
    EXPECT_EQ(px.GetPixel(plot.Left - 1, plot.Top + 5), ColorToRGB(clBlack));
    EXPECT_EQ(px.GetPixel(plot.Left + 5, plot.Bottom), ColorToRGB(clBlack));
    const TPoint first{plot.Left, ValueToPixel(KnownValue(0), chart.VerticalRange(), plot.Bottom - 1, plot.Top)};
    EXPECT_EQ(px.GetPixel(first.X + 1, first.Y), ColorToRGB(clRed));
    EXPECT_EQ(px.GetPixel(first.X + 2, first.Y), ColorToRGB(clBlack));

    chart.NextPage();
    chart.NextPage();
    chart.ZoomPercent(115);
    chart.Draw(*picture.Canvas(), chart.BoundsRect());
    gdi::testing::SaveTestPng(*picture.Handle(), "chart_known_series_page3_zoomed");
}

TEST_F(SmallChart, PrintingDrawsIntoTheRectangleOnlyAndLeavesThePaperWhite) {
    chart.Title()->Text()->Add(std::string(150, 'W')); // wider than the rectangle: cut at its edges
    vcl::TBitmap page(600, 400, vcl::pf24bit);
    const TRect r{600 / 5, 400 / 3, 600 - 600 / 5, 400 - 400 / 5};
    chart.PrintPartialCanvas(*page.Canvas(), r);
    const Bitmap& px = *page.Handle();
    int silver = 0;
    for (int y = 0; y < px.Height(); ++y)
        for (int x = 0; x < px.Width(); ++x) {
            const COLORREF c = px.GetPixel(x, y);
            if (!PtInRect(r, {x, y})) {
                ASSERT_EQ(c, ColorToRGB(clWhite)) << x << "," << y;
            }
            if (c == ColorToRGB(clSilver)) ++silver;
        }
    EXPECT_GT(silver, r.Width() * r.Height() / 2);              // the plot fills most of the rectangle
    EXPECT_EQ(px.GetPixel(r.Left, r.Top), ColorToRGB(clWhite)); // no panel around it
    // The chart on the screen still knows its own plot (the cross-hair is drawn by it).
    EXPECT_EQ(chart.ChartRect(), (TRect{27, 24, 184, 92}));
}

TEST_F(SmallChart, SavedAsABitmapOnWhiteOfItsSize) {
    testing_support::TempDir dir;
    chart.SaveToBitmapFile(dir / "graph.bmp");
    vcl::TBitmap saved;
    saved.LoadFromFile(dir / "graph.bmp");
    ASSERT_EQ(saved.Width(), 200);
    ASSERT_EQ(saved.Height(), 120);
    const Bitmap& px = *saved.Handle();
    EXPECT_EQ(px.GetPixel(0, 0), ColorToRGB(clWhite));
    EXPECT_EQ(px.GetPixel(100, 30), ColorToRGB(clSilver));
    EXPECT_EQ(px.GetPixel(27, 78), ColorToRGB(clRed));

    EXPECT_THROW(chart.SaveToBitmapFile(dir / "no such folder/graph.bmp"), rtl::Exception);
}

} // namespace
} // namespace chart
