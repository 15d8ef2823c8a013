// The chart as a control on the headless window layer: it paints what Draw draws and again when what it shows
// changes, the cross-hair drawn from its mouse-move event onto its canvas reaches the screen and leaves no pixel
// behind, its cursor, right-button panning, an animated zoom shown step by step, and a chart with gauges loaded from
// a form description.
#include "CrossHair.h"
#include "platform/chart/Chart.h"
#include "platform/gauge/Gauge.h"
#include "platform/gdi/testing/PixelGrid.h"
#include "platform/gdi/testing/Png.h"
#include "platform/rtl/DateTime.h"
#include "platform/wm/Input.h"
#include "platform/backend/null/testing/InputInjector.h"
#include "tests/platform/vcl/ControlTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>

namespace chart {
namespace {

using gdi::clBlue;
using gdi::clRed;
using gdi::COLORREF;
using gdi::ColorToRGB;
using wm::testing::Button;
using wm::testing::InputInjector;

// Sums of six numbers as a draw table would give them.
double ChartControl_KnownValue(int i) {
    return 60 + (i * 37 % 101) + (i * i % 13);
}

// A chart filling a small root window, set up as the graph window sets its chart, with the test font.
constexpr std::string_view kChartRoot = R"(object Root: TTestRoot
  Left = 40
  Top = 30
  Width = 260
  Height = 170
  object Chart: TChart
    Align = alClient
    BackColor = clSilver
    MaxPointsPerPage = 50
    Title.Font.Name = 'Test Box'
    Title.Font.Height = -13
    Title.Text = (
      'T')
    LeftAxis.LabelsFont.Name = 'Test Box'
    BottomAxis.LabelsFont.Name = 'Test Box'
    object Series31: TLineSeries
      ColorEachPoint = True
      Pointer.Visible = True
      Pointer.HorizSize = 2
      Pointer.VertSize = 2
    end
  end
end
)";

class ChartOnAWindow : public ctltest::ControlTest {
protected:
    void SetUp() override {
        vcl::RegisterClasses<TChart, TLineSeries>();
        Load(kChartRoot);
        chart = Find<TChart>("Chart");
        series = Find<TLineSeries>("Series31");
        for (int i = 0; i < 120; ++i) series->AddXY(i, ChartControl_KnownValue(i), "", clRed);
        root()->Show();
        app.pump();
    }

    // The chart as Draw draws it on a bitmap of its size.
    gdi::Bitmap Drawn() {
        vcl::TBitmap picture(chart->Width(), chart->Height(), vcl::pf32bit);
        chart->Draw(*picture.Canvas(), {0, 0, chart->Width(), chart->Height()});
        return *picture.Handle();
    }
    // Whether the screen shows exactly that picture where the chart stands.
    ::testing::AssertionResult ShowsOnScreen(const gdi::Bitmap& expected) {
        const gdi::Bitmap& screen = *surface();
        for (int y = 0; y < expected.Height(); ++y)
            for (int x = 0; x < expected.Width(); ++x)
                if (screen.GetPixel(chart->Left() + x, chart->Top() + y) != expected.GetPixel(x, y))
                    return ::testing::AssertionFailure() << "first difference at " << x << "," << y;
        return ::testing::AssertionSuccess();
    }
    TPoint PlotCentre() const {
        const TRect plot = chart->ChartRect();
        return {(plot.Left + plot.Right) / 2, (plot.Top + plot.Bottom) / 2};
    }

