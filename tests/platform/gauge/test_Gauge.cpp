// The progress gauge: its percentage and filled width, its picture at 0, 50 and 100 percent, its range rules, and
// the rule that it repaints only when what it shows changes, however many steps a run takes.
#include "platform/gauge/Gauge.h"
#include "platform/gdi/testing/PixelGrid.h"
#include "platform/gdi/testing/Png.h"
#include "platform/vcl/Streaming.h"

#include <gtest/gtest.h>

#include <limits>

namespace gauge {
namespace {

using namespace gdi;

TEST(GaugeArithmetic, PercentDoneIsTheWholePercentageWithinTheRange) {
    // All three inputs are 64-bit because the table reaches 1 << 62, while the result is a small
    // whole number.
    struct Case {
        int64_t min, max, progress;
        int percent;
    };
    // Fractions are cut, not rounded: 2 of 3 is 66.7 percent and gives 66, and 13'999'999 of
    // 14'000'000 gives 99, so 100 stands only for a finished run. Progress outside the range
    // counts as its nearer end. In the last row, progress times 100 would not fit in an int64_t.
    const Case cases[] = {
        {0, 100, 0, 0},
        {0, 100, 50, 50},
        {0, 100, 100, 100},
        {0, 3, 1, 33},
        {0, 3, 2, 66},
        {10, 20, 15, 50},
        {-50, 50, 0, 50},
        {0, 0, 0, 0}, // an empty range
        {0, 100, 150, 100},
        {0, 100, -5, 0},
        {0, 14'000'000, 13'999'999, 99},
        {0, int64_t{1} << 62, int64_t{1} << 61, 50}, // no overflow on huge ranges
    };
    for (const Case& c : cases)
        EXPECT_EQ(PercentDone(c.min, c.max, c.progress), c.percent) << c.min << ".." << c.max << " at " << c.progress;
}

TEST(GaugeArithmetic, TheFilledWidthFollowsThePercentageRoundedDown) {
    // The width 38 is the inside of the 40-pixel gauge drawn below, less one frame pixel on each
    // side. 99 percent of it is 37.62 and gives 37, so the last pixel fills only at 100. A
    // percentage above 100 fills the width and no more.
    EXPECT_EQ(FillSize(0, 38), 0);
    EXPECT_EQ(FillSize(50, 38), 19);
    EXPECT_EQ(FillSize(99, 38), 37);
    EXPECT_EQ(FillSize(100, 38), 38);
    EXPECT_EQ(FillSize(3, 50), 1);
    EXPECT_EQ(FillSize(50, 0), 0);
    EXPECT_EQ(FillSize(150, 10), 10);
}

// A gauge 40 by 15 with the test font, blue on white, green text, painted into a bitmap whenever it repaints.
struct PaintedGauge : TCGauge {
    // The members with initialisers are built before this body runs, so a setter that repaints
    // here already finds a bitmap to draw on.
    PaintedGauge() : TCGauge(nullptr) {
        SetBounds(0, 0, 40, 15);
        SetForeColor(clBlue);
        Font()->SetName(kTestFontName);
        Font()->SetColor(clGreen);
    }
    // Stands in for the control's own repaint, so the gauge needs no window: each call is counted
    // and drawn into the bitmap at once, which lets a test read the pixels straight after a
    // setter.
    void Repaint() override {
        ++repaints;
        DrawGauge(*picture.Canvas(), ClientRect());
    }
    vcl::TBitmap picture{40, 15, vcl::pf24bit};
    int repaints = 0;
};

TEST(Gauge, ShowsItsBarAndPercentageAt0And50And100Percent) {
    // The text stands in the middle: green over the empty part, white (the back colour) over the bar.
    struct Case {
        int64_t progress;
        const char* text;
        const char* pixels;
    };
    // The text is centred in 6-pixel cells: "50%" is 18 wide and starts at (40 - 18) / 2 = 11, its
    // first box at column 12. The bar at 50 percent covers columns 1 to 19, so its edge cuts the
    // middle box (18 to 21) into two white columns and two green ones.
    const Case cases[] = {
        {0, "0%",
         "XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX\n"
         "X......................................X\n"
         "X......................................X\n"
         "X..............gggg..gggg..............X\n"
         "X..............gggg..gggg..............X\n"
         "X..............gggg..gggg..............X\n"
         "X..............gggg..gggg..............X\n"
         "X..............gggg..gggg..............X\n"
         "X..............gggg..gggg..............X\n"
         "X..............gggg..gggg..............X\n"
         "X..............gggg..gggg..............X\n"
         "X......................................X\n"
         "X......................................X\n"
         "X......................................X\n"
         "XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX\n"},
        {50, "50%",
         "XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX\n"
         "Xbbbbbbbbbbbbbbbbbbb...................X\n"
         "Xbbbbbbbbbbbbbbbbbbb...................X\n"
         "Xbbbbbbbbbbb....bb..gg..gggg...........X\n"
         "Xbbbbbbbbbbb....bb..gg..gggg...........X\n"
         "Xbbbbbbbbbbb....bb..gg..gggg...........X\n"
         "Xbbbbbbbbbbb....bb..gg..gggg...........X\n"
         "Xbbbbbbbbbbb....bb..gg..gggg...........X\n"
         "Xbbbbbbbbbbb....bb..gg..gggg...........X\n"
         "Xbbbbbbbbbbb....bb..gg..gggg...........X\n"
         "Xbbbbbbbbbbb....bb..gg..gggg...........X\n"
         "Xbbbbbbbbbbbbbbbbbbb...................X\n"
         "Xbbbbbbbbbbbbbbbbbbb...................X\n"
         "Xbbbbbbbbbbbbbbbbbbb...................X\n"
         "XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX\n"},
        {100, "100%",
         "XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX\n"
         "XbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbX\n"
         "XbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbX\n"
         "Xbbbbbbbb....bb....bb....bb....bbbbbbbbX\n"
         "Xbbbbbbbb....bb....bb....bb....bbbbbbbbX\n"
         "Xbbbbbbbb....bb....bb....bb....bbbbbbbbX\n"
         "Xbbbbbbbb....bb....bb....bb....bbbbbbbbX\n"
         "Xbbbbbbbb....bb....bb....bb....bbbbbbbbX\n"
         "Xbbbbbbbb....bb....bb....bb....bbbbbbbbX\n"
         "Xbbbbbbbb....bb....bb....bb....bbbbbbbbX\n"
         "Xbbbbbbbb....bb....bb....bb....bbbbbbbbX\n"
         "XbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbX\n"
         "XbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbX\n"
         "XbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbbX\n"
         "XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX\n"},
    };
    PaintedGauge g;
    // Drawn by hand because the gauge already stands at 0: the first SetProgress(0) changes
    // nothing and so repaints nothing, which would leave the bitmap without a picture.
    g.DrawGauge(*g.picture.Canvas(), g.ClientRect());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // For 50 and 100 this call also refreshes the bitmap, through the overridden Repaint.
        g.SetProgress(c.progress);
        EXPECT_EQ(g.PercentText(), c.text);
        EXPECT_PIXELS(*g.picture.Handle(), g.ClientRect(),
                      ({{clBlack, 'X'}, {clBlue, 'b'}, {clWhite, '.'}, {clGreen, 'g'}}), c.pixels);
        gdi::testing::SaveTestPng(*g.picture.Handle(), "gauge_" + std::to_string(c.progress) + "_percent");
    }
}

TEST(Gauge, PictureWithTheProgramsFontForAPersonToLookAt) {
    // The ticket window's gauges: blue, 16 high along the bottom of a page, here at 0, 50 and 100 percent.
    TCGauge g(nullptr);
    g.SetBounds(0, 0, 300, 16);
    g.SetForeColor(clBlue);
    vcl::TBitmap picture(300, 3 * 20, vcl::pf24bit);
    for (int i = 0; i < 3; ++i) {
        g.SetProgress(50 * i);
        // The target rectangle is passed in, so one gauge draws all three pictures, 20 rows apart
        // with 4 rows free between them.
        g.DrawGauge(*picture.Canvas(), Bounds(0, 20 * i, 300, 16));
    }
    gdi::testing::SaveTestPng(*picture.Handle(), "gauges_0_50_100_percent");
    // The second gauge starts at row 20, so row 22 is the second one inside its frame. Half of the
    // 298 inner pixels is 149: columns 1 to 149 are blue and white begins at 150, which puts the
    // two probes close to either side of the edge.
    EXPECT_EQ(picture.Handle()->GetPixel(151, 21 + 1), ColorToRGB(clWhite));
    EXPECT_EQ(picture.Handle()->GetPixel(148, 21 + 1), ColorToRGB(clBlue));
}

TEST(Gauge, FourteenMillionStepsRepaintItAtMost101Times) {
    PaintedGauge g;
    g.SetMaxValue(14'000'000);
    // One percent is 140'000 steps, so nearly all of these calls must leave the picture alone.
    for (int i = 0; i < 14'000'000; ++i) g.AddProgress(1);
    EXPECT_EQ(g.PercentDone(), 100);
    EXPECT_EQ(g.repaints, 100); // 1% to 100%: 0% was already shown

    // Driven by the program's logic through a progress reporter: the run's start shows 0% at once, then every
    // percent once.
    PaintedGauge sunk;
    // The run's length goes to the reporter here, with no SetMaxValue on the gauge. The starting
    // 0% accounts for the one repaint more than in the loop above.
    rtl::ProgressReporter reporter(&sunk, 14'000'000);
    for (int i = 0; i < 14'000'000; ++i) reporter.Step();
    reporter.Finish();
    EXPECT_EQ(sunk.PercentText(), "100%");
    EXPECT_EQ(sunk.repaints, 101);
}

TEST(Gauge, RepaintsOnlyWhenTheBarOrTheTextChanges) {
    PaintedGauge g;
    g.SetMaxValue(1000);
    g.SetProgress(5); // 0% still
    g.SetProgress(9);
    EXPECT_EQ(g.repaints, 0);
    // Only the text changes here: 1 percent of the 38 inner pixels is 0.38, so the bar is still
    // empty.
    g.SetProgress(10); // 1%
    EXPECT_EQ(g.repaints, 1);
    g.SetProgress(19);
    // Going back from 19 to 10 stays within 1%, so the direction of a move does not matter, only
    // what is shown.
    g.SetProgress(10);
    EXPECT_EQ(g.repaints, 1);
    g.SetProgress(9); // back to 0%
    EXPECT_EQ(g.repaints, 2);

    // Without the text, a bar of 18 pixels has only 19 pictures, so a whole run repaints it 18 times.
    PaintedGauge narrow;
    narrow.SetShowText(false);
    narrow.SetBounds(0, 0, 20, 15);
    narrow.SetMaxValue(100'000);
    // The bar first grows at 6 percent (18 * 6 / 100 = 1.08). The count runs from construction, so
    // 18 leaves no room for a repaint by the setters above.
    for (int i = 0; i < 100'000; ++i) narrow.AddProgress(1);
    EXPECT_EQ(narrow.repaints, 18);
}

TEST(Gauge, ProgressStaysInsideTheRangeAndABackwardRangeIsRefused) {
    PaintedGauge g;
    g.SetProgress(150);
    EXPECT_EQ(g.Progress(), 100);
    g.SetProgress(-3);
    EXPECT_EQ(g.Progress(), 0);
    g.AddProgress(std::numeric_limits<int64_t>::max()); // no wrap-around either way
    EXPECT_EQ(g.Progress(), 100);
    PaintedGauge wide;
    wide.SetMinValue(std::numeric_limits<int64_t>::min() + 1);
    wide.AddProgress(std::numeric_limits<int64_t>::min());
    // The first call already brought the progress to the lower end; a plain addition would
    // overflow on this one, so the sum has to stop at the minimum instead.
    wide.AddProgress(std::numeric_limits<int64_t>::min());
    EXPECT_EQ(wide.Progress(), wide.MinValue());

    g.SetMaxValue(40); // the progress follows the shrinking range, and the gauge shows it
    EXPECT_EQ(g.Progress(), 40);
    EXPECT_EQ(g.PercentDone(), 100);
    // The percentage is measured from the minimum: (40 - 20) of (40 - 20) is still 100.
    g.SetMinValue(20);
    EXPECT_EQ(g.PercentDone(), 100);

    EXPECT_THROW(g.SetMaxValue(10), rtl::EInvalidOperation);
    EXPECT_THROW(g.SetMinValue(41), rtl::EInvalidOperation);
    // A refused call leaves both ends as they were.
    EXPECT_EQ(g.MinValue(), 20);
    EXPECT_EQ(g.MaxValue(), 40);

    // The minimum has to come down first: with it still at 20, a maximum of 0 would be a backward
    // range and throw.
    g.SetMinValue(0);
    g.SetMaxValue(0); // an empty range: nothing done
    EXPECT_EQ(g.PercentText(), "0%");
}

TEST(Gauge, ANewRunFromTheProgramIsShownAtOnce) {
    PaintedGauge g;
    g.SetMaxValue(0);
    // Counting starts afresh, so that only the ProgressChanged calls below are measured.
    g.repaints = 0;
    // 0 of 0 and 0 of 5000 look the same, so this repaint comes from the new run and not from a
    // changed picture, unlike those SetProgress makes.
    g.ProgressChanged(0, 5000); // a run of 5000 starts: painted at 0% before its first step
    EXPECT_EQ(g.repaints, 1);
    EXPECT_EQ(g.MaxValue(), 5000);
    g.ProgressChanged(2500, 5000);
    EXPECT_EQ(g.PercentText(), "50%");
    EXPECT_EQ(g.repaints, 2);
    // Repeating the same report within a run paints nothing.
    g.ProgressChanged(2500, 5000);
    EXPECT_EQ(g.repaints, 2);
}

TEST(Gauge, LoadsFromAFormDescription) {
    // The class must be registered before the description is read, since the text names it only as
    // a string.
    vcl::RegisterClasses<TCGauge>();
    vcl::TDataModule form(nullptr);
    vcl::ReadComponentDescription(&form, "object Form: TDataModule\n"
                                         "  object fiGauge: TCGauge\n"
                                         "    ForeColor = clBlue\n"
                                         "    MaxValue = 0\n"
                                         "    Progress = 0\n"
                                         "    Visible = False\n"
                                         "  end\n"
                                         "end\n");
    // The cast gives null both for a missing component and for one of another class, and the
    // ASSERT then ends the test before g is used.
    auto* g = dynamic_cast<TCGauge*>(form.FindComponent("fiGauge"));
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->ForeColor(), clBlue);
    EXPECT_EQ(g->MaxValue(), 0);
    EXPECT_FALSE(g->Visible());
    // ShowText is not in the description, so this checks that an unmentioned property keeps its
    // default.
    EXPECT_TRUE(g->ShowText());
}

} // namespace
} // namespace gauge