    TChart* chart = nullptr;
    TLineSeries* series = nullptr;
};

TEST_F(ChartOnAWindow, PaintsWhatDrawDrawsAndPaintsAgainWhenItsPageChanges) {
    EXPECT_EQ(chart->BoundsRect(), (TRect{0, 0, 260, 170}));
    EXPECT_TRUE(ShowsOnScreen(Drawn()));
    EXPECT_EQ(surface()->GetPixel(2, 2), ColorToRGB(gdi::clBtnFace)) << "the panel in the control's colour";
    EXPECT_EQ(surface()->GetPixel(PlotCentre().X, chart->ChartRect().Top + 1), ColorToRGB(gdi::clSilver));

    // The next page waits for the loop, which paints it.
    const gdi::Bitmap page1(*surface());
    chart->NextPage();
    EXPECT_EQ(surface()->Bits(), page1.Bits());
    app.pump();
    EXPECT_NE(surface()->Bits(), page1.Bits());
    EXPECT_TRUE(ShowsOnScreen(Drawn()));

    // A new colour and a new size are painted too (the layout follows the size).
    chart->SetColor(gdi::clYellow);
    root()->SetBounds(40, 30, 300, 200);
    app.pump();
    EXPECT_EQ(chart->BoundsRect(), (TRect{0, 0, 300, 200}));
    EXPECT_EQ(surface()->GetPixel(2, 2), ColorToRGB(gdi::clYellow));
    EXPECT_TRUE(ShowsOnScreen(Drawn()));
}

TEST_F(ChartOnAWindow, TheCrossHairFollowsTheMouseOnTheScreenAndLeavesNoPixelBehind) {
    InputInjector input(app);
    CrossHair cross{*chart, *chart->Canvas()};
    chart->OnAfterDraw = [&](vcl::TObject*) { cross.lastX = -1; };
    const wm::HWND hwnd = chart->Handle();
    input.moveTo(hwnd, {1, 1});
    const gdi::Bitmap before(*surface());

    // "Show Cross" ticked: the handler is attached at run time.
    chart->OnMouseMove = [&](vcl::TObject*, vcl::TShiftState, int x, int y) { cross.MouseMove(x, y); };
    app.backend().ClearPresented();
    const TRect plot = chart->ChartRect();
    const TPoint at = PlotCentre();
    input.moveTo(hwnd, at);

    // Each pixel of the two lines turned by the cross colour over the back colour (so yellow over the silver plot),
    // the one where they cross turned twice; nothing else touched.
    const COLORREF turn = ColorToRGB(gdi::clSilver) ^ gdi::RGB(255, 255, 0);
    for (int y = 0; y < before.Height(); ++y)
        for (int x = 0; x < before.Width(); ++x) {
            const bool onLines =
                (x == at.X && y >= plot.Top && y < plot.Bottom) || (y == at.Y && x >= plot.Left && x < plot.Right);
            const COLORREF expected =
                onLines && !(x == at.X && y == at.Y) ? before.GetPixel(x, y) ^ turn : before.GetPixel(x, y);
            ASSERT_EQ(surface()->GetPixel(x, y), expected) << x << "," << y;
        }
    EXPECT_EQ(surface()->GetPixel(at.X, plot.Top), ColorToRGB(gdi::clYellow));
    // What was drawn was presented: the screen shows both lines.
    const auto presented = app.backend().Presented(root()->Handle());
    auto shown = [&](TPoint p) {
        for (const TRect& r : presented)
            if (gdi::PtInRect(r, p)) return true;
        return false;
    };
    EXPECT_TRUE(shown({at.X, plot.Top}) && shown({at.X, plot.Bottom - 1}));
    EXPECT_TRUE(shown({plot.Left, at.Y}) && shown({plot.Right - 1, at.Y}));

    // About the plot, over its edges and corners, out onto the panel, and on outside the window: all back.
    for (TPoint p : {TPoint{at.X + 1, at.Y}, TPoint{plot.Left, plot.Top}, TPoint{plot.Right - 1, plot.Bottom - 1},
                     TPoint{at.X - 30, at.Y + 9}, TPoint{plot.Right, at.Y}, TPoint{2, 2}})
        input.moveTo(hwnd, p);
    EXPECT_EQ(cross.lastX, -1);
    for (int x = 0; x < 400; x += 37) input.moveTo({x, 5});
    EXPECT_EQ(surface()->Bits(), before.Bits());

    // A repaint under a drawn cross-hair wipes it; the chart says so, and leaving draws no line back.
    input.moveTo(hwnd, at);
    chart->NextPage();
    app.pump();
    input.moveTo(hwnd, {2, 2});
    EXPECT_TRUE(ShowsOnScreen(Drawn()));

    // "Show Cross" cleared: the handler is gone, and moving over the plot draws nothing.
    chart->OnMouseMove = nullptr;
    const gdi::Bitmap quiet(*surface());
    input.moveTo(hwnd, at);
    EXPECT_EQ(surface()->Bits(), quiet.Bits());
}

TEST_F(ChartOnAWindow, ShowsTheCrossCursorItIsGiven) {
    InputInjector input(app);
    input.moveTo(chart->Handle(), PlotCentre());
    EXPECT_EQ(wm::SystemCursorId(wm::GetCursor()), 32512) << "the arrow until told otherwise";
    chart->SetCursor(vcl::crCross);
    input.moveTo(chart->Handle(), {PlotCentre().X + 1, PlotCentre().Y});
    EXPECT_EQ(wm::SystemCursorId(wm::GetCursor()), 32515);
}

TEST_F(ChartOnAWindow, DraggingThePlotWithTheRightButtonPansSideways) {
    struct Case {
        const char* what;
        Button button;
        bool allowed;
        TPoint fromOffset; // from the plot's centre
        int dx;            // how far the mouse goes
        int panned;        // the pixels the picture moves
    };
    const TRect plot = chart->ChartRect();
    const Case cases[] = {
        {"right button, to the right", Button::Right, true, {0, 0}, 30, 30},
        {"right button, to the left", Button::Right, true, {0, 0}, -25, -25},
        {"on past the window's edge (the chart keeps the mouse)", Button::Right, true, {0, 0}, 200, 200},
        {"left button", Button::Left, true, {0, 0}, 30, 0},
        {"panning not allowed", Button::Right, false, {0, 0}, 30, 0},
        {"pressed on the panel beside the plot", Button::Right, true, {plot.Right - PlotCentre().X + 3, 0}, -30, 0},
    };
    InputInjector input(app);
    const wm::HWND hwnd = chart->Handle();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        chart->UndoZoom();
        chart->SetAllowPanning(c.allowed);
        app.pump();
        const TAxisRange before = chart->HorizontalRange();
        const TPoint from{PlotCentre().X + c.fromOffset.X, PlotCentre().Y + c.fromOffset.Y};
        input.moveTo(hwnd, from);
        input.press(c.button);
        for (int step = 1; step <= 4; ++step) input.moveTo(hwnd, {from.X + c.dx * step / 4, from.Y + step});
        input.release(c.button);

        const TAxisRange expected = PanRange(before, c.panned, plot.Width() - 1);
        EXPECT_NEAR(chart->HorizontalRange().Min, expected.Min, 1e-9);
        EXPECT_NEAR(chart->HorizontalRange().Max, expected.Max, 1e-9);
        EXPECT_TRUE(chart->LeftAxis()->Automatic()) << "only the horizontal axis moves";
        EXPECT_EQ(wm::GetCapture(), nullptr) << "the mouse is free again";
        // Moving on with the button up pans no further.
        const TAxisRange after = chart->HorizontalRange();
        input.moveTo(hwnd, {from.X + 40, from.Y});
        EXPECT_EQ(chart->HorizontalRange(), after);
        EXPECT_TRUE(ShowsOnScreen(Drawn()));
    }
}

TEST_F(ChartOnAWindow, AnAnimatedZoomShowsEveryStepBeforeItReturns) {
    chart->SetAnimatedZoom(true);
    chart->SetAnimatedZoomSteps(4);
    app.backend().ClearPresented();
    chart->ZoomPercent(115);
    EXPECT_EQ(app.backend().PresentCount(root()->Handle()), 3) << "the three steps between";
    app.pump(); // the end, as any change, at the loop
    EXPECT_EQ(app.backend().PresentCount(root()->Handle()), 4);
    EXPECT_TRUE(ShowsOnScreen(Drawn()));
}

// ---- a chart and gauges on a form ----------------------------------------------------------------------------------

// The graph window's chart beside the ticket window's gauges, as descriptions hold them.
constexpr std::string_view kChartAndGauges = R"(object Root: TTestRoot
  Left = 20
  Top = 20
  Width = 520
  Height = 380
  object Chart: TChart
    Align = alClient
    Cursor = crCross
    BackColor = clSilver
    MaxPointsPerPage = 50
    AnimatedZoom = True
    Title.Font.Color = clBlue
    Title.Font.Height = -16
    Title.Text = (
      'Draws Graph(Sum)')
    object Series31: TLineSeries
      ColorEachPoint = True
      Pointer.Visible = True
      Pointer.HorizSize = 2
      Pointer.VertSize = 2
    end
  end
  object fuGauge: TCGauge
    Align = alBottom
    Height = 16
    ForeColor = clBlue
    Progress = 50
  end
  object ftGauge: TCGauge
    Align = alBottom
    Height = 16
    ForeColor = clBlue
    Progress = 100
  end
  object ckGauge: TCGauge
    Align = alBottom
    Height = 16
    ForeColor = clBlue
    MaxValue = 0
    Visible = False
  end
end
)";

using ChartAndGaugesForm = ctltest::ControlTest;

TEST_F(ChartAndGaugesForm, LoadedFromADescriptionTheyShowOnTheirForm) {
    vcl::RegisterClasses<TChart, TLineSeries, gauge::TCGauge>();
    Load(kChartAndGauges);
    auto* chart = Find<TChart>("Chart");
    auto* series = Find<TLineSeries>("Series31");
    auto* half = Find<gauge::TCGauge>("fuGauge");
    auto* full = Find<gauge::TCGauge>("ftGauge");
    auto* hidden = Find<gauge::TCGauge>("ckGauge");
    ASSERT_TRUE(chart && series && half && full && hidden);
    EXPECT_EQ(chart->Parent(), root());
    EXPECT_EQ(series->ParentChart(), chart);
    EXPECT_EQ(chart->Cursor(), vcl::crCross);
    EXPECT_EQ(chart->Title()->Text()->Text(), "Draws Graph(Sum)\r\n");
    EXPECT_EQ(half->Parent(), root());
    EXPECT_EQ(half->PercentDone(), 50);
    EXPECT_FALSE(hidden->Visible());

    // What BuildGraphTotal puts in: a point a row, labelled with the row's date.
    const rtl::TDateTime start = rtl::EncodeDate(2024, 1, 1);
    for (int i = 0; i < 120; ++i)
        series->AddXY(i, ChartControl_KnownValue(i), rtl::DateToStr(start + i), gdi::RGB(255, 0, 0));
    root()->Show();
    app.pump();
    gdi::testing::SaveTestPng(*surface(), "chart_and_gauges_form");

    // The gauges stack along the bottom (the hidden one takes no room), the chart fills the rest.
    EXPECT_EQ(full->BoundsRect(), (TRect{0, 364, 520, 380}));
    EXPECT_EQ(half->BoundsRect(), (TRect{0, 348, 520, 364}));
    EXPECT_EQ(chart->BoundsRect(), (TRect{0, 0, 520, 348}));
    const gdi::Bitmap& screen = *surface();
    // A bar 518 pixels wide inside the frame: half of it blue, and all of the full one.
    EXPECT_EQ(screen.GetPixel(1, 349), ColorToRGB(clBlue));
    EXPECT_EQ(screen.GetPixel(259, 349), ColorToRGB(clBlue));
    EXPECT_EQ(screen.GetPixel(260, 349), ColorToRGB(gdi::clWhite));
    EXPECT_EQ(screen.GetPixel(518, 365), ColorToRGB(clBlue));
    EXPECT_EQ(screen.GetPixel(0, 348), ColorToRGB(gdi::clBlack));
    const TRect plot = chart->ChartRect();
    EXPECT_EQ(screen.GetPixel(plot.Left - 1, plot.Top + 3), ColorToRGB(gdi::clBlack));
    EXPECT_EQ(screen.GetPixel(2, 2), ColorToRGB(gdi::clBtnFace));

    // Showing the hidden gauge takes room from the chart, which paints itself again at its new size.
    hidden->Show();
    app.pump();
    EXPECT_EQ(chart->Height(), 332);
    EXPECT_EQ(screen.GetPixel(260, 333), ColorToRGB(gdi::clWhite)) << "the empty bar of the gauge shown";
}

} // namespace
} // namespace chart
